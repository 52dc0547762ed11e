#pragma once

#include "screens/contabilitate/proiecte_dialoguri.h"
#include "widgets/cereri_noi.h"
#include "widgets/loc_focus.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class ProiecteSituatii;
namespace kit {
class ListaCarduri;
}

// The panel's load, handed to the tabs that show its register.
using IncarcareRegistru = std::function<QCoro::Task<>()>;

// The units with their projects and contracts: a searched list beside the chosen unit's
// detail. Its search, choice, status line and busy flag outlive every reload.
class _UnitatiProiecte final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_UnitatiProiecte)
public:
    struct Stare
    {
        QString cautare;
        std::optional<int> ales;
        std::optional<_MesajLinie> mesaj;
        bool ocupat = false;
    };

    _UnitatiProiecte(IncarcareRegistru incarca, QWidget *parent);
    void seteazaRegistru(const QJsonObject &registru);
    const Stare &stare() const { return m_stare; }
    QLineEdit *cautare() const { return m_cautare; }
    kit::ListaCarduri *lista() const { return m_lista; }

    QCoro::Task<> _adaugaUnitate();
    void alegeUnitatea(std::optional<int> idUnitSc);

private:
    // A change of this tab: busy, the change, then the reload and the status line. A
    // dialog's save rethrows its refusal so that the dialog shows it and keeps the input.
    QCoro::Task<> _fa(std::function<QCoro::Task<>()> schimbare, QString succes, bool dinDialog);
    QCoro::Task<> _sterge(QString tip, int id, QString titlu, QString intrebare, QString succes);
    QCoro::Task<> _comutaValid(int id, bool valid);
    QCoro::Task<> _formularProiect(std::optional<QJsonObject> proiect, int idUnitSc);
    QCoro::Task<> _formularContract(QJsonObject proiect, std::optional<QJsonObject> contract);
    QCoro::Task<> _deschideDialog(QDialog *dialog);
    void _redeseneaza();
    void _deseneaza();
    QWidget *_detaliu(const QJsonObject &unitate, QWidget *parinte);
    QWidget *_cardProiect(const QJsonObject &unitate, const QJsonObject &proiect, QWidget *parinte);
    QWidget *_randContract(const QJsonObject &contract, QWidget *parinte);

    IncarcareRegistru m_incarca;
    QJsonObject m_registru;
    Stare m_stare;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_unitateNoua = nullptr;
    QLabel *m_sumar = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QVBoxLayout *m_detaliu = nullptr;
    kit::LocFocus m_loc;
};

// The nomenclatures: one card per list, side by side; one change at a time.
class _Nomenclatoare final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_Nomenclatoare)
public:
    _Nomenclatoare(IncarcareRegistru incarca, QWidget *parent);
    // `ordine`: the lists' keys as the server wrote them.
    void seteazaRegistru(const QJsonObject &registru, const QStringList &ordine);
    std::optional<QString> ocupata() const { return m_ocupata; }
    const std::optional<_MesajLinie> &mesaj() const { return m_mesaj; }

    QCoro::Task<> _formular(QString cheie, QJsonObject descriere, std::optional<QJsonObject> valoare);

private:
    QCoro::Task<> _fa(QString cheie, std::function<QCoro::Task<>()> schimbare, QString succes, bool dinDialog);
    QCoro::Task<> _sterge(QString cheie, QJsonObject valoare);
    void _redeseneaza();
    void _deseneaza();
    QWidget *_card(const contabilitate::Nomenclator &n, QWidget *parinte);

    IncarcareRegistru m_incarca;
    QJsonObject m_registru;
    QStringList m_ordine;
    std::optional<QString> m_ocupata;
    std::optional<_MesajLinie> m_mesaj;
    QWidget *m_carduri = nullptr;
    QVBoxLayout *m_layout = nullptr;
    kit::LocFocus m_loc;
};

// The register of the units' funded projects: units and projects, the situations the units
// send, and the nomenclatures. Loaded whenever it is shown and after every change.
class ProiectePanou final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProiectePanou)
public:
    explicit ProiectePanou(QWidget *parent = nullptr);
    ~ProiectePanou() override;

    const std::optional<QJsonObject> &registru() const { return m_registru; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    QTabWidget *taburi() const { return m_taburi; }
    _UnitatiProiecte *unitati() const { return m_unitati; }
    _Nomenclatoare *nomenclatoare() const { return m_nomenclatoare; }
    ProiecteSituatii *situatii() const { return m_situatii; }

    QCoro::Task<> _incarca();

private:
    void _redeseneaza();
    // Progress, the error with "Reîncearcă", or the tab built from the register.
    void _cuDate(QVBoxLayout *loc, QWidget *&pagina, QWidget *tab);

    std::optional<QJsonObject> m_registru;
    QStringList m_ordineNomenclatoare;
    std::optional<QString> m_eroare;
    kit::CereriNoi m_incarcari;
    QTabWidget *m_taburi = nullptr;
    QVBoxLayout *m_loc1 = nullptr;
    QVBoxLayout *m_loc3 = nullptr;
    QWidget *m_pagina1 = nullptr;
    QWidget *m_pagina3 = nullptr;
    QPointer<_UnitatiProiecte> m_unitati;
    QPointer<_Nomenclatoare> m_nomenclatoare;
    ProiecteSituatii *m_situatii = nullptr;
};
