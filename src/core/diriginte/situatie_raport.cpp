/*
 * Turns situation data, a shown period and raw exceptions into the texts, dates and file names
 * that the view and its saved report need. Days flow one way: `inceputAn` gives a fallback start,
 * `capete` uses it to close a period's open bounds, and `optiuniImplicite` stores both days in an
 * `OptiuniDialog`, whose setters keep them in order until `optiuniPdf` copies them out.
 * `numeFisier` feeds `numeBaza`, and `salveaza` adds the time and writes the file. Today's date
 * comes in as a parameter and nothing but constant tables is kept between calls.
 */
#include "core/diriginte/situatie_raport.h"

#include "foundation/api_errors.h"
#include "platform/net/transport_error.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace situatie_raport {
namespace {

bool esteFaraConexiune(const std::exception &eroare)
{
    // The cast gives null for an exception that is not a `net::TransportError`, so other errors do
    // not count as a lost connection, nor do transport kinds outside the four listed.
    const auto *transport = dynamic_cast<const net::TransportError *>(&eroare);
    if (!transport)
        return false;
    switch (transport->kind()) {
    case net::TransportError::Kind::ConnectionTimeout:
    case net::TransportError::Kind::SendTimeout:
    case net::TransportError::Kind::ReceiveTimeout:
    case net::TransportError::Kind::ConnectionError:
        return true;
    default:
        return false;
    }
}

} // namespace

QString textEroareIncarcare(const std::exception &eroare)
{
    if (esteFaraConexiune(eroare))
        return u"Situația nu a putut fi încărcată. Verificați conexiunea."_s;
    QString text = mesajEroare(eroare);
    // "Exception: " is 11 characters long, so the count must change with the text. The first
    // occurrence is cut wherever it stands: "Exception: Clasa lipsă" becomes "Clasa lipsă".
    if (const qsizetype at = text.indexOf(u"Exception: "_s); at >= 0)
        text.remove(at, 11);
    // A substring test, so a longer form such as "necunoscută" also leads to the fixed text.
    if (text.contains(u"necunoscut"_s))
        return u"Situația elevilor nu este încă disponibilă. Reveniți mai târziu."_s;
    return text;
}

