// Pieces and fractions along a formula row (see sheet_row.h).
#include "calc/sheet_row.h"

#include <algorithm>
#include <cmath>

namespace dvp {

namespace {

size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Centred texts use the engine's alignment code 1 (the point is the middle of the baseline).
constexpr int kAlignCentre = 1;

}  // namespace

double sheetTextWidth(const std::string& text, double h) {
    return 0.6 * h * static_cast<double>(characters(text));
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
    const int centre = m_x + static_cast<int>(std::ceil(w / 2));
    tableText(m_cad, m_origin, centre, m_r + 10, m_h, numerator, kAlignCentre);
    // Underscores 0.6 of the height wide, enough of them to cover the wider text.
    const auto rule = static_cast<size_t>(std::ceil(w / (0.6 * m_h)));
    tableText(m_cad, m_origin, centre, m_r + 7, m_h, std::string(rule, '_'), kAlignCentre);
    tableText(m_cad, m_origin, centre, m_r - 10, m_h, denominator, kAlignCentre);
    m_x += static_cast<int>(std::ceil(w)) + 2;
    return *this;
}

SheetRow& SheetRow::skip(int units) {
    m_x += units;
    return *this;
}

}  // namespace dvp
