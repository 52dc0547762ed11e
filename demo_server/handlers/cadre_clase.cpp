/*
 * Registers the JSON actions behind the class-staff pages and the e-mail pages. Each handler
 * receives a CerereUnitate, checks the ids or year the request names, then reads whole record
 * lists and, for a change, writes them back. Associations tie a teacher to a class in a year, and
 * both the staff listings and the recipient list are built from them. A mailing is a batch:
 * email_lot_start creates it open, email_trimite adds one message per call, email_lot_inchide ends
 * it, and the history actions read back what was stored.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/multipart.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

// Teachers at the classes of a unit's years, their records, the class-staff printout and the
// e-mail mailings to them. Records live in "cadre_clase.json"; every id a request names must
// belong to the token's unit, else 403.
namespace demo {
namespace {
using namespace unitate_demo;

// The password the server gives a reset teacher account.
const QString kParolaResetataServer = s(u"9898");

// Search words and stored names both pass through here, so they compare in one form. Case is
// folded and runs of spaces collapse: "  ana   pop " becomes "ANA POP".
QString pliaza(const QString &text)
{
    return faraDiacritice(text).toUpper().simplified();
}

bool emailValid(const QString &email)
{
    // Static, so the pattern is built on the first call and reused for every later address.
    static const QRegularExpression re(s(u"^[^@\\s]+@[^@\\s]+\\.[A-Za-z]{2,}$"));
    return re.match(email).hasMatch();
}

// Short form of a teacher, used as a search result and as the base row of cadrecat_cadre_asociate.
// A key missing from the record stays missing here, since QJsonObject drops undefined values.
QJsonObject randCautare(const QJsonObject &c)
{
    return {{s(u"id_cadre"), c.value(s(u"id_cadre"))},
            {s(u"numele_prenumele"), CerereUnitate::numePrenume(c)},
            {s(u"NUMELE"), c.value(s(u"NUMELE"))},
            {s(u"PRENUMELE"), c.value(s(u"PRENUMELE"))},
            {s(u"cnp"), c.value(s(u"cnp"))}};
}

// Associations of one year, in stored order, leaving out those whose teacher u.cadru does not find
// for this request. Callers rely on that filter: they dereference u.cadru(id_cadre) for these rows
// without testing it again.
QList<QJsonObject> asocieriAn(const CerereUnitate &u, int idAn)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : u.lista(s(u"asocieri"))) {
        const QJsonObject a = v.toObject();
        if (a.value(s(u"id_an_scolar")).toInt() == idAn && u.cadru(a.value(s(u"id_cadre")).toInt()))
            out.append(a);
    }
    return out;
}

// Lookups, association changes and teacher records. The handlers keep no state between calls;
// everything goes through the lists that u reads and writes.
void registerCadre(DemoServer &server, const QString &scoala)
{
    server.on(scoala, s(u"cadrecat_cadre_asociate"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        // QHash has no stable order, so the ids are also kept in a list, which makes the reply
        // follow each teacher's first appearance among the associations.
        QList<int> ordine;
        QHash<int, QJsonObject> randuri;
        for (const QJsonObject &a : asocieriAn(u, *idAn)) {
            const int idCadre = a.value(s(u"id_cadre")).toInt();
            // The first association of a teacher creates the row with both counters at zero; later
            // ones only add to it.
            if (!randuri.contains(idCadre)) {
                ordine.append(idCadre);
                QJsonObject r = randCautare(*u.cadru(idCadre));
                r.remove(s(u"NUMELE"));
                r.remove(s(u"PRENUMELE"));
                r.insert(s(u"nr_clase"), 0);
                r.insert(s(u"e_diriginte"), 0);
                randuri.insert(idCadre, r);
            }
            // A reference into the hash, so the inserts below change the stored row. Here
            // e_diriginte is a count, not a flag: three associations, one of them with diriginte
            // 1, give nr_clase 3 and e_diriginte 1. Associations with valid 0 are counted as well.
            QJsonObject &r = randuri[idCadre];
            r.insert(s(u"nr_clase"), r.value(s(u"nr_clase")).toInt() + 1);
            if (a.value(s(u"diriginte")).toInt() > 0)
                r.insert(s(u"e_diriginte"), r.value(s(u"e_diriginte")).toInt() + 1);
        }
        QJsonArray cadre;
        for (int id : ordine)
            cadre.append(randuri.value(id));
        return Reply::ok(QJsonObject{{s(u"cadre"), cadre}});
    }));

    server.on(scoala, s(u"cadrecat_cauta_cadru"), deUnitate([](CerereUnitate &u) {
        const QString q = u.request().param(s(u"q")).trimmed();
        // An empty query gives no words, and all_of over no words is true, so it lists every
        // teacher of the unit.
        const QStringList cuvinte = pliaza(q).split(u' ', Qt::SkipEmptyParts);
        QJsonArray cadre;
        for (const QJsonValue &v : u.lista(s(u"cadre"))) {
            const QJsonObject c = v.toObject();
            // The stored list holds teachers of other units too, so this test is what keeps them
            // out of the results.
            if (c.value(s(u"id_unitate")).toInt() != u.id())
                continue;
            const QString nume = pliaza(CerereUnitate::numePrenume(c));
            // Every word must be found, in any order, as part of the name or of the cnp. "pop ana"
            // finds "ANA POPESCU", and a name fragment can be combined with a few digits.
            const bool potrivit = std::all_of(cuvinte.cbegin(), cuvinte.cend(), [&](const QString &w) {
                return nume.contains(w) || c.value(s(u"cnp")).toString().contains(w);
            });
            if (potrivit)
                cadre.append(randCautare(c));
        }
        return Reply::ok(QJsonObject{{s(u"cadre"), cadre}});
    }));

    server.on(scoala, s(u"cadrecat_lista"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        const int idCadre = param(u, u"id_cadre");
        if (!idAn || !u.cadru(idCadre))
            return refuzat();
        QJsonArray asocieri;
        for (const QJsonObject &a : asocieriAn(u, *idAn)) {
            if (a.value(s(u"id_cadre")).toInt() != idCadre)
                continue;
            // The class may be gone while the association remains. The row is still listed, with
            // denumire_reala null; clasa is the display name kept on the association itself and
            // can differ from the real one.
            const std::optional<QJsonObject> clasa = u.clasa(a.value(s(u"id_clasa")).toInt());
            asocieri.append(QJsonObject{{s(u"id_cadre_cat"), a.value(s(u"id_cadre_cat"))},
                                        {s(u"id_clasa"), a.value(s(u"id_clasa"))},
                                        {s(u"clasa"), a.value(s(u"clasa"))},
                                        {s(u"denumire_reala"), clasa ? clasa->value(s(u"denumire_clasa")) : QJsonValue()},
                                        {s(u"valid"), a.value(s(u"valid"))},
                                        {s(u"diriginte"), a.value(s(u"diriginte"))}});
        }
        return Reply::ok(QJsonObject{{s(u"asocieri"), asocieri}});
    }));

    server.on(scoala, s(u"cadrecat_clase"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        QJsonArray clase;
        for (const QJsonValue &v : u.lista(s(u"clase"))) {
            QJsonObject c = v.toObject();
            // Both tests are needed, because the list mixes units and years. The unit id is then
            // dropped from the reply, being the same for each row.
            if (c.value(s(u"id_unitate")).toInt() == u.id() && c.value(s(u"id_an_scolar")).toInt() == *idAn) {
                c.remove(s(u"id_unitate"));
                clase.append(c);
            }
        }
        return Reply::ok(QJsonObject{{s(u"clase"), clase}});
    }));

    server.on(scoala, s(u"cadrecat_asociaza"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        const int idCadre = param(u, u"id_cadre");
        const int idClasa = param(u, u"id_clasa");
        const std::optional<QJsonObject> clasa = u.clasa(idClasa);
        // The class must also be of the requested year. Otherwise the new record would pair a year
        // with a class from another one, and the year listings would show it in the wrong place.
        if (!idAn || !u.cadru(idCadre) || !clasa || clasa->value(s(u"id_an_scolar")).toInt() != *idAn)
            return refuzat();
        // One association per teacher, class and year. A deactivated one (valid 0) still counts as
        // existing, so access is given back through cadrecat_set_valid and not by associating
        // again.
        for (const QJsonObject &a : asocieriAn(u, *idAn)) {
            if (a.value(s(u"id_cadre")).toInt() == idCadre && a.value(s(u"id_clasa")).toInt() == idClasa)
                return Reply::fail(s(u"Cadrul este deja asociat la această clasă în anul școlar ales."));
        }
        QJsonArray asocieri = u.lista(s(u"asocieri"));
        const int id = u.request().store->nextId(s(u"id_cadre_cat"), asocieri, s(u"id_cadre_cat"));
        const QString denumire = u.request().param(s(u"clasa")).trimmed();
        // A blank display name falls back to the class's own name. The record starts active,
        // without the diriginte mark and with are_note 0, which is the state in which
        // cadrecat_sterge accepts it.
        asocieri.append(QJsonObject{{s(u"id_cadre_cat"), id}, {s(u"id_cadre"), idCadre}, {s(u"id_clasa"), idClasa},
                                    {s(u"id_an_scolar"), *idAn},
                                    {s(u"clasa"), denumire.isEmpty() ? clasa->value(s(u"denumire_clasa")).toString() : denumire},
                                    {s(u"valid"), 1}, {s(u"diriginte"), 0}, {s(u"discipline_folosite"), s(u"")},
                                    {s(u"are_note"), 0}});
        u.scrie(s(u"asocieri"), asocieri);
        return Reply::ok();
    }));

    server.on(scoala, s(u"cadrecat_sterge"), deUnitate([](CerereUnitate &u) {
        const int id = param(u, u"id_cadre_cat");
        const std::optional<QJsonObject> a = u.asociere(id);
        if (!a)
            return refuzat();
        // Deleting would cut the link between the teacher and grades already entered, so the
        // request is refused and the record stays; setting valid to 0 is the way to end access.
        if (a->value(s(u"are_note")).toInt() > 0)
            return Reply::fail(s(u"Cadrul are deja note în catalog la această clasă: asocierea nu se poate șterge. "
                                 u"Dezactivați accesul în loc."));
        // There is no removal in place: the list is copied without the matching id and written
        // back whole, so the other records keep their order.
        QJsonArray asocieri;
        for (const QJsonValue &v : u.lista(s(u"asocieri"))) {
            if (v.toObject().value(s(u"id_cadre_cat")).toInt() != id)
                asocieri.append(v);
        }
        u.scrie(s(u"asocieri"), asocieri);
        return Reply::ok();
    }));

    // Builds the handler for a single-field change. The name in camp serves both as request
    // parameter and as record key, so the two must stay equal. Only the pointer is captured, which
    // is sound for string literals because they live as long as the program; do not pass a
    // temporary buffer.
    const auto seteaza = [](const char16_t *camp, bool caText) {
        return deUnitate([camp, caText](CerereUnitate &u) {
            const int id = param(u, u"id_cadre_cat");
            if (!u.asociere(id))
                return refuzat();
            const QString cheie = QString::fromUtf16(camp);
            // Text is trimmed. A flag becomes 1 only when the parameter is exactly 1; anything
            // else, such as 2, is stored as 0, so the field never holds another number.
            const QJsonValue valoare = caText ? QJsonValue(u.request().param(cheie).trimmed())
                                              : QJsonValue(param(u, camp) == 1 ? 1 : 0);
            if (caText && valoare.toString().isEmpty())
                return Reply::fail(s(u"Denumirea nu poate fi goală."));
            u.schimba(s(u"asocieri"), s(u"id_cadre_cat"), id, [&](QJsonObject &a) { a.insert(cheie, valoare); });
            return Reply::ok();
        });
    };
    server.on(scoala, s(u"cadrecat_set_denumire"), seteaza(u"clasa", true));
    server.on(scoala, s(u"cadrecat_set_diriginte"), seteaza(u"diriginte", false));
    server.on(scoala, s(u"cadrecat_set_valid"), seteaza(u"valid", false));

    server.on(scoala, s(u"cadrecat_get_cadru"), deUnitate([](CerereUnitate &u) {
        const std::optional<QJsonObject> c = u.cadru(param(u, u"id_cadre"));
        if (!c)
            return refuzat();
        QJsonObject cadru;
        // Only these fields leave the server, so the stored parola is not sent along. The cnp goes
        // out under the key cnp_str.
        for (const char16_t *k : {u"NUMELE", u"I_TATA", u"PRENUMELE", u"EMAIL", u"TEL_MOBIL", u"ADRESA_CORESPONDENTA"})
            cadru.insert(QString::fromUtf16(k), c->value(QString::fromUtf16(k)));
        cadru.insert(s(u"cnp_str"), c->value(s(u"cnp")));
        return Reply::ok(QJsonObject{{s(u"cadru"), cadru}});
    }));

    server.on(scoala, s(u"cadrecat_save_cadru"), deUnitate([](CerereUnitate &u) {
        const int id = param(u, u"id_cadre");
        if (!u.cadru(id))
            return refuzat();
        // The body replaces the whole editable set: a field left out of the JSON reads as an empty
        // string and clears the stored value. Callers must therefore send all six fields, not just
        // the changed ones. The cnp cannot be changed here.
        const QJsonObject body = u.request().object();
        if (body.value(s(u"numele")).toString().trimmed().isEmpty() || body.value(s(u"prenumele")).toString().trimmed().isEmpty())
            return Reply::fail(s(u"Numele și prenumele sunt obligatorii."));
        u.schimba(s(u"cadre"), s(u"id_cadre"), id, [&](QJsonObject &c) {
            c.insert(s(u"NUMELE"), body.value(s(u"numele")).toString());
            c.insert(s(u"I_TATA"), body.value(s(u"i_tata")).toString());
            c.insert(s(u"PRENUMELE"), body.value(s(u"prenumele")).toString());
            c.insert(s(u"EMAIL"), body.value(s(u"email")).toString());
            c.insert(s(u"TEL_MOBIL"), body.value(s(u"tel_mobil")).toString());
            c.insert(s(u"ADRESA_CORESPONDENTA"), body.value(s(u"adresa")).toString());
        });
        return Reply::ok();
    }));

    server.on(scoala, s(u"cadrecat_reset_parola"), deUnitate([](CerereUnitate &u) {
        const int id = param(u, u"id_cadre");
        if (!u.cadru(id))
            return refuzat();
        u.schimba(s(u"cadre"), s(u"id_cadre"), id, [](QJsonObject &c) { c.insert(s(u"parola"), kParolaResetataServer); });
        return Reply::ok();
    }));

    server.on(scoala, s(u"cadrecat_add_cadru"), deUnitate([](CerereUnitate &u) {
        const QJsonObject body = u.request().object();
        const QString cnp = body.value(s(u"cnp")).toString().trimmed();
        const QString numele = body.value(s(u"numele")).toString().trimmed();
        const QString prenumele = body.value(s(u"prenumele")).toString().trimmed();
        // The cnp is checked for length only, after trimming: 13 characters pass whatever they
        // are.
        if (cnp.size() != 13 || numele.isEmpty() || prenumele.isEmpty())
            return Reply::fail(s(u"CNP-ul, numele și prenumele sunt obligatorii."));
        // This search is not limited to the unit, so a cnp already held by a teacher elsewhere is
        // refused as well.
        for (const QJsonValue &v : u.lista(s(u"cadre"))) {
            if (v.toObject().value(s(u"cnp")).toString() == cnp)
                return Reply::fail(s(u"Există deja un cadru didactic cu acest CNP."));
        }
        const int id = u.request().store->nextId(s(u"id_cadre"), u.lista(s(u"cadre")), s(u"id_cadre"));
        // The new teacher has no association yet, so the year listings skip them until
        // cadrecat_asociaza is called; cadrecat_cauta_cadru finds them at once. EMAIL starts
        // empty, and until it is filled in email_trimite marks their messages as skipped.
        QJsonObject cadru{{s(u"id_cadre"), id}, {s(u"id_unitate"), u.id()}, {s(u"NUMELE"), numele},
                          {s(u"I_TATA"), body.value(s(u"i_tata")).toString().trimmed()}, {s(u"PRENUMELE"), prenumele},
                          {s(u"cnp"), cnp}, {s(u"EMAIL"), s(u"")}, {s(u"TEL_MOBIL"), s(u"")},
                          {s(u"ADRESA_CORESPONDENTA"), s(u"")}, {s(u"discipline_definite"), s(u"")}};
        QJsonArray cadre = u.lista(s(u"cadre"));
        cadre.append(cadru);
        u.scrie(s(u"cadre"), cadre);
        return Reply::ok(QJsonObject{{s(u"id_cadre"), id}, {s(u"numele_prenumele"), CerereUnitate::numePrenume(cadru)}});
    }));

    server.on(scoala, s(u"cadrecat_raport_clase"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        QJsonArray randuri;
        // One row per association, not per teacher: someone at three classes appears three times,
        // with the same personal data on each row.
        for (const QJsonObject &a : asocieriAn(u, *idAn)) {
            const QJsonObject c = *u.cadru(a.value(s(u"id_cadre")).toInt());
            // With the class gone the row is kept, using an empty name and 0 pupils, so the
            // printout gets a string and a number where cadrecat_lista gives null.
            const std::optional<QJsonObject> clasa = u.clasa(a.value(s(u"id_clasa")).toInt());
            randuri.append(QJsonObject{
                {s(u"id_clasa"), a.value(s(u"id_clasa"))},
                {s(u"denumire_reala"), clasa ? clasa->value(s(u"denumire_clasa")) : QJsonValue(s(u""))},
                {s(u"denumire_afisata"), a.value(s(u"clasa"))},
                {s(u"nr_elevi"), clasa ? clasa->value(s(u"nr_elevi")) : QJsonValue(0)},
                {s(u"id_cadre"), a.value(s(u"id_cadre"))},
                {s(u"nume_prenume"), CerereUnitate::numePrenume(c)},
                {s(u"cnp"), c.value(s(u"cnp"))},
                {s(u"e_diriginte"), a.value(s(u"diriginte")).toInt() > 0 ? 1 : 0},
                {s(u"valid"), a.value(s(u"valid"))},
                {s(u"discipline_folosite"), a.value(s(u"discipline_folosite"))},
                {s(u"discipline_definite"), c.value(s(u"discipline_definite"))}});
        }
        return Reply::ok(QJsonObject{{s(u"randuri"), randuri}});
    }));
}

// The mailing half. Batches sit in "loturi" with their messages nested under "mesaje", so each
// change to a message list is a change to its batch record.
void registerEmail(DemoServer &server, const QString &scoala)
{
    server.on(scoala, s(u"email_destinatari"), deUnitate([](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        QList<int> ordine;
        QHash<int, QJsonObject> dest;
        for (const QJsonObject &a : asocieriAn(u, *idAn)) {
            const int idCadre = a.value(s(u"id_cadre")).toInt();
            // A teacher with several classes gets a single entry, and so a single mail. The
            // address is judged here already, letting the page show bad ones before anything is
            // sent.
            if (!dest.contains(idCadre)) {
                const QJsonObject c = *u.cadru(idCadre);
                const QString email = c.value(s(u"EMAIL")).toString();
                ordine.append(idCadre);
                dest.insert(idCadre, QJsonObject{{s(u"id_cadre"), idCadre},
                                                 {s(u"nume"), CerereUnitate::numePrenume(c)},
                                                 {s(u"email"), email},
                                                 {s(u"email_valid"), emailValid(email) ? 1 : 0},
                                                 {s(u"e_diriginte"), 0},
                                                 {s(u"clasa_dirig"), s(u"")}});
            }
            // Unlike in cadrecat_cadre_asociate, e_diriginte is a 0/1 flag here. If a teacher has
            // the mark at two classes, the later association sets clasa_dirig: 5A followed by 6B
            // leaves 6B.
            if (a.value(s(u"diriginte")).toInt() > 0) {
                QJsonObject &d = dest[idCadre];
                d.insert(s(u"e_diriginte"), 1);
                d.insert(s(u"clasa_dirig"), a.value(s(u"clasa")));
            }
        }
        QJsonArray destinatari;
        for (int id : ordine)
            destinatari.append(dest.value(id));
        const QString unitate = u.request().session->cont.value(s(u"unitate_nume")).toString();
        return Reply::ok(QJsonObject{{s(u"destinatari"), destinatari},
                                     {s(u"unitate"), unitate},
                                     {s(u"expeditor"), u.valoare(s(u"expeditor"))}});
    }));

    server.on(scoala, s(u"email_lot_start"), deUnitate([](CerereUnitate &u) {
        // The form is multipart because it may carry a file, so its fields are read with formText
        // and not with param.
        const QList<FormField> form = parseMultipart(u.request().body, u.request().header("Content-Type"));
        const int idAn = intDin(formText(form, s(u"id_an_scolar")).value_or(QString()));
        if (!u.areAnul(idAn))
            return refuzat();
        const QString tip = formText(form, s(u"tip")).value_or(QString());
        // The type is checked before anything is stored, since email_trimite later compares it to
        // decide whether a message needs its own file.
        if (tip != s(u"informare") && tip != s(u"raport_diriginti"))
            return Reply::fail(s(u"Tip de lot necunoscut."));
        QJsonObject lot{{s(u"id_lot"), u.request().store->nextId(s(u"id_lot"), u.lista(s(u"loturi")), s(u"id_lot"))},
                        {s(u"id_unitate"), u.id()},
                        {s(u"tip"), tip},
                        {s(u"id_an_scolar"), idAn},
                        {s(u"subiect"), formText(form, s(u"subiect")).value_or(QString())},
                        {s(u"corp"), formText(form, s(u"corp")).value_or(QString())},
                        {s(u"creat_la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))},
                        {s(u"stare"), s(u"deschis")},
                        {s(u"mesaje"), QJsonArray()}};
        // Author and sender are copied into the batch, so the history keeps the values that held
        // when it was started.
        lot.insert(s(u"trimis_de"), u.request().session->cont.value(s(u"nume_prenume")));
        lot.insert(s(u"expeditor"), u.valoare(s(u"expeditor")));
        // The file shared by the whole batch is optional. JSON cannot hold raw bytes, so it is
        // kept as base64 text, while atasament_marime keeps the size of the original: 3 bytes are
        // stored as 4 characters with size 3.
        if (const FormField *fisier = formFile(form, s(u"fisier"))) {
            lot.insert(s(u"atasament_nume"), *fisier->fileName);
            lot.insert(s(u"atasament_marime"), fisier->value.size());
            lot.insert(s(u"atasament_b64"), QString::fromLatin1(fisier->value.toBase64()));
        }
        QJsonArray loturi = u.lista(s(u"loturi"));
        loturi.append(lot);
        u.scrie(s(u"loturi"), loturi);
        return Reply::ok(QJsonObject{{s(u"id_lot"), lot.value(s(u"id_lot"))}});
    }));

    // Adds one message to an open batch; the page calls it once per recipient. Refused ids and a
    // closed batch leave no trace, but a missing or malformed address is still recorded, as part
    // of the history.
    server.on(scoala, s(u"email_trimite"), deUnitate([](CerereUnitate &u) {
        const QList<FormField> form = parseMultipart(u.request().body, u.request().header("Content-Type"));
        const int idLot = intDin(formText(form, s(u"id_lot")).value_or(QString()));
        const std::optional<QJsonObject> lot = u.lot(idLot);
        const std::optional<QJsonObject> cadru = u.cadru(intDin(formText(form, s(u"id_cadre")).value_or(QString())));
        if (!lot || !cadru)
            return refuzat();
        const std::optional<QString> idClasa = formText(form, s(u"id_clasa"));
        // The class is optional and is checked only when the field is present.
        if (idClasa && !u.clasa(intDin(*idClasa)))
            return refuzat();
        if (lot->value(s(u"stare")).toString() != s(u"deschis"))
            return Reply::fail(s(u"Lotul de email este închis."));
        const QString email = cadru->value(s(u"EMAIL")).toString().trimmed();
        QJsonObject raspuns{{s(u"email"), email}};
        // The address alone decides the state: empty gives "sarit", malformed gives "esuat",
        // anything else "trimis". All three are answered with ok, so the caller has to read stare
        // to learn the outcome.
        if (email.isEmpty()) {
            raspuns.insert(s(u"stare"), s(u"sarit"));
            raspuns.insert(s(u"eroare"), s(u"Cadrul nu are email declarat."));
        } else if (!emailValid(email)) {
            raspuns.insert(s(u"stare"), s(u"esuat"));
            raspuns.insert(s(u"eroare"), s(u"Adresă de email invalidă."));
        } else {
            raspuns.insert(s(u"stare"), s(u"trimis"));
        }
        const FormField *fisier = formFile(form, s(u"fisier"));
        const bool areAtasament = fisier || lot->contains(s(u"atasament_nume"));
        // A batch of this type expects a file with each message; the shared batch file does not
        // silence the warning. The warning goes only into the reply and is not stored.
        if (lot->value(s(u"tip")).toString() == s(u"raport_diriginti") && !fisier)
            raspuns.insert(s(u"avertisment"), s(u"Mesaj trimis fără PDF-ul clasei."));
        // The subject falls back to the batch's only when the field is absent; one sent empty
        // stays empty. For a sent message eroare is undefined, so the stored record has no such
        // key.
        QJsonObject mesaj{{s(u"id_destinatar"), u.request().store->nextId(s(u"id_destinatar"), u.lista(s(u"loturi")), s(u"id_destinatar"))},
                          {s(u"id_cadre"), cadru->value(s(u"id_cadre"))},
                          {s(u"nume"), CerereUnitate::numePrenume(*cadru)},
                          {s(u"clasa"), formText(form, s(u"clasa")).value_or(QString())},
                          {s(u"subiect"), formText(form, s(u"subiect")).value_or(lot->value(s(u"subiect")).toString())},
                          {s(u"email"), email},
                          {s(u"stare"), raspuns.value(s(u"stare"))},
                          {s(u"eroare"), raspuns.value(s(u"eroare"))},
                          {s(u"are_atasament"), areAtasament ? 1 : 0},
                          {s(u"atasament_nume"), fisier ? *fisier->fileName : lot->value(s(u"atasament_nume")).toString()},
                          {s(u"trimis_la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))}};
        // Only the message's own file is stored with it. The shared file stays once on the batch,
        // so a mailing to fifty people does not hold fifty copies.
        if (fisier)
            mesaj.insert(s(u"atasament_b64"), QString::fromLatin1(fisier->value.toBase64()));
        // The message is appended to the list read from the record being changed, not from the
        // copy fetched above for the checks.
        u.schimba(s(u"loturi"), s(u"id_lot"), idLot, [&](QJsonObject &l) {
            QJsonArray mesaje = l.value(s(u"mesaje")).toArray();
            mesaje.append(mesaj);
            l.insert(s(u"mesaje"), mesaje);
        });
        return Reply::ok(raspuns);
    }));

    // The test goes out at once and is kept apart: it is never part of the history.
    server.on(scoala, s(u"email_test"), deUnitate([](CerereUnitate &u) {
        // A malformed address is refused and nothing is recorded.
        const QString email = u.request().param(s(u"email")).trimmed();
        if (!emailValid(email))
            return Reply::fail(s(u"Adresa de email nu este validă."));
        QJsonArray teste = u.lista(s(u"teste"));
        teste.append(QJsonObject{{s(u"id_unitate"), u.id()}, {s(u"email"), email},
                                 {s(u"trimis_la"), QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"))}});
        u.scrie(s(u"teste"), teste);
        return Reply::ok(QJsonObject{{s(u"expeditor"), u.valoare(s(u"expeditor"))}});
    }));

    server.on(scoala, s(u"email_istoric"), deUnitate([](CerereUnitate &u) {
        // Zero or a negative year means no year filter. The unit test below still applies, so
        // other units' batches stay out either way.
        const int idAn = param(u, u"id_an_scolar");
        QJsonArray loturi;
        for (const QJsonValue &v : u.lista(s(u"loturi"))) {
            QJsonObject lot = v.toObject();
            if (lot.value(s(u"id_unitate")).toInt() != u.id()
                || (idAn > 0 && lot.value(s(u"id_an_scolar")).toInt() != idAn))
                continue;
            int trimise = 0;
            int esuate = 0;
            for (const QJsonValue &m : lot.value(s(u"mesaje")).toArray()) {
                const QString stare = m.toObject().value(s(u"stare")).toString();
                trimise += stare == s(u"trimis") ? 1 : 0;
                // Skipped messages count in neither total, and any state other than "trimis" or
                // "sarit" counts as failed. States trimis, trimis, sarit, esuat give 2 sent and 1
                // failed.
                esuate += stare != s(u"trimis") && stare != s(u"sarit") ? 1 : 0;
            }
            // The nested messages and the file can be large, and the list needs only the totals;
            // email_istoric_destinatari and email_atasament deliver them on request.
            for (const char16_t *k : {u"mesaje", u"atasament_b64", u"id_unitate"})
                lot.remove(QString::fromUtf16(k));
            lot.insert(s(u"nr_trimise"), trimise);
            lot.insert(s(u"nr_esuate"), esuate);
            loturi.append(lot);
        }
        return Reply::ok(QJsonObject{{s(u"loturi"), loturi}});
    }));

    server.on(scoala, s(u"email_istoric_destinatari"), deUnitate([](CerereUnitate &u) {
        const std::optional<QJsonObject> lot = u.lot(param(u, u"id_lot"));
        if (!lot)
            return refuzat();
        QJsonArray destinatari;
        for (const QJsonValue &v : lot->value(s(u"mesaje")).toArray()) {
            QJsonObject m = v.toObject();
            // The content is removed but atasament_nume stays, so the page can still name the
            // file.
            m.remove(s(u"atasament_b64"));
            destinatari.append(m);
        }
        return Reply::ok(QJsonObject{{s(u"destinatari"), destinatari}});
    }));

    server.on(scoala, s(u"email_atasament"), deUnitate([](CerereUnitate &u) {
        const std::optional<QJsonObject> lot = u.lot(param(u, u"id_lot"));
        if (!lot)
            return refuzat();
        const int idDestinatar = param(u, u"id_destinatar");
        QJsonObject sursa = *lot;
        // Id 0 asks for the batch's shared file. For any other id the source is emptied first, so
        // an unknown recipient, or one without a file of their own, ends in the 404 below and does
        // not receive the shared file by mistake.
        if (idDestinatar != 0) {
            sursa = {};
            for (const QJsonValue &v : lot->value(s(u"mesaje")).toArray())
                if (v.toObject().value(s(u"id_destinatar")).toInt() == idDestinatar)
                    sursa = v.toObject();
        }
        if (!sursa.contains(s(u"atasament_b64")))
            return Reply::fail(s(u"Atașamentul nu mai există pe server."), 404);
        return Reply::bytes(QByteArray::fromBase64(sursa.value(s(u"atasament_b64")).toString().toLatin1()),
                            "application/octet-stream", sursa.value(s(u"atasament_nume")).toString());
    }));

    server.on(scoala, s(u"email_lot_inchide"), deUnitate([](CerereUnitate &u) {
        const int idLot = param(u, u"id_lot");
        if (!u.lot(idLot))
            return refuzat();
        // From here on email_trimite refuses the batch, and no action in this set opens it again.
        // Closing it twice changes nothing; history and attachments stay readable.
        u.schimba(s(u"loturi"), s(u"id_lot"), idLot, [](QJsonObject &l) { l.insert(s(u"stare"), s(u"inchis")); });
        return Reply::ok();
    }));
}

} // namespace

// Entry point: both groups are registered under the same kScoala value, so the action names must
// be unique across the two.
void registerCadreClaseHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    registerCadre(server, scoala);
    registerEmail(server, scoala);
}

} // namespace demo
