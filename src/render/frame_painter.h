// Paints one frame: resolves each entity's colour, linetype and line weight (by layer, by
// block), carries block references through their transforms, and turns geometry into device
// strokes, fills and texts. Internal to the renderer; Renderer::paint drives it.
#pragma once

#include <QColor>
#include <QPointF>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/drawing.h"
#include "engine/shape.h"
#include "render/renderer.h"
#include "render/stroker.h"

class QPainter;

namespace dvp::render {

struct MeasuredFont;
struct TextRun;

// The look of one entity after by-layer and by-block resolution.
struct ResolvedStyle {
    const Layer* layer = nullptr;       // the layer whose by-layer values apply
    int colourIndex = 7;                // 1..255
    QColor colour;                      // as painted on this background
    std::string_view linetypeName;      // resolved (never "ByLayer"/"ByBlock")
    const Linetype* linetype = nullptr; // null: solid
    int weight = kWeightDefault;        // hundredths of a millimetre, or the default code
    double linetypeScale = 1;
    bool selected = false;
};

// Where the entities being painted sit: their coordinates → device pixels, and the block
// reference they belong to (null in model space).
struct Placement {
    Affine toDevice;
    int depth = 0;
    const ResolvedStyle* reference = nullptr;
};

class FramePainter {
public:
    FramePainter(const Drawing& drawing, QPainter& painter, const ViewTransform& view,
                 const RenderOptions& options, RenderCaches& caches, RenderStats& stats);
    ~FramePainter();

    // One model-space entity the index returned, with its cached extents.
    void paintModelEntity(const Entity& e, const Box& extents);
    void paintGrips();
    void finish();

private:
    // ---- styles (frame_painter.cpp)
    bool layerShown(const Layer* layer) const;
    bool resolve(const Entity& e, const Placement& pl, ResolvedStyle& st) const;
    bool resolveAttribute(const Attribute& a, const Placement& pl, ResolvedStyle& st) const;
    void resolveLook(int colour, const std::string& linetype, int weight, double ltScale,
                     const Layer* own, const Placement& pl, ResolvedStyle& st) const;
    StrokePen penFor(const ResolvedStyle& st, const Placement& pl) const;
    double weightPixels(int weight) const;
    const Layer* layerOf(LayerId id) const;
    // A linetype name as entities and layers give it: by layer, by block, or a linetype
    // (null for solid ones). Cached by the name as written.
    struct LinetypeRef {
        enum Kind { Named, ByLayer, ByBlock } kind = Named;
        const Linetype* linetype = nullptr;
    };
    const LinetypeRef& linetypeRef(const std::string& name) const;
    const Block* blockOf(BlockId id) const;
    const Block* blockNamed(const std::string& name) const;
    const TextStyle* styleOf(StyleId id) const;

    // ---- dispatch (frame_painter.cpp)
    void paintEntity(const Entity& e, const Placement& pl);
    void paintInsert(const Entity& e, const InsertGeom& ins, const ResolvedStyle& st,
                     const Placement& pl);
    void paintBlockEntities(const Block& blk, const Placement& inner);
    void paintBlockFrame(const Block& blk, const ResolvedStyle& st, const Placement& inner);
    // Whether the frame's budget of block contents still allows painting `blk` at `pl`;
    // takes its size from the budget when it does.
    bool takeBlockBudget(const Block& blk, const Placement& pl);
    void paintDot(QPointF p, const QColor& colour);

    // ---- geometry (paint_geometry.cpp)
    void paintGeometry(const Entity& e, const ResolvedStyle& st, const Placement& pl);
    void stroke(const std::vector<QPointF>& pts, bool closed, const StrokePen& pen);
    void addArc(Point centre, double radius, double start, double sweep, const Affine& xf,
                std::vector<QPointF>& out, bool skipFirst) const;
    void addRing(const std::vector<Vertex>& vertices, bool closed, const Affine& xf,
                 std::vector<QPointF>& out) const;
    int arcSegments(double radius, double sweep, const Affine& xf) const;
    void paintHatch(const HatchGeom& h, const ResolvedStyle& st, const Placement& pl);
    void paintImage(const ImageGeom& g, const ResolvedStyle& st, const Placement& pl);
    void paintDimension(const DimensionGeom& g, const ResolvedStyle& st, const Placement& pl);

    // ---- texts (paint_text.cpp)
    void paintText(const TextGeom& t, const ResolvedStyle& st, const Placement& pl);
    void paintMText(const MTextGeom& t, const ResolvedStyle& st, const Placement& pl);
    bool textTooSmall(double height, const std::array<Point, 4>& corners, const ResolvedStyle& st,
                      const Placement& pl);
    const MeasuredFont& fontFor(const TextRun& run, StyleId style);
    void drawRun(const TextRun& run, const MeasuredFont& mf, const QColor& colour,
                 const Affine& fontToDevice, double x);
    QColor runColour(const TextRun& run, const ResolvedStyle& st, const Placement& pl) const;

    const Drawing& m_dwg;
    QPainter& m_p;
    const ViewTransform& m_view;
    const RenderOptions& m_opt;
    RenderCaches& m_caches;
    RenderStats& m_stats;
    Stroker m_stroker;
    Affine m_viewXf;
    double m_viewScale = 1;
    LayerId m_layerZero;
    // The last layer asked about and whether it is shown (layers do not change in a frame).
    mutable const Layer* m_shownLayer = nullptr;
    mutable bool m_shownAnswer = true;
    mutable uint32_t m_lastLayerId = 0;
    mutable bool m_lastLayerKnown = false;
    mutable const Layer* m_lastLayer = nullptr;
    // Looks of model-space entities and the values they were resolved from.
    struct LastLook {
        bool valid = false;
        const Layer* layer = nullptr;
        int colour = 0;
        int weight = 0;
        double linetypeScale = 1;
        std::string linetype;
        ResolvedStyle style;
    };
    mutable std::array<LastLook, 16> m_lastLooks;
    std::array<QColor, 256> m_palette;
    std::unordered_map<uint32_t, const Layer*> m_layers;
    std::unordered_map<std::string, const Linetype*> m_linetypes; // folded names
    mutable std::unordered_map<std::string, LinetypeRef> m_linetypeRefs;
    std::unordered_map<uint32_t, const Block*> m_blocks;
    mutable std::unordered_map<std::string, const Block*> m_blocksByName;
    std::unordered_map<uint32_t, const TextStyle*> m_styles;
    std::vector<uint32_t> m_blockStack; // blocks being painted, to stop self-reference
    uint64_t m_blockBudgetLeft = kBlockPrimitiveBudget; // block contents this frame may paint
    std::vector<uint64_t> m_dotBits;                    // device pixels already holding a dot
    std::vector<QPointF> m_points;                      // device points of the entity being painted
    int m_dotWidth = 0;
};

} // namespace dvp::render
