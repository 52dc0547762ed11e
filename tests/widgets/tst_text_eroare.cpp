#include "widgets/text_eroare.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// A refusal's line under a form and a page's failure in place of its content: a server's
// text with markup in it must read as it came, wrapped, in the error tone.
class TestTextEroare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void refuzulRamaneTextSimpluInTonulErorii()
    {
        QWidget gazda;
        const QString server = u"Numărul <b>12</b> există deja."_s;
        QLabel *sub = kit::textEroare(u"eroareDialog"_s, &gazda);
        QLabel *pagina = kit::textEroareCentrat(u"eroarePagina"_s, &gazda, server);
        sub->setText(server);
        for (QLabel *l : {sub, pagina}) {
            QCOMPARE(l->text(), server);
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QVERIFY(l->wordWrap());
            QCOMPARE(l->property("ton").toString(), u"eroare"_s);
        }
        QCOMPARE(gazda.findChild<QLabel *>(u"eroareDialog"_s), sub);
        QCOMPARE(gazda.findChild<QLabel *>(u"eroarePagina"_s), pagina);
        QVERIFY(!(sub->alignment() & Qt::AlignHCenter));
        QCOMPARE(pagina->alignment(), Qt::Alignment(Qt::AlignCenter));
    }
};

QTEST_MAIN(TestTextEroare)
#include "tst_text_eroare.moc"
