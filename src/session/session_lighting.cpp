// The lighting calculation opened from the selections dialog ("Özel Aydınlatma Hesabı Yap")
// for the room the luminaire layout keeps in the shared state.
#include "session/session.h"

namespace dvp {

void Session::installLighting() {}

std::optional<LightingOutcome> Session::specialLightingCalculation(const std::string& label) {
    LightingRequest request;
    request.label = label;
    request.width = m_state.roomWidth;
    request.length = m_state.roomLength;
    request.outline = m_state.roomIsOutline;
    request.perimeter = m_state.roomPerimeter;
    request.reference = m_state.roomReferencePoint;
    auto outcome = ozelAydinlatmaHesabi(m_cad, m_ui, m_options.paths, request);
    m_view->repaint();
    return outcome;
}

}  // namespace dvp
