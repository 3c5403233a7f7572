// The DXF reader's geometry: the values of each entity type into the engine's geometry,
// through the object coordinate system of 2D entities; degrees become radians.
#include <algorithm>
#include <cmath>

#include "engine/shape.h"

#include "files/dxf_reader_impl.h"

namespace dvp {

// ---- Geometry -----------------------------------------------------------------------------------

bool DxfReader::buildLine(const DxfRecord& r, const DxfCommon&, Entity& e) {
    // Reads only the x and y of both ends (10/20, 11/21). The z groups are ignored, and no object
    // coordinate system is applied. The loop stops at the first unreadable number. The geometry is
    // still set in that case, but the false return makes entity() report and drop the line.
    LineGeom l;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            l.a.x = g.real(&ok);
            break;
        case 20:
            l.a.y = g.real(&ok);
            break;
        case 11:
            l.b.x = g.real(&ok);
            break;
        case 21:
            l.b.y = g.real(&ok);
            break;
        default:
            break;
        }
    }
    e.geom = l;
    return ok;
}

bool DxfReader::buildPoint(const DxfRecord& r, const DxfCommon&, Entity& e) {
    // Follows the same pattern as buildLine, for the single point at 10/20.
    PointGeom p;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        if (g.code == 10)
            p.p.x = g.real(&ok);
        else if (g.code == 20)
            p.p.y = g.real(&ok);
    }
    e.geom = p;
    return ok;
}

bool DxfReader::buildCircle(const DxfRecord& r, const DxfCommon& c, Entity& e, bool arc) {
    // The end defaults to 360 degrees, so an ARC without a 51 group runs from its start to 360.
    double x = 0, y = 0, radius = 0, start = 0, end = 360;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            x = g.real(&ok);
            break;
        case 20:
            y = g.real(&ok);
            break;
        case 40:
            radius = g.real(&ok);
            break;
        case 50:
            start = g.real(&ok);
            break;
        case 51:
            end = g.real(&ok);
            break;
        default:
            break;
        }
    }
    // !(radius > 0) rejects zero, negative and NaN radii together.
    if (!ok || !(radius > 0))
        return false;
    // The centre is read in the entity's object coordinate system and converted to world
    // coordinates.
    const Point centre = c.ocs.toWorld(x, y);
    if (!arc) {
        e.geom = CircleGeom{centre, radius};
        return true;
    }
    // Degrees are bounded, turned into radians, then mapped through the coordinate system. A
    // mirrored system reverses the turning direction, so swapping start and end keeps the same
    // piece of the circle.
    double s = c.ocs.angle(degToRad(boundedDegrees(start)));
    double t = c.ocs.angle(degToRad(boundedDegrees(end)));
    if (c.ocs.mirrored)
        std::swap(s, t);
    e.geom = ArcGeom{centre, radius, s, t};
    return true;
}

bool DxfReader::buildEllipse(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    // The centre and major axis are used as read, without the coordinate system. Start and end are
    // already parameters in radians and are only bounded.
    EllipseGeom el;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            el.centre.x = g.real(&ok);
            break;
        case 20:
            el.centre.y = g.real(&ok);
            break;
        case 11:
            el.majorAxis.x = g.real(&ok);
            break;
        case 21:
            el.majorAxis.y = g.real(&ok);
            break;
        case 40:
            el.ratio = g.real(&ok);
            break;
        case 41:
            el.start = boundedAngle(g.real(&ok));
            break;
        case 42:
            el.end = boundedAngle(g.real(&ok));
            break;
        default:
            break;
        }
    }
    // Rejects a ratio that is zero, negative, NaN or above 1e6, and a zero-length major axis.
    if (!ok || !(el.ratio > 0) || el.ratio > 1e6 || el.majorAxis.length() == 0)
        return false;
    // Example: a major axis (2, 0) with ratio 1.5 becomes (0, 3) with ratio 2/3. The minor length
    // stays 2, and both parameters drop by π/2.
    if (el.ratio > 1) {
        // The "minor" axis is the longer one: swap the axes, the parameter turns by π/2.
        el.majorAxis = Vec{-el.majorAxis.y, el.majorAxis.x} * el.ratio;
        el.ratio = 1 / el.ratio;
        el.start -= kPi / 2;
        el.end -= kPi / 2;
    }
    // Example: parameters running from 0.5 to 2 become -2 to -0.5.
    if (c.ocs.mirrored) {
        // Seen from +Z the parameter runs the other way round.
        const double s = -el.end, t = -el.start;
        el.start = s;
        el.end = t;
    }
    e.geom = el;
    return true;
}

