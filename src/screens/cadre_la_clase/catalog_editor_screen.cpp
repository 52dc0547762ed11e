/*
 * Shows one catalogue, its header and its columns, and lets the user edit, delete or have columns
 * proposed. _load puts the server's reply in m_stare and _deseneaza turns that state into widgets;
 * no edit changes the cards directly. The dialogs write through ApiService, and after a finished
 * write the screen shows a message and calls _load again, so the cards follow the server.
 * m_stare.loading is shared by _load and the proposal run, and m_cerere numbers the loads so that
 * a late reply is dropped. Coroutines hold the screen in a QPointer and test it after waiting,
 * because the screen may be destroyed meanwhile.
 */
#include "screens/cadre_la_clase/catalog_editor_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "screens/cadre_la_clase/catalog_ordine_ui.h"
#include "screens/cadre_la_clase/propunere_coloane.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/camp_cautare.h"
#include "widgets/coloana_derulata.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
namespace co = catalog_ordine;
using namespace catalog_ordine_ui;

namespace {

// A classification drop-down: "— (niciunul)" then the lookup's entries; an id that is not
// among them shows as none but stays unless another entry is chosen.
QComboBox *clasifDrop(const QJsonArray &lista, const QString &cheieId, const QString &cheieNume,
                      std::optional<int> curent, std::function<void(std::optional<int>)> laSchimbare, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    // The invalid QVariant stands for "none": the handler below tells it from a real id with
    // isValid() and passes on nullopt.
    c->addItem(u"— (niciunul)"_s, QVariant());
    for (const QJsonValue &v : lista)
        c->addItem(co::text(v.toObject(), cheieNume), co::ai(v.toObject().value(cheieId)));
    // With entries 3 and 5 and a current id of 7, findData gives -1 and row 0 is shown, but fn is
    // not called, so the caller still holds 7.
    const int at = curent ? c->findData(*curent) : -1;
    c->setCurrentIndex(at >= 0 ? at : 0);
    // activated fires for a choice made by the user, not for setCurrentIndex, so merely showing
    // the list cannot overwrite the stored id. Choosing the row already shown does count as a
    // choice.
    QObject::connect(c, &QComboBox::activated, c, [c, fn = std::move(laSchimbare)](int i) {
        const QVariant v = c->itemData(i);
        fn(v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt);
    });
    return c;
}

// Sends the header body and lets a failure pass to whoever awaits the task. The body is taken by
// value so that the coroutine owns it while the request is pending.
QCoro::Task<> scrieAntetEditor(QJsonObject corp)
{
    co_await ApiService::instance().catOrdineSaveHeader(std::move(corp));
}

// Writes the column by its catalogue and number: a renumbered column is written anew at its
// new number and the old one stays until it is deleted.
QCoro::Task<> scrieColoanaEditor(QJsonObject corp, std::shared_ptr<co::Mesaj> mesaj)
{
    // A failed request throws here and leaves the message untouched; it is filled in only after
    // the reply, for the accepted handler in _editProf that shares the pointer.
    co_await ApiService::instance().catOrdineSaveProfesor(std::move(corp));
    *mesaj = {u"Disciplină salvată."_s, co::Mesaj::Ton::Verde};
}

// Gives a refusal the same shape as a write: the save function in _editProf is not a coroutine
// itself and must return a task in every case, so a refused column becomes a task that fails with
// this text.
QCoro::Task<> refuzaColoana(QString text)
{
    throw ApiMesajError(std::move(text));
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself instead of being kept in the returned task.
    co_return;
}

} // namespace

// Builds the bar, the body that _deseneaza refills and the add button. m_loc is given
// _focusInLocul as its callback for finding a substitute place for the focus.
CatalogEditorScreen::CatalogEditorScreen(int id, QString titlu, QWidget *parent)
    : QWidget(parent), m_id(id), m_titlu(std::move(titlu)), m_loc(this, [this] { return _focusInLocul(); })
{
    setObjectName(u"catalogEditorScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Catalog — "_s + m_titlu, this);
    QToolButton *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 20));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    bara.layout->addStretch();
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    auto *corp = new QWidget(this);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addWidget(corp, 1);
    // A child of the screen and not of the body, and in no layout: emptying the body leaves it
    // alone, and resizeEvent has to size and place it.
    m_adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 20), u"Adaugă disciplină"_s, this);
    m_adauga->setObjectName(u"adaugaDisciplina"_s);
    kit::butonInCuloare(m_adauga, QColor(0x3F51B5));
    m_adauga->setStyleSheet(u"border-radius:20px;"_s);
    connect(m_adauga, &QPushButton::clicked, this, [this] { _editProf(); });
    // Needs m_corp and m_adauga already made, since it uses both at once.
    _deseneaza();
    // The requests start from the event loop, after the constructor has returned, so the creator
    // can connect to incarcat first. With this as context, the call is dropped if the screen is
    // destroyed before then.
    QTimer::singleShot(0, this, [this] {
        kit::ruleazaFundal(_load());
        kit::ruleazaFundal(_loadLookups());
    });
}

