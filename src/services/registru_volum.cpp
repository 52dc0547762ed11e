/*
 * Turns pupil records into register pages and fits each page to one sheet. The block builders take
 * a Stil, whose factor scales text and gaps, so the same page can be built again at a smaller
 * size. documentVolum measures each build in a throwaway document and places the chosen one on a
 * fixed page. genereaza calls the volume's own document function, which comes back to
 * documentVolum, then saves the bytes through scrie and returns the path with the names of the
 * pupils whose pages were cut.
 */
#include "services/registru_volum.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace registru_volum {

namespace {

const QColor kGri = QColor::fromRgba(0xFF616161);
const QMarginsF kMarginiCoperta(28, 26, 28, 26);
const QMarginsF kMarginiElev(28, 26, 28, 20);
// Measuring, centring and drawing the cover's box all use this width; the measured height holds
// for this width alone.
const qreal kLatimeCoperta = 330;
// Text is shrunk step by step down to this share of its size before a page is cut.
const QList<qreal> kScale{1.0, 0.95, 0.9, 0.85, 0.8};

// Lays the node out alone, without margins, and reads the height of the tagged box around it. Only
// the first tagged item is read, so the page is 100000 high to keep the node in one piece. The
// fonts must be those of the final document, or the height would not match; a layout with no
// tagged item gives 0.
qreal inaltime(const Fonts &fonturi, const Node &n, qreal latime)
{
    Document d;
    d.setFonts(fonturi);
    d.addFlow(PageSetup{QSizeF(latime, 100000), QMarginsF(0, 0, 0, 0)}).add(Box(n).tag(u"masura"_s));
    const QList<PlacedItem> l = d.layout(Document::Record::Items).tagged(u"masura"_s);
    return l.isEmpty() ? 0 : l.first().rect.height();
}

} // namespace

QString _v(const QJsonObject &m, const QString &key) { return json::textForm(m.value(key)).trimmed(); }

QString puncte(int n) { return QString(n, QChar(0x2026)); }

Node gol(qreal h, const Stil &st) { return VSpace(h * st.f); }

Node _linie(const Stil &st, const QString &eticheta, const QString &valoare, qreal fs)
{
    Text t{Span(eticheta + u' '), valoare.isEmpty() ? Span(QString(40, u'.')) : Span(valoare).bold()};
    t.size(st.s(fs));
    // The gap under the line shrinks with the text: at scale 0.8 it is 2.4 instead of 3.
    return Box(t).padding(QMarginsF(0, 0, 0, 3 * st.f));
}

// Each missing part gets its own run of ellipses, so an act with only a number still leaves room
// for series and date. With faraSerie the series is ignored and the number is marked "x)", which
// refers to the note printed by acteSiMentiuni.
Node _actEliberat(const Stil &st, const QString &titlu, const QString &serie, const QString &nr, const QString &data,
                  bool faraSerie)
{
    const QString n = nr.isEmpty() ? puncte(7) : nr;
    const QString d = data.isEmpty() ? puncte(6) : data;
    const QString detalii = faraSerie
        ? QString(u"Nr. x) "_s + n + u"   Data "_s + d)
        : u"Seria "_s + (serie.isEmpty() ? puncte(3) + u".."_s : serie) + u"  Nr "_s + n + u"   Data "_s + d;
    return Box(Column({Text(titlu).size(st.s(8)).bold().italic(), Text(detalii).size(st.s(8))}))
        .padding(QMarginsF(0, 0, 0, 6 * st.f));
}

// The box sizes do not go through st: a smaller scale shrinks the digits but not the thirteen
// boxes. The expanding item takes the rest of the width and keeps the boxes beside their label.
Node _cnpBoxes(const Stil &st, const QString &cnp)
{
    // A CNP written in groups keeps its digits in the boxes.
    Row r({Text(u"C.N.P. "_s).size(st.s(9)),
           LetterBoxes(CnpValidator::faraSeparatori(cnp), 13, 13, 14).border(0.6).textSize(st.s(9))});
    r.add(Expanded());
    r.crossAlign(CrossAlign::Center);
    return r;
}

// The cell pads its own text, so the tables that use it set their cell padding to 0. Only the
// vertical padding scales, from 2.5 down to 2 at scale 0.8, because height is what a page runs
// short of.
Cell _celTab(const Stil &st, const QString &text, qreal size, bool bold, bool stanga)
{
    return Cell(Box(Text(text).size(st.s(size)).bold(bold).align(stanga ? Align::Start : Align::Center))
                    .padding(QMarginsF(3, 2.5 * st.f, 3, 2.5 * st.f)));
}

