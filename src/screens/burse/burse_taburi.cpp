// The read-only tabs of the scholarships screen: the granted list, the catalogue absences,
// the personal data with the pupil record, the values, the payroll, the Treasury orders and
// the cross-unit check, with their exports and the at-risk report.
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/bursa_prefs.h"
#include "core/burse/burse_tabel_model.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"
#include "screens/burse/burse_dialoguri.h"
#include "screens/burse/elev_edit_dialog.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "widgets/buton_data.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The fallback applies solely when json::isAbsent accepts the value under the key; otherwise
// json::textForm supplies the text. The column functions and the pupil record share this, so a
// missing field reads the same in both wherever they pass the same fallback.
QString textSau(const QJsonObject &rand, const QString &cheie, const QString &lipsa)
{
    const QJsonValue v = rand.value(cheie);
    return json::isAbsent(v) ? lipsa : json::textForm(v);
}

// AdjustToContents lets the drop-down's size hint follow its items, so callers can create it here
// first and fill it afterwards without setting a width.
QComboBox *comboTaburi(const QString &nume, QWidget *parinte)
{
    auto *combo = new QComboBox(parinte);
    combo->setObjectName(nume);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// A class drop-down: "Toate clasele" first, then the labels; the choice's label, or none.
QComboBox *comboClaseTaburi(const QString &nume, const QStringList &clase, const std::optional<QString> &ales,
                            QWidget *parinte)
{
    QComboBox *combo = comboTaburi(nume, parinte);
    combo->addItem(u"Toate clasele"_s);
    // The first entry carries no data, while a class label is stored as its own data. The handlers
    // rely on this: an invalid QVariant from itemData means "no class filter".
    for (const QString &c : clase)
        combo->addItem(c, c);
    // findData gives -1 when the saved class is not among the labels, and index -1 would leave the
    // drop-down blank. The max turns that into 0, which is "Toate clasele".
    if (ales)
        combo->setCurrentIndex(std::max(0, combo->findData(*ales)));
    return combo;
}

// The literals are in AARRGGBB form. Green marks amounts and pupils without unexcused absences,
// red marks pupils who have some and the other unit in the cross-unit check.
const QColor kVerdeTaburi(0xFF2E7D32);
const QColor kRosuTaburi(0xFFC62828);

// Gives two decimals with a dot and no currency, so 150 becomes "150.00". The granted list adds "
// lei" itself, while the other tables show the bare number.
QString leiTaburi(const QJsonObject &rand, const QString &cheie)
{
    return QString::number(burse::realText(rand, cheie), 'f', 2);
}

} // namespace

// ---- shared pieces

void BurseScreen::_creeazaModele()
{
    using C = BurseTabelModel::Coloana;
    // Builds a column's text function from a JSON key. The key and the fallback are captured by
    // value because the model keeps the function long after this method has returned; a reference
    // would dangle.
    const auto cheie = [](const QString &k, const QString &lipsa = {}) {
        return [k, lipsa](const QJsonObject &r, int) -> QString { return textSau(r, k, lipsa); };
    };
    // Ignores the row's data and prints the number handed in by the model, so the "Nr." column
    // does not depend on a field of the reply.
    const auto nr = [](const QJsonObject &, int n) -> QString { return QString::number(n); };
    const auto verde = [](const QJsonObject &) -> std::optional<QColor> { return kVerdeTaburi; };
    // The models have the screen as parent and are made apart from the tabs, so a tab can be
    // rebuilt around the same model. Column order matters here: _tabBurse stretches section 1 by
    // its number, which is "Detalii".
    m_modelAcordate = new BurseTabelModel(
        {C{u"Elev"_s, [](const QJsonObject &r, int) -> QString { return burse::elevNume(r); }, false, QFont::DemiBold, {}},
         C{u"Detalii"_s, [](const QJsonObject &r, int) -> QString { return burse::subtitluAcordat(r); }, false, QFont::Normal, {}},
         C{u"Valoare"_s, [](const QJsonObject &r, int) -> QString { return leiTaburi(r, u"valoare"_s) + u" lei"_s; },
           true, QFont::Bold, verde}},
        this);
    const auto intreg = [](const QString &k) {
        return [k](const QJsonObject &r, int) -> QString { return QString::number(burse::intreg(r.value(k))); };
    };
    // As in the granted list, _tabAbsente stretches section 1 by number, here the name. A column
    // inserted before it would move the stretch to another field.
    m_modelAbsente = new BurseTabelModel(
        {C{u"Nr."_s, nr}, C{u"Nume și prenume"_s, cheie(u"nume"_s, u"—"_s)}, C{u"CNP"_s, cheie(u"cnp"_s)},
         C{u"Clasă"_s, cheie(u"clasa_eticheta"_s, u"—"_s)}, C{u"An studiu"_s, cheie(u"an_studiu"_s)},
         C{u"Total"_s, intreg(u"total_absente"_s), true}, C{u"Motivate"_s, intreg(u"motivate"_s), true},
         C{u"Nemotivate"_s, intreg(u"nemotivate"_s), true, QFont::Bold, [](const QJsonObject &r) -> std::optional<QColor> {
               // Zero unexcused absences show in green and 1 or more in red. The colour depends on
               // the row, unlike the amount columns, whose colour is fixed.
               return burse::intreg(r.value(u"nemotivate"_s)) < 1 ? kVerdeTaburi : kRosuTaburi;
           }}},
        this);
    m_modelElevi = new BurseTabelModel(
        {C{u"Nr."_s, nr}, C{u"Nume"_s, cheie(u"numele"_s, u"—"_s), false, QFont::DemiBold},
         C{u"Prenume"_s, [](const QJsonObject &r, int) -> QString { return burse::prenume(r); }},
         C{u"CNP"_s, cheie(u"cnp"_s)}, C{u"Clasă"_s, cheie(u"clasa_eticheta"_s, u"—"_s)},
         C{u"Cont bancar (IBAN)"_s, cheie(u"cont_bancar"_s, u"—"_s)}, C{u"Banca"_s, cheie(u"banca_nume"_s, u"—"_s)},
         C{u"Titular cont"_s, [](const QJsonObject &r, int) -> QString {
               // Trimming serves solely to decide whether the holder's name is blank: a name made
               // of spaces becomes a dash, while a real one is shown as it came, outer spaces
               // included.
               const QString t = json::textForm(r.value(u"nume_prenume_titular"_s)).trimmed();
               return t.isEmpty() ? u"—"_s : json::textForm(r.value(u"nume_prenume_titular"_s));
           }}},
        this);
    // "Descriere" is held to a width of 260 and to 3 lines. _improspateaza reads the width limit
    // and also makes the rows taller, while the delegate set in _tabel reads the line limit.
    m_modelStat = new BurseTabelModel(
        {C{u"Nr."_s, nr}, C{u"Nume și prenume"_s, cheie(u"nume_prenume"_s, u"—"_s), false, QFont::DemiBold},
         C{u"Clasă"_s, cheie(u"clasa"_s)}, C{u"CNP"_s, cheie(u"cnp"_s)},
         C{u"Descriere"_s, cheie(u"descriere"_s), false, QFont::Normal, {}, 260, 3},
         C{u"Valoare"_s, [](const QJsonObject &r, int) -> QString { return leiTaburi(r, u"valoare"_s); }, true, QFont::Bold,
           verde}},
        this);
    m_modelOrdine = new BurseTabelModel(
        {C{u"Nr OP"_s, cheie(u"nr_op"_s)}, C{u"Beneficiar"_s, cheie(u"den_beneficiar"_s, u"—"_s)},
         C{u"CNP/CUI"_s, cheie(u"cui_beneficiar"_s)}, C{u"IBAN beneficiar"_s, cheie(u"iban_beneficiar"_s)},
         C{u"Sumă"_s, [](const QJsonObject &r, int) -> QString { return leiTaburi(r, u"suma_op"_s); }, true},
         C{u"Explicații"_s, cheie(u"xml_obs"_s)}},
        this);
    // A row holds both sides of the comparison: UNITATEA_PJ with valoare for this unit,
    // UNITATEA_PJ_2 with valoare2 for the other. The two unit columns wrap onto at most 3 lines.
    m_modelVerif = new BurseTabelModel(
        {C{u"Nume și prenume"_s, cheie(u"nume_prenume"_s, u"—"_s), false, QFont::DemiBold}, C{u"CNP"_s, cheie(u"cnp"_s)},
         C{u"Clasă"_s, cheie(u"clasa"_s)},
         C{u"Unitatea (aici)"_s, cheie(u"UNITATEA_PJ"_s), false, QFont::Normal, {}, 200, 3},
         C{u"Val. aici"_s, [](const QJsonObject &r, int) -> QString { return leiTaburi(r, u"valoare"_s); }, true},
         C{u"Altă unitate"_s, cheie(u"UNITATEA_PJ_2"_s), false, QFont::DemiBold,
           [](const QJsonObject &) -> std::optional<QColor> { return kRosuTaburi; }, 220, 3},
         C{u"Val. acolo"_s, [](const QJsonObject &r, int) -> QString { return leiTaburi(r, u"valoare2"_s); }, true}},
        this);
}

