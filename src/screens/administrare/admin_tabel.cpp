#include "screens/administrare/admin_tabel.h"

#include "core/administrare/admin_rapoarte_logic.h"
#include "core/api/api_errors.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/file_dialogs.h"
#include "core/statistici/formulare_statistice.h"
#include "screens/administrare/administrare_tabs.h"
#include "screens/administrare/administrare_ui.h"
#include "widgets/antet_fix.h"
#include "widgets/aseaza_acum.h"
#include "widgets/cereri_noi.h"
#include "widgets/chei_fonturi.h"
#include "widgets/fond_viewport.h"
#include "widgets/linie_text.h"
#include "widgets/litere_celule.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include "widgets/flow_layout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QStackedWidget>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace admin_tabel {
namespace {

bool g_pastilePastrate = true;
bool g_fonduriPastrate = true;

// A pill's text: half-bold, 11 points, in the cell's face.
QFont fontPastila(QFont font)
{
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A pill's room around its text, both sides together.
constexpr int kPaddingPastila = 16;
// What a pill's column needs around its text: the cell's margins (6 pixels a side), the pill's,
// and a pixel for the text's advance, measured to the nearest pixel: the pill cuts a text that
// passes its room by any fraction.
constexpr int kSpatiuPastila = 12 + kPaddingPastila + 1;
// What a text cell's column needs around its text: the cell's padding.
constexpr int kSpatiuText = 26;

// A table's widths, one font each, shared by the column widths that measure its texts and the
// cells that draw the lines they were measured on.
class LatimiTabel
{
public:
    LatimiFont &pentru(const QFont &font)
    {
        if (LatimiFont *l = gasit(font))
            return *l;
        m_fonturi.emplace_back(font);
        return m_fonturi.back();
    }
    LatimiFont *gasit(const QFont &font)
    {
        for (LatimiFont &l : m_fonturi)
            if (l.font() == font)
                return &l;
        return nullptr;
    }

private:
    std::list<LatimiFont> m_fonturi;   // kept in place: a column's texts point at theirs
};

// Pills and share bars; every other cell as Qt draws it (plain text, cut with an ellipsis).
class DelegatAdminTabel final : public QStyledItemDelegate
{
public:
    DelegatAdminTabel(std::shared_ptr<LatimiTabel> latimi, QObject *parent)
        : QStyledItemDelegate(parent), m_latimi(std::move(latimi))
    {
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant pastila = index.data(kRolPastila);
        const QVariant bara = index.data(kRolBara);
        const QString retur = index.data(kRolRetur).toString();
        if (!retur.isEmpty()) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            const QString text = opt.text;
            opt.text.clear();
            _fondFaraText(QApplication::style(), opt, p);
            const QRect r = option.rect.adjusted(6, 2, -6, -2);
            QFont f = option.font;
            f.setPointSizeF(11.5);
            const QFontMetrics fm(f);
            p->save();
            p->setFont(f);
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(QRect(r.left(), r.top(), r.width(), r.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                        fm.elidedText(text, Qt::ElideRight, r.width()));
            f.setPointSizeF(11);
            p->setFont(f);
            p->setPen(QColor(0xB7, 0x1C, 0x1C));
            p->drawText(QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2), Qt::AlignLeft | Qt::AlignTop,
                        QFontMetrics(f).elidedText(retur, Qt::ElideRight, r.width()));
            p->restore();
            return;
        }
        if (!pastila.isValid() && !bara.isValid()) {
            _text(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        _fondFaraText(QApplication::style(), opt, p);
        const QString text = index.data(Qt::DisplayRole).toString();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect.adjusted(6, 0, -6, 0);
        if (pastila.isValid()) {
            const QColor c = pastila.value<QColor>();
            const QFont f = fontPastila(option.font);
            p->setFont(f);
            const TextPastila &pastilaText = _textPastila(text, f, r.width() - kPaddingPastila);
            const int inaltime = pastilaText.inaltime;
            const QRect pill(r.left(), r.center().y() - inaltime / 2 - 3, pastilaText.latime + kPaddingPastila,
                             inaltime + 6);
            QColor fond = c;
            fond.setAlphaF(0.12f);
            QColor margine = c;
            margine.setAlphaF(0.5f);
            p->setPen(QPen(margine, 1));
            p->setBrush(fond);
            _pastila(p, QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2.0, pill, pastilaText, c);
        } else {
            const double parte = std::clamp(bara.toDouble(), 0.0, 1.0);
            const int latimeText = 48;
            const QRectF fundal(r.left(), r.center().y() - 4, std::max(0, r.width() - latimeText - 8), 8);
            QColor rosu(0xB7, 0x1C, 0x1C);
            rosu.setAlphaF(0.15f);
            p->setPen(Qt::NoPen);
            p->setBrush(rosu);
            p->drawRoundedRect(fundal, 4, 4);
            if (parte > 0) {
                p->setBrush(QColor(0x2E, 0x7D, 0x32));
                p->drawRoundedRect(QRectF(fundal.left(), fundal.top(), fundal.width() * parte, 8), 4, 4);
            }
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(QRect(r.right() - latimeText, r.top(), latimeText, r.height()),
                        Qt::AlignRight | Qt::AlignVCenter, text);
        }
        p->restore();
    }

private:
    struct TextPastila
    {
        QString text;   // cut to the pill's room
        int latime;
        int inaltime;
        bool incape;    // its ink within a line's height and its advance, give or take a few pixels
    };
    struct FondCelula
    {
        const QStyle *stil;
        QSize marime;
        QStyle::State stare;
        QStyleOptionViewItem::ViewItemFeatures trasaturi;
        QPalette paleta;   // a text colour of its own makes a palette of its own, of another key
        qreal dpr;
        QPixmap imagine;
        QPixmap pictat;       // the part that paints, opaque when it is all so
        QPoint deplasare;     // where that part starts
        bool decupat = false;
        bool laFel = false;   // every column of its pixels the same: a row's colour and its line
    };
    struct ZonaText
    {
        const QStyle *stil;
        QSize marime;
        QStyle::State stare;
        QStyleOptionViewItem::ViewItemFeatures trasaturi;
        QFont font;
        QSize icoanaMarime;
        QRect zona;     // the text's, less its margins
        QRect icoana;   // the icon's, when the cell has one
    };
    struct TextCifre
    {
        kit::AvansuriCaractere::LinieExacta linie;
        QPointF start;   // the baseline's start, from the text's box
    };
    struct TextAsezat
    {
        std::shared_ptr<const QTextLayout> asezare;
        QPointF start;   // from the text's box
    };
    // A text cell as the style draws it: the style paints the cell without its text or icon,
    // then the icon and the text go where and as the style would put them (wrapped over the
    // lines that fit, the last one cut with an ellipsis), laid out once a text and kept.
    // Anything else (several paragraphs, a check, a selected or edited cell) the style draws whole.
    void _text(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        QStyle *stil = w ? w->style() : QApplication::style();
        const bool simplu = !opt.text.isEmpty() && !(opt.features & QStyleOptionViewItem::HasCheckIndicator)
                            && !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing))
                            && opt.direction == Qt::LeftToRight && !opt.text.contains(u'\n')
                            && !opt.text.contains(QChar::LineSeparator) && !opt.text.contains(QChar(0x9c));
        if (!simplu) {
            // An empty cell is its ground alone.
            if (opt.text.isEmpty() && !(opt.features & QStyleOptionViewItem::HasCheckIndicator)
                && !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)))
                _fondFaraText(stil, opt, p);
            else
                stil->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
            return;
        }
        const ZonaText &zone = _zonaText(stil, opt);
        const QRect zona = zone.zona.translated(opt.rect.topLeft());
        const QRect icoana = zone.icoana.translated(opt.rect.topLeft());
        const std::optional<TextCifre> cifre = _cifre(opt, zona.size());
        const TextAsezat *asezat = cifre ? nullptr : &_asezare(opt, zona.size());
        QStyleOptionViewItem fond = opt;
        fond.text.clear();
        fond.icon = QIcon();
        _fond(stil, fond, p);
        p->save();
        p->setClipRect(opt.rect);
        if (opt.features & QStyleOptionViewItem::HasDecoration) {
            const QIcon::Mode mod = (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
            const QIcon::State stare = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
            opt.icon.paint(p, icoana, opt.decorationAlignment, mod, stare);
        }
        QPalette::ColorGroup grup = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (grup == QPalette::Normal && !(opt.state & QStyle::State_Active))
            grup = QPalette::Inactive;
        p->setPen(opt.palette.color(grup, QPalette::Text));
        if (cifre)
            p->drawGlyphRun(QPointF(zona.topLeft()) + cifre->start, cifre->linie.glife);
        else
            asezat->asezare->draw(p, QPointF(zona.topLeft()) + asezat->start);
        p->restore();
    }

