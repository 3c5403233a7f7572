// Symbol library maintenance through the Blok menu: a block added to the user's copy of the
// library (the shipped library untouched, its symbols kept), the replacement question, the
// name limit, renaming a block, and the multi-line text check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

#include "model/symbol_library.h"
#include "session/replay.h"
#include "session/session.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

// The whole file is read in binary, so a comparison catches any byte that changed.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the block table from cadFirstBlock through cadNextBlock until a falsy id. The names go
// into a set, so comparisons ignore order.
std::set<std::string> blockNames(const Cad& cad) {
    std::set<std::string> out;
    for (BlockId b = cad.cadFirstBlock(); b; b = cad.cadNextBlock(b))
        out.insert(cad.cadBlockName(b));
    return out;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-library-" + std::to_string(::getpid()));
        // Clearing first means a directory left behind by an earlier run with the same pid cannot
        // supply a user library copy.
        fs::remove_all(m_user);
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }
    fs::path shipped() const {
        return fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "sembol" / "sembol.dxf";
    }
    // The user's copy is the file the add command writes; the shipped file beside the source data
    // must stay as it was.
    fs::path userCopy() const { return m_user / "sembol" / "sembol.dxf"; }

    // A block reference of a new block of that name, selected alone.
    EntityId selectedBlock(const std::string& name) {
        // The block holds two entities, a circle of radius 4 and a line through it; the
        // replacement test adds a third.
        fixture::detail::addBlock(
            cad().drawing(), name,
            {fixture::detail::circle({0, 0}, 4), fixture::detail::lineEntity({-4, 0}, {4, 0})});
        // The reference is placed at (100, 50). The selection is then cleared so the new reference
        // is the only selected entity.
        const EntityId e = cad().cadInsertBlock(name, 100, 50);
        cad().cadUnselectAll();
        cad().cadSelectEntity(e);
        return e;
    }
    // Wraps the events into a script and clears the recorded messages first, so each result holds
    // only this run's output. In these tests, 0 is expected for runs that show nothing and 1 for
    // runs that show a message or question; exit code 2 yields empty JSON instead of a parse.
    json play(const std::string& events, int expectedExit) {
        std::string error;
        auto parsed = parseReplayScript(R"({"events": [)" + events + "]}", error);
        EXPECT_TRUE(parsed) << error;
        m_ui.shown.clear();
        m_ui.messageShown = false;
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_EQ(out.exitCode, expectedExit) << out.error << out.json.substr(0, 1500);
        return out.exitCode == 2 ? json() : json::parse(out.json);
    }
    // Only message and question entries are kept; their texts are compared in the order shown.
    std::vector<std::string> messages(const json& r) {
        std::vector<std::string> out;
        for (const json& m : r["messages"])
            if (m["kind"] == "message" || m["kind"] == "question")
                out.push_back(m["text"]);
        return out;
    }
    // The user's library as the program reads it.
    std::unique_ptr<Session> libraryReader(Cad*& lib) {
        auto s = std::make_unique<Session>(
            m_readerUi, SessionOptions{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user)});
        lib = &s->scratch();
        EXPECT_TRUE(lib->cadLoadFile(userCopy().string()));
        return s;
    }

    fs::path m_user;
    ReplayInteraction m_ui, m_readerUi;
    std::unique_ptr<Session> m_session;
};

// Menu event that adds the selected block to the symbol library.
const char* kAdd = R"({"kind": "menu", "name": "mnubloksembolekle"})";

TEST_F(LibraryTest, AddedBlockGoesToTheUsersCopyAndKeepsTheShippedSymbols) {
    // Snapshot of the shipped library, used to show that the add never writes it.
    const std::string shippedBefore = contentOf(shipped());
    selectedBlock("Deneme Priz");
    const json r = play(kAdd, 0);
    EXPECT_TRUE(r["state"]["selection"].empty());
    EXPECT_EQ(contentOf(shipped()), shippedBefore);
    ASSERT_TRUE(fs::exists(userCopy()));

    Cad* lib = nullptr;
    auto reader = libraryReader(lib);
    std::set<std::string> want;
    {
        Cad* shippedLib = nullptr;
        auto s = std::make_unique<Session>(
            m_readerUi, SessionOptions{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user)});
        shippedLib = &s->cad();
        ASSERT_TRUE(shippedLib->cadLoadFile(shipped().string()));
        want = blockNames(*shippedLib);
    }
    // The user's copy must therefore hold exactly the shipped blocks plus the new one, with none
    // lost.
    want.insert("Deneme Priz");
    EXPECT_EQ(blockNames(*lib), want);
    // One reference of the new symbol, at the origin.
    int references = 0;
    lib->drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>();
            ins && lib->cadBlockName(ins->block) == "Deneme Priz") {
            ++references;
            EXPECT_EQ(ins->position, (Point{0, 0}));
            EXPECT_EQ(ins->xScale, 1);
            EXPECT_EQ(ins->rotation, 0);
        }
    });
    EXPECT_EQ(references, 1);

    // A new drawing's symbols come from the user's copy.
    std::string error;
    auto s = std::make_unique<Session>(
        m_readerUi, SessionOptions{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user)});
    // Finding a shipped symbol as well as the added one shows that the copy carries the shipped
    // blocks too.
    ASSERT_TRUE(importSymbolLibrary(s->cad(), DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user), error))
        << error;
    EXPECT_TRUE(s->cad().cadBlockByName("Deneme Priz"));
    EXPECT_TRUE(s->cad().cadBlockByName("Tek Faz Topraklı Priz"));
}

