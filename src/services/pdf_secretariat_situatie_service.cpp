/*
 * Composes a pupil's yearly school record as a PDF and saves it. Data passes through three layers:
 * one lays the content into a given document, one renders that document to bytes, and one writes
 * the bytes to disk. Containers of the wrong JSON kind are refused with AppError rather than
 * printed as blanks, while absent ones count as empty. The formatting helpers turn mark and
 * absence lists into the short texts of the subjects table.
 */
#include "services/pdf_secretariat_situatie_service.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/probed_folder.h"
#include "services/absenta_motivata.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Tells a missing value from a wrong one: an absent key gives an empty object, so its fields are
// then read as missing, while any other kind throws and names the key in the message.
QJsonObject harta(const QJsonObject &json, const QString &cheie)
{
    const QJsonValue v = json.value(cheie);
    if (json::isAbsent(v))
        return {};
    if (!v.isObject())
        throw AppError(u"Date invalide pentru situația școlară: „%1”."_s.arg(cheie));
    return v.toObject();
}

// Same contract as harta, for arrays: absent means no entries, a non-array throws.
QJsonArray lista(const QJsonObject &json, const QString &cheie)
{
    const QJsonValue v = json.value(cheie);
    if (json::isAbsent(v))
        return {};
    if (!v.isArray())
        throw AppError(u"Date invalide pentru situația școlară: „%1”."_s.arg(cheie));
    return v.toArray();
}

// A mark or an absence that is not a map would vanish from an official paper: refused instead.
QJsonObject intrare(const QJsonValue &v, QStringView lista)
{
    if (!v.isObject())
        throw AppError(u"Date invalide pentru situația școlară: „%1”."_s.arg(lista));
    return v.toObject();
}

using json::text;

pdf::Node centrat(const QString &t, qreal marime, bool bold)
{
    return pdf::Text(t).size(marime).bold(bold).align(pdf::Align::Center);
}

pdf::Cell celula(const QString &t, qreal marime, bool bold = false, bool center = false)
{
    pdf::Cell c(t);
    c.size(marime).bold(bold).align(center ? pdf::Align::Center : pdf::Align::Start).valign(pdf::VAlign::Middle);
    return c;
}

// Only the bottom side has a border, so the value sits on a dashed line like a filled-in form
// field, with the small caption centred beneath it.
pdf::Node valoareCuLinie(const QString &valoare, const QString &eticheta)
{
    pdf::Box linie(pdf::Text(valoare).size(11));
    linie.padding(QMarginsF(4, 2, 4, 2)).border(pdf::Side::Bottom, 0.6, Qt::black, pdf::LineStyle::Dashed).dash(3, 3);
    return pdf::Column({linie, pdf::VSpace(2), pdf::Text(eticheta).size(8)}).crossAlign(pdf::CrossAlign::Center);
}

// Flex 4:2:2 gives the subject half of the width and the marks and absences a quarter each. An
// empty list still yields the table with its heading row.
pdf::Node tabelDiscipline(const QJsonArray &discipline)
{
    pdf::Table t({pdf::TableColumn::flex(4), pdf::TableColumn::flex(2), pdf::TableColumn::flex(2)});
    t.grid(pdf::GridStyle::Full, 0.5, Qt::black)
        .cellPadding(4)
        .textStyle(9)
        .headingStyle(QColor::fromRgba(0xFFEEEEEE), Qt::black, true, 10)
        .repeatHeading(false);
    t.heading({celula(u"Disciplina de studiu"_s, 10, true, true), celula(u"Note"_s, 10, true, true),
               celula(u"Absențe"_s, 10, true, true)});
    // A subject that is not an object stops the whole document; skipping it would drop its marks
    // and absences from the paper without a trace. A blank subject name prints as "-" and keeps
    // its row.
    for (const QJsonValue &v : discipline) {
        if (!v.isObject())
            throw AppError(u"Date invalide pentru situația școlară: „discipline”."_s);
        const QJsonObject d = v.toObject();
        const QString nume = text(d, u"disciplina").trimmed();
        t.row({celula(nume.isEmpty() ? u"-"_s : nume, 9),
               celula(PdfSecretariatSituatieService::formatNote(lista(d, u"note"_s)), 9, false, true),
               celula(PdfSecretariatSituatieService::formatAbsente(lista(d, u"absente"_s)), 9, false, true)});
    }
    return t.tag(u"discipline"_s);
}

} // namespace

// Tries the date form first, then date-time, then date-time with milliseconds; the first valid
// result wins. "2025-09-05 08:30:00" becomes "2025-09-05T08:30:00", gives day 5 and month 9, and
// returns "05-IX".
QString PdfSecretariatSituatieService::formatDdMm(const QString &data)
{
    if (data.isEmpty())
        return {};
    static const QStringList romane{u"I"_s,   u"II"_s, u"III"_s, u"IV"_s, u"V"_s,  u"VI"_s,
                                    u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s};
    QString t = data.trimmed();
    // ISO date-times have a "T" between date and time, so a space in that position is replaced
    // before parsing. The size test keeps index 10 within the string.
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDate zi = QDate::fromString(t, Qt::ISODate);
    if (!zi.isValid())
        zi = QDateTime::fromString(t, Qt::ISODate).date();
    if (!zi.isValid())
        zi = QDateTime::fromString(t, Qt::ISODateWithMs).date();
    // Returns the argument itself, not the trimmed and altered copy, so text that is no date
    // reaches the paper exactly as it was entered.
    if (!zi.isValid())
        return data;
    // The date is valid here, so month() is 1 to 12 and the index stays within 0 to 11.
    return u"%1-%2"_s.arg(zi.day(), 2, 10, QChar(u'0')).arg(romane[zi.month() - 1]);
}

