/*
 * Sends small batches of e-mails against the fixture's demo server and checks both what comes back
 * and what the server recorded. A batch case opens a mailing with lotNou(), hands its id to
 * trimiteLotCuProgres() and gets one JSON result for each message sent; the same list then feeds
 * the results dialog. stareLot() reads the server's store directly, so the closing of the mailing
 * is checked apart from the client. The store is not renewed between cases, which is why each case
 * looks up its own id.
 */
#include "screens/cadre_la_clase/trimitere_lot.h"

#include "cadre_la_clase_fixture.h"
#include "core/api_service.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"

#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;

namespace {

EmailDeTrimis mesajLot(int idCadru, const QString &nume, std::optional<QString> clasa = std::nullopt)
{
    EmailDeTrimis m;
    m.idCadru = idCadru;
    m.numeDestinatar = nume;
    m.adresaEmail = nume + u"@demo.ro"_s;
    m.denumireClasa = clasa;
    return m;
}

// With no warning the key is left out rather than set to an empty string. The text goes through
// fromUtf8 because callers pass diacritics, as in "Atenție".
QJsonObject rezultat(const char *stare, const char *avertisment = nullptr)
{
    QJsonObject r{{u"stare"_s, QString::fromUtf8(stare)}};
    if (avertisment)
        r.insert(u"avertisment"_s, QString::fromUtf8(avertisment));
    return r;
}

} // namespace

