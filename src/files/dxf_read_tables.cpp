// The DXF reader's TABLES section: layers, linetypes, text styles and block records (the
// other tables are not needed by the program).
#include <algorithm>

#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

// The absolute value is used because a negative layer colour means the layer is off. Anything
// outside 1..255 becomes 7: -5 gives 5, while 0 and 256 give 7.
int layerColour(int64_t c) {
    const int64_t a = c < 0 ? -c : c;
    return a >= 1 && a <= 255 ? static_cast<int>(a) : 7;
}

} // namespace

// Only code-0 groups matter at this level. Each record's groups are gathered by collect(), which
// pushes the next 0 group back for this loop. Records are dispatched by their type, and types
// other than the four handled here are consumed and dropped.
bool DxfReader::readTables() {
    DxfGroup g;
    std::string table;
    while (m_tok.next(g)) {
        if (g.code != 0)
            continue;
        if (g.is("ENDSEC")) {
            m_inSection = false;
            return true;
        }
        if (g.is("TABLE")) {
            // The table's own groups: its name (2) and header data.
            if (!collect(m_rec))
                return false;
            table.clear();
            for (const DxfGroup& h : m_rec.groups)
                if (h.code == 2) {
                    table = std::string(h.trimmed());
                    break;
                }
            continue;
        }
        if (g.is("ENDTAB")) {
            // ENDTAB's trailing groups are consumed the same way.
            if (!collect(m_rec))
                return false;
            table.clear();
            continue;
        }
        m_rec.type = g.trimmed();
        if (!collect(m_rec))
            return false;
        if (m_rec.type == "LAYER")
            readLayer(m_rec);
        else if (m_rec.type == "LTYPE")
            readLinetype(m_rec);
        else if (m_rec.type == "STYLE")
            readStyle(m_rec);
        else if (m_rec.type == "BLOCK_RECORD")
            readBlockRecord(m_rec);
    }
    // Running out of input before ENDSEC still returns true unless the tokenizer failed. read()
    // then reports the truncation through m_inSection.
    return !m_tok.failed();
}

// Only the record's own data groups, up to dataEnd, are read.
void DxfReader::readLayer(const DxfRecord& rec) {
    Layer l;
    uint32_t handle = 0;
    bool plotSeen = false;
    for (size_t i = 0; i < rec.dataEnd; ++i) {
        const DxfGroup& g = rec.groups[i];
        switch (g.code) {
        case 2:
            l.name = text(g.trimmed());
            break;
        case 5:
            handle = g.handle();
            break;
        case 6:
            l.linetype = text(g.trimmed());
            break;
        case 62: {
            const int64_t c = g.integer();
            l.colour = layerColour(c);
            // A negative colour marks the layer as hidden, while its absolute value is kept as the
            // colour.
            l.hidden = c < 0;
            break;
        }
        case 70: {
            const int64_t f = g.integer();
            // Bit 1 of the flags is frozen and bit 4 is locked.
            l.frozen = f & 1;
            l.locked = f & 4;
            break;
        }
        case 290:
            l.plot = g.integer() != 0;
            plotSeen = true;
            break;
        case 370:
            // The line weight is clamped to -3..211, so out-of-range values land on the nearest
            // end.
            l.lineWeight = static_cast<int>(std::clamp<int64_t>(g.integer(), -3, 211));
            break;
        default:
            break;
        }
    }
    (void)plotSeen;
    if (l.name.empty()) {
        m_report.skip("Adsız katman");
        return;
    }
    // An empty, ByLayer or ByBlock linetype on a layer is replaced by the continuous linetype. The
    // names are compared ignoring case.
    if (l.linetype.empty() || equalsIgnoreCase(l.linetype, "ByLayer") ||
        equalsIgnoreCase(l.linetype, "ByBlock"))
        l.linetype = kContinuous;
    if (const LayerId existing = m_d.layerByName(l.name)) {
        // Layer "0" exists in every new drawing; the file's settings win. A second
        // definition of a name is ignored.
        if (l.name == "0" && m_d.layer(existing)->name == "0")
            m_d.modifyLayer(existing, [&](Layer& x) {
                // The existing layer's stored name is kept while every other setting is taken from
                // the file.
                const std::string name = x.name;
                x = l;
                x.name = name;
            });
        return;
    }
    l.handle = LayerId(handle);
    m_d.addLayer(std::move(l));
}

