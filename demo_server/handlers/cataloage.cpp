#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/catalog_ordine_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>

// The generated class catalogues: "catalog_pdf.php" stores a class's A4 and A3 ("a3bis")
// printouts and a simultaneous group's combined one, "catalog_pdf_check.php" tells whether a
// stored printout is older than the catalogue's data (its pupils, grades, absences and
// header and columns), and "catord_simultan_lista" lists the unit's work groups marked simultaneous.
// The printouts are served without a session under names no one can guess.
using namespace Qt::StringLiterals;

namespace demo {
namespace {
using namespace unitate_demo;

const QString kDocCataloage = s(u"cataloage");

// A class of the unit's catalogue: from the unit's classes (with the school's roster), else
// the extra ones of the demo.
struct ClasaCatalog
{
    int id = 0;
    QString denumire;
    QStringList elevi;
};

std::optional<ClasaCatalog> clasaCatalog(const Request &r, int idUnitate, int idClasa)
{
    const QJsonObject unitate = scoala::unitate(*r.store);
    if (unitate.value(s(u"id_unitate")).toInt() == idUnitate) {
        for (const QJsonValue &v : unitate.value(s(u"clase")).toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value(s(u"id_clasa_siiir")).toInt() != idClasa)
                continue;
            ClasaCatalog clasa{idClasa, c.value(s(u"denumire")).toString(), {}};
            for (const QJsonObject &e : scoala::eleviClasei(*r.store, idClasa))
                if (scoala::activ(e))
                    clasa.elevi.append(scoala::nume(e));
            return clasa;
        }
    }
    for (const QJsonValue &v : r.store->document(kDocCataloage).value(s(u"clase_extra")).toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value(s(u"id_unitate")).toInt() == idUnitate && c.value(s(u"id_clasa_siiir")).toInt() == idClasa) {
            ClasaCatalog clasa{idClasa, c.value(s(u"denumire")).toString(), {}};
            for (const QJsonValue &e : c.value(s(u"elevi")).toArray())
                clasa.elevi.append(e.toString());
            return clasa;
        }
    }
    return std::nullopt;
}

// What the printout is made of; any change to it makes a stored printout out of date.
QString amprenta(const Request &r, const ClasaCatalog &clasa)
{
    const QJsonObject catalog = r.store->document(s(u"cadre_catalog"));
    QSet<int> elevi;
    for (const QJsonValue &e : catalog.value(s(u"elevi")).toArray())
        if (e.toObject().value(s(u"numar_clasa")).toInt() == clasa.id)
            elevi.insert(e.toObject().value(s(u"id_elevi_siiir")).toInt());
    const QJsonObject catalogClasa = catalog_ordine_store::catalogClasei(*r.store, clasa.id);
    QJsonArray date{QJsonArray::fromStringList(clasa.elevi), catalogClasa.value(s(u"header")),
                    catalogClasa.value(s(u"profesori"))};
    for (const char16_t *cheie : {u"note", u"absente"})
        for (const QJsonValue &v : catalog.value(QString::fromUtf16(cheie)).toArray())
            if (elevi.contains(v.toObject().value(s(u"id_elevi_siiir")).toInt()))
                date.append(v);
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(date).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1).toHex());
}

QJsonObject inregistrari(const Request &r)
{
    return r.store->document(kDocCataloage).value(s(u"pdf")).toObject();
}

void scrieInregistrare(Request &r, const QString &cheie, const QJsonObject &inregistrare)
{
    QJsonObject doc = r.store->document(kDocCataloage);
    QJsonObject pdf = doc.value(s(u"pdf")).toObject();
    pdf.insert(cheie, inregistrare);
    doc.insert(s(u"pdf"), pdf);
    r.store->setDocument(kDocCataloage, doc);
}

QString acumCataloage()
{
    return QDateTime::currentDateTime().toString(s(u"yyyy-MM-dd HH:mm:ss"));
}

// The unit named by the request, when it is the token's own.
bool unitateaSesiunii(const Request &r)
{
    return r.session && r.session->tip == s(u"veridan3") && r.session->idUnitate > 0
        && r.query.queryItemValue(s(u"id_unitate")).toInt() == r.session->idUnitate;
}

Reply refuzCatalog()
{
    return Reply::fail(s(u"Acces interzis: clasa nu aparține unității."), 403);
}

// Stores one variant: the same unguessable folder for A4 and A3, "_bis" before ".pdf" for A3.
QByteArray genereaza(Request &r, const QString &cheie, const QString &numeA4, bool a3, const QStringList &linii,
                     const QString &amprentaDate)
{
    QJsonObject inreg = inregistrari(r).value(cheie).toObject();
    if (!inreg.contains(s(u"cheie")))
        inreg.insert(s(u"cheie"), cheieNoua());
    const QByteArray pdf = pdfLinii(linii);
    const QString nume = a3 ? QString(numeA4).replace(s(u".pdf"), s(u"_bis.pdf")) : numeA4;
    const QString cale = publicaFisier(*r.store, inreg.value(s(u"cheie")).toString(), nume, pdf);
    inreg.insert(a3 ? s(u"a3") : s(u"a4"),
                 QJsonObject{{s(u"cale"), cale}, {s(u"data"), acumCataloage()}, {s(u"amprenta"), amprentaDate}});
    inreg.insert(s(u"fisier"), numeA4);
    scrieInregistrare(r, cheie, inreg);
    return pdf;
}

