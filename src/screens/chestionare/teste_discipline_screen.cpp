/*
 * Shows the disciplines as cards that open onto their chapters, and lets the user add, rename and
 * delete both. One load reads the disciplines and then the chapters of each into the state, and a
 * redraw picks the loading, empty or list page from it. Changes share one path: a dialog asks for
 * a name or a confirmation, the request goes through _schimba, and on success everything is read
 * again instead of patching the cards. Coroutines that use the page after a wait first check a
 * QPointer, since it may have been closed.
 */
#include "screens/chestionare/teste_discipline_screen.h"

#include "foundation/api_errors.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/teste_logic.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_pictograma.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/meniu_actiuni.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/zona_derulata.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kRosuDiscipline{0xF4, 0x43, 0x36};
const QColor kVerdeDiscipline{0x4C, 0xAF, 0x50};

// Indexes of the pages in m_stack. The values must follow the order of the addWidget calls in the
// constructor: loading, empty, list.
struct PaginaTesteDiscipline
{
    enum : int { Incarcare, Gol, Lista };
};

// A name that is missing or is not a string gives an empty text.
QString denumireDiscipline(const QJsonObject &record)
{
    const QJsonValue value = record.value(u"denumire"_s);
    return value.isString() ? value.toString() : QString();
}

QToolButton *butonIconDiscipline(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                       QWidget *parent)
{
    QToolButton *b = kit::butonCuPictograma(icon, culoare, 20, tooltip, nume, parent);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The name and delete dialogs' column, under their title.
QVBoxLayout *corpDialogDiscipline(QDialog *dialog, const QString &nume, const QString &titlu)
{
    dialog->setObjectName(nume);
    dialog->setWindowTitle(titlu);
    dialog->setMinimumWidth(360);
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(kit::textSimplu(titlu, dialog, u"font-weight:bold;font-size:16px;"_s, u"titluDialog"_s));
    return col;
}

// The buttons row of the four name dialogs and the two confirmations.
QDialogButtonBox *butoaneDialogDiscipline(QDialog *dialog, const QString &confirma, bool rosu)
{
    QDialogButtonBox *rand = kit::subsolDialog(dialog);
    QPushButton *anuleaza = kit::butonSubsol(rand, u"Anuleaza"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QObject::connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *ok = kit::butonSubsol(rand, confirma, QDialogButtonBox::AcceptRole, u"confirma"_s);
    // A delete is never what Enter presses.
    ok->setDefault(!rosu);
    if (rosu)
        kit::varianta(ok, kit::Varianta::pericol);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return rand;
}

// Turns a request that returns a number into one that returns nothing, the form _schimba accepts.
// The number is not needed, as the list is loaded again anyway; an exception passes through to
// _schimba.
QCoro::Task<> adaugareDiscipline(QCoro::Task<int> cerere)
{
    co_await std::move(cerere);
}

} // namespace

// The three pages are added in the order of PaginaTesteDiscipline. The floating button is a child
// of the screen itself and sits in no layout, so resizeEvent has to place it.
TesteDisciplineScreen::TesteDisciplineScreen(QWidget *parent) : QWidget(parent), m_api(chestionareApiProvider())
{
    setObjectName(u"testeDisciplineScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    kit::BaraEcran bara = kit::baraEcran(u"Discipline & Capitole"_s, this);
    QToolButton *reincarcaBtn = butonIconDiscipline(u"refresh"_s, Qt::white, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reincarcaBtn, &QToolButton::clicked, this, &TesteDisciplineScreen::reincarca);
    bara.layout->addWidget(reincarcaBtn);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    auto *gol = new QWidget(m_stack);
    auto *gl = new QVBoxLayout(gol);
    gl->addStretch(1);
    auto *icon = new QLabel(gol);
    icon->setPixmap(kit::pixmapPictograma(u"school"_s, QColor(0xBD, 0xBD, 0xBD), 72));
    gl->addWidget(icon, 0, Qt::AlignHCenter);
    auto *titluGol = kit::textSimplu(u"Nicio disciplina"_s, gol, u"font-size:18px;color:#757575;"_s, u"textGol"_s);
    titluGol->setAlignment(Qt::AlignHCenter);
    gl->addWidget(titluGol);
    auto *hint = kit::textSimplu(u"Apasa + pentru a adauga"_s, gol, u"color:#9E9E9E;"_s, u"hintGol"_s);
    hint->setAlignment(Qt::AlignHCenter);
    gl->addWidget(hint);
    gl->addStretch(2);
    m_stack->addWidget(gol);

    auto *scroll = kit::zonaDerulata(m_stack);
    auto *continut = new QWidget(scroll);
    m_lista = new QVBoxLayout(continut);
    // The button takes 80 from the bottom edge, 56 of its own and 24 of margin, so 96 leaves 16
    // free above it when the list is scrolled to its end.
    m_lista->setContentsMargins(16, 16, 16, 96);   // room for the floating button
    m_lista->setSpacing(10);
    m_lista->addStretch(1);
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);

    m_adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 28), QString(), this);
    m_adauga->setObjectName(u"adaugaDisciplina"_s);
    m_adauga->setToolTip(u"Disciplina noua"_s);
    m_adauga->setAccessibleName(u"Disciplina noua"_s);
    m_adauga->setCursor(Qt::PointingHandCursor);
    // A side of 56 with the radius of 28 set below gives a circle.
    m_adauga->setFixedSize(56, 56);
    kit::butonInCuloare(m_adauga, QColor(0x3F51B5));
    // The theme gives push buttons a minimum width; a round button needs none.
    m_adauga->setStyleSheet(u"QPushButton{border-radius:28px;min-width:0;padding:0;}"_s);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_addDisciplina()); });
    m_adauga->raise();

    _deseneaza();
    reincarca();
}

