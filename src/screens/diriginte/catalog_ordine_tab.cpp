/*
 * Shows a tutor the catalogues of their classes, either as a list of classes or as one class's
 * header and discipline columns, and edits them through dialogs. _load fetches into a copy of
 * m_stare and puts it in place only once complete; _build then picks the page from
 * m_stare.selectat. Edits do not touch the shown state: a dialog's save goes to the service, and
 * its acceptance starts a new load that rebuilds the page. The tab's own coroutines check a
 * QPointer after awaiting, and loads carry a number so that a late answer is dropped.
 * m_focusColoana carries the keyboard focus across a rebuild, so it has to be set while m_stare
 * still holds the old catalogue.
 */
#include "screens/diriginte/catalog_ordine_tab.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/cataloage/catalog_ordine_logic.h"
#include "core/descarcare_pdf.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/folder_in_words.h"
#include "widgets/buton_pictograma.h"
#include "widgets/camp_cautare.h"
#include "widgets/card_clic.h"
#include "widgets/coloana_derulata.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace co = catalog_ordine;

namespace {

const QColor kIndigoCatalog{0x3F, 0x51, 0xB5};
const QColor kPortocaliuCatalog{0xFF, 0x98, 0x00};
const QColor kPortocaliuAdancCatalog{0xFF, 0x57, 0x22};
const QColor kVerdeCatalog{0x4C, 0xAF, 0x50};

// The object name is more than a label: _redaFocus finds the column cards again by theirs, so a
// card that must be found later needs its own name. The background goes through QColor's string
// constructor, which takes both colour names and "#RRGGBB".
QFrame *cardCatalog(QWidget *parent, const QString &fond = u"white"_s, const QString &nume = u"cardCatalog"_s)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume);
    kit::suprafataInCuloare(card, QColor(fond));
    return card;
}

// A classification drop-down of the tutor's header form: the lookup's entries by id.
QComboBox *comboClasificare(const QJsonArray &lista, const QString &cheieId, const QString &cheieNume,
                            std::optional<int> curent, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    for (const QJsonValue &v : lista)
        c->addItem(co::text(v.toObject(), cheieNume), co::ai(v.toObject().value(cheieId)));
    // With no current id, or with one that is not among the entries, the index is -1 and the box
    // shows nothing chosen, instead of falling on the first entry that addItem selected.
    c->setCurrentIndex(curent ? c->findData(*curent) : -1);
    return c;
}

// Selects which service call scrieCatalogDiriginte makes. Antet and Coloana act on one class and
// pass its id; Toate sends only the body, so the class argument is ignored for it.
enum class ScriereDiriginte { Antet, Toate, Coloana };

// A form's save; the dialog shows what it throws.
QCoro::Task<> scrieCatalogDiriginte(ScriereDiriginte fel, json::PerechiOrdonate corp, std::optional<int> clasa,
                                    std::shared_ptr<QString> mesaj)
{
    // The parameters are taken by value and the service is held here because this is a coroutine:
    // all of them must live in its frame until the awaited call has finished.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    try {
        switch (fel) {
        // The answer's text leaves through the shared string, since the task itself returns
        // nothing. The handler that _dupaSalvare puts on the dialog's acceptance reads the same
        // string, so it has to be filled before the dialog closes.
        case ScriereDiriginte::Antet: *mesaj = co_await api->saveCatalogHeader(std::move(corp), clasa); break;
        case ScriereDiriginte::Toate: *mesaj = co_await api->creeazaCatalogToate(std::move(corp)); break;
        case ScriereDiriginte::Coloana: *mesaj = co_await api->saveCatalogProfesor(std::move(corp), clasa); break;
        }
    } catch (const std::exception &e) {
        // Whatever went wrong is turned into its display text here and thrown again as an
        // ApiMesajError, so the dialog receives one kind of error for all three saves.
        throw ApiMesajError(co::msgEroare(mesajEroare(e)));
    }
}

} // namespace

// No widgets are made here; both pages are built by _build, after a load has succeeded.
CatalogOrdineTab::CatalogOrdineTab(QWidget *parent) : TabDiriginte(parent)
{
    setObjectName(u"catalogOrdineTab"_s);
    reincarca();
}

