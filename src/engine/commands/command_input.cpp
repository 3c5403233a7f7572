// Command-line input: coordinates and numbers.
#include "engine/commands/command_input.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

// One coordinate or distance inside a point: "." is the decimal point here, because ","
// separates the coordinates.
std::optional<double> coordinate(std::string_view s) {
    // A comma left inside one coordinate is refused instead of being read as a decimal comma, so
    // "1,5" can only ever mean two coordinates.
    s = trimBlanks(s);
    if (s.empty() || s.find(',') != std::string_view::npos)
        return std::nullopt;
    return parseDialogNumber(s);
}

} // namespace

std::optional<Point> parsePointInput(std::string_view text, std::optional<Point> last) {
    text = trimBlanks(text);
    if (text.empty())
        return std::nullopt;
    bool relative = false;
    // A leading "@" makes the rest relative to `last`; "@" on its own answers with `last` itself,
    // or the origin when there is none.
    if (text.front() == '@') {
        relative = true;
        text = trimBlanks(text.substr(1));
        if (text.empty())
            return last.value_or(Point{});
    }
    const Point origin = relative ? last.value_or(Point{}) : Point{};
    // Polar form "d<a" with the angle in degrees: "@10<90" from a last point of (2,3) gives
    // (2,13), and "10<90" without "@" gives (0,10).
    if (const size_t lt = text.find('<'); lt != std::string_view::npos) {
        const auto d = coordinate(text.substr(0, lt));
        const auto a = coordinate(text.substr(lt + 1));
        if (!d || !a)
            return std::nullopt;
        return polar(origin, *a * kPi / 180, *d);
    }
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(comma + 1);
    // A third coordinate (z) is accepted and ignored: the drawing is flat.
    if (const size_t second = rest.find(','); second != std::string_view::npos) {
        if (!coordinate(rest.substr(second + 1)))
            return std::nullopt;
        rest = rest.substr(0, second);
    }
    const auto x = coordinate(text.substr(0, comma));
    const auto y = coordinate(rest);
    if (!x || !y)
        return std::nullopt;
    return Point{origin.x + *x, origin.y + *y};
}

std::optional<double> parseNumberInput(std::string_view text) {
    const auto v = parseDialogNumber(trimBlanks(text));
    // The finiteness check also turns away infinities and NaN that the number parser might return.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

WordAndRest splitFirstWord(std::string_view text) {
    text = trimBlanks(text);
    // A tab separates the word from its argument just as a space does; with no blank, the whole
    // text is the word and the rest is empty.
    const size_t blank = text.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, blank), trimBlanks(text.substr(blank + 1))};
}

} // namespace dvp
