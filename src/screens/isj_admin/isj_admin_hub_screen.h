#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class MruLucrariPanel;
class QComboBox;
class QStackedWidget;
class QLineEdit;
class QTabBar;
class QTableView;
class QVBoxLayout;
class VeridanAppBar;

namespace platform {
class BackgroundWorker;
}
namespace kit {
class TabelBife;
}

// The message band of the hub's tabs: icon, text and a close cross, green or red.
QWidget *_banda(const QString &text, bool ok, std::function<void()> inchide, QWidget *parent = nullptr);

// The inspectorate administrator's home ("/isj-admin"): five tabs, each built when shown and
// dropped when another is chosen, so every visit loads afresh.
class IsjAdminHubScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjAdminHubScreen)
public:
    explicit IsjAdminHubScreen(QWidget *parent = nullptr);
    ~IsjAdminHubScreen() override;

    QTabBar *taburi() const { return m_taburi; }
    QWidget *continut() const { return m_continut; }
    int tabAles() const { return m_tab; }

private:
    QCoro::Task<> _schimbaTab(int index);
    void _arata(int index);

    VeridanAppBar *m_bara = nullptr;
    QTabBar *m_taburi = nullptr;
    QVBoxLayout *m_zona = nullptr;
    QPointer<QWidget> m_continut;
    int m_tab = 0;
    bool m_schimba = false;
};

// The administrator's own works: a school-year strip above the works panel of that year.
class IsjLucrariPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjLucrariPanel)
public:
    explicit IsjLucrariPanel(QWidget *parent = nullptr);
    ~IsjLucrariPanel() override;

    MruLucrariPanel *panou() const;
    std::optional<int> idAles() const { return m_idAles; }
    QString identitate() const;
    // Asks the works panel whether it may go (unsaved column edits).
    QCoro::Task<bool> poatePleca();

private:
    QCoro::Task<> _porneste();
    QCoro::Task<> _alegeAn(int index);
    QCoro::Task<> _reincarca();
    void _deschideInAltAn(int idAn, int idLucrare);
    void _redeseneaza();

    QList<QJsonObject> m_ani;
    std::optional<int> m_idAles;
    bool m_incarcat = false;
    QString m_eroare;
    int m_contor = 0;
    std::optional<int> m_lucrareInitiala;
    QPointer<QWidget> m_continut;
    QPointer<MruLucrariPanel> m_panou;
    QString m_identitatePanou;
    QVBoxLayout *m_layout = nullptr;
};

// The units' monthly support-allowance absence lists: months, a month's units, a unit's
// children, the locks and the month's ANEXA 2 workbook.
class IsjAjpisPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjAjpisPanel)
public:
    explicit IsjAjpisPanel(QWidget *parent = nullptr);
    ~IsjAjpisPanel() override;

    struct Stare
    {
        std::optional<QJsonArray> luni;
        QString eroare;
        std::optional<QJsonObject> luna;
        std::optional<QJsonArray> unitati;
        std::optional<QJsonObject> unitate;
        std::optional<QJsonArray> elevi;
        QString cautare;
        bool ocupat = false;
        QString banda;
        bool bandaOk = true;
    };
    const Stare &stare() const { return m_stare; }

    // The downloads and the temporary folder the annex may go to (tests point them elsewhere).
    static void setDosarePentruTeste(std::optional<std::pair<QString, QString>> dosare);

    QCoro::Task<> _alegeLuna(QJsonObject luna);
    QCoro::Task<> _alegeUnitate(QJsonObject unitate);
    QCoro::Task<> _blocheaza(bool blocat, std::optional<int> idUnitSc);
    QCoro::Task<> _anexa2();

private:
    QCoro::Task<> _incarcaLuni();
    void _arataBanda(const QString &text, bool ok);
    void _redeseneaza();
    QWidget *_panouLuna(QWidget *parent);
    QWidget *_tabelUnitati(QWidget *parent);
    QWidget *_tabelElevi(QWidget *parent);
    void _umpleElevi();

    Stare m_stare;
    int m_cerereLuna = 0;
    int m_cerereUnitate = 0;
    QPointer<QWidget> m_continut;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QStackedWidget> m_zonaElevi;
    QPointer<kit::TabelBife> m_tabelElevi;
    platform::BackgroundWorker *m_worker = nullptr;
};

// The county's allowance modules: add one of a year, lock or unlock it, delete it.
class IsjAlocModulePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjAlocModulePanel)
public:
    explicit IsjAlocModulePanel(QWidget *parent = nullptr);
    ~IsjAlocModulePanel() override;

    std::optional<QJsonObject> raspuns() const { return m_raspuns; }
    QString banda() const { return m_banda; }
    // The modules' table, while entries are shown.
    QTableView *tabel() const { return m_tabel; }

private:
    QCoro::Task<> _incarca();
    QCoro::Task<> _salveaza(QJsonObject intrare, QString mesaj);
    QCoro::Task<> _sterge(QJsonObject intrare);
    QCoro::Task<> _schimba(QCoro::Task<QJsonObject> cerere, QString mesaj);
    void _redeseneaza();

    std::optional<QJsonObject> m_raspuns;
    std::optional<int> m_an;
    std::optional<int> m_modul;
    QString m_banda;
    bool m_bandaOk = true;
    QPointer<QWidget> m_continut;
    QPointer<QTableView> m_tabel;
    bool m_focusInAsteptare = false;
    QVBoxLayout *m_layout = nullptr;
};
