/*
 * Prints which teachers work with each class, for signing. The flat list of teacher-class rows is
 * first grouped by class, and each group becomes a section with a title bar, a table and a note.
 * The layout then takes one of three forms: a short message when no class is left, a separate flow
 * with its own signatures for each class, or one running list that ends with totals. Filtering
 * happens during grouping, so the bars, row numbers and totals count only the rows kept.
 */
#include "services/cadre_la_clase_pdf_service.h"

#include "core/cadre_clase/cadre_clase_logic.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
namespace cadre_clase_pdf {

const QColor kFondBara = QColor::fromRgb(0xEEEEEE);
const QColor kFondAntet = QColor::fromRgb(0xF5F5F5);
const QColor kChenar = QColor::fromRgb(0x9E9E9E);
const QColor kGriLegenda = QColor::fromRgb(0x757575);
const QColor kGriAn = QColor::fromRgb(0x616161);
const QColor kGriBara = QColor::fromRgb(0x424242);
const QString kSeparator = u"   ·   "_s;

using cadre_clase::ai;

// One class with its rows. grupeaza creates an entry only when it has a row to put in it, so the
// list is never empty there; numeClasa and baraClasa rely on this when they call first().
struct Clasa
{
    int id = 0;
    QList<QJsonObject> randuri;
};

// Classes keep the order in which they first appear, and rows keep their order within a class. The
// hash maps a class id to its index in the list, so rows of one class need not be adjacent: ids 5,
// 7, 5 give class 5 with two rows, then class 7 with one.
QList<Clasa> grupeaza(const QJsonArray &randuri, bool doarValide)
{
    QList<Clasa> clase;
    QHash<int, qsizetype> pozitie;
    for (const QJsonValue &v : randuri) {
        const QJsonObject rand = v.toObject();
        // Skipped before the class is registered, so a class whose rows are all invalid does not
        // appear at all when only valid ones are asked for.
        if (doarValide && ai(rand.value(u"valid")) != 1)
            continue;
        const int id = ai(rand.value(u"id_clasa"));
        if (!pozitie.contains(id)) {
            pozitie.insert(id, clase.size());
            clase.append(Clasa{id, {}});
        }
        clase[pozitie.value(id)].randuri.append(rand);
    }
    return clase;
}

// The class's name is taken from its first row, preferring the real name and falling back to the
// displayed one when that is blank.
QString numeClasa(const Clasa &clasa)
{
    const QJsonObject &prim = clasa.randuri.first();
    const QString reala = json::text(prim, u"denumire_reala").trimmed();
    return reala.isEmpty() ? json::text(prim, u"denumire_afisata").trimmed() : reala;
}

// Splits a list at ";" and trims each piece. Empty pieces are dropped, so "A; ;B;" gives "A" and
// "B", and an empty text gives an empty list.
QStringList bucati(const QString &lista)
{
    QStringList out;
    for (const QString &bucata : lista.split(u';')) {
        if (!bucata.trimmed().isEmpty())
            out.append(bucata.trimmed());
    }
    return out;
}

// The CNP switch also changes the subtitle, so a printed copy shows which variant it is.
pdf::Node antetUnitate(const QString &unitate, const QString &an, bool cuCnp)
{
    QString subtitlu = u"Listă pentru diriginte — conform asocierilor cadre-clase din VERIDAN"_s;
    if (!cuCnp)
        subtitlu += u" (variantă fără CNP)"_s;
    return pdf::Column({pdf::Text(unitate.toUpper()).bold().size(11), pdf::VSpace(2),
                        pdf::Text(u"Anul școlar "_s + an).size(9).color(kGriAn), pdf::VSpace(12),
                        pdf::Text(u"CADRELE DIDACTICE CARE PREDAU LA CLASĂ"_s).bold().size(14).align(pdf::Align::Center),
                        pdf::Text(subtitlu).size(9).color(kGriAn).align(pdf::Align::Center), pdf::VSpace(12)});
}

pdf::Node baraClasa(const Clasa &clasa)
{
    // All rows marked as form tutor are collected, so a class with two prints both names; with
    // none, a dash is shown.
    QStringList diriginti;
    for (const QJsonObject &r : clasa.randuri) {
        if (ai(r.value(u"e_diriginte")) == 1)
            diriginti.append(json::text(r, u"nume_prenume"));
    }
    // The number of pupils is read from the first row only, so it is expected to be the same on
    // every row of the class. It is printed only from 1 up.
    const int elevi = ai(clasa.randuri.first().value(u"nr_elevi"));
    const QString dreapta = u"Diriginte: "_s + (diriginti.isEmpty() ? u"—"_s : diriginti.join(u", "_s)) + kSeparator
        + (elevi >= 1 ? QString::number(elevi) + u" elevi"_s : QString()) + kSeparator
        + QString::number(clasa.randuri.size()) + u" cadre"_s;
    pdf::Row rand({pdf::Text(u"Clasa "_s + numeClasa(clasa)).bold().size(12), pdf::HSpace(12),
                   pdf::Text(dreapta).size(8.5).color(kGriBara).align(pdf::Align::End).flex(1)});
    rand.crossAlign(pdf::CrossAlign::Center);
    return pdf::Box(rand).background(kFondBara).padding(QMarginsF(8, 6, 8, 6));
}

// The CNP column is optional, and the same switch is tested for the widths, the heading and each
// row. The three must agree, or the cells would no longer sit under their headings.
pdf::Node tabel(const Clasa &clasa, bool cuCnp)
{
    QList<pdf::TableColumn> coloane{pdf::TableColumn::flex(0.45), pdf::TableColumn::flex(2.6)};
    if (cuCnp)
        coloane.append(pdf::TableColumn::flex(1.5));
    // Without the CNP column, its share of 1.5 goes to the subjects (3 becomes 4.5). The total
    // stays 10.15, so the other columns keep their width in both variants.
    coloane.append({pdf::TableColumn::flex(cuCnp ? 3 : 4.5), pdf::TableColumn::flex(1.2), pdf::TableColumn::flex(1.4)});
    pdf::Table t(coloane);
    t.grid(pdf::GridStyle::Full, 0.4, kChenar).cellPadding(4).textStyle(8.5).verticalAlign(pdf::VAlign::Middle);
    t.headingStyle(kFondAntet, Qt::black, true, 8).repeatHeading(false);
    QList<pdf::Cell> antet{pdf::Cell(u"Nr."_s).align(pdf::Align::Center),
                           pdf::Cell(u"Cadrul didactic"_s).align(pdf::Align::Center)};
    if (cuCnp)
        antet.append(pdf::Cell(u"CNP"_s).align(pdf::Align::Center));
    antet.append({pdf::Cell(u"Discipline (notare la clasă / definite)"_s).align(pdf::Align::Center),
                  pdf::Cell(u"Observații"_s).align(pdf::Align::Center),
                  pdf::Cell(u"Semnătura"_s).align(pdf::Align::Center)});
    t.heading(antet);
    // Numbering restarts at 1 for each class, since the counter belongs to this table.
    int nr = 0;
    for (const QJsonObject &r : clasa.randuri) {
        QList<pdf::Cell> celule{pdf::Cell(QString::number(++nr)).align(pdf::Align::Center),
                                pdf::Cell(json::text(r, u"nume_prenume"))};
        if (cuCnp)
            celule.append(pdf::Cell(json::text(r, u"cnp")).align(pdf::Align::Center));
        // The two texts are stacked in one cell: the subjects already graded in this class first,
        // then a smaller grey line with the defined ones.
        const auto [folosite, definite] =
            CadreLaClasePdfService::celulaDiscipline(json::text(r, u"discipline_folosite"), json::text(r, u"discipline_definite"));
        pdf::Column discipline;
        // The raw field is tested again because the first text is never empty: without graded
        // subjects it holds a notice, which is printed small and grey so that it does not look
        // like a subject.
        if (bucati(json::text(r, u"discipline_folosite")).isEmpty())
            discipline.add(pdf::Text(folosite).size(7.5).color(kGriLegenda));
        else
            discipline.add(pdf::Text(folosite).size(8.5));
        if (!definite.isEmpty())
            discipline.add(pdf::Text(definite).size(7).color(kGriLegenda));
        celule.append(pdf::Cell(discipline));
        QStringList observatii;
        if (ai(r.value(u"e_diriginte")) == 1)
            observatii.append(u"diriginte"_s);
        // This remark can appear only when the list also includes invalid rows; with the
        // valid-only filter, grupeaza has already dropped them.
        if (ai(r.value(u"valid")) != 1)
            observatii.append(u"acces inactiv"_s);
        celule.append(pdf::Cell(observatii.join(u", "_s)));
        // Left empty for the handwritten signature, but it must be added so that the row has a
        // cell for each column.
        celule.append(pdf::Cell(QString()));
        t.row(celule);
    }
    return t;
}

// Adds one class to the given flow. Both layouts call it, so a class looks the same in the running
// list and on its own page.
void sectiuneClasa(pdf::Flow &flow, const Clasa &clasa, bool cuCnp)
{
    flow.add(baraClasa(clasa));
    flow.add(pdf::VSpace(4));
    flow.add(tabel(clasa, cuCnp));
    flow.add(pdf::VSpace(4));
    flow.add(pdf::Text(u"Discipline: rândul normal = disciplinele la care cadrul a notat deja la această clasă (din "
                       u"catalog); rândul gri „definite\" = toate disciplinele definite de cadru în aplicație pentru notare."_s)
                 .size(6.5)
                 .color(kGriLegenda));
    flow.add(pdf::VSpace(14));
}

pdf::Node semnatura(const QString &eticheta)
{
    // The 28 points between the label and the rule are the space to sign in.
    pdf::Column bloc({pdf::Text(eticheta).size(10).align(pdf::Align::Center), pdf::VSpace(28),
                      pdf::Rule(0.6, kGriLegenda).length(160)});
    bloc.crossAlign(pdf::CrossAlign::Center);
    return pdf::Box(bloc).width(160);
}

pdf::Node randSemnaturi(const QString &stanga, const QString &dreapta)
{
    // Marked unbreakable so that a page break cannot part the labels from their signature lines;
    // the expanding gap pushes the two blocks to opposite edges.
    return pdf::Row({semnatura(stanga), pdf::Expanded(), semnatura(dreapta)}).unbreakable();
}

// Returns a builder and not a finished node, because the page number and page count are known only
// when a page is laid out. The time text is captured by value, since the builder outlives this
// call.
pdf::PageBuilder subsol(const QString &generat)
{
    return [generat](const pdf::PageInfo &page) {
        return pdf::Column({pdf::VSpace(6), pdf::Text(u"Generat din VERIDAN3 la "_s + generat + u"   ·   Pagina "_s
                                                      + QString::number(page.number) + u" / "_s
                                                      + QString::number(page.count))
                                                .size(7)
                                                .color(kChenar)
                                                .align(pdf::Align::End)});
    };
}

} // namespace cadre_clase_pdf
} // namespace

