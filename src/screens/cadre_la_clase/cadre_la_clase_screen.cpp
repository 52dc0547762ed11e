/*
 * Runs the screen that links teachers to classes: a searchable list on the left, the chosen
 * teacher's classes on the right, and a PDF report that can also be mailed to the class tutors.
 * What is shown lives in m_stare; a click starts a coroutine through _porneste, which changes
 * m_stare and calls _deseneaza to bring the widgets in line. A wait can outlive the screen, so
 * many coroutines test a QPointer to it before touching members again. After a change to an
 * association the rows are read again from the server by _reloadAsoc, not patched locally.
 */
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"

#include "core/api_service.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/background_task.h"
#include "platform/system/document_names.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/cadre_la_clase/cadre_la_clase_dialoguri.h"
#include "widgets/camp_lupa.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/raspuns_ecran.h"
#include "screens/cadre_la_clase/trimitere_lot.h"
#include "services/cadre_la_clase_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/ecran_widget.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using cadre_clase::ai;

// The left list: only the rows in view are drawn, however many teachers the server sends.
class CadreListaModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    // Title and subtitle have roles of their own so that the delegate can draw each in its own
    // font. DisplayRole joins them with a line break, and UserRole carries id_cadre, by which
    // _deseneaza finds the selected row.
    static constexpr int kRolTitlu = Qt::UserRole + 1;
    static constexpr int kRolSubtitlu = Qt::UserRole + 2;

    // A full reset: the view forgets its selection and place. _deseneaza therefore calls it only
    // when arata() finds a difference, and sets the current row again afterwards.
    void seteaza(const QJsonArray &cadre, bool modAsociati)
    {
        beginResetModel();
        m_cadre = cadre;
        m_modAsociati = modAsociati;
        endResetModel();
    }
    // Compares contents, not identity. The mode counts as well, because it changes the subtitles
    // even when the teachers are the same.
    bool arata(const QJsonArray &cadre, bool modAsociati) const { return m_cadre == cadre && m_modAsociati == modAsociati; }
    // A row outside the list gives an empty object, since QJsonArray::at returns an undefined
    // value there.
    QJsonObject cadru(int rand) const { return m_cadre.at(rand).toObject(); }
    // A flat list: a valid parent is a row, and rows have no children, hence 0.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_cadre.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_cadre.size())
            return {};
        const QJsonObject c = cadru(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return QString(cadre_clase::titluCadru(c) + u'\n' + cadre_clase::subtitluCadru(c, m_modAsociati));
        case Qt::DecorationRole:
            return ai(c.value(u"e_diriginte")) > 0 ? kit::pictograma(u"star"_s, QColor(0xFFA000), 22)
                                                    : kit::pictograma(u"person"_s, QColor(0x757575), 22);
        case Qt::UserRole:
            return ai(c.value(u"id_cadre"));
        case kRolTitlu:
            return cadre_clase::titluCadru(c);
        case kRolSubtitlu:
            return cadre_clase::subtitluCadru(c, m_modAsociati);
        default:
            return {};
        }
    }

private:
    QJsonArray m_cadre;
    bool m_modAsociati = true;
};

namespace {

// A left-list row: the icon, the title on at most two lines (the second elided), and under it
// the subtitle, smaller and grey.
class DelegatCadru final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kIcon = 22;
    static constexpr int kMargine = 8;

    // Breaks the title the way it will be drawn and returns at most two lines. For a title that
    // needs three, the first is a normal break and the second holds the whole remainder, elided.
    static QStringList liniiTitlu(const QString &text, const QFont &font, int latime)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QStringList out;
        for (QTextLine linie = layout.createLine(); linie.isValid() && out.size() < 2; linie = layout.createLine()) {
            linie.setLineWidth(latime);
            const QString bucata = text.mid(linie.textStart(), linie.textLength());
            // Elides from the start of the second line to the end of the text. The line's own
            // piece already fits the width, so eliding only that would show no "…" and hide that
            // something was cut.
            if (out.size() == 1 && linie.textStart() + linie.textLength() < text.size())
                out.append(QFontMetrics(font).elidedText(text.mid(linie.textStart()), Qt::ElideRight, latime));
            else
                out.append(bucata.trimmed());
        }
        layout.endLayout();
        return out;
    }
    // 85% of the base size, so 10pt becomes 8.5pt. Shared by paint and sizeHint so that the height
    // measured is the height drawn.
    static QFont fontSubtitlu(const QFont &baza)
    {
        QFont f(baza);
        f.setPointSizeF(baza.pointSizeF() * 0.85);
        return f;
    }
    // Width left for text: the whole width less three margins of 8 and the icon of 22, so a
    // viewport of 360 leaves 314. The view's viewport is asked first because the option's
    // rectangle need not be set while sizes are being computed; this needs the view as the
    // delegate's parent.
    int latimeText(const QStyleOptionViewItem &o) const
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(parent());
        return (view ? view->viewport()->width() : o.rect.width()) - 3 * kMargine - kIcon;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        // Fills the copy with the row's icon and font; the option passed in carries only the
        // view's general settings.
        initStyleOption(&o, index);
        p->save();
        if (o.state & QStyle::State_Selected)
            p->fillRect(o.rect, QColor(0xE3, 0xF2, 0xFD));
        else if (o.state & QStyle::State_MouseOver)
            p->fillRect(o.rect, QColor(0xF5, 0xF5, 0xF5));
        p->setPen(QColor(0xEE, 0xEE, 0xEE));
        p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
        // Six pixels above and below; sizeHint adds the same 12 to the height. A change here needs
        // one there, or the text is cut.
        const QRect r = o.rect.adjusted(kMargine, 6, -kMargine, -6);
        o.icon.paint(p, QRect(r.left(), r.top(), kIcon, kIcon));
        const int x = r.left() + kIcon + kMargine;
        const int w = latimeText(o);
        const QFontMetrics fm(o.font);
        int y = r.top();
        p->setFont(o.font);
        p->setPen(o.palette.color(QPalette::Text));
        for (const QString &linie : liniiTitlu(index.data(CadreListaModel::kRolTitlu).toString(), o.font, w)) {
            p->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, linie);
            y += fm.height();
        }
        const QFont fs = fontSubtitlu(o.font);
        const QFontMetrics fms(fs);
        p->setFont(fs);
        p->setPen(QColor(0x75, 0x75, 0x75));
        p->drawText(QRect(x, y, w, fms.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    fms.elidedText(index.data(CadreListaModel::kRolSubtitlu).toString(), Qt::ElideRight, w));
        // The base paint is not called, so the keyboard focus has to be drawn by hand. The
        // rectangle is one pixel smaller because drawRect puts its right and bottom lines just
        // outside the given size.
        if (o.state & QStyle::State_HasFocus) {
            p->setPen(QPen(QColor(0x15, 0x65, 0xC0), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(o.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QFontMetrics fm(o.font);
        // One line or two: measured without laying the text out, so that long lists size fast.
        const int w = latimeText(o);
        // The comparison stands in for liniiTitlu: with 314 available, a title 320 wide counts as
        // two lines and one of 300 as one.
        const bool doua = w > 0 && fm.horizontalAdvance(index.data(CadreListaModel::kRolTitlu).toString()) > w;
        // Title lines, subtitle and padding: with heights of 16 and 14, a two-line row is 2 × 16 +
        // 14 + 12 = 58. The result is never below icon plus padding, 34.
        const int inaltime = (doua ? 2 : 1) * fm.height() + QFontMetrics(fontSubtitlu(o.font)).height() + 12;
        // The width puts back what latimeText took off, 314 + 46 = 360, so a row is as wide as the
        // viewport and causes no sideways scrolling.
        return {std::max(0, latimeText(o)) + 3 * kMargine + kIcon, std::max(inaltime, kIcon + 12)};
    }
};

// The values of these three enums are used as page indexes of the stacked widgets, so they must
// follow the order of the addWidget calls: the label for a missing year is added first and is
// FaraAn, 0.
enum class PaginaCadreLaClase { FaraAn, Panouri };
enum class PaginaListaCadre { Incarcare, Gol, Lista };
enum class PaginaDreaptaCadre { Gol, Panou };

// A small turning circle shown in place of what is busy; disabled, so it is only a mark.
QToolButton *cercProgres(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(u"cercProgres"_s);
    b->setAutoRaise(true);
    b->setEnabled(false);
    b->hide();
    return b;
}

// Does nothing when the ring is already in the wanted state, so repeated redraws do not restart
// it. isHidden() is asked and not isVisible(), which would also be false while the window itself
// is not shown.
void arataCerc(QToolButton *cerc, bool rotire)
{
    if (rotire == !cerc->isHidden())
        return;
    cerc->setVisible(rotire);
    kit::cercRotitor(cerc, rotire, QColor(0x75, 0x75, 0x75), 18);
}

// A progress circle centred in place of a list while it loads.
QWidget *cercInLoc(QWidget *parent, const QString &nume)
{
    auto *loc = new QWidget(parent);
    loc->setObjectName(nume);
    auto *l = new QVBoxLayout(loc);
    l->addStretch();
    l->addWidget(new kit::InelProgres(28, AppTheme::primary, loc), 0, Qt::AlignHCenter);
    l->addStretch();
    return loc;
}

// Reads the shared provider and no member, so a resumed coroutine can call it without relying on
// the screen.
int idAnSelectat()
{
    return anScolarProvider().state().idSelectat;
}

} // namespace

// Builds the bar and the stacked pages first, then the timer, and only then watches the year and
// draws: _deseneaza touches the widgets of both panes, so it cannot run before _construiesteCorp.
CadreLaClaseScreen::CadreLaClaseScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cadreLaClaseScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titlu = bara.titlu;
    m_corespondenta = kit::butonBara(u"Corespondență email"_s, u"Corespondență email"_s, u"corespondenta"_s, bara.bara);
    m_corespondenta->setIcon(kit::pictograma(u"outgoing_mail"_s, Qt::white, 18));
    m_corespondenta->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_corespondenta, &QToolButton::clicked, this, [] { routerProvider().push(u"/corespondenta-email"_s); });
    m_raportBara = kit::butonBara(u"Raport PDF cadre pe clase"_s, u"Raport PDF cadre pe clase"_s, u"raportBara"_s, bara.bara);
    m_raportBara->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
    m_raportBara->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_raportBara, &QToolButton::clicked, this, [this] { _porneste(_raportPdf()); });
    m_raportCerc = cercProgres(bara.bara);
    bara.layout->addStretch();
    bara.layout->addWidget(m_corespondenta);
    bara.layout->addWidget(m_raportBara);
    bara.layout->addWidget(m_raportCerc);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    // The label goes in before _construiesteCorp adds the panes, which makes it page 0,
    // PaginaCadreLaClase::FaraAn.
    m_corp = new QStackedWidget(this);
    QLabel *faraAn = kit::textSimplu(u"Selectează întâi anul școlar din meniu."_s, m_corp);
    faraAn->setObjectName(u"faraAn"_s);
    faraAn->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(faraAn);
    _construiesteCorp();
    root->addWidget(m_corp, 1);

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    // The timer searches for the text stored by _onSearch, which is the latest one typed, since
    // each key stops and restarts it.
    connect(m_debounce, &QTimer::timeout, this, [this] { _porneste(_cautaCadre(m_textDebounce)); });

    anScolarProvider().watch(this, [this](const AnScolarState &) { _deseneaza(); });
    _deseneaza();
    // Loads once, after the first frame.
    QTimer::singleShot(0, this, [this] {
        if (_idAn() > 0)
            _porneste(_incarcaAsociati());
    });
}

