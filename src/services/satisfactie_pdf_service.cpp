/*
 * Lays out a satisfaction-questionnaire report as an A4 PDF and saves it. genereaza runs pdf in
 * the background and stores the bytes; pdf first has verificaForma reject JSON of the wrong kind,
 * because the page builders then read it with Qt conversions that turn a wrong kind into an empty
 * value without complaint. The fields are gathered once in a SatDate, which the page functions
 * only read. Each page function opens its own flow through satSectiune and fills it with nodes
 * made by the small block builders, so the order of calls in pdf is the order in which sections
 * are added. Colours for scores come from the public static methods, which share one five-step
 * palette.
 */
#include "services/satisfactie_pdf_service.h"

#include "core/cadre/student_detail_logic.h"
#include "core/ceas.h"
#include "core/chestionare/teste_rezultate.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/background_task.h"
#include "platform/system/standard_folders.h"

#include <QColor>
#include <QMarginsF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// QRgb constants are written 0xAARRGGBB, so a leading FF is fully opaque; satCuloare turns them
// into the QColor the layout calls take.
constexpr QRgb kSatTeal = 0xFF00796B;
constexpr QRgb kSatText = 0xFF263238;
constexpr QRgb kSatGri = 0xFF546E7A;
constexpr QRgb kSatStins = 0xFF90A4AE;
constexpr QRgb kSatCard = 0xFFFAFAFA;
// Used twice: as the margin of the cover's page setup in pdf, and in satCoperta to work out the
// drawing area left inside it. Both must use the same value or the cover no longer fits its page.
constexpr qreal kSatMargineCoperta = 56.69;
// Both scales share their five colours, red to green.
constexpr QRgb kSatCuloriTrepte[] = {0xFFE57373, 0xFFFFB74D, 0xFFFFD54F, 0xFF81C784, 0xFF4CAF50};

