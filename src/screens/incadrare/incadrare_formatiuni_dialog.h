#pragma once

#include "core/incadrare/incadrare_formatiuni.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QJsonArray;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
}

namespace incadrare_ui {

// The formations of one school year: their list with state, the edit form, deletion,
// linking the unlinked rows, each formation's framework plans and the take-over from
// the server's sources. Every write but the plan confirmation goes through `_scrie`.
class DialogFormatiuni final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogFormatiuni)
public:
    DialogFormatiuni(int idAn, bool editabil, QWidget *parent = nullptr);
    ~DialogFormatiuni() override;

    struct Stare
    {
        QList<QJsonObject> formatiuni;
        std::optional<QJsonObject> surse;
        bool incarcare = true;
        std::optional<QString> eroare;
        bool ocupat = false;
        bool inclusivInactive = false;
    };
    const Stare &stare() const { return m_stare; }
    bool editabil() const { return m_editabil; }
    kit::ListaCarduri *lista() const { return m_lista; }

    QCoro::Task<> _incarca();
    using Actiune = std::function<QCoro::Task<QJsonObject>()>;
    // The caller keeps the operation alive until the write ends (a named local it awaits).
    QCoro::Task<> _scrie(const Actiune &actiune, std::optional<QString> succes = std::nullopt);
    QCoro::Task<> _dialogEditare(std::optional<QJsonObject> formatiune);
    QCoro::Task<> _sterge(QJsonObject formatiune);
    QCoro::Task<> _leagaTot();
    QCoro::Task<> _veziPlanuri(QJsonObject formatiune);
    // From the plan viewer: closes it when the plan is confirmed.
    QCoro::Task<> _confirmaPlan(QJsonObject formatiune, int idPlan, QDialog *vizualizare);
    QCoro::Task<> _preia(QString cod, QString nume);

Q_SIGNALS:
    void mesaj(const QString &text, quint32 culoare);
    void ocupatSchimbat(bool ocupat);

private:
    void _snack(const QString &text, quint32 culoare);
    void _seteazaOcupat(bool ocupat);
    void _deseneaza();
    QWidget *_baraSurse(QWidget *parent);
    // The bar's rows of the sources and its hints for the unit with or without a catalogue.
    void _umpleSurse(const QJsonArray &surse, bool faraCatalog);
    QWidget *_randSursa(const QJsonObject &sursa, QWidget *parent);
    QWidget *_bannerNelegate(int total, QWidget *parent);
    void _arataNelegate(int nelegate);
    void _pregatesteLista(const QList<QJsonObject> &formatiuni, int cerere);
    QList<kit::RandCard> _randuri(const QList<QJsonObject> &formatiuni) const;
    QWidget *_gol(QWidget *parent);
    void _scoate(QPointer<QWidget> &parte);

    int m_idAn;
    bool m_editabil;
    Stare m_stare;

    QLabel *m_contor;
    QProgressBar *m_inel;
    QStackedWidget *m_corp;
    QWidget *m_pagIncarcare;
    QLabel *m_textEroare;
    QWidget *m_continut;
    QVBoxLayout *m_colContinut;   // above the list: the sources, the banner, the empty page
    kit::ListaCarduri *m_lista;
    QCheckBox *m_inactive;
    QPushButton *m_nou;
    QList<QWidget *> m_butoaneOcupat;   // the header's buttons, disabled while busy
    // The header's parts, each rebuilt only when what it shows changes.
    QPointer<QWidget> m_bara;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_golPagina;
    QLabel *m_textNelegate = nullptr;
    // The bar's hints (with a catalogue, without one) and its rows, while the bar stands.
    std::array<QLabel *, 2> m_indiciiCatalog{};
    std::array<QLabel *, 2> m_indiciiFaraCatalog{};
    QList<QPointer<QWidget>> m_randuriSurse;
    // A source's row before it is filled: both kinds' parts, the filled row keeps its own.
    struct RandSursa
    {
        QPointer<QWidget> rand;
        QWidget *stanga = nullptr;
        QLabel *icon = nullptr;
        QLabel *nume = nullptr;
        QPushButton *buton = nullptr;
        QLabel *nota = nullptr;
        QLabel *notaStinsa = nullptr;
    };
    RandSursa _randGol(QWidget *parent);
    QList<RandSursa> m_randuriGata;   // made with the bar, waiting for the sources' reply
    std::optional<QJsonObject> m_surseDesenate;   // the sources the bar and the empty page show
    // Loads by number: the latest started, the one `m_stare.formatiuni` came from and the one
    // whose cards the list holds (0: none yet).
    int m_cereri = 0;
    int m_formatiuniDin = 0;
    int m_randuriListei = 0;
};

// The formation edit form: no server call, the record to save as its result.
class _DialogFormatiuneEdit final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogFormatiuneEdit)
public:
    explicit _DialogFormatiuneEdit(std::optional<QJsonObject> formatiune, QWidget *parent = nullptr);
    ~_DialogFormatiuneEdit() override;

    const incadrare::FormularFormatiune &formular() const { return m_form; }
    std::optional<QJsonObject> rezultat() const { return m_rezultat; }
    QLineEdit *camp(const QString &cheie) const;

private:
    void _actualizeaza();

    incadrare::FormularFormatiune m_form;
    std::optional<QJsonObject> m_rezultat;
    QList<std::pair<QString, QLineEdit *>> m_campuri;
    QLabel *m_previzualizare;
    QPushButton *m_salveaza;
};

// One formation's plans: a tab per plan entry, the selector when it is offered.
class _DialogPlanuri final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogPlanuri)
public:
    _DialogPlanuri(DialogFormatiuni *formatiuni, QJsonObject formatiune, QList<QJsonObject> planuri);
    ~_DialogPlanuri() override;

private:
    QWidget *_rezumatPlan(const QJsonObject &intrare, bool oSinguraIntrare, QWidget *parent);
    QWidget *_bandaTotaluri(const QJsonObject &totaluri, QWidget *parent);
    QWidget *_selectorPlan(const QJsonArray &candidati, std::optional<int> initial, QWidget *parent);

    QPointer<DialogFormatiuni> m_formatiuni;
    QJsonObject m_formatiune;
};

} // namespace incadrare_ui
