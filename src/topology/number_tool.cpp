// The circuit-number tool (see number_tool.h).
#include "topology/number_tool.h"

#include "engine/undo.h"
#include "model/layer_names.h"
#include "model/layers.h"

namespace dvp {

namespace {
constexpr const char* kLineCommand = "LINE"; // the engine's line command
constexpr double kBeyondLeader = 6;          // the label's centre lies this far beyond the leader
constexpr double kCircleRadius = 6;
constexpr double kSquareSide = 11;
} // namespace

CircuitNumberTool::CircuitNumberTool(Cad& cad, Interaction& ui, CircuitEntryCounter entries)
    : m_cad(cad), m_ui(ui), m_entries(std::move(entries)) {}

// Clearing the line picked in an earlier session means the next mouse release decides which line
// gets numbered; the line command is then started so the user can draw a leader.
void CircuitNumberTool::press() {
    m_cad.cadSetParam("grips", 0);
    m_cad.cadSetObjectSnapOn(false);
    m_cad.cadSetCurrentLayerByName(layer::kTexts);
    useElectricalTextStyle(m_cad);
    m_cad.cadUnselectAll();
    m_line = {};
    restartLine();
}

void CircuitNumberTool::switchFrame() {
    m_frame = m_frame == NumberFrame::Circle ? NumberFrame::Square : NumberFrame::Circle;
}

void CircuitNumberTool::restartLine() {
    m_cad.cadRunCommand(kLineCommand);
}

// A release over an entity only records it and leaves the running line command alone; a release
// over nothing clears the prompt and starts the line command again.
void CircuitNumberTool::onEvent(const EngineEvent& event) {
    switch (event.type) {
    case EventType::MouseUp:
        if (const EntityId picked = m_cad.cadPickedEntity()) {
            m_line = picked;
        } else {
            m_cad.cadSetPrompt("");
            restartLine();
        }
        break;
    case EventType::EntityAdded: {
        const Entity* e = m_cad.drawing().entity(event.entity);
        // Only straight line entities count as leaders; added entities of other kinds, such as the
        // label's text, are ignored here.
        if (e && e->kind() == EntityKind::Line)
            label(event.entity);
        break;
    }
    default:
        break;
    }
}

void CircuitNumberTool::label(EntityId leader) {
    const Point a = m_cad.cadLineStart(leader), b = m_cad.cadLineEnd(leader);
    const double alpha = vuGetAngle(a, b);
    // The label centre lies on the leader's direction, kBeyondLeader past its end: a leader from
    // (0,0) to (10,0) gives alpha 0 and x = (16,0).
    const Point x = b + unitVector(alpha) * kBeyondLeader;

    const CircuitNumberOutcome found = LinyeNoBul(m_cad, m_line, m_ui, m_entries);
    m_lastNumber = found.number;
    // A number of 0 means nothing was found. The message is skipped when the pick hit a symbol,
    // and the command is cancelled before the leader is erased, so no bare leader is left.
    if (found.number == 0) {
        if (!found.pickedSymbol)
            m_ui.message(kCircuitNumberNotFoundMessage);
        m_cad.cadUnselectAll();
        m_cad.cadCancelCommand();
        m_cad.cadEraseEntity(leader);
        m_cad.cadRedraw();
        restartLine();
        return;
    }
    {
        // The text and its frame are one undo step, which ends at the closing brace before the
        // redraw.
        Transaction tr(m_cad.drawing(), "Linye Numarası");
        const std::string text = std::to_string(found.number);
        // Numbers above 9 are written with height 6 and shifted 4.5 left and 2.5 down from x;
        // single digits use height 7, shifted 3.1 left and 3.6 down.
        if (found.number > 9)
            m_cad.cadAddText(text, x.x - 4.5, x.y - 2.5, 6);
        else
            m_cad.cadAddText(text, x.x - 3.1, x.y - 3.6, 7);
        if (m_frame == NumberFrame::Circle)
            m_cad.cadAddCircle(x.x, x.y, kCircleRadius);
        else
            m_cad.cadAddRectangle(x, kSquareSide, kSquareSide, alpha);
    }
    m_cad.cadRedraw();
    // Enter ends the line command that drew the leader, keeping it and the label: starting
    // the command anew would cancel it, and a cancelled command takes back what it drew.
    m_cad.cadSetPrompt(" ");
    restartLine();
}

} // namespace dvp
