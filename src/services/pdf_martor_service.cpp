/*
 * Produces a questionnaire as one PDF with two sections: the pupil's copy, then the marking scheme
 * with the correct options shown and a points table. genereazaPdfMartor checks the fonts,
 * downloads the pictures one at a time into a Date, stamps it and hands it to _compune, which does
 * no network work; the result leaves as base64 text. A downloaded body passes through
 * _imagineDinRaspuns, where SVG is filtered for references and turned into PNG. Question and
 * option texts go through _cleanLatex and _richText, which agree on characters 1 to 4 as marks for
 * superscripts and subscripts.
 */
#include "services/pdf_martor_service.h"

#include "core/format_ro.h"

#include "platform/net/http_client.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_layout.h"
#include "platform/system/app_error.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QColor kAlbastruMartor{0x15, 0x65, 0xC0};
const QColor kRosuMartor{0xC6, 0x28, 0x28};
const QColor kGriMartor{0x75, 0x75, 0x75};
const QColor kVerdeMartor{0x2E, 0x7D, 0x32};
const QColor kAlbastruInchisMartor{0x0D, 0x47, 0xA1};

constexpr qsizetype kMaxSvgMartor = 1024 * 1024;

QString decodeazaMartor(const QByteArray &bytes)
{
    // Malformed sequences become U+FFFD rather than failing.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

// A tick drawn as a path, for a face without U+2713.
const QByteArray kBifaSvgMartor =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
    "<path d='M1.5 5.2 L4 7.7 L8.6 2.3' fill='none' stroke='#388E3C' stroke-width='1.6' "
    "stroke-linecap='round' stroke-linejoin='round'/></svg>";

// Asks the face itself for the tick, because ordinary text drawing could borrow the glyph from
// another font. The answer picks between a text tick and the drawn path in intrebareMartor.
bool faceAreBifaMartor()
{
    const pdf::Fonts fonts = pdf::Fonts::robotoRegularOnly();
    return QRawFont::fromFont(QFont(fonts.regularFamily)).supportsCharacter(QChar(0x2713));
}

QString dataMartor(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDateTime t2 = t.isValid() ? t : QDateTime::fromString(text, Qt::ISODate);
    return t2.isValid() ? t2.toString(u"dd.MM.yyyy HH:mm"_s) : text;
}

// Position 0 gives A and 3 gives D. The options and the points table both letter by position
// through here, which keeps the two in step.
QString literaMartor(qsizetype pozitie)
{
    return QString(QChar(char16_t(65 + pozitie)));
}

pdf::Text textBogatMartor(const QString &text, bool bold, qreal size, const QColor &color = Qt::black)
{
    pdf::Text t;
    for (const pdf::Span &s : PdfMartorService::_richText(text, bold, size, color))
        t.add(s);
    return t;
}

// The colour depends on fel itself: a text containing "BAREM" is red, anything else blue, so
// renaming that section in _compune also changes its colour.
pdf::Node antetMartor(const QString &titluDocument, const QString &profesor, const QString &moment,
                      const QString &fel)
{
    pdf::Column stanga({pdf::Text(fel).size(14).bold().color(fel.contains(u"BAREM"_s) ? kRosuMartor : kAlbastruMartor),
                        pdf::Text(titluDocument).size(10).bold()});
    pdf::Column dreapta({pdf::Text(u"Profesor: "_s + profesor).size(9).align(pdf::Align::End),
                         pdf::Text(u"Generat: "_s + moment).size(9).color(kGriMartor).align(pdf::Align::End)});
    dreapta.crossAlign(pdf::CrossAlign::End);
    pdf::Row rand({stanga.flex(), dreapta});
    rand.mainAlign(pdf::MainAlign::SpaceBetween).crossAlign(pdf::CrossAlign::Center).spacing(12);
    return pdf::Column({rand, pdf::VSpace(8), pdf::Rule(1, QColor(0xBD, 0xBD, 0xBD)), pdf::VSpace(12)});
}

pdf::Node subsolMartor(const pdf::PageInfo &p)
{
    return pdf::Column({pdf::VSpace(8), pdf::Text(u"Pagina %1 / %2"_s.arg(p.number).arg(p.count))
                                            .size(8)
                                            .color(QColor(0x9E, 0x9E, 0x9E))
                                            .align(pdf::Align::End)});
}

pdf::Node casetaInfoMartor(const PdfMartorService::Date &d)
{
    pdf::Column linii({pdf::Text(u"Chestionar: "_s + d.titlu).size(11).bold(), pdf::VSpace(4),
                       pdf::Text(u"Disciplina: "_s + d.disciplina).size(10),
                       pdf::Text(u"Perioada: "_s + dataMartor(d.inceput) + u" - "_s + dataMartor(d.sfarsit)).size(10)});
    // The count of the launch, never a fixed figure; none before a launch (the editor's preview).
    linii.add(pdf::Text(u"Destinatari: "_s + format_ro::plural(d.destinatari.value_or(0), u"elev"_s, u"elevi"_s)).size(10));
    return pdf::Box(linii)
        .background(QColor(0xE3, 0xF2, 0xFD))
        .border(1, QColor(0x90, 0xCA, 0xF9))
        .radius(6)
        .padding(12);
}

// The exception is not caught in _compune or genereazaPdfMartor, so one undecodable picture stops
// the whole document, unlike a failed download, which only leaves the picture out.
pdf::Node imagineMartor(const QByteArray &bytes, qreal inaltime, qreal stanga)
{
    pdf::Image img(bytes);
    if (!img.isValid())   // passed the sniffing test but does not decode
        throw AppError(u"Imagine care nu poate fi citită în PDF."_s);
    img.height(inaltime);
    // Fitted to the box's height, centred across the width left beside the indent.
    return pdf::Row({pdf::HSpace(stanga), pdf::Box(img).alignContent(pdf::Align::Center).flex()});
}

// Draws one question for either section; p counts from 0 and is printed from 1. With cuRaspunsuri
// false, este_corecta has no effect on the output, so right and wrong options look alike.
// bifaInFace matters only for a correct option that is being shown.
pdf::Node intrebareMartor(qsizetype p, const IntrebareDB &q, const PdfMartorService::Imagini &imagini,
                          bool cuRaspunsuri, bool bifaInFace)
{
    const bool multipla = q.tip_intrebare == u"checkbox"_s;
    pdf::Column coloana;
    pdf::Node insigna = pdf::Box(pdf::Text(QString::number(p + 1)).size(10).bold().color(QColor(0x6A, 0x1B, 0x9A))
                                     .align(pdf::Align::Center))
                            .size(24, 24)
                            .radius(12)
                            .background(QColor(0xF3, 0xE5, 0xF5))
                            .alignContent(pdf::Align::Center, pdf::VAlign::Middle);
    pdf::Column enunt({textBogatMartor(q.enunt, true, 10), pdf::VSpace(2),
                       pdf::Text((multipla ? u"Alegere multipla"_s : u"Alegere unica"_s) + u" — "_s
                                 + PdfMartorService::_formatPunctaj(q.punctaj_intrebare) + u" pct"_s)
                           .size(8)
                           .color(kGriMartor)});
    coloana.add(pdf::Row({insigna, pdf::HSpace(8), enunt.flex()}));
    if (imagini.intrebari.contains(q.id)) {
        coloana.add(pdf::VSpace(6));
        // The indent of 32 is the 24-wide badge plus the gap of 8, which lines the picture up with
        // the question's text. Pictures that came from SVG get a height of 80, others 200.
        coloana.add(imagineMartor(imagini.intrebari.value(q.id), imagini.intrebariDinSvg.contains(q.id) ? 80 : 200, 32));
    }
    coloana.add(pdf::VSpace(6));
    for (qsizetype i = 0; i < q.optiuni.size(); ++i) {
        const OptiuneDB &o = q.optiuni[i];
        const bool corecta = cuRaspunsuri && o.este_corecta;
        pdf::Box litera(pdf::Text(literaMartor(i)).size(8).bold()
                            .color(corecta ? kVerdeMartor : kGriMartor)
                            .align(pdf::Align::Center));
        litera.size(16, 16)
            .border(1, corecta ? QColor(0x43, 0xA0, 0x47) : QColor(0xBD, 0xBD, 0xBD))
            .background(corecta ? QColor(0xC8, 0xE6, 0xC9) : QColor(0xF5, 0xF5, 0xF5))
            .alignContent(pdf::Align::Center, pdf::VAlign::Middle);
        // Half of the 16-unit side turns the square into a circle, so single-choice options look
        // like radio buttons and multiple-choice ones like check boxes.
        if (!multipla)
            litera.radius(8);
        pdf::Text eticheta = textBogatMartor(o.eticheta, corecta, 9, corecta ? kVerdeMartor : QColor(Qt::black));
        pdf::Row rand({pdf::HSpace(32), litera, pdf::HSpace(6)});
        // The tick joins the label as a last span when the face has the glyph; otherwise the SVG
        // path follows the label as its own item in the row.
        if (corecta && bifaInFace) {
            eticheta.add(pdf::Span(u" ✓"_s).size(10).bold().color(QColor(0x38, 0x8E, 0x3C)));
            rand.add(eticheta.flex());
        } else if (corecta) {
            pdf::Svg bifa(kBifaSvgMartor);
            bifa.size(10, 10);
            rand.add(eticheta.flex());
            rand.add(pdf::HSpace(3));
            rand.add(bifa);
        } else {
            rand.add(eticheta.flex());
        }
        rand.crossAlign(pdf::CrossAlign::Center);
        coloana.add(pdf::VSpace(3));
        coloana.add(rand);
        if (imagini.optiuni.contains(o.id)) {
            coloana.add(pdf::VSpace(3));
            // 54 = 32 + 16 + 6: the left space, the letter box and its gap, which places the
            // picture under the option's text.
            coloana.add(imagineMartor(imagini.optiuni.value(o.id), imagini.optiuniDinSvg.contains(o.id) ? 30 : 60, 54));
        }
    }
    return pdf::Box(coloana).border(1, QColor(0xE0, 0xE0, 0xE0)).radius(4).padding(10).margin(
        QMarginsF(0, 0, 0, 12));
}

// Lists each question's correct letters, such as "A, C", and sums the points. A question with no
// correct option keeps its row with an empty middle cell.
pdf::Node centralizatorMartor(const QList<IntrebareDB> &intrebari)
{
    pdf::Column c({pdf::VSpace(8), pdf::Text(u"CENTRALIZATOR PUNCTAJE"_s).size(12).bold().color(kAlbastruInchisMartor),
                   pdf::VSpace(8), pdf::Rule(1, QColor(0xBD, 0xBD, 0xBD)), pdf::VSpace(8)});
    pdf::Table t({pdf::TableColumn::fixed(50), pdf::TableColumn::flex(), pdf::TableColumn::fixed(70)});
    t.grid(pdf::GridStyle::Full, 0.5, QColor(0xE0, 0xE0, 0xE0))
        .headingStyle(kAlbastruMartor, Qt::white, true, 9)
        .textStyle(9)
        .zebra(QColor(0xFA, 0xFA, 0xFA))
        .cellPadding(5);
    const QMarginsF p6(6, 6, 6, 6);
    t.heading({pdf::Cell(u"Nr."_s).align(pdf::Align::Center).padding(p6),
               pdf::Cell(u"Variante corecte"_s).padding(p6),
               pdf::Cell(u"Punctaj"_s).align(pdf::Align::End).padding(p6)});
    double total = 0;
    for (qsizetype i = 0; i < intrebari.size(); ++i) {
        const IntrebareDB &q = intrebari[i];
        QStringList litere;
        for (qsizetype j = 0; j < q.optiuni.size(); ++j)
            if (q.optiuni[j].este_corecta)
                litere << literaMartor(j);
        total += q.punctaj_intrebare;
        t.row({pdf::Cell(QString::number(i + 1)).align(pdf::Align::Center),
               pdf::Cell(litere.join(u", "_s)).bold().color(kVerdeMartor),
               pdf::Cell(PdfMartorService::_formatPunctaj(q.punctaj_intrebare)).align(pdf::Align::End)});
    }
    t.row({pdf::Cell(QString()).padding(p6),
           pdf::Cell(u"TOTAL"_s).bold().size(10).color(kAlbastruInchisMartor).padding(p6),
           pdf::Cell(PdfMartorService::_formatPunctaj(total)).bold().size(10).color(kAlbastruInchisMartor)
               .align(pdf::Align::End).padding(p6)},
          QColor(0xE3, 0xF2, 0xFD));
    c.add(t);
    return c;
}

} // namespace