// Builds the two texts of the subjects cell. With "Mate;Fizică" graded and "Fizică;Chimie"
// defined, the first is "Mate, Fizică" and the second "alte discipline definite: Chimie". When
// every defined subject has been graded, the second is empty and the table leaves the line out.
// Nothing defined gives a notice instead.
std::pair<QString, QString> CadreLaClasePdfService::celulaDiscipline(const QString &folosite, const QString &definite)
{
    using cadre_clase_pdf::bucati;
    const QStringList folosit = bucati(folosite);
    const QStringList definit = bucati(definite);
    QStringList altele;
    for (const QString &d : definit) {
        // The comparison is exact, including letter case, so two spellings of one subject count as
        // different and the second is listed as another defined one.
        if (!folosit.contains(d))
            altele.append(d);
    }
    // The fallback notice keeps this text from ever being empty, which is why the table tests the
    // source field to choose the style.
    const QString prima = folosit.isEmpty() ? u"— nicio notă încă la această clasă —"_s : folosit.join(u", "_s);
    QString aDoua;
    if (definit.isEmpty())
        aDoua = u"definite: (niciuna în aplicație)"_s;
    else if (!altele.isEmpty())
        aDoua = (folosit.isEmpty() ? u"definite: "_s : u"alte discipline definite: "_s) + altele.join(u", "_s);
    return {prima, aDoua};
}

