// The sample project (data/ornek/ornek.dvp): the ground floor of a residential building
// with two flats and the stair hall between them, drawn the way the program's tools draw:
// walls, doors, windows and room names; the main board "AT" in the stair hall fed from the
// energy take-off point, feeding the flat boards "ZT1" and "ZT2" and, through riser feeds,
// the upper floors' flats; in each flat lighting circuits through junction boxes and
// switches, socket circuits along the walls and the kitchen and bathroom appliances. Every
// installation line runs from the fed element to its board and enters the board's slots.
#pragma once

#include <memory>
#include <string>

#include "engine/cad.h"
#include "files/linetype_file.h"
#include "sym_format.h"

namespace dvp::symgen {

// The sample drawing, with the symbol library's blocks and the electrical layers.
std::shared_ptr<Cad> sampleProject(const SymLibrary& symbols, const LinetypeFile& linetypes,
                                   std::string& error);

} // namespace dvp::symgen
