#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// A proposal to the service's administrator (a missing bank, a problem, a suggestion):
// a subject and a message that the server forwards by e-mail.
class CantinaPropuneriScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaPropuneriScreen)
public:
    struct Stare
    {
        QString subiect = QStringLiteral("Propunere bancă nouă");
        bool sending = false;
    };

    explicit CantinaPropuneriScreen(QWidget *parent = nullptr);

    static const QStringList &subiecte();
    const Stare &stare() const { return m_stare; }
    QPlainTextEdit *mesaj() const { return m_mesaj; }

    QCoro::Task<> _trimite();

private:
    void _arataTrimitere();

    Stare m_stare;
    QComboBox *m_subiect = nullptr;
    QPlainTextEdit *m_mesaj = nullptr;
    QPushButton *m_trimite = nullptr;
};
