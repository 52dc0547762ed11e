#pragma once

#include "core/user_type.h"

#include <QDialog>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

// The signed-in school role's own account: its password and its recovery e-mail. The role
// is the session's working mode, never anything the screen is handed.
class ParoleAccesScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParoleAccesScreen)
public:
    struct Stare
    {
        QString emailUnitate;
        QString etichetaServer;
        bool loading = true;
        bool savingEmail = false;
    };

    explicit ParoleAccesScreen(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    Veridan3Mod mod() const;
    QString eticheta() const;
    QLineEdit *campEmail() const { return m_email; }

    QCoro::Task<> _incarcaEmail();
    QCoro::Task<> _salveazaEmail();
    QCoro::Task<> _schimbaParola();

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);

private:
    void _redraw();
    void _snack(const QString &text, const QColor &fond);

    Stare m_stare;
    QLabel *m_titlu = nullptr;
    QLabel *m_intro = nullptr;
    QLabel *m_liniaParola = nullptr;
    QWidget *m_progres = nullptr;
    QWidget *m_formular = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_fallback = nullptr;
    QPushButton *m_salveazaEmail = nullptr;
};

// The change-password dialog: three hidden fields, checked in order, then sent with the
// session's mode word; the server's refusal stays in the dialog.
class DialogSchimbaParola final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSchimbaParola)
public:
    explicit DialogSchimbaParola(QString modWord, QWidget *parent);

    QLineEdit *actuala() const { return m_actuala; }
    QLineEdit *noua() const { return m_noua; }
    QLineEdit *confirmare() const { return m_confirmare; }
    QString eroare() const { return m_eroare; }
    bool sending() const { return m_sending; }

    QCoro::Task<> save();
    void reject() override
    {
        if (!m_sending)
            QDialog::reject();
    }

private:
    void _arata();

    QString m_modWord;
    bool m_sending = false;
    QString m_eroare;
    QLineEdit *m_actuala = nullptr;
    QLineEdit *m_noua = nullptr;
    QLineEdit *m_confirmare = nullptr;
    QLabel *m_eroareLabel = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
};
