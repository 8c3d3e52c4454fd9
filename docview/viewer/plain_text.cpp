#include "viewer/plain_text.hpp"

#include "document/document.hpp"
#include "platform/cp437.hpp"
#include "platform/system/write_all.hpp"

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <unistd.h>

namespace {

// How the locale's encoding writes each code page 437 character.
std::array<std::string, 256> encodedGlyphs() {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const size_t length =
            std::wcrtomb(bytes, static_cast<wchar_t>(cp437::toUnicode(b)), &state);
        glyphs[b] = length == static_cast<size_t>(-1) ? std::string(1, cp437::toAscii(b))
                                                      : std::string(bytes, length);
    }
    return glyphs;
}

} // namespace

std::string plainText() {
    const std::array<std::string, 256> glyphs = encodedGlyphs();
    std::string text;
    for (int16_t i = 0; i < lineCount; ++i) {
        for (const char* p = documentLine(i); *p != 0; ++p)
            text += glyphs[static_cast<uint8_t>(*p)];
        text += '\n';
    }
    return text;
}

int printPlainText() {
    openDocument();
    const std::string text = plainText();
    // A reader that has gone is a failed write to report, not a signal.
    (void)std::signal(SIGPIPE, SIG_IGN);
    if (io::writeAll(STDOUT_FILENO, text.data(), text.size()))
        return 0;
    // Only the character type was taken from the locale at start; the
    // system's reason comes in the user's language, as before.
    const int reason = errno;
    (void)std::setlocale(LC_MESSAGES, "");
    (void)std::fprintf(stderr, "docview: the text could not be written: %s\n",
                       std::strerror(reason));
    return 1;
}
