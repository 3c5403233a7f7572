// The luminaire workbook as the symbols use it: the label list of sheet "Sayfa1" (one row per
// label with flux, rod length and the energy-saving flag), the room names of "Sayfa2", and
// adding or changing a label's row in the user's copy (never in the program folder; a failed
// write leaves the old workbook as it was).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/data_paths.h"

namespace dvp {

// One data row of "Sayfa1": columns 0 to 3 as texts.
struct LabelRow {
    std::string label;
    std::string flux;         // lm of one lamp
    std::string rodLength;    // cm
    std::string energySaving; // "E" or "H"
};

// Every non-empty first-column value of "Sayfa1" after its header, trimmed, in row order.
std::vector<std::string> loadLuminaireLabels(const DataPaths& paths);
// The first-column values of "Sayfa2" after its header.
std::vector<std::string> loadRoomNames(const DataPaths& paths);

// The first data row whose trimmed label equals `label` exactly, with its 0-based position
// among the data rows.
std::optional<std::pair<int, LabelRow>> findLabelRow(const DataPaths& paths,
                                                     const std::string& label);

// Appends a row (flux and rod length written as numbers). False with a message on failure.
bool appendLabelRow(const DataPaths& paths, const LabelRow& row, std::string& error);
// Rewrites the data row at `position` (columns written as the texts given). False with a
// message when the row no longer exists or the workbook cannot be written.
bool changeLabelRow(const DataPaths& paths, int position, const LabelRow& row, std::string& error);

} // namespace dvp
