#include "services/docx_placeholder_service.h"

#include "docx_fixture.h"
#include "platform/docs/document_error.h"
#include "platform/docs/zip_archive.h"
#include "services/docx_generator.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A run with optional properties ("<w:b/>") and its text.
QString plRun(const QString &text, const QString &proprietati = {})
{
    return u"<w:r>"_s + (proprietati.isEmpty() ? QString() : u"<w:rPr>"_s + proprietati + u"</w:rPr>"_s)
           + u"<w:t xml:space=\"preserve\">"_s + text + u"</w:t></w:r>"_s;
}

// A paragraph of runs, each piece its own run; every second run is bold.
QString plParagraf(const QStringList &bucati)
{
    QString p = u"<w:p>"_s;
    for (int i = 0; i < bucati.size(); ++i)
        p += plRun(bucati.at(i), i % 2 ? u"<w:b/>"_s : u"<w:i/><w:sz w:val=\"20\"/>"_s);
    return p + u"</w:p>"_s;
}

// A placeholder "{{" + name + "}}" cut into `n` pieces.
QStringList plTaiat(const QString &nume, int n)
{
    const QString tot = u"{{"_s + nume + u"}}"_s;
    QStringList bucati{u"{{"_s + nume.left(1)};
    for (int i = 1; i < n - 1; ++i)
        bucati << nume.mid(i, 1);
    bucati << nume.mid(n - 1) + u"}}"_s;
    Q_ASSERT(bucati.join(QString()) == tot);
    return bucati;
}

QString plText(const QString &xml)
{
    static const QRegularExpression eticheta(u"<[^>]+>"_s);
    return QString(xml).remove(eticheta);
}

QByteArray plPachet(const QString &corp, const QList<std::pair<QString, QByteArray>> &altele = {})
{
    QList<std::pair<QString, QByteArray>> intrari{{u"word/document.xml"_s, docx_fixture::documentCu(corp)}};
    intrari += altele;
    return docx_fixture::arhiva(intrari);
}

} // namespace

