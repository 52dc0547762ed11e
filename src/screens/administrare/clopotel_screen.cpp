/*
 * Draws the school bell's settings page and passes the user's changes to `ClopotelService`, which
 * holds the settings, computes the day's events and plays the sounds. `_reface` rebuilds the whole
 * page from the service and from `m_state`, and runs on the service's `schimbat` signal, every 15
 * seconds, and around the screen's own loading steps. Controls therefore keep nothing: a handler
 * writes into `m_clopotel.setari` and saves, while half-typed times, the focused field and the
 * current song row are kept in members across redraws. Slow work runs in coroutines that hold a
 * `QPointer` to the screen, because it may be closed while they wait. After each wait that pointer
 * has to be checked before a member is touched.
 */
#include "screens/administrare/clopotel_screen.h"

#include "widgets/buton_pictograma.h"
#include "widgets/linie_separare.h"
#include "widgets/comutator.h"
#include "widgets/cerc_rotitor.h"

#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/file_manager.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "services/clopotel_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kClopotelVerde(0x2E, 0x7D, 0x32);
const QColor kClopotelVerdeInchis(0x38, 0x8E, 0x3C);
const QColor kClopotelRosu(0xB7, 0x1C, 0x1C);
const QColor kClopotelAlbastru(0x15, 0x65, 0xC0);
const QColor kClopotelTeal(0x00, 0x79, 0x6B);
const QColor kClopotelGri(0x75, 0x75, 0x75);
const QColor kClopotelPortocaliu(0xE6, 0x51, 0x00);

// A sound shipped with the application: `fisier` is the value stored in the settings and `nume` is
// the text shown for it. Changing a `fisier` would leave settings saved earlier without a match in
// the list.
struct SunetIncorporat
{
    const char16_t *fisier;
    const char16_t *nume;
};
const SunetIncorporat kSuneteIncorporate[] = {
    {u"clopotel_clasic.wav", u"Clopoțel clasic"},
    {u"sonerie_electronica.wav", u"Sonerie electronică"},
    {u"carillon.wav", u"Carillon (4 note)"},
    {u"gong.wav", u"Gong"},
    {u"avertizare.wav", u"Avertizare scurtă (2 note)"},
};

// Builds a stylesheet fragment from only the parts that are given: size 10 with the red and "600"
// yields "font-size: 10pt; color: #b71c1c; font-weight: 600;". An invalid colour or a null weight
// leaves that part to the theme.
QString stilClopotel(double puncte, const QColor &culoare = {}, const char *grosime = nullptr)
{
    QString stil = u"font-size: %1pt;"_s.arg(puncte);
    if (culoare.isValid())
        stil += u" color: %1;"_s.arg(culoare.name());
    if (grosime)
        stil += u" font-weight: "_s + QString::fromLatin1(grosime) + u';';
    return stil;
}

// A heading at one of the screen's named sizes, through the theme's pixels.
QLabel *textLaMarime(const QString &text, QWidget *parent, qreal marime, const QColor &culoare = {},
                     kit::Greutate greutate = kit::Greutate::normal, const QString &nume = {})
{
    // Only the colour goes into the stylesheet; size and weight are set through `fontLaMarime`,
    // unlike the smaller texts, which get a point size from `stilClopotel`.
    QLabel *l = kit::textSimplu(text, parent, culoare.isValid() ? u"color: %1;"_s.arg(culoare.name()) : QString(), nume);
    kit::fontLaMarime(l, marime, greutate);
    return l;
}

// Buttons are filled in the theme (white icon); flat ones carry the primary colour.
QPushButton *butonClopotel(const QString &text, const QString &pictograma, QWidget *parent, const QString &nume,
                           bool plat = false)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    if (!pictograma.isEmpty())
        b->setIcon(kit::pictograma(pictograma, plat ? kClopotelAlbastru : QColor(Qt::white), 18));
    if (plat)
        b->setProperty("role", u"flat"_s);
    return b;
}

QLabel *pictogramaClopotel(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    label->setFixedSize(marime, marime);
    return label;
}


} // namespace

ClopotelScreen::ClopotelScreen(QWidget *parent) : ClopotelScreen(Deps{}, parent) {}

// Each dependency left empty is replaced below by the real one, so a caller can supply its own
// clock, dialogs, calendar or folder opener one at a time. `m_clopotel` and `m_dialoguri` are read
// from `m_deps`, since `deps` has already been moved from; `m_deps` must therefore be initialised
// before them.
ClopotelScreen::ClopotelScreen(Deps deps, QWidget *parent)
    : QWidget(parent), m_deps(std::move(deps)),
      m_clopotel(m_deps.clopotel ? *m_deps.clopotel : ClopotelService::instanta()), m_dialoguri(m_deps.dialoguri)
{
    setObjectName(u"clopotelScreen"_s);
    setProperty("role", u"page"_s);
    // Dialogs passed in stay the caller's and must outlive the screen; the default ones are owned
    // here through `m_dialoguriProprii`, and `m_dialoguri` merely points at them.
    if (!m_dialoguri) {
        m_dialoguriProprii = std::make_unique<platform::SystemFileDialogs>();
        m_dialoguri = m_dialoguriProprii.get();
    }
    if (!m_deps.calendar)
        m_deps.calendar = [](int id) { return ApiService::instance().genOrarClopotelCalendar(id); };
    if (!m_deps.idAnScolar)
        m_deps.idAnScolar = [] { return anScolarProvider().state().idSelectat; };
    if (!m_deps.deschideFolder)
        m_deps.deschideFolder = [](const QString &folder) {
            // Something that is not an existing folder is refused before a program is started;
            // `_deschideFolderMuzica` turns the false into a message.
            if (!QFileInfo(folder).isDir())
                return false;
#ifdef Q_OS_WIN
            // The file manager with the folder as its one argument, started without a shell.
            return platform::startDetachedProgram(platform::explorerSelectCommand(folder).program,
                                                  {QDir::toNativeSeparators(folder)});
#else
            return platform::openWithDefaultHandler(QUrl::fromLocalFile(folder));
#endif
        };
    if (m_deps.folderDate.isEmpty())
        m_deps.folderDate = platform::applicationDataFolder();

    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Clopoțelul școlii"_s, this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    root->addWidget(m_scroll, 1);

    connect(&m_clopotel, &ClopotelService::schimbat, this, &ClopotelScreen::_reface);
    m_timer = new QTimer(this);
    // The page shows the current minute, the time left until the next sound and which events have
    // passed. None of these raises a signal when it changes, so a redraw every 15 seconds keeps
    // them at most about that far behind.
    m_timer->setInterval(15000);
    connect(m_timer, &QTimer::timeout, this, &ClopotelScreen::_reface);
    m_timer->start();
    // A lesson time typed and not yet taken with Enter is asked about before the screen is left.
    new kit::GardaModificari(this, [this] { return !m_tastat.isEmpty(); });
    // The first drawing needs `m_scroll`, created above. It shows what the service already holds,
    // so the page is not blank while the server and the music folder are being read.
    _reface();
    // After the first frame: the silent refresh and the music folder.
    QTimer::singleShot(0, this, [this] {
        kit::ruleazaFundal(actualizeazaDinServer(true));
        kit::ruleazaFundal(recitesteMelodiile());
    });
}

ClopotelScreen::~ClopotelScreen() = default;

QDateTime ClopotelScreen::_acum() const
{
    return m_deps.ceas ? m_deps.ceas() : QDateTime::currentDateTime();
}

void ClopotelScreen::_snack(const QString &text, bool err)
{
    kit::snack(this, text, err ? kClopotelRosu : QColor());
}

// For signal handlers, which cannot wait for a coroutine: the save is started and the handler
// returns at once. Code that must go on only after the save awaits `m_clopotel.salveaza()`
// directly instead.
void ClopotelScreen::_salveaza()
{
    kit::ruleazaFundal(m_clopotel.salveaza());
}

// ---- texts

