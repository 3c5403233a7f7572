// The project check's run (see project_check.h): the walk of every board's circuits, the
// order of the counts, the counts themselves with their stops turned into findings, the
// demand of each board by its load schedule's rules, then the drops and currents.
#include "calc/project_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "calc/forms/frm_toprak.h"
#include "calc/project_check_electrics.h"
#include "calc/project_check_messages.h"
#include "calc/project_check_walk.h"
#include "engine/undo.h"
#include "schedule/count_board.h"
#include "schedule/count_messages.h"
#include "schedule/demand_power.h"
#include "schedule/schedule_table.h"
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

FeedSettings settingsFromChoice(const DropChoice& c, const FeedSettings& base) {
    FeedSettings s = base;
    s.feedForm = c.feedForm;
    s.aluminium = c.aluminium;
    s.inGround = c.inGround;
    s.criticalThreePhase = c.criticalThreePhase;
    s.variant = c.variant == DropVariant::Direct ? DropVariant::One : c.variant;
    s.mainMetres = c.mainMetres;
    return s;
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
    return settingsFromChoice(form.setupChoice(), {});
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
    return static_cast<size_t>(std::count_if(findings.begin(), findings.end(),
                                             [&](const Finding& f) { return f.severity == severity; }));
}

ProjectCheck runProjectCheck(Cad& cad, Interaction& ui, const ProjectCheckOptions& opt) {
    ProjectCheck out;
    Drawing& d = cad.drawing();
    std::optional<LabelIndex> ownLabels;
    LabelIndex& labels = opt.labels ? *opt.labels : ownLabels.emplace(d);
    const TraceView view(d, TraceScope::Installation);
    auto labelOf = [&](EntityId b) { return view.firstAttribute(b).value_or(""); };

    const std::vector<EntityId> boards = findBoards(d);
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
        out.findings.push_back({FindingKind::ReversedLine, Severity::Error,
                                checkmsg::reversedLine(labelOf(r.board)), {r.line, r.board}});
    }
    std::map<EntityId, int> missingOf; // board → feeds on its circuits whose target is missing
    std::vector<EntityId> reportedFeeds;
    for (const MissingFeedTarget& m : reach.missing) {
        ++missingOf[m.fromBoard];
        if (std::find(reportedFeeds.begin(), reportedFeeds.end(), m.feed) != reportedFeeds.end())
            continue;
        reportedFeeds.push_back(m.feed);
        out.findings.push_back({FindingKind::MissingFeedBoard, Severity::Error,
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
            // Stored as the count stores it (the boards fed by this one read it); an unchanged
            // total leaves the drawing as it is.
            if (view.tag(b) != static_cast<int32_t>(r.total))
                cad.cadSetEntityTag(b, static_cast<int32_t>(r.total));
            ScheduleSettings ss;
            ss.demandMethod = opt.demandMethod;
            const ScheduleTable table = buildScheduleTable(scheduleBoardOf(cad, r), PhaseAnswer::RST,
                                                           ss, 1, TableDemand::Board);
            bc.demandW = table.totals.demand.demand;
        } else {
            bc.count = CountStatus::Failed;
            bc.countMessage = quiet.last;
            // A stop the walk has already reported is not reported twice.
            const bool known =
                (quiet.last == countmsg::kReversedQuestion && reversedOf.count(b)) ||
                ((endsWith(quiet.last, countmsg::kBoardNotFoundTail) ||
                  quiet.last == countmsg::kMissingCounterpart) &&
                 missingOf.count(b));
            if (!known)
                out.findings.push_back({FindingKind::CountFailed, Severity::Error,
                                        checkmsg::countFailed(bc.label, quiet.last), {b}});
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

    checkElectrics(cad, labels, reach, opt, out);
    checkConnections(cad, reach, out);
    // Without storing, the totals the counts needed are taken back again.
    if (opt.storeTotals)
        history.commit();
    else
        history.cancel();
    return out;
}

} // namespace dvp
