#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The scholarships script of a school unit: calendar years, months opened once with their
// working days, the month's scholarship rows, the register of scholars and the values of
// the scholarship types. The state of each unit is its own document in the store.
namespace demo {
namespace {

struct RandBs
{
    int id = 0;
    int an = 0;
    int luna = 0;
    int elev = 0;
    int tip = 0;
    QString clasa;
    QString litera;
    int zile = 0;
    double valoare = 0;
    bool manual = false;
};

struct StareBs
{
    QList<int> ani;
    QList<std::pair<int, int>> deschise;   // in the order opened
    QHash<QString, int> zileLuna;          // "an-luna" → working days
    QList<RandBs> burse;
    QList<QJsonObject> bursieri;
    int urmatorId = 1;
};

QString cheieLunaBs(int an, int luna)
{
    return u"%1-%2"_s.arg(an).arg(luna);
}

const QList<QJsonObject> &tipuriBs()
{
    static const QList<QJsonObject> tipuri{
        {{u"id_tip_burse"_s, u"1"_s}, {u"denumire"_s, u"Bursă de merit"_s}, {u"nationala"_s, 450.0}, {u"local"_s, 50.0}},
        {{u"id_tip_burse"_s, u"2"_s}, {u"denumire"_s, u"Bursă de studiu"_s}, {u"nationala"_s, 300.0}, {u"local"_s, 0.0}},
        {{u"id_tip_burse"_s, u"3"_s}, {u"denumire"_s, u"Bursă de ajutor social"_s}, {u"nationala"_s, 200.0}, {u"local"_s, 25.0}}};
    return tipuri;
}

std::optional<QJsonObject> tipBs(int id)
{
    for (const QJsonObject &t : tipuriBs())
        if (t.value(u"id_tip_burse"_s).toString().toInt() == id)
            return t;
    return std::nullopt;
}

// National value plus the local council's share, in proportion to the days.
double valoareCalculataBs(int tip, int zileElev, int zileLuna)
{
    const std::optional<QJsonObject> t = tipBs(tip);
    if (!t || zileLuna < 1)
        return 0;
    const double lunar = t->value(u"nationala"_s).toDouble() + t->value(u"local"_s).toDouble();
    return std::round(lunar * std::min(zileElev, zileLuna) / zileLuna * 100.0) / 100.0;
}

QString cifraControlBs(const QString &douasprezece)
{
    static const int ponderi[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += douasprezece.at(i).digitValue() * ponderi[i];
    const int rest = suma % 11;
    return QString::number(rest == 10 ? 1 : rest);
}

QString cnpSinteticBs(int n)
{
    const QString baza = u"5%1%2%3"_s.arg(100101 + n % 28, 6, 10, QChar(u'0')).arg(40).arg(100 + n, 3, 10, QChar(u'0'));
    return baza + cifraControlBs(baza);
}

QString ibanSinteticBs(int n)
{
    const QString cont = u"BTRL%1"_s.arg(qint64(1000000000000000LL + n), 16, 10, QChar(u'0'));
    // Check digits: the account, then "RO00", letters as numbers, modulo 97.
    QString numeric;
    for (const QChar c : QString(cont + u"RO00"_s))
        numeric += c.isDigit() ? QString(c) : QString::number(c.unicode() - u'A' + 10);
    int rest = 0;
    for (const QChar c : numeric)
        rest = (rest * 10 + c.digitValue()) % 97;
    return u"RO%1"_s.arg(98 - rest, 2, 10, QChar(u'0')) + cont;
}

QJsonObject bursierNouBs(int id, const QString &numele, const QString &prenume, int n)
{
    return {{u"id_elevi_bursieri"_s, id}, {u"numele"_s, numele}, {u"initiala"_s, u"I"_s},
            {u"prenumele1"_s, prenume}, {u"prenumele2"_s, QString()}, {u"prenumele3"_s, QString()},
            {u"cnp"_s, cnpSinteticBs(n)}, {u"cont_bancar"_s, ibanSinteticBs(n)}, {u"banca"_s, 1},
            {u"cnp_titular"_s, QString()}, {u"nume_prenume_titular"_s, QString()}, {u"fara_cnp"_s, u"0"_s}};
}

// A unit starts with 2025, January and February open, four scholars of three classes.
StareBs stareInitialaBs(int idUnitate)
{
    StareBs s;
    s.ani = {2025};
    const int baza = idUnitate * 10;
    s.bursieri = {bursierNouBs(baza + 1, u"Ionescu"_s, u"Andrei"_s, baza + 1),
                  bursierNouBs(baza + 2, u"Marin"_s, u"Ioana"_s, baza + 2),
                  bursierNouBs(baza + 3, u"Dinu"_s, u"Vlad"_s, baza + 3),
                  bursierNouBs(baza + 4, u"Stoica"_s, u"Elena"_s, baza + 4)};
    const struct { int elev; int tip; const char16_t *clasa; const char16_t *litera; } seed[] = {
        {1, 1, u"5", u"A"}, {2, 1, u"5", u"B"}, {3, 3, u"8", u"A"}, {4, 2, u"10", u"A"}};
    for (const auto &[luna, zile] : {std::pair{1, 18}, std::pair{2, 20}}) {
        s.deschise.append({2025, luna});
        s.zileLuna.insert(cheieLunaBs(2025, luna), zile);
        for (const auto &r : seed) {
            RandBs rand{idUnitate * 1000 + s.urmatorId++, 2025, luna, baza + r.elev, r.tip,
                        QString::fromUtf16(r.clasa), QString::fromUtf16(r.litera), zile, 0, false};
            rand.valoare = valoareCalculataBs(rand.tip, zile, zile);
            s.burse.append(rand);
        }
    }
    return s;
}

QString numeDocBs(int idUnitate)
{
    return u"burse_u%1"_s.arg(idUnitate);
}

StareBs citesteBs(const Request &r)
{
    const int unitate = r.session->idUnitate;
    const QJsonObject doc = r.store->document(numeDocBs(unitate));
    if (doc.isEmpty())
        return stareInitialaBs(unitate);
    StareBs s;
    for (const QJsonValue &v : doc.value(u"ani"_s).toArray())
        s.ani << v.toInt();
    for (const QJsonValue &v : doc.value(u"deschise"_s).toArray())
        s.deschise.append({v.toArray().at(0).toInt(), v.toArray().at(1).toInt()});
    const QJsonObject zile = doc.value(u"zile"_s).toObject();
    for (auto it = zile.begin(); it != zile.end(); ++it)
        s.zileLuna.insert(it.key(), it.value().toInt());
    for (const QJsonValue &v : doc.value(u"burse"_s).toArray()) {
        const QJsonObject o = v.toObject();
        s.burse.append({o.value(u"id"_s).toInt(), o.value(u"an"_s).toInt(), o.value(u"luna"_s).toInt(),
                        o.value(u"elev"_s).toInt(), o.value(u"tip"_s).toInt(), o.value(u"clasa"_s).toString(),
                        o.value(u"litera"_s).toString(), o.value(u"zile"_s).toInt(), o.value(u"valoare"_s).toDouble(),
                        o.value(u"manual"_s).toBool()});
    }
    for (const QJsonValue &v : doc.value(u"bursieri"_s).toArray())
        s.bursieri << v.toObject();
    s.urmatorId = doc.value(u"urmator"_s).toInt();
    return s;
}

void scrieBs(const Request &r, const StareBs &s)
{
    QJsonArray ani, deschise, burse, bursieri;
    for (int an : s.ani)
        ani << an;
    for (const auto &[an, luna] : s.deschise)
        deschise << QJsonArray{an, luna};
    QJsonObject zile;
    for (auto it = s.zileLuna.begin(); it != s.zileLuna.end(); ++it)
        zile.insert(it.key(), it.value());
    for (const RandBs &b : s.burse)
        burse << QJsonObject{{u"id"_s, b.id},         {u"an"_s, b.an},         {u"luna"_s, b.luna},
                             {u"elev"_s, b.elev},     {u"tip"_s, b.tip},       {u"clasa"_s, b.clasa},
                             {u"litera"_s, b.litera}, {u"zile"_s, b.zile},     {u"valoare"_s, b.valoare},
                             {u"manual"_s, b.manual}};
    for (const QJsonObject &b : s.bursieri)
        bursieri << b;
    r.store->setDocument(numeDocBs(r.session->idUnitate),
                         {{u"ani"_s, ani}, {u"deschise"_s, deschise}, {u"zile"_s, zile}, {u"burse"_s, burse},
                          {u"bursieri"_s, bursieri}, {u"urmator"_s, s.urmatorId}});
}

Reply interzisBs(const QString &ce)
{
    return Reply::fail(u"Acces interzis: %1 nu aparține unității dvs."_s.arg(ce), 403);
}

// A school account only; the unit, the county id and the county code it sends must be its own.
std::optional<Reply> refuzBs(const Request &r)
{
    const Session *s = r.session;
    if (!s || s->tip != u"veridan3" || s->idUnitate <= 0)
        return Reply::fail(u"Modulul de burse este doar pentru conturile unităților."_s, 403);
    const QString unitate = r.param(u"id_unitate"_s);
    if (!unitate.isEmpty() && unitate.toInt() != s->idUnitate)
        return interzisBs(u"unitatea"_s);
    const QString idJudet = r.param(u"id_judet"_s);
    if (!idJudet.isEmpty() && idJudet.toInt() != s->cont.value(u"judet_id"_s).toInt())
        return interzisBs(u"județul"_s);
    const QString judet = r.param(u"judet"_s);
    if (!judet.isEmpty() && judet.compare(s->judet, Qt::CaseInsensitive) != 0)
        return interzisBs(u"județul"_s);
    return std::nullopt;
}

int intBs(const QJsonValue &v)
{
    return v.isDouble() ? v.toInt() : v.toString().trimmed().toInt();
}

int paramIntBs(const Request &r, const QString &cheie)
{
    return r.param(cheie).trimmed().toInt();
}

QList<int> idsBs(const Request &r)
{
    QList<int> ids;
    for (const QJsonValue &v : r.object().value(u"ids"_s).toArray())
        ids << intBs(v);
    return ids;
}

const QJsonObject *bursierBs(const StareBs &s, int id)
{
    for (const QJsonObject &b : s.bursieri)
        if (b.value(u"id_elevi_bursieri"_s).toInt() == id)
            return &b;
    return nullptr;
}

QString etichetaBs(const RandBs &b)
{
    const QString e = QString(b.clasa + u' ' + b.litera).trimmed();
    return e.isEmpty() ? u"—"_s : e;
}

QJsonObject randJsonBs(const StareBs &s, const RandBs &b)
{
    QJsonObject o{{u"id_burse_scolare"_s, QString::number(b.id)}, {u"id_elev_bursier"_s, b.elev},
                  {u"id_anul"_s, b.an},                          {u"id_luna_anul"_s, b.luna},
                  {u"clasa"_s, b.clasa},                         {u"litera"_s, b.litera},
                  {u"clasa_eticheta"_s, etichetaBs(b)},          {u"id_tip_bursa"_s, QString::number(b.tip)},
                  {u"numar_zile"_s, b.zile},                     {u"valoare"_s, QString::number(b.valoare, 'f', 2)},
                  {u"valid_corectie_manuala"_s, b.manual ? u"1"_s : u"0"_s}};
    if (const std::optional<QJsonObject> t = tipBs(b.tip))
        o.insert(u"tip_bursa"_s, t->value(u"denumire"_s));
    if (const QJsonObject *e = bursierBs(s, b.elev))
        for (const QString &k : {u"numele"_s, u"prenumele1"_s, u"prenumele2"_s, u"cnp"_s})
            o.insert(k, e->value(k));
    return o;
}

// Every id must be a row of the unit; otherwise nothing is changed.
std::optional<Reply> verificaIdsBs(const StareBs &s, const QList<int> &ids)
{
    if (ids.isEmpty())
        return Reply::fail(u"Nicio bursă selectată."_s);
    for (int id : ids)
        if (std::none_of(s.burse.begin(), s.burse.end(), [id](const RandBs &b) { return b.id == id; }))
            return interzisBs(u"bursa %1"_s.arg(id));
    return std::nullopt;
}

double totalBs(const QList<RandBs> &burse, const std::function<bool(const RandBs &)> &filtru)
{
    double total = 0;
    for (const RandBs &b : burse)
        if (filtru(b))
            total += b.valoare;
    return std::round(total * 100.0) / 100.0;
}

template<typename F>
Reply cuStareBs(Request &r, F &&fn)
{
    if (auto refuz = refuzBs(r))
        return *refuz;
    StareBs s = citesteBs(r);
    Reply reply = fn(s);
    if (reply.status == 200)
        scrieBs(r, s);
    return reply;
}

Reply aniLuniBs(Request &r)
{
    return cuStareBs(r, [](StareBs &s) {
        QList<int> ani = s.ani;
        std::sort(ani.begin(), ani.end(), std::greater<>());
        QJsonArray lista;
        for (int an : ani)
            lista << QJsonObject{{u"id_anul"_s, an}};
        return Reply::ok(QJsonObject{{u"ani"_s, lista}});
    });
}

Reply lookupsBs(Request &r)
{
    if (auto refuz = refuzBs(r))
        return *refuz;
    QJsonArray tipuri;
    for (const QJsonObject &t : tipuriBs())
        tipuri << QJsonObject{{u"id_tip_burse"_s, t.value(u"id_tip_burse"_s)}, {u"denumire"_s, t.value(u"denumire"_s)}};
    const QJsonArray banci{QJsonObject{{u"id_banci"_s, u"1"_s}, {u"banca"_s, u"Banca Transilvania"_s}},
                           QJsonObject{{u"id_banci"_s, u"2"_s}, {u"banca"_s, u"BCR"_s}},
                           QJsonObject{{u"id_banci"_s, u"3"_s}, {u"banca"_s, u"CEC Bank"_s}}};
    return Reply::ok(QJsonObject{{u"banci"_s, banci},
                                 {u"tip_burse"_s, tipuri},
                                 {u"facilitati"_s, QJsonArray{u"luna_recalc_valori"_s, u"luna_anuleaza"_s, u"clasa_muta"_s}}});
}

Reply listaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        QJsonArray burse;
        const auto inLista = [&](const RandBs &b) { return b.an == an && (luna == 0 || b.luna == luna); };
        for (const RandBs &b : s.burse)
            if (inLista(b))
                burse << randJsonBs(s, b);
        QJsonObject data{{u"burse"_s, burse}, {u"total_valoare"_s, totalBs(s.burse, inLista)}};
        if (luna > 0 && s.zileLuna.contains(cheieLunaBs(an, luna))) {
            data.insert(u"zile_lucratoare"_s, s.zileLuna.value(cheieLunaBs(an, luna)));
            data.insert(u"ultima_deschisa"_s, !s.deschise.isEmpty() && s.deschise.last() == std::pair{an, luna});
        }
        return Reply::ok(data);
    });
}

