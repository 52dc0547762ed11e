/*
 * Puts the HR reports on screen in three layers: a catalogue panel, a viewer for one report of one
 * year, and a dialog with the chairs behind one person's norm. The panel builds a viewer for the
 * chosen key; the viewer leans on its base class for the rows and adds the threshold, the Excel
 * export and the row detail. Viewer and dialog start loading at their first show event, not in the
 * constructor. The export and the dialog's loading may outlast their widget, so both hold a
 * QPointer and test it after waiting. A chosen unit leaves through onDeschideUnitatea.
 */
#include "screens/mru/mru_rapoarte.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "core/rapoarte/raport_tabel.h"
#include "core/valori_tastate.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/butoane_tabel.h"
#include "widgets/campuri_formular.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tabel_raport.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QSet>

using namespace Qt::StringLiterals;

// ---- panel

MruRapoartePanel::MruRapoartePanel(Intrari intrari, QWidget *parent)
    : PanouCatalogRapoarte(intrari.raportInitial, intrari.onRaportAles, parent), m_intrari(std::move(intrari))
{
    // The base is initialised before m_intrari, so it reads raportInitial and onRaportAles while
    // intrari is still whole, and the move comes after. The first drawing starts here because
    // virtual calls made in a base constructor would not reach this class's overrides.
    setObjectName(u"MruRapoartePanel"_s);
    _redeseneaza();
}

MruRapoartePanel::~MruRapoartePanel() = default;

_RaportVizualizare *MruRapoartePanel::vizualizare() const
{
    return m_viz.viz;
}

QCoro::Task<QList<QJsonObject>> MruRapoartePanel::_citesteCatalog()
{
    return ApiService::instance().mruRapoarte();
}

// Walks the whole catalogue once for each group, so entries keep the catalogue's order inside
// their group. A group without entries still gets its heading, and a descriptor whose grup is
// neither of the two keys is not listed.
void MruRapoartePanel::_adaugaIntrari(QVBoxLayout *col, QWidget *interior)
{
    const std::pair<QString, std::pair<QString, QString>> grupuri[] = {
        {u"calvero"_s, {u"Rapoarte diverse"_s, u"table_chart"_s}},
        {u"control"_s, {u"Rapoarte de control"_s, u"policy"_s}},
    };
    for (const auto &[grup, eticheta] : grupuri) {
        col->addWidget(rapoarte_ui::bandaGrup(eticheta.first, eticheta.second, interior));
        for (const QJsonObject &d : stare().catalog) {
            if (json::text(d, u"grup") != grup)
                continue;
            col->addWidget(_intrare(d, d.value(u"rosu"_s).toBool(), interior));
        }
    }
}

// Returns null while no report is chosen; paginaCatalog answers a null viewer with its hint text.
QWidget *MruRapoartePanel::_vizualizare(QWidget *pagina)
{
    if (!stare().ales)
        return nullptr;
    const QString cheie = *stare().ales;
    // The key joins report and year, so c_plan_cadru in year 7 gives "c_plan_cadru-7" and a change
    // of either gives another key. The factory captures cheie by value, so it does not depend on
    // the choice held in stare().
    return m_viz.pentru(cheie + u'-' + QString::number(m_intrari.idAn), pagina, [this, cheie](QWidget *p) {
        return new _RaportVizualizare({m_intrari.idAn, m_intrari.anEticheta, cheie, m_intrari.onDeschideUnitatea}, p);
    });
}

// ---- viewer

_RaportVizualizare::_RaportVizualizare(Intrari intrari, QWidget *parent)
    : VizualizareRaport(true, intrari.cheie == u"c_plan_cadru", parent), m_intrari(std::move(intrari))
{
    // The comparison with c_plan_cadru in the base's arguments runs before intrari is moved into
    // m_intrari, so cheie is still there to read.
    setObjectName(u"_RaportVizualizare"_s);
    _construieste();
}

_RaportVizualizare::~_RaportVizualizare() = default;

// A widget gets a show event each time it reappears, so m_pornit is set before the load starts and
// later ones do not ask the server again.
void _RaportVizualizare::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_pornit) {
        m_pornit = true;
        _incarca();
    }
}

QCoro::Task<QJsonObject> _RaportVizualizare::_citesteRaport()
{
    return ApiService::instance().mruRaport(m_intrari.idAn, m_intrari.cheie);
}