// "Adaugă disciplină" floats over the list's bottom-right corner; the list ends in a blank band
// that clears it.
void CatalogEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout sizes the button, so it takes its own preferred size before the place is worked
    // out. On an 800 by 600 screen a button of 180 by 40 goes to 604, 544, which leaves 16 pixels
    // on both sides.
    m_adauga->adjustSize();
    m_adauga->move(width() - m_adauga->width() - 16, height() - m_adauga->height() - 16);
    m_adauga->raise();
}

// A hidden screen neither shows the message nor emits the signal, so a listener hears of shown
// messages only.
void CatalogEditorScreen::_msg(const co::Mesaj &mesaj)
{
    if (!isVisible())
        return;
    arata(this, mesaj);
    // The parameter hides the signal of the same name, hence the explicit this.
    Q_EMIT this->mesaj(mesaj.text);
}

// Fetches the catalogue and replaces header and columns together. A failed load keeps the previous
// ones, so a catalogue already on screen stays there under the red message; with none before it,
// _deseneaza shows the failure text.
QCoro::Task<> CatalogEditorScreen::_load()
{
    QPointer<CatalogEditorScreen> self(this);
    // Each call takes a new number and compares it after the wait. If load 2 starts before load 1
    // answers, reply 1 finds 1 against 2 and is ignored, whichever order they arrive in.
    const quint64 cerere = ++m_cerere;
    m_stare.loading = true;
    // With no catalogue yet this draws the progress bar; over a shown one it just disables the
    // proposal button.
    _deseneaza();
    try {
        const QJsonObject date = co_await ApiService::instance().catOrdineGet(m_id);
        if (!self || cerere != m_cerere)
            co_return;
        // A reply without a header still sets an empty object, so the header counts as present and
        // the cards are drawn with blank values.
        m_stare.header = date.value(u"header"_s).toObject();
        m_stare.coloane = date.value(u"profesori"_s).toArray();
    } catch (const std::exception &e) {
        if (self && cerere == m_cerere)
            _msg({mesajEroare(e), co::Mesaj::Ton::Rosu});
    }
    // An overtaken load must leave loading set, because the newer one is still running and will
    // clear it.
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    _deseneaza();
    // Also emitted after a failed load: it means the newest load has ended, not that it succeeded.
    Q_EMIT incarcat();
}

// Independent of _load: it touches neither the loading flag nor the request number, so a slow or
// failed lookup does not hold the catalogue back.
QCoro::Task<> CatalogEditorScreen::_loadLookups()
{
    QPointer<CatalogEditorScreen> self(this);
    try {
        const QJsonObject lookups = co_await ApiService::instance().catOrdineLookups();
        if (self)
            m_stare.lookups = lookups;
    } catch (...) {
        // Without them the drop-downs offer none and the searches find nothing.
    }
}

