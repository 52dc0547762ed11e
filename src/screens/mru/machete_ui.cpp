/*
 * Builds the tabs for templates, checks and notes out of the host's result JSON, and opens the
 * detail dialogs behind the figures. Each file becomes a card, and each of its sheets either one
 * row of cells or a set of row blocks, depending on the sheet's type. Requests for a source end in
 * sursa() or detaliuT4(), whose dialogs load their data through the host. The widgets keep
 * callbacks that hold this object's address, so it must live as long as they can be clicked.
 */
#include "screens/mru/machete_ui.h"

#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "platform/ui/clipboard.h"
#include "screens/mru/mru_bloc.h"
#include "screens/mru/mru_sursa_detaliu.h"
#include "screens/mru/mru_t4_detaliu.h"
#include "screens/mru/mru_ui.h"
#include "widgets/card_pliabil.h"
#include "widgets/flow_layout.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// `gazda` is kept by reference and must outlive this object. Without a context widget, notices and
// detail dialogs are skipped.
MacheteUi::MacheteUi(MacheteGazda &gazda, QWidget *context, QString intro)
    : m_gazda(gazda), m_context(context), m_intro(std::move(intro))
{
}

MacheteUi::~MacheteUi()
{
    // The dialog's parent is the context's window, not this object, so it could otherwise stay
    // open with callbacks into a destroyed MacheteUi. Deleting null does nothing when no dialog is
    // left.
    delete m_dialog.data();
}

void MacheteUi::snack(const QString &text, bool err)
{
    if (m_context)
        kit::snack(m_context, text, err ? mru_ui::kRosu : QColor(), 5000);
}

// `loc` is ready-made text naming the cell to paste into, such as "celula C14 din foaia X".
void MacheteUi::copiaza(const QString &text, const QString &loc)
{
    platform::copyTextToClipboard(text);
    snack(u"Copiat. În Excel: clic pe "_s + loc + u", apoi Lipire (Ctrl+V / ⌘V)."_s);
}

// The dialogs get this as their copy callback. Once the dialog is hidden or gone, the notice falls
// back to the screen.
void MacheteUi::_copiazaLista(const QString &text)
{
    platform::copyTextToClipboard(text);
    // The list is copied from a dialog over the screen: the notice shows on the dialog.
    if (m_dialog && m_dialog->isVisible())
        kit::snack(m_dialog, u"Lista a fost copiată (se poate lipi în Excel)."_s, QColor(), 5000);
    else
        snack(u"Lista a fost copiată (se poate lipi în Excel)."_s);
}

void MacheteUi::_deschideDinDialog(int idUnitSc)
{
    // Closed before the host is called, because the host may leave the screen in that call, as the
    // school's screen does. For the same reason nothing here is touched afterwards.
    if (m_dialog)
        m_dialog->close();
    m_gazda.deschideUnitatea(idUnitSc);
}

void MacheteUi::sursa(CelulaMacheta celula)
{
    if (!m_context)
        return;
    MacheteGazda *gazda = &m_gazda;
    // The lambda only hands on the host's task and is not a coroutine itself, so its captures need
    // to last for the call, not for the wait.
    auto incarca = [gazda, celula]() -> QCoro::Task<QJsonObject> { return gazda->incarcaCelula(celula); };
    m_dialog = new MruSursaDetaliu(m_context->window(), incarca, [this](const QString &t) { _copiazaLista(t); },
                                   [this](int id) { _deschideDinDialog(id); });
}

// Works like sursa(), but asks the host for a whole T4 row by its number.
void MacheteUi::detaliuT4(int rand)
{
    if (!m_context)
        return;
    MacheteGazda *gazda = &m_gazda;
    auto incarca = [gazda, rand]() -> QCoro::Task<QJsonObject> { return gazda->incarcaT4(rand); };
    m_dialog = new MruT4Detaliu(m_context->window(), incarca, [this](const QString &t) { _copiazaLista(t); },
                                [this](int id) { _deschideDinDialog(id); });
}

QWidget *MacheteUi::tabMachete(QWidget *parent)
{
    QWidget *tab = nullptr;
    // Two widgets come out of this call: `tab` is the outer one, returned for the tab bar, while
    // the column belongs to an inner page that has to be the parent of the cards.
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabMachete"_s);
    QWidget *pagina = col->parentWidget();
    col->addWidget(mru_ui::cardInfo(m_intro, QColor(0xE3, 0xF2, 0xFD), pagina, u"introMachete"_s));
    for (const QJsonObject &f : machete::mapuri(m_gazda.rezultate().value(u"fisiere"_s)))
        col->addWidget(_cardFisier(f, pagina));
    return tab;
}

