// The menu bar and the buttons of the top frame `arac2`, with the names the program has always
// given them. Entries whose command is not available yet stay disabled until a later part of
// the program binds them (bindMenuAction).
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "app/drawing_view.h"
#include "app/icons.h"
#include "app/layer_strip.h"
#include "app/main_window.h"
#include "app/status_panel.h"
#include "app/tool_toggles.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "files/layer_defaults_sheet.h"
#include "model/layers.h"

namespace dvp::app {

namespace {

// Room and floor names: menu name, caption, text placed, text height (drawing units).
struct NameText {
    const char* name;
    const char* caption;
    const char* text;
    int height;
};
const NameText kRoomNames[] = {
    {"mnuoturoda", "Oturma Odası", "Oturma Odası", 20},
    {"mnumisafoda", "Misafir Odası", "Misafir Odası", 20},
    {"mnumutfak", "Mutfak", "Mutfak", 20},
    {"mnusalon", "Salon", "Salon", 20},
    {"mnuyatakoda", "Yatak Odası", "Yatak Odası", 20},
    {"mnucocuk", "Çocuk Odası", "Çocuk Odası", 20},
    {"mnubanyo", "Banyo", "Banyo", 15},
    {"mnulavabo", "Lavabo", "Lavabo", 15},
    {"mnutuvalet", "Tuvalet", "WC", 20},
    {"mnugiris", "Giriş", "Giriş", 15},
    {"mnuhol", "Hol", "Hol", 15},
    {"mnuteras", "Teras", "Teras", 20},
    {"mnubalkon", "Balkon", "Balkon", 20},
    {"mnumustemilat", "Müştemilat", "Müştemilat", 20},
};
const NameText kFloorNames[] = {
    {"mnuzemkat", "Zemin Kat ", "Zemin Kat Planı Ö:1/50", 50},
    {"mnunorkat", "Normal Kat", "Normal Kat Planı Ö:1/50", 50},
    {"mnucatkat", "Çatı Kat", "Çatı Kat Planı Ö:1/50", 50},
    {"mnubodkat", "Bodrum Kat", "Bodrum Kat Planı Ö:1/50", 50},
};

// The mirror command's own object snap modes.
constexpr int kMirrorSnapModes = snap::Endpoint | snap::Midpoint | snap::Intersection |
                                 snap::Perpendicular | snap::Centre | snap::Quadrant;

QMenu* topMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(name);
    return m;
}

QMenu* subMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromUtf8(caption));
    m->setObjectName(name);
    return m;
}

} // namespace

QAction* MainWindow::addEntry(QMenu* menu, const char* name, const char* caption,
                              std::function<void()> handler, const QKeySequence& shortcut) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    m_actions[name] = a;
    if (handler)
        connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    else
        a->setEnabled(false);
    return a;
}

void MainWindow::bindMenuAction(const QString& name, std::function<void()> handler) {
    QAction* a = menuAction(name);
    if (!a || !handler)
        return;
    m_availability.erase(name);
    disconnect(a, &QAction::triggered, this, nullptr);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    a->setEnabled(true);
}

QToolButton* MainWindow::addFrameButton(const char* name, const char* icon, const char* toolTip,
                                        std::function<void()> handler, bool focusRoundTrip) {
    auto* b = new QToolButton(m_topFrame);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(toolIcon(icon));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(QString::fromUtf8(toolTip));
    m_frameButtons[name] = b;
    if (handler) {
        connect(b, &QToolButton::clicked, this,
                [this, handler = std::move(handler), focusRoundTrip] {
                    handler();
                    if (focusRoundTrip) {
                        m_status->setFocus();
                        m_view->setFocus();
                    }
                });
    } else {
        b->setEnabled(false);
    }
    m_topFrame->layout()->addWidget(b);
    return b;
}

