#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// The secretary's attendance book of the demo unit (condica.json): its teachers with their
// weekly hours and a vacation day, the book's records, the fills written by the wizard and
// the unit's holidays (fills of the whole unit, "*"). Every write is kept in the store.
namespace demo {
namespace {

const QString kDocCondica = u"condica"_s;

QJsonObject docCd(const Request &r)
{
    return r.store->document(kDocCondica);
}

// Only the demo unit's own school accounts in the secretariat.
std::optional<Reply> refuzCd(const Request &r)
{
    const QJsonObject doc = docCd(r);
    const Session *s = r.session;
    if (!s || s->tip != u"veridan3" || (s->mod != u"secretar" && !s->mod.isEmpty())
        || s->idUnitate != doc.value(u"id_unitate"_s).toInt()
        || s->judet.compare(doc.value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveți acces la condica acestei unități."_s, 403);
    return std::nullopt;
}

Reply interzisCd()
{
    return Reply::fail(u"Cadrul sau completarea nu aparține condicii unității dvs."_s, 403);
}

int intCd(const QJsonValue &v)
{
    return v.isDouble() ? v.toInt() : v.toString().trimmed().toInt();
}

std::optional<QDate> ziCd(const QString &text)
{
    const QDate d = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString isoCd(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

bool inCarteCd(const Request &r, const QString &cnp)
{
    for (const QJsonValue &c : docCd(r).value(u"cadre"_s).toArray())
        if (c.toObject().value(u"cnp"_s).toString() == cnp)
            return true;
    return false;
}

QString operatorCd(const Request &r)
{
    const QString nume = r.session->cont.value(u"nume_prenume"_s).toString();
    return nume.isEmpty() ? u"secretariat"_s : nume;
}

QJsonArray listaCd(const Request &r, const QString &cheie)
{
    return r.store->list(kDocCondica, cheie);
}

// The rows of the unit's fills; the other units' rows stay in the store, unseen.
QList<QJsonObject> motivariUnitateCd(const Request &r)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &v : listaCd(r, u"motivari"_s)) {
        const QJsonObject m = v.toObject();
        if (m.value(u"id_unitate"_s).toInt() == r.session->idUnitate)
            rows.append(m);
    }
    return rows;
}

QJsonObject faraUnitateCd(QJsonObject m)
{
    m.remove(u"id_unitate"_s);
    return m;
}

Reply cadreListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    return Reply::ok(QJsonObject{{u"cadre"_s, docCd(r).value(u"cadre"_s)}});
}

Reply motivariListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonArray rows;
    const QJsonArray cadre = docCd(r).value(u"cadre"_s).toArray();
    for (QJsonObject m : motivariUnitateCd(r)) {
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            continue;   // the holidays have their own screen
        for (const QJsonValue &c : cadre)
            if (c.toObject().value(u"cnp"_s) == m.value(u"cnp_cadru"_s))
                m.insert(u"nume"_s, c.toObject().value(u"nume"_s));
        rows.append(faraUnitateCd(m));
    }
    return Reply::ok(QJsonObject{{u"motivari"_s, rows}});
}

Reply motivariBulkCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const QString tip = b.value(u"tip"_s).toString();
    const QString mod = b.value(u"mod"_s).toString();
    const QJsonArray cnps = b.value(u"cnps"_s).toArray();
    if (tip.isEmpty() || cnps.isEmpty())
        return Reply::fail(u"Alegeți cadrele și atributul."_s);
    for (const QJsonValue &c : cnps)
        if (!inCarteCd(r, c.toString()))
            return interzisCd();
    QList<std::pair<QString, QString>> perioade;
    if (mod == u"perioada") {
        const auto a = ziCd(b.value(u"data_start"_s).toString());
        const auto z = ziCd(b.value(u"data_stop"_s).toString());
        if (!a || !z || *z < *a)
            return Reply::fail(u"Perioada nu este validă."_s);
        perioade.append({isoCd(*a), isoCd(*z)});
    } else if (mod == u"zile") {
        for (const QJsonValue &zi : b.value(u"zile"_s).toArray()) {
            const auto d = ziCd(zi.toString());
            if (!d)
                return Reply::fail(u"O zi aleasă nu este validă."_s);
            perioade.append({isoCd(*d), isoCd(*d)});
        }
        if (perioade.isEmpty())
            return Reply::fail(u"Alegeți cel puțin o zi."_s);
    } else {
        return Reply::fail(u"Mod necunoscut."_s);
    }
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    const QString acum = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    int scrise = 0;
    for (const QJsonValue &c : cnps)
        for (const auto &[de, pana] : std::as_const(perioade)) {
            motivari.append(QJsonObject{{u"id"_s, r.store->nextId(u"condica_motivari"_s) + 1000},
                                        {u"id_unitate"_s, r.session->idUnitate},
                                        {u"tip"_s, tip},
                                        {u"nr_document"_s, b.value(u"nr_document"_s).toString()},
                                        {u"motivare"_s, b.value(u"motivare"_s).toString()},
                                        {u"adaugat_la"_s, acum},
                                        {u"cnp_cadru"_s, c.toString()},
                                        {u"data_start"_s, de},
                                        {u"data_stop"_s, pana},
                                        {u"operator"_s, operatorCd(r)}});
            ++scrise;
        }
    r.store->setList(kDocCondica, u"motivari"_s, motivari);
    return Reply::ok(QJsonObject{{u"nr"_s, scrise}});
}

Reply motivareAnuleazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int id = intCd(r.object().value(u"id"_s));
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    for (qsizetype i = 0; i < motivari.size(); ++i) {
        const QJsonObject m = motivari.at(i).toObject();
        if (m.value(u"id"_s).toInt() != id)
            continue;
        if (m.value(u"id_unitate"_s).toInt() != r.session->idUnitate)
            return interzisCd();
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            return Reply::fail(u"Sărbătorile legale se șterg de la punctul 6."_s);
        motivari.removeAt(i);
        r.store->setList(kDocCondica, u"motivari"_s, motivari);
        return Reply::ok();
    }
    return Reply::fail(u"Completarea nu mai există."_s, 404);
}

