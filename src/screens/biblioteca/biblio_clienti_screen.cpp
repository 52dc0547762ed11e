/*
 * Shows the library's readers as a searchable list and lets the user edit one, add one by hand or
 * enrol one from the school catalogue. The screen starts by fetching the school years, then loads
 * the readers; typing, the type box, the year box and the refresh button all lead back to the same
 * load. Adding goes through a chooser, which opens either the form or the roster dialog, and a
 * successful end of either reloads the list. Network calls are coroutines, so after a wait the
 * code first checks through a QPointer that its widget still exists.
 */
#include "screens/biblioteca/biblio_clienti_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

const QColor kMovClienti(0xFF512DA8);
const QColor kTealClienti(0xFF00897B);

QLabel *iconClienti(const QString &icon, const QColor &culoare, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(icon, culoare, 20));
    return l;
}

} // namespace

// ---- the roster dialog

DialogRosterBiblio::DialogRosterBiblio(ApiBiblioteca &api, QString tip, int idAnScolar, QWidget *parent)
    : QDialog(parent), m_api(api), m_tip(std::move(tip)), m_idAn(idAnScolar)
{
    // The kind "cadru" selects the staff wording, and any other value gets the pupil wording. The
    // kind itself is passed on unchanged to the search and to the enrolment.
    setObjectName(u"rosterDialog"_s);
    setWindowTitle(m_tip == u"cadru" ? u"Cadru din catalog"_s : u"Elev din catalog"_s);
    setFixedSize(460 + 24, 440 + 70);
    auto *root = new QVBoxLayout(this);
    root->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *rand = new QHBoxLayout;
    m_camp = kit::campCuLupa(this, u"cautareRoster"_s, u"Nume sau CNP…"_s);
    rand->addWidget(m_camp, 1);
    auto *sageata = biblio_ui::butonIcon(u"arrow_forward"_s, QColor(0xFF1565C0), u"Caută"_s, u"cautaRoster"_s, 20, this);
    rand->addWidget(sageata);
    root->addLayout(rand);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaRoster"_s);
    m_lista->setAccessibleName(m_tip == u"cadru" ? u"Cadre din catalog"_s : u"Elevi din catalog"_s);
    // A click, Enter or the row's button enrols a person not yet enrolled.
    const auto alege = [this](int rand) {
        if (rand >= 0 && rand < m_rezultate.size() && json::looseInt(m_rezultate.at(rand).value(u"inrolat"_s)) <= 0)
            kit::ruleazaFundal(inroleaza(m_rezultate.at(rand)));
    };
    // Both signals carry a row number that is used directly as an index into m_rezultate, so
    // _arata must keep adding one row per result in the same order. The marked rows still send
    // these signals, which is why alege tests "inrolat" again.
    connect(m_lista, &kit::ListaCarduri::deschide, this, alege);
    connect(m_lista, &kit::ListaCarduri::actiune, this, alege);
    root->addWidget(m_lista, 1);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchide"_s);
    // In a QDialog, Enter presses an auto-default button. Without this, Enter in the search field
    // could close the dialog as well as search.
    inchide->setAutoDefault(false);
    root->addWidget(butoane);

    // Each edit restarts the single-shot timer, so a burst of typing causes one search: keys at 0,
    // 100 and 200 ms search once, at about 550 ms. Enter and the arrow button search without
    // waiting.
    m_timer.setSingleShot(true);
    m_timer.setInterval(350);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(m_camp, &QLineEdit::textEdited, this, [this] { m_timer.start(); });
    connect(m_camp, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(sageata, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(butoane, &QDialogButtonBox::rejected, this, &DialogRosterBiblio::inchide);
    // However the dialog ends, nothing is left to run.
    connect(this, &QDialog::finished, this, [this] {
        // Also covers endings that do not pass through inchide(), such as accept(). A search still
        // waiting for its reply sees the flag down and leaves the dialog alone.
        m_deschis = false;
        m_timer.stop();
    });
    m_camp->setFocus();
    // Nothing is fetched on opening; m_cautat is still unset, so the empty list shows the hint on
    // how to search.
    _arata();
}

// The flag goes down before reject(), so a reply arriving from then on is ignored by cauta().
void DialogRosterBiblio::inchide()
{
    m_deschis = false;
    m_timer.stop();
    reject();
}

// Searches the catalogue with the current text and redraws twice, once for the loading state and
// once for the outcome. Blank text is allowed and is sent as an empty query. It does nothing once
// the dialog has been closed.
QCoro::Task<> DialogRosterBiblio::cauta()
{
    if (!m_deschis)
        co_return;
    QPointer<DialogRosterBiblio> self(this);
    m_incarca = true;
    m_eroare.clear();
    m_cautat = true;
    _arata();
    const QString q = m_camp->text().trimmed();
    try {
        QList<QJsonObject> gasite = co_await m_api.biblioRosterCauta(m_tip, q, m_idAn);
        // The order of the test matters: m_deschis is a member and may be read only after self has
        // shown that the dialog still exists.
        if (!self || !m_deschis)
            co_return;
        m_rezultate = std::move(gasite);
    } catch (...) {
        if (!self || !m_deschis)
            co_return;
        // The old rows go on failure, so results of an earlier query cannot be taken for those of
        // the one that failed.
        m_rezultate.clear();
        m_eroare = faraExceptie(mesajEroare(std::current_exception()));
    }
    m_incarca = false;
    _arata();
}

// Enrols one person and, on success, closes the dialog. The entry is taken by value because a
// search finishing during the wait may replace m_rezultate, which it came from.
QCoro::Task<> DialogRosterBiblio::inroleaza(QJsonObject intrare)
{
    QPointer<DialogRosterBiblio> self(this);
    // Esc and the close button wait for the answer, which the dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        const QString cnp = json::text(intrare, u"cnp");
        co_await m_api.biblioClientInroleaza(m_tip, cnp, m_idAn);
        if (!self)
            co_return;
        m_deschis = false;
        m_timer.stop();
        // Emitted before accept(), so _dinCatalog has already stored the name when the dialog's
        // result lets it continue. After a failure neither happens.
        Q_EMIT inrolat(json::text(intrare, u"nume_complet"));
        accept();
    } catch (...) {
        // The message goes to the parent widget and the dialog stays open, so the user can try
        // again or pick another person.
        if (self)
            biblio_ui::snackEroare(parentWidget(), std::current_exception(), kRosuStandard);
    }
}

// Draws one of three states, tested in this order: loading, error, rows. Loading must come first,
// and cauta() must clear m_incarca before its last call, or the result would stay hidden behind
// the indicator.
void DialogRosterBiblio::_arata()
{
    if (m_incarca)
        return m_lista->arataIncarcare();
    if (!m_eroare.isEmpty())
        return m_lista->arataEroare(m_eroare);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_rezultate.size());
    for (const QJsonObject &r : std::as_const(m_rezultate)) {
        kit::RandCard c;
        c.id = json::text(r, u"cnp");
        c.icon = m_tip == u"cadru" ? u"badge"_s : u"person"_s;
        c.culoareIcon = QColor(0xFF757575);
        c.titlu = json::text(r, u"nume_complet");
        c.titluBold = true;
        c.subtitlu = subtitluRoster(r);
        // An enrolled person is marked and cannot be enrolled again.
        if (json::looseInt(r.value(u"inrolat"_s)) > 0) {
            // A small grey word at the row's end, not a button: a mark on no fill.
            kit::ActiuneRand marca{u"inrolat"_s, QString(), u"înrolat"_s, QColor(0xFF9E9E9E), true, u"înrolat"_s};
            marca.fond = QColor(Qt::transparent);
            c.actiuni = {marca};
        } else
            c.actiuni = {{u"inroleaza"_s, u"person_add"_s, u"Înrolează"_s, QColor(0xFF1565C0)}};
        randuri.append(std::move(c));
    }
    m_lista->setRanduri(std::move(randuri));
    // The text for an empty list depends on m_cautat: before the first search it explains what to
    // type, afterwards it says that nothing was found and what to check.
    m_lista->arataRanduri(m_cautat ? u"Niciun rezultat pe anul selectat. Verifică anul școlar (sus) sau dacă unitatea are "
                                     u"elevi/cadre în catalog."_s
                                   : u"Scrie un nume (sau lasă gol și apasă lupa) ca să vezi lista."_s);
}

