/*
 * Supplies the pupil screens with a base class for tabs and with small builders that give labels,
 * chips and cards a common look. A tab calls paginaLista() or paginaGoala() to obtain its content
 * page, and the same call records whether that page may be reloaded. The signal
 * reincarcabilSchimbat carries the change to the one button made by reincarcareTaburi(), which
 * then asks the current tab whether to show itself.
 */
#include "screens/elev/elev_ui.h"

#include "core/app_theme.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/coloana_derulata.h"
#include "widgets/pictograme.h"
#include "widgets/prima_afisare.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace elev_ui {

TabElev::TabElev(QWidget *parent) : TabDiriginte(parent)
{
    // The reload is passed as a callback and not called here: during this base constructor a
    // virtual call cannot reach the derived tab's _load().
    kit::laPrimaAfisare(this, [this] { reincarca(); });
    // The loading and error pages offer no reload of their own on the bar.
    if (auto *pagini = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        connect(pagini, &QStackedWidget::currentChanged, this, &TabElev::reincarcabilSchimbat);
}

bool TabElev::reincarcabil() const
{
    // isVisibleTo() tells whether the page would show if the tab itself were shown, so the answer
    // also holds while the tab is in the background.
    return m_reincarcabil && paginaContinut()->isVisibleTo(this);
}

QVBoxLayout *TabElev::paginaLista(bool cuReincarcare)
{
    arataContinut();
    // The flag is stored before the signal, since listeners read it at once. The explicit signal
    // is needed because currentChanged stays silent when the content page was already the current
    // one.
    m_reincarcabil = cuReincarcare;
    Q_EMIT reincarcabilSchimbat();
    return kit::coloanaDerulata(continut(), paginaContinut(), {12, 8, 12, 24}, 1);
}

void TabElev::paginaGoala(const QString &icon, const QColor &culoare, const QString &text, const QString &subtitlu,
                          bool cuReincarcare)
{
    QVBoxLayout *l = paginaLista(cuReincarcare);
    // This stretch and the one at the end share the spare height and keep the message centred
    // vertically.
    l->addStretch(1);
    auto *semn = new QLabel(paginaContinut());
    semn->setPixmap(kit::pixmapPictograma(icon, culoare, 64));
    semn->setAlignment(Qt::AlignCenter);
    l->addWidget(semn);
    QLabel *linieText = textElev(text, paginaContinut(), 12, false, kGri.name());
    linieText->setObjectName(u"textGol"_s);
    linieText->setAlignment(Qt::AlignCenter);
    l->addWidget(linieText);
    if (!subtitlu.isEmpty()) {
        QLabel *sub = textElev(subtitlu, paginaContinut(), 10, false, kGri.name());
        sub->setAlignment(Qt::AlignCenter);
        l->addWidget(sub);
    }
    l->addStretch(1);
}

QLabel *insignaText(const QString &text, const QColor &fond, QWidget *parent, int marime)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"insigna"_s);
    // Plain text keeps names from the server literal, so a "<b>" in them is shown and not
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFixedSize(marime, marime);
    label->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(label, fond, marime);
    return label;
}

QLabel *textElev(const QString &text, QWidget *parent, int puncte, bool bold, const QString &culoare)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Zero points keeps the default size, just as an empty colour keeps the default colour below.
    if (puncte > 0)
        font.setPointSizeF(puncte);
    font.setBold(bold);
    label->setFont(font);
    if (!culoare.isEmpty())
        kit::textInCuloare(label, QColor(culoare));
    return label;
}

kit::CardPliabil *cardPliabil(QWidget *insigna, const QString &titlu, const QString &subtitlu,
                              std::function<void(QVBoxLayout *corp, QWidget *parinte)> umple, QWidget *parent)
{
    // The filler is moved into the factory, which the card keeps beyond this call, so whatever it
    // captures must outlive this function. An empty filler gives an empty body.
    auto fabrica = [umple = std::move(umple)](QWidget *card) {
        auto *corp = new QWidget(card);
        corp->setObjectName(u"corpCard"_s);
        auto *coloana = new QVBoxLayout(corp);
        coloana->setContentsMargins(16, 0, 16, 12);
        if (umple)
            umple(coloana, corp);
        return corp;
    };
    auto *card = new kit::CardPliabil(titlu, subtitlu, std::move(fabrica), false, parent);
    card->setInsigna(insigna);
    return card;
}

QFrame *linie(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setObjectName(u"despartitor"_s);
    l->setFrameShape(QFrame::HLine);
    kit::ton(l, kit::Ton::linie);
    return l;
}

QLabel *chip(const QString &text, kit::Ton ton, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"chip"_s);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Chips have a fixed text size and, unlike textElev(), no word wrap.
    font.setPointSizeF(10);
    font.setBold(bold);
    label->setFont(font);
    kit::insigna(label, ton);
    return label;
}

QTabWidget *taburiElev(QWidget *parent)
{
    auto *taburi = new kit::PaginiTaburi(kit::LocTaburi::bara, parent);
    taburi->bara()->setExpanding(true);
    return taburi;
}

QToolButton *reincarcareTaburi(QTabWidget *taburi, QWidget *bara, QHBoxLayout *rand, int loc)
{
    QToolButton *buton = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă (F5)"_s, u"reincarcaTab"_s, bara);
    rand->insertWidget(loc, buton);
    // The pointer is captured by value because the connections outlive this function. A page that
    // is not a TabElev gives null, which hides the button.
    auto tabElev = [taburi] { return qobject_cast<TabElev *>(taburi->currentWidget()); };
    auto potriveste = [buton, tabElev] {
        TabElev *tab = tabElev();
        buton->setVisible(tab && tab->reincarcabil());
    };
    QObject::connect(buton, &QToolButton::clicked, taburi, [tabElev] {
        if (TabElev *tab = tabElev())
            tab->reincarca();
    });
    QObject::connect(taburi, &QTabWidget::currentChanged, buton, potriveste);
    // Only tabs already present are connected. A signal from a background tab does no harm, as the
    // button's state is always read from the current one.
    for (int i = 0; i < taburi->count(); ++i)
        if (auto *tab = qobject_cast<TabElev *>(taburi->widget(i)))
            QObject::connect(tab, &TabElev::reincarcabilSchimbat, buton, potriveste);
    // Sets the initial visibility, before any signal has arrived.
    potriveste();
    return buton;
}


} // namespace elev_ui
