// One frame of the renderer: style resolution, block references and the model-space loop.
#include "render/frame_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "engine/text_case.h"
#include "render/aci_palette.h"

namespace dvp::render {

namespace {

// Nested references deeper than this are not painted (the engine's extents stop there too).
constexpr int kMaxBlockDepth = 16;
// The weight of lines without one ("default"): a thin pen, in hundredths of a millimetre.
constexpr int kDefaultWeight = 18;
// Screen pixels per millimetre when line weights are shown on a screen or an image
// (a 96 dpi display); weights up to 0.25 mm stay one pixel.
constexpr double kScreenPixelsPerMm = 96 / 25.4;
constexpr int kOnePixelWeight = 25;
// Margin of the painted area around the window, pixels: thick lines and text glyphs that
// reach in from outside still show.
constexpr double kClipMargin = 16;

Affine viewAffine(const ViewTransform& v) {
    const double s = v.scale();
    const Point c = v.centre();
    return {s, 0, v.width() / 2.0 - c.x * s, 0, -s, v.height() / 2.0 + c.y * s};
}

} // namespace

FramePainter::FramePainter(const Drawing& drawing, QPainter& painter, const ViewTransform& view,
                           const RenderOptions& options, RenderCaches& caches, RenderStats& stats)
    : m_dwg(drawing), m_p(painter), m_view(view), m_opt(options), m_caches(caches), m_stats(stats),
      m_stroker(painter,
                QRectF(-kClipMargin, -kClipMargin, view.width() + 2 * kClipMargin,
                       view.height() + 2 * kClipMargin),
                options.pixelsPerMm <= 0),
      m_viewXf(viewAffine(view)), m_viewScale(view.scale()) {
    for (int i = 0; i < 256; ++i)
        m_palette[static_cast<size_t>(i)] = displayColour(i, options.background);
    for (const Layer& l : drawing.layers()) {
        m_layers[l.handle.value] = &l;
        if (l.name == "0")
            m_layerZero = l.handle;
    }
    for (const Linetype& lt : drawing.linetypes())
        m_linetypes[foldName(lt.name)] = &lt;
    for (const Block& b : drawing.blocks())
        m_blocks[b.handle.value] = &b;
    for (const TextStyle& s : drawing.textStyles())
        m_styles[s.handle.value] = &s;
    const int64_t pixels = static_cast<int64_t>(view.width()) * view.height();
    if (pixels > 0 && pixels <= (int64_t{1} << 26)) {
        m_dotWidth = view.width();
        m_dotBits.assign(static_cast<size_t>((pixels + 63) / 64), 0);
    }
    m_p.setRenderHint(QPainter::Antialiasing, options.antialias);
    m_p.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    m_p.setRenderHint(QPainter::SmoothPixmapTransform, options.antialias);
    m_stroker.useDirectPixels(!options.antialias);
}

FramePainter::~FramePainter() {
    finish();
}

void FramePainter::finish() {
    m_stroker.flush();
}

// ---- Tables ------------------------------------------------------------------------------

const Layer* FramePainter::layerOf(LayerId id) const {
    // Entities come in runs of one layer: the last answer is kept.
    if (id.value == m_lastLayerId && m_lastLayerKnown)
        return m_lastLayer;
    auto it = m_layers.find(id.value);
    m_lastLayerId = id.value;
    m_lastLayerKnown = true;
    m_lastLayer = it == m_layers.end() ? nullptr : it->second;
    return m_lastLayer;
}

const FramePainter::LinetypeRef& FramePainter::linetypeRef(const std::string& name) const {
    auto it = m_linetypeRefs.find(name);
    if (it != m_linetypeRefs.end())
        return it->second;
    LinetypeRef ref;
    if (name.empty() || equalsIgnoreCase(name, "ByLayer")) {
        ref.kind = LinetypeRef::ByLayer;
    } else if (equalsIgnoreCase(name, "ByBlock")) {
        ref.kind = LinetypeRef::ByBlock;
    } else {
        auto lt = m_linetypes.find(foldName(name));
        if (lt != m_linetypes.end() && !lt->second->pattern.empty() &&
            lt->second->patternLength() > 0)
            ref.linetype = lt->second;
    }
    return m_linetypeRefs.emplace(name, ref).first->second;
}

const Block* FramePainter::blockOf(BlockId id) const {
    auto it = m_blocks.find(id.value);
    return it == m_blocks.end() ? nullptr : it->second;
}

const Block* FramePainter::blockNamed(const std::string& name) const {
    auto it = m_blocksByName.find(name);
    if (it != m_blocksByName.end())
        return it->second;
    const BlockId id = m_dwg.blockByName(name);
    const Block* b = id ? blockOf(id) : nullptr;
    m_blocksByName.emplace(name, b);
    return b;
}

const TextStyle* FramePainter::styleOf(StyleId id) const {
    auto it = m_styles.find(id.value);
    return it == m_styles.end() ? nullptr : it->second;
}

// ---- Styles ------------------------------------------------------------------------------

void FramePainter::resolveLook(int colour, const std::string& linetype, int weight, double ltScale,
                               const Layer* layer, const Placement& pl, ResolvedStyle& st) const {
    const ResolvedStyle* ref = pl.reference;
    st.layer = layer;
    int index = colour;
    if (colour == kColourByLayer)
        index = layer ? std::abs(layer->colour) : 7;
    else if (colour == kColourByBlock)
        index = ref ? ref->colourIndex : 7;
    if (index < 1 || index > 255)
        index = 7;
    st.colourIndex = index;
    st.selected = ref ? ref->selected : false;
    st.colour = st.selected ? m_opt.highlightColour : m_palette[static_cast<size_t>(index)];

    // The entity's linetype, else its layer's, else the reference's; a layer given "by
    // layer" or "by block" is solid.
    static const std::string kContinuousName = kContinuous;
    const std::string& layerLt = layer ? layer->linetype : kContinuousName;
    const LinetypeRef* lt = &linetypeRef(linetype);
    st.linetypeName = linetype;
    if (lt->kind == LinetypeRef::ByLayer) {
        lt = &linetypeRef(layerLt);
        st.linetypeName = layerLt;
        if (lt->kind != LinetypeRef::Named) {
            st.linetypeName = kContinuousName;
            lt = nullptr;
        }
    }
    if (lt && lt->kind == LinetypeRef::ByBlock) {
        st.linetypeName = ref ? ref->linetypeName : std::string_view(kContinuousName);
        st.linetype = ref ? ref->linetype : nullptr;
    } else {
        st.linetype = lt ? lt->linetype : nullptr;
    }

    int w = weight;
    if (w == kWeightByLayer)
        w = layer ? layer->lineWeight : kWeightDefault;
    else if (w == kWeightByBlock)
        w = ref ? ref->weight : kWeightDefault;
    if (w < 0)
        w = kWeightDefault;
    st.weight = w;
    st.linetypeScale = ltScale > 0 && std::isfinite(ltScale) ? ltScale : 1;
}

bool FramePainter::layerShown(const Layer* layer) const {
    if (!layer)
        return true;
    // Entities come in runs of one layer; the answer for the last layer is kept.
    if (layer == m_shownLayer)
        return m_shownAnswer;
    m_shownLayer = layer;
    m_shownAnswer =
        !layer->hidden && !layer->frozen &&
        (!m_opt.printing || (layer->plot && !equalsIgnoreCase(layer->name, "Defpoints")));
    return m_shownAnswer;
}

bool FramePainter::resolve(const Entity& e, const Placement& pl, ResolvedStyle& st) const {
    const Layer* own = layerOf(e.layer);
    // Inside a block, entities on layer "0" take the reference's layer.
    const Layer* layer = (pl.reference && e.layer == m_layerZero) ? pl.reference->layer : own;
    if (!layerShown(layer))
        return false;
    if (pl.reference) {
        resolveLook(e.colour, e.linetype, e.lineWeight, e.linetypeScale, layer, pl, st);
    } else {
        // In model space the look depends on the entity's own values and its layer only, and
        // most entities share theirs with many others: a few looks are kept, chosen by the
        // layer, colour and weight.
        const auto key = reinterpret_cast<uintptr_t>(layer) / alignof(Layer) ^
                         static_cast<uintptr_t>(e.colour) * 31 ^
                         static_cast<uintptr_t>(e.lineWeight + 8) * 131;
        LastLook& last = m_lastLooks[key % m_lastLooks.size()];
        if (!last.valid || last.layer != layer || last.colour != e.colour ||
            last.weight != e.lineWeight || last.linetypeScale != e.linetypeScale ||
            last.linetype != e.linetype) {
            resolveLook(e.colour, e.linetype, e.lineWeight, e.linetypeScale, layer, pl, last.style);
            last.valid = true;
            last.layer = layer;
            last.colour = e.colour;
            last.weight = e.lineWeight;
            last.linetypeScale = e.linetypeScale;
            last.linetype = e.linetype;
            // The name may point into the entity, which need not outlive the next one.
            if (last.style.linetypeName.data() == e.linetype.data())
                last.style.linetypeName = last.linetype;
        }
        st = last.style;
    }
    if (pl.depth == 0)
        st.selected = !m_opt.selected.empty() && m_opt.selected.count(e.handle) > 0;
    if (st.selected)
        st.colour = m_opt.highlightColour;
    return true;
}

bool FramePainter::resolveAttribute(const Attribute& a, const Placement& pl,
                                    ResolvedStyle& st) const {
    const Layer* own = layerOf(a.layer);
    const Layer* layer = (pl.reference && a.layer == m_layerZero) ? pl.reference->layer : own;
    if (!layerShown(layer))
        return false;
    static const std::string kByLayer;
    resolveLook(a.colour, kByLayer, kWeightByLayer, 1, layer, pl, st);
    return true;
}

double FramePainter::weightPixels(int weight) const {
    const int w = weight < 0 ? kDefaultWeight : weight;
    if (m_opt.pixelsPerMm > 0) {
        // True width on paper; without weights every line is the default thin pen.
        const int shown = m_opt.showLineWeights ? w : kDefaultWeight;
        return std::max(1.0, shown / 100.0 * m_opt.pixelsPerMm);
    }
    if (!m_opt.showLineWeights || w <= kOnePixelWeight)
        return 1;
    return std::clamp(std::round(w / 100.0 * kScreenPixelsPerMm), 1.0,
                      std::max(1.0, m_opt.maxWeightPixels));
}

StrokePen FramePainter::penFor(const ResolvedStyle& st, const Placement& pl) const {
    StrokePen pen;
    pen.colour = st.colour.rgba();
    pen.width = weightPixels(st.weight);
    pen.highlight = st.selected;
    if (st.linetype) {
        // Pattern lengths are drawing units of the entity; the placement carries them to
        // device pixels (a block reference's scale stretches its dashes too).
        pen.pattern = &st.linetype->pattern;
        pen.patternScale = st.linetypeScale * pl.toDevice.meanScale();
    }
    return pen;
}

// ---- Entities ----------------------------------------------------------------------------

void FramePainter::paintDot(QPointF p, const QColor& colour) {
    // Only dots inside the window: a dot is never wider than a pixel.
    if (!(p.x() >= 0 && p.y() >= 0 && p.x() < m_view.width() && p.y() < m_view.height()))
        return;
    if (!m_dotBits.empty()) {
        const auto x = static_cast<size_t>(p.x()), y = static_cast<size_t>(p.y());
        const size_t bit = y * static_cast<size_t>(m_dotWidth) + x;
        uint64_t& word = m_dotBits[bit / 64];
        const uint64_t mask = uint64_t{1} << (bit % 64);
        // One dot per pixel is enough: the first entity there paints it.
        if (word & mask)
            return;
        word |= mask;
    }
    m_stroker.dot(p, colour);
}

void FramePainter::paintModelEntity(const Entity& e, const Box& extents) {
    Placement pl;
    pl.toDevice = m_viewXf;
    ResolvedStyle st;
    if (!resolve(e, pl, st)) {
        ++m_stats.hidden;
        return;
    }
    // On screens an entity smaller than a pixel is a dot; on paper it keeps its pen, which
    // is far wider than a device unit.
    if (m_opt.levelOfDetail && !m_opt.printing && !extents.empty() &&
        extents.width() * m_viewScale < 1 && extents.height() * m_viewScale < 1) {
        const Point c = m_viewXf.apply(extents.centre());
        paintDot({c.x, c.y}, st.colour);
        ++m_stats.dots;
        return;
    }
    ++m_stats.painted;
    // An entity whose extents lie inside the clip needs no clipping of its segments.
    bool inside = false;
    if (!extents.empty() && m_viewXf.b == 0 && m_viewXf.d == 0) {
        const Point p = m_viewXf.apply(extents.min), q = m_viewXf.apply(extents.max);
        const QRectF& clip = m_stroker.clip();
        inside = std::min(p.x, q.x) >= clip.left() && std::max(p.x, q.x) <= clip.right() &&
                 std::min(p.y, q.y) >= clip.top() && std::max(p.y, q.y) <= clip.bottom();
    }
    m_stroker.setAllInside(inside);
    paintGeometry(e, st, pl);
    m_stroker.setAllInside(false);
}

void FramePainter::paintEntity(const Entity& e, const Placement& pl) {
    ResolvedStyle st;
    if (!resolve(e, pl, st))
        return;
    paintGeometry(e, st, pl);
}

void FramePainter::paintInsert(const Entity& e, const InsertGeom& ins, const ResolvedStyle& st,
                               const Placement& pl) {
    const Block* blk = blockOf(ins.block);
    if (blk && std::find(m_blockStack.begin(), m_blockStack.end(), blk->handle.value) ==
                   m_blockStack.end()) {
        Placement inner;
        inner.toDevice = Affine::forInsert(ins, blk->base).then(pl.toDevice);
        inner.depth = pl.depth + 1;
        inner.reference = &st;
        // A frame paints at most the budget's worth of block contents: a reference that
        // would pass it, or nests deeper than any drawing does, shows its extents frame.
        // What a model-space reference shows is counted once, with everything inside it.
        if (pl.depth >= kMaxBlockDepth || !takeBlockBudget(*blk, pl))
            paintBlockFrame(*blk, st, inner);
        else
            paintBlockEntities(*blk, inner);
    }
    // Attributes lie in the reference's own space (already placed), not the block's.
    Placement attrPl = pl;
    attrPl.reference = &st;
    for (const Attribute& a : ins.attributes) {
        if (a.hidden() || a.text.text.empty())
            continue;
        ResolvedStyle ast;
        if (!resolveAttribute(a, attrPl, ast))
            continue;
        if (st.selected) {
            ast.selected = true;
            ast.colour = m_opt.highlightColour;
        }
        paintText(a.text, ast, attrPl);
    }
}

bool FramePainter::takeBlockBudget(const Block& blk, const Placement& pl) {
    if (pl.depth > 0)
        return true; // counted with the model-space entity it belongs to
    const uint64_t size = m_dwg.blockSize(blk.handle);
    if (size > m_blockBudgetLeft)
        return false;
    m_blockBudgetLeft -= size;
    return true;
}

void FramePainter::paintBlockFrame(const Block& blk, const ResolvedStyle& st,
                                   const Placement& inner) {
    ++m_stats.framedBlocks;
    const Box b = m_dwg.blockExtents(blk.handle);
    if (b.empty())
        return;
    std::vector<QPointF> corners;
    for (const Point c : {b.min, Point{b.max.x, b.min.y}, b.max, Point{b.min.x, b.max.y}}) {
        const Point d = inner.toDevice.apply(c);
        corners.emplace_back(d.x, d.y);
    }
    stroke(corners, true, penFor(st, inner));
}

void FramePainter::paintBlockEntities(const Block& blk, const Placement& inner) {
    m_blockStack.push_back(blk.handle.value);
    for (const Entity& child : blk.entities) {
        if (const auto* def = child.tryAs<AttDefGeom>()) {
            // A reference shows its own attributes instead of the definitions, except for
            // constant ones, which have no copy in the reference: their value shows here.
            if ((def->flags & AttributeFlags::Constant) && !(def->flags & AttributeFlags::Hidden)) {
                ResolvedStyle st;
                if (resolve(child, inner, st))
                    paintText(def->text, st, inner);
            }
            continue;
        }
        paintEntity(child, inner);
    }
    m_blockStack.pop_back();
}

// ---- Grips -------------------------------------------------------------------------------

void FramePainter::paintGrips() {
    // Grips of a very large selection would cover the drawing; like other CAD programs the
    // view then shows the highlight only.
    constexpr size_t kMaxGripEntities = 500;
    if (!m_opt.showGrips || m_opt.selected.empty() || m_opt.selected.size() > kMaxGripEntities)
        return;
    m_stroker.flush();
    const double half = m_opt.gripPixels / 2;
    const QRectF window(0, 0, m_view.width(), m_view.height());
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setPen(QPen(m_opt.gripColour.darker(160), 1));
    m_p.setBrush(m_opt.gripColour);
    for (EntityId id : m_opt.selected) {
        const Entity* e = m_dwg.entity(id);
        if (!e)
            continue;
        for (Point g : Renderer::gripPoints(*e)) {
            const Point d = m_viewXf.apply(g);
            if (!window.contains(QPointF(d.x, d.y)))
                continue;
            m_p.drawRect(QRectF(d.x - half, d.y - half, 2 * half, 2 * half));
            ++m_stats.grips;
        }
    }
    m_p.restore();
}

} // namespace dvp::render
