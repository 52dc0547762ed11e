#include "screens/mru/mru_lucrari_date.h"

#include "core/api/api_errors.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/lucrari/date_lucrare.h"
#include "core/lucrari/lucrari_texte.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/antet_fix.h"
#include "widgets/aseaza_acum.h"
#include "widgets/bare_derulare.h"
#include "widgets/linie_separare.h"
#include "widgets/litere_celule.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/pagini_stare.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace lucrari;

namespace {

// A cell: its ground, then its text wrapped at words over the lines the row holds, the last
// one elided, in one text layout. The style's item drawing laid each visible cell's text out
// three times (its size, its place, its elision), and an ::item rule in the view's style sheet
// sent every cell through the style sheet engine. A text's layout at a cell's size is kept, so
// the many cells that repeat a text (a unit's name, a job, a date) and every repaint after a
// scroll, a hover or a search keystroke shape it once.
class DelegatDateLucrare final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Drops the kept layouts (new rows came).
    void uita() { m_asezari.clear(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        if (o.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(o.rect, o.backgroundBrush);
        const QRect t = o.rect.adjusted(kPaddingDate, 0, -kPaddingDate, 0);
        if (!o.text.isEmpty() && t.width() > 0) {
            painter->save();
            painter->setFont(o.font);
            painter->setPen(o.palette.color(o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                            QPalette::Text));
            _text(painter, t, o.font, o.text);
            painter->restore();
        }
        if (o.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect f;
            f.QStyleOption::operator=(o);
            f.rect = o.rect;
            const QWidget *w = o.widget;
            (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &f, painter, w);
        }
    }

private:
    // A text laid out in a cell: its lines, and the text of each line drawn elided (empty:
    // the line is drawn as laid out).
    struct Asezare
    {
        QTextLayout layout;
        qsizetype linii = 0;
        QStringList elidate;
    };

    const Asezare &_asezare(const QPainter *painter, const QRect &t, const QFont &font, const QString &text) const
    {
        if (!m_font || font != *m_font) {
            m_font = font;
            m_cheieFont = font.key();
        }
        const QString cheie = m_cheieFont + u'\x1f' + QString::number(t.width()) + u'x' + QString::number(t.height())
                              + u'\x1f' + QString::number(painter->device()->logicalDpiY()) + u'\x1f' + text;
        if (const auto it = m_asezari.constFind(cheie); it != m_asezari.constEnd())
            return **it;
        if (m_asezari.size() >= kAsezariMaxim)
            m_asezari.clear();
        auto a = std::make_shared<Asezare>();
        const QFontMetricsF fm(font);
        const int maxim = std::max(1, int(t.height() / fm.lineSpacing()));
        a->layout.setText(text);
        a->layout.setFont(QFont(font, painter->device()));
        a->layout.setCacheEnabled(true);
        QTextOption optiune;
        optiune.setWrapMode(QTextOption::WordWrap);
        a->layout.setTextOption(optiune);
        a->layout.beginLayout();
        bool taiat = false;
        for (QTextLine l = a->layout.createLine(); l.isValid(); l = a->layout.createLine()) {
            if (a->linii == maxim) {
                taiat = true;
                break;
            }
            l.setLineWidth(t.width());
            ++a->linii;
        }
        a->layout.endLayout();
        for (qsizetype i = 0; i < a->linii; ++i) {
            const QTextLine l = a->layout.lineAt(int(i));
            // A last line that leaves text behind, or a single word wider than the cell.
            const bool ultimaTaiata = taiat && i == a->linii - 1;
            if (ultimaTaiata || l.naturalTextWidth() > t.width()) {
                const QString rest = text.mid(l.textStart());
                a->elidate.append(fm.elidedText(ultimaTaiata ? rest : rest.left(l.textLength()), Qt::ElideRight,
                                                t.width()));
            } else {
                a->elidate.append(QString());
            }
        }
        return **m_asezari.insert(cheie, std::move(a));
    }

    void _text(QPainter *painter, const QRect &t, const QFont &font, const QString &text) const
    {
        const Asezare &a = _asezare(painter, t, font, text);
        const QFontMetricsF fm(font);
        const qreal sus = t.top() + (t.height() - fm.lineSpacing() * a.linii) / 2;
        for (qsizetype i = 0; i < a.linii; ++i) {
            const QPointF loc(t.left(), sus + fm.lineSpacing() * i);
            if (!a.elidate.at(i).isEmpty()) {
                painter->drawText(QRectF(loc, QSizeF(t.width(), fm.lineSpacing())), Qt::AlignLeft | Qt::AlignVCenter,
                                  a.elidate.at(i));
            } else {
                const QTextLine l = a.layout.lineAt(int(i));
                l.draw(painter, QPointF(t.left(), sus + fm.lineSpacing() * i - l.y()));
            }
        }
    }

    static constexpr int kPaddingDate = 6;
    // Layouts kept before starting again: a few screens of cells.
    static constexpr qsizetype kAsezariMaxim = 6000;
    mutable QHash<QString, std::shared_ptr<const Asezare>> m_asezari;
    // The cells' font and its key, written out once rather than for every cell painted.
    mutable std::optional<QFont> m_font;
    mutable QString m_cheieFont;
};

} // namespace

TabDate::TabDate(int idLucrare, QString titlu, QWidget *parent)
    : QWidget(parent), m_idLucrare(idLucrare), m_titlu(std::move(titlu)), m_model(new DateLucrareModel(this))
{
    setObjectName(u"tabDate"_s);
    m_pagini = mru_lucrari::paginiTab(this);
    QVBoxLayout *c = m_pagini.c;
    auto *unelte = new QFrame(m_pagini.continut);
    kit::suprafata(unelte, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(unelte);
    m_total = new QLabel(unelte);
    m_total->setObjectName(u"totalDate"_s);
    m_total->setStyleSheet(u"font-weight:bold;"_s);
    h->addWidget(m_total);
    m_cauta = new QLineEdit(unelte);
    m_cauta->setObjectName(u"cautaDate"_s);
    m_cauta->setFixedWidth(300);
    m_cauta->setPlaceholderText(u"Caută (unitate, nume, CNP…)"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    connect(m_cauta, &QLineEdit::textChanged, m_model, &DateLucrareModel::cauta);
    h->addWidget(m_cauta);
    h->addStretch(1);
    m_descarca = mru_lucrari::butonPlin(u"Descarcă Excel (toate rândurile)"_s, u"download"_s, AppTheme::primary, unelte);
    m_descarca->setObjectName(u"descarcaExcel"_s);
    connect(m_descarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_excel()); });
    h->addWidget(m_descarca);
    auto *reincarca = new QToolButton(unelte);
    reincarca->setObjectName(u"reincarcaDate"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 20));
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setAutoRaise(true);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    h->addWidget(reincarca);
    c->addWidget(unelte);
    m_banda = new kit::TextInfasurat(m_pagini.continut);
    m_banda->setObjectName(u"bandaLimita"_s);
    m_banda->setWordWrap(true);
    kit::suprafata(m_banda, kit::Suprafata::info);
    m_banda->setStyleSheet(u"padding:8px;"_s);
    c->addWidget(m_banda);
    auto *sep = kit::linieSeparare(m_pagini.continut);
    c->addWidget(sep);
    m_gol = mru_lucrari::textGri(u"Nicio unitate nu a trimis încă date."_s, m_pagini.continut);
    m_gol->setObjectName(u"golDate"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    c->addWidget(m_gol, 1);
    // A view over the model: rows are painted as they scroll into view, never a widget a cell.
    m_grila = new QTableView(m_pagini.continut);
    m_grila->setObjectName(u"grilaDate"_s);
    m_grila->setHorizontalHeader(new kit::AntetFix(46, m_grila));
    m_grila->setModel(m_model);
    m_grila->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grila->setSelectionMode(QAbstractItemView::NoSelection);
    m_grila->setWordWrap(true);
    m_grila->setTextElideMode(Qt::ElideRight);
    m_grila->verticalHeader()->hide();
    m_grila->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grila->verticalHeader()->setDefaultSectionSize(36);
    m_grila->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grila->horizontalHeader()->setStyleSheet(u"QHeaderView::section{font-weight:bold;font-size:12px;padding:0 6px;}"_s);
    m_grila->setStyleSheet(u"QTableView{font-size:12px;gridline-color:#EEEEEE;}"_s);
    m_grila->setItemDelegate(new DelegatDateLucrare(m_grila));
    m_grila->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grila->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grila->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    c->addWidget(m_grila, 1);
    _redeseneaza();
}

TabDate::~TabDate() = default;

void TabDate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_primaAfisare, false)) {
        kit::ruleazaFundal(_incarca());
        // The letters of the cells, the headings, the total, the search field and the button,
        // while the request runs: the page shows them all in its first frame.
        m_pagini.continut->ensurePolished();
        for (QWidget *w : std::initializer_list<QWidget *>{m_grila, m_total, m_cauta, m_descarca})
            w->ensurePolished();
        QFont titlu = m_grila->font();
        titlu.setBold(true);
        kit::incarcaLitereCelule({m_grila->font(), titlu, m_total->font(), m_cauta->font(), m_descarca->font()});
    }
}

