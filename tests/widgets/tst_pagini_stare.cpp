/*
 * Builds the pages that stand in for a screen's content (error, loading, not yet available) and
 * looks at their parts, through the returned struct or by type and object name. kit::PaginiStare
 * is the stateful case: it takes its content once, then each call of arata, with a loading flag
 * and an optional error, decides which page is current.
 */
#include "widgets/pagina_in_lucru.h"
#include "widgets/pagini_stare.h"

#include "widgets/inel_progres.h"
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
        // The count stays at 2: the second page shares the parent but not the first page's
        // handler.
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

    // Qt Test runs iconOnlyWhenSized once per row; QFETCH looks columns up by name and type, so
    // both must agree with the ones added here.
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
        // findChild gives null when no icon was made, which is what size 0 must produce. The size
        // is compared in device-independent pixels: at a ratio of 2, a 48 icon may hold 96 by 96
        // real pixels.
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
        // With no text the label is left out, not merely empty.
        QVERIFY(!kit::paginaIncarcare(&ecran)->findChild<QLabel *>());
    }

    // A section's loading page carries the sign its screen asks for: the bar unless the ring
    // is asked; the error and content pages follow either way.
    void sectionLoadingSign_data()
    {
        QTest::addColumn<bool>("inel");
        QTest::newRow("bar") << false;
        QTest::newRow("ring") << true;
    }
    void sectionLoadingSign()
    {
        QFETCH(bool, inel);
        kit::PaginiStare pagini(nullptr, {}, 48, inel);
        auto *continut = new QLabel(u"Rânduri"_s);
        pagini.setContinut(continut);
        pagini.resize(400, 300);
        // isVisible() is true only once the window itself is shown, so this comes before the
        // visibility checks below.
        pagini.show();
        pagini.arata(true, std::nullopt);
        QWidget *incarcare = pagini.currentWidget();
        QCOMPARE(incarcare->objectName(), u"paginaIncarcare"_s);
        auto *cerc = incarcare->findChild<kit::InelProgres *>();
        auto *bara = incarcare->findChild<QProgressBar *>();
        // Exactly one sign exists: with inel true, cerc is set and bara is null. A failed QCOMPARE
        // leaves the test, so the visibility check below never follows a null pointer.
        QCOMPARE(cerc != nullptr, inel);
        QCOMPARE(bara != nullptr, !inel);
        QVERIFY(cerc ? cerc->isVisible() : bara->isVisible());
        // An error replaces the loading page; isVisible() on its label also proves that page is
        // current, as a stack hides the others.
        pagini.arata(false, u"Refuzat"_s);
        QCOMPARE(pagini.textEroare()->text(), u"Refuzat"_s);
        QVERIFY(pagini.textEroare()->isVisible());
        pagini.arata(false, std::nullopt);
        QCOMPARE(pagini.currentWidget(), continut);
    }

    void placeholderCarriesTheBarAsked()
    {
        kit::PaginaInLucru comuna(u"Biblioteca"_s, u"Ecranul nu este încă disponibil."_s,
                                  kit::PaginaInLucru::Bara::Comuna);
        QVERIFY(comuna.findChild<VeridanAppBar *>());
        QCOMPARE(comuna.objectName(), u"placeholderPage"_s);
        QCOMPARE(comuna.mesaj(), u"Ecranul nu este încă disponibil."_s);

        // The Ecran form has its own title label and back button in place of VeridanAppBar.
        // mesajModul sets the module name in quotes within its sentence, as the last check spells
        // out.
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
