// libFuzzer target: the program drawing wrapper (.dvp): the marker check, the leading block
// restored, and the drawing read from what comes out, as opening a .dvp does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/drawing.h"
#include "files/dxf_reader.h"
#include "files/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!dvp::isProgramFile(bytes))
        return 0;
    if (!dvp::unwrapProgramBytes(bytes.data(), bytes.size()))
        return 0;
    dvp::Drawing d;
    dvp::LoadReport report;
    std::string error;
    dvp::readDxf(bytes, d, report, error);
    // What a save writes must read back as a program file.
    std::string again = bytes;
    if (dvp::wrapProgramBytes(again) && !dvp::isProgramFile(again))
        __builtin_trap();
    return 0;
}
