/*
 * Runs the editor that places fields on a scanned form. The placed fields are JSON objects in
 * `m_stare.plasate` with positions in millimetres, and the markers are drawn straight from that
 * list. The page widget turns mouse input into calls on the screen, the screen changes the list
 * and repaints the page, and the style panel is built from the selected field. load() replaces the
 * lists for the current face, `salveaza` sends the placed fields, and `_reset` restores the
 * server's defaults and loads them. Page, panel and list refer to a field by its index, so a
 * removal or a load drops the selection and rebuilds the panel.
 */
#include "screens/overprint/overprint_layout_editor_screen.h"

#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "foundation/json_util.h"
#include "core/overprint/diplome_prefs.h"
#include "core/overprint/overprint_layout.h"
#include "core/overprint/valori_exemplu.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeEditor(0xFF4CAF50);
const QColor kRosuEditor(0xFFF44336);
const QColor kPortocaliuEditor(0xFFFF9800);

QString textCamp(const QJsonObject &o, const char16_t *key)
{
    return json::textForm(o.value(QString::fromUtf16(key)));
}

// The page: the form, the grid and the markers; drags and taps go back to the screen.
class PaginaEditorOverprint final : public QWidget
{
public:
    // `formular` points at the screen's own pixmap, which load() replaces in place, so the page
    // paints the current face's form without being told of the change.
    PaginaEditorOverprint(OverprintLayoutEditorScreen *ecran, const QPixmap *formular, QWidget *parent)
        : QWidget(parent), m_ecran(ecran), m_formular(formular)
    {
        setObjectName(u"paginaEditor"_s);
        setMinimumSize(420, 300);
        // Without tracking, moves arrive only while a button is held, which is all that dragging
        // needs.
        setMouseTracking(false);
    }

    // The largest rectangle of the page's proportions that fits the widget less 10 px on each
    // side, centred. At 297 by 210, a widget of 1020 x 520 leaves 1000 x 500; the full width would
    // need a height of 707, so the height decides and the page is about 707 x 500. Painting, hit
    // tests and dragging must all start from this rectangle, or markers and clicks would drift
    // apart.
    QRectF pagina() const
    {
        const QRectF zona = QRectF(rect()).adjusted(10, 10, -10, -10);
        const double raport = overprint::kLatimeMm / overprint::kInaltimeMm;
        double w = zona.width();
        double h = w / raport;
        if (h > zona.height()) {
            h = zona.height();
            w = h * raport;
        }
        return {zona.center().x() - w / 2, zona.center().y() - h / 2, w, h};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFFE0E0E0));
        const QRectF pg = pagina();
        // A null pixmap means the image could not be loaded: a white outlined page stands in, so
        // fields can still be placed.
        if (m_formular->isNull()) {
            p.fillRect(pg, Qt::white);
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(pg);
            if (!m_ecran->kind().textFaraFundal.isEmpty()) {
                p.setPen(QColor(0xFF9E9E9E));
                p.drawText(pg, Qt::AlignCenter, m_ecran->kind().textFaraFundal);
            }
        } else {
            p.drawPixmap(pg, *m_formular, m_formular->rect());
        }
        const auto &st = m_ecran->stare();
        // The grid's pixmap is larger than the page by its margin on each side, so it is drawn
        // that much up and to the left to line up.
        if (st.caroiaj)
            p.drawPixmap(pg.topLeft() - QPointF(kMargineGrila, kMargineGrila), _grila(pg.size()));
        for (qsizetype i = 0; i < st.plasate.size(); ++i)
            _marker(p, pg, i, st.selectat == i);
    }

    // A press on the close button deletes and returns before any drag begins, because afterwards
    // the index would name another field. A press on a marker selects it and starts a drag; one on
    // the empty page keeps the selection as it is.
    void mousePressEvent(QMouseEvent *e) override
    {
        m_trage.reset();
        const auto lovit = _lovit(e->position());
        if (lovit.second) {
            m_ecran->sterge(*lovit.first);
            return;
        }
        if (lovit.first) {
            m_ecran->selecteaza(*lovit.first);
            m_trage = lovit.first;
            m_ultim = e->position();
        }
    }
    // Sends the movement since the previous event, not since the press. `trage` adds each step to
    // the field's position, so `m_ultim` must advance every time or the marker would run ahead of
    // the mouse.
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_trage)
            return;
        m_ecran->trage(*m_trage, e->position() - m_ultim);
        m_ultim = e->position();
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_trage.reset(); }
    // Replaces Qt's default, which would treat the second press as another mousePressEvent; here
    // it neither selects nor drags. The first press has already selected the marker. A hit on the
    // close button shows no value.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        const auto lovit = _lovit(e->position());
        if (lovit.first && !lovit.second) {
            const QJsonObject &c = m_ecran->stare().plasate.at(*lovit.first);
            m_ecran->arataValoare(textCamp(c, u"camp"), textCamp(c, u"eticheta"));
        }
    }

