#pragma once

#include "core/api/api_burse.h"
#include "core/burse/burse_logica.h"
#include "core/burse/burse_taburi.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class BurseIntroModel;
class BurseTabelModel;
class QTableView;
namespace platform {
class FileDialogs;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;

// The school unit's scholarships: calendar years and months, a top bar with the year and
// the month, and eight tabs that load when first chosen. Every server call carries the
// session's unit and county ids.
class BurseScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit BurseScreen(QWidget *parent = nullptr);
    ~BurseScreen() override;

    enum Tab { TabAcordate, TabAbsente, TabElevi, TabIntro, TabValori, TabXml, TabStat, TabVerif };

    // The tabs' loaded marks; a mark that goes off makes its tab load when next chosen.
    struct Incarcate
    {
        bool absente = false;
        bool elevi = false;
        bool valori = false;
        bool xml = false;
        bool stat = false;
        bool verif = false;
    };

    struct Stare
    {
        bool incarca = true;
        QString eroare;
        bool ocupat = false;
        QString textOcupat;
        QList<QJsonObject> ani;
        std::optional<int> anSelectat;
        int lunaSelectata = 0;   // 0: all months
        QList<QJsonObject> banci;
        QList<QJsonObject> tipuri;
        QSet<QString> facilitati;
        int tab = TabAcordate;
        Incarcate incarcate;
        QList<QJsonObject> burseAcordate;
        double totalAcordate = 0;
        bool incarcaAcordate = false;
        // The data-entry month; its rows, filters and ticks live in the model.
        int lunaIntro = 1;
        bool incarcaIntro = false;
        std::optional<int> zileLuna;   // nothing: the month is not open
        bool ultimaDeschisa = false;
        QString campZile;
        // Granted list
        burse::FiltreAcordate filtreAcordate;
        // Catalogue absences: the interval chosen, and the one the loaded rows were counted for
        QList<QJsonObject> absente;
        burse::TotaluriAbsente totaluriAbsente;
        bool incarcaAbsente = false;
        QDate absDe;
        QDate absPana;
        QDate absDeIncarcat;
        QDate absPanaIncarcat;
        burse::FiltreAbsente filtreAbsente;
        // Personal data
        QList<QJsonObject> elevi;
        bool incarcaElevi = false;
        burse::FiltreElevi filtreElevi;
        // Values
        QList<QJsonObject> valoriNationale;
        QList<QJsonObject> valoriLocale;
        bool incarcaValori = false;
        // Payroll
        QList<QJsonObject> stat;
        bool incarcaStat = false;
        int lunaStat = 1;
        burse::FiltreStat filtreStat;
        // Treasury orders
        int lunaXml = 1;
        bool xmlExista = false;
        std::optional<QJsonObject> xmlInfo;
        QList<QJsonObject> ordine;
        int urmatorNr = 1;
        bool incarcaXml = false;
        // Cross-unit check
        QList<QJsonObject> verificare;
        bool incarcaVerif = false;
    };
    const Stare &stare() const { return m_stare; }
    const BurseIntroModel &modelIntro() const { return *m_model; }

    static QStringList etichetaTaburi();

    QCoro::Task<> _initData();
    QCoro::Task<> _loadBurse();
    QCoro::Task<> _loadLookups();
    QCoro::Task<> _loadIntro();
    void alegeAn(int an);
    void alegeLuna(int luna);
    void alegeTab(int tab);
    void alegeLunaIntro(int luna);

    // Month band
    QCoro::Task<> _adaugaAn();
    QCoro::Task<> _deschideLuna();
    QCoro::Task<> _anuleazaLuna();
    QCoro::Task<> _recalcValoriLuna();
    QCoro::Task<> _modificaZile();
    // Ticked rows
    QCoro::Task<> _bulkSterge();
    QCoro::Task<> _bulkValoare();
    QCoro::Task<> _bulkSetZile();
    // Classes and grants
    QCoro::Task<> _mutaClasa(QList<int> ids, std::optional<QString> redenumire = std::nullopt);
    QCoro::Task<> _redenumesteClasa();
    QCoro::Task<> _adaugaBursa();
    QCoro::Task<> _mesajAdministrator();
    void _saveSiDeschide(const QByteArray &bytes, const QString &nume);
    // Tests answer the save dialogs; the system's own otherwise.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }
    const BurseTabelModel *modelTab(int tab) const;