// Gathers the class list, the selected class's catalogue and the form lookups into a local state,
// then swaps it in whole. A load that fails or is overtaken leaves m_stare as it was, so the page
// never mixes the data of two loads.
QCoro::Task<> CatalogOrdineTab::_load()
{
    const quint64 cerere = incepeIncarcarea();
    QPointer<CatalogOrdineTab> self(this);
    // Copying the current state brings along the selection that selecteaza or inapoiLaLista has
    // just set, which is how they tell the load what to fetch.
    Stare nou = m_stare;
    try {
        const QJsonObject lista = co_await cadreApiProvider()->getCatalogOrdineLista();
        // After each await the tab may be gone or a newer load may have begun. The null check has
        // to come first, because esteCurenta is a member call on the tab.
        if (!self || !esteCurenta(cerere))
            co_return;
        nou.clase = diriginte_ui::claseDin(lista.value(u"clase"_s));
        nou.infoLista = lista.value(u"diriginte_info"_s).toObject();
        // A tutor with a single class goes straight to its catalogue. This also means that
        // clearing the selection has no lasting effect with one class: the next load selects it
        // again.
        if (nou.clase.size() == 1)
            nou.selectat = diriginte_ui::idOf(nou.clase.first());
        // A selection kept from an earlier load may name a class that is no longer in the list. It
        // is then dropped, and the load ends on the class list instead of asking for a catalogue
        // of a class the tutor does not have.
        bool gasit = false;
        for (const QJsonObject &c : std::as_const(nou.clase))
            gasit = gasit || (nou.selectat && diriginte_ui::idOf(c) == *nou.selectat);
        if (!gasit)
            nou.selectat.reset();
        if (!nou.selectat) {
            // The copied state may still hold the catalogue of the previously selected class, so
            // it is cleared along with the selection.
            nou.catalog.reset();
        } else {
            const int id = *nou.selectat;
            nou.catalog = co_await cadreApiProvider()->getCatalogOrdine(id);
            if (!self || !esteCurenta(cerere))
                co_return;
            // Both lists or neither: a failure of either leaves the forms without suggestions.
            try {
                // Both tasks are started here and awaited in later statements, so the service is
                // kept in a local. A temporary pointer, as in the single-statement calls above,
                // would be released before the awaits.
                const std::shared_ptr<CadreApiService> api = cadreApiProvider();
                auto lookups = api->getCatalogOrdineLookups();
                auto cadre = api->getCatalogOrdineCadreDiscipline();
                // QCoro tasks start running when they are created, so the two requests overlap and
                // the awaits only collect their results.
                nou.lookups = co_await std::move(lookups);
                nou.cadreDiscipline = co_await std::move(cadre);
            } catch (...) {
                // The first list may already be stored when the second request fails, so both are
                // emptied. The catalogue itself is still shown: the lookups only feed the forms,
                // and their failure does not reach the outer handler.
                nou.lookups = {};
                nou.cadreDiscipline = {};
            }
            if (!self || !esteCurenta(cerere))
                co_return;
        }
    } catch (const std::exception &e) {
        // Only the current load may report its failure; an overtaken one ends silently so that it
        // cannot cover the page of its successor. The selection stays in m_stare, so the next load
        // tries the same class.
        if (self && esteCurenta(cerere))
            arataEroare(co::msgEroare(mesajEroare(e)));
        co_return;
    }
    // The state is replaced before _build, because the page builders read m_stare and take no
    // arguments for it.
    m_stare = std::move(nou);
    _build();
    // After the new cards are shown (their showing is queued by their layouts).
    if (m_focusColoana)
        QMetaObject::invokeMethod(this, &CatalogOrdineTab::_redaFocus, Qt::QueuedConnection);
    // Emitted only when a load has succeeded and its page is built. A failed or overtaken load
    // returns earlier, without the signal.
    Q_EMIT incarcat();
}

// Only records the choice; the page changes when the load it starts has finished, so the list
// stays in place if that load fails.
void CatalogOrdineTab::selecteaza(int clasa)
{
    m_stare.selectat = clasa;
    reincarca();
}

// The catalogue is cleared together with the selection, so that the state never holds a catalogue
// that belongs to no selected class.
void CatalogOrdineTab::inapoiLaLista()
{
    m_stare.selectat.reset();
    m_stare.catalog.reset();
    reincarca();
}

// The selection decides the page, not the presence of a catalogue: a selected class without a
// catalogue still gets the catalogue page, which then offers to configure it.
void CatalogOrdineTab::_build()
{
    arataContinut();
    if (!m_stare.selectat)
        _buildLista();
    else
        _buildCatalog();
}

void CatalogOrdineTab::_buildLista()
{
    QWidget *pagina = paginaContinut();
    QVBoxLayout *lista = kit::coloanaDerulata(continut(), pagina, {12, 8, 12, 24}, 1);
    // The cards must be children of the widget that carries the scrolled column, which is the
    // parent of the returned layout, and not of the page around it.
    QWidget *in = lista->parentWidget();
    QFrame *sumar = cardCatalog(in, u"#E8EAF6"_s, u"sumarClase"_s);
    auto *sl = new QVBoxLayout(sumar);
    sl->addWidget(diriginte_ui::titluDialog(u"Cataloagele claselor mele ("_s + QString::number(m_stare.clase.size())
                                                + u" clase — simultan)"_s,
                                            sumar));
    sl->addWidget(kit::textSimplu(u"Fiecare clasă are catalogul ei (antet + coloane cu discipline) și se listează separat, "
                                  u"ca până acum. Catalogul comun al simultanului se generează de secretar, din grupa de "
                                  u"studiu."_s,
                                  sumar));
    // The text and the decision come from one call: without a value, the button for creating the
    // headers together is not made at all.
    if (const std::optional<QString> buton = co::textButonAntetToate(m_stare.clase)) {
        auto *b = new QPushButton(*buton, sumar);
        b->setObjectName(u"antetToate"_s);
        // Opened with no header and with the list's shared tutor information, since this form
        // belongs to no single class.
        connect(b, &QPushButton::clicked, this, [this] { showHeaderForm(std::nullopt, m_stare.infoLista, true); });
        sl->addWidget(b, 0, Qt::AlignLeft);
    }
    lista->addWidget(sumar);
    for (const QJsonObject &c : std::as_const(m_stare.clase))
        lista->addWidget(_cardClasa(c, in));
    // The stretch takes up the spare height, so a short list stays at the top instead of being
    // spread over the page.
    lista->addStretch();
}