// ---- the screen

BiblioClientiScreen::BiblioClientiScreen(QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()), m_conturi(ApiService::instance())
{
    setObjectName(u"biblioClientiScreen"_s);
    // Qt does not paint a style sheet background on a plain QWidget subclass unless this attribute
    // is set.
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(kit::baraEcran(u"Clienți"_s, this).bara);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 8, 12, 8);
    root->addLayout(corp, 1);

    m_randAn = new QWidget(this);
    auto *ra = new QHBoxLayout(m_randAn);
    ra->setContentsMargins(0, 0, 0, 0);
    ra->addWidget(kit::textSimplu(u"An școlar:"_s, m_randAn, u"color:#757575;"_s));
    m_ani = new QComboBox(m_randAn);
    m_ani->setObjectName(u"anScolar"_s);
    kit::fontLaMarime(m_ani, 13);
    // activated fires only when the user picks an item, so the setCurrentIndex calls in _arataAni
    // and alegeAn do not come back here and start more loads. The type box below relies on the
    // same thing.
    connect(m_ani, &QComboBox::activated, this, &BiblioClientiScreen::alegeAn);
    ra->addWidget(m_ani);
    ra->addStretch(1);
    // Stays hidden until _arataAni has at least one year to offer.
    m_randAn->hide();
    corp->addWidget(m_randAn);

    auto *rand = new QHBoxLayout;
    m_cautare = kit::campCuLupa(this, u"cautareClienti"_s, u"Caută nume / CNP..."_s);
    rand->addWidget(m_cautare, 1);
    m_tip = new QComboBox(this);
    m_tip->setObjectName(u"tipClient"_s);
    m_tip->setPlaceholderText(u"Tip"_s);
    m_tip->addItem(u"Toți"_s, QString());
    m_tip->addItem(u"Elevi"_s, u"elev"_s);
    m_tip->addItem(u"Cadre"_s, u"cadru"_s);
    // With no item selected the box shows its placeholder "Tip". The state then holds an empty
    // type, the same value the "Toți" item carries.
    m_tip->setCurrentIndex(-1);
    connect(m_tip, &QComboBox::activated, this, &BiblioClientiScreen::alegeTip);
    rand->addWidget(m_tip);
    auto *refresh = biblio_ui::butonIcon(u"refresh"_s, QColor(0xFF1565C0), u"Reîncarcă"_s, u"reincarca"_s, 20, this);
    connect(refresh, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    rand->addWidget(refresh);
    corp->addLayout(rand);

    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaClienti"_s);
    m_lista->setAccessibleName(u"Clienți"_s);
    // Enter (or a click) on a reader edits it, as its pencil does.
    const auto editeaza = [this](int rand) { kit::ruleazaFundal(_edit(m_stare.clienti.at(rand), QString())); };
    // A row has a single action, so opening the row and pressing its button share one handler. The
    // row number indexes m_stare.clienti; _load replaces that list and redraws without suspending
    // in between, which keeps the rows and the data in step.
    connect(m_lista, &kit::ListaCarduri::deschide, this, editeaza);
    connect(m_lista, &kit::ListaCarduri::actiune, this, editeaza);
    corp->addWidget(m_lista, 1);
    auto *client = new QPushButton(kit::pictograma(u"person_add"_s, Qt::white, 18), u"Client"_s, this);
    client->setObjectName(u"adaugaClient"_s);
    kit::varianta(client, kit::Varianta::plin);
    connect(client, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaChooser()); });
    corp->addWidget(client, 0, Qt::AlignRight);

    m_timer.setSingleShot(true);
    m_timer.setInterval(350);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(_load()); });
    // textEdited reports typing only, so setting the text from code would not schedule a load.
    connect(m_cautare, &QLineEdit::textEdited, this, [this] { m_timer.start(); });
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_load()); });

    const AuthState &auth = authProvider().state();
    // Without a session the year is 0, which _dinCatalog treats as no year chosen.
    m_stare.idAnScolar = auth.session ? auth.session->idAnScolar : 0;
    _arata();
    // The first load of readers is started from the end of _initAni, so it is not started here as
    // well.
    kit::ruleazaFundal(_initAni());
}

