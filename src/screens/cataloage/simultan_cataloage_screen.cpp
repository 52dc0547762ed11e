/*
 * Shows one card per simultaneous study group of the selected year and lets the user generate and
 * open the catalogues. _load fetches the groups into m_stare and _buildBody redraws the whole body
 * from that state, so a change goes into m_stare first and a redraw follows. _genereaza sends its
 * requests one after another, the classes' own PDFs and then the shared ones if none failed, and
 * ends with a fresh _load. m_stare.inGenerare holds the id of the group being generated and keeps
 * a second run from starting. The coroutines can resume after the screen is gone, so they test a
 * QPointer before using members again.
 */
#include "screens/cataloage/simultan_cataloage_screen.h"

#include "widgets/cerc_rotitor.h"

#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "core/cataloage/cataloage_logic.h"
#include "core/descarcare_pdf.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadre_clase::ai;

namespace {

// The values are page indexes in m_corp, so their order must match the order in which the
// constructor adds the pages: Lista is 2, the third page.
enum class PaginaSimultan { Incarcare, Eroare, Lista };

const QColor kRosuSimultan(0xF4, 0x43, 0x36);
const QColor kPortocaliuSimultan(0xFF, 0x98, 0x00);
const QColor kVerdeSimultan(0x2E, 0x7D, 0x32);

// There is no default label, so a compiler that checks switches can report a newly added Culoare.
// Verde, like any value outside the list, falls to the final return.
QColor culoareSimultan(cataloage::Culoare c)
{
    switch (c) {
    case cataloage::Culoare::Rosu:
        return kRosuSimultan;
    case cataloage::Culoare::Portocaliu:
        return kPortocaliuSimultan;
    case cataloage::Culoare::Verde:
        break;
    }
    return kVerdeSimultan;
}

QLabel *pictogramaSimultan(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    return l;
}

// The background is given as text that QColor parses, either a colour name such as "white" or a
// "#RRGGBB" value.
QFrame *cardSimultan(const QString &fond, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardSimultan"_s);
    kit::suprafataInCuloare(card, QColor(fond));
    return card;
}

} // namespace

SimultanCataloageScreen::SimultanCataloageScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"simultanCataloageScreen"_s);
    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Cataloage simultane — grupe de studiu"_s, this));
    m_corp = new QStackedWidget(this);
    // This call comes before the list page is added because the loading and error pages take the
    // lower indexes. The retry button runs the same _load as the first opening.
    kit::PaginaEroare eroare = kit::paginiIncarcareEroare(m_corp, 48, [this] { kit::ruleazaFundal(_load()); });
    m_eroare = eroare.text;
    m_eroare->setObjectName(u"eroareSimultan"_s);
    eroare.reincearca->setObjectName(u"reincearca"_s);
    // zonaDerulanta fills in m_coloana, the layout that _buildBody writes into, so the margins and
    // spacing can be set only after this line.
    m_corp->addWidget(corespondenta_ui::zonaDerulanta(m_corp, &m_coloana));
    m_coloana->setContentsMargins(12, 12, 12, 12);
    m_coloana->setSpacing(10);
    root->addWidget(m_corp, 1);
    // The zero timer starts the first load from the event loop, after the constructor has
    // returned, so whoever creates the screen can connect to its signals first.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_load()); });
}

SimultanCataloageScreen::~SimultanCataloageScreen() = default;

// Shows the text and also emits it through mesaj, so a listener gets the same wording the user
// sees.
void SimultanCataloageScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
    Q_EMIT mesaj(text);
}

// Sets the loading state and draws it before the request, then draws again with the list or the
// error. The old error is cleared first, so a retry does not show it again.
QCoro::Task<> SimultanCataloageScreen::_load()
{
    QPointer<SimultanCataloageScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.reset();
    _buildBody();
    try {
        // The year is read at each call, so a reload follows the selection in force at that
        // moment.
        const QJsonObject date = co_await ApiService::instance().catOrdineSimultanLista(anScolarProvider().state().idSelectat);
        if (!self)
            co_return;
        m_stare.grupe = date.value(u"grupe"_s).toArray();
        // Flags arrive as numbers and only 1 means on; any other value counts as off. If the
        // request throws, the previous groups stay in m_stare, but the error page is shown in
        // their place.
        m_stare.disponibil = ai(date.value(u"simultan_disponibil"_s)) == 1;
    } catch (const std::exception &e) {
        // A failure can also arrive after the screen was destroyed, so the check is needed here as
        // well as on the success path.
        if (!self)
            co_return;
        m_stare.eroare = mesajEroare(e);
    }
    // Success and failure meet here, so incarcat announces the end of a load and not its success;
    // m_stare.eroare tells the two apart.
    m_stare.loading = false;
    _buildBody();
    Q_EMIT incarcat();
}

