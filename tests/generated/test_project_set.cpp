// The project set of the sample project: its pages in order with the contents, the schedules
// and the calculation drawn from a copy, the user's drawing left as it was; the earthing
// sheet taken from a drawing, a large plan tiled at the print scale, the sheet names of the
// workbook and the workbook read back by an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "calc/earthing.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"
#include "files/dxf_writer.h"
#include "generated/project_set.h"
#include "generated/project_set_pages.h"
#include "generated/riser_diagram.h"
#include "generated_test_support.h"
#include "model/layers.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

struct Sample {
    DrawingFiles files;
    Cad cad;
    Sample() {
        cad.setFileIo(&files);
        EXPECT_TRUE(cad.cadLoadFile(test::dataFile("ornek/ornek.dvp")));
        cad.drawing().setModified(false);
    }
};

ProjectSetInput baseInput() {
    ProjectSetInput in;
    in.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, fs::temp_directory_path());
    in.projectName = "ornek";
    return in;
}

// The input as the check command gives it: the check run without storing anything.
ProjectSetInput checkedInput(Cad& cad, ProjectCheck* out = nullptr) {
    ScriptedInteraction ui;
    ProjectCheckOptions options;
    options.storeTotals = false;
    options.askFeedSettings = false;
    const bool modified = cad.drawing().isModified();
    const ProjectCheck check = runProjectCheck(cad, ui, options);
    // The check takes its totals back; the drawing is as it was, and so is its state.
    cad.drawing().setModified(modified);
    if (out)
        *out = check;
    return projectSetInput(check, baseInput());
}

std::vector<std::string> titles(const ProjectSet& set) {
    std::vector<std::string> out;
    for (const ProjectPage& p : set.pages)
        out.push_back(p.title);
    return out;
}

const ProjectPage* pageTitled(const ProjectSet& set, const std::string& title) {
    for (const ProjectPage& p : set.pages)
        if (p.title == title)
            return &p;
    return nullptr;
}

TEST(ProjectSet, SampleProjectPagesInOrderWithContents) {
    Sample s;
    const std::string before = writeDxf(s.cad.drawing());
    ProjectCheck check;
    ProjectSetInput in = checkedInput(s.cad, &check);
    in.findings = {{"ters_hat", "hata", "Ters çizilmiş hat", {EntityId(0x331)}}};
    const ProjectSet set = buildProjectSet(s.cad, in);

    // The user's drawing is exactly as it was: no totals stored, nothing drawn, not modified.
    EXPECT_EQ(writeDxf(s.cad.drawing()), before);
    EXPECT_FALSE(s.cad.drawing().isModified());
    EXPECT_EQ(s.cad.cadEntityTag(EntityId(0x305)), 0);

    EXPECT_EQ(titles(set), (std::vector<std::string>{
                               "Kapak",
                               "İçindekiler",
                               "Plan: ornek",
                               "Yükleme Cetveli: ZT1",
                               "Yükleme Cetveli: ZT2",
                               "Yükleme Cetveli: AT",
                               "Ana Pano Özeti: AT",
                               "Gerilim Düşümü ve Akım Hesabı: ZT1",
                               "Gerilim Düşümü ve Akım Hesabı: ZT2",
                               "Kolon Şeması",
                           }));
    EXPECT_TRUE(set.notes.empty()) << set.notes.front();

    // The contents names every page with its number.
    const Cad& contents = *pageTitled(set, "İçindekiler")->drawing;
    for (size_t i = 0; i < set.pages.size(); ++i) {
        EXPECT_TRUE(test::hasText(contents, set.pages[i].title)) << set.pages[i].title;
        EXPECT_TRUE(test::hasText(contents, std::to_string(i + 1)));
    }

    // The plan at 1/50 within its page; the tables fitted.
    const ProjectPage& plan = *pageTitled(set, "Plan: ornek");
    EXPECT_DOUBLE_EQ(plan.mmPerUnit, 0.2);
    EXPECT_LE(plan.area.width() * 0.2, pageWidthMm(plan));
    EXPECT_LE(plan.area.height() * 0.2, pageHeightMm(plan));
    EXPECT_EQ(pageTitled(set, "Yükleme Cetveli: ZT1")->mmPerUnit, 0);

    // The main board's schedule counted after the flat boards it feeds: 7 risers of 10700 W.
    ASSERT_EQ(set.schedules.size(), 3u);
    EXPECT_EQ(set.schedules[2].label, "AT");
    EXPECT_EQ(set.schedules[2].table.totals.power, 85760);
    EXPECT_TRUE(test::hasText(*pageTitled(set, "Yükleme Cetveli: AT")->drawing, "85760"));

    // Each calculation is the menu's for the check's critical socket, and its total drop is
    // the one the check reports.
    for (const BoardCheck& b : check.boards) {
        if (b.criticalCircuit == 0)
            continue;
        const ProjectPage* page = pageTitled(set, "Gerilim Düşümü ve Akım Hesabı: " + b.label);
        ASSERT_NE(page, nullptr) << b.label;
        EXPECT_TRUE(test::hasText(*page->drawing, "GERİLİM DÜŞÜMÜ HESABI"));
        const auto totals = test::textsStartingWith(*page->drawing, "%e=");
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_NE(totals[0].text.find(" = " + formatNumber(b.dropPercent) + " < 1.5"),
                  std::string::npos)
            << totals[0].text;
    }

    // The riser diagram of three normal floors with two flats each; the cover with the
    // building's installed power.
    EXPECT_TRUE(test::hasText(*pageTitled(set, "Kolon Şeması")->drawing, "NT3-2"));
    EXPECT_TRUE(test::hasText(*pageTitled(set, "Kapak")->drawing, "85760"));
}

