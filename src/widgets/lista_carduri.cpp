/*
 * Shows rows as cards in a list and answers clicks, keys and tooltips on them. The list widget
 * swaps rows inside one model reset, then puts back the current row, the selection and the scroll
 * position; groups are folded by moving rows between the model and a hidden store. The delegate's
 * static zone functions serve painting as well as hit tests, so a painted part and its clickable
 * place change together. When painting finds that text or badges wrapped onto another number of
 * lines than the size hint assumed, it records the count and asks for a new layout, so paint and
 * sizeHint work as a pair.
 */
#include "widgets/lista_carduri.h"

#include "core/app_theme.h"
#include "widgets/inel_progres.h"
#include "widgets/meniu_actiuni.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOption>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Pixel measures shared by painting, hit tests and size hints. Where a sum in one place mirrors a
// sum in another, as the 28 pixels an arrow takes (kIconActiune + 8), both must change together or
// texts run under what stands at the row's end.
constexpr int kMargineStanga = 8;
constexpr int kMargineDreapta = 12;
constexpr int kMargineVerticala = 6;
constexpr int kIcon = 24;
constexpr int kInsigna = 36;
// Diameter of the disc behind an icon when the row names none, and also the size of the icon drawn
// in a picture band that has no picture.
constexpr int kAvatar = 40;
constexpr int kLatimeBara = 8;
constexpr int kInaltimeBara = 44;
constexpr int kIconAvatar = 22;
constexpr int kIconActiune = 20;
constexpr int kLatimeActiune = 28;
constexpr int kLatimeActiuneCuEticheta = 54;
// In points. The labels under icon buttons are painted and measured for the row's height with this
// same value, and so are compact buttons and switches through fontActiuneCompacta.
constexpr qreal kPuncteEticheta = 8.5;
constexpr int kComutatorLat = 34;
constexpr int kComutatorInalt = 18;
constexpr int kIconButonCompact = 16;

// Starts from the application's font and not the view's, since latimeFormaActiune has to measure a
// button from static code that is given no font. Painting a compact button takes this same face,
// so the measured width holds the painted label.
QFont fontActiuneCompacta()
{
    QFont f = QApplication::font();
    f.setPointSizeF(kPuncteEticheta);
    return f;
}

// The width of a switch with its label, or of a compact button, in the row's end.
// A turning ring, three quarters of a circle, its angle from the clock so that every repaint
// turns it (the list repaints while a row has one).
const QElapsedTimer &ceasAnimatie()
{
    // Started on the first call and shared from then on, so rings and loading bars in different
    // rows move in step. Nothing is stored per row: the picture depends on the moment of the
    // repaint alone.
    static const QElapsedTimer ceas = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return ceas;
}

void inelRotitor(QPainter *painter, const QPoint &centru, const QColor &culoare)
{
    const QElapsedTimer &ceas = ceasAnimatie();
    const QRect cerc(centru.x() - 8, centru.y() - 8, 16, 16);
    painter->save();
    painter->setPen(QPen(culoare, 2, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree and grow anticlockwise, hence the factor 16 and the
    // minus that makes the ring turn clockwise, once a second. At 250 ms the start is 250 * 360 /
    // 1000 = 90 degrees, passed as -1440, with a span of 4320 for 270 degrees.
    painter->drawArc(cerc, -int(ceas.elapsed() % 1000 * 360 / 1000) * 16, 270 * 16);
    painter->restore();
}

// Width of the column for a switch or a compact button; zonaActiune places buttons with it and
// _formaActiune paints inside it, so the paddings here must cover those used there. A switch
// without a label takes 34 + 8 = 42 pixels, and one with a label of 50 takes 50 + 6 + 42 = 98.
int latimeFormaActiune(const ActiuneRand &a)
{
    const QFontMetrics fm(fontActiuneCompacta());
    const int text = fm.horizontalAdvance(a.eticheta);
    if (a.forma == ActiuneRand::Forma::Comutator)
        return (a.eticheta.isEmpty() ? 0 : text + 6) + kComutatorLat + 8;
    // The captions above and below may be wider than the button itself, and the column then
    // follows the wider caption. Otherwise it holds 20 of padding, a 16 pixel icon, a gap of 4,
    // the label and 3 free pixels on each side: a label of 60 gives 106.
    const int margini = std::max(fm.horizontalAdvance(a.deasupra), fm.horizontalAdvance(a.dedesubt)) + 14;
    return std::max(kIconButonCompact + 4 + text + 20 + 6, margini);
}
// The box is 18 pixels wide but the column that answers a click on it is 28, so a click slightly
// beside the box still counts.
constexpr int kBifa = 18;
constexpr int kLatimeBifa = 28;
// Indent of one level when the row gives no step of its own; rows under a group heading have level
// 1 or more.
constexpr int kNivel = 24;

constexpr qreal kMarimeSubtitlu = 12;
constexpr int kIconDupaTitlu = 16;
// A disc around a button's icon, this much wider than the icon.
constexpr int kMargineDisc = 8;
const QColor kGriInactiv(0xFFBDBDBD);

// A measure given by the row counts when it is above zero; zero or less takes the default. The
// other small helpers that read a size from the row follow the same rule, and painting, hit tests
// and size hints go through them rather than read the field.
int pasNivel(const RandCard &r)
{
    return r.pasNivel > 0 ? r.pasNivel : kNivel;
}

int margineDreapta(const RandCard &r)
{
    return r.margineDreapta > 0 ? r.margineDreapta : kMargineDreapta;
}

int latimeBara(const RandCard &r)
{
    return r.latimeBara > 0 ? r.latimeBara : kLatimeBara;
}

// The lines the title takes at `latime`: one, or as many as it wraps onto up to `randuriTitlu`.
int randuriTitlu(const RandCard &r, const QFont &ft, int latime)
{
    // One line when wrapping is off, when no width is known yet and when the title is empty, so
    // callers can multiply by the result without a row losing its title's height.
    if (r.randuriTitlu <= 1 || latime <= 0 || r.titlu.isEmpty())
        return 1;
    // A title that wraps onto five lines in a row allowing three gives 3; one that wraps onto two
    // gives 2. The wrapping runs over the whole title even when the limit is reached early.
    return std::min<int>(r.randuriTitlu, int(randuriLaLatime(r.titlu, ft, latime).size()));
}

// Where a card's content starts: after its left bar, when it has one.
int margineStanga(const RandCard &r)
{
    // A row at level 1 with a bar of the default width starts at 8 + (8 + 8) + 24 = 48 pixels from
    // its left edge.
    return kMargineStanga + (r.bara.isValid() ? latimeBara(r) + 8 : 0) + r.nivel * pasNivel(r);
}

int discIcon(const RandCard &r)
{
    return r.marimeDisc > 0 ? r.marimeDisc : kAvatar;
}

// A size of zero means the default one. _inaltimi measures that default, and sizeHint corrects by
// the difference for a row that names its own size.
QFont fontSubtitluCard(const QFont &baza, qreal marime = 0)
{
    return fontLaMarime(baza, marime > 0 ? marime : kMarimeSubtitlu);
}

QFont fontSubtitluCard(const QFont &baza, const RandCard &r)
{
    return fontSubtitluCard(baza, r.marimeSubtitlu);
}

// A size above zero is taken in points; otherwise the line gets the subtitle's size through
// fontLaMarime. The fixed face comes from the system and shares no family or style with the base
// font.
QFont fontLinieCard(const QFont &baza, bool fixa, qreal puncte = 0)
{
    QFont f = fixa ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : baza;
    if (puncte > 0)
        f.setPointSizeF(puncte);
    else
        f = fontLaMarime(f, kMarimeSubtitlu);
    return f;
}

// The order matters: the steps that choose face and size replace the whole font, so weight,
// spacing and strike-out have to be set after them or they would be lost. Painting and every
// measure of the title take the font from here, which keeps cut points and heights in agreement.
QFont fontTitluCard(const QFont &baza, const RandCard &r)
{
    QFont f = baza;
    if (r.titluFix) {
        // The system's fixed face brings a size of its own, so without a size in the row it takes
        // the pixel size the base font really resolves to and stands as tall as other titles.
        f = fontLaMarime(QFontDatabase::systemFont(QFontDatabase::FixedFont),
                         r.marimeTitlu > 0 ? r.marimeTitlu : QFontInfo(baza).pixelSize());
        // One extra pixel after each sign. It is part of the font, so font metrics made from it
        // count the spacing too.
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    } else if (r.marimeTitlu > 0) {
        f = fontLaMarime(baza, r.marimeTitlu);
    }
    // Set even when false, so that a bold base font does not make a plain title bold. The
    // semi-bold weight below comes second and overrides it when both are asked for.
    f.setBold(r.titluBold);
    if (r.titluSemiBold)
        f.setWeight(QFont::DemiBold);
    f.setStrikeOut(r.titluTaiat);
    return f;
}

// Where a card's texts stand: from `x`, `latime` wide, the first line's top at `sus`.
struct AsezareTexte
{
    int x = 0;
    int latime = 0;
    int sus = 0;
};
// Declared ahead because painting and size hints use it before its body, which in turn needs the
// delegate's zone functions. It is the one place that works out the room left for the texts, so a
// new mark at either end of a card has to be subtracted there as well as painted.
AsezareTexte asezareTexteCard(const RandCard &r, const QRect &rect, const QFont &font);

int iconActiune(const RandCard &r)
{
    return r.iconActiune > 0 ? r.iconActiune : kIconActiune;
}

int latimeCuEticheta(const RandCard &r)
{
    return r.latimeActiune > 0 ? r.latimeActiune : kLatimeActiuneCuEticheta;
}

// A line of normal weight leaves the font's weight as it is; any other weight replaces it.
QFont fontLinieCard(const QFont &baza, const LinieCard &l)
{
    QFont f = fontLinieCard(baza, l.fixa, l.puncte);
    if (l.greutate != QFont::Normal)
        f.setWeight(l.greutate);
    return f;
}

// Counts lines without measuring. Zero or less in randuriMaxime means a line shown whole, which
// counts as one here; the overload that takes a width gives its real number.
int randuriLinie(const LinieCard &l)
{
    return std::max(1, l.randuriMaxime);
}

// The lines a card line takes at `latime`: a whole one as many as it wraps onto.
int randuriLinie(const LinieCard &l, const QFont &baza, int latime)
{
    // A bounded line takes its full allowance even when its text is shorter, which matches the
    // empty space painting leaves under it. A whole line without a known width can count hard
    // breaks only: "a\nb" gives 2.
    if (l.randuriMaxime > 0 || latime <= 0)
        return l.randuriMaxime > 0 ? randuriLinie(l) : int(l.text.count(u'\n')) + 1;
    return int(randuriLaLatime(l.text, fontLinieCard(baza, l), latime).size());
}

// A chip mark among a row's buttons: its label in a regular small face.
QFont fontCipActiune(const QFont &baza)
{
    QFont f = baza;
    f.setPointSizeF(8.25);
    return f;
}

QFont fontChipLangaTitlu(const QFont &baza)
{
    return fontLaMarime(baza, 10, Greutate::semiBold);
}

// The icon in a chip after the title: as tall as its word.
int iconChipDupaTitlu(const QFont &baza)
{
    // The cap of 16 keeps the icon from outgrowing the chip with a large font. zonaChip adds this
    // width plus a gap of 4 to the chip, and painting starts the word after the same amount.
    return std::min(QFontMetrics(fontChipLangaTitlu(baza)).height(), kIconDupaTitlu);
}

QFont fontChipCard(const QFont &baza)
{
    QFont f = baza;
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

// A row's badges: the cards' face, or the size the row names.
QFont fontInsigneCard(const QFont &baza, const RandCard &r)
{
    return r.marimeInsigne > 0 ? fontLaMarime(baza, r.marimeInsigne, Greutate::semiBold) : fontChipCard(baza);
}

QFont fontValoarePastila(const QFont &baza)
{
    QFont f = baza;
    f.setPointSizeF(15);
    f.setBold(true);
    return f;
}

QFont fontEtichetaPastila(const QFont &baza)
{
    QFont f = baza;
    f.setPointSizeF(9.5);
    return f;
}

QFont fontTitluSectiune(const QFont &baza)
{
    QFont f = baza;
    f.setPointSizeF(9);
    f.setBold(true);
    return f;
}

// The width a card's text is cut at: the rectangle's, or never.
constexpr int kTaieLaDreptunghi = -1;
// _text compares with this value and then skips eliding altogether, for texts whose rectangle was
// made from their own width and which rounding could otherwise cut.
constexpr int kNetaiat = std::numeric_limits<int>::max();

// Finds the buttons inside the widget set on the current row's cell in the given column. The
// result is empty when there is no current row, no model or no widget in that cell, so callers
// need no checks of their own.
QList<QAbstractButton *> butoaneRand(QTableView *tabel, int coloana)
{
    const QModelIndex curent = tabel->currentIndex();
    if (!curent.isValid() || !tabel->model())
        return {};
    QWidget *celula = tabel->indexWidget(tabel->model()->index(curent.row(), coloana, curent.parent()));
    return celula ? celula->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
}

// Badges that wrap: each as wide as its text, a line's next one on the line below when it
// does not fit (one wider than the line is cut). Places from the first line's top left; a
// line takes the height of the single line of badges (a badge's and 4 more).
QList<QRect> asazaInsigne(const QList<InsignaCard> &insigne, const QFontMetrics &fm, int latime)
{
    // With 200 pixels of room and badges 90, 90 and 60 wide, the first stands at 0, the second at
    // 96 and ends at 186, and the third would start at 192 and pass the edge, so it opens the next
    // line at x = 0.
    QList<QRect> zone;
    const int h = fm.height() + 2;
    int x = 0;
    int y = 0;
    for (const InsignaCard &i : insigne) {
        // Eight pixels on each side of the text, plus a square for an icon as tall as the badge.
        // Painting the wrapped badges relies on this width and does not measure again.
        const int w = fm.horizontalAdvance(i.text) + 16 + (i.icon.isEmpty() ? 0 : fm.height() + 2);
        // The test on x keeps a badge wider than the whole line on the line it opened; without it
        // such a badge would leave an empty line above itself.
        if (x > 0 && x + w > latime) {
            x = 0;
            y += h + 4;
        }
        // At least one pixel wide even when there is no room, so a zone keeps a valid shape. The
        // list returned has one rectangle per badge in the same order, and an index into it is an
        // index into the badges.
        zone.append(QRect(x, y, std::max(1, std::min(w, latime)), h));
        // Steps by the uncut width, so after a badge that had to be cut the next one lands past
        // the edge and wraps.
        x += w + 6;
    }
    return zone;
}

// A card in a row of cards side by side (a choice bar) with only an icon and a title is a
// chip: as wide as its title, rounded, no divider.
bool caCip(const QStyleOptionViewItem &option, const RandCard &r)
{
    // False for an option without a widget or with another kind of view. Both paint and sizeHint
    // ask this, so a row measured as wide as its title is also the one painted round.
    const auto *vedere = qobject_cast<const QListView *>(option.widget);
    return vedere && vedere->flow() == QListView::LeftToRight && r.subtitlu.isEmpty() && r.linii.isEmpty()
           && r.actiuni.isEmpty() && r.insigne.isEmpty() && !r.titluSectiune;
}

} // namespace

// Breaks text into the lines it takes at a width, hard breaks first and then word wrap. The list
// holds at least one entry, even for empty text, so its size can be used directly as a number of
// lines. Painting and height measuring both use it, which makes them break at the same places.
QStringList randuriLaLatime(const QString &text, const QFont &font, int latime)
{
    QStringList out;
    for (const QString &paragraf : text.split(u'\n')) {
        QTextLayout asezare(paragraf, font);
        asezare.beginLayout();
        // Remembers whether the layout gave any line; a paragraph that gave none still adds an
        // empty string, so a blank line keeps its height.
        bool gol = true;
        for (QTextLine linie = asezare.createLine(); linie.isValid(); linie = asezare.createLine()) {
            // The width has to be set before the line is read and before the next one is created,
            // since it decides where this line ends and where the next begins.
            linie.setLineWidth(latime);
            // Wrapping leaves the space at which it broke on the end of the line; trimmed off, it
            // does not shift or widen what is painted.
            out.append(paragraf.mid(linie.textStart(), linie.textLength()).trimmed());
            gol = false;
        }
        asezare.endLayout();
        if (gol)
            out.append(QString());
    }
    return out;
}

// Turns text into a form in which case and accents do not count: "Țară" becomes "tara". The rows'
// texts and the typed letters both pass through here, and they can match only while both are
// folded the same way.
QString cheieCautare(const QString &text)
{
    // Plain ASCII has nothing to decompose.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    // Decomposition splits an accented letter into its base letter and separate marks, so dropping
    // the non-spacing marks leaves the plain letter. Letters that do not decompose keep their
    // form.
    const QString descompus = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(descompus.size());
    for (const QChar c : descompus)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    return out;
}

QDebug operator<<(QDebug d, const CuloareCard &c)
{
    return d << c.qt();
}

const QPixmap &PozaCard::pixmap() const
{
    // A shared null pixmap gives the function something lasting to refer to when there is no
    // picture, so callers can take the result by reference in both cases.
    static const QPixmap nula;
    return m_poza ? m_poza->poza : nula;
}

// ---- model

ModelCarduri::ModelCarduri(QObject *parent) : QAbstractListModel(parent) {}

// A flat list: a valid parent is a row, and rows have no children.
int ModelCarduri::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_randuri.size());
}

