// Exporting a drawing as a picture: PDF (the drawing's extents fitted on one A3 page, landscape
// or portrait by the drawing's proportions, vector output with true line weights) and raster
// images (PNG, JPEG) on a white background. The format follows the file's extension.
// Works without a display: a QGuiApplication is created when the program has none.
#pragma once

#include <functional>
#include <string>

#include "engine/drawing.h"

namespace dvp::render {

struct ExportOptions {
    int imageWidth = 2000; // pixels, for raster images; the height follows the extents
    bool whiteBackground = true;
    int imageHeight = 0;  // pixels; 0: follows the drawing's proportions
    double marginMm = 10; // PDF: page margin on every side
    bool showLineWeights = true;
    std::string paper = "A3"; // PDF: "A0" … "A4"
    // Told now and then how far painting has come (0-99); returning false cancels the export:
    // nothing is written and exportDrawing fails with "Dışa aktarma iptal edildi: " + path.
    std::function<bool(int percent)> progress;
};

// Writes `path` (.pdf, .png, .jpg or .jpeg) in one go once the picture is made, so that an
// export that fails or is cancelled leaves no file behind and an earlier file as it was.
// False with a Turkish message in `error` when the format or paper is unknown, the file
// cannot be written or the export was cancelled. The PDF leaves out layers
// that are not to be plotted (and "Defpoints"); images show every visible layer, as the
// view does.
bool exportDrawing(const Drawing& drawing, const std::string& path, std::string& error,
                   const ExportOptions& options = {});

} // namespace dvp::render