CadreLaClaseScreen::~CadreLaClaseScreen()
{
    // Stops a waiting search so that it cannot start a request while the screen is being taken
    // down.
    m_debounce->stop();
}

// Builds both panes once and leaves them empty; the texts and rows come from _deseneaza. The order
// in which pages enter m_listaStack and m_dreapta is fixed by the page enums above.
void CadreLaClaseScreen::_construiesteCorp()
{
    auto *panouri = new QWidget(m_corp);
    auto *l = new QHBoxLayout(panouri);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    auto *stanga = new QWidget(panouri);
    stanga->setFixedWidth(360);
    auto *sl = new QVBoxLayout(stanga);
    auto *cautare = new QHBoxLayout;
    m_cautare = kit::campCuLupa(stanga, u"cautare"_s, u"Caută cadru (nume sau CNP)…"_s);
    // textEdited fires only for the user's typing. The setText in _cautaSiSelecteaza and the clear
    // in _stergeCadru therefore start no search of their own, and each of them loads the list
    // itself.
    connect(m_cautare, &QLineEdit::textEdited, this, &CadreLaClaseScreen::_onSearch);
    cautare->addWidget(m_cautare, 1);
    m_cautareCerc = cercProgres(stanga);
    cautare->addWidget(m_cautareCerc);
    sl->addLayout(cautare);
    auto *adauga = new QPushButton(kit::pictograma(u"person_add"_s, AppTheme::primary, 18), u"Adaugă cadru nou"_s, stanga);
    adauga->setObjectName(u"adaugaCadru"_s);
    kit::varianta(adauga, kit::Varianta::contur);
    connect(adauga, &QPushButton::clicked, this, [this] { _porneste(_adaugaCadru()); });
    sl->addWidget(adauga);
    m_raport = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, AppTheme::primary, 18), u"Raport PDF cadre pe clase"_s,
                               stanga);
    m_raport->setObjectName(u"raport"_s);
    // Tonal: a light tint of the primary colour.
    kit::butonInCuloare(m_raport, QColor(0xFFD3E3FD));
    connect(m_raport, &QPushButton::clicked, this, [this] { _porneste(_raportPdf()); });
    sl->addWidget(m_raport);
    m_progresPdf = kit::textSimplu(QString(), stanga, u"color:#616161;"_s);
    m_progresPdf->setObjectName(u"progresPdf"_s);
    m_progresPdf->hide();
    sl->addWidget(m_progresPdf);
    m_antetLista = kit::textSimplu(QString(), stanga, u"background:#ECEFF1;padding:6px;font-weight:bold;"_s);
    m_antetLista->setObjectName(u"antetLista"_s);
    sl->addWidget(m_antetLista);
    m_listaStack = new QStackedWidget(stanga);
    m_listaStack->addWidget(cercInLoc(m_listaStack, u"cercLista"_s));
    m_listaGol = kit::textSimplu(QString(), m_listaStack, u"color:#9E9E9E;"_s);
    m_listaGol->setObjectName(u"listaGol"_s);
    m_listaGol->setAlignment(Qt::AlignCenter);
    m_listaStack->addWidget(m_listaGol);
    m_listaView = new QListView(m_listaStack);
    m_listaView->setObjectName(u"listaCadre"_s);
    m_listaView->setIconSize(QSize(DelegatCadru::kIcon, DelegatCadru::kIcon));
    m_listaView->setMouseTracking(true);
    m_listaView->setItemDelegate(new DelegatCadru(m_listaView));
    m_model = new CadreListaModel(m_listaView);
    m_listaView->setModel(m_model);
    // A click selects the row and so does Enter (`activated`); a style that activates on a
    // single click sends both for one click, and a double click's first click has selected.
    const bool unClic = m_listaView->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, m_listaView);
    if (!unClic)
        connect(m_listaView, &QListView::clicked, this, [this](const QModelIndex &index) {
            _porneste(_selecteaza(m_model->cadru(index.row())));
        });
    connect(m_listaView, &QListView::activated, this, [this](const QModelIndex &index) {
        // A double click sends `activated` with the button still down, and its first click has
        // already selected the row. Enter, or a single-click style acting on release, arrives with
        // no button down and goes on to select.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        _porneste(_selecteaza(m_model->cadru(index.row())));
    });
    m_listaStack->addWidget(m_listaView);
    sl->addWidget(m_listaStack, 1);
    l->addWidget(stanga);

    auto *separator = new QFrame(panouri);
    separator->setFrameShape(QFrame::VLine);
    kit::ton(separator, kit::Ton::linie);
    l->addWidget(separator);

    m_dreapta = new QStackedWidget(panouri);
    QLabel *gol = kit::textSimplu(u"Selectează un cadru din stânga."_s, m_dreapta);
    gol->setObjectName(u"dreaptaGol"_s);
    gol->setAlignment(Qt::AlignCenter);
    m_dreapta->addWidget(gol);
    // The teacher's card stays at the top; the associated classes scroll below it.
    auto *panou = new QWidget(m_dreapta);
    auto *pl = new QVBoxLayout(panou);
    auto *card = new QFrame(panou);
    card->setObjectName(u"cardCadru"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cl = new QHBoxLayout(card);
    auto *avatar = new QLabel(card);
    avatar->setPixmap(kit::pixmapPictograma(u"school"_s, AppTheme::primary, 36));
    cl->addWidget(avatar);
    auto *texte = new QVBoxLayout;
    m_numeCadru = kit::textSimplu(QString(), card);
    kit::fontLaMarime(m_numeCadru, 16, kit::Greutate::bold);
    m_numeCadru->setObjectName(u"numeCadru"_s);
    texte->addWidget(m_numeCadru);
    m_cnpCadru = kit::textSimplu(QString(), card, u"color:#757575;"_s);
    m_cnpCadru->setObjectName(u"cnpCadru"_s);
    texte->addWidget(m_cnpCadru);
    cl->addLayout(texte, 1);
    auto *editeaza = new QPushButton(kit::pictograma(u"edit"_s, AppTheme::primary, 18), u"Editează fișă"_s, card);
    editeaza->setObjectName(u"editeazaFisa"_s);
    kit::varianta(editeaza, kit::Varianta::contur);
    connect(editeaza, &QPushButton::clicked, this, [this] { _porneste(_editeazaCadru()); });
    cl->addWidget(editeaza);
    auto *asociaza = new QPushButton(kit::pictograma(u"link"_s, Qt::white, 18), u"Asociază la clasă"_s, card);
    asociaza->setObjectName(u"asociazaClasa"_s);
    kit::varianta(asociaza, kit::Varianta::plin);
    connect(asociaza, &QPushButton::clicked, this, [this] { _porneste(_asociaza()); });
    cl->addWidget(asociaza);
    m_stergeCadru = new QPushButton(kit::pictograma(u"person_remove"_s, QColor(0xC62828), 18), u"Șterge cadrul"_s, card);
    m_stergeCadru->setObjectName(u"stergeCadru"_s);
    kit::varianta(m_stergeCadru, kit::Varianta::pericolContur);
    m_stergeCadru->setToolTip(u"Scoate cadrul din lista cadrelor la clase (anul curent).\nÎntâi se șterg clasele asociate. "
                              u"Fișa personală rămâne."_s);
    connect(m_stergeCadru, &QPushButton::clicked, this, [this] { _porneste(_stergeCadru()); });
    cl->addWidget(m_stergeCadru);
    pl->addWidget(card);
    pl->addWidget(kit::textSimplu(u"Clase asociate (acces la notare)"_s, panou, u"font-weight:bold;margin-top:8px;"_s));
    m_asocieri = new kit::ListaCarduri(panou);
    m_asocieri->setObjectName(u"listaAsocieri"_s);
    m_asocieri->setAccessibleName(u"Clase asociate"_s);
    // The keys are those given to the actions in _randAsociere. The card's index is also the index
    // in m_stare.asocieri, because the cards are built from it in order.
    connect(m_asocieri, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        if (rand < 0 || rand >= m_stare.asocieri.size())
            return;
        const QJsonObject a = m_stare.asocieri.at(rand).toObject();
        // The opposite of the stored state is asked for: valid 1 sends false, 0 sends true. The
        // switch itself is not turned here; it follows the reload.
        if (cheie == u"acces")
            _porneste(_toggleValid(a, ai(a.value(u"valid")) != 1));
        else if (cheie == u"diriginte")
            _porneste(_setDiriginte(a, ai(a.value(u"diriginte")) <= 0));
        else if (cheie == u"redenumeste")
            _porneste(_editDenumire(a));
        else if (cheie == u"sterge")
            _porneste(_sterge(a));
    });
    // The first load of a teacher's classes, when there is no row to keep in view, turns a ring.
    m_asocieri->setCercLaIncarcare(true);
    pl->addWidget(m_asocieri, 1);
    m_dreapta->addWidget(panou);
    l->addWidget(m_dreapta, 1);
    m_corp->addWidget(panouri);
}