QWidget *CatalogOrdineTab::_cardClasa(const QJsonObject &clasa, QWidget *parent)
{
    auto *card = new kit::CardClic(parent);
    card->setObjectName(u"cardClasaCatalog"_s);
    kit::suprafata(card, kit::Suprafata::card);
    card->setCursor(Qt::PointingHandCursor);
    auto *l = new QHBoxLayout(card);
    const bool blocat = co::ai(clasa.value(u"editare_blocata"_s)) == 1;
    const QStringList probleme = co::problemeClasa(clasa);
    // The badge shows one state, in order of weight: locked first, then problems, then the check
    // mark. A locked class with problems therefore gets the lock, while its problems are still
    // listed in the text below.
    l->addWidget(blocat ? diriginte_ui::insigna(u"lock"_s, kPortocaliuAdancCatalog, card)
                 : !probleme.isEmpty() ? diriginte_ui::insigna(u"edit_note"_s, kPortocaliuCatalog, card)
                                       : diriginte_ui::insigna(u"check"_s, kVerdeCatalog, card),
                 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    // The choice rests on the key being present, not on its value: clasa_siiir is used only when
    // the object has no clasa_denumire at all.
    const QString titlu = clasa.contains(u"clasa_denumire"_s) ? co::text(clasa, u"clasa_denumire"_s)
                                                              : co::text(clasa, u"clasa_siiir"_s);
    texte->addWidget(diriginte_ui::titluDialog(titlu, card, 12));
    texte->addWidget(kit::textSimplu(co::liniaClasei(clasa), card, {}, u"liniaClasei"_s));
    if (blocat)
        texte->addWidget(kit::textSimplu(u"🔒 editare preluată de secretariat — doar vizualizare"_s, card, u"color:#D84315;"_s, u"liniaBlocata"_s));
    if (!probleme.isEmpty())
        texte->addWidget(kit::textSimplu(probleme.join(u" · "_s), card, u"color:#EF6C00;"_s, u"problemeClasa"_s));
    l->addLayout(texte, 1);
    const int id = diriginte_ui::idOf(clasa);
    // The handler keeps just the id, by value, so it does not depend on the class object, whose
    // list is replaced by each completed load.
    card->onClick = [this, id] { selecteaza(id); };
    return card;
}

// Builds the page of the selected class in one of two forms: an invitation to configure when there
// is no header, or the header, the buttons and the columns. A locked catalogue gets the second
// form without its edit, add and delete controls, but keeps the PDF download.
void CatalogOrdineTab::_buildCatalog()
{
    QWidget *pagina = paginaContinut();
    // A missing catalogue is read as an empty object. Its header is then empty too, so it takes
    // the unconfigured branch below without a case of its own.
    const QJsonObject catalog = m_stare.catalog.value_or(QJsonObject{});
    const QJsonObject dirInfo = catalog.value(u"diriginte_info"_s).toObject();
    // The way back exists only with at least two classes. With one, _load would select that class
    // again and the button would lead to the same page.
    if (m_stare.clase.size() >= 2) {
        auto *bara = new QFrame(pagina);
        bara->setObjectName(u"baraToateClasele"_s);
        auto *bl = new QHBoxLayout(bara);
        auto *inapoi = new QPushButton(kit::pictograma(u"arrow_back"_s, Qt::white, 18), u"Toate clasele"_s, bara);
        inapoi->setObjectName(u"toateClasele"_s);
        connect(inapoi, &QPushButton::clicked, this, &CatalogOrdineTab::inapoiLaLista);
        bl->addWidget(inapoi);
        bl->addWidget(diriginte_ui::titluDialog(u"Catalogul clasei "_s + co::text(dirInfo, u"denumire_clasa"_s), bara, 12), 1);
        continut()->addWidget(bara);
    }
    // Worked out before the header is checked, because both the first configuration and a later
    // edit fill their form from it.
    const QJsonObject info = co::infoPentruAntet(catalog, m_stare.infoLista);
    const QJsonObject header = catalog.value(u"header"_s).toObject();
    if (header.isEmpty()) {
        auto *gol = new QWidget(pagina);
        auto *gl = new QVBoxLayout(gol);
        gl->addStretch();
        auto *icon = new QLabel(gol);
        icon->setPixmap(kit::pixmapPictograma(u"library_books"_s, Qt::gray, 72));
        gl->addWidget(icon, 0, Qt::AlignHCenter);
        // There is no header to take the name from, so it is looked up in the class list by the
        // selected id. If nothing matches it stays empty.
        QString numeClasa;
        for (const QJsonObject &c : std::as_const(m_stare.clase))
            if (m_stare.selectat && diriginte_ui::idOf(c) == *m_stare.selectat)
                numeClasa = co::text(c, u"clasa_denumire"_s);
        auto *text = kit::textSimplu(m_stare.clase.size() >= 2
                                         ? u"Catalogul clasei "_s + numeClasa + u" nu este configurat"_s
                                         : u"Catalogul nu este configurat"_s,
                                     gol, {}, u"neconfigurat"_s);
        text->setAlignment(Qt::AlignCenter);
        gl->addWidget(text);
        auto *b = new QPushButton(u"Configurează catalogul"_s, gol);
        b->setObjectName(u"configureaza"_s);
        connect(b, &QPushButton::clicked, this, [this, info] { showHeaderForm(std::nullopt, info); });
        gl->addWidget(b, 0, Qt::AlignHCenter);
        gl->addStretch();
        continut()->addWidget(gol, 1);
        // Without a header there is nothing more to show, and no columns can be added: the column
        // form needs the header, so the header has to be created first.
        return;
    }
    const bool blocat = co::ai(catalog.value(u"editare_blocata"_s)) == 1;
    QVBoxLayout *lista = kit::coloanaDerulata(continut(), pagina, {12, 8, 12, 24}, 1);
    QWidget *in = lista->parentWidget();
    if (blocat) {
        QFrame *card = cardCatalog(in, u"#FBE9E7"_s, u"cardBlocat"_s);
        auto *cl = new QHBoxLayout(card);
        auto *ic = new QLabel(card);
        ic->setPixmap(kit::pixmapPictograma(u"lock"_s, QColor(0xD8, 0x43, 0x15), 28));
        cl->addWidget(ic, 0, Qt::AlignTop);
        auto *t = new QVBoxLayout;
        t->addWidget(diriginte_ui::titluDialog(u"Catalog blocat pentru editare — doar vizualizare"_s, card, 11));
        t->addWidget(kit::textSimplu(co::mesajBlocareDiriginte(catalog), card, {}, u"mesajBlocare"_s));
        cl->addLayout(t, 1);
        lista->addWidget(card);
    }
    QFrame *antet = cardCatalog(in, u"white"_s, u"cardAntet"_s);
    auto *al = new QVBoxLayout(antet);
    auto *titlu = new QHBoxLayout;
    titlu->addWidget(diriginte_ui::titluDialog(u"Antet Catalog"_s, antet), 1);
    // Shared by the icon and the larger button. It copies the header and the information, since it
    // runs long after the local objects of this method are gone.
    const auto editeaza = [this, header, info] { showHeaderForm(header, info); };
    if (blocat) {
        auto *lacat = new QLabel(antet);
        lacat->setPixmap(kit::pixmapPictograma(u"lock"_s, Qt::gray, 20));
        titlu->addWidget(lacat);
    } else {
        QToolButton *b =
            kit::butonCuPictograma(u"edit"_s, kIndigoCatalog, 20, u"Editează antet"_s, u"editeazaAntetIcon"_s, antet);
        connect(b, &QToolButton::clicked, this, editeaza);
        titlu->addWidget(b);
    }
    al->addLayout(titlu);
    auto *form = new QFormLayout;
    for (const auto &[eticheta, cheie] :
         QList<std::pair<QString, QString>>{{u"Minister"_s, u"denumire_minister"_s},
                                            {u"Unitate"_s, u"unitatea_de_invatamant"_s},
                                            {u"Localitatea"_s, u"localitatea"_s},
                                            {u"Județul"_s, u"judet"_s},
                                            {u"Clasa"_s, u"denumire_clasa"_s},
                                            {u"Nivel"_s, u"nivel_inv"_s},
                                            {u"An școlar"_s, u"anul_scolar"_s},
                                            {u"Director"_s, u"director"_s},
                                            {u"Diriginte"_s, u"diriginte"_s},
                                            {u"Secretar"_s, u"secretar"_s}}) {
        const QString valoare = co::text(header, cheie);
        // Header fields without a value get no row, so the number of rows depends on how far the
        // header has been filled in.
        if (valoare.isEmpty())
            continue;
        auto *l = kit::textSimplu(eticheta + u':', antet, u"color:grey;font-size:9pt;"_s);
        l->setFixedWidth(100);
        form->addRow(l, kit::textSimplu(valoare, antet, {}, u"valoareAntet"_s));
    }
    al->addLayout(form);
    lista->addWidget(antet);

    auto *butoane = new QHBoxLayout;
    if (!blocat) {
        auto *b = new QPushButton(kit::pictograma(u"edit"_s, Qt::white, 18), u"Editează Antet"_s, in);
        b->setObjectName(u"editeazaAntet"_s);
        connect(b, &QPushButton::clicked, this, editeaza);
        butoane->addWidget(b);
    }
    auto *pdf = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), u"Descarcă PDF Catalog"_s, in);
    pdf->setObjectName(u"descarcaPdf"_s);
    kit::varianta(pdf, kit::Varianta::plin);
    connect(pdf, &QPushButton::clicked, this, [this] {
        // The lambda is itself a coroutine, so it captures nothing and takes the tab as a
        // parameter. Captures live in the lambda object, which is destroyed at the end of this
        // statement, whereas parameters are copied into the coroutine's frame and last until it
        // ends.
        [](QPointer<CatalogOrdineTab> self) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_downloadPdf();
            } catch (...) {
            }
        }(this);
    });
    butoane->addWidget(pdf);
    butoane->addStretch();
    lista->addLayout(butoane);

    auto *disc = new QHBoxLayout;
    disc->addWidget(diriginte_ui::titluDialog(u"Discipline / Profesori"_s, in), 1);
    if (blocat) {
        auto *v = kit::textSimplu(u"Doar vizualizare"_s, in, u"color:grey;"_s, u"doarVizualizare"_s);
        disc->addWidget(kit::cuPictograma(u"lock"_s, QColor(0x9E, 0x9E, 0x9E), 16, v));
    } else {
        auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă"_s, in);
        adauga->setObjectName(u"adaugaColoana"_s);
        connect(adauga, &QPushButton::clicked, this, [this, header] { showProfesorForm(std::nullopt, header); });
        disc->addWidget(adauga);
    }
    lista->addLayout(disc);
    // The notice about column 25 is independent of the lock and comes before the columns; a null
    // result means the rule is met and nothing is added.
    if (QWidget *w = _col25(in))
        lista->addWidget(w);
    const QJsonArray coloane = catalog.value(u"profesori"_s).toArray();
    if (coloane.isEmpty()) {
        auto *gol = kit::textSimplu(u"Nu există discipline adăugate"_s, in, u"color:grey;"_s, u"faraColoane"_s);
        gol->setAlignment(Qt::AlignCenter);
        lista->addWidget(gol);
    }
    // The cards are added in the order of the "profesori" array. _tineFocusPeColoana relies on
    // this: the index it stores from the array is later used as a position among the cards.
    for (const QJsonValue &v : coloane)
        lista->addWidget(_cardColoana(v.toObject(), blocat, in));
    lista->addStretch();
}

