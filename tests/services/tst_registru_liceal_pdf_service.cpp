#include "platform/pdf/pdf_document.h"
#include "services/registru_liceal_pdf_service.h"

#include <QStandardPaths>
#include <QTest>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "pdf_pagini.h"
#include "support/sample_file.h"

using namespace Qt::StringLiterals;

namespace {

QString note(int randuri)
{
    QJsonArray discipline;
    for (int i = 0; i < randuri; ++i)
        discipline.append(QJsonObject{{u"disc"_s, u"Disciplina %1"_s.arg(i + 1)}, {u"9"_s, u"9.50"_s}, {u"13"_s, 10}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"discipline"_s, discipline}}).toJson(QJsonDocument::Compact));
}

// Only what a lower-secondary register entry carries.
QJsonObject elevGimnazial(const QString &nume, const QString &cnp, const QString &noteAnuale = {})
{
    return QJsonObject{{u"nume"_s, nume},
                       {u"prenume"_s, u"Mihai"_s},
                       {u"cnp"_s, cnp},
                       {u"volum"_s, u"II"_s},
                       {u"pagina"_s, 45},
                       {u"nr_matricol"_s, u"123"_s},
                       {u"note_anuale_json"_s, noteAnuale}};
}

QJsonObject elevComplet()
{
    QJsonObject e{{u"nume"_s, u"Popescu"_s},
                  {u"prenume"_s, u"Ioana"_s},
                  {u"cnp"_s, 6050315400019.0},
                  {u"volum"_s, u"III"_s},
                  {u"pagina"_s, 12},
                  {u"nr_matricol"_s, 407},
                  {u"nume_tata"_s, u"Vasile"_s},
                  {u"nume_mama"_s, u"Elena"_s},
                  {u"nationalitatea"_s, u"română"_s},
                  {u"data_nasterii"_s, u"15.03.2005"_s},
                  {u"loc_nasterii"_s, u"Sectorul 1"_s},
                  {u"judet_nasterii"_s, u"București"_s},
                  {u"inscris_pe_baza"_s, u"Foaia matricolă gimnaziu"_s},
                  {u"transfer_info"_s, u"a X-a, Liceul Nr. 2"_s},
                  {u"filiera"_s, u"Teoretică"_s},
                  {u"profil"_s, u"Real"_s},
                  {u"specializare"_s, u"Matematică-informatică"_s},
                  {u"bac_sesiune"_s, u"iunie-iulie 2024"_s},
                  {u"bac_disc_ea"_s, u"Limba română"_s},
                  {u"bac_nota_ea"_s, u"8,50 opt 50%"_s},
                  {u"bac_disc_eb"_s, u"Engleză"_s},
                  {u"bac_nota_eb"_s, u"Utilizator experimentat"_s},
                  {u"bac_disc_ec"_s, u"Matematică"_s},
                  {u"bac_nota_ec"_s, u"9,10"_s},
                  {u"bac_disc_ed"_s, u"Informatică"_s},
                  {u"bac_nota_ed"_s, u"9,70"_s},
                  {u"bac_media"_s, 9.1},
                  {u"comp_ro_oral_nivel"_s, u"Utilizator experimentat"_s},
                  {u"comp_ling_limba"_s, u"Engleză"_s},
                  {u"comp_ling_audiat"_s, u"B2"_s},
                  {u"comp_ling_citit"_s, u"C1"_s},
                  {u"comp_ling_scrise"_s, u"B1"_s},
                  {u"comp_ling_orale"_s, u"A2"_s},
                  {u"comp_ling_interactiune"_s, u"C2"_s},
                  {u"comp_digitale_nivel"_s, u"Avansat"_s},
                  {u"comp_digitale_puncte"_s, 87},
                  {u"comp_prof_nivel"_s, u"4"_s},
                  {u"comp_prof_media"_s, u"9,20"_s},
                  {u"atestat_media"_s, u"9,80"_s},
                  {u"elib_foaie_clase"_s, u"IX-XII"_s},
                  {u"elib_foaie_nr"_s, u"88"_s},
                  {u"elib_foaie_data"_s, u"01.07.2024"_s},
                  {u"nr_registru_unic"_s, u"1204"_s},
                  {u"mentiuni"_s, u"Premiul I la olimpiada de informatică"_s},
                  {u"note_anuale_json"_s, note(18)}};
    for (const QString &act : {u"diploma"_s, u"cinf"_s, u"clic"_s, u"atest"_s, u"clro"_s, u"clin"_s, u"cdig"_s, u"dupl"_s}) {
        for (const QString &camp : {u"serie"_s, u"nr"_s, u"data"_s})
            e.insert(QString(u"elib_"_s + act + u'_' + camp), QString(camp.left(1).toUpper() + u'-' + act));
    }
    return e;
}

