/*
 * Draws and edits the discipline table of a transcript, one line of text cells per discipline, on
 * top of the editor's own lists. The editor holds the data and gives each row a uid; the grid
 * keeps one set of widgets per uid, so moving a row moves its widgets and keeps what they show. A
 * typed change goes straight to the editor. Adding, deleting, dragging and applying a template
 * change the editor first and then call `redeseneaza`, which matches lines to uids. Positions
 * change with each such step, so handlers keep the uid and look the position up when they need it.
 */
#include "screens/foi_matricole/grila_discipline_fm.h"

#include "core/foi_matricole/fm_documente_model.h"
#include "core/foi_matricole/fm_familii.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/confirma_actiune.h"
#include "widgets/nume_accesibil.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used by both the heading and the rows, which is what keeps the columns aligned. The widths of
// the five columns that are always there also stand as a sum in `latimeGrila`.
constexpr int kLatManerGrila = 34;
constexpr int kLatStergeGrila = 34;
constexpr int kLatNrGrila = 40;
constexpr int kLatNumeGrila = 280;
constexpr int kLatMedieGrila = 70;
constexpr int kLatDiferenteGrila = 80;
const QColor kMovGrila(0x51, 0x2D, 0xA8);

QLabel *etichetaGrila(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Plain text, so that a template name or a title containing markup characters is shown as
    // written and not interpreted.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel *celulaAntetGrila(const QString &text, int latime, Qt::Alignment aliniere, QWidget *parent)
{
    auto *l = etichetaGrila(text, parent);
    l->setFixedWidth(latime);
    l->setAlignment(aliniere | Qt::AlignVCenter);
    l->setStyleSheet(u"color: white; font-weight: bold; padding: 6px 4px;"_s);
    return l;
}

// Makes the common frame of the grid's dialogs, an icon and a title, and hands its layout out
// through `corp` for the caller to fill. The dialog is returned unshown; the callers set it to
// delete itself on close and then wait for its answer.
QDialog *dialogGrila(const QString &nume, const QString &titlu, const QString &icon, const QColor &culoare,
                     QWidget *parent, QVBoxLayout **corp)
{
    auto *d = new QDialog(parent);
    d->setObjectName(nume);
    d->setModal(true);
    d->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(d);
    auto *sus = new QHBoxLayout;
    auto *i = new QLabel(d);
    i->setPixmap(kit::pixmapPictograma(icon, culoare, 28));
    sus->addWidget(i);
    auto *t = etichetaGrila(titlu, d);
    t->setStyleSheet(u"font-weight: bold; font-size: 14pt;"_s);
    sus->addWidget(t, 1);
    l->addLayout(sus);
    *corp = l;
    return d;
}

QPushButton *butonDialogGrila(const QString &nume, const QString &text, QDialogButtonBox *subsol)
{
    // The role alone does not decide which action follows: the callers connect `clicked` to the
    // dialog's `accept` themselves.
    return kit::butonSubsol(subsol, text, QDialogButtonBox::AcceptRole, nume);
}

} // namespace

