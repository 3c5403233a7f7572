// What the renderer keeps between frames: measured fonts and loaded pictures. Internal.
#pragma once

#include <QImage>

#include <string>
#include <unordered_map>

#include "render/font_map.h"
#include "render/renderer.h"

namespace dvp::render {

struct RenderCaches {
    FontCache fonts;
    // Pictures of image entities by file path; a null image marks a file that could not be
    // read, so it is not tried again on every frame.
    std::unordered_map<std::string, QImage> images;
};

} // namespace dvp::render
