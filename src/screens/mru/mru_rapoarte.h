#pragma once

#include "core/rapoarte/raport_tabel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/panou_catalog_rapoarte.h"
#include "screens/mru/vizualizare_raport.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class _RaportVizualizare;
namespace kit {
class ButoaneTabel;
}

// The HR service's county reports: the catalogue in its two groups on the left, the chosen
// report's viewer on the right. The embedder remembers the chosen key and opens a unit.
class MruRapoartePanel final : public rapoarte_ui::PanouCatalogRapoarte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruRapoartePanel)
public:
    struct Intrari
    {
        int idAn = 0;
        std::optional<QString> raportInitial;
        std::function<void(const QString &cheie)> onRaportAles;
        QString anEticheta;
        std::function<void(int idUnitSc)> onDeschideUnitatea;
    };
    using _MruRapoartePanelState = rapoarte_ui::StareCatalog;

    explicit MruRapoartePanel(Intrari intrari, QWidget *parent = nullptr);
    ~MruRapoartePanel() override;

    _RaportVizualizare *vizualizare() const;

private:
    QCoro::Task<QList<QJsonObject>> _citesteCatalog() override;
    void _adaugaIntrari(QVBoxLayout *lista, QWidget *interior) override;
    QWidget *_vizualizare(QWidget *pagina) override;

    Intrari m_intrari;
    rapoarte_ui::VizualizarePastrata<_RaportVizualizare> m_viz;
};

// One HR report of one year: loaded when first shown, filtered by a threshold when the
// report has one, searched, sorted, exported as a workbook of what is visible.
class _RaportVizualizare final : public rapoarte_ui::VizualizareRaport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_RaportVizualizare)
public:
    struct Intrari
    {
        int idAn = 0;
        QString anEticheta;
        QString cheie;
        std::function<void(int idUnitSc)> onDeschideUnitatea;
    };
    struct _RaportVizualizareState : rapoarte_ui::StareRaport
    {
        QString textPrag;
        bool exporta = false;
    };

    explicit _RaportVizualizare(Intrari intrari, QWidget *parent = nullptr);
    ~_RaportVizualizare() override;

    const _RaportVizualizareState &stare() const { return m_stare; }
    // What the user does besides searching and sorting: type a threshold, export, open a row.
    void seteazaPrag(const QString &text);
    QCoro::Task<> _exporta();
    void _detaliu(const QJsonObject &rand);

protected:
    void showEvent(QShowEvent *event) override;

private:
    rapoarte_ui::StareRaport &_stareRaport() override { return m_stare; }
    QCoro::Task<QJsonObject> _citesteRaport() override;
    void _raportPrimit() override;
    void _uitaPagina() override;
    QWidget *_paginaRaport() override;
    void _activeazaFisiere(bool auRanduri) override;

    Intrari m_intrari;
    _RaportVizualizareState m_stare;
    bool m_pornit = false;
    QPushButton *m_excel = nullptr;
};

// What one teacher's norm is made of: the chairs in every unit, with the sums over them.
// Closing it through a chair's button gives that chair's unit.
class _DetaliuNormaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DetaliuNormaDialog)
public:
    struct _DetaliuNormaDialogState
    {
        std::optional<QList<QJsonObject>> catedre;
        QString eroare;
    };

    _DetaliuNormaDialog(int idAn, QString cnp, QString nume, QWidget *parent = nullptr);
    ~_DetaliuNormaDialog() override;

    const _DetaliuNormaDialogState &stare() const { return m_stare; }
    std::optional<int> unitate() const { return m_unitate; }
    QTableWidget *tabel() const { return m_tabel; }
    kit::ButoaneTabel *butoane() const { return m_butoane; }
    QString textSume() const;
    void alegeUnitatea(int rand);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _incarca();
    void _redeseneaza();

    int m_idAn;
    QString m_cnp;
    _DetaliuNormaDialogState m_stare;
    bool m_pornit = false;
    std::optional<int> m_unitate;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QTableWidget *m_tabel = nullptr;
    kit::ButoaneTabel *m_butoane = nullptr;
    QLabel *m_sume = nullptr;
};
