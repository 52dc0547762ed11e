#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSharedData>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QDebug;
class QLabel;
class QListView;
class QTimer;
class QMenu;
class QProgressBar;
class QTableView;

namespace kit {

class VedereCarduri;

// A card's colour in 8 bytes rather than QColor's 16: the 16-bit components the painter
// draws with, so a colour made by setAlphaF() or lighter() paints exactly as it did, and an
// invalid state ("the palette's", "none"). It is assigned, compared and passed on as a QColor,
// so a screen fills a card's colours as it would QColors; a literal QRgb is opaque, as in
// QColor(QRgb).
class CuloareCard
{
public:
    constexpr CuloareCard() = default;
    CuloareCard(const QColor &c) : m_v(c.isValid() ? _valida(c.rgba64()) : kInvalida) {}
    CuloareCard(Qt::GlobalColor c) : CuloareCard(QColor(c)) {}
    constexpr CuloareCard(QRgb rgb) : m_v(QRgba64::fromArgb32(rgb | 0xFF000000u)) {}

    constexpr bool isValid() const { return m_v != kInvalida; }
    // An invalid colour gives an invalid QColor.
    QColor qt() const { return isValid() ? QColor::fromRgba64(QRgba64::fromRgba64(m_v)) : QColor(); }
    operator QColor() const { return qt(); }
    QRgb rgba() const { return qt().rgba(); }
    QRgb rgb() const { return qt().rgb(); }
    QString name(QColor::NameFormat format = QColor::HexRgb) const { return qt().name(format); }

    friend constexpr bool operator==(const CuloareCard &a, const CuloareCard &b) { return a.m_v == b.m_v; }
    friend bool operator==(const CuloareCard &a, const QColor &b) { return a.qt() == b; }
    friend bool operator==(const CuloareCard &a, Qt::GlobalColor b) { return a.qt() == QColor(b); }

private:
    // Transparent, with components no 8-bit colour has; a colour that is exactly this is kept
    // as transparent black, which paints the same.
    static constexpr quint64 kInvalida = 0x0000000300020001ULL;
    static constexpr quint64 _valida(QRgba64 c) { return quint64(c) == kInvalida ? 0 : quint64(c); }
    quint64 m_v = kInvalida;
};

QDebug operator<<(QDebug d, const CuloareCard &c);

// A card's picture, held apart from the card: few cards have one, and a QPixmap member would
// cost every card of every list its construction and 16 bytes more. Reads as the QPixmap.
class PozaCard
{
public:
    PozaCard() = default;
    PozaCard(const QPixmap &poza) : m_poza(poza.isNull() ? nullptr : new Date(poza)) {}

    bool isNull() const { return !m_poza; }
    const QPixmap &pixmap() const;
    operator const QPixmap &() const { return pixmap(); }
    QSize size() const { return pixmap().size(); }
    int width() const { return pixmap().width(); }
    int height() const { return pixmap().height(); }

private:
    struct Date : QSharedData
    {
        explicit Date(const QPixmap &p) : poza(p) {}
        QPixmap poza;
    };
    QExplicitlySharedDataPointer<const Date> m_poza;
};

// A button of a row, painted at its right end and offered in its menu.
struct ActiuneRand
{
    // How the action is drawn: an icon (with `eticheta` under it when given); a switch led by
    // `eticheta` in small grey, on while `pornit`; a compact button reading `eticheta` beside
    // its icon, filled with `fond` (its text `culoareText`) or, without `fond`, outlined.
    enum class Forma : quint8 { Pictograma, Comutator, Buton };