// The pupils of the volume that every case below reads, in printing order; the k-th pupil's
// pages are 2k and 2k + 1.
enum Elev { Complet = 1, Gimnazial, Gol, NouasprezeceRanduri, Lung };

int para(Elev e) { return 2 * e; }
int impara(Elev e) { return 2 * e + 1; }

} // namespace

class TestRegistruLiceal : public QObject
{
    Q_OBJECT

    QByteArray m_pdf;
    QStringList m_taiati;
    outside_tool::Result m_unealta;
    QStringList m_pagini;
    QList<pdf_pagini::Cuvant> m_cuvinte;

    QString pagina(int p) const { return m_pagini.value(p - 1); }
    // The top of the first word on the page that reads `text`; -1 when there is none.
    qreal sus(int p, const QString &text) const
    {
        for (const pdf_pagini::Cuvant &c : m_cuvinte)
            if (c.pagina == p && c.text == text)
                return c.loc.top();
        return -1;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QJsonObject lung = elevGimnazial(u"Lung"_s, u"5060412400029"_s);
        lung.insert(u"prenume"_s, u"Radu"_s);
        lung.insert(u"mentiuni"_s, u"Premiul al II-lea la concursul județean de fizică. "_s.repeated(120));
        m_pdf = RegistruLicealPdfService::documentPdf(
            {{u"unitate"_s, u"liceul teoretic „ștefan cel mare”"_s}, {u"antet"_s, u"Str. Școlii nr. 3"_s}},
            {elevComplet(), elevGimnazial(u"Ionescu"_s, u"6061112400039"_s), QJsonObject(),
             elevGimnazial(u"Lunga"_s, u"6070101400070"_s, note(19)), lung},
            &m_taiati);
        pdf_pagini::Citire citire = pdf_pagini::citeste(m_pdf);
        m_unealta = std::move(citire.unealta);
        m_pagini = std::move(citire.pagini);
        m_cuvinte = std::move(citire.cuvinte);
        // To look at the pages: VERIDAN_SCREENSHOTS=folder.
        saveSample(u"veridan_registru_liceal.pdf"_s, m_pdf);
    }

    // Every case reads the document that pdftotext read once.
    void init() { VERIDAN_CHECK_TOOL(m_unealta); }

    void numbering()
    {
        VERIDAN_TOOL_TEXT(info, u"pdfinfo"_s, {u"-"_s}, m_pdf);
        QCOMPARE(pdf_pagini::titlu(info), u"Registru matricol liceal"_s);
        QCOMPARE(m_pagini.size(), 1 + 2 * int(Lung));
        // The cover carries no number; each pupil page ends with its own position.
        QVERIFY(!pdf_pagini::numarLaSubsol(m_cuvinte, 1, u"1"_s));
        for (int p = 2; p <= m_pagini.size(); ++p)
            QVERIFY2(pdf_pagini::numarLaSubsol(m_cuvinte, p, QString::number(p)), qPrintable(QString::number(p)));
        QVERIFY(pagina(impara(Gimnazial)).startsWith(u"Ionescu Mihai CNP 6061112400039"_s));
    }

