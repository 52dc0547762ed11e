#pragma once

#include "screens/mru/mru_dialog_unitati.h"

class QVBoxLayout;

// Where one template figure comes from: the units with their share and, for the unit
// chosen, its people with the server's columns; a search over units and names and the
// listed units' rows copied with the names.
class MruSursaDetaliu final : public MruDialogUnitati
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruSursaDetaliu)
public:
    MruSursaDetaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza, DeschideUnitatea deschideUnitatea);
    ~MruSursaDetaliu() override;

    QString tsv() const override;

protected:
    void _continut(QVBoxLayout *col) override;

private:
    QList<QJsonObject> _listate() const;
    void _listeaza() override;
    QWidget *_corp(const QJsonObject &u, const QString &cautare, QWidget *parent);
};
