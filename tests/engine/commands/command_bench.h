// A drawing with its command processor, a scripted user and an event log, driven by lists of
// events (click, drag, typed text, Enter, Esc) — the way the tool tests are written.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/commands/command_processor.h"
#include "engine/dump.h"
#include "engine/scripted_interaction.h"

namespace dvp::testing {

// Events are stored in arrival order, and each one is then passed to the hook if one is set, so a
// test can react while events are still coming in.
struct EventLog : EventSink {
    std::vector<EngineEvent> events;
    std::function<void(const EngineEvent&)> hook;
    void onEngineEvent(const EngineEvent& e) override {
        events.push_back(e);
        if (hook)
            hook(e);
    }
    // The step numbers of the command-point events of `command`.
    std::vector<int> steps(const std::string& command) const {
        // Step numbers are returned in the order the events were logged, repeats included.
        std::vector<int> out;
        for (const EngineEvent& e : events)
            if (e.type == EventType::CommandPoint && e.command == command)
                out.push_back(e.step);
        return out;
    }
    int count(EventType t) const {
        int n = 0;
        for (const EngineEvent& e : events)
            n += e.type == t;
        return n;
    }
};

// One thing the user does. Coordinates are drawing units; the view shows one unit per pixel
// around the origin unless a test zooms.
struct Act {
    // Point a is used by the pointer acts, b only by Drag, and text only by Run and Type.
    enum Kind { Run, Click, ShiftClick, RightClick, Move, Drag, Type, Enter, Esc } kind;
    Point a, b;
    std::string text;
};
inline Act run(std::string name) {
    return {Act::Run, {}, {}, std::move(name)};
}
inline Act click(double x, double y) {
    return {Act::Click, {x, y}, {}, {}};
}
inline Act shiftClick(double x, double y) {
    return {Act::ShiftClick, {x, y}, {}, {}};
}
inline Act rightClick(double x, double y) {
    return {Act::RightClick, {x, y}, {}, {}};
}
inline Act move(double x, double y) {
    return {Act::Move, {x, y}, {}, {}};
}
inline Act drag(Point from, Point to) {
    return {Act::Drag, from, to, {}};
}
inline Act type(std::string text) {
    return {Act::Type, {}, {}, std::move(text)};
}
inline Act enter() {
    return {Act::Enter, {}, {}, {}};
}
inline Act esc() {
    return {Act::Esc, {}, {}, {}};
}

// Members are destroyed in reverse order, so proc goes before log, ui and cad, and the processor
// never outlives the drawing or interaction it was given.
class Bench {
public:
    Cad cad;
    ScriptedInteraction ui;
    EventLog log;
    std::unique_ptr<CommandProcessor> proc;

    Bench() {
        // The sink is attached before the processor is built, so the log is in place from the
        // processor's first step.
        cad.setEventSink(&log);
        proc = std::make_unique<CommandProcessor>(cad, &ui);
    }
    Drawing& d() { return cad.drawing(); }

    void play(std::initializer_list<Act> acts) {
        for (const Act& a : acts)
            play(a);
    }
    void play(const Act& a) {
        CommandProcessor& p = *proc;
        switch (a.kind) {
        case Act::Run:
            p.runCommand(a.text);
            break;
        case Act::Click:
        case Act::ShiftClick: {
            const bool shift = a.kind == Act::ShiftClick;
            // The pointer moves to the spot before the press, and the same shift flag goes with
            // the move, press and release.
            p.pointerMove(a.a, shift);
            p.pointerPress(a.a, button::Left, shift);
            p.pointerRelease(a.a, button::Left, shift);
            break;
        }
        case Act::RightClick:
            p.pointerMove(a.a);
            p.pointerPress(a.a, button::Right);
            p.pointerRelease(a.a, button::Right);
            break;
        case Act::Move:
            p.pointerMove(a.a);
            break;
        case Act::Drag:
            // A drag presses at the start, passes the midpoint, then releases at the end. For
            // example, (0,0) to (10,4) moves via (5,2), so the processor sees movement while the
            // button is held.
            p.pointerMove(a.a);
            p.pointerPress(a.a, button::Left);
            p.pointerMove({(a.a.x + a.b.x) / 2, (a.a.y + a.b.y) / 2});
            p.pointerMove(a.b);
            p.pointerRelease(a.b, button::Left);
            break;
        case Act::Type:
            p.submit(a.text);
            break;
        case Act::Enter:
            p.enter();
            break;
        case Act::Esc:
            p.escape();
            break;
        }
    }

    std::vector<std::string> dump() const { return dumpEntities(cad.drawing()); }
    // Returns an empty string when the history has no lines.
    std::string lastLine() const {
        return proc->history().empty() ? std::string() : proc->history().back();
    }
    // A line counts only if it matches a whole history entry exactly.
    bool said(const std::string& line) const {
        for (const std::string& h : proc->history())
            if (h == line)
                return true;
        return false;
    }
};

// The dump of a drawing holding just these entities (built the same way, on layer "0").
inline std::vector<std::string> dumpOf(std::initializer_list<Geometry> geoms) {
    // Each geometry is wrapped in an otherwise default Entity, the same way addEntity builds them.
    Drawing d;
    for (const Geometry& g : geoms) {
        Entity e;
        e.geom = g;
        d.add(std::move(e));
    }
    return dumpEntities(d);
}

// Returns the id that Drawing::add gives the new entity.
inline EntityId addEntity(Drawing& d, Geometry g) {
    Entity e;
    e.geom = std::move(g);
    return d.add(std::move(e));
}

} // namespace dvp::testing
