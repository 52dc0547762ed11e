/*
 * Three screens for the people and companies who pay for canteen meals: a searchable list, a pupil
 * picker and the payer form. The list makes each card while the reply is being read, then swaps
 * records and cards in together, so a row number points to the same payer in both. A row or the
 * new button opens the form, and the callback given with it loads the list again. The form fetches
 * the linked pupils of an existing payer, takes further ones from the picker and sends fields and
 * pupils as one body. Each screen changes its `m_stare` first and then redraws from it.
 */
#include "screens/cantina/cantina_clienti_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kTealClient(0x00, 0x96, 0x88);
const QColor kIndigoClient(0x3F, 0x51, 0xB5);
const QColor kGriIconClient(0x61, 0x61, 0x61);


QLabel *pictogramaClienti(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    return l;
}

// Gives a dash when the text is empty, so a question or a pupil row doesn't show a blank where the
// name belongs.
QString textSauLiniuta(const QJsonObject &o, const QString &cheie)
{
    const QString t = json::text(o, cheie);
    return t.isEmpty() ? u"—"_s : t;
}

// Turns one server record into a list card: indigo with a building for a company, teal with a
// person otherwise.
kit::RandCard cardClient(const QJsonObject &inregistrare)
{
    // One button list shared by every row.
    static const QList<kit::ActiuneRand> stergere{{u"stergeClient"_s, u"delete_outline"_s, u"Șterge"_s, cantina_ui::kRosu}};
    // Not const, so the title and subtitle can be moved out below; neither is read from `client`
    // again after its move.
    cantina::RandClient client = cantina::randClient(inregistrare);
    kit::RandCard r;
    r.id = client.id.toVariant();
    r.icon = client.pj ? u"business"_s : u"person"_s;
    r.culoareIcon = Qt::white;
    r.fondIcon = client.pj ? kIndigoClient : kTealClient;
    r.titlu = std::move(client.titlu);
    r.titluBold = true;
    r.subtitlu = std::move(client.subtitlu);
    r.culoareSubtitlu = QColor(0xFF616161);
    r.actiuni = stergere;
    return r;
}

// The payers as text, each payer's card made as the reply is read: no parsed list of
// thousands stands beside the cards.
QCoro::Task<CantinaClientiScreen::Sositi> clientiCuCarduri(QString q, QString tip)
{
    // Lives in the coroutine's frame, so the reference held by `fiecare` stays valid while the
    // request is awaited.
    QList<kit::RandCard> carduri;
    ApiCantina::PeInregistrare fiecare = [&carduri](const QJsonObject &client, qsizetype i, qsizetype numar) {
        // Record 0 marks the start of a pass. Clearing here means that a second pass would replace
        // the cards of the first instead of adding to them, and reserving `numar` places avoids
        // regrowing a long list.
        if (i == 0) {
            carduri.clear();
            carduri.reserve(numar);
        }
        carduri.append(cardClient(client));
    };
    auto sarcina = apiServiceProvider().cantinaClientiText(std::move(q), std::move(tip), std::move(fiecare));
    CantinaClientiScreen::Sositi sositi;
    sositi.inregistrari = co_await std::move(sarcina);
    // Taken only after the await, once the callback has seen the records. If the request throws,
    // control never gets here and no half-filled pair is returned.
    sositi.carduri = std::move(carduri);
    co_return sositi;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The list

CantinaClientiScreen::CantinaClientiScreen(QWidget *parent) : cantina_ui::TabCautareTip(parent)
{
    setObjectName(u"cantinaClientiScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Clienți cantină"_s, this).bara);

    auto *filtre = new QHBoxLayout;
    filtre->setContentsMargins(12, 12, 12, 8);
    filtre->setSpacing(8);
    m_cautare = kit::campCuLupa(this, u"cautare"_s, u"Caută nume / denumire / CNP / CUI"_s);
    m_cautare->setClearButtonEnabled(true);
    connect(m_cautare, &QLineEdit::textChanged, this, &CantinaClientiScreen::_onSearch);
    filtre->addWidget(m_cautare, 1);
    // The first text of each pair is what the user sees, the second is the code handed to
    // `_setTip`.
    m_tip = cantina_ui::filtruOptiuni(this, u"filtruTip"_s, {{u"Pers. fizice"_s, u"PF"_s}, {u"Pers. juridice"_s, u"PJ"_s}},
                                      [this](const QString &tip) { _setTip(tip); });
    m_tip->setAccessibleName(u"Tip client"_s);
    filtre->addWidget(m_tip);
    root->addLayout(filtre);
    // Must come before `_redraw`, which uses both `m_lista` and the progress bar stored here
    // through `&m_progres`.
    m_lista = cantina_ui::listaSubFiltre(this, root, u"listaClienti"_s, u"Clienți cantină"_s, &m_progres);
    // The signals carry only a row number; the record is looked up at the moment of the click, so
    // it comes from the rows held then and not from those at construction.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _editeaza(inregistrare(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });

    cantina_ui::butonJos(this, root, u"person_add"_s, u"Client nou"_s, u"clientNou"_s, [this] { _editeaza(std::nullopt); });

    // Last, when all widgets exist: a QCoro task starts running at once, up to its first
    // suspension, so `_load` may touch the widgets before the constructor returns.
    _redraw();
    kit::ruleazaFundal(_load());
}

