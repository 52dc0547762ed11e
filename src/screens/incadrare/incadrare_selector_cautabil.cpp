/*
 * Shows one row of a lookup list as a framed button and lets the user change it in a modal dialog
 * with a word filter. The field works from the rows and value last passed to `seteaza`; `deschide`
 * hands copies of them to the dialog, and the answer leaves through `laSchimbare` without changing
 * what is displayed, so the owner must call `seteaza` again for a choice to appear. Inside the
 * dialog, `_filtreaza` rebuilds the visible rows and `m_iduri` together, and `alege` uses that
 * pairing to turn a position into an id.
 */
#include "screens/incadrare/incadrare_selector_cautabil.h"

#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"
#include "screens/incadrare/incadrare_ui.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace incadrare_ui {

// `valoare` only marks the current row; it is not an answer, so closing without a choice leaves
// `m_rezultat` unset. The list, the "no match" label and the counter must exist before the closing
// `_filtreaza`, which fills them.
_DialogAlegere::_DialogAlegere(const QString &titlu, QList<QJsonObject> optiuni, std::optional<int> valoare,
                               QWidget *parent)
    : QDialog(parent), m_optiuni(std::move(optiuni)), m_valoare(valoare)
{
    setObjectName(u"dialogAlegere"_s);
    setWindowTitle(titlu);
    setModal(true);
    resize(600, 460);
    auto *col = new QVBoxLayout(this);
    // With 8 rows or fewer `m_filtru` and `m_numar` stay null, so code that uses them has to check
    // first.
    if (m_optiuni.size() > 8) {
        m_filtru = new QLineEdit(this);
        m_filtru->setObjectName(u"filtru"_s);
        m_filtru->setPlaceholderText(u"Filtrează… (poţi scrie mai multe cuvinte)"_s);
        m_filtru->setClearButtonEnabled(true);
        m_filtru->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
        col->addWidget(m_filtru);
        m_numar = new QLabel(this);
        m_numar->setObjectName(u"numar"_s);
        kit::ton(m_numar, kit::Ton::secundar);
        m_numar->setStyleSheet(u"font-size: 11px;"_s);
        col->addWidget(m_numar);
        connect(m_filtru, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
        m_filtru->setFocus();
    }
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    col->addWidget(linie);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(u"lista"_s);
    m_lista->setStyleSheet(u"QListWidget::item{border-bottom:1px solid #E0E0E0;}"_s);
    col->addWidget(m_lista, 1);
    // It has the same stretch as the list and takes its place: `_filtreaza` shows one or the
    // other.
    m_nimic = new QLabel(u"Nicio potrivire."_s, this);
    m_nimic->setObjectName(u"nimic"_s);
    m_nimic->setAlignment(Qt::AlignCenter);
    kit::ton(m_nimic, kit::Ton::secundar);
    col->addWidget(m_nimic, 1);
    incadrare_ui::alegereDinLista(m_lista, m_filtru, [this](int rand) { alege(rand); });

    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    auto *goleste = butoane->addButton(u"Goleşte"_s, QDialogButtonBox::ResetRole);
    goleste->setObjectName(u"golesteDialog"_s);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(goleste, &QPushButton::clicked, this, [this] {
        // A typed empty value, not `std::nullopt`: it sets the outer optional with nothing inside,
        // which reads as "answer: none". `std::nullopt` would clear the outer one and look like a
        // dismissal.
        m_rezultat = std::optional<int>();
        accept();
    });
    col->addWidget(butoane);
    _filtreaza();
}

QString _DialogAlegere::numar() const
{
    return m_numar ? m_numar->text() : QString();
}

// `rand` counts the rows left by the filter, not `m_optiuni`. If the filter leaves the ids 4 and
// 9, `alege(1)` answers 9.
void _DialogAlegere::alege(int rand)
{
    // A double click's second half, or a late activation, finds the choice already made.
    if (m_rezultat || rand < 0 || rand >= m_iduri.size())
        return;
    m_rezultat = m_iduri.at(rand);
    accept();
}

// Rebuilds the list from all the options on each change of the filter text. A filter of spaces
// alone counts as no filter.
void _DialogAlegere::_filtreaza()
{
    const QString filtru = m_filtru ? m_filtru->text() : QString();
    m_lista->clear();
    m_iduri.clear();
    for (const QJsonObject &row : m_optiuni) {
        const QString text = json::text(row, u"text");
        if (!filtru.trimmed().isEmpty() && !incadrare::potrivesteCuvinte(text, filtru))
            continue;
        const std::optional<int> id = intSauNul(row.value(u"id"_s));
        // Two optionals are compared, so with no current value a row without a readable id is
        // marked as the current one.
        const bool curent = id == m_valoare;
        auto *item = new QListWidgetItem((curent ? u"◉  "_s : u"○  "_s) + text, m_lista);
        QFont f = item->font();
        f.setBold(curent);
        item->setFont(f);
        // One id is appended for each item created, unreadable ids included. Skipping one would
        // shift the later positions and make `alege` return a neighbour's id.
        m_iduri.append(id);
    }
    if (m_numar) {
        const QString total = QString::number(m_optiuni.size());
        // With 12 options it reads "12 opţiuni" unfiltered and "3 din 12" when the filter leaves
        // three.
        m_numar->setText(filtru.trimmed().isEmpty() ? QString(total + u" opţiuni"_s)
                                                    : QString(QString::number(m_iduri.size()) + u" din "_s + total));
    }
    m_lista->setVisible(!m_iduri.isEmpty());
    m_nimic->setVisible(m_iduri.isEmpty());
}

// Builds the widgets once; the texts, colours, icons and visibility that depend on the value are
// set by `seteaza`, called at the end for the empty state.
SelectorCautabil::SelectorCautabil(const QString &eticheta, QWidget *parent) : QWidget(parent), m_eticheta(eticheta)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    m_titlu = new QLabel(eticheta, this);
    kit::ton(m_titlu, kit::Ton::secundar);
    m_titlu->setStyleSheet(u"font-size: 11px;"_s);
    col->addWidget(m_titlu);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(2);
    m_camp = new QPushButton(this);
    m_camp->setObjectName(u"camp"_s);
    m_camp->setFixedHeight(32);
    m_camp->setAccessibleName(eticheta);
    // A button's height follows its text, not its children: it is set from the value's lines.
    m_camp->installEventFilter(this);
    // The value wraps onto two lines inside the frame; the button under it takes the clicks.
    auto *interior = new QHBoxLayout(m_camp);
    interior->setContentsMargins(8, 4, 6, 4);
    interior->setSpacing(4);
    m_valoareText = new kit::TextPeRanduri(QString(), 2, m_camp);
    m_valoareText->setObjectName(u"valoare"_s);
    m_valoareText->setInaltimeDupaText(true);
    m_valoareText->setAttribute(Qt::WA_TransparentForMouseEvents);
    interior->addWidget(m_valoareText, 1, Qt::AlignVCenter);
    m_sageata = new QLabel(m_camp);
    m_sageata->setObjectName(u"sageata"_s);
    m_sageata->setAttribute(Qt::WA_TransparentForMouseEvents);
    interior->addWidget(m_sageata, 0, Qt::AlignVCenter);
    rand->addWidget(m_camp, 1);
    m_goleste = new QToolButton(this);
    m_goleste->setObjectName(u"goleste"_s);
    m_goleste->setToolTip(u"Goleşte"_s);
    m_goleste->setIcon(kit::pictograma(u"close"_s, QColor(0x75, 0x75, 0x75), 16));
    m_goleste->setAutoRaise(true);
    rand->addWidget(m_goleste);
    col->addLayout(rand);
    // Builds the help and error lines alike; `seteaza` hides whichever has no text.
    const auto linieSub = [this, col](const QString &nume, kit::Ton ton) {
        auto *l = new kit::TextPeRanduri(QString(), 2, this);
        l->setObjectName(nume);
        l->setInaltimeDupaText(true);
        kit::ton(l, ton);
        kit::fontLaMarime(l, 11);
        col->addWidget(l);
        return l;
    };
    m_ajutor = linieSub(u"ajutor"_s, kit::Ton::secundar);
    m_eroare = linieSub(u"eroare"_s, kit::Ton::eroare);
    connect(m_camp, &QPushButton::clicked, this, [this] { deschide(); });
    // Only reports the wish to empty the field. The old value stays on display until the owner
    // answers with `seteaza`.
    connect(m_goleste, &QToolButton::clicked, this, [this] {
        if (laSchimbare)
            laSchimbare(std::nullopt);
    });
    seteaza({}, std::nullopt);
}

