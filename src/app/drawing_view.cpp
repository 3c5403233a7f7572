// The drawing view: the kept frame, the overlays and the translation of input.
#include "app/drawing_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>
#include <unordered_set>

#include "engine/commands/command_processor.h"
#include "render/renderer.h"

namespace dvp::app {

namespace {
// A frame slower than this is not painted again at every step of a pan or wheel zoom: the
// kept frame is shown moved and scaled until the movement pauses.
constexpr double kSlowFrameMs = 25;
// Each slow paint restarts the single-shot timer, so the full frame is painted only after this
// many milliseconds without movement.
constexpr int kPauseMs = 120;
// One wheel notch (120 units) zooms by this factor.
constexpr double kWheelFactor = 1.2;
// Half length of the short cursor cross in pixels (when the crosshair is off).
constexpr int kCursorArm = 12;
// Frames with more entities than this are painted without smoothing.
constexpr size_t kAntialiasLimit = 20000;
// Frames with more entities than this are painted in bands by several threads.
constexpr size_t kParallelLimit = 5000;

// Label shown next to the snap marker; None gives an empty string.
const char* snapName(SnapKind k) {
    switch (k) {
    case SnapKind::Endpoint:
        return "Uç Nokta";
    case SnapKind::Midpoint:
        return "Orta Nokta";
    case SnapKind::Centre:
        return "Merkez";
    case SnapKind::Quadrant:
        return "Çeyrek";
    case SnapKind::Intersection:
        return "Kesişim";
    case SnapKind::Perpendicular:
        return "Dik";
    case SnapKind::Nearest:
        return "En Yakın";
    case SnapKind::Insertion:
        return "Ekleme Noktası";
    case SnapKind::Node:
        return "Düğüm";
    case SnapKind::Polar:
        return "Kutupsal";
    case SnapKind::Grid:
        return "Izgara";
    case SnapKind::None:
        break;
    }
    return "";
}
} // namespace

// Only the view geometry is compared here, with exact equality of doubles; content, selection and
// look are compared in paintEvent.
bool DrawingView::FrameKey::sameView(const FrameKey& o) const {
    return centre == o.centre && scale == o.scale && width == o.width && height == o.height &&
           dpr == o.dpr;
}

DrawingView::DrawingView(Cad& cad, CommandProcessor& processor, QWidget* parent)
    : QWidget(parent), m_cad(cad), m_proc(processor),
      m_renderer(std::make_unique<render::Renderer>(cad.drawing())) {
    setObjectName("cadView");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every paint covers the whole widget with the frame or a background fill, so Qt does not need
    // to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The system cursor is hidden; paintCursor draws the cross cursor itself.
    setCursor(Qt::BlankCursor);
    setMinimumSize(100, 80);
    // Every change bumps m_content, so the next paint sees that the kept frame is out of date.
    m_observer = m_cad.drawing().addObserver([this](const DrawingChange& c) {
        ++m_content;
        if (c.what == DrawingChange::What::Reset) {
            // A reset drops all cached render state; the band renderers are recreated when the
            // next parallel frame needs them.
            m_renderer->clearCaches();
            m_bandRenderers.clear();
        }
        // A new entity only needs its own area painted again; a change or an erase would
        // need the area the entity had before, which is no longer known.
        if (c.what == DrawingChange::What::EntityAdded)
            m_damage.add(m_cad.drawing().extentsOf(c.entity));
        else
            m_fullDamage = true;
        update();
    });
    // Single-shot: it fires once after the movement stops, and each scheduleRender restarts the
    // wait.
    m_deferred.setSingleShot(true);
    m_deferred.setInterval(kPauseMs);
    connect(&m_deferred, &QTimer::timeout, this, [this] {
        // Rendered with the key that is current when the timer fires, not the one from when it was
        // started.
        renderFrame(currentKey());
        update();
    });
}

DrawingView::~DrawingView() {
    // The observer lambda captures this, so it has to be removed before the view goes away.
    m_cad.drawing().removeObserver(m_observer);
}

void DrawingView::invalidate() {
    // Bumping the content and marking full damage forces a whole new frame at the next paint.
    ++m_content;
    m_fullDamage = true;
    update();
}

void DrawingView::drawingReplaced() {
    // Unlike a Reset change, the band renderers are kept here and only their caches are cleared.
    m_renderer->clearCaches();
    for (auto& r : m_bandRenderers)
        r->clearCaches();
    invalidate();
}

void DrawingView::setShowLineWeights(bool on) {
    m_showLineWeights = on;
    // Line weights change how every entity looks, so no partial repaint is possible.
    m_fullDamage = true;
    update();
}

Point DrawingView::toWorld(QPointF pixel) const {
    return m_cad.view().screenToWorld({pixel.x(), pixel.y()});
}

QColor DrawingView::background() const {
    return m_cad.settings().whiteBackground ? QColor(Qt::white) : QColor(Qt::black);
}

QColor DrawingView::overlayInk() const {
    return m_cad.settings().whiteBackground ? QColor(Qt::black) : QColor(Qt::white);
}

DrawingView::FrameKey DrawingView::currentKey() const {
    FrameKey k;
    k.content = m_content;
    // The selection is copied as a vector, and later comparisons are element by element, so the
    // same set in a different order counts as a change.
    k.selection = m_cad.selection().items();
    k.centre = m_cad.view().centre();
    k.scale = m_cad.view().scale();
    k.width = width();
    k.height = height();
    k.white = m_cad.settings().whiteBackground;
    k.weights = m_showLineWeights;
    k.dpr = devicePixelRatioF();
    return k;
}

void DrawingView::renderFrame(const FrameKey& key) {
    m_deferred.stop();
    // Device pixels are rounded up: a width of 801 at a ratio of 1.25 gives 1002 pixels.
    const QSize px(static_cast<int>(std::ceil(width() * key.dpr)),
                   static_cast<int>(std::ceil(height() * key.dpr)));
    // The image is reallocated only when its pixel size changes; otherwise it is filled again.
    if (m_frame.size() != px)
        m_frame = QImage(px, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(key.dpr);
    const QColor bg = background();
    m_frame.fill(bg);
    render::RenderOptions opt;
    opt.background = bg;
    opt.showLineWeights = key.weights;
    opt.showGrips = false; // grips come from the command processor, over the frame
    // Smoothing costs more than twice the time of a dense frame and shows little there.
    opt.antialias = m_lastPainted < kAntialiasLimit;
    opt.selected.insert(key.selection.begin(), key.selection.end());
    QElapsedTimer timer;
    timer.start();
    const ViewTransform& view = m_cad.view();
    // Bands are used only when the previous frame queried at least kParallelLimit entities and the
    // ratio is 1, since the band arithmetic below works in frame pixels.
    const int bands = m_lastQueried >= kParallelLimit && key.dpr == 1 ? bandCount() : 1;
    size_t painted = 0, queried = 0;
    if (bands <= 1) {
        QPainter p(&m_frame);
        const render::RenderStats st = m_renderer->paint(p, view, opt);
        painted = st.painted;
        queried = st.queried;
    } else {
        // Horizontal bands of the frame painted side by side, each by its own renderer into
        // its own rows of the image. The drawing is only read; its index is brought up to
        // date here first, since a query after an edit rebuilds it.
        m_cad.drawing().queryBox(Box::around(view.centre(), 0));
        // Band renderers are only ever added; when fewer bands are needed, the extra ones simply
        // go unused.
        while (static_cast<int>(m_bandRenderers.size()) < bands)
            m_bandRenderers.push_back(std::make_unique<render::Renderer>(m_cad.drawing()));
        std::vector<render::RenderStats> stats(static_cast<size_t>(bands));
        std::vector<std::thread> workers;
        const int rows = px.height();
        // The pixels are taken once here: bits() detaches a shared frame, which must not
        // happen inside the workers.
        uchar* const pixels = m_frame.bits();
        for (int i = 0; i < bands; ++i) {
            // Integer division splits the rows without gaps: 1000 rows in 3 bands gives 0–333,
            // 333–666 and 666–1000.
            const int y0 = rows * i / bands, y1 = rows * (i + 1) / bands;
            // The lambda captures locals by reference; they stay valid because every worker is
            // joined below before renderFrame goes on.
            workers.emplace_back([&, i, y0, y1] {
                // The band image wraps rows y0 to y1 of m_frame's own buffer with the frame's
                // stride, so the painting lands in the frame directly.
                QImage band(pixels + static_cast<qsizetype>(y0) * m_frame.bytesPerLine(),
                            px.width(), y1 - y0, static_cast<qsizetype>(m_frame.bytesPerLine()),
                            m_frame.format());
                ViewTransform part;
                part.setWindowSize(px.width(), y1 - y0);
                // Each band's view is centred on the world point under the band's middle pixel at
                // the same scale, so the bands join seamlessly.
                part.setView(view.screenToWorld({px.width() / 2.0, (y0 + y1) / 2.0}), view.scale());
                QPainter p(&band);
                stats[static_cast<size_t>(i)] =
                    m_bandRenderers[static_cast<size_t>(i)]->paint(p, part, opt);
            });
        }
        for (std::thread& t : workers)
            t.join();
        for (const render::RenderStats& st : stats) {
            painted += st.painted;
            queried += st.queried;
        }
    }
    // These counts steer the smoothing and band choices of the next frame.
    m_lastPainted = painted;
    m_lastQueried = queried;
    m_frameAntialias = opt.antialias;
    m_damage = Box{};
    m_fullDamage = false;
    m_lastRenderMs = timer.nsecsElapsed() / 1e6;
    ++m_framesRendered;
    // The key and view of the frame are kept for paintEvent's comparisons and for drawing a moved,
    // scaled copy.
    m_frameKey = key;
    m_frameView = m_cad.view();
    m_haveFrame = true;
}

int DrawingView::bandCount() const {
    // A forced band count is capped at 8. Otherwise it is half the logical processors, limited to
    // 1–4: 12 gives 4, 2 gives 1, and 1 gives 0, which is raised to 1.
    if (m_paintBands > 0)
        return std::min(m_paintBands, 8);
    // Logical processors come in pairs sharing one core on most machines, and two bands on
    // one core paint slower than one band alone (measured: 13.6 ms against 10.8 ms for the
    // 100k plan on two processors), so a band is given to each pair.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

double DrawingView::renderFrameNow() {
    // Renders at once and returns the time it took in milliseconds.
    renderFrame(currentKey());
    return m_lastRenderMs;
}

void DrawingView::scheduleRender() {
    m_deferred.start();
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const FrameKey key = currentKey();
    // The frame looks the same only if it exists and the background and line-weight setting are
    // unchanged.
    const bool sameLook =
        m_haveFrame && key.white == m_frameKey.white && key.weights == m_frameKey.weights;
    const bool same =
        sameLook && key.content == m_frameKey.content && key.selection == m_frameKey.selection;
    // Nothing relevant has changed, so the kept frame is shown as it is.
    if (same && key.sameView(m_frameKey)) {
        p.drawImage(0, 0, m_frame);
    } else if (same && key.width == m_frameKey.width && key.height == m_frameKey.height &&
               key.dpr == m_frameKey.dpr && m_lastRenderMs > kSlowFrameMs) {
        // Only the view moved and painting is slow: show the kept frame moved and scaled,
        // and paint it properly when the movement pauses.
        p.fillRect(rect(), background());
        // corner is where the frame's top-left world point lies now, and s is the ratio of scales:
        // after zooming in 2×, s = 2 and the frame is drawn twice as large from that corner.
        const Point corner = m_cad.view().worldToScreen(m_frameView.screenToWorld({0, 0}));
        const double s = m_cad.view().scale() / m_frameView.scale();
        p.save();
        p.translate(corner.x, corner.y);
        p.scale(s, s);
        p.drawImage(0, 0, m_frame);
        p.restore();
        scheduleRender();
    } else {
        // Entities added or (un)selected: only their part of the frame is painted again.
        const std::optional<Box> damage =
            sameLook && key.sameView(m_frameKey) ? damageFor(key) : std::nullopt;
        // Falls back to a full frame when the damage is unknown or renderDamage declines it.
        if (!damage || !renderDamage(key, *damage))
            renderFrame(key);
        p.drawImage(0, 0, m_frame);
    }
    // Overlays are drawn onto the widget at every paint and are never kept in the frame.
    paintOverlays(p);
}

std::optional<Box> DrawingView::damageFor(const FrameKey& key) const {
    // After a change, erase or look change, the damaged area is unknown.
    if (m_fullDamage)
        return std::nullopt;
    Box damage = m_damage;
    if (key.selection != m_frameKey.selection) {
        // The entities in one selection and not in the other change their look.
        constexpr size_t kMaxChanged = 2000;
        std::vector<EntityId> a = key.selection, b = m_frameKey.selection;
        // The size check comes before sorting to bound the work: more than 8000 ids in the two
        // selections together means a full frame.
        if (a.size() + b.size() > 4 * kMaxChanged)
            return std::nullopt;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<EntityId> changed;
        // Gives the ids in exactly one of the two selections: old {1,2,3} and new {2,3,4} give
        // {1,4}.
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                      std::back_inserter(changed));
        if (changed.size() > kMaxChanged)
            return std::nullopt;
        for (EntityId id : changed)
            damage.add(m_cad.drawing().extentsOf(id));
    }
    return damage;
}

bool DrawingView::renderDamage(const FrameKey& key, const Box& damage) {
    // With no damaged area there is nothing to paint; adopting the key lets the next paint take
    // the fast path.
    if (damage.empty()) {
        m_frameKey = key;
        return true;
    }
    // The pixel arithmetic below treats one view unit as one frame pixel, which holds only at a
    // ratio of 1.
    if (key.dpr != 1)
        return false;
    const ViewTransform& view = m_cad.view();
    // The damaged area in frame pixels, with room for line widths and smoothing.
    const double margin = 8;
    const Point a = view.worldToScreen(damage.min), b = view.worldToScreen(damage.max);
    const QRectF area = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y))
                            .normalized()
                            .adjusted(-margin, -margin, margin, margin);
    // Rounded out to whole pixels and clipped to the frame; damage lying wholly off screen leaves
    // r empty.
    const QRect r = area.toAlignedRect().intersected(m_frame.rect());
    if (r.isEmpty()) {
        m_frameKey = key;
        return true;
    }
    // Above a third of the frame a whole painting costs about the same.
    if (static_cast<double>(r.width()) * r.height() > m_frame.width() * m_frame.height() / 3.0)
        return false;
    // A sub-image over the frame's own pixels, starting at r.left() times 4 bytes per ARGB32
    // pixel, so the patch is painted in place.
    QImage part(m_frame.scanLine(r.top()) + r.left() * 4, r.width(), r.height(),
                static_cast<qsizetype>(m_frame.bytesPerLine()), m_frame.format());
    const QColor bg = background();
    part.fill(bg);
    render::RenderOptions opt;
    opt.background = bg;
    opt.showLineWeights = key.weights;
    opt.showGrips = false;
    // The patch uses the frame's smoothing setting so its edges match the pixels around it.
    opt.antialias = m_frameAntialias;
    opt.selected.insert(key.selection.begin(), key.selection.end());
    ViewTransform sub;
    sub.setWindowSize(r.width(), r.height());
    // The sub-view is centred on the world point under the patch's centre at the same scale, so
    // the patch lines up with the frame.
    sub.setView(view.screenToWorld({r.left() + r.width() / 2.0, r.top() + r.height() / 2.0}),
                view.scale());
    {
        QPainter p(&part);
        m_renderer->paint(p, sub, opt);
    }
    ++m_partialFrames;
    m_frameKey = key;
    // Only the patch was painted, so m_lastPainted and m_lastQueried keep the last full frame's
    // counts.
    m_damage = Box{};
    return true;
}

