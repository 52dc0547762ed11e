/*
 * Implements a search page and a page with one person's documents, plus helpers for badges and for
 * saving a ZIP. Both pages receive their texts and requests through the constructor and leave
 * their specific content to _rand and _construieste. A coroutine marks the state as loading,
 * draws, awaits the request, stores the answer and draws again. _deseneaza chooses one of three
 * stacked pages from that state and emits redesenat. On the documents page each draw also rebuilds
 * the map from card ids to PDF addresses, which later clicks depend on.
 */
#include "screens/portofoliu/portofoliu_sec_ui.h"
#include "widgets/camp_lupa.h"
#include "widgets/iesire_pagina.h"

#include "core/adrese_web.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/arbore_carduri.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The arguments are moved into members first, so the body reads m_texte rather than texte, which
// no longer holds reliable values.
PortofoliuCautareSec::PortofoliuCautareSec(Texte texte, Surse surse, QWidget *parent)
    : QWidget(parent), m_texte(std::move(texte)), m_surse(std::move(surse))
{
    const kit::BaraEcran bara = kit::baraEcran(m_texte.titlu, this);
    // Opened without a page below (a direct address), back leads to the main menu.
    // Only its click: Qt's style sheet forgets a widget through its destroyed() signal.
    disconnect(bara.inapoi, &QToolButton::clicked, nullptr, nullptr);
    kit::laIesire(bara.inapoi);
    auto *layout = kit::coloanaCuBara(this, bara.bara);

    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 12, 12, 12);
    auto *banner = new QFrame(this);
    banner->setObjectName(u"banner"_s);
    kit::suprafata(banner, kit::Suprafata::info);
    auto *lb = new QVBoxLayout(banner);
    lb->addWidget(kit::textSimplu(m_texte.antetBanner, banner, u"font-weight:bold;color:#283593;"_s));
    lb->addWidget(kit::textSimplu(m_texte.textBanner, banner, u"color:#37474F;"_s));
    corp->addWidget(banner);
    corp->addWidget(new QLabel(m_texte.eticheta, this));
    m_camp = kit::campCuLupa(this, u"cautare"_s, u"Tastează minim 2 caractere..."_s);
    m_camp->setClearButtonEnabled(true);
    corp->addWidget(m_camp);
    layout->addLayout(corp);

    m_intarziere = new QTimer(this);
    // Single shot, and started again by each edit, so it fires once typing has paused. Typing "io"
    // and then quickly "ion" sends one search, for "ion".
    m_intarziere->setSingleShot(true);
    m_intarziere->setInterval(kIntarziereMs);
    connect(m_intarziere, &QTimer::timeout, this, [this] {
        m_stare.cautareInAsteptare = false;
        // _doSearch takes its text by value, so typing on while the request runs does not change
        // the search already under way.
        kit::ruleazaFundal(_doSearch(m_textInAsteptare));
    });
    // Typing waits; the clear button searches at once and drops what was pending (it runs
    // after the field's own handler, which clears and reports an edit).
    connect(m_camp, &QLineEdit::textEdited, this, &PortofoliuCautareSec::_onSearchChanged);
    kit::laGolire(m_camp, this, [this] { _curata(); });

    // The order of addWidget calls fixes the page numbers that _deseneaza uses: 0 is loading, 1 is
    // the empty message and 2 is the list of results.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    auto *golPagina = new QWidget(m_stack);
    auto *lg = new QVBoxLayout(golPagina);
    lg->addStretch();
    auto *icon = new QLabel(golPagina);
    icon->setPixmap(kit::pixmapPictograma(m_texte.iconGol, QColor(0xBD, 0xBD, 0xBD), 64));
    lg->addWidget(icon, 0, Qt::AlignHCenter);
    m_gol = kit::textSimplu({}, golPagina, u"color:#757575;"_s, u"gol"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    lg->addWidget(m_gol);
    lg->addStretch();
    m_stack->addWidget(golPagina);
    auto *lista = new QWidget(m_stack);
    auto *ll = new QVBoxLayout(lista);
    ll->setContentsMargins(12, 0, 12, 0);
    auto *cap = new QHBoxLayout;
    m_numar = new QLabel(lista);
    m_numar->setObjectName(u"numar"_s);
    cap->addWidget(m_numar);
    m_nota = new QLabel(lista);
    m_nota->setObjectName(u"notaCap"_s);
    kit::ton(m_nota, kit::Ton::avertisment);
    cap->addWidget(m_nota);
    cap->addStretch();
    ll->addLayout(cap);
    m_lista = new kit::ListaCarduri(lista);
    m_lista->setObjectName(u"listaRezultate"_s);
    m_lista->setAccessibleName(m_texte.eticheta);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row number is used as an index into m_stare.randuri, so _deseneaza has to add the
        // cards in the same order. The bound covers a click on a row that the state no longer has.
        if (rand < m_stare.randuri.size())
            _deschide(m_stare.randuri.at(rand).toObject());
    });
    ll->addWidget(m_lista, 1);
    m_stack->addWidget(lista);
    layout->addWidget(m_stack, 1);

    // The unit's list at once, without typing; started after the subclass exists.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_doSearch(QString())); });
}