// Turns the verdict of co::regula25 into a notice: red and bold when column 25 is missing, orange
// when it exists but is not PURTARE, and null when there is nothing to say.
QWidget *CatalogOrdineTab::_col25(QWidget *parent)
{
    const co::Avertisment25 regula = co::regula25(m_stare.catalog.value_or(QJsonObject{}).value(u"profesori"_s).toArray());
    if (regula == co::Avertisment25::Niciunul)
        return nullptr;
    const bool lipseste = regula == co::Avertisment25::Lipseste;
    QFrame *card = cardCatalog(parent, lipseste ? u"#FFEBEE"_s : u"#FFF3E0"_s, u"avertisment25"_s);
    auto *l = new QHBoxLayout(card);
    auto *ic = new QLabel(card);
    ic->setPixmap(kit::pixmapPictograma(lipseste ? u"warning"_s : u"info"_s,
                                        lipseste ? diriginte_ui::kRosu : diriginte_ui::kPortocaliu, 20));
    l->addWidget(ic);
    l->addWidget(kit::textSimplu(lipseste ? u"Coloana 25 (PURTARE) nu este configurată!"_s
                                          : u"Coloana 25 ar trebui să fie PURTARE"_s,
                                 card, lipseste ? u"color:#D32F2F;font-weight:bold;"_s : u"color:#EF6C00;"_s, u"textAvertisment25"_s),
                 1);
    return card;
}

