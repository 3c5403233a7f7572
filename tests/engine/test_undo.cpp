// Every command is one undoable step: do → undo → compare → redo → compare.
#include <gtest/gtest.h>

#include <functional>

#include "builders.h"
#include "engine/cad.h"
#include "engine/dump.h"

namespace dvp {
namespace {

using namespace dvp::testing;

// Each case runs on its own fresh Cad, so no case sees another's changes.
struct UndoCase {
    const char* name;
    std::function<void(Cad&)> command;
};

// The block reference comes after the line and polyline, which the "move" and "attribute value"
// cases rely on when walking the entities. The layer is used by nothing, so deleting it succeeds.
void setUp(Cad& cad) {
    Drawing& d = cad.drawing();
    const BlockId sym = addSquareBlock(d, "Tek Faz Topraklı Priz");
    d.add(line({0, 0}, {100, 0}));
    d.add(polyline({{{0, 10}}, {{50, 10}, 0.5}, {{100, 10}}}));
    cad.cadInsertBlockId(sym, 20, 20);
    Layer l;
    l.name = "elkprizhat";
    l.colour = 1;
    d.addLayer(l);
    // With the history cleared, its size after a command counts only that command's steps, and the
    // undo loop below undoes exactly those.
    d.history().clear();
}

TEST(Undo, DoUndoRedoRestoresExactly) {
    const UndoCase cases[] = {
        {"add line", [](Cad& c) { c.cadAddLine(1, 2, 3, 4); }},
        {"erase", [](Cad& c) { c.cadEraseEntity(c.cadFirstEntity()); }},
        {"move", [](Cad& c) { c.cadMoveEntity(c.cadNextEntity(c.cadFirstEntity()), 5, -5); }},
        {"attribute value",
         [](Cad& c) {
             // The walk goes in entity order past the line and polyline to the block reference
             // that setUp added third.
             EntityId e = c.cadFirstEntity();
             while (c.cadEntityType(e) != cadtype::Insert)
                 e = c.cadNextEntity(e);
             c.cadSetAttribValue(c.cadFirstAttrib(e), "1000W");
         }},
        {"layer colour",
         [](Cad& c) {
             c.drawing().modifyLayer(c.cadLayerId("elkprizhat"), [](Layer& l) { l.colour = 3; });
         }},
        {"delete unused layer",
         [](Cad& c) { c.drawing().deleteLayer(c.cadLayerId("elkprizhat")); }},
        {"current layer and scale",
         [](Cad& c) {
             // Both settings changes land in one step because they share this transaction.
             Transaction t(c.drawing(), "ayar");
             c.cadSetCurrentLayerByName("elkprizhat");
             c.cadSetDrawingScale(2);
         }},
        {"block definition",
         [](Cad& c) {
             c.drawing().modifyBlock(c.cadBlockByName("Tek Faz Topraklı Priz"), [](Block& b) {
                 b.entities.push_back(line({0, 0}, {9, 9}));
             });
         }},
        {"several changes in one transaction",
         [](Cad& c) {
             Transaction t(c.drawing(), "komut");
             const EntityId l = c.cadAddLine(0, 0, 5, 5);
             c.cadMoveEntity(l, 1, 1);
             c.cadEraseEntity(c.cadFirstEntity());
             c.cadSetEntityTag(l, 7);
             // The (pointer, length) constructor keeps the two trailing zero bytes, which the
             // plain C-string constructor would drop.
             c.CadEntityPutExData(l, std::string("L:AT-1\0\0", 8));
         }},
        {"join",
         [](Cad& c) {
             const EntityId a = c.cadAddLine(200, 0, 210, 0);
             const EntityId b = c.cadAddLine(210, 0, 210, 10);
             // The two lines are added before the transaction opens, so they are separate steps
             // ahead of the join's step; the undo loop has to undo all of them.
             Transaction t(c.drawing(), "birleştir");
             c.cadSelectEntity(a);
             c.cadSelectEntity(b);
             c.cadJoinSelected(0.01);
         }},
    };
    for (const auto& tc : cases) {
        Cad cad;
        setUp(cad);
        const std::string before = dumpDrawing(cad.drawing(), true);
        tc.command(cad);
        const std::string after = dumpDrawing(cad.drawing(), true);
        // A command that changed nothing would make the undo and redo comparisons pass without
        // testing anything.
        ASSERT_NE(before, after) << tc.name << ": the command changed nothing";
        const size_t steps = cad.drawing().history().size();
        // Undo everything the command did (an un-grouped command may take a few steps).
        for (size_t i = 0; i < steps; ++i)
            ASSERT_TRUE(cad.drawing().history().undo()) << tc.name;
        EXPECT_EQ(dumpDrawing(cad.drawing(), true), before) << tc.name;
        for (size_t i = 0; i < steps; ++i)
            ASSERT_TRUE(cad.drawing().history().redo()) << tc.name;
        EXPECT_EQ(dumpDrawing(cad.drawing(), true), after) << tc.name;
        // The index follows undo and redo: every entity is found at its extents.
        for (EntityId id : cad.drawing().entityIds()) {
            // The query uses the entity's own extents, so a stale index entry after undo or redo
            // would miss it.
            const auto found = cad.drawing().queryBox(cad.drawing().extentsOf(id));
            EXPECT_NE(std::find(found.begin(), found.end(), id), found.end()) << tc.name;
        }
    }
}

TEST(Undo, TransactionIsOneStepAndCancelReverts) {
    Cad cad;
    setUp(cad);
    const std::string before = dumpDrawing(cad.drawing(), true);
    {
        Transaction t(cad.drawing(), "üç çizgi");
        for (int i = 0; i < 3; ++i)
            cad.cadAddLine(i, 0, i, 10);
    }
    // The three additions inside the transaction make one step, named after the transaction.
    EXPECT_EQ(cad.drawing().history().size(), 1u);
    EXPECT_EQ(cad.drawing().history().undoName(), "üç çizgi");
    {
        Transaction t(cad.drawing(), "vazgeç");
        cad.cadEraseAll();
        // Cancelling reverts the erase before the scope ends and records no step.
        t.cancel();
    }
    // The three entities from setUp (line, polyline, block reference) plus the three new lines
    // make 6.
    EXPECT_EQ(cad.drawing().entityCount(), 6u);
    EXPECT_EQ(cad.drawing().history().size(), 1u);
    cad.drawing().history().undo();
    EXPECT_EQ(dumpDrawing(cad.drawing(), true), before);
    // A new command after an undo drops the redo branch.
    cad.cadAddLine(0, 0, 1, 1);
    EXPECT_FALSE(cad.drawing().history().canRedo());
}

} // namespace
} // namespace dvp
