// The DXF reader's section walk: header, objects and the final assembly of the drawing
// (tables, blocks and entities have files of their own).
#include "files/dxf_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

// ---- Ocs ----------------------------------------------------------------------------------

Ocs Ocs::from(double nx, double ny, double nz) {
    // The default Ocs is returned for a zero, non-finite or +Z normal.
    Ocs o;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 1e-12) || !std::isfinite(len))
        return o;
    nx /= len;
    ny /= len;
    nz /= len;
    if (std::abs(nx) < 1e-12 && std::abs(ny) < 1e-12 && nz > 0)
        return o;
    // Arbitrary axis algorithm: Ax = (Wy or Wz) × N, Ay = N × Ax.
    double ax, ay, az;
    // A normal within 1/64 of the Z axis uses the world Y axis, and every other normal uses the
    // world Z axis. For N = (0, 0, -1) this gives Ax = (-1, 0), Ay = (0, 1), and a cross product
    // of -1, so that system is mirrored.
    if (std::abs(nx) < 1.0 / 64 && std::abs(ny) < 1.0 / 64) {
        // Wy × N
        ax = nz;
        ay = 0;
        az = -nx;
    } else {
        // Wz × N
        ax = -ny;
        ay = nx;
        az = 0;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al;
    ay /= al;
    az /= al;
    // N × Ax
    const double bx = ny * az - nz * ay;
    const double by = nz * ax - nx * az;
    o.ax = {ax, ay};
    o.ay = {bx, by};
    o.identity = false;
    o.mirrored = o.ax.cross(o.ay) < 0;
    return o;
}

// The OCS direction at angle a is carried into the world and measured there. With the -Z normal
// above, a = 0 maps to direction (-1, 0), which is π.
double Ocs::angle(double a) const {
    if (identity)
        return a;
    const Vec d = ax * std::cos(a) + ay * std::sin(a);
    return std::atan2(d.y, d.x);
}

// ---- Entry points -------------------------------------------------------------------------------

bool looksLikeDxf(std::string_view data) {
    // A binary file is recognised by its sentinel prefix alone.
    if (data.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel)
        return true;
    // ASCII: the first group is a 0 (SECTION) or a 999 comment, after optional blanks.
    DxfTokenizer tok(data.substr(0, std::min<size_t>(data.size(), 4096)));
    DxfGroup g;
    if (!tok.next(g))
        return false;
    return g.code == 999 || (g.code == 0 && g.is("SECTION"));
}

bool readDxf(std::string_view data, Drawing& d, LoadReport& report, std::string& error,
             const DxfReadOptions& options) {
    DxfReader reader(data, d, report, options);
    return reader.read(error);
}

DxfReader::DxfReader(std::string_view data, Drawing& d, LoadReport& report,
                     const DxfReadOptions& opt)
    : m_tok(data), m_d(d), m_report(report), m_opt(opt) {}

