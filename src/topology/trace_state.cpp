// Path texts of a trace (see trace_state.h).
#include "topology/trace_state.h"

#include "engine/numbers.h"

namespace dvp {

// The handles are joined by '-' with none before the first: {12,40,7} gives "12-40-7", and an
// empty list gives an empty string.
std::string formatPathText(const std::vector<uint32_t>& handles) {
    std::string out;
    for (uint32_t h : handles) {
        if (!out.empty())
            out += '-';
        out += std::to_string(h);
    }
    return out;
}

std::vector<uint32_t> parsePathText(std::string_view text) {
    // The appended "--" ensures an empty piece always ends the scan: "12--7" yields only 12. A
    // piece whose leading number is not above 0 or exceeds the uint32 range is stored as 0.
    const std::string full = std::string(text) + "--";
    std::vector<uint32_t> out;
    size_t start = 0;
    while (start <= full.size()) {
        const size_t dash = full.find('-', start);
        const std::string_view piece = std::string_view(full).substr(
            start, dash == std::string::npos ? std::string::npos : dash - start);
        if (piece.empty())
            break;
        const double v = parseLeadingNumber(piece);
        out.push_back(v > 0 && v <= 4294967295.0 ? static_cast<uint32_t>(v) : 0);
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    return out;
}

} // namespace dvp
