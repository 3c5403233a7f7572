// The message window `Mesaj` (caption "Devreplan", modal). Its face `Frame1` is the result list
// of the circuit count: the list `List1` and the button `Command1` "Tamam" that closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/form.h"

namespace dvp {

class MesajForm : public Form {
public:
    MesajForm();
    // The list face with these lines.
    void showList(std::vector<std::string> lines);
};

}  // namespace dvp
