/*
 * Exercises ChestionareApiService end to end against the fixture's demo server, as one teacher.
 * initTestCase opens the teacher's session and builds m_api from its token, and the test slots
 * then await its calls. Refusals are flattened to short strings by finalBiblioteca, while images
 * are fetched from their own addresses by a separate HTTP client carrying the service's headers.
 * The slots share one server and run in declaration order, so changes stay: bibliotecaSiStari
 * compares the whole library and must run before exportImport adds "Copie" to it.
 */
#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/teste_biblioteca.h"
#include "core/chestionare/teste_schimb.h"
#include "platform/net/http_client.h"
#include "services/pdf_martor_service.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kCnpBiblioteca = u"2810309044566"_s;

// Folds the outcome into one string so that a single comparison covers success and failure: "ok",
// "M:" with the server's message, or "E" for another standard exception. Handlers are tried in
// order, so the one for ApiMesajError has to stay first to keep its message.
template<typename T>
QString finalBiblioteca(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
        return u"ok"_s;
    } catch (const ApiMesajError &error) {
        return u"M:"_s + error.message();
    } catch (const std::exception &) {
        return u"E"_s;
    }
}

// For Task<> this non-template overload wins over the template. finishedTask must therefore yield
// a task that carries a value, otherwise the call would come back here without end.
QString finalBiblioteca(QCoro::Task<> &&task)
{
    return finalBiblioteca(finishedTask(std::move(task)));
}

} // namespace

// The library, the editor's changes, images and the exchange file against the stand-in.
class TstChestionareBibliotecaApi final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    // Built in initTestCase and not in the constructor, because it needs the token of an open
    // session.
    std::unique_ptr<ChestionareApiService> m_api;

    demo::DemoServer &server() { return fixture.server; }

    // Accepts any status, so a 403 or 404 comes back as a reply that the test can compare instead
    // of an error. The body is asked for as bytes because the format checks read the raw image.
    net::HttpReply imagine(const QString &url)
    {
        net::HttpClient client({.statusRule = net::status::any()});
        net::HttpRequest r{.url = url, .headers = m_api->authHeaders(), .responseType = net::ResponseType::Bytes};
        return await(client.send(std::move(r)));
    }