void DrawingView::paintOverlays(QPainter& p) {
    // Later overlays are drawn over earlier ones, so the cursor and magnifier end up on top.
    p.setRenderHint(QPainter::Antialiasing, true);
    paintGrid(p);
    paintPreview(p);
    paintToolOutline(p);
    paintGrips(p);
    paintSnapMarker(p);
    paintCursor(p);
    paintMagnifier(p);
}

void DrawingView::setMagnifier(int size) {
    // A negative size is treated as 0, which turns the magnifier off.
    m_magnifier = std::max(0, size);
    update();
}

void DrawingView::paintMagnifier(QPainter& p) {
    constexpr double kPower = 2;
    if (m_magnifier <= 0 || !m_inside || m_mouse.x() < 0)
        return;
    const int side = m_magnifier;
    // The drawing under the cursor, twice as large, in a square centred on the cursor.
    ViewTransform lens;
    lens.setWindowSize(side, side);
    // The lens is painted anew at each paint with the main renderer, not taken from the kept
    // frame, so every paint with it on costs a side×side render.
    lens.setView(toWorld(m_mouse), m_cad.view().scale() * kPower);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    const QColor bg = background();
    image.fill(bg);
    {
        QPainter ip(&image);
        render::RenderOptions opt;
        opt.background = bg;
        opt.showLineWeights = m_showLineWeights;
        opt.showGrips = false;
        opt.antialias = true;
        m_renderer->paint(ip, lens, opt);
    }
    const QRectF box(m_mouse.x() - side / 2.0, m_mouse.y() - side / 2.0, side, side);
    p.save();
    p.drawImage(box.topLeft(), image);
    p.setPen(QPen(overlayInk(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.restore();
}

void DrawingView::paintGrid(QPainter& p) {
    const GridDisplay g = m_proc.grid();
    // The processor supplies the first dot, the spacing and the counts; each dot is first + (i, j)
    // × spacing in world units.
    if (!g.visible || g.columns <= 0 || g.rows <= 0)
        return;
    QPolygonF dots;
    dots.reserve(g.columns * g.rows);
    for (int i = 0; i < g.columns; ++i)
        for (int j = 0; j < g.rows; ++j) {
            const Point s =
                m_cad.view().worldToScreen({g.first.x + i * g.spacing, g.first.y + j * g.spacing});
            dots << QPointF(s.x, s.y);
        }
    QColor c = overlayInk();
    // Alpha 110 of 255 keeps the dots faint against the drawing.
    c.setAlpha(110);
    p.setPen(QPen(c, 1));
    p.drawPoints(dots);
}

void DrawingView::paintPreview(QPainter& p) {
    const Preview& pv = m_proc.preview();
    const ViewTransform& v = m_cad.view();
    auto screen = [&](Point w) {
        const Point s = v.worldToScreen(w);
        return QPointF(s.x, s.y);
    };
    if (pv.selectionBox) {
        const QRectF r =
            QRectF(screen(pv.selectionBox->a), screen(pv.selectionBox->b)).normalized();
        // A crossing box is green and dashed, a window box blue and solid.
        if (pv.selectionBox->crossing) {
            p.setBrush(QColor(40, 200, 60, 45));
            p.setPen(QPen(QColor(40, 200, 60), 1, Qt::DashLine));
        } else {
            p.setBrush(QColor(40, 110, 255, 45));
            p.setPen(QPen(QColor(40, 110, 255), 1, Qt::SolidLine));
        }
        p.drawRect(r);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(overlayInk(), 1));
    for (const Segment& s : pv.segments)
        p.drawLine(screen(s.a), screen(s.b));
    for (const Arc& a : pv.arcs) {
        double sweep = a.end - a.start;
        // Wraps a negative sweep: start 350° and end 10° give −340° + 360° = 20°, and equal ends
        // give a full circle.
        if (sweep <= 0)
            sweep += 2 * kPi;
        // About one point per 4 pixels of arc length, kept within 8–720: radius 100 at 2 pixels
        // per unit over a half turn gives 628 / 4 = 157.
        const int n = std::clamp(static_cast<int>(a.radius * v.scale() * sweep / 4), 8, 720);
        QPolygonF pl;
        for (int i = 0; i <= n; ++i)
            pl << screen(polar(a.centre, a.start + sweep * i / n, a.radius));
        p.drawPolyline(pl);
    }
    for (const Point& pt : pv.points) {
        const QPointF c = screen(pt);
        p.drawLine(c - QPointF(4, 4), c + QPointF(4, 4));
        p.drawLine(c - QPointF(4, -4), c + QPointF(4, -4));
    }
    for (const TextGeom& t : pv.texts) {
        const double px = t.height * v.scale();
        // Text under 3 pixels high is skipped as unreadable.
        if (px < 3)
            continue;
        QFont f("Liberation Sans");
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(px * 1.4))));
        p.save();
        p.setFont(f);
        const QPointF at = screen(t.position);
        p.translate(at);
        // The rotation is in radians counter-clockwise; screen y points down, so it is negated and
        // turned into degrees.
        p.rotate(-t.rotation * 180 / kPi);
        p.drawText(QPointF(0, 0), QString::fromStdString(t.text));
        p.restore();
    }
}

