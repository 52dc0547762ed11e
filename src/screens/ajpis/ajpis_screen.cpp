/*
 * Lets the user pick a school year and a month, edit two counts and an abandonment date for each
 * child listed, then save, print or export the list. Loading runs as a chain, years to months to
 * children, each step filling m_stare or the model; _redeseneaza then works out the visible page
 * and the buttons from those two. Coroutines keep a QPointer and a copy of m_generatie across an
 * await, so an answer for a year or month already left is dropped. The delegates draw open rows as
 * fields and pass edits to the model, whose signal brings the redraw. Changing year or month, or
 * going back, first passes through _poatePleca.
 */
#include "screens/ajpis/ajpis_screen.h"

#include "widgets/stil_aplicatie.h"
#include "widgets/latime_continut.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/print_dialog.h"
#include "services/ajpis_documente.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_data.h"
#include "widgets/confirmare.h"
#include "widgets/flow_layout.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeBandaAjpis(0x2E, 0x7D, 0x32);
// Used beyond the message band: for the locks on rows and month chips, and for the question about
// unsaved changes.
const QColor kRosuBandaAjpis(0xC6, 0x28, 0x28);

// The field of an open row's cell, as the editor stands over it.
QRect campCelulaAjpis(const QRect &celula)
{
    // The painted field, the editor's geometry and the date's clear mark all start from this
    // rectangle, so they move together. A 100 x 36 cell gives a field of 88 x 28.
    return celula.adjusted(6, 4, -6, -4);
}

// An open row's cell painted as a field over the cell's ground (its colour, the keyboard's
// frame), as the table draws them without the text; a locked row's cell is painted as text.
class DelegatCampAjpis : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The ground and the white field with its border, red and 2 px wide while `eroare`.
    void _camp(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, bool eroare) const
    {
        // The option arrives const and without the index's data; initStyleOption fills the copy
        // with the model's colours and text for the style to draw.
        QStyleOptionViewItem optiune = option;
        initStyleOption(&optiune, index);
        // Emptied after initStyleOption, which would put the text back. The subclass writes its
        // own text later, over the white field.
        optiune.text.clear();
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &optiune, painter, w);
        const QRect camp = campCelulaAjpis(option.rect);
        painter->save();
        painter->fillRect(camp, Qt::white);
        const int grosime = eroare ? 2 : 1;
        painter->setPen(QPen(eroare ? QColor(0xC6, 0x28, 0x28) : QColor(0xBD, 0xBD, 0xBD), grosime));
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is drawn in by half the width to keep the
        // whole stroke inside the field: 1 for the red border, 0.5 for the grey one, hence QRectF.
        painter->drawRect(QRectF(camp).adjusted(grosime / 2.0, grosime / 2.0, -grosime / 2.0, -grosime / 2.0));
        painter->restore();
    }
};

// The two counts of an open row, painted as fields; the field itself exists only while a
// count is edited (a click, typing, F2 or Enter opens it): digits only, at most three, each
// keystroke committed so that the row's colour and the "Salvează" count follow the typing.
class DelegatContoareAjpis final : public DelegatCampAjpis
{
public:
    using DelegatCampAjpis::DelegatCampAjpis;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(AjpisModel::BlocatRole).toBool())
            return QStyledItemDelegate::paint(painter, option, index);
        // The error state is read from the model at each painting, so a count can turn red while
        // another cell is being edited.
        _camp(painter, option, index, index.data(AjpisModel::EroareRole).toBool());
        painter->save();
        const QRect camp = campCelulaAjpis(option.rect);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(camp, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *camp = new QLineEdit(parent);
        camp->setObjectName(u"campContor"_s);
        camp->setAlignment(Qt::AlignCenter);
        camp->setMaxLength(3);
        // Zero digits are accepted too, so the field can be emptied before a new number is typed.
        // The validator is a child of the field and goes with it.
        camp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,3}"_s), camp));
        // textEdited comes from the user's typing and not from setText, so refilling the field in
        // setEditorData does not commit again. The const_cast is needed because commitData is a
        // non-const signal and createEditor is const.
        connect(camp, &QLineEdit::textEdited, this, [this, camp] {
            Q_EMIT const_cast<DelegatContoareAjpis *>(this)->commitData(camp);
        });
        return camp;
    }

    // Runs when the field opens and again when the model reports its cell changed, which includes
    // the field's own commits. That second run is what updates the border and the reason during
    // typing.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *camp = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // setText moves the cursor to the end. Without this test, a digit typed in the middle of a
        // number would throw the cursor out of place after its own commit.
        if (camp->text() != text)
            camp->setText(text);
        const bool eroare = index.data(AjpisModel::EroareRole).toBool();
        camp->setProperty("eroare", eroare);
        // The model's tooltip text also becomes the accessible description, so a screen reader
        // gets the reason that the red border only hints at.
        const QString motiv = index.data(Qt::ToolTipRole).toString();
        camp->setToolTip(motiv);
        camp->setAccessibleDescription(motiv);
        // The theme's padding is for full-size fields: inside a table row it would hide the digits.
        camp->setStyleSheet(eroare ? u"QLineEdit { border: 2px solid #C62828; background: white; padding: 0 4px; }"_s
                                   : u"QLineEdit { border: 1px solid #BDBDBD; background: white; padding: 0 4px; }"_s);
    }

    // The text goes over as typed, an empty field included; no conversion to a number happens
    // here.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

    // The style's own editor rectangle would not match the painted field, and the cell would seem
    // to jump when editing starts.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(campCelulaAjpis(option.rect));
    }
};

