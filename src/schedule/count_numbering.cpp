// List entries per circuit for the circuit-number tool (see count_numbering.h).
#include "schedule/count_numbering.h"

#include <optional>

#include "schedule/count_board.h"
#include "topology/quiet_interaction.h"

namespace dvp {

std::vector<int> countListEntries(Cad& cad, EntityId board, LabelIndex* kept) {
    const TraceView view(cad.drawing(), TraceScope::Installation);
    const BoardCircuits bc = boardCircuits(view, board);
    // The index is built here only when none is kept; the optional holds it on the stack for this
    // call.
    std::optional<LabelIndex> own;
    if (!kept)
        own.emplace(cad.drawing());
    const LabelIndex& labels = kept ? *kept : *own;
    QuietInteraction quiet;
    CircuitWalker walker(cad, view, labels, quiet, board, {.quiet = true});
    std::vector<int> entries;
    for (const BoardCircuit& c : bc.circuits) {
        CircuitTotals t;
        t.kind = view.layerName(c.line);
        walker.walk(c.line, t);
        // A walk that aborts still makes one entry. clearAbort lets the next circuit be walked
        // afresh, so one bad circuit does not mark every later one.
        entries.push_back(walker.aborted() ? 1 : labelEntryCount(t.label));
        walker.clearAbort();
    }
    return entries;
}

} // namespace dvp
