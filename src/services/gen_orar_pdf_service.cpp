/*
 * Turns timetable JSON into PDF documents: a page per class, an informative set with a cover,
 * tables per teacher, a warnings list and the official timetable of the unit. Each kind has a
 * builder that returns a pdf::Document and a thin partner that asks it for bytes with toPdf(). The
 * builders that read lessons pass them through sloturiCurate first, so the layout code after it
 * works with cleaned teacher names. Class pages share adaugaPaginaClasa, which tries smaller
 * scales on a throwaway document before it adds the real page. The official timetable regroups the
 * same lessons three ways: by class for the summary, by day and shift for the grids, by teacher
 * for the closing list.
 */
#include "services/gen_orar_pdf_service.h"

#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "core/sortare_ro.h"
#include "platform/pdf/pdf_document.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

// ---- shared helpers

namespace {
namespace gen_orar_pdf {

const QColor kSlate = QColor::fromRgba(0xFF37474F);
const QColor kGriEticheta = QColor::fromRgba(0xFFEEEEEE);
const QColor kRegula = QColor::fromRgba(0xFF9E9E9E);
const QColor kGri616 = QColor::fromRgba(0xFF616161);
const QColor kGri424 = QColor::fromRgba(0xFF424242);
const QColor kGri757 = QColor::fromRgba(0xFF757575);
const QColor kRosu = QColor::fromRgba(0xFFC62828);
// Data keys, compared exactly with the "ziua" of a slot, so the spelling without diacritics
// matters. The position in the list is also the sort rank of the day.
const QStringList kZilePdf{u"luni"_s, u"marti"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s};
// Printed names, in the same order as kZilePdf: code takes an index from one list and reads the
// other with it, so the two must change together.
const QStringList kNumeZilePdf{u"Luni"_s, u"Marți"_s, u"Miercuri"_s, u"Joi"_s, u"Vineri"_s};
const QString kCredit = u"Generat cu VERIDAN III"_s;

int intPdf(const QJsonValue &v)
{
    return orar::toInt(v);
}

// Cuts a time to hours and minutes: "08:00:00" gives "08:00". Text shorter than five characters
// passes unchanged, so a missing time prints as nothing.
QString hhmm(const QJsonValue &v)
{
    const QString t = json::textForm(v);
    return t.size() >= 5 ? t.left(5) : t;
}

// Works on a copy and replaces just the teacher's name. The "cnp_profesor" key stays as it came,
// because grouping and the count of unassigned lessons depend on it.
QJsonObject slotCurat(const QJsonObject &s)
{
    QJsonObject c = s;
    c.insert(u"nume_profesor"_s, GenOrarPdfService::numeCadru(s.value(u"nume_profesor"_s)));
    return c;
}

// An absent "sloturi" key gives an empty list, which callers take as a class without lessons.
// Array entries that are not objects are dropped here, so later code can read keys without
// checking.
QList<QJsonObject> sloturiCurate(const QJsonObject &clasa)
{
    QList<QJsonObject> r;
    for (const QJsonValue &v : clasa.value(u"sloturi"_s).toArray())
        if (v.isObject())
            r.append(slotCurat(v.toObject()));
    return r;
}

// Serves both as a page footer, through setFooter, and as ordinary content at the end of the
// informative cover. The space is inside the column so that it separates the credit from the text
// above in both uses.
pdf::Node footer()
{
    return pdf::Column({pdf::VSpace(6), pdf::Text(kCredit).size(7).color(kGri757).align(pdf::Align::End)});
}

pdf::Cell celAntet(const QString &text)
{
    return pdf::Cell(pdf::Text(text).bold().size(10).color(Qt::white).align(pdf::Align::Center))
        .fill(kSlate)
        .padding(QMarginsF(2, 5, 2, 5));
}

// Plain text order happens to suit the week values: empty, then "impara", "para", "toate", so [S1]
// comes before [S2]. The sort is stable, so lessons of the same week keep the order they had in
// the data.
void sorteazaSapt(QList<QJsonObject> &sloturi)
{
    std::stable_sort(sloturi.begin(), sloturi.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return json::text(a, u"saptamana") < json::text(b, u"saptamana");
    });
}

// Gives for example "Popescu Ion (gr. 2)"; without a group the brackets are left out altogether.
QString profGrupa(const QJsonObject &s)
{
    const QString g = json::text(s, u"grupa");
    return json::text(s, u"nume_profesor") + (g.isEmpty() ? QString() : QString(u" (gr. "_s + g + u")"_s));
}

// Lessons in parallel, one line per discipline and week in the order they first come: the label
// and who teaches it, comma-separated.
QList<std::pair<QString, QString>> grupeParalele(const QList<QJsonObject> &sloturi, QString (*cine)(const QJsonObject &))
{
    // The hash has no order of its own, so this list remembers which label came first and drives
    // the output loop below.
    QStringList etichete;
    QHash<QString, QStringList> cineLa;
    for (const QJsonObject &s : sloturi) {
        // The week tag is part of the key, so a discipline held on both [S1] and [S2] gets two
        // lines. Lessons for Engleză with A, Franceză with B and Engleză with C, all weekly, give
        // two lines: "Engleză" with "A, C", then "Franceză" with "B".
        const QString e = json::text(s, u"denumire_disciplina") + GenOrarPdfService::_saptEticheta(s.value(u"saptamana"_s));
        if (!etichete.contains(e))
            etichete.append(e);
        cineLa[e].append(cine(s));
    }
    QList<std::pair<QString, QString>> grupe;
    for (const QString &e : etichete)
        grupe.append({e, cineLa.value(e).join(u", "_s)});
    return grupe;
}

// The lesson cell of a class page; `scara` shrinks text and padding of a tall grid.
pdf::Cell celOra(QList<QJsonObject> sloturi, qreal scara)
{
    // An hour without lessons still keeps the minimum height, scaled like the full cells, so empty
    // rows do not collapse and the grid stays even.
    if (sloturi.isEmpty())
        return pdf::Cell(pdf::Box(pdf::Text(QString())).minHeight(34 * scara));
    // The list came by value, so sorting it here leaves the caller's lessons in their order.
    sorteazaSapt(sloturi);
    pdf::Column col;
    // Up to three lessons get two lines each, discipline and then teacher. From four on the cell
    // would grow too tall, so they are merged per discipline in smaller type by grupeParalele.
    if (sloturi.size() <= 3) {
        for (const QJsonObject &s : sloturi) {
            col.add(pdf::Text(json::text(s, u"denumire_disciplina") + GenOrarPdfService::_saptEticheta(s.value(u"saptamana"_s)))
                        .bold()
                        .size(8.5 * scara));
            col.add(pdf::Text(profGrupa(s)).size(7.5 * scara).color(kGri424));
        }
        return pdf::Cell(pdf::Box(col).minHeight(34 * scara).alignContent(pdf::Align::Start, pdf::VAlign::Middle))
            .padding(QMarginsF(4 * scara, 3 * scara, 4 * scara, 3 * scara));
    }
    for (const auto &[eticheta, cine] : grupeParalele(sloturi, profGrupa))
        col.add(pdf::Text(QString())
                    .add(pdf::Span(eticheta + u": "_s).bold().size(6.5 * scara))
                    .add(pdf::Span(cine).size(6 * scara).color(kGri424)));
    return pdf::Cell(pdf::Box(col).minHeight(34 * scara).alignContent(pdf::Align::Start, pdf::VAlign::Middle))
        .padding(QMarginsF(3 * scara, 2 * scara, 3 * scara, 2 * scara));
}

// Text and padding shrink by these steps until the grid fits the landscape page; past the
// last one the table breaks onto a next page (rows never split), so no lesson is lost.
const QList<qreal> kScariPagina{1.0, 0.85, 0.72, 0.6};

// Builds the grid of one class: hours 1 to `randuri` as rows, the five school days as columns.
// adaugaPaginaClasa calls it once per trial scale and once more for the real page, so it must
// depend on its arguments alone.
pdf::Node tabelClasa(const QList<QJsonObject> &sloturi, int randuri, const QHash<int, QString> &intervale, qreal scara)
{
    QList<pdf::TableColumn> coloane{pdf::TableColumn::fixed(58)};
    for (int i = 0; i < 5; ++i)
        coloane.append(pdf::TableColumn::flex());
    pdf::Table t(coloane);
    t.grid(pdf::GridStyle::Full, 0.6, kRegula).repeatHeading(true);
    QList<pdf::Cell> antet{celAntet(u"Ora"_s)};
    for (const QString &z : kNumeZilePdf)
        antet.append(celAntet(z));
    // The heading cells have a fixed size; `scara` acts on the rows below, where a tall grid gains
    // its height.
    t.heading(antet);
    for (int ora = 1; ora <= randuri; ++ora) {
        pdf::Column eticheta({pdf::Text(QString::number(ora)).bold().size(10 * scara).align(pdf::Align::Center)});
        // An hour nobody uses has no entry in `intervale` and shows its number alone.
        if (intervale.contains(ora))
            eticheta.add(pdf::Text(intervale.value(ora)).size(6.5 * scara).color(kGri616).align(pdf::Align::Center));
        // Just the vertical padding follows the scale. The column is 58 wide at any scale, so
        // shrinking the side padding would save no height.
        QList<pdf::Cell> rand{pdf::Cell(eticheta).fill(kGriEticheta).padding(QMarginsF(4, 4 * scara, 4, 4 * scara)).valign(pdf::VAlign::Middle)};
        for (const QString &zi : kZilePdf) {
            // Collects the lessons that share this day and hour; more than one means groups in
            // parallel or alternating weeks, and celOra decides how to stack them.
            QList<QJsonObject> celula;
            for (const QJsonObject &s : sloturi)
                if (json::text(s, u"ziua") == zi && intPdf(s.value(u"ordine_ora"_s)) == ora)
                    celula.append(s);
            rand.append(celOra(celula, scara));
        }
        t.row(rand);
    }
    return t;
}

// One class's page, or nothing when the class has no lesson. Returns whether a page was added.
bool adaugaPaginaClasa(pdf::Document &doc, const pdf::Fonts &fonturi, const QJsonObject &clasa, const QString &an,
                       std::optional<QString> subtitlu)
{
    const QList<QJsonObject> sloturi = sloturiCurate(clasa);
    // Stops before anything is added to `doc`, so a class without lessons leaves no blank page
    // behind.
    if (sloturi.isEmpty())
        return false;
    // A missing subtitle asks for the automatic warning; a given one is printed as it stands and
    // the count is skipped. documentPeClase relies on the first case, documentInformativ on the
    // second.
    if (!subtitlu) {
        int fara = 0;
        // Counts slots, not weekly hours: a lesson held every other week without a teacher adds 1
        // here. A CNP made of blanks counts as missing.
        for (const QJsonObject &s : sloturi)
            if (json::text(s, u"cnp_profesor").trimmed().isEmpty())
                ++fara;
        // With one such slot the text reads "1 oră fără cadru atribuit", with three "3 ore fără
        // cadru atribuit". With none the subtitle stays unset and the header has no red line.
        if (fara > 0)
            subtitlu = u"ORIENTATIV — "_s + QString::number(fara) + u" "_s
                + (fara == 1 ? u"oră fără cadru atribuit"_s : u"ore fără cadru atribuit"_s)
                + u". Nu se încarcă în condică și nu se trimite pe email."_s;
    }
    // Seven rows are the minimum, so classes with short days get grids of the same shape. A lesson
    // in hour 9 raises the count to 9.
    int randuri = 7;
    QHash<int, QString> intervale;
    for (const QJsonObject &s : sloturi) {
        const int ora = intPdf(s.value(u"ordine_ora"_s));
        randuri = std::max(randuri, ora);
        // The first slot met for an hour gives the interval of the row; later slots with other
        // times do not change it. The official timetable picks differently, by frequency.
        if (!intervale.contains(ora))
            intervale.insert(ora, hhmm(s.value(u"ora_start"_s)) + u"–"_s + hhmm(s.value(u"ora_stop"_s)));
    }
    const pdf::PageSetup pagina = pdf::PageSetup::a4Landscape(24);
    pdf::Row sus({pdf::Text(u"ORARUL CLASEI  "_s + json::text(clasa, u"nume_clasa")).bold().size(16).flex(1),
                  pdf::Text(u"Anul școlar "_s + an).size(11)});
    // The two texts have sizes 16 and 11; aligning them at the bottom keeps them on about the same
    // line.
    sus.crossAlign(pdf::CrossAlign::End);
    pdf::Column antet({sus});
    if (subtitlu && !subtitlu->isEmpty()) {
        antet.add(pdf::VSpace(3));
        antet.add(pdf::Text(*subtitlu).bold().size(8.5).color(kRosu));
    }
    antet.add(pdf::VSpace(10));
    // The largest scale whose grid fits on the one page.
    qreal scara = kScariPagina.last();
    // Goes from the largest scale down and stops at the first that fits. If 1.0 and 0.85 take two
    // pages and 0.72 takes one, `scara` becomes 0.72 and 0.6 is not tried. When none fits, the
    // last scale set above remains.
    for (qreal s : kScariPagina) {
        // A new document per trial, so that pageCount covers this one grid and not pages left from
        // the previous try.
        pdf::Document proba;
        // Text is measured with the fonts of the document, so the trial needs the same ones as the
        // real page; with others the measured height would mean nothing.
        proba.setFonts(fonturi);
        pdf::Flow &f = proba.addFlow(pagina);
        // The footer takes height from the page, so the trial must carry it too. Page setup,
        // footer, header and table here have to match the real page built after the loop.
        f.setFooter([](const pdf::PageInfo &) { return footer(); });
        f.add(antet);
        f.add(tabelClasa(sloturi, randuri, intervale, s));
        if (proba.layout().pageCount <= 1) {
            scara = s;
            break;
        }
    }
    // The class gets a flow of its own in the shared document, so its header and rows do not
    // continue under those of the previous class.
    pdf::Flow &flow = doc.addFlow(pagina);
    flow.setFooter([](const pdf::PageInfo &) { return footer(); });
    flow.add(antet);
    flow.add(tabelClasa(sloturi, randuri, intervale, scara));
    return true;
}


// ---- the official unit timetable

struct ClasaTiparita
{
    // Label printed for the class; the entry that matches codPseudo has it replaced with a fixed
    // text.
    QString nume;
    // Holds 1 or 2 and nothing else, because documentUnitate maps other values to 1.
    int schimb = 1;
    QList<QJsonObject> sloturi;
};

// One line of the closing teacher list, built up while walking the lessons of all printed classes.
// Disciplines and classes are kept without duplicates, in the order met; `sl` keeps every slot of
// the teacher, since the daily and total hours are summed from it.
struct RandCadru
{
    QString nume;
    QStringList disc;
    QStringList clase;
    QList<QJsonObject> sl;
};

// Returns the trimmed value, or `loc` when nothing but blanks is left. Most callers pass a run of
// underscores, so an unfilled field prints as a line to write on.
QString sau(const QString &v, const QString &loc)
{
    const QString t = v.trimmed();
    return t.isEmpty() ? loc : t;
}

// The whole block is unbreakable: if it does not fit under the teacher list it moves on together,
// and the two signatures cannot end up on different pages.
pdf::Node semnaturi(const QString &director, const QString &intocmit)
{
    pdf::Column st({pdf::Text(u"DIRECTOR"_s).bold().size(10).align(pdf::Align::Center),
                    pdf::Text(sau(director, QString(30, u'_'))).size(9.5).align(pdf::Align::Center), pdf::VSpace(12),
                    pdf::Text(u"Semnătura ______________________"_s).size(9).align(pdf::Align::Center),
                    pdf::Text(u"L.S."_s).size(8.5).color(kGri616).align(pdf::Align::Center)});
    pdf::Column dr({pdf::Text(u"ÎNTOCMIT"_s).bold().size(10).align(pdf::Align::Center),
                    pdf::Text(sau(intocmit, u"Comisia pentru întocmirea orarului"_s)).size(9.5).align(pdf::Align::Center),
                    pdf::VSpace(12), pdf::Text(u"Semnătura ______________________"_s).size(9).align(pdf::Align::Center)});
    return pdf::Column({pdf::VSpace(22), pdf::Row({st.flex(1), dr.flex(1)})}).unbreakable();
}

// One class and one hour in the day grid of the official timetable. It is denser than celOra:
// fixed small sizes with line limits in place of a scale, and an optional background by
// discipline.
pdf::Cell celula(QList<QJsonObject> sl, bool colorat)
{
    // Returns before the colouring step, so a free hour stays white even when colours are on.
    if (sl.isEmpty())
        return pdf::Cell(pdf::Box(pdf::Text(QString())).minHeight(26));
    // Orders by week first and by discipline inside the same week, so parallel groups appear in
    // the same order whatever order the data had.
    std::stable_sort(sl.begin(), sl.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString sa = json::text(a, u"saptamana"), sb = json::text(b, u"saptamana");
        if (sa != sb)
            return sa < sb;
        return json::text(a, u"denumire_disciplina") < json::text(b, u"denumire_disciplina");
    });
    // Distinct disciplines of the cell; they are needed at the end, where their number chooses the
    // background.
    QStringList discipline;
    for (const QJsonObject &s : sl)
        if (!discipline.contains(json::text(s, u"denumire_disciplina")))
            discipline.append(json::text(s, u"denumire_disciplina"));
    pdf::Column col;
    if (sl.size() <= 3) {
        // A single lesson can afford larger type; two or three share the same small space, so
        // theirs is reduced.
        const bool unu = sl.size() == 1;
        for (const QJsonObject &s : sl) {
            col.add(pdf::Text(json::text(s, u"denumire_disciplina") + GenOrarPdfService::_saptEticheta(s.value(u"saptamana"_s)))
                        .bold()
                        .size(unu ? 7.2 : 6.4)
                        .maxLines(2));
            const QString prof = json::text(s, u"nume_profesor").trimmed();
            const QString g = json::text(s, u"grupa");
            const QString grupa = g.isEmpty() ? QString() : QString(u" (gr. "_s + g + u")"_s);
            // A slot without a teacher name prints "— fără cadru —" in red and keeps its group, as
            // in "— fără cadru — (gr. 2)". The notice on the opening page refers readers to this
            // red mark, so text and colour must stay in step with it.
            col.add(pdf::Text(prof.isEmpty() ? QString(u"— fără cadru —"_s + grupa) : QString(prof + grupa))
                        .size(unu ? 6.3 : 5.7)
                        .color(prof.isEmpty() ? kRosu : kGri424)
                        .maxLines(1));
        }
    } else {
        // The number is that of the slots in the cell, before they are merged by discipline: four
        // slots over two disciplines give "4 grupe în paralel" above two lines.
        col.add(pdf::Text(QString::number(sl.size()) + u" grupe în paralel"_s).bold().size(5.5).color(kGri616));
        // Captures nothing, and must not: grupeParalele takes a plain function pointer, to which
        // just a lambda without captures converts. It leaves out the group, unlike profGrupa on
        // the class pages.
        const auto profesor = [](const QJsonObject &s) { return json::text(s, u"nume_profesor"); };
        for (const auto &[eticheta, cine] : grupeParalele(sl, profesor))
            col.add(pdf::Text(QString()).add(pdf::Span(eticheta + u": "_s).bold().size(6)).add(pdf::Span(cine).size(5.5).color(kGri616)));
    }
    pdf::Cell c(pdf::Box(col).minHeight(26).alignContent(pdf::Align::Start, pdf::VAlign::Middle));
    c.padding(QMarginsF(3, 2, 3, 2));
    // One discipline, even split between several groups, gives the cell its own colour. A mix of
    // disciplines gets a neutral grey, since no single colour would be true for it.
    if (colorat)
        c.fill(discipline.size() == 1 ? QColor::fromRgba(GenOrarPdfService::_culoareDisciplina(discipline.first()))
                                      : QColor::fromRgba(0xFFEFF1F5));
    return c;
}

} // namespace gen_orar_pdf
} // namespace

