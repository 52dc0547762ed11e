#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/catalog_ordine_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"
#include "demo_server/handlers/situatie_observatii.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <variant>

// The class catalogues of the demo unit, from both sides over one store: the form tutor's
// "catalog_ordine.php" (only the tutor's own classes; writes to a catalogue the secretariat
// has blocked are refused with a message) and the secretariat's "catord_" actions (only the
// token's unit; another unit's catalogue or class gets 403). A column is written by its
// catalogue and its number. The stored catalogue PDF is served without a session under a
// name no one can guess.

namespace demo {
namespace {
namespace catord_demo {

using namespace catalog_ordine_store;
using unitate_demo::CerereUnitate;
using unitate_demo::s;

const QString kDocCatOrd = QStringLiteral("cataloage");

QJsonObject setari(const Request &r)
{
    return r.store->document(kDocCatOrd).value(s(u"catalog_ordine")).toObject();
}

int intDinValoare(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toInt();
    return unitate_demo::intDin(v.toVariant().toString());
}

// ---- the unit's classes of the year

struct ClasaAn
{
    int siiir = 0;
    int idClasa = 0;
    QString denumire;
    QString nivel;
    int elevi = 0;
};

QList<ClasaAn> claseleAnului(const Request &r, int idUnitate, int idAn)
{
    QList<ClasaAn> out;
    const QJsonObject unitate = scoala::unitate(*r.store);
    if (unitate.value(s(u"id_unitate")).toInt() == idUnitate) {
        QHash<int, QString> niveluri;
        for (const QJsonValue &n : unitate.value(s(u"niveluri")).toArray())
            niveluri.insert(n.toObject().value(s(u"id_nivel")).toInt(), n.toObject().value(s(u"denumire")).toString());
        for (const QJsonValue &v : unitate.value(s(u"clase")).toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value(s(u"id_an_scolar")).toInt() != idAn)
                continue;
            ClasaAn clasa{c.value(s(u"id_clasa_siiir")).toInt(), c.value(s(u"id_clasa")).toInt(),
                          c.value(s(u"denumire")).toString(), niveluri.value(c.value(s(u"nivel")).toInt()), 0};
            clasa.elevi = scoala::numarEleviActivi(*r.store, clasa.siiir);
            out.append(clasa);
        }
    }
    for (const QJsonValue &v : r.store->document(kDocCatOrd).value(s(u"clase_extra")).toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value(s(u"id_unitate")).toInt() == idUnitate && c.value(s(u"id_an_scolar")).toInt() == idAn)
            out.append({c.value(s(u"id_clasa_siiir")).toInt(), 0, c.value(s(u"denumire")).toString(), s(u"Primar"),
                        int(c.value(s(u"elevi")).toArray().size())});
    }
    return out;
}

// The class's form tutor, from the class-staff associations.
QString diriginteleClasei(const Request &r, int idClasa)
{
    const QJsonObject doc = r.store->document(unitate_demo::kDoc);
    for (const QJsonValue &a : doc.value(s(u"asocieri")).toArray()) {
        const QJsonObject o = a.toObject();
        if (o.value(s(u"id_clasa")).toInt() != idClasa || o.value(s(u"diriginte")).toInt() <= 0)
            continue;
        for (const QJsonValue &c : doc.value(s(u"cadre")).toArray())
            if (c.toObject().value(s(u"id_cadre")) == o.value(s(u"id_cadre")))
                return CerereUnitate::numePrenume(c.toObject());
    }
    return {};
}

// The year of study a class name says: "pregătitoare", else its first Roman numeral.
std::optional<int> anDinDenumire(const QString &denumire)
{
    const QString text = unitate_demo::faraDiacritice(denumire).toUpper();
    if (text.contains(s(u"PREGATITOARE")))
        return 0;
    static const QStringList romane{s(u"I"), s(u"II"), s(u"III"), s(u"IV"), s(u"V"), s(u"VI"), s(u"VII"),
                                    s(u"VIII"), s(u"IX"), s(u"X"), s(u"XI"), s(u"XII"), s(u"XIII")};
    static const QRegularExpression cuvinte(s(u"[^A-Z]+"));
    for (const QString &c : text.split(cuvinte, Qt::SkipEmptyParts)) {
        const qsizetype at = romane.indexOf(c);
        if (at >= 0 && c != s(u"A"))
            return int(at) + 1;
    }
    return std::nullopt;
}

// The catalogue with this id and the class it belongs to, among all of the store.
std::optional<std::pair<int, QJsonObject>> dupaId(const Request &r, int id)
{
    const QJsonObject toate = toateCataloagele(*r.store);
    for (auto it = toate.begin(); it != toate.end(); ++it)
        if (it.value().toObject().value(s(u"id")).toInt() == id && id > 0)
            return std::pair{it.key().toInt(), it.value().toObject()};
    return std::nullopt;
}

// The catalogue id, when its class is one of the unit's (any year).
std::optional<std::pair<int, QJsonObject>> alUnitatii(CerereUnitate &u, int id)
{
    const auto gasit = dupaId(u.request(), id);
    if (!gasit)
        return std::nullopt;
    const QJsonObject unitate = scoala::unitate(*u.request().store);
    if (unitate.value(s(u"id_unitate")).toInt() == u.id())
        for (const QJsonValue &c : unitate.value(s(u"clase")).toArray())
            if (c.toObject().value(s(u"id_clasa_siiir")).toInt() == gasit->first)
                return gasit;
    for (const QJsonValue &v : u.request().store->document(kDocCatOrd).value(s(u"clase_extra")).toArray())
        if (v.toObject().value(s(u"id_unitate")).toInt() == u.id()
            && v.toObject().value(s(u"id_clasa_siiir")).toInt() == gasit->first)
            return gasit;
    return std::nullopt;
}

void propagaAn(QJsonObject &catalog, const QJsonValue &an)
{
    QJsonObject header = catalog.value(s(u"header")).toObject();
    header.insert(s(u"nivel_studiu"), an);
    catalog.insert(s(u"header"), header);
    QJsonArray coloane = catalog.value(s(u"profesori")).toArray();
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        QJsonObject c = coloane.at(i).toObject();
        c.insert(s(u"clasa_fm"), an);
        coloane.replace(i, c);
    }
    catalog.insert(s(u"profesori"), coloane);
}

