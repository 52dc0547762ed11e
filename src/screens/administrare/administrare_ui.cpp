/*
 * Builds the shared pieces of the administration screens: text lines, styled buttons, dividers, a
 * scrolling column of rows, a page with a pupil list, and a yes/no dialog. The builders keep no
 * state and hand back raw pointers that belong to the Qt parent passed in, so callers must not
 * delete them separately. Several are used in pairs: `lista` makes a column that `adaugaRand`
 * fills row by row, and `paginaLista` makes a page once that `arataRanduri` refills as often as
 * needed. Outlined and plain buttons both go through `stilButon`, so a change there reaches them
 * together.
 */
#include "screens/administrare/administrare_ui.h"

#include "widgets/comutator.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace admin_ui {

QLabel *centrat(const QString &t, QWidget *parent, const QString &nume)
{
    QLabel *l = kit::textSimplu(t, parent, u"color:#9E9E9E;"_s, nume);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *buton(const QString &t, const QString &nume, QWidget *parent, const QString &stil)
{
    auto *b = new QPushButton(t, parent);
    stilButon(b, nume, stil);
    return b;
}

// An empty `stil` leaves the look to the theme through the "role" property; otherwise the given
// stylesheet is used and no role is set. Auto-default is off so that Enter in a dialog does not
// press whichever button happens to have focus.
void stilButon(QPushButton *b, const QString &nume, const QString &stil)
{
    b->setObjectName(nume);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    if (stil.isEmpty())
        b->setProperty("role", u"flat"_s);   // a text button, as the theme draws it
    else
        b->setStyleSheet(stil);
}

QPushButton *butonPlin(const QString &t, const QString &nume, const QColor &fond, QWidget *parent)
{
    // The theme's filled button in the module's colour: the one height beside the others.
    auto *b = new QPushButton(t, parent);
    b->setObjectName(nume);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    kit::butonInCuloare(b, fond);
    return b;
}

QPushButton *butonContur(const QString &t, const QString &nume, const QString &icon, const QColor &culoare,
                         QWidget *parent)
{
    auto *b = new QPushButton(t, parent);
    inContur(b, nume, icon, culoare);
    return b;
}

void inContur(QPushButton *b, const QString &nume, const QString &icon, const QColor &culoare)
{
    stilButon(b, nume,
              u"QPushButton{background:white;color:%1;border:1px solid %1;border-radius:4px;"
              u"padding:4px 12px;min-height:28px;min-width:0;}"
              u"QPushButton:disabled{color:#BDBDBD;border-color:#E0E0E0;}"_s.arg(culoare.name()));
    if (!icon.isEmpty())
        b->setIcon(kit::pictograma(icon, culoare, 18));
}

// Whether the ring is showing is read from the button's direct children, not from a flag, so
// repeated calls are harmless. A second "on" call changes nothing; a second "off" call still
// updates the label.
void inelInLocEticheta(QPushButton *buton, bool activ, const QString &eticheta)
{
    const bool areInel = buton->findChild<kit::InelProgres *>(u"inelProgres"_s, Qt::FindDirectChildrenOnly);
    if (activ == areInel) {
        if (!activ)
            buton->setText(eticheta);
        return;
    }
    if (activ) {
        // The old minimum is stored before it is raised, and the width is read before the text
        // goes. A button 120 px wide with minimum 0 is held at 120 while the ring turns, then gets
        // its 0 back.
        buton->setProperty("latimeInainteDeInel", buton->minimumWidth());
        buton->setMinimumWidth(std::max(buton->minimumWidth(), buton->width()));
        buton->setText(QString());
    } else {
        buton->setMinimumWidth(buton->property("latimeInainteDeInel").toInt());
        buton->setText(eticheta);
    }
    kit::inelInButon(buton, activ, 16, Qt::white);
}

QCheckBox *comutator(const QString &nume, QWidget *parent)
{
    auto *c = new kit::Comutator(parent);
    c->setObjectName(nume);
    return c;
}

QFrame *linie(QWidget *parent)
{
    auto *f = kit::linieSeparare(parent);
    return f;
}

QWidget *incarcare(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"incarcare"_s);
    auto *l = new QVBoxLayout(w);
    auto *bara = new QProgressBar(w);
    // Equal minimum and maximum of zero make Qt draw a busy bar with no percentage.
    bara->setRange(0, 0);
    bara->setTextVisible(false);
    bara->setFixedSize(160, 6);
    l->addStretch(1);
    l->addWidget(bara, 0, Qt::AlignCenter);
    l->addStretch(1);
    return w;
}