    // A cell whose text (none, or drawn after) is left out, as the style draws it: its kept
    // ground, or the style's whole drawing when it has an icon.
    void _fondFaraText(QStyle *stil, QStyleOptionViewItem &opt, QPainter *p) const
    {
        if (opt.features & QStyleOptionViewItem::HasDecoration)
            stil->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        else
            _fond(stil, opt, p);
    }

    // The cell without its text as the style paints it (the item's border over the row's
    // ground), painted once for each style, size, state and palette and then copied. A ground
    // whose pixels' columns are all alike (a row's colour and its bottom line) is the same at
    // every width: the other columns of its row, of one height and state, stretch it.
    void _fond(QStyle *stil, QStyleOptionViewItem &fond, QPainter *p) const
    {
        const QPaintDevice *d = p->device();
        if (!g_fonduriPastrate || !d || fond.backgroundBrush.style() != Qt::NoBrush
            || p->transform().type() > QTransform::TxTranslate) {
            stil->drawControl(QStyle::CE_ItemViewItem, &fond, p, fond.widget);
            return;
        }
        const qreal dpr = d->devicePixelRatio();
        const QRect loc = fond.rect;
        const FondCelula *laFel = nullptr;
        for (const FondCelula &f : m_fonduri) {
            if (f.stil != stil || f.marime.height() != loc.height() || f.stare != fond.state
                || f.trasaturi != fond.features || f.dpr != dpr)
                continue;
            const bool exact = f.marime.width() == loc.width();
            if ((!exact && (laFel || !f.laFel)) || f.paleta != fond.palette)
                continue;
            if (exact) {
                _copiazaFond(p, f, loc.topLeft());
                return;
            }
            laFel = &f;
        }
        if (m_fonduri.size() >= 64) {
            m_fonduri.clear();
            laFel = nullptr;
        }
        if (laFel) {
            FondCelula f = *laFel;
            f.marime = loc.size();
            f.imagine = _intins(laFel->imagine, loc.width());
            if (!f.pictat.isNull())
                f.pictat = _intins(laFel->pictat, loc.width());
            m_fonduri.append(std::move(f));
            _copiazaFond(p, m_fonduri.last(), loc.topLeft());
            return;
        }
        QPixmap imagine(loc.size() * dpr);
        imagine.setDevicePixelRatio(dpr);
        imagine.fill(Qt::transparent);
        {
            QPainter q(&imagine);
            q.setRenderHints(p->renderHints());
            fond.rect = QRect(QPoint(0, 0), loc.size());
            stil->drawControl(QStyle::CE_ItemViewItem, &fond, &q, fond.widget);
            fond.rect = loc;
        }
        m_fonduri.append({stil, loc.size(), fond.state, fond.features, fond.palette, dpr, imagine, {}, {}});
        _pictat(m_fonduri.last());
        _copiazaFond(p, m_fonduri.last(), loc.topLeft());
    }

    // A picture whose pixels' columns are all alike, `latime` wide.
    static QPixmap _intins(const QPixmap &imagine, int latime)
    {
        QImage sursa = imagine.toImage();
        if (sursa.depth() != 32)
            sursa = std::move(sursa).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage intins(latime, sursa.height(), sursa.format());
        for (int y = 0; y < sursa.height(); ++y) {
            const auto *din = reinterpret_cast<const QRgb *>(sursa.constScanLine(y));
            auto *in = reinterpret_cast<QRgb *>(intins.scanLine(y));
            std::fill_n(in, latime, din[0]);
        }
        return QPixmap::fromImage(std::move(intins));
    }

    // Of a ground, the pixels it paints: a row of the view's own colour is mostly clear, its
    // bottom line excepted, and copying the clear ones over changes nothing; those wholly opaque
    // go as a plain copy instead of a blend.
    static void _pictat(FondCelula &f)
    {
        if (f.dpr != 1.0)
            return;
        const QImage imagine = f.imagine.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int latime = imagine.width();
        // A clear premultiplied pixel is all zero: most rows of a plain row's ground are.
        const std::vector<QRgb> gol(size_t(latime), 0);
        const size_t octeti = size_t(latime) * sizeof(QRgb);
        int sus = -1, jos = -1, stanga = latime, dreapta = -1;
        bool laFel = latime > 0;
        for (int y = 0; y < imagine.height(); ++y) {
            const auto *rand = reinterpret_cast<const QRgb *>(imagine.constScanLine(y));
            laFel = laFel && std::all_of(rand, rand + latime, [c = rand[0]](QRgb x) { return x == c; });
            if (std::memcmp(rand, gol.data(), octeti) == 0)
                continue;
            int x0 = 0;
            while (rand[x0] == 0)
                ++x0;
            int x1 = latime - 1;
            while (rand[x1] == 0)
                --x1;
            sus = sus < 0 ? y : sus;
            jos = y;
            stanga = std::min(stanga, x0);
            dreapta = std::max(dreapta, x1);
        }
        const QRect parte = sus < 0 ? QRect() : QRect(QPoint(stanga, sus), QPoint(dreapta, jos));
        // Clear or half-clear pixels inside the part make it a blend.
        bool opac = !parte.isEmpty();
        for (int y = parte.top(); opac && y <= parte.bottom(); ++y) {
            const auto *rand = reinterpret_cast<const QRgb *>(imagine.constScanLine(y)) + parte.left();
            opac = std::all_of(rand, rand + parte.width(), [](QRgb c) { return qAlpha(c) == 255; });
        }
        const QImage bucata = imagine.copy(parte);
        f.pictat = QPixmap::fromImage(opac ? bucata.convertToFormat(QImage::Format_RGB32) : bucata);
        f.deplasare = parte.topLeft();
        f.decupat = true;
        f.laFel = laFel;
    }

    static void _copiazaFond(QPainter *p, const FondCelula &f, QPoint la)
    {
        if (!f.decupat || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0) {
            p->drawPixmap(la, f.imagine);
            return;
        }
        if (!f.pictat.isNull())
            p->drawPixmap(la + f.deplasare, f.pictat);
    }