QWidget *MacheteUi::_cardFisier(const QJsonObject &fisier, QWidget *parent)
{
    // The builder below runs when the card is unfolded, possibly long after this method has
    // returned, so it captures the file and its key by value.
    const QString cheie = json::text(fisier, u"cheie");
    // Folded cards build nothing until unfolded.
    auto *card = new kit::CardPliabil(json::text(fisier, u"nume"), json::text(fisier, u"fisier"),
                                      [this, fisier, cheie](QWidget *p) {
        auto *corp = new QWidget(p);
        auto *c = new QVBoxLayout(corp);
        c->setContentsMargins(12, 0, 12, 12);
        const QList<QJsonObject> foi = machete::mapuri(fisier.value(u"foi"_s));
        if (foi.isEmpty())
            c->addWidget(mru_ui::text(u"Județul nu are rând în machetele naționale (ex. județul demonstrativ)."_s, corp,
                                      {}, u"faraFoi"_s));
        for (const QJsonObject &foaie : foi) {
            // Any type other than "matrice", a missing one included, is drawn as a single row.
            if (json::text(foaie, u"tip") == u"matrice")
                c->addWidget(_foaieMatrice(cheie, foaie, corp));
            else
                c->addWidget(_foaieRand(cheie, foaie, corp));
        }
        return corp;
    }, cheie == u"T1", parent);
    card->setObjectName(u"fisier_"_s + cheie);
    card->titlu()->setStyleSheet(u"font-weight: bold;"_s);
    // The host may return null, and the card then gets no button in its header.
    if (QWidget *buton = m_gazda.butonFisier(cheie, json::text(fisier, u"fisier"), card))
        card->setCapat(buton);
    return card;
}

