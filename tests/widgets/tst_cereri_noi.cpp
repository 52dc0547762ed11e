/*
 * Drives kit::CereriNoi through a small list screen whose replies the test releases by hand.
 * EcranCereriNoi::incarca takes a queued reply, shows the loading page and waits in
 * m_cereri.asteapta, which runs one of its two callbacks, or neither when the load is outdated or
 * the screen is gone. trimite or esueaza wakes the waiting request, so a test chooses the order of
 * the answers. A reply must be queued before its load starts, and the load must be started before
 * the reply is released, since the signal is not kept for later.
 */
#include "widgets/cereri_noi.h"

#include "foundation/api_errors.h"
#include "support/lista_fixture.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <deque>
#include <memory>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

// One reply the test lets go when it chooses: its rows, or a failure with its text.
class RaspunsCereriNoi final : public QObject
{
    Q_OBJECT
public:
    // The rows are stored before the signal goes out, because the request that wakes on it reads
    // m_randuri.
    void trimite(QStringList randuri)
    {
        m_randuri = std::move(randuri);
        Q_EMIT sosit();
    }
    void esueaza(QString text)
    {
        m_esec = std::move(text);
        Q_EMIT sosit();
    }

    QStringList m_randuri;
    // Unset means success; once set, even to an empty text, the request throws instead of
    // returning rows.
    std::optional<QString> m_esec;

Q_SIGNALS:
    void sosit();
};

// Takes the shared pointer by value, so the coroutine itself keeps the sender of the signal alive
// while it is suspended.
QCoro::Task<QStringList> cerereCereriNoi(std::shared_ptr<RaspunsCereriNoi> raspuns)
{
    co_await qCoro(raspuns.get(), &RaspunsCereriNoi::sosit);
    if (raspuns->m_esec)
        throw ApiMesajError(*raspuns->m_esec);
    co_return raspuns->m_randuri;
}

QCoro::Task<> cerereFaraRaspunsCereriNoi(std::shared_ptr<RaspunsCereriNoi> raspuns)
{
    co_await qCoro(raspuns.get(), &RaspunsCereriNoi::sosit);
    if (raspuns->m_esec)
        throw ApiMesajError(*raspuns->m_esec);
}

// A list screen as the screens build it: the pages, a card list, one load at a time counting.
class EcranCereriNoi final : public QWidget
{
    Q_OBJECT
public:
    // The counter belongs to the test and must outlive the screen, as it is read after the screen
    // has been destroyed.
    explicit EcranCereriNoi(int *umpleri)
        : m_umpleri(umpleri)
    {
        auto *root = new QVBoxLayout(this);
        // The retry button comes through here and takes a reply from the queue like any other
        // load, so a test that presses it queues one more.
        m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(incarca()); });
        auto *gol = new QLabel(u"Nicio înregistrare."_s, m_pagini);
        gol->setObjectName(u"gol"_s);
        m_pagini->setGol(gol);
        m_lista = new kit::ListaCarduri(m_pagini);
        m_lista->setObjectName(u"lista"_s);
        m_pagini->setContinut(m_lista);
        root->addWidget(m_pagini);
    }

    // Each load takes the next reply the test queued.
    std::deque<std::shared_ptr<RaspunsCereriNoi>> raspunsuri;

    // Needs a queued reply, as front() on an empty deque is undefined. Everything up to the
    // co_await runs within the call itself, which is why the tests can check for the loading page
    // straight afterwards, without waiting.
    QCoro::Task<> incarca()
    {
        std::shared_ptr<RaspunsCereriNoi> raspuns = raspunsuri.front();
        raspunsuri.pop_front();
        m_loading = true;
        _arata();
        auto sarcina = m_cereri.asteapta(
            this, cerereCereriNoi(raspuns),
            [this](QStringList randuri) {
                QList<kit::RandCard> carduri;
                for (const QString &r : randuri) {
                    kit::RandCard c;
                    c.titlu = r;
                    carduri.append(c);
                }
                m_lista->setRanduri(carduri);
                m_eroare.reset();
                ++*m_umpleri;
            },
            [this](const QString &text) { m_eroare = text; });
        const bool curent = co_await std::move(sarcina);
        // Not current means that a newer load has taken over or the screen is gone, so no member
        // may be touched from here. With two loads out, clearing m_loading for the older one would
        // take away the loading page while the newer is still waiting.
        if (!curent)
            co_return;
        m_loading = false;
        _arata();
    }

    kit::PaginiStare *m_pagini;
    kit::ListaCarduri *m_lista;
    kit::CereriNoi m_cereri;

private:
    // During a retry m_eroare still holds the last failure's text; m_loading is true beside it,
    // and the loading page is the one shown.
    void _arata() { m_pagini->arata(m_loading, m_eroare, m_lista->model()->rowCount() == 0); }

    int *m_umpleri;
    bool m_loading = false;
    std::optional<QString> m_eroare;
};

class TestCereriNoi : public QObject
{
    Q_OBJECT

