// The luminaire layout without the tools: grid positions by scale and spacing, the spacing
// along a guide line with its refusals, and the circuit proposals of the two counts.
#include <gtest/gtest.h>

#include "engine/cad.h"
#include "engine/scripted_interaction.h"
#include "symbols/luminaire_layout.h"

namespace dvp {
namespace {

// A luminaire block: a small square, on its own.
BlockId addLuminaireBlock(Cad& cad, const std::string& name) {
    // Builds the block the layout tests insert, and stands in under each name that
    // CountsProposeCircuits defines.
    Block b;
    b.name = name;
    Entity e;
    // A closed ten-by-ten square centred on the block's origin, so each insert's geometry sits
    // around its insertion point.
    e.geom = PolylineGeom{{{{-5, -5}}, {{5, -5}}, {{5, 5}}, {{-5, 5}}}, true, 0};
    b.entities.push_back(e);
    return cad.drawing().addBlock(std::move(b));
}

// Positions come column by column, lower row first, and a spacing in centimetres becomes spacing
// divided by scale in drawing units: 150 at scale 1 gives 150, and 400 at scale 2 gives 200.
TEST(LuminaireLayout, GridPositionsByScaleAndSpacing) {
    const struct {
        const char* what;
        int scale;
        int across, along;
        const char* spacingAcross;
        std::vector<Point> points;
    } cases[] = {
        // 600 × 400 with 3 × 2 and empty spacing: cells of 200, column by column.
        {"cells",
         1,
         3,
         2,
         "",
         {{100, 100}, {100, 300}, {300, 100}, {300, 300}, {500, 100}, {500, 300}}},
        // A spacing of 150 cm: half spacing 75.
        {"spacing 150", 1, 3, 1, "150", {{75, 200}, {225, 200}, {375, 200}}},
        // At scale 100 a spacing of 400 cm is 200 units: half spacing 100.
        {"scale 100", 2, 2, 1, "400", {{100, 200}, {300, 200}}},
        {"zero spacing is equal cells", 1, 2, 1, "0", {{150, 200}, {450, 200}}},
    };
    // Each case lays out the same 600 by 400 room; only the counts, the spacing text and the scale
    // change.
    for (const auto& c : cases) {
        LayoutChoice choice;
        choice.across = c.across;
        choice.along = c.along;
        choice.spacingAcross = c.spacingAcross;
        // The room dragged from its upper right corner: the grid starts at the lower left.
        EXPECT_EQ(gridPositions({600, 400}, {0, 0}, choice, c.scale), c.points) << c.what;
    }
    // layoutScale turns the scale text into the factor gridPositions takes, "50" to 1 and "100" to
    // 2; any other text, such as "75", gives a value that tests false.
    EXPECT_EQ(layoutScale("50"), 1);
    EXPECT_EQ(layoutScale("100"), 2);
    EXPECT_FALSE(layoutScale("75"));
}

// Every test starts with five luminaires below the x axis, so a moved one is told apart from an
// unmoved one by its y.
class GuideLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The block must exist before cadInsertBlock can place inserts of it by name.
        addLuminaireBlock(cad, "Avize Armatür");
        for (int i = 0; i < 5; ++i)
            luminaires.push_back(cad.cadInsertBlock("Avize Armatür", 50.0 * i, -100));
    }
    Cad cad;
    ScriptedInteraction ui;
    std::vector<EntityId> luminaires;
};

// A 600 line split into thirds of 200 puts the three moved luminaires at x 100, 300 and 500 on the
// line, in selection order.
TEST_F(GuideLineTest, ThreeOfFiveMoveToTheMiddlesOfThirdsAndTheLineGoes) {
    const EntityId line = cad.cadAddLine(0, 0, 600, 0);
    cad.cadSelectEntity(line);
    for (EntityId l : luminaires)
        cad.cadSelectEntity(l);
    ui.queueInput("3");
    ASSERT_TRUE(distributeAlongGuide(cad, ui));
    EXPECT_EQ(ui.transcript().front().text,
              "Seçili 1 adet klavuz çizgisi ve 5 adet armatür var. Kaç adedi yerleştirilsin?");
    EXPECT_EQ(ui.transcript().front().title, "Armatür Yerleştirme");
    EXPECT_EQ(cad.cadInsertPoint(luminaires[0]), (Point{100, 0}));
    EXPECT_EQ(cad.cadInsertPoint(luminaires[1]), (Point{300, 0}));
    EXPECT_EQ(cad.cadInsertPoint(luminaires[2]), (Point{500, 0}));
    // The fourth luminaire keeps its SetUp place, x 50 × 3 = 150 and y -100, because only three
    // were asked for.
    EXPECT_EQ(cad.cadInsertPoint(luminaires[3]), (Point{150, -100}));
    // The guide line is deleted from the drawing once the luminaires are placed.
    EXPECT_FALSE(cad.drawing().entity(line));
}

