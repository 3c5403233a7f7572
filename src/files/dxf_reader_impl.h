// Internals of the DXF reader shared by its source files: dxf_reader.cpp (sections),
// dxf_read_tables.cpp, dxf_read_blocks.cpp, dxf_read_entities.cpp (the entity stream),
// dxf_read_geometry.cpp and dxf_read_hatch.cpp (entity values).
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/drawing.h"
#include "engine/text_case.h"
#include "files/dxf_reader.h"
#include "files/dxf_text.h"
#include "files/dxf_tokenizer.h"

namespace dvp {

// Heterogeneous lookup by string_view in maps keyed by std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};
template <class V> using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// The object coordinate system of a 2D entity, given by its extrusion direction, projected
// onto the drawing plane (the arbitrary axis algorithm of the DXF format).
struct Ocs {
    Vec ax{1, 0}, ay{0, 1};
    bool identity = true;
    bool mirrored = false; // the projection reverses the turning sense (extrusion −Z)
    static Ocs from(double nx, double ny, double nz);
    Point toWorld(double x, double y) const {
        return identity ? Point{x, y} : Point{ax.x * x + ay.x * y, ax.y * x + ay.y * y};
    }
    // World angle (radians) of an OCS direction given in radians.
    double angle(double ocsAngle) const;
};

// One entity (or table record, or object) as its list of groups.
struct DxfRecord {
    std::string_view type;
    std::vector<DxfGroup> groups;
    size_t dataEnd = 0; // index of the first extended-data group (or embedded object)
    size_t xdataBegin = 0;
};

// Properties every entity has.
struct DxfCommon {
    uint32_t handle = 0;
    uint32_t owner = 0;
    std::string_view layer;
    std::string_view linetype;
    int colour = 256;
    int lineWeight = -1;
    double linetypeScale = 1;
    bool paperSpace = false;
    Ocs ocs;
};

// A block definition read from the BLOCKS section, added to the drawing once the whole
// section is known (nested references need the ids of the blocks they name).
struct PendingBlock {
    std::string name;
    uint32_t handle = 0;
    Point base;
    int flags = 0;
    std::string description;
    std::vector<Entity> entities;
    std::vector<std::pair<size_t, uint32_t>> refs; // (entity index, referenced name index)
    bool generated = false;                        // made for a reference without a definition
};

class DxfReader {
public:
    DxfReader(std::string_view data, Drawing& d, LoadReport& report, const DxfReadOptions& opt);
    bool read(std::string& error);

    // ---- helpers used by the entity builders ----
    std::string text(std::string_view raw) const { return m_decoder.decode(raw); }
    LayerId layerFor(std::string_view rawName);
    StyleId styleFor(std::string_view rawName);
    bool binary() const { return m_tok.binary(); }
    LoadReport& report() { return m_report; }
    Drawing& drawing() { return m_d; }

private:
    // Sections
    bool readHeader();
    bool readTables();
    bool readBlocks();
    bool readEntities();
    bool readObjects();
    bool skipSection();
    bool collect(DxfRecord& rec); // groups up to the next 0 group
    void finish();
    void resolveImagePaths();

    // Tables
    void readLayer(const DxfRecord& rec);
    void readLinetype(const DxfRecord& rec);
    void readStyle(const DxfRecord& rec);
    void readBlockRecord(const DxfRecord& rec);

    // Blocks
    void commitBlocks();
    uint32_t refIndex(std::string_view decodedName);
    BlockId blockForModel(std::string_view rawName);

