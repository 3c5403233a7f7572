// The feed label: the 30-byte record on a feed symbol (a block reference whose name ends with
// "Besleme"), the label text in code page 1254 followed by zero bytes, kept as the
// reference's extended data.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cad.h"

namespace dvp {

inline constexpr size_t kFeedLabelSize = 30;
using FeedLabelBytes = std::array<unsigned char, kFeedLabelSize>;

// The record of a label: one code-page byte per character, zero-filled. A label longer than
// 30 characters keeps its first 30 (the record never overflows); a character the code page
// lacks becomes '?'.
FeedLabelBytes textToBytes(std::string_view label);
// The label of a record: the characters up to the first zero byte or the end.
std::string bytesToText(std::string_view bytes);
inline std::string bytesToText(const FeedLabelBytes& b) {
    return bytesToText(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// Whether a label fits the record whole (30 characters at most).
bool feedLabelFits(std::string_view label);

// Writes the label record on the entity; false when the entity does not exist.
bool writeFeedLabel(Cad& cad, EntityId entity, std::string_view label);
// The label stored on the entity, or nothing when it has no record.
std::optional<std::string> readFeedLabel(const Cad& cad, EntityId entity);

} // namespace dvp
