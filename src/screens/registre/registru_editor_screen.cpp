/*
 * Shows one register entry for editing and sends back what the user changed. The constructor
 * builds the controls from the level's description and starts _incarca, which fills them and keeps
 * the loaded values in m_stare as the baseline. Typing in the table goes straight into
 * m_stare.sit, while the other fields are read from their widgets when _salveaza compares them
 * with that baseline. _redeseneaza turns the flags of m_stare into visible state, and _tabel does
 * the same for the rows. The page can be closed during a wait, so the coroutines hold a QPointer
 * to it and test it before touching members again.
 */
#include "screens/registre/registru_editor_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/registre/registru_refresh.h"
#include "screens/registre/registru_nivel_ecran.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/nume_accesibil.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"
#include "widgets/verificare_camp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeEd(0xFF4CAF50);
const QColor kRosuEd(0xFFF44336);

// The values are page indexes in m_pagini, so they must keep the order in which the constructor
// adds the pages: 0 loading, 1 error, 2 the form.
enum class PaginaEditorRegistru { Incarcare, Eroare, Continut };

// Asks with two buttons; true only for the second, filled. Neither is the button Enter presses
// (the table's values are at stake); a step that throws values away (`pericol`) is red.
QCoro::Task<bool> confirmaEd(QWidget *parinte, QString titlu, QString text, QString da, QString nume,
                             bool pericol = false)
{
    // The box is a child of the page, so it dies with it. The QPointer turns null in that case,
    // which a plain pointer held across the wait would not show.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, parinte);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *buton = box->addButton(da, pericol ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    buton->setObjectName(u"confirma"_s);
    kit::varianta(buton, pericol ? kit::Varianta::pericol : kit::Varianta::plin);
    kit::faraEnter(buton);
    co_await kit::raspunsDialog(box);
    // A box destroyed while it waited counts as a refusal.
    if (!box)
        co_return false;
    const bool raspuns = box->clickedButton() == buton;
    box->deleteLater();
    co_return raspuns;
}

} // namespace

// Keeps a reference to the level's description, not a copy, so that description must outlive the
// page. The form is built before the load starts, because _redeseneaza and _incarca use the
// controls without null checks.
RegistruEditorScreen::RegistruEditorScreen(const NivelRegistruEcran &nivel, int id, QWidget *parent)
    : QWidget(parent), m_nivel(nivel), m_id(id)
{
    setObjectName(u"registruEditorScreen"_s);
    const NivelEditorEcran &ed = nivel.editorEcran;
    auto bara = kit::baraEcran(u"Registru matricol"_s, this, ed.bara, 16, false);
    m_titlu = bara.titlu;
    m_salveaza = new QToolButton(bara.bara);
    m_salveaza->setObjectName(u"salveazaRegistru"_s);
    m_salveaza->setText(u"Salvează"_s);
    m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 18));
    m_salveaza->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_salveaza->setAutoRaise(true);
    m_salveaza->setStyleSheet(u"QToolButton { color: white; } QToolButton:disabled { color: #BDBDBD; }"_s);
    connect(m_salveaza, &QToolButton::clicked, this, [this] { _salveaza(); });
    bara.layout->addWidget(m_salveaza);

    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = kit::textEroareCentrat(u"eroareEditor"_s, m_pagini);
    m_pagini->addWidget(m_eroare);
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *continut = new QWidget(scroll);
    m_continut = new QVBoxLayout(continut);
    m_continut->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(continut);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);

    // Both calls append to m_continut, so their order is the order on the page. _redeseneaza has
    // to come after them: it uses the button and the warning that _sectiuneSituatie creates.
    _construiesteCampuri();
    _sectiuneSituatie();
    m_continut->addSpacing(40);
    m_continut->addStretch(1);
    _redeseneaza();
    // A QCoro task runs at once up to its first real wait, so part of _incarca is executed while
    // the constructor is still running.
    kit::ruleazaFundal(_incarca());
}

RegistruEditorScreen::~RegistruEditorScreen() = default;