// Fetches the school years, settles which one is selected, then loads the readers. A failure here
// is not reported: the year row stays hidden and the readers are still loaded with the year taken
// from the session.
QCoro::Task<> BiblioClientiScreen::_initAni()
{
    QPointer<BiblioClientiScreen> self(this);
    try {
        const QJsonArray ani = co_await m_conturi.getAniScolari();
        if (!self)
            co_return;
        QList<QJsonObject> lista;
        // Entries that are not JSON objects are skipped, so later code can read fields from each
        // year without checking its type.
        for (const QJsonValue &v : ani)
            if (v.isObject())
                lista.append(v.toObject());
        // The namespace is required: inside the class, the bare name would find the member
        // alegeAn(int) and not this function.
        const AlegereAn alegere = biblioteca::alegeAn(m_stare.idAnScolar, lista);
        m_stare.idAnScolar = alegere.idAnScolar;
        m_stare.ani = alegere.ani;
    } catch (...) {
    }
    // Reached after success and after failure alike. An exception skips the check inside the try
    // block, so the screen's existence has to be tested again before its members are used.
    if (!self)
        co_return;
    _arataAni();
    co_await _load();
}

// Rebuilds the year box from the state. Items are added in the order of m_stare.ani, because
// alegeAn uses the box's index to look up the year there.
void BiblioClientiScreen::_arataAni()
{
    m_ani->clear();
    for (const QJsonObject &an : std::as_const(m_stare.ani)) {
        m_ani->addItem(_anLabel(an), json::looseInt(an.value(u"id_an_scolar"_s)));
        if (json::looseInt(an.value(u"id_an_scolar"_s)) == m_stare.idAnScolar)
            m_ani->setCurrentIndex(m_ani->count() - 1);
    }
    m_randAn->setVisible(!m_stare.ani.isEmpty());
}

