#include "demo_server/volum/volum.h"

#include "demo_server/demo_store.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace demo {

namespace {

QString vl(const char16_t *s)
{
    return QString::fromUtf16(s);
}

constexpr int kPrimulVolumListe = 100000;
// The contracts back office's subscriber of the demo unit.
constexpr int kAbonatVolum = 1;

// `n` copies of the list's first record of the demo unit (else of its first record, else of
// `model`), each with a fresh id after the list's own and its own fields set by `umple`. The
// copies belong to the demo unit and its subscriber whichever record they were made from.
QJsonArray cuCopii(QJsonArray lista, const QString &cheieId, int n, const QJsonObject &model,
                   const std::function<void(QJsonObject &, int)> &umple)
{
    const QString unitate = vl(u"id_unitate");
    const QString abonat = vl(u"abonat_id");
    QJsonObject sursa = lista.isEmpty() ? model : lista.first().toObject();
    for (const QJsonValue &v : std::as_const(lista))
        if (v.toObject().value(unitate).toInt(kUnitateVolum) == kUnitateVolum
            && v.toObject().value(abonat).toInt(kAbonatVolum) == kAbonatVolum) {
            sursa = v.toObject();
            break;
        }
    if (sursa.contains(unitate))
        sursa.insert(unitate, kUnitateVolum);
    if (sursa.contains(abonat))
        sursa.insert(abonat, kAbonatVolum);
    int primul = kPrimulVolumListe;
    for (const QJsonValue &v : std::as_const(lista))
        primul = std::max(primul, v.toObject().value(cheieId).toInt() + 1);
    for (int i = 0; i < n; ++i) {
        QJsonObject o = sursa;
        o.insert(cheieId, primul + i);
        umple(o, i);
        lista.append(o);
    }
    return lista;
}

void inLista(DemoStore &store, const QString &doc, const QString &cheie, const QString &cheieId, int n,
             const std::function<void(QJsonObject &, int)> &umple, const QJsonObject &model = {})
{
    store.setList(doc, cheie, cuCopii(store.list(doc, cheie), cheieId, n, model, umple));
}

QString ziVolum(int i)
{
    // Spread over the current month, so that the lists' default periods hold them.
    const QDate azi = QDate::currentDate();
    return QDate(azi.year(), azi.month(), 1 + i % azi.daysInMonth()).toString(Qt::ISODate);
}

// The contracts back office's categories, modules and services, the template libraries and
// "my documents" of the demo unit's subscriber.
void volumContracteListe(DemoStore &store, int n)
{
    const QString c = vl(u"contracte");
    inLista(store, c, vl(u"categorii"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"obiect"), vl(u"Prestări servicii %1").arg(numeFamilieSintetic(i)));
        o.insert(vl(u"descriere"), vl(u"Categoria %1").arg(i + 1));
    });
    inLista(store, c, vl(u"module"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"titlu"), vl(u"Clauza %1 — %2").arg(i + 1).arg(prenumeSintetic(i)));
        o.insert(vl(u"ordine"), 100 + i);
    });
    inLista(store, c, vl(u"servicii"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Serviciu %1 %2").arg(numeFamilieSintetic(i)).arg(i + 1));
        o.insert(vl(u"pret_unitar"), 10 + i % 90);
    });
    const QString cd = vl(u"contracte_documente");
    inLista(store, cd, vl(u"templateuri"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Model %1 %2").arg(numeFamilieSintetic(i)).arg(i + 1));
        o.insert(vl(u"template_global_id"), QJsonValue());
    });
    inLista(store, cd, vl(u"templates_global"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Model global %1 %2").arg(numeFamilieSintetic(i)).arg(i + 1));
        o.insert(vl(u"downloads"), i % 300);
    });
    inLista(store, cd, vl(u"documente"), vl(u"id"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"titlu"), vl(u"Document %1 %2").arg(numeSintetic(i)).arg(i + 1));
        o.insert(vl(u"numar_document"), QString::number(5000 + i));
        o.insert(vl(u"data_document"), ziVolum(i));
    });
}

