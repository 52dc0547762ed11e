#include "services/acte_comenzi_pdf.h"

#include "platform/pdf/pdf_document.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// n orders; every other one is sent, the third is locked by the inspectorate only.
QList<QJsonObject> comenziPdf(int n)
{
    QList<QJsonObject> c;
    for (int i = 0; i < n; ++i)
        c.append(QJsonObject{{u"id"_s, i + 1},
                             {u"promotia"_s, 2026},
                             {u"tip"_s, u"TIP%1"_s.arg(i + 1)},
                             {u"numarul"_s, 10 + i},
                             {u"blocat"_s, i % 2 == 1},
                             {u"blocat_isj"_s, i == 2}});
    return c;
}

} // namespace

class TstActeComenziPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsShowOnlyTheUnitsTick()
    {
        const QList<QJsonObject> c = comenziPdf(3);
        QCOMPARE(ActeComenziPdf::rand(c.at(0), 1), (QStringList{u"1"_s, u"2026"_s, u"TIP1"_s, u"10"_s, u"nu"_s}));
        QCOMPARE(ActeComenziPdf::rand(c.at(1), 2).last(), u"da"_s);
        // The inspectorate's lock alone prints "nu"; a flag of 1 is not set.
        QCOMPARE(ActeComenziPdf::rand(c.at(2), 3).last(), u"nu"_s);
        QCOMPARE(ActeComenziPdf::rand(QJsonObject{{u"blocat"_s, 1}}, 4).last(), u"nu"_s);
        QCOMPARE(ActeComenziPdf::numeDocument(), u"Acte_de_studiu_comenzi"_s);
    }

    // A4 portrait pages, each with the unit, the title and the heading row, no footer; every
    // row once, in list order.
    void aLongListRepeatsTheHeadingOnEveryPage()
    {
        const int n = 70;
        pdf::Document doc;
        ActeComenziPdf::compune(doc, u"Școala Gimnazială Nr. 1 Demo"_s, comenziPdf(n));
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QVERIFY(info.pageCount >= 2);
        QCOMPARE(info.pageSizes.at(0), QSizeF(595.28, 841.89));
        QString tot;
        for (int p = 1; p <= info.pageCount; ++p) {
            const QString text = info.pageText(p).replace(u'\n', u' ');
            QVERIFY2(text.startsWith(u"Școala Gimnazială Nr. 1 Demo Acte de studii — comenzi Nr. Promoția Tipul actului "
                                     "de studii Numărul Blocat"_s),
                     qPrintable(text.left(200)));
            QVERIFY2(!text.contains(u"Pagina"_s), qPrintable(text.right(100)));
            tot += text + u' ';
        }
        int urma = -1;
        for (int i = 1; i <= n; ++i) {
            const QString tip = u" TIP%1 "_s.arg(i);
            QCOMPARE(tot.count(tip), 1);
            const int loc = int(tot.indexOf(tip));
            QVERIFY(loc > urma);
            urma = loc;
        }
        // The margins are 32 points: nothing is placed outside them.
        for (const pdf::PlacedItem &it : info.items) {
            if (it.text.isEmpty())
                continue;
            QVERIFY2(it.rect.left() >= 32 - 0.5 && it.rect.right() <= 595.28 - 32 + 0.5, qPrintable(it.text));
            QVERIFY2(it.rect.top() >= 32 - 0.5 && it.rect.bottom() <= 841.89 - 32 + 0.5, qPrintable(it.text));
        }
        const QByteArray bytes = ActeComenziPdf::pdf(u"Școala Gimnazială Nr. 1 Demo"_s, comenziPdf(n));
        QVERIFY(bytes.startsWith("%PDF"));
        if (qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS")) {
            QFile out(QDir(qEnvironmentVariable("VERIDAN_SCREENSHOTS")).filePath(u"acte_comenzi.pdf"_s));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
    }

    void theKindColumnTakesTheRestOfTheWidth()
    {
        pdf::Document doc;
        QList<QJsonObject> c = comenziPdf(1);
        c[0].insert(u"tip"_s, u"KIND"_s);
        c[0].insert(u"promotia"_s, u"PROM"_s);
        ActeComenziPdf::compune(doc, QString(), c);
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QRectF tip;
        QRectF promotia;
        QRectF numarul;
        for (const pdf::PlacedItem &it : info.items) {
            if (it.text == u"KIND"_s)
                tip = it.rect;
            else if (it.text == u"PROM"_s)
                promotia = it.rect;
            else if (it.text == u"10"_s)
                numarul = it.rect;
        }
        // Nr. 28 and Promoția 55 from the left margin, then the kind left-aligned after 5 points.
        QVERIFY2(qAbs(tip.left() - (32 + 28 + 55 + 5)) < 2, qPrintable(QString::number(tip.left())));
        // The promotion is centred in its 55 points.
        QVERIFY(qAbs(promotia.center().x() - (32 + 28 + 55.0 / 2)) < 2);
        // The number is centred in the 50 points before the last 42.
        QVERIFY(qAbs(numarul.center().x() - (595.28 - 32 - 42 - 25)) < 2);
    }
};

QTEST_MAIN(TstActeComenziPdf)
#include "tst_acte_comenzi_pdf.moc"