// The abandonment date of an open row, painted as a field: the day or "Alege data", and at
// its end the clear mark while a day is set, else the calendar's. A click, Enter, F2 or Space
// on the keyboard's cell asks for the calendar (`alege`); a click on the clear mark, Delete or
// Backspace clears the day (`sterge`). A locked row's date is plain text.
class DelegatDataAjpis final : public DelegatCampAjpis
{
public:
    // The table is the parent, so it outlives its use here as a plain pointer. Both callbacks
    // receive the id from IdRole and not a view row, which the search can shift.
    DelegatDataAjpis(QTableView *tabel, std::function<void(int)> alege, std::function<void(int)> sterge)
        : DelegatCampAjpis(tabel), m_tabel(tabel), m_alege(std::move(alege)), m_sterge(std::move(sterge))
    {
        // The table keeps Enter and Delete from its delegates: its keys are read here.
        m_tabel->installEventFilter(this);
    }

    // The last 30 px of the field, shared by the painting, the click and the tooltip.
    // QRect::right() is the last column inside, so a field over columns 0 to 99 gives 70 to 99.
    static QRect zonaSterge(const QRect &celula)
    {
        const QRect camp = campCelulaAjpis(celula);
        return {camp.right() - 29, camp.top(), 30, camp.height()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(AjpisModel::BlocatRole).toBool())
            return QStyledItemDelegate::paint(painter, option, index);
        // A date has no error frame, whatever the row's EroareRole says.
        _camp(painter, option, index, false);
        painter->save();
        const QRect camp = campCelulaAjpis(option.rect);
        const QString zi = index.data(Qt::DisplayRole).toString();
        QFont f = option.font;
        // An empty day is shown as a hint, in grey italics, to tell it from a real value.
        f.setItalic(zi.isEmpty());
        painter->setFont(f);
        painter->setPen(zi.isEmpty() ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x21, 0x21, 0x21));
        const QRect sterge = zonaSterge(option.rect);
        // The text's room stops where the mark begins, so a long text cannot run under it.
        painter->drawText(camp.adjusted(10, 0, -sterge.width(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                          zi.isEmpty() ? u"Alege data"_s : zi);
        const QPixmap icon = kit::pixmapPictograma(zi.isEmpty() ? u"calendar_today"_s : u"clear"_s,
                                                   QColor(0x61, 0x61, 0x61), 18);
        // On a high-density screen the pixmap holds more pixels than it covers, so centring uses
        // its logical size. The added 1 makes up for QRect::center() rounding down: over columns
        // 70 to 99 the centre is 84, an 18 px icon starts at 76 and ends at 93, with 6 px free on
        // either side.
        const QSize marime = icon.deviceIndependentSize().toSize();
        painter->drawPixmap(sterge.center().x() - marime.width() / 2 + 1, sterge.center().y() - marime.height() / 2 + 1,
                            icon);
        painter->restore();
    }

    // Handles the mouse for open rows; a locked row goes to the base class, so neither callback
    // can run for it. Returning true tells the view that the event is used up.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (index.data(AjpisModel::BlocatRole).toBool())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const int id = index.data(AjpisModel::IdRole).toInt();
        const bool areZi = !index.data(Qt::DisplayRole).toString().isEmpty();
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            // With no day set the same spot carries the calendar mark, so a click there opens the
            // calendar like one anywhere else in the field.
            if (areZi && zonaSterge(option.rect).contains(mouse->position().toPoint()))
                m_sterge(id);
            else
                m_alege(id);
            return true;
        }
        // Used up here so that the table's DoubleClicked trigger does not go on to open a text
        // editor over the date. The release has already done the work.
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

    // Sees the table's key presses before the table does. Events of other objects, such as an
    // editor this delegate might watch, stay with the base class.
    bool eventFilter(QObject *obiect, QEvent *event) override
    {
        if (obiect != m_tabel || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(obiect, event);
        const QModelIndex index = m_tabel->currentIndex();
        const auto *tasta = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; with Ctrl, Shift
        // or Alt held the key is left to the table.
        if (!index.isValid() || index.column() != AjpisModel::DataAbandon || index.data(AjpisModel::BlocatRole).toBool()
            || (tasta->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const int id = index.data(AjpisModel::IdRole).toInt();
        switch (tasta->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
        case Qt::Key_Space:
            m_alege(id);
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            // On an empty day nothing is cleared, yet the key is still used up and goes no
            // further.
            if (!index.data(Qt::DisplayRole).toString().isEmpty())
                m_sterge(id);
            return true;
        // Arrows, Tab and letters go on to the table, which moves the current cell with them.
        default:
            return false;
        }
    }

    // Only the mark at the field's end has a tooltip of its own; over the rest of the cell, and on
    // locked rows, the base class shows the model's.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || index.data(AjpisModel::BlocatRole).toBool()
            || !zonaSterge(option.rect).contains(event->pos()))
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const bool areZi = !index.data(Qt::DisplayRole).toString().isEmpty();
        QToolTip::showText(event->globalPos(), areZi ? u"Șterge data"_s : u"Alegeți data"_s, view);
        return true;
    }

private:
    QTableView *m_tabel;
    std::function<void(int)> m_alege;
    std::function<void(int)> m_sterge;
};

QLabel *etichetaBoldAjpis(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(u"font-weight: bold;"_s);
    return l;
}

} // namespace

