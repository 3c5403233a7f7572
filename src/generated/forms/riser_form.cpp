// The riser page of form `Kolon` (see riser_form.h).
#include "generated/forms/riser_form.h"

#include <algorithm>
#include <cmath>

#include "engine/interaction.h"
#include "engine/numbers.h"

namespace dvp {

namespace {

// Frame name of the riser page. Every control of the page is placed inside it or inside Frame2.
constexpr const char* kPage = "kolong";
constexpr const char* kTitle = "Kolon Şeması";

// A whole number in [lo, hi] typed into a box (either decimal separator accepted, a
// fraction refused); nothing otherwise.
std::optional<int> wholeNumber(const std::string& text, int lo, int hi) {
    // The bounds are compared as doubles. "2,5" fails the floor test even though it lies in range.
    // wholeNumber("101", 0, 100) fails. wholeNumber("12", 0, 255) gives 12.
    const auto v = parseDialogNumber(text);
    if (!v || *v != std::floor(*v) || *v < lo || *v > hi)
        return std::nullopt;
    // The cast is exact because *v already equals its floor and lies in [lo, hi].
    return static_cast<int>(*v);
}

} // namespace

RiserForm::RiserForm() : Form("Kolon", kTitle) {
    addFrame(kPage, "Kolon Şeması");
    addCheck("Check5", "Müstakil Tek Katlı Bina", false, kPage);
    addFrame("Frame2", "Bina", kPage);
    const std::string b = "Frame2";
    addOption("Option9", "Kolon Hatlarıı Tek Fazlı", "faz", true, b);
    addOption("Option8", "Kolon Hatlarıı Üç Fazlı", "faz", false, b);
    // Ticked by default. readOptions may tick it itself when the building is large, so the user's
    // untick does not always hold.
    addCheck("diafon", "Diafon Hattı Var", true, b).toolTip = "İşaretli degilse zil hattı var";
    addCheck("Umumipanohat", "Umumi Pano Hattı Üç Fazlı", false, kPage);
    addLabel("Label1", "Normal Kat Satısı", b);
    addText("kolnormal", "5", b);
    addLabel("Label2", "Zemin Kat Sayısı", b);
    // The ground-floor count is fixed at 1: the box is disabled and readOptions never reads it.
    addText("Text11", "1", b).enabled = false;
    addLabel("Label3", "Bodrum Kat Sayısı", b);
    addText("kolbodr", "0", b);
    addLabel("Label4", "AT-ZT Arası Mesafeler", b);
    addText("Text21", "1", b);
    addLabel("Label5", "m", b);
    addLabel("Label6", "Kattaki Daire Sayısı", b);
    addText("birkatdaire", "1", b);
    addLabel("Label7", "AT-E.Baca Arası", b);
    addText("Text22", "0", b);
    addLabel("Label8", "m", b);
    addLabel("Label9", "Merdiven Aydınlatması için Kattaki Lamba: Sayısı", b);
    addText("birkatayd", "1", b);
    // Option1 and Option2 share the group "anapano". Only Option2 is read, as mainInBasement.
    addOption("Option1", "Ana Pano Zeminde", "anapano", true, b);
    addOption("Option2", "Ana Pano Bodrumda", "anapano", false, b);
    addCheck("Check7", "KAR öncesi Sigorta var", true, b);
    addCheck("asansor", "Binada Asansör Var", false, b);
    addLabel("Label15", "Ana Besleme Kesit", b);
    addText("Text15", "10", b);
    addLabel("Label13", "Ana Besleme Sigorta", b);
    addText("Text13", "50", b);
    addLabel("Label12", "Kolon Kesit", b);
    addText("Text12", "6", b);
    addLabel("Label14", "Kolon Sigorta", b);
    addText("Text14", "25", b);
    addLabel("Label16", "Merdiven Kesit", b);
    addText("Text16", "6", b);
    addLabel("Label18", "Merdiven Sigorta", b);
    addText("Text18", "25", b);
    // The elevator's section and fuse stay hidden until "asansor" is ticked.
    addLabel("Label19", "Asonsör Kesit", b).visible = false;
    addText("Text19", "10", b).visible = false;
    addLabel("Label20", "Asansör Sigorta", b).visible = false;
    addText("Text20", "40", b).visible = false;
    addButton("Command6", "Tamam", kPage);

    // Copies the flats count into the lamp count, so one lamp per flat is the starting guess. The
    // handler below then caps the copy at 10.
    onChange("birkatdaire", [this] { setText("birkatayd", text("birkatdaire")); });
    onChange("birkatayd", [this] {
        const auto v = parseDialogNumber(text("birkatayd"));
        // A count above 10 is written back as "10" after the message. readOptions clamps to 1..10
        // again.
        if (v && *v > 10) {
            ui().message(risermsg::kTooManyLamps, kTitle);
            setText("birkatayd", "10");
        }
    });
    onChange("kolbodr", [this] {
        const auto v = parseDialogNumber(text("kolbodr"));
        // This is only a warning and the typed value stays. readOptions refuses it later with
        // kBadBasements.
        if (v && *v > 10)
            ui().message(risermsg::kTooManyBasements, kTitle);
    });
    onChange("asansor", [this] {
        const bool on = checked("asansor");
        for (const char* name : {"Label19", "Text19", "Label20", "Text20"})
            setVisible(name, on);
        // An elevator forces a three-phase common board line and raises the stair fuse from 25 to
        // 50. That is above the elevator's default 40, so check 5 in readOptions passes with the
        // defaults.
        setChecked("Umumipanohat", on);
        setText("Text18", on ? "50" : "25");
    });
    onChange("Check5", [this] {
        const bool detached = checked("Check5");
        // A detached single-storey building hides the whole building frame, and tamam then ignores
        // its boxes.
        setVisible("Frame2", !detached);
        setVisible("Umumipanohat", !detached);
    });
    onClick("Command6", [this] { tamam(); });
}

std::optional<RiserOptions> RiserForm::readOptions() {
    RiserOptions o;
    o.threePhaseRisers = checked("Option8");
    o.commonThreePhase = checked("Umumipanohat");
    o.mainInBasement = checked("Option2");
    o.fuseBeforeMeter = checked("Check7");
    o.elevator = checked("asansor");

    // 1. Empty or small flats per floor and an empty distance list become 1.
    auto flats = parseDialogNumber(text("birkatdaire"));
    // Corrected values are written back into the boxes, so the page shows what was used. A
    // fraction such as 2.5 flats passes here and is truncated to 2 by the cast below.
    if (!flats || *flats < 1) {
        setText("birkatdaire", "1");
        flats = 1;
    }
    // This is filled before the distance list is parsed, so list.back() below always has a
    // character to read.
    if (text("Text21").empty())
        setText("Text21", "1");
    // 2. At most 8 flats per floor.
    if (*flats > 8) {
        ui().message(risermsg::kTooManyFlats, kTitle);
        return std::nullopt;
    }
    o.flatsPerFloor = static_cast<int>(*flats);
    const auto floors = wholeNumber(text("kolnormal"), 0, 100);
    if (!floors) {
        ui().message(risermsg::kBadFloors, kTitle);
        return std::nullopt;
    }
    // An empty basement box counts as 0. Any other value must be whole and within 0..10.
    const auto basements = wholeNumber(text("kolbodr").empty() ? "0" : text("kolbodr"), 0, 10);
    if (!basements) {
        ui().message(risermsg::kBadBasements, kTitle);
        return std::nullopt;
    }
    o.normalFloors = *floors;
    o.basements = *basements;
    // 3. More than two flats per floor or many floors: an intercom instead of the bells.
    if ((o.flatsPerFloor > 2 || (o.normalFloors + o.basements) * o.flatsPerFloor > 11) &&
        !checked("diafon")) {
        // Example: 2 flats per floor, 5 normal floors and 1 basement give (5+1)*2 = 12 > 11, so
        // the bell line is replaced; 3 flats per floor always are. The box is ticked for the user
        // and reading goes on.
        ui().message(risermsg::kIntercomInstead, kTitle);
        setChecked("diafon", true);
    }
    o.intercom = checked("diafon");
    // 4. One distance per flat position, separated by commas.
    std::vector<int> distances;
    std::string list = text("Text21");
    // A trailing comma is appended so the loop finds the last item like the others. "3,4" becomes
    // "3,4," and yields 3 and 4.
    if (list.back() != ',')
        list += ',';
    size_t start = 0;
    for (size_t comma = list.find(','); comma != std::string::npos;
         start = comma + 1, comma = list.find(',', start)) {
        const std::string item = list.substr(start, comma - start);
        // Blank items, as in "3,,4" or "3, ,4", are skipped rather than refused.
        if (item.find_first_not_of(" \t") == std::string::npos)
            continue;
        const auto d = wholeNumber(item, 0, 255);
        if (!d) {
            ui().message(risermsg::kBadDistance, kTitle);
            return std::nullopt;
        }
        distances.push_back(*d);
    }
    // Fewer distances than flats per floor are refused. Extra distances pass through into the
    // options.
    if (static_cast<int>(distances.size()) < o.flatsPerFloor) {
        ui().message(risermsg::kMissingDistances, kTitle);
        return std::nullopt;
    }
    o.distances = std::move(distances);
    // An empty shaft box counts as 0. A bad value shares the distance message.
    const auto shaft = wholeNumber(text("Text22").empty() ? "0" : text("Text22"), 0, 255);
    if (!shaft) {
        ui().message(risermsg::kBadDistance, kTitle);
        return std::nullopt;
    }
    o.shaftDistance = *shaft;
    const auto lamps = parseDialogNumber(text("birkatayd"));
    // The count is clamped to 1..10 and truncated, so "0" gives 1 and "2,7" gives 2. An unreadable
    // box also gives 1.
    o.stairLamps = lamps ? static_cast<int>(std::clamp(*lamps, 1.0, 10.0)) : 1;
    // Sections and fuses are passed on as typed. Only the stair and elevator fuses are checked as
    // numbers, and only when there is an elevator.
    o.mainSection = text("Text15");
    o.mainFuse = text("Text13");
    o.riserSection = text("Text12");
    o.riserFuse = text("Text14");
    o.stairSection = text("Text16");
    o.stairFuse = text("Text18");
    o.elevatorSection = text("Text19");
    o.elevatorFuse = text("Text20");
    // 5. The stair fuse feeds the elevator too: it may not be the smaller.
    if (o.elevator) {
        const auto stair = parseDialogNumber(o.stairFuse);
        const auto lift = parseDialogNumber(o.elevatorFuse);
        if (!stair || !lift) {
            ui().message(risermsg::kBadNumber, kTitle);
            return std::nullopt;
        }
        // Equal fuses pass. A stair fuse of 25 against an elevator fuse of 40 is refused, while 50
        // against 40 is accepted.
        if (*lift > *stair) {
            ui().message(risermsg::kElevatorFuse, kTitle);
            return std::nullopt;
        }
    }
    return o;
}

bool RiserForm::tamam() {
    // The detached path draws without reading any other answer, so none of readOptions' checks or
    // corrections apply. Option8 still chooses the three-phase drawing.
    if (checked("Check5")) {
        if (m_cad) {
            UndoHistory& history = m_cad->drawing().history();
            history.begin(kTitle);
            drawDetachedBuilding(*m_cad, checked("Option8"));
            history.commit();
            m_cad->cadZoomExtents();
        }
        // The form is accepted whether or not there is a target drawing.
        accept();
        return true;
    }
    const auto options = readOptions();
    // readOptions has already shown the message, and the form stays open.
    if (!options)
        return false;
    if (m_cad) {
        UndoHistory& history = m_cad->drawing().history();
        // The diagram forms one undo step titled "Kolon Şeması".
        history.begin(kTitle);
        drawRiserDiagram(*m_cad, *options);
        history.commit();
        m_cad->cadRedraw();
        m_cad->cadZoomExtents();
    }
    accept();
    return true;
}

} // namespace dvp