    void cover_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("afisat");
        QTest::newRow("default ministry") << u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s << true;
        QTest::newRow("unit in capitals") << u"LICEUL TEORETIC „ȘTEFAN CEL MARE”"_s << true;
        QTest::newRow("heading unchanged") << u"Str. Școlii nr. 3"_s << true;
        QTest::newRow("title") << u"REGISTRU MATRICOL PENTRU ÎNVĂȚĂMÂNTUL LICEAL"_s << true;
        QTest::newRow("volume by hand")
            << QString(u"VOLUMUL "_s + QString(6, QChar(0x2026)) + u" Anii școlari: "_s + QString(12, QChar(0x2026)))
            << true;
        QTest::newRow("footnote")
            << u"* Se completează, după caz, liceal, profesional (SAM/anul de completare), postliceal/de maiștri."_s
            << true;
        QTest::newRow("no class line") << u"(clasa"_s << false;
        QTest::newRow("no lower-secondary title") << u"PRIMAR"_s << false;
    }
    void cover()
    {
        QFETCH(QString, text);
        QFETCH(bool, afisat);
        QCOMPARE(pagina(1).contains(text), afisat);
    }

    void pupilPages_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("afisat");
        const int p = para(Complet);
        QTest::newRow("register line") << p << u"Registru matricol vol. III, pagina 12, Nr. matricol 407"_s << true;
        QTest::newRow("birthplace") << p << u"Locul nașterii Sectorul 1, București"_s << true;
        QTest::newRow("BAC sentence")
            << p << u"absolvit în sesiunea iunie-iulie 2024 cu rezultatele menționate"_s << true;
        QTest::newRow("language table") << p << u"LIMBA: Engleză Nivelul"_s << true;
        QTest::newRow("language level") << p << u"Interacțiune orală C2"_s << true;
        QTest::newRow("digital") << p << u"NIVELUL OBȚINUT PUNCTE Avansat 87"_s << true;
        QTest::newRow("professional level") << p << u"competențelor profesionale nivel 4 a fost absolvit"_s << true;
        // The two middle rows of a tests table stay blank for handwriting.
        QTest::newRow("tests table") << p << u"PROBELE DE EXAMEN Nota Media generală 9,20"_s << true;
        QTest::newRow("attestation") << p << u"PROBELE DE EXAMEN Nota Media generală 9,80"_s << true;
        QTest::newRow("BAC diploma") << p << u"Eliberat Diploma de Bacalaureat Seria S-diploma Nr N-diploma Data D-diploma"_s
                                     << true;
        QTest::newRow("digital certificate")
            << p << u"Eliberat Certificat de competențe digitale Seria S-cdig Nr N-cdig Data D-cdig"_s << true;
        QTest::newRow("transcript") << p << u"clasele IX-XII Nr. x) 88 Data 01.07.2024"_s << true;
        QTest::newRow("register note") << p << u"actelor de studii: 1204"_s << true;
        QTest::newRow("no transfer on even page") << p << u"Transferat"_s << false;
        QTest::newRow("no lower-secondary diploma") << p << u"gimnazial"_s << false;

        const int q = impara(Complet);
        QTest::newRow("odd heading") << q << u"Popescu Ioana CNP 6050315400019"_s << true;
        QTest::newRow("transfer") << q << u"DE LA a X-a, Liceul Nr. 2"_s << true;
        QTest::newRow("track") << q << u"FILIERA Teoretică PROFIL Real SPECIALIZARE Matematică-informatică"_s << true;
        QTest::newRow("classes") << q << u"DISCIPLINELE DE ÎNVĂȚĂMÂNT a IX-a a X-a a XI-a a XII-a a XIII-a"_s << true;
        QTest::newRow("yearly row") << q << u"Disciplina 18 9.50 10"_s << true;
        QTest::newRow("no grey note") << q << u"Clasele"_s << false;

        const int g = para(Gimnazial);
        const auto puncte = [](int n) { return QString(n, QChar(0x2026)); };
        QTest::newRow("empty session") << g << QString(u"sesiunea "_s + puncte(4) + u" cu rezultatele"_s) << true;
        QTest::newRow("empty level") << g << QString(u"profesionale nivel "_s + puncte(2) + u" a fost"_s) << true;
        QTest::newRow("empty language") << g << u"LIMBA: Nivelul"_s << true;
        QTest::newRow("empty act") << g
                                   << QString(u"Eliberat Diploma de Bacalaureat Seria "_s + puncte(3) + u".. Nr "_s
                                              + puncte(7) + u" Data "_s + puncte(6))
                                   << true;
        QTest::newRow("no transfer placeholder on odd page")
            << impara(Gimnazial) << u"DE LA ........................................ FILIERA ........"_s << true;
        QTest::newRow("record without keys") << para(Gol) << u"Numele ........................................"_s
                                             << true;
    }
    void pupilPages()
    {
        QFETCH(int, pagina);
        QFETCH(QString, text);
        QFETCH(bool, afisat);
        if (this->pagina(pagina).contains(text) != afisat)
            qWarning().noquote() << this->pagina(pagina);
        QCOMPARE(this->pagina(pagina).contains(text), afisat);
    }

    // Values sit in their row, beside their label.
    void tableRows_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("stanga");
        QTest::addColumn<QString>("dreapta");
        QTest::newRow("BAC test a") << para(Complet) << u"română"_s << u"8,50"_s;
        QTest::newRow("BAC test d") << para(Complet) << u"Informatică"_s << u"9,70"_s;
        QTest::newRow("BAC average") << para(Complet) << u"generală"_s << u"9.1"_s;
        QTest::newRow("listening") << para(Complet) << u"audiat"_s << u"B2"_s;
        QTest::newRow("class IX") << impara(Complet) << u"18"_s << u"9.50"_s;
        QTest::newRow("class XIII") << impara(Complet) << u"9.50"_s << u"10"_s;
    }
    void tableRows()
    {
        QFETCH(int, pagina);
        QFETCH(QString, stanga);
        QFETCH(QString, dreapta);
        QVERIFY(pdf_pagini::peAceeasiLinie(m_cuvinte, pagina, stanga, dreapta));
    }

    // Empty exam values leave empty cells: the only placeholders on an even page are the two
    // sentences' and the acts'.
    void placeholders_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("puncte");
        // Only the duplicate's title keeps its dotted blank.
        QTest::newRow("complete") << para(Complet) << 12;
        // 4 + 2 for the sentences, 7 × 16 for the acts with series, 19 for the transcript, 28 for the duplicate.
        QTest::newRow("lower-secondary keys only") << para(Gimnazial) << 165;
        QTest::newRow("no keys") << para(Gol) << 165;
    }
    void placeholders()
    {
        QFETCH(int, pagina);
        QFETCH(int, puncte);
        QCOMPARE(int(this->pagina(pagina).count(QChar(0x2026))), puncte);
    }

    // The results table is padded with blank rows to 18; the signature rows sit at the same
    // height whenever there are 18 rows or fewer, and lower with more.
    void padding_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("maiJos");
        QTest::newRow("18 result rows") << impara(Complet) << false;
        QTest::newRow("no keys") << impara(Gol) << false;
        QTest::newRow("19 result rows") << impara(NouasprezeceRanduri) << true;
    }
    void padding()
    {
        QFETCH(int, pagina);
        QFETCH(bool, maiJos);
        const qreal gol = sus(impara(Gimnazial), u"SECRETAR,"_s);
        const qreal aici = sus(pagina, u"SECRETAR,"_s);
        QVERIFY(gol > 0 && aici > 0);
        QCOMPARE(aici > gol + 5, maiJos);
        if (!maiJos)
            QVERIFY(qAbs(aici - gol) < 0.5);
        QVERIFY(sus(pagina, u"DIRECTOR,"_s) > aici);
    }

    // Results text that cannot be used gives no rows (and so the blank table above), silently.
    void resultRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("randuri");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("not JSON") << u"{discipline"_s << 0;
        QTest::newRow("a list") << u"[]"_s << 0;
        QTest::newRow("no discipline member") << uR"({"altceva": []})"_s << 0;
        QTest::newRow("discipline null") << uR"({"discipline": null})"_s << 0;
        QTest::newRow("discipline not a list") << uR"({"discipline": {"disc": "Fizică"}})"_s << 0;
        QTest::newRow("an element not an object") << uR"({"discipline": [{"disc": "Fizică"}, 7]})"_s << 0;
        QTest::newRow("two rows") << uR"({"discipline": [{"disc": "Fizică"}, {}]})"_s << 2;
    }
    void resultRows()
    {
        QFETCH(QString, json);
        QFETCH(int, randuri);
        QCOMPARE(int(registru_volum::randuriRezultate(json).size()), randuri);
    }

    // The 13 boxes hold a CNP's digits even when it was written in groups.
    void cnpBoxesTakeTheDigits()
    {
        pdf::Document doc;
        doc.addFlow().add(registru_volum::_cnpBoxes({}, u"6 061112-400039"_s));
        const QString text = doc.layout(pdf::Document::Record::Items).pageText(1);
        QVERIFY2(text.contains(u"6\n0\n6\n1\n1\n1\n2\n4\n0\n0\n0\n3\n9"_s), qPrintable(text));
    }

    void overflowIsCutAndReported()
    {
        // A full record fits its pages; remarks far past the page are cut and the pupil named.
        QCOMPARE(m_taiati, QStringList{u"Lung Radu"_s});
        QVERIFY(pagina(impara(Lung)).startsWith(u"Lung Radu"_s));
    }

    void writesUnderASafeName()
    {
        const pdf_pagini::AcasaCuDescarcari acasa;
        const RezultatRegistru r = RegistruLicealPdfService::genereaza({}, {}, u"../../Volum 2.pdf"_s);
        QCOMPARE(QFileInfo(r.fisier).fileName(), u"Volum 2.pdf"_s);
        QCOMPARE(QFileInfo(r.fisier).absolutePath(), acasa.descarcari());
        QFile f(r.fisier);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        f.close();
        QFile::remove(r.fisier);
    }
};

QTEST_MAIN(TestRegistruLiceal)
#include "tst_registru_liceal_pdf_service.moc"
