/*
 * Lets the user create or edit a template made of a name, a level and an ordered list of
 * disciplines, and saves it through ApiService. m_randuri holds the order: adding, deleting and
 * dragging change it first, then _redeseneaza brings the layout, the numbers and the delete
 * buttons in line with it. The constructor fills in the rows and the level before it takes the
 * snapshot that later tells whether anything was edited. salveaza checks the input, locks the
 * buttons, waits for the server, then either accepts the dialog or shows the error and unlocks it.
 */
#include "screens/foi_matricole/template_editor_dialog.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "core/foi_matricole/template_editor_logica.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/campuri_formular.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The look depends on the argument alone, with no :checked rule, so a chip whose checked state is
// changed needs its style sheet set again too.
QString stilChipTemplateFm(bool selectat)
{
    return selectat ? u"QPushButton { background: #1565C0; color: white; border: 1px solid #1565C0; border-radius: 12px; "
                      u"padding: 3px 12px; }"_s
                    : u"QPushButton { background: white; color: #212121; border: 1px solid #BDBDBD; border-radius: 12px; "
                      u"padding: 3px 12px; }"_s;
}

} // namespace

TemplateEditorDialog::TemplateEditorDialog(std::optional<TemplateDiscipline> sablon, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"templateEditorDialog"_s);
    setModal(true);
    m_idTemplate = sablon ? sablon->idTemplate : 0;
    m_nivel = sablon ? std::optional<NivelFM>(sablon->nivel) : std::optional<NivelFM>(NivelFM::lic);
    setWindowTitle(editare() ? u"Editează template de discipline"_s : u"Adaugă template de discipline"_s);
    // The dialog stays 40 px smaller than the parent's window, but the minimum is applied last and
    // wins: a 700 x 400 window gives 660 x 360, raised to 660 x 420. Without a parent it opens at
    // 720 x 720.
    QSize maxim(720, 720);
    if (parent && parent->window())
        maxim = maxim.boundedTo(parent->window()->size() - QSize(40, 40));
    resize(maxim.expandedTo(QSize(480, 420)));

    auto *l = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(editare() ? u"edit"_s : u"add"_s, QColor(0x15, 0x65, 0xC0), 24));
    sus->addWidget(icon);
    auto *titlu = fm_ui::text(windowTitle(), this);
    titlu->setObjectName(u"titluDialog"_s);
    kit::fontLaMarime(titlu, 14, kit::Greutate::bold);
    sus->addWidget(titlu, 1);
    l->addLayout(sus);
    auto *linie = kit::linieSeparare(this);
    l->addWidget(linie);

    auto *rand = new QHBoxLayout;
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(kit::etichetaCamp(u"Denumire (descriptiv, ex: „Clasa 12 științe umane\")"_s, this));
    m_denumire = new QLineEdit(sablon ? sablon->denumire : QString(), this);
    m_denumire->setObjectName(u"denumire"_s);
    m_denumire->setPlaceholderText(u"Clasa 12 științe umane"_s);
    m_denumire->setMaxLength(255);
    stanga->addWidget(m_denumire);
    rand->addLayout(stanga, 2);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(kit::etichetaCamp(u"Nivel"_s, this));
    auto *chipuri = new QHBoxLayout;
    for (NivelFM::Valoare n : {NivelFM::primar, NivelFM::gim, NivelFM::lic}) {
        auto *chip = new QPushButton(fm_lista::eticheta(n), this);
        // _alegeNivel recognises the chip of a level by this name, so the prefix and nume() must
        // be put together the same way in both places.
        chip->setObjectName(u"nivel_"_s + NivelFM(n).nume());
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, n] { _alegeNivel(n); });
        chipuri->addWidget(chip);
        m_chipuri.append(chip);
    }
    chipuri->addStretch(1);
    dreapta->addLayout(chipuri);
    rand->addLayout(dreapta, 1);
    l->addLayout(rand);

    auto *antetRanduri = new QHBoxLayout;
    auto *labDisc = fm_ui::text(u"Discipline (drag = reordonare)"_s, this);
    kit::ton(labDisc, kit::Ton::secundar);
    labDisc->setStyleSheet(u"font-size: 9pt;font-weight: 600;"_s);
    antetRanduri->addWidget(labDisc);
    antetRanduri->addStretch(1);
    m_numar = fm_ui::text({}, this);
    m_numar->setObjectName(u"numarDiscipline"_s);
    kit::ton(m_numar, kit::Ton::secundar);
    m_numar->setStyleSheet(u"font-size: 9pt;"_s);
    antetRanduri->addWidget(m_numar);
    l->addLayout(antetRanduri);

    auto *cutie = new QScrollArea(this);
    cutie->setObjectName(u"cutieDiscipline"_s);
    cutie->setWidgetResizable(true);
    cutie->setStyleSheet(u"QScrollArea#cutieDiscipline { border: 1px solid #E0E0E0; border-radius: 6px; }"_s);
    auto *interior = new QWidget;
    m_linii = new QVBoxLayout(interior);
    m_linii->setContentsMargins(4, 4, 4, 4);
    m_linii->setSpacing(2);
    // Rows are inserted by index from 0, which keeps this stretch behind them as the last item; it
    // holds a short list at the top of the box.
    m_linii->addStretch(1);
    cutie->setWidget(interior);
    l->addWidget(cutie, 1);

    auto *adaugaRand = new QHBoxLayout;
    QPushButton *adauga = fm_ui::butonAdaugaRand(u"Adaugă disciplină"_s, u"adaugaDisciplina"_s, this);
    connect(adauga, &QPushButton::clicked, this, [this] { _adaugaDisciplina(); });
    adaugaRand->addWidget(adauga);
    adaugaRand->addStretch(1);
    l->addLayout(adaugaRand);

    // A refusal: a light red box led by a red error icon, the text in dark red.
    m_casetaEroare = new QFrame(this);
    kit::suprafata(m_casetaEroare, kit::Suprafata::eroare);
    m_casetaEroare->setObjectName(u"casetaEroare"_s);
    auto *randEroare = new QHBoxLayout(m_casetaEroare);
    auto *semn = new QLabel(m_casetaEroare);
    semn->setObjectName(u"semnEroare"_s);
    semn->setPixmap(kit::pixmapPictograma(u"error"_s, QColor(0xD3, 0x2F, 0x2F), 20));
    randEroare->addWidget(semn, 0, Qt::AlignTop);
    m_eroare = fm_ui::text({}, m_casetaEroare);
    m_eroare->setObjectName(u"eroare"_s);
    m_eroare->setWordWrap(true);
    kit::fontLaMarime(m_eroare, 12);
    kit::textInCuloare(m_eroare, QColor(0xB7, 0x1C, 0x1C));
    randEroare->addWidget(m_eroare, 1);
    m_casetaEroare->hide();
    l->addWidget(m_casetaEroare);

    const kit::SubsolRenunta rb = kit::subsolRenunta(this);
    QDialogButtonBox *butoane = rb.subsol;
    m_renunta = rb.renunta;
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18),
                                 editare() ? u"Actualizează"_s : u"Creează template"_s, this);
    m_salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(m_salveaza, kit::Varianta::succes);
    // A QCoro task starts at once and runs on after the returned object is dropped, so the slot
    // does not wait for the save.
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    butoane->addButton(m_salveaza, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);

    if (sablon)
        for (const TemplateDisciplinaItem &item : sablon->discipline)
            _adaugaDisciplina(item.disciplina);
    // A new or empty template still gets one blank row. Together with the check in
    // _stergeDisciplina this keeps m_randuri from ever being empty once the dialog is built.
    if (m_randuri.isEmpty())
        _adaugaDisciplina();
    _alegeNivel(m_nivel ? *m_nivel : NivelFM(NivelFM::lic));
    // There is no chip for combinat, so none is shown as selected. m_nivel still holds combinat,
    // and salveaza passes it on unless the user picks another level.
    if (sablon && sablon->nivel == NivelFM::combinat)
        for (QPushButton *chip : std::as_const(m_chipuri)) {
            chip->setChecked(false);
            chip->setStyleSheet(stilChipTemplateFm(false));
        }
    // Esc or the window's close after an edit (a moved row included) asks first; "Renunță" is
    // the user's own choice to drop it.
    const QStringList laDeschidere = _instantaneu();
    // The opening state is copied into the lambda and compared by content, so typing something and
    // then restoring it counts as no edit. The snapshot has to come after the rows and level are
    // filled in, or that filling would itself look like an edit.
    auto *garda = new kit::GardaModificari(this, [this, laDeschidere] { return _instantaneu() != laDeschidere; });
    garda->setButonSalvare(m_salveaza);
}

