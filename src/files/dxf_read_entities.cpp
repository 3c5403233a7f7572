// The DXF reader's entity stream: one record of groups becomes one engine entity (the values
// are read in dxf_read_geometry.cpp); POLYLINE with its VERTEXes and INSERT with its ATTRIBs
// span several records and are completed here; common properties and extended data.
#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

// Colour numbers from 0 to 256 are kept as they are; anything outside, such as -1 or 300, falls
// back to kColourByLayer.
int entityColour(int64_t c) {
    return c >= 0 && c <= 256 ? static_cast<int>(c) : kColourByLayer;
}

// Line weights from -3 to 211 are kept; any other value, such as 250, falls back to
// kWeightByLayer.
int entityWeight(int64_t w) {
    return w >= -3 && w <= 211 ? static_cast<int>(w) : kWeightByLayer;
}

// Turns pairs of hex digits, upper or lower case, into bytes: "4a" gives 4*16+10 = 74. Each byte
// takes two characters, hence the reserve of half the input size.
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
    // Testing i + 1 keeps both digits of a pair in range, so an odd last digit is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        // The first pair with a non-hex character ends the loop; the bytes decoded before it are
        // kept.
        if (hi < 0 || lo < 0)
            break;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

} // namespace

// ---- Dispatch ---------------------------------------------------------------------------------

void DxfReader::entity(DxfRecord& rec) {
    // Dispatches one entity record. VERTEX, SEQEND and ATTRIB continue a POLYLINE or INSERT that
    // is still open. Any other type first closes that open entity through flushPending, so it is
    // emitted before the new one and file order is kept.
    const std::string_view type = rec.type;
    if (type == "VERTEX") {
        // While m_polylineSkip is set, the POLYLINE was rejected, and its vertices are dropped
        // without a report for each one.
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
            // common fills a scratch entity only to resolve the attribute's own layer and colour.
            // It returns false for a paper-space record outside a block, and the attribute is then
            // dropped.
            if (common(rec, c, owner) && buildAttrib(rec, c, a)) {
                // If this handle is already in use, emit replaces it when the insert is added.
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
        // common refuses only paper-space entities. For an INSERT or POLYLINE, the flag quietly
        // drops the ATTRIBs or VERTEXes that follow, until flushPending clears it.
        if (type == "INSERT" || type == "POLYLINE")
            m_polylineSkip = true; // its ATTRIBs or VERTEXes go with it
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
        // The insert is held, not emitted, so that the ATTRIBs after it can join it. The block
        // name is copied because block only views rec's groups, and the insert is emitted later,
        // at SEQEND or at the next entity.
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
            // Counts the images whose path still has to be looked up.
            ++m_pendingImages;
        }
    } else if (type == "SOLID" || type == "TRACE") {
        ok = buildSolid(rec, c, e);
    } else {
        // An unknown type is reported under its own type name and dropped.
        m_report.skip(type);
        return;
    }
    if (!ok) {
        m_report.skip(std::string(type) + " (geçersiz)");
        return;
    }
    // readXData must run before programData, which searches e.xdata for the program's items.
    readXData(rec, e);
    programData(e);
    emit(std::move(e));
}