// Makes the card of one column. A column judged empty gets a red background, the others white; the
// edit and delete buttons are replaced by a lock when the catalogue is locked.
QWidget *CatalogOrdineTab::_cardColoana(const QJsonObject &coloana, bool blocat, QWidget *parent)
{
    const bool goala = co::coloanaGoala(coloana, co::Citire::Stricta);
    QFrame *card = cardCatalog(parent, goala ? u"#FFEBEE"_s : u"white"_s, u"cardColoana"_s);
    card->setProperty("goala", goala);
    // _redaFocus compares this property with the remembered id to find the same column after a
    // rebuild, when the old card no longer serves.
    card->setProperty("idColoana", co::ai(coloana.value(u"id_catalog_ordine_profesori_la_catedra"_s)));
    auto *l = new QHBoxLayout(card);
    auto *insigna = new QLabel(QString::number(co::ai(coloana.value(u"ordine"_s))), card);
    insigna->setObjectName(u"numarColoana"_s);
    insigna->setFixedSize(34, 34);
    insigna->setAlignment(Qt::AlignCenter);
    // Column 25 stands out with an orange number, the rest being indigo. The colour's name is also
    // kept as a property, beside the painted one.
    const bool e25 = co::eColoana25(coloana, co::Citire::Stricta);
    insigna->setProperty("culoare", e25 ? u"portocaliu"_s : u"indigo"_s);
    kit::cercInCuloare(insigna, e25 ? kPortocaliuCatalog : kIndigoCatalog, 34);
    l->addWidget(insigna, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->addWidget(diriginte_ui::titluDialog(co::text(coloana, u"numele_prenumele"_s), card, 11));
    QString disciplina = coloana.contains(u"disciplina"_s) ? co::text(coloana, u"disciplina"_s)
                                                           : co::text(coloana, u"disci_standard"_s);
    // The optional course follows the discipline in brackets: "Sport" with a cds_optional of
    // "Dans" reads "Sport (Dans)", and without one just "Sport".
    if (const QString cds = co::text(coloana, u"cds_optional"_s); !cds.isEmpty())
        disciplina += u" ("_s + cds + u')';
    texte->addWidget(kit::textSimplu(disciplina, card, {}, u"disciplinaColoana"_s));
    // Whether a count is shown is a separate question from whether the column is empty, so a
    // column can have neither the warning nor the number of entries.
    if (co::arataNumarare(coloana, co::Citire::Stricta)) {
        if (goala)
            texte->addWidget(kit::textSimplu(u"⚠ 0 note/absențe — verifică asocierea profesorului la disciplină"_s, card, u"color:#D32F2F;"_s, u"numarare"_s));
        else
            texte->addWidget(kit::textSimplu(u"✓ "_s + QString::number(co::ai(coloana.value(u"nr_inreg"_s)))
                                                 + u" note/absențe înregistrate"_s,
                                             card, u"color:#388E3C;"_s, u"numarare"_s));
    }
    l->addLayout(texte, 1);
    if (blocat) {
        auto *lacat = new QLabel(card);
        lacat->setPixmap(kit::pixmapPictograma(u"lock"_s, Qt::gray, 20));
        l->addWidget(lacat);
    } else {
        QToolButton *ed = kit::butonCuPictograma(u"edit"_s, kIndigoCatalog, 20, u"Editează"_s, u"editeazaColoana"_s, card);
        // The column form needs the catalogue's header for the body it sends, so the header is
        // copied now, together with the column, and both stay as they were when the card was
        // built.
        const QJsonObject header = m_stare.catalog.value_or(QJsonObject{}).value(u"header"_s).toObject();
        connect(ed, &QToolButton::clicked, this, [this, coloana, header] { showProfesorForm(coloana, header); });
        l->addWidget(ed);
        QToolButton *del =
            kit::butonCuPictograma(u"delete"_s, diriginte_ui::kRosu, 20, u"Șterge"_s, u"stergeColoana"_s, card);
        connect(del, &QToolButton::clicked, this, [this, coloana] {
            // The same pattern as for the PDF button: the tab and the column are parameters of the
            // coroutine, so both survive the click that started it.
            [](QPointer<CatalogOrdineTab> self, QJsonObject c) -> QCoro::Task<> {
                try {
                    if (self)
                        co_await self->_deleteProfesor(std::move(c));
                } catch (...) {
                }
            }(this, coloana);
        });
        l->addWidget(del);
    }
    return card;
}

// The common end of both forms: wires the acceptance, adds the guard against losing changes, and
// opens the dialog. It has to be called last, once the fields are filled and the save is set.
void CatalogOrdineTab::_dupaSalvare(kit::DialogSalvare *dialog, std::shared_ptr<QString> mesaj)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The shared string is read on acceptance and not now, as it is still empty until the save has
    // written the answer into it. The page is then loaded again instead of being patched.
    connect(dialog, &QDialog::accepted, this, [this, mesaj] {
        arataMesaj({*mesaj, diriginte::Ton::Verde, 4000});
        reincarca();
    });
    // The form is filled by now: Esc or the close box on a changed one asks first.
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    // open() returns at once, so the callers can hand back the dialog while it is showing. It
    // deletes itself when closed, so a caller must not keep the plain pointer beyond that.
    dialog->open();
}

