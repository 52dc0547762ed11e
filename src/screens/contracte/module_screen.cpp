/*
 * Shows a library of text modules as cards in a reorderable list and lets the user add, edit and
 * delete them. ModuleScreen reads them through the function pointers in its BibliotecaModule into
 * m_stare, copies them into ModelModule, and _arata picks the page to show. The delegate paints
 * the cards and reports clicks on the two icons by row; the list's key events lead to the same
 * _formular and _sterge. A stored or deleted module triggers _incarca again, which replaces the
 * model's rows. A drag changes the model's copy alone and is sent nowhere, so the next reading
 * undoes it.
 */
#include "screens/contracte/module_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/module_servicii_logic.h"
#include "core/contracte/raspuns_acceptat.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/campuri_formular.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRandModule = 72;
constexpr int kIconModule = 20;

// The height comes from kRandModule and not from r, so a taller row still gives the same card. A
// row 400 wide at the origin gives x 2 to 397 and y 3 to 68, that is 396 by 66 pixels.
QRect cardModul(const QRect &r)
{
    return QRect(r.topLeft(), QSize(r.width(), kRandModule)).adjusted(2, 3, -2, -3);
}

// Counted from the card's right edge in steps of 34 (icon 20 plus 14): two steps for the pencil,
// one for the bin. With the right edge at 397 the pencil's area is x 329 to 356 and the bin's 363
// to 390, so 6 pixels between them belong to neither.
QRect iconEditModul(const QRect &card)
{
    return QRect(card.right() - 2 * (kIconModule + 14), card.center().y() - 14, kIconModule + 8, 28);
}

QRect iconStergeModul(const QRect &card)
{
    return QRect(card.right() - (kIconModule + 14), card.center().y() - 14, kIconModule + 8, 28);
}

// A module's card: its order in a circle, the title in bold, the text's start, edit and delete.
class DelegatModule final : public QStyledItemDelegate
{
public:
    std::function<void(int)> laEditare;
    std::function<void(int)> laStergere;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only on a view whose model is a ModelModule itself; a proxy model in
        // between would make it read the wrong type.
        const auto *model = static_cast<const ModelModule *>(index.model());
        const ModulContract &m = model->module().at(index.row());
        const QRect card = cardModul(option.rect);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath cale;
        cale.addRoundedRect(card, 8, 8);
        p->fillPath(cale, Qt::white);
        // The keyboard's card (Enter edits it, Delete deletes it) is outlined.
        const bool curent = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        p->setPen(curent ? QPen(contracte_ui::kIndigo, 2) : QPen(QColor(0xE0, 0xE0, 0xE0)));
        p->drawPath(cale);
        const QRect cerc(card.left() + 12, card.center().y() - 18, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xE8, 0xEA, 0xF6));
        p->drawEllipse(cerc);
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(contracte_ui::kIndigo);
        p->drawText(cerc, Qt::AlignCenter, QString::number(m.ordine));
        const int stanga = cerc.right() + 12;
        // Text runs from the right of the circle to 8 pixels before the pencil. In a 400-pixel row
        // that is 329 - 8 - 61 = 260; the floor of 10 keeps the width positive in a very narrow
        // list.
        const int latime = std::max(10, iconEditModul(card).left() - 8 - stanga);
        const QFontMetrics fmBold(bold);
        const QFontMetrics fm(option.font);
        p->setPen(QColor(0x21, 0x21, 0x21));
        p->drawText(QRect(stanga, card.top() + 10, latime, fmBold.height()), Qt::AlignLeft,
                    fmBold.elidedText(m.titlu, Qt::ElideRight, latime));
        p->setFont(option.font);
        p->setPen(QColor(0x61, 0x61, 0x61));
        // The module's own line breaks become spaces, so that only word wrapping splits the text
        // over the two lines the rectangle allows; drawText clips what goes below them.
        QString scurt = contracte::textScurtModul(m.continut);
        scurt.replace(u'\n', u' ');
        p->drawText(QRect(stanga, card.top() + 14 + fmBold.height(), latime, fm.height() * 2),
                    Qt::AlignLeft | Qt::TextWordWrap, scurt);
        const QRect e = iconEditModul(card);
        const QRect s = iconStergeModul(card);
        // QRect::center rounds down for an even size, hence the one pixel added. An area from x
        // 329 to 356 has its centre at 342, so the 20-pixel icon starts at 333, with 4 pixels free
        // on each side.
        p->drawPixmap(e.center() - QPoint(kIconModule / 2, kIconModule / 2) + QPoint(1, 1),
                      kit::pixmapPictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), kIconModule));
        p->drawPixmap(s.center() - QPoint(kIconModule / 2, kIconModule / 2) + QPoint(1, 1),
                      kit::pixmapPictograma(u"delete_outline"_s, contracte_ui::kRosu, kIconModule));
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(std::min(option.rect.width(), 200), kRandModule);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // The type is tested before the cast, as events of other kinds also arrive here. Returning
        // false hands the event back to the view, which keeps its own handling of clicks and
        // drags.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QRect card = cardModul(option.rect);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (iconEditModul(card).contains(pos) && laEditare) {
            laEditare(index.row());
            return true;
        }
        if (iconStergeModul(card).contains(pos) && laStergere) {
            laStergere(index.row());
            return true;
        }
        return false;
    }
};

} // namespace

