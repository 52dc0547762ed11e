#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The staff allocation on its area script: the county's persons (with the two fictive
// posts), each unit's chairs with their disciplines and post remarks, and each unit's lock
// state, kept in memory. The unit comes from the token; an inspectorate account of the
// county reads one unit through "id_unit_sc" and writes nothing.
namespace demo {
namespace {

const QString kDocInc = u"incadrare"_s;

struct ContextInc
{
    int unitate = 0;
    bool inspectorat = false;
};

int intInc(const QJsonValue &v)
{
    if (v.isDouble())
        return int(v.toDouble());
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    return int(v.toString().trimmed().toDouble());
}

QString foldInc(QString t)
{
    static const QString din = u"ăâîșşțţ"_s;
    static const QString in = u"aaisstt"_s;
    t = t.toLower();
    for (QChar &c : t) {
        const qsizetype p = din.indexOf(c);
        if (p >= 0)
            c = in.at(p);
    }
    return t;
}

std::optional<Reply> contextIncadrare(const Request &r, bool scriere, ContextInc *ctx)
{
    const Session *s = r.session;
    const QString judet = r.store->document(kDocInc).value(u"judet"_s).toString();
    if (!s || s->tip != u"veridan3" || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveţi acces la încadrarea acestui judeţ."_s, 403);
    if (s->idUnitate > 0) {
        // A school works on its own unit whatever the query names.
        ctx->unitate = s->idUnitate;
        return std::nullopt;
    }
    if (scriere)
        return Reply::fail(u"Inspectoratul vede încadrarea unităţii doar pentru citire."_s, 403);
    ctx->inspectorat = true;
    ctx->unitate = r.query.queryItemValue(u"id_unit_sc"_s).toInt();
    if (ctx->unitate <= 0)
        return Reply::fail(u"Alegeţi unitatea."_s, 403);
    return std::nullopt;
}

QJsonArray listaInc(const Request &r, const QString &cheie)
{
    return r.store->list(kDocInc, cheie);
}

void salveazaInc(Request &r, const QString &cheie, const QJsonArray &lista)
{
    r.store->setList(kDocInc, cheie, lista);
}

QJsonObject stareInc(const Request &r, int unitate)
{
    const QJsonObject stari = r.store->document(kDocInc).value(u"stari"_s).toObject();
    const QJsonValue s = stari.value(QString::number(unitate));
    if (s.isObject())
        return s.toObject();
    return QJsonObject{{u"editabil"_s, false}, {u"motiv"_s, u"Încadrarea nu este deschisă."_s}, {u"blocat"_s, 0},
                       {u"verificat"_s, 0}, {u"an_incadrare_deschisa"_s, 0}};
}

// A write of a locked unit: refused with the lock's reason.
std::optional<Reply> blocatInc(const Request &r, int unitate)
{
    const QJsonObject stare = stareInc(r, unitate);
    if (stare.value(u"editabil"_s).toBool())
        return std::nullopt;
    const QString motiv = stare.value(u"motiv"_s).toString();
    return Reply::fail(motiv.isEmpty() ? u"Încadrarea nu este deschisă."_s : motiv);
}

int indexPersoanaInc(const QJsonArray &persoane, int id)
{
    for (int i = 0; i < persoane.size(); ++i)
        if (intInc(persoane.at(i).toObject().value(u"id_cadre"_s)) == id)
            return i;
    return -1;
}

int indexCatedraInc(const QJsonArray &catedre, int id)
{
    for (int i = 0; i < catedre.size(); ++i)
        if (intInc(catedre.at(i).toObject().value(u"id_cadre_did"_s)) == id)
            return i;
    return -1;
}

QString textRandInc(const QJsonObject &lookups, const QString &lista, int id)
{
    for (const QJsonValue &v : lookups.value(lista).toArray())
        if (intInc(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(u"text"_s).toString();
    return {};
}

double oreNormaInc(const QJsonObject &lookups, int id)
{
    for (const QJsonValue &v : lookups.value(u"ore_norma_completa"_s).toArray())
        if (intInc(v.toObject().value(u"id"_s)) == id)
            return v.toObject().value(u"ore"_s).toDouble();
    return -1;
}

bool estePostInc(const QJsonObject &p)
{
    return p.value(u"post_vacant"_s).toBool() || p.value(u"post_rezervat"_s).toBool();
}

double sumaOreInc(const QJsonArray &randuri)
{
    double s = 0;
    for (const QJsonValue &v : randuri)
        s += v.toObject().value(u"ore"_s).toDouble();
    return s;
}

QString numeComplet(const QJsonObject &p)
{
    const QString nume = p.value(u"NUMELE"_s).toString() + u' ' + p.value(u"I_TATA"_s).toString() + u' '
        + p.value(u"PRENUMELE"_s).toString();
    return nume.simplified();
}

QString numeScurtInc(const QJsonObject &p)
{
    const QString nume = p.value(u"NUMELE"_s).toString() + u' ' + p.value(u"PRENUMELE"_s).toString();
    return nume.simplified();
}

// The chair with everything the server derives: holder, hours, norm, missing data.
QJsonObject catedraCompletaInc(const Request &r, const QJsonObject &c)
{
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    const QJsonArray persoane = listaInc(r, u"persoane"_s);
    const int idx = indexPersoanaInc(persoane, intInc(c.value(u"id_cadre"_s)));
    const QJsonObject p = idx >= 0 ? persoane.at(idx).toObject() : QJsonObject{};
    QJsonObject o = c;
    o.remove(u"curs"_s);
    o.remove(u"cds"_s);
    o.remove(u"obs_post"_s);
    o.insert(u"post_vacant"_s, p.value(u"post_vacant"_s).toBool());
    o.insert(u"post_rezervat"_s, p.value(u"post_rezervat"_s).toBool());
    o.insert(u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s));
    o.insert(u"numele_prenumele"_s, numeComplet(p));
    o.insert(u"CNP"_s, p.value(u"CNP"_s));
    const double tc = sumaOreInc(c.value(u"curs"_s).toArray());
    const double cds = sumaOreInc(c.value(u"cds"_s).toArray());
    o.insert(u"ore_tc"_s, tc);
    o.insert(u"ore_cds"_s, cds);
    o.insert(u"total_ore"_s, tc + cds);
    const double normaIntreaga = oreNormaInc(lookups, intInc(c.value(u"ore_norma_completa"_s)));
    double norma = 0;
    if (normaIntreaga > 0)
        norma = std::round((tc + cds) / normaIntreaga * 100.0) / 100.0;
    else if (normaIntreaga == 0 && intInc(c.value(u"functie_de_conducere"_s)) == 1)
        norma = 1;
    o.insert(u"norma"_s, norma);
    o.insert(u"ore_norma_intreaga"_s, normaIntreaga >= 0 ? QJsonValue(normaIntreaga) : QJsonValue());
    o.insert(u"functie_didactica"_s, textRandInc(lookups, u"functii_didactice"_s, intInc(c.value(u"id_FUNC_DIDACTICA"_s))));
    o.insert(u"mod_incadrare"_s, textRandInc(lookups, u"moduri_incadrare"_s, intInc(c.value(u"id_MOD_INCADRARE"_s))));
    o.insert(u"nivel_inv"_s, textRandInc(lookups, u"niveluri_inv"_s, intInc(c.value(u"id_nivel_inv_post"_s))));

    QJsonArray lipsuri;
    if (intInc(c.value(u"id_MOD_INCADRARE"_s)) <= 0)
        lipsuri.append(u"mod"_s);
    if (intInc(c.value(u"id_FUNC_DIDACTICA"_s)) <= 0)
        lipsuri.append(u"functie"_s);
    if (intInc(c.value(u"id_nivel_inv_post"_s)) <= 0)
        lipsuri.append(u"nivel"_s);
    if (!estePostInc(p)) {
        if (c.value(u"DECIZIA"_s).toString().trimmed().isEmpty())
            lipsuri.append(u"decizia"_s);
        const QString data = c.value(u"DATA_EM"_s).toString();
        if (data.isEmpty() || data.startsWith(u"0000"))
            lipsuri.append(u"data"_s);
        if (c.value(u"EMITE_DECIZIA"_s).toString().trimmed().isEmpty())
            lipsuri.append(u"emitent"_s);
        if (p.value(u"specializari"_s).toArray().isEmpty())
            lipsuri.append(u"studii"_s);
    }
    const QJsonObject obs = c.value(u"obs_post"_s).toObject();
    if (intInc(obs.value(u"id_statut"_s)) <= 0)
        lipsuri.append(u"statut"_s);
    if (intInc(obs.value(u"viabilitate"_s)) <= 0)
        lipsuri.append(u"viabilitate"_s);
    o.insert(u"lipsuri"_s, lipsuri);
    return o;
}

QJsonObject detaliuInc(const Request &r, const QJsonObject &c)
{
    QJsonObject d{{u"catedra"_s, catedraCompletaInc(r, c)},
                  {u"curs"_s, c.value(u"curs"_s).toArray()},
                  {u"cds"_s, c.value(u"cds"_s).toArray()}};
    if (c.value(u"obs_post"_s).isObject())
        d.insert(u"obs_post"_s, c.value(u"obs_post"_s));
    return d;
}

// A chair of the context's unit and year, or the refusal.
std::optional<Reply> catedraUnitateInc(const Request &r, const ContextInc &ctx, int id, int *index)
{
    const QJsonArray catedre = listaInc(r, u"catedre"_s);
    *index = indexCatedraInc(catedre, id);
    if (*index < 0)
        return Reply::fail(u"Catedra nu există."_s);
    if (intInc(catedre.at(*index).toObject().value(u"id_unit_sc"_s)) != ctx.unitate)
        return Reply::fail(u"Catedra nu aparţine unităţii dvs."_s, 403);
    return std::nullopt;
}

// A person of the session's county, or the refusal.
std::optional<Reply> persoanaJudetInc(const Request &r, int id, int *index)
{
    const QJsonArray persoane = listaInc(r, u"persoane"_s);
    *index = indexPersoanaInc(persoane, id);
    if (*index < 0)
        return Reply::fail(u"Persoana nu există."_s);
    const QString judet = persoane.at(*index).toObject().value(u"judet"_s).toString();
    if (judet.compare(r.session->judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Persoana nu aparţine judeţului dvs."_s, 403);
    return std::nullopt;
}

QJsonObject persoanaRaspunsInc(const Request &r, const QJsonObject &p)
{
    QJsonObject o = p;
    o.remove(u"judet"_s);
    QSet<int> unitati;
    const int id = intInc(p.value(u"id_cadre"_s));
    for (const QJsonValue &v : listaInc(r, u"catedre"_s))
        if (intInc(v.toObject().value(u"id_cadre"_s)) == id)
            unitati.insert(intInc(v.toObject().value(u"id_unit_sc"_s)));
    o.insert(u"nr_unitati"_s, int(unitati.size()));
    o.insert(u"numele_prenumele"_s, numeComplet(p));
    if (!o.contains(u"specializari"_s))
        o.insert(u"specializari"_s, QJsonArray{});
    return o;
}

Reply lookupsInc(Request &r, const ContextInc &)
{
    return Reply::ok(r.store->document(kDocInc).value(u"lookups"_s).toObject());
}

Reply catedreListaInc(Request &r, const ContextInc &ctx)
{
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    QJsonArray randuri;
    for (const QJsonValue &v : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) == ctx.unitate && intInc(c.value(u"id_an_scolar"_s)) == an)
            randuri.append(catedraCompletaInc(r, c));
    }
    return Reply::ok(QJsonObject{{u"stare"_s, stareInc(r, ctx.unitate)}, {u"catedre"_s, randuri}});
}

Reply catedraGetInc(Request &r, const ContextInc &ctx)
{
    int i = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, r.param(u"id_cadre_did"_s).toInt(), &i))
        return *refuz;
    return Reply::ok(detaliuInc(r, listaInc(r, u"catedre"_s).at(i).toObject()));
}

Reply catedraSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int ip = -1;
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &ip))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    QJsonObject c;
    int i = -1;
    if (b.contains(u"id_cadre_did"_s)) {
        if (auto refuz = catedraUnitateInc(r, ctx, intInc(b.value(u"id_cadre_did"_s)), &i))
            return *refuz;
        c = catedre.at(i).toObject();
    } else {
        c = QJsonObject{{u"id_cadre_did"_s, r.store->nextId(u"incadrare_catedra"_s) + 700},
                        {u"id_unit_sc"_s, ctx.unitate},
                        {u"id_an_scolar"_s, r.query.queryItemValue(u"id_an_scolar"_s).toInt()},
                        {u"catedra_completa"_s, u""_s}, {u"curs"_s, QJsonArray{}}, {u"cds"_s, QJsonArray{}}};
    }
    for (const QString &k : {u"id_cadre"_s, u"id_FUNC_DIDACTICA"_s, u"id_MOD_INCADRARE"_s, u"id_nivel_inv_post"_s,
                             u"ore_norma_completa"_s, u"functie_de_conducere"_s})
        c.insert(k, intInc(b.value(k)));
    for (const QString &k : {u"DECIZIA"_s, u"EMITE_DECIZIA"_s, u"CLASA_DIRIGINTE"_s, u"MENTIUNI_SPECIALE"_s, u"DATA_EM"_s})
        c.insert(k, b.value(k).toString());
    if (i >= 0)
        catedre.replace(i, c);
    else
        catedre.append(c);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok(detaliuInc(r, c));
}

