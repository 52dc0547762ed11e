/*
 * Prepares and sends the launch of a questionnaire to chosen pupils, with a second page for
 * picking the questionnaire. The form keeps its choices in m_stare and redraws its parts from
 * there, while title, instructions and password are read from their fields when sending. Ticking a
 * class fetches its pupils, all ticked at first; the launch then gathers the ticked ones, checks
 * them with the rest and sends them. The picker loads the library once, filters it locally and
 * returns the choice through a callback. Server work runs in coroutines, which check a QPointer to
 * their screen after waiting, before they touch it again.
 */
#include "screens/chestionare/creare_lansare_screen.h"

#include "foundation/api_errors.h"
#include "core/ceas.h"
#include "core/chestionare/chestionare_api_provider.h"
#include "core/chestionare/teste_biblioteca.h"
#include "screens/chestionare/teste_lansare_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/taburi_scoli.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/zona_derulata.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct PaginaCreareLansare
{
    // These values are indexes in m_stack, so they must follow the order in which the constructor
    // adds the loading, error and form pages.
    enum : int { Incarcare, Eroare, Continut };
};

// The digits are sent as they stand, with seconds and without a time zone; the buttons show the
// same moments in another format.
const QString kFormatServerLansare = u"yyyy-MM-dd HH:mm:ss"_s;

QLabel *antetFormularLansare(const QString &text, QWidget *parent)
{
    return kit::textSimplu(text, parent, u"font-weight:bold;font-size:14px;margin-top:8px;"_s);
}

} // namespace

