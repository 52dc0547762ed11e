/*
 * Lists the user's document templates and, for a school unit, those shared by other schools, with
 * actions to use, edit, download, clone or delete them. _incarca fetches one list holding both
 * sorts, and _construieste rebuilds the body for the current tab through _lista and _rand. The
 * actions that wait for an answer take their template by value, because a reload can replace the
 * list and the rows meanwhile, and they test a guarded pointer before using the screen again.
 * Deleting, cloning and changing properties end in _arataRaspuns, which shows the server's message
 * and reloads after success.
 */
#include "screens/contracte/biblioteca_mea_screen.h"

#include "core/contracte/auth_service.h"
#include "core/contracte/biblioteca_mea_logic.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/document_din_template.h"
#include "screens/contracte/editare_word.h"
#include "screens/contracte/file_picker_helper.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/confirmare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using contracte::TemplatePersonal;

namespace {

const QColor kGriTextBib{0x75, 0x75, 0x75};
const QColor kAmberBib{0xFF, 0xC1, 0x07};
const QColor kPortocaliuInchisBib{0xE6, 0x51, 0x00};

// The comparison is exact, so an extension in capitals or any unlisted one gets the grey.
QColor culoareExtensieBib(const QString &ext)
{
    if (ext == u"pdf")
        return contracte_ui::kRosu;
    if (ext == u"doc")
        return QColor(0x21, 0x96, 0xF3);
    if (ext == u"docx")
        return QColor(0x19, 0x76, 0xD2);
    return QColor(0x9E, 0x9E, 0x9E);
}

QLabel *textBib(const QString &text, const QString &stil, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Names and descriptions are data: as plain text, a name containing something like <b> is
    // shown as typed and not read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(stil);
    return l;
}

QLabel *chipBib(const QString &text, const QColor &culoare, const QString &tooltip, QWidget *parent)
{
    // The background is the text's own colour at 38 of 255, about 15 percent. For
    // kPortocaliuInchisBib that gives rgba(230,81,0,38) behind #e65100.
    auto *c = textBib(text, u"background:%1;color:%2;border-radius:8px;padding:1px 6px;font-size:8pt;font-weight:bold;"_s
                                .arg(u"rgba(%1,%2,%3,38)"_s.arg(culoare.red()).arg(culoare.green()).arg(culoare.blue()),
                                     culoare.name()),
                      parent);
    c->setToolTip(tooltip);
    return c;
}

QToolButton *butonRandBib(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                          QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setToolTip(tooltip);
    b->setIcon(kit::pictograma(icon, culoare, 20));
    b->setAutoRaise(true);
    return b;
}

// One line cut with an ellipsis at the label's width.
class EtichetaTaiataBib final : public QLabel
{
public:
    EtichetaTaiataBib(const QString &text, QWidget *parent) : QLabel(parent), m_text(text)
    {
        setTextFormat(Qt::PlainText);
        // The tooltip holds the whole text, which the label itself may show cut.
        setToolTip(kit::tooltipSimplu(text));
        setMinimumWidth(40);
        // Ignored sideways, so a long text does not widen the row; the label takes the room left
        // over, but not under 40 pixels.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }
    QString textIntreg() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from m_text and not from the text on display, so that widening the window brings
        // back the words lost earlier. The changed text does not alter the width either, thanks to
        // the Ignored policy.
        setText(fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

} // namespace

BibliotecaMeaScreen::BibliotecaMeaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"bibliotecaMeaScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *sus = new QHBoxLayout;
    sus->setContentsMargins(8, 4, 8, 0);
    m_taburi = new QTabBar(this);
    m_taburi->setObjectName(u"taburiBiblioteca"_s);
    m_taburi->setDrawBase(false);
    m_taburi->setExpanding(false);
    // The bold selected label is wider than Qt measures it: room for both, no scroll arrows.
    m_taburi->setUsesScrollButtons(false);
    m_taburi->setStyleSheet(
        u"QTabBar::tab{color:#5C6BC0;font-size:13pt;padding:8px 16px;border:none;border-bottom:3px solid transparent;}"
        "QTabBar::tab:selected{color:#3F51B5;font-weight:bold;border-bottom:3px solid #3F51B5;}"_s);
    m_taburi->addTab(kit::pictograma(u"folder"_s, contracte_ui::kIndigo, 18), u"Biblioteca mea"_s);
    // Decided once: a school unit also sees what other schools share.
    if (_eScoala())
        m_taburi->addTab(kit::pictograma(u"school"_s, contracte_ui::kIndigo, 18), u"Bibliotecă școli"_s);
    // The bar takes the row's width, so that the theme's wider tabs are never clipped.
    m_taburi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sus->addWidget(m_taburi, 1);
    auto *reincarca = butonRandBib(u"refresh"_s, contracte_ui::kIndigo, u"Reîncarcă"_s, u"reincarcaBiblioteca"_s, this);
    connect(reincarca, &QToolButton::clicked, this, [this] {
        // The empty own tab has nothing to pull down.
        const bool golPropriu = m_taburi->currentIndex() == 0
                                && std::none_of(m_templateuri.cbegin(), m_templateuri.cend(),
                                                [](const TemplatePersonal &t) { return t.estePropriu(); });
        if (!golPropriu)
            kit::ruleazaFundal(_incarca());
    });
    sus->addWidget(reincarca);
    root->addLayout(sus);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    kit::ton(linie, kit::Ton::linie);
    root->addWidget(linie);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_corp, 1);
    // Connected after the tabs are added, because the first addTab already changes the current
    // index, and m_corp did not exist then.
    connect(m_taburi, &QTabBar::currentChanged, this, [this] { _construieste(); });
    _construieste();
    kit::ruleazaFundal(_incarca());
}

BibliotecaMeaScreen::~BibliotecaMeaScreen() = default;

// Asks the session at each call and answers no when there is no subscriber, so the result can
// differ from the one that decided the tabs.
bool BibliotecaMeaScreen::_eScoala() const
{
    const std::optional<Abonat> abonat = contracte::AuthService::abonat();
    return abonat && abonat->esteUnitateScolara;
}

QCoro::Task<> BibliotecaMeaScreen::_incarca()
{
    QPointer<BibliotecaMeaScreen> self(this);
    // Numbers the requests so that only the newest may write. If request 1 is still waiting when 2
    // starts, m_cerere is 2; the answer to 1 is then dropped and the loading page stays for 2.
    const int cerere = ++m_cerere;
    m_loading = true;
    // Swaps the list for the loading page at once, which also stores the scroll position before
    // the old list goes.
    _construieste();
    std::optional<QList<TemplatePersonal>> lista;
    try {
        lista = co_await contracte::TemplateUriService::list();
    } catch (const std::exception &) {
        // An unreadable list keeps what was shown.
    }
    // The pointer is tested before the number, since m_cerere belongs to a screen that may have
    // been deleted.
    if (!self || cerere != m_cerere)
        co_return;
    if (lista)
        m_templateuri = *lista;
    // Cleared after a failure too; the redraw then shows the earlier templates again.
    m_loading = false;
    _construieste();
}

// Stores the scroll position under the tab written on the old list, not under the current index:
// when the user switches tabs, the index has already changed by the time this runs. The loading
// and empty pages have no such list, so the positions kept earlier stay as they are.
void BibliotecaMeaScreen::_construieste()
{
    // Each tab comes back where it was left.
    if (auto *vechi = findChild<QScrollArea *>(u"listaBiblioteca"_s))
        m_scroll[vechi->property("tab").toInt()] = vechi->verticalScrollBar()->value();
    kit::goleste(m_corp);
    // Holds for both tabs: switching during a load shows the loading page there as well.
    if (m_loading) {
        m_corp->addWidget(kit::paginaIncarcare(this));
        return;
    }
    m_corp->addWidget(_lista(m_taburi->currentIndex() == 0));
}

QWidget *BibliotecaMeaScreen::_lista(bool proprii)
{
    // Both tabs draw from the same list; the flag picks which templates are taken and how they are
    // grouped.
    const QList<contracte::GrupTemplate> grupe =
        proprii ? contracte::grupeazaProprii(m_templateuri) : contracte::grupeazaPartajate(m_templateuri);
    // The empty page has no scroll area, so _construieste finds no position to store when it is
    // replaced.
    if (grupe.isEmpty()) {
        auto *gol = new QWidget(this);
        gol->setObjectName(proprii ? u"golBibliotecaMea"_s : u"golBibliotecaScoli"_s);
        auto *l = new QVBoxLayout(gol);
        l->addStretch(1);
        auto *ic = new QLabel(gol);
        ic->setAlignment(Qt::AlignCenter);
        ic->setPixmap(proprii ? kit::pixmapPictograma(u"folder_special"_s, QColor(0xBD, 0xBD, 0xBD), 72)
                              : kit::pixmapPictograma(u"school"_s, QColor(0xFF, 0xD5, 0x4F), 72));
        l->addWidget(ic);
        auto *titlu = textBib(proprii ? u"Biblioteca ta e goală"_s : u"Nicio școală nu a partajat încă template-uri"_s,
                              u"font-size:14pt;font-weight:bold;"_s, gol);
        titlu->setAlignment(Qt::AlignCenter);
        l->addWidget(titlu);
        auto *text = textBib(
            proprii ? u"Mergi la „Bibliotecă\" și apasă „Adaugă în biblioteca mea\" pe template-urile care îți trebuie.\n\n"
                      "Pentru template-uri noi care lipsesc, trimite o solicitare prin formularul de contact din meniul principal VERIDAN3."_s
                    : u"Când alte unități școlare abonate vor bifa „Partajat cu alte școli\" pe template-urile lor, le vei vedea aici."_s,
            u"color:#757575;"_s, gol);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        l->addWidget(text);
        l->addStretch(2);
        return gol;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"listaBiblioteca"_s);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read back by _construieste, which must know which tab this list was built for.
    scroll->setProperty("tab", proprii ? 0 : 1);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *l = new QVBoxLayout(lista);
    l->setContentsMargins(12, 12, 20, 12);
    l->setSpacing(10);
    for (const contracte::GrupTemplate &g : grupe) {
        // Captured by value below, so the card's body does not depend on grupe, which ends with
        // this method.
        const QList<TemplatePersonal> templateuri = g.templateuri;
        const QString subtitlu =
            QString::number(templateuri.size()) + (proprii ? u" template-uri"_s : u" template-uri partajate"_s);
        auto *card = new kit::CardPliabil(
            g.titlu, subtitlu,
            [this, templateuri, proprii](QWidget *parent) {
                auto *corp = new QWidget(parent);
                auto *cl = new QVBoxLayout(corp);
                cl->setContentsMargins(0, 0, 0, 0);
                cl->setSpacing(0);
                for (const TemplatePersonal &t : templateuri)
                    cl->addWidget(_rand(t, proprii, corp));
                return corp;
            },
            true, lista);
        card->setObjectName(proprii ? u"grupPropriu"_s : u"grupScoala"_s);
        card->titlu()->setStyleSheet(u"font-weight:bold;"_s);
        auto *ic = new QLabel(card);
        ic->setPixmap(proprii ? kit::pixmapPictograma(u"folder"_s, contracte_ui::kIndigo, 22)
                              : kit::pixmapPictograma(u"school"_s, kAmberBib, 22));
        // The card gives out its title label, and the header row is reached through that label's
        // parent.
        card->titlu()->parentWidget()->layout()->setContentsMargins(8, 4, 8, 4);
        if (auto *antet = qobject_cast<QHBoxLayout *>(card->titlu()->parentWidget()->layout()))
            antet->insertWidget(0, ic);
        l->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading over the
    // page.
    l->addStretch(1);
    scroll->setWidget(lista);
    const int tab = proprii ? 0 : 1;
    QPointer<QScrollArea> p(scroll);
    // Waits for the event loop: until the content is laid out the bar's range is too short, and a
    // stored value of 400 would be cut down to it. With scroll as the context, the call is dropped
    // if the list is gone by then.
    QTimer::singleShot(0, scroll, [this, p, tab] {
        if (p)
            p->verticalScrollBar()->setValue(m_scroll[tab]);
    });
    return scroll;
}

QWidget *BibliotecaMeaScreen::_rand(const TemplatePersonal &t, bool propriu, QWidget *parent)
{
    // Decides four things in the row: the tinted background, the icon in place of the extension,
    // the title's colour and the chip next to it.
    const bool contractLike = contracte::esteContractLike(t.tip);
    auto *rand = new QFrame(parent);
    rand->setObjectName(u"randTemplate"_s);
    // The rows share one object name, so the id tells them apart.
    rand->setProperty("templateId", t.id);
    // The selector names the frame, so the background does not spread to the labels and buttons
    // inside.
    rand->setStyleSheet(contractLike ? u"QFrame#randTemplate{background:#FFF3E0;border-radius:6px;}"_s
                                     : u"QFrame#randTemplate{background:transparent;}"_s);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(8, 6, 4, 6);
    auto *badge = new QLabel(rand);
    badge->setObjectName(u"badgeTemplate"_s);
    badge->setFixedSize(52, 40);
    badge->setAlignment(Qt::AlignCenter);
    if (contractLike) {
        // The clipboard sign as an icon: not every system has a font with the emoji.
        badge->setPixmap(kit::pixmapPictograma(u"content_paste"_s, kPortocaliuInchisBib, 22));
        badge->setToolTip(u"📋"_s);
        badge->setStyleSheet(u"background:#FFCC80;border-radius:8px;"_s);
    } else {
        // The same tint as in chipBib: the colour of the extension on itself at 38 of 255.
        const QColor c = culoareExtensieBib(t.extensie());
        badge->setText(t.extensie().toUpper());
        badge->setStyleSheet(u"background:%1;color:%2;border-radius:8px;font-size:11pt;font-weight:bold;"_s.arg(
            u"rgba(%1,%2,%3,38)"_s.arg(c.red()).arg(c.green()).arg(c.blue()), c.name()));
    }
    l->addWidget(badge);

    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto *linieTitlu = new QHBoxLayout;
    auto *titlu = textBib(t.denumire, contractLike ? u"font-weight:500;color:#E65100;"_s : u"font-weight:500;"_s, rand);
    titlu->setObjectName(u"numeTemplate"_s);
    linieTitlu->addWidget(titlu);
    // A contract-like template whose type is not exactly "contract" gets the second label.
    if (contractLike)
        linieTitlu->addWidget(chipBib(t.tip == u"contract" ? u"CONTRACT"_s : u"ACT ADIȚIONAL"_s, kPortocaliuInchisBib,
                                      u"Generarea acestui template necesită SELECȚIA unui client/cadru din lista Clienți"_s,
                                      rand));
    // Shown on own rows alone, where it reminds the user which templates they have opened to
    // others.
    if (propriu && t.partajatUnitatiScolare) {
        QLabel *chip = chipBib(u"🏫 Partajat"_s, QColor(0xFF, 0x8F, 0x00),
                               u"Acest template e vizibil tuturor unităților școlare abonate"_s, rand);
        chip->setObjectName(u"chipPartajat"_s);
        linieTitlu->addWidget(chip);
    }
    linieTitlu->addStretch(1);
    texte->addLayout(linieTitlu);
    // A missing description and an empty one both leave the line out, so the row stays lower.
    if (t.descriere && !t.descriere->isEmpty())
        texte->addWidget(new EtichetaTaiataBib(*t.descriere, rand));
    // An empty result adds no label, which would otherwise leave a gap under the title.
    if (const QString fisier = contracte::linieFisierTemplate(t); !fisier.isEmpty()) {
        auto *f = new EtichetaTaiataBib(fisier, rand);
        f->setObjectName(u"fisierTemplate"_s);
        kit::ton(f, kit::Ton::secundar);
        f->setStyleSheet(u"font-size:9pt;"_s);
        texte->addWidget(f);
    }
    l->addLayout(texte, 1);

    auto *foloseste = butonRandBib(u"add_circle"_s, contracte_ui::kVerde, u"Folosește (creează document)"_s,
                                   u"folosesteTemplate"_s, rand);
    // The handlers here capture a copy of the template: t is a reference, and the row outlives the
    // list it came from.
    connect(foloseste, &QToolButton::clicked, this, [this, t] { _foloseste(t); });
    l->addWidget(foloseste);
    // Editing in Word is offered for own templates; a shared one gets the clone button below
    // instead, which makes an own copy that can be edited.
    if (propriu) {
        auto *word = butonRandBib(u"description"_s, contracte_ui::kIndigo, u"Editează în Word"_s, u"editeazaWord"_s, rand);
        connect(word, &QToolButton::clicked, this, [this, t] { kit::ruleazaFundal(_editeaza(t)); });
        l->addWidget(word);
    }
    auto *descarca = butonRandBib(u"download"_s, kGriTextBib, u"Descarcă"_s, u"descarcaTemplate"_s, rand);
    connect(descarca, &QToolButton::clicked, this, [this, t] { kit::ruleazaFundal(_descarca(t)); });
    l->addWidget(descarca);
    if (propriu) {
        auto *meniu = butonRandBib(u"more_vert"_s, kGriTextBib, QString(), u"meniuTemplate"_s, rand);
        // The button has no action of its own, so a press opens the menu straight away.
        meniu->setPopupMode(QToolButton::InstantPopup);
        auto *m = new QMenu(meniu);
        m->addAction(kit::pictograma(u"edit"_s, contracte_ui::kIndigo, 18), u"Proprietăți generale"_s, this,
                     [this, t] { kit::ruleazaFundal(_editeazaMeta(t)); })
            ->setObjectName(u"proprietatiTemplate"_s);
        m->addAction(kit::pictograma(u"delete"_s, contracte_ui::kRosu, 18), u"Șterge"_s, this,
                     [this, t] { kit::ruleazaFundal(_sterge(t)); })
            ->setObjectName(u"stergeTemplate"_s);
        // setMenu does not take ownership; the menu goes away with the button because the button
        // is its parent.
        meniu->setMenu(m);
        l->addWidget(meniu);
    } else {
        auto *cloneaza = butonRandBib(u"content_copy"_s, contracte_ui::kIndigo,
                                      u"Clonează în biblioteca mea (pentru editare)"_s, u"cloneazaTemplate"_s, rand);
        connect(cloneaza, &QToolButton::clicked, this, [this, t] { kit::ruleazaFundal(_cloneaza(t)); });
        l->addWidget(cloneaza);
    }
    return rand;
}

void BibliotecaMeaScreen::_arataRaspuns(const QJsonObject &reply)
{
    // Success needs a real JSON true. A missing key, the number 1 or the text "true" counts as
    // failure and shows the message in red.
    const bool ok = reply.value(u"success"_s) == QJsonValue(true);
    kit::snack(this, reply.value(u"message"_s).toString(), ok ? contracte_ui::kVerde : contracte_ui::kRosu);
    // After a refusal nothing has changed on the server, so the list is left alone.
    if (ok)
        kit::ruleazaFundal(_incarca());
}

QCoro::Task<> BibliotecaMeaScreen::_descarca(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await contracte::TemplateUriService::download(t.id);
    } catch (const std::exception &) {
        co_return;   // a failed transport ends the action quietly
    }
    if (!self)
        co_return;
    // An answer without content differs from a failed transport: the first is reported here, the
    // second has already ended the action above.
    if (!bytes) {
        kit::snack(this, u"Eroare la descărcare"_s, contracte_ui::kRosu);
        co_return;
    }
    // A template with no file name of its own is offered as template.docx.
    co_await contracte::salveazaDescarcat(this, *bytes, t.fisierNume.value_or(u"template.docx"_s), u"Salvează template-ul"_s);
}

QCoro::Task<> BibliotecaMeaScreen::_sterge(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    const QString text = u"Ștergi template-ul \""_s + t.denumire + u"\" din biblioteca ta?"_s;
    const bool da = co_await kit::confirma(this, u"confirmaStergereTemplate"_s, u"Confirmă ștergerea"_s, text,
                                           u"Șterge"_s, u"Anulează"_s, contracte_ui::kRosu);
    // Nothing has been sent up to this point, so a refusal or a closed screen leaves the template
    // untouched.
    if (!self || !da)
        co_return;
    const QJsonObject reply = co_await contracte::TemplateUriService::deleteTemplate(t.id);
    if (self)
        self->_arataRaspuns(reply);
}

// Builds the dialog, waits for its answer, copies the fields out and then sends them. The dialog
// is a child of the screen, so it can disappear during the wait if the screen is closed.
QCoro::Task<> BibliotecaMeaScreen::_editeazaMeta(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"proprietatiDialog"_s);
    d->setWindowTitle(u"Proprietățile generale ale documentului"_s);
    d->setMinimumWidth(520);
    auto *l = new QVBoxLayout(d);
    auto *antet = new QHBoxLayout;
    auto *ic = new QLabel(d);
    ic->setPixmap(kit::pixmapPictograma(u"description"_s, contracte_ui::kIndigo, 24));
    antet->addWidget(ic);
    antet->addWidget(textBib(u"Proprietățile generale ale documentului"_s, u"font-size:14pt;font-weight:bold;"_s, d), 1);
    l->addLayout(antet);
    l->addWidget(textBib(u"Tip"_s, u"color:#616161;"_s, d));
    auto *tip = new QComboBox(d);
    tip->setObjectName(u"tipTemplate"_s);
    // The label is what the user sees; the key travels as the item's data and is what gets sent.
    for (const auto &[key, label] : contracte::tipuriBibliotecaMea())
        tip->addItem(label, key);
    tip->setCurrentIndex(tip->findData(t.tip));   // a type outside the table leaves it unselected
    l->addWidget(tip);
    l->addWidget(textBib(u"Denumire"_s, u"color:#616161;"_s, d));
    auto *denumire = new QLineEdit(t.denumire, d);
    denumire->setObjectName(u"denumireTemplate"_s);
    l->addWidget(denumire);
    l->addWidget(textBib(u"Descriere"_s, u"color:#616161;"_s, d));
    auto *descriere = new QPlainTextEdit(t.descriere.value_or(QString()), d);
    descriere->setObjectName(u"descriereTemplate"_s);
    // Room for three lines of text plus 14 pixels for the frame and margins; longer descriptions
    // scroll.
    descriere->setFixedHeight(descriere->fontMetrics().lineSpacing() * 3 + 14);
    l->addWidget(descriere);
    // Stays null when the user is not a school unit, and the sending code below tests for that.
    QCheckBox *partajat = nullptr;
    if (_eScoala()) {
        auto *linie = new QFrame(d);
        linie->setFrameShape(QFrame::HLine);
        l->addWidget(linie);
        partajat = new QCheckBox(u"🏫 Partajat cu alte unități școlare"_s, d);
        partajat->setObjectName(u"partajatTemplate"_s);
        partajat->setChecked(t.partajatUnitatiScolare);
        l->addWidget(partajat);
        auto *nota = textBib(u"Implicit DEZACTIVAT. Activează doar dacă vrei ca alte școli abonate să vadă acest "
                             "template (îl pot clona, dar nu-l pot modifica)."_s,
                             u"color:#757575;font-size:9pt;"_s, d);
        nota->setWordWrap(true);
        l->addWidget(nota);
    }
    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    auto *anuleaza = new QPushButton(u"Anulează"_s, d);
    anuleaza->setObjectName(u"anuleaza"_s);
    auto *salveaza = new QPushButton(u"Salvează"_s, d);
    salveaza->setObjectName(u"salveaza"_s);
    butoane->addWidget(anuleaza);
    butoane->addWidget(salveaza);
    l->addLayout(butoane);
    connect(anuleaza, &QPushButton::clicked, d, &QDialog::reject);
    connect(salveaza, &QPushButton::clicked, d, &QDialog::accept);
    salveaza->setDefault(true);
    // The fields are children of the dialog, so their raw pointers may be used only while this one
    // is set.
    QPointer<QDialog> pd(d);
    const int rezultat = co_await kit::raspunsDialog(d);
    // Cancelling, closing the window and losing the screen all end here without a request; the
    // dialog is removed if it still exists.
    if (!self || !pd || rezultat != QDialog::Accepted) {
        if (pd)
            pd->deleteLater();
        co_return;
    }
    // With nothing selected the old type is sent back, so saving a new name does not change a type
    // the list does not know.
    const QString tipAles = tip->currentIndex() >= 0 ? tip->currentData().toString() : t.tip;
    // Read before the dialog is released, and trimmed, so a description of spaces alone is sent as
    // empty.
    const QString nume = denumire->text().trimmed();
    const QString desc = descriere->toPlainText().trimmed();
    // Asked again now: the sharing key goes out for a school unit only.
    const std::optional<bool> share = self->_eScoala() && partajat ? std::optional<bool>(partajat->isChecked())
                                                                   : std::nullopt;
    // All values are copied by now; the dialog need not live through the request.
    pd->deleteLater();
    const QJsonObject reply = co_await contracte::TemplateUriService::update(t.id, tipAles, nume, desc, share);
    if (self)
        self->_arataRaspuns(reply);
}

