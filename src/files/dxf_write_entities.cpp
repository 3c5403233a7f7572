// The DXF writer's entities: one engine entity becomes one DXF entity (a block reference
// with attributes also writes its ATTRIBs and SEQEND), followed by its extended data.
#include <algorithm>
#include <cmath>

#include "engine/cad.h" // kAppId
#include "engine/shape.h"
#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_text.h"
#include "files/dxf_writer_impl.h"

namespace dvp {

namespace {

double deg(double rad) {
    return rad * 180 / kPi;
}

// Splits escaped MTEXT content into chunks of at most 250 characters without cutting a
// \U+XXXX escape in two.
std::vector<std::string_view> mtextChunks(std::string_view s) {
    // The loop runs only while more than 250 characters remain, and the remainder is always pushed
    // at the end, so even empty input yields one chunk and chunks.back() in the MTEXT branch is
    // safe. A 600-character string gives chunks of 250, 250 and 100.
    std::vector<std::string_view> out;
    while (s.size() > 250) {
        size_t cut = 250;
        // A \U+XXXX escape is seven characters, so only a backslash 1 to 6 places before the cut
        // can start one that the cut would split. Such an escape starting at index 246 makes back
        // 4, and the chunk ends at 246, so the whole escape opens the next chunk.
        for (size_t back = 1; back <= 6; ++back)
            if (s[cut - back] == '\\' && s.substr(cut - back, 3) == "\\U+") {
                cut -= back;
                break;
            }
        out.push_back(s.substr(0, cut));
        s.remove_prefix(cut);
    }
    out.push_back(s);
    return out;
}

} // namespace

// Linear search by exact path. It only finds paths that write() collected and gave handles before
// any entity is emitted, and it returns 0 for anything else.
uint32_t DxfWriter::imageDef(const std::string& path) const {
    for (const auto& [p, h] : m_imageDefs)
        if (p == path)
            return h;
    return 0;
}

// Writes the entity header shared by every type and returns the handle actually used. INSERT needs
// that handle as the owner (330) of its ATTRIBs and SEQEND.
uint32_t DxfWriter::common(const char* type, const Entity& e, uint32_t owner) {
    m_o.str(0, type);
    // ownHandle keeps the entity's own handle unless it is 0 or was already written, in which case
    // a fresh one comes from alloc(). A duplicated handle therefore never appears twice in the
    // file.
    const uint32_t self = ownHandle(e.handle.value);
    m_o.handle(5, self);
    m_o.handle(330, owner);
    m_o.str(100, "AcDbEntity");
    m_o.utf8(8, layerName(e.layer));
    if (!e.linetype.empty())
        m_o.utf8(6, e.linetype);
    if (e.colour != kColourByLayer)
        m_o.integer(62, e.colour >= 0 && e.colour <= 256 ? e.colour : kColourByLayer);
    if (e.lineWeight != kWeightByLayer)
        m_o.integer(370, e.lineWeight);
    // Written only when positive and not 1. Zero or negative scales are left out, so a reader
    // falls back to its default.
    if (e.linetypeScale != 1 && e.linetypeScale > 0)
        m_o.real(48, e.linetypeScale);
    return self;
}

// Shared by TEXT, ATTRIB and ATTDEF. Angles are stored in radians and converted with deg(). The
// alignment point (11) is written whenever either alignment is set or it differs from the
// insertion point, so a left-aligned text with a moved alignPoint keeps it.
void DxfWriter::textBody(const TextGeom& t) {
    m_o.xy(10, t.position);
    m_o.real(40, t.height);
    m_o.utf8(1, t.text);
    if (t.rotation != 0)
        m_o.real(50, deg(t.rotation));
    if (t.widthFactor != 1)
        m_o.real(41, t.widthFactor);
    if (t.oblique != 0)
        m_o.real(51, deg(t.oblique));
    m_o.utf8(7, styleName(t.style));
    if (t.halign != 0)
        m_o.integer(72, t.halign);
    if (t.halign != 0 || t.valign != 0 || !(t.alignPoint == t.position))
        m_o.xy(11, t.alignPoint);
}

// The owner is the INSERT's handle returned by common(). Unlike TEXT, an attribute carries its
// vertical alignment in group 74, after the AcDbAttribute subclass marker.
void DxfWriter::attrib(const Attribute& a, uint32_t owner) {
    m_o.str(0, "ATTRIB");
    m_o.handle(5, ownHandle(a.handle.value));
    m_o.handle(330, owner);
    m_o.str(100, "AcDbEntity");
    m_o.utf8(8, layerName(a.layer));
    if (a.colour != kColourByLayer)
        m_o.integer(62, a.colour >= 0 && a.colour <= 256 ? a.colour : kColourByLayer);
    m_o.str(100, "AcDbText");
    textBody(a.text);
    m_o.str(100, "AcDbAttribute");
    m_o.utf8(2, a.tag);
    m_o.integer(70, a.flags);
    if (a.text.valign != 0)
        m_o.integer(74, a.text.valign);
}

// std::visit picks the branch for the geometry's type at compile time. Every branch falls through
// to xdata() at the end, except INSERT, which returns early because it must place its extended
// data before its attributes.
void DxfWriter::entity(const Entity& e, uint32_t owner) {
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                common("LINE", e, owner);
                m_o.str(100, "AcDbLine");
                m_o.xy(10, g.a);
                m_o.xy(11, g.b);
            } else if constexpr (std::is_same_v<G, PolylineGeom> ||
                                 std::is_same_v<G, RectangleGeom>) {
                // Rectangles share the LWPOLYLINE path. They become four closed straight corners,
                // and their exact centre, size and rotation go into the program's extended data in
                // xdata().
                std::vector<Vertex> vs;
                bool closed = true;
                double width = 0;
                if constexpr (std::is_same_v<G, PolylineGeom>) {
                    vs = g.vertices;
                    closed = g.closed;
                    width = g.constantWidth;
                } else {
                    for (Point p : rectangleCorners(g))
                        vs.push_back({p, 0});
                }
                common("LWPOLYLINE", e, owner);
                m_o.str(100, "AcDbPolyline");
                // Group 90 must equal the number of 10/20 pairs written below, hence the size of
                // the same vector.
                m_o.integer(90, static_cast<int64_t>(vs.size()));
                m_o.integer(70, closed ? 1 : 0);
                if (width != 0)
                    m_o.real(43, width);
                for (const Vertex& v : vs) {
                    m_o.real(10, v.p.x);
                    m_o.real(20, v.p.y);
                    if (v.bulge != 0)
                        m_o.real(42, v.bulge);
                }
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                common("CIRCLE", e, owner);
                m_o.str(100, "AcDbCircle");
                m_o.xy(10, g.centre);
                m_o.real(40, g.radius);
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                common("ARC", e, owner);
                m_o.str(100, "AcDbCircle");
                m_o.xy(10, g.centre);
                m_o.real(40, g.radius);
                m_o.str(100, "AcDbArc");
                m_o.real(50, deg(g.start));
                m_o.real(51, deg(g.end));
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                common("ELLIPSE", e, owner);
                m_o.str(100, "AcDbEllipse");
                // point() adds a z of 0, so these are full 3D groups. The ellipse start and end
                // parameters (41, 42) are written as stored, without deg().
                m_o.point(10, g.centre);
                m_o.point(11, {g.majorAxis.x, g.majorAxis.y});
                m_o.real(40, g.ratio);
                m_o.real(41, g.start);
                m_o.real(42, g.end);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                common("POINT", e, owner);
                m_o.str(100, "AcDbPoint");
                m_o.xy(10, g.p);
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                common("TEXT", e, owner);
                m_o.str(100, "AcDbText");
                textBody(g);
                m_o.str(100, "AcDbText");
                if (g.valign != 0)
                    m_o.integer(73, g.valign);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                common("MTEXT", e, owner);
                m_o.str(100, "AcDbMText");
                m_o.point(10, g.position);
                m_o.real(40, g.height);
                m_o.real(41, g.width);
                m_o.integer(71, g.attachment);
                m_o.integer(72, 1);
                // The escaped text is split so no value line exceeds 250 characters. All chunks
                // but the last go out as group 3, and the last one as group 1.
                const std::string escaped = dxfEncodeText(g.text);
                const auto chunks = mtextChunks(escaped);
                for (size_t i = 0; i + 1 < chunks.size(); ++i)
                    m_o.str(3, chunks[i]);
                m_o.str(1, chunks.back());
                m_o.utf8(7, styleName(g.style));
                if (g.rotation != 0)
                    m_o.real(50, deg(g.rotation));
                m_o.integer(73, 1);
                m_o.real(44, g.lineSpacing);
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                const Block* b = m_d.block(g.block);
                // Without its block there is no name to write, so nothing at all is emitted for
                // this entity, not even extended data.
                if (!b)
                    return; // a reference to nothing cannot be written
                const uint32_t self = common("INSERT", e, owner);
                m_o.str(100, "AcDbBlockReference");
                // Group 66 announces the ATTRIB entities and SEQEND that follow. It is written
                // only when there are attributes, matching the block at the end of this branch.
                if (!g.attributes.empty())
                    m_o.integer(66, 1);
                m_o.utf8(2, b->name);
                m_o.xy(10, g.position);
                if (g.xScale != 1)
                    m_o.real(41, g.xScale);
                if (g.yScale != 1)
                    m_o.real(42, g.yScale);
                if (g.zScale != 1)
                    m_o.real(43, g.zScale);
                if (g.rotation != 0)
                    m_o.real(50, deg(g.rotation));
                // Extended data must directly follow the entity's own groups. Once the first
                // ATTRIB begins a new entity, it could no longer be attached to the INSERT.
                xdata(e);
                if (!g.attributes.empty()) {
                    for (const Attribute& a : g.attributes)
                        attrib(a, self);
                    m_o.str(0, "SEQEND");
                    // SEQEND has no engine counterpart and takes a fresh handle. Such late
                    // allocations are why $HANDSEED is patched only after the whole file is
                    // written.
                    m_o.handle(5, alloc());
                    m_o.handle(330, self);
                    m_o.str(100, "AcDbEntity");
                    m_o.utf8(8, layerName(e.layer));
                }
                return; // extended data already written, before the attributes
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                common("ATTDEF", e, owner);
                m_o.str(100, "AcDbText");
                textBody(g.text);
                m_o.str(100, "AcDbAttributeDefinition");
                m_o.utf8(3, g.prompt);
                m_o.utf8(2, g.tag);
                m_o.integer(70, g.flags);
                if (g.text.valign != 0)
                    m_o.integer(74, g.text.valign);
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                // The elevation point is the origin and the extrusion is +Z. Pattern name SOLID is
                // used when none is set. Group 71 = 0 marks the hatch as not associative, which
                // agrees with writing 0 source objects (97) per loop.
                common("HATCH", e, owner);
                m_o.str(100, "AcDbHatch");
                m_o.point(10, {});
                m_o.point(210, {0, 0}, 1);
                m_o.utf8(2, g.pattern.empty() ? std::string("SOLID") : g.pattern);
                m_o.integer(70, g.solid ? 1 : 0);
                m_o.integer(71, 0);
                m_o.integer(91, static_cast<int64_t>(g.loops.size()));
                for (const HatchLoop& loop : g.loops) {
                    const bool bulges = std::any_of(loop.vertices.begin(), loop.vertices.end(),
                                                    [](const Vertex& v) { return v.bulge != 0; });
                    // Each loop is written as a polyline boundary (92 = 2), closed (73 = 1). When
                    // any vertex has a bulge, a 42 is written for every vertex, including zero
                    // ones, so the bulge list stays one per vertex.
                    m_o.integer(92, 2);
                    m_o.integer(72, bulges ? 1 : 0);
                    m_o.integer(73, 1);
                    m_o.integer(93, static_cast<int64_t>(loop.vertices.size()));
                    for (const Vertex& v : loop.vertices) {
                        m_o.real(10, v.p.x);
                        m_o.real(20, v.p.y);
                        if (bulges)
                            m_o.real(42, v.bulge);
                    }
                    m_o.integer(97, 0);
                }
                m_o.integer(75, 0);
                m_o.integer(76, 1);
                // Angle, scale and the two zero counts (77, 78) are written only for pattern
                // hatches. A solid fill leaves them out.
                if (!g.solid) {
                    m_o.real(52, deg(g.patternAngle));
                    m_o.real(41, g.patternScale);
                    m_o.integer(77, 0);
                    m_o.integer(78, 0);
                }
                m_o.integer(98, 0);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                // The low three bits of dimType choose the subclass groups, and the full value,
                // flags included, goes into 70. For example, 33 = 32 | 1 is written as 33 and
                // handled as case 1, an aligned dimension.
                common("DIMENSION", e, owner);
                m_o.str(100, "AcDbDimension");
                if (!g.blockName.empty())
                    m_o.utf8(2, g.blockName);
                m_o.point(10, g.defPoint);
                m_o.point(11, g.textMid);
                m_o.integer(70, g.dimType);
                if (!g.text.empty())
                    m_o.utf8(1, g.text);
                m_o.utf8(3, g.styleName.empty() ? std::string("Standard") : g.styleName);
                switch (g.dimType & 7) {
                case 0:
                case 1:
                    m_o.str(100, "AcDbAlignedDimension");
                    m_o.point(13, g.defPoint2);
                    m_o.point(14, g.defPoint3);
                    if ((g.dimType & 7) == 0) {
                        if (g.rotation != 0)
                            m_o.real(50, deg(g.rotation));
                        m_o.str(100, "AcDbRotatedDimension");
                    }
                    break;
                case 2:
                    m_o.str(100, "AcDb2LineAngularDimension");
                    m_o.point(13, g.defPoint2);
                    m_o.point(14, g.defPoint3);
                    m_o.point(15, g.defPoint4);
                    break;
                case 3:
                case 4:
                    m_o.str(100, (g.dimType & 7) == 3 ? "AcDbDiametricDimension"
                                                      : "AcDbRadialDimension");
                    m_o.point(15, g.defPoint4);
                    // Group 40 (leader length) is written as 0 for both diametric and radial
                    // dimensions.
                    m_o.real(40, 0);
                    break;
                case 5:
                    m_o.str(100, "AcDb3PointAngularDimension");
                    m_o.point(13, g.defPoint2);
                    m_o.point(14, g.defPoint3);
                    m_o.point(15, g.defPoint4);
                    break;
                // Values 6 and 7 both land here and are written as ordinate dimensions with two
                // extra points.
                default:
                    m_o.str(100, "AcDbOrdinateDimension");
                    m_o.point(13, g.defPoint2);
                    m_o.point(14, g.defPoint3);
                    break;
                }
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // Weights count only when there is exactly one per control point. The rational bit
                // 4 in group 70 is then taken from this, not from the stored flags.
                const bool rational =
                    g.weights.size() == g.controlPoints.size() && !g.weights.empty();
                // Control points are never written without knots that fit them (a reader
                // would drop the curve): a spline whose knots do not fit gets the clamped
                // uniform ones, with the degree its points allow.
                const size_t n = g.controlPoints.size();
                int degree = g.degree;
                std::vector<double> fixedKnots;
                const std::vector<double>* knotVector = &g.knots;
                // A valid knot vector has n + degree + 1 entries. With 4 points and degree 3 it
                // needs 8; if only 5 are stored, the clamped uniform vector for (4, 3) is used
                // instead. The degree is clamped to 1..n-1, so 2 points with degree 3 are written
                // with degree 1.
                if (n >= 2 &&
                    (degree < 1 || g.knots.size() != n + static_cast<size_t>(degree) + 1)) {
                    degree = std::clamp(degree, 1, static_cast<int>(n - 1));
                    fixedKnots = clampedUniformKnots(n, degree);
                    knotVector = &fixedKnots;
                }
                // With fewer than two control points, the knot and control-point counts are
                // written as 0 and no knots, weights or control points follow. Only fit points are
                // written.
                const bool knots = n >= 2;
                common("SPLINE", e, owner);
                m_o.str(100, "AcDbSpline");
                m_o.point(210, {0, 0}, 1);
                m_o.integer(70, (g.flags & ~4) | (rational ? 4 : 0));
                m_o.integer(71, degree);
                m_o.integer(72, knots ? static_cast<int64_t>(knotVector->size()) : 0);
                m_o.integer(73, knots ? static_cast<int64_t>(n) : 0);
                m_o.integer(74, static_cast<int64_t>(g.fitPoints.size()));
                if (knots) {
                    for (double k : *knotVector)
                        m_o.real(40, k);
                    if (rational)
                        for (double w : g.weights)
                            m_o.real(41, w);
                    for (Point p : g.controlPoints)
                        m_o.point(10, p);
                }
                for (Point p : g.fitPoints)
                    m_o.point(11, p);
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                // u and v are written as vectors with z 0, and 13/23 give the size in pixels. The
                // handle in 340 comes from imageDef(), and the display and clip groups are written
                // as fixed values.
                common("IMAGE", e, owner);
                m_o.str(100, "AcDbRasterImage");
                m_o.integer(90, 0);
                m_o.point(10, g.position);
                m_o.point(11, {g.u.x, g.u.y});
                m_o.point(12, {g.v.x, g.v.y});
                m_o.real(13, g.pixelsWide);
                m_o.real(23, g.pixelsHigh);
                m_o.handle(340, imageDef(g.path));
                m_o.integer(70, 7);
                m_o.integer(280, 0);
                m_o.integer(281, 50);
                m_o.integer(282, 50);
                m_o.integer(283, 0);
                m_o.integer(71, 1);
                m_o.integer(91, 2);
                // The rectangular clip boundary encloses the whole pixel grid by half a pixel. A
                // 100 by 50 image gets the corners (-0.5, -0.5) and (99.5, 49.5).
                m_o.real(14, -0.5);
                m_o.real(24, -0.5);
                m_o.real(14, g.pixelsWide - 0.5);
                m_o.real(24, g.pixelsHigh - 0.5);
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                common("SOLID", e, owner);
                m_o.str(100, "AcDbTrace");
                // The four corners go out as groups 10 to 13, each with its 20/30 partners from
                // point().
                for (int k = 0; k < 4; ++k)
                    m_o.point(10 + k, g.corners[k]);
            }
            xdata(e);
        },
        e.geom);
}

