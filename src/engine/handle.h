// Persistent 32-bit handles naming entities, layers, blocks, linetypes and text styles.
// They are saved in files, so a handle names the same object across save and load; 0 is none.
#pragma once

#include <cstdint>
#include <functional>

namespace dvp {

template <class Tag> struct Id {
    uint32_t value = 0;
    constexpr Id() = default;
    constexpr explicit Id(uint32_t v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    constexpr auto operator<=>(const Id&) const = default;
};

using EntityId = Id<struct EntityTag>;
using LayerId = Id<struct LayerTag>;
using BlockId = Id<struct BlockTag>;
using LinetypeId = Id<struct LinetypeTag>;
using StyleId = Id<struct StyleTag>;

} // namespace dvp

template <class Tag> struct std::hash<dvp::Id<Tag>> {
    size_t operator()(dvp::Id<Tag> id) const noexcept { return std::hash<uint32_t>{}(id.value); }
};
