// devreplan-cli number FILE --line HANDLE: the circuit number the circuit-number tool would
// write on the line with that handle (hexadecimal, with or without the "#" that
// `info --entities` shows), or the tool's message.
#include <iostream>

#include "cli/cli_common.h"
#include "engine/handle_text.h"
#include "engine/scripted_interaction.h"
#include "schedule/count_numbering.h"

namespace dvp::cli {

namespace {

const char* kNumberUsage =
    "Kullanım: devreplan-cli number DOSYA --line TANITICI\n"
    "  TANITICI: hattın onaltılık tanıtıcısı, info --entities'in gösterdiği gibi\n"
    "  (başındaki # ile ya da #'siz). \"-\" ile başlayan dosya adlarından önce -- yazın.\n";

} // namespace

int runNumber(int argc, char** argv) {
    std::string file, handleText;
    bool optionsEnd = false; // after "--" every word is a file name
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnd && a == "--")
            optionsEnd = true;
        else if (!optionsEnd && a == "--line" && i + 1 < argc)
            handleText = argv[++i];
        else if (file.empty() && (optionsEnd || !a.starts_with("--")))
            file = a;
        else {
            std::cerr << kNumberUsage;
            return kExitUsage;
        }
    }
    const auto handle = parseHandleText(handleText);
    if (file.empty() || !handle) {
        std::cerr << kNumberUsage;
        return kExitUsage;
    }
    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
        return rc;
    const EntityId line = cad.cadEntityByHandle(*handle);
    if (!line) {
        std::cerr << file << " çiziminde " << handleText << " tanıtıcılı nesne yok.\n";
        return kExitUsage;
    }
    ScriptedInteraction ui;
    const CircuitNumberOutcome r = LinyeNoBul(cad, line, ui, countListEntryCounter());
    for (const std::string& m : ui.messages())
        printMessage(std::cout, m);
    if (r.number == 0) {
        if (!r.pickedSymbol)
            printMessage(std::cout, kCircuitNumberNotFoundMessage);
        return kExitMessage;
    }
    std::cout << r.number << "\n";
    return kExitDone;
}

} // namespace dvp::cli
