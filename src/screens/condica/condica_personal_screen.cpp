/*
 * Keeps the list of staff who appear in the printed book for the selected school year, and the
 * form that adds or changes one person. The screen loads people, structures and functions in one
 * request, then redraws from those members; a tab change redraws without a new request. Adding,
 * editing, removing and copying from another year end in a reload, so the list follows the server
 * and not local edits. The form checks its fields, saves by itself and answers Accepted only after
 * the server took the record. Coroutines hold a QPointer to their widget, since it may be
 * destroyed while they wait.
 */
#include "screens/condica/condica_personal_screen.h"

#include "core/api_service.h"
#include "core/condica/condica_print_logica.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/alege_data.h"
#include "widgets/alegere_lista.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/bara_taburi.h"
#include "widgets/confirmare.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kPortocaliuPers{0xEF, 0x6C, 0x00};

// The label starts hidden, so a field without an error takes no room in the form; arataEroarePers
// shows it when there is a text.
QLabel *eroareCampPers(QWidget *parent, const QString &nume)
{
    auto *l = condica_ui::eticheta(QString(), parent, nume, u"color:#D32F2F;font-size:11px;"_s);
    l->hide();
    return l;
}

// Accepts a null label because the group error label is created only for educators, while
// _arataErori passes it for every category. An empty text hides the label, so the same call both
// sets and clears an error.
void arataEroarePers(QLabel *l, const QString &text)
{
    if (!l)
        return;
    l->setText(text);
    l->setVisible(!text.isEmpty());
}

} // namespace

// ---- the list

CondicaPersonalScreen::CondicaPersonalScreen(const QString &categorie, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"condicaPersonalScreen"_s);
    auto bara = kit::baraComuna(u"Personal pentru condică — "_s + anScolarProvider().state().labelSelectat(), this);
    QToolButton *copiaza = kit::butonBara(QString(), u"Copiază din alt an școlar"_s, u"copiazaDinAn"_s, bara.bara);
    copiaza->setIcon(kit::pictograma(u"content_copy"_s, Qt::white, 20));
    connect(copiaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_copiazaDinAn()); });
    bara.layout->addWidget(copiaza);
    QToolButton *reincarca = kit::butonBara(QString(), u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 20));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_tab = new kit::BaraTaburi(kit::LocTaburi::bara, this);
    m_tab->setObjectName(u"taburi"_s);

    m_tab->setExpanding(true);
    // The index is taken before addTab, when count() equals the position the new tab will get. A
    // category that matches no key leaves the first tab chosen.
    int primul = 0;
    for (const condica_personal::CategoriePersonal &c : condica_personal::categorii()) {
        if (c.cheie == categorie)
            primul = m_tab->count();
        m_tab->addTab(c.eticheta);
    }
    m_tab->setCurrentIndex(primul);
    // Connected only after the tabs are added and the first one chosen. Both of those can emit
    // currentChanged, and _deseneaza would then use m_pagini, the buttons and the card list before
    // they exist.
    connect(m_tab, &QTabBar::currentChanged, this, [this] { _deseneaza(); });
    root->addWidget(m_tab);

    m_pagini = new QStackedWidget(this);
    // The order of the pages matters: 0 is loading, 1 is the error text and 2 is the list.
    // _deseneaza selects the list by its number.
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroareText = condica_ui::eticheta(QString(), m_pagini, u"eroare"_s, u"color:#B71C1C;"_s);
    m_eroareText->setAlignment(Qt::AlignCenter);
    m_eroareText->setWordWrap(true);
    m_pagini->addWidget(m_eroareText);
    // At most 860 wide, centred.
    auto *pagina = new QWidget(m_pagini);
    auto *centru = new QHBoxLayout(pagina);
    centru->setContentsMargins(12, 8, 12, 0);
    m_carduri = new kit::ListaCarduri(pagina);
    m_carduri->setObjectName(u"listaPersonal"_s);
    m_carduri->setAccessibleName(u"Personal pentru condică"_s);
    m_carduri->setMaximumWidth(860);
    centru->addWidget(m_carduri, 1);
    m_pagini->addWidget(pagina);
    // Maps a card's row to its person. m_randuri runs parallel to the cards and holds nullopt for
    // section titles, so a title, like a row out of range, gives nothing and the handlers ignore
    // it.
    const auto persoana = [this](int rand) -> std::optional<QJsonObject> {
        return rand >= 0 && rand < m_randuri.size() ? m_randuri.at(rand) : std::nullopt;
    };
    connect(m_carduri, &kit::ListaCarduri::deschide, this, [this, persoana](int rand) {
        if (const std::optional<QJsonObject> o = persoana(rand))
            kit::ruleazaFundal(_editeaza(*o));
    });
    // The key is the one given to the row's buttons in _deseneaza: "scoate" removes, and any other
    // key opens the form.
    connect(m_carduri, &kit::ListaCarduri::actiune, this, [this, persoana](int rand, const QString &cheie) {
        const std::optional<QJsonObject> o = persoana(rand);
        if (!o)
            return;
        if (cheie == u"scoate")
            kit::ruleazaFundal(_sterge(*o));
        else
            kit::ruleazaFundal(_editeaza(*o));
    });
    root->addWidget(m_pagini, 1);

    auto *jos = new QHBoxLayout;
    jos->setContentsMargins(16, 8, 16, 16);
    jos->setSpacing(12);   // two floating buttons side by side, apart
    jos->addStretch(1);
    m_dinIncadrare = new QPushButton(kit::pictograma(u"person_search"_s, Qt::white, 18), u"Din încadrare"_s, this);
    m_dinIncadrare->setObjectName(u"dinIncadrare"_s);
    kit::butonInCuloare(m_dinIncadrare, QColor(0x8E24AA));
    m_dinIncadrare->setStyleSheet(u"QPushButton{border-radius:16px;}"_s);
    connect(m_dinIncadrare, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_dinIncadrare()); });
    jos->addWidget(m_dinIncadrare);
    m_adauga = new QPushButton(kit::pictograma(u"person_add"_s, Qt::white, 18), u"Adaugă persoană"_s, this);
    m_adauga->setObjectName(u"adaugaPersoana"_s);
    kit::varianta(m_adauga, kit::Varianta::plin);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_editeaza(std::nullopt)); });
    jos->addWidget(m_adauga);
    root->addLayout(jos);
    // Started last because the task runs at once up to its first wait, and before that wait
    // _incarca already calls _deseneaza, which needs the widgets built above.
    kit::ruleazaFundal(_incarca());
}

