// Form `kapak` ("Kapak Bilgileri"): the building's data for the cover page. "TAMAM" writes
// them into the template sheet held in the scratch drawing and closes the form; the command
// that opened it then pastes the sheet.
#pragma once

#include "engine/cad.h"
#include "engine/form.h"
#include "generated/cover_page.h"

namespace dvp {

class CoverForm : public Form {
public:
    CoverForm();
    // The scratch drawing holding the template.
    void setTarget(Cad& scratch) { m_scratch = &scratch; }
    CoverValues values() const;
    void tamam();

private:
    Cad* m_scratch = nullptr;
};

} // namespace dvp
