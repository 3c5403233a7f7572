// Electrical layers, base layers, the "Elektrik" text style, line weights, the installation
// selection and the symbol library import.
#include <gtest/gtest.h>

#include <map>

#include "engine/scripted_interaction.h"
#include "model/layers.h"
#include "model/symbol_library.h"

namespace dvp {
namespace {

// The seven linetypes of the linetype file, as a source.
LinetypeSource allLinetypes() {
    // Knows only these seven names, each with the same short pattern, and returns nothing for any
    // other name, so every layer of the built-in table finds its linetype.
    return [](std::string_view name) -> std::optional<Linetype> {
        for (std::string_view n : {"ACAD_ISO02W100", "ACAD_ISO04W100", "ACAD_ISO12W100",
                                   "ACAD_ISO14W100", "elkyangin", "elkdata", "elkhoperlor"})
            if (n == name) {
                Linetype lt;
                lt.name = std::string(name);
                lt.pattern = {5, -2};
                return lt;
            }
        return std::nullopt;
    };
}

// An unknown name yields a default-constructed Layer held in a static, so a missing layer fails
// the field checks instead of dereferencing null.
const Layer& layerOf(const Cad& cad, std::string_view name) {
    static const Layer none;
    const Layer* l = cad.drawing().layer(cad.cadLayerId(name));
    return l ? *l : none;
}

// Nineteen layers take colour, linetype and weight from the built-in table, nothing is reported
// uncreated, and a non-continuous linetype such as "elkdata" is copied into the drawing.
TEST(ElectricalLayers, BuiltInTableGivesEveryLayerItsLook) {
    Cad cad;
    ProgramState state;
    const LayerCreation r =
        createElectricalLayers(cad, state, builtInLayerDefaults(), allLinetypes());
    EXPECT_TRUE(r.uncreated.empty());
    struct Case {
        const char* name;
        int colour;
        const char* linetype;
        int weight;
    };
    const Case cases[] = {
        {"elkprizhat", 1, kContinuous, 50},
        {"elkisikhat", 3, kContinuous, 50},
        {"elkisiksorti", 6, kContinuous, 50},
        {"elkkolonhat1F", 1, kContinuous, 60},
        {"elkkolonhat3F", 1, kContinuous, 60},
        {"elkupshat", 30, kContinuous, 50},
        {"elktelevizhat", 4, "ACAD_ISO14W100", 30},
        {"elktelefonhat", 4, "ACAD_ISO12W100", 30},
        {"elkzilhat", 4, "ACAD_ISO04W100", 30},
        {"elkyangin", 4, "elkyangin", 20},
        {"elkdata", 4, "elkdata", 20},
        {"elkhoperlor", 4, "elkhoperlor", 20},
        {"elktoprak", 0, "ACAD_ISO02W100", 20},
        {"elksembol", 4, kContinuous, 30},
        {"elkmetin", 3, kContinuous, 20},
        {"elkDuvar", 7, kContinuous, 20},
        {"elkKolon", 7, kContinuous, 20},
        {"elkBaca", 9, kContinuous, 20},
        {"elkTefris", 9, kContinuous, 20},
    };
    for (const Case& c : cases) {
        const Layer& l = layerOf(cad, c.name);
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.colour, c.colour) << c.name;
        EXPECT_EQ(l.linetype, c.linetype) << c.name;
        EXPECT_EQ(l.lineWeight, c.weight) << c.name;
    }
    // "elkmahal" and "elkkatlar" belong to start-up and new drawings only.
    EXPECT_FALSE(cad.cadLayerId("elkmahal"));
    EXPECT_TRUE(cad.drawing().linetypeByName("elkdata"));
    // Kept handles: the installation layers and "elkTefris", not the walls.
    EXPECT_EQ(state.layerHandles.at("elkprizhat"), cad.cadLayerId("elkprizhat"));
    EXPECT_EQ(state.layerHandles.at("elkTefris"), cad.cadLayerId("elkTefris"));
    EXPECT_EQ(state.layerHandles.count("elkDuvar"), 0u);
    // The exact count pins the kept set, so adding a layer to or dropping one from the kept
    // handles changes this number.
    EXPECT_EQ(state.layerHandles.size(), 16u);
}

// Rows are applied by position, not by their name column, and a layer already in the drawing keeps
// its own look.
TEST(ElectricalLayers, RowsByPositionAndExistingLayersKept) {
    Cad cad;
    cad.cadAddLayer("elkprizhat", 3, kContinuous, 50); // green in the opened drawing
    LayerDefaults rows = builtInLayerDefaults();
    for (LayerDefaultRow& row : rows)
        row.name = "edited"; // names in column 0 do not matter
    rows[10].colour = 5;     // row 11: "elkprizhat"
    rows[11].colour = 2;     // row 12: "elkisikhat"
    rows[11].lineWeight = 35;
    rows[0].colour = 8; // row 1: "elktoprak"
    ProgramState state;
    createElectricalLayers(cad, state, rows, allLinetypes());
    // "elkprizhat" stays 3 even though its row now says 5, because the opened drawing already had
    // that layer.
    EXPECT_EQ(layerOf(cad, "elkprizhat").colour, 3);
    EXPECT_EQ(layerOf(cad, "elkisikhat").colour, 2);
    EXPECT_EQ(layerOf(cad, "elkisikhat").lineWeight, 35);
    EXPECT_EQ(layerOf(cad, "elktoprak").colour, 8);
    EXPECT_FALSE(cad.cadLayerId("edited"));
}

// A linetype the source lacks is still used when the drawing already has it, as with "elkdata";
// only "elkyangin", found nowhere, is listed as uncreated.
TEST(ElectricalLayers, MissingLinetypeLeavesItsLayerUncreated) {
    Cad cad;
    // The drawing has its own "elkdata" linetype; "elkyangin" is nowhere.
    Linetype own;
    own.name = "elkdata";
    own.pattern = {1, -1};
    cad.drawing().addLinetype(own);
    ProgramState state;
    const LayerCreation r = createElectricalLayers(
        cad, state, builtInLayerDefaults(), [](std::string_view name) -> std::optional<Linetype> {
            if (name == "elkyangin" || name == "elkdata")
                return std::nullopt;
            Linetype lt;
            lt.name = std::string(name);
            return lt;
        });
    EXPECT_EQ(r.uncreated, std::vector<std::string>{"elkyangin"});
    EXPECT_FALSE(cad.cadLayerId("elkyangin"));
    // The uncreated layer still gets an entry in layerHandles, holding an empty LayerId.
    EXPECT_EQ(state.layerHandles.at("elkyangin"), LayerId());
    EXPECT_EQ(layerOf(cad, "elkdata").linetype, "elkdata");
    // The remaining layers are created regardless of the missing one.
    EXPECT_TRUE(cad.cadLayerId("elkprizhat"));
}

// createDefaultLayers asks first: No returns nothing and creates nothing, Yes creates the layers,
// and each call asks once, as the two transcript entries show.
TEST(ElectricalLayers, DefaultLayersOnlyAfterYes) {
    Cad cad;
    ProgramState state;
    ScriptedInteraction ui;
    EXPECT_FALSE(electricalLayersExist(cad));
    ui.queueAnswer(Answer::No);
    EXPECT_FALSE(createDefaultLayers(cad, state, ui, allLinetypes()).has_value());
    EXPECT_FALSE(electricalLayersExist(cad));
    ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(createDefaultLayers(cad, state, ui, allLinetypes()).has_value());
    EXPECT_TRUE(electricalLayersExist(cad));
    ASSERT_EQ(ui.transcript().size(), 2u);
    EXPECT_EQ(ui.transcript()[0].text, kDefaultLayersQuestion);
    EXPECT_EQ(ui.transcript()[0].title, kDefaultLayersTitle);
    // Unanswered, the question takes its default: No.
    Cad other;
    // A fresh drawing, so layers made by the earlier Yes cannot make this call look successful.
    EXPECT_FALSE(createDefaultLayers(other, state, ui, allLinetypes()).has_value());
}

// Start-up layers differ from the electrical table: here "elkKolon" and "elkBaca" are colour 2,
// and every one of them has weight 20.
TEST(BaseLayers, StartUpColoursAndTheKeptFurnitureLayer) {
    Cad cad;
    ProgramState state;
    createBaseLayers(cad, state);
    const std::map<std::string, int> colours = {{"elkDuvar", 7}, {"elkKolon", 2},
                                                {"elkBaca", 2},  {"elkTefris", 9},
                                                {"elkmahal", 2}, {"elkkatlar", 7}};
    for (const auto& [name, colour] : colours) {
        EXPECT_EQ(layerOf(cad, name).colour, colour) << name;
        EXPECT_EQ(layerOf(cad, name).lineWeight, 20) << name;
    }
    EXPECT_EQ(state.layerHandles.at("elkTefris"), cad.cadLayerId("elkTefris"));
}

// A second call after switching to "Standard" returns the same style id, so no duplicate style is
// made, and it makes the style current again.
TEST(ElectricalTextStyle, CreatedOnceAndMadeCurrent) {
    Cad cad;
    const StyleId s = useElectricalTextStyle(cad);
    ASSERT_TRUE(s);
    EXPECT_EQ(cad.drawing().textStyle(s)->font, "arial");
    EXPECT_EQ(cad.drawing().currentTextStyle(), s);
    cad.drawing().setCurrentTextStyle(cad.cadFindTextStyle("Standard"));
    EXPECT_EQ(useElectricalTextStyle(cad), s);
    EXPECT_EQ(cad.drawing().currentTextStyle(), s);
}

// "elkkolonhatX" shows that any name beginning "elkkolonhat" counts; matching is exact unless
// IgnoreCase is passed.
TEST(InstallationLayers, NameRules) {
    for (const char* yes : {"elkprizhat", "elkkolonhat1F", "elkkolonhat3F", "elkkolonhatX",
                            "elkisikhat", "elktelevizhat", "elktelefonhat", "elkzilhat",
                            "elkyangin", "elkdata", "elktoprak", "elkhoperlor", "elksembol"})
        EXPECT_TRUE(isInstallationLayer(yes)) << yes;
    for (const char* no : {"elkmetin", "elkupshat", "elkisiksorti", "elkDuvar", "0", "ELKPRIZHAT"})
        EXPECT_FALSE(isInstallationLayer(no)) << no;
    EXPECT_TRUE(isInstallationLayer("ELKPRIZHAT", NameMatch::IgnoreCase));
}

TEST(KalinlikDuzelt, WeightsByLayerKindTextOnElkmetinKept) {
    Cad cad;
    ProgramState state;
    createElectricalLayers(cad, state, builtInLayerDefaults(), allLinetypes());
    // Puts an entity on the named layer and forces its weight to 13, so every change the command
    // makes is visible.
    auto onLayer = [&](const char* layer, auto add) {
        cad.cadSetCurrentLayerByName(layer);
        const EntityId id = add();
        cad.drawing().modify(id, [](Entity& e) { e.lineWeight = 13; });
        return id;
    };
    const EntityId riser = onLayer("elkkolonhat3F", [&] { return cad.cadAddLine(0, 0, 1, 0); });
    const EntityId socket = onLayer("elkprizhat", [&] { return cad.cadAddLine(0, 1, 1, 1); });
    const EntityId symbol = onLayer("elksembol", [&] { return cad.cadAddCircle(0, 0, 1); });
    const EntityId bell = onLayer("elkzilhat", [&] { return cad.cadAddLine(0, 2, 1, 2); });
    const EntityId text = onLayer("elkmetin", [&] { return cad.cadAddText("3x2.5", 0, 0, 2); });
    const EntityId wall = onLayer("elkDuvar", [&] { return cad.cadAddLine(0, 3, 1, 3); });
    const EntityId ups = onLayer("elkupshat", [&] { return cad.cadAddLine(0, 4, 1, 4); });

    ScriptedInteraction ui;
    // Four entities change: riser 60, socket 50, symbol 30 and bell 20; the text on "elkmetin",
    // the wall and the "elkupshat" line keep 13 and are not counted.
    EXPECT_EQ(kalinlikDuzeltCommand(cad, ui), 4u);
    const std::pair<EntityId, int> expected[] = {
        {riser, 60}, {socket, 50}, {symbol, 30}, {bell, 20}, {text, 13}, {wall, 13}, {ups, 13}};
    for (const auto& [id, weight] : expected)
        EXPECT_EQ(cad.drawing().entity(id)->lineWeight, weight) << id.value;
    EXPECT_EQ(ui.messages(), std::vector<std::string>{kWeightsFixedMessage});
    // One undo step puts every weight back.
    ASSERT_TRUE(cad.drawing().history().undo());
    EXPECT_EQ(cad.drawing().entity(riser)->lineWeight, 13);
    // After the undo the plain form fixes the same four again, and a repeat run returns 0 because
    // only weights it changes are counted.
    EXPECT_EQ(kalinlikDuzelt(cad), 4u);
    EXPECT_EQ(kalinlikDuzelt(cad), 0u);
}

// The result is exactly the installation line and the single-line text: the multi-line text and
// the line on the locked layer are left out, and the wall selected beforehand is dropped, so the
// selection is replaced, not extended.
TEST(SelectInstallation, InstallationAndTextsOnUnlockedLayers) {
    Cad cad;
    ProgramState state;
    createElectricalLayers(cad, state, builtInLayerDefaults(), allLinetypes());
    cad.cadSetCurrentLayerByName("elkprizhat");
    const EntityId line = cad.cadAddLine(0, 0, 10, 0);
    cad.cadSetCurrentLayerByName("elkmetin");
    const EntityId text = cad.cadAddText("S1", 0, 0, 2);
    const EntityId mtext = cad.cadAddMText("not a text", 0, 0, 2);
    cad.cadSetCurrentLayerByName("elkDuvar");
    const EntityId wall = cad.cadAddLine(0, 5, 10, 5);
    cad.cadSetCurrentLayerByName("elkzilhat");
    const EntityId locked = cad.cadAddLine(0, 7, 10, 7);
    cad.drawing().modifyLayer(cad.cadLayerId("elkzilhat"), [](Layer& l) { l.locked = true; });
    cad.cadSelectEntity(wall);

    EXPECT_EQ(selectInstallation(cad), 2u);
    EXPECT_EQ(cad.selection().items(), (std::vector<EntityId>{line, text}));
    EXPECT_FALSE(cad.selection().contains(mtext));
    EXPECT_FALSE(cad.selection().contains(locked));
}

// A file reader that "reads" a library drawing built in code.
class LibraryIo : public DrawingFileIo {
public:
    // Holds the last path the loader was asked for.
    std::string lastPath;
    // Succeeds only for a path containing "sembol/sembol.dxf", adding two blocks that share one
    // line; any other path fails with "yok".
    bool load(Drawing& d, const std::string& path, std::string& error) override {
        lastPath = path;
        if (path.find("sembol/sembol.dxf") == std::string::npos) {
            error = "yok";
            return false;
        }
        Block b;
        b.name = "Tek Faz Topraklı Priz";
        Entity line;
        line.geom = LineGeom{{0, 0}, {4, 0}};
        b.entities.push_back(line);
        d.addBlock(b);
        b.name = "Avize Armatür";
        d.addBlock(b);
        return true;
    }
    // Saving is never wanted in these tests and always fails.
    bool save(const Drawing&, const std::string&, std::string&) override { return false; }
};

// The library path is the program folder plus "sembol/sembol.dxf"; new blocks are imported, while
// the drawing's own "Avize Armatür" keeps its base (7, 7).
TEST(SymbolLibrary, ImportsEveryBlockAndKeepsExistingOnes) {
    Cad cad;
    LibraryIo io;
    cad.setFileIo(&io);
    Block mine;
    mine.name = "Avize Armatür";
    mine.base = {7, 7};
    cad.drawing().addBlock(mine);

    std::string error;
    ASSERT_TRUE(importSymbolLibrary(cad, DataPaths("/opt/devreplan/data", "/tmp/u"), error));
    EXPECT_EQ(io.lastPath, "/opt/devreplan/data/sembol/sembol.dxf");
    EXPECT_TRUE(cad.cadBlockByName("Tek Faz Topraklı Priz"));
    EXPECT_EQ(cad.drawing().block(cad.cadBlockByName("Avize Armatür"))->base, (Point{7, 7}));

    // A drawing without this reader, pointed at a folder with no library, fails with an error
    // containing "Sembol kütüphanesi okunamadı".
    Cad bare;
    EXPECT_FALSE(importSymbolLibrary(bare, DataPaths("/nowhere", "/tmp/u"), error));
    EXPECT_NE(error.find("Sembol kütüphanesi okunamadı"), std::string::npos);
}

} // namespace
} // namespace dvp
