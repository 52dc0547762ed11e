/*
 * Shows and saves a unit's own data, creates a new unit when the id is 0, and changes a unit's
 * validity after a question. Loading, saving and the change of validity write their outcome to
 * m_stare and redraw; _deseneaza then rebuilds the notices, the state panel, the two choices and
 * the save row, while the text fields stay in place. A creation moves the tab to the id the server
 * gave, tells the owner through m_onCreata and loads the unit; a correction or a change of
 * validity calls m_onSalvat. The busy flag in m_stare keeps a save and a change of validity from
 * starting over one another.
 */
#include "screens/mru/mru_unitate_date.h"

#include "core/api_service.h"
#include "core/mru/registru_unitati.h"
#include "core/mru/unitati_mru.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_ui.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

const QColor kVerdeDateUnitate{0x2E, 0x7D, 0x32};
// Used for the notice after an invalidation; a reactivation gets the green one.
const QColor kPortocaliuDateUnitate{0xE6, 0x51, 0x00};

// The question before a change of validity, 480 wide; `cuStructuri` follows its check box.
QCoro::Task<bool> intrebareStareUnitate(QWidget *parinte, ru::IntrebareUnitate q, bool reactivare, bool *cuStructuri)
{
    // The dialog is a child of the tab and can be destroyed with it while the answer is awaited;
    // the guarded pointer then turns null.
    QPointer<QDialog> dialog = new QDialog(parinte);
    dialog->setObjectName(u"intrebareUnitate"_s);
    dialog->setWindowTitle(q.titlu);
    dialog->setFixedWidth(480);
    auto *l = new QVBoxLayout(dialog);
    l->setContentsMargins(24, 20, 24, 16);
    l->addWidget(mru_ui::text(q.titlu, dialog, u"font-size:18px;font-weight:bold;"_s, u"titlu"_s));
    l->addWidget(mru_ui::text(q.text, dialog, {}, u"text"_s));
    QCheckBox *bifa = nullptr;
    // Without a text for it there is no check box, and `*cuStructuri` keeps the value the caller
    // gave.
    if (!q.bifa.isEmpty()) {
        bifa = new QCheckBox(q.bifa, dialog);
        bifa->setObjectName(u"cuStructuri"_s);
        bifa->setChecked(true);
        l->addWidget(bifa);
        l->addWidget(mru_ui::text(u"Altfel le reactivați una câte una, din fila „Structuri”."_s, dialog,
                                  u"color:#616161;font-size:11px;margin-left:24px;"_s, u"subtitluBifa"_s));
    }
    if (!q.avertisment.isEmpty())
        l->addWidget(mru_ui::text(q.avertisment, dialog, u"color:#E65100;font-weight:600;"_s, u"avertisment"_s));
    l->addSpacing(12);
    const kit::SubsolRenunta subsol = kit::subsolRenunta(dialog);
    QDialogButtonBox *butoane = subsol.subsol;
    auto *da = new QPushButton(q.buton, dialog);
    da->setObjectName(u"confirma"_s);
    // Push buttons in a QDialog are auto-default, so Enter could press this one; turned off, the
    // confirmation takes a deliberate choice.
    da->setAutoDefault(false);
    const QColor fond = reactivare ? kVerdeDateUnitate : mru_ui::kRosu;
    kit::butonInCuloare(da, QColor(fond));
    // Invalidating is the destructive direction, so only that button is red and marked as such.
    if (!reactivare)
        kit::marcheazaDistructiv(da);
    QObject::connect(da, &QPushButton::clicked, dialog, &QDialog::accept);
    butoane->addButton(da, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);
    // A question opens on its declining button.
    subsol.renunta->setFocus();
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // A dialog destroyed during the wait counts as a refusal, and nothing of it may be read.
    if (!dialog)
        co_return false;
    // Read while the dialog still exists. It is copied after a refusal too, which does no harm
    // because the caller then stops before using it.
    if (bifa)
        *cuStructuri = bifa->isChecked();
    // The dialog would otherwise stay a hidden child of the tab after each question.
    dialog->deleteLater();
    co_return raspuns == QDialog::Accepted;
}

} // namespace

