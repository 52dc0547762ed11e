/*
 * Qt Test cases for two web address checks: whether a text may be used as an http or https
 * address, and whether a URL belongs to the configured server. Each test slot runs once per row of
 * its _data table.
 */
#include "core/adrese_web.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAdreseWeb final : public QObject
{
    Q_OBJECT
private slots:
    void adresaWeb_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptata");
        // Surrounding blanks are tolerated.
        QTest::newRow("https") << u" https://programe.edu.ro/mate.pdf "_s << true;
        QTest::newRow("http") << u"HTTP://x.ro/a"_s << true;
        QTest::newRow("fisier local") << u"file:///C:/Windows/system32/calc.exe"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        // With three slashes the host is empty and everything after them is path.
        QTest::newRow("fara gazda") << u"https:///cale"_s << false;
        QTest::newRow("cale") << u"/cataloage/a.pdf"_s << false;
        QTest::newRow("gol") << QString() << false;
        QTest::newRow("ftp") << u"ftp://x.ro/a"_s << false;
    }
    void adresaWeb()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptata);
        QCOMPARE(adrese_web::adresaWeb(text).has_value(), acceptata);
    }

    void esteAdresaServer_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("aServerului");
        QTest::newRow("aceeasi") << u"https://scoala.ro/f/a.pdf"_s << true;
        // 443 is the default https port and host names ignore case, so this is the same server.
        QTest::newRow("port implicit scris") << u"https://SCOALA.ro:443/a"_s << true;
        QTest::newRow("alt port") << u"https://scoala.ro:8443/a"_s << false;
        QTest::newRow("alta schema") << u"http://scoala.ro/a"_s << false;
        // The host must match as a whole; merely starting with the server's name is not enough.
        QTest::newRow("alta gazda") << u"https://scoala.ro.rau.com/a"_s << false;
    }
    void esteAdresaServer()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, aServerului);
        QCOMPARE(adrese_web::esteAdresaServer(QUrl(adresa), u"https://scoala.ro"_s), aServerului);
    }
};

QTEST_GUILESS_MAIN(TstAdreseWeb)
#include "tst_adrese_web.moc"
