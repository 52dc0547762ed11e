/*
 * Shows the contracts as a searchable, filterable list of painted cards and starts everything that
 * can be done to one: open, add, duplicate, delete. A load fills the screen's state, the filter
 * step turns that state into positions in the loaded list, and the model hands those positions to
 * the delegate that paints the cards. Clicks and keys share the same callbacks, which pass a copy
 * of the row's contract to a coroutine. The coroutines wait on a dialog, a page or the service,
 * check that the screen still exists and then load again, so the list is refreshed from the
 * service and not patched in place.
 */
#include "screens/contracte/contracte_list_screen.h"

#include "core/ceas.h"
#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/liste_documente.h"
#include "core/router.h"
#include "screens/contracte/contract_detail_screen.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/campuri_formular.h"
#include "widgets/confirmare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

using LocuriCardContract = contracte_ui::LocuriCardDocument;

// paint() and locuri() both come here with the same arguments for a row, so the places painted and
// the places given to the base class agree. A change to one caller's arguments must be made in the
// other too.
LocuriCardContract locuriContract(const QRect &r, const QString &labelStatus, bool ciorna, const QFont &font)
{
    // Built on the first call and kept, because this runs again for every card painted.
    static const QStringList statusuri = [] {
        QStringList toate;
        for (const char16_t *s : {u"draft", u"activ", u"expirat", u"reziliat", u"suspendat"})
            toate.append(Contract::statusLabel(QString::fromUtf16(s)));
        return toate;
    }();
    return contracte_ui::locuriCardDocument(r, labelStatus, ciorna, font, statusuri);
}

// A contract's card: the status's round badge, the title with the month badge of a monthly
// contract, number, client and dates, then duplicate, delete (drafts) and the status chip.
class DelegatContracte final : public contracte_ui::DelegatCardDocument
{
public:
    using contracte_ui::DelegatCardDocument::DelegatCardDocument;

    // The cast is unchecked: the view must sit directly on a ModelContracte, and a proxy model in
    // between would break it. The reference points into the model's list, so it must not be kept
    // past the next setContracte().
    static const Contract &contract(const QModelIndex &index)
    {
        return static_cast<const ModelContracte *>(index.model())->contract(index.row());
    }

    // The status worked out with the list's keys for the day, which can differ from the stored
    // `status` field.
    static const QString &real(const QModelIndex &index)
    {
        return static_cast<const ModelContracte *>(index.model())->statusReal(index.row());
    }

    // Colour and chip label follow the worked-out status, while the draft flag follows the stored
    // one. The shared painter draws the card and returns where the title went, which is what the
    // month badge needs to place itself.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Contract &c = contract(index);
        const QString status = real(index);
        const QColor culoare = QColor::fromRgba(contracte::_statusColor(status));
        const QString label = contracte::_statusLabelReal(status);
        const LocuriCardContract l = locuriContract(option.rect, label, c.status == u"draft", option.font);
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics fmBold(bold);
        QFont fontLuna = bold;
        fontLuna.setPointSizeF(8.5);
        const QFontMetrics fmLuna(fontLuna);
        const QString luna = contracte::esteLunar(c) ? contracte::_lunaContract(c.dataInceput) : QString();
        // Width kept free of the title for the badge: 8 of gap, 14 of padding and 2 to spare. A
        // month text 50 wide reserves 74, and the badge drawn below takes 8 + 64 = 72 of it.
        const int rezerva = luna.isEmpty() ? 0 : fmLuna.horizontalAdvance(luna) + 24;
        const QString linie1 = c.numarContract + u" • "_s + c.clientDenumire.value_or(QString());
        // A contract without an end shows its start alone, with no arrow.
        QString linie2 = contracte::_formatData(c.dataInceput);
        if (c.dataSfarsit)
            linie2 += u" → "_s + contracte::_formatData(*c.dataSfarsit);
        const contracte_ui::TitluCardDocument t =
            contracte_ui::picteazaCardCuTexte(p, option, l, culoare, u"description"_s, label, c.titlu, rezerva, linie1, linie2);
        if (luna.isEmpty())
            return;
        // The month badge follows the title as it was cut, on the status disc's brush.
        QColor fond = culoare;
        fond.setAlpha(40);
        // Saved and restored so that the badge's pen, brush and small font do not carry over into
        // the next card.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(fond);
        // Cut again with the same font and width as the painted title, to learn where the visible
        // text ends. With the title at 60 and its cut text 120 wide, the badge starts at 60 + 120
        // + 8 = 188.
        const QString titlu = fmBold.elidedText(c.titlu, Qt::ElideRight, t.latime);
        const QRect b(t.stanga + fmBold.horizontalAdvance(titlu) + 8, t.y, fmLuna.horizontalAdvance(luna) + 14,
                      fmBold.height());
        QPainterPath cb;
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside
        // the badge's rectangle.
        cb.addRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // fillPath() ignores the painter's brush and lays the pale blue; drawPath() below then
        // fills the same shape with the translucent status colour as well as drawing the outline.
        p->fillPath(cb, QColor(0xE3, 0xF2, 0xFD));
        p->setPen(QColor(0x90, 0xCA, 0xF9));
        p->drawPath(cb);
        p->setFont(fontLuna);
        p->setPen(QColor(0x19, 0x76, 0xD2));
        p->drawText(b, Qt::AlignCenter, luna);
        p->restore();
    }