void MainWindow::updateCommandAvailability() {
    for (const auto& [name, available] : m_availability) {
        const bool on = available();
        if (QAction* a = menuAction(name))
            a->setEnabled(on);
        if (QToolButton* b = frameButton(name))
            b->setEnabled(on);
    }
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto engine = [this](const char* command) {
        return [this, command] { runEngineCommand(command); };
    };
    // An engine command's entry, enabled while the engine has that command.
    auto engineEntry = [&](QMenu* menu, const char* name, const char* caption,
                           const char* command) {
        QAction* a = addEntry(menu, name, caption, engine(command));
        m_availability[name] = [this, command] {
            return m_processor->registry().find(command) != nullptr;
        };
        return a;
    };
    // A document command's entry, enabled while its slot is filled.
    auto docEntry = [&](QMenu* menu, const char* name, const char* caption,
                        std::function<bool()> filled, std::function<void()> run,
                        const QKeySequence& shortcut = {}) {
        QAction* a = addEntry(menu, name, caption, std::move(run), shortcut);
        m_availability[name] = std::move(filled);
        return a;
    };

    // ---- Dosya ----
    QMenu* file = topMenu(bar, "mnudosya", "Dosya");
    docEntry(
        file, "mnuyeni", "Yeni", [this] { return bool(m_docs.newDrawing); },
        [this] { m_docs.newDrawing(); });
    docEntry(
        file, "mnuac", "Aç", [this] { return bool(m_docs.openDrawing); },
        [this] { m_docs.openDrawing(); }, QKeySequence("Ctrl+O"));
    docEntry(
        file, "mnukaydet", "Kaydet", [this] { return bool(m_docs.saveDrawing); },
        [this] { m_docs.saveDrawing(); }, QKeySequence("Ctrl+S"));
    docEntry(
        file, "mnuyekaydet", "Yeni Adla Kaydet", [this] { return bool(m_docs.saveDrawingAs); },
        [this] { m_docs.saveDrawingAs(); });
    file->addSeparator();
    docEntry(
        file, "mnumimcag", "Mimari Çağır", [this] { return bool(m_docs.importPlan); },
        [this] { m_docs.importPlan(); });
    docEntry(
        file, "mnudxfyaz", "dwg  veya dxf ye  Çevir", [this] { return bool(m_docs.exportDwgDxf); },
        [this] { m_docs.exportDwgDxf(); });
    docEntry(
        file, "mnureskay", "Resim Olarak Kaydet", [this] { return bool(m_docs.saveAsImage); },
        [this] { m_docs.saveAsImage(); });
    docEntry(
        file, "mnudosyaptir", "Dosyadan Yapıştır", [this] { return bool(m_docs.pasteFromFile); },
        [this] { m_docs.pasteFromFile(); });
    docEntry(
        file, "mnudosyayakaydet", "Dosyaya Kaydet",
        [this] { return bool(m_docs.saveSelectionToFile); },
        [this] { m_docs.saveSelectionToFile(); });
    file->addSeparator();
    addEntry(file, "mnuyazayar", "Yazıcı Ayarları", [this] { printerSetup(); });
    addEntry(file, "mnuoniz", "Önizleme", [this] { printPreview(); });
    addEntry(
        file, "mnuyazdir", "yazdır", [this] { printDrawing(); }, QKeySequence("Ctrl+P"));
    addEntry(file, "mnupdfyaz", "PDF Olarak Yazdır", [this] { printToPdf(); });
    addEntry(file, "mnuyazkalit", "Yazıcı Kalitesi", [this] { showPrinterQuality(); });
    file->addSeparator();
    addEntry(file, "mnucikis", "Çıkış", [this] { close(); });
    // The menu has always ended with a separator and four empty entries without behaviour;
    // they are kept, hidden, so that the names stay taken.
    for (int i = 1; i <= 4; ++i) {
        QAction* empty = addEntry(file, ("mnubos" + std::to_string(i)).c_str(), "", nullptr);
        empty->setVisible(false);
    }

    // ---- Düzen ----
    QMenu* edit = topMenu(bar, "mnuduzen", "Düzen");
    engineEntry(edit, "mnugerial", "Geri Al     Ctrl+Z", cmd::Undo);
    engineEntry(edit, "mnuyinele", "İleri Al     Ctrl+Y", cmd::Redo);
    edit->addSeparator();
    engineEntry(edit, "mnukes", "Kes         Ctrl+X", cmd::CutClip);
    engineEntry(edit, "mnukopyala", "Kopyala  Ctrl+C", cmd::CopyClip);
    engineEntry(edit, "mnuyapistir", "Yapıştır   Ctrl+V", cmd::PasteClip);
    edit->addSeparator();
    engineEntry(edit, "mnusil", "Sil(Erase)", cmd::Erase);
    engineEntry(edit, "mnutumsec", "Tümünü Seç", cmd::SelectAll);

    // ---- Çiz ----
    QMenu* draw = topMenu(bar, "mnuciz", "Çiz");
    engineEntry(draw, "mnuline", "Çizgi(Line)", cmd::Line);
    engineEntry(draw, "mnuparaciz", "Paralel Çizgi(Multiline)", cmd::Multiline);
    engineEntry(draw, "mnucokcizgi", "Çoklu Çizgi (Polyline)", cmd::Polyline);
    engineEntry(draw, "mnudikdort", "Dikdörtgen(Rectangle)", cmd::Rectangle);
    engineEntry(draw, "mnupolygon", "Çokgen(Polygon)", cmd::Polygon);
    QMenu* arc = subMenu(draw, "mnuyay", "Yay(Arc)");
    engineEntry(arc, "mnuyayuc", "3 Noktadan", cmd::Arc3P);
    engineEntry(arc, "mnuyaybmb", "Başlangıç-Merkez-Bitiş", cmd::ArcSCE);
    engineEntry(arc, "mnuyaybmya", "Başlangıç-Merkez-Yay Açısı", cmd::ArcSCA);
    engineEntry(arc, "mnuyaybmyb", "Başlangıç-Merkez-Yay Boyu", cmd::ArcSCL);
    engineEntry(arc, "mnuyaybbya", "Başlangıç-Bitiş-Yay Açısı", cmd::ArcSEA);
    engineEntry(arc, "mnuyaybmyo", "Başlangıç-Merkez-Yön Açısı", "ARC-SED");
    engineEntry(arc, "mnuyaybmyr", "Başlangıç-Merkez-Yarıçap", "ARC-SER");
    engineEntry(arc, "mnuyaymbb", "Merkez-Başlangıç-Bitiş", cmd::ArcCSE);
    engineEntry(arc, "mnuyaymbya", "Merkez-Başlangıç-Yay Açısı", cmd::ArcCSA);
    engineEntry(arc, "mnuyaymbyb", "Merkez-Başlangıç-Yay Boyu", cmd::ArcCSL);
    engineEntry(arc, "mnuyayenson", "Enson nesneye teğet", "ARC-TAN");
    QMenu* circle = subMenu(draw, "mnudaire", "Daire(Circle)");
    engineEntry(circle, "mnudairemc", "Merkez-Yarıçap", cmd::Circle);
    engineEntry(circle, "mnudairema", "Merkez-Başlangıç-Açı", cmd::ArcCSA);
    engineEntry(circle, "mnudaireiki", "2 Noktadan", cmd::Circle2P);
    engineEntry(circle, "mnudaireuc", "3 Noktadan", cmd::Circle3P);
    engineEntry(draw, "mnuegri", "Eğri(Spline)", cmd::Spline);
    engineEntry(draw, "mnuoval", "Oval(Ellipse)", cmd::Ellipse);
    engineEntry(draw, "mnutara", "Tarama(Hatch)", cmd::Hatch);
    engineEntry(draw, "mnuresim", "Resim Çağır", "IMAGE");
    QMenu* text = subMenu(draw, "mnuyazi", "Yazı(Text)");
    engineEntry(text, "mnuyazitek", "Tek Satır", cmd::Text);
    engineEntry(text, "mnuyazicok", "Çok Satır", cmd::MText);
    QMenu* dim = subMenu(draw, "mnuolculendir", "Ölçülendirme(Dimension)");
    engineEntry(dim, "mnudogrusal", "Doğrusal", cmd::DimLinear)->setVisible(false);
    engineEntry(dim, "mnuhiza", "Hizalı", cmd::DimAligned);
    engineEntry(dim, "mnunokta", "Nokta Boyutu", "DIMORDINATE");
    engineEntry(dim, "Mnucap", "Çap Boyutu", cmd::DimDiameter);
    engineEntry(dim, "mnuyarcap", "Yarıçap Boyutu", cmd::DimRadius);
    draw->addSeparator();
    QMenu* rooms = subMenu(draw, "mnuoda", "Oda isimleri");
    for (const NameText& n : kRoomNames)
        addEntry(rooms, n.name, n.caption, nullptr);
    QMenu* floors = subMenu(draw, "mnukat", "Kat İsimleri");
    for (const NameText& n : kFloorNames)
        addEntry(floors, n.name, n.caption, nullptr);

    // ---- Değiştir ----
    QMenu* modify = topMenu(bar, "mnudegistir", "Değiştir");
    auto pressButton = [this](const char* button) {
        return [this, button] {
            if (QToolButton* b = frameButton(button))
                b->click();
        };
    };
    addEntry(modify, "mnukopya", "Kopyala(Copy)", pressButton("kopya"));
    addEntry(modify, "mnutasi", "Taşı(Move)", pressButton("tasi"));
    addEntry(modify, "mnudondur", "Döndür(Rotate)", pressButton("dondur"));
    engineEntry(modify, "mnuolcek", "Ölçek Değiştir(Skale)", cmd::Scale);
    addEntry(modify, "Mnuaynala", "Aynala(Mirror)", pressButton("SSCommand5"));
    addEntry(modify, "mnupatlat", "Patlat(Explode)", pressButton("SSCommand17"));
    engineEntry(modify, "mnubirles", "Birleştir(Join)", cmd::Join);
    addEntry(modify, "mnukirp", "Kırp(Trim)", pressButton("SSCommand4"));
    addEntry(modify, "mnuuzat", "Uzat(Extend)", pressButton("SSCommand10"));
    modify->addSeparator();
    addEntry(modify, "mnuofset", "Offset(Baskı)", nullptr);
    addEntry(modify, "mnukir", "Kır (Break)", nullptr);
    addEntry(modify, "mnufillet", "Fillet", nullptr);

    // ---- Blok ----
    QMenu* block = topMenu(bar, "mnublok", "Blok");
    auto spareThen = [this](const char* command) {
        return [this, command] { runEngineCommand(command, true); };
    };
    addEntry(block, "mnublokol", "Blok Yap (Create A Block)", spareThen(cmd::MakeBlock));
    engineEntry(block, "mnublkoztan", "Blok İçin Özellik Tanımla", cmd::AttDef);
    addEntry(block, "mnublokcag", "Blok Çağır(Insert A Block)", spareThen(cmd::Insert));
    engineEntry(block, "mnublokdz", "Blok Özelliklerini Düzelt", cmd::AttEdit);
    engineEntry(block, "mnubynt", "Blok Özellikleri Yöneticisi", "BATTMAN");
    block->addSeparator();
    addEntry(block, "mnubloksembolekle", "Seçili Bloğu Sembollere Ekle", nullptr);
    addEntry(block, "mnublkaddeg", "Blok Adı Değiştir", nullptr);
    addEntry(block, "mnumlinetextdenetle", "MlineText  Denetim", nullptr);
    addEntry(block, "mnubloklist", "Blokları Listele", nullptr);

    // ---- Ölç ----
    QMenu* measure = topMenu(bar, "mnuolc", "Ölç");
    engineEntry(measure, "mnucizolc", "Mesafe Ölç", cmd::Distance);
    engineEntry(measure, "mnukblolc", "Çoklu Çizgi Boyu Ölç", cmd::Length);
    engineEntry(measure, "mnualanolc", "Alan Ölç", cmd::Area);

    // ---- Seç ----
    QMenu* select = topMenu(bar, "mnusec", "Seç");
    addEntry(select, "mnutessec", "Tesisatı Seç", nullptr);
    addEntry(select, "mnuteselsec", "Tesisat Elemanı Seç", nullptr);
    addEntry(select, "mnutesolsec", "Tesisat Olmayanları Seç", nullptr);
    addEntry(select, "mnugeckatsec", "Geçerli Katmandakileri Seç", nullptr);
    addEntry(select, "mnuyazbulsec", "Yazı Bul Seç", nullptr);

    // ---- Görünüm ----
    QMenu* viewMenu = topMenu(bar, "mnugorunum", "Görünüm");
    engineEntry(viewMenu, "mnutumgoster", "Tüm Çizimi Göster", cmd::ZoomExtents);
    engineEntry(viewMenu, "mnuzoompen", "Zoom Penceresi", cmd::ZoomWindow);
    engineEntry(viewMenu, "mnuoncekigor", "Önceki Görüntü", cmd::ZoomPrevious);
    engineEntry(viewMenu, "mnukaydir", "Çizimi Kaydır", cmd::Pan);
    engineEntry(viewMenu, "mnubuykuc", "Çizimi Büyüt Küçült", cmd::ZoomRealtime);
    viewMenu->addSeparator();
    addEntry(viewMenu, "mnuyenile", "Yenile", [this] { m_view->invalidate(); });
    addEntry(viewMenu, "mnuyenidenolustur", "Yeniden Oluştur",
             [this] { m_view->drawingReplaced(); });

    // ---- Olaylar ----
    QMenu* events = topMenu(bar, "mnuolaylar", "Olaylar");
    addEntry(events, "mnusecpanlin", "Linyeleri Say ", nullptr);
    addEntry(events, "mnutabloekle", "Tablo Ekle", nullptr);
    addEntry(events, "mnuarmatsay", "Armatürleri Say", nullptr);
    addEntry(events, "mnuprizsay", "Prizleri Say", nullptr);
    events->addSeparator();
    addEntry(events, "mnugerakhesap", "Gerilim ve Akım Hesabı", nullptr);
    addEntry(events, "mnutophes", "Topraklama Hesabı", nullptr);
    addEntry(events, "mnukolsem", "Kolon Şeması", nullptr);
    addEntry(events, "mnukapak", "Kapak", nullptr);
    addEntry(events, "mnusulamapr", "Sulama Projeleri", nullptr);

    // ---- Ayarlar ----
    QMenu* settings = topMenu(bar, "mnuayarlar", "Ayarlar");
    addEntry(settings, "mnuzeminbey", "Zemin Beyaz", [this] { toggleBackground(); });
    QAction* grips = addEntry(settings, "mnugrip", "Gripleri Aç", [this] { toggleGrips(); });
    grips->setCheckable(true);
    QAction* previews = addEntry(settings, "mnucanlandirma", "Canlandırmaları Kapat", [] {});
    previews->setCheckable(true);
    addEntry(settings, "mnucizkalduz", "Çizgi Kalınlıklarını Düzelt", [this] {
        kalinlikDuzeltCommand(m_cad, m_ui);
        m_view->invalidate();
    });
    addEntry(settings, "mnukatmanoz", "Katman Özelliklerini Kaydet", [this] {
        std::string error;
        if (!saveLayerDefaults(m_cad, m_paths, error))
            m_ui.message(error);
        else
            m_status->setInformation("Katman özellikleri kaydedildi.");
    });
    addEntry(settings, "mnucetvel", "Yükleme Cetveli", nullptr);
    settings->addSeparator();
    addEntry(settings, "mnukatman", "Katman Ekleme  ve Düzenleme", [this] { openLayerDialog(); });
    addEntry(settings, "mnuyaztip", "Yazı Tipi ", [this] { openTextStyleDialog(); });
    addEntry(settings, "mnuboyay", "Ölçülendirme", nullptr);
    addEntry(settings, "mnuparalel", "Paralel Çizgi ", nullptr);
    addEntry(settings, "mnucizgikal", "Çizgi Kalınlıkları", [this] { openOptionsDialog(); });
    addEntry(settings, "mnuciztipekle", "Çizgi Tipi Ekleme Düzenleme",
             [this] { openLinetypeDialog(); });
    addEntry(settings, "mnucizyard", "Çizim Yardımcıları...", [this] { openDraftingSettings(0); });
    addEntry(settings, "mnugenayar", "Genel", [this] { openOptionsDialog(); });

    // ---- Yardım ----
    QMenu* help = topMenu(bar, "mnuyardim", "Yardım");
    addEntry(help, "mnyardim1", "Yardım", [this] { showHelp(); });

    // The function keys of the drawing modes work wherever the focus is in the window.
    const std::pair<const char*, int> keys[] = {
        {"F3", key::F3}, {"F7", key::F7}, {"F8", key::F8}, {"F9", key::F9}, {"F11", key::F11}};
    for (const auto& [seq, vk] : keys) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(seq));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, vk = vk] { sendKey(vk); });
        addAction(a);
    }
}

