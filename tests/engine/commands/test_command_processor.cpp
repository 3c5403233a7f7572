// The command processor: undo steps, Enter and Esc, events and their step numbers, selection
// by clicks and windows, grips, context menus, keys and the program text typed into it.
#include <gtest/gtest.h>

#include "../builders.h"
#include "command_bench.h"
#include "engine/commands/command_names.h"

namespace dvp {
namespace {

using namespace dvp::testing;

TEST(CommandProcessor, EachCommandIsOneUndoStep) {
    Bench b;
    b.play({run(cmd::Line), type("0,0"), type("10,0"), type("10,10"), type("0,10"), enter()});
    const auto drawn = b.dump();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(b.d().history().size(), 1u);
    EXPECT_EQ(b.d().history().undoName(), "Çizgi");
    b.proc->keyDown('Z', keyflag::Ctrl);
    EXPECT_TRUE(b.dump().empty());
    EXPECT_EQ(b.lastLine(), "Geri alındı: Çizgi");
    b.proc->keyDown('Y', keyflag::Ctrl);
    EXPECT_EQ(b.dump(), drawn);
    b.play({run(cmd::Redo)});
    EXPECT_EQ(b.lastLine(), "Yinelenecek işlem yok.");
}

TEST(CommandProcessor, CancellingUndoesThePartialWork) {
    Bench b;
    b.play({run(cmd::Line), type("0,0"), type("10,0"), type("10,10")});
    EXPECT_EQ(b.d().entityCount(), 2u);
    b.cad.cadCancelCommand();
    EXPECT_EQ(b.d().entityCount(), 0u);
    EXPECT_FALSE(b.d().history().canUndo());
    EXPECT_EQ(b.log.count(EventType::CommandEnd), 1);
}

TEST(CommandProcessor, EnterOnAnEmptyLineRepeatsTheLastCommand) {
    Bench b;
    b.play({run(cmd::Circle), type("0,0"), type("5")});
    EXPECT_EQ(b.proc->activeCommand(), "");
    b.play(enter());
    EXPECT_EQ(b.proc->activeCommand(), cmd::Circle);
    EXPECT_TRUE(b.said("*Tekrar*"));
    b.play({type("20,0"), type("5")});
    EXPECT_EQ(b.d().entityCount(), 2u);
    // The context menu's "*Tekrar*" does the same.
    const auto menu = b.proc->contextMenu();
    ASSERT_EQ(menu.front().text, "*Tekrar*");
    b.proc->runMenuEntry(menu.front());
    EXPECT_EQ(b.proc->activeCommand(), cmd::Circle);
}

TEST(CommandProcessor, CommandPointsCarryTheStepTheCommandMovesOnTo) {
    struct Case {
        const char* command;
        std::vector<Act> acts;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {cmd::Rectangle, {type("0,0"), type("10,10")}, {2, 1}},
        {cmd::Line, {type("0,0"), type("10,0"), type("10,10"), enter()}, {2, 3, 4}},
        {cmd::Arc3P, {type("10,0"), type("0,10"), type("-10,0")}, {2, 3, 1}},
        {cmd::Circle, {type("0,0"), type("3,4")}, {2, 1}},
        {cmd::Mirror, {type("0,0"), type("0,10"), enter()}, {2, 1}},
        {cmd::PickPoint, {click(5, 5)}, {2}},
        {cmd::PickEntity, {click(5, 5), click(500, 500)}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Bench b;
        b.cad.selection().add(b.d().add(line({5, 5}, {6, 6})));
        b.play(run(c.command));
        for (const Act& a : c.acts)
            b.play(a);
        EXPECT_EQ(b.log.steps(c.command), c.steps);
    }
}

TEST(CommandProcessor, EventsComeInOrderAndHandlersMayFeedTheCommand) {
    // The pending point action pattern: a handler takes the first point of the line command,
    // types Enter to end it and draws on its own.
    Bench b;
    std::vector<EventType> order;
    b.log.hook = [&](const EngineEvent& e) {
        order.push_back(e.type);
        if (e.type == EventType::CommandPoint && e.command == cmd::Line) {
            b.cad.cadSetPrompt(" ");
            b.cad.cadAddLine(e.world.x, e.world.y, e.world.x + 50, e.world.y);
        }
    };
    b.play({run(cmd::Line), click(10, 20)});
    EXPECT_EQ(b.proc->activeCommand(), "");
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{10, 20}, {60, 20}}}));
    std::vector<EventType> commandEvents;
    for (EventType t : order)
        if (t == EventType::CommandStart || t == EventType::CommandPoint ||
            t == EventType::CommandEnd)
            commandEvents.push_back(t);
    EXPECT_EQ(commandEvents,
              (std::vector<EventType>{EventType::CommandStart, EventType::CommandPoint,
                                      EventType::CommandEnd}));
    // Program text: "" only clears the command line, a blank is Enter.
    b.log.hook = nullptr;
    b.play({run(cmd::Line), type("0,0")});
    b.cad.cadSetPrompt("");
    EXPECT_EQ(b.proc->activeCommand(), cmd::Line);
    b.cad.cadSetPrompt(" ");
    EXPECT_EQ(b.proc->activeCommand(), "");
}