Node textCoperta(const QString &text, qreal size, bool bold)
{
    return Text(text).size(size).bold(bold).align(Align::Center);
}

// An empty ministry falls back to a fixed name and an empty heading drops out together with its
// gap, while the unit's line is added even when empty. The result has a fixed width and a height
// that varies with the data, which is why documentVolum measures it before centring.
Node casetaCoperta(const QMap<QString, QString> &u, const QList<Node> &dupaTitlu)
{
    const QString minister = u.value(u"minister"_s).trimmed();
    const QString antet = u.value(u"antet"_s).trimmed();
    Column c;
    c.crossAlign(CrossAlign::Center);
    c.add(textCoperta((minister.isEmpty() ? u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s : minister).toUpper(), 10));
    c.add(VSpace(2));
    c.add(textCoperta(u.value(u"unitate"_s).trimmed().toUpper(), 10));
    if (!antet.isEmpty()) {
        c.add(VSpace(8));
        c.add(textCoperta(antet, 9));
    }
    c.add(VSpace(10));
    c.add(textCoperta(u"Cod SIRUES"_s, 9));
    c.add(VSpace(3));
    // The ten boxes are empty, to be filled in by hand; the expanding items on both sides centre
    // them.
    c.add(Row({Expanded(), LetterBoxes(QString(), 10, 16, 15).border(0.6), Expanded()}));
    c.add(VSpace(12));
    c.add(textCoperta(u"REGISTRU MATRICOL"_s, 15, true));
    for (const Node &n : dupaTitlu)
        c.add(n);
    return Box(c).width(kLatimeCoperta).border(0.9, Qt::black).padding(QMarginsF(20, 24, 20, 16));
}

void identitate(Column &s, const QJsonObject &e, const Stil &st)
{
    // Joins volume, page and number into one value: "3", "12" and "45" print as "3, pagina 12, Nr.
    // matricol 45". When all three are empty, _linie prints its dots.
    QString reg = _v(e, u"volum"_s);
    if (!_v(e, u"pagina"_s).isEmpty())
        reg += u", pagina "_s + _v(e, u"pagina"_s);
    if (!_v(e, u"nr_matricol"_s).isEmpty())
        reg += u", Nr. matricol "_s + _v(e, u"nr_matricol"_s);
    // Only the filled parts are joined, so a lone town or county prints without a comma.
    QStringList loc;
    for (const QString &k : {u"loc_nasterii"_s, u"judet_nasterii"_s})
        if (!_v(e, k).isEmpty())
            loc.append(_v(e, k));
    s.add(_linie(st, u"Registru matricol vol."_s, reg));
    s.add(gol(2, st));
    s.add(_linie(st, u"Numele"_s, _v(e, u"nume"_s)));
    s.add(_linie(st, u"Prenumele"_s, _v(e, u"prenume"_s)));
    s.add(gol(2, st));
    s.add(_cnpBoxes(st, _v(e, u"cnp"_s)));
    s.add(gol(4, st));
    s.add(_linie(st, u"Prenumele părinților: Tata"_s, _v(e, u"nume_tata"_s)));
    s.add(_linie(st, QString(30, u' ') + u"Mama"_s, _v(e, u"nume_mama"_s)));
    s.add(_linie(st, u"Naționalitatea"_s, _v(e, u"nationalitatea"_s)));
    s.add(_linie(st, u"Data nașterii"_s, _v(e, u"data_nasterii"_s)));
    s.add(_linie(st, u"Locul nașterii"_s, loc.join(u", "_s)));
    s.add(Text(u"(localitatea, județul)"_s).size(st.s(7)).color(kGri).align(Align::Center));
    s.add(_linie(st, u"Înscris pe baza"_s, _v(e, u"inscris_pe_baza"_s)));
}

