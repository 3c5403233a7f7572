// Engine operations the program's tools rely on.
#include <gtest/gtest.h>

#include "builders.h"
#include "engine/cad.h"
#include "engine/dump.h"
#include "engine/scripted_interaction.h"
#include "engine/transfer.h"

namespace dvp {
namespace {

using namespace dvp::testing;

TEST(Cad, InsertBlockCreatesAttributesFromDefinitions) {
    Cad cad;
    const BlockId sym = addSquareBlock(cad.drawing(), "Tek Faz Topraklı Priz");
    const EntityId ref = cad.cadInsertBlock("tek faz TOPRAKLI priz", 100, 50, 2, kPi / 2);
    ASSERT_TRUE(ref);
    EXPECT_EQ(cad.cadEntityType(ref), cadtype::Insert);
    EXPECT_EQ(cad.cadBlockId(ref), sym);
    const EntityId att = cad.cadFirstAttrib(ref);
    ASSERT_TRUE(att);
    EXPECT_NE(att, ref);
    EXPECT_EQ(cad.cadAttribTag(att), "GUC");
    EXPECT_EQ(cad.cadAttribValue(att), "300W");
    // The definition's text at (3, 0) is carried through scale 2 and rotation 90°.
    EXPECT_NEAR(cad.cadAttribPoint(att).x, 100, 1e-9);
    // (3, 0) scaled by 2 is (6, 0), turned 90° it is (0, 6), and moved to the insertion point
    // (100, 50) it lands at (100, 56).
    EXPECT_NEAR(cad.cadAttribPoint(att).y, 56, 1e-9);
    // The new value is read back through a fresh cadFirstAttrib lookup. So the change is stored on
    // the reference's attribute, not only behind the handle that was used to set it.
    cad.cadSetAttribValue(att, "1000W");
    EXPECT_EQ(cad.cadAttribValue(cad.cadFirstAttrib(ref)), "1000W");
    // A name that matches no definition gives a handle that tests false.
    EXPECT_FALSE(cad.cadInsertBlock("Yok Böyle Blok", 0, 0));
}

TEST(Cad, HandlesArePersistentAndUnique) {
    Drawing d;
    Entity e = line({0, 0}, {1, 1});
    e.handle = EntityId(0x500);
    // A preset handle that is still free is kept as the entity's id.
    EXPECT_EQ(d.add(e), EntityId(0x500));
    // A duplicate handle (as in broken files) gets a fresh one.
    const EntityId dup = d.add(e);
    EXPECT_NE(dup, EntityId(0x500));
    d.erase(EntityId(0x500));
    // An erased entity's handle is not reused: undo may bring it back.
    EXPECT_NE(d.add(line({0, 0}, {2, 2})), EntityId(0x500));
}

TEST(Cad, ExtendedDataRecordAndTag) {
    Cad cad;
    const EntityId e = cad.cadAddLine(0, 0, 10, 0);
    // The record is 30 bytes, with zero bytes after the six characters. std::string comparison
    // checks all 30, so the stored data must keep the trailing zeros rather than ending at the
    // first one.
    std::string record(30, '\0');
    record.replace(0, 6, "L:AT-3");
    EXPECT_TRUE(cad.CadEntityPutExData(e, record));
    EXPECT_EQ(cad.CadEntityGetExData(e), record);
    // The tag is a separate integer, set and read independently of the extended data.
    cad.cadSetEntityTag(e, 12345);
    EXPECT_EQ(cad.cadEntityTag(e), 12345);
    // A line that was never given extended data reads back as a value that tests false.
    EXPECT_FALSE(cad.CadEntityGetExData(cad.cadAddLine(0, 0, 1, 1)));
}

TEST(Cad, LayersAreAddedOnceAndDeletedOnlyWhenFree) {
    Cad cad;
    const LayerId prz = cad.cadAddLayer("elkprizhat", 1, "", 50);
    ASSERT_TRUE(prz);
    EXPECT_FALSE(cad.cadAddLayer("ELKPRIZHAT", 3, "", 20)); // exists: nothing changes
    // The refused second call does not apply its colour 3; the layer keeps colour 1.
    EXPECT_EQ(cad.drawing().layer(prz)->colour, 1);
    Drawing& d = cad.drawing();
    const LayerId zero = d.layerByName("0");
    EXPECT_FALSE(d.deleteLayer(zero));
    cad.cadSetCurrentLayer(prz);
    EXPECT_FALSE(d.deleteLayer(prz)); // current
    cad.cadSetCurrentLayer(zero);
    // The line is drawn while "0" is current and only then moved onto prz. The refusal that
    // follows therefore comes from use alone, not from prz being current.
    const EntityId l = cad.cadAddLine(0, 0, 1, 0);
    cad.cadSetEntityLayer(l, prz);
    EXPECT_FALSE(d.deleteLayer(prz)); // used
    cad.cadEraseEntity(l);
    // With another layer current and its only entity erased, the delete goes through.
    EXPECT_TRUE(d.deleteLayer(prz));
}

TEST(Cad, JoinAndTrim) {
    Cad cad;
    const EntityId a = cad.cadAddLine(0, 0, 10, 0);
    // This line's end (10, 0.005) lies 0.005 from a's end, inside the 0.01 tolerance. The line
    // runs away from the chain, so joining must reverse it.
    const EntityId b = cad.cadAddLine(10, 10, 10, 0.005); // reversed, within tolerance
    const EntityId c = cad.cadAddLine(-5, 0, 0, 0);
    for (EntityId id : {a, b, c})
        cad.cadSelectEntity(id);
    const EntityId joined = cad.cadJoinSelected(0.01);
    ASSERT_TRUE(joined);
    EXPECT_EQ(cad.cadEntityCount(), 1u);
    // The chain runs c, a, b through (-5, 0), (0, 0), (10, 0), (10, 10): 4 vertices. Its length is
    // 5 + 10 + about 10 = 25, off only by the small gap.
    EXPECT_EQ(cad.cadVertexCount(joined), 4);
    EXPECT_NEAR(cad.cadPolylineLength(joined), 25, 0.01);

    // A line from a luminaire's centre is cut back to the luminaire's outline.
    const EntityId line = cad.cadAddLine(0, 0, 100, 0);
    const EntityId outline = cad.cadAddCircle(0, 0, 25);
    // The pick point (0, 0) is the circle's centre. The part of the line on that side of the
    // crossing at x = 25 is cut, so the start moves to 25 and the far end stays at 100.
    EXPECT_TRUE(cad.cadTrimAt(line, outline, {0, 0}));
    EXPECT_NEAR(cad.cadLineStart(line).x, 25, 1e-9);
    EXPECT_NEAR(cad.cadLineEnd(line).x, 100, 1e-9);
    // A circle that the line never reaches gives no cutting edge, so the trim reports failure.
    EXPECT_FALSE(cad.cadTrimAt(line, cad.cadAddCircle(500, 500, 1), {50, 0}));
}

TEST(Cad, AreaAndLengthOfPolylines) {
    Cad cad;
    for (auto [x, y] : {std::pair{0, 0}, {400, 0}, {400, 300}, {0, 300}})
        cad.cadAddVertex(x, y);
    const EntityId room = cad.cadAddPolyline(true);
    // 400 × 300 gives area 120000. The closed perimeter 2 · (400 + 300) = 1400 includes the edge
    // back to the first vertex.
    EXPECT_DOUBLE_EQ(cad.cadPolylineArea(room), 120000);
    EXPECT_DOUBLE_EQ(cad.cadPolylineLength(room), 1400);
    // Emptying the pending vertex list keeps the rectangle's four vertices out of the next
    // polyline.
    cad.cadClearVertices();
    cad.cadAddVertex(0, 0, 1); // half circle of radius 1 and its diameter
    cad.cadAddVertex(2, 0);
    const EntityId half = cad.cadAddPolyline(true);
    // The area is half of π · 1². The length is the half circumference π plus the straight closing
    // edge of 2.
    EXPECT_NEAR(cad.cadPolylineArea(half), kPi / 2, 1e-12);
    EXPECT_NEAR(cad.cadPolylineLength(half), kPi + 2, 1e-12);
}

// Copying between two separate Cad objects must recreate the block definition, the layer and the
// extended data in the destination; the checks find them by name.
TEST(Cad, CopyPasteCarriesBlocksLayersAndData) {
    Cad src, dst;
    const BlockId sym = addSquareBlock(src.drawing(), "Buat ile Besleme");
    const LayerId lay = src.cadAddLayer("elksembol", 4, "", 30);
    const EntityId ref = src.cadInsertBlockId(sym, 10, 10);
    src.cadSetEntityLayer(ref, lay);
    src.CadEntityPutExData(ref, "L:AT-1");
    src.cadSelectEntity(ref);
    Clipboard clip;
    src.copySelection(clip);
    // The count of pasted entities is returned. The (5, 0) offset moves the insertion point from x
    // = 10 to 15.
    EXPECT_EQ(dst.paste(clip, {5, 0}), 1u);
    // Pasted entities become the destination's selection, which is how the new reference is found.
    const EntityId pasted = dst.cadSelectedEntity(0);
    EXPECT_EQ(dst.cadBlockName(dst.cadBlockId(pasted)), "Buat ile Besleme");
    EXPECT_EQ(dst.cadLayerName(dst.cadEntityLayerId(pasted)), "elksembol");
    EXPECT_EQ(dst.CadEntityGetExData(pasted), "L:AT-1");
    EXPECT_DOUBLE_EQ(dst.cadInsertPoint(pasted).x, 15);
    // Creating the block, the layer and the reference together makes a single history entry.
    EXPECT_EQ(dst.drawing().history().size(), 1u); // one undo step
}

TEST(Cad, ScriptedInteractionAnswersAndTranscript) {
    ScriptedInteraction ui;
    ui.queueAnswer(Answer::Yes);
    // The queued Yes is one of the YesNo buttons, so it replaces the default No.
    EXPECT_EQ(ui.message("Silinsin mi?", "Onay", Buttons::YesNo, Icon::Question, Answer::No),
              Answer::Yes);
    // Queue empty: the default answer.
    EXPECT_EQ(ui.message("Kaydedilsin mi?", "", Buttons::YesNoCancel, Icon::Question, Answer::No),
              Answer::No);
    // An answer the buttons cannot give falls back to the default.
    ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(ui.message("Emin misiniz?", "", Buttons::YesNo, Icon::Question, Answer::No),
              Answer::No);
    // With no queued reply, input yields a value that tests false even though a third argument is
    // given.
    EXPECT_FALSE(ui.input("Kesit", "", "2x1.5"));
    // Every prompt is recorded in call order, including those answered by the default.
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{"Silinsin mi?", "Kaydedilsin mi?", "Emin misiniz?"}));
    // The transcript keeps answers as text; the queued Yes appears as "Evet".
    EXPECT_EQ(ui.transcript()[0].answer, "Evet");
}

} // namespace
} // namespace dvp