// Joins the entries in the order they arrive, without sorting or removing duplicates. An entry
// with an empty mark is skipped, while a mark with no date keeps its slash, as in "9/".
QString PdfSecretariatSituatieService::formatNote(const QJsonArray &note)
{
    QStringList bucati;
    for (const QJsonValue &v : note) {
        const QJsonObject o = intrare(v, u"note");
        const QString nota = text(o, u"nota");
        if (nota.isEmpty())
            continue;
        bucati.append(nota + u'/' + formatDdMm(text(o, u"data")));
    }
    return bucati.join(u", "_s);
}

// The day is all that is printed of an absence, so an entry without a date is skipped. Two
// absences on the same day appear twice.
QString PdfSecretariatSituatieService::formatAbsente(const QJsonArray &absente)
{
    QStringList bucati;
    for (const QJsonValue &v : absente) {
        const QJsonObject o = intrare(v, u"absente");
        const QString zi = formatDdMm(text(o, u"data"));
        if (zi.isEmpty())
            continue;
        // The raw JSON value is handed to absentaMotivata, which alone decides what counts as
        // excused; this method adds only the parentheses.
        bucati.append(absentaMotivata(o.value(u"motivat")) ? u'(' + zi + u')' : zi);
    }
    return bucati.join(u", "_s);
}

