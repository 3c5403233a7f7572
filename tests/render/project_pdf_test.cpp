// The project set's PDF: one page per sheet on the paper the sheet was given, each with its
// title and page number at its foot, read back by poppler's tools.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "files/drawing_files.h"
#include "render/project_pdf.h"
#include "render_fixture.h"

namespace dvp::render::test {
namespace {

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ProjectPdf, SampleProjectPagePerSheetWithNumbers) {
    if (tool("pdfinfo").isEmpty() || tool("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    DrawingFiles files;
    Cad cad;
    cad.setFileIo(&files);
    ASSERT_TRUE(cad.cadLoadFile(std::string(DEVREPLAN_SOURCE_DATA_DIR) + "/ornek/ornek.dvp"));
    QTemporaryDir dir;
    ProjectSetInput in;
    in.boards = boardsInCountingOrder(cad);
    in.critical = {{EntityId(0x305), EntityId(0x332)}};
    in.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, dir.path().toStdString());
    in.projectName = "ornek";
    const ProjectSet set = buildProjectSet(cad, in);
    ASSERT_EQ(set.pages.size(), 9u);

    const QString pdf = dir.filePath("proje.pdf");
    std::string error;
    ASSERT_TRUE(writeProjectPdf(set, pdf.toStdString(), error, "ornek")) << error;

    // Page sizes in points: A4 portrait for the contents, A3 landscape for the plan.
    const QString info = output(tool("pdfinfo"), {"-f", "1", "-l", "9", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+9\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+595 x 842 pts")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+3 size:\\s+1191 x 842 pts")))
        << info.toStdString();

    // Each page's foot: its title and "Sayfa i / 9".
    for (int page = 1; page <= 9; ++page) {
        const QString text = output(tool("pdftotext"), {"-f", QString::number(page), "-l",
                                                        QString::number(page), pdf, "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / 9").arg(page))) << page;
        EXPECT_TRUE(
            text.contains(QString::fromStdString(set.pages[static_cast<size_t>(page - 1)].title)))
            << page << text.toStdString();
    }
}

TEST(ProjectPdf, EmptySetIsRefusedAndNoFileIsLeft) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("bos.pdf");
    std::string error;
    EXPECT_FALSE(writeProjectPdf(ProjectSet{}, pdf.toStdString(), error));
    EXPECT_EQ(error, "Proje dosyasında sayfa yok.");
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace dvp::render::test
