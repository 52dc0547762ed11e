/*
 * Turns leave records, kept as raw JSON, into states, labels, filtered lists, picker limits and
 * the body of a save. The loose readers `_ab` and `_ai` sit underneath, so flags and ids compare
 * alike whether they arrive as numbers or as text. For the list, `cautareDin` prepares the search
 * text, a `Filtre` carries it and `_trecFiltrele` tests a record against it. For the dialog,
 * `contextDin` fills a `Context`, `adaugaManual` changes its pairs and the ticked keys together,
 * and `corpSalvare` matches the two through `cheiePereche`.
 */
#include "core/condica/invoiri_logica.h"

#include "foundation/json_util.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace invoiri {

bool _ab(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() == 1.0;
    // The text has to be exactly "1"; "true" or " 1" reads as false.
    return v.isString() && v.toString() == u"1"_s;
}

int _ai(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A whole number returns here, while one such as 12.5 goes on to the text parse below.
        if (d == double(qint64(d)))
            return int(d);
    }
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    // Text " 12 " gives 12; "12a" and empty text give 0, so 0 also stands for an unreadable id.
    return ok ? n : 0;
}

const QList<StatusFiltru> &statusuri()
{
    static const QList<StatusFiltru> lista{{u"toate"_s, u"Toate"_s},
                                           {u"desfasurare"_s, u"În desfășurare"_s},
                                           {u"programate"_s, u"Programate"_s},
                                           {u"expirate"_s, u"Expirate"_s},
                                           {u"anulate"_s, u"Anulate"_s}};
    return lista;
}

QString etichetaStatus(const QString &cheie)
{
    for (const StatusFiltru &s : statusuri())
        if (s.cheie == cheie)
            return s.eticheta;
    // An unknown key is shown as it is rather than as an empty label.
    return cheie;
}

namespace {

QString statusInv(const QJsonObject &i)
{
    return json::text(i, u"status");
}

// The running flag counts only together with status "activ", so a cancelled leave with the flag
// still set is not running.
bool ruleazaInv(const QJsonObject &i)
{
    return statusInv(i) == u"activ"_s && _ab(i.value(u"in_desfasurare"_s));
}

// Keeps a leave that overlaps the period, both ends included. With a filter of 10–20 March, a
// leave of 5–10 March passes because its last day is not before the 10th, and one starting on the
// 21st fails.
bool trecePerioadaInv(const Filtre &f, const QJsonObject &i)
{
    if (!f.deLa && !f.panaLa)
        return true;
    const QDate start = QDate::fromString(json::text(i, u"data_start").trimmed(), u"yyyy-MM-dd"_s);
    const QDate sfarsit = QDate::fromString(json::text(i, u"data_sfarsit").trimmed(), u"yyyy-MM-dd"_s);
    // Once either limit is set, a leave with an unreadable date is dropped, since its overlap
    // cannot be decided.
    if (!start.isValid() || !sfarsit.isValid())
        return false;
    if (f.panaLa && start > *f.panaLa)
        return false;
    return !(f.deLa && sfarsit < *f.deLa);
}

QString etichetaOptiuneInv(const Optiuni &optiuni, const QString &cnp)
{
    for (const auto &[cheie, nume] : optiuni)
        if (cheie == cnp)
            return nume;
    return cnp;
}

} // namespace

bool eActiva(const QJsonObject &invoire)
{
    return statusInv(invoire) == u"activ"_s;
}

StareInvoire stare(const QJsonObject &invoire)
{
    const QString s = statusInv(invoire);
    if (s == u"activ"_s)
        return ruleazaInv(invoire) ? StareInvoire::InDesfasurare : StareInvoire::Programata;
    if (s == u"anulat"_s)
        return StareInvoire::Anulata;
    // Any status other than the two above ends here, a missing one included.
    return StareInvoire::Expirata;
}

QString etichetaChip(StareInvoire s)
{
    switch (s) {
    case StareInvoire::InDesfasurare:
        return u"în desfășurare"_s;
    case StareInvoire::Programata:
        return u"programată"_s;
    case StareInvoire::Anulata:
        return u"anulată"_s;
    case StareInvoire::Expirata:
        // Leaves the switch for the shared return below, so the function has a result on every
        // path.
        break;
    }
    return u"expirată"_s;
}

bool Filtre::oricare() const
{
    return status != u"toate"_s || !titular.isEmpty() || !inlocuitor.isEmpty() || deLa || panaLa
        || !cautare.isEmpty();
}

// `_trecFiltrele` lowers the record's text but not the search, so a search that skips this step
// and keeps a capital letter finds nothing.
QString cautareDin(const QString &tastat)
{
    return tastat.trimmed().toLower();
}