QVariant ModelCarduri::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before the row is read by number.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RandCard &r = m_randuri.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.titlu;
    case Qt::AccessibleDescriptionRole:
        // A list cell's role cannot be changed without Qt's private classes; readers say this.
        return r.titluSectiune ? u"titlu de secțiune"_s : QVariant();
    // Builds what a screen reader says for the whole card, since the painted parts are no widgets
    // it could visit. Parts follow the card from left to right and empty ones are skipped, so no
    // stray commas are read.
    case Qt::AccessibleTextRole: {
        QStringList parti;
        for (const QString &p : {r.insigna, r.codInainteTitlu, r.titlu, r.tooltipDupaTitlu, r.subtitlu})
            if (!p.isEmpty())
                parti.append(p);
        for (const LinieCard &l : r.linii) {
            if (!l.text.isEmpty())
                parti.append(l.text);
            for (const PiesaLinie &p : l.piese)
                if (!p.text.isEmpty())
                    parti.append(p.text);
        }
        for (const QString &p : {r.dreapta, r.dreaptaJos, r.chip})
            if (!p.isEmpty())
                parti.append(p);
        // The chip was the last part appended and is not empty here, so the explanation joins the
        // chip's own entry. A part added between the two steps would take the explanation instead.
        if (!r.chip.isEmpty() && !r.tooltipChip.isEmpty())
            parti.last() += u" ("_s + r.tooltipChip + u')';
        // A badge's text may hold a line break between a value and its label; read aloud it
        // becomes a space.
        for (const InsignaCard &i : r.insigne)
            parti.append(QString(i.text).replace(u'\n', u' ')
                         + (i.tooltip.isEmpty() ? QString() : u" ("_s + i.tooltip + u')'));
        // An empty optional means the row does not fold, and then no state is read out.
        if (r.desfasurat)
            parti.append(*r.desfasurat ? u"extins"_s : u"restrâns"_s);
        return parti.join(u", "_s);
    }
    case Qt::CheckStateRole:
        // A row without a check box answers with an invalid value, which tells readers there is
        // nothing to check, as opposed to an unchecked box.
        if (!r.bifa)
            return {};
        return *r.bifa ? Qt::Checked : Qt::Unchecked;
    case RolId:
        return r.id;
    case RolSubtitlu:
        return r.subtitlu;
    case RolDreapta:
        return r.dreapta;
    case RolChip:
        return r.chip;
    default:
        return {};
    }
}

