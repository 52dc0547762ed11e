#pragma once

#include "services/ecran_apelant.h"
#include "widgets/cereri_noi.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
struct AdeverintaInputs;
namespace kit {
class ListaCarduri;
} // namespace kit
struct SituatieInputs;

// What the pupil-papers screen holds while it is shown.
struct SecretariatDocumenteStare
{
    QList<QJsonObject> clase;
    QList<QJsonObject> elevi;                  // of the selected class
    std::optional<QJsonObject> clasaSelectata;
    std::optional<QJsonObject> elevSelectat;
    bool claseLoading = true;
    bool eleviLoading = false;
    bool generating = false;
    QString statusText;
};

// "/secretariat-documente": a class of the selected year, a pupil of it, then the
// pupil's certificate or school-record statement, written to the secretariat's folder
// and opened while the screen is shown.
class SecretariatDocumenteScreen final : public QWidget, public EcranApelant
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretariatDocumenteScreen)
public:
    explicit SecretariatDocumenteScreen(QWidget *parent = nullptr);
    ~SecretariatDocumenteScreen() override;

    const SecretariatDocumenteStare &stare() const { return m_stare; }

    // Opens a written file; the default application unless a test replaces it.
    std::function<bool(const QString &cale, QString *motiv)> deschizator;

    bool esteAfisat() const override;
    bool deschide(const QString &cale, QString *motiv) override;
    void arataMesaj(const QString &text) override;
    void arataNedeschis(const QString &cale, const QString &text) override;

    void _selectClasa(const QJsonObject &clasa);
    void _selectElev(const QJsonObject &elev);
    void _genereazaAdeverinta();
    void _genereazaSituatie();
    // The document's dialog for the chosen pupil; what it returns makes the document while the
    // page shows. Nothing opens without a pupil, or while a document is made.
    template<typename Dialog, typename Inputs>
    void _deschideDialogDocument(QCoro::Task<> (SecretariatDocumenteScreen::*genereaza)(Inputs));
    // The class name the secretary chose the class by goes into the pupil's record.
    QJsonObject _aplicaDenumireClasaCompleta(QJsonObject record) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _loadClase();
    QCoro::Task<> _incarcaElevi(QJsonObject clasa);
    // One of the two lists into `tinta`, which a failure leaves empty: the failure's text (empty
    // when none), or nothing when a newer request made the reply stale.
    QCoro::Task<std::optional<QString>> _citesteLista(kit::CereriNoi &cereri, QCoro::Task<QJsonArray> cerere,
                                                      QList<QJsonObject> *tinta);
    QCoro::Task<> _adeverinta(AdeverintaInputs inputs);
    QCoro::Task<> _situatie(SituatieInputs inputs);
    // The server read shared by both documents: the record with the class name applied,
    // or none when the screen has closed meanwhile.
    QCoro::Task<std::optional<QJsonObject>> _citesteDateElev(QString status);
    // Reads the pupil's record under `status` and hands it to `genereaza`; a failure of either
    // shows as `prefixEroare` and its text.
    QCoro::Task<> _genereazaDocument(QString status, QString prefixEroare,
                                     std::function<void(const QJsonObject &)> genereaza);
    void _terminaGenerarea();
    void _snack(const QString &text);

    void _arata();
    void _arataClase();
    void _arataElevi();
    void _arataActiuni();

    SecretariatDocumenteStare m_stare;
    kit::CereriNoi m_cereriClase;
    kit::CereriNoi m_cereriElevi;
    kit::ListaCarduri *m_listaClase;
    QLabel *m_titluClase;
    kit::ListaCarduri *m_listaElevi;
    QLabel *m_titluElevi;
    QVBoxLayout *m_cardElev;
    QPushButton *m_adeverinta;
    QPushButton *m_situatie;
    QWidget *m_corp;
    QWidget *m_strat;
    QLabel *m_status;
};
