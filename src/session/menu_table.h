// Menus and top-frame buttons as data: each entry has the program's name ("mnusecpanlin"),
// its caption, shortcut, parent, handler and availability. The window builds its menus and
// buttons from the table; `Session::menu` runs the same entries without a window.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dvp {

enum class MenuKind {
    Menu,          // a menu of the menu bar or a submenu
    Entry,         // an entry of a menu
    Separator,     // a line between entries (no name)
    Button,        // a button of the top frame `arac2`
    ButtonByMouse, // a top-frame button that does another job for each mouse button
    FrameSeparator,
};

// The parent of the top frame's buttons.
inline constexpr const char* kTopFrame = "arac2";

struct MenuItem {
    std::string name;
    std::string caption;
    std::string parent; // empty for the menus of the menu bar
    MenuKind kind = MenuKind::Entry;
    std::string shortcut; // as Qt writes key sequences ("Ctrl+O")
    std::string icon;     // buttons: the icon's name
    std::string toolTip;
    bool checkable = false;
    bool visible = true;
    // Buttons whose command works on the drawing: the focus goes to the status bar and back
    // to the view afterwards, as the window has always done.
    bool focusRoundTrip = false;
    // What the entry does; `button` is 1 (left), 2 (right) or 4 (middle). Empty: the window
    // does it (`windowEntry`), or the command is not built and the entry stays grey.
    std::function<void(int button)> run;
    // Entries handled by the window alone (printing, the engine's settings dialogs).
    bool windowEntry = false;
    // Whether the entry can run now; empty means whenever it has a handler.
    std::function<bool()> availableWhen;
};

class MenuTable {
public:
    MenuItem& add(MenuItem item);
    void separator(const std::string& parent);
    MenuItem* find(const std::string& name);
    const MenuItem* find(const std::string& name) const;
    // Gives an entry its command (later parts of the program bind their entries this way).
    bool bind(const std::string& name, std::function<void(int button)> run,
              std::function<bool()> availableWhen = {});
    const std::deque<MenuItem>& items() const { return m_items; }
    // The entries of one parent, in order.
    std::vector<const MenuItem*> children(const std::string& parent) const;

private:
    std::deque<MenuItem> m_items;
    std::map<std::string, size_t> m_index;
};

} // namespace dvp
