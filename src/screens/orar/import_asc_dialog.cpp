/*
 * Lets the user match the classes, teachers and open questions of an aSc timetable to the unit's
 * own records, then writes the result to the server. The constructor builds the widgets once; what
 * they show is drawn from m_stare by _redeseneaza. A pick in a table or menu goes through _alege,
 * which changes m_stare and queues a redraw, so tabs, summary and import button follow the same
 * state. _reanalizeaza and _importa are coroutines that hold m_ocupat while their request runs,
 * which locks the controls. A successful import stores the reply in m_rezultat before accepting
 * the dialog.
 */
#include "screens/orar/import_asc_dialog.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "screens/orar/orar_dialoguri.h"
#include "widgets/bara_taburi.h"
#include "widgets/confirmare.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orar_ui {
namespace {

// The colours carry the match's state: green for a certain one, orange for one to check, red for a
// missing one or an error.
constexpr QRgb kVerdeImport = 0xFF2E7D32;
constexpr QRgb kPortocaliuImport = 0xFFE65100;
constexpr QRgb kRosuImport = 0xFFB71C1C;

QLabel *iconImport(const QString &nume, QRgb culoare, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, QColor::fromRgba(culoare), 18));
    return l;
}

void despartitorImport(QVBoxLayout *l, QWidget *parent)
{
    auto *linie = kit::linieSeparare(parent);
    l->addWidget(linie);
}

// A tab's table of aSc names and their drop-down (the state's icon as a coloured sign).
kit::TabelBife *tabelImportAsc(const QString &nume, const QString &titluDetaliu, const QString &titluAlegere, QWidget *parent)
{
    // The cells that _tabClase and _tabProfesori append must keep this column order: sign, aSc
    // name, detail, arrow, chooser.
    auto *t = new kit::TabelBife({{QString(), 40, Qt::AlignHCenter},
                                  {u"aSc"_s, 0},
                                  {titluDetaliu, 80},
                                  {QString(), 30, Qt::AlignHCenter},
                                  {titluAlegere, 320}},
                                 parent);
    t->setObjectName(nume);
    t->verticalHeader()->setDefaultSectionSize(36);
    return t;
}

// Having no choice outranks certainty: with ales false the caller's icon and colour are used even
// if sigur is true. The flag comes from the analysis entry, not from what the user picked, so a
// hand-made choice does not turn the sign green by itself.
kit::CelulaBife semnImport(bool ales, bool sigur, const QString &faraAlegere, QRgb culoareFara)
{
    kit::CelulaBife c;
    c.icoana = !ales ? faraAlegere : sigur ? u"check_circle"_s : u"help"_s;
    c.culoare = QColor::fromRgba(!ales ? culoareFara : sigur ? kVerdeImport : kPortocaliuImport);
    c.bold = true;
    c.tooltip = !ales ? QString() : sigur ? u"asociere sigură"_s : u"asociere de verificat"_s;
    return c;
}

QString titluCuNumar(const QString &titlu, int n, bool avertisment)
{
    // A zero count leaves the bare title. With "Clase", 3 and a warning the tab reads "Clase (3
    // ⚠)"; without the warning, "Clase (3)".
    if (n < 1)
        return titlu;
    return titlu + u" ("_s + QString::number(n) + (avertisment ? u" ⚠)"_s : u")"_s);
}

// A name the file's reader matched for certain.
bool sigurImport(const QJsonObject &e)
{
    // The flag may arrive as a JSON boolean or as the number 1. QJsonValue::toBool gives false for
    // a number, so the second test is needed.
    return e.value(u"sigur"_s).toBool() || orar::toInt(e.value(u"sigur"_s)) == 1;
}