void DrawingView::paintToolOutline(QPainter& p) {
    const QColor green(0, 255, 0);
    // Each callback is optional and may return null or an empty set, which paintOverlay skips.
    if (penLines)
        paintOverlay(p, penLines(), QPen(green, 2));
    if (penSymbols)
        paintOverlay(p, penSymbols(), QPen(green, 3));
    if (toolOutline)
        paintOverlay(p, toolOutline(), QPen(QColor(255, 255, 0), 3));
}

void DrawingView::paintOverlay(QPainter& p, const Primitives* outline, const QPen& stroke) {
    if (!outline || outline->empty())
        return;
    const ViewTransform& v = m_cad.view();
    auto screen = [&](Point w) {
        const Point s = v.worldToScreen(w);
        return QPointF(s.x, s.y);
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke);
    for (const Segment& s : outline->segments)
        p.drawLine(screen(s.a), screen(s.b));
    for (const Arc& a : outline->arcs) {
        // Full arcs go all the way round; unlike the preview, at most 360 points are used here.
        double sweep = a.isFull() ? 2 * kPi : a.end - a.start;
        if (sweep <= 0)
            sweep += 2 * kPi;
        const int n = std::clamp(static_cast<int>(a.radius * v.scale() * sweep / 4), 8, 360);
        QPolygonF pl;
        for (int i = 0; i <= n; ++i)
            pl << screen(polar(a.centre, a.start + sweep * i / n, a.radius));
        p.drawPolyline(pl);
    }
}

