#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "services/biblio_etichete_pdf_service.h"
#include "services/biblio_fise_catalog_pdf_service.h"
#include "services/biblio_raport_service.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double kMmBd = 72.0 / 25.4;

QList<QJsonObject> coloaneBd()
{
    return {QJsonObject{{u"k"_s, u"inventar"_s}, {u"e"_s, u"ColInv"_s}, {u"w"_s, 2}},
            QJsonObject{{u"k"_s, u"titlu"_s}, {u"e"_s, u"ColTitlu"_s}},
            QJsonObject{{u"k"_s, u"autorul"_s}, {u"e"_s, u"ColAutor"_s}}};
}

QList<QJsonObject> randuriBd(int n)
{
    QList<QJsonObject> out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{u"inventar"_s, 100 + i}, {u"titlu"_s, u"Titlu %1"_s.arg(i)}, {u"autorul"_s, u"Autor"_s}});
    return out;
}

pdf::LayoutInfo asezareRaportBd(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri)
{
    pdf::Document doc;
    BiblioRaportPdfService::construieste(doc, coloane, randuri, u"Generat din VERIDAN3 · %1 înregistrări"_s.arg(randuri.size()),
                                         u"Registru inventar"_s);
    return doc.layout(pdf::Document::Record::Items);
}

// The text runs of a page whose text is exactly this.
QList<pdf::PlacedItem> runeBd(const pdf::LayoutInfo &info, int pagina, const QString &text)
{
    QList<pdf::PlacedItem> out;
    for (const pdf::PlacedItem &i : info.items)
        if (i.page == pagina && i.tag.isEmpty() && i.text == text)
            out.append(i);
    return out;
}

QList<pdf::PlacedItem> pePaginaBd(const pdf::LayoutInfo &info, const QString &tag, int pagina)
{
    QList<pdf::PlacedItem> out;
    for (const pdf::PlacedItem &i : info.tagged(tag))
        if (i.page == pagina)
            out.append(i);
    return out;
}

QJsonObject exemplarBd(int inventar, const QString &cod = {}, const QString &titlu = u"Luceafărul"_s)
{
    QJsonObject e{{u"inventar"_s, inventar}, {u"titlu"_s, titlu}};
    if (!cod.isNull())
        e.insert(u"cod_bare"_s, cod);
    return e;
}

pdf::LayoutInfo asezareEticheteBd(const QList<QJsonObject> &exemplare, int coloane, bool cuTitlu)
{
    pdf::Document doc;
    BiblioEtichetePdfService::construieste(doc, exemplare, coloane, cuTitlu, cuTitlu ? 18 : 14);
    return doc.layout(pdf::Document::Record::Items);
}

} // namespace

