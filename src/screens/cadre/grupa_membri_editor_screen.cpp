/*
 * Lets a teacher pick pupils from several classes and sends the chosen set as one list. The
 * constructor builds the widgets, shows the progress ring and starts _init, which fetches the
 * classes and the group's present members and then opens the first class. Pupils arrive class by
 * class through selecteazaClasa and _incarcaElevi. The choice lives in m_alegere and the widgets
 * are redrawn from it: ticks in the list come in through the model's signal, other changes through
 * _schimbaAlegerea. m_loading, m_saving and m_eroare together decide whether the set may be sent.
 */
#include "screens/cadre/grupa_membri_editor_screen.h"

#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/cereri_impreuna.h"
#include "core/cadre/grupa_elevi_model.h"
#include "core/cadre/grupe_virtuale_logic.h"
#include "core/router.h"
#include "screens/cadre/grupe_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_cipuri.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace grupe_ui;

namespace {

// Page numbers of m_stack. They must follow the order in which the constructor adds the pages,
// because the pages are shown by index.
struct PaginaEditorGrupa
{
    enum : int { Incarcare, Eroare, FaraClase, Alegere };
};
// Page numbers of m_elevi, the pupils' part of the chooser, tied in the same way to the order of
// its addWidget calls.
struct PaginaEleviEditor
{
    enum : int { NiciunaAleasa, EleviSeIncarca, FaraElevi, EleviLista };
};

// A blocked pupil's row carries a small red line under the name.
class DelegatElev final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A row is at least 30 pixels high, and a blocked pupil's row gets one more line of text. With
    // a base height of 22 and a font height of 16, a plain row is 30 and a blocked one 46. paint
    // takes the same font height off again, so the two must change together.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 30));
        if (index.data(GrupaEleviModel::BlocatRole).toBool())
            size.setHeight(size.height() + option.fontMetrics.height());
        return size;
    }

    // Paints a blocked row in two parts: the ordinary row in the rectangle less one text line,
    // then the red note in the strip left below. In a 46 pixel row with a 16 pixel font, the
    // ordinary part gets the upper 30.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(GrupaEleviModel::BlocatRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem top = option;
        top.rect.setHeight(option.rect.height() - option.fontMetrics.height());
        QStyledItemDelegate::paint(painter, top, index);
        // The style can only tell where the text begins once initStyleOption has filled in what
        // the row holds. The red line takes its left edge and width from that, so it lines up with
        // the name.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QRect text = opt.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        // The view uses the same painter for other rows, so the smaller font and the red pen must
        // not stay on it.
        painter->save();
        QFont font = option.font;
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter->setFont(font);
        painter->setPen(QColor(0xBA, 0x1A, 0x1A));
        painter->drawText(QRect(text.left(), top.rect.bottom(), text.width(), option.fontMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, u"Blocat de administrator"_s);
        painter->restore();
    }
};

} // namespace

