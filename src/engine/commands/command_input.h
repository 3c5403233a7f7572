// Reading what is typed into the command line: coordinates (absolute "x,y", relative
// "@dx,dy", polar "@d<a" and "d<a"), plain numbers and option words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace dvp {

// A point typed at a point prompt. "." is the decimal point and "," separates the
// coordinates; angles are degrees counter-clockwise from +x; "@" alone is the last point.
// Relative forms are taken from `last` (the origin when there is no last point).
// Nothing when the text is not a point.
std::optional<Point> parsePointInput(std::string_view text, std::optional<Point> last);

// A number typed at a distance, angle or count prompt: "," or "." as the decimal separator
// ("12,5" and "12.5" both read 12.5). Nothing when the text is not wholly a number.
std::optional<double> parseNumberInput(std::string_view text);

// Splits "Move 1234,568" into the word "Move" and its argument "1234,568".
struct WordAndRest {
    std::string_view word;
    std::string_view rest;
};
WordAndRest splitFirstWord(std::string_view text);

} // namespace dvp
