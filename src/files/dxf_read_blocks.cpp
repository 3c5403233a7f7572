// The DXF reader's BLOCKS section: definitions are collected first and added to the drawing
// when the section ends, ordered so that nested references find their blocks (without
// recursion; cycles and absurd nesting are cut).
#include <algorithm>
#include <queue>

#include "engine/text_case.h"
#include "files/dxf_reader_impl.h"

namespace dvp {

namespace {

// Deeper nesting of block definitions than this is not drawn by CAD programs either.
constexpr int kMaxBlockNesting = 32;

} // namespace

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
    return !m_tok.failed(); // the end of the data inside the section: reported by read()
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
                drop[entityIndex] = true; // self reference, cycle, or too deep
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

} // namespace dvp