void DrawingView::paintGrips(QPainter& p) {
    const auto grips = m_proc.grips();
    if (grips.empty())
        return;
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(30, 80, 255));
    // h is the half side, giving 7-pixel grip squares.
    const double h = 3.5;
    for (const Grip& g : grips) {
        const Point s = m_cad.view().worldToScreen(g.p);
        p.drawRect(QRectF(s.x - h, s.y - h, 2 * h, 2 * h));
    }
}

void DrawingView::paintSnapMarker(QPainter& p) {
    const SnapResult& snap = m_proc.snapMarker();
    // The marker is shown only while the pointer is over the view.
    if (!snap || !m_inside)
        return;
    // Orange on a white background and yellow on black, for contrast.
    const QColor c = m_cad.settings().whiteBackground ? QColor(210, 110, 0) : QColor(255, 210, 0);
    const Point s = m_cad.view().worldToScreen(snap.point);
    const QPointF m(s.x, s.y);
    const double r = 6;
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    switch (snap.kind) {
    case SnapKind::Endpoint:
        p.drawRect(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r));
        break;
    case SnapKind::Midpoint: {
        QPolygonF t;
        t << m + QPointF(0, -r) << m + QPointF(r, r * 0.8) << m + QPointF(-r, r * 0.8);
        p.drawPolygon(t);
        break;
    }
    case SnapKind::Centre:
        p.drawEllipse(m, r, r);
        break;
    case SnapKind::Quadrant: {
        QPolygonF d;
        d << m + QPointF(0, -r) << m + QPointF(r, 0) << m + QPointF(0, r) << m + QPointF(-r, 0);
        p.drawPolygon(d);
        break;
    }
    case SnapKind::Intersection:
        p.drawLine(m + QPointF(-r, -r), m + QPointF(r, r));
        p.drawLine(m + QPointF(-r, r), m + QPointF(r, -r));
        break;
    case SnapKind::Perpendicular:
        p.drawLine(m + QPointF(-r, r), m + QPointF(r, r));
        p.drawLine(m + QPointF(-r, r), m + QPointF(-r, -r));
        p.drawLine(m + QPointF(-r, 0), m + QPointF(0, 0));
        p.drawLine(m + QPointF(0, 0), m + QPointF(0, r));
        break;
    case SnapKind::Nearest: {
        QPolygonF hg;
        hg << m + QPointF(-r, -r) << m + QPointF(r, -r) << m + QPointF(-r, r) << m + QPointF(r, r);
        p.drawPolygon(hg);
        break;
    }
    case SnapKind::Insertion:
        p.drawRect(QRectF(m.x() - r, m.y() - r, r, r));
        p.drawRect(QRectF(m.x(), m.y(), r, r));
        break;
    case SnapKind::Node:
        p.drawEllipse(m, r, r);
        p.drawLine(m + QPointF(-r * 0.7, -r * 0.7), m + QPointF(r * 0.7, r * 0.7));
        p.drawLine(m + QPointF(-r * 0.7, r * 0.7), m + QPointF(r * 0.7, -r * 0.7));
        break;
    case SnapKind::Polar: {
        // The tracking ray through the point, across the view.
        QPen ray(c, 1, Qt::DotLine);
        p.setPen(ray);
        // Screen y points down, so the sine is negated.
        const QPointF d(std::cos(snap.angle), -std::sin(snap.angle));
        // width + height is longer than the diagonal, so the ray crosses the whole view from any
        // point inside it.
        const double len = width() + height();
        p.drawLine(m - d * len, m + d * len);
        p.setPen(QPen(c, 2));
        p.drawLine(m + QPointF(-r, 0), m + QPointF(r, 0));
        p.drawLine(m + QPointF(0, -r), m + QPointF(0, r));
        break;
    }
    case SnapKind::Grid:
        p.drawLine(m + QPointF(-r, 0), m + QPointF(r, 0));
        p.drawLine(m + QPointF(0, -r), m + QPointF(0, r));
        break;
    case SnapKind::None:
        break;
    }
    QString label = QString::fromUtf8(snapName(snap.kind));
    if (snap.kind == SnapKind::Polar)
        label += QString(": %1°").arg(std::lround(snap.angle * 180 / kPi) % 360);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    p.setFont(f);
    const QRectF box = QFontMetricsF(f).boundingRect(label).adjusted(-3, -1, 3, 1);
    // The label sits below and to the right of the marker.
    const QRectF placed = box.translated(m + QPointF(r + 6, r + 6 + box.height()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 225));
    p.drawRect(placed);
    p.setPen(Qt::black);
    p.drawText(placed, Qt::AlignCenter, label);
}

