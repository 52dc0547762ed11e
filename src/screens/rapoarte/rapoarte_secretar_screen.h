#pragma once

#include "core/rapoarte/rapoarte_secretar.h"
#include "widgets/loc_focus.h"

#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// "/rapoarte-secretar": the catalogue of reports in three groups. A file report is asked of
// the server with the options of the panel, written to Downloads and opened; a screen tile
// pushes its own page (rapoarte_ecrane).
class RapoarteSecretarScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RapoarteSecretarScreen)
public:
    explicit RapoarteSecretarScreen(QWidget *parent = nullptr);
    ~RapoarteSecretarScreen() override;

    const rapoarte_secretar::Stare &stare() const { return m_stare; }

    // Opens a written file; the default application unless a test replaces it.
    std::function<bool(const QString &cale, QString *motiv)> deschizator;

    void _tap(const QString &cheie);
    void _cereRaport();
    void _genereazaApasat();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _loadClase();
    void _loadPraguriBursa();
    QCoro::Task<> _ensureClaseCorig();
    QCoro::Task<> _ensureCadre();
    // One of the panel's lists: `seIncarca` while it is read, then `primeste` takes it (the
    // panel redrawn after), or its failure is told in red after `textEroare`.
    QCoro::Task<> _incarcaPanou(QCoro::Task<QList<QJsonObject>> cerere, bool *seIncarca,
                                std::function<void(QList<QJsonObject>)> primeste, QString textEroare);
    QCoro::Task<> _genereaza();
    void _snack(const QString &text, const QColor &culoare);

    QWidget *_buildGrup(const rapoarte_secretar::_Grup &grup, QWidget *parent);
    QWidget *_buildReportTile(const rapoarte_secretar::_Raport &raport, QWidget *parent);
    QWidget *_buildCereRaport(QWidget *parent);
    QWidget *_buildPanou(QWidget *parent);
    void _arata();
    void _arataLista();
    void _arataSelectia();
    void _arataPanou();
    void _deseneazaPanou();
    void _umpleClase();
    void _umpleCadre();

    rapoarte_secretar::Stare m_stare;
    QVBoxLayout *m_lista = nullptr;
    QWidget *m_corp = nullptr;
    QWidget *m_strat = nullptr;
    QLabel *m_progres = nullptr;
    // The panel of the selected report; each part is shown or hidden by `_arataPanou`.
    QLabel *m_badge = nullptr;
    QLabel *m_titlu = nullptr;
    QLabel *m_descriere = nullptr;
    QLabel *m_notaFinal = nullptr;
    QWidget *m_sectiuneScoala = nullptr;
    QCheckBox *m_toataScoala = nullptr;
    QLabel *m_subtitluScoala = nullptr;
    QLabel *m_etichetaClasa = nullptr;
    QProgressBar *m_claseLoading = nullptr;
    QLabel *m_faraCorigenti = nullptr;
    QComboBox *m_clasa = nullptr;
    QLabel *m_liniaUnitate = nullptr;
    QWidget *m_sectiuneCadre = nullptr;
    QProgressBar *m_cadreLoading = nullptr;
    QComboBox *m_cadru = nullptr;
    QLabel *m_notaCadru = nullptr;
    QWidget *m_sectiuneMoment = nullptr;
    QButtonGroup *m_moment = nullptr;
    QLabel *m_notaMoment = nullptr;
    QWidget *m_sectiunePraguri = nullptr;
    QLineEdit *_ctrlPragCorig = nullptr;
    QLineEdit *_ctrlPragAbs = nullptr;
    QLabel *m_doarPdf = nullptr;
    QWidget *m_sectiuneFormat = nullptr;
    QButtonGroup *m_format = nullptr;
    QPushButton *m_genereaza = nullptr;
    std::optional<kit::LocFocus> m_locFocus;   // over the body, made with it
};