// Maps a tab to the model behind its table. A tab without a table model, such as the values, gives
// nullptr, so callers have to test the result before using it. The models stay owned by the
// screen.
const BurseTabelModel *BurseScreen::modelTab(int tab) const
{
    switch (tab) {
    case TabAcordate:
        return m_modelAcordate;
    case TabAbsente:
        return m_modelAbsente;
    case TabElevi:
        return m_modelElevi;
    case TabStat:
        return m_modelStat;
    case TabXml:
        return m_modelOrdine;
    case TabVerif:
        return m_modelVerif;
    default:
        return nullptr;
    }
}

// Raising the request counters comes first, so that a reply still on its way for the former year
// counts as outdated and cannot refill the lists emptied below. The incarcate flags are not among
// the fields cleared here, and _incarcaLaAlegere reads them to decide whether to load.
void BurseScreen::_golesteTaburiAn()
{
    // The year's data go; the interval, the texts typed and the chosen months stay.
    ++m_cerereAbsente;
    ++m_cerereElevi;
    ++m_cerereValori;
    ++m_cerereStat;
    ++m_cerereXml;
    ++m_cerereVerif;
    Stare &s = m_stare;
    // The type and class choices are reset because their drop-downs are filled from the year's own
    // rows, so a choice from one year may not exist in another.
    s.filtreAcordate.tip.reset();
    s.filtreAcordate.clasa.reset();
    s.absente.clear();
    s.totaluriAbsente = {};
    // The loading flags are lowered along with the data. _incarcaLaAlegere refuses to start a load
    // while its flag is up, so one left raised would keep the new year's data from being fetched.
    s.incarcaAbsente = false;
    s.filtreAbsente.clasa.reset();
    s.elevi.clear();
    s.incarcaElevi = false;
    s.filtreElevi.clasa.reset();
    s.valoriNationale.clear();
    s.valoriLocale.clear();
    s.incarcaValori = false;
    s.stat.clear();
    s.incarcaStat = false;
    s.filtreStat.clasa.reset();
    s.xmlExista = false;
    s.xmlInfo.reset();
    s.ordine.clear();
    s.incarcaXml = false;
    s.verificare.clear();
    s.incarcaVerif = false;
}

// Loads a tab's data when the tab is chosen, not before. A load starts only if the data are
// neither present nor already on their way, so going back and forth between tabs sends no second
// request. For the absences and the pupils, the "loaded" flag is set together with the data, so
// after a failure choosing the tab again retries.
void BurseScreen::_incarcaLaAlegere(int tab)
{
    const Incarcate &i = m_stare.incarcate;
    if (tab == TabAbsente && !i.absente && !m_stare.incarcaAbsente)
        kit::ruleazaFundal(_loadAbsente());
    else if (tab == TabElevi && !i.elevi && !m_stare.incarcaElevi)
        kit::ruleazaFundal(_loadElevi());
    else if (tab == TabValori && !i.valori && !m_stare.incarcaValori)
        kit::ruleazaFundal(_loadValori());
    else if (tab == TabStat && !i.stat && !m_stare.incarcaStat)
        kit::ruleazaFundal(_loadStat());
    else if (tab == TabXml && !i.xml && !m_stare.incarcaXml)
        kit::ruleazaFundal(_loadXml());
    else if (tab == TabVerif && !i.verif && !m_stare.incarcaVerif)
        kit::ruleazaFundal(_loadVerif());
}

// Rebuilds the tab only if it is the one on screen. Data arriving for another tab stay in m_stare,
// and the tab in view keeps its widgets, including a field the user may be typing in.
void BurseScreen::_dupaDate(int tab)
{
    if (m_stare.tab == tab)
        _reconstruiesteTab();
}

