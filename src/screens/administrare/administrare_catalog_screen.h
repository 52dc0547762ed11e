#pragma once

#include "screens/administrare/administrare_tabs.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class AnScolarNotifier;
class ClopotelService;
class QComboBox;
class QLabel;
class QProgressBar;
class QTabBar;
class QToolButton;

// The home of the catalogue-administration mode: the selected year's classes in the header,
// the bell indicator and the own-account button, and seven tabs over the chosen class. A tab
// is made anew each time it is shown and whenever its identity (the class, for the e-mail
// and app tabs also the year) changes, so it always loads what it shows.
class AdministrareCatalogScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdministrareCatalogScreen)
public:
    enum Tab { Blocaj, Miscari, DatePersonale, Restrictii, LocatiiGps, Mailuri, Aplicatie, NumarTaburi };

    using FabricaTab = std::function<QWidget *(const ContextTab &context, QWidget *parent)>;
    struct Deps
    {
        AnScolarNotifier *ani = nullptr;              // anScolarProvider() when null
        ClopotelService *clopotel = nullptr;          // the process's bell when null
        std::function<void(std::function<QWidget *(QWidget *)>)> pushPage;   // the router's when empty
        std::function<void(const QString &)> push;                            // the router's when empty
        std::function<QWidget *(QWidget *parent)> clopotelEcran;             // ClopotelScreen when empty
        // Tab 5, the attendance book's locations (CondicaLocatiiScreen embedded when empty); tabs 6 and 7, the e-mail log and the app usage
        // (AdminMailuriTab and AdminAplicatieTab when empty).
        std::function<QWidget *(QWidget *parent)> locatiiGps;
        FabricaTab mailuri;
        FabricaTab aplicatie;
    };

    struct Stare
    {
        QList<QJsonObject> clase;
        std::optional<QJsonObject> clasaAleasa;
        bool loading = true;
    };

    explicit AdministrareCatalogScreen(QWidget *parent = nullptr);
    AdministrareCatalogScreen(Deps deps, QWidget *parent);
    ~AdministrareCatalogScreen() override;

    const Stare &stare() const { return m_stare; }
    QWidget *tabCurent() const { return m_tab; }
    QTabBar *bara() const { return m_bara; }
    // The identity of a tab for the present class and year; empty for tabs 4 and 5.
    QString cheieTab(int tab) const;

    QCoro::Task<> _loadClase();
    void alegeClasa(int index);
    int _idAn() const;

Q_SIGNALS:
    void claseIncarcate();
    void tabRecreat(int tab);

private:
    QCoro::Task<> _deschide();
    void _redrawAntet();
    void _redrawClopotel();
    void _recreeazaTab();
    void _snack(const QString &text);
    QWidget *_creeazaTab(int tab, const ContextTab &context);

    Deps m_deps;
    AnScolarNotifier &m_ani;
    ClopotelService &m_clopotel;
    Stare m_stare;
    quint64 m_cerereClase = 0;
    bool m_asteaptaAni = false;   // a years load was under way when the screen opened
    QString m_cheieTab;

    QLabel *m_an = nullptr;
    QComboBox *m_clase = nullptr;
    QProgressBar *m_progres = nullptr;
    QToolButton *m_clopotelButon = nullptr;
    QTabBar *m_bara = nullptr;
    QWidget *m_zonaTab = nullptr;
    QWidget *m_tab = nullptr;
};
