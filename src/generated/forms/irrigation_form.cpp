// The irrigation page of form `Kolon` (see irrigation_form.h).
#include "generated/forms/irrigation_form.h"

#include <cstdint>

#include "engine/interaction.h"
#include "model/layers.h"

namespace dvp {

namespace {

// Frame name of the page. tamam hides this frame once the sheet is drawn.
constexpr const char* kPage = "sulamapr";
constexpr const char* kTitle = "Sulama Projesi";

} // namespace

IrrigationForm::IrrigationForm()
    : CalcForm("Kolon", kTitle), m_overhead(std::make_unique<OverheadLineForm>()) {
    addFrame(kPage, kTitle);
    // Each box gets a label named "L" plus the box's name, so "Text1" is captioned by "LText1".
    // The third argument is the box's starting text.
    auto box = [&](const char* name, const char* caption, const char* text) {
        addLabel(std::string("L") + name, caption, kPage);
        addText(name, text, kPage);
        acceptField(name);
    };
    box("Text1", "Branşman Hat  Boyu (m)", "30");
    box("Text2", "Kolon Hat Boyu (m)", "1");
    box("Text3", "Motor Linye Hat Boyu (m)", "10");
    box("Text4", "Motor Gücü(Kw)", "3");
    box("Text5", "Branşman Hat  Kesiti (mm2)", "6");
    box("Text6", "Kolon Hat Kesiti (mm2)", "4");
    // The default section is already written with a decimal comma, the same form the Text4 handler
    // produces.
    box("Text7", "Motor Linye Hat  Kesiti (mm2)", "2,5");
    addCheck("Check2", "Panoda Priz var", false, kPage);
    addCheck("Check3", "Panoda Lamba Var", false, kPage);
    addCheck("Check4", "Kompanzasyon Var", false, kPage);
    addCheck("Check1", "Besleme Hattı 3 Faz", false, kPage);
    // The starting-method choices only matter for a three-phase supply, so their frame stays
    // hidden until Check1 is ticked.
    addFrame("Frame3", "Yol Verme", kPage).visible = false;
    addOption("Option7", "Pako Şalter İle Yol Veme", "yolverme", false, "Frame3");
    // Direct starting is preselected here.
    addOption("Option6", "Direk Yol Verme", "yolverme", true, "Frame3");
    addOption("Option5", "Yıldız-Üçgen Yol Verme", "yolverme", false, "Frame3");
    addCheck("Check6", "AG Havvai Hat Gerlim Düşümü", false, kPage);
    box("Text10", "İL", "");
    box("Text9", "İLÇE", "");
    box("Text8", "MAHALLE/KÖY", "");
    box("Text17", "YAPI SAHİBİNİN ADI SOYADI", "");
    addButton("Command1", "Tamam", kPage);

    // A typed "." becomes the decimal comma.
    onChange("Text4", [this] {
        std::string t = text("Text4");
        bool changed = false;
        for (char& c : t)
            if (c == '.') {
                c = ',';
                changed = true;
            }
        // setText runs only when a '.' was replaced, so if the write raises this change again, the
        // second pass finds no '.' and stops. Example: "7.5" becomes "7,5".
        if (changed)
            setText("Text4", t);
    });
    onChange("Check1", [this] { setVisible("Frame3", checked("Check1")); });
    // The overhead-line page computes the line's drops; its texts are written with the
    // project (see tamam) and its total is added to the voltage drop.
    onChange("Check6", [this] {
        // Unticking does nothing here. input() and tamam ignore the overhead page by testing
        // Check6 themselves.
        if (!checked("Check6"))
            return;
        // The page is reopened on every tick. Without an interaction it is only prepared and not
        // run, and its result then decides in tamam whether its texts are drawn.
        m_overhead->reopen();
        m_overhead->setInteraction(hasInteraction() ? &ui() : nullptr);
        m_overhead->control("aghavahat").visible = true;
        if (hasInteraction())
            ui().runForm(*m_overhead);
    });
    onClick("Command1", [this] { tamam(); });
}

IrrigationForm::~IrrigationForm() = default;

void IrrigationForm::setTarget(Cad& cad) {
    m_cad = &cad;
}

IrrigationInput IrrigationForm::input() const {
    IrrigationInput in;
    in.l1 = text("Text1");
    in.l2 = text("Text2");
    in.l3 = text("Text3");
    in.power = text("Text4");
    in.s1 = text("Text5");
    in.s2 = text("Text6");
    in.s3 = text("Text7");
    in.socket = checked("Check2");
    in.lamp = checked("Check3");
    in.compensation = checked("Check4");
    in.threePhase = checked("Check1");
    // Option7 is tested before Option5, and Direct is the answer when neither is checked.
    in.start = checked("Option7")   ? StartingMethod::Switch
               : checked("Option5") ? StartingMethod::StarDelta
                                    : StartingMethod::Direct;
    // Without the overhead line ticked its total is not counted.
    in.overheadTotal = checked("Check6") ? m_overhead->total() : 0;
    in.province = text("Text10");
    in.district = text("Text9");
    in.village = text("Text8");
    in.owner = text("Text17");
    return in;
}

bool IrrigationForm::tamam() {
    // Lengths, sections and power must be positive numbers before anything is computed.
    const std::pair<const char*, const char*> fields[] = {
        {"Text1", "Branşman Hat  Boyu (m)"},        {"Text2", "Kolon Hat Boyu (m)"},
        {"Text3", "Motor Linye Hat Boyu (m)"},      {"Text4", "Motor Gücü(Kw)"},
        {"Text5", "Branşman Hat  Kesiti (mm2)"},    {"Text6", "Kolon Hat Kesiti (mm2)"},
        {"Text7", "Motor Linye Hat  Kesiti (mm2)"},
    };
    // The fields are checked in the table's order, and the first refused one ends tamam before
    // input() is read.
    for (const auto& [name, caption] : fields)
        if (!positiveField(name, caption))
            return false;
    const IrrigationInput in = input();
    std::string error;
    const auto figures = irrigationFigures(in, error);
    // irrigationFigures refuses unsupported sections or a fuse chain that runs past its table. The
    // message appears only with an interaction, and the page stays open either way.
    if (!figures) {
        if (hasInteraction())
            ui().message(error, "Devreplan", Buttons::Ok, Icon::Warning);
        return false;
    }
    // Without a target the values are still checked and the form is still accepted, but nothing is
    // drawn.
    if (m_cad) {
        UndoHistory& history = m_cad->drawing().history();
        // Everything drawn before commit, the overhead texts included, forms one undo step titled
        // "Sulama Projesi".
        history.begin(kTitle);
        // The sheet is drawn from the same validated input, so the overhead total written in its
        // voltage-drop text is the one ticked on this page.
        drawIrrigation(*m_cad, in, *figures);
        // The overhead line's texts left of the diagram, moved with it so that the shifted
        // three-phase diagram never lies under them.
        if (checked("Check6") && m_overhead->result() == FormResult::Accepted)
            drawOverheadLine(*m_cad, TableOrigin{static_cast<int32_t>(irrigationShift(in)), 0},
                             m_overhead->overheadResult());
        history.commit();
        m_cad->cadRedraw();
        m_cad->cadZoomExtents();
    }
    // The page is hidden before accept() closes the form.
    setVisible(kPage, false);
    accept();
    return true;
}

} // namespace dvp
