#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QJsonObject;
class QLabel;
class QPixmap;
class QPushButton;
class QShortcut;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace kit {
class ListaCarduri;
struct RandCard;
}

// Pieces that the three exam-mark screens share: the title bar in the screen's colour,
// the hint and information panels, the pupil row, discs and chips, the bottom sheet and
// the way a save or a delete is reported.
namespace examene_ui {

// The teacher screens' top bar with a back arrow, in the screen's own colour.
QWidget *bara(const QString &titlu, const QColor &culoare, QWidget *parent);

// A centred panel: a large school sign in light grey and the text in grey.
struct Hint
{
    QWidget *panou;
    QLabel *text;
};
Hint hint(QWidget *parent);

// A centred busy sign.
QWidget *spinner(QWidget *parent);

// The list area under the selectors: a hint, nothing, a busy sign, the error panel with
// "Reîncearcă", or the pupils (a card list, "listaEleviExamen", under a header line).
struct ZonaLista
{
    enum Pagina { Hint, Nimic, Incarcare, Eroare, Lista };
    QStackedWidget *stack;
    QLabel *hint;
    QLabel *eroare;
    QPushButton *reincearca;
    QVBoxLayout *antet;
    kit::ListaCarduri *lista;
};
ZonaLista zonaLista(QWidget *parent);
// The list area once a column is chosen: the busy sign, the error, `faraElevi` when there
// are no rows, or the rows again under the header that `antet` gives (none without it).
void arataRanduri(const ZonaLista &zona, bool loading, const std::optional<QString> &eroare,
                  const QList<QJsonObject> &elevi, const QString &faraElevi,
                  const std::function<QWidget *(QWidget *parent)> &antet,
                  const std::function<kit::RandCard(const QJsonObject &elev)> &rand);

// The frame of an exam-mark screen: the bar, the information band, then a stack of the
// start-up busy sign, the start-up error panel and the content: the selectors over a
// divider over the list area. F5 stands in for pulling the list down.
struct Schelet
{
    enum Pagina { Incarcare, Eroare, Continut };
    QWidget *banda;
    QStackedWidget *corp;
    QLabel *eroare;
    QPushButton *reincearca;
    QWidget *selectoare;
    QVBoxLayout *selectoareLayout;
    ZonaLista zona;
    QShortcut *reincarca;
};
Schelet schelet(QWidget *screen, const QString &titlu, const QColor &culoare, const QString &banda,
                const QColor &inchis, const QColor &deschis);
// The pupils' list wired: its "Reîncearcă" and F5 run `reincarca`; a click, Enter or the row's
// button opens the row `deschide` is given.
void conecteazaLista(const Schelet &schelet, QWidget *ecran, std::function<void()> reincarca,
                     std::function<void(int rand)> deschide);
// The start-up busy sign or error panel, with the band hidden while either shows; false
// then, true when the screen is to draw its content.
bool arataStart(const Schelet &schelet, bool loading, const std::optional<QString> &error);

// A full-width band with an information sign and the screen's rule in small type.
QWidget *bandaInfo(const QString &text, const QColor &inchis, const QColor &deschis, QWidget *parent);

// Small signs drawn in one colour, so that no glyph is missing from the fonts.
enum class Semn { Scoala, Info, Editare, Adaugare, Lacat, Interzis, Calendar, Grup, Carte };
QPixmap pictograma(Semn semn, const QColor &culoare, int marime);

// A pupil's row: the disc (a short text, or a sign) on the left, the name over a line in
// `culoareSub`, and on the right a result in its colour or a sign; a click anywhere opens it.
struct DiscRand
{
    QString text;             // empty: the sign
    Semn semn = Semn::Editare;
    QColor fond;
    QColor culoare;           // the text's or the sign's
};
kit::RandCard randElev(const QJsonObject &elev, const DiscRand &disc, const QString &subtitlu,
                       const QColor &culoareSub, const QString &rezultat, const QColor &culoareRezultat);
// The sign at the right of a row: `deschide` opens the row as a click does; a lock is only a mark.
void semnDreapta(kit::RandCard &rand, Semn semn, const QColor &culoare, const QString &text);

// A labelled drop-down with a sign before it; `container` holds both.
struct Selector
{
    QWidget *container;
    QComboBox *combo;
};
Selector selector(const QString &eticheta, Semn semn, const QString &obiect, QWidget *parent);

// A round disc with a short text, or with a sign; a sign alone.
QLabel *disc(const QString &text, const QColor &fond, const QColor &culoareText, QWidget *parent);
QLabel *discSemn(Semn semn, const QColor &fond, const QColor &culoareSemn, QWidget *parent);
QLabel *semn(Semn semn, const QColor &culoare, QWidget *parent, int marime = 22);

// A choice chip; "id" is kept as a property for whoever reads it back.
QPushButton *chip(const QString &text, const QColor &fond, const QColor &culoareText, bool selectat, int id,
                  QWidget *parent, int marime = 11);

// A sheet that rises from the bottom of the window, with rounded top corners.
class Foaie final : public QDialog
{
public:
    explicit Foaie(QWidget *host);
    QVBoxLayout *continut() const { return m_continut; }
    void deschide();

private:
    QVBoxLayout *m_continut;
};

QLabel *titluFoaie(const QString &text, QWidget *parent);
QLabel *textGri(const QString &text, QWidget *parent, qreal pt = 11);
QPushButton *butonSterge(const QString &text, QWidget *parent);

// Sends one save or delete and reports it along the bottom of `host`: after a save a
// green bar with the reply's text, after a delete one in the default colour, and on
// failure a red "Eroare: " and the error; `dupa` runs after a success only.
void trimite(QWidget *host, std::function<QCoro::Task<QString>()> apel, bool stergere, std::function<void()> dupa);

// The red message of the exam-mark screens.
void snackEroare(QWidget *host, const QString &text, int ms = 4000);

} // namespace examene_ui
