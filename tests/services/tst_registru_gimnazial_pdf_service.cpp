#include "services/registru_gimnazial_pdf_service.h"

#include <QStandardPaths>
#include <QTest>

#include <QFile>
#include <QFileInfo>

#include "pdf_pagini.h"
#include "support/sample_file.h"

using namespace Qt::StringLiterals;

namespace {

QJsonObject elev(const QString &nume, const QString &mentiuni = QString())
{
    return QJsonObject{{u"nume"_s, nume},
                       {u"prenume"_s, u"Ana"_s},
                       {u"cnp"_s, 6140212400453.0},
                       {u"volum"_s, u"II"_s},
                       {u"pagina"_s, 45},
                       {u"nr_matricol"_s, u"123"_s},
                       {u"transfer_info"_s, u"a VI-a, Școala Nr. 4"_s},
                       {u"mentiuni"_s, mentiuni},
                       {u"note_anuale_json"_s, uR"({"discipline": [{"disc": "Matematică", "5": "9.50"},
                                                    {"disc": "PURTAREA", "5": "10"}]})"_s}};
}

const QString kLung = u"Premiul I la olimpiada de matematică, etapa județeană. "_s.repeated(160);

} // namespace

class TestRegistruGimnazial : public QObject
{
    Q_OBJECT

    // One volume read by every case: Pop, Ionescu, Matei (long remarks that fit once the
    // text shrinks) and Lung (remarks far past the page).
    QByteArray m_pdf;
    QStringList m_taiati;
    outside_tool::Result m_unealta;
    QStringList m_pagini;
    QList<pdf_pagini::Cuvant> m_cuvinte;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_pdf = RegistruGimnazialPdfService::documentPdf(
            {{u"unitate"_s, u"școala gimnazială nr. 1"_s}},
            {elev(u"Pop"_s), elev(u"Ionescu"_s), elev(u"Matei"_s, kLung.left(4000)), elev(u"Lung"_s, kLung)},
            &m_taiati);
        pdf_pagini::Citire citire = pdf_pagini::citeste(m_pdf);
        m_unealta = std::move(citire.unealta);
        m_pagini = std::move(citire.pagini);
        m_cuvinte = std::move(citire.cuvinte);
    }

    // Every case reads the document that pdftotext read once.
    void init() { VERIDAN_CHECK_TOOL(m_unealta); }

    void numbering()
    {
        VERIDAN_TOOL_TEXT(info, u"pdfinfo"_s, {u"-"_s}, m_pdf);
        QCOMPARE(pdf_pagini::titlu(info), u"Registru matricol primar și gimnazial"_s);
        QCOMPARE(m_pagini.size(), 9);
        for (int p = 2; p <= 9; ++p)
            QVERIFY2(pdf_pagini::numarLaSubsol(m_cuvinte, p, QString::number(p)), qPrintable(QString::number(p)));
        QVERIFY(m_pagini[4].startsWith(u"Ionescu Ana"_s));
    }

    void pages_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("text");
        QTest::newRow("default ministry") << 1 << u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s;
        QTest::newRow("unit in capitals") << 1 << u"ȘCOALA GIMNAZIALĂ NR. 1"_s;
        QTest::newRow("cover title") << 1 << u"PENTRU ÎNVĂȚĂMÂNTUL PRIMAR ȘI GIMNAZIAL (clasa pregătitoare – clasa a VIII-a)"_s;
        QTest::newRow("register line") << 2 << u"Registru matricol vol. II, pagina 45, Nr. matricol 123"_s;
        QTest::newRow("transfer on even page") << 2 << u"Transferat în clasa / de la a VI-a, Școala Nr. 4"_s;
        QTest::newRow("lower-secondary diploma") << 2 << u"Eliberat Diploma de absolvire a învățământului gimnazial"_s;
        QTest::newRow("odd heading") << 3 << u"Pop Ana CNP 6140212400453"_s;
        QTest::newRow("grey note") << 3 << u"Clasele I–IV: calificative anuale"_s;
        QTest::newRow("classes") << 3 << u"DISCIPLINELE DE ÎNVĂȚĂMÂNT I a II-a a III-a a IV-a a V-a"_s;
        QTest::newRow("signatures") << 3 << u"SECRETAR, DIRECTOR, L.S."_s;
    }
    void pages()
    {
        QFETCH(int, pagina);
        QFETCH(QString, text);
        QVERIFY2(m_pagini.value(pagina - 1).contains(text), qPrintable(m_pagini.value(pagina - 1)));
    }

    void emptyListIsTheCover()
    {
        const pdf_pagini::Citire citire = pdf_pagini::citeste(RegistruGimnazialPdfService::documentPdf({}, {}));
        VERIDAN_CHECK_TOOL(citire.unealta);
        QCOMPARE(int(citire.pagini.size()), 1);
    }

    void overflowIsCutAndReported()
    {
        // Matei fits with smaller text; Lung is cut, named, and still has exactly two pages.
        QCOMPARE(m_taiati, QStringList{u"Lung Ana"_s});
        QVERIFY(m_pagini[8].startsWith(u"Lung Ana"_s));
        // Matei's even page fits at a smaller text; Lung's is cut at the smallest, not before.
        const auto marime = [this](int pagina) {
            for (const pdf_pagini::Cuvant &c : m_cuvinte)
                if (c.pagina == pagina && c.text == u"Numele")
                    return c.loc.height();
            return 0.0;
        };
        // (Word heights come back rounded: ±0.03.)
        const qreal matei = marime(6) / marime(2);
        const qreal lung = marime(8) / marime(2);
        QVERIFY2(matei > 0.82 && matei < 0.98, qPrintable(QString::number(matei)));
        QVERIFY2(qAbs(lung - 0.8) < 0.03, qPrintable(QString::number(lung)));
        saveSample(u"veridan_registru_gimnazial.pdf"_s, m_pdf);
    }

    void writesUnderASafeName()
    {
        // The pages are read above; an empty volume is enough for the file.
        const pdf_pagini::AcasaCuDescarcari acasa;
        const RezultatRegistru r = RegistruGimnazialPdfService::genereaza({}, {}, u"..\\..\\Volum 1.pdf"_s);
        QCOMPARE(QFileInfo(r.fisier).fileName(), u"Volum 1.pdf"_s);
        QCOMPARE(QFileInfo(r.fisier).absolutePath(), acasa.descarcari());
        QVERIFY(QFile::exists(r.fisier));
        QFile::remove(r.fisier);
    }
};

QTEST_MAIN(TestRegistruGimnazial)
#include "tst_registru_gimnazial_pdf_service.moc"