void SimultanCataloageScreen::_buildBody()
{
    // While loading or after an error the list is left as it was and only rebuilt once neither
    // applies.
    if (kit::incarcareSauEroare(m_corp, m_stare.loading, m_stare.eroare, m_eroare))
        return;
    m_corp->setCurrentIndex(int(PaginaSimultan::Lista));
    kit::goleste(m_coloana);
    // Cards are created without a parent; adding them to the column's layout gives them one, and
    // with it an owner.
    QFrame *info = cardSimultan(u"#FFF8E1"_s, nullptr);
    auto *il = new QHBoxLayout(info);
    il->addWidget(pictogramaSimultan(u"merge_type"_s, QColor(0xFFA000), 28, info), 0, Qt::AlignTop);
    il->addWidget(kit::textSimplu(
                      u"Clase simultane (primar): învățătoarea este diriginte la două sau mai multe clase și și-a construit, "
                      u"din aplicația cadrelor, o grupă de studiu marcată „simultan\" cu toți elevii ei. Butonul „Generează\" "
                      u"produce catalogul fiecărei clase (A4 + A3, cu arhivare, ca din Print Catalog) și apoi catalogul COMUN "
                      u"al simultanului (A4 + A3): supracoperta și normele o singură dată, câte o secțiune pentru fiecare "
                      u"clasă. Catalogul comun nu se salvează în tabele."_s,
                      info),
                  1);
    m_coloana->addWidget(info);
    // Availability is tested before emptiness, so when the server reports the feature as off, its
    // notice appears and no group cards are drawn, whatever the array holds.
    if (!m_stare.disponibil) {
        QFrame *card = cardSimultan(u"white"_s, nullptr);
        auto *cl = new QVBoxLayout(card);
        QLabel *t = kit::textSimplu(u"Marcajul „grupă de simultan\" nu este activat pe server (SQL nerulat pe baza master)."_s,
                                 card, u"color:#C62828;"_s);
        t->setObjectName(u"nedisponibil"_s);
        cl->addWidget(t);
        m_coloana->addWidget(card);
    } else if (m_stare.grupe.isEmpty()) {
        QFrame *card = cardSimultan(u"white"_s, nullptr);
        auto *cl = new QVBoxLayout(card);
        QLabel *t = kit::textSimplu(u"Nicio grupă de simultan în unitate pentru anul selectat.\nDirigintele o creează din „Grupe "
                                 u"de lucru\" → „Grupă nouă\" → bifa „Grupă de SIMULTAN\"."_s,
                                 card, u"color:#757575;"_s);
        t->setObjectName(u"faraGrupe"_s);
        t->setAlignment(Qt::AlignCenter);
        cl->addWidget(t);
        m_coloana->addWidget(card);
    } else {
        for (const QJsonValue &v : m_stare.grupe)
            m_coloana->addWidget(_cardGrupa(v.toObject()));
    }
    // The stretch takes up the spare height, which keeps a short list at the top instead of
    // spreading the cards apart.
    m_coloana->addStretch();
}

