#pragma once

#include "core/curriculum/alegere_an.h"
#include "core/curriculum/arbore_discipline.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QListWidget;
class QVBoxLayout;
class AlegeDisciplineDialog;
class CurriculumRapoartePanel;
class MruLucrariPanel;
class VeridanAppBar;
namespace kit {
class BandaAn;
class BandaAvertisment;
}

// The curriculum inspector's home: the reports of the chosen disciplines and the inspector's
// own works, under the inspectorate's year choice. The chosen disciplines are kept in the
// settings per county and user; with none, the picker opens by itself.
class CurriculumScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurriculumScreen)
public:
    struct Deps
    {
        // Writes the chosen ids under the key; false when the settings could not be written.
        std::function<bool(const QString &cheie, const QStringList &valori)> scrieSetari;
    };
    struct Stare
    {
        AlegereAn an;
        std::optional<QString> eroare;
        std::optional<ArboreDiscipline> arbore;
        QList<int> alese;
        int sectiune = 0;
        std::optional<QString> raportAles;
        bool pornit = false;
    };

    explicit CurriculumScreen(QWidget *parent = nullptr);
    CurriculumScreen(Deps deps, QWidget *parent);
    ~CurriculumScreen() override;

    const Stare &stare() const { return m_stare; }
    VeridanAppBar *bara() const { return m_bara; }
    kit::BandaAn *bandaAn() const;
    kit::BandaAvertisment *bandaAvertisment() const;
    CurriculumRapoartePanel *panouRapoarte() const;
    MruLucrariPanel *panouLucrari() const;
    AlegeDisciplineDialog *picker() const;
    QString _cheiePref() const;
    static QString titluSectiune(int sectiune);

    // What the user does; each asks the works' leave guard first where it applies.
    QCoro::Task<> schimbaSectiunea(int sectiune);
    QCoro::Task<> alegeAnul(int idAn);
    QCoro::Task<> reincarca();
    void _alegeDiscipline();

private:
    QCoro::Task<> _porneste();
    QCoro::Task<bool> _poatePleca();
    void _dupaAlegere(const std::optional<QList<int>> &rezultat);
    void _redeseneaza();
    QWidget *_sectiune(QWidget *parinte);

    Deps m_deps;
    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QListWidget *m_rail = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    QPointer<kit::BandaAn> m_bandaAn;
    QPointer<kit::BandaAvertisment> m_avertisment;
    QPointer<CurriculumRapoartePanel> m_rapoarte;
    QPointer<MruLucrariPanel> m_lucrari;
    QPointer<AlegeDisciplineDialog> m_picker;
};
