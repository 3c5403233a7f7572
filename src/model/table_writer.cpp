// Table grid origin, texts and lines (see table_writer.h).
#include "model/table_writer.h"

#include <cmath>
#include <limits>

#include "engine/numbers.h"

namespace dvp {

namespace {

std::optional<int32_t> toGrid(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(r);
}

} // namespace

std::optional<TableOrigin> tableOriginFromPoint(Point picked) {
    const auto x = toGrid(picked.x);
    const auto y = toGrid(picked.y);
    if (!x || !y)
        return std::nullopt;
    return TableOrigin{*x, *y};
}

bool setTableOrigin(TableOrigin& origin, Point picked, Interaction& ui) {
    const auto o = tableOriginFromPoint(picked);
    if (!o) {
        ui.message(kOriginOutOfRangeMessage, "Devreplan", Buttons::Ok, Icon::Warning);
        return false;
    }
    origin = *o;
    return true;
}

EntityId tableText(Cad& cad, const TableOrigin& origin, int c, int r, double h,
                   const std::string& text, int alignment) {
    // Offsets are added in double precision so an origin near the end of the 32-bit range
    // cannot overflow.
    const double x = static_cast<double>(origin.x) + c;
    const double y = static_cast<double>(origin.y) + r - 15;
    const EntityId id = cad.cadAddText(text, x, y, h, 0, alignment);
    // The table texts are never condensed, whatever the current style's width factor.
    const Entity* e = cad.drawing().entity(id);
    if (e && e->tryAs<TextGeom>() && e->as<TextGeom>().widthFactor != 1)
        cad.drawing().modify(id, [](Entity& x) { x.as<TextGeom>().widthFactor = 1; });
    return id;
}

EntityId tableLine(Cad& cad, const TableOrigin& origin, int x1, int y1, int x2, int y2) {
    const double ox = origin.x, oy = origin.y;
    return cad.cadAddLine(ox + x1, oy + y1, ox + x2, oy + y2);
}

} // namespace dvp