// Resets the threshold to what the received report brings, dropping whatever was typed before. A
// threshold without a default leaves the value unset and the field empty; a report without a
// threshold clears both, so an old number cannot go on filtering.
void _RaportVizualizare::_raportPrimit()
{
    const std::optional<raport_tabel::Prag> prag = raport_tabel::prag(m_stare.raport.value(u"prag"_s));
    m_stare.filtru.prag = prag;
    if (prag) {
        m_stare.filtru.valoarePrag = prag->implicit;
        m_stare.textPrag = prag->implicit ? raport_tabel::nr(*prag->implicit, 2) : QString();
    } else {
        m_stare.filtru.valoarePrag.reset();
        m_stare.textPrag.clear();
    }
}

// Keeps the raw text beside the parsed value, because _paginaRaport fills the field from textPrag
// when it builds the page anew. Text that does not parse leaves valoarePrag empty.
void _RaportVizualizare::seteazaPrag(const QString &text)
{
    m_stare.textPrag = text;
    m_stare.filtru.valoarePrag = raport_tabel::pragDinText(text);
    _actualizeazaTabel();
}

// The button belongs to the page being dropped, so the pointer is cleared here and set again by
// the next _paginaRaport.
void _RaportVizualizare::_uitaPagina()
{
    m_excel = nullptr;
}

// Builds the page from m_stare: title, optional explanation, a wrapping row of controls, then the
// table. The order matters, since inchide places the finished row and header above what _puneTabel
// adds.
QWidget *_RaportVizualizare::_paginaRaport()
{
    QPointer<_RaportVizualizare> self(this);
    const rapoarte_ui::PaginaRaport p = rapoarte_ui::paginaRaport(json::text(m_stare.raport, u"titlu"), this);
    const QString explicatie = json::text(m_stare.raport, u"explicatie");
    if (!explicatie.isEmpty())
        p.al->addWidget(rapoarte_ui::casetaExplicatie(explicatie, p.antet));
    auto *linie = new QWidget(p.antet);
    auto *fl = new kit::FlowLayout(linie, 12);
    fl->addWidget(_campCautare(u"Caută (nume, CNP, unitate…)"_s, linie));
    // The threshold box exists only for a report that brought one; _raportPrimit has settled the
    // text and value it starts from.
    if (m_stare.filtru.prag) {
        auto *cutie = new QWidget(linie);
        auto *cl = new QVBoxLayout(cutie);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        cl->addWidget(kit::etichetaCamp(m_stare.filtru.prag->t, cutie));
        auto *prag = new QLineEdit(m_stare.textPrag, cutie);
        prag->setObjectName(u"pragRaport"_s);
        prag->setFixedWidth(230);
        prag->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Connected after the field got its starting text, so building the page does not itself
        // call seteazaPrag.
        connect(prag, &QLineEdit::textChanged, this, [this](const QString &t) { seteazaPrag(t); });
        cl->addWidget(prag);
        // A text that reads as no number filters nothing: said at once, and nothing is exported
        // under it.
        new kit::VerificareCamp(prag, m_stare.filtru.prag->t, [](const QString &t) -> QString {
            // An empty result means the text is accepted, and a blank field counts as no
            // threshold. Otherwise the reason comes from valori_tastate::numar; if that gives
            // none, the message quotes the trimmed text, so " abc " is reported as „abc”.
            if (t.trimmed().isEmpty() || raport_tabel::pragDinText(t))
                return {};
            const QString motiv = valori_tastate::numar(t, true, true).motiv;
            return motiv.isEmpty() ? u"„%1” nu este un număr."_s.arg(t.trimmed()) : motiv;
        });
        auto *nota = new QLabel(u"gol = fără prag"_s, cutie);
        kit::ton(nota, kit::Ton::secundar);
        nota->setStyleSheet(u"font-size:8.5pt;"_s);
        cl->addWidget(nota);
        fl->addWidget(cutie);
    }
    m_numar = rapoarte_ui::numarRanduri(linie);
    fl->addWidget(m_numar);
    m_excel = new QPushButton(kit::pictograma(u"grid_on"_s, QColor(rapoarte_ui::kAlbastru), 18),
                              u"Excel (ce se vede)"_s, linie);
    m_excel->setObjectName(u"excelRaport"_s);
    connect(m_excel, &QPushButton::clicked, this, [this] { _exporta(); });
    fl->addWidget(m_excel);
    fl->addWidget(_butonRecalculeaza(linie));
    if (m_stare.raport.value(u"detaliu_cnp"_s).toBool()) {
        auto *hint = new QLabel(u"Clic pe un rând → din ce se compune norma"_s, linie);
        kit::ton(hint, kit::Ton::secundar);
        fl->addWidget(hint);
    }
    p.inchide(linie);
    kit::TabelRaport::Optiuni opt;
    opt.zecNr = 4;
    if (m_stare.raport.contains(u"unitate"_s))
        opt.cheieUnitate = json::text(m_stare.raport, u"unitate");
    // Goes through the QPointer, so a call after the viewer is gone does nothing, and an embedder
    // that set no onDeschideUnitatea is tolerated.
    opt.laUnitate = [self](int id) {
        if (self && self->m_intrari.onDeschideUnitatea)
            self->m_intrari.onDeschideUnitatea(id);
    };
    // The same detaliu_cnp flag that shows the hint above makes rows open the detail, so the hint
    // and the behaviour must change together.
    if (m_stare.raport.value(u"detaliu_cnp"_s).toBool())
        opt.laRand = [this](const QJsonObject &r) { _detaliu(r); };
    return _puneTabel(p, std::move(opt), u"Niciun rând — nimic de semnalat pentru filtrul ales."_s);
}