// Adds to the column the caller has already begun, so it has to run after the volume's own acts.
// The transcript has no series and passes faraSerie; its "x)" is explained by the note below,
// which also carries the single-register number when there is one.
void acteSiMentiuni(Column &d, const QJsonObject &e, const Stil &st)
{
    const QString clase = _v(e, u"elib_foaie_clase"_s);
    const QString unic = _v(e, u"nr_registru_unic"_s);
    d.add(_actEliberat(st, u"Eliberat foaia matricolă pentru clasele "_s + (clase.isEmpty() ? puncte(6) : clase),
                       QString(), _v(e, u"elib_foaie_nr"_s), _v(e, u"elib_foaie_data"_s), true));
    d.add(_actEliberat(st, u"Eliberat duplicat al "_s + puncte(12), _v(e, u"elib_dupl_serie"_s),
                       _v(e, u"elib_dupl_nr"_s), _v(e, u"elib_dupl_data"_s)));
    d.add(gol(4, st));
    d.add(Text(u"x) Nr. din Registrul unic de eliberare a actelor de studii"_s + (unic.isEmpty() ? QString() : u": "_s + unic))
              .size(st.s(7)));
    d.add(gol(6, st));
    d.add(Text(u"M E N Ț I U N I"_s).size(st.s(9)).bold().align(Align::Center));
    d.add(Text(u"(premii, olimpiade/concursuri, sancțiuni, amânări, transferări, reluări studii etc.)"_s)
              .size(st.s(7))
              .align(Align::Center));
    d.add(gol(3, st));
    d.add(Text(_v(e, u"mentiuni"_s)).size(st.s(8)));
}

// Upper-casing makes the test independent of letter case. The search text stops before the last
// letter of "generală", so the name matches with or without its diacritic; "Purtarea" has to be
// the whole text.
bool randBold(const QJsonObject &r)
{
    const QString d = json::textForm(r.value(u"disc"_s)).toUpper();
    return d.contains(u"MEDIA GENERAL"_s) || d == u"PURTAREA"_s;
}

QList<QJsonObject> randuriRezultate(const QString &json)
{
    QList<QJsonObject> out;
    if (json.isEmpty())
        return out;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (!d.isObject())
        return out;
    const QJsonValue disc = d.object().value(u"discipline"_s);
    if (!disc.isArray())
        return out;
    const QJsonArray a = disc.toArray();
    for (const QJsonValue &v : a) {
        // One element that is not an object drops the whole list, rows already read included, so
        // the page does not show part of the results as if they were complete.
        if (!v.isObject())
            return {};
        out.append(v.toObject());
    }
    return out;
}

// The table has one column for the subject, one per key and one for difference exams. Every row
// has to supply that many cells in that order, so k.etichete must be as long as k.chei.
Node paginaRezultate(const QJsonObject &e, const Stil &st, const Node &casetaTransfer, const ColoaneRezultate &k)
{
    QList<QJsonObject> randuri = randuriRezultate(_v(e, u"note_anuale_json"_s));
    // Pads with empty records: 12 subjects and a minimum of 18 give 6 blank rows, while 20
    // subjects stay 20.
    while (randuri.size() < k.randuriMinime)
        randuri.append(QJsonObject());
    QList<TableColumn> coloane{TableColumn::flex(k.flexDisciplina)};
    for (qsizetype i = 0; i < k.chei.size(); ++i)
        coloane.append(TableColumn::flex(k.flexClasa));
    coloane.append(TableColumn::flex(k.flexDiferenta));
    Table t(coloane);
    t.grid(GridStyle::Full, 0.6).cellPadding(0).verticalAlign(VAlign::Middle);
    QList<Cell> cap{_celTab(st, u"DISCIPLINELE DE ÎNVĂȚĂMÂNT"_s, 8, true)};
    for (const QString &c : k.etichete)
        cap.append(_celTab(st, c, k.marimeEticheta, true));
    cap.append(_celTab(st, u"Examene de diferență"_s, k.marimeDiferenta, true));
    t.row(cap);
    const auto rand = [&](const QJsonObject &r, bool bold) {
        const QString disc = json::textForm(r.value(u"disc"_s));
        QList<Cell> celule{_celTab(st, disc.isEmpty() ? u" "_s : disc, 8, bold, true)};
        for (const QString &c : k.chei)
            celule.append(_celTab(st, json::textForm(r.value(c)), 8));
        celule.append(_celTab(st, json::textForm(r.value(u"dif"_s)), 8));
        return celule;
    };
    for (const QJsonObject &r : randuri)
        t.row(rand(r, randBold(r)));
    for (const QString &semnatura : {u"SECRETAR,"_s, u"DIRECTOR,\nL.S."_s}) {
        QList<Cell> celule{_celTab(st, semnatura, 8, true, true)};
        // Running up to and including the size adds the cell under the difference column: five
        // classes give six blanks after the label, seven cells in all.
        for (qsizetype i = 0; i <= k.chei.size(); ++i)
            celule.append(_celTab(st, u" "_s, 8));
        t.row(celule);
    }
    Column c;
    c.add(Row({Node(Text(_v(e, u"nume"_s) + u' ' + _v(e, u"prenume"_s)).size(st.s(10)).bold()).flex(1),
               Text(u"CNP "_s + _v(e, u"cnp"_s)).size(st.s(8))})
              .crossAlign(CrossAlign::Center));
    c.add(gol(4, st));
    c.add(casetaTransfer);
    c.add(gol(4, st));
    c.add(t);
    return c;
}

