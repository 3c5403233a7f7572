// Symbol library maintenance (see symbol_library_edit.h).
#include "aids/symbol_library_edit.h"

#include <vector>

#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/mtext_codes.h"

namespace dvp {

namespace {

// Counts UTF-8 characters by skipping continuation bytes: "Armatür" is 8 bytes but 7 characters.
size_t characterCount(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The block reference of the first selected entity, or why there is none (after its message).
const InsertGeom* selectedInsert(Cad& view) {
    // Returns null when nothing is selected, when the first selected entity is gone, or when it is
    // not a block reference.
    if (view.cadSelectedCount() == 0)
        return nullptr;
    const Entity* e = view.drawing().entity(view.cadSelectedEntity(0));
    return e ? e->tryAs<InsertGeom>() : nullptr;
}

} // namespace

bool blokvarmi(Cad& library, const std::string& name) {
    // Only the first block whose name matches (case ignored) is handled. Its references are
    // collected before any is erased, so the drawing is not changed while it is walked, and the
    // block is purged only once nothing refers to it.
    for (BlockId b = library.cadFirstBlock(); b; b = library.cadNextBlock(b)) {
        if (!equalsIgnoreCase(library.cadBlockName(b), name))
            continue;
        std::vector<EntityId> references;
        library.drawing().forEachEntity([&](const Entity& e) {
            if (const auto* ins = e.tryAs<InsertGeom>(); ins && ins->block == b)
                references.push_back(e.handle);
        });
        for (EntityId e : references)
            library.cadEraseEntity(e);
        library.cadPurgeBlock(b);
        return true;
    }
    return false;
}

LibraryAddResult addSelectedBlockToLibrary(Cad& view, Cad& scratch, const DataPaths& paths,
                                           Interaction& ui) {
    // Every exit through finish clears the selection and redraws. The Declined exit does not go
    // through it, so the selection stays.
    auto finish = [&](LibraryAddResult r) {
        view.cadUnselectAll();
        view.cadRedraw();
        return r;
    };
    if (view.cadSelectedCount() > 1) {
        ui.message(kLibraryManySelected);
        view.cadCancelCommand();
        view.cadUnselectAll();
        view.cadRedraw();
    }
    if (view.cadSelectedCount() == 0) {
        ui.message(kLibraryNoBlock);
        view.cadCancelCommand();
        return LibraryAddResult::Refused;
    }
    const InsertGeom* ins = selectedInsert(view);
    if (!ins) {
        ui.message(kLibraryNotBlock);
        view.cadCancelCommand();
        return finish(LibraryAddResult::Refused);
    }
    const BlockId block = ins->block;
    const std::string name = view.cadBlockName(block);

    // The user's copy of the library, made from the shipped one on first use.
    std::string error;
    const auto file = paths.writableFile(kSymbolLibraryFile, error);
    if (!file) {
        ui.message(error);
        return finish(LibraryAddResult::Failed);
    }
    if (!scratch.cadLoadFile(file->string())) {
        ui.message("Sembol kütüphanesi okunamadı: " + file->string() +
                   (scratch.lastError().empty() ? "" : " (" + scratch.lastError() + ")"));
        return finish(LibraryAddResult::Failed);
    }
    // The name limit counts characters, not bytes, so Turkish letters count once each.
    if (characterCount(name) > kSymbolNameLimit) {
        ui.message(kLibraryNameTooLong);
        return finish(LibraryAddResult::Refused);
    }
    // A symbol of that name is replaced only when the user agrees; the file is written once,
    // with the new symbol in, so nothing is lost when the copy fails.
    bool exists = false;
    for (BlockId b = scratch.cadFirstBlock(); b && !exists; b = scratch.cadNextBlock(b))
        exists = equalsIgnoreCase(scratch.cadBlockName(b), name);
    // The existing symbol and its references are removed from the scratch copy only after the user
    // answers Yes. Until the save succeeds, the file on disk keeps the old symbol.
    if (exists) {
        if (ui.message(kLibraryReplaceQuestion, {}, Buttons::YesNo, Icon::Critical, Answer::No) !=
            Answer::Yes)
            return LibraryAddResult::Declined;
        blokvarmi(scratch, name);
    }
    // The block is copied into the scratch drawing and one reference to it is placed at the
    // origin. Either step failing stops the command before anything is saved.
    const BlockId copy = scratch.cadImportBlock(view.drawing(), block);
    if (!copy || !scratch.cadInsertBlockId(copy, 0, 0, 1, 0)) {
        ui.message("Blok sembol dosyasına kopyalanamadı: " + name);
        return finish(LibraryAddResult::Failed);
    }
    if (!scratch.cadSaveFile(file->string())) {
        ui.message(file->string() + " Dosyasına Kaydedilemedi  " +
                   (scratch.lastError().empty() ? "" : "(" + scratch.lastError() + ")"));
        return finish(LibraryAddResult::Failed);
    }
    return finish(LibraryAddResult::Added);
}

bool renameSelectedBlock(Cad& view, Interaction& ui) {
    if (view.cadSelectedCount() == 0) {
        ui.message(kRenameNothingSelected);
        view.cadCancelCommand();
        return false;
    }
    const InsertGeom* ins = selectedInsert(view);
    if (!ins) {
        ui.message(kRenameNotBlock);
        view.cadCancelCommand();
        return false;
    }
    const BlockId block = ins->block;
    // The prompt starts with the current name. A cancelled or empty answer returns without
    // cancelling the command.
    const auto answer = ui.input(kRenamePrompt, kRenameTitle, view.cadBlockName(block));
    if (!answer || answer->empty())
        return false;
    const Answer sure =
        ui.message(kRenameQuestion, "Dikkat", Buttons::YesNo, Icon::Critical, Answer::No);
    view.cadCancelCommand();
    if (sure != Answer::Yes)
        return false;
    bool renamed = false;
    {
        // The Transaction is scoped so that the rename forms one undo step that closes before any
        // message is shown.
        Transaction tr(view.drawing(), "Blok Adı Değiştir");
        renamed = view.cadSetBlockName(block, *answer);
    }
    // A failed rename is reported only when the block does not already carry that name, so
    // entering the current name again shows nothing.
    if (!renamed && view.cadBlockName(block) != *answer)
        ui.message(kRenameTaken);
    view.cadRedraw();
    view.cadCancelCommand();
    return renamed;
}

void mlineTextCheck(Cad& view, Interaction& ui) {
    size_t count = 0;
    {
        // The check runs inside its own undo step, which closes before the message is shown. The
        // command is cancelled only when no multi-line text was found.
        Transaction tr(view.drawing(), "MlineText Denetim");
        count = checkMTexts(view);
    }
    if (count == 0) {
        ui.message(kNoMTextMessage);
        view.cadCancelCommand();
    }
    view.cadRedraw();
}

} // namespace dvp
