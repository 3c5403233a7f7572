// The riser diagram: names, labels and lengths worked by hand for 1, 3 and 8 floors with and
// without basements and elevator, the phase spread of single-phase risers, the page's checks
// and its replay script through the menu entry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scripted_interaction.h"
#include "generated/forms/riser_form.h"
#include "generated/riser_diagram.h"
#include "generated_test_support.h"

namespace dvp {
namespace {

using test::blockCounts;
using test::blockNames;
using test::hasText;
using test::LibraryDrawing;

// One hand-worked expectation for drawRiserDiagram; every number in a row was traced from its
// options, so a change to board naming or meter rules means reworking these rows.
struct RiserCase {
    const char* what;
    // floors feeds normalFloors, the floors above the ground floor, so the "one floor" row has 0
    // and the eight-floor rows have 7; flats is per floor.
    int floors, basements, flats;
    bool elevator, mainInBasement;
    std::vector<std::string> boards;      // flat boards, in drawing order
    std::vector<std::string> floorLabels; // present
    // For example, three floors with a basement have four flat boards ZT, NT1, NT2 and BT, plus
    // the common board, which gives 5; sixteen flat boards plus one gives 17.
    int meters;                           // flats + the common board
    // In every row right plus left equals the number of flat boards: one flat per floor puts every
    // handset on the right, and two flats split them 8 and 8.
    int handsetsRight, handsetsLeft;
};

TEST(RiserDiagram, CountsAndLabelsWorkedByHand) {
    // The eight-floor row with mainInBasement labels its lowest level "Bodrum Kat", so its boards
    // run BT1, BT2, ZT1 and stop at NT6; the two-basement row lists its two BT boards after the
    // top floor.
    const std::vector<RiserCase> cases = {
        {"one floor", 0, 0, 1, false, false, {"ZT"}, {"Zemin Kat"}, 2, 1, 0},
        {"three floors, a basement, elevator",
         2,
         1,
         1,
         true,
         false,
         {"ZT", "NT1", "NT2", "BT"},
         {"Zemin Kat", "1.Kat", "2.Kat", "1. Bodrum Kat"},
         5,
         4,
         0},
        {"eight floors, two flats, main board in the basement",
         7,
         0,
         2,
         false,
         true,
         {"BT1", "BT2", "ZT1", "ZT2", "NT1-1", "NT1-2", "NT2-1", "NT2-2", "NT3-1", "NT3-2", "NT4-1",
          "NT4-2", "NT5-1", "NT5-2", "NT6-1", "NT6-2"},
         {"Bodrum Kat", "Zemin Kat", "1.Kat", "6.Kat"},
         17,
         8,
         8},
        {"eight floors, two basements, elevator",
         7,
         2,
         1,
         true,
         false,
         {"ZT", "NT1", "NT2", "NT3", "NT4", "NT5", "NT6", "NT7", "BT", "BT"},
         {"Zemin Kat", "7.Kat", "1. Bodrum Kat", "2. Bodrum Kat"},
         11,
         10,
         0},
    };
    for (const RiserCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh drawing loaded with the symbol library for each row, so counts from one row
        // never reach the next.
        LibraryDrawing d("sembol/kolon.dxf");
        RiserOptions o;
        o.normalFloors = c.floors;
        o.basements = c.basements;
        o.flatsPerFloor = c.flats;
        // One distance per flat on a floor: the two-flat row gets 12 and 15 m, and every other row
        // a single 1 m.
        o.distances = c.flats == 2 ? std::vector<int>{12, 15} : std::vector<int>{1};
        o.elevator = c.elevator;
        // Elevator rows also get a three-phase common board and a 50 A stair fuse, the others 25;
        // the three-phase meter check below counts that common board.
        o.commonThreePhase = c.elevator;
        o.stairFuse = c.elevator ? "50" : "25";
        o.mainInBasement = c.mainInBasement;
        drawRiserDiagram(d.cad, o);

        std::vector<std::string> boards = blockNames(d.cad, "Tali Işık Panosu");
        // Right to left above the bars: drawing order is flat 1 first.
        EXPECT_EQ(boards, c.boards);
        // A label need only be present somewhere; the lists sample the lowest, highest and
        // basement floors rather than every floor.
        for (const auto& label : c.floorLabels)
            EXPECT_TRUE(hasText(d.cad, label)) << label;
        auto counts = blockCounts(d.cad);
        // Single- and three-phase meters together must equal the flat boards plus the common
        // board.
        EXPECT_EQ(counts["Tek Faz Sayaç"] + counts["Üç Faz Sayaç"], c.meters);
        EXPECT_EQ(counts["Üç Faz Sayaç"], c.elevator ? 1 : 0); // the common board's
        EXPECT_EQ(counts["DiafonSag"], c.handsetsRight);
        EXPECT_EQ(counts["DiafonSol"], c.handsetsLeft);
        // The "Çatı Katı" text and the "T-ASANSÖR" board appear only in elevator rows.
        EXPECT_EQ(hasText(d.cad, "Çatı Katı"), c.elevator);
        EXPECT_EQ(blockNames(d.cad, "Ana Kuvvet Panosu"),
                  c.elevator ? std::vector<std::string>{"T-ASANSÖR"} : std::vector<std::string>{});
        // Every row has exactly one stair board named "MT", and the cable and fuse texts that
        // follow appear whatever the options.
        EXPECT_EQ(blockNames(d.cad, "Merdiven Panosu"), std::vector<std::string>{"MT"});
        EXPECT_TRUE(hasText(d.cad, "4x10 NYY"));
        EXPECT_TRUE(hasText(d.cad, "30 m TEDAŞ"));
        EXPECT_TRUE(hasText(d.cad, "4x50A"));
        EXPECT_TRUE(hasText(d.cad, "3x50A"));
        EXPECT_EQ(hasText(d.cad, "3x40"), c.elevator);
    }
}

// Worked: level 2, position 1 is 12 + 3 + 2 = 17; level 8, position 2 is 15 + 7·3 + 2 = 38, that
// is 3 m for each floor above level 1.
TEST(RiserDiagram, RiserLengthsFollowTheDistanceOfEachPosition) {
    RiserOptions o;
    o.flatsPerFloor = 2;
    o.distances = {12, 15};
    o.shaftDistance = 2;
    // Level 1: the distance alone; above: + 3 m per floor + the shaft distance.
    EXPECT_EQ(riserLength(o, 1, 1), 12);
    EXPECT_EQ(riserLength(o, 1, 2), 15);
    EXPECT_EQ(riserLength(o, 2, 1), 17);
    EXPECT_EQ(riserLength(o, 8, 2), 38);
    // Single-phase risers are labelled with 2 cores and three-phase ones with 5, followed by the
    // length in metres.
    EXPECT_EQ(riserCableLabel(o, 38), "2x6 mm2 NYY 38 m");
    o.threePhaseRisers = true;
    EXPECT_EQ(riserCableLabel(o, 12), "5x6 mm2 NYY 12 m");

    // Drawing seven normal floors with the same two distances must place the ground-floor lengths
    // 12 and 15 and the level-8 length 38 as texts.
    LibraryDrawing d("sembol/kolon.dxf");
    // Reset so the drawn labels take the single-phase 2x6 form checked below.
    o.threePhaseRisers = false;
    o.normalFloors = 7;
    drawRiserDiagram(d.cad, o);
    EXPECT_TRUE(hasText(d.cad, "2x6 mm2 NYY 12 m"));
    EXPECT_TRUE(hasText(d.cad, "2x6 mm2 NYY 15 m"));
    EXPECT_TRUE(hasText(d.cad, "2x6 mm2 NYY 38 m"));
}

// The connection dots (radius 1.3) at a column's x.
std::vector<double> dotsAt(const Cad& cad, double x) {
    // Matches on both radius and x within 1e-9, so other circles in the column and dots in
    // neighbouring columns are ignored.
    std::vector<double> ys;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* c = e.tryAs<CircleGeom>();
            c && std::abs(c->radius - 1.3) < 1e-9 && std::abs(c->centre.x - x) < 1e-9)
            ys.push_back(c->centre.y);
    });
    // Sorted ascending so the comparison does not depend on drawing order.
    std::sort(ys.begin(), ys.end());
    return ys;
}