QString ClopotelScreen::numeZi(int ziSaptamana)
{
    // Days are numbered as `QDate::dayOfWeek` does, 1 for Monday to 7 for Sunday. `value` answers
    // an empty string for a number outside that range instead of failing.
    static const QStringList zile{u"luni"_s, u"marți"_s, u"miercuri"_s, u"joi"_s, u"vineri"_s, u"sâmbătă"_s, u"duminică"_s};
    return zile.value(ziSaptamana - 1);
}

QString ClopotelScreen::peste(const QDateTime &acum, const QDateTime &moment)
{
    // Whole minutes, rounded down: 59 seconds give 0 and read as "acum", as does a moment already
    // past. 5400 seconds give 90 minutes, shown as "peste 1 h 30 min". From 24 hours on nothing is
    // added, as the caller already names the day.
    const qint64 minute = acum.secsTo(moment) / 60;
    if (minute < 1)
        return u" (acum)"_s;
    if (minute < 60)
        return u" (peste %1 min)"_s.arg(minute);
    const qint64 ore = minute / 60;
    if (ore >= 24)
        return {};
    return u" (peste %1 h %2 min)"_s.arg(ore).arg(minute % 60);
}

// A setting holds either the file name of a built-in sound or "fisier:" followed by the path of
// the user's own file; the 7 skipped characters are that prefix. A value matching neither is shown
// as it stands.
QString ClopotelScreen::numeSunet(const QString &valoare)
{
    if (valoare.startsWith(u"fisier:"))
        return u"🎵 "_s + ClopotelService::numeFisier(valoare.mid(7));
    for (const SunetIncorporat &s : kSuneteIncorporate)
        if (valoare == QStringView(s.fisier))
            return QString::fromUtf16(s.nume);
    return valoare;
}

// ---- refresh

QCoro::Task<> ClopotelScreen::actualizeazaDinServer(bool tacut)
{
    // Tracks whether the screen still exists. The coroutine can outlive it, so after the awaits
    // below no member may be used until this has been checked.
    QPointer<ClopotelScreen> ecran(this);
    const int idAn = m_deps.idAnScolar();
    // The flag is set and the old error dropped before the first wait, so that the redraw shows
    // the button disabled and its ring turning from the start.
    m_state.seActualizeaza = true;
    m_state.eroare.clear();
    _reface();
    // Taken while the screen surely exists: the steps inside the `try` go through this reference
    // and not through `this`, so the new calendar is still stored if the user leaves the screen
    // meanwhile.
    ClopotelService &clopotel = m_clopotel;
    bool reusit = false;
    try {
        const QJsonObject data = co_await m_deps.calendar(idAn);
        co_await clopotel.actualizeazaCalendar(data);
        const QList<VariantaClopotel> variante = clopotel.variante();
        const VariantaClopotel actuala{clopotel.setari.structura, clopotel.setari.schimb};
        // The saved structure and shift may be absent from the calendar just read. The first
        // variant is then chosen and saved, so that the bell has a programme to follow. With no
        // variants at all, the choice is left alone.
        if (!variante.isEmpty() && !variante.contains(actuala)) {
            clopotel.setari.structura = variante.first().structura;
            clopotel.setari.schimb = variante.first().schimb;
            co_await clopotel.salveaza();
        }
        // Reached only when every step above has succeeded; an exception from the request, the
        // calendar update or the save leaves it false and leads to the error text.
        reusit = true;
    } catch (...) {
    }
    if (!ecran)
        co_return;
    // `tacut` silences the success message alone. A failure is shown in the programme card in both
    // cases, including after the automatic refresh at opening.
    if (reusit && !tacut)
        _snack(u"Programul și calendarul au fost actualizate."_s);
    if (!reusit) {
        m_state.eroare = u"Nu am putut citi programul școlii. "_s;
        // The date of the stored programme is added only if there is one, so the user knows which
        // version the bell goes by while the server cannot be read.
        if (!clopotel.actualizatLa().isEmpty())
            m_state.eroare += u"Se folosește varianta din "_s + clopotel.actualizatLa() + u'.';
    }
    m_state.seActualizeaza = false;
    _reface();
}

// Results are gathered in locals and copied into `m_state` together once the screen is known to
// exist, so a redraw in the meantime never mixes a new folder with the old songs. Failing to read
// the proposed list is tolerated: the album stays empty and the card leaves out its credit. An
// error from the first two reads ends the reload with the old state kept.
QCoro::Task<> ClopotelScreen::recitesteMelodiile()
{
    QPointer<ClopotelScreen> ecran(this);
    ClopotelService &clopotel = m_clopotel;
    const QString folder = co_await clopotel.folderMuzica();
    const QStringList melodii = co_await clopotel.melodii();
    QJsonObject album;
    try {
        const ClopotelService::ListaPropusa lista = co_await clopotel.listaPropusa();
        album = lista.album;
    } catch (...) {
    }
    if (!ecran)
        co_return;
    m_state.folderMuzica = folder;
    m_state.melodii = melodii;
    m_state.albumPropus = album;
    _reface();
}

// ---- drawing

void ClopotelScreen::_reface()
{
    // A drag in progress keeps its slider: the release saves, and its notice redraws.
    if (QWidget *pagina = m_scroll->widget())
        for (const QSlider *slider : pagina->findChildren<QSlider *>())
            if (slider->isSliderDown())
                return;
    // The old content goes later: a control may be redrawing from inside its own signal.
    const int derulare = m_scroll->verticalScrollBar()->value();
    // `takeWidget` hands the old page over to this code, which must then dispose of it. What the
    // user was doing is read from it first, as the new page is made of entirely new widgets.
    if (QWidget *vechi = m_scroll->takeWidget()) {
        // The row is remembered by its id, the file path, and not by its number, which could mean
        // another song once the folder has been read again. `_cardMuzica` uses it to select the
        // row in the new list.
        if (auto *melodii = vechi->findChild<kit::ListaCarduri *>(u"listaMelodii"_s); melodii && melodii->randCurent() >= 0)
            m_randMelodii = melodii->model()->rand(melodii->randCurent()).id;
        // Focus is carried over by object name. A control that should keep it across redraws
        // therefore needs a name that is unique on the page and the same each time, as the time
        // fields have.
        if (auto *focus = QApplication::focusWidget(); focus && vechi->isAncestorOf(focus))
            m_campActiv = focus->objectName();
        else
            m_campActiv.clear();
        vechi->hide();
        vechi->deleteLater();
    }
    auto *pagina = new QWidget;
    pagina->setProperty("role", u"page"_s);
    auto *coloana = new QVBoxLayout(pagina);
    coloana->setContentsMargins(16, 16, 16, 16);
    coloana->setSpacing(12);
    // The cards are appended in the order of these calls, each reading the service afresh.
    _cardStare(coloana);
    _cardProgram(coloana);
    _cardSunete(coloana);
    _cardMuzica(coloana);
    _cardAzi(coloana);
    coloana->addStretch(1);
    m_scroll->setWidget(pagina);
    m_scroll->verticalScrollBar()->setValue(derulare);
    if (!m_campActiv.isEmpty())
        if (auto *camp = pagina->findChild<QWidget *>(m_campActiv))
            camp->setFocus();
}

// Adds an empty card to `into` and returns it. The callers cast `card->layout()` to `QVBoxLayout`
// and use the result unchecked, so the layout made here must remain of that type.
QFrame *ClopotelScreen::_card(QVBoxLayout *into, const QString &fond)
{
    auto *card = new QFrame;
    card->setProperty("role", u"card"_s);
    // The role in the selector matters: a `QLabel` is also a `QFrame`, and a plain `QFrame` rule
    // would paint the background behind every label in the card too.
    if (!fond.isEmpty())
        card->setStyleSheet(u"QFrame[role=\"card\"] { background: %1; }"_s.arg(fond));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    into->addWidget(card);
    return card;
}

