// devreplan-cli: runs the program's main jobs without a window. One file per command
// (cli_info.cpp, cli_convert.cpp); this one dispatches.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "cli/cli_common.h"

namespace {

// The help text in both languages. It goes to stderr when the program is misused and to stdout
// when help is asked for.
const char* kUsage =
    "Kullanım: devreplan-cli KOMUT [SEÇENEKLER]\n"
    "Usage: devreplan-cli COMMAND [OPTIONS]\n"
    "\n"
    "  info DOSYA [--json] [--entities]\n"
    "                   çizimin katmanları, yazı stilleri, blokları, nesne sayıları ve\n"
    "                   yükleme raporu; --entities ile her nesne / a drawing's layers,\n"
    "                   text styles, blocks, entity counts and load report\n"
    "  convert GİRDİ ÇIKTI\n"
    "                   GİRDİ .dvp/.dxf/.dwg, ÇIKTI .dvp/.dxf/.pdf/.png/.jpg (uzantıya göre)\n"
    "  count DOSYA --board ETİKET [--yes|--no] [--save ÇIKTI] [--json]\n"
    "                   panonun linyelerini sayar / counts a board's circuits\n"
    "  schedule (DOSYA --board ETİKET... | --from-count SAYIM.json...) [--variant 1|2]\n"
    "           [--settings AYAR] [--answer METİN]... [--at X,Y] [--save ÇIKTI]\n"
    "           [--xlsx ÇIKTI] [--json]\n"
    "                   yükleme cetvelini çizer / draws the load schedule\n"
    "  number DOSYA --line TANITICI\n"
    "                   hattın linye numarası / the circuit number of a line\n"
    "  demo [DOSYA] [--out KLASÖR]\n"
    "                   örnek projeyi açar, sembolleri ve hatları sayar, panoların\n"
    "                   linyelerini sayar, resmini ve PDF'ini yazar / the sample project:\n"
    "                   symbols, lines, board circuits, picture and PDF\n"
    "  replay ÇİZİM BETİK.json [--save ÇIKTI]\n"
    "                   betikteki fare, tuş, menü ve pencere olaylarını çizim üzerinde\n"
    "                   oynatır, değişiklikleri JSON yazar / plays a script of events\n"
    "  check DOSYA [--json] [--save ÇIKTI]\n"
    "                   projeyi denetler: panolar, talep gücü, gerilim düşümü, akım ve\n"
    "                   bulgular / checks the project: boards, demand, drops, currents\n"
    "                   and findings\n"
    "  --version        sürümü yazar / prints the version\n"
    "  --help           bu yardımı yazar / prints this help\n"
    "\n"
    "Çıkış kodları / exit codes: 0 tamam/done, 1 program mesajı (stdout'ta \"MESAJ: ...\")/\n"
    "program message, 2 hatalı kullanım veya okunamayan girdi/bad usage or unreadable input.\n";

} // namespace

// Checks the first argument against the version and help flags, then dispatches to a runner that
// receives the full argc and argv. A name that matches no command falls through to the usage text.
int main(int argc, char** argv) {
    // With no command given, the usage text goes to stderr and the usage exit code is returned.
    if (argc < 2) {
        std::cerr << kUsage;
        return dvp::cli::kExitUsage;
    }
    const std::string cmd = argv[1];
    // Version and help are answered before the try block and need no further arguments.
    if (cmd == "--version") {
        std::cout << "devreplan-cli " << DEVREPLAN_VERSION << "\n";
        return dvp::cli::kExitDone;
    }
    if (cmd == "--help" || cmd == "-h") {
        std::cout << kUsage;
        return dvp::cli::kExitDone;
    }
    // Each runner returns its own exit code. An exception that escapes a runner is turned into a
    // program message on stdout with the message exit code.
    try {
        if (cmd == "info")
            return dvp::cli::runInfo(argc, argv);
        if (cmd == "convert")
            return dvp::cli::runConvert(argc, argv);
        if (cmd == "count")
            return dvp::cli::runCount(argc, argv);
        if (cmd == "schedule")
            return dvp::cli::runSchedule(argc, argv);
        if (cmd == "number")
            return dvp::cli::runNumber(argc, argv);
        if (cmd == "demo")
            return dvp::cli::runDemo(argc, argv);
        if (cmd == "replay")
            return dvp::cli::runReplay(argc, argv);
        if (cmd == "check")
            return dvp::cli::runCheck(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cout << "MESAJ: Bellek yetmedi.\n";
        return dvp::cli::kExitMessage;
    } catch (const std::exception& e) {
        std::cout << "MESAJ: Beklenmeyen hata: " << e.what() << "\n";
        return dvp::cli::kExitMessage;
    }
    // Reached only when no command name matched, because every matched branch returns.
    std::cerr << "Bilinmeyen komut: " << cmd << "\n" << kUsage;
    return dvp::cli::kExitUsage;
}
