#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The teachers' endpoint and the teacher scripts beside it, answered from cadre_catalog.json.
// The teacher is the one of the token; a request naming another teacher ("X-Cnp") or a
// class the teacher does not teach is refused with 403.

namespace demo {
namespace {
using namespace cadre_demo;

// ---- teachers' endpoint

Reply clase(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const bool alLui = r.session->cnp == r.store->document(kDoc).value(s(u"profesor")).toString();
    return Reply::ok(QJsonObject{{s(u"classes"), alLui ? lista(r, u"clase") : QJsonArray()}});
}

Reply elevi(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int numar = intParam(r, u"numar_clasa");
    if (numar < 0) {
        const int idGrupa = -numar;
        QJsonArray out;
        for (const QJsonValue &g : lista(r, u"grupe"))
            if (g.toObject().value(s(u"id")).toInt() == idGrupa)
                for (const QJsonValue &id : g.toObject().value(s(u"membri")).toArray())
                    out.append(elevDupaId(r, id.toInt()));
        return Reply::ok(QJsonObject{{s(u"students"), out}});
    }
    if (!predaLaClasa(r, numar))
        return interzis();
    return Reply::ok(QJsonObject{{s(u"students"), eleviClasei(r, numar)}});
}

Reply note(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    if (r.method == "GET") {
        const int id = intParam(r, u"id_elevi_siiir");
        if (!elevAlProfesorului(r, id))
            return interzis();
        return Reply::ok(QJsonObject{{s(u"grades"), aleElevului(r, u"note", id)}});
    }
    if (r.method == "DELETE")
        return stergeDupaId(r, u"note", u"id_note_catalog", intParam(r, u"id"))
            ? Reply::ok() : Reply::fail(s(u"Nota nu există."));
    if (r.method == "PUT") {
        QJsonArray items = lista(r, u"note");
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject nota = items.at(i).toObject();
            if (nota.value(s(u"id_note_catalog")).toInt() == intParam(r, u"id")) {
                nota.insert(s(u"id_nota"), r.object().value(s(u"nota")));
                nota.insert(s(u"data"), r.object().value(s(u"data")));
                items.replace(i, nota);
                salveaza(r, u"note", items);
                return Reply::ok();
            }
        }
        return Reply::fail(s(u"Nota nu există."));
    }
    const QJsonObject body = r.object();
    const int idElev = body.value(s(u"id_elevi_siiir")).toInt();
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    const int idNota = body.value(s(u"nota")).toInt();
    if (idNota < 2 || idNota > 16)
        return Reply::fail(s(u"Notă invalidă."));
    const int id = r.store->nextId(s(u"note"));
    const QJsonObject nota{{s(u"id_note_catalog"), id}, {s(u"id_elevi_siiir"), idElev},
                           {s(u"id_disciplina"), body.value(s(u"disciplina"))},
                           {s(u"disciplina"), numeDisciplina(r, body.value(s(u"disciplina")).toInt())},
                           {s(u"id_nota"), idNota}, {s(u"nota"), QString::number(idNota - 1)},
                           {s(u"data"), body.value(s(u"data"))}};
    QJsonArray items = lista(r, u"note");
    items.append(nota);
    salveaza(r, u"note", items);
    return Reply::ok(QJsonObject{{s(u"id_note_catalog"), id}});
}

Reply absente(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    if (r.method == "GET") {
        const int id = intParam(r, u"id_elevi_siiir");
        if (!elevAlProfesorului(r, id))
            return interzis();
        const QJsonArray items = aleElevului(r, u"absente", id);
        int motivate = 0;
        for (const QJsonValue &a : items)
            motivate += a.toObject().value(s(u"motivat")).toInt();
        return Reply::ok(QJsonObject{{s(u"absences"), items}, {s(u"total"), items.size()},
                                     {s(u"motivate"), motivate}, {s(u"nemotivate"), items.size() - motivate},
                                     {s(u"intro_absent_oricand"), 0}});
    }
    if (r.method == "DELETE")
        return stergeDupaId(r, u"absente", u"id_absenta", intParam(r, u"id"))
            ? Reply::ok() : Reply::fail(s(u"Absența nu există."));
    const QJsonObject body = r.object();
    const int idElev = body.value(s(u"id_elevi_siiir")).toInt();
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    const int id = r.store->nextId(s(u"absente"));
    QJsonArray items = lista(r, u"absente");
    items.append(QJsonObject{{s(u"id_absenta"), id}, {s(u"id_elevi_siiir"), idElev},
                             {s(u"disciplina"), numeDisciplina(r, body.value(s(u"disciplina")).toInt())},
                             {s(u"data"), body.value(s(u"data")).toString(s(u"2026-12-15"))}, {s(u"motivat"), 0}});
    salveaza(r, u"absente", items);
    return Reply::ok(QJsonObject{{s(u"id_absenta"), id}});
}

Reply toateNotele(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int id = intParam(r, u"id_elevi_siiir");
    if (!elevAlProfesorului(r, id))
        return interzis();
    QStringList linii;
    for (const QJsonValue &v : aleElevului(r, u"note", id)) {
        const QJsonObject n = v.toObject();
        linii.append(n.value(s(u"disciplina")).toString() + s(u":&nbsp;") + n.value(s(u"nota")).toString() + s(u" (")
                     + n.value(s(u"data")).toString() + u')');
    }
    return Reply::ok(QJsonObject{{s(u"notare"), linii.join(s(u"<br>"))}});
}

void registerEndpoint(DemoServer &server)
{
    const QString cadre = QString::fromUtf16(kCadre);
    server.on(cadre, s(u"classes"), clase);
    server.on(cadre, s(u"students"), elevi);
    server.on(cadre, s(u"grades"), note);
    server.on(cadre, s(u"absences"), absente);
    server.on(cadre, s(u"student_all_grades"), toateNotele);
    server.on(cadre, s(u"subjects"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return Reply::ok(QJsonObject{{s(u"subjects"), lista(r, u"discipline")}});
    });
    server.on(cadre, s(u"grade_values"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return Reply::ok(QJsonObject{{s(u"grade_values"), lista(r, u"grade_values")}});
    });
    server.on(cadre, s(u"student_progress"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        if (!elevAlProfesorului(r, intParam(r, u"id_elevi_siiir")))
            return interzis();
        return Reply::ok(QJsonObject{{s(u"note"), aleElevului(r, u"note", intParam(r, u"id_elevi_siiir"))}});
    });
    server.on(cadre, s(u"profile"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        if (r.method == "PUT") {
            if (!r.param(s(u"email")).contains(u'@'))
                return Reply::fail(s(u"Adresa de email nu este validă."));
            return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Email actualizat cu succes")}});
        }
        const QJsonObject &cont = r.session->cont;
        return Reply::ok(QJsonObject{{s(u"cnp"), r.session->cnp}, {s(u"nume"), cont.value(s(u"nume"))},
                                     {s(u"prenume"), cont.value(s(u"prenume"))}, {s(u"email"), cont.value(s(u"email"))}});
    });
    server.on(cadre, s(u"change_password"), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        if (r.param(s(u"parola_veche")) != r.session->cont.value(s(u"parola")).toString())
            return Reply::fail(s(u"Parola actuală nu este corectă."));
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Parola a fost schimbată cu succes")}});
    });
}

