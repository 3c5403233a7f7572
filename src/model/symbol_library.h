// Importing the block definitions of the symbol library drawing into the drawing.
#pragma once

#include <string>

#include "engine/cad.h"
#include "model/data_paths.h"

namespace dvp {

// Imports every block definition of the symbol library ("sembol/sembol.dxf" in the program
// data folder) into the drawing, keeping blocks the drawing already has, then redraws.
// False with a Turkish message when the library cannot be read.
bool importSymbolLibrary(Cad& cad, const DataPaths& paths, std::string& error);

}  // namespace dvp
