#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The secretariat's monthly sheet of the hours paid by the hour: the school's setting (all
// timetabled hours or only the signed ones), the computed table and the server's PDFs (the
// summary or one sheet per teacher), previewed before they are saved and opened.
class PontajPlataCuOraScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PontajPlataCuOraScreen)
public:
    explicit PontajPlataCuOraScreen(QWidget *parent = nullptr);
    ~PontajPlataCuOraScreen() override;

    struct Stare
    {
        int an = 0;
        int luna = 0;
        std::optional<QString> cnp;
        QList<QJsonObject> cadre;
        std::optional<QJsonObject> rezultat;
        bool calcul = false;
        bool pdf = false;
        std::optional<bool> doarSemnate;
        bool salvareSetare = false;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarcaCadre();
    QCoro::Task<> _incarcaSetare();
    QCoro::Task<> _schimbaSetare(bool valoare);
    QCoro::Task<> _calculeaza();
    QCoro::Task<> _pdf(bool fise = false);
    void _snack(const QString &text, bool err = false);

private:
    void _deseneaza();
    void _rezultat();
    void _alege();

    Stare m_stare;
    QComboBox *m_luna;
    QComboBox *m_an;
    QComboBox *m_cadru;
    QCheckBox *m_setare;
    QLabel *m_textSetare;
    QWidget *m_inelSetare;
    QPushButton *m_calculeaza;
    QPushButton *m_pdfPontaj;
    QPushButton *m_fise;
    QVBoxLayout *m_zona;
};

// A teacher's own monthly hourly-paid sheet, as a PDF to print and sign; the month before
// the current one is offered first.
class FisaPlataCuOraCadruScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FisaPlataCuOraCadruScreen)
public:
    explicit FisaPlataCuOraCadruScreen(QWidget *parent = nullptr);
    ~FisaPlataCuOraCadruScreen() override;

    struct Stare
    {
        int an = 0;
        int luna = 0;
        bool ocupat = false;
        std::optional<QString> mesaj;
    };
    const Stare &stare() const { return m_stare; }
    QCoro::Task<> _deschide();

private:
    void _deseneaza();

    Stare m_stare;
    QComboBox *m_luna;
    QComboBox *m_an;
    QPushButton *m_buton;
    QLabel *m_mesaj;
};
