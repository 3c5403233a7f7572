// The table of menus and top-frame buttons.
#include "session/menu_table.h"

namespace dvp {

// A deque keeps earlier items at fixed addresses when new items are added, so pointers returned by
// `find` stay valid. A repeated name points the index at the newest item, and the older item still
// shows in `children`.
MenuItem& MenuTable::add(MenuItem item) {
    if (!item.name.empty())
        m_index[item.name] = m_items.size();
    return m_items.emplace_back(std::move(item));
}

void MenuTable::separator(const std::string& parent) {
    MenuItem s;
    s.parent = parent;
    s.kind = parent == kTopFrame ? MenuKind::FrameSeparator : MenuKind::Separator;
    m_items.push_back(std::move(s));
}

MenuItem* MenuTable::find(const std::string& name) {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_items[it->second];
}

const MenuItem* MenuTable::find(const std::string& name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_items[it->second];
}

// An unknown name returns false, and nothing changes. Both handlers are replaced, so leaving out
// `availableWhen` clears any earlier condition.
bool MenuTable::bind(const std::string& name, std::function<void(int button)> run,
                     std::function<bool()> availableWhen) {
    MenuItem* item = find(name);
    if (!item)
        return false;
    item->run = std::move(run);
    item->availableWhen = std::move(availableWhen);
    return true;
}

std::vector<const MenuItem*> MenuTable::children(const std::string& parent) const {
    std::vector<const MenuItem*> out;
    for (const MenuItem& item : m_items)
        if (item.parent == parent)
            out.push_back(&item);
    return out;
}

} // namespace dvp
