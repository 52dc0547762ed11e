#pragma once

#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QVBoxLayout;

// The products the canteen sells, searched on the server at every change of the field. An
// invoiced product is locked: neither edited nor deleted (the stand-in refuses both too).
class CantinaProduseScreen final : public cantina_ui::TabLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaProduseScreen)
public:
    struct Stare
    {
        QJsonArray produse;
        bool loading = false;
        QString cautare;
    };

    explicit CantinaProduseScreen(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QLineEdit *cautare() const { return m_cautare; }

    QCoro::Task<> _load();
    QCoro::Task<> _form(std::optional<QJsonObject> produs);
    QCoro::Task<> _sterge(QJsonObject produs);

Q_SIGNALS:
    void formTerminat();
    void stergereTerminata();

private:
    // Sends the change, then reloads the list; a failure in `culoareEsec`. True while the
    // screen lives.
    QCoro::Task<bool> _schimbaSiReincarca(QCoro::Task<> schimbare, QColor culoareEsec);
    void _redraw();

    Stare m_stare;
    QLineEdit *m_cautare = nullptr;
};
