// The readable block definitions of the symbol and block libraries (files `defs/*.sym`):
// one block per `block "Name"` … `end`, each a list of lines, polylines, circles, arcs,
// fills, texts, attribute definitions and nested references in the block's own units.
//
//   # comment                          block "Name"          ends with `end`
//   desc "text"                        a description shown on the legend sheet
//   base X Y                           base point (default 0 0)
//   layer NAME                         layer of the entities that follow (default "0")
//   line X1 Y1 X2 Y2                   pline X Y X Y …       ring X Y X Y … (closed)
//   rect X1 Y1 X2 Y2                   circle CX CY R        arc CX CY R A0 A1 (degrees, ccw)
//   fill X Y X Y X Y …                 a solid filled polygon
//   disc CX CY R                       a solid filled circle
//   sector CX CY R A0 A1               a solid filled slice of a circle (degrees, ccw)
//   text X Y H "text" [rot=D] [align=left|centre|right|middle]
//   attdef TAG "default" X Y H [hidden] [rot=D] [align=…] [prompt="…"]
//   insert "Block" X Y [scale=S] [rot=D]   a reference to a block defined earlier
//   include "Block" [shape]            copies the entities of a block defined earlier
//                                      (with "shape", without its attribute definitions)
//
// At the top level, `use LIBRARY "Block"` takes a block of another library file as it is
// (the riser library uses the symbols of the symbol library this way).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/entity.h"

namespace dvp::symgen {

// One entity of a block with the name of its layer (resolved when the library is built).
struct SymEntity {
    Entity entity;
    std::string layer = "0";
    std::string insertName; // the block a nested reference shows
};

struct SymBlock {
    std::string name;
    std::string description;
    Point base;
    std::vector<SymEntity> entities;
    std::string where; // "file:line" of the definition, for messages
};

struct SymLibrary {
    std::string name; // the file's stem: "sembol", "kolon", …
    std::vector<SymBlock> blocks;
    const SymBlock* find(const std::string& blockName) const;
};

// Parses the text of one definition file. `others` are the libraries parsed before, for
// `use`. Nothing, with "file:line: reason" in `error`, when the text has a fault.
std::optional<SymLibrary> parseSymLibrary(const std::string& text, const std::string& fileName,
                                          const std::map<std::string, SymLibrary>& others,
                                          std::string& error);

} // namespace dvp::symgen
