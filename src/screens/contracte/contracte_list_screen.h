#pragma once

#include "core/contracte/liste_documente.h"
#include "models/contracte_models.h"
#include "screens/contracte/model_alese.h"
#include "widgets/cereri_noi.h"

#include <QAbstractListModel>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListView;
namespace kit {
class PaginiStare;
}
class QToolButton;
namespace contracte_ui {
class LinieData;
} // namespace contracte_ui

// The shown contracts, one card a row (painted by the list's delegate): positions into the
// contracts read, so that a keystroke copies none of them.
class ModelContracte final : public contracte_ui::ModelAlese<Contract>
{
    Q_OBJECT
public:
    using ModelAlese::ModelAlese;
    // `index` holds the keys of `toate`; `alese` the positions shown, in their order.
    void setContracte(QList<Contract> toate, contracte::IndexListaDocumente index, QList<int> alese);
    const Contract &contract(int rand) const { return element(rand); }
    // The shown row's contract; an empty one outside the rows.
    Contract contractLa(int rand) const;
    const QString &statusReal(int rand) const { return m_index.randuri.at(m_alese.at(rand)).statusReal; }

protected:
    QString titlu(int rand) const override { return contract(rand).titlu; }
    QString eticheta(int rand) const override;

private:
    contracte::IndexListaDocumente m_index;
};

// The duplicate's number and dates, as the user leaves them. The contracts' dialog has the
// registration, start and (when the source has one) end lines; a letter's or minutes' one
// date line and, under it, a grey note when there is one.
class DialogDuplicare final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDuplicare)
public:
    DialogDuplicare(const QString &titlu, const QString &numar, QDate inregistrare, QDate inceput,
                    std::optional<QDate> sfarsit, QWidget *parent);
    DialogDuplicare(const QString &titlu, const QString &etichetaNumar, const QString &numar,
                    const QString &etichetaData, QDate data, const QString &nota, QWidget *parent);

    QLineEdit *numar() const { return m_numar; }
    contracte_ui::LinieData *inregistrare() const { return m_inregistrare; }
    contracte_ui::LinieData *inceput() const { return m_inceput; }
    contracte_ui::LinieData *sfarsit() const { return m_sfarsit; }   // null without an end

private:
    // The title, the number field and the 400-wide box the date lines go in.
    class QVBoxLayout *_construieste(const QString &titlu, const QString &etichetaNumar, const QString &numar);
    contracte_ui::LinieData *_linie(const QString &eticheta, std::optional<QDate> data, const QString &nume);
    void _butoane();

    QLineEdit *m_numar = nullptr;
    QWidget *m_continut = nullptr;
    contracte_ui::LinieData *m_inregistrare = nullptr;
    contracte_ui::LinieData *m_inceput = nullptr;
    contracte_ui::LinieData *m_sfarsit = nullptr;
};

// The dashboard's "Contracte": search, status chips, the cards with their real status,
// deletion of drafts, duplication onto the next month, the form and the detail page.
class ContracteListScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContracteListScreen)
public:
    explicit ContracteListScreen(QWidget *parent = nullptr);
    ~ContracteListScreen() override;

    struct Stare
    {
        QList<Contract> toate;
        QList<int> alese;                // the positions in `toate` shown, in their order
        QString filtru = QStringLiteral("toate");
        bool loading = true;
        std::optional<QString> eroare;   // a failed load, shown with "Reîncearcă"
    };
    const Stare &stare() const { return m_stare; }
    // The contracts shown, in their order (a copy, for those who read the list).
    QList<Contract> afisate() const;
    QListView *lista() const { return m_lista; }

    QCoro::Task<> _incarca();
    void setFiltru(const QString &filtru);
    QCoro::Task<> _stergeContract(Contract contract);
    QCoro::Task<> _duplica(Contract contract);
    QCoro::Task<> _contractNou();
    QCoro::Task<> _deschideDetaliu(Contract contract);

private:
    void _filtreaza();
    void _arata();

    Stare m_stare;
    // The filter and order keys of `m_stare.toate` and the day they were made for.
    contracte::IndexListaDocumente m_chei;
    std::optional<QDate> m_cheiAzi;
    kit::CereriNoi m_cereri;
    QLineEdit *m_cautare = nullptr;
    QList<QToolButton *> m_chips;
    kit::PaginiStare *m_pagini = nullptr;
    QListView *m_lista = nullptr;
    ModelContracte *m_model = nullptr;
};