Lista lista(QWidget *parent)
{
    auto *zona = new QScrollArea(parent);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *interior = new QWidget(zona);
    auto *randuri = new QVBoxLayout(interior);
    randuri->setContentsMargins(12, 0, 12, 12);
    randuri->setSpacing(0);
    zona->setWidget(interior);
    return {zona, interior, randuri};
}

// The divider goes in before each row but the first, so none hangs at the top or bottom: three
// rows give five layout items.
void adaugaRand(const Lista &l, QWidget *rand)
{
    if (l.randuri->count() > 0)
        l.randuri->addWidget(linie(l.interior));
    l.randuri->addWidget(rand);
}

QLabel *pozitie(int index, QWidget *parent)
{
    QLabel *l = kit::textSimplu(QString::number(index + 1) + u"."_s, parent, u"color:#9E9E9E;"_s);
    l->setFixedWidth(32);
    return l;
}

kit::RandCard randPozitie(int index)
{
    kit::RandCard r;
    r.insigna = QString::number(index + 1) + u"."_s;
    r.fondInsigna = Qt::transparent;
    r.textInsigna = QColor(0xFF9E9E9E);
    return r;
}

PaginaLista paginaLista(QWidget *parent)
{
    PaginaLista p;
    p.pagina = new QWidget(parent);
    auto *l = new QVBoxLayout(p.pagina);
    l->setContentsMargins(0, 8, 0, 0);
    p.antet = new QHBoxLayout;
    p.antet->setContentsMargins(12, 0, 12, 0);
    l->addLayout(p.antet);
    l->addWidget(linie(p.pagina));
    // The empty notice and the list share the same stretch, because `arataRanduri` shows exactly
    // one of them. Call it before the page is shown, or both are visible.
    p.gol = centrat(u"Nu sunt elevi în această clasă."_s, p.pagina, u"faraElevi"_s);
    l->addWidget(p.gol, 1);
    p.lista = new kit::ListaCarduri(p.pagina);
    p.lista->setObjectName(u"listaElevi"_s);
    p.lista->setAccessibleName(u"Elevi"_s);
    p.lista->setContentsMargins(12, 0, 12, 12);
    l->addWidget(p.lista, 1);
    return p;
}

void arataRanduri(const PaginaLista &pagina, QList<kit::RandCard> randuri)
{
    // Emptiness is read first, since the rows are moved away on the next line.
    const bool gol = randuri.isEmpty();
    pagina.lista->setRanduri(std::move(randuri));
    pagina.lista->arataRanduri();
    pagina.gol->setVisible(gol);
    pagina.lista->setVisible(!gol);
}

// The texts and the colour are taken by value: this is a coroutine, and its own copies stay valid
// while it waits for the answer. Any result other than `Accepted` gives false.
QCoro::Task<bool> confirma(QWidget *parent, QString titlu, QString t, QString textDa, QColor fondDa, QString nume)
{
    auto *d = new QDialog(parent);
    d->setObjectName(nume);
    d->setWindowTitle(titlu);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setMinimumWidth(420);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(titlu, d, u"font-size:13pt;font-weight:bold;"_s));
    l->addWidget(kit::textSimplu(t, d, {}, u"textConfirmare"_s));
    QDialogButtonBox *r = kit::subsolDialog(d, l);
    QPushButton *nu = kit::butonSubsol(r, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    QObject::connect(nu, &QPushButton::clicked, d, &QDialog::reject);
    QPushButton *da = kit::butonSubsol(r, textDa, QDialogButtonBox::AcceptRole, u"da"_s);
    kit::butonInCuloare(da, fondDa);
    QObject::connect(da, &QPushButton::clicked, d, &QDialog::accept);
    co_return co_await kit::raspunsDialog(d) == QDialog::Accepted;
}

} // namespace admin_ui