// Writes the entity's extended data in its stored order. The program's own application group is
// rebuilt: it is written in the position of its last stored entry, or at the end when there is
// none.
void DxfWriter::xdata(const Entity& e) {
    // The program's own items: the tag first, then the rectangle, then what it stored.
    const auto* rect = e.tryAs<RectangleGeom>();
    const XData* own = nullptr;
    // No break: when several entries name kAppId (case-insensitively), the last one wins, and the
    // others are skipped by the loop below.
    for (const XData& x : e.xdata)
        if (equalsIgnoreCase(x.application, kAppId))
            own = &x;
    // Even without stored items the program's group is needed for a nonzero tag or a rectangle.
    const bool needOwn = e.tag != 0 || rect || (own && !own->items.empty());
    auto item = [&](const XDataItem& it) {
        switch (it.code) {
        case 1000:
        case 1003:
            m_o.utf8(it.code, it.text);
            break;
        case 1002:
            // Any control string other than "}" is written as "{", so only the two brace values
            // reach the file.
            m_o.str(1002, it.text == "}" ? "}" : "{");
            break;
        case 1005:
            m_o.str(1005, dxfEncodeText(it.text));
            break;
        case 1004:
            // A binary chunk holds at most 127 bytes; longer data is written in pieces.
            if (it.text.empty())
                m_o.str(1004, "");
            for (size_t i = 0; i < it.text.size(); i += 127)
                m_o.hex(1004, std::string_view(it.text).substr(i, 127));
            break;
        case 1010:
        case 1011:
        case 1012:
        case 1013:
            m_o.point(it.code, it.point);
            break;
        case 1040:
        case 1041:
        case 1042:
            m_o.real(it.code, it.real);
            break;
        case 1070:
            // Values out of range are clamped rather than wrapped. A 1070 item holding 40000 is
            // written as 32767.
            m_o.integer(1070, std::clamp<int64_t>(it.integer, -32768, 32767));
            break;
        case 1071:
            m_o.integer(1071, std::clamp<int64_t>(it.integer, INT32_MIN, INT32_MAX));
            break;
        // Items with any other code are dropped silently.
        default:
            break;
        }
    };
    // The order is fixed, so a reader of this data can rely on it: 1001 application name, then the
    // tag as 1071, then the optional rectangle marker with centre, width, height and rotation,
    // then the stored items.
    auto writeOwn = [&]() {
        m_o.str(1001, kAppId);
        m_o.integer(1071, e.tag);
        if (rect) {
            m_o.str(1000, kRectangleMarker);
            m_o.point(1010, rect->centre);
            m_o.real(1040, rect->width);
            m_o.real(1040, rect->height);
            m_o.real(1040, rect->rotation);
        }
        if (own)
            for (const XDataItem& it : own->items)
                item(it);
    };
    bool ownWritten = false;
    for (const XData& x : e.xdata) {
        if (&x == own) {
            if (needOwn) {
                writeOwn();
                ownWritten = true;
            }
            continue;
        }
        // Entries without an application name are dropped, as are the extra kAppId entries that
        // lost to the one chosen above.
        if (x.application.empty() || equalsIgnoreCase(x.application, kAppId))
            continue;
        m_o.utf8(1001, x.application);
        for (const XDataItem& it : x.items)
            item(it);
    }
    if (needOwn && !ownWritten)
        writeOwn();
}

} // namespace dvp
