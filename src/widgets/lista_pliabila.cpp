/*
 * Keeps folding cards in line with a band of titles above them. The constructor lays out the band
 * from the column list, and each refill through setLinii gives the cards' trailing cells the same
 * widths and their arrows the same room, so both halves read the one list fixed at construction.
 * The scrolled lines and the empty text share the space under the band, and a refill shows one or
 * the other. Keys pressed on a card's arrow come through the event filter, which finds the line by
 * looking that arrow up in m_linii.
 */
#include "widgets/lista_pliabila.h"

#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The card's header keeps 12 before its texts and 8 after its arrow, inside the card's frame.
constexpr int kStangaAntet = 12;
constexpr int kDreaptaAntet = 8;

// The style decides how wide a styled panel's frame is, so it is measured on a throwaway frame
// rather than written as a number.
int latimeChenar()
{
    QFrame proba;
    proba.setFrameShape(QFrame::StyledPanel);
    return proba.frameWidth();
}

// A blank of that width; a spacer would take no layout spacing beside it and shift the columns.
QWidget *loc(int latime, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setFixedWidth(latime);
    return w;
}

} // namespace

ListaPliabila::ListaPliabila(QList<ColoanaBanda> coloane, int latimeSageata, QWidget *parent)
    : QWidget(parent), m_coloane(std::move(coloane)), m_latimeSageata(latimeSageata)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    m_banda = new QWidget(this);
    m_banda->setObjectName(u"bandaColoane"_s);
    m_banda->setAttribute(Qt::WA_StyledBackground);
    suprafata(m_banda, Suprafata::neutru);
    auto *rand = new QHBoxLayout(m_banda);
    const int chenar = latimeChenar();
    // The frame's width is added on both sides so that the titles start where the texts inside the
    // framed cards do: with a frame of 1 the margins are 13 on the left and 9 on the right.
    rand->setContentsMargins(kStangaAntet + chenar, 6, kDreaptaAntet + chenar, 6);
    for (const ColoanaBanda &c : std::as_const(m_coloane)) {
        auto *titlu = new QLabel(c.titlu, m_banda);
        titlu->setObjectName(u"titluColoana"_s);
        titlu->setAlignment(c.aliniere);
        fontLaMarime(titlu, 12.5, Greutate::bold);
        if (c.latime > 0)
            titlu->setFixedWidth(c.latime);
        // Only a column without a width stretches; it takes whatever the fixed ones and the
        // arrow's blank leave.
        rand->addWidget(titlu, c.latime > 0 ? 0 : 1);
    }
    rand->addWidget(loc(m_latimeSageata, m_banda));
    col->addWidget(m_banda);

    m_zona = zonaDerulata(this);
    m_zona->setObjectName(u"liniiPliabile"_s);
    auto *pagina = new QWidget(m_zona);
    m_coloana = new QVBoxLayout(pagina);
    m_coloana->setContentsMargins(0, 0, 0, 0);
    m_coloana->setSpacing(4);
    // This stretch holds the cards at the top and stays the layout's last item: setLinii counts on
    // it both when it empties the column and when it inserts.
    m_coloana->addStretch();
    m_zona->setWidget(pagina);
    col->addWidget(m_zona, 1);

    m_gol = mesajCentrat(QString(), u"golLinii"_s, this);
    m_gol->hide();
    col->addWidget(m_gol, 1);
}

void ListaPliabila::setLinii(QList<Linie> linii, const QString &gol)
{
    // The list is emptied before the cards go, so a key that reaches an outgoing card's arrow
    // matches no line in the event filter.
    m_linii.clear();
    // Lines that go while one of their own buttons is being clicked: the card goes later.
    while (m_coloana->count() > 1) {
        QLayoutItem *it = m_coloana->takeAt(0);
        if (QWidget *w = it->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands the layout item to the caller; deleting it does not delete the card, which
        // waits for the event loop.
        delete it;
    }
    for (Linie &l : linii) {
        auto *card = new CardPliabil(l.titlu, l.subtitlu, std::move(l.corp), false, m_zona->widget());
        card->setObjectName(u"liniePliabila"_s);
        card->titlu()->setStyleSheet(QString());
        fontLaMarime(card->titlu(), 13);
        card->subtitlu()->setStyleSheet(QString());
        ton(card->subtitlu(), Ton::secundar);
        fontLaMarime(card->subtitlu(), 11);
        auto *celule = new QWidget;
        auto *rand = new QHBoxLayout(celule);
        rand->setContentsMargins(0, 0, 0, 0);
        // Counts the fixed columns alone, since the caller gives no cell for the free one. With
        // widths 0, 90 and 60 and a single cell, that cell lands in the 90 column and a blank of
        // 60 follows, so the columns still line up.
        qsizetype k = 0;
        for (const ColoanaBanda &c : std::as_const(m_coloane)) {
            if (c.latime <= 0)
                continue;
            if (k < l.celule.size()) {
                QWidget *w = l.celule.at(k);
                w->setFixedWidth(c.latime);
                if (auto *et = qobject_cast<QLabel *>(w))
                    et->setAlignment(c.aliniere);
                rand->addWidget(w);
            } else {
                rand->addWidget(loc(c.latime, celule));
            }
            ++k;
        }
        card->setCapat(celule);
        card->setLatimeSageata(m_latimeSageata);
        card->sageata()->installEventFilter(this);
        card->setDeschis(l.deschis);
        // The last index is the stretch's, so each card goes in just before it and the lines keep
        // the caller's order.
        m_coloana->insertWidget(m_coloana->count() - 1, card);
        m_linii.append(card);
    }
    m_gol->setText(gol);
    m_gol->setVisible(m_linii.isEmpty());
    m_zona->setVisible(!m_linii.isEmpty());
}

// Returning true keeps the key from the arrow button. Space is not taken here and goes on to the
// button itself. An object that is no line's arrow leaves `i` at the list's size and falls through
// to the base class.
bool ListaPliabila::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        qsizetype i = 0;
        while (i < m_linii.size() && m_linii.at(i)->sageata() != obj)
            ++i;
        if (i < m_linii.size()) {
            const int tasta = static_cast<QKeyEvent *>(event)->key();
            if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
                m_linii.at(i)->setDeschis(!m_linii.at(i)->deschis());
                return true;
            }
            if (tasta == Qt::Key_Down || tasta == Qt::Key_Up) {
                // At either end the focus stays: a button would pass it on to the next control.
                const qsizetype alta = tasta == Qt::Key_Down ? i + 1 : i - 1;
                // With three lines, Down on the last gives 3, which is out of range: nothing
                // moves, yet the key is still consumed.
                if (alta >= 0 && alta < m_linii.size()) {
                    m_linii.at(alta)->sageata()->setFocus(Qt::TabFocusReason);
                    m_zona->ensureWidgetVisible(m_linii.at(alta), 0, 0);
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, event);
}

} // namespace kit
