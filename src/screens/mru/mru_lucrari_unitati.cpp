/*
 * Shows which units have filled in a work and which have not, with a segment switch, category
 * chips, a search field, a copy to the clipboard and an Excel export. The units are loaded at the
 * first show and kept whole in the tab; filtering works on that list and asks the server for
 * nothing. Each control changes one field and calls `_redeseneaza`, which derives the whole look
 * from the fields. The table, the clipboard text and the workbook take their rows from
 * `vizibile()`, so they follow the same filters.
 */
#include "screens/mru/mru_lucrari_unitati.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/lucrari/lucrari_texte.h"
#include "platform/ui/clipboard.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/card_clic.h"
#include "widgets/delegat_celula.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/pagini_stare.h"
#include "widgets/tema.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace lucrari;

// The visible units as rows: five columns, seven on the filled segment.
class UnitatiVizibileModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Both fields change inside one reset because the number of columns may change with the rows;
    // the view then reads the model again from the start.
    void seteaza(QList<QJsonObject> unitati, bool cuTrimiteri)
    {
        beginResetModel();
        m_unitati = std::move(unitati);
        m_cuTrimiteri = cuTrimiteri;
        endResetModel();
    }
    // A valid parent has no children: the table is flat, and Qt's models ask for 0 there.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_unitati.size()); }
    // The two columns about submissions are the last ones, so the short form just stops before
    // them and the column numbers in `data` hold for both.
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : (m_cuTrimiteri ? 7 : 5); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QJsonObject &u = m_unitati.at(index.row());
        // Rows count from 0, so the first is white, the second grey, and so on by position,
        // whatever the filter left in.
        if (role == Qt::BackgroundRole)
            return QBrush(index.row() % 2 == 1 ? QColor(0xF5, 0xF7, 0xFA) : QColor(Qt::white));
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        // The place in the filtered list, not an identifier: it starts at 1 again after each
        // filter.
        case 0: return QString::number(index.row() + 1);
        case 1: {
            QString nume = json::textForm(u.value(u"unitate"_s));
            if (!esteUnu(u.value(u"valid"_s)))
                nume += u" (inactivă)"_s;
            return nume;
        }
        case 2: return json::textForm(u.value(u"siiir"_s));
        case 3: return json::textForm(u.value(u"mediu"_s));
        case 4: return etichetaCategorie(u.value(u"categorie"_s));
        case 5: return json::textForm(u.value(u"randuri"_s));
        case 6: return _dataOra(u.value(u"ultima"_s));
        default: return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const QStringList capete{u"Nr."_s,     u"Unitatea"_s, u"Cod SIIIR"_s,       u"Mediul"_s,
                                        u"Finanțare"_s, u"Rânduri"_s, u"Ultima trimitere"_s};
        // `value` gives an empty string for a section outside the list, where `at` would assert.
        return o == Qt::Horizontal && role == Qt::DisplayRole ? capete.value(s) : QVariant();
    }

private:
    QList<QJsonObject> m_unitati;
    bool m_cuTrimiteri = false;
};

