#pragma once

// The client side of a mailing that the server sends message by message: one message, the
// sending of a started mailing under a progress dialog with a stop button and the dialog of
// outcomes (the size formatter is `formatMarime` of the correspondence logic).

#include "core/cadre_clase/corespondenta_logic.h"

#include <QByteArray>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiCorespondenta;
class QLabel;
class QProgressBar;

// One message of a mailing; absent fields are not sent (the mailing's subject and
// attachment then apply). The file part travels only with both its bytes and its name.
struct EmailDeTrimis
{
    int idCadru = 0;
    QString numeDestinatar;
    QString adresaEmail;
    std::optional<int> idClasa;
    std::optional<QString> denumireClasa;
    std::optional<QString> subiect;
    std::optional<QByteArray> atasament;
    std::optional<QString> numeAtasament;
};

// The result of one attempted message ("nume", "email", "clasa", "stare", "eroare", "avertisment").
QJsonObject rezultatTrimitere(const EmailDeTrimis &mesaj, const QJsonObject &raspuns);
QJsonObject rezultatEsuat(const EmailDeTrimis &mesaj, const QString &eroare);

struct NumarareTrimitere
{
    int trimise = 0;
    int sarite = 0;
    int esuate = 0;
    QStringList avertismente; // distinct, in the order first met
};
NumarareTrimitere numaraRezultate(const QList<QJsonObject> &rezultate);

// The progress of a mailing: attempted out of total, the recipient being sent, and a stop
// button that lets the current message finish. Outside clicks and Escape do not close it.
class DialogProgresLot final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogProgresLot)
public:
    DialogProgresLot(const QList<EmailDeTrimis> &mesaje, QWidget *parent);
    void arataProgres(int incercate);
    bool oprit() const { return m_oprit; }

    void reject() override {}

private:
    QStringList m_nume;
    QProgressBar *m_bara = nullptr;
    QLabel *m_linie = nullptr;
    bool m_oprit = false;
};

// Sends the messages strictly one after another, then closes the mailing (after a stop too),
// and completes with one result per attempted message once the progress dialog has closed.
// A failed message never ends the batch; a failure to close the mailing is ignored.
QCoro::Task<QList<QJsonObject>> trimiteLotCuProgres(QWidget *ecran, ApiCorespondenta &api,
                                                    QList<EmailDeTrimis> mesaje, int idLot);

// The dialog of outcomes over the screen; completes when it is closed.
QCoro::Task<> arataRezultateTrimitere(QWidget *ecran, QList<QJsonObject> rezultate);
