/*
 * Counts absences per pupil from record-book entries and lays the result out as a signed class
 * table. The two halves are independent: the counting function returns finished, sorted rows, and
 * the PDF class takes rows as they are, numbers them in the given order and sums them itself. The
 * rendering method adds today's date, while the layout method takes the date as a parameter and so
 * does not depend on the clock.
 */
#include "services/pdf_situatie_absente_service.h"

#include "foundation/json_util.h"
#include "core/sortare_ro.h"
#include "platform/pdf/pdf_document.h"

#include <QDate>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

// An invalid date does not fail here: its day, month and year are all 0, so it prints as
// "00.00.0".
QString dataRo(const QDate &data)
{
    return u"%1.%2.%3"_s.arg(data.day(), 2, 10, QChar(u'0')).arg(data.month(), 2, 10, QChar(u'0')).arg(data.year());
}

QString etichetaPerioada(const QDate &start, const QDate &stop)
{
    static const QStringList luni{u"ianuarie"_s, u"februarie"_s, u"martie"_s,     u"aprilie"_s,
                                  u"mai"_s,      u"iunie"_s,     u"iulie"_s,      u"august"_s,
                                  u"septembrie"_s, u"octombrie"_s, u"noiembrie"_s, u"decembrie"_s};
    // daysInMonth() takes leap years into account: 1 to 29 February 2024 gives "februarie 2024",
    // while 1 to 28 February 2024 keeps the two dates. The validity tests also keep the month
    // index within the list.
    if (start.isValid() && stop.isValid() && start.day() == 1 && stop.year() == start.year()
        && stop.month() == start.month() && stop.day() == start.daysInMonth())
        return luni[start.month() - 1] + u' ' + QString::number(start.year());
    return dataRo(start) + u" – "_s + dataRo(stop);
}

// Works in two passes over CNP keys: the first collects pupils, names and counts, the second
// builds one row for each collected pupil. Entries with an empty CNP are ignored, since they
// cannot be tied to anyone.
QList<RandAbsente> situatieAbsente(const QJsonArray &intrari, const QMap<QString, QString> &elevi,
                                   const QDate &start, const QDate &stop)
{
    // Dates are compared as yyyy-MM-dd text; with fixed width and zero padding, text order equals
    // date order. Both ends of the period are included.
    const QString de = start.toString(u"yyyy-MM-dd"_s);
    const QString pana = stop.toString(u"yyyy-MM-dd"_s);
    // `ordine` holds each CNP once, in the order first met; `nume` doubles as the test for whether
    // a pupil is already listed; `numarate` has entries only for pupils with a counted absence.
    QStringList ordine;
    QHash<QString, QString> nume;
    QHash<QString, RandAbsente> numarate;
    for (auto it = elevi.cbegin(); it != elevi.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        ordine.append(it.key());
        nume.insert(it.key(), it.value());
    }
    for (const QJsonValue &v : intrari) {
        const QJsonObject o = v.toObject();
        const QString cnp = json::textForm(o.value(u"cnp"));
        if (cnp.isEmpty())
            continue;
        // A pupil the averages reply does not name is still listed, nameless if no row names it:
        // the tutor signs for every absence counted.
        if (!nume.contains(cnp)) {
            ordine.append(cnp);
            nume.insert(cnp, QString());
        }
        // Names are taken before the type and date filters, so entries of other kinds or outside
        // the period supply them too. The last non-empty one wins, even over the name from
        // `elevi`.
        const QString numeIntrare = json::textForm(o.value(u"nume")).trimmed();
        if (!numeIntrare.isEmpty())
            nume.insert(cnp, numeIntrare);
        if (json::textForm(o.value(u"tip")) != u"absenta"_s)
            continue;
        const QString data = json::textForm(o.value(u"data"));
        if (data.size() < 10)
            continue;
        // Cutting the time off keeps the last day whole: "2026-04-30T12:00" would compare greater
        // than "2026-04-30" and be left out, while its first ten characters are equal and count.
        const QString zi = data.left(10);
        if (zi < de || zi > pana)
            continue;
        // The first absence of a pupil creates the entry with both counters at zero.
        RandAbsente &r = numarate[cnp];
        ++r.total;
        // Only the boolean true excuses here; the number 1 and the text "1" do not.
        if (o.value(u"motivat"_s) != QJsonValue(true))
            ++r.nemotivate;
    }
    static const QRegularExpression spatii(u"\\s+"_s);
    QList<RandAbsente> randuri;
    for (const QString &cnp : std::as_const(ordine)) {
        // value() returns a default row for a pupil with no counted absence, so the pupil is
        // listed with zeros.
        RandAbsente r = numarate.value(cnp);
        // One pass, as the register writes it: "..." keeps two dots.
        QString n = nume.value(cnp);
        r.nume = n.replace(u".."_s, u"."_s).replace(spatii, u" "_s).trimmed();
        randuri.append(r);
    }
    // Sorting runs on the cleaned names. Being stable, it leaves pupils with equal names in
    // `ordine` order: those from `elevi` by CNP, then those added from the entries.
    std::stable_sort(randuri.begin(), randuri.end(),
                     [](const RandAbsente &a, const RandAbsente &b) { return comparaNumeRo(a.nume, b.nume) < 0; });
    return randuri;
}

