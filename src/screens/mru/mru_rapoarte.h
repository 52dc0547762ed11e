#pragma once

#include "core/rapoarte/raport_tabel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/panou_catalog_rapoarte.h"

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
class TabelRaport;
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
class _RaportVizualizare final : public QWidget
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
    struct _RaportVizualizareState
    {
        QJsonObject raport;
        QList<QJsonObject> coloane;
        QList<QJsonObject> randuri;
        bool incarca = true;
        std::optional<QString> eroare;
        raport_tabel::Filtru filtru;
        QString textPrag;
        bool exporta = false;
    };

    explicit _RaportVizualizare(Intrari intrari, QWidget *parent = nullptr);
    ~_RaportVizualizare() override;

    const _RaportVizualizareState &stare() const { return m_stare; }
    const QList<QJsonObject> &_vizibile();
    int incarcari() const { return m_incarcari; }
    int calcule() const { return m_cache.calcule(); }
    kit::TabelRaport *tabel() const { return m_tabel; }
    // What the user does: type a search, a threshold, click a heading, export, open a row.
    void cauta(const QString &text);
    void seteazaPrag(const QString &text);
    void _cap(const QString &cheie);
    QCoro::Task<> _exporta();
    void _detaliu(const QJsonObject &rand);
    QCoro::Task<> _incarca();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _construieste();
    void _actualizeazaTabel();

    Intrari m_intrari;
    _RaportVizualizareState m_stare;
    raport_tabel::CacheVizibile m_cache{true};
    bool m_pornit = false;
    int m_incarcari = 0;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    kit::TabelRaport *m_tabel = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_gol = nullptr;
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
