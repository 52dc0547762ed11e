/*
 * Shows a report of a chosen kind and period as a table with a fixed header, a totals strip and a
 * search, and saves it as an Excel workbook. The shared base awaits _citeste, gives the answer to
 * _primit or keeps the failure's text, then has _redeseneaza build a page that _arata puts in
 * place. ProiecteSituatii loads the periods first and makes a TabelSituatie for the chosen one,
 * which loads its own rows. The rows, header and totals are built from one shared
 * TabelSituatieDate. A search changes the visible list inside that object, so actualizeaza has to
 * follow it before the view shows the result.
 */
#include "screens/contabilitate/proiecte_situatii.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/segmente.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruSituatii(0x15, 0x65, 0xC0);

// At most two lines in the width, the rest cut with an ellipsis.
QString douaLiniiSituatii(const QFontMetrics &fm, const QString &text, int latime)
{
    // The limit is a height of two line spacings, so the font set on the painter has to be the one
    // passed in here.
    const QRect doua(0, 0, latime, fm.lineSpacing() * 2);
    if (fm.boundingRect(doua, Qt::TextWordWrap, text).height() <= doua.height())
        return text;
    // First guess: the length of two lines, less four average characters for the room that word
    // wrap leaves unused at the end of the first. At a width of 100 and an average of 6 that is
    // 200 - 24 = 176 pixels.
    QString t = fm.elidedText(text, Qt::ElideRight, latime * 2 - fm.averageCharWidth() * 4);
    // Wrapping can still need a third line. Each pass drops the ellipsis with the character before
    // it and puts the ellipsis back, so "Contract…" becomes "Contrac…". The size test ends the
    // loop at a lone ellipsis when the width is too small for anything.
    while (t.size() > 1 && fm.boundingRect(doua, Qt::TextWordWrap, t).height() > doua.height())
        t = t.left(t.size() - 2) + u'…';
    return t;
}

} // namespace

// The rows shown: the number among them, then the columns' cells.
class SituatieModel final : public QAbstractTableModel
{
public:
    explicit SituatieModel(std::shared_ptr<contabilitate::TabelSituatieDate> date, QObject *parent)
        : QAbstractTableModel(parent), m_date(std::move(date))
    {
    }
    void reincarca()
    {
        // A full reset, because the search swaps the visible list outside the model and no single
        // row is reported as added or removed. Without it the view would keep the old row count.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parinte = {}) const override
    {
        // A valid parent would ask for the children of a cell; a flat table has none.
        return parinte.isValid() ? 0 : static_cast<int>(m_date->_vizibile().size());
    }
    int columnCount(const QModelIndex &parinte = {}) const override
    {
        // One more than the data has, for the running number in column 0.
        return parinte.isValid() ? 0 : static_cast<int>(m_date->coloane().size()) + 1;
    }
    // Two shifts lie between the view and the data: the row goes through the visible list, the
    // column drops by one. With _vizibile() holding 4 and 9, row 1 shows "2" in column 0 and takes
    // its other cells from randuri().at(9). Both indexes must be in range, since at() does not
    // accept others.
    QString text(int rand, int coloana) const
    {
        if (coloana == 0)
            return QString::number(rand + 1);
        const QJsonObject &c = m_date->coloane().at(coloana - 1);
        const QJsonObject &r = m_date->randuri().at(m_date->_vizibile().at(rand));
        return contabilitate::textCelula(c, r.value(json::text(c, u"k")));
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        // The col > 0 test comes first because column 0 has no entry in coloane(), and at(-1) is
        // out of range.
        const bool test = col > 0 && json::text(m_date->coloane().at(col - 1), u"k") == u"test";
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), col);
        case Qt::TextAlignmentRole:
            if (col == 0)
                return int(Qt::AlignCenter);
            // Amounts go to the right so that their digits line up; TotalSituatie uses the same
            // test, which keeps a total under its figures.
            return int((contabilitate::esteSuma(m_date->coloane().at(col - 1)) ? Qt::AlignRight : Qt::AlignLeft)
                       | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The verdict is recognised by the text shown, so a change in how textCelula words it
            // would lose both the colour and the bold face.
            if (test && text(index.row(), col) == u"GREȘIT")
                return QColor(0xB7, 0x1C, 0x1C);
            if (test && text(index.row(), col) == u"CORECT")
                return QColor(0x2E, 0x7D, 0x32);
            return col == 0 ? QColor(0x75, 0x75, 0x75) : QVariant();
        case Qt::FontRole:
            // A font is returned just for a failed check. The other cells give an empty value and
            // fall back on the view's own font, set to the same 11.5 points in VedereSituatie.
            if (test && text(index.row(), col) == u"GREȘIT") {
                QFont f;
                f.setPointSizeF(11.5);
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            if (col == 0)
                return QColor(0xEE, 0xEE, 0xEE);
            // The stripes follow the visible position, not the data's index, so they still
            // alternate after a search.
            return index.row() % 2 == 1 ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white);
        default:
            return {};
        }
    }

