// The form `frmToprak`: the earthing page (foundation earthing: HESAPLA and "Çizime Gönder")
// and the pages of the voltage-drop calculation (setup and the three section pages). Each
// page is a frame the caller makes visible before showing the form.
#pragma once

#include <optional>

#include "calc/earthing.h"
#include "calc/forms/calc_form.h"
#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

// The frames of the pages.
inline constexpr const char* kEarthingPage = "sayfaToprak";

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

private:
    void addEarthingPage();
    std::optional<EarthingInputs> earthingInputs();
    void showOnly(const char* page);

    Cad* m_cad = nullptr;
    TableOrigin m_origin;
    bool m_sheetDrawn = false;
};

}  // namespace dvp
