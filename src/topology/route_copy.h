// The route copy (`yolbul`): when the user's guide line meets an existing installation line,
// a new line is drawn along the picked circuit all the way to its board, offset to the side
// the guide came from, and extended back along the guide to the new consumer. Used by the
// electrical pen. The copy is drawn with the offset of model/offset.h.
#pragma once

#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/trace_state.h"

namespace dvp {

inline constexpr const char* kRouteBrokenMessage = "Takip Edilen Linyede Hata";
inline constexpr const char* kRoutePathLostMessage =
    "Linyede hata. Çizimi dwg/dxf ye çevirip, başka bir programda açıp, o programla kaydedip "
    "tekrar Devreplan ile açmış gibi görünüyorsunuz.\n"
    "Devreplan ile çiziminizin tamamını kopyalayıp yeni bir ortama yapıştırıp kaydedin. Sorun "
    "çözülecektir.";
inline constexpr const char* kRouteReversedMessage =
    "Hat oluşturmada hata. Esas alınan hat ters olabilir.Hattı silip tekrar çiziniz.";

// `yolbul`: `picked` is the installation line the guide meets (`ImlecEnt`), `guide` the
// user's plain guide line (`secili`), `pick` the point where it meets it. Resets and fills
// `state`. Returns the new line, or 0 (after its message, or silently when the guide does
// not reach the picked line). One undo step.
EntityId yolbul(Cad& cad, TraceState& state, EntityId picked, EntityId guide, Point pick,
                double offsetDistance, Interaction& ui);

} // namespace dvp
