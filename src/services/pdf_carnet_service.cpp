/*
 * Lays out a pupil's record book from a JSON array of disciplines and supplies the parts that the
 * pupil-side book reuses. compune first turns the array into Disciplina values through citeste,
 * then adds to the flow from cadruPagina the counts, both summaries, the detail blocks and the
 * progress charts, in that order. The sections read the same list, so a discipline keeps its place
 * number in tables and block tags. The public builders take plain counts, titles or rows and know
 * nothing of the JSON. No state is kept between calls.
 */
#include "services/pdf_carnet_service.h"

#include "platform/pdf/pdf_chart.h"
#include "platform/pdf/pdf_document.h"
#include "services/absenta_motivata.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor kTitlu = QColor::fromRgba(culoriCarnet::kTitlu);
const QColor kAbsenteTitlu = QColor::fromRgba(0xFFB71C1C);
const QColor kAlbastru = QColor::fromRgba(culoriCarnet::kAlbastru);
const QColor kRosu = QColor::fromRgba(culoriCarnet::kRosu);
const QColor kGrila = QColor::fromRgba(culoriCarnet::kGrila);
const QColor kZebra = QColor::fromRgba(culoriCarnet::kZebra);
const QColor kGri = QColor::fromRgba(culoriCarnet::kGri);

// Beyond this many bars a chart continues on a further row instead of running off the page.
constexpr int kBarePeRand = 30;

// One discipline as read from JSON; motivate is the number of excused entries in absente, counted
// once in citeste so that the summaries need not do it again.
struct Disciplina
{
    QString nume;
    QString profesor;
    QJsonArray note;
    QJsonArray absente;
    int motivate = 0;
};

// Tolerant of gaps: a missing or wrongly typed array becomes empty, a missing name becomes an
// empty string, and an element that is not an object still yields a blank discipline. Order and
// length are therefore those of the input.
QList<Disciplina> citeste(const QJsonArray &discipline)
{
    QList<Disciplina> out;
    for (const QJsonValue &v : discipline) {
        const QJsonObject o = v.toObject();
        Disciplina d;
        // Going through QVariant also accepts a number, where QJsonValue::toString would return an
        // empty string.
        d.nume = o.value(u"disciplina").toVariant().toString();
        d.profesor = o.value(u"profesor").toVariant().toString();
        d.note = o.value(u"note").toArray();
        d.absente = o.value(u"absente").toArray();
        for (const QJsonValue &a : std::as_const(d.absente))
            d.motivate += absentaMotivata(a.toObject().value(u"motivat"));
        out.append(d);
    }
    return out;
}

// A mark may be stored as a number or as text: 9 and "9" both give "9".
QString textNota(const QJsonObject &nota)
{
    return nota.value(u"nota").toVariant().toString();
}

pdf::Node titluSectiune(const QString &text, const QColor &culoare)
{
    return pdf::Text(text).size(13).bold().color(culoare);
}

pdf::Node sumarDiscipline(const QList<Disciplina> &ds)
{
    int note = 0;
    int absente = 0;
    int motivate = 0;
    for (const Disciplina &d : ds) {
        note += int(d.note.size());
        absente += int(d.absente.size());
        motivate += d.motivate;
    }
    return PdfCarnetService::sumarGeneral(int(ds.size()), note, absente, motivate, u"Note"_s);
}

// A mark object without the "nota" key is printed as "-" and still counts in the Total column,
// which is the number of marks and not their sum.
pdf::Node centralizatorNote(const QList<Disciplina> &ds)
{
    pdf::Table t = PdfCarnetService::tabel({25, 140, 100, 160, 35}, {u"Nr."_s, u"Disciplina"_s, u"Profesor"_s, u"Note"_s, u"Total"_s},
                         kAlbastru);
    for (int i = 0; i < ds.size(); ++i) {
        const Disciplina &d = ds[i];
        QStringList note;
        for (const QJsonValue &n : d.note) {
            const QJsonObject o = n.toObject();
            note.append(o.contains(u"nota") ? textNota(o) : u"-"_s);
        }
        t.row({QString::number(i + 1), pdf::Cell(d.nume).bold(), d.profesor,
               note.isEmpty() ? u"-"_s : note.join(u", "_s),
               pdf::Cell(QString::number(d.note.size())).bold()});
    }
    return t.tag(u"centralizator_note"_s);
}

