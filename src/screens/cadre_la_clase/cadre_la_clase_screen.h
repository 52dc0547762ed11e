#pragma once

#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "widgets/cereri_noi.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class CadreListaModel;
namespace kit {
class ListaCarduri;
struct RandCard;
}
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

// The secretariat's teachers at the classes of the selected year: the associated teachers
// or a search on the left, the selected teacher's classes on the right, the teacher records,
// the class-staff report and its mail to the form tutors. The operations are public so that
// tests drive them as the buttons do.
class CadreLaClaseScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CadreLaClaseScreen)
public:
    explicit CadreLaClaseScreen(QWidget *parent = nullptr);
    ~CadreLaClaseScreen() override;

    struct Stare
    {
        QJsonArray lista;                  // the left list as last received
        bool listaLoading = false;
        bool modAsociati = true;           // else the search results
        std::optional<QJsonObject> selectat;
        QJsonArray asocieri;
        bool asocLoading = false;
        bool raportBusy = false;
    };
    const Stare &stare() const { return m_stare; }

    static constexpr int kDebounceMs = 350;
    static constexpr int kReincercareMs = 800;

    QCoro::Task<> _incarcaAsociati();
    QCoro::Task<> _cautaCadre(QString text);
    void _onSearch(const QString &text);
    QCoro::Task<> _selecteaza(QJsonObject cadru);
    QCoro::Task<> _cautaSiSelecteaza(QString text, std::optional<QJsonObject> cadru);
    QCoro::Task<> _reloadAsoc();
    // A saved change of the teacher's classes: its green message, then the panes reload.
    QCoro::Task<> _dupaAsociere(QString mesaj);
    QCoro::Task<> _asociaza();
    QCoro::Task<> _sterge(QJsonObject asociere);
    QCoro::Task<> _editDenumire(QJsonObject asociere);
    QCoro::Task<> _setDiriginte(QJsonObject asociere, bool on);
    QCoro::Task<> _toggleValid(QJsonObject asociere, bool on);
    QCoro::Task<> _adaugaCadru();
    QCoro::Task<> _editeazaCadru();
    QCoro::Task<> _resetParola(int idCadre);
    QCoro::Task<> _stergeCadru();
    QCoro::Task<> _raportPdf();
    QCoro::Task<> _trimiteDiriginti(QJsonArray randuri, bool doarValide);

    using Culoare = corespondenta_ui::Culoare;
    void _msg(const QString &text, Culoare culoare, const QString &fisier = {});
    // Asks `intrebare`; on yes sends what `trimite` starts, a failure told in `culoareEsec`.
    // True once it went through, with the screen still there.
    QCoro::Task<bool> _confirmaSiTrimite(QDialog *intrebare, std::function<QCoro::Task<>()> trimite, Culoare culoareEsec);
    // Over `peste` when a dialog is open, so that it takes input.
    QCoro::Task<> _info(QString titlu, QString text, QPointer<QWidget> peste = {});

Q_SIGNALS:
    // Tests wait on these.
    void listaIncarcata();
    void asocieriIncarcate();
    void mesaj(const QString &text);
    void raportGata();

private:
    void _construiesteCorp();
    void _deseneaza();
    void _deseneazaDreapta();
    kit::RandCard _randAsociere(const QJsonObject &a, bool dirigAltundeva) const;
    void _porneste(QCoro::Task<> task);
    QCoro::Task<> _schimbaAsocierea(QCoro::Task<> schimbare);
    QCoro::Task<> _incarcaLista(bool modAsociati, QCoro::Task<QJsonArray> cerere);
    int _idAn() const;
    QString _unitateSesiune() const;

    Stare m_stare;
    kit::CereriNoi m_cereriLista;
    QTimer *m_debounce = nullptr;
    QString m_textDebounce;

    QLabel *m_titlu = nullptr;
    QToolButton *m_corespondenta = nullptr;
    QToolButton *m_raportBara = nullptr;
    QToolButton *m_raportCerc = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLineEdit *m_cautare = nullptr;
    QToolButton *m_cautareCerc = nullptr;
    QPushButton *m_raport = nullptr;
    QLabel *m_progresPdf = nullptr;
    QLabel *m_antetLista = nullptr;
    QStackedWidget *m_listaStack = nullptr;
    QLabel *m_listaGol = nullptr;
    QListView *m_listaView = nullptr;
    CadreListaModel *m_model = nullptr;
    QStackedWidget *m_dreapta = nullptr;
    QLabel *m_numeCadru = nullptr;
    QLabel *m_cnpCadru = nullptr;
    QPushButton *m_stergeCadru = nullptr;
    kit::ListaCarduri *m_asocieri = nullptr;
};
