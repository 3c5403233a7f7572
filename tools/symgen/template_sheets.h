// Drawings that are sheets rather than block libraries: the cover page template, whose
// texts the cover command writes into its cells.
#pragma once

#include <memory>
#include <string>

#include "engine/cad.h"
#include "files/linetype_file.h"
#include "sym_format.h"

namespace dvp::symgen {

// The cover template (data/sembol/kapak.dvp): the entities of the block "kapak" of `lib`
// laid out in model space in the template's own units, on layer "0" unless stated, with the
// text style "Elektrik". Nothing, with a message, when the block is missing.
std::shared_ptr<Cad> coverTemplate(const SymLibrary& lib, const LinetypeFile& linetypes,
                                   std::string& error);

// Adds the entities of a block definition to model space at `offset`, resolving layers and
// the text style; "by block" colours and weights become "by layer".
void addBlockEntities(Cad& cad, const SymBlock& block, const LinetypeFile& linetypes,
                      Vec offset = {});

} // namespace dvp::symgen
