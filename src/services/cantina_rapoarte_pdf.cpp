/*
 * Builds the canteen's printed reports, turning JSON rows into A4 tables and returning PDF bytes.
 * A report method describes its columns, fills a table through `randRaport` while adding up what
 * it totals, and hands it to `raportTabelar`, which puts the header before it and the signatures
 * after it. `clientiElevi` goes straight to `scrieRaport` instead, since it has one table per
 * payer and a header with counts. Amounts stay `Zecimal` until `_b` turns them into text, so
 * totals are added from numbers and not from printed texts. No state is kept between calls.
 */
#include "services/cantina_rapoarte_pdf.h"

#include "core/cantina/cantina_comun.h"
#include "core/cantina/zecimal.h"
#include "foundation/json_util.h"
#include "services/cantina_pdf_cadru.h"

#include <QMarginsF>
#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kMargineRaport = 56.69;
const QColor kGriAntetRaport = QColor::fromRgb(0xE0, 0xE0, 0xE0);
const QColor kGriTotalRaport = QColor::fromRgb(0xEE, 0xEE, 0xEE);
const QString kAdministratorRaport = u"Administrator cantină,"_s;
const QString kDirectorRaport = u"Director,"_s;
// A payer with more pupils than this may have its table split across pages.
constexpr qsizetype kEleviBlocIntreg = 35;

using pdf::Align;

// One column's heading, alignment and relative width. The same list drives the heading and every
// row made by `randRaport`, so the texts of a row must follow its order.
struct ColoanaRaport
{
    QString titlu;
    Align aliniere;
    qreal pondere;
};

// The report's table: weighted columns, the full 0.5 pt black grid and the bold grey
// heading row, printed once at the top.
pdf::Table tabelRaport(const QList<ColoanaRaport> &coloane, pdf::VAlign verticala = pdf::VAlign::Middle)
{
    QList<pdf::TableColumn> latimi;
    QList<pdf::Cell> antet;
    for (const ColoanaRaport &c : coloane) {
        // Widths are shares of the sum of the weights: in the recipe report they add up to 8.1, so
        // the name, with 3.5, gets about 43%.
        latimi.append(pdf::TableColumn::flex(c.pondere));
        antet.append(CantinaRapoartePdf::_cell(c.titlu, c.aliniere, true));
    }
    pdf::Table t(latimi);
    t.grid(pdf::GridStyle::Full, 0.5, Qt::black)
        .headingStyle(kGriAntetRaport, Qt::black, true, 8.5)
        .textStyle(8.5)
        .verticalAlign(verticala)
        .repeatHeading(false);
    t.heading(antet);
    return t;
}

// One row of texts in the columns' alignments; a total row in the lighter grey, all bold.
void randRaport(pdf::Table &t, const QList<ColoanaRaport> &coloane, const QStringList &texte, bool total = false)
{
    QList<pdf::Cell> celule;
    // Runs over the columns, not the texts: `value(i)` gives an empty string past the end, so a
    // shorter list leaves the last cells blank and the grid stays complete. Texts beyond the last
    // column would be dropped.
    for (qsizetype i = 0; i < coloane.size(); ++i)
        celule.append(CantinaRapoartePdf::_cell(texte.value(i), coloane.at(i).aliniere, total));
    t.row(celule, total ? kGriTotalRaport : QColor());
}

// Lays the content out once, with no measuring run, so the signatures of these reports follow the
// content and are not pushed to the foot of the page. `continut` is called before the function
// returns, which is why callers may capture their locals by reference.
QByteArray scrieRaport(const QString &titlu, const std::function<void(pdf::Flow &)> &continut)
{
    pdf::Document doc;
    doc.setTitle(titlu);
    doc.setFonts(CantinaRapoartePdf::_fonts());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(kMargineRaport));
    continut(flow);
    return doc.toPdf();
}

// The header, the table and the signatures of a report of the period or of the stock.
QByteArray raportTabelar(const QJsonObject &antet, const QString &titlu, const QString &deLa, const QString &panaLa,
                         const pdf::Table &tabel, const QString &stanga, const QString &dreapta, const QString &nume)
{
    // The title is used twice, as the document's title and as the heading printed on the page.
    return scrieRaport(titlu, [&](pdf::Flow &flow) {
        flow.add(CantinaRapoartePdf::_antet(antet, titlu, deLa, panaLa));
        flow.add(tabel);
        flow.add(CantinaRapoartePdf::_semnaturi(stanga, dreapta, nume));
    });
}

