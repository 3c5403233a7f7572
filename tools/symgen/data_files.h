// The small data files of the program folder: the luminaire workbook, the linetype file,
// the schedule settings file and the layer lists.
#pragma once

#include <optional>
#include <string>

#include "generated_set.h"

namespace dvp::symgen {

// "aydinlatma.xlsx": "Sayfa1" luminaire labels and "Sayfa2" room names from the tables in
// `defsDir`/aydinlatma, "Sayfa4" the fourteen rows of the built-in layer defaults.
std::optional<GeneratedFile> luminaireWorkbook(const std::string& defsDir, std::string& error);

// "cizgitip.lin" from `defsDir`, refused unless it defines the seven linetypes of the
// electrical layers without a fault.
std::optional<GeneratedFile> linetypeFile(const std::string& defsDir, std::string& error);

// "ayar.ayr" with the default fuse ratings and demand method: name, tab, value, CR LF.
GeneratedFile settingsFile();

// "varsay.ktm" naming the list "Genel", and "Genel.txt" with its name fragments.
GeneratedFile layerListIndex();
std::optional<GeneratedFile> generalLayerList(const std::string& defsDir, std::string& error);

// The text of a file, or nothing with a message.
std::optional<std::string> readText(const std::string& path, std::string& error);

} // namespace dvp::symgen
