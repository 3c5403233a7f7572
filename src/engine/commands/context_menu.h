// The seven context menus of the drawing view as data: which one applies in the current state
// and its entries (text and what the entry does). The GUI shows them; the command processor
// runs the chosen entry.
#pragma once

#include <string>
#include <vector>

namespace dvp {

class Cad;

enum class ContextMenuKind {
    NothingSelected,
    Selected,
    GripEditing,
    PolylineDrawing,
    MultilineDrawing,
    BoundaryDrawing, // a polygon or hatch boundary
    PrintPreview,
};

struct MenuEntry {
    enum class Action {
        Separator,
        Command, // run the engine command `argument`
        Input,   // type `argument` into the command line (" " is Enter)
        Escape,  // cancel the running command
        Gui,     // the GUI's own action named `argument` (a dialog, leaving the preview, printing)
    };
    std::string text;
    Action action = Action::Separator;
    std::string argument;
};

// The entries of a menu in their fixed order, with the texts as overridden on `cad`.
std::vector<MenuEntry> contextMenuEntries(const Cad& cad, ContextMenuKind kind);

// Names of the GUI actions of the menus.
namespace guiaction {
inline constexpr const char* Properties = "properties";
inline constexpr const char* DrawingAids = "drawing-aids";
inline constexpr const char* Options = "options";
inline constexpr const char* LeavePreview = "leave-preview";
inline constexpr const char* Print = "print";
} // namespace guiaction

} // namespace dvp
