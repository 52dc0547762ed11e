/*
 * Runs three administration tabs and one dialog: locking pupils, editing their personal data, and
 * setting the unit's rule for absences. Tabs follow one path: change `m_stare`, call `_redraw`,
 * which hands a page to `TabAdmin::_arata`, then await `ApiService` and redraw with the outcome. A
 * tab or dialog may be destroyed while a request is pending, so the coroutines hold a `QPointer`
 * to it and test it before touching members again. Single switches show their new position at once
 * and go back on failure, while the whole-class lock changes the rows only after the server
 * answers.
 */
#include "screens/administrare/administrare_tabs.h"

#include "core/administrare/administrare_logic.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "screens/administrare/administrare_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;


// ---- TabAdmin

TabAdmin::TabAdmin(ContextTab context, QWidget *parent) : QWidget(parent), m_context(std::move(context))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

// Errors and successes both pass through here, so a listener to `mesaj` receives the same text
// that the user sees, without the colour that tells them apart.
void TabAdmin::_snack(const QString &text, const QColor &fond)
{
    kit::snack(this, text, fond);
    Q_EMIT mesaj(text);
}

// `loading` and `elevi` refer to members of the derived tab, so they are valid only while the tab
// lives. `redraw` is taken by value, which keeps the callable in the coroutine's frame across the
// wait.
QCoro::Task<> TabAdmin::_incarcaElevii(bool &loading, QList<QJsonObject> &elevi, std::function<void()> redraw)
{
    loading = true;
    elevi.clear();
    // The old rows are already gone and `loading` is on, so this draws the loading page before the
    // request starts.
    redraw();
    QPointer self(this);
    // The answer lands in a local first: writing straight into `elevi` could touch a tab destroyed
    // during the wait.
    QList<QJsonObject> primiti;
    try {
        primiti = co_await ApiService::instance().adminElevi(m_context.idAn, m_context.idClasa.value_or(0));
    } catch (const std::exception &e) {
        // There is no return here. After a failed read `primiti` is still empty, so the code below
        // ends the loading state with an empty list and still emits `incarcat`.
        if (self)
            _snack(u"Eroare: "_s + mesajEroare(e), admin_ui::kRosu);
    }
    if (!self)
        co_return;
    elevi = std::move(primiti);
    loading = false;
    redraw();
    Q_EMIT incarcat();
}

// The missing class is tested first, so a tab without one asks for it whatever `loading` says. On
// true the caller's `_redraw` must stop, because the page is already in place.
bool TabAdmin::_aratFaraDate(const QString &faraClasa, bool loading)
{
    if (!m_context.idClasa) {
        _arata(admin_ui::centrat(faraClasa, this, u"faraClasa"_s));
        return true;
    }
    if (loading) {
        _arata(admin_ui::incarcare(this));
        return true;
    }
    return false;
}

void TabAdmin::_arata(QWidget *continut)
{
    // Redraws often pass the page already on show. Without this return an unkept page would be
    // scheduled for deletion and then shown again, only to vanish when the event loop runs.
    if (continut == m_continut)
        return;
    if (m_continut) {
        m_continut->hide();
        if (m_continut != m_pastrat)
            m_continut->deleteLater();   // a handler of one of its buttons may still be running
    }
    m_continut = continut;
    // A kept page stays in the layout while hidden, so it is added only the first time. Later
    // calls just show it again.
    if (m_layout->indexOf(continut) < 0)
        m_layout->addWidget(continut);
    continut->show();
}

// Only one page can be kept, since a second call replaces the mark. Mark the page before another
// one takes its place, or `_arata` will delete it while the tab still holds its pointer.
void TabAdmin::_pastreaza(QWidget *pagina)
{
    m_pastrat = pagina;
}

// ---- TabBlocaj

TabBlocaj::TabBlocaj(ContextTab context, QWidget *parent) : TabAdmin(std::move(context), parent)
{
    setObjectName(u"tabBlocaj"_s);
    _redraw();
    // Without a class `_redraw` has already put up the page asking for one, so there is nothing to
    // read.
    if (m_context.idClasa)
        kit::ruleazaFundal(_load());
}

// Changes only the local rows, storing 1 or 0 rather than a JSON boolean. The row is found by the
// pupil's id, not its position, because the list may have been reloaded between a switch and its
// failure; an id no longer present changes nothing.
void TabBlocaj::_scrie(int idElev, bool blocat)
{
    for (QJsonObject &e : m_stare.elevi)
        if (administrare::idElev(e) == idElev)
            e.insert(u"blocat"_s, blocat ? 1 : 0);
}

