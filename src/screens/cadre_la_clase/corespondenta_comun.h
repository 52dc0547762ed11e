#pragma once

// What the e-mail correspondence, its history and the announcements share: their messages,
// a plain dialog the caller fills, the two-panel body and the choice of a file whose size is
// checked from its metadata before it is read.

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/alege_fisier.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class QLineEdit;
class QPlainTextEdit;

namespace platform {
class FileDialogs;
}

namespace kit {
struct BaraEcran;
class ListaCarduri;
}

namespace corespondenta_ui {

enum class Culoare { Rosu, Portocaliu, Verde };
// Green for 4 s; red and orange stay 20 s with a close button, or, for a written file
// (`fisier`), the way to its folder.
void mesaj(QWidget *ecran, const QString &text, Culoare culoare, const QString &fisier = {});

QLabel *griCoresp(const QString &text, QWidget *parent);

// A white button of a screen's own bar, with its icon and text, added at its right.
QToolButton *butonBaraCoresp(QWidget *bara, QHBoxLayout *layout, const QString &text, const QString &nume,
                             const QString &pictograma);

// The load of a screen that needs the selected year: none selected, it only clears
// `*loading`; else `*loading` stays set while `pas` runs, and a failure is shown in red.
// `gata` runs at the end while the screen lives.
QCoro::Task<> incarcaPentruAn(QWidget *ecran, bool *loading, std::function<void()> deseneaza,
                              std::function<QCoro::Task<>()> pas, std::function<void()> gata);

// A mailing screen's column (`root`, no margins) with its bar at the top: the title the screen
// writes, then "Istoric" at the right, which runs `istoric`; the screen may add more buttons.
kit::BaraEcran baraTrimitere(QWidget *ecran, QVBoxLayout **root, std::function<QCoro::Task<>()> istoric);
// A row's box ticked or cleared in the selection.
void comuta(QSet<int> &selectie, int id, bool bifat);
// Asks for the file to send: nothing when cancelled or refused, a refusal's text to `refuzat`.
std::optional<kit::FisierAles> alegeFisierTrimis(QWidget *ecran, platform::FileDialogs &dialoguri, const QString &titlu,
                                                 const QStringList &filtre, const kit::RefuzMetadate &refuzMetadate,
                                                 const kit::RefuzContinut &refuzContinut,
                                                 const std::function<void(const QString &)> &refuzat);

QPushButton *butonCoresp(const QString &text, const QString &nume, bool plin, QWidget *parent);
// A vertical scrolling column; `layout` receives its rows.
QScrollArea *zonaDerulanta(QWidget *parent, QVBoxLayout **layout);

// The body of the mailing screens: the year hint, a loading page, and two panels, the list
// on the left (a summary line, the selection buttons, the count bar, the rows) and the
// message on the right, whose lines the screen adds.
enum class PaginaTrimitere { FaraAn, Incarcare, Panouri };
struct PanouriTrimitere
{
    QStackedWidget *corp;
    QLabel *rezumat;
    QHBoxLayout *butoaneSelectie;
    QLabel *bifate;
    kit::ListaCarduri *lista;   // the rows, with their boxes
    QWidget *dreapta;
    QVBoxLayout *dreaptaLayout;
};
PanouriTrimitere panouriTrimitere(QWidget *parent, int latimeStanga);
// Puts the panels under the bar and draws the screen, again at each change of year; its load
// starts once the event loop runs.
void pornesteTrimitere(QWidget *ecran, QVBoxLayout *root, const PanouriTrimitere &p, std::function<void()> deseneaza,
                       std::function<QCoro::Task<>()> incarca);
// The right panel's labelled inputs.
QLineEdit *campLinie(const QString &eticheta, const QString &nume, const PanouriTrimitere &p);
QPlainTextEdit *campText(const QString &eticheta, const QString &nume, const PanouriTrimitere &p);

// The file row (choose or change, the name and size cut to fit, a close button) and the send
// button at the right, below it.
struct RandFisier
{
    QPushButton *alege;
    QLabel *text;
    QToolButton *scoate;
    QPushButton *trimite;
};
// Its buttons run `alege`, `scoate` and `trimite` while `ecran` lives.
RandFisier randFisier(const PanouriTrimitere &p, const QString &pictograma, const QString &numeAlege,
                      const QString &tooltipScoate, QObject *ecran, std::function<void()> alege,
                      std::function<void()> scoate, std::function<QCoro::Task<>()> trimite);
void arataFisier(const RandFisier &r, const std::optional<kit::FisierAles> &fisier, const QString &textAlege,
                 const QString &textSchimba, const QString &indiciu, const QString &textTrimite, bool trimitere);

// The rows of a history: a heading before each date group, newest first, then one row per
// item (its icon, title, subtitle with the item's time and an arrow) that opens it.
struct RandIstoric
{
    QString pictograma;
    QColor culoare;
    QString titlu;
    QString subtitlu;
    std::function<void()> deschide;
};
kit::ListaCarduri *listaIstoric(QWidget *parent, const QJsonArray &items, const QString &numeLista,
                                const std::function<RandIstoric(const QJsonObject &, const QString &ora)> &rand);

// Saves downloaded bytes in the program's temporary folder and opens them with the default
// application only when the name is a document's; otherwise the saved path is shown in orange.
void salveazaSiDeschide(QWidget *ecran, const QByteArray &bytes, const QString &numeFisier);

} // namespace corespondenta_ui