AjpisScreen::AjpisScreen(QWidget *parent) : QWidget(parent), m_model(new AjpisModel(this))
{
    setObjectName(u"ajpisScreen"_s);
    setProperty("role", u"page"_s);
    m_model->setPictogramaBlocat(kit::pictograma(u"lock"_s, kRosuBandaAjpis, 16));

    m_bara = new VeridanAppBar(u"Alocații de sprijin — AJPIS"_s, this);
    // Goes through _inapoi and not straight to the app bar, so that unsaved rows are asked about
    // first.
    m_bara->setInapoi([this] { kit::ruleazaFundal(_inapoi()); });
    auto *radacina = kit::coloanaCuBara(this, m_bara);
    m_pagini = new QStackedWidget(this);
    radacina->addWidget(m_pagini, 1);

    m_incarcare = kit::paginaIncarcare(m_pagini);
    m_pagini->addWidget(m_incarcare);

    // Retrying starts again from the years whichever step failed, because the error page replaces
    // the whole content and _incarcaAni is what clears m_stare.eroare.
    const kit::PaginaEroare eroare = kit::paginaEroare(m_pagini, 0, [this] { kit::ruleazaFundal(_incarcaAni()); });
    m_eroare = eroare.pagina;
    m_textEroare = eroare.text;
    kit::ton(m_textEroare, kit::Ton::eroare);
    eroare.reincearca->setText(u"Încearcă din nou"_s);
    eroare.reincearca->setIcon({});
    m_pagini->addWidget(m_eroare);

    m_faraAni = new QLabel(u"Nu există încă liste AJPIS pentru unitatea dumneavoastră.\nListele copiilor cu alocație "
                           u"de sprijin sunt încărcate de inspectorat, după ce le primește de la AJPIS. Reveniți aici "
                           u"după încărcare."_s,
                           m_pagini);
    m_faraAni->setObjectName(u"faraAni"_s);
    static_cast<QLabel *>(m_faraAni)->setWordWrap(true);
    static_cast<QLabel *>(m_faraAni)->setAlignment(Qt::AlignCenter);
    static_cast<QLabel *>(m_faraAni)->setMargin(32);
    m_pagini->addWidget(m_faraAni);

    m_continut = new QWidget(m_pagini);
    auto *col = new QVBoxLayout(m_continut);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    m_pagini->addWidget(m_continut);

    auto *antet = new QHBoxLayout;
    antet->addWidget(etichetaBoldAjpis(u"Anul școlar:"_s, m_continut));
    m_ani = new QComboBox(m_continut);
    m_ani->setObjectName(u"ani"_s);
    // activated comes from a user's choice and not from setCurrentIndex, so putting the box back
    // does not start a second change. The box moves to the new year when _refaAni runs, after
    // _alegeAn has accepted it.
    connect(m_ani, &QComboBox::activated, this, [this](int i) {
        const int id = m_ani->itemData(i).toInt();
        m_ani->setCurrentIndex(m_ani->findData(m_stare.anSelectat));   // until the guard allows
        kit::ruleazaFundal(_alegeAn(id));
    });
    antet->addWidget(m_ani);
    antet->addSpacing(16);
    antet->addWidget(etichetaBoldAjpis(u"Luna:"_s, m_continut));
    m_chipuri = new QWidget(m_continut);
    m_chipuriLayout = new kit::FlowLayout(m_chipuri, 6);
    antet->addWidget(m_chipuri, 1);
    col->addLayout(antet);

    m_actiuni = new QWidget(m_continut);
    // Wraps on a narrow window instead of squeezing the buttons' texts.
    auto *actiuni = new kit::FlowLayout(m_actiuni, 8);
    actiuni->setContentsMargins(0, 0, 0, 0);
    m_cautare = new QLineEdit(m_actiuni);
    m_cautare->setObjectName(u"cautare"_s);
    m_cautare->setPlaceholderText(u"Caută copil / CNP / clasă…"_s);
    m_cautare->setClearButtonEnabled(true);
    m_cautare->setMinimumWidth(240);
    // The redraw is needed besides the filter: a text that matches no child swaps the table for a
    // notice, and clearing it brings the table back.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.cautare = text;
        m_model->setCautare(text);
        _redeseneaza();
    });
    actiuni->addWidget(m_cautare);
    m_preia = new QPushButton(u"Preia absențele din catalog"_s, m_actiuni);
    m_preia->setObjectName(u"preiaCatalog"_s);
    connect(m_preia, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_preiaDinCatalog()); });
    actiuni->addWidget(m_preia);
    m_salveaza = new QPushButton(u"Salvează"_s, m_actiuni);
    m_salveaza->setObjectName(u"salveaza"_s);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    actiuni->addWidget(m_salveaza);
    m_excel = new QPushButton(u"Export Excel"_s, m_actiuni);
    m_excel->setObjectName(u"exportExcel"_s);
    connect(m_excel, &QPushButton::clicked, this, [this] { _excel(); });
    actiuni->addWidget(m_excel);
    m_tipar = new QPushButton(u"Tipărire"_s, m_actiuni);
    m_tipar->setObjectName(u"tiparire"_s);
    connect(m_tipar, &QPushButton::clicked, this, [this] { _tipareste(); });
    actiuni->addWidget(m_tipar);
    m_numar = new QLabel(m_actiuni);
    m_numar->setObjectName(u"numarCopii"_s);
    actiuni->addWidget(m_numar);
    col->addWidget(m_actiuni);

    m_banda = new QWidget(m_continut);
    m_banda->setObjectName(u"bandaMesaj"_s);
    m_banda->setAttribute(Qt::WA_StyledBackground);
    auto *banda = new QHBoxLayout(m_banda);
    m_iconBanda = new QLabel(m_banda);
    banda->addWidget(m_iconBanda);
    m_textBanda = new QLabel(m_banda);
    m_textBanda->setObjectName(u"textMesaj"_s);
    // The message may hold an error's text or a file name; as plain text, a character such as < is
    // shown and not read as markup.
    m_textBanda->setTextFormat(Qt::PlainText);
    m_textBanda->setWordWrap(true);
    banda->addWidget(m_textBanda, 1);
    auto *inchide = new QToolButton(m_banda);
    inchide->setObjectName(u"inchideMesaj"_s);
    inchide->setIcon(kit::pictograma(u"close"_s, QColor(0x61, 0x61, 0x61), 20));
    inchide->setToolTip(u"Închide"_s);
    inchide->setAccessibleName(inchide->toolTip());
    inchide->setAutoRaise(true);
    // An empty text is how the band is closed, since its visibility follows m_stare.mesaj.
    connect(inchide, &QToolButton::clicked, this, [this] { _arata({}, true); });
    banda->addWidget(inchide);
    col->addWidget(m_banda);

    // Holds the table, a notice for an empty list or search, and a progress page; the end of
    // _redeseneaza chooses among them.
    m_zonaTabel = new QStackedWidget(m_continut);
    m_tabel = new QTableView(m_zonaTabel);
    m_tabel->setObjectName(u"tabelAjpis"_s);
    m_tabel->setModel(m_model);
    // The view does not take ownership of a column's delegate, so the table is given as parent to
    // delete it.
    m_tabel->setItemDelegateForColumn(AjpisModel::Total, new DelegatContoareAjpis(m_tabel));
    m_tabel->setItemDelegateForColumn(AjpisModel::Nemotivate, new DelegatContoareAjpis(m_tabel));
    // Choosing a day opens a dialog and ends later, while clearing is immediate: an empty string
    // goes straight to the model.
    m_tabel->setItemDelegateForColumn(
        AjpisModel::DataAbandon,
        new DelegatDataAjpis(m_tabel, [this](int id) { _alegeData(id); },
                             [this](int id) { m_model->setDataAbandon(id, QString()); }));
    // A count's field opens on a click, typing, F2 or Enter; the arrows walk the cells and
    // Tab leaves the table.
    m_tabel->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_tabel->setTabKeyNavigation(false);
    m_tabel->setSelectionMode(QAbstractItemView::NoSelection);
    // The flag is tested first because edit() on a cell that is not editable logs a warning.
    // Clicks and keyboard activation share this path.
    const auto editeaza = [this](const QModelIndex &index) {
        if (index.flags() & Qt::ItemIsEditable)
            m_tabel->edit(index);
    };
    connect(m_tabel, &QAbstractItemView::clicked, this, editeaza);
    connect(m_tabel, &QAbstractItemView::activated, this, editeaza);
    m_tabel->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabel->verticalHeader()->hide();
    m_tabel->verticalHeader()->setDefaultSectionSize(36);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;padding:4px;"_s));
    m_tabel->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Names and dates whole first; the spare width to the widest text.
    kit::coloaneCaContinutul(m_tabel);
    m_zonaTabel->addWidget(m_tabel);
    m_golTabel = new QLabel(m_zonaTabel);
    m_golTabel->setObjectName(u"golTabel"_s);
    m_golTabel->setAlignment(Qt::AlignCenter);
    m_zonaTabel->addWidget(m_golTabel);
    m_progresTabel = kit::paginaIncarcare(m_zonaTabel);
    m_zonaTabel->addWidget(m_progresTabel);
    col->addWidget(m_zonaTabel, 1);

    // Every edit the model reports leads to a full redraw, which keeps the "Salvează" count and
    // its enabled state in step with the rows.
    connect(m_model, &AjpisModel::editat, this, [this] { _redeseneaza(); });
    _redeseneaza();
}

