#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

struct GrilaCap3;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Chapter III of one subtype's supplement: the server's grid, its texts edited in place
// and saved for the unit; its shape stays as the server sent it.
class CertLingvisticCap3EditorScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CertLingvisticCap3EditorScreen(QString subtip, QWidget *parent = nullptr);

    struct Stare
    {
        bool incarca = true;
        bool salveaza = false;
        QString mesaj; // shown in place of the form
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    QCoro::Task<> _salveaza();

private:
    struct RandCampuri
    {
        QLineEdit *nivel;
        QList<QPlainTextEdit *> celule;
    };
    void _form(const GrilaCap3 &grila);
    void _redeseneaza();

    QString m_subtip;
    Stare m_stare;
    QToolButton *m_salveaza = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_mesaj = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    QLineEdit *m_titlu = nullptr;
    QList<QLineEdit *> m_coloane;
    QList<RandCampuri> m_randuri;
};
