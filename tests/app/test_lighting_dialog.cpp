// The lighting calculation dialog `Ayd` laid out by the generic form dialog: after "Hesapla"
// the fraction and result boxes show the figures. With DEVREPLAN_SHOT_DIR set the dialog is
// also written there as a picture, for a look at it under Xvfb.
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

#include "app/form_dialog.h"
#include "calc/forms/lighting_form.h"
#include "engine/scripted_interaction.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

TEST(LightingDialog, ShowsTheResultOfACalculation) {
    testApp();
    TempDir user;
    Cad cad;
    std::string error;
    const DataPaths paths(DEVREPLAN_SOURCE_DATA_DIR, user.path);
    auto catalogue = loadLightingCatalogue(paths, error);
    ASSERT_TRUE(catalogue) << error;
    ScriptedInteraction ui;
    AydForm form(cad, paths, std::move(*catalogue));
    LightingRequest request;
    request.label = "T1-2x36W";
    request.width = 6;
    request.length = 4;
    ASSERT_TRUE(form.prepare(ui, request));
    ASSERT_TRUE(form.edit("text27", "Büro"));
    ASSERT_TRUE(form.press("Command1"));
    FormDialog dialog(form);
    dialog.refresh();
    dialog.resize(dialog.sizeHint());
    dialog.show();
    QApplication::processEvents();
    // 6 × 4 m, h = 3 − (0 + 0.8) = 2.2: k = 24 / 22 = 1.09, η 0.33 (80/50/10);
    // n = 1.25·24·500 / (0.33·3350) = 13.57; two lamps a luminaire: N = 6.78 → 7.
    auto* n = qobject_cast<QLineEdit*>(dialog.widget("NSonuc"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text(), "7");
    auto* lamps = qobject_cast<QLineEdit*>(dialog.widget("nSonuc"));
    ASSERT_TRUE(lamps);
    EXPECT_EQ(lamps->text(), "=13,57");
    auto* ok = qobject_cast<QPushButton*>(dialog.widget("Command2"));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isEnabled());
    if (const char* dir = std::getenv("DEVREPLAN_SHOT_DIR"))
        dialog.grab().save(
            QString::fromStdString((std::filesystem::path(dir) / "ayd.png").string()));
}

} // namespace
} // namespace dvp::app::testing