private:
    std::shared_ptr<contabilitate::TabelSituatieDate> m_date;
};

// The header's cells, moved with the sideways scroll.
class CapSituatie final : public QWidget
{
public:
    CapSituatie(std::shared_ptr<contabilitate::TabelSituatieDate> date, QScrollBar *oriz, QWidget *parent)
        : QWidget(parent), m_celule(contabilitate::_cap(date->coloane())), m_oriz(oriz)
    {
        // The cells were worked out once from the columns and are not built again: a search
        // changes rows, never the header.
        setObjectName(u"capSituatie"_s);
        setFixedHeight(contabilitate::kInaltimeCap);
    }
    const QList<contabilitate::CelulaCap> &celule() const { return m_celule; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = font();
        f.setPointSizeF(11);
        f.setBold(true);
        p.setFont(f);
        // The scroll position is read at each paint. At 120, a cell laid out at x = 200 is drawn
        // at 80, and one pushed past the edge is clipped by the widget.
        const int dx = -m_oriz->value();
        for (const contabilitate::CelulaCap &c : m_celule) {
            const QRect r(c.x + dx, c.y, c.latime, c.inaltime);
            p.fillRect(r, QColor(0x0D, 0x47, 0xA1));
            p.setPen(Qt::white);
            // Each cell draws just its right and bottom edge, so neighbours do not double the line
            // between them.
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            const QRect text = r.adjusted(3, 0, -3, 0);
            // The text is cut for the same inner width it is drawn in; measuring with the full
            // cell could let a third line through.
            p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, douaLiniiSituatii(p.fontMetrics(), c.text, text.width()));
        }
    }

private:
    QList<contabilitate::CelulaCap> m_celule;
    QScrollBar *m_oriz;
};

// The totals of the rows shown, under them.
class TotalSituatie final : public QWidget
{
public:
    TotalSituatie(std::shared_ptr<contabilitate::TabelSituatieDate> date, QScrollBar *oriz, QWidget *parent)
        : QWidget(parent), m_date(std::move(date)), m_oriz(oriz)
    {
        setObjectName(u"totalSituatie"_s);
        setFixedHeight(contabilitate::kInaltimeRand);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xF8, 0xE1));
        p.setPen(QColor(0xFF, 0xA0, 0x00));
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setPointSizeF(11.5);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x21, 0x21, 0x21));
        // Starts past the number column, which has no total, and moves left with the scroll as the
        // header does.
        int x = contabilitate::kLatimeNr - m_oriz->value();
        for (int i = 0; i < m_date->coloane().size(); ++i) {
            const QJsonObject &c = m_date->coloane().at(i);
            // Has to be the width that VedereSituatie gives the table's column, or the totals
            // drift away from their figures a little more with each column.
            const int w = contabilitate::latimeColoana(c);
            const Qt::Alignment a = (contabilitate::esteSuma(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            // textTotal takes the data's column index, without the extra one the model adds for
            // the number.
            p.drawText(QRect(x + 4, 1, w - 8, height() - 1), a, m_date->textTotal(i));
            x += w;
        }
    }

private:
    std::shared_ptr<contabilitate::TabelSituatieDate> m_date;
    QScrollBar *m_oriz;
};

