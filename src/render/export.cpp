// Drawing export: PDF pages through QPdfWriter (vector output, true line weights) and PNG
// or JPEG images through QImage. The file is made in memory and then written safely, so a
// failure never leaves a half-written file in place of an existing one.
#include "render/export.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/text_case.h"
#include "files/safe_file.h"
#include "render/gui_application.h"
#include "render/renderer.h"

namespace dvp::render {

namespace {

// Limits of the raster size: a bad option or an extremely thin drawing must not ask for
// gigabytes of memory.
constexpr int kMaxImageSide = 20000;
constexpr double kMaxImagePixels = 64e6; // 256 MB of 32-bit pixels
constexpr double kImageMargin = 0.02;    // fraction of the image on each side
// Device units per inch of the PDF painter. Thick paths are written in whole units, so a
// unit is a hundredth of a millimetre, finer than any printer.
constexpr int kPdfResolution = 2400;

std::string cancelledText(const std::string& path) {
    return "Dışa aktarma iptal edildi: " + path;
}

std::string extensionOf(const std::string& path) {
    const QFileInfo fi(QString::fromStdString(path));
    return turkishLower(fi.suffix().toStdString());
}

std::optional<QPageSize::PageSizeId> paperSize(const std::string& name) {
    const std::string n = turkishUpper(trimBlanks(name));
    if (n.empty() || n == "A3")
        return QPageSize::A3;
    if (n == "A4")
        return QPageSize::A4;
    if (n == "A2")
        return QPageSize::A2;
    if (n == "A1")
        return QPageSize::A1;
    if (n == "A0")
        return QPageSize::A0;
    return std::nullopt;
}

bool makePdf(const Drawing& d, const std::string& path, const ExportOptions& opt, QByteArray& bytes,
             std::string& error) {
    const auto paper = paperSize(opt.paper);
    if (!paper) {
        error = "Bilinmeyen kağıt boyutu: \"" + opt.paper + "\" (A0, A1, A2, A3 veya A4 olmalı).";
        return false;
    }
    const double margin = std::clamp(opt.marginMm, 0.0, 50.0);
    const Box ext = d.extents();
    const bool landscape = ext.empty() || ext.width() >= ext.height();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Devreplan"));
    writer.setTitle(QFileInfo(QString::fromStdString(path)).completeBaseName());
    writer.setResolution(kPdfResolution);
    const QPageLayout layout(QPageSize(*paper),
                             landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "PDF sayfası hazırlanamadı: " + path;
        return false;
    }
    // The painter's device is the printable area inside the margins, in pixels.
    ViewTransform view;
    view.setWindowSize(writer.width(), writer.height());
    if (!ext.empty())
        view.zoomToBox(ext, 0);
    RenderOptions ro;
    ro.background = Qt::white;
    ro.pixelsPerMm = kPdfResolution / 25.4;
    ro.printing = true;
    ro.showLineWeights = opt.showLineWeights;
    ro.progress = opt.progress;
    Renderer renderer(d);
    const bool stopped = renderer.paint(painter, view, ro).stopped;
    if (stopped) {
        painter.end();
        error = cancelledText(path);
        return false;
    }
    if (!painter.end() || bytes.isEmpty()) {
        error = "PDF sayfası hazırlanamadı: " + path;
        return false;
    }
    return true;
}

bool makeImage(const Drawing& d, const std::string& path, const char* format,
               const ExportOptions& opt, QByteArray& bytes, std::string& error) {
    const Box ext = d.extents();
    int width = std::clamp(opt.imageWidth, 16, kMaxImageSide);
    int height = opt.imageHeight;
    if (height <= 0) {
        // The height follows the drawing's proportions.
        const double aspect = ext.empty() || ext.width() <= 0 ? 0.75 : ext.height() / ext.width();
        height = static_cast<int>(
            std::clamp(std::round(width * aspect), 16.0, static_cast<double>(kMaxImageSide)));
    }
    height = std::clamp(height, 16, kMaxImageSide);
    // A very tall drawing keeps its proportions in a smaller image instead.
    if (static_cast<double>(width) * height > kMaxImagePixels) {
        const double k = std::sqrt(kMaxImagePixels / (static_cast<double>(width) * height));
        width = std::max(16, static_cast<int>(width * k));
        height = std::max(16, static_cast<int>(height * k));
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        error = "Resim için bellek ayrılamadı.";
        return false;
    }
    const QColor background = opt.whiteBackground ? QColor(Qt::white) : QColor(Qt::black);
    image.fill(background);
    ViewTransform view;
    view.setWindowSize(width, height);
    if (!ext.empty())
        view.zoomToBox(ext, kImageMargin);
    RenderOptions ro;
    ro.background = background;
    ro.showLineWeights = opt.showLineWeights;
    ro.progress = opt.progress;
    {
        QPainter painter(&image);
        Renderer renderer(d);
        if (renderer.paint(painter, view, ro).stopped) {
            error = cancelledText(path);
            return false;
        }
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (std::string(format) == "jpeg")
        writer.setQuality(92);
    if (!writer.write(image)) {
        error = "Resim kodlanamadı: " + path;
        return false;
    }
    return true;
}

} // namespace

bool exportDrawing(const Drawing& drawing, const std::string& path, std::string& error,
                   const ExportOptions& options) {
    const std::string ext = extensionOf(path);
    if (ext != "pdf" && ext != "png" && ext != "jpg" && ext != "jpeg") {
        error = "Desteklenmeyen dosya biçimi: \"" + path +
                "\". Çizim PDF, PNG veya JPEG olarak yazılabilir.";
        return false;
    }
    if (!ensureGuiApplication(error))
        return false;
    const QFileInfo target(QString::fromStdString(path));
    if (!target.absoluteDir().exists()) {
        error = "Dosya yazılamadı: klasör yok: " + target.absolutePath().toStdString();
        return false;
    }
    QByteArray bytes;
    const bool made = ext == "pdf" ? makePdf(drawing, path, options, bytes, error)
                                   : makeImage(drawing, path, ext == "png" ? "png" : "jpeg",
                                               options, bytes, error);
    if (!made)
        return false;
    return writeFileSafely(
        path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

} // namespace dvp::render
