#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include "screens/mru/mru_unitate_ui.h"

#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QVBoxLayout;
namespace mru_formular {
class Camp;
}

// The unit register's first tab: the unit's own data, its state with the change of validity,
// and the save that creates a new unit (with its school account) or corrects one.
class TabDateUnitate final : public mru_unitate_ui::TabFormular
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabDateUnitate)
public:
    struct Creare
    {
        QString userul;
        QString parola;
    };
    struct Stare
    {
        int id = 0;
        bool valid = true;
        QJsonObject numar;
        std::optional<int> mediul;
        std::optional<int> finantare;
        QList<QJsonObject> listaMediu;
        QList<QJsonObject> listaFinantare;
        bool incarcare = true;
        bool ocupat = false;
        std::optional<QString> eroare;
        std::optional<Creare> creare;
    };

    TabDateUnitate(int idUnitateSc, std::function<void()> onSalvat, std::function<void(int)> onCreata,
                   QWidget *parent = nullptr);
    ~TabDateUnitate() override;

    const Stare &stare() const { return m_stare; }
    // The text field of a record key ("UNITATEA_PJ", "siiir", ...).

    QCoro::Task<> incarca() override;
    QCoro::Task<> salveaza() override;
    QCoro::Task<> schimbaStarea(bool reactivare);

private:
    void _deseneaza() override;
    bool _ocupat() const override { return m_stare.ocupat; }
    QWidget *_panouStare(QWidget *parent);

    std::function<void()> m_onSalvat;
    std::function<void(int)> m_onCreata;
    Stare m_stare;
    QStackedWidget *m_stiva;
    QVBoxLayout *m_sus;
    QVBoxLayout *m_alegeri;
    QVBoxLayout *m_jos;
};
