// The route copy (`yolbul`): when the user's guide line meets an existing installation line,
// a new line is drawn along the picked circuit all the way to its board, offset to the side
// the guide came from, and extended back along the guide to the new consumer. Used by the
// electrical pen; also the polyline offset it draws the copy with.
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

// A parallel copy of an open or closed polyline at `distance` on the side of `toward` (the
// polyline case of the offset command): every segment moved sideways, neighbours cut at their
// crossing and joined into one polyline on the current layer with its layer's look. Returns
// the new polyline, or 0 when nothing could be made.
EntityId offsetPolylineTowards(Cad& cad, EntityId polyline, Point toward, double distance);

// `yolbul`: `picked` is the installation line the guide meets (`ImlecEnt`), `guide` the
// user's plain guide line (`secili`), `pick` the point where it meets it. Resets and fills
// `state`. Returns the new line, or 0 (after its message, or silently when the guide does
// not reach the picked line). One undo step.
EntityId yolbul(Cad& cad, TraceState& state, EntityId picked, EntityId guide, Point pick,
                double offsetDistance, Interaction& ui);

}  // namespace dvp