// Prepares the common frame of a tab. A null column means the returned widget is already complete
// (a notice without a year, or a spinner during a load), and the caller must return it as it is. A
// non-null column is the empty layout to fill. The year is tested first, so without one no spinner
// appears.
BurseScreen::CadruTab BurseScreen::_cadruTab(const QString &nume, bool incarca, QWidget *parinte)
{
    if (!m_stare.anSelectat)
        return {_info(u"Nu există ani configurați."_s, parinte), nullptr};
    auto *tab = new QWidget(parinte);
    tab->setObjectName(nume);
    auto *col = new QVBoxLayout(tab);
    if (incarca) {
        col->addWidget(_spinner(tab), 1, Qt::AlignCenter);
        return {tab, nullptr};
    }
    return {tab, col};
}

QWidget *BurseScreen::_spinner(QWidget *parinte)
{
    auto *spinner = new QProgressBar(parinte);
    spinner->setObjectName(u"burseTabIncarca"_s);
    // An equal minimum and maximum of 0 puts QProgressBar in its busy state, which suits a request
    // whose progress is unknown.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(200);
    return spinner;
}

QLineEdit *BurseScreen::_searchW(const QString &hint, std::function<void(const QString &)> laSchimbare, int latime,
                                 QWidget *parinte)
{
    auto *camp = new QLineEdit(parinte);
    camp->setPlaceholderText(hint);
    camp->setClearButtonEnabled(true);
    camp->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    camp->setFixedSize(latime, 38);
    // textChanged also fires on setText from code, not just on typing, so a caller that restores a
    // saved text after creating the field triggers its own callback once. With the screen as
    // context, the connection ends if the screen is destroyed.
    connect(camp, &QLineEdit::textChanged, this, [laSchimbare](const QString &text) { laSchimbare(text); });
    return camp;
}

// The field writes straight into the string behind the pointer, so that string must outlive the
// field; the callers pass members of m_stare, which live as long as the screen.
QLineEdit *BurseScreen::_cautareElev(const QString &nume, QString *text, int latime, QWidget *parinte)
{
    QLineEdit *cautare = _searchW(u"Caută elev / CNP..."_s, [this, text](const QString &scris) {
        *text = scris;
        _improspateaza();
    }, latime, parinte);
    cautare->setObjectName(nume);
    // Restoring a non-empty text fires textChanged, so _improspateaza already runs while the tab
    // is being built, before its summary and table are created. The null tests in arata matter for
    // this case.
    cautare->setText(*text);
    return cautare;
}

// Ties a class drop-down to an optional filter held by the screen. The pointer is kept by the
// handler, so it must point to something that lives as long as the drop-down. The activated signal
// comes from a user's choice only, so preselecting the saved class does not start a filter pass.
QComboBox *BurseScreen::_filtruClasa(const QString &nume, const QStringList &clase, std::optional<QString> *clasa,
                                     QWidget *parinte)
{
    QComboBox *combo = comboClaseTaburi(nume, clase, *clasa, parinte);
    connect(combo, &QComboBox::activated, this, [this, combo, clasa](int index) {
        // "Toate clasele" has no data, so it gives an invalid variant and clears the filter;
        // another entry stores its label.
        const QVariant v = combo->itemData(index);
        *clasa = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _improspateaza();
    });
    return combo;
}

// Builds the read-only table for a tab around an existing model. The double-click callback
// receives the row's position in the list as shown, after filtering, so callers must look it up in
// the model's randuri() and not in the full list in m_stare. An empty callback leaves
// double-clicks unconnected.
QTableView *BurseScreen::_tabel(BurseTabelModel *model, const QString &nume, QWidget *parinte,
                                std::function<void(int)> dubluClic)
{
    auto *tabel = new QTableView(parinte);
    tabel->setObjectName(nume);
    tabel->setModel(model);
    // A column with a line limit: wrapped at its width onto that many lines, the last cut with "…"
    // (the whole text stays the cell's tooltip).
    tabel->setItemDelegate(new kit::DelegatRanduri(
        [](const QModelIndex &i) {
            // The delegate asks for a line limit cell by cell. Another kind of model gives a null
            // cast and so 0, the value for a column without a limit.
            const auto *model = qobject_cast<const BurseTabelModel *>(i.model());
            return model ? model->coloana(i.column()).randuriMaxime : 0;
        },
        0, false, tabel));
    tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabel->setSelectionMode(QAbstractItemView::SingleSelection);
    tabel->verticalHeader()->hide();
    tabel->setAlternatingRowColors(true);
    tabel->setWordWrap(true);
    // Interactive sections accept the widths that _improspateaza sets; Stretch or ResizeToContents
    // would compute their own and override them.
    tabel->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabel->horizontalHeader()->setStretchLastSection(true);
    if (dubluClic)
        connect(tabel, &QTableView::doubleClicked, this, [dubluClic](const QModelIndex &index) { dubluClic(index.row()); });
    // Remembered so that _improspateaza can reach the table without knowing which tab built it. It
    // refers to one table at a time, the latest one built.
    m_tabelTab = tabel;
    return tabel;
}

