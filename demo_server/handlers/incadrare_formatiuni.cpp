#include "demo_server/demo_server.h"
#include "demo_server/handlers/incadrare_comun.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// The staff allocation's formations of study: each unit's formations, where their pupils come
// from and the framework plans of their years.
namespace demo::incadrare {

QJsonArray formatiuniUnitateInc(const Request &r, int unitate)
{
    return documentInc(r).value(u"formatiuni"_s).toObject().value(QString::number(unitate)).toArray();
}

void salveazaFormatiuniInc(Request &r, int unitate, const QJsonArray &lista)
{
    QJsonObject toate = documentInc(r).value(u"formatiuni"_s).toObject();
    toate.insert(QString::number(unitate), lista);
    seteazaCheieInc(r, u"formatiuni"_s, toate);
}

QString numeFormatiuneInc(const QJsonObject &f)
{
    return foldInc(f.value(u"denumire"_s).toString().simplified());
}

// Calls `f` on every class row of the unit's chairs of the year; a true answer writes them back.
template<typename Fn>
void peClaseleUnitatiiInc(Request &r, int unitate, Fn f)
{
    QJsonArray catedre = listaInc(r, u"catedre"_s);
    bool schimbat = false;
    for (int i = 0; i < catedre.size(); ++i) {
        QJsonObject c = catedre.at(i).toObject();
        if (intInc(c.value(u"id_unit_sc"_s)) != unitate)
            continue;
        for (const QString &l : {u"curs"_s, u"cds"_s}) {
            QJsonArray d = c.value(l).toArray();
            for (int j = 0; j < d.size(); ++j) {
                QJsonObject disc = d.at(j).toObject();
                QJsonArray clase = disc.value(u"clase_lista"_s).toArray();
                for (int k = 0; k < clase.size(); ++k) {
                    QJsonObject cl = clase.at(k).toObject();
                    if (f(cl)) {
                        clase.replace(k, cl);
                        schimbat = true;
                    }
                }
                disc.insert(u"clase_lista"_s, clase);
                d.replace(j, disc);
            }
            c.insert(l, d);
        }
        catedre.replace(i, c);
    }
    if (schimbat)
        salveazaInc(r, u"catedre"_s, catedre);
}

// Each formation with its counts: rows linked by id, and rows that carry its name unlinked.
QJsonArray formatiuniCuStareInc(Request &r, int unitate)
{
    QJsonArray lista = formatiuniUnitateInc(r, unitate);
    QHash<int, int> legate;
    QHash<QString, int> nelegate;
    peClaseleUnitatiiInc(r, unitate, [&](QJsonObject &cl) {
        if (cl.contains(u"id_formatiune"_s))
            ++legate[intInc(cl.value(u"id_formatiune"_s))];
        else
            ++nelegate[foldInc(cl.value(u"litera"_s).toString().simplified())];
        return false;
    });
    for (int i = 0; i < lista.size(); ++i) {
        QJsonObject f = lista.at(i).toObject();
        f.insert(u"nr_clase"_s, legate.value(intInc(f.value(u"id_formatiune"_s))));
        f.insert(u"nr_clase_nelegate"_s, nelegate.value(numeFormatiuneInc(f)));
        lista.replace(i, f);
    }
    return lista;
}

Reply formatiuniListaInc(Request &r, const ContextInc &ctx)
{
    const bool toate = r.query.queryItemValue(u"inclusiv_inactive"_s) == u"1";
    QJsonArray out;
    for (const QJsonValue &v : formatiuniCuStareInc(r, ctx.unitate))
        if (toate || v.toObject().value(u"activ"_s).toInt(1) != 0)
            out.append(v);
    return Reply::ok(QJsonObject{{u"formatiuni"_s, out}});
}

// A formation id of the unit: its index, or a refusal (403 for another unit's).
std::optional<Reply> formatiuneUnitateInc(const Request &r, const ContextInc &ctx, int id, int *index)
{
    const QJsonObject toate = documentInc(r).value(u"formatiuni"_s).toObject();
    for (auto it = toate.begin(); it != toate.end(); ++it) {
        const QJsonArray lista = it.value().toArray();
        for (int i = 0; i < lista.size(); ++i) {
            if (intInc(lista.at(i).toObject().value(u"id_formatiune"_s)) != id)
                continue;
            if (it.key().toInt() != ctx.unitate)
                return Reply::fail(u"Formaţiunea nu aparţine unităţii dvs."_s, 403);
            *index = i;
            return std::nullopt;
        }
    }
    return Reply::fail(u"Formaţiunea nu există."_s);
}

const QStringList &numeraleInc()
{
    static const QStringList n{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s,
                               u"VIII"_s, u"IX"_s, u"X"_s, u"XI"_s, u"XII"_s, u"XIII"_s};
    return n;
}

// The years of a class name: "V/VI B" and "I+III A" name several ("5+6"), else the one it starts with.
QString aniDinNumeInc(const QString &nume)
{
    const QString t = nume.trimmed().toUpper();
    const QString primul = t.section(u' ', 0, 0);
    if (primul.contains(u'/') || primul.contains(u'+')) {
        QStringList ani;
        for (const QString &p : primul.split(QRegularExpression(u"[/+]"_s), Qt::SkipEmptyParts)) {
            const qsizetype i = numeraleInc().indexOf(p);
            if (i < 0)
                return {};
            ani.append(QString::number(i + 1));
        }
        return ani.join(u'+');
    }
    const std::optional<int> an = anDinClasaInc(t.startsWith(u"CLASA "_s) ? t.mid(6) : t);
    return an ? QString::number(*an) : QString();
}

QJsonObject formatiuneDinCorpInc(const QJsonObject &b, QJsonObject f)
{
    for (const QString &k : {u"tip_formatiune"_s, u"nume_clasa"_s, u"ani_studiu"_s, u"forma"_s, u"alternativa"_s,
                             u"limba"_s, u"filiera"_s, u"profil"_s, u"specializare"_s, u"domeniu"_s, u"intensiv"_s,
                             u"bilingv"_s, u"dual"_s, u"observatii"_s})
        f.insert(k, b.value(k).toString().trimmed());
    f.insert(u"efectiv"_s, intInc(b.value(u"efectiv"_s)));
    f.insert(u"cod_clasa_siiir"_s, intInc(b.value(u"cod_clasa_siiir"_s)));
    f.insert(u"activ"_s, b.contains(u"activ"_s) ? intInc(b.value(u"activ"_s)) : 1);
    const QString denumire =
        QString(f.value(u"tip_formatiune"_s).toString() + u' ' + f.value(u"nume_clasa"_s).toString()).simplified();
    f.insert(u"denumire"_s, denumire);
    // The form leaves the years to the server: an empty field is filled from the name.
    if (f.value(u"ani_studiu"_s).toString().isEmpty())
        f.insert(u"ani_studiu"_s, aniDinNumeInc(f.value(u"nume_clasa"_s).toString()));
    const QString ani = f.value(u"ani_studiu"_s).toString();
    if (!ani.isEmpty() && !ani.contains(u'+'))
        f.insert(u"an_studiu"_s, ani.toInt());
    else
        f.remove(u"an_studiu"_s);
    return f;
}

const QJsonArray &candidatiPlanInc()
{
    static const QJsonArray c{
        QJsonObject{{u"id"_s, 901}, {u"filiera"_s, u"Teoretică"_s}, {u"profil"_s, u"Real"_s},
                    {u"specializare"_s, u"Matematică-informatică"_s}},
        QJsonObject{{u"id"_s, 902}, {u"filiera"_s, u"Teoretică"_s}, {u"profil"_s, u"Real"_s},
                    {u"specializare"_s, u"Ştiinţe ale naturii"_s}}};
    return c;
}

Reply formatiuneSalveazaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const QJsonObject b = r.object();
    QJsonArray lista = formatiuniUnitateInc(r, ctx.unitate);
    int index = -1;
    if (b.contains(u"id_formatiune"_s)) {
        if (auto refuz = formatiuneUnitateInc(r, ctx, intInc(b.value(u"id_formatiune"_s)), &index))
            return *refuz;
    }
    if (b.contains(u"id_pc_plan"_s) && b.size() == 2 && index >= 0) {
        const int plan = intInc(b.value(u"id_pc_plan"_s));
        const bool cunoscut = std::any_of(candidatiPlanInc().begin(), candidatiPlanInc().end(), [plan](const QJsonValue &c) {
            return c.toObject().value(u"id"_s).toInt() == plan;
        });
        if (!cunoscut)
            return Reply::fail(u"Planul-cadru ales nu se potriveşte formaţiunii."_s);
        QJsonObject f = lista.at(index).toObject();
        f.insert(u"id_pc_plan"_s, plan);
        lista.replace(index, f);
        salveazaFormatiuniInc(r, ctx.unitate, lista);
        return Reply::ok(f);
    }
    QJsonObject f = index >= 0 ? lista.at(index).toObject()
                               : QJsonObject{{u"id_formatiune"_s, r.store->nextId(u"incadrare_formatiune"_s, documentInc(r).value(u"formatiuni"_s), u"id_formatiune"_s, 1101)}};
    f = formatiuneDinCorpInc(b, f);
    if (f.value(u"denumire"_s).toString().isEmpty())
        return Reply::fail(u"Formaţiunea nu are denumire."_s);
    for (int i = 0; i < lista.size(); ++i)
        if (i != index && numeFormatiuneInc(lista.at(i).toObject()) == numeFormatiuneInc(f))
            return Reply::fail(u"Există deja o formaţiune cu denumirea „"_s + f.value(u"denumire"_s).toString() + u"\"."_s);
    if (index >= 0)
        lista.replace(index, f);
    else
        lista.append(f);
    salveazaFormatiuniInc(r, ctx.unitate, lista);
    return Reply::ok(f);
}

