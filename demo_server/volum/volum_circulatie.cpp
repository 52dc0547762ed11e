#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace demo {

namespace {

QString vc(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString ziVolumCirculatie(const QDate &d)
{
    return d.toString(vc(u"yyyy-MM-dd"));
}

} // namespace

// The volume's loans: one per synthetic copy, lent to the synthetic readers in turn, over
// the last 40 days (so a part of them is late), every fifth one returned; a reservation for
// every tenth title, on the titles lent. Loans and reservations name copies, titles and
// readers by id only: the copy shows as lent and the names show through them.
void volumCirculatie(DemoStore &store, int n)
{
    QJsonObject doc = store.document(vc(u"biblioteca"));
    QJsonObject unitati = doc.value(vc(u"unitati")).toObject();
    const QString cheie = QString::number(kUnitateVolum);
    QJsonObject u = unitati.value(cheie).toObject();
    const QJsonArray exemplare = u.value(vc(u"exemplare")).toArray();
    QJsonArray imprumuturi = u.value(vc(u"imprumuturi")).toArray();
    QJsonArray rezervari = u.value(vc(u"rezervari")).toArray();
    QSet<int> titluri;
    for (const QJsonValue &v : u.value(vc(u"titluri")).toArray())
        titluri.insert(v.toObject().value(vc(u"id_titlu")).toInt());

    const QDate azi = store.azi();
    constexpr int kPrimulImprumut = 100000;
    constexpr int kPrimaRezervare = 100000;
    int facute = 0;
    for (qsizetype i = 0; i < exemplare.size() && facute < n; ++i) {
        const QJsonObject e = exemplare.at(i).toObject();
        const int idTitlu = e.value(vc(u"id_titlu")).toInt();
        if (e.value(vc(u"inventar")).toInt() < kPrimulInventarVolum || !titluri.contains(idTitlu))
            continue;
        const int k = facute++;
        const int idClient = kPrimulClientVolum + (k * 7) % n;
        const QDate imprumutat = azi.addDays(-(k % 40));
        const bool returnat = k % 5 == 0;
        imprumuturi.append(QJsonObject{
            {vc(u"id_imprumut"), kPrimulImprumut + k},
            {vc(u"id_exemplar"), e.value(vc(u"id_exemplar"))},
            {vc(u"id_titlu"), idTitlu},
            {vc(u"id_client"), idClient},
            {vc(u"inventar"), e.value(vc(u"inventar"))},
            {vc(u"data_imprumut"), ziVolumCirculatie(imprumutat)},
            {vc(u"data_scadenta"), ziVolumCirculatie(imprumutat.addDays(14))},
            {vc(u"data_retur"), returnat ? QJsonValue(ziVolumCirculatie(imprumutat.addDays(k % 14))) : QJsonValue()},
            {vc(u"prelungiri"), k % 3 == 0 ? 1 : 0},
            {vc(u"stare"), returnat ? vc(u"returnat") : vc(u"activ")},
        });
        if (k % 10 == 1) {
            const int cititor = kPrimulClientVolum + (k * 13 + 1) % n;
            rezervari.append(QJsonObject{
                {vc(u"id_rezervare"), kPrimaRezervare + k / 10},
                {vc(u"id_client"), cititor},
                {vc(u"id_titlu"), idTitlu},
                {vc(u"data_rezervare"), ziVolumCirculatie(imprumutat.addDays(1))},
                {vc(u"stare"), vc(u"activa")},
            });
        }
    }
    u.insert(vc(u"imprumuturi"), imprumuturi);
    u.insert(vc(u"rezervari"), rezervari);
    unitati.insert(cheie, u);
    doc.insert(vc(u"unitati"), unitati);
    store.setDocument(vc(u"biblioteca"), doc);
}

} // namespace demo