// Each 10 group starts a new vertex. The 20 and 42 groups change the last vertex, and are ignored
// before the first 10. Bit 1 of the 70 flags closes the polyline, and a negative constant width
// becomes 0.
bool DxfReader::buildLwPolyline(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    PolylineGeom pl;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            pl.vertices.push_back({{g.real(&ok), 0}, 0});
            break;
        case 20:
            if (!pl.vertices.empty())
                pl.vertices.back().p.y = g.real(&ok);
            break;
        case 42:
            if (!pl.vertices.empty())
                pl.vertices.back().bulge = g.real(&ok);
            break;
        case 43:
            pl.constantWidth = std::max(0.0, g.real(&ok));
            break;
        case 70:
            pl.closed = g.integer() & 1;
            break;
        default:
            break;
        }
    }
    if (!ok || pl.vertices.empty())
        return false;
    // Vertices are converted only when the coordinate system is not the identity. A mirrored
    // system reverses each arc's direction, so the bulge changes sign.
    if (!c.ocs.identity)
        for (Vertex& v : pl.vertices) {
            v.p = c.ocs.toWorld(v.p.x, v.p.y);
            if (c.ocs.mirrored)
                v.bulge = -v.bulge;
        }
    e.geom = std::move(pl);
    return true;
}

// Opens a POLYLINE whose vertices arrive in later VERTEX records; flushPending emits it at SEQEND
// or at the next entity. The coordinate system is kept in m_polylineOcs because every vertex is
// converted with the polyline's system.
void DxfReader::startPolyline(const DxfRecord& r, const DxfCommon& c, Entity&& e) {
    int64_t flags = 0;
    double width = 0;
    for (size_t i = 0; i < r.dataEnd; ++i) {
        const DxfGroup& g = r.groups[i];
        if (g.code == 70)
            flags = g.integer();
        else if (g.code == 40)
            width = g.real();
    }
    // Flags 8, 16 and 64 mark 3D polylines and meshes, which are skipped. The message names the 3D
    // case when bit 8 is set and the mesh case otherwise, and m_polylineSkip drops the VERTEXes
    // that follow.
    if (flags & (8 | 16 | 64)) {
        m_report.skip((flags & 8) ? "POLYLINE (3B)" : "POLYLINE (ağ)");
        m_polylineSkip = true;
        return;
    }
    PolylineGeom pl;
    pl.closed = flags & 1;
    pl.constantWidth = std::max(0.0, width);
    e.geom = std::move(pl);
    // The extended data comes from the POLYLINE record itself, read while the polyline still has
    // no vertices.
    readXData(r, e);
    programData(e);
    m_polyline = std::move(e);
    m_polylineOcs = c.ocs;
}

// Runs only while m_polyline is open, which entity() checks before calling. A vertex with an
// unreadable number is dropped without a report.
void DxfReader::addVertex(const DxfRecord& r) {
    double x = 0, y = 0, bulge = 0;
    int64_t flags = 0;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            x = g.real(&ok);
            break;
        case 20:
            y = g.real(&ok);
            break;
        case 42:
            bulge = g.real(&ok);
            break;
        case 70:
            flags = g.integer();
            break;
        default:
            break;
        }
    }
    // Spline frame control points are not on the curve.
    if (!ok || (flags & 16))
        return;
    // The bulge flips sign under a mirrored system, as it does for LWPOLYLINE.
    if (m_polylineOcs.mirrored)
        bulge = -bulge;
    m_polyline->as<PolylineGeom>().vertices.push_back({m_polylineOcs.toWorld(x, y), bulge});
}

