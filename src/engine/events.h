// Engine events: what the drawing view reports to the main window, which routes each one
// to the active tool. A headless view emits the same events, so every tool can be tested
// without a screen.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/handle.h"

namespace dvp {

enum class EventType {
    DrawingProgress, // state, percent
    FileProgress,    // saving, state, percent
    MouseMove,
    MouseDown,
    MouseUp,
    DoubleClick,
    KeyDown,      // key, keyFlags
    EntityAdded,  // entity
    CommandStart, // command
    CommandPoint, // command, step, world
    CommandEnd,   // command
    EntityPicked, // entity
    EntityEdit,   // entity
    ScheduleAction,
    SelectionChanged,
    Repaint,
};

// Mouse buttons as the events number them.
namespace button {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
} // namespace button

// Key codes of the key-down event (the usual virtual-key numbers).
namespace key {
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Delete = 46;
inline constexpr int F3 = 114;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F9 = 120;
inline constexpr int F11 = 122;
} // namespace key

struct EngineEvent {
    EventType type = EventType::Repaint;
    int button = 0;
    bool shift = false;
    int winX = 0, winY = 0; // window pixels, origin top left
    Point world;            // drawing coordinates
    double z = 0;
    int key = 0;
    int keyFlags = 0;
    EntityId entity;
    std::string command;
    int step = 0;
    int state = 0;
    int percent = 0;
    bool saving = false;
};

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void onEngineEvent(const EngineEvent& event) = 0;
};

} // namespace dvp