// Not a coroutine itself: it hands the request and the finishing step to the base class and
// returns that task. The reply lands in `m_sositi` before the finishing step looks at it.
QCoro::Task<> CantinaClientiScreen::_load()
{
    auto cerere = [](QString q, QString tip) { return clientiCuCarduri(std::move(q), std::move(tip)); };
    // A failed load leaves `m_sositi` empty and keeps the rows shown.
    return incarcaCautatIn(m_sositi, std::move(cerere), [this] {
        // A filled `m_sositi` is the sign of success. Records and cards are replaced in the same
        // step to keep row numbers aligned, and the reset stops a later failed load from finding
        // this emptied pair and wiping the list.
        if (m_sositi) {
            m_stare.randuri = std::move(m_sositi->inregistrari);
            m_lista->setRanduri(std::move(m_sositi->carduri));
            m_sositi.reset();
        }
        _redraw();
    });
}

// Shows the state only; the rows themselves are set in `_load`. The text passed is the hint for an
// empty list.
void CantinaClientiScreen::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    m_lista->arataRanduri(u"Niciun client. Apasă „Client nou\"."_s);
}

// An empty `client` opens a blank form. The list is not patched with what was typed: the callback
// reloads it from the server.
void CantinaClientiScreen::_editeaza(const std::optional<QJsonObject> &client)
{
    cantina_ui::deschideForm([client](QWidget *parent) { return new CantinaClientFormScreen(client, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

// Takes the record by value, because the coroutine goes on after the question and the request,
// when a reference into the list's rows could have gone stale.
QCoro::Task<> CantinaClientiScreen::_sterge(QJsonObject client)
{
    QString text = u"„"_s + textSauLiniuta(client, u"denumire"_s)
        + u"\" va fi marcat ca șters (se păstrează pentru facturile existente)."_s;
    const int id = cantina::idIntreg(client.value(u"id_client"_s)).value_or(0);
    // Wrapped in a lambda because calling the service starts the request. Made directly here, the
    // deletion would go out before the user had answered.
    auto cerere = [id] { return apiServiceProvider().cantinaClientDel(id); };
    co_await cantina_ui::stergeDupaIntrebare(this, u"Șterge clientul?"_s, std::move(text), cerere, u"Client șters."_s);
}

// ---------------------------------------------------------------------------------------
// The pupil picker

_ElevPicker::_ElevPicker(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    setObjectName(u"elevPicker"_s);
    setWindowTitle(u"Alege elevul"_s);
    m_pauza = new cantina_ui::PauzaCautare(this, cantina_ui::PauzaCautare::kLista, [this] { kit::ruleazaFundal(_cauta()); });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 8);
    auto *sus = new QHBoxLayout;
    m_cautare = kit::campCuLupa(this, u"cautareElev"_s, u"Nume sau CNP (min. 2 caractere)"_s);
    connect(m_cautare, &QLineEdit::textChanged, this, &_ElevPicker::_onChanged);
    sus->addWidget(m_cautare, 1);
    cantina_ui::butonInchidePicker(this, sus, kGriIconClient);
    l->addLayout(sus);
    m_progres = kit::baraSubtire(this, u"progresElevi"_s, true);
    l->addWidget(m_progres);
    // The row number is checked against the present results (with 3 results only 0 to 2 pass).
    // `m_ales` is set before `accept()`, so the choice is in place when the dialog closes.
    m_lista = cantina_ui::listaPicker(this, u"listaEleviPicker"_s, u"Elevi"_s, [this](int rand) {
        if (rand < 0 || rand >= m_stare.rezultate.size())
            return;
        m_ales = m_stare.rezultate.at(rand).toObject();
        accept();
    });
    l->addWidget(m_lista, 1);
    m_cautare->setFocus();
    _redraw();
}

// The trimmed query is stored at once but the search waits for the pause, so for a moment `query`
// is newer than `rezultate`. Typing " an " stores "an", and the two-character minimum counts only
// those letters.
void _ElevPicker::_onChanged(const QString &text)
{
    m_stare.query = text.trimmed();
    m_pauza->reporneste();
}

// Runs when the typing pause ends. Both the short-query path and a finished search end with
// `_redraw` and `cautat`; a search whose await gives false ends without either.
QCoro::Task<> _ElevPicker::_cauta()
{
    if (m_stare.query.size() < 2) {
        // A search still out is stale now.
        m_cereri.urmatoarea();
        // The old results go too, or pupils found for a longer query would stay selectable under
        // the hint to type more.
        m_stare.rezultate = QJsonArray();
        m_stare.loading = false;
        _redraw();
        Q_EMIT cautat();
        co_return;
    }
    m_stare.loading = true;
    // Shows only the bar instead of calling `_redraw`, so the previous rows stay as they are until
    // the answer comes.
    m_progres->show();
    // A failure empties the results without a message, so it reads on screen like a search that
    // found nobody.
    auto sarcina = m_cereri.asteapta(
        this, apiServiceProvider().cantinaEleviCauta(m_stare.query),
        [this](QJsonArray elevi) { m_stare.rezultate = std::move(elevi); },
        [this](const QString &) { m_stare.rezultate = QJsonArray(); });
    // On false nothing more of this object is touched: the loading flag, the rows and the signal
    // are left alone.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loading = false;
    _redraw();
    Q_EMIT cautat();
}

void _ElevPicker::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    // Chosen by the length of the query: "a" asks for at least 2 characters, while "an" with no
    // results says that no pupil was found.
    const QString gol = m_stare.query.size() >= 2 ? u"Niciun elev găsit."_s : u"Scrie cel puțin 2 caractere."_s;
    cantina_ui::randuriCarduri(m_lista, m_stare.rezultate, gol, u"id_elev_siiir"_s, [](const QJsonObject &elev) {
        return cantina_ui::cardLista(u"school"_s, kGriIconClient, cantina::numeComplet(elev),
                                     cantina::linieCnpClasa(elev.value(u"cnp"_s), elev.value(u"clasa"_s)));
    });
}

// ---------------------------------------------------------------------------------------
// The form

CantinaClientFormScreen::CantinaClientFormScreen(std::optional<QJsonObject> client, QWidget *parent)
    : QWidget(parent), m_client(std::move(client))
{
    setObjectName(u"cantinaClientFormScreen"_s);
    // A new payer is treated as an empty record, so both cases go through the same code for the
    // kind and the fields.
    const QJsonObject inregistrare = m_client.value_or(QJsonObject());
    m_stare.tip = cantina::tipClient(inregistrare);

    QVBoxLayout *root = nullptr;
    cantina_ui::baraForm(this, m_client ? u"Editează client"_s : u"Client nou"_s, &root);

    QVBoxLayout *l = nullptr;
    QScrollArea *scroll = cantina_ui::derulareForm(this, &l, 760, 12, 6);
    QWidget *continut = l->parentWidget();

    auto *selector = new QHBoxLayout;
    selector->setSpacing(0);
    // A button group is exclusive by default: checking one kind unchecks the other, and a click on
    // the checked one doesn't clear it.
    auto *grup = new QButtonGroup(this);
    m_tipPF = new QPushButton(u"Persoană fizică"_s, continut);
    m_tipPF->setObjectName(u"tipPF"_s);
    m_tipPJ = new QPushButton(u"Persoană juridică"_s, continut);
    m_tipPJ->setObjectName(u"tipPJ"_s);
    for (QPushButton *b : {m_tipPF, m_tipPJ}) {
        b->setCheckable(true);
        kit::varianta(b, kit::Varianta::cip);
        grup->addButton(b);
        selector->addWidget(b);
    }
    selector->addStretch(1);
    // Uses `clicked`, which `setChecked` does not emit, so the `setChecked` calls inside `setTip`
    // don't lead back here.
    connect(m_tipPF, &QPushButton::clicked, this, [this] { setTip(u"PF"_s); });
    connect(m_tipPJ, &QPushButton::clicked, this, [this] { setTip(u"PJ"_s); });
    l->addLayout(selector);

    // A kind's block of fields under its bold title; `*into` gets its column.
    auto bloc = [continut](const QString &titlu, QVBoxLayout **into) {
        // One widget per kind, so `setTip` can show or hide all its fields, titles and error texts
        // together.
        auto *b = new QWidget(continut);
        *into = new QVBoxLayout(b);
        (*into)->setContentsMargins(0, 0, 0, 0);
        (*into)->addWidget(kit::textSimplu(titlu, b, u"font-weight:bold;margin-top:8px;"_s));
        return b;
    };
    // Puts two fields side by side in columns of equal width. Each has its own column because
    // `_tf` also adds an error label, which must sit under its own field.
    auto perecheCampuri = [this](QWidget *p, QVBoxLayout *into, const QString &k1, const QString &e1, const QString &k2,
                                 const QString &e2) {
        auto *rand = new QHBoxLayout;
        auto *stanga = new QVBoxLayout;
        auto *dreapta = new QVBoxLayout;
        _tf(k1, e1, p, stanga);
        _tf(k2, e2, p, dreapta);
        rand->addLayout(stanga, 1);
        rand->addLayout(dreapta, 1);
        into->addLayout(rand);
    };

    // Both blocks are built whatever the kind, so switching back and forth keeps what was typed in
    // the hidden one.
    QVBoxLayout *pf = nullptr;
    m_blocPF = bloc(u"Date plătitor (părinte / tutore)"_s, &pf);
    _tf(u"nume"_s, u"Nume *"_s, m_blocPF, pf);
    _tf(u"initiala"_s, u"Inițiala tatălui"_s, m_blocPF, pf);
    _tf(u"prenume"_s, u"Prenume *"_s, m_blocPF, pf);
    _tf(u"cnp"_s, u"CNP *"_s, m_blocPF, pf);
    pf->addWidget(cantina_ui::despartitor(m_blocPF));
    _tf(u"act_tip"_s, u"Act identitate (CI/BI)"_s, m_blocPF, pf);
    perecheCampuri(m_blocPF, pf, u"act_serie"_s, u"Serie"_s, u"act_nr"_s, u"Număr"_s);
    _tf(u"act_emitent"_s, u"Emis de"_s, m_blocPF, pf);
    _tf(u"act_data"_s, u"Data emiterii (AAAA-LL-ZZ)"_s, m_blocPF, pf, true);
    l->addWidget(m_blocPF);

    QVBoxLayout *pj = nullptr;
    m_blocPJ = bloc(u"Date plătitor (persoană juridică)"_s, &pj);
    _tf(u"denumire"_s, u"Denumire (firmă) *"_s, m_blocPJ, pj);
    _tf(u"cui"_s, u"CUI / CIF *"_s, m_blocPJ, pj);
    _tf(u"nr_reg_com"_s, u"Nr. registrul comerțului (J.../.../...)"_s, m_blocPJ, pj);
    _tf(u"reg_com_data"_s, u"Data înregistrării (AAAA-LL-ZZ)"_s, m_blocPJ, pj, true);
    _tf(u"cod_caen"_s, u"Cod CAEN"_s, m_blocPJ, pj);
    pj->addWidget(cantina_ui::despartitor(m_blocPJ));
    _tf(u"contact_nume"_s, u"Persoană de contact"_s, m_blocPJ, pj);
    perecheCampuri(m_blocPJ, pj, u"contact_act_serie"_s, u"Serie act contact"_s, u"contact_act_nr"_s,
                   u"Număr act contact"_s);
    l->addWidget(m_blocPJ);

    l->addWidget(cantina_ui::despartitor(continut));
    _tf(u"adresa"_s, u"Adresă *"_s, continut, l);
    l->addWidget(cantina_ui::despartitor(continut));

    auto *antetElevi = new QHBoxLayout;
    antetElevi->addWidget(kit::textSimplu(u"Elevi legați"_s, continut, u"font-weight:bold;"_s), 1);
    auto *adauga = new QPushButton(kit::pictograma(u"person_add"_s, AppTheme::primary, 18), u"Adaugă elev"_s, continut);
    adauga->setObjectName(u"adaugaElev"_s);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaElev()); });
    antetElevi->addWidget(adauga);
    l->addLayout(antetElevi);
    m_progresElevi = kit::baraSubtire(continut, u"progresElevi"_s, true);
    l->addWidget(m_progresElevi);

    // Hidden until `_incarcaElevi` fails. That method finds the label by the name
    // `textEroareElevi`, so the name must stay the same in both places.
    m_eroareElevi = new QWidget(continut);
    m_eroareElevi->setObjectName(u"eroareElevi"_s);
    auto *le = new QHBoxLayout(m_eroareElevi);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(kit::textSimplu(QString(), m_eroareElevi, u"color:#F44336;"_s, u"textEroareElevi"_s), 1);
    auto *reincearca = new QPushButton(u"Reîncearcă"_s, m_eroareElevi);
    reincearca->setObjectName(u"reincearcaElevi"_s);
    // `m_client` can be dereferenced here: the button is shown only after a failed load, and this
    // class starts loads only for an existing payer.
    connect(reincearca, &QPushButton::clicked, this, [this] {
        kit::ruleazaFundal(_incarcaElevi(cantina::idIntreg(m_client->value(u"id_client"_s)).value_or(0)));
    });
    le->addWidget(reincearca);
    m_eroareElevi->hide();
    l->addWidget(m_eroareElevi);

    m_elevi = new QVBoxLayout;
    m_elevi->setSpacing(6);
    l->addLayout(m_elevi);
    l->addSpacing(12);
    m_salveaza = new QPushButton(u"Salvează"_s, continut);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setMinimumHeight(36);
    m_salveaza->setIcon(kit::pictograma(u"save"_s, QColor(0x42, 0x42, 0x42), 18));
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addWidget(m_salveaza);
    l->addStretch(1);
    root->addWidget(scroll, 1);

    // Keys without a field on this form give a null pointer and are skipped.
    for (const QString &cheie : cantina::cheiClient())
        if (QLineEdit *e = m_campuri.value(cheie))
            e->setText(json::text(inregistrare, cheie));
    setTip(m_stare.tip);
    _redrawElevi();
    // Taken after the fields are filled and the kind is set. Any earlier, the guard would see an
    // untouched form as changed.
    m_deschis = _instantaneu();
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_deschis; }, [this] { return _salveaza(); });
    // A new payer has nothing to load and can be saved straight away, since `eleviIncarcati`
    // starts as true. For an existing one the task has already set the loading state when
    // `_arataSalvare` runs below.
    if (m_client && !json::isAbsent(m_client->value(u"id_client"_s)))
        kit::ruleazaFundal(_incarcaElevi(cantina::idIntreg(m_client->value(u"id_client"_s)).value_or(0)));
    _arataSalvare();
}