// Zero or two guide lines and a count above five are refused with a message; an empty answer, a
// cancelled question or zero end without one.
TEST_F(GuideLineTest, RefusalsMoveNothing) {
    const struct {
        int lines;
        std::optional<std::string> answer;
        std::vector<std::string> messages;
    } cases[] = {
        {0,
         {},
         {"Seçili klavuz çizgisi yok.Çoklu Çizgi komutu ile bir klavuz çizgi "
          "oluşturunuz.İşlem sonlandırılacak."}},
        {2,
         {},
         {"Seçili 2 adet klavuz çizgisi var. Ancak bir adet klavuz çizgisi ile "
          "çalışabilirsiniz.İşlem sonlandırılacak."}},
        {1,
         "7",
         {"Seçili armatür 5 adet ve yerleştirilmesi istenen armatür 7 adet. Bu yüzden "
          "işlem sonlandırılacak. Lütfen doğru seçim yapıp öyle deneyiniz."}},
        {1, "", {}},
        {1, std::nullopt, {}},
        {1, "0", {}},
    };
    for (const auto& c : cases) {
        ui.clearTranscript();
        // Lines from earlier cases stay in the drawing but are unselected here, so each case sees
        // only its own lines.
        cad.cadUnselectAll();
        for (int i = 0; i < c.lines; ++i)
            cad.cadSelectEntity(cad.cadAddLine(0, 10.0 * i, 600, 10.0 * i));
        for (EntityId l : luminaires)
            cad.cadSelectEntity(l);
        // With zero or two lines the refusal comes before the count is asked, so no answer is
        // queued.
        if (c.lines == 1) // only then is the question asked
            ui.queueInput(c.answer);
        EXPECT_FALSE(distributeAlongGuide(cad, ui));
        EXPECT_EQ(ui.messages(), c.messages) << c.lines;
        // The first luminaire still sits at its SetUp point, proving a refusal moved nothing.
        EXPECT_EQ(cad.cadInsertPoint(luminaires[0]), (Point{0, -100}));
    }
}

// Wall luminaires count as luminaires: 14 plus 2 is reported as 16 in both messages, while the
// junction boxes appear in neither.
TEST(LuminaireLayout, CountsProposeCircuits) {
    const struct {
        int sockets, luminaires, wallLuminaires, switches, others;
        const char* luminaireMessage;
        const char* socketMessage;
    } cases[] = {
        {0, 17, 0, 0, 3, "17 adet armatür var bunlar için 3 adet linye önerilir.",
         "0 adet priz var\r\n17 adet armatür var\r\n0 adet Anahtar var\r\nToplamda 6 adet linye "
         "önerilir."},
        {0, 14, 2, 0, 4, "16 adet armatür var bunlar için 2 adet linye önerilir.",
         "0 adet priz var\r\n16 adet armatür var\r\n0 adet Anahtar var\r\nToplamda 5 adet linye "
         "önerilir."},
        {9, 10, 0, 4, 0, "10 adet armatür var bunlar için 2 adet linye önerilir.",
         "9 adet priz var\r\n10 adet armatür var\r\n4 adet Anahtar var\r\nToplamda 6 adet linye "
         "önerilir."},
    };
    for (const auto& c : cases) {
        // A fresh drawing for each case keeps the counts of one case out of the next.
        Cad cad;
        for (const char* name : {"Tek Faz Topraklı Priz", "Avize Armatür", "Aplik Armatür",
                                 "Adi Anahtar", "Buat Kutusu"})
            addLuminaireBlock(cad, name);
        // Each insert is selected as it is placed, at x equal to its index.
        auto add = [&](const char* name, int n) {
            for (int i = 0; i < n; ++i)
                cad.cadSelectEntity(cad.cadInsertBlock(name, i, 0));
        };
        add("Tek Faz Topraklı Priz", c.sockets);
        add("Avize Armatür", c.luminaires);
        add("Aplik Armatür", c.wallLuminaires);
        add("Adi Anahtar", c.switches);
        add("Buat Kutusu", c.others);
        ScriptedInteraction ui;
        countLuminaires(cad, ui);
        countSockets(cad, ui);
        // The messages come in call order, luminaire count first, each as one message.
        EXPECT_EQ(ui.messages(), (std::vector<std::string>{c.luminaireMessage, c.socketMessage}));
    }
    // With no selection the socket count shows its no-area message instead of a tally.
    Cad empty;
    ScriptedInteraction ui;
    countSockets(empty, ui);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Seçili Alan Yok.Lütfen Bu Komutu "
                                                      "Çalıştırmadan Önce Bir Alanı Seçiniz"});
}

} // namespace
} // namespace dvp