// Applies the current tab's filters to the rows held in m_stare and shows the result, with no
// request and no rebuild of widgets. That makes it cheap enough to run at every typed letter, and
// the search field keeps its focus and cursor.
void BurseScreen::_improspateaza()
{
    const auto arata = [this](BurseTabelModel *model, QList<QJsonObject> randuri, const QString &rezumat) {
        // Emptiness is read before the list is moved into the model; after the move the list's
        // content can no longer be relied on.
        const bool gol = randuri.isEmpty();
        model->setRanduri(std::move(randuri));
        if (m_rezumatTab)
            m_rezumatTab->setText(rezumat);
        // The table and the "nothing found" label take turns: an empty result hides the first and
        // shows the second. Either may be missing, for example while the tab still shows a
        // spinner, so both are tested.
        if (m_tabelTab) {
            m_tabelTab->setVisible(!gol);
            m_tabelTab->resizeColumnsToContents();
            bool peRanduri = false;
            for (int c = 0; c < model->columnCount(); ++c) {
                const BurseTabelModel::Coloana &coloana = model->coloana(c);
                const int maxim = coloana.latimeMaxima > 0 ? coloana.latimeMaxima : 320;
                // The columns are first fitted to their contents, then capped. Without a limit of
                // its own a column stops at 320, so a fitted width of 410 becomes 320, or 260 for
                // one limited to 260, while 120 stays 120. Capping before fitting would have no
                // effect.
                m_tabelTab->setColumnWidth(c, std::min(m_tabelTab->columnWidth(c), maxim));
                peRanduri = peRanduri || coloana.randuriMaxime > 0;
            }
            // Rows as tall as their cut cells, only where a column wraps onto a few lines.
            if (peRanduri)
                m_tabelTab->resizeRowsToContents();
        }
        if (m_golTab)
            m_golTab->setVisible(gol);
    };
    const Stare &s = m_stare;
    // With no year chosen this is 0, which keeps the summaries below computable without a separate
    // branch.
    const int an = s.anSelectat.value_or(0);
    switch (s.tab) {
    case TabAcordate: {
        QList<QJsonObject> randuri = burse::burseFiltrate(s.burseAcordate, s.filtreAcordate);
        // The summary is worked out while the filtered rows are still here, because the call below
        // moves them away. It sets the filtered count and sum against those of the whole list.
        const QString rezumat = burse::rezumatAcordate(int(randuri.size()), int(s.burseAcordate.size()),
                                                       burse::totalReal(randuri, u"valoare"_s), s.totalAcordate);
        arata(m_modelAcordate, std::move(randuri), rezumat);
        break;
    }
    case TabAbsente: {
        QList<QJsonObject> randuri = burse::absenteFiltrate(s.absente, s.filtreAbsente);
        // The summary names the interval of the loaded report, not the one currently on the date
        // buttons, so picking a new date does not relabel counts made for the old one.
        const QString rezumat = burse::rezumatAbsente(int(randuri.size()), s.totaluriAbsente, s.absDeIncarcat,
                                                      s.absPanaIncarcat);
        arata(m_modelAbsente, std::move(randuri), rezumat);
        break;
    }
    case TabElevi: {
        QList<QJsonObject> randuri = burse::eleviFiltrate(s.elevi, s.filtreElevi);
        const QString rezumat = QString::number(randuri.size()) + u" din "_s + QString::number(s.elevi.size())
            + u" bursieri  •  dublu-clic pe un elev = fișă completă"_s;
        arata(m_modelElevi, std::move(randuri), rezumat);
        break;
    }
    case TabStat: {
        QList<QJsonObject> randuri = burse::statFiltrat(s.stat, s.filtreStat);
        const QString rezumat = QString::number(randuri.size()) + u" elevi  •  Total: "_s
            + QString::number(burse::totalReal(randuri, u"valoare"_s), 'f', 2) + u" lei  •  "_s
            + burse::lunaAn(an, s.lunaStat);
        arata(m_modelStat, std::move(randuri), rezumat);
        break;
    }
    case TabXml: {
        // The orders have no filters, so the full list is passed. arata takes its rows by value,
        // and m_stare keeps its own list.
        const QString rezumat = QString::number(s.ordine.size()) + u" ordine de plată  •  Total: "_s
            + QString::number(burse::totalReal(s.ordine, u"suma_op"_s), 'f', 2) + u" lei"_s;
        arata(m_modelOrdine, s.ordine, rezumat);
        break;
    }
    case TabVerif: {
        const QString rezumat = QString::number(s.verificare.size()) + u" elevi cu burse în mai multe unități  •  An "_s
            + QString::number(an);
        arata(m_modelVerif, s.verificare, rezumat);
        break;
    }
    // Tabs without a table have nothing to refill, so a call from them does nothing.
    default:
        break;
    }
}

// Checks a received document before it is used and tells the user what is wrong. An empty file has
// its own message and takes precedence over a content error, which is shown after the caller's
// prefix. On false the user may already have seen the reason, so the caller just has to stop.
bool BurseScreen::_documentBun(const QByteArray &bytes, burse::FelDocument fel, const QString &prefix)
{
    const burse::VerificareDocument v = burse::verificaDocument(bytes, fel);
    if (v.gol)
        _snack(u"Fișierul a venit gol."_s);
    else if (v.eroare)
        _snack(prefix + *v.eroare);
    return v.bun();
}

void BurseScreen::_scrieSiAnunta(const QString &cale, const QByteArray &bytes, bool deschide)
{
    QSaveFile fisier(cale);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any of
    // the three steps leaves an earlier file at that path untouched. The byte count is compared
    // because a short write is a failure too. The failure leaves as an AppError, which the caller
    // has to handle.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(bytes) != bytes.size() || !fisier.commit())
        throw AppError(u"Fișierul nu a putut fi scris: "_s + cale);
    // By now the file is already written; a hidden screen skips the notice and the opening, not
    // the save.
    if (!isVisible())
        return;
    // The opening's outcome is not reported: the notice already names the file.
    const kit::AnuntFisier anunt{.fond = kVerdeTaburi, .spuneNedeschis = false};
    if (deschide)
        kit::deschideSiAnunta(this, cale, anunt);
    else
        kit::anuntaSalvat(this, cale, anunt);
}

// The fel text has two uses: it names the buttons, for example export_burse_pdf, and it tells
// _export which list to send. _export compares it with "absente", so another value goes down the
// granted-list path.
QWidget *BurseScreen::_exportBar(const QString &fel, QWidget *parinte)
{
    auto *bara = new QWidget(parinte);
    auto *rand = new QHBoxLayout(bara);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->addStretch(1);
    for (const auto &[text, format] : {std::pair{u"PDF (landscape)"_s, u"pdf"_s}, std::pair{u"Excel"_s, u"xlsx"_s}}) {
        auto *b = new QPushButton(text, bara);
        b->setObjectName(u"export_"_s + fel + u'_' + format);
        // The state is read once, when the bar is built, so the buttons by themselves do not
        // follow a later change of ocupat.
        b->setEnabled(!m_stare.ocupat);
        // format is copied with an initialiser because it is a structured binding that ends with
        // the loop step, while the handler runs much later, at a click.
        connect(b, &QPushButton::clicked, this, [this, fel, format = format] { kit::ruleazaFundal(_export(fel, format)); });
        rand->addWidget(b);
    }
    return bara;
}

// ---- granted list

