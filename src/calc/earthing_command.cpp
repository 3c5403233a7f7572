// The earthing point action (see earthing_command.h).
#include "calc/earthing_command.h"

namespace dvp {

void topraklamaNoktasi(Cad& cad, Interaction& ui, const TableOrigin& origin,
                       std::unique_ptr<FrmToprak>& form) {
    if (!form)
        form = std::make_unique<FrmToprak>();
    form->showEarthingPage(cad, origin);
    ui.runForm(*form);
    // When the form closes without writing the sheet, the form stays loaded for the next click and
    // the command stays active.
    if (!form->sheetDrawn())
        return;
    // The form is unloaded before the zoom and the cancel.
    form.reset();
    cad.cadZoomExtents();
    cad.cadCancelCommand();
}

} // namespace dvp