    // Entities (dxf_read_entities.cpp)
    void entity(DxfRecord& rec);
    void flushPending();
    void emit(Entity&& e, std::string_view rawBlockName = {});
    bool common(DxfRecord& rec, DxfCommon& c, Entity& e);
    void readXData(const DxfRecord& rec, Entity& e);
    bool buildLine(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildPoint(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildCircle(const DxfRecord& r, const DxfCommon& c, Entity& e, bool arc);
    bool buildEllipse(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildLwPolyline(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildText(const DxfRecord& r, const DxfCommon& c, TextGeom& t, bool attribute);
    bool buildMText(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildInsert(const DxfRecord& r, const DxfCommon& c, Entity& e, std::string_view& block);
    bool buildAttDef(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildAttrib(const DxfRecord& r, const DxfCommon& c, Attribute& a);
    bool buildDimension(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildSpline(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildImage(const DxfRecord& r, const DxfCommon& c, Entity& e, uint32_t& imageDef);
    bool buildSolid(const DxfRecord& r, const DxfCommon& c, Entity& e);
    bool buildHatch(const DxfRecord& r, const DxfCommon& c, Entity& e); // dxf_read_hatch.cpp
    void startPolyline(const DxfRecord& r, const DxfCommon& c, Entity&& e);
    void addVertex(const DxfRecord& r);
    void programData(Entity& e);

    DxfTokenizer m_tok;
    Drawing& m_d;
    LoadReport& m_report;
    DxfReadOptions m_opt;
    size_t m_entitiesSinceProgress = 0;
    bool m_stopped = false; // the progress callback asked to stop
    DxfTextDecoder m_decoder;
    DxfRecord m_rec;
    bool m_sawEof = false;
    bool m_inSection = false;

    // Header values applied at the end.
    std::string m_acadVer;
    std::string m_currentLayer;
    std::string m_currentStyle;
    int m_scale = 0;
    // Handles for what the reader makes on its own (layers named only by entities, blocks
    // named only by references, new handles for duplicates): from $HANDSEED on, so that they
    // do not take a handle that a later object of the file carries. 0: let the engine choose.
    uint32_t m_nextFree = 0;
    uint32_t freshHandle();

    NameMap<LayerId> m_layerCache; // raw name → layer
    NameMap<StyleId> m_styleCache;
    NameMap<uint32_t> m_blockRecordHandles; // folded name → block record handle
    std::unordered_set<uint32_t> m_paperSpaceOwners;

    // Blocks: pending definitions while the BLOCKS section is read, then ids by folded name.
    std::vector<PendingBlock> m_pending;
    PendingBlock* m_currentBlock = nullptr;               // while inside BLOCK ... ENDBLK
    std::vector<std::string> m_refNames;                  // decoded names referenced from blocks
    std::unordered_map<std::string, uint32_t> m_refIndex; // folded name → index
    // Folded name → block and its nesting depth.
    std::unordered_map<std::string, std::pair<BlockId, int>> m_blockIds;
    NameMap<BlockId> m_blockCache; // raw name → block (model space)

    // Entities that continue over several records.
    std::optional<Entity> m_insert;   // INSERT waiting for its ATTRIBs
    std::string m_insertBlock;        // its raw block name
    std::optional<Entity> m_polyline; // POLYLINE waiting for its VERTEXes
    Ocs m_polylineOcs;
    bool m_polylineSkip = false; // a 3D polyline or mesh: its vertices are dropped

    // Images wait for their definitions in the OBJECTS section: until then their path is
    // "\x01" + the definition's handle.
    size_t m_pendingImages = 0;
    std::unordered_map<uint32_t, std::string> m_imageDefs;
};

// Angles: DXF writes degrees, the engine keeps radians.
inline double degToRad(double deg) {
    return deg * kPi / 180.0;
}

// Angles far outside one turn are brought back, so that loops that add turns end quickly;
// angles within two turns are kept as written (exact round trips). Radians and degrees.
inline double boundedAngle(double a) {
    if (!std::isfinite(a))
        return 0;
    if (std::abs(a) > 4 * kPi)
        a = std::fmod(a, 2 * kPi);
    return a;
}
inline double boundedDegrees(double a) {
    if (!std::isfinite(a))
        return 0;
    if (std::abs(a) > 720)
        a = std::fmod(a, 360);
    return a;
}

// The layout blocks, whose content is not part of the model.
inline bool isPaperSpaceName(std::string_view name) {
    return startsWithIgnoreCase(name, "*Paper_Space") || equalsIgnoreCase(name, "$PAPER_SPACE");
}
inline bool isModelSpaceName(std::string_view name) {
    return equalsIgnoreCase(name, "*Model_Space") || equalsIgnoreCase(name, "$MODEL_SPACE");
}

} // namespace dvp