void ClopotelScreen::_cardStare(QVBoxLayout *into)
{
    const ClopotelSetari &s = m_clopotel.setari;
    const QDateTime acum = _acum();
    QFrame *card = _card(into, s.activ ? u"#E8F5E9"_s : u"#F5F5F5"_s);
    card->setObjectName(u"cardStare"_s);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());

    auto *antet = new QHBoxLayout;
    antet->addWidget(pictogramaClopotel(s.activ ? u"notifications_active"_s : u"notifications_off"_s,
                                     s.activ ? kClopotelVerdeInchis : kClopotelGri, 36, card));
    antet->addWidget(textLaMarime(s.activ ? u"Clopoțelul este PORNIT pe acest calculator"_s : u"Clopoțelul este OPRIT"_s, card, 18,
                              s.activ ? kClopotelVerde : kClopotelGri, kit::Greutate::bold, u"titluStare"_s),
                     1);
    auto *comutator = new kit::Comutator(card, kClopotelVerde);
    comutator->setObjectName(u"comutatorActiv"_s);
    // Set before the signal is connected below; the other way round, each redraw with the bell on
    // would count as a user's change and save the settings.
    comutator->setChecked(s.activ);
    // The switch stands alone at the row's end: its tooltip and name say what it turns.
    comutator->setToolTip(s.activ ? u"Oprește clopoțelul pe acest calculator"_s : u"Pornește clopoțelul pe acest calculator"_s);
    comutator->setAccessibleName(u"Clopoțel pornit"_s);
    // Without a chosen programme there is nothing to ring by, so the switch is disabled and the
    // card explains where to fill the programme in, instead of showing the day's state.
    const bool areProgram = m_clopotel.programAles().has_value();
    comutator->setEnabled(areProgram);
    connect(comutator, &QCheckBox::toggled, this, [this](bool pornit) {
        m_clopotel.setari.activ = pornit;
        _salveaza();
    });
    antet->addWidget(comutator);
    layout->addLayout(antet);

    if (!areProgram) {
        layout->addWidget(kit::textSimplu(u"Nu există încă „Programul școlii”. Completați-l în Creare orar → ⏰ Programul școlii, apoi apăsați „Actualizează”."_s,
                                   card, stilClopotel(10, kClopotelRosu), u"faraProgram"_s));
    } else {
        if (const auto motiv = m_clopotel.motivFaraSunet(acum.date()))
            layout->addWidget(kit::textSimplu(u"Azi nu sună: "_s + *motiv + u'.', card, u"font-weight: 600;"_s, u"motivAzi"_s));
        // Absent when no sound lies ahead. Its time is turned into minutes since midnight for
        // `hhmm`: 08:50 becomes 8 * 60 + 50 = 530.
        if (const auto urm = m_clopotel.urmatorul()) {
            const QTime t = urm->moment.time();
            layout->addWidget(textLaMarime(u"Următorul sunet: "_s + numeZi(urm->moment.date().dayOfWeek()) + u' '
                                           + ClopotelService::hhmm(t.hour() * 60 + t.minute()) + u" — "_s + urm->text
                                           + peste(acum, urm->moment),
                                       card, 15, {}, kit::Greutate::normal, u"urmatorulSunet"_s));
        }
        if (!m_clopotel.ultimulSunet().isEmpty())
            layout->addWidget(kit::textSimplu(u"Ultimul sunet: "_s + m_clopotel.ultimulSunet(), card, stilClopotel(10, kClopotelGri),
                                       u"ultimulSunet"_s));
        if (!m_clopotel.melodieCurenta().isEmpty())
            layout->addWidget(kit::textSimplu(u"♪ Se aude: "_s + m_clopotel.melodieCurenta(), card,
                                       stilClopotel(10, kClopotelVerde, "600"), u"seAude"_s));
    }

    auto *butoane = new QHBoxLayout;
    const QString cheieAzi = ClopotelService::zi(acum.date());
    const bool opritAzi = s.nuSunaData == cheieAzi;
    // The button is offered on a day that would ring, and also on one silenced by this very
    // button, because it is then the way to undo it. On a day silent for another reason it is left
    // out.
    if (!m_clopotel.motivFaraSunet(acum.date()) || opritAzi) {
        auto *azi = butonClopotel(opritAzi ? u"Sună din nou azi"_s : u"Nu suna azi"_s, opritAzi ? u"play_arrow"_s : u"pause"_s,
                          card, u"nuSunaAzi"_s);
        // The setting holds a date and not a yes or no, so the silence ends by itself when the day
        // changes. The handler compares it with the day for which the button was drawn: the same
        // date clears it, anything else sets it.
        connect(azi, &QPushButton::clicked, this, [this, cheieAzi] {
            ClopotelSetari &setari = m_clopotel.setari;
            setari.nuSunaData = setari.nuSunaData == cheieAzi ? QString() : cheieAzi;
            _salveaza();
        });
        butoane->addWidget(azi);
    }
    auto *opreste = butonClopotel(u"Oprește sunetul"_s, u"stop"_s, card, u"opresteSunetul"_s);
    connect(opreste, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(m_clopotel.opresteSunetul()); });
    butoane->addWidget(opreste);
    butoane->addStretch(1);
    layout->addLayout(butoane);
    layout->addWidget(kit::textSimplu(u"Lăsați aplicația deschisă (poate fi minimizată) și legați ieșirea audio a calculatorului la stația de amplificare. Cât timp clopoțelul e pornit, calculatorul nu intră în repaus. Setările sunt ale acestui calculator."_s,
                               card, stilClopotel(9.5, kClopotelGri)));
}

