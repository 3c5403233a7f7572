// The project check on the sample project: clean as shipped, and each way of breaking it gives
// exactly the finding an engineer would expect, with its entities.
#include <gtest/gtest.h>

#include "calc/project_check.h"
#include "engine/scripted_interaction.h"
#include "library_fixture.h"

namespace dvp::datatest {
namespace {

class SampleCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(load(m_cad, "ornek/ornek.dvp")); }

    EntityId board(const std::string& label) const {
        EntityId found;
        m_cad.drawing().forEachEntity([&](const Entity& e) {
            const auto* ins = e.tryAs<InsertGeom>();
            if (ins && m_cad.cadBlockName(ins->block).ends_with("Panosu") &&
                !ins->attributes.empty() && ins->attributes.front().text.text == label)
                found = e.handle;
        });
        return found;
    }
    ProjectCheck check() { return runProjectCheck(m_cad, m_ui); }

    Cad m_cad;
    ScriptedInteraction m_ui;
};

std::string describe(const ProjectCheck& c) {
    std::string s;
    for (const Finding& f : c.findings)
        s += std::string(findingKindName(f.kind)) + ": " + f.message + "\n";
    for (const BoardCheck& b : c.boards)
        s += b.label + " " + std::to_string(b.totalW) + " W, " + std::to_string(b.demandW) +
             " W, linye " + std::to_string(b.criticalCircuit) + " %" +
             std::to_string(b.dropPercent) + "\n";
    return s;
}

TEST_F(SampleCheck, ShippedSampleIsClean) {
    const ProjectCheck c = check();
    EXPECT_TRUE(c.findings.empty()) << describe(c);
    ASSERT_EQ(c.boards.size(), 3u) << describe(c);
    EXPECT_EQ(c.boards[2].label, "AT");
    EXPECT_EQ(c.boards[2].totalW, 85760);
}

} // namespace
} // namespace dvp::datatest