// The attribute flag chooses where vertical alignment is read: group 73 for TEXT, group 74 for
// ATTRIB and ATTDEF. Horizontal alignment is clamped to 0..5 and vertical alignment to 0..3, so 7
// becomes 5 and -1 becomes 0.
bool DxfReader::buildText(const DxfRecord& r, const DxfCommon& c, TextGeom& t, bool attribute) {
    double px = 0, py = 0, ax = 0, ay = 0, rot = 0;
    bool hasAlign = false, ok = true;
    std::string_view style;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 1:
            t.text = text(g.value);
            break;
        case 7:
            style = g.value;
            break;
        case 10:
            px = g.real(&ok);
            break;
        case 20:
            py = g.real(&ok);
            break;
        case 11:
            ax = g.real(&ok);
            hasAlign = true;
            break;
        case 21:
            ay = g.real(&ok);
            break;
        case 40:
            t.height = g.real(&ok);
            break;
        case 41: {
            const double w = g.real(&ok);
            // A zero or negative width factor becomes 1.
            t.widthFactor = w > 0 ? w : 1;
            break;
        }
        case 50:
            rot = boundedDegrees(g.real(&ok));
            break;
        case 51:
            t.oblique = degToRad(boundedDegrees(g.real(&ok)));
            break;
        case 72:
            t.halign = static_cast<int>(std::clamp<int64_t>(g.integer(), 0, 5));
            break;
        case 73:
            if (!attribute)
                t.valign = static_cast<int>(std::clamp<int64_t>(g.integer(), 0, 3));
            break;
        case 74:
            if (attribute)
                t.valign = static_cast<int>(std::clamp<int64_t>(g.integer(), 0, 3));
            break;
        default:
            break;
        }
    }
    if (!ok)
        return false;
    // A missing, zero, negative or NaN height becomes 2.5.
    if (!(t.height > 0))
        t.height = 2.5;
    t.position = c.ocs.toWorld(px, py);
    // Without an 11 group, the alignment point is the insertion point.
    t.alignPoint = hasAlign ? c.ocs.toWorld(ax, ay) : t.position;
    t.rotation = c.ocs.angle(degToRad(rot));
    t.style = styleFor(style);
    return true;
}

bool DxfReader::buildMText(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    MTextGeom m;
    bool ok = true, hasDir = false;
    double rot = 0, dx = 0, dy = 0;
    std::string raw;
    std::string_view last, style;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 1:
            last = g.value;
            break;
        case 3:
            raw.append(g.value); // continuation chunks come before the last part (1)
            break;
        case 7:
            style = g.value;
            break;
        case 10:
            m.position.x = g.real(&ok);
            break;
        case 20:
            m.position.y = g.real(&ok);
            break;
        case 11:
            dx = g.real(&ok);
            hasDir = true;
            break;
        case 21:
            dy = g.real(&ok);
            break;
        case 40:
            m.height = g.real(&ok);
            break;
        case 41:
            m.width = std::max(0.0, g.real(&ok));
            break;
        case 44: {
            const double s = g.real(&ok);
            // A zero or negative line spacing becomes 1.
            m.lineSpacing = s > 0 ? s : 1;
            break;
        }
        case 50:
            rot = boundedDegrees(g.real(&ok));
            break;
        case 71:
            // The attachment is clamped to 1..9, so 0 becomes 1 and 12 becomes 9.
            m.attachment = static_cast<int>(std::clamp<int64_t>(g.integer(), 1, 9));
            break;
        default:
            break;
        }
    }
    if (!ok)
        return false;
    // Chunks 3 "ab" and 3 "cd" followed by a final 1 "ef" join to "abcdef". When several 1 groups
    // appear, only the last is kept. Decoding runs once, on the joined text.
    raw.append(last);
    m.text = text(raw);
    if (!(m.height > 0))
        m.height = 2.5;
    // The insertion point and the direction vector are world coordinates; the rotation angle
    // is measured in the text's own plane, so a text seen from below (extrusion −Z, as a
    // mirror in another program leaves it) turns the other way, like the other entities.
    m.rotation = hasDir && (dx != 0 || dy != 0) ? std::atan2(dy, dx) : c.ocs.angle(degToRad(rot));
    m.style = styleFor(style);
    e.geom = std::move(m);
    return true;
}