Reply formatiuneStergeInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    const int id = intInc(r.object().value(u"id_formatiune"_s));
    int index = -1;
    if (auto refuz = formatiuneUnitateInc(r, ctx, id, &index))
        return *refuz;
    QJsonArray lista = formatiuniUnitateInc(r, ctx.unitate);
    lista.removeAt(index);
    salveazaFormatiuniInc(r, ctx.unitate, lista);
    // The rows keep their names; only the link goes.
    peClaseleUnitatiiInc(r, ctx.unitate, [id](QJsonObject &cl) {
        if (!cl.contains(u"id_formatiune"_s) || intInc(cl.value(u"id_formatiune"_s)) != id)
            return false;
        cl.remove(u"id_formatiune"_s);
        return true;
    });
    return Reply::ok();
}

// Unlinked rows whose name is a formation's get its id; answers how many.
int leagaDupaNumeInc(Request &r, int unitate)
{
    QHash<QString, int> dupaNume;
    for (const QJsonValue &v : formatiuniUnitateInc(r, unitate))
        dupaNume.insert(numeFormatiuneInc(v.toObject()), intInc(v.toObject().value(u"id_formatiune"_s)));
    int legate = 0;
    peClaseleUnitatiiInc(r, unitate, [&](QJsonObject &cl) {
        const QString nume = foldInc(cl.value(u"litera"_s).toString().simplified());
        if (cl.contains(u"id_formatiune"_s) || !dupaNume.contains(nume))
            return false;
        cl.insert(u"id_formatiune"_s, dupaNume.value(nume));
        ++legate;
        return true;
    });
    return legate;
}