// ModelModule

void ModelModule::setModule(QList<ModulContract> module)
{
    beginResetModel();
    m_module = std::move(module);
    endResetModel();
}

int ModelModule::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_module.size());
}

QVariant ModelModule::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_module.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_module.at(index.row()).titlu;
    return {};
}

Qt::ItemFlags ModelModule::flags(const QModelIndex &index) const
{
    // The root accepts a drop and the rows don't, so a module lands between two others and not
    // onto one. Rows aren't selectable either, yet one can still be current, which is what the
    // keyboard handling reads.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

bool ModelModule::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                           const QModelIndex &destinationParent, int destinationChild)
{
    // destinationChild counts in the numbering before the move, so in A B C moving row 0 to 3
    // gives B C A. Destinations 0 and 1 would leave A in place; beginMoveRows refuses such moves,
    // so they return false before it is called.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0
        || sourceRow >= m_module.size() || destinationChild < 0 || destinationChild > m_module.size()
        || destinationChild == sourceRow || destinationChild == sourceRow + 1)
        return false;
    beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild);
    // Between begin and end the list has to change exactly as announced, or the views' indexes
    // point at the wrong modules.
    contracte::mutaRand(m_module, sourceRow, destinationChild);
    endMoveRows();
    return true;
}

// ModuleScreen

BibliotecaModule BibliotecaModule::pentruContracte()
{
    return aServiciului<contracte::ContracteService>(u"Niciun modul"_s, u"Modul nou"_s, u"Editează modul"_s,
                                                     u"Șterge modul"_s);
}

ModuleScreen::ModuleScreen(QWidget *parent) : ModuleScreen(BibliotecaModule::pentruContracte(), parent) {}

