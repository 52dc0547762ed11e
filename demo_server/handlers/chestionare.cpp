/*
 * Answers the teachers' questionnaire work from one stored document made of lists: disciplines,
 * chapters, questionnaires, launches, results, classes and pupils. Apart from the public demo PDF,
 * a request passes the teacher check first, and the lookups then compare a row's CNP with the
 * session's to choose between 403 and 404. Editing handlers find a position in a copy of a list,
 * change that copy and store it whole, so a position is good for that copy alone. Questionnaires
 * name their discipline and chapter by text, not by id, which is why renames and deletions have to
 * look at them. A launch copies the title and kind from its questionnaire and adds one result row
 * per pupil, tied to it by the launch id.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <functional>

#include <algorithm>

// Tests and questionnaires: the questionnaire script and the satisfaction script, both
// routed by the body's "action". Each teacher (by token) keeps disciplines, chapters and
// questionnaires of his own; another teacher's ids are refused with 403.

namespace demo {
namespace {
using namespace cadre_demo;

const QString kChestionareDoc = QStringLiteral("chestionare");

// Returns the list as it is stored. For questionnaires, handlers that need question or option ids
// must go through chestionareStocate instead, since drafts here may still lack them.
QJsonArray listaChestionare(const Request &r, const char16_t *key)
{
    return r.store->list(kChestionareDoc, s(key));
}

// Replaces the whole list, which holds the rows of all teachers; the list passed in must therefore
// come from a full read and not from one filtered by teacher.
void scrieChestionare(Request &r, const char16_t *key, const QJsonArray &items)
{
    r.store->setList(kChestionareDoc, s(key), items);
}

// Reads the session without a null test, so it may run only after refuzaStrain has let the request
// through. Chapters carry no "cnp" of their own and are checked through their discipline.
bool alProfesorului(const Request &r, const QJsonObject &item)
{
    return item.value(s(u"cnp")).toString() == r.session->cnp;
}

// Position of a discipline by id, or -1; `strain` tells one of another teacher.
qsizetype disciplinaLa(const Request &r, int id, bool *strain)
{
    const QJsonArray items = listaChestionare(r, u"discipline");
    *strain = false;
    // The id is compared before the owner, so an id that exists but belongs to someone else leaves
    // the flag set and leads to 403, while an unknown id leaves it false and leads to 404.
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
        // A chapter is the teacher's when its discipline is. The call passes the flag on, so
        // another teacher's discipline gives 403, and a chapter whose discipline no longer exists
        // counts as missing.
        const qsizetype d = disciplinaLa(r, c.value(s(u"disciplina_id")).toInt(), strain);
        if (d < 0)
            return -1;
        *numeDisciplina = listaChestionare(r, u"discipline").at(d).toObject().value(s(u"denumire")).toString();
        return i;
    }
    return -1;
}

// Turns the outcome of the lookups into a reply. The text in `ce` is used for the 404 alone, where
// it becomes for example "Capitol inexistent."
Reply negasit(bool strain, const QString &ce)
{
    return strain ? Reply::fail(s(u"Nu aveți acces la această înregistrare."), 403) : Reply::fail(ce + s(u" inexistent."), 404);
}

// Looks for a questionnaire of this teacher that names the discipline and, when one is given, the
// chapter. Without a chapter, any questionnaire of the discipline counts. The comparison is by
// exact name, because questionnaires store no discipline or chapter id.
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

// A missing name, one that is not text and one made of spaces all end up empty, so callers need a
// single test before they answer 422.
QString denumireCeruta(const Request &r)
{
    return r.object().value(s(u"denumire")).toString().trimmed();
}

// Copies just the id and the name into the reply, so the owner's CNP stays in the store.
Reply getDiscipline(Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"discipline"))
        if (alProfesorului(r, v.toObject()))
            out.append(QJsonObject{{s(u"id"), v.toObject().value(s(u"id"))},
                                   {s(u"denumire"), v.toObject().value(s(u"denumire"))}});
    return Reply::ok(QJsonObject{{s(u"discipline"), out}});
}

// Checks the discipline first and filters the chapters by its id alone afterwards; the chapters
// themselves could not tell whose they are.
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
    // Names are compared without regard to case and only among this teacher's disciplines:
    // "Fizica" and "fizica" clash for one teacher, while two teachers may each have their own.
    for (const QJsonValue &v : items)
        if (alProfesorului(r, v.toObject())
            && v.toObject().value(s(u"denumire")).toString().compare(nume, Qt::CaseInsensitive) == 0)
            return Reply::fail(s(u"Disciplina există deja."), 409);
    // The counter name "chestionare_discipline" is the one importChestionar uses too, so both ways
    // of adding a discipline draw from the same ids.
    const int id = r.store->nextId(s(u"chestionare_discipline"), listaChestionare(r, u"discipline"), s(u"id"));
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
    // The old name must be taken before it is overwritten, because it is the only way to find the
    // questionnaires that follow the rename.
    const QString vechi = d.value(s(u"denumire")).toString();
    d.insert(s(u"denumire"), nume);
    items.replace(at, d);
    scrieChestionare(r, u"discipline", items);
    // Questionnaires name their discipline: they follow the rename.
    QJsonArray chestionare = listaChestionare(r, u"chestionare");
    // Another teacher may use the same discipline name, so the owner is tested along with the name
    // and the others' questionnaires keep theirs.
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
    // The deletion is refused while a questionnaire still names the discipline, since that text
    // would then point to nothing.
    if (folositaDe(r, items.at(at).toObject().value(s(u"denumire")).toString(), std::nullopt))
        return Reply::fail(s(u"Disciplina are chestionare asociate și nu poate fi ștearsă."));
    items.removeAt(at);
    scrieChestionare(r, u"discipline", items);
    // The chapters go with their discipline. Left behind, they could no longer be reached, because
    // capitolLa finds a chapter's owner through the discipline.
    QJsonArray capitole;
    for (const QJsonValue &v : listaChestionare(r, u"capitole"))
        if (v.toObject().value(s(u"disciplina_id")).toInt() != id)
            capitole.append(v);
    scrieChestionare(r, u"capitole", capitole);
    return Reply::ok();
}

// The chapter stores the discipline's id and no owner, so the check on the discipline above the
// insert is what keeps a teacher from adding chapters to someone else's.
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
    const int id = r.store->nextId(s(u"chestionare_capitole"), listaChestionare(r, u"capitole"), s(u"id"));
    items.append(QJsonObject{{s(u"id"), id}, {s(u"disciplina_id"), idDisciplina}, {s(u"denumire"), nume}});
    scrieChestionare(r, u"capitole", items);
    return Reply::ok(QJsonObject{{s(u"id"), id}});
}

Reply updateCapitol(Request &r)
{
    bool strain = false;
    QString disciplina;
    // The lookup also fills in the discipline's name, which this handler does not need but the
    // shared function requires a place for.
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
    // The discipline's name goes into the test as well, so a chapter of the same name under
    // another discipline does not block this deletion.
    if (folositaDe(r, disciplina, items.at(at).toObject().value(s(u"denumire")).toString()))
        return Reply::fail(s(u"Capitolul are chestionare asociate și nu poate fi șters."));
    items.removeAt(at);
    scrieChestionare(r, u"capitole", items);
    return Reply::ok();
}

// One answer option in the form of an AI draft: it has "text" and no id. intrebariStocate later
// turns it into a stored option with "eticheta" and an id.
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
        // The number is put in before the theme, because each arg() call replaces the lowest
        // marker left in the text; a theme that itself contains "%1" is thus inserted last and
        // stays as typed.
        QJsonObject q{{s(u"enunt"), s(u"Întrebarea %1 despre %2").arg(i).arg(tema)},
                      {s(u"are_formula"), false}, {s(u"formula_latex"), QString()},
                      {s(u"necesita_diagrama"), false}, {s(u"descriere_diagrama"), QString()},
                      {s(u"svg_diagrama"), QString()}, {s(u"punctaj"), 1}};
        QJsonArray variante;
        if (satisfactie) {
            q.insert(s(u"enunt"), s(u"Cât de mult ești de acord (%1): %2?").arg(i).arg(tema));
            q.insert(s(u"tip_intrebare"), s(u"radio"));
            // Satisfaction options have no right answer, so each is marked as not correct and
            // carries a score equal to its place: "Deloc" gets 1 and "Foarte mult" gets 5.
            for (int v = 0; v < 5; ++v) {
                QJsonObject varianta = variantaDemo(QString::fromUtf16(likert[v]), false);
                varianta.insert(s(u"punctaj_satisfactie"), v + 1);
                variante.append(varianta);
            }
        } else {
            // Even questions are "checkbox" with two right options, the first and the third; odd
            // ones are "radio" with the first alone. With three questions the kinds are radio,
            // checkbox, radio.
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
    // A missing or non-numeric count becomes 10, and the result is kept between 1 and 30: 0 gives
    // 1 question and 50 gives 30.
    const int numar = qBound(1, r.object().value(s(u"nr_intrebari")).toInt(10), 30);
    Reply reply = Reply::ok(QJsonObject{{s(u"intrebari"), intrebariDemo(tema, numar, satisfactie)}});
    // The delay is read from the document, so demo data can make the generation look slow; without
    // the key it is 0.
    reply.delayMs = r.store->document(kChestionareDoc).value(s(u"intarziere_genereaza_ms")).toInt();
    return reply;
}

// Stores the questions exactly as sent, which for fresh drafts means "variante" and no ids; the
// first read through chestionareStocate converts them. The kind comes from the script that was
// called and not from the body.
Reply salveazaChestionar(Request &r, bool satisfactie)
{
    const QJsonObject body = r.object();
    const QString titlu = body.value(s(u"titlu")).toString().trimmed();
    const QString disciplina = body.value(s(u"disciplina")).toString();
    if (titlu.isEmpty() || disciplina.isEmpty())
        return Reply::fail(s(u"Titlul și disciplina sunt obligatorii."), 422);
    QJsonArray items = listaChestionare(r, u"chestionare");
    const int id = r.store->nextId(s(u"chestionare"), listaChestionare(r, u"chestionare"), s(u"id"));
    // The time of day is fixed at 08:00:00 and the day is the store's own, so the date agrees with
    // the rest of the demo data and not with the computer's clock.
    items.append(QJsonObject{{s(u"id"), id}, {s(u"cnp"), r.session->cnp}, {s(u"disciplina"), disciplina},
                             {s(u"capitol"), body.value(s(u"capitol")).toString()}, {s(u"titlu"), titlu},
                             {s(u"tip_chestionar"), satisfactie ? s(u"satisfactie") : s(u"test_cunostinte")},
                             {s(u"creat_la"), QString(r.store->azi().toString(u"yyyy-MM-dd") + s(u" 08:00:00"))},
                             {s(u"intrebari"), body.value(s(u"intrebari")).toArray()}});
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok(QJsonObject{{s(u"chestionar_id"), id}});
}

// ---- The library, the editor's changes, images and the exchange file ----

constexpr qsizetype kMaxImagineDemo = 204800;

// New question and option ids, above those of every stored questionnaire (the three kinds
// share the key "id", so each is looked for at its own depth).
int idIntrebareNoua(Request &r)
{
    // Collects the stored questions of all teachers' questionnaires, since ids must be unique
    // across them: image and option requests name an id without its questionnaire. Each
    // questionnaire adds its array as one nested element.
    QJsonArray intrebari;
    for (const QJsonValue &c : listaChestionare(r, u"chestionare"))
        intrebari.append(c.toObject().value(s(u"intrebari")));
    return r.store->nextId(s(u"chestionare_intrebari"), intrebari, s(u"id"));
}

// Does for options what idIntrebareNoua does for questions, one level deeper and with a counter of
// its own, so a question and an option may have the same number. Lookups must therefore know which
// of the two an id means.
int idOptiuneNoua(Request &r)
{
    QJsonArray optiuni;
    for (const QJsonValue &c : listaChestionare(r, u"chestionare"))
        for (const QJsonValue &q : c.toObject().value(s(u"intrebari")).toArray())
            optiuni.append(q.toObject().value(s(u"optiuni")));
    return r.store->nextId(s(u"chestionare_optiuni"), optiuni, s(u"id"));
}

// A stored questionnaire's questions in the editor's form: the drafts saved from the AI
// ("variante", no ids) get ids and options the first time they are read.
QJsonArray intrebariStocate(Request &r, const QJsonArray &intrebari, bool *schimbat)
{
    QJsonArray out;
    int ordinea = 0;
    for (const QJsonValue &v : intrebari) {
        QJsonObject q = v.toObject();
        ++ordinea;
        // The missing "id" is what marks a draft; a question that has one passes through
        // unchanged. This makes the conversion harmless to repeat and keeps ids stable.
        if (!q.contains(s(u"id"))) {
            *schimbat = true;
            QJsonArray optiuni;
            for (const QJsonValue &vv : q.value(s(u"variante")).toArray()) {
                const QJsonObject va = vv.toObject();
                QJsonObject o{{s(u"id"), idOptiuneNoua(r)},
                              {s(u"eticheta"), va.value(s(u"text")).toString()},
                              {s(u"este_corecta"), va.value(s(u"este_corecta")).toBool()},
                              {s(u"necesita_text"), false}};
                // Copied only when present, so options of knowledge tests do not get an empty
                // score key.
                if (va.contains(s(u"punctaj_satisfactie")))
                    o.insert(s(u"punctaj_satisfactie"), va.value(s(u"punctaj_satisfactie")));
                optiuni.append(o);
            }
            // Builds a new object instead of adding to the old one, so nothing of the draft stays
            // except the keys read here. Statement, kind and score are carried over, with "radio"
            // and 1 as defaults; the draft's formula and diagram keys are not. The order number is
            // the place in the list, starting at 1.
            q = QJsonObject{{s(u"id"), idIntrebareNoua(r)},
                            {s(u"enunt"), q.value(s(u"enunt")).toString()},
                            {s(u"tip_intrebare"), q.value(s(u"tip_intrebare")).toString(s(u"radio"))},
                            {s(u"ordinea"), ordinea},
                            {s(u"punctaj_intrebare"), q.value(s(u"punctaj")).toDouble(1)},
                            {s(u"optiuni"), optiuni}};
        }
        out.append(q);
    }
    return out;
}

// Every questionnaire in the editor's form (ids assigned once, then stored).
QJsonArray chestionareStocate(Request &r)
{
    QJsonArray items = listaChestionare(r, u"chestionare");
    bool schimbat = false;
    // Goes through the questionnaires of all teachers, not just the caller's, and a single flag
    // gathers whether any of them changed.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject c = items.at(i).toObject();
        c.insert(s(u"intrebari"), intrebariStocate(r, c.value(s(u"intrebari")).toArray(), &schimbat));
        items.replace(i, c);
    }
    // Storing before the reply is what makes the new ids last: without it the next request would
    // hand out others, and the ids the client holds would find nothing. When nothing changed, a
    // plain read writes nothing.
    if (schimbat)
        scrieChestionare(r, u"chestionare", items);
    return items;
}

// Where a questionnaire, a question or an option is; -1 parts when absent. `strain`: it is
// another teacher's.
struct LocDemo
{
    // Positions within the list the search was given: questionnaire, question in it, option in
    // that. A failed search leaves `c` at -1, so callers test that one field and then use `strain`
    // to pick the refusal.
    qsizetype c = -1;
    qsizetype q = -1;
    qsizetype o = -1;
    bool strain = false;
};

// Returns at the first questionnaire with this id, whoever owns it. For another teacher's, the
// position stays -1 and the flag alone is set, so it cannot be used by mistake.
LocDemo gasesteChestionar(const QJsonArray &items, const Request &r, int id)
{
    LocDemo loc;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value(s(u"id")).toInt() != id)
            continue;
        loc.strain = !alProfesorului(r, items.at(i).toObject());
        if (!loc.strain)
            loc.c = i;
        return loc;
    }
    return loc;
}

LocDemo gasesteIntrebare(const QJsonArray &items, const Request &r, int idIntrebare, int idOptiune)
{
    LocDemo loc;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonArray intrebari = items.at(i).toObject().value(s(u"intrebari")).toArray();
        for (qsizetype j = 0; j < intrebari.size(); ++j) {
            const QJsonObject q = intrebari.at(j).toObject();
            qsizetype k = -1;
            // An option id above 0 switches the search: the question is then the one that holds
            // the option, and the question id is ignored. Callers pass 0 for the id they do not
            // use.
            if (idOptiune > 0) {
                const QJsonArray optiuni = q.value(s(u"optiuni")).toArray();
                for (qsizetype m = 0; m < optiuni.size() && k < 0; ++m)
                    if (optiuni.at(m).toObject().value(s(u"id")).toInt() == idOptiune)
                        k = m;
                if (k < 0)
                    continue;
            } else if (q.value(s(u"id")).toInt() != idIntrebare) {
                continue;
            }
            // The owner is read from the questionnaire, as questions and options do not carry a
            // CNP. The positions are filled in for the owner alone.
            loc.strain = !alProfesorului(r, items.at(i).toObject());
            if (!loc.strain) {
                loc.c = i;
                loc.q = j;
                loc.o = k;
            }
            return loc;
        }
    }
    return loc;
}

// Changes one question (and its options) in place and stores the list.
template <typename F>
void schimbaIntrebare(Request &r, QJsonArray &items, const LocDemo &loc, F schimba)
{
    // JSON values are copies, so the change has to travel back up: question into array, array into
    // questionnaire, questionnaire into list, list into the store. `items` must be the same list
    // in which `loc` was found.
    QJsonObject c = items.at(loc.c).toObject();
    QJsonArray intrebari = c.value(s(u"intrebari")).toArray();
    QJsonObject q = intrebari.at(loc.q).toObject();
    schimba(q, intrebari);
    // An emptied object is the callback's way to ask for removal. A real question always has at
    // least its id, so it cannot be taken for one by accident.
    if (!q.isEmpty())
        intrebari.replace(loc.q, q);
    else
        intrebari.removeAt(loc.q);
    c.insert(s(u"intrebari"), intrebari);
    items.replace(loc.c, c);
    scrieChestionare(r, u"chestionare", items);
}

// Takes the item by value, so the image data are removed from a copy and the stored item keeps
// them.
QJsonObject faraImagineDemo(QJsonObject item)
{
    item.remove(s(u"imagine_base64"));
    return item;
}

// Replaces the image data with an "are_imagine" flag, so that a questionnaire with many images
// stays small to send; the bytes are fetched one at a time through imagineBlob. The image type
// gets another name for questions than for options.
QJsonObject intrebarePentruClient(const QJsonObject &q)
{
    QJsonObject out = faraImagineDemo(q);
    out.insert(s(u"are_imagine"), q.contains(s(u"imagine_base64")));
    if (q.contains(s(u"imagine_mime")))
        out.insert(s(u"enunt_imagine_mime"), q.value(s(u"imagine_mime")));
    out.remove(s(u"imagine_mime"));
    QJsonArray optiuni;
    for (const QJsonValue &v : q.value(s(u"optiuni")).toArray()) {
        const QJsonObject o = v.toObject();
        QJsonObject oc = faraImagineDemo(o);
        oc.insert(s(u"are_imagine"), o.contains(s(u"imagine_base64")));
        if (o.contains(s(u"imagine_mime")))
            oc.insert(s(u"optiune_imagine_mime"), o.value(s(u"imagine_mime")));
        oc.remove(s(u"imagine_mime"));
        optiuni.append(oc);
    }
    out.insert(s(u"optiuni"), optiuni);
    return out;
}

// Sends a summary with the number of questions in place of the questions themselves. The
// description is added only if the questionnaire has one: a freshly saved questionnaire has none
// until it is edited.
Reply getBiblioteca(Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : chestionareStocate(r)) {
        const QJsonObject c = v.toObject();
        if (!alProfesorului(r, c))
            continue;
        QJsonObject rec{{s(u"id"), c.value(s(u"id"))},           {s(u"titlu"), c.value(s(u"titlu"))},
                        {s(u"disciplina"), c.value(s(u"disciplina"))}, {s(u"capitol"), c.value(s(u"capitol"))},
                        {s(u"creat_la"), c.value(s(u"creat_la"))},
                        {s(u"nr_intrebari"), c.value(s(u"intrebari")).toArray().size()}};
        if (c.contains(s(u"descriere")))
            rec.insert(s(u"descriere"), c.value(s(u"descriere")));
        out.append(rec);
    }
    return Reply::ok(out);
}

Reply getChestionarDetaliu(Request &r)
{
    const QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(items, r, intParam(r, u"chestionar_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    const QJsonObject c = items.at(loc.c).toObject();
    QJsonArray intrebari;
    for (const QJsonValue &v : c.value(s(u"intrebari")).toArray())
        intrebari.append(intrebarePentruClient(v.toObject()));
    // The reply starts from the whole stored questionnaire, so a key added to the store reaches
    // the client too unless it is removed here, as the owner's CNP is.
    QJsonObject out = c;
    out.remove(s(u"cnp"));
    out.insert(s(u"disciplina_denumire"), c.value(s(u"disciplina")));
    out.insert(s(u"capitol_denumire"), c.value(s(u"capitol")));
    out.insert(s(u"intrebari"), intrebari);
    return Reply::ok(out);
}

Reply updateChestionar(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(items, r, intParam(r, u"chestionar_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    QJsonObject c = items.at(loc.c).toObject();
    // Title and description are always written together, so a request that leaves one out sets it
    // to an empty text.
    c.insert(s(u"titlu"), r.object().value(s(u"titlu")).toString());
    c.insert(s(u"descriere"), r.object().value(s(u"descriere")).toString());
    items.replace(loc.c, c);
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok();
}

Reply deleteChestionar(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(items, r, intParam(r, u"chestionar_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    // Removes the questionnaire with its questions and options, which live inside it. Launches
    // already made keep their own copy of title and kind and are left alone.
    items.removeAt(loc.c);
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok();
}

Reply addIntrebare(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(items, r, intParam(r, u"chestionar_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    const QJsonObject b = r.object();
    if (b.value(s(u"enunt")).toString().trimmed().isEmpty())
        return Reply::fail(s(u"Enunțul este obligatoriu."), 422);
    QJsonObject c = items.at(loc.c).toObject();
    QJsonArray intrebari = c.value(s(u"intrebari")).toArray();
    // The new order number is the highest one plus one and not the number of questions: with 1 and
    // 3 left after a deletion it gives 4, where counting would repeat 3. An empty questionnaire
    // starts at 1.
    int ordinea = 0;
    for (const QJsonValue &v : intrebari)
        ordinea = std::max(ordinea, v.toObject().value(s(u"ordinea")).toInt());
    const int id = idIntrebareNoua(r);
    intrebari.append(QJsonObject{{s(u"id"), id}, {s(u"enunt"), b.value(s(u"enunt")).toString()},
                                 {s(u"tip_intrebare"), b.value(s(u"tip_intrebare")).toString(s(u"radio"))},
                                 {s(u"ordinea"), ordinea + 1},
                                 {s(u"punctaj_intrebare"), b.value(s(u"punctaj")).toDouble(1)},
                                 {s(u"optiuni"), QJsonArray()}});
    c.insert(s(u"intrebari"), intrebari);
    items.replace(loc.c, c);
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok(QJsonObject{{s(u"intrebare_id"), id}});
}

Reply updateIntrebare(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteIntrebare(items, r, intParam(r, u"intrebare_id"), 0);
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Întrebare"));
    const QJsonObject b = r.object();
    // Sets three keys on the existing question, so its id, order, options and image stay. A
    // missing kind becomes "radio" and a missing score 1.
    schimbaIntrebare(r, items, loc, [&](QJsonObject &q, QJsonArray &) {
        q.insert(s(u"enunt"), b.value(s(u"enunt")).toString());
        q.insert(s(u"tip_intrebare"), b.value(s(u"tip_intrebare")).toString(s(u"radio")));
        q.insert(s(u"punctaj_intrebare"), b.value(s(u"punctaj")).toDouble(1));
    });
    return Reply::ok();
}

Reply deleteIntrebare(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteIntrebare(items, r, intParam(r, u"intrebare_id"), 0);
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Întrebare"));
    const QJsonObject q = items.at(loc.c).toObject().value(s(u"intrebari")).toArray().at(loc.q).toObject();
    // Options have to be deleted one by one first; this keeps a single request from removing
    // answers along with the question.
    if (!q.value(s(u"optiuni")).toArray().isEmpty())
        return Reply::fail(s(u"Întrebarea are opțiuni: ștergeți-le mai întâi."));
    schimbaIntrebare(r, items, loc, [](QJsonObject &q2, QJsonArray &) { q2 = QJsonObject(); });
    return Reply::ok();
}

// The fields an option takes from a request, shared by adding and updating so both read them
// alike. Id and image are not touched, which is why an update keeps them.
void campuriOptiune(QJsonObject &o, const QJsonObject &b)
{
    o.insert(s(u"eticheta"), b.value(s(u"eticheta")).toString());
    // Accepts both true and 1, because toBool() gives false for a number; with the first test
    // alone, a client that sends 1 would store a wrong answer.
    o.insert(s(u"este_corecta"), b.value(s(u"este_corecta")).toBool() || b.value(s(u"este_corecta")).toInt() == 1);
    o.insert(s(u"necesita_text"), b.value(s(u"necesita_text")).toBool() || b.value(s(u"necesita_text")).toInt() == 1);
    // Null and absent mean the same here: the key is removed, so an update can clear a score or
    // value that was set before.
    for (const char16_t *k : {u"punctaj_satisfactie", u"valoare"}) {
        if (b.contains(s(k)) && !b.value(s(k)).isNull())
            o.insert(s(k), b.value(s(k)));
        else
            o.remove(s(k));
    }
}

Reply addOptiune(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteIntrebare(items, r, intParam(r, u"intrebare_id"), 0);
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Întrebare"));
    // The id is taken before the change starts, because the reply needs it as well as the new
    // option.
    const int id = idOptiuneNoua(r);
    const QJsonObject b = r.object();
    schimbaIntrebare(r, items, loc, [&](QJsonObject &q, QJsonArray &) {
        QJsonArray optiuni = q.value(s(u"optiuni")).toArray();
        QJsonObject o{{s(u"id"), id}};
        campuriOptiune(o, b);
        optiuni.append(o);
        q.insert(s(u"optiuni"), optiuni);
    });
    return Reply::ok(QJsonObject{{s(u"optiune_id"), id}});
}

// Changes one option in place; an empty result removes it.
template <typename F>
Reply schimbaOptiune(Request &r, F schimba)
{
    QJsonArray items = chestionareStocate(r);
    // The 0 for the question id makes the search go by option, which also fills in the option's
    // position used below.
    const LocDemo loc = gasesteIntrebare(items, r, 0, intParam(r, u"optiune_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Opțiune"));
    // Works inside schimbaIntrebare, so the option is put back into its question and the question
    // into the list with one single store at the end.
    schimbaIntrebare(r, items, loc, [&](QJsonObject &q, QJsonArray &) {
        QJsonArray optiuni = q.value(s(u"optiuni")).toArray();
        QJsonObject o = optiuni.at(loc.o).toObject();
        schimba(o);
        if (o.isEmpty())
            optiuni.removeAt(loc.o);
        else
            optiuni.replace(loc.o, o);
        q.insert(s(u"optiuni"), optiuni);
    });
    return Reply::ok();
}

Reply updateOptiune(Request &r)
{
    const QJsonObject b = r.object();
    return schimbaOptiune(r, [&](QJsonObject &o) { campuriOptiune(o, b); });
}

Reply deleteOptiune(Request &r)
{
    // Emptying the object is the signal to remove it, one level below the same convention for
    // questions.
    return schimbaOptiune(r, [](QJsonObject &o) { o = QJsonObject(); });
}

// Sets or clears an item's image; refuses more than 200 KB once decoded.
std::optional<Reply> imagineNoua(const QJsonObject &b, QJsonObject &item)
{
    // A request to delete wins over any image data sent with it, and it succeeds even when there
    // was no image.
    if (b.value(s(u"delete_imagine")).toBool()) {
        item.remove(s(u"imagine_base64"));
        item.remove(s(u"imagine_mime"));
        return std::nullopt;
    }
    const QByteArray b64 = b.value(s(u"imagine_base64")).toString().toLatin1();
    // Strict decoding refuses text with stray characters, which the plain fromBase64 would skip
    // without a word. Empty input decodes without error, hence the second test.
    const auto decodat = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodat || decodat.decoded.isEmpty())
        return Reply::fail(s(u"Imagine invalidă."), 422);
    // The limit applies to the decoded bytes: 204800 bytes pass and 204801 do not. As base64 text
    // the largest image takes 273068 characters, a third more.
    if (decodat.decoded.size() > kMaxImagineDemo)
        return Reply::fail(s(u"Imaginea depășește 200 KB."), 413);
    // The text is kept as it came, not the decoded bytes, since JSON holds text. The item changes
    // only here, after both checks, so a refused image leaves the old one in place.
    item.insert(s(u"imagine_base64"), QString::fromLatin1(b64));
    item.insert(s(u"imagine_mime"), b.value(s(u"imagine_mime")).toString(s(u"image/jpeg")));
    return std::nullopt;
}

Reply uploadImagineIntrebare(Request &r)
{
    QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteIntrebare(items, r, intParam(r, u"intrebare_id"), 0);
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Întrebare"));
    std::optional<Reply> refuz;
    // The image is tried on a copy of the question, so that a refusal can be returned before
    // anything is stored.
    QJsonObject q = items.at(loc.c).toObject().value(s(u"intrebari")).toArray().at(loc.q).toObject();
    refuz = imagineNoua(r.object(), q);
    if (refuz)
        return *refuz;
    schimbaIntrebare(r, items, loc, [&](QJsonObject &q2, QJsonArray &) { q2 = q; });
    return Reply::ok();
}

Reply uploadImagineOptiune(Request &r)
{
    std::optional<Reply> refuz;
    const QJsonObject b = r.object();
    // The callback cannot return a refusal, so it leaves it in `refuz` and keeps the option
    // unchanged; the list is then stored as it was. When the option is not found the callback does
    // not run, and the 403 or 404 in `raspuns` is what goes out.
    Reply raspuns = schimbaOptiune(r, [&](QJsonObject &o) {
        QJsonObject nou = o;
        refuz = imagineNoua(b, nou);
        if (!refuz)
            o = nou;
    });
    return refuz ? *refuz : raspuns;
}

// GET ?tip=enunt|optiune&id=N: the stored bytes with their type; 404 when there is none.
Reply imagineBlob(Request &r)
{
    // This script is registered without the `verificat` wrapper, so it makes the teacher check
    // itself, before the lookup reads the session.
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    const int id = r.query.queryItemValue(s(u"id")).toInt();
    const bool optiune = r.query.queryItemValue(s(u"tip")) == s(u"optiune");
    const QJsonArray items = chestionareStocate(r);
    // The "tip" parameter decides which kind of id this is, and any value other than "optiune"
    // means a question.
    const LocDemo loc = gasesteIntrebare(items, r, optiune ? 0 : id, optiune ? id : 0);
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Imagine"));
    QJsonObject item = items.at(loc.c).toObject().value(s(u"intrebari")).toArray().at(loc.q).toObject();
    if (optiune)
        item = item.value(s(u"optiuni")).toArray().at(loc.o).toObject();
    if (!item.contains(s(u"imagine_base64")))
        return Reply::fail(s(u"Fără imagine."), 404);
    Reply reply = Reply::bytes(QByteArray::fromBase64(item.value(s(u"imagine_base64")).toString().toLatin1()),
                               item.value(s(u"imagine_mime")).toString().toLatin1());
    return reply;
}

Reply exportChestionar(Request &r)
{
    const QJsonArray items = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(items, r, intParam(r, u"chestionar_id"));
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    const QJsonObject c = items.at(loc.c).toObject();
    QJsonArray intrebari;
    for (const QJsonValue &v : c.value(s(u"intrebari")).toArray()) {
        // Ids are left out because they have a meaning only in this store, and an import gives new
        // ones. Image data stay in the questions and options, so they travel with the file.
        QJsonObject q = v.toObject();
        q.remove(s(u"id"));
        QJsonArray optiuni;
        for (const QJsonValue &o : q.value(s(u"optiuni")).toArray()) {
            QJsonObject oo = o.toObject();
            oo.remove(s(u"id"));
            optiuni.append(oo);
        }
        q.insert(s(u"optiuni"), optiuni);
        intrebari.append(q);
    }
    // Written by hand so that the keys leave in this order, as the real server's do.
    const QByteArray data =
        "{\"format\":\"veridan3_chestionar\",\"versiune\":1,\"disciplina_sursa\":"
        + QJsonDocument(QJsonArray{c.value(s(u"disciplina"))}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
        + ",\"capitol_sursa\":"
        + QJsonDocument(QJsonArray{c.value(s(u"capitol"))}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
        + ",\"chestionar\":"
        + QJsonDocument(QJsonObject{{s(u"titlu"), c.value(s(u"titlu"))},
                                    {s(u"descriere"), c.value(s(u"descriere")).toString()},
                                    {s(u"tip_chestionar"), c.value(s(u"tip_chestionar"))}})
              .toJson(QJsonDocument::Compact)
        + ",\"intrebari\":" + QJsonDocument(intrebari).toJson(QJsonDocument::Compact) + "}";
    Reply reply;
    // The usual envelope is written by hand as well, since parsing the text back into an object
    // would lose the order of the keys.
    reply.body = "{\"success\":true,\"data\":" + data + "}";
    return reply;
}

// What an import must carry: the format, a questionnaire object and questions with a statement.
std::optional<QString> pachetInvalid(const QJsonValue &pachet)
{
    // Checks go from the outside in, and the first failure gives the message, so later tests can
    // rely on the earlier ones. Options may be missing from a question, but if the key is there it
    // must be an array. An empty list of questions passes.
    if (!pachet.isObject())
        return s(u"Pachet lipsă.");
    const QJsonObject p = pachet.toObject();
    if (p.value(s(u"format")).toString() != s(u"veridan3_chestionar"))
        return s(u"Format necunoscut.");
    if (!p.value(s(u"chestionar")).isObject() || !p.value(s(u"intrebari")).isArray())
        return s(u"Pachet incomplet.");
    for (const QJsonValue &v : p.value(s(u"intrebari")).toArray()) {
        if (!v.isObject() || v.toObject().value(s(u"enunt")).toString().trimmed().isEmpty())
            return s(u"Întrebare fără enunț în pachet.");
        if (!v.toObject().value(s(u"optiuni")).isArray() && v.toObject().contains(s(u"optiuni")))
            return s(u"Opțiuni invalide în pachet.");
    }
    return std::nullopt;
}

Reply importChestionar(Request &r)
{
    const QJsonObject b = r.object();
    if (const std::optional<QString> motiv = pachetInvalid(b.value(s(u"pachet"))))
        return Reply::fail(*motiv, 422);
    const QJsonObject pachet = b.value(s(u"pachet")).toObject();
    QString disciplina;
    int idDisciplina = 0;
    // The presence of "disciplina_id" decides between an existing discipline, which must be the
    // teacher's, and a new one made from the name given. In both cases the id is kept for the
    // chapter check below.
    if (b.contains(s(u"disciplina_id"))) {
        bool strain = false;
        idDisciplina = b.value(s(u"disciplina_id")).toInt();
        const qsizetype at = disciplinaLa(r, idDisciplina, &strain);
        if (at < 0)
            return negasit(strain, s(u"Disciplină"));
        disciplina = listaChestionare(r, u"discipline").at(at).toObject().value(s(u"denumire")).toString();
    } else {
        disciplina = b.value(s(u"disciplina_noua")).toString().trimmed();
        if (disciplina.isEmpty())
            return Reply::fail(s(u"Alegeți disciplina."), 422);
        QJsonArray ds = listaChestionare(r, u"discipline");
        idDisciplina = r.store->nextId(s(u"chestionare_discipline"), listaChestionare(r, u"discipline"), s(u"id"));
        ds.append(QJsonObject{{s(u"id"), idDisciplina}, {s(u"cnp"), r.session->cnp}, {s(u"denumire"), disciplina}});
        scrieChestionare(r, u"discipline", ds);
    }
    QString capitol;
    if (b.contains(s(u"capitol_id"))) {
        bool strain = false;
        QString aDisciplinei;
        const qsizetype at = capitolLa(r, b.value(s(u"capitol_id")).toInt(), &strain, &aDisciplinei);
        if (at < 0)
            return negasit(strain, s(u"Capitol"));
        // Owning the chapter is not enough: it must belong to the discipline chosen above. A
        // chapter id sent together with a new discipline fails here, as that discipline has no
        // chapters yet.
        if (listaChestionare(r, u"capitole").at(at).toObject().value(s(u"disciplina_id")).toInt() != idDisciplina)
            return Reply::fail(s(u"Capitolul nu aparține disciplinei."), 422);
        capitol = listaChestionare(r, u"capitole").at(at).toObject().value(s(u"denumire")).toString();
    } else {
        capitol = b.value(s(u"capitol_noua")).toString().trimmed();
        if (capitol.isEmpty())
            return Reply::fail(s(u"Alegeți capitolul."), 422);
        // The new chapter is tied to the discipline's id from the step above, whether that one was
        // found or just created.
        QJsonArray cs = listaChestionare(r, u"capitole");
        cs.append(QJsonObject{{s(u"id"), r.store->nextId(s(u"chestionare_capitole"), listaChestionare(r, u"capitole"), s(u"id"))},
                              {s(u"disciplina_id"), idDisciplina}, {s(u"denumire"), capitol}});
        scrieChestionare(r, u"capitole", cs);
    }
    const QJsonObject sursa = pachet.value(s(u"chestionar")).toObject();
    // A title sent with the request goes before the one in the package. If the result is empty
    // after trimming, a fixed title is used when the questionnaire is stored.
    const QString titlu = b.value(s(u"titlu")).toString(sursa.value(s(u"titlu")).toString()).trimmed();
    QJsonArray intrebari;
    int ordinea = 0;
    for (const QJsonValue &v : pachet.value(s(u"intrebari")).toArray()) {
        QJsonObject q = v.toObject();
        // Having an id marks the question as already in the editor's form, so intrebariStocate
        // will leave it alone; whatever order numbers the package had are replaced by 1, 2, 3 and
        // so on.
        q.insert(s(u"id"), idIntrebareNoua(r));
        q.insert(s(u"ordinea"), ++ordinea);
        QJsonArray optiuni;
        for (const QJsonValue &o : q.value(s(u"optiuni")).toArray()) {
            QJsonObject oo = o.toObject();
            oo.insert(s(u"id"), idOptiuneNoua(r));
            optiuni.append(oo);
        }
        q.insert(s(u"optiuni"), optiuni);
        intrebari.append(q);
    }
    QJsonArray items = chestionareStocate(r);
    const int id = r.store->nextId(s(u"chestionare"), listaChestionare(r, u"chestionare"), s(u"id"));
    items.append(QJsonObject{{s(u"id"), id}, {s(u"cnp"), r.session->cnp}, {s(u"disciplina"), disciplina},
                             {s(u"capitol"), capitol}, {s(u"titlu"), titlu.isEmpty() ? s(u"Chestionar importat") : titlu},
                             {s(u"descriere"), sursa.value(s(u"descriere")).toString()},
                             {s(u"tip_chestionar"), sursa.value(s(u"tip_chestionar")).toString(s(u"test_cunostinte"))},
                             {s(u"creat_la"), QString(r.store->azi().toString(u"yyyy-MM-dd") + s(u" 08:00:00"))},
                             {s(u"intrebari"), intrebari}});
    scrieChestionare(r, u"chestionare", items);
    return Reply::ok(QJsonObject{{s(u"chestionar_id"), id}, {s(u"nr_intrebari"), intrebari.size()}});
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
    // Same check as in `verificat`, with the kind fixed when the script is registered. Both values
    // are captured by copy, because the function runs after this call has ended.
    return [handler, satisfactie](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return handler(r, satisfactie);
    };
}

// The launch by id when it is the teacher's; otherwise the refusal to send.
std::optional<Reply> refuzaLansarea(const Request &r, int id, QJsonObject *lansare)
{
    // The launch is copied out only when it is the teacher's, so on a refusal `lansare` stays as
    // the caller left it. An empty return value means "go on".
    for (const QJsonValue &v : listaChestionare(r, u"trimiteri")) {
        if (v.toObject().value(s(u"id")).toInt() != id)
            continue;
        if (!alProfesorului(r, v.toObject()))
            return Reply::fail(s(u"Nu aveți acces la această înregistrare."), 403);
        *lansare = v.toObject();
        return std::nullopt;
    }
    return Reply::fail(s(u"Lansare inexistentă."), 404);
}

const QString kPdfLansareDemo = QStringLiteral("/cataloage/api_cadre/pdf_lansare_demo.php");

// The teacher's launches; each carries its password and answer key to its own teacher only
// (another teacher's launches are never listed). A stored "pdf_martor" names the demo file.
Reply getTrimiteri(Request &r, const DemoServer &server)
{
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"trimiteri")) {
        QJsonObject t = v.toObject();
        if (!alProfesorului(r, t))
            continue;
        // A stored value merely says that an answer key exists; the client gets a full link built
        // from the server's address. Launches without one keep the empty value.
        if (!t.value(s(u"pdf_martor")).toString().isEmpty())
            t.insert(s(u"pdf_martor"), QString(server.baseUrl() + kPdfLansareDemo
                                               + s(u"?trimitere_id=%1").arg(t.value(s(u"id")).toInt())));
        t.remove(s(u"cnp"));
        out.append(t);
    }
    return Reply::ok(out);
}

// Keeps the owner's CNP in the rows, as clasaPredata and the launch also use them; getClaseLansare
// takes it out before replying.
QJsonArray claseLansareAle(const Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"clase_lansare"))
        if (alProfesorului(r, v.toObject()))
            out.append(v.toObject());
    return out;
}

Reply getClaseLansare(Request &r)
{
    QJsonArray out;
    for (const QJsonValue &v : claseLansareAle(r)) {
        QJsonObject c = v.toObject();
        c.remove(s(u"cnp"));
        out.append(c);
    }
    return Reply::ok(out);
}

// An empty object means that this teacher does not teach the class, so a class of another teacher
// and an unknown one get the same answer.
QJsonObject clasaPredata(const Request &r, int idClasa)
{
    for (const QJsonValue &v : claseLansareAle(r))
        if (v.toObject().value(s(u"id_clasa")).toInt() == idClasa)
            return v.toObject();
    return {};
}

QJsonArray eleviDinClasa(const Request &r, int idClasa)
{
    QJsonArray out;
    for (const QJsonValue &v : listaChestionare(r, u"elevi_clasa")) {
        QJsonObject e = v.toObject();
        // take() returns the class id and removes it in one step, so the pupils sent out no longer
        // carry it. It runs on a copy; the stored list is unchanged.
        if (e.take(s(u"id_clasa")).toInt() == idClasa)
            out.append(e);
    }
    return out;
}

Reply getEleviClasa(Request &r)
{
    const int idClasa = intParam(r, u"id_clasa");
    // The class must be checked before the pupils are read, as their rows say nothing about the
    // teacher.
    if (clasaPredata(r, idClasa).isEmpty())
        return Reply::fail(s(u"Nu predați la această clasă."), 403);
    return Reply::ok(eleviDinClasa(r, idClasa));
}

const QString kFormatLansare = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The window includes both ends, and a date that does not parse makes the launch inactive. It
// compares with the computer's clock, unlike "creat_la" of a questionnaire, which uses the store's
// day. The result is kept in the launch, so it is computed again on each change made through
// schimbaLansarea.
bool activaAcum(const QJsonObject &t)
{
    const QDateTime start = QDateTime::fromString(t.value(s(u"incepe_la")).toString(), kFormatLansare);
    const QDateTime sfarsit = QDateTime::fromString(t.value(s(u"expira_la")).toString(), kFormatLansare);
    const QDateTime acum = QDateTime::currentDateTime();
    return start.isValid() && sfarsit.isValid() && start <= acum && acum <= sfarsit;
}

// Stores the launch after checking that the questionnaire, the classes and every CNP are the
// teacher's: a pupil sent must be in one of the classes sent.
Reply lansareChestionar(Request &r)
{
    const QJsonObject b = r.object();
    const QJsonArray chestionare = chestionareStocate(r);
    const LocDemo loc = gasesteChestionar(chestionare, r, b.value(s(u"chestionar_id")).toInt());
    if (loc.c < 0)
        return negasit(loc.strain, s(u"Chestionar"));
    const QJsonObject chestionar = chestionare.at(loc.c).toObject();
    const QDateTime start = QDateTime::fromString(b.value(s(u"incepe_la")).toString(), kFormatLansare);
    const QDateTime sfarsit = QDateTime::fromString(b.value(s(u"expira_la")).toString(), kFormatLansare);
    // An end equal to the start is accepted; an end before it, or a date in another format, is
    // refused.
    if (!start.isValid() || !sfarsit.isValid() || sfarsit < start)
        return Reply::fail(s(u"Fereastra de lucru este invalidă."), 422);
    QStringList numeClase;
    QSet<QString> cnpPermise;
    QList<int> scoli;
    QStringList numeScoli;
    int anull = 0;
    for (const QJsonValue &v : b.value(s(u"clase")).toArray()) {
        // Each class is looked up among the teacher's own, and names, schools and pupils come from
        // the stored class and not from the request. One class that is not his refuses the whole
        // launch.
        const QJsonObject c = clasaPredata(r, v.toObject().value(s(u"id_clasa")).toInt());
        if (c.isEmpty())
            return Reply::fail(s(u"Nu predați la această clasă."), 403);
        numeClase.append(c.value(s(u"nume_clasa")).toString());
        // Keeps the first value that is not 0, so with several classes the first one that has a
        // year decides.
        anull = anull ? anull : c.value(s(u"anull")).toInt();
        // Each school is listed once, however many of its classes are chosen; ids and names are
        // added together so the two lists stay in the same order.
        if (!scoli.contains(c.value(s(u"id_unit_sc")).toInt())) {
            scoli.append(c.value(s(u"id_unit_sc")).toInt());
            numeScoli.append(c.value(s(u"nume_unitate")).toString());
        }
        for (const QJsonValue &e : eleviDinClasa(r, c.value(s(u"id_clasa")).toInt()))
            cnpPermise.insert(e.toObject().value(s(u"cnp")).toString());
    }
    const QJsonArray elevi = b.value(s(u"elevi_selectati")).toArray();
    if (numeClase.isEmpty() || elevi.isEmpty())
        return Reply::fail(s(u"Niciun elev selectat."), 422);
    // Runs after all classes are read, because a pupil may belong to any of them. Nothing has been
    // stored so far, so a refusal leaves no half-made launch.
    for (const QJsonValue &e : elevi)
        if (!cnpPermise.contains(e.toObject().value(s(u"cnp")).toString()))
            return Reply::fail(s(u"Elevul nu este în clasele alese."), 403);
    const int id = r.store->nextId(s(u"chestionare_trimiteri"), listaChestionare(r, u"trimiteri"), s(u"id"));
    QStringList ids;
    for (int sc : scoli)
        ids.append(QString::number(sc));
    // Title and kind are copied from the questionnaire, so the launch can still be listed after
    // the questionnaire is renamed or deleted. The number of recipients is the number of pupils
    // sent, and no paper counts as handed in yet.
    QJsonObject t{{s(u"id"), id},
                  {s(u"cnp"), r.session->cnp},
                  {s(u"chestionar_id"), chestionar.value(s(u"id"))},
                  {s(u"titlu_afisat"), b.value(s(u"titlu_afisat")).toString()},
                  {s(u"nota_profesor"), b.value(s(u"nota_profesor")).toString()},
                  {s(u"incepe_la"), b.value(s(u"incepe_la")).toString()},
                  {s(u"expira_la"), b.value(s(u"expira_la")).toString()},
                  {s(u"parola"), b.value(s(u"parola")).toString()},
                  {s(u"randomizat"), b.value(s(u"randomizat")).toInt()},
                  {s(u"creat_la"), QDateTime::currentDateTime().toString(kFormatLansare)},
                  {s(u"chestionar_titlu"), chestionar.value(s(u"titlu"))},
                  {s(u"tip_chestionar"), chestionar.value(s(u"tip_chestionar")).toString(s(u"test_cunostinte"))},
                  {s(u"nr_destinatari"), elevi.size()},
                  {s(u"nr_lucrari_trimise"), 0},
                  {s(u"clase"), numeClase.join(s(u", "))},
                  {s(u"anull"), anull},
                  {s(u"unitati_ids"), ids.join(u',')},
                  {s(u"unitati_nume"), numeScoli.join(s(u", "))}};
    t.insert(s(u"este_activa"), activaAcum(t));
    QJsonArray trimiteri = listaChestionare(r, u"trimiteri");
    trimiteri.append(t);
    scrieChestionare(r, u"trimiteri", trimiteri);
    QJsonArray rezultate = listaChestionare(r, u"rezultate");
    for (const QJsonValue &e : elevi) {
        const QJsonObject o = e.toObject();
        // One row per pupil, tied to the launch by its id. The growing local list is passed to
        // nextId, so papers added earlier in this loop are seen too. The status starts as "noua"
        // and gets no download link until it is "trimisa".
        rezultate.append(QJsonObject{{s(u"trimitere_id"), id},
                                     {s(u"lucrare_id"), r.store->nextId(s(u"chestionare_lucrari"), rezultate, s(u"lucrare_id"))},
                                     {s(u"elev_nume_prenume"), o.value(s(u"nume_prenume"))},
                                     {s(u"clasa"), o.value(s(u"clasa"))},
                                     {s(u"status"), s(u"noua")}});
    }
    scrieChestionare(r, u"rezultate", rezultate);
    return Reply::ok(QJsonObject{{s(u"trimitere_id"), id}, {s(u"nr_destinatari"), elevi.size()}});
}

// Changes the teacher's launch in place; `schimba` answers a refusal or nothing.
Reply schimbaLansarea(Request &r, const std::function<std::optional<Reply>(QJsonObject &)> &schimba)
{
    const int id = intParam(r, u"trimitere_id");
    QJsonObject lansare;
    if (auto refuz = refuzaLansarea(r, id, &lansare))
        return *refuz;
    QJsonArray trimiteri = listaChestionare(r, u"trimiteri");
    for (qsizetype i = 0; i < trimiteri.size(); ++i) {
        if (trimiteri.at(i).toObject().value(s(u"id")).toInt() != id)
            continue;
        // The callback works on the local copy, so when it refuses, even after setting some
        // fields, nothing reaches the store.
        if (auto refuz = schimba(lansare))
            return *refuz;
        // Computed after the change, because the callback may have moved the start or the end of
        // the window.
        lansare.insert(s(u"este_activa"), activaAcum(lansare));
        trimiteri.replace(i, lansare);
    }
    scrieChestionare(r, u"trimiteri", trimiteri);
    return Reply::ok(QJsonObject{});
}

Reply deleteTrimitere(Request &r)
{
    const int id = intParam(r, u"trimitere_id");
    QJsonObject lansare;
    if (auto refuz = refuzaLansarea(r, id, &lansare))
        return *refuz;
    for (const char16_t *lista : {u"trimiteri", u"rezultate"}) {
        // The same number is kept under "id" in the launches and under "trimitere_id" in the
        // results, so the key depends on the list. The view makes the comparison go by text;
        // comparing the two pointers would test addresses.
        const QString cheie = lista == std::u16string_view(u"trimiteri") ? s(u"id") : s(u"trimitere_id");
        QJsonArray ramase;
        for (const QJsonValue &v : listaChestionare(r, lista))
            if (v.toObject().value(cheie).toInt() != id)
                ramase.append(v);
        scrieChestionare(r, lista, ramase);
    }
    return Reply::ok(QJsonObject{});
}

Reply prelungesteTrimitere(Request &r)
{
    const QString expira = r.param(s(u"expira_la"));
    // The text is captured by reference, which holds because schimbaLansarea calls the function
    // before it returns. The date is stored as sent once it is known to parse.
    return schimbaLansarea(r, [&expira](QJsonObject &t) -> std::optional<Reply> {
        if (!QDateTime::fromString(expira, kFormatLansare).isValid())
            return Reply::fail(s(u"Dată de expirare invalidă."), 422);
        t.insert(s(u"expira_la"), expira);
        return std::nullopt;
    });
}

Reply editTrimitere(Request &r)
{
    const QJsonObject b = r.object();
    return schimbaLansarea(r, [&b](QJsonObject &t) -> std::optional<Reply> {
        // Only the fields present in the body change, so a client may send a single one; a text
        // sent empty does clear the stored value.
        for (const char16_t *camp : {u"titlu_afisat", u"nota_profesor", u"parola"})
            if (b.contains(s(camp)))
                t.insert(s(camp), b.value(s(camp)).toString());
        for (const char16_t *camp : {u"incepe_la", u"expira_la"}) {
            if (!b.contains(s(camp)))
                continue;
            // A bad second date refuses the edit as a whole, although texts and the first date
            // were already set, because they were set on a copy.
            if (!QDateTime::fromString(b.value(s(camp)).toString(), kFormatLansare).isValid())
                return Reply::fail(s(u"Dată invalidă."), 422);
            t.insert(s(camp), b.value(s(camp)).toString());
        }
        return std::nullopt;
    });
}

// The launch's results with links to the papers kept by the server (sent ones only) and to
// the launch's answer key.
Reply getRezultateTrimitere(Request &r, const DemoServer &server)
{
    const int id = intParam(r, u"trimitere_id");
    QJsonObject lansare;
    if (auto refuz = refuzaLansarea(r, id, &lansare))
        return *refuz;
    QJsonArray rezultate;
    for (const QJsonValue &v : listaChestionare(r, u"rezultate")) {
        QJsonObject rez = v.toObject();
        if (rez.take(s(u"trimitere_id")).toInt() != id)
            continue;
        // Both ids are taken out of the row and serve to build the link; the client sees the link
        // alone, and only for papers already sent.
        const int lucrare = rez.take(s(u"lucrare_id")).toInt();
        if (rez.value(s(u"status")).toString() == s(u"trimisa"))
            rez.insert(s(u"pdf_download"),
                       QString(server.baseUrl() + kPdfLansareDemo + s(u"?trimitere_id=%1&lucrare=%2").arg(id).arg(lucrare)));
        rezultate.append(rez);
    }
    const QJsonObject info{{s(u"pdf_martor_trimitere"), QString(server.baseUrl() + kPdfLansareDemo
                                                                 + s(u"?trimitere_id=%1").arg(id))}};
    return Reply::ok(QJsonObject{{s(u"info"), info}, {s(u"rezultate"), rezultate}});
}

// The seeded data of a satisfaction launch: the report's ("raport") or the workbook's
// ("centralizator"); another kind of launch has none.
Reply dateSatisfactie(Request &r, const char16_t *cheie)
{
    const int id = intParam(r, u"trimitere_id");
    QJsonObject lansare;
    if (auto refuz = refuzaLansarea(r, id, &lansare))
        return *refuz;
    // The kind is tested before the data are searched, so a knowledge test gets 422 and a
    // satisfaction launch without answers gets 404.
    if (lansare.value(s(u"tip_chestionar")).toString() != s(u"satisfactie"))
        return Reply::fail(s(u"Lansarea nu este a unui chestionar de satisfacție."), 422);
    for (const QJsonValue &v : listaChestionare(r, u"date_satisfactie"))
        if (v.toObject().value(s(u"trimitere_id")).toInt() == id)
            return Reply::ok(v.toObject().value(s(cheie)).toObject());
    return Reply::fail(s(u"Nu există răspunsuri de analizat."), 404);
}

Reply genereazaRaport(Request &r)
{
    return dateSatisfactie(r, u"raport");
}

Reply getDateCentralizator(Request &r)
{
    return dateSatisfactie(r, u"centralizator");
}

// A paper or an answer key as the server keeps it: a small one-page PDF.
Reply pdfLansareDemo(Request &r)
{
    // Without a paper number the page stands for the answer key. Everything printed comes from the
    // query, so no launch is looked up and no session is read.
    const QString lucrare = r.query.queryItemValue(s(u"lucrare"));
    const QStringList linii{s(u"VERIDAN III - lansarea %1").arg(r.query.queryItemValue(s(u"trimitere_id"))),
                            lucrare.isEmpty() ? s(u"Barem") : s(u"Lucrarea %1").arg(lucrare)};
    return Reply::bytes(pdfLinii(linii), "application/pdf", s(u"lansare.pdf"));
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
    // These handlers share one signature, so they are listed as pairs and registered in a loop
    // that puts the teacher check around each of them.
    for (const auto &[action, handler] : std::initializer_list<std::pair<const char16_t *, Reply (*)(Request &)>>{
             {u"get_biblioteca", getBiblioteca},
             {u"get_chestionar_detaliu", getChestionarDetaliu},
             {u"update_chestionar", updateChestionar},
             {u"delete_chestionar", deleteChestionar},
             {u"add_intrebare", addIntrebare},
             {u"update_intrebare", updateIntrebare},
             {u"delete_intrebare", deleteIntrebare},
             {u"add_optiune", addOptiune},
             {u"update_optiune", updateOptiune},
             {u"delete_optiune", deleteOptiune},
             {u"upload_imagine_intrebare", uploadImagineIntrebare},
             {u"upload_imagine_optiune", uploadImagineOptiune},
             {u"export_chestionar", exportChestionar},
             {u"import_chestionar", importChestionar},
         })
        server.on(chestionare, s(action), verificat(handler));
    server.on(cadreScript(u"imagine_blob_v3.php"), QString(), imagineBlob);
    // The two handlers that build links need the server's address, which the plain signature does
    // not offer. They capture a copied pointer, so the server must stay alive and in place for as
    // long as it may call them, and they make the teacher check themselves.
    DemoServer *srv = &server;
    server.on(chestionare, s(u"get_rezultate_trimitere"),
              [srv](Request &r) {
                  if (auto refuz = refuzaStrain(r))
                      return *refuz;
                  return getRezultateTrimitere(r, *srv);
              });
    server.on(chestionare, s(u"get_trimiteri"), [srv](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return getTrimiteri(r, *srv);
    });
    server.on(chestionare, s(u"get_clase_lansare"), verificat(getClaseLansare));
    server.on(chestionare, s(u"get_elevi_clasa"), verificat(getEleviClasa));
    server.on(chestionare, s(u"lansare_chestionar"), verificat(lansareChestionar));
    server.on(chestionare, s(u"delete_trimitere"), verificat(deleteTrimitere));
    server.on(chestionare, s(u"prelungeste_trimitere"), verificat(prelungesteTrimitere));
    server.on(chestionare, s(u"edit_trimitere"), verificat(editTrimitere));
    server.on(satisfactie, s(u"genereaza_raport"), verificat(genereazaRaport));
    server.on(satisfactie, s(u"get_date_centralizator"), verificat(getDateCentralizator));
    // Registered as public, so the links handed out in the launch and result lists open without
    // the teacher's token.
    server.on(kPdfLansareDemo, QString(), pdfLansareDemo, Access::Public);
    // Both scripts offer the same two actions; the flag paired with the path is what makes drafts
    // and saved questionnaires of the second one count as satisfaction questionnaires.
    for (const auto &[path, esteSatisfactie] : {std::pair{chestionare, false}, std::pair{satisfactie, true}}) {
        server.on(path, s(u"genereaza"), verificatTip(genereaza, esteSatisfactie));
        server.on(path, s(u"salveaza"), verificatTip(salveazaChestionar, esteSatisfactie));
    }
}

} // namespace demo
