// The overhead-line page (see overhead_line_form.h).
#include "calc/forms/overhead_line_form.h"

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "model/layers.h"

namespace dvp {

namespace {

// The frame that holds all three rows and the button; the form is created under this same name.
constexpr const char* kPage = "aghavahat";

// row("aghatboy", 2) gives "aghatboy2". The constructor and tamam build every per-row name this
// way, so they read the same controls.
std::string row(const char* name, int i) {
    return name + std::to_string(i);
}

} // namespace

OverheadLineForm::OverheadLineForm() : CalcForm("aghavahat", "Devreplan") {
    addFrame(kPage, "ALÇAK GERLİM HAVVAİ HAT ŞEBEKESİ GERİLİM DÜŞÜMÜ İÇİN");
    // One frame per row ("1. Hat"), each column's caption beside its box.
    for (int i = 1; i <= 3; ++i) {
        // Each row has its own frame, titled "1. Hat" to "3. Hat".
        const std::string frame = row("hat", i);
        addFrame(frame, std::to_string(i) + ". Hat", kPage);
        addLabel(row("lblcins", i), "Hat Cinsi", frame);
        addCombo(row("aghatcins", i), overheadConductors(), "PANSY", frame).editable = false;
        addLabel(row("lblboy", i), "Hat Boyu(m)", frame);
        addText(row("aghatboy", i), "0", frame);
        addLabel(row("lblguc", i), "Hat Gücü(W)", frame);
        addText(row("aghatguc", i), "0", frame);
        addLabel(row("lblfaz", i), "Faz Sayısı", frame);
        addText(row("aghatfaz", i), "3", frame);
        for (const char* f : {"aghatboy", "aghatguc", "aghatfaz"})
            acceptField(row(f, i));
    }
    // Rows 2 and 3 carry what row 1 carries unless told otherwise: giving a section its
    // length brings row 1's power into an empty power field.
    for (int i = 2; i <= 3; ++i)
        onChange(row("aghatboy", i), [this, i] {
            // Only an empty or "0" power is filled from row 1; a power already typed in row 2 or 3
            // is kept.
            const std::string p = text(row("aghatguc", i));
            if (p.empty() || p == "0")
                setText(row("aghatguc", i), text("aghatguc1"));
        });
    addButton("Command2", "Tamam", kPage);
    onClick("Command2", [this] { tamam(); });
}

// setTarget keeps a pointer to cad, so that Cad must outlive the form's use. Without a target,
// tamam computes but draws nothing.
void OverheadLineForm::setTarget(Cad& cad, const TableOrigin& origin) {
    m_cad = &cad;
    m_origin = origin;
    reopen();
}

bool OverheadLineForm::tamam() {
    // The result is cleared first, so any refusal below leaves total() at 0.
    m_result = {};
    bool filled[3] = {false, false, false};
    OverheadSection sections[3];
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i) + ". Hat ";
        const auto length = nonNegativeField(row("aghatboy", i), n + "Hat Boyu(m)");
        if (!length)
            return false;
        const auto power = nonNegativeField(row("aghatguc", i), n + "Hat Gücü(W)");
        if (!power)
            return false;
        OverheadSection& s = sections[i - 1];
        s.conductor = text(row("aghatcins", i));
        // Whole metres and whole watts.
        s.length = roundHalfEven(*length);
        s.power = roundHalfEven(*power);
        // A row counts as filled only when both its rounded length and power are non-zero. Phases
        // are read only for filled rows. A count other than 1, 2 or 3 is stored as 0 instead of
        // being refused here.
        filled[i - 1] = s.length != 0 && s.power != 0;
        if (!filled[i - 1])
            continue;
        const auto phases = parseDialogNumber(text(row("aghatfaz", i)));
        s.phases = phases && (*phases == 1 || *phases == 2 || *phases == 3)
                       ? static_cast<int>(*phases)
                       : 0;
    }
    // Rows 1, 1–2 or 1–3 are written; any other combination writes only the title.
    int count = 0;
    if (filled[0])
        count = filled[1] ? (filled[2] ? 3 : 2) : (filled[2] ? 0 : 1);
    OverheadResult r;
    for (int i = 0; i < count; ++i) {
        std::string error;
        // A section that aghatparam cannot compute stops everything; its error is shown only when
        // an Interaction is attached.
        const auto d = aghatparam(sections[i], &error);
        if (!d) {
            if (hasInteraction())
                ui().message(error, "Devreplan", Buttons::Ok, Icon::Warning);
            return false;
        }
        r.sections.push_back(sections[i]);
        r.drops.push_back(*d);
        r.total += d->drop;
    }
    // The unrounded drops are summed first, then rounded: 1.234 + 2.345 = 3.579 gives 3.58.
    r.total = roundHalfEven(r.total, 2);
    m_result = r;

    if (m_cad) {
        UndoHistory& history = m_cad->drawing().history();
        // The text style change and the texts are recorded between begin and commit, as one
        // history entry.
        history.begin("AG Havai Hat Gerilim Düşümü");
        useElectricalTextStyle(*m_cad);
        drawOverheadLine(*m_cad, m_origin, r);
        history.commit();
    }
    setVisible(kPage, false);
    accept();
    return true;
}

} // namespace dvp
