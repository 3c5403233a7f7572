// The "Linyeleri Say" command and the count of every board (see count_command.h).
#include "schedule/count_command.h"

#include <algorithm>

#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "schedule/count_messages.h"

namespace dvp {

namespace {

// One board's count in its own undo step; a cancelled count is undone whole. `report` is
// told how far through the board's circuits the count has come (0-1) and answers whether
// to go on.
CountResult countInOneStep(Cad& cad, EntityId board, Interaction& ui, LabelIndex* labels,
                           const std::function<bool(double)>& report) {
    CountOptions options;
    options.step = [&report](size_t done, size_t total) {
        return report(static_cast<double>(done) / static_cast<double>(std::max<size_t>(total, 1)));
    };
    Transaction tr(cad.drawing(), "Linyeleri Say");
    CountResult result = linyesay(cad, board, ui, options, labels);
    if (result.outcome == CountResult::Outcome::Cancelled)
        tr.cancel(); // a line reversed on the user's answer goes back as well
    return result;
}

int percentOf(double share) {
    return std::clamp(static_cast<int>(share * 100), 0, 100);
}

} // namespace

CountResult countSelectedBoard(Cad& cad, Interaction& ui, const CountCommandContext& context) {
    ui.setCaption(countmsg::kCaptionSaving);
    if (cad.cadIsModified() && context.saveIfModified)
        context.saveIfModified();
    ui.setCaption(context.caption);
    if (cad.cadSelectedCount() == 0) {
        ui.message(countmsg::kNoBoardSelected);
        cad.cadCancelCommand();
        return {};
    }
    ui.setCaption(countmsg::kCaptionCounting);
    // The bar shows only the percent: the caption keeps the count's own text.
    const CountResult result =
        countInOneStep(cad, cad.cadSelectedEntity(0), ui, context.labels, [&ui](double share) {
            ui.progress({}, percentOf(share));
            return !ui.cancelRequested();
        });
    ui.progress({}, -1);
    if (result.outcome == CountResult::Outcome::Cancelled)
        ui.setStatus(kCountCancelled);
    ui.setCaption(context.caption);
    return result;
}

std::vector<EntityId> everyBoard(const Cad& cad) {
    std::vector<EntityId> out;
    const Drawing& d = cad.drawing();
    d.forEachEntity([&](const Entity& e) {
        const auto* ins = e.tryAs<InsertGeom>();
        if (!ins)
            return;
        if (const Block* b = d.block(ins->block);
            b && blockNameEndsWith(trimBlanks(b->name), "Panosu", NameMatch::Exact))
            out.push_back(e.handle);
    });
    return out;
}

EveryBoardCount countEveryBoard(Cad& cad, Interaction& ui, const std::vector<EntityId>& boards,
                                const CountCommandContext& context) {
    EveryBoardCount out;
    const double n = static_cast<double>(std::max<size_t>(boards.size(), 1));
    for (size_t i = 0; i < boards.size() && !out.cancelled; ++i) {
        const Entity* e = cad.drawing().entity(boards[i]);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        const std::string label =
            ins && !ins->attributes.empty() ? ins->attributes.front().text.text : std::string("?");
        const std::string text = "Sayılıyor: " + label + " (" + std::to_string(i + 1) + "/" +
                                 std::to_string(boards.size()) + ")";
        out.results.push_back(countInOneStep(cad, boards[i], ui, context.labels, [&](double share) {
            ui.progress(text, percentOf((static_cast<double>(i) + share) / n));
            return !ui.cancelRequested();
        }));
        out.cancelled = out.results.back().outcome == CountResult::Outcome::Cancelled;
        if (context.counted)
            context.counted(out.results.back());
    }
    ui.progress({}, -1);
    if (out.cancelled)
        ui.setStatus(kCountCancelled);
    ui.setCaption(context.caption);
    return out;
}

} // namespace dvp