// Reduces a raw teacher field to the printable name. The steps depend on their order: the CNP note
// goes first because it runs to the end of the text, then a second person after a slash, then what
// those cuts leave behind, and at last the spacing.
QString GenOrarPdfService::numeCadru(const QJsonValue &valoare)
{
    QString t = json::textForm(valoare);
    // Matches from an optional comma, semicolon or bracket before "cnp" to the end of the text,
    // line breaks included. The lookahead asks that no letter, digit or underscore follows, so
    // "CNP:" is matched and a longer word starting with those letters is not.
    static const QRegularExpression notaCnp(u"\\s*[,;(]?\\s*cnp(?![A-Za-z0-9_]).*$"_s,
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    t.remove(notaCnp);
    // Keeps the first of several people: "Popescu Ion / Ionescu Ana" gives "Popescu Ion". The
    // search starts at position 1, so a text that begins with the separator is not cut to nothing.
    // A slash without spaces around it is left alone.
    const qsizetype slash = t.indexOf(u" / "_s, 1);
    if (slash > 0)
        t.truncate(slash);
    // Needed after the CNP cut: "Popescu / CNP ..." has become "Popescu /", which no longer
    // contains the separator with both spaces, so the loose slash is taken off here.
    static const QRegularExpression slashFinal(u"\\s*/\\s*$"_s);
    t.remove(slashFinal);
    // Removes the blanks just inside brackets, so "( fizică )" becomes "(fizică)". simplified()
    // below would shrink them to one blank but not remove them.
    static const QRegularExpression paranteze(u"\\(\\s*([^()]*?)\\s*\\)"_s);
    t.replace(paranteze, u"(\\1)"_s);
    return t.simplified();
}

// ---- helpers

QString GenOrarPdfService::_fmtOreNum(double ore)
{
    // Whole values print without decimals: 18.0 gives "18".
    if (std::floor(ore) == ore)
        return QString::number(static_cast<qint64>(ore));
    // Other values get one decimal and a Romanian comma: 17.5 gives "17,5". Sums from _oreSapt
    // move in steps of one half, so rounding loses nothing for them.
    return QString::number(std::round(ore * 10) / 10, 'f', 1).replace(u'.', u',');
}

// The tag begins with a blank so that callers can append it straight to a discipline or an
// interval. Values other than "impara" and "para", "toate" among them, mean no tag.
QString GenOrarPdfService::_saptEticheta(const QJsonValue &saptamana)
{
    const QString s = json::textForm(saptamana);
    return s == u"impara" ? u" [S1]"_s : s == u"para" ? u" [S2]"_s : QString();
}

// Picks the colour from the name alone, so a discipline looks the same in every cell and on every
// run, with no table of assignments to carry along. Different disciplines may share one of the 16
// colours.
QRgb GenOrarPdfService::_culoareDisciplina(const QString &disciplina)
{
    static const QRgb paleta[16] = {0xFFDCEBFB, 0xFFDDF3E4, 0xFFFDE8D4, 0xFFEADFF6, 0xFFD9F1F1, 0xFFFBDDE3, 0xFFE6EBC9, 0xFFFFF1C7,
                                    0xFFE0E4F4, 0xFFD6EFE9, 0xFFF4E0D9, 0xFFE9E9E9, 0xFFE3F0D3, 0xFFF2DDEF, 0xFFD5E7F0, 0xFFF6E6C8};
    // Blanks at the ends and letter case must not change the colour, so they are removed before
    // hashing.
    const QString t = disciplina.trimmed().toLower();
    quint32 h = 0;
    // Unsigned arithmetic wraps without undefined behaviour, and the mask keeps 31 bits. For
    // "tic": 116, then 116*31+105 = 3701, then 3701*31+99 = 114830, and 114830 % 16 = 14. Empty
    // text keeps h at 0 and takes the first colour.
    for (const QChar c : t)
        h = (h * 31u + c.unicode()) & 0x7FFFFFFFu;
    return paleta[h % 16];
}

// Weekly hours of a list of slots: a lesson held each week counts 1, one held every other week
// 0.5. Three weekly lessons, one [S1] and one [S2] give 4. The sum runs over slots, so two
// parallel groups in the same hour add 2.
double GenOrarPdfService::_oreSapt(const QList<QJsonObject> &sloturi)
{
    double n = 0;
    for (const QJsonObject &s : sloturi) {
        const QString sa = json::text(s, u"saptamana");
        n += sa.isEmpty() || sa == u"toate" ? 1.0 : 0.5;
    }
    return n;
}

// Both sides of a discipline comparison must pass through this same form; documentPeProfesori uses
// it for the activity list and for the lessons.
QString GenOrarPdfService::_fold(const QJsonValue &valoare)
{
    return orar::fold(json::textForm(valoare));
}

// ---- class pages

std::unique_ptr<pdf::Document> GenOrarPdfService::documentPeClase(const QString &anScolar, const QList<QJsonObject> &propuneri,
                                                                  const pdf::Fonts &fonturi)
{
    auto doc = std::make_unique<pdf::Document>();
    doc->setFonts(fonturi);
    // Pages follow the order of `propuneri`. The null subtitle lets each page work out its own
    // warning about lessons without a teacher.
    for (const QJsonObject &p : propuneri)
        gen_orar_pdf::adaugaPaginaClasa(*doc, fonturi, p, anScolar, std::nullopt);
    return doc;
}

// The document is a temporary that lives until toPdf() has returned, so nothing of it has to be
// kept by the caller.
QByteArray GenOrarPdfService::orarPeClase(const QString &anScolar, const QList<QJsonObject> &propuneri, const pdf::Fonts &fonturi)
{
    return documentPeClase(anScolar, propuneri, fonturi)->toPdf();
}

// ---- informative

std::unique_ptr<pdf::Document> GenOrarPdfService::documentInformativ(const QJsonObject &r, const pdf::Fonts &fonturi)
{
    using namespace gen_orar_pdf;
    auto doc = std::make_unique<pdf::Document>();
    doc->setFonts(fonturi);
    const QString an = json::text(r, u"an_scolar");
    // No setFooter on this flow: the credit is added once as content at its end.
    pdf::Flow &f = doc->addFlow(pdf::PageSetup::a4Portrait(36));
    f.add(pdf::Text(u"ORAR INFORMATIV"_s).bold().size(20));
    f.add(pdf::Text(u"Anul școlar "_s + an).size(11).color(kGri616));
    f.add(pdf::VSpace(10));
    f.add(pdf::Box(pdf::Text(json::text(r, u"nota")).bold().size(10))
              .background(QColor::fromRgba(0xFFFFF3E0))
              .border(1, QColor::fromRgba(0xFFFFB74D))
              .radius(6)
              .padding(10));
    f.add(pdf::VSpace(14));
    f.add(pdf::Text(u"Cum obțineți orarul REAL:"_s).bold().size(12));
    f.add(pdf::VSpace(4));
    for (const QJsonValue &p : r.value(u"pasi"_s).toArray()) {
        f.add(pdf::Text(json::textForm(p)).size(10));
        f.add(pdf::VSpace(3));
    }
    const QJsonArray sarite = r.value(u"sarite"_s).toArray();
    // Sections with nothing to say are left out together with their titles; the same holds for the
    // legend below.
    if (!sarite.isEmpty()) {
        f.add(pdf::VSpace(14));
        f.add(pdf::Text(u"Clase fără orar informativ ("_s + QString::number(sarite.size()) + u"):"_s).bold().size(12).color(kRosu));
        f.add(pdf::VSpace(4));
        for (const QJsonValue &s : sarite)
            f.add(pdf::Text(u"• "_s + json::textForm(s)).size(9.5));
    }
    const QJsonArray legenda = r.value(u"legenda_profesori"_s).toArray();
    if (!legenda.isEmpty()) {
        f.add(pdf::VSpace(14));
        f.add(pdf::Text(u"Legenda profesorilor generici:"_s).bold().size(12));
        f.add(pdf::VSpace(4));
        pdf::Table t({pdf::TableColumn::fixed(90), pdf::TableColumn::flex()});
        t.grid(pdf::GridStyle::Full, 0.5, kRegula).cellPadding(3).textStyle(9).headingStyle(kSlate, Qt::white, true, 9);
        t.heading({pdf::Cell(u"Nume generic"_s), pdf::Cell(u"Disciplina (din planul-cadru)"_s)});
        for (const QJsonValue &v : legenda)
            t.row({pdf::Cell(json::text(v.toObject(), u"profesor")), pdf::Cell(json::text(v.toObject(), u"disciplina"))});
        f.add(t);
    }
    // The cover closes once, after its content, however many pages it takes.
    f.add(pdf::VSpace(10));
    f.add(footer());
    for (const QJsonValue &v : r.value(u"clase"_s).toArray()) {
        const QJsonObject c = v.toObject();
        const QString plan = json::text(c, u"plan").trimmed();
        // The subtitle is given here and is not empty, so the count of unassigned lessons is
        // replaced by the notice about generic teachers. The plan appears in brackets when it is
        // known, otherwise the brackets go too.
        adaugaPaginaClasa(*doc, fonturi, c, an,
                          u"INFORMATIV — profesori generici, din planul-cadru"_s
                              + (plan.isEmpty() ? QString() : QString(u" ("_s + plan + u")"_s)) + u". Nu se încarcă în condică."_s);
    }
    return doc;
}

QByteArray GenOrarPdfService::orarInformativ(const QJsonObject &raspuns, const pdf::Fonts &fonturi)
{
    return documentInformativ(raspuns, fonturi)->toPdf();
}

// ---- teachers

std::unique_ptr<pdf::Document> GenOrarPdfService::documentPeProfesori(const std::optional<QStringList> &activitati,
                                                                      const QString &anScolar, const QList<QJsonObject> &propuneri,
                                                                      const pdf::Fonts &fonturi)
{
    using namespace gen_orar_pdf;
    // Three cases: no list given, and eNorma falls back on the "sursa" of the slot; a list with
    // names, and it alone decides; an empty list, and no lesson counts as part of the norm.
    std::optional<QSet<QString>> norma;
    if (activitati) {
        norma.emplace();
        for (const QString &a : *activitati)
            if (!_fold(a).isEmpty())
                norma->insert(_fold(a));
    }
    struct IntrareProf
    {
        QString nume;
        QList<QJsonObject> sloturi;
    };
    QList<IntrareProf> intrari;
    // Maps a CNP to a position in `intrari`. Positions stay right when the list grows, while
    // pointers to its elements could be left hanging by a reallocation.
    QHash<QString, qsizetype> unde;
    for (const QJsonObject &p : propuneri)
        for (QJsonObject s : sloturiCurate(p)) {
            const QString cheie = json::text(s, u"cnp_profesor");
            // Once lessons are regrouped by teacher, the link to their class is gone, so the class
            // name travels inside the slot. The loop variable is a copy, which makes this change
            // local.
            s.insert(u"nume_clasa"_s, json::text(p, u"nume_clasa"));
            // Lessons with an empty CNP share one key and so gather in a single entry.
            if (!unde.contains(cheie)) {
                unde.insert(cheie, intrari.size());
                intrari.append({json::text(s, u"nume_profesor"), {}});
            }
            IntrareProf &e = intrari[unde.value(cheie)];
            // The last name that is not empty wins, so an entry first met through a slot without a
            // name still gets one.
            if (!json::text(s, u"nume_profesor").isEmpty())
                e.nume = json::text(s, u"nume_profesor");
            e.sloturi.append(s);
        }
    // Has to follow the grouping: sorting moves the entries, and from here on the positions held
    // in `unde` are no longer valid.
    std::stable_sort(intrari.begin(), intrari.end(), [](const IntrareProf &a, const IntrareProf &b) { return comparaNumeRo(a.nume, b.nume) < 0; });
    for (IntrareProf &e : intrari)
        std::stable_sort(e.sloturi.begin(), e.sloturi.end(), [](const QJsonObject &a, const QJsonObject &b) {
            // Rank of the day from its place in kZilePdf. A day not found there has rank -1 and
            // comes before Monday; the table then prints its text as it is in the data.
            const qsizetype za = kZilePdf.indexOf(json::text(a, u"ziua")), zb = kZilePdf.indexOf(json::text(b, u"ziua"));
            if (za != zb)
                return za < zb;
            return intPdf(a.value(u"ordine_ora"_s)) < intPdf(b.value(u"ordine_ora"_s));
        });
    const auto eNorma = [&norma](const QJsonObject &s) {
        return norma ? norma->contains(_fold(s.value(u"denumire_disciplina"_s))) : json::text(s, u"sursa") == u"activitate";
    };
    const auto ePlata = [](const QJsonObject &s) { return intPdf(s.value(u"plata_cu_ora"_s)) == 1; };
    auto doc = std::make_unique<pdf::Document>();
    doc->setFonts(fonturi);
    pdf::Flow &f = doc->addFlow(pdf::PageSetup::a4Portrait(28));
    f.setFooter([](const pdf::PageInfo &) { return footer(); });
    f.add(pdf::Text(u"ORARUL PE CADRE DIDACTICE"_s).bold().size(15));
    f.add(pdf::Text(u"Anul școlar "_s + anScolar).size(10.5));
    f.add(pdf::VSpace(4));
    f.add(pdf::Text(u"Coloana „Regim”: plata cu ora = oră marcată în orar ca plătită cu ora (intră în pontaj); activitate în normă = oră din lista „Activități în normă…” a unității (CDI, ore remediale…)."_s)
              .size(8)
              .color(kGri616));
    f.add(pdf::VSpace(8));
    for (const IntrareProf &e : intrari) {
        // Counts marked slots, whereas the total beside it counts weekly hours. Two weekly lessons
        // and one marked [S1] lesson give "2,5 ore/săptămână" and "1 marcate".
        int plata = 0;
        for (const QJsonObject &s : e.sloturi)
            plata += ePlata(s) ? 1 : 0;
        QString dreapta = _fmtOreNum(_oreSapt(e.sloturi)) + u" ore/săptămână"_s;
        if (plata > 0)
            dreapta += u" · "_s + QString::number(plata) + u" marcate „plata cu ora”"_s;
        f.add(pdf::VSpace(10));
        pdf::Row banda({pdf::Text(e.nume).bold().size(11).flex(1), pdf::Text(dreapta).size(9)});
        banda.crossAlign(pdf::CrossAlign::Center);
        f.add(pdf::Box(banda).background(QColor::fromRgba(0xFFCFD8DC)).padding(QMarginsF(6, 3, 6, 3)));
        f.add(pdf::VSpace(3));
        pdf::Table t({pdf::TableColumn::fixed(62), pdf::TableColumn::fixed(30), pdf::TableColumn::fixed(66), pdf::TableColumn::flex(2),
                      pdf::TableColumn::flex(1.4), pdf::TableColumn::fixed(88)});
        t.grid(pdf::GridStyle::Full, 0.5, QColor::fromRgba(0xFFBDBDBD)).cellPadding(3).textStyle(8.5).verticalAlign(pdf::VAlign::Top);
        t.headingStyle(QColor::fromRgba(0xFFE0E0E0), Qt::black, true, 8.5).repeatHeading(false);
        t.heading({pdf::Cell(u"Ziua"_s), pdf::Cell(u"Ora"_s), pdf::Cell(u"Interval"_s), pdf::Cell(u"Disciplina"_s), pdf::Cell(u"Clasa"_s),
                   pdf::Cell(u"Regim"_s)});
        for (const QJsonObject &s : e.sloturi) {
            const qsizetype zi = kZilePdf.indexOf(json::text(s, u"ziua"));
            // The two marks are independent of each other; a lesson that has both shows them
            // joined by a dot, and the bold type follows the paid one.
            QStringList regim;
            if (eNorma(s))
                regim.append(u"activitate în normă"_s);
            if (ePlata(s))
                regim.append(u"plata cu ora"_s);
            t.row({pdf::Cell(zi >= 0 ? kNumeZilePdf[zi] : json::text(s, u"ziua")), pdf::Cell(json::text(s, u"ordine_ora")),
                   pdf::Cell(hhmm(s.value(u"ora_start"_s)) + u"–"_s + hhmm(s.value(u"ora_stop"_s)) + _saptEticheta(s.value(u"saptamana"_s))),
                   pdf::Cell(json::text(s, u"denumire_disciplina")), pdf::Cell(json::text(s, u"nume_clasa")),
                   pdf::Cell(regim.join(u" · "_s)).size(8).bold(ePlata(s))});
        }
        f.add(t);
    }
    return doc;
}

QByteArray GenOrarPdfService::orarPeProfesori(const std::optional<QStringList> &activitati, const QString &anScolar,
                                              const QList<QJsonObject> &propuneri, const pdf::Fonts &fonturi)
{
    return documentPeProfesori(activitati, anScolar, propuneri, fonturi)->toPdf();
}

// ---- warnings report

std::unique_ptr<pdf::Document> GenOrarPdfService::documentAvertismente(const QString &anScolar, const QStringList &linii,
                                                                       const QString &titlu, const pdf::Fonts &fonturi)
{
    using namespace gen_orar_pdf;
    auto doc = std::make_unique<pdf::Document>();
    doc->setFonts(fonturi);
    doc->setTitle(titlu);
    pdf::Flow &f = doc->addFlow(pdf::PageSetup::a4Portrait(28));
    f.setFooter([](const pdf::PageInfo &) { return footer(); });
    f.add(pdf::Text(titlu.toUpper()).bold().size(14));
    // The time is read while the document is built, so the same warnings give a different file at
    // another minute. With no warnings the page still comes out, with a count of 0.
    f.add(pdf::Text(u"Anul școlar "_s + anScolar + u"  ·  generat la "_s + QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s)
                    + u"  ·  "_s + QString::number(linii.size()) + u" avertismente"_s)
              .size(9.5)
              .color(kGri616));
    f.add(pdf::VSpace(10));
    for (qsizetype i = 0; i < linii.size(); ++i) {
        // The number sits in a box of fixed width, so the wrapped lines of a long warning stay
        // aligned to the right of it.
        f.add(pdf::Row({pdf::Box(pdf::Text(QString::number(i + 1) + u"."_s).bold().size(9)).width(22), pdf::Text(linii[i]).size(9).flex(1)}));
        f.add(pdf::VSpace(4));
    }
    return doc;
}

