// The menus of the menu bar and the buttons of the top frame `arac2`, with the names the program
// has always given them, as one table. Entries whose command is not built stay grey until a
// later part of the program binds them (`MenuTable::bind`); entries that need the window
// (printing, the engine's settings dialogs) are marked as window entries.
#include "aids/drafting.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "files/layer_defaults_sheet.h"
#include "model/layers.h"
#include "session/session.h"

namespace dvp {

namespace {

// The mirror command's own object snap modes.
constexpr int kMirrorSnapModes = snap::Endpoint | snap::Midpoint | snap::Intersection |
                                 snap::Perpendicular | snap::Centre | snap::Quadrant;

} // namespace

// Builds every menu entry and top-frame button into m_menus in one pass. Each helper below fills a
// different part of an entry: the run callback (which gets an int), the availableWhen predicate,
// or the windowEntry flag. Entries given none of these are placeholders.
void Session::installMenus() {
    MenuTable& t = m_menus;
    // A top-level menu has kind Menu and no parent. Every entry added below names one of these
    // menus, or a sub-menu, as its parent.
    auto topMenu = [&](const char* name, const char* caption) {
        t.add({.name = name, .caption = caption, .kind = MenuKind::Menu});
    };
    // Like topMenu, but hangs the new menu under parent. This is how the Yay, Daire, Yazı and
    // Ölçülendirme groups nest inside Çiz.
    auto subMenu = [&](const char* parent, const char* name, const char* caption) {
        t.add({.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Menu});
    };
    // An engine command, run after the electrical tools are released (`yedek`).
    auto engineRun = [this](const char* command) {
        // The returned callback ignores its int argument. It releases the tools before the engine
        // starts the command, so no electrical tool is still down while the command runs.
        return [this, command](int) {
            releaseAllTools();
            m_processor->runCommand(command);
        };
    };
    // The check runs each time availability is asked, not once here. An entry therefore turns on
    // as soon as its command name appears in the processor's registry, and stays grey while the
    // lookup returns null.
    auto hasCommand = [this](const char* command) {
        return [this, command] { return m_processor->registry().find(command) != nullptr; };
    };
    auto engineEntry = [&](const char* parent, const char* name, const char* caption,
                           const char* command) -> MenuItem& {
        return t.add({.name = name,
                      .caption = caption,
                      .parent = parent,
                      .run = engineRun(command),
                      .availableWhen = hasCommand(command)});
    };
    // A document command's entry, available while its slot is filled.
    auto docEntry = [&](const char* parent, const char* name, const char* caption, auto slot,
                        const char* shortcut = "") {
        // slot is a pointer to a DocumentCommands member that can be tested as bool and then
        // called. The entry is available only while that member is set, and run calls it with no
        // arguments.
        t.add({.name = name,
               .caption = caption,
               .parent = parent,
               .shortcut = shortcut,
               .run = [this, slot](int) { (m_docs.*slot)(); },
               .availableWhen = [this, slot] { return bool(m_docs.*slot); }});
    };
    // A window entry gets only the windowEntry flag, with no run or availableWhen. Its behaviour
    // has to come from whatever handles window entries. The reference is returned like
    // engineEntry's.
    auto windowEntry = [&](const char* parent, const char* name, const char* caption,
                           const char* shortcut = "") -> MenuItem& {
        return t.add({.name = name,
                      .caption = caption,
                      .parent = parent,
                      .shortcut = shortcut,
                      .windowEntry = true});
    };
    // A planned entry has only a name, caption and parent. It stays grey until MenuTable::bind
    // gives it a command, as the file header describes.
    auto planned = [&](const char* parent, const char* name, const char* caption) {
        t.add({.name = name, .caption = caption, .parent = parent});
    };

    // ---- Dosya ----
    topMenu("mnudosya", "Dosya");
    // Yeni has no shortcut, so the defaulted empty string is used. Aç passes Ctrl+O through the
    // shortcut field.
    docEntry("mnudosya", "mnuyeni", "Yeni", &DocumentCommands::newDrawing);
    docEntry("mnudosya", "mnuac", "Aç", &DocumentCommands::openDrawing, "Ctrl+O");
    // Written out in full, but this behaves like a docEntry for saveDrawing with Ctrl+S. It is
    // available only while m_docs.saveDrawing is set.
    t.add({.name = "mnukaydet",
           .caption = "Kaydet",
           .parent = "mnudosya",
           .shortcut = "Ctrl+S",
           .run = [this](int) { m_docs.saveDrawing(); },
           .availableWhen = [this] { return bool(m_docs.saveDrawing); }});
    // Same pattern as Kaydet, for saveDrawingAs, with no shortcut.
    t.add({.name = "mnuyekaydet",
           .caption = "Yeni Adla Kaydet",
           .parent = "mnudosya",
           .run = [this](int) { m_docs.saveDrawingAs(); },
           .availableWhen = [this] { return bool(m_docs.saveDrawingAs); }});
    t.separator("mnudosya");
    docEntry("mnudosya", "mnumimcag", "Mimari Çağır", &DocumentCommands::importPlan);
    docEntry("mnudosya", "mnudxfyaz", "dwg  veya dxf ye  Çevir", &DocumentCommands::exportDwgDxf);
    docEntry("mnudosya", "mnureskay", "Resim Olarak Kaydet", &DocumentCommands::saveAsImage);
    docEntry("mnudosya", "mnudosyaptir", "Dosyadan Yapıştır", &DocumentCommands::pasteFromFile);
    docEntry("mnudosya", "mnudosyayakaydet", "Dosyaya Kaydet",
             &DocumentCommands::saveSelectionToFile);
    t.separator("mnudosya");
    // The printing entries and Çıkış need the window, so here they carry only the window flag.
    windowEntry("mnudosya", "mnuyazayar", "Yazıcı Ayarları");
    windowEntry("mnudosya", "mnuoniz", "Önizleme");
    windowEntry("mnudosya", "mnuyazdir", "yazdır", "Ctrl+P");
    windowEntry("mnudosya", "mnupdfyaz", "PDF Olarak Yazdır");
    windowEntry("mnudosya", "mnuyazkalit", "Yazıcı Kalitesi");
    t.separator("mnudosya");
    windowEntry("mnudosya", "mnucikis", "Çıkış");
    // The menu has always ended with a separator and four empty entries without behaviour;
    // they are kept, hidden, so that the names stay taken.
    for (const char* name : {"mnubos1", "mnubos2", "mnubos3", "mnubos4"})
        t.add({.name = name, .parent = "mnudosya", .visible = false});

    // ---- Düzen ----
    topMenu("mnuduzen", "Düzen");
    // The shortcut text is part of the caption, and the shortcut field stays empty. This entry
    // therefore registers no key; it only shows the key in its text.
    engineEntry("mnuduzen", "mnugerial", "Geri Al     Ctrl+Z", cmd::Undo);
    engineEntry("mnuduzen", "mnuyinele", "İleri Al     Ctrl+Y", cmd::Redo);
    t.separator("mnuduzen");
    engineEntry("mnuduzen", "mnukes", "Kes         Ctrl+X", cmd::CutClip);
    engineEntry("mnuduzen", "mnukopyala", "Kopyala  Ctrl+C", cmd::CopyClip);
    engineEntry("mnuduzen", "mnuyapistir", "Yapıştır   Ctrl+V", cmd::PasteClip);
    t.separator("mnuduzen");
    engineEntry("mnuduzen", "mnusil", "Sil(Erase)", cmd::Erase);
    engineEntry("mnuduzen", "mnutumsec", "Tümünü Seç", cmd::SelectAll);

    // ---- Çiz ----
    topMenu("mnuciz", "Çiz");
    engineEntry("mnuciz", "mnuline", "Çizgi(Line)", cmd::Line);
    engineEntry("mnuciz", "mnuparaciz", "Paralel Çizgi(Multiline)", cmd::Multiline);
    engineEntry("mnuciz", "mnucokcizgi", "Çoklu Çizgi (Polyline)", cmd::Polyline);
    engineEntry("mnuciz", "mnudikdort", "Dikdörtgen(Rectangle)", cmd::Rectangle);
    engineEntry("mnuciz", "mnupolygon", "Çokgen(Polygon)", cmd::Polygon);
    subMenu("mnuciz", "mnuyay", "Yay(Arc)");
    engineEntry("mnuyay", "mnuyayuc", "3 Noktadan", cmd::Arc3P);
    engineEntry("mnuyay", "mnuyaybmb", "Başlangıç-Merkez-Bitiş", cmd::ArcSCE);
    engineEntry("mnuyay", "mnuyaybmya", "Başlangıç-Merkez-Yay Açısı", cmd::ArcSCA);
    engineEntry("mnuyay", "mnuyaybmyb", "Başlangıç-Merkez-Yay Boyu", cmd::ArcSCL);
    engineEntry("mnuyay", "mnuyaybbya", "Başlangıç-Bitiş-Yay Açısı", cmd::ArcSEA);
    // A plain string rather than a cmd constant. Availability compares this exact text against the
    // registry. The same holds for ARC-SER, ARC-TAN, IMAGE, DIMORDINATE and BATTMAN below.
    engineEntry("mnuyay", "mnuyaybmyo", "Başlangıç-Merkez-Yön Açısı", "ARC-SED");
    engineEntry("mnuyay", "mnuyaybmyr", "Başlangıç-Merkez-Yarıçap", "ARC-SER");
    engineEntry("mnuyay", "mnuyaymbb", "Merkez-Başlangıç-Bitiş", cmd::ArcCSE);
    engineEntry("mnuyay", "mnuyaymbya", "Merkez-Başlangıç-Yay Açısı", cmd::ArcCSA);
    engineEntry("mnuyay", "mnuyaymbyb", "Merkez-Başlangıç-Yay Boyu", cmd::ArcCSL);
    engineEntry("mnuyay", "mnuyayenson", "Enson nesneye teğet", "ARC-TAN");
    subMenu("mnuciz", "mnudaire", "Daire(Circle)");
    engineEntry("mnudaire", "mnudairemc", "Merkez-Yarıçap", cmd::Circle);
    // Runs cmd::ArcCSA, the same command as mnuyaymbya in the Yay sub-menu. The two entries differ
    // only in name, caption and parent.
    engineEntry("mnudaire", "mnudairema", "Merkez-Başlangıç-Açı", cmd::ArcCSA);
    engineEntry("mnudaire", "mnudaireiki", "2 Noktadan", cmd::Circle2P);
    engineEntry("mnudaire", "mnudaireuc", "3 Noktadan", cmd::Circle3P);
    engineEntry("mnuciz", "mnuegri", "Eğri(Spline)", cmd::Spline);
    engineEntry("mnuciz", "mnuoval", "Oval(Ellipse)", cmd::Ellipse);
    engineEntry("mnuciz", "mnutara", "Tarama(Hatch)", cmd::Hatch);
    engineEntry("mnuciz", "mnuresim", "Resim Çağır", "IMAGE");
    subMenu("mnuciz", "mnuyazi", "Yazı(Text)");
    engineEntry("mnuyazi", "mnuyazitek", "Tek Satır", cmd::Text);
    engineEntry("mnuyazi", "mnuyazicok", "Çok Satır", cmd::MText);
    subMenu("mnuciz", "mnuolculendir", "Ölçülendirme(Dimension)");
    // The entry is still added, so its name is taken and it stays reachable through the table. It
    // is just marked not visible.
    engineEntry("mnuolculendir", "mnudogrusal", "Doğrusal", cmd::DimLinear).visible = false;
    engineEntry("mnuolculendir", "mnuhiza", "Hizalı", cmd::DimAligned);
    engineEntry("mnuolculendir", "mnunokta", "Nokta Boyutu", "DIMORDINATE");
    // Names are used exactly as given, including the capital in Mnucap and later Mnuaynala.
    engineEntry("mnuolculendir", "Mnucap", "Çap Boyutu", cmd::DimDiameter);
    engineEntry("mnuolculendir", "mnuyarcap", "Yarıçap Boyutu", cmd::DimRadius);
    t.separator("mnuciz");
    subMenu("mnuciz", "mnuoda", "Oda isimleri");
    // One placeholder per room name, using the menu name and caption from each NameText. The
    // number of entries follows whatever roomNames() returns.
    for (const NameText& n : roomNames())
        planned("mnuoda", n.menu, n.caption);
    subMenu("mnuciz", "mnukat", "Kat İsimleri");
    // Same for floor names under Kat İsimleri.
    for (const NameText& n : floorNames())
        planned("mnukat", n.menu, n.caption);

    // ---- Değiştir ----
    topMenu("mnudegistir", "Değiştir");
    // These entries press the top frame's button of the same command.
    auto pressButton = [this](const char* button) {
        // The callback presses the named top-frame button with button::Left. It captures only the
        // button's name, so the button, added further down in this function, is looked up when the
        // entry runs rather than now.
        return [this, button](int) { menu(button, button::Left); };
    };
    auto buttonEntry = [&](const char* name, const char* caption, const char* button) {
        t.add({.name = name,
               .caption = caption,
               .parent = "mnudegistir",
               .run = pressButton(button),
               .availableWhen = [this, button] { return available(button); }});
    };
    buttonEntry("mnukopya", "Kopyala(Copy)", "kopya");
    buttonEntry("mnutasi", "Taşı(Move)", "tasi");
    buttonEntry("mnudondur", "Döndür(Rotate)", "dondur");
    // Scale has no top-frame button, so this entry goes straight to the engine.
    engineEntry("mnudegistir", "mnuolcek", "Ölçek Değiştir(Skale)", cmd::Scale);
    buttonEntry("Mnuaynala", "Aynala(Mirror)", "SSCommand5");
    buttonEntry("mnupatlat", "Patlat(Explode)", "SSCommand17");
    engineEntry("mnudegistir", "mnubirles", "Birleştir(Join)", cmd::Join);
    buttonEntry("mnukirp", "Kırp(Trim)", "SSCommand4");
    buttonEntry("mnuuzat", "Uzat(Extend)", "SSCommand10");
    t.separator("mnudegistir");
    // Offset, Break and Fillet are placeholders after the separator and stay grey until bound.
    planned("mnudegistir", "mnuofset", "Offset(Baskı)");
    planned("mnudegistir", "mnukir", "Kır (Break)");
    planned("mnudegistir", "mnufillet", "Fillet");

    // ---- Blok ----
    topMenu("mnublok", "Blok");
    engineEntry("mnublok", "mnublokol", "Blok Yap (Create A Block)", cmd::MakeBlock);
    engineEntry("mnublok", "mnublkoztan", "Blok İçin Özellik Tanımla", cmd::AttDef);
    engineEntry("mnublok", "mnublokcag", "Blok Çağır(Insert A Block)", cmd::Insert);
    engineEntry("mnublok", "mnublokdz", "Blok Özelliklerini Düzelt", cmd::AttEdit);
    engineEntry("mnublok", "mnubynt", "Blok Özellikleri Yöneticisi", "BATTMAN");
    t.separator("mnublok");
    planned("mnublok", "mnubloksembolekle", "Seçili Bloğu Sembollere Ekle");
    planned("mnublok", "mnublkaddeg", "Blok Adı Değiştir");
    planned("mnublok", "mnumlinetextdenetle", "MlineText  Denetim");
    planned("mnublok", "mnubloklist", "Blokları Listele");

    // ---- Ölç ----
    topMenu("mnuolc", "Ölç");
    engineEntry("mnuolc", "mnucizolc", "Mesafe Ölç", cmd::Distance);
    engineEntry("mnuolc", "mnukblolc", "Çoklu Çizgi Boyu Ölç", cmd::Length);
    engineEntry("mnuolc", "mnualanolc", "Alan Ölç", cmd::Area);

    // ---- Seç ----
    topMenu("mnusec", "Seç");
    planned("mnusec", "mnutessec", "Tesisatı Seç");
    planned("mnusec", "mnuteselsec", "Tesisat Elemanı Seç");
    planned("mnusec", "mnutesolsec", "Tesisat Olmayanları Seç");
    planned("mnusec", "mnugeckatsec", "Geçerli Katmandakileri Seç");
    planned("mnusec", "mnuyazbulsec", "Yazı Bul Seç");

    // ---- Görünüm ----
    topMenu("mnugorunum", "Görünüm");
    engineEntry("mnugorunum", "mnutumgoster", "Tüm Çizimi Göster", cmd::ZoomExtents);
    engineEntry("mnugorunum", "mnuzoompen", "Zoom Penceresi", cmd::ZoomWindow);
    engineEntry("mnugorunum", "mnuoncekigor", "Önceki Görüntü", cmd::ZoomPrevious);
    engineEntry("mnugorunum", "mnukaydir", "Çizimi Kaydır", cmd::Pan);
    engineEntry("mnugorunum", "mnubuykuc", "Çizimi Büyüt Küçült", cmd::ZoomRealtime);
    t.separator("mnugorunum");
    // Only repaints the view. Contrast Yeniden Oluştur below, which tells the view the drawing was
    // replaced. Neither entry has an availableWhen.
    t.add({.name = "mnuyenile", .caption = "Yenile", .parent = "mnugorunum", .run = [this](int) {
               m_view->repaint();
           }});
    t.add({.name = "mnuyenidenolustur",
           .caption = "Yeniden Oluştur",
           .parent = "mnugorunum",
           .run = [this](int) { m_view->drawingReplaced(); }});

    // ---- Olaylar ----
    topMenu("mnuolaylar", "Olaylar");
    planned("mnuolaylar", "mnusecpanlin", "Linyeleri Say ");
    planned("mnuolaylar", "mnutabloekle", "Tablo Ekle");
    planned("mnuolaylar", "mnuarmatsay", "Armatürleri Say");
    planned("mnuolaylar", "mnuprizsay", "Prizleri Say");
    t.separator("mnuolaylar");
    planned("mnuolaylar", "mnugerakhesap", "Gerilim ve Akım Hesabı");
    planned("mnuolaylar", "mnutophes", "Topraklama Hesabı");
    planned("mnuolaylar", "mnukolsem", "Kolon Şeması");
    planned("mnuolaylar", "mnukapak", "Kapak");
    planned("mnuolaylar", "mnusulamapr", "Sulama Projeleri");
    t.separator("mnuolaylar");
    planned("mnuolaylar", "mnuprojedenetimi", "Proje Denetimi");
    planned("mnuolaylar", "mnuprojedosyasi", "Proje Dosyası Oluştur");

    // ---- Ayarlar ----
    topMenu("mnuayarlar", "Ayarlar");
    t.add({.name = "mnuzeminbey",
           .caption = "Zemin Beyaz",
           .parent = "mnuayarlar",
           .run = [this](int) {
               // Flips the current setting. For example, a black background gives white = true,
               // the background is set to white, and the caption switches to Zemin Siyah to offer
               // the way back.
               const bool white = !m_cad.settings().whiteBackground;
               m_cad.cadSetBackground(white);
               m_menus.find("mnuzeminbey")->caption = white ? "Zemin Siyah" : "Zemin Beyaz";
               // The view is told about the mode change before the repaint, so the repaint uses
               // the new background.
               m_view->modesChanged();
               m_view->repaint();
           }});
    t.add({.name = "mnugrip",
           .caption = "Gripleri Aç",
           .parent = "mnuayarlar",
           .checkable = true,
           .run = [this](int) {
               // Reads the processor's current grips mode and sets its opposite. The entry is
               // checkable, but its check state is not set here.
               m_processor->setGrips(!m_processor->modes().grips);
               m_view->modesChanged();
               m_view->repaint();
           }});
    t.add({.name = "mnucanlandirma",
           .caption = "Canlandırmaları Kapat",
           .parent = "mnuayarlar",
           .checkable = true,
           .run = [this](int) { m_state.previewsOff = !m_state.previewsOff; }});
    t.add({.name = "mnucizkalduz",
           .caption = "Çizgi Kalınlıklarını Düzelt",
           .parent = "mnuayarlar",
           .run = [this](int) {
               kalinlikDuzeltCommand(m_cad, m_ui);
               // Repaints after the line-weight correction so the changed widths show at once.
               m_view->repaint();
           }});
    t.add({.name = "mnukatmanoz",
           .caption = "Katman Özelliklerini Kaydet",
           .parent = "mnuayarlar",
           .run = [this](int) {
               // saveLayerDefaults reports failure through its return value and fills error. The
               // message box shows that text, and success only sets the status line.
               std::string error;
               if (!saveLayerDefaults(m_cad, m_options.paths, error))
                   m_ui.message(error);
               else
                   m_ui.setStatus("Katman özellikleri kaydedildi.");
           }});
    // Placeholder, like the other planned entries in this menu.
    planned("mnuayarlar", "mnucetvel", "Yükleme Cetveli");
    t.separator("mnuayarlar");
    windowEntry("mnuayarlar", "mnukatman", "Katman Ekleme  ve Düzenleme");
    windowEntry("mnuayarlar", "mnuyaztip", "Yazı Tipi ");
    planned("mnuayarlar", "mnuboyay", "Ölçülendirme");
    planned("mnuayarlar", "mnuparalel", "Paralel Çizgi ");
    windowEntry("mnuayarlar", "mnucizgikal", "Çizgi Kalınlıkları");
    windowEntry("mnuayarlar", "mnuciztipekle", "Çizgi Tipi Ekleme Düzenleme");
    windowEntry("mnuayarlar", "mnucizyard", "Çizim Yardımcıları...");
    windowEntry("mnuayarlar", "mnugenayar", "Genel");

    // ---- Yardım ----
    topMenu("mnuyardim", "Yardım");
    // Help is a window entry with no behaviour of its own here.
    windowEntry("mnuyardim", "mnyardim1", "Yardım");

    // ---- The top frame `arac2` ----
    auto button = [&](const char* name, const char* icon, const char* tip,
                      std::function<void(int)> run, std::function<bool()> when = {},
                      bool roundTrip = false) -> MenuItem& {
        // Every button hangs under kTopFrame with kind Button. when defaults to an empty function
        // and roundTrip to false. The reference is returned for later changes.
        return t.add({.name = name,
                      .parent = kTopFrame,
                      .kind = MenuKind::Button,
                      .icon = icon,
                      .toolTip = tip,
                      .focusRoundTrip = roundTrip,
                      .run = std::move(run),
                      .availableWhen = std::move(when)});
    };
    auto engineButton = [&](const char* name, const char* icon, const char* tip,
                            const char* command, bool roundTrip = false) {
        // The button counterpart of engineEntry: it uses the same release-then-run callback and
        // the same registry check.
        button(name, icon, tip, engineRun(command), hasCommand(command), roundTrip);
    };
    // The button counterpart of docEntry. It has no shortcut and is available only while the slot
    // is set.
    auto docButton = [&](const char* name, const char* icon, const char* tip, auto slot) {
        button(
            name, icon, tip, [this, slot](int) { (m_docs.*slot)(); },
            [this, slot] { return bool(m_docs.*slot); });
    };
    // Unlike the other runs, this one passes its int argument b on to the slot, and the entry is
    // of kind ButtonByMouse.
    auto byMouse = [&](const char* name, const char* icon, const char* tip, auto slot) {
        t.add({.name = name,
               .parent = kTopFrame,
               .kind = MenuKind::ButtonByMouse,
               .icon = icon,
               .toolTip = tip,
               .run = [this, slot](int b) { (m_docs.*slot)(b); },
               .availableWhen = [this, slot] { return bool(m_docs.*slot); }});
    };
    // A window button carries only the flag, icon and tooltip, like windowEntry.
    auto windowButton = [&](const char* name, const char* icon, const char* tip) {
        t.add({.name = name,
               .parent = kTopFrame,
               .kind = MenuKind::Button,
               .icon = icon,
               .toolTip = tip,
               .windowEntry = true});
    };
    docButton("yenibut", "new", "Yeni", &DocumentCommands::newDrawing);
    docButton("ac", "open", "Aç", &DocumentCommands::openDrawing);
    // Same behaviour and availability as the mnukaydet menu entry.
    button(
        "kaydet", "save", "Kaydet", [this](int) { m_docs.saveDrawing(); },
        [this] { return bool(m_docs.saveDrawing); });
    windowButton("yazdir", "print", "Yazdır");
    windowButton("onizle", "preview", "Önizleme");
    t.separator(kTopFrame);
    // The names ileri and geri stand as given. They run the clean-plan and isolate-layers document
    // commands.
    byMouse("ileri", "clean", "Mimari Temizleme", &DocumentCommands::cleanPlan);
    byMouse("geri", "isolate", "İzole Et(Yalnız seçili olanın katmanındakileri göster)",
            &DocumentCommands::isolateLayers);
    t.separator(kTopFrame);
    engineButton("gerial", "undo", "Geri Al", cmd::Undo);
    engineButton("ileral", "redo", "İleri Al", cmd::Redo);
    t.separator(kTopFrame);
    engineButton("tümü", "zoomall", "Tüm Çizimi Göster", cmd::ZoomExtents);
    engineButton("gezdir", "pan", "Çizimi Kaydır", cmd::Pan);
    engineButton("buykuc", "zoomrt", "Çizimi Yakınlaştır Uzaklaştır", cmd::ZoomRealtime);
    engineButton("Mercek2", "zoomwin", "Seçilen Alanı Yakınlaştır", cmd::ZoomWindow);
    t.separator(kTopFrame);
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
    t.separator(kTopFrame);
    // Copy, Move, Rotate, Mirror and Explode pass roundTrip true, which sets focusRoundTrip. Trim
    // and Extend keep the default false.
    engineButton("kopya", "copy", "Nesne Kopyala", cmd::Copy, true);
    engineButton("tasi", "move", "Taşı", cmd::Move, true);
    engineButton("dondur", "rotate", "Döndür", cmd::Rotate, true);
    button(
        "SSCommand5", "mirror", "Aynala",
        [this](int) {
            // The mirror command snaps with its own set of modes.
            DrawingAids aids = m_processor->drawingAids();
            // kMirrorSnapModes ORs six snap flags: endpoint, midpoint, intersection,
            // perpendicular, centre and quadrant.
            aids.snapModes = kMirrorSnapModes;
            m_processor->setDrawingAids(aids);
            // The tools are released after the aids are set and before the command runs, the same
            // order as engineRun.
            releaseAllTools();
            m_processor->runCommand(cmd::Mirror);
        },
        hasCommand(cmd::Mirror), true);
    engineButton("SSCommand17", "explode", "Patlat", cmd::Explode, true);
    engineButton("SSCommand4", "trim", "Kırp", cmd::Trim);
    engineButton("SSCommand10", "extend", "Uzat", cmd::Extend);
    t.separator(kTopFrame);
    // Opens the same layer dialog as mnukatman. It is a window button, so it has no run here.
    windowButton("SSCommand7", "layers", "Katman Ekleme  ve Düzenleme");
}

} // namespace dvp