QWidget *BurseScreen::_tabBurse(QWidget *parinte)
{
    // The loading state is tested before the year, so during a load the spinner is shown even if
    // no year is set yet.
    if (m_stare.incarcaAcordate) {
        auto *loc = new QWidget(parinte);
        (new QVBoxLayout(loc))->addWidget(_spinner(loc), 1, Qt::AlignCenter);
        return loc;
    }
    if (!m_stare.anSelectat)
        return _info(u"Nu există ani configurați pentru această unitate."_s, parinte);
    auto *tab = new QWidget(parinte);
    tab->setObjectName(u"tabBurse"_s);
    auto *col = new QVBoxLayout(tab);
    auto *controale = new kit::FlowLayout(nullptr, 8);
    controale->addWidget(_cautareElev(u"cautaBurse"_s, &m_stare.filtreAcordate.cautare, 240, tab));
    QComboBox *tip = comboTaburi(u"filtruTipBurse"_s, tab);
    tip->setToolTip(u"Tip bursă"_s);
    tip->addItem(u"Toate tipurile"_s);
    // The types offered come from the unfiltered granted rows, so choosing one type does not
    // remove the others from the list. The id is the entry's data; the name is for display.
    for (const burse::AlegereTip &a : burse::alegeriTipAcordate(m_stare.burseAcordate))
        tip->addItem(a.denumire, a.id);
    // A saved type that is no longer offered gives -1 from findData, and the max falls back to the
    // first entry, "Toate tipurile".
    if (m_stare.filtreAcordate.tip)
        tip->setCurrentIndex(std::max(0, tip->findData(*m_stare.filtreAcordate.tip)));
    connect(tip, &QComboBox::activated, this, [this, tip](int index) {
        const QVariant v = tip->itemData(index);
        m_stare.filtreAcordate.tip = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
        _improspateaza();
    });
    controale->addWidget(tip);
    controale->addWidget(_filtruClasa(u"filtruClasaBurse"_s, burse::alegeriClasa(m_stare.burseAcordate),
                                      &m_stare.filtreAcordate.clasa, tab));
    col->addLayout(controale);
    col->addWidget(_exportBar(u"burse"_s, tab));
    // The label starts empty and gets its text from _improspateaza, which finds it through this
    // member.
    m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold; background: #E8F5E9; padding: 6px;"_s);
    m_rezumatTab->setObjectName(u"rezumatBurse"_s);
    col->addWidget(m_rezumatTab);
    QTableView *tabel = _tabel(m_modelAcordate, u"tabelBurse"_s, tab, [this](int rand) {
        const QJsonObject r = m_modelAcordate->randuri().value(rand);
        // The record opens by CNP plus the pupil's id when the row has one. The granted rows keep
        // that id under id_elev_bursier, whereas the pupil rows use id_elevi_bursieri.
        kit::ruleazaFundal(_openElev(json::textForm(r.value(u"cnp"_s)), burse::intTextOpt(r, u"id_elev_bursier"_s)));
    });
    // The details take the free width, so the amount sits at the end of its entry, not across the screen.
    tabel->horizontalHeader()->setStretchLastSection(false);
    tabel->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    col->addWidget(tabel, 1);
    // _info returns a plain QWidget, so the cast recovers the label. If it were not a QLabel the
    // member would be null, and _improspateaza would skip it.
    m_golTab = qobject_cast<QLabel *>(_info(u"Nicio bursă pentru filtrele curente."_s, tab));
    col->addWidget(m_golTab, 1);
    return tab;
}

// ---- catalogue absences

QWidget *BurseScreen::_tabAbsente(QWidget *parinte)
{
    Stare &s = m_stare;
    auto *tab = new QWidget(parinte);
    tab->setObjectName(u"tabAbsente"_s);
    auto *col = new QVBoxLayout(tab);
    auto *interval = new kit::FlowLayout(nullptr, 8);
    const LimiteData limiteAbs(QDate(2018, 1, 1), QDate(2035, 1, 1));
    // An invalid date becomes an empty optional, so the button shows its "—" text in place of a
    // date.
    const auto ziAbs = [](QDate zi) { return zi.isValid() ? std::optional(zi) : std::nullopt; };
    auto *de = new kit::ButonData(limiteAbs, ziAbs(s.absDe),
                                  {.eticheta = u"De la: "_s, .gol = u"De la: —"_s, .titlu = u"De la"_s}, tab);
    // The label goes into the row before the date button, yet the button is created first, because
    // the label is centred against the button's height.
    interval->addWidget(burse_ui::laMijlocRand(burse_ui::text(u"Interval:"_s, tab, u"font-weight: bold;"_s),
                                               de->sizeHint().height()));
    de->setObjectName(u"absDe"_s);
    connect(de, &kit::ButonData::aleasa, this, [this](QDate zi) { _dupaData(true, zi); });
    auto *pana = new kit::ButonData(limiteAbs, ziAbs(s.absPana),
                                    {.eticheta = u"Până la: "_s, .gol = u"Până la: —"_s, .titlu = u"Până la"_s}, tab);
    pana->setObjectName(u"absPana"_s);
    connect(pana, &kit::ButonData::aleasa, this, [this](QDate zi) { _dupaData(false, zi); });
    auto *incarca = new QPushButton(u"Încarcă raport"_s, tab);
    incarca->setObjectName(u"incarcaAbsente"_s);
    incarca->setEnabled(!s.incarcaAbsente);
    connect(incarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_loadAbsente()); });
    auto *risc = new QPushButton(u"Elevi care pierd bursa"_s, tab);
    risc->setObjectName(u"raportRisc"_s);
    risc->setEnabled(!s.ocupat);
    connect(risc, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_raportPierdereBursa()); });
    // The casts give the list one common type, without which it could not be deduced. The order
    // here is also the order on screen.
    for (QWidget *w : {static_cast<QWidget *>(de), static_cast<QWidget *>(pana), static_cast<QWidget *>(incarca),
                       static_cast<QWidget *>(risc)})
        interval->addWidget(w);
    col->addLayout(interval);

    auto *filtre = new kit::FlowLayout(nullptr, 8);
    filtre->addWidget(_cautareElev(u"cautaAbsente"_s, &m_stare.filtreAbsente.cautare, 220, tab));
    QComboBox *clasa =
        _filtruClasa(u"filtruClasaAbsente"_s, burse::alegeriClasa(s.absente), &m_stare.filtreAbsente.clasa, tab);
    clasa->setToolTip(u"Clasă"_s);
    filtre->addWidget(clasa);
    QComboBox *minim = comboTaburi(u"minimNemotivate"_s, tab);
    filtre->addWidget(burse_ui::laMijlocRand(burse_ui::text(u"Nemotivate ≥ "_s, tab), minim->sizeHint().height()));
    for (const auto &[text, n] : burse::optiuniMinimNemotivate())
        minim->addItem(text, n);
    minim->setCurrentIndex(std::max(0, minim->findData(s.filtreAbsente.minimNemotivate)));
    connect(minim, &QComboBox::activated, this, [this, minim](int index) {
        m_stare.filtreAbsente.minimNemotivate = minim->itemData(index).toInt();
        _improspateaza();
    });
    filtre->addWidget(minim);
    auto *doar = new QCheckBox(u"Doar nemotivate"_s, tab);
    doar->setObjectName(u"doarNemotivate"_s);
    doar->setMinimumHeight(minim->sizeHint().height());   // centred beside the drop-downs
    doar->setChecked(s.filtreAbsente.doarNemotivate);
    // Connected after setChecked, so restoring the saved state while building does not start a
    // filter pass; a later click does.
    connect(doar, &QCheckBox::toggled, this, [this](bool on) {
        m_stare.filtreAbsente.doarNemotivate = on;
        _improspateaza();
    });
    filtre->addWidget(doar);
    col->addLayout(filtre);

    // Export and summary appear once a report has been loaded, and they stay during a reload,
    // because the previous rows and their interval are still in m_stare.
    if (s.incarcate.absente) {
        col->addWidget(_exportBar(u"absente"_s, tab));
        m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold;"_s);
        m_rezumatTab->setObjectName(u"rezumatAbsente"_s);
        col->addWidget(m_rezumatTab);
    }
    // Loading wins over loaded: during a reload the spinner replaces the table while the interval
    // and filter controls above stay in place. With neither state the user gets the instructions.
    if (s.incarcaAbsente) {
        col->addWidget(_spinner(tab), 1, Qt::AlignCenter);
    } else if (s.incarcate.absente) {
        QTableView *tabel = _tabel(m_modelAbsente, u"tabelAbsente"_s, tab, [this](int rand) {
            const QString cnp = json::textForm(m_modelAbsente->randuri().value(rand).value(u"cnp"_s));
            // The double-click passes the CNP alone; without an id, _openElev looks the pupil up
            // by CNP.
            kit::ruleazaFundal(_openElev(cnp, std::nullopt));
        });
        // The name takes the free width; the counts keep theirs at the row's end.
        tabel->horizontalHeader()->setStretchLastSection(false);
        tabel->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        col->addWidget(tabel, 1);
        m_golTab = qobject_cast<QLabel *>(_info(u"Niciun elev pentru filtrele curente."_s, tab));
        col->addWidget(m_golTab, 1);
    } else {
        col->addWidget(_info(u"Alege intervalul și apasă „Încarcă raport\".\n\nRaport INFORMATIV: absențele bursierilor din "
                             u"Lumora (după CNP), pe intervalul selectat. Decizia de a continua bursa o ia secretarul."_s,
                             tab),
                       1);
    }
    return tab;
}

