// The built-in Turkish texts of the engine's commands.
#include "engine/commands/strings_tr.h"

#include <unordered_map>

#include "engine/cad.h"

namespace dvp {

namespace {

// Pairs an id with its built-in text. The texts are string literals, so the pointers stay valid
// for the whole run; this is what lets `table()` keep bare `const char*` values and `defaultText`
// hand out views into them without copying.
struct Entry {
    // The key of the entry. `table()` converts it to `int` before storing it, so the map does not
    // need a hash for the enum type itself.
    Str id;
    // A null-terminated literal from `kTable`. It is never freed or changed, and views returned by
    // `defaultText` point straight into it.
    const char* text;
};

// Prompts name their options in brackets and their default in angle brackets, the way a CAD
// command line shows them; the option words are those of the Opt… group.
constexpr Entry kTable[] = {
    {Str::FirstPoint, "İlk noktayı belirtin:"},
    {Str::NextPointUndo, "Sonraki noktayı belirtin veya [Geri al]:"},
    {Str::NextPointCloseUndo, "Sonraki noktayı belirtin veya [Kapat/Geri al]:"},
    {Str::PlineNext, "Sonraki noktayı belirtin veya [Yay/Kapat/Geri al]:"},
    {Str::PlineArcNext, "Yayın bitiş noktasını belirtin veya [Çizgi/Kapat/Geri al]:"},
    {Str::CornerFirst, "İlk köşe noktasını belirtin:"},
    {Str::CornerOther, "Diğer köşe noktasını belirtin:"},
    {Str::PolygonSides, "Kenar sayısını girin <%1>:"},
    {Str::PolygonCentre, "Çokgenin merkezini belirtin:"},
    {Str::PolygonMode, "Bir seçenek girin [İçten/Dıştan] <%1>:"},
    {Str::PolygonRadius, "Çemberin yarıçapını belirtin:"},
    {Str::CircleCentre, "Çemberin merkezini belirtin veya [3N/2N]:"},
    {Str::CircleRadius, "Çemberin yarıçapını belirtin veya [Çap]:"},
    {Str::CircleDiameter, "Çemberin çapını belirtin:"},
    {Str::CircleDiameterFirst, "Çapın ilk ucunu belirtin:"},
    {Str::CircleDiameterSecond, "Çapın ikinci ucunu belirtin:"},
    {Str::CircleFirst, "Çemberin ilk noktasını belirtin:"},
    {Str::CircleSecond, "Çemberin ikinci noktasını belirtin:"},
    {Str::CircleThird, "Çemberin üçüncü noktasını belirtin:"},
    {Str::ArcStart, "Yayın başlangıç noktasını belirtin:"},
    {Str::ArcSecond, "Yayın ikinci noktasını belirtin:"},
    {Str::ArcEnd, "Yayın bitiş noktasını belirtin:"},
    {Str::ArcCentre, "Yayın merkezini belirtin:"},
    {Str::ArcIncludedAngle, "Yay açısını belirtin:"},
    {Str::ArcLength, "Yay boyunu belirtin:"},
    {Str::StartAngle, "Başlangıç açısını belirtin:"},
    {Str::EndAngle, "Bitiş açısını belirtin:"},
    {Str::EllipseCentre, "Elipsin merkezini belirtin veya [Yay]:"},
    {Str::EllipseAxisEnd, "Eksenin ucunu belirtin:"},
    {Str::EllipseOtherAxis, "Diğer eksenin yarı uzunluğunu belirtin:"},
    {Str::SplineFirst, "Eğrinin ilk noktasını belirtin:"},
    {Str::SplineNext, "Sonraki noktayı belirtin veya [Geri al] <bitir>:"},
    {Str::PointPrompt, "Noktayı belirtin:"},
    {Str::TextStart, "Yazının başlangıç noktasını belirtin:"},
    {Str::TextHeight, "Yazı yüksekliğini belirtin <%1>:"},
    {Str::TextAngle, "Yazının dönme açısını belirtin <%1>:"},
    {Str::EnterText, "Yazıyı Girin:"},
    {Str::MTextCorner, "Yazı alanının ilk köşesini belirtin:"},
    {Str::MTextOtherCorner, "Yazı alanının karşı köşesini belirtin:"},
    {Str::HatchPattern, "Tarama deseninin adını girin <%1>:"},
    {Str::HatchBoundary, "Sınır nesnelerini seçin veya [Çiz]:"},
    {Str::BoundaryNext, "Sonraki noktayı belirtin veya [Kapat/Geri al] <bitir>:"},
    {Str::DimFirstOrigin, "İlk uzatma çizgisinin başlangıcını belirtin:"},
    {Str::DimSecondOrigin, "İkinci uzatma çizgisinin başlangıcını belirtin:"},
    {Str::DimLineLocation, "Ölçü çizgisinin yerini belirtin:"},
    {Str::DimPickCurve, "Bir yay veya çember seçin:"},
    {Str::SelectObjects, "Nesneleri seçin:"},
    {Str::BasePoint, "Temel noktayı belirtin:"},
    {Str::SecondPoint, "İkinci noktayı belirtin:"},
    {Str::SecondPointOrEnd, "İkinci noktayı belirtin veya <bitir>:"},
    {Str::RotateAngle, "Dönme açısını belirtin veya [Referans]:"},
    {Str::ReferenceAngle, "Referans açısını belirtin <0>:"},
    {Str::NewAngle, "Yeni açıyı belirtin:"},
    {Str::ScaleFactor, "Ölçek çarpanını belirtin veya [Referans]:"},
    {Str::ReferenceLength, "Referans uzunluğunu belirtin <1>:"},
    {Str::NewLength, "Yeni uzunluğu belirtin:"},
    {Str::MirrorFirst, "Aynalama çizgisinin ilk noktasını belirtin:"},
    {Str::MirrorSecond, "Aynalama çizgisinin ikinci noktasını belirtin:"},
    {Str::MirrorErase, "Kaynak nesneler silinsin mi? [Evet/Hayır] <Hayır>:"},
    {Str::TrimEdges, "Kesici kenarları seçin veya <hepsi için Enter>:"},
    {Str::TrimPick, "Kırpılacak nesneyi seçin:"},
    {Str::ExtendEdges, "Sınır kenarlarını seçin veya <hepsi için Enter>:"},
    {Str::ExtendPick, "Uzatılacak nesneyi seçin:"},
    {Str::BlockName, "Blok adını girin:"},
    {Str::BlockBase, "Blok temel noktasını belirtin:"},
    {Str::InsertName, "Eklenecek bloğun adını girin:"},
    {Str::InsertPoint, "Ekleme noktasını belirtin:"},
    {Str::InsertScale, "Ölçek çarpanını girin <1>:"},
    {Str::InsertAngle, "Dönme açısını belirtin <0>:"},
    {Str::AttributeTag, "Özellik etiketini girin:"},
    {Str::AttributePrompt, "Özellik istemini girin:"},
    {Str::AttributeDefault, "Varsayılan değeri girin:"},
    {Str::AttributeHeight, "Yazı yüksekliğini belirtin <%1>:"},
    {Str::PickBlock, "Bir blok seçin:"},
    {Str::DistanceFirst, "İlk noktayı belirtin:"},
    {Str::DistanceSecond, "İkinci noktayı belirtin:"},
    {Str::PickPolyline, "Bir çoklu çizgi seçin:"},
    {Str::AreaFirst, "İlk köşe noktasını belirtin veya [Nesne]:"},
    {Str::AreaNext, "Sonraki noktayı belirtin veya [Geri al] <toplam>:"},
    {Str::PickClosed, "Kapalı bir nesne seçin:"},
    {Str::ZoomCorner, "Pencerenin ilk köşesini belirtin:"},
    {Str::ZoomOtherCorner, "Pencerenin karşı köşesini belirtin:"},
    {Str::PanBase, "Kaydırma için temel noktayı belirtin:"},
    {Str::PanSecond, "İkinci noktayı belirtin:"},
    {Str::PickEntity, "Nesne seçin:"},
    {Str::PickPoint, "Bir nokta belirtin:"},
    {Str::PasteInsert, "Ekleme noktasını belirtin:"},
    {Str::GripNewPoint, "Yeni noktayı belirtin veya [Nokta Sil/Nokta Ekle]:"},
    {Str::MlineNext, "Sonraki noktayı belirtin veya [Kapat/Geri al/Aralık]:"},
    {Str::MlineSpacing, "Çizgi aralığını girin <%1>:"},
    {Str::ZoomRealtime, "Yakınlaştırmak için yukarı, uzaklaştırmak için aşağı sürükleyin:"},
    {Str::FindTextPrompt, "Aranacak yazıyı girin:"},

    {Str::InvalidValue, "Geçersiz değer."},
    {Str::UnknownCommand, "Bilinmeyen komut: \"%1\""},
    {Str::Repeat, "*Tekrar*"},
    {Str::Cancelled, "*İptal*"},
    {Str::NothingToUndo, "Geri alınacak işlem yok."},
    {Str::NothingToRedo, "Yinelenecek işlem yok."},
    {Str::Undone, "Geri alındı: %1"},
    {Str::Redone, "Yinelendi: %1"},
    {Str::DistanceResult, "Mesafe = %1, Açı = %2°, X farkı = %3, Y farkı = %4"},
    {Str::LengthResult, "Uzunluk = %1"},
    {Str::AreaResult, "Alan = %1, Çevre = %2"},
    {Str::NotMeasurable, "Seçilen nesnenin uzunluğu ölçülemez."},
    {Str::NotClosed, "Seçilen nesne kapalı bir alan çevrelemiyor."},
    {Str::PurgeResult, "%1 blok, %2 katman, %3 yazı stili temizlendi."},
    {Str::BlockExists, "\"%1\" adında bir blok var. Yeniden tanımlansın mı?"},
    {Str::BlockNotFound, "\"%1\" adında bir blok bulunamadı."},
    {Str::BlockNameInvalid,
     "Blok adı geçersiz: boş olamaz ve < > / \\ \" : ; ? * | , = ` karakterlerini içeremez."},
    {Str::NothingSelected, "Seçili nesne yok."},
    {Str::ClipboardEmpty, "Pano boş."},
    {Str::CannotTrim, "Bu nesne kesici kenarlarla kesişmiyor."},
    {Str::CannotExtend, "Bu nesne hiçbir sınır kenarına uzatılamıyor."},
    {Str::NothingJoined, "Birleştirilecek uç uca nesne bulunamadı."},
    {Str::Joined, "%1 nesne birleştirildi."},
    {Str::NothingExploded, "Patlatılabilecek nesne seçilmedi."},
    {Str::Exploded, "%1 nesne patlatıldı."},
    {Str::NotABlock, "Seçilen nesne bir blok değil."},
    {Str::NoAttributes, "Bu bloğun özelliği yok."},
    {Str::NoBoundary, "Kapalı sınır bulunamadı."},
    {Str::TooFewPoints, "Yeterli nokta yok."},
    {Str::Found, "%1 nesne bulundu."},
    {Str::CommandPrefix, "Komut: %1"},
    {Str::PolygonSidesRange, "Kenar sayısı 3 ile 1024 arasında olmalıdır."},
    {Str::CopiedToClipboard, "%1 nesne panoya kopyalandı."},
    {Str::AttributeTagInvalid, "Özellik etiketi boş olamaz ve boşluk içeremez."},
    {Str::BlockEmpty, "Blok yapmak için nesne seçilmedi."},
    {Str::BlockSelfReference, "Bir blok kendi referansını içeremez."},
    {Str::NothingFound, "Aranan yazı bulunamadı."},

    {Str::NameLine, "Çizgi"},
    {Str::NamePolyline, "Çoklu Çizgi"},
    {Str::NameRectangle, "Dikdörtgen"},
    {Str::NamePolygon, "Çokgen"},
    {Str::NameCircle, "Daire"},
    {Str::NameArc, "Yay"},
    {Str::NameEllipse, "Elips"},
    {Str::NameSpline, "Eğri"},
    {Str::NamePoint, "Nokta"},
    {Str::NameText, "Tek Satır Yazı"},
    {Str::NameMText, "Çok Satırlı Yazı"},
    {Str::NameHatch, "Tarama"},
    {Str::NameDimension, "Ölçülendirme"},
    {Str::NameMove, "Taşı"},
    {Str::NameCopy, "Nesne Kopyala"},
    {Str::NameRotate, "Döndür"},
    {Str::NameScale, "Ölçekle"},
    {Str::NameMirror, "Aynala"},
    {Str::NameErase, "Sil"},
    {Str::NameTrim, "Kırp"},
    {Str::NameExtend, "Uzat"},
    {Str::NameExplode, "Patlat"},
    {Str::NameJoin, "Birleştir"},
    {Str::NameUndo, "Geri Al"},
    {Str::NameRedo, "İleri Al"},
    {Str::NameBlock, "Blok Yap"},
    {Str::NameInsert, "Blok Çağır"},
    {Str::NameAttDef, "Özellik Tanımla"},
    {Str::NameAttEdit, "Blok Özelliklerini Düzelt"},
    {Str::NameDistance, "Mesafe Ölç"},
    {Str::NameLength, "Çoklu Çizgi Boyu Ölç"},
    {Str::NameArea, "Alan Ölç"},
    {Str::NamePurge, "Temizle"},
    {Str::NameZoom, "Yakınlaştır"},
    {Str::NamePan, "Çizimi Kaydır"},
    {Str::NamePick, "Seç"},
    {Str::NameCut, "Kes"},
    {Str::NameCopyClip, "Kopyala"},
    {Str::NamePaste, "Yapıştır"},
    {Str::NameGripEdit, "Nokta Düzenle"},
    {Str::NameSelectAll, "Tümünü Seç"},
    {Str::NameMline, "Paralel Çizgi"},
    {Str::NameDrawingAids, "Çizim Yardımcıları"},
    {Str::NameSelectLayer, "Geçerli Katmandakileri Seç"},
    {Str::NameFindText, "Yazı Bul"},

    {Str::MenuRepeat, "*Tekrar*"},
    {Str::MenuZoomExtents, "Tüm Çizimi Göster"},
    {Str::MenuZoomWindow, "Zoom Penceresi"},
    {Str::MenuZoomPrevious, "Önceki Görüntü"},
    {Str::MenuUndo, "Geri Al"},
    {Str::MenuRedo, "Yenile"},
    {Str::MenuProperties, "Özellikler..."},
    {Str::MenuDrawingAids, "Çizim Yardımcıları..."},
    {Str::MenuOptions, "Seçenekler..."},
    {Str::MenuUnselectAll, "Tüm Seçimi Kaldır"},
    {Str::MenuCut, "Kes"},
    {Str::MenuCopyClip, "Kopyala"},
    {Str::MenuCopy, "Nesne Kopyala"},
    {Str::MenuMove, "Taşı"},
    {Str::MenuRotate, "Döndür"},
    {Str::MenuScale, "Ölçekle"},
    {Str::MenuMirror, "Aynala"},
    {Str::MenuExplode, "Patlat"},
    {Str::MenuJoin, "Birleştir"},
    {Str::MenuErase, "Sil"},
    {Str::MenuMakeBlock, "Blok Yap"},
    {Str::MenuPlacePoint, "Nokta Yerleştir"},
    {Str::MenuDeletePoint, "Nokta Sil"},
    {Str::MenuAddPoint, "Nokta Ekle..."},
    {Str::MenuFinish, "Bitir"},
    {Str::MenuFinishClosed, "Kapatarak Bitir"},
    {Str::MenuCompletePolygon, "Poligonu Tamamla"},
    {Str::MenuLineSegments, "Çizgi"},
    {Str::MenuArcSegments, "Yay"},
    {Str::MenuTakeBack, "Gerial"},
    {Str::MenuCancel, "İptal"},
    {Str::MenuGiveUp, "Vazgeç"},
    {Str::MenuLeavePreview, "Çıkış"},
    {Str::MenuPrint, "Yazdır"},
    {Str::MenuRealtimeZoom, "Çizimi Büyüt Küçült"},
    {Str::MenuPan, "Çizimi Kaydır"},

    {Str::OptUndo, "Geri al"},
    {Str::OptClose, "Kapat"},
    {Str::OptArc, "Yay"},
    {Str::OptLine, "Çizgi"},
    {Str::OptThreePoint, "3N"},
    {Str::OptTwoPoint, "2N"},
    {Str::OptDiameter, "Çap"},
    {Str::OptInscribed, "İçten"},
    {Str::OptCircumscribed, "Dıştan"},
    {Str::OptReference, "Referans"},
    {Str::OptYes, "Evet"},
    {Str::OptNo, "Hayır"},
    {Str::OptDraw, "Çiz"},
    {Str::OptObject, "Nesne"},
    {Str::OptDeletePoint, "Nokta Sil"},
    {Str::OptAddPoint, "Nokta Ekle"},
    {Str::OptMove, "Move"},
    {Str::OptSpacing, "Aralık"},
    {Str::OptCompletePolygon, "Poligonu Tamamla"},

    {Str::LabelObjectSnap, "Nesne Yakala F3"},
    {Str::LabelGrid, " Izgara F7"},
    {Str::LabelSnapToGrid, " Izgara Noktası Yakala  F9"},
    {Str::LabelPolar, " Kutupsal İz  F8"},
};

// Builds the lookup from `kTable` once, on the first call, and returns the same map on every later
// call. A function-local static is initialised exactly once even when several threads reach it
// together, so there is no need to call anything first. Lookups then cost a hash probe rather than
// a scan of the whole table.
const std::unordered_map<int, const char*>& table() {
    // The lambda runs immediately, so the map can be `const` and fully built before anyone sees
    // it. There is never a moment where a caller could find it half filled.
    static const std::unordered_map<int, const char*> map = [] {
        // A local map that is filled and then returned into the static. Moving or eliding it means
        // the table is not copied a second time.
        std::unordered_map<int, const char*> m;
        // `emplace` does not overwrite an existing key. If an id appeared twice in `kTable`, the
        // first text would win and the later one would be ignored without notice.
        for (const Entry& e : kTable)
            m.emplace(static_cast<int>(e.id), e.text);
        // The finished map becomes the static's value. From here on it is only read.
        return m;
    }();
    // A reference to the static, so callers share one map and pay nothing per call beyond the
    // first build.
    return map;
}

} // namespace

// The built-in text for `id`. The result is an empty view when the id has no entry, so callers can
// test `empty()` rather than check for null. The view stays valid for the life of the program
// because it points into a literal.
std::string_view defaultText(Str id) {
    // Fetched once per call. The first call in the program also builds the map.
    const auto& t = table();
    // The same `int` conversion as in `table()` must be used here. Otherwise the keys would not
    // match.
    auto it = t.find(static_cast<int>(id));
    // `std::string_view(const char*)` measures the text up to its terminating null. The returned
    // length is therefore the literal's byte count, which includes no terminator.
    return it == t.end() ? std::string_view() : std::string_view(it->second);
}

// The text the user sees: a non-empty string from `cad.uiString` replaces the built-in one, and
// anything else falls back to `defaultText`. Because emptiness is the test, an override can never
// blank a message. An id known to neither source gives an empty string.
std::string uiText(const Cad& cad, Str id) {
    // Taken by value, because the result may be returned as it is. When it is, returning the local
    // moves it rather than copying it.
    std::string custom = cad.uiString(static_cast<int>(id));
    // The built-in view is copied into a `std::string` here, so both branches return an owning
    // string. That result outlives any later change to the overrides.
    return custom.empty() ? std::string(defaultText(id)) : custom;
}

// Replaces each `%1`…`%9` in `pattern` with the argument at that position, copying everything else
// as it is. For example, `"Alan = %1, Çevre = %2"` with `{"12", "14"}` gives `"Alan = 12, Çevre =
// 14"`. A placeholder may repeat or come out of order. `%0`, a lone `%` at the end, or a number
// beyond the argument count stays in the output literally.
std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    // Room for the pattern plus a little growth. A longer result just makes the string reallocate,
    // so the 16 only affects speed.
    out.reserve(pattern.size() + 16);
    // A byte-wise scan. The one place where the loop reads ahead is the placeholder check, and
    // that check is guarded by the length test.
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Copied once, because the character is needed both in the test and in the fallthrough
        // append.
        const char c = pattern[i];
        // `i + 1 < pattern.size()` must come first so that a `%` at the very end never reads past
        // the view. Only one digit is read, so `%12` is argument 1 followed by a literal `2`.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // Zero-based index into the arguments: `'1'` gives 0 and `'9'` gives 8.
            const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
            // A number past the end of `args` falls through. The `%` is then copied, and the digit
            // is copied on the next pass as an ordinary character.
            if (k < args.size()) {
                // `initializer_list` has no `operator[]`, hence the pointer arithmetic from
                // `begin()`. Each view is appended as it stands, so an argument containing `%1` is
                // never expanded again.
                out += *(args.begin() + k);
                // Skips the digit, which the loop's own `++i` does not cover.
                ++i;
                // Goes straight to the next character, so the `%` is not appended as well.
                continue;
            }
        }
        // Every byte that is not part of a placeholder is copied unchanged. Letters outside ASCII
        // therefore pass through exactly as they appear in the pattern.
        out += c;
    }
    // A new string. The pattern and the arguments are never modified.
    return out;
}

} // namespace dvp
