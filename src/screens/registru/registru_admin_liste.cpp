/*
 * Lets the user maintain the registry's value lists and its years. Every change takes the same
 * path: a button or dialog yields the input, a small function describes the API call, and _executa
 * runs it through the session, waits for the session's refresh and shows one success or error
 * message. The widgets keep no copy of the data; they rebuild their rows from the session on its
 * changed signal. Because dialogs and requests suspend the coroutines, each one checks that its
 * widget still exists before touching it again.
 */
#include "screens/registru/registru_admin.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/comutator.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Longest name the field accepts, in QString units; the counter under the field shows the same
// limit.
constexpr int kListeMaxDenumire = 145;
const QString kListeHint = u"#616161"_s;

// The name dialog: the trimmed text on "Salvează" or Enter, nothing otherwise.
QCoro::Task<std::optional<QString>> cereDenumireLista(QWidget *context, QString titlu, QString initial)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"denumireLista"_s);
    dialog->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(textRegistru(titlu, dialog, u"font-size:17px;font-weight:bold;"_s));
    auto *camp = new QLineEdit(initial, dialog);
    camp->setObjectName(u"denumire"_s);
    camp->setPlaceholderText(u"Denumire"_s);
    camp->setAccessibleName(u"Denumire"_s);
    camp->setMaxLength(kListeMaxDenumire);
    camp->setFixedWidth(420);
    l->addWidget(camp);
    auto *contor = textRegistru(QString(), dialog, u"color:%1;font-size:11px;"_s.arg(kListeHint), u"contorDenumire"_s);
    contor->setAlignment(Qt::AlignRight);
    // Counts the text as typed, blanks included: "abc" followed by a space shows 4/145, although
    // only the three letters are returned.
    auto numara = [contor, camp] { contor->setText(u"%1/%2"_s.arg(camp->text().size()).arg(kListeMaxDenumire)); };
    // The initial text was set before the connection below, so the counter needs this first call.
    numara();
    QObject::connect(camp, &QLineEdit::textChanged, contor, numara);
    l->addWidget(contor);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, l);
    QPushButton *renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renuntaDenumire"_s);
    QObject::connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveazaDenumire"_s);
    QObject::connect(salveaza, &QPushButton::clicked, dialog, &QDialog::accept);
    salveaza->setDefault(true);
    QObject::connect(camp, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    camp->setFocus();
    // Cancelling or closing gives no value, while accepting an empty field gives an empty string.
    // The caller must handle both.
    auto sarcina = rezultatDialogRegistru(dialog, [camp](const QDialog &d) -> std::optional<QString> {
        if (d.result() != QDialog::Accepted)
            return std::nullopt;
        return camp->text().trimmed();
    });
    co_return co_await std::move(sarcina);
}

} // namespace

// ---- one value list ----

_Lista::_Lista(RegistruSesiune &sesiune, QString tip, QString titlu, QString substantiv, QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune), m_tip(std::move(tip)), m_substantiv(std::move(substantiv))
{
    // Uses the member because the parameter has already been moved from. RegistruListePanou::lista
    // finds the widget by this name.
    setObjectName(u"lista_"_s + m_tip);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(this);
    card->setProperty("role", u"card"_s);
    exterior->addWidget(card);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(12, 10, 12, 10);
    auto *antet = new QHBoxLayout;
    antet->addWidget(textRegistru(titlu, card, u"font-size:15px;font-weight:bold;"_s), 1);
    auto *adauga = new QToolButton(card);
    adauga->setObjectName(u"adaugaInLista"_s);
    adauga->setToolTip(u"Adaugă"_s);
    adauga->setAccessibleName(u"Adaugă"_s);
    adauga->setIcon(kit::pictograma(u"add"_s, AppTheme::onPrimaryContainer, 20));
    // Tonal: filled in the primary container colour, without an edge.
    adauga->setStyleSheet(u"QToolButton{background:%1;border:none;border-radius:16px;padding:6px;}"_s.arg(
        AppTheme::primaryContainer.name()));
    // No element means that a new one is added.
    connect(adauga, &QToolButton::clicked, this, [this] { editeaza(std::nullopt); });
    antet->addWidget(adauga);
    l->addLayout(antet);
    m_eroare = new MesajRegistru(card);
    m_eroare->setObjectName(u"eroareLista"_s);
    l->addWidget(m_eroare);
    m_succes = new MesajRegistru(card);
    m_succes->setObjectName(u"succesLista"_s);
    l->addWidget(m_succes);
    m_lista = new kit::ListaCarduri(card);
    m_lista->setObjectName(u"randuriLista"_s);
    m_lista->setAccessibleName(titlu);
    // The row number is an index into the session's current list, which works because _redraw adds
    // the rows in the same order. Used items are locked, so opening one does nothing.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const ElementLista e = _elemente().value(rand);
        if (!e.folosit)
            editeaza(e);
    });
    // The action's name is ignored: delete is the only action _redraw gives a row, and only rows
    // of unused items get it.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        sterge(_elemente().value(rand));
    });
    l->addWidget(m_lista, 1);
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

