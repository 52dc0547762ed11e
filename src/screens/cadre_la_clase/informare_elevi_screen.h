#pragma once

#include "screens/cadre_la_clase/ecran_trimitere.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// An announcement (title, text, optionally one PDF) that the server delivers to the phone
// application of the pupils and parents of the chosen classes, and the history of the unit's
// announcements with their classes and answers.
class InformareEleviScreen final : public EcranTrimitere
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

    static constexpr int kLungimeTitlu = 300;

    QCoro::Task<> _incarca() override;
    void _selToate();
    void _selNiciuna();
    void _comuta(int idClasa, bool bifat) override;
    int _nrEleviBifati() const;
    int _nrCuAppBifati() const;
    void _alegePdf();
    void _scoatePdf();
    QCoro::Task<> _trimiteInformarea();
    QCoro::Task<> _istoric() override;
    QCoro::Task<> detaliu(QWidget *peste, QJsonObject informare);
    QCoro::Task<> deschidePdf(QString adresa, QString nume);

private:
    void _deseneaza() override;
    void _construiestePanouri();

    Stare m_stare;

    QLabel *m_apare = nullptr;
    QLineEdit *m_titluInformare = nullptr;
    QPlainTextEdit *m_text = nullptr;
    corespondenta_ui::RandFisier m_fisier{};
};
