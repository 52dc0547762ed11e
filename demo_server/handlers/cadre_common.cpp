/*
 * Gives the teacher-side handlers their access checks and their reads and writes of the
 * "cadre_catalog" document. A handler first calls a refusal check, which returns the Reply to
 * send, or nothing when it may go on. The helpers that compare the session's CNP rely on that
 * check, since they use the session without testing it. Lists are handed out as copies, so a
 * change lasts only once salveaza puts the list back.
 */
#include "demo_server/handlers/cadre_common.h"

#include "demo_server/demo_server.h"
#include "demo_server/handlers/scoala_comuna.h"

namespace demo::cadre_demo {

const QString kDoc = QStringLiteral("cadre_catalog"); // the school's records (scoala_comuna.h)



QString cadreScript(const char16_t *name)
{
    return s(u"/cataloage/api_cadre/") + QString::fromUtf16(name);
}

QJsonArray lista(const Request &r, const char16_t *key)
{
    return r.store->list(kDoc, s(key));
}

void salveaza(Request &r, const char16_t *key, const QJsonArray &items)
{
    r.store->setList(kDoc, s(key), items);
}

// A missing or non-numeric parameter gives 0, so the caller cannot tell it from a 0 that was sent.
int intParam(const Request &r, const char16_t *key)
{
    return r.param(s(key)).toInt();
}

// Who may ask: a signed-in teacher, under the CNP of the token when a CNP is named.
std::optional<Reply> refuzaStrain(const Request &r)
{
    if (!r.session || r.session->tip != s(u"cadre"))
        return Reply::fail(s(u"Acces permis doar cadrelor didactice."), 403);
    // The header is optional: without it the session alone decides, and with it the two CNPs must
    // be equal.
    const QByteArray cnp = r.header("X-Cnp");
    if (!cnp.isEmpty() && QString::fromUtf8(cnp) != r.session->cnp)
        return Reply::fail(s(u"CNP-ul nu corespunde sesiunii."), 403);
    return std::nullopt;
}

std::optional<Reply> refuzaInAfaraCatalogului(const Request &r)
{
    if (auto refuz = refuzaStrain(r))
        return refuz;
    const QJsonObject doc = r.store->document(kDoc);
    // refuzaStrain has already shown that there is a session, so it can be used here. The county
    // is compared without regard to case, the CNP and the unit exactly.
    if (r.session->cnp != doc.value(s(u"profesor")).toString()
        || r.session->judet.compare(doc.value(s(u"judet")).toString(), Qt::CaseInsensitive) != 0
        || r.session->idUnitate != doc.value(s(u"id_unit_sc")).toInt())
        return Reply::fail(s(u"Nu aveți acces la elevii acestei clase."), 403);
    return std::nullopt;
}

bool predaLaClasa(const Request &r, int numarClasa)
{
    // A teacher other than the catalogue's own is turned down before the classes are looked at.
    if (r.session->cnp != r.store->document(kDoc).value(s(u"profesor")).toString())
        return false;
    for (const QJsonValue &c : lista(r, u"clase"))
        if (c.toObject().value(s(u"numar_clasa")).toInt() == numarClasa)
            return true;
    return false;
}

QJsonArray eleviClasei(const Request &r, int numarClasa)
{
    QJsonArray out;
    for (const QJsonObject &e : scoala::eleviClasei(*r.store, numarClasa))
        if (scoala::activ(e))
            out.append(e);
    return out;
}

QJsonObject elevDupaId(const Request &r, int id)
{
    return scoala::elev(*r.store, id);
}

bool elevAlProfesorului(const Request &r, int idElev)
{
    const QJsonObject elev = elevDupaId(r, idElev);
    // An unknown id gives an empty object, which is refused before its class is read.
    return !elev.isEmpty() && predaLaClasa(r, elev.value(s(u"numar_clasa")).toInt());
}

Reply interzis()
{
    return Reply::fail(s(u"Nu predați la această clasă."), 403);
}

QJsonArray aleElevului(const Request &r, const char16_t *key, int idElev)
{
    QJsonArray out;
    for (const QJsonValue &item : lista(r, key))
        if (item.toObject().value(s(u"id_elevi_siiir")).toInt() == idElev)
            out.append(item);
    return out;
}

// Removes the first record with that id and saves at once; false means nothing matched and nothing
// was written.
bool stergeDupaId(Request &r, const char16_t *key, const char16_t *idKey, int id)
{
    QJsonArray items = lista(r, key);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value(s(idKey)).toInt() == id) {
            items.removeAt(i);
            salveaza(r, key, items);
            return true;
        }
    }
    return false;
}

QString numeDisciplina(const Request &r, int id)
{
    for (const QJsonValue &d : lista(r, u"discipline"))
        if (d.toObject().value(s(u"id_disciplina")).toInt() == id)
            return d.toObject().value(s(u"nume_disciplina")).toString();
    return {};
}

QJsonArray grupeProfesorului(Request &r)
{
    const QString extraDoc = QStringLiteral("cadre_grupe");
    QJsonObject extra = r.store->document(extraDoc);
    QJsonArray items = lista(r, u"grupe");
    // The flag "unite" lets the join happen once; without it each call would append the same
    // groups again to the saved list.
    if (!extra.value(s(u"unite")).toBool()) {
        for (const QJsonValue &g : extra.value(s(u"grupe")).toArray())
            items.append(g);
        salveaza(r, u"grupe", items);
        extra.insert(s(u"unite"), true);
        r.store->setDocument(extraDoc, extra);
    }
    return items;
}

Reply scriptSimplu(Request &r, const QJsonObject &data)
{
    if (auto refuz = refuzaStrain(r))
        return *refuz;
    return Reply::ok(data);
}

} // namespace demo::cadre_demo
