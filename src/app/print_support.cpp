// Printing, the print preview and its context menu.
#include "app/print_support.h"

#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "app/dialog_helpers.h"
#include "engine/cad.h"
#include "engine/commands/command_names.h"
#include "engine/commands/context_menu.h"
#include "engine/text_case.h"
#include "render/renderer.h"

namespace dvp::app {

Box printArea(const Drawing& d, const ViewTransform& view, PrintSettings::Area area) {
    // Extents of an empty drawing form an empty box, so the visible box is printed instead.
    if (area == PrintSettings::Area::View)
        return view.visibleBox();
    Box b = d.extents();
    if (b.empty())
        b = view.visibleBox();
    return b;
}

ViewTransform pageView(const Box& area, QSizeF pagePx, double dpi, PrintSettings::Size size) {
    ViewTransform v;
    // Each side is at least 1 px, so a degenerate page never gives the view a zero size.
    v.setWindowSize(std::max(1, static_cast<int>(pagePx.width())),
                    std::max(1, static_cast<int>(pagePx.height())));
    if (size == PrintSettings::Size::FitPage) {
        v.zoomToBox(area, 0.02);
    } else {
        // 0.2 mm of paper per drawing unit: 1/50 for a plan drawn in centimetres.
        v.setView(area.centre(), kPaperMmPerUnit * dpi / 25.4);
    }
    return v;
}

bool paintPage(QPainter& painter, QPrinter& printer, const Drawing& d, const ViewTransform& screen,
               const PrintSettings& settings, const std::function<bool(int percent)>& progress) {
    const double dpi = printer.resolution();
    // This is the printable rect in device pixels at the printer's resolution; painting starts at
    // the painter's origin.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const ViewTransform v =
        pageView(printArea(d, screen, settings.area), page.size(), dpi, settings.size);
    render::RenderOptions opt;
    opt.background = Qt::white;
    // pixelsPerMm lets the renderer draw line widths at their real size on paper.
    opt.pixelsPerMm = dpi / 25.4;
    opt.showGrips = false;
    opt.progress = progress;
    render::Renderer renderer(d);
    // Save and restore keep the clip from leaking into the caller's painter, which may go on to
    // later pages.
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), page.size()));
    const bool stopped = renderer.paint(painter, v, opt).stopped;
    painter.restore();
    return !stopped;
}

PrintSettingsDialog::PrintSettingsDialog(const PrintSettings& s, int drawingScale, QWidget* parent)
    : QDialog(parent) {
    setObjectName("yazdirmaAyarlari");
    setWindowTitle("Yazdırma Ayarları");
    auto* lay = new QVBoxLayout(this);
    auto* areaBox = new QGroupBox("Yazdırılacak Alan", this);
    auto* areaLay = new QVBoxLayout(areaBox);
    m_extents = new QRadioButton("Tüm Çizim", areaBox);
    m_extents->setObjectName("tumCizim");
    m_view = new QRadioButton("Ekrandaki Görüntü", areaBox);
    m_view->setObjectName("ekranGoruntusu");
    areaLay->addWidget(m_extents);
    areaLay->addWidget(m_view);
    (s.area == PrintSettings::Area::Extents ? m_extents : m_view)->setChecked(true);
    lay->addWidget(areaBox);
    auto* sizeBox = new QGroupBox("Ölçek", this);
    auto* sizeLay = new QVBoxLayout(sizeBox);
    m_fit = new QRadioButton("Kağıda Sığdır", sizeBox);
    m_fit->setObjectName("kagidaSigdir");
    m_scale = new QRadioButton(
        QString::fromUtf8("Proje Ölçeğinde (1/%1)").arg(drawingScale == 2 ? 100 : 50), sizeBox);
    m_scale->setObjectName("projeOlcegi");
    sizeLay->addWidget(m_fit);
    sizeLay->addWidget(m_scale);
    (s.size == PrintSettings::Size::FitPage ? m_fit : m_scale)->setChecked(true);
    lay->addWidget(sizeBox);
    lay->addWidget(okCancelButtons(this));
}

PrintSettings PrintSettingsDialog::settings() const {
    PrintSettings s;
    // View is chosen only when its radio is checked; otherwise the whole extents are printed.
    s.area = m_view->isChecked() ? PrintSettings::Area::View : PrintSettings::Area::Extents;
    s.size =
        m_scale->isChecked() ? PrintSettings::Size::ProjectScale : PrintSettings::Size::FitPage;
    return s;
}

// ---- Print preview ----------------------------------------------------------------------------

namespace {
// The dialog does not expose its preview widget, so it is found among the children. Either lookup
// may return null, and callers check for that.
QPrintPreviewWidget* previewWidget(QPrintPreviewDialog* d) {
    return d->findChild<QPrintPreviewWidget*>();
}
QGraphicsView* previewView(QPrintPreviewDialog* d) {
    QPrintPreviewWidget* w = previewWidget(d);
    return w ? w->findChild<QGraphicsView*>() : nullptr;
}
} // namespace

