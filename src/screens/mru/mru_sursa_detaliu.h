#pragma once

#include "screens/mru/mru_dialog.h"
#include "screens/mru/mru_ui.h"

class QLineEdit;
class QVBoxLayout;

// Where one template figure comes from: the units with their share and, for the unit
// chosen, its people with the server's columns; a search over units and names and the
// listed units' rows copied with the names.
class MruSursaDetaliu final : public MruDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruSursaDetaliu)
public:
    MruSursaDetaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza, DeschideUnitatea deschideUnitatea);
    ~MruSursaDetaliu() override;

    QString tsv() const;
    QLineEdit *cautare() const { return m_cautare; }
    mru_ui::UnitatiCuCorp *unitati() const { return m_unitati; }

protected:
    void _continut(QVBoxLayout *col) override;

private:
    QList<QJsonObject> _listate() const;
    void _listeaza();
    QWidget *_corp(const QJsonObject &u, const QString &cautare, QWidget *parent);

    Copiaza m_copiaza;
    DeschideUnitatea m_deschide;
    QString m_text;
    QLineEdit *m_cautare = nullptr;
    mru_ui::UnitatiCuCorp *m_unitati = nullptr;
};