// Creates the widgets once; later changes only fill or redraw them. The first class load is
// started last because _loadClase draws at once and needs the stack, the error label and the
// form's widgets to exist.
CreareLansareScreen::CreareLansareScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"creareLansareScreen"_s);
    m_stare.inceput = ceas::acum();
    // 604800 seconds are 7 × 86400, so the window offered at first lasts one week from now.
    m_stare.sfarsit = m_stare.inceput.addSecs(604800);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Lansare chestionar"_s, this).bara);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    // A failed class load is an error with a retry, never an empty class list.
    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 48, [this] { kit::ruleazaFundal(_loadClase()); });
    eroare.pagina->setObjectName(u"eroareClase"_s);
    m_textEroare = eroare.text;
    m_stack->addWidget(eroare.pagina);

    auto *scroll = kit::zonaDerulata(m_stack);
    auto *corp = new QWidget(scroll);
    corp->setMaximumWidth(760);
    auto *l = new QVBoxLayout(corp);
    l->setContentsMargins(16, 12, 16, 16);
    l->addWidget(antetFormularLansare(u"Chestionar *"_s, corp));
    auto *cutie = new kit::CardClic(corp);
    cutie->setObjectName(u"cutieChestionar"_s);
    cutie->setCursor(Qt::PointingHandCursor);
    cutie->onClick = [this] { _selecteazaChestionar(); };
    // The layout installs itself on the box, and _deseneazaChestionar casts it back to QHBoxLayout
    // without a check, so the type here and the cast there must change together.
    new QHBoxLayout(cutie);
    m_cutie = cutie;
    l->addWidget(cutie);
    l->addWidget(new QLabel(u"Titlu afișat elevului *"_s, corp));
    m_titlu = new QLineEdit(corp);
    m_titlu->setObjectName(u"titlu"_s);
    l->addWidget(m_titlu);
    l->addWidget(new QLabel(u"Instrucțiuni profesor (opțional)"_s, corp));
    m_nota = new QPlainTextEdit(corp);
    m_nota->setObjectName(u"nota"_s);
    // Room for two lines plus 16 pixels for the edges: with a line spacing of 17 the field is 50
    // high.
    m_nota->setFixedHeight(m_nota->fontMetrics().lineSpacing() * 2 + 16);
    l->addWidget(m_nota);
    l->addWidget(antetFormularLansare(u"Fereastră de lucru"_s, corp));
    auto *fereastra = new QHBoxLayout;
    m_inceput = new QPushButton(corp);
    m_inceput->setObjectName(u"inceput"_s);
    m_sfarsit = new QPushButton(corp);
    m_sfarsit->setObjectName(u"sfarsit"_s);
    connect(m_inceput, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pickDateTime(true)); });
    connect(m_sfarsit, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pickDateTime(false)); });
    fereastra->addWidget(m_inceput);
    fereastra->addWidget(m_sfarsit);
    l->addLayout(fereastra);
    l->addWidget(new QLabel(u"Parolă acces (opțional)"_s, corp));
    m_parola = teste_lansare_ui::campParola({}, corp);
    l->addWidget(m_parola);
    l->addWidget(kit::cuPictograma(u"check"_s, QColor(0x38, 0x8E, 0x3C), 18,
                                   kit::textSimplu(u"O singură încercare"_s, corp, u"color:#388E3C;"_s,
                                                   u"oSinguraIncercare"_s)));
    m_randomizat = new QCheckBox(u"Randomizare întrebări"_s, corp);
    m_randomizat->setObjectName(u"randomizat"_s);
    m_randomizat->setChecked(true);
    // Connected after the box is ticked, so the initial tick does not reach the state, only later
    // toggles do. The starting value of m_stare.randomizat therefore has to agree with the box.
    connect(m_randomizat, &QCheckBox::toggled, this, [this](bool on) { m_stare.randomizat = on; });
    l->addWidget(m_randomizat);
    auto *linie = kit::linieSeparare(corp);
    l->addWidget(linie);
    l->addWidget(antetFormularLansare(u"Selectează clasele și elevii *"_s, corp));
    m_progresElevi = new QProgressBar(corp);
    m_progresElevi->setObjectName(u"incarcareElevi"_s);
    // An empty range turns the bar into a busy indicator, as the number of pupils still to come is
    // unknown.
    m_progresElevi->setRange(0, 0);
    m_progresElevi->setMaximumHeight(4);
    m_progresElevi->setTextVisible(false);
    m_progresElevi->hide();
    l->addWidget(m_progresElevi);
    // The classes under their schools' headings, a ticked class's pupils one level in; a click
    // on the row, its check box, Space or Enter ticks it.
    m_clase = new kit::ListaCarduri(corp);
    m_clase->setObjectName(u"claseElevi"_s);
    m_clase->setAccessibleName(u"Clase și elevi"_s);
    m_clase->setInaltimeDupaRanduri(true);
    connect(m_clase, &kit::ListaCarduri::bifaComutata, this, &CreareLansareScreen::_bifaRand);
    connect(m_clase, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // School headings carry no tick and are passed over. For the other rows the new value goes
        // both to the model, for what is seen, and to _bifaRand, for what is sent.
        if (rand >= 0 && rand < m_clase->model()->rowCount() && m_clase->model()->rand(rand).bifa) {
            const bool bifat = !*m_clase->model()->rand(rand).bifa;
            m_clase->model()->setBifa(rand, bifat);
            _bifaRand(rand, bifat);
        }
    });
    l->addWidget(m_clase);
    m_numarElevi = kit::textSimplu({}, corp, u"color:#388E3C;font-weight:600;"_s, u"numarElevi"_s);
    l->addWidget(m_numarElevi);
    m_lanseaza = new QPushButton(kit::pictograma(u"send"_s, Qt::white, 20), u"Lansează chestionarul"_s, corp);
    m_lanseaza->setObjectName(u"lanseaza"_s);
    m_lanseaza->setCursor(Qt::PointingHandCursor);
    kit::varianta(m_lanseaza, kit::Varianta::succes);
    connect(m_lanseaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_lanseaza()); });
    l->addWidget(m_lanseaza);
    l->addStretch(1);
    scroll->setWidget(corp);
    // The form at most 760 wide, centred in a wider window rather than left against its edge.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stack->addWidget(scroll);
    _deseneaza();
    // A launch being prepared (a questionnaire chosen, a title or instructions typed) is asked
    // about before the form is left by going back; a launch made closes it unasked.
    new kit::GardaModificari(this, [this] {
        // Only these three count as work to lose; ticked classes, a moved window or a password
        // alone let the form close without a question.
        return m_stare.chestionar.has_value() || !m_titlu->text().trimmed().isEmpty()
            || !m_nota->toPlainText().trimmed().isEmpty();
    });
    kit::ruleazaFundal(_loadClase());
}

