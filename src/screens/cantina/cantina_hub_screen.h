#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;

// One tile of the canteen's home: what it says and what it opens above the home.
struct _CantinaModul
{
    QString titlu;
    QString subtitlu;
    QString icon;
    std::function<void()> deschide;
};

// The home of the canteen working mode: a plain bar naming the unit with sign-out, the
// introduction and the nine tiles. It holds no records and asks the server nothing.
class CantinaHubScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaHubScreen)
public:
    explicit CantinaHubScreen(QWidget *parent = nullptr);

    // "Administrator cantină", then " — " and the unit when the session names one.
    static QString titlu();
    // The tiles, in their order.
    static QList<_CantinaModul> module();

    QCoro::Task<> _iesire();

private:
    QLabel *m_titlu = nullptr;
};

// The cash desk: "Încasări" and "Registru de casă" as tabs built by their factories.
class CantinaCasaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaCasaScreen)
public:
    struct Tab
    {
        QString titlu;
        QString icon;
        std::function<QWidget *(QWidget *parent)> construieste;
    };
    explicit CantinaCasaScreen(QWidget *parent = nullptr);
    static QList<Tab> taburi();
};

// Stock and recipes: "Ingrediente", "Intrări" and "Rețete" as tabs built by their factories.
class CantinaStocScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaStocScreen)
public:
    using Tab = CantinaCasaScreen::Tab;
    explicit CantinaStocScreen(QWidget *parent = nullptr);
    static QList<Tab> taburi();
};
