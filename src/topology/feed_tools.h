// Small tools around feed symbols: attaching a drawing text to a feed symbol as its feed
// record (Click handler of `buat` with two entities selected), the list of feed symbols for
// the junction-box tool (its right button), and the guard that keeps feed symbols from being
// deleted together with other entities.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kTextFirstMessage =
    "Bu işlem için önce yazıyı sonra besleme sembolünü seçiniz.";
inline constexpr const char* kFeedSecondMessage =
    "Bu işlem ikinci olarak besleme sembolünü seçiniz.";
inline constexpr const char* kDeleteFeedsMessage =
    "Birden fazla nesne seçili iken buat veya besleme sembolü silemezsiniz.Silme işlemi iptal "
    "edilecektir.Tek buat veya besleme seçerek tekrar deneyiniz.";
inline constexpr const char* kFeedListCaption = "Beslemeler";

enum class FeedTextOutcome {
    Attached,     // the text became the feed symbol's record
    Refused,      // wrong kinds or order: a message was shown
    NotTwoChosen, // another selection count: the junction-box placement tool is armed
};

// With exactly two entities selected, a text first and a feed symbol second, the text is
// written into the feed symbol's record (30 characters at most; one undo step). The
// selection is cleared afterwards.
FeedTextOutcome attachTextToFeed(Cad& cad, Interaction& ui);

// Every block definition whose trimmed name ends with "Besleme", in the drawing's order.
std::vector<std::string> feedSymbolNames(const Cad& cad);

// On the Delete key: with 2 to 19 entities selected of which one is a feed symbol, the
// message is shown, the command cancelled and true returned (the deletion is refused).
bool refuseFeedDeletion(Cad& cad, Interaction& ui);

// On the entity-picked event: the insertion point of the single selected feed symbol, kept
// so that the lines around it are taken care of when it is erased; reset otherwise.
void notePickedFeed(const Cad& cad, ProgramState& state, EntityId picked);
// On the selection-changed event: a feed symbol that has become the only selected entity
// has its point kept the same way. Nothing is reset, so the point survives until the erase
// command that follows has ended.
void noteOnlySelectedFeed(const Cad& cad, ProgramState& state);

} // namespace dvp