bool DxfReader::read(std::string& error) {
    const std::string name = m_opt.displayName.empty() ? "Dosya" : m_opt.displayName;
    m_report.format = m_tok.binary() ? "DXF (ikili)" : "DXF";
    // The bulk-load guard is held for the whole read, including finish().
    Drawing::BulkLoad bulk(m_d);
    // Plans written by CAD programs take 120 to 200 bytes per entity; room reserved for the
    // denser end saves moving every entity again while the drawing grows.
    m_d.reserveEntities(m_tok.dataSize() / 120);
    DxfGroup g;
    bool any = false;
    bool ok = true;
    while (ok && m_tok.next(g)) {
        if (g.code == 999)
            continue; // comment
        // A non-zero group, or a 0 group other than SECTION, before the first section means the
        // data is not DXF at all. After a section, such groups are skipped.
        if (g.code != 0) {
            if (!any) {
                error = name + " geçerli bir DXF dosyası değil.";
                return false;
            }
            continue; // stray group between sections: tolerated
        }
        if (g.is("EOF")) {
            m_sawEof = true;
            break; // anything after EOF is ignored
        }
        if (!g.is("SECTION")) {
            if (!any) {
                error = name + " geçerli bir DXF dosyası değil.";
                return false;
            }
            continue;
        }
        any = true;
        // A SECTION must be followed directly by its name group (2). Anything else counts as a
        // broken structure.
        if (!m_tok.next(g) || g.code != 2) {
            ok = false;
            break;
        }
        const std::string_view section = g.trimmed();
        // Each section reader clears m_inSection on reaching ENDSEC. If it is still set after the
        // loop, the data ended inside a section.
        m_inSection = true;
        if (section == "HEADER")
            ok = readHeader();
        else if (section == "TABLES")
            ok = readTables();
        else if (section == "BLOCKS")
            ok = readBlocks();
        else if (section == "ENTITIES")
            ok = readEntities();
        else if (section == "OBJECTS")
            ok = readObjects();
        else
            ok = skipSection();
    }
    if (!any) {
        error = name + " geçerli bir DXF dosyası değil.";
        return false;
    }
    // A stop requested through the progress callback is checked before the corruption message,
    // since readEntities() returns false when stopped.
    if (m_stopped) {
        error = name + " okunması durduruldu.";
        return false;
    }
    if (m_tok.failed() || !ok) {
        const std::string what = m_tok.failed() ? m_tok.error() : std::string("beklenmeyen yapı");
        // Binary files report a position, and ASCII files report a line number.
        error = name + " bozuk bir DXF dosyası (" + (m_tok.binary() ? "konum " : "satır ") +
                std::to_string(m_tok.position()) + ": " + what + ").";
        return false;
    }
    if (!any) {
        error = name + " geçerli bir DXF dosyası değil.";
        return false;
    }
    if (m_inSection) {
        error = name + " yarıda kesilmiş (dosya bir bölümün ortasında bitiyor).";
        return false;
    }
    // A missing EOF is only noted, and the drawing is still assembled.
    if (!m_sawEof)
        m_report.notes.push_back("Dosya EOF satırı olmadan bitiyor.");
    finish();
    return true;
}

bool DxfReader::skipSection() {
    DxfGroup g;
    while (m_tok.next(g))
        if (g.code == 0 && g.is("ENDSEC")) {
            m_inSection = false;
            return true;
        }
    return !m_tok.failed();
}

// Gathers groups up to the next 0 group, which is pushed back for the caller. dataEnd is the first
// 101 or the first 1001, whichever comes earlier, and xdataBegin is the first 1001. For codes [5,
// 101, 10, 1001, 1000], dataEnd is 1 and xdataBegin is 3.
bool DxfReader::collect(DxfRecord& rec) {
    rec.groups.clear();
    DxfGroup g;
    while (m_tok.next(g)) {
        if (g.code == 0) {
            m_tok.pushBack();
            break;
        }
        rec.groups.push_back(g);
    }
    // Where the record's own data ends: extended data (1001) or an embedded object (101).
    rec.dataEnd = rec.groups.size();
    rec.xdataBegin = rec.groups.size();
    for (size_t i = 0; i < rec.groups.size(); ++i) {
        const int c = rec.groups[i].code;
        if (c == 1001) {
            rec.xdataBegin = i;
            if (rec.dataEnd > i)
                rec.dataEnd = i;
            break;
        }
        if (c == 101 && rec.dataEnd == rec.groups.size())
            rec.dataEnd = i;
    }
    return !m_tok.failed();
}

// ---- HEADER ----------------------------------------------------------------------------------

