/*
 * Turns the JSON records of recipients, classes and history into selections, totals, row texts and
 * refusals, keeping no state between calls. Ids, counts and most flags are read through ai, so a
 * number and the same number sent as text compare equal. A selection is a set of ids, and the
 * functions that take one walk the original array again: the result follows the array's order, and
 * an id that is no longer in it drops out. The checks before sending return nothing when all is
 * well and a message otherwise.
 */
#include "core/cadre_clase/corespondenta_logic.h"

#include "core/cadre_clase/cadre_clase_logic.h"
#include "foundation/json_util.h"
#include "platform/system/document_names.h"

using namespace Qt::StringLiterals;
using cadre_clase::ai;

QString formatMarime(qint64 octeti)
{
    // The units are powers of 1024 and each bound belongs to the larger unit: 1023 gives "1023 B",
    // 1024 gives "1.0 KB".
    if (octeti < 1024)
        return QString::number(octeti) + u" B"_s;
    // The unit is chosen before rounding, so 1048575 still reads "1024.0 KB" and 1048576 becomes
    // "1.00 MB".
    if (octeti < 1024 * 1024)
        return QString::number(double(octeti) / 1024.0, 'f', 1) + u" KB"_s;
    return QString::number(double(octeti) / (1024.0 * 1024.0), 'f', 2) + u" MB"_s;
}

namespace corespondenta {

namespace {

int nrEleviClasa(const QJsonObject &clasa)
{
    return ai(clasa.value(u"nr_elevi"));
}

// Both totals of the selected classes go through this one id test, so they cannot differ in which
// classes they count. A class listed twice is added twice, and a selected id missing from the
// array adds nothing.
template<typename Fn>
int sumaBifate(const QJsonArray &clase, const QSet<int> &selectie, Fn valoare)
{
    int suma = 0;
    for (const QJsonValue &v : clase) {
        const QJsonObject c = v.toObject();
        if (selectie.contains(ai(c.value(u"id_clasa"))))
            suma += valoare(c);
    }
    return suma;
}

} // namespace

// The flag alone decides: the address text is not looked at, so a filled address without the flag
// counts as no e-mail.
bool areEmail(const QJsonObject &destinatar)
{
    return ai(destinatar.value(u"email_valid")) == 1;
}

bool potrivesteCautarea(const QJsonObject &destinatar, const QString &cautare)
{
    // An empty search keeps the whole list. The text is not trimmed here, so a blank in it has to
    // match too, as the one put between name and address does.
    if (cautare.isEmpty())
        return true;
    const QString tot = (json::text(destinatar, u"nume") + u' ' + json::text(destinatar, u"email")).toLower();
    return tot.contains(cautare.toLower());
}

QSet<int> selTot(const QJsonArray &destinatari)
{
    QSet<int> ids;
    for (const QJsonValue &v : destinatari)
        if (areEmail(v.toObject()))
            ids.insert(ai(v.toObject().value(u"id_cadre")));
    return ids;
}

// A tutor without a valid e-mail is left out here but still counted by rezumatDestinatari, so the
// number in the summary can be larger than this selection.
QSet<int> selDiriginti(const QJsonArray &destinatari)
{
    QSet<int> ids;
    for (const QJsonValue &v : destinatari) {
        const QJsonObject d = v.toObject();
        if (areEmail(d) && ai(d.value(u"e_diriginte")) == 1)
            ids.insert(ai(d.value(u"id_cadre")));
    }
    return ids;
}

// Walking the array instead of the set gives a stable order, since a QSet has none.
QList<QJsonObject> adresati(const QJsonArray &destinatari, const QSet<int> &selectie)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : destinatari)
        if (selectie.contains(ai(v.toObject().value(u"id_cadre"))))
            out.append(v.toObject());
    return out;
}

QString rezumatDestinatari(const QJsonArray &destinatari)
{
    // The two counts are independent: a tutor without a valid e-mail raises only the second, a
    // valid address of another teacher only the first.
    int cuEmail = 0;
    int diriginti = 0;
    for (const QJsonValue &v : destinatari) {
        cuEmail += areEmail(v.toObject()) ? 1 : 0;
        diriginti += ai(v.toObject().value(u"e_diriginte")) == 1 ? 1 : 0;
    }
    return u"Destinatari = cadrele asociate la clase ("_s + QString::number(cuEmail) + u" cu email din "_s
        + QString::number(destinatari.size()) + u"; "_s + QString::number(diriginti) + u" diriginți)"_s;
}

SubtitluDestinatar subtitluDestinatar(const QJsonObject &destinatar)
{
    const QString email = json::text(destinatar, u"email");
    if (areEmail(destinatar))
        return {email, false};
    // The red row tells two cases apart: no address at all, or an address the server's flag does
    // not accept, which is shown so that it can be corrected.
    return {email.isEmpty() ? u"fără email declarat"_s : u"email invalid: "_s + email, true};
}

std::optional<QString> refuzAtasament(qint64 marime)
{
    // The limit itself is accepted: 4194304 bytes pass, while 4194305 are refused with a text that
    // reads "4.00 MB" after rounding.
    if (marime > kLimitaAtasament)
        return u"Atașamentul are "_s + formatMarime(marime) + u" — limita este 4 MB."_s;
    return std::nullopt;
}

std::optional<QString> refuzPdfDupaNume(const QString &nume, qint64 marime)
{
    // Only the end of the name is tested, in any letter case: "Anunt.PDF" passes whatever the file
    // holds.
    if (!nume.toLower().endsWith(u".pdf"))
        return u"Se acceptă doar fișiere PDF."_s;
    // A file of exactly 1572864 bytes, 1536 KB, is still taken.
    if (marime > kLimitaPdf)
        return u"PDF-ul are "_s + formatMarime(marime) + u" — limita forumului este 1,5 MB."_s;
    return std::nullopt;
}