void ClopotelScreen::_cardProgram(QVBoxLayout *into)
{
    QFrame *card = _card(into);
    card->setObjectName(u"cardProgram"_s);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    auto *antet = new QHBoxLayout;
    antet->addWidget(textLaMarime(u"Programul"_s, card, 16, {}, kit::Greutate::bold));
    antet->addStretch(1);
    if (!m_clopotel.actualizatLa().isEmpty()) {
        QLabel *stampila = kit::textSimplu(u"actualizat "_s + m_clopotel.actualizatLa() + u"  "_s, card,
                                            stilClopotel(9, kClopotelGri), u"actualizatLa"_s);
        stampila->setWordWrap(false);   // a short stamp: wrapped, it broke in two beside the button
        antet->addWidget(stampila);
    }
    // While a refresh runs the icon gives way to the turning ring and the button is disabled,
    // which keeps a second refresh from being started with it.
    auto *actualizeaza = butonClopotel(u"Actualizează"_s, m_state.seActualizeaza ? QString() : u"refresh"_s, card,
                               u"actualizeaza"_s);
    actualizeaza->setEnabled(!m_state.seActualizeaza);
    kit::cercRotitor(actualizeaza, m_state.seActualizeaza, QColor(0x9E, 0x9E, 0x9E));
    connect(actualizeaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(actualizeazaDinServer(false)); });
    antet->addWidget(actualizeaza);
    layout->addLayout(antet);
    if (!m_state.eroare.isEmpty())
        layout->addWidget(kit::textSimplu(m_state.eroare, card, stilClopotel(10, kClopotelRosu), u"eroareProgram"_s));
    layout->addWidget(kit::textSimplu(u"Orele vin din Creare orar → ⏰ Programul școlii. Vacanțele (din modulele anului școlar) și zilele libere ale unității din condică sunt sărite automat."_s,
                               card, stilClopotel(9.5, kClopotelGri)));
    // The rest of the card describes the chosen programme, so without one it ends here; the
    // refresh button and any error are already in place above.
    if (!m_clopotel.programAles())
        return;

    QString orar;
    if (m_clopotel.areOrar()) {
        QStringList zile;
        // Monday to Friday, numbered as `numeZi` expects. A day with no interval is still listed,
        // as "fără ore", so the line always names five days.
        for (int zi = 1; zi <= 5; ++zi) {
            const auto span = m_clopotel.intervalZi(zi);
            zile.append(numeZi(zi) + u' '
                        + (span ? ClopotelService::hhmm(span->prima) + u'–' + ClopotelService::hhmm(span->ultima)
                                : u"fără ore"_s));
        }
        orar = u"Sună doar între prima și ultima oră din orarul încărcat în condică: "_s + zile.join(u" · "_s) + u'.';
    } else {
        orar = u"Orarul nu e încărcat în condică: sună toate orele din program, în fiecare zi de curs."_s;
    }
    layout->addWidget(kit::textSimplu(orar, card, stilClopotel(9.5, kClopotelGri), u"linieOrar"_s));

    const QList<VariantaClopotel> variante = m_clopotel.variante();
    // A picker makes sense only from two variants up; a single one leaves nothing to choose.
    if (variante.size() >= 2) {
        auto *rand = new QHBoxLayout;
        rand->addWidget(kit::textSimplu(u"Sună pentru: "_s, card));
        auto *alegere = new QComboBox(card);
        alegere->setObjectName(u"variante"_s);
        for (const VariantaClopotel &v : variante)
            alegere->addItem((v.structura.isEmpty() ? u"Sediul"_s : v.structura) + u" — schimbul "_s + QString::number(v.schimb));
        // A saved pair missing from the list gives -1, which leaves the box with nothing selected
        // instead of showing a variant that is not in use.
        alegere->setCurrentIndex(static_cast<int>(
            variante.indexOf(VariantaClopotel{m_clopotel.setari.structura, m_clopotel.setari.schimb})));
        // `activated` comes only from the user's choice, not from `setCurrentIndex`, so drawing
        // the page saves nothing. The list is captured by value because `index` refers to the
        // variants shown, and the service's own list may have changed since.
        connect(alegere, &QComboBox::activated, this, [this, variante](int index) {
            ClopotelSetari &s = m_clopotel.setari;
            s.structura = variante.at(index).structura;
            s.schimb = variante.at(index).schimb;
            // Corrections are stored by lesson number alone, so they would otherwise be applied to
            // the same lessons of the newly chosen variant, whose hours may differ.
            s.corecturi.clear();
            _salveaza();
        });
        rand->addWidget(alegere, 1);
        layout->addLayout(rand);
    }
    _tabelOre(layout);
    if (!m_clopotel.setari.corecturi.isEmpty()) {
        auto *revino = butonClopotel(u"Revino la orele din Programul școlii"_s, u"undo"_s, card, u"revinoLaProgram"_s, true);
        connect(revino, &QPushButton::clicked, this, [this] {
            m_clopotel.setari.corecturi.clear();
            _salveaza();
        });
        layout->addWidget(revino, 0, Qt::AlignLeft);
    }
}

namespace {

// Why a typed lesson time is not one; empty when it reads as HH:MM.
QString motivOra(const QString &text)
{
    // The hour may have one digit or two, so both 8:05 and 08:05 match; the minutes need exactly
    // two. Spaces around the text are ignored, as `_corecteaza` trims them as well.
    static const QRegularExpression forma(u"^\\d{1,2}:\\d{2}$"_s);
    return forma.match(text.trimmed()).hasMatch() ? QString() : u"Scrieți ora ca HH:MM, de exemplu 08:05."_s;
}

} // namespace

// `cheie` names one end of a lesson, such as "o3s" for the start of the third and "o3f" for its
// end. A text of the wrong form is reported and not stored, so an earlier correction of that hour
// stays in force.
void ClopotelScreen::_corecteaza(const QString &cheie, const QString &text)
{
    const QString curat = text.trimmed();
    if (const QString motiv = motivOra(curat); !motiv.isEmpty()) {
        _snack(motiv, true);
        return;
    }
    m_clopotel.setari.corecturi.insert(cheie, curat);
    _salveaza();
}

void ClopotelScreen::_tabelOre(QVBoxLayout *into)
{
    const QList<OraClopotel> ore = m_clopotel.ore();
    if (ore.isEmpty())
        return;
    QWidget *parent = into->parentWidget();
    into->addWidget(kit::textSimplu(u"Puteți corecta o oră (scrieți și apăsați Enter); corecturile apar îngroșat."_s, parent,
                             stilClopotel(9, kClopotelGri)));
    // Lessons are laid out as groups that wrap to the next line when the window is narrow; each
    // group keeps its number and both times together.
    auto *flux = new kit::FlowLayout(nullptr, 14);
    flux->setSpatiuRanduri(8);
    const ClopotelSetari &s = m_clopotel.setari;
    auto camp = [&](QWidget *grupW, const QString &cheie, int minut) {
        auto *edit = new QLineEdit(grupW);
        // Typed text is kept under a key that also holds the time shown, the structure and the
        // shift. For lesson 1 starting at 08:00 it begins with "o1s-480-". The text thus survives
        // the periodic redraw, but does not turn up in the same field after the variant or the
        // hour has changed.
        const QString identitate = cheie + u'-' + QString::number(minut) + u'-' + s.structura + u'-' + QString::number(s.schimb);
        edit->setObjectName(u"camp_"_s + cheie);
        edit->setFixedWidth(84);
        edit->setAlignment(Qt::AlignCenter);
        // Text still being typed wins over the service's time; otherwise the redraw every 15
        // seconds would wipe it out under the user's fingers.
        edit->setText(m_tastat.value(identitate, ClopotelService::hhmm(minut)));
        if (s.corecturi.contains(cheie))
            edit->setStyleSheet(u"font-weight: bold; color: #D84315;"_s);
        // Marked as typed; Enter refuses it all the same.
        new kit::VerificareCamp(edit, u"Ora"_s, motivOra);
        // `textEdited` reports only what the user types and not `setText`, so filling the field in
        // does not mark it as changed. An entry in `m_tastat` is also what makes the guard set up
        // in the constructor ask before the screen is left.
        connect(edit, &QLineEdit::textEdited, this, [this, identitate](const QString &text) { m_tastat.insert(identitate, text); });
        // The entry is removed before the correction is stored, so that a redraw caused by the
        // save shows the stored time and the guard no longer counts this field.
        connect(edit, &QLineEdit::returnPressed, this, [this, edit, cheie, identitate] {
            m_tastat.remove(identitate);
            _corecteaza(cheie, edit->text());
        });
        return edit;
    };
    for (int i = 0; i < ore.size(); ++i) {
        const int n = i + 1;
        auto *grupW = new QWidget(parent);
        auto *grup = new QHBoxLayout(grupW);
        grup->setContentsMargins(0, 0, 0, 0);
        auto *nume = kit::textSimplu(u"Ora "_s + QString::number(n), grupW, u"font-weight: 600;"_s);
        nume->setFixedWidth(50);
        grup->addWidget(nume);
        grup->addWidget(camp(grupW, u"o%1s"_s.arg(n), ore.at(i).start));
        grup->addWidget(new QLabel(u" – "_s, grupW));
        grup->addWidget(camp(grupW, u"o%1f"_s.arg(n), ore.at(i).sfarsit));
        flux->addWidget(grupW);
    }
    into->addLayout(flux);
}