// The global score's band, 0 (below 40) to 4 (85 and above).
int satTreaptaScor(double procent)
{
    // Each threshold reached adds one, so the result stays within 0 to 4 and can index a
    // five-entry table for whatever score comes in. 75 reaches 40, 60 and 75 and gives 3; 74.9
    // gives 2; a negative score gives 0 and anything above 100 still gives 4.
    int treapta = 0;
    for (const double prag : {40.0, 60.0, 75.0, 85.0})
        treapta += procent >= prag;
    return treapta;
}

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores. The cover's
// shadow and pale circles, such as 0x22FFFFFF, would turn opaque without it.
QColor satCuloare(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// Single exit for every shape error, so all of them reach the user in the same sentence. The
// two-argument arg fills both places in one pass, so a key that itself contains "%2" is left as it
// is.
[[noreturn]] void satFormaGresita(const QString &cheie, const QString &fel)
{
    throw AppError(u"Raportul primit nu poate fi citit: „%1” trebuie să fie %2."_s.arg(cheie, fel));
}

// An absent value passes: the builders treat a missing object as an empty one. Only a value that
// is present and of another kind throws.
void satCereObiect(const QJsonValue &v, const QString &cheie)
{
    if (!json::isAbsent(v) && !v.isObject())
        satFormaGresita(cheie, u"un obiect"_s);
}

void satCereNumar(const QJsonValue &v, const QString &cheie)
{
    if (!json::isAbsent(v) && !v.isDouble())
        satFormaGresita(cheie, u"un număr"_s);
}

// Absent and empty lists pass. With deObiecte set, one element that is not an object is enough to
// throw; otherwise the elements are not looked at, since satTexte turns each of them into text.
void satCereLista(const QJsonValue &v, const QString &cheie, bool deObiecte)
{
    if (json::isAbsent(v))
        return;
    if (!v.isArray())
        satFormaGresita(cheie, u"o listă"_s);
    if (deObiecte)
        for (const QJsonValue &e : v.toArray())
            if (!e.isObject())
                satFormaGresita(cheie, u"o listă de obiecte"_s);
}

QString satText(const QJsonObject &o, QStringView cheie)
{
    return json::text(o, cheie);
}

// A missing key gives an empty list, which the cards answer with their own fallback line. Elements
// that are not strings are kept in the form json::textForm gives them.
QStringList satTexte(const QJsonObject &o, QStringView cheie)
{
    QStringList out;
    for (const QJsonValue &v : o.value(cheie).toArray())
        out << json::textForm(v);
    return out;
}

// HSL worked in doubles (QColor keeps 16-bit channels, a shade off after rounding).
double satCanalHsl(double p, double q, double t)
{
    // The callers pass the hue plus or minus a third, so t leaves the 0 to 1 range by a third at
    // most and one turn brings it back: hue 0 gives -1/3 for blue, which becomes 2/3.
    t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Goes from RGB to HSL, multiplies the lightness by the factor and comes back, keeping hue,
// saturation and alpha. For 0xFFE57373 and 0.62: lightness 0.675 becomes 0.418, saturation stays
// 0.687, so q is 0.705 and p is 0.131; red takes q (180), green and blue take p (33), giving
// 0xFFB42121.
QRgb satTon(QRgb rgba, double factor)
{
    const double r = qRed(rgba) / 255.0, g = qGreen(rgba) / 255.0, b = qBlue(rgba) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    // A grey has no hue, and its zero spread would be a divisor below, so h and s keep their
    // zeros.
    if (mx > mn) {
        const double d = mx - mn;
        s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        // The hue is first counted in sixths of the circle, starting from the strongest channel.
        // Adding 6 when green is below blue keeps it from going negative on the red side.
        h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
        h /= 6;
    }
    // A factor above 1 can push the lightness past the top; clamped, it ends at white instead of
    // giving channels out of range.
    const double l2 = std::clamp(l * factor, 0.0, 1.0);
    const double q = l2 < 0.5 ? l2 * (1 + s) : l2 + s - l2 * s;
    const double p = 2 * l2 - q;
    const auto canal = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    if (s == 0)
        return qRgba(canal(l2), canal(l2), canal(l2), qAlpha(rgba));
    return qRgba(canal(satCanalHsl(p, q, h + 1.0 / 3)), canal(satCanalHsl(p, q, h)), canal(satCanalHsl(p, q, h - 1.0 / 3)),
                 qAlpha(rgba));
}

// --- blocks

pdf::Node satTitluSectiune(const QString &titlu)
{
    return pdf::Row({pdf::Box().size(4, 22).background(satCuloare(kSatTeal)), pdf::HSpace(8),
                     pdf::Text(titlu).bold().size(18).color(satCuloare(kSatTeal)).flex()})
        .crossAlign(pdf::CrossAlign::Center);
}

pdf::Node satNota(const QString &text)
{
    return pdf::Text(text).italic().size(10).color(satCuloare(kSatGri));
}

// The circle is a square box whose radius is half its side. Without content it is a plain dot,
// used for bullets and for the cover's decoration; with content, that node is centred in it.
pdf::Node satCerc(qreal diametru, QRgb culoare, const pdf::Node &continut = pdf::Node())
{
    pdf::Box cerc = continut.isNull() ? pdf::Box() : pdf::Box(continut);
    cerc.size(diametru, diametru).radius(diametru / 2).background(satCuloare(culoare));
    if (!continut.isNull())
        cerc.alignContent(pdf::Align::Center, pdf::VAlign::Middle);
    return cerc;
}

// The label column has a fixed width, so the values line up from row to row although each row is
// laid out on its own.
pdf::Node satMetaRow(const QString &eticheta, const QString &valoare, bool bold = false)
{
    return pdf::Box(pdf::Row({pdf::Box(pdf::Text(eticheta).size(9).color(satCuloare(kSatGri)).letterSpacing(0.8))
                                  .width(110),
                              pdf::Text(valoare).size(12).bold(bold).color(satCuloare(kSatText)).flex()})
                        .crossAlign(pdf::CrossAlign::Center))
        .padding(3, 0);
}

// The accent colour ties together the badge, title, dots and border. An empty list still yields a
// card, with the sentence in gol in place of the items, so the reader sees that the topic was
// considered.
pdf::Node satCardSectiune(const QString &titlu, QRgb culoare, const QString &insigna, const QStringList &itemi,
                          const QString &gol)
{
    pdf::Column col;
    col.spacing(8);
    col.add(pdf::Row({satCerc(24, culoare, pdf::Text(insigna).bold().size(13).color(Qt::white)), pdf::HSpace(10),
                      pdf::Text(titlu).bold().size(13).color(satCuloare(culoare)).flex()})
                .crossAlign(pdf::CrossAlign::Center));
    // Rows are aligned at the top so that the bullet stays by the first line of an item that
    // wraps; the 5 points of padding above the dot bring it down from the top edge towards the
    // middle of that line.
    for (const QString &item : itemi)
        col.add(pdf::Row({pdf::Box(satCerc(5, culoare)).padding(QMarginsF(0, 5, 0, 0)), pdf::HSpace(8),
                          pdf::Text(item).size(11).color(satCuloare(kSatText)).lineSpacing(2).flex()})
                    .crossAlign(pdf::CrossAlign::Start));
    if (itemi.isEmpty())
        col.add(pdf::Text(gol).italic().size(10).color(satCuloare(kSatStins)));
    return pdf::Box(col)
        .background(satCuloare(kSatCard))
        .border(0.8, satCuloare(culoare))
        .radius(10)
        .padding(14)
        .unbreakable();
}

// A bar drawn without asking for its width: the fill and the rest share the track by flex.
pdf::Node satBara(int numar, int maxim, QRgb culoare)
{
    pdf::Row parti;
    // With numar 3 and maxim 8 the parts get flex 3 and 5, so the fill covers three eighths. At 0
    // only the empty part is added and at the maximum only the fill, so no part ever has a flex of
    // 0. The caller keeps maxim at 1 or more, so the row has at least one part.
    if (numar > 0)
        parti.add(pdf::Box().height(14).radius(3).background(satCuloare(culoare)).flex(numar));
    if (maxim - numar > 0)
        parti.add(pdf::Box().height(14).flex(maxim - numar));
    return pdf::Box(parti).height(14).radius(3).background(satCuloare(0xFFECEFF1));
}

// One question's card: wording, mean, number of answers and five bars. The bars are scaled to the
// most chosen option of this question, not to the number of pupils, so lengths can't be compared
// between two cards; the counts at the right of the bars can.
pdf::Node satGrafiIntrebare(const QJsonObject &s)
{
    // The last word is short so that every label keeps to its 56-point column.
    static const QStringList cuvinte = {u"Deloc"_s, u"Puțin"_s, u"Neutru"_s, u"Mult"_s, u"Fof. mult"_s};
    const double medie = s.value(u"medie").toDouble(0);
    // Printed as received and not checked against the sum of the bars.
    const QString n = json::isAbsent(s.value(u"n")) ? u"0"_s : satText(s, u"n");
    const QJsonObject distributie = s.value(u"distributie").toObject();
    int numere[5];
    int maxim = 0;
    for (int v = 1; v <= 5; ++v) {
        // The keys are the digits "1" to "5"; a missing one counts as 0 and other keys are
        // ignored. Fractions are cut, so 2.7 becomes 2, and a negative count becomes 0 because
        // satBara needs a flex that is not negative.
        numere[v - 1] = std::max(0, int(std::trunc(distributie.value(QString::number(v)).toDouble(0))));
        maxim = std::max(maxim, numere[v - 1]);
    }
    // With no answers at all, a maximum of 1 gives each bar one empty part, so the tracks are
    // still drawn. With counts 0, 1, 4, 8, 2 the maximum is 8 and the bar for 4 is half full.
    if (maxim == 0)
        maxim = 1;
    pdf::Column col;
    col.add(pdf::Row({pdf::Text(satText(s, u"enunt")).bold().size(12).color(satCuloare(kSatText)).flex(), pdf::HSpace(8),
                      pdf::Box(pdf::Text(QString::number(medie, 'f', 2) + u"/5"_s).bold().size(10).color(Qt::white))
                          .background(satCuloare(SatisfactiePdfService::culoareLikert(medie)))
                          .radius(4)
                          .padding(3, 6)})
                .crossAlign(pdf::CrossAlign::Start));
    col.add(pdf::VSpace(4));
    col.add(pdf::Text(n + u" răspunsuri"_s).italic().size(9).color(satCuloare(kSatGri)));
    col.add(pdf::VSpace(8));
    for (int v = 1; v <= 5; ++v) {
        col.add(pdf::Row({pdf::Box(pdf::Text(u"%1. %2"_s.arg(v).arg(cuvinte[v - 1])).size(9).color(satCuloare(kSatGri)))
                              .width(56),
                          satBara(numere[v - 1], maxim, SatisfactiePdfService::culoareLikert(v)).flex(), pdf::HSpace(6),
                          pdf::Box(pdf::Text(QString::number(numere[v - 1]))
                                       .bold()
                                       .size(10)
                                       .color(satCuloare(kSatText))
                                       .align(pdf::Align::End))
                              .width(24)})
                    .crossAlign(pdf::CrossAlign::Center));
        if (v < 5)
            col.add(pdf::VSpace(4));
    }
    return pdf::Box(col).background(satCuloare(kSatCard)).radius(10).padding(12).unbreakable();
}

// The type sets both label and colour. It is compared exactly, so an absent, unknown or
// differently capitalised type ends up as neutral instead of failing.
pdf::Node satCitat(const QJsonObject &c)
{
    const QString tip = json::isAbsent(c.value(u"tip")) ? u"neutru"_s : satText(c, u"tip");
    QRgb culoare = 0xFF90A4AE;
    QString eticheta = u"NEUTRU"_s;
    if (tip == u"pozitiv") {
        culoare = 0xFF4CAF50;
        eticheta = u"POZITIV"_s;
    } else if (tip == u"constructiv") {
        culoare = 0xFFE57373;
        eticheta = u"CONSTRUCTIV"_s;
    }
    return pdf::Box(pdf::Column({pdf::Row({pdf::Box(pdf::Text(eticheta).size(8).color(Qt::white).letterSpacing(0.5))
                                               .background(satCuloare(culoare))
                                               .radius(3)
                                               .padding(2, 6),
                                           pdf::Expanded()}),
                                 pdf::VSpace(6),
                                 pdf::Text(u'"' + satText(c, u"text") + u'"')
                                     .italic()
                                     .size(13)
                                     .color(satCuloare(kSatText))
                                     .lineSpacing(3)}))
        .background(satCuloare(kSatCard))
        .border(0.8, satCuloare(culoare))
        .radius(10)
        .padding(14)
        .unbreakable();
}

// The badge and bullets take the given colour and the background is the same hue darkened by
// tonInchis, so one argument themes the whole block. An empty list shows a dash, which keeps the
// three blocks of satRecomandari in place whatever the report holds.
pdf::Node satBlocRecomandari(const QString &titlu, const QString &orizont, QRgb culoare, const QStringList &itemi)
{
    pdf::Column col;
    col.spacing(8);
    col.add(pdf::Row({pdf::Box(pdf::Text(titlu.toUpper()).size(10).color(Qt::white).letterSpacing(0.8))
                          .background(satCuloare(culoare))
                          .radius(4)
                          .padding(3, 8),
                      pdf::HSpace(8), pdf::Text(orizont).italic().size(9).color(satCuloare(0xFF455A64)).flex()})
                .crossAlign(pdf::CrossAlign::Center));
    for (const QString &item : itemi)
        col.add(pdf::Row({satCerc(14, culoare, pdf::Text(u"•"_s).size(12).color(Qt::white)), pdf::HSpace(8),
                          pdf::Text(item).size(11).color(satCuloare(kSatText)).lineSpacing(2).flex()})
                    .crossAlign(pdf::CrossAlign::Start));
    if (itemi.isEmpty())
        col.add(pdf::Text(u"—"_s).size(10).color(satCuloare(kSatStins)));
    return pdf::Box(col)
        .background(satCuloare(SatisfactiePdfService::tonInchis(culoare)))
        .radius(10)
        .padding(14)
        .unbreakable();
}

// --- pages

struct SatDate
{
    // Printed after a "v" on the cover and in the footer of the later sections.
    QString versiune;
    QString clase;
    QString profesor;
    // The moment printed on the cover; genereaza also uses it when saving, so the two agree.
    QDateTime moment;
    // The "raport" object, already through verificaForma, so the builders read it without checking
    // kinds again.
    QJsonObject raport;
    // Empty when the input has no "meta"; the cover then leaves out the optional rows and falls
    // back to 0 papers.
    QJsonObject meta;
    // Settled once in pdf, fallback included, so that the cover, the page headers and the
    // document's own title can't differ.
    QString titlu;
};

// Draws the cover as one fixed box of layers at absolute positions, all measured from the inner
// area of the page. The content column starts at 40 and is w - 80 wide, leaving 40 on either side;
// changing one of these means changing the others.
pdf::Node satCoperta(const SatDate &d)
{
    const qreal w = pdf::kA4Width - 2 * kSatMargineCoperta;
    const qreal h = pdf::kA4Height - 2 * kSatMargineCoperta;
    const double scor = d.raport.value(u"scor_global_procent").toDouble(0);
    const QRgb culoare = SatisfactiePdfService::culoareScor(scor);

    pdf::Column titlu({pdf::Text(u"RAPORT"_s).bold().size(34).color(Qt::white).letterSpacing(2),
                       pdf::Text(u"PSIHOPEDAGOGIC"_s).bold().size(34).color(Qt::white).letterSpacing(2), pdf::VSpace(8),
                       pdf::Text(u"Analiză chestionar de satisfacție"_s).size(14).color(satCuloare(0xFFB2DFDB)),
                       pdf::VSpace(20),
                       pdf::Row({pdf::Box().size(60, 3).background(satCuloare(0xFFFFC107)), pdf::Expanded()})});

    pdf::Column randuri;
    randuri.add(satMetaRow(u"CHESTIONAR"_s, d.titlu, true));
    // Discipline and chapter are optional and their rows are left out when empty; the rows for
    // title, class, teacher, number of papers and time are added in every case.
    const QString disciplina = satText(d.meta, u"disciplina");
    const QString capitol = satText(d.meta, u"capitol");
    if (!disciplina.isEmpty())
        randuri.add(satMetaRow(u"DISCIPLINA"_s, disciplina));
    if (!capitol.isEmpty())
        randuri.add(satMetaRow(u"CAPITOL"_s, capitol));
    randuri.add(satMetaRow(u"CLASĂ"_s, d.clase));
    randuri.add(satMetaRow(u"PROFESOR"_s, d.profesor));
    randuri.add(satMetaRow(u"LUCRĂRI ANALIZATE"_s,
                           json::isAbsent(d.meta.value(u"nr_lucrari")) ? u"0"_s : satText(d.meta, u"nr_lucrari")));
    randuri.add(satMetaRow(u"GENERAT LA"_s, d.moment.toString(u"dd.MM.yyyy • HH:mm"_s)));
    const pdf::Node card = pdf::Box(randuri)
                               .background(Qt::white)
                               .radius(12)
                               .shadow(satCuloare(0x22000000), 6, 0, 2)
                               .padding(18)
                               .tag(u"cardDate"_s);

    // The figure is rounded for display, while colour and verdict use the exact score: 84.6 is
    // shown as 85% but belongs to the band from 75 to 85 and gets its verdict.
    pdf::Box cercScor(pdf::Column({pdf::Text(QString::number(std::lround(scor)) + u"%"_s)
                                       .bold()
                                       .size(26)
                                       .color(Qt::white)
                                       .align(pdf::Align::Center),
                                   pdf::Text(u"satisfacție"_s).size(10).color(Qt::white).align(pdf::Align::Center)})
                          .crossAlign(pdf::CrossAlign::Center));
    cercScor.size(120, 120)
        .radius(60)
        .gradient(satCuloare(culoare), satCuloare(SatisfactiePdfService::tonDeschis(culoare)))
        .alignContent(pdf::Align::Center, pdf::VAlign::Middle);
    pdf::Column dreapta({pdf::Text(u"SCOR GLOBAL"_s).size(10).color(satCuloare(kSatGri)).letterSpacing(1), pdf::VSpace(4),
                         pdf::Text(SatisfactiePdfService::verdictScor(scor)).bold().size(16).color(satCuloare(culoare))});
    const QString interpretare = satText(d.raport, u"interpretare_scor");
    // The gap is added along with the text, so a report without an interpretation leaves no blank
    // space under the verdict.
    if (!interpretare.isEmpty()) {
        dreapta.add(pdf::VSpace(8));
        dreapta.add(pdf::Text(interpretare).size(11).color(satCuloare(kSatText)).lineSpacing(2));
    }
    const pdf::Node cardScor = pdf::Box(pdf::Row({cercScor, pdf::HSpace(18), dreapta.flex()})
                                            .crossAlign(pdf::CrossAlign::Center))
                                   .background(satCuloare(0xFFF5F5F5))
                                   .radius(12)
                                   .padding(18)
                                   .width(w - 80)
                                   .tag(u"cardScor"_s);
    const pdf::Node versiune =
        pdf::Box(pdf::Text(u"v"_s + d.versiune).size(9).color(satCuloare(kSatGri)).align(pdf::Align::End)).width(w - 80);

    pdf::Stack straturi(pdf::Box().size(w, h));
    // The backdrop is placed first so that the title and cards lie over it. The large circle
    // starts at w - 100 and is 140 wide, so it runs 40 past the right edge; the small one ends 20
    // before it.
    straturi.place(0, 0, pdf::Box().size(w, 280).diagonalGradient(satCuloare(kSatTeal), satCuloare(0xFF004D40)), w)
        .place(w + 40 - 140, 200, satCerc(140, 0x22FFFFFF), 140)
        .place(w - 20 - 40, 140, satCerc(40, 0x33FFFFFF), 40)
        .place(40, 70, titlu, w - 80)
        // The score card follows the data card: placed 180 above the foot it covered the
        // lower rows of a card with every row present.
        .place(40, 310, pdf::Column({card, pdf::VSpace(18), cardScor}), w - 80)
        .place(40, 0, pdf::Box(versiune).height(h - 30).alignContent(pdf::Align::Start, pdf::VAlign::Bottom), w - 80);
    // The clip cuts off the part of the large circle that goes beyond the box.
    return pdf::Box(straturi).size(w, h).clip();
}

// Opens a flow with the header and footer common to all sections after the cover. The flow belongs
// to the document; each caller fills it before the next one is opened.
pdf::Flow &satSectiune(pdf::Document &doc, const SatDate &d)
{
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(40));
    // Copied into the callbacks, which are stored in the flow and must not depend on how long d
    // lives.
    const QString titlu = d.titlu;
    const QString versiune = d.versiune;
    // The title is held to one line, so a long questionnaire name can't make the header taller and
    // take room from the body.
    flow.setHeader([titlu](const pdf::PageInfo &) {
        return pdf::Column({pdf::Row({pdf::Text(u"Raport psihopedagogic"_s).bold().size(10).color(satCuloare(kSatText)),
                                      pdf::HSpace(12),
                                      pdf::Text(titlu).size(9).color(satCuloare(kSatGri)).align(pdf::Align::End).maxLines(1)
                                          .flex()})
                                .crossAlign(pdf::CrossAlign::Center),
                            pdf::VSpace(8), pdf::Rule(0.8, satCuloare(0xFFE0E0E0)), pdf::VSpace(14)});
    });
    // Page number and total are read from the PageInfo given at each call, as they can't be known
    // while the section is being put together.
    flow.setFooter([versiune](const pdf::PageInfo &p) {
        return pdf::Column({pdf::VSpace(10), pdf::Rule(0.5, satCuloare(0xFFE0E0E0)), pdf::VSpace(6),
                            pdf::Row({pdf::Text(u"v"_s + versiune).size(8).color(satCuloare(kSatGri)), pdf::Expanded(),
                                      pdf::Text(u"Pagina %1/%2"_s.arg(p.number).arg(p.count))
                                          .size(8)
                                          .color(satCuloare(kSatGri))})});
    });
    return flow;
}

// Needs no condition in pdf: each of the three cards has its own sentence for an empty list, so
// the section is never blank.
void satAnaliza(pdf::Document &doc, const SatDate &d)
{
    pdf::Flow &f = satSectiune(doc, d);
    f.add(satTitluSectiune(u"Analiză detaliată"_s));
    f.add(pdf::VSpace(14));
    f.add(satCardSectiune(u"Puncte tari"_s, 0xFF4CAF50, u"+"_s, satTexte(d.raport, u"puncte_tari"),
                          u"Nu au fost identificate puncte tari specifice în răspunsuri."_s));
    f.add(pdf::VSpace(14));
    f.add(satCardSectiune(u"Oportunități de îmbunătățire"_s, 0xFFE57373, u"!"_s, satTexte(d.raport, u"puncte_slabe"),
                          u"Nu au fost identificate puncte slabe semnificative."_s));
    f.add(pdf::VSpace(14));
    f.add(satCardSectiune(u"Tendințe observate"_s, 0xFF1976D2, u"~"_s, satTexte(d.raport, u"tendinte"),
                          u"Nu există tendințe semnificative de raportat."_s));
}

// Called only with at least one question, so the heading and its note never stand alone. Questions
// keep the order of the input.
void satDistributie(pdf::Document &doc, const SatDate &d, const QJsonArray &statistici)
{
    pdf::Flow &f = satSectiune(doc, d);
    f.add(satTitluSectiune(u"Distribuție răspunsuri (Likert 1-5)"_s));
    f.add(pdf::VSpace(8));
    f.add(satNota(u"Fiecare bar reprezintă numărul de elevi care au ales o variantă; scorul mediu (albastru) este pe "
                  u"scală 1-5."_s));
    f.add(pdf::VSpace(12));
    for (const QJsonValue &s : statistici) {
        f.add(satGrafiIntrebare(s.toObject()));
        f.add(pdf::VSpace(14));
    }
}

// Holds the selected quotes and then all the free answers. pdf calls it when at least one of the
// two lists has elements, so each part has to cope with the other being empty.
void satVoci(pdf::Document &doc, const SatDate &d, const QJsonArray &citate, const QJsonArray &raspunsuri)
{
    pdf::Flow &f = satSectiune(doc, d);
    f.add(satTitluSectiune(u"Vocile elevilor"_s));
    f.add(pdf::VSpace(8));
    f.add(satNota(u"Citate reprezentative selectate din răspunsurile libere, anonimizate."_s));
    f.add(pdf::VSpace(12));
    for (qsizetype i = 0; i < citate.size(); ++i) {
        if (i > 0)
            f.add(pdf::VSpace(10));
        f.add(satCitat(citate.at(i).toObject()));
    }
    // Reached when there are free answers but no selected quotes; the note keeps the first heading
    // from standing over nothing.
    if (citate.isEmpty())
        f.add(pdf::Box(pdf::Text(u"Nu au fost extrase citate."_s).italic().size(12).color(satCuloare(kSatGri)))
                  .background(satCuloare(0xFFF5F5F5))
                  .radius(10)
                  .padding(14));
    if (raspunsuri.isEmpty())
        return;
    f.add(pdf::VSpace(18));
    f.add(satTitluSectiune(u"Toate răspunsurile libere"_s));
    f.add(pdf::VSpace(10));
    // Grouped by question so that each wording is printed once, above its answers.
    const QList<SatisfactiePdfService::GrupaRaspunsuri> grupe = SatisfactiePdfService::_grupeazaRaspunsuri(raspunsuri);
    for (qsizetype g = 0; g < grupe.size(); ++g) {
        if (g > 0)
            f.add(pdf::VSpace(12));
        pdf::Column grupa;
        grupa.spacing(4);
        grupa.add(pdf::Box(pdf::Text(grupe[g].intrebare).bold().size(12).color(satCuloare(kSatTeal)))
                      .padding(QMarginsF(0, 0, 0, 2)));
        for (const QString &r : grupe[g].raspunsuri)
            grupa.add(pdf::Box(pdf::Text(u'"' + r + u'"').size(10).color(satCuloare(kSatText)).lineSpacing(2))
                          .background(satCuloare(0xFFF5F5F5))
                          .border(0.5, satCuloare(kSatTeal))
                          .radius(6)
                          .padding(8));
        // Question and answers are added as one unbreakable column, so the question isn't parted
        // from what was said about it.
        f.add(grupa.unbreakable());
    }
}

// The three blocks go from the nearest horizon to the farthest and are drawn even when empty; the
// conclusion comes only if the report has one.
void satRecomandari(pdf::Document &doc, const SatDate &d)
{
    pdf::Flow &f = satSectiune(doc, d);
    f.add(satTitluSectiune(u"Recomandări psihopedagogice"_s));
    f.add(pdf::VSpace(14));
    f.add(satBlocRecomandari(u"Acțiuni imediate"_s, u"În următoarele lecții"_s, 0xFFE57373,
                             satTexte(d.raport, u"recomandari_imediate")));
    f.add(pdf::VSpace(10));
    f.add(satBlocRecomandari(u"Pe termen mediu"_s, u"În 2-4 săptămâni"_s, 0xFFFFB74D,
                             satTexte(d.raport, u"recomandari_termen_mediu")));
    f.add(pdf::VSpace(10));
    f.add(satBlocRecomandari(u"Strategic"_s, u"Pe termen lung"_s, 0xFF64B5F6, satTexte(d.raport, u"recomandari_strategic")));
    const QString concluzie = satText(d.raport, u"concluzie");
    if (concluzie.isEmpty())
        return;
    f.add(pdf::VSpace(18));
    f.add(satTitluSectiune(u"Concluzie"_s));
    f.add(pdf::VSpace(10));
    f.add(pdf::Box(pdf::Row({pdf::Box().size(3, 60).background(satCuloare(kSatTeal)), pdf::HSpace(12),
                             pdf::Text(concluzie).size(12).color(satCuloare(kSatText)).lineSpacing(3).flex()})
                       .crossAlign(pdf::CrossAlign::Start))
              .diagonalGradient(satCuloare(0xFFE0F2F1), satCuloare(0xFFB2DFDB))
              .radius(10)
              .padding(16)
              .unbreakable());
}

} // namespace

