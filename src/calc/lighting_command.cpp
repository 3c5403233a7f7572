// The full lighting calculation opened from the selections dialog (see lighting_command.h).
#include "calc/lighting_command.h"

namespace dvp {

// Reads the workbook before anything else, so a read failure shows its message and no form opens.
// The catalogue is then handed to the form by move.
std::optional<LightingOutcome> ozelAydinlatmaHesabi(Cad& cad, Interaction& ui,
                                                    const DataPaths& paths,
                                                    const LightingRequest& request) {
    std::string error;
    auto catalogue = loadLightingCatalogue(paths, error);
    if (!catalogue) {
        ui.message(error);
        return std::nullopt;
    }
    AydForm form(cad, paths, std::move(*catalogue));
    // A false `prepare` ends the command with nothing, before the form is shown.
    if (!form.prepare(ui, request))
        return std::nullopt;
    ui.runForm(form);
    if (form.result() != FormResult::Accepted)
        return std::nullopt;
    // Only an accepted form cancels the engine's command and yields its count, label and drawn
    // flag.
    cad.cadCancelCommand();
    return LightingOutcome{form.luminaireCount(), form.label(), form.drawn()};
}

} // namespace dvp
