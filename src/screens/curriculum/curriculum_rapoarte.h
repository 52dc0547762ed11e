#pragma once

#include "core/rapoarte/raport_tabel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "screens/mru/panou_catalog_rapoarte.h"
#include "screens/mru/vizualizare_raport.h"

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
class _RaportDiscipline final : public rapoarte_ui::VizualizareRaport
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
    struct _RaportDisciplineState : rapoarte_ui::StareRaport
    {
        std::optional<QString> fisier;
    };

    explicit _RaportDiscipline(Intrari intrari, QWidget *parent = nullptr);
    ~_RaportDiscipline() override;

    const _RaportDisciplineState &stare() const { return m_stare; }
    QTableWidget *tabelSumar() const { return m_sumar; }
    // `tip` is "pdf" or "xlsx".
    QCoro::Task<> _fisierul(QString tip);

private:
    rapoarte_ui::StareRaport &_stareRaport() override { return m_stare; }
    QCoro::Task<QJsonObject> _citesteRaport() override;
    void _uitaPagina() override;
    QWidget *_paginaRaport() override;
    void _activeazaFisiere(bool auRanduri) override;
    QTableWidget *_tabelSumar(QWidget *parinte);

    Intrari m_intrari;
    _RaportDisciplineState m_stare;
    QTableWidget *m_sumar = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_excel = nullptr;
};