QCoro::Task<> TabBlocaj::_load()
{
    // Passes on the shared loader's task without being a coroutine itself. The lambda's `this`
    // stays usable because the loader checks that the tab is alive before each later call.
    return _incarcaElevii(m_stare.loading, m_stare.elevi, [this] { _redraw(); });
}

QCoro::Task<> TabBlocaj::_toggleElev(int idElev, bool blocat)
{
    if (idElev <= 0)
        co_return;
    // The row flips before the request, so the switch answers at once. On success nothing more is
    // drawn; only a failure writes the opposite value back.
    _scrie(idElev, blocat);
    _redraw();
    QPointer self(this);
    try {
        co_await ApiService::instance().adminBlocatSet(idElev, blocat, m_context.idAn);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // Only this pupil's change goes back; others may be under way on their own rows.
        _scrie(idElev, !blocat);
        _redraw();
        _snack(u"Eroare la salvare: "_s + mesajEroare(e), admin_ui::kRosu);
    }
}

QCoro::Task<> TabBlocaj::_toggleClasa(bool blocat)
{
    // An empty list or a change already under way ends here, before any question is asked.
    if (!m_context.idClasa || m_stare.elevi.isEmpty() || m_stare.busy)
        co_return;
    QPointer self(this);
    const QString text = blocat ? u"Blochezi toți elevii din „"_s + m_context.numeClasa
                                      + u"\". Cadrele NU vor mai putea edita note/absențe la acești elevi."_s
                                : u"Deblochezi toți elevii din „"_s + m_context.numeClasa
                                      + u"\". Cadrele vor putea edita din nou note/absențe."_s;
    const bool da = co_await admin_ui::confirma(this, blocat ? u"Blochează toată clasa?"_s : u"Deblochează toată clasa?"_s, text,
                                      blocat ? u"Blochează"_s : u"Deblochează"_s,
                                      blocat ? QColor(0xD3, 0x2F, 0x2F) : admin_ui::kVerde);
    if (!self || !da)
        co_return;
    // `busy` goes on only after the confirmation, so cancelling leaves nothing to undo. While it
    // is on, both class buttons are disabled and the row switches are ignored.
    m_stare.busy = true;
    _redraw();
    try {
        const int randuri = co_await ApiService::instance().adminBlocatClasa(m_context.idAn, *m_context.idClasa, blocat);
        if (!self)
            co_return;
        // The local rows are brought in line without a second read. The number in the message is
        // the one the server returned, not the length of this list.
        for (QJsonObject &e : m_stare.elevi)
            e.insert(u"blocat"_s, blocat ? 1 : 0);
        m_stare.busy = false;
        _redraw();
        _snack((blocat ? u"Blocați"_s : u"Deblocați"_s) + u": "_s + QString::number(randuri) + u" elevi."_s, admin_ui::kVerde);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // The rows were not touched before the request, so a failure only has to release `busy`.
        m_stare.busy = false;
        _redraw();
        _snack(u"Eroare: "_s + mesajEroare(e), admin_ui::kRosu);
    }
}