Reply catalogPdf(Request &r)
{
    if (!unitateaSesiunii(r))
        return refuzCatalog();
    const bool a3 = r.query.queryItemValue(s(u"format")) == s(u"a3bis");
    const QString simultan = r.query.queryItemValue(s(u"simultan"), QUrl::FullyDecoded);
    const int idUnitate = r.session->idUnitate;
    if (!simultan.isEmpty()) {
        QStringList linii{s(u"CATALOG COMUN - SIMULTAN"), r.query.queryItemValue(s(u"titlu"), QUrl::FullyDecoded)};
        QStringList amprente;
        const QStringList ids = simultan.split(u',');
        if (ids.size() < 2)
            return Reply::fail(s(u"Catalogul comun cere cel puțin două clase."), 422);
        for (const QString &id : ids) {
            const std::optional<ClasaCatalog> clasa = clasaCatalog(r, idUnitate, id.toInt());
            if (!clasa)
                return refuzCatalog();
            linii.append(clasa->denumire + u": "_s + QString::number(clasa->elevi.size()) + u" elevi"_s);
            amprente.append(amprenta(r, *clasa));
        }
        const QString nume = u"Simultan_"_s + QStringList(ids).join(u'_') + u".pdf"_s;
        return Reply::bytes(genereaza(r, u"sim:"_s + simultan, nume, a3, linii, amprente.join(u',')), "application/pdf");
    }
    const std::optional<ClasaCatalog> clasa = clasaCatalog(r, idUnitate, r.query.queryItemValue(s(u"id_clasa_siiir")).toInt());
    if (!clasa)
        return refuzCatalog();
    QStringList linii{s(u"CATALOGUL CLASEI ") + clasa->denumire, a3 ? s(u"Format A3") : s(u"Format A4")};
    linii += clasa->elevi;
    return Reply::bytes(genereaza(r, QString::number(clasa->id), u"Catalog_"_s + QString::number(clasa->id) + u".pdf"_s,
                                  a3, linii, amprenta(r, *clasa)),
                        "application/pdf");
}

QJsonObject stareClasa(DemoServer *server, const Request &r, const ClasaCatalog &clasa)
{
    const QJsonObject a4 = inregistrari(r).value(QString::number(clasa.id)).toObject().value(s(u"a4")).toObject();
    if (a4.isEmpty())
        return {{s(u"pdf_exists"), false}, {s(u"needs_update"), false}};
    return {{s(u"pdf_exists"), true},
            {s(u"pdf_url"), QString(server->baseUrl() + a4.value(s(u"cale")).toString())},
            {s(u"pdf_date"), a4.value(s(u"data"))},
            {s(u"needs_update"), a4.value(s(u"amprenta")).toString() != amprenta(r, clasa)}};
}

