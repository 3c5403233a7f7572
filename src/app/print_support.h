// Printing the drawing: what to print (the whole drawing or what the view shows), how large
// (fitted to the paper, or at the project scale: one drawing unit is 0.2 mm on paper, 1/50 for
// a plan drawn in centimetres), the page painter shared by the printer, the print preview
// and PDF output, and the print preview window with its context menu.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QPrintPreviewDialog>

#include <functional>

#include "engine/drawing.h"
#include "engine/view_transform.h"

class QGraphicsView;
class QPainter;
class QPrintPreviewWidget;
class QPrinter;
class QRadioButton;

namespace dvp {
class Cad;
}

namespace dvp::app {

struct PrintSettings {
    enum class Area { Extents, View };
    enum class Size { FitPage, ProjectScale };
    Area area = Area::Extents;
    Size size = Size::FitPage;
};

// Millimetres on paper per drawing unit at the project scale (1 cm at 1/50).
inline constexpr double kPaperMmPerUnit = 0.2;

// The drawing area to print: the extents, or the box the view shows.
Box printArea(const Drawing& d, const ViewTransform& view, PrintSettings::Area area);

// The view that puts `area` on a page of `pagePx` pixels at `dpi` dots per inch: fitted with a
// small margin, or at the project scale centred on the area.
ViewTransform pageView(const Box& area, QSizeF pagePx, double dpi, PrintSettings::Size size);

// Paints the drawing onto the printer's current page (white paper, true line widths).
// `progress` is told how far painting has come (0-99); when it returns false the page stops
// half-painted and paintPage returns false.
bool paintPage(QPainter& painter, QPrinter& printer, const Drawing& d, const ViewTransform& screen,
               const PrintSettings& settings,
               const std::function<bool(int percent)>& progress = {});

class PrintSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PrintSettingsDialog(const PrintSettings& s, int drawingScale, QWidget* parent);
    PrintSettings settings() const;

private:
    QRadioButton* m_extents;
    QRadioButton* m_view;
    QRadioButton* m_fit;
    QRadioButton* m_scale;
};

// The print preview with the engine's print-preview context menu ("Çıkış", "Yazdır",
// "Tüm Çizimi Göster", "Çizimi Büyüt Küçült", "Çizimi Kaydır").
class PrintPreview : public QObject {
    Q_OBJECT
public:
    PrintPreview(Cad& cad, QPrinter& printer, const PrintSettings& settings, QWidget* parent);
    ~PrintPreview() override;
    QPrintPreviewDialog* dialog() const { return m_dialog; }
    // Runs one entry of the context menu by its text.
    bool runEntry(const QString& text);
    enum class Mode { None, Zoom, Pan };
    Mode mode() const { return m_mode; }
    // Fills a menu with the entries (for the context menu and for tests).
    void fillMenu(class QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setMode(Mode m);
    Cad& m_cad;
    QPrinter& m_printer;
    PrintSettings m_settings;
    // Deleted with the preview, or earlier with the window that parents it.
    QPointer<QPrintPreviewDialog> m_dialog;
    QPointer<QGraphicsView> m_view; // the preview's page view
    QPointer<QPrintPreviewWidget> m_pages;
    Mode m_mode = Mode::None;
    QPoint m_dragLast;
    bool m_dragging = false;
};

} // namespace dvp::app
