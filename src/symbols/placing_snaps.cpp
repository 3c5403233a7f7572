// The snaps of the placing tools (see placing_snaps.h).
#include "symbols/placing_snaps.h"

#include <cmath>

#include "engine/cad.h"
#include "engine/text_case.h"
#include "model/cp1254.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

constexpr double kHalfTurn = kPi;
constexpr double kQuarterTurn = kPi / 2;
// Two points closer than this are the same point.
constexpr double kSamePoint = 1e-9;

// Folds any angle into [0, 2π). std::fmod keeps the sign of its first argument, so a negative
// remainder gets one full turn added: −π/2 becomes 3π/2.
double fullTurn(double a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

} // namespace

// Segments are tried in cache order, and the first usable crossing is returned. An earlier segment
// therefore wins over a nearer, later one. The probe is a segment of length 2r through c,
// perpendicular to each wall segment in turn, and its crossing with the wall is the foot.
std::optional<WallFoot> wallAt(const NearbyGeometry& cache, Point c, double r, double offset,
                               const SegmentFilter& filter, bool* degenerate) {
    for (const NearSegment& s : cache.nearSegments) {
        if (filter && !filter(s))
            continue;
        const Point a{s.x1, s.y1}, b{s.x2, s.y2};
        // A segment of no length has no direction and no perpendicular.
        if (vuGetDist(a, b) < kSamePoint)
            continue;
        const double angle = vuGetAngle(a, b);
        const Point p1 = polarPoint(angle - kQuarterTurn, static_cast<float>(r), c);
        const Point p2 = polarPoint(angle + kQuarterTurn, static_cast<float>(r), c);
        const auto f = segmentCrossing(a, b, p2, p1);
        if (!f)
            continue;
        // If the foot coincides with c, there is no direction from the wall to the click. The
        // whole try then stops instead of moving on to other segments, and the caller learns why
        // through `degenerate`.
        if (vuGetDist(*f, c) < kSamePoint) {
            if (degenerate)
                *degenerate = true;
            return std::nullopt;
        }
        WallFoot out;
        out.foot = *f;
        // The normal points from the foot back to the click, on the click's side of the wall. The
        // rounded angle is folded into [0, 2π).
        out.normal = fullTurn(roundedAngle(*f, c));
        out.at = polarPoint(out.normal, static_cast<float>(offset), *f);
        // A non-finite position skips only this segment; the remaining segments are still tried.
        if (!std::isfinite(out.at.x) || !std::isfinite(out.at.y))
            continue;
        return out;
    }
    return std::nullopt;
}

// The probe half-length grows from start in steps of step while it stays below limit, and the
// first radius that finds a crossing wins. For example, start 5, step 5 and limit 150 try r = 5,
// 10, …, 145, which is 29 tries.
WallSearch searchWall(const NearbyGeometry& cache, Point c, double offset, double start,
                      double step, double limit, const SegmentFilter& filter) {
    WallSearch out;
    // An empty cache is reported as NoSegments, apart from NotFound, so callers can tell an empty
    // neighbourhood from a wall out of reach.
    if (cache.nearSegments.empty()) {
        out.outcome = WallSearch::Outcome::NoSegments;
        return out;
    }
    // A zero, negative or NaN step would never move r forward. The negated test catches all three
    // and returns NotFound without looping.
    if (!(step > 0))
        return out;
    for (double r = start; r < limit; r += step) {
        bool degenerate = false;
        if (auto f = wallAt(cache, c, r, offset, filter, &degenerate)) {
            out.outcome = WallSearch::Outcome::Found;
            out.foot = *f;
            out.distance = r;
            return out;
        }
        // A click on a wall line ends the search at once; no larger radius is tried.
        if (degenerate) {
            out.outcome = WallSearch::Outcome::Degenerate;
            return out;
        }
    }
    return out;
}

// Only the coordinate along the wall is taken from the matched socket. With n = 0, sin is 0 and
// cos is 1, so x stays and y becomes the socket's y. With n = π/2, only x is taken over.
Point alignBackToBack(const NearbyGeometry& cache, Point s, double normal) {
    for (const ElementRecord& ref : cache.nearInserts) {
        if (!blockNameEndsWith(ref.blockName, "Priz"))
            continue;
        const double d = vuGetDist(s, {ref.x, ref.y});
        // The test is written negated, so only distances strictly between 10 and 40 pass and a NaN
        // distance is rejected too.
        if (!(d > 10 && d < 40))
            continue;
        // The raw angles are compared without folding. For example, a socket at 3π/2 and a normal
        // of π/2 differ by exactly π and match.
        if (std::abs(std::abs(ref.angle - normal) - kHalfTurn) >= 0.01)
            continue;
        s.x -= (s.x - ref.x) * std::abs(std::sin(normal));
        s.y -= (s.y - ref.y) * std::abs(std::cos(normal));
        return s;
    }
    return s;
}