// Takes one of three paths: no header gives the progress bar or the failure text, a load over a
// shown list changes just the proposal button, and anything else rebuilds all cards from m_stare.
// The scroll area survives a rebuild, the cards do not.
void CatalogEditorScreen::_deseneaza()
{
    // Adding needs a loaded catalogue, so the button is hidden until there is a header.
    m_adauga->setVisible(m_stare.header.has_value());
    if (!m_stare.header) {
        // The scroll area and its column live in the body being emptied, so both pointers are
        // cleared with it; a null m_lista makes the next draw with a header build them again.
        kit::goleste(m_corp);
        m_lista = nullptr;
        m_randuri = nullptr;
        QWidget *parinte = m_corp->parentWidget();
        if (m_stare.loading) {
            auto *bara = new QProgressBar(parinte);
            // An equal minimum and maximum makes Qt show a busy bar without a percentage.
            bara->setRange(0, 0);
            bara->setObjectName(u"seIncarca"_s);
            m_corp->addWidget(bara);
            m_corp->addStretch();
        } else {
            QLabel *l = kit::textSimplu(u"Nu s-a putut încărca catalogul."_s, parinte, {}, u"faraCatalog"_s);
            l->setAlignment(Qt::AlignCenter);
            m_corp->addWidget(l);
        }
        return;
    }
    // A load over a shown catalogue only holds the proposals back; the cards stay until the reply.
    if (m_lista && m_stare.loading) {
        // Disabling the focused button makes Qt take the focus from it, so m_loc is told before
        // and after. The window's focusWidget is asked, since it still names the button while
        // another window, such as a dialog, is active.
        const bool aveaFocus = m_propune && window()->focusWidget() == m_propune;
        if (aveaFocus)
            m_loc.inainte();
        if (m_propune)
            m_propune->setEnabled(false);
        if (aveaFocus)
            m_loc.dupa(true);
        return;
    }
    if (!m_lista) {
        kit::goleste(m_corp);
        m_randuri = kit::coloanaDerulata(m_corp, m_corp->parentWidget(), {12, 12, 12, 12});
        // The helper returns the inner column, so the scroll area is found by climbing from the
        // page that holds it; the loop stops at the first QScrollArea.
        for (QWidget *w = m_randuri->parentWidget(); w && !m_lista; w = w->parentWidget())
            m_lista = qobject_cast<QScrollArea *>(w);
    }
    // The same scroll area is refilled: the place in the list and the focus stay where they were.
    const int pozitie = m_lista->verticalScrollBar()->value();
    // Remembers which card holds the focus, by climbing from the focused widget to a card and
    // taking its position. Focus on the delete button of the third card gives 2; focus outside the
    // cards leaves -1. It has to be read before the cards are emptied, and _focusInLocul uses it
    // afterwards.
    m_indexFocus = -1;
    for (QWidget *w = window()->focusWidget(); w && m_indexFocus < 0; w = w->parentWidget())
        if (w->objectName() == u"cardColoanaEditor")
            m_indexFocus = int(m_randuri->parentWidget()->findChildren<QWidget *>(u"cardColoanaEditor"_s).indexOf(w));
    // Comes before the emptying, while the focused widget still exists; the matching dupa() waits
    // until the new cards are in place.
    m_loc.inainte();
    kit::goleste(m_randuri);
    QVBoxLayout *l = m_randuri;
    QWidget *pagina = l->parentWidget();
    l->addWidget(_cardAntet(pagina));
    auto *titlu = new QHBoxLayout;
    // One line: squeezed beside the button, a wrapping heading broke into three.
    QLabel *titluColoane = kit::textSimplu(u"Discipline / profesori la catedră"_s, pagina, {}, u"titluColoane"_s);
    kit::fontLaMarime(titluColoane, 15, kit::Greutate::bold);
    titluColoane->setWordWrap(false);
    titlu->addWidget(titluColoane);
    titlu->addWidget(kit::textSimplu(u"("_s + QString::number(m_stare.coloane.size()) + u')', pagina, u"color:grey;"_s, u"nrColoane"_s));
    titlu->addStretch();
    auto *propune = new QPushButton(kit::pictograma(u"auto_awesome"_s, Qt::white, 18), u"Propune așezarea pe coloane"_s, pagina);
    propune->setObjectName(u"propuneColoane"_s);
    // A draw during a load may have disabled the earlier button. The full redraw once loading is
    // cleared makes a new one, and this line enables it.
    propune->setEnabled(!m_stare.loading);
    propune->setToolTip(u"Propune cadrele pe coloane din planul-cadru al clasei + asocierile cadre-clase + disciplinele "
                        u"definite de cadre. Dirigintele poate modifica oricând."_s);
    connect(propune, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_propuneColoane()); });
    m_propune = propune;
    titlu->addWidget(propune);
    l->addLayout(titlu);
    if (m_stare.coloane.isEmpty())
        l->addWidget(kit::textSimplu(u"Nicio disciplină. Folosește „Adaugă disciplină\"."_s, pagina, u"color:grey;"_s, u"faraColoane"_s));
    for (const QJsonValue &v : std::as_const(m_stare.coloane))
        l->addWidget(_cardColoana(v.toObject(), pagina));
    l->addSpacing(80);
    l->addStretch();
    m_loc.dupa();
    m_lista->verticalScrollBar()->setValue(pozitie);
    // Once the refilled page has its height again.
    QTimer::singleShot(0, m_lista, [lista = m_lista, pozitie] {
        if (lista)
            lista->verticalScrollBar()->setValue(pozitie);
    });
}

// A deleted column's place goes to the card now there (the next one, or the last).
QWidget *CatalogEditorScreen::_focusInLocul() const
{
    // If the fifth of five cards is deleted, the index 4 is cut to 3 and the focus goes to the
    // edit button of the new last card. With no cards left, or when no card had the focus, it
    // falls to the add button.
    if (m_randuri && m_indexFocus >= 0) {
        const QList<QWidget *> carduri = m_randuri->parentWidget()->findChildren<QWidget *>(u"cardColoanaEditor"_s);
        if (!carduri.isEmpty())
            return carduri.at(std::min(m_indexFocus, int(carduri.size()) - 1))->findChild<QToolButton *>(u"editeazaColoana"_s);
    }
    return m_adauga;
}