// Builds the same body as `_salveaza`, from the same inputs, so the guard compares what would be
// sent and not the widgets.
QJsonObject CantinaClientFormScreen::_instantaneu() const
{
    QHash<QString, QString> texte;
    for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it)
        texte.insert(it.key(), it.value()->text());
    // `_incarcaElevi` later overwrites only the `elevi` key of the opening snapshot, so
    // `corpClient` must put the pupils under that key in the same form, or the form would look
    // changed right after loading.
    return cantina::corpClient(m_stare.tip, m_client.value_or(QJsonObject()), texte, m_stare.elevi);
}

// Adds a labelled field with a hidden error text under it and registers both under one key, which
// filling, checking and saving then use. The key "cnp" gives the objects `camp_cnp` and
// `eroare_cnp`. Keys must be unique across both kinds, as a repeated one would replace the earlier
// entry.
QLineEdit *CantinaClientFormScreen::_tf(const QString &cheie, const QString &eticheta, QWidget *parinte, QVBoxLayout *into,
                                        bool data)
{
    QLineEdit *e = data ? cantina_ui::campDataEtichetat(into, parinte, eticheta, u"camp_"_s + cheie)
                        : cantina_ui::campEtichetat(into, parinte, eticheta, u"camp_"_s + cheie);
    auto *er = kit::textSimplu(QString(), parinte, u"color:#D32F2F;font-size:9pt;"_s, u"eroare_"_s + cheie);
    er->hide();
    into->addWidget(er);
    m_campuri.insert(cheie, e);
    m_erori.insert(cheie, er);
    return e;
}