int CadreLaClaseScreen::_idAn() const
{
    return idAnSelectat();
}

// Without a session the name is an empty string, not an error.
QString CadreLaClaseScreen::_unitateSesiune() const
{
    const AuthState &auth = authProvider().state();
    return auth.session ? auth.session->unitateNume : QString();
}

void CadreLaClaseScreen::_porneste(QCoro::Task<> task)
{
    // Fire and forget: every failure is handled inside the operations; nothing may escape.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        // The task reaches this coroutine as a parameter, which lives in its frame. A capture
        // would belong to the temporary lambda and be gone once the coroutine is first suspended.
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

// Redraws everything from m_stare and starts no request, so it may be called after any change and
// more than once in a row. An operation changes the state first and calls this second.
void CadreLaClaseScreen::_deseneaza()
{
    const AnScolarState &an = anScolarProvider().state();
    const bool areAn = an.idSelectat > 0;
    m_titlu->setText(areAn ? u"Cadre didactice la clase   ·   anul "_s + an.labelSelectat() + u" (id "_s
                                 + QString::number(an.idSelectat) + u")"_s
                           : u"Cadre didactice la clase"_s);
    m_corespondenta->setVisible(areAn);
    // Button and ring take turns in the bar while a report is running; without a year neither is
    // shown.
    m_raportBara->setVisible(areAn && !m_stare.raportBusy);
    arataCerc(m_raportCerc, areAn && m_stare.raportBusy);
    m_raport->setEnabled(!m_stare.raportBusy);
    m_corp->setCurrentIndex(int(areAn ? PaginaCadreLaClase::Panouri : PaginaCadreLaClase::FaraAn));

    arataCerc(m_cautareCerc, m_stare.listaLoading);
    m_antetLista->setText((m_stare.modAsociati ? u"Cadre asociate la clase ("_s : u"Rezultate căutare ("_s)
                          + QString::number(m_stare.lista.size()) + u")"_s);
    // A needless reset would throw away the place in the list at each redraw, for instance when
    // only the right pane has changed.
    if (!m_model->arata(m_stare.lista, m_stare.modAsociati))
        m_model->seteaza(m_stare.lista, m_stare.modAsociati);
    // Loading is tested before emptiness; otherwise an empty list would say that nobody was found
    // while the answer is still on its way.
    if (m_stare.listaLoading) {
        m_listaStack->setCurrentIndex(int(PaginaListaCadre::Incarcare));
    } else if (m_stare.lista.isEmpty()) {
        m_listaGol->setText(m_stare.modAsociati ? u"Niciun cadru asociat pe anul selectat.\nVerifică anul școlar (sus) sau "
                                                  u"caută un cadru pentru a-l asocia."_s
                                                : u"Niciun cadru găsit."_s);
        m_listaStack->setCurrentIndex(int(PaginaListaCadre::Gol));
    } else {
        m_listaStack->setCurrentIndex(int(PaginaListaCadre::Lista));
    }
    const int idSelectat = m_stare.selectat ? ai(m_stare.selectat->value(u"id_cadre")) : -1;
    // Sets the selection again from m_stare, as a model reset drops it. setCurrentIndex sends
    // neither `clicked` nor `activated`, so this does not load the teacher again.
    m_listaView->clearSelection();
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->data(m_model->index(r), Qt::UserRole).toInt() == idSelectat)
            m_listaView->setCurrentIndex(m_model->index(r));
    }
    _deseneazaDreapta();
}

