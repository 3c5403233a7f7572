// Feed labels: what the feed page writes for each kind, and how the count reads them.
#include <gtest/gtest.h>

#include "topology/feed_label_grammar.h"

namespace dvp {
namespace {

TEST(FeedLabelGrammar, ComposeByKind) {
    EXPECT_EQ(composeFeedLabel(FeedKind::Riser, "NT1", "NT1"), "T:NT1=NT1");
    EXPECT_EQ(composeFeedLabel(FeedKind::CircuitLine, "AT", "3"), "L:AT-3");
    EXPECT_EQ(composeFeedLabel(FeedKind::Staircase, "5", "2x60"), "M:5=2x60");
    for (FeedKind k : {FeedKind::None, FeedKind::EnergyTakeOff, FeedKind::MainBoardFeed})
        EXPECT_EQ(composeFeedLabel(k, "A", "B"), "T:A=B");
}

TEST(FeedLabelGrammar, Parse) {
    FeedLabel l = parseFeedLabel("L:NT4-3");
    EXPECT_EQ(l.kind, FeedLabel::Kind::Circuit);
    EXPECT_EQ(l.board, "NT4");
    EXPECT_EQ(l.circuit, "3");

    l = parseFeedLabel("T:NT1,NT2=NT1");
    EXPECT_EQ(l.kind, FeedLabel::Kind::Riser);
    EXPECT_EQ(l.fed, "NT1,NT2");
    EXPECT_EQ(l.equivalent, "NT1");
    EXPECT_EQ(parseFeedLabel("T:NT3").equivalent, "NT3"); // one board named: both fields

    const struct {
        const char* label;
        bool complete;
        double floors, lamps, watts;
    } stairs[] = {{"M:5=2x60", true, 5, 2, 60},
                  {"M:4=1xE27x75.5", true, 4, 1, 75.5}, // the last "x" separates the power
                  {"M:5", false, 0, 0, 0},
                  {"M:5x2=60", false, 0, 0, 0}};
    for (const auto& c : stairs) {
        SCOPED_TRACE(c.label);
        l = parseFeedLabel(c.label);
        EXPECT_EQ(l.kind, FeedLabel::Kind::Staircase);
        EXPECT_EQ(l.complete, c.complete);
        EXPECT_DOUBLE_EQ(l.floors, c.floors);
        EXPECT_DOUBLE_EQ(l.lamps, c.lamps);
        EXPECT_DOUBLE_EQ(l.watts, c.watts);
    }
    EXPECT_EQ(parseFeedLabel("t:NT1=NT1").kind, FeedLabel::Kind::Other); // letter case counts
}

} // namespace
} // namespace dvp