// Creates a label and a control for each field described in the sections. The key "mentiuni" gets
// the multi-line box, and the other keys are stored with their line edits in m_campuri, the list
// by which _incarca fills them and _campuriActuale reads them. _incarca also uses m_mentiuni
// directly, so the sections must contain that key.
void RegistruEditorScreen::_construiesteCampuri()
{
    const NivelEditorEcran &ed = m_nivel.editorEcran;
    QWidget *parinte = m_continut->parentWidget();
    for (const SectiuneEditorRegistru &s : ed.sectiuni) {
        auto *titlu = new QLabel(s.titlu, parinte);
        kit::textInCuloare(titlu, QColor(ed.titluri));
        kit::fontLaMarime(titlu, 14, kit::Greutate::bold);
        m_continut->addWidget(titlu);
        auto *zona = new QWidget(parinte);
        auto *flow = new kit::FlowLayout(zona, 10);
        QList<QLabel *> etichete;
        for (const CampEditorRegistru &c : s.campuri) {
            const QString cheie = QString::fromUtf16(c.cheie);
            // This box goes into the column right away, while the section's flowing fields are
            // added after the loop. It therefore stands above the other fields of its section,
            // wherever it is listed among them.
            if (cheie == u"mentiuni") {
                m_continut->addWidget(kit::etichetaCamp(QString::fromUtf16(c.eticheta), parinte));
                m_mentiuni = new QPlainTextEdit(parinte);
                m_mentiuni->setObjectName(u"camp_mentiuni"_s);
                // Room for four lines of text plus 16 pixels: with a line spacing of 15 that is 76
                // pixels.
                m_mentiuni->setFixedHeight(4 * m_mentiuni->fontMetrics().lineSpacing() + 16);
                m_continut->addWidget(m_mentiuni);
                continue;
            }
            auto *celula = new QWidget(zona);
            // The label heights further down are measured for this same width, so the two values
            // of 300 have to change together.
            celula->setFixedWidth(300);
            auto *cl = new QVBoxLayout(celula);
            cl->setContentsMargins(0, 0, 0, 0);
            cl->setSpacing(2);
            // The form's small label over each field, not a size above the typed text.
            QLabel *eticheta = kit::etichetaCamp(QString::fromUtf16(c.eticheta), celula);
            eticheta->setWordWrap(true);
            // Aligned to the bottom, a one-line label stays next to its field even when the
            // section's common label height leaves room for two.
            eticheta->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            cl->addWidget(eticheta);
            etichete.append(eticheta);
            auto *camp = new QLineEdit(celula);
            camp->setObjectName(u"camp_"_s + cheie);
            cl->addWidget(camp);
            // Free text; only a mark or number holding a mistyped figure is named as typed.
            new kit::VerificareCamp(camp, eticheta->text(),
                                    [cheie](const QString &t) { return motivCampRegistru(cheie, t); });
            flow->addWidget(celula);
            m_campuri.append({cheie, camp});
        }
        // The labels of a section share one height (at most two lines, in the sheet's font), so
        // a label that wraps does not push its field below the fields beside it.
        int inaltime = 0;
        for (QLabel *e : std::as_const(etichete)) {
            // The style sheet's font reaches a widget when it is polished. Measured before that,
            // the label could report the height of another font.
            e->ensurePolished();
            // The tallest label sets the height, but each counts for at most two lines plus 4
            // pixels. With a line spacing of 15 the cap is 34, so a label that would need 45
            // counts as 34.
            inaltime = std::max(inaltime, std::min(e->heightForWidth(300), 2 * e->fontMetrics().lineSpacing() + 4));
        }
        for (QLabel *e : std::as_const(etichete))
            e->setFixedHeight(inaltime);
        // A section that holds nothing but "mentiuni" leaves this area empty; it is deleted so
        // that no blank widget remains in the column.
        if (flow->count() > 0)
            m_continut->addWidget(zona);
        else
            delete zona;
        m_continut->addWidget(kit::linieSeparare(parinte));
    }
}