// Draws the right pane alone, for changes that do not touch the left list. With no teacher chosen
// it stops at the empty page, and the optional is dereferenced only after that.
void CadreLaClaseScreen::_deseneazaDreapta()
{
    if (!m_stare.selectat) {
        m_dreapta->setCurrentIndex(int(PaginaDreaptaCadre::Gol));
        return;
    }
    m_dreapta->setCurrentIndex(int(PaginaDreaptaCadre::Panou));
    m_numeCadru->setText(json::text(*m_stare.selectat, u"numele_prenumele"));
    m_cnpCadru->setText(u"CNP: "_s + json::text(*m_stare.selectat, u"cnp"));
    // Deleting waits until the classes are loaded, since _stergeCadru decides by their number.
    m_stergeCadru->setEnabled(!m_stare.asocLoading);
    // A reload after a change keeps the rows (and the keyboard's place) under the list's busy line;
    // another teacher's first load shows none of the last one's.
    if (m_stare.asocLoading) {
        if (m_stare.asocieri.isEmpty())
            m_asocieri->setRanduri({});
        m_asocieri->arataIncarcare();
        return;
    }
    // Worked out once over all the rows: a row's tooltip depends on whether another class already
    // has this teacher as tutor, which a single row cannot tell.
    const bool dirigAltundeva = cadre_clase::eDiriginteUndeva(m_stare.asocieri);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.asocieri.size());
    for (const QJsonValue &v : m_stare.asocieri)
        randuri.append(_randAsociere(v.toObject(), dirigAltundeva));
    m_asocieri->setRanduri(std::move(randuri));
    m_asocieri->arataRanduri(u"Nicio clasă asociată. Folosește „Asociază la clasă\"."_s);
}

// The access switch, the tutor mark, the displayed name and the deletion are the row's buttons.
kit::RandCard CadreLaClaseScreen::_randAsociere(const QJsonObject &a, bool dirigAltundeva) const
{
    // The two flags are read differently: a tutor is any value above 0, access is exactly 1. The
    // click handler in _construiesteCorp uses the same tests, so the state it reverses is the one
    // shown here.
    const bool dirig = ai(a.value(u"diriginte")) > 0;
    const bool valid = ai(a.value(u"valid")) == 1;
    kit::RandCard r;
    // id_cadre_cat identifies the link between teacher and class; renaming, switching and deleting
    // send it. It is neither the teacher's id_cadre nor the class's id_clasa.
    r.id = ai(a.value(u"id_cadre_cat"));
    r.icon = dirig ? u"star"_s : u"class"_s;
    r.culoareIcon = dirig ? QColor(0xFFFFA000) : QColor(0xFF757575);
    r.titlu = json::text(a, u"clasa");
    r.titluSemiBold = true;
    // The title is the name the teacher sees, which can be edited, so the real one is shown under
    // it: "Clasa reală: 5A  ·  id_clasa 12", or "—" when the server sends none.
    const QString reala = json::text(a, u"denumire_reala");
    r.subtitlu = u"Clasa reală: "_s + (reala.isEmpty() ? u"—"_s : reala) + u"  ·  id_clasa "_s
        + QString::number(ai(a.value(u"id_clasa")));
    if (dirig) {
        r.chip = u"DIRIGINTE"_s;
        r.fondChip = QColor(0xFFFFE082);
        r.textChip = QColor(0xFF5D4037);
    }
    // The grey "Acces" label and a switch showing the server's position; the tutor mark a
    // compact button (tonal amber on the tutor's class, outlined elsewhere).
    kit::ActiuneRand acces{u"acces"_s, valid ? u"toggle_on"_s : u"toggle_off"_s, valid ? u"Are acces la notare (valid=1)"_s : u"Fără acces (valid=0)"_s,
                           QColor(0xFF1565C0)};
    acces.eticheta = u"Acces"_s;
    acces.forma = kit::ActiuneRand::Forma::Comutator;
    // Shows what the server last reported. If a change fails, the reload draws the same position
    // again.
    acces.pornit = valid;
    kit::ActiuneRand diriginte{u"diriginte"_s, dirig ? u"star"_s : u"star_border"_s,
                               dirig ? u"Diriginte"_s
                               : dirigAltundeva
                                   ? u"Deja diriginte la altă clasă. Marcarea și aici = clase SIMULTANE (aceeași "
                                     u"învățătoare la ambele): motivarea absențelor și datele elevilor se văd împreună, "
                                     u"catalogul rămâne separat pe clasă."_s
                                   : u"Marchează diriginte la această clasă"_s,
                               dirig ? QColor(0xFFFF8F00) : QColor(0xFF1565C0)};
    diriginte.eticheta = dirig ? u"Diriginte"_s : u"Fă diriginte"_s;
    diriginte.forma = kit::ActiuneRand::Forma::Buton;
    if (dirig) {
        diriginte.fond = QColor(0xFFFFECB3);
        diriginte.culoareText = QColor(0xFF5D4037);
    } else {
        diriginte.culoareText = QColor(0xFF1565C0);
    }
    r.actiuni = {
        acces,
        diriginte,
        {u"redenumeste"_s, u"drive_file_rename_outline"_s, u"Editează denumirea afișată"_s, QColor(0xFF616161)},
        {u"sterge"_s, u"delete"_s, u"Șterge asocierea"_s, QColor(0xFFC62828)},
    };
    return r;
}

void CadreLaClaseScreen::_msg(const QString &text, Culoare culoare, const QString &fisier)
{
    // Takes the technical prefix off a copy of the text. The message on screen and the `mesaj`
    // signal both carry the cleaned text, so a listener gets exactly what the user sees.
    const QString curat = QString(text).remove(u"Exception: "_s);
    corespondenta_ui::mesaj(this, curat, culoare, fisier);
    Q_EMIT mesaj(curat);
}

QCoro::Task<> CadreLaClaseScreen::_info(QString titlu, QString text, QPointer<QWidget> peste)
{
    // Opens over `peste` when that widget still exists, otherwise over the screen. The add dialog
    // passes itself, so the message appears on top of it and not behind.
    co_await kit::raspunsDialog(new cadre_clase_ui::DialogInfo(titlu, text, peste ? peste.data() : this));
}

// ---- the left list

QCoro::Task<> CadreLaClaseScreen::_incarcaAsociati()
{
    // Without a selected year there is nothing to ask for, and the list and its mode stay as they
    // are.
    const int idAn = _idAn();
    if (idAn <= 0)
        co_return;
    co_await _incarcaLista(true, ApiService::instance().cadreCatCadreAsociate(idAn));
}

QCoro::Task<> CadreLaClaseScreen::_cautaCadre(QString text)
{
    co_await _incarcaLista(false, ApiService::instance().cadreCatCauta(text.trimmed()));
}

