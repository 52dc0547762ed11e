/*
 * Shows the pupils of a school year, narrows them by class or search text, and turns the remaining
 * ones into one PDF register. State sits in m_stare: _load fills the pupil list, the two filter
 * controls write the class and the search text, and _filtrate derives the current selection from
 * them. _redeseneaza copies the whole state to the widgets and ends in _lista, which picks the
 * page and rebuilds the rows. _genereaza takes the selection through a size question, a
 * preparation step and a background PDF build. Both coroutines can resume after the widget is
 * gone, so they test a QPointer after every wait before touching members.
 */
#include "screens/rapoarte/registru_matricol_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/registre/registru_matricol_bulk.h"
#include "core/registre/registru_nivel.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/background_task.h"
#include "services/registru_matricol_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/rand_progres.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Snack bar colours: green for a finished register, red for failures, orange when the filters
// leave nobody to print.
const QColor kVerdeRm(0xFF2E7D32);
const QColor kRosuRm(0xFFF44336);
const QColor kPortocaliuRm(0xFFFF9800);

// The values are page indexes of m_pagini, so their order must match the order of the addWidget
// calls in the constructor: help is 0, the list is 3.
enum class PaginaRegistruMatricol { Ajutor, Incarcare, Eroare, Lista };

} // namespace

// Builds the widgets only; no pupils are asked for until the button is pressed. The closing
// _redeseneaza needs all the members set, and with the default state it hides the filters and the
// progress row and shows the help page.
RegistruMatricolScreen::RegistruMatricolScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"registruMatricolScreen"_s);
    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Registru matricol"_s, this));

    auto *unelte = new QHBoxLayout;
    unelte->setContentsMargins(12, 8, 12, 8);
    m_incarca = new QPushButton(kit::pictograma(u"refresh"_s, QColor(0xFF424242), 18), u"Încarcă elevii"_s, this);
    m_incarca->setObjectName(u"incarcaElevii"_s);
    // The returned task is dropped and the coroutine carries on by itself, which is why _load
    // guards its own lifetime.
    connect(m_incarca, &QPushButton::clicked, this, [this] { _load(); });
    unelte->addWidget(m_incarca);
    m_filtre = new QWidget(this);
    auto *fl = new QHBoxLayout(m_filtre);
    fl->setContentsMargins(0, 0, 0, 0);
    m_clasa = new QComboBox(m_filtre);
    m_clasa->setObjectName(u"clasaRegistru"_s);
    m_clasa->setPlaceholderText(u"Clasă"_s);
    // activated comes only from the user's choice, so refilling the box in _redeseneaza does not
    // land here. Row 0 is the whole school and becomes nullopt; row 2 stores the text of the
    // second class.
    connect(m_clasa, &QComboBox::activated, this, [this](int i) {
        m_stare.clasa = i <= 0 ? std::nullopt : std::optional<QString>(m_clasa->itemText(i));
        _lista();
    });
    fl->addWidget(m_clasa);
    m_cautare = new QLineEdit(m_filtre);
    m_cautare->setObjectName(u"cautaElevRegistru"_s);
    m_cautare->setFixedWidth(220);
    m_cautare->setPlaceholderText(u"Caută elev / CNP..."_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, Qt::gray, 18), QLineEdit::LeadingPosition);
    // Calls _lista and not _redeseneaza, so typing refreshes the rows and the count without
    // rebuilding the class box at each key.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _lista();
    });
    fl->addWidget(m_cautare);
    // Created without text because _lista writes the label together with the current count.
    m_genereaza = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), QString(), m_filtre);
    m_genereaza->setObjectName(u"genereazaRegistru"_s);
    kit::varianta(m_genereaza, kit::Varianta::plin);
    connect(m_genereaza, &QPushButton::clicked, this, [this] { _genereaza(); });
    fl->addWidget(m_genereaza);
    unelte->addWidget(m_filtre);
    unelte->addStretch(1);
    root->addLayout(unelte);

    const kit::RandProgres progres = kit::randProgres(QMargins(12, 0, 12, 4), this);
    m_progresRand = progres.rand;
    m_progres = progres.text;
    m_progres->setObjectName(u"progresRegistru"_s);
    kit::fontLaMarime(m_progres, 12.5);
    root->addWidget(m_progresRand);

    m_pagini = new QStackedWidget(this);
    auto *ajutor = new QLabel(u"Apasă „Încarcă elevii\" pentru a vedea elevii din catalogul de sfârșit de an, apoi alege "
                              u"domeniul (toată școala / o clasă / caută un elev) și „Generează PDF\".\n\nRegistrul "
                              u"cuprinde, per elev, toate disciplinele × clasele din ciclu + media generală, grupate pe "
                              u"cicluri (primar / gimnazial / liceal)."_s,
                              m_pagini);
    ajutor->setObjectName(u"ajutorRegistru"_s);
    ajutor->setAlignment(Qt::AlignCenter);
    ajutor->setWordWrap(true);
    kit::ton(ajutor, kit::Ton::secundar);
    m_pagini->addWidget(ajutor);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = kit::textEroareCentrat(u"eroareRegistruMatricol"_s, m_pagini);
    kit::textInCuloare(m_eroare, QColor(0xFFF44336)); // this page's failure is in the lighter red
    m_pagini->addWidget(m_eroare);
    auto *listaPagina = new QWidget(m_pagini);
    auto *lp = new QVBoxLayout(listaPagina);
    lp->setContentsMargins(12, 4, 12, 4);
    m_rezumat = new QLabel(listaPagina);
    m_rezumat->setObjectName(u"rezumatRegistru"_s);
    m_rezumat->setTextFormat(Qt::PlainText);
    lp->addWidget(m_rezumat);
    m_lista = new kit::ListaCarduri(listaPagina);
    m_lista->setObjectName(u"eleviRegistru"_s);
    m_lista->setAccessibleName(u"Elevi"_s);
    lp->addWidget(m_lista, 1);
    m_pagini->addWidget(listaPagina);
    root->addWidget(m_pagini, 1);
    _redeseneaza();
}