// Stores the chosen year's id and reloads. The id is what _dinCatalog hands to the roster dialog.
// An index outside the list, including the -1 of an empty box, changes nothing.
void BiblioClientiScreen::alegeAn(int index)
{
    if (index < 0 || index >= m_stare.ani.size())
        return;
    m_stare.idAnScolar = json::looseInt(m_stare.ani.at(index).value(u"id_an_scolar"_s));
    // Changes nothing when the call comes from the box itself; it keeps the box in step when the
    // method is called from code.
    m_ani->setCurrentIndex(index);
    kit::ruleazaFundal(_load());
}

// Choosing "Toți" yields an empty type, and the box then goes back to index -1 so that it shows
// the placeholder again. A negative index is handled the same way.
void BiblioClientiScreen::alegeTip(int index)
{
    m_stare.tip = index >= 0 ? m_tip->itemData(index).toString() : QString();
    if (m_stare.tip.isEmpty())
        m_tip->setCurrentIndex(-1);
    kit::ruleazaFundal(_load());
}

// Loads the readers for the current text and type. Each call takes a ticket, and only the holder
// of the newest one may touch the state afterwards. If "an" is requested and then "ana", a late
// reply for "an" is dropped, and the indicator stays on until the reply for "ana" arrives.
QCoro::Task<> BiblioClientiScreen::_load()
{
    QPointer<BiblioClientiScreen> self(this);
    const int bilet = m_cerere.porneste();
    m_stare.incarca = true;
    _arata();
    const QString q = m_cautare->text();
    const QString tip = m_stare.tip;
    try {
        QList<QJsonObject> lista = co_await m_api.biblioClienti(q, tip);
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        m_stare.clienti = std::move(lista);
    } catch (...) {
        // An overtaken request fails silently, as its error would concern a query the user has
        // already left. For the current one the earlier rows are kept and come back with the
        // redraw below.
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    m_stare.incarca = false;
    _arata();
}

void BiblioClientiScreen::_arata()
{
    // A reload shows its indicator too, the old rows kept behind it for the reply.
    if (m_stare.incarca)
        return m_lista->arataIncarcare();
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.clienti.size());
    // Every reader offers the same pencil: one list shared by the rows, not one made for each.
    const QList<kit::ActiuneRand> editeaza{{u"editeazaClient"_s, u"edit"_s, u"Editează"_s, QColor(0xFF616161)}};
    for (const QJsonObject &c : std::as_const(m_stare.clienti)) {
        // Only "cadru" gets its own icon and colour; other types, "extern" included, share the
        // person icon in teal.
        const bool cadru = textRand(c, "tip"_L1) == u"cadru";
        kit::RandCard &r = randuri.emplace_back();
        r.id = numar(c, "id_client"_L1);
        r.icon = cadru ? u"badge"_s : u"person"_s;
        r.culoareIcon = cadru ? kMovClienti : kTealClienti;
        r.titlu = textRand(c, "nume_complet"_L1);
        r.subtitlu = subtitluClient(c);
        r.actiuni = editeaza;
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Niciun client. Apasă „Client\" → din catalog sau manual."_s);
}