// A text of blanks counts as missing. The parameter adresati hides the function of the same name
// inside this body and is only a count.
std::optional<QString> lipsaEmail(const QString &subiect, const QString &text, qsizetype adresati)
{
    if (subiect.trimmed().isEmpty())
        return u"Scrie subiectul emailului."_s;
    if (text.trimmed().isEmpty())
        return u"Scrie textul emailului."_s;
    if (adresati == 0)
        return u"Bifează cel puțin un destinatar."_s;
    return std::nullopt;
}

std::optional<QString> lipsaInformare(const QString &titlu, const QString &text, qsizetype clase)
{
    if (titlu.trimmed().isEmpty())
        return u"Scrie titlul informării."_s;
    if (text.trimmed().isEmpty())
        return u"Scrie textul informării."_s;
    if (clase == 0)
        return u"Bifează cel puțin o clasă."_s;
    return std::nullopt;
}

QSet<int> selToateClasele(const QJsonArray &clase)
{
    QSet<int> ids;
    // Classes without pupils are left out, so selecting everything never picks a class the
    // announcement would reach nobody in.
    for (const QJsonValue &v : clase)
        if (nrEleviClasa(v.toObject()) > 0)
            ids.insert(ai(v.toObject().value(u"id_clasa")));
    return ids;
}

int nrEleviBifati(const QJsonArray &clase, const QSet<int> &selectie)
{
    return sumaBifate(clase, selectie, nrEleviClasa);
}

int nrCuAppBifati(const QJsonArray &clase, const QSet<int> &selectie)
{
    return sumaBifate(clase, selectie, [](const QJsonObject &c) { return ai(c.value(u"nr_cu_app")); });
}

QList<int> idClaseBifate(const QJsonArray &clase, const QSet<int> &selectie)
{
    QList<int> ids;
    for (const QJsonValue &v : clase) {
        const int id = ai(v.toObject().value(u"id_clasa"));
        if (selectie.contains(id))
            ids.append(id);
    }
    return ids;
}

// Only this exact type is a tutors' report; with any other or a missing one antetLot writes
// "Informare".
bool eRaportDiriginti(const QJsonObject &lot)
{
    return json::text(lot, u"tip") == u"raport_diriginti";
}

QString subtitluLot(const QJsonObject &lot, const QString &ora)
{
    QString text = ora + u"   ·   trimise "_s + QString::number(ai(lot.value(u"nr_trimise"))) + u" / eșuate "_s
        + QString::number(ai(lot.value(u"nr_esuate")));
    if (!json::isAbsent(lot.value(u"atasament_nume")))
        text += u"   ·   📎 "_s + json::text(lot, u"atasament_nume");
    // The mark depends on the exact state "deschis"; a batch with another or no state is shown
    // without it.
    if (json::text(lot, u"stare") == u"deschis")
        text += u"   ·   (lot neînchis)"_s;
    return text;
}

QString antetLot(const QJsonObject &lot)
{
    const QString trimisDe = json::text(lot, u"trimis_de");
    return json::text(lot, u"creat_la") + u"   ·   "_s + (eRaportDiriginti(lot) ? u"Raport diriginți"_s : u"Informare"_s)
        + u"   ·   trimis de "_s + (trimisDe.isEmpty() ? u"—"_s : trimisDe) + u"   ·   expeditor "_s
        + json::text(lot, u"expeditor");
}

QString subtitluDestinatarIstoric(const QJsonObject &destinatar)
{
    const QString email = json::text(destinatar, u"email");
    QString text = (email.isEmpty() ? u"—"_s : email) + u"   ·   "_s + json::text(destinatar, u"trimis_la");
    const QString eroare = json::text(destinatar, u"eroare");
    if (!eroare.isEmpty())
        text += u"   —   "_s + eroare;
    return text;
}

bool areAtasamentPropriu(const QJsonObject &destinatar)
{
    // The flag may come as a JSON boolean or as a number: toBool is false for anything that is not
    // a boolean, so 1 is caught by the second test.
    const QJsonValue v = destinatar.value(u"are_atasament");
    return v.toBool() || ai(v) == 1;
}

QString subtitluInformare(const QJsonObject &informare, const QString &ora)
{
    QString text = ora + u"   ·   "_s + QString::number(ai(informare.value(u"nr_clase"))) + u" clase   ·   "_s
        + QString::number(ai(informare.value(u"nr_elevi"))) + u" elevi"_s;
    if (!json::text(informare, u"pdf_nume").isEmpty())
        text += u"   ·   📎 "_s + json::text(informare, u"pdf_nume");
    const int raspunsuri = ai(informare.value(u"nr_raspunsuri"));
    // Zero answers are left out of the row, while antetInformare writes the number even when it is
    // 0.
    if (raspunsuri >= 1)
        text += u"   ·   "_s + QString::number(raspunsuri) + u" răspunsuri"_s;
    return text;
}

QString antetInformare(const QJsonObject &informare)
{
    return json::text(informare, u"creat_la") + u"   ·   "_s + QString::number(ai(informare.value(u"nr_clase")))
        + u" clase   ·   "_s + QString::number(ai(informare.value(u"nr_elevi"))) + u" elevi   ·   "_s
        + QString::number(ai(informare.value(u"nr_raspunsuri"))) + u" răspunsuri"_s;
}

// The time comes from the caller, so two downloads of the same name stay apart as long as their
// milliseconds differ.
QString numeFisierDescarcat(qint64 msEpoch, const QString &nume, const QString &implicit)
{
    return QString::number(msEpoch) + u'_' + platform::serverFileNameAsSent(nume, implicit);
}

} // namespace corespondenta
