#pragma once

#include "core/rapoarte/absente_raport.h"
#include "widgets/bara_perioada.h"

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// What the school absences screen holds while it is shown.
struct AbsenteScoalaStare
{
    QList<QJsonObject> randuri;
    bool loading = false;
    bool loaded = false;
    QString eroare;
    int total = 0;
    int motivate = 0;
    int nemotivate = 0;
    absente_raport::FiltreScoala filtre;
};

// Every pupil of the unit with the absences of a period, as the server counted them, with
// filters by class, name or CNP and unexcused minimum, and the filtered rows to a workbook.
class AbsenteScoalaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsenteScoalaScreen)
public:
    explicit AbsenteScoalaScreen(QWidget *parent = nullptr);
    ~AbsenteScoalaScreen() override;

    const AbsenteScoalaStare &stare() const { return m_stare; }
    BaraPerioada *perioada() const { return m_perioada; }
    std::function<bool(const QString &cale, QString *motiv)> deschizator;

    QList<QJsonObject> _filtrate() const { return absente_raport::filtrate(m_stare.randuri, m_stare.filtre); }
    void _exportExcel();

private:
    QCoro::Task<> _load();
    void _arata();
    void _umpleClase();

    AbsenteScoalaStare m_stare;
    absente_raport::AbsenteScoalaModel m_model;
    BaraPerioada *m_perioada;
    rapoarte_ecrane::RandFiltreAbsente m_filtre;
    QComboBox *m_prag;
    QPushButton *m_export;
    QLabel *m_sumar;
    rapoarte_ecrane::CorpRaport m_corp;
    QLabel *m_gol;
    QTableView *m_tabel;
};
