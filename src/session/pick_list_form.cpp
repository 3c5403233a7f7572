// The generic pick list `secim`.
#include "session/pick_list_form.h"

#include <algorithm>

namespace dvp {

// Sorts the entries, selects the one equal to `selected`, and leaves the pick to the `List1`
// change handler, which passes the chosen text to `choose`.
PickListForm::PickListForm(const std::string& caption, std::vector<std::string> items,
                           const std::string& selected,
                           std::function<void(const std::string&)> choose)
    : Form("secim", caption), m_choose(std::move(choose)) {
    setModal(false);
    // The entries are sorted before the list is built, so the index found below points into the
    // sorted order, not the caller's order.
    std::sort(items.begin(), items.end());
    addFrame("secim", caption);
    Control& list = addList("List1", std::move(items), "secim");
    // If entries repeat, the last match is selected. If `selected` is absent, the loop leaves the
    // list's index as it is.
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i] == selected)
            list.listIndex = static_cast<int>(i);
    // A press on an entry chooses it; the frame hides.
    onChange("List1", [this] {
        const Control& l = control("List1");
        // A negative index means nothing is selected; the handler then neither hides the form nor
        // calls the callback.
        if (l.listIndex < 0)
            return;
        // The text is copied out of the control before accept() and the callback run.
        const std::string chosen = l.items[l.listIndex];
        accept();
        if (m_choose)
            m_choose(chosen);
    });
}

} // namespace dvp
