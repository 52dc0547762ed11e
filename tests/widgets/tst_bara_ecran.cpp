#include "widgets/bara_ecran.h"

#include "app/startup.h"
#include "core/app_theme.h"
#include "support/tooltip_fixture.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kTitluLungBara =
    u"Creare Orar — generator din planuri-cadru pentru Liceul Teoretic „Mihai Eminescu” Botoșani, anul școlar 2025-2026"_s;

// A bar's actions as a busy screen puts them: two chips, a text action and four icons.
QList<QToolButton *> actiuniPeBara(QWidget *bara, QHBoxLayout *layout, bool cuIntindere)
{
    QList<QToolButton *> actiuni;
    for (const QString &text : {u"Pe clasă"_s, u"Ansamblu"_s, u"Model din planurile-cadru"_s, u"PDF"_s}) {
        QToolButton *b = kit::butonBara(text, text, text, bara);
        b->setIcon(kit::pictograma(u"grid_on"_s, Qt::white, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        actiuni.append(b);
    }
    for (const QString &icon : {u"schedule"_s, u"mail"_s, u"groups"_s, u"refresh"_s}) {
        QToolButton *b = kit::butonBara(QString(), icon, icon, bara);
        b->setIcon(kit::pictograma(icon, Qt::white, 22));
        b->setIconSize(QSize(22, 22));
        actiuni.append(b);
    }
    if (cuIntindere)
        layout->addStretch();
    for (QToolButton *b : std::as_const(actiuni))
        layout->addWidget(b);
    return actiuni;
}

} // namespace

class TestBaraEcran : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    // A long title beside a full row of actions: the bar fits a 1,024 px window, the title
    // ends in "…" with the whole title as its tooltip, and every action keeps its size.
    void titluLungLasaLocActiunilor_data()
    {
        QTest::addColumn<bool>("comuna");
        QTest::newRow("VeridanAppBar") << true;
        QTest::newRow("baraEcran") << false;
    }
    void titluLungLasaLocActiunilor()
    {
        QFETCH(bool, comuna);
        auto fereastra = std::make_unique<QWidget>();
        auto *col = new QVBoxLayout(fereastra.get());
        col->setContentsMargins(0, 0, 0, 0);
        QWidget *bara = nullptr;
        QHBoxLayout *layout = nullptr;
        if (comuna) {
            auto *b = new VeridanAppBar(kTitluLungBara, fereastra.get());
            bara = b;
            layout = qobject_cast<QHBoxLayout *>(b->layout());
        } else {
            const kit::BaraEcran b = kit::baraEcran(kTitluLungBara, fereastra.get());
            bara = b.bara;
            layout = b.layout;
        }
        QVERIFY(layout);
        // The common bar's own menu and sign-out stay last; the screen's actions go before them.
        QList<QToolButton *> actiuni;
        if (comuna) {
            auto *locale = new QHBoxLayout;
            actiuni = actiuniPeBara(bara, locale, false);
            layout->insertLayout(2, locale);
        } else {
            actiuni = actiuniPeBara(bara, layout, true);
        }
        col->addWidget(bara);
        col->addStretch();
        QVERIFY2(fereastra->minimumSizeHint().width() <= 1024, qPrintable(QString::number(fereastra->minimumSizeHint().width())));
        fereastra->resize(1024, 200);
        fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(fereastra.get()));
        QCOMPARE(fereastra->width(), 1024);

        auto *titlu = bara->findChild<kit::TitluBara *>(u"titlu"_s);
        QVERIFY(titlu);
        QCOMPARE(titlu->text(), kTitluLungBara);
        QTRY_VERIFY(titlu->textAratat().endsWith(u'…'));
        QVERIFY2(titlu->textAratat().startsWith(u"Creare"_s), qPrintable(titlu->textAratat()));
        QCOMPARE(test_fixture::tooltipVazut(titlu->toolTip()), kTitluLungBara);
        for (QToolButton *b : std::as_const(actiuni)) {
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
            QVERIFY2(b->geometry().right() < bara->width(), qPrintable(b->objectName()));
        }

        // Wide enough again, the title is whole and its tooltip goes.
        fereastra->resize(2400, 200);
        QTRY_COMPARE(titlu->textAratat(), kTitluLungBara);
        QTRY_COMPARE(titlu->toolTip(), QString());

        // A title the screen changes later is measured again.
        titlu->setText(u"Orar"_s);
        fereastra->resize(1024, 200);
        QTRY_COMPARE(titlu->textAratat(), u"Orar"_s);
    }

    // A tooltip the screen gave its title stays, cut or not.
    // An icon action of a bar is drawn from the icon set in the bar's text colour, so that it
    // reads on a pale bar as on the primary one, and it is named by its tooltip.
    void pictogramaInCuloareaBarei_data()
    {
        QTest::addColumn<QColor>("fond");
        QTest::addColumn<QColor>("asteptat");
        QTest::newRow("primary bar") << AppTheme::primary << QColor(Qt::white);
        QTest::newRow("pale bar") << AppTheme::primaryContainer << AppTheme::onPrimaryContainer;
    }
    void pictogramaInCuloareaBarei()
    {
        QFETCH(QColor, fond);
        QFETCH(QColor, asteptat);
        QWidget bara;
        QToolButton *b = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, &bara, fond);
        QCOMPARE(b->objectName(), u"reincarca"_s);
        QCOMPARE(b->toolTip(), u"Reîncarcă"_s);
        QCOMPARE(b->accessibleName(), u"Reîncarcă"_s);
        QVERIFY(b->text().isEmpty());
        QCOMPARE(kit::numePictograma(b->icon()), u"refresh"_s);
        const QImage img = b->icon().pixmap(24, 24).toImage();
        QColor ceaMaiOpaca(Qt::transparent);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).alpha() > ceaMaiOpaca.alpha())
                    ceaMaiOpaca = img.pixelColor(x, y);
        QCOMPARE(ceaMaiOpaca.alpha(), 255);
        QCOMPARE(ceaMaiOpaca.rgb(), asteptat.rgb());
    }

    void tooltipulEcranuluiRamane()
    {
        QWidget fereastra;
        auto *col = new QVBoxLayout(&fereastra);
        const kit::BaraEcran b = kit::baraEcran(kTitluLungBara, &fereastra);
        col->addWidget(b.bara);
        b.titlu->setToolTip(u"Generatorul de orar"_s);
        fereastra.resize(400, 100);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        auto *titlu = qobject_cast<kit::TitluBara *>(b.titlu);
        QVERIFY(titlu);
        QTRY_VERIFY(titlu->textAratat().endsWith(u'…'));
        QCOMPARE(titlu->toolTip(), u"Generatorul de orar"_s);
    }
};

QTEST_MAIN(TestBaraEcran)
#include "tst_bara_ecran.moc"