// Serves both the first load and the retry button. The old error is cleared and the loading page
// drawn before the request, and both outcomes end in the same redraw, where _deseneaza picks the
// page from what was stored.
QCoro::Task<> CreareLansareScreen::_loadClase()
{
    QPointer<CreareLansareScreen> self(this);
    m_stare.loadingClase = true;
    m_stare.eroareClase.reset();
    _deseneaza();
    try {
        QList<ClasaLansare> clase = co_await chestionareApiProvider()->getClaseLansare();
        if (!self)
            co_return;
        m_stare.clase = teste::sorteazaClase(std::move(clase));
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        m_stare.eroareClase = text;
    }
    m_stare.loadingClase = false;
    _deseneaza();
}

// Loading wins over an error, and an error over the form. The form's parts are redrawn only when
// the form is shown, so a change made to m_stare during loading appears with the next full redraw.
void CreareLansareScreen::_deseneaza()
{
    if (m_stare.loadingClase) {
        m_stack->setCurrentIndex(PaginaCreareLansare::Incarcare);
        return;
    }
    if (m_stare.eroareClase) {
        m_textEroare->setText(u"Eroare: "_s + *m_stare.eroareClase);
        m_stack->setCurrentIndex(PaginaCreareLansare::Eroare);
        return;
    }
    m_stack->setCurrentIndex(PaginaCreareLansare::Continut);
    _deseneazaChestionar();
    _deseneazaFereastra();
    _deseneazaClase();
}

void CreareLansareScreen::_deseneazaChestionar()
{
    auto *l = static_cast<QHBoxLayout *>(m_cutie->layout());
    // The box is rebuilt from nothing on each call; without this its icon and texts would pile up
    // beside the earlier ones.
    kit::goleste(l);
    const bool ales = m_stare.chestionar.has_value();
    // The selector names the box itself, so the border does not spread to the labels inside it.
    m_cutie->setStyleSheet(ales ? u"#cutieChestionar{border:2px solid #9C27B0;background:#F3E5F5;border-radius:8px;}"_s
                                : u"#cutieChestionar{border:1px solid #BDBDBD;border-radius:8px;}"_s);
    auto *icon = new QLabel(m_cutie);
    icon->setPixmap(kit::pictograma(ales ? u"quiz"_s : u"touch_app"_s, QColor(0x7B, 0x1F, 0xA2), 24).pixmap(24, 24));
    l->addWidget(icon);
    auto *text = new QVBoxLayout;
    if (ales) {
        text->addWidget(
            kit::textSimplu(m_stare.chestionar->titlu, m_cutie, u"font-weight:bold;"_s, u"titluChestionar"_s));
        text->addWidget(kit::textSimplu(m_stare.chestionar->disciplina + u" • "_s
                                                 + QString::number(m_stare.chestionar->nr_intrebari) + u" întrebări"_s,
                                             m_cutie, u"color:#616161;"_s, u"detaliiChestionar"_s));
    } else {
        text->addWidget(kit::textSimplu(u"Apasă pentru a selecta chestionarul"_s, m_cutie, u"color:#757575;"_s,
                                             u"titluChestionar"_s));
    }
    l->addLayout(text, 1);
    auto *dreapta = new QLabel(m_cutie);
    dreapta->setPixmap(
        kit::pictograma(ales ? u"edit"_s : u"chevron_right"_s, QColor(0x75, 0x75, 0x75), 20).pixmap(20, 20));
    l->addWidget(dreapta);
}

void CreareLansareScreen::_deseneazaFereastra()
{
    m_inceput->setText(u"Început:\n"_s + m_stare.inceput.toString(u"dd.MM.yyyy HH:mm"_s));
    m_sfarsit->setText(u"Expiră:\n"_s + m_stare.sfarsit.toString(u"dd.MM.yyyy HH:mm"_s));
}

