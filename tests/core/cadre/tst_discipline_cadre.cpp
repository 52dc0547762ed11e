/*
 * Checks the small rules for school disciplines: reading the id and the active flag from a JSON
 * object, the wording of the delete question, and capitals at the start of sentences. Each test is
 * a direct call on plain values, and unreadable input must give a neutral result, not an error.
 */
#include "core/cadre/discipline_cadre.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TstDisciplineCadre final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void citire_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("activa");
        QTest::newRow("number id, valid 1") << QByteArray(R"({"id":21,"valid":1})") << 21 << true;
        QTest::newRow("text id") << QByteArray(R"({"id":"23","valid":0})") << 23 << false;
        // The whole text must be a number: the leading 23 is not taken. The row also comes back
        // inactive although valid is true.
        QTest::newRow("text id with letters") << QByteArray(R"({"id":"23a","valid":true})") << 0 << false;
        // A fraction gives 0 instead of being cut to 2.
        QTest::newRow("fraction id") << QByteArray(R"({"id":2.5})") << 0 << false;
        QTest::newRow("no id, valid missing") << QByteArray("{}") << 0 << false;
        // The flag must be a JSON number; the id, by contrast, may also be text.
        QTest::newRow("valid text 1 is inactive") << QByteArray(R"({"id":4,"valid":"1"})") << 4 << false;
        QTest::newRow("valid 1.0 read as 1") << QByteArray(R"({"id":4,"valid":1.0})") << 4 << true;
    }
    void citire()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QFETCH(bool, activa);
        const QJsonObject d = QJsonDocument::fromJson(json).object();
        QCOMPARE(discipline_cadre::id(d), id);
        QCOMPARE(discipline_cadre::activa(d), activa);
    }

    void intrebare()
    {
        QCOMPARE(discipline_cadre::intrebareStergere(u"Limba engleză"_s),
                 u"Ștergeți \"Limba engleză\"?\n\nNu se poate șterge dacă are note în catalog."_s);
    }

    void majuscule_data()
    {
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("corectat");
        QTest::newRow("first letter") << u"limba engleză"_s << u"Limba engleză"_s;
        // Blanks at both ends stay, so the text keeps its length and a cursor position in it would
        // still fit.
        QTest::newRow("after leading blanks") << u"  istorie "_s << u"  Istorie "_s;
        QTest::newRow("diacritic") << u"științe"_s << u"Științe"_s;
        QTest::newRow("each sentence") << u"opțional. nivel 2! da? nu"_s << u"Opțional. Nivel 2! Da? Nu"_s;
        // The digit takes the place of the first letter, so "ore" stays lower case; the capital
        // comes back after the full stop.
        QTest::newRow("digit starts the sentence") << u"2 ore. a"_s << u"2 ore. A"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void majuscule()
    {
        QFETCH(QString, scris);
        QFETCH(QString, corectat);
        QCOMPARE(discipline_cadre::cuMajusculeDePropozitie(scris), corectat);
    }
};

QTEST_GUILESS_MAIN(TstDisciplineCadre)
#include "tst_discipline_cadre.moc"
