#pragma once

#include "core/cadre/grupa_membri_logic.h"

#include <QWidget>

#include <QList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class GrupaEleviModel;

namespace kit {
class ListaCarduri;
class ListaCipuri;
}

// Chooses a work group's pupils class by class and sends the whole set in one call.
// Closes itself after a successful save and says so with `salvat`; leaving any other
// way discards the choice.
class GrupaMembriEditorScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrupaMembriEditorScreen)
public:
    explicit GrupaMembriEditorScreen(GrupaVirtuala grupa, QWidget *parent = nullptr);
    ~GrupaMembriEditorScreen() override;

    bool loading() const { return m_loading; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    bool saving() const { return m_saving; }
    const AlegereMembri &alegere() const { return m_alegere; }

    void selecteazaClasa(const ClassRoom &clasa);
    void salveaza();
    // The chosen pupils' chips, ordered by class then name.
    kit::ListaCipuri *cipuri() const { return m_cipuri; }

    static constexpr int kLatimeLarga = 720;

Q_SIGNALS:
    void salvat(int nrElevi);
    void incarcat();
    void eleviIncarcati();
    void mesajAfisat(const QString &text, bool eroare);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _init();
    QCoro::Task<> _incarcaElevi(QString cheie, ClassRoom clasa);
    QCoro::Task<> _salveaza();
    void _deseneaza();
    void _actualizeazaSalveaza();
    void _buildListaClase();
    void _buildListaElevi();
    void _buildBaraAlesi();
    void _aspect();
    // A change of the chosen set made outside the pupils' boxes.
    void _schimbaAlegerea(const std::function<void()> &schimbare);
    void _snack(const QString &text, bool eroare);

    AlegereMembri m_alegere;
    bool m_loading = true;
    std::optional<QString> m_eroare;
    bool m_saving = false;

    QPushButton *m_salveaza = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QWidget *m_coloanaClase = nullptr;
    kit::ListaCarduri *m_clase = nullptr;
    QWidget *m_rigla = nullptr;
    QComboBox *m_clasaCombo = nullptr;
    QLabel *m_etichetaClasa = nullptr;
    QStackedWidget *m_elevi = nullptr;
    QLabel *m_antetElevi = nullptr;
    QListView *m_listaElevi = nullptr;
    GrupaEleviModel *m_model = nullptr;
    QLabel *m_nrAlesi = nullptr;
    QLabel *m_faraAlesi = nullptr;
    kit::ListaCipuri *m_cipuri = nullptr;
};
