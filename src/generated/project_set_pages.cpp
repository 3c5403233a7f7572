// The pages of the project set (see project_set_pages.h).
#include "generated/project_set_pages.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "files/drawing_files.h"
#include "generated/cover_page.h"
#include "generated/generated_drawing.h"
#include "generated/riser_diagram.h"
#include "model/layers.h"
#include "model/table_writer.h"
#include "schedule/demand_power.h"

namespace dvp {

namespace {

// Texts smaller than this on paper are hard to read; such a sheet goes on A3.
constexpr double kSmallestTextMm = 1.8;
// Table texts are drawn this many units high, so a sheet's scale times this value is the printed
// text height in mm; fittedPage switches to A3 when that product falls below kSmallestTextMm. For
// example, a scale of 0.15 mm per unit gives 1.5 mm, which is below 1.8, so the sheet goes on A3.
constexpr double kTableTextHeight = 10;
// Matched against text entities character for character, including the runs of spaces, so a title
// spelled with other spacing is not found.
constexpr const char* kEarthingTitle = "TEMEL  TOPRAKLAMA   HESABI";

// Millimetres per drawing unit at which the whole area fits the printable part of the page. The
// smaller of the two axis ratios is taken so that both width and height fit. Sizes are floored at
// 1 unit so a flat or empty area cannot divide by zero.
double fittedScale(const Box& area, Paper paper, bool landscape) {
    // A scratch page, filled in only so that pageWidthMm and pageHeightMm can be reused for this
    // paper and orientation.
    ProjectPage p;
    p.paper = paper;
    p.landscape = landscape;
    const double w = std::max(area.width(), 1.0), h = std::max(area.height(), 1.0);
    return std::min(pageWidthMm(p) / w, pageHeightMm(p) / h);
}

// Every generated sheet starts with the electrical text style, so later texts and estimates use
// the same face.
std::shared_ptr<Cad> newSheet() {
    auto cad = std::make_shared<Cad>();
    useElectricalTextStyle(*cad);
    return cad;
}

// The number after `prefix` at the start of `s` ("NT12-2" → 12), or -1.
int numberAfter(const std::string& s, size_t from) {
    // Reads decimal digits starting at `from`. For "NT12-2", reading from 2 gives 12, and reading
    // from 5 (just after the dash) gives 2.
    int n = 0;
    size_t i = from;
    // The loop stops adding digits once n reaches 1000, so at most four digits are taken and n
    // stays below 10000. For "NT12345" read from 2, the result is 1234.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000)
        n = n * 10 + (s[i++] - '0');
    // No digit at `from`, including when `from` is past the end, gives -1. Callers treat -1 as "no
    // number".
    return i == from ? -1 : n;
}

// The extents of a sheet with each left-aligned text as wide as the "arial" face draws it
// (the drawing's own extents estimate texts narrower, and a long formula line would be cut).
Box sheetExtents(const Drawing& d) {
    // Starts from the drawing's own extents and only ever widens them.
    Box box = d.extents();
    d.forEachEntity([&](const Entity& e) {
        const auto* t = e.tryAs<TextGeom>();
        // Only left-aligned, unrotated texts are widened. For other alignments and rotations the
        // right end is not simply position plus width, so they keep the drawing's estimate.
        if (!t || t->halign != 0 || std::abs(t->rotation) > 1e-9)
            return;
        // Adds the estimated right end of the text on its baseline, with the width scaled by the
        // text's width factor.
        box.add(Point{t->position.x + estimatedTextWidth(t->text, t->height) * t->widthFactor,
                      t->position.y});
    });
    return box;
}

} // namespace

double paperLongSide(Paper p) {
    return p == Paper::A3 ? 420 : 297;
}
double paperShortSide(Paper p) {
    return p == Paper::A3 ? 297 : 210;
}
double pageWidthMm(const ProjectPage& p) {
    // Printable width: the side that runs across the page, less a margin at each edge.
    return (p.landscape ? paperLongSide(p.paper) : paperShortSide(p.paper)) - 2 * kPageMarginMm;
}
double pageHeightMm(const ProjectPage& p) {
    // Printable height also gives up the footer strip below the margin.
    return (p.landscape ? paperShortSide(p.paper) : paperLongSide(p.paper)) - 2 * kPageMarginMm -
           kPageFooterMm;
}

ProjectPage fittedPage(ProjectPage::Kind kind, std::string title, std::shared_ptr<Cad> sheet) {
    ProjectPage page;
    page.kind = kind;
    page.title = std::move(title);
    // Measured before `sheet` is moved into the page on the next line; after the move the local
    // pointer is empty.
    page.area = sheetExtents(sheet->drawing());
    page.drawing = std::move(sheet);
    // A sheet with nothing measurable keeps the page's default paper and orientation.
    if (page.area.empty())
        return page;
    page.paper = Paper::A4;
    // Landscape wins ties, because it is chosen whenever its scale is at least the portrait one.
    page.landscape =
        fittedScale(page.area, Paper::A4, true) >= fittedScale(page.area, Paper::A4, false);
    // Only the A4 scale is tested. When it switches to A3, the orientation chosen on A4 is kept.
    if (fittedScale(page.area, Paper::A4, page.landscape) * kTableTextHeight < kSmallestTextMm)
        page.paper = Paper::A3;
    return page;
}

// The plan is always printed at kPrintMmPerUnit, never scaled to fit.
std::vector<ProjectPage> planSheets(std::shared_ptr<Cad> plan, const std::string& projectName) {
    std::vector<ProjectPage> out;
    const Box ext = plan->drawing().extents();
    if (ext.empty())
        return out;
    const std::string title = projectName.empty() ? "Plan" : "Plan: " + projectName;
    const double w = ext.width() * kPrintMmPerUnit, h = ext.height() * kPrintMmPerUnit;
    // Tries A4 landscape, A4 portrait, A3 landscape and A3 portrait in that order; the first page
    // that holds the whole plan is the only page returned. The 1e-9 tolerance lets an exact fit
    // pass despite rounding.
    for (Paper paper : {Paper::A4, Paper::A3}) {
        for (bool landscape : {true, false}) {
            ProjectPage p;
            p.kind = ProjectPage::Kind::Plan;
            p.title = title;
            p.drawing = plan;
            p.area = ext;
            p.mmPerUnit = kPrintMmPerUnit;
            p.paper = paper;
            p.landscape = landscape;
            if (w <= pageWidthMm(p) + 1e-9 && h <= pageHeightMm(p) + 1e-9) {
                out.push_back(std::move(p));
                return out;
            }
        }
    }
    // Larger than A3: A3 landscape tiles, left to right, top to bottom.
    ProjectPage tile;
    tile.kind = ProjectPage::Kind::Plan;
    tile.drawing = plan;
    tile.mmPerUnit = kPrintMmPerUnit;
    tile.paper = Paper::A3;
    tile.landscape = true;
    // The size of one A3 landscape tile, converted from millimetres into drawing units.
    const double tw = pageWidthMm(tile) / kPrintMmPerUnit,
                 th = pageHeightMm(tile) / kPrintMmPerUnit;
    // Partial tiles are rounded up: a plan 3.0 tiles wide gives 3 columns, and one 3.1 tiles wide
    // gives 4. The last column and row may extend past the plan's extents.
    const int cols = static_cast<int>(std::ceil(ext.width() / tw));
    const int rows = static_cast<int>(std::ceil(ext.height() / th));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ProjectPage p = tile;
            // Rows are counted from the top. Row 0 spans from ext.max.y − th up to ext.max.y, so
            // the tiles read top to bottom.
            p.area.min = {ext.min.x + c * tw, ext.max.y - (r + 1) * th};
            p.area.max = {ext.min.x + (c + 1) * tw, ext.max.y - r * th};
            // Tiles are numbered across each row. With 2 rows and 3 columns, the tile at r = 1, c
            // = 0 is titled "(4/6)".
            p.title = title + " (" + std::to_string(r * cols + c + 1) + "/" +
                      std::to_string(rows * cols) + ")";
            out.push_back(std::move(p));
        }
    }
    return out;
}