// Opens the header form in three roles: a new header, an existing one, or a common one for all the
// classes that lack it. In the common role any given header is ignored, and the class name and the
// study year are left out because they differ per class.
kit::DialogSalvare *CatalogOrdineTab::showHeaderForm(std::optional<QJsonObject> header, QJsonObject info, bool toate)
{
    const QString titlu = toate ? u"Antet comun — toate clasele de diriginte"_s
                          : header ? u"Editează Antet Catalog"_s
                                   : u"Creează Antet Catalog"_s;
    auto *d = new kit::DialogSalvare(titlu, 600, this);
    d->setObjectName(u"dialogAntetCatalog"_s);
    // The form is shared by the drop-down handlers and the save, which outlive this method. The
    // text fields are copied into it only at save time, while the classification boxes write to it
    // as soon as they are used.
    auto form = std::make_shared<co::FormAntet>(co::formAntet(toate ? std::nullopt : header, info));
    QVBoxLayout *c = d->continut();
    c->addWidget(diriginte_ui::titluDialog(titlu, d));
    if (toate) {
        QStringList fara;
        // Names the classes whose are_antet is 0. With 9A at 1, 9B at 0 and 9C at 0, the note
        // lists "9B, 9C".
        for (const QJsonObject &cl : std::as_const(m_stare.clase))
            if (co::ai(cl.value(u"are_antet"_s)) == 0)
                fara.append(co::text(cl, u"clasa_denumire"_s));
        c->addWidget(kit::textSimplu(u"Se creează câte un antet pentru fiecare clasă fără antet ("_s + fara.join(u", "_s)
                                         + u"). Denumirea clasei și anul de studiu se pun automat, per clasă."_s,
                                     d, u"color:#3F51B5;font-size:9pt;"_s, u"notaToate"_s));
    }
    const QMap<QString, QString> etichete{{u"denumire_minister"_s, u"Denumire Minister"_s},
                                          {u"unitatea_de_invatamant"_s, u"Unitatea de Învățământ"_s},
                                          {u"localitatea"_s, u"Localitatea"_s},
                                          {u"judet"_s, u"Județul"_s},
                                          {u"denumire_clasa"_s, u"Denumire Clasă"_s},
                                          {u"nivel_inv"_s, u"Nivel Învățământ"_s},
                                          {u"anul_scolar"_s, u"Anul Școlar"_s},
                                          {u"director"_s, u"Director"_s},
                                          {u"diriginte"_s, u"Diriginte"_s},
                                          {u"secretar"_s, u"Secretar"_s}};
    auto *fl = new QFormLayout;
    QHash<QString, QLineEdit *> campuri;
    for (const QString &cheie : co::cheiTextAntet()) {
        if (toate && cheie == u"denumire_clasa")
            continue;
        auto *e = new QLineEdit(form->texte.value(cheie), d);
        e->setObjectName(cheie);
        fl->addRow(etichete.value(cheie), e);
        // The fields are kept by key, so that the save can write each text back under the key it
        // was read from.
        campuri.insert(cheie, e);
    }
    c->addLayout(fl);
    QComboBox *nivel = nullptr;
    if (!toate) {
        nivel = new QComboBox(d);
        nivel->setObjectName(u"nivel_studiu"_s);
        for (const co::AnStudiu &an : co::aniStudiu())
            nivel->addItem(an.eticheta, an.valoare);
        // A level that is unset, or not among the offered years, leaves the box empty. The save
        // then does not touch form->nivel, so the loaded value is kept.
        nivel->setCurrentIndex(form->nivel ? nivel->findData(*form->nivel) : -1);
        c->addWidget(new QLabel(u"Nivel de studiu (an) — pt. foi matricole"_s, d));
        c->addWidget(nivel);
    }
    auto *sep = new QFrame(d);
    sep->setFrameShape(QFrame::HLine);
    c->addWidget(sep);
    c->addWidget(diriginte_ui::titluDialog(u"Clasificare (opțional)"_s, d, 11));
    struct Clasif
    {
        const char16_t *lista, *id, *nume, *eticheta, *obiect;
        // A pointer to the form's member lets one loop serve four boxes: each row names the list,
        // the keys within it, and the field to read and write. The strings are used literally as
        // JSON keys.
        std::optional<int> co::FormAntet::*camp;
    };
    const QList<Clasif> clasif{
        {u"filiere", u"id_catalog_filiera", u"catalog_filiera", u"Filieră", u"id_filiera", &co::FormAntet::filiera},
        {u"profiluri", u"id_catalog_profil", u"catalog_profil", u"Profil", u"id_profil", &co::FormAntet::profil},
        {u"specializari", u"id_catalog_spec_calif", u"catalog_spec_calif", u"Specializare/Calificare",
         u"id_specializare_calificare", &co::FormAntet::specializare},
        {u"domenii", u"id_catalod_domeniu", u"catalod_domeniu", u"Domeniu", u"id_domeniu", &co::FormAntet::domeniu}};
    for (const Clasif &k : clasif) {
        const QJsonArray lista = m_stare.lookups.value(QString::fromUtf16(k.lista)).toArray();
        // A list can be missing because the lookups failed to load. Its box is then left out and
        // the form keeps the id it was loaded with, so saving does not clear the classification.
        if (lista.isEmpty())
            continue;
        QComboBox *combo = comboClasificare(lista, QString::fromUtf16(k.id), QString::fromUtf16(k.nume),
                                            (*form).*(k.camp), d);
        combo->setObjectName(QString::fromUtf16(k.obiect));
        const auto camp = k.camp;
        // activated is sent only for a choice made by the user, so setting up the box never
        // changes the form. If the form holds id 7 and the list offers 1 to 3, the box is blank
        // but 7 remains until an entry is picked.
        connect(combo, &QComboBox::activated, d, [form, combo, camp](int i) { (*form).*camp = combo->itemData(i).toInt(); });
        c->addWidget(new QLabel(QString::fromUtf16(k.eticheta), d));
        c->addWidget(combo);
    }
    auto mesaj = std::make_shared<QString>();
    // The class is fixed when the dialog opens, so the save goes to the class the form was opened
    // for, whatever m_stare holds by then.
    const std::optional<int> clasa = m_stare.selectat;
    // Null in the common form, where no level box exists; the save tests it before reading.
    QPointer<QComboBox> nivelP(nivel);
    d->setSalvare([form, campuri, nivelP, toate, clasa, mesaj] {
        // The texts are read again at each save, so after a failed attempt the corrected values
        // are sent. The plain field pointers are usable here because the fields are children of
        // the dialog that runs the save.
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            form->texte.insert(it.key(), it.value()->text());
        if (nivelP && nivelP->currentIndex() >= 0)
            form->nivel = nivelP->currentData().toInt();
        return scrieCatalogDiriginte(toate ? ScriereDiriginte::Toate : ScriereDiriginte::Antet,
                                     co::corpAntet(*form, toate), clasa, mesaj);
    });
    _dupaSalvare(d, mesaj);
    return d;
}

