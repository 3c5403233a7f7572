// The compensation form (see compensation_form.h).
#include "calc/forms/compensation_form.h"

#include "model/layers.h"

namespace dvp {

// The constructor builds a single input field, "Text4", which defaults to "3", and a "Tamam"
// button wired to tamam(); the form opens with no drawing target.
CompensationForm::CompensationForm() : CalcForm("kompanzasyon", "KOMPANZASYON HESABI") {
    addLabel("Label4", "Motor Gücü(Kw)");
    addText("Text4", "3");
    acceptField("Text4");
    // A typed "." becomes the decimal comma.
    onChange("Text4", [this] {
        std::string t = text("Text4");
        bool changed = false;
        // Every '.' is replaced in place, so "7.5" becomes "7,5". setText is called only when a
        // dot was actually replaced, so text without dots is never rewritten.
        for (char& c : t)
            if (c == '.') {
                c = ',';
                changed = true;
            }
        if (changed)
            setText("Text4", t);
    });
    addButton("Command1", "Tamam");
    onClick("Command1", [this] { tamam(); });
}

void CompensationForm::setTarget(Cad& cad, const TableOrigin& origin) {
    m_cad = &cad;
    m_origin = origin;
    reopen();
}

// A refused motor power returns before m_result or the drawing is touched. Otherwise the result is
// stored, the texts are drawn and the form is accepted.
bool CompensationForm::tamam() {
    const auto n = positiveField("Text4", "Motor Gücü(Kw)");
    if (!n)
        return false;
    m_result = kompanzasyon(*n);
    // Without a target from setTarget, the result is only kept in m_result and the form still
    // closes. With a target, the text style and the drawing sit inside one begin/commit pair, so
    // they undo together.
    if (m_cad) {
        UndoHistory& history = m_cad->drawing().history();
        history.begin("Kompanzasyon Hesabı");
        useElectricalTextStyle(*m_cad);
        drawCompensation(*m_cad, m_origin, 0, 0, m_result);
        history.commit();
    }
    accept();
    return true;
}

} // namespace dvp