CondicaPersonalScreen::~CondicaPersonalScreen() = default;

QString CondicaPersonalScreen::_categorie() const
{
    // QTabBar reports -1 when no tab is current; qMax turns that into the first category so that
    // the lookup stays in range.
    return condica_personal::categorii().at(qMax(0, m_tab->currentIndex())).cheie;
}

QList<QJsonObject> CondicaPersonalScreen::_dinCategoria(const QString &categorie) const
{
    QList<QJsonObject> r;
    for (const QJsonObject &p : m_persoane)
        if (json::text(p, u"categorie") == categorie)
            r.append(p);
    return r;
}

// Loads the selected year and draws twice: first with the loading flag set, then with the result
// or the error. The previous people stay in m_persoane until a new answer replaces them, so the
// tab counts keep their old numbers during a reload.
QCoro::Task<> CondicaPersonalScreen::_incarca()
{
    m_incarcare = true;
    m_eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().condicaSecPersonalLista(anScolarProvider().state().idSelectat),
        [this](const QJsonObject &data) {
            m_persoane = json::asObjects(data.value(u"personal"_s));
            m_structuri = json::asObjects(data.value(u"structuri"_s));
            // Rebuilt from nothing on each answer, with one entry for every known category. A
            // category the answer leaves out gets an empty list, and the form's function box is
            // then empty too.
            m_functii.clear();
            const QJsonObject functii = data.value(u"functii"_s).toObject();
            for (const condica_personal::CategoriePersonal &c : condica_personal::categorii()) {
                QStringList titluri;
                const QJsonArray lista = functii.value(c.cheie).toArray();
                for (const QJsonValue &f : lista)
                    titluri.append(json::textForm(f));
                m_functii.insert(c.cheie, titluri);
            }
        },
        [this](const QString &text) { m_eroare = text; });
    // On false the coroutine ends without touching the loading flag or the page. On true either
    // the data or the error text has been stored by the callbacks above, and the redraw picks
    // between them.
    if (!co_await std::move(sarcina))
        co_return;
    m_incarcare = false;
    _deseneaza();
}

