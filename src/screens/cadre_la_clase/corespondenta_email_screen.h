#pragma once

#include "screens/cadre_la_clase/ecran_trimitere.h"

#include <QJsonArray>
#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// One e-mail (subject, text, at most one attachment) that the server sends to the chosen
// teachers of the year's classes, one message each; the test message and the history. The
// operations are public so that tests drive them as the buttons do.
class CorespondentaEmailScreen final : public EcranTrimitere
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CorespondentaEmailScreen)
public:
    explicit CorespondentaEmailScreen(QWidget *parent = nullptr);
    ~CorespondentaEmailScreen() override;

    struct Stare
    {
        bool loading = true;
        bool sending = false;
        QString unitate;
        QString expeditor;
        QString cautare;
        QJsonArray destinatari;
        QSet<int> selectie;
        std::optional<kit::FisierAles> atasament;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca() override;
    void _selTot();
    void _selDiriginti();
    void _selNimeni();
    void _comuta(int idCadre, bool bifat) override;
    void _alegeAtasament();
    void _scoateAtasament();
    QCoro::Task<> _test();
    QCoro::Task<> _trimiteInformarea();
    QCoro::Task<> _istoric() override;

private:
    void _deseneaza() override;
    void _deseneazaLista();
    void _construiestePanouri();

    Stare m_stare;

    QLineEdit *m_cautare = nullptr;
    QLabel *m_dela = nullptr;
    QLabel *m_inNumele = nullptr;
    // The subject and text as last sent: what differs from it is unsent.
    QString _mesaj() const;
    QString m_mesajTrimis;
    QLineEdit *m_subiect = nullptr;
    QPlainTextEdit *m_text = nullptr;
    corespondenta_ui::RandFisier m_fisier{};
};
