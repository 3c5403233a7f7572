// The aerial view (see aerial_view.h).
#include "app/aerial_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <functional>

#include "render/renderer.h"

namespace dvp::app {

namespace {
// The timer refreshes the image on each tick while the window is shown; refresh() repaints the
// drawing only when its fingerprint has changed, so an idle tick costs a hash and an update().
constexpr int kFollowMs = 400; // how often the frame follows the drawing view
}

// This window has its own Renderer over the same drawing, so its caches are separate from any
// other view's.
AerialView::AerialView(Cad& cad, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_cad(cad),
      m_renderer(std::make_unique<render::Renderer>(cad.drawing())) {
    setObjectName("aerialView");
    setWindowTitle(QString::fromUtf8("Kuşbakışı"));
    // With delete-on-close off, closing the window only hides it, and the object stays to be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::CrossCursor);
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    m_follow.start();
}

AerialView::~AerialView() = default;

void AerialView::refresh() {
    // A cheap fingerprint of the drawing: what it holds, where, and how often it was edited.
    const Box ext = m_cad.drawing().extents();
    // The key mixes the extents' min x and max y, the entity count shifted by 20 bits, the history
    // size shifted by 40 bits, and the widget size. An edit that leaves all of these unchanged
    // does not repaint the image.
    const uint64_t key = std::hash<double>{}(ext.min.x) ^ (std::hash<double>{}(ext.max.y) << 1) ^
                         (m_cad.drawing().entityCount() << 20) ^
                         (m_cad.drawing().history().size() << 40) ^
                         (static_cast<uint64_t>(width()) << 8) ^ static_cast<uint64_t>(height());
    // A null image means this is the first paint or a resize has just cleared it.
    if (key != m_painted || m_image.isNull()) {
        m_painted = key;
        // m_whole is fitted to the whole extents on every repaint, and paintEvent and centreAt use
        // it to map between this window's pixels and world points.
        m_whole.setWindowSize(width(), height());
        m_whole.zoomToBox(ext);
        m_image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        const QColor bg = m_cad.settings().whiteBackground ? Qt::white : Qt::black;
        m_image.fill(bg);
        QPainter p(&m_image);
        render::RenderOptions opt;
        opt.background = bg;
        opt.showGrips = false;
        opt.antialias = true;
        m_renderer->paint(p, m_whole, opt);
    }
    // Called even when the image is kept, so the red frame follows the drawing view at each tick.
    update();
}

void AerialView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_image.isNull())
        refresh();
    p.drawImage(0, 0, m_image);
    // The part the drawing view shows.
    const Box shown = m_cad.view().visibleBox();
    const Point a = m_whole.worldToScreen(shown.min), b = m_whole.worldToScreen(shown.max);
    p.setPen(QPen(QColor(255, 80, 80), 2));
    p.setBrush(Qt::NoBrush);
    // normalized() keeps the rectangle valid whichever corner maps above or left of the other.
    p.drawRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized());
}

void AerialView::centreAt(QPointF pixel) {
    const Point w = m_whole.screenToWorld({pixel.x(), pixel.y()});
    // Only the centre moves; the drawing view's scale is kept.
    m_cad.view().setView(w, m_cad.view().scale());
    update();
    if (onViewMoved)
        onViewMoved();
}

void AerialView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        centreAt(e->position());
}

// buttons() gives the buttons held during the move, so a left drag keeps centring the view.
void AerialView::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton)
        centreAt(e->position());
}

void AerialView::resizeEvent(QResizeEvent*) {
    // The image is dropped so that refresh() paints a new one at the new size.
    m_image = QImage();
    refresh();
}

} // namespace dvp::app