// Must run before anything else reads the data. Only "raport" is required; the other fields may be
// absent but not of another kind. Text fields aren't checked, since json::text handles them when
// they are read.
void SatisfactiePdfService::verificaForma(const QJsonObject &date)
{
    const QJsonValue raportV = date.value(u"raport");
    if (!raportV.isObject())
        satFormaGresita(u"raport"_s, u"un obiect"_s);
    const QJsonObject raport = raportV.toObject();
    satCereObiect(date.value(u"meta"), u"meta"_s);
    satCereLista(date.value(u"statistici"), u"statistici"_s, true);
    satCereLista(date.value(u"raspunsuri_text"), u"raspunsuri_text"_s, true);
    satCereLista(raport.value(u"citate_elevi"), u"citate_elevi"_s, true);
    // Lists of plain text: only the list itself is checked, not its elements.
    for (const QString &cheie : {u"puncte_tari"_s, u"puncte_slabe"_s, u"tendinte"_s, u"recomandari_imediate"_s,
                                 u"recomandari_termen_mediu"_s, u"recomandari_strategic"_s})
        satCereLista(raport.value(cheie), cheie, false);
    satCereNumar(raport.value(u"scor_global_procent"), u"scor_global_procent"_s);
    // The check on "statistici" above has already thrown for an element that isn't an object, so
    // toObject loses nothing here.
    for (const QJsonValue &s : date.value(u"statistici").toArray()) {
        const QJsonObject st = s.toObject();
        satCereNumar(st.value(u"medie"), u"medie"_s);
        satCereObiect(st.value(u"distributie"), u"distributie"_s);
        const QJsonObject distributie = st.value(u"distributie").toObject();
        // Every entry is checked, even under keys the chart doesn't draw: {"3": "4"} throws
        // instead of being charted as 0.
        for (auto it = distributie.begin(); it != distributie.end(); ++it)
            satCereNumar(it.value(), u"distributie"_s);
    }
}

