// The overhead-line page `aghavahat` ("ALÇAK GERLİM HAVVAİ HAT ŞEBEKESİ GERİLİM DÜŞÜMÜ İÇİN"):
// three rows of conductor, length, power and phases; "Tamam" computes the drops, writes the
// texts as one undo step and hides the page. The total stays on the page for the irrigation
// project.
#pragma once

#include "calc/forms/calc_form.h"
#include "calc/overhead_line.h"
#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

class OverheadLineForm : public CalcForm {
public:
    OverheadLineForm();

    // Where "Tamam" writes the texts (their positions are offsets from `origin`).
    void setTarget(Cad& cad, const TableOrigin& origin);
    // The total drop of the last "Tamam" (0 until then, or when only the title was written).
    double total() const { return m_result.total; }
    const OverheadResult& overheadResult() const { return m_result; }

    // "Tamam": false (page left open, nothing written) after a refused input, a phase count
    // other than 1, 2, 3, or a conductor without coefficients.
    bool tamam();

private:
    Cad* m_cad = nullptr;
    TableOrigin m_origin;
    OverheadResult m_result;
};

} // namespace dvp