int nrNotePereche(const Request &r, const QJsonValue &pereche)
{
    for (const QJsonValue &v : setari(r).value(s(u"cadre_discipline")).toArray())
        if (QString::number(v.toObject().value(s(u"id_discipline_notare")).toInt()) == pereche.toVariant().toString())
            return v.toObject().value(s(u"nr_note")).toInt();
    return 0;
}

// Writes a column by its number: the one there is replaced, else a new one is added.
QJsonObject cuColoana(const Request &r, QJsonObject catalog, const QJsonObject &corp, int ordine,
                      std::optional<int> idEditat)
{
    QJsonArray coloane = catalog.value(s(u"profesori")).toArray();
    qsizetype at = -1;
    for (qsizetype i = 0; i < coloane.size(); ++i) {
        const QJsonObject c = coloane.at(i).toObject();
        if (idEditat ? c.value(s(u"id_catalog_ordine_profesori_la_catedra")).toInt() == *idEditat
                     : c.value(s(u"ordine")).toInt() == ordine)
            at = i;
    }
    QJsonObject col = at >= 0 ? coloane.at(at).toObject() : QJsonObject{};
    if (at < 0)
        col.insert(s(u"id_catalog_ordine_profesori_la_catedra"), r.store->nextId(s(u"catord_coloana"), toateCataloagele(*r.store), s(u"id_catalog_ordine_profesori_la_catedra"), 4001));
    const QJsonValue pereche = corp.value(s(u"cadru_disciplina"));
    col.insert(s(u"ordine"), ordine);
    col.insert(s(u"cadru_disciplina"),
               pereche.isNull() || pereche.isUndefined() ? QJsonValue() : QJsonValue(pereche.toVariant().toString()));
    for (const char16_t *cheie : {u"numele_prenumele", u"disci_standard", u"cds_optional"})
        if (corp.contains(s(cheie)))
            col.insert(s(cheie), corp.value(s(cheie)).toString());
    col.insert(s(u"clasa_fm"), catalog.value(s(u"header")).toObject().value(s(u"nivel_studiu")));
    col.insert(s(u"nr_inreg"), nrNotePereche(r, pereche));
    if (at >= 0)
        coloane.replace(at, col);
    else
        coloane.append(col);
    catalog.insert(s(u"profesori"), coloane);
    return catalog;
}

QJsonObject catalogNou(Request &r)
{
    return QJsonObject{{s(u"id"), r.store->nextId(s(u"catord_catalog"), toateCataloagele(*r.store), s(u"id"), 401)}, {s(u"blocat"), 0},
                       {s(u"mesaj_blocare"), QString()}, {s(u"header"), QJsonObject{}}, {s(u"profesori"), QJsonArray{}}};
}

// A new header prefilled from the values the unit's catalogues share.
QJsonObject antetPrecompletat(const Request &r, const ClasaAn &clasa, const QString &diriginte)
{
    QJsonObject header;
    const QJsonObject toate = toateCataloagele(*r.store);
    for (const char16_t *cheie : {u"denumire_minister", u"unitatea_de_invatamant", u"localitatea", u"judet",
                                  u"localitatea_si_judetul", u"anul_scolar", u"director", u"secretar", u"siiir_unitate"}) {
        QHash<QString, int> frecvente;
        for (const QJsonValue &c : toate)
            ++frecvente[c.toObject().value(s(u"header")).toObject().value(s(cheie)).toString()];
        QString best;
        int max = 0;
        for (auto it = frecvente.begin(); it != frecvente.end(); ++it)
            if (!it.key().isEmpty() && it.value() > max) {
                best = it.key();
                max = it.value();
            }
        header.insert(s(cheie), best);
    }
    header.insert(s(u"denumire_clasa"), clasa.denumire);
    header.insert(s(u"nivel_inv"), clasa.nivel);
    header.insert(s(u"diriginte"), diriginte);
    const std::optional<int> an = anDinDenumire(clasa.denumire);
    header.insert(s(u"nivel_studiu"), an ? QJsonValue(*an) : QJsonValue());
    return header;
}

