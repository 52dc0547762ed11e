/*
 * Builds the small widgets the form tutor's tabs share and runs the life of a tab: start a load,
 * then show its error or its content. A load takes a number from `incepeIncarcarea`, awaits its
 * read through `citesteCurent`, and draws only if that number is still the newest. `TabListaElevi`
 * adds a card list whose rows follow `m_elevi` index for index, so opening a row finds its pupil.
 * An edit awaits the dialog, reads the body from it, writes it and loads the list again. Every
 * coroutine here that touches its tab after an await checks a `QPointer` first, since the tab can
 * be deleted meanwhile.
 */
#include "screens/diriginte/diriginte_ui.h"

#include "core/app_theme.h"

#include "foundation/api_errors.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace diriginte_ui {
namespace {

// The values are page indexes in `m_stack`, so they must follow the order in which the constructor
// fills it: loading 0, error 1, content 2. Reordering either side alone shows the wrong page.
enum class PaginaTabDiriginte { Incarcare, Eroare, Continut };

// Plain text keeps a label holding "<" or "&" from being read as markup.
QLabel *tagMic(const QString &text, kit::Ton ton, QWidget *parent, const QString &nume)
{
    auto *tag = new QLabel(text, parent);
    tag->setObjectName(nume);
    tag->setTextFormat(Qt::PlainText);
    kit::insigna(tag, ton);
    return tag;
}

} // namespace

QColor culoare(diriginte::Ton ton)
{
    switch (ton) {
    case diriginte::Ton::Verde: return kVerde;
    case diriginte::Ton::Portocaliu: return kPortocaliu;
    // Red leaves the switch for the return below it, which also gives a value outside the enum a
    // defined result. With no `default`, a compiler that checks enum switches can point out a
    // newly added tone.
    case diriginte::Ton::Rosu: break;
    }
    return kRosu;
}

QWidget *titluElev(const QString &nume, const QJsonObject &elev, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"titluElev"_s);
    auto *layout = new QHBoxLayout(rand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const bool iesit = diriginte::aIesitDinClasa(elev);
    auto *label = new QLabel(nume, rand);
    label->setObjectName(u"numeElev"_s);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("iesit", iesit);
    QFont font = label->font();
    font.setPointSize(14);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    if (iesit)
        kit::ton(label, kit::Ton::secundar);
    // The stretch gives the name all the spare width, which pushes the tags to the right edge.
    layout->addWidget(label, 1);
    if (iesit) {
        auto *tag = tagMic(u"ieșit din clasă"_s, kit::Ton::secundar, rand, u"tagIesit"_s);
        const QPixmap icon = kit::pixmapPictograma(u"logout"_s, QColor(0x61, 0x61, 0x61), 12);
        auto *cutie = new QWidget(rand);
        auto *cl = new QHBoxLayout(cutie);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(2);
        auto *ic = new QLabel(cutie);
        ic->setPixmap(icon);
        cl->addWidget(ic);
        cl->addWidget(tag);
        layout->addWidget(cutie);
    }
    // An empty class label gets no tag at all, so the row never shows an empty pill.
    if (const QString clasa = diriginte::etichetaClasa(elev); !clasa.isEmpty())
        layout->addWidget(tagMic(clasa, kit::Ton::primar, rand, u"tagClasa"_s));
    return rand;
}

QWidget *selectorClasa(const QList<QJsonObject> &clase, std::optional<int> selectat,
                       std::function<void(int)> laAlegere, QWidget *parent)
{
    // Callers have to test for nullptr before adding the result to a layout; with one class or
    // none there is nothing to choose.
    if (clase.size() < 2)
        return nullptr;
    auto *banda = new QFrame(parent);
    banda->setObjectName(u"selectorClasa"_s);
    kit::suprafata(banda, kit::Suprafata::info);
    auto *layout = new QHBoxLayout(banda);
    layout->setContentsMargins(12, 6, 12, 6);
    auto *icon = new QLabel(banda);
    icon->setPixmap(kit::pixmapPictograma(u"class"_s, QColor(0x28, 0x35, 0x93), 20));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(diriginte::textSelector(int(clase.size())), banda));
    auto *combo = new QComboBox(banda);
    combo->setObjectName(u"clasaCombo"_s);
    // The class id travels as item data, so the handler below does not depend on the position of a
    // class in the drop-down.
    for (const QJsonObject &c : clase)
        combo->addItem(diriginte::etichetaSelector(c), diriginte::idOf(c));
    // `findData` gives -1 when the id is not among the items, and the drop-down then shows no
    // choice.
    combo->setCurrentIndex(combo->findData(diriginte::idAfisat(clase, selectat)));
    // `activated` fires only for a choice made by the user, so setting the index from code never
    // calls `laAlegere`. It also fires when the same class is picked again. With `banda` as
    // context, the connection ends with the band.
    QObject::connect(combo, &QComboBox::activated, banda, [combo, fn = std::move(laAlegere)](int index) {
        if (fn)
            fn(combo->itemData(index).toInt());
    });
    layout->addWidget(combo);
    layout->addStretch();
    return banda;
}