// Keeps the button 24 from the right and bottom edges: in a screen of 800 by 600 its corner goes
// to 720, 520. Raising it keeps it above the list.
void TesteDisciplineScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_adauga->move(width() - m_adauga->width() - 24, height() - m_adauga->height() - 24);
    m_adauga->raise();
}

void TesteDisciplineScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

// A record without a usable id counts as 0. The id is the key for both the chapters and the open
// cards in the state.
int TesteDisciplineScreen::_discId(const QJsonObject &disciplina)
{
    return teste::idInregistrare(disciplina.value(u"id"_s)).value_or(0);
}

int TesteDisciplineScreen::_capId(const QJsonObject &capitol)
{
    return teste::idInregistrare(capitol.value(u"id"_s)).value_or(0);
}

// Reads everything again, with one request for the disciplines and one more for each: 5
// disciplines take 6 requests. If the first fails, the old data stays. If a later one fails, the
// disciplines are already replaced, and those not reached show no chapters.
QCoro::Task<> TesteDisciplineScreen::_load()
{
    m_stare.loading = true;
    _deseneaza();
    QPointer<TesteDisciplineScreen> self(this);
    // A copy of the pointer in the coroutine keeps the service alive through the waits, even if
    // the page and its m_api are gone.
    const std::shared_ptr<ChestionareApiService> api = m_api;
    try {
        QList<QJsonObject> discipline = co_await api->getDiscipline();
        if (!self)
            co_return;
        m_stare.discipline = std::move(discipline);
        m_stare.capitole.clear();
        // One after the other: the server is small and the order keeps the log readable.
        const QList<QJsonObject> deCitit = m_stare.discipline;
        for (const QJsonObject &d : deCitit) {
            const int id = _discId(d);
            QList<QJsonObject> capitole = co_await api->getCapitole(id);
            if (!self)
                co_return;
            m_stare.capitole.insert(id, std::move(capitole));
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        kit::snack(this, u"Eroare: "_s + mesajEroare(error), kRosuDiscipline);
    }
    // Runs after an error too, so the page leaves the loading view and shows what there is.
    m_stare.loading = false;
    _deseneaza();
}

// Picks the page from the state; loading comes before empty, so a list not read yet is not
// announced as empty. The cards are rebuilt only when the list is to be shown.
void TesteDisciplineScreen::_deseneaza()
{
    if (m_stare.loading) {
        m_stack->setCurrentIndex(PaginaTesteDiscipline::Incarcare);
        return;
    }
    if (m_stare.discipline.isEmpty()) {
        m_stack->setCurrentIndex(PaginaTesteDiscipline::Gol);
        return;
    }
    kit::goleste(m_lista);
    for (const QJsonObject &d : std::as_const(m_stare.discipline))
        m_lista->addWidget(_buildDisciplinaCard(d));
    // The stretch has to come after the last card, to take up the free height and keep the cards
    // at the top.
    m_lista->addStretch(1);
    m_stack->setCurrentIndex(PaginaTesteDiscipline::Lista);
}

// Builds one card from the state as it is now. The card keeps no link to the state, so a change is
// seen only after the next _deseneaza.
QWidget *TesteDisciplineScreen::_buildDisciplinaCard(const QJsonObject &disciplina)
{
    const int id = _discId(disciplina);
    const QString nume = denumireDiscipline(disciplina);
    // An id without an entry gives an empty list, and on the next line a closed card, so neither
    // lookup needs a check.
    const QList<QJsonObject> capitole = m_stare.capitole.value(id);
    const bool expandat = m_stare.expandate.value(id, false);

    auto *card = new QFrame(m_lista->parentWidget());
    card->setObjectName(u"cardDisciplina"_s);
    card->setProperty("nume", nume);
    kit::suprafata(card, kit::Suprafata::card);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *antet = new kit::CardClic(card);
    antet->setObjectName(u"antetDisciplina"_s);
    antet->setCursor(Qt::PointingHandCursor);
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(12, 10, 4, 10);
    auto *carte = new QLabel(antet);
    carte->setPixmap(kit::pixmapPictograma(u"book"_s, QColor(0x3F, 0x51, 0xB5), 22));
    carte->setFixedSize(38, 38);
    carte->setAlignment(Qt::AlignCenter);
    kit::suprafata(carte, kit::Suprafata::info);
    al->addWidget(carte);
    auto *texte = new QVBoxLayout;
    texte->addWidget(kit::textSimplu(nume, antet, u"font-weight:bold;font-size:15px;"_s, u"numeDisciplina"_s));
    texte->addWidget(kit::textSimplu(teste::numarCapitole(capitole.size()), antet, u"color:#757575;"_s,
                                    u"numarCapitole"_s));
    al->addLayout(texte, 1);
    auto *sageata = new QLabel(antet);
    sageata->setObjectName(expandat ? u"sageataSus"_s : u"sageataJos"_s);
    sageata->setPixmap(kit::pixmapPictograma(expandat ? u"expand_less"_s : u"expand_more"_s, QColor(0x75, 0x75, 0x75), 24));
    al->addWidget(sageata);
    QToolButton *meniuBtn = butonIconDiscipline(u"more_vert"_s, QColor(0x61, 0x61, 0x61), u"Opțiuni"_s, u"meniuDisciplina"_s, antet);
    meniuBtn->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new kit::MeniuActiuni(meniuBtn);
    QAction *addCap = meniu->addAction(kit::pictograma(u"add_circle_outline"_s, QColor(0x43, 0xA0, 0x47), 18), u"Adauga capitol"_s);
    addCap->setObjectName(u"add_cap"_s);
    QAction *edit = meniu->addAction(kit::pictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), 18), u"Editeaza"_s);
    edit->setObjectName(u"edit"_s);
    QAction *del = meniu->addAction(kit::pictograma(u"delete"_s, kRosuDiscipline, 18), u"Sterge"_s);
    del->setObjectName(u"delete"_s);
    kit::textInCuloare(del, kRosuDiscipline);
    // The record is captured by value. The list can be loaded again while a dialog is open, and a
    // reference into it would then point to nothing.
    connect(addCap, &QAction::triggered, this, [this, disciplina] { kit::ruleazaFundal(_addCapitol(disciplina)); });
    connect(edit, &QAction::triggered, this, [this, disciplina] { kit::ruleazaFundal(_editDisciplina(disciplina)); });
    connect(del, &QAction::triggered, this, [this, disciplina] { kit::ruleazaFundal(_deleteDisciplina(disciplina)); });
    meniuBtn->setMenu(meniu);
    al->addWidget(meniuBtn);
    // Whether a card is open is kept by id in the state, not in the card. _load does not clear it,
    // so open cards stay open after a change and the reload that follows. The first click finds no
    // entry, reads false and stores true.
    antet->onClick = [this, id] {
        m_stare.expandate.insert(id, !m_stare.expandate.value(id, false));
        _deseneaza();
    };
    col->addWidget(antet);

    // The chapter rows exist only while the card is open; a closed one still shows their number in
    // its header.
    if (expandat) {
        auto *linie = kit::linieSeparare(card);
        col->addWidget(linie);
        auto *corp = new QWidget(card);
        auto *cl = new QVBoxLayout(corp);
        cl->setContentsMargins(16, 4, 8, 8);
        // The text stands in for the rows only; the button that adds a chapter follows in both
        // cases.
        if (capitole.isEmpty())
            cl->addWidget(kit::textSimplu(u"Niciun capitol"_s, corp, u"color:#9E9E9E;font-style:italic;"_s,
                                         u"niciunCapitol"_s));
        for (const QJsonObject &c : capitole)
            cl->addWidget(_buildCapitolTile(c, corp));
        auto *adauga = new QPushButton(kit::pictograma(u"add_circle_outline"_s, QColor(0x43, 0xA0, 0x47), 20),
                                       u"Adauga capitol"_s, corp);
        adauga->setObjectName(u"adaugaCapitol"_s);
        adauga->setFlat(true);
        adauga->setCursor(Qt::PointingHandCursor);
        kit::varianta(adauga, kit::Varianta::text);
        adauga->setStyleSheet(u"QPushButton{text-align:left;color:#43A047;}"_s);
        connect(adauga, &QPushButton::clicked, this, [this, disciplina] { kit::ruleazaFundal(_addCapitol(disciplina)); });
        cl->addWidget(adauga);
        col->addWidget(corp);
    }
    return card;
}