// Builds the fixed parts around the yearly table: the buttons, the warning, the text for an empty
// table, the grid and the line for a mistyped figure. No rows are made here. _tabel fills the grid
// and switches between it and the empty text, while _redeseneaza decides whether the warning
// shows.
void RegistruEditorScreen::_sectiuneSituatie()
{
    const NivelEditorEcran &ed = m_nivel.editorEcran;
    QWidget *parinte = m_continut->parentWidget();
    auto *titlu = new QLabel(ed.titluSituatie, parinte);
    titlu->setWordWrap(true);
    kit::textInCuloare(titlu, QColor(ed.titluri));
    kit::fontLaMarime(titlu, 14, kit::Greutate::bold);
    m_continut->addWidget(titlu);
    auto *butoane = new QHBoxLayout;
    m_aduce = new QPushButton(ed.butonAduce, parinte);
    m_aduce->setObjectName(u"aduceSituatia"_s);
    m_aduce->setIcon(kit::pictograma(u"cloud_download"_s, Qt::white, 18));
    kit::butonInCuloare(m_aduce, QColor(ed.bara));
    m_aduce->setStyleSheet(u"border-radius:16px;"_s);
    connect(m_aduce, &QPushButton::clicked, this, [this] { _aduMedii(); });
    butoane->addWidget(m_aduce);
    m_randNou = new QPushButton(u"Rând nou"_s, parinte);
    m_randNou->setObjectName(u"randNou"_s);
    m_randNou->setIcon(kit::pictograma(u"add"_s, ed.bara, 18));
    connect(m_randNou, &QPushButton::clicked, this, [this] {
        _sitAddRow();
        // _sitAddRow has rebuilt the grid, so the cell is looked up only now. The new row was
        // appended, which makes its index the size minus one.
        if (QWidget *disc = _celula(int(m_stare.sit.size()) - 1, 0)) {
            disc->show();
            disc->setFocus(Qt::OtherFocusReason);
        }
    });
    butoane->addWidget(m_randNou);
    auto *nota = new QLabel(ed.nota, parinte);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    kit::fontLaMarime(nota, 11);
    butoane->addWidget(nota, 1);
    m_continut->addLayout(butoane);
    m_avertisment = new QLabel(parinte);
    m_avertisment->setObjectName(u"avertismentSituatie"_s);
    m_avertisment->setWordWrap(true);
    m_avertisment->setText(u"Situația școlară salvată nu a putut fi citită în întregime; tabelul arată doar rândurile "
                           u"citite. O salvare cu tabelul schimbat o înlocuiește."_s);
    kit::suprafata(m_avertisment, kit::Suprafata::avertisment);
    m_avertisment->setStyleSheet(u"padding:6px;"_s);
    m_continut->addWidget(m_avertisment);
    m_tabelGol = new QLabel(ed.tabelGol, parinte);
    m_tabelGol->setObjectName(u"tabelGol"_s);
    kit::ton(m_tabelGol, kit::Ton::secundar);
    kit::fontLaMarime(m_tabelGol, 12);
    m_continut->addWidget(m_tabelGol);
    m_tabel = new QWidget(parinte);
    m_tabel->setObjectName(u"tabelSituatie"_s);
    m_grila = new QGridLayout(m_tabel);
    m_grila->setContentsMargins(0, 0, 0, 0);
    m_grila->setHorizontalSpacing(4);
    m_grila->setVerticalSpacing(2);
    m_continut->addWidget(m_tabel);
    // The first value that is a figure mistyped, named at once under the table.
    m_greseala = new QLabel(parinte);
    m_greseala->setObjectName(u"greseliSituatie"_s);
    m_greseala->setTextFormat(Qt::PlainText);
    m_greseala->setWordWrap(true);
    kit::ton(m_greseala, kit::Ton::eroare);
    m_greseala->hide();
    m_continut->addWidget(m_greseala);
}

// Searches the whole table in m_stare.sit at each call rather than only the cell just edited, so
// when the first mistake is corrected the next one, if there is one, takes its place.
void RegistruEditorScreen::_arataGreseala()
{
    const std::optional<GresealaSituatie> g =
        primaGresealaSituatie(m_stare.sit, m_nivel.nivel.chei, m_nivel.editorEcran.antetClase);
    m_greseala->setText(g ? g->mesaj : QString());
    m_greseala->setVisible(g.has_value());
}

