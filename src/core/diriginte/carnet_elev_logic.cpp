/*
 * Reads a pupil's id and absences out of loosely typed JSON, and names and writes the PDF copies.
 * The counts build on one another: motivata judges one value, numaraAbsente one list, and numara
 * sums the lists of all disciplines. Both write functions share one writer and one time stamp
 * format, and differ in folder and in how strictly they clean the name.
 */
#include "core/diriginte/carnet_elev_logic.h"

#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/standard_folders.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace carnet_elev {
namespace {

QString scrieCarnetIn(const QString &folder, const QString &nume, const QByteArray &pdf)
{
    const QString cale = QDir(folder).filePath(nume);
    // QSaveFile writes aside and replaces the target only at commit, so a failed write leaves an
    // earlier file of that name as it was.
    QSaveFile fisier(cale);
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(pdf) != pdf.size() || !fisier.commit())
        throw AppError(u"Fișierul nu a putut fi scris: "_s + cale);
    return cale;
}

QString stampCarnet(const QDateTime &cand)
{
    return cand.toString(u"yyyyMMdd_HHmmss"_s);
}

} // namespace

int elevId(const QJsonObject &elev)
{
    const QJsonValue v = elev.value(u"id_elevi_siiir"_s);
    // toInteger gives 0 for a number with a fraction, so 12.5 fails the comparison, goes on as the
    // text "12.5" and ends as 0.
    if (v.isDouble() && v.toDouble() == double(v.toInteger()))
        return int(v.toInteger());
    const QString text = v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok ? id : 0;
}

bool motivata(const QJsonValue &motivat)
{
    return motivat.isBool() ? motivat.toBool() : motivat.isDouble() && motivat.toDouble() == 1.0;
}

Numaratoare numaraAbsente(const QJsonArray &absente)
{
    Numaratoare n;
    for (const QJsonValue &a : absente) {
        ++n.total;
        // One of the two counters rises for each item, so total equals their sum. An item that is
        // not an object has no "motivat" and counts as unexcused.
        motivata(a.toObject().value(u"motivat"_s)) ? ++n.motivate : ++n.nemotivate;
    }
    return n;
}

Numaratoare numara(const QJsonArray &discipline)
{
    Numaratoare n;
    for (const QJsonValue &d : discipline) {
        const Numaratoare x = numaraAbsente(d.toObject().value(u"absente"_s).toArray());
        n.motivate += x.motivate;
        n.nemotivate += x.nemotivate;
        n.total += x.total;
    }
    return n;
}

QString subtitluDisciplina(const QJsonObject &disciplina)
{
    const Numaratoare n = numaraAbsente(disciplina.value(u"absente"_s).toArray());
    // The mark count is shown even at zero, as "0 note", unlike the absence parts.
    QString text = QString::number(disciplina.value(u"note"_s).toArray().size()) + u" note"_s;
    if (n.motivate > 0)
        text += u"  "_s + QString::number(n.motivate) + u" mot."_s;
    if (n.nemotivate > 0)
        text += u"  "_s + QString::number(n.nemotivate) + u" nemot."_s;
    return text;
}

QString dataRand(const QJsonObject &rand)
{
    const QJsonValue f = rand.value(u"data_format"_s);
    // A "data_format" that is present but empty is still used; only a missing or null one falls
    // back to "data".
    return (f.isUndefined() || f.isNull()) ? rand.value(u"data"_s).toString() : f.toVariant().toString();
}

QString numeTemporar(const QString &numeElev, const QDateTime &cand)
{
    QString nume;
    // Characters are replaced one for one, so two blanks give two underscores, and letters with
    // diacritics stay.
    for (QChar c : numeElev)
        nume += (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                 || u"/\\:*?\"<>|"_s.contains(c))
            ? u'_'
            : c;
    return u"carnet_"_s + nume + u'_' + stampCarnet(cand) + u".pdf"_s;
}

QString numeSalvare(const QString &titlu, const QDateTime &cand)
{
    static const QRegularExpression altceva(u"[^A-Za-z0-9_-]+"_s);
    // A whole run becomes one underscore, diacritics included: "Notă: 5/6" gives "Not_5_6". The
    // copy is needed because replace changes the string in place.
    return QString(titlu).replace(altceva, u"_"_s) + u'_' + stampCarnet(cand) + u".pdf"_s;
}

QString scrieTemporar(const QString &numeElev, const QByteArray &pdf, const QDateTime &cand)
{
    return scrieCarnetIn(platform::privateTemporaryFolder(),
                         numeTemporar(numeElev, cand), pdf);
}

QString salveazaInRapoarte(const QString &titlu, const QByteArray &pdf, const QDateTime &cand)
{
    return scrieCarnetIn(platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Rapoarte"_s),
                         numeSalvare(titlu, cand), pdf);
}

} // namespace carnet_elev