// The conditional yields the member itself, so the assignment changes either the start or the end
// date. The tab is rebuilt to show it, but nothing is loaded: the rows keep their old interval
// until a new report is requested.
void BurseScreen::_dupaData(bool de, QDate zi)
{
    (de ? m_stare.absDe : m_stare.absPana) = zi;
    _dupaDate(TabAbsente);
}

QCoro::Task<> BurseScreen::_loadAbsente()
{
    // An incomplete interval ends the load quietly, before the loading flag or the counter is
    // touched, so choosing the tab for the first time without dates just shows the instructions.
    if (!m_stare.absDe.isValid() || !m_stare.absPana.isValid())
        co_return;
    // The rows are counted for this interval: the summary and the export keep it.
    const QDate de = m_stare.absDe;
    const QDate pana = m_stare.absPana;
    const ArgBurse interval{.dataStart = burse::fmtApi(de), .dataStop = burse::fmtApi(pana)};
    // The callback holds its own copies of the two dates. The user can change the buttons while
    // the request is on its way, and the stored interval must still be the one the server counted.
    // Rows, totals, interval and the loaded flag are set together, so none of them describes a
    // different report.
    auto sarcina = _citesteTab(TabAbsente, u"absente_catalog"_s, interval, m_cerereAbsente, m_stare.incarcaAbsente,
                               u"Eroare absențe: "_s, [this, de, pana](const QJsonObject &data) {
                                   m_stare.absente = json::asObjects(data.value(u"elevi"_s));
                                   m_stare.totaluriAbsente =
                                       burse::totaluriAbsente(data.value(u"totaluri"_s).toObject());
                                   m_stare.absDeIncarcat = de;
                                   m_stare.absPanaIncarcat = pana;
                                   m_stare.incarcate.absente = true;
                               });
    co_await std::move(sarcina);
}

// Both arguments are taken by value because the coroutine can outlive the click handler that
// started it.
QCoro::Task<> BurseScreen::_export(QString fel, QString format)
{
    if (!burse_ui::sesiune() || !m_stare.anSelectat)
        co_return;
    const bool absente = fel == u"absente";
    // The absences can be exported only from a loaded report, since both the rows and the interval
    // come from it. The granted list has no such check.
    if (absente && !m_stare.incarcate.absente) {
        _snack(u"Încarcă întâi raportul de absențe pe un interval."_s);
        co_return;
    }
    // The year and month are copied up front so that the request and the file name agree on them.
    const int an = *m_stare.anSelectat;
    const int luna = m_stare.lunaSelectata;
    ArgBurseDocument args;
    QString nume;
    if (absente) {
        args.dataStart = burse::fmtApi(m_stare.absDeIncarcat);
        args.dataStop = burse::fmtApi(m_stare.absPanaIncarcat);
        // The export repeats the filters used on screen, so the file holds the rows the user sees
        // and not the whole report. The granted list below works the same way.
        args.elevi = burse::randuriExportAbsente(burse::absenteFiltrate(m_stare.absente, m_stare.filtreAbsente));
        nume = burse::numeExportAbsente(an, m_stare.absDeIncarcat, m_stare.absPanaIncarcat, format);
    } else {
        args.idLunaAnul = luna;
        args.burse = burse::randuriExportBurse(burse::burseFiltrate(m_stare.burseAcordate, m_stare.filtreAcordate));
        nume = burse::numeExportBurse(an, luna, format);
    }
    co_await _exportaDocument(format, fel, std::move(args), nume);
}

// ---- personal data and the pupil record

