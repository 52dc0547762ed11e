/*
 * Runs a request on behalf of a screen through a reply and a refusal, with the screen alive or
 * destroyed before either arrives. A held reply object keeps the request coroutine suspended until
 * its signal. The test then compares the optional that comes back and the error texts collected by
 * the callback with the data row.
 */
#include "widgets/raspuns_ecran.h"

#include "foundation/api_errors.h"
#include "support/demo_fixture.h"

#include <QTest>
#include <QWidget>

#include <memory>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

// A reply the test lets go when it chooses: a number, or a refusal with its text.
class RaspunsTinut final : public QObject
{
    Q_OBJECT
public:
    void trimite(int valoare)
    {
        // Stored before the signal, because the waiting coroutine reads it once the signal resumes
        // it.
        m_valoare = valoare;
        Q_EMIT sosit();
    }
    void refuza(QString text)
    {
        m_refuz = std::move(text);
        Q_EMIT sosit();
    }

    int m_valoare = 0;
    std::optional<QString> m_refuz;

Q_SIGNALS:
    void sosit();
};

namespace {

// The shared pointer is taken by value, so the coroutine frame keeps the sender alive while it
// waits.
QCoro::Task<int> cerereTinuta(std::shared_ptr<RaspunsTinut> raspuns)
{
    co_await qCoro(raspuns.get(), &RaspunsTinut::sosit);
    if (raspuns->m_refuz)
        throw ApiMesajError(*raspuns->m_refuz);
    co_return raspuns->m_valoare;
}

} // namespace

// A screen's request that the screen may outlive or not: the reply, the failure told once,
// nothing told to a screen that closed meanwhile.
class TstRaspunsEcran : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raspunsulSauEsecul_data()
    {
        QTest::addColumn<bool>("refuz");
        QTest::addColumn<bool>("inchisInainte");
        QTest::addColumn<std::optional<int>>("asteptat");
        QTest::addColumn<QStringList>("spuse");

        QTest::newRow("reply") << false << false << std::optional<int>(7) << QStringList();
        QTest::newRow("refusal told") << true << false << std::optional<int>() << QStringList{u"Refuzat"_s};
        // The 7 is still sent, but with the screen gone the caller gets an empty optional and no
        // text.
        QTest::newRow("reply to a closed screen") << false << true << std::optional<int>() << QStringList();
        QTest::newRow("refusal to a closed screen") << true << true << std::optional<int>() << QStringList();
    }

    void raspunsulSauEsecul()
    {
        QFETCH(bool, refuz);
        QFETCH(bool, inchisInainte);
        QFETCH(std::optional<int>, asteptat);
        QFETCH(QStringList, spuse);

        auto ecran = std::make_unique<QWidget>();
        auto raspuns = std::make_shared<RaspunsTinut>();
        QStringList erori;
        // The request must already be waiting when the reply is released below: a signal emitted
        // with no listener is lost, and the final await would not end.
        auto sarcina = kit::raspunsPentru(ecran.get(), cerereTinuta(raspuns),
                                                     [&erori](const std::exception &e) { erori.append(mesajEroare(e)); });
        if (inchisInainte)
            ecran.reset();
        if (refuz)
            raspuns->refuza(u"Refuzat"_s);
        else
            raspuns->trimite(7);
        const std::optional<int> primit = await(std::move(sarcina));

        QCOMPARE(primit, asteptat);
        QCOMPARE(erori, spuse);
    }
};

QTEST_MAIN(TstRaspunsEcran)
#include "tst_raspuns_ecran.moc"