QStringList numeClase(const QJsonObject &brut)
{
    QStringList out;
    const QJsonArray clase = brut.value(u"clase"_s).toArray();
    for (const QJsonValue &v : clase) {
        if (!v.isObject())
            continue;
        const QJsonValue nume = v.toObject().value(u"clasa_denumire"_s);
        // A numeric name is accepted too: 9 becomes "9". Other kinds of value give an empty text
        // and are dropped below.
        const QString text = (nume.isString() ? nume.toString() : nume.isDouble() ? QString::number(nume.toDouble())
                                                                                   : QString()).trimmed();
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

Perioada perioadaAleasa(const QList<Perioada> &perioade, const QString &cheie)
{
    for (const Perioada &p : perioade)
        if (p.cheie() == cheie)
            return p;
    // An empty list gives a whole-year period without bounds, both of which `capete` can fill.
    return perioade.isEmpty() ? Perioada(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt) : perioade.last();
}

QDate inceputAn(const SituatieDate &date, QDate azi)
{
    // 10 March 2025 gives 1 September 2024, while 1 September 2025 gives itself. The loop can only
    // move this day back, and observations without a date are passed over.
    QDate start(azi.month() >= 9 ? azi.year() : azi.year() - 1, 9, 1);
    for (const ObsSituatie &o : date.observatii)
        if (o.data && o.data->date() < start)
            start = o.data->date();
    return start;
}

std::pair<QDate, QDate> capete(const Perioada &perioada, const SituatieDate &date, QDate azi)
{
    return {perioada.start().value_or(inceputAn(date, azi)), perioada.stop().value_or(azi)};
}

void OptiuniDialog::alegeDe(QDate zi)
{
    de = zi;
    // Together with `alegePanaLa` this keeps `de` <= `panaLa`: the day just picked stays and the
    // other one gives way.
    if (de > panaLa)
        panaLa = de;
}

void OptiuniDialog::alegePanaLa(QDate zi)
{
    panaLa = zi;
    if (panaLa < de)
        de = panaLa;
}

SituatieEleviPdfOptiuni OptiuniDialog::optiuniPdf() const
{
    // Filled by position, so the order must follow the fields of `SituatieEleviPdfOptiuni`;
    // neighbouring flags are all bool and could be swapped without a compile error. `paginaNoua`
    // keeps its value in the dialog when `detaliere` is off and is only masked here.
    return SituatieEleviPdfOptiuni{de,      panaLa,        prezentataIn,    negative,  pozitive,
                                   mesaje,  coloana,       minimNegative,   sortareNegative,
                                   detaliere, detaliere && paginaNoua};
}

OptiuniDialog optiuniImplicite(const SituatieDate &date, const Perioada &aratata,
                               const std::optional<QString> &coloanaVazuta, int minimVazut, QDate azi)
{
    OptiuniDialog o;
    std::tie(o.de, o.panaLa) = capete(aratata, date, azi);
    if (coloanaVazuta && coloaneSituatie(date, std::nullopt).contains(*coloanaVazuta))
        o.coloana = coloanaVazuta;
    o.minimNegative = minimVazut;
    return o;
}

QString anScolarDin(QDate start)
{
    // 10 March 2025 gives "2024-2025", 1 September 2025 gives "2025-2026".
    const int an = start.month() < 9 ? start.year() - 1 : start.year();
    return QString::number(an) + u'-' + QString::number(an + 1);
}

AntetRaport antetRaport(const QStringList &clase, const std::optional<SituatieAntet> &antet, QDate start)
{
    AntetRaport out;
    out.clasa = clase.join(u", "_s);
    if (antet) {
        out.unitate = antet->unitate.trimmed();
        out.diriginte = antet->diriginte.trimmed();
        out.anScolar = antet->anScolar.trimmed();
        if (out.clasa.isEmpty())
            out.clasa = antet->denumireClasa.trimmed();
    }
    // Covers both a missing header and one whose year is blank after trimming.
    if (out.anScolar.isEmpty())
        out.anScolar = anScolarDin(start);
    return out;
}

QString numeFisier(const QString &eticheta)
{
    QString text = eticheta;
    // Both the comma and the cedilla forms of ș and ț are listed. The letters must be replaced
    // before the pattern below, which would turn them into "_": "a IX-a Ș" gives "a_ix_a_s".
    static const QList<std::pair<QString, QChar>> litere{
        {u"ăâ"_s, u'a'}, {u"ĂÂ"_s, u'a'}, {u"î"_s, u'i'}, {u"Î"_s, u'i'},
        {u"șş"_s, u's'}, {u"ȘŞ"_s, u's'}, {u"țţ"_s, u't'}, {u"ȚŢ"_s, u't'}};
    for (const auto &[din, in] : litere)
        for (QChar c : din)
            text.replace(c, in);
    text = text.toLower();
    static const QRegularExpression altceva(u"[^a-z0-9]+"_s);
    text.replace(altceva, u"_"_s);
    while (text.startsWith(u'_'))
        text.remove(0, 1);
    while (text.endsWith(u'_'))
        text.chop(1);
    return text.isEmpty() ? u"clasa"_s : text;
}

QString titluPreview(const QString &clasa, QDate de, QDate panaLa)
{
    return u"Situația elevilor — "_s + (clasa.isEmpty() ? u"clasa"_s : clasa) + u" — "_s
        + de.toString(u"dd.MM.yyyy"_s) + u" – "_s + panaLa.toString(u"dd.MM.yyyy"_s);
}

QString numeBaza(const QString &clasa, QDate de, QDate panaLa)
{
    return u"Situatia_elevilor_"_s + numeFisier(clasa) + u'_' + de.toString(u"yyyyMMdd"_s) + u'-'
        + panaLa.toString(u"yyyyMMdd"_s);
}

QString salveaza(const QString &eticheta, const QString &numeBaza, const QByteArray &pdf, const QDateTime &cand)
{
    // The label names a folder: made safe, so that it can never climb out of Documents.
    const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, eticheta);
    const QString cale = QDir(folder).filePath(numeBaza + u'_' + cand.toString(u"yyyyMMdd_HHmmss"_s) + u".pdf"_s);
    QSaveFile fisier(cale);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed open, short
    // write or failed commit leaves an earlier file of that name as it was. Commit must stay last,
    // reached only after a full write.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(pdf) != pdf.size() || !fisier.commit())
        throw AppError(u"Fișierul nu a putut fi scris: "_s + cale);
    return cale;
}

} // namespace situatie_raport
