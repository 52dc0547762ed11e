/*
 * Lays out a pupil certificate as a PDF from a JSON record holding the objects "elev" and
 * "unitate", then has it saved and opened. The public entry trims the free texts, gets the
 * finished bytes, picks folder and file name, and passes both on to be written and shown. The page
 * is built strictly from top to bottom: the order of the calls on the flow is the printed order.
 * Several missing values become runs of underscores to be completed by hand. No state is kept
 * between calls.
 */
#include "services/pdf_secretariat_adeverinta_service.h"

#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"
#include "services/ecran_apelant.h"
#include "services/foaie_matricola_pdf_service.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

using json::text;

// The two Expanded nodes share the free width equally, which keeps the label and its eight boxes
// in the middle of the page.
Node _cifCaseteAdeverinta(const QString &cif)
{
    Row r({Text(u"C.I.F. "_s).size(11).bold(), LetterBoxes(cif, 8, 16).border(0.5).textSize(11)});
    r.crossAlign(CrossAlign::Center);
    return Row({Expanded(), r, Expanded()});
}

// Each pair is a piece of text and its bold flag. All pieces go into one Text, so they wrap
// together as a single sentence instead of standing as separate blocks. The left padding indents
// the whole paragraph, not just its first line.
Node paragraf(std::initializer_list<std::pair<QString, bool>> bucati)
{
    Text t;
    for (const auto &[s, bold] : bucati)
        t.add(Span(s).bold(bold));
    t.size(12).lineSpacing(4);
    return Box(t).padding(QMarginsF(28, 0, 0, 0));
}

// Only an empty string becomes underscores; one made of spaces is kept. Values that may be blank
// must therefore be trimmed before they get here.
QString sauLinii(const QString &v, int n)
{
    return v.isEmpty() ? QString(n, u'_') : v;
}

} // namespace

// The first numeral found as a whole word decides the level. "a VII-a B" is raised to "A VII-A B";
// VIII does not match, VII stands between a space and a hyphen, so the result is "gimnazial". An
// empty name falls through to the last return.
QString PdfSecretariatAdeverintaService::_detecteazaNivel(const QString &numeClasa)
{
    const QString n = numeClasa.toUpper();
    static const QList<std::pair<QString, QString>> tipare{
        {u"XIII"_s, u"liceal"_s},   {u"XII"_s, u"liceal"_s},    {u"XI"_s, u"liceal"_s},     {u"IX"_s, u"liceal"_s},
        {u"X"_s, u"liceal"_s},      {u"VIII"_s, u"gimnazial"_s}, {u"VII"_s, u"gimnazial"_s}, {u"VI"_s, u"gimnazial"_s},
        {u"V"_s, u"gimnazial"_s},   {u"IV"_s, u"primar"_s},     {u"III"_s, u"primar"_s},    {u"II"_s, u"primar"_s},
        {u"I"_s, u"primar"_s},      {u"CP"_s, u"primar"_s}};
    // Whole word: no ASCII letter, digit or "_" on either side (letters with diacritics separate).
    for (const auto &[tipar, nivel] : tipare)
        if (QRegularExpression(u"(?<![A-Za-z0-9_])"_s + tipar + u"(?![A-Za-z0-9_])"_s).match(n).hasMatch())
            return nivel;
    // Reached only when no numeral and no "CP" was found. Upper-casing keeps the diacritic, so
    // both spellings of the letter are accepted.
    if (n.contains(QRegularExpression(u"PREG[ĂA]TITOARE"_s)))
        return u"primar"_s;
    return u"zi"_s;
}

