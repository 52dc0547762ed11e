/*
 * Serves the read and account requests of a signed-in pupil. Registration wraps each handler in a
 * guard: the session type is checked first and, for requests about one year, the year is resolved
 * next, so the handlers run with a session present. Current-year events are built on request by
 * evenimenteCurente, then sent as they are, filtered to today or folded per discipline by
 * carnetDin; other years come ready-made out of istoric. The password and email handlers change a
 * ContSesiune copy of the account and finish with its salveaza.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cont_sesiune.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <optional>

// The pupils' endpoint for the demo pupil of elev.json. The current year is read from the
// school's records (scoala_comuna.h), so a mark the demo teacher gives today shows on
// the pupil's home; the earlier year is elev.json's own. The pupil is the token's, never a
// parameter's; a year that is not the pupil's gets 403.
namespace demo {
namespace {

QString se(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QJsonObject docElev(const Request &r)
{
    return r.store->document(se(u"elev"));
}

QJsonArray catalogElev(const Request &r, const char16_t *key)
{
    return r.store->list(scoala::kDoc, se(key));
}

// An empty result means the request may go on. It has to run before anything that reaches
// elevCatalog, which dereferences r.session without testing it.
std::optional<Reply> refuzaNeelev(const Request &r)
{
    if (!r.session || r.session->tip != se(u"elev"))
        return Reply::fail(se(u"Acces permis doar elevilor."), 403);
    return std::nullopt;
}

// The demo pupil's catalogue record, when the token is the demo pupil's.
QJsonObject elevCatalog(const Request &r)
{
    // Another pupil account gets an empty object, which callers test with isEmpty() to answer with
    // empty lists or, through anulElevului, with 403.
    if (r.session->cnp != docElev(r).value(se(u"cnp")).toString())
        return {};
    return scoala::elevDupaCnp(*r.store, r.session->cnp);
}

int anCurent(const Request &r)
{
    return docElev(r).value(se(u"an_curent")).toInt();
}

// The year named by "an_scolar" when it is the pupil's, else nothing.
std::optional<int> anulElevului(const Request &r)
{
    if (elevCatalog(r).isEmpty())
        return std::nullopt;
    // The flag separates a missing or non-numeric parameter from a real 0; without it such a
    // request would be compared as year 0.
    bool ok = false;
    const int an = r.param(se(u"an_scolar")).toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const QJsonValue &a : docElev(r).value(se(u"ani")).toArray())
        if (a.toObject().value(se(u"id_an_scolar")).toInt() == an)
            return an;
    return std::nullopt;
}

Reply anStrain()
{
    return Reply::fail(se(u"Anul școlar nu este al elevului."), 403);
}

// The first class with this number wins. With no match the object is empty, so the fields read
// from it are undefined.
QJsonObject clasaCatalog(const Request &r, int numarClasa)
{
    for (const QJsonValue &c : catalogElev(r, u"clase"))
        if (c.toObject().value(se(u"numar_clasa")).toInt() == numarClasa)
            return c.toObject();
    return {};
}

// The current year's events: the school's marks, theses and absences of the pupil.
QJsonArray evenimenteCurente(const Request &r)
{
    const int id = elevCatalog(r).value(se(u"id_elevi_siiir")).toInt();
    QJsonArray out;
    // Marks first, then theses, then absences, as the pupil's lists group them.
    QJsonArray teze;
    for (const QJsonObject &nota : scoala::noteElevului(*r.store, id)) {
        QJsonObject e{{se(u"disciplina"), nota.value(se(u"disciplina"))}, {se(u"data"), nota.value(se(u"data"))},
                      {se(u"nota"), nota.value(se(u"nota"))}};
        // The presence of "tip" is what makes an entry a thesis; plain marks lack the key and go
        // straight to the result.
        if (nota.contains(se(u"tip")))
            e.insert(se(u"tip"), nota.value(se(u"tip")));
        (nota.contains(se(u"tip")) ? teze : out).append(e);
    }
    // The source list may mix the two kinds, so theses wait in their own array until the marks are
    // complete.
    for (const QJsonValue &t : teze)
        out.append(t);
    // Absences carry "absenta" 1 and no "nota"; carnetDin and situatieAzi tell them from marks by
    // these keys.
    for (const QJsonObject &abs : scoala::absenteElevului(*r.store, id))
        out.append(QJsonObject{{se(u"disciplina"), abs.value(se(u"disciplina"))},
                               {se(u"data"), abs.value(se(u"data"))}, {se(u"absenta"), 1},
                               {se(u"motivata"), scoala::motivata(abs) ? 1 : 0}});
    return out;
}

// One line per discipline of the events, in the order the disciplines first appear.
QJsonArray carnetDin(const QJsonArray &evenimente, const DemoStore &store)
{
    struct LinieDemo
    {
        QStringList note;
        int absente = 0;
        int motivate = 0;
    };
    // QMap iterates in key order, so the order of first appearance is kept in a separate list.
    QStringList ordine;
    QMap<QString, LinieDemo> linii;
    for (const QJsonValue &v : evenimente) {
        const QJsonObject e = v.toObject();
        const QString disciplina = e.value(se(u"disciplina")).toString();
        // This test must precede the lookup below, because operator[] creates the missing entry
        // and the discipline would then never be listed.
        if (!linii.contains(disciplina))
            ordine.append(disciplina);
        LinieDemo &l = linii[disciplina];
        if (e.contains(se(u"nota")))
            l.note.append(e.value(se(u"nota")).toString());
        if (e.value(se(u"absenta")).toInt() == 1) {
            ++l.absente;
            l.motivate += e.value(se(u"motivata")).toInt();
        }
    }
    QJsonArray out;
    for (const QString &disciplina : ordine) {
        const LinieDemo &l = linii[disciplina];
        double suma = 0;
        int numere = 0;
        // Marks that do not parse as numbers are still shown in "nota" but stay out of the
        // average. For "9", "10" and "FB" the sum is 19 over 2 numbers, giving "9.50"; with no
        // numeric mark the average is an empty text.
        for (const QString &n : l.note) {
            bool ok = false;
            const double v = n.toDouble(&ok);
            if (ok) {
                suma += v;
                ++numere;
            }
        }
        out.append(QJsonObject{{se(u"discipline_notare"), disciplina}, {se(u"nota"), l.note.join(u'\n')},
                               {se(u"numar_absente"), l.absente}, {se(u"numar_absente_motivate"), l.motivate},
                               {se(u"media_note"), numere ? QString::number(suma / numere, 'f', 2) : QString()},
                               {se(u"profesor"), scoala::profesorulDisciplinei(store, disciplina)}});
    }
    return out;
}

// The years are keyed by their number as text. A missing year or key falls through as an empty
// object, so callers end up with empty lists and not an error.
QJsonObject istoric(const Request &r, int an)
{
    return docElev(r).value(se(u"istoric")).toObject().value(QString::number(an)).toObject();
}

Reply situatieAzi(Request &r)
{
    if (elevCatalog(r).isEmpty())
        return Reply::ok(QJsonObject{{se(u"note"), QJsonArray()}, {se(u"absente"), QJsonArray()}});
    // Today is the store's date, not the system clock's. Only the first ten characters of an
    // event's date are compared, so a time after the day does not matter.
    const QString azi = r.store->azi().toString(Qt::ISODate);
    QJsonArray note;
    QJsonArray absente;
    for (const QJsonValue &v : evenimenteCurente(r)) {
        const QJsonObject e = v.toObject();
        if (e.value(se(u"data")).toString().left(10) != azi)
            continue;
        (e.value(se(u"absenta")).toInt() == 1 ? absente : note).append(e);
    }
    return Reply::ok(QJsonObject{{se(u"note"), note}, {se(u"absente"), absente}});
}

Reply detalii(Request &r, int an)
{
    const QJsonObject elev = elevCatalog(r);
    const QJsonObject clasa = clasaCatalog(r, elev.value(se(u"numar_clasa")).toInt());
    // Starts from the stored details and lays the catalogue's identity fields over them, so the
    // catalogue wins where both have a key.
    QJsonObject out = docElev(r).value(se(u"detalii")).toObject();
    out.insert(se(u"nume"), elev.value(se(u"nume")));
    out.insert(se(u"initiala_tata"), elev.value(se(u"initiala_tata")));
    out.insert(se(u"prenume"), elev.value(se(u"prenume")));
    out.insert(se(u"cnp_elev"), elev.value(se(u"cnp")));
    const QJsonObject vechi = istoric(r, an);
    // The current year takes class and unit from the catalogue, an earlier one from its history
    // entry. Inserting an undefined value removes the key, so an unknown class is absent from the
    // reply.
    out.insert(se(u"clasa"), an == anCurent(r) ? clasa.value(se(u"nume_clasa")) : vechi.value(se(u"clasa")));
    out.insert(se(u"unitate"), an == anCurent(r) ? clasa.value(se(u"nume_unitate")) : vechi.value(se(u"unitate")));
    return Reply::ok(out);
}

Reply faraCont()
{
    return Reply::fail(se(u"Contul nu există."), 403);
}

Reply schimbaParola(Request &r)
{
    ContSesiune c = contSesiune(r, se(u"elevi"));
    if (c.i < 0)
        return faraCont();
    const QJsonObject body = r.object();
    if (body.value(se(u"parola_veche")).toString() != c.cont.value(se(u"parola")).toString())
        return Reply::fail(se(u"Parola actuală nu este corectă."));
    const QString noua = body.value(se(u"parola_noua")).toString();
    // The checks come before the insert, so a refused change leaves the account untouched. The
    // length is counted in UTF-16 units: 7 is refused, 8 passes.
    if (noua.size() < 8)
        return Reply::fail(se(u"Parola nouă trebuie să aibă cel puțin 8 caractere."));
    c.cont.insert(se(u"parola"), noua);
    c.salveaza(r);
    return Reply::json(QJsonObject{{se(u"success"), true}, {se(u"message"), se(u"Parola a fost schimbată cu succes.")}});
}

Reply profil(Request &r)
{
    ContSesiune c = contSesiune(r, se(u"elevi"));
    if (c.i < 0)
        return faraCont();
    // PUT changes the email; every other method falls through to the read at the end.
    if (r.method == "PUT") {
        const QString email = r.object().value(se(u"email")).toString().trimmed();
        const qsizetype at = email.indexOf(u'@');
        // A position below 1 covers both a missing sign (-1) and a leading one (0). "@b" fails
        // here, "a@" fails because 1 is the last index, and "a@b" passes.
        if (at < 1 || at == email.size() - 1 || email.contains(u' '))
            return Reply::fail(se(u"Adresa de email nu este validă."));
        c.cont.insert(se(u"email"), email.toLower());
        c.salveaza(r);
        return Reply::json(QJsonObject{{se(u"success"), true}, {se(u"message"), se(u"Email actualizat cu succes.")}});
    }
    return Reply::ok(QJsonObject{{se(u"cnp"), c.cont.value(se(u"cnp"))}, {se(u"email"), c.cont.value(se(u"email"))}});
}

} // namespace

void registerElevHandlers(DemoServer &server)
{
    const QString elev = QString::fromUtf16(kElev);
    // The parameter is a plain function pointer, so the lambdas passed in below may not capture
    // anything; what they need has to come from the request.
    const auto pentruElev = [](Reply (*handler)(Request &)) {
        return [handler](Request &r) {
            if (auto refuz = refuzaNeelev(r))
                return *refuz;
            return handler(r);
        };
    };
    // The handlers of one year: the year must be the pupil's.
    const auto pentruAn = [](Reply (*handler)(Request &, int)) {
        return [handler](Request &r) {
            if (auto refuz = refuzaNeelev(r))
                return *refuz;
            // Resolved only after the guard above, since the lookup reads the session. The handler
            // then receives a year already known to be the pupil's.
            const std::optional<int> an = anulElevului(r);
            if (!an)
                return anStrain();
            return handler(r, *an);
        };
    };

    server.on(elev, se(u"situatieAzi"), pentruElev(situatieAzi));
    server.on(elev, se(u"aniScolari"), pentruElev([](Request &r) {
        return Reply::ok(elevCatalog(r).isEmpty() ? QJsonArray() : docElev(r).value(se(u"ani")).toArray());
    }));
    server.on(elev, se(u"detaliiElev"), pentruAn(detalii));
    server.on(elev, se(u"carnetElev"), pentruAn([](Request &r, int an) {
        // The current year is recomputed from the school's records on each request; other years
        // are read from the stored history.
        if (an == anCurent(r))
            return Reply::ok(carnetDin(evenimenteCurente(r), *r.store));
        return Reply::ok(istoric(r, an).value(se(u"carnet")).toArray());
    }));
    server.on(elev, se(u"noteAbsente"), pentruAn([](Request &r, int an) {
        if (an == anCurent(r))
            return Reply::ok(evenimenteCurente(r));
        return Reply::ok(istoric(r, an).value(se(u"note_absente")).toArray());
    }));
    server.on(elev, se(u"change_password"), pentruElev(schimbaParola));
    server.on(elev, se(u"profile"), pentruElev(profil));
}

} // namespace demo
