#pragma once

#include "core/condica/condica_locatii_logica.h"
#include "screens/condica/condica_ui.h"
#include "widgets/cereri_noi.h"
#include "widgets/loc_focus.h"

#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// A radius in metres: digits only, shown from the value it is first given; each edit
// reports the number typed, or that value when the text is empty.
class RazaField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RazaField)
public:
    RazaField(int raza, std::function<void(int)> laSchimbare, QWidget *parent = nullptr);
    void setRazaData(int raza) { m_raza = raza; }

private:
    int m_raza;
};

// Where teachers may sign the book and the unit's GPS check. As a page it has its own bar and
// an add button; embedded (a tab of the catalogue administration) a header row instead, and
// it loads when first shown.
class CondicaLocatiiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaLocatiiScreen)
public:
    explicit CondicaLocatiiScreen(bool embedded, QWidget *parent = nullptr);
    ~CondicaLocatiiScreen() override;

    struct Stare
    {
        bool incarcare = true;
        std::optional<QString> eroare;
        QList<QJsonObject> locatii;
        bool gpsObligatoriu = true;
        int razaDefault = 300;
        std::optional<int> idUnitSc;
        std::optional<QString> denumireUnit;
    };
    const Stare &stare() const { return m_stare; }
    bool embedded() const { return m_embedded; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _salveazaSetari();
    QCoro::Task<> _deschideFormular(std::optional<QJsonObject> existing = std::nullopt);
    QCoro::Task<> _sterge(QJsonObject rand);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _deseneaza();
    void _deseneazaLista();
    QWidget *_cardLocatie(const QJsonObject &rand, QWidget *parent);
    // True once the server took the GPS settings.
    QCoro::Task<bool> _trimiteSetari();

    bool m_embedded;
    bool m_incarcat = false;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    QToolButton *m_reincarca;
    QStackedWidget *m_pagini;
    QLabel *m_eroareText;
    QVBoxLayout *m_lista;
    QPushButton *m_adauga = nullptr;
    kit::LocFocus m_locFocus;
    // The GPS settings as the server last gave or took them.
    std::pair<bool, int> m_setariSalvate{true, 300};
};

class LocatieFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatieFormDialog)
public:
    LocatieFormDialog(std::optional<QJsonObject> rand, int razaDefault, std::function<void()> dupaSalvare,
                      QWidget *parent = nullptr);
    ~LocatieFormDialog() override;

    const condica_locatii::CoordonateCitite &citite() const { return m_citite; }
    QCoro::Task<> _salveaza();

private:
    void _parseaza(const QString &text);

    std::optional<QJsonObject> m_rand;
    int m_razaDefault;
    std::function<void()> m_dupaSalvare;
    condica_locatii::CoordonateCitite m_citite;
    bool m_salvare = false;
    QPlainTextEdit *m_coordonate;
    QToolButton *m_goleste;
    QLabel *m_recunoscut;
    QLabel *m_eroareCoord;
    QLineEdit *m_denumire;
    QLineEdit *m_adresa;
    QLineEdit *m_raza;
    QCheckBox *m_activ;
    condica_ui::ButoaneSalvare m_butoane;
};