Qt::ItemFlags ModelCarduri::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_randuri.size())
        return Qt::NoItemFlags;
    // A section heading is enabled but not selectable. This alone does not keep the keyboard off
    // it; the view's moveCursor and mouse handlers do the rest.
    if (esteTitlu(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ModelCarduri::setRanduri(QList<RandCard> randuri)
{
    // The rows already held are handed to the function and dropped, as the new list replaces them
    // whole.
    _refa([&randuri](QList<RandCard>) { return std::move(randuri); });
}

// Replaces the rows by what the function makes of the old ones. The old rows are moved to it, not
// copied, so folding a group can pass thousands of cards along cheaply; the function must return
// every row that is to stay.
void ModelCarduri::_refa(const std::function<QList<RandCard>(QList<RandCard>)> &fa)
{
    // The row list is moved from and empty while the function runs, so that has to happen between
    // the two reset calls, and the function must not read rows from the model.
    beginResetModel();
    m_randuri = fa(std::move(m_randuri));
    // Decomposing every title costs more than the fill itself: left to the first type-ahead.
    m_chei.clear();
    endResetModel();
}

// Gives the folded search text of a row, which must be in range. The keys of all rows are built
// together on the first call after a reset, and a difference in size between the two lists is what
// shows they are stale. The reference holds until the rows are replaced.
const QString &ModelCarduri::cheie(int rand) const
{
    if (m_chei.size() != m_randuri.size()) {
        m_chei.clear();
        m_chei.reserve(m_randuri.size());
        // A row may name a search text apart from its title; the title serves when it is empty.
        for (const RandCard &r : m_randuri)
            m_chei.append(cheieCautare(r.cautare.isEmpty() ? r.titlu : r.cautare));
    }
    return m_chei.at(rand);
}

void ModelCarduri::setBifa(int rand, bool bifat)
{
    // Out-of-range rows are ignored, and an unchanged value sends no signal, so a handler that
    // writes the same state back does not start another round.
    if (rand < 0 || rand >= m_randuri.size() || m_randuri.at(rand).bifa == bifat)
        return;
    m_randuri[rand].bifa = bifat;
    const QModelIndex i = index(rand);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
}

// The first row with this id, headings left out, or -1. It walks the list from the start, so it
// suits one lookup per refill and not one per row.
int ModelCarduri::randCuId(const QVariant &id) const
{
    // Without this an invalid id would equal the id of any row that has none, and the first such
    // row would be taken for a match.
    if (!id.isValid())
        return -1;
    for (qsizetype i = 0; i < m_randuri.size(); ++i)
        if (!esteTitlu(static_cast<int>(i)) && m_randuri.at(i).id == id)
            return static_cast<int>(i);
    return -1;
}

// ---- delegate

DelegatCard::DelegatCard(QObject *parent) : QStyledItemDelegate(parent) {}

DelegatCard::~DelegatCard() = default;

// QPainter::drawText(r, aliniere, fm.elidedText(text, Qt::ElideRight, taie)) in the painter's face.
void DelegatCard::_text(QPainter *painter, const QRect &r, int aliniere, const QString &text, int taie) const
{
    // The painter's font must be set before the call, as cutting measures in the painter's current
    // face.
    if (text.isEmpty())
        return;
    // A limit of its own matters where the text must end before the rectangle does, as in the
    // square badge, which keeps two pixels free on each side.
    if (taie == kTaieLaDreptunghi)
        taie = r.width();
    painter->drawText(r, aliniere,
                      taie == kNetaiat ? text : QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, taie));
}

// Measures in the font the painter holds now; calling it before setFont would give the width of
// the previous text's face.
int DelegatCard::_latime(QPainter *painter, const QString &text) const
{
    return QFontMetrics(painter->font()).horizontalAdvance(text);
}

const QPixmap &DelegatCard::_pixmap(const QString &icon, const QColor &culoare, int marime) const
{
    // The glyphs themselves are drawn once per process (`pixmapPictograma` keeps them); this
    // only spares the row its lookup. The ratio keeps a window moved to another screen sharp.
    const qreal dpr = qApp->devicePixelRatio();
    // Everything that changes the drawn picture is in the key: "more_vert" in grey at 20 pixels is
    // kept as "more_vert|ff757575|20", with the screen ratio added when it is not 1. A new
    // parameter that alters the picture has to join it, or two variants would share one pixmap.
    const QString cheie = icon + u'|' + QString::number(culoare.rgba(), 16) + u'|' + QString::number(marime)
                          + (dpr == 1.0 ? QString() : u'|' + QString::number(dpr));
    auto it = m_pixmapuri.find(cheie);
    if (it == m_pixmapuri.end())
        it = m_pixmapuri.insert(cheie, pixmapPictograma(icon, culoare, marime));
    // A reference into the cache, meant to be drawn at once as the callers do and not held across
    // another call that may insert.
    return *it;
}

QRect DelegatCard::zonaActiune(const QRect &rect, int numar, int i)
{
    // For a row of icon buttons of equal width. In a rectangle from 0 to 399 with two buttons, the
    // second starts at 399 - 12 + 4 - 28 + 1 = 364 and the first at 336; the last ends 8 pixels
    // before the edge.
    const int stanga = rect.right() - kMargineDreapta + 4 - (numar - i) * kLatimeActiune + 1;
    return {stanga, rect.top(), kLatimeActiune, rect.height()};
}

// The column of button i, counted from the left, with i equal to actiuni.size() for the menu
// button. An index equal to butoane() gives the rightmost column at the icon's width, and the
// row's turning ring is placed that way.
QRect DelegatCard::zonaActiune(const RandCard &rand, const QRect &rect, int i)
{
    // The arrows keep the right end: the buttons stand before them, never over them; a
    // picture band keeps the top.
    const int sageti = (rand.desfasurat && !rand.sageataInIcon ? 1 : 0) + (rand.sageata ? 1 : 0);
    const QRect r = rect.adjusted(0, zonaImagine(rand), -sageti * (kIconActiune + 8), 0);
    // A labelled button is a wider column; the others keep the icon's width.
    const auto latime = [&rand](int j) {
        // Past the row's own actions stands the menu button, which has no entry in the list and
        // must not be looked up there.
        if (j >= rand.actiuni.size())
            return kLatimeActiune;
        const ActiuneRand &a = rand.actiuni.at(j);
        if (a.forma != ActiuneRand::Forma::Pictograma)
            return latimeFormaActiune(a);
        return a.eticheta.isEmpty() ? kLatimeActiune : latimeCuEticheta(rand);
    };
    // One past the right edge of the last button. In a row from 0 to 399 with default margins this
    // is 399 - 12 + 5 = 392, so a plain icon column starts at 364 and one of 54 with a label at
    // 338.
    int dreapta = r.right() - margineDreapta(rand) + 5;
    // Columns differ in width, so the position comes from walking over the buttons to the right of
    // this one and not from a multiplication.
    for (int j = butoane(rand) - 1; j > i; --j)
        dreapta -= latime(j);
    return {dreapta - latime(i), r.top(), latime(i), r.height()};
}

// The whole height of the row belongs to the column. For a row starting at 0 it covers 4 to 31.
QRect DelegatCard::zonaBifa(const QRect &rect)
{
    return {rect.left() + kMargineStanga - 4, rect.top(), kLatimeBifa, rect.height()};
}

QRect DelegatCard::zonaBifa(const RandCard &rand, const QRect &rect)
{
    // Moves with the row's level, so the box of a row inside a group keeps its place before the
    // indented texts.
    return zonaBifa(rect).translated(rand.nivel * pasNivel(rand), 0);
}

// All menu actions share one button, and it exists only when there are such actions. Its index is
// therefore actiuni.size(), which painting, clicks and tooltips rely on.
int DelegatCard::butoane(const RandCard &rand)
{
    return static_cast<int>(rand.actiuni.size()) + (rand.actiuniMeniu.isEmpty() ? 0 : 1);
}


// Gives the button under a point or -1. The result can equal actiuni.size(), so a caller must
// treat the menu button before it indexes the actions.
int DelegatCard::actiuneLa(const RandCard &rand, const QRect &rect, const QPoint &pos)
{
    const int n = butoane(rand);
    for (int i = 0; i < n; ++i)
        if (zonaActiune(rand, rect, i).contains(pos))
            return i;
    return -1;
}

// Paints a row from the back to the front: background, bar, focus frame and picture first, then
// the marks on the left, then what stands on the right from the edge inwards, and the texts last
// in the room that is left. It is const but keeps what it measured in mutable maps for sizeHint
// and insignaLa.
void DelegatCard::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ModelCarduri *>(index.model());
    // A delegate put on another kind of model still paints plain items instead of reading rows
    // that are not there.
    if (!model)
        return QStyledItemDelegate::paint(painter, option, index);
    const RandCard &r = model->rand(index.row());
    // A copy that loses its top when a picture band is painted. option.rect stays the whole row
    // and is what goes to zonaChip, zonaDupaTitlu and asezareTexteCard, which take the band off
    // themselves.
    QRect rc = option.rect;
    if (r.titluSectiune)
        return _titlu(painter, option, r);
    if (r.baraIncarcare) {
        // A third of the track sweeping across it, placed from the clock: every repaint moves it.
        painter->fillRect(rc, Qt::white);
        const int stanga = rc.left() + margineStanga(r);
        // At least three pixels wide, so that the moving third is at least one.
        const QRect pista(stanga, rc.center().y() - 1, std::max(3, rc.right() - margineDreapta(r) - stanga), 4);
        painter->fillRect(pista, QColor(0xFFBBDEFB));
        const int lung = pista.width() / 3;
        // The part starts fully before the track and ends fully past it, in 1.5 seconds. On a
        // track of 300 it is 100 wide: at 0 ms it stands at -100, at 750 ms at 750 * 400 / 1500 -
        // 100 = 100, in the middle.
        const int dus = int(ceasAnimatie().elapsed() % 1500 * (pista.width() + lung) / 1500) - lung;
        // Cut to the track, since at both ends of the sweep the part lies partly or wholly outside
        // it.
        const QRect parte = QRect(pista.left() + dus, pista.top(), lung, pista.height()).intersected(pista);
        if (!parte.isEmpty())
            painter->fillRect(parte, QColor(0xFF1565C0));
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor fond = r.fond.isValid() ? r.fond.qt() : QColor(Qt::white);
    // White darkened a little would be grey, so a selected white card turns light blue and a
    // coloured one takes a darker shade of itself. A row with fondAles set skips this and can
    // still darken under the mouse.
    if ((option.state & QStyle::State_Selected) && !r.fondAles)
        fond = fond == QColor(Qt::white) ? QColor(0xFFE3F2FD) : fond.darker(110);
    else if (option.state & QStyle::State_MouseOver)
        fond = fond.darker(104);
    if (caCip(option, r)) {
        // A white chip would vanish on a white page and gets a thin outline; a coloured or
        // selected one has its fill to show its shape.
        painter->setPen(fond == QColor(Qt::white) ? QPen(QColor(0xFFBDBDBD), 1) : Qt::NoPen);
        painter->setBrush(fond);
        // The half pixels put the outline's one-pixel pen on the middle of a pixel, which keeps it
        // sharp with antialiasing on.
        const QRectF cip = QRectF(rc).adjusted(2.5, 4.5, -2.5, -4.5);
        painter->drawRoundedRect(cip, cip.height() / 2, cip.height() / 2);
    } else if (r.ridicat) {
        // Lifted: the card inset on the list's white, a shadow widening and fading below it.
        painter->fillRect(rc, QColor(Qt::white));
        // Six pixels are left free below the card and four at the sides for the shadow, whose
        // lowest layer reaches four down and two out.
        const QRectF carte = QRectF(rc).adjusted(4, 2, -4, -6);
        painter->setPen(Qt::NoPen);
        // Four nearly clear layers, each a pixel lower and wider by half a pixel a side. They
        // overlap most next to the card, so the shadow is darkest there and fades outwards. The
        // card itself is painted afterwards and covers their middle.
        for (int k = 4; k >= 1; --k) {
            painter->setBrush(QColor(0, 0, 0, 14));
            painter->drawRoundedRect(carte.translated(0, k).adjusted(-k / 2.0, 0, k / 2.0, 0), 8, 8);
        }
        painter->setBrush(fond);
        painter->drawRoundedRect(carte, 8, 8);
    } else {
        painter->fillRect(rc, fond);
        // The divider as a filled pixel row: an antialiased line costs more than the rest of the row.
        painter->fillRect(QRect(rc.left(), rc.bottom(), rc.width(), 1), QColor(0xFFE0E0E0));
    }
    if (r.contur.isValid()) {
        painter->setPen(QPen(r.contur.qt(), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rc).adjusted(2, 2, -2, -3), 8, 8);
    }
    if (r.bara.isValid()) {
        // Rounded on its left side only: a rounded box with its right half squared off.
        const int h = std::min(kInaltimeBara, rc.height() - 6);
        const int lb = latimeBara(r);
        // Centred over the height without the last pixel row, which belongs to the divider.
        const QRectF bara(rc.left() + 3, rc.top() + (rc.height() - 1 - h) / 2.0, lb, h);
        QPainterPath cale;
        // The rounded box and the square half overlap. With the winding rule the overlap stays
        // filled, where the default odd-even rule would leave a hole in it.
        cale.setFillRule(Qt::WindingFill);
        cale.addRoundedRect(bara, lb / 2.0, lb / 2.0);
        cale.addRect(bara.adjusted(lb / 2.0, 0, 0, 0));
        painter->fillPath(cale.simplified(), r.bara.qt());
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(QColor(0xFF1565C0), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(rc).adjusted(1, 1, -1, -2));
    }
    if (r.inaltimeImagine > 0) {
        const int stanga = rc.left() + margineStanga(r);
        const QRect banda(stanga, rc.top() + kMargineVerticala, std::max(1, rc.right() - margineDreapta(r) - stanga),
                          r.inaltimeImagine);
        // The band keeps its height without a picture, so a row does not change size when the
        // picture arrives later.
        if (r.imagine.isNull()) {
            painter->fillRect(banda, QColor(0xFFEEEEEE));
            if (!r.iconImagine.isEmpty())
                painter->drawPixmap(banda.center().x() - kAvatar / 2 + 1, banda.center().y() - kAvatar / 2 + 1,
                                    _pixmap(r.iconImagine, QColor(0xFF9E9E9E), kAvatar));
        } else {
            // Covers the band: the picture's middle part of the band's shape.
            const QSizeF sursa = QSizeF(banda.size()).scaled(r.imagine.size(), Qt::KeepAspectRatio);
            // For a band of 300 by 100 and a picture of 400 by 300, the largest part of the band's
            // shape is 400 by 133.3; it starts 83.3 from the top, so equal strips are lost above
            // and below.
            const QRectF decupat(QPointF((r.imagine.width() - sursa.width()) / 2, (r.imagine.height() - sursa.height()) / 2),
                                 sursa);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(QRectF(banda), r.imagine.pixmap(), decupat);
        }
        // What follows is centred in the part below the band. The same height is what zonaImagine
        // gives: the band and the margin above it.
        rc.setTop(banda.bottom() + 1);
    }

    // Walks over the check box and the mark on the left to place those two. The texts do not start
    // from it: further down it is replaced by the start asezareTexteCard works out.
    int x = rc.left() + margineStanga(r);
    if (r.bifa) {
        QStyleOptionButton bifa;
        const QRect zonaB = zonaBifa(r, rc);
        // The middle of an even width rounds down, hence the added pixel. In a column from 4 to 31
        // the middle is 17, so the box starts at 17 - 9 + 1 = 9 and ends at 26, with five pixels
        // free on each side.
        bifa.rect = QRect(zonaB.center().x() - kBifa / 2 + 1, rc.center().y() - kBifa / 2 + 1, kBifa, kBifa);
        bifa.state = (r.bifaInactiva ? QStyle::State_None : QStyle::State_Enabled)
                     | (*r.bifa ? QStyle::State_On : QStyle::State_Off);
        // The view's style sheet makes its own base transparent, and its style then paints the
        // box solid black: the box takes the application's palette and is drawn for no widget.
        bifa.palette = QApplication::palette();
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &bifa, painter, nullptr);
        x = zonaB.right() + 5;
    }
    // One mark at most is drawn on the left, the first that applies of lettered badge, disc, fold
    // arrow and plain icon. asezareTexteCard tests them in the same order to know the width taken,
    // and zonaDiscIcon leaves out a disc that a badge hides.
    if (!r.insigna.isEmpty()) {
        const QRect zona(x, rc.center().y() - kInsigna / 2 + 1, kInsigna, kInsigna);
        painter->setPen(Qt::NoPen);
        painter->setBrush(r.fondInsigna.qt());
        const qreal raza = r.insignaRotunda ? kInsigna / 2.0 : 8.0;
        painter->drawRoundedRect(zona, raza, raza);
        QFont f = option.font;
        f.setBold(true);
        // A badge of four letters ("DOCX", "XLSX") in a smaller face rather than cut; the
        // theme's face may be sized in pixels rather than points.
        const bool pixeli = f.pointSizeF() <= 0;
        // A font sized in pixels reports a point size of -1, so the size has to be read and later
        // written in the unit the font uses.
        const qreal marime = pixeli ? f.pixelSize() : f.pointSizeF();
        painter->setFont(f);
        // Shrinks step by step until the letters fit in 32 pixels or the size is down to about 70
        // percent. From 10 points it tries 9.5, 9 and so on and stops at 7, and what still does
        // not fit is cut by _text.
        for (qreal m = marime; m > marime * 0.7 && _latime(painter, r.insigna) > kInsigna - 4;) {
            m -= pixeli ? 1.0 : 0.5;
            if (pixeli)
                f.setPixelSize(qRound(m));
            else
                f.setPointSizeF(m);
            painter->setFont(f);
        }
        painter->setPen(r.textInsigna);
        _text(painter, zona, Qt::AlignCenter, r.insigna, kInsigna - 4);
        x += kInsigna + 12;
    } else if (r.fondIcon.isValid()) {
        const int disc = discIcon(r);
        const QRect cerc(x, rc.center().y() - disc / 2 + 1, disc, disc);
        painter->setPen(r.conturDisc.isValid() ? QPen(r.conturDisc.qt(), 1) : QPen(Qt::NoPen));
        painter->setBrush(r.fondIcon.qt());
        // The outline is a pixel wide and is centred on the shape's edge; half a pixel inwards
        // keeps all of it inside the disc's square.
        painter->drawEllipse(r.conturDisc.isValid() ? QRectF(cerc).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(cerc));
        if (!r.textIcon.isEmpty()) {
            QFont f = option.font;
            f.setBold(true);
            if (r.puncteTextIcon > 0)
                f.setPointSizeF(r.puncteTextIcon);
            painter->setFont(f);
            painter->setPen(r.culoareIcon);
            _text(painter, cerc, Qt::AlignCenter, r.textIcon, kNetaiat);
        } else if (!r.icon.isEmpty()) {
            // A default disc of 40 gives 40 * 11 / 20 = 22, the usual icon; a disc of 20 gives 11.
            // Larger discs do not enlarge the icon past 22.
            const int icon = std::min(kIconAvatar, disc * 11 / 20);
            painter->drawPixmap(cerc.center().x() - icon / 2 + 1, cerc.center().y() - icon / 2 + 1,
                                _pixmap(r.icon, r.culoareIcon, icon));
        }
        if (r.punctDisc.isValid()) {
            // A record's state on its avatar: the white ring parts it from the disc.
            const qreal d = std::max(10, disc / 4);
            // Sits in the lower right corner of the disc's square, 10 pixels wide on a disc of 40.
            // Shrinking it by one pixel all round leaves room for the outer half of the two-pixel
            // white pen.
            const QRectF punct(cerc.right() + 1 - d, cerc.bottom() + 1 - d, d, d);
            painter->setPen(QPen(Qt::white, 2));
            painter->setBrush(r.punctDisc.qt());
            painter->drawEllipse(punct.adjusted(1, 1, -1, -1));
        }
        x += disc + 12;
    } else if (r.sageataInIcon && r.desfasurat) {
        painter->drawPixmap(x, rc.center().y() - kIcon / 2 + 1,
                            _pixmap(*r.desfasurat ? u"expand_less"_s : u"expand_more"_s, r.culoareIcon, kIcon));
        x += kIcon + 8;
    } else if (!r.icon.isEmpty()) {
        painter->drawPixmap(x, rc.center().y() - kIcon / 2 + 1, _pixmap(r.icon, r.culoareIcon, kIcon));
        x += kIcon + 8;
    }
    // The limit that what stands on the right moves leftwards: arrows, buttons, chip, ring, tiles
    // and figures each take their place before it and push it on. asezareTexteCard repeats this
    // walk to measure, so a new element has to be added in both.
    int dreapta = rc.right() - margineDreapta(r);
    // The fold arrow stands at the far right and the chevron before it. Each takes 28 pixels,
    // which zonaActiune and zonaChip count as well.
    if (r.desfasurat && !r.sageataInIcon) {
        painter->drawPixmap(dreapta - kIconActiune + 1, rc.center().y() - kIconActiune / 2 + 1,
                            _pixmap(*r.desfasurat ? u"expand_less"_s : u"expand_more"_s, QColor(0xFF757575),
                                    kIconActiune));
        dreapta -= kIconActiune + 8;
    }
    if (r.sageata) {
        painter->drawPixmap(dreapta - kIconActiune + 1, rc.center().y() - kIconActiune / 2 + 1,
                            _pixmap(u"chevron_right"_s, QColor(0xFF9E9E9E), kIconActiune));
        dreapta -= kIconActiune + 8;
    }
    const int n = butoane(r);
    for (int i = 0; i < n; ++i) {
        // Guards each read of the action list below, as the menu button comes after the last
        // entry.
        const bool meniu = i == r.actiuni.size();
        const QString icon = meniu ? u"more_vert"_s : r.actiuni.at(i).icon;
        const bool inactiva = !meniu && r.actiuni.at(i).inactiva;
        const bool disc = !meniu && r.actiuni.at(i).disc;
        const QColor culoare = meniu ? QColor(0xFF757575) : inactiva ? kGriInactiv : r.actiuni.at(i).culoare.qt();
        const int mi = iconActiune(r);
        const QRect zona = zonaActiune(r, rc, i);
        const QString eticheta = meniu ? QString() : r.actiuni.at(i).eticheta;
        const ActiuneRand::Forma forma = meniu ? ActiuneRand::Forma::Pictograma : r.actiuni.at(i).forma;
        if (forma != ActiuneRand::Forma::Pictograma) {
            _formaActiune(painter, r.actiuni.at(i), zona);
        } else if (!meniu && r.actiuni.at(i).fond.isValid()) {
            const QFont f = fontCipActiune(option.font);
            painter->setFont(f);
            const int h = QFontMetrics(f).height() + 4;
            // As wide as its word with eight pixels on each side, but kept inside its own column,
            // where _text then cuts the word.
            const int w = std::min(zona.width() - 2, _latime(painter, eticheta) + 16);
            const QRect cip(zona.center().x() - w / 2 + 1, zona.center().y() - h / 2 + 1, w, h);
            painter->setPen(Qt::NoPen);
            painter->setBrush(r.actiuni.at(i).fond.qt());
            painter->drawRoundedRect(cip, h / 2.0, h / 2.0);
            painter->setPen(culoare);
            _text(painter, cip, Qt::AlignCenter, eticheta, kTaieLaDreptunghi);
        } else {
            QFont f = option.font;
            f.setPointSizeF(kPuncteEticheta);
            f.setBold(disc);
            painter->setFont(f);
            painter->setPen(culoare);
            // Two lines of a label at most; the rest is dropped. sizeHint makes room for the same
            // number.
            const QStringList linii = eticheta.isEmpty() ? QStringList() : eticheta.split(u'\n').mid(0, 2);
            const int inaltimeLinie = QFontMetrics(f).height();
            // The icon's place: the disc around it when it has one.
            const int loc = disc ? mi + kMargineDisc : mi;
            // Icon and label are centred as one block. An icon of 20 over one line of 12 is 20 + 2
            // + 12 = 34 tall and starts 17 above the middle; without a label the icon alone is
            // centred.
            const int sus = zona.center().y() - (loc + (linii.isEmpty() ? 0 : 2 + int(linii.size()) * inaltimeLinie)) / 2;
            if (disc) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(culoare);
                painter->drawEllipse(QRect(zona.center().x() - loc / 2 + 1, sus, loc, loc));
                painter->setPen(culoare);
            }
            if (!meniu && r.actiuni.at(i).inel)
                inelRotitor(painter, QPoint(zona.center().x() + 1, sus + loc / 2), disc ? QColor(Qt::white) : culoare);
            else
                painter->drawPixmap(zona.center().x() - mi / 2 + 1, sus + (loc - mi) / 2,
                                    _pixmap(icon, disc ? QColor(Qt::white) : culoare, mi));
            // The label can have a colour apart from its icon, but not on an unavailable button,
            // whose label stays grey like its icon.
            if (!meniu && !inactiva && r.actiuni.at(i).culoareEticheta.isValid())
                painter->setPen(r.actiuni.at(i).culoareEticheta.qt());
            int y = sus + loc + 2;
            for (const QString &linie : linii) {
                _text(painter, QRect(zona.left(), y, zona.width(), inaltimeLinie), Qt::AlignHCenter | Qt::AlignTop,
                      linie, kTaieLaDreptunghi);
                y += inaltimeLinie;
            }
        }
        // After the loop this is four pixels left of the leftmost button; the minimum keeps the
        // limit from moving back to the right.
        dreapta = std::min(dreapta, zona.left() - 4);
    }
    // The chip that follows the title is painted with the title further down; this is the one
    // standing at the right end.
    if (!r.chip.isEmpty() && !r.chipDupaTitlu) {
        painter->setFont(fontChipCard(option.font));
        const QRect chip = zonaChip(r, option.rect, option.font);
        const int h = chip.height();
        painter->setPen(Qt::NoPen);
        painter->setBrush(r.fondChip.qt());
        painter->drawRoundedRect(chip, h / 2.0, h / 2.0);
        painter->setPen(r.textChip);
        _text(painter, chip, Qt::AlignCenter, r.chip, kNetaiat);
        dreapta = chip.left() - 8;
    }
    if (r.inel) {
        // The index just past the buttons gives the rightmost column, at an icon's width.
        const QRect loc = zonaActiune(r, rc, butoane(r));
        inelRotitor(painter, loc.center(), QColor(0xFF1565C0));
        // The ring reaches eight pixels from its middle, which leaves about as much again free
        // before the texts.
        dreapta = std::min(dreapta, loc.center().x() - 16);
    }
    if (r.pastile) {
        const QFont fv = fontValoarePastila(option.font);
        const QFont fe = fontEtichetaPastila(option.font);
        const QFontMetrics fmv(fv);
        const QFontMetrics fme(fe);
        const int h = fmv.height() + fme.height() + 6;
        // Placed from the right edge inwards and so taken from last to first, which keeps the
        // badges in their listed order when read from the left.
        for (qsizetype i = r.insigne.size() - 1; i >= 0; --i) {
            const InsignaCard &p = r.insigne.at(i);
            // The text before the first line break is the value and all that follows is the label.
            // Without a break the label is empty and the tile keeps its height.
            const QString valoare = p.text.section(u'\n', 0, 0);
            const QString eticheta = p.text.section(u'\n', 1);
            const int w = std::max(fmv.horizontalAdvance(valoare), fme.horizontalAdvance(eticheta)) + 20;
            const QRect pastila(dreapta - w, rc.center().y() - h / 2, w, h);
            painter->setPen(Qt::NoPen);
            painter->setBrush(p.fond.qt());
            painter->drawRoundedRect(pastila, 8, 8);
            painter->setPen(p.culoare);
            painter->setFont(fv);
            _text(painter, QRect(pastila.left(), pastila.top() + 3, w, fmv.height()), Qt::AlignCenter, valoare,
                  kNetaiat);
            painter->setFont(fe);
            _text(painter, QRect(pastila.left(), pastila.top() + 3 + fmv.height(), w, fme.height()), Qt::AlignCenter,
                  eticheta, kNetaiat);
            dreapta = pastila.left() - 8;
        }
    }
    // The lower figure is painted only together with the upper one. Both end at the same right
    // edge and the wider one sets how far the texts may reach.
    if (!r.dreapta.isEmpty() && !r.dreaptaJos.isEmpty()) {
        // Two figures one above the other, centred together on the card.
        QFont sus = option.font;
        // The lower figure is the bold one and the upper is plain; asezareTexteCard measures them
        // in the same two faces.
        QFont jos = option.font;
        jos.setBold(true);
        const int hs = QFontMetrics(sus).height();
        const int y = rc.top() + (rc.height() - hs - QFontMetrics(jos).height()) / 2;
        painter->setFont(jos);
        const int wj = _latime(painter, r.dreaptaJos);
        painter->setPen(r.culoareDreaptaJos.isValid() ? r.culoareDreaptaJos.qt() : option.palette.color(QPalette::Text));
        _text(painter, QRect(dreapta - wj, y + hs, wj, QFontMetrics(jos).height()), Qt::AlignTop | Qt::AlignRight,
              r.dreaptaJos, kNetaiat);
        painter->setFont(sus);
        const int ws = _latime(painter, r.dreapta);
        painter->setPen(r.culoareDreapta.isValid() ? r.culoareDreapta.qt() : option.palette.color(QPalette::Text));
        _text(painter, QRect(dreapta - ws, y, ws, hs), Qt::AlignTop | Qt::AlignRight, r.dreapta, kNetaiat);
        dreapta -= std::max(ws, wj) + 8;
    } else if (!r.dreapta.isEmpty()) {
        QFont f = option.font;
        f.setBold(true);
        painter->setFont(f);
        const int w = _latime(painter, r.dreapta);
        painter->setPen(r.culoareDreapta.isValid() ? r.culoareDreapta.qt() : option.palette.color(QPalette::Text));
        _text(painter, QRect(dreapta - w, rc.top(), w, rc.height()), Qt::AlignVCenter | Qt::AlignRight, r.dreapta,
              kNetaiat);
        dreapta -= w + 8;
    }

    // Where the texts go is measured as the hit tests measure it, so a mark's tooltip is where
    // the mark is painted.
    const AsezareTexte asezare = asezareTexteCard(r, option.rect, option.font);
    x = asezare.x;
    const int latime = asezare.latime;
    const QFont ft = fontTitluCard(option.font, r);
    const QFontMetrics fmt(ft);
    const QFont fs = fontSubtitluCard(option.font, r);
    const QFontMetrics fms(fs);
    const QColor culoareTitlu = r.culoareTitlu.isValid() ? r.culoareTitlu.qt() : option.palette.color(QPalette::Text);
    const QFontMetrics fmc(fontInsigneCard(option.font, r));
    const bool linieInsigne = !r.insigne.isEmpty() && !r.pastile;
    // Badges are placed at the width the texts really have, which is known only now; the same call
    // at the same width in asezareTexteCard gave the height used for centring.
    const QList<QRect> infasurate = linieInsigne && r.insigneInfasurate ? asazaInsigne(r.insigne, fmc, latime)
                                                                          : QList<QRect>();
    // A line of badges takes the font's height and six more, so the last badge's top tells the
    // number of lines: a top of zero gives 1, a top of one such step gives 2.
    const int randuriInsigne = infasurate.isEmpty() ? 1 : infasurate.last().top() / (fmc.height() + 6) + 1;
    int y = asezare.sus;
    painter->setFont(ft);
    painter->setPen(culoareTitlu);
    if (r.chipDupaTitlu && !r.chip.isEmpty()) {
        // The title gives up its end to the chip, which follows it at once.
        const QRect chip = zonaChip(r, option.rect, option.font);
        // The title's rectangle ends eight pixels before the chip, the same gap zonaChip left, and
        // is cut there.
        _text(painter, QRect(x, y, std::max(0, chip.left() - 8 - x), fmt.height()), Qt::AlignVCenter | Qt::AlignLeft,
              r.titlu);
        // zonaChip gives a width of zero or less when the card has no room for the chip, and then
        // it is left out.
        if (chip.width() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(r.fondChip.qt());
            painter->drawRoundedRect(chip, chip.height() / 2.0, chip.height() / 2.0);
            QRect text = chip;
            if (!r.iconChip.isEmpty()) {
                const int mi = iconChipDupaTitlu(option.font);
                painter->drawPixmap(chip.left() + 8, chip.center().y() - mi / 2 + 1, _pixmap(r.iconChip, r.textChip, mi));
                text.setLeft(chip.left() + 8 + mi + 4);
                text.setRight(chip.right() - 8);
            }
            painter->setFont(fontChipLangaTitlu(option.font));
            painter->setPen(r.textChip);
            // A chip given its whole width shows its whole word; only a squeezed one is cut.
            const int intreg = _latime(painter, r.chip) + 16 + (r.iconChip.isEmpty() ? 0 : iconChipDupaTitlu(option.font) + 4);
            _text(painter, text, Qt::AlignCenter, r.chip, chip.width() >= intreg ? kNetaiat : kTaieLaDreptunghi);
        }
    } else if (!r.iconDupaTitlu.isEmpty()) {
        // The mark has a fixed size and is not squeezed like a chip, so on a very narrow card it
        // can fall past the texts' edge, where it is not painted.
        const QRect semn = zonaDupaTitlu(r, option.rect, option.font);
        _text(painter, QRect(x, y, std::max(0, semn.left() - 4 - x), fmt.height()), Qt::AlignVCenter | Qt::AlignLeft,
              r.titlu);
        if (semn.right() <= x + latime)
            painter->drawPixmap(semn.topLeft(), _pixmap(r.iconDupaTitlu, r.culoareIconDupaTitlu, kIconDupaTitlu));
    } else if (!r.codInainteTitlu.isEmpty()) {
        QFont fc = fontChipLangaTitlu(option.font);
        // The families are replaced on a font that already has the chip's size and weight, so
        // those stay and only the face becomes a fixed one.
        fc.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
        fc.setStyleHint(QFont::Monospace);
        fc.setBold(true);
        const QFontMetrics fmcod(fc);
        const int h = fmcod.height() + 2;
        // Centred on the title's line and cut to the room for texts, so a long code can leave the
        // title no width; the title's rectangle is then zero wide.
        const QRect cod(x, y + (fmt.height() - h) / 2, std::min(fmcod.horizontalAdvance(r.codInainteTitlu) + 12, latime), h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFFEEEEEE));
        painter->drawRoundedRect(cod, 4, 4);
        painter->setFont(fc);
        painter->setPen(QColor(0xFF424242));
        _text(painter, cod, Qt::AlignCenter, r.codInainteTitlu);
        painter->setFont(ft);
        painter->setPen(culoareTitlu);
        const int xt = cod.right() + 7;
        _text(painter, QRect(xt, y, std::max(0, x + latime - xt), fmt.height()), Qt::AlignVCenter | Qt::AlignLeft,
              r.titlu);
    } else if (r.randuriTitlu > 1) {
        // The number of lines allowed at this width, while the list below holds all the lines the
        // title would need.
        const int n = randuriTitlu(r, ft, latime);
        QStringList randuri = randuriLaLatime(r.titlu, ft, latime);
        if (randuri.size() > n) {
            // The rest joins the last line shown, which the ellipsis then cuts.
            randuri[n - 1] = randuri.mid(n - 1).join(u' ');
            // Has to come after the joining above, which still reads the lines removed here. With
            // two lines allowed, "a", "b", "c" and "d" become "a" and "b c d".
            randuri.resize(n);
        }
        for (const QString &linie : std::as_const(randuri)) {
            _text(painter, QRect(x, y, latime, fmt.height()), Qt::AlignVCenter | Qt::AlignLeft, linie);
            y += fmt.height();
        }
        // The loop stepped past its last line, and the step after this chain of cases adds one
        // title height for every kind of title.
        y -= fmt.height();
        // Asks for a new layout only when the number differs from the one stored. Without the
        // comparison each paint would cause a layout, and that layout another paint.
        if (m_titluri.value(index.row(), -1) != n) {
            // The height asked for was for another width: the view lays the rows out again.
            m_titluri.insert(index.row(), n);
            Q_EMIT const_cast<DelegatCard *>(this)->sizeHintChanged(index);
        }
    } else
        _text(painter, QRect(x, y, latime, fmt.height()), Qt::AlignVCenter | Qt::AlignLeft, r.titlu);
    y += fmt.height();
    if (!r.subtitlu.isEmpty()) {
        int xs = x;
        if (!r.iconSubtitlu.isEmpty()) {
            const int mi = std::min(fms.height(), kIconDupaTitlu);
            painter->drawPixmap(x, y + (fms.height() - mi) / 2, _pixmap(r.iconSubtitlu, r.culoareIconSubtitlu, mi));
            xs += mi + 4;
        }
        painter->setFont(fs);
        painter->setPen(r.culoareSubtitlu);
        // Cut to what is left after the small icon, and to nothing on a card too narrow even for
        // that.
        _text(painter, QRect(xs, y, std::max(0, x + latime - xs), fms.height()), Qt::AlignVCenter | Qt::AlignLeft,
              r.subtitlu);
        y += fms.height();
    }
    // The number of lines each whole line took, in the order of the row's lines. Bounded lines are
    // not entered, and sizeHint counts along the same way when it reads the list.
    QList<int> intregi;
    for (const LinieCard &l : r.linii) {
        const QFont fl = fontLinieCard(option.font, l);
        const QFontMetrics fml(fl);
        painter->setFont(fl);
        painter->setPen(l.culoare);
        int xl = x;
        if (!l.icon.isEmpty()) {
            const int mi = std::min(fml.height(), kIconDupaTitlu);
            painter->drawPixmap(x, y + (fml.height() - mi) / 2,
                               _pixmap(l.icon, l.culoareIcon.isValid() ? l.culoareIcon : l.culoare, mi));
            xl += mi + 4;
        }
        const int latimeLinie = std::max(0, x + latime - xl);
        // Zero stands for a line without a limit, shown whole.
        const int maxime = l.randuriMaxime > 0 ? randuriLinie(l) : 0;
        // Pieces are laid end to end and so belong to a line kept to one row; a line that may wrap
        // goes on to the wrapping below and its pieces are not painted.
        if (maxime == 1 && !l.piese.isEmpty()) {
            // Each piece after the last; the one that meets the edge is cut, the rest dropped.
            const int capat = x + latime;
            int xp = xl;
            // Writes one piece where the last one ended, moves the position on by what was really
            // written and tells whether the piece was shown uncut.
            const auto scrie = [&](const QString &text, const QColor &culoare) {
                const QString vazut = fml.elidedText(text, Qt::ElideRight, std::max(0, capat - xp));
                painter->setPen(culoare);
                painter->drawText(QRect(xp, y, std::max(0, capat - xp), fml.height()), Qt::AlignVCenter | Qt::AlignLeft,
                                  vazut);
                xp += fml.horizontalAdvance(vazut);
                // Eliding gives the text back unchanged when it fits, so equality means that
                // nothing was lost and another piece may follow.
                return vazut == text;
            };
            bool intreg = scrie(l.text, l.culoare);
            const int mi = std::min(fml.height(), kIconDupaTitlu);
            for (const PiesaLinie &p : l.piese) {
                // Ten pixels between pieces, but none before the very first when the line has no
                // text of its own. The address tells that piece from the others, whose texts could
                // be the same.
                xp += l.text.isEmpty() && &p == &l.piese.constFirst() ? 0 : 10;
                // Stops after a cut piece, or when not even an icon would fit, so a line does not
                // end in an icon that lost its word.
                if (!intreg || xp + mi > capat)
                    break;
                const QColor culoare = p.culoare.isValid() ? p.culoare.qt() : l.culoare.qt();
                if (!p.icon.isEmpty()) {
                    painter->drawPixmap(xp, y + (fml.height() - mi) / 2, _pixmap(p.icon, culoare, mi));
                    xp += mi + 4;
                }
                intreg = scrie(p.text, culoare);
            }
            y += fml.height();
            continue;
        }
        if (maxime == 1) {
            _text(painter, QRect(xl, y, latimeLinie, fml.height()), Qt::AlignVCenter | Qt::AlignLeft, l.text);
            y += fml.height();
            continue;
        }
        QStringList randuri = randuriLaLatime(l.text, fl, latimeLinie);
        if (maxime > 0 && randuri.size() > maxime) {
            // The rest joins the last line shown, which the ellipsis then cuts.
            randuri[maxime - 1] = randuri.mid(maxime - 1).join(u' ');
            // The same way of cutting as for a title: the surplus has already joined the last line
            // kept.
            randuri.resize(maxime);
        }
        for (const QString &linie : std::as_const(randuri)) {
            _text(painter, QRect(xl, y, latimeLinie, fml.height()), Qt::AlignVCenter | Qt::AlignLeft, linie);
            y += fml.height();
        }
        // A bounded line takes all the height it was allowed: with three allowed and one shown,
        // two empty heights follow. sizeHint reserves the full number without measuring, and the
        // two have to agree. A whole line reports its count instead.
        if (maxime > 0)
            y += fml.height() * (maxime - int(randuri.size()));
        else
            intregi.append(int(randuri.size()));
    }
    // Rows that wrap as they did last time change nothing here; only a different count is stored
    // and leads to another layout.
    if (!intregi.isEmpty() && m_intregi.value(index.row()) != intregi) {
        // The height asked for was for another width: the view lays the rows out again.
        m_intregi.insert(index.row(), intregi);
        Q_EMIT const_cast<DelegatCard *>(this)->sizeHintChanged(index);
    }
    if (!infasurate.isEmpty()) {
        painter->setFont(fontInsigneCard(option.font, r));
        // What was painted is kept for hit tests, as the places of wrapped badges depend on the
        // width and on all the badges before them.
        InsigneDesenate desenate{randuriInsigne, {}};
        for (qsizetype k = 0; k < infasurate.size(); ++k) {
            const InsignaCard &i = r.insigne.at(k);
            const QRect insigna = infasurate.at(k).translated(x, y + 3);
            const qreal raza = insigna.height() / 2.0;
            painter->setPen(i.contur.isValid() ? QPen(i.contur.qt(), 1) : QPen(Qt::NoPen));
            painter->setBrush(i.fond.qt());
            painter->drawRoundedRect(QRectF(insigna).adjusted(0.5, 0.5, -0.5, -0.5), raza, raza);
            painter->setPen(i.culoare);
            QRect text = insigna;
            if (!i.icon.isEmpty()) {
                // The icon is as tall as the badge less a pixel above and below; the text is then
                // centred in the part to the right of it.
                const int m = insigna.height() - 2;
                painter->drawPixmap(insigna.left() + 7, insigna.top() + 1,
                                    _pixmap(i.icon, (i.culoareIcon.isValid() ? i.culoareIcon : i.culoare).qt(), m));
                text.setLeft(insigna.left() + m + 2);
            }
            _text(painter, text, Qt::AlignCenter, i.text);
            // Kept relative to the row's top left corner, so the places stay right while the list
            // scrolls. insignaLa expects its point in the same terms.
            desenate.zone.append(insigna.translated(-option.rect.topLeft()));
        }
        // Read before the insertion below overwrites it, as the comparison after it needs the
        // number the height was worked out with.
        const int inainte = m_insigne.value(index.row()).randuri;
        m_insigne.insert(index.row(), std::move(desenate));
        // The height asked for was for another number of lines: the view lays the rows out again.
        if (inainte != randuriInsigne)
            Q_EMIT const_cast<DelegatCard *>(this)->sizeHintChanged(index);
    } else if (linieInsigne) {
        painter->setFont(fontInsigneCard(option.font, r));
        int xi = x;
        const int h = fmc.height() + 2;
        for (const InsignaCard &i : r.insigne) {
            const int w = _latime(painter, i.text) + 16;
            // Stops at the first badge that does not fit. Later ones are not tried even if
            // narrower, so what is seen is the beginning of the list without gaps.
            if (xi + w > x + latime)
                break;
            const QRect insigna(xi, y + 3, w, h);
            painter->setPen(Qt::NoPen);
            painter->setBrush(i.fond.qt());
            painter->drawRoundedRect(insigna, h / 2.0, h / 2.0);
            painter->setPen(i.culoare);
            _text(painter, insigna, Qt::AlignCenter, i.text, kNetaiat);
            xi += w + 6;
        }
    }
    painter->restore();
}