Reply anAddBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        if (an < 2018 || an > 2100)
            return Reply::fail(u"An invalid."_s);
        if (!s.ani.contains(an))
            s.ani << an;
        return Reply::ok();
    });
}

// Opening copies the previous month's scholars; September promotes them (class + 1) and
// lets the graduates (8th and 12th grade) go.
Reply lunaDeschideBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const int zile = paramIntBs(r, u"zile_lucratoare"_s);
        if (!s.ani.contains(an))
            return Reply::fail(u"Anul %1 nu este configurat."_s.arg(an));
        if (luna < 1 || luna > 12 || zile < 1 || zile > 31)
            return Reply::fail(u"Luna sau zilele lucrătoare sunt invalide."_s);
        if (s.zileLuna.contains(cheieLunaBs(an, luna)))
            return Reply::fail(u"Luna este deja deschisă."_s);
        const int anPrec = luna == 1 ? an - 1 : an;
        const int lunaPrec = luna == 1 ? 12 : luna - 1;
        int copiati = 0, promovati = 0, absolventi = 0;
        const QList<RandBs> precedente = s.burse;
        for (const RandBs &p : precedente) {
            if (p.an != anPrec || p.luna != lunaPrec)
                continue;
            RandBs b = p;
            if (luna == 9) {
                bool ok = false;
                const int clasa = b.clasa.toInt(&ok);
                if (ok && (clasa == 8 || clasa == 12)) {
                    ++absolventi;
                    continue;
                }
                if (ok) {
                    b.clasa = QString::number(clasa + 1);
                    ++promovati;
                }
            }
            b.id = r.session->idUnitate * 1000 + s.urmatorId++;
            b.an = an;
            b.luna = luna;
            b.zile = zile;
            b.manual = false;
            b.valoare = valoareCalculataBs(b.tip, zile, zile);
            s.burse.append(b);
            ++copiati;
        }
        s.zileLuna.insert(cheieLunaBs(an, luna), zile);
        s.deschise.append({an, luna});
        QJsonObject data{{u"copiati"_s, copiati}};
        if (luna == 9)
            data.insert(u"promovare"_s, QJsonObject{{u"promovati"_s, promovati}, {u"absolventi"_s, absolventi}});
        return Reply::ok(data);
    });
}

