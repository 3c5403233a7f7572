// The neighbourhood cache: the entity collector, the rectangle query through the view and
// the builder through the scratch drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/nearby_geometry.h"

namespace dvp {
namespace {

// Each endpoint is compared coordinate by coordinate, so a segment stored back to front fails. The
// default tolerance of 1e-9 suits endpoints built from whole numbers. The rotated rectangle passes
// 1e-6 because its corners come from sines and cosines.
void expectSegment(const NearSegment& s, Point a, Point b, double tol = 1e-9) {
    EXPECT_NEAR(s.x1, a.x, tol);
    EXPECT_NEAR(s.y1, a.y, tol);
    EXPECT_NEAR(s.x2, b.x, tol);
    EXPECT_NEAR(s.y2, b.y, tol);
}

// The vertices gathered by cadAddVertex become one polyline at cadAddPolyline. The clear comes
// first so each call starts from an empty list; the first test builds two polylines from the same
// four points and relies on this.
EntityId addPolyline(Cad& cad, std::initializer_list<Point> pts, bool closed) {
    cad.cadClearVertices();
    for (Point p : pts)
        cad.cadAddVertex(p.x, p.y);
    return cad.cadAddPolyline(closed);
}

// A block "Sembol" whose base point is (5, 0): a line from the base 10 units along +x and an
// open polyline of two sides; a circle that is never collected.
BlockId addSymbolBlock(Cad& cad, const std::string& name) {
    // Definition coordinates are measured from the base point, so an insertion puts (5, 0) at the
    // insertion point. The line therefore starts at the insertion point and is 10 long before any
    // scale.
    Block b;
    b.name = name;
    b.base = {5, 0};
    Entity line;
    line.geom = LineGeom{{5, 0}, {15, 0}};
    Entity pl;
    // False marks the polyline as open, so its three vertices give only two sides: (5,0)–(5,4) and
    // (5,4)–(8,4).
    pl.geom = PolylineGeom{{{{5, 0}}, {{5, 4}}, {{8, 4}}}, false, 0};
    Entity circle;
    circle.geom = CircleGeom{{5, 0}, 1};
    b.entities = {line, pl, circle};
    return cad.drawing().addBlock(b);
}

// The same four points make one closed and one open polyline, so the only difference in their
// sides is the closing one.
TEST(NearbyCollector, PolylineSidesAndLayerNamesOfTenCharacters) {
    Cad cad;
    cad.cadSetCurrentLayer(cad.cadAddLayer("elkkolonhat3F", 1, kContinuous, 60));
    const EntityId closed = addPolyline(cad, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const EntityId open = addPolyline(cad, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    cad.cadSetCurrentLayer(cad.cadAddLayer("elksembol", 4, kContinuous, 30));
    const EntityId line = cad.cadAddLine(1, 2, 3, 4);
    const EntityId text = cad.cadAddText("x", 0, 0, 2);

    NearbyGeometry cache;
    const Drawing& d = cad.drawing();
    for (EntityId id : {closed, open, line, text})
        collectNearby(cache, d, *d.entity(id), true);
    // The closed polyline fills indices 0..3 and the open one 4..6. The line is at 7, and the text
    // adds no segment at all.
    ASSERT_EQ(cache.nearSegments.size(), 4u + 3u + 1u);
    expectSegment(cache.nearSegments[3], {0, 10}, {0, 0}); // the closing side
    // The open polyline ends with its third side. No side runs back from (0, 10) to (0, 0).
    expectSegment(cache.nearSegments[6], {10, 10}, {0, 10});
    // The layer "elkkolonhat3F" is stored cut to its first ten characters. "elksembol" has only
    // nine, so it is kept whole at index 7.
    EXPECT_EQ(cache.nearSegments[0].layerName, "elkkolonha");
    EXPECT_EQ(cache.nearSegments[0].entity, closed);
    EXPECT_EQ(cache.nearSegments[4].entity, open);
    EXPECT_EQ(cache.nearSegments[7].layerName, "elksembol");
    EXPECT_EQ(cache.nearSegments[7], (NearSegment{"elksembol", line, 1, 2, 3, 4}));
    EXPECT_TRUE(cache.nearInserts.empty());
}

// The rectangle is turned by 30°, so its sides must come out turned too rather than as an
// axis-aligned box.
TEST(NearbyCollector, RotatedRectangleGivesItsTrueCorners) {
    Cad cad;
    // 20 wide along its rotation of 30°, 10 high across it.
    const EntityId rect = cad.cadAddRectangle({50, 50}, 20, 10, kPi / 6);
    NearbyGeometry cache;
    collectNearby(cache, cad.drawing(), *cad.drawing().entity(rect), true);
    ASSERT_EQ(cache.nearSegments.size(), 4u);
    // (50, 50) is the centre. The first corner is 50 − 10·cos 30° + 5·sin 30° = 43.8397 across and
    // 50 − 10·sin 30° − 5·cos 30° = 40.6699 up. The sides then run counter-clockwise from it.
    const Point corners[] = {{43.83974596215561, 40.66987298107781},
                             {61.16025403784439, 50.66987298107781},
                             {56.16025403784439, 59.33012701892219},
                             {38.83974596215561, 49.33012701892219}};
    for (size_t i = 0; i < 4; ++i)
        expectSegment(cache.nearSegments[i], corners[i], corners[(i + 1) % 4], 1e-6);
    const NearSegment& s = cache.nearSegments[0];
    // The first side is one of the 20-long ones and lies at exactly 30°.
    EXPECT_NEAR(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 20, 1e-9);
    EXPECT_NEAR(std::atan2(s.y2 - s.y1, s.x2 - s.x1), kPi / 6, 1e-9);
}

// A reference found by the query is kept as an insert record, and its definition's lines are also
// added as segments, placed as the reference places them.
TEST(NearbyRectangleQuery, ReferenceBrokenUpScaledAndTurned) {
    Cad cad;
    addSymbolBlock(cad, "Avize Armatür");
    cad.cadSetCurrentLayer(cad.cadAddLayer("elksembol", 4, kContinuous, 30));
    const EntityId ref = cad.cadInsertBlock("Avize Armatür", 100, 100, 2, kPi / 2);
    cad.cadSetCurrentLayer(cad.cadAddLayer("elkprizhat", 1, kContinuous, 50));
    const EntityId wire = cad.cadAddLine(90, 95, 110, 95);
    cad.cadAddLine(300, 300, 310, 300); // far away

    NearbyGeometry cache;
    cache.nearSegments.push_back({"eski", EntityId(1), 0, 0, 0, 0}); // emptied by the build
    // The box reaches 10 each way from (100, 100), so [90, 110] on both axes. It takes the wire at
    // y = 95 and the reference at its centre, and misses the line at (300, 300).
    buildNearbyGeometry(cache, cad, 100, 100, 10);

    ASSERT_EQ(cache.nearInserts.size(), 1u);
    const ElementRecord& rec = cache.nearInserts[0];
    EXPECT_EQ(rec.blockName, "Avize Armatür");
    EXPECT_EQ(rec.entity, ref);
    EXPECT_EQ(rec.x, 100);
    EXPECT_EQ(rec.angle, kPi / 2);
    EXPECT_EQ(rec.attrX, -1);
    // The definition's line (10 long from the base point) doubled and turned to +y, the
    // polyline's two sides likewise, all exactly on 2 decimals.
    ASSERT_EQ(cache.nearSegments.size(), 4u);
    // Base (5, 0) lands on (100, 100). The definition's line becomes 20 long with the scale of 2
    // and turns from +x to +y, giving (100, 120). The polyline, (0,0),(0,4),(3,4) from the base,
    // scales to (0,0),(0,8),(6,8). Turned by (x, y) → (−y, x) and moved, that is
    // (100,100),(92,100),(92,106). These segments carry the reference's id and layer.
    EXPECT_EQ(cache.nearSegments[0], (NearSegment{"elksembol", ref, 100, 100, 100, 120}));
    EXPECT_EQ(cache.nearSegments[1], (NearSegment{"elksembol", ref, 100, 100, 92, 100}));
    EXPECT_EQ(cache.nearSegments[2], (NearSegment{"elksembol", ref, 92, 100, 92, 106}));
    // The wire comes after all of the reference's segments.
    EXPECT_EQ(cache.nearSegments[3], (NearSegment{"elkprizhat", wire, 90, 95, 110, 95}));
}

TEST(NearbyRectangleQuery, ReferenceOnALockedLayerIsOnlyAnInsert) {
    Cad cad;
    addSymbolBlock(cad, "Tek Faz Topraklı Priz");
    const LayerId layer = cad.cadAddLayer("elksembol", 4, kContinuous, 30);
    cad.cadSetCurrentLayer(layer);
    cad.cadInsertBlock("Tek Faz Topraklı Priz", 0, 0);
    // The layer is locked only after the insertion, so the reference exists but sits on a locked
    // layer when the query runs.
    cad.drawing().modifyLayer(layer, [](Layer& l) { l.locked = true; });
    NearbyGeometry cache;
    buildNearbyGeometry(cache, cad, 0, 0, 5);
    // On the locked layer the reference is still reported as an insert, but none of its
    // definition's lines become segments.
    EXPECT_EQ(cache.nearInserts.size(), 1u);
    EXPECT_TRUE(cache.nearSegments.empty());
    // Nothing lies within 5 of (500, 500). The first build's insert is gone, so each build
    // replaces what the cache held before.
    buildNearbyGeometry(cache, cad, 500, 500, 5);
    EXPECT_TRUE(cache.empty());
}

TEST(NearbyRectangleQuery, SegmentOnARiserLayerFoundByItsShortName) {
    Cad cad;
    cad.cadSetCurrentLayer(cad.cadAddLayer("elkkolonhat3F", 1, kContinuous, 60));
    cad.cadAddLine(-3, 0, 3, 0);
    NearbyGeometry cache;
    buildNearbyGeometry(cache, cad, 0, 0, 2);
    // A segment is matched by the shortened name "elkkolonha", the same ten-character cut the
    // collector applies to "elkkolonhat3F".
    const auto it = std::find_if(cache.nearSegments.begin(), cache.nearSegments.end(),
                                 [](const NearSegment& s) { return s.layerName == "elkkolonha"; });
    EXPECT_NE(it, cache.nearSegments.end());
}

TEST(NearbyViaScratch, ExplodesArchitectureKeepsSymbolsAndLeavesTheDrawingAlone) {
    Cad main, scratch;
    Clipboard clip;
    addSymbolBlock(main, "Avize Armatür");
    addSymbolBlock(main, "Kapı");
    main.cadSetCurrentLayer(main.cadAddLayer("elksembol", 4, kContinuous, 30));
    const EntityId symbol = main.cadInsertBlock("Avize Armatür", 0, 0);
    main.cadSetCurrentLayer(main.cadAddLayer("mimari", 7, kContinuous, 20));
    const EntityId door = main.cadInsertBlock("Kapı", 1, 1);
    const EntityId room = addPolyline(main, {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, true);
    const EntityId column = main.cadAddCircle(0, 0, 2);
    const EntityId rect = main.cadAddRectangle({0, 0}, 4, 2, 0);
    main.cadAddLine(100, 100, 110, 100); // outside the square
    // A selection in main that the build must leave exactly as it was.
    main.cadSelectEntity(room);
    // The entity count and undo-history length are taken before the build. Unchanged values
    // afterwards show that nothing was added to main or recorded as an undo step.
    const size_t entities = main.drawing().entityCount();
    const size_t undoSteps = main.drawing().history().size();

    NearbyGeometry cache;
    // The query square reaches 4 each way from the origin, so [-4, 4] on both axes. The line at
    // (100, 100) is outside it.
    buildNearbyGeometryViaScratch(cache, main, scratch, clip, 0, 0, 4);

    // The symbol stays a reference; the door on an architecture layer is broken into lines.
    ASSERT_EQ(cache.nearInserts.size(), 1u);
    EXPECT_EQ(cache.nearInserts[0].blockName, "Avize Armatür");
    EXPECT_EQ(cache.nearInserts[0].entity, symbol);
    auto countFrom = [&](EntityId e) {
        return std::count_if(cache.nearSegments.begin(), cache.nearSegments.end(),
                             [&](const NearSegment& s) { return s.entity == e; });
    };
    // The door's line and the polyline side reaching into the square; its other side lies
    // beyond the square (y = 5) and is left out.
    EXPECT_EQ(countFrom(door), 2);
    // The room (±3) and the circle (radius 2) lie wholly inside the square, so every side and
    // chord of theirs is kept.
    EXPECT_EQ(countFrom(room), 4);    // the closed polyline's four sides
    EXPECT_EQ(countFrom(column), 36); // the circle as 36 chords
    EXPECT_EQ(countFrom(rect), 4);
    // The reference on "elksembol" adds no segments here, whereas the direct query above added its
    // definition's lines.
    EXPECT_EQ(countFrom(symbol), 0);
    EXPECT_EQ(cache.nearSegments.size(), 2u + 4u + 36u + 4u);
    // The door's segments take the reference's layer "mimari", like the other segments here, which
    // were all drawn on "mimari".
    for (const NearSegment& s : cache.nearSegments)
        EXPECT_EQ(s.layerName, "mimari");

    // The door's line, from (1, 1) along +x, 10 long.
    const auto doorLine = std::find_if(cache.nearSegments.begin(), cache.nearSegments.end(),
                                       [&](const NearSegment& s) { return s.entity == door; });
    // Inserted at (1, 1) with no scale or turn, the definition's line (5,0)–(15,0) moves by (−5,
    // 0) + (1, 1) to (1,1)–(11,1).
    EXPECT_EQ(*doorLine, (NearSegment{"mimari", door, 1, 1, 11, 1}));

    EXPECT_EQ(main.drawing().entityCount(), entities);
    EXPECT_EQ(main.drawing().history().size(), undoSteps);
    EXPECT_EQ(main.selection().items(), std::vector<EntityId>{room});
    EXPECT_EQ(scratch.selection().size(), 0u);
    // The build goes through the clipboard it is given and leaves that clipboard filled.
    EXPECT_FALSE(clip.empty());

    // A second build starts from an empty scratch drawing.
    buildNearbyGeometryViaScratch(cache, main, scratch, clip, 105, 100, 1);
    // The square of half-size 1 around (105, 100) takes only the far line. No entity or insert
    // from the first build comes back.
    EXPECT_EQ(cache.nearSegments.size(), 1u);
    EXPECT_TRUE(cache.nearInserts.empty());
}

} // namespace
} // namespace dvp