GrupaMembriEditorScreen::GrupaMembriEditorScreen(GrupaVirtuala grupa, QWidget *parent)
    : QWidget(parent), m_alegere(std::move(grupa))
{
    setObjectName(u"grupaMembriEditorScreen"_s);
    // The group has been moved into m_alegere by now, so its name is read from there and no longer
    // from the parameter.
    const kit::BaraEcran bara = kit::baraEcran(u"Elevii grupei „"_s + m_alegere.grupa().nume + u'"', this);
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), QString(), bara.bara);
    m_salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    connect(m_salveaza, &QPushButton::clicked, this, &GrupaMembriEditorScreen::salveaza);
    bara.layout->addWidget(m_salveaza);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    // Pages go in as PaginaEditorGrupa numbers them: ring 0, error text 1, no classes 2, chooser
    // 3. A page added in between would shift the later ones.
    m_stack->addWidget(kit::paginaInel(m_stack));
    m_textEroare = eticheta(QString(), m_stack);
    m_textEroare->setObjectName(u"textEroare"_s);
    m_textEroare->setAlignment(Qt::AlignCenter);
    m_textEroare->setWordWrap(true);
    m_stack->addWidget(m_textEroare);
    QLabel *faraClase = eticheta(u"Nu aveți clase alocate — nu puteți alege elevi."_s, m_stack);
    faraClase->setObjectName(u"faraClase"_s);
    faraClase->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(faraClase);

    // The chooser: the class column (wide) or the drop-down (narrow), the pupils, the chosen bar.
    auto *alegere = new QWidget(m_stack);
    auto *al = new QVBoxLayout(alegere);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(0);
    auto *selector = new QHBoxLayout;
    selector->setSpacing(0);
    auto *coloana = new QWidget(alegere);
    coloana->setObjectName(u"coloanaClase"_s);
    coloana->setFixedWidth(230);
    auto *cl = new QVBoxLayout(coloana);
    cl->setContentsMargins(8, 8, 8, 8);
    cl->setSpacing(2);
    cl->addWidget(eticheta(u"Clasele mele"_s, coloana, 0, true, u"grey"_s));
    m_clase = new kit::ListaCarduri(coloana);
    m_clase->setObjectName(u"listaClase"_s);
    m_clase->setAccessibleName(u"Clasele mele"_s);
    // Enter, a click or a tap on a class shows its pupils; the arrows move between classes.
    connect(m_clase, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row number serves as an index into clase(), which holds because _buildListaClase
        // makes one row per class in the same order.
        if (rand >= 0 && rand < m_alegere.clase().size())
            selecteazaClasa(m_alegere.clase().at(rand));
    });
    cl->addWidget(m_clase, 1);
    m_coloanaClase = coloana;
    selector->addWidget(coloana);
    auto *rigla = new QFrame(alegere);
    rigla->setFrameShape(QFrame::VLine);
    kit::ton(rigla, kit::Ton::linie);
    m_rigla = rigla;
    selector->addWidget(rigla);

    auto *dreapta = new QVBoxLayout;
    dreapta->setContentsMargins(8, 8, 8, 8);
    m_clasaCombo = new QComboBox(alegere);
    m_clasaCombo->setObjectName(u"clasaCombo"_s);
    m_etichetaClasa = kit::etichetaCamp(u"Clasa"_s, alegere);
    m_etichetaClasa->setBuddy(m_clasaCombo);
    // Qt sends activated only when the user picks an entry, so the setCurrentIndex calls made
    // while redrawing do not select a class again.
    connect(m_clasaCombo, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < m_alegere.clase().size())
            selecteazaClasa(m_alegere.clase().at(i));
    });
    dreapta->addWidget(m_etichetaClasa);
    dreapta->addWidget(m_clasaCombo);

    m_elevi = new QStackedWidget(alegere);
    // The pages of m_elevi follow PaginaEleviEditor: no class chosen, ring, no pupils, list.
    QLabel *niciuna = eticheta(u"Alegeți o clasă din stânga"_s, m_elevi);
    niciuna->setAlignment(Qt::AlignCenter);
    m_elevi->addWidget(niciuna);
    m_elevi->addWidget(kit::paginaInel(m_elevi));
    QLabel *faraElevi = eticheta(u"Nu sunt elevi în această clasă"_s, m_elevi);
    faraElevi->setObjectName(u"faraElevi"_s);
    faraElevi->setAlignment(Qt::AlignCenter);
    m_elevi->addWidget(faraElevi);
    auto *lista = new QWidget(m_elevi);
    auto *ll = new QVBoxLayout(lista);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *antet = new QHBoxLayout;
    m_antetElevi = eticheta(QString(), lista, 0, true);
    m_antetElevi->setObjectName(u"antetElevi"_s);
    antet->addWidget(m_antetElevi, 1);
    auto *toti = new QPushButton(kit::pictograma(u"done_all"_s, QColor(kVerdeInchis), 18), u"Toți"_s, lista);
    toti->setObjectName(u"toti"_s);
    toti->setFlat(true);
    // The bulk buttons change m_alegere directly and not through the model, so they need
    // _schimbaAlegerea to bring the boxes, the counts and the chips back in step.
    connect(toti, &QPushButton::clicked, this, [this] { _schimbaAlegerea([this] { m_alegere.toateDinClasa(true); }); });
    antet->addWidget(toti);
    auto *niciunul = new QPushButton(kit::pictograma(u"remove_done"_s, QColor(0xFF757575), 18), u"Niciunul"_s, lista);
    niciunul->setObjectName(u"niciunul"_s);
    niciunul->setFlat(true);
    connect(niciunul, &QPushButton::clicked, this,
            [this] { _schimbaAlegerea([this] { m_alegere.toateDinClasa(false); }); });
    antet->addWidget(niciunul);
    ll->addLayout(antet);
    m_model = new GrupaEleviModel(m_alegere, this);
    // A tick in the list changes the class counts and the chosen bar. The model is not refreshed
    // here, since the change came from it.
    connect(m_model, &GrupaEleviModel::alegereSchimbata, this, [this] {
        _buildListaClase();
        _buildBaraAlesi();
    });
    m_listaElevi = new QListView(lista);
    m_listaElevi->setObjectName(u"listaElevi"_s);
    m_listaElevi->setModel(m_model);
    m_listaElevi->setItemDelegate(new DelegatElev(m_listaElevi));
    // Blocked pupils have taller rows, so the view must ask the delegate for the size of each row
    // instead of reusing one.
    m_listaElevi->setUniformItemSizes(false);
    m_listaElevi->setFrameShape(QFrame::NoFrame);
    ll->addWidget(m_listaElevi, 1);
    m_elevi->addWidget(lista);
    dreapta->addWidget(m_elevi, 1);
    selector->addLayout(dreapta, 1);
    al->addLayout(selector, 1);

    auto *linie = kit::linieSeparare(alegere);
    al->addWidget(linie);
    auto *baraAlesi = new QFrame(alegere);
    baraAlesi->setObjectName(u"baraAlesi"_s);
    kit::suprafata(baraAlesi, kit::Suprafata::succes);
    // The cap keeps a long set of chips from taking the height of the pupils' list.
    baraAlesi->setMaximumHeight(150);
    auto *bl = new QVBoxLayout(baraAlesi);
    m_nrAlesi = eticheta(QString(), baraAlesi, 0, true);
    m_nrAlesi->setObjectName(u"nrAlesi"_s);
    bl->addWidget(m_nrAlesi);
    m_faraAlesi = eticheta(u"Bifați elevi din clasele dumneavoastră."_s, baraAlesi, 8, false, u"grey"_s);
    bl->addWidget(m_faraAlesi);
    m_cipuri = new kit::ListaCipuri(baraAlesi);
    m_cipuri->setObjectName(u"cipuri"_s);
    m_cipuri->setAccessibleName(u"Elevi aleși"_s);
    kit::suprafata(m_cipuri, kit::Suprafata::transparent);
    connect(m_cipuri, &kit::ListaCipuri::scoate, this, [this](int rand) {
        const QList<kit::Cip> &cipuri = m_cipuri->modelCipuri()->cipuri();
        if (rand < 0 || rand >= cipuri.size())
            return;
        // The id is taken out before the change, because _schimbaAlegerea rebuilds the chips and
        // the row number would then mean another pupil or none.
        const int idElev = cipuri.at(rand).id.toInt();
        _schimbaAlegerea([this, idElev] { m_alegere.scoate(idElev); });
    });
    bl->addWidget(m_cipuri, 1);
    al->addWidget(baraAlesi);
    m_stack->addWidget(alegere);

    // Draws the ring, as m_loading starts out true. Both calls stay at the end because drawing and
    // the loaded reply use the widgets built above.
    _deseneaza();
    kit::ruleazaFundal(_init());
}