// Redraws everything from the members: tab counts, button visibility, the page shown and the rows.
// The counts are updated before the early return, so they are also written while loading or after
// an error; the rows are rebuilt only when there is content to show.
void CondicaPersonalScreen::_deseneaza()
{
    const auto &cats = condica_personal::categorii();
    const QString categorie = _categorie();
    // One pass over the staff: each person's category read once for the tab counts and the
    // chosen tab's people, grouped by structure in the order the structures first appear.
    QList<qsizetype> numar(cats.size(), 0);
    QStringList coduri;
    // Maps a structure code to its position in coduri and grupe, which grow together. If the codes
    // arrive as A, B, A, then A gets 0 and B gets 1, and the third person joins group 0.
    QHash<QString, qsizetype> grupCod;
    QList<QList<qsizetype>> grupe;
    for (qsizetype i = 0; i < m_persoane.size(); ++i) {
        const QString cat = json::text(m_persoane.at(i), u"categorie");
        for (qsizetype c = 0; c < cats.size(); ++c)
            if (cats.at(c).cheie == cat)
                ++numar[c];
        // The count above covers all categories, so this skip has to come after it; from here on
        // only the chosen tab's people are grouped.
        if (cat != categorie)
            continue;
        const QString cod = json::text(m_persoane.at(i), u"cod_structura");
        auto it = grupCod.constFind(cod);
        if (it == grupCod.constEnd()) {
            it = grupCod.insert(cod, grupe.size());
            coduri.append(cod);
            grupe.emplace_back();
        }
        // Groups hold positions in m_persoane and not copies of the objects. That is enough
        // because m_persoane does not change during the redraw.
        grupe[*it].append(i);
    }
    for (int i = 0; i < cats.size(); ++i)
        m_tab->setTabText(i, cats.at(i).eticheta + u" ("_s + QString::number(numar.at(i)) + u")"_s);
    const bool continut = !m_incarcare && !m_eroare;
    m_adauga->setVisible(continut);
    // Suggestions from the staffing records are offered only on the educator tab, which is also
    // why _dinIncadrare can hand its choice to _editeaza, where the category comes from the
    // current tab.
    m_dinIncadrare->setVisible(continut && categorie == u"educator");
    if (kit::incarcareSauEroare(m_pagini, m_incarcare, m_eroare, m_eroareText))
        return;
    // One title row for each structure plus one row for each person: two structures with 3 and 4
    // people give 2 + 7 = 9. Reserving that number keeps the references returned by emplace_back
    // valid while the rows are filled.
    qsizetype total = coduri.size();
    for (const QList<qsizetype> &g : std::as_const(grupe))
        total += g.size();
    QList<kit::RandCard> randuri;
    randuri.reserve(total);
    m_randuri.clear();
    m_randuri.reserve(total);
    // Every row offers the same two buttons: one list shared by all of them.
    const QList<kit::ActiuneRand> actiuni{
        {u"modifica"_s, u"edit"_s, u"Modifică"_s, AppTheme::primary},
        {u"scoate"_s, u"person_remove"_s, u"Scoate din condică"_s, QColor(0xD3, 0x2F, 0x2F)}};
    // A few day sets recur across thousands of people: each one written out once.
    QHash<QString, QString> zileText;
    const bool educator = categorie == u"educator";
    for (qsizetype g = 0; g < coduri.size(); ++g) {
        kit::RandCard &titlu = randuri.emplace_back();
        titlu.titluSectiune = true;
        titlu.titlu = condica_print::_numeStructura(m_structuri, coduri.at(g));
        // The empty entry stands for the title row and keeps m_randuri in step with randuri.
        // Whoever adds a row to one list must add an entry to the other, or a click would act on
        // the wrong person.
        m_randuri.append(std::nullopt);
        for (qsizetype i : std::as_const(grupe.at(g))) {
            const QJsonObject &o = m_persoane.at(i);
            const QString zile = json::text(o, u"zile");
            auto z = zileText.constFind(zile);
            if (z == zileText.constEnd())
                z = zileText.insert(zile, condica_personal::_zileText(zile));
            _rand(randuri.emplace_back(), o, educator, *z, actiuni);
            m_randuri.append(o);
        }
    }
    m_carduri->setRanduri(std::move(randuri));
    // The text is for a category with nobody in it; it is built from the category's label on each
    // redraw, so it follows the chosen tab.
    m_carduri->arataRanduri(u"Nicio persoană introdusă la „"_s + condica_personal::etichetaCategorie(categorie)
                            + u"\".\nApăsați „Adaugă persoană\"."_s);
    m_pagini->setCurrentIndex(2);
}

