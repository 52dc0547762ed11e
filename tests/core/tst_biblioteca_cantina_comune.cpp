/*
 * Writes records through the library's and the canteen's client operations and checks that the
 * other operations show them consistently. The write cases run one call from a table and then
 * compare what lists, cards and reports serve, the canteen ones as differences between a reading
 * before and one after. figuresAddUp() instead recomputes the served counts and totals from the
 * records behind them, in verificaBiblioteca() and verificaCantina(). Each case gets a new demo
 * server with the clock fixed at 14 December 2026, so ids, counts and dates can be written into
 * the tables. Money is compared as whole bani and stock as whole thousandths, which keeps
 * floating-point noise out of the comparisons.
 */
#include "core/api/api_biblioteca.h"
#include "core/api/api_cantina.h"
#include "demo_server/volum/volum.h"
#include "support/demo_fixture.h"

#include <QHash>
#include <QJsonArray>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// A record written through one of the library's or the canteen's operations, read back through
// every other operation that shows it; and every count and total those operations serve, set
// against the records they serve.
namespace {

// Both APIs share one virtual ApiCore, so an object has a single base URL and a single sign-in for
// the two sets of operations. The most derived class has to construct that base.
class ApiComune final : public ApiBiblioteca, public ApiCantina
{
public:
    explicit ApiComune(QString base) : ApiCore(std::move(base)) {}
};

// Takes an amount sent as text or as a number and gives whole bani: "19.90" and 19.9 both give
// 1990. Rounding matters, because 19.9 * 100 falls just under 1990 in binary and a plain cast
// would give 1989. A missing field or a text that is not a number gives 0.
qint64 bani(const QJsonValue &v)
{
    return qRound64((v.isString() ? v.toString().toDouble() : v.toDouble()) * 100);
}

// Quantities in thousandths, so 12.5 gives 12500. Unlike bani(), it reads JSON numbers only: a
// quantity served as text would count as 0.
qint64 miimi(const QJsonValue &v)
{
    return qRound64(v.toDouble() * 1000);
}

// The demo unit's readers, copies and titles the cases use.
constexpr int kAna = 1;
constexpr int kMarin = 4;          // holds the demo's loan of copy 106
constexpr int kInvManual = 109;    // the maths textbook, three copies on the shelf
constexpr int kTitluManual = 6;
constexpr int kInvEnigma = 106;
constexpr int kTitluEnigma = 4;
// The canteen's issued invoice with a part collected through the bank, and its ingredients.
constexpr int kFacturaPartiala = 2;
constexpr int kCartofi = 1;
constexpr int kLapte = 2;

// Has to be the day init() fixes the clock to, and to lie within the December 2026 bounds
// baniCantina() asks for; a record dated outside them would not show in the cash and bank figures.
const QString kAzi = u"2026-12-14"_s;

using Scriere = std::function<void(ApiComune &)>;

} // namespace

Q_DECLARE_METATYPE(Scriere)

