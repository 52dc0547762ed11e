#pragma once

#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/scoala_comuna.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <optional>

// What the class-staff handler files share: the unit's records ("cadre_clase.json") and the
// rule that every id a request names must belong to the token's unit, else 403.
namespace demo {
namespace unitate_demo {


inline QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

inline const QString kDoc = s(u"cadre_clase");

inline Reply refuzat()
{
    return Reply::fail(s(u"Acces interzis: înregistrarea nu aparține unității."), 403);
}

inline int intDin(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}



// One request of a unit account, with the unit's records at hand.
class CerereUnitate
{
public:
    explicit CerereUnitate(Request &request) : m_r(request), m_doc(request.store->document(kDoc))
    {
        m_doc.insert(s(u"clase"), claseCuScoala(*request.store, m_doc.value(s(u"clase")).toArray()));
    }

    bool eContUnitate() const { return m_r.session && m_r.session->tip == s(u"veridan3") && id() > 0; }
    int id() const { return m_r.session ? m_r.session->idUnitate : 0; }
    Request &request() { return m_r; }

    bool areAnul(int idAn) const
    {
        return m_doc.value(s(u"ani_unitate")).toObject().value(QString::number(id())).toArray().contains(idAn);
    }
    QJsonArray lista(const QString &cheie) const { return m_doc.value(cheie).toArray(); }
    void scrie(const QString &cheie, const QJsonArray &lista)
    {
        m_doc.insert(cheie, lista);
        m_r.store->setDocument(kDoc, m_doc);
    }
    QJsonValue valoare(const QString &cheie) const { return m_doc.value(cheie); }

    // The record of a list with this id, when it belongs to the unit.
    std::optional<QJsonObject> gaseste(const QString &cheie, const QString &campId, int idCautat) const
    {
        for (const QJsonValue &v : lista(cheie)) {
            const QJsonObject o = v.toObject();
            if (o.value(campId).toInt() == idCautat && apartine(cheie, o))
                return o;
        }
        return std::nullopt;
    }
    std::optional<QJsonObject> cadru(int idCadre) const { return gaseste(s(u"cadre"), s(u"id_cadre"), idCadre); }
    std::optional<QJsonObject> clasa(int idClasa) const { return gaseste(s(u"clase"), s(u"id_clasa"), idClasa); }
    std::optional<QJsonObject> asociere(int idCadreCat) const
    {
        return gaseste(s(u"asocieri"), s(u"id_cadre_cat"), idCadreCat);
    }
    std::optional<QJsonObject> lot(int idLot) const { return gaseste(s(u"loturi"), s(u"id_lot"), idLot); }

    void schimba(const QString &cheie, const QString &campId, int idCautat, const std::function<void(QJsonObject &)> &f)
    {
        QJsonArray items = lista(cheie);
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject o = items.at(i).toObject();
            if (o.value(campId).toInt() == idCautat) {
                f(o);
                items.replace(i, o);
            }
        }
        scrie(cheie, items);
    }

    static QString numePrenume(const QJsonObject &cadru)
    {
        return cadru.value(s(u"NUMELE")).toString() + u' ' + cadru.value(s(u"PRENUMELE")).toString();
    }

private:
    // The demo school's classes are the shared records' (their names, and their pupil counts
    // computed); this document keeps only the other units' classes and the school's empty ones.
    static QJsonArray claseCuScoala(const DemoStore &store, const QJsonArray &proprii)
    {
        const int idScoala = store.document(scoala::kDoc).value(s(u"id_unit_sc")).toInt();
        QJsonArray clase;
        QList<int> ale;
        for (const QJsonValue &v : scoala::claseUnitatii(store)) {
            const QJsonObject c = v.toObject();
            const int numar = c.value(s(u"id_clasa_siiir")).toInt();
            ale.append(c.value(s(u"id_clasa")).toInt());
            clase.append(QJsonObject{{s(u"id_clasa"), c.value(s(u"id_clasa"))}, {s(u"id_unitate"), idScoala},
                                     {s(u"id_an_scolar"), c.value(s(u"id_an_scolar"))},
                                     {s(u"denumire_clasa"), c.value(s(u"denumire"))},
                                     {s(u"nr_elevi"), scoala::numarEleviActivi(store, numar)}});
        }
        for (const QJsonValue &v : proprii)
            if (!ale.contains(v.toObject().value(s(u"id_clasa")).toInt()))
                clase.append(v);
        QList<QJsonValue> ordonate(clase.begin(), clase.end());
        std::stable_sort(ordonate.begin(), ordonate.end(), [](const QJsonValue &a, const QJsonValue &b) {
            return a.toObject().value(s(u"id_clasa")).toInt() < b.toObject().value(s(u"id_clasa")).toInt();
        });
        QJsonArray out;
        for (const QJsonValue &v : ordonate)
            out.append(v);
        return out;
    }

    bool apartine(const QString &cheie, const QJsonObject &o) const
    {
        if (cheie == s(u"asocieri")) {
            const std::optional<QJsonObject> c = cadru(o.value(s(u"id_cadre")).toInt());
            return c.has_value();
        }
        return o.value(s(u"id_unitate")).toInt() == id();
    }

    Request &m_r;
    QJsonObject m_doc;
};

using Fn = std::function<Reply(CerereUnitate &)>;

// Only a unit's accounts reach these actions.
inline Handler deUnitate(Fn fn)
{
    return [fn = std::move(fn)](Request &request) {
        CerereUnitate u(request);
        if (!u.eContUnitate())
            return refuzat();
        return fn(u);
    };
}

inline int param(CerereUnitate &u, const char16_t *key)
{
    return intDin(u.request().param(QString::fromUtf16(key)));
}

// The year of a request, refused when it is not one of the unit's.
inline std::optional<int> an(CerereUnitate &u)
{
    const int idAn = param(u, u"id_an_scolar");
    return u.areAnul(idAn) ? std::optional<int>(idAn) : std::nullopt;
}

// The Romanian letters as their plain forms (both forms of ș and ț), case kept.
inline QString faraDiacritice(QString text)
{
    static const QString din = s(u"ĂÂÎȘŞȚŢăâîșşțţ");
    static const QString in = s(u"AAISSTTaaisstt");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = din.indexOf(text.at(i));
        if (at >= 0)
            text[i] = in.at(at);
    }
    return text;
}

// Files served without a session under a name no one can guess: "<prefix><token>/<name>".
inline const QString kFisierePublice = s(u"/cataloage/fisiere/");
inline const QString kDocFisierePublice = s(u"fisiere_publice");

inline QString cheieNoua()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36)
        + QString::number(QRandomGenerator::system()->generate64(), 36);
}

// Keeps the bytes under that path (replacing what was there) and gives the path.
inline QString publicaFisier(DemoStore &store, const QString &cheie, const QString &nume, const QByteArray &bytes)
{
    const QString cale = kFisierePublice + cheie + u'/' + nume;
    QJsonObject fisiere = store.document(kDocFisierePublice);
    fisiere.insert(cale, QString::fromLatin1(bytes.toBase64()));
    store.setDocument(kDocFisierePublice, fisiere);
    return cale;
}

} // namespace unitate_demo
} // namespace demo
