// The drawing view `cadView`: paints the drawing through the renderer into a kept frame
// (painted again only when the drawing, the selection, the view or the look changed), and
// over it the grid, the rubber band, the selection window, grips, the snap marker and the
// cursor. Mouse, wheel and keys are translated into the command processor's calls, which
// raise the engine events; the middle button pans and the wheel zooms about the cursor.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/cad.h"
#include "engine/shape.h"
#include "engine/view_transform.h"

namespace dvp {
class CommandProcessor;
namespace render {
class Renderer;
}
} // namespace dvp

namespace dvp::app {

class DrawingView : public QWidget {
    Q_OBJECT
public:
    DrawingView(Cad& cad, CommandProcessor& processor, QWidget* parent);
    ~DrawingView() override;

    // The drawing was replaced or changed outside the observers' sight: paint it again.
    void invalidate();
    // Drops the renderer's caches (pictures, fonts) after the drawing was replaced.
    void drawingReplaced();
    // Pixels of the pick box around the cursor (half side).
    void setPickBox(int pixels) { m_pickBox = pixels; }
    int pickBox() const { return m_pickBox; }
    bool showLineWeights() const { return m_showLineWeights; }
    // The magnifier: a square of `size` pixels around the cursor showing the drawing under it
    // twice as large; 0 switches it off.
    void setMagnifier(int size);
    int magnifier() const { return m_magnifier; }
    void setShowLineWeights(bool on);

    // A key pressed over the view that the engine did not take (letters, digits): the main
    // window puts it into the command line.
    std::function<void(const QString&)> onTypedText;
    // A right press that asks for the context menu; the main window shows it.
    std::function<void(QPoint globalPos)> onContextMenu;
    // A point pick of a tool running outside the engine commands (Interaction::pickPoint):
    // while set, the next left press gives its point here instead of to the engine.
    std::function<void(Point)> onPointPicked;
    std::function<void()> onPointCancelled;
    // Looks at a press before the engine does; true when the window took it (a pending point
    // action that runs on the next press), so the engine does not act on it.
    std::function<bool(Point world, int button)> pressFilter;
    // The outline a placing tool shows where a click would put its symbol (drawn in yellow,
    // 3 pixels wide); null or empty when none.
    std::function<const Primitives*()> toolOutline;
    // The electrical pen's preview: the lines a press would draw (green, 2 pixels) and the
    // symbols it would insert (green, 3 pixels).
    std::function<const Primitives*()> penLines;
    std::function<const Primitives*()> penSymbols;
    // Called after each input the engine handled (prompt, history and labels may change).
    std::function<void()> onInputHandled;

    // ---- Measurement (benchmarks and checks) ----
    // Paints the whole frame now and returns the milliseconds it took.
    double renderFrameNow();
    double lastRenderMs() const { return m_lastRenderMs; }
    int framesRendered() const { return m_framesRendered; }
    // Frames of which only the changed part was painted again.
    int partialFrames() const { return m_partialFrames; }
    const QImage& frame() const { return m_frame; }
    // How many threads paint a dense frame; 0 chooses by the machine's processors.
    void setPaintBands(int bands) { m_paintBands = std::max(0, bands); }

    // Pixels → drawing and back, through the engine's view of this widget.
    Point toWorld(QPointF pixel) const;

    // Key codes of the engine events for a Qt key (the usual virtual-key numbers); 0 when the
    // key has none.
    static int virtualKey(int qtKey);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

Q_SIGNALS:
    void focusEntered();
    // The cursor moved to a drawing point (for the status bar while panning).
    void viewChanged();

private:
    struct FrameKey {
        uint64_t content = 0;
        std::vector<EntityId> selection;
        Point centre;
        double scale = 0;
        int width = 0, height = 0;
        bool white = false;
        bool weights = true;
        qreal dpr = 1;
        bool sameView(const FrameKey& o) const;
    };
    FrameKey currentKey() const;
    void renderFrame(const FrameKey& key);
    // Paints again only the part of the kept frame where the drawing area `damage` lies; false
    // when that part is too large to gain anything.
    bool renderDamage(const FrameKey& key, const Box& damage);
    // The drawing area that differs between the kept frame and `key`: new entities and
    // entities whose selection changed. Nothing when the whole frame must be painted.
    std::optional<Box> damageFor(const FrameKey& key) const;
    void paintOverlays(QPainter& p);
    void paintGrid(QPainter& p);
    void paintPreview(QPainter& p);
    void paintToolOutline(QPainter& p);
    void paintOverlay(QPainter& p, const Primitives* outline, const QPen& stroke);
    void paintGrips(QPainter& p);
    void paintSnapMarker(QPainter& p);
    void paintCursor(QPainter& p);
    void paintMagnifier(QPainter& p);
    QColor background() const;
    QColor overlayInk() const;
    void scheduleRender();
    // How many threads paint a dense frame.
    int bandCount() const;
    int buttonOf(Qt::MouseButton b) const;

    Cad& m_cad;
    CommandProcessor& m_proc;
    std::unique_ptr<render::Renderer> m_renderer;
    std::vector<std::unique_ptr<render::Renderer>> m_bandRenderers;
    size_t m_lastPainted = 0; // entities of the last frame painted in full
    size_t m_lastQueried = 0; // entities of the last frame the index gave
    bool m_frameAntialias = true;
    // Since the kept frame: the area of the entities added, or a change that needs all.
    Box m_damage;
    bool m_fullDamage = true;
    int m_partialFrames = 0;
    int m_observer = 0;
    uint64_t m_content = 1;
    QImage m_frame;
    FrameKey m_frameKey;
    ViewTransform m_frameView;
    bool m_haveFrame = false;
    double m_lastRenderMs = 0;
    int m_framesRendered = 0;
    int m_paintBands = 0;
    QTimer m_deferred;
    QPointF m_mouse{-1, -1};
    int m_magnifier = 0;
    bool m_inside = false;
    bool m_panning = false;
    QPointF m_panLast;
    int m_pickBox = 4;
    bool m_showLineWeights = true;
};

} // namespace dvp::app
