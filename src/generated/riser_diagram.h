// The riser diagram ("Kolon Şeması") of a residential building: the supply cable, the main
// board (AT) with its bus bars, one riser per flat with its fuse, meter, cable, residual-
// current relay and flat board, the floor lines and labels, the common board (MT) with the
// stair lighting and the elevator supply, and the bell or intercom system. Everything is
// drawn from the riser library's blocks into a fresh drawing.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"

namespace dvp {

// What the riser page gives the generator, already read and checked.
struct RiserOptions {
    bool threePhaseRisers = false; // "Kolon Hatlarıı Üç Fazlı"
    bool intercom = true;          // "Diafon Hattı Var"; a bell system otherwise
    bool commonThreePhase = false; // "Umumi Pano Hattı Üç Fazlı"
    int normalFloors = 5;          // F
    int basements = 0;             // B
    int flatsPerFloor = 1;         // D
    std::vector<int> distances{1}; // m, main board to the flat board, per flat position
    int shaftDistance = 0;         // m, main board to the electrical shaft
    int stairLamps = 1;            // stair-lighting luminaires per floor, 1..10
    bool mainInBasement = false;   // "Ana Pano Bodrumda"
    bool fuseBeforeMeter = true;   // "KAR öncesi Sigorta var"
    bool elevator = false;
    std::string mainSection = "10", mainFuse = "50";
    std::string riserSection = "6", riserFuse = "25";
    std::string stairSection = "6", stairFuse = "25";
    std::string elevatorSection = "10", elevatorFuse = "40";
};

// Label of above-ground level f (1 = the level of the main board's floor or the basement
// holding it): "Zemin Kat", "1.Kat", ... or, with the main board in the basement,
// "Bodrum Kat", "Zemin Kat", "1.Kat", ...
std::string riserFloorLabel(int level, bool mainInBasement);
// Name of the flat board at position p (1..D) of above-ground level f: "ZT", "NT2", or with
// more than one flat per floor "ZT1", "NT2-1"; "BT" in the basement holding the main board.
std::string riserBoardName(int level, int position, int flatsPerFloor, bool mainInBasement);
// Riser length in m of flat position p on level f: the p-th distance on the first level, plus
// 3 m per floor and the shaft distance above it.
int riserLength(const RiserOptions& o, int level, int position);
// "2x6 mm2 NYY 12 m" (single-phase) or "5x6 mm2 NYY 12 m" (three-phase).
std::string riserCableLabel(const RiserOptions& o, int length);

// Draws the whole diagram into `cad` (layers made when missing, blocks missing from the
// drawing skipped).
void drawRiserDiagram(Cad& cad, const RiserOptions& o);

// Detached single-storey building: the ready-made diagram "tekkat tekfaz kolon" or
// "tekkat üçfaz kolon" inserted at the origin and broken into its parts. False when the
// library lacks it.
bool drawDetachedBuilding(Cad& cad, bool threePhase);

} // namespace dvp