// 82 reaches the first three thresholds, so it takes the fourth colour, 0xFF81C784.
QRgb SatisfactiePdfService::culoareScor(double p)
{
    return kSatCuloriTrepte[satTreaptaScor(p)];
}

QString SatisfactiePdfService::verdictScor(double p)
{
    // One verdict for each band of satTreaptaScor, lowest first. A new threshold there needs a new
    // entry here and in the palette, or the index runs past the end.
    static const QStringList verdicte{u"Nivel scăzut — necesită intervenție"_s, u"Sub mediu — oportunități clare"_s,
                                      u"Satisfăcător — ajustări punctuale"_s, u"Bun — menținerea direcției"_s,
                                      u"Excelent — de replicat"_s};
    return verdicte.at(satTreaptaScor(p));
}

// The band from teste::treaptaLikert is used as an index without a check, so it has to stay within
// the palette's five entries.
QRgb SatisfactiePdfService::culoareLikert(double v)
{
    return kSatCuloriTrepte[teste::treaptaLikert(v)];
}

// Keeps the hue and saturation and takes 62% of the lightness.
QRgb SatisfactiePdfService::tonInchis(QRgb culoare)
{
    return satTon(culoare, 0.62);
}

// Used for the second colour of the score circle's gradient. 0xFFFFD54F goes from a lightness of
// 0.65 to 0.85; a colour that starts above about 0.77 ends up white.
QRgb SatisfactiePdfService::tonDeschis(QRgb culoare)
{
    return satTon(culoare, 1.3);
}