void TabBlocaj::_redraw()
{
    // This comes before `_paginaLista`, so the list page is not built until there is a class and
    // its load has ended.
    if (_aratFaraDate(u"Alege o clasă pentru a administra blocajul elevilor."_s, m_stare.loading))
        return;
    QWidget *pagina = _paginaLista();
    int blocati = 0;
    // Besides the heading text, this call gives back the number of locked pupils through the
    // pointer. One locked pupil is enough to turn the heading red; with none it stays grey.
    m_antet->setText(administrare::antetBlocaj(m_stare.elevi, &blocati));
    kit::textInCuloare(m_antet, blocati > 0 ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x61, 0x61, 0x61));
    m_blocheaza->setEnabled(!m_stare.busy);
    m_deblocheaza->setEnabled(!m_stare.busy);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.elevi.size());
    // Rows are added in the order of `m_stare.elevi`, and the action handler relies on it: row 3
    // on the page is `elevi[3]`. Sorting or filtering here would make a click change another
    // pupil.
    for (int i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject &e = m_stare.elevi[i];
        const bool esteBlocat = administrare::blocat(e);
        kit::RandCard r = admin_ui::randPozitie(i);
        r.id = administrare::idElev(e);
        r.titlu = administrare::numeComplet(e);
        r.titluBold = esteBlocat;
        // A pupil who has left the class is greyed and labelled but keeps the switch, so the lock
        // can still be changed.
        if (administrare::esteIesit(e)) {
            r.culoareTitlu = QColor(0xFF9E9E9E);
            r.subtitlu = u"ieșit din clasă (STATUS_ELEV=0)"_s;
            r.culoareSubtitlu = QColor(0xFF9E9E9E);
        }
        r.dreapta = esteBlocat ? u"Blocat"_s : u"Liber"_s;
        r.culoareDreapta = esteBlocat ? QColor(0xFFD32F2F) : QColor(0xFF9E9E9E);
        // The switch: greyed while the whole class changes.
        r.actiuni.append({u"comuta"_s, esteBlocat ? u"toggle_on"_s : u"toggle_off"_s,
                          esteBlocat ? u"Deblochează"_s : u"Blochează"_s,
                          m_stare.busy ? QColor(0xFFBDBDBD) : esteBlocat ? QColor(0xFFD32F2F) : QColor(0xFF757575)});
        randuri.append(std::move(r));
    }
    admin_ui::arataRanduri(m_pagina, std::move(randuri));
    _arata(pagina);
}

// Builds the page on the first call and returns the same one afterwards, so the buttons and the
// list are connected once. Connecting them on every redraw would run each action several times per
// click.
QWidget *TabBlocaj::_paginaLista()
{
    if (m_pagina.pagina)
        return m_pagina.pagina;
    m_pagina = admin_ui::paginaLista(this);
    _pastreaza(m_pagina.pagina);
    m_antet = kit::textSimplu(QString(), m_pagina.pagina, QString(), u"antetBlocaj"_s);
    m_pagina.antet->addWidget(m_antet, 1);
    m_blocheaza = admin_ui::butonContur(u"Blochează clasa"_s, u"blocheazaClasa"_s, u"lock"_s, QColor(0xD3, 0x2F, 0x2F),
                                        m_pagina.pagina);
    m_deblocheaza = admin_ui::butonContur(u"Deblochează clasa"_s, u"deblocheazaClasa"_s, u"lock_open"_s, admin_ui::kVerde,
                                          m_pagina.pagina);
    connect(m_blocheaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_toggleClasa(true)); });
    connect(m_deblocheaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_toggleClasa(false)); });
    m_pagina.antet->addWidget(m_blocheaza);
    m_pagina.antet->addWidget(m_deblocheaza);
    // The action's name is ignored because each row has just one, "comuta". The bound check covers
    // a click that arrives after a reload has emptied `elevi`, and the new lock is the opposite of
    // what the row holds now.
    connect(m_pagina.lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        if (m_stare.busy || rand >= m_stare.elevi.size())
            return;
        const QJsonObject &e = m_stare.elevi.at(rand);
        kit::ruleazaFundal(_toggleElev(administrare::idElev(e), !administrare::blocat(e)));
    });
    return m_pagina.pagina;
}

// ---- TabDatePersonale

TabDatePersonale::TabDatePersonale(ContextTab context, QWidget *parent) : TabAdmin(std::move(context), parent)
{
    setObjectName(u"tabDatePersonale"_s);
    _redraw();
    if (m_context.idClasa)
        kit::ruleazaFundal(_load());
}

QCoro::Task<> TabDatePersonale::_load()
{
    return _incarcaElevii(m_stare.loading, m_stare.elevi, [this] { _redraw(); });
}

// Reads the pupil's full record, opens the dialog on it, waits for it to close and reloads the
// list. The record is fetched anew each time; from the list row only the id is used.
QCoro::Task<> TabDatePersonale::_editeaza(QJsonObject elev)
{
    const int id = administrare::idElev(elev);
    if (id <= 0)
        co_return;
    QPointer self(this);
    QJsonObject inregistrare;
    try {
        inregistrare = co_await ApiService::instance().adminElevGet(id);
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare la citire: "_s + mesajEroare(e), admin_ui::kRosu);
        co_return;
    }
    if (!self)
        co_return;
    auto *dialog = new DialogDatePersonale(id, inregistrare, this);
    // The dialog deletes itself on closing, so its pointer must not be used after the wait below.
    // The message is connected before that wait because it is emitted while the dialog is still
    // open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &DialogDatePersonale::mesaj, this, [this](const QString &text) { _snack(text, admin_ui::kVerde); });
    co_await kit::raspunsDialog(dialog);
    if (!self)
        co_return;
    // Reloads after a cancel too. A password reset, or the first half of a save whose second half
    // failed, may already have reached the server.
    co_await _load();
}