// Rebuilds the list and, beside it, m_randuriClase, which tells _bifaRand what a row stands for:
// {-1, -1} a heading, {i, -1} a class, {i, j} a pupil. With one heading, a ticked first class of
// two pupils and an unticked second class, the entries are {-1, -1}, {0, -1}, {0, 0}, {0, 1}, {1,
// -1}. Each row appended must get its entry at the same moment, or ticks land on the wrong pupil.
void CreareLansareScreen::_deseneazaClase()
{
    m_progresElevi->setVisible(m_stare.eleviInIncarcare > 0);
    QList<kit::RandCard> randuri;
    m_randuriClase.clear();
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i) {
        const ClasaLansare &c = m_stare.clase.at(i);
        if (teste::antetScoalaLa(m_stare.clase, i)) {
            kit::RandCard antet;
            antet.titluSectiune = true;
            antet.titlu = c.nume_unitate;
            randuri.append(std::move(antet));
            m_randuriClase.append({-1, -1});
        }
        kit::RandCard clasa;
        // The letter keeps the kinds apart: class 12 is "c12" and its first pupil "e12/0". The
        // same class gets the same id at each redraw.
        clasa.id = QString(u"c"_s + QString::number(c.id_clasa));
        clasa.titlu = c.nume_clasa;
        clasa.subtitlu = QString::number(c.nr_elevi) + u" elevi"_s;
        clasa.titluBold = true;
        clasa.bifa = c.selectata;
        randuri.append(std::move(clasa));
        m_randuriClase.append({int(i), -1});
        // A ticked class may have no entry yet, while its pupils are on their way; it then shows
        // its own row alone.
        if (!c.selectata || !m_stare.elevi.contains(c.id_clasa))
            continue;
        const QList<teste::ElevLansare> &elevi = m_stare.elevi[c.id_clasa];
        for (qsizetype j = 0; j < elevi.size(); ++j) {
            kit::RandCard elev;
            elev.id = QString(u"e"_s + QString::number(c.id_clasa) + u'/' + QString::number(j));
            elev.titlu = elevi.at(j).date.value(u"nume_prenume"_s).toString();
            elev.bifa = elevi.at(j).selectat;
            elev.nivel = 1;
            randuri.append(std::move(elev));
            m_randuriClase.append({int(i), int(j)});
        }
    }
    m_clase->setRanduri(std::move(randuri));
    m_clase->arataRanduri(u"Nu s-au găsit clase"_s);
    _numaraElevi();
}

void CreareLansareScreen::_numaraElevi()
{
    // Counted by the same helper that _lanseaza uses for the list it sends, so the number shown
    // and the pupils sent cannot drift apart.
    const qsizetype n = teste::totiEleviiSelectati(m_stare.clase, m_stare.elevi).size();
    m_numarElevi->setText(QString::number(n) + u" elevi selectați"_s);
    m_numarElevi->setVisible(n > 0);
}

// Turns a row back into a class or a pupil through m_randuriClase. A class goes on to
// _onClasaToggle, which may load and redraw; a pupil's tick is written straight into the state and
// only the count is refreshed, since the row already shows it.
void CreareLansareScreen::_bifaRand(int rand, bool bifat)
{
    if (rand < 0 || rand >= m_randuriClase.size())
        return;
    const auto [clasa, elev] = m_randuriClase.at(rand);
    // Headings stop here, their class index being -1.
    if (clasa < 0 || clasa >= m_stare.clase.size())
        return;
    if (elev < 0) {
        // Queued: the class's pupils redraw the list this tick came from.
        QMetaObject::invokeMethod(this, [this, clasa, bifat] { kit::ruleazaFundal(_onClasaToggle(clasa, bifat)); },
                                  Qt::QueuedConnection);
        return;
    }
    const int idClasa = m_stare.clase.at(clasa).id_clasa;
    // The entry is looked up first because operator[] would create an empty one for a class whose
    // pupils are not held, and _onClasaToggle would take that for loaded.
    if (m_stare.elevi.contains(idClasa) && elev < m_stare.elevi[idClasa].size())
        m_stare.elevi[idClasa][elev].selectat = bifat;
    _numaraElevi();
}

