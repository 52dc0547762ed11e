/*
 * Draws the teacher's disciplines as cards and sends additions, renames, on/off switches and
 * deletions to the server. The list in m_stare is replaced only by _load, so a card changes after
 * a reload and not at the click. A successful change goes through _succes, which reports it,
 * starts a reload and then runs the owner's callback; a failed one is reported and leaves the list
 * as it was. Loads are numbered so that late answers are dropped, and the coroutines that touch
 * the screen check that it still exists once their wait is over.
 */
#include "screens/cadre/discipline_management_screen.h"

#include "widgets/pictograme.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/discipline_cadre.h"
#include "platform/system/app_error.h"
#include "screens/cadre/discipline_statistici_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;
namespace ui = discipline_statistici_ui;

namespace {

struct PaginaDiscipline
{
    // Page indexes in m_stack. They must follow the order in which the constructor adds the pages:
    // loading 0, empty 1, list 2.
    enum : int { Incarcare, Gol, Lista };
};

const QColor kVerde{0x4C, 0xAF, 0x50};

// An on/off switch that shows the state it is given; a click only asks for the change.
class Comutator final : public QAbstractButton
{
public:
    // The state is fixed for the life of the widget. The button is not checkable, so a click emits
    // clicked() without moving the knob; a redraw builds a new switch with the new state.
    Comutator(bool pornit, QWidget *parent) : QAbstractButton(parent), m_pornit(pornit)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(44, 26);
    }
    bool pornit() const { return m_pornit; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // At 44 by 26 the track is 42 by 20, with fully round ends of radius 10.
        const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(m_pornit ? kVerde : QColor(0xBD, 0xBD, 0xBD));
        p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
        // The knob is 22 across, leaving 2 pixels above and below. Its left edge is at 2 when off
        // and at 44 - 22 - 2 = 20 when on.
        const qreal d = height() - 4;
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.drawEllipse(QRectF(m_pornit ? width() - d - 2 : 2, 2, d, d));
    }

private:
    bool m_pornit;
};

// Runs the drawing function on a transparent 48 by 48 canvas, so the shapes below use coordinates
// from 0 to 48 whatever size the icon is shown at.
QIcon icon(const std::function<void(QPainter &)> &deseneaza)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    deseneaza(p);
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QIcon iconPlus()
{
    return icon([](QPainter &p) {
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(24, 10, 24, 38);
        p.drawLine(10, 24, 38, 24);
    });
}

QIcon iconCreion()
{
    return icon([](QPainter &p) {
        // The origin moves to the centre first, so the pencil can be drawn upright around 0,0 and
        // comes out tilted by 45 degrees. The body ends at y = 8 and the tip starts at y = 10,
        // which leaves a thin gap between them.
        p.translate(24, 24);
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x61, 0x61, 0x61));
        p.drawRect(QRectF(-5, -18, 10, 26));
        QPainterPath varf;
        varf.moveTo(-5, 10);
        varf.lineTo(5, 10);
        varf.lineTo(0, 19);
        varf.closeSubpath();
        p.drawPath(varf);
    });
}

QIcon iconCos(const QColor &culoare)
{
    return icon([culoare](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(culoare);
        p.drawRect(QRectF(10, 10, 28, 4));
        p.drawRect(QRectF(19, 6, 10, 4));
        p.drawRoundedRect(QRectF(13, 16, 22, 26), 3, 3);
    });
}

// An AppError carries a text fit to show. Other exceptions get one fixed sentence, so their
// technical what() text does not reach the teacher.
QString textEroare(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->message();
    return u"Răspuns neașteptat de la server."_s;
}

// The service and the name are taken by value, here and in the three functions below, because a
// coroutine keeps its parameters in its own frame: they stay alive until the answer comes, even
// when the caller has returned.
QCoro::Task<> adaugaPeServer(std::shared_ptr<CadreApiService> api, QString denumire)
{
    co_await api->addDisciplina(std::move(denumire));
}

// Only the name is given; the active flag is passed as nullopt. comutaPeServer does the reverse.
QCoro::Task<> redenumestePeServer(std::shared_ptr<CadreApiService> api, int id, QString denumire)
{
    co_await api->updateDisciplina(id, std::move(denumire), std::nullopt);
}

// `valid` is 1 to make the discipline active and 0 to make it inactive.
QCoro::Task<> comutaPeServer(std::shared_ptr<CadreApiService> api, int id, int valid)
{
    co_await api->updateDisciplina(id, std::nullopt, valid);
}

QCoro::Task<> stergePeServer(std::shared_ptr<CadreApiService> api, int id)
{
    co_await api->deleteDisciplina(id);
}