// The model and the table are children, deleted by the base destructor after this body. An edit
// signal arriving then would run _redeseneaza on members already destroyed.
AjpisScreen::~AjpisScreen()
{
    // Closing the window commits a count's open field: the screen is half gone by then.
    m_model->disconnect(this);
}

// Loading starts with the first show and not in the constructor; m_pornit keeps later shows from
// reloading and losing edits.
void AjpisScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_pornit) {
        m_pornit = true;
        kit::ruleazaFundal(_incarcaAni());
    }
}

QCoro::Task<> AjpisScreen::_incarcaAni()
{
    QPointer<AjpisScreen> self(this);
    // Raised, not just read: any load still under way belongs to the older number and its answer
    // will be dropped.
    const quint64 generatie = ++m_generatie;
    m_stare.loading = true;
    m_stare.eroare.clear();
    _redeseneaza();
    try {
        const QJsonObject data = co_await ApiService::instance().ajpisAni();
        if (!self || !_curent(generatie))
            co_return;
        m_stare.ani = data.value(u"ani"_s).toArray();
        m_stare.unitate = json::text(data, u"unitate");
        // The year selected in the application is taken if the server's list has it, otherwise the
        // first in the list. With years 12 and 11 on offer and 9 selected, 12 is used; an id of 0
        // counts as no choice.
        const int dorit = anScolarProvider().state().idSelectat;
        m_stare.anSelectat = 0;
        for (const QJsonValue &v : std::as_const(m_stare.ani))
            if (json::looseInt(v.toObject().value(u"id_anull"_s)) == dorit && dorit > 0)
                m_stare.anSelectat = dorit;
        if (m_stare.anSelectat == 0 && !m_stare.ani.isEmpty())
            m_stare.anSelectat = json::looseInt(m_stare.ani.first().toObject().value(u"id_anull"_s));
        m_stare.luni = {};
        m_stare.lunaSelectata = 0;
        // Emptying the rows also discards their edits, so this method must not be started over
        // unsaved changes without asking.
        m_model->setRanduri({});
        _refaAni();
        // Still under loading, so the loading page stays up until months and children are in.
        // _incarcaLuni catches its own errors and leaves them in m_stare.eroare.
        if (m_stare.anSelectat > 0)
            co_await _incarcaLuni();
    } catch (...) {
        if (!self || !_curent(generatie))
            co_return;
        m_stare.eroare = mesajEroare(std::current_exception());
    }
    if (!self || !_curent(generatie))
        co_return;
    // Only the current run lowers the flag; a run that has been overtaken leaves it to the newer
    // one.
    m_stare.loading = false;
    _redeseneaza();
}

