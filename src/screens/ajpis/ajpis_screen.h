#pragma once

#include "core/ajpis/ajpis_model.h"

#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class VeridanAppBar;

namespace kit {
class FlowLayout;
}

// The school unit's side of the monthly support-allowance lists: for each child the month's
// absences, the unmotivated part and an abandonment date, filled by hand or from the unit's
// catalogue, saved, printed and exported. Pushed by the inspectorate group's tile, no path.
class AjpisScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AjpisScreen)
public:
    struct Stare
    {
        bool loading = true;
        QString eroare;
        QJsonArray ani;
        QString unitate;
        int anSelectat = 0;
        QJsonArray luni;
        int lunaSelectata = 0;
        bool catalog = false;
        bool ocupat = false;
        QString cautare;
        QString mesaj;
        bool mesajSucces = true;
    };

    explicit AjpisScreen(QWidget *parent = nullptr);
    ~AjpisScreen() override;

    const Stare &stare() const { return m_stare; }
    AjpisModel &model() { return *m_model; }
    QTableView *tabel() const { return m_tabel; }

    QCoro::Task<> _incarcaAni();
    QCoro::Task<> _incarcaLuni();
    QCoro::Task<> _incarcaElevi();
    QCoro::Task<> _reimprospateazaLuni();
    QCoro::Task<> _salveaza();
    QCoro::Task<> _preiaDinCatalog();
    // True when nothing is modified, or the user chose to drop the edits.
    QCoro::Task<bool> _poatePleca();
    QCoro::Task<> _alegeAn(int idAnull);
    QCoro::Task<> _alegeLuna(int luna);
    QCoro::Task<> _inapoi();
    void _tipareste();
    void _excel();
    void _arata(const QString &text, bool succes);

Q_SIGNALS:
    void stareSchimbata();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The months of the selected year into the state; false when a newer choice made the reply stale.
    QCoro::Task<bool> _citesteLuni();
    void _incepeOcupat();
    void _esecOcupat(const QString &mesaj);
    void _redeseneaza();
    void _refaAni();
    void _refaLuni();
    // The calendar for an open row's abandonment date.
    void _alegeData(int id);
    QString _anulSelectat() const;
    bool _curent(quint64 generatie) const { return generatie == m_generatie; }

    Stare m_stare;
    AjpisModel *m_model;
    bool m_pornit = false;
    quint64 m_generatie = 0;

    VeridanAppBar *m_bara = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_eroare = nullptr;
    QLabel *m_textEroare = nullptr;
    QWidget *m_faraAni = nullptr;
    QWidget *m_continut = nullptr;
    QComboBox *m_ani = nullptr;
    QWidget *m_chipuri = nullptr;
    kit::FlowLayout *m_chipuriLayout = nullptr;
    QWidget *m_actiuni = nullptr;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_preia = nullptr;
    QPushButton *m_salveaza = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_tipar = nullptr;
    QLabel *m_numar = nullptr;
    QWidget *m_banda = nullptr;
    QLabel *m_iconBanda = nullptr;
    QLabel *m_textBanda = nullptr;
    QStackedWidget *m_zonaTabel = nullptr;
    QTableView *m_tabel = nullptr;
    QLabel *m_golTabel = nullptr;
    QWidget *m_progresTabel = nullptr;
};