    // Where the style puts a cell's text, less the text's margins, and its icon: the same for
    // every cell of one size and state, whatever its text. A style that moves only the text's
    // right end with a cell's width, or puts a row of the other colour's text where this one's,
    // has that shown by one cell of the row's columns (or rows) measured both ways; from then on
    // the columns and the other rows take the zone of one measured.
    const ZonaText &_zonaText(QStyle *stil, const QStyleOptionViewItem &opt) const
    {
        ZonaText zona{stil, opt.rect.size(), opt.state, opt.features, opt.font, opt.decorationSize, {}, {}};
        const ZonaText *sursa = nullptr;
        for (const ZonaText &z : m_zone) {
            if (!_deAcelasiFel(z, zona))
                continue;
            const bool latime = z.marime.width() == zona.marime.width();
            const bool paritate = z.trasaturi == zona.trasaturi;
            if (latime && paritate)
                return z;
            if ((latime || m_zonaPeLatime == Potrivire::Da) && (paritate || m_zonaPeParitate == Potrivire::Da))
                sursa = &z;
        }
        if (m_zone.size() >= 64) {
            m_zone.clear();
            sursa = nullptr;
        }
        if (sursa) {
            m_zone.append(_zonaDin(*sursa, opt));
            return m_zone.last();
        }
        const int margine = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        zona.zona = stil->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                        .adjusted(margine, 0, -margine, 0)
                        .translated(-opt.rect.topLeft());
        if (opt.features & QStyleOptionViewItem::HasDecoration)
            zona.icoana = stil->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget)
                              .translated(-opt.rect.topLeft());
        // Each way shown once, by a zone that differs from one measured in that alone.
        for (const ZonaText &z : m_zone) {
            if (!_deAcelasiFel(z, zona))
                continue;
            const bool latime = z.marime.width() == zona.marime.width();
            const bool paritate = z.trasaturi == zona.trasaturi;
            Potrivire &cale = latime ? m_zonaPeParitate : m_zonaPeLatime;
            if (latime != paritate && cale == Potrivire::Nestiut) {
                const ZonaText dedus = _zonaDin(z, opt);
                cale = dedus.zona == zona.zona && dedus.icoana == zona.icoana ? Potrivire::Da : Potrivire::Nu;
            }
        }
        m_zone.append(zona);
        return m_zone.last();
    }

    // Zones of one style, height, state, font and icon size, perhaps of other widths and rows.
    static bool _deAcelasiFel(const ZonaText &a, const ZonaText &b)
    {
        const auto alternare = QStyleOptionViewItem::Alternate;
        return a.marime.height() == b.marime.height() && a.stare == b.stare
               && (a.trasaturi | alternare) == (b.trasaturi | alternare) && a.icoanaMarime == b.icoanaMarime
               && a.stil == b.stil && a.font == b.font;
    }

    // The zone `z` gives a cell of `opt`'s width and row: its text's right end moved by the
    // difference in widths, its icon where it was.
    static ZonaText _zonaDin(const ZonaText &z, const QStyleOptionViewItem &opt)
    {
        ZonaText zona = z;
        zona.marime = opt.rect.size();
        zona.trasaturi = opt.features;
        zona.zona.setRight(z.zona.right() + opt.rect.width() - z.marime.width());
        return zona;
    }

    // The lines of `asezare` at `latime`, as an item view's style breaks them; with `inaltime`
    // above 0 they stop at the first line that leaves no room for another of its height, and
    // that line's index comes back when some text is left after it (otherwise -1).
    static int _linii(QTextLayout &asezare, int latime, int inaltime)
    {
        int ultima = -1;
        qreal y = 0;
        asezare.beginLayout();
        for (int i = 0;; ++i) {
            QTextLine linie = asezare.createLine();
            if (!linie.isValid())
                break;
            linie.setLineWidth(latime);
            linie.setPosition(QPointF(0, y));
            y += linie.height();
            if (inaltime > 0 && y + linie.height() > inaltime) {
                if (asezare.createLine().isValid())
                    ultima = i;
                break;
            }
        }
        asezare.endLayout();
        return ultima;
    }

    // The text as the style shows it in a box of `marime`: the lines in sight, a line wider than
    // the box or the last one in sight with more text after it cut with an ellipsis, and where
    // the first line starts. Kept per text, font, box and alignment.
    const TextAsezat &_asezare(const QStyleOptionViewItem &opt, QSize marime) const
    {
        const bool rupt = opt.features & QStyleOptionViewItem::WrapText;
        const QString cheie = _cheieFont(opt.font) + QString::number(marime.width()) + u'x'
                              + QString::number(marime.height()) + u'\x1f' + QString::number(int(opt.displayAlignment))
                              + (rupt ? u'r' : u'n') + opt.text;
        if (const auto it = m_asezari.constFind(cheie); it != m_asezari.constEnd())
            return *it;
        if (m_asezari.size() >= 4000)
            m_asezari.clear();
        if (std::optional<TextAsezat> masurat = _linieMasurata(opt, marime))
            return *m_asezari.insert(cheie, std::move(*masurat));
        QTextOption o;
        o.setWrapMode(rupt ? QTextOption::WordWrap : QTextOption::ManualWrap);
        o.setTextDirection(opt.direction);
        o.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        auto asezare = std::make_shared<QTextLayout>(opt.text, opt.font);
        asezare->setTextOption(o);
        // A kept layout keeps its glyphs too: otherwise every draw shapes its text again.
        asezare->setCacheEnabled(true);
        const bool centrat = opt.displayAlignment.testFlag(Qt::AlignVCenter);
        const int ultima = _linii(*asezare, marime.width(), centrat ? marime.height() : -1);
        const QRect zona(QPoint(0, 0), marime);
        const QRect pozitie = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                  asezare->boundingRect().size().toSize(), zona);
        QPointF start(0, pozitie.top());
        QString aratat;
        qreal y = 0;
        const int n = asezare->lineCount();
        const QFontMetrics fm(opt.font);
        const kit::TaiereLaDreapta *taiere = nullptr;
        if (opt.textElideMode == Qt::ElideRight) {
            const QString font = _cheieFont(opt.font);
            auto it = m_taieri.find(font);
            if (it == m_taieri.end())
                it = m_taieri.emplace(font, opt.font);
            taiere = &*it;
        }
        for (int i = 0; i < n; ++i) {
            const QTextLine linie = asezare->lineAt(i);
            y += linie.height();
            if (y + pozitie.top() <= 0) {   // above the box
                start.ry() += linie.height();
                continue;
            }
            const bool preaLata = linie.naturalTextWidth() > marime.width();
            bool taiata = ultima == i;
            if (!preaLata && i + 1 < n) {
                // cut when less than half the next line would show
                const int urmatoarea = int(y + asezare->lineAt(i + 1).height() / 2);
                if (urmatoarea + pozitie.top() > marime.height())
                    taiata = true;
            }
            if (preaLata || taiata) {
                const std::optional<QString> taiat =
                    taiere ? taiere->taiat(*asezare, i, taiata, marime.width()) : std::nullopt;
                aratat += taiat ? *taiat
                                : fm.elidedText(opt.text.mid(linie.textStart(), linie.textLength())
                                                    + (taiata ? QString(QChar(0x2026)) : QString()),
                                                opt.textElideMode, marime.width());
                if (i < n - 1 && !aratat.endsWith(QChar::LineSeparator))
                    aratat += QChar::LineSeparator;
            } else {
                aratat += QStringView(opt.text).mid(linie.textStart(), linie.textLength());
            }
            if (y + pozitie.top() >= zona.bottom() || ultima == i)
                break;
        }
        if (aratat != opt.text || ultima >= 0) {
            asezare = std::make_shared<QTextLayout>(aratat, opt.font);
            asezare->setTextOption(o);
            asezare->setCacheEnabled(true);
            _linii(*asezare, marime.width(), -1);
        }
        return *m_asezari.insert(cheie, {std::move(asezare), start});
    }

    // A number, code, date or telephone number on one line within `marime`, drawn as its line
    // would draw it from the advances its signs add up: the same glyphs at the same places,
    // without a layout made for each cell's text.
    std::optional<TextCifre> _cifre(const QStyleOptionViewItem &opt, QSize marime) const
    {
        LatimiFont *latimi = m_latimi ? m_latimi->gasit(opt.font) : nullptr;
        if (!latimi || !_linieObisnuita(opt))
            return std::nullopt;
        std::optional<kit::AvansuriCaractere::LinieExacta> linie = latimi->caractere().linieExacta(opt.text);
        if (!linie || qreal(linie->avans64) / 64 > marime.width() || linie->inaltime > marime.height())
            return std::nullopt;
        // A line breaks where the ink of its last glyph may leave the box, bounded by the font's
        // least right bearing; digits with their points and commas are one word and never break.
        const bool oCuvant = std::all_of(opt.text.cbegin(), opt.text.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
        });
        if (!oCuvant && qreal(linie->avans64) / 64 - linie->minRightBearing > marime.width())
            return std::nullopt;
        const QRect pozitie = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                  QSize(marime.width(), int(std::ceil(linie->inaltime))),
                                                  QRect(QPoint(0, 0), marime));
        const qreal x = _xAliniat(opt, marime.width(), linie->avans64);
        const qreal baseline = pozitie.top() + linie->ascent;
        return TextCifre{std::move(*linie), QPointF(x, baseline)};
    }

    // Spaces at an end and a justified line are laid out otherwise than on a line of their own.
    static bool _linieObisnuita(const QStyleOptionViewItem &opt)
    {
        return !opt.text.front().isSpace() && !opt.text.back().isSpace()
               && !(QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignJustify);
    }

    // Where a line of `avans64` 64ths of a pixel starts in a box `latime` wide, as QTextLine
    // aligns it.
    static qreal _xAliniat(const QStyleOptionViewItem &opt, int latime, qint64 avans64)
    {
        const Qt::Alignment aliniere = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
        const qint64 ramas = qint64(latime) * 64 - avans64;
        if (aliniere & Qt::AlignRight)
            return ramas / 64.0;
        if (aliniere & Qt::AlignHCenter)
            return (ramas / 2) / 64.0;
        return 0;
    }

    // A text that surely stays on one line of its box is drawn from the line the column's width
    // measured it on, moved where the style's layout would align it: the same glyphs at the same
    // places, without shaping the text again. None for a text the widths did not lay out.
    std::optional<TextAsezat> _linieMasurata(const QStyleOptionViewItem &opt, QSize marime) const
    {
        LatimiFont *latimi = m_latimi ? m_latimi->gasit(opt.font) : nullptr;
        std::shared_ptr<const QTextLayout> asezare = latimi ? latimi->asezare(opt.text) : nullptr;
        if (!asezare || asezare->lineCount() != 1 || !_linieObisnuita(opt))
            return std::nullopt;
        const QTextLine linie = asezare->lineAt(0);
        const QSize inaltime = asezare->boundingRect().size().toSize();
        const qreal avans = linie.horizontalAdvance();
        if (avans - QFontMetricsF(opt.font).minRightBearing() > marime.width() || inaltime.height() > marime.height())
            return std::nullopt;
        const QRect pozitie = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, inaltime,
                                                  QRect(QPoint(0, 0), marime));
        const qreal x = _xAliniat(opt, marime.width(), qRound64(avans * 64));
        return TextAsezat{std::move(asezare), QPointF(x, pozitie.top())};
    }

    // A pill as drawRoundedRect paints its ground with the painter's pen and brush, then its text
    // in `culoare` centred in `loc`. Its antialiased fill and outline are more spans than Qt blends
    // on one thread: each pill would hand them to the GUI thread pool and wait for it, and lay its
    // text out again. So the pixels it makes over a ground are kept and copied wherever the same
    // pill lands on the same ground (the rows of one parity), when the painter draws straight into
    // an image at a whole-pixel offset with the pill wholly inside its clip and its text's ink
    // within its room (the kept image has the painted device's resolution, so that the letters
    // come out the same size); otherwise it is drawn as it comes.
    void _pastila(QPainter *p, const QRectF &forma, qreal raza, const QRect &loc, const TextPastila &pastila,
                  const QColor &culoare) const
    {
        const QString &text = pastila.text;
        const auto deseneaza = [&](QPainter *q) {
            q->drawRoundedRect(forma, raza, raza);
            q->setPen(culoare);
            q->drawText(loc, Qt::AlignCenter, text);
        };
        QPaintEngine *motor = p->paintEngine();
        QPaintDevice *dispozitiv = motor ? motor->paintDevice() : nullptr;
        const QTransform t = p->deviceTransform();
        const bool intreg = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx())
                            && t.dy() == std::floor(t.dy());
        if (!g_pastilePastrate || !dispozitiv || dispozitiv->devType() != QInternal::Image || !intreg || !pastila.incape
            || !p->device() || p->opacity() != 1.0 || p->compositionMode() != QPainter::CompositionMode_SourceOver) {
            deseneaza(p);
            return;
        }
        const auto *imagine = static_cast<const QImage *>(dispozitiv);
        const QPoint deplasare(int(t.dx()), int(t.dy()));
        const QRect zona = loc.adjusted(-1, -1, 1, 1).translated(deplasare);
        // The system clip (the region painted) and the painter's, in the image's pixels; an empty
        // system clip is none.
        QRegion decupat = motor->systemClip();
        bool areDecupaj = !decupat.isEmpty();
        if (p->hasClipping()) {
            const QRegion alPictorului = t.map(p->clipRegion());
            decupat = areDecupaj ? decupat.intersected(alPictorului) : alPictorului;
            areDecupaj = true;
        }
        if (!imagine->rect().contains(zona) || (areDecupaj && decupat.intersected(zona) != QRegion(zona))) {
            deseneaza(p);
            return;
        }
        const QImage fond = imagine->copy(zona);
        const QPointF start = forma.topLeft() + QPointF(deplasare) - QPointF(zona.topLeft());
        const QPen creion = p->pen();
        const QBrush pensula = p->brush();
        const QFont font = p->font();
        const QSize dpi(p->device()->logicalDpiX(), p->device()->logicalDpiY());
        for (const FormaPastila &f : m_forme)
            if (f.start.x() == start.x() && f.start.y() == start.y() && f.marime == forma.size() && f.raza == raza
                && f.loc == loc.translated(deplasare - zona.topLeft()) && f.text == text && f.culoare == culoare
                && f.dpi == dpi && f.creion == creion && f.pensula == pensula && f.indicii == p->renderHints()
                && f.font == font && f.fond == fond) {
                _copiaza(p, f.rezultat, zona.topLeft() - deplasare);
                return;
            }
        if (m_forme.size() >= 32)
            m_forme.clear();
        QImage rezultat = fond;
        rezultat.setDotsPerMeterX(qRound(dpi.width() / 0.0254));
        rezultat.setDotsPerMeterY(qRound(dpi.height() / 0.0254));
        {
            QPainter q(&rezultat);
            q.setRenderHints(p->renderHints());
            q.setTransform(QTransform::fromTranslate(t.dx() - zona.left(), t.dy() - zona.top()));
            q.setPen(creion);
            q.setBrush(pensula);
            q.setFont(font);
            deseneaza(&q);
        }
        _copiaza(p, rezultat, zona.topLeft() - deplasare);
        m_forme.append({start, forma.size(), raza, loc.translated(deplasare - zona.topLeft()), text, culoare, dpi,
                        creion, pensula, p->renderHints(), font, fond, std::move(rezultat)});
    }

    static void _copiaza(QPainter *p, const QImage &imagine, QPoint la)
    {
        p->save();
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(la, imagine);
        p->restore();
    }

    struct FormaPastila
    {
        QPointF start;   // in its image
        QSizeF marime;
        qreal raza;
        QRect loc;       // the text's, in its image
        QString text;
        QColor culoare;
        QSize dpi;
        QPen creion;
        QBrush pensula;
        QPainter::RenderHints indicii;
        QFont font;
        QImage fond;
        QImage rezultat;
    };
    mutable QList<FormaPastila> m_forme;

    // A pill's text cut to `latime` and its size: a column holds a handful of states, so each
    // is cut and measured once, not on every paint of every row.
    const TextPastila &_textPastila(const QString &text, const QFont &font, int latime) const
    {
        const QString cheie = _cheieFont(font) + QString::number(latime) + u'\x1f' + text;
        if (const auto it = m_pastile.constFind(cheie); it != m_pastile.constEnd())
            return *it;
        if (m_pastile.size() >= 256)
            m_pastile.clear();
        const QFontMetrics fm(font);
        QString cut = fm.elidedText(text, Qt::ElideRight, latime);
        const int avans = fm.horizontalAdvance(cut);
        const QRect cerneala = fm.boundingRect(cut);
        const bool incape = -cerneala.top() <= fm.ascent() + 2 && cerneala.bottom() <= fm.descent() + 2
                            && cerneala.left() >= -4 && cerneala.right() <= avans + 4;
        return *m_pastile.insert(cheie, {std::move(cut), avans, fm.height(), incape});
    }

    const QString &_cheieFont(const QFont &font) const { return m_fonturi.cheie(font); }

    std::shared_ptr<LatimiTabel> m_latimi;
    mutable QList<ZonaText> m_zone;
    // Whether a zone of one width, or of one row colour, is the zone of another moved as
    // _zonaDin moves it: unknown until a cell shows it.
    enum class Potrivire { Nestiut, Da, Nu };
    mutable Potrivire m_zonaPeLatime = Potrivire::Nestiut;
    mutable Potrivire m_zonaPeParitate = Potrivire::Nestiut;
    mutable QList<FondCelula> m_fonduri;
    mutable QHash<QString, TextAsezat> m_asezari;
    mutable QHash<QString, kit::TaiereLaDreapta> m_taieri;   // by font
    mutable QHash<QString, TextPastila> m_pastile;
    mutable kit::CheiFonturi m_fonturi;
};