// Fills a row already placed in the list, so no card is copied. The days come in as finished text
// because the caller keeps one text for each distinct day set.
void CondicaPersonalScreen::_rand(kit::RandCard &r, const QJsonObject &o, bool educator, const QString &zile,
                                  const QList<kit::ActiuneRand> &actiuni) const
{
    r.id = json::looseInt(o.value(u"id"_s));
    r.insigna = json::text(o, u"ordine");
    r.fondInsigna = QColor(0xFFEEEEEE);
    r.textInsigna = QColor(0xFF212121);
    r.titlu = json::text(o, u"nume_prenume");
    r.titluBold = true;
    // "function  •  [group • hours  •  ]zile: …  •  CNP …", written in one go.
    const QString functie = json::text(o, u"functie");
    const QString cnp = json::text(o, u"cnp");
    const QString sep = u"  •  "_s;
    QString sub;
    // Group and hours belong to educators only. With group "Grupa mare A" and hours 08:00 and
    // 13:00 the middle part reads "Grupa mare A • 08:00–13:00"; the hours are shown as the server
    // sent them, without parsing.
    if (educator) {
        const QString grupa = json::text(o, u"grupa");
        const QString start = json::text(o, u"ora_start");
        const QString stop = json::text(o, u"ora_stop");
        sub = functie + sep + grupa + u" • "_s + start + u"–"_s + stop + sep + u"zile: "_s + zile + sep + u"CNP "_s + cnp;
    } else {
        sub = functie + sep + u"zile: "_s + zile + sep + u"CNP "_s + cnp;
    }
    r.subtitlu = std::move(sub);
    r.culoareSubtitlu = QColor(0xFF616161);
    r.actiuni = actiuni;
}

// Takes the person by value: the coroutine outlives the click that started it, and a reload during
// the question clears m_randuri, from which the object came.
QCoro::Task<> CondicaPersonalScreen::_sterge(QJsonObject persoana)
{
    QPointer<CondicaPersonalScreen> self(this);
    const bool da = co_await kit::confirma(this, u"confirmareScoate"_s, u"Scoate din condică"_s,
                                           json::text(persoana, u"nume_prenume")
                                               + u" nu va mai apărea în condicile printate pentru acest an școlar."_s,
                                           u"Scoate"_s, u"Renunță"_s, kit::kRosu);
    // The screen may have been closed while the question was open, so self is tested before
    // anything else is used. It is tested again after the request for the same reason.
    if (!self || !da)
        co_return;
    try {
        co_await ApiService::instance().condicaSecPersonalSterge(json::looseInt(persoana.value(u"id"_s)));
        if (self)
            co_await _incarca();
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), kit::kRosu);
    }
}

// Opens the form for the current category. With a person it edits; with nullopt it adds, and
// prefill may then supply the CNP and the name. The form does the saving itself, so the only work
// left here is to announce the result and reload.
QCoro::Task<> CondicaPersonalScreen::_editeaza(std::optional<QJsonObject> persoana, std::optional<QJsonObject> prefill)
{
    QPointer<CondicaPersonalScreen> self(this);
    PersoanaDialog::Intrari in;
    in.idAnScolar = anScolarProvider().state().idSelectat;
    in.categorie = _categorie();
    in.structuri = m_structuri;
    in.functii = m_functii.value(in.categorie);
    in.persoana = std::move(persoana);
    in.sugestie = std::move(prefill);
    // Proposed position for a new person, one past the number already in the category: with 4
    // people it is 5. The form uses it only when the person has no stored position.
    in.pozitieUrmatoare = int(_dinCategoria(in.categorie).size()) + 1;
    // The dialog is a child of the screen, so it may be deleted with it while the answer is
    // awaited. The QPointer then becomes null and deleteLater is skipped.
    QPointer<PersoanaDialog> dialog = new PersoanaDialog(std::move(in), this);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    kit::snack(this, u"Salvat."_s, kit::kVerde);
    co_await _incarca();
}

QCoro::Task<> CondicaPersonalScreen::_dinIncadrare()
{
    QPointer<CondicaPersonalScreen> self(this);
    try {
        const QList<QJsonObject> toate =
            co_await ApiService::instance().condicaSecPersonalSugestii(anScolarProvider().state().idSelectat);
        if (!self)
            co_return;
        // People already in the educator list are recognised by CNP, not by name, so two people
        // with the same name stay distinct.
        QSet<QString> educatori;
        for (const QJsonObject &p : _dinCategoria(u"educator"_s))
            educatori.insert(json::text(p, u"cnp"));
        QList<QJsonObject> sugestii;
        QStringList nume;
        for (const QJsonObject &s : toate)
            if (!educatori.contains(json::text(s, u"cnp"))) {
                // sugestii and nume must be filled together: the list dialog answers with an index
                // into the names, and the same index picks the full object below.
                sugestii.append(s);
                nume.append(json::text(s, u"nume"));
            }
        if (sugestii.isEmpty()) {
            kit::snack(this, u"Nu am găsit în încadrare educatori care să nu fie deja introduși."_s, kPortocaliuPers);
            co_return;
        }
        const std::optional<int> ales =
            co_await kit::alegeDinLista(this, u"alegeEducator"_s, u"Educatori din încadrarea unității"_s, nume);
        if (!self || !ales)
            co_return;
        co_await _editeaza(std::nullopt, sugestii.at(*ales));
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), kit::kRosu);
    }
}

