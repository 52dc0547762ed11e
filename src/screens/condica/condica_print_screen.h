#pragma once

#include "core/condica/condica_print_logica.h"
#include "widgets/cereri_noi.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kit {
class ButonInterval;
}

// The book printed on paper for signing by hand over one period: the teachers' sections,
// the educators and the auxiliary staff by structure, with the binding options shared by
// all three; the server lays out the PDF, which the book's preview shows.
class CondicaPrintScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaPrintScreen)
public:
    CondicaPrintScreen(QDate dStart, QDate dStop, QWidget *parent = nullptr);
    ~CondicaPrintScreen() override;

    struct Stare
    {
        bool incarcare = true;
        std::optional<QString> eroare;
        bool genereaza = false;
        condica_print::OptiuniPrint optiuni;
        QStringList sectiuniAlese;
        QStringList educatoriAlese;
        QStringList auxiliarAlese;
        condica_print::Comutatoare comutatoare;
        QDate dStart;
        QDate dStop;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca();
    void _deschidePersonal(const QString &categorie);
    QCoro::Task<> _genereaza(QString tip, QString titlu);

private:
    void _deseneaza();
    void _actualizeazaButoane();
    void _actualizeazaComutatoare();
    QWidget *_cardCadre(QWidget *parent);
    QWidget *_cardPersonal(QWidget *parent, int fel);

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QStackedWidget *m_pagini;
    QLabel *m_eroare;
    kit::ButonInterval *m_perioada;
    QVBoxLayout *m_carduri;
    QCheckBox *m_fataVerso;
    QLabel *m_fataVersoSub;
    QComboBox *m_legare;
    QLineEdit *m_director;
    // Rebuilt with the cards.
    QPushButton *m_genCadre = nullptr;
    QPushButton *m_genPersonal[2] = {nullptr, nullptr};
    QWidget *m_randVacanta = nullptr;
    QLabel *m_pixSub = nullptr;
    QLabel *m_vacantaSub = nullptr;
    QList<QCheckBox *> m_alfabetic;
    QList<QLabel *> m_alfabeticSub;
};
