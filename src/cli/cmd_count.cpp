// devreplan-cli count FILE --board LABEL [--yes|--no] [--save OUT]: "Linyeleri Say" on the
// board whose first attribute is LABEL; prints every message box as "MESAJ: ..." and then the
// list window's lines, and can save the drawing with the board's stored total.
#include <iostream>
#include <optional>

#include "cli/cli_common.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "files/file_commands.h"
#include "model/element_kind.h"
#include "schedule/count_command.h"

namespace dvp::cli {

namespace {

const char* kCountUsage =
    "Kullanım: devreplan-cli count DOSYA --board ETİKET [--yes|--no] [--save ÇIKTI]\n"
    "  ETİKET: panonun ilk özniteliği (ör. AT). Sorular --yes ile Evet, --no ile Hayır,\n"
    "  ikisi de yoksa varsayılan cevapla yanıtlanır. ÇIKTI: .dvp veya .dxf\n";

// Message texts on one output line each: the boxes' line breaks become plain ones.
std::string printable(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;)
        text.erase(p, 1);
    return text;
}

// The block references of boards whose first attribute is `label`.
std::vector<EntityId> boardsLabelled(const Cad& cad, const std::string& label) {
    std::vector<EntityId> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        const auto* ins = e.tryAs<InsertGeom>();
        if (!ins || ins->attributes.empty() || ins->attributes.front().text.text != label)
            return;
        if (const Block* b = cad.drawing().block(ins->block))
            if (blockNameEndsWith(b->name, "Panosu"))
                out.push_back(e.handle);
    });
    return out;
}

}  // namespace

// Writes the drawing to `path` as a program drawing (.dvp) or DXF; false after printing why.
bool saveCountedDrawing(Cad& cad, const std::string& path) {
    if (endsWithIgnoreCase(path, ".dvp")) {
        ScriptedInteraction ui;
        if (writeProgramFile(cad, path, ui))
            return true;
        for (const std::string& m : ui.messages())
            printMessage(std::cout, printable(m));
        return false;
    }
    if (!cad.cadSaveFile(path)) {
        std::cerr << cad.lastError() << "\n";
        printMessage(std::cout, path + filemsg::kSaveFailedSuffix);
        return false;
    }
    return true;
}

int runCount(int argc, char** argv) {
    std::string file, label, save;
    std::optional<Answer> policy;
    bool labelGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--board" && i + 1 < argc) {
            label = argv[++i];
            labelGiven = true;
        } else if (a == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else if (a == "--yes" || a == "--no") {
            if (policy) {
                std::cerr << kCountUsage;
                return kExitUsage;
            }
            policy = a == "--yes" ? Answer::Yes : Answer::No;
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            std::cerr << kCountUsage;
            return kExitUsage;
        }
    }
    if (file.empty() || !labelGiven ||
        (!save.empty() && !endsWithIgnoreCase(save, ".dvp") && !endsWithIgnoreCase(save, ".dxf"))) {
        std::cerr << kCountUsage;
        return kExitUsage;
    }

    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
        return rc;

    const std::vector<EntityId> boards = boardsLabelled(cad, label);
    if (boards.size() != 1) {
        printMessage(std::cout, boards.empty()
                                    ? label + " etiketli pano çizimde bulunamadı."
                                    : label + " etiketli birden fazla pano var. Pano adları tek "
                                              "olmalıdır.");
        return kExitMessage;
    }

    ScriptedInteraction ui;
    ui.setQuestionPolicy(policy);
    cad.cadUnselectAll();
    cad.cadSelectEntity(boards.front());
    const CountResult result = countSelectedBoard(cad, ui);
    for (const std::string& m : ui.messages())
        printMessage(std::cout, printable(m));
    for (const std::string& line : result.list)
        std::cout << line << "\n";
    if (!save.empty() && !saveCountedDrawing(cad, save))
        return kExitMessage;
    return result.outcome == CountResult::Outcome::Listed ? kExitDone : kExitMessage;
}

}  // namespace dvp::cli
