// The DXF reader's section walk: header, tables, blocks, objects and the final assembly of
// the drawing (entities are in dxf_read_entities.cpp).
#include "files/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

// Deeper nesting of block definitions than this is not drawn by CAD programs either.
constexpr int kMaxBlockNesting = 32;

bool isPaperSpaceName(std::string_view name) {
    return startsWithIgnoreCase(name, "*Paper_Space") || equalsIgnoreCase(name, "$PAPER_SPACE");
}

bool isModelSpaceName(std::string_view name) {
    return equalsIgnoreCase(name, "*Model_Space") || equalsIgnoreCase(name, "$MODEL_SPACE");
}

int layerColour(int64_t c) {
    const int64_t a = c < 0 ? -c : c;
    return a >= 1 && a <= 255 ? static_cast<int>(a) : 7;
}

}  // namespace

// ---- Ocs ----------------------------------------------------------------------------------

Ocs Ocs::from(double nx, double ny, double nz) {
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

double Ocs::angle(double a) const {
    if (identity)
        return a;
    const Vec d = ax * std::cos(a) + ay * std::sin(a);
    return std::atan2(d.y, d.x);
}

// ---- Entry points -------------------------------------------------------------------------------

bool looksLikeDxf(std::string_view data) {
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
    Drawing::BulkLoad bulk(m_d);
    // Plans written by CAD programs take 120 to 200 bytes per entity; room reserved for the
    // denser end saves moving every entity again while the drawing grows.
    m_d.reserveEntities(m_tok.dataSize() / 120);
    DxfGroup g;
    bool any = false;
    bool ok = true;
    while (ok && m_tok.next(g)) {
        if (g.code == 999)
            continue;  // comment
        if (g.code != 0) {
            if (!any) {
                error = name + " geçerli bir DXF dosyası değil.";
                return false;
            }
            continue;  // stray group between sections: tolerated
        }
        if (g.is("EOF")) {
            m_sawEof = true;
            break;  // anything after EOF is ignored
        }
        if (!g.is("SECTION")) {
            if (!any) {
                error = name + " geçerli bir DXF dosyası değil.";
                return false;
            }
            continue;
        }
        any = true;
        if (!m_tok.next(g) || g.code != 2) {
            ok = false;
            break;
        }
        const std::string_view section = g.trimmed();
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
    if (m_tok.failed() || !ok) {
        const std::string what = m_tok.failed() ? m_tok.error() : std::string("beklenmeyen yapı");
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
            if (m_decoder.codePage() != DxfCodePage::Utf8)
                m_decoder.setCodePage(dxfCodePageFromName(g.trimmed()));
        } else if (var == "$CLAYER" && g.code == 8) {
            m_currentLayer = std::string(g.trimmed());
        } else if (var == "$TEXTSTYLE" && g.code == 7) {
            m_currentStyle = std::string(g.trimmed());
        } else if (var == "$HANDSEED" && g.code == 5) {
            m_nextFree = g.handle();
        }
    }
    return !m_tok.failed();
}

// ---- TABLES -----------------------------------------------------------------------------------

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
    return !m_tok.failed();
}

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
            l.hidden = c < 0;
            break;
        }
        case 70: {
            const int64_t f = g.integer();
            l.frozen = f & 1;
            l.locked = f & 4;
            break;
        }
        case 290:
            l.plot = g.integer() != 0;
            plotSeen = true;
            break;
        case 370:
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
    if (l.linetype.empty() || equalsIgnoreCase(l.linetype, "ByLayer") ||
        equalsIgnoreCase(l.linetype, "ByBlock"))
        l.linetype = kContinuous;
    if (const LayerId existing = m_d.layerByName(l.name)) {
        // Layer "0" exists in every new drawing; the file's settings win. A second
        // definition of a name is ignored.
        if (l.name == "0" && m_d.layer(existing)->name == "0")
            m_d.modifyLayer(existing, [&](Layer& x) {
                const std::string name = x.name;
                x = l;
                x.name = name;
            });
        return;
    }
    l.handle = LayerId(handle);
    m_d.addLayer(std::move(l));
}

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
    if (st.name.empty() || (flags & 1))
        return;  // shape files and unnamed entries are not text styles
    if (const StyleId existing = m_d.textStyleByName(st.name)) {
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
    if (isPaperSpaceName(name) && handle)
        m_paperSpaceOwners.insert(handle);
    if (isModelSpaceName(name)) {
        // The program's drawing scale: DEVREPLAN extended data, "CIZIM_OLCEGI" then 1070.
        bool ours = false;
        for (size_t i = rec.xdataBegin; i < rec.groups.size(); ++i) {
            const DxfGroup& g = rec.groups[i];
            if (g.code == 1001)
                ours = g.is(kAppId);
            else if (ours && g.code == 1000 && g.is(kScaleKey) && i + 1 < rec.groups.size() &&
                     rec.groups[i + 1].code == 1070) {
                const int64_t s = rec.groups[i + 1].integer();
                if (s == 1 || s == 2)
                    m_scale = static_cast<int>(s);
            }
        }
    }
    if (handle)
        m_blockRecordHandles[foldName(name)] = handle;
}