// The chooser's cell: the variant `ales` names, or the grey first one ("not imported").
kit::CelulaBife alegereImport(const QList<kit::VariantaBife> &variante, const QVariant &ales, bool blocata,
                              const QString &indiciu = {})
{
    // Nothing chosen: the first entry in grey, or the hint in red where one is given.
    kit::CelulaBife alegere{indiciu.isEmpty() ? variante.first().text : indiciu};
    // This is the look for "nothing chosen", which the loop below overwrites on a match. A value
    // absent from the variants therefore keeps the fallback text and colour. Without a hint,
    // variante must not be empty, because first() is read; both callers put the "not imported"
    // entry there.
    alegere.culoare = indiciu.isEmpty() ? QColor(0x9E, 0x9E, 0x9E) : QColor::fromRgba(kRosuImport);
    alegere.blocata = blocata;
    // The first variant's value is an invalid QVariant, which would equal an invalid `ales`. The
    // isValid test keeps "nothing chosen" from matching it and losing its grey or red colour.
    for (const kit::VariantaBife &var : variante)
        if (ales.isValid() && var.valoare == ales) {
            alegere.text = var.text;
            alegere.valoare = var.valoare;
            alegere.culoare = QColor();
        }
    return alegere;
}

} // namespace

// The timetable and the set of classes that already have a proposal are moved into m_stare, which
// from then on is the one source for drawing and for building the import.
ImportAscDialog::ImportAscDialog(int idAnScolar, AscOrar orar, const QJsonObject &analiza, QSet<int> claseCuPropunere,
                                 QWidget *parent)
    : QDialog(parent), m_idAn(idAnScolar), m_stare(std::move(orar), analiza, std::move(claseCuPropunere))
{
    setObjectName(u"importAscDialog"_s);
    setWindowTitle(u"Import orar din aSc Orare"_s);
    setModal(true);
    resize(980, 680);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    l->setSpacing(0);
    auto *antet = new QFrame(this);
    antet->setStyleSheet(u"QFrame{background:#0D47A1;}"_s);
    auto *ah = new QHBoxLayout(antet);
    ah->addWidget(iconImport(u"upload"_s, 0xFFFFFFFF, antet));
    ah->addWidget(kit::textSimplu(windowTitle(), antet, u"color:white;font-weight:bold;"_s), 1);
    m_inchide = new QToolButton(antet);
    m_inchide->setObjectName(u"inchide"_s);
    m_inchide->setIcon(kit::pictograma(u"close"_s, Qt::white, 20));
    m_inchide->setToolTip(u"Închide"_s);
    m_inchide->setAccessibleName(m_inchide->toolTip());
    m_inchide->setStyleSheet(u"QToolButton{border:none;}"_s);
    connect(m_inchide, &QToolButton::clicked, this, &QDialog::reject);
    ah->addWidget(m_inchide);
    l->addWidget(antet);
    m_progres = new QProgressBar(this);
    // Equal limits put QProgressBar in its moving, indeterminate mode, as the requests report no
    // percentage. _redeseneaza shows the bar only while a status message is set.
    m_progres->setRange(0, 0);
    m_progres->setFixedHeight(3);
    m_progres->setTextVisible(false);
    l->addWidget(m_progres);
    m_taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
    m_taburi->setObjectName(u"taburi"_s);

    m_tabelClase = tabelImportAsc(u"tabelClaseAsc"_s, u"Ore"_s, u"Clasa unității"_s, m_taburi);
    // Titles stay empty here because _redeseneaza sets them by index. The order of the addTab
    // calls is thus fixed: classes 0, teachers 1, open questions 2, summary 3.
    m_taburi->addTab(m_tabelClase, QString());
    m_tabelProfesori = tabelImportAsc(u"tabelProfesoriAsc"_s, u"Scor"_s, u"Cadrul unității"_s, m_taburi);
    m_taburi->addTab(m_tabelProfesori, QString());
    // The row number indexes the analysis array directly, which works because _tabClase adds one
    // row per entry in array order. Sorting or filtering rows there would make a pick land on
    // another class. The "not imported" variant arrives as an invalid QVariant and is stored as
    // nullopt under the aSc name.
    connect(m_tabelClase, &kit::TabelBife::alegereCeruta, this, [this](int rand, int, const QVariant &v) {
        const QString nume = json::text(m_stare.analiza().value(u"clase"_s).toArray().at(rand).toObject(), u"asc");
        _alege([this, nume, v] { m_stare.claseMap[nume] = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt; });
    });
    // The same row-to-entry rule holds for teachers, but the stored value is the CNP as text
    // instead of a numeric id.
    connect(m_tabelProfesori, &kit::TabelBife::alegereCeruta, this, [this](int rand, int, const QVariant &v) {
        const QString nume = json::text(m_stare.analiza().value(u"profesori"_s).toArray().at(rand).toObject(), u"asc");
        _alege([this, nume, v] { m_stare.profesoriMap[nume] = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; });
    });
    // The open questions: a file can leave hundreds, so a row each in a list, its choices in a menu.
    m_deLamurit = new kit::ListaCarduri(m_taburi);
    m_deLamurit->setObjectName(u"listaDeLamurit"_s);
    // Opening a row leads to its menu rather than to another view; the entries are added by
    // _meniuDeLamurit when the list asks for them.
    connect(m_deLamurit, &kit::ListaCarduri::deschide, m_deLamurit, &kit::ListaCarduri::deschideMeniul);
    connect(m_deLamurit, &kit::ListaCarduri::meniuCerut, this, &ImportAscDialog::_meniuDeLamurit);
    m_taburi->addTab(m_deLamurit, QString());
    auto *zona = new QScrollArea(m_taburi);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    // This layout outlives the redraws: _redeseneaza empties it and _tabRezumat fills it again, so
    // nothing permanent may be put in it.
    m_corpRezumat = new QVBoxLayout(interior);
    m_corpRezumat->setContentsMargins(16, 12, 16, 12);
    zona->setWidget(interior);
    m_taburi->addTab(zona, QString());
    l->addWidget(m_taburi, 1);
    auto *subsol = new QHBoxLayout;
    subsol->setContentsMargins(12, 8, 12, 0);
    m_subsol = kit::textSimplu({}, this, u"color:#757575;font-size:9pt;"_s);
    m_subsol->setObjectName(u"subsol"_s);
    subsol->addWidget(m_subsol, 1);
    m_reanalizeaza = butonDialogOrar(u"Reanalizează"_s, u"reanalizeaza"_s, this, {}, u"refresh"_s);
    kit::varianta(m_reanalizeaza, kit::Varianta::contur);
    // A slot cannot await, so the coroutine is started in the background; a repeated click is
    // stopped by the m_ocupat test at its top.
    connect(m_reanalizeaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_reanalizeaza()); });
    m_importa = butonDialogOrar({}, u"importa"_s, this, {}, u"done"_s);
    // The theme's filled button in the import's orange: as tall as "Reanalizează" beside it.
    kit::butonInCuloare(m_importa, QColor(0xE6, 0x51, 0x00));
    m_importa->setIcon(kit::pictograma(u"done"_s, Qt::white, 16));
    connect(m_importa, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_importa()); });
    subsol->addWidget(m_reanalizeaza);
    subsol->addWidget(m_importa);
    l->addLayout(subsol);
    // The first draw supplies the tab titles, footer text and import button label, which are still
    // empty at this point.
    _redeseneaza();
}

