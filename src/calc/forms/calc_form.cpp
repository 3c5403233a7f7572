// Positive number fields of the calculation forms (see calc_form.h).
#include "calc/forms/calc_form.h"

#include <cmath>

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp {

std::string positiveValueMessage(const std::string& caption) {
    return caption + " için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı.";
}

std::string nonNegativeValueMessage(const std::string& caption) {
    return caption + " için sıfır ya da daha büyük bir sayı giriniz. Önceki değer geri alındı.";
}

void CalcForm::keepAtLeast(const std::string& name, double value, double minimum,
                           const std::string& message) {
    // A value at or above the minimum leaves the field and the user alone.
    if (value >= minimum)
        return;
    if (hasInteraction())
        ui().message(message);
    // The field is reset to the minimum, not to its last accepted text.
    setText(name, formatNumber(minimum));
}

std::optional<double> CalcForm::positiveField(const std::string& name, const std::string& caption) {
    return numberField(name, caption, false);
}

std::optional<double> CalcForm::nonNegativeField(const std::string& name,
                                                 const std::string& caption) {
    return numberField(name, caption, true);
}

std::optional<double> CalcForm::numberField(const std::string& name, const std::string& caption,
                                            bool zeroAllowed) {
    const std::string typed = text(name);
    auto v = parseDialogNumber(typed);
    // A blank field reads as 0 only where zero is allowed; in a positive field, blank is refused
    // like any other unreadable text.
    if (!v && zeroAllowed && trimBlanks(typed).empty())
        v = 0.0;
    // std::isfinite keeps an infinite or NaN parse out; a negative value is always refused.
    if (v && std::isfinite(*v) && (*v > 0 || (zeroAllowed && *v == 0))) {
        // The typed text as it stands becomes the value that a later refusal puts back.
        m_accepted[name] = typed;
        return v;
    }
    if (hasInteraction())
        ui().message(zeroAllowed ? nonNegativeValueMessage(caption) : positiveValueMessage(caption),
                     "Devreplan", Buttons::Ok, Icon::Warning);
    // A field never accepted before keeps its refused text.
    const auto it = m_accepted.find(name);
    if (it != m_accepted.end())
        setText(name, it->second);
    return std::nullopt;
}

void CalcForm::acceptField(const std::string& name) {
    // This stores the text without checking it, so defaults set by the form become the fallback.
    m_accepted[name] = text(name);
}

} // namespace dvp
