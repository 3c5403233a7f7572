// Entries of the drawing view's context menus.
#include "engine/commands/context_menu.h"

#include "engine/commands/command_names.h"
#include "engine/commands/strings_tr.h"

namespace dvp {

namespace {

using A = MenuEntry::Action;

// One static menu row; contextMenuEntries turns it into a MenuEntry, looking the text up and
// copying the argument.
struct Row {
    Str text; // Str{} for a separator
    A action;
    const char* argument;
};

// The separator row; its empty text and argument are never looked up or used.
constexpr Row kSeparator{Str{}, A::Separator, ""};

// The option words typed for the drawing menus' entries.
constexpr const char* kEnter = " ";

// Each menu's rows in display order. Input rows carry the option word typed on the command line,
// Command rows an engine command name, Gui rows a guiaction name, Escape rows an unused empty
// argument.
std::vector<Row> rows(ContextMenuKind kind) {
    switch (kind) {
    case ContextMenuKind::NothingSelected:
        // Repeat is Input with a blank " ", which the command line reads as Enter.
        return {{Str::MenuRepeat, A::Input, kEnter},
                kSeparator,
                {Str::MenuZoomExtents, A::Command, cmd::ZoomExtents},
                {Str::MenuZoomWindow, A::Command, cmd::ZoomWindow},
                {Str::MenuZoomPrevious, A::Command, cmd::ZoomPrevious},
                kSeparator,
                {Str::MenuUndo, A::Command, cmd::Undo},
                {Str::MenuRedo, A::Command, cmd::Redo},
                kSeparator,
                {Str::MenuProperties, A::Gui, guiaction::Properties},
                {Str::MenuDrawingAids, A::Gui, guiaction::DrawingAids},
                {Str::MenuOptions, A::Gui, guiaction::Options}};
    case ContextMenuKind::Selected:
        // All entries here are engine commands except Properties, which the GUI handles itself.
        return {{Str::MenuUnselectAll, A::Command, cmd::Unselect},
                {Str::MenuProperties, A::Gui, guiaction::Properties},
                kSeparator,
                {Str::MenuCut, A::Command, cmd::CutClip},
                {Str::MenuCopyClip, A::Command, cmd::CopyClip},
                {Str::MenuCopy, A::Command, cmd::Copy},
                {Str::MenuMove, A::Command, cmd::Move},
                {Str::MenuRotate, A::Command, cmd::Rotate},
                {Str::MenuScale, A::Command, cmd::Scale},
                {Str::MenuMirror, A::Command, cmd::Mirror},
                {Str::MenuExplode, A::Command, cmd::Explode},
                {Str::MenuJoin, A::Command, cmd::Join},
                {Str::MenuErase, A::Command, cmd::Erase},
                {Str::MenuMakeBlock, A::Command, cmd::MakeBlock}};
    case ContextMenuKind::GripEditing:
        // Placing the point is Enter; the other entries type their option words into the running
        // grip edit.
        return {{Str::MenuPlacePoint, A::Input, kEnter},
                {Str::MenuDeletePoint, A::Input, "Nokta Sil"},
                kSeparator,
                {Str::MenuAddPoint, A::Input, "Nokta Ekle"}};
    case ContextMenuKind::PolylineDrawing:
        // The polyline menu adds segment-kind and take-back options to the finish options; Cancel
        // escapes the running command.
        return {{Str::MenuFinish, A::Input, kEnter},
                {Str::MenuFinishClosed, A::Input, "Kapat"},
                {Str::MenuCompletePolygon, A::Input, "Poligonu Tamamla"},
                kSeparator,
                {Str::MenuLineSegments, A::Input, "Çizgi"},
                {Str::MenuArcSegments, A::Input, "Yay"},
                {Str::MenuTakeBack, A::Input, "Geri al"},
                kSeparator,
                {Str::MenuCancel, A::Escape, ""}};
    case ContextMenuKind::MultilineDrawing:
        // The same finish, close and take-back rows as the polyline menu, without polygon
        // completion or segment kinds.
        return {{Str::MenuFinish, A::Input, kEnter},
                {Str::MenuFinishClosed, A::Input, "Kapat"},
                {Str::MenuTakeBack, A::Input, "Geri al"},
                kSeparator,
                {Str::MenuCancel, A::Escape, ""}};
    case ContextMenuKind::BoundaryDrawing:
        // Like the polyline menu minus the segment kinds; its last entry has a different label but
        // also escapes.
        return {{Str::MenuFinish, A::Input, kEnter},
                {Str::MenuFinishClosed, A::Input, "Kapat"},
                {Str::MenuCompletePolygon, A::Input, "Poligonu Tamamla"},
                {Str::MenuTakeBack, A::Input, "Geri al"},
                kSeparator,
                {Str::MenuGiveUp, A::Escape, ""}};
    case ContextMenuKind::PrintPreview:
        // No Input rows here: leaving the preview and printing are the GUI's, zooming and panning
        // are engine commands.
        return {{Str::MenuLeavePreview, A::Gui, guiaction::LeavePreview},
                {Str::MenuPrint, A::Gui, guiaction::Print},
                kSeparator,
                {Str::MenuZoomExtents, A::Command, cmd::ZoomExtents},
                {Str::MenuRealtimeZoom, A::Command, cmd::ZoomRealtime},
                {Str::MenuPan, A::Command, cmd::Pan}};
    }
    // Reached only for a value outside the enumerators, giving an empty menu.
    return {};
}

} // namespace

std::vector<MenuEntry> contextMenuEntries(const Cad& cad, ContextMenuKind kind) {
    std::vector<MenuEntry> out;
    for (const Row& r : rows(kind)) {
        // Separators get the text "-" and an empty argument; every other row's text comes from
        // uiText on cad, so overridden texts show.
        if (r.action == A::Separator)
            out.push_back({"-", A::Separator, {}});
        else
            out.push_back({uiText(cad, r.text), r.action, r.argument});
    }
    return out;
}

} // namespace dvp
