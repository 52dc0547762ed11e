#include "widgets/campuri_formular.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class TestCampuriFormular : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The label sits above its control in the field's own box and shows a server's text literally.
    void campulEsteEtichetaPesteControl()
    {
        QWidget pagina;
        auto *control = new QLineEdit;
        QLabel *titlu = nullptr;
        QVBoxLayout *l = kit::cutieCamp(u"<b>Nume</b>"_s, control, &pagina, &titlu);
        QWidget *cutie = l->parentWidget();
        QVERIFY(titlu);
        QCOMPARE(titlu->parentWidget(), cutie);
        QCOMPARE(control->parentWidget(), cutie);
        QCOMPARE(cutie->parentWidget(), &pagina);
        QCOMPARE(titlu->textFormat(), Qt::PlainText);
        (new QVBoxLayout(&pagina))->addWidget(cutie);
        pagina.resize(300, 80);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        QVERIFY(titlu->geometry().bottom() < control->geometry().top());
    }

    // The field's message line is named for its key, plain text, hidden until the form shows a message.
    void mesajulCampuluiAsteaptaAscuns()
    {
        QWidget pagina;
        QLabel *eroare = nullptr;
        QWidget *cutie = kit::campCuEroare(u"Email"_s, new QLineEdit, u"email"_s, &pagina, &eroare);
        QVERIFY(eroare);
        QCOMPARE(eroare->objectName(), u"eroare_email"_s);
        QCOMPARE(eroare->parentWidget(), cutie);
        QCOMPARE(eroare->textFormat(), Qt::PlainText);
        QVERIFY(eroare->isHidden());
    }

    // A negative share is a fixed width; the positive ones split the rest in their ratio.
    void randulImparteLatimea()
    {
        QWidget pagina;
        auto *fix = new QWidget;
        auto *unu = new QWidget;
        auto *doi = new QWidget;
        QWidget *rand = kit::randCampuri(&pagina, {{fix, -150}, {unu, 1}, {doi, 2}});
        auto *l = new QVBoxLayout(&pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rand);
        pagina.resize(150 + 10 + 300 + 10 + 600, 40);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        QCOMPARE(fix->width(), 150);
        QVERIFY(unu->x() > fix->x());
        QVERIFY(qAbs(doi->width() - 2 * unu->width()) <= 2);
    }
};

QTEST_MAIN(TestCampuriFormular)
#include "tst_campuri_formular.moc"