// The name and the level take the first two places and the rows follow in order, so an added blank
// row makes the lists differ, while swapping two rows with equal text does not.
QStringList TemplateEditorDialog::_instantaneu() const
{
    return QStringList{m_denumire->text(), m_nivel ? m_nivel->nume() : QString()} + randuri();
}

TemplateEditorDialog::~TemplateEditorDialog() = default;

// Texts are returned as typed, blank rows included, in the order of m_randuri; both the snapshot
// and the save read them from here.
QStringList TemplateEditorDialog::randuri() const
{
    QStringList out;
    for (const RandTemplate &r : m_randuri)
        out.append(r.text->text());
    return out;
}

QLineEdit *TemplateEditorDialog::rand(int pozitie) const
{
    return pozitie >= 0 && pozitie < m_randuri.size() ? m_randuri.at(pozitie).text : nullptr;
}

QWidget *TemplateEditorDialog::maner(int pozitie) const
{
    return pozitie >= 0 && pozitie < m_randuri.size() ? m_randuri.at(pozitie).maner : nullptr;
}

// Clicking a checkable button toggles it, so a click on the level already selected would leave it
// unchecked; setting every chip again from the chosen level undoes that. setChecked does not emit
// clicked, so this does not call itself.
void TemplateEditorDialog::_alegeNivel(NivelFM nivel)
{
    m_nivel = nivel;
    for (QPushButton *chip : std::as_const(m_chipuri)) {
        const bool selectat = chip->objectName() == u"nivel_"_s + nivel.nume();
        chip->setChecked(selectat);
        chip->setStyleSheet(stilChipTemplateFm(selectat));
    }
}

