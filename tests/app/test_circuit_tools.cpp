// The circuit-number and cross-section tools on the electrical toolbar: their toggles start
// the tools, and a right press switches the number frame or asks for the lighting section.
#include "app/tool_toggles.h"
#include "engine/commands/command_processor.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

TEST_F(WindowTest, CircuitToolsStartFromTheirToggles) {
    ASSERT_NE(win().toggles().button("linyenum"), nullptr);
    ASSERT_NE(win().toggles().button("kesit"), nullptr);
    cad().cadAddLayer("elkmetin", 3, "", 20);
    win().toggles().setDown("linyenum", true);
    // The tool draws its leader with the engine's line command on "elkmetin", snap off.
    EXPECT_FALSE(win().processor().activeCommand().empty());
    EXPECT_EQ(cad().cadLayerName(cad().drawing().currentLayer()), "elkmetin");
    EXPECT_FALSE(cad().settings().objectSnapOn);
    EXPECT_TRUE(cad().cadFindTextStyle("Elektrik"));
    // Pressing the other tool releases the first.
    win().toggles().setDown("kesit", true);
    EXPECT_FALSE(win().toggles().isDown("linyenum"));
    // A right press on kesit asks for the lighting section; the answer is kept.
    answers.queueInput("3x2.5");
    Q_EMIT win().toggles().toolRightPressed("kesit");
    EXPECT_EQ(win().state().lightingSectionText, "3x2.5");
}

} // namespace
} // namespace dvp::app::testing
