// Pieces and fractions along a formula row (see sheet_row.h).
#include "calc/sheet_row.h"

#include <algorithm>
#include <cmath>

namespace dvp {

namespace {

// Advance widths of the printable ASCII characters in thousandths of an em, for the sans
// font the "arial" text style is drawn with (space to '~').
constexpr short kAdvance[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '-'/'
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // '0'-'?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@'-'O'
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // 'P'-'_'
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // '`'-'o'
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};     // 'p'-'~'

// A text's height is the height of its capital letters, about 0.7 of the em.
constexpr double kCapHeightPerEm = 0.7;

// Centred texts use the engine's alignment code 1 (the point is the middle of the baseline).
constexpr int kAlignCentre = 1;
// Space left on each side of a fraction so its rule does not run into the signs beside it.
constexpr int kFractionPad = 4;

} // namespace

double sheetTextWidth(const std::string& text, double h) {
    double em = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127)
            em += kAdvance[c - 32];
        else if ((c & 0xC0) == 0xC0)
            em += 556; // a letter outside ASCII (ş, ğ, ü, ...), as wide as most small letters
    }
    return em / 1000 * h / kCapHeightPerEm;
}

SheetRow& SheetRow::text(const std::string& text) {
    if (!text.empty())
        tableText(m_cad, m_origin, m_x, m_r, m_h, text);
    m_x += static_cast<int>(std::ceil(sheetTextWidth(text, m_h)));
    return *this;
}

SheetRow& SheetRow::fraction(const std::string& numerator, const std::string& denominator) {
    const double w = std::max({sheetTextWidth(numerator, m_h), sheetTextWidth(denominator, m_h),
                               sheetTextWidth("__", m_h)});
    m_x += kFractionPad;
    const int centre = m_x + static_cast<int>(std::ceil(w / 2));
    tableText(m_cad, m_origin, centre, m_r + 10, m_h, numerator, kAlignCentre);
    // Enough underscores to cover the wider text.
    const auto rule = static_cast<size_t>(std::ceil(w / sheetTextWidth("_", m_h)));
    tableText(m_cad, m_origin, centre, m_r + 7, m_h, std::string(rule, '_'), kAlignCentre);
    tableText(m_cad, m_origin, centre, m_r - 10, m_h, denominator, kAlignCentre);
    m_x += static_cast<int>(std::ceil(w)) + kFractionPad;
    return *this;
}

SheetRow& SheetRow::skip(int units) {
    m_x += units;
    return *this;
}

} // namespace dvp
