#pragma once

#include "core/curriculum/arbore_discipline.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class _ModelCautareDiscipline;

// Picks the disciplines the reports show: a whole level at a time in the three-level tree
// (its rows built when a level is expanded) or one by one, also from a diacritic-blind search
// whose results list paints only the rows in view. Gives the ticked ids on "Aplică".
class AlegeDisciplineDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlegeDisciplineDialog)
public:
    // A row's second line, small under its name (a level's count, a result's path), and its
    // colour (grey when none).
    static constexpr int RolRandDoi = Qt::UserRole + 10;
    static constexpr int RolCuloareRandDoi = Qt::UserRole + 11;

    AlegeDisciplineDialog(const ArboreDiscipline &arbore, const QList<int> &alese, QWidget *parent = nullptr);
    ~AlegeDisciplineDialog() override;

    // The working selection, in the order ids were added.
    const QList<int> &_sel() const { return m_sel; }
    std::optional<QList<int>> rezultat() const { return m_rezultat; }

    QLineEdit *campCautare() const { return m_cauta; }
    QTreeWidget *arbore() const { return m_arbore; }
    QListView *rezultate() const { return m_lista; }
    QLabel *numar() const { return m_numar; }
    QPushButton *goleste() const { return m_goleste; }
    QPushButton *aplica() const { return m_aplica; }
    QLabel *nimic() const { return m_nimic; }
    // A level's box pressed (`tip` or `cls` row), or a discipline ticked or unticked.
    void _comuta(QTreeWidgetItem *rand);
    void bifeaza(int id, bool bifat);

private:
    void _cautare(const QString &text);
    void _copii(QTreeWidgetItem *rand);
    void _actualizeaza();
    void _actualizeazaRand(QTreeWidgetItem *rand);
    QList<int> _ids(QTreeWidgetItem *rand) const;

    const ArboreDiscipline &m_arboreDate;
    QList<int> m_sel;
    std::optional<QList<int>> m_rezultat;
    bool m_actualizeaza = false;

    QLineEdit *m_cauta = nullptr;
    QStackedWidget *m_stiva = nullptr;
    QTreeWidget *m_arbore = nullptr;
    QListView *m_lista = nullptr;
    _ModelCautareDiscipline *m_model = nullptr;
    QLabel *m_nimic = nullptr;
    QLabel *m_numar = nullptr;
    QPushButton *m_goleste = nullptr;
    QPushButton *m_aplica = nullptr;
};
