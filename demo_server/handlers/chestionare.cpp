#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

// Tests and questionnaires: the questionnaire script and the satisfaction script, both
// routed by the body's "action". Each teacher (by token) keeps disciplines, chapters and
// questionnaires of his own; another teacher's ids are refused with 403.

namespace demo {
namespace {
using namespace cadre_demo;

const QString kChestionareDoc = QStringLiteral("chestionare");

QJsonArray listaChestionare(const Request &r, const char16_t *key)
{
    return r.store->list(kChestionareDoc, s(key));
}

void scrieChestionare(Request &r, const char16_t *key, const QJsonArray &items)
{
    r.store->setList(kChestionareDoc, s(key), items);
}

bool alProfesorului(const Request &r, const QJsonObject &item)
{
    return item.value(s(u"cnp")).toString() == r.session->cnp;
}

// Position of a discipline by id, or -1; `strain` tells one of another teacher.
qsizetype disciplinaLa(const Request &r, int id, bool *strain)
{
    const QJsonArray items = listaChestionare(r, u"discipline");
    *strain = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject d = items.at(i).toObject();
        if (d.value(s(u"id")).toInt() != id)
            continue;
        *strain = !alProfesorului(r, d);
        return *strain ? -1 : i;
    }
    return -1;
}

// The chapter's position and its discipline's name; -1 when missing or another teacher's.
qsizetype capitolLa(const Request &r, int id, bool *strain, QString *numeDisciplina)
{
    const QJsonArray items = listaChestionare(r, u"capitole");
    *strain = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject c = items.at(i).toObject();
        if (c.value(s(u"id")).toInt() != id)
            continue;
        const qsizetype d = disciplinaLa(r, c.value(s(u"disciplina_id")).toInt(), strain);
        if (d < 0)
            return -1;
        *numeDisciplina = listaChestionare(r, u"discipline").at(d).toObject().value(s(u"denumire")).toString();
        return i;
    }
    return -1;
}

Reply negasit(bool strain, const QString &ce)
{
    return strain ? Reply::fail(s(u"Nu aveți acces la această înregistrare."), 403) : Reply::fail(ce + s(u" inexistent."), 404);
}

bool folositaDe(const Request &r, const QString &disciplina, const std::optional<QString> &capitol)
{
    for (const QJsonValue &v : listaChestionare(r, u"chestionare")) {
        const QJsonObject c = v.toObject();
        if (alProfesorului(r, c) && c.value(s(u"disciplina")).toString() == disciplina
            && (!capitol || c.value(s(u"capitol")).toString() == *capitol))
            return true;
    }
    return false;
}

QString denumireCeruta(const Request &r)
{
    return r.object().value(s(u"denumire")).toString().trimmed();
}

Reply getDiscipline(Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"discipline"))
        if (alProfesorului(r, v.toObject()))
            out.append(QJsonObject{{s(u"id"), v.toObject().value(s(u"id"))},
                                   {s(u"denumire"), v.toObject().value(s(u"denumire"))}});
    return Reply::ok(QJsonObject{{s(u"discipline"), out}});
}

Reply getCapitole(Request &r)
{
    bool strain = false;
    const int id = intParam(r, u"disciplina_id");
    if (disciplinaLa(r, id, &strain) < 0)
        return negasit(strain, s(u"Disciplină"));
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"capitole"))
        if (v.toObject().value(s(u"disciplina_id")).toInt() == id)
            out.append(QJsonObject{{s(u"id"), v.toObject().value(s(u"id"))},
                                   {s(u"denumire"), v.toObject().value(s(u"denumire"))}});
    return Reply::ok(QJsonObject{{s(u"capitole"), out}});
}

Reply addDisciplina(Request &r)
{
    const QString nume = denumireCeruta(r);
    if (nume.isEmpty())
        return Reply::fail(s(u"Denumirea este obligatorie."), 422);
    QJsonArray items = listaChestionare(r, u"discipline");
    for (const QJsonValue &v : items)
        if (alProfesorului(r, v.toObject())
            && v.toObject().value(s(u"denumire")).toString().compare(nume, Qt::CaseInsensitive) == 0)
            return Reply::fail(s(u"Disciplina există deja."), 409);
    const int id = r.store->nextId(s(u"chestionare_discipline"));
    items.append(QJsonObject{{s(u"id"), id}, {s(u"cnp"), r.session->cnp}, {s(u"denumire"), nume}});
    scrieChestionare(r, u"discipline", items);
    return Reply::ok(QJsonObject{{s(u"id"), id}});
}

