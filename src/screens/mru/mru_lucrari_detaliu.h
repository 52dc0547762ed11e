#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "widgets/loc_focus.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// What a work's detail asks of its panel.
struct ActiuniDetaliu
{
    std::function<void(int tab)> tabAratat;
    std::function<void(bool reface)> lucrareSchimbata;
    std::function<void()> lucrareStearsa;
    std::function<void(bool murdar)> setMurdar;
    std::function<bool()> murdar;
    std::function<void()> duplica;
};

// The chosen work: its name and state over four tabs, each built the first time it is shown
// and kept while the detail lives.
class LucrareDetaliu final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LucrareDetaliu)
public:
    enum Tab { TabLucrare, TabColoaneIdx, TabDateIdx, TabUnitatiIdx, NrTaburi };

    LucrareDetaliu(QJsonObject lucrare, int totalUnitati, int tab, ActiuniDetaliu actiuni, QWidget *parent = nullptr);
    ~LucrareDetaliu() override;

    // The refreshed record after a reload: the same detail keeps its tabs and edits.
    void actualizeaza(const QJsonObject &lucrare, int totalUnitati);
    int tabCurent() const;
    void aratTab(int tab);
    // The tab's content, none while it was never shown.
    QWidget *continut(int tab) const { return m_continut.value(tab); }
    QTabBar *bara() const { return m_bara; }
    const QJsonObject &lucrare() const { return m_lucrare; }

private:
    void _laTab(int tab);
    void _creeazaTab(int tab);
    void _antet();

    QJsonObject m_lucrare;
    int m_totalUnitati;
    ActiuniDetaliu m_actiuni;
    QList<QWidget *> m_continut;
    QLabel *m_titlu = nullptr;
    QWidget *m_stareRand = nullptr;
    QLabel *m_indiciu = nullptr;
    QTabBar *m_bara = nullptr;
    QStackedWidget *m_stiva = nullptr;
};

// The work's own tab: its state and the steps of its life, its name and message, a summary.
class TabLucrarea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabLucrarea)
public:
    struct Actiuni
    {
        std::function<void(bool reface)> lucrareSchimbata;
        std::function<void()> lucrareStearsa;
        std::function<bool()> murdar;
        std::function<void()> aratColoane;
        std::function<void()> duplica;
    };

    TabLucrarea(QJsonObject lucrare, int totalUnitati, Actiuni actiuni, QWidget *parent = nullptr);
    ~TabLucrarea() override;

    void actualizeaza(const QJsonObject &lucrare, int totalUnitati);
    bool ocupat() const { return m_ocupat; }
    // The name or the message differs from what the server holds.
    bool textNesalvat() const;

private:
    QCoro::Task<> _ruleaza(std::function<QCoro::Task<>()> actiune);
    QCoro::Task<> _salveaza();
    QCoro::Task<> _faVizibila();
    QCoro::Task<> _blocare(bool blocat);
    QCoro::Task<> _arhiveaza();
    QCoro::Task<> _sterge();
    void _redeseneaza();
    void _butoane();
    void _pescurt();

    QJsonObject m_lucrare;
    int m_totalUnitati;
    Actiuni m_actiuni;
    bool m_ocupat = false;
    // The name and message last saved, until the reload brings them in the record.
    std::optional<std::pair<QString, QString>> m_trimis;
    kit::LocFocus m_locFocus;

    QLabel *m_pictogramaStare = nullptr;
    QLabel *m_frazaStare = nullptr;
    QLabel *m_notaMov = nullptr;
    QLabel *m_notaGri = nullptr;
    QVBoxLayout *m_butoaneLoc = nullptr;
    QLineEdit *m_nume = nullptr;
    QLabel *m_contor = nullptr;
    QPlainTextEdit *m_mesaj = nullptr;
    QPushButton *m_salveaza = nullptr;
    QVBoxLayout *m_pescurtLoc = nullptr;
};

// An archived work's notice in place of its data and units: the archive can be downloaded.
class TabArhivata final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabArhivata)
public:
    TabArhivata(int idLucrare, QString titlu, QJsonObject arhiva, QWidget *parent = nullptr);
    ~TabArhivata() override;
};

// Downloads a work's archive and saves it where the user says; failures in a red strip.
QCoro::Task<> descarcaArhivaLucrare(QWidget *ecran, int idLucrare, QString titlu);