// Counts an unreadable or missing number as zero, so one bad field does not stop a total. Where
// missing must be told apart from zero, use `_numar`, as `registruFacturi` does for the remainder.
Zecimal numarRaport(const QJsonValue &v)
{
    return CantinaRapoartePdf::_numar(v).value_or(Zecimal());
}

// Numbers are accepted as well as texts, through their text form; the dash stands only for an
// absent value.
QString textSauLiniuta(const QJsonObject &o, QStringView cheie)
{
    const QJsonValue v = o.value(cheie);
    return json::isAbsent(v) ? u"—"_s : json::textForm(v);
}

// "serie numar" when both parts are there and `ambele` asks for them, else as written.
QString serieNumar(const QJsonObject &o, QStringView serie, QStringView numar, bool ambele)
{
    // "FC" and "12" give "FC 12". With the number missing, `ambele` gives an empty cell, while
    // without it the series is still printed.
    const QString s = json::text(o, serie);
    const QString n = json::text(o, numar);
    if (ambele && (s.isEmpty() || n.isEmpty()))
        return {};
    return s + u' ' + n;
}

QString directorRaport(const QJsonObject &antet)
{
    return json::text(antet, u"director");
}

// The unit's lines of every report's header: the name, the address and the contacts.
void liniiUnitateRaport(pdf::Column &c, const QJsonObject &antet)
{
    c.add(cantina_pdf::antetUnitate(antet, 11));
    QStringList contact;
    // The phone comes before the e-mail. Empty ones are skipped before joining, so the separator
    // appears only between two values, and with neither there is no contact line at all.
    for (const QString &cheie : {u"telefon"_s, u"email"_s}) {
        const QString t = json::text(antet, cheie);
        if (!t.isEmpty())
            contact.append(t);
    }
    if (!contact.isEmpty())
        c.add(pdf::Text(contact.join(u" · "_s)).size(9).align(Align::Center));
    c.add(pdf::VSpace(8));
}

// The header of the pupils-per-payer report: a count line in place of the period.
pdf::Node antetClientiElevi(const QJsonObject &antet, const QString &numarClienti, const QString &numarElevi)
{
    pdf::Column c;
    c.crossAlign(pdf::CrossAlign::Stretch);
    liniiUnitateRaport(c, antet);
    c.add(pdf::Text(u"SITUAȚIA ELEVILOR PE PLĂTITORI (CLIENȚI)"_s).bold().size(15).align(Align::Center));
    c.add(pdf::Text(numarClienti + u" clienți · "_s + numarElevi + u" elevi"_s).size(9).align(Align::Center));
    c.add(pdf::VSpace(10));
    return c;
}

} // namespace

pdf::Fonts CantinaRapoartePdf::_fonts()
{
    return pdf::Fonts::roboto();
}

// Every cell made here carries its own size, weight and padding, so heading, ordinary and total
// rows keep the same text position and differ only in weight and background.
pdf::Cell CantinaRapoartePdf::_cell(const QString &text, pdf::Align a, bool bold)
{
    pdf::Cell c(text);
    c.size(8.5).bold(bold).align(a).padding(QMarginsF(4, 2.5, 4, 2.5));
    return c;
}

pdf::Node CantinaRapoartePdf::_antet(const QJsonObject &antet, const QString &titlu, const QString &deLa,
                                     const QString &panaLa)
{
    pdf::Column c;
    c.crossAlign(pdf::CrossAlign::Stretch);
    liniiUnitateRaport(c, antet);
    c.add(pdf::Text(titlu).bold().size(15).align(Align::Center));
    // Reports of a single day pass the same date as both ends, so the line shows that date twice.
    c.add(pdf::Text(u"Perioada: "_s + _ro(deLa) + u" – "_s + _ro(panaLa)).size(9).align(Align::Center));
    c.add(pdf::VSpace(10));
    return c;
}

