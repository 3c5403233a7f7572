// A dialog without its window: named controls (`Text1`, `Combo6`, `Check1`, `List1`,
// `Command11`, `SSTab1`), each with its text or value, list items and enabled/visible state,
// and the form's change handlers and buttons as methods. The Qt dialog of a form only lays the
// controls out and binds them by name; tests and scripts drive the same form without Qt.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dvp {

class Interaction;

enum class ControlKind {
    Label,    // caption only
    TextBox,  // text
    ComboBox, // text and items; listIndex follows the text when it matches an item
    CheckBox, // checked
    Option,   // checked; one of the options sharing a `group`
    ListBox,  // items and listIndex
    Button,   // caption; pressing runs its click handler
    Frame,    // caption; groups the controls whose parent it is
    Tabs,     // items are the page captions; listIndex is the page shown
    Picture,  // text names what it shows (a block name for previews)
    Grid,     // rows of cells (`cells`), listIndex the selected row
};

struct Control {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string caption;
    std::string text;
    std::vector<std::string> items;
    int listIndex = -1;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    // The frame or tab page ("SSTab1:0") the control sits on; empty for the form itself.
    std::string parent;
    // Options of one group exclude each other.
    std::string group;
    std::string toolTip;
    bool multiLine = false;
    bool password = false;
    // A combo box the user may type into; a drop-down list (false) also takes an item's
    // position as its value.
    bool editable = true;
    // Grid rows (each a list of cell texts); the first row is the header when `headerRow`.
    std::vector<std::vector<std::string>> cells;
    bool headerRow = false;

    // The value as a script or the form's output shows it: the text of text and combo boxes,
    // "1"/"0" for check boxes and options, the selected item of lists (its index in
    // `listIndex`), the page index of tabs, the caption of labels and buttons.
    std::string value() const;
};

// How a form was closed.
enum class FormResult { Open, Accepted, Cancelled };

class Form {
public:
    Form(std::string name, std::string caption);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption) {
        m_caption = std::move(caption);
        ++m_revision;
    }
    // Modal forms hold the command that opened them until they close; modeless ones (tool
    // windows such as the count list) stay open beside the drawing.
    bool modal() const { return m_modal; }

    // Controls in the order they were made (the order a generic dialog lays them out).
    const std::deque<Control>& controls() const { return m_controls; }
    Control* find(const std::string& name);
    const Control* find(const std::string& name) const;
    // The named control; an unknown name is a programming error (always-on assert).
    Control& control(const std::string& name);
    const Control& control(const std::string& name) const;
    // Finds a control by its name, or a button by its caption ("HESAPLA").
    Control* findByNameOrCaption(const std::string& nameOrCaption);

    // ---- What the user does (the Qt dialog and scripts call these) ----
    // Sets a control's value as the user would and runs its change handler. Text and combo
    // boxes take the text; check boxes and options "1"/"0" (or "true"/"false"); lists and
    // tabs an item's text or index. False when the control is unknown, disabled or does not
    // take the value.
    bool edit(const std::string& name, const std::string& value);
    // Presses a button (or selects an option/check box) and runs its handler. False when the
    // control is unknown or disabled.
    bool press(const std::string& nameOrCaption);
    // A double click on a list or grid row (after selecting it with `edit`).
    bool doubleClick(const std::string& name);
    // Esc or the window's close box: runs the cancel handler, then closes the form.
    void cancel();

    FormResult result() const { return m_result; }
    bool isOpen() const { return m_result == FormResult::Open; }
    // Called when the form is shown again (a modal form reused by its command).
    void reopen() { m_result = FormResult::Open; }
    // Grows with every change made to the controls, so a dialog knows when to re-read them.
    unsigned revision() const { return m_revision; }
    void touch() { ++m_revision; }

    // The interaction the form speaks through while it is shown (set by whoever shows it).
    void setInteraction(Interaction* ui) { m_ui = ui; }
    bool hasInteraction() const { return m_ui != nullptr; }

    // Every control's value by name (the replay output's "forms" entry).
    std::map<std::string, std::string> values() const;

protected:
    Control& add(ControlKind kind, const std::string& name, const std::string& caption = {},
                 const std::string& parent = {});
    Control& addLabel(const std::string& name, const std::string& caption,
                      const std::string& parent = {});
    Control& addText(const std::string& name, const std::string& text = {},
                     const std::string& parent = {});
    Control& addCombo(const std::string& name, std::vector<std::string> items,
                      const std::string& text = {}, const std::string& parent = {});
    Control& addCheck(const std::string& name, const std::string& caption, bool checked = false,
                      const std::string& parent = {});
    Control& addOption(const std::string& name, const std::string& caption,
                       const std::string& group, bool checked = false,
                       const std::string& parent = {});
    Control& addList(const std::string& name, std::vector<std::string> items = {},
                     const std::string& parent = {});
    Control& addButton(const std::string& name, const std::string& caption,
                       const std::string& parent = {});
    Control& addFrame(const std::string& name, const std::string& caption,
                      const std::string& parent = {});
    Control& addTabs(const std::string& name, std::vector<std::string> pages);

    void onChange(const std::string& name, std::function<void()> handler);
    void onClick(const std::string& name, std::function<void()> handler);
    void onDoubleClick(const std::string& name, std::function<void()> handler);
    void onCancel(std::function<void()> handler) { m_cancelHandler = std::move(handler); }
    void setModal(bool modal) { m_modal = modal; }

    // Closes the form (a button's handler calls these).
    void accept() { m_result = FormResult::Accepted; }
    void close() { m_result = FormResult::Cancelled; }

    Interaction& ui();

    // Setters used by handlers; each counts as a change for the dialog.
    void setText(const std::string& name, const std::string& text);
    void setEnabled(const std::string& name, bool enabled);
    void setVisible(const std::string& name, bool visible);
    void setItems(const std::string& name, std::vector<std::string> items);
    void setListIndex(const std::string& name, int index);
    void setChecked(const std::string& name, bool checked);
    std::string text(const std::string& name) const { return control(name).text; }
    bool checked(const std::string& name) const { return control(name).checked; }
    int listIndex(const std::string& name) const { return control(name).listIndex; }

private:
    std::string m_name;
    std::string m_caption;
    std::deque<Control> m_controls;
    std::map<std::string, size_t> m_index;
    std::map<std::string, std::function<void()>> m_change;
    std::map<std::string, std::function<void()>> m_click;
    std::map<std::string, std::function<void()>> m_double;
    std::function<void()> m_cancelHandler;
    Interaction* m_ui = nullptr;
    FormResult m_result = FormResult::Open;
    unsigned m_revision = 0;
    bool m_modal = true;
};

} // namespace dvp
