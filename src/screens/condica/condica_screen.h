#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kit {
class ButonData;
}

// The book of a period as the server lays it out, for one level and optionally one
// structure, for the teachers or the auxiliary staff: written to the temporary folder and
// opened with the system's PDF application.
class CondicaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaScreen)
public:
    explicit CondicaScreen(QWidget *parent = nullptr);
    ~CondicaScreen() override;

    struct Stare
    {
        QDate dStart;
        QDate dStop;
        std::optional<QString> nivel;
        std::optional<int> idStructura;
        bool genereaza = false;
        QString progres;
        QList<QJsonObject> niveluri;
        QList<QJsonObject> structuri;
        bool incarcare = false;
    };
    const Stare &stare() const { return m_stare; }
    // The last file written (empty before the first).
    const QString &ultimulFisier() const { return m_ultimulFisier; }

    QCoro::Task<> _loadLists();
    QCoro::Task<> _print(QString tip);

private:
    void _deseneaza();
    void _snack(const QString &text, const QColor &culoare);

    Stare m_stare;
    QString m_ultimulFisier;
    QStackedWidget *m_pagini;
    kit::ButonData *m_start;
    kit::ButonData *m_stop;
    QComboBox *m_nivel;
    QLineEdit *m_director;
    QComboBox *m_structura;
    QPushButton *m_cadre;
    QPushButton *m_auxiliar;
    QProgressBar *m_bara;
    QLabel *m_progres;
};
