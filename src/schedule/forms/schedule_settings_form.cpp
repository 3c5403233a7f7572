// The schedule settings form (see schedule_settings_form.h).
#include "schedule/forms/schedule_settings_form.h"

#include "engine/numbers.h"

namespace dvp {

namespace {

// The text boxes and their captions pair up by index: kTexts[i] holds the value named by
// kScheduleSettingNames[i]. load and tamam walk the same six indices, so these arrays and the
// setting names must keep the same length and order.
constexpr const char* kTexts[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
constexpr const char* kLabels[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};

// Copies the C strings into the list of std::string that the combo boxes take.
std::vector<std::string> items(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

} // namespace

ScheduleSettingsForm::ScheduleSettingsForm(DataPaths paths)
    : Form("Form1", "Yükleme Cetveli"), m_paths(std::move(paths)) {
    addFrame("Frame1", "Yükleme Cetveli Ayarları");
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        addLabel(kLabels[i], std::string(kScheduleSettingNames[i]), "Frame1");
        addText(kTexts[i], {}, "Frame1");
    }
    addFrame("Frame2", "Yükleme Cetveli Tipi", "Frame1");
    Control& variant = addCombo(
        "Combo1", items({kScheduleVariantItems[0], kScheduleVariantItems[1]}), {}, "Frame2");
    // The box is not editable, so the choice is one of its two entries; tamam reads the index,
    // with 1 meaning variant 2.
    variant.editable = false;
    variant.toolTip =
        "Yükleme çetvelinde kablo kesitlerini de göstermek istiyorsanız 2. yi seçin. Bu ayar "
        "kalıcı değildir. Program tekrar çalıştırıldığında 1 e döner.";
    addFrame("Frame3", "Bina Talep Gücü Hesabı Şekli", "Frame1");
    Control& method = addCombo(
        "Combo2", items({kDemandMethodItems[0], kDemandMethodItems[1], kDemandMethodItems[2]}), {},
        "Frame3");
    method.editable = false;
    addLabel("Label8",
             "1: Binanın kurulu gücü, daire sayısına göre eşzamanlılık faktörü ile çarpılır.",
             "Frame3");
    addLabel("Label10",
             "2: Dairelerin kurulu güçleri eşzamanlılık faktörü ile çarpılır; asansör, ortak "
             "alan ve işyerlerinin talep güçleri eklenir.",
             "Frame3");
    addLabel("Label9",
             "3: Dairelerin talep güçleri eşzamanlılık faktörü ile çarpılır; asansör, ortak alan "
             "ve işyerlerinin talep güçleri eklenir.",
             "Frame3");
    addLabel("Label7", "Eşzamanlılık faktörü daire sayısına göre tablodan alınır.", "Frame3");
    addButton("Command1", "TAMAM", "Frame1");
    addButton("Command2", "İPTAL", "Frame1");
    // The bool from tamam is dropped here; on a refusal tamam returns before accept, so the form
    // stays open.
    onClick("Command1", [this] { tamam(); });
    onClick("Command2", [this] { close(); });
}

void ScheduleSettingsForm::load(int scheduleVariant) {
    m_settings = ayaroku(m_paths);
    // Any variant other than 2 is shown as 1, so the combo index below is 0 or 1.
    m_variant = scheduleVariant == 2 ? 2 : 1;
    const auto values = m_settings.values();
    for (size_t i = 0; i < std::size(kTexts); ++i)
        setText(kTexts[i], std::to_string(values[i]));
    setListIndex("Combo1", m_variant - 1);
    // demandMethod is 1-based while the list index is 0-based: method 2 selects the second entry.
    setListIndex("Combo2", m_settings.demandMethod - 1);
    reopen();
}

bool ScheduleSettingsForm::tamam() {
    // Works on a copy, so a refused value or a failed write leaves m_settings as it was.
    ScheduleSettings s = m_settings;
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        const auto v = parseDialogNumber(text(kTexts[i]));
        // A text that is not a number gets -1 so that it fails the range check below. For example
        // "12.5" rounds to 12 and is kept, while "255.5" rounds to 256 and is refused.
        const double rounded = v ? roundHalfEven(*v) : -1;
        if (!v || rounded < 0 || rounded > 255) {
            ui().message(std::string(kScheduleSettingNames[i]) +
                         " için 0 ile 255 arasında bir sayı giriniz.");
            // Stops at the first bad box; values taken from earlier boxes went only into the copy.
            return false;
        }
        s.setValue(i, static_cast<int>(rounded));
    }
    const int method = listIndex("Combo2");
    // An index outside 0 to 2, such as -1 with nothing selected, falls back to method 2.
    s.demandMethod = method >= 0 && method <= 2 ? method + 1 : 2;
    std::string error;
    if (!writeScheduleSettings(m_paths, s, error)) {
        ui().message(error);
        return false;
    }
    // Only after a successful write do settings() and scheduleVariant() change.
    m_settings = s;
    // Only the second entry gives variant 2; any other index, -1 included, gives 1.
    m_variant = listIndex("Combo1") == 1 ? 2 : 1;
    accept();
    return true;
}

std::optional<ScheduleSettings> mnucetvel(Interaction& ui, const DataPaths& paths,
                                          uint8_t& scheduleVariant) {
    ScheduleSettingsForm form(paths);
    form.load(scheduleVariant);
    ui.runForm(form);
    // Any result but Accepted, such as İPTAL closing the form, leaves scheduleVariant untouched.
    if (form.result() != FormResult::Accepted)
        return std::nullopt;
    scheduleVariant = static_cast<uint8_t>(form.scheduleVariant());
    return form.settings();
}

} // namespace dvp
