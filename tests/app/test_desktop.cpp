// The desktop side of the window: the recent drawings in the File menu open what they name.
#include <QMenu>
#include <QMenuBar>

#include <fstream>

#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowTest, RecentDrawingsAreListedInTheFileMenuAndOpenFromThere) {
    const fs::path plan = temp.path / "konut.dvp";
    fs::copy_file(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp", plan);
    fs::create_directories(temp.path / "kullanici");
    std::ofstream(temp.path / "kullanici" / "program.json")
        << R"({"sonDosyalar": [")" << plan.string() << R"(", "/yok/eski.dvp"]})";
    MainWindowOptions o;
    open(o);

    QMenu* recent = win().menuBar()->findChild<QMenu*>("mnusondosyalar");
    ASSERT_NE(recent, nullptr);
    QMenu* file = win().menuBar()->findChild<QMenu*>("mnudosya");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(recent->menuAction()));
    Q_EMIT recent->aboutToShow();
    const QList<QAction*> entries = recent->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(),
              QString("&1 konut.dvp   (%1)").arg(QString::fromStdString(temp.path.string())));
    entries[0]->trigger();
    EXPECT_EQ(win().state().drawingPath, plan.string());
    EXPECT_GT(cad().drawing().entityCount(), 0u);
}

}  // namespace
}  // namespace dvp::app::testing
