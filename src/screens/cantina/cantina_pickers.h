#pragma once

#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QProgressBar;

// Chooses a bank by name from the server's list, filtered here as the user types; a bank
// that is missing can be asked of the administrator.
class CantinaBancaPicker final : public cantina_ui::PanouModal
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaBancaPicker)
public:
    struct Stare
    {
        QJsonArray banci;
        QString query;
        bool loading = true;
        bool sending = false;
    };

    explicit CantinaBancaPicker(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    const std::optional<QString> &ales() const { return m_ales; }
    QLineEdit *cautare() const { return m_cautare; }
    // The banks the list shows for the search text, in the loaded order.
    QJsonArray vizibile() const;
    // Whether the row asking for the typed bank shows.
    bool cerereVizibila() const;

    QCoro::Task<> _load();
    QCoro::Task<> _cerere(QString banca);

Q_SIGNALS:
    void incarcat();
    void trimis();

private:
    void _redraw();
    // A row chosen: the request row sends the request, a bank closes with it.
    void _alege(int rand);

    Stare m_stare;
    std::optional<QString> m_ales;
    QLineEdit *m_cautare = nullptr;
    QProgressBar *m_progres = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// Chooses one of the canteen's products, searched on the server 300 ms after the last
// keystroke; a product typed but not listed can be added on the spot.
class CantinaProdusPicker final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaProdusPicker)
public:
    struct Stare
    {
        QJsonArray produse;
        QString query;
        bool loading = false;
        bool adding = false;
    };

    explicit CantinaProdusPicker(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    bool cautareInAsteptare() const { return m_pauza->inAsteptare(); }
    bool adaugareVizibila() const;
    // The row's subtitle: "12.50 RON / porție · TVA 9%".
    static QString subtitluProdus(const QJsonObject &produs);
    // The body of a new product from the dialog's four texts.
    static QJsonObject corpProdusNou(const QString &denumire, const QString &um, const QString &pret, const QString &tva);

    QCoro::Task<> _cauta();
    void _onChanged(const QString &text);
    QCoro::Task<> _adauga(QString propus);

Q_SIGNALS:
    void cautat();
    void adaugat();

private:
    void _redraw();
    // A row chosen: the add row opens the new product's dialog, a product closes with it.
    void _alege(int rand);
    // The new product's own dialog: saves with it open (a refusal shows inside it and keeps the
    // four texts) and gives the saved product, or nothing when cancelled or left without a name.
    QCoro::Task<std::optional<QJsonObject>> _dialogProdusNou(QString propus);

    Stare m_stare;
    cantina_ui::PauzaCautare *m_pauza = nullptr;
};

// Chooses one of the unit's ingredients, searched on the server at every keystroke (the
// newest text's reply wins); it shows its bar from the moment it opens.
class _IngredientPicker final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_IngredientPicker)
public:
    struct Stare
    {
        QJsonArray ingrediente;
        bool loading = true;
    };

    explicit _IngredientPicker(QWidget *parent);

    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load(QString q);

Q_SIGNALS:
    void incarcat();

private:
    void _redraw();

    Stare m_stare;
};
