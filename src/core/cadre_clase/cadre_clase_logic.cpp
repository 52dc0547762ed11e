/*
 * Reads loosely typed JSON about teaching staff and their classes and derives what is shown and
 * sent: titles, possible duplicates, file names and one e-mail entry per class. Fields pass
 * through ai for whole numbers and through norm for names, so that different spellings of the same
 * value compare equal. intrariTrimitere joins the class rows with the recipients by id_cadre and
 * marks the entries that are ready to send. The remaining functions supply the default subject,
 * body and attachment name.
 */
#include "core/cadre_clase/cadre_clase_logic.h"

#include "foundation/json_util.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace cadre_clase {

int ai(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == static_cast<double>(static_cast<int>(d)))
            return static_cast<int>(d);
    }
    bool ok = false;
    // Numbers sent as text are parsed here. Whatever does not read as an integer becomes 0, so
    // callers cannot tell an unreadable value from a real 0.
    const int parsed = json::textForm(value).toInt(&ok);
    return ok ? parsed : 0;
}

QString norm(const QJsonValue &value)
{
    // The two strings are parallel: a character found at one index is replaced by the one at the
    // same index in the other, so their length and order must stay in step. Both the comma and the
    // cedilla forms of "ș" and "ț" are listed, as data may hold either.
    static const QString din = u"ĂÂÎȘŞȚŢăâîșşțţ"_s;
    static const QString in = u"AAISSTTAAISSTT"_s;
    QString text = json::textForm(value).trimmed();
    for (QChar &c : text) {
        const qsizetype at = din.indexOf(c);
        if (at >= 0)
            c = in.at(at);
    }
    static const QRegularExpression blanks(u"\\s+"_s);
    // With the trimming above, " Ștefan   ion " becomes "STEFAN ION". Hyphens are kept, so
    // "Ana-Maria" and "Ana Maria" remain different.
    return text.toUpper().replace(blanks, u" "_s);
}

QString titluCadru(const QJsonObject &cadru)
{
    // The presence of the key alone chooses the shape of the record; the separate name fields are
    // not tried when it is there.
    if (cadru.contains(u"numele_prenumele"_s))
        return json::text(cadru, u"numele_prenumele");
    return json::text(cadru, u"NUMELE") + u' ' + json::text(cadru, u"PRENUMELE");
}

QString subtitluCadru(const QJsonObject &cadru, bool modAsociati)
{
    const QString cnp = json::text(cadru, u"cnp");
    const int nrClase = ai(cadru.value(u"nr_clase"));
    if (!modAsociati || nrClase <= 0)
        return u"CNP: "_s + cnp;
    // With 3 classes and a set e_diriginte the line starts "3 clase · diriginte"; without classes,
    // or outside this mode, only the CNP is shown.
    QString text = QString::number(nrClase) + u" clase"_s;
    if (ai(cadru.value(u"e_diriginte")) > 0)
        text += u" · diriginte"_s;
    return text + u"  ·  CNP "_s + cnp;
}

bool eDiriginteUndeva(const QJsonArray &asocieri)
{
    return std::any_of(asocieri.cbegin(), asocieri.cend(),
                       [](const QJsonValue &a) { return ai(a.toObject().value(u"diriginte")) > 0; });
}

QList<QJsonObject> duplicateCnp(const QJsonArray &rezultate, const QString &cnp)
{
    QList<QJsonObject> gasite;
    for (const QJsonValue &v : rezultate) {
        // The CNP has to match exactly as text, without the normalising that duplicateNume
        // applies.
        if (json::text(v.toObject(), u"cnp") == cnp)
            gasite.append(v.toObject());
    }
    return gasite;
}

QList<QJsonObject> duplicateNume(const QJsonArray &rezultate, const QString &numele, const QString &prenumele)
{
    // The names searched for are normalised once, before the loop, and each row in the same way,
    // so "Ştefan" also finds "ȘTEFAN".
    const QString n = norm(numele);
    const QString p = norm(prenumele);
    QList<QJsonObject> gasite;
    for (const QJsonValue &v : rezultate) {
        const QJsonObject o = v.toObject();
        if (norm(o.value(u"NUMELE")) == n && norm(o.value(u"PRENUMELE")) == p)
            gasite.append(o);
    }
    return gasite;
}

void OptiuniRaport::setTrimite(bool on)
{
    trimite = on;
    // Sending and the CNP exclude each other after this call. Turning sending off again does not
    // bring the CNP back.
    if (on)
        cuCnp = false;
}