void ImportAscDialog::keyPressEvent(QKeyEvent *e)
{
    // As the close button: no closing while a request runs.
    if (e->key() == Qt::Key_Escape && m_ocupat)
        return;
    // Esc while idle, like other keys, keeps QDialog's handling, where Esc rejects the dialog.
    QDialog::keyPressEvent(e);
}

// The text goes out twice: as a signal for whoever listens to the dialog, and as a red message on
// the dialog itself for six seconds.
void ImportAscDialog::_eroare(const QString &text)
{
    Q_EMIT eroare(text);
    kit::snack(this, text, QColor::fromRgba(kRosuImport), 6000);
}

// The common path for picks made by hand: `schimbare` writes one of the maps in m_stare. It must
// capture by value what it needs from the row, since the redraw replaces the rows.
void ImportAscDialog::_alege(std::function<void()> schimbare)
{
    // The state changes at once and only the drawing is delayed, so an import started before the
    // redraw already uses the new pick.
    schimbare();
    // The combo that changed is rebuilt; let its signal finish first.
    QTimer::singleShot(0, this, [self = QPointer<ImportAscDialog>(this)] {
        if (self)
            self->_redeseneaza();
    });
}

// Redraws everything instead of the touched row, because one pick can reach further: leaving out a
// class also changes the summary's counts, the tab title and the import button.
void ImportAscDialog::_redeseneaza()
{
    // Computed once and shared, so the number in the tab's title and the rows under it come from
    // the same list; `construit` likewise serves both the summary and the import button.
    const QList<orar::IntrareDeLamurit> lista = m_stare.listaDeLamurit();
    const orar::ImportConstruit construit = m_stare.construieste();
    m_taburi->setTabText(0, titluCuNumar(u"Clase"_s, m_stare.nesigure(u"clase"_s), true));
    m_taburi->setTabText(1, titluCuNumar(u"Profesori"_s, m_stare.nesigure(u"profesori"_s), true));
    m_taburi->setTabText(2, titluCuNumar(u"De lămurit"_s, static_cast<int>(lista.size()), false));
    m_taburi->setTabText(3, u"Rezumat"_s);
    // _tabRezumat only appends to this layout, so without emptying it first the summary would be
    // repeated at each redraw. The tables and the list are given a new set of rows instead.
    kit::goleste(m_corpRezumat);
    _tabClase();
    _tabProfesori();
    _tabDeLamurit(lista);
    _tabRezumat(m_corpRezumat, construit);
    m_progres->setVisible(m_mesajStare.has_value());
    // A running request's message takes precedence; otherwise the file's first warning shows.
    // value(0) yields an empty string when there are no warnings, where at(0) would be out of
    // range.
    m_subsol->setText(m_mesajStare.value_or(m_stare.orar().avertismente.value(0)));
    // These three follow m_ocupat, so whoever changes that flag must call _redeseneaza for the
    // buttons to lock or unlock.
    m_inchide->setEnabled(!m_ocupat);
    m_reanalizeaza->setEnabled(!m_ocupat);
    m_importa->setEnabled(!m_ocupat);
    m_importa->setText(u"Importă "_s + QString::number(construit.ore) + u" ore la "_s + QString::number(construit.clase.size())
                       + u" clase"_s);
    Q_EMIT redesenat();
}

