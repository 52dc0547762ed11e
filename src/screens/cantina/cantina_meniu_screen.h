#pragma once

#include "core/cantina/cantina_meniu_logic.h"
#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace kit {
class ButonData;
class ListaCarduri;
}

namespace platform {
class FileDialogs;
}

// The notice-board button of the menus' bar: today's menus, the unit header and the
// settings, each menu's detail one after another, then the PDF saved into Downloads and
// opened. Every press is a run of its own.
class _AvizierButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_AvizierButton)
public:
    explicit _AvizierButton(QWidget *parent);

    QCoro::Task<> _ruleaza();

Q_SIGNALS:
    // The written file's path, or empty after a failure.
    void terminat(const QString &cale);
};

// The menus, newest day first; a row opens its form, its icon deletes it after a warning
// that the deletion is definitive.
class _MeniuriTab final : public cantina_ui::TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_MeniuriTab)
public:
    explicit _MeniuriTab(QWidget *parent = nullptr);

    _AvizierButton *avizier() const { return m_avizier; }

    QCoro::Task<> _load();
    void _form(std::optional<QJsonObject> meniu);
    QCoro::Task<> _sterge(QJsonObject meniu);

Q_SIGNALS:
    void operatieTerminata();

private:
    void _redraw();

    _AvizierButton *m_avizier = nullptr;
};

// The menus page: the menus tab whole, with its own bar.
class CantinaMeniuScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaMeniuScreen)
public:
    explicit CantinaMeniuScreen(QWidget *parent = nullptr);
    _MeniuriTab *tab() const { return m_tab; }

private:
    _MeniuriTab *m_tab = nullptr;
};

// One menu, new or stored, as a page: its title, date, board decision and ACT, and the
// component catalogue to tick. A stored menu whose load failed shows the error page with
// "Reîncearcă" and cannot be saved, so that a save never unlinks what failed to load.
class CantinaMeniuForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaMeniuForm)
public:
    struct Stare
    {
        cantina::MeniuForm form;
        QJsonArray catalog;
        bool loading = false;
        bool saving = false;
        bool incarcareEsuata = false;
    };

    explicit CantinaMeniuForm(std::optional<int> idMeniu, QWidget *parent = nullptr);
    ~CantinaMeniuForm() override;

    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }
    QLineEdit *titlu() const { return m_titlu; }
    QLineEdit *nrHotarare() const { return m_caNr; }
    QString textTotal() const;

    QCoro::Task<> _init();
    QCoro::Task<> _salveaza();
    QCoro::Task<> _adaugaComponenta();
    void _alegeAct();
    QCoro::Task<> _descarcaAct();
    void _dupaData(bool hotarare, QDate zi);
    void _comuta(int idComponenta);
    void _istoricPret(const QJsonObject &componenta);
    // Reads the components again, ticking `bifeaza` (one just added) when given.
    QCoro::Task<> _reincarcaCatalog(int bifeaza = 0);
    Zecimal _total() const;

Q_SIGNALS:
    void initTerminat();
    void salvareTerminata();
    void catalogReincarcat();
    void actDescarcat(const QString &cale);

private:
    void _arata();
    void _redraw();
    void _redrawCatalog();
    void _err(const std::exception_ptr &eroare);

    std::optional<int> m_id;
    Stare m_stare;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_eroare = nullptr;
    QLineEdit *m_titlu = nullptr;
    kit::ButonData *m_data = nullptr;
    QLineEdit *m_caNr = nullptr;
    kit::ButonData *m_caData = nullptr;
    QPushButton *m_act = nullptr;
    QToolButton *m_veziAct = nullptr;
    kit::ListaCarduri *m_catalog = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_salveaza = nullptr;
};

// A component's prices, newest first as the server orders them; the first row is the price
// in force. A row opens the price dialog, its icon deletes it at once.
class CantinaComponentaPreturiScreen final : public cantina_ui::TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaComponentaPreturiScreen)
public:
    CantinaComponentaPreturiScreen(int idComponenta, const QString &denumire, QWidget *parent = nullptr);

    QCoro::Task<> _load();
    QCoro::Task<> _form(std::optional<QJsonObject> pret);
    QCoro::Task<> _sterge(QJsonObject pret);

Q_SIGNALS:
    void operatieTerminata();

private:
    void _redraw();

    int m_idComponenta;
};
