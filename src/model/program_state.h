// The shared program state of the main window: one instance, owned by the main window and
// read by every tool and command (pending point action, picked entity, current symbol
// names, layer handles, power factor, ...).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/handle.h"
#include "model/element_record.h"
#include "model/layer_names.h"
#include "model/nearby_geometry.h"
#include "model/table_writer.h"

namespace dvp {

// Width of the electrical toolbar frame in pixels: collapsed while the drawing is not a
// program drawing, expanded once it is.
inline constexpr int kToolbarCollapsed = 12;
inline constexpr int kToolbarExpanded = 800;

// `selectedFeedPoint` value meaning "no feed symbol selected".
inline constexpr double kNoFeedPoint = 1.011;

struct ProgramState {
    std::string pendingPointAction; // two characters, empty when none
    EntityId pickedEntity;
    uint32_t mainDrawingHandle = 0;
    EntityId editedEntity;
    Point selectedFeedPoint{kNoFeedPoint, kNoFeedPoint};
    bool commandLineOpenPending = false;

    std::string currentSocketName = "Tek Faz Topraklı Priz";
    std::string currentPanelName = "Tali Işık Panosu";
    std::string currentLuminaireName = "Avize Armatür";
    std::string currentWallLuminaireName = "Aplik Armatür";
    std::string currentFeedName = "Buat ile Besleme";
    std::string currentSwitchName = "Adi Anahtar";
    std::string currentWeakCurrentName = "Zil Trafosu zyf";
    std::string currentPushDirection = "İleri";
    std::string retargetLayerName = layer::kFurniture;
    std::string lightingSectionText = "2x1.5"; // 8 characters at most
    float offsetDistance = 5;
    // "Canlandırmaları Kapat": the tools draw no preview while the mouse moves.
    bool previewsOff = false;
    float powerFactor = 0.8f;
    uint8_t scheduleVariant = 1;
    StyleId standardTextStyle;
    // One handle per electrical layer, by layer name (filled when the layers are created).
    std::map<std::string, LayerId> layerHandles;
    // Origin of the table grid, set from the point a pending point action receives.
    TableOrigin tableOrigin;
    // The room of the luminaire layout: the first corner of a dragged or rectangle room, or the
    // first vertex of an outline (the lighting calculation writes its texts from it), the
    // rectangle's second corner, the room's width and length in m (`en`, `boy`), whether it was
    // an outline and the outline's net perimeter in whole metres.
    Point roomReferencePoint;
    Point roomSecondCorner;
    double roomWidth = 0;
    double roomLength = 0;
    bool roomIsOutline = false;
    int32_t roomPerimeter = 0;
    // A corner was reported to a luminaire tool; cleared when the layout dialog opens.
    bool areaPickActive = false;
    // The outline tool's polyline is being drawn.
    bool roomOutlineActive = false;
    // The element being placed or edited, and the neighbourhood cache of the last snap.
    ElementRecord currentElement;
    NearbyGeometry nearbyGeometry;
    // The electrical pen: the entity the next press continues from (0 ends the chain), the
    // layer the guide lines being converted go to, and the lines the last conversion moved.
    EntityId penChainEnd;
    std::string guideTargetLayer = layer::kSocket;
    std::vector<EntityId> convertedLines;

    // The main window's view of the drawing: its path (empty for an unsaved drawing), the
    // electrical toolbar width, whether the tool frames are enabled, the print-scale caption.
    std::string drawingPath;
    int toolbarWidth = kToolbarCollapsed;
    bool toolFramesEnabled = true;
    std::string scaleCaption = "50";
    std::string ownerText; // the installation owner shown in the caption

    // The window caption: "Devreplan (" + owner + ") " + path.
    std::string caption() const { return "Devreplan (" + ownerText + ") " + drawingPath; }
};

} // namespace dvp