TEST(CommandProcessor, WindowAndCrossingSelectDifferentSets) {
    Bench b;
    const EntityId inside = b.d().add(line({10, 10}, {20, 10}));
    const EntityId across = b.d().add(line({40, 20}, {80, 20}));
    b.play(drag({0, 0}, {50, 50})); // left to right: only what lies wholly inside
    EXPECT_EQ(b.cad.selection().items(), (std::vector<EntityId>{inside}));
    b.play(esc());
    EXPECT_TRUE(b.cad.selection().empty());
    b.play(drag({50, 50}, {0, 0})); // right to left: whatever the window touches
    EXPECT_EQ(b.cad.selection().items(), (std::vector<EntityId>{inside, across}));
    // Shift+click takes one out again; a plain click adds; click-click makes a window too.
    b.play(shiftClick(60, 20));
    EXPECT_EQ(b.cad.selection().items(), (std::vector<EntityId>{inside}));
    b.play(esc());
    b.play({click(0, 50), click(90, 0)});
    EXPECT_EQ(b.cad.selection().size(), 2u);
    EXPECT_GE(b.log.count(EventType::SelectionChanged), 4);
}

TEST(CommandProcessor, DraggingAGripReshapesEveryEntityOnIt) {
    Bench b;
    b.proc->setGrips(true);
    const EntityId a = b.d().add(line({0, 0}, {100, 0}));
    const EntityId c = b.d().add(line({100, 0}, {100, 100}));
    b.play({click(50, 0), click(100, 50)});
    ASSERT_EQ(b.cad.selection().size(), 2u);
    EXPECT_EQ(b.proc->grips().size(), 6u);
    b.play(drag({100, 0}, {120, 30}));
    EXPECT_EQ(b.d().entity(a)->as<LineGeom>().b, (Point{120, 30}));
    EXPECT_EQ(b.d().entity(c)->as<LineGeom>().a, (Point{120, 30}));
    EXPECT_EQ(b.proc->activeCommand(), "");
    EXPECT_EQ(b.log.count(EventType::EntityEdit), 2);
    // Click the grip, then the new place; Esc in between leaves the line as it was.
    b.play({click(0, 0), esc()});
    EXPECT_EQ(b.d().entity(a)->as<LineGeom>().a, (Point{0, 0}));
    b.play({click(0, 0)});
    EXPECT_EQ(b.proc->contextMenuKind(), ContextMenuKind::GripEditing);
    // The right button opens the grip menu; the grip edit goes on.
    EXPECT_TRUE(b.proc->pointerPress({5, 5}, button::Right).showContextMenu);
    EXPECT_EQ(b.proc->contextMenuKind(), ContextMenuKind::GripEditing);
    b.play({click(-10, -10)});
    EXPECT_EQ(b.d().entity(a)->as<LineGeom>().a, (Point{-10, -10}));
}