pdf::Node CantinaRapoartePdf::_semnaturi(const QString &stanga, const QString &dreapta, const QString &numeDreapta)
{
    // The 24 pt of space is inside the unbreakable column, so it moves to the next page together
    // with the signatures.
    return pdf::Column({pdf::VSpace(24), cantina_pdf::semnaturi(stanga, dreapta, numeDreapta, 9)})
        .crossAlign(pdf::CrossAlign::Stretch)
        .unbreakable();
}

QString CantinaRapoartePdf::_ro(const QJsonValue &data)
{
    return cantina::_ro(data);
}

QString CantinaRapoartePdf::_b(const Zecimal &suma)
{
    return suma.text(2);
}

// Empty when the value cannot be read as a number, which lets the caller choose between zero and a
// fallback of its own.
std::optional<Zecimal> CantinaRapoartePdf::_numar(const QJsonValue &value)
{
    return Zecimal::dinJsonCuPunct(value);
}

QByteArray CantinaRapoartePdf::retete(const QJsonObject &antet, const QString &data, const QJsonArray &retete)
{
    const QList<ColoanaRaport> col{{u"Nr"_s, Align::Center, 0.6},
                                   {u"Rețetă"_s, Align::Start, 3.5},
                                   {u"Porții"_s, Align::Center, 1},
                                   {u"Cost total (lei)"_s, Align::End, 1.5},
                                   {u"Cost / porție"_s, Align::End, 1.5}};
    pdf::Table t = tabelRaport(col);
    int nr = 0;
    for (const QJsonValue &v : retete) {
        const QJsonObject r = v.toObject();
        // Both costs are printed as received; the cost per portion is not derived here from the
        // total and the portions, and this report has no total row.
        randRaport(t, col,
                   {QString::number(++nr), json::text(r, u"denumire"), json::text(r, u"portii_baza"),
                    _b(numarRaport(r.value(u"cost_total"_s))), _b(numarRaport(r.value(u"cost_portie"_s)))});
    }
    return raportTabelar(antet, u"REȚETAR — COST DE PRODUCȚIE"_s, data, data, t, kAdministratorRaport, kDirectorRaport,
                         directorRaport(antet));
}

QByteArray CantinaRapoartePdf::intrari(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                                       const QString &panaLa)
{
    const QList<ColoanaRaport> col{{u"Nr"_s, Align::Center, 0.6},
                                   {u"Data"_s, Align::Center, 1.1},
                                   {u"Furnizor"_s, Align::Start, 3.0},
                                   {u"Document"_s, Align::Start, 1.6},
                                   {u"Total (lei)"_s, Align::End, 1.3}};
    pdf::Table t = tabelRaport(col);
    Zecimal total;
    int nr = 0;
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        // The supplier's name is tried first, then the plain `furnizor` field, and a dash is
        // printed when both are absent.
        QJsonValue furnizor = r.value(u"furnizor_nume"_s);
        if (json::isAbsent(furnizor))
            furnizor = r.value(u"furnizor"_s);
        // The same value goes to the row and to the total, so an amount that cannot be read shows
        // as zero and adds nothing.
        const Zecimal suma = numarRaport(r.value(u"total"_s));
        total += suma;
        randRaport(t, col,
                   {QString::number(++nr), _ro(r.value(u"data"_s)),
                    json::isAbsent(furnizor) ? u"—"_s : json::textForm(furnizor), json::text(r, u"document"), _b(suma)});
    }
    // One text for each of the five columns, blanks included: the blanks keep "TOTAL" under the
    // supplier and the sum under the amounts.
    randRaport(t, col, {QString(), QString(), u"TOTAL"_s, QString(), _b(total)}, true);
    return raportTabelar(antet, u"REGISTRU INTRĂRI (aprovizionări)"_s, deLa, panaLa, t, kAdministratorRaport,
                         kDirectorRaport, directorRaport(antet));
}