class TstDocxPlaceholderService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void joinsAndLists_data()
    {
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QStringList>("listate");

        const QString nume10 = u"abcdefghij"_s; // "{{a", eight single letters, "j}}"
        QTest::newRow("one run") << plParagraf({u"Stimate {{director_nume}},"_s}) << QStringList{u"director_nume"_s};
        QTest::newRow("two runs with properties") << plParagraf({u"Dl. {{direc"_s, u"tor_nume}} a semnat"_s})
                                                  << QStringList{u"director_nume"_s};
        QTest::newRow("three runs") << plParagraf({u"Înainte "_s}) + plParagraf({u"{{"_s, u"unitate"_s, u"}}"_s})
                                    << QStringList{u"unitate"_s};
        QTest::newRow("10 pieces") << plParagraf(plTaiat(nume10, 10)) << QStringList{nume10};
        QTest::newRow("11 pieces") << plParagraf(plTaiat(u"abcdefghijk"_s, 11)) << QStringList{u"abcdefghijk"_s};
        QTest::newRow("12 pieces stay cut") << plParagraf(plTaiat(u"abcdefghijkl"_s, 12)) << QStringList{};
        const QString a40(40, u'a'), a41(41, u'a'), b40(40, u'b'), b41(41, u'b');
        QTest::newRow("41 and 41 stay cut") << plParagraf({u"{{"_s + a41, b41 + u"}}"_s}) << QStringList{};
        QTest::newRow("40 before the cut") << plParagraf({u"{{"_s + a40, b41 + u"}}"_s}) << QStringList{a40 + b41};
        QTest::newRow("40 after the cut") << plParagraf({u"{{"_s + a41, b40 + u"}}"_s}) << QStringList{a41 + b40};
        QTest::newRow("proofing mark between runs")
            << u"<w:p>"_s + plRun(u"{{nu"_s) + u"<w:proofErr w:type=\"spellStart\"/>"_s + plRun(u"me}}"_s) + u"</w:p>"_s
            << QStringList{};
        QTest::newRow("cut between opening braces") << plParagraf({u"x {"_s, u"{nume}} y"_s}) << QStringList{u"nume"_s};
        QTest::newRow("cut between closing braces") << plParagraf({u"x {{nume}"_s, u"} y"_s}) << QStringList{};
        QTest::newRow("case and code-unit order")
            << plParagraf({u"{{b}} {{B}} {{_x}} {{1a}} {{ab}} {{a}} {{a}}"_s})
            << QStringList{u"1a"_s, u"B"_s, u"_x"_s, u"a"_s, u"ab"_s, u"b"_s};
        QTest::newRow("not placeholders") << plParagraf({u"{{ a }} {{a-b}} {{școală}} {x}"_s}) << QStringList{};
        // A run without text between the cut's runs: its properties must not swallow it.
        QTest::newRow("run without text after the cut")
            << u"<w:p>"_s + plRun(u"{{ab"_s) + u"<w:r><w:rPr><w:b/></w:rPr><w:sym w:char=\"F0E0\"/><w:t>ascuns</w:t></w:r>"_s
                   + plRun(u"cd}}"_s, u"<w:i/>"_s) + u"</w:p>"_s
            << QStringList{};
    }
    void joinsAndLists()
    {
        QFETCH(QString, corp);
        QFETCH(QStringList, listate);
        QCOMPARE(DocxPlaceholderService::extractPlaceholders(plPachet(corp)), listate);
        // No join ever removes text.
        QCOMPARE(plText(DocxPlaceholderService::_normalizeRunsForPlaceholders(corp)), plText(corp));
    }

    void joinedTextKeepsTheFirstRunsProperties()
    {
        const QString corp = plParagraf({u"Înainte "_s}) + plParagraf({u"Dl. {{direc"_s, u"tor}} a semnat"_s});
        const QString unit = DocxPlaceholderService::_normalizeRunsForPlaceholders(corp);
        QVERIFY(unit.startsWith(plParagraf({u"Înainte "_s})));
        QVERIFY(unit.contains(plRun(u"Dl. {{director}} a semnat"_s, u"<w:i/><w:sz w:val=\"20\"/>"_s)));
    }

    void fills_data()
    {
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("textAsteptat");

        QTest::newRow("known, unknown and repeated")
            << plParagraf({u"{{nume}} / {{necunoscut}} / {{nume}}"_s}) << u"Ana / {{necunoscut}} / Ana"_s;
        QTest::newRow("split placeholder") << plParagraf({u"Dl. {{nu"_s, u"me}}."_s}) << u"Dl. Ana."_s;
        QTest::newRow("empty value removes") << plParagraf({u"[{{gol}}]"_s}) << u"[]"_s;
        QTest::newRow("value looking like a placeholder stays literal") << plParagraf({u"{{bucla}}"_s}) << u"{{nume}}"_s;
        QTest::newRow("case matters") << plParagraf({u"{{Nume}}"_s}) << u"{{Nume}}"_s;
    }
    void fills()
    {
        QFETCH(QString, corp);
        QFETCH(QString, textAsteptat);
        const QMap<QString, QString> valori{{u"nume"_s, u"Ana"_s}, {u"gol"_s, QString()}, {u"bucla"_s, u"{{nume}}"_s}};
        const QByteArray iesire = DocxPlaceholderService::substitute(plPachet(corp), valori);
        const QString xml = QString::fromUtf8(platform::ZipReader::fromBytes(iesire).read(u"word/document.xml"_s));
        QCOMPARE(plText(xml.section(u"<w:body>"_s, 1)).remove(u"</w:body></w:document>"_s), textAsteptat);
    }

    void valuesAreEscapedAndCleaned()
    {
        const QMap<QString, QString> valori{{u"firma"_s, u"A & B <C> \"D\" 'E'\u0001"_s}};
        const QByteArray iesire = DocxPlaceholderService::substitute(plPachet(plParagraf({u"{{firma}}"_s})), valori);
        const QByteArray xml = platform::ZipReader::fromBytes(iesire).read(u"word/document.xml"_s);
        QVERIFY(xml.contains("A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;</w:t>"));
        QString eroare;
        docx_fixture::arbore(xml, &eroare);
        QVERIFY2(eroare.isEmpty(), qPrintable(eroare));
    }

    void processesOnlyTheTextParts_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("procesat");
        QTest::newRow("document") << u"word/document.xml"_s << true;
        QTest::newRow("header") << u"word/header1.xml"_s << true;
        QTest::newRow("footer") << u"word/footer3.xml"_s << true;
        QTest::newRow("footnotes") << u"word/footnotes.xml"_s << true;
        QTest::newRow("endnotes") << u"word/endnotes.xml"_s << true;
        QTest::newRow("styles") << u"word/styles.xml"_s << false;
        QTest::newRow("other case") << u"Word/document.xml"_s << false;
        QTest::newRow("folder") << u"word/headers/"_s << false;
        QTest::newRow("rels of a header") << u"word/_rels/header1.xml.rels"_s << false;
    }
    void processesOnlyTheTextParts()
    {
        QFETCH(QString, nume);
        QFETCH(bool, procesat);
        QCOMPARE(DocxPlaceholderService::_shouldProcessFile(nume), procesat);
    }

    void keepsOtherEntriesAndTheirOrder()
    {
        const QByteArray imagine("\x89PNG {{nume}} \xff\x00", 16);
        const QByteArray stiluri("<w:styles>{{nume}}</w:styles>");
        const QByteArray pachet = docx_fixture::arhiva({
            {u"[Content_Types].xml"_s, "<Types/>"},
            {u"word/header1.xml"_s, "<w:hdr>{{nume}}</w:hdr>"},
            {u"word/media/"_s, {}},
            {u"word/media/image1.png"_s, imagine},
            {u"word/document.xml"_s, docx_fixture::documentCu(plParagraf({u"{{nume}}"_s}))},
            {u"word/styles.xml"_s, stiluri},
        });
        const platform::ZipReader zip = platform::ZipReader::fromBytes(
            DocxPlaceholderService::substitute(pachet, {{u"nume"_s, u"Ana"_s}}));
        QCOMPARE(zip.names(), platform::ZipReader::fromBytes(pachet).names());
        QCOMPARE(zip.read(u"word/media/image1.png"_s), imagine);
        QCOMPARE(zip.read(u"word/styles.xml"_s), stiluri);
        QCOMPARE(zip.read(u"word/header1.xml"_s), QByteArray("<w:hdr>Ana</w:hdr>"));
        QVERIFY(zip.read(u"word/document.xml"_s).contains(">Ana<"));
        // The header's name is listed, but only the main part gives context.
        QCOMPARE(DocxPlaceholderService::extractPlaceholders(pachet), QStringList{u"nume"_s});
        const QList<ContextPlaceholder> context = DocxPlaceholderService::extractPlaceholdersWithContext(
            docx_fixture::arhiva({{u"word/header1.xml"_s, "<w:hdr>{{antet}}</w:hdr>"},
                                  {u"word/document.xml"_s, docx_fixture::documentCu(plParagraf({u"x"_s}))}}));
        QVERIFY(context.isEmpty());
    }

    void invalidUtf8BecomesReplacementCharacters()
    {
        QByteArray document = docx_fixture::documentCu(plParagraf({u"{{nume}} X"_s}));
        document.replace("X", "\xff\xfe");
        const QByteArray iesire = DocxPlaceholderService::substitute(docx_fixture::arhiva({{u"word/document.xml"_s, document}}),
                                                                     {{u"nume"_s, u"Ana"_s}});
        QVERIFY(platform::ZipReader::fromBytes(iesire).read(u"word/document.xml"_s).contains("Ana \xEF\xBF\xBD\xEF\xBF\xBD"));
    }

    void withoutTextPartsGivesEmptyResultsAndACopy()
    {
        const QByteArray pachet = docx_fixture::arhiva({{u"altceva.xml"_s, "<a>{{nume}}</a>"}});
        QVERIFY(DocxPlaceholderService::extractPlaceholders(pachet).isEmpty());
        QVERIFY(DocxPlaceholderService::extractPlaceholdersWithContext(pachet).isEmpty());
        const platform::ZipReader copie = platform::ZipReader::fromBytes(DocxPlaceholderService::substitute(pachet, {{u"nume"_s, u"x"_s}}));
        QCOMPARE(copie.names(), QStringList{u"altceva.xml"_s});
        QCOMPARE(copie.read(u"altceva.xml"_s), QByteArray("<a>{{nume}}</a>"));
    }

    void badArchiveThrows()
    {
        QVERIFY_THROWS_EXCEPTION(DocumentError, DocxPlaceholderService::substitute("nu e zip", {}));
        QVERIFY_THROWS_EXCEPTION(DocumentError, DocxPlaceholderService::extractPlaceholders(QByteArray()));
        QVERIFY_THROWS_EXCEPTION(DocumentError, DocxPlaceholderService::extractPlaceholdersWithContext("PK\x03\x04"));
    }

    // A template past its budget is refused before any part is read or filled, by each of
    // the three readings, with the limit in the message.
    void templatePastItsBudget_data()
    {
        QTest::addColumn<QByteArray>("pachet");
        QTest::addColumn<QString>("mesaj"); // empty: read and filled
        const QByteArray document = docx_fixture::documentCu(plParagraf({u"{{nume}}"_s}));
        QList<std::pair<QString, QByteArray>> multe{{u"word/document.xml"_s, document}};
        for (int i = 1; i < 2'000; ++i)
            multe.append({u"word/media/p%1.xml"_s.arg(i), "<p/>"});
        QTest::newRow("2,000 parts") << docx_fixture::arhiva(multe) << QString();
        multe.append({u"word/media/peste.xml"_s, "<p/>"});
        QTest::newRow("2,001 parts") << docx_fixture::arhiva(multe)
                                     << u"Fișierul are prea multe părți pentru a fi citit (peste 2.000)."_s;
        QTest::newRow("a picture of 64 MB and one byte")
            << docx_fixture::arhiva({{u"word/document.xml"_s, document},
                                     {u"word/media/image1.png"_s, QByteArray(64 * 1024 * 1024 + 1, '\0')}})
            << u"Fișierul este prea mare pentru a fi citit: conținutul lui are peste 64 MB după dezarhivare."_s;
    }

    void templatePastItsBudget()
    {
        QFETCH(QByteArray, pachet);
        QFETCH(QString, mesaj);
        const QList<std::function<void()>> citiri{
            [&] { DocxPlaceholderService::substitute(pachet, {{u"nume"_s, u"Ana"_s}}); },
            [&] { DocxPlaceholderService::extractPlaceholders(pachet); },
            [&] { DocxPlaceholderService::extractPlaceholdersWithContext(pachet); },
        };
        for (const auto &citire : citiri) {
            try {
                citire();
                QCOMPARE(QString(), mesaj);
            } catch (const DocumentError &e) {
                QCOMPARE(e.message(), mesaj);
            }
        }
    }

    void contextSnippets()
    {
        const QString corp = plParagraf({u"{{a}} la început și un text ceva mai lung care desparte"_s})
                             + plParagraf({u"Subsemnatul {{nu"_s, u"me}}, director al unității {{unitate}}, și iar {{nume}}."_s});
        const QList<ContextPlaceholder> context = DocxPlaceholderService::extractPlaceholdersWithContext(plPachet(corp));
        QCOMPARE(context.size(), 3);
        QCOMPARE(context.at(0).nume, u"a"_s);
        // Near the start the snippet begins with the text; 30 code units after, trimmed.
        QCOMPARE(context.at(0).fragmente, QStringList{u"…{{a}} la început și un text ceva ma…"_s});
        QCOMPARE(context.at(1).nume, u"nume"_s);
        QCOMPARE(context.at(1).fragmente.size(), 2);
        QCOMPARE(context.at(1).fragmente.at(0), u"…ung care desparte Subsemnatul {{nume}}, director al unității {{unita…"_s);
        QCOMPARE(context.at(2).nume, u"unitate"_s);
        QVERIFY(context.at(1).fragmente.at(1).endsWith(u"{{nume}}.…"_s));
    }

    // A template a word processor wrote: its placeholder is cut over runs with properties.
    void filledPackageOpensInAnIndependentReader()
    {
        const QByteArray sablon = DocxGenerator::genereaza(u"B"_s, u"d"_s, {{{u"titlu"_s, u"T"_s}, {u"continut"_s, u"Director: {{director_nume}}"_s}}}, u"1"_s);
        const platform::ZipReader zip = platform::ZipReader::fromBytes(sablon);
        QList<std::pair<QString, QByteArray>> intrari;
        for (const QString &nume : zip.names()) {
            QByteArray continut = zip.read(nume);
            if (nume == u"word/document.xml"_s)
                continut.replace("{{director_nume}}",
                                 "{{direc</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">tor_nume}}");
            intrari.append({nume, continut});
        }
        const QByteArray taiat = docx_fixture::arhiva(intrari);
        QCOMPARE(DocxPlaceholderService::extractPlaceholders(taiat), QStringList{u"director_nume"_s});
        const outside_tool::Result r = docx_fixture::citesteCuPythonDocx(
            DocxPlaceholderService::substitute(taiat, {{u"director_nume"_s, u"Ana & Ion"_s}}));
        VERIDAN_CHECK_TOOL(r);
        QVERIFY2(QString::fromUtf8(r.out).split(u'\n').contains(u"P:Director: Ana & Ion"_s), r.out.constData());
    }
    // A template LibreOffice wrote (its own runs, properties and parts): listed, filled and read back.
    void libreOfficeTemplate()
    {
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/services/data/sablon_libreoffice.docx"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray sablon = f.readAll();
        QCOMPARE(DocxPlaceholderService::extractPlaceholders(sablon),
                 QStringList({u"data_curenta"_s, u"director_nume"_s, u"necunoscut"_s, u"numar_document"_s, u"unitate_nume"_s}));
        QStringList ordine;
        for (const ContextPlaceholder &c : DocxPlaceholderService::extractPlaceholdersWithContext(sablon))
            ordine << c.nume;
        QCOMPARE(ordine, QStringList({u"director_nume"_s, u"unitate_nume"_s, u"data_curenta"_s, u"numar_document"_s, u"necunoscut"_s}));

        const QMap<QString, QString> valori{{u"director_nume"_s, u"Ana Pop"_s}, {u"unitate_nume"_s, u"Școala „Mihai” & Co"_s},
                                            {u"data_curenta"_s, u"15.12.2026"_s}, {u"numar_document"_s, u"12/2026"_s}};
        const QByteArray plin = DocxPlaceholderService::substitute(sablon, valori);
        QCOMPARE(platform::ZipReader::fromBytes(plin).names(), platform::ZipReader::fromBytes(sablon).names());
        QVERIFY(platform::ZipReader::fromBytes(plin).read(u"word/header1.xml"_s).contains("Antet: Școala „Mihai” &amp; Co"));
        const outside_tool::Result r = docx_fixture::citesteCuPythonDocx(plin);
        VERIDAN_CHECK_TOOL(r);
        const QStringList linii = QString::fromUtf8(r.out).split(u'\n');
        QVERIFY2(linii.contains(u"P:Subsemnatul Ana Pop, director al unității Școala „Mihai” & Co, certifică."_s), r.out.constData());
        QVERIFY(linii.contains(u"P:Data: 15.12.2026 — „Școala” & <Co>"_s));
        QVERIFY(linii.contains(u"C:0,0:Nr. 12/2026"_s));
        QVERIFY(linii.contains(u"C:0,1:{{necunoscut}}"_s));
    }
};

QTEST_MAIN(TstDocxPlaceholderService)
#include "tst_docx_placeholder_service.moc"