Reply catedraStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    int i = -1;
    if (auto refuz = catedraUnitateInc(r, ctx, intInc(r.object().value(u"id_cadre_did"_s)), &i))
        return *refuz;
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    const QJsonObject c = catedre.at(i).toObject();
    const bool areDependente = !c.value(u"curs"_s).toArray().isEmpty() || !c.value(u"cds"_s).toArray().isEmpty()
        || c.value(u"obs_post"_s).isObject();
    if (areDependente && intInc(r.object().value(u"forta"_s)) != 1)
        return Reply::fail(u"Catedra are discipline, CDS sau observaţii de post şi nu poate fi ştearsă."_s);
    catedre.removeAt(i);
    salveazaInc(r, u"catedre"_s, catedre);
    return Reply::ok();
}

Reply normeInc(Request &r, const ContextInc &ctx)
{
    const int an = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    QJsonArray norme;
    double total = 0;
    for (const QJsonValue &v : listaInc(r, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) != ctx.unitate || intInc(c.value(u"id_an_scolar"_s)) != an)
            continue;
        const QJsonObject o = catedraCompletaInc(r, c);
        total += o.value(u"norma"_s).toDouble();
        norme.append(QJsonObject{{u"numele_prenumele"_s, o.value(u"numele_prenumele"_s)},
                                 {u"CNP"_s, o.value(u"CNP"_s)}, {u"norma"_s, o.value(u"norma"_s)}});
    }
    return Reply::ok(QJsonObject{{u"norme"_s, norme}, {u"total_norme"_s, QString::number(total, 'f', 2)}});
}