private:
    // An empty label is the field's own: only a field without one at all shows its code.
    static QString eticheta(const QJsonObject &c)
    {
        return json::isAbsent(c.value(u"eticheta"_s)) ? textCamp(c, u"camp") : textCamp(c, u"eticheta");
    }
    // In pixels, whatever the size of the page.
    static double diametru(bool selectat) { return selectat ? 16 : 11; }

    // `xl` and `yl` are the marker's centre in millimetres from the page's top left corner. They
    // are scaled by the page's present size, so markers keep their place on the form when the
    // window is resized.
    QPointF _centru(const QRectF &pg, const QJsonObject &c) const
    {
        return {pg.left() + overprint::mmInPx(overprint::citesteD(c.value(u"xl"_s)), pg.width(), overprint::kLatimeMm),
                pg.top() + overprint::mmInPx(overprint::citesteD(c.value(u"yl"_s)), pg.height(), overprint::kInaltimeMm)};
    }
    // The label's box begins 2 px past the dot's edge and is centred on it in height: 7.5 px right
    // of the centre for the 11 px dot, 10 px for the 16 px one. The font must be the one `_marker`
    // writes with, otherwise the text would not fit the box and clicks would miss it.
    QRectF _eticheta(const QRectF &pg, const QJsonObject &c, bool selectat) const
    {
        const QFont f = kit::fontLaMarime(font(), selectat ? 9 : 7.5, selectat ? kit::Greutate::bold : kit::Greutate::normal);
        const QFontMetricsF fm(f);
        const QPointF ct = _centru(pg, c);
        const double d = diametru(selectat);
        return {ct.x() + d / 2 + 2, ct.y() - fm.height() / 2, fm.horizontalAdvance(eticheta(c)) + 6, fm.height()};
    }
    // Measured from the bold, selected label, because only the selected marker carries a close
    // button.
    QRectF _inchide(const QRectF &pg, const QJsonObject &c) const
    {
        const QRectF e = _eticheta(pg, c, true);
        return {e.right() + 2, e.center().y() - 7, 14, 14};
    }
    // The marker under a point (later ones on top) and whether its close button was hit.
    std::pair<std::optional<qsizetype>, bool> _lovit(QPointF pos) const
    {
        const QRectF pg = pagina();
        const auto &st = m_ecran->stare();
        for (qsizetype i = st.plasate.size() - 1; i >= 0; --i) {
            const QJsonObject &c = st.plasate.at(i);
            const bool sel = st.selectat == i;
            // Tested for the selected marker alone, and before its dot and label, so the button
            // wins where they touch.
            if (sel && _inchide(pg, c).contains(pos))
                return {i, true};
            const QPointF ct = _centru(pg, c);
            // Reaches 2 px past the dot: 7.5 px for a plain marker, 10 px for the selected one.
            const double r = diametru(sel) / 2 + 2;
            if (QLineF(ct, pos).length() <= r || _eticheta(pg, c, sel).contains(pos))
                return {i, false};
        }
        return {std::nullopt, false};
    }

    // The grid, drawn again only when the page changes size; a margin keeps the edge lines whole.
    static constexpr double kMargineGrila = 2;
    // The cached grid depends on the page size and on the device pixel ratio; the ratio changes
    // when the window moves to a screen with another scale, and an old pixmap would look blurred
    // there. The members are mutable because painting calls this from const code.
    const QPixmap &_grila(QSizeF marime) const
    {
        const qreal dpr = devicePixelRatioF();
        if (m_grila.isNull() || m_grilaPentru != marime || m_grila.devicePixelRatio() != dpr) {
            const QSizeF cuMargine(marime.width() + 2 * kMargineGrila, marime.height() + 2 * kMargineGrila);
            // The size is in physical pixels: a page 707 px wide plus 4 px of margin makes 1422 at
            // a ratio of 2. Once the ratio is set on the pixmap, drawing goes on in logical units.
            m_grila = QPixmap((cuMargine * dpr).toSize());
            m_grila.setDevicePixelRatio(dpr);
            m_grila.fill(Qt::transparent);
            QPainter g(&m_grila);
            _caroiaj(g, QRectF(QPointF(kMargineGrila, kMargineGrila), marime));
            m_grilaPentru = marime;
        }
        return m_grila;
    }

    // A line every 10 mm over 297 x 210, stronger and numbered at each 50 except 0. The last
    // vertical line is at 290, since 300 lies past the edge, while the last horizontal one falls
    // on the bottom edge at 210.
    void _caroiaj(QPainter &p, const QRectF &pg) const
    {
        p.setFont(kit::fontLaMarime(font(), 8, kit::Greutate::bold));
        const QColor major(0xFF3C5AC8), minor(0xFFB0C8F0);
        for (int x = 0; x <= 297; x += 10) {
            const bool mare = x % 50 == 0;
            p.setPen(QPen(mare ? major : minor, mare ? 1.2 : 0.6));
            const double px = pg.left() + pg.width() / 297 * x;
            p.drawLine(QPointF(px, pg.top()), QPointF(px, pg.bottom()));
            // drawText takes the baseline, so the ascent is added to bring the number below the
            // page's top edge.
            if (mare && x > 0)
                p.drawText(QPointF(px + 1, pg.top() + 1 + p.fontMetrics().ascent()), QString::number(x));
        }
        for (int y = 0; y <= 210; y += 10) {
            const bool mare = y % 50 == 0;
            p.setPen(QPen(mare ? major : minor, mare ? 1.2 : 0.6));
            const double py = pg.top() + pg.height() / 210 * y;
            p.drawLine(QPointF(pg.left(), py), QPointF(pg.right(), py));
            if (mare && y > 0)
                p.drawText(QPointF(pg.left() + 1, py + 1 + p.fontMetrics().ascent()), QString::number(y));
        }
    }

    // Draws from the back forward: shadow, dot, icon, label, then the close button of the selected
    // marker. Position and boxes come from the same helpers that `_lovit` uses, so what is seen is
    // what can be clicked; a change of geometry belongs in those helpers.
    void _marker(QPainter &p, const QRectF &pg, qsizetype i, bool sel) const
    {
        const QJsonObject &c = m_ecran->stare().plasate.at(i);
        const QPointF ct = _centru(pg, c);
        const double d = diametru(sel);
        p.setRenderHint(QPainter::Antialiasing);
        // a slight shadow under the dot, a little down
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(ct + QPointF(0, 1.5), d / 2 + 1, d / 2 + 1);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(sel ? QColor(Qt::red) : QColor(0xFF1976D2));
        p.drawEllipse(ct, d / 2, d / 2);
        // The icon takes 55% of the dot: 9 px in the selected one (8.8 rounded), 6 px in the
        // others (6.05 rounded).
        const int mutare = std::max(1, qRound(d * 0.55));
        p.drawPixmap(QPointF(ct.x() - mutare / 2.0, ct.y() - mutare / 2.0),
                     kit::pixmapPictograma(u"open_with"_s, Qt::white, mutare));
        const QRectF e = _eticheta(pg, c, sel);
        p.setFont(kit::fontLaMarime(font(), sel ? 9 : 7.5, sel ? kit::Greutate::bold : kit::Greutate::normal));
        p.setPen(Qt::NoPen);
        p.setBrush(sel ? QColor(255, 0, 0, 230) : QColor(255, 255, 255, 191));
        p.drawRoundedRect(e, 3, 3);
        p.setPen(sel ? Qt::white : QColor(0xFF212121));
        p.drawText(e, Qt::AlignCenter, eticheta(c));
        if (sel) {
            const QRectF x = _inchide(pg, c);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(x);
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(x.center() + QPointF(-3, -3), x.center() + QPointF(3, 3));
            p.drawLine(x.center() + QPointF(-3, 3), x.center() + QPointF(3, -3));
        }
    }

    OverprintLayoutEditorScreen *m_ecran;
    const QPixmap *m_formular;
    // The marker being dragged, from press to release; while it is empty, moves are ignored.
    std::optional<qsizetype> m_trage;
    QPointF m_ultim;
    mutable QPixmap m_grila;
    mutable QSizeF m_grilaPentru;
};