// Opens the form for an existing reader, or for a new one when client is empty, and reloads after
// a save. The type preselected is the record's own, else the tip argument, else "elev": a new
// reader with tip "extern" starts on Extern, while a record without a type opened from the list
// starts on Elev.
QCoro::Task<> BiblioClientiScreen::_edit(std::optional<QJsonObject> client, QString tip)
{
    QPointer<BiblioClientiScreen> self(this);
    QString kind = client ? json::text(*client, u"tip") : QString();
    if (kind.isEmpty())
        kind = tip.isEmpty() ? u"elev"_s : tip;
    auto *d = new kit::DialogSalvare(client ? u"Editează client"_s : u"Client nou"_s, 420, this);
    d->setObjectName(u"formularClient"_s);
    // The button is found by its object name; if there is none, the dialog simply keeps its own
    // wording.
    if (auto *anuleaza = d->findChild<QPushButton *>(u"anuleaza"_s))
        anuleaza->setText(u"Renunță"_s);
    auto *form = new QFormLayout;
    auto *tipuri = new QComboBox(d);
    tipuri->setObjectName(u"tip"_s);
    tipuri->addItem(u"Elev"_s, u"elev"_s);
    tipuri->addItem(u"Cadru"_s, u"cadru"_s);
    tipuri->addItem(u"Extern"_s, u"extern"_s);
    // findData returns -1 for a type that is not in the box, and qMax turns that into 0, so such a
    // record opens as Elev.
    tipuri->setCurrentIndex(qMax(0, tipuri->findData(kind)));
    form->addRow(u"Tip"_s, tipuri);
    const std::pair<const char16_t *, const char16_t *> campuri[] = {{u"nume", u"Nume"},       {u"prenume", u"Prenume"},
                                                                     {u"cnp", u"CNP"},         {u"email", u"Email"},
                                                                     {u"telefon", u"Telefon"}, {u"adresa", u"Adresă"}};
    // Pairs each JSON key with its field. The save walks this list, so a field added to campuri is
    // shown, prefilled and sent without further changes.
    QList<std::pair<QString, QLineEdit *>> edituri;
    for (const auto &[cheie, eticheta] : campuri) {
        const QString k = QString::fromUtf16(cheie);
        auto *e = new QLineEdit(client ? json::text(*client, k) : QString(), d);
        e->setObjectName(k);
        form->addRow(QString::fromUtf16(eticheta), e);
        edituri.append({k, e});
    }
    d->continut()->addLayout(form);
    // Lets the save lambda capture the service itself and not the screen, so saving does not touch
    // this. A coroutine lambda keeps its captures in the lambda object, not in its frame, so that
    // object must stay alive until the save ends.
    ApiBiblioteca &api = m_api;
    const std::optional<int> id = client ? std::optional<int>(numar(*client, u"id_client"_s)) : std::nullopt;
    // The form stays open until the server accepts; a refusal shows inside it.
    d->setSalvare([&api, id, tipuri, edituri]() -> QCoro::Task<> {
        QJsonObject corp;
        // A new reader's body has no id_client at all, which is how it differs from an edit.
        if (id)
            corp.insert(u"id_client"_s, *id);
        const QString t = tipuri->currentData().toString();
        corp.insert(u"tip"_s, t.isEmpty() ? u"elev"_s : t);
        // The fields are sent trimmed, and blank ones go as empty strings, so clearing a field
        // reaches the server.
        for (const auto &[cheie, e] : edituri)
            corp.insert(cheie, e->text().trimmed());
        co_await api.biblioClientSave(corp);
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(d->butonSalveaza());
    const int rezultat = co_await kit::raspunsDialogEliberat(d);
    // Cancelling leaves the list as it was. The screen may have been destroyed while the form was
    // open, hence the test of self.
    if (self && rezultat == QDialog::Accepted)
        co_await _load();
}

// Asks where the new reader comes from and passes the chosen key on as the reader's type. Closing
// the dialog without a choice leaves ales empty, and nothing more happens.
QCoro::Task<> BiblioClientiScreen::_adaugaChooser()
{
    QPointer<BiblioClientiScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"adaugaCititor"_s);
    d->setWindowTitle(u"Adaugă cititor"_s);
    auto *l = new QVBoxLayout(d);
    QLabel *antet = kit::textSimplu(u"Adaugă cititor"_s, d);
    kit::fontLaMarime(antet, 16, kit::Greutate::bold);
    l->addWidget(antet);
    QString ales;
    const std::tuple<const char16_t *, const char16_t *, const char16_t *, QColor, const char16_t *> alegeri[] = {
        {u"Elev din catalog", u"Caută și selectează din lista unității", u"person", kTealClienti, u"elev"},
        {u"Cadru din catalog", u"Caută și selectează din lista unității", u"badge", kMovClienti, u"cadru"},
        {u"Extern (manual)", u"Persoană din afara unității", u"person_add", QColor(0xFF757575), u"extern"}};
    for (const auto &[titlu, sub, icon, culoare, cheie] : alegeri) {
        auto *card = new kit::CardClic(d);
        card->setObjectName(u"alege_"_s + QString::fromUtf16(cheie));
        card->setCursor(Qt::PointingHandCursor);
        auto *cl = new QHBoxLayout(card);
        cl->addWidget(iconClienti(QString::fromUtf16(icon), culoare, card));
        auto *texte = new QVBoxLayout;
        texte->addWidget(kit::textSimplu(QString::fromUtf16(titlu), card, u"font-weight:bold;"_s));
        texte->addWidget(kit::textSimplu(QString::fromUtf16(sub), card, u"color:#757575;font-size:9pt;"_s));
        cl->addLayout(texte, 1);
        const QString k = QString::fromUtf16(cheie);
        // ales is captured by reference, which holds because it lives in this coroutine's frame,
        // suspended while the dialog is open. It has to be set before accept(), since accept()
        // ends the wait and the value is read next.
        card->onClick = [d, &ales, k] {
            ales = k;
            d->accept();
        };
        l->addWidget(card);
    }
    co_await kit::raspunsDialogEliberat(d);
    if (!self || ales.isEmpty())
        co_return;
    // Someone from outside the school is not looked up in the catalogue, so "extern" goes straight
    // to the form; the other two keys open the roster search.
    if (ales == u"extern")
        co_await _edit(std::nullopt, ales);
    else
        co_await _dinCatalog(ales);
}

// Opens the roster dialog for one kind of person, then reports the enrolment and reloads. It needs
// a positive year id, because the dialog searches and enrols within that year; otherwise it asks
// the user to select one and stops.
QCoro::Task<> BiblioClientiScreen::_dinCatalog(QString tip)
{
    QPointer<BiblioClientiScreen> self(this);
    if (m_stare.idAnScolar <= 0) {
        biblio_ui::_snack(this, u"Selectează anul școlar (sus)."_s, kRosuStandard);
        co_return;
    }
    auto *d = new DialogRosterBiblio(m_api, tip, m_stare.idAnScolar, this);
    QString inrolat;
    // A separate flag, so that a person whose name comes back empty still counts as enrolled and
    // still triggers the reload.
    bool aInrolat = false;
    // The captured locals live in this coroutine's frame, so they are valid only until it ends.
    // The dialog emits the signal just before it accepts, while this coroutine is still waiting
    // below.
    connect(d, &DialogRosterBiblio::inrolat, this, [&inrolat, &aInrolat](const QString &nume) {
        inrolat = nume;
        aInrolat = true;
    });
    co_await kit::raspunsDialogEliberat(d);
    if (!self || !aInrolat)
        co_return;
    biblio_ui::_snack(this, u"„"_s + inrolat + u"\" înrolat în bibliotecă."_s, kVerde);
    co_await _load();
}