void DrawingView::paintCursor(QPainter& p) {
    // The drawn cursor is hidden while panning and whenever the pointer is outside.
    if (!m_inside || m_mouse.x() < 0 || m_panning)
        return;
    // Smoothing is off and the point is moved to a pixel centre so that 1-pixel lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(overlayInk(), 1));
    p.setBrush(Qt::NoBrush);
    const QPointF m(std::floor(m_mouse.x()) + 0.5, std::floor(m_mouse.y()) + 0.5);
    if (m_proc.modes().crosshair) {
        p.drawLine(QPointF(0, m.y()), QPointF(width(), m.y()));
        p.drawLine(QPointF(m.x(), 0), QPointF(m.x(), height()));
    } else {
        p.drawLine(m - QPointF(kCursorArm, 0), m + QPointF(kCursorArm, 0));
        p.drawLine(m - QPointF(0, kCursorArm), m + QPointF(0, kCursorArm));
    }
    // The pick box, while nothing waits for a point.
    if (!m_proc.busy())
        p.drawRect(QRectF(m.x() - m_pickBox, m.y() - m_pickBox, 2 * m_pickBox, 2 * m_pickBox));
}

void DrawingView::resizeEvent(QResizeEvent*) {
    // The view's rectangle within its parent is passed on to Cad.
    m_cad.cadSetViewRect(x(), y(), width(), height());
}