private slots:
    void initTestCase()
    {
        // Redirects QStandardPaths to test directories before the services are created, so that
        // whatever is located through it stays apart from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        demo::Session session;
        session.judet = u"dd"_s;
        session.tip = u"cadre"_s;
        session.cnp = kCnpBiblioteca;
        session.idUnitate = 101;
        const QString token = server().openSession(session).token;
        ApiService::instance();
        m_api = std::make_unique<ChestionareApiService>(u"dd"_s, token, kCnpBiblioteca, std::nullopt);
    }

    // The seeded launches give one questionnaire of each status but "nelansat".
    void bibliotecaSiStari()
    {
        // Title and status are joined into one text per questionnaire, so a single comparison
        // checks number, order and status together.
        const QList<Chestionar> toate = await(m_api->getBiblioteca());
        const QList<Trimitere> trimiteri = await(m_api->getTrimiteri());
        QStringList stari;
        for (const Chestionar &c : toate)
            stari << c.titlu + u'=' + teste::_stareChestionar(c, trimiteri);
        QCOMPARE(stari, (QStringList{u"Ecuații de gradul I=fara_raspunsuri"_s, u"Triunghiuri și arii=cu_raspunsuri"_s,
                                     u"Feedback semestrul I=activ"_s}));
        // QCOMPARE leaves the function on a mismatch, so index 1 is known to exist here.
        QCOMPARE(toate[1].nr_intrebari, 2);
        for (const Trimitere &t : trimiteri)
            QVERIFY(t.chestionar_id != 4);   // another teacher's launch stays his
    }

    void strainRefuzat()
    {
        const QString acces = u"M:Nu aveți acces la această înregistrare."_s;
        QCOMPARE(finalBiblioteca(m_api->getChestionarDetaliu(4)), acces);
        QCOMPARE(finalBiblioteca(m_api->deleteChestionar(4)), acces);
        // Question 104 and option 208 are refused with the same message as questionnaire 4:
        // ownership is enforced for the parts of a questionnaire too, not just for its own id.
        QCOMPARE(finalBiblioteca(m_api->updateIntrebare(104, u"x"_s, 1, u"radio"_s)), acces);
        QCOMPARE(finalBiblioteca(m_api->deleteOptiune(208)), acces);
        QCOMPARE(finalBiblioteca(m_api->exportChestionar(4)), acces);
        // The image address is fetched outside the service, so the refusal is seen as a plain HTTP
        // status and not as an ApiMesajError.
        QCOMPARE(imagine(m_api->imagineIntrebareUrl(104)).status, 403);
    }

    void imaginiServite()
    {
        // The format is judged from the bytes received, not from a declared type.
        const net::HttpReply png = imagine(m_api->imagineIntrebareUrl(101));
        QCOMPARE(png.status, 200);
        QVERIFY(PdfMartorService::_isPng(png.raw));
        const net::HttpReply svg = imagine(m_api->imagineIntrebareUrl(102));
        QVERIFY(PdfMartorService::_isSvg(svg.raw));
        QVERIFY(imagine(m_api->imagineOptiuneUrl(204)).raw.size() < 50);
        QVERIFY(PdfMartorService::_isJpeg(imagine(m_api->imagineIntrebareUrl(103)).raw));
        QCOMPARE(imagine(m_api->imagineOptiuneUrl(201)).status, 404);
        // Read through the answer key's own reading.
        QVERIFY(PdfMartorService::_imagineDinRaspuns(200, svg.raw)->dinSvg);
    }

    // 204,800 bytes once decoded are taken; one more is refused.
    void limitaIncarcare_data()
    {
        QTest::addColumn<int>("octeti");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("at the limit") << 204800 << u"ok"_s;
        QTest::newRow("one above") << 204801 << u"M:Imaginea depășește 200 KB."_s;
    }
    void limitaIncarcare()
    {
        QFETCH(int, octeti);
        QFETCH(QString, asteptat);
        // Both sizes give base64 text of the same length: 204,800 bytes make 68,266 full groups
        // and a padded one, 204,801 make exactly 68,267, and either way that is 273,068
        // characters. The limit can therefore not be checked on the encoded length alone.
        const QString b64 = QString::fromLatin1(QByteArray(octeti, '\x7f').toBase64());
        QCOMPARE(finalBiblioteca(m_api->uploadImagineOptiune(202, b64, u"image/png"_s, u"p.png"_s)), asteptat);
    }

    void schimbariEditor()
    {
        const int q = await(m_api->addIntrebare(1, u"Cât face 2 + 3?"_s, u"radio"_s, 2.5));
        QVERIFY(q > 0);
        QVERIFY(await(m_api->addOptiune(q, u"5"_s, true, false)) > 0);
        // The refusal is also what keeps the question in place for the image steps below. The test
        // leaves it, with its option, in questionnaire 1.
        QCOMPARE(finalBiblioteca(m_api->deleteIntrebare(q)), u"M:Întrebarea are opțiuni: ștergeți-le mai întâi."_s);
        awaitVoid(m_api->uploadImagineIntrebare(q, QString::fromLatin1(QByteArray(60, 'p').toBase64()),
                                                u"image/png"_s, u"a.png"_s));
        const QJsonObject detaliu = await(m_api->getChestionarDetaliu(1));
        // Takes the last question as the one just added, so this relies on the server listing new
        // questions at the end.
        const QJsonObject ultima = detaliu.value(u"intrebari"_s).toArray().last().toObject();
        const IntrebareDB citita = IntrebareDB::fromJson(ultima);
        // A fractional mark has to survive the trip to the server and back without rounding.
        QCOMPARE(citita.punctaj_intrebare, 2.5);
        QVERIFY(citita.are_imagine);
        QCOMPARE(citita.enunt_imagine_mime, std::optional<QString>(u"image/png"_s));
        QCOMPARE(citita.optiuni.size(), 1);
        QVERIFY(!ultima.contains(u"imagine_base64"_s));   // the bytes come only from the image address
        awaitVoid(m_api->deleteImagineIntrebare(q));
        QCOMPARE(imagine(m_api->imagineIntrebareUrl(q)).status, 404);
    }

    // Export, then import under a new discipline: the file goes back as it came.
    void exportImport()
    {
        // JsonOrdonat is needed here because QJsonObject sorts its keys and would lose the order
        // being checked.
        const JsonOrdonat data = await(m_api->exportChestionarOrdonat(2));
        QCOMPARE(data.keys().mid(0, 4),
                 (QStringList{u"format"_s, u"versiune"_s, u"disciplina_sursa"_s, u"capitol_sursa"_s}));
        const QByteArray fisier = data.scrieIndentat();
        const auto citit = teste::citesteFisierSchimb(fisier);
        // Must precede std::get, which throws if the variant holds the other alternative.
        QVERIFY(std::holds_alternative<JsonOrdonat>(citit));
        QCOMPARE(teste::linieSursa(std::get<JsonOrdonat>(citit)), u"Din: Matematică / Geometrie plană  ·  2 întrebări"_s);
        // The discipline and chapter are given by name, with their id arguments left empty;
        // importRefuzat does the reverse and passes ids.
        const QJsonObject rez =
            await(m_api->importChestionar(std::get<JsonOrdonat>(citit), std::nullopt, u"Geometrie"_s, std::nullopt,
                                          u"Arii"_s, u"Copie"_s));
        QCOMPARE(rez.value(u"nr_intrebari"_s).toInt(), 2);
        // The file was written indented and read back, yet the request must hold the compact text
        // of the original export byte for byte. A reordered key or a changed value on the way
        // would break the match.
        const QByteArray trimis = server().last(u"import_chestionar"_s).body;
        QVERIFY(trimis.contains(data.scrie()));   // "pachet" in the file's own order
        bool gasit = false;
        for (const Chestionar &c : await(m_api->getBiblioteca()))
            gasit = gasit || (c.titlu == u"Copie"_s && c.disciplina == u"Geometrie"_s && c.capitol == u"Arii"_s);
        QVERIFY(gasit);
    }

    void importRefuzat_data()
    {
        QTest::addColumn<QByteArray>("pachet");
        QTest::addColumn<QString>("asteptat");
        // The package is otherwise complete, so the format name alone causes the refusal.
        QTest::newRow("other format") << QByteArray(R"({"format":"alt","chestionar":{},"intrebari":[]})")
                                      << u"M:Format necunoscut."_s;
        QTest::newRow("no questionnaire") << QByteArray(R"({"format":"veridan3_chestionar","intrebari":[]})")
                                          << u"M:Pachet incomplet."_s;
        // The statement is present but holds a single blank, which must count as missing.
        QTest::newRow("question without statement")
            << QByteArray(R"({"format":"veridan3_chestionar","chestionar":{},"intrebari":[{"enunt":" "}]})")
            << u"M:Întrebare fără enunț în pachet."_s;
    }
    void importRefuzat()
    {
        QFETCH(QByteArray, pachet);
        QFETCH(QString, asteptat);
        QCOMPARE(finalBiblioteca(m_api->importChestionar(*JsonOrdonat::citeste(pachet), 1, std::nullopt, 1)),
                 asteptat);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it;
// without that the meta-object code would not link.
QTEST_MAIN(TstChestionareBibliotecaApi)
#include "tst_chestionare_biblioteca_api.moc"