QByteArray CantinaRapoartePdf::stocuri(const QJsonObject &antet, const QString &data, const QJsonArray &randuri)
{
    const QList<ColoanaRaport> col{{u"Nr"_s, Align::Center, 0.6},   {u"Denumire"_s, Align::Start, 3.0},
                                   {u"UM"_s, Align::Center, 0.8},   {u"Stoc"_s, Align::End, 1.2},
                                   {u"Preț/UM"_s, Align::End, 1.2}, {u"Valoare"_s, Align::End, 1.3}};
    pdf::Table t = tabelRaport(col);
    Zecimal total;
    int nr = 0;
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        const Zecimal stoc = numarRaport(r.value(u"stoc_curent"_s));
        const Zecimal pret = numarRaport(r.value(u"pret_referinta"_s));
        // The value is worked out here from stock and reference price, not read from the row: 2.5
        // units at 3.20 give 8.00. If either is missing the product is zero.
        const Zecimal valoare = stoc * pret;
        total += valoare;
        // The stock is printed with three decimals, the price and the value with two. The total
        // has already taken the product itself, before it became text.
        randRaport(t, col,
                   {QString::number(++nr), json::text(r, u"denumire"), json::text(r, u"um"), stoc.text(3), _b(pret),
                    _b(valoare)});
    }
    randRaport(t, col, {QString(), u"TOTAL VALOARE STOC"_s, QString(), QString(), QString(), _b(total)}, true);
    return raportTabelar(antet, u"SITUAȚIA STOCURILOR (materie primă)"_s, data, data, t, u"Gestionar,"_s,
                         kDirectorRaport, directorRaport(antet));
}

QByteArray CantinaRapoartePdf::materiiPrime(const QJsonObject &antet, const QString &data, const QJsonArray &randuri)
{
    const QList<ColoanaRaport> col{{u"Nr"_s, Align::Center, 0.6},
                                   {u"Denumire"_s, Align::Start, 4.0},
                                   {u"UM"_s, Align::Center, 1.0},
                                   {u"Preț / UM (lei)"_s, Align::End, 1.5}};
    pdf::Table t = tabelRaport(col);
    int nr = 0;
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        // A plain price list: nothing is added up, and a material without a readable price is
        // still listed, at zero.
        randRaport(t, col,
                   {QString::number(++nr), json::text(r, u"denumire"), json::text(r, u"um"),
                    _b(numarRaport(r.value(u"pret_referinta"_s)))});
    }
    return raportTabelar(antet, u"NOMENCLATOR MATERII PRIME"_s, data, data, t, kAdministratorRaport, kDirectorRaport,
                         directorRaport(antet));
}

QByteArray CantinaRapoartePdf::clientiElevi(const QJsonObject &antet, const QJsonObject &raport)
{
    const QJsonArray clienti = raport.value(u"clienti"_s).toArray();
    const QJsonValue totalClienti = raport.value(u"total_clienti"_s);
    const QJsonValue totalElevi = raport.value(u"total_elevi"_s);
    // Counts that came with the report win. Without one, the payers are counted from the array,
    // but the pupils get a dash and are not added up from the payers' lists.
    const QString nrClienti = json::isAbsent(totalClienti) ? QString::number(clienti.size()) : json::textForm(totalClienti);
    const QString nrElevi = json::isAbsent(totalElevi) ? u"—"_s : json::textForm(totalElevi);
    const QList<ColoanaRaport> col{{u"Nr."_s, Align::Center, 0.7},
                                   {u"Elev"_s, Align::Start, 4.0},
                                   {u"Clasa"_s, Align::Center, 1.5},
                                   {u"CNP"_s, Align::Center, 2.0}};
    const QString titlu = u"Situația elevilor pe plătitori"_s;
    return scrieRaport(titlu, [&](pdf::Flow &flow) {
        flow.add(antetClientiElevi(antet, nrClienti, nrElevi));
        // The document is still produced without payers: the header, this sentence and the
        // signatures.
        if (clienti.isEmpty())
            flow.add(pdf::Text(u"Nu există clienți cu elevi asociați."_s).size(10));
        // `k` numbers the payers through the whole report, while `nr` below starts again at 1 for
        // each payer's pupils.
        int k = 0;
        for (const QJsonValue &v : clienti) {
            const QJsonObject c = v.toObject();
            const QJsonArray elevi = c.value(u"elevi"_s).toArray();
            // Gives a line such as "3. [PJ] Name  ·  identifier  (2 elevi)". Any type other than
            // "PJ" is shown as PF, and the identifier is left out together with its separator when
            // it is empty.
            QString linie = QString::number(++k) + u". ["_s + (c.value(u"tip"_s).toString() == u"PJ" ? u"PJ"_s : u"PF"_s)
                + u"] "_s + json::text(c, u"nume_afisat");
            const QString identificator = json::text(c, u"identificator");
            if (!identificator.isEmpty())
                linie += u"  ·  "_s + identificator;
            linie += u"  ("_s + QString::number(elevi.size()) + u" elevi)"_s;
            pdf::Column bloc;
            bloc.crossAlign(pdf::CrossAlign::Stretch);
            bloc.add(pdf::VSpace(8)).add(pdf::Text(linie).bold().size(10.5)).add(pdf::VSpace(3));
            pdf::Table t = tabelRaport(col, pdf::VAlign::Top);
            int nr = 0;
            for (const QJsonValue &e : elevi) {
                const QJsonObject elev = e.toObject();
                randRaport(t, col,
                           {QString::number(++nr), json::text(elev, u"elev_nume"), json::text(elev, u"elev_clasa"),
                            json::text(elev, u"elev_cnp")});
            }
            // Keeps the table from being a bare heading. Only two texts are given; `randRaport`
            // leaves the class and the personal number blank.
            if (elevi.isEmpty())
                randRaport(t, col, {QString(), u"— fără elevi asociați —"_s});
            bloc.add(t);
            // A payer's line stays with its pupils unless they fill more than a page.
            flow.add(elevi.size() <= kEleviBlocIntreg ? pdf::Node(bloc).unbreakable() : pdf::Node(bloc));
        }
        flow.add(_semnaturi(kAdministratorRaport, kDirectorRaport, directorRaport(antet)));
    });
}