void TabDatePersonale::_redraw()
{
    if (_aratFaraDate(u"Alege o clasă pentru a edita datele personale ale elevilor."_s, m_stare.loading))
        return;
    // An empty class gets its own short page. The kept list, if already built, is only hidden and
    // returns when there are pupils again.
    if (m_stare.elevi.isEmpty()) {
        _arata(admin_ui::centrat(u"Nu sunt elevi în această clasă."_s, this, u"faraElevi"_s));
        return;
    }
    if (!m_lista) {
        // Built once, so that a reload keeps the reader's place in the list.
        m_lista = new kit::ListaCarduri(this);
        m_lista->setObjectName(u"listaElevi"_s);
        m_lista->setAccessibleName(u"Elevi"_s);
        m_lista->setContentsMargins(12, 8, 12, 12);
        _pastreaza(m_lista);
        // Opening a row and pressing its edit action do the same thing. The handler reads
        // `m_stare.elevi` at the time of the click, so it needs no reconnecting after a reload,
        // and `_editeaza` receives a copy that a later reload cannot change.
        const auto editeaza = [this](int rand) {
            if (rand < m_stare.elevi.size())
                kit::ruleazaFundal(_editeaza(m_stare.elevi.at(rand)));
        };
        connect(m_lista, &kit::ListaCarduri::deschide, this, editeaza);
        connect(m_lista, &kit::ListaCarduri::actiune, this, editeaza);
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.elevi.size());
    for (int i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject &e = m_stare.elevi[i];
        kit::RandCard r = admin_ui::randPozitie(i);
        r.id = administrare::idElev(e);
        r.titlu = administrare::numeComplet(e);
        if (administrare::esteIesit(e))
            r.culoareTitlu = QColor(0xFF9E9E9E);
        // The notification line is added only when there is something to say about this pupil;
        // otherwise the row has just its title and action.
        if (const auto informare = administrare::_informari(e))
            r.linii.append({informare->text, informare->culoare, false, 8.625});
        r.actiuni.append({u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0xFF1565C0), false, u"Editează"_s});
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    _arata(m_lista);
}

// ---- DialogDatePersonale

namespace {

QLabel *antetSectiuneDatePersonale(const QString &icon, const QString &titlu, QWidget *parent, QVBoxLayout *l)
{
    auto *r = new QHBoxLayout;
    auto *i = new QLabel(parent);
    i->setPixmap(kit::pixmapPictograma(icon, QColor(0x42, 0x42, 0x42), 18));
    r->addWidget(i);
    QLabel *t = kit::textSimplu(titlu, parent, u"font-weight:600;color:#424242;"_s);
    r->addWidget(t, 1);
    l->addLayout(r);
    return t;
}

} // namespace

