/*
 * Lays out an A4 portrait statement of leave records and returns it as PDF bytes. document builds
 * the whole of it: a heading, a page footer, one table row per record, a total and two signature
 * lines, with the time stamp passed in rather than read from the clock. genereaza is the
 * asynchronous way in: it reads the clock, copies the inputs into a background task and awaits the
 * bytes that document returns.
 */
#include "services/invoiri_pdf_service.h"

#include "core/ceas.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/background_task.h"

using namespace Qt::StringLiterals;

namespace {

// fromRgb ignores the top byte, so these 0xRRGGBB values come out opaque; fromRgba would read the
// missing alpha as 0 and make them transparent.
const QColor kGriInchisInv = QColor::fromRgb(0x616161);
const QColor kGriInv = QColor::fromRgb(0x757575);
const QColor kChenarInv = QColor::fromRgb(0x9E9E9E);
const QColor kFondAntetInv = QColor::fromRgb(0xEEEEEE);

pdf::Node semnaturaInv(const QString &cuvant)
{
    return pdf::Column({pdf::Text(cuvant).size(10).align(pdf::Align::Center), pdf::VSpace(28),
                        pdf::Rule(0.6, kGriInv).length(160)})
        .crossAlign(pdf::CrossAlign::Center);
}

} // namespace

QByteArray InvoiriPdfService::document(const QString &anScolar, const QString &liniaFiltrelor,
                                       const QList<QJsonObject> &invoiri, const QString &unitate,
                                       const QDateTime &generatLa)
{
    pdf::Document doc;
    doc.setTitle(u"Situație învoiri cadre didactice"_s);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::roboto());
    const QString stampila = generatLa.toString(u"dd.MM.yyyy HH:mm"_s);

    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait().withMargins(QMarginsF(36, 36, 36, 40)));
    // The closure copies the strings it prints. The filter line and the gap above it appear only
    // when liniaFiltrelor is not empty.
    flow.setHeader(
        [=](const pdf::PageInfo &) {
            pdf::Column antet;
            antet.add(pdf::Text(unitate.toUpper()).size(11).bold());
            antet.add(pdf::VSpace(2));
            antet.add(pdf::Text(u"Anul școlar "_s + anScolar).size(9).color(kGriInchisInv));
            antet.add(pdf::VSpace(14));
            antet.add(pdf::Text(u"SITUAȚIE ÎNVOIRI CADRE DIDACTICE"_s).size(14).bold().align(pdf::Align::Center));
            antet.add(pdf::Text(u"Înlocuire cu drept de consemnare a absențelor în catalogul titularului"_s)
                          .size(9).color(kGriInchisInv).align(pdf::Align::Center));
            if (!liniaFiltrelor.isEmpty()) {
                antet.add(pdf::VSpace(6));
                antet.add(pdf::Text(liniaFiltrelor).size(8.5).color(kGriInv).align(pdf::Align::Center));
            }
            antet.add(pdf::VSpace(12));
            return antet;
        },
        pdf::Pages::FirstOnly);
    flow.setFooter([stampila](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(6),
                            pdf::Text(u"Generat din VERIDAN3 la "_s + stampila + u"   ·   Pagina "_s
                                      + QString::number(p.number) + u" / "_s + QString::number(p.count))
                                .size(7).color(kChenarInv).align(pdf::Align::End)});
    });

    // Seven weights that must match the seven headings and the seven cells of each row. They add
    // up to 12.15 and share the width in proportion, so the number column at 0.55 gets about 4.5%
    // of it.
    pdf::Table tabel({pdf::TableColumn::flex(0.55), pdf::TableColumn::flex(2.5), pdf::TableColumn::flex(2.5),
                      pdf::TableColumn::flex(1.1), pdf::TableColumn::flex(2.2), pdf::TableColumn::flex(2.1),
                      pdf::TableColumn::flex(1.2)});
    tabel.grid(pdf::GridStyle::Full, 0.4, kChenarInv)
        .cellPadding(QMarginsF(4, 3, 4, 3))
        .textStyle(8)
        .textAlign(pdf::Align::Start)
        .verticalAlign(pdf::VAlign::Middle)
        .headingStyle(kFondAntetInv, Qt::black, true, 8)
        .repeatHeading(true);
    QList<pdf::Cell> antet;
    for (const QString &t : {u"Nr."_s, u"Cadrul învoit (titular)"_s, u"Înlocuitor"_s, u"Clasa"_s, u"Disciplina"_s,
                             u"Perioada"_s, u"Drept"_s})
        antet.append(pdf::Cell(t).align(pdf::Align::Center));
    tabel.heading(antet);
    // Records print in the order received, numbered from 1. An empty list leaves the heading row
    // alone and a total of 0.
    for (qsizetype n = 0; n < invoiri.size(); ++n) {
        const QJsonObject &i = invoiri.at(n);
        // The last cell is fixed text, not read from the record.
        tabel.row({pdf::Cell(QString::number(n + 1)).align(pdf::Align::Center), json::text(i, u"nume_titular"),
                   json::text(i, u"nume_inlocuitor"), json::text(i, u"denumire_clasa"),
                   json::text(i, u"denumire_disciplina"),
                   pdf::Cell(json::text(i, u"data_start") + u" – "_s + json::text(i, u"data_sfarsit"))
                       .align(pdf::Align::Center),
                   pdf::Cell(u"doar absențe"_s).align(pdf::Align::Center)});
    }
    flow.add(tabel);
    flow.add(pdf::VSpace(10));
    flow.add(pdf::Text(u"Total: "_s + QString::number(invoiri.size())
                       + u" învoiri. Absențele consemnate de înlocuitor intră în catalog la disciplina titularului; "
                         "evidența operațiilor este păstrată în jurnalul de învoiri."_s)
                 .size(8).color(kGriInchisInv));
    flow.add(pdf::VSpace(34));
    // Expanded takes up the free width and pushes the two signatures to the sides; unbreakable
    // keeps them together on one page.
    flow.add(pdf::Row({semnaturaInv(u"Director,"_s), pdf::Expanded(), semnaturaInv(u"Secretar,"_s)}).unbreakable());
    return doc.toPdf();
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments once it
// suspends.
QCoro::Task<QByteArray> InvoiriPdfService::genereaza(QString anScolar, QString liniaFiltrelor,
                                                     QList<QJsonObject> invoiri, QString unitate)
{
    // Read before the task is queued, so the stamp is the time of the request, not the moment a
    // worker gets to it.
    const QDateTime acum = ceas::acum();
    auto lucru = platform::inBackground([anScolar, liniaFiltrelor, invoiri, unitate, acum] {
        return document(anScolar, liniaFiltrelor, invoiri, unitate, acum);
    });
    co_return co_await std::move(lucru);
}