// Fills the caller's document and may throw part-way: the outer containers are checked first, but
// the single subjects, marks and absences only when the table is built, after the heading parts
// are already in. A document left by an exception is incomplete and must be dropped.
void PdfSecretariatSituatieService::compune(pdf::Document &doc, const std::optional<QDate> &dataEmitere,
                                            const QJsonObject &date, const QString &mentiuni,
                                            const std::optional<qint64> &nrInregistrare)
{
    const QJsonObject elev = harta(date, u"elev"_s);
    const QJsonObject unitate = harta(date, u"unitate"_s);
    const QJsonArray discipline = lista(date, u"discipline"_s);
    // The boxes hold the digits: a CNP written in groups loses its separators, not its digits.
    const QString cnp = CnpValidator::faraSeparatori(
                                json::isAbsent(elev.value(u"cnp_formatat")) ? text(elev, u"cnp") : text(elev, u"cnp_formatat"))
                            .rightJustified(13, u'0')
                            .left(13);
    // Only digits are kept, then the text is brought to exactly eight characters, one for each
    // box. "RO 123456" gives "123456", padded on the left to two blank boxes and six digits; with
    // more than eight digits the first eight stay.
    QString cif;
    for (const QChar c : text(unitate, u"cif"))
        if (c.isDigit())
            cif += c;
    cif = cif.rightJustified(8, u' ').left(8);
    const QString minister =
        json::isAbsent(unitate.value(u"minister")) ? u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s : text(unitate, u"minister");

    doc.setTitle(u"Situație școlară — "_s + text(elev, u"nume_prenume"));
    doc.setFonts(pdf::Fonts::roboto());
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait().withMargins(QMarginsF(32, 28, 32, 28)));
    // Adds a node and then the gap that follows it; a gap of 0 adds no spacer at all.
    const auto add = [&flow](const pdf::Node &n, qreal dupa) {
        flow.add(n);
        if (dupa > 0)
            flow.add(pdf::VSpace(dupa));
    };

    add(centrat(u"ROMÂNIA"_s, 12, true), 2);
    add(centrat(minister, 12, true), 8);
    add(centrat(text(elev, u"unitate_pj"), 12, true), 0);
    add(centrat(u"(unitatea de învățământ)"_s, 8, false), 4);
    pdf::Row cifRand({pdf::Text(u"C.I.F. "_s).size(11).bold(),
                      pdf::LetterBoxes(cif, 8, 16).border(0.5).textSize(11).tag(u"cif"_s)});
    cifRand.crossAlign(pdf::CrossAlign::Center);
    add(pdf::Center(cifRand), 4);
    const QString antet = text(unitate, u"antet");
    if (!antet.isEmpty())
        add(centrat(antet, 8, false), 0);
    // This gap is separate from the header text above, so it is present whether or not that
    // optional line was printed.
    add(pdf::VSpace(14), 0);
    add(pdf::Text(u"Nr. "_s + (nrInregistrare ? QString::number(*nrInregistrare) : u"____"_s) + u" din "_s
                  + (dataEmitere ? dataEmitere->toString(u"dd.MM.yyyy"_s) : u"____________"_s))
            .size(11)
            .bold(),
        14);
    add(centrat(u"Situație școlară"_s, 22, true), 4);
    add(centrat(u"pentru anul școlar "_s + text(date, u"an_scolar_label"), 13, true), 4);
    add(centrat(u"clasa "_s + text(elev, u"nume_clasa").trimmed(), 13, true), 14);
    add(centrat(text(elev, u"nume_prenume").toUpper(), 16, true), 0);
    add(centrat(u"(numele și prenumele)"_s, 8, false), 12);
    pdf::Row cnpRand({pdf::Text(u"Cod numeric personal ;  "_s).size(11),
                      pdf::LetterBoxes(cnp, 13, 18).border(0.5).textSize(11).tag(u"cnp"_s)});
    cnpRand.crossAlign(pdf::CrossAlign::Center);
    add(pdf::Center(cnpRand), 12);
    // Both fields flex equally around a fixed gap. Aligning them at the top keeps their first
    // lines level when one value wraps and the other does not.
    pdf::Row nastere({valoareCuLinie(text(elev, u"data_si_locul_nasterii"), u"Data și locul nașterii"_s).flex(),
                      pdf::HSpace(24), valoareCuLinie(text(elev, u"nationalitatea"), u"naționalitatea"_s).flex()});
    nastere.crossAlign(pdf::CrossAlign::Start);
    add(nastere, 12);
    pdf::Table parinti({pdf::TableColumn::flex(2), pdf::TableColumn::flex(1), pdf::TableColumn::flex(2)});
    parinti.grid(pdf::GridStyle::Full, 0.5, Qt::black).cellPadding(6).textStyle(10);
    parinti.row({u"Numele și prenumele"_s, pdf::Cell(u"tatălui"_s).align(pdf::Align::Center),
                 text(elev, u"tata").trimmed()});
    // The first cell is left empty because the label in the row above serves both parents.
    parinti.row({QString(), pdf::Cell(u"mamei"_s).align(pdf::Align::Center), text(elev, u"mama").trimmed()});
    add(parinti, 14);
    // Errors in single subjects, marks or absences surface here, in the middle of composing.
    add(tabelDiscipline(discipline), 14);
    add(pdf::Text(u"Mențiuni privind performanțele obținute, anii de repetenție, amânare medicală, respingere "
                  u"la examenul de absolvire etc."_s)
            .size(9)
            .bold(),
        4);
    // The minimum height keeps a visible box on the paper even when there are no remarks.
    add(pdf::Box(pdf::Text(mentiuni).size(10)).border(0.5, Qt::black).padding(6).minHeight(24).tag(u"mentiuni"_s),
        18);
    add(pdf::Text(u"Se certifică exactitatea datelor din prezenta situație școlară."_s).size(10).bold(), 26);
    const auto semnatura = [](const QString &rol, const QString &nume) {
        return pdf::Column({centrat(rol, 11, true), pdf::VSpace(4), centrat(nume, 11, true)})
            .crossAlign(pdf::CrossAlign::Center)
            .flex();
    };
    add(pdf::Row({semnatura(u"DIRECTOR,"_s, text(unitate, u"director")),
                  semnatura(u"SECRETAR,"_s, text(unitate, u"secretar"))}),
        30);
    add(pdf::Text(u"LS."_s).size(11).bold(), 0);
}

// The document is local to the call, so when compune throws, the half-filled one is discarded and
// no bytes are returned.
QByteArray PdfSecretariatSituatieService::genereaza(const std::optional<QDate> &dataEmitere, const QJsonObject &date,
                                                    const QString &mentiuni, const std::optional<qint64> &nrInregistrare)
{
    pdf::Document doc;
    compune(doc, dataEmitere, date, mentiuni, nrInregistrare);
    return doc.toPdf();
}

QString PdfSecretariatSituatieService::folderTemporar()
{
    return platform::programOrDocumentsSubfolder(u"veridan3_secretariat"_s);
}

// The full content is rendered before any file is opened, so bad data throws without touching the
// disk.
QString PdfSecretariatSituatieService::genereazaSiSalveaza(const std::optional<QDate> &dataEmitere,
                                                           const QJsonObject &date, const QString &mentiuni,
                                                           const std::optional<qint64> &nrInregistrare)
{
    // The remarks are trimmed only on this path; callers of genereaza or compune get them printed
    // as passed.
    const QByteArray bytes = genereaza(dataEmitere, date, mentiuni.trimmed(), nrInregistrare);
    const QJsonObject elev = harta(date, u"elev"_s);
    const QString nume = json::isAbsent(elev.value(u"nume_prenume")) ? u"elev"_s : text(elev, u"nume_prenume");
    const QString cale =
        QDir(folderTemporar()).filePath(platform::documentFileName(u"SITUATIE_SCOLARA"_s, nume, u"pdf"_s));
    // QSaveFile writes to a temporary file and puts it under the final name only on commit(). The
    // conditions run in order, so commit() is reached only after every byte was accepted; on a
    // failure before it, a file already at that path stays as it was.
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(u"Nu s-a putut salva situația școlară: "_s + f.errorString());
    return cale;
}