// The bars sit 10 apart at y -62, -52, -42 and -32; each single-phase flat taps -62 plus one other
// bar, a different one per flat, while three-phase flats tap all four.
TEST(RiserDiagram, SingleAndThreePhaseRisersOnTheBars) {
    // One floor of three flats: x0 = 200, y0 = -72, T = 3, columns at 420, 340, 260.
    LibraryDrawing single("sembol/kolon.dxf");
    RiserOptions o;
    o.normalFloors = 0;
    o.flatsPerFloor = 3;
    o.distances = {5, 6, 7};
    drawRiserDiagram(single.cad, o);
    EXPECT_EQ(dotsAt(single.cad, 420), (std::vector<double>{-62, -42})); // N and S
    EXPECT_EQ(dotsAt(single.cad, 340), (std::vector<double>{-62, -52})); // N and T
    EXPECT_EQ(dotsAt(single.cad, 260), (std::vector<double>{-62, -32})); // N and R

    LibraryDrawing three("sembol/kolon.dxf");
    // Same options with three-phase risers on a fresh drawing: the middle column gets a dot on
    // every bar, each of the three flats gets a three-phase meter, and the fuse text becomes
    // "4x25A".
    o.threePhaseRisers = true;
    drawRiserDiagram(three.cad, o);
    EXPECT_EQ(dotsAt(three.cad, 340), (std::vector<double>{-62, -52, -42, -32}));
    EXPECT_EQ(blockCounts(three.cad)["Üç Faz Sayaç"], 3);
    EXPECT_TRUE(hasText(three.cad, "4x25A"));
}