// The canteen's receipts, cash payments, suppliers, ingredients, stock entries, recipes,
// menu components and menus.
void volumCantinaListe(DemoStore &store, int n)
{
    const QString c = vl(u"cantina");
    // A receipt for each of the volume's invoices (the same number of them, from the same
    // first id, payer for payer): every other one paid in full, the rest in part.
    inLista(store, c, vl(u"incasari"), vl(u"id_incasare"), n, [](QJsonObject &o, int i) {
        const qint64 fara = (15 + i % 7) * 1250;   // the invoice's meals, in bani
        const qint64 total = fara + (fara * 9 + 50) / 100;
        o.insert(vl(u"id_factura"), kPrimulVolumListe + i);
        o.insert(vl(u"id_client"), kPrimulVolumListe + i);
        o.insert(vl(u"suma"), double(i % 2 ? 10000 : total) / 100.0);
        o.insert(vl(u"data"), ziVolum(i));
        o.insert(vl(u"canal"), i % 3 ? vl(u"banca") : vl(u"numerar"));
        o.insert(vl(u"chitanta_nr"), 10000 + i);
    });
    inLista(store, c, vl(u"plati"), vl(u"id_plata"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"suma"), 5 + i % 200);
        o.insert(vl(u"data"), ziVolum(i));
        o.insert(vl(u"descriere"), vl(u"Cumpărături %1").arg(i + 1));
    });
    const QString s = vl(u"cantina_stoc");
    inLista(store, s, vl(u"furnizori"), vl(u"id_furnizor"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"%1 Agro SRL").arg(numeSintetic(i)));
        o.insert(vl(u"cui"), vl(u"RO%1").arg(41000000 + i));
    });
    inLista(store, s, vl(u"ingrediente"), vl(u"id_ingredient"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Ingredient %1 %2").arg(prenumeSintetic(i)).arg(i + 1));
        o.insert(vl(u"stoc_initial_miimi"), 1000 * (i % 50));
    });
    // Each entry brings its own synthetic ingredient (made just above, from the same first id).
    inLista(store, s, vl(u"intrari"), vl(u"id_intrare"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"data"), ziVolum(i));
        o.insert(vl(u"document"), vl(u"F %1").arg(20000 + i));
        o.insert(vl(u"linii"), QJsonArray{QJsonObject{{vl(u"id_ingredient"), kPrimulVolumListe + i},
                                                      {vl(u"cantitate"), 1 + i % 10},
                                                      {vl(u"pret_unitar"), 2.5}}});
    });
    inLista(store, s, vl(u"retete"), vl(u"id_reteta"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Rețeta %1 %2").arg(prenumeSintetic(i)).arg(i + 1));
    });
    const QString m = vl(u"cantina_meniu");
    inLista(store, m, vl(u"componente"), vl(u"id_componenta"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"denumire"), vl(u"Fel %1 %2").arg(prenumeSintetic(i)).arg(i + 1));
    });
    inLista(store, m, vl(u"meniuri"), vl(u"id_meniu"), n, [](QJsonObject &o, int i) {
        o.insert(vl(u"data"), ziVolum(i));
        o.insert(vl(u"titlu"), vl(u"Meniul %1").arg(i + 1));
    });
}

// The library's sets, funds and locations of the demo unit.
void volumBibliotecaListe(DemoStore &store, int n)
{
    QJsonObject doc = store.document(vl(u"biblioteca"));
    QJsonObject unitati = doc.value(vl(u"unitati")).toObject();
    const QString cheie = QString::number(kUnitateVolum);
    QJsonObject u = unitati.value(cheie).toObject();
    const QJsonArray titluri = u.value(vl(u"titluri")).toArray();
    u.insert(vl(u"seturi"), cuCopii(u.value(vl(u"seturi")).toArray(), vl(u"id_set"), n, {},
                                    [&titluri](QJsonObject &o, int i) {
                                        o.insert(vl(u"nume"), vl(u"Set %1 %2").arg(prenumeSintetic(i)).arg(i + 1));
                                        o.insert(vl(u"descriere"), vl(u"Bibliografia clasei %1").arg(1 + i % 12));
                                        QJsonArray ale;
                                        for (int k = 0; k < 3 && !titluri.isEmpty(); ++k)
                                            ale.append(titluri.at((i + k) % titluri.size())
                                                           .toObject()
                                                           .value(vl(u"id_titlu")));
                                        o.insert(vl(u"titluri"), ale);
                                    }));
    u.insert(vl(u"gestiuni"), cuCopii(u.value(vl(u"gestiuni")).toArray(), vl(u"id_gestiune"), n, {},
                                      [](QJsonObject &o, int i) {
                                          o.insert(vl(u"gestiune"), vl(u"Fond %1 %2").arg(prenumeSintetic(i)).arg(i + 1));
                                          o.insert(vl(u"responsabil"), numeSintetic(i));
                                      }));
    u.insert(vl(u"locatii"), cuCopii(u.value(vl(u"locatii")).toArray(), vl(u"id_locatie"), n, {},
                                     [](QJsonObject &o, int i) {
                                         o.insert(vl(u"camera"), vl(u"Sala %1").arg(1 + i / 100));
                                         o.insert(vl(u"raft"), QString::number(1 + i % 100));
                                     }));
    unitati.insert(cheie, u);
    doc.insert(vl(u"unitati"), unitati);
    store.setDocument(vl(u"biblioteca"), doc);
}

// The registry's departments list (a value list) of the demo unit.
void volumRegistruListe(DemoStore &store, int n)
{
    QJsonObject doc = store.document(vl(u"registru_conturi"));
    QJsonObject liste = doc.value(vl(u"liste")).toObject();
    liste.insert(vl(u"compartimente"),
                 cuCopii(liste.value(vl(u"compartimente")).toArray(), vl(u"id"), n, {}, [](QJsonObject &o, int i) {
                     o.insert(vl(u"denumire"), vl(u"Compartimentul %1 %2").arg(numeFamilieSintetic(i)).arg(i + 1));
                     o.insert(vl(u"folosit"), 0);
                 }));
    doc.insert(vl(u"liste"), liste);
    store.setDocument(vl(u"registru_conturi"), doc);
}

} // namespace

void volumListe(DemoStore &store, int n)
{
    volumContracteListe(store, n);
    volumCantinaListe(store, n);
    volumBibliotecaListe(store, n);
    volumRegistruListe(store, n);
}

} // namespace demo