QCoro::Task<> CadreLaClaseScreen::_incarcaLista(bool modAsociati, QCoro::Task<QJsonArray> cerereLista)
{
    // Shared by the associated teachers and the search. The request arrives already running, as a
    // QCoro::Task starts when it is created. The mode is set before the answer so that the header
    // and the messages already fit the new list.
    m_stare.listaLoading = true;
    m_stare.modAsociati = modAsociati;
    _deseneaza();
    // A reply older than the latest request of the list is dropped.
    auto sarcina = m_cereriLista.asteapta(
        this, std::move(cerereLista), [this](QJsonArray lista) { m_stare.lista = std::move(lista); },
        [this](const QString &eroare) { _msg(eroare, Culoare::Rosu); });
    // When the wait says no, m_stare is left alone, so the loading mark of a newer request is not
    // cleared early by an older one.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.listaLoading = false;
    _deseneaza();
    Q_EMIT listaIncarcata();
}

void CadreLaClaseScreen::_onSearch(const QString &text)
{
    // Each key cancels the waiting search, so "Pop" typed quickly costs one request and not three.
    // An emptied field does not wait: it goes straight back to the associated teachers.
    m_debounce->stop();
    if (text.trimmed().isEmpty()) {
        _porneste(_incarcaAsociati());
        return;
    }
    m_textDebounce = text;
    m_debounce->start();
}

QCoro::Task<> CadreLaClaseScreen::_selecteaza(QJsonObject cadru)
{
    // The old classes are cleared before the first draw; otherwise the new teacher's name would
    // stand above the previous one's classes until the answer came.
    m_stare.selectat = cadru;
    m_stare.asocieri = {};
    m_stare.asocLoading = true;
    _deseneaza();
    co_await _reloadAsoc();
}

QCoro::Task<> CadreLaClaseScreen::_cautaSiSelecteaza(QString text, std::optional<QJsonObject> cadru)
{
    // Cancels a search still waiting from typing, which would otherwise replace this list a moment
    // later.
    m_debounce->stop();
    m_cautare->setText(text);
    QPointer<CadreLaClaseScreen> self(this);
    co_await _cautaCadre(text);
    // The search may have outlasted the screen. Without a `cadru` only the results are shown and
    // the user picks the row.
    if (cadru && self)
        co_await _selecteaza(*cadru);
}

QCoro::Task<> CadreLaClaseScreen::_reloadAsoc()
{
    // Reads the chosen teacher's classes again, trying twice, and keeps the answer only if that
    // teacher is still the chosen one. Without a year it clears the loading mark before leaving,
    // since _selecteaza has already set it.
    if (!m_stare.selectat)
        co_return;
    if (_idAn() <= 0) {
        _msg(u"Selectează întâi anul școlar."_s, Culoare::Portocaliu);
        m_stare.asocLoading = false;
        _deseneaza();
        co_return;
    }
    const int idCadre = ai(m_stare.selectat->value(u"id_cadre"));
    QPointer<CadreLaClaseScreen> self(this);
    // True while the screen exists and the same teacher is selected. If teacher 7 is clicked and
    // then 9, the answer for 7 is dropped.
    const auto acelasi = [self, idCadre] {
        return self && self->m_stare.selectat && ai(self->m_stare.selectat->value(u"id_cadre")) == idCadre;
    };
    m_stare.asocLoading = true;
    _deseneaza();
    std::optional<QJsonArray> lista;
    QString eroare;
    try {
        // The first failure is silent because a second attempt follows. That attempt stands after
        // the handler, as co_await is not allowed inside a catch block.
        lista = co_await ApiService::instance().cadreCatLista(idCadre, _idAn());
    } catch (const std::exception &) {
    }
    if (!lista) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kReincercareMs));
        if (!self)
            co_return;
        try {
            lista = co_await ApiService::instance().cadreCatLista(idCadre, idAnSelectat());
        } catch (const std::exception &e) {
            eroare = mesajEroare(e);
        }
    }
    // Leaves asocLoading as it is: the teacher chosen in the meantime has a load of its own that
    // clears it.
    if (!acelasi())
        co_return;
    // When both attempts fail, the rows already in m_stare stay and the error is reported; the
    // loading mark is cleared in either case.
    if (lista)
        m_stare.asocieri = *lista;
    else
        _msg(u"Nu s-au putut încărca clasele cadrului: "_s + eroare, Culoare::Rosu);
    m_stare.asocLoading = false;
    _deseneaza();
    Q_EMIT asocieriIncarcate();
}

// ---- association actions

QCoro::Task<> CadreLaClaseScreen::_asociaza()
{
    if (!m_stare.selectat)
        co_return;
    if (_idAn() <= 0) {
        _msg(u"Selectează întâi anul școlar."_s, Culoare::Portocaliu);
        co_return;
    }
    QPointer<CadreLaClaseScreen> self(this);
    // The task is stored in a variable before it is awaited, because of the lambda among its
    // arguments; _raportPdf gives the reason.
    auto cerereEcran = kit::raspunsPentru(
        this, ApiService::instance().cadreCatClase(_idAn()),
        [this](const std::exception &e) { _msg(mesajEroare(e), Culoare::Rosu); });
    const std::optional<QJsonArray> raspuns = co_await std::move(cerereEcran);
    if (!raspuns)
        co_return;
    const QJsonArray &clase = *raspuns;
    if (clase.isEmpty()) {
        _msg(u"Nu există clase (elevi_siiir) pe anul curent."_s, Culoare::Portocaliu);
        co_return;
    }
    // Reads the associations again before the dialog opens, so the classes it greys out match the
    // server and not an older view.
    co_await _reloadAsoc();
    // The wait may have ended with the screen gone or no teacher chosen. The teacher's id is taken
    // only after this point.
    if (!self || !m_stare.selectat)
        co_return;
    QSet<int> asociate;
    for (const QJsonValue &v : m_stare.asocieri)
        asociate.insert(ai(v.toObject().value(u"id_clasa")));
    // True when each class is already in the set, in which case the dialog would offer nothing to
    // pick. all_of is also true for an empty list, which is why that case was handled earlier.
    const bool toate = std::all_of(clase.cbegin(), clase.cend(),
                                   [&](const QJsonValue &c) { return asociate.contains(ai(c.toObject().value(u"id_clasa"))); });
    if (toate) {
        co_await _info(u"Nicio clasă nouă"_s, u"Cadrul didactic este deja asociat la toate clasele unității în acest an școlar."_s);
        co_return;
    }
    auto *dialog = new cadre_clase_ui::DialogAsociere(clase, asociate, this);
    QPointer<cadre_clase_ui::DialogAsociere> d(dialog);
    // Teacher and year are fixed when the dialog opens, so the save keeps to them even if the
    // selection changes meanwhile.
    const int idCadre = ai(m_stare.selectat->value(u"id_cadre"));
    const int idAn = _idAn();
    // Saved with the dialog open: a refusal shows inside it with the class still chosen; one
    // saying the class was taken meanwhile closes it and is explained by its own dialog.
    auto dejaAsociat = std::make_shared<QString>();
    dialog->setSalvare([d, idCadre, idAn, dejaAsociat]() -> QCoro::Task<> {
        if (!d)
            co_return;
        const QJsonObject clasa = d->clasaAleasa();
        const QString typed = d->denumire().trimmed();
        // The class's own name is used when the field is blank: for class "5A", "" saves "5A",
        // while "5A avansați" is saved as typed.
        const QJsonObject asociere{{u"id_cadre"_s, idCadre},
                                   {u"id_clasa"_s, ai(clasa.value(u"id_clasa"))},
                                   {u"clasa"_s, typed.isEmpty() ? json::text(clasa, u"denumire_clasa") : typed},
                                   {u"id_an_scolar"_s, idAn}};
        try {
            co_await ApiService::instance().cadreCatAsociaza(asociere);
        } catch (const std::exception &e) {
            const QString text = mesajEroare(e);
            // Rethrowing leaves the error to the dialog, which stays open. The "deja asociat" case
            // ends normally, so the dialog closes as accepted. It is recognised by its wording, so
            // a different text from the server would be treated as an ordinary refusal.
            if (!text.contains(u"deja asociat"_s))
                throw;
            *dejaAsociat = text;
        }
    });
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self)
        co_return;
    // Accepted alone does not prove that this save went through. Here the class was already
    // linked, so the rows are reloaded to show it and no success message appears.
    if (!dejaAsociat->isEmpty()) {
        co_await _info(u"Deja asociat"_s, *dejaAsociat);
        if (self)
            co_await _reloadAsoc();
        co_return;
    }
    co_await _dupaAsociere(u"Clasă asociată."_s);
}