// Whole values drop the decimals and others get two: 2 prints "2" and 2.5 prints "2.50". The
// finite test and the 1e15 bound keep the cast to qint64 in range; larger, infinite or NaN values
// take the last line.
QString PdfMartorService::_formatPunctaj(double punctaj)
{
    if (std::isfinite(punctaj) && punctaj == std::floor(punctaj) && std::abs(punctaj) < 1e15)
        return QString::number(static_cast<qint64>(punctaj));
    return QString::number(punctaj, 'f', 2);
}

// Turns simple LaTeX into plain text by ordered replacements, leaving superscripts between
// characters 1 and 2 and subscripts between 3 and 4. The order matters: known commands must be
// replaced before comanda deletes whatever commands remain, or \alpha would vanish.
QString PdfMartorService::_cleanLatex(QString t)
{
    // A word character here is ASCII only: Qt's \w would take every letter.
    static const QRegularExpression sus1(uR"(\^\{([^}]+)\})"_s);
    static const QRegularExpression sus2(uR"(\^([A-Za-z0-9_]))"_s);
    static const QRegularExpression jos1(uR"(_\{([^}]+)\})"_s);
    static const QRegularExpression jos2(uR"(_([A-Za-z0-9_]))"_s);
    static const QRegularExpression fractie(uR"(\\frac\{([^}]+)\}\{([^}]+)\})"_s);
    static const QRegularExpression acolade(uR"((?<!\\)[{}])"_s);
    static const QRegularExpression comanda(uR"(\\([A-Za-z]+))"_s);
    // Scripts go first, so that their braces are gone when the fraction pattern runs; its groups
    // cannot contain "}". \frac{x^{2}}{3} thus matches and becomes x, a raised 2, then "/3".
    t.replace(sus1, u"\u0001\\1\u0002"_s);
    // Without braces only one character is raised, as in LaTeX: x^10 raises the 1 and leaves the 0
    // on the line.
    t.replace(sus2, u"\u0001\\1\u0002"_s);
    t.replace(jos1, u"\u0003\\1\u0004"_s);
    t.replace(jos2, u"\u0003\\1\u0004"_s);
    static const QList<std::pair<QString, QString>> simple{
        {uR"(\cdot)"_s, u"*"_s},   {uR"(\times)"_s, u"x"_s},    {uR"(\div)"_s, u"/"_s},
        {uR"(\pm)"_s, u"+/-"_s},   {uR"(\leq)"_s, u"<="_s},     {uR"(\geq)"_s, u">="_s},
        {uR"(\neq)"_s, u"!="_s},   {uR"(\approx)"_s, u"~"_s},   {uR"(\infty)"_s, u"inf"_s},
        {uR"(\pi)"_s, u"pi"_s},    {uR"(\alpha)"_s, u"alpha"_s}, {uR"(\beta)"_s, u"beta"_s},
        {uR"(\gamma)"_s, u"gamma"_s}, {uR"(\delta)"_s, u"delta"_s}, {uR"(\theta)"_s, u"theta"_s},
        {uR"(\lambda)"_s, u"lambda"_s}, {uR"(\mu)"_s, u"mu"_s}, {uR"(\omega)"_s, u"omega"_s},
        {uR"(\sqrt)"_s, u"sqrt"_s},
    };
    for (const auto &[gasit, inlocuit] : simple)
        t.replace(gasit, inlocuit);
    t.replace(fractie, u"\\1/\\2"_s);
    t.replace(uR"(\left)"_s, QString());
    t.replace(uR"(\right)"_s, QString());
    t.replace(uR"(\,)"_s, u" "_s);
    t.replace(uR"(\;)"_s, u" "_s);
    // Only the opening part is removed here; the closing brace is left for acolade below.
    t.replace(uR"(\text{)"_s, QString());
    t.replace(uR"(\mathrm{)"_s, QString());
    t.replace(acolade, QString());
    // The raw string holds two backslashes, the LaTeX line break; single ones stay for comanda on
    // the next line.
    t.replace(uR"(\\)"_s, QString());
    t.replace(comanda, QString());
    return t.trimmed();
}

