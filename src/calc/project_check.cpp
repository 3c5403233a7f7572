// The project check's run (see project_check.h): the walk of every board's circuits, the
// order of the counts, the counts themselves with their stops turned into findings, the
// demand of each board by its load schedule's rules, then the drops and currents.
#include "calc/project_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "calc/forms/frm_toprak.h"
#include "calc/project_check_electrics.h"
#include "calc/project_check_messages.h"
#include "calc/project_check_walk.h"
#include "engine/undo.h"
#include "schedule/count_board.h"
#include "schedule/count_messages.h"
#include "schedule/demand_power.h"
#include "schedule/schedule_table.h"
#include "topology/board_slots.h"
#include "topology/quiet_interaction.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// Answers as the quiet interaction does and keeps the last message, which is the count's
// reason when it stops.
class RecordingInteraction : public QuietInteraction {
public:
    Answer message(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                   Answer defaultAnswer) override {
        last = text;
        return QuietInteraction::message(text, title, buttons, icon, defaultAnswer);
    }
    std::string last;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The feed settings: the drawing's, or asked once on the calculation's setup page and kept.
FeedSettings feedSettings(Cad& cad, Interaction& ui, const ProjectCheckOptions& opt,
                          const std::string& mainBoard, bool& asked) {
    if (const auto kept = readFeedSettings(cad.drawing()))
        return *kept;
    if (!opt.askFeedSettings)
        return {};
    FrmToprak form;
    DropSetup setup;
    setup.boardName = mainBoard;
    form.showSetupPage(setup);
    ui.runForm(form);
    if (!form.setupAccepted())
        return {};
    asked = true;
    return feedSettingsOf(form.setupChoice(), nullptr);
}

} // namespace

const char* findingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::DropOverLimit:
        return "drop";
    case FindingKind::OverCapacity:
        return "current";
    case FindingKind::BoardNotReached:
        return "board_not_reached";
    case FindingKind::CountFailed:
        return "count_failed";
    case FindingKind::LineReachesNoBoard:
        return "line_reaches_no_board";
    case FindingKind::SymbolOnNoLine:
        return "symbol_on_no_line";
    case FindingKind::MissingFeedBoard:
        return "missing_feed_board";
    case FindingKind::ReversedLine:
        return "reversed_line";
    case FindingKind::FeedCycle:
        return "feed_cycle";
    }
    return "";
}

const char* severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

bool ProjectCheck::hasErrors() const {
    return count(Severity::Error) > 0;
}

size_t ProjectCheck::count(Severity severity) const {
    return static_cast<size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [&](const Finding& f) { return f.severity == severity; }));
}