// One row serves all three sounds: `camp` points to the setting to read and write, while `tip`
// tells the service which sound to play and makes the control names distinct.
void ClopotelScreen::_randSunet(QVBoxLayout *into, const QString &text, const QString &tip, QString ClopotelSetari::*camp)
{
    QWidget *parent = into->parentWidget();
    const QString valoare = m_clopotel.setari.*camp;
    auto *rand = new QHBoxLayout;
    auto *label = kit::textSimplu(text, parent);
    label->setFixedWidth(250);
    rand->addWidget(label);
    auto *alegere = new QComboBox(parent);
    alegere->setObjectName(u"sunet_"_s + tip);
    for (const SunetIncorporat &s : kSuneteIncorporate)
        alegere->addItem(QString::fromUtf16(s.nume), QString::fromUtf16(s.fisier));
    // A file of the user's own is listed only while it is the current choice, after the built-in
    // sounds. Its data is the full "fisier:" value, so picking it again stores the same thing.
    if (valoare.startsWith(u"fisier:"))
        alegere->addItem(numeSunet(valoare), valoare);
    // The match is made on the stored value, not on the text shown. A value that is not in the
    // list gives -1 and leaves the box empty.
    alegere->setCurrentIndex(alegere->findData(valoare));
    connect(alegere, &QComboBox::activated, this, [this, alegere, camp](int index) {
        m_clopotel.setari.*camp = alegere->itemData(index).toString();
        _salveaza();
    });
    rand->addWidget(alegere, 1);
    auto *propriu = butonClopotel(u"Fișier propriu…"_s, u"folder_open"_s, parent, u"fisierPropriu_"_s + tip);
    connect(propriu, &QPushButton::clicked, this, [this, tip] { kit::ruleazaFundal(_alegeFisier(tip)); });
    rand->addWidget(propriu);
    auto *asculta = new QToolButton(parent);
    asculta->setObjectName(u"asculta_"_s + tip);
    asculta->setToolTip(u"Ascultă"_s);
    asculta->setIcon(kit::pictograma(u"play_arrow"_s, kClopotelAlbastru, 22));
    // Plays the sound that was set when the row was drawn. It is passed along with `tip`, and no
    // setting is changed by listening.
    connect(asculta, &QToolButton::clicked, this, [this, tip, valoare] {
        kit::ruleazaFundal(m_clopotel.suna(tip, valoare));
    });
    rand->addWidget(asculta);
    into->addLayout(rand);
}

void ClopotelScreen::_cardSunete(QVBoxLayout *into)
{
    QFrame *card = _card(into);
    card->setObjectName(u"cardSunete"_s);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    layout->addWidget(textLaMarime(u"Sunetele"_s, card, 16, {}, kit::Greutate::bold));
    _randSunet(layout, u"Sfârșitul pauzei / începutul orei"_s, u"ora"_s, &ClopotelSetari::sunetOra);
    _randSunet(layout, u"Începutul pauzei"_s, u"pauza"_s, &ClopotelSetari::sunetPauza);
    _randSunet(layout, u"Avertizare înainte de oră"_s, u"avertizare"_s, &ClopotelSetari::sunetAvertizare);

    layout->addWidget(kit::linieSeparare(card));

    ClopotelSetari &s = m_clopotel.setari;
    auto *rand = new QHBoxLayout;
    rand->addWidget(kit::textSimplu(u"Avertizarea sună cu "_s, card));
    auto *minute = new QComboBox(card);
    minute->setObjectName(u"avertizareMin"_s);
    // The data of each item is the number of minutes itself, with 0 meaning no warning, so the
    // setting is read straight from the chosen item and does not depend on its position.
    minute->addItem(u"— fără avertizare —"_s, 0);
    for (int m = 1; m <= 5; ++m)
        minute->addItem(QString::number(m) + (m == 1 ? u" minut"_s : u" minute"_s), m);
    minute->setCurrentIndex(minute->findData(s.avertizareMin));
    connect(minute, &QComboBox::activated, this, [this, minute](int index) {
        m_clopotel.setari.avertizareMin = minute->itemData(index).toInt();
        _salveaza();
    });
    rand->addWidget(minute);
    rand->addWidget(kit::textSimplu(u" înainte de începerea orei"_s, card));
    rand->addStretch(1);
    layout->addLayout(rand);
    // Whether the warning also comes before the first lesson matters only if there is a warning,
    // so the tick box is left out at 0. Its setting is kept meanwhile.
    if (s.avertizareMin > 0) {
        _bifa(layout, u"Avertizare și înainte de prima oră"_s, u"avertizarePrimaOra"_s, &ClopotelSetari::avertizarePrimaOra);
    }

    _randVolum(layout, u"volum"_s, &ClopotelSetari::volum, QString(), QString());
    layout->addWidget(kit::textSimplu(u"Volumul final îl reglați din stația de amplificare; aici e volumul trimis de calculator."_s, card,
                               stilClopotel(9, kClopotelGri)));
}

// Ties a tick box to the yes/no setting `camp` points to. The state is set before the signal is
// connected, so drawing the box does not save.
void ClopotelScreen::_bifa(QVBoxLayout *into, const QString &text, const QString &nume, bool ClopotelSetari::*camp)
{
    auto *bifa = new QCheckBox(text, into->parentWidget());
    bifa->setObjectName(nume);
    bifa->setChecked(m_clopotel.setari.*camp);
    connect(bifa, &QCheckBox::toggled, this, [this, camp](bool da) {
        m_clopotel.setari.*camp = da;
        _salveaza();
    });
    into->addWidget(bifa);
}

// A volume from 0.1 to 1.0: it follows the slider while dragged and is saved when the drag ends.
void ClopotelScreen::_randVolum(QVBoxLayout *into, const QString &nume, double ClopotelSetari::*camp,
                                const QString &prefix, const QString &nota)
{
    QWidget *parent = into->parentWidget();
    // The music row differs from the bell row in two ways: its label stands before the loud icon,
    // and its volume is applied while the slider moves.
    const bool muzica = camp == &ClopotelSetari::muzicaVolum;
    auto *rand = new QHBoxLayout;
    rand->addWidget(pictogramaClopotel(u"volume_down"_s, kClopotelGri, 20, parent));
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(nume);
    // Only icons show beside it.
    slider->setAccessibleName(muzica ? u"Volum muzică"_s : u"Volum"_s);
    // The slider works in whole tenths: a volume of 0.7 is position 7 and is labelled 70%.
    // Starting at 1 means the volume cannot be brought down to silence here. The value is set
    // before the signal is connected below, so drawing the row does not save.
    slider->setRange(1, 10);
    slider->setValue(qRound(m_clopotel.setari.*camp * 10));
    rand->addWidget(slider, 1);
    auto *procent = kit::textSimplu(prefix + QString::number(qRound(m_clopotel.setari.*camp * 100)) + u'%', parent, {},
                             nume + u"Procent"_s);
    procent->setMinimumWidth(48);
    procent->setWordWrap(false);
    if (muzica)
        rand->addWidget(procent);
    rand->addWidget(pictogramaClopotel(u"volume_up"_s, kClopotelGri, 20, parent));
    if (!muzica)
        rand->addWidget(procent);
    if (!nota.isEmpty())
        rand->addWidget(kit::textSimplu(nota, parent, stilClopotel(9.5, kClopotelGri)));
    // During a drag the setting and the label follow at each step, but the save waits for
    // `sliderReleased`, so one movement does not write the settings up to nine times.
    connect(slider, &QSlider::valueChanged, this, [this, slider, procent, prefix, camp, muzica](int v) {
        m_clopotel.setari.*camp = v / 10.0;
        procent->setText(prefix + QString::number(v * 10) + u'%');
        if (muzica)
            m_clopotel.aplicaVolumMuzica();
        // A key or a click on the groove moves it without a drag: saved at once.
        if (!slider->isSliderDown())
            _salveaza();
    });
    connect(slider, &QSlider::sliderReleased, this, [this] { _salveaza(); });
    into->addLayout(rand);
}

