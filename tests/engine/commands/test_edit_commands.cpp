// Editing commands (move, copy, rotate, scale, mirror, erase, trim, extend, explode, join,
// blocks, the clipboard) as lists of user events and the drawing they must leave.
#include <gtest/gtest.h>

#include "../builders.h"
#include "command_bench.h"
#include "engine/commands/command_names.h"
#include "engine/transfer.h"

namespace dvp {
namespace {

using namespace dvp::testing;

// The line is selected before each command runs, so no case asks for objects. Rotating by
// reference 90→180 turns by 90°. Scaling by reference 10→5 halves the line about (10,0), which
// moves its far end from 20 to 15. Enter answers the mirror question with the default and keeps
// the source, while "Evet" erases it.
TEST(EditCommands, ModifySelection) {
    struct Case {
        const char* name;
        std::vector<Act> acts;
        std::vector<std::string> expected;
    };
    // Each case starts from the line (10,0)-(20,0) selected beforehand.
    const Case cases[] = {
        {"move by a typed base point",
         {run(cmd::Move), type("0,0"), type("5,5")},
         dumpOf({LineGeom{{15, 5}, {25, 5}}})},
        {"copy twice",
         {run(cmd::Copy), type("0,0"), type("0,10"), type("0,20"), enter()},
         dumpOf({LineGeom{{10, 0}, {20, 0}}, LineGeom{{10, 10}, {20, 10}},
                 LineGeom{{10, 20}, {20, 20}}})},
        {"rotate 90°",
         {run(cmd::Rotate), type("10,0"), type("90")},
         dumpOf({LineGeom{{10, 0}, {10, 10}}})},
        {"rotate by reference",
         {run(cmd::Rotate), type("10,0"), type("R"), type("90"), type("180")},
         dumpOf({LineGeom{{10, 0}, {10, 10}}})},
        {"scale 2",
         {run(cmd::Scale), type("10,0"), type("2")},
         dumpOf({LineGeom{{10, 0}, {30, 0}}})},
        {"scale by reference",
         {run(cmd::Scale), type("10,0"), type("R"), type("10"), type("5")},
         dumpOf({LineGeom{{10, 0}, {15, 0}}})},
        {"mirror keeping the source",
         {run(cmd::Mirror), type("0,0"), type("0,10"), enter()},
         dumpOf({LineGeom{{10, 0}, {20, 0}}, LineGeom{{-10, 0}, {-20, 0}}})},
        {"mirror erasing the source",
         {run(cmd::Mirror), type("0,0"), type("0,10"), type("Evet")},
         dumpOf({LineGeom{{-10, 0}, {-20, 0}}})},
        {"erase", {run(cmd::Erase)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.cad.selection().add(b.d().add(line({10, 0}, {20, 0})));
        for (const Act& a : c.acts)
            b.play(a);
        EXPECT_EQ(b.dump(), c.expected);
        // Each command empties the selection when it finishes.
        EXPECT_TRUE(b.cad.selection().empty());
        EXPECT_EQ(b.proc->activeCommand(), "");
    }
}

TEST(EditCommands, MoveAsksForTheSelectionWhenNothingIsSelected) {
    Bench b;
    b.d().add(line({10, 0}, {20, 0}));
    b.play({run(cmd::Move)});
    EXPECT_EQ(b.proc->prompt(), "Nesneleri seçin:");
    // The click at (15,1) picks the line and Enter ends the selection. The base point then sits on
    // the end (10,0), so the move is (0,50).
    b.play({click(15, 1), enter(), click(10, 0), click(10, 50)}); // base snaps to the end
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{10, 50}, {20, 50}}}));
    EXPECT_EQ(b.log.steps(cmd::Move), (std::vector<int>{2, 1}));
}

