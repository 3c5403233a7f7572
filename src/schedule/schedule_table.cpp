// The rows and totals of a load schedule (see schedule_table.h).
#include "schedule/schedule_table.h"

#include "engine/numbers.h"
#include "model/layer_names.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

std::string upperAscii(std::string_view s) {
    // Only ASCII letters are raised; other bytes stay as they are. For example, "rst" becomes
    // "RST".
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A socket circuit's remark: "Priz", or the label of a dishwasher, washing machine or oven
// socket.
std::string socketRemark(const std::string& label) {
    // A matching label gives back just the prefix word, so "Fırın 2" becomes the remark "Fırın".
    for (std::string_view special : {"Bulaşık", "Çamaşır", "Fırın"})
        if (label.starts_with(special))
            return std::string(special);
    return "Priz";
}

// The comparison is strict: a circuit of exactly 1800 W keeps the normal socket or motor fuse.
constexpr int64_t kSpecialFuseAbove = 1800; // W: sockets and motors above get the `Özel` fuse

std::string fuseText(int rating, bool threePhase) {
    // For example, a rating of 25 on a three-phase board gives "3x25".
    return (threePhase ? "3x" : "") + std::to_string(rating);
}

} // namespace

// The match is exact apart from case. Surrounding spaces are not trimmed, so " R" is rejected.
std::optional<PhaseAnswer> parsePhaseAnswer(std::string_view text) {
    const std::string u = upperAscii(text);
    if (u == "R")
        return PhaseAnswer::R;
    if (u == "S")
        return PhaseAnswer::S;
    if (u == "T")
        return PhaseAnswer::T;
    if (u == "RST")
        return PhaseAnswer::RST;
    return std::nullopt;
}

std::optional<PhaseAnswer> askPhaseAnswer(Interaction& ui) {
    // The question repeats after each unrecognised answer until a valid one is given or it is
    // cancelled. The proposed answer is "RST".
    for (;;) {
        const std::optional<std::string> answer = ui.input(kPhaseQuestion, kPhaseTitle, "RST");
        if (!answer)
            return std::nullopt;
        if (const auto phase = parsePhaseAnswer(*answer))
            return phase;
        ui.message(kPhaseWrong);
    }
}

int64_t ScheduleBoard::total() const {
    int64_t sum = 0;
    for (const ScheduleCircuit& c : circuits)
        sum += c.power;
    return sum;
}

ScheduleBoard scheduleBoardOf(const Cad& cad, const CountResult& counted) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    ScheduleBoard b;
    b.label = view.firstAttribute(counted.board).value_or("");
    b.ownDemand = view.firstAttributeTag(counted.board);
    for (const CountedCircuit& c : counted.circuits)
        b.circuits.push_back({c.totals.count, c.totals.power, c.totals.kind, c.totals.label,
                              c.totals.demand, c.totals.threePhase,
                              cad.cadPolylineLength(c.where.boardLine)});
    // Run after all circuits are collected, so a comma label can be spread over the circuits that
    // follow it.
    spreadLabelLists(b.circuits);
    return b;
}