// The conditions add up: the first one that fails rejects the record. A status key that none of
// the four tests names, such as "toate", does not restrict the status.
bool _trecFiltrele(const Filtre &f, const QJsonObject &i)
{
    const QString s = statusInv(i);
    if (f.status == u"desfasurare"_s && !ruleazaInv(i))
        return false;
    // Scheduled means active but not running, the same split that `stare` makes.
    if (f.status == u"programate"_s && (s != u"activ"_s || ruleazaInv(i)))
        return false;
    if (f.status == u"expirate"_s && s != u"expirat"_s)
        return false;
    if (f.status == u"anulate"_s && s != u"anulat"_s)
        return false;
    if (!f.titular.isEmpty() && json::text(i, u"cnp_titular") != f.titular)
        return false;
    if (!f.inlocuitor.isEmpty() && json::text(i, u"cnp_inlocuitor") != f.inlocuitor)
        return false;
    if (!trecePerioadaInv(f, i))
        return false;
    if (f.cautare.isEmpty())
        return true;
    // The six fields are joined with spaces, so a search may run across neighbours: "5a mat" finds
    // class "5A" with discipline "Matematică".
    QStringList parti;
    for (const char16_t *cheie : {u"nume_titular", u"cnp_titular", u"nume_inlocuitor", u"cnp_inlocuitor",
                                  u"denumire_clasa", u"denumire_disciplina"})
        parti.append(json::text(i, cheie));
    return parti.join(u' ').toLower().contains(f.cautare);
}

QList<QJsonObject> filtrate(const Filtre &f, const QList<QJsonObject> &invoiri)
{
    QList<QJsonObject> out;
    for (const QJsonObject &i : invoiri)
        if (_trecFiltrele(f, i))
            out.append(i);
    return out;
}

// Collects one choice per distinct key. A linear search over the list, instead of a map, is what
// keeps the order in which the people were first met.
Optiuni _optiuni(const QList<QJsonObject> &invoiri, const QString &cheie, const QString &eticheta)
{
    Optiuni out;
    for (const QJsonObject &i : invoiri) {
        const QString k = json::text(i, cheie);
        if (k.isEmpty())
            continue;
        const QJsonValue e = i.value(eticheta);
        // The key stands in only when the label field is absent; a label that is present is taken
        // as it comes.
        const QString nume = e.isUndefined() ? k : json::textForm(e);
        auto it = std::find_if(out.begin(), out.end(), [&k](const auto &p) { return p.first == k; });
        if (it == out.end())
            out.append({k, nume});
        else
            it->second = nume;
    }
    return out;
}

Optiuni optiuniTitular(const QList<QJsonObject> &invoiri)
{
    return _optiuni(invoiri, u"cnp_titular"_s, u"nume_titular"_s);
}

Optiuni optiuniInlocuitor(const QList<QJsonObject> &invoiri)
{
    return _optiuni(invoiri, u"cnp_inlocuitor"_s, u"nume_inlocuitor"_s);
}

// Names are looked up in the leaves passed in, and a CNP not found there is printed itself. With
// only a from date of 1 March 2025 and status "expirate" it gives "Filtre aplicate: perioada:
// 01.03.2025 – … · situația: expirate".
QString liniaFiltrelor(const Filtre &f, const QList<QJsonObject> &invoiri)
{
    QStringList parti;
    if (!f.titular.isEmpty())
        parti.append(u"titular: "_s + etichetaOptiuneInv(optiuniTitular(invoiri), f.titular));
    if (!f.inlocuitor.isEmpty())
        parti.append(u"înlocuitor: "_s + etichetaOptiuneInv(optiuniInlocuitor(invoiri), f.inlocuitor));
    if (f.deLa || f.panaLa)
        parti.append(u"perioada: "_s + (f.deLa ? fmtRo(*f.deLa) : u"…"_s) + u" – "_s
                     + (f.panaLa ? fmtRo(*f.panaLa) : u"…"_s));
    if (f.status != u"toate"_s)
        parti.append(u"situația: "_s + etichetaStatus(f.status).toLower());
    if (!f.cautare.isEmpty())
        parti.append(u"căutare: „"_s + f.cautare + u'"');
    return parti.isEmpty() ? QString() : u"Filtre aplicate: "_s + parti.join(u" · "_s);
}

LimiteData limiteDeLa()
{
    return LimiteData(QDate(2020, 1, 1), QDate(2035, 1, 1));
}

// The chosen from date becomes the lower end; without one, the lower end matches that of
// `limiteDeLa`.
LimiteData limitePanaLa(std::optional<QDate> deLa)
{
    return LimiteData(deLa.value_or(QDate(2020, 1, 1)), QDate(2035, 1, 1));
}

QDate deschidePanaLa(const Filtre &f, QDate azi)
{
    // A to date left before a later from date opens at the from date.
    return limitePanaLa(f.deLa).limiteaza(f.panaLa.value_or(f.deLa.value_or(azi)));
}

// The separator keeps ids 1 and 23 apart from 12 and 3. Pairs whose ids cannot be read all share
// the key "0|0".
QString cheiePereche(const QJsonObject &pereche)
{
    return QString::number(_ai(pereche.value(u"id_clasa"_s))) + u'|'
        + QString::number(_ai(pereche.value(u"id_disciplina"_s)));
}

QString etichetaPereche(const QJsonObject &pereche)
{
    return json::text(pereche, u"denumire_clasa") + u" — "_s + json::text(pereche, u"denumire_disciplina");
}