QString CantinaClientFormScreen::eroare(const QString &cheie) const
{
    QLabel *l = m_erori.value(cheie);
    // `isHidden` looks at the label's own flag, not at whether it is on screen, so the answer is
    // right even while the form itself isn't shown.
    return l && !l->isHidden() ? l->text() : QString();
}

// Anything other than "PJ" counts as "PF", including an empty text. Only visibility and buttons
// change: typed text stays, and error texts stay until the next `_verifica`.
void CantinaClientFormScreen::setTip(const QString &tip)
{
    m_stare.tip = tip == u"PJ" ? u"PJ"_s : u"PF"_s;
    const bool pj = m_stare.tip == u"PJ";
    m_blocPF->setVisible(!pj);
    m_blocPJ->setVisible(pj);
    m_tipPF->setChecked(!pj);
    m_tipPJ->setChecked(pj);
}

// Collects results for the present kind and the address, then writes them to the error labels. All
// labels are updated before it returns, so the user sees every problem at once.
bool CantinaClientFormScreen::_verifica()
{
    const bool pj = m_stare.tip == u"PJ";
    QHash<QString, std::optional<QString>> rezultate;
    // Spaces alone count as empty. The key must have been registered through `_tf`, since the
    // field is used without a null check.
    auto obligatoriu = [this](const QString &cheie) -> std::optional<QString> {
        if (m_campuri.value(cheie)->text().trimmed().isEmpty())
            return u"Obligatoriu"_s;
        return std::nullopt;
    };
    if (pj) {
        rezultate.insert(u"denumire"_s, obligatoriu(u"denumire"_s));
        rezultate.insert(u"cui"_s, cantina::_validCui(m_campuri.value(u"cui"_s)->text()));
    } else {
        rezultate.insert(u"nume"_s, obligatoriu(u"nume"_s));
        rezultate.insert(u"prenume"_s, obligatoriu(u"prenume"_s));
        rezultate.insert(u"cnp"_s, cantina::_validCnp(m_campuri.value(u"cnp"_s)->text()));
    }
    rezultate.insert(u"adresa"_s, obligatoriu(u"adresa"_s));
    bool bun = true;
    // Goes over all labels, not only the checked ones: a key without a result reads as no error,
    // which clears texts left from the other kind. With only `nume` blank for a person, that label
    // shows "Obligatoriu", the others are hidden and the result is false.
    for (auto it = m_erori.cbegin(); it != m_erori.cend(); ++it) {
        const std::optional<QString> r = rezultate.value(it.key());
        it.value()->setText(r.value_or(QString()));
        it.value()->setVisible(r.has_value());
        bun = bun && !r;
    }
    return bun;
}