// A label "A,B,C" that is shared by three consecutive circuits becomes A, B and C, one per
// circuit. If the run of equal labels is shorter, or would pass the end, only that circuit is
// skipped and its label is kept. For example, labels "x,y", "x,y", "z" become "x", "y", "z". Empty
// parts are kept: "a," splits into "a" and "".
void spreadLabelLists(std::vector<ScheduleCircuit>& circuits) {
    for (size_t i = 0; i < circuits.size();) {
        const std::string label = circuits[i].label;
        std::vector<std::string> names;
        for (size_t from = 0;;) {
            const size_t comma = label.find(',', from);
            names.push_back(label.substr(from, comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        if (names.size() < 2 || i + names.size() > circuits.size()) {
            ++i;
            continue;
        }
        bool run = true;
        for (size_t j = 1; j < names.size() && run; ++j)
            run = circuits[i + j].label == label;
        if (!run) {
            ++i;
            continue;
        }
        for (size_t j = 0; j < names.size(); ++j)
            circuits[i + j].label = names[j];
        i += names.size();
    }
}

// An unrecognised kind takes the previous circuit's word. For the first circuit that word is
// empty, so its row gets no count column, fuse or remark.
std::string kindWord(const std::string& kind, const std::string& previous) {
    if (kind == layer::kSocket)
        return "Priz";
    if (kind.compare(0, 8, "elkmotor") == 0)
        return "Motor";
    if (kind == layer::kLighting)
        return "Lamba";
    if (kind == "kolon")
        return "kolon";
    return previous;
}

BoardDemand outletCountDemand(std::string_view label, int64_t power, int outlets) {
    // For example, a main board of 10000 W with factor f gets a demand of 10000×f, rounded half to
    // even. The formula reads "EG=10000x" followed by the formatted factor. Other boards, and main
    // boards of 8000 W or less, go to boarddemand.
    if (boardKindOf(label) == BoardKind::Main && power > 8000) {
        const double f = simultaneityFactor(outlets);
        BoardDemand d;
        d.factor = f;
        d.demand = static_cast<int64_t>(roundHalfEven(f * static_cast<double>(power)));
        d.factorText = "Div=" + formatNumber(f);
        d.formula = "EG=" + std::to_string(power) + 'x' + formatNumber(f);
        return d;
    }
    // Without an own demand value an elevator board takes 0.55.
    return boarddemand(label, power, 0, {}, 2);
}

ScheduleTable buildScheduleTable(const ScheduleBoard& board, PhaseAnswer phase,
                                 const ScheduleSettings& settings, int variant,
                                 TableDemand demandRule) {
    ScheduleTable t;
    // Any variant other than 2 is treated as 1.
    t.variant = variant == 2 ? 2 : 1;
    t.label = board.label;
    t.phase = phase;
    t.method = settings.demandMethod;
    const bool rst = phase == PhaseAnswer::RST;
    const bool mainBoard = boardKindOf(board.label) == BoardKind::Main;
    // Per-row demands are filled only for variant 1, by the board rule, on a main board.
    const bool rowDemand = t.variant == 1 && demandRule == TableDemand::Board && mainBoard;

    std::array<int64_t, 3> sums{}; // running sums of R, S, T (answer RST)
    int64_t threePhaseTotal = 0;
    std::string word;
    for (size_t i = 0; i < board.circuits.size(); ++i) {
        const ScheduleCircuit& c = board.circuits[i];
        // Every circuit goes into t.sums with its number, whatever its kind.
        t.sums.add(static_cast<int>(i + 1), c.label, c.power, c.demand);
        ScheduleRow r;
        r.number = static_cast<int>(i + 1);
        word = kindWord(c.kind, word);
        r.word = word;
        r.power = c.power;
        r.count = c.count;
        const bool special = c.power > kSpecialFuseAbove;
        if (word == "Lamba") {
            r.countColumn = 0;
            r.remark = "Aydınlatma";
            // Variant 2 writes fixed ratings and ignores the settings.
            r.fuse = t.variant == 1 ? std::to_string(settings.lightingFuse) : "10";
            r.cable = "3x2.5 mm2";
        } else if (word == "Priz") {
            r.countColumn = 1;
            r.remark = socketRemark(c.label);
            r.fuse = t.variant == 1
                         ? std::to_string(special ? settings.specialFuse : settings.socketFuse)
                         : (special ? "20" : "16");
            r.cable = "3x2.5 mm2";
        } else if (word == "Motor") {
            r.countColumn = 2;
            r.remark = "Motor";
            r.fuse = t.variant == 1
                         ? std::to_string(special ? settings.specialFuse : settings.motorFuse)
                         : (special ? "20" : "16");
            r.cable = "3x2.5 mm2";
        } else if (word == "kolon") {
            r.countColumn = 1;
            r.remark = c.label;
            r.fuse = fuseText(t.variant == 1 ? settings.riserFuse : 32, rst);
            r.cable = "4x4 mm2";
        }
        // Motor rows, and rows with no kind word, get no per-row demand.
        if (rowDemand && word != "Motor" && !word.empty())
            r.demand = t.sums.circuits.back().demand;
        if (c.threePhase) {
            r.phase = kPhaseRST;
            threePhaseTotal += c.power;
        } else if (rst) {
            // On the RST answer, each single-phase circuit goes to the phase with the smallest
            // running sum. Ties go to the earlier phase because the comparison is strict. For
            // example, 1000, 500, 700 and 300 W go to R, S, T and then S, since the sums are then
            // 1000, 500 and 700.
            size_t least = kPhaseR;
            for (size_t p = kPhaseS; p <= kPhaseT; ++p)
                if (sums[p] < sums[least])
                    least = p;
            r.phase = least;
            sums[least] += c.power;
        } else {
            r.phase = phase == PhaseAnswer::R   ? kPhaseR
                      : phase == PhaseAnswer::S ? kPhaseS
                                                : kPhaseT;
        }
        // Rows without a count column add nothing to the counts, but their power is still
        // totalled.
        if (r.countColumn >= 0)
            t.totals.counts[size_t(r.countColumn)] += c.count;
        t.totals.power += c.power;
        t.rows.push_back(std::move(r));
    }

    ScheduleTotals& tot = t.totals;
    tot.mainFuse = fuseText(t.variant == 1 ? settings.mainFuse : 32, rst);
    tot.cable = "4x4 mm2";
    if (rst) {
        // The running sums cover only single-phase circuits. Three-phase power appears only in the
        // RST column.
        for (size_t p = kPhaseR; p <= kPhaseT; ++p)
            tot.phases[p] = sums[p];
    } else {
        const size_t p = phase == PhaseAnswer::R   ? kPhaseR
                         : phase == PhaseAnswer::S ? kPhaseS
                                                   : kPhaseT;
        // With a single phase, that phase gets everything except the three-phase circuits.
        tot.phases[p] = tot.power - threePhaseTotal;
    }
    if (threePhaseTotal != 0)
        tot.phases[kPhaseRST] = threePhaseTotal;

    if (demandRule == TableDemand::Board)
        tot.demand = boarddemand(board.label, tot.power, demandValueOf(board.ownDemand), t.sums,
                                 settings.demandMethod);
    else
        tot.demand = outletCountDemand(board.label, tot.power, static_cast<int>(tot.counts[1]));
    return t;
}

} // namespace dvp
