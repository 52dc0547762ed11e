#pragma once

#include "screens/cadre/examene_coloana_screen.h"

#include <QStringList>

// The annual average of the primary classes (I–IV) in one of the teacher's disciplines:
// a qualifier per pupil, chosen in view of every qualifier of the year in that column.
class MediePrimarScreen final : public ExamenColoanaScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediePrimarScreen)
public:
    explicit MediePrimarScreen(QWidget *parent = nullptr);

    // The teachers of the chosen column.
    const QStringList &profesoriPeColoana() const { return m_profesoriPeColoana; }

private:
    void _aplicaLista(const QJsonObject &data) override;
    QString _etichetaDisciplina(const QJsonObject &disciplina) const override;
    QWidget *_antetLista(QWidget *parent) override;
    kit::RandCard _rand(const QJsonObject &elev) const override;
    void _deschide(const QJsonObject &elev) override;

    void _showMediePicker(const QJsonObject &elev);
    // Against the class and column of the rows from which the pupil was opened.
    void _save(const Afisat &unde, int idElev, int calificativ);
    void _delete(const Afisat &unde, int idElev);

    QStringList m_profesoriPeColoana;
};
