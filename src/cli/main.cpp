// devreplan-cli: runs the program's main jobs without a window.
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* kUsage =
    "Kullanım: devreplan-cli KOMUT [SEÇENEKLER]\n"
    "Usage: devreplan-cli COMMAND [OPTIONS]\n"
    "\n"
    "  --version        sürümü yazar / prints the version\n"
    "  --help           bu yardımı yazar / prints this help\n"
    "\n"
    "Çıkış kodları / exit codes: 0 tamam/done, 1 program mesajı/program message,\n"
    "2 hatalı kullanım veya okunamayan girdi/bad usage or unreadable input.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "--version") {
        std::cout << "devreplan-cli " << DEVREPLAN_VERSION << "\n";
        return 0;
    }
    if (cmd == "--help" || cmd == "-h") {
        std::cout << kUsage;
        return 0;
    }
    std::cerr << "Bilinmeyen komut: " << cmd << "\n" << kUsage;
    return 2;
}
