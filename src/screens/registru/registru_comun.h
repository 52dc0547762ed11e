#pragma once

#include "models/registru_modele.h"
#include "widgets/raspuns_dialog.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QWidget>

#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace platform {
class FileDialogs;
}

class QLabel;
class QProgressBar;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The registry's shared dialogs and small views.

// A question with "Renunță" and the confirming label (red for a step that cannot be undone).
QCoro::Task<bool> confirmaRegistru(QWidget *context, QString eticheta, QString mesaj, QString titlu,
                                   bool periculos = false);

// Writes a server document into Documents/Registru as "<baza>_<yyyyMMdd_HHmmss>.<extensie>",
// tells where, and opens it; failures only show a red notice. Gives the path, or nothing.
std::optional<QString> deschideFisierRegistru(QWidget *context, const QByteArray &octeti, const QString &baza,
                                              const QString &extensie);
std::optional<QString> deschidePdfRegistru(QWidget *context, const QByteArray &octeti, const QString &baza);

// Opens a dialog, waits until it closes and reads its result with `rezultat` (a getter);
// nothing when the dialog went away with its screen. The dialog is released afterwards.
template<typename D, typename F>
QCoro::Task<std::decay_t<std::invoke_result_t<F, const D &>>> rezultatDialogRegistru(D *dialog, F rezultat)
{
    const QPointer<D> d(dialog);
    co_await kit::raspunsDialog(dialog);
    std::decay_t<std::invoke_result_t<F, const D &>> out{};
    if (d) {
        out = std::invoke(rezultat, std::as_const(*d));
        d->deleteLater();
    }
    co_return out;
}

// A wrapping plain-text label, optionally styled and named.
QLabel *textRegistru(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {});
// The register's red: cancelled entries, a cancelling button, a rejected file.
inline const QColor kRosuRegistru{0xC6, 0x28, 0x28};
// A field under its small label, with its character counter when `limita` is above 0.
QWidget *cuEtichetaRegistru(const QString &eticheta, QWidget *camp, int limita, QWidget *parent);
// The small square busy circle beside a running action.
QWidget *cercRegistru(QWidget *parent, int latime);
// A frameless scrolling column: its content widget and layout come back through the pointers.
QScrollArea *derulareRegistru(QWidget *parent, QWidget **continut, QVBoxLayout **randuri, int margine);

// The file dialogs the registry's screens use; tests put fakes in their place.
platform::FileDialogs &dialoguriRegistru();
void setDialoguriRegistruPentruTeste(platform::FileDialogs *dialoguri);

// Shows a server PDF as a full page over the application and returns once it is closed.
QCoro::Task<void> arataPdfRegistru(QByteArray octeti, QString titlu, QString numeFisier, bool cuButon);

// The control that holds the focus under `zona`, by its name and its row's (its parent's),
// so that it is found again once the rows are built anew after a reload.
struct LocFocus
{
    QString rand;
    QString control;
};
std::optional<LocFocus> locFocus(const QWidget *zona);
// The focus back on that control once the rebuilt rows are shown (a turn of the loop later):
// the control of that name in the same row, else the row's first control that takes the
// focus, else `rezerva` (when given).
void focusInapoi(QWidget *zona, LocFocus loc, QWidget *rezerva = nullptr);

// An error or success box; takes no room without a text. Plain text only.
class MesajRegistru final : public QFrame
{
    Q_OBJECT
public:
    explicit MesajRegistru(QWidget *parent = nullptr);
    void arata(const std::optional<QString> &text, bool reusita = false);
    QString text() const;

private:
    QLabel *m_icoana;
    QLabel *m_text;
};

// A date shown like a compact field and chosen with the day picker.
class CampDataRegistru final : public QFrame
{
    Q_OBJECT
public:
    CampDataRegistru(QString eticheta, std::optional<QDate> valoare, bool stergibil,
                     std::optional<QDate> ultimaData, QWidget *parent = nullptr);

    std::optional<QDate> valoare() const { return m_valoare; }
    void setValoare(std::optional<QDate> valoare);
    QDate primaData() const;
    QDate ultimaData() const;
    // The picker's starting day: the field's date (today without one), kept inside the range.
    QDate inceputAlegere() const;
    QString textAfisat() const;
    void alege();

Q_SIGNALS:
    void laSchimbare(std::optional<QDate> data);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> _alege();
    void _redraw();

    QString m_eticheta;
    std::optional<QDate> m_valoare;
    bool m_stergibil;
    std::optional<QDate> m_ultima;
    QLabel *m_text;
    QToolButton *m_sterge;
};

// The picker of a value list: "necompletat (rămâne gol)" first, then the names that contain
// the search term (case only ignored). Closes with the id chosen.
class _AlegeDinLista final : public QDialog
{
    Q_OBJECT
public:
    _AlegeDinLista(QString titlu, QList<ElementLista> elemente, int valoare, QWidget *parent = nullptr);

    std::optional<int> ales() const { return m_ales; }
    QStringList randuri() const;
    QString mesajGol() const;
    QLineEdit *cautare() const { return m_cauta; }
    void alegeRand(int rand);

private:
    void _redraw();

    QList<ElementLista> m_elemente;
    int m_valoare;
    QList<int> m_iduri;
    std::optional<int> m_ales;
    QLineEdit *m_cauta;
    QListWidget *m_lista;
    QLabel *m_gol;
};

// A value-list element shown like a compact drop-down field.
class CampListaRegistru final : public QFrame
{
    Q_OBJECT
public:
    CampListaRegistru(QString eticheta, QList<ElementLista> elemente, int valoare, QString icoana,
                      QWidget *parent = nullptr);

    int valoare() const { return m_valoare; }
    void setElemente(QList<ElementLista> elemente);
    QString textAfisat() const;
    void alege();

Q_SIGNALS:
    void laSchimbare(int id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<void> _alege();
    void _redraw();

    QString m_eticheta;
    QList<ElementLista> m_elemente;
    int m_valoare;
    QLabel *m_text;
};

// A server PDF as a page pushed without a path: the title, back, and optionally the button
// that saves it into Documents/Registru and opens it in the system's application.
class RegistruPdfPreview final : public QWidget
{
    Q_OBJECT
public:
    RegistruPdfPreview(QByteArray octeti, QString titlu, QString numeFisier, bool cuButon, QWidget *parent = nullptr);
    int pagini() const;

private:
    QByteArray m_octeti;
    QString m_numeFisier;
    int m_pagini = 0;
};