QWidget *BurseScreen::_tabDatePersonale(QWidget *parinte)
{
    Stare &s = m_stare;
    const CadruTab cadru = _cadruTab(u"tabElevi"_s, s.incarcaElevi, parinte);
    // Without a column the frame is already a finished widget, the spinner or the notice about the
    // year, and there is nothing more to add.
    if (!cadru.col)
        return cadru.tab;
    QWidget *tab = cadru.tab;
    QVBoxLayout *col = cadru.col;
    // Reached when nothing is loaded and nothing is loading, which includes the state after a
    // failed load. The button then serves as the retry.
    if (!s.incarcate.elevi) {
        col->addStretch(1);
        col->addWidget(burse_ui::text(u"Datele personale ale bursierilor unității."_s, tab), 0, Qt::AlignHCenter);
        auto *incarca = new QPushButton(u"Încarcă bursierii"_s, tab);
        incarca->setObjectName(u"incarcaElevi"_s);
        connect(incarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_loadElevi()); });
        col->addWidget(incarca, 0, Qt::AlignHCenter);
        col->addStretch(1);
        return tab;
    }
    auto *filtre = new kit::FlowLayout(nullptr, 8);
    // One builder serves the three search fields, with a pointer to member choosing the filter
    // text each field edits. The inner handler copies that pointer and looks the member up through
    // the screen; it must not capture the builder's own locals by reference, as they are gone when
    // the user types.
    const auto camp = [&](const QString &hint, const QString &nume, QString burse::FiltreElevi::*membru) {
        QLineEdit *c = _searchW(hint, [this, membru](const QString &text) {
            m_stare.filtreElevi.*membru = text;
            _improspateaza();
        }, 170, tab);
        c->setObjectName(nume);
        c->setText(m_stare.filtreElevi.*membru);
        filtre->addWidget(c);
    };
    camp(u"Nume..."_s, u"filtruNume"_s, &burse::FiltreElevi::nume);
    camp(u"Prenume..."_s, u"filtruPrenume"_s, &burse::FiltreElevi::prenume);
    camp(u"CNP..."_s, u"filtruCnp"_s, &burse::FiltreElevi::cnp);
    QComboBox *clasa = comboClaseTaburi(u"filtruClasaElevi"_s, burse::alegeriClasa(s.elevi), s.filtreElevi.clasa, tab);
    clasa->setToolTip(u"Clasă"_s);
    connect(clasa, &QComboBox::activated, this, [this, clasa](int index) {
        const QVariant v = clasa->itemData(index);
        m_stare.filtreElevi.clasa = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _improspateaza();
    });
    filtre->addWidget(clasa);
    col->addLayout(filtre);
    m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold;"_s);
    m_rezumatTab->setObjectName(u"rezumatElevi"_s);
    col->addWidget(m_rezumatTab);
    col->addWidget(_tabel(m_modelElevi, u"tabelElevi"_s, tab, [this](int rand) {
        const QJsonObject r = m_modelElevi->randuri().value(rand);
        // value(rand) gives an empty object for a row outside the list, so a stale index cannot
        // read past the end.
        kit::ruleazaFundal(_openElev(json::textForm(r.value(u"cnp"_s)), burse::intTextOpt(r, u"id_elevi_bursieri"_s)));
    }), 1);
    m_golTab = qobject_cast<QLabel *>(_info(u"Niciun bursier pentru filtrele curente."_s, tab));
    col->addWidget(m_golTab, 1);
    return tab;
}

// Not a coroutine itself: it hands back the task from _citesteTab. The list and the loaded flag
// are set in the same callback, so the flag cannot be up without the data having been stored.
QCoro::Task<> BurseScreen::_loadElevi()
{
    return _citesteTab(TabElevi, u"elevi_bursieri"_s, {}, m_cerereElevi, m_stare.incarcaElevi,
                       u"Eroare elevi: "_s, [this](const QJsonObject &data) {
                           m_stare.elevi = json::asObjects(data.value(u"elevi"_s));
                           m_stare.incarcate.elevi = true;
                       });
}