Reply updateDisciplina(Request &r)
{
    bool strain = false;
    const qsizetype at = disciplinaLa(r, intParam(r, u"disciplina_id"), &strain);
    if (at < 0)
        return negasit(strain, s(u"Disciplină"));
    const QString nume = denumireCeruta(r);
    if (nume.isEmpty())
        return Reply::fail(s(u"Denumirea este obligatorie."), 422);
    QJsonArray items = listaChestionare(r, u"discipline");
    QJsonObject d = items.at(at).toObject();
    const QString vechi = d.value(s(u"denumire")).toString();
    d.insert(s(u"denumire"), nume);
    items.replace(at, d);
    scrieChestionare(r, u"discipline", items);
    // Questionnaires name their discipline: they follow the rename.
    QJsonArray chestionare = listaChestionare(r, u"chestionare");
    for (qsizetype i = 0; i < chestionare.size(); ++i) {
        QJsonObject c = chestionare.at(i).toObject();
        if (alProfesorului(r, c) && c.value(s(u"disciplina")).toString() == vechi) {
            c.insert(s(u"disciplina"), nume);
            chestionare.replace(i, c);
        }
    }
    scrieChestionare(r, u"chestionare", chestionare);
    return Reply::ok();
}

Reply deleteDisciplina(Request &r)
{
    bool strain = false;
    const int id = intParam(r, u"disciplina_id");
    const qsizetype at = disciplinaLa(r, id, &strain);
    if (at < 0)
        return negasit(strain, s(u"Disciplină"));
    QJsonArray items = listaChestionare(r, u"discipline");
    if (folositaDe(r, items.at(at).toObject().value(s(u"denumire")).toString(), std::nullopt))
        return Reply::fail(s(u"Disciplina are chestionare asociate și nu poate fi ștearsă."));
    items.removeAt(at);
    scrieChestionare(r, u"discipline", items);
    QJsonArray capitole;
    for (const QJsonValue &v : listaChestionare(r, u"capitole"))
        if (v.toObject().value(s(u"disciplina_id")).toInt() != id)
            capitole.append(v);
    scrieChestionare(r, u"capitole", capitole);
    return Reply::ok();
}

Reply addCapitol(Request &r)
{
    bool strain = false;
    const int idDisciplina = intParam(r, u"disciplina_id");
    if (disciplinaLa(r, idDisciplina, &strain) < 0)
        return negasit(strain, s(u"Disciplină"));
    const QString nume = denumireCeruta(r);
    if (nume.isEmpty())
        return Reply::fail(s(u"Denumirea este obligatorie."), 422);
    QJsonArray items = listaChestionare(r, u"capitole");
    const int id = r.store->nextId(s(u"chestionare_capitole"));
    items.append(QJsonObject{{s(u"id"), id}, {s(u"disciplina_id"), idDisciplina}, {s(u"denumire"), nume}});
    scrieChestionare(r, u"capitole", items);
    return Reply::ok(QJsonObject{{s(u"id"), id}});
}

Reply updateCapitol(Request &r)
{
    bool strain = false;
    QString disciplina;
    const qsizetype at = capitolLa(r, intParam(r, u"capitol_id"), &strain, &disciplina);
    if (at < 0)
        return negasit(strain, s(u"Capitol"));
    const QString nume = denumireCeruta(r);
    if (nume.isEmpty())
        return Reply::fail(s(u"Denumirea este obligatorie."), 422);
    QJsonArray items = listaChestionare(r, u"capitole");
    QJsonObject c = items.at(at).toObject();
    c.insert(s(u"denumire"), nume);
    items.replace(at, c);
    scrieChestionare(r, u"capitole", items);
    return Reply::ok();
}

Reply deleteCapitol(Request &r)
{
    bool strain = false;
    QString disciplina;
    const qsizetype at = capitolLa(r, intParam(r, u"capitol_id"), &strain, &disciplina);
    if (at < 0)
        return negasit(strain, s(u"Capitol"));
    QJsonArray items = listaChestionare(r, u"capitole");
    if (folositaDe(r, disciplina, items.at(at).toObject().value(s(u"denumire")).toString()))
        return Reply::fail(s(u"Capitolul are chestionare asociate și nu poate fi șters."));
    items.removeAt(at);
    scrieChestionare(r, u"capitole", items);
    return Reply::ok();
}

QJsonObject variantaDemo(const QString &text, bool corecta)
{
    return QJsonObject{{s(u"text"), text}, {s(u"are_formula"), false}, {s(u"formula_latex"), QString()},
                       {s(u"este_corecta"), corecta}};
}