// One row per chapter, with its own edit and delete buttons. They capture the chapter's record by
// value, as the menu of the card does.
QWidget *TesteDisciplineScreen::_buildCapitolTile(const QJsonObject &capitol, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randCapitol"_s);
    rand->setProperty("nume", denumireDiscipline(capitol));
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    auto *semn = new QLabel(rand);
    semn->setPixmap(kit::pixmapPictograma(u"bookmark"_s, QColor(0x7E, 0x57, 0xC2), 18));
    l->addWidget(semn);
    l->addWidget(kit::textSimplu(denumireDiscipline(capitol), rand, {}, u"numeCapitol"_s), 1);
    QToolButton *edit = butonIconDiscipline(u"edit"_s, QColor(0x61, 0x61, 0x61), u"Editeaza"_s, u"editeazaCapitol"_s, rand);
    connect(edit, &QToolButton::clicked, this, [this, capitol] { kit::ruleazaFundal(_editCapitol(capitol)); });
    l->addWidget(edit);
    QToolButton *del = butonIconDiscipline(u"delete"_s, kRosuDiscipline, u"Sterge"_s, u"stergeCapitol"_s, rand);
    connect(del, &QToolButton::clicked, this, [this, capitol] { kit::ruleazaFundal(_deleteCapitol(capitol)); });
    l->addWidget(del);
    return rand;
}