// A reference matches when its name ends with any of `endings` and with none of `excluded`. An
// empty `endings` list matches nothing. The result is an index into nearInserts, so it is only
// valid for this cache.
int nearReference(const NearbyGeometry& cache, Point p, double distance,
                  std::initializer_list<std::string_view> endings,
                  std::initializer_list<std::string_view> excluded) {
    for (size_t i = 0; i < cache.nearInserts.size(); ++i) {
        const ElementRecord& ref = cache.nearInserts[i];
        bool match = false;
        for (std::string_view e : endings)
            match = match || blockNameEndsWith(ref.blockName, e);
        for (std::string_view e : excluded)
            match = match && !blockNameEndsWith(ref.blockName, e);
        if (match && vuGetDist(p, {ref.x, ref.y}) < distance)
            return static_cast<int>(i);
    }
    return -1;
}

// The cache keeps layer names cut to kNearLayerNameLength characters. The full layer name is cut
// the same way before a case-insensitive compare, so two layers sharing that prefix compare equal.
bool cacheLayerIs(std::string_view cached, std::string_view layer) {
    return equalsIgnoreCase(cached, firstCharacters(layer, kNearLayerNameLength));
}

bool isJunctionLineLayer(std::string_view cached) {
    static const std::string_view layers[] = {
        layer::kLighting,    layer::kTelephone, layer::kTelevision, layer::kSocket,
        layer::kRiserPrefix, layer::kBell,      layer::kFireAlarm,  layer::kLoudspeaker,
        layer::kData,        layer::kWalls,     layer::kEarthing};
    for (std::string_view l : layers)
        if (cacheLayerIs(cached, l))
            return true;
    return false;
}

std::optional<LineEndOutcome> feedEndAt(const NearbyGeometry& cache, Point c, double r,
                                        std::initializer_list<std::string_view> feedLayers,
                                        LineEnd& out) {
    // The feed search reaches 5 units further than r.
    const int i = nearReference(cache, c, r + 5, {"Besleme"});
    if (i < 0)
        return std::nullopt;
    const ElementRecord& feed = cache.nearInserts[static_cast<size_t>(i)];
    const Point fp{feed.x, feed.y};
    for (const NearSegment& s : cache.nearSegments) {
        bool onLayer = false;
        for (std::string_view l : feedLayers)
            onLayer = onLayer || cacheLayerIs(s.layerName, l);
        if (!onLayer)
            continue;
        // One feed-layer line with either end within 3 units of the feed is enough. The point is
        // then 2.4 from the feed centre towards c. For example, a feed at (0,0) and a click at
        // (10,0) give rotation 0 and the point (2.4, 0).
        if (vuGetDist({s.x1, s.y1}, fp) < 3 || vuGetDist({s.x2, s.y2}, fp) < 3) {
            out.rotation = fullTurn(roundedAngle(fp, c));
            out.at = polarPoint(out.rotation, 2.4f, fp);
            out.onGuide = false;
            return LineEndOutcome::Found;
        }
    }
    // A feed with no connected line refuses the placing rather than returning nothing, so the
    // caller does not go on to the segment step.
    return LineEndOutcome::Refused;
}

std::optional<LineEnd> segmentEndAt(const NearbyGeometry& cache, Point c, double r,
                                    const std::vector<std::string_view>& layers) {
    for (const NearSegment& s : cache.nearSegments) {
        bool onLayer = false;
        for (std::string_view l : layers)
            onLayer = onLayer || cacheLayerIs(s.layerName, l);
        if (!onLayer)
            continue;
        const Point a{s.x1, s.y1}, b{s.x2, s.y2};
        std::optional<Point> end;
        // The start point is tested first. When both ends lie within r, the start wins even if the
        // end is nearer.
        if (vuGetDist(a, c) < r)
            end = a;
        else if (vuGetDist(b, c) < r)
            end = b;
        if (!end)
            continue;
        LineEnd out;
        out.at = *end;
        out.rotation = fullTurn(roundedAngle(*end, c));
        out.onGuide = cacheLayerIs(s.layerName, layer::kWalls);
        return out;
    }
    return std::nullopt;
}

} // namespace dvp
