#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QCryptographicHash>
#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QtEndian>

#include <cmath>

// The school bell's calendar on the timetable generator's script: the unit's school programme
// as the timetable builder saves it, the free days of its attendance book, the timetable spans
// from "clopotel.json", and the school year's modules laid around today so the demo always has
// a school day; and a small synthetic music set on public paths.
namespace demo {
namespace {

QString sc(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QString ziText(const QDate &date)
{
    return date.toString(sc(u"yyyy-MM-dd"));
}

Reply calendarClopotel(Request &request)
{
    const Session &session = *request.session;
    if (session.tip != sc(u"veridan3") || session.idUnitate <= 0)
        return Reply::fail(sc(u"Programul clopoțelului este doar al unităților școlare."), 403);
    const QString unitate = QString::number(session.idUnitate);
    const QJsonObject spatii = request.store->document(sc(u"clopotel")).value(unitate).toObject();
    const QDate azi = request.store->azi();
    // The first module from three months back to the coming week, the second after it.
    const QJsonArray module{
        QJsonObject{{sc(u"start"), ziText(azi.addDays(-90))}, {sc(u"stop"), ziText(azi.addDays(30))}},
        QJsonObject{{sc(u"start"), ziText(azi.addDays(40))}, {sc(u"stop"), ziText(azi.addDays(200))}}};
    // The attendance book keeps one record per free day.
    QJsonArray zileLibere;
    const QJsonObject pontaj = request.store->document(sc(u"pontaj"));
    if (pontaj.value(sc(u"id_unitate")).toInt() == session.idUnitate)
        for (const QJsonValue &v : pontaj.value(sc(u"zile_libere")).toArray())
            zileLibere.append(QJsonObject{{sc(u"start"), v[sc(u"zi")]}, {sc(u"stop"), v[sc(u"zi")]},
                                          {sc(u"motiv"), v[sc(u"eticheta")]}});
    return Reply::ok(QJsonObject{{sc(u"program"), request.store->document(sc(u"program_scoala")).value(unitate).toArray()},
                                 {sc(u"module"), module},
                                 {sc(u"zile_libere"), zileLibere},
                                 {sc(u"interval_zile"), spatii.value(sc(u"interval_zile")).toArray()}});
}

// A short sine tone as a WAV file: 8 kHz, 16-bit mono.
QByteArray tonWav(double frecventa, int milisecunde)
{
    const int rata = 8000;
    const int esantioane = rata * milisecunde / 1000;
    QByteArray date(esantioane * 2, '\0');
    for (int i = 0; i < esantioane; ++i) {
        const auto valoare = static_cast<qint16>(8000 * std::sin(2 * M_PI * frecventa * i / rata));
        qToLittleEndian(valoare, date.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    u32(36 + static_cast<quint32>(date.size()));
    wav.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(rata); u32(rata * 2); u16(2); u16(16);
    wav.append("data");
    u32(static_cast<quint32>(date.size()));
    wav.append(date);
    return wav;
}

struct PiesaDemo
{
    int nr;
    const char16_t *titlu;
    const char16_t *fisier;
    double frecventa;
    enum Stare { Buna, AmprentaGresita, Lipsa } stare;
};

const PiesaDemo kPieseDemo[] = {
    {1, u"Aria", u"01.wav", 440, PiesaDemo::Buna},
    {2, u"Variația 1", u"02.wav", 494, PiesaDemo::Buna},
    {3, u"Variația 2", u"03.wav", 523, PiesaDemo::AmprentaGresita},
    {4, u"Variația 3", u"04.wav", 587, PiesaDemo::Lipsa},
    {5, u"Variația 4", u"05.wav", 659, PiesaDemo::Buna},
};

} // namespace

void registerClopotelHandlers(DemoServer &server)
{
    server.on(scriptPath(u"gen_orar/gen_orar_api.php"), sc(u"clopotel_calendar"), calendarClopotel);

    // The synthetic music set: a list in the carried list's form and its files.
    const QString baza = sc(u"/muzica/");
    auto piese = std::make_shared<QJsonArray>();
    for (const PiesaDemo &p : kPieseDemo) {
        const QByteArray continut = tonWav(p.frecventa, 1500);
        QByteArray md5 = QCryptographicHash::hash(continut, QCryptographicHash::Md5).toHex();
        if (p.stare == PiesaDemo::AmprentaGresita)
            md5 = QByteArray(32, '0');
        piese->append(QJsonObject{{sc(u"nr"), p.nr},
                                  {sc(u"titlu"), sc(p.titlu)},
                                  {sc(u"fisier"), sc(p.fisier)},
                                  {sc(u"marime"), continut.size()},
                                  {sc(u"md5"), QString::fromLatin1(md5)}});
        if (p.stare == PiesaDemo::Lipsa)
            continue;
        server.on(baza + sc(p.fisier), QString(), [continut](Request &) {
            return Reply::bytes(continut, "audio/wav");
        }, Access::Public);
    }
    server.on(baza + sc(u"lista.json"), QString(), [piese, baza](Request &request) {
        const QString gazda = QString::fromLatin1(request.header("Host"));
        QJsonArray cuAdrese;
        for (const QJsonValue &v : *piese) {
            QJsonObject piesa = v.toObject();
            const QString url = sc(u"http://") + gazda + baza + piesa.take(sc(u"fisier")).toString();
            piesa.insert(sc(u"url"), url);
            cuAdrese.append(piesa);
        }
        const QJsonObject album{{sc(u"compozitor"), sc(u"Set sintetic de probă")},
                                {sc(u"lucrare"), sc(u"Tonuri")},
                                {sc(u"pianist"), sc(u"generator")},
                                {sc(u"piese"), cuAdrese}};
        return Reply::json(QJsonObject{{sc(u"albume"), QJsonArray{album}}});
    }, Access::Public);
}

} // namespace demo