Reply formatiuniLeagaInc(Request &r, const ContextInc &ctx)
{
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    return Reply::ok(QJsonObject{{u"legate"_s, leagaDupaNumeInc(r, ctx.unitate)}});
}

bool faraCatalogInc(const Request &r, int unitate)
{
    return documentInc(r).value(u"fara_catalog"_s).toObject().value(QString::number(unitate)).toBool();
}

// The previous year's formations one year on; the final years (8 and 12) leave.
QJsonArray anPrecedentAvansatInc(const Request &r, int unitate)
{
    static const QRegularExpression roman(u"(?<![A-Za-z])(XIII|XII|XI|IX|VIII|VII|VI|IV|III|II|I|V|X)(?![A-Za-z])"_s);
    QJsonArray out;
    const QJsonArray vechi = documentInc(r).value(u"formatiuni_an_precedent"_s).toObject()
                                 .value(QString::number(unitate)).toArray();
    for (const QJsonValue &v : vechi) {
        QJsonObject f = v.toObject();
        const QString ani = f.value(u"ani_studiu"_s).toString();
        if (ani.isEmpty()) {
            out.append(f);   // no year: the take-over ignores it
            continue;
        }
        const int an = ani.toInt();
        if (an == 8 || an == 12)
            continue;
        QString nume = f.value(u"nume_clasa"_s).toString();
        const QRegularExpressionMatch m = roman.match(nume);
        if (m.hasMatch() && numeraleInc().indexOf(m.captured(1)) == an - 1)
            nume.replace(m.capturedStart(1), m.capturedLength(1), numeraleInc().value(an));
        f.insert(u"nume_clasa"_s, nume);
        f.insert(u"ani_studiu"_s, QString::number(an + 1));
        f.insert(u"an_studiu"_s, an + 1);
        f.insert(u"sursa"_s, u"promovat"_s);
        f.insert(u"denumire"_s, QString(f.value(u"tip_formatiune"_s).toString() + u' ' + nume).simplified());
        out.append(f);
    }
    return out;
}