// The published address of the class's stored PDF: a printout made by the catalogue script,
// else the catalogue's own demo file (published on first use).
QJsonObject pdfClasei(DemoServer *server, Request &r, int siiir)
{
    const QJsonObject a4 = r.store->document(kDocCatOrd).value(s(u"pdf")).toObject().value(QString::number(siiir))
                               .toObject().value(s(u"a4")).toObject();
    if (!a4.isEmpty())
        return {{s(u"url"), QString(server->baseUrl() + a4.value(s(u"cale")).toString())}, {s(u"data"), a4.value(s(u"data"))}};
    QJsonObject catalog = catalogClasei(*r.store, siiir);
    if (!catalog.value(s(u"pdf_demo")).toBool())
        return {};
    if (!catalog.contains(s(u"pdf_cale"))) {
        QFile fisier(s(u":/demo/raport_demo.pdf"));
        const QByteArray bytes = fisier.open(QIODevice::ReadOnly) ? fisier.readAll() : QByteArray("%PDF-1.4\n%%EOF\n");
        catalog.insert(s(u"pdf_cale"), unitate_demo::publicaFisier(*r.store, unitate_demo::cheieNoua(),
                                                                   QString::number(siiir) + s(u".pdf"),
                                                                   bytes));
        catalog.insert(s(u"pdf_data"), QString(r.store->azi().toString(Qt::ISODate) + s(u" 10:15:00")));
        scrieCatalog(*r.store, siiir, catalog);
    }
    return {{s(u"url"), QString(server->baseUrl() + catalog.value(s(u"pdf_cale")).toString())}, {s(u"data"), catalog.value(s(u"pdf_data"))}};
}

// ---- the form tutor's side

bool eTutorele(const Request &r)
{
    return r.session->cnp == r.store->document(s(u"cadre_diriginte")).value(s(u"profesor")).toString();
}

QList<QJsonObject> claseTutore(const Request &r)
{
    return claseDiriginteDemo(*r.store);
}

int eleviTutore(const Request &r, int siiir)
{
    return scoala::numarEleviActivi(*r.store, siiir);
}

QJsonObject infoTutore(const Request &r, const QJsonObject &clasa)
{
    const QJsonObject cont = r.session->cont;
    const ScoalaIdentitate sc = identitateScoala(*r.store);
    return {{s(u"unitate"), sc.denumire},
            {s(u"nume"), QString(cont.value(s(u"nume")).toString() + u' ' + cont.value(s(u"prenume")).toString())},
            {s(u"an_scolar"), anScolarCurent(*r.store)},
            {s(u"denumire_clasa"), clasa.value(s(u"clasa_denumire"))},
            {s(u"siiir_unitate"), s(u"1234567890")},
            {s(u"prefill"), QJsonObject{{s(u"denumire_minister"), s(u"Ministerul Educației")},
                                        {s(u"localitatea"), s(u"Demo")},
                                        {s(u"judet"), s(u"Demo")},
                                        {s(u"director"), sc.directorCuTitlu()},
                                        {s(u"secretar"), s(u"")},
                                        {s(u"nivel_inv"), s(u"Gimnazial")}}}};
}

// The class a request names ("clasa"), else the tutor's first; none when it is not the tutor's.
std::optional<QJsonObject> clasaCeruta(const Request &r)
{
    const QList<QJsonObject> clase = claseTutore(r);
    const QString ceruta = r.param(s(u"clasa"));
    for (const QJsonObject &c : clase)
        if (ceruta.isEmpty() || ceruta == QString::number(c.value(s(u"clasa_siiir")).toInt()))
            return c;
    return std::nullopt;
}

Reply refuzBlocat()
{
    return Reply::fail(s(u"Editarea catalogului a fost preluată de secretariat: modificările se fac doar de secretariat."));
}