protected:
    LocuriCardContract locuri(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return locuriContract(option.rect, contracte::_statusLabelReal(real(index)), contract(index).status == u"draft",
                              option.font);
    }

    // The keyboard handling set up in the screen's constructor makes the same choice of text, so
    // the two must change together.
    QString textDuplica(const QModelIndex &index) const override
    {
        return contracte::esteLunar(contract(index)) ? u"Duplică pe luna următoare"_s : u"Duplică"_s;
    }
};

// One range for the date lines of both kinds of duplicate dialog, made on first use.
const LimiteData &limiteDuplicare()
{
    static const LimiteData l(QDate(2020, 1, 1), QDate(2040, 1, 1));
    return l;
}

} // namespace

// ModelContracte

void ModelContracte::setContracte(QList<Contract> toate, contracte::IndexListaDocumente index, QList<int> alese)
{
    // List, keys and positions belong together, so all three change inside one reset; a view
    // reading in between could look up a position in the wrong list.
    beginResetModel();
    m_toate = std::move(toate);
    m_index = std::move(index);
    m_alese = std::move(alese);
    endResetModel();
}

// Returns a copy, so a coroutine can go on using the contract after the model is refilled. With 3
// rows, both -1 and 3 give an empty contract.
Contract ModelContracte::contractLa(int rand) const
{
    return rand >= 0 && rand < m_alese.size() ? contract(rand) : Contract();
}

QString ModelContracte::eticheta(int rand) const
{
    return contracte::_statusLabelReal(statusReal(rand));
}

// DialogDuplicare

DialogDuplicare::DialogDuplicare(const QString &titlu, const QString &numar, QDate inregistrare, QDate inceput,
                                 std::optional<QDate> sfarsit, QWidget *parent)
    : QDialog(parent)
{
    // This has to come first: it creates the box that _linie() uses as parent and the outer layout
    // that _butoane() adds to.
    QVBoxLayout *lc = _construieste(titlu, u"Număr contract *"_s, numar);
    m_inregistrare = _linie(u"Data înregistrare"_s, inregistrare, u"dataInregistrareDuplicare"_s);
    lc->addWidget(m_inregistrare);
    m_inceput = _linie(u"Data început"_s, inceput, u"dataInceputDuplicare"_s);
    lc->addWidget(m_inceput);
    // Without an end date no line is made and m_sfarsit stays null, so its readers must check it.
    if (sfarsit) {
        m_sfarsit = _linie(u"Data sfârșit"_s, sfarsit, u"dataSfarsitDuplicare"_s);
        lc->addWidget(m_sfarsit);
    }
    _butoane();
}

DialogDuplicare::DialogDuplicare(const QString &titlu, const QString &etichetaNumar, const QString &numar,
                                 const QString &etichetaData, QDate data, const QString &nota, QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *lc = _construieste(titlu, etichetaNumar, numar);
    // The document's date is the dialog's one date: inregistrare() and inceput() both give it.
    m_inceput = m_inregistrare = _linie(etichetaData, data, u"dataDuplicare"_s);
    lc->addWidget(m_inceput);
    if (!nota.isEmpty()) {
        auto *n = new QLabel(nota, m_continut);
        n->setObjectName(u"notaDuplicare"_s);
        // Plain text keeps a note containing characters such as < from being read as markup.
        n->setTextFormat(Qt::PlainText);
        kit::ton(n, kit::Ton::secundar);
        n->setStyleSheet(u"font-size:9pt;"_s);
        lc->addWidget(n);
    }
    _butoane();
}