// Asks for a name and returns it trimmed, or nullopt if the dialog was not accepted. An accepted
// empty name comes back as an empty string, so callers test for both. The parameters are taken by
// value so that the coroutine owns them during the wait.
QCoro::Task<std::optional<QString>> TesteDisciplineScreen::_cereNume(QString titlu, QString hint, QString text,
                                                                     QString buton)
{
    auto *dialog = new QDialog(this);
    QVBoxLayout *col = corpDialogDiscipline(dialog, u"dialogDenumire"_s, titlu);
    auto *camp = new QLineEdit(text, dialog);
    camp->setObjectName(u"denumire"_s);
    camp->setPlaceholderText(hint);
    col->addWidget(camp);
    col->addWidget(butoaneDialogDiscipline(dialog, buton, false));
    // Must come after the row of buttons is added, since the lookup by name finds only a button
    // that already exists.
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->findChild<QPushButton *>(u"confirma"_s));
    camp->setFocus();
    // The dialog is a child of the screen and can be destroyed with it while the answer is
    // awaited, so both it and its field are reached through guarded pointers afterwards.
    QPointer<QLineEdit> campPtr(camp);
    QPointer<QDialog> dialogPtr(dialog);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    const QString valoare = campPtr ? campPtr->text().trimmed() : QString();
    if (dialogPtr)
        dialogPtr->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return std::nullopt;
    co_return valoare;
}