// A section heading has its own simple layout: one line with a figure at the right, an icon and
// the title. Bars, check boxes, buttons and levels of the row are not looked at.
void DelegatCard::_titlu(QPainter *painter, const QStyleOptionViewItem &option, const RandCard &r) const
{
    const QRect rc = option.rect;
    painter->save();
    // White counts as no colour, so a heading without a fill of its own gets a light grey that
    // sets it apart from white cards.
    painter->fillRect(rc, r.fond.isValid() && r.fond != QColor(Qt::white) ? r.fond.qt() : QColor(0xFFF5F5F5));
    painter->setPen(QColor(0xFFE0E0E0));
    painter->drawLine(rc.left(), rc.bottom(), rc.right(), rc.bottom());
    const QFont f = fontTitluSectiune(option.font);
    const QFontMetrics fm(f);
    painter->setFont(f);
    int dreapta = rc.right() - margineDreapta(r);
    if (!r.dreapta.isEmpty()) {
        const int w = _latime(painter, r.dreapta);
        painter->setPen(r.culoareDreapta.isValid() ? r.culoareDreapta.qt() : option.palette.color(QPalette::Text));
        _text(painter, QRect(dreapta - w, rc.top(), w, rc.height()), Qt::AlignVCenter | Qt::AlignRight, r.dreapta,
              kNetaiat);
        dreapta -= w + 8;
    }
    int x = rc.left() + kMargineStanga + 4;
    const QColor culoare = r.culoareTitlu.isValid() ? r.culoareTitlu.qt() : QColor(0xFF1565C0);
    if (!r.icon.isEmpty()) {
        const int mi = std::min(fm.height() + 2, kIconDupaTitlu);
        painter->drawPixmap(x, rc.top() + (rc.height() - mi) / 2, _pixmap(r.icon, culoare, mi));
        x += mi + 6;
    }
    // The title gets what remains between the icon and the figure, down to nothing, and is cut
    // there.
    const int latime = std::max(0, dreapta - x);
    painter->setPen(culoare);
    _text(painter, QRect(x, rc.top(), latime, rc.height()), Qt::AlignVCenter | Qt::AlignLeft, r.titlu);
    painter->restore();
}