TEST(CommandProcessor, ContextMenuFollowsTheState) {
    Bench b;
    EXPECT_EQ(b.proc->contextMenuKind(), ContextMenuKind::NothingSelected);
    const auto idle = b.proc->contextMenu();
    ASSERT_EQ(idle.size(), 12u);
    EXPECT_EQ(idle[2].text, "Tüm Çizimi Göster");
    EXPECT_EQ(idle[1].action, MenuEntry::Action::Separator);
    b.cad.selection().add(b.d().add(line({0, 0}, {10, 0})));
    const auto selected = b.proc->contextMenu();
    EXPECT_EQ(selected.front().text, "Tüm Seçimi Kaldır");
    EXPECT_EQ(selected.back().text, "Blok Yap");
    b.proc->setPrintPreview(true);
    EXPECT_EQ(b.proc->contextMenu().front().text, "Çıkış");
    b.proc->setPrintPreview(false);
    // A right press with nothing running asks for the menu; with a line running it ends it.
    EXPECT_TRUE(b.proc->pointerPress({0, 0}, button::Right).showContextMenu);
    b.play({run(cmd::Polyline), type("0,50"), type("50,50")});
    // A polyline being drawn opens its own menu on the right button instead of ending.
    EXPECT_TRUE(b.proc->pointerPress({9, 9}, button::Right).showContextMenu);
    EXPECT_EQ(b.proc->activeCommand(), cmd::Polyline);
    const auto pline = b.proc->contextMenu();
    EXPECT_EQ(pline[1].text, "Kapatarak Bitir");
    b.proc->runMenuEntry(pline.front()); // "Bitir"
    EXPECT_EQ(b.proc->activeCommand(), "");
    EXPECT_EQ(b.d().entityCount(), 2u);
    b.play({run(cmd::Line), type("0,0"), type("5,5"), rightClick(9, 9)});
    EXPECT_EQ(b.proc->activeCommand(), "");
    // A multiline opens its own menu too.
    b.play({run(cmd::Multiline), type("0,0"), type("50,0")});
    EXPECT_TRUE(b.proc->pointerPress({9, 9}, button::Right).showContextMenu);
    EXPECT_EQ(b.proc->contextMenu()[2].text, "Gerial");
    b.proc->escape();
    // The menu texts can be replaced like every engine string.
    b.cad.cadSetUiString(static_cast<int>(Str::MenuRepeat), "Yinele");
    b.cad.selection().clear();
    EXPECT_EQ(b.proc->contextMenu().front().text, "Yinele");
}

TEST(CommandProcessor, KeysToggleModesAndDeleteMayBeRefused) {
    Bench b;
    const ModeState before = b.proc->modes();
    for (int k : {key::F3, key::F7, key::F8, key::F9, key::F11})
        EXPECT_TRUE(b.proc->keyDown(k));
    const ModeState after = b.proc->modes();
    EXPECT_NE(after.objectSnap, before.objectSnap);
    EXPECT_NE(after.grid, before.grid);
    EXPECT_NE(after.polar, before.polar);
    EXPECT_NE(after.snapToGrid, before.snapToGrid);
    EXPECT_NE(after.crosshair, before.crosshair);

    b.cad.selection().add(b.d().add(line({0, 0}, {10, 0})));
    b.cad.selection().add(b.d().add(line({0, 5}, {10, 5})));
    // The program refuses the deletion from its key handler by cancelling the command.
    b.log.hook = [&](const EngineEvent& e) {
        if (e.type == EventType::KeyDown && e.key == key::Delete)
            b.cad.cadCancelCommand();
    };
    b.proc->keyDown(key::Delete);
    EXPECT_EQ(b.d().entityCount(), 2u);
    b.log.hook = nullptr;
    b.proc->keyDown(key::Delete);
    EXPECT_EQ(b.d().entityCount(), 0u);
}

TEST(CommandProcessor, ViewCommandsRunInsideOthers) {
    Bench b;
    b.d().add(line({0, 0}, {1000, 1000}));
    b.play({run(cmd::Line), type("0,500"), type("ZOOMEXTENTS")});
    EXPECT_EQ(b.proc->activeCommand(), cmd::Line);
    EXPECT_LT(b.cad.view().scale(), 1);
    b.play({type("@100,0"), enter()});
    EXPECT_EQ(b.d().entityCount(), 2u);
    b.play(run(cmd::ZoomPrevious));
    EXPECT_EQ(b.cad.view().scale(), 1);
}

TEST(CommandProcessor, UnknownCommandsAndInvalidInputAreSaid) {
    Bench b;
    EXPECT_FALSE(b.proc->runCommand("CIZ"));
    EXPECT_EQ(b.lastLine(), "Bilinmeyen komut: \"CIZ\"");
    b.play({run("line"), type("abc")}); // names ignore case
    EXPECT_EQ(b.lastLine(), "Geçersiz değer.");
    EXPECT_EQ(b.proc->prompt(), "İlk noktayı belirtin:");
    // A lone distance goes that far towards the cursor.
    b.play({type("0,0"), move(10, 0), type("25"), enter()});
    EXPECT_EQ(b.dump(), dumpOf({LineGeom{{0, 0}, {25, 0}}}));
}

} // namespace
} // namespace dvp
