#pragma once

#include "core/condica/condica_personal_logica.h"
#include "screens/condica/condica_ui.h"
#include "widgets/cereri_noi.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kit {
class GardaModificari;
class ListaCarduri;
struct ActiuneRand;
struct RandCard;
}

// The persons other than teachers printed in the paper books of the selected year, by
// category and structure: added and edited in PersoanaDialog, removed, taken from the
// staff allocation (educators) and copied from another school year.
class CondicaPersonalScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaPersonalScreen)
public:
    explicit CondicaPersonalScreen(const QString &categorie, QWidget *parent = nullptr);
    ~CondicaPersonalScreen() override;

    QString _categorie() const;
    const QList<QJsonObject> &persoane() const { return m_persoane; }
    QTabBar *tab() const { return m_tab; }
    kit::ListaCarduri *lista() const { return m_carduri; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _sterge(QJsonObject persoana);
    QCoro::Task<> _editeaza(std::optional<QJsonObject> persoana, std::optional<QJsonObject> prefill = std::nullopt);
    QCoro::Task<> _dinIncadrare();
    QCoro::Task<> _copiazaDinAn();

private:
    void _deseneaza();
    // Fills a person's card; `zile` is the days' text, `actiuni` the row's buttons.
    void _rand(kit::RandCard &r, const QJsonObject &persoana, bool educator, const QString &zile,
               const QList<kit::ActiuneRand> &actiuni) const;
    QList<QJsonObject> _dinCategoria(const QString &categorie) const;

    bool m_incarcare = true;
    std::optional<QString> m_eroare;
    QList<QJsonObject> m_persoane;
    QList<QJsonObject> m_structuri;
    QMap<QString, QStringList> m_functii;
    kit::CereriNoi m_cereri;

    QTabBar *m_tab;
    QStackedWidget *m_pagini;
    QLabel *m_eroareText;
    kit::ListaCarduri *m_carduri;
    QList<std::optional<QJsonObject>> m_randuri;   // the list's rows: a person, or a structure's heading
    QPushButton *m_dinIncadrare;
    QPushButton *m_adauga;
};

// One person of the book's staff, new or edited; closes Accepted once the server has saved it.
class PersoanaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersoanaDialog)
public:
    struct Intrari
    {
        int idAnScolar = 0;
        QString categorie;
        QList<QJsonObject> structuri;
        QStringList functii;
        std::optional<QJsonObject> persoana;
        std::optional<QJsonObject> sugestie;
        int pozitieUrmatoare = 1;
    };
    explicit PersoanaDialog(Intrari intrari, QWidget *parent = nullptr);
    ~PersoanaDialog() override;

    condica_personal::FormularPersoana formular() const;
    QString eroare() const;
    QCoro::Task<> _salveaza();
    QCoro::Task<> _cautaNume(QString cnp);
    QCoro::Task<> _alegeOra(bool start);

private:
    bool _educator() const { return m_in.categorie == u"educator"; }
    void _arataErori(const condica_personal::EroriFormular &e);
    void _actualizeazaOre();

    Intrari m_in;
    QLineEdit *m_cnp;
    QLabel *m_cnpOk;
    QLabel *m_cnpEroare;
    QLineEdit *m_nume;
    QLabel *m_numeEroare;
    QComboBox *m_functie;
    QLabel *m_functieEroare;
    QComboBox *m_structura;
    QLabel *m_structuraEroare;
    QLineEdit *m_grupa = nullptr;
    QLabel *m_grupaEroare = nullptr;
    QLineEdit *m_activitate = nullptr;
    QPushButton *m_oraStart = nullptr;
    QPushButton *m_oraStop = nullptr;
    QLineEdit *m_ordine;
    QLabel *m_eroare;
    condica_ui::ButoaneSalvare m_butoane;
    kit::GardaModificari *m_garda = nullptr;
    condica_personal::OraMinut m_start{8, 0};
    condica_personal::OraMinut m_stop{13, 0};
    QSet<int> m_zile;
    bool m_salvare = false;
    QString m_ultimulCnp;
};
