// Symbol library import (see symbol_library.h).
#include "model/symbol_library.h"

#include <system_error>

namespace dvp {

bool importSymbolLibrary(Cad& cad, const DataPaths& paths, std::string& error) {
    // The user's copy holds the symbols the user added; the shipped library is read when
    // there is no copy, or when the copy cannot be read.
    std::error_code ec;
    const std::filesystem::path user = paths.userDir() / kSymbolLibraryFile;
    if (std::filesystem::is_regular_file(user, ec) && cad.cadLoadBlocks(user.string())) {
        cad.cadRedraw();
        return true;
    }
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

} // namespace dvp
