#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include <qcoro/qcorotask.h>

class QSettings;
class QTimer;

namespace platform {
class AudioPlayer;
class KeepAwake;
} // namespace platform

// The bell's settings, one field per member of the stored record "clopotel_setari_v1".
struct ClopotelSetari
{
    bool activ = false;
    QString structura;
    int schimb = 1;
    QString sunetOra = QStringLiteral("clopotel_clasic.wav");
    QString sunetPauza = QStringLiteral("carillon.wav");
    QString sunetAvertizare = QStringLiteral("avertizare.wav");
    int avertizareMin = 2;
    bool avertizarePrimaOra = false;
    double volum = 1.0;
    QString nuSunaData;
    QMap<QString, QString> corecturi;   // "o3s" -> "9:05"
    bool muzicaActiv = false;
    bool muzicaDoarPauzaMare = false;
    double muzicaVolum = 0.6;
    QString muzicaFolder;
    QString muzicaUltima;
    bool muzicaAmestecat = false;
    QStringList muzicaRedate;
};

// A lesson: start and end in minutes since midnight.
struct OraClopotel
{
    int start = 0;
    int sfarsit = 0;
    bool operator==(const OraClopotel &) const = default;
};

// The first and the last minute of a day's timetable.
struct IntervalZiClopotel
{
    int prima = 0;
    int ultima = 0;
    bool operator==(const IntervalZiClopotel &) const = default;
};

// One ringing of a day: its minute, its kind ("avertizare", "ora", "pauza") and its text.
struct EvenimentClopotel
{
    int minut = 0;
    QString tip;
    QString text;
};

// A programme variant: a structure (empty for the main seat) and a shift.
struct VariantaClopotel
{
    QString structura;
    int schimb = 1;
    bool operator==(const VariantaClopotel &) const = default;
    bool operator<(const VariantaClopotel &o) const
    {
        return structura != o.structura ? structura < o.structura : schimb < o.schimb;
    }
};

struct UrmatorulSunet
{
    QDateTime moment;
    QString text;
};