QCoro::Task<> CantinaClientFormScreen::_incarcaElevi(int idClient)
{
    // The form can be closed while the request is out. The pointer then becomes null, and each
    // path after the await checks it before touching a member.
    QPointer<CantinaClientFormScreen> self(this);
    // The state is reset before the await, so saving and adding are off for as long as the request
    // runs, on a retry too.
    m_stare.loadingElevi = true;
    m_stare.eleviIncarcati = false;
    m_stare.elevi = QJsonArray();
    m_eroareElevi->hide();
    _redrawElevi();
    _arataSalvare();
    try {
        const QJsonObject data = co_await apiServiceProvider().cantinaClientGet(idClient);
        if (!self)
            co_return;
        for (const QJsonValue &v : data.value(u"elevi"_s).toArray())
            m_stare.elevi.append(cantina::elevLegatDinServer(v.toObject()));
        m_stare.eleviIncarcati = true;
        // The pupils as loaded are the saved ones; the fields keep what was typed meanwhile.
        m_deschis.insert(u"elevi"_s, m_stare.elevi);
    } catch (...) {
        if (!self)
            co_return;
        // Saving now would send an empty list and unlink every pupil: keep it off until a retry.
        m_stare.elevi = QJsonArray();
        m_eroareElevi->findChild<QLabel *>(u"textEroareElevi"_s)
            ->setText(u"Elevii legați nu s-au putut încărca: "_s + mesajEroare(std::current_exception()));
        m_eroareElevi->show();
    }
    // Reached after success and failure alike. Only success has set `eleviIncarcati`, so
    // `_arataSalvare` turns saving back on in that case alone; after a failure the retry button is
    // the way on.
    m_stare.loadingElevi = false;
    _redrawElevi();
    _arataSalvare();
    Q_EMIT eleviIncarcate();
}

