#pragma once

#include "widgets/card_clic.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
struct AuthState;

// One tile of the library hub: icon, title in its colour, subtitle in grey.
class _BibCard final : public kit::CardClic
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_BibCard)
public:
    struct Date
    {
        QString titlu;
        QString subtitlu;
        QString icon;
        QColor culoare;
        QString nume;
    };
    _BibCard(const Date &date, QWidget *parent);
};

// The home of the library working mode: nine tiles, each opening one screen above it.
class BibliotecaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BibliotecaScreen)
public:
    explicit BibliotecaScreen(QWidget *parent = nullptr);

    QString titlu() const;
    static QString titluPentru(const AuthState &state);

    // Pushes a screen above the hub; back returns here.
    static void _push(std::function<QWidget *(QWidget *)> build);

private:
    void _iesire();

    QLabel *m_titlu = nullptr;
};