TEST(EditCommands, TrimRemovesThePieceBetweenTwoCuttingLines) {
    Bench b;
    b.d().add(line({0, 0}, {100, 0}));
    b.d().add(line({30, -10}, {30, 10}));
    b.d().add(line({70, -10}, {70, 10}));
    // Enter is given without picking any edge, yet the two vertical lines still cut the line, and
    // the click at (50,0) removes only the stretch between x=30 and x=70.
    b.play({run(cmd::Trim), enter(), click(50, 0), enter()});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{0, 0}, {30, 0}}, LineGeom{{30, -10}, {30, 10}},
                                LineGeom{{70, -10}, {70, 10}}, LineGeom{{70, 0}, {100, 0}}}));
}

TEST(EditCommands, TrimEndsArcsCirclesAndPolylines) {
    Bench b;
    b.d().add(line({-20, 0}, {20, 0})); // the cutting edge
    b.d().add(circle({0, 0}, 10));
    b.d().add(polyline({{{-5, -5}, 0}, {{-5, 5}, 0}, {{5, 5}, 0}}));
    // Pick the cutting edge first, then the upper half of the circle and the part of the
    // polyline below the edge.
    b.play({run(cmd::Trim), click(-18, 0), enter(), click(0, 10), click(-5, -3), enter()});
    EXPECT_EQ(b.dump(),
              dumpOf({LineGeom{{-20, 0}, {20, 0}}, ArcGeom{{0, 0}, 10, kPi, 0},
                      PolylineGeom{{{{-5, 0}, 0}, {{-5, 5}, 0}, {{5, 5}, 0}}, false, 0}}));
    // An entity the edges do not cross is left as it is, with a message.
    b.play({run(cmd::Trim), click(-18, 0), enter(), click(5, 4.9)});
    EXPECT_EQ(b.lastLine(), "Bu nesne kesici kenarlarla kesişmiyor.");
}

TEST(EditCommands, ExtendToABoundary) {
    Bench b;
    b.d().add(line({0, 0}, {50, 0}));
    b.d().add(line({100, -10}, {100, 10}));
    ArcGeom arc{{0, 0}, 20, 0, kPi / 4};
    addEntity(b.d(), arc);
    b.d().add(line({-30, -30}, {30, -30}));
    // The clicks at (100,5) and (0,-30) pick the two boundaries. The click at (45,0) is near the
    // line's (50,0) end, so that end grows to meet x=100.
    b.play({run(cmd::Extend), click(100, 5), click(0, -30), enter(), click(45, 0)});
    b.play({click(polar({0, 0}, 0.1, 20).x, polar({0, 0}, 0.1, 20).y), enter()});
    const auto dump = b.dump();
    ASSERT_EQ(dump.size(), 4u);
    // Entities keep their order, so dump[0] is the extended line and dump[2] the arc.
    EXPECT_EQ(dump[0], dumpOf({LineGeom{{0, 0}, {100, 0}}})[0]);
    // The arc (radius 20) can reach neither boundary: it stays, and the message says so.
    EXPECT_EQ(dump[2], dumpOf({arc})[0]);
    EXPECT_TRUE(b.said("Bu nesne hiçbir sınır kenarına uzatılamıyor."));
}

TEST(EditCommands, ExplodeARotatedScaledReferenceKeepsItsPicture) {
    Bench b;
    Block blk;
    blk.name = "Hat";
    blk.base = {1, 0};
    blk.entities.push_back(line({1, 0}, {11, 0}));
    const BlockId id = b.d().addBlock(std::move(blk));
    b.cad.selection().add(b.d().add(insert(id, {100, 50}, kPi / 2, 2)));
    b.play(run(cmd::Explode));
    // Base (1,0) at (100,50), turned 90° and doubled: the 10-unit line runs up 20 units.
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{100, 50}, {100, 70}}}));
    EXPECT_EQ(b.lastLine(), "1 nesne patlatıldı.");
}

TEST(EditCommands, ExplodePolylinesIntoLinesAndArcs) {
    Bench b;
    // Bulge 1 on (10,0) makes a counterclockwise half circle to (10,10) about (10,5), radius 5,
    // passing through (15,5): from 3π/2 to π/2.
    b.cad.selection().add(b.d().add(polyline({{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}})));
    b.play(run(cmd::Explode));
    EXPECT_EQ(b.dump(),
              dumpOf({LineGeom{{0, 0}, {10, 0}}, ArcGeom{{10, 5}, 5, 3 * kPi / 2, kPi / 2}}));
}