// The heading band: white bold 11.5-point headings of up to two lines over the sheet's
// section ground; on one line the long ones ("Adresa de email actuală") were cut.
class AntetAdminTabel final : public kit::AntetFix
{
public:
    explicit AntetAdminTabel(QWidget *parent) : kit::AntetFix(40, parent) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(11.5);
        const QRect r = rect.adjusted(6, 0, -6, 0);
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const auto aliniere = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).value<Qt::Alignment>();
        p->save();
        p->setFont(f);
        p->setPen(Qt::white);
        p->drawText(r, int(aliniere & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, _linii(text, f, r.width()));
        p->restore();
    }

private:
    // A heading's lines are broken once per text, font and width: the band is painted again
    // with every reload and search, its headings seldom change.
    const QString &_linii(const QString &text, const QFont &font, int latime) const
    {
        if (!(font == m_font)) {
            m_font = font;
            m_linii.clear();
        }
        const QString cheie = QString::number(latime) + u'\x1f' + text;
        if (const auto it = m_linii.constFind(cheie); it != m_linii.constEnd())
            return *it;
        if (m_linii.size() >= 256)
            m_linii.clear();
        return *m_linii.insert(cheie, liniiAntet(text, QFontMetrics(font), latime).join(u'\n'));
    }

    mutable QFont m_font;
    mutable QHash<QString, QString> m_linii;
};

