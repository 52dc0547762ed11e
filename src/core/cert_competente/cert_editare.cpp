/*
 * Prepares a certificate record for editing and turns the edited texts back into an update body.
 * Values come in through cert_lista::valoare, with the issue date turned to day-first order for
 * the form and back to ISO order in the payload. The competences travel separately, as an ordered
 * list of key and level pairs. The checks walk the same field list the form is built from, so a
 * field's label and its position there also decide how and when its error is reported.
 */
#include "core/cert_competente/cert_editare.h"

#include "core/cert_competente/cert_lista.h"
#include "core/cheie_eticheta.h"
#include "core/overprint/valori_verificate.h"
#include "foundation/json_util.h"

#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace cert_editare {

namespace {

constexpr CheieEticheta kCampuriEditareCert[] = {
    {u"nume", u"Nume"},
    {u"initiala", u"Inițiala tatălui"},
    {u"prenume", u"Prenume"},
    {u"cnp", u"CNP"},
    {u"data_nasterii", u"Data nașterii (dd/mm/aaaa)"},
    {u"loc_nastere", u"Localitatea nașterii"},
    {u"nivel", u"Nivelul obținut"},
    {u"durata_ani", u"Durata (ani)"},
    {u"an_absolvire", u"Anul absolvirii"},
    {u"scoala", u"① Unitatea unde a studiat / a absolvit"},
    {u"localitate_studii", u"Localitatea studiilor"},
    {u"judet_studii", u"Județul studiilor"},
    {u"unitate_emitenta", u"② Eliberat de (unitatea emitentă)"},
    {u"loc_evaluare", u"③ Organizat la (unitatea unde s-a organizat evaluarea)"},
    {u"sediu_unitate", u"Sediul unității"},
    {u"cif", u"CIF"},
    {u"domiciliu", u"Domiciliul elevului"},
    {u"nationalitate", u"Naționalitatea"},
    {u"presedinte_comisie", u"Președintele comisiei"},
    {u"nume_director", u"Director"},
    {u"nume_secretar", u"Secretar"},
    {u"serie_certificat", u"Seria certificat"},
    {u"numar_certificat", u"Nr. certificat (serie tipizat)"},
    {u"nr_inregistrare", u"Nr. înreg. în registrul de acte de studii"},
    {u"data_eliberarii", u"Data eliberării (zz-ll-aaaa)"},
    {u"serie_supliment", u"Seria supliment"},
    {u"numar_supliment", u"Nr. supliment"},
    {u"nr_inreg_supliment", u"Nr. înreg. supliment"},
};

// Repeats keys and labels of the table above in another order; a label changed in one place has to
// be changed in the other too.
constexpr CheieEticheta kCampuriComuneCert[] = {
    {u"scoala", u"① Unitatea unde a studiat / a absolvit"},
    {u"localitate_studii", u"Localitatea studiilor"},
    {u"judet_studii", u"Județul studiilor"},
    {u"durata_ani", u"Durata (ani)"},
    {u"an_absolvire", u"Anul absolvirii"},
    {u"unitate_emitenta", u"② Eliberat de (unitatea emitentă)"},
    {u"loc_evaluare", u"③ Organizat la (unitatea unde s-a organizat evaluarea)"},
    {u"sediu_unitate", u"Sediul unității"},
    {u"cif", u"CIF"},
    {u"nume_director", u"Director"},
    {u"nume_secretar", u"Secretar"},
    {u"presedinte_comisie", u"Președintele comisiei"},
};

// Groups of digits joined by "-" at the start of the text.
QString inversareData(const QString &text, const QRegularExpression &forma)
{
    // The patterns are anchored only at the start, so whatever follows the date is dropped:
    // "2024-06-15T10:00" gives "15-06-2024". A text of another shape comes back trimmed but
    // otherwise untouched.
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return t;
    return m.captured(3) + u'-' + m.captured(2) + u'-' + m.captured(1);
}

} // namespace

// The subtype's extra field goes last; any subtype other than these two gets just the common
// table.
QList<CampEditare> campuriEditare(const QString &subtip)
{
    QList<CampEditare> campuri;
    for (const CheieEticheta &c : kCampuriEditareCert)
        campuri.append({QString::fromUtf16(c.cheie), QString::fromUtf16(c.eticheta)});
    if (subtip == u"strain")
        campuri.append({u"limba"_s, u"Limba"_s});
    else if (subtip == u"digital")
        campuri.append({u"punctaj_mediu"_s, u"Punctaj (din 100)"_s});
    return campuri;
}

QString etichetaComuna(const QString &cheie)
{
    return etichetaDin(kCampuriComuneCert, cheie);
}

