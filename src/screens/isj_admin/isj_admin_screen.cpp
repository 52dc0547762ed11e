/*
 * Shows the accounts in a searchable table with one tick per switch, and creates or edits an
 * account in a modal form. The screen's fields are the state: a handler changes them and calls
 * _redeseneaza, which works out rows, messages and visibility again from them. The account list
 * arrives through _incarca, at first display, on request and after the form has saved; a tick is
 * saved by _comuta, which then patches the one account in place. The form checks its fields, sends
 * them and leaves an id and a message, which _formular reads once the dialog is done. The
 * coroutines hold a QPointer to their own widget and test it after each wait, since the widget may
 * be destroyed meanwhile.
 */
#include "screens/isj_admin/isj_admin_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tabel_bife.h"
#include "widgets/tema.h"
#include "widgets/prima_afisare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kHintConturi = "color:#757575;font-size:12px;";

// Plain text is forced because a QLabel otherwise guesses the format, and an account name or an
// error message that looks like markup would be rendered instead of shown as written.
QLabel *etichetaConturi(const QString &text, QWidget *parent, const QString &stil = {})
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

// A row's handler may still run when its view is replaced.
void golesteConturi(QVBoxLayout *layout, QPointer<QWidget> &vechi, QWidget *nou)
{
    kit::goleste(layout);
    // The new widget may be null: nothing is added then, and the caller's pointer becomes null
    // too.
    vechi = nou;
    if (nou)
        layout->addWidget(nou);
}

// Columns 0 and 1 hold the user name and the full name, so a tick's column less 2 is its index in
// comutatoareConturi: column 2 gives "valid", column 5 gives "conta". A column added before the
// ticks must raise this number.
constexpr int kPrimaBifaConturi = 2;

// "valid", then the rights in the order of `isj_admin::drepturi()`.
const QStringList &comutatoareConturi()
{
    // These strings are also the field names that _comuta writes into the account's JSON object,
    // and their order must match the tick columns of the table.
    static const QStringList chei{u"valid"_s, u"mru"_s, u"curriculum"_s, u"conta"_s};
    return chei;
}

} // namespace

// Builds the band for both outcomes; the screen uses it above the table and under a row, the form
// uses it for its errors. The parent owns the widget, and callers may still change its margins or
// object name.
QWidget *_MesajActiune(const QString &text, bool ok, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"mesajActiune"_s);
    w->setProperty("ok", ok);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    const QColor culoare(ok ? u"#2E7D32"_s : u"#B71C1C"_s);
    auto *icon = new QLabel(w);
    icon->setPixmap(kit::pixmapPictograma(ok ? u"check_circle"_s : u"error"_s, culoare, 18));
    l->addWidget(icon);
    auto *t = etichetaConturi(text, w, u"color:%1;"_s.arg(culoare.name()));
    t->setObjectName(u"mesajActiuneText"_s);
    kit::fontLaMarime(t, 12.5);
    t->setWordWrap(true);
    // The text takes all the width beside the icon, so a long message wraps instead of being
    // squeezed.
    l->addWidget(t, 1);
    return w;
}