void ImportAscDialog::_tabClase()
{
    // The first entry has no value on purpose: alegereImport falls back to its text, and the pick
    // handler turns it into nullopt.
    QList<kit::VariantaBife> variante{{u"— nu se importă —"_s, QVariant()}};
    for (const QJsonObject &c : std::as_const(m_stare.claseUnitate))
        variante.append({json::text(c, u"nume_clasa"), orar::toInt(c.value(u"id_clasa"_s))});
    m_tabelClase->modelBife()->setVariante(ColAlegere, variante);
    const QJsonArray clase = m_stare.analiza().value(u"clase"_s).toArray();
    QList<kit::RandBife> randuri;
    for (const QJsonValue &v : clase) {
        const QJsonObject e = v.toObject();
        const QString nume = json::text(e, u"asc");
        // A name missing from the map and a name stored as nullopt read the same here: not
        // imported.
        const std::optional<int> ales = m_stare.claseMap.value(nume);
        const bool sigur = sigurImport(e);
        const kit::CelulaBife alegere = alegereImport(variante, ales ? QVariant(*ales) : QVariant(), m_ocupat);
        kit::CelulaBife numeAsc{nume};
        numeAsc.bold = true;
        kit::CelulaBife ore{QString::number(m_stare.celuleClasa(nume)) + u" ore"_s};
        ore.culoare = QColor(0x75, 0x75, 0x75);
        // The aSc name is the row's id and also the key of claseMap; the cells follow the column
        // order of tabelImportAsc.
        randuri.append({nume, {semnImport(ales.has_value(), sigur, u"block"_s, 0xFF9E9E9E), numeAsc, ore, {u"→"_s}, alegere}});
    }
    m_tabelClase->setRanduri(std::move(randuri));
}

