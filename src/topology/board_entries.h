// Board entries (`linyeleriolustur`, button `SSCommand18`): a stub line and a circuit-take
// feed symbol labelled "L:" + board + "-" + slot for every slot of the selected board, and
// the rewrite of circuit-send labels one firm asked for (its right button).
#pragma once

#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kNoBoardForEntriesMessage =
    "Linyeleri Oluşturulacak Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin.";
inline constexpr const char* kSendLabelRewritePrompt =
    "L:NT4-3 etiket biçimi NT4/L3 biçimine dönüştürülecektir.\r\n"
    "L harfi yerine başka bir harf girebilirsiniz.";
inline constexpr const char* kSendLabelRewriteTitle =
    "ORMEKA'a Özel Linye Gön. ile Beslemede etiket değişikliği";

// `linyeleriolustur` for a board reference: per slot (50·sx / 5 of them, slot 1 at the +θ
// end) a two-vertex line on "elkprizhat" from 10 units outside the edge to the edge, and a
// "Linye Alma ile Besleme" 2.4 beyond its outer end. One undo step. Returns the number of
// stubs drawn.
int linyeleriolustur(Cad& cad, EntityId board, const ProgramState& state);

// The button: the first selected entity must be a board; the caption is put back after.
int boardEntriesCommand(Cad& cad, Interaction& ui, const ProgramState& state);

// The rewrite of the labels of "Linye Gonderme ile Besleme": "L:NT4-3" becomes "NT4/" +
// letter + "3". Returns how many labels changed. One undo step.
int rewriteSendLabels(Cad& cad, const std::string& letter);
// The right button: asks for the letter (default "L"); an empty or cancelled answer does
// nothing.
int sendLabelRewriteCommand(Cad& cad, Interaction& ui);

} // namespace dvp
