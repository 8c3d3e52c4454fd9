// The viewer on the virtual platform with the built-in document open, as
// the benchmarks start it.
#pragma once

#include "document/document.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"
#include "viewer/program.hpp"

// A fresh screen and window module and the document open; the two windows
// are made once for the whole run.
inline void setUpViewer() {
    virtualPlatform::reset();
    resetWindowModule();
    static bool windowsMade = false;
    if (!windowsMade) {
        createWindows();
        windowsMade = true;
    }
    openDocument();
}