// Drafts of the AI: radio and checkbox in turn, the second with a formula, the third with a
// diagram; satisfaction drafts carry Likert options scored 1 to 5.
QJsonArray intrebariDemo(const QString &tema, int numar, bool satisfactie)
{
    static const char16_t *const likert[] = {u"Deloc", u"Puțin", u"Moderat", u"Mult", u"Foarte mult"};
    QJsonArray out;
    for (int i = 1; i <= numar; ++i) {
        QJsonObject q{{s(u"enunt"), s(u"Întrebarea %1 despre %2").arg(i).arg(tema)},
                      {s(u"are_formula"), false}, {s(u"formula_latex"), QString()},
                      {s(u"necesita_diagrama"), false}, {s(u"descriere_diagrama"), QString()},
                      {s(u"svg_diagrama"), QString()}, {s(u"punctaj"), 1}};
        QJsonArray variante;
        if (satisfactie) {
            q.insert(s(u"enunt"), s(u"Cât de mult ești de acord (%1): %2?").arg(i).arg(tema));
            q.insert(s(u"tip_intrebare"), s(u"radio"));
            for (int v = 0; v < 5; ++v) {
                QJsonObject varianta = variantaDemo(QString::fromUtf16(likert[v]), false);
                varianta.insert(s(u"punctaj_satisfactie"), v + 1);
                variante.append(varianta);
            }
        } else {
            const bool multi = i % 2 == 0;
            q.insert(s(u"tip_intrebare"), multi ? s(u"checkbox") : s(u"radio"));
            variante = QJsonArray{variantaDemo(s(u"Varianta corectă"), true), variantaDemo(s(u"Varianta greșită"), false),
                        variantaDemo(multi ? s(u"Altă variantă corectă") : s(u"Altă variantă"), multi),
                        variantaDemo(s(u"Nicio variantă"), false)};
            if (i == 2) {
                q.insert(s(u"are_formula"), true);
                q.insert(s(u"formula_latex"), s(u"x^2 - 5x + 6 = 0"));
            }
            if (i == 3) {
                q.insert(s(u"necesita_diagrama"), true);
                q.insert(s(u"descriere_diagrama"), s(u"Un triunghi dreptunghic cu catetele de 3 și 4"));
                q.insert(s(u"svg_diagrama"),
                         s(u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"90\">"
                           "<polygon points=\"10,80 110,80 10,10\" fill=\"none\" stroke=\"black\"/></svg>"));
            }
        }
        q.insert(s(u"variante"), variante);
        out.append(q);
    }
    return out;
}

Reply genereaza(Request &r, bool satisfactie)
{
    const QString tema = r.object().value(s(u"tema")).toString().trimmed();
    if (tema.isEmpty())
        return Reply::fail(s(u"Tema este obligatorie."), 422);
    const int numar = qBound(1, r.object().value(s(u"nr_intrebari")).toInt(10), 30);
    Reply reply = Reply::ok(QJsonObject{{s(u"intrebari"), intrebariDemo(tema, numar, satisfactie)}});
    reply.delayMs = r.store->document(kChestionareDoc).value(s(u"intarziere_genereaza_ms")).toInt();
    return reply;
}

Reply salveazaChestionar(Request &r, bool satisfactie)
{
    const QJsonObject body = r.object();
    const QString titlu = body.value(s(u"titlu")).toString().trimmed();
    const QString disciplina = body.value(s(u"disciplina")).toString();
    if (titlu.isEmpty() || disciplina.isEmpty())
        return Reply::fail(s(u"Titlul și disciplina sunt obligatorii."), 422);
    QJsonArray items = listaChestionare(r, u"chestionare");
    const int id = r.store->nextId(s(u"chestionare"));
    items.append(QJsonObject{{s(u"id"), id}, {s(u"cnp"), r.session->cnp}, {s(u"disciplina"), disciplina},
                             {s(u"capitol"), body.value(s(u"capitol")).toString()}, {s(u"titlu"), titlu},
                             {s(u"tip_chestionar"), satisfactie ? s(u"satisfactie") : s(u"test_cunostinte")},
                             {s(u"creat_la"), QString(r.store->azi().toString(u"yyyy-MM-dd") + s(u" 08:00:00"))},
                             {s(u"intrebari"), body.value(s(u"intrebari")).toArray()}});
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok(QJsonObject{{s(u"chestionar_id"), id}});
}

// The teacher check first (token, and a CNP header that must be the token's).
Handler verificat(Reply (*handler)(Request &))
{
    return [handler](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return handler(r);
    };
}

Handler verificatTip(Reply (*handler)(Request &, bool), bool satisfactie)
{
    return [handler, satisfactie](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return handler(r, satisfactie);
    };
}

} // namespace

void registerChestionareHandlers(DemoServer &server)
{
    const QString chestionare = cadreScript(u"ai_chestionar_v3.php");
    const QString satisfactie = cadreScript(u"ai_chestionar_satisfactie.php");
    server.on(chestionare, s(u"get_discipline"), verificat(getDiscipline));
    server.on(chestionare, s(u"get_capitole"), verificat(getCapitole));
    server.on(chestionare, s(u"add_disciplina"), verificat(addDisciplina));
    server.on(chestionare, s(u"update_disciplina"), verificat(updateDisciplina));
    server.on(chestionare, s(u"delete_disciplina"), verificat(deleteDisciplina));
    server.on(chestionare, s(u"add_capitol"), verificat(addCapitol));
    server.on(chestionare, s(u"update_capitol"), verificat(updateCapitol));
    server.on(chestionare, s(u"delete_capitol"), verificat(deleteCapitol));
    for (const auto &[path, esteSatisfactie] : {std::pair{chestionare, false}, std::pair{satisfactie, true}}) {
        server.on(path, s(u"genereaza"), verificatTip(genereaza, esteSatisfactie));
        server.on(path, s(u"salveaza"), verificatTip(salveazaChestionar, esteSatisfactie));
    }
}

} // namespace demo