// Replaces the whole state, so an argument left out goes back to its default: an earlier error or
// lock is not kept. It does not call `laSchimbare`, so an owner can call it from that callback
// without a loop.
void SelectorCautabil::seteaza(QList<QJsonObject> optiuni, std::optional<int> valoare, bool activ,
                               const QString &ajutor, const QString &eroare, bool alfabetic)
{
    m_optiuni = std::move(optiuni);
    m_valoare = valoare;
    m_activ = activ;
    m_alfabetic = alfabetic;
    // A value found in no row shows "—" and hides the clear button, yet stays in `m_valoare`, and
    // `valoareAleasa` still returns it.
    std::optional<QJsonObject> ales;
    for (const QJsonObject &row : m_optiuni) {
        if (intSauNul(row.value(u"id"_s)) == m_valoare) {
            ales = row;
            break;
        }
    }
    const QString text = ales ? json::text(*ales, u"text") : u"—"_s;
    m_valoareText->setTextIntreg(text);
    m_camp->setAccessibleDescription(text);
    // Measured after the new text is set, since a value that wraps onto a second line needs a
    // taller button.
    _potrivesteInaltimea();
    // No choice reads as a light grey "—" in italics.
    m_valoareText->setStyleSheet(ales ? u"QLabel{color:#212121;} QLabel:disabled{color:rgba(0,0,0,97);}"_s
                                      : u"QLabel{color:#BDBDBD;font-style:italic;}"_s);
    m_sageata->setPixmap(activ ? kit::pixmapPictograma(u"arrow_drop_down"_s, QColor(0x61, 0x61, 0x61), 18)
                               : kit::pixmapPictograma(u"lock"_s, QColor::fromRgba(0x61000000), 14));
    m_camp->setEnabled(activ);
    m_goleste->setVisible(activ && ales.has_value());
    m_ajutor->setTextIntreg(ajutor);
    m_ajutor->setVisible(!ajutor.isEmpty());
    m_eroare->setTextIntreg(eroare);
    m_eroare->setVisible(!eroare.isEmpty());
    m_camp->setProperty("eroare", !eroare.isEmpty());
    m_camp->setStyleSheet(eroare.isEmpty()
                              ? u"QPushButton { padding: 0; border: 1px solid #BDBDBD; border-radius: 4px; "
                                u"background: white; } QPushButton:disabled { background: #F5F5F5; }"_s
                              : u"QPushButton { padding: 0; border: 1px solid #B71C1C; border-radius: 4px; "
                                u"background: white; }"_s);
}

