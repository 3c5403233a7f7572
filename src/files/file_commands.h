// The file commands of the main window: open, save, save as, new drawing, plan import,
// DWG/DXF export, paste from a file, save the selection to a file, plan clean-up and layer
// isolation. Plain functions over a context: the main and scratch engine controls, the
// shared program state, the user interaction, and callbacks for what other subsystems do
// (electrical layers, symbol library, ...). Every message keeps its Turkish text.
#pragma once

#include <functional>
#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "engine/transfer.h"
#include "model/program_state.h"

namespace dvp {

class DataPaths;

// What other subsystems provide. An empty callback is skipped.
struct FileCommandHooks {
    // The electrical layers (and `state.layerHandles`). False ends a save as if its dialog
    // had been cancelled (no usable layer defaults).
    std::function<bool(Cad&, ProgramState&)> createElectricalLayers;
    // The base layers of a new drawing ("elkDuvar", "elkKolon", ...).
    std::function<void(Cad&, ProgramState&)> createBaseLayers;
    // The symbol library's blocks into the drawing.
    std::function<bool(Cad&)> importSymbolLibrary;
    // The line weights of the installation layers, before every save.
    std::function<void(Cad&)> normaliseLineWeights;
    // The check of the multi-line texts after a save's dialog.
    std::function<void(Cad&)> checkMultilineTexts;
    // Regenerating a view (the engine redraws by default).
    std::function<void(Cad&)> regenerate;
    // The Layers dialog with the layer lists (right button of the clean-up tool).
    std::function<void()> openLayersDialog;
    // The current-layer strip of the main window shows the current layer.
    std::function<void(Cad&)> showCurrentLayer;
};

// The usual callbacks: the model's layer, symbol-library and line-weight functions with the
// program's data folders.
FileCommandHooks standardFileCommandHooks(const DataPaths& paths);

struct FileCommandContext {
    Cad& view;    // cadView: the drawing being edited
    Cad& scratch; // cadScratch: the hidden scratch drawing
    ProgramState& state;
    Interaction& ui;
    FileCommandHooks hooks;
    Clipboard* clipboard = nullptr; // the engine's clipboard (a private one when null)
};

enum class CommandResult { Done, Cancelled, Failed };

// ---- Opening and saving ----

// The question before the current drawing is replaced. `title` is the message box title.
// `exportByExtension`: a drawing whose path ends with "dwg" or "dxf" is exported to that
// format instead of saved (Open and the plan import ask so). Yes saves; when that save is
// cancelled or fails the answer counts as Cancel, so that unsaved work is never dropped.
enum class SaveAnswer { Proceed, Cancel };
SaveAnswer askSaveChanges(FileCommandContext& ctx, const std::string& title,
                          bool exportByExtension = false);

CommandResult saveDrawing(FileCommandContext& ctx);   // "Kaydet"
CommandResult saveDrawingAs(FileCommandContext& ctx); // "Yeni Adla Kaydet"
CommandResult openDrawing(FileCommandContext& ctx);   // "Aç"
// Opening a drawing named on the command line.
CommandResult dsacdvp(FileCommandContext& ctx, const std::string& path);
// The save core: the engine writes `view`'s drawing to a working file with a unique name
// next to `target` (safe_file.h), the leading block is rearranged, the file gets the
// target's permissions and group, is flushed and renamed over the target (the file a link
// points to) in one step. A read-only target is refused with a message that says so; any
// other failure shows "<target> Dosyasına Kaydedilemedi  ". False on failure; the target
// keeps its previous content.
bool writeProgramFile(Cad& view, const std::string& target, Interaction& ui);

// ---- New drawings, import and export ----

CommandResult newDrawing(FileCommandContext& ctx); // "Yeni"
CommandResult importPlan(FileCommandContext& ctx); // "Mimari Çağır"
CommandResult dsacdwg(FileCommandContext& ctx, const std::string& path);
CommandResult exportDwgDxf(FileCommandContext& ctx);        // "dwg  veya dxf ye  Çevir"
CommandResult pasteFromFile(FileCommandContext& ctx);       // "Dosyadan Yapıştır"
CommandResult saveSelectionToFile(FileCommandContext& ctx); // "Dosyaya Kaydet"
// "Mimari Temizleme" by mouse button (button::Left, button::Right, button::Middle).
CommandResult cleanPlan(FileCommandContext& ctx, int mouseButton);
// "İzole Et": left hides the layers of everything not selected, right shows every layer.
CommandResult isolateLayers(FileCommandContext& ctx, int mouseButton);

// The engine's purge of block definitions nothing refers to (nested ones included).
// Returns how many were removed.
size_t purgeUnusedBlocks(Drawing& d);

// Messages and texts of the commands.
namespace filemsg {
inline constexpr const char* kOpenFailed = "Dosya Açılamadı.";
inline constexpr const char* kSaveFailedSuffix = " Dosyasına Kaydedilemedi  ";
inline constexpr const char* kProgramFilter = "dvp Dosyaları|*.dvp||";
inline constexpr const char* kPlanFilter =
    "Dwg Dosyaları|*.dwg|Dxf Dosyaları|*.dxf|Dwg veya Dxf Dosyaları|*.dwg;*.dxf||";
inline constexpr const char* kExportFilter = "Dwg Dosyaları|*.dwg|Dxf Dosyaları|*.dxf||";
inline constexpr const char* kNewDrawingTitle = "Yeni Ortama Geçiş";
inline constexpr const char* kPurgingCaption = "Kullanılmayan bloklar temizeniyor.";
inline constexpr const char* kFileEmpty = "Dosya boş.";
inline constexpr const char* kNothingSelected = "Seçili nesne yok. Lütfen seçip tekrar deneyiniz.";
inline constexpr const char* kCleanQuestion =
    "Mimari Proje, görünen çizimler ve yazılar dışındaki kullanılmayan tüm elemanlardan "
    "temizlenecek. Onaylıyor musunuz?";
inline constexpr const char* kCleanTitle = "Mimariyi Temizleme ve Hafifletme.";
inline constexpr const char* kDeleteHiddenQuestion =
    "Gizlenmiş katmanlar ve bunlardaki çizimler silinecek. Silinsin mi?";
inline constexpr const char* kDeleteHiddenTitle = "Silme İşlemine Onay";
inline constexpr const char* kIsolateNothingSelected =
    "Seçili eleman yok. Bir eleman seçip öyle denyiniz.";
} // namespace filemsg

} // namespace dvp
