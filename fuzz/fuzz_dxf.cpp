// libFuzzer target: the DXF reader (ASCII and binary) on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/drawing.h"
#include "files/dxf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dvp::looksLikeDxf(text);
    dvp::Drawing d;
    dvp::LoadReport report;
    std::string error;
    dvp::DxfReadOptions options;
    options.progress = [](int) {};
    dvp::readDxf(text, d, report, error, options);
    return 0;
}