QCoro::Task<> CadreLaClaseScreen::_sterge(QJsonObject asociere)
{
    auto *dialog = new cadre_clase_ui::DialogConfirmare(
        u"Ștergere asociere"_s,
        u"Ștergi accesul la „"_s + json::text(asociere, u"clasa")
            + u"\"?\n\nNotă: dacă cadrul are deja note în catalog la această clasă, ștergerea e blocată (dezactivează "
              u"accesul în loc)."_s,
        u"Șterge"_s, true, this);
    // Copied out as a number so that the lambda needs nothing from the row, which a reload may
    // replace.
    const int id = ai(asociere.value(u"id_cadre_cat"));
    auto sarcina = _confirmaSiTrimite(
        dialog, [id] { return ApiService::instance().cadreCatSterge(id); }, Culoare::Portocaliu);
    if (co_await std::move(sarcina))
        co_await _dupaAsociere(u"Asociere ștearsă."_s);
}

QCoro::Task<bool> CadreLaClaseScreen::_confirmaSiTrimite(QDialog *intrebare, std::function<QCoro::Task<>()> trimite,
                                                        Culoare culoareEsec)
{
    // The result is true only when the user agreed, the request succeeded and the screen still
    // exists, so a caller may use members right after a true. `trimite` is a function and not a
    // task because a QCoro::Task starts when created: the request would go out before the question
    // was answered.
    QPointer<CadreLaClaseScreen> self(this);
    if (co_await kit::raspunsDialog(intrebare) != QDialog::Accepted || !self)
        co_return false;
    try {
        co_await trimite();
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), culoareEsec);
        co_return false;
    }
    co_return !self.isNull();
}

QCoro::Task<> CadreLaClaseScreen::_dupaAsociere(QString mesaj)
{
    QPointer<CadreLaClaseScreen> self(this);
    _msg(mesaj, Culoare::Verde);
    co_await _reloadAsoc();
    // The left list is reloaded only while it shows associated teachers, whose membership this
    // change may affect. Search results stay, so the user does not lose them.
    if (self && m_stare.modAsociati)
        co_await _incarcaAsociati();
}

QCoro::Task<> CadreLaClaseScreen::_editDenumire(QJsonObject asociere)
{
    QPointer<CadreLaClaseScreen> self(this);
    auto *dialog = new cadre_clase_ui::DialogDenumire(json::text(asociere, u"clasa"), this);
    QPointer<cadre_clase_ui::DialogDenumire> d(dialog);
    const int id = ai(asociere.value(u"id_cadre_cat"));
    dialog->setSalvare([d, id]() -> QCoro::Task<> {
        // The text cannot be blank here, because DialogDenumire::accept() does not let a blank
        // name reach the save.
        if (d)
            co_await ApiService::instance().cadreCatSetDenumire(id, d->text().trimmed());
    });
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self)
        co_return;
    co_await _reloadAsoc();
}

QCoro::Task<> CadreLaClaseScreen::_schimbaAsocierea(QCoro::Task<> schimbare)
{
    QPointer<CadreLaClaseScreen> self(this);
    try {
        // The request was started by the caller, but an exception it meets is kept in the task and
        // thrown at this await, so the handler below catches it.
        co_await std::move(schimbare);
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), Culoare::Rosu);
    }
    // Only the right pane reloads; after a failure too, so a switch shows the server's position.
    if (self)
        co_await _reloadAsoc();
}

QCoro::Task<> CadreLaClaseScreen::_setDiriginte(QJsonObject asociere, bool on)
{
    // `on` is the state wanted, not a request to flip; the click handler has already worked it out
    // from the row.
    co_await _schimbaAsocierea(ApiService::instance().cadreCatSetDiriginte(ai(asociere.value(u"id_cadre_cat")), on));
}

QCoro::Task<> CadreLaClaseScreen::_toggleValid(QJsonObject asociere, bool on)
{
    co_await _schimbaAsocierea(ApiService::instance().cadreCatSetValid(ai(asociere.value(u"id_cadre_cat")), on));
}

// ---- teacher records

QCoro::Task<> CadreLaClaseScreen::_adaugaCadru()
{
    QPointer<CadreLaClaseScreen> self(this);
    auto *dialog = new cadre_clase_ui::DialogCadruNou(this);
    QPointer<cadre_clase_ui::DialogCadruNou> d(dialog);
    // The searches, their questions and the add run with the dialog open: a refusal leaves
    // what was typed in it. What a success selects:
    struct Dupa
    {
        // The text to put in the search box afterwards. Empty means there is nothing to show, as
        // when the question about namesakes was cancelled.
        QString cauta;
        // The teacher to select; empty when several namesakes were found and the user has to pick
        // one from the results.
        std::optional<QJsonObject> rand;
        // Separates a real add from an existing teacher being selected; only the first reports
        // "Cadru adăugat.".
        bool adaugat = false;
        QString existaDeja; // the server's own duplicate refusal
    };
    auto dupa = std::make_shared<Dupa>();
    dialog->setSalvare([self, d, dupa]() -> QCoro::Task<> {
        if (!self || !d)
            co_return;
        // The fields are read once, before any wait, so the searches and the add all work on the
        // same values.
        const QString cnp = d->cnp();
        const QString numele = d->numele();
        const QString iTata = d->iTata();
        const QString prenumele = d->prenumele();
        ApiService &api = ApiService::instance();
        // The duplicate searches only advise: their failures are silent and the add goes on.
        bool cautareReusita = true;
        std::optional<QList<QJsonObject>> dupaCnp;
        try {
            dupaCnp = cadre_clase::duplicateCnp(co_await api.cadreCatCauta(cnp), cnp);
        } catch (const std::exception &) {
            cautareReusita = false;
        }
        if (!self || !d)
            co_return;
        // Returning without an exception counts as success: the dialog closes as accepted although
        // nothing was added, and `dupa` tells the code below which teacher to select.
        if (dupaCnp && !dupaCnp->isEmpty()) {
            co_await self->_info(u"Cadrul există deja"_s,
                                 u"Există deja un cadru didactic cu CNP-ul "_s + cnp + u":\n"_s
                                     + json::text(dupaCnp->first(), u"numele_prenumele")
                                     + u".\n\nNu se adaugă a doua oară. L-am selectat — îl puteți asocia direct la clase."_s,
                                 d.data());
            *dupa = {cnp, dupaCnp->first(), false};
            co_return;
        }
        // When the CNP search itself failed, the name search is skipped and the add is tried at
        // once; the server's own duplicate refusal is still handled below.
        if (cautareReusita) {
            const QString numeComplet = numele + u' ' + prenumele;
            std::optional<QList<QJsonObject>> dupaNume;
            try {
                dupaNume = cadre_clase::duplicateNume(co_await api.cadreCatCauta(numeComplet), numele, prenumele);
            } catch (const std::exception &) {
            }
            if (!self || !d)
                co_return;
            if (dupaNume && !dupaNume->isEmpty()) {
                auto *intrebare = new cadre_clase_ui::DialogNumeDuplicat(*dupaNume, cnp, d);
                const int alegere = co_await kit::raspunsDialog(intrebare);
                // "Anulează" (or Esc) ends the whole add: the add dialog closes with nothing to select.
                if (!self || !d || alegere == cadre_clase_ui::DialogNumeDuplicat::Renunta)
                    co_return;
                // With exactly one namesake that teacher is selected; with two or more only the
                // search by full name is run. The remaining answer, another person, falls through
                // to the add.
                if (alegere == cadre_clase_ui::DialogNumeDuplicat::SelectezExistent) {
                    *dupa = {numeComplet, dupaNume->size() == 1 ? std::optional<QJsonObject>(dupaNume->first()) : std::nullopt,
                             false};
                    co_return;
                }
            }
        }
        const QJsonObject cadru{{u"cnp"_s, cnp}, {u"numele"_s, numele}, {u"i_tata"_s, iTata}, {u"prenumele"_s, prenumele}};
        QJsonObject raspuns;
        try {
            raspuns = co_await api.cadreCatAddCadru(cadru);
        } catch (const std::exception &e) {
            const QString text = mesajEroare(e);
            // A duplicate reported by the server is recognised by its wording and told after the
            // dialog closes. Other errors are thrown on, so the dialog stays open with what was
            // typed.
            if (!text.contains(u"Există deja"_s))
                throw;
            dupa->existaDeja = text;
            co_return;
        }
        *dupa = {cnp,
                 QJsonObject{{u"id_cadre"_s, raspuns.value(u"id_cadre"_s)},
                             {u"numele_prenumele"_s, raspuns.value(u"numele_prenumele"_s)},
                             {u"cnp"_s, cnp},
                             {u"NUMELE"_s, numele},
                             {u"I_TATA"_s, iTata},
                             {u"PRENUMELE"_s, prenumele}},
                 true};
    });
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self)
        co_return;
    // Checked before `cauta`, which is empty in this case as well; in the other order the refusal
    // would vanish without a word.
    if (!dupa->existaDeja.isEmpty()) {
        co_await _info(u"Cadrul există deja"_s, dupa->existaDeja);
        co_return;
    }
    if (dupa->cauta.isEmpty())
        co_return;
    if (dupa->adaugat)
        _msg(u"Cadru adăugat."_s, Culoare::Verde);
    // Reached for a new teacher as well as for an existing one. Searching first brings the row
    // into the left list, so the selection has something to highlight.
    co_await _cautaSiSelecteaza(dupa->cauta, dupa->rand);
}

