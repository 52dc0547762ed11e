#include "widgets/report_ai_action.h"

#include "core/app_constants.h"
#include "platform/system/desktop_opener.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The mail's body as the user reads it, for the screen it names.
QString corpAsteptat(const QString &ecran)
{
    return u"Raportez un conținut generat de inteligența artificială care mi se pare nepotrivit.\n\nEcran: "_s + ecran
        + u"\n\nDescrierea problemei (ce a generat AI-ul și de ce este nepotrivit):\n\n\n— Trimis din aplicația "
          u"VERIDAN III"_s;
}

} // namespace

class TestReportAiAction : public QObject
{
    Q_OBJECT

    QList<QUrl> m_deschise;
    bool m_reuseste = true;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url);
            return m_reuseste;
        });
    }

    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }

    void init()
    {
        m_deschise.clear();
        m_reuseste = true;
    }

    void componentEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("codificat");
        QTest::newRow("letters and digits") << u"Abc123"_s << QByteArray("Abc123");
        QTest::newRow("kept marks") << u"-_.!~*'()"_s << QByteArray("-_.!~*'()");
        QTest::newRow("spaces") << u"Chestionare AI"_s << QByteArray("Chestionare%20AI");
        QTest::newRow("plus") << u"a+b"_s << QByteArray("a%2Bb");
        QTest::newRow("ampersand and equals") << u"a&b=c"_s << QByteArray("a%26b%3Dc");
        QTest::newRow("question mark and hash") << u"ce?#sus"_s << QByteArray("ce%3F%23sus");
        QTest::newRow("percent and slash") << u"50%/an"_s << QByteArray("50%25%2Fan");
        QTest::newRow("line breaks") << u"a\nb\r\nc"_s << QByteArray("a%0Ab%0D%0Ac");
        QTest::newRow("comma-below diacritics") << u"ș ț ă î â"_s
                                                << QByteArray("%C8%99%20%C8%9B%20%C4%83%20%C3%AE%20%C3%A2");
        QTest::newRow("cedilla forms") << u"ş ţ"_s << QByteArray("%C5%9F%20%C5%A3");
        QTest::newRow("em dash") << u"—"_s << QByteArray("%E2%80%94");
        QTest::newRow("outside the BMP") << u"😀"_s << QByteArray("%F0%9F%98%80");
    }
    void componentEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, codificat);
        QCOMPARE(ReportAiAction::codificaComponenta(text), codificat);
    }

    void linkKeepsScreenNameIntact_data()
    {
        QTest::addColumn<QString>("numeEcran");
        QTest::addColumn<QByteArray>("codificat"); // the name as the body's link carries it
        QTest::newRow("plain") << u"Chestionare AI"_s << QByteArray("Chestionare%20AI");
        QTest::newRow("diacritics and dash") << u"Portofoliu cadru — generare AI"_s
                                             << QByteArray("Portofoliu%20cadru%20%E2%80%94%20generare%20AI");
        QTest::newRow("query marks") << u"Test & verificare? #1 a+b=c 100%"_s
                                     << QByteArray("Test%20%26%20verificare%3F%20%231%20a%2Bb%3Dc%20100%25");
        QTest::newRow("line break") << u"Ecran\ncu rând nou"_s << QByteArray("Ecran%0Acu%20r%C3%A2nd%20nou");
    }
    void linkKeepsScreenNameIntact()
    {
        QFETCH(QString, numeEcran);
        QFETCH(QByteArray, codificat);
        const QUrl url = ReportAiAction::link(u"suport@veridan.ro"_s, numeEcran);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), u"suport@veridan.ro"_s);
        QVERIFY(!url.hasFragment());
        const QByteArray encoded = url.toEncoded();
        const QByteArray asteptat =
            "mailto:suport@veridan.ro?subject=VERIDAN%20III%20%E2%80%94%20Raportare%20con%C8%9Binut%20AI%20nepotrivit"
            "&body=Raportez%20un%20con%C8%9Binut%20generat%20de%20inteligen%C8%9Ba%20artificial%C4%83%20care%20mi%20se%20"
            "pare%20nepotrivit.%0A%0AEcran%3A%20"
            + codificat
            + "%0A%0ADescrierea%20problemei%20(ce%20a%20generat%20AI-ul%20%C8%99i%20de%20ce%20este%20nepotrivit)%3A%0A%0A"
              "%0A%E2%80%94%20Trimis%20din%20aplica%C8%9Bia%20VERIDAN%20III";
        QCOMPARE(encoded, asteptat);
        // What a mail program reads back out of the link.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"VERIDAN III — Raportare conținut AI nepotrivit"_s);
        QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), corpAsteptat(numeEcran));
    }

    void subjectAndBody()
    {
        QCOMPARE(ReportAiAction::subiect(), u"VERIDAN III — Raportare conținut AI nepotrivit"_s);
        QCOMPARE(ReportAiAction::corp(u"Chestionare AI"_s),
                 u"Raportez un conținut generat de inteligența artificială care mi se pare nepotrivit.\n\n"
                 u"Ecran: Chestionare AI\n\n"
                 u"Descrierea problemei (ce a generat AI-ul și de ce este nepotrivit):\n\n\n"
                 u"— Trimis din aplicația VERIDAN III"_s);
        QCOMPARE(ReportAiAction::codificaComponenta(ReportAiAction::subiect()),
                 QByteArray("VERIDAN%20III%20%E2%80%94%20Raportare%20con%C8%9Binut%20AI%20nepotrivit"));
    }

    void addressCannotOpenAQuery()
    {
        const QUrl url = ReportAiAction::link(u"a?b#c@x.ro"_s, u"E"_s);
        QCOMPARE(url.path(), u"a?b#c@x.ro"_s);
        QCOMPARE(QUrlQuery(url).queryItemValue(u"body"_s, QUrl::FullyDecoded), corpAsteptat(u"E"_s));
        QVERIFY(!url.hasFragment());
    }

    void buttonOpensTheMailProgram()
    {
        QWidget ecran;
        auto *buton = new ReportAiAction(u"Chestionare AI"_s, &ecran);
        QCOMPARE(buton->toolTip(), u"Raportează conținut AI nepotrivit"_s);
        QVERIFY(!buton->icon().isNull());
        ecran.show();
        QTest::mouseClick(buton, Qt::LeftButton);
        QCOMPARE(m_deschise.size(), 1);
        const QUrl deschis = m_deschise.first();
        QCOMPARE(deschis.scheme(), u"mailto"_s);
        QCOMPARE(deschis.path(), AppConstants::supportEmail());
        QCOMPARE(QUrlQuery(deschis).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"VERIDAN III — Raportare conținut AI nepotrivit"_s);
        QCOMPARE(QUrlQuery(deschis).queryItemValue(u"body"_s, QUrl::FullyDecoded), corpAsteptat(u"Chestionare AI"_s));
        QVERIFY(!ecran.findChild<QMessageBox *>());
    }

    void noMailProgramShowsTheAddress()
    {
        m_reuseste = false;
        QWidget ecran;
        ecran.show();
        raporteazaContinutAi(&ecran, u"Portofoliu Cadru Didactic — AI"_s);
        QCOMPARE(m_deschise.size(), 1);
        auto *alerta = ecran.findChild<QMessageBox *>(u"raportareAiFaraEmail"_s);
        QVERIFY(alerta);
        QVERIFY(alerta->isVisible());
        QCOMPARE(alerta->windowTitle(), u"Raportează conținut AI nepotrivit"_s);
        const QString text = u"Nu am putut deschide aplicația de email.\n\nTrimiteți sesizarea la adresa:\n"_s
            + AppConstants::supportEmail()
            + u"\n\nMenționați ecranul (Portofoliu Cadru Didactic — AI) și conținutul generat de AI care este nepotrivit."_s;
        QCOMPARE(alerta->text(), text);
        QVERIFY(alerta->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(alerta->buttons().size(), 1);
        QPushButton *inchide = qobject_cast<QPushButton *>(alerta->buttons().first());
        QCOMPARE(inchide->text(), u"Închide"_s);
        QPointer<QMessageBox> garda(alerta);
        inchide->click();
        QTRY_VERIFY(!garda);
    }
};

QTEST_MAIN(TestReportAiAction)
#include "tst_report_ai_action.moc"