void ImportAscDialog::_tabProfesori()
{
    QList<kit::VariantaBife> variante{{u"— necunoscut (orele lui nu se importă) —"_s, QVariant()}};
    // The variant's value is the CNP text, the same type profesoriMap holds, so alegereImport
    // compares like with like.
    for (const QJsonObject &c : std::as_const(m_stare.cadreUnitate))
        variante.append({json::text(c, u"nume"), json::text(c, u"cnp")});
    m_tabelProfesori->modelBife()->setVariante(ColAlegere, variante);
    const QJsonArray profesori = m_stare.analiza().value(u"profesori"_s).toArray();
    QList<kit::RandBife> randuri;
    for (const QJsonValue &v : profesori) {
        const QJsonObject e = v.toObject();
        const QString nume = json::text(e, u"asc");
        const std::optional<QString> cnp = m_stare.profesoriMap.value(nume);
        const bool sigur = sigurImport(e);
        // The CNP shows only when the unit's staff has it; else the grey "not imported" entry,
        // which stands for no CNP (so the drop-down's hint never shows).
        const kit::CelulaBife alegere = alegereImport(variante, cnp ? QVariant(*cnp) : QVariant(), m_ocupat);
        kit::CelulaBife numeAsc{nume};
        numeAsc.bold = true;
        kit::CelulaBife scor;
        // The score appears only where it helps to judge a match: the entry has one, the match is
        // not certain and a teacher is chosen. A score of 87 is then shown as "~87".
        if (e.contains(u"scor"_s) && !sigur && cnp)
            scor.text = u"~"_s + json::text(e, u"scor");
        scor.culoare = QColor(0x75, 0x75, 0x75);
        randuri.append({nume, {semnImport(cnp.has_value(), sigur, u"error"_s, kRosuImport), numeAsc, scor, {u"→"_s}, alegere}});
    }
    m_tabelProfesori->setRanduri(std::move(randuri));
}

namespace {

// An open question's choices (text, value) and the one now chosen (-1: none yet).
struct AlegeriDeLamurit
{
    QList<std::pair<QString, QVariant>> optiuni;
    int curenta = -1;
};

// Gives the row and its menu the same choices and the same current one. An entry is either a grid
// cell with several possible teachers or a lesson without a settled catalogue column; the value is
// a name in the first case and a number in the second.
AlegeriDeLamurit alegeriDeLamurit(const orar::IntrareDeLamurit &x, const orar::ImportAscStare &stare)
{
    AlegeriDeLamurit a;
    if (x.celula) {
        const AscCelula &c = *x.celula;
        // Weekly hours are shown to help the choice, with "?" where none are known: for teachers A
        // and B with hours only for A, say 4, the texts are "A (4 h/săpt)" and "B (? h/săpt)".
        for (const QString &p : c.profesori)
            a.optiuni.append({p + u" ("_s + (c.oreCandidat.contains(p) ? QString::number(c.oreCandidat.value(p)) : u"?"_s)
                                  + u" h/săpt)"_s,
                              p});
        const QString ales = stare.profAles(c);
        for (qsizetype i = 0; i < a.optiuni.size(); ++i)
            if (a.optiuni.at(i).second.toString() == ales)
                a.curenta = static_cast<int>(i);
        // A cell always has a current teacher when it has candidates: if the state's pick is not
        // among them, the first one is taken. The index stays -1 only for an empty list.
        if (a.curenta < 0 && !a.optiuni.isEmpty())
            a.curenta = 0;
        return a;
    }
    // Here -1 is the value meaning "skip", not to be confused with curenta == -1, which means
    // unanswered.
    a.optiuni.append({u"sari peste (nu se importă)"_s, -1});
    for (const QJsonValue &o : x.lectie.value(u"optiuni"_s).toArray()) {
        const QJsonObject op = o.toObject();
        a.optiuni.append({json::text(op, u"disciplina") + u" — "_s + json::text(op, u"nume_profesor"),
                          orar::toInt(op.value(u"id_disciplina"_s))});
    }
    // Lessons get no default. With the options skip, 12 and 15, a stored 15 gives index 2, a
    // stored -1 gives index 0, and no stored answer leaves -1. A stored id that is no longer
    // offered also counts as unanswered.
    const auto it = stare.alegeriLectii.constFind(x.cheieLectie);
    if (it != stare.alegeriLectii.cend())
        for (qsizetype i = 0; i < a.optiuni.size(); ++i)
            if (a.optiuni.at(i).second.toInt() == *it)
                a.curenta = static_cast<int>(i);
    return a;
}

} // namespace

