// Board entries and the send-label rewrite (see board_entries.h).
#include "topology/board_entries.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/undo.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {
// Block names compared with the current feed name and, for sends, with the block names in
// rewriteSendLabels.
constexpr const char* kTakeSymbol = "Linye Alma ile Besleme";
constexpr const char* kSendSymbol = "Linye Gonderme ile Besleme";
constexpr double kStubLength = 10;  // the stub reaches this far out from the edge
constexpr double kFeedBeyond = 2.4; // the take symbol's centre lies this far beyond the stub
} // namespace

// Draws one stub per slot along the board edge with a take symbol beyond each; the slot count is
// round(|50·sx| / 5), so sx = 1 or −1 gives 10 slots, and every take label reads "L:<board
// label>-<slot>".
int linyeleriolustur(Cad& cad, EntityId board, const ProgramState& state) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    if (!view.isBoard(board))
        return 0;
    const std::string label = view.firstAttribute(board).value_or("");
    const double th = view.rotation(board);
    const double sx = view.xScale(board);
    // Slot 1's centre lies 25·sx along the board's angle from the insertion point, 12 across at th
    // + 90°, then 2.5 back at th + 180°.
    const int n = static_cast<int>(roundHalfEven(std::abs(50 * sx) / 5));
    const Point ins = view.insertPoint(board);
    // The centre of slot 1 on the edge.
    Point k = polarPoint(th + kPi, 2.5, polarPoint(th + kPi / 2, 12, polarPoint(th, 25 * sx, ins)));
    // When the current feed is the take symbol, its angle is the axis-snapped board angle plus
    // 45°; otherwise 0.
    const double feedAngle =
        state.currentFeedName == kTakeSymbol ? snapAngleToAxes(th) + kPi / 4 : 0;

    Transaction tr(cad.drawing(), "Linyeleri Oluştur");
    for (int i = 1; i <= n; ++i) {
        // Each later slot lies 5 further along th + 180°, so slots step 5 apart along the edge.
        if (i > 1)
            k = polarPoint(th + kPi, 5, k);
        const Point e = polarPoint(th + kPi / 2, kStubLength, k);
        // The layer is set anew for every stub because the symbol insert below switches to the
        // symbols layer.
        cad.cadSetCurrentLayerByName(layer::kSocket);
        cad.cadClearVertices();
        cad.cadAddVertex(e.x, e.y);
        cad.cadAddVertex(k.x, k.y);
        cad.cadAddPolyline();
        cad.cadClearVertices();
        const Point f = polarPoint(th + kPi / 2, kFeedBeyond, e);
        cad.cadSetCurrentLayerByName(layer::kSymbols);
        const EntityId take = cad.cadInsertBlock(kTakeSymbol, f.x, f.y, 1, feedAngle);
        // A failed insert skips its label but the loop and the returned count go on.
        if (take) {
            applyLayerStyle(cad, take);
            if (const EntityId attr = cad.cadFirstAttrib(take))
                cad.cadSetAttribValue(attr, "L:" + label + "-" + std::to_string(i));
        }
    }
    // Leaves the socket layer current after the last symbol insert.
    cad.cadSetCurrentLayerByName(layer::kSocket);
    cad.cadRedraw();
    return n;
}

// Only the first selected entity counts; a non-board shows the message and cancels, and the
// caption is refreshed in both cases.
int boardEntriesCommand(Cad& cad, Interaction& ui, const ProgramState& state) {
    Transaction tr(cad.drawing(), "Linyeleri Oluştur");
    cad.cadSetCurrentLayerByName(layer::kSocket);
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    const EntityId first = cad.cadSelectedEntity(0);
    int drawn = 0;
    if (!first || !view.isBoard(first)) {
        ui.message(kNoBoardForEntriesMessage);
        cad.cadCancelCommand();
    } else {
        drawn = linyeleriolustur(cad, first, state);
    }
    ui.setCaption(state.caption());
    return drawn;
}

// Rewrites every send-symbol label of the form "L:<board>-<rest>" as "<board>/<letter><rest>";
// "L:P1-3" with letter "A" finds the dash at 4 and becomes "P1/A3".
int rewriteSendLabels(Cad& cad, const std::string& letter) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    Transaction tr(cad.drawing(), "Etiket Değişikliği");
    int changed = 0;
    for (EntityId id = cad.cadFirstEntity(); id; id = cad.cadNextEntity(id)) {
        if (!view.isBlock(id) || view.blockName(id) != kSendSymbol)
            continue;
        const EntityId attr = cad.cadFirstAttrib(id);
        const std::string label = attr ? cad.cadAttribValue(attr) : std::string();
        if (label.empty() || label.front() != 'L')
            continue;
        // The search starts after "L:", so a dash at index 2 means an empty board name and the
        // label is left alone.
        const size_t dash = label.find('-', 2);
        if (dash == std::string::npos || dash <= 2)
            continue; // no board name between "L:" and "-"
        const std::string boardName = label.substr(2, dash - 2);
        cad.cadSetAttribValue(attr, boardName + "/" + letter + label.substr(dash + 1));
        ++changed;
    }
    cad.cadRedraw();
    return changed;
}

int sendLabelRewriteCommand(Cad& cad, Interaction& ui) {
    const auto answer = ui.input(kSendLabelRewritePrompt, kSendLabelRewriteTitle, "L");
    // A cancelled or empty answer returns 0 before any transaction is opened.
    if (!answer || answer->empty())
        return 0;
    return rewriteSendLabels(cad, *answer);
}

} // namespace dvp
