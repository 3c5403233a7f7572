// Selection helpers of the "Seç" menu and the selection buttons: selecting the installation
// or everything else, the symbols of one kind, look-alikes of the selected entity (same layer
// and type, colour and linetype, layer, colour, block), keeping the installation out of a
// selection, moving the selection to the target layer, and tidying the lines of a feed symbol
// that has just been erased. Each works on the drawing's selection and reports through a
// message box, after which the engine command is cancelled.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/program_state.h"
#include "symbols/luminaire_layout.h" // kNoAreaMessage, shared with the counting commands

namespace dvp {

inline constexpr const char* kNoDrawingElementMessage = "Seçili çizim elemanı yok";
inline constexpr const char* kSelectedCountSuffix = " adet çizim elemanı seçildi.";
inline constexpr const char* kSeveralSelectedMessage =
    "Birden fazla nesne seçilmiş.Lütfen sadece bir nesne seçili iken deneyin.";
inline constexpr const char* kNothingSelectedMessage =
    "Seçili nesne yok.Lütfen bir nesne seçip öyle deneyin.";
inline constexpr const char* kNotABlockMessage = "Seçili olon blok değil";
inline constexpr const char* kNoBlockMessage = "Seçili blok yok";
// The captions of the two pick lists.
inline constexpr const char* kElementKindsCaption = "Tesisat Elemanları";
inline constexpr const char* kLayersCaption = "Katmanlar";

// `selectAllInstallation`: clears the selection and selects every line, polyline, curve,
// block reference and text on an unlocked installation layer or "elkmetin" (names compared
// ignoring case); redraws. Returns how many were selected.
size_t selectAllInstallation(Cad& cad);

// The entries of the pick list "Tesisat Elemanları".
std::vector<std::string> elementKindChoices();
// `selectElementKind`: "Pano" stands for "Panosu", "Kutu" for "Kutusu" and "Zayıf Akım
// Sembolleri" for "zyf"; every block reference whose name ends with the last three characters
// of that text is added to the selection ("Kesit" takes every name ending in "sit"). Returns
// how many were added.
size_t selectElementKind(Cad& cad, const std::string& choice);

// `selectNonInstallation`: clears the selection and selects every entity on an unlocked layer
// that carries no installation: neither the socket, lighting, telephone, bell, fire-alarm,
// data, earthing, television, loudspeaker or symbol layer nor a riser layer. Redraws.
size_t selectNonInstallation(Cad& cad);

// `selectSameLayerAndType` (left button of `onceki`): adds every entity on the first selected
// entity's layer with its entity type and says how many that is (the model included); with
// nothing selected says so and clears the selection. Cancels the command.
void selectSameLayerAndType(Cad& cad, Interaction& ui);
// `selectSameColourAndLinetype` (right button of `onceki`): with exactly one entity selected,
// selects instead every entity with its own colour and linetype; with several or none a
// message.
void selectSameColourAndLinetype(Cad& cad, Interaction& ui);
// `selectSameLayer` (left button of `SSCommand3`): with exactly one entity selected, selects
// instead everything on its layer; the current layer stays as it was.
void selectSameLayer(Cad& cad, Interaction& ui);
// `selectSameColour` (right button of `SSCommand3`): as `selectSameColourAndLinetype` by colour
// only.
void selectSameColour(Cad& cad, Interaction& ui);
// `selectSameBlock` (`SSCommand6`): adds every reference of the first selected block and says
// name + " adındaki " + count + " adet blok seçildi.".
void selectSameBlock(Cad& cad, Interaction& ui);
// `keepInstallation` (`SSCommand14`): of two or more selected entities keeps those on an
// installation layer or "elkmetin".
void keepInstallation(Cad& cad, Interaction& ui);

// `moveToTargetLayer` (left button of `tefris`): every selected entity (for a block reference
// its block definition's entities too) goes to the layer named `state.retargetLayerName` with
// that layer's colour, linetype and weight as its own; one undo step. The base layer of the
// default target is made when the drawing lacks it. False when nothing moved.
bool moveToTargetLayer(Cad& cad, Interaction& ui, ProgramState& state);
// The entries of the pick list "Katmanlar": every layer but "elkDuvar", in the drawing's order.
std::vector<std::string> targetLayerChoices(const Cad& cad);
// The tip of `tefris` once a target layer has been chosen.
std::string targetLayerTip(const std::string& layerName);
// The tip of `tefris` before any choice.
inline constexpr const char* kTargetLayerTip =
    "Seçili Elemanların katmanını elktefris katmanına dönüştürür";

// `siliniyor`: after the feed symbol at `p` was erased, the lines that met it are brought back
// onto the point: in the square of half side 2.48 around it, a line's start closer than 4 and
// its end closer than 3 (a polyline's first and last vertex alike) on an installation layer or
// "elkDuvar"; block references other than boards, the bell transformer and `erased` are moved
// onto the point. Clears the selection. Runs inside the caller's undo step. Returns how many
// entities changed.
size_t siliniyor(Cad& cad, Point p, EntityId erased);

} // namespace dvp