QByteArray CantinaRapoartePdf::registruCasa(const QJsonObject &antet, const QString &deLa, const QString &panaLa,
                                            const QJsonObject &registru)
{
    // The balances and totals of this report come from `registru` and are not recalculated from
    // the movements, so the rows must arrive in the order in which their running balances were
    // made.
    const QList<ColoanaRaport> col{{u"Nr. crt"_s, Align::Center, 0.8}, {u"Nr. act casă"_s, Align::Center, 1.2},
                                   {u"Explicații"_s, Align::Start, 4.0}, {u"Încasări"_s, Align::End, 1.3},
                                   {u"Plăți"_s, Align::End, 1.3},       {u"Sold"_s, Align::End, 1.3}};
    pdf::Table t = tabelRaport(col);
    // Takes the key as a plain UTF-16 pointer so that the calls below can pass literals directly;
    // the key must therefore be null-terminated.
    auto suma = [&](const QJsonObject &o, const char16_t *cheie) { return _b(numarRaport(o.value(QStringView(cheie)))); };
    // Written directly and not through `randRaport`, which makes a row either bold throughout or
    // not at all: here only the label and the opening balance are bold, and the background is not
    // the grey of a total. The row comes before the counter, so the first movement is still number
    // 1.
    t.row({_cell({}), _cell({}), _cell(u"Report sold ziua precedentă"_s, Align::Start, true), _cell({}), _cell({}),
           _cell(suma(registru, u"sold_initial"), Align::End, true)});
    int nr = 0;
    for (const QJsonValue &v : registru.value(u"miscari"_s).toArray()) {
        const QJsonObject m = v.toObject();
        // Any type other than "incasare" is treated as a payment, both for the column and for the
        // default description.
        const bool incasare = m.value(u"tip"_s).toString() == u"incasare";
        QString descriere = json::text(m, u"descriere");
        if (descriere.isEmpty())
            descriere = incasare ? u"Încasare"_s : u"Plată"_s;
        const QString s = suma(m, u"suma");
        // The amount fills one of two neighbouring columns and the other stays blank: a receipt of
        // 50 goes under "Încasări", a payment of 50 under "Plăți".
        randRaport(t, col,
                   {QString::number(++nr), json::text(m, u"document"), _ro(m.value(u"data"_s)) + u" — "_s + descriere,
                    incasare ? s : QString(), incasare ? QString() : s, suma(m, u"sold")});
    }
    randRaport(t, col,
               {QString(), QString(), u"TOTAL / Sold final"_s, suma(registru, u"total_incasari"),
                suma(registru, u"total_plati"), suma(registru, u"sold_final")},
               true);
    // The empty name makes the right signature a dotted line; the other reports print the
    // director's name there when they have one.
    return raportTabelar(antet, u"REGISTRU DE CASĂ (cod 14-4-7A)"_s, deLa, panaLa, t, u"Casier,"_s,
                         u"Compartiment financiar-contabil,"_s, QString());
}