// A QSlider holds whole numbers only, so it runs over steps from 0 to `g.pasi`, and `g` converts
// between a step and the stored value.
QSlider *glisorStil(const overprint::Glisor &g, double valoare, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, g.pasi);
    s->setValue(g.treapta(valoare));
    return s;
}

// The slider's own value label, and the text after it, for a stored style value.
QString etichetaGlisor(const QString &cheie, double v)
{
    // A `maxw` of 0 means no width limit, so it is put into words.
    if (cheie == u"maxw")
        return v == 0 ? u"fără limită"_s : QString::number(v, 'f', 0);
    // Only the pitch keeps a decimal: 5 reads "5.0" for the pitch and "5" for the other keys.
    return QString::number(v, 'f', cheie == u"pitch" ? 1 : 0);
}
// The same values with their units: `maxw` 120 gives "120mm" and 0 gives "∞", a pitch of 5 gives
// "5.0mm", a size of 11 gives "11pt".
QString textDupaGlisor(const QString &cheie, double v)
{
    if (cheie == u"maxw")
        return v == 0 ? u"∞"_s : QString::number(v, 'f', 0) + u"mm"_s;
    if (cheie == u"pitch")
        return QString::number(v, 'f', 1) + u"mm"_s;
    return QString::number(v, 'f', 0) + u"pt"_s;
}

} // namespace

// Builds the bar, then the three pages, and starts the first load last: load() stops the panel's
// timer and redraws the labels, buttons and page, so those must exist by then.
OverprintLayoutEditorScreen::OverprintLayoutEditorScreen(OverprintKind kind, QJsonObject inregistrare, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_inregistrare(std::move(inregistrare))
{
    setObjectName(u"overprintLayoutEditor"_s);
    auto bara = kit::baraEcran(m_kind.titluEditor, this, AppTheme::primary, 15);
    m_caroiajBtn = kit::butonBaraPictograma(u"grid_on"_s, u"Arată caroiajul 10mm"_s, u"caroiajEditor"_s, bara.bara);
    connect(m_caroiajBtn, &QToolButton::clicked, this, [this] {
        m_stare.caroiaj = !m_stare.caroiaj;
        // Stored at once, so the next editor opens with the grid as it was left.
        DiplomePrefs::setCaroiaj(m_stare.caroiaj);
        _redeseneaza();
    });
    bara.layout->addWidget(m_caroiajBtn);
    // The buttons are made for a form of one face too, only hidden. Position i in `m_fete` belongs
    // to face i + 1.
    for (int f = 1; f <= m_kind.fete; ++f) {
        auto *b = new QPushButton(u"Fața "_s + QString::number(f), bara.bara);
        b->setObjectName(u"editorFata"_s + QString::number(f));
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, f] { alegeFata(f); });
        b->setVisible(m_kind.fete > 1);
        bara.layout->addWidget(b);
        m_fete.append(b);
    }

    auto *root = kit::coloanaCuBara(this, bara.bara);
    // The order in which the pages are added counts: `_redeseneaza` picks them as 0 for loading, 1
    // for the error and 2 for the editor.
    m_corp = new QStackedWidget(this);
    auto *incarcare = new QWidget(m_corp);
    auto *il = new QVBoxLayout(incarcare);
    il->addWidget(new kit::InelProgres(36, AppTheme::primary, incarcare), 0, Qt::AlignCenter);
    m_corp->addWidget(incarcare);
    m_eroare = kit::textEroareCentrat(u"eroareEditor"_s, m_corp);
    m_corp->addWidget(m_eroare);
    auto *gata = new QWidget(m_corp);
    auto *gl = new QHBoxLayout(gata);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    m_pagina = new PaginaEditorOverprint(this, &m_formular, gata);
    gl->addWidget(m_pagina, 1);
    auto *linie = new QFrame(gata);
    linie->setFrameShape(QFrame::VLine);
    gl->addWidget(linie);
    gl->addWidget(_panou());
    m_corp->addWidget(gata);
    root->addWidget(m_corp, 1);

    // Must precede load(), whose first redraw sets the grid button's icon and tooltip from it.
    m_stare.caroiaj = DiplomePrefs::getCaroiaj();
    kit::ruleazaFundal(load());
}