// The editor is kept by reference, so it must outlive the grid. The fixed parts are built once
// here, and the closing `redeseneaza` creates the rows for what the editor already holds.
GrilaDisciplineFm::GrilaDisciplineFm(EditorFm &editor, Servicii servicii, QWidget *parent)
    : QWidget(parent), m_ed(editor), m_servicii(std::move(servicii))
{
    setObjectName(u"grilaDiscipline"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);

    m_nota = new QWidget(this);
    m_nota->setObjectName(u"notaDiscipline"_s);
    m_nota->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_nota, kit::Suprafata::avertisment);
    auto *n = new QHBoxLayout(m_nota);
    auto *ni = new QLabel(m_nota);
    ni->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFB, 0x8C, 0x00), 20));
    n->addWidget(ni, 0, Qt::AlignTop);
    auto *nt = etichetaGrila(u"Nu există discipline auto-completate. Importul mediilor se face doar pentru elevii din "
                             u"catalogul online VERIDAN Software. Apasă „Adaugă disciplină\" pentru a introduce manual."_s,
                             m_nota);
    nt->setWordWrap(true);
    kit::ton(nt, kit::Ton::avertisment);
    n->addWidget(nt, 1);
    l->addWidget(m_nota);

    auto *indiciu = new QWidget(this);
    auto *ih = new QHBoxLayout(indiciu);
    ih->setContentsMargins(0, 0, 0, 0);
    auto *ii = new QLabel(indiciu);
    ii->setPixmap(kit::pixmapPictograma(u"drag_indicator"_s, QColor(0x9E, 0x9E, 0x9E), 14));
    ih->addWidget(ii);
    m_indiciu = etichetaGrila(u"Trage rândul de mâner pentru a-l muta sus/jos"_s, indiciu);
    kit::ton(m_indiciu, kit::Ton::secundar);
    m_indiciu->setStyleSheet(u"font-size: 9pt;"_s);
    ih->addWidget(m_indiciu, 1);
    l->addWidget(indiciu);

    m_tabel = new QWidget;
    m_tabel->setObjectName(u"tabelDiscipline"_s);
    m_linii = new QVBoxLayout(m_tabel);
    m_linii->setContentsMargins(0, 0, 0, 0);
    m_linii->setSpacing(0);
    // The table takes the size its lines ask for, so it grows and shrinks by itself when rows are
    // added, removed or wrapped over more text lines.
    m_linii->setSizeConstraint(QLayout::SetFixedSize);
    auto *antet = new QWidget(m_tabel);
    antet->setObjectName(u"antetDiscipline"_s);
    antet->setAttribute(Qt::WA_StyledBackground);
    antet->setStyleSheet(u"QWidget#antetDiscipline { background: #E65100; }"_s);
    auto *ah = new QHBoxLayout(antet);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->setSpacing(0);
    ah->addWidget(celulaAntetGrila({}, kLatManerGrila, Qt::AlignLeft, antet));
    ah->addWidget(celulaAntetGrila({}, kLatStergeGrila, Qt::AlignLeft, antet));
    ah->addWidget(celulaAntetGrila(u"Nr."_s, kLatNrGrila, Qt::AlignLeft, antet));
    ah->addWidget(celulaAntetGrila(u"Disciplina"_s, kLatNumeGrila, Qt::AlignLeft, antet));
    // The headings come from `coloaneClase`, while the cells below follow `coloaneMediiBD`. The
    // two lists must have the same length and order, or an average would stand under another
    // class.
    for (const QString &clasa : m_ed.nivel().coloaneClase())
        ah->addWidget(celulaAntetGrila(clasa, kLatMedieGrila, Qt::AlignHCenter, antet));
    ah->addWidget(celulaAntetGrila(u"Diferențe"_s, kLatDiferenteGrila, Qt::AlignLeft, antet));
    antet->setFixedWidth(latimeGrila());
    m_linii->addWidget(antet);
    // The drop line is a child of the table but not in its layout, so it can be placed freely over
    // the rows while dragging.
    m_indicator = new QWidget(m_tabel);
    m_indicator->setObjectName(u"indicatorTragere"_s);
    m_indicator->setStyleSheet(u"background: #E65100;"_s);
    m_indicator->hide();
    m_derulare = new kit::DerulareOrizontala(m_tabel, this);
    m_derulare->setObjectName(u"derulareDiscipline"_s);
    l->addWidget(m_derulare);
    // The first cell that holds no average, named at once, so the reason is seen without
    // hovering the red cell.
    m_greseala = etichetaGrila({}, this);
    m_greseala->setObjectName(u"greseliDiscipline"_s);
    m_greseala->setWordWrap(true);
    kit::ton(m_greseala, kit::Ton::eroare);
    m_greseala->hide();
    l->addWidget(m_greseala);

    auto *jos = new QHBoxLayout;
    QPushButton *adauga = fm_ui::butonAdaugaRand(u"Adaugă disciplină"_s, u"adaugaDisciplina"_s, this);
    // The editor creates the row and its uid; the redraw then finds a uid without widgets and
    // builds them.
    connect(adauga, &QPushButton::clicked, this, [this] {
        m_ed.adaugaDisciplina();
        redeseneaza();
    });
    auto *aplica = new QPushButton(kit::pictograma(u"list_alt"_s, kMovGrila, 18), u"Aplică template"_s, this);
    aplica->setObjectName(u"aplicaTemplate"_s);
    aplica->setFlat(true);
    kit::varianta(aplica, kit::Varianta::text);
    kit::textInCuloare(aplica, kMovGrila);
    connect(aplica, &QPushButton::clicked, this, [this] { aplicaTemplate(); });
    // The first of these is also where `focuseaza` puts the focus when there is no cell left.
    m_butoane = {adauga, aplica};
    jos->addWidget(adauga);
    jos->addWidget(aplica);
    jos->addStretch(1);
    m_numar = etichetaGrila({}, this);
    m_numar->setObjectName(u"numarDiscipline"_s);
    kit::ton(m_numar, kit::Ton::secundar);
    m_numar->setStyleSheet(u"font-size: 9pt;"_s);
    jos->addWidget(m_numar);
    l->addLayout(jos);
    redeseneaza();
}

