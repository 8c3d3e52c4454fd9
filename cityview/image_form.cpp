#include "image_form.hpp"

#include "new_file.hpp"
#include "platform/system/write_all.hpp"

#include <cairo-ft.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// ---- Fonts ------------------------------------------------------------------

// The font files are found when cityview is built; loading them straight
// through FreeType spares the time fontconfig takes to read its settings.
struct Fonts {
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
    ~Fonts() {
        cairo_font_face_destroy(regular);
        cairo_font_face_destroy(bold);
    }
};

const cairo_user_data_key_t faceKey{};

cairo_font_face_t* loadFont(FT_Library library, const char* file, std::string& error) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file, 0, &face) != 0) {
        error = std::string("cannot load the font ") + file;
        return nullptr;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo may keep the font past our use of it: the face goes with it.
    cairo_font_face_set_user_data(font, &faceKey, face,
                                  [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); });
    return font;
}

bool loadFonts(Fonts& fonts, std::string& error) {
    static FT_Library library = nullptr;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    fonts.regular = loadFont(library, CITYVIEW_FONT, error);
    fonts.bold = fonts.regular ? loadFont(library, CITYVIEW_BOLD_FONT, error) : nullptr;
    return fonts.bold != nullptr;
}

// ---- Drawing ------------------------------------------------------------------

void setColour(cairo_t* cr, Rgb colour) {
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

constexpr Rgb textColour{0x20, 0x20, 0x20};
constexpr Rgb numberColour{0x50, 0x50, 0x50};
constexpr Rgb outlineColour{0x30, 0x30, 0x30};

enum class Align { left, right };

void drawText(cairo_t* cr, const std::string& text, double x, double baseline, Align align) {
    if (align == Align::right) {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, text.c_str(), &extents);
        x -= extents.x_advance;
    }
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

// On an image surface the cells are written as pixels: as rectangles through
// cairo they would take longer than all the rest of the image. Elsewhere
// (SVG) they are one rectangle for each run of a look along a row.
void fillCellPixels(cairo_surface_t* surface, const Picture& picture, const Box& map) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < picture.rows; ++row) {
        auto* top = reinterpret_cast<std::uint32_t*>(data + (map.y + row * imageCellSize) * stride);
        for (int column = 0; column < picture.columns; ++column) {
            const Rgb colour = imageColour(picture.at(column, row));
            const std::uint32_t pixel = static_cast<std::uint32_t>(colour.red) << 16 |
                                        static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
            std::fill_n(top + map.x + column * imageCellSize, imageCellSize, pixel);
        }
        for (int y = 1; y < imageCellSize; ++y) {
            auto* below =
                reinterpret_cast<std::uint32_t*>(data + (map.y + row * imageCellSize + y) * stride);
            std::copy_n(top + map.x, map.width, below + map.x);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void drawCellRectangles(cairo_t* cr, const Picture& picture, const Box& map) {
    for (int index = 0; index < 2 * terrainCount; ++index) {
        const PictureCell look{static_cast<Terrain>(index % terrainCount), index >= terrainCount};
        for (int row = 0; row < picture.rows; ++row) {
            for (int column = 0; column < picture.columns;) {
                const int start = column;
                while (column < picture.columns && picture.at(column, row) == look) {
                    ++column;
                }
                if (column > start) {
                    cairo_rectangle(cr, map.x + start * imageCellSize, map.y + row * imageCellSize,
                                    (column - start) * imageCellSize, imageCellSize);
                } else {
                    ++column;
                }
            }
        }
        setColour(cr, imageColour(look));
        cairo_fill(cr);
    }
}

void drawCells(cairo_t* cr, const Picture& picture, const Box& map) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        fillCellPixels(target, picture, map);
    } else {
        drawCellRectangles(cr, picture, map);
    }
}

