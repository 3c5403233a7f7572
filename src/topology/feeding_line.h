// The walks along the line that feeds a board: up the single feeding line of a board to the
// feed symbol or board at its far end (`panocikisinibul`, `ucundakinibul`), and along a
// riser from the feed symbol whose riser label names a board to the board at its other end,
// measuring its length (`kolonhattibeslemeboyu`, `beslemeucundangit`). Used by the
// voltage-drop calculation. They run on the whole drawing, compare names ignoring case and
// enter no line twice.
#pragma once

#include <functional>
#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"

namespace dvp {

// What the feeding-line walks return: the length walked (whole units; a fraction is rounded
// at every addition), the label met at the far end ("hata" after a message) and the element
// there.
struct FeedingLine {
    int length = 0;
    std::string label;
    EntityId element;
};

// `panocikisinibul`: the single line on "elkisikhat", "elkprizhat" or a riser layer touching
// the board's insertion point, walked up to its far end. Two or more lines, or none, give
// their message and the label "hata". A board of another kind, or no block reference, gives
// an empty result.
FeedingLine panocikisinibul(Cad& cad, EntityId board, Interaction& ui);

// `ucundakinibul`: walks an unbranched line from `arrival` to the feed symbol or board with
// a label at its far end. A block of that kind without an attribute (a junction box) gives
// its message and "hata".
FeedingLine ucundakinibul(Cad& cad, EntityId line, Point arrival, Interaction& ui);

// The installed power of a board and its demand value, as text (the board totals of the
// demand rules). By default the board's stored total and the tag of its first attribute;
// the calculations pass `countedBoardPower` of the demand rules, which counts the board
// (`panogucu`).
struct BoardPowerText {
    std::string power;
    std::string demand;
};
using BoardPowerOf = std::function<BoardPowerText(EntityId board)>;
BoardPowerText storedBoardPower(const Cad& cad, EntityId board);

// The riser walk's result. `length` is the length in units, or a code: −1 nothing found,
// −2 another element, −5 the riser branches; 0 from `kolonhattibeslemeboyu` when no riser
// label names the board.
struct RiserLength {
    double length = 0;
    std::string boardLabel;
    std::string boardPower;
    std::string boardDemand;
};

// `beslemeucundangit`: adds the line's length, goes on from the end more than 2.5 away from
// `arrival`, through lines and multi-line symbols, to a board.
RiserLength beslemeucundangit(Cad& cad, EntityId line, double length, Point arrival,
                              const BoardPowerOf& powerOf = {});

// `kolonhattibeslemeboyu`: the riser from the feed symbol whose "T:" label names
// `boardName` (any comma-separated item of its first field, ignoring case) to the board at
// its other end; the length rounded to whole units, or a code.
RiserLength kolonhattibeslemeboyu(Cad& cad, const std::string& boardName,
                                  const BoardPowerOf& powerOf = {});

inline constexpr const char* kBoardLineFeedsBoardTail =
    " Panosunu besleyen birden fazla hat var. Sadece bir hat olabilir..Hesap sonlandırılacak..";
inline constexpr const char* kNoLineFeedsBoardTail =
    " Panosunu besleyen bir hat yok.Panoyu beslemelisiniz.Hesap sonlandırılacak..";
inline constexpr const char* kJunctionBoxFeedsBoardMessage =
    "Panoyu beslerken buat kullanmayınız.Besleme kullanınız.Panoyu besleyen hat "
    "dallanmamalıdır.Hesap burada sonlandırılacak. ";
inline constexpr const char* kErrorLabel = "hata";

} // namespace dvp
