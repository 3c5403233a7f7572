// The symbol preview (see block_preview.h).
#include "symbols/ui/block_preview.h"

#include <QPainter>

#include "engine/shape.h"
#include "render/renderer.h"

namespace dvp::symbols_ui {

BlockPreview::BlockPreview(const Drawing& drawing, QWidget* parent)
    : QWidget(parent), m_drawing(drawing), m_renderer(std::make_unique<render::Renderer>(drawing)) {
    setMinimumSize(260, 200);
}

BlockPreview::~BlockPreview() = default;

void BlockPreview::setBlock(const std::string& name) {
    if (name == m_block)
        return;
    m_block = name;
    update();
}

void BlockPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const BlockId id = m_drawing.blockByName(m_block);
    const Block* block = m_drawing.block(id);
    if (m_block.empty() || !block)
        return;
    // The block inserted at (0, 0) with scale 1 and angle 0, with the default of its first
    // attribute, zoomed to its extents.
    InsertGeom ins;
    ins.block = id;
    for (const Entity& child : block->entities)
        if (const auto* def = child.tryAs<AttDefGeom>()) {
            Attribute a;
            a.tag = def->tag;
            a.text = def->text;
            ins.attributes.push_back(a);
            break;
        }
    Entity e;
    e.geom = ins;
    e.layer = m_drawing.currentLayer();
    Primitives prims;
    collectPrimitives(m_drawing, e, prims);
    Box box = prims.bounds();
    // Text corners are estimated; the glyphs the renderer draws may run a little wider.
    for (const Attribute& a : ins.attributes)
        for (Point c : textCorners(a.text))
            box.add(Point{c.x + (c.x - a.text.position.x) * 0.35, c.y});
    if (box.empty())
        return;
    ViewTransform view;
    view.setWindowSize(width(), height());
    view.zoomToBox(box, 0.12);
    render::RenderOptions opt;
    opt.background = Qt::black;
    opt.showGrips = false;
    m_renderer->paintEntities(p, view, std::span<const Entity>(&e, 1), opt);
}

} // namespace dvp::symbols_ui