// Copies another year's staff into the selected year. The provider's state is copied at the start,
// so the target stays the year that was selected when the button was pressed, even if the
// selection changes while the list is open.
QCoro::Task<> CondicaPersonalScreen::_copiazaDinAn()
{
    QPointer<CondicaPersonalScreen> self(this);
    const AnScolarState stare = anScolarProvider().state();
    QList<int> ani;
    QStringList texte;
    for (const QJsonObject &a : stare.ani) {
        const int id = json::looseInt(a.value(u"id_an_scolar"_s));
        // The selected year is the target, so it is left out of the possible sources.
        if (id == stare.idSelectat)
            continue;
        const int an = json::looseInt(a.value(u"an"_s));
        ani.append(id);
        // A school year is stored by its first calendar year: 2030 is shown as 2030/2031. The ids
        // go into ani in the same order, so the chosen index fits both lists.
        texte.append(QString::number(an) + u'/' + QString::number(an + 1));
    }
    if (ani.isEmpty())
        co_return;
    const std::optional<int> ales =
        co_await kit::alegeDinLista(this, u"alegeAn"_s, u"Copiază personalul din anul școlar…"_s, texte);
    if (!self || !ales)
        co_return;
    try {
        // The source year comes first and the target year second. The number returned only selects
        // the message; the list is reloaded in both cases.
        const int nr = co_await ApiService::instance().condicaSecPersonalCopiazaAn(ani.at(*ales), stare.idSelectat);
        if (!self)
            co_return;
        if (nr < 1)
            kit::snack(this, u"Nimic de copiat (nu există personal în acel an sau e deja copiat)."_s, kPortocaliuPers);
        else
            kit::snack(this, u"Copiate "_s + QString::number(nr) + u" persoane."_s, kit::kVerde);
        co_await _incarca();
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), kit::kRosu);
    }
}

// ---- the form

