/*
 * Draws library catalogue cards of fixed height and stacks them down A4 pages. Each record's
 * fields are read as trimmed text, and empty ones drop out together with their labels and
 * separators. A card has two layers over the same inner area: the description from the top,
 * clipped to the card, and a summary line held at the bottom. The document builder adds the cards
 * in list order and puts a cutting line inside each pair.
 */
#include "services/biblio_fise_catalog_pdf_service.h"

#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr double kMmFisa = 72.0 / 25.4;
// The page margin, the card's padding and its border feed the size sums below, so changing one
// changes the room for text and whether two cards still fit on a sheet.
constexpr double kMargineFisa = 7 * kMmFisa;
constexpr double kInteriorFisa = 6 * kMmFisa;
constexpr double kChenarFisa = 0.6;
const QColor kGri424Fisa = QColor::fromRgb(0x424242);
const QColor kGri616Fisa = QColor::fromRgb(0x616161);
const QColor kGri757Fisa = QColor::fromRgb(0x757575);

QString campFisa(const QJsonObject &r, const char16_t *cheie)
{
    // Trimming makes a value of blanks count as empty, which the tests for leaving out a line rely
    // on.
    return json::textForm(r.value(QString::fromUtf16(cheie))).trimmed();
}

// Joins only the parts that have text, so a missing field leaves no stray separator: "A", "" and
// "C" with ", " give "A, C", and all parts empty give an empty string.
QString uneste(const QStringList &parti, const QString &sep)
{
    QStringList pline;
    for (const QString &p : parti)
        if (!p.isEmpty())
            pline.append(p);
    return pline.join(sep);
}

// A description line: left out when empty, cut after its lines without "…".
void linieFisa(pdf::Column &col, const QString &text, qreal marime, int linii, bool bold = false,
               const QColor &culoare = Qt::black)
{
    if (text.isEmpty())
        return;
    // The limit on lines keeps one long field from using up the card's fixed height.
    col.add(pdf::Text(text).size(marime).bold(bold).color(culoare).clipLines(linii));
    col.add(pdf::VSpace(2));
}

} // namespace

