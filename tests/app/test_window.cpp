// The main window's own handling of the view's events: the Delete guard for feed symbols, the
// mode labels and their keys, the status coordinates, pending point actions, releasing the
// tools, the context menu and the background.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/electrical_toolbar.h"
#include "app/status_panel.h"
#include "app/tool_toggles.h"
#include "engine/commands/command_processor.h"
#include "render/icons.h"
#include "topology/feed_tools.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

// Tests the main window's handling of the view's events through its keys, status panel, router and
// toggles. Each test drives the window as a user would, with key, click or QTest mouse calls. It
// then checks the drawing, the status texts, the queued answers and the window state. Modal popups
// are caught with onNextModal, whose timer is deleted after the click that opens the popup so it
// cannot catch a later one. Where coordinates matter, setView shifts the origin so that a fixed
// pixel lands exactly on a chosen world point.
BlockId addBlock(Cad& cad, const std::string& name) {
    Block b;
    b.name = name;
    Entity c;
    c.geom = CircleGeom{{0, 0}, 2};
    b.entities.push_back(c);
    return cad.drawing().addBlock(b);
}

TEST_F(WindowTest, DeleteRefusesSeveralEntitiesWithAFeedSymbol) {
    struct Case {
        const char* what;
        const char* feedName;
        int feeds;
        int others;
        bool erased;
    };
    // Delete is refused with one message when a feed block is among a few selected entities, and
    // the block name matches in any letter case. A lone feed, a selection with no feed and one
    // feed among twenty entities are all erased without a message.
    const Case cases[] = {
        {"one feed alone", "Buat ile Besleme", 1, 0, true},
        {"a feed and a line", "Buat ile Besleme", 1, 1, false},
        {"two feeds", "Buat ile Besleme", 2, 0, false},
        {"other letter case", "BUAT ILE BESLEME", 1, 2, false},
        {"twenty entities", "Buat ile Besleme", 1, 19, true},
        {"no feed", "", 0, 3, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty drawing, selection and transcript, so its counts and
        // messages belong to it alone.
        cad().cadUnselectAll();
        cad().cadEraseAll();
        answers.clearTranscript();
        // The block is made once per name, and later cases with the same name reuse it.
        if (c.feeds && !cad().cadBlockByName(c.feedName))
            addBlock(cad(), c.feedName);
        for (int i = 0; i < c.feeds; ++i)
            cad().cadSelectEntity(cad().cadInsertBlock(c.feedName, 10.0 * i, 0));
        for (int i = 0; i < c.others; ++i)
            cad().cadSelectEntity(cad().cadAddLine(0, 5.0 * i + 20, 10, 5.0 * i + 20));
        const size_t before = cad().cadEntityCount();
        key(Qt::Key_Delete);
        EXPECT_EQ(cad().cadEntityCount(), c.erased ? 0u : before) << c.what;
        const auto messages = answers.messages();
        if (c.erased)
            EXPECT_TRUE(messages.empty()) << c.what;
        else
            EXPECT_EQ(messages, std::vector<std::string>{kDeleteFeedsMessage}) << c.what;
    }
}

TEST_F(WindowTest, FunctionKeysFlipTheModeLabels) {
    StatusPanel* sp = win().statusPanel();
    struct Case {
        Qt::Key key;
        DrawingMode mode;
    };
    for (const Case& c : {Case{Qt::Key_F3, DrawingMode::ObjectSnap},
                          {Qt::Key_F7, DrawingMode::Grid},
                          {Qt::Key_F8, DrawingMode::Polar},
                          {Qt::Key_F9, DrawingMode::SnapToGrid}}) {
        // Each key flips its mode and the label colour, and a second press restores the mode, so
        // the loop leaves every mode as it found it.
        const bool before = sp->modeOn(c.mode);
        key(c.key);
        EXPECT_NE(sp->modeOn(c.mode), before) << c.key;
        EXPECT_EQ(sp->label(c.mode)->palette().color(QPalette::WindowText),
                  before ? StatusPanel::offColour() : StatusPanel::onColour());
        key(c.key);
        EXPECT_EQ(sp->modeOn(c.mode), before) << c.key;
    }
    // F11 changes no mode label: it turns on the crosshair setting.
    EXPECT_FALSE(cad().settings().crosshair);
    key(Qt::Key_F11);
    EXPECT_TRUE(cad().settings().crosshair);
}

TEST_F(WindowTest, LabelClicksToggleAndOpenSettingsButNotForSnapToGrid) {
    StatusPanel* sp = win().statusPanel();
    // A left click on the Grid label switches both the drawing setting and the label.
    QTest::mouseClick(sp->label(DrawingMode::Grid), Qt::LeftButton);
    EXPECT_TRUE(cad().settings().gridShown);
    EXPECT_TRUE(sp->modeOn(DrawingMode::Grid));

    QString opened;
    // No dialog may open for the snap-to-grid label, so opened stays empty and the unused watch is
    // deleted by hand.
    QPointer<QTimer> watch = onNextModal([&](QWidget* w) { opened = w->objectName(); });
    QTest::mouseClick(sp->label(DrawingMode::SnapToGrid), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    delete watch;

    watch = onNextModal([&](QWidget* w) { opened = w->objectName(); });
    // A right click on another label opens the dialog whose object name is cizimYardimcilari.
    QTest::mouseClick(sp->label(DrawingMode::Polar), Qt::RightButton);
    EXPECT_EQ(opened, "cizimYardimcilari");
    delete watch;
}

TEST_F(WindowTest, StatusBarShowsRoundedCoordinatesWithTheDecimalComma) {
    // The view so placed that one pixel lands on (12.345, -0.5).
    const QPoint at(200, 150);
    // With origin zero and scale 1, toWorld gives the point under the pixel; shifting the origin
    // by the difference puts (12.345, -0.5) exactly under it.
    cad().view().setView({0, 0}, 1);
    const Point w0 = view().toWorld(at);
    cad().view().setView({12.345 - w0.x, -0.5 - w0.y}, 1);
    QTest::mouseMove(&view(), at);
    // At most two decimals, a comma for the point and no trailing zero, so -0.5 shows as -0,5.
    EXPECT_EQ(win().statusPanel()->xText(), "X=12,34");
    EXPECT_EQ(win().statusPanel()->yText(), "Y=-0,5");
}

TEST_F(WindowTest, PendingPointActionTakesTheNextPress) {
    std::optional<Point> got;
    // Action 12 fires on a mouse press and only once, and requesting it shows its prompt as a
    // message.
    win().router().registerPointAction("12", PointActionTrigger::MouseDown,
                                       [&](Point p) { got = p; });
    cad().cadAddLine(0, 20, 30, 20);
    win().router().requestPointAction("12", "Tablonun yerini gösterin.");
    EXPECT_EQ(answers.messages(), std::vector<std::string>{"Tablonun yerini gösterin."});
    // A pixel that lands on (10.5, 20.5), on the line.
    const QPoint at(200, 150);
    cad().view().setView({0, 0}, 1);
    const Point w0 = view().toWorld(at);
    cad().view().setView({10.5 - w0.x, 20.5 - w0.y}, 1);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (Point{10.5, 20.5}));
    // The table origin holds the point in whole units, halves to the even neighbour.
    EXPECT_EQ(win().state().tableOrigin, (TableOrigin{10, 20}));
    EXPECT_TRUE(win().state().pendingPointAction.empty());
    // The press belonged to the action: nothing was selected by it.
    EXPECT_EQ(cad().cadSelectedCount(), 0u);
    // The next press is an ordinary one again.
    got.reset();
    // With the action spent, the same click on the line selects it.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(got);
    EXPECT_EQ(cad().cadSelectedCount(), 1u);
}

TEST_F(WindowTest, PendingPointActionOfTheCommandPointEndsTheLineCommand) {
    std::optional<Point> got;
    // A command-point action starts a command. The click that gives its point ends that command
    // without drawing anything.
    win().router().registerPointAction("13", PointActionTrigger::CommandPoint,
                                       [&](Point p) { got = p; });
    win().router().requestPointAction("13", "Pano detayının yerini gösterin.");
    EXPECT_FALSE(win().processor().activeCommand().empty());
    click({40, 30});
    ASSERT_TRUE(got);
    // The point is only checked to within half a unit here, not exactly.
    EXPECT_NEAR(got->x, 40, 0.5);
    EXPECT_NEAR(got->y, 30, 0.5);
    EXPECT_TRUE(win().state().pendingPointAction.empty());
    EXPECT_TRUE(win().processor().activeCommand().empty());
    EXPECT_EQ(cad().cadEntityCount(), 0u);
}

// Collects the captions of a popup's actions, skipping separators; a widget that is not a QMenu
// gives an empty list.
std::vector<std::string> menuTexts(QWidget* popup) {
    std::vector<std::string> out;
    if (auto* m = qobject_cast<QMenu*>(popup))
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                out.push_back(a->text().toStdString());
    return out;
}

TEST_F(WindowTest, RightClickShowsTheContextMenuOfTheState) {
    std::vector<std::string> shown;
    QPointer<QTimer> watch = onNextModal([&](QWidget* w) { shown = menuTexts(w); });
    // With nothing selected, the menu offers only the view, undo and settings entries.
    click({0, 0}, Qt::RightButton);
    delete watch;
    EXPECT_EQ(shown,
              (std::vector<std::string>{"*Tekrar*", "Tüm Çizimi Göster", "Zoom Penceresi",
                                        "Önceki Görüntü", "Geri Al", "Yenile", "Özellikler...",
                                        "Çizim Yardımcıları...", "Seçenekler..."}));

    cad().cadSelectEntity(cad().cadAddLine(0, 0, 10, 0));
    // With a selection, the menu must start with Tüm Seçimi Kaldır and end with Blok Yap;
    // triggering that first entry inside the handler shows the entry runs.
    watch = onNextModal([&](QWidget* w) {
        shown = menuTexts(w);
        // Choosing an entry runs it.
        for (QAction* a : static_cast<QMenu*>(w)->actions())
            if (a->text() == QString::fromUtf8("Tüm Seçimi Kaldır"))
                a->trigger();
    });
    click({50, 50}, Qt::RightButton);
    delete watch;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Tüm Seçimi Kaldır");
    EXPECT_EQ(shown.back(), "Blok Yap");
    EXPECT_EQ(cad().cadSelectedCount(), 0u);
}

TEST_F(WindowTest, RightPressReleasesTheToolsThePenAfterItsSelection) {
    // Tools are the session's; the window's toggles follow them.
    win().session().addTool({.name = "kalem"});
    win().session().addTool({.name = "priz"});
    ToolToggles& t = win().toggles();
    t.add("kalem", win().electricalToolbar(), toolIcon("line"), "Elektrik Kalemi");
    t.add("priz", win().electricalToolbar(), toolIcon("circle"), "Priz");
    t.setDown("priz", true);
    EXPECT_EQ(win().activeTool(), "priz");
    // A right click, with its menu caught, releases the tool that is down.
    QPointer<QTimer> watch = onNextModal([](QWidget*) {});
    click({0, 0}, Qt::RightButton);
    delete watch;
    EXPECT_FALSE(t.isDown("priz"));

    t.setDown("kalem", true);
    cad().cadSelectEntity(cad().cadAddLine(0, 0, 10, 0));
    watch = onNextModal([](QWidget*) {}, true);
    // With the pen down and a selection, the first right click only clears the selection and the
    // second releases the pen.
    click({50, 50}, Qt::RightButton);
    EXPECT_TRUE(t.isDown("kalem"));
    EXPECT_EQ(cad().cadSelectedCount(), 0u);
    click({50, 50}, Qt::RightButton);
    delete watch;
    EXPECT_FALSE(t.isDown("kalem"));
    // Setting the spare toggle down releases a tool that is down.
    t.setDown("priz", true);
    t.pressSpare();
    EXPECT_TRUE(win().activeTool().empty());
}

TEST_F(WindowTest, BackgroundMenuSwitchesItsCaption) {
    // The caption names the background the action switches to and flips after each trigger.
    QAction* a = win().menuAction("mnuzeminbey");
    EXPECT_EQ(a->text(), QString::fromUtf8("Zemin Beyaz"));
    EXPECT_FALSE(cad().settings().whiteBackground);
    a->trigger();
    EXPECT_TRUE(cad().settings().whiteBackground);
    EXPECT_EQ(a->text(), QString::fromUtf8("Zemin Siyah"));
    // Rendering at once lets a corner pixel show the white background.
    view().renderFrameNow();
    EXPECT_EQ(view().frame().pixelColor(5, 5), QColor(Qt::white));
    a->trigger();
    EXPECT_FALSE(cad().settings().whiteBackground);
    EXPECT_EQ(a->text(), QString::fromUtf8("Zemin Beyaz"));
}

TEST_F(WindowTest, CaptionFollowsTheDrawingPath) {
    win().setDrawingPath("/proje/kat1.dvp");
    EXPECT_EQ(win().windowTitle(), QString("Devreplan () /proje/kat1.dvp"));
    // A progress text replaces it until the operation ends.
    EngineEvent e;
    e.type = EventType::FileProgress;
    e.state = 1;
    e.percent = 40;
    // A progress event with state 1 puts a loading text and its percent in the caption, and state
    // 2 restores the path caption.
    cad().emit(e);
    EXPECT_EQ(win().windowTitle(), QString::fromUtf8("Yükleniyor: 40%"));
    e.state = 2;
    cad().emit(e);
    EXPECT_EQ(win().windowTitle(), QString("Devreplan () /proje/kat1.dvp"));
}

} // namespace
} // namespace dvp::app::testing