QWidget *CatalogEditorScreen::_cardAntet(QWidget *parent)
{
    // Requires a header: the dereference is unchecked, and _deseneaza calls this only after its
    // own test for one.
    const QJsonObject h = *m_stare.header;
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardAntetEditor"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QVBoxLayout(card);
    auto *titlu = new QHBoxLayout;
    auto *ic = new QLabel(card);
    ic->setPixmap(kit::pixmapPictograma(u"description"_s, kIndigoCo, 22));
    titlu->addWidget(ic);
    QLabel *titluAntet = kit::textSimplu(u"Date catalog (header)"_s, card, {}, u"titluAntet"_s);
    kit::fontLaMarime(titluAntet, 15, kit::Greutate::bold);
    titlu->addWidget(titluAntet, 1);
    auto *edit = new QPushButton(kit::pictograma(u"edit"_s, Qt::white, 18), u"Editează"_s, card);
    edit->setObjectName(u"editeazaHeader"_s);
    connect(edit, &QPushButton::clicked, this, [this] { _editHeader(); });
    titlu->addWidget(edit);
    l->addLayout(titlu);
    auto *sep = new QFrame(card);
    sep->setFrameShape(QFrame::HLine);
    l->addWidget(sep);
    auto *form = new QFormLayout;
    const auto kv = [form, card](const QString &eticheta_, const QString &valoare, bool warn = false) {
        QLabel *e = kit::textSimplu(eticheta_, card, u"color:grey;"_s);
        kit::fontLaMarime(e, 13);
        e->setFixedWidth(200);
        QLabel *v = kit::textSimplu(valoare, card, warn ? u"color:#D32F2F;"_s : QString(), u"kv"_s);
        kit::fontLaMarime(v, 13, warn ? kit::Greutate::bold : kit::Greutate::normal);
        form->addRow(e, v);
    };
    kv(u"Minister"_s, co::text(h, u"denumire_minister"_s));
    kv(u"Unitatea"_s, co::text(h, u"unitatea_de_invatamant"_s));
    kv(u"Localitatea"_s, co::text(h, u"localitatea"_s));
    kv(u"Județ"_s, co::text(h, u"judet"_s));
    kv(u"Localitatea și județul"_s, co::text(h, u"localitatea_si_judetul"_s));
    kv(u"Clasa"_s, co::text(h, u"denumire_clasa"_s) + u"  ("_s + co::text(h, u"nivel_inv"_s) + u')');
    const std::optional<int> an = co::aiN(h.value(u"nivel_studiu"_s));
    // Only a missing year gets the red warning. A year for which etichetaAn has no label is shown
    // as its plain number.
    if (!an)
        kv(u"An de studiu (foaie matricolă)"_s, u"⚠️ NESETAT — completează pt foaia matricolă!"_s, true);
    else
        kv(u"An de studiu (foaie matricolă)"_s, co::etichetaAn(an).value_or(QString::number(*an)));
    kv(u"An școlar"_s, co::text(h, u"anul_scolar"_s));
    kv(u"Director"_s, co::text(h, u"director"_s));
    kv(u"Diriginte"_s, co::text(h, u"diriginte"_s));
    kv(u"Secretar"_s, co::text(h, u"secretar"_s));
    kv(u"SIIIR unitate"_s, co::text(h, u"siiir_unitate"_s));
    // Each entry holds the label, the lookup list, its id key, its name key and the header field
    // with the chosen id. An id without a name in the lookups gives no row. The same keys are used
    // in _editHeader and must stay spelled alike in both.
    for (const auto &[eticheta_, lista, cheieId, cheieNume, camp] :
         QList<std::tuple<QString, QString, QString, QString, QString>>{
             {u"Filieră"_s, u"filiere"_s, u"id_catalog_filiera"_s, u"catalog_filiera"_s, u"id_filiera"_s},
             {u"Profil"_s, u"profiluri"_s, u"id_catalog_profil"_s, u"catalog_profil"_s, u"id_profil"_s},
             {u"Specializare/calificare"_s, u"specializari"_s, u"id_catalog_spec_calif"_s, u"catalog_spec_calif"_s,
              u"id_specializare_calificare"_s},
             {u"Domeniu"_s, u"domenii"_s, u"id_catalod_domeniu"_s, u"catalod_domeniu"_s, u"id_domeniu"_s}}) {
        const QString nume = co::numeLookup(m_stare.lookups, lista, cheieId, cheieNume, co::aiN(h.value(camp)));
        if (!nume.isEmpty())
            kv(eticheta_, nume);
    }
    if (const QString doc = co::text(h, u"document"_s); !doc.isEmpty())
        kv(u"Document PDF"_s, doc + u"  (generat automat)"_s);
    l->addLayout(form);
    return card;
}