namespace {

constexpr qreal kText = 10.5;

pdf::Cell celula(const QString &text, pdf::Align align, bool bold = false)
{
    pdf::Cell c(text);
    c.align(align);
    if (bold)
        c.bold();
    return c;
}

} // namespace

// `perioada` replaces only the label in the two count headings; the "Perioada:" line under the
// title is built from `start` and `stop` in every case.
void PdfSituatieAbsenteService::compune(pdf::Document &doc, const QString &clasa, const QString &diriginte,
                                        const std::optional<QString> &perioada, const QList<RandAbsente> &randuri,
                                        const QDate &start, const QDate &stop, const QString &unitate,
                                        const QDate &azi)
{
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait().withMargins(QMarginsF(48, 40, 48, 40)));
    // The computed label is used only when the optional holds nothing; an empty string inside it
    // is kept as the label.
    const QString eticheta = perioada.value_or(etichetaPerioada(start, stop));
    int total = 0;
    int nemotivate = 0;
    for (const RandAbsente &r : randuri) {
        total += r.total;
        nemotivate += r.nemotivate;
    }

    if (!unitate.trimmed().isEmpty())
        flow.add(pdf::Text(unitate.trimmed()).size(12).bold());
    flow.add(pdf::VSpace(18));
    flow.add(pdf::Text(u"SITUAȚIA ABSENȚELOR ELEVILOR CLASEI "_s + clasa).size(13).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(3));
    flow.add(pdf::Text(u"Perioada: "_s + dataRo(start) + u" – "_s + dataRo(stop)).size(kText).align(pdf::Align::Center));
    flow.add(pdf::VSpace(12));

    pdf::Table t({pdf::TableColumn::fixed(38), pdf::TableColumn::flex(), pdf::TableColumn::fixed(108),
                  pdf::TableColumn::fixed(108)});
    // The heading repeats on each page the table runs onto, so the count columns stay labelled in
    // a long class list.
    t.grid(pdf::GridStyle::Full, 0.6, Qt::black)
        .cellPadding(QMarginsF(5, 3, 5, 3))
        .textStyle(kText)
        .headingStyle(QColor(), Qt::black, true, kText)
        .repeatHeading(true);
    t.heading({celula(u"Nr.\ncrt."_s, pdf::Align::Center), celula(u"Numele și prenumele elevului"_s, pdf::Align::Start),
               celula(u"Total absențe\n"_s + eticheta, pdf::Align::Center),
               celula(u"Din care nemotivate\n"_s + eticheta, pdf::Align::Center)});
    for (int i = 0; i < randuri.size(); ++i) {
        const RandAbsente &r = randuri[i];
        t.row({celula(u"%1."_s.arg(i + 1), pdf::Align::Center), celula(r.nume, pdf::Align::Start),
               celula(QString::number(r.total), pdf::Align::Center),
               celula(QString::number(r.nemotivate), pdf::Align::Center)});
    }
    // Added after the loop whatever the number of rows, so an empty list still shows a total of 0
    // and 0.
    t.row({celula(QString(), pdf::Align::Center), celula(u"TOTAL"_s, pdf::Align::Start, true),
           celula(QString::number(total), pdf::Align::Center, true),
           celula(QString::number(nemotivate), pdf::Align::Center, true)});
    flow.add(t.tag(u"tabel"_s));
    flow.add(pdf::VSpace(30));

    pdf::Column semnatura;
    semnatura.crossAlign(pdf::CrossAlign::Center);
    semnatura.add(pdf::Text(u"Diriginte,"_s).size(kText)).add(pdf::VSpace(3));
    // With no tutor name only the name is left out; the line to sign on is still drawn.
    if (!diriginte.trimmed().isEmpty())
        semnatura.add(pdf::Text(diriginte.trimmed()).size(kText).bold());
    semnatura.add(pdf::VSpace(26))
        .add(pdf::Rule(0.6).length(170).tag(u"linie_semnatura"_s))
        .add(pdf::VSpace(2))
        .add(pdf::Text(u"(semnătura)"_s).size(8).color(QColor::fromRgba(0xFF616161)));
    // SpaceBetween pushes the date to the left edge and the signature block to the right one.
    pdf::Row inchidere({pdf::Text(u"Data: "_s + dataRo(azi)).size(kText), semnatura});
    inchidere.mainAlign(pdf::MainAlign::SpaceBetween).crossAlign(pdf::CrossAlign::Start);
    flow.add(inchidere.tag(u"inchidere"_s));
}

QByteArray PdfSituatieAbsenteService::genereaza(const QString &clasa, const QString &diriginte,
                                                const std::optional<QString> &perioada,
                                                const QList<RandAbsente> &randuri, const QDate &start,
                                                const QDate &stop, const QString &unitate)
{
    pdf::Document doc;
    compune(doc, clasa, diriginte, perioada, randuri, start, stop, unitate, QDate::currentDate());
    return doc.toPdf();
}
