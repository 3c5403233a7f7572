// The cover form (see cover_form.h).
#include "generated/forms/cover_form.h"

namespace dvp {

namespace {

constexpr const char* kFrame = "Frame1";

} // namespace

CoverForm::CoverForm() : Form("kapak", "Kapak Bilgileri") {
    addFrame(kFrame, " ELEKTRİK TESİSATI UYGULAMA PROJESİ KAPAK BİLGİLERİ ");
    // Each box adds a label named "L" plus the box's name and a text box in Frame1; the caption
    // goes on the label, the third argument is the starting text.
    auto box = [&](const char* name, const char* caption, const char* text = "") {
        addLabel(std::string("L") + name, caption, kFrame);
        // The returned pointer lets a caller change the text box, as the two disabled boxes below
        // do.
        return &addText(name, text, kFrame);
    };
    box("Text1", "BELEDİYE");
    box("Text2", "İLÇE");
    box("Text3", "MAHALLE");
    box("Text4", "SOKAK");
    box("Text8", "PAFTA");
    box("Text7", "ADA");
    // PARSEL and PROJE NO are shown but disabled, and values() never reads them; KAT SAYISI
    // (Text10) is editable but is not read either.
    box("Text6", "PARSEL")->enabled = false;
    box("Text5", "PROJE NO")->enabled = false;
    box("Text17", "YAPI SAHİBİNİN ADI SOYADI", "AHMET YILMAZ");
    box("Text16", "YAPININ SİSTEMİ", "KARKAS");
    box("Text15", "YAPININ SINIFI", "2");
    box("Text18", "TOPLAM BLOK SAYISI");
    box("Text14", "TOPLAM BAĞIMSIZ BÖLÜM");
    box("Text13", "TOPLAM İNŞAAT ALANI");
    box("Text10", "KAT SAYISI");
    box("Text11", "TOPLAM KURULU GÜÇ");
    box("Text12", "BİNA TALEP FAKTÖRÜ", "45");
    box("Text9", "KULLANMA AMACI", "MESKEN");
    addButton("Command1", "TAMAM", kFrame);
    onClick("Command1", [this] { tamam(); });
}

// Boxes are read by name, and the names do not follow the screen order: Text8 is PAFTA and Text14
// the unit count.
CoverValues CoverForm::values() const {
    CoverValues v;
    v.municipality = text("Text1");
    v.district = text("Text2");
    v.neighbourhood = text("Text3");
    v.street = text("Text4");
    v.mapSheet = text("Text8");
    v.block = text("Text7");
    v.owner = text("Text17");
    v.system = text("Text16");
    v.buildingClass = text("Text15");
    v.blocks = text("Text18");
    v.area = text("Text13");
    v.installedPower = text("Text11");
    v.demandFactor = text("Text12");
    v.use = text("Text9");
    v.units = text("Text14");
    return v;
}

void CoverForm::tamam() {
    // Without a scratch drawing nothing is filled, yet the form still closes through accept.
    if (m_scratch) {
        fillCover(*m_scratch, values());
        m_scratch->cadRedraw();
    }
    accept();
}

} // namespace dvp
