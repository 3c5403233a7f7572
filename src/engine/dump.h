// Text dumps of entities and drawings: one line per entity with every stored field, numbers
// at fixed precision. Tests compare drawings and generated tables through them.
#pragma once

#include <string>
#include <vector>

#include "engine/drawing.h"

namespace dvp {

// "LINE layer=elkDuvar colour=256 ... a=(0,0) b=(10,0)"; handles are left out unless asked,
// so that drawings built separately compare equal.
std::string dumpEntity(const Drawing& d, const Entity& e, bool withHandle = false);
// Every model-space entity, in creation order.
std::vector<std::string> dumpEntities(const Drawing& d, bool withHandles = false);
// Layers, linetypes, styles, blocks (with their entities) and entities, as one text.
std::string dumpDrawing(const Drawing& d, bool withHandles = false);

} // namespace dvp