bool DxfReader::readHeader() {
    // `var` holds the last variable name (9). Each value is matched against both the variable and
    // its expected group code.
    DxfGroup g;
    std::string var;
    while (m_tok.next(g)) {
        if (g.code == 0) {
            if (g.is("ENDSEC")) {
                m_inSection = false;
                return true;
            }
            continue;
        }
        if (g.code == 9) {
            var = std::string(g.trimmed());
            continue;
        }
        if (var == "$ACADVER" && g.code == 1) {
            m_acadVer = std::string(g.trimmed());
            m_report.version = m_acadVer;
            // AC1021 (R2007) and later are UTF-8 whatever the code page says.
            if (m_acadVer.size() == 6 && m_acadVer.compare(0, 2, "AC") == 0 &&
                m_acadVer.compare("AC1021") >= 0)
                m_decoder.setCodePage(DxfCodePage::Utf8);
        } else if (var == "$DWGCODEPAGE" && g.code == 3) {
            m_report.codePage = std::string(g.trimmed());
            // Once UTF-8 is chosen, a code page named before or after $ACADVER is recorded in the
            // report but never replaces it.
            if (m_decoder.codePage() != DxfCodePage::Utf8)
                m_decoder.setCodePage(dxfCodePageFromName(g.trimmed()));
        } else if (var == "$CLAYER" && g.code == 8) {
            m_currentLayer = std::string(g.trimmed());
        } else if (var == "$TEXTSTYLE" && g.code == 7) {
            m_currentStyle = std::string(g.trimmed());
        } else if (var == "$HANDSEED" && g.code == 5) {
            // $HANDSEED is the first candidate handle that freshHandle() tries.
            m_nextFree = g.handle();
        }
    }
    return !m_tok.failed();
}

// ---- TABLES -----------------------------------------------------------------------------------

// ---- ENTITIES and OBJECTS ---------------------------------------------------------------------

bool DxfReader::readEntities() {
    commitBlocks(); // a file without a BLOCKS section
    DxfGroup g;
    while (m_tok.next(g)) {
        if (g.code != 0)
            continue;
        if (g.is("ENDSEC")) {
            // Pending entity data is flushed before the section ends, and again below if the input
            // runs out.
            flushPending();
            m_inSection = false;
            return true;
        }
        m_rec.type = g.trimmed();
        if (!collect(m_rec))
            return false;
        entity(m_rec);
        // Now and then, how far through the file the entities have come.
        if (m_opt.progress && ++m_entitiesSinceProgress == 8192) {
            m_entitiesSinceProgress = 0;
            const size_t size = std::max<size_t>(m_tok.dataSize(), 1);
            if (!m_opt.progress(static_cast<int>(m_tok.bytesRead() * 100 / size))) {
                m_stopped = true;
                return false;
            }
        }
    }
    flushPending();
    return !m_tok.failed();
}

bool DxfReader::readObjects() {
    DxfGroup g;
    while (m_tok.next(g)) {
        if (g.code != 0)
            continue;
        if (g.is("ENDSEC")) {
            m_inSection = false;
            return true;
        }
        m_rec.type = g.trimmed();
        if (!collect(m_rec))
            return false;
        // Image definition paths are stored by handle, so resolveImagePaths() can fill in the
        // images read earlier.
        if (m_rec.type == "IMAGEDEF") {
            uint32_t h = 0;
            std::string path;
            for (size_t i = 0; i < m_rec.dataEnd; ++i) {
                if (m_rec.groups[i].code == 5)
                    h = m_rec.groups[i].handle();
                else if (m_rec.groups[i].code == 1)
                    path = text(m_rec.groups[i].value);
            }
            if (h)
                m_imageDefs[h] = path;
        }
    }
    return !m_tok.failed();
}

// ---- Assembly -----------------------------------------------------------------------------------

void DxfReader::finish() {
    // Blocks are committed first, so images inside blocks are in place when their paths are
    // resolved. The current layer and style are looked up by name only now, after the tables are
    // loaded.
    commitBlocks();
    if (m_pendingImages > 0)
        resolveImagePaths();
    if (!m_currentLayer.empty())
        if (const LayerId l = m_d.layerByName(text(m_currentLayer)))
            m_d.setCurrentLayer(l);
    if (!m_currentStyle.empty())
        if (const StyleId s = m_d.textStyleByName(text(m_currentStyle)))
            m_d.setCurrentTextStyle(s);
    if (m_scale)
        m_d.setDrawingScale(m_scale);
    m_report.entities = m_d.entityCount();
}