// block is left viewing the record's 2 group, so it lives only as long as r. Columns and rows
// default to 1; a MINSERT array is reported but read as one insert.
bool DxfReader::buildInsert(const DxfRecord& r, const DxfCommon& c, Entity& e,
                            std::string_view& block) {
    InsertGeom ins;
    double x = 0, y = 0, rot = 0;
    int64_t columns = 1, rows = 1;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 2:
            block = g.value;
            break;
        case 10:
            x = g.real(&ok);
            break;
        case 20:
            y = g.real(&ok);
            break;
        case 41:
            ins.xScale = g.real(&ok);
            break;
        case 42:
            ins.yScale = g.real(&ok);
            break;
        case 43:
            ins.zScale = g.real(&ok);
            break;
        case 50:
            rot = boundedDegrees(g.real(&ok));
            break;
        case 70:
            columns = g.integer();
            break;
        case 71:
            rows = g.integer();
            break;
        default:
            break;
        }
    }
    // A blank block name, or an unreadable number, rejects the insert.
    if (!ok || trimBlanks(block).empty())
        return false;
    if (columns > 1 || rows > 1)
        m_report.skip("MINSERT dizisi (tek başvuru olarak okundu)");
    ins.position = c.ocs.toWorld(x, y);
    ins.rotation = c.ocs.angle(degToRad(rot));
    // A mirrored coordinate system is kept as a negative y scale.
    if (c.ocs.mirrored)
        ins.yScale = -ins.yScale;
    e.geom = std::move(ins);
    return true;
}

// The text part is read first, with vertical alignment from group 74. A second pass takes the tag
// and the low 8 bits of the flags.
bool DxfReader::buildAttrib(const DxfRecord& r, const DxfCommon& c, Attribute& a) {
    if (!buildText(r, c, a.text, true))
        return false;
    for (size_t i = 0; i < r.dataEnd; ++i) {
        const DxfGroup& g = r.groups[i];
        if (g.code == 2)
            a.tag = text(g.trimmed());
        else if (g.code == 70)
            a.flags = static_cast<int>(g.integer() & 0xFF);
    }
    return true;
}

// Works like buildAttrib, and also reads the prompt from group 3.
bool DxfReader::buildAttDef(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    AttDefGeom d;
    if (!buildText(r, c, d.text, true))
        return false;
    for (size_t i = 0; i < r.dataEnd; ++i) {
        const DxfGroup& g = r.groups[i];
        if (g.code == 2)
            d.tag = text(g.trimmed());
        else if (g.code == 3)
            d.prompt = text(g.value);
        else if (g.code == 70)
            d.flags = static_cast<int>(g.integer() & 0xFF);
    }
    e.geom = std::move(d);
    return true;
}

// All points are stored as read, x and y only, without the coordinate system, and the rotation
// becomes radians. The geometry is set even when a number fails; ok tells entity() whether to keep
// it.
bool DxfReader::buildDimension(const DxfRecord& r, const DxfCommon&, Entity& e) {
    DimensionGeom d;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 1:
            d.text = text(g.value);
            break;
        case 2:
            d.blockName = text(g.trimmed());
            break;
        case 3:
            d.styleName = text(g.trimmed());
            break;
        case 10:
            d.defPoint.x = g.real(&ok);
            break;
        case 20:
            d.defPoint.y = g.real(&ok);
            break;
        case 11:
            d.textMid.x = g.real(&ok);
            break;
        case 21:
            d.textMid.y = g.real(&ok);
            break;
        case 13:
            d.defPoint2.x = g.real(&ok);
            break;
        case 23:
            d.defPoint2.y = g.real(&ok);
            break;
        case 14:
            d.defPoint3.x = g.real(&ok);
            break;
        case 24:
            d.defPoint3.y = g.real(&ok);
            break;
        case 15:
            d.defPoint4.x = g.real(&ok);
            break;
        case 25:
            d.defPoint4.y = g.real(&ok);
            break;
        case 50:
            d.rotation = degToRad(boundedDegrees(g.real(&ok)));
            break;
        case 70:
            d.dimType = static_cast<int>(g.integer() & 0xFF);
            break;
        default:
            break;
        }
    }
    e.geom = std::move(d);
    return ok;
}