// `tip` is taken by value because the coroutine still needs it after the dialog has closed. The
// chosen file is copied into the application's data folder and the setting points to the copy, so
// the bell goes on working if the original is moved or its drive is unplugged.
QCoro::Task<> ClopotelScreen::_alegeFisier(QString tip)
{
    QPointer<ClopotelScreen> ecran(this);
    std::optional<platform::PickedFile> ales;
    try {
        const QStringList filtre{u"Fișiere audio (*.mp3 *.wav *.m4a *.aac)"_s};
        ales = co_await m_dialoguri->openFileAsync(this, u"Alegeți un fișier audio"_s, filtre);
    } catch (const AppError &) {
        if (ecran)
            _snack(u"Fișierul nu a putut fi copiat."_s, true);
        co_return;
    }
    if (!ecran)
        co_return;
    // No file means that the user closed the dialog; the current sound stays and nothing is
    // reported.
    if (!ales)
        co_return;
    const QString folder = m_deps.folderDate + u"/clopotel"_s;
    const QString nume = ClopotelService::numeFisier(ales->path.isEmpty() ? ales->name : ales->path);
    const QString copie = folder + u'/' + nume;
    // A file of the same name picked again replaces the earlier copy.
    QSaveFile fisier(copie);
    // The conditions run from left to right and stop at the first failure: the folder must exist
    // before the file can be opened, and a write shorter than the data counts as a failure. The
    // setting is changed only after all of them hold.
    const bool copiat = QDir().mkpath(folder) && !nume.isEmpty() && fisier.open(QIODevice::WriteOnly)
                        && fisier.write(ales->bytes) == ales->bytes.size() && fisier.commit();
    if (!copiat) {
        _snack(u"Fișierul nu a putut fi copiat."_s, true);
        co_return;
    }
    ClopotelSetari &s = m_clopotel.setari;
    // Any `tip` other than the two named here falls to the lesson sound, which is how "ora" gets
    // there.
    QString &camp = tip == u"pauza" ? s.sunetPauza : tip == u"avertizare" ? s.sunetAvertizare : s.sunetOra;
    camp = u"fisier:"_s + copie;
    co_await m_clopotel.salveaza();
    if (!ecran)
        co_return;
}

// ---- music card

int ClopotelScreen::_neredate() const
{
    // Songs are counted by file name, because `muzicaRedate` records names and not paths. With
    // x/a.mp3, y/a.mp3 and b.mp3 in the folder and b.mp3 already played, the answer is 1.
    QSet<QString> nume;
    for (const QString &p : m_state.melodii) {
        const QString n = ClopotelService::numeFisier(p);
        if (!m_clopotel.setari.muzicaRedate.contains(n))
            nume.insert(n);
    }
    return static_cast<int>(nume.size());
}