TEST(EditCommands, JoinChainsTouchingLines) {
    Bench b;
    for (auto [a, c] :
         {std::pair<Point, Point>{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{50, 50}, {60, 50}}})
        b.cad.selection().add(b.d().add(line(a, c)));
    b.play(run(cmd::Join));
    EXPECT_EQ(b.dump(),
              dumpOf({LineGeom{{50, 50}, {60, 50}},
                      PolylineGeom{{{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}}, false, 0}}));
    EXPECT_EQ(b.lastLine(), "2 nesne birleştirildi.");
}

TEST(EditCommands, MakeBlockAndInsertItWithAnAttribute) {
    Bench b;
    b.ui.queueInput("GUC");  // tag
    b.ui.queueInput("Gücü"); // prompt
    b.ui.queueInput("100W"); // default
    // The three queued answers are consumed in order as tag, prompt and default value. (4,0) is
    // the attribute's position and 2 its height.
    b.play({run(cmd::AttDef), type("4,0"), type("2")});
    b.d().add(line({-2, 0}, {2, 0}));
    b.play(run(cmd::SelectAll));
    b.ui.queueInput("Deneme Priz");
    // The queued name names the block; "0,0" is its base point.
    b.play({run(cmd::MakeBlock), type("0,0")});
    // The selection became one reference at the base point, with the default value.
    ASSERT_EQ(b.d().entityCount(), 1u);
    const Entity& made = *b.d().entity(b.d().firstEntity());
    ASSERT_EQ(made.as<InsertGeom>().attributes.size(), 1u);
    EXPECT_EQ(made.as<InsertGeom>().attributes[0].text.text, "100W");

    // The first answer names the block to insert, and the second answers the attribute prompt.
    b.ui.queueInput("Deneme Priz");
    b.ui.queueInput("250W");
    b.play({run(cmd::Insert), type("100,50"), type("2"), type("90")});
    ASSERT_EQ(b.d().entityCount(), 2u);
    const Entity& ref = *b.d().entity(b.d().nextEntity(b.d().firstEntity()));
    const auto& ins = ref.as<InsertGeom>();
    EXPECT_EQ(b.d().block(ins.block)->name, "Deneme Priz");
    EXPECT_EQ(ins.position, (Point{100, 50}));
    EXPECT_EQ(ins.xScale, 2);
    EXPECT_NEAR(ins.rotation, kPi / 2, 1e-12);
    ASSERT_EQ(ins.attributes.size(), 1u);
    EXPECT_EQ(ins.attributes[0].tag, "GUC");
    EXPECT_EQ(ins.attributes[0].text.text, "250W");
    // The attribute sits where the definition was, carried by the reference: (4,0) → (100,58).
    EXPECT_NEAR(ins.attributes[0].text.position.x, 100, 1e-9);
    EXPECT_NEAR(ins.attributes[0].text.position.y, 58, 1e-9);
    // The defined height of 2 is doubled by the insert scale.
    EXPECT_EQ(ins.attributes[0].text.height, 4);
    // The value was asked with the definition's prompt.
    EXPECT_EQ(b.ui.transcript().back().text, "Gücü");
    EXPECT_EQ(b.ui.transcript().back().answer, "250W");

    // Editing the value afterwards.
    b.ui.queueInput("300W");
    // No value is typed; the new value comes from the queued dialog answer.
    b.play({run(cmd::AttEdit), click(100, 50)});
    EXPECT_EQ(b.d().entity(ref.handle)->as<InsertGeom>().attributes[0].text.text, "300W");
}

