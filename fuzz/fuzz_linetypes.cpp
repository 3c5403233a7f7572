// libFuzzer target: the linetype file reader (cizgitip.lin).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/linetype_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dvp::parseLinetypes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
