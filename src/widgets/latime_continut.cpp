/*
 * Fits drop-downs and table columns to what they hold. Drop-downs get a minimum width for the open
 * list, while the closed field may shrink or cut its label. For tables, a helper object living as
 * the table's child listens to the model and the viewport, gathers their changes in a zero-length
 * timer, then measures the columns and hands the spare width to one of them.
 */
#include "widgets/latime_continut.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace kit {

namespace {

// Measures the items present at the moment of the call, so it has to run again after they change.
// The 32 is room beyond the text itself.
void listaLaCelMaiLung(QComboBox *combo)
{
    int celMaiLung = 0;
    for (int i = 0; i < combo->count(); ++i)
        celMaiLung = std::max(celMaiLung, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    if (QAbstractItemView *lista = combo->view())
        lista->setMinimumWidth(celMaiLung + 32);
}

// The shortest a drop-down gets in a crowded row: a few letters and its arrow.
constexpr int kLatimeMinimaCombo = 96;

// Lays the columns out again after the model or the view's width changed, once per turn of
// the event loop however many changes came together.
class LatimiColoane final : public QObject
{
public:
    static constexpr const char *kNume = "latimiColoane";

    // Lays out at once with whatever model is set; one set later is picked up by the next layout.
    LatimiColoane(QTableView *tabel, int coloanaLarga)
        : QObject(tabel), m_tabel(tabel), m_coloanaLarga(coloanaLarga)
    {
        setObjectName(QString::fromLatin1(kNume));
        m_amanat.setSingleShot(true);
        m_amanat.setInterval(0);
        connect(&m_amanat, &QTimer::timeout, this, &LatimiColoane::aseaza);
        tabel->viewport()->installEventFilter(this);
        tabel->horizontalHeader()->setStretchLastSection(false);
        urmaresteModelul();
        aseaza();
    }

    // Only schedules the layout and passes the event on. Starting a running timer restarts it, so
    // a burst of changes ends in one layout.
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_amanat.start();
        return QObject::eventFilter(obj, event);
    }

    // Moves the connections to the table's present model; with the same model it does nothing, so
    // signals are not connected twice.
    void urmaresteModelul()
    {
        QAbstractItemModel *model = m_tabel->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (!model)
            return;
        const auto cere = [this] { m_amanat.start(); };
        connect(model, &QAbstractItemModel::modelReset, this, cere);
        connect(model, &QAbstractItemModel::rowsInserted, this, cere);
        connect(model, &QAbstractItemModel::rowsRemoved, this, cere);
        connect(model, &QAbstractItemModel::dataChanged, this, cere);
        connect(model, &QAbstractItemModel::layoutChanged, this, cere);
        connect(model, &QAbstractItemModel::headerDataChanged, this, cere);
    }

    void aseaza()
    {
        // Replacing the table's model is not signalled here, so each layout checks for it.
        urmaresteModelul();
        QHeaderView *h = m_tabel->horizontalHeader();
        const int n = h->count();
        if (n == 0)
            return;
        QList<int> latimi(n, 0);
        int total = 0;
        int larga = m_coloanaLarga;
        int celMaiLat = -1;
        for (int i = 0; i < n; ++i) {
            if (h->isSectionHidden(i))
                continue;
            // The header ignores `resizeSection` for columns in its stretch or fit-to-contents
            // modes.
            h->setSectionResizeMode(i, QHeaderView::Interactive);
            // `QTableView` makes this method protected while its base class has it public; the
            // call is virtual, so the table's own version still runs.
            const int continut = std::max(static_cast<const QAbstractItemView *>(m_tabel)->sizeHintForColumn(i), h->sectionSizeHint(i));
            latimi[i] = continut;
            total += continut;
            // Without a named column the widest one with text is chosen, the first on a tie; if
            // none has text, the spare width stays unused.
            if (m_coloanaLarga < 0 && areText(i) && continut > celMaiLat) {
                celMaiLat = continut;
                larga = i;
            }
        }
        const int loc = m_tabel->viewport()->width();
        // Contents of 80, 200 and 60 in a viewport of 500 leave 160, so a wide middle column gets
        // 360. When the contents need more than there is, nothing shrinks.
        if (larga >= 0 && larga < n && total < loc)
            latimi[larga] += loc - total;
        for (int i = 0; i < n; ++i)
            if (!h->isSectionHidden(i))
                h->resizeSection(i, latimi.at(i));
    }

private:
    // A column whose first cells hold words (not only a mark, an icon or a number).
    bool areText(int coloana) const
    {
        const QAbstractItemModel *model = m_tabel->model();
        // Only the first 20 rows are looked at, which bounds the cost on long models.
        const int randuri = std::min(model->rowCount(), 20);
        for (int r = 0; r < randuri; ++r) {
            const QString text = model->index(r, coloana).data().toString();
            if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }))
                return true;
        }
        return false;
    }

    QTableView *m_tabel;
    int m_coloanaLarga;
    // Becomes null by itself when the model is destroyed, so no stale pointer is disconnected.
    QPointer<QAbstractItemModel> m_model;
    QTimer m_amanat;
};

} // namespace

void comboCaContinutul(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumContentsLength(0);
    // A drop-down that needs only 70 keeps 70 as its minimum; one that needs 200 may shrink to 96.
    combo->setMinimumWidth(std::min(kLatimeMinimaCombo, combo->sizeHint().width()));
    combo->setSizePolicy(QSizePolicy::Preferred, combo->sizePolicy().verticalPolicy());
    // The open list is as wide as its longest item even when the field gave way.
    listaLaCelMaiLung(combo);
}

// The preferred width comes from `minimCaractere` rather than from the items, so a long item does
// not widen the row.
ComboTaiat::ComboTaiat(QWidget *parent, int minimCaractere) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(minimCaractere);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    if (QAbstractItemView *lista = view())
        lista->setTextElideMode(Qt::ElideRight);
}

void ComboTaiat::listaCaContinutul()
{
    listaLaCelMaiLung(this);
}

void ComboTaiat::paintEvent(QPaintEvent *)
{
    // As the plain drop-down paints itself, with the label cut to the field's width.
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // With nothing chosen, the hint takes the label's place in the placeholder colour, before the
    // cutting below, so it is cut as well.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    }
    const QRect loc = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    int latime = loc.width() - 2;
    // An icon shares the field with the label and takes its width plus a gap of 4.
    if (!opt.currentIcon.isNull())
        latime -= opt.iconSize.width() + 4;
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, std::max(0, latime));
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void coloaneCaContinutul(QTableView *tabel, int coloanaLarga)
{
    // Called again (another wide column), the table keeps one layout.
    delete tabel->findChild<QObject *>(QString::fromLatin1(LatimiColoane::kNume), Qt::FindDirectChildrenOnly);
    // The table is the parent and deletes the helper along with itself.
    new LatimiColoane(tabel, coloanaLarga);
}

} // namespace kit