// The unit's work groups marked simultaneous: the demo teacher's (with their pupils' classes)
// and those of the other teachers of the demo data.
QJsonArray grupeSimultan(DemoServer *server, Request &r, int idAn)
{
    struct GrupaCatalog
    {
        QJsonObject grupa;
        QList<int> clase;
        int elevi = -1;
    };
    QList<GrupaCatalog> grupe;
    const QJsonObject catalog = r.store->document(s(u"cadre_catalog"));
    const QJsonObject extra = r.store->document(s(u"cadre_grupe"));
    QJsonArray lucru = catalog.value(s(u"grupe")).toArray();
    if (!extra.value(s(u"unite")).toBool())
        for (const QJsonValue &g : extra.value(s(u"grupe")).toArray())
            lucru.append(g);
    for (const QJsonValue &v : lucru) {
        GrupaCatalog g{v.toObject(), {}, 0};
        QSet<int> vazute;
        for (const QJsonValue &m : g.grupa.value(s(u"membri")).toArray())
            for (const QJsonValue &e : catalog.value(s(u"elevi")).toArray())
                if (e.toObject().value(s(u"id_elevi_siiir")).toInt() == m.toInt()) {
                    ++g.elevi;
                    const int numar = e.toObject().value(s(u"numar_clasa")).toInt();
                    if (!vazute.contains(numar))
                        g.clase.append(numar);
                    vazute.insert(numar);
                }
        g.grupa.insert(s(u"nume_cadru"), catalog.value(s(u"profesor_nume")).toString(s(u"IONESCU ANDREEA")));
        grupe.append(g);
    }
    for (const QJsonValue &v : r.store->document(kDocCataloage).value(s(u"grupe_simultan")).toArray()) {
        GrupaCatalog g{v.toObject(), {}, -1};
        for (const QJsonValue &c : g.grupa.value(s(u"clase")).toArray())
            g.clase.append(c.toInt());
        grupe.append(g);
    }
    QJsonArray out;
    for (const GrupaCatalog &g : grupe) {
        if (g.grupa.value(s(u"simultan")).toInt() != 1 || g.grupa.value(s(u"id_unit_sc")).toInt() != r.session->idUnitate
            || g.grupa.value(s(u"anull")).toInt() != idAn)
            continue;
        QJsonArray clase;
        QStringList ids;
        int elevi = 0;
        for (int id : g.clase) {
            const std::optional<ClasaCatalog> clasa = clasaCatalog(r, r.session->idUnitate, id);
            if (!clasa)
                continue;
            const QJsonObject catalogClasa = catalog_ordine_store::catalogClasei(*r.store, id);
            const QJsonObject stare = stareClasa(server, r, *clasa);
            clase.append(QJsonObject{{s(u"id_clasa"), id},
                                     {s(u"denumire"), clasa->denumire},
                                     {s(u"nr_elevi"), clasa->elevi.size()},
                                     {s(u"are_antet"), catalog_ordine_store::areAntetCatalog(catalogClasa) ? 1 : 0},
                                     {s(u"nr_coloane"), catalog_ordine_store::nrColoaneCatalog(catalogClasa)},
                                     {s(u"pdf_exista"), stare.value(s(u"pdf_exists")).toBool() ? 1 : 0},
                                     {s(u"pdf_data"), stare.value(s(u"pdf_date"))},
                                     {s(u"pdf_url"), stare.value(s(u"pdf_url"))}});
            ids.append(QString::number(id));
            elevi += int(clasa->elevi.size());
        }
        const QJsonObject sim = inregistrari(r).value(u"sim:"_s + ids.join(u',')).toObject();
        const QJsonObject a4 = sim.value(s(u"a4")).toObject();
        const QJsonObject a3 = sim.value(s(u"a3")).toObject();
        QJsonObject grupa{{s(u"id_grupa"), g.grupa.value(s(u"id"))},
                          {s(u"nume"), g.grupa.value(s(u"nume"))},
                          {s(u"nume_cadru"), g.grupa.value(s(u"nume_cadru"))},
                          {s(u"nr_elevi_grupa"), g.elevi >= 0 ? g.elevi : elevi},
                          {s(u"clase"), clase},
                          {s(u"sim_a4_exista"), a4.isEmpty() ? 0 : 1},
                          {s(u"sim_a3_exista"), a3.isEmpty() ? 0 : 1},
                          {s(u"poate_genera"), clase.size() >= 2 ? 1 : 0},
                          {s(u"titlu"), g.grupa.value(s(u"titlu")).toString()}};
        if (!a4.isEmpty()) {
            grupa.insert(s(u"sim_a4_data"), a4.value(s(u"data")));
            grupa.insert(s(u"sim_a4_url"), QString(server->baseUrl() + a4.value(s(u"cale")).toString()));
            grupa.insert(s(u"sim_fisier"), sim.value(s(u"fisier")));
        }
        if (!a3.isEmpty())
            grupa.insert(s(u"sim_a3_url"), QString(server->baseUrl() + a3.value(s(u"cale")).toString()));
        out.append(grupa);
    }
    return out;
}

} // namespace

void registerCataloageHandlers(DemoServer &server)
{
    DemoServer *srv = &server;
    server.on(scriptPath(u"catalog_pdf.php"), QString(), catalogPdf);
    server.on(scriptPath(u"catalog_pdf_check.php"), QString(), [srv](Request &r) {
        if (!unitateaSesiunii(r))
            return refuzCatalog();
        const std::optional<ClasaCatalog> clasa =
            clasaCatalog(r, r.session->idUnitate, r.query.queryItemValue(s(u"id_clasa_siiir")).toInt());
        if (!clasa)
            return refuzCatalog();
        return Reply::json(stareClasa(srv, r, *clasa));
    });
    server.on(QString::fromUtf16(kScoala), s(u"catord_simultan_lista"), deUnitate([srv](CerereUnitate &u) {
        const std::optional<int> idAn = an(u);
        if (!idAn)
            return refuzat();
        Request &r = u.request();
        return Reply::ok(QJsonObject{{s(u"grupe"), grupeSimultan(srv, r, *idAn)},
                                     {s(u"simultan_disponibil"),
                                      r.store->document(s(u"cadre_grupe")).value(s(u"simultan_disponibil"))}});
    }));
    server.onPrefix(kFisierePublice, [](Request &r) {
        const QJsonValue fisier = r.store->document(kDocFisierePublice).value(r.path);
        if (!fisier.isString())
            return Reply::fail(s(u"Fișierul nu există."), 404);
        return Reply::bytes(QByteArray::fromBase64(fisier.toString().toLatin1()), "application/pdf");
    });
}

} // namespace demo