    QString cheie;      // what the screen receives
    QString icon;       // Material Icons name
    QString text;       // tooltip and menu entry
    CuloareCard culoare = 0xFF616161u;
    bool semn = false;  // only a mark (its text a tooltip): no click, not in the menu
    QString eticheta;   // written under the icon, in its colour (at most two lines); none: the icon alone
    Forma forma = Forma::Pictograma;
    bool pornit = false;
    // With `Forma::Buton`, the button's fill; with an icon's form, a valid fill makes the action a
    // mark drawn as a small chip (`eticheta` in `culoare` on it, no icon) among the row's buttons,
    // where a state belongs after them; with `semn`, not a button.
    CuloareCard fond;
    CuloareCard culoareText = 0xFF424242u;
    // Shown but not to be used now (a step already under way): drawn grey, a click does nothing,
    // its menu entry is greyed and passed over by the keys; its tooltip still tells what it is.
    bool inactiva = false;
    // An icon's form drawn white on a disc filled with `culoare`, its label bold: the row's
    // action that stands out from the others.
    bool disc = false;
    // With an icon's form, `eticheta` in this colour rather than the icon's.
    CuloareCard culoareEticheta;
    // With `Forma::Buton`: a small grey caption over the button (a field's name), and a line
    // under it in `culoareSub` (what the field suggests).
    QString deasupra;
    QString dedesubt;
    CuloareCard culoareSub = 0xFF757575u;
    // Its work runs: a small turning ring in `culoare` stands in place of its icon.
    bool inel = false;
    // Its menu entry's text in `culoare` too (a destructive one in red), not only the icon.
    bool textInCuloare = false;
};

// A further piece of a one-row card line, after its text: an icon, then a text, in its colour
// (invalid: the line's).
struct PiesaLinie
{
    QString icon;
    QString text;
    CuloareCard culoare;
};

// A further line of a card, under its subtitle.
struct LinieCard
{
    QString text;
    CuloareCard culoare = 0xFF757575u;
    bool fixa = false;                  // in a fixed-pitch face (codes, CNPs)
    qreal puncte = 0;                   // its size in points; 0: the card's lines' size
    // Wrapped at words onto at most this many lines, the last cut with "…"; the card keeps
    // room for all of them. 0: shown whole, on as many lines as it wraps onto.
    int randuriMaxime = 1;
    QFont::Weight greutate = QFont::Normal;   // bold or the theme's semi-bold where a list names it
    // An icon leading the line; in `culoareIcon` when set, else the line's colour.
    QString icon;
    CuloareCard culoareIcon;
    // With `randuriMaxime` 1: pieces on the same row after the text, 10 px apart; the row is cut
    // with "…" where it runs out of room.
    QList<PiesaLinie> piese;
};

// A small badge in the line of badges under a card's texts.
struct InsignaCard
{
    QString text;
    CuloareCard fond = 0xFF3949ABu;
    CuloareCard culoare = 0xFFFFFFFFu;
    CuloareCard contur;                 // valid: a thin border of this colour
    QString tooltip;                    // shown as typed over the badge
    // With `RandCard::insigneInfasurate` only: an icon before the text, in its colour; and a
    // badge with a key is pressed by a click, which the list hands on as that row's action.
    QString icon;
    QString cheie;
    CuloareCard culoareIcon;            // the icon's own colour; invalid: the text's
};

} // namespace kit

// Each of these moves as a plain copy of its bytes (Qt's shared types and plain values), so a
// growing list of cards is reallocated in place rather than moved card by card. Declared before
// any list of them is made.
Q_DECLARE_TYPEINFO(kit::CuloareCard, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kit::PozaCard, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kit::ActiuneRand, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kit::PiesaLinie, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kit::LinieCard, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kit::InsignaCard, Q_RELOCATABLE_TYPE);

