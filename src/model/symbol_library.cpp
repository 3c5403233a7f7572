// Symbol library import (see symbol_library.h).
#include "model/symbol_library.h"

namespace dvp {

bool importSymbolLibrary(Cad& cad, const DataPaths& paths, std::string& error) {
    const std::string path = paths.programFile(kSymbolLibraryFile).string();
    if (!cad.cadLoadBlocks(path)) {
        error = "Sembol kütüphanesi okunamadı: " + path;
        if (!cad.lastError().empty())
            error += " (" + cad.lastError() + ")";
        return false;
    }
    cad.cadRedraw();
    return true;
}

}  // namespace dvp
