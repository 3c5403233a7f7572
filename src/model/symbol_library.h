// Importing the block definitions of the symbol library drawing into the drawing.
#pragma once

#include <string>

#include "engine/cad.h"
#include "model/data_paths.h"

namespace dvp {

// Imports every block definition of the symbol library into the drawing, keeping blocks the
// drawing already has, then redraws. The library is the user's copy ("sembol/sembol.dxf" in
// the user folder, where added symbols are kept) when there is one, else the shipped
// "sembol/sembol.dxf" of the program data folder.
// False with a Turkish message when the library cannot be read.
bool importSymbolLibrary(Cad& cad, const DataPaths& paths, std::string& error);

} // namespace dvp