// A menu entry drawn as a flat button, so that "Șterge" can be red.
QWidgetAction *intrareMeniu(QMenu *menu, const QString &name, const QIcon &icon, const QString &text,
                            const QString &culoare)
{
    auto *action = new QWidgetAction(menu);
    action->setObjectName(name);
    action->setText(text);
    auto *buton = new QPushButton(icon, text, menu);
    buton->setFlat(true);
    buton->setStyleSheet(u"QPushButton{text-align:left;padding:8px 16px;border:none;background:transparent;"
                         u"font-weight:normal;min-width:140px;color:%1;}"
                         u"QPushButton:hover{background:#EEEEEE;}"_s.arg(culoare));
    // A button inside a QWidgetAction neither closes the menu nor triggers the action by itself,
    // so both are done here. The menu is hidden first, so that it is gone before the triggered
    // slot opens a dialog.
    QObject::connect(buton, &QPushButton::clicked, action, [action, menu] {
        menu->hide();
        action->trigger();
    });
    // The action takes ownership of the button.
    action->setDefaultWidget(buton);
    menu->addAction(action);
    return action;
}

} // namespace

// The pages, the card layout and the floating button must exist before the first _deseneaza and
// reincarca at the end, which use them. m_stare starts as loading, so the first draw shows the
// loading page.
DisciplineManagementScreen::DisciplineManagementScreen(std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(u"disciplineManagementScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Gestionare discipline"_s, this).bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    m_stack->addWidget(ui::paginaText(u"Nu aveți discipline"_s, u"gol"_s, m_stack));

    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    m_lista = new QVBoxLayout(continut);
    m_lista->setContentsMargins(16, 16, 16, 96);   // room for the floating button
    m_lista->setSpacing(8);
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);

    // Always enabled, also while the list loads.
    m_adauga = new QPushButton(iconPlus(), u"Disciplină"_s, this);
    m_adauga->setObjectName(u"adaugaDisciplina"_s);
    m_adauga->setCursor(Qt::PointingHandCursor);
    m_adauga->setIconSize(QSize(20, 20));
    kit::varianta(m_adauga, kit::Varianta::plin);
    m_adauga->adjustSize();
    connect(m_adauga, &QPushButton::clicked, this, &DisciplineManagementScreen::_addDisciplina);

    _deseneaza();
    reincarca();
}

// The add button is in no layout, so its place is worked out here, 16 pixels from the right and
// bottom edges. In a 400 by 600 screen a 120 by 40 button goes to 264, 544. Raising it keeps it
// above the page stack.
void DisciplineManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_adauga->adjustSize();
    m_adauga->move(width() - m_adauga->width() - 16, height() - m_adauga->height() - 16);
    m_adauga->raise();
}

void DisciplineManagementScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

QCoro::Task<> DisciplineManagementScreen::_load()
{
    // The number marks this load as the newest. If load 1 is still waiting when a rename starts
    // load 2, the answer to load 1 is dropped even if it arrives last.
    const int cerere = m_cereri.urmatoarea();
    m_stare.loading = true;
    _deseneaza();
    // The screen may be destroyed during the wait, so no member may be touched after co_await
    // until this pointer has been checked.
    QPointer<DisciplineManagementScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    // Stays without a value on failure, which keeps a failed load apart from a successful one that
    // returned no disciplines.
    std::optional<QList<QJsonObject>> lista;
    QString eroare;
    try {
        lista = co_await api->getDiscipline();
    } catch (const std::exception &error) {
        eroare = textEroare(error);
    }
    // Only the newest load is shown; an older answer would undo a later change.
    if (!self || !m_cereri.eUltima(cerere))
        co_return;
    // After a failure the previous list stays in m_stare and is drawn again. A load that was
    // overtaken returns above without clearing `loading`, since the newer one still needs the
    // loading page and clears the flag itself.
    if (lista)
        m_stare.discipline = std::move(*lista);
    else
        kit::snack(this, u"Eroare: "_s + eroare);
    m_stare.loading = false;
    _deseneaza();
}

void DisciplineManagementScreen::_msg(const QString &text, bool error)
{
    kit::snack(this, text, error ? kit::kRosu : kit::kVerde, 2000);
}

// The common end of a successful change. The reload is started before the callback runs, and its
// answer normally comes later, so the callback must not expect stare() to hold the new list yet.
void DisciplineManagementScreen::_succes(const QString &mesaj)
{
    _msg(mesaj);
    reincarca();
    if (m_onChanged)
        m_onChanged();
}

