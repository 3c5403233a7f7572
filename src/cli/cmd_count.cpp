// devreplan-cli count FILE --board LABEL [--yes|--no] [--save OUT] [--json]: "Linyeleri Say"
// on the board whose first attribute is LABEL; prints every message box as "MESAJ: ..." and
// then the list window's lines (or, with --json, the count as JSON), and can save the drawing
// with the board's stored total.
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/cli_common.h"
#include "engine/handle_text.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "files/file_commands.h"
#include "files/path_text.h"
#include "model/element_kind.h"
#include "schedule/count_command.h"

namespace dvp::cli {

namespace {

const char* kCountUsage =
    "Kullanım: devreplan-cli count DOSYA --board ETİKET [--yes|--no] [--save ÇIKTI] [--json]\n"
    "          devreplan-cli count DOSYA --all [--yes|--no] [--save ÇIKTI]\n"
    "  ETİKET: panonun ilk özniteliği (ör. AT); --all: çizimdeki bütün panolar sırayla.\n"
    "  Sorular --yes ile Evet, --no ile Hayır, ikisi de yoksa varsayılan cevapla\n"
    "  yanıtlanır. ÇIKTI: .dvp veya .dxf\n"
    "  \"-\" ile başlayan dosya adlarından önce -- yazın.\n";

// Message texts on one output line each: the boxes' line breaks become plain ones.
std::string printable(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;)
        text.erase(p, 1);
    return text;
}

// The count as JSON: the board, one entry per listed circuit, the total, the list text and
// the messages shown.
std::string countJson(const Cad& cad, EntityId board, const CountResult& r,
                      const std::vector<std::string>& messages) {
    const Entity* e = cad.drawing().entity(board);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    const std::string label =
        ins && !ins->attributes.empty() ? ins->attributes.front().text.text : std::string();
    const std::string tag =
        ins && !ins->attributes.empty() ? cad.cadAttribTag(cad.cadFirstAttrib(board)) : "";
    std::string out =
        "{\"board\": {\"label\": " + jsonString(label) + ", \"demand_tag\": " + jsonString(tag) +
        ", \"handle\": " + jsonString(handleText(board.value)) + "},\n \"circuits\": [";
    for (size_t i = 0; i < r.circuits.size(); ++i) {
        const CircuitTotals& t = r.circuits[i].totals;
        out += std::string(i ? ",\n  " : "\n  ") + "{\"k\": " + std::to_string(i + 1) +
               ", \"kind\": " + jsonString(t.kind) +
               ", \"element_count\": " + std::to_string(t.count) +
               ", \"power_W\": " + std::to_string(t.power) + ", \"label\": " + jsonString(t.label) +
               ", \"demand_text\": " + jsonString(t.demand) +
               ", \"three_phase\": " + (t.threePhase ? "true" : "false") + "}";
    }
    std::string list;
    for (const std::string& line : r.list)
        list += line + "\n";
    out += "],\n \"total_W\": " + std::to_string(r.total) +
           ", \"complete\": " + (r.outcome == CountResult::Outcome::Listed ? "true" : "false") +
           ",\n \"list\": " + jsonString(list) + ",\n \"messages\": [";
    for (size_t i = 0; i < messages.size(); ++i)
        out += (i ? ", " : "") + jsonString(messages[i]);
    out += "]}\n";
    return out;
}

} // namespace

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

// --all: every board of the drawing in its order, each as "Linyeleri Say" does; prints
// "Pano LABEL:", the messages the board's count showed and its list.
int countAll(Cad& cad, std::optional<Answer> policy, const std::string& save) {
    ScriptedInteraction ui;
    ui.setQuestionPolicy(policy);
    size_t shown = 0;
    bool allListed = true;
    const std::vector<EntityId> boards = everyBoard(cad);
    size_t next = 0;
    CountCommandContext context;
    context.counted = [&](const CountResult& r) {
        const Entity* e = cad.drawing().entity(boards[next++]);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        std::cout << "Pano "
                  << (ins && !ins->attributes.empty() ? ins->attributes.front().text.text : "?")
                  << ":\n";
        const std::vector<std::string> messages = ui.messages();
        for (; shown < messages.size(); ++shown)
            printMessage(std::cout, printable(messages[shown]));
        for (const std::string& line : r.list)
            std::cout << "  " << line << "\n";
        allListed = allListed && r.outcome == CountResult::Outcome::Listed;
    };
    countEveryBoard(cad, ui, boards, context);
    // As for one board: what was counted (and repaired) is saved; nothing changed, nothing
    // written.
    if (!save.empty() && cad.cadIsModified() && !saveCountedDrawing(cad, save))
        return kExitMessage;
    return allListed ? kExitDone : kExitMessage;
}

int runCount(int argc, char** argv) {
    std::string file, label, save;
    std::optional<Answer> policy;
    bool labelGiven = false, json = false, all = false;
    bool optionsEnd = false; // after "--" every word is a file name
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnd || a == "--") {
            if (!optionsEnd) {
                optionsEnd = true;
                continue;
            }
            if (!file.empty()) {
                std::cerr << kCountUsage;
                return kExitUsage;
            }
            file = a;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--all") {
            all = true;
        } else if (a == "--board" && i + 1 < argc) {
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
    if (file.empty() || labelGiven == all || (all && json) ||
        (!save.empty() &&
         ((!endsWithIgnoreCase(save, ".dvp") && !endsWithIgnoreCase(save, ".dxf")) ||
          hasEmptyBaseName(save)))) {
        std::cerr << kCountUsage;
        return kExitUsage;
    }

    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
        return rc;
    if (all)
        return countAll(cad, policy, save);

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
    if (json) {
        std::cout << countJson(cad, boards.front(), result, ui.messages());
    } else {
        for (const std::string& m : ui.messages())
            printMessage(std::cout, printable(m));
        for (const std::string& line : result.list)
            std::cout << line << "\n";
    }
    // A count that stopped is not saved as if it had counted. What it changed on the
    // user's answer (a reversed line repaired with --yes) is saved, so that the repaired
    // drawing can be counted again; a stop that changed nothing writes nothing.
    if (result.outcome != CountResult::Outcome::Listed) {
        if (!save.empty() && cad.cadIsModified())
            saveCountedDrawing(cad, save);
        else if (!save.empty())
            std::cerr << "Sayım tamamlanmadığı için " << save << " yazılmadı.\n";
        return kExitMessage;
    }
    if (!save.empty() && !saveCountedDrawing(cad, save))
        return kExitMessage;
    return kExitDone;
}

} // namespace dvp::cli