namespace kit {

// One record as a card: icon, title, subtitle, and on the right either figures or a chip,
// then the row's buttons. Every list builds thousands of these on each reload, so the colours
// are `CuloareCard`s, the picture is held apart and the flags sit together at the end: 616
// bytes, where QColors, a QPixmap and scattered flags would make some 700.
struct RandCard
{
    QVariant id;                        // keeps the selection across reloads
    QString icon;
    CuloareCard culoareIcon = 0xFF1565C0u;
    QString insigna;                    // a short text in a badge at the left, in place of the icon
    CuloareCard fondInsigna = 0xFFD6E3FFu;
    CuloareCard textInsigna = 0xFF001B3Eu;
    QString titlu;
    CuloareCard culoareTitlu;           // invalid: the palette's text
    QString subtitlu;
    CuloareCard culoareSubtitlu = 0xFF757575u;
    // An icon leading the subtitle in its own colour (a state the line then spells out).
    QString iconSubtitlu;
    CuloareCard culoareIconSubtitlu = 0xFF757575u;
    // The subtitle's size as `fontLaMarime` takes it; 0: the cards' 12.
    qreal marimeSubtitlu = 0;
    // The title's size as `fontLaMarime` takes it; 0: the list's own face.
    qreal marimeTitlu = 0;
    // The badges' size as `fontLaMarime` takes it, semi-bold; 0: the cards' small bold face.
    qreal marimeInsigne = 0;
    // A mark right after the title: an icon in its colour whose tooltip is shown over it and
    // read with the row (a record's state).
    QString iconDupaTitlu;
    CuloareCard culoareIconDupaTitlu = 0xFF757575u;
    QString tooltipDupaTitlu;
    // A code in a small bold fixed-pitch chip on light grey right before the title.
    QString codInainteTitlu;
    QString dreapta;                    // figures on the right
    CuloareCard culoareDreapta = 0xFF9E9E9Eu;   // invalid: the palette's text
    // A second figure under `dreapta`, bold in its colour; `dreapta` is then in normal weight.
    QString dreaptaJos;
    CuloareCard culoareDreaptaJos;      // invalid: the palette's text
    QString chip;                       // a rounded badge on the right (after the figures)
    CuloareCard fondChip = 0xFFE3F2FDu;
    CuloareCard textChip = 0xFF1565C0u;
    CuloareCard fond = 0xFFFFFFFFu;
    CuloareCard contur;                 // valid: a rounded border of this colour marks the card
    bool ridicat = false;               // raised off the list: a rounded card over a soft shadow
    CuloareCard bara;                   // valid: a bar of this colour at the card's left end, `latimeBara` wide
    QList<ActiuneRand> actiuni;
    // Offered only in the row's menu, which a "⋮" button after the row's buttons opens too.
    QList<ActiuneRand> actiuniMeniu;
    QString cautare;                    // what type-ahead matches; the title when empty
    CuloareCard fondIcon;               // valid: the icon sits on a disc of this colour
    CuloareCard conturDisc;             // valid: a thin border of this colour round that disc
    CuloareCard punctDisc;              // valid: a small dot of this colour, ringed white, at the disc's lower right
    QString textIcon;                   // a short text on the disc instead of the icon
    qreal puncteTextIcon = 0;           // its size in points, bold; 0: the list's font, bold
    QList<LinieCard> linii;
    QList<InsignaCard> insigne;
    QString tooltip;                    // shown as typed over the row outside its buttons (a long title)
    QString tooltipChip;                // shown as typed over the chip, before `tooltip`
    // With `chipDupaTitlu` only: an icon before the chip's word, in its colour; and a chip with a
    // key is pressed by a click, or by Space on its row, which the list hands on as that row's action.
    QString iconChip;
    QString cheieChip;
    QString tooltipIcon;                // shown as typed over the icon's disc (`fondIcon`), before `tooltip`
    // A picture `inaltimeImagine` tall across the card's top (0: none), scaled to cover, the
    // texts below it; while `imagine` is null the band is grey with `iconImagine`. A click on
    // it opens the row.
    PozaCard imagine;
    QString iconImagine;
    int inaltimeImagine = 0;
    // A heading that folds the rows under it (`ListaCarduri::setGrupuri` sets these two): the
    // fold arrow at its right end, unfolded or not; a row it folds sits one level in.
    int nivel = 0;
    std::optional<bool> desfasurat;
    std::optional<bool> bifa;           // a check box at the left end, toggled by a click or Space
    bool bifaInactiva = false;          // the box shown greyed, neither a click nor Space toggles it
    bool insignaRotunda = true;         // the badge a circle, else a rounded square
    bool titluBold = false;
    bool titluTaiat = false;            // struck through
    bool sageata = false;               // a forward arrow at the right end (rows without buttons)
    bool sageataInIcon = false;         // a heading's fold arrow in its icon's place and colour, none at the end
    bool titluSemiBold = false;
    bool chipDupaTitlu = false;         // the chip right after the title (10 px, semi-bold), not on the right
    bool insigneInfasurate = false;     // the badges wrap onto further lines rather than being cut
    // Its labelled buttons' column width and every button's icon size, where a list names
    // its own; 0: the kit's 54 and 20.
    quint8 latimeActiune = 0;
    quint8 iconActiune = 0;
    // The icon's disc (`fondIcon`) across, where a list names its own; 0: the kit's 40.
    quint8 marimeDisc = 0;
    // How far each level (`nivel`) sits further in, where a list names its own; 0: the kit's 24.
    quint8 pasNivel = 0;
    // The bar's width (`bara`); 0: the kit's 8.
    quint8 latimeBara = 0;
    // How far the card's content stays from its right end, where a list names its own; 0: the kit's 12.
    quint8 margineDreapta = 0;
    // The title wraps onto at most this many lines, the last cut with "…"; 0 or 1: one line.
    quint8 randuriTitlu = 0;
    // `fond` is already the chosen row's look: kept, not darkened, while the row is selected.
    bool fondAles = false;
    // The badges as pills at the right end: each text's first line in bold 15 points over the
    // rest in 9.5 points, on its fill in a rounded box.
    bool pastile = false;
    // A section's heading over the rows after it: its title (and `dreapta`, a count) on a grey
    // band, led by `icon` in the title's colour when given; never selected or opened, passed over
    // by the arrows and type-ahead, read as a heading.
    bool titluSectiune = false;
    // A small turning ring at the right end, in place of the row's buttons: its request runs.
    bool inel = false;
    // The title in a fixed-pitch face with its letters 1 px further apart (a code to read out).
    bool titluFix = false;
    // The row is only a thin busy bar across the card (the part of the list under it still
    // loads): passed over like a heading; `titlu` is what a screen reader says of it.
    bool baraIncarcare = false;
};

} // namespace kit