// The allocation's class names, each once, as formations.
QJsonArray numeDinIncadrareInc(Request &r, int unitate)
{
    QJsonArray out;
    QSet<QString> vazute;
    peClaseleUnitatiiInc(r, unitate, [&](QJsonObject &cl) {
        const QString nume = cl.value(u"litera"_s).toString().simplified();
        if (!nume.isEmpty() && !vazute.contains(foldInc(nume))) {
            vazute.insert(foldInc(nume));
            const QString ani = aniDinNumeInc(nume);
            QJsonObject f{{u"tip_formatiune"_s, u""_s}, {u"nume_clasa"_s, nume}, {u"denumire"_s, nume},
                          {u"ani_studiu"_s, ani}, {u"sursa"_s, u"incadrare"_s}};
            if (!ani.isEmpty() && !ani.contains(u'+'))
                f.insert(u"an_studiu"_s, ani.toInt());
            out.append(f);
        }
        return false;
    });
    return out;
}

struct PreluareInc
{
    QJsonArray adaugate;
    QJsonArray sarite;
    QJsonArray ignorate;
};

PreluareInc preluareInc(Request &r, int unitate, const QString &sursa)
{
    QJsonArray oferite;
    if (sursa == u"an_precedent")
        oferite = anPrecedentAvansatInc(r, unitate);
    else if (sursa == u"incadrare")
        oferite = numeDinIncadrareInc(r, unitate);
    QSet<QString> existente;
    for (const QJsonValue &v : formatiuniUnitateInc(r, unitate))
        existente.insert(numeFormatiuneInc(v.toObject()));
    PreluareInc p;
    for (const QJsonValue &v : oferite) {
        const QJsonObject f = v.toObject();
        if (f.value(u"ani_studiu"_s).toString().isEmpty())
            p.ignorate.append(f.value(u"denumire"_s).toString().isEmpty() ? f.value(u"nume_clasa"_s) : f.value(u"denumire"_s));
        else if (existente.contains(numeFormatiuneInc(f)))
            p.sarite.append(f.value(u"denumire"_s));
        else
            p.adaugate.append(f);
    }
    return p;
}

Reply formatiuniSurseInc(Request &r, const ContextInc &ctx)
{
    const bool faraCatalog = faraCatalogInc(r, ctx.unitate);
    const int precedent = int(preluareInc(r, ctx.unitate, u"an_precedent"_s).adaugate.size());
    const int incadrare = int(preluareInc(r, ctx.unitate, u"incadrare"_s).adaugate.size());
    QJsonArray surse{
        QJsonObject{{u"cod"_s, u"an_precedent"_s}, {u"nume"_s, u"Anul precedent, avansat cu un an"_s},
                    {u"nr"_s, precedent}, {u"recomandat"_s, !faraCatalog},
                    {u"nota"_s, u"Clasele terminale ies, clasele de intrare se adaugă manual."_s}},
        QJsonObject{{u"cod"_s, u"catalog"_s}, {u"nume"_s, u"Cataloagele Lumora"_s}, {u"nr"_s, 0},
                    {u"motiv"_s, faraCatalog ? u"fara_catalog"_s : u""_s},
                    {u"nota"_s, faraCatalog ? u"Unitatea nu are catalog online."_s
                                            : u"Cataloagele anului nu au încă clase."_s}},
        QJsonObject{{u"cod"_s, u"incadrare"_s}, {u"nume"_s, u"Denumirile din încadrare"_s}, {u"nr"_s, incadrare},
                    {u"recomandat"_s, faraCatalog}, {u"nota"_s, u"Doar numele, fără specializare."_s}}};
    return Reply::ok(QJsonObject{{u"surse"_s, surse}, {u"fara_catalog"_s, faraCatalog}});
}