QByteArray PdfSecretariatAdeverintaService::_genereaza(std::optional<QDate> data, const QJsonObject &record,
                                                       bool frecventa, const QString &textFrecventa,
                                                       std::optional<qint64> nrInregistrare, const QString &scop)
{
    // toObject() yields an empty object when the key is missing or holds another kind of value, so
    // that alone raises no error at this point.
    const QJsonObject elev = record.value(u"elev"_s).toObject();
    const QJsonObject unitate = record.value(u"unitate"_s).toObject();
    const QString nume = text(elev, u"nume_prenume"_s);
    // Padded on the left to 13: a pupil without a CNP prints thirteen zeros; a CNP written in
    // groups prints as it was written.
    const QString cnp = (!json::isAbsent(elev.value(u"cnp_formatat"_s)) ? text(elev, u"cnp_formatat"_s) : text(elev, u"cnp"_s))
                            .rightJustified(13, u'0');
    const QString clasa = text(elev, u"nume_clasa"_s).trimmed();
    const QString an = text(record, u"an_scolar_label"_s);
    const QString minister = !json::isAbsent(unitate.value(u"minister"_s)) ? text(unitate, u"minister"_s)
                                                             : u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s;
    const QString antet = text(unitate, u"antet"_s);

    Document doc;
    doc.setTitle(u"Adeverință elev — "_s + nume);
    doc.setFonts(Fonts::roboto());
    Flow &flow = doc.addFlow(PageSetup{QSizeF(kA4Width, kA4Height), QMarginsF(40, 32, 40, 32)});
    const auto centrat = [](const QString &t, qreal size, bool bold) { return Text(t).size(size).bold(bold).align(Align::Center); };
    flow.add(centrat(u"ROMÂNIA"_s, 12, true));
    flow.add(VSpace(2));
    flow.add(centrat(minister, 12, true));
    flow.add(VSpace(8));
    flow.add(centrat(text(elev, u"unitate_pj"_s), 12, true));
    flow.add(centrat(u"(unitatea de învățământ)"_s, 8, false));
    flow.add(VSpace(4));
    flow.add(_cifCaseteAdeverinta(FoaieMatricolaPdfService::textCif(text(unitate, u"cif"_s))));
    flow.add(VSpace(4));
    // Without a header text the line is left out entirely, while the spacing around it stays.
    if (!antet.isEmpty())
        flow.add(centrat(antet, 8, false));
    flow.add(VSpace(18));
    // A missing number and a missing date each leave their own underscores, so either can be
    // filled in by hand independently of the other.
    flow.add(Text(u"Nr. "_s + (nrInregistrare ? QString::number(*nrInregistrare) : u"________"_s) + u"     Data: "_s
                  + (data ? data->toString(u"dd.MM.yyyy"_s) : QString(16, u'_')))
                 .size(11)
                 .bold());
    flow.add(VSpace(24));
    flow.add(centrat(u"A D E V E R I N Ț Ă"_s, 22, true));
    flow.add(VSpace(24));
    // The level is worked out from the same trimmed class that is printed. With an empty class the
    // sentence shows eight underscores for it and "zi" as the level.
    flow.add(paragraf({{u"Elev/a "_s, false}, {nume.toUpper(), true}, {u" având CNP: "_s, false}, {cnp, true},
                       {u" este înscris/ă în clasa "_s, false}, {sauLinii(clasa, 8), true}, {u" anul școlar "_s, false},
                       {sauLinii(an, 10), true}, {u" în învățământul de "_s, false}, {_detecteazaNivel(clasa), true},
                       {u"."_s, false}}));
    flow.add(VSpace(14));
    flow.add(paragraf({{u"Prezenta adeverință se eliberează spre a-i servi susnumitului/ei la "_s, false},
                       {sauLinii(scop, 24), true}, {u"."_s, false}}));
    flow.add(VSpace(14));
    // When the flag is false the attendance text is ignored even if given; when it is true with an
    // empty text, the sentence prints with forty underscores.
    if (frecventa)
        flow.add(paragraf({{u"Menționăm că elevul/a frecventează cursurile "_s, false},
                           {sauLinii(textFrecventa, 40), true}, {u"."_s, false}}));
    flow.add(VSpace(60));
    const auto semnatura = [&centrat](const QString &functie, const QString &n) {
        return Column({centrat(functie, 11, true), VSpace(6), centrat(n, 11, true)});
    };
    // Equal flex values give both signatures half of the width, whatever the length of the names.
    flow.add(Row({Node(semnatura(u"DIRECTOR,"_s, text(unitate, u"director"_s))).flex(1),
                  Node(semnatura(u"SECRETAR,"_s, text(unitate, u"secretar"_s))).flex(1)}));
    return doc.toPdf();
}

QString PdfSecretariatAdeverintaService::_folderTemporar()
{
    return platform::programOrDocumentsSubfolder(u"veridan3_secretariat"_s);
}

// Here `elev` is the whole record, which has its own "elev" object inside; it is passed unchanged
// to _genereaza as `record`.
QString PdfSecretariatAdeverintaService::genereazaSiPreview(EcranApelant *ecran, std::optional<QDate> data,
                                                            const QJsonObject &elev, bool frecventa,
                                                            const QString &textFrecventa,
                                                            std::optional<qint64> nrInregistrare, const QString &scop)
{
    // The bytes are built before the folder is asked for, so a failure while composing leaves no
    // file behind.
    const QByteArray bytes = _genereaza(data, elev, frecventa, textFrecventa.trimmed(), nrInregistrare, scop.trimmed());
    const QString folder = _folderTemporar();
    const QJsonValue nume = elev.value(u"elev"_s).toObject().value(u"nume_prenume"_s);
    // With no name in the record, the word "elev" takes its place in the file name.
    const QString subiect = json::isAbsent(nume) ? u"elev"_s : json::textForm(nume);
    const QString cale = QDir(folder).filePath(
        platform::documentFileName(u"ADEVERINTA"_s, subiect, u"pdf"_s, QDateTime::currentDateTime()));
    return scriePdfSiDeschide(ecran, cale, bytes);
}
