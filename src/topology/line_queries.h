// Small questions about one installation line: the conductor label by what sits at its ends
// (`coklucigiucunabak`) and which of its segments a crossing segment meets (`hangiparca`).
#pragma once

#include <optional>
#include <string>

#include "topology/trace_view.h"

namespace dvp {

// "3x1.5" when a switch or luminaire touches vertex 0 (or, failing anything at vertex 0,
// the last vertex), "3x6" when a board touches vertex 0, else empty.
std::string coklucigiucunabak(const TraceView& view, EntityId line);

// The 1-based number of the first segment of the line that the segment a–b crosses
// (segment crossing of the geometry helpers), or nothing.
std::optional<int> hangiparca(const TraceView& view, EntityId line, Point a, Point b);

} // namespace dvp
