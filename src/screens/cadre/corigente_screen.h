#pragma once

#include "screens/cadre/examene_coloana_screen.h"

// The re-examination results of the pupils who failed one of the teacher's disciplines:
// a mark from 1.00 to 10.00 in classes V–XIII, a qualifier in classes I–IV; pupils who
// repeat the year are listed but take no result.
class CorigenteScreen final : public ExamenColoanaScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CorigenteScreen)
public:
    explicit CorigenteScreen(QWidget *parent = nullptr);

    // Results in the chosen column are qualifiers (a primary class).
    bool estePrimar() const { return m_estePrimar; }

private:
    void _aplicaLista(const QJsonObject &data) override;
    QString _etichetaDisciplina(const QJsonObject &disciplina) const override;
    kit::RandCard _rand(const QJsonObject &elev) const override;
    void _deschide(const QJsonObject &elev) override;

    void _onTapElev(const QJsonObject &elev);
    void _showNotaDialog(const QJsonObject &elev);
    void _showCalificativPicker(const QJsonObject &elev);
    // Against the class and column of the rows from which the pupil was opened.
    void _save(const Afisat &unde, int idElev, const QString &valoare);
    void _delete(const Afisat &unde, int idElev);

    bool m_estePrimar = false;
};