// Builds the controls in their fixed order and leaves texts, counts, checks and column widths to
// `_redeseneaza`. That call must stay last, because it uses the widgets created above it.
TabUnitati::TabUnitati(int idLucrare, QString titlu, QWidget *parent)
    : QWidget(parent), m_idLucrare(idLucrare), m_titlu(std::move(titlu)), m_model(new UnitatiVizibileModel(this))
{
    setObjectName(u"tabUnitati"_s);
    // Every category starts chosen, so the chips open checked.
    for (const CategorieUnitate &c : categoriiUnitati())
        m_categorii.insert(c.cheie);
    m_pagini = mru_lucrari::paginiTab(this);
    QVBoxLayout *c = m_pagini.c;
    auto *unelte = new QFrame(m_pagini.continut);
    kit::suprafata(unelte, kit::Suprafata::alb);
    auto *u = new QVBoxLayout(unelte);
    auto *r1 = new QHBoxLayout;
    m_nuAu = new QPushButton(kit::pictograma(u"hourglass_empty"_s, AppTheme::primary, 18), {}, unelte);
    m_nuAu->setObjectName(u"segmentNuAu"_s);
    m_au = new QPushButton(kit::pictograma(u"check"_s, AppTheme::primary, 18), {}, unelte);
    m_au->setObjectName(u"segmentAu"_s);
    // The two buttons have no exclusive group; `m_segment` decides which one is checked. A click
    // on the checked one unchecks it for a moment, then the redraw checks it again.
    for (QPushButton *b : {m_nuAu, m_au}) {
        b->setCheckable(true);
        kit::varianta(b, kit::Varianta::cip);
        r1->addWidget(b);
    }
    r1->setSpacing(0);
    connect(m_nuAu, &QPushButton::clicked, this, [this] {
        m_segment = SegmentUnitati::NuAu;
        _redeseneaza();
    });
    connect(m_au, &QPushButton::clicked, this, [this] {
        m_segment = SegmentUnitati::Au;
        _redeseneaza();
    });
    r1->addSpacing(12);
    auto *cauta = new QLineEdit(unelte);
    cauta->setObjectName(u"cautaUnitatea"_s);
    cauta->setFixedWidth(260);
    cauta->setPlaceholderText(u"Caută unitatea"_s);
    cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    // Runs at each keystroke; the category counts are not computed again for it, see `_numara`.
    connect(cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_cautare = t;
        _redeseneaza();
    });
    r1->addWidget(cauta);
    m_reincarca = new QToolButton(unelte);
    m_reincarca->setObjectName(u"reincarcaUnitati"_s);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 20));
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAutoRaise(true);
    connect(m_reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    r1->addWidget(m_reincarca);
    r1->addStretch(1);
    u->addLayout(r1);
    auto *r2 = new QHBoxLayout;
    // The chips follow the order of `categoriiUnitati()`, and `_redeseneaza` pairs chip, category
    // and count by index. A chip added or left out here would shift the labels of those after it.
    for (const CategorieUnitate &cat : categoriiUnitati()) {
        auto *chip = new QPushButton(unelte);
        chip->setObjectName(u"chip_"_s + cat.cheie);
        chip->setCheckable(true);
        kit::varianta(chip, kit::Varianta::cip);
        chip->setStyleSheet(u"QPushButton{border-radius:14px;}"_s);
        // Copied for the lambda, which outlives the loop variable.
        const QString cheie = cat.cheie;
        connect(chip, &QPushButton::clicked, this, [this, cheie](bool ales) {
            if (ales)
                m_categorii.insert(cheie);
            else
                m_categorii.remove(cheie);
            _redeseneaza();
        });
        m_chipuri.append(chip);
        r2->addWidget(chip);
    }
    r2->addSpacing(12);
    m_copiaza = mru_lucrari::butonPlin(u"Copiază lista (pentru WhatsApp)"_s, u"content_copy"_s, AppTheme::primary, unelte);
    m_copiaza->setObjectName(u"copiazaLista"_s);
    connect(m_copiaza, &QPushButton::clicked, this, &TabUnitati::_copiaza);
    r2->addWidget(m_copiaza);
    m_excel = mru_lucrari::butonContur(u"Excel"_s, u"grid_on"_s, AppTheme::primary, unelte);
    m_excel->setObjectName(u"excelUnitati"_s);
    connect(m_excel, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_excel()); });
    r2->addWidget(m_excel);
    r2->addStretch(1);
    u->addLayout(r2);
    c->addWidget(unelte);
    auto *linie = new QProgressBar(m_pagini.continut);
    // An empty range makes the bar a moving busy line without a percentage.
    linie->setRange(0, 0);
    linie->setTextVisible(false);
    linie->setFixedHeight(2);
    m_linie = linie;
    c->addWidget(m_linie);
    m_banda = new QLabel(u"Lucrarea nu este încă vizibilă unităților, așa că deocamdată nimeni nu a putut-o completa."_s,
                         m_pagini.continut);
    m_banda->setObjectName(u"bandaNevizibila"_s);
    m_banda->setWordWrap(true);
    kit::suprafataCuMargine(m_banda, mru_lucrari::kGalbenPal, mru_lucrari::kGalbenPal, 0);
    m_banda->setContentsMargins(8, 8, 8, 8);
    c->addWidget(m_banda);
    m_gol = mru_lucrari::textGri({}, m_pagini.continut);
    m_gol->setObjectName(u"golUnitati"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    // This text and the table both have stretch 1, but just one of them is visible at a time, so
    // the visible one gets the whole height.
    c->addWidget(m_gol, 1);
    m_lista = new QTableView(m_pagini.continut);
    m_lista->setObjectName(u"listaUnitati"_s);
    m_lista->setModel(m_model);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setShowGrid(false);
    m_lista->setWordWrap(true);
    m_lista->verticalHeader()->hide();
    m_lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lista->verticalHeader()->setDefaultSectionSize(34);
    m_lista->horizontalHeader()->setFixedHeight(36);
    m_lista->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;padding:0 6px;"_s));
    // Two lines of 12 fit the row; a longer name ends in "…" on the second.
    kit::fontLaMarime(m_lista, 12);
    m_lista->setTextElideMode(Qt::ElideRight);
    // The text 3 px in (the style's own margin), a grey line under each cell.
    auto *celule = new kit::DelegatCelula(m_lista, 0);
    celule->setLinieJos(QColor(0xEE, 0xEE, 0xEE));
    m_lista->setItemDelegate(celule);
    c->addWidget(m_lista, 1);
    _redeseneaza();
}