// Dash elements (49) are capped at 64 per linetype. The description is taken from the untrimmed
// value.
void DxfReader::readLinetype(const DxfRecord& rec) {
    Linetype lt;
    uint32_t handle = 0;
    for (size_t i = 0; i < rec.dataEnd; ++i) {
        const DxfGroup& g = rec.groups[i];
        if (g.code == 2)
            lt.name = text(g.trimmed());
        else if (g.code == 3)
            lt.description = text(g.value);
        else if (g.code == 5)
            handle = g.handle();
        else if (g.code == 49 && lt.pattern.size() < 64)
            lt.pattern.push_back(g.real());
    }
    // Unnamed linetypes and names already in the drawing are skipped, so the first definition of a
    // name wins.
    if (lt.name.empty() || m_d.linetypeByName(lt.name))
        return;
    lt.handle = LinetypeId(handle);
    m_d.addLinetype(std::move(lt));
}

void DxfReader::readStyle(const DxfRecord& rec) {
    TextStyle st;
    uint32_t handle = 0;
    int64_t flags = 0;
    std::string family;
    // All groups are walked, extended data included, because the font family may only appear
    // there.
    for (size_t i = 0; i < rec.groups.size(); ++i) {
        const DxfGroup& g = rec.groups[i];
        if (i >= rec.dataEnd) {
            // A TrueType font is named in the ACAD extended data when the file name is empty.
            if (g.code == 1000 && family.empty() && i > 0 && rec.groups[i - 1].code == 1001 &&
                rec.groups[i - 1].is("ACAD"))
                family = text(g.value);
            continue;
        }
        switch (g.code) {
        case 2:
            st.name = text(g.trimmed());
            break;
        case 3:
            st.font = text(g.trimmed());
            break;
        case 4:
            st.bigFont = text(g.trimmed());
            break;
        case 5:
            handle = g.handle();
            break;
        case 40:
            // A negative height becomes 0, and a width factor that is not positive becomes 1.
            st.height = std::max(0.0, g.real());
            break;
        case 41: {
            const double w = g.real();
            st.widthFactor = w > 0 ? w : 1;
            break;
        }
        case 50:
            st.oblique = degToRad(g.real());
            break;
        case 70:
            flags = g.integer();
            break;
        default:
            break;
        }
    }
    if (st.font.empty())
        st.font = family;
    // Bit 1 of the flags marks a shape file entry.
    if (st.name.empty() || (flags & 1))
        return; // shape files and unnamed entries are not text styles
    if (const StyleId existing = m_d.textStyleByName(st.name)) {
        // Only an existing "Standard" style, matched ignoring case, takes the file's settings,
        // while keeping its stored name. Any other duplicate name is ignored.
        if (equalsIgnoreCase(st.name, "Standard"))
            m_d.modifyTextStyle(existing, [&](TextStyle& x) {
                const std::string name = x.name;
                x = st;
                x.name = name;
            });
        return;
    }
    st.handle = StyleId(handle);
    m_d.addTextStyle(std::move(st));
}

void DxfReader::readBlockRecord(const DxfRecord& rec) {
    std::string name;
    uint32_t handle = 0;
    for (size_t i = 0; i < rec.dataEnd; ++i) {
        const DxfGroup& g = rec.groups[i];
        if (g.code == 2)
            name = text(g.trimmed());
        else if (g.code == 5)
            handle = g.handle();
    }
    if (name.empty())
        return;
    // Paper space owner handles are collected only when non-zero.
    if (isPaperSpaceName(name) && handle)
        m_paperSpaceOwners.insert(handle);
    if (isModelSpaceName(name)) {
        // The program's drawing scale: DEVREPLAN extended data, "CIZIM_OLCEGI" then 1070.
        bool ours = false;
        // Each 1001 group switches `ours` on or off according to whether it names the program's
        // app id. Only key/value pairs inside that application's data count.
        for (size_t i = rec.xdataBegin; i < rec.groups.size(); ++i) {
            const DxfGroup& g = rec.groups[i];
            if (g.code == 1001)
                ours = g.is(kAppId);
            else if (ours && g.code == 1000 && g.is(kScaleKey) && i + 1 < rec.groups.size() &&
                     rec.groups[i + 1].code == 1070) {
                const int64_t s = rec.groups[i + 1].integer();
                // Only scales 1 and 2 are accepted; any other value leaves m_scale unchanged.
                if (s == 1 || s == 2)
                    m_scale = static_cast<int>(s);
            }
        }
    }
    // Records without a handle are not mapped. The key is the folded name, so later lookups are
    // insensitive to how the name is written.
    if (handle)
        m_blockRecordHandles[foldName(name)] = handle;
}

} // namespace dvp
