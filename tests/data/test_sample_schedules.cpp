// The sample project's load schedules: ZT1, ZT2 and AT counted and drawn, the main board's
// building summary, and the worksheets read back by orcus and xlsx2csv with the drawn figures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "library_fixture.h"
#include "schedule/count_board.h"
#include "schedule/schedule_command.h"
#include "schedule/schedule_sheet.h"

namespace dvp::datatest {
namespace {

namespace fs = std::filesystem;

// Each test gets a freshly loaded copy of the sample project, with boards ZT1 and ZT2 already run
// through linyesay.
class SampleSchedules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(load(m_cad, "ornek/ornek.dvp"));
        // Each of the two boards must come out of linyesay as Listed, or the test stops here.
        for (const char* label : {"ZT1", "ZT2"})
            ASSERT_EQ(linyesay(m_cad, board(label), m_ui).outcome, CountResult::Outcome::Listed);
    }

    // Walks every entity for an insert whose block name ends with "Panosu" and whose first
    // attribute text equals the label. If several match, the last one walked wins. If none match,
    // the default EntityId comes back.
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
    ScheduleResult draw(const std::string& label, TableOrigin at) {
        // "RST" is queued before cetvelciz1 runs so the scripted interaction holds it as the next
        // input. The settings callback always yields default ScheduleSettings.
        m_ui.queueInput("RST");
        return cetvelciz1(m_cad, m_ui, board(label), at, [] { return ScheduleSettings{}; });
    }
    // A plotted text matches when its x equals the given x and its y lies 15 above the given y.
    // For example, a text stored at y -160 is found by has(plot, 1030, -175, …).
    static bool has(const TablePlot& plot, int x, int y, const std::string& text) {
        for (const PlotText& t : plot.texts())
            if (t.x == x && t.y - 15 == y && t.text == text)
                return true;
        return false;
    }

    Cad m_cad;
    ScriptedInteraction m_ui;
};

// ZT1: 10700 W, the 60/40 rule (4800 + 0.4 × 2700 = 5880). AT: eight flat risers of 10700 W
// (5880 W each) and 160 W of staircase lighting; 8 flats give 43 % by method 2:
// round(0.43 × 85600) + 160 = 36808 + 160 = 36968.
TEST_F(SampleSchedules, FlatAndMainBoardSchedules) {
    const ScheduleResult zt1 = draw("ZT1", {0, -1200});
    ASSERT_TRUE(zt1.drawn);
    EXPECT_EQ(zt1.table.totals.power, 10700);
    EXPECT_EQ(zt1.table.totals.demand.demand, 5880);
    // The plotted formula carries the same figure: 8000 × 0.6 = 4800, and (10700 − 8000) × 0.4 =
    // 1080, so 4800 + 1080 = 5880.
    EXPECT_TRUE(has(zt1.plot, 1030, -175, "EG=8000x0.6+(10700-8000)x0.4"));
    // Only ZT2's drawing is checked here; its figures are not.
    ASSERT_TRUE(draw("ZT2", {0, -1600}).drawn);

    const ScheduleResult at = draw("AT", {0, -2000});
    ASSERT_TRUE(at.drawn);
    // Drawing AT must leave no messages for the user.
    EXPECT_TRUE(m_ui.messages().empty());
    // After drawing, AT's entity tag holds the building's connected power: 8 × 10700 + 160 =
    // 85760.
    EXPECT_EQ(m_cad.cadEntityTag(board("AT")), 85760);
    const ScheduleTable& t = at.table;
    // There are nine rows, matching the eight flat risers and the staircase lighting.
    ASSERT_EQ(t.rows.size(), 9u);
    EXPECT_EQ(t.rows[1].remark, "NT1-1"); // a riser label list spread over its rows
    EXPECT_EQ(*t.rows[1].demand, 5880);
    EXPECT_EQ(t.totals.demand.demand, 36968);
    // The formula is written with a decimal comma.
    EXPECT_EQ(t.totals.demand.formula, "EG=85600x0,43+160");
    // 36968 / 85760 ≈ 0.431, printed with a decimal comma as 0,43.
    EXPECT_TRUE(has(at.plot, 710, -605, "Bina Talep Faktörü=36968/85760=0,43"));
    EXPECT_TRUE(has(at.plot, 370, -425, "Dairelerin Talep Gücü=36808"));
}

// Returns the command's standard output as one string, or an empty string when popen fails. The
// exit status from pclose is not looked at.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    // fread returns 0 at the end of the output, which ends the loop. Each chunk is appended by the
    // count actually read, since the buffer is not null-terminated.
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// The worksheets hold the drawn figures: every circuit's power in its phase column, the totals
// and the board's demand.
TEST_F(SampleSchedules, WorksheetsReadBackWithTheDrawnFigures) {
    // The process id in the directory name keeps concurrent runs from writing the same files.
    const fs::path dir =
        fs::temp_directory_path() / ("dvp-sample-xlsx-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Each board is paired with the demand the first test expects for it.
    for (auto [label, demand] : {std::pair{"ZT1", 5880}, {"AT", 36968}}) {
        SCOPED_TRACE(label);
        const ScheduleResult drawn = draw(label, {0, -3000});
        ASSERT_TRUE(drawn.drawn);
        const std::string path = (dir / (std::string(label) + ".xlsx")).string();
        std::string message;
        ASSERT_TRUE(writeScheduleWorkbook(path, drawn.table, message)) << message;
        Workbook book;
        ASSERT_TRUE(readWorkbook(path, book, message)) << message;
        const Sheet* s = book.sheet("sayfa");
        ASSERT_TRUE(s);
        // Table row i sits on sheet row i + 1, and the totals follow the last row. For example,
        // AT's nine rows fill sheet rows 1–9 and its totals row is 10.
        const size_t totals = drawn.table.rows.size() + 1;
        for (size_t i = 0; i < drawn.table.rows.size(); ++i) {
            const ScheduleRow& r = drawn.table.rows[i];
            // A row's power appears in its phase column, 7 + phase (phase 1 lands in column 8),
            // and again in column 11.
            EXPECT_EQ(s->at(i + 1, 7 + r.phase).asNumber(), r.power) << i;
            EXPECT_EQ(s->at(i + 1, 11).asNumber(), r.power) << i;
        }
        EXPECT_EQ(s->at(totals, 11).asNumber(), drawn.table.totals.power);
        // Column 12 of the totals row holds the board's demand.
        EXPECT_EQ(s->at(totals, 12).asNumber(), demand);
        const std::string csv = run("xlsx2csv -n sayfa '" + path + "'");
        // The search starts at size − 2 so that the newline ending the output is passed over. The
        // slice is then the final line.
        const std::string lastLine = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
        // Power and demand must sit in neighbouring CSV cells, for ZT1 as ",10700,5880,".
        EXPECT_NE(lastLine.find("," + std::to_string(drawn.table.totals.power) + "," +
                                std::to_string(demand) + ","),
                  std::string::npos)
            << lastLine;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace dvp::datatest
