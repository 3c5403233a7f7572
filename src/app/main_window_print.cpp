// Printing from the main window: printer setup, print, print preview, PDF and the printer's
// quality.
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/main_window.h"
#include "app/print_support.h"
#include "engine/numbers.h"
#include "files/safe_file.h"

namespace dvp::app {

QPrinter& MainWindow::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Plans go on landscape A4 unless the user chooses otherwise.
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Landscape);
        m_printer->setDocName("Devreplan");
    }
    return *m_printer;
}

bool MainWindow::askPrintSettings() {
    PrintSettingsDialog dlg(m_printSettings, m_cad.cadDrawingScale(), this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    m_printSettings = dlg.settings();
    return true;
}

void MainWindow::printerSetup() {
    QPageSetupDialog dlg(&printer(), this);
    dlg.setWindowTitle("Yazıcı Ayarları");
    dlg.exec();
}

void MainWindow::printDrawing() {
    if (!askPrintSettings())
        return;
    QPrinter& p = printer();
    QPrintDialog dlg(&p, this);
    dlg.setWindowTitle("Yazdır");
    if (dlg.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&p)) {
        m_ui.message("Yazıcıya yazdırılamadı.");
        return;
    }
    const bool painted = paintPage(painter, p, m_cad.drawing(), m_cad.view(), m_printSettings,
                                   pageProgress("Yazdırılıyor: "));
    // A cancelled page is not sent to the printer.
    if (!painted)
        p.abort();
    painter.end();
    m_ui.progress({}, -1);
    if (!painted)
        m_ui.setStatus("Yazdırma iptal edildi.");
}

std::function<bool(int)> MainWindow::pageProgress(const std::string& what) {
    return [this, what](int percent) {
        m_ui.progress(what + std::to_string(percent) + "%", percent);
        return !m_ui.cancelRequested();
    };
}

void MainWindow::printPreview() {
    if (!askPrintSettings())
        return;
    PrintPreview preview(m_cad, printer(), m_printSettings, this);
    preview.dialog()->exec();
}

void MainWindow::printToPdf() {
    if (!askPrintSettings())
        return;
    std::string proposed = m_state.drawingPath;
    if (proposed.size() > 4 && proposed[proposed.size() - 4] == '.')
        proposed = proposed.substr(0, proposed.size() - 4);
    auto path = m_ui.saveFile("PDF Olarak Yazdır", "PDF Dosyaları|*.pdf||", proposed, "pdf");
    if (!path)
        return;
    writePdf(*path);
}

bool MainWindow::writePdf(const std::string& path) {
    // The page goes into a working file beside the target, which replaces the target only
    // when the page is whole: a failed or cancelled PDF leaves no half file, and an earlier
    // PDF of that name as it was.
    const std::string failed = path + " Dosyasına Kaydedilemedi  ";
    std::string error;
    auto work = WorkingFile::create(path, error);
    if (!work) {
        m_ui.setStatus(error);
        m_ui.message(failed);
        return false;
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(work->path()));
    pdf.setPageLayout(printer().pageLayout());
    pdf.setDocName("Devreplan");
    pdf.setCreator("Devreplan");
    QPainter painter;
    if (!painter.begin(&pdf)) {
        m_ui.message(failed);
        return false;
    }
    const bool painted = paintPage(painter, pdf, m_cad.drawing(), m_cad.view(), m_printSettings,
                                   pageProgress("PDF yazılıyor: "));
    const bool ended = painter.end();
    m_ui.progress({}, -1);
    if (!painted) {
        m_ui.setStatus("PDF yazdırma iptal edildi: " + path);
        return false;
    }
    if (!ended || !work->commit(error)) {
        m_ui.setStatus(error);
        m_ui.message(failed);
        return false;
    }
    return true;
}

void MainWindow::showPrinterQuality() {
    // Twips (1/1440 inch) per printer pixel, across and down.
    QPrinter& p = printer();
    const double tx = p.logicalDpiX() > 0 ? 1440.0 / p.logicalDpiX() : 0;
    const double ty = p.logicalDpiY() > 0 ? 1440.0 / p.logicalDpiY() : 0;
    m_ui.message("Yazıcı kaliteniz yatayda=" + formatNumber(tx) + " dikeyde=" + formatNumber(ty) +
                 " dir.\nYatayda=4.8 ve Dikeyde=4.8 olması durumunda yazıcıdan en iyi çıktıyı "
                 "alabilirsiniz.");
}

} // namespace dvp::app