// Returns true once m_stare.luni is replaced, and false when the screen is gone or the answer is
// stale. Errors pass to the caller, as the two callers treat them differently: one shows the error
// page, the other ignores them.
QCoro::Task<bool> AjpisScreen::_citesteLuni()
{
    QPointer<AjpisScreen> self(this);
    const quint64 generatie = m_generatie;
    const int an = m_stare.anSelectat;
    const QJsonArray luni = co_await ApiService::instance().ajpisLuni(an);
    if (!self || !_curent(generatie))
        co_return false;
    m_stare.luni = luni;
    co_return true;
}

QCoro::Task<> AjpisScreen::_incarcaLuni()
{
    QPointer<AjpisScreen> self(this);
    const quint64 generatie = m_generatie;
    try {
        // After false the screen may no longer exist, so no member may be touched on the way out.
        if (!co_await _citesteLuni())
            co_return;
        const QJsonArray &luni = m_stare.luni;
        // The first month in the server's order is opened. Without months the selection is 0,
        // which hides the action row and reads no children.
        m_stare.lunaSelectata = luni.isEmpty() ? 0 : json::looseInt(luni.first().toObject().value(u"luna"_s));
        _refaLuni();
        _redeseneaza();
        if (m_stare.lunaSelectata > 0)
            co_await _incarcaElevi();
    } catch (...) {
        if (!self || !_curent(generatie))
            co_return;
        m_stare.eroare = mesajEroare(std::current_exception());
        _redeseneaza();
    }
}

// Reads the children of the selected year and month, both on a first visit and after a save. It
// clears the message on starting, so a caller with something to announce must do it afterwards.
QCoro::Task<> AjpisScreen::_incarcaElevi()
{
    QPointer<AjpisScreen> self(this);
    const quint64 generatie = m_generatie;
    _incepeOcupat();
    try {
        const int an = m_stare.anSelectat;
        const int luna = m_stare.lunaSelectata;
        const QJsonObject data = co_await ApiService::instance().ajpisElevi(an, luna);
        if (!self || !_curent(generatie))
            co_return;
        // Replaces every row, so edits not yet saved are gone after this line.
        m_model->setRanduri(data.value(u"elevi"_s).toArray());
        m_stare.catalog = data.value(u"catalog"_s).toBool(false);
    } catch (...) {
        if (!self || !_curent(generatie))
            co_return;
        m_stare.eroare = mesajEroare(std::current_exception());
    }
    // Reached after success and failure alike. A failed read has set m_stare.eroare, so the redraw
    // then shows the error page instead of the table.
    m_stare.ocupat = false;
    _redeseneaza();
}

// Renews the counts and locks on the month chips after a save, without changing the selected month
// or the rows.
QCoro::Task<> AjpisScreen::_reimprospateazaLuni()
{
    QPointer<AjpisScreen> self(this);
    try {
        if (co_await _citesteLuni() && self) {
            _refaLuni();
            _redeseneaza();
        }
    } catch (...) {
        // Only the chips' counts would have changed; the list itself is current.
    }
}

