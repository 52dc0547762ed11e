#pragma once

#include "core/cadre/grupe_virtuale_logic.h"
#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QWidget>

#include "widgets/loc_focus.h"

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The teacher's own work groups: create, rename, delete, choose members, open one.
class GrupeVirtualeScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrupeVirtualeScreen)
public:
    explicit GrupeVirtualeScreen(QWidget *parent = nullptr);

    struct Stare
    {
        bool loading = true;
        std::optional<QString> eroare;
        grupe_logic::ListaGrupe date;
        QList<Subject> discipline;
    };
    const Stare &stare() const { return m_stare; }

    void reincarca();
    // The group form; none for a new group.
    void showFormDialog(std::optional<GrupaVirtuala> grupa);
    void confirmDelete(const GrupaVirtuala &grupa);
    void editeazaMembri(const GrupaVirtuala &grupa);
    void deschideGrupa(const GrupaVirtuala &grupa);

Q_SIGNALS:
    void incarcat();
    void mesajAfisat(const QString &text, bool eroare);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _load();
    QCoro::Task<> _salveaza(grupe_logic::CerereSalvare cerere);
    QCoro::Task<> _sterge(GrupaVirtuala grupa);
    void _snack(const QString &text, bool eroare = false);
    void _deseneaza();
    QWidget *_card(const GrupaVirtuala &grupa);
    QWidget *_primulCard() const;
    void _deseneazaLista();
    void _aseazaButon();

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QPushButton *m_nou = nullptr;
    // The card control the teacher was on, given back once a reload has redrawn the cards.
    kit::LocFocus m_loc{this, [this] { return _primulCard(); }};
    bool m_locNotat = false;
};
