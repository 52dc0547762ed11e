/*
 * Declares the tab that reports on the use of the pupil application, with its whole visible state
 * gathered in one struct. Handlers write to that struct and the private redraw methods carry it to
 * the widgets, so a widget is not the place to read the state from. Loading and exporting are
 * coroutines of the tab.
 */
#pragma once

#include "core/administrare/admin_rapoarte_logic.h"
#include "platform/net/http_types.h"
#include "screens/administrare/admin_tabel.h"
#include "screens/administrare/administrare_tabs.h"
#include "widgets/cereri_noi.h"

#include <QHash>
#include <QSet>

#include <memory>

class QLineEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace platform {
class FileDialogs;
}

// "Aplicația elevi / părinți": how the pupils of the class or of the unit use the pupil
// application, per pupil and per class, with the server's states. It only reads.
class AdminAplicatieTab final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdminAplicatieTab)
public:
    // The values serve as indexes in the two-element arrays below, so their order and number are
    // tied to them.
    enum Vedere { PeElevi, PeClase };

    // Holds what the tab shows: the user's choices, the running operations and the last reply.
    struct Stare
    {
        bool toataUnitatea = false;
        int vedere = PeElevi;
        QSet<QString> stariAlese;
        // The class name, not its id; empty when pupils of all classes are admitted.
        std::optional<QString> clasa;
        QString cautare;
        // A sort key as given in the column descriptions, not a header title.
        QString sortare = QStringLiteral("clasa");
        bool descrescator = false;
        bool loading = false;
        bool exporting = false;
        std::optional<QString> eroare;

        QList<QJsonObject> elevi, clase;
        // Has to be rebuilt whenever that list is replaced.
        admin_rapoarte::app::IndexElevi index;   // of `elevi`
        // State code to the server's record for it, the source of labels and explanations.
        QHash<QString, QJsonObject> stari;
        // Days that count as recent use; this value stands until a reply brings the server's own.
        int pragZile = 30;
    };

    // The dialogs are borrowed, not owned; null makes the tab create its own.
    AdminAplicatieTab(ContextTab context, QWidget *parent, platform::FileDialogs *dialoguri = nullptr);
    ~AdminAplicatieTab() override;

    const Stare &stare() const { return m_stare; }
    net::Query _filtre() const;
    // The index is not checked, so pass a Vedere value.
    QTableView *tabel(int vedere) const { return m_tabele[vedere]; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _excel();
    void _legenda();
    void _alegeScop(bool toataUnitatea);
    void _alegeVederea(int vedere);
    void _comutaStare(const QString &cod);
    void _alegeClasa(const QString &clasa);
    void _sorteaza(const QString &coloana);

private:
    void _construiesteBare();
    QWidget *_construiesteCorp();
    void _redraw();
    void _actualizeazaVederea();

    // Filled only when no dialogs were passed in; m_dialoguri then points to this object.
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    Stare m_stare;
    // Handed to each load, so that successive requests share it.
    kit::CereriNoi m_cereri;

    admin_tabel::ComutatorScop m_scop;
    admin_tabel::ButoaneBara m_butoane;
    QWidget *m_rezumat = nullptr;
    QLabel *m_rezumatText = nullptr;
    QList<QToolButton *> m_chipuri;   // one a state code, in their order
    QProgressBar *m_progres = nullptr;
    QToolButton *m_vederi[2] = {};
    QWidget *m_filtruClasa = nullptr;
    QToolButton *m_filtruClasaText = nullptr;
    QLineEdit *m_cautare = nullptr;
    admin_tabel::CorpVederi m_corp;
    QLabel *m_gol[2] = {};
    QLabel *m_niciunFiltrat = nullptr;
    // One model and one table for each Vedere value, all created in _construiesteCorp.
    admin_tabel::ModelRecorduri *m_modele[2] = {};
    QTableView *m_tabele[2] = {};
};
