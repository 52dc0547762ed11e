/*
 * Builds the PDF report of the observations sent to a class: a summary, a table of pupils and, if
 * asked for, every observation day by day. The data is first reduced by selecteaza to one
 * Selectie, already filtered, counted and sorted, and the section builders only draw from it, so
 * their figures agree. Raport holds the options and the decoded emoji images that those builders
 * share. compune sets up the document, its header and footer, and adds the sections in reading
 * order to a single flow; genereaza wraps it for callers who just want the bytes.
 */
#include "services/situatie_elevi_pdf_service.h"

#include "core/diriginte/situatie_elevi_logic.h"
#include "core/sortare_ro.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "services/pdf_situatie_absente_service.h"

#include <QDateTime>
#include <QImage>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

// File-local names live in their own namespace: the library is built in unity batches.
namespace {
namespace situatie_pdf {

// The values carry no alpha byte; QColor::fromRgb ignores alpha, so the colours are opaque.
const QColor kNegativ = QColor::fromRgb(0xC62828);
const QColor kPozitiv = QColor::fromRgb(0x2E7D32);
const QColor kMesaj = QColor::fromRgb(0x616161); // also secondary texts
const QColor kTitluSectiune = QColor::fromRgb(0x263238);
const QColor kCasetaElevi = QColor::fromRgb(0x37474F);
const QColor kChenar = QColor::fromRgb(0xBDBDBD);
const QColor kFondAntet = QColor::fromRgb(0xE8EEF4);
const QColor kNota = QColor::fromRgb(0x424242);
const QColor kSubsol = QColor::fromRgb(0x757575);
const QColor kLinieUsoara = QColor::fromRgb(0xE0E0E0);
const QColor kFondColoane = QColor::fromRgb(0xEEEEEE);
const QColor kFondZi = QColor::fromRgb(0xF5F5F5);
const QColor kFaraMesaj = QColor::fromRgb(0x9E9E9E);

// Types are compared by exact text, so another spelling or letter case counts as neither positive
// nor negative.
const QString kPozitivTip = u"pozitiv"_s;
const QString kNegativTip = u"negativ"_s;
const QString kMesajTip = u"mesaj"_s;
// Both the fallback key in semn and an entry that emojiNecesare always asks for; the two uses must
// stay the same string.
const QString kBalon = u"💬"_s;

QColor culoareTip(const QString &tip)
{
    // Any type other than the two signs gets the grey of messages.
    return tip == kNegativTip ? kNegativ : tip == kPozitivTip ? kPozitiv : kMesaj;
}

QString zi(const QDate &data)
{
    return dataRo(data);
}

QString ora(const QDateTime &data)
{
    return data.toString(u"HH:mm"_s);
}

struct Categorie
{
    QString tip;
    QString categorie;
    QString emoji; // of the first observation met in it
    int numar = 0;
};

struct Disciplina
{
    QString nume;
    Numarare numarare;
    QStringList profesori;
};

struct ElevRaport
{
    ObsElev elev;
    // Index in the server's list. The pupils pass through a QHash, which has no order of its own,
    // so this is what brings the list order back.
    qsizetype pozitie = 0;
    // Can differ from numarare.negative, which counts just the observations that are shown. With
    // negatives switched off this may be 3 while numarare.negative is 0.
    int negative = 0; // in the period and the column, whatever the options of types
    QList<ObsSituatie> observatii; // in the report, oldest first
    Numarare numarare;
};

// Most first; equal counts in Romanian order of the name, then as first met.
template<typename T, typename Numar, typename Nume>
void ordoneaza(QList<T> &lista, Numar numar, Nume nume)
{
    std::stable_sort(lista.begin(), lista.end(), [&](const T &a, const T &b) {
        if (numar(a) != numar(b))
            return numar(a) > numar(b);
        return comparaNumeRo(nume(a), nume(b)) < 0;
    });
}

// Groups in order of first appearance: `index` maps a key to its place in `out`, so a repeated
// category finds its entry without a search. Two negatives and one positive of the same category
// name give two entries, with counts 2 and 1.
QList<Categorie> categorii(const QList<ObsSituatie> &observatii)
{
    QList<Categorie> out;
    QHash<QString, qsizetype> index;
    for (const ObsSituatie &o : observatii) {
        // A message keeps its written text in `categorie`, as ziDetaliu shows, so grouping by that
        // field would make a category out of each text.
        if (o.tip == kMesajTip)
            continue;
        // The type is part of the key so that a category name used for both signs is never summed
        // across them.
        const QString cheie = o.tip + u'|' + o.categorie;
        auto it = index.constFind(cheie);
        if (it == index.constEnd()) {
            it = index.insert(cheie, out.size());
            // Added with a count of 0, because the line after the block counts the first
            // observation like the others.
            out.append({o.tip, o.categorie, o.emoji, 0});
        }
        ++out[*it].numar;
    }
    return out;
}

void ordoneazaCategorii(QList<Categorie> &lista)
{
    ordoneaza(lista, [](const Categorie &c) { return c.numar; }, [](const Categorie &c) { return c.categorie; });
}

struct Selectie
{
    QList<ElevRaport> listati;
    QStringList linistiti; // names of the active pupils without any observation in the report
    int activi = 0;
    Numarare clasa;
    QList<Categorie> negative;
    QList<Categorie> pozitive;
    QList<Disciplina> coloane;
};

bool inRaport(const SituatieEleviPdfOptiuni &o, const QString &tip)
{
    if (tip == kNegativTip)
        return o.negative;
    if (tip == kPozitivTip)
        return o.pozitive;
    // An unknown type follows the option for messages.
    return o.mesaje;
}

// Works in passes that depend on each other: attach the observations to their pupils, choose and
// sort the pupils, collect the quiet ones, then count over the chosen pupils only. The class
// totals, categories and subject rows therefore leave out a pupil dropped by the minimum of
// negatives.
Selectie selecteaza(const SituatieDate &date, const SituatieEleviPdfOptiuni &opt)
{
    // A CNP listed twice: the later pupil, in the later place.
    QHash<QString, ElevRaport> elevi;
    for (qsizetype i = 0; i < date.elevi.size(); ++i)
        elevi.insert(date.elevi[i].cnp, ElevRaport{date.elevi[i], i, 0, {}, {}});

    // An invalid date in the options is passed as no limit on that side.
    const Perioada perioada(u"pdf"_s, QString(), opt.de.isValid() ? std::optional(opt.de) : std::nullopt,
                            opt.panaLa.isValid() ? std::optional(opt.panaLa) : std::nullopt);
    for (const ObsSituatie &o : date.observatii) {
        const auto it = elevi.find(o.cnpDestinatar);
        // Observations for a CNP outside the list, without a date or outside the period are
        // dropped here. Everything kept has a date, which is why the sorting and the detail
        // section dereference `data` without testing it.
        if (it == elevi.end() || !o.data || !perioada.contine(o.data))
            continue;
        if (opt.coloana && o.coloana() != *opt.coloana)
            continue;
        // Counted before the type options are applied, so the minimum and the sorting by negatives
        // work even when negatives are not shown. With negatives off and a minimum of 2, a pupil
        // with 3 negatives and 1 positive is listed, with just the positive under his name.
        if (o.tip == kNegativTip)
            ++it->negative;
        if (inRaport(opt, o.tip))
            it->observatii.append(o);
    }

    Selectie s;
    // Both conditions must hold: reaching the minimum is not enough for a pupil who has nothing to
    // show under the chosen types.
    for (const ElevRaport &e : std::as_const(elevi))
        if (!e.observatii.isEmpty() && e.negative >= opt.minimNegative)
            s.listati.append(e);
    // A plain sort is enough, since each entry has its own `pozitie` and no two compare equal. The
    // result does not depend on the order in which the hash was walked.
    std::sort(s.listati.begin(), s.listati.end(), [&](const ElevRaport &a, const ElevRaport &b) {
        if (opt.sortareNegative && a.negative != b.negative)
            return a.negative > b.negative;
        return a.pozitie < b.pozitie;
    });
    for (const ObsElev &e : date.elevi) {
        if (!e.activ)
            continue;
        ++s.activi;
        // Tests the observations, not membership of `listati`. With a minimum of 2, a pupil with
        // one visible negative is in neither list.
        if (elevi.value(e.cnp).observatii.isEmpty())
            s.linistiti.append(e.nume);
    }

    QList<ObsSituatie> toate;
    QHash<QString, qsizetype> indexColoane;
    for (ElevRaport &e : s.listati) {
        // Oldest first, with equal times left in the order received. detaliere relies on this: it
        // cuts the list into days by comparing neighbours, so an unsorted list would show the same
        // day several times.
        std::stable_sort(e.observatii.begin(), e.observatii.end(),
                         [](const ObsSituatie &a, const ObsSituatie &b) { return *a.data < *b.data; });
        for (const ObsSituatie &o : std::as_const(e.observatii)) {
            e.numarare.adauga(o);
            s.clasa.adauga(o);
            toate.append(o);
            const QString nume = o.coloana();
            // Same scheme as in categorii: the hash gives the place of the column in s.coloane,
            // and a new name is appended.
            auto it = indexColoane.constFind(nume);
            if (it == indexColoane.constEnd()) {
                it = indexColoane.insert(nume, s.coloane.size());
                s.coloane.append({nume, {}, {}});
            }
            // The reference is taken after the possible append, because growing the list may move
            // its elements.
            Disciplina &d = s.coloane[*it];
            d.numarare.adauga(o);
            // A teacher is listed beside the column just once, and only for observations that name
            // a subject.
            if (!o.disciplina.isEmpty() && !o.profesor.isEmpty() && !d.profesori.contains(o.profesor))
                d.profesori.append(o.profesor);
        }
    }
    // A type the server may add later has no table of its own.
    for (const Categorie &c : categorii(toate)) {
        if (c.tip == kNegativTip)
            s.negative.append(c);
        else if (c.tip == kPozitivTip)
            s.pozitive.append(c);
    }
    // The categories come out in the order first met, and sorting happens after the split by sign,
    // so each table is ranked on its own.
    ordoneazaCategorii(s.negative);
    ordoneazaCategorii(s.pozitive);
    ordoneaza(s.coloane, [](const Disciplina &d) { return d.numarare.total(); }, [](const Disciplina &d) { return d.nume; });
    for (Disciplina &d : s.coloane)
        std::stable_sort(d.profesori.begin(), d.profesori.end(),
                         [](const QString &a, const QString &b) { return comparaNumeRo(a, b) < 0; });
    return s;
}

// The builders of one document: the options and the emoji images, decoded once.
class Raport
{
public:
    // Decoding everything up front means that a damaged image stops the report before anything is
    // drawn, even if no observation shown uses that emoji.
    Raport(const SituatieEleviPdfOptiuni &optiuni, const QHash<QString, QByteArray> &imaginiEmoji)
        : m_opt(optiuni)
    {
        for (auto it = imaginiEmoji.cbegin(); it != imaginiEmoji.cend(); ++it) {
            const QImage imagine = QImage::fromData(it.value());
            if (imagine.isNull())
                throw AppError(u"Imaginea semnului „%1” nu a putut fi citită."_s.arg(it.key()));
            m_imagini.insert(it.key(), imagine);
        }
    }