TEST_F(LibraryTest, ASymbolOfTheSameNameIsReplacedOnlyAfterYes) {
    const EntityId first = selectedBlock("Deneme Priz");
    play(kAdd, 0);
    const std::string afterFirst = contentOf(userCopy());
    // The earlier add cleared the selection, so the same reference is selected again.
    cad().cadSelectEntity(first);
    // Answering no to the replacement question must leave the user's copy byte for byte unchanged.
    json r = play(std::string(kAdd) + R"(, {"kind": "answer", "text": "no"})", 1);
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{
                  "Seçtiğiniz sembol adında bir sembol dosyanızda var. Sembolü "
                  "eklerseniz eski sembol yok olacaktır. Devam etmek istiyor musunuz?"}));
    EXPECT_EQ(contentOf(userCopy()), afterFirst);
    // Yes: the symbol is replaced, still with one reference.
    cad().drawing().modifyBlock(cad().cadBlockByName("Deneme Priz"), [](Block& b) {
        b.entities.push_back(fixture::detail::circle({0, 0}, 9));
    });
    cad().cadSelectEntity(first);
    play(std::string(kAdd) + R"(, {"kind": "answer", "text": "yes"})", 1);
    Cad* lib = nullptr;
    auto reader = libraryReader(lib);
    const Block* b = lib->drawing().block(lib->cadBlockByName("Deneme Priz"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->entities.size(), 3u);
    int references = 0;
    lib->drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>(); ins && ins->block == b->handle)
            ++references;
    });
    EXPECT_EQ(references, 1);
}

TEST_F(LibraryTest, RefusalsLeaveTheLibraryAlone) {
    // 51 characters are too many; 50 are accepted.
    const std::string fifty(50, 'a');
    // A 51-character name is refused with the message below, and that name must not reach the
    // library.
    selectedBlock(fifty + "b");
    json r = play(kAdd, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Seçtiğiniz sembolün(blok) Adı 50 karakterden fazla. Bu yüzden "
                               "sembolün adını kısaltın.\nBlok Çağır komutu ile gelen pencereden, "
                               "bloklar butonu ile çıkan pencerede, bloğu seçip adını "
                               "değiştirebilirsiniz.\nBu işlem sonlandırılacak."}));
    // selectedBlock clears the selection, so this 50-character block is selected alone and
    // accepted.
    selectedBlock(fifty);
    play(kAdd, 0);
    Cad* lib = nullptr;
    auto reader = libraryReader(lib);
    EXPECT_TRUE(lib->cadBlockByName(fifty));
    EXPECT_FALSE(lib->cadBlockByName(fifty + "b"));

    // A plain line selected alone is refused as not being a block.
    const EntityId line = cad().cadAddLine(0, 0, 10, 0);
    cad().cadSelectEntity(line);
    r = play(kAdd, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Seçtiğiniz Nesne Bir Blok Değil.Sembol Dosyasına Eklemek İçin Bir "
                               "Blok Seçiniz. Bu Blok Adı Daha Önceden Eklenmiş Olmamalıdır."}));
    cad().cadUnselectAll();
    r = play(kAdd, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Seçili blok yok. Sembol Dosyasına Eklemek İçin Bir Blok Seçip "
                               "tekrar deneyiniz."}));
    // With both a line and a block selected, the multiple-selection message is followed by the
    // no-block message. The selection count is checked first, and the run goes on to the block
    // check.
    const EntityId two = selectedBlock("İki");
    cad().cadSelectEntity(line);
    cad().cadSelectEntity(two);
    r = play(kAdd, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Birden fazla nesne seçili. Lütfen tek blok seçili iken deneyiniz.",
                               "Seçili blok yok. Sembol Dosyasına Eklemek İçin Bir Blok Seçip "
                               "tekrar deneyiniz."}));
}

