// The neighbourhood cache: the straight segments and the block references around a point,
// rebuilt before every snap or search and never saved. The caller owns the cache.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/transfer.h"
#include "model/element_record.h"

namespace dvp {

// Layer names in the cache keep their first 10 characters: "elkkolonhat3F" is stored as
// "elkkolonha", "elktelefonhat" as "elktelefon". Shorter names are kept as they are (not
// blank-padded), so compare with the name itself ("elksembol").
inline constexpr size_t kNearLayerNameLength = 10;

struct NearSegment {
    std::string layerName;
    EntityId entity; // the entity of the drawing the segment came from
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const NearSegment&) const = default;
};

struct NearbyGeometry {
    std::vector<NearSegment> nearSegments;
    std::vector<ElementRecord> nearInserts; // attrX and attrY are not filled (−1)
    void clear() {
        nearSegments.clear();
        nearInserts.clear();
    }
    bool empty() const { return nearSegments.empty() && nearInserts.empty(); }
};

// Feeds one entity to the cache: a line gives one segment, a polyline one per side (and the
// closing side when closed), a rectangle its four sides, a block reference an entry in
// `nearInserts` and, with `breakUpInserts`, the lines and polyline sides of its definition
// in drawing coordinates (rounded to 2 decimals) on the reference's layer. Other entities
// give nothing. `source` is recorded as the segments' entity (the entity itself when 0).
void collectNearby(NearbyGeometry& cache, const Drawing& d, const Entity& e, bool breakUpInserts,
                   EntityId source = {});

// Rectangle query: empties the cache and collects every entity inside or crossing the
// square of half-size r around (x, y), found through the view in pixels (the square is
// rounded outwards to whole pixels). Block references are broken up unless their layer is
// locked.
void buildNearbyGeometry(NearbyGeometry& cache, const Cad& view, double x, double y, double r);

// The builder through the scratch drawing: empties the scratch drawing and the cache, copies
// the entities of `main` crossing the square into `scratch` through `clip` (overwriting it),
// explodes there the block references not on "elksembol" or "sembol", the curves,
// rectangles and splines, then the polylines, and collects what crosses the square without
// breaking up the remaining references (the symbols). `main` is not changed (nor its
// selection); the cache names the entities of `main` the segments came from.
void buildNearbyGeometryViaScratch(NearbyGeometry& cache, const Cad& main, Cad& scratch,
                                   Clipboard& clip, double x, double y, double r);

} // namespace dvp