// A mailing sent message by message: results, stop, closing, and the dialogs.
class TstTrimitereLot : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // Parent of the dialogs under test. A new one for each case means that a lookup by object name
    // cannot find a dialog left from the case before.
    std::unique_ptr<QWidget> m_ecran;

    int lotNou() { return await(ApiService::instance().emailLotStart(u"corp"_s, 5, u"s"_s, u"informare"_s)); }
    QString stareLot(int idLot)
    {
        // An unknown id gives an empty string, so a mailing that was never stored fails the
        // comparison with "inchis".
        for (const QJsonValue &v : m_demo.server.store().document(u"cadre_clase"_s).value(u"loturi"_s).toArray())
            if (v.toObject().value(u"id_lot"_s).toInt() == idLot)
                return v.toObject().value(u"stare"_s).toString();
        return {};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(cadre_la_clase_test::intraCaSecretar()); }
    void init()
    {
        // A case may leave faults unused: the stop case sets five slow replies and consumes about
        // half. Left in place, they would answer the next case's messages.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_ecran = std::make_unique<QWidget>();
        m_ecran->resize(800, 600);
        m_ecran->show();
    }
    void cleanup() { m_ecran.reset(); }

    void sizes_data()
    {
        QTest::addColumn<qint64>("octeti");
        QTest::addColumn<QString>("text");
        QTest::newRow("512") << qint64(512) << u"512 B"_s;
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_s;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_s;
        QTest::newRow("1536") << qint64(1536) << u"1.5 KB"_s;
        // One byte under a megabyte. The unit is chosen from the byte count before rounding:
        // 1048575 / 1024 is 1023.999, shown with one decimal as 1024.0 KB.
        QTest::newRow("1048575") << qint64(1048575) << u"1024.0 KB"_s;
        QTest::newRow("1048576") << qint64(1048576) << u"1.00 MB"_s;
        QTest::newRow("4194304") << qint64(4194304) << u"4.00 MB"_s;
    }
    void sizes()
    {
        QFETCH(qint64, octeti);
        QFETCH(QString, text);
        QCOMPARE(formatMarime(octeti), text);
    }

    void resultsAndCounts()
    {
        const EmailDeTrimis m = mesajLot(201, u"Popa"_s, u"a V-a A"_s);
        // A reply without "stare" counts as failed, and the address and the class are then taken
        // from the message itself.
        const QJsonObject faraStare = rezultatTrimitere(m, QJsonObject{{u"eroare"_s, u"x"_s}});
        QCOMPARE(faraStare.value(u"stare"_s).toString(), u"esuat"_s);
        QCOMPARE(faraStare.value(u"email"_s).toString(), u"Popa@demo.ro"_s);
        QCOMPARE(faraStare.value(u"clasa"_s).toString(), u"a V-a A"_s);
        QVERIFY(!rezultatTrimitere(mesajLot(1, u"A"_s), rezultat("trimis")).contains(u"eroare"_s));
        QCOMPARE(rezultatTrimitere(mesajLot(1, u"A"_s), rezultat("trimis")).value(u"clasa"_s).toString(), u""_s);
        const QJsonObject esuat = rezultatEsuat(m, u"Eroare de rețea"_s);
        QVERIFY(!esuat.contains(u"avertisment"_s));
        // Six results: three "trimis", one "sarit", and two failures, because the unknown state
        // "altceva" is counted with "esuat". The warning that occurs twice is listed once, in the
        // order first met.
        const NumarareTrimitere n = numaraRezultate({rezultat("trimis", "Atenție"), rezultat("sarit"), rezultat("altceva"),
                                                     rezultat("trimis", "Atenție"), esuat, rezultat("trimis", "Alta")});
        QCOMPARE(n.trimise, 3);
        QCOMPARE(n.sarite, 1);
        QCOMPARE(n.esuate, 2);
        QCOMPARE(n.avertismente, (QStringList{u"Atenție"_s, u"Alta"_s}));
    }

    void emptyBatchStillClosesTheMailing()
    {
        const int lot = lotNou();
        const QList<QJsonObject> r = await(trimiteLotCuProgres(m_ecran.get(), ApiService::instance(), {}, lot));
        QVERIFY(r.isEmpty());
        QCOMPARE(stareLot(lot), u"inchis"_s);
        // The check is on visibility, since a closed dialog may still exist as a child of the
        // screen.
        for (auto *p : m_ecran->findChildren<DialogProgresLot *>())
            QVERIFY(!p->isVisible());
        QVERIFY(m_demo.server.last(u"email_trimite"_s).action.isEmpty());
        auto dialog = arataRezultateTrimitere(m_ecran.get(), r);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogRezultateTrimitere"_s);
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"sumarTrimitere"_s)->text(), u"Trimise: 0   ·   Eșuate: 0   ·   Sărite (fără email): 0"_s);
        kit::ListaCarduri *rezultate = lista_fixture::lista(d, u"listaRezultate"_s);
        QCOMPARE(rezultate->model()->rowCount(), 0);
        // No rows and no line in their place.
        const QLabel *gol = rezultate->findChild<QLabel *>(u"textGol"_s);
        QVERIFY(!gol || !gol->isVisible() || gol->text().isEmpty());
        apasa(d, u"inchideRezultate"_s);
        // The task ends when the dialog closes, so the button has to be pressed before waiting;
        // the other way round the wait would have nothing to end it.
        awaitVoid(std::move(dialog));
    }

    // A failed message is listed and the batch goes on; a skipped one counts apart.
    void failuresDoNotStopTheBatch()
    {
        const int lot = lotNou();
        // Only the first message meets this fault. The message in the body of the HTTP 500 reply
        // becomes that result's "eroare".
        m_demo.server.injectFault(u"email_trimite"_s, test_fixture::fault(500, R"({"success":false,"message":"SMTP indisponibil"})"));
        const QList<QJsonObject> r = await(trimiteLotCuProgres(
            m_ecran.get(), ApiService::instance(), {mesajLot(201, u"Popa"_s), mesajLot(203, u"Popa C"_s), mesajLot(205, u"Dumitru"_s)},
            lot));
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].value(u"stare"_s).toString(), u"esuat"_s);
        QCOMPARE(r[0].value(u"eroare"_s).toString(), u"SMTP indisponibil"_s);
        QCOMPARE(r[1].value(u"stare"_s).toString(), u"sarit"_s);
        QCOMPARE(r[2].value(u"stare"_s).toString(), u"trimis"_s);
        QCOMPARE(r[2].value(u"email"_s).toString(), u"elena.dumitru@demo.ro"_s);
        QCOMPARE(stareLot(lot), u"inchis"_s);
        auto dialog = arataRezultateTrimitere(m_ecran.get(), r);
        auto *d = dialogDeschis(m_ecran.get(), u"dialogRezultateTrimitere"_s);
        QCOMPARE(d->findChild<QLabel *>(u"sumarTrimitere"_s)->text(), u"Trimise: 1   ·   Eșuate: 1   ·   Sărite (fără email): 1"_s);
        // A card a message, in the order sent; the failure says why.
        kit::ListaCarduri *randuri = lista_fixture::lista(d, u"listaRezultate"_s);
        QCOMPARE(randuri->model()->rowCount(), 3);
        const QStringList icoane{randuri->model()->rand(0).icon, randuri->model()->rand(1).icon,
                                 randuri->model()->rand(2).icon};
        QCOMPARE(icoane, (QStringList{u"error"_s, u"remove_circle_outline"_s, u"check_circle"_s}));
        QVERIFY(lista_fixture::subtitluri(randuri).first().endsWith(u"—   SMTP indisponibil"_s));
        QCOMPARE(lista_fixture::subtitluri(randuri).last(), u"elena.dumitru@demo.ro"_s);
        apasa(d, u"inchideRezultate"_s);
        awaitVoid(std::move(dialog));
    }

    // Stopping lets the current message finish, starts no other, and closes the mailing; the
    // progress dialog closes itself only, never a dialog opened over it.
    void stopAfterTheCurrentMessage()
    {
        const int lot = lotNou();
        demo::Fault lent = test_fixture::fault(200, R"({"success":true,"data":{"stare":"trimis","email":"a@demo.ro"}})", 250);
        // The slow reply covers all five messages, which leaves time to read the progress line and
        // press stop while one is under way.
        lent.times = 5;
        m_demo.server.injectFault(u"email_trimite"_s, lent);
        QList<EmailDeTrimis> mesaje;
        for (int i = 0; i < 5; ++i)
            mesaje.append(mesajLot(201, u"Cadru%1"_s.arg(i + 1)));
        auto trimitere = trimiteLotCuProgres(m_ecran.get(), ApiService::instance(), mesaje, lot);
        auto *progres = dialogDeschis<DialogProgresLot>(m_ecran.get(), u"dialogProgresLot"_s);
        QVERIFY(progres);
        auto *linie = progres->findChild<QLabel *>(u"linieProgresLot"_s);
        QCOMPARE(linie->text(), u"0 / 5   ·   Cadru1"_s);
        // The line holds the number of finished messages and the name of the one being sent, so
        // two finished go with the third name.
        QTRY_COMPARE(linie->text(), u"2 / 5   ·   Cadru3"_s);
        QDialog altul(m_ecran.get());
        altul.setObjectName(u"altDialog"_s);
        altul.show();
        apasa(progres, u"opresteLot"_s);
        apasa(progres, u"opresteLot"_s); // pressing again changes nothing
        const QList<QJsonObject> r = await(std::move(trimitere));
        // The third message is normally under way when stop is pressed and then finishes, giving
        // three results. Two are accepted for a stop noticed before it is sent.
        QVERIFY(r.size() == 2 || r.size() == 3);
        QCOMPARE(stareLot(lot), u"inchis"_s);
        QVERIFY(altul.isVisible());
        QVERIFY(!progres->isVisible());
    }
};

QTEST_MAIN(TstTrimitereLot)
#include "tst_trimitere_lot.moc"