PersoanaDialog::PersoanaDialog(Intrari intrari, QWidget *parent) : QDialog(parent), m_in(std::move(intrari))
{
    using namespace condica_personal;
    setObjectName(u"persoanaDialog"_s);
    setWindowTitle((m_in.persoana ? u"Modifică"_s : u"Adaugă"_s) + u" — "_s + etichetaCategorie(m_in.categorie));
    setModal(true);
    setMinimumWidth(520);
    const QJsonObject p = m_in.persoana.value_or(QJsonObject{});
    const QJsonObject s = m_in.sugestie.value_or(QJsonObject{});
    // Starting value of a field: the stored person wins whenever it has the key, even with an
    // empty text, then the suggestion under its own key, then nothing. The name shows why two keys
    // are needed: "nume_prenume" in a person, "nume" in a suggestion. A null second key means that
    // suggestions do not supply the field.
    const auto valoare = [&p, &s](const char16_t *cheie, const char16_t *cheieSugestie) -> std::optional<QString> {
        if (p.contains(cheie))
            return json::text(p, cheie);
        if (cheieSugestie && s.contains(cheieSugestie))
            return json::text(s, cheieSugestie);
        return std::nullopt;
    };

    QVBoxLayout *root = nullptr;
    QWidget *pagina = nullptr;
    // The call also fills root and pagina. The fields go into the layout it returns, while the
    // general error and the buttons are added to root.
    QVBoxLayout *l = condica_ui::formDerulat(this, &root, &pagina);

    l->addWidget(condica_ui::eticheta(u"CNP"_s, pagina));
    auto *randCnp = new QHBoxLayout;
    m_cnp = new QLineEdit(valoare(u"cnp", u"cnp").value_or(QString()), pagina);
    m_cnp->setObjectName(u"cnp"_s);
    m_cnp->setMaxLength(13);
    // Limits typing to at most 13 digits but accepts shorter numbers, since each number is
    // incomplete while being typed. Whether it is valid is decided by cnpValid and verificaCnp.
    m_cnp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,13}"_s), m_cnp));
    randCnp->addWidget(m_cnp, 1);
    m_cnpOk = new QLabel(pagina);
    m_cnpOk->setObjectName(u"cnpOk"_s);
    m_cnpOk->setPixmap(kit::pixmapPictograma(u"check_circle"_s, QColor(0x2E, 0x7D, 0x32), 20));
    randCnp->addWidget(m_cnpOk);
    l->addLayout(randCnp);
    m_cnpEroare = eroareCampPers(pagina, u"cnpEroare"_s);
    l->addWidget(m_cnpEroare);
    // Set by hand for the starting text, because textChanged is connected further down. Opening
    // the form on a stored person therefore shows neither an error nor a name search.
    m_cnpOk->setVisible(cnpValid(m_cnp->text()));

    l->addWidget(condica_ui::eticheta(u"Numele și prenumele"_s, pagina));
    m_nume = new QLineEdit(valoare(u"nume_prenume", u"nume").value_or(QString()), pagina);
    m_nume->setObjectName(u"nume"_s);
    // Turns typed letters into capitals. textEdited is emitted for the user's edits and not for
    // setText, so the handler does not call itself. setText moves the cursor to the end, hence the
    // saved position: without it, typing in the middle of a name would jump away.
    connect(m_nume, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int poz = m_nume->cursorPosition();
        m_nume->setText(t.toUpper());
        m_nume->setCursorPosition(poz);
    });
    l->addWidget(m_nume);
    m_numeEroare = eroareCampPers(pagina, u"numeEroare"_s);
    l->addWidget(m_numeEroare);

    connect(m_cnp, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_cnpOk->setVisible(cnpValid(t));
        arataEroarePers(m_cnpEroare, verificaCnp(t));   // emptied too: only typing gets here
        // Started on every change of the number; _cautaNume itself drops the calls that need no
        // request.
        kit::ruleazaFundal(_cautaNume(t));
    });

    l->addWidget(condica_ui::eticheta(u"Funcția (din nomenclator)"_s, pagina));
    m_functie = new QComboBox(pagina);
    m_functie->setObjectName(u"functie"_s);
    m_functie->addItems(m_in.functii);
    m_functie->setMaxVisibleItems(14);
    const QString functie = json::text(p, u"functie");
    // A function that is not in the list gives -1, which leaves the box without a choice;
    // formular() then reports an empty function instead of the first one in the list.
    m_functie->setCurrentIndex(m_in.functii.indexOf(functie));
    l->addWidget(m_functie);
    m_functieEroare = eroareCampPers(pagina, u"functieEroare"_s);
    l->addWidget(m_functieEroare);

    l->addWidget(condica_ui::eticheta(u"Structura (locul de muncă)"_s, pagina));
    m_structura = new QComboBox(pagina);
    m_structura->setObjectName(u"structura"_s);
    int structura = -1;
    const QString cod = json::text(p, u"cod_structura");
    for (const QJsonObject &st : std::as_const(m_in.structuri)) {
        // The key must be present as well as equal, so that a new person, who has no code, is not
        // matched with a structure whose code is empty.
        if (json::text(st, u"cod") == cod && p.contains(u"cod_structura"_s))
            structura = m_structura->count();
        // The visible text is for reading only. The code travels as the item's data, and that is
        // what formular() sends.
        m_structura->addItem((json::text(st, u"statut") == u"PJ" ? u"PJ"_s : u"Structură"_s) + u" · "_s
                                 + json::text(st, u"denumire"),
                             json::text(st, u"cod"));
    }
    // When nothing matched and the unit has a single structure, it is chosen in advance. With two
    // or more the box stays at -1 and the user has to choose.
    if (structura < 0 && m_in.structuri.size() == 1)
        structura = 0;
    m_structura->setCurrentIndex(structura);
    l->addWidget(m_structura);
    m_structuraEroare = eroareCampPers(pagina, u"structuraEroare"_s);
    l->addWidget(m_structuraEroare);

    // These fields exist only for educators. Code that runs for all categories must test for them
    // first, as formular() does with _educator() and _actualizeazaOre with the button pointers.
    if (_educator()) {
        l->addWidget(condica_ui::eticheta(u"Grupa"_s, pagina));
        m_grupa = new QLineEdit(json::text(p, u"grupa"), pagina);
        m_grupa->setObjectName(u"grupa"_s);
        m_grupa->setPlaceholderText(u"ex. Grupa mare A"_s);
        l->addWidget(m_grupa);
        m_grupaEroare = eroareCampPers(pagina, u"grupaEroare"_s);
        l->addWidget(m_grupaEroare);
        l->addWidget(condica_ui::eticheta(u"Activitatea (coloana din condică)"_s, pagina));
        // The standard activity is used only when the person has no such key; a stored empty text
        // is kept as it is.
        m_activitate = new QLineEdit(p.contains(u"activitate"_s) ? json::text(p, u"activitate")
                                                                 : u"Activități instructiv-educative"_s,
                                     pagina);
        m_activitate->setObjectName(u"activitate"_s);
        l->addWidget(m_activitate);
        // A missing hour, or one that _parseOra cannot read, becomes 8:00 for the start and 13:00
        // for the end. Suggestions give no hours.
        m_start = _parseOra(valoare(u"ora_start", nullptr)).value_or(condica_personal::OraMinut{8, 0});
        m_stop = _parseOra(valoare(u"ora_stop", nullptr)).value_or(condica_personal::OraMinut{13, 0});
        auto *program = new QHBoxLayout;
        program->addWidget(condica_ui::eticheta(u"Program:  "_s, pagina));
        m_oraStart = new QPushButton(pagina);
        m_oraStart->setObjectName(u"oraStart"_s);
        connect(m_oraStart, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeOra(true)); });
        program->addWidget(m_oraStart);
        program->addWidget(condica_ui::eticheta(u"–"_s, pagina));
        m_oraStop = new QPushButton(pagina);
        m_oraStop->setObjectName(u"oraStop"_s);
        connect(m_oraStop, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeOra(false)); });
        program->addWidget(m_oraStop);
        program->addStretch(1);
        l->addLayout(program);
        _actualizeazaOre();
    }

    // An existing person keeps the stored days, even when there are none; a new one starts with
    // days 1 to 5.
    if (m_in.persoana) {
        for (int z : zileDin(json::text(p, u"zile")))
            m_zile.insert(z);
    } else {
        m_zile = {1, 2, 3, 4, 5};
    }
    l->addWidget(condica_ui::eticheta(_educator() ? u"Zile lucrate"_s
                                                  : u"Zile lucrate (paznic/fochist în ture: bifați și S, D)"_s,
                                      pagina));
    auto *zile = new QWidget(pagina);
    auto *flux = new kit::FlowLayout(zile, 8);
    // Educators get five day buttons and the other categories seven. Each button changes m_zile
    // directly, and the set is what gets saved, not the state of the buttons.
    for (int z = 1; z <= (_educator() ? 5 : 7); ++z) {
        auto *chip = new QPushButton(numeZi(z), zile);
        chip->setObjectName(u"zi"_s + QString::number(z));
        chip->setCheckable(true);
        chip->setChecked(m_zile.contains(z));
        kit::varianta(chip, kit::Varianta::cip);
        chip->setStyleSheet(u"QPushButton{border-radius:14px;}"_s);
        connect(chip, &QPushButton::toggled, this, [this, z](bool on) {
            if (on)
                m_zile.insert(z);
            else
                m_zile.remove(z);
        });
        flux->addWidget(chip);
    }
    l->addWidget(zile);

    l->addWidget(condica_ui::eticheta(u"Poziția în condică (ordine)"_s, pagina));
    m_ordine = new QLineEdit(p.contains(u"ordine"_s) ? json::text(p, u"ordine") : QString::number(m_in.pozitieUrmatoare),
                             pagina);
    m_ordine->setObjectName(u"ordine"_s);
    m_ordine->setFixedWidth(160);
    m_ordine->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_ordine));
    l->addWidget(m_ordine);

    m_eroare = eroareCampPers(this, u"eroareForm"_s);
    root->addWidget(m_eroare);
    m_butoane = condica_ui::butoaneSalvare(this, u"Renunță"_s, u"renunta"_s);
    connect(m_butoane.salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    root->addLayout(m_butoane.rand);
    // Made at the end, when the fields exist and hold their starting values.
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_butoane.salveaza);
}

