#pragma once

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
namespace kit {
class ButonData;
class CardClic;
class ListaCarduri;
}

// Asks whether the pupils-per-payer report covers one payer or all of them: "Toți clienții"
// answers 0, a row its "id_client", "Renunță" nothing. The payers load once when it opens and
// are filtered here as the user types.
class _ClientPickerDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_ClientPickerDialog)
public:
    struct Stare
    {
        QJsonArray clienti;
        bool loading = true;
        QString cautare;
    };

    explicit _ClientPickerDialog(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    const std::optional<int> &rezultat() const { return m_rezultat; }
    QLineEdit *cautare() const { return m_cautare; }
    // The payers that the search text lets through, in the loaded order.
    QJsonArray vizibili() const;

    QCoro::Task<> _load();

Q_SIGNALS:
    void incarcat();

private:
    void _redraw();
    void _alege(int id);

    Stare m_stare;
    std::optional<int> m_rezultat;
    QLineEdit *m_cautare = nullptr;
    QProgressBar *m_progres = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// "Rapoarte cantină": a period and eight report cards in three groups. A card reads its
// records, builds the document, saves it into Downloads under its fixed name and opens it;
// one report runs at a time and the cards stay disabled meanwhile, the dates usable.
class CantinaRapoarteScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaRapoarteScreen)
public:
    struct Stare
    {
        QString deLa;
        QString panaLa;
        bool busy = false;
    };
    struct Card
    {
        QString titlu;
        QString subtitlu;
        QString icon;
        QCoro::Task<> (CantinaRapoarteScreen::*ruleaza)();
    };
    struct Grupa
    {
        QString eticheta; // empty for the period's registers at the top
        QList<Card> carduri;
    };

    explicit CantinaRapoarteScreen(QWidget *parent = nullptr);

    static QList<Grupa> grupe();
    const Stare &stare() const { return m_stare; }
    QList<kit::CardClic *> carduri() const { return m_carduri; }

    // The unit header of the reports, with the settings' fallback.
    static QCoro::Task<QJsonObject> _antet();
    static QString _numeClient(const QJsonObject &client);
    static QString _fmtRo(const QString &data);

    QCoro::Task<> _registruCasa();
    QCoro::Task<> _registruFacturi();
    QCoro::Task<> _registruBanca();
    QCoro::Task<> _raportClientiElevi();
    QCoro::Task<> _rapMateriiPrime();
    QCoro::Task<> _rapStocuri();
    QCoro::Task<> _rapIntrari();
    QCoro::Task<> _rapRetete();
    // Writes the file into Downloads (else the temporary folder), says where in the user's
    // words while the screen is shown (green when in Downloads) and opens it; a failed write
    // throws to the report's run.
    static QString _salveazaSiDeschide(const QByteArray &bytes, const QString &nume, QPointer<QWidget> ecran);

Q_SIGNALS:
    // A run ended: the path written, or empty after a failure or when it stopped.
    void raportTerminat(const QString &cale);

private:
    // One run: the records, the header, the document (built from both), then the file.
    template<typename Cerere, typename Constructie>
    QCoro::Task<> _ruleaza(Cerere cerere, Constructie construieste, QString nume);
    kit::ButonData *_dateBtn(const QString &eticheta, bool start, QWidget *parent);
    void _redraw();

    Stare m_stare;
    QList<kit::CardClic *> m_carduri;
    kit::ButonData *m_deLa = nullptr;
    kit::ButonData *m_panaLa = nullptr;
    QProgressBar *m_progres = nullptr;
};
