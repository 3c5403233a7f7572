// The toggles of the program's own drafting commands on the top frame: offset (`baski`),
// break (`kir`) and corner (`fillet`). Each runs the engine's entity-pick tool while it is
// down and does its work from the points the pick reports; every offset, break or corner is
// one undo step. Also the mirror repair, which listens to every command.
#pragma once

#include "aids/drafting.h"
#include "engine/cad.h"
#include "engine/events.h"
#include "engine/interaction.h"
#include "model/program_state.h"

namespace dvp {

inline constexpr const char* kOffsetDistancePrompt = "Yeni Offset Aralığını Giriniz";
inline constexpr const char* kOffsetDistanceTitle = "Offset Aralığı";

// Starts the entity-pick tool, with the command line emptied.
void startEntityPick(Cad& cad);

// `baski`: the first click picks the entity, the next one tells the side; the entity is
// offset by `offsetDistance` towards it. A right press on the toggle asks for the distance.
class OffsetTool : public EventSink {
public:
    OffsetTool(Cad& cad, ProgramState& state, Interaction& ui)
        : m_cad(cad), m_state(state), m_ui(ui) {}
    void press();
    void askDistance();
    void onEngineEvent(const EngineEvent& e) override;
    bool armed() const { return bool(m_entity); }

private:
    Cad& m_cad;
    ProgramState& m_state;
    Interaction& m_ui;
    EntityId m_entity; // picked, waiting for the side point (`offsetArmed`)
};

// `kir`: each click on a line breaks it at the foot of the perpendicular from the click.
class BreakTool : public EventSink {
public:
    explicit BreakTool(Cad& cad) : m_cad(cad) {}
    void press() { startEntityPick(m_cad); }
    void onEngineEvent(const EngineEvent& e) override;

private:
    Cad& m_cad;
};

// `fillet`: a click on the first line and one on the second bring them to their corner;
// each line keeps the part on the side where it was clicked.
class CornerTool : public EventSink {
public:
    explicit CornerTool(Cad& cad) : m_cad(cad) {}
    void press();
    void onEngineEvent(const EngineEvent& e) override;

private:
    Cad& m_cad;
    EntityId m_first;
    Point m_firstPoint; // `filletFirstPoint`
};

// Repairs the texts of every mirror: a listener of all engine events. The selection is
// remembered when the mirror starts (or, when the entities are chosen inside the command, at
// its first point), its copies are collected as they are added, and when the mirror ends
// with its line given the mirrored texts are made to read normally.
class MirrorRepair : public EventSink {
public:
    explicit MirrorRepair(Cad& cad) : m_cad(cad) {}
    void onEngineEvent(const EngineEvent& e) override;

private:
    Cad& m_cad;
    bool m_inMirror = false;
    MirrorSnapshot m_snapshot; // `mirrorSnapshot`
    std::vector<EntityId> m_added;
    Point m_points[2]; // `mirrorPoints`: the first and second point of the mirror line
    int m_lastStep = 0;
};

} // namespace dvp