    // The caller's image of the emoji (of "💬" when there is none), else a disc in the
    // type's colour with its symbol.
    pdf::Node semn(const QString &tip, const QString &emoji, qreal marime = 10) const
    {
        // The balloon replaces only an empty emoji. One that is set but has no image in the map
        // goes on to the drawn disc.
        const auto it = m_imagini.constFind(emoji.isEmpty() ? kBalon : emoji);
        if (it != m_imagini.constEnd())
            return pdf::Image(*it).size(marime, marime).tag(u"semn_imagine"_s);
        const QString simbol = tip == kNegativTip ? u"–"_s : tip == kPozitivTip ? u"+"_s : u"…"_s;
        // The ellipsis sits on the baseline: lifted, its dots stand at the disc's middle.
        const qreal ridicare = tip == kNegativTip || tip == kPozitivTip ? 0 : 0.3 * marime;
        // Everything scales with `marime`: at 10 the symbol has size 7, the radius of 5 makes the
        // square a circle, and the ellipsis is raised by a bottom padding of 3.
        return pdf::Box(pdf::Text(simbol).size(0.7 * marime).bold().color(Qt::white))
            .size(marime, marime)
            .padding(QMarginsF(0, 0, 0, ridicare))
            .radius(marime / 2)
            .background(culoareTip(tip))
            .alignContent(pdf::Align::Center, pdf::VAlign::Middle)
            .tag(u"semn_disc"_s);
    }

