// The compensation form: the motor power N in kW ("Motor Gücü(Kw)", decimal comma) and
// "Tamam", which writes the compensation texts at the picked point as one undo step.
#pragma once

#include "calc/compensation.h"
#include "calc/forms/calc_form.h"
#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

class CompensationForm : public CalcForm {
public:
    CompensationForm();

    void setTarget(Cad& cad, const TableOrigin& origin);
    // "Tamam": false (nothing written, form open) when the motor power is refused.
    bool tamam();
    const Compensation& compensation() const { return m_result; }

private:
    Cad* m_cad = nullptr;
    TableOrigin m_origin;
    Compensation m_result;
};

} // namespace dvp
