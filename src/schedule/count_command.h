// The "Linyeleri Say" command (menu `mnusecpanlin`, toolbar button `kes`): counts the first
// selected entity as a board and gives the list window's lines to show. Also the count of
// every board one after another. Both show their progress and can be cancelled between two
// circuits: the board under way is then undone whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schedule/count_board.h"

namespace dvp {

struct CountCommandContext {
    // Saves the drawing when it has unsaved changes (the command saves before counting);
    // returns false when saving failed. Not given: nothing is saved.
    std::function<bool()> saveIfModified;
    // The window caption to put back after the command's progress captions.
    std::string caption;
    LabelIndex* labels = nullptr;
    // countEveryBoard: told each board's result as soon as it is counted.
    std::function<void(const CountResult&)> counted;
};

// The status text of a cancelled count.
inline constexpr const char* kCountCancelled = "Linye sayımı iptal edildi.";

// Runs the command on the current selection. The whole command is one undo step (the board
// total, and a line reversed on the user's answer); a cancelled count leaves none.
CountResult countSelectedBoard(Cad& cad, Interaction& ui, const CountCommandContext& context = {});

// The boards of the drawing (references of blocks named "... Panosu"), in creation order.
std::vector<EntityId> everyBoard(const Cad& cad);

struct EveryBoardCount {
    // One entry per board counted, in order; after a cancel, the cancelled board is last.
    std::vector<CountResult> results;
    bool cancelled = false;
};

// Counts `boards` one after another, each as its own "Linyeleri Say" undo step, with one
// progress bar over all of them ("Sayılıyor: <label> (i/n)"). A board that stops with a
// message does not stop the others. A cancel undoes the board under way whole; the boards
// counted before it keep their totals.
EveryBoardCount countEveryBoard(Cad& cad, Interaction& ui, const std::vector<EntityId>& boards,
                                const CountCommandContext& context = {});

} // namespace dvp
