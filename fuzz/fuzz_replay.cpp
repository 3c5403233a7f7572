// libFuzzer target: the replay script reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "session/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    dvp::parseReplayScript(std::string(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