class TstBibliotecaCantinaComune : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoFixture> m_demo;
    // Built with a reference to m_demo's server, so it must not outlive it.
    std::unique_ptr<test_fixture::AziFixat> m_azi;
    // Two clients because the sessions differ: one is opened for the library module, the other for
    // the canteen.
    std::unique_ptr<ApiComune> m_biblio;
    std::unique_ptr<ApiComune> m_cantina;

    ApiComune &biblio() { return *m_biblio; }
    ApiComune &cantina() { return *m_cantina; }

    // Adds the state filter only when one is given, so a report without it is asked for with its
    // type alone.
    QJsonObject raport(const QString &tip, const QString &stare = {})
    {
        net::Query q{{u"tip"_s, tip}};
        if (!stare.isEmpty())
            q.set({u"stare"_s, stare});
        return await(biblio().biblioRaport(std::move(q)));
    }

    // The newest loan of a copy in a list; empty when the list has none.
    static QJsonObject alCopiei(const QList<QJsonObject> &imprumuturi, int inventar)
    {
        // The scan goes on after a match, so with several loans of one copy the last in the list's
        // order wins.
        QJsonObject gasit;
        for (const QJsonObject &l : imprumuturi)
            if (l.value(u"inventar"_s).toInt() == inventar)
                gasit = l;
        return gasit;
    }
    // Reports serve their rows as a JSON array; this turns them into the list form, so that one
    // search serves both.
    static QJsonObject alCopiei(const QJsonArray &randuri, int inventar)
    {
        QList<QJsonObject> l;
        for (const QJsonValue &v : randuri)
            l.append(v.toObject());
        return alCopiei(l, inventar);
    }

    // Lists the titles with an empty search text and picks one by id. A title that is not there
    // gives an empty object, whose fields read as 0 or as empty text in the comparisons.
    QJsonObject titlu(int idTitlu)
    {
        for (const QJsonObject &t : await(biblio().biblioTitluri(QString())))
            if (t.value(u"id_titlu"_s).toInt() == idTitlu)
                return t;
        return {};
    }

    // The search may bring other copies as well, so the inventory number is compared again. Empty
    // when the copy is not found.
    QString stareCopiei(int inventar)
    {
        for (const QJsonObject &e : await(biblio().biblioExemplarCauta(QString::number(inventar))))
            if (e.value(u"inventar"_s).toInt() == inventar)
                return e.value(u"stare"_s).toString();
        return {};
    }

    // A title missing from the report counts as 0 loans, which is what deletedLoanLeavesNoTrace()
    // expects once the only loan is gone.
    int nrImprumuturiTitlu(int idTitlu)
    {
        for (const QJsonValue &v : raport(u"top_imprumutate"_s).value(u"randuri"_s).toArray())
            if (v.toObject().value(u"id_titlu"_s).toInt() == idTitlu)
                return v.toObject().value(u"nr_imprumuturi"_s).toInt();
        return 0;
    }

    // True when the report of copies that have not circulated lists this one.
    bool necirculata(int inventar)
    {
        return !alCopiei(raport(u"necirculate"_s).value(u"randuri"_s).toArray(), inventar).isEmpty();
    }

    // What the canteen's money views show, in bani: the issued invoices, the cash register of
    // the month and the bank receipts (the three registers' data), and the partly paid invoice.
    struct BaniCantina
    {
        int facturiEmise = 0;
        qint64 totalFacturat = 0;
        qint64 incasatPeFacturi = 0;
        qint64 incasariCasa = 0;
        qint64 platiCasa = 0;
        qint64 soldCasa = 0;
        qint64 incasariBanca = 0;
        // Belongs to invoice kFacturaPartiala alone, while the other fields are sums or counts
        // over several records.
        qint64 restFactura = 0;
    };

    // Takes a snapshot that canteenMoneyShowsEverywhere() reads before and after a write. The
    // figures come from separate operations on purpose: a receipt booked in one view but not in
    // another then shows as a difference in just one field.
    BaniCantina baniCantina()
    {
        BaniCantina b;
        for (const QJsonValue &v : await(cantina().cantinaFacturi(u"emisa"_s))) {
            ++b.facturiEmise;
            b.totalFacturat += bani(v.toObject().value(u"total"_s));
            b.incasatPeFacturi += bani(v.toObject().value(u"incasat"_s));
        }
        // The register and the bank receipts are asked for the same month, so their changes can be
        // set side by side.
        const QJsonObject registru = await(cantina().cantinaRegistruCasa(u"2026-12-01"_s, u"2026-12-31"_s));
        b.incasariCasa = bani(registru.value(u"total_incasari"_s));
        b.platiCasa = bani(registru.value(u"total_plati"_s));
        b.soldCasa = bani(registru.value(u"sold_final"_s));
        for (const QJsonValue &v : await(cantina().cantinaIncasari(u"banca"_s, u"2026-12-01"_s, u"2026-12-31"_s)))
            b.incasariBanca += bani(v.toObject().value(u"suma"_s));
        b.restFactura = bani(await(cantina().cantinaFacturaGet(kFacturaPartiala)).value(u"factura"_s).toObject().value(u"rest"_s));
        return b;
    }

    // Stock by ingredient id, in thousandths, read before and after a write.
    QHash<int, qint64> stocuri()
    {
        QHash<int, qint64> s;
        for (const QJsonValue &v : await(cantina().cantinaIngrediente()))
            s.insert(v.toObject().value(u"id_ingredient"_s).toInt(), miimi(v.toObject().value(u"stoc_curent"_s)));
        return s;
    }

    void verificaBiblioteca();
    void verificaCantina();

