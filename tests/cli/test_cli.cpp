// devreplan-cli run as the user runs it (a separate process with a time limit): exit codes,
// messages, JSON, conversions, and every file of the shared DXF and DWG corpora through
// `info` and a program-file round trip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/cad.h"
#include "files/dxf_writer.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct CliRun {
    int rc = -1;
    std::string out, err;
};

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cli : public ::testing::Test {
protected:
    Cli() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("dvp-cli-test-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~Cli() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // Runs devreplan-cli with the arguments; a run over the time limit counts as a hang.
    CliRun cli(const std::vector<std::string>& args, int seconds = 150) const {
        std::string cmd =
            "timeout " + std::to_string(seconds) + " " + quote(DEVREPLAN_BIN_DIR "/devreplan-cli");
        for (const std::string& a : args)
            cmd += " " + quote(a);
        cmd += " > " + quote(file("out.txt")) + " 2> " + quote(file("err.txt"));
        CliRun r;
        const int status = std::system(cmd.c_str());
        r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = slurp(file("out.txt"));
        r.err = slurp(file("err.txt"));
        return r;
    }

    fs::path dir;
};

TEST_F(Cli, UsageAndUnreadableInputExitWithTwo) {
    EXPECT_EQ(cli({}).rc, 2);
    EXPECT_EQ(cli({"--version"}).rc, 0);
    EXPECT_THAT(cli({"--help"}).out, HasSubstr("info DOSYA"));
    EXPECT_EQ(cli({"bilinmeyen"}).rc, 2);
    EXPECT_EQ(cli({"info"}).rc, 2);
    EXPECT_EQ(cli({"info", file("olmayan.dxf")}).rc, 2);
    EXPECT_EQ(cli({"info", dir.string()}).rc, 2);
    // Not files: a device that never ends, a pipe that never answers.
    ASSERT_EQ(::mkfifo(file("boru.dxf").c_str(), 0600), 0);
    for (const std::string& special : {std::string("/dev/zero"), file("boru.dxf")}) {
        const CliRun r = cli({"info", special}, 20);
        EXPECT_EQ(r.rc, 2) << special;
        EXPECT_EQ(r.err,
                  special + " bir dosya değil (aygıt, boru ya da soket); çizim olarak okunamaz.\n");
    }
    EXPECT_EQ(cli({"convert", file("a.dxf")}).rc, 2);
    EXPECT_EQ(cli({"convert", file("a.dxf"), file("b.xyz")}).rc, 2);
}

TEST_F(Cli, RefusedFilesExitWithOneAndTheMessage) {
    std::ofstream(file("bozuk.dvp")) << "0\nSECTION\n2\nENTITIES\n";
    const CliRun notProgram = cli({"info", file("bozuk.dvp")});
    EXPECT_EQ(notProgram.rc, 1);
    EXPECT_EQ(notProgram.out, "MESAJ: Dosya Açılamadı.\n");
    std::ofstream(file("metin.dxf")) << "bu bir çizim değil\n";
    const CliRun notDxf = cli({"info", file("metin.dxf")});
    EXPECT_EQ(notDxf.rc, 1);
    EXPECT_THAT(notDxf.out, StartsWith("MESAJ: metin.dxf"));
}

// A drawing with a block reference carrying an attribute, a tag and a feed record.
std::string sampleDxf() {
    Drawing d;
    Layer l;
    l.name = "elksembol";
    l.colour = 4;
    l.locked = true;
    const LayerId layer = d.addLayer(l);
    Block b;
    b.name = "Buat ile Besleme";
    Entity c;
    c.geom = CircleGeom{{0, 0}, 2};
    b.entities.push_back(c);
    Entity def;
    AttDefGeom ad;
    ad.tag = "BESLEME";
    def.geom = ad;
    b.entities.push_back(def);
    const BlockId block = d.addBlock(b);
    Entity ins;
    InsertGeom ig;
    ig.block = block;
    ig.position = {12.5, -3};
    ig.rotation = kPi / 2;
    ig.xScale = ig.yScale = 2;
    Attribute a;
    a.tag = "BESLEME";
    a.text.text = "Işık";
    ig.attributes.push_back(a);
    ins.geom = ig;
    ins.layer = layer;
    ins.tag = 2750;
    std::string feed = "L:AT-\xDE\xFD"; // "L:AT-Şı" in code page 1254
    feed.resize(30, '\0');
    ins.xdata.push_back({kAppId, {XDataItem{1004, feed}}});
    d.add(ins);
    return writeDxf(d);
}

TEST_F(Cli, InfoShowsTablesAndEntitiesAsTextAndJson) {
    std::ofstream(file("ornek.dxf"), std::ios::binary) << sampleDxf();
    const CliRun text = cli({"info", file("ornek.dxf"), "--entities"});
    ASSERT_EQ(text.rc, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("elksembol  renk=4 çizgi=Continuous kalınlık=-3 kilitli"));
    EXPECT_THAT(text.out, HasSubstr("Buat ile Besleme  nesne=2 öznitelik=BESLEME"));
    EXPECT_THAT(text.out, HasSubstr("INSERT 1"));
    EXPECT_THAT(text.out, HasSubstr("INSERT katman=elksembol blok=Buat ile Besleme "
                                    "nokta=(12.5,-3) açı=90 ölçek=(2,2) "
                                    "öznitelik=BESLEME:\"Işık\" etiket=2750 "
                                    "besleme=\"L:AT-Şı\""));

    const CliRun json = cli({"info", file("ornek.dxf"), "--json", "--entities"});
    ASSERT_EQ(json.rc, 0) << json.err;
    std::ofstream(file("info.json"), std::ios::binary) << json.out;
    // An independent parser reads it and finds the same values.
    const std::string py =
        "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); "
        "e=d['entities'][0]; "
        "print(d['format'], d['version'], d['codePage'], d['entityCounts']['INSERT'], "
        "e['block'], e['position'], e['rotation'], e['attribute']['value'], e['tag'], "
        "e['feedRecord'], [l['name'] for l in d['layers'] if l['locked']])";
    const std::string cmd = "/usr/bin/python3 -c " + quote(py) + " " + quote(file("info.json")) +
                            " > " + quote(file("py.txt"));
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(file("py.txt")), "DXF AC1015 ANSI_1254 1 Buat ile Besleme [12.5, -3] 90 Işık "
                                     "2750 L:AT-Şı ['elksembol']\n");
}