pdf::Node absenteDiscipline(const QList<Disciplina> &ds)
{
    // With absences only in the second and fifth disciplines, the rows are numbered 2 and 5; 2 is
    // shaded and 5 is not.
    QList<PdfCarnetService::RandCentralizator> randuri;
    // Numbered and shaded by the discipline's place in the whole list, like the marks summary.
    for (int i = 0; i < ds.size(); ++i)
        if (!ds[i].absente.isEmpty())
            randuri.append({i + 1, ds[i].nume, int(ds[i].absente.size()), ds[i].motivate, i % 2 == 1});
    return PdfCarnetService::centralizatorAbsente(randuri);
}

// Marks and absences each get a table only when there are some; compune skips a discipline that
// has neither, so the block is never just a title. index is the 1-based place in the whole list
// and goes into the tag, so tag numbers can have gaps.
pdf::Node detaliiDisciplina(const Disciplina &d, int index)
{
    pdf::Row titlu;
    titlu.add(pdf::Text(d.nume).size(11).bold().color(kTitlu).flex());
    if (!d.profesor.isEmpty())
        titlu.add(pdf::Text(u"Prof. "_s + d.profesor).size(8).color(kGri));
    pdf::Column col;
    col.add(titlu).add(pdf::VSpace(6));
    if (!d.note.isEmpty()) {
        pdf::Table t = PdfCarnetService::tabel({25, 80, 80}, {u"Nr."_s, u"Data"_s, u"Nota"_s}, kAlbastru);
        for (int i = 0; i < d.note.size(); ++i) {
            const QJsonObject n = d.note[i].toObject();
            t.row({QString::number(i + 1), PdfCarnetService::fmtDate(n.value(u"data").toVariant().toString()),
                   pdf::Cell(textNota(n)).bold()});
        }
        col.add(pdf::Text(u"Note:"_s).size(9).bold()).add(pdf::VSpace(3)).add(t).add(pdf::VSpace(6));
    }
    if (!d.absente.isEmpty()) {
        pdf::Table t = PdfCarnetService::tabel({25, 80, 80}, {u"Nr."_s, u"Data"_s, u"Status"_s}, kRosu);
        for (int i = 0; i < d.absente.size(); ++i) {
            const QJsonObject a = d.absente[i].toObject();
            const bool motivata = absentaMotivata(a.value(u"motivat"));
            t.row({QString::number(i + 1), PdfCarnetService::fmtDate(a.value(u"data").toVariant().toString()),
                   pdf::Cell(motivata ? u"Motivată"_s : u"Nemotivată"_s)
                       .bold()
                       .color(motivata ? QColor::fromRgba(culoriCarnet::kVerdeStatus) : kRosu)});
        }
        col.add(pdf::Text(u"Absențe:"_s).size(9).bold()).add(pdf::VSpace(3)).add(t);
    }
    // Kept whole when it fits on a page; a taller block continues on the next page.
    return pdf::Box(col).border(1, kGrila).radius(4).padding(8).tag(u"detalii_%1"_s.arg(index)).unbreakable();
}

pdf::Node fisaProgres(const Disciplina &d, int index)
{
    const qreal n = qreal(d.note.size());
    pdf::BarChartStyle stil;
    stil.maxValue = 10;
    stil.maxBarHeight = 60;
    stil.minBarHeight = 6;
    // The marks share 380 units until the floors take over: 5 marks give columns of 380/5 − 4 = 72
    // and bars of 66, while from 19 marks on they stay at 16 and 10. The widths come from the full
    // count, so the rows of a split chart all look alike.
    stil.columnWidth = std::max(380.0 / n - 4, 16.0);
    stil.barWidth = std::max(380.0 / n - 10, 10.0);
    stil.labelSize = 6;
    stil.captionSize = 4;
    stil.gap = 1;
    stil.radius = 2;
    QList<pdf::Bar> bare;
    for (const QJsonValue &v : d.note) {
        const QJsonObject o = v.toObject();
        const QString text = textNota(o);
        bool ok = false;
        // The whole text must be a number: "9.50" reads as 9.5, while "FB" or "9+" fails and takes
        // the fallback.
        const double citit = text.toDouble(&ok);
        pdf::Bar bar;
        bar.value = ok ? citit : 5.0; // qualifiers and unreadable marks stand at the pass mark
        bar.label = text;
        bar.caption = PdfCarnetService::fmtDate(o.value(u"data").toVariant().toString());
        // A bar at exactly 5 takes the pass colour, so the fallback value does too.
        bar.color = bar.value >= 5 ? QColor::fromRgba(culoriCarnet::kBaraTrece) : QColor::fromRgba(culoriCarnet::kBaraPica);
        bare.append(bar);
    }
    pdf::Column col;
    col.add(pdf::Text(u"Evoluție — "_s + d.nume).size(10).bold().color(kTitlu)).add(pdf::VSpace(6));
    // 35 marks make a row of 30 and a row of 5, with a gap before the second.
    for (qsizetype i = 0; i < bare.size(); i += kBarePeRand) {
        if (i > 0)
            col.add(pdf::VSpace(6));
        col.add(pdf::barChart(bare.mid(i, kBarePeRand), stil));
    }
    return pdf::Box(col).border(1, kGrila).radius(4).padding(8).tag(u"progres_%1"_s.arg(index)).unbreakable();
}

} // namespace

