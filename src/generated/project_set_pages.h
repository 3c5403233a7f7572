// The pages of the project set one by one: the paper a sheet gets, the plan sheets at the
// print scale, the earthing sheet taken from the drawing, the riser diagram of the boards
// found, the cover filled from the schedules, and the contents.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "generated/project_set.h"

namespace dvp {

// A page showing the whole of `sheet`, as large as A4 allows (A3 when its texts would come
// out smaller than 1,8 mm on A4), turned the way it fits better.
ProjectPage fittedPage(ProjectPage::Kind kind, std::string title, std::shared_ptr<Cad> sheet);

// The plan at the print scale: on one A4 or A3 page when it fits, otherwise on A3 pages
// side by side and row under row, each titled with its place. None for an empty drawing.
std::vector<ProjectPage> planSheets(std::shared_ptr<Cad> plan, const std::string& projectName);

// The earthing sheet ("TEMEL  TOPRAKLAMA   HESABI") drawn in `drawing`, copied to a sheet of
// its own; none when the drawing has none.
std::shared_ptr<Cad> earthingSheet(const Cad& drawing);

// What the riser diagram is drawn with, from the names of the boards and of the boards their
// risers feed: the normal floors ("NT3", "NT3-2"), flats per floor ("ZT2", "NT1-2") and an
// elevator board ("AS..."). None when no flat board is named.
struct RiserOptions;
bool riserOptionsFromBoards(const std::vector<std::string>& names, RiserOptions& out);
std::shared_ptr<Cad> riserSheet(const std::vector<std::string>& boardNames, const DataPaths& paths);

// The cover template filled with the main board's installed power and its demand factor;
// none when the template cannot be read.
std::shared_ptr<Cad> coverSheet(const std::vector<ProjectSchedule>& schedules,
                                const DataPaths& paths);

// The pages with the contents put after the cover (or first): one entry per page with its
// page number, at most kContentsRows entries on a contents page.
inline constexpr size_t kContentsRows = 40;
std::vector<ProjectPage> withContents(std::vector<ProjectPage> pages);

} // namespace dvp
