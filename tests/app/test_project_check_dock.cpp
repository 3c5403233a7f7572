// The findings list of "Proje Denetimi" beside the drawing: filled by the menu entry, a click
// selects the finding's entities, and an edit re-checks the drawing after a short pause.
#include <QListWidget>

#include "app/project_check_dock.h"
#include "calc/project_check.h"
#include "files/drawing_files.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

TEST_F(WindowTest, FindingsListShowsSelectsAndFollowsEdits) {
    DrawingFiles io;
    std::string error;
    ASSERT_TRUE(io.load(cad().drawing(),
                        std::string(DEVREPLAN_SOURCE_DATA_DIR) + "/ornek/ornek.dvp", error))
        << error;
    cad().cadEraseEntity(EntityId{0x307}); // a junction box of ZT1
    ProjectCheckDock* dock = win().projectCheckDock();
    ASSERT_TRUE(dock);
    EXPECT_FALSE(dock->isVisible());

    win().session().menu("mnuprojedenetimi", button::Left);
    ASSERT_TRUE(dock->isVisible());
    QListWidget* list = dock->findingsList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "7 tesisat hattı hiçbir panoya ulaşmıyor.");

    cad().cadUnselectAll();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(cad().cadSelectedCount(), 8u); // seven lines and the board

    // Another box gone: the list follows without a click.
    cad().cadEraseEntity(EntityId{0x31b});
    QTest::qWait(800);
    EXPECT_EQ(list->count(), 2);
}

} // namespace
} // namespace dvp::app::testing
