// Moving, rotating, scaling and mirroring entities: a similarity transform applied to an
// entity's geometry (block references keep their definition and change their placement).
#pragma once

#include "engine/entity.h"
#include "engine/shape.h"

namespace dvp {

void transformEntity(Entity& e, const Affine& xf);

Affine mirrorAcross(Point a, Point b);

} // namespace dvp
