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

const char notReadyText[] = "  Printer not ready!  ";
const char printingText[] = "  Now Printing... Press [^X] to Abort  ";

void showNotReady() {
    messageBox(notReadyText, centred, 12, colour::black, colour::lightGrey, noticeMilliseconds);
}

bool sendByte(uint8_t byte) {
    return platform::printerWrite(&byte, 1);
}

} // namespace

uint8_t printerReady() {
    if (platform::printerStatus() & notReadyMask)
        return 0;
    if (platform::printerInitialise() & platform::printerIoError)
        return 0;
    return 1;
}

void printDocument() {
    TextWindow notice(centred, 11, 39, 1, colour::black, colour::lightGrey);
    if (!printerReady()) {
        showNotReady();
        return;
    }
    notice.open(saveBackground);
    notice.write(printingText, centred, 1);

    // A device that fails part way gets nothing more: the rest of the job
    // would only fail too (or block on a dead device).
    bool ok = sendByte('\r');
    for (int16_t i = 0; ok && i < lineCount; ++i) {
        const char* line = documentLine(i);
        static const uint8_t lineEnd[] = {'\n', '\r'};
        ok = platform::printerWrite(reinterpret_cast<const uint8_t*>(line), std::strlen(line)) &&
             platform::printerWrite(lineEnd, sizeof lineEnd);
        if (platform::keyWaiting() && platform::readChar() == key::ctrlX) {
            platform::printerStopJob();
            break;
        }
    }
    if (ok)
        ok = sendByte('\f');
    ok = platform::printerEndJob() && ok;

    notice.close();
    if (!ok)
        showNotReady();
}
