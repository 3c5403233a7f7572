// Entities of the drawing: common properties plus one geometry value per kind.
// Entities hold geometry; they do not inherit it. Files and drawing live elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/geometry.h"
#include "engine/handle.h"

namespace dvp {

// Entity kinds. The order is the index of the geometry variant below.
enum class EntityKind : uint8_t {
    Line,
    Polyline,
    Circle,
    Arc,
    Ellipse,
    Text,
    MText,
    Insert,
    AttDef,
    Rectangle,
    Point,
    Hatch,
    Dimension,
    Spline,
    Image,
    Solid,
};

// The engine's entity type codes, as the program's tools test them. Circles, arcs and
// ellipses share the "curve" code 4. Spline is the code 14 that tools explode because it
// cannot be given as lines or polylines.
namespace cadtype {
inline constexpr int Line = 2;
inline constexpr int Polyline = 3;
inline constexpr int Curve = 4;
inline constexpr int Text = 5;
inline constexpr int Insert = 6;
inline constexpr int Point = 7;
inline constexpr int Hatch = 11;
inline constexpr int Dimension = 12;
inline constexpr int Image = 13;
inline constexpr int Spline = 14;
inline constexpr int Solid = 16;
inline constexpr int AttDef = 17;
inline constexpr int Rectangle = 18;
inline constexpr int MText = 19;
} // namespace cadtype

int cadTypeCode(EntityKind kind);
const char* kindName(EntityKind kind);

// Colour numbers of the AutoCAD colour index; 256 = by layer, 0 = by block.
inline constexpr int kColourByLayer = 256;
inline constexpr int kColourByBlock = 0;
// Line weights in hundredths of a millimetre; negative values are the special codes.
inline constexpr int kWeightByLayer = -1;
inline constexpr int kWeightByBlock = -2;
inline constexpr int kWeightDefault = -3;

struct LineGeom {
    Point a, b;
};

struct Vertex {
    Point p;
    double bulge = 0; // tan(θ/4) of the segment that starts here
    bool operator==(const Vertex&) const = default;
};

struct PolylineGeom {
    std::vector<Vertex> vertices;
    bool closed = false;
    double constantWidth = 0;
};

struct CircleGeom {
    Point centre;
    double radius = 0;
};

struct ArcGeom {
    Point centre;
    double radius = 0;
    double start = 0; // radians, counter-clockwise
    double end = 0;
};

struct EllipseGeom {
    Point centre;
    Vec majorAxis{1, 0}; // from the centre to the end of the major axis
    double ratio = 1;    // minor / major
    double start = 0;    // parameter angles, radians
    double end = 2 * kPi;
};

// Text alignment: horizontal 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit;
// vertical 0 baseline, 1 bottom, 2 middle, 3 top (the DXF codes 72 and 73).
struct TextGeom {
    Point position;   // first alignment point (left baseline for left-aligned text)
    Point alignPoint; // second alignment point, used unless the text is left/baseline
    double height = 2.5;
    double rotation = 0;
    double widthFactor = 1;
    double oblique = 0;
    int halign = 0;
    int valign = 0;
    StyleId style;
    std::string text;
};

struct MTextGeom {
    Point position;
    double height = 2.5;
    double width = 0; // reference rectangle width, 0 = no wrapping
    double rotation = 0;
    int attachment = 1; // 1 top left ... 9 bottom right
    double lineSpacing = 1;
    StyleId style;
    std::string text; // with the format codes as stored
};

struct AttributeFlags {
    static constexpr int Hidden = 1;
    static constexpr int Constant = 2;
    static constexpr int Verify = 4;
    static constexpr int Preset = 8;
};

// An attribute of a block reference: a text with a tag, owned by the reference.
struct Attribute {
    EntityId handle;
    LayerId layer;
    int colour = kColourByLayer;
    std::string tag;
    int flags = 0;
    TextGeom text; // text.text is the value
    bool hidden() const { return flags & AttributeFlags::Hidden; }
};

struct InsertGeom {
    BlockId block;
    Point position;
    double xScale = 1, yScale = 1, zScale = 1;
    double rotation = 0;
    std::vector<Attribute> attributes;
};

struct AttDefGeom {
    std::string tag;
    std::string prompt;
    int flags = 0;
    TextGeom text; // text.text is the default value
};

// Rectangle given by its centre, size and rotation (the engine's own type 18).
struct RectangleGeom {
    Point centre;
    double width = 0, height = 0;
    double rotation = 0;
};

struct PointGeom {
    Point p;
};

struct HatchLoop {
    std::vector<Vertex> vertices; // closed ring
};

struct HatchGeom {
    std::string pattern = "SOLID";
    bool solid = true;
    double patternAngle = 0;
    double patternScale = 1;
    std::vector<HatchLoop> loops;
};

// Dimensions keep what a round trip needs; their picture is the block they name.
struct DimensionGeom {
    int dimType = 0;
    std::string blockName;
    std::string styleName;
    std::string text;
    Point defPoint, textMid, defPoint2, defPoint3, defPoint4;
    double rotation = 0;
};

struct SplineGeom {
    int degree = 3;
    int flags = 0;
    std::vector<double> knots;
    std::vector<Point> controlPoints;
    std::vector<double> weights;
    std::vector<Point> fitPoints;
};

struct ImageGeom {
    Point position;
    Vec u{1, 0}, v{0, 1}; // one pixel along the image's x and y
    double pixelsWide = 1, pixelsHigh = 1;
    std::string path;
};

struct SolidGeom {
    Point corners[4]; // in DXF order (the third and fourth corners are crossed)
};

using Geometry = std::variant<LineGeom, PolylineGeom, CircleGeom, ArcGeom, EllipseGeom, TextGeom,
                              MTextGeom, InsertGeom, AttDefGeom, RectangleGeom, PointGeom,
                              HatchGeom, DimensionGeom, SplineGeom, ImageGeom, SolidGeom>;

// One extended-data item: a DXF group code with its value. Binary chunks (code 1004) are
// kept as bytes in `text`.
struct XDataItem {
    int code = 1000;
    std::string text;
    double real = 0;
    int64_t integer = 0;
    Point point;
    bool operator==(const XDataItem&) const = default;
};

struct XData {
    std::string application;
    std::vector<XDataItem> items;
    bool operator==(const XData&) const = default;
};

struct Entity {
    EntityId handle;
    LayerId layer;
    int colour = kColourByLayer;
    std::string linetype; // empty = by layer
    int lineWeight = kWeightByLayer;
    double linetypeScale = 1;
    int32_t tag = 0; // the integer entity tag of the program (saved)
    std::vector<XData> xdata;
    Geometry geom;

    EntityKind kind() const { return static_cast<EntityKind>(geom.index()); }
    template <class G> G& as() { return std::get<G>(geom); }
    template <class G> const G& as() const { return std::get<G>(geom); }
    template <class G> G* tryAs() { return std::get_if<G>(&geom); }
    template <class G> const G* tryAs() const { return std::get_if<G>(&geom); }
};

} // namespace dvp
