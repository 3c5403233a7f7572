// The stand-alone overhead-line and compensation point actions (see overhead_commands.h).
#include "calc/overhead_commands.h"

#include <cstdint>

namespace dvp {

void havaiHatNoktasi(Cad& cad, Interaction& ui, const TableOrigin& picked,
                     std::unique_ptr<OverheadLineForm>& form) {
    if (!form)
        form = std::make_unique<OverheadLineForm>();
    // The texts lie at (−1300, 100) and below in the irrigation drawing; here that corner is
    // the picked point.
    TableOrigin origin = picked;
    if (origin.x <= INT32_MAX - 1300 && origin.y >= INT32_MIN + 100) {
        origin.x += 1300;
        origin.y -= 100;
    }
    form->setTarget(cad, origin);
    form->control("aghavahat").visible = true;
    ui.runForm(*form);
    if (form->result() == FormResult::Accepted)
        cad.cadCancelCommand();
}

void kompanzasyonNoktasi(Cad& cad, Interaction& ui, const TableOrigin& picked,
                         std::unique_ptr<CompensationForm>& form) {
    if (!form)
        form = std::make_unique<CompensationForm>();
    form->setTarget(cad, picked);
    ui.runForm(*form);
    if (form->result() == FormResult::Accepted)
        cad.cadCancelCommand();
}

} // namespace dvp