// Builds the card of one column. Whether the column counts as empty decides the surface, the
// "goala" property and the count line together, so the three cannot disagree.
QWidget *CatalogEditorScreen::_cardColoana(const QJsonObject &c, QWidget *parent)
{
    const bool goala = co::coloanaGoala(c, co::Citire::Ingaduitoare);
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardColoanaEditor"_s);
    card->setProperty("goala", goala);
    kit::suprafata(card, goala ? kit::Suprafata::eroare : kit::Suprafata::card);
    auto *l = new QHBoxLayout(card);
    const int numar = co::ai(c.value(u"ordine"_s));
    // Column 25 is the conduct column, as the label in _editProf says, and is set apart by an
    // orange circle.
    const bool e25 = numar == 25;
    auto *cerc = new QLabel(QString::number(numar), card);
    cerc->setObjectName(u"numarColoana"_s);
    cerc->setProperty("culoare", e25 ? u"portocaliu"_s : u"indigo"_s);
    cerc->setFixedSize(34, 34);
    cerc->setAlignment(Qt::AlignCenter);
    if (e25)
        kit::cerc(cerc, kit::Ton::avertisment, 34, false);
    else
        cerc->setStyleSheet(u"background:#C5CAE9;color:#283593;border-radius:17px;font-weight:bold;"_s);
    l->addWidget(cerc, 0, Qt::AlignTop);
    auto *t = new QVBoxLayout;
    t->addWidget(kit::textSimplu(co::text(c, u"numele_prenumele"_s), card, u"font-weight:500;"_s, u"profesorColoana"_s));
    const std::optional<int> fm = co::aiN(c.value(u"clasa_fm"_s));
    QString linie = co::text(c, u"disci_standard"_s);
    if (const QString cds = co::text(c, u"cds_optional"_s); !cds.isEmpty())
        linie += u" ("_s + cds + u')';
    // A missing clasa_fm is written as a dash and turns the whole line red. With discipline
    // "Fizică", optional "Robotică" and class 9 the line reads "Fizică (Robotică)   ·   clasa_fm:
    // 9".
    linie += u"   ·   clasa_fm: "_s + (fm ? QString::number(*fm) : u"—"_s);
    QLabel *linieColoana = kit::textSimplu(linie, card, fm ? u"color:#424242;"_s : u"color:#D32F2F;"_s, u"linieColoana"_s);
    kit::fontLaMarime(linieColoana, 12);
    t->addWidget(linieColoana);
    // The count is conditional, so an empty column may have the error surface without the warning
    // line.
    if (co::arataNumarare(c, co::Citire::Ingaduitoare)) {
        QLabel *numarare = goala ? kit::textSimplu(u"⚠ 0 note/absențe — verifică asocierea profesorului la disciplină"_s, card,
                                                   u"color:#D32F2F;"_s, u"numarare"_s)
                                 : kit::textSimplu(u"✓ "_s + QString::number(co::ai(c.value(u"nr_inreg"_s)))
                                                       + u" note/absențe înregistrate"_s,
                                                   card, u"color:#2E7D32;"_s, u"numarare"_s);
        kit::fontLaMarime(numarare, goala ? 11.5 : 11, goala ? kit::Greutate::semiBold : kit::Greutate::normal);
        t->addWidget(numarare);
    }
    l->addLayout(t, 1);
    auto *ed = new QToolButton(card);
    ed->setObjectName(u"editeazaColoana"_s);
    // The object name is the same on every card, so the column number is added to tell the buttons
    // apart: column 7 gets "editeazaColoana:7", and the rebuilt card for column 7 gets the same
    // value again.
    ed->setProperty("locFocus", QString(u"editeazaColoana:"_s + QString::number(numar)));
    ed->setIcon(kit::pictograma(u"edit"_s, kIndigoCo, 20));
    ed->setToolTip(u"Editează"_s);
    ed->setAutoRaise(true);
    // The column is captured as a copy: the reference passed in does not outlive the drawing,
    // while the click may come much later.
    connect(ed, &QToolButton::clicked, this, [this, c] { _editProf(c); });
    auto *del = new QToolButton(card);
    del->setObjectName(u"stergeColoana"_s);
    del->setProperty("locFocus", QString(u"stergeColoana:"_s + QString::number(numar)));
    kit::marcheazaDistructiv(del);
    del->setIcon(kit::pictograma(u"delete"_s, kRosuCo, 20));
    del->setToolTip(u"Șterge"_s);
    del->setAutoRaise(true);
    connect(del, &QToolButton::clicked, this, [this, c] { kit::ruleazaFundal(_delProf(c)); });
    l->addWidget(ed);
    l->addWidget(del);
    return card;
}

// The common ending for a dialog whose save has one fixed message: on acceptance it reports and
// reloads. open() returns at once, so the outcome arrives through accepted and not through a
// return value.
void CatalogEditorScreen::_laSalvare(kit::DialogSalvare *dialog, std::shared_ptr<QString> text)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, text] {
        _msg({*text, co::Mesaj::Ton::Verde});
        kit::ruleazaFundal(_load());
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    dialog->open();
}

