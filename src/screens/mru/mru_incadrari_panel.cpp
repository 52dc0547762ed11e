/*
 * Shows the units in a filterable list and, for the chosen one, a header with print buttons above
 * an embedded allocation entry screen. m_stare holds the filters, the chosen unit and the running
 * print, and the redraw functions build the widgets from it. A choice goes through alege(), which
 * sets the unit on the shared ApiService before _redeseneaza() refreshes the list and the detail
 * side. That service field outlives the panel, so stapanUnitateLucru records which panel set it
 * last. Printing, reloading and adding a unit are coroutines that check the panel still stands
 * after each wait.
 */
#include "screens/mru/mru_incadrari_panel.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/mru/unitati_mru.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/downloads_file.h"
#include "platform/system/standard_folders.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_dialog.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "platform/system/folder_in_words.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The tip goes to the server as the print type and also forms the button's object name, as in
// print_incadrare_fisa. The label doubles as the start of the message shown when the file cannot
// be opened.
struct PrintIncadrare
{
    const char16_t *tip;
    const char16_t *eticheta;
    const char16_t *icon;
};
// Table order is button order in _antet(), which makes one button per entry.
constexpr PrintIncadrare kPrinturiIncadrare[] = {
    {u"incadrare_proiect", u"Print proiect de încadrare", u"picture_as_pdf"},
    {u"incadrare_fisa", u"Print fișă de încadrare", u"description"},
    {u"incadrare_vacante", u"Print vacante și rezervate", u"event_seat"},
};

// Marks a print that was generated but did not open, as distinct from the red used for a failed
// one.
const QColor kPortocaliuIncadrari{0xFF, 0x98, 0x00};

// The panel whose unit the staff-allocation calls carry: a panel being replaced gives the
// field back only while it is still its own.
const MruIncadrariPanel *stapanUnitateLucru = nullptr;

// Compares pointers without touching the panel, so the destructor can call it. Say panel A chose
// unit 5 and panel B then chose 7: when A goes, the owner is B and the field stays 7. With no
// owner recorded the field is cleared too.
void elibereazaUnitateaLucru(const MruIncadrariPanel *panou)
{
    if (stapanUnitateLucru == panou || !stapanUnitateLucru) {
        ApiService::instance().idUnitateLucru.reset();
        stapanUnitateLucru = nullptr;
    }
}

// A status badge: the text in the colour, on the colour at 13 %.
kit::InsignaCard insemn(const QString &text, const QString &icon, const QColor &culoare)
{
    // A copy, because the badge's text and icon need the colour at full strength while the
    // background gets the faint one.
    QColor fond = culoare;
    fond.setAlphaF(0.13);
    kit::InsignaCard i{text, fond, culoare};
    i.icon = icon;
    return i;
}

} // namespace