QWidget *statChip(const QString &icon, const QString &eticheta, const QString &valoare, const QColor &culoare,
                  QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"statChip"_s);
    chip->setProperty("valoare", valoare);
    kit::suprafataInCuloare(chip, culoare);
    // Maximum width stops a layout from stretching the pill beyond its content.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(chip);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(4);
    auto *ic = new QLabel(chip);
    ic->setPixmap(kit::pixmapPictograma(icon, culoare, 16));
    layout->addWidget(ic);
    auto *text = new QLabel(chip);
    text->setObjectName(u"textChip"_s);
    text->setTextFormat(Qt::RichText);
    // The bold value needs rich text, so both parts are escaped first: a value "<5" becomes
    // "&lt;5" and is shown as typed, not taken for a tag.
    text->setText(eticheta.toHtmlEscaped() + u": <b>"_s + valoare.toHtmlEscaped() + u"</b>"_s);
    kit::textInCuloare(text, QColor(culoare));
    layout->addWidget(text);
    return chip;
}

QWidget *paginaInLucru(const QString &titlu, QWidget *parent)
{
    auto *label = new QLabel(titlu + u"\n\nîn lucru"_s, parent);
    label->setObjectName(u"tabInLucru"_s);
    label->setAlignment(Qt::AlignCenter);
    kit::ton(label, kit::Ton::secundar);
    return label;
}

QLabel *insigna(const QString &icon, const QColor &fond, QWidget *parent, int marime)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"insigna"_s);
    label->setProperty("culoare", fond.name());
    label->setFixedSize(marime, marime);
    label->setAlignment(Qt::AlignCenter);
    // The icon takes five ninths of the disc, in whole pixels: the default 36 gives 36 * 5 / 9 =
    // 20. Multiplying first matters, because 5 / 9 alone is 0 in integer arithmetic.
    label->setPixmap(kit::pixmapPictograma(icon, Qt::white, marime * 5 / 9));
    kit::cercInCuloare(label, fond, marime);
    return label;
}

QToolButton *butonReincarca(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(u"reincarcaTab"_s);
    b->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 24));
    b->setToolTip(u"Reîncarcă (F5)"_s);
    b->setAccessibleName(u"Reîncarcă"_s);
    b->setAutoRaise(true);
    return b;
}

// ---- the frame of a tab

TabDiriginte::TabDiriginte(QWidget *parent) : QWidget(parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);
    // The loading and error pages have to enter the stack before the content page is added below,
    // as the page enum counts on it. The retry callback leads to the same `reincarca` as F5.
    m_textEroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { reincarca(); }, true).text;
    auto *pagina = new QWidget(m_stack);
    pagina->setObjectName(u"continutTab"_s);
    m_continut = new QVBoxLayout(pagina);
    m_continut->setContentsMargins(0, 0, 0, 0);
    m_continut->setSpacing(0);
    m_stack->addWidget(pagina);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 acts only while the focus is in this tab or one of its children, so tabs that are alive
    // at the same time do not compete for the key.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TabDiriginte::reincarca);
}

// Starts the coroutine and lets it run on without an awaiter. The tab is passed as a parameter,
// not captured, because parameters are copied into the coroutine's frame while captures die with
// the temporary lambda at the first suspension. The catch-all ends here whatever escapes `_load`,
// as no caller is left to receive it.
void TabDiriginte::reincarca()
{
    [](QPointer<TabDiriginte> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_load();
        } catch (...) {
        }
    }(this);
}