QByteArray CantinaRapoartePdf::registruFacturi(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                                               const QString &panaLa)
{
    const QList<ColoanaRaport> col{{u"Nr. crt"_s, Align::Center, 0.7}, {u"Serie/Nr"_s, Align::Start, 1.3},
                                   {u"Data"_s, Align::Center, 1.1},    {u"Client"_s, Align::Start, 3.0},
                                   {u"Total"_s, Align::End, 1.2},      {u"Încasat"_s, Align::End, 1.2},
                                   {u"Rest"_s, Align::End, 1.2}};
    pdf::Table t = tabelRaport(col);
    Zecimal sumaTotal, sumaIncasat, sumaRest;
    int nr = 0;
    for (const QJsonValue &v : randuri) {
        const QJsonObject f = v.toObject();
        // Other states are skipped before the counter and the sums, so the numbering has no gaps
        // and the totals match the rows shown.
        if (f.value(u"stare"_s).toString() != u"emisa")
            continue;
        const Zecimal total = numarRaport(f.value(u"total"_s));
        const Zecimal incasat = numarRaport(f.value(u"incasat"_s));
        // A remainder that can be read is used as it is, zero included; only without one is it
        // worked out, for example 100 - 40 = 60. `numarRaport` would not do here, since it would
        // turn a missing remainder into zero.
        const Zecimal rest = _numar(f.value(u"rest"_s)).value_or(total - incasat);
        sumaTotal += total;
        sumaIncasat += incasat;
        // Adds the remainders shown in the rows, so the last total agrees with its column even
        // where a received remainder differs from total minus paid.
        sumaRest += rest;
        randRaport(t, col,
                   {QString::number(++nr), serieNumar(f, u"serie", u"numar", false), _ro(f.value(u"data_factura"_s)),
                    textSauLiniuta(f, u"client_denumire"), _b(total), _b(incasat), _b(rest)});
    }
    randRaport(t, col, {QString(), u"TOTAL"_s, QString(), QString(), _b(sumaTotal), _b(sumaIncasat), _b(sumaRest)}, true);
    return raportTabelar(antet, u"REGISTRU FACTURI ȘI ÎNCASĂRI"_s, deLa, panaLa, t, u"Contabil,"_s, kDirectorRaport,
                         directorRaport(antet));
}

QByteArray CantinaRapoartePdf::registruBanca(const QJsonObject &antet, const QString &deLa, const QJsonArray &randuri,
                                             const QString &panaLa)
{
    const QList<ColoanaRaport> col{{u"Nr. crt"_s, Align::Center, 0.7},
                                   {u"Data"_s, Align::Center, 1.1},
                                   {u"Client"_s, Align::Start, 3.0},
                                   {u"Document (OP/extras)"_s, Align::Start, 2.0},
                                   {u"Factură"_s, Align::Start, 1.3},
                                   {u"Sumă"_s, Align::End, 1.3}};
    pdf::Table t = tabelRaport(col);
    Zecimal total;
    int nr = 0;
    for (const QJsonValue &v : randuri) {
        const QJsonObject r = v.toObject();
        const Zecimal suma = numarRaport(r.value(u"suma"_s));
        total += suma;
        // `serieNumar` is asked for both parts here, so a payment without a complete invoice
        // reference gets an empty cell and not half of one. A missing client shows as a dash.
        randRaport(t, col,
                   {QString::number(++nr), _ro(r.value(u"data"_s)), textSauLiniuta(r, u"client_denumire"),
                    json::text(r, u"doc_extern"), serieNumar(r, u"f_serie", u"f_numar", true), _b(suma)});
    }
    // The label stands under the client; the two blanks after it keep the sum in the sixth column.
    randRaport(t, col, {QString(), QString(), u"TOTAL"_s, QString(), QString(), _b(total)}, true);
    return raportTabelar(antet, u"REGISTRU ÎNCASĂRI PRIN BANCĂ"_s, deLa, panaLa, t, u"Contabil,"_s, kDirectorRaport,
                         directorRaport(antet));
}