// Builds the form from the record, and the record decides its parts: the notifications section
// needs the correspondence key, and the account section needs an existing account. Fields left out
// have null pointers, which `camp`, `_arata` and `salveaza` allow for.
DialogDatePersonale::DialogDatePersonale(int idElev, const QJsonObject &inregistrare, QWidget *parent)
    : QDialog(parent), m_id(idElev)
{
    setObjectName(u"dialogDatePersonale"_s);
    setWindowTitle(u"Date personale elev"_s);
    setMinimumWidth(480);
    setMinimumHeight(620);
    const QJsonObject cont = inregistrare.value(u"cont"_s).toObject();
    m_areCont = cont.value(u"exista"_s).isBool() && cont.value(u"exista"_s).toBool();
    // The presence of the key counts, not its value: an empty address still brings up the section,
    // where one can be typed.
    m_areCorespondenta = inregistrare.contains(u"email_corespondenta"_s);
    m_informariPornite = administrare::intDin(inregistrare.value(u"primesc_email"_s)) == 1;

    auto *exterior = new QVBoxLayout(this);
    exterior->addWidget(kit::textSimplu(u"Date personale elev"_s, this, u"font-size:13pt;font-weight:bold;"_s));
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *corp = new QWidget(zona);
    auto *l = new QVBoxLayout(corp);
    zona->setWidget(corp);
    exterior->addWidget(zona, 1);

    l->addWidget(kit::textSimplu(u"elevi_siiir — corecțiile în alte tabele se fac automat (trigger)."_s, corp,
                      u"color:#757575;font-size:8.5pt;"_s));
    // Each field is registered in `m_campuri` under its key, which is how `camp` finds it and how
    // `_arata` disables it while busy. The object name follows the key, so "cnp" becomes
    // "camp_cnp".
    const auto adaugaCamp = [this, corp, l](const QString &cheie, const QString &eticheta, const QString &valoare) {
        l->addWidget(kit::textSimplu(eticheta, corp, u"color:#424242;"_s));
        auto *e = new QLineEdit(valoare, corp);
        e->setObjectName(u"camp_"_s + cheie);
        l->addWidget(e);
        m_campuri.append({cheie, e});
        return e;
    };
    // `salveaza` looks these keys up again by name. A key renamed only here would be read there as
    // empty text, with no error from the lookup.
    const QList<std::pair<QString, QString>> identitate{{u"cnp"_s, u"CNP *"_s}, {u"nume"_s, u"Nume *"_s},
                                                        {u"initiala_tatalui"_s, u"Inițiala tatălui"_s},
                                                        {u"prenume1"_s, u"Prenume 1 *"_s},
                                                        {u"prenume2"_s, u"Prenume 2"_s},
                                                        {u"prenume3"_s, u"Prenume 3"_s}};
    for (const auto &[cheie, eticheta] : identitate)
        adaugaCamp(cheie, eticheta, json::text(inregistrare, cheie));

    if (m_areCorespondenta) {
        l->addWidget(admin_ui::linie(corp));
        antetSectiuneDatePersonale(u"email"_s, u"Informări pentru părinți (note, absențe)"_s, corp, l);
        QLineEdit *adresa = adaugaCamp(u"email_corespondenta"_s, u"Email de corespondență (părinte)"_s,
                                       json::text(inregistrare, u"email_corespondenta"));
        // Typing the first character of an address makes the switch usable, and deleting the last
        // one disables it.
        connect(adresa, &QLineEdit::textChanged, this, [this] { _arata(); });
        auto *r = new QHBoxLayout;
        auto *titluri = new QVBoxLayout;
        titluri->addWidget(kit::textSimplu(u"Trimite informări pe această adresă"_s, corp, u"font-size:10pt;"_s));
        m_notaInformari = kit::textSimplu(QString(), corp, {}, u"notaInformari"_s);
        titluri->addWidget(m_notaInformari);
        r->addLayout(titluri, 1);
        m_informari = admin_ui::comutator(u"comutatorInformari"_s, corp);
        // Only the user's own clicks arrive here, because `_arata` blocks the signal when it sets
        // the switch. The member therefore holds the user's wish, not merely what the switch
        // shows.
        connect(m_informari, &QCheckBox::toggled, this, [this](bool on) {
            m_informariPornite = on;
            _arata();
        });
        r->addWidget(m_informari);
        l->addLayout(r);
    }

    l->addWidget(admin_ui::linie(corp));
    antetSectiuneDatePersonale(u"account_circle"_s, u"Cont elev (recuperare parolă)"_s, corp, l);
    // An existing account gets a recovery address and a reset button. Without one `m_reseteaza`
    // stays null, there is no "email_cont" field, and `salveaza` skips the account request.
    if (m_areCont) {
        adaugaCamp(u"email_cont"_s, u"Email recuperare parolă (gol = șters)"_s, json::text(cont, u"email"));
        m_reseteaza = admin_ui::butonContur(u"Resetează parola la "_s + administrare::parolaImplicita(), u"reseteazaParola"_s,
                                  u"lock_reset"_s, QColor(0x15, 0x65, 0xC0), corp);
        connect(m_reseteaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(reseteazaParola()); });
        l->addWidget(m_reseteaza, 0, Qt::AlignLeft);
    } else {
        l->addWidget(kit::textSimplu(u"Elevul nu are cont (cont_elev) pentru acest CNP."_s, corp, u"color:#FF9800;font-size:9pt;"_s,
                          u"faraCont"_s));
    }
    m_eroareLabel = kit::textSimplu(QString(), corp, u"color:#F44336;font-size:9pt;"_s, u"eroareDialog"_s);
    l->addWidget(m_eroareLabel);
    l->addStretch(1);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_inchide = admin_ui::buton(u"Închide"_s, u"inchide"_s, this);
    m_inchide->setFlat(true);
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    m_salveaza = admin_ui::butonPlin(u"Salvează"_s, u"salveaza"_s, QColor(0x15, 0x65, 0xC0), this);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });
    butoane->addWidget(m_inchide);
    butoane->addWidget(m_salveaza);
    exterior->addLayout(butoane);
    // This must come after the buttons and the error label exist, since `_arata` uses them without
    // a null check.
    _arata();
    // Filled by now: Esc or the close box on a changed form asks first ("Închide" does not).
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