QCoro::Task<> CadreLaClaseScreen::_editeazaCadru()
{
    if (!m_stare.selectat)
        co_return;
    // The id is kept for the whole edit: the record, the reset and the save refer to this teacher
    // even if another is selected meanwhile.
    const int idCadre = ai(m_stare.selectat->value(u"id_cadre"));
    QPointer<CadreLaClaseScreen> self(this);
    auto cerereEcran = kit::raspunsPentru(
        this, ApiService::instance().cadreCatGetCadru(idCadre),
        [this](const std::exception &e) { _msg(mesajEroare(e), Culoare::Rosu); });
    const std::optional<QJsonObject> raspuns = co_await std::move(cerereEcran);
    if (!raspuns)
        co_return;
    const QJsonObject &fisa = *raspuns;
    auto *dialog = new cadre_clase_ui::DialogFisaCadru(fisa, this);
    QPointer<cadre_clase_ui::DialogFisaCadru> d(dialog);
    // The reset runs as an operation of its own while the card stays open, so it does not wait for
    // the card to be saved.
    connect(dialog, &cadre_clase_ui::DialogFisaCadru::resetCerut, this,
            [this, idCadre] { _porneste(_resetParola(idCadre)); });
    dialog->setSalvare([d, idCadre]() -> QCoro::Task<> {
        if (d)
            co_await ApiService::instance().cadreCatSaveCadru(d->valori(idCadre));
    });
    // The dialog is checked too, because the new name is read from its fields after it has closed.
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self || !d)
        co_return;
    // Rebuilds the displayed name from the fields in the form "NUME PRENUME  (I) cnp: …" so that
    // the panel need not fetch the teacher again. The CNP comes from the loaded record, as the
    // card does not edit it.
    const QString numeNou = d->numele() + u' ' + d->prenumele() + u"  ("_s + d->iTata() + u") cnp: "_s
        + json::text(fisa, u"cnp_str");
    // The panel is changed only if it still shows the teacher who was edited; otherwise the new
    // name would land on someone else.
    if (m_stare.selectat && ai(m_stare.selectat->value(u"id_cadre")) == idCadre) {
        m_stare.selectat->insert(u"numele_prenumele"_s, numeNou);
        _deseneazaDreapta();
    }
    _msg(u"Fișă salvată."_s, Culoare::Verde);
}

QCoro::Task<> CadreLaClaseScreen::_resetParola(int idCadre)
{
    // The request below carries only the teacher's id. This text is for the question and the
    // message, so the constant has to agree with the password that the service sets.
    const QString parola = QString::fromUtf16(cadre_clase::kParolaResetare);
    auto *dialog = new cadre_clase_ui::DialogConfirmare(
        u"Resetează parola la "_s + parola + u"?"_s,
        u"Parola cadrului didactic va deveni „"_s + parola
            + u"\". Folosește doar dacă a uitat parola ȘI emailul de recuperare. O va putea schimba după autentificare."_s,
        u"Resetează la "_s + parola, true, this);
    auto sarcina = _confirmaSiTrimite(
        dialog, [idCadre] { return ApiService::instance().cadreCatResetParola(idCadre); }, Culoare::Rosu);
    if (co_await std::move(sarcina))
        _msg(u"Parola a fost resetată la "_s + parola + u"."_s, Culoare::Verde);
}

QCoro::Task<> CadreLaClaseScreen::_stergeCadru()
{
    if (!m_stare.selectat)
        co_return;
    QPointer<CadreLaClaseScreen> self(this);
    // Loads the classes again first, so the decision below does not rest on rows that have changed
    // since they were drawn.
    co_await _reloadAsoc();
    if (!self || !m_stare.selectat)
        co_return;
    const QString nume = json::text(*m_stare.selectat, u"numele_prenumele");
    const qsizetype n = m_stare.asocieri.size();
    // A teacher who still has classes is not taken further: the message names them, for example "2
    // clase asociate: 5A, 6B", and the operation ends there.
    if (n > 0) {
        QStringList clase;
        for (const QJsonValue &v : m_stare.asocieri)
            clase.append(json::text(v.toObject(), u"clasa"));
        co_await _info(u"Ștergeți întâi clasele asociate"_s,
                       u"„"_s + nume + u"\" mai are "_s + QString::number(n) + u' '
                           + (n == 1 ? u"clasă asociată"_s : u"clase asociate"_s) + u": "_s + clase.join(u", "_s)
                           + u".\n\nȘtergeți-le una câte una, din coșul roșu de pe fiecare clasă. Când nu mai rămâne nicio "
                             u"clasă, apăsați din nou „Șterge cadrul\".\n\nDacă o clasă nu se poate șterge, înseamnă că "
                             u"cadrul are deja note în catalog acolo. Pentru clasa aceea dezactivați accesul: cadrul rămâne "
                             u"atunci în listă, cu accesul oprit."_s);
        co_return;
    }
    auto *dialog = new cadre_clase_ui::DialogConfirmare(
        u"Ștergere cadru din listă"_s,
        u"Scoateți „"_s + nume
            + u"\" din lista cadrelor didactice la clase, pentru anul școlar curent?\n\nCadrul nu mai are nicio clasă "
              u"asociată. Fișa lui personală NU se șterge: rămâne în baza de date, fiindcă e folosită la încadrare și în "
              u"celelalte module. Îl mai găsiți la căutare, dacă trebuie asociat din nou."_s,
        u"Șterge cadrul"_s, true, this, 460);
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self)
        co_return;
    // Selection and classes are emptied together before the redraw, so the right pane goes back to
    // its prompt and keeps no rows of the teacher.
    m_stare.selectat.reset();
    m_stare.asocieri = {};
    _deseneaza();
    _msg(u"Cadrul a fost scos din lista cadrelor didactice la clase."_s, Culoare::Verde);
    // clear() does not send textEdited, so the associated teachers have to be requested explicitly
    // on the next line.
    m_cautare->clear();
    co_await _incarcaAsociati();
}