void CantinaClientFormScreen::_redrawElevi()
{
    m_progresElevi->setVisible(m_stare.loadingElevi);
    // Rows are always rebuilt from `m_stare.elevi`, never edited in place; the remove buttons
    // below depend on that.
    kit::goleste(m_elevi);
    if (m_stare.elevi.isEmpty()) {
        // The "no pupils" hint needs a finished load. While loading the bar is shown, and after a
        // failure the error text, so an unknown list isn't presented as an empty one.
        if (m_stare.eleviIncarcati)
            m_elevi->addWidget(cantina_ui::indiciuGol(
                u"Niciun elev legat. Apasă „Adaugă elev\" pentru a căuta în catalog."_s, this, u"golEleviLegati"_s));
        return;
    }
    for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject elev = m_stare.elevi.at(i).toObject();
        auto *card = new QFrame(this);
        card->setObjectName(u"randElevLegat"_s);
        kit::suprafata(card, kit::Suprafata::neutru);
        auto *l = new QHBoxLayout(card);
        l->setContentsMargins(10, 6, 6, 6);
        l->addWidget(pictogramaClienti(u"school"_s, kGriIconClient, 20, card));
        auto *texte = new QVBoxLayout;
        texte->setSpacing(1);
        texte->addWidget(kit::textSimplu(textSauLiniuta(elev, u"nume"_s), card, u"border:none;"_s,
                                              u"numeElevLegat"_s));
        texte->addWidget(kit::textSimplu(cantina::linieCnpClasa(elev.value(u"cnp"_s), elev.value(u"clasa"_s)), card,
                                              u"color:#616161;font-size:9pt;border:none;"_s, u"linieElevLegat"_s));
        l->addLayout(texte, 1);
        auto *scoate = new QToolButton(card);
        scoate->setObjectName(u"scoateElev"_s);
        scoate->setToolTip(u"Scoate"_s);
        scoate->setAutoRaise(true);
        scoate->setIcon(kit::pictograma(u"close"_s, kGriIconClient, 18));
        // The captured index is valid only until the list changes, which is why removal is
        // followed by a full redraw. With three pupils, removing number 1 makes the old number 2
        // the new number 1, with a new button that knows it.
        connect(scoate, &QToolButton::clicked, this, [this, i] {
            // At once, without a question; the focus goes to "Adaugă elev", not to the next
            // pupil's remove button.
            const bool aveaFocus = window()->focusWidget() && window()->focusWidget()->objectName() == u"scoateElev";
            m_stare.elevi.removeAt(i);
            // The focus was read before this call because the redraw discards the button that may
            // hold it.
            _redrawElevi();
            if (aveaFocus)
                if (auto *adauga = findChild<QPushButton *>(u"adaugaElev"_s))
                    adauga->setFocus(Qt::OtherFocusReason);
        });
        l->addWidget(scoate);
        m_elevi->addWidget(card);
    }
}