// The number returned stays current until the next load starts. If F5 starts load 2 while load 1
// is still waiting, `m_cerere` is 2, `esteCurenta(1)` is false, and the reply of load 1 is dropped
// even if it comes last.
quint64 TabDiriginte::incepeIncarcarea()
{
    m_incarca = true;
    m_stack->setCurrentIndex(int(PaginaTabDiriginte::Incarcare));
    return ++m_cerere;
}

// A failure ends a load too, so the signal goes out here as well, after the page has been switched
// and the busy flag cleared. Call it only for the newest load, as `citesteCurent` does; otherwise
// an old failure would cover a newer load.
void TabDiriginte::arataEroare(const QString &text)
{
    m_incarca = false;
    m_textEroare->setText(text);
    m_stack->setCurrentIndex(int(PaginaTabDiriginte::Eroare));
    Q_EMIT incarcat();
}

// Everything in the content layout goes, so a tab that keeps widgets there between loads has to
// use `arataContinutPastrat` instead.
void TabDiriginte::arataContinut()
{
    kit::goleste(m_continut);
    arataContinutPastrat();
}

// Does not emit `incarcat`: the tab does that itself once its content is drawn.
void TabDiriginte::arataContinutPastrat()
{
    m_incarca = false;
    m_stack->setCurrentIndex(int(PaginaTabDiriginte::Continut));
}

QWidget *TabDiriginte::paginaContinut() const
{
    return m_stack->widget(int(PaginaTabDiriginte::Continut));
}

void TabDiriginte::arataMesaj(const diriginte::Mesaj &mesaj, const kit::SnackBar::Actiune &actiune)
{
    // Stored before the signal, so a slot of `mesajAfisat` already finds this message in
    // `ultimulMesaj`.
    m_ultimulMesaj = mesaj;
    kit::snack(this, mesaj.text, actiune, culoare(mesaj.ton), mesaj.ms);
    Q_EMIT mesajAfisat(mesaj.text);
}

// ---- the pupil lists

TabListaElevi::TabListaElevi(QWidget *parent) : TabDiriginte(parent)
{
    // Built once: a reload keeps the reader's place in the list.
    m_antet = new QVBoxLayout;
    m_antet->setContentsMargins(0, 0, 0, 0);
    // The header has a layout of its own above the list, so a redraw can empty it without touching
    // the list.
    continut()->addLayout(m_antet);
    m_lista = new kit::ListaCarduri(paginaContinut());
    m_lista->setObjectName(u"listaElevi"_s);
    m_lista->setAccessibleName(u"Elevi"_s);
    m_lista->setContentsMargins(12, 8, 12, 24);
    // The row number indexes `m_elevi` directly, and `at` requires it to be in range. An override
    // of `_randuri` must therefore keep one row per pupil, in the same order. Opening a row and
    // pressing its pencil both end here.
    const auto deschide = [this](int rand) { editeaza(m_elevi.at(rand)); };
    connect(m_lista, &kit::ListaCarduri::deschide, this, deschide);
    connect(m_lista, &kit::ListaCarduri::actiune, this, deschide);
    continut()->addWidget(m_lista, 1);
}

// The request number is taken before the read starts, so a reload during the read makes this one
// outdated. On success the rows are on screen before `incarcat` is emitted.
QCoro::Task<> TabListaElevi::_load()
{
    const quint64 cerere = incepeIncarcarea();
    auto citire = citesteCurent(cerere, _citeste(), [this](const std::exception &e) { return _textEroare(e); });
    std::optional<QList<QJsonObject>> elevi = co_await std::move(citire);
    // Nothing is left to do here: the error page is already up, a newer load has taken over, or
    // the tab is gone. In the last case no member may be touched.
    if (!elevi)
        co_return;
    m_elevi = std::move(*elevi);
    _deseneaza();
    Q_EMIT incarcat();
}

QString TabListaElevi::_textEroare(const std::exception &e) const
{
    return mesajEroare(e);
}

QList<kit::RandCard> TabListaElevi::_randuri()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_elevi.size());
    for (const QJsonObject &elev : std::as_const(m_elevi))
        randuri.append(_rand(elev));
    return randuri;
}