Reply situatieCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const auto de = ziCd(r.param(u"data_start"_s));
    const auto pana = ziCd(r.param(u"data_stop"_s));
    if (!de || !pana)
        return Reply::fail(u"Perioada nu este validă."_s);
    const QString a = isoCd(*de);
    const QString z = isoCd(*pana);
    QJsonArray inregistrari;
    for (const QJsonValue &v : listaCd(r, u"inregistrari"_s)) {
        const QString zi = v.toObject().value(u"data"_s).toString().left(10);
        if (zi >= a && zi <= z)
            inregistrari.append(v);
    }
    QJsonArray motivari;
    for (const QJsonObject &m : motivariUnitateCd(r))
        if (m.value(u"data_start"_s).toString() <= z && m.value(u"data_stop"_s).toString() >= a)
            motivari.append(faraUnitateCd(m));
    QJsonObject nume;
    for (const QJsonValue &c : docCd(r).value(u"cadre"_s).toArray())
        nume.insert(c.toObject().value(u"cnp"_s).toString(), c.toObject().value(u"nume"_s));
    QJsonObject vacanta;
    const QJsonObject toate = docCd(r).value(u"zile_vacanta"_s).toObject();
    for (auto it = toate.begin(); it != toate.end(); ++it)
        if (it.key() >= a && it.key() <= z)
            vacanta.insert(it.key(), it.value());
    // The script sends an empty list, not an empty object, when there are none.
    const QJsonValue zile = vacanta.isEmpty() ? QJsonValue(QJsonArray{}) : QJsonValue(vacanta);
    return Reply::ok(QJsonObject{
        {u"inregistrari"_s, inregistrari}, {u"motivari"_s, motivari}, {u"nume"_s, nume}, {u"zile_vacanta"_s, zile}});
}