// Groups appear in the order in which their question is first met, and answers keep their input
// order. Answers (A, x), (B, y), (A, z) give A with x and z, then B with y. Repeated answers are
// kept.
QList<SatisfactiePdfService::GrupaRaspunsuri> SatisfactiePdfService::_grupeazaRaspunsuri(const QJsonArray &raspunsuri)
{
    QList<GrupaRaspunsuri> grupe;
    for (const QJsonValue &v : raspunsuri) {
        const QJsonObject r = v.toObject();
        const QString intrebare = satText(r, u"intrebare");
        const QString text = satText(r, u"text");
        // An answer with no question has no heading to go under, and an empty text would print as
        // a bare pair of quotes.
        if (intrebare.isEmpty() || text.isEmpty())
            continue;
        // Questions match only if their text is identical; a difference in case or spacing starts
        // another group.
        auto it = std::find_if(grupe.begin(), grupe.end(), [&](const GrupaRaspunsuri &g) { return g.intrebare == intrebare; });
        // Appending may move the list's storage, so the iterator is taken again from insert before
        // it is used below.
        if (it == grupe.end())
            it = grupe.insert(grupe.end(), GrupaRaspunsuri{intrebare, {}});
        it->raspunsuri << text;
    }
    return grupe;
}

// Builds the whole document in the calling thread and returns its bytes. It reads no clock and
// writes no file: the time comes in as a parameter.
QByteArray SatisfactiePdfService::pdf(const QString &versiune, const QString &clase, const QJsonObject &date,
                                      const QString &profesor, const QDateTime &moment)
{
    // First, so that bad input throws before any layout work is done.
    verificaForma(date);
    SatDate d;
    d.versiune = versiune;
    d.clase = clase;
    d.profesor = profesor;
    d.moment = moment;
    d.raport = date.value(u"raport").toObject();
    d.meta = date.value(u"meta").toObject();
    d.titlu = json::isAbsent(d.meta.value(u"chestionar_titlu")) ? u"Chestionar satisfacție"_s
                                                                : satText(d.meta, u"chestionar_titlu");
    pdf::Document doc;
    doc.setTitle(u"Raport psihopedagogic — "_s + d.titlu);
    doc.setFonts(pdf::Fonts::robotoRegularOnly());
    // The cover has a flow of its own, with its own margin and without the header and footer that
    // satSectiune sets.
    pdf::Flow &coperta = doc.addFlow(pdf::PageSetup::a4Portrait(kSatMargineCoperta));
    coperta.add(satCoperta(d));
    satAnaliza(doc, d);
    // Charts and voices are left out when there is nothing to show, so the shortest report is
    // cover, analysis and recommendations.
    const QJsonArray statistici = date.value(u"statistici").toArray();
    if (!statistici.isEmpty())
        satDistributie(doc, d, statistici);
    const QJsonArray citate = d.raport.value(u"citate_elevi").toArray();
    const QJsonArray raspunsuri = date.value(u"raspunsuri_text").toArray();
    if (!citate.isEmpty() || !raspunsuri.isEmpty())
        satVoci(doc, d, citate, raspunsuri);
    satRecomandari(doc, d);
    return doc.toPdf();
}