void DisciplineManagementScreen::_deseneaza()
{
    // Noted once, before the loading page hides the cards; given back after the last redraw.
    if (!m_locNotat)
        m_loc.inainte();
    // Remembers whether the focus noted above still waits to be given back. The constructor draws
    // the loading page twice, directly and through _load; the second draw skips the noting, and
    // the draw after the answer restores the focus and clears the flag.
    m_locNotat = m_stare.loading;
    if (m_stare.loading) {
        m_stack->setCurrentIndex(PaginaDiscipline::Incarcare);
        return;
    }
    // The cards are rebuilt from m_stare on each draw that is not a loading one, so no pointer to
    // a card or its controls may be kept across a redraw.
    kit::goleste(m_lista);
    for (const QJsonObject &d : std::as_const(m_stare.discipline))
        m_lista->addWidget(_card(d));
    // Takes up the spare height, so that a short list stays at the top.
    m_lista->addStretch();
    m_stack->setCurrentIndex(m_stare.discipline.isEmpty() ? PaginaDiscipline::Gol : PaginaDiscipline::Lista);
    m_loc.dupa();
}

// The fallback handed to m_loc. It searches by object name, so the name set in _card must stay the
// same; with no cards it returns null.
QWidget *DisciplineManagementScreen::_primulComutator() const
{
    return m_stack->findChild<QWidget *>(u"comutator"_s);
}

// Builds one card without a parent; it gets one when _deseneaza adds it to the list layout. The
// handlers capture the discipline by value, because m_stare.discipline may be replaced while the
// card or its menu is still in use.
QWidget *DisciplineManagementScreen::_card(const QJsonObject &disciplina)
{
    const bool activa = discipline_cadre::activa(disciplina);
    auto *card = new QFrame;
    card->setObjectName(u"cardDisciplina"_s);
    card->setProperty("id", discipline_cadre::id(disciplina));
    kit::suprafata(card, activa ? kit::Suprafata::card : kit::Suprafata::neutru);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 10, 4, 10);
    layout->setSpacing(12);

    auto *comutator = new Comutator(activa, card);
    comutator->setObjectName(u"comutator"_s);
    // The key is made from the id and not from the position, for example "comutator:7", so the new
    // card of the same discipline carries the same key after a reload, even if its place in the
    // list has changed. The menu button below has its own prefix, which tells the two controls of
    // a card apart.
    comutator->setProperty("locFocus", QString(u"comutator:"_s + QString::number(discipline_cadre::id(disciplina))));
    comutator->setProperty("pornit", activa);
    comutator->setToolTip(activa ? u"Dezactivează"_s : u"Activează"_s);
    connect(comutator, &QAbstractButton::clicked, this, [this, disciplina] { _toggleValid(disciplina); });
    layout->addWidget(comutator);

    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto *nume = new QLabel(discipline_cadre::denumire(disciplina), card);
    nume->setObjectName(u"denumire"_s);
    QFont nf = nume->font();
    nf.setPointSize(13);
    nf.setWeight(QFont::DemiBold);
    nf.setStrikeOut(!activa);
    nume->setFont(nf);
    if (!activa)
        kit::ton(nume, kit::Ton::secundar);
    texte->addWidget(nume);
    auto *stare = new QLabel(activa ? u"Apare la notare"_s : u"Nu apare la notare"_s, card);
    stare->setObjectName(u"stare"_s);
    QFont sf = stare->font();
    sf.setPointSize(11);
    stare->setFont(sf);
    kit::ton(stare, activa ? kit::Ton::succes : kit::Ton::secundar);
    texte->addWidget(stare);
    layout->addLayout(texte, 1);

    auto *meniu = new QToolButton(card);
    meniu->setObjectName(u"meniu"_s);
    meniu->setProperty("locFocus", QString(u"meniu:"_s + QString::number(discipline_cadre::id(disciplina))));
    meniu->setText(u"⋮"_s);
    meniu->setToolTip(u"Opțiuni"_s);
    meniu->setAutoRaise(true);
    meniu->setPopupMode(QToolButton::InstantPopup);
    kit::ton(meniu, kit::Ton::secundar);
    meniu->setStyleSheet(u"QToolButton{font-size:16pt;}QToolButton::menu-indicator{image:none;}"_s);
    auto *menu = new QMenu(meniu);
    menu->setObjectName(u"meniuDisciplina"_s);
    QWidgetAction *editeaza = intrareMeniu(menu, u"editeaza"_s, iconCreion(), u"Editează"_s, u"#212121"_s);
    QWidgetAction *sterge = intrareMeniu(menu, u"sterge"_s, iconCos(kit::kRosu), u"Șterge"_s,
                                         kit::kRosu.name());
    connect(editeaza, &QAction::triggered, this, [this, disciplina] { _editDisciplina(disciplina); });
    connect(sterge, &QAction::triggered, this, [this, disciplina] { _deleteDisciplina(disciplina); });
    meniu->setMenu(menu);
    layout->addWidget(meniu);
    return card;
}