QByteArray GenOrarPdfService::raportAvertismente(const QString &anScolar, const QStringList &linii, const QString &titlu,
                                                 const pdf::Fonts &fonturi)
{
    return documentAvertismente(anScolar, linii, titlu, fonturi)->toPdf();
}

// ---- official unit timetable

std::unique_ptr<pdf::Document> GenOrarPdfService::documentUnitate(const OptiuniUnitate &o, const pdf::Fonts &fonturi)
{
    using namespace gen_orar_pdf;
    QList<ClasaTiparita> clase;
    // Held apart while the classes are collected, then appended, so that it comes last in the
    // summary and in its grids wherever it stood in the input.
    std::optional<ClasaTiparita> pseudo;
    for (const QJsonObject &p : o.propuneri) {
        const QList<QJsonObject> sl = sloturiCurate(p);
        // A class without lessons is dropped here, which removes it from the summary, the day
        // grids and the teacher list alike.
        if (sl.isEmpty())
            continue;
        ClasaTiparita c{json::text(p, u"nume_clasa"), intPdf(p.value(u"schimb"_s)) == 2 ? 2 : 1, sl};
        if (intPdf(p.value(u"id_clasa"_s)) == o.codPseudo) {
            c.nume = u"Activități fără clasă"_s;
            pseudo = c;
        } else {
            clase.append(c);
        }
    }
    if (pseudo)
        clase.append(*pseudo);
    // The distinct shifts in use, sorted so that shift 1 is printed first. As a class holds 1 or
    // 2, a size of 2 below means that both shifts exist and that titles must tell them apart.
    QList<int> schimburi;
    for (const ClasaTiparita &c : std::as_const(clase))
        if (!schimburi.contains(c.schimb))
            schimburi.append(c.schimb);
    std::sort(schimburi.begin(), schimburi.end());
    int faraCadru = 0;
    QList<RandCadru> cadre;
    QHash<QString, qsizetype> undeCadru;
    for (const ClasaTiparita &c : std::as_const(clase))
        for (const QJsonObject &s : c.sloturi) {
            const QString cnp = json::text(s, u"cnp_profesor").trimmed();
            // Lessons without a CNP are counted for the notice on the opening page and do not
            // enter the teacher list, so the list has no line for a person who is not there.
            if (cnp.isEmpty()) {
                ++faraCadru;
                continue;
            }
            if (!undeCadru.contains(cnp)) {
                undeCadru.insert(cnp, cadre.size());
                cadre.append({json::text(s, u"nume_profesor"), {}, {}, {}});
            }
            // The reference is used up within this step; the next append may move the elements of
            // `cadre`.
            RandCadru &r = cadre[undeCadru.value(cnp)];
            if (!r.disc.contains(json::text(s, u"denumire_disciplina")))
                r.disc.append(json::text(s, u"denumire_disciplina"));
            if (!r.clase.contains(c.nume))
                r.clase.append(c.nume);
            r.sl.append(s);
        }
    std::stable_sort(cadre.begin(), cadre.end(), [](const RandCadru &a, const RandCadru &b) { return comparaNumeRo(a.nume, b.nume) < 0; });

    // With both values missing this gives two runs of underscores around the slash, ready to be
    // filled in on paper.
    const QString nr = sau(o.nrInregistrare, QString(8, u'_')) + u" / "_s + sau(o.dataInregistrare, QString(14, u'_'));
    const QString minister = sau(o.minister, u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s);
    const QString aviz = o.avizCa.trimmed().isEmpty() ? u"Avizat în Consiliul de administrație\nHotărârea nr. ______ din ______________"_s
                                                      : QString(u"Avizat în Consiliul de administrație\n"_s + o.avizCa.trimmed());
    const QString unitate = o.unitate;
    const QString an = o.anScolar;
    // Captures copies, not references. The document keeps the header functions and is laid out by
    // the caller after this method has returned, when its locals no longer exist.
    const auto antetScurt = [unitate, an, nr](const QString &titlu) {
        pdf::Row r({pdf::Text(unitate).bold().size(8).maxLines(1).flex(1),
                    pdf::Text(u"ORARUL UNITĂȚII · anul școlar "_s + an + u" · Nr. "_s + nr).size(8).color(kGri616), pdf::HSpace(12),
                    pdf::Text(titlu).bold().size(11).color(QColor::fromRgba(0xFF263238))});
        r.crossAlign(pdf::CrossAlign::Center);
        return pdf::Column({r, pdf::VSpace(2), pdf::Rule(0.6, kRegula), pdf::VSpace(6)});
    };
    const auto subsol = [](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(4), pdf::Row({pdf::Text(kCredit).size(6.5).color(kGri757).flex(1),
                                                     pdf::Text(u"Pagina "_s + QString::number(p.number) + u" din "_s
                                                               + QString::number(p.count))
                                                         .size(7.5)})});
    };
    auto doc = std::make_unique<pdf::Document>();
    doc->setFonts(fonturi);
    doc->setTitle(u"Orarul unității — "_s + an);
    doc->setAuthor(unitate);

    // Opening section.
    pdf::Flow &deschidere = doc->addFlow(pdf::PageSetup::a4Landscape(28).withMargins(QMarginsF(28, 24, 28, 20)));
    // The first page carries the full letterhead, so the short header begins on the second, if the
    // summary reaches that far.
    deschidere.setHeader([antetScurt](const pdf::PageInfo &) { return antetScurt(u"SINTEZĂ"_s); }, pdf::Pages::FromSecond);
    deschidere.setFooter(subsol);
    pdf::Column stanga({pdf::Text(u"ROMÂNIA"_s).bold().size(9.5), pdf::Text(minister.toUpper()).bold().size(9.5),
                        pdf::Text(unitate.toUpper()).bold().size(11.5)});
    if (!o.antet.trimmed().isEmpty())
        stanga.add(pdf::Text(o.antet.trimmed()).size(8).color(kGri424));
    if (!o.cif.trimmed().isEmpty())
        stanga.add(pdf::Text(u"CIF: "_s + o.cif.trimmed()).size(8).color(kGri424));
    stanga.add(pdf::VSpace(8));
    // The expanding element takes the rest of the row, so the border closes around the number in
    // place of running across the whole column.
    stanga.add(pdf::Row({pdf::Box(pdf::Text(u"Nr. "_s + nr).bold().size(10.5)).border(0.8, kGri616).padding(4), pdf::Expanded()}));
    pdf::Column dreapta({pdf::Text(u"APROBAT,"_s).bold().size(10.5).align(pdf::Align::Center),
                         pdf::Text(u"DIRECTOR"_s).bold().size(10).align(pdf::Align::Center),
                         pdf::Text(sau(o.director, QString(30, u'_'))).size(10).align(pdf::Align::Center),
                         pdf::Text(u"Semnătura ______________________"_s).size(9).align(pdf::Align::Center),
                         pdf::Text(u"L.S."_s).size(8.5).color(kGri616).align(pdf::Align::Center),
                         pdf::Text(aviz).size(8.5).color(kGri616).align(pdf::Align::Center)});
    deschidere.add(pdf::Row({stanga.flex(5), pdf::HSpace(20), dreapta.flex(3)}));
    deschidere.add(pdf::VSpace(16));
    deschidere.add(pdf::Text(u"ORARUL UNITĂȚII DE ÎNVĂȚĂMÂNT"_s).bold().size(20).align(pdf::Align::Center));
    deschidere.add(pdf::Text(u"Anul școlar "_s + an).bold().size(12).align(pdf::Align::Center));
    deschidere.add(pdf::Text(u"Valabil începând cu data de "_s + sau(o.valabil, QString(14, u'_'))).size(10).align(pdf::Align::Center));
    deschidere.add(pdf::VSpace(10));
    if (faraCadru > 0) {
        deschidere.add(pdf::Box(pdf::Text(u"ATENȚIE: "_s + QString::number(faraCadru) + u" "_s + (faraCadru == 1 ? u"oră nu are"_s : u"ore nu au"_s)
                                          + u" cadru didactic atribuit (marcate cu roșu „— fără cadru —”)."_s)
                                    .bold()
                                    .size(9)
                                    .color(kRosu))
                           .background(QColor::fromRgba(0xFFFDE2E2))
                           .padding(6));
        deschidere.add(pdf::VSpace(8));
    }
    pdf::Table sinteza({pdf::TableColumn::fixed(24), pdf::TableColumn::flex(), pdf::TableColumn::fixed(48), pdf::TableColumn::fixed(58),
                        pdf::TableColumn::fixed(62)});
    sinteza.grid(pdf::GridStyle::Full, 0.5, kRegula).cellPadding(3).textStyle(8).headingStyle(kSlate, Qt::white, true, 8);
    sinteza.repeatHeading(true).zebra(QColor::fromRgba(0xFFF5F5F5));
    sinteza.heading({pdf::Cell(u"Nr."_s), pdf::Cell(u"Clasa"_s), pdf::Cell(u"Schimbul"_s), pdf::Cell(u"Ore / săpt."_s),
                     pdf::Cell(u"Cadre didactice"_s)});
    for (qsizetype i = 0; i < clase.size(); ++i) {
        // A set, so a teacher with several lessons in the class counts once. The CNP is trimmed as
        // in the teacher list, which keeps the two views in agreement.
        QSet<QString> cnp;
        for (const QJsonObject &s : clase[i].sloturi)
            if (!json::text(s, u"cnp_profesor").trimmed().isEmpty())
                cnp.insert(json::text(s, u"cnp_profesor").trimmed());
        sinteza.row({pdf::Cell(QString::number(i + 1)), pdf::Cell(clase[i].nume), pdf::Cell(QString::number(clase[i].schimb)),
                     pdf::Cell(_fmtOreNum(_oreSapt(clase[i].sloturi))), pdf::Cell(QString::number(cnp.size()))});
    }
    // Reading guide for the printed pages. The lines about colours, the second shift and the
    // teacher list appear under the same conditions as those features, so a change to a condition
    // here must be made where the feature is drawn too.
    QStringList cum{u"Câte o secțiune pentru fiecare zi (luni–vineri): pe rânduri clasele, pe coloane orele, cu intervalul orar în capul coloanei."_s,
                    u"În fiecare căsuță: disciplina (îngroșat) și cadrul didactic."_s};
    if (o.colorat)
        cum.append(u"Culoarea căsuței este a disciplinei — aceeași disciplină are aceeași culoare în tot documentul."_s);
    cum.append(u"[S1] / [S2] — oră o dată la două săptămâni (săptămâna impară / pară)."_s);
    cum.append(u"Mai multe discipline în aceeași căsuță — ore ținute în paralel, pe grupe (gr. = grupa)."_s);
    if (schimburi.size() == 2)
        cum.append(u"Clasele din schimbul 2 au tabel separat, cu intervalele orare ale schimbului 2."_s);
    if (o.listaCadre)
        cum.append(u"La final: lista cadrelor didactice, cu orele din orar pe fiecare zi."_s);
    pdf::Column cumCol({pdf::Text(u"Cum se citește"_s).bold().size(10.5)});
    for (const QString &c : cum)
        cumCol.add(pdf::Text(u"• "_s + c).size(8.5));
    deschidere.add(pdf::Row({pdf::Column({pdf::Text(u"Sinteză pe clase"_s).bold().size(10.5), sinteza}).flex(3), pdf::HSpace(18), cumCol.flex(2)}));

    // One section per day that has lessons.
    for (qsizetype z = 0; z < kZilePdf.size(); ++z) {
        const QString zi = kZilePdf[z];
        bool are = false;
        for (const ClasaTiparita &c : std::as_const(clase))
            for (const QJsonObject &s : c.sloturi)
                are = are || json::text(s, u"ziua") == zi;
        // No flow is opened for a day without lessons, so it leaves neither a blank page nor a
        // header.
        if (!are)
            continue;
        pdf::Flow &f = doc->addFlow(pdf::PageSetup::a4Landscape(24).withMargins(QMarginsF(24, 20, 24, 18)));
        const QString titlu = kNumeZilePdf[z].toUpper();
        f.setHeader([antetScurt, titlu](const pdf::PageInfo &) { return antetScurt(titlu); });
        f.setFooter(subsol);
        bool primul = true;
        for (int schimb : std::as_const(schimburi)) {
            // The second shift starts on a new page; the flag keeps a break from coming before the
            // first table.
            if (!primul)
                f.add(pdf::PageBreak());
            primul = false;
            // Points into `clase`, which is complete by now and is read through std::as_const, so
            // the list does not detach and the pointers stay good.
            QList<const ClasaTiparita *> aleSchimbului;
            int ore = 1;
            QHash<int, QList<QString>> intervale;
            for (const ClasaTiparita &c : std::as_const(clase))
                if (c.schimb == schimb) {
                    aleSchimbului.append(&c);
                    // Looks at the lessons of the whole week, not just of this day. Thus a shift
                    // has the same number of columns and the same intervals in the grid of each
                    // day.
                    for (const QJsonObject &s : c.sloturi) {
                        const int k = intPdf(s.value(u"ordine_ora"_s));
                        ore = std::max(ore, k);
                        // Each slot adds its interval once, as a vote for the heading of that
                        // hour.
                        intervale[k].append(hhmm(s.value(u"ora_start"_s)) + u"–"_s + hhmm(s.value(u"ora_stop"_s)));
                    }
                }
            if (schimburi.size() == 2) {
                f.add(pdf::VSpace(4));
                f.add(pdf::Text(titlu + u" — schimbul "_s + QString::number(schimb)).bold().size(10));
                f.add(pdf::VSpace(3));
            }
            QList<pdf::TableColumn> coloane{pdf::TableColumn::fixed(64)};
            for (int k = 1; k <= ore; ++k)
                coloane.append(pdf::TableColumn::flex());
            pdf::Table t(coloane);
            t.grid(pdf::GridStyle::Full, 0.5, kRegula).repeatHeading(true);
            QList<pdf::Cell> antet{pdf::Cell(pdf::Text(schimburi.size() == 1 ? u"Clasa"_s : QString(u"Clasa (sch. "_s + QString::number(schimb) + u")"_s))
                                                 .bold().size(8.5).color(Qt::white).align(pdf::Align::Center))
                                       .fill(kSlate)};
            for (int k = 1; k <= ore; ++k) {
                pdf::Column h({pdf::Text(u"Ora "_s + QString::number(k)).bold().size(8.5).color(Qt::white).align(pdf::Align::Center)});
                // value() does not insert, so an hour without lessons gives an empty list and its
                // heading shows the number alone.
                const QList<QString> &iv = intervale.value(k);
                if (!iv.isEmpty()) {
                    // The most frequent interval, the first met on a tie.
                    QString ales;
                    qsizetype max = 0;
                    // Strictly greater, so an equal count does not replace the earlier choice.
                    // With "08:00–08:50" three times and "08:00–08:45" once, the first is printed
                    // with a count of 3.
                    for (const QString &x : iv)
                        if (iv.count(x) > max) {
                            max = iv.count(x);
                            ales = x;
                        }
                    h.add(pdf::Text(ales).size(6.5).color(kGriEticheta).align(pdf::Align::Center));
                }
                antet.append(pdf::Cell(h).fill(kSlate));
            }
            t.heading(antet);
            // Classes of the shift without lessons on this day keep their row, with empty cells.
            for (const ClasaTiparita *c : std::as_const(aleSchimbului)) {
                QList<pdf::Cell> rand{pdf::Cell(pdf::Text(c->nume).bold().size(8.5)).fill(kGriEticheta).valign(pdf::VAlign::Middle)};
                for (int k = 1; k <= ore; ++k) {
                    QList<QJsonObject> sl;
                    for (const QJsonObject &s : c->sloturi)
                        if (json::text(s, u"ziua") == zi && intPdf(s.value(u"ordine_ora"_s)) == k)
                            sl.append(s);
                    rand.append(celula(sl, o.colorat));
                }
                t.row(rand);
            }
            f.add(t);
            f.add(pdf::VSpace(8));
        }
    }

    // Closing section.
    pdf::Flow &inchidere = doc->addFlow(pdf::PageSetup::a4Landscape(28).withMargins(QMarginsF(28, 20, 28, 18)));
    // The section exists even without the list, because the signatures are printed in it; its
    // short header then has an empty title.
    const QString titluFinal = o.listaCadre ? u"CADRE DIDACTICE"_s : QString();
    inchidere.setHeader([antetScurt, titluFinal](const pdf::PageInfo &) { return antetScurt(titluFinal); });
    inchidere.setFooter(subsol);
    if (o.listaCadre) {
        inchidere.add(pdf::Text(u"Cadrele didactice și orele din orar"_s).bold().size(12));
        inchidere.add(pdf::VSpace(4));
        QList<pdf::TableColumn> coloane{pdf::TableColumn::fixed(24), pdf::TableColumn::flex(2.2), pdf::TableColumn::flex(2.6),
                                        pdf::TableColumn::flex(2.6)};
        for (int i = 0; i < 5; ++i)
            coloane.append(pdf::TableColumn::fixed(34));
        coloane.append(pdf::TableColumn::fixed(44));
        pdf::Table t(coloane);
        t.grid(pdf::GridStyle::Full, 0.5, kRegula).cellPadding(3).textStyle(7.8).headingStyle(kSlate, Qt::white, true, 8);
        t.repeatHeading(true).zebra(QColor::fromRgba(0xFFF5F5F5));
        t.heading({pdf::Cell(u"Nr."_s), pdf::Cell(u"Numele și prenumele"_s), pdf::Cell(u"Disciplina / disciplinele"_s), pdf::Cell(u"Clasele"_s),
                   pdf::Cell(u"Lun"_s), pdf::Cell(u"Mar"_s), pdf::Cell(u"Mie"_s), pdf::Cell(u"Joi"_s), pdf::Cell(u"Vin"_s), pdf::Cell(u"Total"_s)});
        for (qsizetype i = 0; i < cadre.size(); ++i) {
            // Sorted on a copy, in plain text order. The classes beside it stay in the order in
            // which they were met, which is that of the summary.
            QStringList disc = cadre[i].disc;
            std::sort(disc.begin(), disc.end());
            QList<pdf::Cell> rand{pdf::Cell(QString::number(i + 1)), pdf::Cell(cadre[i].nume), pdf::Cell(disc.join(u", "_s)),
                                  pdf::Cell(cadre[i].clase.join(u", "_s))};
            for (const QString &zi : kZilePdf) {
                QList<QJsonObject> peZi;
                for (const QJsonObject &s : cadre[i].sl)
                    if (json::text(s, u"ziua") == zi)
                        peZi.append(s);
                // A dash marks a day without lessons, so it is not read as a missing value. A day
                // with two weekly lessons and one [S1] lesson shows "2,5".
                rand.append(pdf::Cell(peZi.isEmpty() ? u"–"_s : _fmtOreNum(_oreSapt(peZi))));
            }
            // Summed from the full list of slots and not from the five day columns.
            rand.append(pdf::Cell(_fmtOreNum(_oreSapt(cadre[i].sl))));
            t.row(rand);
        }
        inchidere.add(t);
        inchidere.add(pdf::VSpace(4));
        inchidere.add(pdf::Text(u"Orele o dată la două săptămâni (S1/S2) se numără cu 0,5."_s).size(7.5).color(kGri616));
    }
    // Comes after the list when there is one, so the signatures close the document in both cases.
    inchidere.add(semnaturi(o.director, o.intocmit));
    return doc;
}

QByteArray GenOrarPdfService::orarUnitate(const OptiuniUnitate &o, const pdf::Fonts &fonturi)
{
    return documentUnitate(o, fonturi)->toPdf();
}
