// The project check's pieces that need no drawing: the order of boards by the feed graph
// (sub-boards first, rings reported) and the feed settings' text kept in the drawing.
#include <gtest/gtest.h>

#include "calc/feed_settings.h"
#include "calc/project_check.h"
#include "calc/project_check_electrics.h"

namespace dvp {
namespace {

// Boards are named by their handles 1..n; edges are (feeding, fed) handle pairs.
FeedGraph graphOf(uint32_t n, std::initializer_list<std::pair<uint32_t, uint32_t>> edges) {
    FeedGraph g;
    for (uint32_t i = 1; i <= n; ++i)
        g.boards.push_back(EntityId{i});
    for (auto [from, to] : edges)
        g.edges.push_back({from - 1, to - 1, {}});
    return g;
}

std::vector<uint32_t> values(const std::vector<EntityId>& ids) {
    std::vector<uint32_t> v;
    for (EntityId id : ids)
        v.push_back(id.value);
    return v;
}

TEST(BoardOrder, SubBoardsComeBeforeTheBoardsFeedingThem) {
    struct Case {
        const char* name;
        FeedGraph graph;
        std::vector<uint32_t> order;
        std::vector<std::vector<uint32_t>> cycles;
    };
    const Case cases[] = {
        {"no feeds keep the engine's order", graphOf(3, {}), {1, 2, 3}, {}},
        // 1 feeds 2 and 3, 3 feeds 4: 4 before 3, both before 1.
        {"tree", graphOf(4, {{1, 2}, {1, 3}, {3, 4}}), {2, 4, 3, 1}, {}},
        // 4 is fed by both 2 and 3 (a riser label and a line): still counted once, first.
        {"diamond", graphOf(4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}), {4, 2, 3, 1}, {}},
        // 2 and 3 feed each other; 1 feeds the ring, 4 stands apart.
        {"ring", graphOf(4, {{1, 2}, {2, 3}, {3, 2}}), {1, 4}, {{2, 3}}},
        {"three-board ring", graphOf(3, {{3, 1}, {1, 2}, {2, 3}}), {}, {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        const BoardOrder o = orderBoards(c.graph);
        EXPECT_EQ(values(o.order), c.order) << c.name;
        std::vector<std::vector<uint32_t>> cycles;
        for (const auto& ring : o.cycles)
            cycles.push_back(values(ring));
        EXPECT_EQ(cycles, c.cycles) << c.name;
    }
}

TEST(FeedSettingsText, ReadsBackWhatIsWrittenAndRefusesOtherText) {
    FeedSettings s;
    s.feedForm = FeedForm::ThreeSingle;
    s.aluminium = true;
    s.inGround = true;
    s.variant = DropVariant::Three;
    s.mainMetres = 42.5;
    s.mainSection = 16;
    s.riserSection = 6;
    s.circuitSection = 4;
    EXPECT_EQ(feedSettingsText(s), "besleme1;bicim=2;alvinal=1;toprak=1;kritik3f=0;cesit=3;"
                                   "anaboy=42,5;kat=1;anakesit=16;kolonkesit=6;linyekesit=4;");
    EXPECT_EQ(parseFeedSettings(feedSettingsText(s)), s);
    EXPECT_EQ(parseFeedSettings("besleme1;anaboy=12;yeni=3;"), [] {
        FeedSettings d;
        d.mainMetres = 12;
        return d;
    }());
    for (const char* bad :
         {"", "bicim=2;", "besleme1;anaboy=abc;", "besleme1;anaboy=0;", "besleme1;linyekesit=-1;"})
        EXPECT_FALSE(parseFeedSettings(bad)) << bad;
}

TEST(FeedSettingsText, KeptInTheDrawingAsOneUndoStep) {
    Drawing d;
    EXPECT_FALSE(readFeedSettings(d));
    FeedSettings s;
    s.mainMetres = 55;
    d.history().begin("ayar");
    storeFeedSettings(d, s);
    d.history().commit();
    EXPECT_EQ(readFeedSettings(d), s);
    s.mainMetres = 60;
    d.history().begin("ayar");
    storeFeedSettings(d, s);
    d.history().commit();
    EXPECT_EQ(readFeedSettings(d)->mainMetres, 60);
    d.history().undo();
    EXPECT_EQ(readFeedSettings(d)->mainMetres, 55);
}

TEST(SectionOfLabel, TakesTheSectionAfterTheConductorCount) {
    EXPECT_EQ(sectionOfLabel("5x16"), 16);
    EXPECT_EQ(sectionOfLabel("3x2.5"), 2.5);
    EXPECT_EQ(sectionOfLabel("3x"), 0);
    EXPECT_EQ(sectionOfLabel("koaksiyel"), 0);
}

} // namespace
} // namespace dvp