std::shared_ptr<Cad> earthingSheet(const Cad& drawing) {
    const Drawing& d = drawing.drawing();
    const Entity* title = nullptr;
    d.forEachEntity([&](const Entity& e) {
        const auto* t = e.tryAs<TextGeom>();
        // Only the first text with the exact title is used; later copies are ignored.
        if (!title && t && t->text == kEarthingTitle)
            title = &e;
    });
    if (!title)
        return nullptr;
    // The title stands at (50, 90) of the sheet's grid, its baseline 15 units lower; the
    // sheet reaches 530 units to the right and 520 down.
    const Point at = title->as<TextGeom>().position;
    // The grid origin of the sheet. The title's baseline lies at grid (50, 90 − 15 = 75), so the
    // origin is the baseline position minus (50, 75).
    const Point o{at.x - 50, at.y - 75};
    Box sheet;
    // The sheet's box, widened by 10 units to the left and below: from 10 left of the origin to
    // 540 right of it, and from 100 above it to 530 below it.
    sheet.add(Point{o.x - 10, o.y + 100});
    sheet.add(Point{o.x + 540, o.y - 530});
    std::vector<EntityId> ids;
    d.forEachEntity([&](const Entity& e) {
        const Box b = d.extentsOf(e.handle);
        // An entity is copied only when its whole extents lie inside the box. Entities without
        // extents are left out.
        if (!b.empty() && sheet.contains(b.min) && sheet.contains(b.max))
            ids.push_back(e.handle);
    });
    auto out = newSheet();
    // Copies entities from the source drawing into the new sheet's drawing; the source is only
    // read.
    Transfer t(d, out->drawing());
    for (EntityId id : ids)
        out->drawing().add(t.copy(*d.entity(id)));
    // Cleared so the new sheet starts with nothing to undo.
    out->drawing().history().clear();
    return out;
}

