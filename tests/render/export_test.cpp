// Exporting drawings to PNG, JPEG and PDF files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include "render/export.h"
#include "render_fixture.h"

namespace dvp::render::test {
namespace {

// The two lines give the drawing extents 400 × 200, which later tests rely on for proportions.
// Colour 1 is counted as red and colour 5 as blue, and the colour-7 text is counted as black on a
// white page.
void addSample(Drawing& d) {
    d.add(lineEntity({0, 0}, {400, 0}, 1));
    d.add(lineEntity({0, 0}, {0, 200}, 5));
    Entity t;
    t.colour = 7;
    TextGeom g;
    g.position = {20, 80};
    g.height = 30;
    g.text = "Çocuk Odası";
    t.geom = g;
    d.add(t);
}

TEST(Export, PngHasTheDrawingOnWhite) {
    QTemporaryDir dir;
    Drawing d;
    addSample(d);
    std::string error;
    const std::string path = dir.filePath("plan.png").toStdString();
    ExportOptions opt;
    opt.imageWidth = 800;
    // Only the width is given, so the height follows the drawing's proportions: 800 × 200 / 400 =
    // 400.
    ASSERT_TRUE(exportDrawing(d, path, error, opt)) << error;
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 800);
    EXPECT_EQ(img.height(), 400); // the drawing's proportions, 400 × 200
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    int red = 0, blue = 0, black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Hue by dominance: antialiased edges are lighter than the pure colour.
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
            blue += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
            black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 500);   // the bottom line across the width
    EXPECT_GT(blue, 250);  // the left line across the height
    EXPECT_GT(black, 500); // the text
}

// The upper-case ".JPG" extension is accepted.
TEST(Export, JpegAndBlackBackground) {
    QTemporaryDir dir;
    Drawing d;
    addSample(d);
    std::string error;
    const std::string path = dir.filePath("plan.JPG").toStdString();
    ExportOptions opt;
    opt.imageWidth = 400;
    opt.imageHeight = 300;
    opt.whiteBackground = false;
    ASSERT_TRUE(exportDrawing(d, path, error, opt)) << error;
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    // With both width and height given, the image has exactly that size rather than the drawing's
    // proportions.
    EXPECT_EQ(img.size(), QSize(400, 300));
    // JPEG compression can change pure black slightly, so the corner is tested against a lightness
    // bound, not for equality.
    EXPECT_LT(img.pixelColor(2, 2).lightness(), 20);
}

TEST(Export, PdfIsOneVectorPageThatShowsTheDrawing) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    QTemporaryDir dir;
    Drawing d;
    addSample(d);
    std::string error;
    const std::string path = dir.filePath("plan.pdf").toStdString();
    ASSERT_TRUE(exportDrawing(d, path, error)) << error;
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each count needs a delimiter right after "/Type /Page", so "/Type /Pages" is not counted.
    // Exactly one page object must appear.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page>") + bytes.count("/Type /Page "),
              1);
    // The skip comes after the file checks, so those still run where pdftoppm is absent.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    QProcess p;
    // At -r 50 pdftoppm writes the first page as "page-1.png" under the given prefix. A3 is 420 ×
    // 297 mm, and 420 / 25.4 × 50 ≈ 827 and 297 / 25.4 × 50 ≈ 585.
    p.start(pdftoppm, {"-png", "-r", "50", QString::fromStdString(path), dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QImage page(dir.filePath("page-1.png"));
    ASSERT_FALSE(page.isNull());
    // A3 landscape at 50 dpi: 827 × 585 pixels.
    EXPECT_NEAR(page.width(), 827, 2);
    EXPECT_NEAR(page.height(), 585, 2);
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    EXPECT_GT(red, 300);
}

// Returns a null image when pdftoppm is absent. When the conversion fails, no "sayfa-1.png" is
// written, and loading the missing file gives a null image too.
QImage pdfPage(const QString& pdf, const QTemporaryDir& dir) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        return {};
    QProcess p;
    p.start(pdftoppm, {"-png", "-r", "50", pdf, dir.filePath("sayfa")});
    p.waitForFinished(30000);
    return QImage(dir.filePath("sayfa-1.png"));
}

// Uses the same dominance rule as the PNG test, so antialiased red edges still count.
int countRed(const QImage& img) {
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
        }
    return red;
}