Reply lunaAnuleazaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const std::pair luna{paramIntBs(r, u"id_anul"_s), paramIntBs(r, u"id_luna_anul"_s)};
        if (s.deschise.isEmpty() || s.deschise.last() != luna)
            return Reply::fail(u"Se poate anula doar ultima lună deschisă."_s);
        const auto inLuna = [&](const RandBs &b) { return b.an == luna.first && b.luna == luna.second; };
        const int burse = int(std::count_if(s.burse.begin(), s.burse.end(), inLuna));
        if (paramIntBs(r, u"simulare"_s) == 1) {
            QSet<int> elevi;
            for (const RandBs &b : s.burse)
                if (inLuna(b))
                    elevi.insert(b.elev);
            Reply reply = Reply::ok(QJsonObject{{u"burse"_s, burse}, {u"elevi"_s, int(elevi.size())},
                                                {u"total"_s, totalBs(s.burse, inLuna)}});
            reply.status = 200;
            return reply;
        }
        s.burse.removeIf(inLuna);
        s.deschise.removeLast();
        s.zileLuna.remove(cheieLunaBs(luna.first, luna.second));
        return Reply::ok(QJsonObject{{u"burse_sterse"_s, burse}});
    });
}

// Recomputes the month's automatic rows; manual values stay. With new working days the
// pupils who had the whole month get the new count.
Reply recalculeazaBs(Request &r, bool cuZile)
{
    return cuStareBs(r, [&r, cuZile](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const QString cheie = cheieLunaBs(an, luna);
        if (!s.zileLuna.contains(cheie))
            return Reply::fail(u"Luna nu este deschisă."_s);
        const int vechi = s.zileLuna.value(cheie);
        const int nou = cuZile ? paramIntBs(r, u"zile_lucratoare"_s) : vechi;
        if (nou < 1 || nou > 31)
            return Reply::fail(u"Zile lucrătoare invalide."_s);
        const auto inLuna = [&](const RandBs &b) { return b.an == an && b.luna == luna; };
        const double inainte = totalBs(s.burse, inLuna);
        int recalculate = 0, schimbate = 0, manuale = 0;
        for (RandBs &b : s.burse) {
            if (!inLuna(b))
                continue;
            if (b.manual) {
                ++manuale;
                continue;
            }
            if (b.zile >= vechi)
                b.zile = nou;
            const double valoare = valoareCalculataBs(b.tip, b.zile, nou);
            ++recalculate;
            if (std::abs(valoare - b.valoare) >= 0.005)
                ++schimbate;
            b.valoare = valoare;
        }
        s.zileLuna.insert(cheie, nou);
        QJsonObject data{{u"recalculate"_s, recalculate}, {u"schimbate"_s, schimbate}, {u"manuale"_s, manuale},
                         {u"total_inainte"_s, inainte}, {u"total_dupa"_s, totalBs(s.burse, inLuna)}};
        if (cuZile) {
            data.insert(u"zile_vechi"_s, vechi);
            data.insert(u"zile_nou"_s, nou);
        }
        return Reply::ok(data);
    });
}