PortofoliuCautareSec::~PortofoliuCautareSec() = default;

// The text is also emitted as a signal, so a listener can follow messages without looking into the
// snack bar.
void PortofoliuCautareSec::_snack(const QString &text, const QColor &culoare, int ms)
{
    kit::snack(this, text, culoare, ms);
    Q_EMIT mesaj(text);
}

void PortofoliuCautareSec::_curata()
{
    // A programmatic clear() does not emit textEdited, so it does not start the delay timer again.
    m_camp->clear();
    // The field's own clearing may already have started the timer through _onSearchChanged. Left
    // running, it would send a second search after the immediate one below.
    m_intarziere->stop();
    m_stare.cautareInAsteptare = false;
    kit::ruleazaFundal(_doSearch(QString()));
}

// Only records the text and restarts the delay; start() on a running QTimer begins the interval
// anew. The search itself is launched by the timeout handler.
void PortofoliuCautareSec::_onSearchChanged(const QString &text)
{
    m_textInAsteptare = text;
    m_stare.cautareInAsteptare = true;
    m_intarziere->start();
}

// Searches can overlap, and only the newest may change the page. If one search takes number 1 and
// the next takes 2 before the first answers, the late answer finds 1 != 2 and is dropped, and so
// is a late error.
QCoro::Task<> PortofoliuCautareSec::_doSearch(QString q)
{
    // The widget can be destroyed while the request is awaited. The checks after the await test
    // self first, because reading m_cerere goes through this and is valid only if the widget still
    // exists.
    QPointer<PortofoliuCautareSec> self(this);
    const int cerere = ++m_cerere;
    m_stare.loading = true;
    // Recorded before the request, since _deseneaza uses it to choose between the two empty
    // messages.
    m_stare.ultimaCautare = q;
    _deseneaza();
    try {
        const QJsonObject data = co_await m_surse.cauta(q);
        if (!self || cerere != m_cerere)
            co_return;
        const QJsonValue randuri = data.value(m_texte.cheieRanduri);
        // An absent list counts as no results, but a value of another type is refused. Without
        // this test toArray() would quietly turn it into an empty array and the page would report
        // that nothing was found.
        if (!json::isAbsent(randuri) && !randuri.isArray())
            throw ApiRaspunsInvalid(u"\""_s + m_texte.cheieRanduri + u"\" nu este o listă"_s);
        m_stare.randuri = randuri.toArray();
        m_stare.loading = false;
        _deseneaza();
    } catch (const std::exception &e) {
        if (!self || cerere != m_cerere)
            co_return;
        // randuri is left untouched on failure, so rows from the last successful search come back
        // into view. Loading must be cleared before drawing, or the stack would stay on page 0.
        m_stare.loading = false;
        _deseneaza();
        _snack(u"Eroare căutare: "_s + mesajEroare(e), QColor(0xF4, 0x43, 0x36));
    }
}

// Loading takes precedence over the rows, so results kept from an earlier search stay hidden while
// a new one runs.
void PortofoliuCautareSec::_deseneaza()
{
    if (m_stare.loading) {
        m_stack->setCurrentIndex(0);
    } else if (m_stare.randuri.isEmpty()) {
        // An empty search means the initial list, which has its own message. Otherwise the
        // searched text and a closing quote are appended, so mesajGolCautare has to end with the
        // opening quote: for "ion" the message ends in ion followed by a quote and a full stop.
        m_gol->setText(m_stare.ultimaCautare.isEmpty() ? m_texte.mesajGolUnitate
                                                       : m_texte.mesajGolCautare + m_stare.ultimaCautare + u"\"."_s);
        m_stack->setCurrentIndex(1);
    } else {
        const int n = int(m_stare.randuri.size());
        m_numar->setText(m_surse.textNumar(n));
        const auto nota = m_surse.notaCap(n);
        m_nota->setText(nota.value_or(QString()));
        // The label is hidden when there is no note, so it takes no room beside the count.
        m_nota->setVisible(bool(nota));
        QList<kit::RandCard> randuri;
        randuri.reserve(m_stare.randuri.size());
        // std::as_const selects the const iterators, so looping does not detach the shared JSON
        // array.
        for (const QJsonValue &r : std::as_const(m_stare.randuri))
            randuri.append(_rand(r.toObject()));
        m_lista->setRanduri(std::move(randuri));
        m_lista->arataRanduri();
        m_stack->setCurrentIndex(2);
    }
    Q_EMIT redesenat();
}