ModuleScreen::ModuleScreen(BibliotecaModule biblioteca, QWidget *parent) : QWidget(parent), m_biblioteca(std::move(biblioteca))
{
    setObjectName(u"moduleScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagini->setGol(contracte_ui::mesajCentrat(m_biblioteca.gol, u"golModule"_s, m_pagini));
    // Rows of one height over a band that the "+" floats over.
    m_lista = new contracte_ui::ListaCarduriDocumente(m_pagini);
    m_lista->setObjectName(u"listaModule"_s);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setDragDropMode(QAbstractItemView::InternalMove);
    m_lista->setDefaultDropAction(Qt::MoveAction);
    m_lista->setDragEnabled(true);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setStyleSheet(u"QListView{background:transparent;}QListView::item:selected{background:transparent;}"_s);
    m_model = new ModelModule(m_lista);
    m_lista->setModel(m_model);
    auto *delegat = new DelegatModule(m_lista);
    // value() copies the module, and gives a default one for a row out of range. The copy stays
    // good while the dialog or question is open, even if the model is reset meanwhile.
    delegat->laEditare = [this](int rand) { _formular(m_model->module().value(rand)); };
    delegat->laStergere = [this](int rand) { kit::ruleazaFundal(_sterge(m_model->module().value(rand))); };
    m_lista->setItemDelegate(delegat);
    m_lista->installEventFilter(this);
    m_pagini->setContinut(m_lista);
    root->addWidget(m_pagini, 1);
    QToolButton *plus = contracte_ui::butonPlus(u"plusModul"_s, this);
    connect(plus, &QToolButton::clicked, this, [this] { _formular(std::nullopt); });
    // Shows the loading state, since m_stare.loading starts true. Both calls come last because
    // they use m_pagini and m_model.
    _arata();
    kit::ruleazaFundal(_incarca());
}

ModuleScreen::~ModuleScreen() = default;

QCoro::Task<> ModuleScreen::_incarca()
{
    auto sarcina = contracte_ui::incarcaSectiune(this, m_cereri, m_biblioteca.citeste, m_stare.loading,
                                                 m_stare.module, m_stare.eroare, [this] { _arata(); });
    // A reading that is no longer current ends here, before the model is touched, so it can't
    // replace newer rows.
    const contracte_ui::IncarcareSectiune citire = co_await std::move(sarcina);
    if (!citire.curenta)
        co_return;
    // A reading that throws leaves the previous list, without a message.
    m_model->setModule(m_stare.module);
    _arata();
}

void ModuleScreen::_arata()
{
    // Emptiness comes from what was read, not from the model: a drag reorders the rows without
    // changing their number.
    m_pagini->arata(m_stare.loading, m_stare.eroare, m_stare.module.isEmpty());
}

bool ModuleScreen::eventFilter(QObject *obiect, QEvent *event)
{
    // The card's two buttons from the keyboard: Enter edits the current module, Delete asks
    // to delete it.
    if (obiect == m_lista && event->type() == QEvent::KeyPress) {
        const int tasta = static_cast<QKeyEvent *>(event)->key();
        const int rand = m_lista->currentIndex().row();
        // With no current row the number is -1 and the key goes on to the base class. Returning
        // true below keeps the list from handling the key as well.
        if (rand >= 0 && rand < m_model->module().size()) {
            if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
                _formular(m_model->module().at(rand));
                return true;
            }
            if (tasta == Qt::Key_Delete) {
                kit::ruleazaFundal(_sterge(m_model->module().at(rand)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(obiect, event);
}

QRect ModuleScreen::zonaButon(int rand, bool stergere) const
{
    const QRect card = cardModul(m_lista->visualRect(m_model->index(rand)));
    return stergere ? iconStergeModul(card) : iconEditModul(card);
}

void ModuleScreen::_muta(int de, int la)
{
    // The answer is dropped: with la equal to de or de + 1 nothing moves. _muta(0, 2) swaps the
    // first two rows.
    m_model->moveRows({}, de, 1, {}, la);
}

// Without a module the form starts empty with order 0 and saves through adauga; with one it saves
// through modifica. The dialog deletes itself on closing, so the returned pointer lasts only until
// then.
kit::DialogSalvare *ModuleScreen::_formular(std::optional<ModulContract> modul)
{
    auto *dialog = new kit::DialogSalvare(modul ? m_biblioteca.titluEditare : m_biblioteca.titluNou, 500, this);
    dialog->setObjectName(u"formularModul"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFixedHeight(400 + 110);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(kit::titluInDialog(dialog->windowTitle(), dialog));
    l->setSpacing(4);
    l->addWidget(kit::etichetaCamp(u"Titlu modul *"_s, dialog));
    auto *titlu = new QLineEdit(modul ? modul->titlu : QString(), dialog);
    titlu->setObjectName(u"titluModul"_s);
    l->addWidget(titlu);
    l->addWidget(kit::etichetaCamp(u"Ordine"_s, dialog));
    auto *ordine = new QLineEdit(modul ? QString::number(modul->ordine) : u"0"_s, dialog);
    ordine->setObjectName(u"ordineModul"_s);
    ordine->setInputMethodHints(Qt::ImhDigitsOnly);
    l->addWidget(ordine);
    l->addWidget(kit::etichetaCamp(u"Conținut (cu {{placeholdere}})"_s, dialog));
    auto *continut = new QPlainTextEdit(dialog);
    continut->setObjectName(u"continutModul"_s);
    continut->setPlainText(modul ? modul->continut : QString());
    continut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->addWidget(continut, 1);
    const BibliotecaModule biblioteca = m_biblioteca;
    dialog->setSalvare([modul, titlu, ordine, continut, biblioteca]() -> QCoro::Task<> {
        // The fields are read before the first co_await. After it only the local raspuns is used,
        // so the rest of the body depends on neither the widgets nor the captures.
        const ModulContract corp = contracte::corpModul(modul, titlu->text(), continut->toPlainText(), ordine->text());
        QJsonObject raspuns;
        if (modul)
            raspuns = co_await biblioteca.modifica(corp);
        else
            raspuns = co_await biblioteca.adauga(corp);
        contracte::cereAcceptat(raspuns);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    // Only an accepted dialog reads the list again. open() returns at once, so the result has to
    // come through this signal.
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}

QCoro::Task<> ModuleScreen::_sterge(ModulContract modul)
{
    // The screen can be closed while the question is open, so what is needed from its members is
    // copied before the first co_await, and self tells afterwards whether it still exists.
    QPointer<ModuleScreen> self(this);
    const QString text = u"Sigur doriți să ștergeți modulul \"%1\"?"_s.arg(modul.titlu);
    const std::optional<qint64> id = modul.id;
    const QString nume = u"confirmaStergeModul"_s;
    const QString titlu = m_biblioteca.titluSterge;
    const QString succes = u"Modul șters"_s;
    auto *stergeModul = m_biblioteca.sterge;
    if (!id) {
        // Nothing stored to delete: the answer changes nothing.
        co_await kit::confirma(this, nume, titlu, text, u"Da, șterge"_s, u"Nu"_s, contracte_ui::kRosu);
        co_return;
    }
    // A coroutine lambda reads its captures from the function object, not from its own frame.
    // Keeping it in a local of this coroutine makes it last until the deletion has finished.
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id, stergeModul]() -> QCoro::Task<QJsonObject> {
        co_return co_await stergeModul(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, text, succes, sterge);
    if (self && sters)
        co_await _incarca();
}
