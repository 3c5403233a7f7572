// Feed-symbol tools (see feed_tools.h).
#include "topology/feed_tools.h"

#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/feed_label.h"
#include "topology/trace_view.h"

namespace dvp {

// The selection order matters: entity 0 must be the text and entity 1 the feed symbol. Any other
// selection count returns before the selection is touched.
FeedTextOutcome attachTextToFeed(Cad& cad, Interaction& ui) {
    if (cad.cadSelectedCount() != 2)
        return FeedTextOutcome::NotTwoChosen;
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    const EntityId text = cad.cadSelectedEntity(0), feed = cad.cadSelectedEntity(1);
    const Entity* t = cad.drawing().entity(text);
    // The outcome stays Refused unless both checks pass. Each refusing branch shows its own
    // message.
    FeedTextOutcome out = FeedTextOutcome::Refused;
    if (!t || t->kind() != EntityKind::Text) {
        ui.message(kTextFirstMessage);
    } else if (!view.isFeed(feed)) {
        ui.message(kFeedSecondMessage);
    } else {
        // The transaction makes the label write one undo step. It ends with this block, so it
        // closes before the unselect and redraw.
        Transaction tr(cad.drawing(), "Besleme Yazısı");
        writeFeedLabel(cad, feed, t->as<TextGeom>().text);
        out = FeedTextOutcome::Attached;
    }
    // This also runs after a refusal, so a wrong pick must be selected again from the start.
    cad.cadUnselectAll();
    cad.cadRedraw();
    return out;
}

std::vector<std::string> feedSymbolNames(const Cad& cad) {
    std::vector<std::string> names;
    for (BlockId b = cad.cadFirstBlock(); b; b = cad.cadNextBlock(b)) {
        const std::string name = cad.cadBlockName(b);
        // The name is trimmed before it is compared. A block named "X Besleme " with a trailing
        // blank is listed as "X Besleme".
        if (endsWithIgnoreCase(trimBlanks(name), "Besleme"))
            names.emplace_back(trimBlanks(name));
    }
    return names;
}

bool refuseFeedDeletion(Cad& cad, Interaction& ui) {
    const size_t n = cad.cadSelectedCount();
    // Counts outside 2–19 return false without looking at the entities. A lone feed symbol may be
    // erased, and that case is covered by the point the note functions keep.
    if (n < 2 || n > 19)
        return false;
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    // The first feed symbol found stops the loop, so one message is shown however many feeds are
    // selected.
    for (EntityId id : cad.selection().items())
        if (view.isFeed(id)) {
            ui.message(kDeleteFeedsMessage);
            cad.cadCancelCommand();
            return true;
        }
    return false;
}

void noteOnlySelectedFeed(const Cad& cad, ProgramState& state) {
    const auto& items = cad.selection().items();
    if (items.size() != 1)
        return;
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    if (view.isFeed(items.front()))
        state.selectedFeedPoint = view.insertPoint(items.front());
}

void notePickedFeed(const Cad& cad, ProgramState& state, EntityId picked) {
    // The point is reset first, so any pick that fails the test below clears a point noted
    // earlier.
    state.selectedFeedPoint = {kNoFeedPoint, kNoFeedPoint};
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    const auto& items = cad.selection().items();
    if (items.size() == 1 && items.front() == picked && view.isFeed(picked))
        state.selectedFeedPoint = view.insertPoint(picked);
}

} // namespace dvp
