// The state of one trace along installation lines, owned by whoever starts the trace (the
// route copy, the voltage-drop calculation): the path of elements from the starting line to
// the board, the board found, the branch and junction bookkeeping of the board-ward walk and
// the socket power summed downstream of points. The walks only add to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"

namespace dvp {

struct TraceState {
    // Element handles joined by "-", the starting element first.
    std::string pathText;
    EntityId foundBoard;
    // Branches opened by the board-ward walk; the vectors are 1-based (index 0 unused).
    int16_t branchCount = 0;
    std::vector<int16_t> branchFlags{0};  // −1 when the branch was opened
    std::vector<double> branchLengths{0}; // sum of the line lengths walked in the branch
    // Feed symbols at which a junction was opened; 1-based as well.
    int16_t junctionCount = 0;
    std::vector<int16_t> junctionFlags{0};
    // The handles of the path text, parsed: from the starting element to the one at the board.
    std::vector<uint32_t> pathList;
    // Socket power in W summed downstream of a point, by point number.
    std::vector<int32_t> powerAtPoints;

    void reset() { *this = TraceState(); }
    int32_t powerAt(int point) const {
        return point >= 0 && static_cast<size_t>(point) < powerAtPoints.size()
                   ? powerAtPoints[point]
                   : 0;
    }
};

// The path text of a list of handles ("12-40-7").
std::string formatPathText(const std::vector<uint32_t>& handles);

// *Parse path*: the text followed by "--" is cut at each "-"; every non-empty piece is read
// as a handle (its leading number) and appended; the first empty piece ends the scan.
std::vector<uint32_t> parsePathText(std::string_view text);

// Parses the state's path text into its path list.
inline void parsePath(TraceState& state) {
    state.pathList = parsePathText(state.pathText);
}

} // namespace dvp
