// Counting the circuits of a board (see count_board.h).
#include "schedule/count_board.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/text_case.h"
#include "model/element_record.h"
#include "model/layer_names.h"
#include "schedule/count_messages.h"

namespace dvp {

namespace {

// Radius of the probe around the board's insertion point.
constexpr double kBoardProbe = 0.2;

// Finds the board again where the count looks for it: every block reference at its
// insertion point must carry the board's label; the last one found is the board. Nothing
// when another symbol stands there.
std::optional<EntityId> confirmBoard(const TraceView& view, EntityId board, Point ins,
                                     const std::string& label) {
    // Starts from the given board, so if no block reference is found at the point, the board
    // itself is kept.
    EntityId found = board;
    for (EntityId id : view.probe(ins, kBoardProbe)) {
        if (!view.isBlock(id))
            continue;
        // A block reference without a first attribute is compared as empty text; the first
        // mismatch rejects the board.
        if (view.firstAttribute(id).value_or("") != label)
            return std::nullopt;
        found = id;
    }
    return found;
}

} // namespace

// One entry per comma-separated item: "A,B,C" gives 3, and a label without commas gives 1.
int labelEntryCount(const std::string& label) {
    return static_cast<int>(std::count(label.begin(), label.end(), ',')) + 1;
}

std::vector<std::string> countListLines(const std::vector<CountedCircuit>& circuits) {
    std::vector<std::string> lines;
    std::string word;
    int64_t sockets = 0, lamps = 0, power = 0;
    for (size_t i = 0; i < circuits.size(); ++i) {
        const CircuitTotals& t = circuits[i].totals;
        // An entry whose kind matches none of these keeps the previous entry's word. On the first
        // entry that word is still empty, so its count goes to neither sockets nor lamps, though
        // its power is still added.
        if (t.kind == layer::kSocket)
            word = "Priz";
        else if (t.kind.compare(0, 8, "elkmotor") == 0)
            word = "Motor";
        else if (t.kind == layer::kLighting)
            word = "Lamba";
        else if (t.kind == "kolon")
            word = "kolon";
        // any other kind keeps the word of the entry before it
        if (word == "Priz" || word == "Motor" || word == "kolon")
            sockets += t.count;
        else if (word == "Lamba")
            lamps += t.count;
        power += t.power;
        lines.push_back(std::to_string(i + 1) + " nolu linye " + std::to_string(t.count) +
                        " adet " + word + " gücü " + std::to_string(t.power) + " W");
    }
    lines.emplace_back();
    lines.push_back("Toplamda" + std::to_string(sockets) + " adet Priz ve " +
                    std::to_string(lamps) + " adet Lamba " + std::to_string(power) + " W");
    return lines;
}

CountResult linyesay(Cad& cad, EntityId board, Interaction& ui, const CountOptions& options,
                     LabelIndex* labels) {
    CountResult result;
    const Entity* ent = cad.drawing().entity(board);
    // Something that is not a block reference returns Stopped with no board and no message.
    if (!ent || ent->kind() != EntityKind::Insert)
        return result;

    // A temporary index is built only when the caller keeps none; it lives until this count
    // returns.
    std::unique_ptr<LabelIndex> ownLabels;
    if (!labels) {
        ownLabels = std::make_unique<LabelIndex>(cad.drawing());
        labels = ownLabels.get();
    }
    const TraceView view(cad.drawing(), TraceScope::Installation);
    const ElementRecord rec = elementRecordOf(cad, board, false);
    const std::string label = view.firstAttribute(board).value_or("");

    const auto confirmed = confirmBoard(view, board, {rec.x, rec.y}, label);
    if (!confirmed)
        return result;
    board = *confirmed;
    result.board = board;
    // The block name, trimmed of blanks, must end in "Panosu"; otherwise the count stops with a
    // message and the command is cancelled.
    if (!blockNameEndsWith(trimBlanks(rec.blockName), "Panosu", NameMatch::Exact)) {
        ui.message(countmsg::kOnlyBoards);
        cad.cadCancelCommand();
        return result;
    }

    const BoardCircuits bc = boardCircuits(view, board);
    if (bc.foreignLine) {
        if (!options.walk.quiet) {
            cad.cadUnselectAll();
            cad.cadSelectEntity(bc.foreignLine);
        }
        ui.message(options.foreignLineMessage ? options.foreignLineMessage
                                              : countmsg::kForeignLine);
        cad.cadCancelCommand();
        return result;
    }

    CircuitWalker walker(cad, view, *labels, ui, board, options.walk);
    for (size_t i = 0; i < bc.circuits.size(); ++i) {
        // The step callback is asked before each circuit with how many are done. A false answer
        // leaves Cancelled, with earlier entries kept and no total stored.
        if (options.step && !options.step(i, bc.circuits.size())) {
            result.outcome = CountResult::Outcome::Cancelled;
            return result;
        }
        const BoardCircuit& c = bc.circuits[i];
        CountedCircuit entry{c, {}};
        entry.totals.kind = view.layerName(c.line);
        walker.walk(c.line, entry.totals);
        // An aborted walk returns with Outcome Stopped (the default) and the circuits listed so
        // far.
        if (walker.aborted())
            return result; // the walk has shown why
        if (entry.totals.power == 0) {
            if (!options.walk.quiet) {
                cad.cadUnselectAll();
                cad.cadSelectEntity(c.line);
                zoomToEntity(cad, c.line, view.length(c.line));
            }
            ui.message(std::string(countmsg::kZeroPowerHead) + "0" + countmsg::kZeroPowerTail);
            cad.cadCancelCommand();
            return result;
        }
        // A circuit whose label names k boards is pushed k times as identical entries; for
        // example, "P1,P2" gives two.
        const int k = labelEntryCount(entry.totals.label);
        for (int j = 0; j < k; ++j)
            result.circuits.push_back(entry);
    }

    int64_t total = 0;
    for (const CountedCircuit& c : result.circuits)
        total += c.totals.power;
    // The total must fit the board's 32-bit tag. Outside that range the count stops with the walk
    // error, leaves total at 0 and stores nothing.
    if (total > std::numeric_limits<int32_t>::max() ||
        total < std::numeric_limits<int32_t>::min()) {
        ui.message(options.walk.wording == WalkWording::Count ? countmsg::kWalkErrorCount
                                                              : countmsg::kWalkErrorDrawing);
        cad.cadCancelCommand();
        return result;
    }
    if (!options.silent)
        result.list = countListLines(result.circuits);
    result.total = total;
    if (options.storeTotal)
        cad.cadSetEntityTag(board, static_cast<int32_t>(total));
    result.outcome = CountResult::Outcome::Listed;
    return result;
}

} // namespace dvp
