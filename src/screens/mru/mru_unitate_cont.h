#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include "screens/mru/mru_unitate_ui.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QStackedWidget;
class QVBoxLayout;
namespace mru_formular {
class Camp;
}

// The unit register's third tab: the school's sign-in account, created by the first save when
// the unit has none; a password left empty keeps the current one.
class TabContUnitate final : public mru_unitate_ui::TabFormular
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabContUnitate)
public:
    struct Stare
    {
        bool exista = false;
        bool activ = true;
        std::optional<int> uat;
        QList<QJsonObject> listaUat;
        bool incarcare = true;
        bool ocupat = false;
        std::optional<QString> eroare;
    };

    explicit TabContUnitate(int idUnitateSc, QWidget *parent = nullptr);
    ~TabContUnitate() override;

    const Stare &stare() const { return m_stare; }

    QCoro::Task<> incarca() override;
    QCoro::Task<> salveaza() override;

private:
    void _deseneaza() override;
    bool _ocupat() const override { return m_stare.ocupat; }

    int m_id;
    Stare m_stare;
    QStackedWidget *m_stiva;
    QWidget *m_formular;
    QVBoxLayout *m_sus;
    QVBoxLayout *m_parola;
    QVBoxLayout *m_uat;
    QVBoxLayout *m_jos;
    QCheckBox *m_activ;
};
