/*
 * Turns the issuer's settings, invoice series and products into row and dialog texts, and the
 * edited texts back into the bodies to save. Each body is built anew from the typed texts; from
 * the stored record it takes only the id, so the other stored keys are not carried over. Nothing
 * is shared between calls except the constant key list.
 */
#include "core/cantina/cantina_setari_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/zecimal.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace cantina {

const QStringList &cheiSetari()
{
    // Built once and returned by reference. corpSetari walks this list, so a key added here is
    // also saved.
    static const QStringList chei{u"furnizor_denumire"_s, u"furnizor_cui"_s, u"furnizor_adresa"_s, u"furnizor_judet"_s,
                                  u"furnizor_oras"_s,     u"furnizor_iban"_s, u"tva_implicit"_s};
    return chei;
}

QString textSetare(const QJsonObject &setari, const QString &cheie)
{
    return json::text(setari, cheie);
}

QJsonObject corpSetari(const QHash<QString, QString> &campuri, const QString &banca)
{
    QJsonObject corp;
    // A key missing from `campuri` is still sent, as an empty text, because value() then gives an
    // empty string.
    for (const QString &k : cheiSetari())
        corp.insert(k, campuri.value(k).trimmed());
    corp.insert(u"furnizor_banca"_s, banca.trimmed());
    return corp;
}

bool serieActiva(const QJsonObject &serie)
{
    // The type is tested before the value: the text "1" or the number 2 does not make a series
    // active.
    const QJsonValue v = serie.value(u"activ"_s);
    return (v.isDouble() && v.toDouble() == 1) || (v.isBool() && v.toBool());
}

QString subtitluSerie(const QJsonObject &serie)
{
    QString t = u"Următorul număr: "_s + json::text(serie, u"next_nr");
    if (!serieActiva(serie))
        t += u" · inactivă"_s;
    return t;
}

QJsonObject corpSerie(const std::optional<QJsonObject> &serie, const QString &text, const QString &numar, bool activ)
{
    QJsonObject corp;
    if (serie) {
        // Without a readable id the body has no "id_serie" and looks the same as a new series'
        // body.
        if (const std::optional<int> id = idIntreg(serie->value(u"id_serie"_s)))
            corp.insert(u"id_serie"_s, *id);
    }
    bool ok = false;
    // toInt wants the whole text to be a number: " 15 " gives 15, while "15a", an empty field or a
    // value too large for int gives 1.
    const int nr = numar.trimmed().toInt(&ok);
    corp.insert(u"serie"_s, text.trimmed());
    corp.insert(u"next_nr"_s, ok ? nr : 1);
    corp.insert(u"activ"_s, activ);
    return corp;
}

namespace {

bool facturatDin(const QJsonValue &v)
{
    return (v.isDouble() && v.toDouble() == 1) || (v.isBool() && v.toBool());
}

// One text built at once: a list builds thousands of them.
QString subtitluProdusDin(const QJsonValue &pret, const QString &um, const QString &tva)
{
    // The price and the rate are always written; only the unit part depends on the record.
    const QString bani = _bani(pret);
    if (um.isEmpty())
        return bani + u" RON · TVA "_s + tva + u'%';
    return bani + u" RON / "_s + um + u" · TVA "_s + tva + u'%';
}

} // namespace

bool _facturat(const QJsonObject &produs)
{
    return facturatDin(produs.value(u"facturat"_s));
}

QString subtitluProdus(const QJsonObject &produs)
{
    // Goes through randProdus, so the subtitle cannot differ from the one in the list's row.
    return randProdus(produs).subtitlu;
}

RandProdus randProdus(const QJsonObject &produs)
{
    const json::CampuriRand campuri(produs);
    RandProdus r;
    r.titlu = campuri.text("denumire"_L1);
    r.subtitlu = subtitluProdusDin(campuri.valoare("pret"_L1), campuri.text("um"_L1), campuri.text("cota_tva"_L1));
    r.id = campuri.valoare("id_produs"_L1).toVariant();
    r.facturat = facturatDin(campuri.valoare("facturat"_L1));
    return r;
}

QStringList texteProdus(const std::optional<QJsonObject> &produs)
{
    if (!produs)
        return {QString(), QString(), QString(), u"21"_s};
    // Only an absent rate becomes 21; a stored 0 is shown as 0.
    const QString tva = json::isAbsent(produs->value(u"cota_tva"_s)) ? u"21"_s : json::text(*produs, u"cota_tva");
    return {json::text(*produs, u"denumire"), json::text(*produs, u"um"), json::text(*produs, u"pret"), tva};
}

QJsonObject corpProdus(const std::optional<QJsonObject> &produs, const QString &denumire, const QString &um,
                       const QString &pret, const QString &tva)
{
    QJsonObject corp;
    if (produs) {
        if (const std::optional<int> id = idIntreg(produs->value(u"id_produs"_s)))
            corp.insert(u"id_produs"_s, *id);
    }
    corp.insert(u"denumire"_s, denumire.trimmed());
    corp.insert(u"um"_s, um.trimmed());
    corp.insert(u"pret"_s, Zecimal::citesteOptional(pret).value_or(Zecimal()).json());
    // The optional reading tells an unreadable rate from a typed 0: "0" is saved as 0, and only a
    // text that cannot be read becomes 21.
    corp.insert(u"cota_tva"_s, Zecimal::citesteOptional(tva).value_or(Zecimal::intreg(21)).json());
    return corp;
}

} // namespace cantina