// The tables of both record books start here, so a change of style reaches them all. latimi and
// titluri must have the same length, and each row added later needs as many cells. The widths are
// fixed, so the table does not stretch to the page.
pdf::Table PdfCarnetService::tabel(const QList<qreal> &latimi, const QStringList &titluri, const QColor &fondTitlu,
                                   qreal marime, qreal padding)
{
    QList<pdf::TableColumn> coloane;
    for (qreal l : latimi)
        coloane.append(pdf::TableColumn::fixed(l));
    pdf::Table t(coloane);
    t.grid(pdf::GridStyle::Full, 0.5, kGrila)
        .zebra(kZebra)
        .cellPadding(padding)
        .textStyle(marime)
        .headingStyle(fondTitlu, Qt::white, true, marime)
        .repeatHeading(true);
    QList<pdf::Cell> cap;
    for (const QString &titlu : titluri)
        cap.append(pdf::Cell(titlu));
    t.heading(cap);
    return t;
}

// The unexcused figure is derived: 12 absences with 5 excused show 7. Callers must count motivate
// within absente, or it turns negative.
pdf::Node PdfCarnetService::sumarGeneral(int discipline, int note, int absente, int motivate,
                                         const QString &etichetaNote)
{
    pdf::Row rand({sumarItem(u"Discipline"_s, discipline, kAlbastru), sumarItem(etichetaNote, note, kAlbastru),
                   sumarItem(u"Absențe"_s, absente, kRosu), sumarItem(u"Motivate"_s, motivate, QColor::fromRgba(culoriCarnet::kVerdeSumar)),
                   sumarItem(u"Nemotivate"_s, absente - motivate, QColor::fromRgba(culoriCarnet::kRosuSumar))});
    rand.mainAlign(pdf::MainAlign::SpaceAround);
    return pdf::Box(rand).background(QColor::fromRgba(culoriCarnet::kSumarFond)).border(1, QColor::fromRgba(culoriCarnet::kSumarChenar)).radius(4).padding(10).tag(u"sumar"_s);
}

// The TOTAL row is added even when randuri is empty, and then shows zeros. Unexcused figures turn
// red only above zero, both per row and in the total.
pdf::Node PdfCarnetService::centralizatorAbsente(const QList<RandCentralizator> &randuri)
{
    pdf::Table t = tabel({25, 160, 45, 55, 65},
                         {u"Nr."_s, u"Disciplina"_s, u"Total"_s, u"Motivate"_s, u"Nemotivate"_s}, kRosu);
    int total = 0;
    int motivate = 0;
    for (const RandCentralizator &r : randuri) {
        const int nemotivate = r.total - r.motivate;
        total += r.total;
        motivate += r.motivate;
        pdf::Cell nem(QString::number(nemotivate));
        if (nemotivate > 0)
            nem.color(kRosu);
        // The background is given for each row, so the shading follows umbrit from the caller and
        // not the row's position in this table.
        t.row({QString::number(r.nr), pdf::Cell(r.nume).bold(), pdf::Cell(QString::number(r.total)).bold(),
               QString::number(r.motivate), nem},
              r.umbrit ? kZebra : QColor(Qt::white));
    }
    pdf::Cell nemTotal = pdf::Cell(QString::number(total - motivate)).bold();
    if (total - motivate > 0)
        nemTotal.color(kRosu);
    t.row({u""_s, pdf::Cell(u"TOTAL"_s).bold(), pdf::Cell(QString::number(total)).bold(),
           pdf::Cell(QString::number(motivate)).bold(), nemTotal},
          QColor::fromRgba(0xFFEEEEEE));
    return t.tag(u"centralizator_absente"_s);
}

QString PdfCarnetService::fmtDate(const QString &data)
{
    return dataAfisata(data);
}