QString numeFisierRaport(bool cuCnp, qint64 msEpoch)
{
    return u"cadre_pe_clase_"_s + (cuCnp ? u"cu_cnp"_s : u"fara_cnp"_s) + u'_' + QString::number(msEpoch) + u".pdf"_s;
}

QList<IntrareTrimitere> intrariTrimitere(const QJsonArray &randuri, const QJsonObject &destinatari)
{
    QHash<int, QJsonObject> dupaId;
    // insert replaces, so for a repeated id the last recipient counts.
    for (const QJsonValue &v : destinatari.value(u"destinatari"_s).toArray())
        dupaId.insert(ai(v.toObject().value(u"id_cadre")), v.toObject());

    QList<IntrareTrimitere> intrari;
    // Maps a class id to its index in intrari, so rows of one class are gathered even when they
    // are not adjacent. Ids 5, 7, 5 give two entries in order of first appearance, the first
    // holding two rows. An index stays valid when append moves the list's storage.
    QHash<int, qsizetype> pozitie;
    for (const QJsonValue &v : randuri) {
        const QJsonObject rand = v.toObject();
        const int idClasa = ai(rand.value(u"id_clasa"));
        if (!pozitie.contains(idClasa)) {
            pozitie.insert(idClasa, intrari.size());
            IntrareTrimitere intrare;
            intrare.idClasa = idClasa;
            intrare.clasa = json::text(rand, u"denumire_reala").trimmed();
            // The name comes from the first row of the class; later rows do not fill it in.
            if (intrare.clasa.isEmpty())
                intrare.clasa = json::text(rand, u"denumire_afisata").trimmed();
            intrari.append(intrare);
        }
        intrari[pozitie.value(idClasa)].randuri.append(rand);
    }
    for (IntrareTrimitere &intrare : intrari) {
        // The first row marked with exactly 1 wins when a class has several.
        const auto dirig = std::find_if(intrare.randuri.cbegin(), intrare.randuri.cend(),
                                        [](const QJsonObject &r) { return ai(r.value(u"e_diriginte")) == 1; });
        const bool areDiriginte = dirig != intrare.randuri.cend();
        intrare.idCadre = areDiriginte ? ai(dirig->value(u"id_cadre")) : 0;
        intrare.diriginte = areDiriginte ? json::text(*dirig, u"nume_prenume") : u"—"_s;
        const auto destinatar = dupaId.constFind(intrare.idCadre);
        // The areDiriginte test is needed because 0 stands for no id and could match a recipient
        // whose id also reads as 0.
        const bool areDestinatar = areDiriginte && destinatar != dupaId.cend();
        intrare.email = areDestinatar ? json::text(*destinatar, u"email").trimmed() : QString();
        const bool valid = areDestinatar && ai(destinatar->value(u"email_valid")) == 1;
        // The tests go from the most basic obstacle to the most specific, and one reason is kept.
        // A diriginte missing from the recipients has an empty address and so falls under the
        // second.
        if (!areDiriginte)
            intrare.problema = u"clasa nu are diriginte marcat"_s;
        else if (intrare.email.isEmpty())
            intrare.problema = u"dirigintele nu are email declarat"_s;
        else if (!valid)
            intrare.problema = u"email invalid: "_s + intrare.email;
        // Entries with a problem start unticked.
        intrare.bifat = !intrare.problema;
    }
    return intrari;
}

QString unitateDin(const QJsonObject &destinatari, const QString &unitateSesiune)
{
    const QString unitate = json::text(destinatari, u"unitate");
    return unitate.isEmpty() ? unitateSesiune : unitate;
}

QString subiectImplicit(const QString &unitate, const QString &an)
{
    return u"Cadrele didactice care predau la clasă — "_s + unitate + u", anul școlar "_s + an;
}

QString corpImplicit(const QString &unitate, const QString &an)
{
    return u"Bună ziua,\n\nAtașat găsiți lista cadrelor didactice care predau la clasa dumneavoastră (cu disciplinele "
           u"folosite la notare și cele definite de fiecare cadru), generată din VERIDAN pentru anul școlar "_s
        + an
        + u".\n\nVă rugăm să verificați lista și să semnalați secretariatului eventualele neconcordanțe.\n\n"
          u"Secretariatul "_s
        + unitate;
}

QString numeAtasament(const QString &clasa)
{
    static const QRegularExpression altele(u"[^A-Za-z0-9]+"_s);
    // replace works in place, hence the copy of the const argument. Each run of other characters,
    // diacritics included, becomes one "_": "a IX-a" gives "a_IX_a".
    return u"cadre_pe_clase_fara_cnp_"_s + QString(clasa).replace(altele, u"_"_s) + u".pdf"_s;
}

} // namespace cadre_clase