// Buttons the engine does not know give 0, which the press, release and double-click handlers
// ignore.
int DrawingView::buttonOf(Qt::MouseButton b) const {
    switch (b) {
    case Qt::LeftButton:
        return button::Left;
    case Qt::RightButton:
        return button::Right;
    case Qt::MiddleButton:
        return button::Middle;
    default:
        return 0;
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    m_inside = true;
    if (m_panning) {
        // Panning moves the view by the pixel difference since the last move; the processor is not
        // told about the pointer during a pan.
        const QPointF d = pos - m_panLast;
        m_panLast = pos;
        m_cad.view().panPixels(d.x(), d.y());
        m_mouse = pos;
        Q_EMIT viewChanged();
        update();
        return;
    }
    m_mouse = pos;
    m_proc.pointerMove(toWorld(pos), e->modifiers() & Qt::ShiftModifier);
    update();
}

void DrawingView::mousePressEvent(QMouseEvent* e) {
    // Taking focus on a press makes the following keys go to this view.
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = e->position();
    m_mouse = pos;
    const int b = buttonOf(e->button());
    if (b == button::Middle) {
        // The middle button pans and never places anything.
        m_panning = true;
        m_panLast = pos;
        return;
    }
    if (b == 0)
        return;
    if (onPointPicked && (b == button::Left || b == button::Right)) {
        // A point pick outside the engine commands: left takes the point, right cancels.
        auto pick = std::move(onPointPicked);
        auto cancelled = std::move(onPointCancelled);
        onPointPicked = nullptr;
        onPointCancelled = nullptr;
        if (b == button::Left)
            pick(m_proc.cursorPoint());
        else if (cancelled)
            cancelled();
        update();
        return;
    }
    const Point world = toWorld(pos);
    // A filter that returns true takes the press, and the processor never sees it.
    if (pressFilter && pressFilter(world, b)) {
        update();
        if (onInputHandled)
            onInputHandled();
        return;
    }
    const PressAnswer a = m_proc.pointerPress(world, b, e->modifiers() & Qt::ShiftModifier);
    update();
    if (onInputHandled)
        onInputHandled();
    if (a.showContextMenu && onContextMenu)
        onContextMenu(e->globalPosition().toPoint());
}

void DrawingView::mouseReleaseEvent(QMouseEvent* e) {
    const int b = buttonOf(e->button());
    if (b == button::Middle) {
        // Releasing the middle button ends the pan, and the drawn cursor comes back.
        m_panning = false;
        update();
        return;
    }
    if (b == 0)
        return;
    m_proc.pointerRelease(toWorld(e->position()), b, e->modifiers() & Qt::ShiftModifier);
    update();
    if (onInputHandled)
        onInputHandled();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* e) {
    const int b = buttonOf(e->button());
    if (b == button::Middle) {
        // A double click of the wheel shows the whole drawing, as CAD users expect.
        m_cad.cadZoomExtents();
        Q_EMIT viewChanged();
        update();
        return;
    }
    if (b == 0)
        return;
    m_proc.doubleClick(toWorld(e->position()), b);
    update();
    if (onInputHandled)
        onInputHandled();
}

void DrawingView::wheelEvent(QWheelEvent* e) {
    // One notch is 120 units; finer wheels give fractions. 240 zooms by 1.2² = 1.44, and −120 by
    // 1/1.2.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    const QPointF pos = e->position();
    // Zooms about the pointer so that the point under it stays in place.
    m_cad.view().zoomAt(std::pow(kWheelFactor, notches), {pos.x(), pos.y()});
    m_mouse = pos;
    // The processor's cursor is moved to the world point now under the pointer, which has changed
    // with the zoom.
    m_proc.pointerMove(toWorld(pos), e->modifiers() & Qt::ShiftModifier);
    Q_EMIT viewChanged();
    update();
    e->accept();
}

int DrawingView::virtualKey(int k) {
    // Letters map to 'A'–'Z' and digits to '0'–'9'; F1–F12 map to 112–123 (F5 gives 116). The
    // other keys get fixed codes, and unknown keys give 0.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Escape:
        return key::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key::Enter;
    case Qt::Key_Delete:
        return key::Delete;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    default:
        return 0;
    }
}