pdf::Node BiblioFiseCatalogPdfService::_fisa(const QJsonObject &r, double latime)
{
    // The shelf mark and inventory number keep their place on every card, so an empty one shows a
    // dash; other fields are simply left out.
    const auto sauLinie = [](const QString &t) { return t.isEmpty() ? u"—"_s : t; };
    const QString denumire = campFisa(r, u"cota_denumire");
    const QString master = campFisa(r, u"cota_master");

    pdf::Column sus;
    sus.add(pdf::Row({pdf::Box(pdf::Text(sauLinie(campFisa(r, u"cota"))).size(12).bold().tag(u"cotaFisa"_s))
                          .border(0.6, kGri757Fisa)
                          .padding(QMarginsF(6, 3, 6, 3)),
                      pdf::Expanded(),
                      pdf::Column({pdf::Text(u"Nr. inventar"_s).size(7).color(kGri616Fisa).align(pdf::Align::End),
                                   pdf::Text(sauLinie(campFisa(r, u"inventar")))
                                       .size(14)
                                       .bold()
                                       .align(pdf::Align::End)
                                       .tag(u"inventarFisa"_s)})
                          .crossAlign(pdf::CrossAlign::End)})
                .crossAlign(pdf::CrossAlign::Start));
    if (!denumire.isEmpty() || !master.isEmpty()) {
        sus.add(pdf::VSpace(4));
        if (!denumire.isEmpty())
            sus.add(pdf::Text(denumire).size(9).bold().color(kGri424Fisa).clipLines(2));
        // The broader heading is printed only when it differs from the name above it, so the same
        // words do not appear twice.
        if (!master.isEmpty() && master != denumire)
            sus.add(pdf::Text(master).size(7.5).color(kGri757Fisa).clipLines(1));
    }
    sus.add(pdf::VSpace(6));
    linieFisa(sus, campFisa(r, u"autorul"), 12, 2, true);
    linieFisa(sus, campFisa(r, u"titlu"), 11, 3);
    linieFisa(sus, uneste({campFisa(r, u"responsabilitate"), campFisa(r, u"editie")}, u". "_s), 8.5, 2, false,
              kGri424Fisa);
    // Place and publisher are joined first, so that the year follows whichever of them exists:
    // "Loc : Editura, 1990", "Editura, 1990" or just "1990".
    const QString loc = uneste({campFisa(r, u"locul_aparitiei"), campFisa(r, u"editura")}, u" : "_s);
    linieFisa(sus, uneste({loc, campFisa(r, u"anul_aparitiei")}, u", "_s), 9, 1);
    linieFisa(sus, campFisa(r, u"descriere_fizica"), 8.5, 1, false, kGri424Fisa);
    // Adds the label, and any suffix, only to a value that has text. An empty value stays empty,
    // so uneste drops it with its label.
    const auto cu = [](const QString &prefix, const QString &v, const QString &sufix = {}) -> QString {
        return v.isEmpty() ? QString() : prefix + v + sufix;
    };
    linieFisa(sus,
              uneste({cu(u"ISBN "_s, campFisa(r, u"isbn")), cu(u"ISSN "_s, campFisa(r, u"issn")),
                      cu(u"Limba: "_s, campFisa(r, u"limba")), cu(u"("_s, campFisa(r, u"colectie"), u")"_s)},
                     u"   ·   "_s),
              8, 1, false, kGri616Fisa);
    linieFisa(sus, cu(u"Subiecte: "_s, campFisa(r, u"subiecte")), 8, 2, false, kGri616Fisa);

    const QString regim = campFisa(r, u"regim");
    // An empty regime prints nothing, "sala_lectura" prints as the reading room, and any other
    // value prints as a loan.
    const QString textRegim = regim.isEmpty()                 ? QString()
                              : regim == u"sala_lectura"_s ? u"Sala de lectură"_s
                                                            : u"Împrumut-retur"_s;
    const QString jos = uneste({cu(u"Gestiune: "_s, campFisa(r, u"gestiune")), cu(u"Raft: "_s, campFisa(r, u"locatie")),
                                textRegim, cu(u"Preț: "_s, campFisa(r, u"pret"), u" lei"_s)},
                               u"    ·    "_s);

    // The bottom line sits at the card's foot whatever the description takes.
    const double interiorL = latime - 2 * (kInteriorFisa + kChenarFisa);
    const double interiorH = kInaltimeFisa - 2 * (kInteriorFisa + kChenarFisa);
    pdf::Column subsol({pdf::Box(pdf::Rule(1, QColor::fromRgb(0xE0E0E0)).length(interiorL)).height(4).alignContent(
                            pdf::Align::Start, pdf::VAlign::Middle),
                        pdf::Text(jos).size(8).color(kGri424Fisa).clipLines(1).tag(u"subsolFisa"_s)});
    // The description is held to the inner height and clipped there, so long content cannot make
    // the card taller and upset the two-per-sheet layout.
    pdf::Stack continut(pdf::Box(sus).height(interiorH).clip());
    // The second layer has the same inner size and aligns its content to the bottom, which puts
    // the summary line at the foot even on a nearly empty card.
    continut.place(0, 0, pdf::Box(subsol).size(interiorL, interiorH).alignContent(pdf::Align::Start, pdf::VAlign::Bottom),
                   interiorL);
    return pdf::Box(continut)
        .height(kInaltimeFisa)
        .border(kChenarFisa, QColor::fromRgb(0x9E9E9E))
        .padding(kInteriorFisa)
        .tag(u"fisa"_s);
}

void BiblioFiseCatalogPdfService::construieste(pdf::Document &doc, const QList<QJsonObject> &randuri)
{
    doc.setTitle(u"Fișe de catalog"_s);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::roboto());
    const pdf::PageSetup pagina = pdf::PageSetup::a4Portrait(kMargineFisa);
    pdf::Flow &flow = doc.addFlow(pagina);
    // The cards take the full width between the page margins, computed from the page setup so that
    // it follows a change of margin.
    const double latime = pagina.size.width() - pagina.margins.left() - pagina.margins.right();
    // Two cards of 138 mm and the cutting strip of about 4.4 mm take some 280.4 mm of the 283 mm
    // between the margins. A third card cannot fit, so even indexes start a sheet: with three
    // cards, only the one at index 0 is followed by a line.
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        flow.add(_fisa(randuri.at(i), latime));
        // After the first, third, … card that has a follower: the cutting line.
        if (i % 2 == 0 && i + 1 < randuri.size())
            flow.add(pdf::Column({pdf::VSpace(2 * kMmFisa),
                                  pdf::Rule(1, QColor::fromRgb(0xBDBDBD)).dashed(3, 3).tag(u"linieTaiere"_s),
                                  pdf::VSpace(2 * kMmFisa)}));
    }
}

QByteArray BiblioFiseCatalogPdfService::genereaza(const QList<QJsonObject> &randuri)
{
    pdf::Document doc;
    construieste(doc, randuri);
    return doc.toPdf();
}
