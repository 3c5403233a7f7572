// devreplan-cli demo [FILE] [--out FOLDER]: what the program does with a project, without a
// window: opens the drawing (the sample project by default), tells what it holds (electrical
// symbols by kind, installation lines by layer in metres), counts the circuits of every
// board as "Linyeleri Say" does, and draws the plan into a PNG picture and a PDF page.
#include <filesystem>
#include <iostream>
#include <map>

#include "cli/cli_common.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"
#include "model/data_paths.h"
#include "model/element_kind.h"
#include "model/layer_table.h"
#include "render/export.h"
#include "render/gui_application.h"
#include "schedule/count_command.h"

namespace dvp::cli {

namespace {

namespace fs = std::filesystem;

// Printed to standard error for any argument runDemo does not accept; the run then ends with
// kExitUsage before any drawing is opened.
const char* kDemoUsage =
    "Kullanım: devreplan-cli demo [DOSYA] [--out KLASÖR]\n"
    "  DOSYA verilmezse örnek proje (ornek/ornek.dvp) açılır. Resim ve PDF KLASÖR'e\n"
    "  (verilmezse geçici klasördeki devreplan-demo klasörüne) yazılır.\n";

// Gives the word each symbol kind is counted under in the summary. Other falls through to an empty
// string, but runDemo never asks for it because it skips Other before counting.
const char* kindWord(ElementKind k) {
    switch (k) {
    case ElementKind::Panel:
        return "Pano";
    case ElementKind::Box:
        return "Kutu";
    case ElementKind::Feed:
        return "Besleme";
    case ElementKind::Socket:
        return "Priz";
    case ElementKind::WallLuminaire:
        return "Aplik Armatür";
    case ElementKind::Luminaire:
        return "Armatür";
    case ElementKind::Switch:
        return "Anahtar";
    case ElementKind::WeakCurrent:
        return "Zayıf Akım Sembolü";
    case ElementKind::SectionMarker:
        return "Kesit";
    case ElementKind::Other:
        break;
    }
    return "";
}

// Length of a line or polyline in drawing units.
double lengthOf(const Cad& cad, const Entity& e) {
    // A straight line is measured by the distance between its two ends, and a polyline by the CAD
    // layer's own length. Any other entity gives 0, so it adds nothing to its layer's total.
    if (const auto* l = e.tryAs<LineGeom>())
        return distance(l->a, l->b);
    if (e.tryAs<PolylineGeom>())
        return cad.cadPolylineLength(e.handle);
    return 0;
}

} // namespace

int runDemo(int argc, char** argv) {
    std::string file, out;
    // The first word that does not start with "--" is the drawing, and --out takes the word after
    // it. A second file name, an unknown option, or a final --out with no value is a usage error.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            std::cerr << kDemoUsage;
            return kExitUsage;
        }
    }
    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    // With no file given, the sample is looked up under the data folder beside the executable. If
    // /proc/self/exe cannot be resolved, ec is set and the path is empty, so the folder passed on
    // is plain "data".
    if (file.empty()) {
        std::error_code ec;
        const fs::path exeDir = fs::canonical("/proc/self/exe", ec).parent_path();
        file = DataPaths::fromEnvironment(exeDir / "data").programFile("ornek/ornek.dvp").string();
    }
    Cad cad;
    if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
        return rc;
    const Drawing& d = cad.drawing();
    std::cout << "Çizim: " << file << "\n"
              << "Nesne sayısı: " << d.entityCount() << ", katman sayısı: " << d.layers().size()
              << ", blok sayısı: " << d.blocks().size() << "\n";

    // Symbols by kind, installation lines by layer (metres: units × scale / 100).
    std::map<std::string, size_t> symbols;
    std::map<std::string, double> lines;
    std::vector<EntityId> boards;
    // One pass collects everything. A block reference is counted by its kind, and panels are also
    // kept in drawing order for counting below. It then returns early, so a symbol never adds
    // length to a layer, even one on an installation layer.
    d.forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>()) {
            const Block* b = d.block(ins->block);
            const ElementKind k = b ? elementKindOf(b->name) : ElementKind::Other;
            if (k != ElementKind::Other)
                ++symbols[kindWord(k)];
            if (k == ElementKind::Panel)
                boards.push_back(e.handle);
            return;
        }
        const Layer* l = d.layer(e.layer);
        // Layers are matched by name ignoring case, but totals are keyed by the layer's own
        // spelling.
        if (l && isInstallationLayer(l->name, NameMatch::IgnoreCase))
            lines[l->name] += lengthOf(cad, e);
    });
    std::cout << "\nElektrik sembolleri:\n";
    if (symbols.empty())
        std::cout << "  (yok)\n";
    for (const auto& [kind, n] : symbols)
        std::cout << "  " << kind << ": " << n << " adet\n";
    std::cout << "\nTesisat hatları:\n";
    if (lines.empty())
        std::cout << "  (yok)\n";
    // For example, 1250 units at drawing scale 50 give 1250 × 50 / 100 = 625 m. The result is
    // rounded half-even to two decimals.
    for (const auto& [layer, units] : lines)
        std::cout << "  " << layer << ": "
                  << formatNumber(roundHalfEven(units * cad.cadDrawingScale() / 100, 2)) << " m\n";

    // "Linyeleri Say" on every board; questions get their default answers.
    for (EntityId board : boards) {
        // as<InsertGeom>() is not checked, because every handle in boards came from an insert
        // found in the pass above.
        const Entity* e = d.entity(board);
        const auto& attrs = e->as<InsertGeom>().attributes;
        std::cout << "\nPano " << (attrs.empty() ? std::string("?") : attrs.front().text.text)
                  << ":\n";
        // Each board gets a fresh interaction, so the messages printed are only that board's. No
        // question policy is set. The selection is replaced by this one board, because
        // countSelectedBoard works on the selection.
        ScriptedInteraction ui;
        cad.cadUnselectAll();
        cad.cadSelectEntity(board);
        const CountResult r = countSelectedBoard(cad, ui);
        for (const std::string& m : ui.messages())
            printMessage(std::cout, m);
        for (const std::string& line : r.list)
            std::cout << "  " << line << "\n";
    }
    // Leaves nothing selected before the drawing is exported.
    cad.cadUnselectAll();

    // The plan as a picture and a page.
    std::string error;
    // Exporting needs the GUI application. If it cannot be set up, the error goes to standard
    // error and no file is written.
    if (!render::ensureGuiApplication(error)) {
        std::cerr << error << "\n";
        return kExitMessage;
    }
    std::error_code ec;
    // Errors from creating the folder are kept in ec and not reported here. A folder that cannot
    // be made shows up as failed exports below.
    const fs::path folder =
        out.empty() ? fs::temp_directory_path(ec) / "devreplan-demo" : fs::path(out);
    fs::create_directories(folder, ec);
    const std::string stem = fs::path(file).stem().string();
    int rc = kExitDone;
    // Both formats are tried even if the first one fails. Any failure makes the exit code
    // kExitMessage. Each "Yazıldı:" line starts with its own newline, and the final newline ends
    // the last one.
    for (const char* ext : {".png", ".pdf"}) {
        const fs::path target = folder / (stem + ext);
        if (render::exportDrawing(d, target.string(), error)) {
            std::cout << "\nYazıldı: " << target.string();
        } else {
            printMessage(std::cout, error);
            rc = kExitMessage;
        }
    }
    std::cout << "\n";
    return rc;
}

} // namespace dvp::cli