PrintPreview::PrintPreview(Cad& cad, QPrinter& printer, const PrintSettings& settings,
                           QWidget* parent)
    : QObject(parent), m_cad(cad), m_printer(printer), m_settings(settings) {
    // The dialog is parented to the window, not to this object. If the window deletes it first,
    // the QPointer becomes null and the later delete does nothing.
    m_dialog = new QPrintPreviewDialog(&m_printer, parent);
    m_dialog->setObjectName("onizleme");
    m_dialog->setWindowTitle("Baskı Önizleme");
    m_dialog->resize(1000, 760);
    // Every repaint of the preview paints with the drawing and view as they are at that moment. No
    // progress callback is given, so painting is never stopped, and the result is ignored.
    connect(m_dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        QPainter painter(p);
        paintPage(painter, *p, m_cad.drawing(), m_cad.view(), m_settings);
    });
    m_pages = previewWidget(m_dialog);
    m_view = previewView(m_dialog);
    // Mouse and context-menu events of a QGraphicsView arrive at its viewport, so the filter sits
    // there.
    if (m_view)
        m_view->viewport()->installEventFilter(this);
}

PrintPreview::~PrintPreview() {
    // The filter goes first: the dialog's widgets send events while they are destroyed.
    if (m_view)
        m_view->viewport()->removeEventFilter(this);
    delete m_dialog;
}

void PrintPreview::fillMenu(QMenu& menu) {
    // Each entry becomes an action that runs through runEntry by its text, the same path tests
    // use.
    for (const MenuEntry& entry : contextMenuEntries(m_cad, ContextMenuKind::PrintPreview)) {
        if (entry.action == MenuEntry::Action::Separator) {
            menu.addSeparator();
            continue;
        }
        const QString text = QString::fromStdString(entry.text);
        QAction* a = menu.addAction(text);
        connect(a, &QAction::triggered, this, [this, text] { runEntry(text); });
    }
}

bool PrintPreview::runEntry(const QString& text) {
    // The entries are fetched again and matched by text; the first entry with that text decides. A
    // match whose argument is not handled returns false. Print prints and then closes the dialog
    // as accepted.
    for (const MenuEntry& entry : contextMenuEntries(m_cad, ContextMenuKind::PrintPreview)) {
        if (QString::fromStdString(entry.text) != text)
            continue;
        QPrintPreviewWidget* w = m_pages;
        if (entry.action == MenuEntry::Action::Gui && entry.argument == guiaction::LeavePreview) {
            m_dialog->reject();
        } else if (entry.action == MenuEntry::Action::Gui && entry.argument == guiaction::Print) {
            if (w)
                w->print();
            m_dialog->accept();
        } else if (equalsIgnoreCase(entry.argument, cmd::ZoomExtents)) {
            setMode(Mode::None);
            if (w)
                w->fitInView();
        } else if (equalsIgnoreCase(entry.argument, cmd::ZoomRealtime)) {
            setMode(Mode::Zoom);
        } else if (equalsIgnoreCase(entry.argument, cmd::Pan)) {
            setMode(Mode::Pan);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

void PrintPreview::setMode(Mode m) {
    m_mode = m;
    if (QGraphicsView* v = m_view)
        v->viewport()->setCursor(m == Mode::Pan    ? Qt::OpenHandCursor
                                 : m == Mode::Zoom ? Qt::SizeVerCursor
                                                   : Qt::ArrowCursor);
}

bool PrintPreview::eventFilter(QObject* watched, QEvent* e) {
    QGraphicsView* v = m_view;
    // Only events of the page view's viewport are handled; anything else goes on untouched.
    if (!v || !m_dialog || watched != v->viewport())
        return false;
    switch (e->type()) {
    case QEvent::ContextMenu: {
        QMenu menu(m_dialog);
        menu.setObjectName("onizlemeMenusu");
        fillMenu(menu);
        menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        // The engine's menu fully replaces the view's own handling, so the event is consumed.
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        // A left press starts a drag only in zoom or pan mode. In mode None the press goes on to
        // the view.
        if (m_mode != Mode::None && me->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragLast = me->position().toPoint();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!m_dragging)
            break;
        const QPoint pos = me->position().toPoint();
        const QPoint d = pos - m_dragLast;
        m_dragLast = pos;
        if (m_mode == Mode::Pan) {
            // Subtracting the mouse delta from the scroll bars makes the page follow the pointer.
            v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() - d.x());
            v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() - d.y());
        } else if (m_mode == Mode::Zoom) {
            // Dragging up enlarges, down makes smaller, 1 % per pixel.
            if (QPrintPreviewWidget* w = m_pages)
                w->setZoomFactor(w->zoomFactor() * std::pow(1.01, -d.y()));
        }
        // While dragging, moves are consumed. In zoom mode, 10 px upward (d.y = −10) multiplies
        // the zoom by 1.01^10, about 1.105.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Only a release that ends a drag is consumed.
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace dvp::app
