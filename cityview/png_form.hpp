#pragma once

#include "picture.hpp"

#include <string>

// The picture as a PNG of pngCellSize x pngCellSize pixels a cell.
inline constexpr int pngCellSize = 4;

// The colour of a cell in the PNG.
Rgb pixelColour(const PictureCell& cell);

// Writes the PNG to a temporary file beside path and renames it into place,
// so a failed write leaves no partial picture and path as it was. On failure,
// error says why and false is returned.
bool writePng(const Picture& picture, const std::string& path, std::string& error);