    // The counts of the types in the report, "3 negative  ·  1 pozitive  ·  2 mesaje".
    pdf::Node cifre(const Numarare &n, qreal marime = 8.5) const
    {
        pdf::Text t;
        t.size(marime);
        bool primul = true;
        // Skips the types left out of the report and puts the separator before every part but the
        // first one written. With negatives off, one positive and two messages give "1 pozitive  ·
        // 2 mesaje", with no separator in front.
        const auto parte = [&](bool pornit, int numar, const QString &eticheta, const QColor &culoare) {
            if (!pornit)
                return;
            if (!primul)
                t.add(pdf::Span(u"  ·  "_s).color(Qt::black));
            t.add(pdf::Span(QString::number(numar) + eticheta).color(culoare));
            primul = false;
        };
        parte(m_opt.negative, n.negative, u" negative"_s, kNegativ);
        parte(m_opt.pozitive, n.pozitive, u" pozitive"_s, kPozitiv);
        parte(m_opt.mesaje, n.mesaje, u" mesaje"_s, kMesaj);
        return t;
    }

    // What was signalled to one pupil: a chip per category (negatives first), then the messages.
    pdf::Node ceSaSemnalat(const QList<ObsSituatie> &observatii) const
    {
        QList<Categorie> grupe = categorii(observatii);
        ordoneazaCategorii(grupe);
        // The partition must be the stable one and come after the sorting, so that each half keeps
        // its order by count. A positive ×5 with negatives ×2 and ×1 becomes negative ×2, negative
        // ×1, positive ×5.
        std::stable_partition(grupe.begin(), grupe.end(), [](const Categorie &c) { return c.tip == kNegativTip; });
        // Counted apart because categorii leaves messages out; they share a single chip, whatever
        // their texts.
        const int mesaje = int(std::count_if(observatii.cbegin(), observatii.cend(),
                                             [](const ObsSituatie &o) { return o.tip == kMesajTip; }));
        pdf::Wrap chips;
        chips.spacing(6).runSpacing(2);
        const auto chip = [&](const pdf::Node &semn, const QString &text, const QColor &culoare) {
            chips.add(pdf::Row({semn, pdf::HSpace(2), pdf::Text(text).size(7.5).color(culoare)})
                          .crossAlign(pdf::CrossAlign::Center));
        };
        for (const Categorie &c : std::as_const(grupe))
            chip(semn(c.tip, c.emoji, 9), c.categorie + u" ×"_s + QString::number(c.numar),
                 c.tip == kNegativTip ? kNegativ : kPozitiv);
        if (mesaje > 0)
            chip(semn(kMesajTip, QString(), 9), u"mesaje ×"_s + QString::number(mesaje), kMesaj);
        return chips;
    }