// The index may come from a queued call, so its range is checked again. Unticking throws the
// class's pupils away: ticking it once more fetches them anew, all ticked, and earlier choices
// among them are gone.
QCoro::Task<> CreareLansareScreen::_onClasaToggle(int index, bool bifata)
{
    if (index < 0 || index >= m_stare.clase.size())
        co_return;
    QPointer<CreareLansareScreen> self(this);
    m_stare.clase[index].selectata = bifata;
    // A copy, because the wait below may outlast the place this class has in the list, and its ids
    // and name are needed afterwards.
    const ClasaLansare c = m_stare.clase.at(index);
    if (!bifata)
        m_stare.elevi.remove(c.id_clasa);
    _deseneazaClase();
    if (!bifata || m_stare.elevi.contains(c.id_clasa))
        co_return;
    // A counter and not a flag, as several classes can load together: with two on their way it
    // stands at 2, and the bar hides only after the second answer.
    ++m_stare.eleviInIncarcare;
    _deseneazaClase();
    std::optional<QString> eroare;
    QList<QJsonObject> elevi;
    try {
        elevi = co_await chestionareApiProvider()->getEleviClasa(c.id_clasa, c.anull, c.id_unit_sc, c.id_judet);
    } catch (...) {
        eroare = mesajEroare(std::current_exception());
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, because the catch only keeps the text; otherwise
    // the progress bar would never hide.
    --m_stare.eleviInIncarcare;
    // The class may have been unticked meanwhile: find it again by its id.
    qsizetype la = -1;
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i)
        if (m_stare.clase.at(i).id_clasa == c.id_clasa)
            la = i;
    if (eroare) {
        // A ticked class without its pupils would send nothing from it unseen.
        if (la >= 0)
            m_stare.clase[la].selectata = false;
        _msg(u"Elevii clasei "_s + c.nume_clasa + u" nu s-au încărcat: "_s + *eroare, true);
    } else if (la >= 0 && m_stare.clase.at(la).selectata) {
        // An answer is kept only if its class is still ticked; pupils stored for an unticked class
        // would count as loaded at the next tick.
        QList<teste::ElevLansare> lista;
        for (const QJsonObject &o : elevi)
            lista.append({o, true});
        m_stare.elevi.insert(c.id_clasa, lista);
    }
    _deseneazaClase();
}

// One picker for both ends of the window, opened at the current value and given yesterday as its
// first date. An empty result leaves the window as it was. The two ends are not compared here;
// that is left to the check in _lanseaza.
QCoro::Task<> CreareLansareScreen::_pickDateTime(bool start)
{
    QPointer<CreareLansareScreen> self(this);
    const QDateTime curent = start ? m_stare.inceput : m_stare.sfarsit;
    const QDate prima = ceas::acum().date().addDays(-1);
    const std::optional<QDateTime> ales = co_await teste_lansare_ui::alegeDataOra(this, curent, prima);
    if (!self || !ales)
        co_return;
    (start ? m_stare.inceput : m_stare.sfarsit) = *ales;
    _deseneazaFereastra();
}

void CreareLansareScreen::_selecteazaChestionar()
{
    // The picker's callback runs later, when the form may already be gone, so it holds a guarded
    // pointer instead of this.
    QPointer<CreareLansareScreen> self(this);
    kit::deschide([self](QWidget *parent) {
        return new SelecteazaChestionarScreen(
            [self](const Chestionar &c) {
                if (self)
                    self->_alegeChestionar(c);
            },
            parent);
    });
}

void CreareLansareScreen::_alegeChestionar(const Chestionar &c)
{
    // Only the box follows the choice; the title typed for the pupils is left untouched.
    m_stare.chestionar = c;
    _deseneazaChestionar();
}

void CreareLansareScreen::_msg(const QString &text, bool eroare)
{
    kit::snack(this, faraExceptie(text), eroare ? kit::kRosu : kit::kVerde);
}