    static std::shared_ptr<RaspunsCereriNoi> raspunsNou() { return std::make_shared<RaspunsCereriNoi>(); }
    static QString pagina(const EcranCereriNoi &e) { return e.m_pagini->currentWidget()->objectName(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Two loads under way: the newer one's rows stay, whichever answers last.
    void theNewestReplyWins()
    {
        int umpleri = 0;
        EcranCereriNoi ecran(&umpleri);
        ecran.show();
        auto vechi = raspunsNou();
        auto nou = raspunsNou();
        ecran.raspunsuri = {vechi, nou};
        kit::ruleazaFundal(ecran.incarca());
        QCOMPARE(pagina(ecran), u"paginaIncarcare"_s);
        kit::ruleazaFundal(ecran.incarca());
        nou->trimite({u"Nou"_s});
        QTRY_COMPARE(pagina(ecran), u"lista"_s);
        vechi->trimite({u"Vechi"_s});
        // The expected outcome is that nothing changes, so there is no condition to wait for; the
        // pending events are run once to give the late reply its chance to do harm.
        QCoreApplication::processEvents();
        QCOMPARE(lista_fixture::titluri(ecran.m_lista), QStringList{u"Nou"_s});
        QCOMPARE(umpleri, 1);

        // A stale failure shows nothing either.
        auto intarziat = raspunsNou();
        auto ultim = raspunsNou();
        ecran.raspunsuri = {intarziat, ultim};
        kit::ruleazaFundal(ecran.incarca());
        kit::ruleazaFundal(ecran.incarca());
        ultim->trimite({u"Ultim"_s});
        QTRY_COMPARE(lista_fixture::titluri(ecran.m_lista), QStringList{u"Ultim"_s});
        intarziat->esueaza(u"Prea târziu."_s);
        QCoreApplication::processEvents();
        QCOMPARE(pagina(ecran), u"lista"_s);
    }

    // The screen closed while its request was out: the reply touches nothing of it.
    void aReplyAfterTheScreenIsGoneIsDropped()
    {
        int umpleri = 0;
        auto reusit = raspunsNou();
        auto esuat = raspunsNou();
        {
            // The screen dies at the end of this block with its request still suspended, while the
            // reply and the counter live on outside it.
            auto ecran = std::make_unique<EcranCereriNoi>(&umpleri);
            ecran->raspunsuri = {reusit};
            kit::ruleazaFundal(ecran->incarca());
        }
        {
            auto ecran = std::make_unique<EcranCereriNoi>(&umpleri);
            ecran->raspunsuri = {esuat};
            kit::ruleazaFundal(ecran->incarca());
        }
        reusit->trimite({u"Rând"_s});
        esuat->esueaza(u"Eroare"_s);
        QCoreApplication::processEvents();
        QCOMPARE(umpleri, 0);
    }

    // A failure shows its text with "Reîncearcă"; the press loads again and the rows come.
    void aFailureShowsTheErrorAndRetryReloads()
    {
        int umpleri = 0;
        EcranCereriNoi ecran(&umpleri);
        ecran.show();
        auto esuat = raspunsNou();
        auto reusit = raspunsNou();
        ecran.raspunsuri = {esuat, reusit};
        kit::ruleazaFundal(ecran.incarca());
        esuat->esueaza(u"Serverul nu răspunde."_s);
        QTRY_COMPARE(pagina(ecran), u"paginaEroare"_s);
        QCOMPARE(ecran.m_pagini->textEroare()->text(), u"Serverul nu răspunde."_s);
        auto *reincearca = ecran.findChild<QPushButton *>(u"reincearca"_s);
        QCOMPARE(reincearca->text(), u"Reîncearcă"_s);
        QTest::mouseClick(reincearca, Qt::LeftButton);
        QCOMPARE(pagina(ecran), u"paginaIncarcare"_s);
        reusit->trimite({u"A"_s, u"B"_s});
        QTRY_COMPARE(pagina(ecran), u"lista"_s);
        QCOMPARE(lista_fixture::titluri(ecran.m_lista), (QStringList{u"A"_s, u"B"_s}));
    }

    // No rows: the screen's empty text, not an empty list.
    void anEmptyReplyShowsTheEmptyText()
    {
        int umpleri = 0;
        EcranCereriNoi ecran(&umpleri);
        ecran.show();
        auto gol = raspunsNou();
        ecran.raspunsuri = {gol};
        kit::ruleazaFundal(ecran.incarca());
        gol->trimite({});
        QTRY_COMPARE(pagina(ecran), u"gol"_s);
        QCOMPARE(ecran.findChild<QLabel *>(u"gol"_s)->text(), u"Nicio înregistrare."_s);
        QCOMPARE(umpleri, 1);
    }

    // A request without a reply (a save, a delete): `gata` once it succeeded, the text else.
    void aRequestWithoutReplyReportsItsOutcome()
    {
        QObject ecran;
        kit::CereriNoi cereri;
        int gata = 0;
        QString esec;
        auto reusit = raspunsNou();
        // Any QObject will do as the context. Nothing awaits the returned task here: the outcome
        // is seen only through gata and esec.
        auto primul = cereri.asteapta(
            &ecran, cerereFaraRaspunsCereriNoi(reusit), [&gata] { ++gata; }, [&esec](const QString &t) { esec = t; });
        reusit->trimite({});
        QTRY_COMPARE(gata, 1);
        auto esuat = raspunsNou();
        auto alDoilea = cereri.asteapta(
            &ecran, cerereFaraRaspunsCereriNoi(esuat), [&gata] { ++gata; }, [&esec](const QString &t) { esec = t; });
        esuat->esueaza(u"Refuzat."_s);
        QTRY_COMPARE(esec, u"Refuzat."_s);
        // Still 1 from the first request, so the failure did not run the success callback as well.
        QCOMPARE(gata, 1);
    }
};

QTEST_MAIN(TestCereriNoi)
#include "tst_cereri_noi.moc"