void TemplateEditorDialog::_adaugaDisciplina(const QString &text)
{
    RandTemplate r;
    // The line is a child of the scroll area's inner widget and the parent of all the row's
    // controls, so deleting it removes the whole row.
    r.linie = new QWidget(m_linii->parentWidget());
    auto *h = new QHBoxLayout(r.linie);
    h->setContentsMargins(0, 0, 0, 0);
    r.maner = new QLabel(r.linie);
    r.maner->setObjectName(u"maner"_s);
    r.maner->setPixmap(kit::pixmapPictograma(u"drag_indicator"_s, QColor(0x9E, 0x9E, 0x9E), 20));
    r.maner->setCursor(Qt::OpenHandCursor);
    // Only the handle is filtered, so mouse presses in the text field still place the caret and
    // select text.
    r.maner->installEventFilter(this);
    h->addWidget(r.maner);
    r.numar = fm_ui::text({}, r.linie);
    r.numar->setFixedWidth(32);
    r.numar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(r.numar);
    r.text = new QLineEdit(text, r.linie);
    r.text->setObjectName(u"disciplina"_s);
    r.text->setPlaceholderText(u"ex. Limba și literatura română"_s);
    h->addWidget(r.text, 1);
    r.sterge = new QToolButton(r.linie);
    r.sterge->setObjectName(u"stergeDisciplina"_s);
    r.sterge->setIcon(kit::pictograma(u"close"_s, QColor(0xD3, 0x2F, 0x2F), 18));
    r.sterge->setToolTip(u"Șterge disciplina"_s);
    r.sterge->setAutoRaise(true);
    // The button remembers the row's widget and not its position, which changes when rows are
    // moved or deleted. The loop can go on after a removal, because it reads the size again on
    // each turn and no other row has the same widget.
    QWidget *linie = r.linie;
    connect(r.sterge, &QToolButton::clicked, this, [this, linie] {
        for (int i = 0; i < m_randuri.size(); ++i)
            if (m_randuri.at(i).linie == linie)
                _stergeDisciplina(i);
    });
    h->addWidget(r.sterge);
    m_randuri.append(r);
    _redeseneaza();
}

// The last remaining row cannot be deleted. Afterwards the focus goes to the row that took the
// freed position, or to the new last one: deleting position 2 of three rows gives min(2, 1) = 1.
void TemplateEditorDialog::_stergeDisciplina(int pozitie)
{
    if (m_randuri.size() < 2 || pozitie < 0 || pozitie >= m_randuri.size())
        return;
    QWidget *linie = m_randuri.takeAt(pozitie).linie;
    linie->hide();
    // The click that leads here comes from a button inside this row, so the row must outlive the
    // handler and is destroyed later from the event loop. Until then it stays in the layout,
    // hidden and taking no room.
    linie->deleteLater();
    _redeseneaza();
    // Not onto the next row's delete button.
    m_randuri.at(std::min(pozitie, int(m_randuri.size()) - 1)).text->setFocus(Qt::OtherFocusReason);
}

