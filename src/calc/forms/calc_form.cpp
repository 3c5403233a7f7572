// Positive number fields of the calculation forms (see calc_form.h).
#include "calc/forms/calc_form.h"

#include <cmath>

#include "engine/interaction.h"
#include "model/numbers.h"

namespace dvp {

std::string positiveValueMessage(const std::string& caption) {
    return caption + " için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı.";
}

std::optional<double> CalcForm::positiveField(const std::string& name,
                                              const std::string& caption) {
    const std::string typed = text(name);
    if (const auto v = parseDialogNumber(typed); v && *v > 0 && std::isfinite(*v)) {
        m_accepted[name] = typed;
        return v;
    }
    if (hasInteraction())
        ui().message(positiveValueMessage(caption), "Devreplan", Buttons::Ok, Icon::Warning);
    const auto it = m_accepted.find(name);
    if (it != m_accepted.end())
        setText(name, it->second);
    return std::nullopt;
}

void CalcForm::acceptField(const std::string& name) { m_accepted[name] = text(name); }

}  // namespace dvp