// The button's width decides how the value wraps, so a resize measures the height again. The event
// is passed on, not consumed.
bool SelectorCautabil::eventFilter(QObject *obiect, QEvent *event)
{
    if (obiect == m_camp && event->type() == QEvent::Resize)
        _potrivesteInaltimea();
    return QWidget::eventFilter(obiect, event);
}

void SelectorCautabil::_potrivesteInaltimea()
{
    const int inaltime = std::max(32, m_camp->layout()->totalHeightForWidth(m_camp->width()));
    // Setting the height can itself cause a resize, which comes back here through `eventFilter`;
    // doing nothing once the height fits ends that loop.
    if (m_camp->height() != inaltime || m_camp->minimumHeight() != inaltime)
        m_camp->setFixedHeight(inaltime);
}

// Does nothing while the field is locked or its dialog is already open. The call returns at once
// and the answer arrives later through `finished`.
void SelectorCautabil::deschide()
{
    if (!m_activ || m_dialog)
        return;
    // The dialog gets its own copy of the rows, so sorting leaves `m_optiuni` in the owner's
    // order, and a `seteaza` made meanwhile does not alter the open list.
    m_dialog = new _DialogAlegere(m_eticheta, m_alfabetic ? incadrare::ordonatAlfabetic(m_optiuni) : m_optiuni,
                                  m_valoare, this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QDialog::finished, this, [this](int) {
        // Closed twice (chosen and then dismissed in one turn): the first close answered.
        if (!m_dialog)
            return;
        // Copied before the pointer is dropped. `m_dialog` is cleared before the callback runs, so
        // the callback may open the selector again.
        const auto rezultat = m_dialog->rezultat();
        m_dialog = nullptr;
        // The outer optional tells whether there was an answer; the inner one, passed on, is the
        // id or none. A dismissal calls nothing.
        if (rezultat && laSchimbare)
            laSchimbare(*rezultat);
    });
    m_dialog->open();
}

QString SelectorCautabil::textAfisat() const
{
    return m_valoareText->textIntreg();
}

QString SelectorCautabil::eroare() const
{
    return m_eroare->textIntreg();
}

QString SelectorCautabil::ajutor() const
{
    return m_ajutor->textIntreg();
}

} // namespace incadrare_ui