pdf::Node PdfCarnetService::sumarItem(const QString &eticheta, qsizetype valoare, const QColor &culoare,
                                      qreal marimeEticheta, qreal marimeValoare)
{
    return pdf::Column({pdf::Text(eticheta).size(marimeEticheta).color(kGri).align(pdf::Align::Center),
                        pdf::Text(QString::number(valoare)).size(marimeValoare).bold().color(culoare).align(pdf::Align::Center)})
        .crossAlign(pdf::CrossAlign::Center);
}

pdf::Node PdfCarnetService::subsol(const pdf::PageInfo &p)
{
    return pdf::Column({pdf::VSpace(8), pdf::Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count))
                                            .size(8)
                                            .color(QColor::fromRgba(culoriCarnet::kSubsol))
                                            .align(pdf::Align::End)});
}

// Callers append their content to the returned flow; it belongs to doc, so the reference must not
// be used after doc is gone.
pdf::Flow &PdfCarnetService::cadruPagina(pdf::Document &doc, const QString &clasa, const QString &numeElev,
                                         const QDateTime &generat)
{
    doc.setTitle(u"Carnet Elev — "_s + numeElev);
    doc.setFonts(pdf::Fonts::robotoRegularOnly());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(32));
    // Formatted once and copied into the header closure with the names, so every page shows the
    // same time.
    const QString cand = generat.toString(u"dd.MM.yyyy HH:mm"_s);
    flow.setHeader([clasa, numeElev, cand](const pdf::PageInfo &) {
        pdf::Column stanga({pdf::Text(u"CARNET ELEV"_s).size(16).bold().color(kTitlu), pdf::VSpace(2),
                            pdf::Text(u"Elev: "_s + numeElev).size(11).bold(),
                            pdf::Text(u"Clasa: "_s + clasa).size(10)});
        pdf::Column dreapta({pdf::Text(u"Lumora"_s).size(9).bold().color(kAlbastru).align(pdf::Align::End),
                             pdf::Text(u"Generat: "_s + cand).size(8).color(kGri).align(pdf::Align::End)});
        dreapta.crossAlign(pdf::CrossAlign::End);
        pdf::Row rand({stanga, dreapta});
        rand.mainAlign(pdf::MainAlign::SpaceBetween).crossAlign(pdf::CrossAlign::Center);
        return pdf::Column({rand, pdf::VSpace(6), pdf::Rule(2, kAlbastru), pdf::VSpace(10)});
    });
    flow.setFooter(&PdfCarnetService::subsol);
    return flow;
}

void PdfCarnetService::compune(pdf::Document &doc, const QString &clasa, const QJsonArray &discipline,
                               const QString &numeElev, const QDateTime &generat)
{
    const QList<Disciplina> ds = citeste(discipline);
    pdf::Flow &flow = cadruPagina(doc, clasa, numeElev, generat);
    flow.add(sumarDiscipline(ds));
    flow.add(pdf::VSpace(16));
    flow.add(titluSectiune(u"CENTRALIZATOR NOTE"_s, kTitlu));
    flow.add(pdf::VSpace(6));
    flow.add(centralizatorNote(ds));
    flow.add(pdf::VSpace(16));
    flow.add(titluSectiune(u"CENTRALIZATOR ABSENȚE"_s, kAbsenteTitlu));
    flow.add(pdf::VSpace(6));
    flow.add(absenteDiscipline(ds));
    flow.add(pdf::VSpace(20));
    flow.add(titluSectiune(u"DETALII PER DISCIPLINĂ"_s, kTitlu));
    flow.add(pdf::VSpace(8));
    for (int i = 0; i < ds.size(); ++i) {
        if (ds[i].note.isEmpty() && ds[i].absente.isEmpty())
            continue;
        flow.add(detaliiDisciplina(ds[i], i + 1));
        flow.add(pdf::VSpace(12));
    }
    flow.add(pdf::VSpace(12));
    flow.add(titluSectiune(u"FIȘE DE PROGRES"_s, kTitlu));
    flow.add(pdf::VSpace(8));
    for (int i = 0; i < ds.size(); ++i) {
        // This test also keeps the count that fisaProgres divides by above zero.
        if (ds[i].note.size() < 2)
            continue;
        flow.add(fisaProgres(ds[i], i + 1));
        flow.add(pdf::VSpace(12));
    }
}

// The clock is read only here; compune takes the time as an argument and can be run with a fixed
// one.
QByteArray PdfCarnetService::genereazaCarnet(const QString &clasa, const QJsonArray &discipline,
                                             const QString &numeElev)
{
    pdf::Document doc;
    compune(doc, clasa, discipline, numeElev, QDateTime::currentDateTime());
    return doc.toPdf();
}