ProjectCheck runProjectCheck(Cad& cad, Interaction& ui, const ProjectCheckOptions& opt) {
    ProjectCheck out;
    Drawing& d = cad.drawing();
    std::optional<LabelIndex> ownLabels;
    LabelIndex& labels = opt.labels ? *opt.labels : ownLabels.emplace(d);
    const TraceView view(d, TraceScope::Installation);
    auto labelOf = [&](EntityId b) { return view.firstAttribute(b).value_or(""); };

    const ConnectionScan scan = scanConnections(d);
    const std::vector<EntityId>& boards = scan.boards;
    const CircuitReach reach = walkAllCircuits(d, boards, labels);
    const BoardOrder order = orderBoards(reach.graph);
    out.cycles = order.cycles;

    std::string mainLabel;
    for (EntityId b : boards)
        if (mainLabel.empty() && boardKindOf(labelOf(b)) == BoardKind::Main)
            mainLabel = labelOf(b);
    out.settings = feedSettings(cad, ui, opt, mainLabel, out.settingsAsked);

    // Faults the walk met: each once, with the line or feed it concerns.
    std::map<EntityId, std::vector<EntityId>> reversedOf; // board → its reversed lines
    for (const ReversedLineAt& r : reach.reversed) {
        reversedOf[r.board].push_back(r.line);
        out.findings.push_back({FindingKind::ReversedLine,
                                Severity::Error,
                                checkmsg::reversedLine(labelOf(r.board)),
                                {r.line, r.board}});
    }
    std::map<EntityId, int> missingOf; // board → feeds on its circuits whose target is missing
    std::vector<EntityId> reportedFeeds;
    for (const MissingFeedTarget& m : reach.missing) {
        ++missingOf[m.fromBoard];
        if (std::find(reportedFeeds.begin(), reportedFeeds.end(), m.feed) != reportedFeeds.end())
            continue;
        reportedFeeds.push_back(m.feed);
        out.findings.push_back({FindingKind::MissingFeedBoard,
                                Severity::Error,
                                m.board.empty() ? checkmsg::missingCounterpart(m.label)
                                                : checkmsg::missingFeedBoard(m.label, m.board),
                                {m.feed}});
    }
    for (const std::vector<EntityId>& ring : order.cycles) {
        std::string names;
        for (EntityId b : ring)
            names += (names.empty() ? "" : " → ") + labelOf(b);
        names += " → " + labelOf(ring.front());
        out.findings.push_back(
            {FindingKind::FeedCycle, Severity::Error, checkmsg::feedCycle(names), ring});
    }

    // Lines cut off from every board; a count stopping at a circuit left without power by the
    // cut is the same fault.
    const std::vector<LooseLines> loose = looseLines(cad, reach, scan);
    std::set<EntityId> cutOff;
    for (const LooseLines& g : loose)
        cutOff.insert(g.nearBoards.begin(), g.nearBoards.end());
    std::set<EntityId> failed;
    std::map<EntityId, int> circuitNumbers;
    // Whether a board this one feeds failed its count (and so has its finding).
    auto subBoardFailed = [&](EntityId b) {
        for (const FeedEdge& e : reach.graph.edges)
            if (reach.graph.boards[e.feeding] == b && failed.count(reach.graph.boards[e.fed]))
                return true;
        return false;
    };

    // The counts, sub-boards first, as one undo step with the stored settings.
    UndoHistory& history = d.history();
    history.begin(checkmsg::kCaption);
    if (out.settingsAsked)
        storeFeedSettings(d, out.settings);
    for (EntityId b : order.order) {
        RecordingInteraction quiet;
        CountOptions co;
        co.silent = true;
        co.storeTotal = false;
        co.walk.quiet = true;
        CountResult r = linyesay(cad, b, quiet, co, &labels);
        BoardCheck bc;
        bc.handle = b;
        bc.label = labelOf(b);
        if (r.outcome == CountResult::Outcome::Listed) {
            bc.count = CountStatus::Counted;
            bc.totalW = r.total;
            // The number each circuit is listed under (its first entry).
            for (size_t i = 0; i < r.circuits.size(); ++i)
                circuitNumbers.emplace(r.circuits[i].where.line, static_cast<int>(i + 1));
            // Stored as the count stores it (the boards fed by this one read it); an unchanged
            // total leaves the drawing as it is.
            if (view.tag(b) != static_cast<int32_t>(r.total))
                cad.cadSetEntityTag(b, static_cast<int32_t>(r.total));
            ScheduleSettings ss;
            ss.demandMethod = opt.demandMethod;
            const ScheduleTable table = buildScheduleTable(
                scheduleBoardOf(cad, r), PhaseAnswer::RST, ss, 1, TableDemand::Board);
            bc.demandW = table.totals.demand.demand;
        } else {
            bc.count = CountStatus::Failed;
            bc.countMessage = quiet.last;
            failed.insert(b);
            // A stop another finding already explains is not reported twice.
            const std::string& why = quiet.last;
            const bool zeroPower = why.rfind(countmsg::kZeroPowerHead, 0) == 0;
            const bool known =
                ((why == countmsg::kReversedQuestion || zeroPower) && reversedOf.count(b)) ||
                (zeroPower && cutOff.count(b)) ||
                ((endsWith(why, countmsg::kBoardNotFoundTail) ||
                  why == countmsg::kMissingCounterpart) &&
                 missingOf.count(b)) ||
                (why == countmsg::kBoardNotCounted && subBoardFailed(b));
            if (!known) {
                // A circuit without power: the circuit after the last one counted.
                std::vector<EntityId> handles;
                if (zeroPower) {
                    const BoardCircuits all = boardCircuits(view, b);
                    size_t next = 0;
                    if (!r.circuits.empty())
                        for (size_t i = 0; i < all.circuits.size(); ++i)
                            if (all.circuits[i].line == r.circuits.back().where.line)
                                next = i + 1;
                    if (next < all.circuits.size())
                        handles.push_back(all.circuits[next].line);
                }
                handles.push_back(b);
                out.findings.push_back({FindingKind::CountFailed, Severity::Error,
                                        checkmsg::countFailed(bc.label, why), handles});
            }
        }
        out.boards.push_back(std::move(bc));
    }
    for (const std::vector<EntityId>& ring : order.cycles)
        for (EntityId b : ring) {
            BoardCheck bc;
            bc.handle = b;
            bc.label = labelOf(b);
            bc.count = CountStatus::NotCounted;
            out.boards.push_back(std::move(bc));
        }

    checkElectrics(cad, labels, reach, circuitNumbers, opt, out);
    checkConnections(cad, reach, scan, loose, out);
    // Without storing, the totals the counts needed are taken back again.
    if (opt.storeTotals)
        history.commit();
    else
        history.cancel();
    return out;
}

} // namespace dvp