TEST(ProjectSet, CalculationTakesTheDrawnSections) {
    Sample s;
    ProjectSetInput in = checkedInput(s.cad);
    // The farthest of the five sockets in line on circuit 4 of ZT1 with a main feeder of 25 m.
    in.critical = {{EntityId(0x305), EntityId(0x332)}};
    in.feed.mainMetres = 25;
    const ProjectSet set = buildProjectSet(s.cad, in);
    const ProjectPage* page = pageTitled(set, "Gerilim Düşümü ve Akım Hesabı: ZT1");
    ASSERT_NE(page, nullptr);
    const Cad& drop = *page->drawing;
    // The circuit as the menu calculates it.
    EXPECT_TRUE(test::hasText(drop, "Kritik Linye Hattı:  %e2=0,074x(PxL)/S = 0,074x(0,3x5,38 + "
                                    "0,6x3,27 + 0,9x4,02 + 1,2x3,08 + 1,5x4,6)/2,5=0,53"));
    // The main feeder with the 16 mm² marked on it (the page alone would take 10 mm²).
    EXPECT_TRUE(test::hasText(drop, "Ana Besleme Hattı(Bakır):  %e=0,0124x(PxL)/S = "
                                    "0,0124x(36,968x25) / 16=0,72 < 1.5"));
}

TEST(ProjectSet, InputFromTheCheck) {
    ProjectCheck check;
    BoardCheck zt, at;
    zt.handle = EntityId(0x305);
    zt.criticalCircuit = 4;
    zt.criticalSocket = EntityId(0x332);
    at.handle = EntityId(0x400); // no socket circuit: no calculation
    check.boards = {zt, at};
    check.settings.mainMetres = 42;
    check.findings = {{FindingKind::ReversedLine, Severity::Error, "Ters hat", {EntityId(0x331)}},
                      {FindingKind::SymbolOnNoLine, Severity::Warning, "Boşta", {}}};
    const ProjectSetInput in = projectSetInput(check, baseInput());
    EXPECT_EQ(in.boards, (std::vector<EntityId>{EntityId(0x305), EntityId(0x400)}));
    ASSERT_EQ(in.critical.size(), 1u);
    EXPECT_EQ(in.critical[0].socket, EntityId(0x332));
    EXPECT_EQ(in.feed.mainMetres, 42);
    EXPECT_EQ(in.projectName, "ornek");
    ASSERT_EQ(in.findings.size(), 2u);
    EXPECT_EQ(in.findings[0].severity, "hata");
    EXPECT_EQ(in.findings[0].message, "Ters hat");
    EXPECT_EQ(in.findings[0].handles, (std::vector<EntityId>{EntityId(0x331)}));
    EXPECT_EQ(in.findings[1].severity, "uyarı");
}

