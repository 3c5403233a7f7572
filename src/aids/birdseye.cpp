// The bird's-eye point file (see birdseye.h).
#include "aids/birdseye.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/undo.h"

namespace dvp {

namespace {

constexpr double kNumberHeight = 8;

// A coordinate as the file writes it: the whole part before ".", and the digits after it as
// the fraction. The fraction takes the number's sign ("-12.5" is −12.5).
std::optional<double> coordinate(const std::string& field) {
    // Splits at the first "." only: for "-12.5" the whole part is "-12" and the fraction "5"; for
    // "12" the fraction is empty.
    const size_t dot = field.find('.');
    const std::string whole = field.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : field.substr(dot + 1);
    size_t used = 0;
    double value = 0;
    bool negative = false;
    try {
        // A whole part that is empty or only a sign stays 0, so the fraction alone carries the
        // value ("-.5" gives −0.5); a field with neither part, such as "." or "-", is refused.
        if (!whole.empty() && whole != "-" && whole != "+") {
            value = std::stod(whole, &used);
            // The whole part must be read to its end; a field like "12x.5" is refused.
            if (used != whole.size())
                return std::nullopt;
        } else if (fraction.empty()) {
            return std::nullopt;
        }
    } catch (...) {
        return std::nullopt;
    }
    // The sign is taken from the text rather than the value, because "-0" parses to zero and
    // "-0.5" must still subtract its fraction.
    negative = !whole.empty() && whole.front() == '-';
    double part = 0, scale = 1;
    for (char c : fraction) {
        if (c < '0' || c > '9')
            return std::nullopt;
        part = part * 10 + (c - '0');
        scale *= 10;
    }
    // For "-12.25": value −12, part 25, scale 100, so −12 − 0.25 = −12.25.
    return negative ? value - part / scale : value + part / scale;
}

} // namespace

std::vector<SurveyPoint> parsePointFile(const std::string& text) {
    std::vector<SurveyPoint> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF line endings so the last field still parses.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::vector<std::string> fields;
        std::stringstream ls(line);
        for (std::string f; std::getline(ls, f, '\t');)
            fields.push_back(f);
        // Fields after the fourth are ignored.
        if (fields.size() < 4)
            continue;
        SurveyPoint p;
        try {
            size_t used = 0;
            // A first field that stol cannot read as a number skips the whole line.
            p.number = std::stol(fields[0], &used);
        } catch (...) {
            continue;
        }
        const auto x = coordinate(fields[1]), y = coordinate(fields[2]), z = coordinate(fields[3]);
        if (!x || !y || !z)
            continue;
        p.at = {*x, *y};
        p.z = *z;
        out.push_back(p);
    }
    return out;
}

bool drawPointFile(Cad& cad, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    const std::vector<SurveyPoint> points = parsePointFile(text.str());
    {
        // Every point, label and the polyline are added inside this block, so they form a single
        // undo step that closes before the redraw and zoom.
        Transaction tr(cad.drawing(), "Kuşbakışı");
        // Clears any vertices left from earlier so they do not join this polyline.
        cad.cadClearVertices();
        for (const SurveyPoint& p : points) {
            cad.cadAddPoint(p.at.x, p.at.y);
            // The number's length as written with its sign position.
            const std::string digits = std::to_string(std::labs(p.number));
            const double length = static_cast<double>(digits.size()) + 1;
            cad.cadAddText(std::to_string(p.number), p.at.x - 2 * length, p.at.y + 2 * length,
                           kNumberHeight);
        }
        for (const SurveyPoint& p : points)
            cad.cadAddVertex(p.at.x, p.at.y);
        // One point or none gives no polyline.
        if (points.size() >= 2)
            cad.cadAddPolyline();
        cad.cadClearVertices();
    }
    cad.cadRedraw();
    cad.cadZoomExtents();
    return true;
}

} // namespace dvp
