// Legend sheets of the block libraries (see legend.h).
#include "legend.h"

#include <algorithm>

#include "library_builder.h"

namespace dvp::symgen {

namespace {

constexpr double kSheetWidth = 1200;  // drawing units; rows wrap at this width
constexpr double kGap = 25;           // between cells
constexpr double kNameHeight = 5;
constexpr double kMinCell = 110;

}  // namespace

void drawLegend(Cad& cad, const SymLibrary& lib, const std::string& title, double scale) {
    Drawing& d = cad.drawing();
    cad.cadSetCurrentLayer(d.layerByName("0"));
    d.setCurrentTextStyle(electricalStyle(cad));
    cad.cadAddText(title, 0, 40, 16);

    double x = 0, y = 0, rowHeight = 0;
    for (const SymBlock& sb : lib.blocks) {
        // Insert at the origin first: the reference's extents include its attributes.
        cad.cadSetCurrentLayer(d.layerByName("elksembol"));
        const EntityId ref = cad.cadInsertBlockId(d.blockByName(sb.name), 0, 0, scale);
        Box ext = d.extentsOf(ref);
        if (ext.empty())
            ext = Box::around({0, 0}, 5);
        const double cellWidth = std::max(kMinCell, ext.width() + kGap);
        const double cellHeight = ext.height() + 4 * kNameHeight + kGap;
        if (x > 0 && x + cellWidth > kSheetWidth) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, cellHeight);
        // The reference's extents centred in the cell's width, their top at the cell's top.
        const double ix = x + cellWidth / 2 - ext.centre().x;
        const double iy = y - kGap / 2 - ext.max.y;
        cad.cadMoveEntity(ref, ix, iy);
        cad.cadSetCurrentLayer(d.layerByName("0"));
        // A small cross marks the insertion point.
        cad.cadAddLine(ix - 1.5, iy, ix + 1.5, iy);
        cad.cadAddLine(ix, iy - 1.5, ix, iy + 1.5);
        const double ty = iy + ext.min.y - 2 * kNameHeight;
        cad.cadAddText(sb.name, x + cellWidth / 2, ty, kNameHeight, 0, 1);
        if (!sb.description.empty())
            cad.cadAddText(sb.description, x + cellWidth / 2, ty - 1.6 * kNameHeight,
                           kNameHeight * 0.8, 0, 1);
        x += cellWidth;
    }
}

}  // namespace dvp::symgen