// Nothing is read from the dialog after the answer, so unlike _cereNume this needs no guarded
// pointers. Any result other than Accepted counts as no.
QCoro::Task<bool> TesteDisciplineScreen::_confirmaStergere(QString titlu, QString text)
{
    auto *dialog = new QDialog(this);
    QVBoxLayout *col = corpDialogDiscipline(dialog, u"dialogStergere"_s, titlu);
    col->addWidget(kit::textSimplu(text, dialog, {}, u"textDialog"_s));
    col->addWidget(butoaneDialogDiscipline(dialog, u"Sterge"_s, true));
    const int raspuns = co_await kit::raspunsDialogEliberat(dialog);
    co_return raspuns == QDialog::Accepted;
}

// Common end of every add, rename and delete. It waits for the request, shows its error or else
// reloads the list and reports success. Exceptions of the request stop here, so the callers need
// no try of their own.
QCoro::Task<> TesteDisciplineScreen::_schimba(QCoro::Task<> cerere, QString mesaj)
{
    QPointer<TesteDisciplineScreen> self(this);
    try {
        co_await std::move(cerere);
    } catch (const std::exception &error) {
        // If the page was closed, the error is dropped, as there is nowhere left to show it.
        if (self)
            kit::snack(this, mesajEroare(error), kRosuDiscipline);
        co_return;
    }
    if (!self)
        co_return;
    reincarca();
    kit::snack(this, mesaj, kVerdeDiscipline);
}

QCoro::Task<> TesteDisciplineScreen::_addDisciplina()
{
    QPointer<TesteDisciplineScreen> self(this);
    const std::optional<QString> nume =
        co_await _cereNume(u"Disciplina noua"_s, u"ex: Matematica"_s, QString(), u"Adauga"_s);
    // The page is checked first, because m_api below is its member. A cancelled dialog and a name
    // made of spaces, empty once trimmed, both end here without a request.
    if (!self || !nume || nume->isEmpty())
        co_return;
    co_await _schimba(adaugareDiscipline(m_api->addDisciplina(*nume)), u"Disciplina adaugata"_s);
}

