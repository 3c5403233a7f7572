// The message window `Mesaj`.
#include "symbols/forms/mesaj_form.h"

namespace dvp {

MesajForm::MesajForm() : Form("Mesaj", "Devreplan") {
    addFrame("Frame1", "");
    addList("List1", {}, "Frame1");
    addButton("Command1", "Tamam", "Frame1");
    onClick("Command1", [this] { accept(); });
}

void MesajForm::showList(std::vector<std::string> lines) {
    setVisible("Frame1", true);
    setItems("List1", std::move(lines));
}

}  // namespace dvp
