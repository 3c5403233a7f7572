// The Qt-free dialog model: controls by name, the user's edits and presses, and the handlers.
#include "engine/form.h"

#include <cstdio>
#include <cstdlib>

#include "engine/interaction.h"

namespace dvp {

namespace {

// Lookups that must succeed come here, so a misspelt control name stops the program at once with
// the form and control named, instead of returning null.
[[noreturn]] void unknownControl(const std::string& form, const std::string& name) {
    std::fprintf(stderr, "Form %s has no control %s\n", form.c_str(), name.c_str());
    std::abort();
}

// Accepts an optional leading minus and then decimal digits only, with no plus sign or spaces. The
// nine-character limit keeps n within int, since the most it allows is 999,999,999. For example,
// "-1" gives -1, while "-", "" and "12a" give nothing.
std::optional<int> parseIndex(const std::string& value) {
    if (value.empty() || value.size() > 9)
        return std::nullopt;
    int n = 0;
    size_t i = 0;
    bool negative = value[0] == '-';
    if (negative)
        i = 1;
    if (i == value.size())
        return std::nullopt;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return std::nullopt;
        n = n * 10 + (value[i] - '0');
    }
    return negative ? -n : n;
}

// Only these exact spellings are accepted, so "True" or "1 " is rejected.
std::optional<bool> parseFlag(const std::string& value) {
    if (value == "1" || value == "true" || value == "yes" || value == "Evet")
        return true;
    if (value == "0" || value == "false" || value == "no" || value == "Hayır")
        return false;
    return std::nullopt;
}

// The item whose text is `value`, or the item numbered `value`.
std::optional<int> itemIndex(const Control& c, const std::string& value) {
    // Text is tried first and the first matching item wins, so an item whose text is "2" beats
    // position 2. Otherwise a number from -1 (no selection) up to the item count minus one is
    // accepted. With items {"A","B"}, "B" gives 1, "1" gives 1, "-1" gives -1 and "2" gives
    // nothing.
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i] == value)
            return static_cast<int>(i);
    if (auto n = parseIndex(value); n && *n >= -1 && *n < static_cast<int>(c.items.size()))
        return *n;
    return std::nullopt;
}

} // namespace

// List boxes give the selected item's text, or "" when the index is -1 or out of range. Grids and
// tabs give the index itself as a number. Labels, buttons and frames give their caption.
std::string Control::value() const {
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::Picture:
        return text;
    case ControlKind::CheckBox:
    case ControlKind::Option:
        return checked ? "1" : "0";
    case ControlKind::ListBox:
        return listIndex >= 0 && listIndex < static_cast<int>(items.size()) ? items[listIndex]
                                                                            : std::string();
    case ControlKind::Grid:
        return std::to_string(listIndex);
    case ControlKind::Tabs:
        return std::to_string(listIndex);
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Frame:
        return caption;
    }
    return {};
}

Form::Form(std::string name, std::string caption)
    : m_name(std::move(name)), m_caption(std::move(caption)) {}

