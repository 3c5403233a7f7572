// devreplan-cli replay DRAWING SCRIPT.json [--save OUT]: plays a script of mouse, key, typed,
// toolbar, menu, answer and dialog events against the program on DRAWING, without a window,
// and prints one JSON object: the entities added, changed and removed, the messages, the final
// form fields and the program state. The input drawing is never written: a save asked for by
// the script goes to OUT when given, and is skipped otherwise.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/cli_common.h"
#include "engine/text_case.h"
#include "files/file_commands.h"
#include "render/export.h"
#include "render/project_pdf.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp::cli {

namespace fs = std::filesystem;

namespace {

const char* kReplayUsage =
    "Kullanım: devreplan-cli replay ÇİZİM BETİK.json [--save ÇIKTI]\n"
    "  BETİK: {\"settings\": {...}, \"events\": [...]}; ÇIKTI: .dvp veya .dxf\n";

bool writeDrawing(Cad& cad, const std::string& path, Interaction& ui) {
    if (endsWithIgnoreCase(path, ".dvp"))
        return writeProgramFile(cad, path, ui);
    if (!cad.cadSaveFile(path)) {
        ui.message(path + filemsg::kSaveFailedSuffix);
        return false;
    }
    return true;
}

} // namespace

int runReplay(int argc, char** argv) {
    std::vector<std::string> files;
    std::string savePath;
    bool endOfOptions = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!endOfOptions && a == "--") {
            endOfOptions = true;
        } else if (!endOfOptions && a == "--save" && i + 1 < argc) {
            savePath = argv[++i];
        } else if (!endOfOptions && a.size() > 1 && a[0] == '-') {
            std::cerr << kReplayUsage;
            return kExitUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        std::cerr << kReplayUsage;
        return kExitUsage;
    }
    const std::string drawing = files[0];
    std::ifstream in(files[1], std::ios::binary);
    if (!in) {
        std::cerr << files[1] << " okunamadı.\n";
        return kExitUsage;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = parseReplayScript(text.str(), error);
    if (!script) {
        std::cerr << files[1] << ": " << error << "\n";
        return kExitUsage;
    }
    std::error_code ec;
    if (!fs::is_regular_file(drawing, ec)) {
        std::cerr << drawing << " okunamadı.\n";
        return kExitUsage;
    }

    ReplayInteraction ui;
    SessionOptions options;
    const fs::path exeDir = fs::canonical("/proc/self/exe", ec).parent_path();
    options.paths = DataPaths::fromEnvironment(exeDir / "data");
    options.converterFolders = {(exeDir / "..").string()};
    Session session(ui, options);
    session.startUp();
    const bool opened = endsWithIgnoreCase(drawing, ".dvp") ? session.documents().dsacdvp(drawing)
                                                            : session.documents().dsacdwg(drawing);
    if (!opened) {
        for (const auto& m : ui.shown)
            if (m.kind == "message" || m.kind == "question")
                printMessage(std::cout, m.text);
        std::cerr << drawing << " açılamadı.\n";
        return kExitUsage;
    }
    ui.shown.clear();
    ui.messageShown = false;
    // Saves go to OUT, never to the input drawing.
    auto save = [&session, &ui, savePath] {
        if (savePath.empty()) {
            ui.setStatus("Kayıt atlandı: betik çizimi yazmaz (--save ile bir çıktı verin).");
            return true;
        }
        return writeDrawing(session.cad(), savePath, ui);
    };
    session.documents().saveDrawing = save;
    session.documents().saveDrawingAs = save;
    // Without a window the image is the whole drawing, drawn by the renderer.
    session.setImageWriter([&session](const std::string& path, std::string& error) {
        render::ExportOptions options;
        options.whiteBackground = true;
        return render::exportDrawing(session.cad().drawing(), path, error, options);
    });

    session.setProjectPdfWriter(
        [](const ProjectSet& set, const std::string& path, std::string& error) {
            return render::writeProjectPdf(set, path, error);
        });

    const ReplayOutcome outcome = playReplay(session, ui, *script);
    if (outcome.exitCode == kExitUsage) {
        std::cerr << files[1] << ": " << outcome.error << "\n";
        return kExitUsage;
    }
    if (!savePath.empty() && !writeDrawing(session.cad(), savePath, ui)) {
        std::cout << outcome.json << "\n";
        return kExitMessage;
    }
    for (const auto& m : ui.shown)
        if (m.kind == "message" || m.kind == "question")
            printMessage(std::cout, m.text);
    std::cout << outcome.json << "\n";
    return outcome.exitCode;
}

} // namespace dvp::cli