// Opens the form of one column, new when no column is given. The professor and the class
// discipline are picked as a pair from the suggestions, while the number, the standard discipline
// and the optional course are read from their fields on saving.
kit::DialogSalvare *CatalogOrdineTab::showProfesorForm(std::optional<QJsonObject> coloana, QJsonObject header)
{
    auto *d = new kit::DialogSalvare(coloana ? u"Editează Disciplină"_s : u"Adaugă Disciplină"_s, 500, this);
    d->setObjectName(u"dialogColoanaCatalog"_s);
    auto form = std::make_shared<co::FormColoana>(co::formColoana(coloana));
    QVBoxLayout *c = d->continut();
    c->addWidget(diriginte_ui::titluDialog(coloana ? u"Editează Disciplină"_s : u"Adaugă Disciplină"_s, d));
    c->addWidget(new QLabel(u"Nr. Coloană (1-25)"_s, d));
    auto *numar = new QLineEdit(form->numar, d);
    numar->setObjectName(u"numarColoana"_s);
    // Digits only, any number of them: the server judges the number.
    numar->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), numar));
    numar->setInputMethodHints(Qt::ImhDigitsOnly);
    c->addWidget(numar);
    c->addWidget(kit::textSimplu(u"Coloana 25 = PURTARE"_s, d, u"color:grey;font-size:9pt;"_s));
    c->addWidget(new QLabel(u"Cadru Didactic + Disciplina"_s, d));
    auto *profesor = new kit::CampCautare(d);
    profesor->setObjectName(u"cautaProfesor"_s);
    profesor->setText(form->profesor);
    const QJsonArray cadre = m_stare.cadreDiscipline;
    // Holds the objects behind the latest suggestions. The field deals only in texts and an index,
    // so the source and the choice handler must share this list for the index to lead back to the
    // right object.
    auto gasiti = std::make_shared<QList<QJsonObject>>();
    profesor->setSursa([cadre, gasiti](const QString &t) {
        *gasiti = co::sugestiiProfesorDiriginte(cadre, t);
        QStringList out;
        for (const QJsonObject &o : std::as_const(*gasiti))
            out.append(co::text(o, u"numele_prenumele_disciplina"_s));
        return out;
    });
    connect(profesor, &kit::CampCautare::ales, d, [form, gasiti](int i, const QString &text) {
        // value(i) gives an empty object for an index outside the list. That object lacks
        // id_discipline_notare, so the pair becomes unset instead of keeping the id of an earlier
        // choice.
        const QJsonObject ales = gasiti->value(i);
        form->pereche = ales.contains(u"id_discipline_notare"_s)
            ? std::optional<QString>(co::text(ales, u"id_discipline_notare"_s))
            : std::nullopt;
        // Only a chosen suggestion changes the professor in the form; the save does not read this
        // field's text. Typing without choosing therefore leaves the pair and the name as they
        // were.
        form->profesor = text;
    });
    c->addWidget(profesor);
    c->addWidget(new QLabel(u"Disciplina Standardizată"_s, d));
    auto *disciplina = new kit::CampCautare(d);
    disciplina->setObjectName(u"cautaDisciplina"_s);
    disciplina->setText(form->disciStandard);
    const QStringList discipline = co::texteDin(m_stare.lookups.value(u"discipline_fm"_s));
    // The list is captured by value, so the suggestions stay the same while the dialog is open,
    // even if the tab loads again.
    disciplina->setSursa([discipline](const QString &t) { return co::sugestiiDisciplinaDiriginte(discipline, t); });
    c->addWidget(disciplina);
    c->addWidget(new QLabel(u"CDS / Opțional (opțional)"_s, d));
    auto *cds = new QLineEdit(form->cds, d);
    cds->setObjectName(u"cds"_s);
    c->addWidget(cds);
    auto mesaj = std::make_shared<QString>();
    const std::optional<int> clasa = m_stare.selectat;
    d->setSalvare([form, numar, disciplina, cds, header, coloana, clasa, mesaj] {
        form->numar = numar->text();
        form->disciStandard = disciplina->text();
        form->cds = cds->text();
        return scrieCatalogDiriginte(ScriereDiriginte::Coloana, co::corpColoana(*form, header, coloana), clasa, mesaj);
    });
    // This must be connected before _dupaSalvare connects its own handler. Qt calls the slots in
    // the order of connection, so the column's place is noted in the old catalogue before the
    // reload begins.
    connect(d, &QDialog::accepted, this, [this, coloana] { _tineFocusPeColoana(coloana); });
    _dupaSalvare(d, mesaj);
    return d;
}

// Notes where the focus should return after the next rebuild, as the column's id and its position.
// The position is the fallback for when the column itself no longer exists.
void CatalogOrdineTab::_tineFocusPeColoana(const std::optional<QJsonObject> &coloana)
{
    if (!coloana) {
        m_focusColoana = std::pair{0, -1};   // a new column: back to "Adaugă"
        return;
    }
    // With the ids 11, 12 and 13 shown, column 12 is stored as the pair (12, 1). A column not
    // found in the current catalogue keeps the position -1, which turns the fallback off.
    const int id = co::ai(coloana->value(u"id_catalog_ordine_profesori_la_catedra"_s));
    const QJsonArray coloane = m_stare.catalog.value_or(QJsonObject{}).value(u"profesori"_s).toArray();
    int loc = -1;
    for (int i = 0; i < coloane.size() && loc < 0; ++i)
        if (co::ai(coloane.at(i).toObject().value(u"id_catalog_ordine_profesori_la_catedra"_s)) == id)
            loc = i;
    m_focusColoana = std::pair{id, loc};
}