// Fixed columns keep their width, or more when their values need it (a CNP); flex columns share
// what is left. When that would cut the flex columns' texts (names, addresses), the fixed
// columns give back the width their headings and values do not use.
class LatimiAdminTabel final : public QObject
{
public:
    LatimiAdminTabel(QTableView *view, ModelRecorduri *model, std::shared_ptr<LatimiTabel> latimi)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_model(model), m_latimi(std::move(latimi))
    {
        view->installEventFilter(this);
        // The viewport has its new width only after the view's own resize: share it out then.
        m_viewport->installEventFilter(this);
        connect(model, &QAbstractItemModel::modelReset, this, [this] { _dinNou(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { _dinNou(); });
        // A changed heading is measured again with the next reload, resize or show.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { m_masurat = false; });
        _aplica();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // Compared by address only: the viewport still sends events while the view is destroyed.
        if ((obj == m_view && event->type() == QEvent::Show) || (obj == m_viewport && event->type() == QEvent::Resize))
            _aplica();
        return QObject::eventFilter(obj, event);
    }

private:
    // What the texts need is measured once a reload: a resize or a show only shares the width
    // out again (the view's fonts, which its style sheet sets when it is first shown, excepted).
    void _dinNou()
    {
        m_masurat = false;
        // The scroll bar the new rows need narrows the viewport now, which shares the width out.
        kit::randuriAsezateAcum(m_view);
        _aplica();
    }

    // The widths in `font`, kept while the table lives: a search's rows mostly repeat texts
    // already measured.
    LatimiFont &_latimi(const QFont &font) { return m_latimi->pentru(font); }

    // The width a column's texts take: its heading's longest word (a heading wraps) and its
    // widest value among the rows from `deLa` to `panaLa`, with the cell's padding; the heading
    // only with the first rows.
    int _nevoie(int coloana, int deLa, int panaLa, int vazute)
    {
        int w = 0;
        if (deLa == 0) {
            QFont fa = m_view->horizontalHeader()->font();
            fa.setBold(true);
            fa.setPointSizeF(11.5);
            LatimiFont &antet = _latimi(fa);
            for (const QString &cuvant : m_model->coloane().at(coloana).titlu.split(u' ', Qt::SkipEmptyParts))
                w = std::max(w, antet.avans(cuvant) + 18);
        }
        const QFont fontView = m_view->font();
        // The rows' texts by the font they are painted in: its own resolved over the view's, as
        // the delegate does, or a pill's, which the pill's padding surrounds too; a text beside
        // an icon has the icon's room less (as the style lays it beside: its width, the view's
        // icon size at most, and a margin a side). A column has one or two.
        struct Texte
        {
            LatimiFont *latimi;
            int spatiu;
            QList<QString> lista;
            qsizetype vazute = 0;
        };
        std::vector<Texte> texte;
        for (int r = deLa; r < panaLa; ++r) {
            const QModelIndex i = m_model->index(r, coloana);
            const bool pastila = i.data(kRolPastila).isValid();
            const QVariant font = i.data(Qt::FontRole);
            LatimiFont *l = &_latimi(pastila ? fontPastila(fontView)
                                     : font.isValid() ? font.value<QFont>().resolve(fontView)
                                                      : fontView);
            int spatiu = pastila ? kSpatiuPastila : kSpatiuText;
            if (!pastila)
                spatiu += _locIcoana(i.data(Qt::DecorationRole));
            auto it = std::find_if(texte.begin(), texte.end(),
                                   [l, spatiu](const Texte &t) { return t.latimi == l && t.spatiu == spatiu; });
            if (it == texte.end()) {
                texte.push_back({l, spatiu, {}});
                it = std::prev(texte.end());
                it->lista.reserve(panaLa - deLa);
            }
            it->lista.append(i.data(Qt::DisplayRole).toString());
            if (r < vazute && !pastila)
                it->vazute = it->lista.size();
        }
        for (const Texte &t : texte)
            w = std::max(w, t.latimi->maxim(t.lista, t.vazute) + t.spatiu);
        return w;
    }

    // The width an icon takes beside a cell's text: none without one.
    int _locIcoana(const QVariant &decoratie) const
    {
        if (decoratie.userType() != QMetaType::QIcon)
            return 0;
        const QIcon icoana = decoratie.value<QIcon>();
        if (icoana.isNull())
            return 0;
        const QStyle *stil = m_view->style();
        const int mic = stil->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
        const QSize maxim = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(mic, mic);
        const int margine = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        return std::min(maxim.width(), icoana.actualSize(maxim).width()) + 2 * margine;
    }

    // The rows measured: the first ones, and of them those the first frame may show, whose
    // measured lines their cells draw (the bars above the table still settle after a reply, its
    // window's height bounds them).
    int _randuriMasurate() const { return std::min(m_model->rowCount(), 50); }
    int _randuriVazute() const
    {
        const int vazute = std::max(m_view->viewport()->height(), m_view->window()->height())
                               / std::max(1, m_view->verticalHeader()->defaultSectionSize())
                           + 1;
        return std::min(vazute, _randuriMasurate());
    }

    // The fixed columns' widths by their needs, and what the flex columns may take from them.
    struct Fixe
    {
        QList<int> latimi;
        int total = 0;
        int cedabil = 0;   // all the fixed columns together can give back
    };
    Fixe _fixe() const
    {
        const QList<Coloana> &coloane = m_model->coloane();
        Fixe f;
        f.latimi.fill(0, coloane.size());
        for (qsizetype i = 0; i < coloane.size(); ++i) {
            const Coloana &c = coloane[i];
            if (c.flex > 0)
                continue;
            f.latimi[i] = c.titlu.isEmpty() ? c.latime : std::max(c.latime, std::min(m_nevoi[i], 2 * c.latime));
            f.total += f.latimi[i];
            if (!c.titlu.isEmpty())
                f.cedabil += std::max(0, f.latimi[i] - std::max(40, m_nevoi[i]));
        }
        return f;
    }

    int _sumaFlex() const
    {
        int suma = 0;
        const QList<Coloana> &coloane = m_model->coloane();
        for (qsizetype i = 0; i < coloane.size(); ++i)
            if (coloane[i].flex > 0)
                suma += std::max(60, m_nevoi[i]);
        return suma;
    }

    // The flex columns' rows out of sight, measured only while their needs can still change
    // the widths: once those needs pass the width the fixed columns leave and all they can give
    // back (`prag`), every fixed column gives back all it can and the widths come out the same
    // whatever more the flex texts need. The rows in sight of a starved table (names,
    // addresses) mostly decide alone.
    void _masoaraRestulFlex(int prag)
    {
        const int randuri = _randuriMasurate();
        if (m_flexMasurate >= randuri || _sumaFlex() >= prag)
            return;
        const QList<Coloana> &coloane = m_model->coloane();
        for (qsizetype i = 0; i < coloane.size(); ++i)
            if (coloane[i].flex > 0)
                m_nevoi[i] = std::max(m_nevoi[i], _nevoie(int(i), m_flexMasurate, randuri, 0));
        m_flexMasurate = randuri;
    }

    void _masoara()
    {
        const QFont fontView = m_view->font();
        const QFont fontAntet = m_view->horizontalHeader()->font();
        if (m_masurat && fontView == m_fontView && fontAntet == m_fontAntet)
            return;
        m_fontView = fontView;
        m_fontAntet = fontAntet;
        const QList<Coloana> &coloane = m_model->coloane();
        const int n = int(coloane.size());
        const int randuri = _randuriMasurate();
        const int vazute = _randuriVazute();
        m_nevoi.resize(n);
        // The flex columns over the rows in sight only: _masoaraRestulFlex reads the rest if need be.
        for (int i = 0; i < n; ++i)
            m_nevoi[i] = _nevoie(i, 0, coloane[i].flex > 0 ? vazute : randuri, vazute);
        m_masurat = true;
        m_flexMasurate = vazute;
    }

    void _aplica()
    {
        const QList<Coloana> &coloane = m_model->coloane();
        const int n = int(coloane.size());
        _masoara();
        const QList<int> &nevoi = m_nevoi;
        const Fixe fixe = _fixe();
        const int vedere = m_view->viewport()->width();
        _masoaraRestulFlex(vedere - fixe.total + fixe.cedabil);
        QList<int> latimi = fixe.latimi;
        int fix = fixe.total, flex = 0;
        const int nevoieFlex = _sumaFlex();
        for (int i = 0; i < n; ++i)
            flex += coloane[i].flex;
        int lipsa = nevoieFlex - (vedere - fix);
        for (int i = 0; i < n && lipsa > 0; ++i) {
            const Coloana &c = coloane[i];
            if (c.flex > 0 || c.titlu.isEmpty())
                continue;
            const int cedat = std::min(lipsa, std::max(0, latimi[i] - std::max(40, nevoi[i])));
            latimi[i] -= cedat;
            fix -= cedat;
            lipsa -= cedat;
        }
        const int ramas = std::max(0, vedere - fix);
        QHeaderView *antet = m_view->horizontalHeader();
        bool schimbat = false;
        {
            // The view answers each width from a timer that would paint the table once more
            // after a pending frame: the widths are set together and answered once, now.
            const QSignalBlocker tacut(antet);
            for (int i = 0; i < n; ++i) {
                const Coloana &c = coloane[i];
                const int w = c.flex > 0 ? std::max(60, flex > 0 ? ramas * c.flex / flex : 0) : latimi[i];
                schimbat = schimbat || antet->sectionSize(i) != w;
                antet->resizeSection(i, w);
            }
        }
        if (schimbat) {
            QMetaObject::invokeMethod(m_view, "updateGeometries");
            m_view->viewport()->update();
        }
    }

    QTableView *m_view;
    QObject *m_viewport;
    ModelRecorduri *m_model;
    std::shared_ptr<LatimiTabel> m_latimi;
    QList<int> m_nevoi;
    QFont m_fontView;
    QFont m_fontAntet;
    bool m_masurat = false;
    int m_flexMasurate = 0;   // the flex columns' rows measured, from the first
};

// The faces and letters of what a table paints (its cells plain, bold and half-bold, the e-mail
// messages' smaller lines, the pills, the headings) load while the tab's request runs, not in
// the first frame after its reply. Drawn in the grey form a widget draws in, a letter at each
// quarter pixel it may start at.
void incarcaLitereAdminTabel(QTableView *view)
{
    static const QString litere = u"0123456789-./,:;·@()%+↑↓…—„” aăâbcdefghiîjklmnopqrsștțuvwxyz"
                                  u"AĂÂBCDEFGHIÎJKLMNOPQRSȘTȚUVWXYZ"_s;
    view->ensurePolished();
    view->horizontalHeader()->ensurePolished();
    const QFont font = view->font();
    QList<QFont> fonturi{font};
    for (const QFont::Weight greutate : {QFont::Bold, QFont::DemiBold}) {
        fonturi.append(font);
        fonturi.last().setWeight(greutate);
    }
    for (const qreal puncte : {11.5, 11.0}) {
        fonturi.append(font);
        fonturi.last().setPointSizeF(puncte);
    }
    fonturi.append(font);
    fonturi.last().setPointSizeF(11);
    fonturi.last().setWeight(QFont::DemiBold);
    fonturi.append(view->horizontalHeader()->font());
    fonturi.last().setBold(true);
    fonturi.last().setPointSizeF(11.5);
    kit::incarcaLitereCelule(fonturi, litere);
    // The column widths add the numbers' advances up: each font's are read now too.
    for (const QFont &f : std::as_const(fonturi))
        kit::AvansuriCaractere(f).avansExact(u"0");
}

} // namespace

void setPastilePastrate(bool da)
{
    g_pastilePastrate = da;
}

void setFonduriPastrate(bool da)
{
    g_fonduriPastrate = da;
}

LatimiFont::LatimiFont(const QFont &font) : m_caractere(font), m_fm(font) {}

int LatimiFont::avans(const QString &text)
{
    return _avans(text, false);
}

int LatimiFont::_avans(const QString &text, bool asezat)
{
    if (const auto gasit = m_texte.constFind(text); gasit != m_texte.constEnd())
        return *gasit;
    if (m_texte.size() >= 4000)
        m_texte.clear();
    int w = 0;
    // Plain Latin text on a line of its own is as wide as the font measures it.
    if (const std::optional<int> exact = m_caractere.avansExact(text)) {
        w = *exact;
    } else if (asezat && !text.isEmpty() && m_caractere.avansMaxim(text)) {
        auto asezare = std::make_shared<QTextLayout>();
        const QTextLine linie = kit::asezaPeOLinie(*asezare, text, font());
        w = linie.isValid() ? qRound(linie.horizontalAdvance()) : 0;
        if (m_asezari.size() >= 4000)
            m_asezari.clear();
        m_asezari.insert(text, std::move(asezare));
    } else {
        w = m_fm.horizontalAdvance(text);
    }
    m_texte.insert(text, w);
    return w;
}

int LatimiFont::maxim(const QList<QString> &texte, qsizetype asezate)
{
    int cel = 0;
    // The texts not measured yet that might be wider than the widest measured, by their bound,
    // with their place.
    struct Poate
    {
        int limita;
        qsizetype i;
    };
    std::vector<Poate> poate;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QString &text = texte[i];
        if (text.isEmpty())
            continue;
        if (const auto gasit = m_texte.constFind(text); gasit != m_texte.constEnd()) {
            cel = std::max(cel, *gasit);
            continue;
        }
        // Numbers, codes and dates add up exactly; the rest is bounded, then laid out.
        const std::optional<int> limita = m_caractere.avansMaxim(text);
        if (!limita || m_caractere.avansExact(text))
            cel = std::max(cel, _avans(text, i < asezate));
        else if (*limita > cel)
            poate.push_back({*limita, i});
    }
    std::sort(poate.begin(), poate.end(), [](const Poate &a, const Poate &b) { return a.limita > b.limita; });
    for (const Poate &p : poate) {
        if (p.limita <= cel)
            break;
        cel = std::max(cel, _avans(texte[p.i], p.i < asezate));
    }
    return cel;
}