// Creates the widgets once, for all states; which of them show is left to _redeseneaza, first
// called on the last line, when all of them exist.
IsjAdminScreen::IsjAdminScreen(QWidget *parent) : QWidget(parent)
{
    // The load is registered here, not called: _incarca runs at once up to its first wait, and its
    // _redeseneaza would touch widgets this constructor has not created yet.
    kit::laPrimaAfisare(this, [this] { _incarca(); });
    setObjectName(u"IsjAdminScreen"_s);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    auto *sus = new QHBoxLayout;
    m_cauta = new QLineEdit(this);
    m_cauta->setObjectName(u"cautaCont"_s);
    m_cauta->setPlaceholderText(u"Caută după utilizator sau nume"_s);
    m_cauta->setFixedWidth(320);
    m_cauta->setClearButtonEnabled(true);
    connect(m_cauta, &QLineEdit::textChanged, this, [this] { _redeseneaza(); });
    sus->addWidget(m_cauta);
    sus->addSpacing(12);
    sus->addWidget(new QLabel(u"Arată: "_s, this));
    m_filtru = new QComboBox(this);
    m_filtru->setObjectName(u"filtruConturi"_s);
    // The filter travels as item data, which _redeseneaza reads back, so the texts may change
    // freely. This entry must stay first, though: _formular selects index 0 to show all accounts.
    m_filtru->addItem(u"toate conturile"_s, int(isj_admin::Filtru::toate));
    m_filtru->addItem(u"cu acces la MRU, Curriculum sau Contabilitate"_s, int(isj_admin::Filtru::cuAcces));
    m_filtru->addItem(u"conturile invalide"_s, int(isj_admin::Filtru::invalide));
    // Connected only after the items are in: the first item added to an empty combo box moves the
    // index from -1 to 0 and emits this signal, and _redeseneaza would then use the table before
    // it exists.
    connect(m_filtru, &QComboBox::currentIndexChanged, this, [this] { _redeseneaza(); });
    sus->addWidget(m_filtru);
    m_reincarca = new QToolButton(this);
    m_reincarca->setObjectName(u"reincarcaConturi"_s);
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAutoRaise(true);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, QColor(u"#1565C0"_s), 20));
    connect(m_reincarca, &QToolButton::clicked, this, [this] { _incarca(); });
    sus->addWidget(m_reincarca);
    sus->addStretch(1);
    m_nou = new QPushButton(kit::pictograma(u"person_add"_s, QColor(u"#1565C0"_s), 18), u"Utilizator nou"_s, this);
    m_nou->setObjectName(u"isj_admin_nou"_s);
    connect(m_nou, &QPushButton::clicked, this, [this] { _formular(std::nullopt); });
    sus->addWidget(m_nou);
    col->addLayout(sus);
    auto *intro = etichetaConturi(
        u"Conturile din aplicațiile Calvero ale inspectoratului. Bifele dau accesul la logarea „Inspectorat școlar” "
        "din VERIDAN3 (Serviciul MRU, Curriculum, Contabilitate) și la aplicațiile Calvero respective; „Valid” "
        "debifat oprește orice logare. Conturile nu se șterg."_s,
        this, QLatin1String(kHintConturi));
    intro->setWordWrap(true);
    col->addWidget(intro);
    m_mesajSus = new QVBoxLayout;
    col->addLayout(m_mesajSus);
    auto *eroare = new QHBoxLayout;
    m_eroareText = etichetaConturi(QString(), this, u"color:#B71C1C;"_s);
    m_eroareText->setObjectName(u"eroareConturi"_s);
    m_eroareText->setWordWrap(true);
    eroare->addWidget(m_eroareText, 1);
    m_incearca = new QPushButton(u"Încearcă din nou"_s, this);
    m_incearca->setObjectName(u"incearcaDinNou"_s);
    m_incearca->setFlat(true);
    connect(m_incearca, &QPushButton::clicked, this, [this] { _incarca(); });
    eroare->addWidget(m_incearca);
    col->addLayout(eroare);
    m_asteptare = kit::paginaIncarcare(this);
    col->addWidget(m_asteptare, 1);
    // The seven columns are matched by position in two places: _redeseneaza appends the cells of a
    // row in this order, and the tick handler below turns a column number into a switch key.
    m_tabel = new kit::TabelBife({{u"Utilizator"_s, 0},
                                  {u"Nume și prenume"_s, 260},
                                  {u"Valid"_s, 100, Qt::AlignHCenter, true},
                                  {u"MRU"_s, 100, Qt::AlignHCenter, true},
                                  {u"Curriculum"_s, 100, Qt::AlignHCenter, true},
                                  {u"Contabilitate"_s, 100, Qt::AlignHCenter, true},
                                  {QString(), 120, Qt::AlignHCenter, false, {}, true}},
                                 this);
    m_tabel->setObjectName(u"tabelConturi"_s);
    m_tabel->setAccessibleName(u"Conturi"_s);
    m_tabel->verticalHeader()->setDefaultSectionSize(48);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:600;padding:6px 12px;"_s));
    // A row number is an index into m_vizibile, which _redeseneaza fills together with the table's
    // rows; the size test drops a number that no longer fits the list.
    connect(m_tabel, &kit::TabelBife::bifaCeruta, this, [this](int rand, int coloana, bool bifat) {
        if (rand < m_vizibile.size())
            _comuta(m_vizibile.at(rand).obiect, comutatoareConturi().at(coloana - kPrimaBifaConturi), bifat);
    });
    // Serves both ways of opening an account. A row whose save is still running is refused,
    // because the form would start from values that are about to change.
    const auto modifica = [this](int rand) {
        if (rand < m_vizibile.size() && !m_salvare.contains(m_vizibile.at(rand).id))
            _formular(m_vizibile.at(rand).obiect);
    };
    connect(m_tabel, &kit::TabelBife::deschide, this, modifica);
    connect(m_tabel, &kit::TabelBife::legatura, this, modifica);
    col->addWidget(m_tabel, 1);
    m_niciunCont = etichetaConturi(u"Niciun cont nu corespunde căutării."_s, this, QLatin1String(kHintConturi));
    m_niciunCont->setObjectName(u"niciunCont"_s);
    col->addWidget(m_niciunCont);
    m_subsol = etichetaConturi(QString(), this, QLatin1String(kHintConturi));
    m_subsol->setObjectName(u"subsolConturi"_s);
    col->addWidget(m_subsol);
    // Takes up the free height when neither the table nor the waiting page is shown, so the error
    // text stays at the top.
    m_gol = new QWidget(this);
    col->addWidget(m_gol, 1);
    _redeseneaza();
}