// Heights of the usual faces, measured once for a font and then reused, since a list asks for a
// size per row. One set is kept; asking with another font measures anew, and the reference
// returned before then shows the new values.
const DelegatCard::Inaltimi &DelegatCard::_inaltimi(const QFont &font) const
{
    if (!m_inaltimi || m_inaltimi->font != font) {
        Inaltimi h;
        h.font = font;
        QFont ft = font;
        // Titles are measured in bold; sizeHint adds the difference for a title whose own face
        // turns out taller.
        ft.setBold(true);
        h.titlu = QFontMetrics(ft).height();
        h.subtitlu = QFontMetrics(fontSubtitluCard(font)).height();
        h.linie = QFontMetrics(fontLinieCard(font, false)).height();
        h.linieFixa = QFontMetrics(fontLinieCard(font, true)).height();
        h.chip = QFontMetrics(fontChipCard(font)).height();
        h.sectiune = QFontMetrics(fontTitluSectiune(font)).height();
        m_inaltimi = std::move(h);
    }
    return *m_inaltimi;
}

// Adds up the height of the texts and the height of what stands beside them and takes the greater,
// with margins. What painting adds to a row's height has to be counted here too, and _umple's
// comparison of rows has to notice it, or a uniform list would give the row another one's height.
QSize DelegatCard::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Inaltimi &h = _inaltimi(option.font);
    // Room for a subtitle is kept whether or not the row has one, so rows with and without one are
    // equally tall.
    int texte = h.titlu + h.subtitlu;
    int icon = kIcon;
    if (const auto *model = qobject_cast<const ModelCarduri *>(index.model()); model && index.isValid()) {
        const RandCard &r = model->rand(index.row());
        if (r.titluSectiune)
            return {200, h.sectiune + 2 * kMargineVerticala + 2};
        if (r.baraIncarcare)
            return {200, 4 + 2 * kMargineVerticala};
        // The cached subtitle height is already in the sum, so only the difference to the row's
        // own size is added, and it may be negative.
        if (r.marimeSubtitlu > 0)
            texte += QFontMetrics(fontSubtitluCard(option.font, r)).height() - h.subtitlu;
        // A smaller title does not make the row lower; only a taller one adds to it.
        if (r.marimeTitlu > 0 || r.titluFix)
            texte += std::max(0, QFontMetrics(fontTitluCard(option.font, r)).height() - h.titlu);
        if (r.randuriTitlu > 1) {
            // As painted last, else at the view's width.
            int n = m_titluri.value(index.row(), -1);
            // The row has not been painted yet, so its lines are counted at the best width known:
            // the option's rectangle, else the view's, else zero, which counts as one line.
            // Painting corrects the number when the real width gives another.
            if (n < 0) {
                const auto *vedere = qobject_cast<const QAbstractItemView *>(option.widget);
                const int latimeRand = option.rect.width() > 0 ? option.rect.width()
                                       : vedere                ? vedere->viewport()->width()
                                                               : 0;
                // The rectangle's height of one is a filler, since only the width for the texts is
                // read from the result.
                const AsezareTexte a = asezareTexteCard(r, QRect(0, 0, latimeRand, 1), option.font);
                n = randuriTitlu(r, fontTitluCard(option.font, r), a.latime);
            }
            // The first line of the title is already in the sum.
            texte += (n - 1) * QFontMetrics(fontTitluCard(option.font, r)).height();
        }
        // A whole line wraps at the width it was last painted at, else at the view's.
        const QList<int> intregi = m_intregi.value(index.row());
        // Worked out for the first line that needs it and then reused, since it walks over
        // everything on the card. Below zero means not known yet, which no real width can be.
        int latimeTexte = -1;
        qsizetype intreaga = 0;
        for (const LinieCard &l : r.linii) {
            int randuri = randuriLinie(l);
            if (l.randuriMaxime <= 0) {
                // The list from painting holds whole lines only, so it is read with its own
                // counter and not with the line's position.
                if (intreaga < intregi.size()) {
                    randuri = intregi.at(intreaga);
                } else {
                    if (latimeTexte < 0) {
                        const auto *vedere = qobject_cast<const QAbstractItemView *>(option.widget);
                        const int latimeRand = option.rect.width() > 0 ? option.rect.width()
                                               : vedere                ? vedere->viewport()->width()
                                                                       : 0;
                        latimeTexte = asezareTexteCard(r, QRect(0, 0, latimeRand, 1), option.font).latime;
                    }
                    randuri = randuriLinie(l, option.font, latimeTexte);
                }
                ++intreaga;
            }
            // The cached heights serve lines of the default size; a line with a size in points is
            // measured by itself.
            texte += (l.puncte > 0 ? QFontMetrics(fontLinieCard(option.font, l)).height()
                                   : l.fixa ? h.linieFixa : h.linie) * randuri;
        }
        // Tiles stand beside the texts and compete with the icon's height, where ordinary badges
        // add a line below the texts.
        if (r.pastile && !r.insigne.isEmpty())
            icon = std::max(icon, QFontMetrics(fontValoarePastila(option.font)).height()
                                      + QFontMetrics(fontEtichetaPastila(option.font)).height() + 6);
        else if (!r.insigne.isEmpty())
            texte += ((r.marimeInsigne > 0 ? QFontMetrics(fontInsigneCard(option.font, r)).height() : h.chip) + 6)
                     * (r.insigneInfasurate ? m_insigne.value(index.row()).randuri : 1);
        // The same order as in painting: a lettered badge hides the disc. The height so far is
        // replaced and not compared, so tiles in a row with a disc count only through the texts.
        if (!r.insigna.isEmpty())
            icon = kInsigna;
        else if (r.fondIcon.isValid())
            icon = discIcon(r);
        // Asks for 38, which with the 16 pixels added at the end makes a row of 54, tall enough
        // for the bar's full 44 and its margins.
        if (r.bara.isValid())
            icon = std::max(icon, kInaltimeBara - 6);
        // A labelled button stands its icon over its label's lines; a compact button keeps
        // room for its caption and its line under it, on both sides, as it stands centred.
        for (const ActiuneRand &a : r.actiuni) {
            if (a.forma == ActiuneRand::Forma::Buton && (!a.deasupra.isEmpty() || !a.dedesubt.isEmpty())) {
                const QFontMetrics fm(fontActiuneCompacta());
                const int buton = std::max(fm.height(), kIconButonCompact) + 8;
                // With a font 14 tall the button is 24 and each caption takes 16. Both sides are
                // counted even if only one has a caption, because the button stands in the middle:
                // 24 + 32 = 56.
                icon = std::max(icon, buton + 2 * (fm.height() + 2));
            }
            if (a.forma != ActiuneRand::Forma::Pictograma)
                continue;
            const int loc = iconActiune(r) + (a.disc ? kMargineDisc : 0);
            if (!a.eticheta.isEmpty()) {
                QFont f = option.font;
                f.setPointSizeF(kPuncteEticheta);
                // Counts hard breaks, as labels under icons do not wrap, and stops at the two
                // lines that painting shows.
                const int linii = std::min<int>(int(a.eticheta.count(u'\n')) + 1, 2);
                icon = std::max(icon, loc + 2 + linii * QFontMetrics(f).height());
            } else
                icon = std::max(icon, loc);
        }
        // Twice the margin of 6 plus 4 more, and the picture band on top of it all.
        const int inaltime = std::max(icon, texte) + 2 * kMargineVerticala + 4 + zonaImagine(r);
        if (caCip(option, r)) {
            // What the card keeps beside its texts, measured as the painting measures it.
            const AsezareTexte asezare = asezareTexteCard(r, QRect(0, 0, 1000, inaltime), option.font);
            // On a trial width of 1000 a card with one icon starts its text at 40 and ends it at
            // 987, so 1000 - 947 = 53 goes to margins and icon; a title 60 wide gives 53 + 60 + 2
            // = 115. The last two pixels keep rounding from cutting the title.
            return {1000 - asezare.latime + QFontMetrics(fontTitluCard(option.font, r)).horizontalAdvance(r.titlu) + 2,
                    inaltime};
        }
        return {200, inaltime};
    }
    // For rows of another model, which have a title and a subtitle at most.
    return {200, std::max(icon, texte) + 2 * kMargineVerticala + 4};
}

