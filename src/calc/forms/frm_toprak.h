// The form `frmToprak`: the earthing page (foundation earthing: HESAPLA and "Çizime Gönder")
// and the pages of the voltage-drop calculation (setup and the three section pages). Each
// page is a frame the caller makes visible before showing the form.
#pragma once

#include <optional>

#include "calc/earthing.h"
#include "calc/forms/calc_form.h"
#include "calc/voltage_drop.h"
#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

// The frames of the pages.
inline constexpr const char* kEarthingPage = "sayfaToprak";
inline constexpr const char* kSetupPage = "sayfaKurulum";
inline constexpr const char* kVariantPages[] = {"sayfaCesit1", "sayfaCesit2", "sayfaCesit3"};

// What the voltage-drop calculation sets on the setup page before showing it.
struct DropSetup {
    std::string boardName;    // "En Uzaktaki Tablonun Adı"
    bool direct = false;      // the critical board is fed straight by the main feeder
    double feedingMetres = 0; // direct: the board's feeding line, m
};

// What the setup page gives back when it closes with "TAMAM".
struct DropChoice {
    std::string farthestBoard;
    double floor = 0;       // "En Uzaktaki Tablonun Yeri"
    double mainMetres = 30; // "Ana Besleme Hattı Boyu(m)"
    bool inGround = false;  // `toprakhava`
    bool aluminium = false; // `bakiralvinal`
    FeedForm feedForm = FeedForm::ThreeThree;
    bool criticalThreePhase = false;
    DropVariant variant = DropVariant::One;
};

// What a section page needs: the unit drops (main feeder and riser for 1 mm², the circuit for
// 2.5 mm²), the minimum sections fixed from the currents and the main feeder length.
struct DropPageInput {
    double mainUnit = 0;
    double riserUnit = 0;
    double circuitUnit = 0;
    double minMain = 0;
    double minRiser = 0;
    double mainMetres = 30;
};

// The sections chosen and the drops computed on a section page (2 decimals, as written).
struct DropPageResult {
    double mainSection = 0;
    double riserSection = 0;
    double circuitSection = 2.5;
    double mainDrop = 0;     // e of the main feeder over its length
    double mainPerMetre = 0; // variant 2: e / L main
    double riserDrop = 0;
    double circuitDrop = 0;
    double total = 0;
};

// Messages of the section pages.
inline constexpr const char* kNoRiserSectionMessage =
    "Linyenin gücü çok büyük. Uygun kesit bulunamadı. Hesap sonlandırılacak.";
inline constexpr const char* kNoMainSectionMessage =
    "Ana besleme hattında gerilim düşümünü %1,5 içinde tutan kesit bulunamadı. Hesap "
    "sonlandırılacak.";
inline constexpr const char* kNoRiserStepMessage = "Uygun kolon kesiti bulunamadı.";
inline constexpr const char* kUseCommaMessage = "Lütfen ondalık ayracı olarak virgül kullanınız.";
inline constexpr const char* kAluminiumSinglePhaseMessage =
    "Ana Besleme Hattı Tekfaz iken Alvinal Kablo Kullanamazsınız.";
class FrmToprak : public CalcForm {
public:
    FrmToprak();

    // Shows only the earthing page; "Çizime Gönder" will write the sheet into `cad` at
    // `origin`.
    void showEarthingPage(Cad& cad, const TableOrigin& origin);
    // Whether "Çizime Gönder" wrote the sheet (the command then unloads the form).
    bool sheetDrawn() const { return m_sheetDrawn; }

    // HESAPLA: the results from the entered values; false (fields kept) when an input is
    // refused.
    bool hesapla();
    // "Çizime Gönder": calculates from the entered values and writes the sheet as one undo
    // step, then closes the form.
    bool cizimeGonder();

    // ---- Voltage drop ----
    // Shows only the setup page, set up for the calculation.
    void showSetupPage(const DropSetup& setup);
    // After the setup page closed: what it gives, and the page put back for next time.
    DropChoice setupChoice() const { return m_choice; }
    bool setupAccepted() const { return m_setupAccepted; }
    // Shows only the section page of `variant` (the variant 1 page, reduced, for the direct
    // variant) with its inputs.
    void showSectionPage(DropVariant variant, const DropPageInput& input);
    // Whether the page was left with "Tamam" (not closed by its failure or Esc).
    bool sectionAccepted() const { return m_sectionAccepted; }
    const DropPageResult& sectionResult() const { return m_page; }

    // The page's "Hesapla"; false when it ended the calculation or refused an input.
    bool hesaplaSection();

private:
    void addEarthingPage();
    void addSetupPage();
    void addSectionPages();
    void setupTamam();
    void feedFormChanged();
    void aluminiumChanged();
    bool hesaplaVariant1();
    bool hesaplaVariant2();
    bool hesaplaVariant3();
    void sectionTamam();
    void endCalculation(const char* message);
    std::optional<double> circuitSectionField(const std::string& name);
    void writeResult(const std::string& name, double value);
    std::optional<EarthingInputs> earthingInputs();
    void showOnly(const char* page);

    Cad* m_cad = nullptr;
    TableOrigin m_origin;
    bool m_sheetDrawn = false;

    DropSetup m_setup;
    DropChoice m_choice;
    bool m_setupAccepted = false;
    DropVariant m_variant = DropVariant::One;
    DropPageInput m_input;
    DropPageResult m_page;
    bool m_firstPressDone = false;
    bool m_sectionAccepted = false;
    bool m_settingPage = false; // the page is being filled in, not edited by the user
};

} // namespace dvp