// Builds the right-hand column and sets the members that the redraw functions fill: field list,
// counter, style box, timer and save button. The scroll area is returned without a parent, and the
// layout that receives it takes it over.
QWidget *OverprintLayoutEditorScreen::_panou()
{
    auto *scroll = new QScrollArea;
    scroll->setFixedWidth(340);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *panou = new QWidget;
    auto *l = new QVBoxLayout(panou);
    auto *indiciu = new QLabel(m_kind.indiciuEditor, panou);
    indiciu->setWordWrap(true);
    indiciu->setStyleSheet(u"padding:6px;"_s);
    kit::suprafataInCuloare(indiciu, QColor(0xFF3F51B5));
    kit::fontLaMarime(indiciu, 11);
    l->addWidget(indiciu);
    auto *rand = new QHBoxLayout;
    auto *eticAdauga = new QLabel(u"Adaugă câmp:"_s, panou);
    kit::fontLaMarime(eticAdauga, 12, kit::Greutate::bold);
    rand->addWidget(eticAdauga);
    QLineEdit *cauta = kit::campCuLupa(panou, u"cautaCamp"_s, u"caută câmp…"_s);
    m_cauta = cauta;
    cauta->setFixedHeight(30);
    kit::fontLaMarime(cauta, 12);
    connect(cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Lowered once here, because the list compares it with lowered labels and codes.
        m_stare.filtru = t.toLower();
        _reconstruiesteLista();
    });
    rand->addWidget(cauta);
    l->addLayout(rand);
    m_lista = new QListWidget(panou);
    m_lista->setObjectName(u"listaCampuri"_s);
    kit::fontLaMarime(m_lista, 10.5);
    m_lista->setFlow(QListView::LeftToRight);
    m_lista->setWrapping(true);
    m_lista->setResizeMode(QListView::Adjust);
    m_lista->setSpacing(4);
    m_lista->setFixedHeight(200);
    // A click adds its chip only once no second click has made it a double click, which
    // shows the value instead.
    m_adaugaAmanat = new QTimer(this);
    m_adaugaAmanat->setSingleShot(true);
    connect(m_adaugaAmanat, &QTimer::timeout, this, [this] {
        // The index is checked again when the timer fires, since the list it refers to may have
        // changed after the click.
        if (m_tipAmanat >= 0 && m_tipAmanat < m_stare.tipuri.size())
            adauga(m_stare.tipuri.at(m_tipAmanat));
        m_tipAmanat = -1;
    });
    // Each item carries its index in `m_stare.tipuri`, which differs from its row while a filter
    // hides entries. Clicking another chip before the time is up overwrites the index and restarts
    // the wait, so only the later chip is added.
    connect(m_lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_tipAmanat = item->data(Qt::UserRole).toInt();
        m_adaugaAmanat->start(QApplication::doubleClickInterval());
    });
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_adaugaAmanat->stop();
        m_tipAmanat = -1;
        // value() gives an empty object for an index out of range, where at() would not allow one.
        const QJsonObject tip = m_stare.tipuri.value(item->data(Qt::UserRole).toInt());
        arataValoare(textCamp(tip, u"camp"), textCamp(tip, u"eticheta"));
    });
    // Lets the screen see the list's key presses, so that Enter can add a chip.
    m_lista->installEventFilter(this);
    l->addWidget(m_lista);
    m_contor = new QLabel(panou);
    m_contor->setObjectName(u"contorCampuri"_s);
    kit::ton(m_contor, kit::Ton::secundar);
    kit::fontLaMarime(m_contor, 9);
    l->addWidget(m_contor);
    m_stil = new QWidget(panou);
    m_stil->setObjectName(u"stilCamp"_s);
    kit::suprafata(m_stil, kit::Suprafata::pagina);
    m_stilLayout = new QVBoxLayout(m_stil);
    l->addWidget(m_stil);
    l->addStretch(1);
    auto *sep = new QFrame(panou);
    sep->setFrameShape(QFrame::HLine);
    l->addWidget(sep);
    auto *butoane = new QHBoxLayout;
    m_reset = new QPushButton(kit::pictograma(u"restart_alt"_s, Qt::white, 18), u"Reset"_s, panou);
    m_reset->setObjectName(u"resetLayout"_s);
    kit::varianta(m_reset, kit::Varianta::contur);
    connect(m_reset, &QPushButton::clicked, this, [this] { cereReset(); });
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează"_s, panou);
    m_salveaza->setObjectName(u"salveazaLayout"_s);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    butoane->addWidget(m_reset, 1);
    butoane->addWidget(m_salveaza, 1);
    l->addLayout(butoane);
    scroll->setWidget(panou);
    return scroll;
}

