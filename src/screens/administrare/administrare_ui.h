#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit

// The small pieces that the catalogue-administration tabs, their dialogs and the own-account
// screen share. Every text is shown as plain text: server texts and pupils' names are never markup.
namespace admin_ui {

inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x2E, 0x7D, 0x32};

QLabel *centrat(const QString &text, QWidget *parent, const QString &nume);
QPushButton *buton(const QString &text, const QString &nume, QWidget *parent, const QString &stil = {});
// The look of `buton` given to a button made elsewhere (the kit's).
void stilButon(QPushButton *b, const QString &nume, const QString &stil = {});
QPushButton *butonPlin(const QString &text, const QString &nume, const QColor &fond, QWidget *parent);
QPushButton *butonContur(const QString &text, const QString &nume, const QString &icon, const QColor &culoare,
                         QWidget *parent);
// While `activ`, a small turning ring in place of the button's label (its width kept); then
// `eticheta` again.
void inelInLocEticheta(QPushButton *buton, bool activ, const QString &eticheta);
void inContur(QPushButton *b, const QString &nume, const QString &icon, const QColor &culoare);
// The on/off switch at a row's end (the kit's, as the bell screen's).
QCheckBox *comutator(const QString &nume, QWidget *parent);
QFrame *linie(QWidget *parent);
// The centred indeterminate bar of a tab that loads.
QWidget *incarcare(QWidget *parent);

// A scrolling column of rows separated by thin dividers.
struct Lista
{
    QScrollArea *zona;
    QWidget *interior;
    QVBoxLayout *randuri;
};
Lista lista(QWidget *parent);
void adaugaRand(const Lista &lista, QWidget *rand);
// "1.", "2.", … in grey, as wide for every row.
QLabel *pozitie(int index, QWidget *parent);
// A pupil's row of a list, its position ("1.", "2.", …) in grey at the start.
kit::RandCard randPozitie(int index);

// A class's pupils under a header line (the tab fills `antet`) and a divider; built once, so
// that a change keeps the reader's place in the list.
struct PaginaLista
{
    QWidget *pagina = nullptr;
    QHBoxLayout *antet = nullptr;
    QLabel *gol = nullptr;
    kit::ListaCarduri *lista = nullptr;
};
PaginaLista paginaLista(QWidget *parent);
// The rows, or "Nu sunt elevi în această clasă." when there are none.
void arataRanduri(const PaginaLista &pagina, QList<kit::RandCard> randuri);

// A yes/no question opened with open(); true only for the confirming button.
QCoro::Task<bool> confirma(QWidget *parent, QString titlu, QString text, QString textDa, QColor fondDa,
                           QString nume = QStringLiteral("confirmare"));

} // namespace admin_ui
