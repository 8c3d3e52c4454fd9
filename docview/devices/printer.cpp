#include "devices/printer.hpp"

#include "document/document.hpp"
#include "input/keys.hpp"
#include "input/message_box.hpp"
#include "platform/platform.hpp"
#include "screen/text_window.hpp"

#include <cstring>

namespace {

constexpr uint8_t notReadyMask =
    platform::printerTimeOut | platform::printerIoError | platform::printerOutOfPaper;

// Names the setting, since the usual cause is a machine without the default
// printer.
const char notReadyText[] = "  Printer not ready! DOCVIEW_PRINTER names the printer.  ";
const char printingText[] = "  Now Printing... Press [^X] to Abort  ";

void showNotReady() {
    messageBox(notReadyText, centred, 12, colour::black, colour::lightGrey, noticeMilliseconds);
}

// Reads one key if one is waiting: whether it is Ctrl-X. Any other key is
// lost.
bool ctrlXTyped() {
    return platform::keyWaiting() && platform::readKeyPress() == Key::ctrlX;
}

bool send(const void* bytes, size_t count) {
    return platform::printerWrite(static_cast<const uint8_t*>(bytes), count, ctrlXTyped);
}

} // namespace

bool printerReady() {
    if (platform::printerStatus() & notReadyMask)
        return false;
    return (platform::printerInitialise() & platform::printerIoError) == 0;
}

void printDocument() {
    TextWindow notice(centred, 11, 39, 1, colour::black, colour::lightGrey);
    if (!printerReady()) {
        showNotReady();
        return;
    }
    notice.open(Saving::background);
    notice.write(printingText, centred, 1);

    // A device that fails part way gets nothing more: the rest of the job
    // would only fail too (or block on a dead device).
    bool ok = send("\r", 1);
    for (int16_t i = 0; ok && i < lineCount; ++i) {
        const char* line = documentLine(i);
        ok = send(line, std::strlen(line)) && send("\n\r", 2);
        if (ok && ctrlXTyped()) {
            platform::printerStopJob();
            break;
        }
    }
    if (ok)
        ok = send("\f", 1);
    ok = platform::printerEndJob(ctrlXTyped) && ok;

    notice.close();
    if (!ok)
        showNotReady();
}
