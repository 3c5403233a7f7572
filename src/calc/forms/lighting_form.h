// The lighting calculation dialog `Ayd` ("AYDINLATMA HESABI"): the room (name, width, length,
// height), the rod length, the working plane, the maintenance factor, the reflectances, the
// required illuminance and the luminaire label with its flux; "Hesapla" works out the room
// index, η, the lamp count n, the luminaire count N and Eo; "Tamam" hands N back (and, when
// "Hesabı Çizim Üzerine Aktar." is ticked, writes the calculation into the drawing as one undo
// step); "Hesabı Exel'e Aktar" writes it to a worksheet.
#pragma once

#include <optional>
#include <string>

#include "calc/forms/calc_form.h"
#include "calc/lighting.h"
#include "calc/lighting_data.h"
#include "calc/lighting_sheet.h"
#include "engine/cad.h"
#include "model/data_paths.h"

namespace dvp {

// What the selections dialog hands the calculation: the label, the room size in m (an
// outlined room: both √area, with its perimeter) and the room's reference point.
struct LightingRequest {
    std::string label;
    double width = 0;
    double length = 0;
    bool outline = false;
    double perimeter = 0;
    Point reference;
};

inline constexpr const char* kLabelFaultMessage =
    "Armatür etiketinde bir hata var. İşlem sonlandırılacak.";
inline constexpr const char* kZeroFluxMessage =
    "Lamba Işık akısı 0 olamaz. Düzeltip tekrar deneyiniz.";
inline constexpr const char* kMountingHeightMessage =
    "Armatürle çalışma yüzeyi arası sıfırdan büyük olmalıdır. Yüksekliği, tij boyunu ve "
    "çalışma yüzeyinin yüksekliğini düzeltip tekrar deneyiniz.";
inline constexpr const char* kFileInUseTail =
    " dosyası başka bir program tarafından kullanılıyor.Onu kapatıp tekrar deneyin.";

class AydForm : public CalcForm {
public:
    AydForm(Cad& cad, DataPaths paths, LightingCatalogue catalogue);

    // The preparation on the selections dialog: room names, size and label copied, the label
    // parsed and looked up. False (with the messages) when the dialog must not be opened.
    bool prepare(Interaction& ui, const LightingRequest& request);

    // "Hesapla": false (with a message, results cleared, "Tamam" disabled) when an input is
    // refused.
    bool hesapla();
    // "Tamam": calculates again from the fields; with "Hesabı Çizim Üzerine Aktar." ticked,
    // writes the calculation at the reference point; then closes the form.
    bool tamam();
    // "Hesabı Exel'e Aktar": asks for a file and writes the worksheet.
    bool exportSheet();

    // After "Tamam": the luminaire count, the label chosen, whether the sheet was drawn.
    int luminaireCount() const { return m_record ? m_record->r.luminaires : 0; }
    const std::string& label() const { return m_label; }
    bool drawn() const { return m_drawn; }
    const std::optional<LightingRecord>& record() const { return m_record; }

private:
    void build();
    void labelChosen();
    void roomChosen();
    void fluxChanged();
    // Looks the label up and fills type, powers, flux, rod and the energy-saving box; false
    // (with the messages) when it gives no lamps per luminaire or no flux.
    bool takeLabel(const std::string& label, bool forOpening);
    void clearResults();
    std::optional<LightingInputs> inputs();

    Cad& m_cad;
    DataPaths m_paths;
    LightingCatalogue m_catalogue;
    LightingRequest m_request;
    double m_lampsPerLuminaire = 0;
    std::string m_label;
    std::optional<LightingRecord> m_record;
    bool m_drawn = false;
    bool m_filling = false; // fields set by the program, not edited by the user
};

} // namespace dvp
