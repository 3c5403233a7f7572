// Engine events from scripted input.
#include "engine/headless_view.h"

#include <cmath>

namespace dvp {

// winX and winY are rounded to whole pixels, while the world point comes from the unrounded window
// position.
EngineEvent HeadlessView::mouseEvent(EventType type, Point win, int btn, bool shift) const {
    EngineEvent e;
    e.type = type;
    e.button = btn;
    e.shift = shift;
    e.winX = static_cast<int>(std::lround(win.x));
    e.winY = static_cast<int>(std::lround(win.y));
    e.world = m_cad.view().screenToWorld(win);
    return e;
}

void HeadlessView::mouseMove(Point win, int btn, bool shift) {
    m_cad.emit(mouseEvent(EventType::MouseMove, win, btn, shift));
}

void HeadlessView::mouseDown(Point win, int btn, bool shift) {
    EngineEvent e = mouseEvent(EventType::MouseDown, win, btn, shift);
    // Only the left button picks. The aperture is divided by the view's scale, e.g. 5 at scale 2
    // gives 2.5. The pick is stored and announced before the MouseDown event is emitted, so
    // handlers of that event already see it.
    if (btn == button::Left) {
        const double aperture = m_aperture / m_cad.view().scale();
        const EntityId picked = pickEntity(m_cad.drawing(), e.world, aperture);
        m_cad.setPickedEntity(picked);
        if (picked) {
            EngineEvent p;
            p.type = EventType::EntityPicked;
            p.entity = picked;
            m_cad.emit(p);
        }
    }
    m_cad.emit(e);
}

void HeadlessView::mouseUp(Point win, int btn, bool shift) {
    m_cad.emit(mouseEvent(EventType::MouseUp, win, btn, shift));
}

void HeadlessView::doubleClick(Point win, int btn) {
    m_cad.emit(mouseEvent(EventType::DoubleClick, win, btn, false));
}

void HeadlessView::keyDown(int k, int flags) {
    EngineEvent e;
    e.type = EventType::KeyDown;
    e.key = k;
    e.keyFlags = flags;
    m_cad.emit(e);
}

// The world point is mapped to the window first, so a scripted click takes the same pick path as
// real mouse input, pressing and releasing at the same spot.
void HeadlessView::clickAt(Point world, int btn, bool shift) {
    const Point win = m_cad.view().worldToScreen(world);
    mouseDown(win, btn, shift);
    mouseUp(win, btn, shift);
}

void HeadlessView::commandStart(const std::string& command) {
    EngineEvent e;
    e.type = EventType::CommandStart;
    e.command = command;
    m_cad.emit(e);
}

// The world point is passed through as given, with no conversion from the window.
void HeadlessView::commandPoint(const std::string& command, int step, Point world) {
    EngineEvent e;
    e.type = EventType::CommandPoint;
    e.command = command;
    e.step = step;
    e.world = world;
    m_cad.emit(e);
}

void HeadlessView::commandEnd(const std::string& command) {
    EngineEvent e;
    e.type = EventType::CommandEnd;
    e.command = command;
    m_cad.emit(e);
}

} // namespace dvp
