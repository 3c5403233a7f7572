// devreplan: the program's window. One optional argument names a drawing to open (.dvp) or a
// plan to import (.dwg, .dxf). A screenshot mode shows the window (and optionally a context
// menu, the layer dialog or the print preview) and saves a picture of the screen.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "aids/ui/layers_form.h"
#include "app/drawing_view.h"
#include "app/layer_dialog.h"
#include "app/main_window.h"
#include "app/print_support.h"
#include "app/project_check_dock.h"
#include "engine/commands/command_processor.h"
#include "session/replay.h"

namespace {

const char* kUsage =
    "Kullanım: devreplan [--hosgeldin-yok] [DOSYA]\n"
    "          devreplan --screenshot RESIM.png [--show "
    "menu|menu:MENÜ|help|layers|grid|lists|preview|previewmenu|pdf|run:AD,...|ileti:SEKME|"
    "outline:ARAÇ:X,Y|etiket:ETİKET|replay:BETİK.json|check|check:BULGU] [DOSYA]\n";

struct Arguments {
    QString file;
    QString screenshot;
    QString show;
    bool welcome = true;
    bool ok = true;
};

Arguments parse(const QStringList& args) {
    Arguments a;
    QStringList rest;
    for (int i = 1; i < args.size(); ++i) {
        const QString& s = args[i];
        if (s == "--screenshot" && i + 1 < args.size())
            a.screenshot = args[++i];
        else if (s == "--show" && i + 1 < args.size())
            a.show = args[++i];
        else if (s == "--hosgeldin-yok" || s == "--no-welcome")
            a.welcome = false;
        else if (s == "--help" || s == "-h")
            a.ok = false;
        else
            rest << s;
    }
    // A path with blanks given without quotes arrives in pieces.
    a.file = rest.join(' ');
    if (!a.screenshot.isEmpty())
        a.welcome = false;
    if (qEnvironmentVariableIsSet("DEVREPLAN_NO_WELCOME"))
        a.welcome = false;
    return a;
}

// Moves the pointer over `view` to `at` (its own coordinates) the way the window system
// reports it: the cursor goes there and the view gets the move.
void moveMouse(QWidget* view, QPoint at) {
    const QPoint global = view->mapToGlobal(at);
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Devreplan");
    const Arguments args = parse(QApplication::arguments());
    if (!args.ok) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    dvp::app::MainWindowOptions options;
    options.commandLine = args.file;
    options.showWelcome = args.welcome;
    options.ownerText = qEnvironmentVariable("DEVREPLAN_OWNER").toStdString();
    options.offerRecovery = args.screenshot.isEmpty();
    auto window = std::make_unique<dvp::app::MainWindow>(options);
    std::unique_ptr<QPrinter> previewPrinter;
    if (args.screenshot.isEmpty()) {
        window->showMaximized();
    } else {
        // Without a window manager nothing maximises: the window takes the screen itself.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->show();
    }

    if (!args.screenshot.isEmpty()) {
        dvp::app::MainWindow* w = window.get();
        const QString out = args.screenshot;
        const QString show = args.show;
        // After the drawing is open and painted: what was asked for, then the picture.
        previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrinter* printer = previewPrinter.get();
        QTimer::singleShot(1500, w, [w, show, printer] {
            w->cadView().cadZoomExtents();
            if (show == "menu") {
                auto* menu = new QMenu(w);
                for (const dvp::MenuEntry& e : w->processor().contextMenu()) {
                    if (e.action == dvp::MenuEntry::Action::Separator)
                        menu->addSeparator();
                    else
                        menu->addAction(QString::fromStdString(e.text));
                }
                const QPoint centre(w->view()->width() / 2, w->view()->height() / 2);
                menu->popup(w->view()->mapToGlobal(centre));
            } else if (show.startsWith("count:")) {
                // The board labelled after "count:" selected and counted with `kes`: the list
                // window shows its circuits.
                const std::string label = show.mid(6).toStdString();
                dvp::Cad& cad = w->cadView();
                cad.cadUnselectAll();
                cad.drawing().forEachEntity([&](const dvp::Entity& e) {
                    const auto* ins = e.tryAs<dvp::InsertGeom>();
                    if (ins && !ins->attributes.empty() &&
                        ins->attributes.front().text.text == label && cad.cadSelectedCount() == 0)
                        cad.cadSelectEntity(e.handle);
                });
                QTimer::singleShot(0, w, [w] { w->session().toolbar("kes", dvp::button::Left); });
            } else if (show.startsWith("run:")) {
                // Menu entries, top-frame buttons or tool toggles by name, then the mouse
                // moved into the middle of the view (the magnifier, a name at the cursor).
                for (const QString& name : show.mid(4).split(',')) {
                    const std::string n = name.toStdString();
                    if (name.startsWith("sel:")) {
                        // The block reference whose first attribute reads the rest, alone.
                        const std::string label = n.substr(4);
                        dvp::Cad& cad = w->cadView();
                        cad.cadUnselectAll();
                        cad.drawing().forEachEntity([&](const dvp::Entity& e) {
                            const auto* ins = e.tryAs<dvp::InsertGeom>();
                            if (ins && !ins->attributes.empty() &&
                                ins->attributes.front().text.text == label &&
                                cad.cadSelectedCount() == 0)
                                cad.cadSelectEntity(e.handle);
                        });
                        continue;
                    }
                    if (w->session().hasTool(n))
                        w->session().toolbar(n, dvp::button::Left);
                    else
                        w->session().menu(n, dvp::button::Left);
                }
                const QPoint centre(w->view()->width() / 2, w->view()->height() / 2);
                moveMouse(w->view(), centre);
                QTimer::singleShot(300, w,
                                   [w, centre] { moveMouse(w->view(), centre + QPoint(40, 25)); });
            } else if (show.startsWith("ileti:")) {
                // The selections dialog for the first symbol of a tab's kind ("ileti:1" a
                // board), opened as a double-click with `sec` down does.
                static const char* const endings[] = {"Priz",    "Panosu", "Armatür",
                                                      "Anahtar", "zyf",    "ile Besleme"};
                const int tab = show.mid(6).toInt();
                const std::string ending = tab >= 0 && tab < 6 ? endings[tab] : "";
                dvp::EntityId target;
                w->cadView().drawing().forEachEntity([&](const dvp::Entity& e) {
                    const auto* ins = e.tryAs<dvp::InsertGeom>();
                    if (!ins || target)
                        return;
                    const dvp::Block* b = w->cadView().drawing().block(ins->block);
                    const std::string name = b ? b->name : std::string();
                    if (!ending.empty() && name.ends_with(ending) && !name.starts_with("Klemens"))
                        target = e.handle;
                });
                QTimer::singleShot(0, w, [w, target] {
                    w->session().setToolDown("sec", true);
                    w->session().editSymbol(target);
                });
            } else if (show.startsWith("outline:")) {
                // A placing tool's outline at a point ("outline:priz:60,200").
                const QStringList parts = show.mid(8).split(':');
                const QStringList xy = parts.value(1).split(',');
                w->session().toolbar(parts.value(0).toStdString(), dvp::button::Left);
                w->session().move({xy.value(0).toDouble(), xy.value(1).toDouble()}, false);
            } else if (show.startsWith("etiket:")) {
                // The label editor adding a label.
                const std::string label = show.mid(7).toStdString();
                QTimer::singleShot(0, w,
                                   [w, label] { w->session().editLuminaireLabel(label, true); });
            } else if (show == "check" || show.startsWith("check:")) {
                // The project check without questions, its findings list beside the drawing,
                // and the finding numbered after "check:" (from 0) clicked.
                w->session().recheckProject();
                if (show.startsWith("check:")) {
                    const int finding = show.mid(6).toInt();
                    QListWidget* findings = w->projectCheckDock()->findingsList();
                    if (finding >= 0 && finding < findings->count()) {
                        findings->setCurrentRow(finding);
                        w->session().showFinding(static_cast<size_t>(finding));
                    }
                }
            } else if (show == "help") {
                w->runWindowEntry("mnyardim1", dvp::button::Left);
            } else if (show.startsWith("menu:")) {
                // A menu of the menu bar by its name ("menu:mnudosya"), opened under its title.
                QMenu* m = w->menuBar()->findChild<QMenu*>(show.mid(5));
                if (m) {
                    const QRect at = w->menuBar()->actionGeometry(m->menuAction());
                    m->popup(w->menuBar()->mapToGlobal(at.bottomLeft()));
                }
            } else if (show == "grid") {
                w->layersForm().openLayerGrid(false);
            } else if (show == "lists") {
                w->layersForm().openListManager();
            } else if (show == "layers") {
                auto* dlg = new dvp::app::LayerDialog(w->cadView(), w->ui(), nullptr, w);
                dlg->setAttribute(Qt::WA_DeleteOnClose);
                dlg->show();
            } else if (show.startsWith("replay:")) {
                // The events of a replay script played on the drawing (a tool's preview at
                // the last mouse move stays shown).
                std::ifstream in(show.mid(7).toLocal8Bit().constData(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                std::string error;
                static dvp::ReplayInteraction scripted;
                if (auto script = dvp::parseReplayScript(text.str(), error)) {
                    dvp::playReplay(w->session(), scripted, *script);
                    w->view()->update();
                } else {
                    std::fprintf(stderr, "%s\n", error.c_str());
                }
            } else if (show == "pdf") {
                // The drawing written as a PDF with its progress bar in the status bar: started
                // just before the picture is taken, which then happens while it runs (on a big
                // plan). The file is not kept.
                QTimer::singleShot(1900, w, [w] {
                    const QString pdf =
                        QDir::temp().filePath(QString("devreplan-ilerleme-%1.pdf")
                                                  .arg(QCoreApplication::applicationPid()));
                    w->writePdf(pdf.toStdString());
                    QFile::remove(pdf);
                });
            } else if (show == "preview" || show == "previewmenu") {
                printer->setPageOrientation(QPageLayout::Landscape);
                auto* pv =
                    new dvp::app::PrintPreview(w->cadView(), *printer, w->printSettings(), w);
                QPrintPreviewDialog* dlg = pv->dialog();
                dlg->setGeometry(w->geometry().adjusted(60, 40, -60, -40));
                dlg->show();
                if (show == "previewmenu") {
                    QTimer::singleShot(800, dlg, [pv, dlg] {
                        auto* menu = new QMenu(dlg);
                        pv->fillMenu(*menu);
                        menu->popup(dlg->mapToGlobal(QPoint(dlg->width() / 2, dlg->height() / 2)));
                    });
                }
            }
        });
        QTimer::singleShot(3500, w, [out] {
            QScreen* screen = QGuiApplication::primaryScreen();
            const bool saved = screen && screen->grabWindow(0).save(out);
            std::fprintf(saved ? stdout : stderr, "%s: %s\n",
                         saved ? "Kaydedildi" : "Kaydedilemedi", out.toLocal8Bit().constData());
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int rc = app.exec();
    window.reset();
    previewPrinter.reset();
    return rc;
}