private Q_SLOTS:
    // Runs before each table row, not once per test, so no write is seen by the next row and the
    // demo's ids and amounts hold every time.
    void init()
    {
        m_demo = std::make_unique<DemoFixture>();
        m_azi = std::make_unique<test_fixture::AziFixat>(QDateTime(QDate(2026, 12, 14), QTime(10, 0)), m_demo->server);
        m_biblio = std::make_unique<ApiComune>(m_demo->baseUrl());
        m_biblio->setAuth(test_fixture::sesiuneUnitate(m_demo->server, 101, u"dd"_s, u"biblioteca"_s), u"dd"_s, UserType::veridan3);
        m_cantina = std::make_unique<ApiComune>(m_demo->baseUrl());
        m_cantina->setAuth(test_fixture::sesiuneUnitate(m_demo->server, 101, u"dd"_s, u"cantina"_s), u"dd"_s, UserType::veridan3);
    }
    void cleanup()
    {
        // The fixed clock goes first, as it was given the server that m_demo owns.
        m_azi.reset();
        m_demo.reset();
    }

    // A loan, a return or a reader's new name, read back in the reader's card (all the reader's
    // loans), the reader's own loans as the list finds them by name, the copy and its title,
    // and the reports.
    void libraryRecordShowsEverywhere_data()
    {
        // "scrie" does the write, and the remaining columns say whose loan of which copy to look
        // for and what state the views must show afterwards.
        QTest::addColumn<Scriere>("scrie");
        QTest::addColumn<int>("idClient");
        QTest::addColumn<QString>("numeClient");
        QTest::addColumn<int>("inventar");
        QTest::addColumn<int>("idTitlu");
        QTest::addColumn<QString>("stareImprumut");
        QTest::addColumn<QString>("stareCopie");
        QTest::addColumn<int>("disponibileTitlu");
        QTest::addColumn<int>("imprumuturiTitlu");

        // Three copies were on the shelf and one is lent, which leaves 2 available and 1 loan
        // counted for the title.
        QTest::newRow("loan") << Scriere([](ApiComune &a) { await(a.biblioImprumutNou(kAna, kInvManual)); })
                              << kAna << u"Georgescu Ana"_s << kInvManual << kTitluManual << u"activ"_s
                              << u"imprumutat"_s << 2 << 1;
        // The copy is named by its inventory number and the first argument is left empty. The
        // returned loan still counts for its title, so the last value stays 1 while the available
        // copies go from 0 to 1.
        QTest::newRow("return") << Scriere([](ApiComune &a) { await(a.biblioRetur(std::nullopt, kInvEnigma)); })
                                << kMarin << u"Marin Cristina"_s << kInvEnigma << kTitluEnigma << u"returnat"_s
                                << u"disponibil"_s << 1 << 1;
        // The copy's form sends back the state it showed; the return still frees the copy.
        QTest::newRow("return after the copy was edited") << Scriere([](ApiComune &a) {
            // The copy's record id, 107, and its inventory number, 106, are different keys. The
            // checks look copies up by inventory number.
            QJsonObject e{{u"id_exemplar"_s, 107}, {u"id_titlu"_s, kTitluEnigma}, {u"inventar"_s, kInvEnigma},
                          {u"regim"_s, u"imprumut"_s}, {u"stare"_s, u"imprumutat"_s}, {u"pret"_s, u"25.5"_s}};
            await(a.biblioExemplarSave(e));
            await(a.biblioRetur(std::nullopt, kInvEnigma));
        }) << kMarin << u"Marin Cristina"_s << kInvEnigma << kTitluEnigma << u"returnat"_s << u"disponibil"_s << 1 << 1;
        // The loan was made before the rename, so the new name has to show on a record that
        // already existed. The loan itself stays active and the copy stays out.
        QTest::newRow("reader renamed") << Scriere([](ApiComune &a) {
            QJsonObject c{{u"id_client"_s, kMarin}, {u"nume"_s, u"Marin-Pop"_s}, {u"prenume"_s, u"Cristina"_s}};
            await(a.biblioClientSave(c));
        }) << kMarin << u"Marin-Pop Cristina"_s << kInvEnigma << kTitluEnigma << u"activ"_s << u"imprumutat"_s << 0 << 1;
    }
    void libraryRecordShowsEverywhere()
    {
        QFETCH(Scriere, scrie);
        QFETCH(int, idClient);
        QFETCH(QString, numeClient);
        QFETCH(int, inventar);
        QFETCH(int, idTitlu);
        QFETCH(QString, stareImprumut);
        QFETCH(QString, stareCopie);
        QFETCH(int, disponibileTitlu);
        QFETCH(int, imprumuturiTitlu);
        scrie(biblio());

        // "toate" asks for returned loans too; without it the rows that return the copy would find
        // nothing here.
        const QJsonObject dinFisa = alCopiei(await(biblio().biblioImprumuturi(u"toate"_s, idClient)), inventar);
        QCOMPARE(dinFisa.value(u"stare_efectiva"_s).toString(), stareImprumut);
        QCOMPARE(dinFisa.value(u"nume_client"_s).toString(), numeClient);
        // The title's name on the loan is compared with the title's own record, so the table does
        // not repeat it.
        QCOMPARE(dinFisa.value(u"denumire_titlu"_s).toString(), titlu(idTitlu).value(u"titlu"_s).toString());
        // The loans list, searched by the reader's name, holds the loan while it is out.
        const QJsonObject dupaNume = alCopiei(await(biblio().biblioImprumuturi(QString(), std::nullopt, numeClient)), inventar);
        // Without a state filter the list leaves returned loans out. The search result must
        // therefore be empty exactly when the expected state is "returnat".
        QCOMPARE(dupaNume.isEmpty(), stareImprumut == u"returnat");

        QCOMPARE(stareCopiei(inventar), stareCopie);
        QCOMPARE(titlu(idTitlu).value(u"nr_disponibile"_s).toInt(), disponibileTitlu);

        // The same loan again, this time as the report serves it; it must agree with the reader's
        // card on name and state.
        const QJsonObject rand = alCopiei(raport(u"imprumuturi"_s).value(u"randuri"_s).toArray(), inventar);
        QCOMPARE(rand.value(u"nume_client"_s).toString(), numeClient);
        QCOMPARE(rand.value(u"stare_efectiva"_s).toString(), stareImprumut);
        // Filtering the report by the expected state must still find the loan, so the filter and
        // the state shown in the row agree.
        QCOMPARE(alCopiei(raport(u"imprumuturi"_s, stareImprumut).value(u"randuri"_s).toArray(), inventar).isEmpty(), false);
        QCOMPARE(nrImprumuturiTitlu(idTitlu), imprumuturiTitlu);
        // A copy that was lent once has circulated, even after its return.
        QVERIFY(!necirculata(inventar));
        const QJsonArray cititori = raport(u"cititori"_s).value(u"randuri"_s).toArray();
        QVERIFY(std::any_of(cititori.begin(), cititori.end(), [&](const QJsonValue &c) {
            return c.toObject().value(u"nume_complet"_s).toString() == numeClient;
        }));
    }

    // A deleted loan leaves no trace: the copy is on the shelf and the reports forget it.
    void deletedLoanLeavesNoTrace()
    {
        // The table knows the reader and the copy but not the loan's id, so it is looked up
        // through the reader's loans before the delete.
        const int id = alCopiei(await(biblio().biblioImprumuturi(u"toate"_s, kMarin)), kInvEnigma).value(u"id_imprumut"_s).toInt();
        awaitVoid(biblio().biblioImprumutSterge(id));
        // The whole list must be empty, not just free of this copy: it was the reader's only loan.
        QVERIFY(await(biblio().biblioImprumuturi(u"toate"_s, kMarin)).isEmpty());
        QCOMPARE(stareCopiei(kInvEnigma), u"disponibil"_s);
        QCOMPARE(titlu(kTitluEnigma).value(u"nr_disponibile"_s).toInt(), 1);
        QCOMPARE(nrImprumuturiTitlu(kTitluEnigma), 0);
        // Here the report does list the copy, the opposite of what a returned loan gives. Deleting
        // removes the loan from the history, while returning keeps it.
        QVERIFY(necirculata(kInvEnigma));
    }

    // A receipt, a payout, an invoice issued or reversed: what the invoices, the cash register
    // and the bank receipts show moves by the record's amount, each in its own place only.
    void canteenMoneyShowsEverywhere_data()
    {
        // The numeric columns are expected changes, not absolute figures, with money in bani. Qt
        // Test checks each value's type against its column, hence the LL suffix for the qint64
        // ones.
        QTest::addColumn<Scriere>("scrie");
        QTest::addColumn<int>("facturiEmise");
        QTest::addColumn<qint64>("facturat");
        QTest::addColumn<qint64>("incasatPeFacturi");
        QTest::addColumn<qint64>("incasariCasa");
        QTest::addColumn<qint64>("platiCasa");
        QTest::addColumn<qint64>("incasariBanca");
        QTest::addColumn<qint64>("restFactura");

        // Builds a receipt of 50.25 on the partly paid invoice for the given channel. The channel
        // is captured by value because the callable runs long after this function has returned.
        const auto incasare = [](const QString &canal) {
            return Scriere([canal](ApiComune &a) {
                QJsonObject i{{u"id_factura"_s, kFacturaPartiala}, {u"suma"_s, u"50.25"_s}, {u"canal"_s, canal},
                              {u"data"_s, kAzi}, {u"doc_extern"_s, u"OP 77"_s}};
                await(a.cantinaIncasareSave(i));
            });
        };
        // Both channels raise the invoice's collected sum by 5025 and lower its rest by as much.
        // "numerar" moves the cash register and leaves the bank receipts alone, and "banca" does
        // the reverse.
        QTest::newRow("cash receipt") << incasare(u"numerar"_s) << 0 << 0LL << 5025LL << 5025LL << 0LL << 0LL << -5025LL;
        QTest::newRow("bank receipt") << incasare(u"banca"_s) << 0 << 0LL << 5025LL << 0LL << 0LL << 5025LL << -5025LL;
        // A payout touches no invoice. It adds 1990 to the register's payments, and the balance is
        // expected to fall by the same 1990.
        QTest::newRow("payout") << Scriere([](ApiComune &a) {
            QJsonObject p{{u"suma"_s, u"19.90"_s}, {u"data"_s, kAzi}, {u"descriere"_s, u"Sare"_s}};
            await(a.cantinaCasaPlataSave(p));
        }) << 0 << 0LL << 0LL << 0LL << 1990LL << 0LL << 0LL;
        // 3 × 12.35 = 37.05, and 9 % of it 3.33.
        QTest::newRow("invoice issued") << Scriere([](ApiComune &a) {
            // The tax, 3.3345, is rounded to 3.33 before it is added, so the invoice moves the
            // total by 3705 + 333 = 4038 bani. Nothing is collected on it yet, and the cash and
            // bank columns stay at 0.
            QJsonObject f{{u"id_client"_s, 1}, {u"stare"_s, u"emisa"_s}, {u"serie"_s, u"CANT"_s}, {u"data_factura"_s, kAzi},
                          {u"linii"_s, QJsonArray{QJsonObject{{u"denumire"_s, u"Masă"_s}, {u"cantitate"_s, 3},
                                                              {u"pret_unitar"_s, u"12.35"_s}, {u"cota_tva"_s, 9}}}}};
            await(a.cantinaFacturaSave(f));
        }) << 1 << 4038LL << 0LL << 0LL << 0LL << 0LL << 0LL;
        // One more issued invoice together with -33400 bani means that a reversal adds an invoice
        // with a negative total and leaves the original among the issued ones. The original's rest
        // does not change.
        QTest::newRow("invoice reversed") << Scriere([](ApiComune &a) { await(a.cantinaFacturaStorno(kFacturaPartiala)); })
                                          << 1 << -33400LL << 0LL << 0LL << 0LL << 0LL << 0LL;
    }
    void canteenMoneyShowsEverywhere()
    {
        QFETCH(Scriere, scrie);
        QFETCH(int, facturiEmise);
        QFETCH(qint64, facturat);
        QFETCH(qint64, incasatPeFacturi);
        QFETCH(qint64, incasariCasa);
        QFETCH(qint64, platiCasa);
        QFETCH(qint64, incasariBanca);
        QFETCH(qint64, restFactura);
        // Both snapshots must lie right around the write, since any other change between them
        // would be taken for its effect.
        const BaniCantina inainte = baniCantina();
        scrie(cantina());
        const BaniCantina dupa = baniCantina();
        QCOMPARE(dupa.facturiEmise - inainte.facturiEmise, facturiEmise);
        QCOMPARE(dupa.totalFacturat - inainte.totalFacturat, facturat);
        QCOMPARE(dupa.incasatPeFacturi - inainte.incasatPeFacturi, incasatPeFacturi);
        QCOMPARE(dupa.incasariCasa - inainte.incasariCasa, incasariCasa);
        QCOMPARE(dupa.platiCasa - inainte.platiCasa, platiCasa);
        // The balance has no column of its own: it must move by receipts less payments, for
        // example 0 - 1990 = -1990 for the payout.
        QCOMPARE(dupa.soldCasa - inainte.soldCasa, incasariCasa - platiCasa);
        QCOMPARE(dupa.incasariBanca - inainte.incasariBanca, incasariBanca);
        QCOMPARE(dupa.restFactura - inainte.restFactura, restFactura);
    }

    // An entry, a change or removal of it, or a production moves the ingredients' stock by
    // exactly its quantities.
    void stockFollowsItsMovements_data()
    {
        // Expected stock changes in thousandths for the two ingredients the writes touch; the rest
        // are checked to stay as they were.
        QTest::addColumn<Scriere>("scrie");
        QTest::addColumn<qint64>("cartofi");
        QTest::addColumn<qint64>("lapte");

        // Saves an entry of one potato line and gives back its id, which the "entry changed" row
        // needs to save over it. The rows capture this lambda by value, as they run after this
        // function has returned.
        const auto intrare = [](ApiComune &a, const QJsonValue &cantitate) {
            QJsonObject i{{u"data"_s, kAzi}, {u"document"_s, u"F 9"_s},
                          {u"linii"_s, QJsonArray{QJsonObject{{u"id_ingredient"_s, kCartofi}, {u"cantitate"_s, cantitate},
                                                              {u"pret_unitar"_s, u"2.40"_s}}}}};
            return await(a.cantinaIntrareSave(i));
        };
        QTest::newRow("entry") << Scriere([intrare](ApiComune &a) { intrare(a, u"12.5"_s); }) << 12500LL << 0LL;
        // Saving over an entry has to take its old lines back before adding the new ones. The 12.5
        // of potatoes come in and go out again, a net 0, and the 4 of milk remain as 4000.
        QTest::newRow("entry changed") << Scriere([intrare](ApiComune &a) {
            const int id = intrare(a, u"12.5"_s);
            QJsonObject i{{u"id_intrare"_s, id}, {u"data"_s, kAzi},
                          {u"linii"_s, QJsonArray{QJsonObject{{u"id_ingredient"_s, kLapte}, {u"cantitate"_s, 4},
                                                              {u"pret_unitar"_s, 6}}}}};
            await(a.cantinaIntrareSave(i));
        }) << 0LL << 4000LL;
        // Entry 1 is the demo's own. Deleting it takes its 25 of potatoes out of the stock.
        QTest::newRow("entry deleted") << Scriere([](ApiComune &a) { awaitVoid(a.cantinaIntrareSterge(1)); })
                                       << -25000LL << 0LL;
        // The mash's 2 kg and 1.1 l for 10 portions, taken for 15.
        QTest::newRow("production") << Scriere([](ApiComune &a) { await(a.cantinaRetetaProduce(1, 15, kAzi)); })
                                    << -3000LL << -1650LL;
    }
    void stockFollowsItsMovements()
    {
        QFETCH(Scriere, scrie);
        QFETCH(qint64, cartofi);
        QFETCH(qint64, lapte);
        const QHash<int, qint64> inainte = stocuri();
        scrie(cantina());
        const QHash<int, qint64> dupa = stocuri();
        // In the production row the recipe is scaled by 15 / 10: 2 * 1.5 = 3 gives -3000 and 1.1 *
        // 1.5 = 1.65 gives -1650.
        QCOMPARE(dupa.value(kCartofi) - inainte.value(kCartofi), cartofi);
        QCOMPARE(dupa.value(kLapte) - inainte.value(kLapte), lapte);
        // Catches a write that moves the wrong ingredient. One that vanished from the second
        // reading would read as 0 and fail here unless its stock had been 0.
        for (auto it = inainte.begin(); it != inainte.end(); ++it)
            if (it.key() != kCartofi && it.key() != kLapte)
                QCOMPARE(dupa.value(it.key()), it.value());
    }

    // Every count and total served equals what the records served with it add up to, on the
    // demo's data, with the volume seeded, and after a day's work.
    void figuresAddUp_data()
    {
        // "volum" is the amount of extra records to seed, and "lucru" tells whether a few writes
        // are made before the figures are checked.
        QTest::addColumn<int>("volum");
        QTest::addColumn<bool>("lucru");
        QTest::newRow("demo data") << 0 << false;
        QTest::newRow("volume") << 40 << false;
        QTest::newRow("after work") << 0 << true;
    }
    void figuresAddUp()
    {
        QFETCH(int, volum);
        QFETCH(bool, lucru);
        demo::seedVolum(m_demo->server.store(), volum);
        // The writes cover figures that can drift apart: loan counts and free copies, a
        // reservation on the title whose copy has just come back, collected sums, a reversed
        // invoice with its negative total, and stock.
        if (lucru) {
            await(biblio().biblioImprumutNou(kAna, kInvManual));
            await(biblio().biblioRetur(std::nullopt, kInvEnigma));
            await(biblio().biblioRezervareNou(kAna, kTitluEnigma));
            QJsonObject i{{u"id_factura"_s, kFacturaPartiala}, {u"suma"_s, 10}, {u"canal"_s, u"numerar"_s}, {u"data"_s, kAzi}};
            await(cantina().cantinaIncasareSave(i));
            await(cantina().cantinaFacturaStorno(1));
            await(cantina().cantinaRetetaProduce(1, 5, kAzi));
        }
        verificaBiblioteca();
        // A failed QCOMPARE in a helper returns from that helper only. Without this check the
        // canteen part would still run after the library part had failed.
        if (QTest::currentTestFailed())
            return;
        verificaCantina();
    }
};

