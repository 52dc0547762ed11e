/*
 * Declares a widget that keeps what it shows in one state record, Stare, and also implements
 * MacheteGazda, the interface through which template results, cell details and file buttons are
 * requested. Loading and downloading are coroutines, so other events can run while they wait and
 * the state may have changed by the time they resume.
 */
#pragma once

#include "core/mru/ani_inspectorat.h"
#include "screens/mru/machete_ui.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class MruLucrariPanel;
class VeridanAppBar;
namespace kit {
class BandaAvertisment;
}
namespace platform {
class FileDialogs;
}

// The inspectorate's HR service: its own school years, the county's ministry templates with
// their downloads and the county-only tabs, and the sections on the rail.
class MruScreen final : public QWidget, public MacheteGazda
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruScreen)
public:
    struct Deps
    {
        platform::FileDialogs *dialoguri = nullptr;   // the system's when empty
    };

    struct Stare
    {
        AniInspectorat ani;
        // Unset means no year is chosen, which no integer value has to stand for.
        std::optional<int> idAles;
        std::optional<QJsonObject> rezultate;
        // Starts true, so a fresh state reads as loading and not as loaded with nothing in it.
        bool incarcare = true;
        QString eroare;
        std::optional<QString> descarcare;
        int sectiune = 0;
        int generatie = 0;
        std::optional<int> unitatePreselectata;
        std::optional<QString> raportPreselectat;
        std::optional<int> lucrarePreselectata;
    };

    explicit MruScreen(QWidget *parent = nullptr);
    MruScreen(Deps deps, QWidget *parent);
    // FileDialogs is forward-declared above and held in a unique_ptr, so the destructor has to be
    // defined where that type is complete.
    ~MruScreen() override;

    const Stare &stare() const { return m_stare; }
    MacheteUi &machete() { return *m_ui; }
    QString anEticheta() const;
    void schimbaSectiunea(int sectiune);
    void alegeAnul(int idAn);
    // Both strings are taken by value: the coroutine frame keeps its own copies, while a reference
    // could dangle after the first suspension.
    QCoro::Task<> descarca(QString cheie, QString numeSugerat);

    // MacheteGazda
    const QJsonObject &rezultate() const override;
    QCoro::Task<QJsonObject> incarcaCelula(CelulaMacheta celula) override;
    QCoro::Task<QJsonObject> incarcaT4(int rand) override;
    void deschideUnitatea(int idUnitSc) override;
    QWidget *butonFisier(const QString &cheie, const QString &fisier, QWidget *parent) override;

    static QString titluSectiune(int sectiune);

private:
    // A year change, a reload or leaving the works waits for the works panel's leave guard.
    void _dupaGarda(std::function<void()> pas);
    QCoro::Task<> _garda(std::function<void()> pas);
    void _alegeAnul(int idAn);
    void _schimbaSectiunea(int sectiune);
    QCoro::Task<> _incarcaAni();
    QCoro::Task<> _incarca();
    void _redeseneaza();
    void _actualizeazaButoane();
    QWidget *_continutSectiune(QWidget *parent);
    QWidget *_taburi(QWidget *parent);
    QWidget *_tabLipsuri(QWidget *parent);
    QWidget *_tabPrivate(QWidget *parent);
    QWidget *_tabUnitati(QWidget *parent);

    Deps m_deps;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    Stare m_stare;
    std::unique_ptr<MacheteUi> m_ui;
    int m_cerere = 0;
    QJsonObject m_gol;
    VeridanAppBar *m_bara = nullptr;
    QListWidget *m_rail = nullptr;
    QComboBox *m_ani = nullptr;
    QToolButton *m_reincarca = nullptr;
    QPushButton *m_zip = nullptr;
    kit::BandaAvertisment *m_avertisment = nullptr;
    QVBoxLayout *m_continut = nullptr;
    // The QPointer entries turn null when a button is deleted with its section, so check each one
    // before use.
    QList<std::pair<QString, QPointer<QPushButton>>> m_butoaneFisier;
    QPointer<MruLucrariPanel> m_lucrari;
};