void ImportAscDialog::_tabDeLamurit(const QList<orar::IntrareDeLamurit> &lista)
{
    // Kept because _meniuDeLamurit receives only a row number; the list must be the one these rows
    // were drawn from.
    m_intrariDeLamurit = lista;
    QList<kit::RandCard> randuri;
    randuri.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const orar::IntrareDeLamurit &x = lista.at(i);
        kit::RandCard r;
        // The id is the same key under which the answer is stored, in alegeriAmbigue for a cell
        // and in alegeriLectii for a lesson.
        r.id = x.celula ? x.celula->cheie() : x.cheieLectie;
        if (x.celula) {
            const AscCelula &c = *x.celula;
            r.icon = u"call_split"_s;
            r.culoareIcon = QColor::fromRgba(kPortocaliuImport);
            r.titlu = c.clasa + u", "_s + c.ziua + u" ora "_s + QString::number(c.ora) + u": "_s + c.disciplina;
            r.subtitlu = u"aSc nu spune care dintre profesori ține această oră"_s;
        } else {
            const QString stare = json::text(x.lectie, u"stare");
            r.icon = stare == u"alege" ? u"help"_s : u"warning"_s;
            r.culoareIcon = QColor::fromRgba(stare == u"alege" ? kPortocaliuImport : kRosuImport);
            r.titlu = json::text(x.lectie, u"clasa") + u": "_s + json::text(x.lectie, u"disciplina") + u" — "_s
                      + json::text(x.lectie, u"profesor") + u" ("_s + QString::number(x.nrCelule) + u" ore)"_s;
            // A state other than the three below is shown as its raw text, so the row still says
            // something.
            QString explicatie = stare;
            if (stare == u"alege")
                explicatie = u"profesorul are mai multe coloane în catalog — care este?"_s;
            else if (stare == u"lipsa")
                explicatie = u"profesorul NU are coloană la această clasă în catalog — alege coloana din catalog (se importă cu "
                             u"profesorul din catalog) sau sari peste"_s;
            else if (stare == u"profesor_necunoscut")
                explicatie = u"profesorul nu e asociat cu un cadru (tabul Profesori) — alege coloana din catalog sau sari peste"_s;
            r.subtitlu = explicatie;
            r.tooltip = explicatie;
        }
        const AlegeriDeLamurit a = alegeriDeLamurit(x, m_stare);
        // The chip shows the current answer. The red prompt marks an unanswered lesson; a cell
        // with candidates does not get it, since its first teacher counts as chosen.
        r.chip = a.curenta >= 0 ? a.optiuni.at(a.curenta).first : u"— alege —"_s;
        if (a.curenta < 0)
            r.textChip = QColor::fromRgba(kRosuImport);
        r.sageata = true;
        randuri.append(std::move(r));
    }
    m_deLamurit->setRanduri(std::move(randuri));
    m_deLamurit->arataRanduri(u"Nimic de lămurit — toate orele au fost asociate automat."_s);
    m_deLamurit->setEnabled(!m_ocupat);
}