PortofoliuDetaliiSec::PortofoliuDetaliiSec(QString cnp, QString nume, Cereri cereri, TexteZip zip, QWidget *parent)
    : QWidget(parent), m_cereri(std::move(cereri)), m_zip(std::move(zip))
{
    // Both values must be in m_stare before the next lines, because the title bar is built from
    // m_stare.nume and the parameters are empty shells after the move.
    m_stare.cnp = std::move(cnp);
    m_stare.nume = std::move(nume);
    auto *layout = kit::coloanaCuBara(this, kit::baraEcran(m_stare.nume, this).bara);
    // The pages are numbered by insertion: 0 is loading, 1 is the error label and 2 is the
    // content. _deseneaza relies on these numbers.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(kit::paginaIncarcare(m_stack));
    auto *eroare = new QLabel(u"Eroare date."_s, m_stack);
    eroare->setObjectName(u"eroareDate"_s);
    eroare->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(eroare);
    // The header above the documents' list, which scrolls itself.
    auto *continut = new QWidget(m_stack);
    m_corp = new QVBoxLayout(continut);
    m_corp->setContentsMargins(12, 12, 12, 12);
    m_stack->addWidget(continut);
    layout->addWidget(m_stack, 1);
    // Waits for the event loop, so the first load starts only after the whole object has been
    // constructed, as on the search page.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_loadDocs()); });
}

PortofoliuDetaliiSec::~PortofoliuDetaliiSec() = default;

// A non-empty fisier switches to the announcement for a saved file, which also receives its path.
// The signal carries the same text in both cases.
void PortofoliuDetaliiSec::_snack(const QString &text, const QColor &culoare, int ms, const QString &fisier)
{
    if (fisier.isEmpty())
        kit::snack(this, text, culoare, ms);
    else
        kit::anuntaSalvat(this, fisier, {.text = text, .fond = culoare, .ms = ms});
    Q_EMIT mesaj(text);
}

// The caption is remembered because _exportZip replaces it while busy and has to restore it.
// m_export holds only the button from the latest call, so that is the one that follows the export.
QPushButton *PortofoliuDetaliiSec::butonExport(QWidget *parent, const QString &text)
{
    m_textExport = text;
    m_export = new QPushButton(kit::pictograma(u"archive"_s, Qt::white, 18), text, parent);
    m_export->setObjectName(u"exportZip"_s);
    kit::butonInCuloare(m_export, QColor(0x3949AB));
    connect(m_export, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportZip()); });
    return m_export;
}

// Gives back two things: the returned inner layout, to which the caller can add lines, and the
// frame itself through antet. antet is written without a test, so it must point to a valid
// variable. The frame gets a parent but no place in a layout, which is left to the caller.
QVBoxLayout *PortofoliuDetaliiSec::_antet(const QJsonObject &persoana, QWidget *parent, QWidget **antet) const
{
    auto *cadru = new QFrame(parent);
    cadru->setObjectName(u"antet"_s);
    kit::suprafata(cadru, kit::Suprafata::info);
    auto *la = new QVBoxLayout(cadru);
    const QString nume = json::text(persoana, u"nume_complet");
    // The name from the loaded data wins, and the one given to the constructor stands in when that
    // is empty.
    la->addWidget(kit::textSimplu(nume.isEmpty() ? m_stare.nume : nume, cadru, u"font-size:16px;font-weight:bold;"_s,
                                  u"numeAntet"_s));
    la->addWidget(kit::textSimplu(u"CNP: "_s + m_stare.cnp, cadru, u"color:#555;"_s));
    *antet = cadru;
    return la;
}

