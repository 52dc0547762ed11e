/*
 * Prepares client records for the list, checks typed fiscal codes and CNPs, and builds the body a
 * client is saved with. Linked pupils come from a stored client or from a search, under different
 * keys; both ways pass through elevLegatCantina, so the list has one shape that esteDejaLegat can
 * search and corpClient can send. idIntreg is the common reader of ids and counts, and gives no
 * value for what it cannot read.
 */
#include "core/cantina/cantina_clienti_logic.h"

#include "core/cantina/cantina_comun.h"
#include "foundation/cnp_validator.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace cantina {

// The list is built once and shared by reference. corpClient walks it, so a field whose key is not
// here is not sent.
const QStringList &cheiClient()
{
    static const QStringList chei{u"denumire"_s, u"adresa"_s, u"cnp"_s, u"nume"_s, u"initiala"_s, u"prenume"_s,
                                  u"act_tip"_s, u"act_serie"_s, u"act_nr"_s, u"act_emitent"_s, u"act_data"_s,
                                  u"cui"_s, u"nr_reg_com"_s, u"reg_com_data"_s, u"cod_caen"_s, u"contact_nume"_s,
                                  u"contact_act_serie"_s, u"contact_act_nr"_s};
    return chei;
}

// Anything but the exact "PJ" counts as "PF", a missing type included.
QString tipClient(const QJsonObject &client)
{
    return client.value(u"tip"_s).toString() == u"PJ" ? u"PJ"_s : u"PF"_s;
}

QString subtitluClient(const QJsonObject &client)
{
    return randClient(client).subtitlu;
}

RandClient randClient(const QJsonObject &client)
{
    const json::CampuriRand campuri(client);
    const auto sauLiniuta = [](QString t) { return t.isEmpty() ? u"—"_s : t; };
    RandClient r;
    r.pj = campuri.sir("tip"_L1) == u"PJ";
    r.titlu = sauLiniuta(campuri.text("denumire"_L1));
    // An unreadable or missing count becomes 0, and below 1 the pupils' part is dropped; 1 gives
    // "1 elev", 2 gives "2 elevi".
    const int elevi = idIntreg(campuri.valoare("nr_elevi"_L1)).value_or(0);
    const QString textElevi =
        elevi >= 1 ? u" · "_s + QString::number(elevi) + (elevi == 1 ? u" elev"_s : u" elevi"_s) : QString();
    // Each subtitle in one piece, of its own length: thousands stay in the list.
    if (r.pj) {
        const QString caen = campuri.text("cod_caen"_L1);
        r.subtitlu = u"CUI "_s + sauLiniuta(campuri.text("cui"_L1)) + (caen.isEmpty() ? QString() : u" · CAEN "_s + caen)
            + textElevi;
    } else {
        r.subtitlu = u"CNP "_s + sauLiniuta(campuri.text("cnp"_L1)) + textElevi;
    }
    r.id = campuri.valoare("id_client"_L1);
    return r;
}

std::optional<QString> _validCui(const QString &text)
{
    QString t = text.trimmed();
    // The prefix is removed once, in any letter case, with the blanks after it: "ro 123" is
    // checked as "123", and "RO" alone is reported as missing.
    if (t.startsWith(u"RO"_s, Qt::CaseInsensitive))
        t = t.mid(2).trimmed();
    if (t.isEmpty())
        return u"CUI / CIF obligatoriu"_s;
    // The length is tested first, then each character against '0' to '9', since QChar's own digit
    // test also accepts digits of other scripts. "12" passes, "1" and "12a" do not.
    bool cifre = t.size() >= 2 && t.size() <= 10;
    for (const QChar c : t)
        cifre = cifre && c >= u'0' && c <= u'9';
    if (!cifre)
        return u"CUI invalid (2–10 cifre, opțional prefix RO)"_s;
    return std::nullopt;
}

std::optional<QString> _validCnp(const QString &text)
{
    const QString t = text.trimmed();
    // An empty field gets its own message here, before the validator sees the trimmed text.
    if (t.isEmpty())
        return u"CNP obligatoriu"_s;
    return CnpValidator::valideaza(t);
}

QString numeComplet(const QJsonObject &elev)
{
    QStringList parti;
    for (const QString &cheie : {u"nume"_s, u"initiala"_s, u"prenume"_s}) {
        const QString p = json::text(elev, cheie);
        // Skipping empty parts avoids double blanks: "Pop", no initial and "Ana" give "Pop Ana".
        if (!p.isEmpty())
            parti.append(p);
    }
    return parti.join(u' ');
}

QString linieCnpClasa(const QJsonValue &cnp, const QJsonValue &clasa)
{
    const QString c = json::textForm(cnp);
    QString linie = u"CNP "_s + (c.isEmpty() ? u"—"_s : c);
    const QString cl = json::textForm(clasa).trimmed();
    if (!cl.isEmpty())
        linie += u" · "_s + cl;
    return linie;
}

std::optional<int> idIntreg(const QJsonValue &value)
{
    double n = 0;
    if (value.isDouble()) {
        n = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        n = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // This must come before the cast, because converting a double outside the range of int is
    // undefined. Fractions are cut towards zero: "12.9" gives 12, "-3.5" gives -3.
    if (!std::isfinite(n) || std::fabs(n) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(std::trunc(n));
}

namespace {

QJsonObject elevLegatCantina(const QJsonValue &id, const QJsonValue &cnp, const QJsonValue &nume, const QJsonValue &clasa)
{
    QJsonObject elev{{u"cnp"_s, json::textForm(cnp)}, {u"nume"_s, json::textForm(nume)}, {u"clasa"_s, json::textForm(clasa)}};
    const std::optional<int> idElev = idIntreg(id);
    // An unreadable id is stored as null, so the key is present in every linked pupil.
    elev.insert(u"id_elev_siiir"_s, idElev ? QJsonValue(*idElev) : QJsonValue());
    return elev;
}

} // namespace

QJsonObject elevLegatDinServer(const QJsonObject &elev)
{
    return elevLegatCantina(elev.value(u"id_elev_siiir"_s), elev.value(u"elev_cnp"_s), elev.value(u"elev_nume"_s),
                            elev.value(u"elev_clasa"_s));
}

QJsonObject elevLegatDinCautare(const QJsonObject &rezultat)
{
    return elevLegatCantina(rezultat.value(u"id_elev_siiir"_s), rezultat.value(u"cnp"_s), numeComplet(rezultat),
                            rezultat.value(u"clasa"_s));
}

bool esteDejaLegat(const QJsonArray &elevi, int idElev)
{
    for (const QJsonValue &v : elevi)
        if (idIntreg(v.toObject().value(u"id_elev_siiir"_s)) == idElev)
            return true;
    return false;
}

QJsonObject corpClient(const QString &tip, const QJsonObject &inregistrare, const QHash<QString, QString> &campuri,
                       const QJsonArray &elevi)
{
    QJsonObject corp{{u"tip"_s, tip}};
    // Without a stored id the key is left out, which is how a new client differs from an existing
    // one in the body.
    if (inregistrare.contains(u"id_client"_s) && !json::isAbsent(inregistrare.value(u"id_client"_s)))
        corp.insert(u"id_client"_s, inregistrare.value(u"id_client"_s));
    // A key missing from campuri yields an empty string, so every listed field is sent, for both
    // client types.
    for (const QString &cheie : cheiClient())
        corp.insert(cheie, campuri.value(cheie).trimmed());
    corp.insert(u"elevi"_s, elevi);
    return corp;
}

} // namespace cantina