// The cast holds because the constructor always makes `m_pagina` as this class, which is known
// only inside this source file.
QRectF OverprintLayoutEditorScreen::paginaPx() const
{
    return static_cast<const PaginaEditorOverprint *>(m_pagina)->pagina();
}

// Loads the layout of the face in `m_stare.fata`. The selection and a chip still waiting to be
// added are dropped first, because their indices refer to lists that the reply will replace. The
// first redraw shows the loading page, the one after the reply shows the editor or the error.
QCoro::Task<> OverprintLayoutEditorScreen::load()
{
    m_stare.incarca = true;
    m_stare.eroare.clear();
    m_stare.selectat.reset();
    m_adaugaAmanat->stop();
    m_tipAmanat = -1;
    // The form comes from a local path, not from the layout reply; one that cannot be read leaves
    // a null pixmap and the page draws blank.
    m_formular = QPixmap(m_kind.imagineFata(m_stare.fata));
    _redeseneaza();
    _reconstruiesteStil();
    // Only the latest face's reply lands: an older one would put the other face's fields
    // under this face, and a save would then store them as its layout.
    auto sarcina = m_cereri.asteapta(
        this, m_kind.layoutGet(m_stare.fata),
        [this](LayoutFata layout) {
            // `tipuri` are the fields on offer in the panel, `plasate` the ones already on the
            // page.
            m_stare.tipuri = std::move(layout.tipuri);
            m_stare.plasate = std::move(layout.instante);
        },
        [this](const QString &eroare) { m_stare.eroare = eroare; });
    // A load that has been replaced stops here with the loading page still up, and the newer one
    // takes it down.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarca = false;
    _reconstruiesteLista();
    _redeseneaza();
    _reconstruiesteStil();
}

// There are three cases. The current face after a failed load is tried again; the current face
// otherwise is only redrawn, because the click has already toggled its checkable button and the
// redraw sets it back; another face is stored and then loaded.
void OverprintLayoutEditorScreen::alegeFata(int fata)
{
    if (fata == m_stare.fata && !m_stare.eroare.isEmpty() && !m_stare.incarca) {
        load();
        return;
    }
    if (fata == m_stare.fata) {
        _redeseneaza();
        return;
    }
    m_stare.fata = fata;
    load();
}

// Brings the bar, the counter, the save button and the page in line with the state. The field list
// and the style panel are left alone: rebuilding them here would lose the current chip and take
// sliders away from the mouse.
void OverprintLayoutEditorScreen::_redeseneaza()
{
    m_caroiajBtn->setToolTip(m_stare.caroiaj ? u"Ascunde caroiajul 10mm"_s : u"Arată caroiajul 10mm"_s);
    m_caroiajBtn->setAccessibleName(m_caroiajBtn->toolTip());
    m_caroiajBtn->setIcon(kit::pictograma(m_stare.caroiaj ? u"grid_on"_s : u"grid_off"_s, Qt::white, 24));
    for (qsizetype i = 0; i < m_fete.size(); ++i)
        m_fete[i]->setChecked(i + 1 == m_stare.fata);
    // Loading wins over an error, so a retry shows the wheel and not the old message.
    m_corp->setCurrentIndex(m_stare.incarca ? 0 : !m_stare.eroare.isEmpty() ? 1 : 2);
    m_eroare->setText(m_stare.eroare);
    m_contor->setText(QString::number(m_stare.tipuri.size()) + u" câmpuri disponibile · "_s
                      + QString::number(m_stare.plasate.size()) + u" plasate pe tipizat"_s);
    // A button turned off hands its focus on down the chain, to the style panel's "Șterge":
    // it waits in the field search instead.
    if (m_stare.ocupat && m_salveaza->hasFocus())
        m_cauta->setFocus(Qt::OtherFocusReason);
    m_salveaza->setEnabled(!m_stare.ocupat);
    kit::cercRotitor(m_salveaza, m_stare.ocupat, Qt::white, 14);
    // The save icon comes back only when nothing runs, so it does not replace the wheel of a
    // pending save.
    if (!m_stare.ocupat)
        m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    m_pagina->update();
}