// ---- scripts

Reply observatii(Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    QJsonArray items = lista(r, u"observatii");
    if (r.action == s(u"get_observatii")) {
        QJsonArray out;
        for (const QJsonValue &o : items)
            if (o.toObject().value(s(u"elev_cnp")).toString() == r.param(s(u"elev_cnp")))
                out.append(o);
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"data"), out}});
    }
    if (r.action == s(u"delete_observatie"))
        return stergeDupaId(r, u"observatii", u"id", intParam(r, u"observatie_id"))
            ? Reply::ok() : Reply::fail(s(u"Observația nu există."));
    const QJsonObject body = r.object();
    items.append(QJsonObject{{s(u"id"), r.store->nextId(s(u"observatii"))}, {s(u"elev_cnp"), body.value(s(u"elev_cnp"))},
                             {s(u"titlu"), body.value(s(u"categorie"))}, {s(u"continut"), body.value(s(u"mesaj"))},
                             {s(u"creat_la"), s(u"2026-12-15 10:00:00")}});
    salveaza(r, u"observatii", items);
    return Reply::ok();
}

void registerScripts(DemoServer &server)
{
    for (const char16_t *action : {u"get_observatii", u"add_observatie", u"delete_observatie"})
        server.on(cadreScript(u"observatii.php"), s(action), observatii);

    server.on(cadreScript(u"mesaj_cadre.php"), QString(), [](Request &r) {
        return Reply::ok(r.store->document(kDoc).value(s(u"mesaj")));
    });
    server.on(cadreScript(u"diriginte.php"), QString(), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        const QJsonObject dir = r.store->document(kDoc).value(s(u"diriginte")).toObject();
        const bool este = r.session->cnp == r.store->document(kDoc).value(s(u"profesor")).toString();
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"is_diriginte"), este},
                                       {s(u"clasa_denumire"), dir.value(s(u"clasa_denumire"))}});
    });
    server.on(cadreScript(u"absente_nemotivate.php"), QString(), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        const int clasa = r.store->document(kDoc).value(s(u"diriginte")).toObject().value(s(u"numar_clasa")).toInt();
        int total = 0;
        for (const QJsonValue &a : lista(r, u"absente"))
            if (a.toObject().value(s(u"motivat")).toInt() == 0
                && elevDupaId(r, a.toObject().value(s(u"id_elevi_siiir")).toInt()).value(s(u"numar_clasa")).toInt() == clasa)
                ++total;
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"total_absente_nemotivate"), total}});
    });
    server.on(cadreScript(u"motiveaza_absenta.php"), QString(), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        QJsonArray items = lista(r, u"absente");
        const QJsonArray ids = r.object().value(s(u"absente")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject a = items.at(i).toObject();
            if (ids.contains(a.value(s(u"id_absenta")))) {
                a.insert(s(u"motivat"), 1);
                items.replace(i, a);
            }
        }
        salveaza(r, u"absente", items);
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Absențe motivate")}, {s(u"refuzate"), 0}});
    });
    server.on(cadreScript(u"elevi_clasa.php"), QString(), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        const int clasa = r.store->document(kDoc).value(s(u"diriginte")).toObject().value(s(u"numar_clasa")).toInt();
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"elevi"), eleviClasei(r, clasa)}});
    });
    server.on(cadreScript(u"carnet_elev.php"), QString(), [](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"elev"), elevDupaId(r, intParam(r, u"id_elevi_siiir"))},
                                       {s(u"note"), aleElevului(r, u"note", intParam(r, u"id_elevi_siiir"))}});
    });
    const QString dirDate = cadreScript(u"diriginte_date.php");
    for (const char16_t *action : {u"adrese", u"registru", u"contacte"})
        server.on(dirDate, s(action), [](Request &r) {
            const int clasa = r.store->document(kDoc).value(s(u"diriginte")).toObject().value(s(u"numar_clasa")).toInt();
            return scriptSimplu(r, QJsonObject{{s(u"elevi"), eleviClasei(r, clasa)}});
        });
    server.on(dirDate, s(u"observatii"), [](Request &r) { return scriptSimplu(r, QJsonObject{{s(u"observatii"), lista(r, u"observatii")}}); });
    for (const char16_t *action : {u"adresa", u"registru_save", u"contact_save"})
        server.on(dirDate, s(action), [](Request &r) { return scriptSimplu(r, QJsonObject{}); });

    const QString catalog = cadreScript(u"catalog_ordine.php");
    for (const char16_t *action : {u"lista", u"get_catalog", u"lookups", u"cadre_discipline", u"save_header",
                                   u"save_profesor", u"delete_profesor", u"creeaza_toate", u"get_pdf"})
        server.on(catalog, s(action), [](Request &r) {
            if (r.action == s(u"lista")) {
                const QJsonObject dir = r.store->document(kDoc).value(s(u"diriginte")).toObject();
                return scriptSimplu(r, QJsonObject{{s(u"clase"), QJsonArray{QJsonObject{{s(u"clasa_siiir"), dir.value(s(u"numar_clasa"))}}}},
                                                   {s(u"diriginte_info"), QJsonObject{{s(u"denumire_clasa"), dir.value(s(u"clasa_denumire"))}}}});
            }
            return scriptSimplu(r, QJsonObject{});
        });
    const QString mentiuni = cadreScript(u"mentiuni_elev.php");
    for (const char16_t *action : {u"spec_lista", u"lista", u"save"})
        server.on(mentiuni, s(action), [](Request &r) {
            return scriptSimplu(r, QJsonObject{{s(u"specializari"), QJsonArray()}, {s(u"elevi"), QJsonArray()}});
        });

    server.on(scriptPath(u"condica_electronica/condica_orar_api.php"), s(u"lista"), [](Request &r) {
        return scriptSimplu(r, QJsonObject{{s(u"ore"), QJsonArray()}});
    });
    server.on(scriptPath(u"condica_electronica/condica_pontaj_pdf.php"), QString(), [](Request &r) {
        const bool are = r.session->tip == s(u"cadre") && r.store->document(kDoc).value(s(u"plata_cu_ora")).toBool();
        return Reply::ok(QJsonObject{{s(u"are_ore"), are}});
    });
}

} // namespace

void registerCadreHandlers(DemoServer &server)
{
    registerEndpoint(server);
    registerScripts(server);
}

} // namespace demo
