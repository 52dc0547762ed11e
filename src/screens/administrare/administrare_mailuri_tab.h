/*
 * Declares a tab that keeps what it shows in a single `Stare`: the filters, the sorting, the rows
 * behind three views, and the loading, export and error flags. A `Vedere` value picks the view and
 * also indexes the array of tables. Loading, the choice of period and the export are coroutines
 * that return QCoro tasks, while the other choices are plain calls. Outside services come in
 * through `Deps`, so they can be replaced when the tab is built.
 */
#pragma once

#include "core/administrare/admin_rapoarte_logic.h"
#include "screens/administrare/admin_tabel.h"
#include "screens/administrare/administrare_tabs.h"
#include "widgets/cereri_noi.h"

#include <memory>

class AnScolarNotifier;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace platform {
class FileDialogs;
}

// "Emailuri către părinți": the e-mails sent to the parents and the changes of their contact
// data, for the class or the whole unit over a period; per pupil, one by one, and the
// changes. It only reads; the workbook is the server's.
class AdminMailuriTab final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdminMailuriTab)
public:
    // The values are array positions: `tabel(Modificari)` returns `m_tabele[2]`. A fourth view
    // needs longer arrays as well as a new name here.
    enum Vedere { PeElevi, Emailuri, Modificari };

    struct Stare
    {
        admin_rapoarte::mail::Perioada perioada;
        int generatiePicker = 0;
        bool toataUnitatea = false;
        QString stare;
        std::optional<QString> cnp;
        int vedere = PeElevi;
        QString cautare;
        QString sortare = admin_rapoarte::mail::kSortClasa;
        bool descrescator = false;
        bool doarFaraAdresa = false;
        bool loading = false;
        bool exporting = false;
        std::optional<QString> eroare;

        QList<QJsonObject> elevi, emailuri, modificari, stari;
        // Derived from `elevi`, so the two have to change together.
        admin_rapoarte::mail::IndexElevi index;   // of `elevi`
        int total = 0, limita = 0, totalModificari = 0;
        bool istoricActiv = true;
        QString etichetaPerioada;
    };

    struct Deps
    {
        AnScolarNotifier *ani = nullptr;            // anScolarProvider() when null
        platform::FileDialogs *dialoguri = nullptr; // the system's when null
    };

    AdminMailuriTab(ContextTab context, QWidget *parent);
    // `Deps deps = {}` on a single constructor would not compile: the default member values of a
    // nested struct are not usable until the outer class is complete.
    AdminMailuriTab(ContextTab context, QWidget *parent, Deps deps);
    // Defined out of line because `platform::FileDialogs` is only forward-declared here, and
    // `unique_ptr` needs the complete type to delete it.
    ~AdminMailuriTab() override;

    const Stare &stare() const { return m_stare; }
    net::Query _filtre() const;
    QTableView *tabel(int vedere) const { return m_tabele[vedere]; }

    QCoro::Task<> _incarca();
    // Taken by value: a coroutine keeps its own copy across suspensions, while a reference could
    // outlive the caller's string.
    QCoro::Task<> _alegePerioada(QString valoare);
    QCoro::Task<> _excel();
    void _deschideElevul(const QJsonObject &elev);
    void _totiElevii();
    void _legenda();
    void _alegeScop(bool toataUnitatea);
    void _alegeVederea(int vedere);
    void _sorteaza(const QString &coloana);

private:
    void _construiesteBare();
    QWidget *_construiesteCorp();
    void _redraw();
    void _redrawPerioada();
    void _actualizeazaVederea();
    void _citeste(const QJsonObject &date);

    Deps m_deps;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    Stare m_stare;
    kit::CereriNoi m_cereri;

    QComboBox *m_perioada = nullptr;
    QToolButton *m_interval = nullptr;
    admin_tabel::ComutatorScop m_scop;
    QComboBox *m_stareFiltru = nullptr;
    admin_tabel::ButoaneBara m_butoane;
    QWidget *m_rezumat = nullptr;
    QLabel *m_rezumatPerioada = nullptr;
    admin_tabel::EticheteRezumat m_etichete;
    QProgressBar *m_progres = nullptr;
    QToolButton *m_vederi[3] = {};
    QToolButton *m_faraAdresa = nullptr;
    QWidget *m_elevAles = nullptr;
    QToolButton *m_elevAlesText = nullptr;
    QLineEdit *m_cautare = nullptr;
    admin_tabel::CorpVederi m_corp;
    QLabel *m_gol[3] = {};
    QLabel *m_aviz[2] = {};
    QLabel *m_istoricInactiv = nullptr;
    admin_tabel::ModelRecorduri *m_modele[3] = {};
    QTableView *m_tabele[3] = {};
};
