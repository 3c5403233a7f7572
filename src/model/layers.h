// Creating the electrical layers (from the layer-defaults rows or the built-in table), the
// base layers of a new drawing, the "Elektrik" text style, the line-weight normalisation
// and the selection of the installation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/layer_table.h"
#include "model/program_state.h"

namespace dvp {

// Gives the definition of a linetype by name from the linetype file, or nothing.
using LinetypeSource = std::function<std::optional<Linetype>(std::string_view name)>;

struct LayerCreation {
    // Where the colours and weights came from.
    enum class Source { Sheet, BuiltIn };
    Source source = Source::BuiltIn;
    // Why the sheet was not used (empty when it was, or when it was not asked for).
    std::string sheetProblem;
    // Layers left uncreated because their linetype could be neither loaded nor found.
    std::vector<std::string> uncreated;
};

// Creates the electrical layers with the colours and weights of `rows` (by position) and
// refreshes `state.layerHandles`. A layer the drawing already has keeps its properties. The
// seven layers with a linetype of their own get it from `linetypes` (or from the drawing's
// own linetype of that name); when neither has it the layer is not created and its handle
// stays 0 unless the drawing already has the layer.
LayerCreation createElectricalLayers(Cad& cad, ProgramState& state, const LayerDefaults& rows,
                                     const LinetypeSource& linetypes);

// The question asked before the layers are created with the built-in values.
inline constexpr const char* kDefaultLayersQuestion =
    "Katmanlar varsayılan değerlerine ayarlanacak. Emin misiniz?";
inline constexpr const char* kDefaultLayersTitle = "Katman Ayarları";

// Whether the electrical layers exist (the socket layer is there).
bool electricalLayersExist(const Cad& cad);

// Asks the question above (Yes/No, No by default) and on Yes creates the layers with the
// built-in values. Nothing happens on No.
std::optional<LayerCreation> createDefaultLayers(Cad& cad, ProgramState& state, Interaction& ui,
                                                 const LinetypeSource& linetypes);

// The layers of a new drawing at start-up: "elkDuvar" 7/20, "elkKolon" 2/20, "elkBaca" 2/20,
// "elkTefris" 9/20 (handle kept), "elkmahal" 2/20, "elkkatlar" 7/20; existing ones stay.
void createBaseLayers(Cad& cad, ProgramState& state);

// Obtains the text style "Elektrik" (font "arial"), creating it when absent, and makes it
// the current style.
inline constexpr const char* kElectricalTextStyle = "Elektrik";
StyleId useElectricalTextStyle(Cad& cad);

// Gives every entity on an installation layer the line weight of its layer kind (60 for
// risers, 50 for socket and lighting lines, 30 for symbols, 20 for the weak-current and
// earthing lines) and redraws. Returns how many entities changed. Run by every save.
size_t kalinlikDuzelt(Cad& cad);
// The menu command: the same, then "Çizgi kalınlıkları düzeltildi." and the engine command
// is cancelled.
inline constexpr const char* kWeightsFixedMessage = "Çizgi kalınlıkları düzeltildi.";
size_t kalinlikDuzeltCommand(Cad& cad, Interaction& ui);

// Clears the selection and selects every line, polyline, curve, text and block reference on
// an installation layer or "elkmetin" whose layer is not locked. Returns the count.
size_t selectInstallation(Cad& cad, NameMatch match = NameMatch::Exact);

} // namespace dvp