// Fetches one pupil's details, shows them in a dialog and, if the user asks, goes on to _editElev.
// The CNP and id are by value because they must survive the waits.
QCoro::Task<> BurseScreen::_openElev(QString cnp, std::optional<int> idElev)
{
    // The screen can be destroyed during either wait. The coroutine goes on regardless, so members
    // may be touched after a wait only once this pointer has been tested.
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    const int an = *m_stare.anSelectat;
    _setOcupat(true);
    std::optional<QJsonObject> data;
    try {
        // The fields are filled by position, and the empty braces leave the ones in between at
        // their defaults. An id of 0 or below is dropped, so the request then identifies the pupil
        // by CNP alone.
        const ArgBurse args{sesiune->idUnitate, sesiune->idJudet, an, {}, {}, {}, cnp,
                            idElev && *idElev > 0 ? idElev : std::nullopt};
        data = co_await ApiService::instance().getBurse(u"elev_detalii"_s, args);
    } catch (...) {
        // A failure is reported here and leaves data empty; the code then goes on past the
        // handler, so the busy state is lowered below on success and failure alike.
        if (self)
            _snack(u"Eroare: "_s + burse::mesajEroare(std::current_exception()));
    }
    if (!self)
        co_return;
    _setOcupat(false);
    if (!data)
        co_return;
    const QJsonObject elev = data->value(u"elev"_s).toObject();
    const QList<QJsonObject> burseElev = json::asObjects(data->value(u"burse"_s));
    const double total = burse::realText(*data, u"total"_s);

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"fisaElev"_s);
    // The dialog deletes itself when closed, so the code after the wait uses its answer and not
    // the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(burse::titluFisa(elev));
    dialog->resize(560, 560);
    auto *exterior = new QVBoxLayout(dialog);
    auto *randTitlu = new QHBoxLayout;
    auto *insigna = new QLabel(dialog);
    insigna->setObjectName(u"insignaFisa"_s);
    insigna->setPixmap(kit::pixmapPictograma(u"badge"_s, QColor(0xFF1565C0), 24));
    randTitlu->addWidget(insigna, 0, Qt::AlignVCenter);
    auto *titlu = burse_ui::text(burse::titluFisa(elev), dialog, u"font-size: 14pt; font-weight: 600;"_s);
    titlu->setObjectName(u"titluFisa"_s);
    randTitlu->addWidget(titlu, 1);
    exterior->addLayout(randTitlu);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    auto *continut = new QWidget(scroll);
    auto *col = new QVBoxLayout(continut);
    // Adds one labelled line to the record. A blank value is shown as a dash so that the line does
    // not look unfinished, and the value can be selected with the mouse for copying. The lambda
    // uses the layout by reference, which is fine because it runs only while the dialog is being
    // built.
    const auto kv = [&](const QString &eticheta, const QString &valoare) {
        auto *rand = new QHBoxLayout;
        auto *e = burse_ui::text(eticheta, continut, u"color: #616161; font-weight: 600;"_s);
        e->setFixedWidth(150);
        auto *v = burse_ui::text(valoare.trimmed().isEmpty() ? u"—"_s : valoare, continut);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rand->addWidget(e);
        rand->addWidget(v, 1);
        col->addLayout(rand);
    };
    const auto separator = [&] {
        auto *linie = new QFrame(continut);
        linie->setFrameShape(QFrame::HLine);
        col->addWidget(linie);
    };
    kv(u"CNP"_s, json::textForm(elev.value(u"cnp"_s)));
    // The class is read from the first scholarship, so a pupil with none gets a dash. "8" and "A"
    // give "8 A"; with an empty letter the trim removes the space left behind, giving "8". The
    // QString wrapper is there because a joined expression may not be a QString and so may lack
    // trimmed().
    const QString clasa = burseElev.isEmpty()
        ? QString()
        : QString(json::textForm(burseElev.first().value(u"clasa"_s)) + u' '
                  + json::textForm(burseElev.first().value(u"litera"_s))).trimmed();
    kv(u"Clasă"_s, clasa);
    kv(u"Cont bancar (IBAN)"_s, json::textForm(elev.value(u"cont_bancar"_s)));
    kv(u"Banca"_s, json::textForm(elev.value(u"banca_nume"_s)));
    separator();
    kv(u"Titular cont"_s, json::textForm(elev.value(u"nume_prenume_titular"_s)));
    kv(u"CNP titular"_s, json::textForm(elev.value(u"cnp_titular"_s)));
    // The line appears only for pupils flagged with 1; otherwise it is left out and not shown as a
    // "no".
    if (json::textForm(elev.value(u"fara_cnp"_s)) == u"1")
        kv(u"Fără CNP"_s, u"DA"_s);
    separator();
    col->addWidget(burse_ui::text(u"Burse în anul "_s + QString::number(an), continut, u"font-weight: bold;"_s));
    if (burseElev.isEmpty())
        col->addWidget(burse_ui::text(u"— nicio bursă —"_s, continut, u"color: #757575;"_s));
    for (const QJsonObject &b : burseElev) {
        auto *rand = new QHBoxLayout;
        QString text = burse::lunaFisa(b.value(u"id_luna_anul"_s)) + u"  •  "_s + textSau(b, u"tip_bursa"_s, u"—"_s)
            + u"  •  "_s + textSau(b, u"numar_zile"_s, u"-"_s) + u" zile"_s;
        if (burse::esteManual(b))
            text += u"  (manual)"_s;
        rand->addWidget(burse_ui::text(text, continut), 1);
        rand->addWidget(burse_ui::text(burse::lei(b.value(u"valoare"_s)), continut, u"color: #2E7D32;"_s));
        col->addLayout(rand);
    }
    // The total row makes sense only with scholarships above it. Its amount is the one in the
    // reply, not a sum of the lines shown.
    if (!burseElev.isEmpty()) {
        separator();
        auto *rand = new QHBoxLayout;
        rand->addWidget(burse_ui::text(u"TOTAL an"_s, continut, u"font-weight: bold;"_s), 1);
        auto *t = burse_ui::text(burse::lei(total), continut, u"color: #2E7D32; font-weight: bold;"_s);
        t->setObjectName(u"totalFisa"_s);
        rand->addWidget(t);
        col->addLayout(rand);
    }
    col->addStretch(1);
    scroll->setWidget(continut);
    exterior->addWidget(scroll, 1);
    auto *butoane = kit::subsolDialog(dialog);
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchideFisa"_s);
    // The accept role stands for "edit" here, not for a confirmation: it is what makes the answer
    // below Accepted. Closing the window or "Închide" ends the method without a change.
    QPushButton *editeaza = butoane->addButton(u"Editează datele"_s, QDialogButtonBox::AcceptRole);
    editeaza->setObjectName(u"editeazaFisa"_s);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(butoane, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    exterior->addWidget(butoane);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // The screen is tested again after the second wait. elev is a local copy, so it stays valid
    // although the dialog that displayed it is gone.
    if (self && raspuns == QDialog::Accepted)
        co_await _editElev(elev);
}

QCoro::Task<> BurseScreen::_editElev(QJsonObject elev)
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    // A missing id becomes 0, which the test below treats as unknown. The update is addressed by
    // this id, so without it the edit dialog is not even opened.
    const int id = burse::intTextOpt(elev, u"id_elevi_bursieri"_s).value_or(0);
    if (!sesiune || id == 0) {
        _snack(u"Nu pot identifica elevul."_s);
        co_return;
    }
    const int idJudet = sesiune->idJudet;
    const int idUnitate = sesiune->idUnitate;
    // The save runs inside the dialog, which can show an error and keep what was typed. Its result
    // is reversed from what one may expect: nullopt means saved, a text is the error message. It
    // captures plain numbers and not the screen, so it does not depend on the screen staying
    // alive.
    ElevEditDialog::Salvare salvare = [id, idJudet, idUnitate](QJsonObject campuri) -> QCoro::Task<std::optional<QString>> {
        try {
            co_await ApiService::instance().burseElevUpdate(campuri, id, idJudet, idUnitate);
            co_return std::nullopt;
        } catch (...) {
            co_return burse::mesajEroare(std::current_exception());
        }
    };
    auto *dialog = new ElevEditDialog(elev, m_stare.banci, salvare, false, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // A cancelled edit reloads nothing, and if the screen is gone there is nowhere to show the
    // result.
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    _snack(u"Date salvate."_s, true);
    // Side by side: each reload drops its own late reply.
    if (m_stare.incarcate.elevi)
        kit::ruleazaFundal(_loadElevi());
    // The granted list is reloaded in every case, while the pupils and the absences are reloaded
    // only if already loaded. Otherwise their next load will bring the changed data anyway, and a
    // request now would be wasted.
    kit::ruleazaFundal(_loadBurse());
    if (m_stare.incarcate.absente)
        kit::ruleazaFundal(_loadAbsente());
}