QString isoToRo(const QString &text)
{
    static const QRegularExpression iso(u"^([0-9]{4})-([0-9]{2})-([0-9]{2})"_s);
    return inversareData(text, iso);
}

// Needs two-digit day and month joined by "-": "15-06-2024" gives "2024-06-15", while "15.06.2024"
// stays as typed.
QString roToIso(const QString &text)
{
    static const QRegularExpression ro(u"^([0-9]{2})-([0-9]{2})-([0-9]{4})"_s);
    return inversareData(text, ro);
}

// Accepts the competences either as a JSON object or as a text holding one. A missing value, an
// empty text, broken JSON or an array gives an empty list. The pairs follow QJsonObject's key
// order, not the order in the source text.
Competente competente(const QJsonObject &rec)
{
    const QJsonValue v = rec.value(u"competente_json"_s);
    QJsonObject obiect;
    if (v.isObject()) {
        obiect = v.toObject();
    } else if (v.isString() && !v.toString().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
        if (!doc.isObject())
            return {};
        obiect = doc.object();
    } else {
        return {};
    }
    Competente out;
    for (auto it = obiect.begin(); it != obiect.end(); ++it)
        out.append({it.key(), json::textForm(it.value())});
    return out;
}

QString etichetaCompetenta(const QString &cheie)
{
    // Works on a copy because QString::replace changes the string it is called on.
    return QString(cheie).replace(u'_', u' ');
}

QString valoareInitiala(const QJsonObject &rec, const QString &cheie)
{
    // A CNP that cnpValid refuses starts as an empty field instead of showing the stored value.
    if (cheie == u"cnp")
        return cert_lista::cnpValid(rec) ? cert_lista::valoare(rec, cheie) : QString();
    if (cheie == u"data_eliberarii")
        return isoToRo(cert_lista::valoare(rec, cheie));
    return cert_lista::valoare(rec, cheie);
}

// Each field passed in is sent, even when its text is empty. Only the issue date changes form; the
// rest are just trimmed.
QJsonObject payloadUpdate(int id, const QList<std::pair<QString, QString>> &campuri, const Competente &competente)
{
    QJsonObject out{{u"id"_s, id}};
    for (const auto &[cheie, text] : campuri)
        out.insert(cheie, cheie == u"data_eliberarii" ? roToIso(text) : text.trimmed());
    // With no competences the key is left out altogether, so the body carries no empty object for
    // them.
    if (!competente.isEmpty()) {
        QJsonObject niveluri;
        for (const auto &[cheie, nivel] : competente)
            niveluri.insert(cheie, nivel.trimmed());
        out.insert(u"competente_json"_s, niveluri);
    }
    return out;
}

QString mesajAplicare(int randuri, const std::optional<QString> &sesiune)
{
    QString text = u"Date comune salvate și aplicate la "_s + QString::number(randuri) + u" certificate"_s;
    if (sesiune && !sesiune->isEmpty())
        text += u" (sesiunea "_s + *sesiune + u')';
    return text + u'.';
}

// An empty result means there is nothing to report, which is also the answer for a field that has
// no check.
QString motivCamp(const QString &cheie, const QString &text)
{
    return areVerificare(cheie) ? overprint::motivNumar(text) : QString();
}

bool areVerificare(const QString &cheie)
{
    // Only fields that hold a figure; the form's number carries its series letters ("B0012345").
    static const QStringList chei{u"durata_ani"_s, u"an_absolvire"_s, u"numar_supliment"_s, u"punctaj_mediu"_s};
    return chei.contains(cheie);
}

namespace {

// Returns the first problem in form order, prefixed with the field's label: with both the duration
// and the graduation year wrong, the duration is named. A null list means no restriction.
QString gresealaIntre(const QJsonObject &rec, const QString &subtip, const QStringList *doar)
{
    for (const CampEditare &c : campuriEditare(subtip)) {
        if (doar && !doar->contains(c.cheie))
            continue;
        const QString m = motivCamp(c.cheie, cert_lista::valoare(rec, c.cheie));
        if (!m.isEmpty())
            return c.eticheta + u": "_s + m;
    }
    return {};
}

} // namespace

QString gresealaCertificat(const QJsonObject &rec, const QString &subtip)
{
    return gresealaIntre(rec, subtip, nullptr);
}

// The score is in the field list only for the "digital" subtype, so for the others just the
// supplement's number is checked.
QString gresealaSupliment(const QJsonObject &rec, const QString &subtip)
{
    // The checked fields the supplement writes; a wrong certificate number or duration is not its concern.
    static const QStringList tiparite{u"numar_supliment"_s, u"punctaj_mediu"_s};
    return gresealaIntre(rec, subtip, &tiparite);
}

} // namespace cert_editare
