// The "Linyeleri Say" command (menu `mnusecpanlin`, toolbar button `kes`): counts the first
// selected entity as a board and gives the list window's lines to show.
#pragma once

#include <functional>
#include <string>

#include "schedule/count_board.h"

namespace dvp {

struct CountCommandContext {
    // Saves the drawing when it has unsaved changes (the command saves before counting);
    // returns false when saving failed. Not given: nothing is saved.
    std::function<bool()> saveIfModified;
    // The window caption to put back after the command's progress captions.
    std::string caption;
    LabelIndex* labels = nullptr;
};

// Runs the command on the current selection. The whole command is one undo step (the board
// total, and a line reversed on the user's answer).
CountResult countSelectedBoard(Cad& cad, Interaction& ui, const CountCommandContext& context = {});

} // namespace dvp