PersoanaDialog::~PersoanaDialog() = default;

void PersoanaDialog::_actualizeazaOre()
{
    if (m_oraStart)
        m_oraStart->setText(condica_personal::_fmtOra(m_start));
    if (m_oraStop)
        m_oraStop->setText(condica_personal::_fmtOra(m_stop));
}

// Takes a snapshot of the fields for checking and saving. The id is set only for a stored person,
// and it is passed on as the JSON value received. Group and activity stay at their defaults for
// other categories, where those fields were not created.
condica_personal::FormularPersoana PersoanaDialog::formular() const
{
    condica_personal::FormularPersoana f;
    if (m_in.persoana && m_in.persoana->contains(u"id"_s))
        f.id = m_in.persoana->value(u"id"_s);
    f.categorie = m_in.categorie;
    f.cnp = m_cnp->text();
    f.nume = m_nume->text();
    f.functie = m_functie->currentIndex() >= 0 ? m_functie->currentText() : QString();
    if (m_structura->currentIndex() >= 0)
        f.structura = m_structura->currentData().toString();
    f.zile = m_zile;
    f.ordine = m_ordine->text();
    if (_educator()) {
        f.grupa = m_grupa->text();
        f.activitate = m_activitate->text();
    }
    f.oraStart = m_start;
    f.oraStop = m_stop;
    return f;
}

