// The texts the load schedule commands show, exactly as engineers know them.
#pragma once

namespace dvp::schedmsg {

// Shown by mnutabloekle when nothing is selected.
inline constexpr const char* kNoBoardToAdd =
    "Eklenecek Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin.";
// The \r\n splits each prompt into two lines; requestPoint shows the text, or passes it to the
// point request.
inline constexpr const char* kPlaceSchedule =
    "Yükleme Cetvelinin Yerleştirileceği Yer için çizim üzerinde bir noktaya bir kez tıklayın.\r\n"
    "Bu nokta Cetvelin sol üst köşesi olacaktır.";
inline constexpr const char* kPlaceHeader =
    "Yükleme Cetveli Başlığının Yerleştirileceği Yer için çizim üzerinde bir noktaya tıklayın.\r\n"
    "Bu nokta Cetvelin sol üst köşesi olacaktır.";
inline constexpr const char* kNoBoardForDetail =
    "Detayı Çizilecek Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin.";
inline constexpr const char* kPlaceDetail =
    "Pano detayının çizileceği yer için çizim üzerinde bir noktaya tıklayın.\r\n"
    "Bu nokta panonun sol alt köşesidir.";
// Passed to the count as its foreignLineMessage.
inline constexpr const char* kForeignLine =
    "Bir hata oluştu.Sayılan Panonun üzerinde linyeler dışında tesisat katmanında bir çizgi "
    "olabilir. Lütfen varsa temizleyiniz.";

// The pending point actions of the schedules.
inline constexpr const char* kActionHeader = "10";
// The codes requestPoint stores as the pending point action: "11" for the schedule, "10" for its
// header.
inline constexpr const char* kActionSchedule = "11";
inline constexpr const char* kActionDetail = "13";
inline constexpr const char* kActionSheetTable = "20";

} // namespace dvp::schedmsg