// Row 0 of the grid holds the headings, so table row 0 is found at grid row 1. A negative row, as
// size minus one gives for an empty table, returns null, and so does a position with no control.
QWidget *RegistruEditorScreen::_celula(int rand, int coloana) const
{
    QLayoutItem *item = rand >= 0 ? m_grila->itemAtPosition(rand + 1, coloana) : nullptr;
    return item ? item->widget() : nullptr;
}

// Rebuilds the grid from m_stare.sit. The handlers of the cells and of the delete buttons capture
// their row's index, so any code that adds, removes or replaces rows must call this afterwards, or
// those indexes would point at other rows.
void RegistruEditorScreen::_tabel()
{
    kit::goleste(m_grila);
    m_tabelGol->setVisible(m_stare.sit.isEmpty());
    m_tabel->setVisible(!m_stare.sit.isEmpty());
    _arataGreseala();
    if (m_stare.sit.isEmpty())
        return;
    const NivelEditorEcran &ed = m_nivel.editorEcran;
    const QStringList &chei = m_nivel.nivel.chei;
    const auto antet = [this](const QString &text, int latime) {
        auto *l = new QLabel(text, m_tabel);
        l->setAlignment(Qt::AlignCenter);
        kit::fontLaMarime(l, 11, kit::Greutate::bold);
        if (latime > 0)
            l->setFixedWidth(latime);
        return l;
    };
    // Column 0 is the discipline, then comes one column for each key, then "Ex. dif." and last the
    // delete button. With four keys the years take columns 1 to 4, the differences column 5 and
    // the button column 6.
    m_grila->addWidget(antet(u"Disciplina"_s, 0), 0, 0);
    for (int c = 0; c < chei.size(); ++c)
        m_grila->addWidget(antet(ed.antetClase.value(c), ed.latimeAntet), 0, c + 1);
    m_grila->addWidget(antet(u"Ex. dif."_s, ed.latimeAntet), 0, static_cast<int>(chei.size()) + 1);
    m_grila->setColumnMinimumWidth(static_cast<int>(chei.size()) + 2, 36);
    // The other columns have fixed or minimum widths, so the discipline takes the width that is
    // left.
    m_grila->setColumnStretch(0, 1);
    for (int r = 0; r < m_stare.sit.size(); ++r) {
        const auto camp = [this, r](const QString &cheie, int latime, const QString &indiciu) {
            auto *e = new QLineEdit(m_stare.sit.at(r).value(cheie), m_tabel);
            e->setObjectName(u"sit_"_s + cheie);
            // Cells of one column share their object name; this property tells the rows apart.
            e->setProperty("rand", r);
            e->setPlaceholderText(indiciu);
            kit::fontLaMarime(e, 12);
            if (latime > 0) {
                e->setFixedWidth(latime);
                e->setAlignment(Qt::AlignCenter);
            }
            // textEdited reports only the user's typing. The value goes into m_stare.sit, which
            // _sitJson serialises, so the table's widgets are not read again at save time.
            connect(e, &QLineEdit::textEdited, this, [this, r, cheie](const QString &t) {
                // The index was captured when the cell was made. If the list is shorter by now,
                // for example r is 2 and two rows remain, the text is dropped instead of indexing
                // past the end.
                if (r < m_stare.sit.size())
                    m_stare.sit[r].insert(cheie, t);
                _arataGreseala();
            });
            return e;
        };
        // A cell reads as it is seen: its row's discipline, then its column's heading.
        const QString randGol = u"Rândul "_s + QString::number(r + 1);
        QLineEdit *disc = camp(u"disc"_s, 0, u"Disciplina"_s);
        kit::numeCelula(disc, randGol, u"Disciplina"_s);
        m_grila->addWidget(disc, r + 1, 0);
        for (int c = 0; c < chei.size(); ++c) {
            QLineEdit *an = camp(chei.at(c), ed.latimeCamp, QString());
            // Red with why as soon as a value is a figure mistyped; the archive's words pass.
            new kit::VerificareCamp(an, ed.antetClase.value(c), motivCifraGresita);
            kit::numeCelula(an, disc, ed.antetClase.value(c), randGol);
            m_grila->addWidget(an, r + 1, c + 1);
        }
        QLineEdit *dif = camp(u"dif"_s, ed.latimeCamp, QString());
        kit::numeCelula(dif, disc, u"Ex. dif."_s, randGol);
        m_grila->addWidget(dif, r + 1, static_cast<int>(chei.size()) + 1);
        auto *sterge = new QToolButton(m_tabel);
        sterge->setObjectName(u"stergeRand"_s);
        sterge->setAutoRaise(true);
        sterge->setIcon(kit::pictograma(u"close"_s, kRosuEd, 18));
        sterge->setToolTip(u"Șterge rândul"_s);
        connect(sterge, &QToolButton::clicked, this, [this, r] { _stergeRand(r); });
        m_grila->addWidget(sterge, r + 1, static_cast<int>(chei.size()) + 2);
    }
}

