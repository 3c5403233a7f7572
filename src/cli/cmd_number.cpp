// devreplan-cli number FILE --line HANDLE: the circuit number the circuit-number tool would
// write on the line with that handle (hexadecimal, with or without the "#" that
// `info --entities` shows), or the tool's message.
#include <iostream>

#include "cli/cli_common.h"
#include "engine/scripted_interaction.h"
#include "schedule/count_numbering.h"

namespace dvp::cli {

namespace {

const char* kNumberUsage =
    "Kullanım: devreplan-cli number DOSYA --line TANITICI\n"
    "  TANITICI: hattın onaltılık tanıtıcısı, info --entities'in gösterdiği gibi\n"
    "  (başındaki # ile ya da #'siz). \"-\" ile başlayan dosya adlarından önce -- yazın.\n";

// Hexadecimal, with or without the "#" that `info` prints before handles.
std::optional<uint32_t> parseHandle(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

}  // namespace

int runNumber(int argc, char** argv) {
    std::string file, handleText;
    bool optionsEnd = false;  // after "--" every word is a file name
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
    const auto handle = parseHandle(handleText);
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

}  // namespace dvp::cli
