/*
 * Steps one stack through loading, error and content. kit::paginiIncarcareEroare adds the first
 * two pages and ties the retry button to a counter; kit::incarcareSauEroare then switches between
 * them, and its return value tells the caller whether a page was chosen for it.
 */
#include "widgets/pagini_stare.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPaginiIncarcareEroare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The two pages sit where incarcareSauEroare looks for them, the screen's own page after them.
    void theStackSwitchesBetweenLoadingErrorAndContent()
    {
        QStackedWidget stiva;
        int reincercari = 0;
        const kit::PaginaEroare eroare = kit::paginiIncarcareEroare(&stiva, 48, [&reincercari] { ++reincercari; });
        auto *continut = new QLabel(u"date"_s, &stiva);
        stiva.addWidget(continut);
        stiva.show();
        QCOMPARE(stiva.count(), 3);

        QVERIFY(kit::incarcareSauEroare(&stiva, true, std::nullopt, eroare.text));
        QCOMPARE(stiva.currentWidget()->objectName(), u"paginaIncarcare"_s);

        QVERIFY(kit::incarcareSauEroare(&stiva, false, u"Verificați conexiunea."_s, eroare.text));
        QCOMPARE(stiva.currentWidget(), eroare.pagina);
        QCOMPARE(eroare.text->text(), u"Verificați conexiunea."_s);
        QTest::mouseClick(eroare.reincearca, Qt::LeftButton);
        QCOMPARE(reincercari, 1);

        // Neither loading nor failed: false hands the choice back to the caller, who must switch
        // to its own page, here index 2 because it was added last.
        QVERIFY(!kit::incarcareSauEroare(&stiva, false, std::nullopt, eroare.text));
        stiva.setCurrentWidget(continut);
        QCOMPARE(stiva.currentIndex(), 2);
    }
};

QTEST_MAIN(TestPaginiIncarcareEroare)
#include "tst_pagini_incarcare_eroare.moc"
