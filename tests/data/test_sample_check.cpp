// The project check on the sample project: clean as shipped, and each way of breaking it gives
// exactly the finding an engineer would expect, with its entities.
#include <gtest/gtest.h>

#include <algorithm>

#include "../calc/calc_test_support.h"
#include "calc/forms/frm_toprak.h"
#include "calc/project_check.h"
#include "calc/voltage_drop_command.h"
#include "engine/scripted_interaction.h"
#include "library_fixture.h"
#include "schedule/count_board.h"
#include "schedule/schedule_table.h"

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

    // The entity by the handle the drawing file gives it.
    static EntityId id(uint32_t handle) { return EntityId{handle}; }
    void setLabel(EntityId e, const std::string& text) {
        m_cad.drawing().modify(
            e, [&](Entity& en) { en.as<InsertGeom>().attributes.front().text.text = text; });
    }
    void setVertices(EntityId line, std::vector<Point> points) {
        m_cad.drawing().modify(line, [&](Entity& en) {
            auto& vs = en.as<PolylineGeom>().vertices;
            vs.clear();
            for (Point p : points)
                vs.push_back({p, 0});
        });
    }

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

std::vector<uint32_t> handles(const Finding& f) {
    std::vector<uint32_t> v;
    for (EntityId id : f.handles)
        v.push_back(id.value);
    return v;
}

TEST_F(SampleCheck, ShippedSampleIsCleanAndCountedSubBoardsFirst) {
    const ProjectCheck c = check();
    EXPECT_TRUE(c.findings.empty()) << describe(c);
    ASSERT_EQ(c.boards.size(), 3u) << describe(c);
    EXPECT_EQ(c.boards[0].label, "ZT1");
    EXPECT_EQ(c.boards[1].label, "ZT2");
    EXPECT_EQ(c.boards[2].label, "AT");
    // Each total stored on its board as the count stores it.
    EXPECT_EQ(m_cad.cadEntityTag(board("ZT1")), 10700);
    EXPECT_EQ(m_cad.cadEntityTag(board("AT")), 85760);
    EXPECT_EQ(m_cad.drawing().history().undoName(), "Proje Denetimi");
}

// The figures are the count's, the load schedule's and the voltage-drop calculation's.
TEST_F(SampleCheck, FiguresAgreeWithCountScheduleAndCalculation) {
    const ProjectCheck c = check();
    ASSERT_EQ(c.boards.size(), 3u);
    for (const BoardCheck& b : c.boards) {
        const CountResult counted = linyesay(m_cad, b.handle, m_ui);
        ASSERT_EQ(counted.outcome, CountResult::Outcome::Listed) << b.label;
        EXPECT_EQ(b.totalW, counted.total) << b.label;
        const ScheduleTable t = buildScheduleTable(scheduleBoardOf(m_cad, counted),
                                                   PhaseAnswer::RST, {}, 1, TableDemand::Board);
        EXPECT_EQ(b.demandW, t.totals.demand.demand) << b.label;
    }
    // The schedules' figures (60/40 rule for a flat; 43 % for eight flats plus the stairs).
    EXPECT_EQ(c.boards[0].demandW, 5880);
    EXPECT_EQ(c.boards[2].demandW, 36968);

    // ZT1's critical circuit is its 4th (five sockets of 300 W); the calculation from the
    // socket the check found gives the same circuit and riser drops.
    const BoardCheck& zt1 = c.boards[0];
    EXPECT_EQ(zt1.criticalCircuit, 4);
    EXPECT_EQ(zt1.dropPercent, 0.68);
    calctest::FormScriptInteraction ui;
    ui.queueForm([](Form& f) { f.press("TAMAM"); });
    ui.queueForm([](Form& f) {
        f.press("Hesapla");
        f.press("Tamam");
    });
    std::unique_ptr<FrmToprak> form;
    m_cad.cadUnselectAll();
    m_cad.cadSelectEntity(zt1.criticalSocket);
    ASSERT_TRUE(mnugerakhesap(m_cad, ui));
    ASSERT_EQ(gerakimbas(m_cad, ui, {5000, 5000}, form), VoltageDropOutcome::Drawn);
    const auto strings = calctest::strings(m_cad);
    auto has = [&](const std::string& tail) {
        return std::any_of(strings.begin(), strings.end(), [&](const std::string& s) {
            return s.size() >= tail.size() &&
                   s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        });
    };
    EXPECT_TRUE(has("4 Nolu Linye 3x2,5 mm²"));
    EXPECT_TRUE(has("%e=%e1+%e2=0,15 + 0,53 = 0,68 < 1.5"));
    // The calculation keeps its supply in the drawing for the next check.
    const auto kept = readFeedSettings(m_cad.drawing());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->mainSection, 10);
    EXPECT_EQ(kept->riserSection, 4);
    EXPECT_EQ(kept->floor, 1);
}

