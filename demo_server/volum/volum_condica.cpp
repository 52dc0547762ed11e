/*
 * Fills the condica document with bulk data in three steps: it tops up the teachers, then appends
 * n staff records and n teacher absences. Each step reads a list from the store, extends a local
 * copy and writes it back. The teachers come first because each absence takes its CNP from the
 * topped-up list. Types, structures and days are picked by a record's position in its list, not at
 * random.
 */
#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

constexpr int kCadreCondica = 120;
// Far above the demo's own ids and CNP records of the other lists.
constexpr int kPrimulIdCondica = 100000;
// Seeds for cnpSintetic. The two ranges must not meet: the teachers use at most 9000000 to
// 9000119, the staff start at 9100000.
constexpr int kCnpCadreCondica = 9000000;
constexpr int kCnpPersonalCondica = 9100000;

} // namespace

void volumCondica(DemoStore &store, int n)
{
    const QString doc = u"condica"_s;
    const QJsonObject condica = store.document(doc);
    const int idUnitate = condica.value(u"id_unitate"_s).toInt();
    const int idAn = condica.value(u"id_an_scolar"_s).toInt();
    const QJsonObject functii = condica.value(u"functii"_s).toObject();
    const QJsonArray structuri = condica.value(u"print_optiuni"_s).toObject().value(u"structuri"_s).toArray();

    // The school's teachers, up to 120 with the demo's own.
    QJsonArray cadre = store.list(doc, u"cadre"_s);
    // Starting at the current size makes this a top-up: with 15 teachers present it adds i = 15 to
    // 119, with 120 or more it adds none.
    for (qsizetype i = cadre.size(); i < kCadreCondica; ++i)
        cadre.append(QJsonObject{{u"cnp"_s, cnpSintetic(kCnpCadreCondica + int(i))},
                                 {u"nume"_s, numeSintetic(int(i) * 13 + 5)},
                                 {u"functie"_s, i % 9 == 0 ? u"profesor itinerant"_s : u"profesor"_s}});
    store.setList(doc, u"cadre"_s, cadre);

    // The staff printed in the books: the three categories in turn over the structures.
    static const QStringList categorii{u"educator"_s, u"auxiliar"_s, u"nedidactic"_s};
    QJsonArray personal = store.list(doc, u"personal"_s);
    int ordine[3] = {100, 100, 100};
    // Seeded again (tests do), the new records follow the earlier ones.
    const int bazaPersonal = int(personal.size());
    for (int k = 0; k < n; ++k) {
        const int i = bazaPersonal + k;
        const int c = i % 3;
        const QJsonArray titluri = functii.value(categorii.at(c)).toArray();
        // i / 3 keeps a run of three records, one per category, on the same structure: with two
        // structures, i = 0 to 2 take the first, 3 to 5 the second, 6 to 8 the first again.
        const QString cod = structuri.isEmpty()
                                ? u"1"_s
                                : structuri.at((i / 3) % structuri.size()).toObject().value(u"cod"_s).toString();
        QJsonObject p{{u"id"_s, kPrimulIdCondica + i},
                      {u"id_unitate"_s, idUnitate},
                      {u"id_an_scolar"_s, idAn},
                      {u"categorie"_s, categorii.at(c)},
                      {u"cnp"_s, cnpSintetic(kCnpPersonalCondica + i)},
                      {u"nume_prenume"_s, numeSintetic(i).toUpper()},
                      {u"functie"_s, titluri.isEmpty() ? QString() : titluri.at(i % titluri.size()).toString()},
                      {u"cod_structura"_s, cod},
                      {u"zile"_s, c == 2 && i % 2 ? u"1,2,3,4,5,6,7"_s : u"1,2,3,4,5"_s},
                      {u"ordine"_s, ++ordine[c]}};
        if (c == 0) {
            // i is a multiple of 3 here, so i % 12 + 1 yields only groups 1, 4, 7 and 10.
            p.insert(u"grupa"_s, u"Grupa %1"_s.arg(i % 12 + 1));
            p.insert(u"activitate"_s, u"Activități instructiv-educative"_s);
            p.insert(u"ora_start"_s, u"08:00"_s);
            p.insert(u"ora_stop"_s, u"13:00"_s);
        }
        personal.append(p);
    }
    store.setList(doc, u"personal"_s, personal);

    // Fills of the teachers over the school year, a few teachers per operation.
    static const QStringList tipuri{u"concediu_medical"_s, u"delegatie"_s, u"invoire"_s, u"altele"_s};
    QJsonArray motivari = store.list(doc, u"motivari"_s);
    const QDate inceput(2025, 9, 8);
    const int bazaMotivari = int(motivari.size());
    for (int k = 0; k < n; ++k) {
        const int i = bazaMotivari + k;
        // Four records in a row form one operation and share its type, dates and document number:
        // i = 0 to 3 are medical leave CM 5000 over three days, i = 4 to 7 a one-day delegation
        // starting a day later.
        const int operatie = i / 4;
        const QString tip = tipuri.at(operatie % tipuri.size());
        const QDate zi = inceput.addDays(operatie % 270);
        // The top-up above leaves at least 120 teachers, so the modulo never divides by zero and
        // the four records of an operation name four different list entries.
        motivari.append(QJsonObject{
            {u"id"_s, kPrimulIdCondica + i},
            {u"id_unitate"_s, idUnitate},
            {u"tip"_s, tip},
            {u"nr_document"_s, tip == u"concediu_medical" ? u"CM %1"_s.arg(5000 + operatie) : QString()},
            {u"motivare"_s, tip == u"altele" ? u"Activitate extrașcolară"_s : QString()},
            {u"adaugat_la"_s, QString(zi.addDays(-1).toString(u"yyyy-MM-dd"_s) + u" 10:%1:00"_s.arg(operatie % 60, 2, 10, QChar(u'0')))},
            {u"cnp_cadru"_s, cadre.at(i % cadre.size()).toObject().value(u"cnp"_s).toString()},
            {u"data_start"_s, zi.toString(u"yyyy-MM-dd"_s)},
            {u"data_stop"_s, zi.addDays(tip == u"concediu_medical" ? 2 : 0).toString(u"yyyy-MM-dd"_s)}});
    }
    store.setList(doc, u"motivari"_s, motivari);
}

} // namespace demo