void TabListaElevi::_deseneaza()
{
    kit::goleste(m_antet);
    QList<kit::RandCard> randuri = _randuri();
    // A class without pupils gets no header, only the `_textGol` text in the list.
    if (!m_elevi.isEmpty())
        if (QWidget *antet = _antet(paginaContinut()))
            m_antet->addWidget(antet);
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(_textGol());
    // `arataContinut` would empty the content layout, and with it the header layout and the list
    // that are made only once, in the constructor.
    arataContinutPastrat();
}

// Returns at once, while the dialog is still open. The callbacks are moved into the coroutine's
// parameters, so they outlive this call; the catch-all has the same role as in `reincarca`.
void TabListaElevi::editeazaCu(QDialog *dialog, std::function<diriginte::CorpOrdonat()> corp,
                               std::function<QCoro::Task<QString>(diriginte::CorpOrdonat)> scriere, int msEroare)
{
    [](QPointer<TabListaElevi> self, QDialog *d, std::function<diriginte::CorpOrdonat()> c,
       std::function<QCoro::Task<QString>(diriginte::CorpOrdonat)> s, int ms) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_editeazaCu(d, std::move(c), std::move(s), ms);
        } catch (...) {
        }
    }(this, dialog, std::move(corp), std::move(scriere), msEroare);
}

QCoro::Task<> TabListaElevi::_editeazaCu(QDialog *dialog, std::function<diriginte::CorpOrdonat()> corp,
                                         std::function<QCoro::Task<QString>(diriginte::CorpOrdonat)> scriere, int msEroare)
{
    // Both pointers are checked after the wait: closing the tab can take a child dialog with it,
    // and `corp` may read straight from the dialog's fields.
    QPointer<TabListaElevi> self(this);
    QPointer<QDialog> d(dialog);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self || !d)
        co_return;
    // Read before the dialog goes; nothing is sent unless it was confirmed.
    const diriginte::CorpOrdonat body = raspuns == QDialog::Accepted ? corp() : diriginte::CorpOrdonat{};
    // Deferred to the event loop, so a call still running inside the dialog can return first.
    d->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return;
    // `body` and `scriere` are copied into the closure, so the write no longer needs the dialog.
    auto sarcina = _salveaza([scriere, body]() { return scriere(body); }, msEroare);
    co_await std::move(sarcina);
}

// Finds the parts of the error page by object name and does nothing for a part it does not find. A
// negative `margine`, the default, keeps the margins as they are, while 0 removes them.
void TabDiriginte::pictogramaEroare(const QString &icon, const QColor &culoare, int marime, int margine)
{
    if (auto *l = m_stack->findChild<QLabel *>(u"iconEroare"_s))
        l->setPixmap(kit::pixmapPictograma(icon, culoare, marime));
    if (auto *pagina = m_stack->findChild<QWidget *>(u"paginaEroare"_s); pagina && pagina->layout() && margine >= 0)
        pagina->layout()->setContentsMargins(margine, margine, margine, margine);
}