void DrawingView::keyPressEvent(QKeyEvent* e) {
    const int vk = virtualKey(e->key());
    int flags = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= keyflag::Shift;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= keyflag::Ctrl;
    if (e->modifiers() & Qt::AltModifier)
        flags |= keyflag::Alt;
    // Esc ends a pending point pick before the engine sees the key.
    if (onPointPicked && vk == key::Escape) {
        auto cancelled = std::move(onPointCancelled);
        onPointPicked = nullptr;
        onPointCancelled = nullptr;
        if (cancelled)
            cancelled();
        e->accept();
        return;
    }
    // The processor gets the key first; code 0 is never passed on.
    if (vk && m_proc.keyDown(vk, flags)) {
        update();
        if (onInputHandled)
            onInputHandled();
        e->accept();
        return;
    }
    // A blank over the drawing is Enter, as in the command line of every CAD program.
    if (vk == 32 && !(flags & keyflag::Ctrl)) {
        m_proc.enter();
        update();
        if (onInputHandled)
            onInputHandled();
        e->accept();
        return;
    }
    const QString text = e->text();
    // Printable text typed without Ctrl or Alt goes to onTypedText, when one is set.
    if (!text.isEmpty() && text.at(0).isPrint() && !(flags & (keyflag::Ctrl | keyflag::Alt)) &&
        onTypedText) {
        onTypedText(text);
        e->accept();
        return;
    }
    // Unhandled keys go to QWidget's default handling.
    QWidget::keyPressEvent(e);
}

void DrawingView::leaveEvent(QEvent*) {
    // Leaving the view hides the drawn cursor, the snap marker and the magnifier.
    m_inside = false;
    update();
}

void DrawingView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Emitted after the base class has handled focus-in.
    Q_EMIT focusEntered();
}

} // namespace dvp::app