IsjAdminScreen::~IsjAdminScreen() = default;

// Loads the whole list. The previous one is not dropped first, so during a reload the table stays
// in view, and if the request fails the error appears above the old rows. An error of an earlier
// try is cleared at the start, which on a first load brings the waiting page back.
QCoro::Task<> IsjAdminScreen::_incarca()
{
    QPointer<IsjAdminScreen> self(this);
    m_incarca = true;
    m_eroare.clear();
    _redeseneaza();
    try {
        QCoro::Task<QList<QJsonObject>> cerere = ApiService::instance().isjAdminUtilizatori();
        const QList<QJsonObject> conturi = co_await std::move(cerere);
        if (!self)
            co_return;
        m_conturi = isj_admin::citesteConturi(conturi);
        // The counts cover the whole list, not the filtered rows, and must be renewed whenever
        // m_conturi changes, or the footer would show old numbers.
        m_numaratori = isj_admin::numara(*m_conturi);
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = isj_admin::mesaj(std::current_exception());
    }
    // Success and failure both end here, so the reload button, disabled while m_incarca is set,
    // becomes usable again in either case.
    m_incarca = false;
    _redeseneaza();
}

// Saves one switch of one account. The account is taken by value because the caller passes an
// element of m_vizibile, a list that the redraws in here replace while the coroutine still needs
// the object.
QCoro::Task<> IsjAdminScreen::_comuta(QJsonObject cont, QString cheie, bool valoare)
{
    QPointer<IsjAdminScreen> self(this);
    // Only turning "valid" off asks first, as it stops the account from logging in; turning it on
    // and changing the rights go straight to the save.
    if (cheie == u"valid" && !valoare) {
        QString titlu = u"Cont invalid"_s;
        QString text = isj_admin::intrebareInvalid(cont);
        QString buton = u"Fă-l invalid"_s;
        const bool da = co_await kit::confirmaActiune(this, std::move(titlu), std::move(text), std::move(buton), true);
        if (!self)
            co_return;
        if (!da) {
            // After a refusal nothing has changed in m_conturi, so rebuilding the rows from it
            // shows the account as valid again.
            _redeseneaza();
            co_return;
        }
    }
    const int id = isj_admin::idCont(cont);
    // The set holds ids, not row numbers, since a search or filter may move the row during the
    // save. Only this account's cells are locked, so saves of several accounts can run side by
    // side.
    m_salvare.insert(id);
    m_mesaj.idRand.reset();
    _redeseneaza();
    try {
        QJsonObject corp = isj_admin::corpComutare(cont, cheie, valoare);
        co_await ApiService::instance().isjAdminSalveaza(std::move(corp));
        if (!self)
            co_return;
        // The list may have been reloaded during the wait, so the account is looked up again by
        // id; if it is gone, nothing is patched.
        if (m_conturi) {
            for (isj_admin::ContIsj &c : *m_conturi)
                if (c.id == id) {
                    // The object gets the switch as 1 or 0 and is then read again, so that the
                    // fields derived from it agree: unticking "mru" stores 0, and citesteCont
                    // renews the rights the table draws.
                    c.obiect.insert(cheie, valoare ? 1 : 0);
                    c = isj_admin::citesteCont(c.obiect);
                }
            m_numaratori = isj_admin::numara(*m_conturi);
        }
        m_mesaj = {isj_admin::mesajComutare(cont, cheie, valoare), true, id};
    } catch (...) {
        if (!self)
            co_return;
        // Several switches may fail at once: each failure names its account.
        m_mesaj = {json::text(cont, u"userul2") + u": "_s + isj_admin::mesaj(std::current_exception()), false, id};
    }
    // Reached after success and failure alike. A failed save has left m_conturi untouched, so the
    // redraw shows the tick as it was before the click.
    m_salvare.remove(id);
    _redeseneaza();
}

