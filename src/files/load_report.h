// What a drawing file load met besides the drawing itself: the format and version, what it
// skipped (by entity type or reason) and what it had to repair. Shown by `devreplan-cli info`.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dvp {

struct LoadReport {
    std::string format;   // "DXF", "DXF (ikili)", "DWG", "Devreplan çizimi"
    std::string version;  // $ACADVER as written ("AC1015")
    std::string codePage; // $DWGCODEPAGE as written, empty when the file declares none
    size_t entities = 0;  // model-space entities read
    size_t blocks = 0;    // block definitions read
    // Skipped content: entity type or reason (Turkish) → count.
    std::map<std::string, size_t> skipped;
    // Handles used twice in the file; the later owner got a fresh handle.
    size_t duplicateHandles = 0;
    // Referenced blocks without a definition: an empty definition of that name was made so
    // that the references are kept.
    std::vector<std::string> missingBlocks;
    // Content read with a repair (Turkish description → count); it is written back repaired.
    std::map<std::string, size_t> repaired;
    std::vector<std::string> notes;

    void skip(std::string_view what, size_t count = 1) { skipped[std::string(what)] += count; }
    void repair(std::string_view what, size_t count = 1) { repaired[std::string(what)] += count; }
    void clear() { *this = LoadReport{}; }
};

} // namespace dvp