// ---- BLOCKS ---------------------------------------------------------------------------------

bool DxfReader::readBlocks() {
    DxfGroup g;
    while (m_tok.next(g)) {
        if (g.code != 0)
            continue;
        if (g.is("ENDSEC")) {
            flushPending();
            m_currentBlock = nullptr;
            m_inSection = false;
            commitBlocks();
            return true;
        }
        if (g.is("BLOCK")) {
            flushPending();
            if (!collect(m_rec))
                return false;
            PendingBlock b;
            uint32_t own = 0, owner = 0;
            std::string name2;
            for (size_t i = 0; i < m_rec.dataEnd; ++i) {
                const DxfGroup& h = m_rec.groups[i];
                switch (h.code) {
                case 2:
                    b.name = text(h.trimmed());
                    break;
                case 3:
                    name2 = text(h.trimmed());
                    break;
                case 4:
                    b.description = text(h.value);
                    break;
                case 5:
                    own = h.handle();
                    break;
                case 330:
                    if (!owner)
                        owner = h.handle();
                    break;
                case 10:
                    b.base.x = h.real();
                    break;
                case 20:
                    b.base.y = h.real();
                    break;
                case 70:
                    b.flags = static_cast<int>(h.integer() & 0xFF);
                    break;
                default:
                    break;
                }
            }
            if (b.name.empty())
                b.name = name2;
            // The block's identity is its block record's handle when there is one.
            auto rh = m_blockRecordHandles.find(foldName(b.name));
            b.handle = rh != m_blockRecordHandles.end() ? rh->second : (owner ? owner : own);
            m_pending.push_back(std::move(b));
            m_currentBlock = &m_pending.back();
            continue;
        }
        if (g.is("ENDBLK")) {
            flushPending();
            if (!collect(m_rec))
                return false;
            m_currentBlock = nullptr;
            continue;
        }
        // An entity of the current block.
        m_rec.type = g.trimmed();
        if (!collect(m_rec))
            return false;
        if (!m_currentBlock) {
            m_report.skip("Blok dışında kalan nesne");
            continue;
        }
        entity(m_rec);
    }
    return !m_tok.failed();  // the end of the data inside the section: reported by read()
}

uint32_t DxfReader::refIndex(std::string_view decodedName) {
    std::string key = foldName(decodedName);
    auto it = m_refIndex.find(key);
    if (it != m_refIndex.end())
        return it->second;
    const auto idx = static_cast<uint32_t>(m_refNames.size());
    m_refNames.emplace_back(decodedName);
    m_refIndex.emplace(std::move(key), idx);
    return idx;
}