    // Read-only tabs
    QCoro::Task<> _loadAbsente();
    QCoro::Task<> _loadElevi();
    QCoro::Task<> _loadValori();
    QCoro::Task<> _loadStat();
    QCoro::Task<> _loadXml();
    QCoro::Task<> _loadVerif();
    // One tab's read of `actiune` for the chosen year with `cerere`'s month or dates: the newest
    // reply only, handed to `gata` before the tab is redrawn; a failure shows `eroare` and its
    // reason. Nothing without a session or a year.
    QCoro::Task<> _citesteTab(int tab, QString actiune, ArgBurse cerere, quint64 &contor, bool &incarca, QString eroare,
                              std::function<void(const QJsonObject &)> gata);
    // The chosen year's document `fel` under the busy layer: checked, then saved as `nume` and opened.
    QCoro::Task<> _exportaDocument(QString format, QString fel, ArgBurseDocument args, QString nume);
    QCoro::Task<> _openElev(QString cnp, std::optional<int> idElev);
    QCoro::Task<> _editElev(QJsonObject elev);
    QCoro::Task<> _export(QString fel, QString format);
    QCoro::Task<> _exportStat(QString format);
    QCoro::Task<> _exportXml(QString format);
    QCoro::Task<> _exportVerif(QString format);
    void _dupaData(bool de, QDate zi);
    QCoro::Task<> _raportPierdereBursa();
    QCoro::Task<> _editValoare(std::optional<QJsonObject> rand);
    QCoro::Task<> _stergeValoare(QJsonObject rand);
    QCoro::Task<> _editAntet();
    QCoro::Task<> _genereazaXml();
    QCoro::Task<> _stergeXml();
    QCoro::Task<> _descarcaXml();
    QCoro::Task<> _configTrezorerie();
    void alegeLunaStat(int luna);
    void alegeLunaXml(int luna);

private:
    void _reconstruieste();
    void _reconstruiesteTab();
    QWidget *_bara();
    QWidget *_info(const QString &text, QWidget *parinte);
    QWidget *_tabIntroducere(QWidget *parinte);
    QWidget *_bandaLuna(QWidget *parinte);
    QWidget *_tabBurse(QWidget *parinte);
    QWidget *_tabAbsente(QWidget *parinte);
    QWidget *_tabDatePersonale(QWidget *parinte);
    QWidget *_tabValori(QWidget *parinte);
    QWidget *_tabXml(QWidget *parinte);
    QWidget *_tabStatPlata(QWidget *parinte);
    QWidget *_tabVerificare(QWidget *parinte);
    // The shown tab's summary, table and empty text after a filter or data change.
    void _improspateaza();
    void _creeazaModele();
    void _golesteTaburiAn();
    void _incarcaLaAlegere(int tab);
    void _dupaDate(int tab);
    QWidget *_exportBar(const QString &fel, QWidget *parinte);
    QLineEdit *_searchW(const QString &hint, std::function<void(const QString &)> laSchimbare, int latime,
                        QWidget *parinte);
    // A tab's pupil search and class filter: the choice written into `text` or `clasa` (and
    // shown again when the tab is rebuilt), then the tab refreshed.
    QLineEdit *_cautareElev(const QString &nume, QString *text, int latime, QWidget *parinte);
    QComboBox *_filtruClasa(const QString &nume, const QStringList &clase, std::optional<QString> *clasa,
                            QWidget *parinte);
    QTableView *_tabel(BurseTabelModel *model, const QString &nume, QWidget *parinte,
                       std::function<void(int)> dubluClic = {});
    QWidget *_valRow(bool doarCitire, const QJsonObject &rand, QWidget *parinte);
    QWidget *_spinner(QWidget *parinte);
    // A tab of the chosen year, named `nume`, with its column; while `incarca` it holds only
    // the spinner and `col` is null. Without a year it is the notice that there is none.
    struct CadruTab
    {
        QWidget *tab = nullptr;
        QVBoxLayout *col = nullptr;
    };
    CadruTab _cadruTab(const QString &nume, bool incarca, QWidget *parinte);
    // The bytes checked before anything is written: the red text when they are not the document.
    bool _documentBun(const QByteArray &bytes, burse::FelDocument fel, const QString &prefix);
    void _scrieSiAnunta(const QString &cale, const QByteArray &bytes, bool deschide);
    void _reconstruiesteUnelte();
    void _setOcupat(bool ocupat, const QString &text = {});
    void _asazaStrat();
    bool eventFilter(QObject *obj, QEvent *event) override;