// Builds the fixed frame; what depends on the unit is filled in later by _detaliu(). The
// preselected id is just stored here, since it can be chosen only after the units have arrived, in
// _unitatiPrimite().
MruIncadrariPanel::MruIncadrariPanel(int idAn, std::optional<int> idUnitate, bool doarCitire, QWidget *parent)
    : PanouUnitati(idAn, parent), m_preselectat(idUnitate), m_doarCitire(doarCitire)
{
    setObjectName(u"panouIncadrari"_s);

    auto *continut = new QWidget(m_stiva);
    auto *rand = new QHBoxLayout(continut);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(0);
    auto *stanga = new QWidget(continut);
    stanga->setObjectName(u"listaUnitati"_s);
    stanga->setFixedWidth(340);
    stanga->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(stanga, kit::Suprafata::alb);
    auto *col = new QVBoxLayout(stanga);
    col->setContentsMargins(10, 10, 10, 0);
    col->setSpacing(6);
    // Typing filters the units already loaded and redraws the list alone, so the allocation on the
    // right is left undisturbed.
    m_cauta = mru_ui::cautareUnitati(stanga, [this](const QString &t) {
        m_stare.cautare = t;
        _lista();
    });
    col->addWidget(m_cauta);
    if (!m_doarCitire) {
        auto *nou = new QPushButton(mru_ui::icon(u"domain_add"_s, Qt::white), u"Unitate nouă"_s, stanga);
        nou->setObjectName(u"mru_unitate_noua"_s);
        nou->setProperty("role", u"primary"_s);
        connect(nou, &QPushButton::clicked, this, &MruIncadrariPanel::unitateNoua);
        col->addWidget(nou);
    }
    auto *comut = new QHBoxLayout;
    m_inactive = new QCheckBox(u"și unitățile inactive"_s, stanga);
    m_inactive->setObjectName(u"inactive"_s);
    // Reacts to a change made in code as well as to a click. _unitatiPrimite() relies on that,
    // while _lista() blocks the signal when it merely copies the state into the box.
    connect(m_inactive, &QCheckBox::toggled, this, [this](bool b) {
        m_stare.inactive = b;
        _lista();
    });
    comut->addWidget(m_inactive);
    comut->addStretch();
    m_numar = new QLabel(stanga);
    m_numar->setObjectName(u"numar"_s);
    kit::ton(m_numar, kit::Ton::secundar);
    comut->addWidget(m_numar);
    col->addLayout(comut);
    auto *linie = kit::linieSeparare(stanga);
    col->addWidget(linie);
    m_lista = new kit::ListaCarduri(stanga);
    m_lista->setObjectName(u"listaUnitatiIncadrari"_s);
    m_lista->setAccessibleName(u"Unități"_s);
    // The signal carries a row number, which holds for the current filter only, so it is turned
    // into the unit's id at once. An id that is missing or not a number becomes 0 and is ignored,
    // as is a click on the unit already chosen.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (const int id = m_lista->model()->rand(rand).id.toInt(); id > 0 && m_stare.ales != id)
            alege(id);
    });
    col->addWidget(m_lista, 1);
    rand->addWidget(stanga);

    auto *dreapta = new QWidget(continut);
    m_dreapta = new QVBoxLayout(dreapta);
    m_dreapta->setContentsMargins(0, 0, 0, 0);
    m_dreapta->setSpacing(0);
    // The header has a layout of its own so that _detaliu() can empty it without touching the
    // entry screen below.
    m_antetLoc = new QVBoxLayout;
    m_dreapta->addLayout(m_antetLoc);
    m_faraUnitate = mru_ui::text(u"Alegeți o unitate din listă ca să vedeți încadrarea ei."_s, dreapta,
                                 u"color:#616161;"_s, u"faraUnitate"_s);
    m_faraUnitate->setAlignment(Qt::AlignCenter);
    m_dreapta->addWidget(m_faraUnitate, 1);
    rand->addWidget(dreapta, 1);
    m_stiva->addWidget(continut);
    // Comes last because the redraw uses the check box, the counter, the list and the right-hand
    // layouts created above.
    _redeseneaza();
}

MruIncadrariPanel::~MruIncadrariPanel()
{
    // Later staff-allocation calls go out for the account's own unit again.
    elibereazaUnitateaLucru(this);
}

// Null while no unit is shown: _inlaturaEcranul() clears the pointer at once, although the old
// screen itself is deleted later.
IncadrareIntroducereScreen *MruIncadrariPanel::ecranIncadrare() const
{
    return m_ecran.data();
}

std::optional<QJsonObject> MruIncadrariPanel::unitate() const
{
    if (!m_stare.ales)
        return std::nullopt;
    for (const QJsonObject &u : m_stare.unitati) {
        if (unitati_mru::idUnitate(u) == *m_stare.ales)
            return u;
    }
    // An empty object, unlike no value, tells _detaliu() that a unit is chosen. The entry screen
    // needs just the id, so it can stay even when the unit's row is absent.
    return QJsonObject{};
}

QList<QJsonObject> MruIncadrariPanel::vizibile() const
{
    return unitati_mru::listaIncadrari(m_stare.unitati, m_chei, m_stare.inactive, m_stare.cautare);
}