bool riserOptionsFromBoards(const std::vector<std::string>& names, RiserOptions& out) {
    int floors = 0, flats = 1;
    bool any = false, elevator = false;
    for (const std::string& raw : names) {
        // Names are trimmed and upper-cased with Turkish rules before the prefixes are tested.
        const std::string n = turkishUpper(std::string(trimBlanks(raw)));
        // An "AS" board only marks the elevator; it sets no floor or flat count.
        if (n.starts_with("AS"))
            elevator = true;
        int level = -1, position = -1;
        // Ground-floor boards are level 0. "ZT2" gives position 2, while a bare "ZT" gives
        // position -1, which leaves the flat count unchanged.
        if (n.starts_with("ZT")) {
            level = 0;
            position = numberAfter(n, 2);
        } else if (n.starts_with("NT")) {
            level = numberAfter(n, 2);
            const size_t dash = n.find('-');
            if (level >= 0 && dash != std::string::npos)
                position = numberAfter(n, dash + 1);
        }
        if (level < 0)
            continue;
        any = true;
        // The highest NT number becomes the floor count. For {"ZT1", "ZT2", "NT1-2", "NT3-2"}, the
        // result is 3 floors and 2 flats.
        floors = std::max(floors, level);
        flats = std::max(flats, position);
    }
    if (!any)
        return false;
    // Every field not set below keeps its default from RiserOptions.
    out = RiserOptions{};
    // The form's limits: at most 8 flats a floor; an intercom above 2 flats or 11 floors.
    out.flatsPerFloor = std::min(flats, 8);
    out.normalFloors = floors;
    // One distance per flat, each set to 1. riserLength indexes distances by position − 1, so the
    // size must equal flatsPerFloor.
    out.distances.assign(static_cast<size_t>(out.flatsPerFloor), 1);
    out.stairLamps = std::min(out.flatsPerFloor, 10);
    out.elevator = elevator;
    if (elevator) {
        // With an elevator, the common board is three-phase and its fuse is "50".
        out.commonThreePhase = true;
        out.stairFuse = "50";
    }
    // The intercom is chosen for every set of names that yields options.
    out.intercom = true;
    return true;
}

std::shared_ptr<Cad> riserSheet(const std::vector<std::string>& boardNames,
                                const DataPaths& paths) {
    RiserOptions options;
    if (!riserOptionsFromBoards(boardNames, options))
        return nullptr;
    auto sheet = newSheet();
    DrawingFiles files;
    sheet->setFileIo(&files);
    // The file I/O is attached only for the load of the riser block library and detached
    // afterwards, so the sheet keeps no pointer to the local `files`.
    sheet->cadLoadBlocks(paths.programFile("sembol/kolon.dxf").string());
    sheet->setFileIo(nullptr);
    drawRiserDiagram(*sheet, options);
    // Leaves the sheet with no selection and no undo history left over from drawing it.
    sheet->cadUnselectAll();
    sheet->drawing().history().clear();
    return sheet;
}