// Cleans the text, rewrites Unicode scripts with the same marks, then cuts the string at the
// marks. "H₂O" becomes three spans: "H", a subscript "2" and "O". Text without marks, even empty
// text, gives exactly one span.
QList<pdf::Span> PdfMartorService::_richText(const QString &text, bool bold, qreal size, const QColor &color)
{
    QString t = _cleanLatex(text);
    static const QRegularExpression susUnicode(u"[⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿⁱˣ]+"_s);
    static const QRegularExpression josUnicode(u"[₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎]+"_s);
    // susDin and susIn are read in parallel, as are josDin and josIn: position n in one translates
    // to position n in the other. A character added to a pattern must also be added to its two
    // strings, or indexOf returns -1 and in.at is called out of range.
    static const QString susDin = u"⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿⁱˣ"_s;
    static const QString susIn = u"0123456789+-=()nix"_s;
    static const QString josDin = u"₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎"_s;
    static const QString josIn = u"0123456789+-=()"_s;
    const auto inlocuieste = [&t](const QRegularExpression &re, const QString &din, const QString &in, QChar start,
                                  QChar stop) {
        QString out;
        qsizetype ultim = 0;
        for (auto it = re.globalMatch(t); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(t).sliced(ultim, m.capturedStart() - ultim);
            out += start;
            for (const QChar c : m.captured())
                out += in.at(din.indexOf(c));
            out += stop;
            ultim = m.capturedEnd();
        }
        out += QStringView(t).sliced(ultim);
        t = out;
    };
    inlocuieste(susUnicode, susDin, susIn, QChar(1), QChar(2));
    inlocuieste(josUnicode, josDin, josIn, QChar(3), QChar(4));

    const auto simplu = [&](const QString &s) { return pdf::Span(s).size(size).bold(bold).color(color); };
    if (!t.contains(QChar(1)) && !t.contains(QChar(3)))
        return {simplu(t)};
    QList<pdf::Span> out;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c == QChar(1) || c == QChar(3)) {
            const QChar inchis = c == QChar(1) ? QChar(2) : QChar(4);
            const qsizetype sf = t.indexOf(inchis, i + 1);
            if (sf < 0) {   // an opening mark alone is dropped
                ++i;
                continue;
            }
            // For "x", mark 1, "2", mark 2 the values are i = 1 and sf = 3: mid(2, 1) takes the
            // "2" and scanning resumes at 4, past the closing mark.
            pdf::Span s = simplu(t.mid(i + 1, sf - i - 1));
            if (c == QChar(1))
                s.superscript();
            else
                s.subscript();
            out.append(s);
            i = sf + 1;
            continue;
        }
        qsizetype sf = i;
        while (sf < t.size() && t.at(sf) != QChar(1) && t.at(sf) != QChar(3))
            ++sf;
        out.append(simplu(t.mid(i, sf - i)));
        i = sf;
    }
    return out;
}

