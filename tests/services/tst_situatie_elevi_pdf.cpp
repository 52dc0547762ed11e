#include "core/diriginte/situatie_elevi_logic.h"
#include "observatii_fixtura.h"
#include "pdf_pagini.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "services/situatie_elevi_pdf_service.h"
#include "support/sample_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <future>

using namespace Qt::StringLiterals;

namespace {

using observatii_fixtura::obs;

const QString kBalonTest = u"💬"_s;

QDateTime inMartie(int zi, int ora = 10, int minut = 0)
{
    return QDateTime(QDate(2026, 3, zi), QTime(ora, minut));
}

// Two classes. Albu has two negatives and a positive; Barbu a negative without emoji from a
// teacher without discipline and a written message; Costea has left the class and has a
// positive at 23:59 on the last day; Dinu has nothing in the period.
SituatieDate fixturaDouaClase()
{
    SituatieDate d;
    d.elevi = {ObsElev{u"1"_s, u"Albu Ana"_s, u"a VII-a A"_s, true}, ObsElev{u"2"_s, u"Barbu Bogdan"_s, u"a VII-a A"_s, true},
               ObsElev{u"3"_s, u"Costea Carmen"_s, u"a VII-a B"_s, false}, ObsElev{u"4"_s, u"Dinu Dan"_s, u"a VII-a B"_s, true}};
    d.observatii = {
        obs(u"1"_s, u"negativ"_s, inMartie(8, 12), u"Întârziere"_s, u"⏰"_s),
        obs(u"1"_s, u"negativ"_s, inMartie(8, 5), u"Întârziere"_s, u"⏰"_s, u"Istorie"_s, u"Pop Ion"_s, u"A treia oară"_s),
        obs(u"1"_s, u"pozitiv"_s, inMartie(4), u"Activitate"_s, u"👍"_s, u"Matematică"_s, u"Ionescu Maria"_s, u"Bravo!"_s),
        obs(u"2"_s, u"negativ"_s, inMartie(5), u"Teme"_s, {}, {}, u"Vasile Ion"_s),
        obs(u"2"_s, u"mesaj"_s, inMartie(6), u"Vă rog să semnați carnetul."_s, {}, u"Română"_s, u"Marin Ioana"_s),
        obs(u"3"_s, u"pozitiv"_s, inMartie(10, 23, 59), u"Ajutor colegilor"_s, u"👍"_s),
        obs(u"4"_s, u"negativ"_s, inMartie(11), u"Teme"_s),      // after the period
        obs(u"9"_s, u"negativ"_s, inMartie(4), u"Teme"_s),       // nobody's
    };
    d.observatii.append(ObsSituatie{u"4"_s, u"mesaj"_s, {}, u"fără dată"_s, {}, {}, {}, std::nullopt});
    return d;
}

SituatieEleviPdfOptiuni optiuniMartie()
{
    SituatieEleviPdfOptiuni o;
    o.de = QDate(2026, 3, 1);
    o.panaLa = QDate(2026, 3, 10);
    o.prezentataIn = u"Consiliul profesoral"_s;
    return o;
}

QByteArray pngPlin(const QColor &culoare)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(culoare);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// An image for every emoji of the fixture.
QHash<QString, QByteArray> imaginiFixtura()
{
    return {{u"⏰"_s, pngPlin(Qt::red)}, {u"👍"_s, pngPlin(Qt::green)}, {kBalonTest, pngPlin(Qt::gray)}};
}

struct AsezareRaport
{
    pdf::LayoutInfo info;
    QString text; // every page, joined
    QString plat; // the same, lines joined by blanks (for sentences that wrap)