// Expects a document whose fonts are already set, which genereaza does before calling. The time is
// a parameter, so the same input with the same time gives the same text in the footer.
void CadreLaClasePdfService::compune(pdf::Document &doc, bool cuCnp, const QString &anScolar, bool doarValide,
                                     bool paginaNoua, const QJsonArray &randuri, const QString &unitate,
                                     const QDateTime &generat)
{
    using namespace cadre_clase_pdf;
    doc.setTitle(u"Cadrele didactice care predau la clasă"_s);
    const pdf::PageSetup pagina = pdf::PageSetup::a4Portrait(36).withMargins(QMarginsF(36, 36, 36, 40));
    const QList<Clasa> clase = grupeaza(randuri, doarValide);
    // Built once and captured by value in the header builders below, so every class shows the same
    // heading.
    const pdf::Node antet = antetUnitate(unitate, anScolar, cuCnp);
    const QString cand = generat.toString(u"dd.MM.yyyy HH:mm"_s);

    // Covers both an empty input and one in which the filter removed every row. The heading goes
    // into the body here, as this page has no header or footer set.
    if (clase.isEmpty()) {
        pdf::Flow &flow = doc.addFlow(pagina);
        flow.add(antet);
        flow.add(pdf::Text(u"Nu există cadre asociate la clase pentru anul selectat."_s).size(10));
        return;
    }
    // A flow for each class starts it on a new page and repeats the full heading on all its pages.
    // Each class can then be handed out and signed on its own, so the signatures are added inside
    // the loop.
    if (paginaNoua) {
        for (const Clasa &clasa : clase) {
            pdf::Flow &flow = doc.addFlow(pagina);
            flow.setHeader([antet](const pdf::PageInfo &) { return antet; });
            flow.setFooter(subsol(cand));
            sectiuneClasa(flow, clasa, cuCnp);
            flow.add(pdf::VSpace(20));
            flow.add(randSemnaturi(u"Secretar,"_s, u"Diriginte (am luat la cunoștință),"_s));
        }
        return;
    }
    // The running list uses one flow, with the heading on the first page only. The totals and a
    // single pair of signatures come after the last class.
    pdf::Flow &flow = doc.addFlow(pagina);
    flow.setHeader([antet](const pdf::PageInfo &) { return antet; }, pdf::Pages::FirstOnly);
    flow.setFooter(subsol(cand));
    qsizetype asocieri = 0;
    for (const Clasa &clasa : clase) {
        sectiuneClasa(flow, clasa, cuCnp);
        // Counts teacher-class pairs, not people: a teacher with three classes adds 3 to the
        // total.
        asocieri += clasa.randuri.size();
    }
    flow.add(pdf::Text(u"Total: "_s + QString::number(clase.size()) + u" clase, "_s + QString::number(asocieri)
                       + u" asocieri cadru-clasă."_s)
                 .size(8)
                 .color(kGriAn));
    flow.add(pdf::VSpace(30));
    flow.add(randSemnaturi(u"Director,"_s, u"Secretar,"_s));
}

QByteArray CadreLaClasePdfService::genereaza(bool cuCnp, const QString &anScolar, bool doarValide, bool paginaNoua,
                                            const QJsonArray &randuri, const QString &unitate)
{
    pdf::Document doc;
    // The fonts must be set before compune adds any text, as compune does not choose them itself.
    doc.setFonts(pdf::Fonts::roboto());
    compune(doc, cuCnp, anScolar, doarValide, paginaNoua, randuri, unitate, QDateTime::currentDateTime());
    return doc.toPdf();
}