std::shared_ptr<Cad> coverSheet(const std::vector<ProjectSchedule>& schedules,
                                const DataPaths& paths) {
    auto sheet = std::make_shared<Cad>();
    DrawingFiles files;
    sheet->setFileIo(&files);
    // The same attach, load and detach order as riserSheet. A template that cannot be read yields
    // no sheet.
    const bool loaded = sheet->cadLoadFile(paths.programFile(kCoverTemplateFile).string());
    sheet->setFileIo(nullptr);
    if (!loaded)
        return nullptr;
    useElectricalTextStyle(*sheet);
    CoverValues v;
    // Fixed cover values. The demand factor stays "45" when there is no main board or its
    // installed power is zero.
    v.system = "KARKAS";
    v.buildingClass = "2";
    v.use = "MESKEN";
    v.demandFactor = "45";
    // The flats: the flat boards drawn and the flat boards the main board's risers feed.
    std::set<std::string> flats;
    // The set removes duplicates after upper-casing. Schedule labels are not trimmed, but riser
    // remarks are, so the same flat board counts once only when the two spellings match after
    // these steps.
    for (const ProjectSchedule& s : schedules) {
        if (boardKindOf(s.label) == BoardKind::Flat)
            flats.insert(turkishUpper(s.label));
        for (const ScheduleRow& r : s.table.rows)
            if (r.word == "kolon" && boardKindOf(r.remark) == BoardKind::Flat)
                flats.insert(turkishUpper(std::string(trimBlanks(r.remark))));
    }
    // Without any flat board, units is left at its default.
    if (!flats.empty())
        v.units = std::to_string(flats.size());
    // Only the first main board's schedule fills the power fields; the break below stops the loop
    // after it.
    for (const ProjectSchedule& s : schedules) {
        if (boardKindOf(s.label) != BoardKind::Main)
            continue;
        // The building's installed power and the demand factor its schedule worked out, with
        // as many decimals as the cover needs to give the schedule's demand power again.
        const int64_t P = s.table.totals.power;
        const int64_t D = s.table.totals.demand.demand;
        v.installedPower = std::to_string(P);
        if (P > 0) {
            const double percent = 100.0 * static_cast<double>(D) / static_cast<double>(P);
            // Tries 2 to 6 decimals and stops at the first that reproduces D. For P = 100000 and D
            // = 33333, the percent is 33.333. If 33.33 does not give back 33333, then 33.333 is
            // tried. When no precision matches, the 6-decimal value remains.
            for (int decimals = 2; decimals <= 6; ++decimals) {
                v.demandFactor = formatNumber(roundHalfEven(percent, decimals));
                if (coverDemandPower(v.installedPower, v.demandFactor) == D)
                    break;
            }
        }
        break;
    }
    // The cover's texts are filled on layer "0".
    sheet->cadSetCurrentLayerByName("0");
    fillCover(*sheet, v);
    sheet->cadUnselectAll();
    sheet->drawing().history().clear();
    return sheet;
}

std::vector<ProjectPage> withContents(std::vector<ProjectPage> pages) {
    // The contents go after a leading cover page, otherwise first.
    const size_t at = !pages.empty() && pages.front().kind == ProjectPage::Kind::Cover ? 1 : 0;
    // The contents lists itself too; its own pages shift the numbers of those after it.
    size_t contentsPages = 1;
    // Grows the contents page count until the pages plus the contents pages fit into that many
    // contents pages. With 79 pages: one page would need ceil(80 / 40) = 2, two pages would need
    // ceil(81 / 40) = 3, and three pages need ceil(82 / 40) = 3, so the count is 3.
    while ((pages.size() + contentsPages + kContentsRows - 1) / kContentsRows > contentsPages)
        ++contentsPages;
    std::vector<std::pair<std::string, size_t>> entries;
    // The cover keeps page number 1.
    for (size_t i = 0; i < at; ++i)
        entries.push_back({pages[i].title, i + 1});
    // Each contents page lists itself, numbered right after the cover.
    for (size_t c = 0; c < contentsPages; ++c)
        entries.push_back({kContentsTitle, at + c + 1});
    // Each later page's number is shifted by the number of contents pages.
    for (size_t i = at; i < pages.size(); ++i)
        entries.push_back({pages[i].title, i + contentsPages + 1});

    std::vector<ProjectPage> contents;
    for (size_t c = 0; c < contentsPages; ++c) {
        auto sheet = newSheet();
        const TableOrigin o;
        // The heading is drawn above the first row, at 20 units high.
        tableText(*sheet, o, 0, 60, 20, kContentsTitle);
        int y = 0;
        // Contents page c shows entries c × 40 to (c + 1) × 40, stopping at the last entry.
        for (size_t k = c * kContentsRows; k < std::min(entries.size(), (c + 1) * kContentsRows);
             ++k) {
            tableText(*sheet, o, 0, y, kTableTextHeight, entries[k].first);
            tableText(*sheet, o, 900, y, kTableTextHeight, std::to_string(entries[k].second),
                      kAlignRight);
            y -= 20;
            // A rule 18 units below each row's baseline, after which y has moved down one 20-unit
            // row.
            tableLine(*sheet, o, 0, y + 2, 900, y + 2);
        }
        sheet->drawing().history().clear();
        ProjectPage page = fittedPage(ProjectPage::Kind::Contents, kContentsTitle, sheet);
        // A list reads best upright and at the size of a page of forty rows.
        page.paper = Paper::A4;
        page.landscape = false;
        Box area = page.area;
        // The area is stretched down to 44 rows of 20 units below its top, so a short last
        // contents page prints at the same scale as a full one. Taller areas are left unchanged.
        area.min.y = std::min(area.min.y, area.max.y - 20.0 * (kContentsRows + 4));
        page.area = area;
        contents.push_back(std::move(page));
    }
    // The contents pages go in at index `at`, matching the page numbers given in the entries.
    pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(at), contents.begin(), contents.end());
    return pages;
}

} // namespace dvp
