#include "services/cantina_avizier_pdf.h"

#include "pdf_pagini.h"
#include "support/json_fixture.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject meniuAvizier(const QString &titlu, const QJsonArray &componente, const QJsonValue &total)
{
    return {{u"meniu"_s, QJsonObject{{u"titlu"_s, titlu}}}, {u"componente"_s, componente}, {u"total"_s, total}};
}

const QJsonObject kAntetAvizier = test_fixture::obj(R"({"denumire":"Școala Demo","adresa":"Str. Școlii 1","cif":"RO123"})");

// The top of the lowest word on a page that reads `text`.
qreal susAvizier(const QList<pdf_pagini::Cuvant> &cuvinte, int pagina, const QString &text)
{
    qreal y = -1;
    for (const pdf_pagini::Cuvant &c : cuvinte)
        if (c.pagina == pagina && c.text == text)
            y = qMax(y, c.loc.top());
    return y;
}

} // namespace

// The notice board read back as a user reads it: the header with its fallback already
// applied, the blocks with the server's amounts, the empty day, the signatures at the foot
// of the last page, and a long day going on to a second page without losing a menu.
class TstCantinaAvizierPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menusWithTheirLinesAndTotals()
    {
        const QJsonArray componente = test_fixture::obj(R"({"c":[{"denumire":"Supă de legume","um":"porție","pret":5.2},
            {"denumire":"Pâine","um":"","pret":"0.5"},{"denumire":"Măr","um":"buc"}]})")
                                          .value(u"c"_s)
                                          .toArray();
        const QByteArray pdf = CantinaAvizierPdf::genereaza(
            u"2026-12-16"_s, {meniuAvizier(u"Meniul zilei"_s, componente, u"5.70"_s), meniuAvizier(QString(), {}, 0)},
            kAntetAvizier);
        saveSample(u"avizier_zi.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        const QString t = c.pagini.at(0);
        for (const QString &s : {u"Școala Demo Str. Școlii 1 · CUI RO123 AVIZIER CANTINĂ Data: 16.12.2026 Meniul zilei"_s,
                                 u"Supă de legume (porție) 5.20 Lei"_s, u"Pâine 0.50 Lei"_s, u"Măr (buc) 0.00 Lei"_s,
                                 u"TOTAL MENIU 5.70 Lei Meniu TOTAL MENIU 0.00 Lei"_s})
            QVERIFY2(t.contains(s), qPrintable(s + u"\n"_s + t));
        QVERIFY(!t.contains(u"niciun meniu"_s));
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, 1, u"legume"_s, u"5.20"_s));
        // No contact line and no period line on the notice.
        QVERIFY(!t.contains(u"Perioada"_s));
    }

    // Only an empty title falls back to "Meniu"; one of blanks is printed as it is.
    void onlyAnEmptyTitleBecomesMeniu()
    {
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaAvizierPdf::genereaza(
            u"2026-12-16"_s, {meniuAvizier(u"   "_s, {}, 0), meniuAvizier(QString(), {}, 0)}, kAntetAvizier));
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        QCOMPARE(c.pagini.at(0).count(u"TOTAL MENIU 0.00 Lei"_s), 2);
        QCOMPARE(c.pagini.at(0).count(u"Meniu TOTAL MENIU"_s), 1);
    }

    void anEmptyDayKeepsTheSignaturesAtTheFoot_data()
    {
        QTest::addColumn<QString>("director");
        QTest::addColumn<QString>("subDirector");
        QTest::newRow("without a director") << QString() << u"...................."_s;
        QTest::newRow("with a director") << u"Prof. Ionescu Maria"_s << u"Maria"_s;
    }
    void anEmptyDayKeepsTheSignaturesAtTheFoot()
    {
        QFETCH(QString, director);
        QFETCH(QString, subDirector);
        QJsonObject antet = kAntetAvizier;
        antet.insert(u"director"_s, director);
        const pdf_pagini::Citire c = pdf_pagini::citeste(CantinaAvizierPdf::genereaza(u"2026-12-16"_s, {}, antet));
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 1);
        QVERIFY(c.pagini.at(0).contains(u"— niciun meniu pentru această zi —"_s));
        // The signature lines sit just above the bottom margin of 2 cm.
        const qreal contabil = susAvizier(c.cuvinte, 1, u"Contabil,"_s);
        QVERIFY2(contabil > 841.89 - 56.69 - 60, qPrintable(QString::number(contabil)));
        QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, 1, u"Contabil,"_s, u"Director,"_s));
        QVERIFY(susAvizier(c.cuvinte, 1, subDirector) > contabil);
        QCOMPARE(c.pagini.at(0).count(u"...................."_s), director.isEmpty() ? 2 : 1);
    }

    void twelveMenusGoOnToASecondPageWithNothingCut()
    {
        QList<QJsonObject> meniuri;
        for (int i = 1; i <= 12; ++i) {
            QJsonArray componente;
            for (int k = 1; k <= 2; ++k)
                componente.append(QJsonObject{{u"denumire"_s, u"Fel%1x%2"_s.arg(i).arg(k)}, {u"um"_s, u"porție"_s},
                                              {u"pret"_s, k}});
            meniuri.append(meniuAvizier(u"Meniul%1"_s.arg(i), componente, 3));
        }
        const QByteArray pdf = CantinaAvizierPdf::genereaza(u"2026-12-16"_s, meniuri, kAntetAvizier);
        saveSample(u"avizier_doua_pagini.pdf"_s, pdf);
        const pdf_pagini::Citire c = pdf_pagini::citeste(pdf);
        VERIDAN_CHECK_TOOL(c.unealta);
        QCOMPARE(c.pagini.size(), 2);
        const QString toate = c.pagini.join(u' ');
        for (int i = 1; i <= 12; ++i)
            for (int k = 1; k <= 2; ++k)
                QVERIFY2(toate.contains(u"Fel%1x%2"_s.arg(i).arg(k)), qPrintable(u"Fel%1x%2"_s.arg(i).arg(k)));
        QCOMPARE(toate.count(u"TOTAL MENIU 3.00 Lei"_s), 12);
        // A block is not split: its title and its total stand on one page.
        for (int i = 1; i <= 12; ++i) {
            const int pagina = c.pagini.at(0).contains(u"Meniul%1 "_s.arg(i)) ? 1 : 2;
            QVERIFY(c.pagini.at(pagina - 1).contains(u"Fel%1x2 (porție) 2.00 Lei TOTAL MENIU"_s.arg(i)));
        }
        // The signatures only at the foot of the last page.
        QVERIFY(!c.pagini.at(0).contains(u"Contabil,"_s));
        QVERIFY(susAvizier(c.cuvinte, 2, u"Contabil,"_s) > 841.89 - 56.69 - 60);
        // The header only on the first page.
        QVERIFY(!c.pagini.at(1).contains(u"AVIZIER"_s));
    }
};

QTEST_MAIN(TstCantinaAvizierPdf)
#include "tst_cantina_avizier_pdf.moc"
