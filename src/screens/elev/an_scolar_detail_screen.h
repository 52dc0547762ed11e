#pragma once

#include "models/elev_models.h"
#include "screens/elev/elev_ui.h"
#include "services/pdf_carnet_elev_service.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <optional>

class QPushButton;
class QTabWidget;
class ProgresPreviewScreen;

// The year's record book, one folding card per discipline, and its PDF.
class CarnetTab final : public elev_ui::TabElev
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarnetTab)
public:
    struct Stare
    {
        bool loading = true;
        QList<CarnetEntry> linii;
        std::optional<DetaliiElev> detalii;
        bool generating = false;
        std::optional<QString> eroare;
    };
    CarnetTab(int idAnScolar, QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

    // The PDF button: builds the record book and opens its preview.
    void _generatePdf();

Q_SIGNALS:
    void pdfDeschis(ProgresPreviewScreen *preview);
    void pdfEsuat(const QString &text);

protected:
    QCoro::Task<> _load() override;

private:
    QCoro::Task<> _genereaza();
    void _deseneaza();
    void _butonPdf();

    int m_idAnScolar;
    Stare m_stare;
    QPushButton *m_pdf = nullptr;
};

// The pupil's personal and school data for the year.
class DetaliiElevTab final : public elev_ui::TabElev
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetaliiElevTab)
public:
    struct Stare
    {
        bool loading = true;
        std::optional<DetaliiElev> detalii;
        std::optional<QString> eroare;
    };
    DetaliiElevTab(int idAnScolar, QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();
    int m_idAnScolar;
    Stare m_stare;
};

// The year's marks and absences by discipline.
class SituatieTab final : public elev_ui::TabElev
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieTab)
public:
    struct Stare
    {
        bool loading = true;
        QList<NotaCatalog> evenimente;
        std::optional<QString> eroare;
    };
    SituatieTab(int idAnScolar, QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();
    int m_idAnScolar;
    Stare m_stare;
};

// One school year of the pupil: the record book, the details and the situation.
class AnScolarDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnScolarDetailScreen)
public:
    explicit AnScolarDetailScreen(AnScolar an, QWidget *parent = nullptr);
    ~AnScolarDetailScreen() override;

    const AnScolar &an() const { return m_an; }
    QTabWidget *taburi() const { return m_taburi; }
    CarnetTab *carnet() const { return m_carnet; }
    DetaliiElevTab *detalii() const { return m_detalii; }
    SituatieTab *situatie() const { return m_situatie; }

private:
    AnScolar m_an;
    QTabWidget *m_taburi = nullptr;
    CarnetTab *m_carnet = nullptr;
    DetaliiElevTab *m_detalii = nullptr;
    SituatieTab *m_situatie = nullptr;
};

// The record book's pages with one action, "Salvează și deschide": the file goes to
// "Rapoarte" in the documents folder as carnet_<name>_<yyyyMMdd_HHmmss>.pdf and opens.
ProgresPreviewScreen *carnetElevPdfPreview(QByteArray pdf, const QString &nume, QWidget *parent);