    // The margin on the right is what keeps neighbouring boxes apart, since the row in sinteza
    // sets no spacing of its own.
    pdf::Node caseta(const QString &eticheta, int valoare, const QColor &culoare) const
    {
        return pdf::Box(pdf::Column({pdf::Text(QString::number(valoare)).size(15).bold().color(culoare),
                                     pdf::Text(eticheta).size(7.5).color(kNota)}))
            .border(0.8, culoare)
            .radius(4)
            .padding(6, 8)
            .margin(QMarginsF(0, 0, 6, 0))
            .tag(u"caseta"_s);
    }

    pdf::Node tabelCategorii(const QString &titlu, const QList<Categorie> &lista, const QColor &culoare) const
    {
        pdf::Column col;
        col.add(pdf::Text(titlu).size(9).bold().color(culoare)).add(pdf::VSpace(3));
        // An empty list still gets a dash under its title, so that the column reads as "none" and
        // not as unfinished.
        if (lista.isEmpty())
            col.add(pdf::Text(u"—"_s).size(8).color(kSubsol));
        for (const Categorie &c : lista)
            col.add(pdf::Box(pdf::Row({semn(c.tip, c.emoji, 11), pdf::HSpace(5),
                                       pdf::Text(c.categorie).size(8.5).flex(),
                                       pdf::Text(QString::number(c.numar)).size(8.5).bold().color(culoare)})
                                 .crossAlign(pdf::CrossAlign::Center))
                        .padding(2, 0)
                        .border(pdf::Side::Bottom, 0.5, kLinieUsoara));
        return col;
    }

private:
    // A reference, not a copy: the options must outlive this object. compune meets this by keeping
    // its Raport local while the options belong to the caller.
    const SituatieEleviPdfOptiuni &m_opt;
    QHash<QString, QImage> m_imagini;
};

// A report table: `celula` cells of 8 points with 4 and 3 points of space, ruled in grey,
// its heading row repeated on every page.
pdf::Table tabelRaport(const QList<pdf::TableColumn> &coloane)
{
    pdf::Table t(coloane);
    t.grid(pdf::GridStyle::Full, 0.5, kChenar)
        .cellPadding(QMarginsF(4, 3, 4, 3))
        .textStyle(8)
        .headingStyle(kFondAntet, Qt::black, true, 8)
        .repeatHeading(true);
    return t;
}

// Aligned to the end of the cell so that units stand under units down a column.
pdf::Cell numar(int valoare, const QColor &culoare, bool bold = false)
{
    return pdf::Cell(QString::number(valoare)).align(pdf::Align::End).color(culoare).bold(bold);
}

pdf::Node titluSectiune(const QString &text)
{
    return pdf::Column({pdf::VSpace(10), pdf::Text(text).size(11.5).bold().color(kTitluSectiune), pdf::VSpace(5)});
}

// Plain text for the heading bands of the detail section; peElevi builds its own version, because
// there only the name is bold.
QString numeElev(const ObsElev &e)
{
    return e.activ ? e.nume : e.nume + u" (ieșit din clasă)"_s;
}

QString ziDinSaptamana(const QDate &data)
{
    static const QStringList zile{u"Luni"_s, u"Marți"_s,    u"Miercuri"_s, u"Joi"_s,
                                  u"Vineri"_s, u"Sâmbătă"_s, u"Duminică"_s};
    // Qt numbers the days from 1 for Monday to 7 for Sunday, hence the minus one. An invalid date
    // gives 0 and would index before the list, so callers must pass a valid one.
    return zile[data.dayOfWeek() - 1];
}

// The figures come from s.clasa and the lists of the selection, so they cover the listed pupils
// and the chosen types. Each part tied to a type appears only if its option is on.
void sinteza(pdf::Flow &flow, const Raport &r, const Selectie &s, const SituatieEleviPdfOptiuni &opt)
{
    flow.add(titluSectiune(u"1. Sinteza clasei"_s));
    pdf::Row casete;
    if (opt.negative)
        casete.add(r.caseta(u"observații negative"_s, s.clasa.negative, kNegativ).flex());
    if (opt.pozitive)
        casete.add(r.caseta(u"observații pozitive"_s, s.clasa.pozitive, kPozitiv).flex());
    if (opt.mesaje)
        casete.add(r.caseta(u"mesaje scrise"_s, s.clasa.mesaje, kMesaj).flex());
    casete.add(r.caseta(u"elevi cu observații, din "_s + QString::number(s.activi), int(s.listati.size()), kCasetaElevi)
                   .flex());
    flow.add(casete);
    flow.add(pdf::VSpace(8));

    // With messages alone there is nothing to tabulate here, since messages have no categories.
    if (opt.negative || opt.pozitive) {
        pdf::Row categorii;
        // Aligned at the top, so that the shorter of the two lists starts level with the longer
        // one.
        categorii.crossAlign(pdf::CrossAlign::Start);
        if (opt.negative)
            categorii.add(r.tabelCategorii(u"Semnalări negative, pe categorii"_s, s.negative, kNegativ).flex());
        if (opt.negative && opt.pozitive)
            categorii.add(pdf::HSpace(16));
        if (opt.pozitive)
            categorii.add(r.tabelCategorii(u"Aprecieri pozitive, pe categorii"_s, s.pozitive, kPozitiv).flex());
        flow.add(categorii.tag(u"categorii"_s));
    }

    // Every listed pupil has at least one observation and each observation opens or joins a
    // column, so this is empty exactly when no pupil is listed. Returning here avoids a table with
    // just a heading.
    if (s.coloane.isEmpty())
        return;
    flow.add(pdf::VSpace(8));
    flow.add(pdf::Text(u"Pe discipline (cine a făcut semnalările)"_s).size(9).bold());
    flow.add(pdf::VSpace(3));
    // The four number columns take 176 points in all and the first column gets the rest. On A4
    // with margins of 32 that is about 595 - 64 - 176 = 355 points for the subject and its
    // teachers.
    pdf::Table t = tabelRaport({pdf::TableColumn::flex(5), pdf::TableColumn::fixed(48), pdf::TableColumn::fixed(48),
                                pdf::TableColumn::fixed(44), pdf::TableColumn::fixed(36)});
    t.heading({u"Disciplina — profesorul"_s, pdf::Cell(u"Negative"_s).color(kNegativ).align(pdf::Align::End),
               pdf::Cell(u"Pozitive"_s).color(kPozitiv).align(pdf::Align::End),
               pdf::Cell(u"Mesaje"_s).color(kMesaj).align(pdf::Align::End),
               pdf::Cell(u"Total"_s).align(pdf::Align::End)});
    for (const Disciplina &d : s.coloane)
        t.row({d.profesori.isEmpty() ? d.nume : d.nume + u" — "_s + d.profesori.join(u", "_s),
               numar(d.numarare.negative, kNegativ), numar(d.numarare.pozitive, kPozitiv),
               numar(d.numarare.mesaje, kMesaj), numar(d.numarare.total(), Qt::black, true)});
    flow.add(t.tag(u"tabel_discipline"_s));
}

// Draws one row per listed pupil in the order set by selecteaza. The row number is the one
// detaliere uses again in its headings, since both walk the same list.
void peElevi(pdf::Flow &flow, const Raport &r, const Selectie &s, const SituatieEleviPdfOptiuni &opt)
{
    flow.add(titluSectiune(u"2. Situația pe elevi"_s
                           + (opt.sortareNegative ? u" (cele mai multe semnalări negative întâi)"_s : QString())));
    if (s.listati.isEmpty()) {
        flow.add(pdf::Text(u"Niciun elev nu are observații în perioada aleasă."_s).size(9));
    } else {
        pdf::Table t = tabelRaport({pdf::TableColumn::fixed(20), pdf::TableColumn::flex(3.2), pdf::TableColumn::fixed(34),
                                    pdf::TableColumn::fixed(34), pdf::TableColumn::fixed(34), pdf::TableColumn::flex(5)});
        t.verticalAlign(pdf::VAlign::Middle);
        t.heading({u"Nr."_s, u"Elevul"_s, pdf::Cell(u"Neg."_s).color(kNegativ).align(pdf::Align::End),
                   pdf::Cell(u"Poz."_s).color(kPozitiv).align(pdf::Align::End),
                   pdf::Cell(u"Mes."_s).color(kMesaj).align(pdf::Align::End), u"Ce s-a semnalat"_s});
        for (qsizetype i = 0; i < s.listati.size(); ++i) {
            const ElevRaport &e = s.listati[i];
            pdf::Text nume({pdf::Span(e.elev.nume).bold()});
            if (!e.elev.activ)
                nume.add(pdf::Span(u" (ieșit din clasă)"_s));
            // The columns show what is in the report, not the `negative` count used for sorting.
            // Sorted by negatives with that type switched off, the rows keep that order although
            // this column shows 0.
            t.row({QString::number(i + 1), pdf::Cell(nume.size(8)), numar(e.numarare.negative, kNegativ, e.numarare.negative >= 1),
                   numar(e.numarare.pozitive, kPozitiv), numar(e.numarare.mesaje, kMesaj),
                   pdf::Cell(r.ceSaSemnalat(e.observatii)).padding(QMarginsF(3, 3, 3, 3))});
        }
        flow.add(t.tag(u"tabel_elevi"_s));
    }
    // With a minimum set, pupils can be absent from the table without being quiet, so a list of
    // quiet ones would not account for everyone missing; it is printed only without a minimum.
    if (!s.linistiti.isEmpty() && opt.minimNegative == 0) {
        flow.add(pdf::VSpace(5));
        // The count is filled in first and the names last, so a "%" followed by a digit inside a
        // name is not taken for a placeholder.
        flow.add(pdf::Text(u"Fără observații în perioadă (%1): %2."_s.arg(s.linistiti.size()).arg(s.linistiti.join(u", "_s)))
                     .size(8)
                     .color(kNota)
                     .tag(u"linistiti"_s));
    }
}

// The column heading and each day are separate tables. They line up only because they all take
// their widths from here and use the same side padding.
QList<pdf::TableColumn> coloaneDetaliu()
{
    return {pdf::TableColumn::fixed(30), pdf::TableColumn::fixed(16), pdf::TableColumn::flex(2.2),
            pdf::TableColumn::flex(3), pdf::TableColumn::flex(4.2)};
}

// One day of one pupil: its strip, then a row per observation.
pdf::Node ziDetaliu(const Raport &r, const QList<ObsSituatie> &observatii)
{
    // Expects a list that is not empty, with all its observations dated on the same day; the strip
    // takes its date from the first one.
    const QDate data = observatii.first().data->date();
    Numarare n;
    for (const ObsSituatie &o : observatii)
        n.adauga(o);
    const pdf::Node fasie = pdf::Box(pdf::Row({pdf::Text(ziDinSaptamana(data) + u", "_s + zi(data)).size(8).bold().flex(),
                                               r.cifre(n, 7.5)})
                                         .crossAlign(pdf::CrossAlign::Center))
                                .background(kFondZi)
                                .border(pdf::Side::Top, 0.5, kChenar)
                                .padding(2, 4)
                                .tag(u"zi"_s);
    pdf::Table t(coloaneDetaliu());
    t.grid(pdf::GridStyle::BetweenRows, 0.4, kLinieUsoara).cellPadding(QMarginsF(4, 3, 4, 3)).textStyle(8);
    for (const ObsSituatie &o : observatii) {
        // The two kinds keep their words in different fields: a message in `categorie`, a sign in
        // `mesaj`. This is why the third column shows a fixed label for messages and the category
        // for signs.
        const bool mesaj = o.tip == kMesajTip;
        // A written message is its text, even an empty one; the dash marks a sign sent without words.
        pdf::Cell ultima(mesaj ? o.categorie : o.mesaj);
        if (!mesaj && o.mesaj.isEmpty())
            ultima = pdf::Cell(u"—"_s).color(kFaraMesaj);
        t.row({pdf::Cell(ora(*o.data)).size(7.5).color(kNota),
               pdf::Cell(r.semn(o.tip, o.emoji, 10)).padding(QMarginsF(0, 2.5, 0, 0)),
               pdf::Cell(mesaj ? u"Mesaj scris"_s : o.categorie).color(culoareTip(o.tip)).bold(!mesaj),
               pdf::Cell(o.autor()).size(7.5),
               ultima});
    }
    return pdf::Column({fasie, t});
}

// Each pupil is a chain of blocks, one for each day, with his heading, chips and column titles
// packed into the first. compune calls this only when some pupil is listed, because the section
// title is added together with the first of them.
void detaliere(pdf::Flow &flow, const Raport &r, const Selectie &s, const SituatieDate &date,
               const SituatieEleviPdfOptiuni &opt)
{
    flow.add(opt.paginaNouaPeElev ? pdf::PageBreak() : pdf::VSpace(4));
    // The heading goes with the first pupil, never alone at the foot of a page.
    const pdf::Node titluDetaliere = titluSectiune(u"3. Detalierea pe elevi — fiecare observație, pe zile"_s);
    // Taken from all the pupils received, not just the listed ones, so whether the class is shown
    // does not change with the filters. An empty class counts as a value too: "9A" and "" make
    // two, and then only the pupils with a class get it after their name.
    QSet<QString> clase;
    for (const ObsElev &e : date.elevi)
        clase.insert(e.clasa);
    const bool cuClasa = clase.size() > 1;

    pdf::Table antet(coloaneDetaliu());
    antet.grid(pdf::GridStyle::None).cellPadding(QMarginsF(4, 3, 4, 3)).textStyle(7.5);
    antet.row({pdf::Cell(u"Ora"_s).bold(), QString(), pdf::Cell(u"Observația"_s).bold(),
               pdf::Cell(u"Disciplina — profesorul"_s).bold(), pdf::Cell(u"Mesajul profesorului"_s).bold()},
              kFondColoane);

    for (qsizetype i = 0; i < s.listati.size(); ++i) {
        const ElevRaport &e = s.listati[i];
        // The first pupil needs no break of his own, as the section already began with one.
        if (opt.paginaNouaPeElev && i > 0)
            flow.add(pdf::PageBreak());
        QString titlu = QString::number(i + 1) + u". "_s + numeElev(e.elev);
        if (cuClasa && !e.elev.clasa.isEmpty())
            titlu += u" — "_s + e.elev.clasa;
        const pdf::Node banda = pdf::Box(pdf::Row({pdf::Text(titlu).size(10).bold().flex(), r.cifre(e.numarare)})
                                             .crossAlign(pdf::CrossAlign::Center))
                                    .background(kFondAntet)
                                    .padding(4, 6)
                                    .margin(QMarginsF(0, 8, 0, 3))
                                    .tag(u"banda"_s);
        // The pupil's heading stays with his first day; each day stays whole when it fits.
        pdf::Column inceput;
        if (i == 0)
            inceput.add(titluDetaliere);
        inceput.add(banda).add(r.ceSaSemnalat(e.observatii)).add(pdf::VSpace(3)).add(antet);
        bool primaZi = true;
        // Walks the sorted observations in runs [a, b) of one day. With two on Monday and one on
        // Tuesday the runs are [0, 2) and [2, 3). As b starts at a + 1, each turn takes at least
        // one observation and the loop ends.
        for (qsizetype a = 0; a < e.observatii.size();) {
            qsizetype b = a + 1;
            const QDate data = e.observatii[a].data->date();
            while (b < e.observatii.size() && e.observatii[b].data->date() == data)
                ++b;
            const pdf::Node ziua = ziDetaliu(r, e.observatii.mid(a, b - a));
            // The heading and the first day go in as one unbreakable block, so a pupil's name
            // cannot be left at the foot of a page without any of his observations.
            if (primaZi)
                flow.add(inceput.add(ziua).unbreakable());
            else
                flow.add(pdf::Column({ziua}).unbreakable());
            primaZi = false;
            a = b;
        }
    }
}

} // namespace situatie_pdf
} // namespace

