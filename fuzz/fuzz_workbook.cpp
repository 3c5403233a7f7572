// libFuzzer target: the workbook readers (.xlsx and .ods through liborcus, .xls through
// FreeXL), which take a path: each input is written to one scratch file first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/workbook.h"

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/devreplan-fuzz-workbook-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratchFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    dvp::Workbook book;
    std::string error;
    if (dvp::readWorkbook(path, book, error)) {
        for (const dvp::Sheet& s : book.sheets)
            for (const auto& row : s.rows)
                for (const dvp::Cell& c : row) {
                    c.asText();
                    c.asNumber();
                }
        book.sheet("Sayfa4$");
    }
    return 0;
}