Reply stergeBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        s.burse.removeIf([&ids](const RandBs &b) { return ids.contains(b.id); });
        return Reply::ok();
    });
}

Reply setValoareBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        const double valoare = r.object().value(u"valoare"_s).toDouble(-1);
        if (valoare < 0)
            return Reply::fail(u"Valoare invalidă."_s);
        for (RandBs &b : s.burse)
            if (ids.contains(b.id)) {
                b.valoare = valoare;
                b.manual = true;
            }
        return Reply::ok();
    });
}

Reply setZileBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        const int zile = intBs(r.object().value(u"zile"_s));
        if (zile < 1 || zile > 31)
            return Reply::fail(u"Zile invalide."_s);
        for (RandBs &b : s.burse)
            if (ids.contains(b.id)) {
                b.zile = zile;
                b.manual = false;
                b.valoare = valoareCalculataBs(b.tip, zile, s.zileLuna.value(cheieLunaBs(b.an, b.luna)));
            }
        return Reply::ok();
    });
}

// The pupils of the given rows move with all their scholarships of the month, and with
// "urmatoare" also in the later open months where they still have the old class.
Reply clasaMutaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QList<int> ids = idsBs(r);
        if (auto refuz = verificaIdsBs(s, ids))
            return *refuz;
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        QHash<int, QString> clasaVeche;   // pupil → label in the month
        for (const RandBs &b : s.burse)
            if (ids.contains(b.id))
                clasaVeche.insert(b.elev, etichetaBs(b));
        const auto inLuna = [&](const RandBs &b) { return b.an == an && b.luna == luna && clasaVeche.contains(b.elev); };
        const auto ulterior = [&](const RandBs &b) {
            return (b.an > an || (b.an == an && b.luna > luna)) && clasaVeche.value(b.elev, u"\n"_s) == etichetaBs(b);
        };
        if (paramIntBs(r, u"simulare"_s) == 1) {
            QMap<std::pair<int, int>, int> urmatoare;
            for (const RandBs &b : s.burse)
                if (ulterior(b))
                    ++urmatoare[{b.an, b.luna}];
            QJsonArray luni;
            for (auto it = urmatoare.begin(); it != urmatoare.end(); ++it)
                luni << QJsonObject{{u"luna"_s, it.key().second}, {u"burse"_s, it.value()}};
            QStringList vechi(clasaVeche.begin(), clasaVeche.end());
            vechi.removeDuplicates();
            std::sort(vechi.begin(), vechi.end());
            return Reply::ok(QJsonObject{{u"elevi"_s, int(clasaVeche.size())},
                                         {u"burse_luna"_s, int(std::count_if(s.burse.begin(), s.burse.end(), inLuna))},
                                         {u"clase_vechi"_s, QJsonArray::fromStringList(vechi)},
                                         {u"luni_urmatoare"_s, luni}});
        }
        const QString clasa = r.param(u"clasa"_s).trimmed();
        const QString litera = r.param(u"litera"_s).trimmed().toUpper();
        const bool urmatoare = r.object().value(u"urmatoare"_s).toBool();
        int modificate = 0;
        QMap<std::pair<int, int>, bool> luni;
        double inainte = 0, dupa = 0;
        for (RandBs &b : s.burse) {
            if (!inLuna(b) && !(urmatoare && ulterior(b)))
                continue;
            inainte += b.valoare;
            const QString eticheta = etichetaBs(b);
            if (!clasa.isEmpty())
                b.clasa = clasa;
            if (!litera.isEmpty())
                b.litera = litera;
            if (etichetaBs(b) != eticheta) {
                ++modificate;
                luni.insert({b.an, b.luna}, true);
            }
            if (!b.manual)
                b.valoare = valoareCalculataBs(b.tip, b.zile, s.zileLuna.value(cheieLunaBs(b.an, b.luna)));
            dupa += b.valoare;
        }
        QString clasaNoua;
        for (const RandBs &b : s.burse)
            if (inLuna(b))
                clasaNoua = etichetaBs(b);
        QJsonArray luniJson;
        for (auto it = luni.begin(); it != luni.end(); ++it)
            luniJson << QJsonObject{{u"an"_s, it.key().first}, {u"luna"_s, it.key().second}};
        return Reply::ok(QJsonObject{{u"modificate"_s, modificate}, {u"clasa_noua"_s, clasaNoua}, {u"luni"_s, luniJson},
                                     {u"total_inainte"_s, std::round(inainte * 100) / 100},
                                     {u"total_dupa"_s, std::round(dupa * 100) / 100}});
    });
}