// Builds the card from one group's JSON; only the button states also depend on m_stare. The click
// handlers keep their own copies of the data, so they do not rely on the array that a later load
// replaces.
QWidget *SimultanCataloageScreen::_cardGrupa(const QJsonObject &grupa)
{
    const int id = ai(grupa.value(u"id_grupa"));
    QFrame *card = cardSimultan(u"white"_s, nullptr);
    card->setProperty("idGrupa", id);
    auto *l = new QVBoxLayout(card);
    auto *cap = new QHBoxLayout;
    auto *avatar = new QLabel(card);
    avatar->setObjectName(u"avatarGrupa"_s);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(avatar, QColor(0xFF, 0xA0, 0x00), 40);
    avatar->setPixmap(kit::pixmapPictograma(u"merge_type"_s, Qt::white, 24));
    cap->addWidget(avatar);
    auto *texte = new QVBoxLayout;
    QLabel *nume = kit::textSimplu(json::text(grupa, u"nume"), card);
    nume->setObjectName(u"numeGrupa"_s);
    kit::fontLaMarime(nume, 15, kit::Greutate::bold);
    texte->addWidget(nume);
    QLabel *sub = kit::textSimplu(cataloage::subtitluGrupa(grupa), card, u"color:#757575;"_s);
    sub->setObjectName(u"subtitluGrupa"_s);
    kit::fontLaMarime(sub, 12);
    texte->addWidget(sub);
    cap->addLayout(texte, 1);
    l->addLayout(cap);
    for (const QJsonObject &c : cataloage::claseGrupa(grupa)) {
        auto *rand = new QHBoxLayout;
        const bool antet = ai(c.value(u"are_antet")) == 1;
        rand->addWidget(pictogramaSimultan(antet ? u"check_circle"_s : u"warning"_s,
                                           antet ? QColor(0x2E7D32) : QColor(0xEF6C00), 18, card));
        rand->addWidget(kit::textSimplu(json::text(c, u"denumire"), card, u"font-weight:600;"_s));
        QLabel *linie = kit::textSimplu(cataloage::liniaClasei(c), card, u"color:#757575;"_s);
        linie->setObjectName(u"liniaClasei"_s);
        kit::fontLaMarime(linie, 12);
        rand->addWidget(linie, 1);
        // The button exists only for a class whose PDF is stored. The file name comes from the
        // class id: id_clasa "12" gives "Catalog_12.pdf".
        if (ai(c.value(u"pdf_exista")) == 1) {
            auto *a4 = new QPushButton(u"A4"_s, card);
            a4->setObjectName(u"a4Clasa"_s);
            a4->setFlat(true);
            const QString url = json::text(c, u"pdf_url");
            const QString fisier = u"Catalog_"_s + json::text(c, u"id_clasa") + u".pdf"_s;
            connect(a4, &QPushButton::clicked, this, [this, url, fisier] { kit::ruleazaFundal(_deschide(url, fisier)); });
            rand->addWidget(a4);
        }
        l->addLayout(rand);
    }
    auto *linie = kit::linieSeparare(card);
    l->addWidget(linie);
    auto *comun = new QHBoxLayout;
    // An empty optional means there is no shared catalogue yet; the icon, its colour and the text
    // are all chosen from this one value so that they agree.
    const std::optional<QString> textComun = cataloage::liniaComun(grupa);
    QLabel *iconComun = pictogramaSimultan(textComun ? u"picture_as_pdf"_s : u"picture_as_pdf_outlined"_s,
                                           textComun ? QColor(0xC62828) : QColor(0xBDBDBD), 20, card);
    iconComun->setObjectName(u"iconComun"_s);
    comun->addWidget(iconComun);
    QLabel *tc = kit::textSimplu(textComun.value_or(u"Catalogul comun al simultanului nu a fost generat încă."_s), card,
                              textComun ? QString() : u"color:#757575;"_s);
    tc->setObjectName(u"liniaComun"_s);
    comun->addWidget(tc, 1);
    l->addLayout(comun);

    // The long generate label wraps the view buttons onto a second line on a narrow window.
    auto *randButoane = new QWidget(card);
    randButoane->setObjectName(u"butoaneGrupa"_s);
    auto *butoane = new kit::FlowLayout(randButoane, 8);
    // With inGenerare set to 7, card 7 gets altul false and aceasta true, while card 9 gets the
    // reverse. With no run going on, both are false on every card.
    const bool altul = m_stare.inGenerare && *m_stare.inGenerare != id;
    const bool aceasta = m_stare.inGenerare && *m_stare.inGenerare == id;
    auto *genereaza = new QPushButton(card);
    genereaza->setObjectName(u"genereazaGrupa"_s);
    kit::butonInCuloare(genereaza, QColor(0xFFA000));
    // Any run disables this button on all cards, its own included, whereas the view buttons below
    // are disabled only on the other groups' cards.
    genereaza->setEnabled(ai(grupa.value(u"poate_genera")) == 1 && !m_stare.inGenerare);
    if (aceasta) {
        // The text changes from step to step because _genereaza stores progres and calls
        // _buildBody before each request; the fixed wording covers an empty progres.
        genereaza->setText(m_stare.progres.isEmpty() ? u"Se generează…"_s : m_stare.progres);
        kit::cercRotitor(genereaza, true, Qt::white);
    } else {
        genereaza->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
        genereaza->setText(cataloage::textButonGenerare(grupa));
    }
    connect(genereaza, &QPushButton::clicked, this, [this, grupa] { kit::ruleazaFundal(_genereaza(grupa)); });
    butoane->addWidget(genereaza);
    // One pass builds the A4 button and the next the A3 one; a3 picks the label, the object name
    // and the JSON keys, so each button opens its own variant.
    for (const bool a3 : {false, true}) {
        auto *b = new QPushButton(kit::pictograma(u"visibility"_s, AppTheme::primary, 18),
                                  a3 ? u"Vizualizare A3 comun"_s : u"Vizualizare A4 comun"_s, card);
        b->setObjectName(a3 ? u"vizA3Comun"_s : u"vizA4Comun"_s);
        b->setEnabled(ai(grupa.value(a3 ? u"sim_a3_exista" : u"sim_a4_exista")) == 1 && !altul);
        const QString url = json::text(grupa, a3 ? u"sim_a3_url" : u"sim_a4_url");
        const QString fisier = cataloage::numeFisierSimultan(grupa, a3);
        connect(b, &QPushButton::clicked, this, [this, url, fisier] { kit::ruleazaFundal(_deschide(url, fisier)); });
        butoane->addWidget(b);
    }
    l->addWidget(randButoane);
    if (ai(grupa.value(u"poate_genera")) != 1) {
        QLabel *nota = kit::textSimplu(u"Grupa are elevi dintr-o singură clasă — catalogul comun cere cel puțin două clase."_s,
                                    card, u"color:#EF6C00;"_s);
        nota->setObjectName(u"notaOClasa"_s);
        l->addWidget(nota);
    }
    return card;
}