ModelRecorduri::ModelRecorduri(QList<Coloana> coloane, QObject *parent)
    : QAbstractTableModel(parent), m_coloane(std::move(coloane))
{
}

void ModelRecorduri::setRanduri(QList<QJsonObject> surse, QList<int> pozitii)
{
    beginResetModel();
    m_surse = std::move(surse);
    m_pozitii = std::move(pozitii);
    endResetModel();
}

void ModelRecorduri::setSortare(const QString &cheie, bool descrescator)
{
    m_sortare = cheie;
    m_descrescator = descrescator;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_coloane.size()) - 1);
}

void ModelRecorduri::setTitlu(int coloana, const QString &titlu)
{
    if (coloana < 0 || coloana >= m_coloane.size() || m_coloane[coloana].titlu == titlu)
        return;
    m_coloane[coloana].titlu = titlu;
    Q_EMIT headerDataChanged(Qt::Horizontal, coloana, coloana);
}

int ModelRecorduri::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_pozitii.size());
}

int ModelRecorduri::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_coloane.size());
}

QVariant ModelRecorduri::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pozitii.size() || index.column() >= m_coloane.size())
        return {};
    const Coloana &c = m_coloane[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.aliniere);
    if (!c.celula)
        return {};
    QVariant v = c.celula(record(index.row()), index.row(), role);
    if (role == Qt::ForegroundRole && v.canConvert<QColor>())
        return QBrush(v.value<QColor>());
    return v;
}

QVariant ModelRecorduri::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_coloane.size())
        return {};
    const Coloana &c = m_coloane[section];
    if (role == Qt::DisplayRole) {
        if (!c.sortare.isEmpty() && c.sortare == m_sortare)
            return QString(c.titlu + (m_descrescator ? u" ↓"_s : u" ↑"_s));
        return c.titlu;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.aliniere);
    return {};
}

QStringList liniiAntet(const QString &text, const QFontMetrics &fm, int latime)
{
    const QStringList cuvinte = text.split(u' ', Qt::SkipEmptyParts);
    QString prima;
    qsizetype i = 0;
    for (; i < cuvinte.size(); ++i) {
        const QString cuUrmatorul = prima.isEmpty() ? cuvinte.at(i) : prima + u' ' + cuvinte.at(i);
        if (!prima.isEmpty() && fm.horizontalAdvance(cuUrmatorul) > latime)
            break;
        prima = cuUrmatorul;
    }
    QStringList linii{fm.elidedText(prima, Qt::ElideRight, latime)};
    if (i < cuvinte.size())
        linii.append(fm.elidedText(cuvinte.mid(i).join(u' '), Qt::ElideRight, latime));
    return linii;
}