// The parameter raport is the whole input object that pdf receives as date, with "raport", "meta"
// and the lists inside it, not the inner report alone. Parameters are taken by value because the
// coroutine is suspended while the layout runs, and references to the caller's objects might not
// outlive that.
QCoro::Task<QString> SatisfactiePdfService::genereaza(QString versiune, QString clase, QJsonObject raport,
                                                      QString profesor)
{
    // Read once, before the layout starts, so that the time on the cover and the one used for
    // saving are the same however long the work takes.
    const QDateTime acum = ceas::acum();
    // A talkative class takes seconds to lay out (bench/satisfactie_raport): off the UI thread.
    auto lucru = [versiune, clase, raport, profesor, acum] { return pdf(versiune, clase, raport, profesor, acum); };
    // The lambda owns copies of all it needs, so the background work doesn't rely on this frame.
    // The task can only be moved, hence the std::move on awaiting it.
    QCoro::Task<QByteArray> inFundal = platform::inBackground(std::move(lucru));
    const QByteArray bytes = co_await std::move(inFundal);
    // Made here with its parents, so that a folder that cannot be made reaches the caller.
    const QString folder = platform::documentsFolder() + u"/Rapoarte"_s;
    // Saving comes last, when the bytes are complete, so a report that fails its checks leaves no
    // file behind.
    co_return elev_detaliu::salveazaFisa(bytes, u"raport_psihopedagogic"_s, folder, acum);
}