Q_DECLARE_TYPEINFO(kit::RandCard, Q_RELOCATABLE_TYPE);

namespace kit {

// A heading row and the rows it folds (see `ListaCarduri::setGrupuri`).
struct GrupCard
{
    RandCard antet;
    QList<RandCard> randuri;
    // When set, the rows instead: made when the group is shown unfolded, so that a long list's
    // folded groups cost their headings only. Made again at each fill that shows them.
    std::function<QList<RandCard>()> faRanduri;
    // False: a heading with nothing to fold (no arrow; a tap or a key folds nothing).
    bool pliabil = true;
};

// The records of a card list. Screens fill it whole after each reply.
class ModelCarduri final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelCarduri)
public:
    enum Rol { RolId = Qt::UserRole + 1, RolSubtitlu, RolDreapta, RolChip };

    explicit ModelCarduri(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setRanduri(QList<RandCard> randuri);
    const QList<RandCard> &randuri() const { return m_randuri; }
    const RandCard &rand(int rand) const { return m_randuri.at(rand); }
    // The first row with this id, or -1 (headings are not looked at).
    int randCuId(const QVariant &id) const;
    // A heading or a busy bar: no record, never selected or opened.
    bool esteTitlu(int rand) const
    {
        return rand >= 0 && rand < m_randuri.size()
               && (m_randuri.at(rand).titluSectiune || m_randuri.at(rand).baraIncarcare);
    }
    // Ticks or clears the row's check box.
    void setBifa(int rand, bool bifat);
    // The row's type-ahead text, as `cheieCautare` gives it (made at the first type-ahead after a fill).
    const QString &cheie(int rand) const;

private:
    friend class ListaCarduri;
    // Replaces the rows with what `fa` makes of the current ones, which it may move from:
    // a list folding its groups moves its cards rather than copying them.
    void _refa(const std::function<QList<RandCard>(QList<RandCard>)> &fa);

    QList<RandCard> m_randuri;
    // Made on the first type-ahead, not with every fill: a reload of thousands of rows
    // would pay for a search nobody types.
    mutable QStringList m_chei;
};