QCoro::Task<> TabDate::_incarca()
{
    return mru_lucrari::incarcaUltimul<QJsonObject>(
        this, m_cerere, m_incarca, m_eroare,
        [id = m_idLucrare] { return ApiService::instance().mruLucrareDate(id); },
        [this](const QJsonObject &date) {
            static_cast<DelegatDateLucrare *>(m_grila->itemDelegate())->uita();
            m_date = date;
            m_model->seteaza(date);
            {
                // The view answers each width from a timer that repaints the columns after the
                // first frame; the rows are laid out and painted whole once shown instead.
                const QSignalBlocker tacut(m_grila->horizontalHeader());
                for (int i = 0; i < m_model->columnCount(); ++i)
                    m_grila->setColumnWidth(i, m_model->latime(i));
            }
            m_randuriNoi = true;
        },
        [this] { _redeseneaza(); });
}

QCoro::Task<> TabDate::_excel()
{
    QPointer<TabDate> self(this);
    m_exporta = true;
    _redeseneaza();
    QCoro::Task<> descarcare = mru_lucrari::descarcaExcel(
        this, [id = m_idLucrare] { return ApiService::instance().mruLucrareXlsx(id); },
        numeFisierDate(m_idLucrare, m_titlu));
    co_await std::move(descarcare);
    if (!self)
        co_return;
    m_exporta = false;
    _redeseneaza();
}

void TabDate::_redeseneaza()
{
    const bool eroare = m_pagini.arata(m_incarca, m_eroare, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagini.continut->setVisible(!m_incarca && !eroare && m_date);
    if (!m_date)
        return;
    m_total->setText(totalDate(*m_date));
    m_descarca->setEnabled(!m_exporta && intLucrare(m_date->value(u"total_randuri"_s)) != 0);
    m_descarca->setIcon(m_exporta ? QIcon() : kit::pictograma(u"download"_s, Qt::white, 18));
    const std::optional<QString> banda = bandaLimita(*m_date);
    m_banda->setVisible(banda.has_value());
    m_banda->setText(banda.value_or(QString()));
    const bool faraRanduri = m_date->value(u"randuri"_s).toArray().isEmpty();
    m_gol->setVisible(faraRanduri);
    m_grila->setVisible(!faraRanduri);
    // New rows are laid out now: the view leaves it to a timer after its reset, which would
    // paint the page once before it and again after.
    if (m_randuriNoi && m_grila->isVisible()) {
        m_randuriNoi = false;
        kit::aseazaAcum(m_pagini.continut, this);
        m_grila->doItemsLayout();
    }
    kit::aseazaBareleDerulare(m_grila);
}