// b is an insertion point counted while row a is still in place. Taking a out moves the rows after
// it up by one, hence the decrement: with A B C D, a = 0 and b = 3 become a move to index 2,
// giving B C A D. Both b = a and b = a + 1 leave the order as it was.
void TemplateEditorDialog::_muta(int a, int b)
{
    if (a < 0 || a >= m_randuri.size())
        return;
    if (a < b)
        --b;
    m_randuri.move(a, std::clamp(b, 0, int(m_randuri.size()) - 1));
    _redeseneaza();
}

// removeWidget only takes a line out of the layout, so the same widgets go back in the new order
// with their text intact. All are removed first, so that each index i used for inserting counts
// only the rows already placed.
void TemplateEditorDialog::_redeseneaza()
{
    for (const RandTemplate &r : std::as_const(m_randuri))
        m_linii->removeWidget(r.linie);
    for (int i = 0; i < m_randuri.size(); ++i) {
        const RandTemplate &r = m_randuri.at(i);
        m_linii->insertWidget(i, r.linie);
        r.numar->setText(QString::number(i + 1) + u'.');
        // The same limit as in _stergeDisciplina, and it has to be set on every row each time,
        // since adding a second row enables the first one's button again.
        r.sterge->setEnabled(m_randuri.size() >= 2);
    }
    m_numar->setText(QString::number(m_randuri.size()) + u" discipline"_s);
}

// Dragging is a press on a handle followed by a release, with m_tras holding the pressed row in
// between. Qt sends the release to the widget that was pressed, wherever the pointer is by then,
// so the target is worked out from the global y and not from watched.
bool TemplateEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    int pozitie = -1;
    for (int i = 0; i < m_randuri.size(); ++i)
        if (m_randuri.at(i).maner == watched)
            pozitie = i;
    const bool mouseEv = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    // While a save is waiting for its answer the handles do not react, so the order on screen
    // stays the one that was sent.
    if (mouseEv && pozitie >= 0 && !m_salvare) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_tras = pozitie;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_tras >= 0) {
            const int y = mouse->globalPosition().toPoint().y();
            // b ends up as the number of rows whose middle lies above the pointer. With middles at
            // 100, 130 and 160, a release at 140 gives b = 2, and dragging row 0 there puts it at
            // index 1.
            int b = 0;
            for (int i = 0; i < m_randuri.size(); ++i) {
                const QWidget *l = m_randuri.at(i).linie;
                if (y > l->mapToGlobal(QPoint(0, l->height() / 2)).y())
                    b = i + 1;
            }
            const int a = m_tras;
            m_tras = -1;
            _muta(a, b);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No value hides the box and clears its text, which is how salveaza removes an earlier refusal
// before it tries again.
void TemplateEditorDialog::_arataEroare(const std::optional<QString> &eroare)
{
    m_casetaEroare->setVisible(eroare.has_value());
    m_eroare->setText(eroare.value_or(QString()));
}

QCoro::Task<> TemplateEditorDialog::salveaza()
{
    if (m_salvare)
        co_return;
    // The result holds either a message for the user or the template to send. A message returns
    // before anything is locked, so the form stays editable.
    const auto deSalvat =
        template_fm::deSalvat(m_idTemplate, m_denumire->text(), m_nivel.value_or(NivelFM::combinat), randuri());
    if (const QString *eroare = std::get_if<QString>(&deSalvat)) {
        _arataEroare(*eroare);
        co_return;
    }
    // The dialog can be destroyed while the coroutine is suspended. self then turns null, and both
    // paths after co_await check it before touching a member.
    QPointer<TemplateEditorDialog> self(this);
    m_salvare = true;
    _arataEroare(std::nullopt);
    m_renunta->setEnabled(false);
    m_salveaza->setEnabled(false);
    fm_ui::arataSalvarea(m_salveaza, true);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        const JsonOrdonat payload = std::get<TemplateDiscipline>(deSalvat).toSavePayload();
        co_await ApiService::instance().fmTemplateSalveaza(payload);
        // On success the buttons stay disabled and m_salvare stays set, since the dialog is
        // closing; the unlocking at the end runs only after a failure.
        if (self)
            accept();
        co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _arataEroare(template_fm::mesajSalvare(e));
    }
    // Reached only after a failed save with the dialog still alive: the rows and the name are
    // untouched, so the user can correct them and save again.
    m_salvare = false;
    m_renunta->setEnabled(true);
    m_salveaza->setEnabled(true);
    fm_ui::arataSalvarea(m_salveaza, false);
}