QCoro::Task<> BibliotecaMeaScreen::_cloneaza(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    QString text = u"Vei face o copie locală a template-ului \""_s + t.denumire + u'"';
    // The school's name is optional, and the sentence reads correctly without it.
    if (t.sursaDenumire)
        text += u" (partajat de \""_s + *t.sursaDenumire + u"\")"_s;
    text += u".\n\nDupă clonare îl poți edita liber în biblioteca ta. Modificările NU afectează originalul."_s;
    const bool da = co_await kit::confirma(this, u"confirmaClonare"_s, u"Clonează template"_s, text, u"Clonează"_s,
                                           u"Anulează"_s);
    if (!self || !da)
        co_return;
    const QJsonObject reply = co_await contracte::TemplateUriService::cloneShared(t.id);
    if (!self)
        co_return;
    // The reload starts first and the tab changes after it, so the own tab opens on the loading
    // page and then shows the new list with the copy in it. When cloning fails, the user stays on
    // the shared tab.
    self->_arataRaspuns(reply);
    if (reply.value(u"success"_s) == QJsonValue(true))
        self->m_taburi->setCurrentIndex(0);
}

// Fills in a request for the shared Word editing flow: the texts to show and three callbacks for
// fetching, storing and refreshing. The order of the steps is decided by editeazaInWord, not here.
QCoro::Task<> BibliotecaMeaScreen::_editeaza(TemplatePersonal t)
{
    QPointer<BibliotecaMeaScreen> self(this);
    const QString fisier = t.fisierNume.value_or(u"template.docx"_s);
    contracte::CerereEditareWord cerere;
    cerere.id = t.id;
    cerere.fisierNume = fisier;
    cerere.texte.titluWordLipsa = u"Microsoft Word nu e instalat"_s;
    cerere.texte.textWordLipsa =
        u"Pentru o experiență completă de editare, instalează Microsoft Word.\n\n"
        "Alternativ, poți deschide fișierul cu LibreOffice (dacă e instalat) sau cu app-ul default asociat."_s;
    cerere.texte.antet = u"Template: "_s + t.denumire;
    cerere.texte.instructiuni = {u"1. Editează fișierul în Word"_s, u"2. Apasă Ctrl+S în Word ca să salvezi"_s,
                                 u"3. Revino aici și apasă \"Salvează în aplicație\""_s, u"4. Închide Word după"_s};
    cerere.texte.redeschide = u"Redeschide în Word"_s;
    cerere.texte.salvat = u"Modificările au fost salvate în aplicație"_s;
    cerere.texte.arataCale = true;
    cerere.texte.eroareCitire = u"Eroare la citirea fișierului"_s;
    // A plain copy of the id is all the download callback needs, so it holds neither the template
    // nor the screen.
    const qint64 id = t.id;
    cerere.descarca = [id] { return contracte::TemplateUriService::download(id); };
    // The id comes in as a parameter, so this callback captures nothing and does not depend on the
    // screen still being open.
    cerere.incarca = [](const QByteArray &bytes, const QString &nume, qint64 idTpl) {
        return contracte::TemplateUriService::uploadBlob(bytes, nume, idTpl);
    };
    // Word can stay open longer than this screen. The guarded pointer then turns the refresh into
    // nothing, rather than a call on a deleted object.
    cerere.reincarca = [self] {
        if (self)
            kit::ruleazaFundal(self->_incarca());
    };
    const QPointer<QWidget> ecran(this);
    co_await contracte::editeazaInWord(ecran, std::move(cerere));
}

void BibliotecaMeaScreen::_foloseste(const TemplatePersonal &t)
{
    // The rows of both tabs pass the same m_ocupatFoloseste, so what it holds counts for the whole
    // screen and not for one template.
    kit::ruleazaFundal(contracte::folosesteTemplate(QPointer<QWidget>(this), t, m_ocupatFoloseste));
}
