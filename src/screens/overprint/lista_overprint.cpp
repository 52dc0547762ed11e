/*
 * Builds the widgets that the list screens share: the head with its two rows, the session filter
 * and a stacked body showing one of four pages. Data comes in through `arata` and `seteaza` and
 * goes out as signals. The body turns a card's row number back into its record through
 * `m_randuri`, and the filter turns a combo index into an optional session. Whether a load is
 * running or has failed is not remembered here: the caller passes it on each call.
 */
#include "screens/overprint/lista_overprint.h"

#include "widgets/bara_ecran.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values are the page indices of the stack, so their order must match the addWidget calls in
// the constructor below: 0 loading, 1 error, 2 list, 3 empty.
enum class PaginaListaOverprint { Incarcare, Eroare, Lista, Gol };

} // namespace

CorpListaOverprint::CorpListaOverprint(const QString &numeEroare, const QString &textGol, const QString &numeGol,
                                       QWidget *parent)
    : QStackedWidget(parent)
{
    auto *inc = new QWidget(this);
    auto *il = new QVBoxLayout(inc);
    auto *bar = new QProgressBar(inc);
    // A range of 0 to 0 makes Qt draw a busy bar with no known end.
    bar->setRange(0, 0);
    bar->setMaximumWidth(200);
    il->addWidget(bar, 0, Qt::AlignCenter);
    addWidget(inc);
    m_eroare = kit::textEroareCentrat(numeEroare, this);
    addWidget(m_eroare);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaOverprint"_s);
    // The list reports only row numbers, and at() has no fallback, so `m_randuri` must stay
    // aligned with the cards on show.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { Q_EMIT deschis(m_randuri.at(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand, const QString &cheie) { Q_EMIT actiune(m_randuri.at(rand), cheie); });
    addWidget(m_lista);
    auto *gol = kit::mesajCentrat(textGol, numeGol, this);
    addWidget(gol);
}

// Loading wins over an error, and an error over the rows. The three early returns leave both
// `m_randuri` and the cards untouched, so the hidden list still matches its records.
void CorpListaOverprint::arata(bool incarca, const QString &eroare, const QList<QJsonObject> &randuri, const Card &card)
{
    if (incarca) {
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Incarcare));
        return;
    }
    if (!eroare.isEmpty()) {
        m_eroare->setText(eroare);
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Eroare));
        return;
    }
    if (randuri.isEmpty()) {
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Gol));
        return;
    }
    // Stored before the cards are set, so a signal raised meanwhile already finds its record. The
    // cards are appended in the same order: card n belongs to record n.
    m_randuri = randuri;
    QList<kit::RandCard> carduri;
    carduri.reserve(randuri.size());
    for (const QJsonObject &r : randuri)
        carduri.append(card(r));
    m_lista->setRanduri(std::move(carduri));
    m_lista->arataRanduri();
    setCurrentIndex(static_cast<int>(PaginaListaOverprint::Lista));
}

// Expects the caller to have filled `r.actiuni` already: the loop below only marks the buttons it
// finds, and one added afterwards would keep its own disc setting.
void cardOverprint(kit::RandCard &r, const QString &linie, bool cnpValid, const QString &goluri)
{
    r.subtitlu = linie;
    r.marimeSubtitlu = 11;
    r.iconSubtitlu = cnpValid ? u"check"_s : u"error"_s;
    r.culoareIconSubtitlu = cnpValid ? QColor(0xFF388E3C) : QColor(0xFFD32F2F);
    r.culoareSubtitlu = cnpValid ? QColor(0xFF424242) : QColor(0xFFD32F2F);
    r.latimeActiune = 50;
    for (kit::ActiuneRand &a : r.actiuni)
        a.disc = a.cheie == goluri;
}

FiltruSesiuniOverprint::FiltruSesiuniOverprint(const QString &nume, QWidget *parent) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *cal = new QLabel(this);
    cal->setPixmap(kit::pixmapPictograma(u"calendar_month"_s, Qt::gray, 18));
    // The icon stands for the session the combo filters by, beside which it sits.
    cal->setToolTip(u"Sesiunea"_s);
    l->addWidget(cal);
    l->addSpacing(4);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(nume);
    m_combo->setPlaceholderText(u"Sesiunea"_s);
    // `activated` fires on a user's choice only, so refilling the combo in `seteaza` sends nothing
    // back and cannot start a load. Index 0 is the "all" entry and becomes nullopt.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        Q_EMIT aleasa(index <= 0 ? std::nullopt : std::optional<QString>(m_combo->itemText(index)));
    });
    l->addWidget(m_combo);
}