// Control points come from 10/20 pairs and fit points from 11/21 pairs. The degree is first
// clamped to 0..1000 and must then lie in 1..25. At least two control points or two fit points are
// required.
bool DxfReader::buildSpline(const DxfRecord& r, const DxfCommon&, Entity& e) {
    SplineGeom s;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 70:
            s.flags = static_cast<int>(g.integer() & 0xFFFF);
            break;
        case 71:
            s.degree = static_cast<int>(std::clamp<int64_t>(g.integer(), 0, 1000));
            break;
        case 40:
            s.knots.push_back(g.real(&ok));
            break;
        case 41:
            s.weights.push_back(g.real(&ok));
            break;
        case 10:
            s.controlPoints.push_back({g.real(&ok), 0});
            break;
        case 20:
            if (!s.controlPoints.empty())
                s.controlPoints.back().y = g.real(&ok);
            break;
        case 11:
            s.fitPoints.push_back({g.real(&ok), 0});
            break;
        case 21:
            if (!s.fitPoints.empty())
                s.fitPoints.back().y = g.real(&ok);
            break;
        default:
            break;
        }
    }
    // A degree beyond what CAD programs write is a broken file, not a curve.
    if (!ok || s.degree < 1 || s.degree > 25 ||
        (s.controlPoints.size() < 2 && s.fitPoints.size() < 2))
        return false;
    // Knots that do not fit the control points and degree (too many, too few, out of
    // order) are replaced by the clamped uniform ones: the curve keeps its control points
    // and is written back whole. Fewer points than the degree needs lower the degree.
    const size_t n = s.controlPoints.size();
    // A valid knot vector holds n + degree + 1 sorted knots, so 4 control points of degree 3 need
    // 8. With 3 control points of degree 3, the degree drops to 2 and 6 clamped uniform knots are
    // generated.
    if (n >= 2 && (s.knots.size() != n + static_cast<size_t>(s.degree) + 1 ||
                   !std::is_sorted(s.knots.begin(), s.knots.end()))) {
        if (static_cast<size_t>(s.degree) >= n)
            s.degree = static_cast<int>(n - 1);
        s.knots = clampedUniformKnots(n, s.degree);
        m_report.repair("Düğüm dizisi düzeltilen eğri (SPLINE)");
    } else if (n < 2) {
        s.knots.clear();
        s.controlPoints.clear();
    }
    // Weights are kept only when there is exactly one per control point.
    if (!s.weights.empty() && s.weights.size() != s.controlPoints.size())
        s.weights.clear();
    e.geom = std::move(s);
    return true;
}

// Group 340 gives the image definition's handle, and def keeps its incoming value when that group
// is absent. A zero, negative or NaN pixel size rejects the image.
bool DxfReader::buildImage(const DxfRecord& r, const DxfCommon&, Entity& e, uint32_t& def) {
    ImageGeom im;
    bool ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        switch (g.code) {
        case 10:
            im.position.x = g.real(&ok);
            break;
        case 20:
            im.position.y = g.real(&ok);
            break;
        case 11:
            im.u.x = g.real(&ok);
            break;
        case 21:
            im.u.y = g.real(&ok);
            break;
        case 12:
            im.v.x = g.real(&ok);
            break;
        case 22:
            im.v.y = g.real(&ok);
            break;
        case 13:
            im.pixelsWide = g.real(&ok);
            break;
        case 23:
            im.pixelsHigh = g.real(&ok);
            break;
        case 340:
            def = g.handle();
            break;
        default:
            break;
        }
    }
    if (!ok || !(im.pixelsWide > 0) || !(im.pixelsHigh > 0))
        return false;
    e.geom = std::move(im);
    return true;
}

bool DxfReader::buildSolid(const DxfRecord& r, const DxfCommon& c, Entity& e) {
    double v[4][2] = {};
    bool has4 = false, ok = true;
    for (size_t i = 0; i < r.dataEnd && ok; ++i) {
        const DxfGroup& g = r.groups[i];
        // Codes 10..13 and 20..23 fill v[0..3] by subtracting 10 or 20 from the code.
        if (g.code >= 10 && g.code <= 13)
            v[g.code - 10][0] = g.real(&ok);
        else if (g.code >= 20 && g.code <= 23)
            v[g.code - 20][1] = g.real(&ok);
        if (g.code == 13)
            has4 = true;
    }
    if (!ok)
        return false;
    // Without a fourth corner, the third corner is repeated, which gives a triangle.
    if (!has4) {
        v[3][0] = v[2][0];
        v[3][1] = v[2][1];
    }
    SolidGeom s;
    // The corners are converted from the object coordinate system to world coordinates.
    for (int k = 0; k < 4; ++k)
        s.corners[k] = c.ocs.toWorld(v[k][0], v[k][1]);
    e.geom = s;
    return true;
}

} // namespace dvp