Reply formatiuniInc(Request &r, const ContextInc &ctx)
{
    const QJsonObject toate = r.store->document(kDocInc).value(u"formatiuni"_s).toObject();
    return Reply::ok(QJsonObject{{u"formatiuni"_s, toate.value(QString::number(ctx.unitate)).toArray()}});
}

Reply cadreListaInc(Request &r, const ContextInc &)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    const QStringList cuvinte = foldInc(r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded)).split(blancuri, Qt::SkipEmptyParts);
    const bool posturi = r.query.queryItemValue(u"posturi"_s) == u"1";
    QJsonArray out;
    for (const QJsonValue &v : listaInc(r, u"persoane"_s)) {
        const QJsonObject p = v.toObject();
        if (p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) != 0)
            continue;
        if (estePostInc(p) && !posturi)
            continue;
        const QString unde = foldInc(p.value(u"doar_nume_si_prenume"_s).toString() + u' ' + p.value(u"CNP"_s).toString());
        bool ok = true;
        for (const QString &c : cuvinte)
            ok = ok && unde.contains(c);
        if (!ok)
            continue;
        QJsonObject rand{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, p.value(u"CNP"_s)},
                         {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)}};
        for (const QString &k : {u"post_vacant"_s, u"post_rezervat"_s})
            if (p.contains(k))
                rand.insert(k, p.value(k));
        out.append(rand);
        if (out.size() >= 50)
            break;
    }
    return Reply::json(QJsonObject{{u"success"_s, true}, {u"data"_s, out}});
}

