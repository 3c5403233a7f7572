// Handles as people and scripts write them: upper-case hexadecimal ("2A1"), as `info` prints
// them, read back with or without a leading "#".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvp {

std::string handleText(uint32_t handle);
// Nothing for an empty text, more than 8 digits or a character that is not hexadecimal.
std::optional<uint32_t> parseHandleText(std::string_view text);

} // namespace dvp