// The Excel button needs rows to write and no export under way; the ring in it follows
// m_stare.exporta. The page must be built by then, because m_excel is used unchecked.
void _RaportVizualizare::_activeazaFisiere(bool auRanduri)
{
    m_excel->setEnabled(!m_stare.exporta && auRanduri);
    kit::inelInButon(m_excel, m_stare.exporta, 16, QColor(rapoarte_ui::kAlbastru));
}

// Exports the visible rows. It gives up quietly when an export is already running, when nothing is
// visible, or when kit::opresteLaGreseala stops it over a wrong field.
QCoro::Task<> _RaportVizualizare::_exporta()
{
    QPointer<_RaportVizualizare> self(this);
    if (m_stare.exporta || _vizibile().isEmpty() || kit::opresteLaGreseala(this))
        co_return;
    // The flag goes up before the table refresh, so the button is already disabled and showing its
    // ring when the wait begins.
    m_stare.exporta = true;
    _actualizeazaTabel();
    try {
        // The body is put together before the first wait, so typing or sorting during the download
        // does not change what goes into the workbook.
        QJsonObject corp = raport_tabel::corpExportMru(m_stare.raport, _vizibile(), m_intrari.anEticheta, m_stare.filtru);
        const QString titlu = corp.value(u"titlu"_s).toString();
        const QByteArray octeti = co_await ApiService::instance().mruRaportXlsx(corp);
        // If the viewer was destroyed during the download, no save dialog opens and the bytes are
        // dropped.
        if (self) {
            const QString nume = raport_tabel::numeSugerat(titlu, m_intrari.anEticheta, u"xlsx"_s);
            co_await rapoarte_ui::salveaza(this, octeti, u"Salvează raportul"_s, nume, u"xlsx"_s);
        }
    } catch (...) {
        if (self)
            rapoarte_ui::mesajRosu(this, u"Excel: "_s + isj_admin::mesaj(std::current_exception()));
    }
    // Reached after a save, a cancelled dialog or an error alike, so the button comes back in each
    // case as long as the viewer lives.
    if (!self)
        co_return;
    m_stare.exporta = false;
    _actualizeazaTabel();
}