TEST(ProjectSet, CalculationThatCannotBeDrawnIsNotedAndTheRestIsMade) {
    Sample s;
    ProjectSetInput in = checkedInput(s.cad);
    // A board, not a socket, as the critical circuit's far end.
    in.critical = {{EntityId(0x305), EntityId(0x305)}};
    const ProjectSet set = buildProjectSet(s.cad, in);
    EXPECT_EQ(pageTitled(set, "Gerilim Düşümü ve Akım Hesabı: ZT1"), nullptr);
    ASSERT_EQ(set.notes.size(), 1u);
    EXPECT_EQ(set.notes[0].rfind("ZT1 panosunun gerilim düşümü hesabı çizilemedi", 0), 0u)
        << set.notes[0];
    EXPECT_NE(pageTitled(set, "Yükleme Cetveli: AT"), nullptr);
}

TEST(ProjectSet, EarthingSheetOfTheDrawingGetsItsPage) {
    Cad cad;
    useElectricalTextStyle(cad);
    cad.cadAddLine(0, 0, 100, 0); // the plan
    EarthingSheet sheet;
    sheet.area = "60";
    sheet.total = "3,84";
    sheet.limit = "166,67";
    drawEarthingSheet(cad, TableOrigin{5000, 3000}, sheet);
    const ProjectSet set = buildProjectSet(cad, baseInput());
    const ProjectPage* earthing = pageTitled(set, "Temel Topraklama Hesabı");
    ASSERT_NE(earthing, nullptr);
    EXPECT_TRUE(test::hasText(*earthing->drawing, "TEMEL  TOPRAKLAMA   HESABI"));
    EXPECT_TRUE(test::hasText(*earthing->drawing, "İnşaat Alanı= 60 m2"));
    // The plan's line is not on the sheet.
    EXPECT_LT(earthing->area.width(), 600);
}

TEST(ProjectSet, PlanLargerThanA3IsTiledAtThePrintScale) {
    auto plan = std::make_shared<Cad>();
    // 5000 × 1000 units: 1000 × 200 mm at 1/50, over two A3 widths (410 mm each), one height.
    plan->cadAddLine(0, 0, 5000, 1000);
    const auto pages = planSheets(plan, "büyük");
    ASSERT_EQ(pages.size(), 3u);
    for (const ProjectPage& p : pages) {
        EXPECT_EQ(p.paper, Paper::A3);
        EXPECT_DOUBLE_EQ(p.mmPerUnit, 0.2);
    }
    EXPECT_EQ(pages[0].title, "Plan: büyük (1/3)");
    EXPECT_DOUBLE_EQ(pages[0].area.min.x, 0);
    EXPECT_DOUBLE_EQ(pages[1].area.min.x, pages[0].area.max.x);
    EXPECT_GE(pages[2].area.max.x, 5000);

    auto small = std::make_shared<Cad>();
    small->cadAddLine(0, 0, 1000, 600); // 200 × 120 mm: A4 landscape
    const auto one = planSheets(small, "");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].paper, Paper::A4);
    EXPECT_TRUE(one[0].landscape);
    EXPECT_TRUE(planSheets(std::make_shared<Cad>(), "").empty());
}

