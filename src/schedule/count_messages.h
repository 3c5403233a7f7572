// The texts the count of a board's circuits shows: its messages, its question and the words
// of its list, exactly as engineers know them.
#pragma once

namespace dvp::countmsg {

inline constexpr const char* kNoBoardSelected =
    "Linyeleri Sayılacak Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin.";
inline constexpr const char* kOnlyBoards = "Sadece Tablo Seçmelisiniz";
inline constexpr const char* kForeignLine =
    "Bir hata oluştu.Sayılan Panonun üzerinde linyeler dışında tesisat katmanlarından bir çizgi "
    "olabilir. Lütfen varsa temizleyiniz.";
// " Linye gücü " + power + " W Lütfen panonun çıkışındaki seçili linyeyi kontrol ediniz."
inline constexpr const char* kZeroPowerHead = " Linye gücü ";
inline constexpr const char* kZeroPowerTail =
    " W Lütfen panonun çıkışındaki seçili linyeyi kontrol ediniz.";
inline constexpr const char* kReversedQuestion =
    "Seçili hat tersçizilmiş.Sayma sonlandırılacak. Hat düzeltilsin mi?";
inline constexpr const char* kReversedTitle = "Hat Düzeltme";
inline constexpr const char* kBoardNotCounted =
    "Tablolardan birinde linye sayımı yapılmamış. Öncelikle çizimdeki seçili tablo için linye "
    "sayımı yaptırın.";
inline constexpr const char* kMissingCounterpart =
    "Bir beslemeden başka bir beslemeye bağlantı yapılmış ama besleme yok. Seçili beslemenin "
    "nereye gönderildiğini kontrol ediniz ve karşılığını oluşturunuz.\r\n"
    "Besleme cinsi Linye Hattı ise aynı özelliklere sahip, en fazla bir adet başka bir besleme "
    "olmalıdır.";
// B + " Tablosu bulunamadı. ..."
inline constexpr const char* kBoardNotFoundTail =
    " Tablosu bulunamadı. Seçili beslemeden bu tobloya bağlantı yapılmış ama tablo yok. Tablo "
    "adlarınızı kontrol edin.";
// The error of a walk that fails (a double line, a reversed line, a ring): the count's
// own wording, and the wording of the walk the schedules run on the drawing itself.
inline constexpr const char* kWalkErrorCount =
    "Sayma işleminde bir hata oluştu.Çift hat yada hattı ters çizmiş olabilirsiniz. Seçili olan "
    "armatür, priz veya ışık hattını, linyenin tamında denetleyiniz. Varsa çift hat siliniz. "
    "Hatayı giderdikten sonra tekrar saydırınız. ";
inline constexpr const char* kWalkErrorDrawing =
    "Sayma işleminde bir hata oluştu.Çift hat yada hattı ters çizmiş olabilirsiniz. Seçili olan "
    "priz ve ışık hattını linyenin tamında denetleyiniz. Varsa çift hat siliniz. Hatayı "
    "giderdikten sonra tekrar saydırınız. ";

inline constexpr const char* kCaptionSaving = "Dosya Kaydediliyor.";
inline constexpr const char* kCaptionCounting = "Linyeler Sayılıyor.Lütfen Bekleyiniz.";

} // namespace dvp::countmsg