QByteArray documentVolum(const QString &titlu, const Node &cop, const QList<QJsonObject> &elevi,
                         ConstructorPagina para, ConstructorPagina impara, QStringList *eleviTaiati)
{
    // The same fonts measure and draw, otherwise a page found to fit could still overflow.
    const Fonts fonturi = Fonts::roboto();
    Document doc;
    doc.setTitle(titlu);
    doc.setFonts(fonturi);
    FixedPage &prima = doc.addFixedPage(PageSetup{QSizeF(kA4Width, kA4Height), kMarginiCoperta});
    const qreal hc = inaltime(fonturi, cop, kLatimeCoperta);
    // place takes millimetres while sizes are kept in points, hence the divisions. Half of the
    // space left over on each axis centres the cover.
    prima.place((kA4Width - kLatimeCoperta) / 2 / kPointsPerMm, (kA4Height - hc) / 2 / kPointsPerMm, cop,
                kLatimeCoperta / kPointsPerMm);

    const qreal latime = kA4Width - kMarginiElev.left() - kMarginiElev.right();
    // The height left for a pupil's content: the page without its margins, the gap of 4 and the
    // page number's line, the same parts that are stacked below when the page is placed.
    const qreal corp = kA4Height - kMarginiElev.top() - kMarginiElev.bottom() - 4
        - inaltime(fonturi, Text(u"0"_s).size(9), latime);
    int k = 0;
    for (const QJsonObject &e : elevi) {
        // Counting from 1 gives the first pupil pages 2 and 3 and the second 4 and 5, so the
        // printed number equals the sheet's position with the cover as page 1.
        ++k;
        bool taiat = false;
        // A pupil's page is one fixed page: never continued, only shrunk and, past the
        // smallest text, cut at the footer. The smallest text is tried second, so that a page
        // far too long is known to be cut after two layouts instead of one per step.
        const auto pagina = [&](ConstructorPagina constructor, int numar) {
            const auto incape = [&](const Node &n) { return inaltime(fonturi, n, latime) <= corp; };
            Node continut = constructor(e, Stil{kScale.first()});
            bool potrivit = incape(continut);
            if (!potrivit) {
                continut = constructor(e, Stil{kScale.last()});
                potrivit = incape(continut);
                // The largest text between the two that still fits.
                for (qsizetype i = 1; potrivit && i + 1 < kScale.size(); ++i) {
                    // Tries 0.95, 0.9 and 0.85 in turn and stops at the first that fits. If none
                    // does, the 0.8 build already in continut stays; if that one did not fit
                    // either, the loop is not entered.
                    const Node n = constructor(e, Stil{kScale[i]});
                    if (incape(n)) {
                        continut = n;
                        break;
                    }
                }
            }
            // Collected over both pages, so a pupil is listed once even when both are cut.
            taiat = taiat || !potrivit;
            FixedPage &p = doc.addFixedPage(PageSetup{QSizeF(kA4Width, kA4Height), kMarginiElev});
            // The fixed height keeps the page number at the same place under short content, and
            // the clipping stops long content from running over it.
            p.place(kMarginiElev.left() / kPointsPerMm, kMarginiElev.top() / kPointsPerMm,
                    Column({Box(continut).height(corp).clip(), VSpace(4),
                            Text(QString::number(numar)).size(9).align(Align::Center)}),
                    latime / kPointsPerMm);
        };
        pagina(para, 2 * k);
        pagina(impara, 2 * k + 1);
        if (taiat && eleviTaiati)
            eleviTaiati->append(QString(_v(e, u"nume"_s) + u' ' + _v(e, u"prenume"_s)).trimmed());
    }
    return doc.toPdf();
}

QString scrie(const QByteArray &bytes, const QString &numeFisier)
{
    // The volumes follow the one rule of the secretariat's exports: Downloads, else temporary.
    return platform::saveToDownloads(platform::safeServerFileName(numeFisier, u"Registru_matricol.pdf"_s), bytes);
}

RezultatRegistru genereaza(DocumentPdf document, const QMap<QString, QString> &dateUnitate,
                           const QList<QJsonObject> &elevi, const QString &numeFisier)
{
    RezultatRegistru r;
    // Rendering comes before writing, so an exception thrown while building the document leaves no
    // file behind.
    const QByteArray bytes = document(dateUnitate, elevi, &r.eleviTaiati);
    r.fisier = scrie(bytes, numeFisier);
    return r;
}

} // namespace registru_volum
