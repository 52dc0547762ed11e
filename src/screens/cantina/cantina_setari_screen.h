#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
namespace kit {
class ListaCarduri;
}

// The unit's data as the canteen's invoice issuer: name, tax code, address, IBAN and bank,
// the default rate and the invoice series. Saving needs a load that succeeded, so that a
// form left empty by a failure never overwrites the stored data.
class CantinaSetariScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaSetariScreen)
public:
    struct Stare
    {
        QJsonArray serii;
        bool loading = true;
        bool saving = false;
        bool setariIncarcate = false;   // "cantina_setari" answered: saving is allowed
        QString eroare;                 // the last load's failure, shown with "Reîncearcă"
    };

    explicit CantinaSetariScreen(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QLineEdit *camp(const QString &cheie) const { return m_campuri.value(cheie); }
    QLineEdit *banca() const { return m_banca; }

    QCoro::Task<> _load();
    QCoro::Task<> _alegeBanca();
    QCoro::Task<> _editSerie(std::optional<QJsonObject> serie);
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void incarcat();
    void serieTerminata();
    void salvareTerminata();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The fields' texts and the bank as saved or loaded last: the guard compares them.
    QStringList _instantaneu() const;
    QWidget *_construiesteForm();
    void _redraw();
    void _redrawSerii();

    Stare m_stare;
    QStringList m_salvat;
    QHash<QString, QLineEdit *> m_campuri;
    QLineEdit *m_banca = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_bandaEroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QLabel *m_notaTrezorerie = nullptr;
    kit::ListaCarduri *m_serii = nullptr;
    QPushButton *m_salveaza = nullptr;
};