// Builds two nested layouts and returns the inner one, where the callers add their date lines. The
// outer one stays the dialog's own layout.
QVBoxLayout *DialogDuplicare::_construieste(const QString &titlu, const QString &etichetaNumar, const QString &numar)
{
    setObjectName(u"dialogDuplicare"_s);
    setWindowTitle(titlu);
    auto *l = new QVBoxLayout(this);
    auto *t = new QLabel(titlu, this);
    t->setObjectName(u"titluDuplicare"_s);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    l->addWidget(t);
    m_continut = new QWidget(this);
    m_continut->setFixedWidth(400);
    auto *lc = new QVBoxLayout(m_continut);
    lc->setContentsMargins(0, 8, 0, 8);
    lc->setSpacing(10);
    lc->addWidget(kit::etichetaCamp(etichetaNumar, m_continut));
    m_numar = new QLineEdit(numar, m_continut);
    m_numar->setObjectName(u"numarDuplicare"_s);
    lc->addWidget(m_numar);
    l->addWidget(m_continut);
    return lc;
}

contracte_ui::LinieData *DialogDuplicare::_linie(const QString &eticheta, std::optional<QDate> data, const QString &nume)
{
    auto *d = new contracte_ui::LinieData(eticheta, limiteDuplicare(), data, u"dd/MM/yyyy"_s, m_continut);
    d->setObjectName(nume);
    return d;
}

void DialogDuplicare::_butoane()
{
    auto *butoane = kit::subsolDialog(this);
    QPushButton *anuleaza = butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    anuleaza->setObjectName(u"anuleazaDuplicare"_s);
    QPushButton *duplica = butoane->addButton(u"Duplică"_s, QDialogButtonBox::AcceptRole);
    duplica->setObjectName(u"confirmaDuplicare"_s);
    // Makes Enter confirm the duplication.
    duplica->setDefault(true);
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // layout() is the outer layout, so the buttons land below the fixed-width box and not among
    // the date lines.
    layout()->addWidget(butoane);
}

// ContracteListScreen

ContracteListScreen::ContracteListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"contracteListScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    m_cautare = contracte_ui::randCautare(this, root, u"Caută contract..."_s, u"cautareContracte"_s,
                                          u"reincarcaContracte"_s, [this] { kit::ruleazaFundal(_incarca()); });
    m_chips = contracte_ui::randChips(this, root,
                                      {{u"Toate"_s, u"toate"_s},
                                       {u"Active"_s, u"activ"_s},
                                       {u"Ciorne"_s, u"draft"_s},
                                       {u"Expirate"_s, u"expirat"_s},
                                       {u"Reziliate"_s, u"reziliat"_s},
                                       {u"Lunare"_s, u"lunare"_s}},
                                      [this](const QString &cheie) { setFiltru(cheie); });

    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagini->setGol(contracte_ui::mesajCentrat(u"Niciun contract găsit"_s, u"golContracte"_s, m_pagini));
    m_lista = new contracte_ui::ListaCarduriDocumente(m_pagini);
    contracte_ui::pregatesteListaCarduri(m_lista, u"listaContracte"_s);
    m_model = new ModelContracte(m_lista);
    m_lista->setModel(m_model);
    auto *delegat = new DelegatContracte(m_lista);
    // The row is turned into a contract at the moment of the click, because row numbers change
    // meaning when the list is filtered or loaded again.
    delegat->laDeschidere = [this](int rand) { kit::ruleazaFundal(_deschideDetaliu(m_model->contractLa(rand))); };
    delegat->laDuplicare = [this](int rand) { kit::ruleazaFundal(_duplica(m_model->contractLa(rand))); };
    delegat->laStergere = [this](int rand) { kit::ruleazaFundal(_stergeContract(m_model->contractLa(rand))); };
    m_lista->setItemDelegate(delegat);
    // The keyboard gets the very callbacks the mouse uses, plus a test that tells drafts by their
    // stored status, as the cards do.
    contracte_ui::tasteCarduriDocument(
        m_lista, {delegat->laDeschidere, delegat->laDuplicare, delegat->laStergere,
                  [this](int rand) { return m_model->contractLa(rand).status == u"draft"; },
                  [this](int rand) {
                      return contracte::esteLunar(m_model->contractLa(rand)) ? u"Duplică pe luna următoare"_s
                                                                             : u"Duplică"_s;
                  }});
    m_pagini->setContinut(m_lista);
    root->addWidget(m_pagini, 1);

    QToolButton *plus = contracte_ui::butonPlus(u"plusContract"_s, this);
    connect(plus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_contractNou()); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    // Puts the chips and the page in line with the initial state before the first load starts. It
    // needs the chips and m_pagini to exist already.
    _arata();
    kit::ruleazaFundal(_incarca());
}