void ClopotelScreen::_cardMuzica(QVBoxLayout *into)
{
    ClopotelSetari &s = m_clopotel.setari;
    QFrame *card = _card(into, s.muzicaActiv ? u"#E0F2F1"_s : QString());
    card->setObjectName(u"cardMuzica"_s);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());

    auto *antet = new QHBoxLayout;
    antet->addWidget(pictogramaClopotel(u"music_note"_s, s.muzicaActiv ? kClopotelTeal : kClopotelGri, 24, card));
    antet->addWidget(textLaMarime(u"Muzică în pauze"_s, card, 16, {}, kit::Greutate::bold), 1);
    antet->addWidget(kit::textSimplu(s.muzicaActiv ? u"cu muzică"_s : u"fără muzică"_s, card, stilClopotel(9.5, kClopotelGri)));
    auto *comutator = new kit::Comutator(card, kClopotelTeal);
    comutator->setObjectName(u"muzicaActiv"_s);
    comutator->setChecked(s.muzicaActiv);
    // As the bell's switch: alone at the row's end, named by what it turns.
    comutator->setToolTip(s.muzicaActiv ? u"Oprește muzica în pauze"_s : u"Pornește muzica în pauze"_s);
    comutator->setAccessibleName(u"Muzică în pauze"_s);

    connect(comutator, &QCheckBox::toggled, this, [this](bool pornit) {
        // The service and the value are passed as parameters instead of being captured. The lambda
        // object is gone once this statement ends, while the coroutine may still be waiting;
        // parameters live in the coroutine's own frame. A `[this, pornit]` capture would be read
        // after its end.
        kit::ruleazaFundal([](ClopotelService &c, bool p) -> QCoro::Task<> {
            // Switching off stops the song now playing before the setting is changed and saved;
            // switching on only saves.
            if (!p)
                co_await c.opresteMuzica();
            c.setari.muzicaActiv = p;
            co_await c.salveaza();
        }(m_clopotel, pornit));
    });
    antet->addWidget(comutator);
    layout->addLayout(antet);

    layout->addWidget(kit::textSimplu(
        s.muzicaAmestecat
            ? u"După clopoțelul de ieșire se redă o melodie din folderul de mai jos, aleasă la întâmplare dintre cele care nu s-au auzit încă; abia după ce au trecut toate, melodiile se pot repeta. Dacă melodia e mai scurtă decât pauza, continuă cu alta. Muzica se stinge singură înainte de clopoțelul de intrare."_s
            : u"După clopoțelul de ieșire se redă o melodie din folderul de mai jos; la fiecare pauză urmează melodia de după cea redată ultima dată (în ordinea numelui, apoi de la capăt). Dacă melodia e mai scurtă decât pauza, continuă cu următoarea. Muzica se stinge singură înainte de clopoțelul de intrare."_s,
        card, stilClopotel(9.5, kClopotelGri), u"descriereMuzica"_s));

    auto *ordine = new QHBoxLayout;
    ordine->addWidget(kit::textSimplu(u"Ordinea melodiilor:"_s, card));
    // The group is exclusive by default, so pressing one order releases the other. The handlers
    // listen to `clicked`, which `setChecked` does not send, so marking the current order while
    // drawing changes nothing in the service.
    auto *grup = new QButtonGroup(card);
    auto *peRand = butonClopotel(u"Pe rând"_s, u"format_list_numbered"_s, card, u"peRand"_s, true);
    auto *amestecat = butonClopotel(u"Amestecat"_s, u"shuffle"_s, card, u"amestecat"_s, true);
    for (QPushButton *b : {peRand, amestecat}) {
        b->setCheckable(true);
        b->setStyleSheet(u"QPushButton:checked { background: rgba(21,101,192,0.16); }"_s);
        grup->addButton(b);
        ordine->addWidget(b);
    }
    (s.muzicaAmestecat ? amestecat : peRand)->setChecked(true);
    connect(peRand, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(m_clopotel.seteazaAmestecat(false)); });
    connect(amestecat, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(m_clopotel.seteazaAmestecat(true)); });
    ordine->addStretch(1);
    layout->addLayout(ordine);

    // The choice of the long break alone is offered only if the programme has one; 0 stands for
    // none.
    if (const int dupa = m_clopotel.pauzaMareDupaOra(); dupa > 0) {
        _bifa(layout, u"Doar în pauza mare (după ora "_s + QString::number(dupa) + u')', u"doarPauzaMare"_s,
              &ClopotelSetari::muzicaDoarPauzaMare);
    }

    _randVolum(layout, u"muzicaVolum"_s, &ClopotelSetari::muzicaVolum, u"muzică "_s,
               u"volumul muzicii (separat de clopoțel)"_s);

    layout->addWidget(kit::linieSeparare(card));
    auto *folder = kit::textSimplu((s.muzicaFolder.isEmpty() ? u"Folderul aplicației: "_s : u"Folder ales: "_s) + m_state.folderMuzica,
                            card, stilClopotel(10), u"folderMuzica"_s);
    layout->addWidget(folder);

    auto *butoane = new kit::FlowLayout(nullptr, 8);
    butoane->setSpatiuRanduri(6);
    butoane->setCentrat(true);
    // While a download runs, its progress and a stop button take the place of the download button,
    // so a second one cannot be started from here. The buttons that would change the music folder
    // are disabled for the same time.
    if (m_state.seDescarca) {
        auto *bloc = new QWidget(card);
        bloc->setFixedWidth(260);
        auto *blocLayout = new QVBoxLayout(bloc);
        blocLayout->setContentsMargins(0, 0, 0, 0);
        auto *bara = new QProgressBar(bloc);
        bara->setObjectName(u"progresDescarcare"_s);
        bara->setTextVisible(false);
        // A total of 0 means that the number of files is not known yet, and the bar just shows
        // activity. Afterwards it shows the finished files, as `descarcareIndex` counts from 0:
        // index 2 of 10 fills two tenths.
        if (m_state.descarcareTotal > 0) {
            bara->setRange(0, m_state.descarcareTotal);
            bara->setValue(m_state.descarcareIndex);
        } else {
            bara->setRange(0, 0);
        }
        blocLayout->addWidget(bara);
        // The text names the file in progress, hence the + 1: index 2 of 10 reads "3 din 10". The
        // file name is filled in last, so a percent sign inside it cannot be taken for a
        // placeholder.
        const QString text = m_state.descarcareTotal > 0
                                 ? u"Se descarcă %1 din %2: %3"_s.arg(m_state.descarcareIndex + 1).arg(m_state.descarcareTotal).arg(m_state.descarcareFisier)
                                 : u"Se pregătește descărcarea…"_s;
        auto *linieProgres = kit::textSimplu(text, bloc, stilClopotel(9), u"textDescarcare"_s);
        linieProgres->setWordWrap(false);
        blocLayout->addWidget(linieProgres);
        butoane->addWidget(bloc);
        auto *opreste = butonClopotel(u"Oprește descărcarea"_s, {}, card, u"opresteDescarcarea"_s);
        connect(opreste, &QPushButton::clicked, this, [this] { m_clopotel.opresteDescarcarea(); });
        butoane->addWidget(opreste);
    } else {
        const QString compozitor = m_state.albumPropus.value(u"compozitor"_s).toString();
        const QString text = u"Descarcă muzică de relaxare ("_s + compozitor + u", 81 min, 98 MB)"_s;
        auto *descarca = butonClopotel(text, u"download"_s, card, u"descarcaMuzica"_s);
        connect(descarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_descarcaMuzica()); });
        butoane->addWidget(descarca);
    }
    auto *alege = butonClopotel(u"Alege alt folder…"_s, u"folder_open"_s, card, u"alegeFolder"_s);
    alege->setEnabled(!m_state.seDescarca);
    connect(alege, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeFolderMuzica()); });
    butoane->addWidget(alege);
    // An empty `muzicaFolder` stands for the application's own folder, so the way back to it is
    // offered only after another has been chosen.
    if (!s.muzicaFolder.isEmpty()) {
        auto *propriu = butonClopotel(u"Folderul aplicației"_s, u"undo"_s, card, u"folderulAplicatiei"_s);
        propriu->setEnabled(!m_state.seDescarca);
        connect(propriu, &QPushButton::clicked, this, [this] {
            // The screen is passed as a parameter, for the same reason as in the music switch
            // above, and guarded at once by a `QPointer`. After the save the songs are read again,
            // since the list on screen belongs to the folder just given up.
            kit::ruleazaFundal([](ClopotelScreen *ecran) -> QCoro::Task<> {
                QPointer<ClopotelScreen> paza(ecran);
                ecran->m_clopotel.setari.muzicaFolder.clear();
                co_await ecran->m_clopotel.salveaza();
                if (paza)
                    co_await paza->recitesteMelodiile();
            }(this));
        });
        butoane->addWidget(propriu);
    }
    auto *deschide = butonClopotel(u"Deschide folderul"_s, u"launch"_s, card, u"deschideFolder"_s);
    connect(deschide, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschideFolderMuzica()); });
    butoane->addWidget(deschide);
    QToolButton *reciteste = kit::butonCuPictograma(u"refresh"_s, kClopotelAlbastru, 22, u"Recitește folderul"_s,
                                                    u"recitesteFolder"_s, card);
    // As tall as the buttons beside it.
    reciteste->setFixedSize(40, 40);
    connect(reciteste, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(recitesteMelodiile()); });
    butoane->addWidget(reciteste);
    layout->addLayout(butoane);

    const QJsonObject &album = m_state.albumPropus;
    QString credit;
    // The credit is built from the proposed list's own data, so it is left out if that could not
    // be read; the note about the user's own files is always shown.
    if (!album.value(u"compozitor"_s).toString().isEmpty())
        credit = u"Piesele propuse ("_s + album.value(u"compozitor"_s).toString() + u", "_s + album.value(u"lucrare"_s).toString()
                 + u", pian: "_s + album.value(u"pianist"_s).toString() + u") sunt în domeniul public (CC0). "_s;
    credit += u"Puteți pune în folder și alte fișiere audio (MP3, WAV, M4A); pentru acestea răspunde unitatea."_s;
    layout->addWidget(kit::textSimplu(credit, card, stilClopotel(9, kClopotelGri), u"creditMuzica"_s));

    // With no songs the card ends with a hint; the play buttons and the list below would have
    // nothing to act on.
    if (m_state.melodii.isEmpty()) {
        auto *gol = new QHBoxLayout;
        gol->addWidget(pictogramaClopotel(u"info"_s, QColor(0xEF, 0x6C, 0x00), 20, card));
        gol->addWidget(kit::textSimplu(u"Nu sunt melodii în folder. Apăsați „Descarcă muzică de relaxare” sau puneți fișiere audio în folder."_s,
                                card, stilClopotel(10, kClopotelPortocaliu, "600"), u"folderGol"_s),
                       1);
        layout->addLayout(gol);
        return;
    }

    auto *cap = new QHBoxLayout;
    // The count in the heading includes files that share a name, whereas `_neredate` counts such
    // names once, so the two numbers may differ without any song having been played.
    const int numar = static_cast<int>(m_state.melodii.size());
    cap->addWidget(kit::textSimplu(s.muzicaAmestecat ? u"%1 melodii, amestecat — %2 neauzite încă în turul acesta:"_s.arg(numar).arg(_neredate())
                                              : u"%1 melodii, în ordinea numelui:"_s.arg(numar),
                            card, u"font-weight: 600;"_s, u"antetMelodii"_s),
                   1);
    auto *urmatoarea = butonClopotel(s.muzicaAmestecat ? u"Ascultă alta la întâmplare"_s : u"Ascultă următoarea"_s,
                             s.muzicaAmestecat ? u"shuffle"_s : u"skip_next"_s, card, u"ascultaUrmatoarea"_s, true);
    connect(urmatoarea, &QPushButton::clicked, this, [this] {
        kit::ruleazaFundal([](ClopotelService &c) -> QCoro::Task<> { co_await c.redaUrmatoarea(); }(m_clopotel));
    });
    cap->addWidget(urmatoarea);
    if (!m_clopotel.melodieCurenta().isEmpty()) {
        auto *opreste = butonClopotel(u"Oprește muzica"_s, u"stop"_s, card, u"opresteMuzica"_s, true);
        connect(opreste, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(m_clopotel.opresteMuzica()); });
        cap->addWidget(opreste);
    }
    layout->addLayout(cap);

    // A row per audio file of the folder, which the user fills as he likes: the play button
    // is the row's, and a click or Enter on the row plays it too.
    auto *lista = new kit::ListaCarduri(card);
    lista->setObjectName(u"listaMelodii"_s);
    lista->setAccessibleName(u"Melodiile din folder"_s);
    lista->vedere()->setObjectName(u"vedereMelodii"_s);
    lista->vedere()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QList<kit::RandCard> randuri;
    randuri.reserve(numar);
    for (const QString &fisier : m_state.melodii) {
        const QString nume = ClopotelService::numeFisier(fisier);
        // The playing song, the last one and those already heard are recognised by file name, so
        // two files of the same name in the list are marked alike. The path is kept as the row's
        // id and is what gets played.
        const bool canta = nume == m_clopotel.melodieCurenta();
        const bool ultima = nume == s.muzicaUltima;
        const bool redata = s.muzicaAmestecat && s.muzicaRedate.contains(nume);
        kit::RandCard r;
        r.id = fisier;
        r.titlu = nume;
        r.titluBold = canta || ultima;
        kit::ActiuneRand asculta;
        asculta.cheie = u"asculta"_s;
        asculta.text = u"Ascultă"_s;
        asculta.icon = canta ? u"volume_up"_s : u"play_circle"_s;
        asculta.culoare = canta ? kClopotelTeal : kClopotelAlbastru;
        r.actiuni.append(asculta);
        QColor culoare = kClopotelGri;
        // A song can match several states and gets one label, in this order: playing now, played
        // last, already heard in this round. The last is used only with shuffled order, where
        // rounds exist.
        if (canta) {
            r.dreapta = u"se aude"_s;
            culoare = kClopotelTeal;
        } else if (ultima) {
            r.dreapta = s.muzicaAmestecat ? u"ultima redată"_s : u"ultima redată — urmează următoarea"_s;
        } else if (redata) {
            r.dreapta = u"redată în turul acesta"_s;
            culoare = QColor(0xBD, 0xBD, 0xBD);
        }
        r.culoareDreapta = culoare;
        randuri.append(std::move(r));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    // Shared by a click on the row and by its play button. The row is checked against the model
    // first, and the path is copied into the coroutine, because the page may be redrawn, and this
    // list deleted, while the song is being started.
    const auto reda = [this, lista](int rand) {
        if (rand < 0 || rand >= lista->model()->rowCount())
            return;
        const QString fisier = lista->model()->rand(rand).id.toString();
        kit::ruleazaFundal([](ClopotelService &c, QString f) -> QCoro::Task<> { co_await c.redaMelodia(f); }(m_clopotel, fisier));
    };
    connect(lista, &kit::ListaCarduri::deschide, this, reda);
    connect(lista, &kit::ListaCarduri::actiune, this, [reda](int rand, const QString &) { reda(rand); });
    lista->setMaximumHeight(260);
    // The list is as tall as its rows up to 260 px, then it scrolls. With rows of 40 px, three
    // need 3 * 40 + 2 = 122, while seven would need 282 and are held at 260. The height is taken
    // from the first row, so the rows must already be in the list.
    lista->setMinimumHeight(std::min(260, lista->vedere()->sizeHintForRow(0) * numar + 2));
    // The page is drawn again after each play: the list keeps its row and its scroll.
    if (m_randMelodii.isValid()) {
        // The remembered id is looked up in the new model, as the row's number may have changed.
        // It is then cleared, so that it serves one redraw and a later one takes the row from the
        // list itself.
        lista->setRandCurent(lista->model()->randCuId(m_randMelodii));
        m_randMelodii = {};
    }
    layout->addWidget(lista);
}

