// What the calculation forms share: reading a number typed with the decimal comma from a
// field, refusing zero and negative values with a message and putting back the last value
// the field was accepted with.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/form.h"

namespace dvp {

// Shown when a length, area, count, section or power factor is zero, negative or not a
// number; the field then gets its previous value back.
std::string positiveValueMessage(const std::string& caption);
// Shown for a negative or unreadable value where 0 means "not used".
std::string nonNegativeValueMessage(const std::string& caption);

class CalcForm : public Form {
public:
    using Form::Form;

protected:
    // The field's number when it is a positive finite number (either decimal separator);
    // otherwise the message above (when the form is shown) and the field's last accepted text
    // is put back. `caption` names the field in the message.
    std::optional<double> positiveField(const std::string& name, const std::string& caption);
    // The same where 0 is allowed (an empty row); an empty field counts as 0.
    std::optional<double> nonNegativeField(const std::string& name, const std::string& caption);
    // Remembers the field's present text as accepted (done for defaults and valid entries).
    void acceptField(const std::string& name);
    // A value below the minimum the calculation found: `message` (when the form is shown) and
    // the field gets the minimum back.
    void keepAtLeast(const std::string& name, double value, double minimum,
                     const std::string& message);

private:
    std::optional<double> numberField(const std::string& name, const std::string& caption,
                                      bool zeroAllowed);
    std::map<std::string, std::string> m_accepted;
};

} // namespace dvp