// Paints a switch or a compact button inside the column that latimeFormaActiune measured. The
// paddings used here add up to that width, so a change to one of them belongs in both.
void DelegatCard::_formaActiune(QPainter *painter, const ActiuneRand &a, const QRect &zona) const
{
    const QFont f = fontActiuneCompacta();
    const QFontMetrics fm(f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(f);
    if (a.forma == ActiuneRand::Forma::Comutator) {
        const QRect pista(zona.right() - 4 - kComutatorLat, zona.center().y() - kComutatorInalt / 2, kComutatorLat,
                          kComutatorInalt);
        if (!a.eticheta.isEmpty()) {
            painter->setPen(QColor(0xFF757575));
            // Right-aligned against the switch, so labels of different lengths still stand next to
            // what they name.
            painter->drawText(QRect(zona.left() + 2, zona.top(), pista.left() - zona.left() - 6, zona.height()),
                              Qt::AlignRight | Qt::AlignVCenter, a.eticheta);
        }
        painter->setPen(Qt::NoPen);
        // An unavailable switch is pale whether on or off; the knob's side alone then shows its
        // state.
        painter->setBrush(a.pornit && !a.inactiva ? a.culoare.qt() : a.inactiva ? QColor(0xFFE0E0E0) : kGriInactiv);
        painter->drawRoundedRect(pista, kComutatorInalt / 2.0, kComutatorInalt / 2.0);
        const int d = kComutatorInalt - 4;
        painter->setBrush(Qt::white);
        // The knob is 14 wide in a track 18 high, with two pixels free all round: it starts two
        // pixels from the left when off and ends two pixels before the right edge when on.
        painter->drawEllipse(QRect(a.pornit ? pista.right() - 1 - d : pista.left() + 2, pista.top() + 2, d, d));
    } else {
        const int h = std::max(fm.height(), kIconButonCompact) + 8;
        // Three pixels narrower on each side than its column, which keeps neighbouring buttons
        // apart. Its height is the one sizeHint reckons with.
        const QRect buton(zona.left() + 3, zona.center().y() - h / 2, zona.width() - 6, h);
        if (a.fond.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(a.inactiva ? QColor(0xFFF5F5F5) : a.fond.qt());
        } else {
            painter->setPen(QPen(QColor(0xFFBDBDBD), 1));
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawRoundedRect(QRectF(buton).adjusted(0.5, 0.5, -0.5, -0.5), h / 2.0, h / 2.0);
        painter->drawPixmap(buton.left() + 10, buton.center().y() - kIconButonCompact / 2 + 1,
                            _pixmap(a.icon, a.inactiva ? kGriInactiv : a.culoare.qt(), kIconButonCompact));
        // Grey text still reads on the grey fill (4.5:1): an unavailable step is still named.
        painter->setPen(a.inactiva ? QColor(0xFF757575) : a.culoareText.qt());
        // Starts after the icon and is not cut, as the column was made wide enough for the whole
        // label.
        painter->drawText(QRect(buton.left() + 10 + kIconButonCompact + 4, buton.top(), buton.width(), buton.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, a.eticheta);
        if (!a.deasupra.isEmpty()) {
            painter->setPen(QColor(0xFF757575));
            // The captions hang on the button's edges and not on the row's, and reach into the
            // room sizeHint left above and below it.
            painter->drawText(QRect(buton.left() + 4, buton.top() - fm.height() - 1, zona.width() - 8, fm.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, a.deasupra);
        }
        if (!a.dedesubt.isEmpty()) {
            painter->setPen(a.culoareSub.qt());
            painter->drawText(QRect(buton.left() + 4, buton.bottom() + 2, zona.width() - 8, fm.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, a.dedesubt);
        }
    }
    painter->restore();
}

// The point is relative to the row's top left corner. It answers from what was last painted, so a
// row not yet painted, or one without wrapped badges, gives -1.
int DelegatCard::insignaLa(int rand, const QPoint &pos) const
{
    const QList<QRect> zone = m_insigne.value(rand).zone;
    for (qsizetype i = 0; i < zone.size(); ++i)
        if (zone.at(i).contains(pos))
            return int(i);
    return -1;
}

// The band and the margin above it, which everything else on the card is moved down by; zero for a
// row without a band.
int DelegatCard::zonaImagine(const RandCard &rand)
{
    return rand.inaltimeImagine > 0 ? rand.inaltimeImagine + kMargineVerticala : 0;
}

// An empty rectangle contains no point, so callers can test against the result without asking
// first whether the row has a disc.
QRect DelegatCard::zonaDiscIcon(const RandCard &rand, const QRect &rect)
{
    if (!rand.insigna.isEmpty() || !rand.fondIcon.isValid())
        return {};
    // Where the painter puts it.
    const QRect rc = rect.adjusted(0, zonaImagine(rand), 0, 0);
    // The same start as in painting: after the check box when there is one, else at the card's
    // left margin. The disc's tooltip would miss the disc if the two drifted apart.
    const int x = rand.bifa ? zonaBifa(rand, rc).right() + 5 : rc.left() + margineStanga(rand);
    const int disc = discIcon(rand);
    return {x, rc.center().y() - disc / 2 + 1, disc, disc};
}

QRect DelegatCard::zonaChip(const RandCard &rand, const QRect &rect, const QFont &font)
{
    if (rand.chip.isEmpty() || rand.titluSectiune)
        return {};
    // This case asks asezareTexteCard for the texts' place, and that function asks zonaChip only
    // for a chip at the right end. The opposite conditions are what keeps the two from calling
    // each other without end.
    if (rand.chipDupaTitlu) {
        const AsezareTexte a = asezareTexteCard(rand, rect, font);
        const QFontMetrics fmt(fontTitluCard(font, rand));
        const QFontMetrics fmch(fontChipLangaTitlu(font));
        const int w = fmch.horizontalAdvance(rand.chip) + 16
                      + (rand.iconChip.isEmpty() ? 0 : iconChipDupaTitlu(font) + 4);
        const int h = fmch.height() + 2;
        // The chip has its width first and the title what is left. With 200 pixels and a chip of
        // 60, a title of 90 takes 91 and the chip starts at 99; a title of 180 is held to 132 and
        // the chip starts at 140. The added pixel keeps a title that just fits from being cut.
        const int titlu = std::min(std::max(0, a.latime - w - 8), fmt.horizontalAdvance(rand.titlu) + 1);
        // The width shrinks on a narrow card and can reach zero or less, which painting tests
        // before it draws the chip.
        return {a.x + titlu + 8, a.sus + (fmt.height() - h) / 2, std::min(w, a.latime - titlu - 8), h};
    }
    // Where the painter puts it: left of the arrows and of the first button, centred below the band.
    const QRect rc = rect.adjusted(0, zonaImagine(rand), 0, 0);
    const int sageti = (rand.desfasurat && !rand.sageataInIcon ? 1 : 0) + (rand.sageata ? 1 : 0);
    int dreapta = rc.right() - margineDreapta(rand) - sageti * (kIconActiune + 8);
    // The first button is the leftmost, so clearing it clears them all.
    if (butoane(rand) > 0)
        dreapta = std::min(dreapta, zonaActiune(rand, rect, 0).left() - 4);
    const QFontMetrics fm(fontChipCard(font));
    const int w = fm.horizontalAdvance(rand.chip) + 16;
    const int h = fm.height() + 4;
    return {dreapta - w, rc.center().y() - h / 2, w, h};
}

namespace {

// Works out where the texts stand by repeating painting's steps without drawing: the marks on the
// left give the start, everything on the right gives the end, and the texts' joint height gives
// the top. Painting, the zones of chip and mark, and size hints take their widths from here.
AsezareTexte asezareTexteCard(const RandCard &r, const QRect &rect, const QFont &font)
{
    const QRect rc = rect.adjusted(0, DelegatCard::zonaImagine(r), 0, 0);
    // The left half of the walk. Each width added here is the one painting steps over for the same
    // mark.
    int x = rc.left() + margineStanga(r);
    if (r.bifa)
        x = DelegatCard::zonaBifa(r, rc).right() + 5;
    if (!r.insigna.isEmpty())
        x += kInsigna + 12;
    else if (r.fondIcon.isValid())
        x += discIcon(r) + 12;
    else if ((r.sageataInIcon && r.desfasurat) || !r.icon.isEmpty())
        x += kIcon + 8;

    int dreapta = rc.right() - margineDreapta(r);
    if (r.desfasurat && !r.sageataInIcon)
        dreapta -= kIconActiune + 8;
    if (r.sageata)
        dreapta -= kIconActiune + 8;
    // The minimum over all the columns is the left edge of the first button; a row without buttons
    // leaves the limit where it was.
    for (int i = 0; i < DelegatCard::butoane(r); ++i)
        dreapta = std::min(dreapta, DelegatCard::zonaActiune(r, rc, i).left() - 4);
    if (r.inel)
        dreapta = std::min(dreapta, DelegatCard::zonaActiune(r, rc, DelegatCard::butoane(r)).center().x() - 16);
    // zonaChip has already stepped over arrows and buttons, so its edge replaces the limit. The
    // condition on chipDupaTitlu must stay, as for such a chip zonaChip calls this function.
    if (!r.chip.isEmpty() && !r.chipDupaTitlu)
        dreapta = DelegatCard::zonaChip(r, rect, font).left() - 8;
    // Each tile takes its wider text, 20 of padding and a gap of 8, the same sum painting moves
    // left by.
    if (r.pastile) {
        const QFontMetrics fmv(fontValoarePastila(font));
        const QFontMetrics fme(fontEtichetaPastila(font));
        for (const InsignaCard &p : r.insigne)
            dreapta -= std::max(fmv.horizontalAdvance(p.text.section(u'\n', 0, 0)),
                                fme.horizontalAdvance(p.text.section(u'\n', 1)))
                       + 20 + 8;
    }
    // Measured in the faces painting uses: a figure alone is bold, while of two the lower one is
    // bold and the upper plain.
    if (!r.dreapta.isEmpty()) {
        QFont f = font;
        f.setBold(true);
        dreapta -= (r.dreaptaJos.isEmpty() ? QFontMetrics(f).horizontalAdvance(r.dreapta)
                                           : std::max(QFontMetrics(font).horizontalAdvance(r.dreapta),
                                                      QFontMetrics(f).horizontalAdvance(r.dreaptaJos)))
                   + 8;
    }

    const QFontMetrics fmt(fontTitluCard(font, r));
    const bool linieInsigne = !r.insigne.isEmpty() && !r.pastile;
    // Wrapping badges take as many lines as they wrap onto at the texts' width.
    const QFontMetrics fmc(fontInsigneCard(font, r));
    // The number of badge lines depends on the width just found, so this has to come after all the
    // steps that narrow it.
    int randuriInsigne = 1;
    if (linieInsigne && r.insigneInfasurate) {
        const QList<QRect> infasurate = asazaInsigne(r.insigne, fmc, std::max(0, dreapta - x));
        if (!infasurate.isEmpty())
            randuriInsigne = infasurate.last().top() / (fmc.height() + 6) + 1;
    }
    const int titlu = fmt.height() * randuriTitlu(r, fontTitluCard(font, r), std::max(0, dreapta - x));
    int inaltime = titlu + (r.subtitlu.isEmpty() ? 0 : QFontMetrics(fontSubtitluCard(font, r)).height())
                   + (linieInsigne ? (fmc.height() + 6) * randuriInsigne : 0);
    // Whole lines count as many rows as they wrap onto at this width, so a card with long text is
    // still centred as one block.
    for (const LinieCard &l : r.linii)
        inaltime += QFontMetrics(fontLinieCard(font, l)).height() * randuriLinie(l, font, std::max(0, dreapta - x));
    if (r.subtitlu.isEmpty() && r.linii.isEmpty() && !linieInsigne)
        inaltime = titlu;
    // The top can lie above the rectangle when the texts are taller than it, as with the one-pixel
    // trial rectangles, whose callers read the width only.
    return {x, std::max(0, dreapta - x), rc.top() + (rc.height() - inaltime) / 2};
}

} // namespace

// The painted place of the mark after the title, and also where its tooltip answers. The rectangle
// is empty when the row has no such mark.
QRect DelegatCard::zonaDupaTitlu(const RandCard &rand, const QRect &rect, const QFont &font)
{
    if (rand.iconDupaTitlu.isEmpty() || rand.titluSectiune)
        return {};
    const AsezareTexte a = asezareTexteCard(rand, rect, font);
    const QFontMetrics fmt(fontTitluCard(font, rand));
    // The title gives up its end to the mark, which follows it at once.
    const int titlu = std::min(std::max(0, a.latime - kIconDupaTitlu - 4), fmt.horizontalAdvance(rand.titlu) + 1);
    return {a.x + titlu + 4, a.sus + (fmt.height() - kIconDupaTitlu) / 2, kIconDupaTitlu, kIconDupaTitlu};
}

// ---- view

class VedereCarduri final : public QListView
{
public:
    // The view inside the list: it turns mouse and keys into the list's signals and keeps headings
    // out of the current row and the selection. Most handlers work out a row and hand it to the
    // list, which owns the model, the groups and the menu.
    explicit VedereCarduri(ListaCarduri *lista) : QListView(lista), m_lista(lista)
    {
        setObjectName(u"vedereCarduri"_s);
        // A starting value. The list sets it again with each filling, from whether its rows are
        // all of one height.
        setUniformItemSizes(true);
        // Move events without a pressed button are needed for the shade a card takes under the
        // mouse.
        setMouseTracking(true);
        viewport()->setAttribute(Qt::WA_Hover);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Cards are tall, and scrolling by whole rows would make the list jump.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        // The name in the selector is the object name set above; if one changes, the other must
        // too, or the background returns.
        setStyleSheet(u"QListView#vedereCarduri { background:transparent; }"_s);
        viewport()->setAutoFillBackground(false);
    }

    // A band below the rows that they never scroll into (a range stretched past the rows
    // instead would show and hide the scroll bar in turn when the rows just fit).
    void setMargineJos(int px) { setViewportMargins(0, 0, 0, px); }

    void keyboardSearch(const QString &text) override
    {
        if (!model() || model()->rowCount() == 0 || text.isEmpty())
            return;
        // Letters typed within the system's typing interval make up one word; after a pause a new
        // word begins.
        if (!m_ceas.isValid() || m_ceas.elapsed() > QApplication::keyboardInputInterval())
            m_tastat.clear();
        m_ceas.restart();
        m_tastat += text;
        QString cheie = cheieCautare(m_tastat);
        // The same letter again steps to the next row starting with it.
        const bool pas = cheie.count(cheie.front()) == cheie.size();
        // "a" pressed twice gives "aa", which is all one letter and is searched as "a".
        if (pas)
            cheie = cheie.left(1);
        const ModelCarduri *m = m_lista->model();
        const int n = m->rowCount();
        const int curent = currentIndex().isValid() ? currentIndex().row() : -1;
        // Repeated letters, and a single first letter, look from the row after the current one and
        // so move on. A longer word starts at the current row, so going from "a" to "an" stays on
        // a row that still matches.
        const int start = pas ? curent + 1 : std::max(curent, 0);
        for (int k = 0; k < n; ++k) {
            // Goes round the end of the list, so rows above the current one are found too, each
            // row being tried once.
            const int i = (start + k) % n;
            if (!m->esteTitlu(i) && m->cheie(i).startsWith(cheie)) {
                setCurrentIndex(m->index(i));
                return;
            }
        }
    }

protected:
    // The arrows, pages, Home and End pass over headings in the direction they go, or back
    // from the list's end; a list of headings only keeps its row.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override
    {
        // The base class picks the row and only then is a heading stepped over, so page sizes and
        // row heights stay its concern.
        QModelIndex i = QListView::moveCursor(cursorAction, modifiers);
        const ModelCarduri *m = m_lista->model();
        if (!i.isValid() || !m->esteTitlu(i.row()))
            return i;
        // End counts as going back, because a heading in the last row has nothing after it to move
        // on to.
        const bool inapoi = cursorAction == MoveUp || cursorAction == MovePageUp || cursorAction == MovePrevious
                            || cursorAction == MoveLeft || cursorAction == MoveEnd;
        // First in the direction of travel, then the other way, so Up on the first card under a
        // top heading stays on a card instead of landing on the heading.
        for (const int pas : {inapoi ? -1 : 1, inapoi ? 1 : -1}) {
            int r = i.row();
            // Hidden rows are passed over as well, since a current row that is not seen would
            // leave the keyboard without a visible place.
            while (r >= 0 && r < m->rowCount() && (m->esteTitlu(r) || isRowHidden(r)))
                r += pas;
            if (r >= 0 && r < m->rowCount())
                return m->index(r);
        }
        return currentIndex();
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QListView::currentChanged(current, previous);
        // A list as tall as its rows: the page around it brings the keyboard's row into view.
        if (m_lista->m_dupaRanduri && current.isValid()) {
            // Climbs to the nearest scroll area that really holds this view in its content, and
            // moves that one only.
            for (QWidget *p = m_lista->parentWidget(); p; p = p->parentWidget()) {
                auto *zona = qobject_cast<QScrollArea *>(p);
                if (!zona || !zona->widget() || !zona->widget()->isAncestorOf(this))
                    continue;
                const QRect r = visualRect(current);
                const QPoint centru = viewport()->mapTo(zona->widget(), r.center());
                // Half the row's height and eight more pixels around the middle bring the whole
                // row into sight and not just its centre line. Nothing is asked for sideways.
                zona->ensureVisible(centru.x(), centru.y(), 0, r.height() / 2 + 8);
                break;
            }
        }
        // Sent after the page has scrolled, with -1 when no row is current any more.
        Q_EMIT m_lista->randCurentSchimbat(current.isValid() ? current.row() : -1);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && m_lista->model()->esteTitlu(index.row())) {
            // A heading takes neither the keyboard's row nor the selection.
            m_apasat = QPersistentModelIndex();
            event->accept();
            return;
        }
        // Remembered to tell a click from a drag that ends on another row. A persistent index
        // follows its row when the model changes and turns invalid when the row goes.
        m_apasat = index;
        QListView::mousePressEvent(event);
    }

    // Dragging over a heading does not make it the keyboard's row.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Counts only while a button is held; plain hovering over a heading passes on to the base
        // class.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->buttons() != Qt::NoButton && index.isValid() && m_lista->model()->esteTitlu(index.row()))
            return event->accept();
        QListView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        const QModelIndex index = indexAt(pos);
        // A click is a press and a release of the left button on the same row. The release that
        // ends a double click is left out, or the row would be opened a second time.
        const bool clic = event->button() == Qt::LeftButton && index.isValid() && index == m_apasat && !m_dupaDublu;
        // Both marks are cleared before anything else is called, so no handler finds them left
        // over from this click.
        m_dupaDublu = false;
        m_apasat = QPersistentModelIndex();
        // The base class sends signals during the release, and a handler may close the page with
        // this view in it. The pointer tells whether the view is still there before its members
        // are touched.
        QPointer<VedereCarduri> self(this);
        QListView::mouseReleaseEvent(event);
        if (!self || !clic || index.row() >= m_lista->model()->rowCount())
            return;
        const int rand = index.row();
        const RandCard &r = m_lista->model()->rand(rand);
        // From here the first part under the mouse takes the click: check box, button, wrapped
        // badge, chip after the title. What is left folds the row if it can be folded and opens it
        // otherwise.
        if (r.bifa && DelegatCard::zonaBifa(r, visualRect(index)).contains(pos))
            return m_lista->_comutaBifa(rand);
        const QRect zona = visualRect(index);
        // A value equal to actiuni.size() is the menu button and has its own case, tested before
        // the one that indexes the actions.
        const int a = DelegatCard::actiuneLa(r, zona, pos);
        const auto *delegat = qobject_cast<const DelegatCard *>(itemDelegate());
        // Badges answer only where no button does. Their places were stored relative to the row,
        // so the row's corner is taken off the point first.
        const int insigna = a < 0 && r.insigneInfasurate && delegat ? delegat->insignaLa(rand, pos - zona.topLeft()) : -1;
        if (insigna >= 0 && insigna < r.insigne.size() && !r.insigne.at(insigna).cheie.isEmpty())
            Q_EMIT m_lista->actiune(rand, r.insigne.at(insigna).cheie);
        else if (a < 0 && r.chipDupaTitlu && !r.cheieChip.isEmpty()
                 && DelegatCard::zonaChip(r, zona, font()).contains(pos))
            Q_EMIT m_lista->actiune(rand, r.cheieChip);
        else if (a == r.actiuni.size())
            m_lista->_meniu(rand, viewport()->mapToGlobal(DelegatCard::zonaActiune(r, zona, a).bottomLeft()));
        else if (a >= 0 && !r.actiuni.at(a).semn && !r.actiuni.at(a).inactiva)
            Q_EMIT m_lista->actiune(rand, r.actiuni.at(a).cheie);
        else if (a >= 0)
            return;
        else if (r.desfasurat)
            m_lista->_pliazaLaTasta(rand, !*r.desfasurat);
        else
            Q_EMIT m_lista->deschide(rand);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && m_lista->model()->esteTitlu(index.row()))
            return event->accept();
        // The handlers called by the base class may destroy the view, as on a release.
        QPointer<VedereCarduri> self(this);
        QListView::mouseDoubleClickEvent(event);
        if (self && index.isValid() && event->button() == Qt::LeftButton && !m_lista->model()->esteTitlu(index.row())) {
            // Set before the signal goes out, since its handler may destroy the view or open a
            // window. The release that follows the double click reads the mark and clears it.
            m_dupaDublu = true;
            Q_EMIT m_lista->dubluClic(index.row());
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        QModelIndex curent = currentIndex();
        // A heading cannot be acted on, so for the keys below it counts as no row at all.
        if (curent.isValid() && m_lista->model()->esteTitlu(curent.row()))
            curent = QModelIndex();
        const bool meniu = event->key() == Qt::Key_Menu
                           || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The Enter key of the number pad carries a modifier of its own and has to be let through
        // beside plain Return.
        if (enter && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
            // Taken here so that a dialog's default button does not take it as well.
            event->accept();
            if (curent.isValid() && m_lista->model()->rand(curent.row()).desfasurat)
                m_lista->_pliazaLaTasta(curent.row(), !*m_lista->model()->rand(curent.row()).desfasurat);
            else if (curent.isValid())
                Q_EMIT m_lista->deschide(curent.row());
            return;
        }
        // The arrows are used up only when they changed a fold or moved to a heading; otherwise
        // they fall through to the base class.
        if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && event->modifiers() == Qt::NoModifier
            && curent.isValid() && m_lista->_pliazaLaTasta(curent.row(), event->key() == Qt::Key_Right)) {
            event->accept();
            return;
        }
        // The check box comes before the chip: on a row with both, Space switches the box.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && curent.isValid()
            && m_lista->model()->rand(curent.row()).bifa) {
            event->accept();
            m_lista->_comutaBifa(curent.row());
            return;
        }
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && curent.isValid()
            && m_lista->model()->rand(curent.row()).chipDupaTitlu
            && !m_lista->model()->rand(curent.row()).cheieChip.isEmpty() && !_tasteazaInainte()) {
            // Space presses the chip as a click would, but not while a word is being typed, where
            // it goes on to the search.
            event->accept();
            Q_EMIT m_lista->actiune(curent.row(), m_lista->model()->rand(curent.row()).cheieChip);
            return;
        }
        if (meniu) {
            event->accept();
            if (curent.isValid()) {
                // The row may be scrolled out of sight; its rectangle is read after the scrolling,
                // so the menu opens beside it and on the screen.
                scrollTo(curent);
                m_lista->_meniu(curent.row(), viewport()->mapToGlobal(visualRect(curent).center()));
            }
            return;
        }
        QListView::keyPressEvent(event);
    }

    // The menu key arrives as a key press first (handled above); only the mouse's request is
    // read here.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Accepted in every case, so the request does not climb to a parent that would open a menu
        // of its own.
        event->accept();
        if (event->reason() != QContextMenuEvent::Mouse)
            return;
        const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
        if (!index.isValid() || m_lista->model()->esteTitlu(index.row()))
            return;
        // The row under the mouse becomes the current one, so the mark on the screen shows what
        // the menu acts on.
        setCurrentIndex(index);
        m_lista->_meniu(index.row(), event->globalPos());
    }

    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = indexAt(help->pos());
            if (index.isValid()) {
                const RandCard &r = m_lista->model()->rand(index.row());
                // The parts are asked in turn and the first with a text wins; the row's own
                // tooltip comes last, for places that no part covers.
                const int a = DelegatCard::actiuneLa(r, visualRect(index), help->pos());
                // The menu button is the index past the end and has no text. As the later cases
                // ask for no button at all, nothing is shown over it.
                if (a >= 0 && a < r.actiuni.size()) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.actiuni.at(a).text), viewport());
                    return true;
                }
                const auto *delegat = qobject_cast<const DelegatCard *>(itemDelegate());
                const int insigna =
                    a < 0 && r.insigneInfasurate && delegat
                        ? delegat->insignaLa(index.row(), help->pos() - visualRect(index).topLeft())
                        : -1;
                if (insigna >= 0 && insigna < r.insigne.size() && !r.insigne.at(insigna).tooltip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.insigne.at(insigna).tooltip), viewport());
                    return true;
                }
                if (a < 0 && !r.tooltipDupaTitlu.isEmpty()
                    && DelegatCard::zonaDupaTitlu(r, visualRect(index), font()).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.tooltipDupaTitlu), viewport());
                    return true;
                }
                if (a < 0 && !r.tooltipIcon.isEmpty()
                    && DelegatCard::zonaDiscIcon(r, visualRect(index)).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.tooltipIcon), viewport());
                    return true;
                }
                if (a < 0 && !r.tooltipChip.isEmpty()
                    && DelegatCard::zonaChip(r, visualRect(index), font()).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.tooltipChip), viewport());
                    return true;
                }
                if (a < 0 && !r.tooltip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), tooltipSimplu(r.tooltip), viewport());
                    return true;
                }
            }
            // Nothing to say here: a tooltip still open from a neighbouring part is taken away, as
            // the mouse may have moved without leaving the view.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QListView::viewportEvent(event);
    }