// Opens the form, empty for nullopt or filled from the given account, and waits until it is done.
// A form left without saving has no result, and then nothing is reloaded.
QCoro::Task<> IsjAdminScreen::_formular(std::optional<QJsonObject> cont)
{
    QPointer<IsjAdminScreen> self(this);
    m_mesaj.idRand.reset();
    _redeseneaza();
    const bool nou = !cont.has_value();
    auto *dialog = new _FormularUtilizatorIsj(std::move(cont), this);
    // The dialog is a child of the screen and dies with it, so after the wait it may be gone; the
    // pointer tells, and the result is copied out before the dialog is scheduled for deletion.
    QPointer<_FormularUtilizatorIsj> d(dialog);
    co_await kit::raspunsDialog(dialog);
    const std::optional<std::pair<int, QString>> r = d ? d->rezultat() : std::nullopt;
    if (d)
        d->deleteLater();
    if (!self || !r)
        co_return;
    // The list is fetched again rather than patched, so that a new account appears in it and an
    // edited one shows what the server holds.
    co_await _incarca();
    if (!self)
        co_return;
    if (nou) {
        // A search text or a filter still in force could hide the account just created, so both
        // are reset. Its message carries no row id and goes above the table, while that of an
        // edited account goes under its row.
        m_cauta->clear();
        m_filtru->setCurrentIndex(0);
        m_mesaj = {r->second, true, std::nullopt};
    } else {
        m_mesaj = {r->second, true, r->first};
    }
    _redeseneaza();
}

QWidget *IsjAdminScreen::_mesajActiune(QWidget *parent) const
{
    return _MesajActiune(m_mesaj.text, m_mesaj.ok, parent);
}