Reply scriptTutore(DemoServer *server, Request &r)
{
    if (auto refuz = cadre_demo::refuzaStrain(r))
        return *refuz;
    if (!eTutorele(r))
        return Reply::fail(s(u"Nu sunteți diriginte la nicio clasă."));
    const QString a = r.action;
    if (a == s(u"lookups"))
        return Reply::ok(setari(r).value(s(u"lookups")));
    if (a == s(u"cadre_discipline"))
        return Reply::ok(QJsonObject{{s(u"cadre_discipline"), setari(r).value(s(u"cadre_discipline"))}});
    if (a == s(u"lista")) {
        QJsonArray lista;
        for (const QJsonObject &c : claseTutore(r)) {
            const int siiir = c.value(s(u"clasa_siiir")).toInt();
            const QJsonObject catalog = catalogClasei(*r.store, siiir);
            bool purtare = false;
            for (const QJsonValue &col : catalog.value(s(u"profesori")).toArray())
                purtare = purtare || col.toObject().value(s(u"ordine")).toInt() == 25;
            const QJsonObject pdf = pdfClasei(server, r, siiir);
            lista.append(QJsonObject{{s(u"clasa_siiir"), siiir},
                                     {s(u"clasa_denumire"), c.value(s(u"clasa_denumire"))},
                                     {s(u"nr_elevi"), eleviTutore(r, siiir)},
                                     {s(u"are_antet"), areAntetCatalog(catalog) ? 1 : 0},
                                     {s(u"nr_coloane"), nrColoaneCatalog(catalog)},
                                     {s(u"are_purtare"), purtare ? 1 : 0},
                                     {s(u"pdf_exista"), pdf.isEmpty() ? 0 : 1},
                                     {s(u"pdf_data"), pdf.value(s(u"data"))},
                                     {s(u"editare_blocata"), catalog.value(s(u"blocat")).toInt()}});
        }
        return Reply::ok(QJsonObject{{s(u"clase"), lista}, {s(u"diriginte_info"), infoTutore(r, claseTutore(r).value(0))}});
    }
    if (a == s(u"creeaza_toate")) {
        int create = 0;
        for (const QJsonObject &c : claseTutore(r)) {
            const int siiir = c.value(s(u"clasa_siiir")).toInt();
            QJsonObject catalog = catalogClasei(*r.store, siiir);
            if (areAntetCatalog(catalog))
                continue;
            if (catalog.isEmpty())
                catalog = catalogNou(r);
            QJsonObject header = r.object();
            header.remove(s(u"clasa"));
            header.insert(s(u"judet"), s(u"Demo"));
            header.insert(s(u"denumire_clasa"), c.value(s(u"clasa_denumire")));
            const std::optional<int> an = anDinDenumire(c.value(s(u"clasa_denumire")).toString());
            header.insert(s(u"nivel_studiu"), an ? QJsonValue(*an) : QJsonValue());
            catalog.insert(s(u"header"), header);
            scrieCatalog(*r.store, siiir, catalog);
            ++create;
        }
        return Reply::json(QJsonObject{{s(u"success"), true},
                                       {s(u"message"), QString(QString::number(create) + s(u" antete create."))}});
    }
    const std::optional<QJsonObject> clasa = clasaCeruta(r);
    if (!clasa)
        return Reply::fail(s(u"Clasa nu este a dumneavoastră."), 403);
    const int siiir = clasa->value(s(u"clasa_siiir")).toInt();
    QJsonObject catalog = catalogClasei(*r.store, siiir);
    const bool blocat = catalog.value(s(u"blocat")).toInt() == 1;
    if (a == s(u"get_catalog")) {
        QJsonArray coloane;
        for (const QJsonValue &v : catalog.value(s(u"profesori")).toArray()) {
            QJsonObject col = v.toObject();
            col.insert(s(u"disciplina"), col.value(s(u"disci_standard")));
            coloane.append(col);
        }
        QJsonObject header = catalog.value(s(u"header")).toObject();
        if (!header.isEmpty())
            header.insert(s(u"id_catalog_ordine_discipline_predate"), catalog.value(s(u"id")));
        return Reply::ok(QJsonObject{{s(u"header"), header},
                                     {s(u"diriginte_info"), infoTutore(r, *clasa)},
                                     {s(u"profesori"), coloane},
                                     {s(u"editare_blocata"), blocat ? 1 : 0},
                                     {s(u"mesaj_blocare"), catalog.value(s(u"mesaj_blocare"))}});
    }
    if (a == s(u"get_pdf")) {
        const QJsonObject pdf = pdfClasei(server, r, siiir);
        if (pdf.isEmpty())
            return Reply::ok(QJsonObject{{s(u"exista_fisier"), false}});
        return Reply::ok(QJsonObject{{s(u"exista_fisier"), true}, {s(u"url"), pdf.value(s(u"url"))},
                                     {s(u"data_generare"), pdf.value(s(u"data"))}});
    }
    if (blocat)
        return refuzBlocat();
    if (catalog.isEmpty())
        catalog = catalogNou(r);
    const QJsonObject corp = r.object();
    if (a == s(u"save_header")) {
        QJsonObject header = catalog.value(s(u"header")).toObject();
        for (auto it = corp.begin(); it != corp.end(); ++it)
            if (it.key() != s(u"clasa") && it.key() != s(u"token") && it.key() != s(u"id_catalog_ordine_discipline_predate"))
                header.insert(it.key(), it.value());
        // The client sends the county's code; the printed header keeps the county's name.
        header.insert(s(u"judet"), catalog.value(s(u"header")).toObject().value(s(u"judet")).toString(s(u"Demo")));
        catalog.insert(s(u"header"), header);
        propagaAn(catalog, header.value(s(u"nivel_studiu")));
        scrieCatalog(*r.store, siiir, catalog);
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Antetul a fost salvat.")}});
    }
    if (a == s(u"save_profesor")) {
        const int ordine = corp.value(s(u"ordine")).toInt();
        if (ordine < 1 || ordine > 25)
            return Reply::fail(s(u"Numărul coloanei trebuie să fie între 1 și 25."));
        std::optional<int> id;
        if (corp.contains(s(u"id")))
            id = intDinValoare(corp.value(s(u"id")));
        scrieCatalog(*r.store, siiir, cuColoana(r, catalog, corp, ordine, id));
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Disciplina a fost salvată.")}});
    }
    // delete_profesor
    QJsonArray coloane = catalog.value(s(u"profesori")).toArray();
    const int id = intDinValoare(corp.value(s(u"id")));
    for (qsizetype i = 0; i < coloane.size(); ++i)
        if (coloane.at(i).toObject().value(s(u"id_catalog_ordine_profesori_la_catedra")).toInt() == id) {
            coloane.removeAt(i);
            catalog.insert(s(u"profesori"), coloane);
            scrieCatalog(*r.store, siiir, catalog);
            return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Disciplina a fost ștearsă.")}});
        }
    return Reply::fail(s(u"Coloana nu există."));
}