// Paints a `ModelCarduri` row as the screens' cards look: white, a grey divider at the
// bottom, a light hover, the selection tinted and the keyboard's row outlined.
class DelegatCard final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegatCard)
public:
    explicit DelegatCard(QObject *parent = nullptr);
    ~DelegatCard() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's button under `pos` (the row's rectangle is `rect`), or -1; the "⋮" button is
    // the one after the row's own (`rand.actiuni.size()`).
    static int actiuneLa(const RandCard &rand, const QRect &rect, const QPoint &pos);
    static int butoane(const RandCard &rand);
    // The button `i` of `numar` at the row's right end.
    static QRect zonaActiune(const QRect &rect, int numar, int i);
    // The row's button `i`: below its picture band when it has one, left of its fold arrow and
    // forward arrow when it has them.
    static QRect zonaActiune(const RandCard &rand, const QRect &rect, int i);
    // The row's check box.
    static QRect zonaBifa(const QRect &rect);
    // The check box of this row (one level in for a folded group's row).
    static QRect zonaBifa(const RandCard &rand, const QRect &rect);
    // How far the row's picture band reaches down from its top (0 without one).
    static int zonaImagine(const RandCard &rand);
    // The chip on the row's right, left of its buttons, or right after the title (empty without one).
    static QRect zonaChip(const RandCard &rand, const QRect &rect, const QFont &font);
    // The badge under `pos` (from the row's top left) of a row whose badges wrap, as last
    // painted, or -1.
    int insignaLa(int rand, const QPoint &pos) const;
    // Forgets the wrapped badges' places and whole lines' counts: the rows were replaced.
    void uitaInsigne()
    {
        m_insigne.clear();
        m_intregi.clear();
        m_titluri.clear();
    }
    // The disc of a row's icon (`fondIcon`; empty without one or with a badge in its place).
    static QRect zonaDiscIcon(const RandCard &rand, const QRect &rect);
    // The mark after the title (empty without one), the row's rectangle `rect` in the view's `font`.
    static QRect zonaDupaTitlu(const RandCard &rand, const QRect &rect, const QFont &font);

private:
    void _formaActiune(QPainter *painter, const ActiuneRand &a, const QRect &zona) const;
    // The line heights of the view's font, measured once: a list of rows of differing
    // heights asks for every row's size at each fill.
    struct Inaltimi
    {
        QFont font;
        int titlu = 0;          // bold
        int subtitlu = 0;
        int linie = 0;
        int linieFixa = 0;
        int chip = 0;
        int sectiune = 0;
    };
    const Inaltimi &_inaltimi(const QFont &font) const;
    void _titlu(QPainter *painter, const QStyleOptionViewItem &option, const RandCard &rand) const;
    const QPixmap &_pixmap(const QString &icon, const QColor &culoare, int marime) const;
    // `taie`: the width the text is cut at; -1 for the rectangle's.
    void _text(QPainter *painter, const QRect &r, int aliniere, const QString &text, int taie = -1) const;
    int _latime(QPainter *painter, const QString &text) const;
    mutable QHash<QString, QPixmap> m_pixmapuri;
    mutable std::optional<Inaltimi> m_inaltimi;
    // Wrapped badges depend on the card's width, which only painting knows: each row keeps its
    // lines (for its height) and its badges' places (for their tooltips) as last painted.
    struct InsigneDesenate
    {
        int randuri = 1;
        QList<QRect> zone;
    };
    mutable QHash<int, InsigneDesenate> m_insigne;
    // The same for whole lines: each row's lines as last painted, one count per whole line.
    mutable QHash<int, QList<int>> m_intregi;
    // And for titles on several lines (`randuriTitlu`): each row's title lines as last painted.
    mutable QHash<int, int> m_titluri;
};

// A list of records as painted cards with the states screens show around it: a thin busy
// bar while loading, a grey line when empty, an error line. A click, Enter or a double click
// opens a row, the menu key or a right click opens the row's menu (its buttons, and what the
// screen adds), typing jumps to the first row whose title starts with the letters typed.
class ListaCarduri final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListaCarduri)
public:
    explicit ListaCarduri(QWidget *parent = nullptr);

    // Replaces the rows; the selected record (by id) and the scroll position stay.
    void setRanduri(QList<RandCard> randuri);
    // Folding rows: each group's heading, and its rows only while it is unfolded. A click or
    // Enter on a heading folds or unfolds it, as do the Right and Left keys (Left on a row
    // goes to its heading); which headings are unfolded (by id) stays across calls.
    // `deschise`: groups (by place) unfolded as well, in the same single fill.
    void setGrupuri(QList<GrupCard> grupuri, const QList<int> &deschise = {});
    void setDesfasurat(int grup, bool desfasurat);
    bool desfasurat(int grup) const;
    // The group of a row and its place in it (-1 for the heading); {-1, -1} without groups.
    std::pair<int, int> pozitieInGrup(int rand) const;
    // The list as tall as its rows, without a scroll bar of its own, for a list inside a
    // scrolling page: the page scrolls (to the keyboard's row too); only rows in view are painted.
    void setInaltimeDupaRanduri(bool dupaRanduri);
    // A blank band below the rows, so that a button floating over the list's bottom corner
    // never covers a row's own buttons.
    void setSpatiuFinal(int px);
    // Shows the busy bar instead of the rows (which are kept for the reply).
    void arataIncarcare();
    // A load with no row shown (the first one) turns a ring in the list's middle instead of the
    // bar; a reload over rows keeps the bar, and the reader's place.
    void setCercLaIncarcare(bool cerc);
    // The rows, or the empty line with `textGol` when there are none.
    void arataRanduri(const QString &textGol = {});
    // The error line instead of the rows.
    void arataEroare(const QString &text);

    // Opens the row's menu under the row, as the menu key does (for a row whose click offers
    // choices the screen adds in `meniuCerut`).
    void deschideMeniul(int rand);
    // Where the row's button `cheie` stands, on the screen (empty when the row has none): a
    // choice it offers opens there, whether the button was clicked or picked by keys.
    QRect zonaActiunii(int rand, const QString &cheie) const;

    ModelCarduri *model() const { return m_model; }
    QListView *vedere() const;
    bool seIncarca() const;
    int randCurent() const;
    void setRandCurent(int rand);