// Brings all widgets in line with the fields, and may be called at any time after construction.
// m_vizibile has to be computed before the footer, the empty-list hint and the rows, which are all
// built from it.
void IsjAdminScreen::_redeseneaza()
{
    m_reincarca->setEnabled(!m_incarca);
    m_nou->setEnabled(m_conturi.has_value());
    // Only a message without a row id belongs here; one with an id is placed under its row at the
    // end.
    golesteConturi(m_mesajSus, m_mesajSusW,
                   !m_mesaj.text.isEmpty() && !m_mesaj.idRand ? _mesajActiune(this) : nullptr);

    m_eroareText->setVisible(!m_eroare.isEmpty());
    m_eroareText->setText(m_eroare);
    m_incearca->setVisible(!m_eroare.isEmpty());
    m_incearca->setEnabled(!m_incarca);
    // Three states follow from two fields: no list and no error shows the waiting page, no list
    // with an error shows the filler below the error, and a list shows the table, even when a
    // later reload has failed.
    m_asteptare->setVisible(!m_conturi && m_eroare.isEmpty());
    m_gol->setVisible(!m_conturi && !m_eroare.isEmpty());
    m_vizibile = m_conturi ? isj_admin::vizibile(*m_conturi, m_cauta->text(),
                                                 isj_admin::Filtru(m_filtru->currentData().toInt()))
                           : QList<isj_admin::ContIsj>();
    m_tabel->setVisible(m_conturi.has_value());
    m_niciunCont->setVisible(m_conturi && m_vizibile.isEmpty());
    m_subsol->setVisible(m_conturi.has_value());
    if (m_conturi)
        m_subsol->setText(isj_admin::subsol(m_vizibile.size(), m_numaratori));
    QList<kit::RandBife> randuri;
    randuri.reserve(m_vizibile.size());
    for (const isj_admin::ContIsj &c : std::as_const(m_vizibile)) {
        const int id = c.id;
        const bool valid = c.valid;
        const bool admin = c.admin;
        const bool seSalveaza = m_salvare.contains(id);
        QString numeComplet = c.nume;
        // The substitute name is put in the row only; the account itself keeps its empty name.
        if (numeComplet.isEmpty() && admin)
            numeComplet = u"Administrator ISJ"_s;
        kit::RandBife r;
        r.id = id;
        r.celule.reserve(2 + comutatoareConturi().size() + 1);
        kit::CelulaBife utilizator{c.utilizator, false, false, false, {}, c.contact};
        utilizator.semiBold = true;
        utilizator.icoanaInainte = admin ? u"shield"_s : u"person"_s;
        utilizator.culoareIcoana = valid ? QColor(0xFF1565C0) : QColor(0xFF9E9E9E);
        r.celule.append(std::move(utilizator));
        r.celule.append(kit::CelulaBife{std::move(numeComplet)});
        for (qsizetype k = 0; k < comutatoareConturi().size(); ++k) {
            const bool eValid = k == 0;
            kit::CelulaBife b;
            // Tick 0 is "valid" and ticks 1 to 3 read the rights 0 to 2, so for k = 2,
            // "curriculum", the value is drept[1].
            b.bifat = eValid ? valid : c.drept[k - 1];
            // The administrator's "valid" tick is locked for good, but its rights can still be
            // switched. During a save all ticks of the row are locked.
            b.blocata = seSalveaza || (admin && eValid);
            b.inLucru = seSalveaza;
            if (admin && eValid)
                b.tooltip = u"Contul „admin” rămâne valid."_s;
            r.celule.append(b);
        }
        kit::CelulaBife actiune{u"Modifică"_s};
        actiune.inLucru = seSalveaza;
        actiune.blocata = seSalveaza;
        r.celule.append(std::move(actiune));
        if (!valid)
            r.culoareText = QColor(0x9E, 0x9E, 0x9E);
        randuri.append(std::move(r));
    }
    m_tabel->setRanduri(std::move(randuri));
    // A row's outcome stands under its own row, in line with its texts.
    QWidget *subRand = nullptr;
    if (!m_mesaj.text.isEmpty() && m_mesaj.idRand) {
        subRand = _mesajActiune(m_tabel);
        subRand->layout()->setContentsMargins(12, 0, 12, 6);
    }
    // The band is tied to the account's id, the same value as the row's id, not to a position.
    // Without a row message an invalid QVariant is passed, with a null widget.
    m_tabel->setSubRand(m_mesaj.idRand ? QVariant(*m_mesaj.idRand) : QVariant(), subRand);
}

// ---- the form

