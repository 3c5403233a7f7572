// A view without a screen: it turns mouse and key input given in window pixels into the
// engine events a real view emits (with the picked entity and drawing coordinates), so
// tools can be driven by tests and by the command-line program.
#pragma once

#include "engine/cad.h"

namespace dvp {

class HeadlessView {
public:
    explicit HeadlessView(Cad& cad) : m_cad(cad) {}

    // Pick aperture in pixels for the entity under the cursor.
    void setPickAperture(int pixels) { m_aperture = pixels; }

    void mouseMove(Point win, int button = 0, bool shift = false);
    void mouseDown(Point win, int button = button::Left, bool shift = false);
    void mouseUp(Point win, int button = button::Left, bool shift = false);
    void doubleClick(Point win, int button = button::Left);
    void keyDown(int key, int flags = 0);
    // The same, given in drawing coordinates.
    void clickAt(Point world, int button = button::Left, bool shift = false);

    void commandStart(const std::string& command);
    void commandPoint(const std::string& command, int step, Point world);
    void commandEnd(const std::string& command);

private:
    EngineEvent mouseEvent(EventType type, Point win, int button, bool shift) const;
    Cad& m_cad;
    int m_aperture = 4;
};

} // namespace dvp
