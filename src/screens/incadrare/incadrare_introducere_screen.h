#pragma once

#include "core/incadrare/incadrare_logic.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QJsonArray;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}
namespace kit {
class FlowLayout;
}

// Where a school enters its staff allocation for one year: the chairs, the selected
// chair's header and tabs, the lock state. With a unit given it is the inspectorate's
// read-only view, without an app bar. Every change goes through the write gate `_scrie`.
class IncadrareIntroducereScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IncadrareIntroducereScreen)
public:
    explicit IncadrareIntroducereScreen(std::optional<int> idUnitate = std::nullopt,
                                        std::optional<int> idAn = std::nullopt, QWidget *parent = nullptr);
    ~IncadrareIntroducereScreen() override;

    struct Stare
    {
        bool incarcare = true;
        std::optional<QString> eroare;
        bool ocupat = false;
        QJsonObject stare;
        QJsonObject lookups;
        QList<QJsonObject> catedre;
        QList<QJsonObject> formatiuni;
        incadrare::FiltruCatedre filtru;
        std::optional<int> selectat;
        std::optional<QJsonObject> detaliu;
        bool incarcareDetaliu = false;
    };
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const { return m_lista; }

    int _idAn() const;
    bool _mru() const { return m_idUnitate.has_value(); }
    bool _editabil() const;
    QList<QJsonObject> _catedreFiltrate() const;

    QCoro::Task<> _incarca();
    QCoro::Task<> _incarcaFormatiuni();
    QCoro::Task<> _incarcaDetaliu(int idCadreDid);
    QCoro::Task<> _reincarcaLista();
    using Actiune = std::function<QCoro::Task<QJsonObject>()>;
    // Callers pass a named operation and await the gate at once: the operation and what its
    // coroutine captured live in the caller's frame until the write ends.
    QCoro::Task<> _scrie(const Actiune &actiune, QString textSucces);
    // A dialog's write, run with the dialog open (kit::DialogSalvabil): refused inside it while
    // the allocation is locked; the answer lands in `raspuns` for `_dupaScriere`. The action is
    // made when the save is pressed, from what the dialog holds then.
    std::function<QCoro::Task<>()> _scrieDinDialog(std::function<std::optional<Actiune>()> actiune,
                                                   std::shared_ptr<QJsonObject> raspuns);
    // Throws the lock's reason while the allocation is not open.
    void _verificaDeschis() const;
    // A write's reply shown: the chair it returns becomes the detail, then the list is read again.
    QCoro::Task<> _dupaScriere(QJsonObject raspuns, QString textSucces);
    QCoro::Task<bool> _confirma(QString titlu, QString text);
    QCoro::Task<> _dialogCatedra(std::optional<QJsonObject> catedra);
    QCoro::Task<> _stergeCatedra(QJsonObject catedra);
    QCoro::Task<> _datePersonale(QJsonObject rand);
    QCoro::Task<> _deschideFormatiuni();
    QCoro::Task<> _deschideNorme();

    // The chair's disciplines, classes and post remarks (the detail's tabs).
    QWidget *_tabDiscipline(const QJsonArray &lista, bool cds, QWidget *parent);
    QWidget *_cardDisciplina(const QJsonObject &disciplina, bool cds, QWidget *parent);
    QWidget *_randClasa(const QJsonObject &clasa, bool cds, int idDisciplina, QWidget *parent);
    QWidget *_tabObsPost(const std::optional<QJsonObject> &obs, QWidget *parent);
    QCoro::Task<> _dialogDisciplina(std::optional<QJsonObject> disciplina, bool cds);
    QCoro::Task<> _stergeDisciplina(QJsonObject disciplina, bool cds);
    QCoro::Task<> _dialogClasa(std::optional<QJsonObject> clasa, bool cds, int idDisciplina);
    QCoro::Task<> _stergeClasa(QJsonObject clasa);
    QCoro::Task<> _deschidePlanCadru(QString clasa, int cod);
    QCoro::Task<> _dialogObsPost(std::optional<QJsonObject> obs);
    QCoro::Task<> _stergeObsPost();

    void setCautare(const QString &text);
    void setUnde(incadrare::UndeCaut unde);
    void setOrdine(incadrare::Ordine ordine);
    void comutaDescrescator();
    void comutaDoarLipsuri();

Q_SIGNALS:
    void mesaj(const QString &text, quint32 culoare);
    void redesenat();

private:
    void _snack(const QString &text, quint32 culoare);
    // The write gate's refusal while the allocation is locked, in orange.
    void _refuzBlocat();
    // A failed write: nothing running any more, the message in red.
    void _esecScriere(const std::exception &e);
    void _incarcaLitere();
    void _deseneaza();
    void _deseneazaBara();
    void _deseneazaLista();
    void _deseneazaFiltru();
    void _deseneazaDetaliu();
    QWidget *_antetCatedra(const QJsonObject &catedra, const QStringList &lipsuri);
    QWidget *_casetaLipsuri(const QStringList &lipsuri, QWidget *parent);

    std::optional<int> m_idUnitate;
    std::optional<int> m_idAn;
    Stare m_stare;
    kit::CereriNoi m_cereriDetaliu;
    int m_tabCurent = 0;   // the detail's tab survives its redraws
    bool m_litereIncarcate = false;

    QStackedWidget *m_corp;
    QWidget *m_pagIncarcare;
    QWidget *m_pagEroare;
    QLabel *m_textEroare;
    QWidget *m_pagContinut;
    // Status bar.
    QLabel *m_iconStare;
    QLabel *m_textStare;
    std::optional<quint32> m_culoareStare;   // the colour its sheet was last given
    std::optional<bool> m_filtruChip;        // the filter its icon was last drawn for
    QLabel *m_verificat;
    QLabel *m_motiv;
    QLabel *m_numarCatedre;
    QPushButton *m_chipLipsuri;
    QPushButton *m_formatiuni;
    QPushButton *m_norme;
    QToolButton *m_reimprospateaza;
    // Chair list.
    QLineEdit *m_cautare;
    QList<QPushButton *> m_chipuriUnde;
    QComboBox *m_ordine;
    QToolButton *m_directie;
    std::optional<bool> m_descrescatorDesenat;   // the direction its icon was last drawn for
    QLabel *m_contor;
    QPushButton *m_catedraNoua;
    kit::ListaCarduri *m_lista;
    // Detail.
    QVBoxLayout *m_colDetaliu;
    QWidget *m_detaliu;
    QPointer<QLabel> m_faraSelectie;   // the detail's hint while no chair is chosen
};