// Checks the form, sends it and closes the page on success. The lansare flag turns away a second
// start while the first is waiting for the server.
QCoro::Task<> CreareLansareScreen::_lanseaza()
{
    if (m_stare.lansare)
        co_return;
    QPointer<CreareLansareScreen> self(this);
    bool areClasa = false;
    QList<ClasaLansare> bifate;
    for (const ClasaLansare &c : m_stare.clase)
        if (c.selectata)
            bifate.append(c);
    areClasa = !bifate.isEmpty();
    const QList<JsonOrdonat> elevi = teste::totiEleviiSelectati(m_stare.clase, m_stare.elevi);
    const QString titlu = m_titlu->text();
    // A returned text is the reason for refusal. This comes before the flag and the button are
    // changed, so a refused launch has nothing to restore. The dereference of m_stare.chestionar
    // below relies on a missing questionnaire being refused here.
    if (const std::optional<QString> refuz = teste::verificaLansare(m_stare.chestionar.has_value(), titlu, areClasa,
                                                                    elevi.size(), m_stare.inceput, m_stare.sfarsit)) {
        _msg(*refuz, true);
        co_return;
    }
    m_stare.lansare = true;
    m_lanseaza->setText(u"Se lansează..."_s);
    m_lanseaza->setEnabled(false);
    kit::inelInButon(m_lanseaza, true, 16, Qt::white);
    // The values are taken before the wait, so what the teacher edits during the request does not
    // mix with what is being sent.
    const int idChestionar = m_stare.chestionar->id;
    const QString titluTrimis = titlu.trimmed();
    const QString nota = m_nota->toPlainText().trimmed();
    const QString inceput = m_stare.inceput.toString(kFormatServerLansare);
    const QString sfarsit = m_stare.sfarsit.toString(kFormatServerLansare);
    const QString parola = m_parola->text().trimmed();
    const bool randomizat = m_stare.randomizat;
    std::optional<QString> eroare;
    QJsonObject raspuns;
    try {
        raspuns = co_await chestionareApiProvider()->lansareChestionar(idChestionar, titluTrimis, nota, inceput,
                                                                        sfarsit, randomizat, parola, bifate, elevi);
    } catch (...) {
        eroare = mesajEroare(std::current_exception());
    }
    if (!self)
        co_return;
    // The button is restored before the outcome is looked at, so after an error the form stays
    // filled in and can be sent again.
    m_stare.lansare = false;
    kit::inelInButon(m_lanseaza, false, 16, Qt::white);
    m_lanseaza->setText(u"Lansează chestionarul"_s);
    m_lanseaza->setEnabled(true);
    if (eroare) {
        _msg(*eroare, true);
        co_return;
    }
    // The message outlives the form: it goes on the page below.
    QWidget *gazda = window();
    // The number is the server's own count of recipients, not the local one; an answer without
    // that field reads as 0.
    kit::snack(gazda, u"Lansat către "_s + QString::number(raspuns.value(u"nr_destinatari"_s).toInt())
                          + u" elevi"_s,
               kit::kVerde);
    kit::inchidePagina(this, true);
}

// Search and discipline chips narrow a list already in memory, so typing sends no request. The
// chosen questionnaire goes to laAlegere and the page then closes itself.
SelecteazaChestionarScreen::SelecteazaChestionarScreen(std::function<void(const Chestionar &)> laAlegere,
                                                       QWidget *parent)
    : QWidget(parent), m_laAlegere(std::move(laAlegere))
{
    setObjectName(u"selecteazaChestionarScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Selectează chestionar"_s, this).bara);
    auto *sus = new QVBoxLayout;
    sus->setContentsMargins(12, 8, 12, 4);
    auto *cautare = kit::campCuLupa(this, u"cautare"_s, u"Caută după titlu, disciplină, capitol..."_s);
    cautare->setClearButtonEnabled(true);
    connect(cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Stored even while the library loads, when _applyFilters does nothing; the text typed
        // meanwhile takes effect as soon as the list arrives.
        m_cautare = t;
        _applyFilters();
    });
    sus->addWidget(cautare);
    auto *discipline = new QWidget(this);
    m_discipline = new QVBoxLayout(discipline);
    m_discipline->setContentsMargins(0, 0, 0, 0);
    sus->addWidget(discipline);
    m_numar = kit::textSimplu({}, this, u"color:#757575;"_s, u"numar"_s);
    sus->addWidget(m_numar);
    root->addLayout(sus);
    m_stack = new QStackedWidget(this);
    // These are pages 0 and 1 of the stack, and the list added below is page 2. _load and
    // _applyFilters switch by those plain numbers, so the order must stay.
    m_eroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { kit::ruleazaFundal(_load()); }).text;
    m_lista = new kit::ListaCarduri(m_stack);
    m_lista->setObjectName(u"listaChestionare"_s);
    m_lista->setAccessibleName(u"Chestionare"_s);
    m_lista->setContentsMargins(12, 4, 12, 12);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The list has no headings here, so a row number is directly an index in m_afisate.
        if (rand < 0 || rand >= m_afisate.size())
            return;
        if (m_laAlegere)
            m_laAlegere(m_afisate.at(rand));
        kit::inchidePagina(this, true);
    });
    m_stack->addWidget(m_lista);
    root->addWidget(m_stack, 1);
    kit::ruleazaFundal(_load());
}

