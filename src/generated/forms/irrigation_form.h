// The irrigation page `sulamapr` of form `Kolon` ("Sulama Projesi"): line lengths and
// sections, motor power, socket, lamp and compensation options, the supply's phases with the
// starting method, the overhead-line page and the site. "Tamam" (`Command1`) checks the
// values and draws the whole sheet into the target drawing as one undo step.
#pragma once

#include <memory>
#include <optional>

#include "calc/forms/calc_form.h"
#include "calc/forms/overhead_line_form.h"
#include "engine/cad.h"
#include "generated/irrigation.h"

namespace dvp {

class IrrigationForm : public CalcForm {
public:
    IrrigationForm();
    ~IrrigationForm() override;
    void setTarget(Cad& cad);
    // "Tamam": false when a value was refused (the page stays open, nothing drawn).
    bool tamam();
    // The page's answers (numbers as typed), the overhead total included.
    IrrigationInput input() const;
    OverheadLineForm& overheadPage() { return *m_overhead; }

private:
    Cad* m_cad = nullptr;
    std::unique_ptr<OverheadLineForm> m_overhead;
};

} // namespace dvp
