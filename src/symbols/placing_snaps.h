// The snaps of the placing tools, computed on the neighbourhood cache: the wall snap (the
// foot of the perpendicular from the click on the nearest wall side, and the inward normal),
// the line-end snap of switches and weak-current symbols, and the search for a junction
// point. Pure functions: nothing here changes the drawing or talks to the user.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "model/nearby_geometry.h"

namespace dvp {

using SegmentFilter = std::function<bool(const NearSegment&)>;

// A wall found from a click C: F on the wall, n the direction from F to C (whole degrees,
// radians in [0, 2π)), S = F moved `offset` along n.
struct WallFoot {
    Point foot;
    double normal = 0;
    Point at;
};

// One try at search distance r: the first segment of the cache (in cache order, accepted by
// `filter` when given) that the perpendicular through C of half-length r crosses. Segments
// of zero length are skipped. `degenerate` is set when that crossing is C itself (a click
// on the wall line, where the room side is unknown).
std::optional<WallFoot> wallAt(const NearbyGeometry& cache, Point c, double r, double offset,
                               const SegmentFilter& filter, bool* degenerate = nullptr);

// The search: r from `start`, growing by `step` while below `limit`.
struct WallSearch {
    enum class Outcome { Found, NoSegments, NotFound, Degenerate } outcome = Outcome::NotFound;
    WallFoot foot;
    double distance = 0; // the search distance that found it
};
WallSearch searchWall(const NearbyGeometry& cache, Point c, double offset, double start,
                      double step, double limit, const SegmentFilter& filter = {});

// The back-to-back alignment of sockets: the first socket reference of the cache between 10
// and 40 units from S that faces the other way (rotation differs from n by π within 0.01)
// pulls S along the wall to face it. S is returned unchanged when there is none.
Point alignBackToBack(const NearbyGeometry& cache, Point s, double normal);

// The first reference of the cache whose name ends with one of `endings` lying closer than
// `distance` to p; -1 when none.
int nearReference(const NearbyGeometry& cache, Point p, double distance,
                  std::initializer_list<std::string_view> endings,
                  std::initializer_list<std::string_view> excluded = {});

// Whether a cache layer name (kept to 10 characters) is one of these layer names.
bool cacheLayerIs(std::string_view cached, std::string_view layer);
// The installation-line layers of the junction-box tool (with "elkDuvar" and "elktoprak").
bool isJunctionLineLayer(std::string_view cached);

// The line-end snap: a point at the end of a line (or at a feed) and the rotation towards
// the click, axis-snapped.
struct LineEnd {
    Point at;
    double rotation = 0;
    bool onGuide = false; // the end belonged to a segment of "elkDuvar"
};
enum class LineEndOutcome { Found, Refused, NotFound };

// The feed step at search distance r: the first feed reference closer than r + 5 to C.
// With a line of `feedLayers` ending within 3 units of it the point is the feed's, moved 2.4
// towards C; without one the placing is refused. Nothing when no feed is that close.
std::optional<LineEndOutcome> feedEndAt(const NearbyGeometry& cache, Point c, double r,
                                        std::initializer_list<std::string_view> feedLayers,
                                        LineEnd& out);
// The segment step at search distance r: the first segment of `layers` whose start, else
// whose end, lies closer than r to C.
std::optional<LineEnd> segmentEndAt(const NearbyGeometry& cache, Point c, double r,
                                    const std::vector<std::string_view>& layers);

} // namespace dvp