// Builds the lasting text fields once and leaves m_sus, m_alegeri and m_jos to be filled by
// _deseneaza. An id of 0 opens the tab for a new unit.
TabDateUnitate::TabDateUnitate(int idUnitateSc, std::function<void()> onSalvat, std::function<void(int)> onCreata,
                               QWidget *parent)
    : TabFormular(ru::cheiUnitate(), parent), m_onSalvat(std::move(onSalvat)), m_onCreata(std::move(onCreata))
{
    setObjectName(u"tabDateUnitate"_s);
    m_stare.id = idUnitateSc;
    const mru_unitate_ui::PaginaFormular pagina = mru_unitate_ui::paginaFormular(this, u"formularUnitate"_s);
    m_stiva = pagina.stiva;
    m_jos = pagina.jos;
    QWidget *formular = pagina.formular;
    QVBoxLayout *f = pagina.campuri;
    m_sus = new QVBoxLayout;
    m_sus->setSpacing(10);
    m_sus->setContentsMargins(0, 0, 0, 14);
    f->addLayout(m_sus);

    const QStringList &chei = ru::cheiUnitate();
    // Takes the key from the number of fields made so far: the first call finds size 0 and uses
    // chei.at(0), the second chei.at(1). The calls must therefore follow the order of
    // ru::cheiUnitate(), whatever the order on the page; SIRUES is made before SIIIR yet stands to
    // its right.
    const auto nou = [&](const QString &eticheta, mru_formular::OptiuniCamp o) {
        mru_formular::Camp *c = mru_formular::camp(eticheta, formular, std::move(o));
        c->setObjectName(u"camp_"_s + chei.at(m_campuri.size()));
        m_campuri.append(c);
        return c;
    };
    auto *denumire = nou(u"Denumire unitate PJ"_s, {.obligatoriu = true, .linii = 3});
    auto *sirues = nou(u"Cod SIRUES"_s, {.cifre = true});
    auto *siiir = nou(u"Cod SIIIR"_s, {.obligatoriu = true, .cifre = true});
    auto *adresa = nou(u"Adresa"_s, {.linii = 2});
    auto *telefon = nou(u"Telefon"_s, {});
    auto *email = nou(u"Email"_s, {.extra = [](const QString &t) { return unitati_mru::emailValid(t); }});
    auto *www = nou(u"Adresă web"_s, {});
    f->addWidget(denumire);
    f->addLayout(mru_unitate_ui::alaturi({{siiir, 1}, {sirues, 1}}));
    f->addWidget(adresa);
    f->addLayout(mru_unitate_ui::alaturi({{telefon, 1}, {email, 1}}));
    f->addWidget(www);
    m_alegeri = new QVBoxLayout;
    m_alegeri->setContentsMargins(0, 0, 0, 0);
    f->addLayout(m_alegeri);
    f->addStretch(1);
    // Needs the three layouts above to exist, since the draw fills them from the starting state.
    _redeseneaza();
    _pazeste();
}

TabDateUnitate::~TabDateUnitate() = default;

// Fills the fields and m_stare from the server's record. When the read gives no data it returns
// early, leaving the fields and the saved point as they were.
QCoro::Task<> TabDateUnitate::incarca()
{
    QCoro::Task<std::optional<QJsonObject>> lectura = _citeste(
        m_stare.incarcare, m_stare.eroare, [id = m_stare.id] { return ApiService::instance().mruUnitateGet(id); });
    const std::optional<QJsonObject> date = co_await std::move(lectura);
    if (!date)
        co_return;
    const QJsonObject &d = *date;
    const QJsonObject u = d.value(u"unitate"_s).toObject();
    const QStringList &chei = ru::cheiUnitate();
    for (qsizetype i = 0; i < chei.size(); ++i)
        m_campuri.at(i)->setText(ru::textIncarcat(u.value(chei.at(i))));
    m_stare.valid = ru::validText(u.value(u"valid"_s));
    m_stare.numar = d.value(u"numar"_s).toObject();
    m_stare.mediul = ru::idAles(u.value(u"mediul"_s));
    m_stare.finantare = ru::idAles(u.value(u"finantare"_s));
    m_stare.listaMediu = mru_formular::lista(d, u"mediu"_s);
    m_stare.listaFinantare = mru_formular::lista(d, u"finantare"_s);
    // The state panel and the two choices are made from the values just read, so they are drawn
    // after the last of them is set.
    _redeseneaza();
    m_garda->marcheazaSalvat();
}

