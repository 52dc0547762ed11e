#pragma once

#include "models/contracte_models.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace kit {
class CampCautare;
class GardaModificari;
class TextCrescator;
} // namespace kit
namespace contracte_ui {
class LinieData;
} // namespace contracte_ui

// What the letter and minutes forms share: the indigo bar with "Salvează" while editing, the
// loading page, the labelled fields with their messages, the choosers, the drop-downs and
// the save that closes the page with `salvat` once the back office took it.
class FormularDocumentScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormularDocumentScreen)
public:
    ~FormularDocumentScreen() override;

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    virtual QCoro::Task<> _salveaza() = 0;

    const QList<Client> &clienti() const { return m_clienti; }
    const QList<CategorieContract> &categorii() const { return m_categorii; }
    // The form's optional category, or none (the chooser's cross).
    void alegeCategorie(std::optional<CategorieContract> categorie);

Q_SIGNALS:
    void salvat();

protected:
    FormularDocumentScreen(const QString &titlu, const QString &nume, bool editare, QWidget *parent);

    // The scrolling page, shown in place of the loading page; its column's layout.
    QVBoxLayout *_pagina(const QString &nume);
    QLabel *_titluSectiune(const QString &text, QWidget *parent);
    // A label, the control and the message line under it (keyed for `_aratErori`).
    QWidget *_camp(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent);
    // Entries (label, value); a stored value they lack is one more entry, shown as itself.
    static QComboBox *_combo(const QString &nume, const QList<std::pair<QString, QString>> &optiuni, const QString &ales,
                             QWidget *parent);
    // A search field with suggestions and, when `cruce` is given, a cross to empty it;
    // `cutie` receives the box holding both.
    kit::CampCautare *_alegator(const QString &nume, const QString &icon, QWidget *parent, QWidget **cutie,
                                QToolButton **cruce);
    // The client chooser over `m_clienti`, showing `ales`; its suggestions are `m_oferiteClienti`.
    kit::CampCautare *_alegatorClient(const QString &nume, const std::optional<Client> &ales, QWidget *parent,
                                      QWidget **cutie, QToolButton **cruce);
    // The document's date, between 2020 and 2035.
    contracte_ui::LinieData *_campData(const QString &nume, QDate data, QWidget *parent);
    // A text that grows up to `linii` lines as it is typed.
    kit::TextCrescator *_textLung(const QString &nume, int linii, const QString &text, QWidget *parent);
    // The boxes of one row (or a lone field beside the form's line fields) as high as the
    // tallest, a growing text's first line centred like a line field's; at least `minim`.
    // Called once the fields are in their boxes: moving a field restyles it to the theme's height.
    static void _laNivel(std::initializer_list<QWidget *> campuri, int minim = 0);
    QPushButton *_butonSalveaza(const QString &text, QWidget *parent);
    // The form's end: "Observații" with `observatii`, the save button reading `textSalveaza`.
    QPlainTextEdit *_observatiiSiSalvare(QVBoxLayout *l, const QString &observatii, const QString &textSalveaza);
    void _aratErori(const QMap<QString, QString> &erori);
    // The message line under the field keyed `cheie`.
    QLabel *_eroareCamp(const QString &cheie) const { return m_erori.value(cheie); }
    // Sends, then closes with `salvat` and the green `succes`, or shows the refusal.
    QCoro::Task<> _trimite(std::function<QCoro::Task<QJsonObject>()> trimitere, QString succes);
    void _gataIncarcarea();
    // The field "Categorie (opțional)": a chooser named `nume` over `m_categorii` with the cross
    // that clears it, showing and setting `*aleasa`, the form's own.
    QWidget *_campCategorie(const QString &nume, std::optional<CategorieContract> *aleasa, QWidget *pagina);

    bool m_editare = false;
    QList<Client> m_clienti;
    QList<Client> m_oferiteClienti;
    QList<CategorieContract> m_categorii;

private:
    void _activeaza(bool activ);
    // "Salvează" in the question about leaving: true once the back office took the record.
    QCoro::Task<bool> _salveazaDinIntrebare();

    bool m_loading = true;
    bool m_saving = false;
    bool m_primit = false;
    kit::GardaModificari *m_garda = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QMap<QString, QLabel *> m_erori;
    QPushButton *m_salveazaJos = nullptr;
    QToolButton *m_salveazaSus = nullptr;
    std::optional<CategorieContract> *m_categorieAleasa = nullptr;
    QList<CategorieContract> m_oferiteCategorii;
    kit::CampCautare *m_categorie = nullptr;
    QToolButton *m_stergeCategorie = nullptr;
};
