// The bird's-eye button `arri` ("Kuşbakışı"): when the program folder holds the point file
// "ornek.ncn" (lines of a point number, x, y and z separated by tabs), its points are drawn
// with their numbers and joined by an open polyline; otherwise the window shows its aerial
// view of the whole drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/cad.h"

namespace dvp {

inline constexpr const char* kPointFile = "ornek.ncn";

struct SurveyPoint {
    long number = 0;
    Point at;
    double z = 0;
};

// The points of the file's text; a line that does not hold a number and three coordinates is
// left out.
std::vector<SurveyPoint> parsePointFile(const std::string& text);

// Draws the points of the file at `path` (point, number text of height 8, polyline through
// them; one undo step) and shows the whole drawing. False when the file cannot be read.
bool drawPointFile(Cad& cad, const std::string& path);

} // namespace dvp
