// The walk of one circuit (`linyegez`): from the circuit's line at the board outwards
// through lines, luminaires, junction boxes, feeds and sub-boards, counting the consumers and
// adding up their power. The walk keeps its own stack and the set of lines and symbols it
// has passed, so a ring, a doubled line or a reversed daisy chain ends with the count's error
// message instead of running away.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/label_index.h"
#include "topology/trace_view.h"

namespace dvp {

// One circuit's entry while it is walked.
struct CircuitTotals {
    int32_t count = 0; // sockets, luminaires, sub-boards and other consumers
    int64_t power = 0; // installed power, W
    std::string kind;  // layer of the first line; "elkmotorhat" or "kolon" once met
    // Reported only by the chain of the circuit's first line and the feed symbols on it:
    std::string label;  // last socket block name, sub-board name or riser name met
    std::string demand; // demand value stored with a fed sub-board
    bool threePhase = false;
};

// Which wording the walk's error message has: the count's, or that of the walk the
// schedules run on the drawing itself.
enum class WalkWording { Count, Drawing };

struct CircuitWalkOptions {
    WalkWording wording = WalkWording::Count;
    // A walk run for another tool: a stop neither points at its place (selection, zoom)
    // nor cancels the engine command. Messages go wherever the Interaction sends them.
    bool quiet = false;
};

class CircuitWalker {
public:
    // `board` is the board being counted (reaching it again adds nothing).
    CircuitWalker(Cad& cad, const TraceView& view, const LabelIndex& labels, Interaction& ui,
                  EntityId board, CircuitWalkOptions options = {});

    // Walks one circuit from `line` (previous element none) into `totals`. On any stop
    // the message is shown and the abort flag is set; later walks return at once until
    // the flag is cleared.
    void walk(EntityId line, CircuitTotals& totals);

    bool aborted() const { return m_abort; }
    void clearAbort() { m_abort = false; }
    // The lines the last walk passed, in the order it passed them.
    const std::vector<EntityId>& walkedLines() const { return m_walked; }

private:
    struct Frame {
        enum class Kind : uint8_t { Line, FeedLabel };
        Kind kind = Kind::Line;
        EntityId entity; // the line, or the feed symbol whose label is followed
        EntityId prev;   // Line: the element the walk came from
        bool reports = true;
    };

    void stepLine(const Frame& f, CircuitTotals& t);
    void stepFeedLabel(const Frame& f, CircuitTotals& t);
    // Rules C and D: count the blocks around a luminaire or a feed symbol and queue the
    // lines there.
    void continueFromLuminaire(EntityId luminaire, EntityId arrivedOn, CircuitTotals& t,
                               bool reports);
    void continueFromFeed(EntityId feed, EntityId arrivedOn, CircuitTotals& t, bool reports);
    void pushLines(const std::vector<EntityId>& lines, EntityId prev, bool reports);

    void countSocket(EntityId e, CircuitTotals& t, bool reports, bool motorKindCounts);
    void countLuminaire(EntityId e, CircuitTotals& t, bool reports);
    void countBellTransformer(EntityId e, CircuitTotals& t);
    void countBoard(EntityId e, CircuitTotals& t, bool reports);
    void followTakeLabel(EntityId feed, const std::string& label, CircuitTotals& t, bool reports);
    void followRiserLabel(EntityId feed, const std::string& label, CircuitTotals& t, bool reports);
    void followStaircaseLabel(EntityId feed, const std::string& label, CircuitTotals& t,
                              bool reports);
    void addPower(CircuitTotals& t, double watts);
    void addCount(CircuitTotals& t, double n);
    bool checkRange(const CircuitTotals& t);

    // Stops.
    void askReversed(EntityId line);
    void walkError(Point where);
    void stop(const std::string& message, EntityId mark);
    void markEntity(EntityId e, double margin);
    void cancelCommand();

    Cad& m_cad;
    const TraceView& m_view;
    const LabelIndex& m_labels;
    Interaction& m_ui;
    EntityId m_board;
    CircuitWalkOptions m_opt;
    bool m_abort = false;
    size_t m_steps = 0;
    std::vector<Frame> m_stack;
    std::unordered_set<EntityId> m_seenLines, m_seenLuminaires, m_seenFeeds;
    std::vector<EntityId> m_walked;
};

// Rule C: what stands around a luminaire where the count looks for its lines, leaving out the
// luminaire and the line it was reached by: the rectangle of its half-sizes by block name,
// or its insertion point alone for luminaires without an outline.
std::vector<EntityId> probeAroundLuminaire(const TraceView& view, EntityId lum, EntityId arrivedOn);

// Zooms the view to the entity with a margin of `margin` drawing units around it.
void zoomToEntity(Cad& cad, EntityId e, double margin);

} // namespace dvp
