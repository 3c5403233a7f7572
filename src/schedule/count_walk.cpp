// The walk of one circuit (see count_walk.h). The rules, by what touches vertex 0 of a line:
// A — exactly one element: follow a line, count a socket, luminaire or sub-board, go on
// through a luminaire (C) or a feed symbol (D) and follow a feed's label; B — several
// elements: count the blocks standing there and walk every line there.
#include "schedule/count_walk.h"

#include <algorithm>
#include <limits>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/feed_label.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "schedule/count_messages.h"
#include "symbols/luminaire_label.h"
#include "topology/feed_label_grammar.h"

namespace dvp {

namespace {

// Probe half-sizes and reaches are in drawing units. The vertex probe is a square 0.4 wide centred
// on vertex 0, so a line reaches its consumer only if their geometry meets within 0.2 of that
// vertex.
constexpr double kVertexProbe = 0.2; // half-size of the probe at a line's consumer end
// Rule B counts a block only if its insertion point lies within this distance of vertex 0. This
// keeps out blocks whose outline merely crosses the probe.
constexpr double kBlockReach = 2.4;  // rule B: blocks standing this near the vertex
constexpr double kFeedProbe = 2.42;  // rule D: half-size of the probe around a feed symbol
// A last guard besides the sets of passed lines and symbols, which already bound the walk.
constexpr size_t kMaxSteps = 10'000'000;
// The circuit table holds the element count in 16 bits and the power in 32 bits.
constexpr int64_t kMaxCount = std::numeric_limits<int16_t>::max();
// Sums are checked against these limits in addPower and addCount before they are stored, so the
// table's 16-bit count and 32-bit power fields never overflow.
constexpr int64_t kMaxPower = std::numeric_limits<int32_t>::max();

constexpr std::string_view kSocketKind = layer::kSocket;
constexpr std::string_view kLightKind = layer::kLighting;
constexpr std::string_view kMotorKind = layer::kMotor;
// The kind a circuit takes once a sub-board or riser is met. From then on only lines of this layer
// or the lighting layer are followed, and sockets, luminaires and bell transformers no longer
// count.
constexpr std::string_view kBoardKind = "kolon";
constexpr std::string_view kRiser3F = layer::kRiser3F;

// Rule C: the half-sizes (x, y) of the rectangle probed around a luminaire, by block name.
struct LuminaireReach {
    std::string_view name;
    double hx, hy;
};
// Names must match exactly after trimming blanks. A luminaire not listed here is probed at its
// insertion point alone.
constexpr LuminaireReach kLuminaireReach[] = {
    {"Fluoresant 40 W Armatür", 50, 2},
    {"Fluoresant 20 W Armatür", 25, 2},
    {"Fluoresant Simit Armatür", 25, 25},
    {"Sensörlü Armatür", 10, 10},
    {"Avize Armatür", 9, 9},
};

// The walk's block classes are chosen by name ending: "Panosu", "Priz", "Armatür", "Besleme".
bool endsWith(std::string_view name, std::string_view ending) {
    return blockNameEndsWith(name, ending, NameMatch::Exact);
}

// Reverses a line's direction in place: vertices in reverse order, bulges turned round.
void reverseLine(Drawing& d, EntityId line) {
    d.modify(line, [](Entity& e) {
        if (auto* l = e.tryAs<LineGeom>()) {
            std::swap(l->a, l->b);
            return;
        }
        auto* p = e.tryAs<PolylineGeom>();
        if (!p || p->vertices.empty())
            return;
        // Reads from a copy, because the vertices are overwritten in place. Bulge j belongs to the
        // segment from vertex j to j+1, so the reversed segment n-1-j to n-2-j takes the old bulge
        // n-2-j, negated.
        const std::vector<Vertex> old = p->vertices;
        const size_t n = old.size();
        for (size_t j = 0; j < n; ++j) {
            p->vertices[j].p = old[n - 1 - j].p;
            // Example with n = 3 and vertices A, B, C with bulges bA, bB, bC: the result is
            // C(-bB), B(-bA), A(0).
            p->vertices[j].bulge = j + 1 < n ? -old[n - 2 - j].bulge : 0;
        }
        // In a closed polyline the closing segment C→A becomes A→C. It now starts at the last
        // vertex A, so it takes -bC.
        if (p->closed)
            p->vertices[n - 1].bulge = -old[n - 1].bulge;
    });
}

} // namespace

std::vector<EntityId> probeAroundLuminaire(const TraceView& view, EntityId lum,
                                           EntityId arrivedOn) {
    const Point ins = view.insertPoint(lum);
    const std::string name(trimBlanks(view.blockName(lum)));
    double hx = 0, hy = 0;
    // There is no break, so a later matching row would win. The names in the table are distinct.
    for (const LuminaireReach& r : kLuminaireReach)
        if (name == r.name) {
            hx = r.hx;
            hy = r.hy;
        }
    if (hx == 0 && hy == 0) {
        const Point at[1] = {ins};
        return view.probePolygon(at, {lum, arrivedOn});
    }
    // Example: "Fluoresant 40 W Armatür" inserted at (100, 50) probes x 50..150 and y 48..52. The
    // rectangle is axis-aligned and ignores the block's rotation.
    const Point rect[4] = {{ins.x - hx, ins.y + hy},
                           {ins.x + hx, ins.y + hy},
                           {ins.x + hx, ins.y - hy},
                           {ins.x - hx, ins.y - hy}};
    return view.probePolygon(rect, {lum, arrivedOn});
}

void zoomToEntity(Cad& cad, EntityId e, double margin) {
    Box box = cad.drawing().extentsOf(e);
    // An entity with no extents leaves the view untouched.
    if (box.empty())
        return;
    box.min = box.min - Vec{margin, margin};
    box.max = box.max + Vec{margin, margin};
    cad.view().zoomToBox(box, 0);
    cad.cadRedraw();
}

CircuitWalker::CircuitWalker(Cad& cad, const TraceView& view, const LabelIndex& labels,
                             Interaction& ui, EntityId board, CircuitWalkOptions options)
    : m_cad(cad), m_view(view), m_labels(labels), m_ui(ui), m_board(board), m_opt(options) {}

// Each call resets the passed sets, so the ring and duplicate checks apply within one circuit
// only, while m_abort carries across calls.
void CircuitWalker::walk(EntityId line, CircuitTotals& t) {
    m_walked.clear();
    m_seenLines.clear();
    m_seenLuminaires.clear();
    m_seenFeeds.clear();
    m_stack.clear();
    m_steps = 0;
    if (m_abort)
        return;
    // The first frame has no previous element and reports, so the circuit's label, demand and
    // phase come from its own chain.
    m_stack.push_back({Frame::Kind::Line, line, {}, true});
    while (!m_stack.empty() && !m_abort) {
        // The frame is copied before popping because the step pushes new frames onto the same
        // vector.
        const Frame f = m_stack.back();
        m_stack.pop_back();
        // Exceeding the step limit stops the walk through walkError, which sets m_abort.
        if (++m_steps > kMaxSteps) {
            walkError(m_view.insertPoint(f.entity));
            break;
        }
        if (f.kind == Frame::Kind::Line)
            stepLine(f, t);
        else
            stepFeedLabel(f, t);
    }
    m_stack.clear();
}

void CircuitWalker::pushLines(const std::vector<EntityId>& lines, EntityId prev, bool reports) {
    // Pushing in reverse makes the stack pop the lines in the order the probe returned them, so
    // the walk is depth-first in probe order.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        m_stack.push_back({Frame::Kind::Line, *it, prev, reports});
}

void CircuitWalker::stepLine(const Frame& f, CircuitTotals& t) {
    const EntityId line = f.entity;
    const Point v0 = m_view.firstVertex(line);
    // The line is marked as passed before it is probed. A second arrival at it is reported as an
    // error rather than walked twice.
    if (!m_seenLines.insert(line).second) {
        // The same line again: a ring, a doubled line or a line drawn the wrong way round
        // between two consumers.
        walkError(v0);
        return;
    }
    m_walked.push_back(line);
    // The line itself is excluded, so `found` holds only what touches vertex 0. When it is empty,
    // the line is the end of a branch.
    const std::vector<EntityId> found = m_view.probe(v0, kVertexProbe, {line});
    if (found.empty())
        return;

    if (found.size() == 1) {
        const EntityId e = found.front();
        // The only element at vertex 0 is the one the walk came from. This means the line starts
        // at its predecessor, i.e. it is drawn the wrong way round.
        if (e == f.prev) {
            askReversed(line);
            return;
        }
        if (m_view.isLine(e)) {
            const std::string layer = m_view.layerName(e);
            // A line on another layer ends this branch silently.
            if (layer == t.kind || layer == kLightKind)
                pushLines({e}, line, f.reports);
            return;
        }
        if (!m_view.isBlock(e))
            return;
        const std::string name(trimBlanks(m_view.blockName(e)));
        if (endsWith(name, "Panosu")) {
            // Reaching the board being counted adds nothing, so a line returning to it is not
            // counted as a sub-board.
            if (e != m_board)
                countBoard(e, t, f.reports);
        } else if (endsWith(name, "Priz")) {
            countSocket(e, t, f.reports, true);
        } else if (endsWith(name, "Armatür")) {
            countLuminaire(e, t, f.reports);
            // The luminaire is counted first, then its surroundings are searched for further lines
            // (rule C).
            continueFromLuminaire(e, line, t, f.reports);
        } else if (endsWith(name, "Besleme")) {
            // These two feed symbols carry no label to follow. The frame is pushed before
            // continueFromFeed pushes its lines, so the label is followed only after every branch
            // found around the symbol.
            if (name != "Buat ile Besleme" && name != "Klemens Kutusu Besleme")
                m_stack.push_back({Frame::Kind::FeedLabel, e, line, f.reports}); // after D
            continueFromFeed(e, line, t, f.reports);
        }
        return;
    }

    // Rule B: several elements at the vertex.
    std::vector<EntityId> lines;
    for (EntityId e : found) {
        if (m_view.isLine(e)) {
            lines.push_back(e);
            continue;
        }
        // Blocks in the probe but farther than kBlockReach from the vertex are skipped.
        if (!m_view.isBlock(e) || distance(m_view.insertPoint(e), v0) > kBlockReach)
            continue;
        const std::string name(trimBlanks(m_view.blockName(e)));
        if (endsWith(name, "Panosu"))
            continue;
        // In rule B, sockets are counted only on a socket circuit (motorKindCounts false). In
        // rules A and D, motor circuits count them as well.
        if (name == "Zil Trafosu zyf")
            countBellTransformer(e, t);
        else if (endsWith(name, "Priz"))
            countSocket(e, t, f.reports, false);
        else if (endsWith(name, "Armatür"))
            countLuminaire(e, t, f.reports);
        // A count can stop the walk (e.g. a sum out of range). Checking here keeps the remaining
        // blocks from adding to totals of an aborted walk.
        if (m_abort)
            return;
    }
    pushLines(lines, line, f.reports);
}

void CircuitWalker::continueFromLuminaire(EntityId lum, EntityId arrivedOn, CircuitTotals& t,
                                          bool reports) {
    if (m_abort)
        return;
    const Point ins = m_view.insertPoint(lum);
    // A luminaire reached twice, e.g. by a ring through two of its lines, stops the walk.
    if (!m_seenLuminaires.insert(lum).second) {
        walkError(ins);
        return;
    }
    const std::vector<EntityId> found = probeAroundLuminaire(m_view, lum, arrivedOn);
    std::vector<EntityId> lines;
    for (EntityId e : found) {
        if (m_view.isLine(e)) {
            lines.push_back(e);
            continue;
        }
        const std::string n(trimBlanks(m_view.blockName(e)));
        if (endsWith(n, "Panosu"))
            continue;
        if (endsWith(n, "Priz"))
            countSocket(e, t, reports, false);
        else if (endsWith(n, "Armatür"))
            countLuminaire(e, t, reports);
        if (m_abort)
            return;
    }
    // Lines leaving a luminaire are queued with reports false and with the luminaire as their
    // previous element. A line pointing back at the luminaire therefore triggers the reversed-line
    // question.
    pushLines(lines, lum, false);
}

void CircuitWalker::continueFromFeed(EntityId feed, EntityId arrivedOn, CircuitTotals& t,
                                     bool reports) {
    if (m_abort)
        return;
    const Point ins = m_view.insertPoint(feed);
    if (!m_seenFeeds.insert(feed).second) {
        walkError(ins);
        return;
    }
    std::vector<EntityId> found;
    // The name is compared after trimming blanks, the same way it was chosen in stepLine.
    if (trimBlanks(m_view.blockName(feed)) == "Klemens Kutusu Besleme") {
        // The terminal box's outline: 16 units each way along its axis, 21 deep.
        const double th = m_view.rotation(feed);
        // In the symbol's own axes the outline runs (16,0), (16,21), (-16,21), (-16,0), then back
        // through the insertion point (0,0).
        const Point p0 = polarPoint(th, 16, ins);
        const Point p1 = polarPoint(th + kPi / 2, 21, p0);
        const Point p2 = polarPoint(th + kPi, 32, p1);
        const Point p3 = polarPoint(th - kPi / 2, 21, p2);
        const Point outline[5] = {p0, p1, p2, p3, ins};
        found = m_view.probePolygon(outline, {feed, arrivedOn});
    } else {
        found = m_view.probe(ins, kFeedProbe, {feed, arrivedOn});
    }
    std::vector<EntityId> lines;
    for (EntityId e : found) {
        if (m_view.isLine(e)) {
            lines.push_back(e);
            continue;
        }
        const std::string n(trimBlanks(m_view.blockName(e)));
        if (endsWith(n, "Panosu"))
            continue;
        if (endsWith(n, "Priz"))
            countSocket(e, t, reports, true);
        else if (n == "Zil Trafosu zyf")
            countBellTransformer(e, t);
        else if (endsWith(n, "Armatür"))
            countLuminaire(e, t, reports);
        if (m_abort)
            return;
    }
    // As with luminaires, the feed's lines no longer report.
    pushLines(lines, feed, false);
}

void CircuitWalker::stepFeedLabel(const Frame& f, CircuitTotals& t) {
    // A missing attribute gives an empty label, and the frame then does nothing.
    const std::string label = m_view.firstAttribute(f.entity).value_or("");
    if (label.empty())
        return;
    // The first letter chooses how the label is followed. Any other letter adds nothing.
    switch (label.front()) {
    case 'L':
        followTakeLabel(f.entity, label, t, f.reports);
        break;
    case 'T':
        followRiserLabel(f.entity, label, t, f.reports);
        break;
    case 'M':
        followStaircaseLabel(f.entity, label, t, f.reports);
        break;
    default:
        break;
    }
}

void CircuitWalker::followTakeLabel(EntityId feed, const std::string& label, CircuitTotals& t,
                                    bool reports) {
    EntityId other;
    // The counterpart is the first other feed carrying the same label whose entity still exists.
    // If no such feed is found, the walk stops with a message pointing at this feed.
    for (EntityId c : m_labels.feeds(label))
        if (c != feed && m_view.entity(c)) {
            other = c;
            break;
        }
    if (!other) {
        stop(countmsg::kMissingCounterpart, feed);
        return;
    }
    m_ui.setStatus(readFeedLabel(m_cad, other).value_or(""));
    // No arrival line is excluded, because the walk jumps to the counterpart without a line.
    // Reaching the same counterpart twice ends in walkError through m_seenFeeds.
    continueFromFeed(other, {}, t, reports);
}

void CircuitWalker::followRiserLabel(EntityId feed, const std::string& label, CircuitTotals& t,
                                     bool reports) {
    const FeedLabel riser = parseFeedLabel(label);
    EntityId board;
    // The riser counts as one element with the stored power of the first existing board indexed
    // under the label's equivalent name.
    for (EntityId c : m_labels.boards(riser.equivalent))
        if (m_view.entity(c)) {
            board = c;
            break;
        }
    if (!board) {
        stop(riser.equivalent + countmsg::kBoardNotFoundTail, feed);
        return;
    }
    const int32_t power = m_view.tag(board);
    // A board whose tag is 0 has no stored power and stops the walk.
    if (power == 0) {
        stop(countmsg::kBoardNotCounted, board);
        return;
    }
    addCount(t, 1);
    addPower(t, power);
    if (reports) {
        t.label = riser.fed;
        // The riser feeds the board it names: its demand value is that board's.
        t.demand = m_view.firstAttributeTag(board);
        // The three-phase check reads t.kind before it is overwritten with kBoardKind.
        if (t.kind == kRiser3F)
            t.threePhase = true;
    }
    t.kind = kBoardKind;
}

void CircuitWalker::followStaircaseLabel(EntityId feed, const std::string& label, CircuitTotals& t,
                                         bool reports) {
    const FeedLabel stair = parseFeedLabel(label);
    // An incomplete staircase label is a walk error rather than a zero contribution.
    if (!stair.complete) {
        walkError(m_view.insertPoint(feed));
        return;
    }
    // Example: 4 floors × 3 lamps of 60 W add 12 elements and 720 W.
    addCount(t, stair.floors * stair.lamps);
    addPower(t, stair.watts * stair.floors * stair.lamps);
    if (reports)
        t.label.clear();
}

void CircuitWalker::countSocket(EntityId e, CircuitTotals& t, bool reports, bool motorKindCounts) {
    // Sockets count on a socket circuit, and on a motor circuit only when the caller allows it.
    if (!(t.kind == kSocketKind || (motorKindCounts && t.kind == kMotorKind)))
        return;
    const std::string name(trimBlanks(m_view.blockName(e)));
    addCount(t, 1);
    // The power is the number the socket's first attribute starts with.
    addPower(t, parseLeadingNumber(m_view.firstAttribute(e).value_or("")));
    if (reports)
        t.label = name;
    // A motor socket turns the circuit into a motor circuit. After that, rule B and C sockets no
    // longer count, while rule A and D ones still do.
    if (name == "Motor Tek Faz Priz" || name == "Motor 3 Faz Priz")
        t.kind = kMotorKind;
    if (reports && (name == "Motor 3 Faz Priz" || name == "Üç Faz Topraklı Priz"))
        t.threePhase = true;
}

void CircuitWalker::countLuminaire(EntityId e, CircuitTotals& t, bool reports) {
    if (t.kind != kLightKind)
        return;
    // The label is parsed with the interaction passed in, so parsing may itself talk to the user.
    const LuminaireLabel lum = parseLuminaireLabel(m_view.firstAttribute(e).value_or(""), m_ui);
    addCount(t, 1);
    addPower(t, lum.luminairePowerValue);
    if (reports)
        t.label.clear();
}

void CircuitWalker::countBellTransformer(EntityId e, CircuitTotals& t) {
    if (t.kind != kSocketKind && t.kind != kLightKind)
        return;
    // A transformer without a stored tag counts as 40 W.
    const int32_t tag = m_view.tag(e);
    addCount(t, 1);
    addPower(t, tag != 0 ? tag : 40);
}

void CircuitWalker::countBoard(EntityId e, CircuitTotals& t, bool reports) {
    const int32_t power = m_view.tag(e);
    // The sub-board's power is its stored tag. A tag of 0 stops the whole walk.
    if (power == 0) {
        stop(countmsg::kBoardNotCounted, e);
        return;
    }
    addCount(t, 1);
    addPower(t, power);
    if (reports) {
        t.label = m_view.firstAttribute(e).value_or("");
        t.demand = m_view.firstAttributeTag(e);
        if (t.kind == kRiser3F)
            t.threePhase = true;
    }
    // This is set even on non-reporting chains, so everything after a sub-board contributes only
    // boards and labels.
    t.kind = kBoardKind;
}

// The table keeps whole watts and a whole element count: each addition is rounded the way
// an assignment to an integer rounds (halves to even).
void CircuitWalker::addPower(CircuitTotals& t, double watts) {
    // Example: 10 + 2.5 gives 12.5, which rounds to 12.
    const double sum = roundHalfEven(static_cast<double>(t.power) + watts);
    // The negated test also catches NaN, which fails both comparisons. On failure the total keeps
    // its old value and the walk aborts, pointing at the last line passed.
    if (!(sum >= -kMaxPower && sum <= kMaxPower)) {
        walkError(m_walked.empty() ? Point{} : m_view.firstVertex(m_walked.back()));
        return;
    }
    t.power = static_cast<int64_t>(sum);
}

void CircuitWalker::addCount(CircuitTotals& t, double n) {
    const double sum = roundHalfEven(static_cast<double>(t.count) + n);
    // The count limit is the int16 maximum, 32767, even though the field is int32.
    if (!(sum >= -kMaxCount && sum <= kMaxCount)) {
        walkError(m_walked.empty() ? Point{} : m_view.firstVertex(m_walked.back()));
        return;
    }
    t.count = static_cast<int32_t>(sum);
}

void CircuitWalker::markEntity(EntityId e, double margin) {
    // In quiet mode, or for a null id, nothing is selected or zoomed.
    if (m_opt.quiet || !e)
        return;
    m_cad.cadUnselectAll();
    m_cad.cadSelectEntity(e);
    // A negative margin selects without zooming. stop passes -1, askReversed passes the line's
    // length.
    if (margin >= 0)
        zoomToEntity(m_cad, e, margin);
}

void CircuitWalker::stop(const std::string& message, EntityId mark) {
    markEntity(mark, -1);
    m_ui.message(message);
    // The engine command is cancelled before the flag is set. Both happen for every stop, whatever
    // the message.
    cancelCommand();
    m_abort = true;
}

void CircuitWalker::cancelCommand() {
    if (!m_opt.quiet)
        m_cad.cadCancelCommand();
}

void CircuitWalker::askReversed(EntityId line) {
    markEntity(line, m_view.length(line));
    const Answer a = m_ui.message(countmsg::kReversedQuestion, countmsg::kReversedTitle,
                                  Buttons::YesNo, Icon::Question, Answer::No);
    // The reversal and the restyle happen inside one Transaction on the drawing, which closes at
    // the brace. Either answer ends the walk, so a reversed line is corrected only for the next
    // count.
    if (a == Answer::Yes) {
        Transaction tr(m_cad.drawing(), countmsg::kReversedTitle);
        reverseLine(m_cad.drawing(), line);
        applyLayerStyle(m_cad, line);
    }
    cancelCommand();
    m_abort = true;
}

void CircuitWalker::walkError(Point where) {
    // The message is shown even in quiet mode. Only the selection and the engine cancel are
    // suppressed.
    m_ui.message(m_opt.wording == WalkWording::Count ? countmsg::kWalkErrorCount
                                                     : countmsg::kWalkErrorDrawing);
    cancelCommand();
    m_abort = true;
    if (m_opt.quiet)
        return;
    // Point at the place: what lies within 0.2 of it.
    m_cad.cadUnselectAll();
    // The probe square's corners become a selection polygon. The vertex list is cleared before and
    // after so no stale vertices remain.
    m_cad.cadClearVertices();
    for (Point p : probeSquare(where, kVertexProbe))
        m_cad.cadAddVertex(p.x, p.y);
    m_cad.cadSelectByPolygon();
    m_cad.cadClearVertices();
}

} // namespace dvp
