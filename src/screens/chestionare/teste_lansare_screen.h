#pragma once

#include "core/chestionare/teste_lansare.h"
#include "core/scoli_tabs.h"
#include "models/teste_models.h"
#include "widgets/cereri_noi.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QStackedWidget;
class QLabel;
class TaburiScoli;

namespace kit {
struct RandCard;
}

// The teacher's launches: school tabs, year, class and status filters, date groups or the
// works order, the card actions, the results and the new launch.
class TesteLansareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TesteLansareScreen)
public:
    explicit TesteLansareScreen(QWidget *parent = nullptr);

    struct Stare
    {
        QList<Trimitere> toate;
        QList<Trimitere> filtrate;
        bool loading = true;
        bool incarcat = false;              // a load has succeeded once
        std::optional<QString> eroare;      // the first load's failure
        teste::FiltreLansari filtre;
        std::optional<int> an;
        QList<ScoalaTab> scoliClase;
    };
    const Stare &stare() const { return m_stare; }

    // Starts again as when the tab is shown: filters reset, settings read, a new load.
    void porneste();
    // The tab was left: the next showing starts again.
    void lasa() { m_pornit = false; }

    QCoro::Task<> _load();
    QCoro::Task<> _stergeTriimitere(Trimitere t);
    QCoro::Task<> _prelungeste(Trimitere t);
    QCoro::Task<> _editeazaTriimitere(Trimitere t);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _applyFilters();
    void _salveazaPrefs();
    void _deseneaza();
    QList<ScoalaTab> _scoli() const;
    QWidget *_corp(std::optional<int> scoala, QWidget *parent);
    QList<kit::RandCard> _randuri(const QList<Trimitere> &aici, QList<std::optional<Trimitere>> *harta) const;
    kit::RandCard _rand(const Trimitere &t) const;
    void _creazaLansare();
    void _deschideRezultate(const Trimitere &t);
    void _rezultatActiune(const QString &ok, const std::optional<QString> &eroare);

    Stare m_stare;
    bool m_pornit = false;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QLineEdit *m_cautare = nullptr;
    TaburiScoli *m_taburi = nullptr;
    // The launches whose password is shown.
    QSet<int> m_paroleAratate;
};
