// The "Yükleme Cetveli" settings (menu `mnucetvel`): the frame "Yükleme Cetveli Ayarları" of
// form `Form1` with the six fuse ratings, the schedule variant and the building demand
// method. "TAMAM" writes the settings file; "İPTAL" leaves it as it was.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/form.h"
#include "engine/interaction.h"
#include "schedule/schedule_settings.h"

namespace dvp {

// The entries of the variant box `Combo1` and of the method box `Combo2`.
inline constexpr const char* kScheduleVariantItems[] = {"1-Devreplan Biçimi", "2-Koblo kesiti var"};
inline constexpr const char* kDemandMethodItems[] = {
    "1-Talep Gücü=Kurulu Güç x Bina Talep Faktörü",
    "2-Talep Gücü=Normal Tabloların Kurulu Gücleri x Talep Faktörü+ Özel Talep Güçleri ",
    "3-Talep Gücü=Talep Gücleri Toplamı x Talep Faktörü"};

class ScheduleSettingsForm : public Form {
public:
    explicit ScheduleSettingsForm(DataPaths paths);

    // Fills the frame from the settings file (`ayaroku`) and the current variant.
    void load(int scheduleVariant);

    // "TAMAM": takes the values, writes the file and closes the form. A rating that is not
    // a number from 0 to 255 is refused with a message and the form stays open; so does a
    // file that cannot be written.
    bool tamam();

    // After "TAMAM": the variant chosen and the settings written.
    int scheduleVariant() const { return m_variant; }
    const ScheduleSettings& settings() const { return m_settings; }

private:
    DataPaths m_paths;
    ScheduleSettings m_settings;
    int m_variant = 1;
};

// The menu command: shows the form; after "TAMAM" `scheduleVariant` takes the chosen variant.
// Returns the settings written, nothing when the form was cancelled.
std::optional<ScheduleSettings> mnucetvel(Interaction& ui, const DataPaths& paths,
                                          uint8_t& scheduleVariant);

} // namespace dvp