QCoro::Task<> TabDateUnitate::salveaza()
{
    // Finds the form by the name given to it in the constructor; the two must stay the same. A
    // save or a change of validity under way stops the call first.
    if (m_stare.ocupat || !mru_formular::valideaza(findChild<QWidget *>(u"formularUnitate"_s)))
        co_return;
    QJsonObject raspuns;
    std::function<QCoro::Task<QJsonObject>()> cere = [this] {
        return ApiService::instance().mruUnitateSalveaza(
            ru::corpUnitate(m_stare.id, _texte(), m_stare.mediul, m_stare.finantare));
    };
    auto salvare = _salveaza(m_stare.ocupat, m_stare.eroare, std::move(cere), &raspuns);
    if (!co_await std::move(salvare))
        co_return;
    // The reply, not the id sent, decides between the two endings: a new unit has to be taken over
    // and loaded, a corrected one is just marked as saved.
    if (ru::creata(raspuns)) {
        const std::optional<int> id = ru::idCreat(raspuns);
        if (!id) {
            // Switching to unit 0 would create the unit once more at the next save.
            m_stare.eroare = u"Serverul nu a dat numărul unității create. Verificați lista unităților "
                             u"înainte de a salva din nou."_s;
            _redeseneaza();
            co_return;
        }
        // Set before the redraw, the callback and the reload, which all depend on it: the reload
        // asks for this id, and the next save corrects this unit instead of creating another.
        m_stare.id = *id;
        // Loading does not clear it, so the notice with the account's name and password is still
        // there after the reload below.
        m_stare.creare = Creare{json::text(raspuns, u"userul"), json::text(raspuns, u"parola")};
        _redeseneaza();
        if (m_onCreata)
            m_onCreata(*id);
        co_await incarca();
        co_return;
    }
    if (m_onSalvat)
        m_onSalvat();
    _redeseneaza();
    m_garda->marcheazaSalvat();
    kit::snack(this, u"Datele unității au fost salvate."_s, kVerdeDateUnitate, 4000);
}

// Asks, sends the change, then loads the unit again. The tab can be closed during each of the
// three waits, so `eu` is checked after every one before a member is touched.
QCoro::Task<> TabDateUnitate::schimbaStarea(bool reactivare)
{
    QPointer<TabDateUnitate> eu(this);
    if (m_stare.ocupat)
        co_return;
    // The counts come from the last load, while the name is the one now in the field, even if not
    // yet saved.
    const int s = ru::numar(m_stare.numar, u"structuri");
    const int v = ru::numar(m_stare.numar, u"structuri_valide");
    const int c = ru::numar(m_stare.numar, u"catedre");
    const ru::IntrebareUnitate q = ru::intrebareUnitate(reactivare, camp(u"UNITATEA_PJ"_s)->text().trimmed(), s, v, c);
    const bool cuBifa = !q.bifa.isEmpty();
    bool cuStructuri = true;
    const bool da = co_await intrebareStareUnitate(this, q, reactivare, &cuStructuri);
    if (!eu || !da)
        co_return;
    m_stare.ocupat = true;
    m_stare.eroare.reset();
    _redeseneaza();
    // True just for a reactivation, unless its check box was shown and cleared. Reactivating with
    // no box gives true, with the box cleared false, and an invalidation gives false whatever the
    // box said.
    const bool structuri = reactivare && (!cuBifa || cuStructuri);
    const int id = m_stare.id;
    QJsonObject raspuns;
    auto schimbare = ApiService::instance().mruUnitateValid(id, reactivare, structuri);
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(schimbare), &raspuns);
    if (!eu)
        co_return;
    // A failed request leaves `valid` as it was; the error goes to the save row and the buttons
    // work again.
    if (eroare) {
        m_stare.ocupat = false;
        m_stare.eroare = eroare;
        _redeseneaza();
        co_return;
    }
    if (m_onSalvat)
        m_onSalvat();
    // The tab stays busy through the reload, so the button cannot be pressed while it still shows
    // the former state.
    co_await incarca();
    if (!eu)
        co_return;
    m_stare.ocupat = false;
    _redeseneaza();
    kit::snack(this, ru::mesajStare(reactivare, raspuns), reactivare ? kVerdeDateUnitate : kPortocaliuDateUnitate);
}

