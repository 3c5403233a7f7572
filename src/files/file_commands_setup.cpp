// The usual callbacks of the file commands: the model's functions with the program's data
// folders.
#include "files/file_commands.h"
#include "files/layer_defaults_sheet.h"
#include "model/data_paths.h"
#include "model/layers.h"
#include "model/mtext_codes.h"
#include "model/symbol_library.h"

namespace dvp {

FileCommandHooks standardFileCommandHooks(const DataPaths& paths) {
    FileCommandHooks h;
    // The layer defaults come from the user's workbook, or from the built-in table when
    // the workbook is missing, so the layers can always be made.
    h.createElectricalLayers = [paths](Cad& cad, ProgramState& state) {
        createElectricalLayers(cad, state, paths);
        return true;
    };
    h.createBaseLayers = [](Cad& cad, ProgramState& state) { createBaseLayers(cad, state); };
    h.importSymbolLibrary = [paths](Cad& cad) {
        std::string error;
        return importSymbolLibrary(cad, paths, error);
    };
    h.normaliseLineWeights = [](Cad& cad) { kalinlikDuzelt(cad); };
    h.checkMultilineTexts = [](Cad& cad) { cleanMTextsForSave(cad); };
    return h;
}

} // namespace dvp
