/*
 * Loads, shows and saves the sign-in account of one unit, on a form that serves both creating and
 * correcting it. The server's reply fills m_stare, and a redraw rebuilds the parts that depend on
 * it: the notice, the password field, the UAT choice and the save row. Texts live in the fields of
 * m_campuri, placed in the order of ru::cheiCont(), while the check box and the UAT choice write
 * straight to m_stare. A save joins both into one request, then loads the record again.
 */
#include "screens/mru/mru_unitate_cont.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/mru/registru_unitati.h"
#include "core/mru/unitati_mru.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_ui.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

const QColor kVerdeContUnitate{0x2E, 0x7D, 0x32};

} // namespace

TabContUnitate::TabContUnitate(int idUnitateSc, QWidget *parent) : TabFormular(ru::cheiCont(), parent), m_id(idUnitateSc)
{
    setObjectName(u"tabContUnitate"_s);
    const mru_unitate_ui::PaginaFormular pagina = mru_unitate_ui::paginaFormular(this, u"formularCont"_s);
    m_stiva = pagina.stiva;
    m_formular = pagina.formular;
    m_jos = pagina.jos;
    QVBoxLayout *f = pagina.campuri;
    m_sus = new QVBoxLayout;
    m_sus->setContentsMargins(0, 0, 0, 0);
    f->addLayout(m_sus);

    const QStringList &chei = ru::cheiCont();
    // Matched with the keys by position: entry i describes the field of chei.at(i). A key moved in
    // ru::cheiCont() needs the same move here, or a field gets another's label and check.
    const QList<std::pair<QString, mru_formular::OptiuniCamp>> optiuni{
        {u"Utilizator"_s, {.obligatoriu = true}},
        {QString(), {}},   // the password: built by mode
        {u"Numele"_s, {}},
        {u"Prenumele"_s, {}},
        {u"Telefon mobil"_s, {}},
        {u"Email recuperare parolă"_s, {.extra = [](const QString &t) { return unitati_mru::emailValid(t); }}},
        {u"Localitatea unității"_s, {}},
        {u"Cod SIRUTA"_s, {.cifre = true}},
        {u"Cod SIRUES"_s, {.cifre = true}},
    };
    // Position 1 gets a null placeholder, so that the later fields keep their key's index; without
    // it "Numele" would sit at 1 instead of 2. _deseneaza puts the password field there.
    for (qsizetype i = 0; i < chei.size(); ++i) {
        mru_formular::Camp *c = nullptr;
        if (i != 1) {
            c = mru_formular::camp(optiuni.at(i).first, m_formular, optiuni.at(i).second);
            c->setObjectName(u"camp_"_s + chei.at(i));
        }
        m_campuri.append(c);
    }
    auto *randUtilizator = new QHBoxLayout;
    randUtilizator->setSpacing(10);
    randUtilizator->addWidget(m_campuri.at(0), 1, Qt::AlignTop);
    m_parola = new QVBoxLayout;
    m_parola->setContentsMargins(0, 0, 0, 0);
    randUtilizator->addLayout(m_parola, 1);
    f->addLayout(randUtilizator);
    f->addLayout(mru_unitate_ui::alaturi({{m_campuri.at(2), 1}, {m_campuri.at(3), 1}}));
    f->addLayout(mru_unitate_ui::alaturi({{m_campuri.at(4), 1}, {m_campuri.at(5), 1}}));
    // The locality takes the left column of the pairs above, the two codes share the right one.
    auto *randLocalitate = new QHBoxLayout;
    randLocalitate->setSpacing(10);
    randLocalitate->addWidget(m_campuri.at(6), 1, Qt::AlignTop);
    randLocalitate->addLayout(mru_unitate_ui::alaturi({{m_campuri.at(7), 1}, {m_campuri.at(8), 1}}), 1);
    f->addLayout(randLocalitate);
    m_uat = new QVBoxLayout;
    m_uat->setContentsMargins(0, 0, 0, 0);
    f->addLayout(m_uat);
    m_activ = new QCheckBox(u"Cont activ"_s, m_formular);
    m_activ->setObjectName(u"contActiv"_s);
    connect(m_activ, &QCheckBox::toggled, this, [this](bool b) { m_stare.activ = b; });
    f->addWidget(m_activ);
    f->addWidget(mru_ui::text(u"Un cont inactiv nu se mai poate conecta."_s, m_formular,
                              u"color:#757575;font-size:11px;margin-left:24px;"_s, u"subtitluActiv"_s));
    f->addStretch(1);
    // Comes after every layout and the check box exist, since _deseneaza fills them, and before
    // any load, which writes to the password field this draw creates.
    _redeseneaza();
    _pazeste();
}

TabContUnitate::~TabContUnitate() = default;

