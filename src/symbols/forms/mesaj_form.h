// The message window `Mesaj` (caption "Devreplan", modal) with two faces, one visible at a
// time. `Frame1` is the result list of the circuit count: the list `List1` and the button
// `Command1` "Tamam" that closes it. `Frame2` is the label editor of the luminaire workbook:
// the label is composed from its type, lamp count and lamp power, and `Command2` adds it
// ("Ekle") or changes its row ("Düzelt") in the user's copy of the workbook.
#pragma once

#include <string>
#include <vector>

#include "engine/form.h"
#include "model/data_paths.h"
#include "symbols/luminaire_workbook.h"

namespace dvp {

class MesajForm : public Form {
public:
    MesajForm();
    // The list face with these lines.
    void showList(std::vector<std::string> lines);

    // The label editor adding `label` (`listed` are the labels of the selections dialog's
    // list, which the new one must not repeat).
    void showLabelAdd(const std::string& label, std::vector<std::string> listed,
                      const DataPaths& paths);
    // The label editor changing the row found for the label (position and its cells).
    void showLabelChange(const std::string& label, int position, const LabelRow& row,
                         const DataPaths& paths);

private:
    void buildEditor();
    void fillByForm(const std::string& label);
    void composeMulti();
    void composeSingle();
    void store();

    std::vector<std::string> m_listed;
    const DataPaths* m_paths = nullptr;
};

} // namespace dvp
