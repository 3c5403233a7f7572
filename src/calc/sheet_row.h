// Formula rows of the calculation sheets: pieces of text set one after another along a row of
// the table grid, with fractions (numerator above, a rule, denominator below) between them.
#pragma once

#include <string>

#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

// The width a text takes at height `h`, in drawing units, from the advance widths of the sans
// font the "arial" style is drawn with.
double sheetTextWidth(const std::string& text, double h);

class SheetRow {
public:
    // A row whose first piece starts at column `c`, row `r` (table grid offsets).
    SheetRow(Cad& cad, const TableOrigin& origin, int c, int r, double h = 10)
        : m_cad(cad), m_origin(origin), m_x(c), m_r(r), m_h(h) {}

    // Writes `text` at the current place and moves past it.
    SheetRow& text(const std::string& text);
    // Writes a fraction: the numerator 10 units above the row, a rule of underscores 7 units
    // above it and the denominator 10 units below, each centred over the wider of the two.
    SheetRow& fraction(const std::string& numerator, const std::string& denominator);
    // Leaves `units` of blank space.
    SheetRow& skip(int units);
    int column() const { return m_x; }

private:
    Cad& m_cad;
    const TableOrigin& m_origin;
    int m_x;
    int m_r;
    double m_h;
};

} // namespace dvp