ContracteListScreen::~ContracteListScreen() = default;

// The helper is given the state's loading flag, list and error to work on, along with a callback
// to redraw. A result that is not the current one ends here, without touching the keys or the
// filter.
QCoro::Task<> ContracteListScreen::_incarca()
{
    auto sarcina = contracte_ui::incarcaSectiune(this, m_cereri, &contracte::ContracteService::getContracte,
                                                 m_stare.loading, m_stare.toate, m_stare.eroare, [this] { _arata(); });
    const contracte_ui::IncarcareSectiune citire = co_await std::move(sarcina);
    if (!citire.curenta)
        co_return;
    // Forces new keys. _filtreaza() otherwise compares only the day and the count, so 12 contracts
    // read again with one of them edited would keep the old keys.
    m_cheiAzi.reset();
    _filtreaza();
    if (!citire.exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + citire.exceptie);
}

// Works on the contracts already loaded; nothing is asked of the service.
void ContracteListScreen::setFiltru(const QString &filtru)
{
    m_stare.filtru = filtru;
    _filtreaza();
}

// Rebuilds the keys if needed, picks the positions that match both chip and search text, and
// passes them on to the model and the page. Runs on each keystroke, which is why the keys are kept
// between calls.
void ContracteListScreen::_filtreaza()
{
    // Read once, so that the keys and the day recorded for them cannot fall on different sides of
    // midnight.
    const QDate azi = ceas::azi();
    // The keys and the order are made again only for a new list or a new day.
    if (m_cheiAzi != azi || m_chei.randuri.size() != m_stare.toate.size()) {
        m_chei = contracte::IndexListaDocumente(contracte::randuriContracte(m_stare.toate, azi));
        m_cheiAzi = azi;
    }
    m_stare.alese = m_chei.alese(m_stare.filtru, m_cautare->text());
    m_model->setContracte(m_stare.toate, m_chei, m_stare.alese);
    _arata();
}

// The positions are only meaningful for the list they were computed from, so this relies on
// `alese` and `toate` matching.
QList<Contract> ContracteListScreen::afisate() const
{
    QList<Contract> out;
    out.reserve(m_stare.alese.size());
    for (int i : m_stare.alese)
        out.append(m_stare.toate.at(i));
    return out;
}

void ContracteListScreen::_arata()
{
    for (QToolButton *chip : std::as_const(m_chips)) {
        const QString cheie = chip->property("cheie").toString();
        const bool ales = cheie == m_stare.filtru;
        // Set from the state and not left to the click, so the chips are also right when
        // setFiltru() is called from code, and one chip at most is checked.
        chip->setChecked(ales);
        // The monthly chip carries its calendar only while it is not chosen; an empty icon clears
        // it otherwise.
        chip->setIcon(cheie == u"lunare" && !ales ? kit::pictograma(u"calendar_month"_s, contracte_ui::kIndigo, 16)
                                                  : QIcon());
    }
    m_pagini->arata(m_stare.loading, m_stare.eroare, m_stare.alese.isEmpty());
}

// The contract is taken by value because the coroutine still needs it after the caller's copy is
// gone.
QCoro::Task<> ContracteListScreen::_stergeContract(Contract contract)
{
    QPointer<ContracteListScreen> self(this);
    // The two-argument arg() fills both places in one pass, so a title that itself contains "%2"
    // is shown as typed.
    const QString text =
        u"Sigur doriți să ștergeți contractul \"%1\" (%2)?"_s.arg(contract.titlu, contract.numarContract);
    const std::optional<qint64> id = contract.id;
    // Without an id nothing is sent (the list always gives one).
    const QString nume = u"confirmaStergeContract"_s;
    const QString titlu = u"Șterge ciornă"_s;
    const QString succes = u"Contract șters"_s;
    // The coroutine reads `id` from the function object holding it, so that object must outlive
    // the call. Keeping it in a named local holds it through the co_await below.
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id]() -> QCoro::Task<QJsonObject> {
        if (!id)
            co_return QJsonObject();
        co_return co_await contracte::ContracteService::deleteContract(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, text, succes, sterge);
    // `self` is tested first: the screen may have been destroyed during the wait, and _incarca()
    // would then run on a dead object.
    if (self && sters)
        co_await _incarca();
}