RegistruMatricolScreen::~RegistruMatricolScreen() = default;

// Computed afresh from the state at each call. _lista and _genereaza both use it, so the count on
// the button and the pupils printed follow the same rule.
QList<QJsonObject> RegistruMatricolScreen::_filtrate() const
{
    return eleviFiltratiRegistru(m_stare.elevi, m_stare.clasa, m_stare.cautare);
}

// Full redraw, for changes of loading or generating state. The class box is emptied and refilled
// from the loaded pupils, then set back to the class kept in m_stare, since clearing it loses the
// selection.
void RegistruMatricolScreen::_redeseneaza()
{
    m_incarca->setEnabled(!m_stare.incarca);
    // Hidden until a load has succeeded once; later reloads and failures leave the filters in
    // view.
    m_filtre->setVisible(m_stare.incarcatOdata);
    m_clasa->clear();
    m_clasa->addItem(u"Toată școala"_s);
    m_clasa->addItems(claseRegistruMatricol(m_stare.elevi));
    m_clasa->setCurrentIndex(m_stare.clasa ? std::max(0, m_clasa->findText(*m_stare.clasa)) : 0);
    m_progresRand->setVisible(m_stare.genereaza);
    m_progres->setText(m_stare.progres);
    _lista();
}

// Chooses one page by priority: loading, then error, then help if nothing was ever loaded, then
// the list. The button is updated before these early returns, so its count is right on every page;
// before the first load it reads 0 and is disabled.
void RegistruMatricolScreen::_lista()
{
    const QList<QJsonObject> filtrate = _filtrate();
    m_genereaza->setText(u"Generează PDF ("_s + QString::number(filtrate.size()) + u')');
    m_genereaza->setEnabled(!m_stare.genereaza && !filtrate.isEmpty());
    if (m_stare.incarca) {
        m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruMatricol::Incarcare));
        return;
    }
    if (!m_stare.eroare.isEmpty()) {
        m_eroare->setText(u"Eroare: "_s + m_stare.eroare);
        m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruMatricol::Eroare));
        return;
    }
    if (!m_stare.incarcatOdata) {
        m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruMatricol::Ajutor));
        return;
    }
    // A chosen class names the scope even when there is search text too. A search of blanks alone
    // is still labelled as the whole school. With no class, a search that keeps 12 of 340 pupils
    // gives "12 elevi selectați (din 340). Domeniu: filtrat."
    const QString domeniu = m_stare.clasa ? *m_stare.clasa
                                          : (m_stare.cautare.trimmed().isEmpty() ? u"toată școala"_s : u"filtrat"_s);
    m_rezumat->setText(QString::number(filtrate.size()) + u" elevi selectați (din "_s
                       + QString::number(m_stare.elevi.size()) + u"). Domeniu: "_s + domeniu + u'.');
    QList<kit::RandCard> randuri;
    randuri.reserve(filtrate.size());
    for (const QJsonObject &e : filtrate) {
        kit::RandCard r;
        r.id = json::textForm(e.value(u"cnp"_s));
        r.icon = u"person"_s;
        r.culoareIcon = Qt::gray;
        r.titlu = json::textForm(e.value(u"nume"_s));
        r.subtitlu = u"CNP "_s + json::textForm(e.value(u"cnp"_s)) + u" • "_s + json::textForm(e.value(u"clasa"_s));
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_pagini->setCurrentIndex(static_cast<int>(PaginaRegistruMatricol::Lista));
}

