#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QMap>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
namespace kit {
class GardaModificari;
}

// "Antetul documentelor": the unit's record (name, address, contacts, codes, the inspectorate)
// as the contracts' and transcripts' unit data hold it, and the two signatories of the unit's
// additional data. A save sends only what changed; closes accepted after a save.
class _DialogAntetDocumente final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogAntetDocumente)
public:
    explicit _DialogAntetDocumente(QWidget *parent);

    bool incarca() const { return m_incarcare; }
    QString eroare() const { return m_eroare; }
    QPushButton *butonSalveaza() const { return m_salveaza; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void stareSchimbata();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _redeseneaza();

    bool m_incarcare = true;
    bool m_pornit = false;
    bool m_salvare = false;
    bool m_incarcat = false;
    QString m_eroare;
    QMap<QString, QString> m_antetIncarcat;
    QJsonObject m_suplimentare;

    QStackedWidget *m_pagini = nullptr;
    QMap<QString, QLineEdit *> m_campuri;
    QLineEdit *m_director = nullptr;
    QLineEdit *m_secretar = nullptr;
    QLabel *m_textEroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
