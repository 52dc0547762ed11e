#pragma once

#include "screens/cadre_la_clase/corespondenta_comun.h"

#include <QJsonArray>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform {
class FileDialogs;
}

// One e-mail (subject, text, at most one attachment) that the server sends to the chosen
// teachers of the year's classes, one message each; the test message and the history. The
// operations are public so that tests drive them as the buttons do.
class CorespondentaEmailScreen final : public QWidget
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

    // Tests answer the file dialog.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _incarca();
    void _selTot();
    void _selDiriginti();
    void _selNimeni();
    void _comuta(int idCadre, bool bifat);
    void _alegeAtasament();
    void _scoateAtasament();
    QCoro::Task<> _test();
    QCoro::Task<> _trimiteInformarea();
    QCoro::Task<> _istoric();
    int _idAn() const;

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);
    void gata();

private:
    void _msg(const QString &text, corespondenta_ui::Culoare culoare);
    void _deseneaza();
    void _deseneazaLista();
    void _construiestePanouri();

    Stare m_stare;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;

    QLabel *m_titlu = nullptr;
    corespondenta_ui::PanouriTrimitere m_p{};
    QLineEdit *m_cautare = nullptr;
    QLabel *m_dela = nullptr;
    QLabel *m_inNumele = nullptr;
    QLineEdit *m_subiect = nullptr;
    QPlainTextEdit *m_text = nullptr;
    corespondenta_ui::RandFisier m_fisier{};
};