// Emits the open POLYLINE or INSERT, if there is one, and ends the quiet dropping of trailing
// records. Each is moved out and reset before emit, so no open sequence is left behind.
void DxfReader::flushPending() {
    if (m_polyline) {
        Entity e = std::move(*m_polyline);
        m_polyline.reset();
        // A POLYLINE whose VERTEXes were all skipped or missing is reported instead of added.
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

// Inside a block definition, the entity goes into the pending block, and each INSERT records its
// position and the index of its block name, so that commitBlocks can set the target later. Outside
// a block, the insert's block is resolved at once, and handles that clash with the drawing are
// replaced.
void DxfReader::emit(Entity&& e, std::string_view rawBlockName) {
    if (m_currentBlock) {
        // The recorded index is the size before the push, which is where the insert will land.
        if (e.kind() == EntityKind::Insert)
            m_currentBlock->refs.emplace_back(m_currentBlock->entities.size(),
                                              refIndex(text(trimBlanks(rawBlockName))));
        m_currentBlock->entities.push_back(std::move(e));
        return;
    }
    if (e.kind() == EntityKind::Insert) {
        const BlockId b = blockForModel(trimBlanks(rawBlockName));
        // An empty, model-space or paper-space name gives a null id, and the insert is dropped.
        if (!b) {
            m_report.skip("INSERT (blok adı yok)");
            return;
        }
        e.as<InsertGeom>().block = b;
    }
    // A clashing handle is given a fresh one instead of the entity being dropped.
    if (e.handle && m_d.handleInUse(e.handle.value)) {
        ++m_report.duplicateHandles;
        e.handle = EntityId(freshHandle());
    }
    // Attributes are checked against the drawing and also against the insert's own handle, which
    // may have just been replaced.
    if (auto* ins = e.tryAs<InsertGeom>())
        for (Attribute& a : ins->attributes)
            if (a.handle && (m_d.handleInUse(a.handle.value) || a.handle == e.handle)) {
                ++m_report.duplicateHandles;
                a.handle = EntityId(freshHandle());
            }
    m_d.add(std::move(e));
}

// ---- Common properties and extended data --------------------------------------------------------

bool DxfReader::common(DxfRecord& rec, DxfCommon& c, Entity& e) {
    // The extrusion defaults to +Z; a coordinate system is built only when a 210 group was seen.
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
            // A zero, negative or NaN scale becomes 1.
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
        // An opening "{" group skips everything up to the next 102 group, so handles listed inside
        // it, such as reactor 330 groups, are never taken as the owner.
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
    // Inside a block definition, the paper-space flag and the owner are ignored. Outside one,
    // either a 67 flag of 1 or an owner found in m_paperSpaceOwners drops the entity.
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
    // An empty or ByLayer linetype leaves e.linetype unset. ByBlock in any letter case gets that
    // fixed spelling, and other names are decoded by text().
    if (!c.linetype.empty() && !equalsIgnoreCase(c.linetype, "ByLayer"))
        e.linetype =
            equalsIgnoreCase(c.linetype, "ByBlock") ? std::string("ByBlock") : text(c.linetype);
    return true;
}

// Reads from xdataBegin to the end of the groups. Each 1001 group opens a new application entry,
// and groups before the first 1001 are skipped because cur is still null.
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
            // In binary files the 1004 value already holds the raw bytes; in text files it is hex,
            // which hexToBytes converts.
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
            continue; // stray coordinate groups and unknown codes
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
    // A leading 1071 item is the tag. It is removed so that the rectangle test below starts at
    // index 0.
    if (!items.empty() && items.front().code == 1071) {
        e.tag = static_cast<int32_t>(items.front().integer);
        items.erase(items.begin());
    }
    // These five items are erased even when the polyline no longer matches the rectangle.
    if (items.size() >= 5 && items[0].code == 1000 && items[0].text == kRectangleMarker &&
        items[1].code == 1010 && items[2].code == 1040 && items[3].code == 1040 &&
        items[4].code == 1040) {
        RectangleGeom r{items[1].point, items[2].real, items[3].real, items[4].real};
        items.erase(items.begin(), items.begin() + 5);
        // Only while the polyline still has the rectangle's corners (another program may
        // have edited it).
        if (const auto* pl = e.tryAs<PolylineGeom>(); pl && pl->vertices.size() == 4) {
            const auto corners = rectangleCorners(r);
            // The tolerance scales with the largest of 1, |centre.x|, |centre.y|, width and
            // height: a centre at (1000, 0) with width 20 gives 1e-6.
            const double tol = 1e-9 * std::max({1.0, std::abs(r.centre.x), std::abs(r.centre.y),
                                                r.width, r.height});
            // An open polyline never matches. Neither does one with any bulge, or with any corner
            // farther than tol from rectangleCorners, taken in order.
            bool same = pl->closed;
            for (size_t k = 0; k < 4 && same; ++k)
                same = pl->vertices[k].bulge == 0 && distance(pl->vertices[k].p, corners[k]) <= tol;
            if (same)
                e.geom = r;
        }
    }
    // Once all its items are consumed, the entry is erased, so e.xdata keeps only other data.
    if (items.empty())
        e.xdata.erase(xd);
}

} // namespace dvp
