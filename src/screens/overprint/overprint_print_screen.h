#pragma once

#include "core/overprint/overprint_tiparire.h"
#include "screens/overprint/overprint_kind.h"

#include <QImage>
#include <QJsonObject>
#include <QWidget>

#include <functional>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
namespace platform {
class BackgroundWorker;
}
namespace kit {
class Comutator;
}

// One document onto its pre-printed form: pick the face, calibrate the offsets with the
// pad, preview the server's PDF, print it at 100 % or export it.
class OverprintPrintScreen : public QWidget
{
    Q_OBJECT
public:
    OverprintPrintScreen(OverprintKind kind, QJsonObject inregistrare, QWidget *parent = nullptr);
    ~OverprintPrintScreen() override;

    // What prints the bytes: by default the system print dialog (opened, never exec'd).
    using Tiparire = std::function<void(QWidget *screen, const QByteArray &pdf, const QString &job)>;
    void setTiparire(Tiparire tiparire) { m_tiparire = std::move(tiparire); }

    // Read by tests and by the widgets.
    struct Stare
    {
        int fata = 1;
        bool fundal = true;
        bool caroiaj = true;
        bool majuscule = false;
        bool incarca = false;
        bool ocupat = false;
        QString eroare;
        QImage imagine;
        CalibrareOverprint calibrare;
        // The school's stored calibration: the pad, its save, printing and export wait for a
        // read that succeeded, so nothing is printed or saved from offsets never loaded.
        bool calibrareCitita = false;
        bool citesteCalibrare = false;
        QString eroareCalibrare;
    };
    const Stare &stare() const { return m_stare; }
    int cereriPreview() const { return m_contor.ultima(); }

    void bump(overprint::SageataPad sageata);
    void alegeFata(int fata);
    void refreshPreview() { _refreshPreview(); }
    void exportPdf() { _exportPdf(); }

private:
    QCoro::Task<> _initPrefs();
    QCoro::Task<> _loadCalibrare();
    QCoro::Task<> _reincearcaCalibrare();
    QCoro::Task<> _refreshPreview();
    void _scheduleRefresh();
    QCoro::Task<> _salveazaCalibrare();
    // The paper PDF while the screen shows busy, handed to `foloseste`; a failure of either
    // shows in a red snack.
    QCoro::Task<> _cuPdfDeTiparit(std::function<void(const QByteArray &)> foloseste);
    QCoro::Task<> _printDirect();
    QCoro::Task<> _exportPdf();
    QCoro::Task<> _exportCuCopie();
    void _dialogText(const QString &titlu, const QString &text);
    QCoro::Task<QByteArray> _pdfDeTiparit();
    // A wrong value in the record (a grade typed "1O"): named in a red snack bar, and true.
    bool _opresteLaGreseala();
    void _deschideEditor();
    void _arataRaster(int numar, const QImage &imagine);
    void _esecPreview(int numar, const QString &mesaj);
    void _redeseneaza();
    QWidget *_panou();
    QWidget *_padDirectional();
    QWidget *_previewArea();

    OverprintKind m_kind;
    QJsonObject m_inregistrare;
    Stare m_stare;
    overprint::ContorCereri m_contor;
    Tiparire m_tiparire;
    QTimer *m_debounce = nullptr;
    platform::BackgroundWorker *m_raster = nullptr;

    QToolButton *m_reincarca = nullptr;
    QList<QPushButton *> m_fete;
    QLabel *m_descriere = nullptr;
    QLabel *m_pereche = nullptr;
    QWidget *m_pad = nullptr;
    QLabel *m_eroareCalibrare = nullptr;
    QPushButton *m_reincearcaCalibrare = nullptr;
    QPushButton *m_resetCalibrare = nullptr;
    QPushButton *m_salveazaCalibrare = nullptr;
    kit::Comutator *m_fundal = nullptr;
    kit::Comutator *m_caroiaj = nullptr;
    QLabel *m_majuscule = nullptr;
    QPushButton *m_tipareste = nullptr;
    QPushButton *m_exporta = nullptr;
    QLabel *m_avertisment = nullptr;
    QStackedWidget *m_preview = nullptr;
    QGraphicsView *m_view = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsPixmapItem *m_pixmap = nullptr;
    QWidget *m_strat = nullptr;
    QLabel *m_textEroare = nullptr;
};

class DiplomePrintScreen final : public OverprintPrintScreen
{
    Q_OBJECT
public:
    explicit DiplomePrintScreen(QJsonObject inregistrare, QWidget *parent = nullptr);
};

class AtestatPrintScreen final : public OverprintPrintScreen
{
    Q_OBJECT
public:
    explicit AtestatPrintScreen(QJsonObject inregistrare, QWidget *parent = nullptr);
};

// A competence certificate of one subtype: one face, calibrated with "ox1"/"oy1" only.
class CertLingvisticPrintScreen final : public OverprintPrintScreen
{
    Q_OBJECT
public:
    CertLingvisticPrintScreen(QJsonObject inregistrare, QString subtip, QWidget *parent = nullptr);
};
