// The Layers window: the layer grid (names cut to 14 characters, choosing a layer for the
// selection, the elkDuvar refusal) and the layer-list manager (fragments, lists kept in the
// user's folder, holding a layer hidden, refusals).
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <fstream>

#include "aids/ui/layers_form.h"
#include "app/layer_strip.h"
#include "app/tool_toggles.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

// Tests the Layers window through its form and the layer strip. Plain tests check fragment
// matching, the 14-character grid names and list-name checks. The fixture tests drive the grid and
// the list manager against a live drawing. LayersFormTest writes a program folder before opening
// the window, so every test starts from two lists, Genel and Mimari, and from a user folder that
// gets its copies on first write. The list tests compare the user files byte for byte, while the
// program folder must stay as written.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps the \n endings exactly as written, matching the byte-for-byte reads; the
    // temporary stream is flushed and closed at the end of the statement.
    std::ofstream(p, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LayersFormTest : public WindowTest {
protected:
    void SetUp() override {
        // A program folder with two lists; the user folder gets its copies on first use.
        program = temp.path / "program";
        // The blank line between the two names is expected to vanish from the user copy of this
        // index once the manager rewrites it.
        writeFile(program / "varsay.ktm", "Genel\n\nMimari\n");
        writeFile(program / "Genel.txt", "AKS\n");
        writeFile(program / "Mimari.txt", "MOB\nTEFRIS\n");
        MainWindowOptions o;
        o.fileCommands = false;
        // Program folder first, user folder second; the user folder does not exist yet.
        o.dataPaths = DataPaths(program, temp.path / "kullanici");
        open(o);
    }
    LayersForm& form() { return win().layersForm(); }
    std::filesystem::path program;
};

TEST(LayerLists, FragmentsMatchAnywhereInTheNameWithItsLetterCase) {
    const std::vector<std::string> fragments = {"MOB"};
    // Matching is a plain substring search that keeps letter case: MOB is found at the start,
    // middle and end, but not in lower case or split by a hyphen.
    EXPECT_TRUE(inLayerList("MOBILYA", fragments));
    EXPECT_TRUE(inLayerList("A-MOB-1", fragments));
    EXPECT_TRUE(inLayerList("ESKIMOB", fragments));
    EXPECT_FALSE(inLayerList("mobilya", fragments));
    EXPECT_FALSE(inLayerList("MO-B", fragments));
    // The cut counts characters, not UTF-8 bytes: the dotted and accented letters take more than
    // one byte, yet the cut still falls right after the K, the 14th character.
    EXPECT_EQ(gridName("Çok Uzun Bir Katman Adı"), "Çok Uzun Bir K");
    EXPECT_EQ(gridName("kısa"), "kısa");
    // Empty names, slashes, backslashes, colons, a leading dot and a leading blank are refused,
    // while inner blanks and digits are accepted.
    for (const char* bad : {"", "../x", "a/b", ".gizli", " Genel", "a\\b", "a:b"})
        EXPECT_FALSE(LayerListStore::validListName(bad)) << bad;
    EXPECT_TRUE(LayerListStore::validListName("Kat 1 Mimari"));
}

TEST_F(LayersFormTest, GridCutsLongNamesAndChoosingANameMovesTheSelection) {
    // The name is longer than 14 characters, so its cell shows only the cut form.
    const LayerId target = cad().cadAddLayer("Elektrik Tesisatı Ana", 3, kContinuous, 20);
    const EntityId lines[] = {cad().cadAddLine(0, 0, 10, 0), cad().cadAddLine(0, 5, 10, 5),
                              cad().cadAddLine(0, 9, 10, 9)};
    // These three selected lines should move onto the chosen layer.
    for (EntityId id : lines)
        cad().cadSelectEntity(id);
    form().openLayerGrid(false);
    // The row is looked up by the full name even though the cell shows the cut one.
    const int row = form().gridRowOf("Elektrik Tesisatı Ana");
    ASSERT_GE(row, 0);
    EXPECT_EQ(form().grid()->item(row, LayersForm::ColName)->text(),
              QString::fromUtf8("Elektrik Tesis"));
    // Sorted by name.
    EXPECT_LT(form().gridRowOf("0"), form().gridRowOf("elkDuvar"));
    // A click on the name cell returns true, closes the window, makes the layer current, moves
    // each selected line onto it and clears the selection.
    EXPECT_TRUE(form().gridClicked(row, LayersForm::ColName));
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(cad().drawing().currentLayer(), target);
    // The strip shows the full name, not the grid's cut one.
    EXPECT_EQ(win().layerStrip()->layerName(), QString::fromUtf8("Elektrik Tesisatı Ana"));
    for (EntityId id : lines)
        EXPECT_EQ(cad().drawing().entity(id)->layer, target);
    EXPECT_EQ(cad().cadSelectedCount(), 0u);

    // With the electrical pen active the layer becomes current, the selection stays put.
    win().toggles().add("kalem", &win(), QIcon(), "Elektrik Kalemi");
    win().toggles().setDown("kalem", true);
    cad().cadSelectEntity(lines[0]);
    form().openLayerGrid(false);
    form().gridClicked(form().gridRowOf("elkmahal"), LayersForm::ColName);
    EXPECT_EQ(cad().drawing().currentLayer(), cad().cadLayerId("elkmahal"));
    // The selected line keeps the layer it was given by the first click.
    EXPECT_EQ(cad().drawing().entity(lines[0])->layer, target);
}

TEST_F(LayersFormTest, GridRefusesElkDuvarAndTogglesShownAndLocked) {
    cad().cadSelectEntity(cad().cadAddLine(0, 0, 10, 0));
    form().openLayerGrid(false);
    // The click returns false, leaves exactly one message and does not change the current layer.
    EXPECT_FALSE(form().gridClicked(form().gridRowOf("elkDuvar"), LayersForm::ColName));
    EXPECT_EQ(answers.messages(), std::vector<std::string>{layerlistmsg::kElkDuvarRefused});
    EXPECT_NE(cad().drawing().currentLayer(), cad().cadLayerId("elkDuvar"));

    const int row = form().gridRowOf("elkKolon");
    // Clicks on the shown and locked cells set those flags and, unlike the name cell, leave the
    // window open.
    form().gridClicked(row, LayersForm::ColShown);
    form().gridClicked(row, LayersForm::ColLocked);
    const Layer* l = cad().drawing().layer(cad().cadLayerId("elkKolon"));
    EXPECT_TRUE(l->hidden);
    EXPECT_TRUE(l->locked);
    EXPECT_TRUE(form().isVisible());
    form().gridClicked(row, LayersForm::ColColour); // the colour column closes the window
    EXPECT_FALSE(form().isVisible());
}

TEST_F(LayersFormTest, ListManagerHidesByFragmentsAndKeepsItsListsInTheUserFolder) {
    // Two of these names hold MOB in capitals, one holds it in lower case and one lacks it, so
    // only the first two match the Mimari fragments.
    for (const char* name : {"MOBILYA", "A-MOB", "mob-alt", "DUVAR"})
        cad().cadAddLayer(name, 7, kContinuous, 20);
    form().openListManager();
    // Only the two named lists are offered; the blank line in the index adds no entry.
    ASSERT_EQ(form().listCombo()->count(), 2);
    // Index 1 is Mimari, whose file holds the two fragments MOB and TEFRIS.
    form().chooseList(1);
    EXPECT_EQ(form().nameBox()->text(), "Mimari");
    EXPECT_EQ(form().hiddenFragments()->count(), 2);
    form().hideList();
    auto hidden = [&](const char* n) { return cad().drawing().layer(cad().cadLayerId(n))->hidden; };
    EXPECT_TRUE(hidden("MOBILYA"));
    EXPECT_TRUE(hidden("A-MOB"));
    EXPECT_FALSE(hidden("mob-alt"));
    EXPECT_FALSE(hidden("DUVAR"));
    // Showing all clears the hidden flags and then disables its own button.
    form().showAllLayers();
    EXPECT_FALSE(hidden("MOBILYA"));
    EXPECT_FALSE(form().showAllButton()->isEnabled());

    // A new list, a layer added to it, a fragment removed; all in the user's folder.
    form().nameBox()->setText("Kat 1");
    // The list takes its name from the name box and becomes the current list.
    EXPECT_TRUE(form().addList());
    EXPECT_EQ(form().listCombo()->currentText(), "Kat 1");
    EXPECT_TRUE(form().addLayerToList("DUVAR"));
    // Adding the same layer again is refused with a message, and the file keeps one line.
    EXPECT_FALSE(form().addLayerToList("DUVAR"));
    EXPECT_EQ(answers.messages().back(), layerlistmsg::kLayerInList);
    const std::filesystem::path user = temp.path / "kullanici";
    EXPECT_EQ(readFile(user / "Kat 1.txt"), "DUVAR\n");
    // The user index has the new list appended and no blank line, while the program index keeps
    // its bytes.
    EXPECT_EQ(readFile(user / "varsay.ktm"), "Genel\nMimari\nKat 1\n");
    EXPECT_EQ(readFile(program / "varsay.ktm"), "Genel\n\nMimari\n");
    EXPECT_FALSE(form().removeFragment()); // nothing selected
    form().hiddenFragments()->setCurrentRow(0);
    EXPECT_TRUE(form().removeFragment());
    // Removing the only fragment leaves an empty file in place rather than deleting it.
    EXPECT_EQ(readFile(user / "Kat 1.txt"), "");

    // A list name that would reach out of the folder is refused.
    form().nameBox()->setText("../disarida");
    // The name is refused before anything is written, so no file appears outside the user folder.
    EXPECT_FALSE(form().addList());
    EXPECT_EQ(answers.messages().back(), layerlistmsg::kBadListName);
    EXPECT_FALSE(std::filesystem::exists(temp.path / "disarida.txt"));
}

TEST_F(LayersFormTest, GeneralCannotBeDeletedOtherListsAfterTheQuestion) {
    form().openListManager();
    form().chooseList(0);
    // Genel, at index 0, is refused without any question being asked.
    EXPECT_FALSE(form().deleteList());
    EXPECT_EQ(answers.messages(), std::vector<std::string>{layerlistmsg::kCannotDelete});

    form().chooseList(1);
    answers.queueAnswer(Answer::No);
    EXPECT_FALSE(form().deleteList());
    EXPECT_EQ(form().listCombo()->count(), 2);
    answers.queueAnswer(Answer::Yes);
    // After Yes, Mimari leaves the combo, the index and the user folder, and the combo falls back
    // to Genel.
    EXPECT_TRUE(form().deleteList());
    EXPECT_EQ(answers.transcript().back().text, "Mimari dosyası silinecektir, emin misiniz?");
    EXPECT_EQ(answers.transcript().back().title, "Dosya Silme");
    EXPECT_EQ(form().listCombo()->count(), 1);
    EXPECT_EQ(form().listCombo()->currentText(), "Genel");
    const std::filesystem::path user = temp.path / "kullanici";
    EXPECT_EQ(readFile(user / "varsay.ktm"), "Genel\n");
    EXPECT_FALSE(std::filesystem::exists(user / "Mimari.txt"));
}

TEST_F(LayersFormTest, HoldingTheLeftButtonOnALayerHidesItOnlyWhileDown) {
    cad().cadAddLayer("MOBILYA", 7, kContinuous, 20);
    form().openListManager();
    QListWidget* list = form().drawingLayers();
    const auto items = list->findItems("MOBILYA", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    const QPoint at = list->visualItemRect(items[0]).center();
    // The history size is taken before the press to show that the temporary hiding adds no undo
    // step.
    const size_t steps = cad().drawing().history().size();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(cad().drawing().layer(cad().cadLayerId("MOBILYA"))->hidden);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(cad().drawing().layer(cad().cadLayerId("MOBILYA"))->hidden);
    EXPECT_EQ(cad().drawing().history().size(), steps);
    // The right button adds the layer to the shown list.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(form().hiddenFragments()->findItems("MOBILYA", Qt::MatchExactly).size() == 1);
}

} // namespace
} // namespace dvp::app::testing
