// cityview: a picture of a city's map, and of what a rewrite changed.

#include "city_map.hpp"
#include "command_line.hpp"
#include "image_form.hpp"
#include "picture.hpp"
#include "terminal_form.hpp"
#include "terminal_query.hpp"
#include "text_form.hpp"
#include "version.hpp"
#include "visible_text.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int failedStatus = 1;
constexpr int usageStatus = 2;

// A file's name is shown as visibleText gives it, so no byte of it acts on the terminal.
int fail(const std::string& fileName, const std::string& reason) {
    static_cast<void>(
        std::fprintf(stderr, "cityview: %s: %s\n", visibleText(fileName).c_str(), reason.c_str()));
    return failedStatus;
}

// Writes text to standard output; returns the exit status.
int writeOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return fail("standard output", "cannot be written");
    }
    return 0;
}

// An image may only replace a regular file, and never one of the cities drawn.
std::string outputRefusal(const std::string& path, const CityMap& after,
                          const std::optional<CityMap>& before) {
    struct stat existing {};
    if (lstat(path.c_str(), &existing) != 0) {
        return "";
    }
    if (!S_ISREG(existing.st_mode)) {
        return "is not a regular file";
    }
    const auto isCity = [&](const CityMap& city) {
        return existing.st_dev == city.device && existing.st_ino == city.inode;
    };
    if (isCity(after) || (before && isCity(*before))) {
        return "is a city file being drawn";
    }
    return "";
}

// NO_COLOR set to anything but an empty text asks for no colour at all.
bool colourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour == nullptr || noColour[0] == '\0';
}

std::string standardOutputForm(const Picture& picture, const Legend& legend) {
    if (isatty(STDOUT_FILENO) == 0 || !colourWanted()) {
        return textForm(picture, legend);
    }
    const ColourDepth depth =
        colourDepthFor(std::getenv("COLORTERM"), terminalColours(STDOUT_FILENO));
    // A terminal narrower than the map gets a character for every 2 x 4 cells.
    const Scale scale =
        terminalColumns(STDOUT_FILENO) < picture.columns ? Scale::half : Scale::full;
    return terminalForm(picture, legend, depth, scale);
}

} // namespace

int main(int argc, char* argv[]) {
    // Past a file size limit a write then fails with EFBIG and cityview says
    // so, instead of dying of SIGXFSZ.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    const Request request = parseCommandLine(argc, argv);
    switch (request.action) {
    case Request::Action::help:
        return writeOut(usageText);
    case Request::Action::version:
        return writeOut(std::string("cityview ") + projectVersion + "\n");
    case Request::Action::wrongUsage:
        static_cast<void>(
            std::fprintf(stderr, "cityview: %s\nTry 'cityview --help' for more information.\n",
                         visibleText(request.problem).c_str()));
        return usageStatus;
    case Request::Action::show:
        break;
    }

    std::string error;
    CityMap after{};
    if (!loadCity(request.after, after, error)) {
        return fail(request.after, error);
    }
    std::optional<CityMap> before;
    if (!request.before.empty()) {
        before.emplace();
        if (!loadCity(request.before, *before, error)) {
            return fail(request.before, error);
        }
    }
    const Picture picture = mapPicture(after, before ? &*before : nullptr);

    if (!request.image.empty()) {
        error = outputRefusal(request.image, after, before);
        const ImageCaption caption{after.name, request.after, request.before};
        if (!error.empty() || !writeImage(picture, caption, request.image, error)) {
            return fail(request.image, error);
        }
        return 0;
    }
    return writeOut(standardOutputForm(picture, legendOf(picture, before.has_value())));
}