// Opens the chairs behind a row. A row whose cnp has fewer than 5 characters, a missing one
// included, opens nothing.
void _RaportVizualizare::_detaliu(const QJsonObject &rand)
{
    const QString cnp = json::text(rand, u"cnp");
    if (cnp.size() < 5)
        return;
    auto *dialog = new _DetaliuNormaDialog(m_intrari.idAn, cnp, json::text(rand, u"nume"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<_RaportVizualizare> self(this);
    // open() returns at once, so the answer is read in finished, while the dialog still exists.
    // unitate() holds a value only when a chair with a unit was chosen; the close button leaves it
    // empty and nothing opens.
    connect(dialog, &QDialog::finished, this, [self, dialog](int) {
        const std::optional<int> unitate = dialog->unitate();
        if (self && unitate && self->m_intrari.onDeschideUnitatea)
            self->m_intrari.onDeschideUnitatea(*unitate);
    });
    dialog->open();
}

// ---- norm detail

_DetaliuNormaDialog::_DetaliuNormaDialog(int idAn, QString cnp, QString nume, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_cnp(std::move(cnp))
{
    setObjectName(u"_DetaliuNormaDialog"_s);
    setWindowTitle(u"Din ce se compune norma"_s);
    resize(1180, 560);
    auto *l = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    auto *titluri = new QVBoxLayout;
    auto *titlu = new QLabel(u"Din ce se compune norma — "_s + nume, this);
    titlu->setObjectName(u"titluDetaliu"_s);
    // Plain text, so a name containing markup characters is shown as written.
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-weight:bold;font-size:14pt;"_s);
    titluri->addWidget(titlu);
    auto *cnpText = new QLabel(u"CNP "_s + m_cnp, this);
    kit::ton(cnpText, kit::Ton::secundar);
    titluri->addWidget(cnpText);
    sus->addLayout(titluri, 1);
    auto *inchide = new QToolButton(this);
    inchide->setObjectName(u"inchideDetaliu"_s);
    inchide->setAutoRaise(true);
    inchide->setIcon(kit::pictograma(u"close"_s, QColor(u"#455A64"_s), 20));
    connect(inchide, &QToolButton::clicked, this, &QDialog::reject);
    sus->addWidget(inchide, 0, Qt::AlignTop);
    l->addLayout(sus);
    // m_corp must exist before _redeseneaza, which puts the current state into it. With neither
    // chairs nor an error yet, that first state is the loading page.
    m_corp = new QVBoxLayout;
    l->addLayout(m_corp, 1);
    _redeseneaza();
}

_DetaliuNormaDialog::~_DetaliuNormaDialog() = default;

void _DetaliuNormaDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_pornit) {
        m_pornit = true;
        _incarca();
    }
}

// Fetches the chairs and redraws once, whether they arrived or failed. After the wait, both paths
// check that the dialog still exists before writing to m_stare.
QCoro::Task<> _DetaliuNormaDialog::_incarca()
{
    QPointer<_DetaliuNormaDialog> self(this);
    try {
        // A local copy lives in the coroutine's frame, so the argument stays valid even if the
        // dialog is closed and destroyed during the wait.
        const QString cnp = m_cnp;
        QList<QJsonObject> catedre = co_await ApiService::instance().mruRaportDetaliu(m_idAn, cnp);
        if (!self)
            co_return;
        m_stare.catedre = std::move(catedre);
    } catch (...) {
        if (!self)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
    }
    _redeseneaza();
}

QString _DetaliuNormaDialog::textSume() const
{
    return m_sume ? m_sume->text() : QString();
}

// Ignores a row outside the list or a call before the chairs arrive. A chair without id_unit_sc
// still closes the dialog, but m_unitate stays unset and the viewer opens no unit.
void _DetaliuNormaDialog::alegeUnitatea(int rand)
{
    if (!m_stare.catedre || rand < 0 || rand >= m_stare.catedre->size())
        return;
    const QJsonValue id = m_stare.catedre->at(rand).value(u"id_unit_sc"_s);
    if (!json::isAbsent(id))
        m_unitate = json::looseInt(id);
    accept();
}

// Rebuilds the body for one of three states. The error is tested first: after a failed load
// catedre is still unset, and the loading page would otherwise stay up.
void _DetaliuNormaDialog::_redeseneaza()
{
    // These point into the page about to be replaced, so they are cleared first and set again only
    // when the chairs are drawn.
    m_tabel = nullptr;
    m_sume = nullptr;
    m_butoane = nullptr;
    QWidget *pagina = nullptr;
    if (!m_stare.eroare.isEmpty()) {
        pagina = rapoarte_ui::textEroare(m_stare.eroare, this);
    } else if (!m_stare.catedre) {
        pagina = kit::paginaIncarcare(this);
    } else {
        pagina = new QWidget(this);
        auto *col = new QVBoxLayout(pagina);
        col->setContentsMargins(0, 0, 0, 0);
        m_sume = new QLabel(raport_tabel::textSume(raport_tabel::sumeNorma(*m_stare.catedre)), pagina);
        m_sume->setObjectName(u"sumeNorma"_s);
        m_sume->setStyleSheet(u"font-weight:600;"_s);
        col->addWidget(m_sume);
        struct ColoanaNorma
        {
            QString cap;
            int latime;
            bool dreapta;
        };
        // Twelve columns, in the same order as texte below. Adding one means changing both arrays,
        // the table's column count, both loops over 12 and the index of the bold column.
        const ColoanaNorma coloane[] = {
            {QString(), 40, false},       {u"Unitatea"_s, 250, false}, {u"Catedra"_s, 230, false},
            {u"Mod de încadrare"_s, 230, false}, {u"Tip"_s, 90, false}, {u"Ore TC"_s, 60, true},
            {u"Ore CDS"_s, 65, true},     {u"Total ore"_s, 70, true},  {u"Ore normă"_s, 70, true},
            {u"Normă"_s, 60, true},       {u"Decizia"_s, 90, false},   {u"Clase TC"_s, 150, false},
        };
        m_tabel = new QTableWidget(int(m_stare.catedre->size()), 12, pagina);
        m_tabel->setObjectName(u"tabelCatedre"_s);
        m_tabel->verticalHeader()->hide();
        m_tabel->verticalHeader()->setDefaultSectionSize(40);
        m_tabel->horizontalHeader()->setFixedHeight(36);
        m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tabel->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_tabel->setAlternatingRowColors(true);
        // The current chair (where Enter opens) in a light tint, odd rows as in the report table.
        QPalette paleta = m_tabel->palette();
        paleta.setColor(QPalette::Base, Qt::white);
        paleta.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF7, 0xFA));
        paleta.setColor(QPalette::Highlight, QColor(0xD6, 0xE4, 0xF5));
        paleta.setColor(QPalette::HighlightedText, QColor(0x21, 0x21, 0x21));
        m_tabel->setPalette(paleta);
        m_tabel->horizontalHeader()->setStyleSheet(
            u"QHeaderView::section{background:#0D47A1;color:white;font-weight:bold;padding:0 4px;border:none;"
            "border-right:1px solid #1565C0;}"_s);
        // A heading wider than its narrow column goes onto a second line rather than being cut.
        m_tabel->horizontalHeader()->setTextElideMode(Qt::ElideNone);
        for (int c = 0; c < 12; ++c) {
            auto *cap = new QTableWidgetItem(coloane[c].cap);
            // Set through the role as an int because setTextAlignment takes no text flags, and
            // TextWordWrap is what allows the second line.
            cap->setData(Qt::TextAlignmentRole, int((coloane[c].dreapta ? Qt::AlignRight : Qt::AlignLeft)
                                                    | Qt::AlignVCenter | Qt::TextWordWrap));
            m_tabel->setHorizontalHeaderItem(c, cap);
            m_tabel->setColumnWidth(c, coloane[c].latime);
        }
        for (int r = 0; r < m_stare.catedre->size(); ++r) {
            const QJsonObject &c = m_stare.catedre->at(r);
            QString catedra = json::text(c, u"catedra");
            if (c.value(u"conducere"_s).toBool())
                catedra += u" (conducere)"_s;
            QString decizia = json::text(c, u"decizia");
            if (!json::isAbsent(c.value(u"data_decizie"_s)))
                decizia += u" / "_s + raport_tabel::data(c.value(u"data_decizie"_s));
            const QString texte[] = {
                QString(),
                json::text(c, u"unitate"),
                catedra,
                json::text(c, u"mod_incadrare"),
                json::text(c, u"tip"),
                raport_tabel::nr(c.value(u"ore_tc"_s)),
                raport_tabel::nr(c.value(u"ore_cds"_s)),
                raport_tabel::nr(c.value(u"total_ore"_s)),
                json::text(c, u"ore_norma"),
                raport_tabel::nr(c.value(u"norma"_s)),
                decizia,
                json::text(c, u"clase_tc"),
            };
            // Starts at 1 because column 0 holds the painted button and gets no item.
            for (int k = 1; k < 12; ++k) {
                auto *item = new QTableWidgetItem(texte[k]);
                item->setTextAlignment((coloane[k].dreapta ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                // Index 9 is "Normă", the figure the dialog explains.
                if (k == 9) {
                    QFont f = item->font();
                    f.setBold(true);
                    item->setFont(f);
                }
                m_tabel->setItem(r, k, item);
            }
        }
        // Painted, not a button widget per chair: Enter (or the row's menu) on a row presses it too.
        m_butoane = new kit::ButoaneTabel(
            m_tabel, 0,
            [](int) {
                return QList<kit::ActiuneRand>{{u"deschide"_s, u"open_in_new"_s, u"Deschide încadrarea unității"_s,
                                                QColor(rapoarte_ui::kAlbastru)}};
            },
            false);
        // The pressed row serves directly as an index into catedre. That holds because rows are
        // filled in list order and sorting is not turned on for this table.
        connect(m_butoane, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &) { alegeUnitatea(rand); });
        col->addWidget(m_tabel, 1);
        // Makes the first chair current, so Enter has a row to act on straight away.
        if (!m_stare.catedre->isEmpty())
            m_tabel->setCurrentIndex(m_tabel->model()->index(0, 0));
    }
    rapoarte_ui::inlocuieste(m_corp, m_continut, pagina);
    // Focus is given after the swap, once inlocuieste has shown the new page.
    if (m_tabel)
        m_tabel->setFocus();
}
