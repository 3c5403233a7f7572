// Undo and redo by transactions: every user command is one step. A step keeps, for each
// object it touched, the state before and after, so undo and redo are exact.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tables.h"

namespace dvp {

class Drawing;

struct DrawingSettings {
    LayerId currentLayer;
    StyleId currentStyle;
    int scale = 1;
};

struct UndoChange {
    enum class Kind : uint8_t { Entity, Layer, Style, Block, Linetype, Settings };
    using State =
        std::variant<std::monostate, Entity, Layer, TextStyle, Block, Linetype, DrawingSettings>;
    Kind kind = Kind::Entity;
    uint32_t key = 0;    // the object's handle
    size_t position = 0; // table position, so a deleted table row comes back in place
    State before;        // monostate: did not exist
    State after;
};

struct UndoStep {
    std::string name;
    std::vector<UndoChange> changes;
};

class UndoHistory {
public:
    explicit UndoHistory(Drawing& d) : m_d(d) {}

    // Opens a transaction; nested begins join the outer one.
    void begin(std::string name);
    // Closes the transaction; an empty one leaves no step.
    void commit();
    // Reverts everything done since the outermost begin and drops it.
    void cancel();
    // Opens the last step again, so that the follow-up work of a command that has just ended
    // becomes part of that command's step; `commit` closes it (and `cancel` would revert the
    // whole step). False, with nothing opened, when a transaction is open or there is no step.
    bool reopenLast();
    bool inTransaction() const { return m_depth > 0; }

    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    std::string undoName() const { return canUndo() ? m_done.back().name : std::string(); }
    bool undo();
    bool redo();
    void clear();
    size_t size() const { return m_done.size(); }

    // Called by the drawing before it changes an object.
    bool recording() const { return m_depth > 0 && m_suspended == 0; }
    bool wants(UndoChange::Kind kind, uint32_t key) const;
    void record(UndoChange change);
    void suspend() { ++m_suspended; }
    void resume() { --m_suspended; }
    bool suspended() const { return m_suspended > 0; }

private:
    void apply(const UndoStep& step, bool forward);

    Drawing& m_d;
    std::vector<UndoStep> m_done;
    std::vector<UndoStep> m_undone;
    UndoStep m_open;
    std::set<std::pair<UndoChange::Kind, uint32_t>> m_recorded;
    int m_depth = 0;
    int m_suspended = 0;
};

// Opens a transaction for the scope and commits it at the end (or cancels it when
// `cancel()` was called).
class Transaction {
public:
    Transaction(Drawing& d, std::string name);
    ~Transaction();
    void cancel() { m_cancel = true; }

private:
    Drawing& m_d;
    bool m_cancel = false;
};

} // namespace dvp