// The row goes at once, as asked (nothing is written before "Salvează"); the focus then stands
// in the row that took its place, never on the next row's delete button.
void RegistruEditorScreen::_stergeRand(int rand)
{
    if (rand < 0 || rand >= m_stare.sit.size())
        return;
    m_stare.sit.removeAt(rand);
    _tabel();
    // The row that moved up has the index of the deleted one, but after the last row is deleted
    // the one above is used: removing index 2 of three rows gives min(2, 1) = 1. With no rows left
    // the index is -1, _celula returns null and the focus goes to the button for a new row.
    QWidget *tinta = _celula(std::min(rand, int(m_stare.sit.size()) - 1), 0);
    if (!tinta)
        tinta = m_randNou;
    tinta->show(); // a new cell shows on the loop's next turn; the focus does not wait for it
    tinta->setFocus(Qt::OtherFocusReason);
}

// Applies the flags of m_stare to the buttons and the pages; it does not redraw the table. Loading
// takes precedence over an error, and an error over the form. The save button is hidden only while
// loading, so it can still be pressed on the error page, where _salveaza finds nothing to send and
// closes.
void RegistruEditorScreen::_redeseneaza()
{
    m_salveaza->setVisible(!m_stare.incarca);
    m_salveaza->setEnabled(!m_stare.salveaza);
    m_aduce->setEnabled(!m_stare.aduce);
    kit::inelInButon(m_aduce, m_stare.aduce, 16, Qt::white);
    m_avertisment->setVisible(!m_stare.sitCompleta);
    if (m_stare.incarca)
        m_pagini->setCurrentIndex(static_cast<int>(PaginaEditorRegistru::Incarcare));
    else if (!m_stare.eroare.isEmpty()) {
        m_eroare->setText(m_stare.eroare);
        m_pagini->setCurrentIndex(static_cast<int>(PaginaEditorRegistru::Eroare));
    } else
        m_pagini->setCurrentIndex(static_cast<int>(PaginaEditorRegistru::Continut));
}

void RegistruEditorScreen::_sitAddRow(const QString &disc, const std::optional<RandSituatieAnuala> &medii, const QString &dif)
{
    RandSituatieAnuala rand;
    rand.insert(u"disc"_s, disc);
    // The row gets an entry for each key even when no averages are given, with empty text as the
    // value.
    for (const QString &cheie : m_nivel.nivel.chei)
        rand.insert(cheie, medii ? medii->value(cheie) : QString());
    rand.insert(u"dif"_s, dif);
    m_stare.sit.append(rand);
    _tabel();
}

// Serves both for the baseline taken after loading and for the table at save time. Because the two
// texts are written the same way, an untouched table compares equal even if the stored text was
// laid out differently.
QString RegistruEditorScreen::_sitJson() const
{
    return sitJson(m_stare.sit, m_nivel.nivel.chei);
}

