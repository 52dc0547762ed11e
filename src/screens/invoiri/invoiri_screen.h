#pragma once

#include "core/condica/invoiri_logica.h"
#include "widgets/cereri_noi.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kit {
class ButonData;
class ListaCarduri;
struct RandCard;
} // namespace kit

// Teachers' leave with a substitute for the selected school year: the records and their
// filters, a new leave, cancel, delete and journal of a record, and the printed statement.
// The server keeps the records and decides their status; the screen sends ids.
class InvoiriScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoiriScreen)
public:
    explicit InvoiriScreen(QWidget *parent = nullptr);
    ~InvoiriScreen() override;

    struct Stare
    {
        QList<QJsonObject> invoiri;
        bool incarcare = false;
        bool pdf = false;
        invoiri::Filtre filtre;
    };
    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> _invoiriFiltrate() const;
    // The last statement written (empty before the first).
    const QString &ultimulFisier() const { return m_ultimulFisier; }

    QCoro::Task<> _reload();
    QCoro::Task<> _invoireNoua();
    QCoro::Task<> _sterge(QJsonObject invoire);
    QCoro::Task<> _anuleaza(QJsonObject invoire);
    QCoro::Task<> _vedeJurnal(QJsonObject invoire);
    QCoro::Task<> _raportPdf();
    void _snack(const QString &text, const QColor &culoare);
    // A failed request's message, in red.
    std::function<void(const std::exception &)> _eroareRosie();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Confirmare
    {
        QString nume;
        QString titlu;
        QString text;
        QString da;
        QColor culoareDa;
        QString reusita;
        bool sterge = false;
    };
    QCoro::Task<> _confirmaSiTrimite(Confirmare c, int idInvoire);
    static int _idAn();
    void _deseneaza();
    void _deseneazaFiltre();
    void _listaInvoiri();
    kit::RandCard _rand(const QJsonObject &invoire) const;
    void _reseteaza();

    Stare m_stare;
    kit::CereriNoi m_cereri;
    QString m_ultimulFisier;
    QToolButton *m_pdf;
    QStackedWidget *m_corp;
    QLineEdit *m_cautare;
    QComboBox *m_status;
    QLabel *m_contor;
    QComboBox *m_titular;
    QComboBox *m_inlocuitor;
    kit::ButonData *m_deLa;
    kit::ButonData *m_panaLa;
    QPushButton *m_reset;
    QStackedWidget *m_lista;
    kit::ListaCarduri *m_carduri;
    QList<QJsonObject> m_afisate;   // the rows' records, in the list's order
    QPushButton *m_nou;
};