// Lists each emoji once, in the order first met, over all observations: the options are not known
// here, so some may end up unused. The balloon is added even if nobody sent it, because semn falls
// back to it. The images must come back keyed by these same strings.
QStringList SituatieEleviPdfService::emojiNecesare(const SituatieDate &date)
{
    using namespace situatie_pdf;
    QStringList out;
    for (const ObsSituatie &o : date.observatii)
        if (!o.emoji.isEmpty() && !out.contains(o.emoji))
            out.append(o.emoji);
    if (!out.contains(kBalon))
        out.append(kBalon);
    return out;
}

// Fills a document owned by the caller and does not render it. The moment of generation is a
// parameter, so that the printed stamp is the caller's choice.
void SituatieEleviPdfService::compune(pdf::Document &doc, const QString &anScolar, const QString &clasa,
                                      const SituatieDate &date, const QString &diriginte,
                                      const QHash<QString, QByteArray> &imaginiEmoji,
                                      const SituatieEleviPdfOptiuni &optiuni, const QString &unitate,
                                      const QDateTime &generat)
{
    using namespace situatie_pdf;
    doc.setTitle(u"Situația observațiilor elevilor — "_s + clasa);
    doc.setAuthor(diriginte);
    doc.setCreator(u"VERIDAN III"_s);
    doc.setFonts(pdf::Fonts::roboto());
    // Comes before any page content, so an unreadable emoji image throws before the flow is
    // created.
    const Raport r(optiuni, imaginiEmoji);
    const Selectie s = selecteaza(date, optiuni);
    const QString perioada = zi(optiuni.de) + u" – "_s + zi(optiuni.panaLa);
    const QString stamp = zi(generat.date()) + u' ' + ora(generat);

    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait().withMargins(QMarginsF(32, 28, 32, 28)));
    const QString antet = clasa + u" · diriginte "_s + diriginte + u" · "_s + perioada;
    // The header and footer functions run while pages are laid out, and genereaza renders only
    // after this method has returned. They therefore hold copies of the strings; captured
    // references would dangle.
    flow.setHeader([unitate, antet](const pdf::PageInfo &) {
        return pdf::Column({pdf::Row({pdf::Text(unitate.toUpper()).size(8).bold().flex(),
                                      pdf::Text(antet).size(7.5).color(kMesaj)})
                                .spacing(8)
                                .crossAlign(pdf::CrossAlign::End),
                            pdf::VSpace(3), pdf::Rule(0.5, kChenar), pdf::VSpace(8)});
    });
    // The footer is a function and not a fixed node because the page number differs on each page
    // and the total is known only once the layout is done.
    flow.setFooter([stamp](const pdf::PageInfo &p) {
        return pdf::Column(
            {pdf::VSpace(6),
             pdf::Row({pdf::Text(u"Document intern — conține date personale ale elevilor; se folosește doar în ședința "
                                 u"consiliului. Generat din VERIDAN III la "_s
                                 + stamp + u'.')
                           .size(6.5)
                           .color(kSubsol)
                           .flex(),
                       pdf::Text(u"Pagina %1 din %2"_s.arg(p.number).arg(p.count)).size(7).color(kMesaj)})
                 .spacing(8)
                 .crossAlign(pdf::CrossAlign::End)});
    });

    flow.add(pdf::Text(u"SITUAȚIA OBSERVAȚIILOR TRANSMISE ELEVILOR DE CĂTRE PROFESORI"_s).size(13).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(3));
    flow.add(pdf::Text(clasa + u"  ·  anul școlar "_s + anScolar + u"  ·  perioada "_s + perioada).size(10).align(pdf::Align::Center));
    if (!optiuni.prezentataIn.isEmpty()) {
        flow.add(pdf::VSpace(2));
        flow.add(pdf::Text(u"Prezentată în: "_s + optiuni.prezentataIn).size(9.5).align(pdf::Align::Center));
    }
    flow.add(pdf::VSpace(6));
    // The paragraph states the limits that were applied, so that a reader of the printed page does
    // not take a partial report for the full one.
    QString sursa = u"Sursa: observațiile trimise de profesori elevilor clasei prin VERIDAN („Sugestii și feedback\"): "
                    u"aprecierile pozitive, semnalările negative și mesajele scrise."_s;
    if (optiuni.coloana)
        sursa += u" Doar: "_s + *optiuni.coloana + u'.';
    // A minimum of 0 lets every pupil through, so it is not mentioned.
    if (optiuni.minimNegative >= 1)
        sursa += u" Doar elevii cu cel puțin %1 observații negative în perioadă."_s.arg(optiuni.minimNegative);
    flow.add(pdf::Text(sursa).size(8).color(kMesaj));

    sinteza(flow, r, s, optiuni);
    peElevi(flow, r, s, optiuni);
    // Without listed pupils the section would add just a page break or a gap, since its title is
    // drawn with the first pupil.
    if (optiuni.detaliere && !s.listati.isEmpty())
        detaliere(flow, r, s, date, optiuni);

    // The signature line closes the report whichever sections were printed; the blanks are runs of
    // underscores, 22 for the signature and 16 for the date, to be filled in by hand.
    flow.add(pdf::VSpace(22));
    flow.add(pdf::Row({pdf::Text(u"Diriginte: "_s + diriginte).size(9.5),
                       pdf::Text(u"Semnătura: "_s + QString(22, u'_')).size(9.5),
                       pdf::Text(u"Data: "_s + QString(16, u'_')).size(9.5)})
                 .mainAlign(pdf::MainAlign::SpaceBetween)
                 .tag(u"inchidere"_s));
}

QByteArray SituatieEleviPdfService::genereaza(const QString &anScolar, const QString &clasa, const SituatieDate &date,
                                              const QString &diriginte, const QHash<QString, QByteArray> &imaginiEmoji,
                                              const SituatieEleviPdfOptiuni &optiuni, const QString &unitate)
{
    // The document lives only for this call and the caller receives finished bytes. An AppError
    // from an unreadable image passes through, so no partial result is returned.
    pdf::Document doc;
    compune(doc, anScolar, clasa, date, diriginte, imaginiEmoji, optiuni, unitate, QDateTime::currentDateTime());
    return doc.toPdf();
}
