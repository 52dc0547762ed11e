#pragma once

#include "core/registre/registru_nivel.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
struct ComunRanduriRl;
struct NivelRegistruEcran;
namespace kit {
class ListaCarduri;
struct RandCard;
}
namespace platform {
class FileDialogs;
}

// One matriculation register's list of a generation: search on the server, filters on the
// client, selection, locks, delete, the editor, the refresh from the catalogue, the diploma
// ledger and the volume printout. Both registers are this screen with their level table.
class RegistruListaScreen : public QWidget
{
    Q_OBJECT
public:
    // `editor`: the entry editor of this register, as a page.
    using Editor = QWidget *(*)(int id, QWidget *parent);
    RegistruListaScreen(const NivelRegistruEcran &nivel, Editor editor, QWidget *parent);
    ~RegistruListaScreen() override;

    // Tests answer the file dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs);

    struct Stare
    {
        bool incarca = false;
        bool ocupat = false; // a refresh, an import or a printout runs
        QString eroare;
        QList<int> ani;
        std::optional<int> generatie;
        QString cautare;
        FiltreRegistru filtre;
        QList<QJsonObject> intrari;
        QList<int> selectie; // in the order of selection
        QString progres;
    };
    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> listaFiltrata() const;

    QCoro::Task<> _incarcaAni();
    QCoro::Task<> _incarca();
    QCoro::Task<> _refresh();
    // `lucru` with the list marked busy; a failure is a red notice.
    QCoro::Task<> _subOcupat(std::function<QCoro::Task<>()> lucru);
    QCoro::Task<> _importBorderou();
    void _exportBorderou();
    QCoro::Task<> _genereazaPdf();
    QCoro::Task<> _blocheazaSel(bool blocat);

private:
    void _construiesteBara();
    void _redeseneaza();
    void _corp();
    kit::RandCard _rand(const QJsonObject &e, const ComunRanduriRl &comun) const;
    void _bifeaza(int id, bool bifat);
    void _editeaza(const QJsonObject &e);
    void _sterge(const QJsonObject &e);
    QCoro::Task<> _stergeConfirmat(int id);
    QCoro::Task<> _blocheazaUnu(QJsonObject e);
    void _alegeCombo(QComboBox *combo, const QVariant &valoare);

    const NivelRegistruEcran &m_nivel;
    Editor m_editor;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QComboBox *m_generatie = nullptr;
    QComboBox *m_anStudiu = nullptr;
    QComboBox *m_clasa = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_sablon = nullptr;
    QPushButton *m_selTot = nullptr;
    QPushButton *m_deselTot = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_blocSel = nullptr;
    QPushButton *m_deblocSel = nullptr;
    QWidget *m_progresRand = nullptr;
    QLabel *m_progres = nullptr;
    QLineEdit *m_cautare = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_gol = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QList<QJsonObject> m_afisate; // the rows of the list, in its order
    bool m_focusLista = false; // the list had the focus when a reload began
};
