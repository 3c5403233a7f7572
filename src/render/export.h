// Exporting a drawing as a picture: PDF (the drawing's extents fitted on one page) and raster
// images (PNG, JPEG) on a white background. The format follows the file's extension.
#pragma once

#include <string>

#include "engine/drawing.h"

namespace dvp::render {

struct ExportOptions {
    int imageWidth = 2000;   // pixels, for raster images; the height follows the extents
    bool whiteBackground = true;
};

// Writes `path` (.pdf, .png, .jpg or .jpeg). False with a Turkish message in `error` when
// the format is unknown or the file cannot be written.
bool exportDrawing(const Drawing& drawing, const std::string& path, std::string& error,
                   const ExportOptions& options = {});

}  // namespace dvp::render