Reply cadruGetInc(Request &r, const ContextInc &)
{
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, r.param(u"id_cadre"_s).toInt(), &i))
        return *refuz;
    return Reply::ok(persoanaRaspunsInc(r, listaInc(r, u"persoane"_s).at(i).toObject()));
}

Reply cadruSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &i))
        return *refuz;
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    QJsonObject p = persoane.at(i).toObject();
    if (estePostInc(p))
        return Reply::fail(u"Posturile fictive nu au date personale."_s);
    for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != u"id_cadre" && it.key() != u"specializari" && it.key() != u"judet")
            p.insert(it.key(), it.value());
    p.insert(u"doar_nume_si_prenume"_s, numeScurtInc(p));
    persoane.replace(i, p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(persoanaRaspunsInc(r, p));
}

Reply cadruAdaugaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    const QString cnp = b.value(u"CNP"_s).toString().trimmed();
    static const QRegularExpression treisprezece(u"^[0-9]{13}$"_s);
    if (!treisprezece.match(cnp).hasMatch())
        return Reply::fail(u"CNP-ul trebuie să aibă exact 13 cifre."_s);
    if (b.value(u"NUMELE"_s).toString().trimmed().isEmpty() || b.value(u"PRENUMELE"_s).toString().trimmed().isEmpty())
        return Reply::fail(u"Numele şi prenumele sunt obligatorii."_s);
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    for (const QJsonValue &v : persoane) {
        const QJsonObject p = v.toObject();
        if (p.value(u"CNP"_s).toString() == cnp
            && p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) == 0) {
            return Reply::ok(QJsonObject{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, cnp},
                                         {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)},
                                         {u"existent"_s, true}});
        }
    }
    QJsonObject p{{u"id_cadre"_s, r.store->nextId(u"incadrare_persoana"_s) + 2000},
                  {u"CNP"_s, cnp},
                  {u"NUMELE"_s, b.value(u"NUMELE"_s).toString().trimmed()},
                  {u"I_TATA"_s, b.value(u"I_TATA"_s).toString().trimmed()},
                  {u"PRENUMELE"_s, b.value(u"PRENUMELE"_s).toString().trimmed()},
                  {u"judet"_s, r.session->judet.toLower()},
                  {u"specializari"_s, QJsonArray{}}};
    if (b.contains(u"NIVELUL_STUDIILOR"_s))
        p.insert(u"NIVELUL_STUDIILOR"_s, intInc(b.value(u"NIVELUL_STUDIILOR"_s)));
    p.insert(u"doar_nume_si_prenume"_s, numeScurtInc(p));
    persoane.append(p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(QJsonObject{{u"id_cadre"_s, p.value(u"id_cadre"_s)}, {u"CNP"_s, cnp},
                                 {u"doar_nume_si_prenume"_s, p.value(u"doar_nume_si_prenume"_s)},
                                 {u"existent"_s, false}});
}

