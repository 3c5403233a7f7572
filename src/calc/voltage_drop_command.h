// The voltage-drop and current check ("Gerilim ve Akım Hesabı", `mnugerakhesap`, button
// `GerilimHesap`): from the selected socket through its circuit, the riser and the main
// feeder, with the dialogs of `frmToprak`, drawn at a picked point.
#pragma once

#include <memory>
#include <string>

#include "calc/forms/frm_toprak.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/label_index.h"

namespace dvp {

inline constexpr const char* kVoltageDropPointAction = "12";
inline constexpr const char* kVoltageDropPointMessage =
    "Gerilim Düşümü ve Akım Kontrolü Hesabının Yerleştirileceği Yer için çizim üzerinde bir "
    "noktaya tıklayın.\r\nBu nokta hesabın sol üst köşesi olacaktır.";

inline constexpr const char* kNothingSelectedMessage =
    "Seçili çizim elemanı yok.Lütfen bir priz seçerek deneyiniz.";
inline constexpr const char* kSeveralSelectedMessage =
    "Birden fazla seçili çizim elemanı var.Lütfen sadece bir priz seçerek deneyiniz.";
inline constexpr const char* kNotSocketMessage = "Lütfen Bir Priz Seçip Öyle deneyiniz";
inline constexpr const char* kEmptyPathMessage =
    "Devreplan ile çiziminizin tamamını kopyalayıp yeni bir ortama yapıştırıp kaydedin. Sorun "
    "çözülecektir.\r\nKritik linyede hata. Çizimi dwg/dxf ye çevirip, başka bir programda "
    "açıp, o programla kaydedip tekrar Devreplan ile açmış gibi görünüyorsunuz.";
inline constexpr const char* kNoRiserTail =
    " çizimde bulunamadı veya kolon hattı yok. Yada kolon hattı beslemesi olmayabilir. Hesaplar "
    "sonlandırılacak. Doğru tablo adıyla yada kolon hattı oluşturarak tekrar deneyiniz.";
inline constexpr const char* kMainBoardProblemMessage =
    "Ana Pano ile ilgili bir sıkıntı var. Lütfen kontrol ediniz.Hesap burada sonlandırılacak.";
inline constexpr const char* kSinglePhaseMainTooLargeMessage =
    "Anabesleme hattı hesaplarınızı Üçfaz olarak tekrar yapınız.Hesap Sonlandırılacak.\r\n"
    "Tek faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur.";
inline constexpr const char* kThreePhaseMainTooLargeMessage =
    "Anabesleme hattı gücünüzü gözden geçiriniz.Hesap Sonlandırılacak.\r\n"
    "Üç faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur.";
inline constexpr const char* kRiserTooLargeMessage =
    "kolon hattı için kesit 35 mm2 den büyük çıkıyor. Hesaplar sonlandırılacak.";
// The label of a feed whose boards are not in the drawing: the critical board is fed
// straight by the main feeder.
inline constexpr const char* kDirectFeedLabel = "T:EAN=EAN";

// What the calculation takes from the program's state.
struct VoltageDropContext {
    double cosPhi = 0.8;  // the power factor kept by the main window
    int demandMethod = 2; // the building demand method of the schedule settings
    // The drawing's index of feed and board labels, when one is kept between commands (the
    // counts on the spot use it); otherwise one is built for the calculation.
    LabelIndex* labels = nullptr;
};

// The menu entry: exactly one socket must be selected (otherwise its message, and the
// engine's command is cancelled). True when the pending action "12" may be set.
bool mnugerakhesap(Cad& cad, Interaction& ui);

// How a calculation ended.
enum class VoltageDropOutcome { NotStarted, Stopped, Drawn };

// The point action "12": the origin is the clicked point minus (400, 50), each coordinate
// rounded; runs the calculation on the selected socket when it is still one. The whole
// calculation is one undo step; what was drawn before a failure stays.
VoltageDropOutcome gerakimbas(Cad& cad, Interaction& ui, Point clicked,
                              std::unique_ptr<FrmToprak>& form,
                              const VoltageDropContext& context = {});

// `gerakimhesap` on `socket` with `origin` as the upper left corner.
VoltageDropOutcome gerakimhesap(Cad& cad, Interaction& ui, EntityId socket,
                                const TableOrigin& origin, FrmToprak& form,
                                const VoltageDropContext& context = {});

} // namespace dvp
