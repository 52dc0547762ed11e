#include "widgets/pagina_in_lucru.h"
#include "widgets/pagini_stare.h"

#include "widgets/veridan_app_bar.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPaginiStare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void retryRunsTheHandlerOnEveryPress()
    {
        QWidget ecran;
        int reincercari = 0;
        const kit::PaginaEroare e = kit::paginaEroare(&ecran, 48, [&reincercari] { ++reincercari; });
        e.text->setText(u"Verificați conexiunea la internet."_s);
        ecran.show();
        QCOMPARE(e.reincearca->text(), u"Reîncearcă"_s);
        QTest::mouseClick(e.reincearca, Qt::LeftButton);
        QTest::mouseClick(e.reincearca, Qt::LeftButton);
        QCOMPARE(reincercari, 2);
        // Without a handler the caller connects its own.
        const kit::PaginaEroare fara = kit::paginaEroare(&ecran, 48);
        QTest::mouseClick(fara.reincearca, Qt::LeftButton);
        QCOMPARE(reincercari, 2);
    }

    // A server's message is shown as it came, never as markup.
    void errorTextIsPlain()
    {
        QWidget ecran;
        const kit::PaginaEroare e = kit::paginaEroare(&ecran, 64);
        QCOMPARE(e.text->textFormat(), Qt::PlainText);
        QCOMPARE(e.text->objectName(), u"textEroare"_s);
    }

    void iconOnlyWhenSized_data()
    {
        QTest::addColumn<int>("marime");
        QTest::addColumn<bool>("areIcon");
        QTest::newRow("icon 48") << 48 << true;
        QTest::newRow("text alone") << 0 << false;
    }

    void iconOnlyWhenSized()
    {
        QFETCH(int, marime);
        QFETCH(bool, areIcon);
        QWidget ecran;
        const kit::PaginaEroare e = kit::paginaEroare(&ecran, marime);
        e.text->setText(u"Nu s-a putut încărca."_s);
        const QLabel *icon = e.pagina->findChild<QLabel *>(u"iconEroare"_s);
        QCOMPARE(icon != nullptr, areIcon);
        if (icon)
            QCOMPARE(icon->pixmap().deviceIndependentSize().toSize(), QSize(marime, marime));
        // The text and the button are there either way.
        QVERIFY(e.text->parent() == e.pagina && e.reincearca->parent() == e.pagina);
    }

    void loadingPageShowsItsLine()
    {
        QWidget ecran;
        QWidget *p = kit::paginaIncarcare(&ecran, u"Se încarcă elevii grupei..."_s);
        QProgressBar *bar = p->findChild<QProgressBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->maximum(), 0);   // indeterminate
        QVERIFY(p->findChild<QLabel *>());
        QVERIFY(!kit::paginaIncarcare(&ecran)->findChild<QLabel *>());
    }

    void placeholderCarriesTheBarAsked()
    {
        kit::PaginaInLucru comuna(u"Biblioteca"_s, u"Ecranul nu este încă disponibil."_s,
                                  kit::PaginaInLucru::Bara::Comuna);
        QVERIFY(comuna.findChild<VeridanAppBar *>());
        QCOMPARE(comuna.objectName(), u"placeholderPage"_s);
        QCOMPARE(comuna.mesaj(), u"Ecranul nu este încă disponibil."_s);

        kit::PaginaInLucru ecran(u"Clopoțelul școlii"_s, kit::PaginaInLucru::mesajModul(u"Clopoțelul școlii"_s),
                                 kit::PaginaInLucru::Bara::Ecran);
        QVERIFY(!ecran.findChild<VeridanAppBar *>());
        QCOMPARE(ecran.findChild<QLabel *>(u"titlu"_s)->text(), u"Clopoțelul școlii"_s);
        QVERIFY(ecran.findChild<QToolButton *>(u"inapoi"_s));
        QCOMPARE(ecran.mesaj(), u"Modulul „Clopoțelul școlii” va fi disponibil în curând."_s);
    }
};

QTEST_MAIN(TestPaginiStare)
#include "tst_pagini_stare.moc"
