// The offset, break and corner toggles and the mirror repair (see drafting_tools.h).
#include "aids/drafting_tools.h"

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/offset.h"

namespace dvp {

namespace {
constexpr const char* kPickEntity = "PICKENTITY"; // the engine's entity-pick tool
constexpr const char* kMirror = "MIRROR";

// Only point events of the pick tool count, with the command name compared case-insensitively;
// points from any other command are ignored by the tools.
bool isPick(const EngineEvent& e) {
    return e.type == EventType::CommandPoint && equalsIgnoreCase(e.command, kPickEntity);
}
} // namespace

void startEntityPick(Cad& cad) {
    // Whatever command is running is cancelled first so the pick tool takes over the clicks.
    cad.cadCancelCommand();
    cad.cadRunCommand(kPickEntity);
    cad.cadSetPrompt("");
}

// ---- Offset ----------------------------------------------------------------------------------

void OffsetTool::press() {
    // Forgets an earlier pick so the next click chooses the entity rather than the side.
    m_entity = {};
    startEntityPick(m_cad);
}

void OffsetTool::askDistance() {
    // The dialog opens with the current distance filled in.
    const auto answer = m_ui.input(kOffsetDistancePrompt, kOffsetDistanceTitle,
                                   formatNumber(m_state.offsetDistance));
    // An answer that is not a number leaves the distance as it was.
    if (answer && !trimBlanks(*answer).empty())
        if (const auto d = parseDialogNumber(*answer))
            m_state.offsetDistance = static_cast<float>(*d);
    m_cad.cadCancelCommand();
}

void OffsetTool::onEngineEvent(const EngineEvent& e) {
    if (!isPick(e))
        return;
    // The first pick event only stores and highlights the entity; the second supplies the side
    // point.
    if (!m_entity) {
        m_entity = m_cad.cadPickedEntity();
        if (m_entity)
            m_cad.cadSelectEntity(m_entity);
        return;
    }
    const EntityId entity = m_entity;
    m_entity = {};
    // The picked entity may have been erased between the two clicks.
    if (!m_cad.drawing().contains(entity))
        return;
    Transaction tr(m_cad.drawing(), "Offset");
    // The transaction is cancelled when ofsett reports no result.
    if (!ofsett(m_cad, entity, e.world, m_state.offsetDistance))
        tr.cancel();
    m_cad.cadUnselectAll();
}

// ---- Break -----------------------------------------------------------------------------------

void BreakTool::onEngineEvent(const EngineEvent& e) {
    if (!isPick(e))
        return;
    const EntityId picked = m_cad.cadPickedEntity();
    // A click that hits no entity leaves the tool waiting.
    if (!picked)
        return;
    Transaction tr(m_cad.drawing(), "Kır");
    // An empty result means the foot fell outside the line or on an end, and the transaction is
    // cancelled.
    if (breakLine(m_cad, picked, e.world).empty())
        tr.cancel();
}

// ---- Corner ----------------------------------------------------------------------------------

void CornerTool::press() {
    m_first = {};
    m_cad.cadUnselectAll();
    startEntityPick(m_cad);
}

void CornerTool::onEngineEvent(const EngineEvent& e) {
    if (!isPick(e))
        return;
    const EntityId picked = m_cad.cadPickedEntity();
    if (!picked)
        return;
    // With no first line, a first line that is gone, or the same line clicked again, this pick
    // becomes the first line, because cornerLines refuses one line used twice.
    if (!m_first || !m_cad.drawing().contains(m_first) || picked == m_first) {
        m_first = picked;
        m_firstPoint = e.world;
        m_cad.cadUnselectAll();
        m_cad.cadSelectEntity(picked);
        return;
    }
    const EntityId first = m_first;
    // The first pick is cleared before the work so the next click starts a new pair whatever the
    // outcome.
    m_first = {};
    m_cad.cadSetPrompt("");
    {
        // The transaction's scope ends before the unselect and redraw below.
        Transaction tr(m_cad.drawing(), "Fillet");
        if (!cornerLines(m_cad, first, m_firstPoint, picked, e.world))
            tr.cancel();
    }
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
}

// ---- Mirror repair ---------------------------------------------------------------------------

void MirrorRepair::onEngineEvent(const EngineEvent& e) {
    switch (e.type) {
    case EventType::CommandStart:
        // Every command start resets the state; only a mirror command takes the snapshot of the
        // current selection.
        m_snapshot.clear();
        m_added.clear();
        m_inMirror = equalsIgnoreCase(e.command, kMirror);
        if (m_inMirror)
            m_snapshot = takeMirrorSnapshot(m_cad);
        break;
    case EventType::EntityAdded:
        if (m_inMirror)
            m_added.push_back(e.entity);
        break;
    case EventType::CommandPoint:
        // The step is recorded for every command's point, and CommandEnd reads it for the mirror.
        m_lastStep = e.step;
        if (!m_inMirror || !equalsIgnoreCase(e.command, kMirror))
            break;
        // Entities chosen inside the command are still selected at its first point.
        if (e.step == 2 && m_snapshot.empty())
            m_snapshot = takeMirrorSnapshot(m_cad);
        // Step 2 is the first point of the mirror line and step 1 the second.
        if (e.step == 2)
            m_points[0] = e.world;
        else if (e.step == 1)
            m_points[1] = e.world;
        break;
    case EventType::CommandEnd: {
        if (!m_inMirror || !equalsIgnoreCase(e.command, kMirror))
            break;
        m_inMirror = false;
        // Only a mirror whose last point was the second line point is repaired; one that ended
        // earlier, with no line given, is skipped.
        if (m_lastStep != 1)
            break;
        // A mirror that kept its source made copies: they are the ones to repair.
        MirrorSnapshot targets = m_snapshot;
        // Entities added during the mirror are its copies, and their snapshot replaces the
        // selection's.
        if (!m_added.empty())
            targets = takeMirrorSnapshot(m_cad, m_added);
        if (targets.empty())
            break;
        // The repair is its own undo step, separate from the mirror.
        Transaction tr(m_cad.drawing(), "Aynala");
        repairMirror(m_cad, targets, m_points[0], m_points[1]);
        break;
    }
    default:
        break;
    }
}

} // namespace dvp
