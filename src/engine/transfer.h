// Copying entities between drawings with what they depend on: layers, linetypes, text
// styles and block definitions are matched by name in the target and copied when missing.
// The clipboard is a drawing of its own, filled and emptied this way.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/drawing.h"

namespace dvp {

class Transfer {
public:
    Transfer(const Drawing& source, Drawing& target) : m_src(source), m_dst(target) {}
    LayerId layer(LayerId sourceLayer);
    StyleId style(StyleId sourceStyle);
    BlockId block(BlockId sourceBlock);
    void linetype(const std::string& name);
    // A copy of a source entity ready to add to the target: ids remapped, handles cleared.
    Entity copy(const Entity& e);

private:
    void remap(Entity& e);
    const Drawing& m_src;
    Drawing& m_dst;
    std::unordered_map<uint32_t, uint32_t> m_layers, m_styles, m_blocks;
    int m_depth = 0;
};

struct Clipboard {
    Clipboard();
    std::unique_ptr<Drawing> content;
    bool empty() const { return content->entityCount() == 0; }
    void clear() { content->clear(); }
};

} // namespace dvp
