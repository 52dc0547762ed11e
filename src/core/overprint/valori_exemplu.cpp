/*
 * Works out the text a layout field shows for one record. valoareCurenta handles the composed
 * fields by name, building them from several keys or from part of one, and passes other names
 * straight through as record keys. Values are trimmed as they are read, and parts that cannot be
 * found come out as empty text.
 */
#include "core/overprint/valori_exemplu.h"

#include "foundation/json_util.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace overprint {

namespace {

QString textExemplu(const QJsonObject &r, const QString &key)
{
    return json::textForm(r.value(key)).trimmed();
}

QString patruCifre(const QString &text)
{
    static const QRegularExpression an(u"\\d{4}"_s);
    // Without a match captured(0) is empty, so callers can cut it further without a check.
    return an.match(text).captured(0);
}

// The day, month or year of an ISO "data_eliberarii" (yyyy-MM-dd), when it begins so.
QString parteData(const QString &text, int parte)
{
    static const QRegularExpression complet(u"^(\\d{4})-(\\d{2})-(\\d{2})"_s);
    static const QRegularExpression luna(u"^(\\d{4})-(\\d{2})"_s);
    static const QRegularExpression an(u"^(\\d{4})"_s);
    // Each part needs only what precedes it, and its number is also the capture group: "2025-07"
    // gives a year and a month but no day.
    const QRegularExpression &re = parte == 3 ? complet : parte == 2 ? luna : an;
    return re.match(text).captured(parte);
}

} // namespace

bool femeie(const QJsonObject &r)
{
    const QString sex = textExemplu(r, u"sex"_s).toUpper();
    if (!sex.isEmpty())
        return sex.startsWith(u'F');
    const QString cnp = textExemplu(r, u"cnp"_s);
    // Used only when sex is blank: an even first digit from 2 to 8 counts as female.
    return !cnp.isEmpty() && u"2468"_s.contains(cnp.front());
}

QString valoareCurenta(const QJsonObject &r, const QString &camp)
{
    const auto g = [&](const QString &key) { return textExemplu(r, key); };
    if (camp == u"nume") {
        static const QRegularExpression spatii(u"\\s+"_s);
        // A missing initiala leaves two spaces in a row, which the replacement reduces to one.
        const QString nume =
            QString(g(u"nume"_s) + u' ' + g(u"initiala"_s) + u' ' + g(u"prenume"_s)).replace(spatii, u" "_s).trimmed();
        return nume.isEmpty() ? g(u"nume_prenume"_s) : nume;
    }
    if (camp == u"an_examen")
        return patruCifre(g(u"sesiunea"_s)).mid(2);
    if (camp == u"sesiune_an")
        return patruCifre(g(u"sesiunea"_s));
    if (camp == u"sesiune_luna") {
        static const QRegularExpression ani(u"\\d{4}"_s);
        // "iunie-iulie 2025" leaves "iunie-iulie".
        return g(u"sesiunea"_s).remove(ani).trimmed();
    }
    if (camp == u"data_zi")
        return parteData(g(u"data_eliberarii"_s), 3);
    if (camp == u"data_luna")
        return parteData(g(u"data_eliberarii"_s), 2);
    if (camp == u"data_an")
        return parteData(g(u"data_eliberarii"_s), 1);
    if (camp == u"data_an2")
        return parteData(g(u"data_eliberarii"_s), 1).mid(2);
    if (camp == u"data_luna_text") {
        static const QStringList luni{u"ianuarie"_s, u"februarie"_s, u"martie"_s,     u"aprilie"_s,
                                      u"mai"_s,      u"iunie"_s,     u"iulie"_s,      u"august"_s,
                                      u"septembrie"_s, u"octombrie"_s, u"noiembrie"_s, u"decembrie"_s};
        const int luna = parteData(g(u"data_eliberarii"_s), 2).toInt();
        // Missing or unreadable text converts to 0, so the range check also covers it before luni
        // is indexed.
        return luna >= 1 && luna <= 12 ? luni.at(luna - 1) : QString();
    }
    if (camp == u"media_compusa") {
        const QString media = g(u"media_generala"_s);
        if (media.isEmpty())
            return {};
        const QString litere = g(u"media_litere"_s);
        return litere.isEmpty() ? media : media + u" ("_s + litere + u')';
    }
    if (camp == u"loc_judet") {
        // Drops the slash when one side is missing: "Cluj / " gives "Cluj", and two empty sides
        // give empty text.
        static const QRegularExpression margini(u"^\\s*/\\s*|\\s*/\\s*$"_s);
        return QString(g(u"loc_nastere"_s) + u" / "_s + g(u"judet_nastere"_s)).remove(margini).trimmed();
    }
    if (camp == u"cnp_cotor")
        return g(u"cnp"_s);
    if (camp == u"cif" || camp == u"cif_cotor") {
        const QString cif = g(u"cif"_s);
        // Padded on the left to ten characters: "12345678" becomes "--12345678". An empty value
        // stays empty instead of turning into ten dashes.
        return cif.isEmpty() || cif.size() >= 10 ? cif : QString(10 - cif.size(), u'-') + cif;
    }
    if (camp == u"titlu")
        return femeie(r) ? u"-rei"_s : u"-lui"_s;
    if (camp == u"gen_absolvent")
        return femeie(r) ? u"ă"_s : QString();
    return g(camp);
}

} // namespace overprint