TEST(ProjectSet, ContentsOfManyPagesTakesSeveralPagesAndCountsThem) {
    std::vector<ProjectPage> pages(1);
    pages[0].kind = ProjectPage::Kind::Cover;
    pages[0].title = "Kapak";
    for (int i = 0; i < 45; ++i) {
        ProjectPage p;
        p.title = "Sayfa " + std::to_string(i);
        pages.push_back(p);
    }
    const auto out = withContents(pages);
    // 46 pages and two contents pages: 48 entries need two pages of 40.
    ASSERT_EQ(out.size(), 48u);
    EXPECT_EQ(out[1].title, "İçindekiler");
    EXPECT_EQ(out[2].title, "İçindekiler");
    EXPECT_EQ(out[3].title, "Sayfa 0");
    // The last entry, on the second contents page, names page 48.
    EXPECT_TRUE(test::hasText(*out[2].drawing, "Sayfa 44"));
    EXPECT_TRUE(test::hasText(*out[2].drawing, "48"));
}

TEST(ProjectSet, RiserOptionsFromBoardNames) {
    struct Case {
        std::vector<std::string> names;
        bool found;
        int floors, flats;
        bool elevator;
    } cases[] = {
        {{"ZT1", "ZT2", "AT", "NT1-1", "NT2-1", "NT3-1", "NT1-2", "NT2-2", "NT3-2"},
         true,
         3,
         2,
         false},
        {{"ZT", "NT1", "NT2", "NT3", "NT4", "NT5", "AS1"}, true, 5, 1, true},
        {{"AT", "DT1", "U"}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        RiserOptions o;
        ASSERT_EQ(riserOptionsFromBoards(c.names, o), c.found) << c.names.front();
        if (!c.found)
            continue;
        EXPECT_EQ(o.normalFloors, c.floors);
        EXPECT_EQ(o.flatsPerFloor, c.flats);
        EXPECT_EQ(o.elevator, c.elevator);
        EXPECT_EQ(o.distances.size(), static_cast<size_t>(c.flats));
    }
}

TEST(ProjectWorkbook, SheetNamesFitTheWorkbook) {
    const std::vector<std::string> taken{"Bulgular", "ZT1"};
    EXPECT_EQ(sheetNameFor("ZT2", taken), "ZT2");
    EXPECT_EQ(sheetNameFor("zt1", taken), "zt1 (2)");
    EXPECT_EQ(sheetNameFor("A/B:C", taken), "A_B_C");
    EXPECT_EQ(sheetNameFor("", taken), "Pano");
    // 31 characters at most, a Turkish letter never cut in half.
    const std::string longName = sheetNameFor(std::string(30, 'A') + "ĞĞ", taken);
    EXPECT_EQ(longName, std::string(30, 'A') + "Ğ");
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(ProjectWorkbook, ReadBackByAnIndependentReader) {
    if (std::system("command -v xlsx2csv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xlsx2csv is not installed (scripts/install-deps installs it)";
    Sample s;
    ProjectSetInput in = checkedInput(s.cad);
    in.findings = {{"ters_hat", "hata", "Ters çizilmiş hat", {EntityId(0x331)}}};
    const ProjectSet set = buildProjectSet(s.cad, in);
    const fs::path file =
        fs::temp_directory_path() / ("dvp-project-" + std::to_string(::getpid()) + ".xlsx");
    std::string error;
    ASSERT_TRUE(writeWorkbook(file.string(), projectWorkbook(set), error)) << error;

    // Every sheet by name: one per board, then the findings.
    const std::string all = run("xlsx2csv -a " + file.string());
    const char* names[] = {"ZT1", "ZT2", "AT", "Bulgular"};
    for (int k = 0; k < 4; ++k) {
        const std::string header = "-------- " + std::to_string(k + 1) + " - " + names[k] + "\n";
        EXPECT_NE(all.find(header), std::string::npos) << header << all;
    }
    // The main board's sheet carries its total; the findings sheet its row.
    const std::string at3 = run("xlsx2csv -s 3 " + file.string());
    EXPECT_NE(at3.find("85760"), std::string::npos) << at3;
    const std::string findings = run("xlsx2csv -n Bulgular " + file.string());
    EXPECT_NE(findings.find("Tür,Önem,Açıklama,Nesneler"), std::string::npos) << findings;
    EXPECT_NE(findings.find("ters_hat,hata,Ters çizilmiş hat,331"), std::string::npos) << findings;
    fs::remove(file);
}

} // namespace
} // namespace dvp