// The group is taken by value, so the coroutine has its own copy that outlasts the click and the
// card, which is rebuilt during the run. The early returns emit no generat and reload nothing.
QCoro::Task<> SimultanCataloageScreen::_genereaza(QJsonObject grupa)
{
    const AuthState &auth = authProvider().state();
    if (!auth.session) {
        _snack(u"Sesiune expirată. Reconectați-vă."_s, kRosuSimultan);
        co_return;
    }
    if (m_stare.inGenerare)
        co_return;
    if (const std::optional<cataloage::Mesaj> refuz = cataloage::refuzGrupa(grupa)) {
        _snack(refuz->text, culoareSimultan(refuz->culoare));
        co_return;
    }
    QPointer<SimultanCataloageScreen> self(this);
    // The ids are copied before the first wait, so the whole run uses one session and one year
    // even if the selection changes meanwhile.
    const int idJudet = auth.session->idJudet;
    const int idUnitate = auth.session->idUnitate;
    const int idAn = anScolarProvider().state().idSelectat;
    ApiService &api = ApiService::instance();
    // Set before the first wait, so a second click handled while a request is pending stops at the
    // check above.
    m_stare.inGenerare = ai(grupa.value(u"id_grupa"));
    try {
        bool claseOk = true;
        for (const cataloage::PasGenerare &pas : cataloage::pasiClase(grupa)) {
            m_stare.progres = pas.progres;
            _buildBody();
            try {
                const QByteArray bytes = co_await api.getCatalogPdfBytes(pas.format, idAn, pas.idClasa, idJudet, idUnitate);
                // An empty answer counts as a failure, and one failure is enough: results good,
                // empty, good leave claseOk as true, false, false. The loop still goes on, so the
                // remaining classes get their PDFs.
                claseOk = claseOk && !bytes.isEmpty();
            } catch (const std::exception &e) {
                // A step without a format is logged as a4. The exception stays inside this step,
                // so it does not end the loop.
                qWarning().noquote() << u"[Simultan] clasa "_s + pas.idClasa + u' ' + pas.format.value_or(u"a4"_s) + u": "_s
                        + mesajEroare(e);
                claseOk = false;
            }
            // Closed during the run: no further call, nothing shown.
            if (!self)
                co_return;
        }
        // The shared catalogue is requested only when every class step succeeded; otherwise the
        // user is told to check the classes and the run goes straight to the cleanup.
        if (!claseOk) {
            _snack(u"Una dintre clase nu s-a generat. Verifică din „Print Catalog\" și reîncearcă."_s, kRosuSimultan);
        } else {
            QList<bool> comun;
            for (const cataloage::PasGenerare &pas : cataloage::pasiComun(grupa)) {
                m_stare.progres = pas.progres;
                _buildBody();
                // ok starts false for each format, so an exception or an empty answer both record
                // a failure, and the other format is still tried.
                bool ok = false;
                try {
                    const QByteArray bytes = co_await api.getCatalogSimultanPdfBytes(
                        pas.idClase, pas.format, idAn, idJudet, idUnitate, json::text(grupa, u"titlu"));
                    ok = !bytes.isEmpty();
                } catch (const std::exception &e) {
                    qWarning().noquote() << u"[Simultan] comun "_s + pas.format.value_or(u"a4"_s) + u": "_s + mesajEroare(e);
                }
                if (!self)
                    co_return;
                comun.append(ok);
            }
            // Results are matched by position with the steps of pasiComun. value() returns false
            // for a missing position, so a shorter list reads as a failure instead of going out of
            // range.
            const cataloage::Mesaj m = cataloage::mesajComun(comun.value(0), comun.value(1));
            _snack(m.text, culoareSimultan(m.culoare));
        }
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare: "_s + mesajEroare(e), kRosuSimultan);
    }
    if (!self)
        co_return;
    // The run is cleared before the reload, so the new cards come out with their buttons unlocked.
    // generat is emitted after failed runs too, and before the new data has arrived.
    m_stare.inGenerare.reset();
    m_stare.progres.clear();
    Q_EMIT generat();
    // The reload brings the new flags and addresses that enable the view buttons. Nothing may use
    // the members after it, since the screen can close during this wait.
    co_await _load();
}