// ---- the secretariat's side

QJsonObject randAn(const Request &r, const ClasaAn &clasa)
{
    const QJsonObject catalog = catalogClasei(*r.store, clasa.siiir);
    const QJsonObject header = catalog.value(s(u"header")).toObject();
    const std::optional<int> sugerat = anDinDenumire(clasa.denumire);
    QJsonObject rand{{s(u"id"), catalog.value(s(u"id")).toInt()},
                     {s(u"are_catalog"), catalog.isEmpty() ? 0 : 1},
                     {s(u"denumire_clasa"), clasa.denumire},
                     {s(u"nivel_inv"), header.value(s(u"nivel_inv")).toString(clasa.nivel)},
                     {s(u"cod_clasa_siiir"), QString::number(clasa.siiir)},
                     {s(u"diriginte_nume"), diriginteleClasei(r, clasa.idClasa)},
                     {s(u"nr_elevi"), clasa.elevi},
                     {s(u"nivel_sugerat"), sugerat ? QJsonValue(*sugerat) : QJsonValue(s(u""))},
                     {s(u"editare_diriginte_blocata"), catalog.value(s(u"blocat")).toInt()}};
    const QJsonValue nivel = header.value(s(u"nivel_studiu"));
    rand.insert(s(u"nivel_studiu"), nivel.isDouble() ? nivel : QJsonValue(s(u"")));
    const QJsonArray coloane = catalog.value(s(u"profesori")).toArray();
    int nule = 0;
    int goale = 0;
    std::optional<int> min, max;
    for (const QJsonValue &v : coloane) {
        const QJsonObject c = v.toObject();
        if (!c.value(s(u"clasa_fm")).isDouble()) {
            ++nule;
        } else {
            const int fm = c.value(s(u"clasa_fm")).toInt();
            min = std::min(min.value_or(fm), fm);
            max = std::max(max.value_or(fm), fm);
        }
        if (c.value(s(u"ordine")).toInt() != 25 && c.value(s(u"nr_inreg")).toInt() == 0)
            ++goale;
    }
    rand.insert(s(u"fm_min"), min ? QJsonValue(*min) : QJsonValue());
    rand.insert(s(u"fm_max"), max ? QJsonValue(*max) : QJsonValue());
    rand.insert(s(u"nr_prof"), coloane.size());
    rand.insert(s(u"nr_fm_null"), nule);
    rand.insert(s(u"nr_coloane_goale"), goale);
    rand.insert(s(u"nr_coloane_verif"), coloane.size());
    return rand;
}

// The catalogue a body names by "id", when it is the unit's; else the reply that refuses.
using Catalogul = std::pair<int, QJsonObject>;
std::variant<Catalogul, Reply> catalogCerut(CerereUnitate &u, const char16_t *cheie = u"id")
{
    const auto gasit = alUnitatii(u, intDinValoare(u.request().object().value(s(cheie))));
    if (!gasit) {
        const QString id = u.request().param(s(cheie));
        const auto dinQuery = alUnitatii(u, unitate_demo::intDin(id));
        if (!dinQuery)
            return unitate_demo::refuzat();
        return *dinQuery;
    }
    return *gasit;
}

