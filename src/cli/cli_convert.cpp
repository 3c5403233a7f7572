// devreplan-cli convert IN OUT: reads a program drawing, DXF or DWG and writes it as a
// program drawing, DXF, PDF or raster image, chosen by OUT's extension.
#include <exception>
#include <iostream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cli/cli_common.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "files/file_commands.h"
#include "files/path_text.h"
#include "render/export.h"
#include "render/gui_application.h"

namespace dvp::cli {

int runConvert(int argc, char** argv) {
    // GİRDİ and ÇIKTI, with an optional "--" before them (then names may start with "-").
    std::vector<std::string> names;
    bool optionsEnd = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnd && a == "--")
            optionsEnd = true;
        else
            names.push_back(a);
    }
    if (names.size() != 2) {
        std::cerr << "Kullanım: devreplan-cli convert [--] GİRDİ ÇIKTI\n"
                     "  GİRDİ: .dvp, .dxf veya .dwg; ÇIKTI: .dvp, .dxf, .pdf, .png veya .jpg\n";
        return kExitUsage;
    }
    const std::string in = names[0], out = names[1];
    if (hasEmptyBaseName(out)) {
        std::cerr << "Çıktı dosyasının adı yok: " << out << " (uzantıdan önce bir ad gerekli)\n";
        return kExitUsage;
    }
    enum class Kind { Program, Dxf, Dwg, Picture, Unknown };
    Kind kind = Kind::Unknown;
    if (endsWithIgnoreCase(out, ".dvp"))
        kind = Kind::Program;
    else if (endsWithIgnoreCase(out, ".dxf"))
        kind = Kind::Dxf;
    else if (endsWithIgnoreCase(out, ".dwg"))
        kind = Kind::Dwg;
    else if (endsWithIgnoreCase(out, ".pdf") || endsWithIgnoreCase(out, ".png") ||
             endsWithIgnoreCase(out, ".jpg") || endsWithIgnoreCase(out, ".jpeg"))
        kind = Kind::Picture;
    if (kind == Kind::Unknown) {
        std::cerr << "Çıktı biçimi bilinmiyor: " << out
                  << " (.dvp, .dxf, .pdf, .png veya .jpg olmalı)\n";
        return kExitUsage;
    }
    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    int rc = kExitDone;
    if (kind == Kind::Picture) {
        // Reading the drawing and starting the painting side (the GUI application and the
        // system's font list) do not depend on each other: they run side by side.
        std::exception_ptr failure;
        std::thread reader([&] {
            try {
                rc = loadDrawing(cad, files, in);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        std::string ignored; // exportDrawing asks again and reports the same error
        render::prepareGuiPainting(ignored);
        reader.join();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        rc = loadDrawing(cad, files, in);
    }
    if (rc != kExitDone)
        return rc;

    switch (kind) {
    case Kind::Program: {
        ScriptedInteraction ui;
        const bool ok = writeProgramFile(cad, out, ui);
        if (!ok) {
            if (!ui.status().empty())
                std::cerr << ui.status() << "\n";
            for (const std::string& m : ui.messages())
                printMessage(std::cout, m);
            return kExitMessage;
        }
        return kExitDone;
    }
    case Kind::Dxf:
    case Kind::Dwg: {
        // There is no DWG writer: a DWG request is written as DXF next to it, and said so.
        const std::string target = kind == Kind::Dwg ? withoutLastCharacters(out, 4) + ".dxf" : out;
        if (!cad.cadSaveFile(target)) {
            std::cerr << cad.lastError() << "\n";
            printMessage(std::cout, target + filemsg::kSaveFailedSuffix);
            return kExitMessage;
        }
        if (kind == Kind::Dwg) {
            printMessage(std::cout, "DWG biçiminde yazılamadığı için (DWG yazıcısı yok) çizim DXF "
                                    "biçiminde kaydedildi: " +
                                        target);
            return kExitMessage;
        }
        return kExitDone;
    }
    case Kind::Picture: {
        std::string error;
        render::ExportOptions options;
        // On a terminal, how far the picture has come, on one line that is cleared at the end.
        const bool shown = ::isatty(STDERR_FILENO) == 1;
        if (shown)
            options.progress = [](int percent) {
                std::cerr << "\rYazılıyor: " << percent << "%" << std::flush;
                return true;
            };
        const bool written = render::exportDrawing(cad.drawing(), out, error, options);
        if (shown)
            std::cerr << "\r                \r" << std::flush;
        if (!written) {
            printMessage(std::cout, error);
            return kExitMessage;
        }
        return kExitDone;
    }
    case Kind::Unknown:
        break;
    }
    return kExitUsage;
}

} // namespace dvp::cli
