#include "png_form.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The picture holds at most the terrains and their dimmed looks, so it is
// written with a palette: a byte a pixel instead of three, which zlib
// compresses several times faster.
constexpr int paletteSize = 2 * terrainCount;

std::uint8_t paletteIndex(const PictureCell& cell) {
    return static_cast<std::uint8_t>(static_cast<int>(cell.terrain) +
                                     (cell.dimmed ? terrainCount : 0));
}

std::vector<png_color> palette() {
    std::vector<png_color> colours;
    colours.reserve(paletteSize);
    for (int index = 0; index < paletteSize; ++index) {
        const PictureCell cell{static_cast<Terrain>(index % terrainCount), index >= terrainCount};
        const Rgb colour = pixelColour(cell);
        colours.push_back({colour.red, colour.green, colour.blue});
    }
    return colours;
}

// One row of pixels, two to a byte (the palette has fewer than 16 colours).
std::vector<png_byte> rowOf(const Picture& picture, int row) {
    const int width = picture.columns * pngCellSize;
    std::vector<png_byte> pixels(static_cast<std::size_t>((width + 1) / 2));
    for (int x = 0; x < width; ++x) {
        const int index = paletteIndex(picture.at(x / pngCellSize, row));
        pixels[static_cast<std::size_t>(x / 2)] |=
            static_cast<png_byte>(x % 2 ? index : index << 4);
    }
    return pixels;
}

// libpng's own handlers print to standard error; cityview says what failed
// in its own words.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// Encodes the PNG into file. libpng reports errors by longjmp; a failed
// fwrite is one, and errno then says why it failed.
bool encode(const Picture& picture, std::FILE* file, std::string& error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = std::strerror(ENOMEM);
        return false;
    }
    const std::vector<png_color> colours = palette();
    std::vector<std::vector<png_byte>> rows;
    rows.reserve(static_cast<std::size_t>(picture.rows));
    for (int row = 0; row < picture.rows; ++row)
        rows.push_back(rowOf(picture, row));
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        error = std::strerror(errno != 0 ? errno : EIO);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // The picture is large flat squares: the fastest deflate is nearly as
    // small as the best, in a fraction of the time.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.columns * pngCellSize),
                 static_cast<png_uint_32>(picture.rows * pngCellSize), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, colours.data(), paletteSize);
    png_write_info(png, info);
    for (const std::vector<png_byte>& row : rows)
        for (int repeat = 0; repeat < pngCellSize; ++repeat)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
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
    // Only a picture written whole replaces the old one. It is not synced to
    // the disk first: it can be made again from the city at any time, and
    // the wait for the disk would cost more than drawing it.
    if (written && (std::fflush(file) != 0 || fchmod(descriptor, newFileMode()) != 0)) {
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