// Builds the dialog for both adding and renaming. `salveaza` receives the trimmed name and returns
// the request; the dialog closes only when that request succeeds, and _succes then shows
// `mesajSucces`. The pointer returned is to a dialog that is already open and deletes itself when
// closed, so it should not be stored.
QDialog *DisciplineManagementScreen::_dialogDenumire(const QString &titlu, const QString &hint, const QString &text,
                                                     const QString &buton, bool avertisment,
                                                     std::function<QCoro::Task<>(QString)> salveaza,
                                                     QString mesajSucces)
{
    auto *dialog = new QDialog(this);
    QVBoxLayout *layout = ui::dialogCuTitlu(dialog, u"dialogDenumire"_s, titlu);

    if (avertisment) {
        auto *cutie = new QFrame(dialog);
        cutie->setObjectName(u"avertisment"_s);
        kit::suprafata(cutie, kit::Suprafata::avertisment);
        auto *cl = new QHBoxLayout(cutie);
        auto *semn = new QLabel(cutie);
        semn->setPixmap(kit::pixmapPictograma(u"warning"_s, QColor(0xE6, 0x51, 0x00), 24));
        cl->addWidget(semn, 0, Qt::AlignTop);
        auto *mesaj = new QLabel(
            u"Atenție! Schimbarea denumirii va afecta toate notele existente cu această disciplină."_s, cutie);
        mesaj->setObjectName(u"textAvertisment"_s);
        mesaj->setWordWrap(true);
        QFont mf = mesaj->font();
        mf.setPointSize(12);
        mesaj->setFont(mf);
        kit::ton(mesaj, kit::Ton::avertisment);
        cl->addWidget(mesaj, 1);
        layout->addWidget(cutie);
    }

    auto *camp = new QLineEdit(text, dialog);
    camp->setObjectName(u"denumire"_s);
    camp->setPlaceholderText(hint);
    kit::majusculeDePropozitie(camp);
    layout->addWidget(camp);
    // A refusal is shown here, under the text it refers to.
    auto *eroare = new QLabel(dialog);
    eroare->setObjectName(u"eroare"_s);
    eroare->setWordWrap(true);
    kit::ton(eroare, kit::Ton::eroare);
    eroare->hide();
    layout->addWidget(eroare);

    const QList<QPushButton *> butoane =
        ui::butoaneDialog(dialog, layout, {{u"Anulează"_s, u"anuleaza"_s}, {buton, u"confirma"_s}});
    QPushButton *anuleaza = butoane.at(0);
    QPushButton *ok = butoane.at(1);

    // A name made only of spaces counts as empty. The direct call below sets the first state, as
    // textChanged is not emitted for the text given to the constructor.
    const auto actualizeaza = [camp, ok] { ok->setEnabled(!camp->text().trimmed().isEmpty()); };
    connect(camp, &QLineEdit::textChanged, ok, actualizeaza);
    actualizeaza();
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this, dialog, camp, ok, eroare, salveaza, mesajSucces] {
        const QString denumire = camp->text().trimmed();
        if (denumire.isEmpty())
            return;
        ok->setEnabled(false);   // one request per press
        eroare->hide();
        // The values go in as parameters and not as captures: the lambda object is a temporary
        // that is gone at the end of this statement, while the coroutine goes on and keeps its
        // parameters. The guarded pointers become null if the screen or the dialog is destroyed
        // during the wait.
        [](QPointer<DisciplineManagementScreen> self, QPointer<QDialog> dlg, QPointer<QPushButton> buton,
           QPointer<QLabel> text, std::function<QCoro::Task<>(QString)> trimite, QString nume,
           QString mesaj) -> QCoro::Task<> {
            // Declared outside the inner block so that the outcome outlives the guard, which is
            // released before the dialog is accepted or made ready for another try.
            std::optional<QString> eroare;
            {
                // Esc and the close button wait for the answer, which the dialog then shows.
                const kit::GardaSalvare garda(dlg);
                try {
                    co_await trimite(std::move(nume));
                } catch (const std::exception &error) {
                    eroare = textEroare(error);
                }
            }
            if (!self)
                co_return;
            if (eroare) {
                // The dialog stays open with the text typed, for another try.
                if (!dlg || !text) {
                    // Without the dialog there is no place under the field for the refusal, so it
                    // is shown as a message on the screen.
                    self->_msg(*eroare, true);
                    co_return;
                }
                buton->setEnabled(true);
                text->setText(*eroare);
                text->show();
                co_return;
            }
            if (dlg)
                dlg->accept();
            // Runs even if the dialog is already gone, because the server has made the change and
            // the list must be reloaded.
            self->_succes(mesaj);
        }(this, dialog, ok, eroare, salveaza, denumire, mesajSucces);
    });

    // Set up last, when the field already holds its starting text and the save button exists.
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(ok);
    dialog->resize(420, dialog->sizeHint().height());
    // open() makes the dialog modal but returns at once, unlike exec().
    dialog->open();
    camp->setFocus();
    return dialog;
}