// Opens the header form and returns the dialog, which deletes itself on closing, so a caller must
// not keep the bare pointer. One shared AntetEditor gathers the answers: the drop-downs write to
// it when chosen, the text fields when saved.
kit::DialogSalvare *CatalogEditorScreen::_editHeader()
{
    auto antet = std::make_shared<co::AntetEditor>(co::antetEditor(m_stare.header.value_or(QJsonObject{})));
    auto *d = new kit::DialogSalvare(u"Date catalog (header)"_s, 520, this);
    d->setObjectName(u"dialogHeaderEditor"_s);
    QVBoxLayout *c = d->continut();
    auto *form = new QFormLayout;
    const QMap<QString, QString> etichete{{u"denumire_minister"_s, u"Denumire minister"_s},
                                          {u"unitatea_de_invatamant"_s, u"Unitatea de învățământ"_s},
                                          {u"localitatea"_s, u"Localitatea"_s},
                                          {u"judet"_s, u"Județ"_s},
                                          {u"localitatea_si_judetul"_s, u"Localitatea și județul (antet catalog)"_s},
                                          {u"denumire_clasa"_s, u"Denumirea clasei"_s},
                                          {u"nivel_inv"_s, u"Nivel de învățământ"_s},
                                          {u"anul_scolar"_s, u"Anul școlar"_s},
                                          {u"director"_s, u"Director"_s},
                                          {u"diriginte"_s, u"Diriginte"_s},
                                          {u"secretar"_s, u"Secretar"_s},
                                          {u"siiir_unitate"_s, u"SIIIR unitate"_s}};
    QHash<QString, QLineEdit *> campuri;
    for (const QString &cheie : co::cheiTextEditor()) {
        auto *e = new QLineEdit(antet->texte.value(cheie), d);
        e->setObjectName(cheie);
        form->addRow(etichete.value(cheie), e);
        campuri.insert(cheie, e);
        // The year of study goes directly under the level of education, so it is added inside the
        // loop over the text keys.
        if (cheie == u"nivel_inv") {
            auto *nivel = new QComboBox(d);
            nivel->setObjectName(u"nivel_studiu"_s);
            for (const co::AnStudiu &a : co::aniStudiu())
                nivel->addItem(a.eticheta, a.valoare);
            // An unset or unknown year selects nothing, and antet->nivel keeps its value until the
            // user picks an entry.
            nivel->setCurrentIndex(co::eAnStudiu(antet->nivel) ? nivel->findData(*antet->nivel) : -1);
            connect(nivel, &QComboBox::activated, d, [antet, nivel](int i) { antet->nivel = nivel->itemData(i).toInt(); });
            form->addRow(u"An de studiu (pt. foaia matricolă) — se propagă în discipline"_s, nivel);
        }
    }
    c->addLayout(form);
    auto *sep = new QFrame(d);
    sep->setFrameShape(QFrame::HLine);
    c->addWidget(sep);
    c->addWidget(kit::textSimplu(u"Clasificare (licee — opțional)"_s, d, u"font-weight:bold;"_s));
    const QJsonObject lk = m_stare.lookups;
    auto *cf = new QFormLayout;
    // The pointer to member lets one helper serve four fields. The helper may capture by reference
    // since it is used only within this function; the inner callback outlives it and therefore
    // holds antet and camp by value.
    const auto drop = [&](const QString &eticheta_, const QString &lista, const QString &id, const QString &nume,
                          std::optional<int> co::AntetEditor::*camp, const QString &obiect) {
        QComboBox *cb = clasifDrop(lk.value(lista).toArray(), id, nume, (*antet).*camp,
                                   [antet, camp](std::optional<int> v) { (*antet).*camp = v; }, d);
        cb->setObjectName(obiect);
        cf->addRow(eticheta_, cb);
    };
    drop(u"Filieră"_s, u"filiere"_s, u"id_catalog_filiera"_s, u"catalog_filiera"_s, &co::AntetEditor::filiera, u"id_filiera"_s);
    drop(u"Profil"_s, u"profiluri"_s, u"id_catalog_profil"_s, u"catalog_profil"_s, &co::AntetEditor::profil, u"id_profil"_s);
    drop(u"Specializare / calificare"_s, u"specializari"_s, u"id_catalog_spec_calif"_s, u"catalog_spec_calif"_s,
         &co::AntetEditor::specializare, u"id_specializare_calificare"_s);
    drop(u"Domeniu"_s, u"domenii"_s, u"id_catalod_domeniu"_s, u"catalod_domeniu"_s, &co::AntetEditor::domeniu,
         u"id_domeniu"_s);
    c->addLayout(cf);
    const int id = m_id;
    // The texts are read at each press, so a retry after a failed save sends what the fields hold
    // then. The id is a local copy, which keeps the save function free of the screen pointer.
    d->setSalvare([antet, campuri, id] {
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            antet->texte.insert(it.key(), it.value()->text());
        return scrieAntetEditor(co::corpAntetEditor(id, *antet));
    });
    _laSalvare(d, std::make_shared<QString>(u"Header salvat."_s));
    return d;
}

