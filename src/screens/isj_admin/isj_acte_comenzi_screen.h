#pragma once

#include "core/acte_comenzi/acte_comenzi_logic.h"
#include "widgets/tabel_bife.h"

#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

// The county's orders of study documents, in the administrator hub's fifth tab: filters by
// promotion, kind, state and unit, the totals per kind, the inspectorate's locks (where the
// county has them) and the two-sheet workbook.
class IsjActeComenziScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjActeComenziScreen)
public:
    explicit IsjActeComenziScreen(QWidget *parent = nullptr);
    ~IsjActeComenziScreen() override;

    struct Stare
    {
        std::optional<QList<QJsonObject>> comenzi;
        bool blocare = true;
        QString eroare;
        bool ocupat = false;
        acte_comenzi::Filtre filtre;
        QString mesaj;
        bool mesajSucces = true;
    };
    const Stare &stare() const { return m_stare; }
    kit::TabelBife *tabel() const { return m_tabel; }

    QList<QJsonObject> _vizibile() const;
    QCoro::Task<> _incarca();
    QCoro::Task<> _blocheaza(QList<QJsonObject> comenzi, bool valoare);
    void _arata(const QString &text, bool succes = true);
    void _excel(const QList<QJsonObject> &vizibile);

    // Below this width of the tab, the totals card and the fixed columns narrow.
    static constexpr int kLatimeTotaluriAlaturi = 1180;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _redeseneaza();
    void _umpleAlegeri();
    QWidget *_pagina();
    QWidget *_panou(QWidget *parent);
    static void _latimeAlegere(QComboBox *alegere);
    QWidget *_linieActiuni(QWidget *parent);
    kit::TabelBife *_tabel(QWidget *parent);
    static kit::RandBife _rand(const acte_comenzi::ComandaIsj &c, bool comutabil);
    void _umpleTabel();
    void _inaltimiRanduri();
    void _umpleTotaluri();
    void _asazaTotaluri();
    void _adaugaLinieTotal();

    struct LinieTotal
    {
        QLabel *tip = nullptr;
        QLabel *acte = nullptr;
        QLabel *comenzi = nullptr;
    };

    Stare m_stare;
    QVBoxLayout *m_layout = nullptr;
    // The loading or the failure page, until the first orders arrive.
    QPointer<QWidget> m_stareIncarcare;
    // The page is built once: a reply or a filter refills its texts and rows.
    QWidget *m_continut = nullptr;
    QLineEdit *m_cautare = nullptr;
    QComboBox *m_promotii = nullptr;
    QComboBox *m_tipuri = nullptr;
    QComboBox *m_stari = nullptr;
    QToolButton *m_reincarca = nullptr;
    QLabel *m_rezumat = nullptr;
    QPushButton *m_blocheaza = nullptr;
    QPushButton *m_deblocheaza = nullptr;
    QPushButton *m_excel = nullptr;
    QLabel *m_nota = nullptr;
    QLabel *m_mesaj = nullptr;
    std::optional<bool> m_stilMesaj;
    QLabel *m_faraComenzi = nullptr;
    kit::TabelBife *m_tabel = nullptr;
    QHash<QString, int> m_liniiText;
    QVBoxLayout *m_totaluriLoc = nullptr;
    QSpacerItem *m_golTotaluri = nullptr;
    QFrame *m_totaluri = nullptr;
    QVBoxLayout *m_totaluriCol = nullptr;
    QList<LinieTotal> m_liniiTotal;
    // The held orders read once per reply, and those the filters show.
    QList<acte_comenzi::ComandaIsj> m_comenzi;
    QList<acte_comenzi::ComandaIsj> m_vizibile;
};
