// Fonts of drawing texts: the text style's font name (a TrueType file or family such as
// "arial.ttf", or a CAD shape font such as "txt", "simplex", "cm") mapped to an installed
// font, and the measured fonts the text painter scales so that cap heights match.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <string_view>
#include <unordered_map>

namespace dvp::render {

struct FontChoice {
    QString family;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice&) const = default;
};

// "arial", "arial.ttf", "Arial Bold" → Liberation Sans (bold where the name says so);
// "times…" → Liberation Serif; "cour…" → Liberation Mono; "arialn…" → Liberation Sans
// Narrow; shape fonts ("txt", "simplex", "romans", "cm", any ".shx") → DejaVu Sans, a
// simple sans like theirs; any other name → Liberation Sans.
FontChoice chooseFont(std::string_view fontName);

// A font at a fixed reference size with the metrics the layout needs. Texts are drawn at
// this size and scaled by the painter's transform, so every size is exact.
struct MeasuredFont {
    QFont font;
    QFontMetricsF metrics{QFont()};
    double capHeight = 0; // reference pixels
    double descent = 0;   // reference pixels below the baseline
};

class FontCache {
public:
    static constexpr int kReferencePixels = 200;
    const MeasuredFont& get(const FontChoice& choice);
    void clear() { m_fonts.clear(); }

private:
    struct Hash {
        size_t operator()(const FontChoice& c) const {
            return qHash(c.family) ^ (c.bold ? 0x9e37 : 0) ^ (c.italic ? 0x7f4a : 0);
        }
    };
    std::unordered_map<FontChoice, std::unique_ptr<MeasuredFont>, Hash> m_fonts;
};

} // namespace dvp::render