Reply specSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    int i = -1;
    if (auto refuz = persoanaJudetInc(r, intInc(b.value(u"id_cadre"_s)), &i))
        return *refuz;
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    QJsonObject p = persoane.at(i).toObject();
    QJsonArray spec = p.value(u"specializari"_s).toArray();
    QJsonObject rand = b;
    rand.remove(u"id_cadre"_s);
    const QJsonObject lookups = r.store->document(kDocInc).value(u"lookups"_s).toObject();
    rand.insert(u"forma_text"_s, textRandInc(lookups, u"forma_inv_absolvita"_s, intInc(b.value(u"forma_de_invatamant"_s))));
    rand.insert(u"tip_text"_s, textRandInc(lookups, u"forma_finantare"_s, intInc(b.value(u"tip_invatamant"_s))));
    int j = -1;
    if (b.contains(u"id_specializari"_s)) {
        for (int k = 0; k < spec.size(); ++k)
            if (intInc(spec.at(k).toObject().value(u"id_specializari"_s)) == intInc(b.value(u"id_specializari"_s)))
                j = k;
        if (j < 0)
            return Reply::fail(u"Specializarea nu există."_s);
        spec.replace(j, rand);
    } else {
        rand.insert(u"id_specializari"_s, r.store->nextId(u"incadrare_spec"_s) + 500);
        spec.append(rand);
    }
    p.insert(u"specializari"_s, spec);
    persoane.replace(i, p);
    salveazaInc(r, u"persoane"_s, persoane);
    return Reply::ok(QJsonObject{{u"specializari"_s, spec}});
}