TEST_F(LibraryTest, RenameGivesEveryReferenceTheNewName) {
    const EntityId a = selectedBlock("Eski Ad");
    // A second reference of the same block at (300, 50), so the rename has to reach both
    // references.
    const EntityId b = cad().cadInsertBlock("Eski Ad", 300, 50);
    const char* rename = R"({"kind": "menu", "name": "mnublkaddeg"})";
    // The first answer supplies the new name; the second confirms the question that follows.
    json r = play(std::string(rename) + R"(, {"kind": "answer", "text": "Yeni Ad"},
                                           {"kind": "answer", "text": "yes"})",
                  1);
    // Exactly two messages: the name prompt and the confirmation question, with no error after
    // them.
    ASSERT_EQ(r["messages"].size(), 2u);
    EXPECT_EQ(r["messages"][0]["text"], "Sembolün Adını Düzeltiniz");
    EXPECT_EQ(r["messages"][1]["text"],
              "Çizimde ve hafızada bulunan bu ad ile tanımlı tüm blokların adı deiştirilecek."
              "Bundan emin misiniz?");
    // Both references now report the new name, and no block keeps the old one.
    for (EntityId e : {a, b})
        EXPECT_EQ(cad().cadBlockName(cad().cadBlockId(e)), "Yeni Ad");
    EXPECT_FALSE(cad().cadBlockByName("Eski Ad"));
    // No keeps the name; a line is not a block; nothing selected says so.
    r = play(std::string(rename) + R"(, {"kind": "answer", "text": "Başka"},
                                      {"kind": "answer", "text": "no"})",
             1);
    EXPECT_EQ(cad().cadBlockName(cad().cadBlockId(a)), "Yeni Ad");
    cad().cadUnselectAll();
    cad().cadSelectEntity(cad().cadAddLine(0, 0, 5, 5));
    r = play(rename, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Seçili nesne blok değil.Lütfen Bu Komutu Çalıştırmadan Önce Bir "
                               "Blok Seçiniz"}));
    cad().cadUnselectAll();
    r = play(rename, 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Seçili nesne Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Blok "
                               "Seçiniz"}));
}

TEST_F(LibraryTest, MultiLineTextCheck) {
    // On a drawing with no multi-line text, the check only reports that none was found and exits
    // with 1.
    json r = play(R"({"kind": "menu", "name": "mnumlinetextdenetle"})", 1);
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{"Çizimde MLineText (Çok Satırlı Yazı) bulunamadı"}));
    // The check strips the braces and the font prefix but keeps the \P paragraph break. Text
    // without codes is left unchanged, even when it contains a semicolon.
    const EntityId both = cad().cadAddMText("{\\fArial|b0|i0;Hello\\PWorld}", 0, 0, 10);
    const EntityId one = cad().cadAddMText("{\\fArial|b0|i0;Hello}", 0, 50, 10);
    const EntityId plain = cad().cadAddMText("Pano; NYM 3x2,5", 0, 100, 10);
    r = play(R"({"kind": "menu", "name": "mnumlinetextdenetle"})", 0);
    EXPECT_EQ(cad().cadMTextString(both), "Hello\\PWorld");
    EXPECT_EQ(cad().cadMTextString(one), "Hello");
    EXPECT_EQ(cad().cadMTextString(plain), "Pano; NYM 3x2,5");
    // The check also needs an Elektrik1 text style using Arial; it gives that style to the cleaned
    // texts and makes it current.
    const StyleId style = cad().cadFindTextStyle("Elektrik1");
    ASSERT_TRUE(style);
    EXPECT_EQ(cad().drawing().textStyle(style)->font, "Arial");
    EXPECT_EQ(cad().drawing().entity(both)->as<MTextGeom>().style, style);
    EXPECT_EQ(cad().drawing().currentTextStyle(), style);
}

TEST_F(LibraryTest, SavingUnderANewNameCleansTheMultiLineTexts) {
    // The surrounding spaces go along with the codes, so "  {…Hello}  " becomes "Hello".
    const EntityId coded = cad().cadAddMText("  {\\fArial|b0|i0;Hello}  ", 0, 0, 10);
    const EntityId plain = cad().cadAddMText("Hello", 0, 50, 10);
    const fs::path target = m_user / "kayit.dvp";
    // Save-as takes the target path as its answer. Afterwards the file must exist, and the open
    // drawing's texts must already be cleaned.
    play(R"({"kind": "menu", "name": "mnuyekaydet"}, {"kind": "answer", "text": ")" +
             target.string() + R"("})",
         0);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(cad().cadMTextString(coded), "Hello");
    EXPECT_EQ(cad().cadMTextString(plain), "Hello");
}

} // namespace
} // namespace dvp