// Returns 0 when the header gave no $HANDSEED, or when the counter wraps to 0 while skipping
// handles already in use. Otherwise it returns the free handle and moves past it for the next
// call.
uint32_t DxfReader::freshHandle() {
    if (m_nextFree == 0)
        return 0;
    while (m_nextFree != 0 && m_d.handleInUse(m_nextFree))
        ++m_nextFree;
    return m_nextFree != 0 ? m_nextFree++ : 0;
}

void DxfReader::resolveImagePaths() {
    // The path of the image definition named by the placeholder; empty when the file has
    // no such definition.
    auto pathOf = [&](const std::string& placeholder) {
        uint32_t def = 0;
        // The placeholder is a '\x01' marker followed by the definition's handle in decimal
        // digits. For example, "\x01" followed by "123" yields 123.
        for (size_t i = 1; i < placeholder.size(); ++i)
            def = def * 10 + static_cast<uint32_t>(placeholder[i] - '0');
        auto it = m_imageDefs.find(def);
        return it == m_imageDefs.end() ? std::string() : it->second;
    };
    // Only images whose path starts with the marker are still waiting for a definition.
    auto pending = [](const Entity& e) {
        const auto* img = e.tryAs<ImageGeom>();
        return img && !img->path.empty() && img->path[0] == '\x01';
    };
    for (EntityId id : m_d.entityIds())
        if (const Entity* e = m_d.entity(id); e && pending(*e))
            m_d.modify(id, [&](Entity& x) {
                auto& img = x.as<ImageGeom>();
                img.path = pathOf(img.path);
            });
    for (const Block& b : m_d.blocks())
        if (std::any_of(b.entities.begin(), b.entities.end(), pending))
            m_d.modifyBlock(b.handle, [&](Block& x) {
                for (Entity& e : x.entities)
                    if (pending(e)) {
                        auto& img = e.as<ImageGeom>();
                        img.path = pathOf(img.path);
                    }
            });
}

// The cache is keyed by the raw, untrimmed name. An empty name means layer "0". An unknown name
// gets a new layer with a fresh handle, falling back to layer "0" if it cannot be added.
LayerId DxfReader::layerFor(std::string_view raw) {
    auto it = m_layerCache.find(raw);
    if (it != m_layerCache.end())
        return it->second;
    std::string name = text(trimBlanks(raw));
    if (name.empty())
        name = "0";
    LayerId id = m_d.layerByName(name);
    if (!id) {
        Layer l;
        l.name = name;
        l.handle = LayerId(freshHandle());
        id = m_d.addLayer(std::move(l));
        if (!id)
            id = m_d.layerByName("0");
    }
    m_layerCache.emplace(std::string(raw), id);
    return id;
}

// The cache is keyed by the raw name. An unknown name gets a new style with font "txt". An empty
// name, or a style that cannot be added, falls back to "Standard".
StyleId DxfReader::styleFor(std::string_view raw) {
    auto it = m_styleCache.find(raw);
    if (it != m_styleCache.end())
        return it->second;
    const std::string name = text(trimBlanks(raw));
    StyleId id = name.empty() ? StyleId() : m_d.textStyleByName(name);
    if (!id && !name.empty()) {
        TextStyle st;
        st.name = name;
        st.font = "txt";
        st.handle = StyleId(freshHandle());
        id = m_d.addTextStyle(std::move(st));
    }
    if (!id)
        id = m_d.textStyleByName("Standard");
    m_styleCache.emplace(std::string(raw), id);
    return id;
}

} // namespace dvp