QCoro::Task<> AjpisScreen::_salveaza()
{
    const QList<QJsonObject> modificate = m_model->lista().modificate();
    if (modificate.isEmpty() || m_stare.ocupat)
        co_return;
    // One invalid row stops the whole save: its reason is shown and nothing is sent.
    if (const std::optional<QString> eroare = m_model->lista().primaEroare()) {
        _arata(*eroare, false);
        co_return;
    }
    QPointer<AjpisScreen> self(this);
    const quint64 generatie = m_generatie;
    _incepeOcupat();
    // Built before the await and kept by value: _incarcaElevi refills the model later, and the
    // closing message still needs the number of rows sent.
    const QJsonArray randuri = m_model->lista().corpSalvare();
    try {
        const QJsonObject data = co_await ApiService::instance().ajpisSalveaza(randuri);
        if (!self || !_curent(generatie))
            co_return;
        const int blocate = json::looseInt(data.value(u"blocate"_s));
        // The rows are read again so that the table shows what the server now holds, locks
        // included. This must come before _arata, because _incepeOcupat inside it wipes the
        // message.
        co_await _incarcaElevi();
        if (!self || !_curent(generatie))
            co_return;
        co_await _reimprospateazaLuni();
        if (!self || !_curent(generatie))
            co_return;
        // With 5 rows sent and "blocate" answered as 2, the message is built from 5 and 2.
        _arata(AjpisLista::mesajSalvare(int(randuri.size()), blocate), true);
    } catch (...) {
        // Both reloads handle their own errors, so a failure here is the save's. The model has not
        // been refilled and the edits can be sent again.
        if (self && _curent(generatie))
            _esecOcupat(mesajEroare(std::current_exception()));
    }
}

// The figures from the register go into the model's rows and nothing is saved here; saving remains
// a separate step.
QCoro::Task<> AjpisScreen::_preiaDinCatalog()
{
    if (m_stare.ocupat)
        co_return;
    QPointer<AjpisScreen> self(this);
    const quint64 generatie = m_generatie;
    _incepeOcupat();
    try {
        const int an = m_stare.anSelectat;
        const int luna = m_stare.lunaSelectata;
        const QJsonObject data = co_await ApiService::instance().ajpisDinCatalog(an, luna);
        if (!self || !_curent(generatie))
            co_return;
        const int completate = m_model->aplicaCatalog(data.value(u"randuri"_s).toArray());
        // Lowered before _arata, whose redraw enables the buttons again.
        m_stare.ocupat = false;
        _arata(AjpisLista::mesajCatalog(completate, m_model->lista().deschise(), json::text(data, u"de_la"),
                                        json::text(data, u"pana_la")),
               true);
    } catch (...) {
        if (self && _curent(generatie))
            _esecOcupat(mesajEroare(std::current_exception()));
    }
}

// True at once when nothing is modified, otherwise the user's answer. The question may stay open
// for long, so callers must check that the screen still exists before using the result.
QCoro::Task<bool> AjpisScreen::_poatePleca()
{
    const qsizetype n = m_model->lista().modificate().size();
    if (n == 0)
        co_return true;
    const QString text = u"Ați modificat "_s + ajpisNr(n, u"rând"_s, u"rânduri"_s)
                       + u" care nu sunt salvate. Renunțați la ele?"_s;
    co_return co_await kit::confirma(this, u"ajpisNesalvate"_s, u"Modificări nesalvate"_s, text,
                                     u"Renunț la modificări"_s, u"Rămân aici"_s, kRosuBandaAjpis);
}

QCoro::Task<> AjpisScreen::_alegeAn(int idAnull)
{
    if (idAnull == m_stare.anSelectat)
        co_return;
    QPointer<AjpisScreen> self(this);
    const bool poate = co_await _poatePleca();
    if (!self || !poate)
        co_return;
    // Raised only after the user has agreed: a refusal leaves the load in progress valid, while an
    // acceptance makes its answer stale.
    ++m_generatie;
    m_stare.anSelectat = idAnull;
    m_stare.luni = {};
    m_stare.lunaSelectata = 0;
    // Emptied before the request, so the former year's children do not stand under the new year
    // while it loads.
    m_model->setRanduri({});
    _refaAni();
    _refaLuni();
    _redeseneaza();
    co_await _incarcaLuni();
}

QCoro::Task<> AjpisScreen::_alegeLuna(int luna)
{
    // A click on the chip already selected neither asks nor reloads.
    if (luna == m_stare.lunaSelectata)
        co_return;
    QPointer<AjpisScreen> self(this);
    const bool poate = co_await _poatePleca();
    if (!self || !poate) {
        if (self)
            _refaLuni();   // the clicked chip goes back to unselected
        co_return;
    }
    ++m_generatie;
    m_stare.lunaSelectata = luna;
    // With no rows and ocupat raised by _incarcaElevi, the table area shows progress instead of
    // the former month.
    m_model->setRanduri({});
    _refaLuni();
    _redeseneaza();
    co_await _incarcaElevi();
}

QCoro::Task<> AjpisScreen::_inapoi()
{
    QPointer<AjpisScreen> self(this);
    const bool poate = co_await _poatePleca();
    if (self && poate)
        VeridanAppBar::mergiInapoi();
}

