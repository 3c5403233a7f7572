// Symbol library maintenance: adding the selected block of the drawing to the user's copy of
// the symbol library, renaming a block, and the multi-line text check of the Blok menu.
//
// The library is edited in the scratch drawing. It is the user's copy (the user folder's
// "sembol/sembol.dxf", made from the shipped library on first use): the program's data
// folder is never written. The library's own symbols are never purged, and the file is
// written once, safely, when the new symbol is in; a refusal or a failure leaves it as it was.
#pragma once

#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/data_paths.h"

namespace dvp {

inline constexpr size_t kSymbolNameLimit = 50; // characters

inline constexpr const char* kLibraryManySelected =
    "Birden fazla nesne seçili. Lütfen tek blok seçili iken deneyiniz.";
inline constexpr const char* kLibraryNoBlock =
    "Seçili blok yok. Sembol Dosyasına Eklemek İçin Bir Blok Seçip tekrar deneyiniz.";
inline constexpr const char* kLibraryNotBlock =
    "Seçtiğiniz Nesne Bir Blok Değil.Sembol Dosyasına Eklemek İçin Bir Blok Seçiniz. Bu Blok "
    "Adı Daha Önceden Eklenmiş Olmamalıdır.";
inline constexpr const char* kLibraryNameTooLong =
    "Seçtiğiniz sembolün(blok) Adı 50 karakterden fazla. Bu yüzden sembolün adını kısaltın.\n"
    "Blok Çağır komutu ile gelen pencereden, bloklar butonu ile çıkan pencerede, bloğu seçip "
    "adını değiştirebilirsiniz.\nBu işlem sonlandırılacak.";
inline constexpr const char* kLibraryReplaceQuestion =
    "Seçtiğiniz sembol adında bir sembol dosyanızda var. Sembolü eklerseniz eski sembol yok "
    "olacaktır. Devam etmek istiyor musunuz?";

enum class LibraryAddResult { Added, Refused, Declined, Failed };

// `mnubloksembolekle`: adds the block of the one selected block reference to the library,
// with one reference of it at the origin. A symbol of the same name is replaced after the
// question (No keeps the library as it was).
LibraryAddResult addSelectedBlockToLibrary(Cad& view, Cad& scratch, const DataPaths& paths,
                                           Interaction& ui);

// Removes the library's block of that name (compared ignoring case) with every reference to
// it. True when there was one.
bool blokvarmi(Cad& library, const std::string& name);

inline constexpr const char* kRenameNothingSelected =
    "Seçili nesne Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Blok Seçiniz";
inline constexpr const char* kRenameNotBlock =
    "Seçili nesne blok değil.Lütfen Bu Komutu Çalıştırmadan Önce Bir Blok Seçiniz";
inline constexpr const char* kRenamePrompt = "Sembolün Adını Düzeltiniz";
inline constexpr const char* kRenameTitle = "Blok Adı Değiştirme";
inline constexpr const char* kRenameQuestion =
    "Çizimde ve hafızada bulunan bu ad ile tanımlı tüm blokların adı deiştirilecek.Bundan emin "
    "misiniz?";
inline constexpr const char* kRenameTaken = "Bu ad ile tanımlı başka bir blok var.";

// `mnublkaddeg`: renames the definition of the selected block reference in the drawing
// (every reference follows; the library keeps the old name). True when renamed.
bool renameSelectedBlock(Cad& view, Interaction& ui);

inline constexpr const char* kNoMTextMessage = "Çizimde MLineText (Çok Satırlı Yazı) bulunamadı";

// `mnumlinetextdenetle`: the multi-line text check with its message when there is none.
void mlineTextCheck(Cad& view, Interaction& ui);

} // namespace dvp