QTableView *tabel(ModelRecorduri *model, int inaltimeRand, int tooltipMs, const QString &nume, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(nume);
    view->setHorizontalHeader(new AntetAdminTabel(view));
    view->setModel(model);
    model->setParent(view);
    auto latimi = std::make_shared<LatimiTabel>();
    view->setItemDelegate(new DelegatAdminTabel(latimi, view));
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setShowGrid(false);
    view->setWordWrap(true);
    view->setTextElideMode(Qt::ElideRight);
    view->setAlternatingRowColors(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(inaltimeRand);
    QHeaderView *h = view->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setHighlightSections(false);
    h->setSectionsClickable(true);
    view->setStyleSheet(u"QTableView{background:white;alternate-background-color:#F5F7FA;border:none;font-size:12pt;}"
                        u"QTableView::item{border-bottom:1px solid #EEEEEE;padding:0 6px;}"
                        u"QHeaderView::section{background:#0D47A1;color:white;font-weight:bold;font-size:11.5pt;"
                        u"border:none;padding:0 6px;}"_s);
    new LatimiAdminTabel(view, model, std::move(latimi));
    // Its viewport shows the style sheet's white, its palette's base colour.
    kit::fondPropriu(view);
    kit::tooltipIntarziat(view, tooltipMs);
    incarcaLitereAdminTabel(view);
    return view;
}

void sorteazaLaClicAntet(QTableView *view, ModelRecorduri *model, QObject *context,
                         std::function<void(const QString &)> sorteaza)
{
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, context,
                     [model, sorteaza = std::move(sorteaza)](int col) {
                         const QString cheie = model->coloane().value(col).sortare;
                         if (!cheie.isEmpty())
                             sorteaza(cheie);
                     });
}

QLabel *eticheta(const QString &text, const QColor &culoare, QWidget *parent)
{
    QLabel *l = kit::textSimplu(text, parent, QString(), u"chipRezumat"_s);
    kit::insignaInCuloare(l, culoare);
    l->setWordWrap(false);
    return l;
}

EticheteRezumat::EticheteRezumat(QWidget *rand, const QList<QColor> &culori) : m_rand(rand)
{
    _fa(culori);
}

void EticheteRezumat::_fa(const QList<QColor> &culori)
{
    for (QLabel *l : std::as_const(m_etichete)) {
        l->hide();
        m_rand->layout()->removeWidget(l);
        l->deleteLater();
    }
    m_etichete.clear();
    m_culori = culori;
    for (const QColor &c : culori) {
        QLabel *l = eticheta(QString(), c, m_rand);
        l->hide();
        m_rand->layout()->addWidget(l);
        // Styled now, not in the frame that first shows it.
        l->ensurePolished();
        m_etichete.append(l);
    }
}

void EticheteRezumat::arata(const QStringList &texte, const QList<QColor> &culori)
{
    QList<int> locuri(m_etichete.size(), -1);
    qsizetype j = 0;
    for (qsizetype i = 0; i < culori.size(); ++i) {
        while (j < m_culori.size() && m_culori[j] != culori[i])
            ++j;
        if (j == m_culori.size()) {
            _fa(culori);
            arata(texte, culori);
            return;
        }
        locuri[j++] = int(i);
    }
    for (qsizetype k = 0; k < m_etichete.size(); ++k) {
        QLabel *l = m_etichete[k];
        l->setText(locuri[k] >= 0 ? texte.value(locuri[k]) : QString());
        l->setVisible(locuri[k] >= 0);
    }
}

QToolButton *optiune(const QString &text, const QString &icon, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(text);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!icon.isEmpty())
        b->setIcon(kit::pictograma(icon, QColor(0x15, 0x65, 0xC0), 18));
    kit::varianta(b, kit::Varianta::cip);
    return b;
}

QToolButton *butonIcon(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(icon, QColor(0x15, 0x65, 0xC0), 20));
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

ComutatorScop comutatorScop(const QString &numeClasa, QWidget *parent, std::function<void(bool)> alege)
{
    ComutatorScop c;
    c.widget = new QWidget(parent);
    auto *s = new QHBoxLayout(c.widget);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    c.clasa = optiune(numeClasa.isEmpty() ? u"Clasa (alegeți sus)"_s : numeClasa, u"groups"_s, u"scopClasa"_s, c.widget);
    c.unitate = optiune(u"Toată unitatea"_s, u"apartment"_s, u"scopUnitate"_s, c.widget);
    auto *grup = new QButtonGroup(c.widget);
    grup->addButton(c.clasa);
    grup->addButton(c.unitate);
    s->addWidget(c.clasa);
    s->addWidget(c.unitate);
    QObject::connect(c.clasa, &QToolButton::clicked, c.widget, [alege] { alege(false); });
    QObject::connect(c.unitate, &QToolButton::clicked, c.widget, [alege] { alege(true); });
    return c;
}

void ComutatorScop::arata(bool loading, bool areClasa, bool toataUnitatea) const
{
    clasa->setEnabled(!loading && areClasa);
    unitate->setEnabled(!loading);
    clasa->setChecked(!toataUnitatea);
    unitate->setChecked(toataUnitatea);
}

ButoaneBara adaugaButoaneBara(QLayout *layout, QWidget *bara, const ActiuniBara &actiuni)
{
    ButoaneBara b;
    b.excel = new QToolButton(bara);
    b.excel->setObjectName(u"excel"_s);
    b.excel->setText(u"Excel"_s);
    b.excel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The theme's outlined and text looks, as tall as the drop-downs beside them (they were
    // the platform's grey boxes of half that height).
    kit::varianta(b.excel, kit::Varianta::contur);
    b.excel->setMinimumHeight(40);
    layout->addWidget(b.excel);
    b.reincarca = butonIcon(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara);
    layout->addWidget(b.reincarca);
    b.legenda = new QToolButton(bara);
    b.legenda->setObjectName(u"ceInseamna"_s);
    b.legenda->setText(u"Ce înseamnă stările?"_s);
    kit::varianta(b.legenda, kit::Varianta::text);
    b.legenda->setMinimumHeight(40);
    layout->addWidget(b.legenda);
    QObject::connect(b.excel, &QToolButton::clicked, bara, actiuni.excel);
    QObject::connect(b.reincarca, &QToolButton::clicked, bara, actiuni.reincarca);
    QObject::connect(b.legenda, &QToolButton::clicked, bara, actiuni.legenda);
    return b;
}

void arataButoaneBara(const ButoaneBara &butoane, bool loading, bool exporting, bool areDate, bool areStari)
{
    butoane.excel->setEnabled(!exporting && !loading && areDate);
    butoane.excel->setIcon(exporting ? kit::pictograma(u"hourglass_top"_s, QColor(0x75, 0x75, 0x75), 18)
                                     : kit::pictograma(u"download"_s, QColor(0x2E, 0x7D, 0x32), 18));
    butoane.reincarca->setEnabled(!loading);
    butoane.legenda->setEnabled(areStari);
}

void vederi(QToolButton **butoane, const QStringList &nume, QHBoxLayout *layout, std::function<void(int)> alege)
{
    QWidget *bara = layout->parentWidget();
    auto *grup = new QButtonGroup(bara);
    for (int i = 0; i < nume.size(); ++i) {
        butoane[i] = optiune(QString(), QString(), nume.at(i), bara);
        grup->addButton(butoane[i]);
        QObject::connect(butoane[i], &QToolButton::clicked, bara, [alege, i] { alege(i); });
        layout->addWidget(butoane[i]);
    }
}

// The bars' and the summary's inset from the window's edges.
constexpr int kMargineBara = 8;

SubBara subBara(QVBoxLayout *layout, QWidget *tab, QToolButton **butoane, const QStringList &nume,
                std::function<void(int)> alege)
{
    SubBara b;
    b.rezumat = randRezumat(tab);
    layout->addWidget(b.rezumat);
    b.progres = baraOcupat(tab);
    layout->addWidget(b.progres);
    b.bara = new QWidget(tab);
    b.layout = new QHBoxLayout(b.bara);
    b.layout->setContentsMargins(kMargineBara, 4, kMargineBara, 4);
    vederi(butoane, nume, b.layout, std::move(alege));
    return b;
}