    void _snack(const QString &text, bool ok = false);
    QCoro::Task<bool> _confirm(QString text);
    QCoro::Task<std::optional<QJsonObject>> _ruleazaLung(QString textOcupat, std::function<QCoro::Task<QJsonObject>()> op);
    void _arataRezultat(const QString &titlu, const QStringList &linii);
    void _invalideazaAlteTaburi();
    // The session's unit and county, the year and the data-entry month; nothing without a
    // session or a year.
    std::optional<QJsonObject> _corpLuna() const;
    // The open data-entry month: its body (`_corpLuna`), year and month; nothing while no
    // month is open.
    struct LunaDeschisa
    {
        QJsonObject campuri;
        int an = 0;
        int luna = 0;
    };
    std::optional<LunaDeschisa> _lunaDeschisa() const;
    // A write's reply, or nothing and the failure's text.
    struct RaspunsScriere
    {
        std::optional<QJsonObject> data;
        QString eroare;
    };
    QCoro::Task<RaspunsScriere> _scrie(QString actiune, QJsonObject campuri,
                                       std::optional<std::chrono::milliseconds> asteptare = std::nullopt);
    // The unit, county and ticked ids a bulk change sends; nothing (and the red message)
    // without a session or a ticked row.
    std::optional<QJsonObject> _corpBifate();
    // A write under a plain spinner; on success the green text made from the reply and the
    // month reloaded, on failure the prefix and the failure's text in red.
    QCoro::Task<> _scrieSiReincarca(QString actiune, QJsonObject campuri,
                                    std::function<QString(const QJsonObject &)> succes, QString prefixEroare,
                                    std::optional<std::chrono::milliseconds> asteptare);
    // A bulk change of the ticked rows: "Eroare: " before a failure's text.
    QCoro::Task<> _bulkTrimite(QString actiune, QJsonObject campuri, QString succes, bool lung);
    // The dry run ("simulare" 1) under a plain spinner; nothing after a failure, shown in red.
    QCoro::Task<std::optional<QJsonObject>> _simuleaza(QString actiune, QJsonObject campuri);
    // A long write under the busy text; the month reloaded and the other tabs marked stale
    // whatever its outcome (the server may finish after the wait ran out). The reply, while
    // the screen is still shown.
    QCoro::Task<std::optional<QJsonObject>> _lungSiReincarca(QString actiune, QJsonObject corp, QString textOcupat);
    // Asks `intrebare`, then on yes the long write (`_lungSiReincarca`): its reply, or nothing
    // when declined or the screen is gone.
    QCoro::Task<std::optional<QJsonObject>> _confirmaSiLung(QString intrebare, QString actiune, QJsonObject corp,
                                                             QString textOcupat);
    // After a change of the month: the month reloaded, then the other tabs marked stale.
    QCoro::Task<> _dupaSchimbare();

    Stare m_stare;
    BurseIntroModel *m_model = nullptr;
    // A reply that arrives after another year or month was chosen is dropped.
    quint64 m_cerereAcordate = 0;
    quint64 m_cerereIntro = 0;
    QWidget *m_corpWidget = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QVBoxLayout *m_tabLoc = nullptr;
    QWidget *m_tabContinut = nullptr;
    QWidget *m_unelte = nullptr;
    QLabel *m_rezumat = nullptr;
    QWidget *m_strat = nullptr;
    QLabel *m_stratText = nullptr;
    QWidget *m_stratCard = nullptr;
    QTabBar *m_taburi = nullptr;
    QComboBox *m_ani = nullptr;
    QComboBox *m_luni = nullptr;
    platform::FileDialogs *m_dialogs = nullptr;
    BurseTabelModel *m_modelAcordate = nullptr;
    BurseTabelModel *m_modelAbsente = nullptr;
    BurseTabelModel *m_modelElevi = nullptr;
    BurseTabelModel *m_modelStat = nullptr;
    BurseTabelModel *m_modelOrdine = nullptr;
    BurseTabelModel *m_modelVerif = nullptr;
    QLabel *m_rezumatTab = nullptr;
    QLabel *m_golTab = nullptr;
    QTableView *m_tabelTab = nullptr;
    QList<QPushButton *> m_butoaneRanduri;   // enabled only while the tab has rows
    quint64 m_cerereAbsente = 0;
    quint64 m_cerereElevi = 0;
    quint64 m_cerereValori = 0;
    quint64 m_cerereStat = 0;
    quint64 m_cerereXml = 0;
    quint64 m_cerereVerif = 0;
};