QCoro::Task<> TabContUnitate::incarca()
{
    QCoro::Task<std::optional<QJsonObject>> lectura =
        _citeste(m_stare.incarcare, m_stare.eroare, [id = m_id] { return ApiService::instance().mruUserGet(id); });
    const std::optional<QJsonObject> date = co_await std::move(lectura);
    if (!date)
        co_return;
    const QJsonObject &d = *date;
    const QJsonObject cont = d.value(u"user"_s).toObject();
    m_stare.exista = !cont.isEmpty();
    // The account is active when "valid" reads "1"; a unit without an account starts with the box
    // ticked, so its first save asks for an active one.
    m_stare.activ = m_stare.exista ? json::text(cont, u"valid") == u"1" : true;
    m_stare.uat = ru::idAles(cont.value(u"uat"_s));
    m_stare.listaUat = mru_formular::lista(d, u"uat"_s);
    // Drawn before the texts are set: when the mode changed, this replaces the password field, and
    // the loop below must write to the new one.
    _redeseneaza();
    const QStringList &chei = ru::cheiCont();
    for (qsizetype i = 0; i < chei.size(); ++i)
        m_campuri.at(i)->setText(ru::textCont(cont, chei.at(i)));
    // Never shown, whatever the record held.
    m_campuri.at(1)->setText(QString());
    // Last, so that the saved point includes the filled fields and the emptied password.
    m_garda->marcheazaSalvat();
}

QCoro::Task<> TabContUnitate::salveaza()
{
    // A save already under way or a field that fails its check ends the call before any request is
    // made.
    if (m_stare.ocupat || !mru_formular::valideaza(m_formular))
        co_return;
    std::function<QCoro::Task<>()> cere = [this] {
        return ApiService::instance().mruUserSalveaza(ru::corpCont(m_id, _texte(), m_stare.activ, m_stare.uat));
    };
    auto salvare = _salveaza(m_stare.ocupat, m_stare.eroare, std::move(cere));
    if (!co_await std::move(salvare))
        co_return;
    _redeseneaza();
    // Marked here as well as in incarca(), which returns before its own mark when the reload gives
    // no data.
    m_garda->marcheazaSalvat();
    // On the unit's dialog (the tab's window): the tab is a form down to its "Salvează", and a
    // message on the tab found no free place and lay over the button.
    kit::snack(window(), u"Contul unității a fost salvat."_s, kVerdeContUnitate, 4000);
    // After a first save this reload finds the new account, so m_stare.exista turns true and the
    // form passes to its correcting mode.
    co_await incarca();
}

void TabContUnitate::_deseneaza()
{
    m_stiva->setCurrentIndex(m_stare.incarcare ? 0 : 1);
    const bool exista = m_stare.exista;
    kit::goleste(m_sus);
    if (!exista) {
        m_sus->addWidget(mru_unitate_ui::cutieText(
            u"faraCont"_s, u"#FFF8E1"_s,
            u"Unitatea nu are încă un cont de conectare. Completați datele și o parolă — contul se creează la "
            u"salvare."_s,
            QString(), m_formular));
        m_sus->addSpacing(14);
    }

    // The password's label, hint and check follow the mode; what was typed stays.
    mru_formular::Camp *vechi = m_campuri.at(1);
    // Rebuilt just when missing or made for the other mode. Example: the first draw makes a
    // required "Parolă" with exista false; a load that finds an account compares false with true
    // and puts an optional "Parolă nouă" in its place.
    if (!vechi || vechi->property("exista").toBool() != exista) {
        const QString typed = vechi ? vechi->text() : QString();
        mru_formular::OptiuniCamp o;
        o.obligatoriu = !exista;
        o.ascuns = true;
        if (exista)
            o.ajutor = u"Lăsați gol ca parola să rămână aceeași."_s;
        o.extra = [exista](const QString &t) { return ru::verificaParola(t, exista); };
        auto *nou = mru_formular::camp(exista ? u"Parolă nouă"_s : u"Parolă"_s, m_formular, std::move(o));
        nou->setObjectName(u"camp_parola_noua"_s);
        nou->setProperty("exista", exista);
        nou->setText(typed);
        // The typed text is already in the new field, so the old one can go; m_campuri must then
        // point to the new field, because loading and saving reach it by index.
        kit::goleste(m_parola);
        m_parola->addWidget(nou, 0, Qt::AlignTop);
        m_campuri[1] = nou;
    }

    {
        // Drawing from m_stare is not a user's click, so the toggled signal is held back while the
        // box is set.
        const QSignalBlocker b(m_activ);
        m_activ->setChecked(m_stare.activ);
    }
    kit::goleste(m_uat);
    // The callbacks below hold this guarded pointer, so a call that comes after the tab is gone
    // does nothing.
    QPointer<TabContUnitate> eu(this);
    auto *uat = mru_formular::alegere(
        u"UAT"_s, m_stare.uat, m_stare.listaUat,
        [eu](int id) {
            if (eu)
                eu->m_stare.uat = id;
        },
        m_formular, false);
    uat->setObjectName(u"alegere_uat"_s);
    m_uat->addWidget(uat);

    kit::goleste(m_jos);
    // Made anew at each draw, because its error text, busy state and label all come from m_stare.
    const mru_formular::RandSalvare jos = mru_formular::butonSalvare(
        m_stare.eroare,
        [eu] {
            if (eu)
                kit::ruleazaFundal(eu->salveaza());
        },
        m_stare.ocupat, exista ? u"Salvează"_s : u"Creează contul"_s, this);
    m_jos->addWidget(jos.rand);
}
