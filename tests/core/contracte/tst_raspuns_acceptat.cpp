/*
 * Passes each sample reply through acceptat for the verdict, textRefuz for the text and
 * cereAcceptat, which either returns quietly or throws ApiMesajError with that same text, so the
 * three must agree on every row.
 */
#include "foundation/api_errors.h"
#include "core/contracte/raspuns_acceptat.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

class TstRaspunsAcceptat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raspunsuri_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("acceptat");
        QTest::addColumn<QString>("refuz");
        // textRefuz does not look at the verdict: an accepted reply still gives back its message,
        // here Salvat, so the text alone never tells whether the reply was refused.
        QTest::newRow("acceptat") << u"{\"success\":true,\"message\":\"Salvat\"}"_s << true << u"Salvat"_s;
        QTest::newRow("refuz cu mesaj") << u"{\"success\":false,\"message\":\"Număr folosit\"}"_s << false
                                        << u"Număr folosit"_s;
        QTest::newRow("refuz fără mesaj") << u"{\"success\":false}"_s << false << u"Eroare"_s;
        // An empty message counts as a missing one; both end in the default text Eroare.
        QTest::newRow("mesaj gol") << u"{\"success\":false,\"message\":\"\"}"_s << false << u"Eroare"_s;
        // Only a JSON true says yes: a text or a number is a refusal.
        QTest::newRow("success text") << u"{\"success\":\"true\"}"_s << false << u"Eroare"_s;
        QTest::newRow("success 1") << u"{\"success\":1}"_s << false << u"Eroare"_s;
        // Without a success key the reply is refused, yet its message is kept and shown.
        QTest::newRow("fără success") << u"{\"message\":\"Sesiune expirată\"}"_s << false << u"Sesiune expirată"_s;
    }

    void raspunsuri()
    {
        QFETCH(QString, json);
        QFETCH(bool, acceptat);
        QFETCH(QString, refuz);
        const QJsonObject raspuns = obj(json.toUtf8().constData());
        QCOMPARE(contracte::acceptat(raspuns), acceptat);
        QCOMPARE(contracte::textRefuz(raspuns), refuz);
        // Acceptance is proved by the call returning at all, since an exception leaving the slot
        // fails the row.
        if (acceptat) {
            contracte::cereAcceptat(raspuns);
            return;
        }
        try {
            contracte::cereAcceptat(raspuns);
            QFAIL("a refusal must throw");
        } catch (const ApiMesajError &e) {
            QCOMPARE(e.message(), refuz);
        }
    }
};

QTEST_MAIN(TstRaspunsAcceptat)
#include "tst_raspuns_acceptat.moc"
