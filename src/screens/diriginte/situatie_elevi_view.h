#pragma once

#include "core/diriginte/situatie_elevi_logic.h"
#include "core/diriginte/situatie_raport.h"
#include "platform/ui/pdf_preview_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QComboBox;
class QDialog;
class QModelIndex;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class QVBoxLayout;
class SituatieEleviModel;


// The pupils' situation from the teachers' observations ("Sugestii și feedback") of one
// class: period, type, column and minimum of negatives, one table row per pupil, a pupil's
// detail, and the council report saved under Documents/<label>. It knows only its loaders
// and its label, so that the form tutor's tab and the secretary's screen embed it as it is;
// its data and choices live on while it is hidden.
class SituatieEleviView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieEleviView)
public:
    using IncarcatorDate = std::function<QCoro::Task<QJsonObject>()>;
    using IncarcatorAntet = std::function<QCoro::Task<SituatieAntet>(QJsonObject brut)>;

    SituatieEleviView(IncarcatorDate date, IncarcatorAntet antet, QString eticheta, QWidget *parent = nullptr);
    ~SituatieEleviView() override;

    bool seIncarca() const { return m_incarcare; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    const std::optional<SituatieDate> &situatie() const { return m_situatie; }
    const QString &cheiePerioada() const { return m_cheiePerioada; }
    const QString &tip() const { return m_tip; }
    const std::optional<QString> &coloana() const { return m_coloana; }
    int minNegative() const { return m_minNegative; }
    bool dupaNegative() const { return m_dupaNegative; }
    bool genereaza() const { return m_generare; }
    const QString &eticheta() const { return m_eticheta; }
    SituatieEleviModel *model() const { return m_model; }
    QTableView *tabel() const { return m_tabel; }
    // The report's preview while it is open (tests).
    platform::PdfPreviewDialog *previzualizare() const { return m_previzualizare; }

    // The filter bar's choices; each redraws at once.
    void alegePerioada(const QString &cheie);
    void alegeTip(const QString &tip);
    void alegeColoana(std::optional<QString> coloana);
    void alegeMinNegative(int minim);
    void alegeDupaNegative(bool da);

    QCoro::Task<> _load();
    QDialog *_detalii(const RandSituatie &rand, const Perioada &perioada);
    QCoro::Task<> _raportPdf(QList<Perioada> perioade, Perioada perioada);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

Q_SIGNALS:
    // A load ended, with data or with its error.
    void incarcat();
    // The report flow ended (preview closed, cancelled or failed).
    void raportTerminat();

private:
    void _deseneaza();
    void _reincarcaFundal();
    QWidget *_bara(const QList<Perioada> &perioade, const Perioada &aratata, const QStringList &coloane,
                   const Numarare &totaluri, QWidget *parent);
    void _salveazaSiDeschide(platform::PdfPreviewDialog *preview, const QString &numeBaza, const QByteArray &pdf);
    void _actualizeazaButonRaport();
    void _detaliiRand(const QModelIndex &index);

    IncarcatorDate m_incarcatorDate;
    IncarcatorAntet m_incarcatorAntet;
    QString m_eticheta;

    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    std::optional<SituatieDate> m_situatie;
    QJsonObject m_brut;
    QStringList m_clase;
    bool m_generare = false;
    QString m_cheiePerioada = QStringLiteral("an");
    QString m_tip = QStringLiteral("toate");
    std::optional<QString> m_coloana;
    int m_minNegative = 0;
    bool m_dupaNegative = false;
    quint64 m_cerere = 0;

    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QVBoxLayout *m_locBara = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_gol = nullptr;
    QTableView *m_tabel = nullptr;
    SituatieEleviModel *m_model = nullptr;
    QPointer<QPushButton> m_butonRaport;
    QTimer *m_inel = nullptr;
    int m_unghiInel = 0;
    QPointer<platform::PdfPreviewDialog> m_previzualizare;
};

// The compact coloured counts of one `Numarare`: positive in green, negative in red, messages
// in grey, each with its tooltip; nullptr when all three are 0.
QWidget *cifreSituatie(const Numarare &n, QWidget *parent, int marime = 13);