private:
    // A word is being typed to find a row: a Space belongs to it, not to the row's chip.
    bool _tasteazaInainte() const
    {
        // The same interval that decides in keyboardSearch whether a letter continues the word, so
        // Space and letters agree on when a word has ended.
        return !m_tastat.isEmpty() && m_ceas.isValid() && m_ceas.elapsed() <= QApplication::keyboardInputInterval();
    }

    ListaCarduri *m_lista;
    // The row of the last press, invalid when the press fell on a heading or on no row.
    QPersistentModelIndex m_apasat;
    // True from a double click until the release that follows it.
    bool m_dupaDublu = false;
    QElapsedTimer m_ceas;
    // The letters as typed, not yet folded; they are folded as a whole with each new letter.
    QString m_tastat;
};

// ---- the list with its states

ListaCarduri::ListaCarduri(QWidget *parent)
    : QWidget(parent), m_model(new ModelCarduri(this)), m_vedere(new VedereCarduri(this)),
      m_progres(new QProgressBar(this)), m_gol(new QLabel(this)), m_eroare(new QLabel(this))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_progres->setObjectName(u"progresLista"_s);
    // A range from zero to zero makes the bar a busy sign without a value.
    m_progres->setRange(0, 0);
    m_progres->setMaximumHeight(4);
    m_progres->setTextVisible(false);
    m_progres->hide();
    l->addWidget(m_progres);
    for (QLabel *text : {m_gol, m_eroare}) {
        // Texts are shown letter for letter, so a sign such as "<" in a message is not read as
        // markup.
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->hide();
        l->addWidget(text);
    }
    m_gol->setObjectName(u"textGol"_s);
    m_gol->setStyleSheet(u"color:#9E9E9E;"_s);
    m_eroare->setObjectName(u"eroareLista"_s);
    m_eroare->setStyleSheet(u"color:#D32F2F;font-size:9pt;"_s);
    m_vedere->setModel(m_model);
    // The view does not take ownership of a delegate set on it; being its child is what gets the
    // delegate deleted.
    m_vedere->setItemDelegate(new DelegatCard(m_vedere));
    l->addWidget(m_vedere, 1);
    // Takes up the space below when the view is held to the height of its rows, which keeps the
    // rows at the top.
    l->addStretch(0);
    setFocusProxy(m_vedere);
}

QListView *ListaCarduri::vedere() const
{
    return m_vedere;
}

bool ListaCarduri::seIncarca() const
{
    // Asks whether the signs were hidden, not whether they are on the screen, so the answer is
    // right even while the page itself is not shown.
    return !m_progres->isHidden() || (m_cerc && !m_cerc->isHidden());
}

void ListaCarduri::setCercLaIncarcare(bool cerc)
{
    m_cercLaIncarcare = cerc;
}

