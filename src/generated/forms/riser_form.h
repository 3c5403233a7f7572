// The riser page `kolong` of form `Kolon` ("Kolon Şeması"): floors, basements, flats per
// floor, distances, sections and fuses, elevator, intercom or bell. "Tamam" (`Command6`)
// checks the answers and draws the diagram into the target drawing as one undo step.
#pragma once

#include <optional>

#include "engine/cad.h"
#include "engine/form.h"
#include "generated/riser_diagram.h"

namespace dvp {

namespace risermsg {
inline constexpr const char* kTooManyLamps =
    "Bir kattaki merdiven aydınlatması lamba sayısı 10 dan fazla olamaz.";
inline constexpr const char* kTooManyBasements =
    "Bodrumkat sayısı 10 dan büyük olamaz.Yeni bir değer giriniz.";
inline constexpr const char* kTooManyFlats =
    "Bir kattaki daire sayısı 8 den büyük olamaz. Lütfen uygun değerler girin.";
inline constexpr const char* kIntercomInstead =
    "Bir kattaki daire sayısı 2 den büyük ise veya kat sayısı 11 den büyük ise zil hattı "
    "yerine diafon hattı oluşturulur.";
inline constexpr const char* kMissingDistances =
    "Kattaki her daire için AT-ZT arası mesafe yok. Araya virgül koyarak mesafeleri girin.";
inline constexpr const char* kElevatorFuse =
    "Merdiven sigortası asansör sigortasından küçük olamaz. Lütfen uygun değerler girin.";
// A count or distance that is not a whole number in its range.
inline constexpr const char* kBadDistance =
    "AT-ZT ve AT-E.Baca arası mesafeler 0 ile 255 m arasında tam sayı olmalıdır.";
inline constexpr const char* kBadFloors =
    "Normal kat sayısı 0 ile 100 arasında tam sayı olmalıdır.";
inline constexpr const char* kBadBasements =
    "Bodrum kat sayısı 0 ile 10 arasında tam sayı olmalıdır.";
inline constexpr const char* kBadNumber = "Sigorta ve kesit değerleri sayı olmalıdır.";
} // namespace risermsg

class RiserForm : public Form {
public:
    RiserForm();
    // The drawing "Tamam" draws into.
    void setTarget(Cad& cad) { m_cad = &cad; }
    // "Tamam": false when an answer was refused (the form stays open, nothing drawn).
    bool tamam();
    // The options the page's answers give, or nothing after a refusal (message shown).
    std::optional<RiserOptions> readOptions();

private:
    Cad* m_cad = nullptr;
};

} // namespace dvp
