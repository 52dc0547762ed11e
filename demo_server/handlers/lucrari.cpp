/*
 * Answers the requests of two kinds of account over one stored document, reading lists of JSON
 * objects, changing copies and writing whole lists back. An inspectorate handler first gets its
 * owner or its work, a school handler its unit or an open work; each of these lookups carries
 * either the result or a ready refusal, which the handler returns at once. A work moves one way:
 * hidden with editable columns, visible to schools, locked, archived. Rows point at columns by
 * position, as "d1", "d2", which is why the columns freeze once schools can send.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <optional>

// The inspectorate's data-collection works, from "lucrari.json": each account's works with
// their columns and value lists, the rows the units have sent, and the units themselves.
// An inspectorate account reaches only its own works; a school unit the works opened to it,
// where it fills its own rows.
namespace demo {
namespace {

// Turns the UTF-16 literals used for keys, messages and routes into QString, so the Romanian
// letters do not pass through a narrow encoding.
QString ls(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// One store document holds the lists "lucrari", "randuri" and "unitati" and the number "limita".
// Rows refer to works by "id_lucrare" and to units by "id_unitate".
const QString kDocLucrari = ls(u"lucrari");
// Bounds what the inspectorate may save and also where the school view stops writing its end
// marker. The refusal text in salveazaStructuraDemo spells the number out, so the two must change
// together.
constexpr int kMaxColoaneLucrari = 150;
// Counted by QString::size, that is in UTF-16 units, on the text as sent and not trimmed.
constexpr int kMaxDescriereLucrari = 145;

// The column types accepted as sent; salveazaStructuraDemo stores any other as "Text". "Lista"
// alone carries values, and the school view renames "Lista" and "Cont_Bancar".
QStringList tipuriLucrari()
{
    return {ls(u"Text"), ls(u"Numeric"), ls(u"CNP"), ls(u"Data_calendaristica"), ls(u"Lista"), ls(u"Cont_Bancar")};
}

// The owner of the works the request may see, or its refusal.
struct AccesLucrari
{
    // The account's "utilizator", compared with each work's "proprietar". It is empty when refuz
    // is set, so callers must test refuz first.
    QString proprietar;
    std::optional<Reply> refuz;
};

// Reads request.session without a test, so a session must be set before a handler gets here. The
// inspectorate is recognised by unit 0 together with one of four modes; accesScoalaLucrari asks
// for a unit other than 0, so no session passes both.
AccesLucrari accesLucrari(const Request &request)
{
    static const QStringList moduri{ls(u"mru"), ls(u"curriculum"), ls(u"contabilitate"), ls(u"isjAdmin")};
    const Session &s = *request.session;
    if (s.tip != ls(u"veridan3") || s.idUnitate != 0 || !moduri.contains(s.mod))
        return {{}, Reply::fail(ls(u"Lucrările sunt disponibile doar serviciilor inspectoratului."), 403)};
    // Ownership goes by user name and not by mode: two accounts with the same mode but different
    // names do not see each other's works.
    return {s.cont.value(ls(u"utilizator")).toString(), std::nullopt};
}

// Clients send numbers either as JSON numbers or as text, and query values are text: 12 and "12"
// both give 12. A missing, null or unreadable value gives 0, which the callers treat as no id.
int intLucrari(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Lower case without diacritics, blanks made one: two values that read alike are one value.
QString pliazaLucrari(const QString &text)
{
    // Lowering comes first because the table below lists lower-case letters only.
    QString t = text.toLower();
    // ș and ț appear twice, with comma below and with cedilla, since both encodings occur in
    // Romanian text and look the same to a reader.
    static const QList<std::pair<QChar, QChar>> inlocuiri{
        {u'ă', u'a'}, {u'â', u'a'}, {u'î', u'i'}, {u'ș', u's'}, {u'ş', u's'}, {u'ț', u't'}, {u'ţ', u't'}};
    for (const auto &[din, in] : inlocuiri)
        t.replace(din, in);
    // Each run of blanks becomes one space and the ends are cut last, so "  Școala   Nouă " folds
    // to "scoala noua".
    static const QRegularExpression blancuri(ls(u"\\s+"));
    return t.replace(blancuri, ls(u" ")).trimmed();
}

// The fields run from year to second at fixed width, so comparing two of these texts as strings
// also compares them in time. The "ultima" maxima rely on this, and dataScurtaLucrari on the date
// being the first ten characters.
QString acumLucrari()
{
    return QDateTime::currentDateTime().toString(ls(u"yyyy-MM-dd HH:mm:ss"));
}

// Reads a file built into the program's Qt resources. If it cannot be opened the result is empty,
// so a download has no content and an archive size is 0.
QByteArray fisierDemoLucrari(const QString &nume)
{
    QFile f(ls(u":/demo/") + nume);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A work of the request's owner by its id: its index in the list, or the refusal.
struct LucrareGasita
{
    // Position in the whole stored list, not among the owner's works. It holds only while no work
    // is inserted or removed before it, so it is to be used within the same request.
    qsizetype index = -1;
    // A copy: changes to it reach the store only through salveazaLucrare.
    QJsonObject lucrare;
    std::optional<Reply> refuz;
};

// The common entry of the inspectorate handlers that act on one work. Access is checked before the
// search, so an account of the wrong kind gets 403 whether or not the id exists; after that,
// another owner's work gives 403 and an unknown id 404.
LucrareGasita gasesteLucrare(const Request &request, int id)
{
    const AccesLucrari acces = accesLucrari(request);
    if (acces.refuz)
        return {-1, {}, acces.refuz};
    const QJsonArray lucrari = request.store->list(kDocLucrari, ls(u"lucrari"));
    // The index counts every owner's works, because salveazaLucrare and the delete use it on the
    // unfiltered list.
    for (qsizetype i = 0; i < lucrari.size(); ++i) {
        const QJsonObject l = lucrari.at(i).toObject();
        if (l.value(ls(u"id_lucrari0")).toInt() != id)
            continue;
        if (l.value(ls(u"proprietar")).toString() != acces.proprietar)
            return {-1, {}, Reply::fail(ls(u"Lucrarea aparține altui serviciu al inspectoratului."), 403)};
        return {i, l, std::nullopt};
    }
    return {-1, {}, Reply::fail(ls(u"Lucrarea nu există."), 404)};
}

// Reads the list afresh and replaces one entry, leaving the others as they stand in the store. The
// index must come from gasesteLucrare in the same request, and the object must be the complete
// work, since nothing is merged.
void salveazaLucrare(Request &request, qsizetype index, const QJsonObject &lucrare)
{
    QJsonArray lucrari = request.store->list(kDocLucrari, ls(u"lucrari"));
    lucrari.replace(index, lucrare);
    request.store->setList(kDocLucrari, ls(u"lucrari"), lucrari);
}

// Visibility is stored as the number 1; a missing key or a JSON true reads as 0 and so as hidden.
bool vizibilaLucrare(const QJsonObject &l)
{
    return l.value(ls(u"vizibil")).toInt() == 1;
}

// The mark is an object with the archive's date and size. A missing key and the null that
// lucrarePublica sends both mean not archived.
bool arhivataLucrare(const QJsonObject &l)
{
    return l.value(ls(u"arhiva")).isObject();
}

// Rows keep their stored order, and the result holds copies. Each call scans the rows of all
// works, so callers fetch once and reuse the list.
QList<QJsonObject> randuriLucrare(const Request &request, int id)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"randuri")))
        if (v.toObject().value(ls(u"id_lucrare")).toInt() == id)
            out.append(v.toObject());
    return out;
}

// The record the client lists: the counts made from the rows, without the store's own keys.
QJsonObject lucrarePublica(const Request &request, QJsonObject l)
{
    const QList<QJsonObject> randuri = randuriLucrare(request, l.value(ls(u"id_lucrari0")).toInt());
    // A unit may send several rows, so distinct units are counted: rows from units 7, 7 and 9 give
    // "completat" 2.
    QSet<int> unitati;
    QString ultima;
    for (const QJsonObject &r : randuri) {
        unitati.insert(r.value(ls(u"id_unitate")).toInt());
        ultima = std::max(ultima, r.value(ls(u"trimis")).toString());
    }
    l.insert(ls(u"completat"), unitati.size());
    // Must come before "coloane" is removed below, or the count would be 0.
    l.insert(ls(u"nr_coloane"), l.value(ls(u"coloane")).toArray().size());
    // The key stays absent when no row is stored, which includes an archived work, since archiving
    // takes its rows out.
    if (!ultima.isEmpty())
        l.insert(ls(u"ultima"), ultima);
    // Gives the client a key that is there in every record: null, or the archive object.
    if (!l.contains(ls(u"arhiva")))
        l.insert(ls(u"arhiva"), QJsonValue::Null);
    l.remove(ls(u"proprietar"));
    l.remove(ls(u"coloane"));
    return l;
}

// The form in which the inspectorate gets columns, both on reading and after a change. "editabila"
// follows the same test by which salveazaStructuraDemo refuses, so the client learns beforehand
// what would be turned down.
QJsonObject structuraLucrare(const QJsonObject &l)
{
    QJsonObject s{{ls(u"editabila"), !vizibilaLucrare(l)}, {ls(u"coloane"), l.value(ls(u"coloane"))}};
    if (vizibilaLucrare(l))
        s.insert(ls(u"motiv"), ls(u"Lucrarea este vizibilă unităților."));
    return s;
}

// Returns the year's label, or an empty text for an unknown id; salveazaLucrareDemo uses the empty
// result as its test that the year exists.
QString etichetaAnLucrari(const Request &request, int idAn)
{
    for (const QJsonValue &v : request.store->list(ls(u"ani_scolari"), ls(u"ani")))
        if (v.toObject().value(ls(u"id_an_scolar")).toInt() == idAn)
            return v.toObject().value(ls(u"an_scolar")).toString();
    return {};
}

Reply listaLucrari(Request &request)
{
    const AccesLucrari acces = accesLucrari(request);
    if (acces.refuz)
        return *acces.refuz;
    // A missing or unreadable year becomes 0, and the list then holds only works stored with year
    // 0.
    const int an = intLucrari(request.query.queryItemValue(ls(u"id_an_scolar")));
    QJsonArray lucrari;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"lucrari"))) {
        const QJsonObject l = v.toObject();
        if (l.value(ls(u"proprietar")).toString() == acces.proprietar && l.value(ls(u"id_an_scolar")).toInt() == an)
            lucrari.append(lucrarePublica(request, l));
    }
    // The comparison adds 1 for a unit whose "valid" is 1 and 0 otherwise. The total covers the
    // whole unit list, whatever the year asked for.
    int active = 0;
    for (const QJsonValue &u : request.store->list(kDocLucrari, ls(u"unitati")))
        active += u.toObject().value(ls(u"valid")).toInt() == 1;
    return Reply::ok(QJsonObject{{ls(u"lucrari"), lucrari}, {ls(u"total_unitati"), active}});
}

// Works of any school year can serve as a model, so the year's label goes with each one. Works
// without columns are left out because there would be nothing to copy.
Reply modeleLucrari(Request &request)
{
    const AccesLucrari acces = accesLucrari(request);
    if (acces.refuz)
        return *acces.refuz;
    QJsonArray modele;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"lucrari"))) {
        const QJsonObject l = v.toObject();
        const int nr = l.value(ls(u"coloane")).toArray().size();
        if (l.value(ls(u"proprietar")).toString() != acces.proprietar || nr == 0)
            continue;
        modele.append(QJsonObject{{ls(u"id_lucrari0"), l.value(ls(u"id_lucrari0"))},
                                  {ls(u"lucrare"), l.value(ls(u"lucrare"))},
                                  {ls(u"an_scolar"), etichetaAnLucrari(request, l.value(ls(u"id_an_scolar")).toInt())},
                                  {ls(u"nr_coloane"), nr}});
    }
    return Reply::ok(QJsonObject{{ls(u"modele"), modele}});
}

// A column's new value list, above every list id of every work.
int idBazaNouaLucrari(Request &request)
{
    // The whole document is handed over, not one work, because list ids sit deep inside the works'
    // columns and listeleScoala looks a list up by this id alone. Two works sharing an id would
    // make a school read the wrong values.
    return request.store->nextId(ls(u"lucrari_baza0"), request.store->document(kDocLucrari), ls(u"id_baza0"), 2001);
}

// Columns copied from a model get value lists of their own.
QJsonArray coloaneCopiate(Request &request, const QJsonArray &coloane)
{
    // Description, type, values and order are copied as they are; only the list id changes. Values
    // added later to the copy therefore do not show up in the model, nor the other way round.
    QJsonArray out;
    for (const QJsonValue &v : coloane) {
        QJsonObject c = v.toObject();
        c.insert(ls(u"id_baza0"), idBazaNouaLucrari(request));
        out.append(c);
    }
    return out;
}

// Creates a work when "id_lucrare" is 0 or missing and edits one otherwise. The checks run before
// anything is written to the works list, so a refused request adds no work.
Reply salveazaLucrareDemo(Request &request)
{
    const AccesLucrari acces = accesLucrari(request);
    if (acces.refuz)
        return *acces.refuz;
    const QJsonObject body = request.object();
    const QString nume = body.value(ls(u"lucrare")).toString();
    if (nume.trimmed().isEmpty())
        return Reply::fail(ls(u"Denumirea lucrării lipsește."));
    const int id = intLucrari(body.value(ls(u"id_lucrare")));
    if (id > 0) {
        LucrareGasita g = gasesteLucrare(request, id);
        if (g.refuz)
            return *g.refuz;
        // An edit touches only name and message, and is therefore allowed in any state, also when
        // the work is visible. The year and the model in the request are ignored here.
        g.lucrare.insert(ls(u"lucrare"), nume);
        g.lucrare.insert(ls(u"mesaj"), body.value(ls(u"mesaj")).toString());
        salveazaLucrare(request, g.index, g.lucrare);
        return Reply::ok(QJsonObject{{ls(u"id_lucrare"), id}});
    }
    const int an = intLucrari(body.value(ls(u"id_an_scolar")));
    if (etichetaAnLucrari(request, an).isEmpty())
        return Reply::fail(ls(u"Anul școlar nu există."));
    QJsonArray coloane;
    // The model goes through gasesteLucrare, so an account can copy only from its own works.
    // Without a model the work starts with no columns and cannot be made visible until some are
    // saved.
    if (const int model = intLucrari(body.value(ls(u"model"))); model > 0) {
        const LucrareGasita m = gasesteLucrare(request, model);
        if (m.refuz)
            return *m.refuz;
        coloane = coloaneCopiate(request, m.lucrare.value(ls(u"coloane")).toArray());
    }
    QJsonArray lucrari = request.store->list(kDocLucrari, ls(u"lucrari"));
    const int nou = request.store->nextId(ls(u"lucrari"), lucrari, ls(u"id_lucrari0"), 1);
    // A new work starts hidden and unlocked. It has no "data" key, which stareLucrareDemo writes
    // when the work is opened, and no "arhiva" key, which stands for not archived.
    lucrari.append(QJsonObject{{ls(u"id_lucrari0"), nou},
                               {ls(u"proprietar"), acces.proprietar},
                               {ls(u"id_an_scolar"), an},
                               {ls(u"lucrare"), nume},
                               {ls(u"mesaj"), body.value(ls(u"mesaj")).toString()},
                               {ls(u"vizibil"), 0},
                               {ls(u"blocat"), 0},
                               {ls(u"creata"), acumLucrari()},
                               {ls(u"coloane"), coloane}});
    request.store->setList(kDocLucrari, ls(u"lucrari"), lucrari);
    return Reply::ok(QJsonObject{{ls(u"id_lucrare"), nou}});
}

// Moves a work between states by one named field. Visibility goes up only; the lock goes both ways
// until the work is archived. A refusal returns before the save, so the stored work stays as it
// was.
Reply stareLucrareDemo(Request &request)
{
    const QJsonObject body = request.object();
    LucrareGasita g = gasesteLucrare(request, intLucrari(body.value(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    const QString camp = body.value(ls(u"camp")).toString();
    const int valoare = intLucrari(body.value(ls(u"valoare")));
    // A reference to the copy in g, so the inserts below are what salveazaLucrare stores.
    QJsonObject &l = g.lucrare;
    if (camp == ls(u"vizibil")) {
        if (valoare != 1)
            return Reply::fail(ls(u"O lucrare vizibilă nu mai poate fi ascunsă."));
        if (l.value(ls(u"coloane")).toArray().isEmpty())
            return Reply::fail(ls(u"Lucrarea nu are coloane."));
        // The opening date is set only on the step from hidden to visible. Sending 1 again
        // succeeds and keeps the first date.
        if (!vizibilaLucrare(l))
            l.insert(ls(u"data"), acumLucrari());
        l.insert(ls(u"vizibil"), 1);
    } else if (camp == ls(u"blocat")) {
        if (!vizibilaLucrare(l))
            return Reply::fail(ls(u"Doar o lucrare vizibilă se poate bloca."));
        // Archiving has already taken the rows out of the store, so the lock has to stay as it is.
        if (arhivataLucrare(l))
            return Reply::fail(ls(u"O lucrare arhivată nu se mai poate debloca."));
        // Any value other than 1 unlocks, including a missing one, which reads as 0.
        l.insert(ls(u"blocat"), valoare == 1 ? 1 : 0);
    } else {
        return Reply::fail(ls(u"Câmp necunoscut."));
    }
    salveazaLucrare(request, g.index, l);
    return Reply::ok();
}

Reply stergeLucrareDemo(Request &request)
{
    const LucrareGasita g = gasesteLucrare(request, intLucrari(request.object().value(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    // Schools can send rows only to a visible work, and a visible work cannot be hidden again, so
    // deleting a hidden one has no rows to clear up.
    if (vizibilaLucrare(g.lucrare))
        return Reply::fail(ls(u"O lucrare vizibilă unităților nu se poate șterge."));
    QJsonArray lucrari = request.store->list(kDocLucrari, ls(u"lucrari"));
    lucrari.removeAt(g.index);
    request.store->setList(kDocLucrari, ls(u"lucrari"), lucrari);
    return Reply::ok();
}

// The last step of a work: its rows leave the store and an archive mark takes their place. From
// then on deschisaScolilor is false and the schools no longer see it.
Reply arhiveazaLucrareDemo(Request &request)
{
    const int id = intLucrari(request.object().value(ls(u"id_lucrare")));
    LucrareGasita g = gasesteLucrare(request, id);
    if (g.refuz)
        return *g.refuz;
    if (arhivataLucrare(g.lucrare))
        return Reply::fail(ls(u"Lucrarea este deja arhivată."));
    // The lock is required so that no unit can replace its rows while they are being archived. A
    // hidden work fails here too.
    if (!vizibilaLucrare(g.lucrare) || g.lucrare.value(ls(u"blocat")).toInt() != 1)
        return Reply::fail(ls(u"Doar o lucrare blocată se poate arhiva."));
    // Taken before the removal below, as the reply reports how many rows and distinct units were
    // archived.
    const QList<QJsonObject> randuri = randuriLucrare(request, id);
    if (randuri.isEmpty())
        return Reply::fail(ls(u"Nicio unitate nu a trimis date: nu este nimic de arhivat."));
    QSet<int> unitati;
    for (const QJsonObject &r : randuri)
        unitati.insert(r.value(ls(u"id_unitate")).toInt());
    // Rows of the other works are kept in their order; the list is written back whole.
    QJsonArray ramase;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"randuri")))
        if (v.toObject().value(ls(u"id_lucrare")).toInt() != id)
            ramase.append(v);
    request.store->setList(kDocLucrari, ls(u"randuri"), ramase);
    // The size is that of the same built-in file which arhivaLucrareDemo sends, so the size listed
    // matches the download.
    g.lucrare.insert(ls(u"arhiva"), QJsonObject{{ls(u"data"), acumLucrari()},
                                                {ls(u"marime"), fisierDemoLucrari(ls(u"lucrare_arhiva_demo.zip")).size()}});
    salveazaLucrare(request, g.index, g.lucrare);
    return Reply::ok(QJsonObject{{ls(u"randuri"), randuri.size()}, {ls(u"unitati"), unitati.size()}});
}

Reply arhivaLucrareDemo(Request &request)
{
    const LucrareGasita g = gasesteLucrare(request, intLucrari(request.query.queryItemValue(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    if (!arhivataLucrare(g.lucrare))
        return Reply::fail(ls(u"Lucrarea nu este arhivată."), 404);
    // The content is one sample archive for every work; only the file name differs, such as
    // Arhiva_Lucrare_12.zip for work 12.
    return Reply::bytes(fisierDemoLucrari(ls(u"lucrare_arhiva_demo.zip")), "application/zip",
                        ls(u"Arhiva_Lucrare_%1.zip").arg(g.lucrare.value(ls(u"id_lucrari0")).toInt()));
}

Reply structuraLucrareDemo(Request &request)
{
    const LucrareGasita g = gasesteLucrare(request, intLucrari(request.query.queryItemValue(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    return Reply::ok(structuraLucrare(g.lucrare));
}

// The whole list of columns: numbered 1 to n in the order sent, new lists get their ids.
Reply salveazaStructuraDemo(Request &request)
{
    const QJsonObject body = request.object();
    LucrareGasita g = gasesteLucrare(request, intLucrari(body.value(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    // Rows store their cells by column position, so reordering or removing a column after schools
    // have sent data would put values under the wrong heading.
    if (vizibilaLucrare(g.lucrare))
        return Reply::fail(ls(u"Coloanele unei lucrări vizibile nu se mai pot modifica."));
    const QJsonArray trimise = body.value(ls(u"coloane")).toArray();
    if (trimise.size() > kMaxColoaneLucrari)
        return Reply::fail(ls(u"O lucrare are cel mult 150 de coloane."));
    // The list ids this work may keep, gathered from its stored columns. Each is struck off once
    // used.
    QSet<int> aleLucrarii;
    for (const QJsonValue &v : g.lucrare.value(ls(u"coloane")).toArray())
        aleLucrarii.insert(v.toObject().value(ls(u"id_baza0")).toInt());
    QJsonArray coloane;
    for (qsizetype i = 0; i < trimise.size(); ++i) {
        const QJsonObject c = trimise.at(i).toObject();
        const QString descriere = c.value(ls(u"descriere")).toString();
        // One bad column refuses the whole request, and the stored columns stay untouched because
        // the save comes after the loop. The message counts from 1, as the user does.
        if (descriere.trimmed().isEmpty() || descriere.size() > kMaxDescriereLucrari)
            return Reply::fail(ls(u"Coloana nr. %1 nu are o denumire validă.").arg(i + 1));
        const QString tip = tipuriLucrari().contains(c.value(ls(u"tip")).toString()) ? c.value(ls(u"tip")).toString()
                                                                                      : ls(u"Text");
        int idBaza = intLucrari(c.value(ls(u"id_baza0")));
        // A list id of another work is never taken over.
        if (!aleLucrarii.contains(idBaza))
            idBaza = idBazaNouaLucrari(request);
        // Keeps a repeated id from being used twice. With stored ids 2001 and 2002 and the ids
        // 2002, 2002 and 0 sent, the first column keeps 2002 and the other two ask for new ones.
        aleLucrarii.remove(idBaza);
        coloane.append(QJsonObject{{ls(u"id_baza0"), idBaza},
                                   {ls(u"descriere"), descriere},
                                   {ls(u"tip"), tip},
                                   {ls(u"valori"), tip == ls(u"Lista") ? c.value(ls(u"valori")).toArray() : QJsonArray()},
                                   {ls(u"ordine"), i + 1}});
    }
    g.lucrare.insert(ls(u"coloane"), coloane);
    salveazaLucrare(request, g.index, g.lucrare);
    // The reply is the stored form, from which the client learns the new list ids it must send
    // back next time to keep them.
    return Reply::ok(structuraLucrare(g.lucrare));
}

// Appends to a value list, also once the work is visible; a value that reads like one already
// there (case, diacritics, blanks) is counted, not added.
Reply listaAdaugaDemo(Request &request)
{
    const QJsonObject body = request.object();
    LucrareGasita g = gasesteLucrare(request, intLucrari(body.value(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    const int idBaza = intLucrari(body.value(ls(u"id_baza0")));
    QJsonArray coloane = g.lucrare.value(ls(u"coloane")).toArray();
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        QJsonObject c = coloane.at(i).toObject();
        if (c.value(ls(u"id_baza0")).toInt() != idBaza)
            continue;
        if (c.value(ls(u"tip")).toString() != ls(u"Lista"))
            return Reply::fail(ls(u"Coloana nu este o listă de valori."));
        QJsonArray valori = c.value(ls(u"valori")).toArray();
        // Holds folded forms for comparison only; the list itself keeps the spelling first
        // entered.
        QSet<QString> vazute;
        for (const QJsonValue &v : valori)
            vazute.insert(pliazaLucrari(v.toString()));
        int adaugate = 0;
        int existau = 0;
        for (const QJsonValue &v : body.value(ls(u"valori")).toArray()) {
            // Blanks are tidied in what gets stored, while case and diacritics stay. Values that
            // are not text become empty and are skipped without being counted.
            const QString text = v.toString().simplified();
            if (text.isEmpty())
                continue;
            if (vazute.contains(pliazaLucrari(text))) {
                ++existau;
                continue;
            }
            // Catches repeats within the request as well. With "Română" stored and "romana",
            // "Engleză", "ENGLEZA" sent, one value is added and "existau" is 2.
            vazute.insert(pliazaLucrari(text));
            valori.append(text);
            ++adaugate;
        }
        // JSON values are copies at each level, so the change is carried back step by step: values
        // into column, column into array, array into work, work into store.
        c.insert(ls(u"valori"), valori);
        coloane.replace(i, c);
        g.lucrare.insert(ls(u"coloane"), coloane);
        salveazaLucrare(request, g.index, g.lucrare);
        return Reply::ok(QJsonObject{{ls(u"adaugate"), adaugate},
                                     {ls(u"existau"), existau},
                                     {ls(u"structura"), structuraLucrare(g.lucrare)}});
    }
    return Reply::fail(ls(u"Lista de valori nu există în lucrare."));
}

// Gives an empty object for an unknown unit. In dateLucrareDemo its name and code are then
// undefined values, which QJsonObject does not store, so the row goes out without them.
QJsonObject unitateLucrari(const Request &request, int id)
{
    for (const QJsonValue &u : request.store->list(kDocLucrari, ls(u"unitati")))
        if (u.toObject().value(ls(u"id_unitate")).toInt() == id)
            return u.toObject();
    return {};
}

// The first "limita" rows in the units' order; the totals count them all.
Reply dateLucrareDemo(Request &request)
{
    const int id = intLucrari(request.query.queryItemValue(ls(u"id_lucrare")));
    const LucrareGasita g = gasesteLucrare(request, id);
    if (g.refuz)
        return *g.refuz;
    QJsonArray coloane;
    for (const QJsonValue &v : g.lucrare.value(ls(u"coloane")).toArray()) {
        const QJsonObject c = v.toObject();
        // The key is built from the column's position to match the cell keys in the rows: the
        // column with "ordine" 3 reads the cells under "d3".
        coloane.append(QJsonObject{{ls(u"k"), ls(u"d%1").arg(c.value(ls(u"ordine")).toInt())},
                                   {ls(u"t"), c.value(ls(u"descriere"))},
                                   {ls(u"tip"), c.value(ls(u"tip"))}});
    }
    QList<QJsonObject> randuri = randuriLucrare(request, id);
    // A unit that sends again has its rows put at the end of the stored list, so stored order is
    // not unit order. The stable sort groups by unit and keeps each unit's rows in the order it
    // sent them.
    std::stable_sort(randuri.begin(), randuri.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(ls(u"id_unitate")).toInt() < b.value(ls(u"id_unitate")).toInt();
    });
    // Comes from the document itself; if it is missing it reads as 0, and the reply then has
    // totals but no rows.
    const int limita = request.store->document(kDocLucrari).value(ls(u"limita")).toInt();
    QSet<int> unitati;
    QJsonArray trimise;
    for (const QJsonObject &r : randuri) {
        unitati.insert(r.value(ls(u"id_unitate")).toInt());
        // Skips instead of leaving the loop, so the units past the limit are still counted. With a
        // limit of 2 and rows from units 7, 7, 9, 9, 9, two rows go out and the totals are 5 rows
        // and 2 units.
        if (trimise.size() >= limita)
            continue;
        QJsonObject rand = r;
        const QJsonObject u = unitateLucrari(request, r.value(ls(u"id_unitate")).toInt());
        rand.insert(ls(u"unitate"), u.value(ls(u"unitate")));
        rand.insert(ls(u"siiir"), u.value(ls(u"siiir")));
        rand.remove(ls(u"id_lucrare"));
        trimise.append(rand);
    }
    return Reply::ok(QJsonObject{{ls(u"coloane"), coloane},
                                 {ls(u"randuri"), trimise},
                                 {ls(u"total_randuri"), randuri.size()},
                                 {ls(u"total_unitati"), unitati.size()},
                                 {ls(u"limita"), limita}});
}

// Lists every unit, also those that have sent nothing, so the inspectorate can see who is missing.
// Unlike the total in listaLucrari, units whose "valid" is not 1 are included and pass on that
// field as stored.
Reply unitatiLucrareDemo(Request &request)
{
    const int id = intLucrari(request.query.queryItemValue(ls(u"id_lucrare")));
    const LucrareGasita g = gasesteLucrare(request, id);
    if (g.refuz)
        return *g.refuz;
    const QList<QJsonObject> randuri = randuriLucrare(request, id);
    QJsonArray unitati;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"unitati"))) {
        QJsonObject u = v.toObject();
        const int idUnitate = u.value(ls(u"id_unitate")).toInt();
        int nr = 0;
        QString ultima;
        for (const QJsonObject &r : randuri)
            if (r.value(ls(u"id_unitate")).toInt() == idUnitate) {
                ++nr;
                ultima = std::max(ultima, r.value(ls(u"trimis")).toString());
            }
        // A flag for this one unit, while the same key in lucrarePublica is a count of units.
        u.insert(ls(u"completat"), nr > 0 ? 1 : 0);
        u.insert(ls(u"randuri"), nr);
        if (!ultima.isEmpty())
            u.insert(ls(u"ultima"), ultima);
        unitati.append(u);
    }
    return Reply::ok(QJsonObject{{ls(u"unitati"), unitati},
                                 {ls(u"lucrare"), QJsonObject{{ls(u"vizibil"), g.lucrare.value(ls(u"vizibil"))}}}});
}

Reply xlsxLucrareDemo(Request &request)
{
    // The work is looked up for its access check alone; the report sent is the same sample for
    // every work.
    const LucrareGasita g = gasesteLucrare(request, intLucrari(request.query.queryItemValue(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    return Reply::bytes(fisierDemoLucrari(ls(u"raport_demo.xlsx")),
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

// ---- the school side: the unit comes from the token

// The signed-in unit, or the refusal: only a school account, and only for its own unit
// when the request names one.
struct AccesScoalaLucrari
{
    // Stays 0 on refusal. A granted access has a unit other than 0, since 0 marks accounts without
    // a school.
    int idUnitate = 0;
    std::optional<Reply> refuz;
};

AccesScoalaLucrari accesScoalaLucrari(const Request &request)
{
    const Session &s = *request.session;
    if (s.tip != ls(u"veridan3") || s.idUnitate == 0)
        return {0, Reply::fail(ls(u"Lucrările se completează doar de unitățile școlare."), 403)};
    // The unit may be named in the query or in the JSON body, as number or text; the query wins
    // when both are there. It serves only as a check, as the handlers go on with the session's
    // unit.
    QString ceruta = request.query.queryItemValue(ls(u"id_unitate"));
    if (ceruta.isEmpty() && request.json.isObject() && request.json.toObject().contains(ls(u"id_unitate")))
        ceruta = QString::number(intLucrari(request.json.toObject().value(ls(u"id_unitate"))));
    // A named unit that cannot be read as a number becomes 0 and is refused, because the session's
    // unit is not 0 here.
    if (!ceruta.isEmpty() && ceruta.toInt() != s.idUnitate)
        return {0, Reply::fail(ls(u"Unitatea cerută nu este a contului."), 403)};
    return {s.idUnitate, std::nullopt};
}

// Opened to the units: visible and not archived.
bool deschisaScolilor(const QJsonObject &l)
{
    return vizibilaLucrare(l) && !arhivataLucrare(l);
}

// Unlike LucrareGasita it has no index: the school side changes rows, and never the works.
struct LucrareScoala
{
    int idUnitate = 0;
    QJsonObject lucrare;
    std::optional<Reply> refuz;
};

// The entry for school requests about one work. A work that is hidden, archived or unknown gets
// the same answer, so a school cannot tell these cases apart.
LucrareScoala lucrareScoala(const Request &request, int id)
{
    const AccesScoalaLucrari acces = accesScoalaLucrari(request);
    if (acces.refuz)
        return {0, {}, acces.refuz};
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"lucrari"))) {
        const QJsonObject l = v.toObject();
        if (l.value(ls(u"id_lucrari0")).toInt() == id && deschisaScolilor(l))
            return {acces.idUnitate, l, std::nullopt};
    }
    return {0, {}, Reply::fail(ls(u"Lucrarea nu este deschisă unității."), 403)};
}

// Looks up the owner's user name, which for these four matches a mode name. Any other owner gives
// an empty author.
QString autorLucrare(const QJsonObject &l)
{
    static const QHash<QString, QString> servicii{{ls(u"mru"), ls(u"Serviciul Resurse Umane")},
                                                  {ls(u"curriculum"), ls(u"Inspectorul de curriculum")},
                                                  {ls(u"contabilitate"), ls(u"Serviciul Contabilitate")},
                                                  {ls(u"isjAdmin"), ls(u"Administratorul ISJ")}};
    return servicii.value(l.value(ls(u"proprietar")).toString());
}

// Real servers write the lock in several forms; the school list reads them all.
QJsonValue blocatScoala(const QJsonObject &l)
{
    if (l.value(ls(u"blocat")).toInt() != 1)
        return 0;
    // The id picks the form, so a work shows the same one on every call: among locked works 4
    // sends true, 5 the number 1, 6 the text "1" and 7 the text "True".
    switch (l.value(ls(u"id_lucrari0")).toInt() % 4) {
    case 0:
        return true;
    case 1:
        return 1;
    case 2:
        return ls(u"1");
    default:
        return ls(u"True");
    }
}

// The school list's date as the schools' server writes it: short enough for its box.
QString dataScurtaLucrari(const QString &data)
{
    // Only the first ten characters are read, so "2024-03-07 10:15:00" gives "07.03.24". A text
    // that is no date, or is empty, is returned unchanged.
    const QDate d = QDate::fromString(data.left(10), ls(u"yyyy-MM-dd"));
    return d.isValid() ? d.toString(ls(u"dd.MM.yy")) : data;
}

Reply listaScoalaLucrari(Request &request)
{
    const AccesScoalaLucrari acces = accesScoalaLucrari(request);
    if (acces.refuz)
        return *acces.refuz;
    const int an = intLucrari(request.query.queryItemValue(ls(u"id_an_scolar")));
    QJsonArray lucrari;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"lucrari"))) {
        const QJsonObject l = v.toObject();
        // Works of all owners are listed, as a school serves every inspectorate department; the
        // year and the open state are the only filters.
        if (l.value(ls(u"id_an_scolar")).toInt() != an || !deschisaScolilor(l))
            continue;
        lucrari.append(QJsonObject{{ls(u"id_lucrari0"), l.value(ls(u"id_lucrari0"))},
                                   {ls(u"data"), dataScurtaLucrari(l.value(ls(u"data")).toString())},
                                   {ls(u"lucrare"), l.value(ls(u"lucrare"))},
                                   {ls(u"mesaj"), l.value(ls(u"mesaj"))},
                                   {ls(u"autor"), autorLucrare(l)},
                                   {ls(u"blocat"), blocatScoala(l)}});
    }
    return Reply::ok(QJsonObject{{ls(u"lucrari"), lucrari}});
}

// The schools' view: "D", "G", "T" by position; the position after the last column holds "."
// (a column removed), the ones after it are absent. List columns carry a type of their own
// that the grid must not read, and the account type comes in lower case.
Reply structuraScoalaLucrari(Request &request)
{
    const LucrareScoala g = lucrareScoala(request, intLucrari(request.query.queryItemValue(ls(u"id_lucrare"))));
    if (g.refuz)
        return *g.refuz;
    QJsonObject s;
    int ultima = 0;
    for (const QJsonValue &v : g.lucrare.value(ls(u"coloane")).toArray()) {
        const QJsonObject c = v.toObject();
        const int n = c.value(ls(u"ordine")).toInt();
        const QString nr = QString::number(n);
        QString tip = c.value(ls(u"tip")).toString();
        const bool lista = tip == ls(u"Lista");
        if (lista)
            tip = ls(u"Numeric");
        else if (tip == ls(u"Cont_Bancar"))
            tip = ls(u"cont_bancar");
        // The list id goes under "G", and "0" there means no list. A text column followed by a
        // list with id 2005 gives G1 "0", then G2 "2005" with T2 "Numeric", and D3 is the end
        // marker.
        s.insert(ls(u"D") + nr, c.value(ls(u"descriere")));
        s.insert(ls(u"G") + nr, lista ? QString::number(c.value(ls(u"id_baza0")).toInt()) : ls(u"0"));
        s.insert(ls(u"T") + nr, tip);
        ultima = std::max(ultima, n);
    }
    // With all 150 positions used there is no next one to mark. A work without columns would get
    // the marker at D1.
    if (ultima < kMaxColoaneLucrari)
        s.insert(ls(u"D") + QString::number(ultima + 1), ls(u"."));
    return Reply::ok(s);
}

// The request names only the list and not the work, so all open works are searched, whatever their
// year. The first column with that id and type "Lista" answers; an id found only in a hidden or
// archived work gives 404.
Reply listeleScoala(Request &request)
{
    const AccesScoalaLucrari acces = accesScoalaLucrari(request);
    if (acces.refuz)
        return *acces.refuz;
    const int id = intLucrari(request.query.queryItemValue(ls(u"id_baza0")));
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"lucrari"))) {
        const QJsonObject l = v.toObject();
        if (!deschisaScolilor(l))
            continue;
        for (const QJsonValue &c : l.value(ls(u"coloane")).toArray()) {
            if (c.toObject().value(ls(u"id_baza0")).toInt() != id || c.toObject().value(ls(u"tip")).toString() != ls(u"Lista"))
                continue;
            QJsonArray items;
            for (const QJsonValue &valoare : c.toObject().value(ls(u"valori")).toArray())
                items.append(QJsonObject{{ls(u"lista"), valoare}});
            return Reply::ok(QJsonObject{{ls(u"items"), items}});
        }
    }
    return Reply::fail(ls(u"Lista de valori nu există."), 404);
}

// GET: the unit's rows with the server's "d" keys and the time each was sent. POST: the
// unit's rows replaced whole, unless the work is locked.
Reply dateScoalaLucrari(Request &request)
{
    const bool post = request.method == "POST";
    const QJsonObject body = request.json.toObject();
    const int id = post ? intLucrari(body.value(ls(u"id_lucrare")))
                        : intLucrari(request.query.queryItemValue(ls(u"id_lucrare")));
    const LucrareScoala g = lucrareScoala(request, id);
    if (g.refuz)
        return *g.refuz;
    // Accepts both "d1" and "D1", as the grid may send either. Only keys of this shape count as
    // cells, in both directions.
    static const QRegularExpression cheieCelula(ls(u"^[dD]([0-9]+)$"));
    if (!post) {
        QJsonArray rows;
        for (const QJsonObject &r : randuriLucrare(request, id)) {
            // Other units' rows in the same work are passed over, so a school sees only what it
            // sent itself.
            if (r.value(ls(u"id_unitate")).toInt() != g.idUnitate)
                continue;
            QJsonObject row{{ls(u"trimis"), r.value(ls(u"trimis"))}};
            // The pattern leaves out the row's own keys, such as the work and unit ids; "trimis"
            // was put in by hand above.
            for (auto it = r.begin(); it != r.end(); ++it)
                if (cheieCelula.match(it.key()).hasMatch())
                    row.insert(it.key(), it.value());
            rows.append(row);
        }
        return Reply::ok(QJsonObject{{ls(u"rows"), rows}});
    }
    // Placed after the GET branch, so a locked work can still be read.
    if (g.lucrare.value(ls(u"blocat")).toInt() == 1)
        return Reply::fail(ls(u"Lucrarea este blocată: datele nu mai pot fi modificate."));
    // Tells a missing list from an empty one. An empty array is accepted and clears the unit's
    // rows; without this test a request with no "rows" would do the same.
    if (!body.value(ls(u"rows")).isArray())
        return Reply::fail(ls(u"Lipsesc rândurile."), 400);
    // Starts with the rows that are not this unit's in this work; leaving out either half of the
    // test would wipe other units' data or the unit's data in other works.
    QJsonArray pastrate;
    for (const QJsonValue &v : request.store->list(kDocLucrari, ls(u"randuri"))) {
        const QJsonObject r = v.toObject();
        if (r.value(ls(u"id_lucrare")).toInt() != id || r.value(ls(u"id_unitate")).toInt() != g.idUnitate)
            pastrate.append(r);
    }
    // Taken once, so the rows of one sending share the same time.
    const QString acum = acumLucrari();
    for (const QJsonValue &v : body.value(ls(u"rows")).toArray()) {
        // The work, unit and time are set by the server. Keys in the request that are not cells
        // are dropped below, so a row cannot claim another unit or time.
        QJsonObject rand{{ls(u"id_lucrare"), id}, {ls(u"id_unitate"), g.idUnitate}, {ls(u"trimis"), acum}};
        const QJsonObject trimis = v.toObject();
        for (auto it = trimis.begin(); it != trimis.end(); ++it) {
            const QRegularExpressionMatch m = cheieCelula.match(it.key());
            // Keys are stored with a small "d" and values as text: "D2" with the number 12 becomes
            // "d2" with "12". The inspectorate's view builds the same small-letter keys.
            if (m.hasMatch())
                rand.insert(ls(u"d") + m.captured(1), it.value().isString() ? it.value() : QJsonValue(it.value().toVariant().toString()));
        }
        pastrate.append(rand);
    }
    request.store->setList(kDocLucrari, ls(u"randuri"), pastrate);
    return Reply::ok();
}

} // namespace

// Ties each request name to its handler. The "mru_" names serve the inspectorate and the others
// the schools, but nothing is checked here: each handler does its own access check, and a new one
// must too.
void registerLucrariHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, ls(u"mru_lucrari"), listaLucrari);
    server.on(scoala, ls(u"mru_lucrari_modele"), modeleLucrari);
    server.on(scoala, ls(u"mru_lucrare_salveaza"), salveazaLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_stare"), stareLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_sterge"), stergeLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_arhiveaza"), arhiveazaLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_arhiva"), arhivaLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_structura"), structuraLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_structura_salveaza"), salveazaStructuraDemo);
    server.on(scoala, ls(u"mru_lucrare_lista_adauga"), listaAdaugaDemo);
    server.on(scoala, ls(u"mru_lucrare_date"), dateLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_unitati"), unitatiLucrareDemo);
    server.on(scoala, ls(u"mru_lucrare_xlsx"), xlsxLucrareDemo);
    server.on(scoala, ls(u"lucrari"), listaScoalaLucrari);
    server.on(scoala, ls(u"lucrare_structura"), structuraScoalaLucrari);
    server.on(scoala, ls(u"listele"), listeleScoala);
    // One handler takes both reading and sending, and tells them apart by the request method.
    server.on(scoala, ls(u"lucrare_date"), dateScoalaLucrari);
}

} // namespace demo