// Runs from the event queue after _build. It tries the card with the remembered id, then the card
// at the remembered position, and finally the add button.
void CatalogOrdineTab::_redaFocus()
{
    // More than one call may be queued when loads follow closely; the first one uses up the
    // request and the later ones end here.
    if (!m_focusColoana)
        return;
    const auto [id, loc] = *m_focusColoana;
    // The pair has been copied above, so the request can be cleared at once. Otherwise an
    // unrelated later load would pull the focus back to this column.
    m_focusColoana.reset();
    QList<QWidget *> carduri = paginaContinut()->findChildren<QWidget *>(u"cardColoana"_s);
    // The position counts cards from top to bottom, so they are ordered by where they lie. This
    // needs the layout to have placed them already, which is another reason for the queued call.
    std::sort(carduri.begin(), carduri.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QWidget *card = nullptr;
    for (QWidget *c : std::as_const(carduri))
        if (id != 0 && c->property("idColoana").toInt() == id)
            card = c;
    if (!card && loc >= 0 && !carduri.isEmpty())
        card = carduri.at(std::min<qsizetype>(loc, carduri.size() - 1));
    // With no card, as after adding a column or deleting the only one, the focus goes to the add
    // button. In a locked catalogue neither button is built, so there is no target and the focus
    // stays where it is.
    QWidget *tinta = card ? card->findChild<QWidget *>(u"editeazaColoana"_s)
                          : paginaContinut()->findChild<QWidget *>(u"adaugaColoana"_s);
    if (tinta)
        tinta->setFocus(Qt::OtherFocusReason);
}

// Asks, deletes, then loads again. The column is taken by value because the question can stay open
// for long, and a reload may meanwhile replace the card it came from.
QCoro::Task<> CatalogOrdineTab::_deleteProfesor(QJsonObject coloana)
{
    QPointer<CatalogOrdineTab> self(this);
    const QString intrebare = u"Ștergeți \""_s + co::text(coloana, u"numele_prenumele"_s) + u"\" din coloana "_s
        + co::text(coloana, u"ordine"_s) + u'?';
    const bool da = co_await kit::confirma(this, u"confirmareStergere"_s, u"Confirmare ștergere"_s, intrebare,
                                                         u"Șterge"_s, u"Anulează"_s, diriginte_ui::kRosu);
    // The tab may have been destroyed while the question was open, so it is checked before any
    // member is used; a refusal ends here without a message.
    if (!self || !da)
        co_return;
    const int id = co::ai(coloana.value(u"id_catalog_ordine_profesori_la_catedra"_s));
    try {
        const std::optional<int> clasa = m_stare.selectat;
        co_await cadreApiProvider()->deleteCatalogProfesor(id, clasa);
    } catch (const std::exception &e) {
        if (self)
            arataMesaj({co::msgEroare(mesajEroare(e)), diriginte::Ton::Rosu, 6000});
        // On failure the page is left as it is, with no reload and no change to the remembered
        // focus.
        co_return;
    }
    if (!self)
        co_return;
    arataMesaj({u"Disciplină ștearsă"_s, diriginte::Ton::Verde, 4000});
    // Must come before the reload: the deleted column is still in m_stare.catalog, and its
    // position there chooses the neighbour that receives the focus.
    _tineFocusPeColoana(coloana);
    reincarca();
}

// Asks the service about the catalogue's PDF, downloads it and hands it to the system's default
// program. Each stage has its own message, and the tab is checked again after each await.
QCoro::Task<> CatalogOrdineTab::_downloadPdf()
{
    QPointer<CatalogOrdineTab> self(this);
    try {
        const std::optional<int> clasa = m_stare.selectat;
        const CatalogPdfInfo info = co_await cadreApiProvider()->getCatalogOrdinePdf(clasa);
        if (!self)
            co_return;
        const QString url = info.url.value_or(QString());
        // All three are needed: a successful answer, an existing file and an address for it. If
        // one is missing the user gets an explanation and nothing is downloaded.
        if (!info.success || !info.exista_fisier || url.isEmpty()) {
            auto *box = new QMessageBox(QMessageBox::Warning, u"PDF-ul nu a fost generat"_s,
                                        u"PDF-ul catalogului nu a fost încă generat de secretarul unității școlare.\n\n"
                                        u"Asigurați-vă că antetul catalogului este completat și disciplinele sunt "
                                        u"adăugate, apoi solicitați secretarului să genereze PDF-ul din aplicația VERIDAN."_s,
                                        QMessageBox::NoButton, this);
            box->setObjectName(u"pdfNegenerat"_s);
            box->addButton(u"Am înțeles"_s, QMessageBox::AcceptRole);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // The box is shown without blocking and deletes itself when closed, so the coroutine
            // can end right away.
            box->open();
            co_return;
        }
        const QString data = info.data_generare.value_or(QString());
        // Shown before the download starts, with the time of generation when the answer has one,
        // so the user can tell how old the document is.
        arataMesaj({data.isEmpty() ? u"Se descarcă PDF-ul..."_s : u"PDF generat la: "_s + data + u". Se descarcă..."_s,
                    diriginte::Ton::Verde, 4000});
        QString cale;
        // The inner block catches only the download's own refusals. Other exceptions pass on to
        // the outer handler, which shows them like any other service error.
        try {
            const QString nume = u"Catalog_"_s + descarcare_pdf::ultimulSegment(url);
            cale = co_await descarcare_pdf::descarcaPdf(url, nume);
        } catch (const descarcare_pdf::DescarcareRefuzata &e) {
            // Only the server's refusal of the file has its own text and 4 s; an address or a body
            // that is not the document is a failure like any other.
            const bool raspuns = e.motiv() == descarcare_pdf::DescarcareRefuzata::Motiv::Raspuns;
            if (self)
                arataMesaj({raspuns ? u"Nu s-a putut descărca PDF-ul de pe server."_s : co::msgEroare(e.message()),
                            diriginte::Ton::Rosu, raspuns ? 4000 : 6000});
            co_return;
        }
        if (!self)
            co_return;
        // Sent as soon as the file is on disk and before the attempt to open it, so listeners get
        // the path even if no program can show it.
        Q_EMIT pdfDeschis(cale);
        // A failure to open does not lose the download, so the message is a warning and not an
        // error. It gives the path, stays longer than the others and offers to show the file in
        // its folder.
        if (!platform::openFileWithDefaultHandler(cale))
            arataMesaj({u"Fișier salvat dar nu s-a putut deschide automat:\n"_s + platform::nativeFilePath(cale),
                        diriginte::Ton::Portocaliu, 8000},
                       kit::actiuneArataInFolder(this, cale));

    } catch (const std::exception &e) {
        if (self)
            arataMesaj({co::msgEroare(mesajEroare(e)), diriginte::Ton::Rosu, 6000});
    }
}