// ---- the table's view

VedereSituatie::VedereSituatie(std::shared_ptr<contabilitate::TabelSituatieDate> date, QWidget *parent)
    : QWidget(parent), m_date(std::move(date))
{
    setObjectName(u"vedereSituatie"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Made before the header and the totals, because both take its pointer; it joins the layout
    // last, at the bottom.
    m_oriz = new QScrollBar(Qt::Horizontal, this);
    m_oriz->setObjectName(u"derulareOrizontala"_s);
    m_cap = new CapSituatie(m_date, m_oriz, this);
    l->addWidget(m_cap);
    m_randuri = new QTableView(this);
    m_randuri->setObjectName(u"randuriSituatie"_s);
    m_model = new SituatieModel(m_date, m_randuri);
    m_randuri->setModel(m_model);
    QFont f = m_randuri->font();
    f.setPointSizeF(11.5);
    m_randuri->setFont(f);
    m_randuri->horizontalHeader()->hide();
    m_randuri->verticalHeader()->hide();
    // Fixed heights: the view never measures a row, and paints only those in view.
    m_randuri->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_randuri->verticalHeader()->setDefaultSectionSize(contabilitate::kInaltimeRand);
    // Columns cannot be dragged either: the header and totals work out their positions from the
    // fixed widths and would not follow a change.
    m_randuri->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_randuri->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own bar is hidden but still works out the range and moves the cells; m_oriz
    // stands in for it on screen.
    m_randuri->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_randuri->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_randuri->setSelectionMode(QAbstractItemView::NoSelection);
    m_randuri->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_randuri->setFocusPolicy(Qt::NoFocus);
    m_randuri->setWordWrap(true);
    m_randuri->setTextElideMode(Qt::ElideRight);
    m_randuri->setFrameShape(QFrame::NoFrame);
    m_randuri->setColumnWidth(0, contabilitate::kLatimeNr);
    // Data column i is view column i + 1, after the running number.
    for (int i = 0; i < m_date->coloane().size(); ++i)
        m_randuri->setColumnWidth(i + 1, contabilitate::latimeColoana(m_date->coloane().at(i)));
    l->addWidget(m_randuri, 1);
    m_total = new TotalSituatie(m_date, m_oriz, this);
    l->addWidget(m_total);
    l->addWidget(m_oriz);
    // One sideways position for the three parts, under a bar that is always there.
    QScrollBar *interior = m_randuri->horizontalScrollBar();
    // The view sets its range anew when its size or columns change, and the outer bar copies it
    // with the page step, which gives the handle its length.
    connect(interior, &QScrollBar::rangeChanged, m_oriz, [this, interior](int min, int max) {
        m_oriz->setRange(min, max);
        m_oriz->setPageStep(interior->pageStep());
    });
    // The table is moved through its hidden bar, while the header and totals merely repaint, since
    // they read m_oriz themselves.
    connect(m_oriz, &QScrollBar::valueChanged, this, [this, interior](int v) {
        interior->setValue(v);
        m_cap->update();
        m_total->update();
    });
    // The way back, for scrolling that starts in the table itself. The two connections do not
    // chase each other: setValue with the value already held emits nothing.
    connect(interior, &QScrollBar::valueChanged, m_oriz, &QScrollBar::setValue);
    // The columns plus the vertical bar, which is always on, so a wide window leaves no empty
    // strip after the last column.
    setMaximumWidth(contabilitate::latimeTabel(m_date->coloane()) + m_randuri->verticalScrollBar()->sizeHint().width());
}

VedereSituatie::~VedereSituatie() = default;

// Must be called after the data's search has run. The header is left out because it does not
// depend on the rows.
void VedereSituatie::actualizeaza()
{
    m_model->reincarca();
    m_total->update();
}

QString VedereSituatie::textCelula(int rand, int coloana) const
{
    // The row is the position among those shown, and column 0 is the running number, as in the
    // model.
    return m_model->text(rand, coloana);
}

// ---- a panel's one answer

PanouCuRaspuns::PanouCuRaspuns(QWidget *parent) : QWidget(parent)
{
    // Nothing is loaded here: the virtual methods of the derived class are not in force yet during
    // the base constructor. Each derived constructor therefore calls _redeseneaza and _incarca
    // itself.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

PanouCuRaspuns::~PanouCuRaspuns() = default;

QCoro::Task<> PanouCuRaspuns::_incarca()
{
    // The panel can be deleted while the request is on its way, for instance when another period
    // is picked. After the wait, no member may be touched before this pointer is tested.
    QPointer<PanouCuRaspuns> self(this);
    try {
        QJsonObject raspuns = co_await _citeste();
        if (!self)
            co_return;
        // Inside the try on purpose: an exception thrown while the answer is taken in also ends as
        // an error text.
        _primit(std::move(raspuns));
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = isj_admin::mesaj(std::current_exception());
    }
    // Reached after success and failure alike; the redraw tells them apart by looking at m_eroare
    // first.
    _redeseneaza();
}

void PanouCuRaspuns::_arata(QWidget *pagina)
{
    rapoarte_ui::inlocuieste(m_layout, m_continut, pagina);
}

// ---- one table

TabelSituatie::TabelSituatie(net::Query parametri, QWidget *parent)
    : PanouCuRaspuns(parent), m_parametri(std::move(parametri))
{
    setObjectName(u"tabelSituatie"_s);
    // With no answer yet this puts up the loading page, which then stays until _incarca redraws.
    _redeseneaza();
    _incarca();
}

TabelSituatie::~TabelSituatie() = default;

QCoro::Task<QJsonObject> TabelSituatie::_citeste()
{
    return ApiService::instance().contabilitateProiecteSituatie(m_parametri);
}

void TabelSituatie::_primit(QJsonObject raspuns)
{
    // Built before the answer is moved into m_raspuns, since the move leaves the parameter
    // unusable. A set m_raspuns thus also means that m_date exists.
    m_date = std::make_shared<contabilitate::TabelSituatieDate>(raspuns);
    m_raspuns = std::move(raspuns);
}

void TabelSituatie::_redeseneaza()
{
    // Three states, tested in this order: a failure, no answer yet, the table. The error comes
    // first because m_raspuns is empty after a failed request too.
    QWidget *pagina = nullptr;
    if (m_eroare) {
        pagina = rapoarte_ui::textEroare(*m_eroare, this);
    } else if (!m_raspuns) {
        pagina = kit::paginaIncarcare(this);
    } else {
        pagina = new QWidget(this);
        auto *l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto *banda = new QWidget(pagina);
        banda->setObjectName(u"bandaTabel"_s);
        kit::suprafata(banda, kit::Suprafata::alb);
        auto *bl = new QVBoxLayout(banda);
        bl->addWidget(rapoarte_ui::titluRaport(json::text(*m_raspuns, u"titlu"), banda));
        const QString explicatie = json::text(*m_raspuns, u"explicatie");
        if (!explicatie.isEmpty())
            bl->addWidget(rapoarte_ui::casetaExplicatie(explicatie, banda));
        auto *rand = new QHBoxLayout;
        m_cautare = rapoarte_ui::campCautare({}, u"Caută (unitate, proiect, contract…)"_s, banda);
        connect(m_cautare, &QLineEdit::textChanged, this, [this] { _cauta(); });
        rand->addWidget(m_cautare);
        m_numar = kit::textSimplu({}, banda, u"color:#757575;"_s);
        m_numar->setObjectName(u"numarRanduri"_s);
        m_numar->setWordWrap(false);
        rand->addWidget(m_numar);
        rand->addStretch(1);
        m_excel = new QPushButton(kit::pictograma(u"grid_on"_s, QColor(0x2E, 0x7D, 0x32), 18), u"Excel (toate rândurile)"_s, banda);
        kit::conturInCuloare(m_excel, QColor(0x2E, 0x7D, 0x32));
        m_excel->setObjectName(u"excelSituatie"_s);
        connect(m_excel, &QPushButton::clicked, this, [this] { _salveazaExcel(); });
        rand->addWidget(m_excel);
        bl->addLayout(rand);
        l->addWidget(banda);
        l->addWidget(rapoarte_ui::linieOrizontala(pagina));
        // The empty text and the table are both created and share the stretch; _cauta then shows
        // one and hides the other.
        m_niciunRand = rapoarte_ui::textCentratGri(u"Niciun rând."_s, pagina);
        m_niciunRand->setObjectName(u"niciunRand"_s);
        l->addWidget(m_niciunRand, 1);
        m_vedere = new VedereSituatie(m_date, pagina);
        l->addWidget(m_vedere, 1);
        // Comes last because it uses the search box, count, label, button and view made above. It
        // gives the fresh page its first count and visibility.
        _cauta();
    }
    _arata(pagina);
}

void TabelSituatie::_cauta()
{
    // The search runs first, as the count, the visibility and the view below all read its result.
    m_date->cauta(m_cautare->text());
    m_numar->setText(m_date->textNumar());
    const bool are = !m_date->_vizibile().isEmpty();
    m_niciunRand->setVisible(!are);
    m_vedere->setVisible(are);
    m_vedere->actualizeaza();
    // Depends on all the rows, not those found: a search without matches leaves the export
    // available. Typing during a save must not switch the button back on, hence m_salveaza.
    m_excel->setEnabled(!m_salveaza && !m_date->randuri().isEmpty());
}

QCoro::Task<> TabelSituatie::_salveazaExcel()
{
    // A second call during a save ends here, and so does one made before the table's answer has
    // come.
    if (m_salveaza || !m_raspuns)
        co_return;
    QPointer<TabelSituatie> self(this);
    m_salveaza = true;
    m_excel->setEnabled(false);
    kit::inelInButon(m_excel, true, 16, kAlbastruSituatii);
    const QString nume = contabilitate::numeFisierSituatie(json::text(*m_raspuns, u"titlu"));
    try {
        // The request carries the table's parameters but not the search text, so filtering on
        // screen does not narrow the workbook.
        const QByteArray octeti = co_await ApiService::instance().contabilitateProiecteSituatieXlsx(m_parametri);
        if (self)
            co_await rapoarte_ui::salveaza(this, octeti, u"Salvează fișierul Excel"_s, nume, u"xlsx"_s);
    } catch (...) {
        if (self)
            rapoarte_ui::mesajRosu(this, u"Excel: "_s + isj_admin::mesaj(std::current_exception()));
    }
    if (!self)
        co_return;
    // Done after success and failure alike, otherwise the button would stay locked with its ring
    // turning.
    m_salveaza = false;
    kit::inelInButon(m_excel, false, 16, kAlbastruSituatii);
    m_excel->setEnabled(!m_date->randuri().isEmpty());
}

// ---- kinds and periods

ProiecteSituatii::ProiecteSituatii(QWidget *parent) : PanouCuRaspuns(parent)
{
    setObjectName(u"proiecteSituatii"_s);
    _redeseneaza();
    _incarca();
}

ProiecteSituatii::~ProiecteSituatii() = default;

QCoro::Task<QJsonObject> ProiecteSituatii::_citeste()
{
    return ApiService::instance().contabilitateProiectePerioade();
}

void ProiecteSituatii::_primit(QJsonObject raspuns)
{
    m_perioade = std::move(raspuns);
}

void ProiecteSituatii::alegeFelul(const QString &fel)
{
    // The period is not touched: the redraw looks up the one kept for the new kind. The periods
    // already received serve for every kind, so nothing is asked again here.
    m_fel = fel;
    _redeseneaza();
}

void ProiecteSituatii::alegePerioada(const QString &valoare)
{
    // Kept per kind, so going to another kind and back returns to the period picked before.
    m_retinute.insert(m_fel, valoare);
    _redeseneaza();
}

void ProiecteSituatii::_redeseneaza()
{
    QWidget *pagina = nullptr;
    if (m_eroare) {
        pagina = rapoarte_ui::eroareCuReincercare(*m_eroare, [this] {
            // The error has to go before the redraw, or the same error page would be built again
            // instead of the loading one.
            m_eroare.reset();
            _redeseneaza();
            _incarca();
        }, this);
    } else if (!m_perioade) {
        pagina = kit::paginaIncarcare(this);
    } else {
        pagina = new QWidget(this);
        auto *l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto *banda = new QWidget(pagina);
        banda->setObjectName(u"bandaSituatii"_s);
        kit::suprafata(banda, kit::Suprafata::alb);
        auto *bl = new QHBoxLayout(banda);
        auto *feluri = new kit::Segmente(banda);
        feluri->setObjectName(u"feluri"_s);
        QStringList valori;
        // The values are listed in the order the segments are added, so a segment's index finds
        // its value.
        for (const contabilitate::Fel &f : contabilitate::feluri()) {
            feluri->adauga(f.eticheta, u"fel_"_s + f.valoare);
            valori.append(f.valoare);
        }
        // Selected before the signal is connected, so that building the page cannot itself start
        // another redraw.
        feluri->alege(int(valori.indexOf(m_fel)));
        connect(feluri, &kit::Segmente::alegere, this, [this, valori](int i) {
            const QString valoare = valori.value(i);
            // Queued because alegeFelul replaces the page that holds the very control sending this
            // signal; the change waits until its handler has returned.
            QMetaObject::invokeMethod(this, [this, valoare] { alegeFelul(valoare); }, Qt::QueuedConnection);
        });
        bl->addWidget(feluri);
        const QList<contabilitate::Perioada> perioade = contabilitate::perioade(*m_perioade, m_fel);
        // An empty option means the user has picked nothing for this kind yet. If no period comes
        // back, the list is left out and the page shows the empty text.
        const std::optional<contabilitate::Perioada> aleasa = contabilitate::perioadaAleasa(
            perioade, m_retinute.contains(m_fel) ? std::optional<QString>(m_retinute.value(m_fel)) : std::nullopt);
        if (aleasa) {
            bl->addSpacing(16);
            auto *lista = new QComboBox(banda);
            lista->setObjectName(u"perioada"_s);
            for (const contabilitate::Perioada &p : perioade) {
                lista->addItem(p.eticheta, p.valoare);
                if (p.valoare == aleasa->valoare)
                    lista->setCurrentIndex(lista->count() - 1);
            }
            // The activated signal comes from the user's choice alone, not from setCurrentIndex
            // above. The value is read at once, as the list may be gone when the queued call runs.
            connect(lista, &QComboBox::activated, this, [this, lista](int i) {
                const QString valoare = lista->itemData(i).toString();
                QMetaObject::invokeMethod(this, [this, valoare] { alegePerioada(valoare); }, Qt::QueuedConnection);
            });
            bl->addWidget(lista);
        }
        bl->addStretch(1);
        l->addWidget(banda);
        l->addWidget(rapoarte_ui::linieOrizontala(pagina));
        if (!aleasa) {
            auto *gol = rapoarte_ui::textCentratGri(u"Nicio situație trimisă de unități pentru acest fel de raport."_s, pagina);
            gol->setObjectName(u"faraPerioade"_s);
            l->addWidget(gol, 1);
        } else {
            // The same kind and period keep their table; another gives a new one that loads.
            const QString identitate = contabilitate::identitateTabel(m_fel, *aleasa);
            if (!m_tabel || m_identitate != identitate) {
                if (m_tabel)
                    m_tabel->deleteLater();
                m_tabel = new TabelSituatie(contabilitate::parametriTabel(m_fel, *aleasa), pagina);
                m_identitate = identitate;
            } else {
                // Moved to the new page before the old one is replaced, so the table keeps its
                // rows, search and scroll instead of going away with its former parent.
                m_tabel->setParent(pagina);
            }
            l->addWidget(m_tabel, 1);
            // Needed after setParent, which hides a widget.
            m_tabel->show();
        }
        // A kind without periods has no table, so the one left from the previous kind goes,
        // together with its identity.
        if (!aleasa && m_tabel) {
            m_tabel->deleteLater();
            m_tabel = nullptr;
            m_identitate.clear();
        }
    }
    _arata(pagina);
}
