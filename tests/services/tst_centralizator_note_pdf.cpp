#include "core/ceas.h"
#include "core/chestionare/teste_rezultate.h"
#include "pdf_pagini.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "services/centralizator_note_pdf_service.h"
#include "support/sample_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject rezultatNote(const QJsonValue &clasa, const QJsonValue &nume, const QJsonValue &punctaj,
                         const QJsonValue &status)
{
    QJsonObject o;
    if (!clasa.isUndefined())
        o.insert(u"clasa"_s, clasa);
    if (!nume.isUndefined())
        o.insert(u"elev_nume_prenume"_s, nume);
    if (!punctaj.isUndefined())
        o.insert(u"punctaj_total"_s, punctaj);
    if (!status.isUndefined())
        o.insert(u"status"_s, status);
    return o;
}

// Three classes met out of order, one without "clasa", names in mixed case and one missing.
QJsonArray rezultateNote()
{
    return {rezultatNote(u"9B"_s, u"Radu Ioana"_s, 9, u"trimisa"_s),
            rezultatNote(u"9A"_s, u"popa Matei"_s, 7.5, u"in_desfasurare"_s),
            rezultatNote(QJsonValue::Undefined, u"Stan Elena"_s, u"8,50"_s, u"noua"_s),
            rezultatNote(u"9A"_s, u"Popa Ana"_s, QJsonValue::Undefined, u"anulata"_s),
            rezultatNote(u"9A"_s, QJsonValue::Undefined, QJsonValue::Null, QJsonValue::Undefined)};
}

QStringList numeGrupa(const CentralizatorNotePdfService::Grupa &g)
{
    QStringList out;
    for (const QJsonValue &r : g.rezultate)
        out << r.toObject().value(u"elev_nume_prenume").toString(u"(fără)"_s);
    return out;
}

} // namespace

class TestCentralizatorNotePdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    void stariLucrare_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<uint>("culoare");
        QTest::newRow("trimisa") << QJsonValue(u"trimisa"_s) << u"Trimisă"_s << 0xFF4CAF50u;
        QTest::newRow("in_desfasurare") << QJsonValue(u"in_desfasurare"_s) << u"În desfășurare"_s << 0xFFFF9800u;
        QTest::newRow("noua") << QJsonValue(u"noua"_s) << u"Neîncepută"_s << 0xFF2196F3u;
        QTest::newRow("anulata") << QJsonValue(u"anulata"_s) << u"Anulată"_s << 0xFFF44336u;
        QTest::newRow("other word") << QJsonValue(u"Trimisa"_s) << u"Neparticipat"_s << 0xFF9E9E9Eu;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << u"Neparticipat"_s << 0xFF9E9E9Eu;
        QTest::newRow("a number") << QJsonValue(3) << u"Neparticipat"_s << 0xFF9E9E9Eu;
    }

    void stariLucrare()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, eticheta);
        QFETCH(uint, culoare);
        const teste::StareLucrare s = teste::stareLucrare(status);
        QCOMPARE(s.eticheta, eticheta);
        QCOMPARE(s.culoare, QRgb(culoare));
    }

    // Classes by code units with "Necunoscuta" where its letters put it; names likewise,
    // upper case before lower case and a missing name first.
    void grupareSiOrdine()
    {
        const QList<CentralizatorNotePdfService::Grupa> g = CentralizatorNotePdfService::grupeaza(rezultateNote());
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0].clasa, u"9A"_s);
        QCOMPARE(g[1].clasa, u"9B"_s);
        QCOMPARE(g[2].clasa, u"Necunoscuta"_s);
        QCOMPARE(numeGrupa(g[0]), (QStringList{u"(fără)"_s, u"Popa Ana"_s, u"popa Matei"_s}));
        // A null class is as good as a missing one; "necunoscuta" written by the server is not.
        const QJsonArray alte{rezultatNote(QJsonValue::Null, u"X"_s, 1, u"noua"_s),
                              rezultatNote(u"necunoscuta"_s, u"Y"_s, 1, u"noua"_s),
                              rezultatNote(u"Necunoscuta"_s, u"Z"_s, 1, u"noua"_s)};
        const QList<CentralizatorNotePdfService::Grupa> h = CentralizatorNotePdfService::grupeaza(alte);
        QCOMPARE(h.size(), 2);
        QCOMPARE(numeGrupa(h[0]), (QStringList{u"X"_s, u"Z"_s}));
        QCOMPARE(h[1].clasa, u"necunoscuta"_s);
    }

    void documentulPeClase()
    {
        const QDateTime moment(QDate(2026, 3, 5), QTime(8, 30));
        const QByteArray bytes = CentralizatorNotePdfService::pdf(u"Test fracții"_s, rezultateNote(), moment);
        // To look at: VERIDAN_SCREENSHOTS=folder.
        saveSample(u"veridan_centralizator_note.pdf"_s, bytes);
        const pdf_pagini::Citire citire = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(citire.unealta);
        QCOMPARE(citire.pagini.size(), 3);
        const QStringList clase{u"9A"_s, u"9B"_s, u"Necunoscuta"_s};
        for (int p = 0; p < 3; ++p) {
            const QString &t = citire.pagini[p];
            QVERIFY2(t.startsWith(u"CENTRALIZATOR NOTE Chestionar: Test fracții Clasa: "_s + clase[p]
                                  + u" Data generare: 05.03.2026 08:30"_s),
                     qPrintable(t));
            QVERIFY(pdf_pagini::peAceeasiLinie(citire.cuvinte, p + 1, u"Nr."_s, u"Status"_s));
            QVERIFY2(t.endsWith(u"Pagina %1 din 3"_s.arg(p + 1)), qPrintable(t));
        }
        // Each class numbers its pupils from 1; scores as sent, "-" for none.
        const auto randul = [&](int pagina, const QString &a, const QString &b) {
            return pdf_pagini::peAceeasiLinie(citire.cuvinte, pagina, a, b);
        };
        QVERIFY(randul(1, u"1"_s, u"Neparticipat"_s) && randul(1, u"-"_s, u"Neparticipat"_s));
        QVERIFY(randul(1, u"2"_s, u"Anulată"_s) && randul(1, u"Ana"_s, u"-"_s));
        // "În desfășurare" wraps in its column; the other cells stand centred beside it.
        QVERIFY(randul(1, u"3"_s, u"popa"_s) && randul(1, u"Matei"_s, u"7.5"_s));
        const auto loc = [&](const QString &text) {
            for (const pdf_pagini::Cuvant &c : citire.cuvinte)
                if (c.pagina == 1 && c.text == text)
                    return c.loc;
            return QRectF();
        };
        const QRectF in = loc(u"În"_s), desfasurare = loc(u"desfășurare"_s), nota = loc(u"7.5"_s);
        QVERIFY(!in.isNull() && !desfasurare.isNull() && !nota.isNull());
        QVERIFY(in.bottom() <= desfasurare.top() + 1);                             // two lines
        QVERIFY(qAbs(in.center().x() - desfasurare.center().x()) < 5);             // one centred column
        QVERIFY(in.top() < nota.center().y() && nota.center().y() < desfasurare.bottom()); // the row beside it
        QVERIFY(randul(2, u"1"_s, u"Radu"_s) && randul(2, u"Ioana"_s, u"9"_s) && randul(2, u"9"_s, u"Trimisă"_s));
        QVERIFY(randul(3, u"1"_s, u"Stan"_s) && randul(3, u"Elena"_s, u"8,50"_s) && randul(3, u"8,50"_s, u"Neîncepută"_s));
    }

    // A class longer than a page repeats the header and the table's heading; the count runs
    // over the whole document.
    void clasaPeMaiMultePagini()
    {
        QJsonArray rezultate;
        for (int i = 0; i < 70; ++i)
            rezultate.append(rezultatNote(u"10C"_s, u"Elev %1"_s.arg(i, 2, 10, QChar(u'0')), 6 + i % 4, u"trimisa"_s));
        rezultate.append(rezultatNote(u"11A"_s, u"Ultimul Elev"_s, 10, u"trimisa"_s));
        const QByteArray bytes = CentralizatorNotePdfService::pdf(u"Lung"_s, rezultate, QDateTime::currentDateTime());
        const pdf_pagini::Citire citire = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(citire.unealta);
        const int n = int(citire.pagini.size());
        QVERIFY(n >= 3);
        for (int p = 0; p < n; ++p) {
            QVERIFY(citire.pagini[p].contains(u"CENTRALIZATOR NOTE Chestionar: Lung Clasa: "_s));
            QVERIFY(pdf_pagini::peAceeasiLinie(citire.cuvinte, p + 1, u"Nr."_s, u"Status"_s));
            QVERIFY(citire.pagini[p].endsWith(u"Pagina %1 din %2"_s.arg(p + 1).arg(n)));
        }
        QVERIFY(citire.pagini[n - 1].contains(u"Clasa: 11A"_s));
        QVERIFY(pdf_pagini::peAceeasiLinie(citire.cuvinte, n - 1, u"70"_s, u"69"_s));
    }

    void faraRezultateNuEsteDocument()
    {
        try {
            CentralizatorNotePdfService::genereaza(u"Gol"_s, 5, {});
            QFAIL("an empty launch made a document");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), u"Lansarea nu are rezultate."_s);
        }
    }

    // Into the program's private temporary folder under the launch's id and the second; the same second
    // replaces the file.
    void scrieInFolderulTemporar()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 3, 5), QTime(8, 30, 15)));
        const QString cale = CentralizatorNotePdfService::genereaza(u"Test"_s, 42, rezultateNote());
        QCOMPARE(cale, platform::privateTemporaryFolder() + u"/centralizator_42_20260305_083015.pdf"_s);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
        f.close();
        const QJsonArray unul{rezultatNote(u"9A"_s, u"Singur"_s, 1, u"noua"_s)};
        QCOMPARE(CentralizatorNotePdfService::genereaza(u"Test"_s, 42, unul), cale);
        const pdf_pagini::Citire citire = pdf_pagini::citeste([&] {
            QFile g(cale);
            return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
        }());
        VERIDAN_CHECK_TOOL(citire.unealta);
        QCOMPARE(citire.pagini.size(), 1);
        QVERIFY(citire.pagini[0].contains(u"Singur"_s));
        QFile::remove(cale);
    }
};

QTEST_MAIN(TestCentralizatorNotePdf)
#include "tst_centralizator_note_pdf.moc"