TabUnitati::~TabUnitati() = default;

// `std::exchange` reads the flag and clears it in one step, so a tab never opened asks for nothing
// and coming back to it keeps the list. Later loads come from the reload button or the error page.
void TabUnitati::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_primaAfisare, false))
        kit::ruleazaFundal(_incarca());
}

// Worked out at each call from the full list and the current filters, so a caller that needs a
// steady list across a wait must keep the result.
QList<QJsonObject> TabUnitati::vizibile() const
{
    return _vizibile(m_unitati, m_segment, m_categorii, m_cautare);
}

// Hands the tab's own fields by reference to `incarcaUltimul`, which touches them after the wait
// only if the tab lives and no newer request began. With requests 1 and 2 under way, the reply to
// 1 finds `m_cerere` at 2 and is dropped. A failed reload leaves `m_unitati` as it was.
QCoro::Task<> TabUnitati::_incarca()
{
    return mru_lucrari::incarcaUltimul<QJsonObject>(
        this, m_cerere, m_incarca, m_eroare,
        [id = m_idLucrare] { return ApiService::instance().mruLucrareUnitati(id); },
        [this](const QJsonObject &data) {
            QList<QJsonObject> unitati;
            for (const QJsonValue &v : data.value(u"unitati"_s).toArray())
                unitati.append(v.toObject());
            m_unitati = unitati;
            // The counts belong to the old list; without this they would stay on the buttons until
            // the segment changed.
            m_numarate = false;
            const QJsonValue lucrare = data.value(u"lucrare"_s);
            // A reply without a `lucrare` object counts as not visible, so the notice band shows.
            m_vizibila = lucrare.isObject() && esteUnu(lucrare.toObject().value(u"vizibil"_s));
        },
        [this] { _redeseneaza(); });
}

void TabUnitati::_copiaza()
{
    const QList<QJsonObject> lista = vizibile();
    platform::copyTextToClipboard(textCopiat(m_titlu, m_segment, lista, ceas::acum()));
    mru_lucrari::_snack(this, mesajCopiat(lista.size()));
}

// `m_exporta` stays true through the download and the save dialog, which keeps the button disabled
// and its ring turning, so a second export cannot start from it. `descarcaExcel` reports failures
// itself, so the lines after the wait still run and free the button.
QCoro::Task<> TabUnitati::_excel()
{
    QPointer<TabUnitati> self(this);
    m_exporta = true;
    _redeseneaza();
    // Taken before the wait: filters changed during the download do not alter the workbook. The
    // request captures this copy and not the tab.
    const QJsonObject descriere = descriereRaport(m_titlu, m_segment, vizibile(), ceas::acum());
    const QString nume = numeFisierUnitati(m_segment, m_titlu);
    QCoro::Task<> descarcare = mru_lucrari::descarcaExcel(
        this, [descriere] { return ApiService::instance().mruRaportXlsx(descriere); }, nume);
    co_await std::move(descarcare);
    // The tab may have been closed during the download or the dialog; its fields can be touched
    // only after this check.
    if (!self)
        co_return;
    m_exporta = false;
    _redeseneaza();
}

