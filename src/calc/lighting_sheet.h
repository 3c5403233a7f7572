// What the lighting calculation writes: the 18 texts of the calculation at the room's reference
// point, gathered into a block "Aydinlatma" (then "Aydinlatma1", ...), and the worksheet "sayfa"
// of one row exported to a workbook.
#pragma once

#include <string>
#include <vector>

#include "calc/lighting.h"
#include "engine/cad.h"
#include "files/workbook.h"

namespace dvp {

// One calculation as it is written: the room, the label, the reflectance texts and the
// figures.
struct LightingRecord {
    std::string room;
    std::string label;
    std::string ceiling, wall, floor;
    LightingInputs in;
    LightingResult r;
};

// The h field of the dialog: "h=" + H + "-(" + suspension + "+" + working plane + ")=" + h.
std::string mountingHeightText(const LightingInputs& in, double h);

struct SheetText {
    int x = 0, y = 0; // from the reference point (the baseline 15 units lower)
    double height = 14;
    std::string text;
};

// The 18 texts of the calculation in the order they are written.
std::vector<SheetText> lightingSheetTexts(const LightingRecord& record);

// The first free block name of "Aydinlatma", "Aydinlatma1", "Aydinlatma2", ...
std::string freeLightingBlockName(const Cad& cad);

// Writes the texts on layer "0" with the text style "Elektrik" (made current), gathers them
// into a new block whose base is (250, −15) from the reference point and inserts one reference
// of it there. The caller holds the undo step. Returns the block reference.
EntityId drawLightingSheet(Cad& cad, Point reference, const LightingRecord& record);

// The worksheet "sayfa": a header row of the field names and the calculation's row.
Sheet lightingWorksheet(const LightingRecord& record);

} // namespace dvp