Control* Form::find(const std::string& name) {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

const Control* Form::find(const std::string& name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_controls[it->second];
}

// unknownControl never returns, so no return statement is needed after it.
Control& Form::control(const std::string& name) {
    if (Control* c = find(name))
        return *c;
    unknownControl(m_name, name);
}

const Control& Form::control(const std::string& name) const {
    if (const Control* c = find(name))
        return *c;
    unknownControl(m_name, name);
}

// The name is tried first. A caption then matches only buttons, check boxes and options, and the
// first one added wins.
Control* Form::findByNameOrCaption(const std::string& nameOrCaption) {
    if (Control* c = find(nameOrCaption))
        return c;
    for (Control& c : m_controls)
        if (c.caption == nameOrCaption &&
            (c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox ||
             c.kind == ControlKind::Option))
            return &c;
    return nullptr;
}

// A repeated name aborts. The index is stored as the current count before the element is appended,
// so it equals the new control's position.
Control& Form::add(ControlKind kind, const std::string& name, const std::string& caption,
                   const std::string& parent) {
    if (m_index.count(name)) {
        std::fprintf(stderr, "Form %s has two controls named %s\n", m_name.c_str(), name.c_str());
        std::abort();
    }
    m_index[name] = m_controls.size();
    Control& c = m_controls.emplace_back();
    c.name = name;
    c.kind = kind;
    c.caption = caption;
    c.parent = parent;
    return c;
}

Control& Form::addLabel(const std::string& name, const std::string& caption,
                        const std::string& parent) {
    return add(ControlKind::Label, name, caption, parent);
}

Control& Form::addText(const std::string& name, const std::string& text,
                       const std::string& parent) {
    Control& c = add(ControlKind::TextBox, name, {}, parent);
    c.text = text;
    return c;
}

// listIndex is set only when the text names an item exactly. The extra comparison rejects a match
// that itemIndex found by treating the text as a number.
Control& Form::addCombo(const std::string& name, std::vector<std::string> items,
                        const std::string& text, const std::string& parent) {
    Control& c = add(ControlKind::ComboBox, name, {}, parent);
    c.items = std::move(items);
    c.text = text;
    if (auto i = itemIndex(c, text); i && !text.empty() && c.items[*i] == text)
        c.listIndex = *i;
    return c;
}

Control& Form::addCheck(const std::string& name, const std::string& caption, bool checked,
                        const std::string& parent) {
    Control& c = add(ControlKind::CheckBox, name, caption, parent);
    c.checked = checked;
    return c;
}

Control& Form::addOption(const std::string& name, const std::string& caption,
                         const std::string& group, bool checked, const std::string& parent) {
    Control& c = add(ControlKind::Option, name, caption, parent);
    c.group = group;
    c.checked = checked;
    return c;
}

Control& Form::addList(const std::string& name, std::vector<std::string> items,
                       const std::string& parent) {
    Control& c = add(ControlKind::ListBox, name, {}, parent);
    c.items = std::move(items);
    return c;
}

Control& Form::addButton(const std::string& name, const std::string& caption,
                         const std::string& parent) {
    return add(ControlKind::Button, name, caption, parent);
}

Control& Form::addFrame(const std::string& name, const std::string& caption,
                        const std::string& parent) {
    return add(ControlKind::Frame, name, caption, parent);
}

// The first page starts selected.
Control& Form::addTabs(const std::string& name, std::vector<std::string> pages) {
    Control& c = add(ControlKind::Tabs, name);
    c.items = std::move(pages);
    c.listIndex = 0;
    return c;
}

// The call to control() aborts at once on an unknown name. A later handler for the same name
// replaces the earlier one, and the same holds for click and double-click.
void Form::onChange(const std::string& name, std::function<void()> handler) {
    control(name);
    m_change[name] = std::move(handler);
}

void Form::onClick(const std::string& name, std::function<void()> handler) {
    control(name);
    m_click[name] = std::move(handler);
}

void Form::onDoubleClick(const std::string& name, std::function<void()> handler) {
    control(name);
    m_double[name] = std::move(handler);
}

// Aborts when no interaction is attached.
Interaction& Form::ui() {
    if (!m_ui) {
        std::fprintf(stderr, "Form %s speaks to the user while not shown\n", m_name.c_str());
        std::abort();
    }
    return *m_ui;
}

// Stands for a user's edit. It returns false without changes for unknown or disabled controls and
// for values the kind cannot take. Only an accepted edit bumps the revision and runs the change
// handler.
bool Form::edit(const std::string& name, const std::string& value) {
    Control* c = find(name);
    if (!c || !c->enabled)
        return false;
    switch (c->kind) {
    case ControlKind::TextBox:
    case ControlKind::Picture:
        c->text = value;
        break;
    case ControlKind::ComboBox: {
        c->text = value;
        c->listIndex = -1;
        // No break here, so when several items share the text the last one is selected.
        for (size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i] == value)
                c->listIndex = static_cast<int>(i);
        // A bare number names an item by its position when no item has that text.
        if (c->listIndex < 0 && !c->editable) {
            // An editable combo keeps free text with listIndex -1. A non-editable one takes a
            // position number and shows that item's text. With items {"A","B"}, "1" gives index 1
            // and the text "B".
            auto n = parseIndex(value);
            if (!n || *n < 0 || *n >= static_cast<int>(c->items.size()))
                return false;
            c->listIndex = *n;
            c->text = c->items[*n];
        }
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::Option: {
        auto flag = parseFlag(value);
        if (!flag)
            return false;
        // Goes through setChecked so that options in a group stay exclusive. That call bumps the
        // revision too, so this edit counts twice.
        setChecked(name, *flag);
        break;
    }
    case ControlKind::ListBox:
    case ControlKind::Tabs: {
        auto i = itemIndex(*c, value);
        if (!i)
            return false;
        c->listIndex = *i;
        break;
    }
    case ControlKind::Grid: {
        // A grid row index is checked against the cells, not the items, and -1 clears the
        // selection.
        auto n = parseIndex(value);
        if (!n || *n < -1 || *n >= static_cast<int>(c->cells.size()))
            return false;
        c->listIndex = *n;
        break;
    }
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Frame:
        return false;
    }
    ++m_revision;
    // An empty function object in the map is skipped.
    if (auto it = m_change.find(name); it != m_change.end() && it->second)
        it->second();
    return true;
}

// Unlike edit, this also refuses hidden controls. A check box toggles, while an option can only be
// switched on, never off. Only buttons fire the click handler, and other kinds return false.
bool Form::press(const std::string& nameOrCaption) {
    Control* c = findByNameOrCaption(nameOrCaption);
    if (!c || !c->enabled || !c->visible)
        return false;
    const std::string name = c->name;
    if (c->kind == ControlKind::CheckBox)
        return edit(name, c->checked ? "0" : "1");
    if (c->kind == ControlKind::Option)
        return edit(name, "1");
    if (c->kind != ControlKind::Button)
        return false;
    ++m_revision;
    if (auto it = m_click.find(name); it != m_click.end() && it->second)
        it->second();
    return true;
}

// Any enabled control is accepted, whether or not it is visible. The revision bumps even when no
// handler is registered.
bool Form::doubleClick(const std::string& name) {
    Control* c = find(name);
    if (!c || !c->enabled)
        return false;
    ++m_revision;
    if (auto it = m_double.find(name); it != m_double.end() && it->second)
        it->second();
    return true;
}

// The handler runs first. The result becomes Cancelled only while it is still Open, so a result
// the handler or an earlier step set is kept.
void Form::cancel() {
    if (m_cancelHandler)
        m_cancelHandler();
    if (m_result == FormResult::Open)
        m_result = FormResult::Cancelled;
    ++m_revision;
}

// Labels, frames and buttons are left out. The map orders the values by control name, not by the
// order the controls were added.
std::map<std::string, std::string> Form::values() const {
    std::map<std::string, std::string> out;
    for (const Control& c : m_controls)
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Frame &&
            c.kind != ControlKind::Button)
            out[c.name] = c.value();
    return out;
}