    int pagina(const QString &rand) const
    {
        for (const pdf::PlacedItem &i : info.items)
            if (i.tag.isEmpty() && i.text == rand)
                return i.page;
        return 0;
    }
    bool are(const QString &rand) const { return pagina(rand) > 0; }
};

AsezareRaport asazaRaport(const SituatieEleviPdfOptiuni &o, const SituatieDate &d = fixturaDouaClase(),
              const QHash<QString, QByteArray> &imaginiEmoji = imaginiFixtura())
{
    pdf::Document doc;
    SituatieEleviPdfService::compune(doc, u"2025-2026"_s, u"a VII-a A, a VII-a B"_s, d, u"Ionescu Maria"_s, imaginiEmoji, o,
                                     u"Școala Gimnazială nr. 1"_s, QDateTime(QDate(2026, 3, 15), QTime(9, 5)));
    AsezareRaport a{doc.layout(pdf::Document::Record::Items), {}, {}};
    QStringList pagini;
    for (int p = 1; p <= a.info.pageCount; ++p)
        pagini.append(a.info.pageText(p));
    a.text = pagini.join(u'\n');
    a.plat = QString(a.text).replace(u" \n"_s, u" "_s).replace(u'\n', u' '); // a wrapped line keeps its blank
    return a;
}

} // namespace

class TestSituatieEleviPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void emojiNecesare_data()
    {
        QTest::addColumn<QStringList>("emoji");
        QTest::addColumn<QStringList>("necesare");
        QTest::newRow("none") << QStringList{QString(), QString()} << QStringList{kBalonTest};
        QTest::newRow("first met order") << QStringList{u"👍"_s, QString(), u"⏰"_s, u"👍"_s}
                                         << QStringList{u"👍"_s, u"⏰"_s, kBalonTest};
        QTest::newRow("balloon already there") << QStringList{kBalonTest, u"👍"_s} << QStringList{kBalonTest, u"👍"_s};
    }

    void emojiNecesare()
    {
        QFETCH(QStringList, emoji);
        QFETCH(QStringList, necesare);
        SituatieDate d;
        for (const QString &e : emoji)
            d.observatii.append(obs(u"x"_s, u"pozitiv"_s, inMartie(1), u"c"_s, e)); // nobody's, any date: all count
        QCOMPARE(SituatieEleviPdfService::emojiNecesare(d), necesare);
    }

    void raportComplet()
    {
        const AsezareRaport a = asazaRaport(optiuniMartie());
        QVERIFY(a.are(u"SITUAȚIA OBSERVAȚIILOR TRANSMISE ELEVILOR DE CĂTRE PROFESORI"_s));
        QVERIFY(a.are(u"a VII-a A, a VII-a B  ·  anul școlar 2025-2026  ·  perioada 01.03.2026 – 10.03.2026"_s));
        QVERIFY(a.are(u"Prezentată în: Consiliul profesoral"_s));
        // Boxes: 3 negatives, 2 positives (one at 23:59 on the last day), 1 message; 3 pupils of 3 active.
        QVERIFY2(a.text.contains(u"3\nobservații negative\n2\nobservații pozitive\n1\nmesaje scrise\n3\nelevi cu observații, din 3"_s),
                 qPrintable(a.text));
        QVERIFY(a.text.contains(u"Semnalări negative, pe categorii\n"_s));
        // Categories by count, then Romanian order.
        QVERIFY(a.text.contains(u"Întârziere\n2\nTeme\n1"_s));
        // Columns by total: Matematică 3 (its teacher), then equal totals in Romanian order.
        QVERIFY2(a.text.contains(u"Matematică — Ionescu Maria\n1\n2\n0\n3\nIstorie — Pop Ion\n1\n0\n0\n1\n"
                                 u"Prof. Vasile Ion\n1\n0\n0\n1\nRomână — Marin Ioana\n0\n0\n1\n1"_s),
                 qPrintable(a.text));
        // Most negatives first; the pupil who left is marked; the quiet one is named.
        QVERIFY(a.text.contains(u"2. Situația pe elevi (cele mai multe semnalări negative întâi)"_s));
        QVERIFY(a.text.contains(u"1\nAlbu Ana\n2\n1\n0\n"_s));
        QVERIFY(a.text.contains(u"2\nBarbu Bogdan\n1\n0\n1\n"_s));
        QVERIFY(a.text.contains(u"3\nCostea Carmen (ieșit din clasă)\n0\n1\n0\n"_s));
        QVERIFY(a.are(u"Fără observații în perioadă (1): Dinu Dan."_s));
        QVERIFY(a.are(u"Diriginte: Ionescu Maria"_s));
        QVERIFY(a.are(u"Semnătura: ______________________"_s));
        QVERIFY(a.are(u"Data: ________________"_s));
        QVERIFY(!a.text.contains(u"fără dată"_s));
        QVERIFY(!a.plat.contains(u"Doar"_s));
    }

    void faraTipuri()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.negative = o.pozitive = o.mesaje = false;
        const AsezareRaport a = asazaRaport(o);
        QCOMPARE(a.info.tagged(u"caseta"_s).size(), 1);
        QVERIFY(a.text.contains(u"0\nelevi cu observații, din 3"_s));
        QVERIFY(a.info.tagged(u"categorii"_s).isEmpty());
        QVERIFY(a.info.tagged(u"tabel_discipline"_s).isEmpty());
        QVERIFY(a.info.tagged(u"tabel_elevi"_s).isEmpty());
        QVERIFY(a.are(u"Niciun elev nu are observații în perioada aleasă."_s));
        QVERIFY(a.are(u"Fără observații în perioadă (3): Albu Ana, Barbu Bogdan, Dinu Dan."_s));
        QVERIFY(!a.text.contains(u"3. Detalierea"_s));
    }

    void doarPozitiveCuMinim()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.negative = o.mesaje = false;
        o.minimNegative = 2;
        const AsezareRaport a = asazaRaport(o);
        QVERIFY2(a.plat.contains(u"mesajele scrise. Doar elevii cu cel puțin 2 observații negative în perioadă."_s), qPrintable(a.text));
        QCOMPARE(a.info.tagged(u"caseta"_s).size(), 2);
        QVERIFY(a.text.contains(u"1\nobservații pozitive\n1\nelevi cu observații, din 3"_s));
        QVERIFY(!a.text.contains(u"Semnalări negative"_s));
        QVERIFY(a.text.contains(u"Aprecieri pozitive, pe categorii"_s));
        // Only Albu: two negatives in the period and a positive; his negatives are not in the report.
        QVERIFY(a.text.contains(u"1\nAlbu Ana\n0\n1\n0\n"_s));
        QVERIFY(!a.text.contains(u"Barbu"_s));
        QVERIFY(!a.text.contains(u"Costea"_s));
        QVERIFY(!a.text.contains(u"Fără observații"_s));
    }

    void randLinistiti_data()
    {
        QTest::addColumn<int>("minim");
        QTest::addColumn<bool>("arata");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("3") << 3 << false;
    }

    void randLinistiti()
    {
        QFETCH(int, minim);
        QFETCH(bool, arata);
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.minimNegative = minim;
        QCOMPARE(asazaRaport(o).info.tagged(u"linistiti"_s).size(), arata ? 1 : 0);
    }

    void coloanaAleasa()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.coloana = u"Prof. Vasile Ion"_s;
        const AsezareRaport a = asazaRaport(o);
        QVERIFY(a.plat.contains(u"scrise. Doar: Prof. Vasile Ion."_s));
        // A teacher's column lists nobody after its name.
        QVERIFY(a.text.contains(u"Disciplina — profesorul\nNegative\nPozitive\nMesaje\nTotal\nProf. Vasile Ion\n1\n0\n0\n1"_s));
        QVERIFY(a.are(u"Fără observații în perioadă (2): Albu Ana, Dinu Dan."_s));
    }

    void prezentataIn_data()
    {
        QTest::addColumn<QString>("prezentata");
        QTest::newRow("none") << QString();
        QTest::newRow("class council") << u"Consiliul clasei"_s;
    }

    void prezentataIn()
    {
        QFETCH(QString, prezentata);
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.prezentataIn = prezentata;
        QCOMPARE(asazaRaport(o).text.contains(u"Prezentată în: "_s), !prezentata.isEmpty());
    }

    void categoriiGoale()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        SituatieDate d = fixturaDouaClase();
        d.observatii = {obs(u"1"_s, u"mesaj"_s, inMartie(2), u"Bună ziua"_s)};
        const AsezareRaport a = asazaRaport(o, d);
        QVERIFY2(a.text.contains(u"Semnalări negative, pe categorii\n—\nAprecieri pozitive, pe categorii\n—"_s),
                 qPrintable(a.text));
    }

    // With an image for "💬" an observation without emoji shows it; without, a disc.
    void semne_data()
    {
        QTest::addColumn<QStringList>("cuImagine");
        QTest::addColumn<bool>("discuri");
        QTest::addColumn<bool>("imagini");
        QTest::newRow("every emoji") << QStringList{u"⏰"_s, u"👍"_s, kBalonTest} << false << true;
        QTest::newRow("none") << QStringList{} << true << false;
        QTest::newRow("no balloon") << QStringList{u"⏰"_s, u"👍"_s} << true << true;
    }

    void semne()
    {
        QFETCH(QStringList, cuImagine);
        QFETCH(bool, discuri);
        QFETCH(bool, imagini);
        QHash<QString, QByteArray> map;
        for (const QString &e : cuImagine)
            map.insert(e, pngPlin(Qt::red));
        const AsezareRaport a = asazaRaport(optiuniMartie(), fixturaDouaClase(), map);
        QCOMPARE(!a.info.tagged(u"semn_disc"_s).isEmpty(), discuri);
        QCOMPARE(!a.info.tagged(u"semn_imagine"_s).isEmpty(), imagini);
        for (const pdf::PlacedItem &i : a.info.tagged(u"semn_imagine"_s) + a.info.tagged(u"semn_disc"_s))
            QVERIFY(i.rect.height() <= 11.01);
    }

    void imagineStricata()
    {
        pdf::Document doc;
        QVERIFY_THROWS_EXCEPTION(AppError, SituatieEleviPdfService::compune(doc, {}, {}, fixturaDouaClase(), {},
                                                                            {{u"👍"_s, QByteArray("nu e PNG")}},
                                                                            optiuniMartie(), {}, QDateTime::currentDateTime()));
    }

    void detaliere()
    {
        const AsezareRaport a = asazaRaport(optiuniMartie());
        QVERIFY(a.are(u"3. Detalierea pe elevi — fiecare observație, pe zile"_s));
        // Two classes: every band names the pupil's class.
        QVERIFY(a.are(u"1. Albu Ana — a VII-a A"_s));
        QVERIFY(a.are(u"3. Costea Carmen (ieșit din clasă) — a VII-a B"_s));
        QVERIFY(a.are(u"2 negative  ·  1 pozitive  ·  0 mesaje"_s));
        // Albu's days oldest first, the same day earliest first.
        const qsizetype miercuri = a.text.indexOf(u"Miercuri, 04.03.2026"_s);
        const qsizetype duminica = a.text.indexOf(u"Duminică, 08.03.2026"_s);
        QVERIFY(miercuri > 0 && duminica > miercuri);
        QVERIFY2(a.text.contains(u"Duminică, 08.03.2026\n2 negative  ·  0 pozitive  ·  0 mesaje\n"
                                 u"05:00\nÎntârziere\nIstorie · Pop Ion\nA treia oară\n"
                                 u"12:00\nÎntârziere\nMatematică · Ionescu Maria\n—"_s),
                 qPrintable(a.text));
        // A written message, and a teacher without discipline.
        QVERIFY(a.text.contains(u"Mesaj scris\nRomână · Marin Ioana\nVă rog să semnați carnetul."_s));
        QVERIFY(a.text.contains(u"Teme\nVasile Ion\n—"_s));
        QVERIFY(a.text.contains(u"Ora\nObservația\nDisciplina — profesorul\nMesajul profesorului"_s));
        QVERIFY(a.text.contains(u"Marți, 10.03.2026\n0 negative  ·  1 pozitive  ·  0 mesaje\n23:59"_s));
    }

    // A written message left empty shows an empty cell: the grey dash is for a sign sent
    // without the teacher's words.
    void mesajScrisGol()
    {
        const auto liniute = [](const AsezareRaport &a) {
            return std::count_if(a.info.items.begin(), a.info.items.end(),
                                 [](const pdf::PlacedItem &i) { return i.text == u"—"_s; });
        };
        const qsizetype inainte = liniute(asazaRaport(optiuniMartie()));
        SituatieDate d = fixturaDouaClase();
        for (ObsSituatie &o : d.observatii)
            if (o.tip == u"mesaj"_s)
                o.categorie.clear();
        const AsezareRaport a = asazaRaport(optiuniMartie(), d);
        QVERIFY(a.text.contains(u"Mesaj scris\nRomână · Marin Ioana\n"_s));
        QVERIFY(!a.text.contains(u"Mesaj scris\nRomână · Marin Ioana\n—"_s));
        QCOMPARE(liniute(a), inainte);
    }

    void oClasa()
    {
        SituatieDate d = fixturaDouaClase();
        for (ObsElev &e : d.elevi)
            e.clasa = u"a VII-a A"_s;
        const AsezareRaport a = asazaRaport(optiuniMartie(), d);
        QVERIFY(a.are(u"1. Albu Ana"_s));
        QVERIFY(!a.text.contains(u" — a VII-a"_s));
    }

    void cifreDoarMesaje()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.negative = o.pozitive = false;
        const AsezareRaport a = asazaRaport(o);
        QVERIFY(a.are(u"1. Barbu Bogdan — a VII-a A"_s));
        QVERIFY(a.are(u"1 mesaje"_s));
        QVERIFY(!a.text.contains(u" negative  ·"_s));
        QCOMPARE(a.info.tagged(u"banda"_s).size(), 1);
    }

    void paginaNouaPeElev_data()
    {
        QTest::addColumn<bool>("paginaNoua");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void paginaNouaPeElev()
    {
        QFETCH(bool, paginaNoua);
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.paginaNouaPeElev = paginaNoua;
        const AsezareRaport a = asazaRaport(o);
        const QList<pdf::PlacedItem> benzi = a.info.tagged(u"banda"_s);
        QCOMPARE(benzi.size(), 3);
        const int titlu = a.pagina(u"3. Detalierea pe elevi — fiecare observație, pe zile"_s);
        QCOMPARE(benzi[0].page, titlu);
        if (paginaNoua) {
            QVERIFY(titlu > a.pagina(u"Fără observații în perioadă (1): Dinu Dan."_s));
            QCOMPARE(benzi[1].page, titlu + 1);
            QCOMPARE(benzi[2].page, titlu + 2);
            QCOMPARE(a.info.pageCount, titlu + 2);
        } else {
            QVERIFY(benzi[0].page == benzi[1].page || benzi[1].page == benzi[2].page);
        }
    }

    // The bytes, read back: the properties, and the frame of every page.
    void paginiSiProprietati()
    {
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.paginaNouaPeElev = true;
        const QByteArray bytes = SituatieEleviPdfService::genereaza(u"2025-2026"_s, u"a VII-a A"_s, fixturaDouaClase(),
                                                                    u"Ionescu Maria"_s, {}, o, u"Școala nr. 1"_s);
        VERIDAN_TOOL_TEXT(info, u"pdfinfo"_s, {u"-"_s}, bytes);
        QCOMPARE(pdf_pagini::titlu(info), u"Situația observațiilor elevilor — a VII-a A"_s);
        QVERIFY(info.contains(QRegularExpression(u"Author:\\s+Ionescu Maria"_s)));
        QVERIFY(info.contains(QRegularExpression(u"Creator:\\s+VERIDAN III"_s)));
        const pdf_pagini::Citire c = pdf_pagini::citeste(bytes);
        VERIDAN_CHECK_TOOL(c.unealta);
        QVERIFY(c.pagini.size() >= 4);
        const QString n = QString::number(c.pagini.size());
        for (int p = 1; p <= c.pagini.size(); ++p) {
            const QString &text = c.pagini[p - 1];
            QVERIFY2(text.startsWith(u"ȘCOALA NR. 1 a VII-a A · diriginte Ionescu Maria · 01.03.2026 – 10.03.2026"_s),
                     qPrintable(text));
            QVERIFY2(text.contains(u"Pagina %1 din %2"_s.arg(p).arg(n)), qPrintable(text));
            QVERIFY(text.contains(u"Generat din VERIDAN III la"_s));
            QVERIFY(pdf_pagini::peAceeasiLinie(c.cuvinte, p, u"Pagina"_s, n));
            for (const pdf_pagini::Cuvant &w : c.cuvinte)
                if (w.pagina == p && w.text == u"Pagina"_s)
                    QVERIFY(w.loc.top() > 790 && w.loc.right() > 450);
        }
    }

    // The report reads only its arguments: it can be laid out on a pool thread.
    void inFundal()
    {
        const SituatieDate d = fixturaDouaClase();
        const QHash<QString, QByteArray> im = imaginiFixtura();
        const QByteArray bytes = std::async(std::launch::async, [d, im] {
            return SituatieEleviPdfService::genereaza(u"2025-2026"_s, u"a VII-a A, a VII-a B"_s, d, u"Ionescu Maria"_s, im,
                                                      optiuniMartie(), u"Școala"_s);
        }).get();
        QVERIFY(bytes.startsWith("%PDF"));
        // The two-class sample, to look at: VERIDAN_SCREENSHOTS=folder.
        saveSample(u"veridan_situatie_elevi.pdf"_s, bytes);
    }

    // Equal negatives keep the data's order; a CNP listed twice takes the later place.
    void ordineaElevilor()
    {
        SituatieDate d;
        d.elevi = {ObsElev{u"1"_s, u"Zaharia"_s, {}, true}, ObsElev{u"2"_s, u"Anton"_s, {}, true},
                   ObsElev{u"3"_s, u"Matei"_s, {}, true}, ObsElev{u"1"_s, u"Zaharia Ion"_s, {}, true}};
        d.observatii = {obs(u"1"_s, u"negativ"_s, inMartie(2), u"a"_s), obs(u"2"_s, u"negativ"_s, inMartie(2), u"a"_s),
                        obs(u"3"_s, u"pozitiv"_s, inMartie(2), u"b"_s)};
        SituatieEleviPdfOptiuni o = optiuniMartie();
        o.detaliere = false;
        const QString text = asazaRaport(o, d).text;
        QVERIFY(text.contains(u"1\nAnton\n1\n0\n0\n"_s));
        QVERIFY2(text.indexOf(u"\nAnton\n"_s) < text.indexOf(u"\nZaharia Ion\n"_s)
                     && text.indexOf(u"\nZaharia Ion\n"_s) < text.indexOf(u"\nMatei\n"_s),
                 qPrintable(text));
        o.sortareNegative = false;
        const QString dupaLoc = asazaRaport(o, d).text;
        QVERIFY(dupaLoc.indexOf(u"\nAnton\n"_s) < dupaLoc.indexOf(u"\nMatei\n"_s)
                && dupaLoc.indexOf(u"\nMatei\n"_s) < dupaLoc.indexOf(u"\nZaharia Ion\n"_s));
        QVERIFY(!dupaLoc.contains(u"întâi)"_s));
    }
};

QTEST_MAIN(TestSituatieEleviPdf)
#include "tst_situatie_elevi_pdf.moc"