// Replaces the pupil list only on success, so a failed reload keeps the earlier pupils behind the
// error page. The class and the search text are not reset.
QCoro::Task<> RegistruMatricolScreen::_load()
{
    QPointer<RegistruMatricolScreen> self(this);
    // Copied out before the wait, so the ids sent to the server come from one session.
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune) {
        m_stare.eroare = u"Sesiune expirată."_s;
        _redeseneaza();
        co_return;
    }
    m_stare.incarca = true;
    // An old error has to go here, because _lista would otherwise show it again once loading ends,
    // even after a success.
    m_stare.eroare.clear();
    _redeseneaza();
    try {
        const int idAn = anScolarProvider().state().idSelectat;
        QList<QJsonObject> elevi = co_await ApiService::instance().getRegistruElevi(idAn, sesiune->idJudet, sesiune->idUnitate);
        // The widget may have been destroyed during the wait; its members must not be touched
        // before this test.
        if (!self)
            co_return;
        m_stare.elevi = std::move(elevi);
        m_stare.incarcatOdata = true;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_stare.eroare = mesajEroare(error);
    }
    // Reached after success and failure alike, so the load button is enabled again in both cases.
    m_stare.incarca = false;
    _redeseneaza();
}

// Works on the selection as it stood at the click. From the point where genereaza becomes true,
// every exit with the screen still alive must clear it again, or the button stays disabled and the
// progress row stays visible.
QCoro::Task<> RegistruMatricolScreen::_genereaza()
{
    QPointer<RegistruMatricolScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune)
        co_return;
    const QList<QJsonObject> filtrate = _filtrate();
    if (filtrate.isEmpty()) {
        kit::snack(this, u"Niciun elev pentru filtrele alese."_s, kPortocaliuRm);
        co_return;
    }
    // 60 pupils go straight on; 61 bring up the question first.
    if (filtrate.size() > 60) {
        // The box is a child of the screen and can disappear with it during the wait, hence a
        // QPointer here as well.
        QPointer<QMessageBox> box = new QMessageBox(
            QMessageBox::Question, u"Registru mare"_s,
            u"Ai "_s + QString::number(filtrate.size()) + u" elevi. Generarea poate dura un minut sau mai mult. Continui?"_s,
            QMessageBox::NoButton, this);
        box->setObjectName(u"registruMare"_s);
        box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
        QPushButton *continua = box->addButton(u"Continuă"_s, QMessageBox::AcceptRole);
        continua->setObjectName(u"continua"_s);
        co_await kit::raspunsDialog(box);
        if (!self || !box)
            co_return;
        // Read before the box is released. Only the continue button counts as yes; closing the box
        // in another way ends the coroutine with the state unchanged.
        const bool da = box->clickedButton() == continua;
        box->deleteLater();
        if (!da)
            co_return;
    }
    m_stare.genereaza = true;
    m_stare.progres = u"Se pregătește..."_s;
    _redeseneaza();
    try {
        ApiService &api = ApiService::instance();
        PregatireRegistruMatricol pregatire([&api](qint64 cnp) { return api.fmBruteData(cnp); });
        // Writes the label directly, since _redeseneaza would rebuild the class box and all rows
        // at each step. The text is also kept in m_stare so that a full redraw shows the same
        // step, and repaint draws it at once without waiting for the event loop.
        pregatire.laProgres = [self](const QString &text) {
            if (!self)
                return;
            self->m_stare.progres = text;
            self->m_progres->setText(text);
            self->m_progres->repaint();
        };
        // Tells the preparation whether the screen still exists.
        pregatire.continua = [self] { return !self.isNull(); };
        PregatireRegistruMatricol::Rezultat rezultat = co_await pregatire.pregateste(filtrate);
        if (!self)
            co_return;
        // No usable pupil means no PDF. This exit skips the common ending below, so it resets the
        // generating state itself.
        if (rezultat.elevi.isEmpty()) {
            kit::snack(this, u"Nu s-au putut obține datele elevilor."_s, kRosuRm);
            m_stare.genereaza = false;
            m_stare.progres.clear();
            _redeseneaza();
            co_return;
        }
        m_stare.progres = u"Se generează PDF-ul..."_s;
        m_progres->setText(m_stare.progres);
        const QString nume = numeFisierRegistruMatricol(m_stare.clasa, m_stare.cautare, ceas::acum());
        const QString an = anScolarProvider().state().labelSelectat();
        const QString unitate = sesiune->unitateNume;
        const QList<RegistruElevPdf> elevi = rezultat.elevi;
        // Everything is captured by value: the job runs in the background, where it must not read
        // the widget or its state.
        auto lucru = [an, elevi, nume, unitate] { return RegistruMatricolPdfService::genereaza(an, elevi, nume, unitate); };
        const QString fisier = co_await platform::inBackground(std::move(lucru));
        if (!self)
            co_return;
        kit::deschideSiAnunta(this, fisier, {.text = PregatireRegistruMatricol::mesajSucces(rezultat), .fond = kVerdeRm});
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, u"Eroare: "_s + mesajEroare(error), kRosuRm);
    }
    if (!self)
        co_return;
    // Common ending for success and for a caught exception; it enables the button and hides the
    // progress row.
    m_stare.genereaza = false;
    m_stare.progres.clear();
    _redeseneaza();
}