// Gives the label of the selected year for documents, or an empty string when the id is not in the
// list.
QString AjpisScreen::_anulSelectat() const
{
    for (const QJsonValue &v : m_stare.ani)
        if (json::looseInt(v.toObject().value(u"id_anull"_s)) == m_stare.anSelectat)
            return json::text(v.toObject(), u"anul");
    return {};
}

void AjpisScreen::_tipareste()
{
    // The document is made from the rows in the model, so unsaved edits would print figures the
    // server does not have.
    if (!m_model->lista().modificate().isEmpty()) {
        _arata(u"Salvați modificările înainte de tipărire."_s, false);
        return;
    }
    // A snapshot, captured by value below: the PDF may be made after the user has moved to another
    // month.
    const AjpisDocumente::Date date{m_stare.unitate, m_stare.anSelectat, _anulSelectat(), m_stare.lunaSelectata,
                                    m_model->lista().randuri()};
    QPointer<AjpisScreen> self(this);
    platform::printDialog().print(
        this, AjpisDocumente::numeDocument(date), [date] { return AjpisDocumente::pdf(date); },
        [self](platform::PrintDialog::Outcome rezultat) {
            // Only a failed print is announced. The answer can come after the screen is closed,
            // hence the test of self.
            if (self && rezultat == platform::PrintDialog::Outcome::Failed)
                self->_arata(u"Documentul nu a putut fi trimis la imprimantă."_s, false);
        });
}

void AjpisScreen::_excel()
{
    if (!m_model->lista().modificate().isEmpty()) {
        _arata(u"Salvați modificările înainte de export."_s, false);
        return;
    }
    const AjpisDocumente::Date date{m_stare.unitate, m_stare.anSelectat, _anulSelectat(), m_stare.lunaSelectata,
                                    m_model->lista().randuri()};
    // Creating and saving the file share one handler pair: an AppError gives its own message, any
    // other exception its what() read as UTF-8.
    try {
        const QByteArray bytes = AjpisDocumente::xlsx(date);
        // Empty bytes mean that no workbook was made, so no file is written.
        if (bytes.isEmpty()) {
            _arata(u"Fișierul Excel nu s-a putut crea."_s, false);
            return;
        }
        const QString nume = AjpisDocumente::numeDocument(date) + u".xlsx"_s;
        const QString cale = platform::saveToDownloads(nume, bytes);
        _arata(u"Excel salvat în Descărcări: "_s + nume + u" ("_s + ajpisNr(date.randuri.size(), u"copil"_s, u"copii"_s)
                   + u")."_s,
               true);
        // The file is saved: a program that does not open it is told as such, with its folder,
        // never as a lost file.
        kit::deschideSiAnunta(this, cale, {.cand = kit::AnuntFisier::Cand::Niciodata});
    } catch (const AppError &e) {
        _arata(u"Fișierul Excel nu s-a putut salva: "_s + e.message(), false);
    } catch (const std::exception &e) {
        _arata(u"Fișierul Excel nu s-a putut salva: "_s + QString::fromUtf8(e.what()), false);
    }
}

// The former operation's message is cleared here, so an old success is not read as the new result.
// Whoever calls this must lower ocupat again on its own way out.
void AjpisScreen::_incepeOcupat()
{
    m_stare.ocupat = true;
    m_stare.mesaj.clear();
    _redeseneaza();
}

void AjpisScreen::_esecOcupat(const QString &mesaj)
{
    // Lowered first, so that the redraw inside _arata already finds the buttons free.
    m_stare.ocupat = false;
    _arata(mesaj, false);
}

void AjpisScreen::_arata(const QString &text, bool succes)
{
    m_stare.mesaj = text;
    m_stare.mesajSucces = succes;
    _redeseneaza();
}

void AjpisScreen::_refaAni()
{
    // Clearing and refilling pass through several current indexes; blocking the signals hides
    // these from listeners. If the year is not found, findData gives -1 and the box shows no
    // selection.
    const QSignalBlocker blocare(m_ani);
    m_ani->clear();
    for (const QJsonValue &v : std::as_const(m_stare.ani))
        m_ani->addItem(json::text(v.toObject(), u"anul"), json::looseInt(v.toObject().value(u"id_anull"_s)));
    m_ani->setCurrentIndex(m_ani->findData(m_stare.anSelectat));
}

void AjpisScreen::_refaLuni()
{
    // takeAt hands over the layout item but not its chip, so both are released here. The chip is
    // hidden at once and deleted later because this may run inside that chip's own click.
    while (QLayoutItem *item = m_chipuriLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QJsonValue &v : std::as_const(m_stare.luni)) {
        const QJsonObject l = v.toObject();
        const int luna = json::looseInt(l.value(u"luna"_s));
        const int elevi = json::looseInt(l.value(u"elevi"_s));
        const int blocati = json::looseInt(l.value(u"blocati"_s));
        auto *chip = new QPushButton(json::text(l, u"denumire") + u" ("_s + QString::number(elevi) + u')',
                                     m_chipuri);
        chip->setObjectName(u"chipLuna"_s);
        chip->setProperty("luna", luna);
        chip->setCheckable(true);
        chip->setChecked(luna == m_stare.lunaSelectata);
        // A lock needs at least one blocked child and no open one: 12 of 12 gives it, 3 of 12 and
        // 0 of 0 do not.
        const bool toataBlocata = blocati > 0 && blocati == elevi;
        chip->setProperty("blocata", toataBlocata);
        kit::varianta(chip, kit::Varianta::cip);
        // The lock keeps its red: it says the month is closed.
        if (toataBlocata)
            chip->setIcon(kit::pictograma(u"lock"_s, kRosuBandaAjpis, 16));
        // A checkable button has already toggled itself when clicked arrives, so its state is put
        // back first. _alegeLuna rebuilds the chips, and the new selection shows only then.
        connect(chip, &QPushButton::clicked, this, [this, chip, luna] {
            chip->setChecked(luna == m_stare.lunaSelectata);   // stays as it was until the month changes
            kit::ruleazaFundal(_alegeLuna(luna));
        });
        m_chipuriLayout->addWidget(chip);
    }
}

