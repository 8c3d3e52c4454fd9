// The viewer on the virtual platform with the built-in document open, as
// the benchmarks start it.
#pragma once

#include "document/document.hpp"
#include "platform/virtual_platform.hpp"
#include "screen/text_window.hpp"

// A fresh screen and the document open.
inline void setUpViewer() {
    virtualPlatform::reset();
    openDocument();
}
