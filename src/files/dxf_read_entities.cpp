// The DXF reader's entities: one record of groups becomes one engine entity. POLYLINE with
// its VERTEXes and INSERT with its ATTRIBs span several records and are completed here too.
#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

constexpr double kTwoPi = 2 * kPi;

// Angles far outside one turn are brought back, so that loops that add turns end quickly;
// angles within two turns are kept as written (exact round trips). Radians and degrees.
double boundedAngle(double a) {
    if (!std::isfinite(a))
        return 0;
    if (std::abs(a) > 2 * kTwoPi)
        a = std::fmod(a, kTwoPi);
    return a;
}

double boundedDegrees(double a) {
    if (!std::isfinite(a))
        return 0;
    if (std::abs(a) > 720)
        a = std::fmod(a, 360);
    return a;
}

int entityColour(int64_t c) { return c >= 0 && c <= 256 ? static_cast<int>(c) : kColourByLayer; }

int entityWeight(int64_t w) { return w >= -3 && w <= 211 ? static_cast<int>(w) : kWeightByLayer; }

std::string hexToBytes(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace

// ---- Dispatch ---------------------------------------------------------------------------------

void DxfReader::entity(DxfRecord& rec) {
    const std::string_view type = rec.type;
    if (type == "VERTEX") {
        if (m_polyline)
            addVertex(rec);
        else if (!m_polylineSkip)
            m_report.skip("VERTEX (POLYLINE dışında)");
        return;
    }
    if (type == "SEQEND") {
        flushPending();
        return;
    }
    if (type == "ATTRIB") {
        if (m_insert) {
            DxfCommon c;
            Entity owner;
            Attribute a;
            if (common(rec, c, owner) && buildAttrib(rec, c, a)) {
                a.handle = EntityId(c.handle);
                a.layer = owner.layer;
                a.colour = owner.colour;
                m_insert->as<InsertGeom>().attributes.push_back(std::move(a));
            }
        } else if (!m_polylineSkip) {
            m_report.skip("ATTRIB (blok başvurusu dışında)");
        }
        return;
    }
    flushPending();
    Entity e;
    DxfCommon c;
    if (!common(rec, c, e)) {
        if (type == "INSERT" || type == "POLYLINE")
            m_polylineSkip = true;  // its ATTRIBs or VERTEXes go with it
        return;
    }
    bool ok = false;
    if (type == "LINE") {
        ok = buildLine(rec, c, e);
    } else if (type == "LWPOLYLINE") {
        ok = buildLwPolyline(rec, c, e);
    } else if (type == "INSERT" || type == "MINSERT") {
        std::string_view block;
        if (!buildInsert(rec, c, e, block)) {
            m_report.skip(std::string(type) + " (geçersiz)");
            m_polylineSkip = true;
            return;
        }
        readXData(rec, e);
        programData(e);
        m_insert = std::move(e);
        m_insertBlock = std::string(block);
        return;
    } else if (type == "TEXT") {
        TextGeom t;
        ok = buildText(rec, c, t, false);
        e.geom = std::move(t);
    } else if (type == "ARC") {
        ok = buildCircle(rec, c, e, true);
    } else if (type == "CIRCLE") {
        ok = buildCircle(rec, c, e, false);
    } else if (type == "MTEXT") {
        ok = buildMText(rec, c, e);
    } else if (type == "POLYLINE") {
        startPolyline(rec, c, std::move(e));
        return;
    } else if (type == "HATCH") {
        ok = buildHatch(rec, c, e);
    } else if (type == "POINT") {
        ok = buildPoint(rec, c, e);
    } else if (type == "ELLIPSE") {
        ok = buildEllipse(rec, c, e);
    } else if (type == "ATTDEF") {
        ok = buildAttDef(rec, c, e);
    } else if (type == "DIMENSION") {
        ok = buildDimension(rec, c, e);
    } else if (type == "SPLINE") {
        ok = buildSpline(rec, c, e);
    } else if (type == "IMAGE") {
        uint32_t def = 0;
        ok = buildImage(rec, c, e, def);
        if (ok && def) {
            // The path comes from the definition in the OBJECTS section; until then the
            // image carries the definition's handle.
            e.as<ImageGeom>().path = std::string("\x01", 1) + std::to_string(def);
            ++m_pendingImages;
        }
    } else if (type == "SOLID" || type == "TRACE") {
        ok = buildSolid(rec, c, e);
    } else {
        m_report.skip(type);
        return;
    }
    if (!ok) {
        m_report.skip(std::string(type) + " (geçersiz)");
        return;
    }
    readXData(rec, e);
    programData(e);
    emit(std::move(e));
}

void DxfReader::flushPending() {
    if (m_polyline) {
        Entity e = std::move(*m_polyline);
        m_polyline.reset();
        if (e.as<PolylineGeom>().vertices.empty())
            m_report.skip("POLYLINE (köşesiz)");
        else
            emit(std::move(e));
    }
    if (m_insert) {
        Entity e = std::move(*m_insert);
        m_insert.reset();
        emit(std::move(e), m_insertBlock);
    }
    m_polylineSkip = false;
}

void DxfReader::emit(Entity&& e, std::string_view rawBlockName) {
    if (m_currentBlock) {
        if (e.kind() == EntityKind::Insert)
            m_currentBlock->refs.emplace_back(m_currentBlock->entities.size(),
                                              refIndex(text(trimBlanks(rawBlockName))));
        m_currentBlock->entities.push_back(std::move(e));
        return;
    }
    if (e.kind() == EntityKind::Insert) {
        const BlockId b = blockForModel(trimBlanks(rawBlockName));
        if (!b) {
            m_report.skip("INSERT (blok adı yok)");
            return;
        }
        e.as<InsertGeom>().block = b;
    }
    if (e.handle && m_d.handleInUse(e.handle.value)) {
        ++m_report.duplicateHandles;
        e.handle = EntityId(freshHandle());
    }
    if (auto* ins = e.tryAs<InsertGeom>())
        for (Attribute& a : ins->attributes)
            if (a.handle && (m_d.handleInUse(a.handle.value) || a.handle == e.handle)) {
                ++m_report.duplicateHandles;
                a.handle = EntityId(freshHandle());
            }
    m_d.add(std::move(e));
}

// ---- Common properties and extended data -----------------------------------------------------------

bool DxfReader::common(DxfRecord& rec, DxfCommon& c, Entity& e) {
    double nx = 0, ny = 0, nz = 1;
    bool extrusion = false;
    for (size_t i = 0; i < rec.dataEnd; ++i) {
        const DxfGroup& g = rec.groups[i];
        switch (g.code) {
        case 5:
            c.handle = g.handle();
            break;
        case 8:
            c.layer = g.value;
            break;
        case 6:
            c.linetype = g.trimmed();
            break;
        case 62:
            c.colour = entityColour(g.integer());
            break;
        case 370:
            c.lineWeight = entityWeight(g.integer());
            break;
        case 48: {
            const double s = g.real();
            c.linetypeScale = s > 0 ? s : 1;
            break;
        }
        case 67:
            c.paperSpace = g.integer() == 1;
            break;
        case 330:
            if (!c.owner)
                c.owner = g.handle();
            break;
        case 102:
            // Application groups ({ACAD_REACTORS ... }) hold handles of other objects.
            if (g.trimmed().starts_with("{"))
                while (i + 1 < rec.dataEnd && rec.groups[i + 1].code != 102)
                    ++i;
            break;
        case 210:
            nx = g.real();
            extrusion = true;
            break;
        case 220:
            ny = g.real();
            break;
        case 230:
            nz = g.real();
            break;
        default:
            break;
        }
    }
    if (!m_currentBlock && (c.paperSpace || (c.owner && m_paperSpaceOwners.count(c.owner)))) {
        m_report.skip("Kağıt alanı nesnesi");
        return false;
    }
    if (extrusion)
        c.ocs = Ocs::from(nx, ny, nz);
    e.handle = EntityId(c.handle);
    e.layer = layerFor(c.layer);
    e.colour = c.colour;
    e.lineWeight = c.lineWeight;
    e.linetypeScale = c.linetypeScale;
    if (!c.linetype.empty() && !equalsIgnoreCase(c.linetype, "ByLayer"))
        e.linetype = equalsIgnoreCase(c.linetype, "ByBlock") ? std::string("ByBlock")
                                                              : text(c.linetype);
    return true;
}

void DxfReader::readXData(const DxfRecord& rec, Entity& e) {
    XData* cur = nullptr;
    const auto& gs = rec.groups;
    for (size_t i = rec.xdataBegin; i < gs.size(); ++i) {
        const DxfGroup& g = gs[i];
        if (g.code == 1001) {
            e.xdata.push_back({text(g.trimmed()), {}});
            cur = &e.xdata.back();
            continue;
        }
        if (!cur)
            continue;
        XDataItem it;
        it.code = g.code;
        if (g.code == 1000 || g.code == 1003) {
            it.text = text(g.value);
        } else if (g.code == 1002 || g.code == 1005) {
            it.text = std::string(g.trimmed());
        } else if (g.code == 1004) {
            it.text = binary() ? std::string(g.value) : hexToBytes(g.trimmed());
        } else if (g.code >= 1010 && g.code <= 1013) {
            it.point.x = g.real();
            // The y and z groups follow (1020+k, 1030+k).
            if (i + 1 < gs.size() && gs[i + 1].code == g.code + 10) {
                it.point.y = gs[i + 1].real();
                ++i;
                if (i + 1 < gs.size() && gs[i + 1].code == g.code + 20)
                    ++i;
            }
        } else if (g.code >= 1040 && g.code <= 1042) {
            it.real = g.real();
        } else if (g.code == 1070 || g.code == 1071) {
            it.integer = g.integer();
        } else {
            continue;  // stray coordinate groups and unknown codes
        }
        cur->items.push_back(std::move(it));
    }
}

// The program's items under its own application id: the entity tag and the rectangle.
void DxfReader::programData(Entity& e) {
    auto xd = std::find_if(e.xdata.begin(), e.xdata.end(),
                           [](const XData& x) { return equalsIgnoreCase(x.application, kAppId); });
    if (xd == e.xdata.end())
        return;
    auto& items = xd->items;
    if (!items.empty() && items.front().code == 1071) {
        e.tag = static_cast<int32_t>(items.front().integer);
        items.erase(items.begin());
    }
    if (items.size() >= 5 && items[0].code == 1000 && items[0].text == kRectangleMarker &&
        items[1].code == 1010 && items[2].code == 1040 && items[3].code == 1040 &&
        items[4].code == 1040) {
        RectangleGeom r{items[1].point, items[2].real, items[3].real, items[4].real};
        items.erase(items.begin(), items.begin() + 5);
        // Only while the polyline still has the rectangle's corners (another program may
        // have edited it).
        if (const auto* pl = e.tryAs<PolylineGeom>(); pl && pl->vertices.size() == 4) {
            const auto corners = rectangleCorners(r);
            const double tol = 1e-9 * std::max({1.0, std::abs(r.centre.x), std::abs(r.centre.y),
                                                r.width, r.height});
            bool same = pl->closed;
            for (size_t k = 0; k < 4 && same; ++k)
                same = pl->vertices[k].bulge == 0 &&
                       distance(pl->vertices[k].p, corners[k]) <= tol;
            if (same)
                e.geom = r;
        }
    }
    if (items.empty())
        e.xdata.erase(xd);
}

// ---- Geometry --------------------------------------------------------------------------------------

bool DxfReader::buildLine(const DxfRecord& r, const DxfCommon&, Entity& e) {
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
    if (!ok || !(radius > 0))
        return false;
    const Point centre = c.ocs.toWorld(x, y);
    if (!arc) {
        e.geom = CircleGeom{centre, radius};
        return true;
    }
    double s = c.ocs.angle(degToRad(boundedDegrees(start)));
    double t = c.ocs.angle(degToRad(boundedDegrees(end)));
    if (c.ocs.mirrored)
        std::swap(s, t);
    e.geom = ArcGeom{centre, radius, s, t};
    return true;
}

bool DxfReader::buildEllipse(const DxfRecord& r, const DxfCommon& c, Entity& e) {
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
    if (!ok || !(el.ratio > 0) || el.ratio > 1e6 || el.majorAxis.length() == 0)
        return false;
    if (el.ratio > 1) {
        // The "minor" axis is the longer one: swap the axes, the parameter turns by π/2.
        el.majorAxis = Vec{-el.majorAxis.y, el.majorAxis.x} * el.ratio;
        el.ratio = 1 / el.ratio;
        el.start -= kPi / 2;
        el.end -= kPi / 2;
    }
    if (c.ocs.mirrored) {
        // Seen from +Z the parameter runs the other way round.
        const double s = -el.end, t = -el.start;
        el.start = s;
        el.end = t;
    }
    e.geom = el;
    return true;
}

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
    if (!c.ocs.identity)
        for (Vertex& v : pl.vertices) {
            v.p = c.ocs.toWorld(v.p.x, v.p.y);
            if (c.ocs.mirrored)
                v.bulge = -v.bulge;
        }
    e.geom = std::move(pl);
    return true;
}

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
    if (flags & (8 | 16 | 64)) {
        m_report.skip((flags & 8) ? "POLYLINE (3B)" : "POLYLINE (ağ)");
        m_polylineSkip = true;
        return;
    }
    PolylineGeom pl;
    pl.closed = flags & 1;
    pl.constantWidth = std::max(0.0, width);
    e.geom = std::move(pl);
    readXData(r, e);
    programData(e);
    m_polyline = std::move(e);
    m_polylineOcs = c.ocs;
}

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
    if (m_polylineOcs.mirrored)
        bulge = -bulge;
    m_polyline->as<PolylineGeom>().vertices.push_back({m_polylineOcs.toWorld(x, y), bulge});
}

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
    if (!(t.height > 0))
        t.height = 2.5;
    t.position = c.ocs.toWorld(px, py);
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
            raw.append(g.value);  // continuation chunks come before the last part (1)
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
            m.lineSpacing = s > 0 ? s : 1;
            break;
        }
        case 50:
            rot = boundedDegrees(g.real(&ok));
            break;
        case 71:
            m.attachment = static_cast<int>(std::clamp<int64_t>(g.integer(), 1, 9));
            break;
        default:
            break;
        }
    }
    if (!ok)
        return false;
    raw.append(last);
    m.text = text(raw);
    if (!(m.height > 0))
        m.height = 2.5;
    m.rotation = hasDir && (dx != 0 || dy != 0) ? std::atan2(dy, dx) : degToRad(rot);
    m.style = styleFor(style);
    e.geom = std::move(m);
    return true;
}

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
    if (!ok || trimBlanks(block).empty())
        return false;
    if (columns > 1 || rows > 1)
        m_report.skip("MINSERT dizisi (tek başvuru olarak okundu)");
    ins.position = c.ocs.toWorld(x, y);
    ins.rotation = c.ocs.angle(degToRad(rot));
    if (c.ocs.mirrored)
        ins.yScale = -ins.yScale;
    e.geom = std::move(ins);
    return true;
}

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
    if (!s.knots.empty() && s.knots.size() != s.controlPoints.size() + s.degree + 1)
        s.knots.clear();  // inconsistent: the curve is drawn through its points instead
    if (!std::is_sorted(s.knots.begin(), s.knots.end()))
        s.knots.clear();
    if (!s.weights.empty() && s.weights.size() != s.controlPoints.size())
        s.weights.clear();
    e.geom = std::move(s);
    return true;
}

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
        if (g.code >= 10 && g.code <= 13)
            v[g.code - 10][0] = g.real(&ok);
        else if (g.code >= 20 && g.code <= 23)
            v[g.code - 20][1] = g.real(&ok);
        if (g.code == 13)
            has4 = true;
    }
    if (!ok)
        return false;
    if (!has4) {
        v[3][0] = v[2][0];
        v[3][1] = v[2][1];
    }
    SolidGeom s;
    for (int k = 0; k < 4; ++k)
        s.corners[k] = c.ocs.toWorld(v[k][0], v[k][1]);
    e.geom = s;
    return true;
}

}  // namespace dvp
