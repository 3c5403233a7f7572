// "Özel Aydınlatma Hesabı Yap" of the selections dialog: the luminaire workbook read, the
// dialog `Ayd` prepared for the room and the label, shown modally, and its luminaire count
// handed back for the dialog's count box.
#pragma once

#include <optional>
#include <string>

#include "calc/forms/lighting_form.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/data_paths.h"

namespace dvp {

struct LightingOutcome {
    int count = 0;      // N, for the count box
    std::string label;  // the label chosen in the dialog, for the label box
    bool drawn = false; // the calculation was written into the drawing
};

// Nothing when the workbook cannot be read (with its message), the label gives no lamps or
// no flux, or the dialog was closed without "Tamam". Once it was, the engine's command is
// cancelled.
std::optional<LightingOutcome> ozelAydinlatmaHesabi(Cad& cad, Interaction& ui,
                                                    const DataPaths& paths,
                                                    const LightingRequest& request);

} // namespace dvp