// Refills the combo and restores the choice. With sessions A and B and B chosen, indexOf gives 1
// and the combo index is 2, since "all" holds row 0. A choice no longer listed gives -1, so 0: the
// combo then shows "all".
void FiltruSesiuniOverprint::seteaza(const QStringList &sesiuni, const std::optional<QString> &aleasa)
{
    setVisible(!sesiuni.isEmpty());
    m_combo->clear();
    m_combo->addItem(u"Toate sesiunile"_s);
    m_combo->addItems(sesiuni);
    m_combo->setCurrentIndex(aleasa ? static_cast<int>(sesiuni.indexOf(*aleasa)) + 1 : 0);
}

// The place is looked up on each call, so filters keep the order in which they are added: with the
// search at 0, the sessions at 1 and the switch at 2, the first goes in at 2 and the next at 3.
void AntetListaOverprint::adaugaFiltru(QWidget *filtru)
{
    rand2->insertWidget(rand2->indexOf(majuscule), filtru);
}

// Installs its own layout on `ecran`, which must not have one yet. The returned struct only
// borrows its pointers: the widgets belong to the screen and go with it.
AntetListaOverprint construiesteAntetOverprint(QWidget *ecran, const NumeAntetOverprint &nume)
{
    AntetListaOverprint a;
    auto bara = kit::baraEcran(nume.titlu, ecran);
    a.comune = kit::butonBaraPictograma(nume.comuneIcon, nume.comuneTooltip, nume.comune, bara.bara);
    if (nume.comuneCuText) {
        a.comune->setText(nume.comuneTooltip);
        a.comune->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    a.reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, nume.reincarca, bara.bara);
    bara.layout->addWidget(a.comune);
    bara.layout->addWidget(a.reincarca);

    a.root = new QVBoxLayout(ecran);
    a.root->setContentsMargins(0, 0, 0, 0);
    a.root->setSpacing(0);
    a.root->addWidget(bara.bara);

    // The screen's rows keep their controls apart; the page's column has no spacing of its own.
    a.rand1 = new QHBoxLayout;
    a.rand1->setContentsMargins(12, 8, 12, 4);
    a.rand1->setSpacing(8);
    a.antet = new QLabel(ecran);
    a.antet->setObjectName(nume.antet);
    // The header's text is shown literally, never read as markup.
    a.antet->setTextFormat(Qt::PlainText);
    a.antet->setStyleSheet(u"font-weight: bold;"_s);
    a.rand1->addWidget(a.antet, 1);
    auto *eticheta = new QLabel(u"Sesiunea"_s, ecran);
    a.rand1->addWidget(eticheta);
    a.rand1->addSpacing(8);
    a.sesiune = new QLineEdit(ecran);
    // Ties the label to the field, so that assistive technology can name it.
    eticheta->setBuddy(a.sesiune);
    a.sesiune->setObjectName(nume.sesiune);
    a.sesiune->setPlaceholderText(nume.sesiunePlaceholder);
    a.sesiune->setFixedWidth(170);
    a.rand1->addWidget(a.sesiune);
    a.root->addLayout(a.rand1);

    a.rand2 = new QHBoxLayout;
    a.rand2->setContentsMargins(12, 4, 12, 8);
    a.rand2->setSpacing(8);
    a.cautare = new QLineEdit(ecran);
    a.cautare->setObjectName(nume.cautare);
    a.cautare->setPlaceholderText(u"Caută nume / CNP…"_s);
    a.cautare->addAction(kit::pictograma(u"search"_s, Qt::gray, 18), QLineEdit::LeadingPosition);
    a.rand2->addWidget(a.cautare, 1);
    a.sesiuni = new FiltruSesiuniOverprint(nume.filtruSesiune, ecran);
    a.rand2->addWidget(a.sesiuni);
    a.majuscule = new QPushButton(u"MAJUSCULE la tipărire"_s, ecran);
    a.majuscule->setObjectName(nume.majuscule);
    // Only the look and the on/off behaviour are set here; saving the flag is left to whoever
    // connects to the button.
    a.majuscule->setCheckable(true);
    kit::cipInCuloare(a.majuscule, QColor(0xFF3F51B5));   // indigo when on, as its notices
    a.rand2->addWidget(a.majuscule);
    a.root->addLayout(a.rand2);
    a.root->addWidget(kit::linieSeparare(ecran));
    return a;
}