// Returns null for a field whose section was not built, such as "email_cont" for a pupil without
// an account. The identity fields always exist.
QLineEdit *DialogDatePersonale::camp(const QString &cheie) const
{
    for (const auto &[c, e] : m_campuri)
        if (c == cheie)
            return e;
    return nullptr;
}

QString DialogDatePersonale::eroare() const
{
    return m_eroare;
}

// Redraws the whole form, so a caller that is ending a request has to lower `m_busy` first, or the
// fields would stay disabled beside the error.
void DialogDatePersonale::_seteazaEroare(const QString &text)
{
    m_eroare = text;
    _arata();
}

// Brings every control in line with `m_busy`, `m_eroare` and the address typed so far. It is
// called after each change of these, so nothing else has to enable or disable controls.
void DialogDatePersonale::_arata()
{
    for (const auto &[cheie, e] : m_campuri)
        e->setEnabled(!m_busy);
    if (m_informari) {
        const bool areAdresa = !camp(u"email_corespondenta"_s)->text().trimmed().isEmpty();
        // Without the blocker, `setChecked(false)` on an emptied address would run the toggle
        // handler and erase the user's wish. With it, a switch that was on shows off while the
        // address is empty and comes back on once one is typed.
        const QSignalBlocker blocheaza(m_informari);
        m_informari->setChecked(m_informariPornite && areAdresa);
        m_informari->setEnabled(areAdresa && !m_busy);
        m_notaInformari->setText(areAdresa ? u"Aici pleacă automat notele, absențele și mesajele profesorilor (aceeași "
                                             u"adresă ca în aplicația dirigintelui)."_s
                                           : u"Fără adresă, informările nu pot fi trimise."_s);
        m_notaInformari->setStyleSheet(areAdresa ? u"color:#757575;font-size:8.5pt;"_s : u"color:#EF6C00;font-size:8.5pt;"_s);
    }
    if (m_reseteaza)
        m_reseteaza->setEnabled(!m_busy);
    m_inchide->setEnabled(!m_busy);
    m_salveaza->setEnabled(!m_busy);
    admin_ui::inelInLocEticheta(m_salveaza, m_busy, u"Salvează"_s);
    m_eroareLabel->setText(m_eroare);
    m_eroareLabel->setVisible(!m_eroare.isEmpty());
}

QCoro::Task<> DialogDatePersonale::salveaza()
{
    if (m_busy)
        co_return;
    // Gives the trimmed text, or an empty string for a field that was not built, so the same reads
    // work for every shape of the form.
    const auto t = [this](const QString &cheie) { return camp(cheie) ? camp(cheie)->text().trimmed() : QString(); };
    const QString adresa = t(u"email_corespondenta"_s);
    // Checked before `m_busy` goes on: invalid input sends nothing and leaves the form open for
    // correction.
    if (const auto eroare = administrare::verificaDatePersonale(t(u"cnp"_s), t(u"nume"_s), t(u"prenume1"_s), adresa)) {
        _seteazaEroare(*eroare);
        co_return;
    }
    m_busy = true;
    m_eroare.clear();
    _arata();
    QPointer self(this);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        // Both stay unset when the record had no correspondence key, which is different from
        // sending an empty address. With the section present and the address empty, `primesc` is
        // sent as false even if the wish is still on.
        std::optional<QString> email;
        std::optional<bool> primesc;
        if (m_areCorespondenta) {
            email = adresa;
            primesc = m_informariPornite && !adresa.isEmpty();
        }
        co_await ApiService::instance().adminElevDateSet(m_id, t(u"cnp"_s), t(u"nume"_s), t(u"initiala_tatalui"_s),
                                                          t(u"prenume1"_s), t(u"prenume2"_s), t(u"prenume3"_s), email,
                                                          primesc);
        // The account address is a second request, sent only after the first succeeds. If it
        // fails, the identity data is already saved; the dialog stays open with the error, and
        // another save sends both again. `self` is tested first because `m_areCont` and `t` need
        // the dialog.
        if (self && m_areCont)
            co_await ApiService::instance().adminContEmailSet(m_id, t(u"email_cont"_s));
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_busy = false;
        _seteazaEroare(mesajEroare(e));
        co_return;
    }
    if (!self)
        co_return;
    // Emitted before `accept`, while the dialog is still open, so the tab's message does not
    // depend on what closing does.
    Q_EMIT mesaj(u"Date personale salvate."_s);
    m_busy = false;
    accept();
}