// A tall drawing on A4 comes out portrait; a layer not to be plotted is left out of the PDF
// but stays in an image, which shows what the view shows.
TEST(Export, PaperOrientationAndNonPlottingLayers) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm not installed";
    QTemporaryDir dir;
    Drawing d;
    // The drawing is 400 tall and 100 wide, so its taller shape chooses portrait on A4.
    d.add(lineEntity({0, 0}, {0, 400}, 5));
    Layer l;
    l.name = "yardimci";
    l.colour = 1;
    l.plot = false;
    // The line takes its colour from its layer, colour 1, so it shows red only where that layer is
    // drawn.
    d.add(lineEntity({0, 200}, {100, 200}, kColourByLayer, d.addLayer(l)));
    std::string error;
    ExportOptions opt;
    opt.paper = "a4";
    const QString pdf = dir.filePath("dikey.pdf");
    ASSERT_TRUE(exportDrawing(d, pdf.toStdString(), error, opt)) << error;
    const QImage page = pdfPage(pdf, dir);
    ASSERT_FALSE(page.isNull());
    // 210 mm / 25.4 × 50 ≈ 413 pixels across; the height stays 585 because A4's long side equals
    // A3's short side.
    EXPECT_NEAR(page.width(), 413, 2); // A4 portrait at 50 dpi
    EXPECT_NEAR(page.height(), 585, 2);
    EXPECT_EQ(countRed(page), 0);
    const QString png = dir.filePath("dikey.png");
    opt.imageWidth = 300;
    ASSERT_TRUE(exportDrawing(d, png.toStdString(), error, opt)) << error;
    // The image export draws the non-plotting layer's red line even though the PDF left it out.
    EXPECT_GT(countRed(QImage(png)), 50);
}

TEST(Export, FailuresAreReportedInTurkish) {
    QTemporaryDir dir;
    Drawing d;
    addSample(d);
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.filePath("plan.bmp").toStdString(), "Desteklenmeyen dosya biçimi"},
        {dir.filePath("plan").toStdString(), "Desteklenmeyen dosya biçimi"},
        {dir.filePath("yok/plan.png").toStdString(), "Dosya yazılamadı"},
        {dir.filePath("yok/plan.pdf").toStdString(), "Dosya yazılamadı"},
    };
    // An existing file stays as it was when the export fails.
    const QString kept = dir.filePath("eski.pdf");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    std::string paperError;
    ExportOptions badPaper;
    badPaper.paper = "B5";
    // "B5" is not an accepted paper size. The export fails with that message before it touches the
    // existing file.
    EXPECT_FALSE(exportDrawing(d, kept.toStdString(), paperError, badPaper));
    EXPECT_NE(paperError.find("Bilinmeyen kağıt boyutu"), std::string::npos) << paperError;
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eski"));
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(exportDrawing(d, c.path, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
        // A failed export leaves no file behind at the path it was asked to write.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.path)));
    }
}

// A plan of many entities reports its painting now and then; a cancel writes nothing, and
// an earlier file of that name stays as it was.
TEST(Export, ProgressAndCancelOfALongExport) {
    QTemporaryDir dir;
    Drawing d;
    for (int i = 0; i < 10000; ++i)
        d.add(lineEntity({0, i * 1.0}, {400, i * 1.0}, 1 + i % 7));
    for (const char* name : {"plan.pdf", "plan.png"}) {
        const std::string path = dir.filePath(name).toStdString();
        std::vector<int> seen;
        ExportOptions opt;
        opt.imageWidth = 400;
        opt.progress = [&](int percent) {
            seen.push_back(percent);
            return true;
        };
        std::string error;
        ASSERT_TRUE(exportDrawing(d, path, error, opt)) << error;
        // With 10,000 entities, at least four progress reports are expected.
        EXPECT_GE(seen.size(), 4u) << name; // every 2048 of the 10,000 entities
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << name;
        // The reports rise in order, and the last one stays below 100.
        EXPECT_LT(seen.back(), 100) << name;

        {
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("eski");
        }
        seen.clear();
        opt.progress = [&](int percent) {
            seen.push_back(percent);
            // The callback returns true at its first report and false at its second, which cancels
            // the export.
            return seen.size() < 2;
        };
        EXPECT_FALSE(exportDrawing(d, path, error, opt)) << name;
        EXPECT_EQ(error, "Dışa aktarma iptal edildi: " + path);
        // Exactly two reports show that painting stopped as soon as the callback refused.
        EXPECT_EQ(seen.size(), 2u) << name << ": painting stopped at the cancel";
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("eski")) << name;
        // The pattern names a hidden working file in the target folder. None may remain after a
        // cancel.
        EXPECT_TRUE(
            QDir(dir.path()).entryList({".devreplan-save-*"}, QDir::Files | QDir::Hidden).isEmpty())
            << name << ": no working file left";
    }
}

} // namespace
} // namespace dvp::render::test
