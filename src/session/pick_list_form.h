// The main window's generic pick list (frame `secim` with the sorted list `List1`): its
// caption says what it chooses ("Beslemeler", "Katmanlar", "Exel Sayfalar", ...); a press on
// an entry chooses it and hides the list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/form.h"

namespace dvp {

class PickListForm : public Form {
public:
    PickListForm(const std::string& caption, std::vector<std::string> items,
                 const std::string& selected, std::function<void(const std::string&)> choose);

private:
    std::function<void(const std::string&)> m_choose;
};

} // namespace dvp