TEST_F(Cli, ConvertWritesByExtension) {
    std::ofstream(file("ornek.dxf"), std::ios::binary) << sampleDxf();
    ASSERT_EQ(cli({"convert", file("ornek.dxf"), file("ornek.dvp")}).rc, 0);
    const CliRun info = cli({"info", file("ornek.dvp"), "--entities"});
    ASSERT_EQ(info.rc, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("Biçim: Devreplan çizimi"));
    EXPECT_THAT(info.out, HasSubstr("etiket=2750 besleme=\"L:AT-Şı\""));
    ASSERT_EQ(cli({"convert", file("ornek.dvp"), file("geri.dxf")}).rc, 0);
    EXPECT_THAT(slurp(file("geri.dxf")), HasSubstr("AC1015"));

    // No DWG writer: DXF next to it, and the message says so.
    const CliRun dwg = cli({"convert", file("ornek.dxf"), file("cikti.dwg")});
    EXPECT_EQ(dwg.rc, 1);
    EXPECT_THAT(dwg.out, HasSubstr("DXF biçiminde kaydedildi: " + file("cikti.dxf")));
    EXPECT_FALSE(fs::exists(file("cikti.dwg")));
    EXPECT_TRUE(fs::exists(file("cikti.dxf")));

    for (const char* picture : {"resim.png", "resim.pdf"}) {
        const CliRun r = cli({"convert", file("ornek.dvp"), file(picture)});
        EXPECT_EQ(r.rc, 0) << picture << ": " << r.out << r.err;
        EXPECT_GT(fs::file_size(file(picture)), 100u) << picture;
    }
}

