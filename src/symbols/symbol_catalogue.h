// The symbol catalogue: the block definitions of the drawing, sorted into the kinds the
// placing tools and the selections dialog list, by the endings of their names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"

namespace dvp {

// The lists of the selections dialog's tabs and of the tools' quick pickers.
enum class CatalogueList {
    Sockets,        // names ending "Priz"
    Boards,         // "Panosu" or "Kutusu"
    Luminaires,     // "Armatür" but not "Aplik Armatür"
    WallLuminaires, // "Aplik Armatür"
    Switches,       // "Anahtar"
    WeakCurrent,    // "zyf"
    Feeds,          // "Besleme"
    All,            // every block
};

// Whether a block name belongs to a list (letter case ignored, surrounding blanks ignored).
bool inCatalogueList(std::string_view blockName, CatalogueList list);

// The trimmed names of the drawing's blocks in a list, in the drawing's block order; `All`
// leaves out the engine's own "*Model_Space"-like names.
std::vector<std::string> catalogueNames(const Cad& cad, CatalogueList list);

// A tool's quick picker: its caption and the list it offers.
struct QuickPicker {
    std::string caption;
    CatalogueList list = CatalogueList::All;
};
// The picker of a tool button (`priz`, `Pano`, `lamba`, `Aplik`, `buat`, `Anahtar`, `zayif`);
// `ittir` has a fixed list (pushDirections). False for a tool without a picker.
bool quickPickerOf(std::string_view tool, QuickPicker& out);

// The push directions of `ittir`.
std::vector<std::string> pushDirections();

} // namespace dvp
