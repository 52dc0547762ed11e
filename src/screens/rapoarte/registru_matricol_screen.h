/*
 * Declares a screen widget that keeps what it shows in one struct: loading fills the pupils, the
 * filter controls set the class and the search text, and generating prints what the filter leaves.
 */
#pragma once

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
namespace kit {
class ListaCarduri;
}

// The bulk matriculation register of the selected school year, straight from the
// catalogue's archive: the whole school, one class or the pupils found by a search.
class RegistruMatricolScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit RegistruMatricolScreen(QWidget *parent = nullptr);
    ~RegistruMatricolScreen() override;

    struct Stare
    {
        QList<QJsonObject> elevi;
        bool incarca = false;
        // Set by the first successful load and not cleared by a later failure; it decides whether
        // the filters are visible.
        bool incarcatOdata = false;
        bool genereaza = false;
        QString eroare;
        // nullopt stands for the whole school.
        std::optional<QString> clasa;
        QString cautare;
        QString progres;
    };
    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> _filtrate() const;

    QCoro::Task<> _load();
    QCoro::Task<> _genereaza();

private:
    // Redraws everything and calls _lista, which alone is enough after a filter change.
    void _redeseneaza();
    void _lista();

    Stare m_stare;
    QPushButton *m_incarca = nullptr;
    QWidget *m_filtre = nullptr;
    QComboBox *m_clasa = nullptr;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_genereaza = nullptr;
    QWidget *m_progresRand = nullptr;
    QLabel *m_progres = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_rezumat = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};