// A teacher's hours on a day: the weekly timetable, or one in-school row on a vacation day.
QList<QJsonObject> oreZiCd(const Request &r, const QString &cnp, const QDate &zi)
{
    QList<QJsonObject> ore;
    const QJsonObject vacanta = docCd(r).value(u"zile_vacanta"_s).toObject();
    if (vacanta.contains(isoCd(zi))) {
        ore.append(QJsonObject{{u"id"_s, 9000 + zi.day()},
                               {u"ora_start"_s, u"08:00:00"_s},
                               {u"ora_stop"_s, u"12:00:00"_s},
                               {u"disciplina"_s, u"Activitate în școală"_s},
                               {u"vacanta"_s, true}});
        return ore;
    }
    for (const QJsonValue &v : docCd(r).value(u"orar"_s).toArray()) {
        QJsonObject o = v.toObject();
        if (o.value(u"cnp"_s).toString() != cnp || o.value(u"zi"_s).toInt() != zi.dayOfWeek())
            continue;
        o.remove(u"cnp"_s);
        o.remove(u"zi"_s);
        o.insert(u"vacanta"_s, false);
        ore.append(o);
    }
    return ore;
}

Reply cadruOreZiCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QString cnp = r.param(u"cnp"_s);
    if (!inCarteCd(r, cnp))
        return interzisCd();
    const auto zi = ziCd(r.param(u"data"_s));
    if (!zi)
        return Reply::fail(u"Ziua nu este validă."_s);
    QJsonArray ore;
    for (const QJsonObject &o : oreZiCd(r, cnp, *zi))
        ore.append(o);
    return Reply::ok(QJsonObject{{u"ore"_s, ore}});
}

// An intervention (absent and blocked) or an assisted signature on the chosen hour or on
// every hour of the day; a record already there for that hour is replaced.
Reply ziCadruCd(Request &r, bool interventie)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const QString cnp = b.value(u"cnp_cadru"_s).toString();
    if (!inCarteCd(r, cnp))
        return interzisCd();
    const auto zi = ziCd(b.value(u"data"_s).toString());
    if (!zi)
        return Reply::fail(u"Ziua nu este validă."_s);
    const int idOrar = intCd(b.value(u"id_orar"_s));
    QList<QJsonObject> ore = oreZiCd(r, cnp, *zi);
    if (idOrar > 0) {
        ore.erase(std::remove_if(ore.begin(), ore.end(),
                                 [idOrar](const QJsonObject &o) { return o.value(u"id"_s).toInt() != idOrar; }),
                  ore.end());
        if (ore.isEmpty())
            return Reply::fail(u"Ora aleasă nu este în orarul cadrului în această zi."_s);
    }
    QJsonArray inregistrari = listaCd(r, u"inregistrari"_s);
    for (const QJsonObject &o : std::as_const(ore)) {
        const QString data = isoCd(*zi) + u' ' + o.value(u"ora_start"_s).toString();
        for (qsizetype i = inregistrari.size() - 1; i >= 0; --i) {
            const QJsonObject e = inregistrari.at(i).toObject();
            if (e.value(u"cnp_cadru"_s).toString() == cnp && e.value(u"data"_s).toString() == data)
                inregistrari.removeAt(i);
        }
        QJsonObject rec{{u"id"_s, r.store->nextId(u"condica_inregistrari"_s) + 100},
                        {u"cnp_cadru"_s, cnp},
                        {u"data"_s, data},
                        {u"nr"_s, 1},
                        {u"id_orar"_s, o.value(u"id"_s)},
                        {u"status"_s, interventie ? u"absent"_s : u"asistat"_s},
                        {u"blocat_admin"_s, interventie ? 1 : 0},
                        {u"operator"_s, operatorCd(r)}};
        const QString motiv = b.value(u"motiv"_s).toString();
        if (!motiv.isEmpty())
            rec.insert(u"motiv"_s, motiv);
        inregistrari.append(rec);
    }
    r.store->setList(kDocCondica, u"inregistrari"_s, inregistrari);
    return Reply::ok(QJsonObject{{u"nr"_s, int(ore.size())}});
}