// Downloads the PDF and then opens the local copy. A blank address ends with a message and without
// deschis; every other outcome reaches the signal at the end if the screen still exists.
QCoro::Task<> SimultanCataloageScreen::_deschide(QString url, QString numeFisier)
{
    if (url.trimmed().isEmpty()) {
        _snack(u"Fișierul nu a fost generat încă."_s, kPortocaliuSimultan);
        co_return;
    }
    QPointer<SimultanCataloageScreen> self(this);
    try {
        const QString cale = co_await descarcare_pdf::descarcaPdf(url, numeFisier);
        if (!self)
            co_return;
        const QString nedeschis = u"Nu s-a putut deschide PDF-ul."_s;
        // The helper is given the failure text and its colour, so here only the mesaj signal is
        // emitted; _snack would also show a notice of its own.
        if (!kit::deschideSiAnunta(this, cale,
                                   {.nedeschis = nedeschis,
                                    .fondNedeschis = kPortocaliuSimultan,
                                    .cand = kit::AnuntFisier::Cand::Niciodata}))
            Q_EMIT mesaj(nedeschis);
    } catch (const descarcare_pdf::DescarcareRefuzata &e) {
        // A refusal because of the address shows the exception's own message, while the other
        // refusal reasons share one general text.
        if (self)
            _snack(e.motiv() == descarcare_pdf::DescarcareRefuzata::Motiv::Adresa ? u"Eroare: "_s + e.message()
                                                                                   : u"Nu s-a putut descărca PDF-ul."_s,
                   kRosuSimultan);
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare: "_s + mesajEroare(e), kRosuSimultan);
    }
    // deschis marks the end of the attempt, after a failed download or opening as well, so it does
    // not prove that the PDF was opened.
    if (self)
        Q_EMIT deschis();
}
