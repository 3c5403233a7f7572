// The project set's PDF (see project_pdf.h): QPdfWriter with a page layout per page, the
// sheet painted at its print scale or fitted, clipped to the page's drawing space, and the
// footer with the title and "Sayfa i / N".
#include "render/project_pdf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "files/safe_file.h"
#include "render/gui_application.h"
#include "render/renderer.h"

namespace dvp::render {

namespace {

// Device units per inch: fine enough for the thinnest line weights.
constexpr int kResolution = 1200;
constexpr double kFooterTextMm = 3;

QPageLayout layoutOf(const ProjectPage& page) {
    return QPageLayout(QPageSize(page.paper == Paper::A3 ? QPageSize::A3 : QPageSize::A4),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                       QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const ProjectPage& page, int number, int count) {
    const double pxPerMm = kResolution / 25.4;
    const QRectF sheet(0, 0, pageWidthMm(page) * pxPerMm, pageHeightMm(page) * pxPerMm);
    if (page.drawing && !page.area.empty()) {
        ViewTransform view;
        view.setWindowSize(static_cast<int>(sheet.width()), static_cast<int>(sheet.height()));
        if (page.mmPerUnit > 0) {
            view.setView(page.area.centre(), page.mmPerUnit * pxPerMm);
        } else {
            // Fitted, and set at the top of the page as a document is.
            const Box& area = page.area;
            view.zoomToBox(area, 0.02);
            const double s = view.scale();
            const double top = area.max.y + 0.02 * sheet.height() / s;
            view.setView({area.centre().x, top - sheet.height() / (2 * s)}, s);
        }
        RenderOptions ro;
        ro.background = Qt::white;
        ro.pixelsPerMm = pxPerMm;
        ro.printing = true;
        ro.showGrips = false;
        painter.save();
        painter.setClipRect(sheet);
        Renderer(page.drawing->drawing()).paint(painter, view, ro);
        painter.restore();
    }
    // The foot of the page: a rule, the title on the left, the page number on the right.
    const double footTop = sheet.bottom() + 2 * pxPerMm;
    const double width = sheet.width();
    painter.save();
    painter.setPen(QPen(Qt::black, 0.25 * pxPerMm));
    painter.drawLine(QPointF(0, footTop), QPointF(width, footTop));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(kFooterTextMm * pxPerMm));
    painter.setFont(font);
    const QRectF text(0, footTop + 0.5 * pxPerMm, width, (kPageFooterMm - 2) * pxPerMm);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(page.title));
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Sayfa %1 / %2").arg(number).arg(count));
    painter.restore();
}

} // namespace

bool writeProjectPdf(const ProjectSet& set, const std::string& path, std::string& error,
                     const std::string& documentTitle) {
    if (set.pages.empty()) {
        error = "Proje dosyasında sayfa yok.";
        return false;
    }
    if (!ensureGuiApplication(error))
        return false;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Devreplan"));
        writer.setTitle(documentTitle.empty()
                            ? QFileInfo(QString::fromStdString(path)).completeBaseName()
                            : QString::fromStdString(documentTitle));
        writer.setResolution(kResolution);
        writer.setPageLayout(layoutOf(set.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "PDF sayfası hazırlanamadı: " + path;
            return false;
        }
        const int count = static_cast<int>(set.pages.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // A page's layout is set before the page is begun.
                writer.setPageLayout(layoutOf(set.pages[static_cast<size_t>(i)]));
                if (!writer.newPage()) {
                    error = "PDF sayfası hazırlanamadı: " + path;
                    return false;
                }
            }
            paintPage(painter, set.pages[static_cast<size_t>(i)], i + 1, count);
        }
        if (!painter.end() || bytes.isEmpty()) {
            error = "PDF sayfası hazırlanamadı: " + path;
            return false;
        }
    }
    return writeFileSafely(
        path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

} // namespace dvp::render