// Shared by both kinds of record; only the function schimba knows which one is renamed. That
// function is held by value, so it lives through the dialog, and it is called only after the page
// was checked, because it uses the page's m_api.
QCoro::Task<> TesteDisciplineScreen::_redenumeste(QString titlu, QString vechi,
                                                 std::function<QCoro::Task<>(QString)> schimba, QString succes)
{
    QPointer<TesteDisciplineScreen> self(this);
    const std::optional<QString> nume = co_await _cereNume(titlu, QString(), vechi, u"Salveaza"_s);
    // Accepting "Algebra" unchanged sends nothing, while "Algebra 2" goes on to the request.
    if (!self || !nume || nume->isEmpty() || *nume == vechi)
        co_return;
    co_await _schimba(schimba(*nume), succes);
}

// Not a coroutine itself: it hands back the task of _redenumeste. The id is taken from the record
// now, so it does not depend on the list still being the same when the dialog closes.
QCoro::Task<> TesteDisciplineScreen::_editDisciplina(QJsonObject disciplina)
{
    return _redenumeste(u"Editeaza disciplina"_s, denumireDiscipline(disciplina),
                        [this, id = _discId(disciplina)](QString nume) { return m_api->updateDisciplina(id, nume); },
                        u"Disciplina actualizata"_s);
}

// Takes a function and not a task, because a QCoro task starts as soon as it is created: passing
// one would send the delete before the user has answered. The function is called only after a yes.
QCoro::Task<> TesteDisciplineScreen::_stergeConfirmat(QString titlu, QString text, std::function<QCoro::Task<>()> sterge,
                                                      QString succes)
{
    QPointer<TesteDisciplineScreen> self(this);
    const bool da = co_await _confirmaStergere(titlu, text);
    if (!self || !da)
        co_return;
    co_await _schimba(sterge(), succes);
}

// The dialog warns that the chapters go too. If the service throws instead of deleting, _schimba
// shows its message and the list stays as it was.
QCoro::Task<> TesteDisciplineScreen::_deleteDisciplina(QJsonObject disciplina)
{
    return _stergeConfirmat(u"Sterge disciplina?"_s,
                            u"Se vor sterge si toate capitolele din \""_s + denumireDiscipline(disciplina)
                                + u"\".\n\nDaca disciplina are chestionare asociate, nu se va putea sterge."_s,
                            [this, id = _discId(disciplina)] { return m_api->deleteDisciplina(id); },
                            u"Disciplina stearsa"_s);
}

// The dialog's title names the discipline, since the same action can be started from any card. The
// copied record also supplies the id under which the chapter is added.
QCoro::Task<> TesteDisciplineScreen::_addCapitol(QJsonObject disciplina)
{
    QPointer<TesteDisciplineScreen> self(this);
    const std::optional<QString> nume = co_await _cereNume(u"Capitol nou - "_s + denumireDiscipline(disciplina),
                                                           u"ex: Algebra"_s, QString(), u"Adauga"_s);
    if (!self || !nume || nume->isEmpty())
        co_return;
    co_await _schimba(adaugareDiscipline(m_api->addCapitol(_discId(disciplina), *nume)), u"Capitol adaugat"_s);
}

QCoro::Task<> TesteDisciplineScreen::_editCapitol(QJsonObject capitol)
{
    return _redenumeste(u"Editeaza capitol"_s, denumireDiscipline(capitol),
                        [this, id = _capId(capitol)](QString nume) { return m_api->updateCapitol(id, nume); },
                        u"Capitol actualizat"_s);
}

// Follows the path of _deleteDisciplina with the chapter's own id; the reload afterwards also
// brings the count on the card up to date.
QCoro::Task<> TesteDisciplineScreen::_deleteCapitol(QJsonObject capitol)
{
    return _stergeConfirmat(u"Sterge capitol?"_s,
                            u"Sigur doriti sa stergeti \""_s + denumireDiscipline(capitol)
                                + u"\"?\n\nDaca are chestionare asociate, nu se va putea sterge."_s,
                            [this, id = _capId(capitol)] { return m_api->deleteCapitol(id); }, u"Capitol sters"_s);
}