// Only the token's unit's register is searched: a CNP never reveals another unit's scholar.
Reply bursierCautaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QString cnp = r.param(u"cnp"_s).trimmed();
        for (const QJsonObject &b : s.bursieri)
            if (!cnp.isEmpty() && b.value(u"cnp"_s).toString() == cnp) {
                QJsonObject elev = b;
                elev.insert(u"nume_complet"_s, QString(b.value(u"numele"_s).toString() + u' ' + b.value(u"prenumele1"_s).toString()).trimmed());
                return Reply::ok(QJsonObject{{u"gasit"_s, true}, {u"elev"_s, elev}});
            }
        return Reply::ok(QJsonObject{{u"gasit"_s, false}});
    });
}

Reply bursierAddBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const QJsonObject corp = r.object();
        const QString cnp = corp.value(u"cnp"_s).toString().trimmed();
        if (!cnp.isEmpty() && std::any_of(s.bursieri.begin(), s.bursieri.end(),
                                          [&cnp](const QJsonObject &b) { return b.value(u"cnp"_s).toString() == cnp; }))
            return Reply::fail(u"Există deja un bursier cu acest CNP."_s);
        QJsonObject nou;
        for (const QString &k : {u"numele"_s, u"initiala"_s, u"prenumele1"_s, u"prenumele2"_s, u"prenumele3"_s,
                                 u"cnp"_s, u"cont_bancar"_s, u"cnp_titular"_s, u"nume_prenume_titular"_s})
            nou.insert(k, corp.value(k).toString());
        nou.insert(u"banca"_s, intBs(corp.value(u"banca"_s)));
        nou.insert(u"fara_cnp"_s, corp.value(u"fara_cnp"_s).toBool() ? u"1"_s : u"0"_s);
        nou.insert(u"id_elevi_bursieri"_s, r.session->idUnitate * 10 + 100 + s.urmatorId++);
        s.bursieri << nou;
        return Reply::ok(QJsonObject{{u"id_elev_bursier"_s, nou.value(u"id_elevi_bursieri"_s)}});
    });
}