_FormularUtilizatorIsj::_FormularUtilizatorIsj(std::optional<QJsonObject> cont, QWidget *parent)
    : QDialog(parent), m_c(cont.value_or(QJsonObject{})), m_nou(!cont), m_admin(isj_admin::esteAdmin(m_c))
{
    // For a new account m_c is an empty object; m_nou, not the content of m_c, tells the two uses
    // of the form apart.
    setObjectName(u"formularUtilizatorIsj"_s);
    setModal(true);
    setWindowTitle(m_nou ? u"Utilizator ISJ nou"_s : u"Modifică contul „"_s + json::text(m_c, u"userul2") + u"”"_s);
    setFixedWidth(520);
    auto *exterior = new QVBoxLayout(this);
    // Only the fields scroll: the buttons are added to the outer layout, so they stay in view when
    // the fields need more than the window's height.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *col = new QVBoxLayout(pagina);
    // Returns the block to be laid out together with its input. The last argument adds the hint
    // line even when its text is empty, to keep two neighbouring blocks equally high.
    const auto camp = [&](const QString &nume, const QString &eticheta, const QString &valoare, QWidget *in,
                          const QString &ajutor = {}, bool cuAjutor = false) {
        auto *w = new QWidget(in);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(etichetaConturi(eticheta, w));
        auto *e = new QLineEdit(valoare, w);
        e->setObjectName(nume);
        l->addWidget(e);
        if (!ajutor.isEmpty() || cuAjutor)
            l->addWidget(etichetaConturi(ajutor, w, QLatin1String(kHintConturi)));
        return std::pair<QWidget *, QLineEdit *>{w, e};
    };
    auto [wUser, user] = camp(u"isj_user"_s, u"Utilizator (de regulă adresa de e-mail instituțională)"_s,
                              json::text(m_c, u"userul2"), pagina,
                              m_admin ? u"Contul „admin” nu se redenumește."_s : QString());
    m_user = user;
    m_user->setEnabled(!m_admin);
    col->addWidget(wUser);
    auto *r1 = new QHBoxLayout;
    auto [wNume, nume] = camp(u"isj_nume"_s, u"Nume"_s, json::text(m_c, u"numele"), pagina);
    auto [wPrenume, prenume] = camp(u"isj_prenume"_s, u"Prenume"_s, json::text(m_c, u"prenumele"), pagina);
    m_nume = nume;
    m_prenume = prenume;
    r1->addWidget(wNume);
    r1->addWidget(wPrenume);
    col->addLayout(r1);
    auto *r2 = new QHBoxLayout;
    auto [wTel, tel] = camp(u"isj_telefon"_s, u"Telefon (opțional)"_s, json::text(m_c, u"telefon"), pagina);
    auto [wEmail, email] = camp(u"isj_email"_s, u"E-mail (opțional)"_s, json::text(m_c, u"email"), pagina);
    m_telefon = tel;
    // Refuses anything but digits while typing, and more than 15 of them; the lower bound of 0
    // lets the optional field stay empty.
    m_telefon->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,15}"_s), m_telefon));
    m_email = email;
    r2->addWidget(wTel);
    r2->addWidget(wEmail);
    col->addLayout(r2);
    auto *r3 = new QHBoxLayout;
    auto [wParola, parola] = camp(u"isj_parola"_s,
                                  m_nou ? u"Parola (cel puțin 6 caractere)"_s : u"Parolă nouă (opțional)"_s, QString(),
                                  pagina, m_nou ? QString() : u"Lăsați gol ca să rămână parola de acum."_s);
    // When editing, the password beside it has a hint below, so this block gets an empty one and
    // the two inputs stay level. A new account has neither.
    auto [wConf, confirmare] =
        camp(u"isj_confirmare"_s, u"Scrieți din nou parola"_s, QString(), pagina, QString(), !m_nou);
    m_parola = parola;
    m_confirmare = confirmare;
    for (QLineEdit *e : {m_parola, m_confirmare})
        e->setEchoMode(QLineEdit::Password);
    r3->addWidget(wParola);
    r3->addWidget(wConf);
    m_arata = new QToolButton(pagina);
    m_arata->setObjectName(u"isj_arata_parola"_s);
    m_arata->setAutoRaise(true);
    m_arata->setCheckable(true);
    m_arata->setToolTip(u"Arată parola"_s);
    m_arata->setIcon(kit::pictograma(u"visibility"_s, QColor(u"#546E7A"_s), 20));
    // One button switches both fields, so the password and its repetition are shown or hidden
    // together.
    connect(m_arata, &QToolButton::toggled, this, [this](bool arata) {
        for (QLineEdit *e : {m_parola, m_confirmare})
            e->setEchoMode(arata ? QLineEdit::Normal : QLineEdit::Password);
        m_arata->setToolTip(arata ? u"Ascunde parola"_s : u"Arată parola"_s);
        m_arata->setIcon(
            kit::pictograma(arata ? u"visibility_off"_s : u"visibility"_s, QColor(u"#546E7A"_s), 20));
    });
    r3->addWidget(m_arata, 0, Qt::AlignVCenter);
    col->addLayout(r3);
    col->addWidget(etichetaConturi(u"Acces"_s, pagina, u"font-weight:bold;"_s));
    const std::pair<QString, QString> bife[] = {{u"valid"_s, u"Valid"_s},
                                                {u"mru"_s, u"Serviciul MRU"_s},
                                                {u"curriculum"_s, u"Curriculum"_s},
                                                {u"conta"_s, u"Contabilitate"_s}};
    for (const auto &[cheie, text] : bife) {
        auto *b = new QCheckBox(text, pagina);
        b->setObjectName(u"isj_bifa_"_s + cheie);
        // A new account starts as valid; the other ticks, and those of an existing account, come
        // from its object.
        b->setChecked(cheie == u"valid" && m_nou ? true : isj_admin::pornit(m_c, cheie));
        // _salveaza fetches the boxes by these four keys and uses the pointers directly, so a key
        // renamed or removed here must change there too, or it would call a null pointer.
        m_bife.insert(cheie, b);
        col->addWidget(b);
        if (cheie == u"valid") {
            b->setEnabled(!m_admin);
            col->addWidget(etichetaConturi(m_admin ? u"Contul „admin” rămâne valid."_s
                                                   : u"Debifat: contul nu se mai poate loga nicăieri (nu se șterge)."_s,
                                           pagina, QLatin1String(kHintConturi)));
        }
    }
    m_eroareLoc = new QVBoxLayout;
    col->addLayout(m_eroareLoc);
    col->addStretch(1);
    scroll->setWidget(pagina);
    exterior->addWidget(scroll, 1);
    QDialogButtonBox *butoane = kit::subsolDialog(this, exterior);
    m_renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"isj_renunta"_s);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    m_salveazaB = kit::butonSubsol(butoane, m_nou ? u"Creează contul"_s : u"Salvează"_s, QDialogButtonBox::AcceptRole,
                                   u"isj_salveaza"_s);
    connect(m_salveazaB, &QPushButton::clicked, this, [this] { _salveaza(); });
    resize(520, 620);
    if (m_nou)
        m_user->setFocus();
    // Showing the password changes nothing of the account.
    kit::farGarda(m_arata);
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveazaB);
}

