// Making an architect's plan light enough to draw on: the clean-up tool (keep only what is
// visible, delete hidden layers) and the layer isolation tool; also the purge of unused
// block definitions.
#include <unordered_set>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "files/file_commands_impl.h"

namespace dvp {

// Returns how many definitions were removed. When every block is reachable it returns 0 without
// opening a transaction.
size_t purgeUnusedBlocks(Drawing& d) {
    // The blocks reachable from model space (through references and dimensions), found
    // with a work list, not recursion.
    std::unordered_set<uint32_t> used;
    std::vector<BlockId> work;
    // A reference contributes its block and a dimension the block found by its name. Each block is
    // queued only the first time it enters `used`, so blocks that refer to each other, or to
    // themselves, do not loop forever.
    auto use = [&](const Entity& e) {
        BlockId b;
        if (const auto* ins = e.tryAs<InsertGeom>())
            b = ins->block;
        else if (const auto* dim = e.tryAs<DimensionGeom>(); dim && !dim->blockName.empty())
            b = d.blockByName(dim->blockName);
        // An id that tests false is skipped: `b` stays default when the entity is neither kind, or
        // holds whatever blockByName gives for that name.
        if (b && used.insert(b.value).second)
            work.push_back(b);
    };
    d.forEachEntity(use);
    while (!work.empty()) {
        const BlockId b = work.back();
        work.pop_back();
        // A queued id with no definition behind it is passed over.
        if (const Block* blk = d.block(b))
            for (const Entity& e : blk->entities)
                use(e);
    }
    std::vector<BlockId> unused;
    for (const Block& b : d.blocks())
        if (!used.count(b.handle.value))
            unused.push_back(b.handle);
    if (unused.empty())
        return 0;
    // Unused blocks may still refer to each other: purge repeatedly until none goes.
    size_t removed = 0;
    // All purges form one undo step, and it is opened only when there is something to purge.
    Transaction t(d, "Temizle");
    // Each pass offers every remaining id. A purged id is reset to empty so it is not offered
    // again, and the loop ends after a pass that removes nothing. For example, if unused A refers
    // to unused B and B cannot go while A holds it, A goes in one pass and B in the next.
    for (bool progress = true; progress;) {
        progress = false;
        for (BlockId& b : unused)
            if (b && d.purgeBlock(b)) {
                b = {};
                ++removed;
                progress = true;
            }
    }
    return removed;
}

namespace {

// An entity whose layer is not found counts as visible and is kept.
bool layerVisible(const Drawing& d, LayerId id) {
    const Layer* l = d.layer(id);
    return !l || (!l->hidden && !l->frozen);
}

} // namespace

CommandResult cleanPlan(FileCommandContext& ctx, int mouseButton) {
    Cad& v = ctx.view;
    Drawing& d = v.drawing();
    // The mouse button chooses the tool: right opens the layers dialog, middle deletes hidden
    // layers, left runs the full clean-up.
    if (mouseButton == button::Right) {
        if (ctx.hooks.openLayersDialog)
            ctx.hooks.openLayersDialog();
        return CommandResult::Done;
    }
    if (mouseButton == button::Middle) {
        // The default answer is No, and any answer other than Yes cancels.
        if (ctx.ui.message(filemsg::kDeleteHiddenQuestion, filemsg::kDeleteHiddenTitle,
                           Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
            return CommandResult::Cancelled;
        Transaction t(d, "Gizli Katmanları Sil");
        std::vector<LayerId> hidden;
        for (const Layer& l : d.layers())
            if (l.hidden)
                hidden.push_back(l.handle);
        // With no hidden layer the transaction is closed again and nothing changes.
        if (hidden.empty())
            return CommandResult::Done;
        for (EntityId id : d.entityIds()) {
            const Entity* e = d.entity(id);
            // Only the hidden flag counts here. The left-button clean-up also erases what is on
            // frozen layers.
            if (e && d.layer(e->layer) && d.layer(e->layer)->hidden)
                v.cadEraseEntity(id);
        }
        // Only layers nothing uses any more, neither current nor "0", go (deleteLayer
        // refuses the others).
        for (LayerId l : hidden)
            d.deleteLayer(l);
        v.cadRepaint();
        return CommandResult::Done;
    }
    // Left button: keep only what is visible, without unused definitions.
    const Answer a = ctx.ui.message(filemsg::kCleanQuestion, filemsg::kCleanTitle,
                                    Buttons::OkCancel, Icon::Question, Answer::Ok);
    // The running command is cancelled whatever the answer is.
    v.cadCancelCommand();
    if (a != Answer::Ok)
        return CommandResult::Cancelled;
    // Both the clipboard and the selection are emptied before any entity is erased.
    if (ctx.clipboard)
        ctx.clipboard->clear();
    v.cadUnselectAll();
    {
        Transaction t(d, "Mimari Temizleme");
        for (EntityId id : d.entityIds()) {
            const Entity* e = d.entity(id);
            if (e && !layerVisible(d, e->layer))
                v.cadEraseEntity(id);
        }
        // The purge runs after the erasing, so blocks that only the erased entities referred to
        // are removed as well.
        purgeUnusedBlocks(d);
        // The handles are gathered first because deleteLayer changes the layer list. Every layer
        // is then offered for deletion.
        std::vector<LayerId> layers;
        for (const Layer& l : d.layers())
            layers.push_back(l.handle);
        for (LayerId l : layers)
            d.deleteLayer(l);
    }
    // The hooks run after the transaction's block has closed, so the clean-up is one undo step and
    // the hooks' additions are separate from it.
    regenerate(ctx, v);
    if (ctx.hooks.createElectricalLayers)
        ctx.hooks.createElectricalLayers(v, ctx.state);
    if (ctx.hooks.importSymbolLibrary)
        ctx.hooks.importSymbolLibrary(v);
    regenerate(ctx, v);
    regenerate(ctx, v);
    return CommandResult::Done;
}

CommandResult isolateLayers(FileCommandContext& ctx, int mouseButton) {
    Cad& v = ctx.view;
    Drawing& d = v.drawing();
    if (mouseButton == button::Right) {
        Transaction t(d, "Katmanları Göster");
        // The loop runs over a copy of the layers, because modifyLayer changes them during the
        // loop. Every hidden layer is shown, including ones hidden before the isolation.
        for (const Layer& l : std::vector<Layer>(d.layers()))
            if (l.hidden)
                d.modifyLayer(l.handle, [](Layer& x) { x.hidden = false; });
        v.cadRepaint();
        return CommandResult::Done;
    }
    // With nothing selected there is nothing to keep: the tool shows a message, cancels the
    // command and fails.
    if (v.cadSelectedCount() == 0) {
        ctx.ui.message(filemsg::kIsolateNothingSelected);
        v.cadCancelCommand();
        return CommandResult::Failed;
    }
    // The set holds the layer handle values of the selected entities. Entities that no longer
    // exist add nothing.
    std::unordered_set<uint32_t> keep;
    for (EntityId id : v.selection().items())
        if (const Entity* e = d.entity(id))
            keep.insert(e->layer.value);
    {
        Transaction t(d, "İzole Et");
        // Locked layers and layers that are already hidden are left as they are, so a later
        // right-click shows the latter too.
        for (const Layer& l : std::vector<Layer>(d.layers()))
            if (!keep.count(l.handle.value) && !l.locked && !l.hidden)
                d.modifyLayer(l.handle, [](Layer& x) { x.hidden = true; });
    }
    v.cadUnselectAll();
    v.cadRepaint();
    return CommandResult::Done;
}

} // namespace dvp