// m_stare.date is replaced only after a successful answer. A failed first load therefore leaves it
// empty and shows the error page, while a failed reload brings the earlier documents back with a
// message.
QCoro::Task<> PortofoliuDetaliiSec::_loadDocs()
{
    QPointer<PortofoliuDetaliiSec> self(this);
    m_stare.loading = true;
    _deseneaza();
    try {
        const QJsonObject date = co_await m_cereri.documente(m_stare.cnp);
        if (!self)
            co_return;
        m_stare.date = date;
        m_stare.loading = false;
        _deseneaza();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_stare.loading = false;
        _deseneaza();
        _snack(u"Eroare încărcare: "_s + mesajEroare(e), QColor(0xF4, 0x43, 0x36));
    }
}

void PortofoliuDetaliiSec::_deseneaza()
{
    if (m_stare.loading) {
        m_stack->setCurrentIndex(0);
    } else if (!m_stare.date) {
        m_stack->setCurrentIndex(1);
    } else {
        kit::goleste(m_corp);
        // The counter and the address map are reset together with the cards. Ids start over at 1
        // on each draw, so an old entry for "d3" could otherwise open the address of a different
        // document.
        m_idNou = 0;
        m_adrese.clear();
        _construieste(*m_stare.date, m_corp, m_corp->parentWidget());
        m_stack->setCurrentIndex(2);
    }
    Q_EMIT redesenat();
}

// The button stays disabled from the request until the save has finished, been cancelled or
// failed. Cancelling restores it without a message, since salveazaZip then returns no value.
QCoro::Task<> PortofoliuDetaliiSec::_exportZip()
{
    QPointer<PortofoliuDetaliiSec> self(this);
    // The lambda works through this, so after an await it may be called only once self has been
    // tested.
    const auto arata = [this](bool ocupat) {
        m_stare.exporta = ocupat;
        // The export can run without a button, in which case only the state flag changes.
        if (m_export) {
            m_export->setEnabled(!ocupat);
            m_export->setText(ocupat ? u"Se exportă..."_s : m_textExport);
        }
    };
    arata(true);
    try {
        const QJsonObject raspuns = co_await m_cereri.arhiva(m_stare.cnp);
        if (!self)
            co_return;
        // A chooser that was handed in takes precedence. The system one is created on the first
        // export that needs it and kept for later ones.
        if (!m_dialoguri && !m_dialoguriSistem)
            m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
        // Busy until the archive is written or the chooser is cancelled.
        const auto salvat = co_await portofoliu_sec_ui::salveazaZip(
            this, m_dialoguri ? *m_dialoguri : *m_dialoguriSistem, raspuns, m_zip.cuLipsa, m_zip.titlu, m_zip.implicit);
        if (!self)
            co_return;
        arata(false);
        if (salvat)
            _dupaZip(raspuns, salvat->octeti, salvat->cale);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        arata(false);
        _snack(u"Eroare export ZIP: "_s + mesajEroare(e), QColor(0xF4, 0x43, 0x36));
    }
}

// The address exactly as received, and only a web address.
void PortofoliuDetaliiSec::_deschidPdf(const QString &url)
{
    // A refused address and a failed launch both end in _nuSePoateDeschide, which receives the
    // original text. The test order matters, since *adresa is read only when it has a value.
    const auto adresa = adrese_web::adresaWeb(url);
    if (!adresa || !platform::openWithDefaultHandler(*adresa))
        _nuSePoateDeschide(url);
}

// Builds the node recursively, with subgroups placed before the group's own documents. deschis
// applies to this group alone, as nested groups start closed.
kit::NodCard PortofoliuDetaliiSec::_grup(const portofoliu_sec::Grup &g, bool deschis, const RandDocument &randDoc)
{
    kit::NodCard nod;
    nod.grup = true;
    nod.deschis = deschis;
    // Groups and documents share one counter and differ by prefix. After a reset, a group without
    // subgroups becomes "g1", and its first document, if randDoc uses _document, becomes "d2".
    nod.rand.id = QString(u"g"_s + QString::number(++m_idNou));
    nod.rand.titlu = g.titlu;
    nod.rand.titluBold = true;
    nod.rand.subtitlu = g.linie;
    for (const portofoliu_sec::Grup &copil : g.grupuri)
        nod.copii.append(_grup(copil, false, randDoc));
    for (const QJsonValue &d : g.documente)
        nod.copii.append(randDoc(d.toObject()));
    return nod;
}