// Collects the present texts in the order of the sections, under the same keys as
// m_stare.campuriIncarcate, so that campuriSchimbate can compare the two.
QList<std::pair<QString, QString>> RegistruEditorScreen::_campuriActuale() const
{
    QList<std::pair<QString, QString>> campuri;
    for (const SectiuneEditorRegistru &s : m_nivel.editorEcran.sectiuni)
        for (const CampEditorRegistru &c : s.campuri) {
            const QString cheie = QString::fromUtf16(c.cheie);
            if (cheie == u"mentiuni") {
                campuri.append({cheie, m_mentiuni->toPlainText()});
                continue;
            }
            for (const auto &[k, camp] : m_campuri)
                if (k == cheie)
                    campuri.append({cheie, camp->text()});
        }
    return campuri;
}

// Reads the entry, fills the controls and records the baseline in the same pass. A failure leaves
// its message in m_stare.eroare, which makes _redeseneaza show the error page in place of the
// form.
QCoro::Task<> RegistruEditorScreen::_incarca()
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruEditorScreen> self(this);
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _redeseneaza();
    try {
        // The level holds a pointer to the ApiService member to call, which lets one editor serve
        // different registers.
        QCoro::Task<QJsonObject> citire = (ApiService::instance().*nivelOp.get)(m_id);
        QJsonObject intrare = co_await std::move(citire);
        if (!self)
            co_return;
        m_stare.intrare = intrare;
        const QString titlu = json::textForm(intrare.value(u"nume"_s)) + u' ' + json::textForm(intrare.value(u"prenume"_s));
        // If both names come out empty the joined text is a single space, which trims to nothing,
        // and the general title is used.
        m_titlu->setText(titlu.trimmed().isEmpty() ? u"Registru matricol"_s : titlu.trimmed());
        for (const auto &[cheie, camp] : std::as_const(m_campuri)) {
            const QString text = json::textForm(intrare.value(cheie));
            camp->setText(text);
            // The baseline is the text put into the control, not the raw JSON value, so a field
            // that was not edited compares equal whatever type the server sent.
            m_stare.campuriIncarcate.insert(cheie, text);
        }
        const QString mentiuni = json::textForm(intrare.value(u"mentiuni"_s));
        m_mentiuni->setPlainText(mentiuni);
        m_stare.campuriIncarcate.insert(u"mentiuni"_s, mentiuni);
        const SituatieCitita citita =
            citesteSituatie(json::textForm(intrare.value(u"note_anuale_json"_s)), m_nivel.nivel.chei);
        m_stare.sit = citita.randuri;
        m_stare.sitCompleta = citita.completa;
        // Taken from the rows that could be read, not from the stored text. A table that was read
        // only in part thus does not count as changed until its rows differ from those shown.
        m_stare.sitIncarcat = _sitJson();
        _tabel();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_stare.eroare = mesajEroare(error);
    }
    m_stare.incarca = false;
    _redeseneaza();
}

// Replaces the table's rows with those built from the archive. Nothing is stored by this: the new
// rows are sent by a later save, like rows typed by hand.
QCoro::Task<> RegistruEditorScreen::_aduMedii()
{
    QPointer<RegistruEditorScreen> self(this);
    // The number comes from the entry as it was loaded, so an edit to that field on the page has
    // no effect here until it is saved and loaded again.
    const std::optional<qint64> cnp = cnpIntreg(m_stare.intrare.value(u"cnp"_s));
    if (!cnp) {
        kit::snack(this, u"CNP invalid."_s, kRosuEd);
        co_return;
    }
    const NivelEditorEcran &ed = m_nivel.editorEcran;
    // An empty table has nothing to lose, so the question is skipped.
    if (!m_stare.sit.isEmpty()) {
        const bool da = co_await confirmaEd(this, u"Înlocuiește situația școlară?"_s, ed.confirmareInlocuire,
                                            u"Înlocuiește"_s, u"confirmaInlocuire"_s);
        if (!self || !da)
            co_return;
    }
    m_stare.aduce = true;
    _redeseneaza();
    try {
        const QJsonObject brut = co_await ApiService::instance().fmBruteData(*cnp);
        if (!self)
            co_return;
        const QList<RandSituatieAnuala> randuri = randuriDinBrute(brut, m_nivel.nivel);
        // The old rows are dropped only after the answer has arrived and been converted. If the
        // request fails, the table stays as it was.
        m_stare.sit.clear();
        for (const RandSituatieAnuala &r : randuri)
            m_stare.sit.append(r);
        _tabel();
        kit::snack(this, ed.mesajAdus + QString::number(randuri.size()) + u" rânduri."_s, kVerdeEd);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuEd);
    }
    if (!self)
        co_return;
    // Reached after success and after failure alike, so the button is enabled again in both cases.
    m_stare.aduce = false;
    _redeseneaza();
    // The table drawn anew took the focus with it; it goes back to the button.
    if (!isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m_randNou)
        m_aduce->setFocus(Qt::OtherFocusReason);
}