// The lambda asks for the service when the teacher presses the button, not when the dialog opens.
void DisciplineManagementScreen::_addDisciplina()
{
    _dialogDenumire(
        u"Adaugă disciplină"_s, u"Denumire disciplină"_s, QString(), u"Adaugă"_s, false,
        [](QString denumire) { return adaugaPeServer(cadreApiProvider(), std::move(denumire)); },
        u"Disciplină adăugată"_s);
}

// Only the id is kept for the request, so a reload while the dialog is open cannot redirect the
// rename to another discipline. The `true` turns on the warning about existing marks.
void DisciplineManagementScreen::_editDisciplina(const QJsonObject &disciplina)
{
    const int id = discipline_cadre::id(disciplina);
    _dialogDenumire(
        u"Editează disciplină"_s, u"Denumire"_s, discipline_cadre::denumire(disciplina), u"Salvează"_s, true,
        [id](QString denumire) { return redenumestePeServer(cadreApiProvider(), id, std::move(denumire)); },
        u"Disciplină actualizată"_s);
}

// Asks before deleting. Unlike the name dialog, this one closes before the request is sent, so a
// refusal appears as a message on the screen.
void DisciplineManagementScreen::_deleteDisciplina(const QJsonObject &disciplina)
{
    auto *dialog = new QDialog(this);
    QVBoxLayout *layout = ui::dialogCuTitlu(dialog, u"confirmareStergere"_s, u"Ștergere disciplină"_s);
    auto *text = new QLabel(discipline_cadre::intrebareStergere(discipline_cadre::denumire(disciplina)), dialog);
    text->setObjectName(u"intrebare"_s);
    // The question contains a name typed by a user, which must not be read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    const QList<QPushButton *> butoane =
        ui::butoaneDialog(dialog, layout, {{u"Anulează"_s, u"anuleaza"_s}, {u"Șterge"_s, u"sterge"_s}});
    QPushButton *anuleaza = butoane.at(0);
    QPushButton *sterge = butoane.at(1);
    kit::varianta(sterge, kit::Varianta::pericol);
    // Enter never deletes: only a press of "Șterge" does.
    sterge->setDefault(false);
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(sterge, &QPushButton::clicked, this, [this, dialog, disciplina] {
        // The dialog deletes itself on closing, but Qt defers that to the event loop, so the
        // values captured here can still be used on the next line.
        dialog->accept();
        kit::ruleazaFundal(_scrie(stergePeServer(cadreApiProvider(), discipline_cadre::id(disciplina)),
                           u"Disciplină ștearsă"_s));
    });
    dialog->open();
}

// Waits for a request that needs no dialog, used by delete and switch. The task is a by-value
// parameter, so it lives in this coroutine's frame until it ends. On failure nothing is reloaded,
// as m_stare was not changed beforehand.
QCoro::Task<> DisciplineManagementScreen::_scrie(QCoro::Task<> cerere, QString mesajSucces)
{
    QPointer<DisciplineManagementScreen> self(this);
    std::optional<QString> eroare;
    try {
        co_await std::move(cerere);
    } catch (const std::exception &error) {
        eroare = textEroare(error);
    }
    if (!self)
        co_return;
    if (eroare)
        _msg(*eroare, true);
    else
        _succes(mesajSucces);
}

void DisciplineManagementScreen::_toggleValid(const QJsonObject &disciplina)
{
    // Computed from the list as last loaded; the switch moves only with the reload.
    const bool activa = discipline_cadre::activa(disciplina);
    // The target value comes from the state drawn on the card, so a second click before the reload
    // repeats the same request: two quick clicks on an active discipline both send 0 and do not
    // switch it back on.
    kit::ruleazaFundal(_scrie(comutaPeServer(cadreApiProvider(), discipline_cadre::id(disciplina), activa ? 0 : 1),
                       activa ? u"Disciplină dezactivată"_s : u"Disciplină activată"_s));
}