int ListaCarduri::randCurent() const
{
    const QModelIndex i = m_vedere->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Headings are refused, as they are for mouse and keys. A row outside the list gives an invalid
// index, which leaves the view without a current row.
void ListaCarduri::setRandCurent(int rand)
{
    if (m_model->esteTitlu(rand))
        return;
    m_vedere->setCurrentIndex(m_model->index(rand));
}

void ListaCarduri::setRanduri(QList<RandCard> randuri)
{
    // Plain rows have no groups, and stale positions would make the arrow keys fold something that
    // is gone. Which groups were open stays in m_desfasurate for the next setGrupuri.
    m_grupuri.clear();
    m_pozitii.clear();
    _seteaza(std::move(randuri));
}

void ListaCarduri::setGrupuri(QList<GrupCard> grupuri, const QList<int> &deschise)
{
    // Headings no longer listed forget their fold.
    m_desfasurate.removeIf([&grupuri](const QVariant &id) {
        // Open groups are remembered by the id of their heading and not by position, so a refill
        // in another order keeps them open. Two groups sharing an id would open and close
        // together.
        return std::none_of(grupuri.cbegin(), grupuri.cend(), [&id](const GrupCard &g) { return g.antet.id == id; });
    });
    // These are opened in addition to those already open; numbers outside the list are passed
    // over.
    for (int g : deschise)
        if (g >= 0 && g < grupuri.size() && !m_desfasurate.contains(grupuri.at(g).antet.id))
            m_desfasurate.append(grupuri.at(g).antet.id);
    m_grupuri.clear();
    m_grupuri.reserve(grupuri.size());
    qsizetype total = grupuri.size();
    for (GrupCard &g : grupuri) {
        const bool deschis = m_desfasurate.contains(g.antet.id);
        // The rows of a group may be made on demand: an open one makes them now, a closed one
        // keeps the function until it is first opened. Taking it out while calling it makes sure
        // it runs once.
        if (g.faRanduri && deschis)
            g.randuri = std::exchange(g.faRanduri, nullptr)();
        // Stores the number of rows and not the rows. The group starts as not shown and gets its
        // real state while the list is being filled.
        m_grupuri.append({g.antet.id, g.randuri.size(), false, {}, std::move(g.faRanduri), g.pliabil});
        if (deschis)
            total += g.randuri.size();
    }
    _umple([this, &grupuri, total](QList<RandCard>) {
        // Sized once: thousands of rows appended one by one moved every card again at each growth.
        QList<RandCard> randuri;
        randuri.reserve(total);
        for (qsizetype g = 0; g < grupuri.size(); ++g) {
            GrupCard &grup = grupuri[g];
            Grup &al = m_grupuri[g];
            // Records what is really in the model. Later the wanted state may change first, and
            // the difference between the two tells _aplicaGrupuri what to move.
            al.aratat = desfasurat(static_cast<int>(g));
            grup.antet.desfasurat = al.pliabil ? std::optional(al.aratat) : std::nullopt;
            randuri.append(std::move(grup.antet));
            if (!al.aratat) {
                // The rows of a closed group wait here, outside the model, and are moved back when
                // it opens.
                al.ascunse = std::move(grup.randuri);
                continue;
            }
            for (RandCard &r : grup.randuri) {
                // At least one level in, so rows stand under their heading; a deeper level given
                // by the caller is kept.
                r.nivel = std::max(r.nivel, 1);
                randuri.append(std::move(r));
            }
        }
        // Runs after each group has its shown state, which it reads, and before the model reset
        // ends, so handlers of the reset find the positions right.
        _pozitii();
        return randuri;
    });
}

// The wanted state, looked up by id; false for a group that does not exist.
bool ListaCarduri::desfasurat(int grup) const
{
    return grup >= 0 && grup < m_grupuri.size() && m_desfasurate.contains(m_grupuri.at(grup).id);
}

void ListaCarduri::setDesfasurat(int grup, bool desfasurat)
{
    if (grup < 0 || grup >= m_grupuri.size() || this->desfasurat(grup) == desfasurat || !m_grupuri.at(grup).pliabil)
        return;
    // The wanted state changes first and the rows follow, since _aplicaGrupuri compares it with
    // what is shown.
    const QVariant id = m_grupuri.at(grup).id;
    if (desfasurat)
        m_desfasurate.append(id);
    else
        m_desfasurate.removeAll(id);
    _umple([this](QList<RandCard> aratate) { return _aplicaGrupuri(std::move(aratate)); });
}

// The pair is the group and the row's number in it, with -1 as the second for the heading itself.
// Both are -1 for a row outside any group.
std::pair<int, int> ListaCarduri::pozitieInGrup(int rand) const
{
    return rand >= 0 && rand < m_pozitii.size() ? m_pozitii.at(rand) : std::pair(-1, -1);
}

// Builds the table from list rows to places in groups. An open group of two rows followed by a
// closed one of three gives (0,-1), (0,0), (0,1), (1,-1).
void ListaCarduri::_pozitii()
{
    m_pozitii.clear();
    qsizetype total = m_grupuri.size();
    for (const Grup &g : std::as_const(m_grupuri))
        total += g.aratat ? g.randuri : 0;
    m_pozitii.reserve(total);
    for (qsizetype g = 0; g < m_grupuri.size(); ++g) {
        m_pozitii.append({static_cast<int>(g), -1});
        if (m_grupuri.at(g).aratat)
            for (qsizetype c = 0; c < m_grupuri.at(g).randuri; ++c)
                m_pozitii.append({static_cast<int>(g), static_cast<int>(c)});
    }
}

// Takes the rows now in the model apart and puts them together for the wanted folds: rows of a
// closing group go to its hidden store and those of an opening one come back. Cards are moved, not
// copied, and keep changes made since they were set, such as a switched check box.
QList<RandCard> ListaCarduri::_aplicaGrupuri(QList<RandCard> aratate)
{
    // The rows shown must be those the groups placed; anything else is left as it is.
    if (aratate.size() != m_pozitii.size())
        return aratate;
    qsizetype total = m_grupuri.size();
    for (qsizetype g = 0; g < m_grupuri.size(); ++g)
        if (desfasurat(static_cast<int>(g)))
            total += m_grupuri.at(g).randuri;
    QList<RandCard> randuri;
    randuri.reserve(total);
    // One position runs through the rows shown: a heading for each group, followed by its rows if
    // the group was shown before. Skipping or repeating one would give the rest to the wrong
    // groups.
    qsizetype k = 0;
    for (qsizetype g = 0; g < m_grupuri.size(); ++g) {
        Grup &grup = m_grupuri[g];
        const bool deschis = desfasurat(static_cast<int>(g));
        RandCard &antet = aratate[k++];
        antet.desfasurat = grup.pliabil ? std::optional(deschis) : std::nullopt;
        randuri.append(std::move(antet));
        if (grup.aratat) {
            if (!deschis)
                grup.ascunse.reserve(grup.randuri);
            // Both targets take the rows in their order, so a group closed and opened again looks
            // as it did.
            for (qsizetype c = 0; c < grup.randuri; ++c)
                (deschis ? randuri : grup.ascunse).append(std::move(aratate[k++]));
        } else if (deschis) {
            if (grup.faRanduri) {
                grup.ascunse = std::exchange(grup.faRanduri, nullptr)();
                // The number stored earlier was for rows not made yet; the positions are built
                // from it and need the real one.
                grup.randuri = grup.ascunse.size();
                total += grup.randuri;
                randuri.reserve(total);
            }
            for (RandCard &r : grup.ascunse) {
                r.nivel = std::max(r.nivel, 1);
                randuri.append(std::move(r));
            }
            // The store holds only moved-from cards by now and is emptied.
            grup.ascunse = {};
        }
        // Changed last, because the branches above need to know whether the rows were in the list
        // before.
        grup.aratat = deschis;
    }
    _pozitii();
    return randuri;
}

// Right opens and Left closes; the result tells whether the key did something. Clicks and Enter on
// a row that folds come here too, with the opposite of its present state.
bool ListaCarduri::_pliazaLaTasta(int rand, bool dreapta)
{
    const auto [grup, copil] = pozitieInGrup(rand);
    if (grup < 0)
        return false;
    if (copil >= 0) {
        // Left on a row goes up to its heading.
        if (dreapta)
            return false;
        // The pair of the group and -1 marks the heading in the table, so its place there is its
        // row in the list.
        setRandCurent(m_pozitii.indexOf(std::pair(grup, -1)));
        return true;
    }
    if (desfasurat(grup) == dreapta || !m_grupuri.at(grup).pliabil)
        return false;
    setDesfasurat(grup, dreapta);
    // Refilling finds the current row again by its id, which a heading may lack; this sets it on
    // the heading in any case. The position is looked up after the refill has rebuilt the table.
    setRandCurent(m_pozitii.indexOf(std::pair(grup, -1)));
    // Sent for a fold made by the user here and not in setDesfasurat, so code that folds a group
    // itself gets no echo.
    Q_EMIT grupComutat(grup, dreapta);
    return true;
}

void ListaCarduri::_seteaza(QList<RandCard> randuri)
{
    _umple([&randuri](QList<RandCard>) { return std::move(randuri); });
}

// Every change of the rows goes through here. It notes the place the reader is at, replaces the
// rows, chooses the layout, starts or stops the animation and restores the place; the order
// matters, as the reset wipes the first and the last needs the new layout.
void ListaCarduri::_umple(const std::function<QList<RandCard>(QList<RandCard>)> &fa)
{
    // Read before the reset, which clears the current row and the selection.
    const int curent = randCurent();
    const QVariant ales = curent >= 0 ? m_model->rand(curent).id : QVariant();
    const bool selectat = curent >= 0 && m_vedere->selectionModel()->isSelected(m_model->index(curent));
    const int derulat = m_vedere->verticalScrollBar()->value();
    m_model->_refa(fa);
    if (auto *delegat = qobject_cast<DelegatCard *>(m_vedere->itemDelegate()))
        delegat->uitaInsigne();
    // Rows of one shape keep the cheap uniform layout; extra lines make rows differ, and so
    // do badges that wrap.
    const auto forma = [](const RandCard &r) {
        // Not a height but a value that differs when heights may: two allowed lines in the fixed
        // face give 9 * 2 + 0.5 = 18.5, against 18 in the normal one. It spares measuring each
        // row.
        qreal linii = 0;
        for (const LinieCard &l : r.linii)
            linii += (l.puncte > 0 ? l.puncte : 9) * randuriLinie(l) + (l.fixa ? 0.5 : 0);
        // Whole lines, like wrapping badges, make a row as tall as its text.
        const bool creste = (r.insigneInfasurate && !r.insigne.isEmpty()) || r.randuriTitlu > 1
                            || std::any_of(r.linii.cbegin(), r.linii.cend(),
                                           [](const LinieCard &l) { return l.randuriMaxime <= 0; });
        // Everything that can alter a row's height belongs in here, or a uniform list would give
        // all rows the first one's height. The sixth entry, at index 5, marks rows that grow with
        // their text and is read by number below, so new entries go at the end.
        return std::tuple(r.linii.size(), linii, r.insigne.isEmpty(), r.titluSectiune, r.inaltimeImagine, creste,
                          r.marimeSubtitlu, r.iconActiune, r.marimeTitlu, r.marimeDisc, r.titluFix, r.baraIncarcare,
                          r.marimeInsigne);
    };
    // An empty list counts as uniform, since the comparison with the first row is then not
    // reached.
    const QList<RandCard> &randuri = m_model->randuri();
    // Cards side by side are as wide as their titles.
    m_vedere->setUniformItemSizes(m_vedere->flow() != QListView::LeftToRight
                                  && std::all_of(randuri.cbegin(), randuri.cend(), [&](const RandCard &r) {
                                         return forma(r) == forma(randuri.constFirst()) && !std::get<5>(forma(r));
                                     }));
    // Only rings and loading bars move by themselves; without any of them nothing has to be
    // repainted.
    const bool inele = std::any_of(randuri.cbegin(), randuri.cend(), [](const RandCard &r) {
        return r.inel || r.baraIncarcare
               || std::any_of(r.actiuni.cbegin(), r.actiuni.cend(), [](const ActiuneRand &a) { return a.inel; });
    });
    if (inele && !m_inele) {
        // Made once, for the first list that needs it, and then only started and stopped. Every 40
        // ms the whole visible part is repainted, and the clock gives the new angles.
        m_inele = new QTimer(this);
        m_inele->setInterval(40);
        connect(m_inele, &QTimer::timeout, m_vedere->viewport(), qOverload<>(&QWidget::update));
    }
    if (m_inele)
        inele ? m_inele->start() : m_inele->stop();
    // Laid out now and not later, so that the scroll range already fits the new rows when the old
    // position is set; a value beyond the range would be cut.
    m_vedere->doItemsLayout();
    // A row that is gone, or one without an id, leaves the list without a current row.
    const int regasit = m_model->randCuId(ales);
    if (regasit >= 0)
        m_vedere->selectionModel()->setCurrentIndex(m_model->index(regasit), selectat
                                                                                 ? QItemSelectionModel::ClearAndSelect
                                                                                 : QItemSelectionModel::NoUpdate);
    // After the current row is set, since setting it may scroll the view to it.
    m_vedere->verticalScrollBar()->setValue(derulat);
    _potrivesteInaltimea();
}

// With this on, the view is as tall as its rows and the page around it scrolls; off, the view
// scrolls by itself.
void ListaCarduri::setInaltimeDupaRanduri(bool dupaRanduri)
{
    m_dupaRanduri = dupaRanduri;
    m_vedere->setMargineJos(dupaRanduri ? 0 : m_spatiuFinal);   // the page around it scrolls instead
    m_vedere->setVerticalScrollBarPolicy(dupaRanduri ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (dupaRanduri) {
        _potrivesteInaltimea();
    } else {
        // Both limits have to be lifted, as the fixed height had set both.
        m_vedere->setMinimumHeight(0);
        m_vedere->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void ListaCarduri::_potrivesteInaltimea()
{
    if (!m_dupaRanduri)
        return;
    const int n = m_model->rowCount();
    int inaltime = 0;
    // With uniform rows one measure is enough; otherwise each row is asked for its own, which
    // costs more on a long list.
    if (n > 0 && m_vedere->uniformItemSizes())
        inaltime = n * m_vedere->sizeHintForRow(0);
    else
        for (int i = 0; i < n; ++i)
            inaltime += m_vedere->sizeHintForRow(i);
    // The frame's width is added above and below, or the last row would lose its end. An empty
    // list gets no height from rows.
    m_vedere->setFixedHeight(inaltime + 2 * m_vedere->frameWidth());
}

void ListaCarduri::setSpatiuFinal(int px)
{
    if (m_spatiuFinal == px)
        return;
    m_spatiuFinal = px;
    // Kept but not applied while the page scrolls; setInaltimeDupaRanduri puts it in force when
    // the view scrolls by itself again.
    m_vedere->setMargineJos(m_dupaRanduri ? 0 : px);
}

void ListaCarduri::arataIncarcare()
{
    m_eroare->hide();
    // Rows already shown stay under the bar, so a reload keeps the reader's place.
    const bool gol = m_model->rowCount() == 0;
    // An empty list shows nothing but the loading sign: the view and the text for an empty list
    // would both say that there is nothing, before that is known.
    if (gol) {
        _arataVedere(false);
        m_gol->hide();
    }
    // The ring takes the rows' place, so it is used only when there are none; otherwise the thin
    // bar appears above them.
    if (gol && m_cercLaIncarcare) {
        // Made the first time it is needed, since many lists may never show it, and reused
        // afterwards.
        if (!m_cerc) {
            m_cerc = new QWidget(this);
            m_cerc->setObjectName(u"cercListaCarduri"_s);
            auto *l = new QVBoxLayout(m_cerc);
            l->addStretch();
            l->addWidget(new InelProgres(28, AppTheme::primary, m_cerc), 0, Qt::AlignHCenter);
            l->addStretch();
            // In the rows' place, before the stretch that follows them.
            static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(m_vedere) + 1, m_cerc, 1);
        }
        // One sign of loading at a time, as either of them makes seIncarca true.
        m_progres->hide();
        m_cerc->show();
        return;
    }
    if (m_cerc)
        m_cerc->hide();
    m_progres->show();
}

void ListaCarduri::arataRanduri(const QString &textGol)
{
    m_progres->hide();
    if (m_cerc)
        m_cerc->hide();
    m_eroare->hide();
    const bool gol = m_model->rowCount() == 0;
    m_gol->setText(textGol);
    // Without a text for the empty case the place simply stays blank.
    m_gol->setVisible(gol && !textGol.isEmpty());
    _arataVedere(!gol);
}

void ListaCarduri::arataEroare(const QString &text)
{
    m_progres->hide();
    if (m_cerc)
        m_cerc->hide();
    m_gol->hide();
    // The rows stay in the model while the error is shown, and a later arataRanduri brings them
    // back.
    _arataVedere(false);
    m_eroare->setText(text);
    m_eroare->show();
}

void ListaCarduri::_arataVedere(bool vizibil)
{
    // A hidden view cannot take the keyboard, so the list stops passing the focus on to it until
    // it is shown again.
    setFocusProxy(vizibil ? m_vedere : nullptr);
    m_vedere->setVisible(vizibil);
}

void ListaCarduri::_comutaBifa(int rand)
{
    // A copy, because the model changes before the signal is sent and both need the value from
    // before.
    const std::optional<bool> bifa = m_model->rand(rand).bifa;
    if (!bifa || m_model->rand(rand).bifaInactiva)
        return;
    // The model is changed first, so a handler that reads the row finds the new state.
    m_model->setBifa(rand, !*bifa);
    Q_EMIT bifaComutata(rand, !*bifa);
}

void ListaCarduri::deschideMeniul(int rand)
{
    if (rand < 0 || rand >= m_model->rowCount() || m_model->esteTitlu(rand))
        return;
    const QModelIndex index = m_model->index(rand);
    // Scrolled into sight before its rectangle is read, or the menu could open away from the row.
    m_vedere->scrollTo(index);
    _meniu(rand, m_vedere->viewport()->mapToGlobal(m_vedere->visualRect(index).bottomLeft()));
}

// The place of a button in screen coordinates, for something to be opened beside it. Actions found
// only in the menu have no place of their own and give an empty rectangle, as do headings and rows
// outside the list.
QRect ListaCarduri::zonaActiunii(int rand, const QString &cheie) const
{
    if (rand < 0 || rand >= m_model->rowCount() || m_model->esteTitlu(rand))
        return {};
    const RandCard &r = m_model->rand(rand);
    for (qsizetype i = 0; i < r.actiuni.size(); ++i) {
        if (r.actiuni.at(i).cheie != cheie)
            continue;
        const QRect zona = DelegatCard::zonaActiune(r, m_vedere->visualRect(m_model->index(rand)), int(i));
        return {m_vedere->viewport()->mapToGlobal(zona.topLeft()), zona.size()};
    }
    return {};
}

// The menu lists the row's buttons followed by its menu actions, so the keyboard reaches
// everything the mouse can click. Listeners may add to it before it opens.
void ListaCarduri::_meniu(int rand, const QPoint &global)
{
    auto *meniu = new MeniuActiuni(this);
    meniu->setObjectName(u"meniuRand"_s);
    meniu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ListaCarduri> self(this);
    const RandCard &r = m_model->rand(rand);
    for (const ActiuneRand &a : r.actiuni + r.actiuniMeniu) {
        // Marks stand among the buttons but do nothing when clicked, so they are no entries.
        if (a.semn)
            continue;
        QAction *act = meniu->addAction(pixmapPictograma(a.icon, a.culoare, 18), a.text);
        act->setEnabled(!a.inactiva);
        if (a.textInCuloare)
            textInCuloare(act, a.culoare.qt());
        // Copied for the handler, as the row may have been replaced by the time an entry is
        // chosen.
        const QString cheie = a.cheie;
        connect(act, &QAction::triggered, this, [this, self, rand, cheie] {
            if (self && rand < m_model->rowCount())
                Q_EMIT actiune(rand, cheie);
        });
    }
    // Listeners run here and may destroy the list, and the menu goes with it as its child; hence
    // the test right after, before the menu is touched.
    Q_EMIT meniuCerut(rand, meniu);
    if (!self)
        return;
    if (meniu->isEmpty()) {
        // The menu deletes itself when it closes, but one that is not opened does not close and
        // has to be deleted by hand.
        delete meniu;
        return;
    }
    meniu->popup(global);
}

// ---- tables with buttons in a cell

void butoaneCelulaLaTaste(QTableView *tabel, int coloana)
{
    // Tab then leaves the table for the next widget instead of walking through its cells.
    tabel->setTabKeyNavigation(false);
    const auto scurtatura = [tabel](const QKeySequence &tasta, auto fa) {
        auto *s = new QShortcut(tasta, tabel);
        // Works only while the table itself has the focus, so Enter in an editor or on a button
        // inside a cell keeps its own meaning.
        s->setContext(Qt::WidgetShortcut);
        QObject::connect(s, &QShortcut::activated, tabel, fa);
    };
    // Presses the first button in the row that can be pressed and stops there. The cell is looked
    // up at each key press, so cells rebuilt in the meantime do no harm.
    const auto apasa = [tabel, coloana] {
        for (QAbstractButton *b : butoaneRand(tabel, coloana))
            if (b->isEnabled() && b->isVisibleTo(tabel))
                return b->click();
    };
    const auto meniu = [tabel, coloana] {
        const QList<QAbstractButton *> butoane = butoaneRand(tabel, coloana);
        if (butoane.isEmpty())
            return;
        auto *m = new QMenu(tabel);
        m->setObjectName(u"meniuRand"_s);
        m->setAttribute(Qt::WA_DeleteOnClose);
        for (QAbstractButton *b : butoane) {
            // A button with an icon alone has no text to list, so its tooltip names the entry.
            QAction *a = m->addAction(b->icon(), b->text().isEmpty() ? b->toolTip() : b->text());
            a->setEnabled(b->isEnabled());
            // The cell's widgets may be rebuilt while the menu is open; the pointer turns null
            // with the button, and the entry then does nothing.
            const QPointer<QAbstractButton> buton(b);
            QObject::connect(a, &QAction::triggered, tabel, [buton] {
                if (buton && buton->isEnabled())
                    buton->click();
            });
        }
        const QRect rand = tabel->visualRect(tabel->currentIndex());
        m->popup(tabel->viewport()->mapToGlobal(rand.center()));
    };
    // Return and the number pad's Enter are different keys and each needs its own shortcut, as do
    // the menu key and Shift+F10.
    scurtatura(QKeySequence(Qt::Key_Return), apasa);
    scurtatura(QKeySequence(Qt::Key_Enter), apasa);
    scurtatura(QKeySequence(Qt::Key_Menu), meniu);
    scurtatura(QKeySequence(Qt::SHIFT | Qt::Key_F10), meniu);
}


} // namespace kit