QWidget *MacheteUi::_foaieRand(const QString &cheie, const QJsonObject &foaie, QWidget *parent)
{
    const QString nume = json::text(foaie, u"foaie");
    const QString rand = json::text(foaie, u"rand");
    auto *box = new QFrame(parent);
    box->setObjectName(u"foaieRand"_s);
    box->setStyleSheet(u"#foaieRand { border: 1px solid #BDBDBD; border-radius: 6px; }"_s);
    auto *col = new QVBoxLayout(box);
    auto *antet = new QHBoxLayout;
    antet->addWidget(mru_ui::text(u"Foaia "_s + nume, box, u"font-weight: bold;"_s));
    antet->addWidget(mru_ui::text(u"   — rândul "_s + rand, box, u"color: #757575;"_s));
    antet->addStretch();
    const QJsonObject copiere = foaie.value(u"copiere"_s).toObject();
    // toObject() turns a missing value into an empty object, so the type is tested here to avoid a
    // copy button with nothing behind it.
    if (foaie.value(u"copiere"_s).isObject()) {
        auto *b = new QPushButton(mru_ui::icon(u"content_copy"_s),
                                  u"Copiază rândul ("_s + json::text(copiere, u"de_la") + u"–"_s
                                      + json::text(copiere, u"la") + u")"_s,
                                  box);
        b->setObjectName(u"copiazaRand"_s);
        b->setFlat(true);
        // From "de_la" C, "rand" 14 and sheet X this makes "celula C14 din foaia X", the place
        // named in the notice after copying.
        const QString loc = u"celula "_s + json::text(copiere, u"de_la") + json::text(copiere, u"rand")
                            + u" din foaia "_s + nume;
        const QString tsv = json::text(copiere, u"tsv");
        QObject::connect(b, &QPushButton::clicked, box, [this, tsv, loc] { copiaza(tsv, loc); });
        antet->addWidget(b);
    }
    col->addLayout(antet);
    auto *celule = new QWidget(box);
    auto *flow = new kit::FlowLayout(celule, 8);
    flow->setSpatiuRanduri(6);
    // The row is needed in two forms: as text in the labels and as a number in the request for a
    // cell's source.
    const int nrRand = machete::numar(foaie.value(u"rand"_s));
    for (const QJsonObject &c : machete::mapuri(foaie.value(u"coloane"_s))) {
        const bool manual = c.value(u"manual"_s).toBool();
        auto *cel = new QFrame(celule);
        cel->setObjectName(u"celula_"_s + json::text(c, u"col"));
        cel->setFixedWidth(300);
        // The selector names this one frame. QLabel is a QFrame too, so a plain "QFrame" rule
        // would also put a border around the labels inside.
        cel->setStyleSheet(u"QFrame#"_s + cel->objectName()
                           + (manual ? u" { background: #FFF3E0; border: 1px solid #FB8C00; border-radius: 6px; }"_s
                                     : u" { background: white; border: 1px solid #BDBDBD; border-radius: 6px; }"_s));
        auto *r = new QHBoxLayout(cel);
        auto *litera = mru_ui::text(json::text(c, u"col"), cel, u"color: #757575; font-size: 9pt;"_s);
        litera->setFixedWidth(30);
        r->addWidget(litera);
        r->addWidget(mru_ui::text(json::text(c, u"eticheta"), cel), 1);
        // Only a manual cell without a value reads "de completat". A manual cell that has one
        // shows it in bold like the others, but keeps its orange frame.
        const bool faraValoare = json::isAbsent(c.value(u"valoare"_s));
        auto *v = faraValoare && manual
                      ? mru_ui::text(u"de completat"_s, cel, u"color: #EF6C00; font-style: italic;"_s, u"valoare"_s)
                      : mru_ui::text(machete::nr(c.value(u"valoare"_s)), cel, u"font-weight: bold;"_s, u"valoare"_s);
        v->setWordWrap(false);
        r->addWidget(v);
        if (c.value(u"detaliu"_s).toBool()) {
            // Makes Qt emit customContextMenuRequested; cells without "detaliu" get no menu from
            // here.
            cel->setContextMenuPolicy(Qt::CustomContextMenu);
            const QString litCol = json::text(c, u"col");
            QObject::connect(cel, &QWidget::customContextMenuRequested, cel, [this, cel, cheie, nume, nrRand, litCol, rand](const QPoint &pos) {
                auto *m = new QMenu(cel);
                m->setObjectName(u"meniuCelula"_s);
                // A new menu is made for each right click and deletes itself on closing, so menus
                // do not pile up under the cell.
                m->setAttribute(Qt::WA_DeleteOnClose);
                QAction *a = m->addAction(mru_ui::icon(u"groups"_s),
                                          u"Celula "_s + litCol + rand + u": din ce unități și cadre vine cifra"_s);
                QObject::connect(a, &QAction::triggered, cel, [this, cheie, nume, nrRand, litCol] {
                    // In a single-row sheet the cell is addressed by its column letter, so the
                    // category and `mediu` stay empty. _foaieMatrice() does the reverse and leaves
                    // the letter empty.
                    sursa(CelulaMacheta{cheie, nume, nrRand, std::nullopt, litCol, std::nullopt});
                });
                // popup() returns at once, so the choice arrives later through the action's
                // signal. The click position is relative to the cell and has to be mapped to the
                // screen.
                m->popup(cel->mapToGlobal(pos));
            });
        }
        flow->addWidget(cel);
    }
    col->addWidget(celule);
    return box;
}

QWidget *MacheteUi::_foaieMatrice(const QString &cheie, const QJsonObject &foaie, QWidget *parent)
{
    const QString nume = json::text(foaie, u"foaie");
    QStringList categorii;
    for (const QJsonValue &v : foaie.value(u"categorii"_s).toArray())
        categorii.append(json::textForm(v));
    const QJsonArray randuri = foaie.value(u"randuri"_s).toArray();
    const QList<QJsonObject> blocuri = machete::mapuri(foaie.value(u"blocuri"_s));
    auto *box = new QWidget(parent);
    box->setObjectName(u"foaieMatrice"_s);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    const auto copiazaFn = [this](const QString &t, const QString &loc) { copiaza(t, loc); };
    const QList<QJsonObject> totaluri = machete::mapuri(foaie.value(u"totaluri"_s));
    // The totals come first and are left out when the sheet has none. They have no block of their
    // own in the data, so one is made up with just a title, and it gets neither the source
    // callback nor the T4 one.
    if (!totaluri.isEmpty()) {
        MruBloc::Param p;
        p.bloc = QJsonObject{{u"titlu"_s, u"TOTALURILE machetei — rândurile de jos ale MEC (calculate cu formulele machetei)"_s}};
        p.foaie = nume;
        p.categorii = categorii;
        p.randuri = totaluri;
        p.copiaza = copiazaFn;
        p.deschis = true;
        p.totaluriMachetei = true;
        auto *t = new MruBloc(std::move(p), box);
        t->setObjectName(u"tot_"_s + cheie);
        col->addWidget(t);
    }
    col->addWidget(mru_ui::text(u"Foaia "_s + nume + u" — "_s + QString::number(randuri.size())
                                    + u" rânduri de completat, în "_s + QString::number(blocuri.size())
                                    + u" blocuri (rândurile de subtotal ale MEC rămân cu formulele lor)."_s,
                                box, u"color: #757575;"_s, u"legendaFoaie"_s));
    for (const QJsonObject &b : blocuri) {
        // A fresh Param for every block, because the previous one has been moved into its MruBloc.
        MruBloc::Param p;
        p.bloc = b;
        p.foaie = nume;
        p.categorii = categorii;
        // The sheet keeps its rows in one list; this picks out those that belong to the block.
        p.randuri = machete::randuriBloc(randuri, b);
        p.copiaza = copiazaFn;
        // The row detail exists for T4 alone; in the other files the callback stays empty.
        if (cheie == u"T4")
            p.detaliuT4 = [this](int rand) { detaliuT4(rand); };
        // The category and `mediu` are optional and passed on as they come, so an empty one
        // reaches the host as empty.
        p.sursa = [this, cheie, nume](int rand, std::optional<int> cat, std::optional<int> mediu) {
            sursa(CelulaMacheta{cheie, nume, rand, cat, std::nullopt, mediu});
        };
        col->addWidget(new MruBloc(std::move(p), box));
    }
    return box;
}