void registerSecretariat(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    const auto pe = [&server, &scoala](const char16_t *action, unitate_demo::Fn fn) {
        server.on(scoala, s(action), unitate_demo::deUnitate(std::move(fn)));
    };
    pe(u"catord_lista", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        QJsonArray clase;
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn))
            clase.append(randAn(u.request(), c));
        const QJsonObject set = setari(u.request());
        return Reply::ok(QJsonObject{{s(u"clase"), clase}, {s(u"has_nivel"), set.value(s(u"has_nivel"))},
                                     {s(u"has_blocare"), set.value(s(u"has_blocare")).toBool() ? 1 : 0}});
    });
    pe(u"catord_lookups", [](CerereUnitate &u) {
        QJsonObject data = setari(u.request()).value(s(u"lookups")).toObject();
        QJsonArray perechi;
        for (const QJsonValue &v : setari(u.request()).value(s(u"cadre_discipline")).toArray())
            perechi.append(QJsonObject{{s(u"id_discipline_notare"), v.toObject().value(s(u"id_discipline_notare"))},
                                       {s(u"numele_prenumele_disciplina"),
                                        v.toObject().value(s(u"numele_prenumele_disciplina"))}});
        data.insert(s(u"cadre_discipline"), perechi);
        return Reply::ok(data);
    });
    pe(u"catord_get", [](CerereUnitate &u) {
        const auto gasit = alUnitatii(u, unitate_demo::param(u, u"id"));
        if (!gasit)
            return unitate_demo::refuzat();
        return Reply::ok(QJsonObject{{s(u"header"), gasit->second.value(s(u"header"))},
                                     {s(u"profesori"), gasit->second.value(s(u"profesori"))}});
    });
    pe(u"catord_set_nivel", [](CerereUnitate &u) {
        auto c = catalogCerut(u);
        if (auto *refuz = std::get_if<Reply>(&c))
            return *refuz;
        auto [siiir, catalog] = std::get<Catalogul>(c);
        if (!setari(u.request()).value(s(u"has_nivel")).toBool())
            return Reply::fail(s(u"Coloana nivel_studiu nu există pe acest județ."));
        const QJsonValue nivel = u.request().object().value(s(u"nivel_studiu"));
        if (!nivel.isNull() && (!nivel.isDouble() || nivel.toInt() < 0 || nivel.toInt() > 13))
            return Reply::fail(s(u"Anul de studiu trebuie să fie între 0 și 13."));
        propagaAn(catalog, nivel);
        scrieCatalog(*u.request().store, siiir, catalog);
        return Reply::ok();
    });
    pe(u"catord_set_blocare", [](CerereUnitate &u) {
        auto c = catalogCerut(u);
        if (auto *refuz = std::get_if<Reply>(&c))
            return *refuz;
        auto [siiir, catalog] = std::get<Catalogul>(c);
        if (!setari(u.request()).value(s(u"has_blocare")).toBool())
            return Reply::fail(s(u"Coloana editare_diriginte_blocata nu există pe acest județ."));
        const bool blocat = intDinValoare(u.request().object().value(s(u"blocat"))) == 1;
        catalog.insert(s(u"blocat"), blocat ? 1 : 0);
        scrieCatalog(*u.request().store, siiir, catalog);
        const QString clasa = catalog.value(s(u"header")).toObject().value(s(u"denumire_clasa")).toString();
        return Reply::ok(QJsonObject{{s(u"message"), QString((blocat ? s(u"Blocat: ") : s(u"Deblocat: ")) + clasa + u'.')}});
    });
    pe(u"catord_creaza", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        const int cod = intDinValoare(u.request().object().value(s(u"cod_clasa_siiir")));
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn)) {
            if (c.siiir != cod)
                continue;
            QJsonObject catalog = catalogClasei(*u.request().store, cod);
            if (!catalog.isEmpty())
                return Reply::ok(QJsonObject{{s(u"id"), catalog.value(s(u"id"))}, {s(u"existent"), 1}});
            catalog = catalogNou(u.request());
            catalog.insert(s(u"header"), antetPrecompletat(u.request(), c, diriginteleClasei(u.request(), c.idClasa)));
            scrieCatalog(*u.request().store, cod, catalog);
            return Reply::ok(QJsonObject{{s(u"id"), catalog.value(s(u"id"))}, {s(u"existent"), 0}});
        }
        return unitate_demo::refuzat();
    });
    pe(u"catord_blocare_toate", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        if (!setari(u.request()).value(s(u"has_blocare")).toBool())
            return Reply::fail(s(u"Coloana editare_diriginte_blocata nu există pe acest județ."));
        const bool blocat = intDinValoare(u.request().object().value(s(u"blocat"))) == 1;
        int n = 0;
        QJsonArray erori;
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn)) {
            QJsonObject catalog = catalogClasei(*u.request().store, c.siiir);
            if (catalog.isEmpty()) {
                if (!blocat)
                    continue;
                const QString diriginte = diriginteleClasei(u.request(), c.idClasa);
                if (diriginte.isEmpty())
                    erori.append(QString(c.denumire + s(u": fără diriginte asociat")));
                catalog = catalogNou(u.request());
                catalog.insert(s(u"header"), antetPrecompletat(u.request(), c, diriginte));
            }
            catalog.insert(s(u"blocat"), blocat ? 1 : 0);
            scrieCatalog(*u.request().store, c.siiir, catalog);
            ++n;
        }
        return Reply::ok(QJsonObject{
            {s(u"message"), QString(QString::number(n) + (blocat ? s(u" cataloage blocate.") : s(u" cataloage deblocate.")))},
            {s(u"erori"), erori}});
    });
    pe(u"catord_auto", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        if (!setari(u.request()).value(s(u"has_nivel")).toBool())
            return Reply::fail(s(u"Coloana nivel_studiu nu există pe acest județ."));
        int dedus = 0, repropagat = 0, skip = 0;
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn)) {
            QJsonObject catalog = catalogClasei(*u.request().store, c.siiir);
            if (catalog.isEmpty())
                continue;
            const QJsonValue nivel = catalog.value(s(u"header")).toObject().value(s(u"nivel_studiu"));
            if (nivel.isDouble()) {
                propagaAn(catalog, nivel);
                ++repropagat;
            } else if (const std::optional<int> an = anDinDenumire(c.denumire)) {
                propagaAn(catalog, *an);
                ++dedus;
            } else {
                ++skip;
                continue;
            }
            scrieCatalog(*u.request().store, c.siiir, catalog);
        }
        return Reply::ok(QJsonObject{{s(u"dedus"), dedus}, {s(u"repropagat"), repropagat}, {s(u"skip"), skip}});
    });
    pe(u"catord_antet_valori", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        QList<QJsonObject> headere;
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn)) {
            const QJsonObject catalog = catalogClasei(*u.request().store, c.siiir);
            if (!catalog.isEmpty())
                headere.append(catalog.value(s(u"header")).toObject());
        }
        QJsonObject campuri;
        for (const char16_t *cheie : {u"denumire_minister", u"unitatea_de_invatamant", u"localitatea", u"judet",
                                      u"localitatea_si_judetul", u"anul_scolar", u"director", u"secretar",
                                      u"siiir_unitate"}) {
            QStringList variante;
            QHash<QString, int> frecvente;
            for (const QJsonObject &h : headere) {
                const QString v = h.value(s(cheie)).toString();
                if (v.isEmpty())
                    continue;
                if (!variante.contains(v))
                    variante.append(v);
                ++frecvente[v];
            }
            if (variante.isEmpty())
                continue;
            QString best = variante.first();
            for (const QString &v : variante)
                if (frecvente.value(v) > frecvente.value(best))
                    best = v;
            campuri.insert(s(cheie), QJsonObject{{s(u"majoritar"), best}, {s(u"variante"), QJsonArray::fromStringList(variante)}});
        }
        return Reply::ok(QJsonObject{{s(u"nr_cataloage"), headere.size()}, {s(u"campuri"), campuri}});
    });
    pe(u"catord_antet_uniform", [](CerereUnitate &u) {
        const std::optional<int> idAn = unitate_demo::an(u);
        if (!idAn)
            return unitate_demo::refuzat();
        static const QSet<QString> permise{s(u"denumire_minister"), s(u"unitatea_de_invatamant"), s(u"localitatea"),
                                           s(u"judet"), s(u"localitatea_si_judetul"), s(u"anul_scolar"),
                                           s(u"director"), s(u"secretar"), s(u"siiir_unitate")};
        const QJsonObject valori = u.request().object().value(s(u"valori")).toObject();
        for (auto it = valori.begin(); it != valori.end(); ++it)
            if (!permise.contains(it.key()) || !it.value().isString())
                return Reply::fail(s(u"Câmp de antet necunoscut: ") + it.key());
        int modificate = 0;
        for (const ClasaAn &c : claseleAnului(u.request(), u.id(), *idAn)) {
            QJsonObject catalog = catalogClasei(*u.request().store, c.siiir);
            if (catalog.isEmpty())
                continue;
            QJsonObject header = catalog.value(s(u"header")).toObject();
            const QJsonObject inainte = header;
            for (auto it = valori.begin(); it != valori.end(); ++it)
                header.insert(it.key(), it.value());
            if (header == inainte)
                continue;
            catalog.insert(s(u"header"), header);
            scrieCatalog(*u.request().store, c.siiir, catalog);
            ++modificate;
        }
        return Reply::ok(QJsonObject{{s(u"campuri"), valori.size()}, {s(u"cataloage_modificate"), modificate}});
    });
    pe(u"catord_save_header", [](CerereUnitate &u) {
        auto c = catalogCerut(u);
        if (auto *refuz = std::get_if<Reply>(&c))
            return *refuz;
        auto [siiir, catalog] = std::get<Catalogul>(c);
        QJsonObject header = catalog.value(s(u"header")).toObject();
        const QJsonObject corp = u.request().object();
        for (auto it = corp.begin(); it != corp.end(); ++it)
            if (it.key() != s(u"id"))
                header.insert(it.key(), it.value());
        catalog.insert(s(u"header"), header);
        propagaAn(catalog, header.value(s(u"nivel_studiu")));
        scrieCatalog(*u.request().store, siiir, catalog);
        return Reply::ok();
    });
    pe(u"catord_save_profesor", [](CerereUnitate &u) {
        auto c = catalogCerut(u, u"id_catalog_ordine_discipline_predate");
        if (auto *refuz = std::get_if<Reply>(&c))
            return *refuz;
        auto [siiir, catalog] = std::get<Catalogul>(c);
        const QJsonObject corp = u.request().object();
        const int ordine = intDinValoare(corp.value(s(u"ordine")));
        if (ordine < 1 || ordine > 25)
            return Reply::fail(s(u"Numărul coloanei trebuie să fie între 1 și 25."));
        scrieCatalog(*u.request().store, siiir, cuColoana(u.request(), catalog, corp, ordine, std::nullopt));
        return Reply::ok();
    });
    pe(u"catord_del_profesor", [](CerereUnitate &u) {
        const int id = intDinValoare(u.request().object().value(s(u"id")));
        const QJsonObject toate = toateCataloagele(*u.request().store);
        for (auto it = toate.begin(); it != toate.end(); ++it) {
            QJsonObject catalog = it.value().toObject();
            QJsonArray coloane = catalog.value(s(u"profesori")).toArray();
            for (qsizetype i = 0; i < coloane.size(); ++i) {
                if (coloane.at(i).toObject().value(s(u"id_catalog_ordine_profesori_la_catedra")).toInt() != id)
                    continue;
                if (!alUnitatii(u, catalog.value(s(u"id")).toInt()))
                    return unitate_demo::refuzat();
                coloane.removeAt(i);
                catalog.insert(s(u"profesori"), coloane);
                scrieCatalog(*u.request().store, it.key().toInt(), catalog);
                return Reply::ok();
            }
        }
        return Reply::fail(s(u"Coloana nu există."));
    });
    pe(u"catord_propune_coloane", [](CerereUnitate &u) {
        const auto gasit = alUnitatii(u, unitate_demo::param(u, u"id"));
        if (!gasit)
            return unitate_demo::refuzat();
        const QJsonObject set = setari(u.request());
        const QJsonObject plan = set.value(s(u"plan")).toObject();
        QHash<int, QJsonObject> perechi;
        for (const QJsonValue &v : set.value(s(u"cadre_discipline")).toArray())
            perechi.insert(v.toObject().value(s(u"id_discipline_notare")).toInt(), v.toObject());
        QSet<int> ocupate;
        QSet<QString> asezate;
        for (const QJsonValue &v : gasit->second.value(s(u"profesori")).toArray()) {
            ocupate.insert(v.toObject().value(s(u"ordine")).toInt());
            asezate.insert(v.toObject().value(s(u"disci_standard")).toString());
        }
        QJsonArray randuri;
        int urmatoarea = 1;
        for (const QJsonValue &v : plan.value(s(u"discipline")).toArray()) {
            const QJsonObject d = v.toObject();
            if (!d.value(s(u"disci_standard")).toString().isEmpty() && asezate.contains(d.value(s(u"disci_standard")).toString()))
                continue;
            int ordine = d.value(s(u"ordine")).toInt();
            if (ordine == 0) {
                while (ocupate.contains(urmatoarea))
                    ++urmatoarea;
                ordine = urmatoarea;
            }
            if (ordine > 25 || ocupate.contains(ordine))
                continue;
            ocupate.insert(ordine);
            QJsonArray cand;
            for (const QJsonValue &id : d.value(s(u"candidati")).toArray()) {
                const QJsonObject p = perechi.value(id.toInt());
                const QStringList parti = p.value(s(u"numele_prenumele_disciplina")).toString().split(s(u" / "));
                cand.append(QJsonObject{{s(u"nume"), parti.value(0)}, {s(u"disciplina_cadru"), parti.value(1)},
                                        {s(u"nr_note"), p.value(s(u"nr_note"))},
                                        {s(u"id_discipline_notare"), id.toInt()}});
            }
            QJsonObject rand{{s(u"ordine"), ordine},
                             {s(u"disciplina_plan"), d.value(s(u"disciplina_plan"))},
                             {s(u"sursa"), cand.isEmpty() ? s(u"plan-cadru, fără cadru asociat")
                                                          : cand.size() == 1 ? s(u"plan-cadru + cadrul asociat")
                                                                             : s(u"plan-cadru, mai mulți candidați")},
                             {s(u"candidati"), cand},
                             {s(u"bifat"), !cand.isEmpty()},
                             {s(u"disci_standard"), d.value(s(u"disci_standard"))},
                             {s(u"std_potrivit"), d.value(s(u"std_potrivit")).toBool(true)}};
            if (d.contains(s(u"ales")))
                rand.insert(s(u"ales"), d.value(s(u"ales")));
            else if (!cand.isEmpty() && !d.value(s(u"fara_ales")).toBool())
                rand.insert(s(u"ales"), 0);
            if (d.contains(s(u"cds_optional")))
                rand.insert(s(u"cds_optional"), d.value(s(u"cds_optional")));
            randuri.append(rand);
        }
        return Reply::ok(QJsonObject{
            {s(u"randuri"), randuri},
            {s(u"avertismente"), plan.value(s(u"avertismente"))},
            {s(u"plan"), QJsonObject{{s(u"nume"), plan.value(s(u"nume"))}, {s(u"an_scolar"), plan.value(s(u"an_scolar"))},
                                     {s(u"nr_discipline"), plan.value(s(u"discipline")).toArray().size()}}},
            {s(u"nr_cadre"), int(perechi.size())}});
    });
}

} // namespace catord_demo
} // namespace

void registerCatalogOrdineHandlers(DemoServer &server)
{
    DemoServer *srv = &server;
    const QString script = cadre_demo::cadreScript(u"catalog_ordine.php");
    for (const char16_t *action : {u"lista", u"get_catalog", u"lookups", u"cadre_discipline", u"save_header",
                                   u"save_profesor", u"delete_profesor", u"creeaza_toate", u"get_pdf"})
        server.on(script, QString::fromUtf16(action), [srv](Request &r) { return catord_demo::scriptTutore(srv, r); });
    catord_demo::registerSecretariat(server);
}

} // namespace demo
