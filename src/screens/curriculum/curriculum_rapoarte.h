#pragma once

#include "core/rapoarte/raport_tabel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/panou_catalog_rapoarte.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class _RaportDiscipline;
namespace kit {
class TabelRaport;
}

// The curriculum service's reports for the chosen disciplines: the catalogue on the left, the
// chosen report's viewer on the right.
class CurriculumRapoartePanel final : public rapoarte_ui::PanouCatalogRapoarte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurriculumRapoartePanel)
public:
    struct Intrari
    {
        int idAn = 0;
        QString anEticheta;
        QList<int> discipline;
        std::optional<QString> raportInitial;
        std::function<void(const QString &cheie)> onRaportAles;
    };
    using _CurriculumRapoartePanelState = rapoarte_ui::StareCatalog;

    explicit CurriculumRapoartePanel(Intrari intrari, QWidget *parent = nullptr);
    ~CurriculumRapoartePanel() override;

    _RaportDiscipline *vizualizare() const;

private:
    QCoro::Task<QList<QJsonObject>> _citesteCatalog() override;
    void _adaugaIntrari(QVBoxLayout *lista, QWidget *interior) override;
    QWidget *_vizualizare(QWidget *pagina) override;

    Intrari m_intrari;
    rapoarte_ui::VizualizarePastrata<_RaportDiscipline> m_viz;
};

// One curriculum report for a year and the chosen disciplines, with its summary by discipline;
// the server makes a PDF or a workbook of what is visible.
class _RaportDiscipline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_RaportDiscipline)
public:
    struct Intrari
    {
        int idAn = 0;
        QString anEticheta;
        QJsonObject descriptor;
        QList<int> discipline;
    };
    struct _RaportDisciplineState
    {
        QJsonObject raport;
        QList<QJsonObject> coloane;
        QList<QJsonObject> randuri;
        bool incarca = true;
        std::optional<QString> eroare;
        raport_tabel::Filtru filtru;
        std::optional<QString> fisier;
    };

    explicit _RaportDiscipline(Intrari intrari, QWidget *parent = nullptr);
    ~_RaportDiscipline() override;

    const _RaportDisciplineState &stare() const { return m_stare; }
    const QList<QJsonObject> &_vizibile();
    int incarcari() const { return m_incarcari; }
    kit::TabelRaport *tabel() const { return m_tabel; }
    QTableWidget *tabelSumar() const { return m_sumar; }
    void cauta(const QString &text);
    void _cap(const QString &cheie);
    // `tip` is "pdf" or "xlsx".
    QCoro::Task<> _fisierul(QString tip);
    QCoro::Task<> _incarca();

private:
    void _construieste();
    void _actualizeazaTabel();
    QTableWidget *_tabelSumar(QWidget *parinte);

    Intrari m_intrari;
    _RaportDisciplineState m_stare;
    raport_tabel::CacheVizibile m_cache{false};
    int m_incarcari = 0;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    kit::TabelRaport *m_tabel = nullptr;
    QTableWidget *m_sumar = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_gol = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_excel = nullptr;
};