// Fills hashes from the detailed rows in one pass and then holds the summary reports against them.
// The order matters: the free copies gathered in the first loop are needed for the reservations,
// and the inventory register feeds the author catalogue and the fund report.
void TstBibliotecaCantinaComune::verificaBiblioteca()
{
    // Titles: their copies and those free to lend, as the title's own copies show them.
    QHash<int, int> disponibile;
    for (const QJsonObject &t : await(biblio().biblioTitluri(QString()))) {
        const int id = t.value(u"id_titlu"_s).toInt();
        const QJsonArray copii = await(biblio().biblioTitluGet(id)).value(u"exemplare"_s).toArray();
        int libere = 0;
        for (const QJsonValue &v : copii) {
            const QJsonObject e = v.toObject();
            // A copy counts as free when its state is "disponibil", it is not marked "casat" and
            // it is not kept for the reading room. If the server's rule for nr_disponibile
            // changes, this condition has to change with it.
            libere += e.value(u"stare"_s).toString() == u"disponibil" && e.value(u"casat"_s).toInt() == 0
                           && e.value(u"regim"_s).toString() != u"sala_lectura"
                ? 1
                : 0;
        }
        QCOMPARE(t.value(u"nr_exemplare"_s).toInt(), copii.size());
        QCOMPARE(t.value(u"nr_disponibile"_s).toInt(), libere);
        disponibile.insert(id, libere);
    }
    // A copy is lent exactly while a loan not returned holds it.
    QHash<int, QString> stareLaInventar;
    QHash<int, int> exemplareTitlu;
    QHash<QString, std::pair<int, qint64>> fond;   // gestiune -> (copies, value in bani)
    for (const QJsonValue &v : raport(u"registru_inventar"_s).value(u"randuri"_s).toArray()) {
        const QJsonObject e = v.toObject();
        stareLaInventar.insert(e.value(u"inventar"_s).toInt(), e.value(u"stare"_s).toString());
        ++exemplareTitlu[e.value(u"id_titlu"_s).toInt()];
        // operator[] creates a pair of zeros for a new gestiune, so the first copy needs no
        // special case. The reference is used before the next insertion, which could invalidate
        // it.
        std::pair<int, qint64> &g = fond[e.value(u"gestiune"_s).toString()];
        ++g.first;
        g.second += bani(e.value(u"pret"_s));
    }
    QHash<int, int> imprumuturiTitlu;
    QSet<int> scoase;
    for (const QJsonValue &v : raport(u"imprumuturi"_s).value(u"randuri"_s).toArray()) {
        const QJsonObject l = v.toObject();
        ++imprumuturiTitlu[l.value(u"id_titlu"_s).toInt()];
        // Any state other than "returnat" counts as still out, so no list of the open states is
        // needed here.
        if (l.value(u"stare"_s).toString() != u"returnat")
            scoase.insert(l.value(u"inventar"_s).toInt());
    }
    // Goes by inventory number from the open loans to the register: a copy held by one must read
    // "imprumutat" there.
    for (auto it = stareLaInventar.begin(); it != stareLaInventar.end(); ++it)
        if (scoase.contains(it.key()))
            QCOMPARE(it.value(), u"imprumutat"_s);
    // value() gives 0 for a title without loans, so the report may list such titles as long as it
    // shows 0 for them.
    for (const QJsonValue &v : raport(u"top_imprumutate"_s).value(u"randuri"_s).toArray())
        QCOMPARE(v.toObject().value(u"nr_imprumuturi"_s).toInt(), imprumuturiTitlu.value(v.toObject().value(u"id_titlu"_s).toInt()));
    for (const QJsonValue &v : raport(u"catalog_autor"_s).value(u"randuri"_s).toArray())
        QCOMPARE(v.toObject().value(u"nr_exemplare"_s).toInt(), exemplareTitlu.value(v.toObject().value(u"id_titlu"_s).toInt()));
    for (const QJsonValue &v : raport(u"fond_gestiune"_s).value(u"randuri"_s).toArray()) {
        const std::pair<int, qint64> g = fond.value(v.toObject().value(u"gestiune"_s).toString());
        QCOMPARE(v.toObject().value(u"nr_exemplare"_s).toInt(), g.first);
        // Prices were turned into bani copy by copy and added as integers, so the fund's value
        // must match to the last ban.
        QCOMPARE(bani(v.toObject().value(u"valoare"_s)), g.second);
    }
    for (const QJsonObject &r : await(biblio().biblioRezervari(u"toate"_s))) {
        // The availability shown beside a reservation must equal the free copies counted from the
        // title's own card at the top.
        QCOMPARE(r.value(u"disp"_s).toInt(), disponibile.value(r.value(u"id_titlu"_s).toInt()));
        QVERIFY(!r.value(u"nume_client"_s).toString().isEmpty());
    }
    // Reads each set whole, because the list gives only the number of its titles.
    for (const QJsonObject &s : await(biblio().biblioSeturi()))
        QCOMPARE(s.value(u"nr_titluri"_s).toInt(),
                 await(biblio().biblioSetGet(s.value(u"id_set"_s).toInt())).value(u"titluri"_s).toArray().size());
}