QLabel *titluDialog(const QString &text, QWidget *parent, int puncte)
{
    auto *titlu = new QLabel(text, parent);
    titlu->setObjectName(u"titluDialog"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    QFont f = titlu->font();
    f.setPointSize(puncte);
    f.setBold(true);
    titlu->setFont(f);
    return titlu;
}

void butoaneDialog(QDialog *dialog, QBoxLayout *layout)
{
    auto *butoane = kit::subsolDialog(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    // These two links decide what the awaiting code gets: only `accept` leads `_editeazaCu` to
    // read the body and save.
    QObject::connect(butoane, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(butoane);
    // Made last, once the fields hold what was loaded: Esc on a changed form asks first.
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(salveaza);
}

// Runs the write, then reports. Only `std::exception` becomes a red message; anything else passes
// on to the caller's catch-all without a notice.
QCoro::Task<> TabListaElevi::_salveaza(std::function<QCoro::Task<QString>()> scriere, int msEroare)
{
    QPointer<TabListaElevi> self(this);
    QString text;
    try {
        text = co_await scriere();
    } catch (const std::exception &e) {
        if (self)
            arataMesaj({mesajEroare(e), diriginte::Ton::Rosu, msEroare});
        co_return;
    }
    if (!self)
        co_return;
    // The notice comes before the reload, so the tutor sees the result of the save even if the new
    // read is slow or fails. `msEroare` sets the time of the red message only.
    arataMesaj({text, diriginte::Ton::Verde, 4000});
    co_await _load();
}

// An empty `nume` falls back to the object name "linieElev".
QLabel *linieMica(const QString &text, QWidget *parent, const QString &nume, int puncte)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(nume.isEmpty() ? u"linieElev"_s : nume);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(puncte);
    label->setFont(font);
    return label;
}

kit::RandCard randElev(const QString &icon, const QColor &culoare, const QString &nume, const QJsonObject &elev,
                       const QStringList &linii)
{
    // One pencil for every row, shared rather than made for each of a class's pupils.
    static const QList<kit::ActiuneRand> editeaza{{u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0xFF1976D2)}};
    kit::RandCard r;
    r.id = elev.value(u"id_elevi_siiir"_s).toVariant();
    // A missing key gives an invalid variant and a JSON null gives a null one, hence the two
    // tests. Either way the row is identified by `cnp`.
    if (!r.id.isValid() || r.id.isNull())
        r.id = elev.value(u"cnp"_s).toVariant();
    // Holds only when there is no icon; with one, the colour moves to the disc and the mark turns
    // white below.
    r.icon = icon;
    r.culoareIcon = culoare;
    // A pupil's state is a round badge: the mark in white on a disc of its colour.
    if (!icon.isEmpty()) {
        r.fondIcon = culoare;
        r.culoareIcon = QColor(Qt::white);
    }
    r.titlu = nume;
    if (diriginte::aIesitDinClasa(elev)) {
        r.culoareTitlu = QColor(Qt::gray);
        r.chip = u"ieșit din clasă"_s;
        r.fondChip = QColor(0xFFEEEEEE);
        r.textChip = QColor(0xFF616161);
    }
    r.dreapta = diriginte::etichetaClasa(elev);
    r.culoareDreapta = QColor(0xFF283593);
    // Each line of its own under the name: the first as the subtitle, the others after it.
    if (!linii.isEmpty())
        r.subtitlu = linii.first();
    // Starts at 1 because the first line is already the subtitle: of A, B and C, A goes to
    // `subtitlu` and B and C to `linii`. With no lines the loop does not run.
    for (qsizetype i = 1; i < linii.size(); ++i)
        r.linii.append({linii.at(i), r.culoareSubtitlu});
    r.actiuni = editeaza;
    return r;
}

QWidget *antetCompletare(const QString &icon, const QString &text, int completate, int toate, QWidget *parent,
                         std::function<void()> laReincarcare)
{
    auto *antet = new QFrame(parent);
    antet->setObjectName(u"antetCompletare"_s);
    kit::suprafata(antet, kit::Suprafata::info);
    auto *v = new QVBoxLayout(antet);
    v->setContentsMargins(12, 8, 8, 8);
    auto *rand = new QHBoxLayout;
    auto *ic = new QLabel(antet);
    ic->setPixmap(kit::pixmapPictograma(icon, QColor(0x15, 0x65, 0xC0), 20));
    rand->addWidget(ic);
    // Plain text in a bold face: a rich-text label lays out a whole document, the costliest
    // part of a tab's first frame over a big class.
    auto *label = new QLabel(antet);
    label->setObjectName(u"textCompletare"_s);
    label->setTextFormat(Qt::PlainText);
    QFont gros = label->font();
    gros.setBold(true);
    label->setFont(gros);
    label->setText(text + QString::number(completate) + u" / "_s + QString::number(toate));
    rand->addWidget(label, 1);
    QToolButton *refresh = butonReincarca(antet);
    // The header is the context, so the connection goes away with it at the next redraw.
    QObject::connect(refresh, &QToolButton::clicked, antet, std::move(laReincarcare));
    rand->addWidget(refresh);
    v->addLayout(rand);
    auto *bara = new QProgressBar(antet);
    bara->setObjectName(u"progresCompletare"_s);
    bara->setTextVisible(false);
    bara->setMaximumHeight(6);
    // A range of 0 to 0 would turn the bar into a moving busy indicator, so an empty total counts
    // as 1 and shows an empty bar. The range is set before the value because a value outside the
    // current range is ignored: 110 of 120 would be lost against the default 0 to 100.
    bara->setRange(0, std::max(toate, 1));
    bara->setValue(completate);
    v->addWidget(bara);
    return antet;
}

} // namespace diriginte_ui