FiltruAles filtruAles(const QString &numeText, const QString &sfatAnulare, const QString &numeAnulare,
                      std::function<void()> anuleaza, QWidget *parent)
{
    FiltruAles f;
    f.widget = new QWidget(parent);
    auto *l = new QHBoxLayout(f.widget);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    f.text = new QToolButton(f.widget);
    f.text->setObjectName(numeText);
    kit::insignaInCuloare(f.text, QColor(0x15, 0x65, 0xC0));
    l->addWidget(f.text);
    QToolButton *anulare = butonIcon(u"cancel"_s, sfatAnulare, numeAnulare, f.widget);
    QObject::connect(anulare, &QToolButton::clicked, f.widget, std::move(anuleaza));
    l->addWidget(anulare);
    return f;
}

QLineEdit *cautare(const QString &sugestie, std::function<void(const QString &)> laText, QWidget *parent)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(u"cautare"_s);
    camp->setFixedWidth(260);
    camp->setClearButtonEnabled(true);
    if (!sugestie.isEmpty())
        camp->setPlaceholderText(sugestie);
    camp->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    QObject::connect(camp, &QLineEdit::textChanged, parent, std::move(laText));
    return camp;
}

PaginaEroare paginaEroare(QWidget *parent, std::function<void()> reincearca)
{
    auto *pagina = new QWidget(parent);
    auto *ev = new QVBoxLayout(pagina);
    ev->addStretch(1);
    QLabel *text = kit::textSimplu(QString(), pagina, u"color:#B71C1C;"_s, u"eroare"_s);
    text->setAlignment(Qt::AlignCenter);
    ev->addWidget(text);
    QPushButton *buton = admin_ui::butonContur(u"Reîncearcă"_s, u"reincearca"_s, u"refresh"_s,
                                               QColor(0x15, 0x65, 0xC0), pagina);
    QObject::connect(buton, &QPushButton::clicked, pagina, std::move(reincearca));
    ev->addWidget(buton, 0, Qt::AlignHCenter);
    ev->addStretch(1);
    return {pagina, text};
}

CorpVederi corpVederi(QWidget *parent, std::function<void()> reincearca)
{
    CorpVederi corp;
    corp.stiva = new QStackedWidget(parent);
    corp.stiva->setObjectName(u"corp"_s);
    const PaginaEroare eroare = paginaEroare(corp.stiva, std::move(reincearca));
    corp.eroare = eroare.text;
    corp.stiva->addWidget(eroare.pagina);
    return corp;
}

bool CorpVederi::arata(const std::optional<QString> &textEroare, int vedere) const
{
    if (textEroare) {
        eroare->setText(*textEroare);
        stiva->setCurrentIndex(0);
        return false;
    }
    stiva->setCurrentIndex(1 + vedere);
    return true;
}

void sorteaza(QString &sortare, bool &descrescator, const QString &coloana, bool descrescatorLaPrimulClic)
{
    if (coloana == sortare) {
        descrescator = !descrescator;
    } else {
        sortare = coloana;
        descrescator = descrescatorLaPrimulClic;
    }
}

kit::FlowLayout *fluxBara(QWidget *bara)
{
    auto *flux = new kit::FlowLayout(bara, 6);
    flux->setContentsMargins(kMargineBara, 4, kMargineBara, 4);
    return flux;
}

QWidget *randRezumat(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"rezumat"_s);
    auto *flux = new kit::FlowLayout(w, 6);
    flux->setContentsMargins(kMargineBara, 0, kMargineBara, 0);
    return w;
}

QProgressBar *baraOcupat(QWidget *parent)
{
    auto *p = new QProgressBar(parent);
    p->setObjectName(u"progres"_s);
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedHeight(3);
    // Hidden, it keeps its room: what lies under it does not move up when a load ends, nor down
    // at the next, and the table is not laid out and painted again for it.
    QSizePolicy politica = p->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    p->setSizePolicy(politica);
    return p;
}

QDialog *legenda(const QString &titlu, const QString &intro, const QList<RandLegenda> &randuri, QWidget *parent)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"legenda"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    d->resize(620, 520);
    auto *root = new QVBoxLayout(d);
    root->addWidget(kit::textSimplu(titlu, d, u"font-size:16pt;font-weight:600;"_s));
    auto *zona = new QScrollArea(d);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    auto *col = new QVBoxLayout(interior);
    col->addWidget(kit::textSimplu(intro, interior, u"color:#616161;font-size:13pt;"_s, u"introLegenda"_s));
    for (const RandLegenda &r : randuri) {
        auto *rand = new QWidget(interior);
        rand->setObjectName(u"randLegenda"_s);
        auto *h = new QHBoxLayout(rand);
        h->setContentsMargins(0, 8, 0, 0);
        if (!r.cod.isEmpty()) {
            QLabel *cod = kit::textSimplu(r.cod, rand, u"font-weight:bold;font-size:15pt;"_s, u"codLegenda"_s);
            cod->setFixedWidth(28);
            h->addWidget(cod, 0, Qt::AlignTop);
        }
        auto *v = new QVBoxLayout;
        v->addWidget(kit::textSimplu(r.eticheta, rand, u"font-weight:bold;color:%1;"_s.arg(r.culoare.name()),
                                    u"etichetaLegenda"_s));
        v->addWidget(kit::textSimplu(r.explicatie, rand, u"font-size:13pt;"_s, u"explicatieLegenda"_s));
        h->addLayout(v, 1);
        col->addWidget(rand);
    }
    col->addStretch(1);
    zona->setWidget(interior);
    root->addWidget(zona, 1);
    auto *box = kit::subsolDialog(d);
    QPushButton *ok = box->addButton(u"Am înțeles"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"amInteles"_s);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    root->addWidget(box);
    d->open();
    return d;
}

namespace {

QCoro::Task<> salveazaXlsxAdmin(TabAdmin *tab, platform::FileDialogs *dialoguri,
                                std::function<QCoro::Task<QByteArray>()> cerere, std::function<QString()> numePropus)
{
    QPointer<TabAdmin> self(tab);
    try {
        const QByteArray octeti = co_await cerere();
        if (!self)
            co_return;
        const QStringList filtre{u"Registre de calcul (*.xlsx)"_s};
        QString cale = co_await dialoguri->saveAsAsync(tab, u"Salvează"_s, numePropus(), filtre);
        if (!self || cale.isEmpty())
            co_return;
        cale = admin_rapoarte::cuXlsx(cale);
        platform::saveToFile(cale, octeti);
        const kit::SnackBar *bara = kit::anuntaSalvat(tab, cale, {.fond = admin_ui::kVerde});
        Q_EMIT tab->mesaj(bara->text());
    } catch (const std::exception &e) {
        if (self)
            tab->_snack(u"Excel: "_s + faraExceptie(mesajEroare(e)), QColor(0xB7, 0x1C, 0x1C));
    }
}

} // namespace

void incarcaLaPornire(TabAdmin *tab, std::function<QCoro::Task<>()> incarca)
{
    QPointer self(tab);
    QTimer::singleShot(0, tab, [self, incarca = std::move(incarca)] {
        if (!self)
            return;
        kit::ruleazaFundal(incarca());
        // While that first request runs: the letters of the bars' chips, buttons and summary,
        // whose texts its reply sets.
        kit::incarcaLitereWidgeturi(self);
    });
}

QCoro::Task<> incarca(TabAdmin *tab, kit::CereriNoi &cereri, bool &loading, std::optional<QString> &eroare,
                      std::function<void()> redraw, QCoro::Task<QJsonObject> cerere,
                      std::function<void(const QJsonObject &)> citeste)
{
    loading = true;
    eroare.reset();
    redraw();
    // A failure's text as the server's message, without the exception's name.
    auto sarcina = cereri.asteapta(tab, std::move(cerere), citeste,
                                   [&eroare](const QString &text) { eroare = faraExceptie(text); });
    if (!co_await std::move(sarcina))
        co_return;
    loading = false;
    redraw();
    // The summary, the chips and the table take their places before a pending frame paints them.
    kit::aseazaAcum(tab, tab);
    Q_EMIT tab->incarcat();
}

QCoro::Task<> salveazaXlsx(TabAdmin *tab, platform::FileDialogs *dialoguri, std::function<void(bool)> ocupat,
                           std::function<QCoro::Task<QByteArray>()> cerere, std::function<QString()> numePropus)
{
    QPointer<TabAdmin> self(tab);
    ocupat(true);
    co_await salveazaXlsxAdmin(tab, dialoguri, std::move(cerere), std::move(numePropus));
    if (self)
        ocupat(false);
}

} // namespace admin_tabel