// A unit asked for by the embedder is chosen once it is listed.
void MruIncadrariPanel::_unitatiPrimite()
{
    // Works once at most: after a choice, m_stare.ales is set and later reloads leave it alone. If
    // the requested id is not among the units received, nothing is chosen and the next reception
    // tries again.
    if (!m_stare.ales && m_preselectat) {
        for (const QJsonObject &u : m_stare.unitati) {
            if (unitati_mru::idUnitate(u) != *m_preselectat)
                continue;
            // Chosen before the box below is ticked, so the list redraw that the tick sets off
            // already knows which row to make current.
            alege(*m_preselectat);
            // The chosen unit must stand in the list.
            if (!unitati_mru::flag(u, u"valid"))
                m_inactive->setChecked(true);
            break;
        }
    }
}

// Takes the id as given; whether it is listed is for the callers to check. Choosing the same unit
// again rebuilds the header but keeps its entry screen, because the key in _detaliu() has not
// changed.
void MruIncadrariPanel::alege(int idUnitate)
{
    // Set first: the entry screen built by the redraw already calls for this unit.
    ApiService::instance().idUnitateLucru = idUnitate;
    stapanUnitateLucru = this;
    m_stare.ales = idUnitate;
    _redeseneaza();
}

// Fetches one printout, saves it to the temporary folder and opens it. The arguments are taken by
// value because the coroutine goes on after the click handler that started it has returned. While
// m_stare.print is set, a second call returns without doing anything.
QCoro::Task<> MruIncadrariPanel::print(QString tip, QString eticheta)
{
    QPointer<MruIncadrariPanel> eu(this);
    if (!m_stare.ales || m_stare.print)
        co_return;
    // Copied before the wait: the user may choose another unit meanwhile, and the file name must
    // belong to the unit whose bytes were requested.
    const int idUnitate = *m_stare.ales;
    m_stare.print = tip;
    // Rebuilds the header so that the print buttons are disabled and the one in use shows its
    // progress ring.
    _detaliu();
    const std::optional<UserSession> &sesiune = authProvider().state().session;
    const QString judet = sesiune ? sesiune->judetCod : QString();
    QString cale;
    bool deschis = false;
    // Carried out of the catch so that a single check for a vanished panel comes before both the
    // error message and the success path.
    std::exception_ptr eroare;
    try {
        const QString forma = u"pdf"_s;
        const QByteArray octeti = co_await ApiService::instance().getIncadrarePdfBytes(m_idAn, idUnitate, tip, forma);
        // A panel left meanwhile opens nothing.
        if (!eu)
            co_return;
        const QString folder = platform::privateTemporaryFolder();
        // A viewer may still hold the last copy (Windows locks it): the next free name then.
        cale = platform::saveUnderFreeName(folder, unitati_mru::numePrint(tip, judet, m_idAn, idUnitate), octeti);
        deschis = platform::openFileWithDefaultHandler(cale);
    } catch (...) {
        eroare = std::current_exception();
    }
    if (!eu)
        co_return;
    // Three outcomes: a failure shows its message, a file that was saved but not opened shows its
    // path with an action to reveal it, and an opened file needs no message.
    if (eroare)
        kit::snack(this, mru_ui::mesajExceptie(eroare), mru_ui::kRosu, 5000);
    else if (!deschis)
        kit::snack(this, eticheta + u" generat. Deschideți manual: "_s + platform::nativeFilePath(cale),
                   kit::actiuneArataInFolder(this, cale), kPortocaliuIncadrari);
    // Cleared before the header is rebuilt, because the buttons take their enabled state from it.
    m_stare.print.reset();
    _detaliu();
}

void MruIncadrariPanel::_redeseneaza()
{
    if (!_aratFata())
        return;
    _lista();
    _detaliu();
}