// ---- the report and its mail

QCoro::Task<> CadreLaClaseScreen::_raportPdf()
{
    if (_idAn() <= 0) {
        _msg(u"Selectează întâi anul școlar."_s, Culoare::Portocaliu);
        co_return;
    }
    // The bar and the left pane both start this operation; the flag stops a second run while one
    // is working.
    if (m_stare.raportBusy)
        co_return;
    QPointer<CadreLaClaseScreen> self(this);
    auto *dialog = new cadre_clase_ui::DialogOptiuniRaport(this);
    QPointer<cadre_clase_ui::DialogOptiuniRaport> d(dialog);
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self || !d)
        co_return;
    // Copied out of the dialog, since the options are needed long after it may have been deleted.
    const cadre_clase::OptiuniRaport o = d->optiuni();
    // From here on the method returns early only if the screen is gone. Success, an empty answer
    // and an exception all reach the end, where the flag is cleared; a new early return would
    // leave the report buttons off.
    m_stare.raportBusy = true;
    _deseneaza();
    const QString an = anScolarProvider().state().labelSelectat();
    const QString unitate = _unitateSesiune();
    try {
        const QJsonArray randuri = co_await ApiService::instance().cadreCatRaportClase(_idAn());
        if (!self)
            co_return;
        if (randuri.isEmpty()) {
            _msg(u"Nu există cadre asociate la clase pe anul selectat."_s, Culoare::Portocaliu);
        } else {
            // The two options are independent. With both ticked the full PDF is opened first and
            // the mailing starts after it, from the same rows.
            if (o.deschide) {
                // GCC 12 destroys a lambda written inside a co_await expression twice: build the task first.
                auto genereaza = platform::inBackground([o, an, randuri, unitate] {
                    return CadreLaClasePdfService::genereaza(o.cuCnp, an, o.doarValide, o.paginaNoua, randuri, unitate);
                });
                const QByteArray pdf = co_await std::move(genereaza);
                if (!self)
                    co_return;
                const QString cale = QDir(platform::privateTemporaryFolder())
                                         .filePath(cadre_clase::numeFisierRaport(o.cuCnp, QDateTime::currentMSecsSinceEpoch()));
                QFile fisier(cale);
                // A short write, for instance on a full disk, counts as a failure just like a file
                // that does not open. The exception goes to the handler below and is shown in red.
                if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fisier.write(pdf) != pdf.size())
                    throw AppError(u"PDF-ul nu a putut fi scris în "_s + cale + u"."_s);
                fisier.close();
                QString motiv;
                kit::EcranWidget ecran(this);
                // By now the PDF exists, so failing to open it is only a warning that carries the
                // path; the mailing below still goes ahead.
                if (!ecran.deschide(cale, &motiv))
                    _msg(u"PDF generat ("_s + platform::nativeFilePath(cale) + u"), dar nu s-a deschis automat: "_s
                             + motiv,
                         Culoare::Portocaliu, cale);

            }
            if (o.trimite && self)
                co_await _trimiteDiriginti(randuri, o.doarValide);
        }
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), Culoare::Rosu);
    }
    if (!self)
        co_return;
    m_stare.raportBusy = false;
    // Hidden here as well because an exception while the class PDFs were being made would leave
    // the progress line showing.
    m_progresPdf->hide();
    _deseneaza();
    Q_EMIT raportGata();
}

QCoro::Task<> CadreLaClaseScreen::_trimiteDiriginti(QJsonArray randuri, bool doarValide)
{
    // Errors are not caught in this method: they pass to _raportPdf, which reports them and clears
    // the busy state.
    QPointer<CadreLaClaseScreen> self(this);
    ApiService &api = ApiService::instance();
    const int idAn = _idAn();
    const QString an = anScolarProvider().state().labelSelectat();
    const QJsonObject destinatari = co_await api.emailDestinatari(idAn);
    if (!self)
        co_return;
    const QString unitateSesiune = _unitateSesiune();
    const QString unitate = cadre_clase::unitateDin(destinatari, unitateSesiune);
    const QList<cadre_clase::IntrareTrimitere> intrari = cadre_clase::intrariTrimitere(randuri, destinatari);
    auto *dialog = new cadre_clase_ui::DialogVerificareTrimitere(intrari, cadre_clase::subiectImplicit(unitate, an),
                                                                 cadre_clase::corpImplicit(unitate, an), this);
    QPointer<cadre_clase_ui::DialogVerificareTrimitere> d(dialog);
    // Cancelling here sends nothing, since the PDFs are made and the batch opened only after this
    // point.
    if (co_await kit::raspunsDialog(dialog) != QDialog::Accepted || !self || !d)
        co_return;
    // Entries, subject and text are copied now; the waits below may outlast the dialog.
    const QList<cadre_clase::IntrareTrimitere> bifate = d->bifate();
    const QString subiect = d->subiect();
    const QString corp = d->corp();

    // Every PDF is made before anything is sent, off the UI thread, always without CNPs.
    QList<EmailDeTrimis> mesaje;
    m_progresPdf->show();
    for (const cadre_clase::IntrareTrimitere &i : bifate) {
        // Counts the PDF in progress, not those finished: with 2 done out of 12 it reads "3 / 12".
        m_progresPdf->setText(u"Se pregătesc PDF-urile claselor: "_s + QString::number(mesaje.size() + 1) + u" / "_s
                              + QString::number(bifate.size()));
        QJsonArray randuriClasa;
        for (const QJsonObject &r : i.randuri)
            randuriClasa.append(r);
        auto genereaza = platform::inBackground([an, doarValide, randuriClasa, unitateSesiune] {
            // The first argument is the CNP option, fixed to false whatever was ticked for the
            // opened report; the fourth starts each class on a new page. The rows are those of
            // this one class.
            return CadreLaClasePdfService::genereaza(false, an, doarValide, true, randuriClasa, unitateSesiune);
        });
        const QByteArray pdf = co_await std::move(genereaza);
        if (!self)
            co_return;
        EmailDeTrimis m;
        m.idCadru = i.idCadre;
        m.numeDestinatar = i.diriginte;
        m.adresaEmail = i.email;
        m.idClasa = i.idClasa;
        m.denumireClasa = i.clasa;
        // The class goes at the end of the shared subject: "Raport" becomes "Raport — clasa 5A"
        // for that class's message.
        m.subiect = subiect + u" — clasa "_s + i.clasa;
        m.atasament = pdf;
        m.numeAtasament = cadre_clase::numeAtasament(i.clasa);
        mesaje.append(m);
    }
    m_progresPdf->hide();
    // The batch is opened only when all the PDFs are ready, so a failure while making one leaves
    // no batch begun. The subject given here is the shared one, without a class.
    const int idLot = co_await api.emailLotStart(corp, idAnSelectat(), subiect, u"raport_diriginti"_s);
    // An id below 1 is no batch; throwing stops before any message is sent and lets _raportPdf
    // show the reason.
    if (idLot < 1)
        throw AppError(u"Nu s-a putut deschide lotul de email."_s);
    if (!self)
        co_return;
    const QList<QJsonObject> rezultate = co_await trimiteLotCuProgres(this, api, mesaje, idLot);
    // The results are shown only if the screen is still there, as it is the parent of what opens.
    if (self)
        co_await arataRezultateTrimitere(this, rezultate);
}