TEST_F(Cli, NamesStartingWithADashAfterDoubleDashAndNoEmptyBaseNames) {
    std::ofstream(file("-eksi.dxf"), std::ios::binary) << sampleDxf();
    const CliRun info = cli({"info", "--entities", "--", file("-eksi.dxf")});
    ASSERT_EQ(info.rc, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("INSERT"));
    // A relative name that starts with a dash, from the file's own folder.
    const std::string cmd = "cd " + quote(dir.string()) + " && " +
                            quote(DEVREPLAN_BIN_DIR "/devreplan-cli") +
                            " convert -- -eksi.dxf -cikti.dvp > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(file("-cikti.dvp")));

    // A name that is only an extension: nothing is written, not even beside it.
    for (const char* out : {".dvp", ".png", ".dxf"}) {
        const CliRun r = cli({"convert", file("-eksi.dxf"), file(out)});
        EXPECT_EQ(r.rc, 2) << out;
        EXPECT_THAT(r.err, HasSubstr("Çıktı dosyasının adı yok")) << out;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"-cikti.dvp", "-eksi.dxf", "err.txt", "out.txt"}));
}

TEST_F(Cli, MessagesNameTheUsersFileNeverAWorkingFile) {
    std::ofstream(file("ornek.dxf"), std::ios::binary) << sampleDxf();
    // The folder of the target does not exist: the save fails in its working file.
    const CliRun missing = cli({"convert", file("ornek.dxf"), file("yok/cikti.dvp")});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.out, "MESAJ: " + file("yok/cikti.dvp") + " Dosyasına Kaydedilemedi  \n");
    EXPECT_THAT(missing.err, ::testing::Not(HasSubstr(".devreplan-save-")));
    // A read-only target is refused, and left as it was.
    std::ofstream(file("kilitli.dvp")) << "önceki";
    fs::permissions(file("kilitli.dvp"), fs::perms::owner_read | fs::perms::group_read);
    const CliRun locked = cli({"convert", file("ornek.dxf"), file("kilitli.dvp")});
    EXPECT_EQ(locked.rc, 1);
    EXPECT_EQ(locked.out,
              "MESAJ: " + file("kilitli.dvp") + " salt okunur bir dosya; üzerine kaydedilemez.\n");
    EXPECT_EQ(slurp(file("kilitli.dvp")), "önceki");
}

// ---- The corpora --------------------------------------------------------------------------------

std::vector<std::string> corpus(const char* folder) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::string dir = std::string(DEVREPLAN_FIXTURES_DIR "/") + folder;
    for (const auto& e : fs::directory_iterator(dir, ec))
        out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

class CliCorpus : public Cli, public ::testing::WithParamInterface<std::string> {};

// `info` either succeeds or says in Turkish why not (exit 1, "MESAJ: ..."); no crash, no
// hang. A DWG that opens is also converted to a program drawing, which opens again with the
// same entity counts (the DXF files make that round trip in-process in test_files).
TEST_P(CliCorpus, InfoAndProgramFileRoundTrip) {
    const std::string& path = GetParam();
    const CliRun info = cli({"info", path, "--json", "--entities"});
    ASSERT_TRUE(info.rc == 0 || info.rc == 1) << "rc=" << info.rc << " " << info.err;
    if (info.rc == 1) {
        EXPECT_THAT(info.out, StartsWith("MESAJ: "));
        return;
    }
    EXPECT_THAT(info.out, StartsWith("{\"file\":"));
    if (!path.ends_with(".dwg"))
        return;
    const CliRun convert = cli({"convert", path, file("kopya.dvp")});
    ASSERT_EQ(convert.rc, 0) << convert.out << convert.err;
    const CliRun again = cli({"info", file("kopya.dvp"), "--json"});
    ASSERT_EQ(again.rc, 0) << again.out << again.err;
    auto counts = [](const std::string& json) {
        const auto at = json.find("\"entityCounts\"");
        return json.substr(at, json.find('}', at) - at);
    };
    EXPECT_EQ(counts(again.out), counts(info.out));
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The corpora lie beside the checkout (../shared/fixtures); a clone without them has no cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CliCorpus);
INSTANTIATE_TEST_SUITE_P(Dxf, CliCorpus, ::testing::ValuesIn(corpus("dxf-corpus")), testName);
INSTANTIATE_TEST_SUITE_P(Dwg, CliCorpus, ::testing::ValuesIn(corpus("dwg-corpus")), testName);

} // namespace
} // namespace dvp
