// Writing tables and diagrams on a grid of whole drawing units whose origin is a picked
// point: every generated table places its texts and lines with these two routines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"

namespace dvp {

// Origin of the table grid, in whole drawing units. Owned by the caller (the shared program
// state holds the one the pending point actions set); table generators may move it.
struct TableOrigin {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TableOrigin&) const = default;
};

// Shown when a picked point lies so far out that its coordinates do not fit the grid.
inline constexpr const char* kOriginOutOfRangeMessage =
    "Seçilen nokta çizim sınırlarının dışında. "
    "Lütfen çizim alanı içinde bir nokta seçiniz.";

// The picked point rounded to whole units (halves to the even neighbour); nothing when a
// coordinate falls outside the 32-bit range or is not a number.
std::optional<TableOrigin> tableOriginFromPoint(Point picked);
// Sets `origin` from a picked point; a point out of range is refused with a message and
// leaves `origin` unchanged.
bool setTableOrigin(TableOrigin& origin, Point picked, Interaction& ui);

// Text alignment codes of the tables: 0 left, 2 right. With code 2 the point is the right
// end of the text's baseline, so numbers line up on their last digit in a column.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 2;

// Adds a text at (origin.x + c, origin.y + r − 15) on the current layer and text style:
// height h, width factor 1, rotation 0, the given alignment code.
EntityId tableText(Cad& cad, const TableOrigin& origin, int c, int r, double h,
                   const std::string& text, int alignment = kAlignLeft);
// Adds the line (origin + (x1, y1)) → (origin + (x2, y2)) on the current layer.
EntityId tableLine(Cad& cad, const TableOrigin& origin, int x1, int y1, int x2, int y2);

} // namespace dvp