TEST(EditCommands, BlockNamesAreCheckedAndRedefinitionAsked) {
    Bench b;
    b.d().add(line({0, 0}, {1, 0}));
    b.play(run(cmd::SelectAll));
    // A name containing "/" is refused, so no block is made and the line stays.
    b.ui.queueInput("a/b");
    b.play(run(cmd::MakeBlock));
    EXPECT_EQ(b.d().blocks().size(), 0u);
    EXPECT_EQ(b.d().entityCount(), 1u);
    // An existing name is redefined only after Yes (No is the default).
    addSquareBlock(b.d(), "Kare");
    b.play(run(cmd::SelectAll));
    b.ui.queueInput("Kare");
    b.play(run(cmd::MakeBlock));
    // Redefinition was not confirmed, so the line is still the only entity.
    EXPECT_EQ(b.d().entityCount(), 1u);
    EXPECT_EQ(b.ui.messages().back(), "\"Kare\" adında bir blok var. Yeniden tanımlansın mı?");
}

TEST(EditCommands, PasteTakesMovePointThenTheInsertionPoint) {
    Bench b;
    b.cad.selection().add(b.d().add(line({1000, 500}, {1010, 500})));
    b.play(run(cmd::CopyClip));
    EXPECT_EQ(b.lastLine(), "1 nesne panoya kopyalandı.");
    // The point typed after "Move" goes under the cursor.
    b.play({run(cmd::PasteClip), type("Move 1005,500"), type("0,0")});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{1000, 500}, {1010, 500}}, LineGeom{{-5, 0}, {5, 0}}}));
    // The pasted entities are the new selection; cut takes them away as one step.
    ASSERT_EQ(b.cad.selection().size(), 1u);
    b.play(run(cmd::CutClip));
    EXPECT_EQ(b.d().entityCount(), 1u);
    b.play(run(cmd::Undo));
    EXPECT_EQ(b.d().entityCount(), 2u);
}

TEST(EditCommands, PurgeRemovesWhatNothingUses) {
    Bench b;
    addSquareBlock(b.d(), "Kullanılmayan");
    const BlockId used = addSquareBlock(b.d(), "Kullanılan");
    // The insert references "Kullanılan", so purge must keep that block.
    b.d().add(insert(used, {0, 0}));
    Layer l;
    l.name = "bos";
    b.d().addLayer(l);
    TextStyle st;
    st.name = "Fazla";
    b.d().addTextStyle(st);
    b.play(run(cmd::Purge));
    EXPECT_EQ(b.lastLine(), "1 blok, 1 katman, 1 yazı stili temizlendi.");
    EXPECT_TRUE(b.d().blockByName("Kullanılan"));
    EXPECT_FALSE(b.d().blockByName("Kullanılmayan"));
    EXPECT_FALSE(b.d().textStyleByName("Fazla"));
    // One Undo brings back the style and the layer together, showing the purge was a single step.
    b.play(run(cmd::Undo));
    EXPECT_TRUE(b.d().textStyleByName("Fazla"));
    EXPECT_TRUE(b.d().layerByName("bos"));
}

TEST(EditCommands, MeasuringSaysTheResultWithADecimalComma) {
    Bench b;
    b.d().add(polyline({{{0, 0}, 0}, {{10, 0}, 0}, {{10, 2.5}, 0}}));
    b.d().add(circle({100, 0}, 10));
    // Distance √(7.5²+10²) = 12.5 and angle atan(10/7.5) ≈ 53.1301°, printed with decimal commas.
    b.play({run(cmd::Distance), type("0,0"), type("7.5,10")});
    EXPECT_EQ(b.lastLine(), "Mesafe = 12,5, Açı = 53,1301°, X farkı = 7,5, Y farkı = 10");
    b.play({run(cmd::Length), click(5, 0)});
    EXPECT_EQ(b.lastLine(), "Uzunluk = 12,5");
    // The triangle has area 10·5/2 = 25 and perimeter 10 + 5 + √125 ≈ 26.1803.
    b.play({run(cmd::Area), type("0,0"), type("10,0"), type("10,5"), enter()});
    EXPECT_EQ(b.lastLine(), "Alan = 25, Çevre = 26,1803");
    // "Nesne" measures a picked object instead: the circle of radius 10 gives π·100 and 20π.
    b.play({run(cmd::Area), type("Nesne"), click(110, 0)});
    EXPECT_EQ(b.lastLine(), "Alan = 314,1593, Çevre = 62,8319");
}

} // namespace
} // namespace dvp