// Serves both adding and editing: without a column the fields start blank, with one they start
// from its values. The dialog opens at once and deletes itself on closing, as in _editHeader.
kit::DialogSalvare *CatalogEditorScreen::_editProf(std::optional<QJsonObject> coloana)
{
    auto *d = new kit::DialogSalvare(coloana ? u"Editează disciplină"_s : u"Adaugă disciplină"_s, 480, this);
    d->setObjectName(u"dialogColoanaEditor"_s);
    const QJsonObject col = coloana.value_or(QJsonObject{});
    // The id of the chosen teacher and discipline pair, shared by the search and the save. It
    // stays nullopt for a column without one, which keeps "absent" apart from an empty text.
    auto pereche = std::make_shared<std::optional<QString>>();
    if (coloana && !json::isAbsent(col.value(u"cadru_disciplina"_s)))
        *pereche = co::text(col, u"cadru_disciplina"_s);
    QVBoxLayout *c = d->continut();
    c->addWidget(new QLabel(u"Coloana (1-25; 25 = Purtare)"_s, d));
    auto *numar = new QLineEdit(coloana ? co::text(col, u"ordine"_s) : QString(), d);
    numar->setObjectName(u"numarColoana"_s);
    numar->setInputMethodHints(Qt::ImhDigitsOnly);
    c->addWidget(numar);
    // Marked as typed; the save refuses it all the same.
    new kit::VerificareCamp(numar, u"Coloana"_s, [](const QString &text) {
        return text.trimmed().isEmpty() || co::numarColoana(text) ? QString() : u"Coloana trebuie 1-25."_s;
    });
    c->addWidget(new QLabel(u"Profesor + disciplină (caută)"_s, d));
    auto *prof = new kit::CampCautare(d);
    prof->setObjectName(u"cautaProfesor"_s);
    prof->setText(co::text(col, u"numele_prenumele"_s));
    const QJsonArray cadre = m_stare.lookups.value(u"cadre_discipline"_s).toArray();
    // Holds the objects behind the latest suggestions. The names are returned in the same order,
    // so the index that ales reports finds its object here; filtering or sorting just one of the
    // two lists would pick the wrong pair.
    auto gasiti = std::make_shared<QList<QJsonObject>>();
    prof->setSursa([cadre, gasiti](const QString &t) {
        *gasiti = co::sugestiiProfesorEditor(cadre, t);
        QStringList out;
        for (const QJsonObject &o : std::as_const(*gasiti))
            out.append(co::text(o, u"numele_prenumele_disciplina"_s));
        return out;
    });
    connect(prof, &kit::CampCautare::ales, d,
            [pereche, gasiti](int i, const QString &) { *pereche = co::text(gasiti->value(i), u"id_discipline_notare"_s); });
    c->addWidget(prof);
    c->addWidget(kit::textSimplu(u"Alege din listă (cadre + discipline)."_s, d, u"color:grey;font-size:9pt;"_s));
    c->addWidget(new QLabel(u"Disciplina standard (foaie matricolă)"_s, d));
    auto *disc = new kit::CampCautare(d);
    disc->setObjectName(u"cautaDisciplina"_s);
    disc->setText(co::text(col, u"disci_standard"_s));
    const QStringList discipline = co::texteDin(m_stare.lookups.value(u"discipline_fm"_s));
    disc->setSursa([discipline](const QString &t) { return co::sugestiiDisciplinaEditor(discipline, t); });
    c->addWidget(disc);
    c->addWidget(new QLabel(u"CDS / opțional (dacă e cazul)"_s, d));
    auto *cds = new QLineEdit(co::text(col, u"cds_optional"_s), d);
    cds->setObjectName(u"cds"_s);
    c->addWidget(cds);
    const int id = m_id;
    // The columns as they were when the dialog opened; the check for a taken number works on this
    // copy and not on later loads.
    const QJsonArray coloane = m_stare.coloane;
    auto mesaj = std::make_shared<co::Mesaj>();
    // Checks run before anything is sent: first the number, then whether another column has it.
    // The dereference of n relies on that order. A refusal is returned as a failing task, so the
    // dialog meets it in the same way as a server error.
    d->setSalvare([=]() -> QCoro::Task<> {
        const std::optional<int> n = co::numarColoana(numar->text());
        if (!n)
            return refuzaColoana(u"Coloana trebuie 1-25."_s);
        // The column being edited is passed too, so that the check can tell it from the others.
        if (const std::optional<QString> ocupata = co::coloanaOcupata(coloane, *n, coloana))
            return refuzaColoana(*ocupata);
        return scrieColoanaEditor(co::corpColoanaEditor(id, *n, *pereche, prof->text(), disc->text(), cds->text()),
                                  mesaj);
    });
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The message is read on acceptance, after scrieColoanaEditor has filled it in; it carries its
    // own tone, unlike the plain text that _laSalvare takes.
    connect(d, &QDialog::accepted, this, [this, mesaj] {
        _msg(*mesaj);
        kit::ruleazaFundal(_load());
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(d->butonSalveaza());
    d->open();
    return d;
}

// Asks, deletes, then reloads. The column is held by value because the cards and m_stare may be
// replaced while the question is open.
QCoro::Task<> CatalogEditorScreen::_delProf(QJsonObject coloana)
{
    QPointer<CatalogEditorScreen> self(this);
    const QString intrebare = co::mesajStergereEditor(coloana);
    const bool da = co_await confirma(this, u"confirmaStergere"_s, u"Șterge disciplina"_s, intrebare, u"Șterge"_s, kRosuCo);
    if (!self || !da)
        co_return;
    try {
        // Deletes by the record's own id and not by the column number shown on the card.
        co_await ApiService::instance().catOrdineDelProfesor(co::ai(coloana.value(u"id_catalog_ordine_profesori_la_catedra"_s)));
    } catch (const std::exception &e) {
        if (self)
            _msg({mesajEroare(e), co::Mesaj::Ton::Rosu});
        // After a failure there is no reload, so the list stays as it was under the error message.
        co_return;
    }
    if (!self)
        co_return;
    _msg({u"Disciplină ștearsă."_s, co::Mesaj::Ton::Verde});
    co_await _load();
}

// Runs in stages: the requirements dialog, the request for a proposal, the review dialog whose
// save writes the rows, then the final message and reload. Leaving the first dialog without
// accepting ends it before anything is requested.
QCoro::Task<> CatalogEditorScreen::_propuneColoane()
{
    if (!m_stare.header)
        co_return;
    QPointer<CatalogEditorScreen> self(this);
    const co::Cerinte cerinte = co::cerinte(m_stare.header);
    auto *cer = new DialogCerinte(cerinte, this);
    const int r1 = co_await kit::raspunsDialogEliberat(cer);
    if (!self || r1 != QDialog::Accepted)
        co_return;
    // Set without a new request number, as no catalogue load is involved; it holds the proposal
    // button disabled while the server answers. Each way on from here with the screen alive must
    // clear it again.
    m_stare.loading = true;
    _deseneaza();
    QJsonObject propunere;
    try {
        propunere = co_await ApiService::instance().catOrdinePropuneColoane(m_id);
    } catch (const std::exception &e) {
        if (self) {
            m_stare.loading = false;
            _deseneaza();
            _msg({mesajEroare(e), co::Mesaj::Ton::Rosu});
        }
        co_return;
    }
    if (!self)
        co_return;
    m_stare.loading = false;
    // Redraws before the review opens, which brings back an enabled proposal button.
    _deseneaza();
    const QJsonArray randuri = propunere.value(u"randuri"_s).toArray();
    if (randuri.isEmpty()) {
        _msg({u"Nimic de propus: toate disciplinele planului sunt deja așezate sau nu există coloane libere."_s,
              co::Mesaj::Ton::Portocaliu});
        co_return;
    }
    auto *rev = new DialogRevizie(propunere, m_titlu, this);
    // The dialog is a child of the screen and can be destroyed with it during a wait, so it is
    // reached through a guarded pointer from here on.
    QPointer<DialogRevizie> rp(rev);
    // Written with the dialog open, one after another, each after the previous one answered.
    // Any failure keeps the dialog open under the count and the errors (in orange: what was
    // written stays written); a second press writes only what is not written yet. Closed
    // after such a run, the editor shows that outcome and reloads.
    auto scrise = std::make_shared<QList<QJsonObject>>();
    // Filled when a run has errors and cleared by a run without them; after the dialog closes it
    // tells a cancelled review from one that had already tried to write.
    auto partial = std::make_shared<std::optional<co::Mesaj>>();
    rev->setSalvare([self, rp, scrise, partial, randuri, id = m_id, coloane = m_stare.coloane]() -> QCoro::Task<> {
        if (!rp || !self)
            co_return;
        // The editor shows itself busy while the rows are written.
        self->m_stare.loading = true;
        self->_deseneaza();
        // Ends the busy state on every way out, including the throw at the end. The screen is
        // tested again because it may have been destroyed while a row was being written.
        const auto gata = qScopeGuard([self] {
            if (!self)
                return;
            self->m_stare.loading = false;
            self->_deseneaza();
        });
        // Worked out anew at each press from the dialog's current answers, so corrections made
        // after a failed run are taken in. The dialog is read here, before the first wait, and not
        // after it.
        const QList<co::Scriere> deScris = co::scrieri(randuri, rp->revizie(), id, coloane);
        QStringList erori;
        for (const co::Scriere &s : deScris) {
            // A row with its own error is reported without being sent. Only rows past this point
            // may have their body dereferenced.
            if (s.eroare) {
                erori.append(*s.eroare);
                continue;
            }
            // Rows are matched by their whole body. If the second of three rows fails, two are
            // remembered; the next press skips those, sends the second again, and a success brings
            // the count to 3.
            if (scrise->contains(*s.corp))
                continue;
            try {
                co_await ApiService::instance().catOrdineSaveProfesor(*s.corp);
                // Added only after the server has answered, so a failed row stays eligible for the
                // next press.
                scrise->append(*s.corp);
            } catch (const std::exception &e) {
                // The error is collected and the loop goes on: one refused row does not stop those
                // after it.
                erori.append(co::eroareScriere(s, mesajEroare(e)));
            }
        }
        *partial = std::nullopt;
        if (!erori.isEmpty()) {
            // The count is every row written since the dialog opened, over all presses.
            *partial = co::mesajScrieri(int(scrise->size()), erori);
            // Throwing is how the save reports failure to the dialog; the text is the one kept in
            // partial, so the dialog and the editor tell the same outcome.
            throw AppError((*partial)->text);
        }
    });
    const int r2 = co_await kit::raspunsDialog(rev);
    // The pointer is already null if the dialog went away with the screen. deleteLater leaves the
    // deletion to the event loop, in case the dialog is still handling its own closing.
    if (rp)
        rp->deleteLater();
    if (!self)
        co_return;
    // Acceptance reports the full count with no errors. Otherwise a kept partial outcome is shown,
    // since some rows may already be on the server; with neither, nothing was attempted and the
    // reload is skipped.
    if (r2 == QDialog::Accepted)
        _msg(co::mesajScrieri(int(scrise->size()), {}));
    else if (*partial)
        _msg(**partial);
    else
        co_return;
    co_await _load();
}
