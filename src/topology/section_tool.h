// The cross-section tool (toolbar toggle `kesit`): a tick symbol "1x Kesit" … "5x Kesit" with
// the conductor text is placed on the installation line under the cursor. A state machine
// driven by the engine's events.
#pragma once

#include <optional>
#include <string>

#include "engine/cad.h"
#include "engine/events.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kLightingSectionPrompt = "Işık Hatları için Yeni Kesit";
inline constexpr const char* kLightingSectionTitle = "Kesit Belirleme";
inline constexpr const char* kLightingSectionTooMany =
    "Kesit için 4x dan fazla değer girmişsiniz. Lütfen Kesit Butonu üzerine sağ tıklayarak "
    "düzeltin.";

// The block and conductor text for a line on `layer`; nothing for a layer that takes no
// section label. `lightingText` is the lighting default (`lightingSectionText`);
// `sectionLabel` the line's own conductor label (`coklucigiucunabak`).
struct SectionChoice {
    std::string block;
    std::string text;
};
std::optional<SectionChoice> sectionFor(const std::string& layer, const std::string& lightingText,
                                        const std::string& sectionLabel);

class SectionTool : public EventSink {
public:
    SectionTool(Cad& cad, Interaction& ui, ProgramState& state);

    // The toggle goes down: as the circuit-number tool (grips and snap off, "elkmetin" and
    // "Elektrik" current, the line command started).
    void press();
    // The right button: asks for the lighting default; a cancelled box keeps it.
    void askLightingText();
    // Mouse release over an installation line places the label there.
    void onEvent(const EngineEvent& event);
    void onEngineEvent(const EngineEvent& event) override { onEvent(event); }

    // Places the label for `line` as a release at `cursor` does; returns the block
    // reference (0 when nothing was placed).
    EntityId place(EntityId line, Point cursor);

private:
    Cad& m_cad;
    Interaction& m_ui;
    ProgramState& m_state;
};

} // namespace dvp
