#pragma once

#include "core/cantina/cantina_stoc_logic.h"
#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The raw materials with their stock and reference prices; a dialog adds or edits one, the
// row's icon deletes it at once (the row goes with the reload).
class _IngredienteTab final : public cantina_ui::TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_IngredienteTab)
public:
    explicit _IngredienteTab(QWidget *parent = nullptr);

    QCoro::Task<> _load();
    QCoro::Task<> _form(std::optional<QJsonObject> ingredient);
    QCoro::Task<> _sterge(QJsonObject ingredient);

Q_SIGNALS:
    void operatieTerminata();

private:
    void _redraw();
};

// The stock entries, newest choice of the server's order; a row opens its form, its icon
// deletes it at once.
class _IntrariTab final : public cantina_ui::TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_IntrariTab)
public:
    explicit _IntrariTab(QWidget *parent = nullptr);

    QCoro::Task<> _load();
    void _form(std::optional<int> idIntrare);
    QCoro::Task<> _sterge(QJsonObject intrare);

Q_SIGNALS:
    void operatieTerminata();

private:
    void _redraw();
};

// Chooses an entry's supplier: a search at every keystroke (the newest text's reply wins),
// "Fără furnizor" (an empty record), and "Nou" opening the supplier form, after whose save
// the list loads again for the present text.
class _FurnizorPickerSheet final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_FurnizorPickerSheet)
public:
    struct Stare
    {
        QJsonArray furnizori;
        bool loading = false;
        QString query;
    };

    explicit _FurnizorPickerSheet(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    // An empty record for "Fără furnizor".

    QCoro::Task<> _load();

Q_SIGNALS:
    void incarcat();

private:
    void _redraw();

    Stare m_stare;
};

// One stock entry, new or existing, as a page. An existing entry whose load failed shows
// the error page with "Reîncearcă" and cannot be saved, so that its stored lines are never
// replaced by what failed to load.
class CantinaIntrareForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaIntrareForm)
public:
    struct Stare
    {
        cantina::IntrareForm form;
        bool loading = false;
        bool saving = false;
        bool incarcareEsuata = false;
    };

    explicit CantinaIntrareForm(std::optional<int> idIntrare, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QLineEdit *data() const { return m_data; }
    QLineEdit *document() const { return m_document; }
    QString textTotal() const;

    QCoro::Task<> _init();
    QCoro::Task<> _alegeIngredient(int index);
    QCoro::Task<> _alegeFurnizor();
    void _adaugaLinie();
    void _stergeLinie(int index);
    // The line's delete icon: a line that holds data goes once the question is answered.
    // Refused, nothing sent, while a field holds a day or a number that is none.
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void initTerminat();
    void salvareTerminata();

private:
    void _arata();
    void _redrawLinii();
    void _redrawTotal();
    void _redrawFurnizor();
    // What is typed and chosen, as the guard compares it with what the form opened with.
    QStringList _instantaneu() const;

    std::optional<int> m_id;
    Stare m_stare;
    QStringList m_deschis;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_eroare = nullptr;
    QLineEdit *m_data = nullptr;
    QPushButton *m_furnizor = nullptr;
    QLineEdit *m_document = nullptr;
    QVBoxLayout *m_linii = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_salveaza = nullptr;
};

// The recipes with their food cost; a row opens its form. Recipes are not deleted.
class _ReteteTab final : public cantina_ui::TabRanduri
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_ReteteTab)
public:
    explicit _ReteteTab(QWidget *parent = nullptr);

    QCoro::Task<> _load();
    void _form(std::optional<int> idReteta);

private:
    void _redraw();
};

// One recipe, new or existing, as a page, with the production of a saved one. The food
// cost shown is the one loaded; the server computes it again at each save.
class CantinaRetetaForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaRetetaForm)
public:
    struct Stare
    {
        cantina::RetetaForm form;
        bool loading = false;
        bool saving = false;
        bool incarcareEsuata = false;
    };

    explicit CantinaRetetaForm(std::optional<int> idReteta, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QLineEdit *denumire() const { return m_denumire; }
    QLineEdit *portiiBaza() const { return m_portii; }
    QPlainTextEdit *observatii() const { return m_observatii; }

    QCoro::Task<> _init();
    QCoro::Task<> _alegeIngredient(int index);
    void _adaugaLinie();
    void _stergeLinie(int index);
    // The saved recipe's id; nothing when the name is missing, a field holds a number that is
    // none, or the save failed.
    QCoro::Task<std::optional<int>> _salveaza();
    // "Salvează": the save, then the page closes with true.
    QCoro::Task<> _salveazaSiInchide();
    QCoro::Task<> _produc();

Q_SIGNALS:
    void initTerminat();
    void salvareTerminata();
    void productieTerminata();

private:
    void _arata();
    void _redrawLinii();
    QStringList _instantaneu() const;

    std::optional<int> m_id;
    Stare m_stare;
    QStringList m_deschis;
    QStackedWidget *m_pagini = nullptr;
    QWidget *m_eroare = nullptr;
    QToolButton *m_productie = nullptr;
    QLineEdit *m_denumire = nullptr;
    QLineEdit *m_portii = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    QVBoxLayout *m_linii = nullptr;
    QLabel *m_foodCost = nullptr;
    QWidget *m_blocCost = nullptr;
    QPushButton *m_salveaza = nullptr;
};
