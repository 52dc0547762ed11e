#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class ClopotelService;
struct ClopotelSetari;
class QFrame;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace platform {
class FileDialogs;
}

// What the bell screen shows beside the service's own state.
struct ClopotelScreenState
{
    bool seActualizeaza = false;
    QString eroare;                // of the last refresh from the server
    // The music card.
    QStringList melodii;
    QString folderMuzica;
    QJsonObject albumPropus;       // composer, work, pianist, minutes and MB of the proposed set
    bool seDescarca = false;
    int descarcareIndex = 0;
    int descarcareTotal = 0;
    QString descarcareFisier;
};

// The school bell of this PC: whether it is on and why it is silent today, the next sound,
// the programme with hand corrections, the sounds, the break music and today's ringing times.
// Every control writes the service's setting and saves; nothing goes to the server.
class ClopotelScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClopotelScreen)
public:
    struct Deps
    {
        ClopotelService *clopotel = nullptr;                           // the process's bell when null
        std::function<QCoro::Task<QJsonObject>(int)> calendar;         // the server's bell calendar
        std::function<int()> idAnScolar;                               // the selected school year
        platform::FileDialogs *dialoguri = nullptr;                    // the system's when null
        std::function<bool(const QString &folder)> deschideFolder;     // the file manager when empty
        QString folderDate;                                            // applicationDataFolder() when empty
        std::function<QDateTime()> ceas;                               // the local clock when empty
    };

    explicit ClopotelScreen(QWidget *parent = nullptr);
    ClopotelScreen(Deps deps, QWidget *parent);
    ~ClopotelScreen() override;

    const ClopotelScreenState &state() const { return m_state; }

    // Texts worked out from the clock, for the status card.
    static QString peste(const QDateTime &acum, const QDateTime &moment);
    static QString numeSunet(const QString &valoare);
    static QString numeZi(int ziSaptamana);

    QCoro::Task<> actualizeazaDinServer(bool tacut = false);
    QCoro::Task<> recitesteMelodiile();

private:
    void _reface();
    void _snack(const QString &text, bool err = false);
    QDateTime _acum() const;
    void _salveaza();

    QFrame *_card(QVBoxLayout *into, const QString &fond = {});
    void _cardStare(QVBoxLayout *into);
    void _cardProgram(QVBoxLayout *into);
    void _tabelOre(QVBoxLayout *into);
    void _cardSunete(QVBoxLayout *into);
    void _randSunet(QVBoxLayout *into, const QString &eticheta, const QString &tip, QString ClopotelSetari::*camp);
    void _bifa(QVBoxLayout *into, const QString &text, const QString &nume, bool ClopotelSetari::*camp);
    void _randVolum(QVBoxLayout *into, const QString &nume, double ClopotelSetari::*camp, const QString &prefix,
                    const QString &nota);
    void _cardMuzica(QVBoxLayout *into);
    void _cardAzi(QVBoxLayout *into);

    QCoro::Task<> _alegeFisier(QString tip);
    QCoro::Task<> _alegeFolderMuzica();
    QCoro::Task<> _deschideFolderMuzica();
    QCoro::Task<> _descarcaMuzica();
    void _corecteaza(const QString &cheie, const QString &text);
    int _neredate() const;

    Deps m_deps;
    ClopotelService &m_clopotel;
    platform::FileDialogs *m_dialoguri;
    std::unique_ptr<platform::FileDialogs> m_dialoguriProprii;
    ClopotelScreenState m_state;
    QScrollArea *m_scroll = nullptr;
    QTimer *m_timer = nullptr;
    // What the user is typing in a time field, by the field's identity, across redraws.
    QHash<QString, QString> m_tastat;
    QString m_campActiv;
    // The music list's row (its file) across a redraw.
    QVariant m_randMelodii;
};