// Gives the general error only while its label is really visible. Qt's isVisible also depends on
// the parents, so the result is empty when the dialog itself is not shown.
QString PersoanaDialog::eroare() const
{
    return m_eroare->isVisible() ? m_eroare->text() : QString();
}

// Writes every label on each check, including those with an empty text, so errors corrected since
// the last attempt disappear.
void PersoanaDialog::_arataErori(const condica_personal::EroriFormular &e)
{
    arataEroarePers(m_cnpEroare, e.cnp);
    arataEroarePers(m_numeEroare, e.nume);
    arataEroarePers(m_functieEroare, e.functie);
    arataEroarePers(m_structuraEroare, e.structura);
    arataEroarePers(m_grupaEroare, e.grupa);
    arataEroarePers(m_eroare, e.general);
}

// One coroutine serves both hours, with start choosing which member is read and written.
// Cancelling the picker gives no value and leaves the hour and the modified state unchanged.
QCoro::Task<> PersoanaDialog::_alegeOra(bool start)
{
    QPointer<PersoanaDialog> self(this);
    const QString titlu = start ? u"Ora de început"_s : u"Ora de sfârșit"_s;
    const std::optional<QTime> ora =
        co_await kit::alegeOra(this, titlu, (start ? m_start : m_stop).ceaMaiApropiata());
    if (!self || !ora)
        co_return;
    (start ? m_start : m_stop) = condica_personal::OraMinut{ora->hour(), ora->minute()};
    _actualizeazaOre();
    // The hours are kept in members and shown on buttons, so the change is reported to the guard
    // explicitly.
    m_garda->marcheazaModificat();
}

QCoro::Task<> PersoanaDialog::_cautaNume(QString cnp)
{
    // A request is made only for a valid CNP, different from the last one asked about, and only
    // while the name is empty; a name already typed or loaded is never replaced.
    if (!condica_personal::cnpValid(cnp) || cnp == m_ultimulCnp || !m_nume->text().trimmed().isEmpty())
        co_return;
    // Stored before the wait, so the same number arriving again while the request is running does
    // not start a second one.
    m_ultimulCnp = cnp;
    QPointer<PersoanaDialog> self(this);
    try {
        const std::optional<QString> nume =
            co_await ApiService::instance().condicaSecPersonalNumeDupaCnp(m_in.idAnScolar, cnp);
        // The name is tested again because the user may have typed one while the answer was on its
        // way.
        if (self && nume && !nume->isEmpty() && m_nume->text().trimmed().isEmpty())
            m_nume->setText(*nume);
    } catch (...) {
        // A name not found is typed by hand.
    }
}

QCoro::Task<> PersoanaDialog::_salveaza()
{
    // A second press while a save is running ends here. The flag is set only after the checks
    // pass, so a form with errors can be corrected and sent again.
    if (m_salvare)
        co_return;
    const condica_personal::FormularPersoana f = formular();
    // The last argument tells the check whether the unit has any structure to choose from.
    const condica_personal::EroriFormular erori = condica_personal::verificaFormular(f, m_in.functii, !m_in.structuri.isEmpty());
    _arataErori(erori);
    if (!erori.ok())
        co_return;
    m_salvare = true;
    condica_ui::arataSalvare(m_butoane, true, false);
    QPointer<PersoanaDialog> self(this);
    // Stays empty when the request succeeds, and that is what closes the dialog below. An AppError
    // supplies its own message; other standard exceptions get the general text.
    QString mesaj;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        JsonOrdonat record = condica_personal::_recordPersoana(f);
        co_await ApiService::instance().condicaSecPersonalSalveaza(m_in.idAnScolar, std::move(record));
    } catch (const AppError &e) {
        mesaj = e.message();
    } catch (const std::exception &) {
        mesaj = u"Eroare la salvare."_s;
    }
    if (!self)
        co_return;
    if (mesaj.isEmpty()) {
        // Accepted is the answer _editeaza waits for before it announces the save and reloads.
        // m_salvare stays set on this path, so a closing dialog cannot start another save.
        accept();
        co_return;
    }
    // After a failure the form stays open with its values, and the button works again, so the user
    // can retry without typing everything anew.
    m_salvare = false;
    condica_ui::arataSalvare(m_butoane, false, false);
    arataEroarePers(m_eroare, mesaj);
}
