// Handles as text (see handle_text.h).
#include "engine/handle_text.h"

#include <cstdio>

namespace dvp {

// Upper-case hexadecimal without padding, e.g. 673 gives "2A1"; eight digits fit the buffer.
std::string handleText(uint32_t handle) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", handle);
    return buf;
}

std::optional<uint32_t> parseHandleText(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    // At most eight hex digits keeps v within 32 bits, so v * 16 never overflows. Example: "#ff"
    // gives 255.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

} // namespace dvp
