#pragma once

#include "core/burse/burse_logica.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class BurseIntroModel;
class QComboBox;
class QLabel;
class QLineEdit;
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

private:
    void _reconstruieste();
    void _reconstruiesteTab();
    QWidget *_bara();
    QWidget *_info(const QString &text, QWidget *parinte);
    QWidget *_tabIntroducere(QWidget *parinte);
    QWidget *_bandaLuna(QWidget *parinte);
    void _reconstruiesteUnelte();
    void _iesire();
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
};
