// Shared parts of devreplan-cli (see cli_common.h).
#include "cli/cli_common.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "engine/text_case.h"
#include "files/dwg_import.h"
#include "files/file_commands.h"
#include "files/program_file.h"
#include "files/safe_file.h"
#include "model/data_paths.h"

namespace dvp::cli {

namespace fs = std::filesystem;

// The "MESAJ: " prefix marks a line as a program message; loadDrawing and the commands return
// kExitMessage after writing one.
void printMessage(std::ostream& out, std::string_view text) {
    out << "MESAJ: " << text << "\n";
}

void setUpDrawingFiles(DrawingFiles& files, const char* argv0) {
    std::error_code ec;
    // The program's directory comes from the resolved /proc/self/exe link; when that fails and
    // argv0 is given, argv0's directory is used instead, and with neither it stays the empty path
    // that the failed canonical call returns.
    fs::path exeDir = fs::canonical("/proc/self/exe", ec).parent_path();
    if (ec && argv0)
        exeDir = fs::path(argv0).parent_path();
    const DataPaths paths = DataPaths::fromEnvironment(exeDir / "data");
    // The converter is searched for in the data paths' program directory, the directory above the
    // executable and the source tree's data directory, passed in that order.
    files.dwgConverter().script = findDwgConverter(
        {paths.programDir().string(), (exeDir / "..").string(), DEVREPLAN_SOURCE_DATA_DIR});
}

int loadDrawing(Cad& cad, DrawingFiles& files, const std::string& path) {
    // The file I/O is attached before any check, so every cadLoadFile below reads through `files`.
    cad.setFileIo(&files);
    // Readability is checked first, so a missing path is a usage error with the system's reason; a
    // directory can pass this test, hence the next check.
    if (::access(path.c_str(), R_OK) != 0) {
        std::cerr << path << " okunamadı: " << systemErrorText(errno) << ".\n";
        return kExitUsage;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::cerr << path << " bir klasör, çizim dosyası değil.\n";
        return kExitUsage;
    }
    // Anything else that is not a regular file (device, pipe, socket) is refused before it is
    // opened.
    if (!fs::is_regular_file(path, ec)) {
        std::cerr << path << " bir dosya değil (aygıt, boru ya da soket); çizim olarak okunamaz.\n";
        return kExitUsage;
    }
    if (endsWithIgnoreCase(path, ".dvp")) {
        // The way the program opens its drawings: only a program file, read in place.
        std::string error;
        // The file is checked first; `error` is filled either by that check or, when the check
        // passes but loading fails, by the drawing's last error.
        bool ok = checkProgramFile(path, error);
        if (ok) {
            cad.CadSetFileFilter(0);
            ok = cad.cadLoadFile(path);
            if (!ok)
                error = cad.lastError();
        }
        if (!ok) {
            // The detailed reason, if any, goes to stderr, while stdout gets only the general
            // open-failed message.
            if (!error.empty())
                std::cerr << error << "\n";
            printMessage(std::cout, filemsg::kOpenFailed);
            return kExitMessage;
        }
        // Only a program drawing takes the path as its file name, and its report's format is set
        // here.
        cad.setFileName(path);
        files.lastReport().format = "Devreplan çizimi";
        return kExitDone;
    }
    // Every other extension goes straight to cadLoadFile, and its error is shown as a program
    // message.
    if (!cad.cadLoadFile(path)) {
        printMessage(std::cout, cad.lastError());
        return kExitMessage;
    }
    return kExitDone;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // Bytes are read as unsigned so that UTF-8 bytes at 0x80 and above are not negative: they skip
    // the control test and are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace dvp::cli
