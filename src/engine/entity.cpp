// Entity kind codes and names.
#include "engine/entity.h"

namespace dvp {

// Circle, arc and ellipse all map to the one Curve code 4, so the code alone cannot tell them
// apart. A value outside the named enumerators, such as one cast from an out-of-range variant
// index, falls through to 0.
int cadTypeCode(EntityKind kind) {
    switch (kind) {
    case EntityKind::Line:
        return cadtype::Line;
    case EntityKind::Polyline:
        return cadtype::Polyline;
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
        return cadtype::Curve;
    case EntityKind::Text:
        return cadtype::Text;
    case EntityKind::MText:
        return cadtype::MText;
    case EntityKind::Insert:
        return cadtype::Insert;
    case EntityKind::AttDef:
        return cadtype::AttDef;
    case EntityKind::Rectangle:
        return cadtype::Rectangle;
    case EntityKind::Point:
        return cadtype::Point;
    case EntityKind::Hatch:
        return cadtype::Hatch;
    case EntityKind::Dimension:
        return cadtype::Dimension;
    case EntityKind::Spline:
        return cadtype::Spline;
    case EntityKind::Image:
        return cadtype::Image;
    case EntityKind::Solid:
        return cadtype::Solid;
    }
    return 0;
}

// Gives the name that starts each dumpEntity line. A polyline is named LWPOLYLINE. An unlisted
// value gives an empty string.
const char* kindName(EntityKind kind) {
    switch (kind) {
    case EntityKind::Line:
        return "LINE";
    case EntityKind::Polyline:
        return "LWPOLYLINE";
    case EntityKind::Circle:
        return "CIRCLE";
    case EntityKind::Arc:
        return "ARC";
    case EntityKind::Ellipse:
        return "ELLIPSE";
    case EntityKind::Text:
        return "TEXT";
    case EntityKind::MText:
        return "MTEXT";
    case EntityKind::Insert:
        return "INSERT";
    case EntityKind::AttDef:
        return "ATTDEF";
    case EntityKind::Rectangle:
        return "RECTANGLE";
    case EntityKind::Point:
        return "POINT";
    case EntityKind::Hatch:
        return "HATCH";
    case EntityKind::Dimension:
        return "DIMENSION";
    case EntityKind::Spline:
        return "SPLINE";
    case EntityKind::Image:
        return "IMAGE";
    case EntityKind::Solid:
        return "SOLID";
    }
    return "";
}

} // namespace dvp