// Keeps the counts until the segment changes or a load clears `m_numarate`, so typing or toggling
// a chip does not go through all units again. They are taken from the full list, without search or
// chosen chips: a search that leaves 2 rows does not change the numbers on the chips.
void TabUnitati::_numara()
{
    if (m_numarate && m_segmentNumarat == m_segment)
        return;
    m_numarate = true;
    m_segmentNumarat = m_segment;
    m_nrNuAu = nrNuAu(m_unitati);
    m_nrCategorii.clear();
    for (const CategorieUnitate &cat : categoriiUnitati())
        m_nrCategorii.append(nrCat(m_unitati, m_segment, cat.cheie));
}

// The one place that turns state into look; call it after changing a field it reads. It can set
// the checks freely, because `setChecked` does not emit `clicked` and so does not come back
// through the handlers.
void TabUnitati::_redeseneaza()
{
    // The loading page is for a tab with nothing to show yet. A reload over an existing list keeps
    // the table in place, with just the thin line above it.
    const bool doarIncarcare = m_incarca && m_unitati.isEmpty();
    const bool eroare = m_pagini.arata(doarIncarcare, m_eroare, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagini.continut->setVisible(!doarIncarcare && !eroare);
    // Must come before the labels: the chip loop reads `m_nrCategorii` by index, and before the
    // first count that list is empty.
    _numara();
    const int nuAu = m_nrNuAu;
    m_nuAu->setText(u"Nu au completat ("_s + QString::number(nuAu) + u")"_s);
    // The rest of the list: with 50 units of which 12 have not filled in the work, this shows 38.
    m_au->setText(u"Au completat ("_s + QString::number(m_unitati.size() - nuAu) + u")"_s);
    m_nuAu->setChecked(m_segment == SegmentUnitati::NuAu);
    m_au->setChecked(m_segment == SegmentUnitati::Au);
    m_reincarca->setEnabled(!m_incarca);
    for (qsizetype i = 0; i < m_chipuri.size(); ++i) {
        const CategorieUnitate &cat = categoriiUnitati().at(i);
        m_chipuri[i]->setText(cat.chip + u" ("_s + QString::number(m_nrCategorii.at(i)) + u")"_s);
        m_chipuri[i]->setChecked(m_categorii.contains(cat.cheie));
    }
    const QList<QJsonObject> lista = vizibile();
    m_copiaza->setEnabled(!lista.isEmpty());
    m_excel->setEnabled(!m_exporta && !lista.isEmpty());
    kit::inelInButon(m_excel, m_exporta, 16, AppTheme::primary);
    m_linie->setVisible(m_incarca);
    m_banda->setVisible(!m_vizibila);
    const bool cuTrimiteri = m_segment == SegmentUnitati::Au;
    m_model->seteaza(lista, cuTrimiteri);
    // Widths by column number; the 0 only holds the place of the name, which stretches over what
    // is left. The others take 335 px with five columns (50+110+80+95) and 535 with seven. A new
    // column needs its width here too, as the loop runs to `columnCount()`.
    const QList<int> latimi{50, 0, 110, 80, 95, 70, 130};
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (i != 1)
            m_lista->setColumnWidth(i, latimi.at(i));
    m_lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_gol->setVisible(lista.isEmpty());
    m_lista->setVisible(!lista.isEmpty());
    // `nuAu` counts the full list, so a search without a hit does not claim that everyone is done:
    // with 12 units outstanding and no match, the filter text shows.
    m_gol->setText(m_segment == SegmentUnitati::NuAu && nuAu == 0 ? u"Toate unitățile au completat lucrarea."_s
                                                                  : u"Nicio unitate pentru filtrul ales."_s);
}
