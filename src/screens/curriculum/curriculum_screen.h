#pragma once

#include "core/curriculum/arbore_discipline.h"
#include "screens/mru/lucrari_an_ui.h"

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
class VeridanAppBar;

// The curriculum inspector's home: the reports of the chosen disciplines and the inspector's
// own works, under the inspectorate's year choice. The chosen disciplines are kept in the
// settings per county and user; with none, the picker opens by itself.
class CurriculumScreen final : public EcranLucrariAn
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurriculumScreen)
public:
    struct Deps
    {
        // Writes the chosen ids under the key; false when the settings could not be written.
        std::function<bool(const QString &cheie, const QStringList &valori)> scrieSetari;
    };
    struct Stare : StareLucrariAn
    {
        std::optional<ArboreDiscipline> arbore;
        QList<int> alese;
        int sectiune = 0;
        std::optional<QString> raportAles;
    };

    explicit CurriculumScreen(QWidget *parent = nullptr);
    CurriculumScreen(Deps deps, QWidget *parent);
    ~CurriculumScreen() override;

    const Stare &stare() const { return m_stare; }
    VeridanAppBar *bara() const { return m_bara; }
    CurriculumRapoartePanel *panouRapoarte() const;
    AlegeDisciplineDialog *picker() const;
    QString _cheiePref() const;
    static QString titluSectiune(int sectiune);

    // The works' leave guard is asked first when they are in front.
    QCoro::Task<> schimbaSectiunea(int sectiune);
    void _alegeDiscipline();

private:
    StareLucrariAn &_stareAn() override { return m_stare; }
    QCoro::Task<> _citeste() override;
    void _dupaPornire() override;
    bool _lucrariInFata() const override { return m_stare.sectiune == 1; }
    void _redeseneaza() override;
    void _dupaAlegere(const std::optional<QList<int>> &rezultat);
    QWidget *_sectiune(QWidget *parinte);

    Deps m_deps;
    Stare m_stare;
    VeridanAppBar *m_bara = nullptr;
    QListWidget *m_rail = nullptr;
    QPointer<CurriculumRapoartePanel> m_rapoarte;
    QPointer<AlegeDisciplineDialog> m_picker;
};
