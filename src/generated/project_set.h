// The project set: every document of a project drawn into scratch drawings, one page each,
// for one PDF and one workbook. The cover, the contents ("İçindekiler"), the plan sheets at
// their print scale, every board's load schedule, the main board's building summary, the
// voltage-drop and current check of each board's critical circuit, the earthing sheet when
// the drawing has one, and the riser diagram. The user's drawing is only read: the counts,
// stored totals and calculations run on a copy of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/project_check.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "files/workbook.h"
#include "model/data_paths.h"
#include "schedule/schedule_settings.h"
#include "schedule/schedule_table.h"

namespace dvp {

// Millimetres on paper per drawing unit at the project's print scale (1 cm at 1/50).
inline constexpr double kPrintMmPerUnit = 0.2;

enum class Paper { A4, A3 };
// Width and height in millimetres of a paper lying landscape.
double paperLongSide(Paper p);
double paperShortSide(Paper p);
// The margin kept free on every side of a page (what printers leave unprinted; a plan of
// 20 m at 1/50 still fits A3), and the strip at its foot that carries the sheet's title and
// page number.
inline constexpr double kPageMarginMm = 5;
inline constexpr double kPageFooterMm = 8;

// One page: the part `area` of a scratch drawing, printed at `mmPerUnit` or, when that is 0,
// as large as the page allows.
struct ProjectPage {
    enum class Kind { Cover, Contents, Plan, Schedule, Summary, VoltageDrop, Earthing, Riser };
    Kind kind = Kind::Plan;
    std::string title; // its entry in the contents and its footer
    std::shared_ptr<const Cad> drawing;
    Box area;
    double mmPerUnit = 0;
    Paper paper = Paper::A4;
    bool landscape = true;
};

// The drawing space a page gives inside its margins and above its footer, in millimetres.
double pageWidthMm(const ProjectPage& p);
double pageHeightMm(const ProjectPage& p);

// The critical circuit of a board: the socket at its far end, where its calculation starts.
struct ProjectCritical {
    EntityId board;
    EntityId socket;
};

// One finding of the project check as the findings sheet lists it.
struct ProjectFinding {
    std::string kind;
    std::string severity;
    std::string message;
    std::vector<EntityId> handles;
};

struct ProjectSetInput {
    // The boards in the order they are counted: boards fed by others before the boards that
    // feed them.
    std::vector<EntityId> boards;
    std::vector<ProjectCritical> critical;
    // The feed settings of the voltage-drop calculations.
    FeedSettings feed;
    ScheduleSettings settings;
    double cosPhi = 0.8;
    DataPaths paths = DataPaths::fromEnvironment();
    std::string projectName; // the drawing's file name, for the cover and the footers
    std::vector<ProjectFinding> findings;
    // Told how far the assembly has come (text, percent); may be empty.
    std::function<void(const std::string&, int)> progress;
};

// A board's schedule as the set holds it.
struct ProjectSchedule {
    EntityId board;
    std::string label;
    ScheduleTable table;
};

struct ProjectSet {
    std::vector<ProjectPage> pages;
    std::vector<ProjectSchedule> schedules;
    std::vector<ProjectFinding> findings;
    // What could not be drawn and why (a board whose count stopped, a calculation that
    // ended with its message); the rest of the set is made all the same.
    std::vector<std::string> notes;
};

// The input from a project check's result: its board order, the critical socket of every
// board that has one, its feed settings and its findings. The rest stays as `base` has it.
ProjectSetInput projectSetInput(const ProjectCheck& check, ProjectSetInput base = {});

// Builds the set from the user's drawing, which it does not change.
ProjectSet buildProjectSet(const Cad& drawing, const ProjectSetInput& input);

// The boards of a drawing in counting order when nothing better is known: every board that
// is not a main board ("AT") first, in creation order, then the main boards.
std::vector<EntityId> boardsInCountingOrder(const Cad& drawing);

// The workbook of the set: one sheet per board with its schedule (named by the board's
// label, made unique and fit for a sheet name) and the sheet "Bulgular" of the findings.
Workbook projectWorkbook(const ProjectSet& set);
inline constexpr const char* kFindingsSheet = "Bulgular";
inline constexpr const char* kContentsTitle = "İçindekiler";

// A sheet name from a board label: at most 31 characters, none of []:*?/\ and unique among
// `taken` (compared ignoring case).
std::string sheetNameFor(const std::string& label, const std::vector<std::string>& taken);

} // namespace dvp