// Checks the input, works out the changed fields, asks if stored rows would be lost, then sends. A
// refusal or a failed request leaves the page open with what was typed.
QCoro::Task<> RegistruEditorScreen::_salveaza()
{
    const NivelRegistru &nivelOp = m_nivel.nivel;
    QPointer<RegistruEditorScreen> self(this);
    // A mistyped figure would go into an official document: the first one is named and takes
    // the focus, and nothing goes out.
    if (!m_stare.incarca && m_stare.eroare.isEmpty()) {
        if (const std::optional<GresealaSituatie> g =
                primaGresealaSituatie(m_stare.sit, m_nivel.nivel.chei, m_nivel.editorEcran.antetClase)) {
            kit::snack(this, g->mesaj, kRosuEd);
            // Column 0 holds the discipline, so the key at position 2 is in column 3. A key that
            // is not among the level's keys gives -1 + 1 = 0, the discipline cell.
            if (QWidget *celula = _celula(g->rand, int(m_nivel.nivel.chei.indexOf(g->cheie)) + 1))
                celula->setFocus(Qt::OtherFocusReason);
            co_return;
        }
        if (kit::opresteLaGreseala(m_continut->parentWidget()))
            co_return;
    }
    // While loading or after a failed load the controls do not hold the entry's values. Comparing
    // them would report false changes, so the record is reduced to the id.
    const QJsonObject record =
        m_stare.incarca || !m_stare.eroare.isEmpty()
            ? QJsonObject{{u"id"_s, m_id}}
            : campuriSchimbate(m_id, _campuriActuale(), m_stare.campuriIncarcate, _sitJson(), m_stare.sitIncarcat);
    // A record with a single key has just the id, which means there is nothing to send.
    if (record.size() == 1) {
        kit::inchidePagina(this, false);
        co_return;
    }
    // Asked only when the table itself is in the record; changes to other fields leave the stored
    // rows alone and go out without a question.
    if (!m_stare.sitCompleta && record.contains(u"note_anuale_json"_s)) {
        // Part of the stored rows could not be read: a save would drop them for good.
        const bool da = co_await confirmaEd(
            this, u"Înlocuiți situația școlară salvată?"_s,
            u"Situația școlară salvată nu a putut fi citită în întregime. Salvarea o înlocuiește cu tabelul de acum."_s,
            u"Salvează"_s, u"confirmaSuprascriere"_s);
        if (!self || !da)
            co_return;
    }
    m_stare.salveaza = true;
    _redeseneaza();
    try {
        QCoro::Task<> salvare = (ApiService::instance().*nivelOp.save)(record);
        co_await std::move(salvare);
        if (!self)
            co_return;
        // This page is about to close, so the message is shown on the parent, where it can outlast
        // it.
        kit::snack(parentWidget() ? parentWidget() : this, u"Salvat."_s, kVerdeEd);
        kit::inchidePagina(this, true);
        co_return;
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuEd);
    }
    if (!self)
        co_return;
    // Only a failed save gets here. The button has to be enabled again before the next lines give
    // it the focus, since a disabled widget does not accept it.
    m_stare.salveaza = false;
    _redeseneaza();
    m_salveaza->setFocus(Qt::OtherFocusReason);
}