GrilaDisciplineFm::~GrilaDisciplineFm() = default;

int GrilaDisciplineFm::latimeGrila() const
{
    // 468 is the sum of the fixed columns: 34 for the handle, 34 for delete, 40 for the number,
    // 280 for the name and 80 for the differences. With four class columns the table is 4 * 70 +
    // 468 = 748 wide. A change to one of those widths must be carried over here.
    return int(m_ed.nivel().coloaneMediiBD().size()) * kLatMedieGrila + 468;
}

// Translates a position into a uid and then into widgets. It gives null outside the list, and also
// for a row that the editor has but that is not drawn yet.
QWidget *GrilaDisciplineFm::linie(int pozitie) const
{
    return pozitie >= 0 && pozitie < m_ed.discUids.size() ? m_perUid.value(m_ed.discUids.at(pozitie)).linie : nullptr;
}

// Both indexes are checked, so callers may ask for a cell that does not exist, such as row -1, and
// get null.
kit::TextCrescator *GrilaDisciplineFm::celula(int pozitie, int celula) const
{
    if (pozitie < 0 || pozitie >= m_ed.discUids.size())
        return nullptr;
    const QList<kit::TextCrescator *> celule = m_perUid.value(m_ed.discUids.at(pozitie)).celule;
    return celula >= 0 && celula < celule.size() ? celule.at(celula) : nullptr;
}

QWidget *GrilaDisciplineFm::maner(int pozitie) const
{
    return pozitie >= 0 && pozitie < m_ed.discUids.size() ? m_perUid.value(m_ed.discUids.at(pozitie)).maner : nullptr;
}

