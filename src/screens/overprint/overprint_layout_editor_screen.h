#pragma once

#include "screens/overprint/overprint_kind.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

// Where the server prints each field on a face: the scanned blank form with the 10 mm grid,
// a marker per placed field to drag, and the list of fields with the selected one's style.
class OverprintLayoutEditorScreen : public QWidget
{
    Q_OBJECT
public:
    OverprintLayoutEditorScreen(OverprintKind kind, QJsonObject inregistrare, QWidget *parent = nullptr);

    struct Stare
    {
        int fata = 1;
        bool caroiaj = true;
        bool incarca = true;
        bool ocupat = false;
        QString eroare;
        QList<QJsonObject> tipuri;
        QList<QJsonObject> plasate;
        std::optional<qsizetype> selectat;
        QString filtru;
    };
    const Stare &stare() const { return m_stare; }
    const OverprintKind &kind() const { return m_kind; }

    // What the widgets do, also driven by tests.
    void adauga(const QJsonObject &tip);
    void sterge(qsizetype index);
    void selecteaza(qsizetype index);
    void mutaSelectat(double dxMm, double dyMm);
    void trage(qsizetype index, QPointF deltaPx);
    void arataValoare(const QString &camp, const QString &eticheta);
    void alegeFata(int fata);
    QCoro::Task<> salveaza();
    void cereReset();
    QCoro::Task<> load();

    // The page area in pixels (tests drag in it).
    QRectF paginaPx() const;
    QWidget *pagina() const { return m_pagina; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> _reset();
    void _ocupat(bool incepe);
    void _redeseneaza();
    void _reconstruiesteLista();
    void _reconstruiesteStil();
    QWidget *_panou();

    OverprintKind m_kind;
    QJsonObject m_inregistrare;
    Stare m_stare;
    QPixmap m_formular;

    QToolButton *m_caroiajBtn = nullptr;
    QList<QPushButton *> m_fete;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_eroare = nullptr;
    QWidget *m_pagina = nullptr;
    QListWidget *m_lista = nullptr;
    QLineEdit *m_cauta = nullptr;
    QLabel *m_contor = nullptr;
    QWidget *m_stil = nullptr;
    QVBoxLayout *m_stilLayout = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_salveaza = nullptr;
    QTimer *m_adaugaAmanat = nullptr;
    int m_tipAmanat = -1;
    int m_lucrari = 0;
    kit::CereriNoi m_cereri;
};

class DiplomeLayoutEditorScreen final : public OverprintLayoutEditorScreen
{
    Q_OBJECT
public:
    explicit DiplomeLayoutEditorScreen(QJsonObject inregistrare, QWidget *parent = nullptr);
};

class AtestatLayoutEditorScreen final : public OverprintLayoutEditorScreen
{
    Q_OBJECT
public:
    explicit AtestatLayoutEditorScreen(QJsonObject inregistrare, QWidget *parent = nullptr);
};

// One layout per competence-certificate subtype, on the scanned form of that subtype.
class CertLingvisticLayoutEditorScreen final : public OverprintLayoutEditorScreen
{
    Q_OBJECT
public:
    CertLingvisticLayoutEditorScreen(QString subtip, QJsonObject inregistrare, QWidget *parent = nullptr);
};