// Makes the coloured box with the unit's state, the line about its structures and the button for
// the opposite state. It is built again at each draw and reads m_stare without changing it.
QWidget *TabDateUnitate::_panouStare(QWidget *parent)
{
    const bool valid = m_stare.valid;
    QFrame *p = mru_unitate_ui::cutie(u"panouStare"_s, valid ? u"#E8F5E9"_s : u"#EEEEEE"_s, parent);
    p->setProperty("valid", valid);
    auto *r = new QHBoxLayout(p);
    r->setContentsMargins(14, 10, 14, 10);
    r->setSpacing(12);
    auto *icon = new QLabel(p);
    kit::suprafata(icon, kit::Suprafata::transparent);
    icon->setPixmap(mru_ui::icon(valid ? u"check_circle"_s : u"do_not_disturb_on"_s,
                                 valid ? kVerdeDateUnitate : QColor(0x75, 0x75, 0x75), 28)
                        .pixmap(28, 28));
    r->addWidget(icon);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(mru_ui::text(valid ? u"Unitate validă"_s : u"Unitate invalidă"_s, p,
                                  u"font-weight:bold;background:transparent;"_s, u"titluStare"_s));
    texte->addWidget(mru_ui::text(ru::liniaStare(ru::numar(m_stare.numar, u"structuri"),
                                                 ru::numar(m_stare.numar, u"structuri_valide"), valid),
                                  p, u"color:#616161;font-size:12px;background:transparent;"_s, u"liniaStare"_s));
    r->addLayout(texte, 1);
    auto *b = new QPushButton(valid ? u"Invalidează unitatea"_s : u"Reactivează unitatea"_s, p);
    b->setObjectName(valid ? u"mru_invalideaza_unitatea"_s : u"mru_reactiveaza_unitatea"_s);
    // One control for the user's place, whichever way it turns.
    b->setProperty("locFocus", u"stareUnitate"_s);
    b->setEnabled(!m_stare.ocupat);
    if (valid) {
        b->setIcon(mru_ui::icon(u"do_not_disturb_on"_s, mru_ui::kRosu));
        kit::varianta(b, kit::Varianta::pericolContur);
    } else {
        b->setIcon(mru_ui::icon(u"restore"_s, Qt::white));
        kit::varianta(b, kit::Varianta::succes);
    }
    QPointer<TabDateUnitate> eu(this);
    // `valid` is the state this panel was drawn with, and the button asks for its opposite: on a
    // valid unit it calls schimbaStarea(false).
    connect(b, &QPushButton::clicked, this, [eu, valid] {
        if (eu)
            kit::ruleazaFundal(eu->schimbaStarea(!valid));
    });
    r->addWidget(b, 0, Qt::AlignVCenter);
    return p;
}

// Brings the page in line with m_stare: face 0 while loading, otherwise the form. The parts it
// fills are emptied first, since it runs many times and the old widgets would pile up beside the
// new.
void TabDateUnitate::_deseneaza()
{
    m_stiva->setCurrentIndex(m_stare.incarcare ? 0 : 1);
    QWidget *formular = findChild<QWidget *>(u"formularUnitate"_s);
    kit::goleste(m_sus);
    // Tested before the id, which is no longer 0 once a unit was created. A unit just created
    // shows this notice and the state panel, a new one the hint alone, an existing one the panel
    // alone.
    if (m_stare.creare) {
        m_sus->addWidget(mru_unitate_ui::cutieText(
            u"mru_unitate_creata"_s, u"#E3F2FD"_s,
            u"Unitatea a fost creată, cu contul școlii „"_s + m_stare.creare->userul + u"” și parola "_s
                + m_stare.creare->parola
                + u" — comunicați-le unității (parola se schimbă la prima conectare sau din fila „Contul "
                  u"unității”). Adăugați acum structurile ei, în fila „Structuri”."_s,
            u"font-size:13px;"_s, formular));
    } else if (m_stare.id == 0) {
        // No password is promised here: the server gives the new account its own.
        m_sus->addWidget(mru_unitate_ui::cutieText(
            u"indiciuUnitateNoua"_s, u"#FFF8E1"_s,
            u"Unitate nouă, ca în Admin Lumora: după salvare primește contul școlii (utilizatorul = codul "
            u"județului + numărul unității), apoi îi adăugați structurile."_s,
            u"font-size:13px;"_s, formular));
    }
    if (m_stare.id > 0)
        m_sus->addWidget(_panouStare(formular));

    // The lists arrive with a load, so the choices are remade from them. What the user picked is
    // kept in m_stare by the callbacks and survives the rebuild.
    kit::goleste(m_alegeri);
    QPointer<TabDateUnitate> eu(this);
    auto *mediu = mru_formular::alegere(
        u"Mediul"_s, m_stare.mediul, m_stare.listaMediu,
        [eu](int id) {
            if (eu)
                eu->m_stare.mediul = id;
        },
        formular);
    mediu->setObjectName(u"alegere_mediul"_s);
    auto *finantare = mru_formular::alegere(
        u"Forma de finanțare"_s, m_stare.finantare, m_stare.listaFinantare,
        [eu](int id) {
            if (eu)
                eu->m_stare.finantare = id;
        },
        formular);
    finantare->setObjectName(u"alegere_finantare"_s);
    m_alegeri->addLayout(mru_unitate_ui::alaturi({{mediu, 1}, {finantare, 1}}));

    kit::goleste(m_jos);
    // Carries the last error and is disabled or enabled by the busy flag; id 0 labels it as a
    // creation, any other as a save.
    const mru_formular::RandSalvare jos = mru_formular::butonSalvare(
        m_stare.eroare,
        [eu] {
            if (eu)
                kit::ruleazaFundal(eu->salveaza());
        },
        m_stare.ocupat, m_stare.id == 0 ? u"Creează unitatea"_s : u"Salvează"_s, this);
    m_jos->addWidget(jos.rand);
}