void ImportAscDialog::_meniuDeLamurit(int rand, QMenu *meniu)
{
    // The row is checked against the stored list because it comes from the widget. On a refusal
    // the menu is simply left without entries.
    if (m_ocupat || rand < 0 || rand >= m_intrariDeLamurit.size())
        return;
    // A copy, not a reference: the actions outlive this call, and a pick leads to a redraw that
    // replaces m_intrariDeLamurit.
    const orar::IntrareDeLamurit x = m_intrariDeLamurit.at(rand);
    const AlegeriDeLamurit a = alegeriDeLamurit(x, m_stare);
    for (qsizetype i = 0; i < a.optiuni.size(); ++i) {
        const auto &[text, valoare] = a.optiuni.at(i);
        QAction *act = meniu->addAction(text);
        act->setCheckable(true);
        act->setChecked(i == a.curenta);
        // The value is copied into the lambda because `a` is gone by the time the user picks.
        // Picking the entry already ticked still stores it, which turns a cell's default teacher
        // into an explicit answer.
        connect(act, &QAction::triggered, this, [this, x, v = valoare] {
            if (x.celula) {
                const AscCelula c = *x.celula;
                const QString p = v.toString();
                _alege([this, c, p] { m_stare.alegeriAmbigue[c.cheie()] = p; });
            } else {
                const QString cheie = x.cheieLectie;
                const int ales = v.toInt();
                _alege([this, cheie, ales] { m_stare.alegeriLectii[cheie] = ales; });
            }
        });
    }
}

// Appends to a layout the caller has just emptied. It reads the already built import, so the
// figures shown are those on the import button.
void ImportAscDialog::_tabRezumat(QVBoxLayout *l, const orar::ImportConstruit &c)
{
    l->addWidget(kit::textSimplu(u"Se vor importa "_s + QString::number(c.ore) + u" ore la "_s + QString::number(c.clase.size())
                                    + u" clase."_s,
                                m_taburi, u"font-weight:bold;"_s));
    // Hours left out are grouped by reason, and a reason with a zero count gets no line.
    const QList<std::pair<int, QString>> contoare{
        {c.clasaNeimportata, u" ore aparțin claselor marcate „nu se importă”."_s},
        {c.faraSarcina, u" ore din grilă nu au sarcină în foaia „Ore” a fișierului aSc (nu se pot importa)."_s},
        {c.comunSarite, u" intrări din lecțiile comune mai multor clase au fost sărite (profesorul nu are elevi din clasa "
                        u"respectivă în catalog)."_s}};
    for (const auto &[n, text] : contoare)
        if (n > 0)
            l->addWidget(kit::textSimplu(u"• "_s + QString::number(n) + text, m_taburi));
    // The heading uses the full counter while the lines below are cut: with 45 unresolved hours it
    // says 45 and lists no more than 30.
    if (c.nerezolvateNr > 0) {
        l->addWidget(kit::textSimplu(u"• "_s + QString::number(c.nerezolvateNr) + u" ore nerezolvate (vezi tabul „De lămurit”):"_s,
                                    m_taburi, u"color:#B71C1C;"_s));
        // One label for the lines (at most 30), not a label per unresolved hour.
        QStringList linii;
        for (const QString &linie : c.nerezolvate.mid(0, 30))
            linii << u"    "_s + linie;
        QLabel *lista = kit::textSimplu(linii.join(u'\n'), m_taburi, u"color:#B71C1C;font-size:9pt;"_s);
        lista->setObjectName(u"nerezolvateRezumat"_s);
        l->addWidget(lista);
    }
    despartitorImport(l, m_taburi);
    // A row per class written (a school has up to 60).
    auto *clase = new kit::ListaCarduri(m_taburi);
    clase->setObjectName(u"claseRezumat"_s);
    clase->setInaltimeDupaRanduri(true);
    QList<kit::RandCard> randuri;
    randuri.reserve(c.clase.size());
    for (const QJsonValue &v : c.clase) {
        // These are the same objects _importa sends, so the hours shown are the number of slots in
        // the class's payload.
        const int id = v.toObject().value(u"id_clasa"_s).toInt();
        kit::RandCard r;
        r.id = id;
        r.titlu = m_stare.numeClasaUnitate(id);
        r.titluBold = true;
        r.dreapta = QString::number(v.toObject().value(u"sloturi"_s).toArray().size()) + u" ore"_s;
        r.culoareDreapta = QColor();
        // Warns that importing this class overwrites something, judged by the set of proposals
        // handed over when the dialog was created.
        if (m_stare.claseCuPropunere().contains(id)) {
            r.subtitlu = u"înlocuiește propunerea existentă"_s;
            r.culoareSubtitlu = QColor(0xE6, 0x51, 0x00);
        }
        randuri.append(std::move(r));
    }
    clase->setRanduri(std::move(randuri));
    clase->arataRanduri();
    l->addWidget(clase);
    const QStringList &avertismente = m_stare.orar().avertismente;
    // The first warning is already in the footer, so only the others are listed: three warnings
    // give two lines here, a single one gives none.
    if (avertismente.size() > 1) {
        despartitorImport(l, m_taburi);
        QStringList linii;
        for (const QString &a : avertismente.mid(1))
            linii << u"⚠ "_s + a;
        QLabel *lista = kit::textSimplu(linii.join(u'\n'), m_taburi, u"color:#E65100;"_s);
        lista->setObjectName(u"avertismenteRezumat"_s);
        l->addWidget(lista);
    }
    l->addStretch();
}