QString _Lista::eroare() const
{
    return m_eroare->text();
}

QString _Lista::succes() const
{
    return m_succes->text();
}

QList<ElementLista> _Lista::_elemente() const
{
    // Empty while the session has no lists yet. Two types are tested by name and every other value
    // falls through to the recipients, so a new list type needs its own branch here.
    const std::optional<Liste> &liste = m_sesiune.liste();
    if (!liste)
        return {};
    if (m_tip == u"compartimente")
        return liste->compartimente;
    if (m_tip == u"mod_rezolvare")
        return liste->modRezolvare;
    return liste->destinatar;
}

QStringList _Lista::randuri() const
{
    // Read from the model behind the cards, so it gives the titles as last drawn and not the
    // session's current data.
    QStringList out;
    for (const kit::RandCard &r : m_lista->model()->randuri())
        out.append(r.titlu);
    return out;
}

void _Lista::_redraw()
{
    // One button list and one set of texts shared by every row, not built again for each.
    const QList<kit::ActiuneRand> sterge{{u"sterge"_s, u"delete"_s, u"Șterge"_s, AppTheme::error}};
    const QString lacat = u"lock"_s;
    const QString eticheta = u"label"_s;
    // Wrapped rather than cut: the three lists are narrow and the reason is the row's point.
    const kit::LinieCard folosit{u"folosit în registru — nu se mai poate schimba"_s, 0xFF757575u, false, 0, 2};
    const QList<ElementLista> elemente = _elemente();
    QList<kit::RandCard> randuri;
    randuri.reserve(elemente.size());
    // A used item gets the lock and the reason but no action; a free one gets the delete button
    // and no extra line.
    for (const ElementLista &e : elemente) {
        kit::RandCard &r = randuri.emplace_back();
        r.id = e.id;
        r.icon = e.folosit ? lacat : eticheta;
        r.culoareIcon = QColor(0x757575);
        r.titlu = e.denumire;
        if (e.folosit)
            r.linii = {folosit};
        else
            r.actiuni = sterge;
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Lista este goală. Adăugați cu +."_s);
}

void _Lista::editeaza(const std::optional<ElementLista> &element)
{
    // The coroutine takes its argument by value: a reference to the caller's element could dangle
    // once the dialog suspends it.
    _editeaza(element);
}

QCoro::Task<void> _Lista::_editeaza(std::optional<ElementLista> element)
{
    // The panel can disappear while the dialog is open, so this is tested before any member is
    // read again.
    const QPointer<_Lista> self(this);
    const QString titlu = element ? u"Redenumește"_s : u"Adaugă "_s + m_substantiv;
    const QString initial = element ? element->denumire : QString();
    const std::optional<QString> text = co_await cereDenumireLista(this, titlu, initial);
    // The name arrives trimmed, so one made only of blanks is empty here and is dropped without a
    // message.
    if (!self || !text || text->isEmpty())
        co_return;
    // The operation captures plain copies and not the widget, so the request does not depend on
    // the widget staying alive.
    const QString tip = m_tip;
    const QString denumire = *text;
    // An addition is sent with id 0, a rename with the item's own id, through the same API call.
    const int id = element ? element->id : 0;
    const QString succes = (element ? u"Am salvat „"_s : u"Am adăugat „"_s) + denumire + u"”."_s;
    const std::function<QCoro::Task<void>(RegistruApi &)> operatie
        = [tip, denumire, id](RegistruApi &api) { return api.salveazaInLista(tip, denumire, id); };
    co_await _executa(operatie, succes);
}

void _Lista::sterge(const ElementLista &element)
{
    _sterge(element);
}

QCoro::Task<void> _Lista::_sterge(ElementLista element)
{
    // Guards the wait for the confirmation, as in _editeaza; a refusal leaves the list and its
    // messages as they were.
    const QPointer<_Lista> self(this);
    const QString text = u"Ștergeți „"_s + element.denumire + u"” din listă?"_s;
    const QString eticheta = u"Șterge"_s;
    const QString titlu = u"Ștergere"_s;
    const bool da = co_await confirmaRegistru(this, eticheta, text, titlu, true);
    if (!self || !da)
        co_return;
    // The type and id are copied for the request, and the message is composed now from the name
    // the item had when the user confirmed.
    const QString tip = m_tip;
    const int id = element.id;
    const QString succes = u"Am șters „"_s + element.denumire + u"”."_s;
    const std::function<QCoro::Task<void>(RegistruApi &)> operatie
        = [tip, id](RegistruApi &api) { return api.stergeDinLista(tip, id); };
    co_await _executa(operatie, succes);
}

QCoro::Task<void> _Lista::_executa(std::function<QCoro::Task<void>(RegistruApi &)> operatie, QString succes)
{
    // Messages of the previous operation go first, so an old success never stands beside a new
    // error.
    m_eroare->arata(std::nullopt);
    m_succes->arata(std::nullopt);
    const QPointer<_Lista> self(this);
    // Taken before the first wait, because m_sesiune cannot be read through a destroyed widget.
    // The lists are therefore still reloaded for the rest of the program when this panel is gone.
    RegistruSesiune &sesiune = m_sesiune;
    try {
        // The order matters: the reload must follow the change to bring it in. Success is shown
        // only after both have finished, and a RegistruException from either one becomes the error
        // message; a failed change skips the reload.
        co_await sesiune.apel<void>(operatie);
        co_await sesiune.reincarcaListe();
        if (self)
            m_succes->arata(succes, true);
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
}

// ---- the three lists ----

RegistruListePanou::RegistruListePanou(RegistruSesiune &sesiune, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"registruListe"_s);
    setProperty("role", u"page"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    // The type string must be one that _Lista::_elemente knows, since it selects the data, goes to
    // the API and forms the object name. The equal stretch factors share the width evenly.
    l->addWidget(new _Lista(sesiune, u"compartimente"_s, u"Compartimente"_s, u"compartiment"_s, this), 1);
    l->addWidget(new _Lista(sesiune, u"mod_rezolvare"_s, u"Moduri de rezolvare"_s, u"mod de rezolvare"_s, this), 1);
    l->addWidget(new _Lista(sesiune, u"destinatar"_s, u"Destinatari"_s, u"destinatar"_s, this), 1);
}

_Lista *RegistruListePanou::lista(const QString &tip) const
{
    // Null for a type that has no list here.
    return findChild<_Lista *>(u"lista_"_s + tip);
}

// ---- the years ----

RegistruAniPanou::RegistruAniPanou(RegistruSesiune &sesiune, QWidget *parent) : QWidget(parent), m_sesiune(sesiune)
{
    setObjectName(u"registruAni"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    QWidget *pagina = nullptr;
    QVBoxLayout *l = nullptr;
    m_derulare = derulareRegistru(this, &pagina, &l, 16);
    exterior->addWidget(m_derulare);
    pagina->setProperty("role", u"page"_s);
    l->addWidget(textRegistru(u"Anii registrului"_s, pagina, u"font-size:20px;font-weight:bold;"_s));
    m_faraAn = textRegistru(u"Anul următor se poate deschide abia în anul calendaristic respectiv."_s, pagina,
                         u"font-size:12px;"_s, u"faraAnDeDeschis"_s);
    l->addWidget(m_faraAn);
    m_deschidere = new QFrame(pagina);
    m_deschidere->setObjectName(u"deschidereAn"_s);
    m_deschidere->setProperty("role", u"card"_s);
    auto *dl = new QVBoxLayout(m_deschidere);
    dl->setContentsMargins(14, 12, 14, 12);
    m_titluDeschidere = textRegistru(QString(), m_deschidere, u"font-weight:bold;"_s, u"titluDeschidere"_s);
    dl->addWidget(m_titluDeschidere);
    dl->addWidget(textRegistru(u"Dacă registrul continuă unul pe hârtie, scrieți numărul de la care pornește."_s,
                            m_deschidere, u"font-size:12px;"_s));
    auto *rand = new QHBoxLayout;
    m_primulNumar = new QLineEdit(u"1"_s, m_deschidere);
    m_primulNumar->setObjectName(u"primulNumar"_s);
    m_primulNumar->setPlaceholderText(u"Primul număr"_s);
    m_primulNumar->setAccessibleName(u"Primul număr"_s);
    m_primulNumar->setToolTip(u"Primul număr"_s);
    // Only a hint for on-screen keyboards; other text can still be typed, so deschide parses the
    // field itself.
    m_primulNumar->setInputMethodHints(Qt::ImhDigitsOnly);
    m_primulNumar->setFixedWidth(140);
    rand->addWidget(m_primulNumar);
    m_deschide = new QPushButton(m_deschidere);
    m_deschide->setObjectName(u"deschideAn"_s);
    connect(m_deschide, &QPushButton::clicked, this, [this] { deschide(); });
    rand->addWidget(m_deschide);
    rand->addStretch(1);
    dl->addLayout(rand);
    QLabel *gresit = kit::eroareCamp(u"primulNumar_eroare"_s, m_deschidere);
    gresit->setWordWrap(true);
    dl->addWidget(gresit);
    // Gives the reason for a wrong number beside the field; deschide does not ask it and decides
    // with nrStartValid.
    new kit::VerificareCamp(m_primulNumar, u"Primul număr"_s, &registru::motivNrStart, gresit);
    l->addWidget(m_deschidere);
    m_eroare = new MesajRegistru(pagina);
    m_eroare->setObjectName(u"eroareAni"_s);
    l->addWidget(m_eroare);
    m_succes = new MesajRegistru(pagina);
    m_succes->setObjectName(u"succesAni"_s);
    l->addWidget(m_succes);
    // The year cards have a container of their own, so _redraw can empty its layout without
    // touching the title, the opening card or the messages.
    m_continut = new QWidget(pagina);
    m_ani = new QVBoxLayout(m_continut);
    m_ani->setContentsMargins(0, 0, 0, 0);
    m_ani->setSpacing(10);
    l->addWidget(m_continut);
    l->addStretch(1);
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

QString RegistruAniPanou::eroare() const
{
    return m_eroare->text();
}

QString RegistruAniPanou::succes() const
{
    return m_succes->text();
}

void RegistruAniPanou::_redraw()
{
    // The years' cards are built anew: the focus goes back to the switch of its own year.
    const std::optional<LocFocus> focus = m_focusDeRevenit ? m_focusDeRevenit : locFocus(this);
    // With a year to open, the opening card is shown with that year in its title and button;
    // otherwise the note takes its place.
    const std::optional<int> an = m_sesiune.anDeDeschis();
    m_faraAn->setVisible(!an);
    m_deschidere->setVisible(an.has_value());
    if (an) {
        m_titluDeschidere->setText(u"Deschide registrul pe anul "_s + QString::number(*an));
        m_deschide->setText(u"Deschide anul "_s + QString::number(*an));
    }
    m_deschide->setEnabled(!m_ocupat);
    // All cards are discarded and built from the session's years, so no pointer to a card or
    // switch may be kept across a redraw.
    kit::goleste(m_ani);
    for (const AnRegistru &a : m_sesiune.ani()) {
        auto *card = new QFrame(m_continut);
        // Named by the year's id, not by the calendar year shown in the text, and so the same
        // after each rebuild.
        card->setObjectName(u"an_"_s + QString::number(a.idAnul));
        card->setProperty("role", u"card"_s);
        auto *cl = new QHBoxLayout(card);
        cl->setContentsMargins(14, 10, 14, 10);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(textRegistru(u"Registrul "_s + QString::number(a.anul), card, u"font-weight:bold;"_s));
        text->addWidget(textRegistru(registru::linieAn(a), card, u"color:%1;"_s.arg(kListeHint), u"linieAn"_s));
        cl->addLayout(text, 1);
        auto *comutator = new kit::Comutator(card);
        comutator->setObjectName(u"vizibilAn"_s);
        comutator->setAccessibleName(u"Registrul "_s + QString::number(a.anul));
        comutator->setToolTip(u"Registrul "_s + QString::number(a.anul));
        comutator->setChecked(a.valid);
        comutator->setEnabled(!m_ocupat);
        // clicked comes only from the user, not from setChecked, so rebuilding the cards never
        // starts a save. The year is captured by value because the loop's reference does not
        // outlive the loop.
        connect(comutator, &QCheckBox::clicked, this, [this, a](bool valid) { schimbaVizibil(a, valid); });
        cl->addWidget(comutator);
        m_ani->addWidget(card);
    }
    // Done last, when the new switches exist. During an operation the remembered place is
    // preferred to the current one, since the controls are disabled then and a disabled widget
    // cannot hold the focus.
    if (focus)
        focusInapoi(this, *focus, m_derulare);
}

void RegistruAniPanou::schimbaVizibil(const AnRegistru &an, bool valid)
{
    // Only the id and the new state go to the API; the calendar year serves the message.
    const int idAnul = an.idAnul;
    const QString succes = u"Registrul "_s + QString::number(an.anul)
                           + (valid ? u" este vizibil utilizatorilor."_s : u" este ascuns utilizatorilor."_s);
    _executa([idAnul, valid](RegistruApi &api) { return api.salveazaAn(idAnul, valid); }, succes);
}

void RegistruAniPanou::deschide()
{
    // Asked again at the moment of the click, so the year opened is the session's current one;
    // without one there is nothing to do.
    const std::optional<int> an = m_sesiune.anDeDeschis();
    if (!an)
        return;
    const std::optional<int> nr = registru::nrStartValid(m_primulNumar->text());
    // This refusal never reaches _executa, so it has to clear the old success message itself. The
    // focus returns to the field to be corrected.
    if (!nr) {
        m_succes->arata(std::nullopt);
        m_eroare->arata(u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."_s);
        m_primulNumar->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The request and the message use the same parsed number: 120 in the field opens the year with
    // 120 and announces "primul număr va fi 120".
    const int anul = *an;
    const int nrStart = *nr;
    const QString succes = u"Registrul pe anul "_s + QString::number(anul) + u" a fost deschis; primul număr va fi "_s
                           + QString::number(nrStart) + u"."_s;
    _executa([anul, nrStart](RegistruApi &api) { return api.deschideAn(anul, nrStart); }, succes);
}

QCoro::Task<void> RegistruAniPanou::_executa(std::function<QCoro::Task<void>(RegistruApi &)> operatie, QString succes)
{
    // Must come before the redraw below, which disables the button and replaces the switches, so
    // the place where the user was would be lost.
    m_focusDeRevenit = locFocus(this);
    m_ocupat = true;
    m_eroare->arata(std::nullopt);
    m_succes->arata(std::nullopt);
    // Shows the busy state at once: the open button and all switches stay disabled until the
    // operation ends.
    _redraw();
    const QPointer<RegistruAniPanou> self(this);
    // As in _Lista::_executa, the session is reached without the widget after the first wait, so
    // it still learns of the change if the panel was closed.
    RegistruSesiune &sesiune = m_sesiune;
    try {
        co_await sesiune.apel<void>(operatie);
        // Runs only after the API call has succeeded; the success message waits for it too.
        co_await sesiune.schimbat();
        if (self)
            m_succes->arata(succes, true);
    } catch (const RegistruException &error) {
        if (self)
            m_eroare->arata(error.message());
    }
    // Runs after an error as well. The busy flag falls before the redraw so that the new controls
    // are enabled and can take the focus, and the remembered place is cleared after it because
    // _redraw reads it. After a failed change the switches are rebuilt from the session's data, so
    // the clicked one shows the stored state again.
    if (self) {
        m_ocupat = false;
        _redraw();
        m_focusDeRevenit.reset();
    }
}