// Shows the types whose label or code contains the filter, both compared in lower case; an empty
// filter keeps them all. Each item is created with the list as parent, which also appends it.
void OverprintLayoutEditorScreen::_reconstruiesteLista()
{
    m_lista->clear();
    for (qsizetype i = 0; i < m_stare.tipuri.size(); ++i) {
        const QJsonObject &t = m_stare.tipuri.at(i);
        const QString eticheta = textCamp(t, u"eticheta");
        if (!m_stare.filtru.isEmpty() && !eticheta.toLower().contains(m_stare.filtru)
            && !textCamp(t, u"camp").toLower().contains(m_stare.filtru))
            continue;
        auto *item = new QListWidgetItem(kit::pictograma(u"add"_s, AppTheme::primary, 16), eticheta, m_lista);
        // The index in the full list, not the row: if the filter leaves the third type first, row
        // 0 carries 2.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
}

// Empties the panel and builds it again for the selected field, or hides it when there is none.
// The sliders, switches and delete button capture the index `i`, so the panel has to be rebuilt
// whenever that index could come to mean another field, as after a removal, an addition or a load.
void OverprintLayoutEditorScreen::_reconstruiesteStil()
{
    kit::goleste(m_stilLayout);
    const bool areSelectie = m_stare.selectat && *m_stare.selectat < m_stare.plasate.size();
    m_stil->setVisible(areSelectie);
    if (!areSelectie)
        return;
    const qsizetype i = *m_stare.selectat;
    const QJsonObject c = m_stare.plasate.at(i);
    // A field of type "boxes" is set by the pitch of its boxes, so it gets that slider in place of
    // the width and has no line wrap switch.
    const bool casete = textCamp(c, u"tip") == u"boxes";

    auto *cap = new QHBoxLayout;
    auto *titlu = new QLabel(textCamp(c, u"eticheta"), m_stil);
    titlu->setObjectName(u"etichetaSelectat"_s);
    titlu->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(titlu, 12, kit::Greutate::bold);
    cap->addWidget(titlu, 1);
    auto *butonSterge = new QPushButton(kit::pictograma(u"close"_s, Qt::white, 18), u"Șterge"_s, m_stil);
    butonSterge->setObjectName(u"stergeCamp"_s);
    kit::varianta(butonSterge, kit::Varianta::pericolText);
    connect(butonSterge, &QPushButton::clicked, this, [this, i] { sterge(i); });
    cap->addWidget(butonSterge);
    m_stilLayout->addLayout(cap);

    // The helper itself captures by reference and is used only within this call. The handler it
    // connects lives on with the slider, so that one copies what it needs.
    const auto randGlisor = [&](const QString &nume, const QString &obiect, const overprint::Glisor &g, double pozitie,
                                const QString &text, const char16_t *cheie) {
        auto *r = new QHBoxLayout;
        r->addWidget(new QLabel(nume, m_stil));
        // The starting step is set inside glisorStil, before the handler is connected below, so
        // opening the panel does not write a value rounded to a slider step back into the field.
        QSlider *s = glisorStil(g, pozitie, m_stil);
        s->setObjectName(obiect);
        r->addWidget(s, 1);
        auto *v = new QLabel(text, m_stil);
        v->setObjectName(obiect + u"Text"_s);
        r->addWidget(v);
        const QString k = QString::fromUtf16(cheie);
        s->setToolTip(etichetaGlisor(k, overprint::citesteD(c.value(k))));
        // Only the labels follow: rebuilding the panel would take the slider from under the mouse.
        connect(s, &QSlider::valueChanged, this, [this, i, g, k, s, v](int t) {
            // The list may be shorter by the time the slider moves, so the index is checked before
            // it is used.
            if (i >= m_stare.plasate.size())
                return;
            const double valoare = g.valoare(t);
            // Written straight into the placed field, so the next save picks it up without reading
            // the panel.
            m_stare.plasate[i].insert(k, valoare);
            s->setToolTip(etichetaGlisor(k, valoare));
            v->setText(textDupaGlisor(k, valoare));
            m_pagina->update();
        });
        m_stilLayout->addLayout(r);
    };
    const double size = overprint::citesteD(c.value(u"size"_s));
    randGlisor(u"Mărime"_s, u"glisorMarime"_s, m_kind.glisorMarime, size, textDupaGlisor(u"size"_s, size), u"size");
    if (!casete) {
        const double maxw = overprint::citesteD(c.value(u"maxw"_s));
        randGlisor(u"Lățime"_s, u"glisorLatime"_s, m_kind.glisorLatime, maxw, textDupaGlisor(u"maxw"_s, maxw),
                   u"maxw");
    } else {
        const double pitch = overprint::citesteD(c.value(u"pitch"_s));
        // The slider's position goes through pasAfisat, while the text and the tooltip read the
        // stored pitch.
        randGlisor(u"Pas casete"_s, u"glisorPas"_s, m_kind.glisorPas, overprint::pasAfisat(pitch),
                   textDupaGlisor(u"pitch"_s, pitch), u"pitch");
    }

    auto *comutatoare = new QHBoxLayout;
    // The switches store 1 or 0 under their key, not a JSON boolean, and only exactly 1 is shown
    // as on. The state is set before the handler is connected, so building the panel changes
    // nothing in the field.
    const auto comutator = [&](const QString &text, const char16_t *cheie, const QString &tooltip) {
        auto *b = new QPushButton(text, m_stil);
        b->setCheckable(true);
        kit::varianta(b, kit::Varianta::cip);
        const QString k = QString::fromUtf16(cheie);
        b->setObjectName(u"comutator_"_s + k);
        b->setToolTip(tooltip);
        b->setChecked(overprint::citesteI(c.value(k)) == 1);
        connect(b, &QPushButton::toggled, this, [this, i, k](bool on) {
            if (i < m_stare.plasate.size())
                m_stare.plasate[i].insert(k, on ? 1 : 0);
            m_pagina->update();
        });
        comutatoare->addWidget(b);
    };
    comutator(u"Bold"_s, u"bold", {});
    comutator(u"Italic"_s, u"italic", {});
    if (!casete)
        comutator(u"2 rânduri"_s, u"wrap", u"Rupe pe mai multe rânduri la lățimea setată"_s);
    comutatoare->addStretch(1);
    // Each click moves the field by 0.5 mm. Vertical positions grow downwards, so "up" is the
    // negative step. Unlike the other controls, these ask for the selection when clicked and
    // capture no index.
    const auto nudge = [&](const QString &icon, const QString &nume, const QString &tooltip, double dx, double dy) {
        auto *b = new QToolButton(m_stil);
        b->setIcon(kit::pictograma(icon, AppTheme::primary, 20));
        b->setToolTip(tooltip);
        b->setAccessibleName(tooltip);
        b->setObjectName(nume);
        connect(b, &QToolButton::clicked, this, [this, dx, dy] { mutaSelectat(dx, dy); });
        return b;
    };
    comutatoare->addWidget(nudge(u"chevron_left"_s, u"nudgeStanga"_s, u"Mută la stânga"_s, -0.5, 0));
    auto *sj = new QVBoxLayout;
    sj->addWidget(nudge(u"expand_less"_s, u"nudgeSus"_s, u"Mută în sus"_s, 0, -0.5));
    sj->addWidget(nudge(u"expand_more"_s, u"nudgeJos"_s, u"Mută în jos"_s, 0, 0.5));
    comutatoare->addLayout(sj);
    comutatoare->addWidget(nudge(u"chevron_right"_s, u"nudgeDreapta"_s, u"Mută la dreapta"_s, 0.5, 0));
    m_stilLayout->addLayout(comutatoare);
}

// Appends a new field made from the type and selects it; being last in the list, it is also drawn
// on top. Nothing looks for one already placed, so a type can appear on the form more than once.
void OverprintLayoutEditorScreen::adauga(const QJsonObject &tip)
{
    m_stare.plasate.append(overprint::campNou(tip));
    m_stare.selectat = m_stare.plasate.size() - 1;
    _redeseneaza();
    _reconstruiesteStil();
}

// An index out of range is ignored. The field leaves the list at once and the selection is
// cleared, because later fields move down by one; the widgets follow in the next event loop pass.
// With `this` as context, Qt drops the queued call if the screen is destroyed first.
void OverprintLayoutEditorScreen::sterge(qsizetype index)
{
    if (index < 0 || index >= m_stare.plasate.size())
        return;
    m_stare.plasate.removeAt(index);
    m_stare.selectat.reset();
    // Deferred: the delete button that asked lives in the style panel being rebuilt.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _redeseneaza();
            _reconstruiesteStil();
        },
        Qt::QueuedConnection);
}

