#include "core/overprint/atestat_profesional.h"

#include "core/cheie_eticheta.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace overprint {
namespace {

constexpr CheieEticheta kCheiComuneAtestat[] = {
    {u"scoala", u"Unitatea (absolvent al …)"},
    {u"localitate_studii", u"Din localitatea (studii)"},
    {u"judet_studii", u"Județul (studii)"},
    {u"cif", u"CIF unitate (căsuțe)"},
    {u"filiera", u"Filiera"},
    {u"profil", u"Profilul"},
    {u"specializare", u"Specializarea / Calificarea"},
    {u"unitate_emitenta", u"Eliberat de (unitatea emitentă)"},
    {u"sesiunea", u"Sesiunea (ex: iunie 2026)"},
    {u"an_examen", u"Anul examenului (ex: 26)"},
    {u"loc_evaluare", u"Organizat la (unitatea evaluării)"},
    {u"localitate_eval", u"Din localitatea (evaluare)"},
    {u"judet_eval", u"Județul (evaluare)"},
    {u"dobandind", u"Dobândind (calificarea — comună tuturor)"},
    {u"presedinte_comisie", u"Președintele comisiei"},
    {u"nume_secretar", u"Secretar"},
    {u"nume_director", u"Director"},
};

bool areSesiuneAtestat(const std::optional<QString> &sesiune)
{
    return sesiune && !sesiune->isEmpty();
}

} // namespace

const QStringList &cheiComuneAtestat()
{
    static const QStringList chei = cheiDin(kCheiComuneAtestat);
    return chei;
}

QString etichetaComunaAtestat(const QString &cheie)
{
    return etichetaDin(kCheiComuneAtestat, cheie);
}

QStringList cheiDateComune(const QStringList &server)
{
    return server.isEmpty() ? cheiComuneAtestat() : server;
}

QString randAtestat(const QJsonObject &a)
{
    const auto text = [&](const char16_t *k) {
        const QJsonValue v = a.value(QString::fromUtf16(k));
        return json::isAbsent(v) ? QString() : json::textForm(v);
    };
    QString linie = text(u"cnp");
    if (const QString s = text(u"sesiunea"); !s.isEmpty())
        linie += u"  ·  "_s + s;
    if (const QString s = text(u"specializare"); !s.isEmpty())
        linie += u"  ·  "_s + s;
    const QString serie = text(u"serie_atestat"), numar = text(u"numar_atestat");
    if (!serie.isEmpty() || !numar.isEmpty())
        linie += u"  ·  "_s + serie + u' ' + numar;
    return linie;
}

QString etichetaAplica(const std::optional<QString> &sesiune)
{
    return areSesiuneAtestat(sesiune) ? u"Salvează + aplică (sesiunea "_s + *sesiune + u')'
                                      : u"Salvează + aplică la toți"_s;
}

QString mesajAplicare(int randuri, const std::optional<QString> &sesiune)
{
    QString text = u"Date comune salvate și aplicate la "_s + QString::number(randuri) + u" atestate"_s;
    if (areSesiuneAtestat(sesiune))
        text += u" (sesiunea "_s + *sesiune + u')';
    return text + u'.';
}

} // namespace overprint