void MainWindow::buildTopFrame() {
    auto* lay = new QHBoxLayout(m_topFrame);
    lay->setContentsMargins(3, 2, 3, 2);
    lay->setSpacing(1);
    auto engine = [this](const char* command) {
        return [this, command] { runEngineCommand(command); };
    };
    auto engineButton = [&](const char* name, const char* icon, const char* tip,
                            const char* command, bool focusRoundTrip = false) {
        QToolButton* b = addFrameButton(name, icon, tip, engine(command), focusRoundTrip);
        m_availability[name] = [this, command] {
            return m_processor->registry().find(command) != nullptr;
        };
        return b;
    };
    auto separator = [&] {
        auto* line = new QFrame(m_topFrame);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        lay->addWidget(line);
    };

    addFrameButton("yenibut", "new", "Yeni", [this] {
        if (m_docs.newDrawing)
            m_docs.newDrawing();
    });
    m_availability["yenibut"] = [this] { return bool(m_docs.newDrawing); };
    addFrameButton("ac", "open", "Aç", [this] {
        if (m_docs.openDrawing)
            m_docs.openDrawing();
    });
    m_availability["ac"] = [this] { return bool(m_docs.openDrawing); };
    addFrameButton("kaydet", "save", "Kaydet", [this] {
        if (m_docs.saveDrawing)
            m_docs.saveDrawing();
    });
    m_availability["kaydet"] = [this] { return bool(m_docs.saveDrawing); };
    addFrameButton("yazdir", "print", "Yazdır", [this] { printDrawing(); });
    // The plan tools answer each mouse button differently.
    auto byButton = [&](const char* name, const char* icon, const char* tip,
                        std::function<void(int)> DocumentCommands::*slot) {
        auto* b = new MouseButtonButton(m_topFrame);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIcon(toolIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(QString::fromUtf8(tip));
        connect(b, &MouseButtonButton::usedWith, this, [this, slot](int button) {
            if (m_docs.*slot)
                (m_docs.*slot)(button);
        });
        m_frameButtons[name] = b;
        m_availability[name] = [this, slot] { return bool(m_docs.*slot); };
        lay->addWidget(b);
    };
    addFrameButton("onizle", "preview", "Önizleme", [this] { printPreview(); });
    separator();
    byButton("ileri", "clean", "Mimari Temizleme", &DocumentCommands::cleanPlan);
    byButton("geri", "isolate", "İzole Et(Yalnız seçili olanın katmanındakileri göster)",
             &DocumentCommands::isolateLayers);
    separator();
    engineButton("gerial", "undo", "Geri Al", cmd::Undo);
    engineButton("ileral", "redo", "İleri Al", cmd::Redo);
    separator();
    engineButton("tümü", "zoomall", "Tüm Çizimi Göster", cmd::ZoomExtents);
    engineButton("gezdir", "pan", "Çizimi Kaydır", cmd::Pan);
    engineButton("buykuc", "zoomrt", "Çizimi Yakınlaştır Uzaklaştır", cmd::ZoomRealtime);
    engineButton("Mercek2", "zoomwin", "Seçilen Alanı Yakınlaştır", cmd::ZoomWindow);
    separator();
    engineButton("cizgiler", "line", "Çizgi Çiz", cmd::Line);
    engineButton("SSCommand9", "polyline", "Çoklu Çizgi Çiz", cmd::Polyline);
    engineButton("karedm", "rectangle", "Dikdörtgen yada kare Çiz", cmd::Rectangle);
    engineButton("SSCommand11", "polygon", "Çokgen Çiz", cmd::Polygon);
    engineButton("SSCommand12", "arc", "yay Çiz", cmd::Arc3P);
    engineButton("daire1", "circlearc", "Daire Yay Çiz", cmd::ArcCSA);
    engineButton("SSCommand13", "circle", "Daire Çiz", cmd::Circle);
    engineButton("SSCommand2", "ellipse", "Elips Çiz", cmd::Ellipse);
    engineButton("boyama", "hatch", "Tarama Yap", cmd::Hatch);
    engineButton("SSCommand16", "text", "Yazı Yaz", cmd::Text);
    separator();
    engineButton("kopya", "copy", "Nesne Kopyala", cmd::Copy, true);
    engineButton("tasi", "move", "Taşı", cmd::Move, true);
    engineButton("dondur", "rotate", "Döndür", cmd::Rotate, true);
    addFrameButton(
        "SSCommand5", "mirror", "Aynala",
        [this] {
            // The mirror command snaps with its own set of modes.
            DrawingAids aids = m_processor->drawingAids();
            aids.snapModes = kMirrorSnapModes;
            m_processor->setDrawingAids(aids);
            runEngineCommand(cmd::Mirror);
        },
        true);
    m_availability["SSCommand5"] = [this] {
        return m_processor->registry().find(cmd::Mirror) != nullptr;
    };
    engineButton("SSCommand17", "explode", "Patlat", cmd::Explode, true);
    engineButton("SSCommand4", "trim", "Kırp", cmd::Trim);
    engineButton("SSCommand10", "extend", "Uzat", cmd::Extend);
    separator();
    addFrameButton("SSCommand7", "layers", "Katman Ekleme  ve Düzenleme",
                   [this] { openLayerDialog(); });
    m_layerStrip = new LayerStrip(m_topFrame);
    lay->addWidget(m_layerStrip);
    lay->addStretch(1);
}

} // namespace dvp::app