Reply formatiuniPreiaInc(Request &r, const ContextInc &ctx)
{
    const QJsonObject b = r.object();
    const QString sursa = b.value(u"sursa"_s).toString();
    if (sursa != u"an_precedent" && sursa != u"incadrare" && sursa != u"catalog")
        return Reply::fail(u"Sursa nu există."_s);
    const PreluareInc p = preluareInc(r, ctx.unitate, sursa);
    const QJsonObject raspuns{{u"adaugate"_s, p.adaugate}, {u"sarite"_s, p.sarite}, {u"ignorate"_s, p.ignorate}};
    if (intInc(b.value(u"simulare"_s)) == 1)
        return Reply::ok(raspuns);   // a preview writes nothing
    if (ctx.inspectorat)
        return Reply::fail(u"Inspectoratul vede încadrarea unităţii doar pentru citire."_s, 403);
    if (auto refuz = blocatInc(r, ctx.unitate))
        return *refuz;
    QJsonArray lista = formatiuniUnitateInc(r, ctx.unitate);
    for (const QJsonValue &v : p.adaugate) {
        QJsonObject f = v.toObject();
        f.insert(u"id_formatiune"_s, r.store->nextId(u"incadrare_formatiune"_s, documentInc(r).value(u"formatiuni"_s), u"id_formatiune"_s, 1101));
        f.insert(u"activ"_s, 1);
        lista.append(f);
    }
    salveazaFormatiuniInc(r, ctx.unitate, lista);
    leagaDupaNumeInc(r, ctx.unitate);
    return Reply::ok(raspuns);
}

QJsonObject totaluriPlanInc(const QJsonArray &alocari)
{
    double tc = 0;
    double cdsMin = 0;
    double cdsMax = 0;
    for (const QJsonValue &v : alocari) {
        const QJsonObject a = v.toObject();
        if (a.value(u"tip"_s).toString() == u"TC")
            tc += a.value(u"ore_max"_s).toDouble();
        else {
            cdsMin += a.value(u"ore_min"_s).toDouble();
            cdsMax += a.value(u"ore_max"_s).toDouble();
        }
    }
    return QJsonObject{{u"tc_ore"_s, tc}, {u"cd_ore"_s, 0}, {u"cds_min"_s, cdsMin}, {u"cds_max"_s, cdsMax},
                       {u"total_min"_s, tc + cdsMin}, {u"total_max"_s, tc + cdsMax}};
}

// One plan entry of a year, as the viewer reads it.
QJsonObject intrarePlanInc(int an, const QString &sursa)
{
    QJsonObject e = planDemoInc(an);
    QJsonArray alocari = e.value(u"alocari"_s).toArray();
    alocari.append(QJsonObject{{u"denumire"_s, u""_s}, {u"aria"_s, u"Curriculum la decizia şcolii"_s},
                               {u"tip"_s, u"CDS"_s}, {u"observatii"_s, u""_s}, {u"ore_min"_s, 0}, {u"ore_max"_s, 1}});
    e.insert(u"alocari"_s, alocari);
    e.insert(u"totaluri"_s, totaluriPlanInc(alocari));
    e.insert(u"sursa_plan"_s, sursa);
    e.insert(u"candidati"_s, QJsonArray{});
    return e;
}

Reply formatiunePlanInc(Request &r, const ContextInc &ctx)
{
    int index = -1;
    if (auto refuz = formatiuneUnitateInc(r, ctx, r.query.queryItemValue(u"id_formatiune"_s).toInt(), &index))
        return *refuz;
    const QJsonObject f = formatiuniUnitateInc(r, ctx.unitate).at(index).toObject();
    QJsonArray planuri;
    const QStringList ani = f.value(u"ani_studiu"_s).toString().split(u'+', Qt::SkipEmptyParts);
    for (const QString &a : ani) {
        const int an = a.trimmed().toInt();
        if (an < 9 || ani.size() > 1) {
            planuri.append(intrarePlanInc(an, u"potrivire"_s));
            continue;
        }
        // Upper secondary: two plans fit until the school confirms one.
        const int ales = f.value(u"id_pc_plan"_s).toInt();
        QJsonObject e{{u"an_studiu"_s, an}, {u"candidati"_s, candidatiPlanInc()}};
        if (ales > 0) {
            e = intrarePlanInc(an, u"formatiune"_s);
            QJsonObject plan = e.value(u"plan"_s).toObject();
            plan.insert(u"id"_s, ales);
            for (const QJsonValue &c : candidatiPlanInc())
                if (c.toObject().value(u"id"_s).toInt() == ales)
                    plan.insert(u"specializare"_s, c.toObject().value(u"specializare"_s));
            e.insert(u"plan"_s, plan);
            e.insert(u"candidati"_s, candidatiPlanInc());
        } else {
            e.insert(u"alocari"_s, QJsonArray{});
            e.insert(u"mesaj"_s, u"Se potrivesc mai multe planuri-cadru; alegeţi-l pe cel al clasei."_s);
        }
        planuri.append(e);
    }
    return Reply::ok(QJsonObject{{u"planuri"_s, planuri}});
}

} // namespace demo::incadrare
