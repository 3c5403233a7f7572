// Legend sheets of the block libraries (see legend.h).
#include "legend.h"

#include <algorithm>

#include "engine/explode.h"
#include "library_builder.h"

namespace dvp::symgen {

namespace {

constexpr double kSheetWidth = 1200; // drawing units; rows wrap at this width
constexpr double kGap = 25;          // between cells
constexpr double kNameHeight = 5;
// Narrow symbols still get a cell at least this wide, so the name text has room.
constexpr double kMinCell = 110;

} // namespace

void drawLegend(Cad& cad, const SymLibrary& lib, const std::string& title, double scale) {
    Drawing& d = cad.drawing();
    cad.cadSetCurrentLayer(d.layerByName("0"));
    d.setCurrentTextStyle(electricalStyle(cad));
    // The title sits at y 40, above the first row, whose top is at y 0.
    cad.cadAddText(title, 0, 40, 16);

    // x runs across the current row, and y is that row's top. y drops by the tallest cell of a row
    // when the next row starts.
    double x = 0, y = 0, rowHeight = 0;
    for (const SymBlock& sb : lib.blocks) {
        // Insert at the origin first: the reference's extents include its attributes.
        cad.cadSetCurrentLayer(d.layerByName("elksembol"));
        const EntityId ref = cad.cadInsertBlockId(d.blockByName(sb.name), 0, 0, scale);
        Box ext = d.extentsOf(ref);
        // An empty extent is replaced by a small box around the origin, so the cell still gets a
        // size.
        if (ext.empty())
            ext = Box::around({0, 0}, 5);
        // Example: a symbol 40 wide gets max(110, 65) = 110; one 200 wide gets 225.
        const double cellWidth = std::max(kMinCell, ext.width() + kGap);
        // The 4 name heights leave room for the name and the description lines under the symbol.
        const double cellHeight = ext.height() + 4 * kNameHeight + kGap;
        // A row wraps only if it already holds a cell (x > 0), so a cell wider than the sheet
        // starts a row of its own instead of wrapping forever.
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
        // The name goes 2 name heights below the symbol's moved bottom. The description goes a
        // further 1.6 heights down at 0.8 of the size.
        const double ty = iy + ext.min.y - 2 * kNameHeight;
        cad.cadAddText(sb.name, x + cellWidth / 2, ty, kNameHeight, 0, 1);
        if (!sb.description.empty())
            cad.cadAddText(sb.description, x + cellWidth / 2, ty - 1.6 * kNameHeight,
                           kNameHeight * 0.8, 0, 1);
        x += cellWidth;
    }
}

namespace {

// One irrigation sheet at `shift` (the sheets are laid side by side), with the diagram moved
// by o in x as the command moves it.
void irrigationSheet(Cad& cad, Vec shift, bool threePhase, double o, const char* starter,
                     Point starterAt) {
    Drawing& d = cad.drawing();
    // Every insert and text position passes through at, so shift moves the whole sheet.
    auto at = [&](double x, double y) { return Point{x, y} + shift; };
    auto insert = [&](const char* name, Point p, double angleDeg, bool explode) {
        cad.cadSetCurrentLayer(d.layerByName("elksembol"));
        const EntityId e = cad.cadInsertBlock(name, p.x, p.y, 1, angleDeg * kPi / 180);
        // The block is exploded only when it was inserted, that is when the id is nonzero.
        if (e && explode)
            explodeInPlace(d, e);
    };
    auto text = [&](const std::string& t, double x, double y, double h, double angleDeg = 0) {
        cad.cadSetCurrentLayer(d.layerByName("elkmetin"));
        const Point p = at(x, y);
        cad.cadAddText(t, p.x, p.y, h, angleDeg * kPi / 180);
    };
    // Diagram positions add o to x. The cover block and the texts from "Kapak sulama" onwards do
    // not, so they stay put in every variant.
    insert(threePhase ? "Sulama kolon üç faz" : "Sulama kolon tek faz", at(-51 + o, 75), 0, true);
    if (starter)
        insert(starter, at(starterAt.x, starterAt.y), 0, false);
    const std::string two = threePhase ? "4x" : "2x";
    text(two + "6  mm", 30 + o, -124, 10, 90);
    text("2", 25 + o, -70, 8, 90);
    text("NYY   30 m", 30 + o, -48, 10, 90);
    text(threePhase ? "3x10A(60A) / 3800V" : "1x10A(60A) / 220V", 113 + o, -158, 8);
    text("32 A", 105 + o, -220, 8);
    text("40 A", 280 + o, -200, 8);
    text("25 A", 412 + o, -231, 8);
    text("25 A", 500 + o, -510, 8);
    text("20 A", 485 + o, -584, 8);
    text(two + "4  mm", 500 + o, -383, 10, 90);
    text("2", 495 + o, -329, 8, 90);
    text("NYY   1 m", 500 + o, -317, 10, 90);
    text(two + "2.5  mm", 500 + o, -791, 10, 90);
    text("2", 495 + o, -737, 8, 90);
    text("NYY   10 m", 500 + o, -725, 10, 90);
    text("3 kW", 457 + o, -988, 10);
    // The wires, fuse and capacitor group are drawn for every variant except the star-delta
    // starter.
    if (!starter || std::string(starter) != "Yildizucgen") {
        cad.cadSetCurrentLayer(d.layerByName("elkprizhat"));
        // The vertical wire breaks between y -958 and -982. The fuse rotated 90 degrees is
        // inserted at -970, in that gap.
        for (auto [a, b] : {std::pair{Point{520, -918}, Point{601, -918}},
                            {Point{601, -918}, Point{601, -958}},
                            {Point{601, -982}, Point{601, -1022}}}) {
            const Point p = at(a.x + o, a.y), q = at(b.x + o, b.y);
            cad.cadAddLine(p.x, p.y, q.x, q.y);
        }
        insert(threePhase ? "Üç Faz Otm Sigorta" : "Tek Faz Otm Sigorta", at(601 + o, -970), 90,
               false);
        insert("Kondansator", at(601 + o, -1022), 0, false);
        text("20 A", 619 + o, -970, 8);
        text("2 kVAR", 619 + o, -1037, 8);
    }
    insert("Kapak sulama", at(1930, 204), 0, true);
    text("KONYA", 2972, -898, 12);
    text("KARATAY", 3142, -898, 12);
    text("İSMİL", 3254, -898, 12);
    text("Ahmet YILMAZ KARATAY KONYA", 3153, -961, 20);
    text("3000", 3400, -1165, 25);
    text("SULAMA", 3764, -1165, 25);
}

} // namespace

void drawIrrigationPreview(Cad& cad, int variant) {
    cad.drawing().setCurrentTextStyle(electricalStyle(cad));
    // Any variant other than 0 or 1 draws the star-delta sheet.
    if (variant == 0)
        irrigationSheet(cad, {0, 0}, false, 0, nullptr, {});
    else if (variant == 1)
        irrigationSheet(cad, {0, 0}, true, -550, "Direk Yol Verme Üç Faz", {92, -170});
    else
        irrigationSheet(cad, {0, 0}, true, -900, "Yildizucgen", {-210, -50});
}

} // namespace dvp::symgen
