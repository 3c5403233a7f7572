// The luminaire label ("T1-3x40W", "J-60W"): the only place where a luminaire's power is
// kept. The parser reads the type, the lamp power and the luminaire power out of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/interaction.h"

namespace dvp {

struct LuminaireLabel {
    std::string type;                 // the characters before the first "-"
    std::string lampPower = "0";      // the characters of one lamp's power, in W
    std::string luminairePower = "0"; // lamp count × lamp power in W; "0" means the label failed
    double luminairePowerValue = 0;   // the same as a number
    // The message the parser shows for a faulty label (nothing for a good label, and
    // nothing for a label of three characters or fewer).
    std::optional<std::string> message;
};

inline constexpr const char* kLabelBlankMessage =
    "Etiketin karakteri arasında boşluk bırakmayın.J-60W,N-3x60W gibi kalıpları kullanın.";
inline constexpr const char* kLabelDashMessage =
    "Etikette Lamba tipi ile Lamba sayısı arasında - işareti olmalıdır J-60W yada T1-3x40W "
    "gibi.";
inline constexpr const char* kLabelErrorMessage =
    "Armatür etiketinde bir hata var. Etiketi düzeltmeden bu seçimi kullanmayınız.";

// `parseLuminaireLabel`: type "-" [lamp count ("x", "X" or "*")] lamp power ["W" or "w"].
// The label is trimmed first; the caller's text is not changed.
LuminaireLabel parseLuminaireLabel(std::string_view label);

// The same, showing the parser's message (if any) in an OK box.
LuminaireLabel parseLuminaireLabel(std::string_view label, Interaction& ui);

} // namespace dvp
