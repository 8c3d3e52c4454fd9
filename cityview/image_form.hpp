#pragma once

#include "image_layout.hpp"

#include <string>

// The map as an image that explains itself (see image_layout.hpp): SVG when
// path ends in ".svg", else PNG. Written under no name and given path only
// when whole (see new_file.hpp). On failure, error says why and false is
// returned.
bool writeImage(const Picture& picture, const ImageCaption& caption, const std::string& path,
                std::string& error);

// The colour of a look in the image.
Rgb imageColour(const PictureCell& look);