void CantinaClientFormScreen::_arataSalvare()
{
    // Adding waits for the load as well: a pupil linked in the middle of it would be copied into
    // the opening snapshot and pass for already saved. A running save disables only the save
    // button.
    const bool gata = m_stare.eleviIncarcati && !m_stare.loadingElevi;
    m_salveaza->setEnabled(gata && !m_stare.saving);
    kit::inelInButon(m_salveaza, m_stare.saving, 16, QColor(0x42, 0x42, 0x42));
    if (auto *adauga = findChild<QPushButton *>(u"adaugaElev"_s))
        adauga->setEnabled(gata);
}

QCoro::Task<> CantinaClientFormScreen::_adaugaElev()
{
    // Empty when the picker was closed without a choice; the list then stays as it was.
    const std::optional<QJsonObject> ales = co_await cantina_ui::alegeDin(this, new _ElevPicker(this));
    if (ales)
        _leagaElev(*ales);
}

// Duplicates are recognised by id, not by name. A record without a readable id is dropped
// silently, since it could be neither compared nor linked; a repeated one gets a message. The
// search record is converted to the linked-pupil form before it is stored.
void CantinaClientFormScreen::_leagaElev(const QJsonObject &rezultat)
{
    const std::optional<int> id = cantina::idIntreg(rezultat.value(u"id_elev_siiir"_s));
    if (!id)
        return;
    if (cantina::esteDejaLegat(m_stare.elevi, *id)) {
        cantina_ui::snack(this, u"Elevul este deja legat de acest client."_s, cantina_ui::kGriAlbastru);
        return;
    }
    m_stare.elevi.append(cantina::elevLegatDinCautare(rezultat));
    _redrawElevi();
}