QCoro::Task<> SelecteazaChestionarScreen::_load()
{
    QPointer<SelecteazaChestionarScreen> self(this);
    m_loading = true;
    m_stack->setCurrentIndex(0);
    try {
        QList<Chestionar> toate = co_await chestionareApiProvider()->getBiblioteca();
        if (!self)
            co_return;
        // Questionnaires without questions are dropped on arrival, so neither they nor a
        // discipline found only among them can be chosen.
        m_toate.clear();
        for (const Chestionar &c : toate)
            if (c.nr_intrebari > 0)
                m_toate.append(c);
        // Must come before _applyFilters, which returns at once while m_loading is set and would
        // leave the loading page on show.
        m_loading = false;
        _applyFilters();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        // Shown with a retry: an empty picker would read as "no questionnaires".
        m_loading = false;
        m_eroare->setText(u"Eroare: "_s + text);
        m_stack->setCurrentIndex(1);
    }
}

// Recomputes the shown list from the full one and rebuilds chips, count and rows together, after a
// load and after each change of search or discipline.
void SelecteazaChestionarScreen::_applyFilters()
{
    if (m_loading)
        return;
    m_afisate = teste::chestionareDeLansat(m_toate, m_cautare, m_disciplina);
    kit::goleste(m_discipline);
    auto *w = new QWidget(m_discipline->parentWidget());
    auto *dl = new QHBoxLayout(w);
    dl->setContentsMargins(0, 2, 0, 2);
    QPushButton *toate = teste_lansare_ui::chipAlegere(u"Toate"_s, m_disciplina.isEmpty(), w);
    connect(toate, &QPushButton::clicked, this, [this] {
        m_disciplina.clear();
        _applyFilters();
    });
    dl->addWidget(toate);
    // The chips come from the full list, not the filtered one, so the other disciplines stay
    // within reach after one is chosen.
    for (const QString &d : teste::_disciplineUnice(m_toate)) {
        QPushButton *chip = teste_lansare_ui::chipAlegere(d, m_disciplina == d, w);
        connect(chip, &QPushButton::clicked, this, [this, d] {
            // A click on the chosen chip lifts the filter: with "Fizică" active, clicking it again
            // empties m_disciplina, and "Toate" becomes the marked chip.
            m_disciplina = m_disciplina == d ? QString() : d;
            _applyFilters();
        });
        dl->addWidget(chip);
    }
    dl->addStretch(1);
    m_discipline->addWidget(w);
    m_numar->setText(QString::number(m_afisate.size()) + u" chestionare disponibile"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_afisate.size());
    for (const Chestionar &c : std::as_const(m_afisate)) {
        kit::RandCard r;
        r.id = c.id;
        r.icon = u"quiz"_s;
        r.culoareIcon = QColor(0x7B, 0x1F, 0xA2);
        r.fondIcon = QColor(0xE1, 0xBE, 0xE7);
        r.titlu = c.titlu;
        r.titluBold = true;
        r.subtitlu = c.disciplina + u" • "_s + QString::number(c.nr_intrebari) + u" întrebări • "_s
                     + teste::fmtDate(c.creat_la);
        r.culoareSubtitlu = QColor(0xFF616161);
        randuri.append(std::move(r));
    }
    // The rows keep the order of m_afisate, on which the click handler in the constructor depends.
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Niciun chestionar găsit"_s);
    m_stack->setCurrentIndex(2);
}
