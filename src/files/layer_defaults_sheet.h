// The layer-defaults sheet "Sayfa4" of the luminaire workbook: a header row, then fourteen
// rows (layer name, colour, line weight, linetype) read and written by position. Also the
// two commands that use it: creating the electrical layers from it and saving the drawing's
// layer properties into it.
#pragma once

#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "files/workbook.h"
#include "model/data_paths.h"
#include "model/layers.h"

namespace dvp {

inline constexpr const char* kLayerDefaultsSheet = "Sayfa4";

// The fourteen rows of the sheet (the header row skipped). Rows are taken by position; the
// names in column 0 are not checked. False with a Turkish message when the sheet is missing
// or a row lacks a usable colour (0 to 255) or line weight (0 to 211 hundredths of a
// millimetre, or −3 for the default).
bool readLayerDefaults(const Workbook& workbook, LayerDefaults& rows, std::string& error);
// Replaces the sheet's header and rows (the sheet is added when missing); the other sheets
// stay as they are.
void writeLayerDefaults(Workbook& workbook, const LayerDefaults& rows);

// Linetypes from the linetype file of the program data folder (nothing when it is missing).
LinetypeSource linetypesFromFile(const DataPaths& paths);

// Creates the electrical layers from the sheet of the user's luminaire workbook; when the
// workbook or its sheet is missing or unusable, from the built-in table. The result says
// which was used and why.
LayerCreation createElectricalLayers(Cad& cad, ProgramState& state, const DataPaths& paths);

// "Katman Özelliklerini Kaydet": writes the properties of the drawing's electrical layers
// into the sheet of the user's luminaire workbook, keeping its other sheets. False with a
// Turkish message when the workbook cannot be read or written.
bool saveLayerDefaults(const Cad& cad, const DataPaths& paths, std::string& error);

} // namespace dvp