// Light lines every gridStep cells, a frame, and the numbers of the
// columns and rows where the lines start.
void drawGrid(cairo_t* cr, const Picture& picture, const Box& map, const Fonts& fonts) {
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    for (int column = gridStep; column < picture.columns; column += gridStep) {
        const double x = map.x + column * imageCellSize + 0.5;
        cairo_move_to(cr, x, map.y);
        cairo_line_to(cr, x, map.y + map.height);
    }
    for (int row = gridStep; row < picture.rows; row += gridStep) {
        const double y = map.y + row * imageCellSize + 0.5;
        cairo_move_to(cr, map.x, y);
        cairo_line_to(cr, map.x + map.width, y);
    }
    cairo_stroke(cr);
    setColour(cr, outlineColour);
    cairo_rectangle(cr, map.x - 0.5, map.y - 0.5, map.width + 1, map.height + 1);
    cairo_stroke(cr);

    cairo_set_font_face(cr, fonts.regular);
    cairo_set_font_size(cr, 10);
    setColour(cr, numberColour);
    for (int column = 0; column < picture.columns; column += gridStep) {
        drawText(cr, std::to_string(column), map.x + column * imageCellSize + 1, map.y - 4,
                 Align::left);
    }
    for (int row = 0; row < picture.rows; row += gridStep) {
        drawText(cr, std::to_string(row), map.x - 4, map.y + row * imageCellSize + 9, Align::right);
    }
}

void drawLegend(cairo_t* cr, const ImageLayout& layout, const Fonts& fonts) {
    cairo_set_font_size(cr, 12);
    for (const LegendRow& row : layout.legend) {
        const bool heading = !row.look && !row.count;
        if (row.look) {
            const Box swatch = layout.swatchOf(row);
            cairo_rectangle(cr, swatch.x, swatch.y, swatch.width, swatch.height);
            setColour(cr, imageColour(*row.look));
            cairo_fill(cr);
            // An outline keeps every swatch apart from the page, the light ones too.
            cairo_rectangle(cr, swatch.x + 0.5, swatch.y + 0.5, swatch.width - 1,
                            swatch.height - 1);
            setColour(cr, outlineColour);
            cairo_stroke(cr);
        }
        cairo_set_font_face(cr, heading ? fonts.bold : fonts.regular);
        setColour(cr, textColour);
        const int left = layout.legendLeft;
        drawText(cr, row.text, heading ? left : left + swatchSize + 8, row.baseline, Align::left);
        if (row.count) {
            char share[16];
            static_cast<void>(
                std::snprintf(share, sizeof share, "%.1f %%",
                              100.0 * *row.count / static_cast<double>(mapCellCount)));
            drawText(cr, std::to_string(*row.count), left + 170, row.baseline, Align::right);
            drawText(cr, share, left + 226, row.baseline, Align::right);
        }
    }
}

// Nothing is antialiased: each pixel is then one of a few dozen colours, and
// the PNG a palette image that compresses several times faster than RGB.
// Unhinted, the text is as legible and takes a third less time.
// The text, cut short with an ellipsis where it would be wider than width:
// a city's name of 64 bytes that are not text is 256 characters shown.
std::string fitted(cairo_t* cr, std::string text, double width) {
    const auto widthOf = [cr](const std::string& candidate) {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, candidate.c_str(), &extents);
        return extents.x_advance;
    };
    if (widthOf(text) <= width) {
        return text;
    }
    while (!text.empty() && widthOf(text + "\u2026") > width) {
        // Off with the last character: its continuation bytes, then its first.
        while ((static_cast<unsigned char>(text.back()) & 0xC0) == 0x80 && text.size() > 1) {
            text.pop_back();
        }
        text.pop_back();
    }
    return text + "\u2026";
}

void draw(cairo_t* cr, const ImageLayout& layout, const Picture& picture, const Fonts& fonts) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_font_face(cr, fonts.bold);
    cairo_set_font_size(cr, 15);
    setColour(cr, textColour);
    drawText(cr, fitted(cr, layout.title, layout.width - 28), 14, 30, Align::left);
    cairo_set_font_face(cr, fonts.regular);
    cairo_set_font_size(cr, 12);
    drawText(cr, fitted(cr, layout.subtitle, layout.width - 28), 14, 48, Align::left);
    drawCells(cr, picture, layout.map);
    drawGrid(cr, picture, layout.map, fonts);
    drawLegend(cr, layout, fonts);
}

// ---- Encoding ---------------------------------------------------------------

