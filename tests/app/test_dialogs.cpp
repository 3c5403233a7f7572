// The engine dialogs of the workbench: layers, properties, drawing aids, file filters and the
// printed page.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTableWidget>

#include <fstream>

#include "app/drafting_settings_dialog.h"
#include "app/layer_dialog.h"
#include "app/print_support.h"
#include "app/properties_dialog.h"
#include "app/qt_interaction.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

// qtFileFilters reads the text as description|pattern pairs closed by "||". A description that
// already ends in its pattern in parentheses is not given a second one. Semicolons between
// patterns become blanks, and an empty text gives no filters.
TEST(FileFilters, BarSeparatedFiltersBecomeQtFilters) {
    struct Case {
        const char* given;
        QStringList expected;
    };
    const Case cases[] = {
        {"dvp Dosyaları|*.dvp||", {"dvp Dosyaları (*.dvp)"}},
        {"Dwg Dosyaları|*.dwg|Dxf Dosyaları|*.dxf|Dwg veya Dxf Dosyaları|*.dwg;*.dxf||",
         {"Dwg Dosyaları (*.dwg)", "Dxf Dosyaları (*.dxf)",
          "Dwg veya Dxf Dosyaları (*.dwg *.dxf)"}},
        {"Exel Dosyaları(*.xls)|*.xls||", {"Exel Dosyaları (*.xls)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilters(c.given), c.expected) << c.given;
    // filterExtensions takes the patterns in a Qt filter's parentheses without their "*." part.
    EXPECT_EQ(filterExtensions("Dwg veya Dxf Dosyaları (*.dwg *.dxf)"),
              (QStringList{"dwg", "dxf"}));
}

class LayerDialogTest : public WindowTest {};

// "duvar" gets a line and so is not empty, and "elkDuvar" is made current after it. Each refused
// case expects its own message, and "elkmahal" is the one case expected to go.
TEST_F(LayerDialogTest, DeletesOnlyUnusedLayersThatAreNeitherCurrentNorZero) {
    const LayerId used = cad().cadAddLayer("duvar", 1, kContinuous, 25);
    cad().cadSetCurrentLayer(used);
    cad().cadAddLine(0, 0, 10, 0);
    cad().cadSetCurrentLayer(cad().cadLayerId("elkDuvar"));
    LayerDialog dlg(cad(), win().ui(), nullptr, &win());
    struct Case {
        const char* layer;
        const char* message; // nullptr: deleted
    };
    const Case cases[] = {
        {"0", LayerDialog::kZeroMessage},
        {"elkDuvar", LayerDialog::kCurrentMessage},
        {"duvar", LayerDialog::kNotEmptyMessage},
        {"elkmahal", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared each round so the expected message list holds only this case's answer.
        answers.clearTranscript();
        const bool deleted = dlg.deleteLayer(dlg.rowOf(c.layer));
        EXPECT_EQ(deleted, c.message == nullptr) << c.layer;
        // A layer must still exist exactly when a message refused its deletion.
        EXPECT_EQ(static_cast<bool>(cad().cadLayerId(c.layer)), c.message != nullptr) << c.layer;
        if (c.message)
            EXPECT_EQ(answers.messages(), std::vector<std::string>{c.message}) << c.layer;
    }
    dlg.accept();
}

// Every edit made between opening and accepting the dialog must come back with a single undo, and
// a rejected dialog must leave layers as they were.
TEST_F(LayerDialogTest, EditsAreOneUndoStepAndCancelTakesThemBack) {
    const size_t layers = cad().drawing().layers().size();
    {
        LayerDialog dlg(cad(), win().ui(), nullptr, &win());
        const LayerId added = dlg.addLayer();
        EXPECT_EQ(cad().cadLayerName(added), "Katman1");
        const int row = dlg.rowOf("Katman1");
        dlg.setColour(row, 3);
        dlg.setLineWeight(row, 35);
        dlg.toggleShown(row);
        // The renamed row is the added "Katman1" row. "ELKDUVAR" clashes with "elkDuvar" because
        // names are compared ignoring case, and "a/b" is refused as well.
        EXPECT_FALSE(dlg.renameLayer(row, "ELKDUVAR")); // the name exists (letter case aside)
        EXPECT_FALSE(dlg.renameLayer(row, "a/b"));
        EXPECT_TRUE(dlg.renameLayer(row, "pano"));
        // The row is looked up again by its new name rather than reusing row, since renaming may
        // move it.
        dlg.makeCurrent(dlg.rowOf("pano"));
        dlg.accept();
    }
    const Layer* l = cad().drawing().layer(cad().cadLayerId("pano"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->colour, 3);
    EXPECT_EQ(l->lineWeight, 35);
    EXPECT_TRUE(l->hidden);
    EXPECT_EQ(cad().drawing().currentLayer(), l->handle);
    // One undo step for the whole dialog.
    ASSERT_TRUE(cad().drawing().history().undo());
    EXPECT_FALSE(cad().cadLayerId("pano"));
    EXPECT_EQ(cad().drawing().layers().size(), layers);

    {
        LayerDialog dlg(cad(), win().ui(), nullptr, &win());
        dlg.addLayer();
        dlg.setColour(dlg.rowOf("elkDuvar"), 1);
        // Reject takes back both the added layer and the colour change, so "elkDuvar" keeps colour
        // 7.
        dlg.reject();
    }
    EXPECT_EQ(cad().drawing().layers().size(), layers);
    EXPECT_EQ(cad().drawing().layer(cad().cadLayerId("elkDuvar"))->colour, 7);
}

// Two lines on different layers are selected together, so the layer field shows kVarious. Applying
// sets only the colour and weight that were touched, as one history step.
TEST_F(WindowTest, PropertiesChangeOnlyWhatWasChangedInOneStep) {
    const LayerId a = cad().cadAddLayer("a", 1, kContinuous, 25);
    const LayerId b = cad().cadAddLayer("b", 2, kContinuous, 25);
    cad().cadSetCurrentLayer(a);
    const EntityId l1 = cad().cadAddLine(0, 0, 10, 0);
    cad().cadSetCurrentLayer(b);
    const EntityId l2 = cad().cadAddLine(0, 5, 10, 5);
    cad().cadSelectEntity(l1);
    cad().cadSelectEntity(l2);
    const size_t steps = cad().drawing().history().size();
    {
        PropertiesDialog dlg(cad(), win().ui(), &win());
        EXPECT_EQ(dlg.layerField()->currentText(), QString::fromUtf8(PropertiesDialog::kVarious));
        dlg.setColour(5);
        // The weight entry is chosen by its data value 50, not by its shown text.
        dlg.weightField()->setCurrentIndex(dlg.weightField()->findData(50));
        EXPECT_TRUE(dlg.apply());
    }
    const Entity* e1 = cad().drawing().entity(l1);
    const Entity* e2 = cad().drawing().entity(l2);
    EXPECT_EQ(e1->layer, a); // mixed layers stay as they were
    EXPECT_EQ(e2->layer, b);
    EXPECT_EQ(e1->colour, 5);
    EXPECT_EQ(e2->colour, 5);
    EXPECT_EQ(e1->lineWeight, 50);
    EXPECT_EQ(cad().drawing().history().size(), steps + 1);
    cad().drawing().history().undo();
    // Undo brings back the colour the line had when it was drawn, kColourByLayer.
    EXPECT_EQ(cad().drawing().entity(l1)->colour, kColourByLayer);
}

// A single line shows its end points as fields named by their labels. Apply checks every field
// first: one bad number fails the whole apply, so the valid "12,5" is not written either.
TEST_F(WindowTest, PropertiesOfOneLineEditItsGeometryAndRefuseBadNumbers) {
    const EntityId id = cad().cadAddLine(0, 0, 10, 0);
    cad().cadSelectEntity(id);
    {
        PropertiesDialog dlg(cad(), win().ui(), &win());
        ASSERT_NE(dlg.field("Bitiş X"), nullptr);
        dlg.field("Bitiş X")->setText("12,5");
        dlg.field("Başlangıç Y")->setText("iki");
        EXPECT_FALSE(dlg.apply());
        EXPECT_EQ(answers.messages(), std::vector<std::string>{"Geçersiz değer."});
        EXPECT_EQ(cad().cadLineEnd(id).x, 10); // nothing was changed
        // With the bad field corrected, the comma decimal "12,5" is read as 12.5.
        dlg.field("Başlangıç Y")->setText("-3.5");
        EXPECT_TRUE(dlg.apply());
    }
    EXPECT_EQ(cad().cadLineEnd(id).x, 12.5);
    EXPECT_EQ(cad().cadLineStart(id).y, -3.5);
}

// The dialog turns its check boxes and fields into a DrawingAids. A grid spacing of 0 is refused
// and the old 25 stays, while "22,5" is read with a comma decimal.
TEST(DraftingSettings, FieldsGiveTheAidsAndBadNumbersKeepTheOldValues) {
    testApp();
    DrawingAids aids;
    aids.snapModes = snap::Endpoint;
    aids.gridSpacing = 25;
    aids.polarIncrement = 15;
    DraftingSettingsDialog dlg(aids, nullptr);
    dlg.modeBox(snap::Midpoint)->setChecked(true);
    dlg.modeBox(snap::Endpoint)->setChecked(false);
    dlg.findChild<QLineEdit*>("izgaraAraligi")->setText("0");
    dlg.findChild<QComboBox*>("aciArtisi")->setCurrentText("22,5");
    const DrawingAids got = dlg.aids();
    EXPECT_EQ(got.snapModes, snap::Midpoint);
    EXPECT_EQ(got.gridSpacing, 25);
    EXPECT_EQ(got.polarIncrement, 22.5);
}

// For the area 0..1000 by 0..500, the project scale gives 0.2 × 600 / 25.4 ≈ 4.724 pixels per
// unit, centred on the area's middle.
TEST(PrintPage, ProjectScaleIsAFifthOfAMillimetrePerUnit) {
    Box area;
    area.add(Point{0, 0});
    area.add(Point{1000, 500});
    // 600 dpi: 0.2 mm per unit is 0.2 × 600 / 25.4 pixels.
    const ViewTransform scaled =
        pageView(area, QSizeF(6000, 4000), 600, PrintSettings::Size::ProjectScale);
    EXPECT_NEAR(scaled.scale(), 0.2 * 600 / 25.4, 1e-12);
    EXPECT_EQ(scaled.centre(), (Point{500, 250}));
    // The height alone would allow 4000 × 0.96 / 500 = 7.68 pixels per unit. The width's 5.76 is
    // smaller, so that is the one that fits the page.
    const ViewTransform fitted =
        pageView(area, QSizeF(6000, 4000), 600, PrintSettings::Size::FitPage);
    // The width decides: 96 % of 6000 pixels over 1000 units.
    EXPECT_NEAR(fitted.scale(), 6000 * 0.96 / 1000, 1e-9);
}

// A written PDF starts with the "%PDF-" signature. Writing into a directory that does not exist
// fails and reports the path with the fixed "could not be saved" text.
TEST_F(WindowTest, PdfOfTheDrawingIsWritten) {
    cad().cadAddLine(0, 0, 100, 50);
    cad().cadAddCircle(50, 25, 10);
    const std::filesystem::path pdf = temp.path / "plan.pdf";
    ASSERT_TRUE(win().writePdf(pdf.string()));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_FALSE(win().writePdf((temp.path / "yok" / "plan.pdf").string()));
    EXPECT_EQ(answers.messages().back(),
              (temp.path / "yok" / "plan.pdf").string() + " Dosyasına Kaydedilemedi  ");
}

} // namespace
} // namespace dvp::app::testing

namespace dvp::app::testing {
namespace {

// The preview's menu lists its entries in order, with separators shown as "-". runEntry finds an
// entry by its text; Pan and Zoom set their modes and "Tüm Çizimi Göster" returns to None.
TEST_F(WindowTest, PrintPreviewHasItsContextMenuAndModes) {
    cad().cadAddLine(0, 0, 100, 50);
    QPrinter printer(QPrinter::HighResolution);
    {
        PrintPreview preview(cad(), printer, win().printSettings(), &win());
        QMenu menu;
        preview.fillMenu(menu);
        std::vector<std::string> texts;
        for (QAction* a : menu.actions())
            texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        EXPECT_EQ(texts, (std::vector<std::string>{"Çıkış", "Yazdır", "-", "Tüm Çizimi Göster",
                                                   "Çizimi Büyüt Küçült", "Çizimi Kaydır"}));
        EXPECT_TRUE(preview.runEntry(QString::fromUtf8("Çizimi Kaydır")));
        EXPECT_EQ(preview.mode(), PrintPreview::Mode::Pan);
        EXPECT_TRUE(preview.runEntry(QString::fromUtf8("Çizimi Büyüt Küçült")));
        EXPECT_EQ(preview.mode(), PrintPreview::Mode::Zoom);
        EXPECT_TRUE(preview.runEntry(QString::fromUtf8("Tüm Çizimi Göster")));
        EXPECT_EQ(preview.mode(), PrintPreview::Mode::None);
        // The dialog is shown before the preview is destroyed, so the test covers tearing it down
        // while its window is open.
        preview.dialog()->show();
        QCoreApplication::processEvents();
    } // and it goes away with its window open
}

} // namespace
} // namespace dvp::app::testing
