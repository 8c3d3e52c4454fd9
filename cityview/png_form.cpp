#include "png_form.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::uint8_t> pixelsOf(const Picture& picture) {
    const int width = picture.columns * pngCellSize;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * picture.rows * pngCellSize) *
                                     3);
    std::size_t at = 0;
    for (int y = 0; y < picture.rows * pngCellSize; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = pixelColour(picture.at(x / pngCellSize, y / pngCellSize));
            pixels[at++] = colour.red;
            pixels[at++] = colour.green;
            pixels[at++] = colour.blue;
        }
    }
    return pixels;
}

// Encodes the PNG into file; libpng reports a failed fwrite as an error, and
// errno then says why it failed.
bool encode(const Picture& picture, std::FILE* file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.columns * pngCellSize);
    image.height = static_cast<png_uint_32>(picture.rows * pngCellSize);
    image.format = PNG_FORMAT_RGB;
    const std::vector<std::uint8_t> pixels = pixelsOf(picture);
    errno = 0;
    if (png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr) == 0) {
        error = errno != 0 ? std::strerror(errno) : image.message;
        return false;
    }
    return true;
}

// The mode a newly created file gets: 0666 less the umask.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

Rgb pixelColour(const PictureCell& cell) {
    const Rgb colour = lookOf(cell.terrain).colour;
    return cell.dimmed ? dimmed(colour) : colour;
}

bool writePng(const Picture& picture, const std::string& path, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool written = encode(picture, file, error);
    // Only a picture that reached the disk whole replaces the old one.
    if (written && (std::fflush(file) != 0 || fchmod(descriptor, newFileMode()) != 0 ||
                    fsync(descriptor) != 0)) {
        error = std::strerror(errno);
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
    }
    return written;
}