// This is a program-side change, so it skips the enabled check and the change handler. A combo's
// selection is worked out again from the text and becomes -1 when nothing matches. For caption
// kinds the caption is set as well.
void Form::setText(const std::string& name, const std::string& text) {
    Control& c = control(name);
    c.text = text;
    if (c.kind == ControlKind::ComboBox) {
        c.listIndex = -1;
        for (size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i] == text)
                c.listIndex = static_cast<int>(i);
    }
    if (c.kind == ControlKind::Label || c.kind == ControlKind::Button ||
        c.kind == ControlKind::Frame || c.kind == ControlKind::CheckBox ||
        c.kind == ControlKind::Option)
        c.caption = text;
    ++m_revision;
}

void Form::setEnabled(const std::string& name, bool enabled) {
    control(name).enabled = enabled;
    ++m_revision;
}

void Form::setVisible(const std::string& name, bool visible) {
    control(name).visible = visible;
    ++m_revision;
}

// The selection is kept while it is still in range; otherwise it becomes -1. For example, index 3
// with two new items gives -1.
void Form::setItems(const std::string& name, std::vector<std::string> items) {
    Control& c = control(name);
    c.items = std::move(items);
    if (c.listIndex >= static_cast<int>(c.items.size()))
        c.listIndex = -1;
    ++m_revision;
}

// The index is stored without a range check. A combo's text follows it only when the index names
// an item.
void Form::setListIndex(const std::string& name, int index) {
    Control& c = control(name);
    c.listIndex = index;
    if (c.kind == ControlKind::ComboBox && index >= 0 && index < static_cast<int>(c.items.size()))
        c.text = c.items[index];
    ++m_revision;
}

// Checking an option in a non-empty group unchecks the other options of that group. Unchecking
// touches no other control, and options with an empty group stay independent.
void Form::setChecked(const std::string& name, bool checked) {
    Control& c = control(name);
    c.checked = checked;
    // Options of one group exclude each other.
    if (checked && c.kind == ControlKind::Option && !c.group.empty())
        for (Control& o : m_controls)
            if (&o != &c && o.kind == ControlKind::Option && o.group == c.group)
                o.checked = false;
    ++m_revision;
}

} // namespace dvp