QCoro::Task<> ClopotelScreen::_alegeFolderMuzica()
{
    QPointer<ClopotelScreen> ecran(this);
    const QString ales = co_await m_dialoguri->pickFolderAsync(this, u"Folderul cu melodii pentru pauze"_s);
    // An empty path means that the choice was cancelled, so the current folder stays.
    if (!ecran || ales.isEmpty())
        co_return;
    m_clopotel.setari.muzicaFolder = ales;
    // The save is awaited before the songs are read again, and the screen is checked once more in
    // between, as it may have been closed during it.
    co_await m_clopotel.salveaza();
    if (ecran)
        co_await ecran->recitesteMelodiile();
}

// The three things that can go wrong, no folder name, a folder that cannot be made and a file
// manager that does not start, end in the same message. An exception while asking for the folder
// counts as the first, since `folder` then stays empty.
QCoro::Task<> ClopotelScreen::_deschideFolderMuzica()
{
    QPointer<ClopotelScreen> ecran(this);
    QString folder;
    try {
        folder = co_await m_clopotel.folderMuzica();
    } catch (...) {
    }
    if (!ecran)
        co_return;
    // A chosen folder is never made by the service; here it is, since the user asks to see it.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !m_deps.deschideFolder(folder))
        _snack(u"Folderul nu a putut fi deschis."_s, true);
}

QCoro::Task<> ClopotelScreen::_descarcaMuzica()
{
    QPointer<ClopotelScreen> ecran(this);
    // The counters left from an earlier download are reset together with the flag, so the first
    // redraw shows "Se pregătește" instead of old progress.
    m_state.seDescarca = true;
    m_state.descarcareIndex = 0;
    m_state.descarcareTotal = 0;
    m_state.descarcareFisier.clear();
    _reface();
    // Below 0 the download as a whole failed, 0 means that every file arrived, and a positive
    // number tells how many files did not. An exception is turned into the first case.
    int rezultat = -1;
    try {
        // The service may report progress after the screen is gone, so the callback holds the
        // guarded pointer and not `this`. Each report redraws the page, which is how the bar
        // moves.
        auto sarcina = m_clopotel.descarcaMuzicaPropusa([ecran](int index, int total, QString fisier) {
            if (!ecran)
                return;
            ecran->m_state.descarcareIndex = index;
            ecran->m_state.descarcareTotal = total;
            ecran->m_state.descarcareFisier = fisier;
            ecran->_reface();
        });
        rezultat = co_await std::move(sarcina);
    } catch (...) {
        rezultat = -1;
    }
    if (!ecran)
        co_return;
    // The flag goes down before the folder is read, so the download button is back even if that
    // reading fails. The result is announced only after the new songs are listed.
    m_state.seDescarca = false;
    _reface();
    co_await recitesteMelodiile();
    if (!ecran)
        co_return;
    if (rezultat == 0)
        _snack(u"Muzica a fost descărcată în folder."_s);
    else if (rezultat < 0)
        _snack(u"Descărcarea nu a reușit. Verificați conexiunea la internet și încercați din nou."_s, true);
    else
        _snack(QString::number(rezultat) + u" piese nu au putut fi descărcate. Apăsați din nou butonul: continuă de unde a rămas."_s,
               true);
}

// ---- today

void ClopotelScreen::_cardAzi(QVBoxLayout *into)
{
    const QDateTime acum = _acum();
    QFrame *card = _card(into);
    card->setObjectName(u"cardAzi"_s);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    layout->addWidget(textLaMarime(u"Azi, "_s + numeZi(acum.date().dayOfWeek()), card, 16, {}, kit::Greutate::bold, u"titluAzi"_s));
    const QList<EvenimentClopotel> evenimente = m_clopotel.evenimente(acum.date());
    // A day without events still gets an explanation: the service's reason if it has one, such as
    // a day silenced by the user, or else the bare statement.
    if (evenimente.isEmpty()) {
        const auto motiv = m_clopotel.motivFaraSunet(acum.date());
        layout->addWidget(kit::textSimplu(motiv ? u"Nu sună azi ("_s + *motiv + u")."_s : u"Nu sună azi."_s, card,
                                   stilClopotel(10, kClopotelGri), u"nuSunaAziText"_s));
        return;
    }
    // Events carry their time as minutes since midnight, so the current time is brought to the
    // same measure: 10:20 is 620.
    const int minutAcum = acum.time().hour() * 60 + acum.time().minute();
    auto *grila = new QGridLayout;
    grila->setHorizontalSpacing(10);
    for (int i = 0; i < evenimente.size(); ++i) {
        const EvenimentClopotel &e = evenimente.at(i);
        // An event of the current minute is not yet past: at 10:20 one set for 620 keeps its dark
        // text, and turns grey at the first redraw from 10:21 on.
        const bool trecut = e.minut < minutAcum;
        const QColor text = trecut ? kClopotelGri : QColor(0x21, 0x21, 0x21);
        auto *ora = kit::textSimplu(ClopotelService::hhmm(e.minut), card, stilClopotel(10, text, "bold"));
        ora->setFixedWidth(56);
        grila->addWidget(ora, i, 0);
        // The two named kinds have their own icons; any other is drawn as the start of a lesson.
        const QString icon = e.tip == u"pauza" ? u"free_breakfast"_s : e.tip == u"avertizare" ? u"campaign"_s : u"menu_book"_s;
        grila->addWidget(pictogramaClopotel(icon, trecut ? kClopotelGri : kClopotelAlbastru, 18, card), i, 1);
        grila->addWidget(kit::textSimplu(e.text, card, stilClopotel(10, text), u"eveniment_%1"_s.arg(i)), i, 2);
    }
    // The spare width goes to the description, so the hour and the icon stay close together at the
    // left.
    grila->setColumnStretch(2, 1);
    layout->addLayout(grila);
}
