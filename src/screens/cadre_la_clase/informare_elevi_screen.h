#pragma once

#include "screens/cadre_la_clase/corespondenta_comun.h"

#include <QJsonArray>
#include <QJsonObject>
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

// An announcement (title, text, optionally one PDF) that the server delivers to the phone
// application of the pupils and parents of the chosen classes, and the history of the unit's
// announcements with their classes and answers.
class InformareEleviScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InformareEleviScreen)
public:
    explicit InformareEleviScreen(QWidget *parent = nullptr);
    ~InformareEleviScreen() override;

    struct Stare
    {
        bool loading = true;
        bool sending = false;
        QString unitate;
        QJsonArray clase;
        QSet<int> selectie;
        std::optional<kit::FisierAles> pdf;
    };
    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    static constexpr int kLungimeTitlu = 300;

    QCoro::Task<> _incarca();
    void _selToate();
    void _selNiciuna();
    void _comuta(int idClasa, bool bifat);
    int _nrEleviBifati() const;
    int _nrCuAppBifati() const;
    void _alegePdf();
    void _scoatePdf();
    QCoro::Task<> _trimiteInformarea();
    QCoro::Task<> _istoric();
    QCoro::Task<> detaliu(QWidget *peste, QJsonObject informare);
    QCoro::Task<> deschidePdf(QString adresa, QString nume);
    int _idAn() const;

Q_SIGNALS:
    void incarcat();
    void mesaj(const QString &text);
    void gata();

private:
    void _msg(const QString &text, corespondenta_ui::Culoare culoare);
    void _deseneaza();
    void _construiestePanouri();

    Stare m_stare;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;

    QLabel *m_titlu = nullptr;
    corespondenta_ui::PanouriTrimitere m_p{};
    QLabel *m_apare = nullptr;
    QLineEdit *m_titluInformare = nullptr;
    QPlainTextEdit *m_text = nullptr;
    corespondenta_ui::RandFisier m_fisier{};
};
