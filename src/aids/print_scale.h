// The project scale and the print area: the button `SSCommand1` shows "50" or "100"; a left
// press halves or doubles the whole drawing about the origin while it holds no installation
// yet, a right press measures the selected rectangle as a paper size at 1/50.
#pragma once

#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kScaleTip = "Proje Ölçeğini Değiştirme veya Yazdırılacak Kağıt Boyutu";
inline constexpr const char* kScaleRefused =
    "Tesisat çizimi yaptıktan sonra bu komutu çalıştıramazsınız.Mimari üzerindeki elektrik "
    "tesisatını sildikten sonra yeniden deneyiniz.";
inline constexpr const char* kScaleToHundred =
    "Bu komut 1-1 cm olan çizimin ölçeğini 1-2 cm yapacaktır.Bu, yazıcıdan 1/50 ölçeğinde "
    "çıktı aldığınızda, 1/100 ölçeği demektir.Devam etmek istiyor musunuz?";
inline constexpr const char* kScaleToFifty =
    "Bu komut 1-2 cm olan çizimin ölçeğini 1-1 cm yapacaktır.Bu, yazıcıdan 1/50 ölçeğinde "
    "çıktı aldığınızda, 1/50 ölçeği demektir. Devam etmek istiyor musunuz?";
inline constexpr const char* kScaleTitle = "Özel Ölçek Değiştirme";

// `changeProjectScale`. True when the drawing was scaled (one undo step).
bool changeProjectScale(Cad& cad, ProgramState& state, Interaction& ui);

// The paper size of a print area w × h drawing units at 1/50, in millimetres, each rounded
// to whole centimetres (halves to the even neighbour).
struct PaperSize {
    int width = 0, height = 0;
};
PaperSize paperSizeOf(double width, double height);

// `measurePrintArea`: the first selected rectangle's paper size, told and written beside it.
// Returns whether the texts were written.
bool measurePrintArea(Cad& cad, Interaction& ui);

} // namespace dvp