Context contextDin(const QJsonObject &date)
{
    return {json::asObjects(date.value(u"perechi"_s)), json::asObjects(date.value(u"clase"_s)),
            json::asObjects(date.value(u"portofoliu"_s))};
}

QString etichetaClasa(const QJsonObject &clasa)
{
    return json::text(clasa, u"denumire_reala") + u" ("_s + json::text(clasa, u"denumire_clasa") + u')';
}

// Uses the same four fields as the pairs `corpSalvare` sends. The class name is `denumire_reala`,
// or `denumire_clasa` when that is empty.
QJsonObject perecheManuala(const QJsonObject &clasa, const QJsonObject &disciplina)
{
    QString numeClasa = json::text(clasa, u"denumire_reala");
    if (numeClasa.isEmpty())
        numeClasa = json::text(clasa, u"denumire_clasa");
    return {{u"id_clasa"_s, _ai(clasa.value(u"id_clasa"_s))},
            {u"denumire_clasa"_s, numeClasa},
            {u"id_disciplina"_s, _ai(disciplina.value(u"id_disciplina"_s))},
            {u"denumire_disciplina"_s, json::text(disciplina, u"denumire_disciplina")}};
}

void adaugaManual(Context &context, QStringList &bifate, const QJsonObject &pereche)
{
    // A pair already listed moves to the end with the names just chosen: one row, sent once.
    const QString cheie = cheiePereche(pereche);
    // `pereche` must not refer to an element of `context.perechi`, because this removal may move
    // or destroy it before the append reads it.
    context.perechi.removeIf([&cheie](const QJsonObject &p) { return cheiePereche(p) == cheie; });
    context.perechi.append(pereche);
    if (!bifate.contains(cheie))
        bifate.append(cheie);
}

// `cautare` must already be lower case, as `cautareDin` leaves it, because only the teacher's name
// is lowered here. An empty search keeps everybody except the excluded id.
QList<QJsonObject> cadreCautate(const QList<QJsonObject> &cadre, const QString &cautare,
                                std::optional<int> faraIdCadre)
{
    QList<QJsonObject> out;
    for (const QJsonObject &c : cadre) {
        if (faraIdCadre && _ai(c.value(u"id_cadre"_s)) == *faraIdCadre)
            continue;
        if (cautare.isEmpty() || json::text(c, u"numele_prenumele").toLower().contains(cautare)
            || json::text(c, u"cnp").contains(cautare))
            out.append(c);
    }
    return out;
}

// Walks the pairs, not the ticks, so a ticked key with no pair in the list is left out. The ids go
// through `_ai` again and are sent as numbers even when they came as text.
QJsonObject corpSalvare(const Salvare &s, const QList<QJsonObject> &perechi, const QStringList &bifate)
{
    QJsonArray alese;
    for (const QJsonObject &p : perechi) {
        if (!bifate.contains(cheiePereche(p)))
            continue;
        alese.append(QJsonObject{{u"id_clasa"_s, _ai(p.value(u"id_clasa"_s))},
                                 {u"denumire_clasa"_s, json::text(p, u"denumire_clasa")},
                                 {u"id_disciplina"_s, _ai(p.value(u"id_disciplina"_s))},
                                 {u"denumire_disciplina"_s, json::text(p, u"denumire_disciplina")}});
    }
    return {{u"id_an_scolar"_s, s.idAnScolar},
            {u"id_cadre_titular"_s, _ai(s.titular.value(u"id_cadre"_s))},
            {u"id_cadre_inlocuitor"_s, _ai(s.inlocuitor.value(u"id_cadre"_s))},
            {u"data_start"_s, fmt(s.start)},
            {u"data_sfarsit"_s, fmt(s.sfarsit)},
            {u"perechi"_s, alese}};
}

// `avertizare` may be null; otherwise it is written on both outcomes, so the caller need not
// preset it. A reply without the warnings array counts as a plain save.
QString mesajSalvare(const QJsonObject &raspuns, bool *avertizare)
{
    QStringList avertizari;
    for (const QJsonValue &a : raspuns.value(u"avertizari"_s).toArray())
        avertizari.append(json::textForm(a));
    if (avertizare)
        *avertizare = !avertizari.isEmpty();
    return avertizari.isEmpty() ? u"Învoirea a fost salvată."_s
                                : u"Salvată, cu avertizări: "_s + avertizari.join(u' ');
}

// For 10.03.2025 the range runs from 07.02.2025 to 10.03.2026.
LimiteData limiteStart(QDate azi)
{
    return LimiteData(azi.addDays(-31), azi.addDays(365));
}

// Starting at `start` keeps the last day from falling before the first, so the limits have to be
// taken again when the first day changes.
LimiteData limiteSfarsit(QDate start, QDate azi)
{
    return LimiteData(start, azi.addDays(365));
}

QString fmtRo(const QDate &zi)
{
    return zi.toString(u"dd.MM.yyyy"_s);
}

// The form used in the save body, while `fmtRo` is for display. Both give empty text for an
// invalid date.
QString fmt(const QDate &zi)
{
    return zi.toString(u"yyyy-MM-dd"_s);
}

} // namespace invoiri