GrupaMembriEditorScreen::~GrupaMembriEditorScreen() = default;

// Loads what the page needs once, at construction. A failure leaves m_eroare set, which keeps the
// page on the error text and the save button off.
QCoro::Task<> GrupaMembriEditorScreen::_init()
{
    QPointer<GrupaMembriEditorScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    // Both requests are made before either is awaited, so the second does not have to wait for the
    // first reply.
    auto clase = api->getClasses(false);
    auto membri = api->getGrupaMembri(m_alegere.grupa().id);
    cadre::CereriImpreuna cereri;
    QList<ClassRoom> c = co_await cereri.valoare(std::move(clase));
    QList<GrupaMembru> m = co_await cereri.valoare(std::move(membri));
    // The page may have been closed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    // Must be cleared before _deseneaza, which would otherwise show the ring again and return.
    m_loading = false;
    const std::optional<QString> &eroare = cereri.eroare();
    if (eroare) {
        m_eroare = eroare;
    } else {
        m_alegere.porneste(c, m);
    }
    _deseneaza();
    Q_EMIT incarcat();
    if (!eroare && !m_alegere.clase().isEmpty())
        selecteazaClasa(m_alegere.clase().constFirst());
}

// Selects a class and redraws at once, so the highlight does not wait for the network. A returned
// key means the pupils still have to be fetched; without one the redraw is all there is to do.
void GrupaMembriEditorScreen::selecteazaClasa(const ClassRoom &clasa)
{
    const std::optional<QString> cheie = m_alegere.selecteaza(clasa);
    _buildListaClase();
    _buildListaElevi();
    if (!cheie)
        return;
    kit::ruleazaFundal(_incarcaElevi(*cheie, clasa));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
// The key, not the current selection, says which class the reply belongs to.
QCoro::Task<> GrupaMembriEditorScreen::_incarcaElevi(QString cheie, ClassRoom clasa)
{
    QPointer<GrupaMembriEditorScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    std::optional<QString> eroare;
    QList<Student> elevi;
    try {
        elevi = co_await api->getStudents(std::move(clasa));
    } catch (const std::exception &x) {
        eroare = grupe_logic::mesajEroare(x);
    }
    if (!self)
        co_return;
    // A reply for a class the teacher has since left is kept for it (its count changes);
    // every failed fetch is told.
    const bool curenta = eroare ? m_alegere.primesteEsec(cheie) : m_alegere.primesteElevi(cheie, elevi);
    // The class list is redrawn for every reply, the pupils only when the reply is for the class
    // on show. If 9A is opened and then 9B before the first reply comes, 9A's reply updates the
    // class rows and leaves 9B's page alone.
    _buildListaClase();
    if (curenta)
        _buildListaElevi();
    if (eroare)
        _snack(u"Eroare: "_s + *eroare, true);
    Q_EMIT eleviIncarcati();
}

// Sets the button's text, state and ring together from the count and the flags, so it is called
// after a change to any of them. With three pupils chosen it reads "Salvează (3)". A count of zero
// does not disable it: an empty set can be sent too.
void GrupaMembriEditorScreen::_actualizeazaSalveaza()
{
    m_salveaza->setText(u"Salvează ("_s + QString::number(m_alegere.nrAlesi()) + u')');
    // Only a set that was loaded is sent: after a failed load it would wipe the group.
    m_salveaza->setEnabled(!m_loading && !m_saving && !m_eroare);
    kit::inelInButon(m_salveaza, m_saving, 16, Qt::white);
}

// Picks the page by the first state that holds: loading, failed, no classes, chooser. The lists
// are built only for the last one, before it is shown.
void GrupaMembriEditorScreen::_deseneaza()
{
    _actualizeazaSalveaza();
    if (m_loading) {
        m_stack->setCurrentIndex(PaginaEditorGrupa::Incarcare);
        return;
    }
    if (m_eroare) {
        m_textEroare->setText(*m_eroare);
        m_stack->setCurrentIndex(PaginaEditorGrupa::Eroare);
        return;
    }
    if (m_alegere.clase().isEmpty()) {
        m_stack->setCurrentIndex(PaginaEditorGrupa::FaraClase);
        return;
    }
    _buildListaClase();
    _buildListaElevi();
    _buildBaraAlesi();
    _aspect();
    m_stack->setCurrentIndex(PaginaEditorGrupa::Alegere);
}

// Redraws both class selectors, the column and the drop-down, whichever is visible, so a change of
// width finds the other one up to date.
void GrupaMembriEditorScreen::_buildListaClase()
{
    // The drop-down keeps its entries (this may run from its own signal); only the texts change.
    const QSignalBlocker blocare(m_clasaCombo);
    // Adds entries only until there is one per class: with five classes the first run adds five
    // and later runs none. The classes are loaded once, so there is never an entry to remove.
    while (m_clasaCombo->count() < m_alegere.clase().size())
        m_clasaCombo->addItem(QString());
    QList<kit::RandCard> randuri;
    int index = 0;
    for (const ClassRoom &clasa : m_alegere.clase()) {
        const bool selectata = m_alegere.esteSelectata(clasa);
        const int alesi = m_alegere.nrAlesiInClasa(clasa);
        // The text looks like "9A  (2 aleși)", and a class with nobody chosen shows 0 here. The
        // card below leaves the number out in that case.
        m_clasaCombo->setItemText(index, clasa.nume_clasa + u"  ("_s + QString::number(alesi) + u" aleși)"_s);
        if (selectata)
            m_clasaCombo->setCurrentIndex(index);
        kit::RandCard r;
        r.id = clasa.nume_clasa;
        r.icon = u"class"_s;
        r.culoareIcon = selectata ? QColor(kVerdeInchis) : QColor(0xFF9E9E9E);
        r.titlu = clasa.nume_clasa;
        r.titluBold = selectata;
        r.subtitlu = QString::number(clasa.numar_elevi) + u" elevi"_s;
        if (alesi >= 1) {
            r.chip = QString::number(alesi);
            r.fondChip = QColor(kVerdeInchis);
            r.textChip = 0xFFFFFFFFu;
        }
        // The chosen class in the theme's pale green of a confirmation.
        if (selectata) {
            r.fond = 0xFFE8F5E9u;
            r.contur = 0xFFA5D6A7u;
        }
        randuri.append(r);
        ++index;
    }
    // The same rows redrawn: the keyboard's row and the scroll position stay.
    m_clase->setRanduri(std::move(randuri));
    m_clase->arataRanduri();
}

// The change runs first, since all three redraws read m_alegere. Only the ticks of the model are
// refreshed, as the pupils on show stay the same.
void GrupaMembriEditorScreen::_schimbaAlegerea(const std::function<void()> &schimbare)
{
    schimbare();
    _buildListaClase();
    _buildBaraAlesi();
    m_model->actualizeazaBife();
}

// Reloads the model on every path, then picks the page: no class, still loading, no pupils, list.
void GrupaMembriEditorScreen::_buildListaElevi()
{
    m_model->reincarca();
    if (!m_alegere.selectata()) {
        m_elevi->setCurrentIndex(PaginaEleviEditor::NiciunaAleasa);
        return;
    }
    // Tested before the emptiness check, otherwise a class whose pupils are still on their way
    // could be shown as having none.
    if (m_alegere.eleviSeIncarca()) {
        m_elevi->setCurrentIndex(PaginaEleviEditor::EleviSeIncarca);
        return;
    }
    const QList<Student> elevi = m_alegere.eleviClasa();
    if (elevi.isEmpty()) {
        m_elevi->setCurrentIndex(PaginaEleviEditor::FaraElevi);
        return;
    }
    m_antetElevi->setText(u"Clasa "_s + m_alegere.selectata()->nume_clasa + u" · "_s
                          + QString::number(elevi.size()) + u" elevi"_s);
    m_elevi->setCurrentIndex(PaginaEleviEditor::EleviLista);
}

// Redraws what depends on the whole chosen set across classes: the save button's count, the total
// and the chips. The hint and the chips take turns, the hint at zero and the chips from one up.
void GrupaMembriEditorScreen::_buildBaraAlesi()
{
    _actualizeazaSalveaza();
    m_nrAlesi->setText(u"Elevi aleși: "_s + QString::number(m_alegere.nrAlesi()));
    m_faraAlesi->setVisible(m_alegere.nrAlesi() == 0);
    m_cipuri->setVisible(m_alegere.nrAlesi() > 0);
    QList<kit::Cip> cipuri;
    for (const auto &[id, ales] : m_alegere.cipuri())
        cipuri.append({id, ales.nume + u" · "_s + ales.clasa});
    m_cipuri->setCipuri(std::move(cipuri));
}

// Repeats the button's conditions because this method is public and can be called without the
// button. A second call during a save is ignored.
void GrupaMembriEditorScreen::salveaza()
{
    if (m_loading || m_saving || m_eroare)
        return;
    kit::ruleazaFundal(_salveaza());
}

// Sends the full set and closes the page on success. A failure clears m_saving again, so the
// choice stays on screen and can be sent once more.
QCoro::Task<> GrupaMembriEditorScreen::_salveaza()
{
    // Set before the first wait, so that a further click meets the flag and does not start a
    // second save.
    m_saving = true;
    _actualizeazaSalveaza();
    QPointer<GrupaMembriEditorScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    int nr = 0;
    try {
        // The ids of all chosen pupils go out, not just those of the class on show. The number
        // that comes back is the one told to the user.
        nr = co_await api->setGrupaMembri(m_alegere.grupa().id, m_alegere.idAlesi());
    } catch (const std::exception &x) {
        if (!self)
            co_return;
        m_saving = false;
        _actualizeazaSalveaza();
        _snack(grupe_logic::mesajEroare(x), true);
        co_return;
    }
    if (!self)
        co_return;
    // The message outlives this page: it goes on the window.
    const QString text = u"Grupa „"_s + m_alegere.grupa().nume + u"\": "_s + QString::number(nr) + u" elevi salvați"_s;
    Q_EMIT mesajAfisat(text, false);
    kit::snack(window(), text, kit::kVerde);
    // Sent before the page is popped, so listeners hear of the save while the page still exists.
    Q_EMIT salvat(nr);
    // If another page has been opened over this one, it is no longer visible, and a pop would
    // close that other page instead.
    if (isVisible() && routerProvider().canPop())
        routerProvider().pop();
}

// Shows the message on this page, which suits failures because the page stays open. The signal
// carries the same text to listeners.
void GrupaMembriEditorScreen::_snack(const QString &text, bool eroare)
{
    Q_EMIT mesajAfisat(text, eroare);
    kit::snack(this, text, eroare ? kit::kRosu : kit::kVerde);
}

void GrupaMembriEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _aspect();
}

// Shows exactly one of the two class selectors: at 720 pixels the column with its line, at 719 the
// drop-down with its label.
void GrupaMembriEditorScreen::_aspect()
{
    const bool larg = width() >= kLatimeLarga;
    m_coloanaClase->setVisible(larg);
    m_rigla->setVisible(larg);
    m_clasaCombo->setVisible(!larg);
    m_etichetaClasa->setVisible(!larg);
}
