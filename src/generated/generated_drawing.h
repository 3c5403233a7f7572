// What the generated sheets share: putting entities on a named layer, block references that
// are skipped silently when the library lacks the block, and setting a block's first
// attribute.
#pragma once

#include <string>
#include <string_view>

#include "engine/cad.h"

namespace dvp {

// Makes `name` the current layer, adding it (colour 7, continuous, weight 20) when the
// drawing lacks it.
void useLayer(Cad& cad, std::string_view name);

// A reference to the named block at (x, y), angle in degrees; 0 when the drawing has no
// such block (nothing is drawn and no message is shown).
EntityId insertIfPresent(Cad& cad, std::string_view block, double x, double y,
                         double angleDegrees = 0, double scale = 1);

// Sets the value of the first attribute of a block reference (a board's name, a luminaire's
// label, a section mark's text); nothing when the reference is 0 or has no attribute.
void setFirstAttribute(Cad& cad, EntityId insert, const std::string& value);

// Inserts the block at (x, y) and replaces the reference by the entities of its definition.
// False when the block is missing.
bool insertExploded(Cad& cad, std::string_view block, double x, double y);

// A connection dot: a circle of radius 1.3.
inline constexpr double kConnectionDotRadius = 1.3;
void connectionDot(Cad& cad, double x, double y);

// The width a one-line text of `height` takes in the program's "arial" face (Liberation
// Sans, whose cap height is the text height), from the face's advance widths.
double estimatedTextWidth(const std::string& text, double height);

// Narrows a text (width factor below 1) so that it takes at most `room` drawing units;
// a text that fits is left as it is.
void fitTextWidth(Cad& cad, EntityId text, double room);

} // namespace dvp