// Proposes number and dates, lets the user change them, then creates the copy and reloads. When no
// dates can be proposed it ends before showing a dialog.
QCoro::Task<> ContracteListScreen::_duplica(Contract sursa)
{
    QPointer<ContracteListScreen> self(this);
    const bool lunar = contracte::esteLunar(sursa);
    const std::optional<contracte::DateDuplicat> propuse =
        contracte::propuneDateDuplicat(lunar, sursa.dataInceput, sursa.dataSfarsit, ceas::azi());
    if (!propuse)
        co_return;
    const QString titlu =
        lunar ? u"Duplică contract pe "_s + contracte::lunaSiAn(propuse->inceput) : u"Duplică contract"_s;
    QPointer<DialogDuplicare> dialog =
        new DialogDuplicare(titlu, contracte::_sugestNumarUrmator(sursa.numarContract), propuse->inregistrare,
                            propuse->inceput, propuse->sfarsit, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Starts as rejected, so a dialog that goes away without finishing duplicates nothing.
    auto raspuns = std::make_shared<int>(QDialog::Rejected);
    auto numar = std::make_shared<QString>();
    auto zile = std::make_shared<std::array<std::optional<QDate>, 3>>();
    // The dialog deletes itself on closing, so its fields are copied out while it is still alive.
    // The shared pointers keep the targets valid for the handler and the coroutine alike,
    // whichever ends last.
    connect(dialog, &QDialog::finished, dialog, [d = dialog.data(), raspuns, numar, zile](int r) {
        *raspuns = r;
        *numar = d->numar()->text();
        *zile = {d->inregistrare()->data(), d->inceput()->data(), d->sfarsit() ? d->sfarsit()->data() : std::nullopt};
    });
    co_await kit::raspunsDialog(dialog.data());
    if (!self || *raspuns != QDialog::Accepted)
        co_return;
    // A start or registration date left empty falls back to the proposed one. The end has no
    // fallback: left empty, or without a line, it is passed on as no end date.
    const QDate inceput = (*zile)[1].value_or(propuse->inceput);
    const Contract corp = contracte::corpDuplicat(sursa, *numar, (*zile)[0].value_or(propuse->inregistrare), inceput,
                                                  (*zile)[2]);
    const std::optional<qint64> sursaId = sursa.id;
    auto duplicare = contracte::duplicaContract(corp, sursaId);
    // The message names the month of the start the user settled on, which may not be the month in
    // the dialog's title.
    const bool facut = co_await contracte_ui::anuntaDuplicare(
        this, std::move(duplicare), u"Contract duplicat pentru "_s + contracte::lunaSiAn(inceput),
        u"Modulele contractului nu au fost copiate pe duplicat"_s);
    if (self && facut)
        co_await _incarca();
}

QCoro::Task<> ContracteListScreen::_contractNou()
{
    QPointer<ContracteListScreen> self(this);
    Router &router = routerProvider();
    // The key is known only once pushPage() returns, after the page builder was handed over.
    // Sharing it lets the handler read the final value when the signal arrives.
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([cheie](QWidget *parinte) -> QWidget * {
        auto *form = new ContractFormScreen(std::nullopt, parinte);
        // Closes this very page by its key and gives `true` as its result, which is what the code
        // below takes as a saved contract.
        QObject::connect(form, &ContractFormScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    const PageResult r = co_await router.resultOf(*cheie);
    if (!self)
        co_return;
    // A form left without saving gives no true result, and the list is left as it was.
    if (r && r->toBool())
        co_await _incarca();
}

// The page gets its own copy of the contract, so a reload of the list meanwhile cannot affect it.
QCoro::Task<> ContracteListScreen::_deschideDetaliu(Contract contract)
{
    QPointer<ContracteListScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([contract, cheie](QWidget *parinte) -> QWidget * {
        auto *detaliu = new ContractDetailScreen(contract, parinte);
        QObject::connect(detaliu, &ContractDetailScreen::contractSalvat, detaliu,
                         [cheie] { routerProvider().popWith(*cheie, true); });
        return detaliu;
    });
    const PageResult inchis = co_await router.resultOf(*cheie);
    Q_UNUSED(inchis);   // whatever it returns, the list reloads
    if (!self)
        co_return;
    co_await _incarca();
}
