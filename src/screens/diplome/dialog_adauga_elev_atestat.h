#pragma once

#include <QDialog>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QStackedWidget;
class QTimer;
namespace kit {
class ListaCarduri;
}

// Adds pupils of the unit to the year's certificates under one session: a search that waits
// for a 350 ms pause (Enter searches at once) and asks only for 2 characters or more; only
// the latest search lands. A pupil already on the list is reported and taken off the results.
// "Închide" closes at once, even while an add runs; the dialog deletes itself when it is closed
// and no add is left.
class DialogAdaugaElevAtestat final : public QDialog
{
    Q_OBJECT
public:
    DialogAdaugaElevAtestat(int idAn, QString sesiune, QWidget *parent);

    int adaugati() const { return m_adaugati; }
    const QList<QJsonObject> &rezultate() const { return m_rezultate; }
    bool cauta() const { return m_cauta; }
    kit::ListaCarduri *lista() const { return m_lista; }

Q_SIGNALS:
    // An add that was still running when the dialog closed has landed.
    void adaugatDupaInchidere();

private:
    void _cauta();
    QCoro::Task<> _cautaText(int numar, QString text);
    QCoro::Task<> _adauga(QJsonObject elev);
    void _scoate(const QString &cnp);
    void _redeseneaza();

    int m_idAn;
    QString m_sesiune;
    QList<QJsonObject> m_rezultate;
    bool m_cauta = false;
    int m_adaugati = 0;
    int m_cautari = 0;
    int m_inCurs = 0;   // adds awaiting their answer
    QTimer *m_timer = nullptr;
    QLineEdit *m_text = nullptr;
    QStackedWidget *m_corp = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};