// An empty selection differs from every index, so the first choice counts as a change too. The
// panel is rebuilt only on a change: pressing the selected marker again, as at the start of each
// drag, leaves its controls in place.
void OverprintLayoutEditorScreen::selecteaza(qsizetype index)
{
    const bool alta = m_stare.selectat != index;
    m_stare.selectat = index;
    _redeseneaza();
    if (alta)
        _reconstruiesteStil();
}

bool OverprintLayoutEditorScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a chip adds it, as a click does.
    if (watched == m_lista && event->type() == QEvent::KeyPress) {
        const int tasta = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad; both need a current item.
        if ((tasta == Qt::Key_Return || tasta == Qt::Key_Enter) && m_lista->currentItem()) {
            // Adds straight away, without the wait that a mouse click needs to tell a double click
            // apart.
            adauga(m_stare.tipuri.value(m_lista->currentItem()->data(Qt::UserRole).toInt()));
            // Stops the key here, so the list does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing without a valid selection. The style panel shows no position, so repainting the
// page is enough.
void OverprintLayoutEditorScreen::mutaSelectat(double dxMm, double dyMm)
{
    if (!m_stare.selectat || *m_stare.selectat >= m_stare.plasate.size())
        return;
    overprint::muta(m_stare.plasate[*m_stare.selectat], dxMm, dyMm);
    m_pagina->update();
}

// Turns a mouse step into millimetres at the page's present size, each axis by its own scale: on a
// page drawn 594 px wide for 297 mm, 10 px are 5 mm. The index comes from the page's drag and not
// from the selection, hence the range check.
void OverprintLayoutEditorScreen::trage(qsizetype index, QPointF deltaPx)
{
    if (index < 0 || index >= m_stare.plasate.size())
        return;
    const QRectF pg = paginaPx();
    overprint::muta(m_stare.plasate[index], overprint::pxInMm(deltaPx.x(), pg.width(), overprint::kLatimeMm),
                    overprint::pxInMm(deltaPx.y(), pg.height(), overprint::kInaltimeMm));
    m_pagina->update();
}

// Shows what the open record holds for a field, in a dialog that deletes itself when closed.
// open() returns at once, so the caller does not wait for it.
void OverprintLayoutEditorScreen::arataValoare(const QString &camp, const QString &eticheta)
{
    const QString valoare = m_kind.valoare(m_inregistrare, camp);
    // A value made only of spaces counts as empty and gets the notice instead.
    const bool gol = valoare.trimmed().isEmpty();
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogValoare"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // A field without a label is titled with its code.
    d->setWindowTitle(eticheta.isEmpty() ? camp : eticheta);
    auto *l = new QVBoxLayout(d);
    auto *titlu = new QLabel(d->windowTitle(), d);
    titlu->setObjectName(u"titluValoare"_s);
    titlu->setTextFormat(Qt::PlainText);
    kit::fontLaMarime(titlu, 15);
    l->addWidget(titlu);
    auto *cine = new QLabel(textCamp(m_inregistrare, u"nume") + u' ' + textCamp(m_inregistrare, u"prenume")
                                + u" — CNP "_s + textCamp(m_inregistrare, u"cnp"),
                            d);
    cine->setTextFormat(Qt::PlainText);
    kit::ton(cine, kit::Ton::secundar);
    kit::fontLaMarime(cine, 11);
    l->addWidget(cine);
    auto *cutie = new QLabel(gol ? u"— gol în înregistrare (se va tipări o liniuță) —"_s : valoare, d);
    cutie->setObjectName(u"valoareCamp"_s);
    // The record's value is shown letter for letter: a "<" in it must not be taken for markup.
    cutie->setTextFormat(Qt::PlainText);
    cutie->setWordWrap(true);
    kit::suprafata(cutie, gol ? kit::Suprafata::avertisment : kit::Suprafata::succes);
    // The empty notice reads in dark orange, a shade deeper than the theme's warning text.
    cutie->setStyleSheet(gol ? u"padding:8px;color:#E65100;"_s : u"padding:8px;"_s);
    QFont fontCutie = kit::fontLaMarime(cutie->font(), 14, gol ? kit::Greutate::normal : kit::Greutate::bold);
    fontCutie.setItalic(gol);
    cutie->setFont(fontCutie);
    l->addWidget(cutie);
    auto *cheie = new QLabel(u"câmp: "_s + camp, d);
    cheie->setTextFormat(Qt::PlainText);
    kit::ton(cheie, kit::Ton::secundar);
    kit::fontLaMarime(cheie, 10);
    l->addWidget(cheie);
    auto *butoane = kit::subsolDialog(d);
    butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    l->addWidget(butoane);
    d->open();
}

// Sends the current face's placed fields and reports the outcome in a snack bar. A call made while
// other work runs is ignored. The screen may be closed during the wait, so `self` is checked after
// it before any member is touched.
QCoro::Task<> OverprintLayoutEditorScreen::salveaza()
{
    QPointer<OverprintLayoutEditorScreen> self(this);
    if (m_stare.ocupat)
        co_return;
    // Asked before `_ocupat`, whose redraw moves the focus away from the button it is about to
    // disable.
    const bool dinButon = m_salveaza->hasFocus();
    _ocupat(true);
    // Taken before the wait, so a field moved while the save runs is not part of it, and the count
    // in the message is that of the fields sent.
    const QList<JsonOrdonat> campuri = overprint::deSalvat(m_stare.plasate);
    try {
        co_await m_kind.layoutSave(m_stare.fata, campuri);
        if (self)
            kit::snack(this, u"Așezare salvată ("_s + QString::number(campuri.size()) + u" câmpuri)."_s, kVerdeEditor);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuEditor);
    }
    if (!self)
        co_return;
    _ocupat(false);
    // The focus returns to the button only if it is still in the search field where the redraw put
    // it; a user who has moved elsewhere is left there.
    if (dinButon && m_cauta->hasFocus())
        m_salveaza->setFocus(Qt::OtherFocusReason);
}

// Asks before the reset without blocking: the box deletes itself on closing, and the answer
// arrives through its `finished` signal.
void OverprintLayoutEditorScreen::cereReset()
{
    auto *box = new QMessageBox(QMessageBox::Question, u"Reset la implicit?"_s,
                                m_kind.textReset,
                                QMessageBox::NoButton, this);
    box->setObjectName(u"confirmaReset"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *renunta = box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    // The reset throws the placed fields away: neither Enter nor the first focus takes it.
    QPushButton *da = box->addButton(u"Reset"_s, QMessageBox::DestructiveRole);
    kit::varianta(da, kit::Varianta::pericol);
    // With custom buttons the result number says little, so the clicked button is compared
    // instead. Escape and "Renunță" end here without a reset.
    connect(box, &QMessageBox::finished, this, [this, box, da](int) {
        if (box->clickedButton() == da)
            _reset();
    });
    box->open();
    renunta->setFocus(Qt::OtherFocusReason);
}

// Resets the face on show, then loads it again even after a failure, so the editor ends up with
// what the server holds. The busy state covers the reload as well, which keeps a save from sending
// the old fields in between.
QCoro::Task<> OverprintLayoutEditorScreen::_reset()
{
    QPointer<OverprintLayoutEditorScreen> self(this);
    _ocupat(true);
    try {
        co_await m_kind.layoutReset(m_stare.fata);
        if (self)
            kit::snack(this, u"Resetat la implicit."_s, kVerdeEditor);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, u"Reset: "_s + mesajEroare(error), kPortocaliuEditor);
    }
    if (!self)
        co_return;
    co_await load();
    // Checked a second time because load() also suspends and the screen may have gone meanwhile.
    if (!self)
        co_return;
    _ocupat(false);
}

// A reset may start while a save runs: "Salvează" waits for the last of them to end.
void OverprintLayoutEditorScreen::_ocupat(bool incepe)
{
    // A count and not a flag: with a save and a reset both running it is 2, and the first to end
    // leaves 1, so the button stays off. Each start needs its matching end, or saving would stay
    // disabled.
    m_lucrari += incepe ? 1 : -1;
    m_stare.ocupat = m_lucrari > 0;
    _redeseneaza();
}

// Only picks the descriptor; the behaviour is all in the base class.
DiplomeLayoutEditorScreen::DiplomeLayoutEditorScreen(QJsonObject inregistrare, QWidget *parent)
    : OverprintLayoutEditorScreen(diplomaKind(), std::move(inregistrare), parent)
{
}

// The same editor, talking to the professional certificate's endpoints through its own descriptor.
AtestatLayoutEditorScreen::AtestatLayoutEditorScreen(QJsonObject inregistrare, QWidget *parent)
    : OverprintLayoutEditorScreen(atestatKind(), std::move(inregistrare), parent)
{
}

// The subtype goes into the descriptor, whose functions keep their own copies, so nothing of it
// has to be stored here.
CertLingvisticLayoutEditorScreen::CertLingvisticLayoutEditorScreen(QString subtip, QJsonObject inregistrare,
                                                                   QWidget *parent)
    : OverprintLayoutEditorScreen(certLingvisticKind(subtip), std::move(inregistrare), parent)
{
}