void MruIncadrariPanel::_lista()
{
    {
        // Without the blocker a changed tick would run the toggled handler and so start another
        // _lista() inside this one.
        const QSignalBlocker b(m_inactive);
        m_inactive->setChecked(m_stare.inactive);
    }
    const QList<QJsonObject> lista = vizibile();
    m_numar->setText(QString::number(lista.size()) + u" unități"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(lista.size());
    // Stays -1 when the filters hide the chosen unit. No row is then made current, yet the right
    // side goes on showing that unit.
    int ales = -1;
    for (const QJsonObject &u : lista) {
        const int id = unitati_mru::idUnitate(u);
        const bool activ = unitati_mru::flag(u, u"valid");
        // Taken before the row is appended, when the size equals the index it will get: with two
        // rows already in, the chosen unit becomes row 2.
        if (m_stare.ales == id)
            ales = static_cast<int>(randuri.size());
        kit::RandCard c;
        c.id = id;
        c.titlu = json::text(u, u"unitate").trimmed();
        c.titluBold = m_stare.ales == id;
        c.culoareTitlu = activ ? QColor(0x21, 0x21, 0x21) : QColor(0x9E, 0x9E, 0x9E);
        c.subtitlu = QString::number(unitati_mru::catedre(u)) + u" catedre · "_s + json::text(u, u"mediu");
        c.cautare = c.titlu + u' ' + json::text(u, u"siiir");
        c.insigneInfasurate = true;   // the badges carry their icons
        if (unitati_mru::flag(u, u"blocat"))
            c.insigne.append(insemn(u"blocată"_s, u"lock"_s, QColor(0xE6, 0x51, 0x00)));
        if (unitati_mru::flag(u, u"verificat"))
            c.insigne.append(insemn(u"verificată"_s, u"verified"_s, QColor(0x2E, 0x7D, 0x32)));
        if (!activ)
            c.insigne.append(insemn(u"inactivă"_s, u"block"_s, QColor(0x75, 0x75, 0x75)));
        randuri.append(std::move(c));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    // The unit whose allocation shows is the list's chosen row.
    if (ales >= 0 && m_lista->randCurent() != ales)
        m_lista->setRandCurent(ales);
}

// Built anew at each _detaliu(), so the buttons need no updating in place: their state is read
// from m_stare.print here.
QWidget *MruIncadrariPanel::_antet(const QJsonObject &u, QWidget *parent)
{
    auto *antet = new QWidget(parent);
    antet->setObjectName(u"antetUnitate"_s);
    antet->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(antet, kit::Suprafata::alb);
    auto *col = new QVBoxLayout(antet);
    col->setContentsMargins(16, 10, 16, 10);
    col->setSpacing(4);
    col->addWidget(mru_ui::text(json::text(u, u"unitate").trimmed(), antet, u"font-size:15pt;font-weight:bold;"_s,
                                u"numeUnitate"_s));
    col->addWidget(mru_ui::text(u"SIIIR "_s + json::text(u, u"siiir") + u" · "_s + json::text(u, u"mediu"), antet,
                                u"color:#616161;"_s, u"codUnitate"_s));
    // The unit's actions wrap onto a second line in a narrow pane rather than lose their text.
    auto *randButoane = new QWidget(antet);
    auto *butoane = new kit::FlowLayout(randButoane, 8);
    const auto buton = [&](const QString &tip, const QString &eticheta, const QString &icon) {
        auto *b = new QPushButton(eticheta, randButoane);
        b->setObjectName(u"print_"_s + tip);
        b->setEnabled(!m_stare.print);
        if (m_stare.print == tip) {
            b->setStyleSheet(u"QPushButton{padding-left:30px;}"_s);
            auto *inel = new kit::InelProgres(14, QColor(0x15, 0x65, 0xC0), b);
            // Centres the 14-pixel ring vertically: a button 32 high gives (32 - 14) / 2 = 9. The
            // ring spans 10 to 24 from the left, and the padding of 30 keeps the text 6 pixels
            // clear of it.
            inel->move(10, std::max(0, (b->sizeHint().height() - 14) / 2));
        } else {
            b->setIcon(mru_ui::icon(icon, QColor(0x15, 0x65, 0xC0)));
        }
        QPointer<MruIncadrariPanel> eu(this);
        // The type and label are captured by copy, since the references the lambda above received
        // end with _antet().
        connect(b, &QPushButton::clicked, this, [eu, tip, eticheta] {
            if (eu)
                kit::ruleazaFundal(eu->print(tip, eticheta));
        });
        butoane->addWidget(b);
    };
    for (const PrintIncadrare &p : kPrinturiIncadrare)
        buton(QString::fromUtf16(p.tip), QString::fromUtf16(p.eticheta), QString::fromUtf16(p.icon));
    if (!m_doarCitire) {
        auto *edit = new QPushButton(mru_ui::icon(u"edit"_s, Qt::white), u"Editează unitatea"_s, randButoane);
        edit->setObjectName(u"editeazaUnitatea"_s);
        edit->setProperty("role", u"primary"_s);
        connect(edit, &QPushButton::clicked, this, &MruIncadrariPanel::editeaza);
        butoane->addWidget(edit);
    }
    col->addWidget(randButoane);
    return antet;
}

void MruIncadrariPanel::_inlaturaEcranul()
{
    if (m_ecran) {
        // Its replies may still be on their way: it goes once they can find it gone.
        m_ecran->hide();
        // Taken out of the layout now, so that its successor does not share the space until the
        // deferred deletion happens.
        m_dreapta->removeWidget(m_ecran);
        m_ecran->deleteLater();
        m_ecran = nullptr;
    }
    // An empty key matches no unit, so the next _detaliu() with a choice builds a fresh screen.
    m_cheieEcran.clear();
}

// Brings the right side in line with the choice. Without one, the service field is released, the
// screen removed and the hint shown. With one, the header is rebuilt, but the screen is replaced
// only when the unit changes.
void MruIncadrariPanel::_detaliu()
{
    kit::goleste(m_antetLoc);
    const std::optional<QJsonObject> u = unitate();
    if (!u) {
        elibereazaUnitateaLucru(this);
        _inlaturaEcranul();
        m_faraUnitate->show();
        return;
    }
    m_faraUnitate->hide();
    QWidget *dreapta = m_dreapta->parentWidget();
    m_antetLoc->addWidget(_antet(*u, dreapta));
    // Unit 42 in year id 7 gives "mru-42-7".
    const QString cheie = u"mru-"_s + QString::number(*m_stare.ales) + u'-' + QString::number(m_idAn);
    // Prints and reloads pass here too; keeping the screen spares it from being rebuilt and losing
    // its place.
    if (m_ecran && m_cheieEcran == cheie)
        return;
    _inlaturaEcranul();
    m_ecran = new IncadrareIntroducereScreen(*m_stare.ales, m_idAn, dreapta);
    m_ecran->setObjectName(cheie);
    m_cheieEcran = cheie;
    m_dreapta->addWidget(m_ecran, 1);
}

void MruIncadrariPanel::unitateNoua()
{
    auto *dialog = new MruUnitateDialog(std::nullopt, window(), false);
    dialog->pazestePagina(this);
    // No id means the dialog closed without a change to report, and the list is not reloaded.
    connect(dialog, &MruUnitateDialog::inchis, this, [this](std::optional<int> id) {
        if (id)
            kit::ruleazaFundal(dupaUnitateNoua(*id));
    });
}

// Reloads first, because the new unit is not among the loaded ones yet. If it is still absent
// afterwards, the earlier choice stays.
QCoro::Task<> MruIncadrariPanel::dupaUnitateNoua(int idUnitate)
{
    QPointer<MruIncadrariPanel> eu(this);
    co_await incarca();
    if (!eu)
        co_return;
    // Chosen also when the visibility rule hides its row: its allocation still shows.
    for (const QJsonObject &u : m_stare.unitati) {
        if (unitati_mru::idUnitate(u) == idUnitate) {
            alege(idUnitate);
            break;
        }
    }
}

void MruIncadrariPanel::editeaza()
{
    if (!m_stare.ales)
        return;
    auto *dialog = new MruUnitateDialog(*m_stare.ales, window(), true);
    dialog->pazestePagina(this);
    // The id serves just as a sign that something changed. The choice in m_stare.ales survives the
    // reload, so the same unit is shown with its new data.
    connect(dialog, &MruUnitateDialog::inchis, this, [this](std::optional<int> id) {
        if (id)
            kit::ruleazaFundal(incarca());
    });
}
