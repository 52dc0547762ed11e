#pragma once

#include "screens/overprint/ecran_lista_overprint.h"

#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLineEdit;

// The professional certificates of the selected school year: pupils added one by one from
// the unit's base under a session, the common data (saved, or saved and applied), each
// certificate's placed fields, delete, and its print screen. The competence-certificates
// hub pushes it; it has no route of its own.
class AtestatProfesionalScreen final : public EcranListaOverprint
{
    Q_OBJECT
public:
    explicit AtestatProfesionalScreen(QWidget *parent = nullptr);
    ~AtestatProfesionalScreen() override;

    using Stare = StareListaOverprint;
    const Stare &stare() const { return m_stare; }

private:
    void _adaugaElev();
    QCoro::Task<> _editTemplate() override;
    void _deschideDateComune(QJsonObject date, QStringList chei, int idAn);
    QCoro::Task<> _aplicaDateComune(int idAn);
    void _sterge(const QJsonObject &atestat);
    void _tipareste(const QJsonObject &atestat);
    kit::RandCard _card(const QJsonObject &atestat) const override;
    void _actiune(const QJsonObject &atestat, const QString &cheie) override;

    Stare m_stare;
    QLineEdit *m_sesiune = nullptr;
};