// Returns the widgets of a row, building them at the first request. For a known uid it returns
// early and does not read `rand` again: the cells keep their text, so a value changed in the
// editor under the same uid does not appear through this path.
GrilaDisciplineFm::ControaleRand &GrilaDisciplineFm::_ensureRowControls(int uid, const RandDisciplina &rand)
{
    auto it = m_perUid.find(uid);
    if (it != m_perUid.end())
        return *it;
    ControaleRand c;
    c.linie = new QWidget(m_tabel);
    c.linie->setObjectName(u"disc_"_s + QString::number(uid));
    c.linie->setAttribute(Qt::WA_StyledBackground);
    c.linie->setFixedWidth(latimeGrila());
    auto *h = new QHBoxLayout(c.linie);
    h->setContentsMargins(0, 0, 0, 1);
    h->setSpacing(0);
    auto *maner = new QLabel(c.linie);
    maner->setObjectName(u"maner"_s);
    maner->setPixmap(kit::pixmapPictograma(u"drag_indicator"_s, QColor(0x9E, 0x9E, 0x9E), 20));
    maner->setAlignment(Qt::AlignCenter);
    maner->setFixedWidth(kLatManerGrila);
    maner->setCursor(Qt::OpenHandCursor);
    // The handle is a plain label; its mouse events are turned into a drag in `eventFilter`, which
    // knows it by its object name.
    maner->installEventFilter(this);
    c.maner = maner;
    h->addWidget(maner);
    c.sterge = new QPushButton(kit::pictograma(u"delete_outline"_s, QColor(0xD3, 0x2F, 0x2F), 18), {}, c.linie);
    c.sterge->setObjectName(u"stergeRand"_s);
    c.sterge->setToolTip(u"Șterge rând"_s);
    c.sterge->setFixedWidth(kLatStergeGrila);
    c.sterge->setFlat(true);
    // Bound to the uid and not to the position, which may have changed by the time of the click.
    connect(c.sterge, &QPushButton::clicked, this, [this, uid] { _stergeRand(uid); });
    h->addWidget(c.sterge, 0, Qt::AlignTop);
    c.numar = etichetaGrila({}, c.linie);
    c.numar->setObjectName(u"numar"_s);
    c.numar->setFixedWidth(kLatNrGrila);
    c.numar->setAlignment(Qt::AlignCenter);
    c.numar->setStyleSheet(u"font-weight: 600;"_s);
    h->addWidget(c.numar);

    const QStringList coloane = m_ed.nivel().coloaneMediiBD();
    // This only hints an on-screen keyboard towards digits at gim and lic; it rejects no input.
    // What counts as an average is decided by the editor, through `_marcheaza`.
    const bool numeric = m_ed.nivel() == NivelFM::gim || m_ed.nivel() == NivelFM::lic;
    // The name comes first and the differences last, with the averages between: four average
    // columns give six cells, 0 for the name, 1 to 4 for the averages and 5 for the differences.
    const int nrCelule = int(coloane.size()) + 2;
    for (int j = 0; j < nrCelule; ++j) {
        auto *t = new kit::TextCrescator(c.linie);
        t->setObjectName(u"celula_"_s + QString::number(j));
        t->setFaraChenar(true);
        t->setStyleSheet(u"QTextEdit { background: transparent; }"_s);
        QString valoare;
        if (j == 0) {
            valoare = rand.disciplina.value_or(QString());
            t->setFixedWidth(kLatNumeGrila);
        } else if (j <= coloane.size()) {
            valoare = medieDin(rand.medii, coloane.at(j - 1)).value_or(QString());
            t->setFixedWidth(kLatMedieGrila);
            t->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
            t->setIndiciu(u"-"_s);
            t->setInputMethodHints(numeric ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
        } else {
            valoare = rand.diferente.value_or(QString());
            t->setFixedWidth(kLatDiferenteGrila);
        }
        // Filled before `textChanged` is connected, so that showing a stored value does not count
        // as an edit in the editor.
        t->setText(valoare);
        t->installEventFilter(this);
        const bool medie = j >= 1 && j <= coloane.size();
        // The position is looked up at each change, because the row may have been dragged since it
        // was built. The value is stored before the marking, since both `_marcheaza` and
        // `_arataGreseala` ask the editor about what it holds.
        connect(t, &QTextEdit::textChanged, this, [this, uid, j, t, medie] {
            m_ed.setCelulaDisciplina(int(m_ed.discUids.indexOf(uid)), j, t->text());
            if (medie) {
                _marcheaza(t, uid, j);
                _arataGreseala();
            }
        });
        // Lets `eventFilter` recognise a cell and find its row; `redeseneaza` must take the entry
        // out when the row goes, or the key would point to a deleted widget.
        m_celulaInfo.insert(t, {uid, j});
        c.celule.append(t);
        // Aligned to the top, so that a name wrapped over several lines leaves the averages level
        // with its first line.
        h->addWidget(t, 0, Qt::AlignTop);
        // A stored average can be wrong already, so it is marked as the row is built and not just
        // after typing.
        if (medie)
            _marcheaza(t, uid, j);
    }
    return *m_perUid.insert(uid, c);
}

// A cell that holds no average and no qualifier shows so in red, with why as its tooltip and
// as what a screen reader says of it.
void GrilaDisciplineFm::_marcheaza(kit::TextCrescator *celula, int uid, int j)
{
    // An empty reason means the cell is fine, and it then also clears the red, the tooltip and the
    // description left by an earlier mistake.
    const QString motiv = m_ed.motivCelula(int(m_ed.discUids.indexOf(uid)), j);
    kit::suprafata(celula, motiv.isEmpty() ? kit::Suprafata::transparent : kit::Suprafata::eroare);
    celula->setToolTip(motiv);
    celula->setAccessibleDescription(motiv);
}

void GrilaDisciplineFm::_arataGreseala()
{
    // Asks about the whole table and not just the cell that changed: correcting one mistake brings
    // up the next, and the line disappears when there is none.
    const std::optional<EditorFm::Greseala> g = m_ed.primaGreseala();
    m_greseala->setText(g ? g->mesaj : QString());
    m_greseala->setVisible(g.has_value());
}

// Finds where a widget stands now, as the row and cell that `focuseaza` accepts. Widgets that
// belong to no row, such as the buttons below the table, give an empty result.
std::optional<std::pair<int, int>> GrilaDisciplineFm::pozitie(const QWidget *w) const
{
    for (auto it = m_perUid.cbegin(); it != m_perUid.cend(); ++it) {
        const int rand = int(m_ed.discUids.indexOf(it.key()));
        if (rand < 0)
            continue;
        // The delete button counts as the name cell of its row, so that a focus restored from this
        // answer does not land on a button that removes a row.
        if (it->sterge == w)
            return std::pair{rand, 0};
        for (int j = 0; j < it->celule.size(); ++j)
            if (it->celule.at(j) == w)
                return std::pair{rand, j};
    }
    return std::nullopt;
}

// Falls back in two steps: from the wanted cell to the name cell of that row, and from there to
// the add button when the row does not exist.
void GrilaDisciplineFm::focuseaza(int rand, int celula)
{
    QWidget *tinta = this->celula(rand, celula);
    if (!tinta)
        tinta = this->celula(rand, 0);
    if (!tinta)
        tinta = m_butoane.first();
    fm_ui::focusCandAfisat(tinta);
    // Brings the target into view in the nearest scroll area around the grid. The walk starts at
    // the grid's parent, so the table's own horizontal scroller is not considered.
    for (QWidget *p = parentWidget(); p; p = p->parentWidget()) {
        if (auto *derulare = qobject_cast<QScrollArea *>(p)) {
            derulare->ensureWidgetVisible(tinta);
            break;
        }
    }
    if (auto *t = qobject_cast<kit::TextCrescator *>(tinta))
        t->moveCursor(QTextCursor::End);
}

// A row goes at once, with no question: leaving the editor unsaved brings it back. The focus
// then stands in the row that took its place, never on the next row's delete button.
void GrilaDisciplineFm::_stergeRand(int uid)
{
    const int poz = int(m_ed.discUids.indexOf(uid));
    // The row may already be gone from the editor by the time the click is handled.
    if (poz < 0)
        return;
    m_ed.stergeDisciplina(poz);
    redeseneaza();
    // After deleting position 4 of five rows, min(4, 3) gives the new last row. After deleting the
    // only row the result is -1, which `focuseaza` turns into the add button.
    focuseaza(std::min(poz, int(m_ed.discipline.size()) - 1), 0);
}

// Brings the lines in step with the editor's uids: it drops widgets whose uid is gone, builds
// those that are new and puts them all back in the editor's order. It must follow any change in
// the number or order of the disciplines.
void GrilaDisciplineFm::redeseneaza()
{
    // A refill (after a save) can take away the row being dragged.
    if (m_tras >= 0 && !m_ed.discUids.contains(m_tras)) {
        m_tras = -1;
        m_indicator->hide();
    }
    // Empties the layout except for the heading at index 0. Deleting a layout item does not delete
    // its widget, so the lines survive and are added again below.
    while (m_linii->count() > 1)
        delete m_linii->takeAt(1);
    for (auto it = m_perUid.begin(); it != m_perUid.end();) {
        if (m_ed.discUids.contains(it.key())) {
            ++it;
            continue;
        }
        for (kit::TextCrescator *t : std::as_const(it->celule))
            m_celulaInfo.remove(t);
        // Hidden at once but deleted later: the call may come from the click of this very line's
        // delete button, which is still at work.
        it->linie->hide();
        it->linie->deleteLater();
        it = m_perUid.erase(it);
    }
    for (int i = 0; i < m_ed.discUids.size(); ++i) {
        // Relies on `discUids` and `discipline` being parallel, with the same index for the same
        // row.
        ControaleRand &c = _ensureRowControls(m_ed.discUids.at(i), m_ed.discipline.at(i));
        c.numar->setText(QString::number(i + 1));
        // Number, accessible name and stripe depend on the position, so they are renewed for kept
        // rows as well.
        _numesteCelule(c, i);
        // The selector names this one line, so its background and border are not inherited by the
        // cells inside.
        c.linie->setStyleSheet(u"QWidget#%1 { background: %2; border-bottom: 1px solid #E0E0E0; }"_s.arg(
            c.linie->objectName(), i % 2 == 1 ? u"#FAFAFA"_s : u"white"_s));
        m_linii->addWidget(c.linie);
        c.linie->show();
    }
    const bool gol = m_ed.discipline.isEmpty();
    m_nota->setVisible(gol);
    m_indiciu->parentWidget()->setVisible(!gol);
    m_derulare->setVisible(!gol);
    m_numar->setText(QString::number(m_ed.discipline.size()) + u" discipline"_s);
    _arataGreseala();
}

// A cell reads as it is seen: its row's discipline (or the row's number while it has none),
// then its column's heading; a row that moves reads its new number.
void GrilaDisciplineFm::_numesteCelule(const ControaleRand &c, int pozitie)
{
    // With four classes, cell 3 of the second row is named from the row's discipline and the third
    // class; while the discipline is empty, "Rândul 2" takes its place.
    const QString randGol = u"Rândul "_s + QString::number(pozitie + 1);
    const QStringList clase = m_ed.nivel().coloaneClase();
    for (int j = 0; j < c.celule.size(); ++j) {
        if (j == 0)
            kit::numeCelula(c.celule.at(j), randGol, u"Disciplina"_s);
        else
            kit::numeCelula(c.celule.at(j), c.celule.at(0), j <= clase.size() ? clase.at(j - 1) : u"Diferențe"_s,
                            randGol);
    }
}

// Serves two kinds of watched widgets: the cells, for moving with the arrow keys, and the row
// handles, for dragging. `m_tras` holds the uid of the dragged row from press to release, and -1
// otherwise. Returning true keeps the event from the widget itself.
bool GrilaDisciplineFm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_celulaInfo.contains(watched))
        return _cellKey(watched, static_cast<QKeyEvent *>(event));
    auto *maner = qobject_cast<QWidget *>(watched);
    const bool mouseEv = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                         || event->type() == QEvent::MouseButtonRelease;
    if (mouseEv && maner && maner->objectName() == u"maner") {
        auto *mouse = static_cast<QMouseEvent *>(event);
        int uid = -1;
        // The handle does not know its row, so the uid is found by comparing widgets.
        for (auto it = m_perUid.cbegin(); it != m_perUid.cend(); ++it)
            if (it->maner == maner)
                uid = it.key();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && uid >= 0) {
                m_tras = uid;
                maner->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        // Qt sends the moves to the widget that was pressed until the button is released, so they
        // arrive here even when the pointer is over other rows.
        case QEvent::MouseMove:
            if (m_tras >= 0) {
                const int b = _pozitieTragere(mouse->globalPosition().toPoint().y());
                // Slot b lies before row b, hence the top edge of that row; the slot after the
                // last row has none, so the bottom edge of the last row is used.
                const int y = b < m_ed.discUids.size() ? linie(b)->y() : linie(int(m_ed.discUids.size()) - 1)->geometry().bottom();
                m_indicator->setGeometry(0, std::max(0, y - 1), latimeGrila(), 3);
                m_indicator->show();
                // Rows built after the indicator are stacked above it and would hide it.
                m_indicator->raise();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_tras >= 0) {
                // Looked up only now, since the list may have changed during the drag.
                const int a = int(m_ed.discUids.indexOf(m_tras));
                const int b = _pozitieTragere(mouse->globalPosition().toPoint().y());
                m_tras = -1;
                m_indicator->hide();
                maner->setCursor(Qt::OpenHandCursor);
                // Slots are counted with the dragged row still in the list, so the slots before
                // and after it both mean "stay": for row 2 these are 2 and 3, and nothing is moved
                // or redrawn.
                if (a >= 0 && b != a && b != a + 1) {
                    m_ed.mutaDisciplina(a, b);
                    redeseneaza();
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The slot before the first line whose middle lies below the pointer.
int GrilaDisciplineFm::_pozitieTragere(int yGlobal) const
{
    int b = 0;
    // For three rows 40 pixels high starting at 100, the middles are 120, 160 and 200: a pointer
    // at 90 gives slot 0, at 170 slot 2 and at 210 slot 3. Global coordinates are compared, so
    // scrolling does not matter.
    for (int i = 0; i < m_ed.discUids.size(); ++i) {
        const QWidget *l = linie(i);
        if (!l)
            continue;
        const int mijloc = l->mapToGlobal(QPoint(0, l->height() / 2)).y();
        if (yGlobal > mijloc)
            b = i + 1;
    }
    return b;
}

bool GrilaDisciplineFm::_cellKey(QObject *celula, QKeyEvent *event)
{
    grila_fm::Sageata tasta = grila_fm::Sageata::alta;
    switch (event->key()) {
    case Qt::Key_Up:
        tasta = grila_fm::Sageata::sus;
        break;
    case Qt::Key_Down:
        tasta = grila_fm::Sageata::jos;
        break;
    case Qt::Key_Left:
        tasta = grila_fm::Sageata::stanga;
        break;
    case Qt::Key_Right:
        tasta = grila_fm::Sageata::dreapta;
        break;
    default:
        return false;
    }
    // Arrows with Shift, Ctrl or Alt stay with the text field, for selecting and jumping by words.
    // The keypad flag is let through because macOS sets it on ordinary arrow keys.
    if (event->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto *t = static_cast<kit::TextCrescator *>(celula);
    const auto [uid, j] = m_celulaInfo.value(celula);
    const QTextCursor cursor = t->textCursor();
    // The decision is made outside the widget, from the caret, the selection, the text and the
    // size of the table. It answers two separate things: where to go, if anywhere, and whether the
    // key is used up.
    const grila_fm::Mutare m = grila_fm::mutare(tasta, cursor.anchor(), cursor.hasSelection(), t->text(),
                                                int(m_ed.discUids.indexOf(uid)), j, int(m_ed.discUids.size()),
                                                m_ed.nrCeluleDisciplina());
    if (m.tinta)
        _focusCelula(m.tinta->first, m.tinta->second);
    // When this is false the field handles the arrow itself, as a normal caret move.
    return m.consumat;
}

void GrilaDisciplineFm::_focusCelula(int rand, int celula)
{
    kit::TextCrescator *t = this->celula(rand, celula);
    if (!t)
        return;
    t->setFocus(Qt::OtherFocusReason);
    t->moveCursor(QTextCursor::End);
}

// Lets the user choose a template of this level and replaces the table with it. The editor is
// touched only after the choice, the confirmation for edited rows and a successful load, so
// leaving at an earlier step keeps the table as it was.
QCoro::Task<> GrilaDisciplineFm::aplicaTemplate()
{
    // The grid can be destroyed during any of the waits below, so `self` is checked before members
    // are used again.
    QPointer<GrilaDisciplineFm> self(this);
    const NivelFM nivel = m_ed.nivel();
    if (nivel == NivelFM::combinat) {
        m_servicii.snack(u"Aplica template nu funcționează la combinat I-VIII."_s, QColor(0xFF, 0x98, 0x00));
        co_return;
    }
    // The result is kept by value in the coroutine, so the index returned by the dialog still
    // points into the same list after the wait.
    const StareAsync<QList<TemplateDisciplineSummary>> lista =
        co_await stareIncarcataFm(fmTemplateListaProvider().watch(NivelOptional(NivelFM::Valoare(nivel))));
    if (!self || !lista.valoare)
        co_return;
    QVBoxLayout *corp = nullptr;
    if (lista.valoare->isEmpty()) {
        QDialog *d = dialogGrila(u"niciunTemplate"_s, u"Niciun template disponibil"_s, u"list_alt"_s, kMovGrila, this,
                                 &corp);
        auto *text = etichetaGrila(u"Nu ai creat încă niciun template pentru nivel "_s + fm_lista::eticheta(nivel)
                                       + u".\n\nApasă „Manager templates\" pentru a configura unul."_s,
                                   d);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        corp->addWidget(text);
        QDialogButtonBox *butoane = kit::subsolRenunta(d).subsol;
        QPushButton *manager = butonDialogGrila(u"managerTemplates"_s, u"Manager templates"_s, butoane);
        manager->setIcon(kit::pictograma(u"settings"_s, Qt::white, 18));
        kit::varianta(manager, kit::Varianta::plin);
        // Accepting here means going to the template manager; the path is pushed after the dialog
        // has answered.
        connect(manager, &QPushButton::clicked, d, &QDialog::accept);
        corp->addWidget(butoane);
        d->setAttribute(Qt::WA_DeleteOnClose);
        const int r = co_await kit::raspunsDialog(d);
        if (self && r == QDialog::Accepted)
            m_servicii.push(u"/foi-matricole/templates"_s);
        co_return;
    }

    QDialog *alege = dialogGrila(u"alegeTemplate"_s, u"Alege template"_s, u"list_alt"_s, kMovGrila, this, &corp);
    for (qsizetype i = 0; i < lista.valoare->size(); ++i) {
        const TemplateDisciplineSummary &t = lista.valoare->at(i);
        auto *b = new QPushButton(alege);
        b->setObjectName(u"template_"_s + QString::number(t.idTemplate));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        auto *bh = new QHBoxLayout(b);
        auto *bi = new QLabel(b);
        bi->setPixmap(kit::pixmapPictograma(u"list_alt"_s, kMovGrila, 22));
        bh->addWidget(bi);
        auto *bv = new QVBoxLayout;
        auto *nume = etichetaGrila(t.denumire, b);
        nume->setStyleSheet(u"font-weight: 600;"_s);
        bv->addWidget(nume);
        auto *nr = etichetaGrila(QString::number(t.nrDiscipline) + u" discipline"_s, b);
        kit::ton(nr, kit::Ton::secundar);
        nr->setStyleSheet(u"font-size: 9pt;"_s);
        bv->addWidget(nr);
        bh->addLayout(bv, 1);
        b->setMinimumHeight(52);
        b->setMinimumWidth(360);
        // The codes start at 2 because QDialog uses 0 for rejected and 1 for accepted: the first
        // template ends the dialog with 2, the third with 4.
        connect(b, &QPushButton::clicked, alege, [alege, i] { alege->done(int(i) + 2); });
        corp->addWidget(b);
    }
    corp->addWidget(kit::subsolRenunta(alege).subsol);
    alege->setAttribute(Qt::WA_DeleteOnClose);
    // Undoes that shift: 4 becomes index 2, while a cancelled dialog gives 0 - 2 = -2 and is
    // turned away by the range check.
    const int ales = co_await kit::raspunsDialog(alege) - 2;
    if (!self || ales < 0 || ales >= lista.valoare->size())
        co_return;
    const TemplateDisciplineSummary sumar = lista.valoare->at(ales);

    // Asked only when there are edits to lose; an unedited table is replaced without a question.
    if (m_ed.areDisciplineEditate()) {
        QDialog *d = dialogGrila(u"inlocuireDiscipline"_s, u"Înlocuire discipline?"_s, u"warning"_s,
                                 QColor(0xFF, 0x98, 0x00), this, &corp);
        auto *text = etichetaGrila(
            u"Tabelul de discipline conține rânduri editate.\n\nAplicarea template-ului va ÎNLOCUI lista curentă cu "
            u"cea din template (mediile completate se vor pierde — pentru disciplinele care nu mai apar).\n\n"
            u"Pentru a păstra modificările, apasă „Renunță\" și salvează întâi documentul."_s,
            d);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setMinimumWidth(420);
        corp->addWidget(text);
        QDialogButtonBox *butoane = kit::subsolRenunta(d).subsol;
        QPushButton *da = butonDialogGrila(u"inlocuieste"_s, u"Da, înlocuiește"_s, butoane);
        // The current averages go: Enter alone does not take that step.
        kit::faraEnter(da);
        da->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 18));
        kit::butonInCuloare(da, QColor(0xFB8C00));
        connect(da, &QPushButton::clicked, d, &QDialog::accept);
        corp->addWidget(butoane);
        d->setAttribute(Qt::WA_DeleteOnClose);
        const int r = co_await kit::raspunsDialog(d);
        if (!self || r != QDialog::Accepted)
            co_return;
    }

    // The list held just summaries, so the disciplines of the chosen template are loaded now.
    const StareAsync<TemplateDiscipline> t = co_await stareIncarcataFm(fmTemplateObtineProvider().watch(sumar.idTemplate));
    if (!self)
        co_return;
    if (!t.valoare) {
        m_servicii.snack(u"Eroare aplicare template: "_s + t.eroare.value_or(QString()), QColor(0xF4, 0x43, 0x36));
        co_return;
    }
    // This changes the editor and not the stored document, which is why the message afterwards
    // tells the user to save.
    m_ed.aplicaTemplate(*t.valoare);
    redeseneaza();
    m_servicii.snack(u"Template „"_s + t.valoare->denumire + u"\" aplicat ("_s
                         + QString::number(t.valoare->discipline.size())
                         + u" discipline). Apasă „Salvează modificările\" pentru a persista."_s,
                     QColor(0x4C, 0xAF, 0x50));
}