// The school bell of this PC: its settings and its copy of the school's programme and
// calendar (both kept in the local settings, never sent to the server), the day's events,
// the one-second tick that rings them, the break music and the download of proposed music.
class ClopotelService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClopotelService)
public:
    // Where a track of the proposed list is fetched to; throws on any failure.
    using Descarcator = std::function<QCoro::Task<>(QString url, QString tinta)>;

    struct Deps
    {
        std::function<QDateTime()> ceas;                     // the local clock when empty
        platform::AudioPlayer *playerClopotel = nullptr;     // taken over; the system's when null
        platform::AudioPlayer *playerMuzica = nullptr;       // taken over; the system's when null
        std::unique_ptr<platform::KeepAwake> treaz;          // the system's when null
        QSettings *setari = nullptr;                         // platform::appSettings() when null
        QString folderDate;                                  // platform::applicationDataFolder() when empty
        std::function<QCoro::Task<QByteArray>()> listaMuzica; // the proposed list's text; the asset when empty
        Descarcator descarca;                                 // a streamed HTTP GET when empty
        std::function<QCoro::Task<>(int ms)> pauza;           // a timer when empty
        std::chrono::milliseconds asteptareSfarsit{15000};    // the wait for a break's bell to end
        quint32 samanta = std::random_device{}();
    };

    explicit ClopotelService(Deps deps, QObject *parent = nullptr);
    ~ClopotelService() override;

    // The one bell of the process, made on first use.
    static ClopotelService &instanta();

    static inline const QString kCheieSetari = QStringLiteral("clopotel_setari_v1");
    static inline const QString kCheieCalendar = QStringLiteral("clopotel_calendar_v1");
    // A developer's address of a proposed music list that replaces the carried one.
    static inline const QString kCheieListaMuzica = QStringLiteral("clopotel_muzica_lista_url");

    // The settings; the bell screen writes them directly, then calls salveaza().
    ClopotelSetari setari;

    // ---- calendar and schedule
    const QList<QJsonObject> &program() const { return m_program; }
    const QList<QJsonObject> &module() const { return m_module; }
    const QList<QJsonObject> &zileLibere() const { return m_zileLibere; }
    const QList<QJsonObject> &intervalZile() const { return m_intervalZile; }
    const QString &actualizatLa() const { return m_actualizatLa; }

    QList<OraClopotel> ore() const;
    QList<VariantaClopotel> variante() const;
    std::optional<QJsonObject> programAles() const;
    QList<QJsonObject> _intervaleAlese() const;
    bool areOrar() const { return !_intervaleAlese().isEmpty(); }
    std::optional<IntervalZiClopotel> intervalZi(int ziSaptamana) const;
    std::optional<QString> motivFaraSunet(const QDate &zi) const;
    QList<EvenimentClopotel> evenimente(const QDate &zi) const;
    std::optional<UrmatorulSunet> urmatorul() const;
    // The long break's lesson of the chosen programme, 0 when none.
    int pauzaMareDupaOra() const;

    static QString hhmm(int minut);
    static QString zi(const QDate &data);
    static std::optional<int> _minute(const QString &text);
    static int _int(const QJsonValue &value, int implicit);
    // A JSON number truncated to a whole number inside [min, max], or nothing (a fraction-free
    // cast outside the range is undefined).
    static std::optional<qint64> _trunchiat(const QJsonValue &value, qint64 min, qint64 max);
    // The part of a path after its last "\" or "/".
    static QString numeFisier(const QString &path);

    // Replaces the calendar with the server's data, stamps it, stores it and notifies.
    // A reply whose lists are not arrays of objects throws and changes nothing.
    QCoro::Task<> actualizeazaCalendar(QJsonObject data);

    // Settings record in and out (a faulty member keeps its default, the others are read).
    void _dinJson(const QJsonObject &json);
    QJsonObject _laJson() const;

    // ---- ringing
    QCoro::Task<> initializeaza();
    QCoro::Task<> salveaza();
    QCoro::Task<> suna(QString tip, std::optional<QString> sunet = std::nullopt);
    QCoro::Task<> opresteSunetul();
    // The one-second tick (tests call it with their clock).
    void _tic();
    bool ticPornit() const { return m_timer != nullptr; }
    const std::optional<QDateTime> &pornitLa() const { return m_pornitLa; }
    const QString &ultimulSunet() const { return m_ultimulSunet; }
    int evenimenteSunateCount() const { return static_cast<int>(m_sunate.size()); }

    // ---- break music
    const QString &melodieCurenta() const { return m_melodieCurenta; }
    bool muzicaContinua() const { return m_muzicaContinua; }
    QCoro::Task<QStringList> melodii();
    QCoro::Task<QString> folderMuzica();
    bool _muzicaSeCuvine(int minut) const;
    QCoro::Task<bool> _urmatoareaMelodie();
    QCoro::Task<bool> redaMelodia(QString fisier);
    QCoro::Task<bool> redaUrmatoarea();
    QCoro::Task<> opresteMuzica(bool lin = false);
    void aplicaVolumMuzica();
    QCoro::Task<> seteazaAmestecat(bool amestecat);

    // ---- proposed music
    struct ListaPropusa
    {
        QJsonObject album;           // the first album's members (composer, work, pianist, minutes, MB)
        QList<QJsonObject> piese;
    };
    QCoro::Task<ListaPropusa> listaPropusa();
    using Progres = std::function<void(int index, int total, QString fisier)>;
    // The count of tracks not obtained.
    QCoro::Task<int> descarcaMuzicaPropusa(Progres progres);
    void opresteDescarcarea() { m_descarcareOprita = true; }
    static QString _numeSigur(const QJsonObject &piesa, int index);

    // Test seams.
    platform::AudioPlayer &playerClopotel() { return *m_playerClopotel; }
    platform::AudioPlayer &playerMuzica() { return *m_playerMuzica; }

Q_SIGNALS:
    // The state changed: settings saved, calendar updated, an event rang, the music changed.
    void schimbat();

private:
    QDateTime _acum() const;
    QSettings &_setari() const;
    void _scrieSetari();
    void _calendarDinJson(const QJsonObject &json);
    QJsonObject _calendarLaJson() const;
    void _aplicaActiv();
    QCoro::Task<> _declanseaza(QString tip, int minut);
    QCoro::Task<> _pauza(int ms);
    QCoro::Task<> _asteaptaSfarsitClopotel();
    void _laSfarsitMelodie();
    QString _folderMuzicaCale() const;

    Deps m_deps;
    platform::AudioPlayer *m_playerClopotel = nullptr;
    platform::AudioPlayer *m_playerMuzica = nullptr;

    QList<QJsonObject> m_program;
    QList<QJsonObject> m_module;
    QList<QJsonObject> m_zileLibere;
    QList<QJsonObject> m_intervalZile;
    QString m_actualizatLa;

    bool m_pornit = false;
    QTimer *m_timer = nullptr;
    std::optional<QDateTime> m_pornitLa;
    QSet<QString> m_sunate;
    QString m_ultimulSunet;

    QString m_melodieCurenta;
    bool m_muzicaContinua = false;
    bool m_descarcareOprita = false;
    std::mt19937 m_aleator;
};