Reply specStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const int id = intInc(r.object().value(u"id_specializari"_s));
    QJsonArray persoane = listaInc(r, u"persoane"_s);
    for (int i = 0; i < persoane.size(); ++i) {
        QJsonObject p = persoane.at(i).toObject();
        QJsonArray spec = p.value(u"specializari"_s).toArray();
        for (int k = 0; k < spec.size(); ++k) {
            if (intInc(spec.at(k).toObject().value(u"id_specializari"_s)) != id)
                continue;
            if (p.value(u"judet"_s).toString().compare(r.session->judet, Qt::CaseInsensitive) != 0)
                return Reply::fail(u"Persoana nu aparţine judeţului dvs."_s, 403);
            spec.removeAt(k);
            p.insert(u"specializari"_s, spec);
            persoane.replace(i, p);
            salveazaInc(r, u"persoane"_s, persoane);
            return Reply::ok(QJsonObject{{u"specializari"_s, spec}});
        }
    }
    return Reply::fail(u"Specializarea nu există."_s);
}

} // namespace

void registerIncadrareHandlers(DemoServer &server)
{
    const QString cale = scriptPath(u"incadrare/incadrare_api.php");
    const auto citire = [](Reply (*f)(Request &, const ContextInc &)) {
        return [f](Request &r) {
            ContextInc ctx;
            if (auto refuz = contextIncadrare(r, false, &ctx))
                return *refuz;
            return f(r, ctx);
        };
    };
    const auto scriere = [](Reply (*f)(Request &, const ContextInc &)) {
        return [f](Request &r) {
            ContextInc ctx;
            if (auto refuz = contextIncadrare(r, true, &ctx))
                return *refuz;
            return f(r, ctx);
        };
    };
    server.on(cale, u"lookups"_s, citire(lookupsInc));
    server.on(cale, u"catedre_lista"_s, citire(catedreListaInc));
    server.on(cale, u"catedra_get"_s, citire(catedraGetInc));
    server.on(cale, u"norme_unitate"_s, citire(normeInc));
    server.on(cale, u"formatiuni_lista"_s, citire(formatiuniInc));
    server.on(cale, u"cadre_lista"_s, citire(cadreListaInc));
    server.on(cale, u"cadru_get"_s, citire(cadruGetInc));
    server.on(cale, u"catedra_salveaza"_s, scriere(catedraSalveazaInc));
    server.on(cale, u"catedra_sterge"_s, scriere(catedraStergeInc));
    server.on(cale, u"cadru_salveaza"_s, scriere(cadruSalveazaInc));
    server.on(cale, u"cadru_adauga"_s, scriere(cadruAdaugaInc));
    server.on(cale, u"spec_salveaza"_s, scriere(specSalveazaInc));
    server.on(cale, u"spec_sterge"_s, scriere(specStergeInc));
}

} // namespace demo