_FormularUtilizatorIsj::~_FormularUtilizatorIsj() = default;

// QDialog's accept and reject both end in done, so clearing here covers a successful save as well
// as leaving the form.
void _FormularUtilizatorIsj::done(int r)
{
    // The passwords do not outlive the form.
    m_parola->clear();
    m_confirmare->clear();
    QDialog::done(r);
}

// Shows m_eroare, or removes the earlier band when it is empty, and sets both buttons from
// m_ocupat. Both fields must therefore be set before the call.
void _FormularUtilizatorIsj::_arataEroare()
{
    QWidget *eroare = m_eroare.isEmpty() ? nullptr : _MesajActiune(m_eroare, false, this);
    if (eroare)
        eroare->setObjectName(u"isj_eroare"_s);
    golesteConturi(m_eroareLoc, m_eroareW, eroare);
    m_renunta->setEnabled(!m_ocupat);
    m_salveazaB->setEnabled(!m_ocupat);
}

QCoro::Task<> _FormularUtilizatorIsj::_salveaza()
{
    QPointer<_FormularUtilizatorIsj> self(this);
    // Refuses a second save while one is waiting for its answer, which for a new account could
    // otherwise send it twice.
    if (m_ocupat)
        co_return;
    // A copy of the fields is taken up front: the check, the request and the later message all use
    // it, so they describe the same values whatever happens to the inputs during the wait.
    isj_admin::Formular f;
    f.nou = m_nou;
    f.cont = m_c;
    f.utilizator = m_user->text();
    f.nume = m_nume->text();
    f.prenume = m_prenume->text();
    f.telefon = m_telefon->text();
    f.email = m_email->text();
    f.parola = m_parola->text();
    f.confirmare = m_confirmare->text();
    f.valid = m_bife.value(u"valid"_s)->isChecked();
    f.mru = m_bife.value(u"mru"_s)->isChecked();
    f.curriculum = m_bife.value(u"curriculum"_s)->isChecked();
    f.conta = m_bife.value(u"conta"_s)->isChecked();
    // The check runs before m_ocupat is set, so a rejected form sends nothing and can be corrected
    // at once.
    if (const std::optional<QString> eroare = isj_admin::verifica(f)) {
        m_eroare = *eroare;
        _arataEroare();
        co_return;
    }
    m_ocupat = true;
    m_eroare.clear();
    _arataEroare();
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        QJsonObject corp = isj_admin::corpFormular(f);
        const int id = co_await ApiService::instance().isjAdminSalveaza(std::move(corp));
        if (!self)
            co_return;
        // The result has to be stored before accept, because closing the dialog lets _formular go
        // on, and it takes a missing result for a cancelled form.
        m_rezultat = std::pair<int, QString>{id, isj_admin::mesajFormular(f)};
        m_ocupat = false;
        accept();
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        m_eroare = isj_admin::mesaj(std::current_exception());
    }
    // Only a failed request gets here. The dialog stays open with what was typed, the passwords
    // included, and its buttons work again for another try.
    m_ocupat = false;
    _arataEroare();
}
