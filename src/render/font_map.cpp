// Font substitution and measured reference fonts.
#include "render/font_map.h"

#include <QRectF>

#include <algorithm>
#include <string>

#include "engine/text_case.h"

namespace dvp::render {

namespace {

// Stems of CAD shape fonts: chooseFont maps each of them to the shape-font face even when the name
// carries no ".shx" extension.
const char* const kShapeFonts[] = {
    "txt",      "simplex", "romans",   "romand",  "romanc",   "romant",  "complex", "italic",
    "italicc",  "italict", "isocp",    "isocp2",  "isocp3",   "isoct",   "isoct2",  "isoct3",
    "iso",      "monotxt", "cm",       "scripts", "scriptc",  "gothice", "gothicg", "gothici",
    "greeks",   "greekc",  "syastro",  "symath",  "symap",    "symeteo", "symusic", "gdt",
    "ltypeshp", "bigfont", "chineset", "extfont", "extfont2",
};

// An exact, case-sensitive match; chooseFont passes a stem that is already lowered by turkishLower
// and has its folder and extension removed.
bool isShapeFont(const std::string& stem) {
    return std::any_of(std::begin(kShapeFonts), std::end(kShapeFonts),
                       [&](const char* f) { return stem == f; });
}

} // namespace

FontChoice chooseFont(std::string_view fontName) {
    std::string name = turkishLower(trimBlanks(fontName));
    // Only the file name counts, not a folder it was given with.
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    std::string stem = name;
    bool shape = false;
    // Only the last dot splits off an extension, so "my.font.shx" gives the stem "my.font" and
    // counts as a shape font. A name without a dot is its own stem, and shape stays false.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) {
        const std::string ext = name.substr(dot + 1);
        stem = name.substr(0, dot);
        shape = ext == "shx";
    }
    FontChoice c;
    // Windows font files name their faces by suffix: arialbd, arialbi, ariali, timesbd, ...
    const bool boldName =
        stem.find("bold") != std::string::npos || stem.ends_with("bd") || stem.ends_with("bi");
    // The suffix "bi" sets both flags, so "arialbi" is bold italic. A lone "i" suffix counts only
    // for the three stems listed here.
    const bool italicName = stem.find("italic") != std::string::npos ||
                            stem.find("oblique") != std::string::npos || stem.ends_with("bi") ||
                            stem == "ariali" || stem == "timesi" || stem == "couri";
    // These names return before bold and italic are set, so both stay false: "simplex.shx" or
    // "romans" gives plain DejaVu Sans.
    if (shape || stem.empty() || isShapeFont(stem)) {
        c.family = QStringLiteral("DejaVu Sans");
        return c;
    }
    c.bold = boldName;
    c.italic = italicName;
    // For example, "arialnb" gives Liberation Sans Narrow, and any other name, such as "verdana",
    // falls back to Liberation Sans.
    if (stem.starts_with("arialn") || stem.find("narrow") != std::string::npos)
        c.family = QStringLiteral("Liberation Sans Narrow");
    else if (stem.starts_with("times"))
        c.family = QStringLiteral("Liberation Serif");
    else if (stem.starts_with("cour"))
        c.family = QStringLiteral("Liberation Mono");
    else
        c.family = QStringLiteral("Liberation Sans");
    return c;
}

// Each choice is built once and owned by the map through a unique_ptr, so a returned reference
// stays valid across later inserts and rehashes until clear().
const MeasuredFont& FontCache::get(const FontChoice& choice) {
    auto it = m_fonts.find(choice);
    if (it != m_fonts.end())
        return *it->second;
    auto m = std::make_unique<MeasuredFont>();
    m->font = QFont(choice.family);
    m->font.setPixelSize(kReferencePixels);
    m->font.setBold(choice.bold);
    m->font.setItalic(choice.italic);
    // Unhinted outlines: the glyphs scale linearly, so the measured widths hold at any size.
    m->font.setHintingPreference(QFont::PreferNoHinting);
    m->font.setStyleStrategy(QFont::PreferOutline);
    m->font.setKerning(true);
    m->metrics = QFontMetricsF(m->font);
    m->capHeight = m->metrics.capHeight();
    // The cap height falls back to the tight box of "H", then to 0.7 of the reference size (140 of
    // 200 pixels), so it ends up positive.
    if (m->capHeight <= 0)
        m->capHeight = m->metrics.tightBoundingRect(QStringLiteral("H")).height();
    if (m->capHeight <= 0)
        m->capHeight = kReferencePixels * 0.7;
    m->descent = m->metrics.descent();
    return *m_fonts.emplace(choice, std::move(m)).first->second;
}

} // namespace dvp::render