// Works through invoices, cash register, entries, recipes and payers in turn, rebuilding each
// served figure from the rows beneath it. The lists are checked for every record, while the detail
// reads, one more request each, are cut to a sample among ids from 100000 up.
void TstBibliotecaCantinaComune::verificaCantina()
{
    // Invoices: totals from their lines, what was collected from the receipts.
    QHash<int, qint64> incasat;
    // Receipts are added up by invoice before the invoices are read. An invoice without receipts
    // then reads as 0, so its rest must equal its total.
    for (const QJsonValue &v : await(cantina().cantinaIncasari(QString())))
        incasat[v.toObject().value(u"id_factura"_s).toInt()] += bani(v.toObject().value(u"suma"_s));
    for (const QJsonValue &v : await(cantina().cantinaFacturi(QString()))) {
        const QJsonObject f = v.toObject();
        const int id = f.value(u"id_factura"_s).toInt();
        const qint64 total = bani(f.value(u"total"_s));
        QCOMPARE(total, bani(f.value(u"total_fara_tva"_s)) + bani(f.value(u"total_tva"_s)));
        QCOMPARE(bani(f.value(u"incasat"_s)), incasat.value(id));
        QCOMPARE(bani(f.value(u"rest"_s)), total - incasat.value(id));
        // A reversal has a negative total, and 0 collected is already more than that, so the limit
        // is checked for positive totals only.
        if (total > 0)
            QVERIFY2(incasat.value(id) <= total, qPrintable(u"factura %1"_s.arg(id)));
        // Below 100000 every invoice is read whole; from there on, only ids ending in 0 are, so
        // 100010 is read and 100011 skipped. The checks above this line have already run for both.
        if (id >= 100000 && id % 10 != 0)
            continue;   // of the volume's invoices, a sample is read whole
        qint64 fara = 0;
        qint64 tva = 0;
        for (const QJsonValue &l : await(cantina().cantinaFacturaGet(id)).value(u"linii"_s).toArray()) {
            const qint64 valoare = bani(l.toObject().value(u"valoare_fara_tva"_s));
            // Each line is rounded to bani on its own, as in 3 * 12.35 = 37.05, which gives 3705.
            // The invoice's total is the sum of the rounded lines, which can differ from rounding
            // the sum once.
            QCOMPARE(valoare, qRound64(l.toObject().value(u"cantitate"_s).toDouble() * l.toObject().value(u"pret_unitar"_s).toDouble() * 100));
            fara += valoare;
            tva += bani(l.toObject().value(u"valoare_tva"_s));
        }
        QCOMPARE(bani(f.value(u"total_fara_tva"_s)), fara);
        QCOMPARE(bani(f.value(u"total_tva"_s)), tva);
    }
    // The cash register: the cash receipts and payouts, with the balance after each.
    const QJsonObject registru = await(cantina().cantinaRegistruCasa(QString(), QString()));
    // The running balance starts from the served opening balance and is carried from row to row,
    // so the check depends on the movements coming in the register's order.
    qint64 sold = bani(registru.value(u"sold_initial"_s));
    qint64 intrat = 0;
    qint64 iesit = 0;
    for (const QJsonValue &v : registru.value(u"miscari"_s).toArray()) {
        const QJsonObject m = v.toObject();
        const qint64 suma = bani(m.value(u"suma"_s));
        (m.value(u"tip"_s).toString() == u"incasare" ? intrat : iesit) += suma;
        // The sign comes from the type, since amounts are served as positive for both kinds:
        // anything other than "incasare" lowers the balance.
        sold += m.value(u"tip"_s).toString() == u"incasare" ? suma : -suma;
        QCOMPARE(bani(m.value(u"sold"_s)), sold);
    }
    qint64 numerar = 0;
    for (const QJsonValue &v : await(cantina().cantinaIncasari(u"numerar"_s)))
        numerar += bani(v.toObject().value(u"suma"_s));
    QCOMPARE(bani(registru.value(u"total_incasari"_s)), intrat);
    // Ties the register to a second source: its receipts must equal the cash receipts listed on
    // their own, both asked for without date bounds.
    QCOMPARE(intrat, numerar);
    QCOMPARE(bani(registru.value(u"total_plati"_s)), iesit);
    // After the last movement the running balance is the closing one; without movements it must
    // equal the opening balance.
    QCOMPARE(bani(registru.value(u"sold_final"_s)), sold);
    // Entries: their totals from their lines; recipes: their costs from the reference prices.
    for (const QJsonValue &v : await(cantina().cantinaIntrari())) {
        const int id = v.toObject().value(u"id_intrare"_s).toInt();
        if (id >= 100000 && id % 10 != 0)
            continue;
        // Unlike the invoice lines, an entry's lines are added unrounded and rounded once at the
        // end. Rounding each line here could miss the served total by a few bani.
        double suma = 0;
        for (const QJsonValue &l : await(cantina().cantinaIntrareGet(id)).value(u"linii"_s).toArray())
            suma += l.toObject().value(u"cantitate"_s).toDouble() * l.toObject().value(u"pret_unitar"_s).toDouble();
        QCOMPARE(bani(v.toObject().value(u"total"_s)), qRound64(suma * 100));
    }
    // Recipes carry quantities but no prices of their own in this sum, so the ingredients'
    // reference prices are gathered first.
    QHash<int, double> preturi;
    for (const QJsonValue &v : await(cantina().cantinaIngrediente()))
        preturi.insert(v.toObject().value(u"id_ingredient"_s).toInt(), v.toObject().value(u"pret_referinta"_s).toDouble());
    for (const QJsonValue &v : await(cantina().cantinaRetete())) {
        const int id = v.toObject().value(u"id_reteta"_s).toInt();
        if (id >= 100000 && id % 10 != 0)
            continue;
        const QJsonObject r = await(cantina().cantinaRetetaGet(id));
        // An ingredient missing from the price list adds 0 to the cost. The sum is rounded once
        // and must match the cost in both the recipe list and the recipe's own card.
        double cost = 0;
        for (const QJsonValue &l : r.value(u"linii"_s).toArray())
            cost += l.toObject().value(u"cantitate"_s).toDouble() * preturi.value(l.toObject().value(u"id_ingredient"_s).toInt());
        QCOMPARE(bani(v.toObject().value(u"cost_total"_s)), qRound64(cost * 100));
        QCOMPARE(bani(r.value(u"cost_total"_s)), qRound64(cost * 100));
    }
    // Payers: their pupils counted from the pupils listed.
    const QJsonObject elevi = await(cantina().cantinaRaportClientiElevi());
    // Counts the pupils under each payer, so a pupil listed with two payers counts twice in
    // total_elevi.
    int total = 0;
    for (const QJsonValue &v : elevi.value(u"clienti"_s).toArray())
        total += int(v.toObject().value(u"elevi"_s).toArray().size());
    QCOMPARE(elevi.value(u"total_elevi"_s).toInt(), total);
    QCOMPARE(elevi.value(u"total_clienti"_s).toInt(), int(elevi.value(u"clienti"_s).toArray().size()));
    for (const QJsonValue &v : await(cantina().cantinaClienti())) {
        const int id = v.toObject().value(u"id_client"_s).toInt();
        if (id >= 100000 && id % 10 != 0)
            continue;
        // The number in the payer list must equal the pupils on the payer's own card, with the
        // same sampling of high ids as above.
        QCOMPARE(v.toObject().value(u"nr_elevi"_s).toInt(),
                 int(await(cantina().cantinaClientGet(id)).value(u"elevi"_s).toArray().size()));
    }
}

QTEST_MAIN(TstBibliotecaCantinaComune)
#include "tst_biblioteca_cantina_comune.moc"