QCoro::Task<> CantinaClientFormScreen::_salveaza()
{
    // Repeats the conditions of the disabled button because the page guard also calls this method
    // directly, without going through the button.
    if (m_stare.saving || !m_stare.eleviIncarcati || m_stare.loadingElevi)
        co_return;
    // The checks run on the fields shown for the present kind.
    if (!_verifica())
        co_return;
    // Set before the request is made, so a second call during the await returns at the first
    // check.
    m_stare.saving = true;
    _arataSalvare();
    // Takes the text of every field, those of the hidden kind included; `corpClient` receives the
    // kind along with them and makes the body.
    QHash<QString, QString> texte;
    for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it)
        texte.insert(it.key(), it.value()->text());
    QJsonObject corp = cantina::corpClient(m_stare.tip, m_client.value_or(QJsonObject()), texte, m_stare.elevi);
    // Success emits `salvat`. An error is shown in a red message and the typed text stays in the
    // fields.
    auto sarcina = cantina_ui::trimiteForm(
        this, m_stare.saving, apiServiceProvider().cantinaClientSave(std::move(corp)), [this](int) { Q_EMIT salvat(); },
        [this](const std::exception_ptr &e) { cantina_ui::snack(this, mesajEroare(e), cantina_ui::kRosu); });
    if (!co_await std::move(sarcina))
        co_return;
    // Saving is over and the form is still in use, so the button comes back and its spinner goes.
    m_stare.saving = false;
    _arataSalvare();
}