QWidget *MacheteUi::tabControale(QWidget *parent)
{
    QWidget *tab = nullptr;
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabControale"_s);
    QWidget *pagina = col->parentWidget();
    for (const QJsonObject &c : machete::mapuri(m_gazda.rezultate().value(u"control"_s))) {
        const QString stare = json::text(c, u"stare");
        // The texts are copied out now because the card's builder can run after the loop has moved
        // on, when the reference `c` is no longer valid.
        const QStringList detalii = [&c] {
            QStringList l;
            for (const QJsonValue &v : c.value(u"detalii"_s).toArray())
                l.append(json::textForm(v));
            return l;
        }();
        auto *card = new kit::CardPliabil(json::text(c, u"eticheta"), QString(), [detalii](QWidget *p) {
            auto *corp = new QWidget(p);
            auto *cc = new QVBoxLayout(corp);
            cc->setContentsMargins(40, 0, 12, 10);
            if (detalii.isEmpty())
                cc->addWidget(mru_ui::text(u"Fără detalii."_s, corp, u"color: #757575;"_s));
            for (const QString &d : detalii)
                cc->addWidget(mru_ui::text(u"• "_s + d, corp));
            return corp;
        }, false, pagina);
        // The name carries the state and not the check, so checks in the same state share it.
        card->setObjectName(u"control_"_s + stare);
        auto *ic = new QLabel;
        ic->setObjectName(u"stareControl"_s);
        // A state other than "ok" and "atentie" falls through to the info icon and the grey-blue
        // colour; "atentie", for instance, gives the warning icon in orange.
        const QString numeIcon = stare == u"ok" ? u"check_circle"_s : stare == u"atentie" ? u"warning"_s : u"info"_s;
        const QColor culoare = stare == u"ok" ? QColor(0x43, 0xA0, 0x47)
                               : stare == u"atentie" ? QColor(0xEF, 0x6C, 0x00) : QColor(0x60, 0x7D, 0x8B);
        ic->setPixmap(mru_ui::icon(numeIcon, culoare, 20).pixmap(20, 20));
        card->setInsigna(ic);
        card->setCapat(mru_ui::text(machete::nr(c.value(u"valoare"_s)), nullptr, u"font-weight: bold; font-size: 13pt;"_s));
        col->addWidget(card);
    }
    return tab;
}

QWidget *MacheteUi::tabExplicatii(QWidget *parent)
{
    QWidget *tab = nullptr;
    QVBoxLayout *col = mru_ui::coloanaTab(parent, &tab, u"tabExplicatii"_s);
    QWidget *pagina = col->parentWidget();
    // Notes keep the order they have in the results and are built in full at once, unlike the
    // checks, whose details wait for their card to unfold.
    for (const QJsonObject &n : machete::mapuri(m_gazda.rezultate().value(u"note"_s))) {
        auto *card = new QFrame(pagina);
        card->setObjectName(u"nota"_s);
        kit::suprafata(card, kit::Suprafata::card);
        auto *c = new QVBoxLayout(card);
        c->addWidget(mru_ui::text(json::text(n, u"titlu"), card, u"font-weight: bold;"_s));
        c->addWidget(mru_ui::text(json::text(n, u"text"), card));
        col->addWidget(card);
    }
    return tab;
}