// The library's documents through the layout's placed items: the report table, the
// catalogue cards and the label sheet.
class TstBiblioDocumente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raportPePagini()
    {
        const pdf::LayoutInfo info = asezareRaportBd(coloaneBd(), randuriBd(300));
        QVERIFY(info.pageCount > 2);
        QCOMPARE(info.pageSizes.first(), QSizeF(pdf::kA4Height, pdf::kA4Width));
        const QList<pdf::PlacedItem> titlu = info.tagged(u"titluRaport"_s);
        QCOMPARE(titlu.size(), 1);
        QCOMPARE(titlu.first().page, 1);
        QCOMPARE(titlu.first().rect.top(), 22.0);
        QVERIFY(info.pageText(1).contains(u"Generat din VERIDAN3 · 300 înregistrări"_s));
        for (int p = 1; p <= info.pageCount; ++p) {
            QCOMPARE(runeBd(info, p, u"ColTitlu"_s).size(), 1);
            QVERIFY2(info.pageText(p).contains(u"Pagina %1 / %2   ·   300 înregistrări"_s.arg(p).arg(info.pageCount)),
                     qPrintable(info.pageText(p)));
            if (p > 1)
                QVERIFY(!info.pageText(p).contains(u"Generat din"_s));
        }
        // "w" 2 against two absent ones: twice the width.
        const double x0 = runeBd(info, 1, u"ColInv"_s).first().rect.left();
        const double x1 = runeBd(info, 1, u"ColTitlu"_s).first().rect.left();
        const double x2 = runeBd(info, 1, u"ColAutor"_s).first().rect.left();
        QVERIFY2(qAbs((x1 - x0) - 2 * (x2 - x1)) < 0.05, qPrintable(u"%1 %2 %3"_s.arg(x0).arg(x1).arg(x2)));
        QVERIFY(qAbs(x0 - (20 + 3)) < 0.05);
    }

    void raportFaraRanduri()
    {
        const pdf::LayoutInfo info = asezareRaportBd(coloaneBd(), {});
        QCOMPARE(info.pageCount, 1);
        const QString text = info.pageText(1);
        QVERIFY(text.contains(u"Registru inventar"_s));
        QVERIFY(text.contains(u"Nicio înregistrare pentru filtrele alese."_s));
        QVERIFY(text.contains(u"Pagina 1 / 1   ·   0 înregistrări"_s));
        QVERIFY(!text.contains(u"ColTitlu"_s));
    }

    void raportLatimeNevalida()
    {
        QList<QJsonObject> coloane = coloaneBd();
        coloane[1].insert(u"w"_s, u"lat"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, asezareRaportBd(coloane, randuriBd(1)));
        coloane[1].insert(u"w"_s, true);
        QVERIFY_THROWS_EXCEPTION(AppError, asezareRaportBd(coloane, randuriBd(1)));
    }

    // Any number is a width: one with no room (0 or less) is laid out as a column without "w",
    // its values still readable; a fraction keeps its share.
    void raportLatimeNumerica_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("parte");
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negativ") << -3.0 << 1.0;
        QTest::newRow("jumatate") << 0.5 << 0.5;
    }
    void raportLatimeNumerica()
    {
        QFETCH(double, w);
        QFETCH(double, parte);
        QList<QJsonObject> coloane = coloaneBd();
        coloane[0].insert(u"w"_s, w);
        const pdf::LayoutInfo info = asezareRaportBd(coloane, randuriBd(3));
        QCOMPARE(info.pageCount, 1);
        const double x0 = runeBd(info, 1, u"ColInv"_s).first().rect.left();
        const double x1 = runeBd(info, 1, u"ColTitlu"_s).first().rect.left();
        const double x2 = runeBd(info, 1, u"ColAutor"_s).first().rect.left();
        QVERIFY2(qAbs((x1 - x0) - parte * (x2 - x1)) < 0.05, qPrintable(u"%1 %2 %3"_s.arg(x0).arg(x1).arg(x2)));
    }

    void fiseTreiPeDouaPagini()
    {
        QList<QJsonObject> randuri{
            QJsonObject{{u"cota"_s, u"821.135.1 EMI"_s}, {u"inventar"_s, 103}, {u"cota_denumire"_s, u"Literatură română"_s},
                        {u"cota_master"_s, u"Literatură română"_s}, {u"autorul"_s, u"Mihai Eminescu"_s},
                        {u"titlu"_s, u"Luceafărul"_s}, {u"anul_aparitiei"_s, 2016}, {u"regim"_s, u"sala_lectura"_s},
                        {u"gestiune"_s, u"Fond general"_s}, {u"pret"_s, 25.5}},
            QJsonObject{{u"locul_aparitiei"_s, u"Iași"_s}, {u"editura"_s, u"Polirom"_s}, {u"regim"_s, u"imprumut"_s}},
            QJsonObject{{u"titlu"_s, u"Un titlu foarte lung care se tot repetă "_s.repeated(12)}}};
        pdf::Document doc;
        BiblioFiseCatalogPdfService::construieste(doc, randuri);
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        QCOMPARE(info.pageCount, 2);
        QCOMPARE(pePaginaBd(info, u"fisa"_s, 1).size(), 2);
        QCOMPARE(pePaginaBd(info, u"fisa"_s, 2).size(), 1);
        const QList<pdf::PlacedItem> linii = info.tagged(u"linieTaiere"_s);
        QCOMPARE(linii.size(), 1);
        const QRectF f1 = pePaginaBd(info, u"fisa"_s, 1).at(0).rect;
        const QRectF f2 = pePaginaBd(info, u"fisa"_s, 1).at(1).rect;
        QVERIFY(qAbs(f1.height() - 138 * kMmBd) < 0.01);
        QVERIFY(qAbs(f1.top() - 7 * kMmBd) < 0.01);
        QVERIFY(linii.first().rect.top() > f1.bottom() && linii.first().rect.bottom() < f2.top());
        QVERIFY(qAbs(linii.first().rect.top() - f1.bottom() - 2 * kMmBd) < 0.05);

        const QString p1 = info.pageText(1);
        QCOMPARE(p1.count(u"Literatură română"_s), 1);
        QVERIFY(p1.contains(u"2016"_s));
        QVERIFY(p1.contains(u"Gestiune: Fond general    ·    Sala de lectură    ·    Preț: 25.5 lei"_s));
        QVERIFY(p1.contains(u"Iași : Polirom"_s));
        QVERIFY(!p1.contains(u"Polirom,"_s));
        QVERIFY(p1.contains(u"Împrumut-retur"_s));
        // The second card has neither mark nor number: dashes in both corners.
        QCOMPARE(runeBd(info, 1, u"—"_s).size(), 2);
        // The bottom line sits at the card's foot, inside its margin.
        const QList<pdf::PlacedItem> subsoluri = info.tagged(u"subsolFisa"_s);
        QCOMPARE(subsoluri.size(), 3);
        for (const pdf::PlacedItem &s : subsoluri) {
            QRectF fisa;
            for (const pdf::PlacedItem &f : pePaginaBd(info, u"fisa"_s, s.page))
                if (f.rect.contains(s.rect.center()))
                    fisa = f.rect;
            QVERIFY2(qAbs(fisa.bottom() - 0.6 - 6 * kMmBd - s.rect.bottom()) < 0.05,
                     qPrintable(u"%1 %2"_s.arg(fisa.bottom()).arg(s.rect.bottom())));
        }
        // A six-line title is cut after three lines, with no ellipsis.
        int liniiTitlu = 0;
        for (const pdf::PlacedItem &i : info.items)
            if (i.page == 2 && i.tag.isEmpty() && i.text.contains(u"titlu foarte lung"_s)) {
                ++liniiTitlu;
                QVERIFY(!i.text.contains(QChar(0x2026)));
            }
        QVERIFY2(liniiTitlu >= 2, qPrintable(info.pageText(2)));
        int liniiPagina2 = 0;
        for (const pdf::PlacedItem &i : info.items)
            liniiPagina2 += i.page == 2 && i.tag.isEmpty() && i.text.contains(u"repetă"_s) ? 1 : 0;
        QCOMPARE(liniiPagina2, 3);
    }

    // Width, rows a page and the last label's right edge for each row size and height.
    void geometrieEtichete_data()
    {
        QTest::addColumn<int>("coloane");
        QTest::addColumn<bool>("cuTitlu");
        QTest::addColumn<double>("latimeMm");
        QTest::addColumn<int>("randuriPagina");
        QTest::newRow("3 x 14") << 3 << false << 63.0 << 17;
        QTest::newRow("4 x 14") << 4 << false << 46.625 << 17;
        QTest::newRow("5 x 14") << 5 << false << 36.8 << 17;
        QTest::newRow("3 x 18") << 3 << true << 63.0 << 13;
        QTest::newRow("4 x 18") << 4 << true << 46.625 << 13;
        QTest::newRow("5 x 18") << 5 << true << 36.8 << 13;
    }
    void geometrieEtichete()
    {
        QFETCH(int, coloane);
        QFETCH(bool, cuTitlu);
        QFETCH(double, latimeMm);
        QFETCH(int, randuriPagina);
        const int pePagina = coloane * randuriPagina;
        QList<QJsonObject> exemplare;
        for (int i = 0; i < pePagina + 1; ++i)
            exemplare.append(exemplarBd(1000 + i, u"B%1"_s.arg(1000 + i)));
        const pdf::LayoutInfo info = asezareEticheteBd(exemplare, coloane, cuTitlu);
        QCOMPARE(info.pageCount, 2);
        const QList<pdf::PlacedItem> pagina1 = pePaginaBd(info, u"eticheta"_s, 1);
        QCOMPARE(pagina1.size(), pePagina);
        QCOMPARE(pePaginaBd(info, u"eticheta"_s, 2).size(), 1);
        const double h = (cuTitlu ? 18 : 14) * kMmBd;
        for (int i = 0; i < pagina1.size(); ++i) {
            const QRectF r = pagina1.at(i).rect;
            QVERIFY(qAbs(r.width() - latimeMm * kMmBd) < 0.01);
            QVERIFY(qAbs(r.height() - h) < 0.01);
            const int col = i % coloane;
            const int rand = i / coloane;
            QVERIFY2(qAbs(r.left() - (8 + col * (latimeMm + 2.5)) * kMmBd) < 0.01, qPrintable(QString::number(i)));
            QVERIFY(qAbs(r.top() - (8 * kMmBd + rand * (h + 2.5 * kMmBd))) < 0.01);
        }
        // A full row reaches the right margin exactly.
        QVERIFY(qAbs(pagina1.at(coloane - 1).rect.right() - (pdf::kA4Width - 8 * kMmBd)) < 0.01);
        const QRectF bare = info.tagged(u"bareEticheta"_s).first().rect;
        QVERIFY(qAbs(bare.width() - (latimeMm - 6) * kMmBd) < 0.01);
        QVERIFY(qAbs(bare.height() - 10 * kMmBd) < 0.01);
        QCOMPARE(info.tagged(u"titluEticheta"_s).isEmpty(), !cuTitlu);
    }

    void coduriSiTitluri()
    {
        const QString t22 = u"Amintiri din copilărie"_s;
        const QList<QJsonObject> exemplare{exemplarBd(7, u" COD-7 "_s, t22), exemplarBd(8, u"  "_s, t22 + u'!'),
                                           QJsonObject{{u"titlu"_s, u"fara cod"_s}}};
        const pdf::LayoutInfo info = asezareEticheteBd(exemplare, 3, true);
        QCOMPARE(info.tagged(u"eticheta"_s).size(), 2);
        const QString text = info.pageText(1);
        QVERIFY2(text.contains(u"COD-7"_s) && text.contains(u"\n8"_s), qPrintable(text));
        QVERIFY(!text.contains(u"fara cod"_s));
        QCOMPARE(runeBd(info, 1, t22).size(), 1);
        QCOMPARE(runeBd(info, 1, t22.left(21) + QChar(0x2026)).size(), 1);
    }

    void codNecodabil()
    {
        const QList<QJsonObject> exemplare{exemplarBd(112, u"B112"_s), exemplarBd(113, u"ȘC-113"_s)};
        try {
            BiblioEtichetePdfService::genereaza(exemplare, 3, false, 14);
            QFAIL("the sheet was made");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"nr. de inventar 113"_s), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TstBiblioDocumente)
#include "tst_biblio_documente.moc"