Reply acordaBs(Request &r)
{
    return cuStareBs(r, [&r](StareBs &s) {
        const int an = paramIntBs(r, u"id_anul"_s);
        const int luna = paramIntBs(r, u"id_luna_anul"_s);
        const int elev = paramIntBs(r, u"id_elev_bursier"_s);
        const int tip = paramIntBs(r, u"id_tip_bursa"_s);
        if (!bursierBs(s, elev))
            return interzisBs(u"bursierul"_s);
        if (!tipBs(tip))
            return Reply::fail(u"Tip de bursă necunoscut."_s);
        const QString cheie = cheieLunaBs(an, luna);
        if (!s.zileLuna.contains(cheie))
            return Reply::fail(u"Luna nu este deschisă."_s);
        if (std::any_of(s.burse.begin(), s.burse.end(),
                        [&](const RandBs &b) { return b.an == an && b.luna == luna && b.elev == elev && b.tip == tip; }))
            return Reply::fail(u"Elevul are deja o bursă de acest tip în luna aleasă."_s);
        const int zileLuna = s.zileLuna.value(cheie);
        const QString zileText = r.param(u"numar_zile"_s).trimmed();
        const int zile = zileText.isEmpty() ? zileLuna : zileText.toInt();
        if (zile < 1 || zile > 31)
            return Reply::fail(u"Număr de zile invalid."_s);
        RandBs b{r.session->idUnitate * 1000 + s.urmatorId++, an, luna, elev, tip, r.param(u"clasa"_s).trimmed(),
                 r.param(u"litera"_s).trimmed().toUpper(), zile, valoareCalculataBs(tip, zile, zileLuna), false};
        s.burse.append(b);
        return Reply::ok(QJsonObject{{u"id_burse_scolare"_s, b.id}});
    });
}

} // namespace

void registerBurseHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"burse/burse_api.php");
    server.on(cale, u"ani_luni"_s, aniLuniBs);
    server.on(cale, u"lookups"_s, lookupsBs);
    server.on(cale, u"lista"_s, listaBs);
    server.on(cale, u"an_add"_s, anAddBs);
    server.on(cale, u"luna_deschide"_s, lunaDeschideBs);
    server.on(cale, u"luna_anuleaza"_s, lunaAnuleazaBs);
    server.on(cale, u"luna_recalc"_s, [](Request &r) { return recalculeazaBs(r, true); });
    server.on(cale, u"luna_recalc_valori"_s, [](Request &r) { return recalculeazaBs(r, false); });
    server.on(cale, u"burse_sterge"_s, stergeBs);
    server.on(cale, u"burse_set_valoare"_s, setValoareBs);
    server.on(cale, u"burse_set_zile"_s, setZileBs);
    server.on(cale, u"clasa_muta"_s, clasaMutaBs);
    server.on(cale, u"bursier_cauta"_s, bursierCautaBs);
    server.on(cale, u"bursier_add"_s, bursierAddBs);
    server.on(cale, u"acorda"_s, acordaBs);
}

} // namespace demo