// Asks first, then resets the account's password to the default one. Only the button in the
// account section starts it, and the dialog stays open afterwards, so unsaved edits in the fields
// remain.
QCoro::Task<> DialogDatePersonale::reseteazaParola()
{
    if (m_busy)
        co_return;
    QPointer self(this);
    const QString parola = administrare::parolaImplicita();
    // The name comes from the fields as they are now, including unsaved edits, while the request
    // below identifies the pupil by `m_id`.
    const QString text = u"Resetezi parola elevului „"_s + camp(u"nume"_s)->text() + u' ' + camp(u"prenume1"_s)->text()
                         + u"\" la „"_s + parola + u"\"? Elevul se va putea loga cu CNP + "_s + parola
                         + u" și își va putea schimba parola."_s;
    const bool da = co_await admin_ui::confirma(this, u"Resetare parolă"_s, text, u"Resetează"_s, QColor(0x15, 0x65, 0xC0),
                                      u"confirmareResetare"_s);
    if (!self || !da)
        co_return;
    // Set after the confirmation, so a refusal changes nothing. From here until the answer
    // `reject` does nothing and the controls are disabled.
    m_busy = true;
    m_eroare.clear();
    _arata();
    try {
        co_await ApiService::instance().adminContResetParola(m_id);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_busy = false;
        _seteazaEroare(mesajEroare(e));
        co_return;
    }
    if (!self)
        co_return;
    m_busy = false;
    _arata();
    Q_EMIT mesaj(u"Parola resetată la „"_s + parola + u"\"."_s);
}

// ---- TabRestrictii

TabRestrictii::TabRestrictii(QWidget *parent)
    : TabAdmin({}, parent), m_focus(this, [this]() -> QWidget * { return m_comutator; })
{
    setObjectName(u"tabRestrictii"_s);
    _redraw();
    kit::ruleazaFundal(_load());
}

QCoro::Task<> TabRestrictii::_load()
{
    QPointer self(this);
    try {
        const int valoare = co_await ApiService::instance().adminGetSetari();
        if (!self)
            co_return;
        // Only 1 means unrestricted; any other number shows the restricted state.
        m_stare.oricand = valoare == 1;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // A failed read also gives the optional a value, since otherwise the loading page would
        // stay for good. It shows the restricted state together with the error message.
        m_stare.oricand = false;
        _snack(u"Eroare: "_s + mesajEroare(e), admin_ui::kRosu);
    }
    _redraw();
    Q_EMIT incarcat();
}

QCoro::Task<> TabRestrictii::_set(bool oricand)
{
    if (m_stare.busy)
        co_return;
    // The new position is shown at once with the switch disabled, so a second flip cannot start
    // before the answer. On failure the value returns to `!oricand`, the position before the flip.
    m_stare.busy = true;
    m_stare.oricand = oricand;
    _redraw();
    QPointer self(this);
    try {
        co_await ApiService::instance().adminSetAbsentOricand(oricand);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_stare.busy = false;
        m_stare.oricand = !oricand;
        _redraw();
        _snack(u"Eroare: "_s + mesajEroare(e), admin_ui::kRosu);
        co_return;
    }
    if (!self)
        co_return;
    m_stare.busy = false;
    _redraw();
    _snack(oricand ? u"Editare absențe: NERESTRICȚIONAT."_s : u"Editare absențe: RESTRICȚIONAT."_s, admin_ui::kVerde);
}