bool PdfMartorService::_isPng(const QByteArray &b)
{
    return b.size() >= 9 && b.startsWith("\x89PNG");
}

bool PdfMartorService::_isJpeg(const QByteArray &b)
{
    return b.size() >= 4 && b.startsWith("\xFF\xD8\xFF");
}

// Reads the first 200 bytes, so "<svg" may follow a short comment; the cut may split a multibyte
// character, which the decoding tolerates. "<?xml" alone also passes, and _svgToPng then decides
// whether it is a drawing.
bool PdfMartorService::_isSvg(const QByteArray &b)
{
    const QString inceput = decodeazaMartor(b.left(200)).trimmed();
    return inceput.startsWith(u"<svg"_s) || inceput.startsWith(u"<?xml"_s) || inceput.contains(u"<svg"_s);
}

namespace {

// One pass of the cleaning below.
QString faraReferinteOData(const QString &text)
{
    // A DOCTYPE may declare entities that name local or UNC files.
    static const QRegularExpression doctype(uR"(<!DOCTYPE(?:[^\[>]|\[[^\]]*\])*>)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entitate(uR"(<!ENTITY[^>]*>)"_s, QRegularExpression::CaseInsensitiveOption);
    // A processing instruction ends at "?>" only: a ">" inside it does not end it.
    static const QRegularExpression foaieStil(uR"(<\?xml-stylesheet.*?\?>)"_s, QRegularExpression::CaseInsensitiveOption
                                                                              | QRegularExpression::DotMatchesEverythingOption);
    QString t = text;
    t.remove(doctype);
    t.remove(entitate);
    t.remove(foaieStil);
    // An href (any prefix) keeps only a data: value; an <image> without one goes whole.
    static const QRegularExpression href(uR"(\s[A-Za-z_][\w.-]*:href\s*=\s*("[^"]*"|'[^']*')|\shref\s*=\s*("[^"]*"|'[^']*'))"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression esteData(uR"(^["']\s*data:)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression imagine(uR"(<image\b[^>]*?(?:/>|>.*?</image\s*>))"_s,
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    QString fara;
    qsizetype ultim = 0;
    for (auto it = imagine.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        fara += QStringView(t).sliced(ultim, m.capturedStart() - ultim);
        // The first href in the element decides: a data: value keeps the image, another value or
        // none drops it with its content. Further hrefs in a kept image are still filtered by the
        // loop below.
        const QRegularExpressionMatch h = href.match(m.captured());
        // A prefixed attribute such as xlink:href lands in group 1, a plain href in group 2; the
        // value keeps its quotes, which esteData expects.
        const QString valoare = h.hasMatch() ? (h.captured(1).isEmpty() ? h.captured(2) : h.captured(1)) : QString();
        if (h.hasMatch() && esteData.match(valoare).hasMatch())
            fara += m.captured();
        ultim = m.capturedEnd();
    }
    fara += QStringView(t).sliced(ultim);
    QString out;
    ultim = 0;
    // Runs over the text left by the image step and drops each matched href whose value is not
    // data:, along with the space before it. That includes references within the drawing, such as
    // href="#a".
    for (auto it = href.globalMatch(fara); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(fara).sliced(ultim, m.capturedStart() - ultim);
        const QString valoare = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (esteData.match(valoare).hasMatch())
            out += m.captured();
        ultim = m.capturedEnd();
    }
    out += QStringView(fara).sliced(ultim);
    return out;
}

} // namespace

// An empty result means refusal, either for size or because the eighth pass still changed
// something. Text with nothing to remove comes back after one pass, since the first result equals
// the trimmed input.
QByteArray PdfMartorService::_svgFaraReferinte(const QByteArray &svg)
{
    if (svg.size() > kMaxSvgMartor)
        return {};
    // An XML declaration is only valid at the very start.
    QString t = decodeazaMartor(svg).trimmed();
    // What a pass takes out can join its neighbours into a new reference ("hr" + a removed
    // attribute + "ef=..."): passes until nothing changes; an image still changing is refused.
    for (int trecere = 0; trecere < 8; ++trecere) {
        QString curat = faraReferinteOData(t);
        if (curat == t)
            return curat.toUtf8();
        t = std::move(curat);
    }
    return {};
}

// Returns a PNG 400 pixels wide, or nullopt when the SVG is refused, invalid, without a size or
// cannot be stored.
std::optional<QByteArray> PdfMartorService::_svgToPng(const QByteArray &svg)
{
    const QByteArray curat = _svgFaraReferinte(svg);
    if (curat.isEmpty())
        return std::nullopt;
    QSvgRenderer renderer(curat);
    if (!renderer.isValid())
        return std::nullopt;
    const QSizeF marime = renderer.defaultSize();
    // The negated comparisons catch NaN along with zero and negative sizes; the width is a divisor
    // below.
    if (!(marime.width() > 0) || !(marime.height() > 0))
        return std::nullopt;
    // 200 × 100 scales by 2 to 400 × 200. 100 × 1000 scales by 4 to a height of 4000, which the
    // clamp holds at 2000; the drawing keeps its proportions and only its upper part fits.
    const qreal s = 400.0 / marime.width();
    const int inaltime = std::clamp(static_cast<int>(std::lround(marime.height() * s)), 1, 2000);
    QImage imagine(400, inaltime, QImage::Format_ARGB32_Premultiplied);
    if (imagine.isNull())
        return std::nullopt;
    // A new QImage has undefined pixels, so it must be cleared before painting.
    imagine.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&imagine);
        renderer.render(&p, QRectF(0, 0, 400, marime.height() * s));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagine.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

// Judges the content, not a declared type. A status other than 200, a body under 50 bytes or an
// unknown format gives nullopt. The flag in the result is true for converted SVG and later selects
// the smaller print heights.
std::optional<PdfMartorService::ImageResult> PdfMartorService::_imagineDinRaspuns(int status, const QByteArray &body)
{
    if (status != 200 || body.size() < 50)
        return std::nullopt;
    if (_isPng(body) || _isJpeg(body))
        return ImageResult{body, false};
    if (_isSvg(body)) {
        if (std::optional<QByteArray> png = _svgToPng(body))
            return ImageResult{std::move(*png), true};
    }
    return std::nullopt;
}

// A failure, including an exception from the request, ends as nullopt, so a missing picture does
// not stop the document.
QCoro::Task<std::optional<PdfMartorService::ImageResult>> PdfMartorService::_downloadImageWithType(QString url,
                                                                                                   Antete headers)
{
    try {
        net::HttpClient client({.connectTimeout = 10s, .receiveTimeout = 10s, .sendTimeout = 10s,
                                .statusRule = net::status::any()});
        net::HttpRequest cerere;
        cerere.url = url;
        cerere.headers = std::move(headers);
        cerere.responseType = net::ResponseType::Bytes;
        cerere.totalTimeout = 10s;
        const net::HttpReply reply = co_await client.send(std::move(cerere));
        co_return _imagineDinRaspuns(reply.status, reply.raw);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Each section gets its own flow and so its own header. The pictures and the time must already be
// in d, since nothing is fetched or stamped here.
void PdfMartorService::_compune(pdf::Document &doc, const Date &d)
{
    doc.setTitle(u"Martor: "_s + d.titluDocument);
    doc.setAuthor(d.profesor);
    doc.setFonts(pdf::Fonts::robotoRegularOnly());
    const bool bifa = faceAreBifaMartor();
    const QString moment = d.generat.toString(u"dd.MM.yyyy HH:mm"_s);
    const pdf::PageSetup pagina = pdf::PageSetup::a4Portrait(40);
    const auto sectiune = [&](const QString &fel) -> pdf::Flow & {
        pdf::Flow &flow = doc.addFlow(pagina);
        flow.setHeader([titlu = d.titluDocument, profesor = d.profesor, moment, fel](const pdf::PageInfo &) {
            return antetMartor(titlu, profesor, moment, fel);
        });
        flow.setFooter(&subsolMartor);
        return flow;
    };

    pdf::Flow &elev = sectiune(u"CHESTIONAR ELEV"_s);
    elev.add(casetaInfoMartor(d));
    elev.add(pdf::VSpace(16));
    for (qsizetype i = 0; i < d.intrebari.size(); ++i)
        elev.add(intrebareMartor(i, d.intrebari[i], d.imagini, false, bifa));

    pdf::Flow &barem = sectiune(u"BAREM EVALUARE"_s);
    barem.add(pdf::Box(pdf::Text(u"DOCUMENT CONFIDENTIAL — Raspunsurile corecte sunt marcate cu verde"_s)
                           .size(10)
                           .bold()
                           .color(kRosuMartor))
                  .background(QColor(0xFF, 0xEB, 0xEE))
                  .border(1, QColor(0xE5, 0x73, 0x73))
                  .radius(6)
                  .padding(10)
                  .margin(QMarginsF(0, 0, 0, 16)));
    for (qsizetype i = 0; i < d.intrebari.size(); ++i)
        barem.add(intrebareMartor(i, d.intrebari[i], d.imagini, true, bifa));
    barem.add(pdf::VSpace(20));
    barem.add(centralizatorMartor(d.intrebari));
}

// sfarsit stands before inceput in the parameters and both are QString, so a swapped call
// compiles. By-value parameters live in the coroutine frame and stay valid across each co_await.
QCoro::Task<QString> PdfMartorService::genereazaPdfMartor(Antete headers, QString titlu, QString disciplina,
                                                          QString sfarsit, UrlDupaId urlIntrebare,
                                                          UrlDupaId urlOptiune, QString inceput,
                                                          QList<IntrebareDB> intrebari, QString profesor,
                                                          QString titluDocument, std::optional<qint64> destinatari)
{
    pdf::Fonts::robotoRegularOnly();   // a missing face fails before any request
    // The initialisation is positional and takes inceput before sfarsit, the reverse of the
    // parameters. The pictures and the time are filled in further down.
    Date d{titlu, disciplina, inceput, sfarsit, intrebari, profesor, titluDocument, {}, {}, destinatari};
    for (const IntrebareDB &q : intrebari) {
        if (q.are_imagine) {
            // Downloads run one after another; a nullopt leaves no entry in the map, and
            // intrebareMartor then prints the question without a picture.
            if (std::optional<ImageResult> r = co_await _downloadImageWithType(urlIntrebare(q.id), headers)) {
                d.imagini.intrebari.insert(q.id, r->bytes);
                if (r->dinSvg)
                    d.imagini.intrebariDinSvg.insert(q.id);
            }
        }
        for (const OptiuneDB &o : q.optiuni) {
            if (!o.are_imagine)
                continue;
            if (std::optional<ImageResult> r = co_await _downloadImageWithType(urlOptiune(o.id), headers)) {
                d.imagini.optiuni.insert(o.id, r->bytes);
                if (r->dinSvg)
                    d.imagini.optiuniDinSvg.insert(o.id);
            }
        }
    }
    // Taken after the downloads, so the printed time is that of the layout and not of the request.
    d.generat = QDateTime::currentDateTime();
    pdf::Document doc;
    _compune(doc, d);
    // Base64 is pure ASCII, so fromLatin1 loses nothing; the text is about a third longer than the
    // PDF.
    co_return QString::fromLatin1(doc.toPdf().toBase64());
}