// Sends the present state for a new analysis and applies the reply. The dialog may be destroyed
// while the request is awaited, so after it members are touched only once `self` has been tested.
QCoro::Task<> ImportAscDialog::_reanalizeaza()
{
    if (m_ocupat)
        co_return;
    QPointer<ImportAscDialog> self(this);
    // Set before the first suspension, so a second click returns at the test above instead of
    // sending another request.
    m_ocupat = true;
    m_mesajStare = u"Se reanalizează asocierile…"_s;
    _redeseneaza();
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarImportAnalizeaza(m_idAn, m_stare.cerereAnaliza(true));
        if (self)
            m_stare.aplicaAnaliza(r, true);
    } catch (...) {
        // The text is taken while the exception is still being handled and needs no member, so it
        // can precede the test of `self`.
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _eroare(text);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike; skipping it would leave the dialog locked, as Esc
    // and the close button also depend on this flag.
    m_ocupat = false;
    m_mesajStare.reset();
    _redeseneaza();
}

QCoro::Task<> ImportAscDialog::_importa()
{
    if (m_ocupat)
        co_return;
    QPointer<ImportAscDialog> self(this);
    // One snapshot serves the empty check, the confirmation text and the request, so what the user
    // agrees to is what gets sent.
    const orar::ImportConstruit c = m_stare.construieste();
    if (c.clase.isEmpty()) {
        _eroare(u"Nu există nicio oră de importat."_s);
        co_return;
    }
    const bool da = co_await kit::confirma(this, u"confirmareImport"_s, u"Confirmare import"_s, m_stare.textConfirmare(c),
                                           u"Importă"_s, u"Renunț"_s, QColor::fromRgba(kPortocaliuImport));
    // The dialog may have gone while the question was open. A refusal leaves the state as it was,
    // since nothing has been marked busy yet.
    if (!self || !da)
        co_return;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    // From here the choosers, the open questions and the footer buttons are locked by the redraw,
    // so the picks on screen cannot drift from the snapshot being written.
    m_ocupat = true;
    m_mesajStare = u"Se scriu propunerile…"_s;
    _redeseneaza();
    try {
        QList<QJsonObject> rezumat = co_await ApiService::instance().genOrarImportExtern(m_idAn, c.clase);
        if (!self)
            co_return;
        // Stored before accept(), so code that reacts to the acceptance finds the result in place.
        // The busy flag is not cleared on this path because the dialog is closing.
        m_rezultat = std::move(rezumat);
        accept();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        _eroare(text);
        // After a failure the dialog stays open with the user's picks still in m_stare, so the
        // import can be tried again without redoing them.
        m_ocupat = false;
        m_mesajStare.reset();
        _redeseneaza();
    }
}

} // namespace orar_ui
