// Turning parsed block definitions into a library drawing: the layers and linetypes the
// blocks use, the text style "Elektrik", every block definition, and one reference of each
// block at the origin (scale 1, angle 0), as the library maintenance commands keep them, so
// that purging unreferenced blocks from the library never removes a shipped symbol.
#pragma once

#include <string>

#include "engine/cad.h"
#include "files/linetype_file.h"
#include "sym_format.h"

namespace dvp::symgen {

// Makes sure the layer exists: an electrical layer with its built-in colour, linetype and
// weight (the linetype loaded from `linetypes`), any other name with colour 7.
LayerId ensureLayer(Cad& cad, const std::string& name, const LinetypeFile& linetypes);

// Adds the blocks of `lib` to the drawing (which must not have them yet) and, when
// `referencesAtOrigin`, one reference of each at (0, 0) on layer "0". False with a message
// when a block cannot be added.
bool addLibraryBlocks(Cad& cad, const SymLibrary& lib, const LinetypeFile& linetypes,
                      bool referencesAtOrigin, std::string& error);

// The text style of every text the program writes: "Elektrik" with the font "arial".
StyleId electricalStyle(Cad& cad);

} // namespace dvp::symgen