kit::NodCard PortofoliuDetaliiSec::_document(bool ai, const QString &titlu, const QStringList &linii, const QString &url)
{
    kit::NodCard nod;
    const QString id = u"d"_s + QString::number(++m_idNou);
    nod.rand.id = id;
    nod.rand.icon = ai ? u"auto_awesome"_s : u"upload_file"_s;
    nod.rand.culoareIcon = ai ? QColor(0x8E, 0x24, 0xAA) : QColor(0x19, 0x76, 0xD2);
    nod.rand.titlu = titlu;
    // The first line becomes the subtitle and the rest become extra lines, so three lines give one
    // subtitle and two extras. value(0) yields an empty string for an empty list, where at(0)
    // would be out of range.
    nod.rand.subtitlu = linii.value(0);
    for (qsizetype i = 1; i < linii.size(); ++i)
        nod.rand.linii.append({linii.at(i)});
    kit::ActiuneRand pdf{u"pdf"_s, u"picture_as_pdf"_s, u"Deschide PDF"_s, QColor(0xC6, 0x28, 0x28)};
    // Without an address the PDF action is greyed and marked through semn. No map entry is made,
    // so opening the card does nothing.
    if (url.isEmpty()) {
        pdf.culoare = QColor(0xBD, 0xBD, 0xBD);
        pdf.semn = true;
    } else {
        m_adrese.insert(id, url);
    }
    nod.rand.actiuni = {pdf};
    return nod;
}

// m_arbore keeps only the tree from the latest call, and _deschideRand resolves row numbers
// against it. A second list in the same draw would take over that lookup.
kit::ListaCarduri *PortofoliuDetaliiSec::_listaDocumente(QList<kit::NodCard> noduri, QWidget *parent, const QString &gol)
{
    auto *lista = new kit::ListaCarduri(parent);
    lista->setObjectName(u"listaDocumente"_s);
    lista->setAccessibleName(u"Documente"_s);
    m_arbore = new kit::ArboreCarduri(lista);
    m_arbore->setNoduri(std::move(noduri));
    lista->arataRanduri(gol);
    connect(lista, &kit::ListaCarduri::deschide, this, &PortofoliuDetaliiSec::_deschideRand);
    // Opening the card and pressing its PDF action take the same path, and other action keys are
    // ignored here.
    connect(lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        if (cheie == u"pdf")
            _deschideRand(rand);
    });
    return lista;
}

// Goes from row to node, from node id to address. A group, a document without an address or a row
// with no node gives an empty string, and nothing is opened.
void PortofoliuDetaliiSec::_deschideRand(int rand)
{
    const kit::NodCard *nod = m_arbore ? m_arbore->nod(rand) : nullptr;
    const QString url = nod ? m_adrese.value(nod->rand.id.toString()) : QString();
    if (!url.isEmpty())
        _deschidPdf(url);
}

namespace portofoliu_sec_ui {

// culoare is colour text that QColor can parse, such as "#283593". The object name is set only
// when one is given.
QLabel *badge(const QString &text, const QString &culoare, QWidget *parent, const QString &nume)
{
    auto *b = new QLabel(text, parent);
    if (!nume.isEmpty())
        b->setObjectName(nume);
    kit::insignaInCuloare(b, QColor(culoare));
    return b;
}

// The JSON and the texts are held by value across the await, but dialoguri is a reference and must
// stay valid until the chooser has answered.
QCoro::Task<std::optional<ZipSalvat>> salveazaZip(QWidget *ecran, platform::FileDialogs &dialoguri,
                                                  QJsonObject raspuns, bool cuLipsa, QString titlu, QString implicit)
{
    // The bytes are extracted before the chooser opens, so an exception from this step reaches the
    // caller before the user is asked for a place.
    const QByteArray arhiva = portofoliu_sec::octetiZip(raspuns, cuLipsa);
    // The server's base name as sent, in the dialog's folder.
    const QString nume = platform::serverFileNameAsSent(json::text(raspuns, u"nume_fisier"), implicit);
    // No filter: the name the secretary types is kept as typed.
    const QString cale = co_await dialoguri.saveAsAsync(ecran, titlu, nume, {});
    // An empty path means the chooser was cancelled; nothing is written and the caller gets no
    // value.
    if (cale.isEmpty())
        co_return std::nullopt;
    // The result is built only after this call returns, so an exception while writing cannot be
    // reported as a saved file.
    platform::saveToFile(cale, arhiva);
    co_return ZipSalvat{arhiva.size(), cale};
}

} // namespace portofoliu_sec_ui
