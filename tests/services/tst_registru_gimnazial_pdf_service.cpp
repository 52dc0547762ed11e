#include "services/registru_gimnazial_pdf_service.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

QString paginaText(const QByteArray &pdf, int pagina)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-f"_s, QString::number(pagina), u"-l"_s, QString::number(pagina), u"-"_s, u"-"_s});
    p.write(pdf);
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

QJsonObject elev(const QString &nume, const QString &mentiuni = QString())
{
    return QJsonObject{{u"nume"_s, nume},
                       {u"prenume"_s, u"Ana"_s},
                       {u"cnp"_s, 6140212400453.0},
                       {u"volum"_s, u"II"_s},
                       {u"pagina"_s, 45},
                       {u"nr_matricol"_s, u"123"_s},
                       {u"mentiuni"_s, mentiuni},
                       {u"note_anuale_json"_s, uR"({"discipline": [{"disc": "Matematică", "5": "9.50"},
                                                    {"disc": "PURTAREA", "5": "10"}]})"_s}};
}

} // namespace

class TestRegistruGimnazial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void numbering()
    {
        const QByteArray pdf = RegistruGimnazialPdfService::documentPdf(
            {{u"unitate"_s, u"școala gimnazială nr. 1"_s}}, {elev(u"Pop"_s), elev(u"Ionescu"_s), elev(u"Matei"_s)});
        const QString cover = paginaText(pdf, 1);
        QVERIFY(cover.contains(u"ȘCOALA GIMNAZIALĂ NR. 1"_s));
        QVERIFY(cover.contains(u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s));
        QVERIFY(paginaText(pdf, 8).isEmpty()); // seven pages
        for (int p = 2; p <= 7; ++p)
            QVERIFY(paginaText(pdf, p).contains(u' ' + QString::number(p) + u' '));
        const QString para = paginaText(pdf, 2);
        QVERIFY(para.contains(u"Registru matricol vol. II, pagina 45, Nr. matricol 123"_s));
        QVERIFY(paginaText(pdf, 3).contains(u"SECRETAR,"_s));
        QVERIFY(paginaText(pdf, 5).contains(u"Ionescu Ana"_s));
    }

    void emptyListIsTheCover()
    {
        const QByteArray pdf = RegistruGimnazialPdfService::documentPdf({}, {});
        QVERIFY(!paginaText(pdf, 1).isEmpty());
        QVERIFY(paginaText(pdf, 2).isEmpty());
    }

    void overflowIsCutAndReported()
    {
        QStringList taiati;
        const QString lung = u"Premiul I la olimpiada de matematică, etapa județeană. "_s.repeated(160);
        const QByteArray pdf = RegistruGimnazialPdfService::documentPdf(
            {}, {elev(u"Scurt"_s), elev(u"Lung"_s, lung), elev(u"Mediu"_s, lung.left(1500))}, &taiati);
        QCOMPARE(taiati, QStringList{u"Lung Ana"_s});
        // Each pupil still has exactly two pages, numbered in place.
        QFile out(QDir::temp().filePath(u"veridan_registru_taiat.pdf"_s));
        if (out.open(QIODevice::WriteOnly))
            out.write(pdf);
        out.close();
        QVERIFY(paginaText(pdf, 7).contains(u"Mediu Ana"_s));
        QVERIFY(paginaText(pdf, 8).isEmpty());
    }

    void writesUnderASafeName()
    {
        const RezultatRegistru r = RegistruGimnazialPdfService::genereaza({}, {elev(u"Pop"_s)}, u"..\\..\\Volum 1.pdf"_s);
        QCOMPARE(QFileInfo(r.fisier).fileName(), u"Volum 1.pdf"_s);
        QVERIFY(r.eleviTaiati.isEmpty());
        QVERIFY(QFile::exists(r.fisier));
        QFile::remove(r.fisier);
    }
};

QTEST_MAIN(TestRegistruGimnazial)
#include "tst_registru_gimnazial_pdf_service.moc"