// A zero count for "tekkat tekfaz kolon" alongside the "ENERJİ ALIŞ NOKTASI" text shows the
// block's contents are left in the drawing with no insert; no floor label is drawn.
TEST(RiserDiagram, DetachedBuildingIsOneExplodedBlock) {
    LibraryDrawing d("sembol/kolon.dxf");
    ASSERT_TRUE(drawDetachedBuilding(d.cad, false));
    const auto counts = blockCounts(d.cad);
    EXPECT_EQ(counts.count("tekkat tekfaz kolon"), 0u);
    EXPECT_TRUE(hasText(d.cad, "ENERJİ ALIŞ NOKTASI"));
    EXPECT_FALSE(hasText(d.cad, "Zemin Kat"));
}

// Without a library no block is inserted, yet the parts that need no block, such as the floor
// text, are still drawn.
TEST(RiserDiagram, MissingBlocksAreSkippedSilently) {
    LibraryDrawing d; // no library
    RiserOptions o;
    drawRiserDiagram(d.cad, o);
    EXPECT_TRUE(blockCounts(d.cad).empty());
    EXPECT_TRUE(hasText(d.cad, "Zemin Kat"));
}

// edits are control name and value pairs, applied in order before the draw button is pressed.
struct FormCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    std::string message; // empty: none
    // drawn means both that the form ended Accepted and that the drawing has entities.
    bool drawn;
};

// Only the "three flats with bells" message is a notice that still draws; the others refuse: 9
// flats exceeds 8, two distances for three flats, 300 exceeds 255, and 63 exceeds the stair fuse
// of 50 that "asansor" sets.
TEST(RiserForm, ChecksBeforeDrawing) {
    const std::vector<FormCase> cases = {
        {"nine flats",
         {{"birkatdaire", "9"}, {"Text21", "1,1,1,1,1,1,1,1,1"}},
         "Bir kattaki daire sayısı 8 den büyük olamaz. Lütfen uygun değerler girin.",
         false},
        {"three flats with bells",
         {{"birkatdaire", "3"}, {"Text21", "1,2,3"}, {"diafon", "0"}},
         "Bir kattaki daire sayısı 2 den büyük ise veya kat sayısı 11 den büyük ise zil hattı "
         "yerine diafon hattı oluşturulur.",
         true},
        {"two distances for three flats",
         {{"birkatdaire", "3"}, {"Text21", "12,15"}},
         "Kattaki her daire için AT-ZT arası mesafe yok. Araya virgül koyarak mesafeleri girin.",
         false},
        {"elevator fuse above the stair fuse",
         {{"asansor", "1"}, {"Text20", "63"}},
         "Merdiven sigortası asansör sigortasından küçük olamaz. Lütfen uygun değerler girin.",
         false},
        {"a distance beyond one byte",
         {{"Text21", "300"}},
         "AT-ZT ve AT-E.Baca arası mesafeler 0 ile 255 m arasında tam sayı olmalıdır.",
         false},
        {"defaults", {}, "", true},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryDrawing d("sembol/kolon.dxf");
        ScriptedInteraction ui;
        RiserForm form;
        form.setInteraction(&ui);
        form.setTarget(d.cad);
        // ASSERT stops the row at an unknown control name instead of checking a half-edited form.
        for (const auto& [name, value] : c.edits)
            ASSERT_TRUE(form.edit(name, value)) << name;
        // "Command6" runs the checks and, if they pass, the drawing.
        form.press("Command6");
        const auto messages = ui.messages();
        if (c.message.empty())
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(form.result() == FormResult::Accepted, c.drawn);
        EXPECT_EQ(d.cad.cadEntityCount() > 0, c.drawn);
    }
}

// No target is set, because field reactions need no drawing: "birkatdaire" is copied into
// "birkatayd", a value above 10 there is cut to 10 with a message, and "asansor" shows "Text20",
// ticks "Umumipanohat" and switches "Text18" between 50 and 25.
TEST(RiserForm, FieldBehaviour) {
    ScriptedInteraction ui;
    RiserForm form;
    form.setInteraction(&ui);
    form.edit("birkatdaire", "4");
    EXPECT_EQ(form.control("birkatayd").text, "4");
    form.edit("birkatayd", "12");
    EXPECT_EQ(form.control("birkatayd").text, "10");
    EXPECT_EQ(ui.messages(), std::vector<std::string>{
                                 "Bir kattaki merdiven aydınlatması lamba sayısı 10 dan fazla "
                                 "olamaz."});
    form.edit("asansor", "1");
    EXPECT_TRUE(form.control("Text20").visible);
    EXPECT_TRUE(form.control("Umumipanohat").checked);
    EXPECT_EQ(form.control("Text18").text, "50");
    form.edit("asansor", "0");
    EXPECT_FALSE(form.control("Text20").visible);
    EXPECT_EQ(form.control("Text18").text, "25");
}

} // namespace
} // namespace dvp