Reply sarbatoriListaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    QJsonArray rows;
    for (const QJsonObject &m : motivariUnitateCd(r))
        if (m.value(u"cnp_cadru"_s).toString() == u"*")
            rows.append(QJsonObject{{u"id"_s, m.value(u"id"_s)},
                                    {u"motivare"_s, m.value(u"motivare"_s)},
                                    {u"data_start"_s, m.value(u"data_start"_s)},
                                    {u"data_stop"_s, m.value(u"data_stop"_s)}});
    return Reply::ok(QJsonObject{{u"sarbatori"_s, rows}});
}

Reply sarbatoareSalveazaCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const QJsonObject b = r.object();
    const auto a = ziCd(b.value(u"data_start"_s).toString());
    const auto z = ziCd(b.value(u"data_stop"_s).toString());
    if (!a || !z || *z < *a)
        return Reply::fail(u"Perioada sărbătorii nu este validă."_s);
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    motivari.append(QJsonObject{{u"id"_s, r.store->nextId(u"condica_motivari"_s) + 1000},
                                {u"id_unitate"_s, r.session->idUnitate},
                                {u"tip"_s, u"altele"_s},
                                {u"nr_document"_s, QString()},
                                {u"motivare"_s, b.value(u"denumire"_s).toString()},
                                {u"adaugat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                                {u"cnp_cadru"_s, u"*"_s},
                                {u"data_start"_s, isoCd(*a)},
                                {u"data_stop"_s, isoCd(*z)},
                                {u"operator"_s, operatorCd(r)}});
    r.store->setList(kDocCondica, u"motivari"_s, motivari);
    return Reply::ok();
}

Reply sarbatoareStergeCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    const int id = intCd(r.object().value(u"id"_s));
    QJsonArray motivari = listaCd(r, u"motivari"_s);
    for (qsizetype i = 0; i < motivari.size(); ++i) {
        const QJsonObject m = motivari.at(i).toObject();
        if (m.value(u"id"_s).toInt() != id || m.value(u"cnp_cadru"_s).toString() != u"*")
            continue;
        if (m.value(u"id_unitate"_s).toInt() != r.session->idUnitate)
            return interzisCd();
        motivari.removeAt(i);
        r.store->setList(kDocCondica, u"motivari"_s, motivari);
        return Reply::ok();
    }
    return Reply::fail(u"Sărbătoarea nu există."_s);
}

Reply pdfCd(Request &r)
{
    if (auto refuz = refuzCd(r))
        return *refuz;
    if (!ziCd(r.param(u"data_start"_s)) || !ziCd(r.param(u"data_stop"_s)))
        return Reply::fail(u"Perioada nu este validă."_s, 400);
    QFile fisier(u":/demo/condica_demo.pdf"_s);
    if (!fisier.open(QIODevice::ReadOnly))
        return Reply::fail(u"Fișierul demonstrativ lipsește."_s, 500);
    return Reply::bytes(fisier.readAll(), "application/pdf", u"condica.pdf"_s);
}

} // namespace

void registerCondicaHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"condica_electronica/condica_secretar_api.php");
    server.on(cale, u"cadre_lista"_s, cadreListaCd);
    server.on(cale, u"motivari_lista"_s, motivariListaCd);
    server.on(cale, u"motivari_bulk"_s, motivariBulkCd);
    server.on(cale, u"motivari_anuleaza"_s, motivareAnuleazaCd);
    server.on(cale, u"situatie"_s, situatieCd);
    server.on(cale, u"cadru_ore_zi"_s, cadruOreZiCd);
    server.on(cale, u"interventie"_s, [](Request &r) { return ziCadruCd(r, true); });
    server.on(cale, u"semnatura_manuala"_s, [](Request &r) { return ziCadruCd(r, false); });
    server.on(cale, u"sarbatori_lista"_s, sarbatoriListaCd);
    server.on(cale, u"sarbatori_salveaza"_s, sarbatoareSalveazaCd);
    server.on(cale, u"sarbatori_sterge"_s, sarbatoareStergeCd);
    server.on(scriptPath(u"condica_electronica/condica_secretar_pdf.php"), QString(), pdfCd);
}

} // namespace demo
