#pragma once

#include "core/rapoarte/carnet_raport.h"
#include "services/pdf_situatie_absente_service.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace kit {
class ButonData;
class FlowLayout;
class LocFocus;
}

struct CarnetRaportParams
{
    bool embedded = false;
    std::optional<int> idUnitate;
    std::optional<int> idAnScolar;
    std::optional<int> idJudet;
    QString idClasaSiiir;
    QString denumireClasa;

    bool isFixed() const { return !idClasaSiiir.isEmpty(); }
};

// The record-book report of one class: summary, absences of a period, averages grid and the
// filterable detail, with their documents. Embedded, it has no app bar of its own.
class CarnetRaportScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarnetRaportScreen)
public:
    explicit CarnetRaportScreen(CarnetRaportParams params = {}, QWidget *parent = nullptr);
    ~CarnetRaportScreen() override;

    std::function<bool(const QString &cale, QString *motiv)> deschizator;

    const QList<QJsonObject> &randuri() const { return m_randuri; }
    const QString &perioadaCheie() const { return m_perioada; }
    std::pair<QDate, QDate> perioadaZile() const { return {m_perStart, m_perStop}; }
    bool exporting() const { return m_exporting; }
    carnet_raport::Filtre &filtre() { return m_filtre; }

    void _setPerioada(const QString &cheie);
    void _setPerioadaAlta(QDate start, QDate stop);
    QCoro::Task<> _incarca();
    void _arata();
    // What a date filter's calendar ends in.
    void setDataFiltru(bool deLa, std::optional<QDate> data);
    QCoro::Task<> _exportExcel();
    QCoro::Task<> _exportMediiPdf();
    QCoro::Task<> _exportSumarPdf();
    QCoro::Task<> _exportAbsentePdf();
    QCoro::Task<> _carnetPdf(QString cnp, QString nume, QString clasa);
    QList<RandAbsente> _randuriAbsente() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _loadClase();
    QCoro::Task<> _incarcaModule(int idUnitate, int idAnScolar, int idJudet, QString idClasa, int incarcare);
    // What one export needs: its bytes (built off the UI thread), its file, its messages.
    struct Export
    {
        std::function<QByteArray()> bytes;
        QString fisier;
        QString salvat;
        std::function<QString(const QString &eroare)> eroareGenerare;
        std::function<QString(const QString &eroare)> eroareScriere;
    };
    QCoro::Task<> _exporta(Export e);
    // The summary's pupils for a class document; empty, with the warning shown, when none.
    QList<carnet_raport::ElevSumar> _eleviDeExportat();
    void _construiesteChips();
    // Everything from the loaded rows; the absences section alone; the detail alone.
    void _umpleTabele();
    void _umpleAbsente();
    void _umpleDetaliu();
    void _stareExport();
    QString _denumireClasa() const;
    QWidget *_filtreBar(QWidget *parent);

    CarnetRaportParams m_params;
    QList<QJsonObject> m_clase;
    std::optional<QJsonObject> m_clasa;
    QList<QJsonObject> m_randuri;
    QHash<QString, QJsonObject> m_elevi;
    QMap<int, QString> m_discipline;
    QList<carnet_raport::Modul> m_module;
    carnet_raport::Filtre m_filtre;
    QString m_perioada;
    QDate m_perStart;
    QDate m_perStop;
    bool m_loading = false;
    bool m_loadingClase = true;
    bool m_primaAfisare = true;
    bool m_exporting = false;
    int m_incarcare = 0;

    QComboBox *m_comboClasa = nullptr;
    QProgressBar *m_baraClase = nullptr;
    QPushButton *m_incarcaBtn;
    QStackedWidget *m_corp;
    QLabel *m_titluSumar;
    QLabel *m_titluDetaliu;
    QLabel *m_totalPerioada;
    kit::FlowLayout *m_chips;
    QWidget *m_chipsBox;
    // The control before the chips in the Tab order, and the keyboard's chip over a rebuild.
    QWidget *m_dupaChips = nullptr;
    std::unique_ptr<kit::LocFocus> m_locChips;
    QList<QPushButton *> m_exportBtns;
    QStandardItemModel *m_sumar;
    QStandardItemModel *m_absente;
    QStandardItemModel *m_grila;
    carnet_raport::CarnetDetaliuModel *m_detaliu;
    QTableView *m_sumarView;
    // The summary's pupils in its rows' order, for the record-book button painted in each row.
    QList<carnet_raport::ElevSumar> m_elevSumar;
    QComboBox *m_materie;
    kit::ButonData *m_dataDe;
    kit::ButonData *m_dataPana;
    QPushButton *m_stergeDatele;
};
