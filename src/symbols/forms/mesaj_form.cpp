// The message window `Mesaj`: the count's list face and the label editor face.
#include "symbols/forms/mesaj_form.h"

#include <algorithm>
#include <cmath>

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "symbols/luminaire_label.h"

namespace dvp {

namespace {

constexpr const char* kAlreadyListedMessage = "Etiket listede var. İşlem iptal edilecek.";
constexpr const char* kAddTitle = "Etiket Listesine Eleman Ekleme";

} // namespace

// The list face is built here and the hidden editor face by buildEditor. Each show method makes
// one face visible and hides the other.
MesajForm::MesajForm() : Form("Mesaj", "Devreplan") {
    addFrame("Frame1", "");
    addList("List1", {}, "Frame1");
    addButton("Command1", "Tamam", "Frame1");
    onClick("Command1", [this] { accept(); });
    buildEditor();
}

// Two ways to enter a label: Text1, Text2 and Text3 hold type, lamp count and lamp power; Text4
// and Text5 hold type and lamp power. Any change in either group rebuilds the composed label in
// Text6. Text9 stays hidden and holds the workbook row position for a change.
void MesajForm::buildEditor() {
    addFrame("Frame2", "").visible = false;
    addLabel("Label4", "Armatür Tipi", "Frame2");
    addText("Text4", "", "Frame2");
    addLabel("Label5", "Lamba Gücü(W)", "Frame2");
    addText("Text5", "", "Frame2");
    addLabel("Label9", "veya", "Frame2");
    addLabel("Label1", "Armatür Tipi", "Frame2");
    addText("Text1", "", "Frame2");
    addLabel("Label2", "Lamba Adedi", "Frame2");
    addText("Text2", "", "Frame2");
    addLabel("Label3", "Lamba Gücü(W)", "Frame2");
    addText("Text3", "", "Frame2");
    addLabel("Label6", "Oluşan Etiket", "Frame2");
    addText("Text6", "", "Frame2");
    addLabel("Label7", "Lamba Akısı", "Frame2");
    addText("Text7", "", "Frame2");
    addLabel("Label8", "Tij Boyu", "Frame2");
    addText("Text8", "", "Frame2");
    addLabel("Label10", "Tasarruf Lambası Taklabilir", "Frame2");
    Control& saving = addCombo("Combo1", {"H", "E"}, "H", "Frame2");
    saving.editable = false;
    saving.listIndex = 0;
    addButton("Command2", "Ekle", "Frame2");
    addText("Text9", "", "Frame2").visible = false;
    for (const char* name : {"Text1", "Text2", "Text3"})
        onChange(name, [this] { composeMulti(); });
    for (const char* name : {"Text4", "Text5"})
        onChange(name, [this] { composeSingle(); });
    onClick("Command2", [this] { store(); });
}

void MesajForm::showList(std::vector<std::string> lines) {
    setVisible("Frame1", true);
    setVisible("Frame2", false);
    setItems("List1", std::move(lines));
}

void MesajForm::composeMulti() {
    // Example: "T1", "3" and "40" give "T1-3x40W".
    setText("Text6", text("Text1") + "-" + text("Text2") + "x" + text("Text3") + "W");
}

void MesajForm::composeSingle() {
    // Example: "J" and "60" give "J-60W".
    setText("Text6", text("Text4") + "-" + text("Text5") + "W");
}

void MesajForm::fillByForm(const std::string& label) {
    const LuminaireLabel parsed = parseLuminaireLabel(label);
    // The group is chosen by an "x", "X" or "*" anywhere in the label, including inside the type.
    const bool multi = label.find_first_of("xX*") != std::string::npos;
    if (multi) {
        setText("Text1", parsed.type);
        const double lamp = parseLeadingNumber(parsed.lampPower);
        // Without a lamp power there is no lamp count to show.
        setText("Text2", lamp != 0 ? formatNumber(roundHalfEven(parsed.luminairePowerValue / lamp))
                                   : std::string());
        setText("Text3", parsed.lampPower);
        composeMulti();
    } else {
        setText("Text4", parsed.type);
        setText("Text5", parsed.lampPower);
        composeSingle();
    }
}

void MesajForm::showLabelAdd(const std::string& label, std::vector<std::string> listed,
                             const DataPaths& paths) {
    // Only the pointer to paths is kept; store dereferences it later, so paths must outlive the
    // editing.
    m_listed = std::move(listed);
    m_paths = &paths;
    setVisible("Frame1", false);
    setVisible("Frame2", true);
    // store chooses adding or changing by this caption, so it must match the text tested there.
    control("Command2").caption = "Ekle";
    fillByForm(label);
}

void MesajForm::showLabelChange(const std::string& label, int position, const LabelRow& row,
                                const DataPaths& paths) {
    m_paths = &paths;
    setVisible("Frame1", false);
    setVisible("Frame2", true);
    control("Command2").caption = "Düzelt";
    // Empty cells are not written, so those fields keep whatever earlier editing left in them.
    if (!row.flux.empty())
        setText("Text7", row.flux);
    if (!row.rodLength.empty())
        setText("Text8", row.rodLength);
    if (!row.energySaving.empty())
        setText("Combo1", row.energySaving);
    setText("Text9", std::to_string(position));
    fillByForm(label);
}

void MesajForm::store() {
    // Before any show call there are no paths, and the button does nothing.
    if (!m_paths)
        return;
    const LabelRow row{text("Text6"), text("Text7"), text("Text8"), text("Combo1")};
    std::string error;
    if (control("Command2").caption == "Ekle") {
        // The duplicate test is an exact, case-sensitive match. The form stays open so the label
        // can be edited.
        if (std::find(m_listed.begin(), m_listed.end(), row.label) != m_listed.end()) {
            ui().message(kAlreadyListedMessage);
            return;
        }
        // The box defaults to No. The form closes whichever answer is given, and also after an
        // append error has been shown.
        const Answer a =
            ui().message(row.label + " etiketini listeye eklemek istediğinizden emin misiniz?",
                         kAddTitle, Buttons::YesNo, Icon::Question, Answer::No);
        if (a == Answer::Yes && !appendLabelRow(*m_paths, row, error))
            ui().message(error);
        accept();
        return;
    }
    const int position = static_cast<int>(parseLeadingNumber(text("Text9")));
    // An empty Text9 counts as a missing row. On failure the form stays open and shows the error,
    // or the default text when none was given.
    if (text("Text9").empty() || !changeLabelRow(*m_paths, position, row, error)) {
        ui().message(error.empty() ? std::string("Etiketin satırı çalışma kitabında bulunamadı.")
                                   : error);
        return;
    }
    accept();
}

} // namespace dvp