void AjpisScreen::_alegeData(int id)
{
    const QString ales = m_model->lista().editare(id).dataAbandon;
    // An empty or unreadable day gives an invalid date, and the calendar then opens on today.
    const QDate zi = QDate::fromString(ales, Qt::ISODate);
    auto *dialog = new kit::DialogData(u"Alegeți data"_s, LimiteData(QDate(2015, 1, 1), QDate(2100, 1, 1)),
                                       zi.isValid() ? zi : ceas::azi(), this);
    // Read before the dialog opens, since open() returns at once and rows may be refilled while it
    // is up. If the count was 4 and has become 5 when a day is chosen, that day is dropped.
    const quint64 umplere = m_model->umpleri();
    connect(dialog, &kit::DialogData::aleasa, this, [this, id, umplere](QDate aleasa) {
        // Only over the rows the calendar was opened for.
        if (umplere == m_model->umpleri())
            m_model->setDataAbandon(id, aleasa.toString(u"yyyy-MM-dd"_s));
    });
    dialog->open();
}

// The one place that turns m_stare and the model into what is seen; methods change the state, then
// call this. It may be repeated freely, as it starts no request.
void AjpisScreen::_redeseneaza()
{
    // The order is a priority: loading hides an old error, and an error hides the notice for a
    // missing list of years.
    if (m_stare.loading)
        m_pagini->setCurrentWidget(m_incarcare);
    else if (!m_stare.eroare.isEmpty()) {
        m_textEroare->setText(m_stare.eroare);
        m_pagini->setCurrentWidget(m_eroare);
    } else if (m_stare.ani.isEmpty())
        m_pagini->setCurrentWidget(m_faraAni);
    else
        m_pagini->setCurrentWidget(m_continut);

    // Counted over the full list and not the search's result: with 30 children and 4 matching, the
    // label still says 30.
    const AjpisLista &lista = m_model->lista();
    const int randuri = int(lista.randuri().size());
    const int blocate = lista.blocate();
    const int modificate = int(lista.modificate().size());
    m_actiuni->setVisible(m_stare.lunaSelectata > 0);
    // Offered only when the server reports a catalogue and at least one child is open. With 20 of
    // 20 blocked, or with no children at all, the button is hidden.
    m_preia->setVisible(m_stare.catalog && blocate < randuri);
    m_preia->setEnabled(!m_stare.ocupat);
    m_salveaza->setText(modificate > 0 ? u"Salvează ("_s + QString::number(modificate) + u')' : u"Salvează"_s);
    m_salveaza->setEnabled(!m_stare.ocupat && modificate > 0);
    // Left enabled over unsaved edits, so that a click can explain that they must be saved first.
    m_excel->setEnabled(randuri > 0);
    m_tipar->setEnabled(randuri > 0);
    QString numar = ajpisNr(randuri, u"copil"_s, u"copii"_s);
    if (blocate >= 1)
        numar += u" · "_s + ajpisNr(blocate, u"blocat"_s, u"blocați"_s) + u" de inspectorat"_s;
    m_numar->setText(numar);

    m_banda->setVisible(!m_stare.mesaj.isEmpty());
    const QColor culoare = m_stare.mesajSucces ? kVerdeBandaAjpis : kRosuBandaAjpis;
    m_iconBanda->setPixmap(
        kit::pixmapPictograma(m_stare.mesajSucces ? u"check_circle"_s : u"error"_s, culoare, 20));
    m_textBanda->setText(m_stare.mesaj);
    kit::textInCuloare(m_textBanda, QColor(culoare));
    kit::suprafata(m_banda, m_stare.mesajSucces ? kit::Suprafata::succes : kit::Suprafata::eroare);

    // Progress is shown only while there are no rows, so a save or a register read leaves the
    // table in view. Rows in the list but none in the model's view mean that the search matches
    // nobody, which has its own notice.
    if (m_stare.ocupat && randuri == 0)
        m_zonaTabel->setCurrentWidget(m_progresTabel);
    else if (randuri == 0) {
        m_golTabel->setText(u"Nu sunt copii în lista acestei luni."_s);
        m_zonaTabel->setCurrentWidget(m_golTabel);
    } else if (m_model->rowCount() == 0) {
        m_golTabel->setText(u"Niciun copil nu corespunde căutării."_s);
        m_zonaTabel->setCurrentWidget(m_golTabel);
    } else
        m_zonaTabel->setCurrentWidget(m_tabel);
    // Sent last, after the widgets are updated, and on every redraw even when nothing differs.
    Q_EMIT stareSchimbata();
}