Q_SIGNALS:
    void deschide(int rand);
    void dubluClic(int rand);
    void actiune(int rand, const QString &cheie);
    // The row's check box changed by a click or Space; the model holds the new state.
    void bifaComutata(int rand, bool bifat);
    // Before the row's menu opens; the screen may add entries.
    void meniuCerut(int rand, QMenu *meniu);
    void randCurentSchimbat(int rand);
    // A group folded or unfolded by a click or a key.
    void grupComutat(int grup, bool desfasurat);

private:
    friend class VedereCarduri;
    void _meniu(int rand, const QPoint &global);
    // An empty or failed list hides its view: it then hands Tab on rather than swallow it.
    void _arataVedere(bool vizibil);
    void _comutaBifa(int rand);
    // The rows shown again after a fold, every card moved between the model and its group.
    QList<RandCard> _aplicaGrupuri(QList<RandCard> aratate);
    void _seteaza(QList<RandCard> randuri);
    void _umple(const std::function<QList<RandCard>(QList<RandCard>)> &fa);
    // Each shown row's group and place, from the groups' shown state.
    void _pozitii();
    // The key's fold on the row: true when the row took it.
    bool _pliazaLaTasta(int rand, bool dreapta);

    ModelCarduri *m_model;
    VedereCarduri *m_vedere;
    QProgressBar *m_progres;
    QWidget *m_cerc = nullptr;          // made when first asked for
    bool m_cercLaIncarcare = false;
    QTimer *m_inele = nullptr;          // turns the rows' rings while a row has one
    QLabel *m_gol;
    QLabel *m_eroare;
    // A group as the list keeps it: its heading and its shown rows live in the model only,
    // the rows of a folded group here only, so that no card is held twice.
    struct Grup
    {
        QVariant id;
        qsizetype randuri = 0;
        bool aratat = false;            // its rows are in the model
        QList<RandCard> ascunse;        // its rows while folded
        std::function<QList<RandCard>()> faRanduri;     // its rows while never shown
        bool pliabil = true;
    };
    QList<Grup> m_grupuri;
    QList<QVariant> m_desfasurate;
    QList<std::pair<int, int>> m_pozitii;
    bool m_dupaRanduri = false;
    int m_spatiuFinal = 0;
    void _potrivesteInaltimea();
};

// A table whose rows carry their buttons in one column's cell widget, worked by keys: Enter
// presses the keyboard row's first enabled button, the menu key (or Shift+F10) offers the
// row's buttons as a menu. Tab leaves the table instead of walking its cells.
void butoaneCelulaLaTaste(QTableView *tabel, int coloana);


// A long text broken at words into lines no wider than `latime` in `font`, for a card's
// lines (which are cut, not wrapped, when painted); the text's own line breaks stay.
QStringList randuriLaLatime(const QString &text, const QFont &font, int latime);

// Lower case without diacritics ("Ștefan" -> "stefan"), as type-ahead compares.
QString cheieCautare(const QString &text);

} // namespace kit