// libpng's own handlers print to standard error; cityview says what failed
// in its own words.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A drawn surface's pixels as indices into a palette of its colours, a row
// at a time, for a PNG that compresses several times faster than RGB.
class Palette {
  public:
    // False when the row has a colour past the 256 a palette holds.
    bool indexRow(const std::uint32_t* pixels, int width, png_byte* indices) {
        for (int x = 0; x < width; ++x) {
            // cairo keeps a pixel as a native 32-bit 0xXXRRGGBB.
            const std::uint32_t pixel = pixels[x] & 0xFFFFFF;
            // Runs of one colour are the rule: look further only on a change.
            if (colours.empty() || pixel != last) {
                auto found = std::find(colours.begin(), colours.end(), pixel);
                if (found == colours.end()) {
                    if (colours.size() == 256) {
                        return false;
                    }
                    found = colours.insert(colours.end(), pixel);
                }
                last = pixel;
                lastIndex = static_cast<png_byte>(found - colours.begin());
            }
            indices[x] = lastIndex;
        }
        return true;
    }
    std::vector<png_color> entries() const {
        std::vector<png_color> palette;
        for (const std::uint32_t colour : colours) {
            palette.push_back({static_cast<png_byte>(colour >> 16),
                               static_cast<png_byte>(colour >> 8), static_cast<png_byte>(colour)});
        }
        return palette;
    }

  private:
    std::vector<std::uint32_t> colours;
    std::uint32_t last = 0;
    png_byte lastIndex = 0;
};

// The image is mostly flat colour: the fastest deflate is nearly as small as
// the best, in a fraction of the time.
bool encodePng(cairo_surface_t* surface, std::string& png) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto rowAt = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(data + y * stride);
    };
    // Most rows are their row above again.
    const auto sameAsAbove = [&](int y) {
        return y > 0 &&
               std::memcmp(rowAt(y), rowAt(y - 1), static_cast<std::size_t>(width) * 4) == 0;
    };
    // The palette comes before the pixels in a PNG: a first pass finds it.
    Palette palette;
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!sameAsAbove(y) && !palette.indexRow(rowAt(y), width, row.data())) {
            return false;
        }
    }
    const std::vector<png_color> colours = palette.entries();

    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png_set_write_fn(writer, &png, appendBytes, nullptr);
    png_set_compression_level(writer, 1);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Up to 16 colours, as a map of a few terrains has, take half a byte a
    // pixel: half the bytes to compress.
    const int bitDepth = colours.size() <= 16 ? 4 : 8;
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_PLTE(writer, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(writer, info);
    png_set_packing(writer);
    for (int y = 0; y < height; ++y) {
        if (!sameAsAbove(y)) {
            palette.indexRow(rowAt(y), width, row.data());
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool renderPng(const ImageLayout& layout, const Picture& picture, const Fonts& fonts,
               std::string& bytes) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, layout, picture, fonts);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool encoded = drawn && encodePng(surface, bytes);
    cairo_surface_destroy(surface);
    return encoded;
}

cairo_status_t appendSvg(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool renderSvg(const ImageLayout& layout, const Picture& picture, const Fonts& fonts,
               std::string& bytes) {
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(appendSvg, &bytes, layout.width, layout.height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    draw(cr, layout, picture, fonts);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool finished = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return finished;
}

bool isSvgName(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".svg";
}

} // namespace

Rgb imageColour(const PictureCell& look) {
    const Rgb colour = lookOf(look.terrain).colour;
    return look.dimmed ? dimmed(colour) : colour;
}

bool writeImage(const Picture& picture, const ImageCaption& caption, const std::string& path,
                std::string& error) {
    Fonts fonts;
    if (!loadFonts(fonts, error)) {
        return false;
    }
    const ImageLayout layout = imageLayout(picture, caption);
    std::string bytes;
    const bool rendered = isSvgName(path) ? renderSvg(layout, picture, fonts, bytes)
                                          : renderPng(layout, picture, fonts, bytes);
    if (!rendered) {
        error = "cannot draw the image";
        return false;
    }
    NewFile file;
    if (!createNewFile(path, file, error)) {
        return false;
    }
    if (!io::writeAll(file.descriptor, bytes.data(), bytes.size())) {
        error = std::strerror(errno);
        discardNewFile(file);
        return false;
    }
    return publishNewFile(file, error);
}