TEST_F(SampleCheck, DeletedJunctionBoxLeavesItsLinesReachingNoBoard) {
    m_cad.cadEraseEntity(id(0x307));
    const ProjectCheck c = check();
    ASSERT_EQ(c.findings.size(), 1u) << describe(c);
    const Finding& f = c.findings[0];
    EXPECT_EQ(f.kind, FindingKind::LineReachesNoBoard);
    EXPECT_EQ(f.severity, Severity::Error);
    EXPECT_EQ(f.message, "7 tesisat hattı hiçbir panoya ulaşmıyor.");
    // The three lines that met at the box and those beyond their luminaires, then the board
    // whose circuit was cut there (its count stops at the circuit left without power).
    EXPECT_EQ(handles(f),
              (std::vector<uint32_t>{0x30b, 0x30c, 0x310, 0x311, 0x317, 0x318, 0x319, 0x305}));
}

TEST_F(SampleCheck, ReversedLineIsReportedNotRepaired) {
    setVertices(id(0x30c), {{758.497, 718.129}, {515, 415}});
    const ProjectCheck c = check();
    ASSERT_EQ(c.findings.size(), 1u) << describe(c);
    const Finding& f = c.findings[0];
    EXPECT_EQ(f.kind, FindingKind::ReversedLine);
    EXPECT_EQ(f.severity, Severity::Error);
    EXPECT_EQ(f.message, "ZT1 panosunun linyesinde ters çizilmiş bir hat var.");
    EXPECT_EQ(handles(f), (std::vector<uint32_t>{0x30c, 0x305}));
    // Not turned round: vertex 0 is still the end at the junction box.
    const auto& vs = m_cad.drawing().entity(id(0x30c))->as<PolylineGeom>().vertices;
    EXPECT_EQ(vs.front().p.x, 758.497);
    EXPECT_EQ(c.boards[0].count, CountStatus::Failed);
    EXPECT_EQ(c.boards[0].countMessage,
              "Seçili hat tersçizilmiş.Sayma sonlandırılacak. Hat düzeltilsin mi?");
}

TEST_F(SampleCheck, RenamedRiserLabelNamesAMissingBoard) {
    setLabel(id(0x3dc), "T:NT1-1,NT2-1,NT3-1=ZT9");
    const ProjectCheck c = check();
    ASSERT_EQ(c.findings.size(), 1u) << describe(c);
    const Finding& f = c.findings[0];
    EXPECT_EQ(f.kind, FindingKind::MissingFeedBoard);
    EXPECT_EQ(f.message, "\"T:NT1-1,NT2-1,NT3-1=ZT9\" beslemesindeki ZT9 panosu çizimde yok.");
    EXPECT_EQ(handles(f), (std::vector<uint32_t>{0x3dc}));
}

TEST_F(SampleCheck, LongerRiserPushesTheDropOverTheLimit) {
    // 6000 units (60 m) more riser to ZT1: 65,355 m on the plan and 3 m up one floor.
    setVertices(id(0x3d6), {{860, 760},
                            {880, 760},
                            {880, 3760},
                            {895, 3760},
                            {895, 340},
                            {935, 340},
                            {935, 322.5},
                            {912, 322.5}});
    const ProjectCheck c = check();
    ASSERT_EQ(c.findings.size(), 1u) << describe(c);
    const Finding& f = c.findings[0];
    EXPECT_EQ(f.kind, FindingKind::DropOverLimit);
    // By hand: riser 0,0124 × 5,88 kW × 68,355 m / 4 mm² = 1,25 (4 mm² the smallest riser
    // for 11,18 A), circuit 0,53 as before: 1,78.
    EXPECT_EQ(f.message, "ZT1 panosunun 4 nolu linyesinde gerilim düşümü %1,78, sınır %1,5.");
    EXPECT_EQ(f.handles.back(), board("ZT1"));
    EXPECT_EQ(c.boards[0].dropPercent, 1.78);
}

} // namespace
} // namespace dvp::datatest