void DxfReader::commitBlocks() {
    // Called at the end of the BLOCKS section, and again at the end for definitions that
    // came later (a file with its sections out of order).
    if (m_pending.empty() && m_refNames.empty())
        return;
    // Drop the layout blocks and unusable or duplicate definitions.
    std::vector<PendingBlock> blocks;
    std::unordered_map<std::string, size_t> byName;
    for (PendingBlock& b : m_pending) {
        if (isModelSpaceName(b.name) || isPaperSpaceName(b.name)) {
            if (!b.entities.empty() && isPaperSpaceName(b.name))
                m_report.skip("Kağıt alanı nesnesi", b.entities.size());
            continue;
        }
        if (b.name.empty()) {
            m_report.skip("Adsız blok tanımı");
            continue;
        }
        std::string key = foldName(b.name);
        if (byName.count(key) || m_blockIds.count(key)) {
            m_report.skip("Aynı adlı ikinci blok tanımı");
            continue;
        }
        byName.emplace(std::move(key), blocks.size());
        blocks.push_back(std::move(b));
    }
    m_pending.clear();
    m_currentBlock = nullptr;
    // References to blocks without a definition get an empty definition of that name.
    for (const std::string& ref : m_refNames) {
        const std::string key = foldName(ref);
        if (byName.count(key) || m_blockIds.count(key) || isModelSpaceName(ref) ||
            isPaperSpaceName(ref))
            continue;
        PendingBlock b;
        b.name = ref;
        b.generated = true;
        byName.emplace(key, blocks.size());
        blocks.push_back(std::move(b));
        m_report.missingBlocks.push_back(ref);
    }
    // Each reference's target index (or a definition added before).
    std::vector<size_t> target(m_refNames.size(), SIZE_MAX);
    std::vector<const std::pair<BlockId, int>*> earlier(m_refNames.size(), nullptr);
    for (size_t r = 0; r < m_refNames.size(); ++r) {
        const std::string key = foldName(m_refNames[r]);
        if (auto it = byName.find(key); it != byName.end())
            target[r] = it->second;
        else if (auto e = m_blockIds.find(key); e != m_blockIds.end())
            earlier[r] = &e->second;
    }
    // Add the definitions so that a block comes after the blocks it contains (file order
    // where it allows), without recursion. A cycle of references cannot be drawn; the
    // references closing it are dropped.
    const size_t n = blocks.size();
    std::vector<std::vector<size_t>> users(n);
    std::vector<size_t> waiting(n, 0);
    for (size_t i = 0; i < n; ++i) {
        std::vector<size_t> deps;
        for (const auto& [entityIndex, ref] : blocks[i].refs)
            if (target[ref] != SIZE_MAX && target[ref] != i)
                deps.push_back(target[ref]);
        std::sort(deps.begin(), deps.end());
        deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
        waiting[i] = deps.size();
        for (size_t dep : deps)
            users[dep].push_back(i);
    }
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> ready;
    for (size_t i = 0; i < n; ++i)
        if (waiting[i] == 0)
            ready.push(i);
    std::vector<bool> added(n, false);
    std::vector<BlockId> ids(n);
    // Nesting depth of each definition: references that would nest blocks deeper than any
    // real drawing does are dropped, so that nothing walking the blocks goes that deep.
    std::vector<int> depth(n, 1);
    size_t done = 0;
    auto addOne = [&](size_t i) {
        PendingBlock& pb = blocks[i];
        std::vector<bool> drop(pb.entities.size(), false);
        for (const auto& [entityIndex, ref] : pb.refs) {
            const size_t t = target[ref];
            if (earlier[ref] && earlier[ref]->second < kMaxBlockNesting) {
                pb.entities[entityIndex].as<InsertGeom>().block = earlier[ref]->first;
                depth[i] = std::max(depth[i], earlier[ref]->second + 1);
                continue;
            }
            if (t == SIZE_MAX || !added[t] || depth[t] >= kMaxBlockNesting) {
                drop[entityIndex] = true;  // self reference, cycle, or too deep
                continue;
            }
            pb.entities[entityIndex].as<InsertGeom>().block = ids[t];
            depth[i] = std::max(depth[i], depth[t] + 1);
        }
        Block b;
        b.name = pb.name;
        b.handle = BlockId(pb.handle && !m_d.handleInUse(pb.handle) ? pb.handle : freshHandle());
        b.base = pb.base;
        b.flags = pb.flags;
        b.description = pb.description;
        b.entities.reserve(pb.entities.size());
        for (size_t k = 0; k < pb.entities.size(); ++k) {
            if (drop[k]) {
                m_report.skip("Döngüsel ya da çok derin blok başvurusu");
                continue;
            }
            b.entities.push_back(std::move(pb.entities[k]));
        }
        ids[i] = m_d.addBlock(std::move(b));
        added[i] = true;
        ++done;
        if (!pb.generated)
            ++m_report.blocks;
    };
    while (done < n) {
        if (ready.empty()) {
            // Only cycles are left: take the first one not added.
            for (size_t i = 0; i < n; ++i)
                if (!added[i]) {
                    ready.push(i);
                    waiting[i] = 0;
                    break;
                }
        }
        const size_t i = ready.top();
        ready.pop();
        if (added[i])
            continue;
        addOne(i);
        for (size_t u : users[i])
            if (waiting[u] > 0 && --waiting[u] == 0 && !added[u])
                ready.push(u);
    }
    for (size_t i = 0; i < n; ++i)
        if (ids[i])
            m_blockIds[foldName(blocks[i].name)] = {ids[i], depth[i]};
    m_refNames.clear();
    m_refIndex.clear();
}

BlockId DxfReader::blockForModel(std::string_view rawName) {
    auto c = m_blockCache.find(rawName);
    if (c != m_blockCache.end())
        return c->second;
    const std::string name = text(rawName);
    BlockId id;
    if (name.empty() || isModelSpaceName(name) || isPaperSpaceName(name)) {
        id = BlockId();
    } else {
        auto it = m_blockIds.find(foldName(name));
        if (it != m_blockIds.end()) {
            id = it->second.first;
        } else {
            Block b;
            b.name = name;
            b.handle = BlockId(freshHandle());
            id = m_d.addBlock(std::move(b));
            if (id) {
                m_blockIds[foldName(name)] = {id, 1};
                m_report.missingBlocks.push_back(name);
            }
        }
    }
    m_blockCache.emplace(std::string(rawName), id);
    return id;
}

// ---- ENTITIES and OBJECTS ---------------------------------------------------------------------

bool DxfReader::readEntities() {
    commitBlocks();  // a file without a BLOCKS section
    DxfGroup g;
    while (m_tok.next(g)) {
        if (g.code != 0)
            continue;
        if (g.is("ENDSEC")) {
            flushPending();
            m_inSection = false;
            return true;
        }
        m_rec.type = g.trimmed();
        if (!collect(m_rec))
            return false;
        entity(m_rec);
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

// ---- Assembly ------------------------------------------------------------------------------------

void DxfReader::finish() {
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
        for (size_t i = 1; i < placeholder.size(); ++i)
            def = def * 10 + static_cast<uint32_t>(placeholder[i] - '0');
        auto it = m_imageDefs.find(def);
        return it == m_imageDefs.end() ? std::string() : it->second;
    };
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

}  // namespace dvp