void TabRestrictii::_redraw()
{
    // The test is for a missing value, not for false: a restricted unit holds `false` and goes on
    // to the page below.
    if (!m_stare.oricand) {
        _arata(admin_ui::incarcare(this));
        return;
    }
    // Built once and updated in place: the switch the user flipped keeps the keyboard,
    // through the run that disables it too.
    if (!m_pagina)
        _construieste();
    // Must run before the switch is disabled below, since Qt moves the focus away from a disabled
    // widget. `dupa` is its counterpart, called once the page is up to date.
    m_focus.inainte();
    const bool on = *m_stare.oricand;
    m_lacat->setPixmap(kit::pixmapPictograma(on ? u"lock_open"_s : u"lock"_s,
                                             on ? admin_ui::kVerde : QColor(0xD3, 0x2F, 0x2F), 28));
    m_titlu->setText(on ? u"NERESTRICȚIONAT — absențe oricând"_s : u"RESTRICȚIONAT (recomandat)"_s);
    m_descriere->setText(on ? u"Secretarul/cadrele pot adăuga, modifica și șterge absențe oricând în anul școlar curent."_s
                            : u"Absențele se trec doar în ziua respectivă, se motivează / modifică în luna lor și până "
                              u"pe 7 ale lunii următoare inclusiv (decembrie → 7 ianuarie) și se șterg doar în ziua "
                              u"respectivă."_s);
    {
        // Setting the switch from code must not count as a flip. When the first read gives 1,
        // `setChecked(true)` would otherwise emit `toggled` and `_set(true)` would send the value
        // just read back to the server.
        const QSignalBlocker blocheaza(m_comutator);
        m_comutator->setChecked(on);
    }
    m_comutator->setToolTip(on ? u"Debifați ca să restricționați editarea absențelor"_s
                               : u"Bifați ca absențele să se poată edita oricând"_s);
    m_comutator->setEnabled(!m_stare.busy);
    _arata(m_pagina);
    m_focus.dupa(m_stare.busy);
}

// Creates the page once, leaving the icon, title and description empty for `_redraw` to fill. It
// must not read `m_stare`, because nothing here runs again when the rule changes.
void TabRestrictii::_construieste()
{
    auto *zona = new QScrollArea(this);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *corp = new QWidget(zona);
    auto *l = new QVBoxLayout(corp);
    l->setContentsMargins(16, 16, 16, 16);
    zona->setWidget(corp);
    l->addWidget(kit::textSimplu(u"Editarea absențelor — regim de timp"_s, corp, u"font-size:12pt;font-weight:bold;"_s));
    l->addWidget(kit::textSimplu(u"Se aplică întregii unități."_s, corp, u"color:#757575;font-size:9pt;"_s));

    auto *card = new QFrame(corp);
    card->setObjectName(u"cardRegula"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *r = new QHBoxLayout(card);
    m_lacat = new QLabel(card);
    r->addWidget(m_lacat, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    m_titlu = kit::textSimplu(QString(), card, u"font-weight:600;"_s, u"titluRegula"_s);
    texte->addWidget(m_titlu);
    m_descriere = kit::textSimplu(QString(), card, u"color:#616161;"_s, u"descriereRegula"_s);
    texte->addWidget(m_descriere);
    r->addLayout(texte, 1);
    m_comutator = admin_ui::comutator(u"comutatorRegula"_s, card);
    // Ticked means no restriction: its name says so, the card's title alone did not.
    m_comutator->setAccessibleName(u"Absențe oricând (fără restricție)"_s);
    // `v` is the position after the click, and ticked means unrestricted, so it is passed on
    // without being inverted.
    connect(m_comutator, &QCheckBox::toggled, this, [this](bool v) { kit::ruleazaFundal(_set(v)); });
    r->addWidget(m_comutator);
    l->addWidget(card);

    auto *info = new QFrame(corp);
    info->setObjectName(u"infoRegula"_s);
    kit::suprafata(info, kit::Suprafata::info);
    auto *ri = new QHBoxLayout(info);
    auto *i = new QLabel(info);
    i->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0x15, 0x65, 0xC0), 20));
    ri->addWidget(i, 0, Qt::AlignTop);
    ri->addWidget(kit::textSimplu(u"Indiferent de această setare, absențele se pot opera doar în anul școlar curent, iar elevii "
                       u"blocați administrativ (tab „Blocaj elevi\") rămân protejați separat."_s,
                       info, u"font-size:9pt;"_s), 1);
    l->addWidget(info);
    l->addStretch(1);
    // `_redraw` tests this pointer to know whether the page exists. It holds the scroll area, not
    // the inner `corp`, because that is the widget `_arata` shows and hides.
    m_pagina = zona;
    _pastreaza(m_pagina);
}
