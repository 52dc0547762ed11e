/*
 * Loads the class timetable from the server and shows it one day at a time, with a PDF export of
 * the same data. _incarca writes the outcome of a load into m_stare, and _buildBody redraws from
 * that state alone, so a change to m_stare shows up once _buildBody has run. One index serves
 * condica::zile(), the day tabs and the pages of m_paginiZile, so the three have to keep the same
 * order. The export reads m_stare.orar and not the widgets.
 */
#include "screens/diriginte/condica_orar_screen.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "services/condica_orar_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values are page indexes in m_stack: the helper adds the loading and error pages first and
// the constructor adds the content page after them. Changing the order in either place breaks the
// match.
enum class PaginaCondica { Incarcare, Eroare, Continut };
const QColor kIndigoCondica{0x30, 0x3F, 0x9F};
const QColor kVerdeCondica{0x38, 0x8E, 0x3C};
const QColor kRosuCondica{0xD3, 0x2F, 0x2F};

// Plain text format makes a subject or a name holding "<" or "&" appear as it is, where QLabel
// could otherwise take it for markup.
QLabel *textCondica(const QString &text, QWidget *parent, const QString &nume = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(nume);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

CondicaOrarScreen::CondicaOrarScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"condicaOrarScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *antet = new QWidget(this);
    antet->setObjectName(u"antetCondica"_s);
    antet->setStyleSheet(u"#antetCondica{background:%1;}"_s.arg(kIndigoCondica.name()));
    const kit::BaraEcran bara = kit::baraEcran(u"Orar clasă (condică)"_s, antet, kIndigoCondica);
    m_pdf = kit::butonBara(QString(), u"Exportă PDF orar"_s, u"exportaPdf"_s, bara.bara);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 22));
    connect(m_pdf, &QToolButton::clicked, this, &CondicaOrarScreen::exportaPdf);
    bara.layout->addWidget(m_pdf);
    m_reincarca = kit::butonBara(QString(), u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 22));
    connect(m_reincarca, &QToolButton::clicked, this, &CondicaOrarScreen::incarca);
    bara.layout->addWidget(m_reincarca);
    auto *al = kit::coloanaCuBara(antet, bara.bara);
    auto *zile = new kit::BaraTaburi(kit::aspectTaburi(kit::LocTaburi::bara, kIndigoCondica), antet);
    // Ctrl+Tab turns the days from the whole screen, the timetable under the header too.
    zile->setZonaTaste(this);
    m_zile = zile;
    m_zile->setObjectName(u"zile"_s);
    m_zile->setExpanding(true);


    for (const QString &zi : condica::zile())
        m_zile->addTab(condica::etichetaZi(zi));
    al->addWidget(m_zile);
    root->addWidget(antet);

    m_stack = new QStackedWidget(this);
    m_textEroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { incarca(); }).text;
    auto *pagina = new QWidget(m_stack);
    m_continut = new QVBoxLayout(pagina);
    m_continut->setContentsMargins(0, 0, 0, 0);
    m_continut->setSpacing(0);
    m_stack->addWidget(pagina);
    root->addWidget(m_stack, 1);

    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &CondicaOrarScreen::incarca);
    // Connected after the tabs are added, so filling the strip does not trigger it. m_paginiZile
    // is null until a timetable has been drawn; a day picked earlier is kept by the strip and
    // applied by _buildBody.
    connect(m_zile, &QTabBar::currentChanged, this, [this](int index) {
        if (m_paginiZile && index >= 0)
            m_paginiZile->setCurrentIndex(index);
    });
    _buildBody();
    incarca();
}

int CondicaOrarScreen::ziSelectata() const
{
    return m_zile->currentIndex();
}

// Goes through the strip, whose currentChanged turns the page, so the tab and the page cannot
// drift apart. It may be called before the timetable has arrived.
void CondicaOrarScreen::selecteazaZi(int index)
{
    m_zile->setCurrentIndex(index);
}

// Starts a load without waiting for it. The screen is passed as a parameter because parameters are
// copied into the coroutine's frame, while captures would die with the temporary lambda at the
// first suspension. Nobody awaits the task, so an exception has to end here; ordinary request
// failures have already become the error text in _incarca.
void CondicaOrarScreen::incarca()
{
    [](QPointer<CondicaOrarScreen> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_incarca();
        } catch (...) {
        }
    }(this);
}

QCoro::Task<> CondicaOrarScreen::_incarca()
{
    // Each load takes its own number. F5 stays active while the button is disabled, so two loads
    // can overlap: if 1 and 2 are under way, the reply to 1 finds m_cerere at 2 and is dropped,
    // whichever arrives first.
    const quint64 cerere = ++m_cerere;
    m_stare.loading = true;
    m_stare.eroare.reset();
    _buildBody();
    // Taken before the wait, because the screen may be destroyed while the request is suspended.
    QPointer<CondicaOrarScreen> self(this);
    std::optional<CondicaOrar> orar;
    std::optional<QString> eroare;
    try {
        const QJsonObject data = co_await cadreApiProvider()->getCondicaOrar();
        orar = CondicaOrar::fromJson(data);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    // The pointer is tested first, since m_cerere is itself a member of the screen. An outdated
    // load leaves without changing the state or emitting incarcat; the newer one does both.
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    m_stare.eroare = eroare;
    // A failed reload discards the earlier timetable too, so an error is not shown beside old
    // data. During the load the old one is still in m_stare.orar, and the loading flag is what
    // hides it.
    m_stare.orar = eroare ? std::nullopt : orar;
    _buildBody();
    Q_EMIT incarcat();
}

void CondicaOrarScreen::_buildBody()
{
    // The tabs and the export need a finished load with a timetable. A timetable with a total of 0
    // still shows its days, each with its empty message, but not the export button.
    const bool gata = !m_stare.loading && !m_stare.eroare && m_stare.orar;
    m_reincarca->setEnabled(!m_stare.loading);
    m_pdf->setVisible(gata && m_stare.orar->total > 0);
    m_zile->setVisible(gata);
    if (m_stare.loading) {
        m_stack->setCurrentIndex(int(PaginaCondica::Incarcare));
        return;
    }
    if (m_stare.eroare || !m_stare.orar) {
        m_textEroare->setText(m_stare.eroare.value_or(QString()));
        m_stack->setCurrentIndex(int(PaginaCondica::Eroare));
        return;
    }
    // The day pages sit in the content being emptied, so their pointer is cleared with it and
    // stays null until the new stack is made; the tab handler checks for that.
    kit::goleste(m_continut);
    m_paginiZile = nullptr;
    QWidget *pagina = m_continut->parentWidget();
    const CondicaOrar &orar = *m_stare.orar;
    for (int i = 0; i < condica::zile().size(); ++i) {
        const QString &zi = condica::zile().at(i);
        // The label is composed anew from condica::etichetaZi, not from the tab's present text, so
        // reloads do not pile up counts: a day with 6 slots ends in " (6)" every time.
        m_zile->setTabText(i, condica::etichetaZi(zi) + u" ("_s + QString::number(orar.zi(zi).size()) + u')');
    }
    if (orar.numeClasa && !orar.numeClasa->isEmpty()) {
        QLabel *clasa = textCondica(u"Clasa: "_s + *orar.numeClasa, pagina, u"bandaClasa"_s);
        // A pale indigo band in the bar's indigo, its text dark indigo.
        kit::insignaInCuloare(clasa, kIndigoCondica);
        clasa->setStyleSheet(u"font-weight:600;font-size:13px;padding:8px 12px;border-radius:0;"_s);
        m_continut->addWidget(clasa);
    }
    auto *nota = new QFrame(pagina);
    nota->setObjectName(u"notaSecretariat"_s);
    kit::suprafata(nota, kit::Suprafata::avertisment);
    auto *nl = new QHBoxLayout(nota);
    nl->setContentsMargins(12, 6, 12, 6);
    auto *lacat = new QLabel(nota);
    lacat->setPixmap(kit::pixmapPictograma(u"lock"_s, QColor(0xF5, 0x7F, 0x17), 18));
    nl->addWidget(lacat, 0, Qt::AlignTop);
    nl->addWidget(textCondica(u"Orarul se stabilește de secretariat (Creare orar → Încarcă în condică). Pentru "
                              u"modificări, adresați-vă secretariatului."_s, nota), 1);
    m_continut->addWidget(nota);
    m_paginiZile = new QStackedWidget(pagina);
    for (const QString &zi : condica::zile())
        m_paginiZile->addWidget(_buildZi(zi, m_paginiZile));
    // The strip outlives the rebuild, so a reload returns to the day that was open. The lower
    // bound turns the -1 of a strip without a current tab into the first page.
    m_paginiZile->setCurrentIndex(std::max(0, m_zile->currentIndex()));
    m_continut->addWidget(m_paginiZile, 1);
    m_stack->setCurrentIndex(int(PaginaCondica::Continut));
}

// Needs m_stare.orar to hold a value; _buildBody has already returned when it does not. An empty
// day gives a centred message, other days a scrolling list of cards.
QWidget *CondicaOrarScreen::_buildZi(const QString &zi, QWidget *parent)
{
    const QList<CondicaSlot> sloturi = m_stare.orar->zi(zi);
    if (sloturi.isEmpty()) {
        auto *gol = new QWidget(parent);
        gol->setObjectName(u"ziGoala"_s);
        auto *gl = new QVBoxLayout(gol);
        gl->addStretch();
        auto *icon = new QLabel(gol);
        icon->setPixmap(kit::pixmapPictograma(u"event_busy"_s, QColor(0xBD, 0xBD, 0xBD), 64));
        gl->addWidget(icon, 0, Qt::AlignCenter);
        QLabel *text = textCondica(u"Nicio oră în orar pentru "_s + condica::etichetaZi(zi) + u'.', gol, u"textZiGoala"_s);
        text->setAlignment(Qt::AlignCenter);
        kit::ton(text, kit::Ton::secundar);
        gl->addWidget(text);
        gl->addStretch();
        return gol;
    }
    auto *scroll = kit::zonaDerulata(parent);
    auto *lista = new QWidget(scroll);
    auto *ll = new QVBoxLayout(lista);
    ll->setContentsMargins(12, 12, 12, 24);
    ll->setSpacing(8);
    for (const CondicaSlot &slot : sloturi)
        ll->addWidget(_slotCard(slot, lista));
    // Takes up the spare height, so that a day with few slots keeps its cards at the top instead
    // of spreading them out.
    ll->addStretch();
    scroll->setWidget(lista);
    return scroll;
}

// A missing subject is replaced by a placeholder, while a missing or empty teacher or group leaves
// its line out, so cards differ in height.
QWidget *CondicaOrarScreen::_slotCard(const CondicaSlot &slot, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardOra"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(12);
    auto *cerc = new QLabel(condica::oraCerc(slot), card);
    cerc->setObjectName(u"cercOra"_s);
    cerc->setFixedSize(40, 40);
    cerc->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(cerc, kIndigoCondica, 40, false);
    l->addWidget(cerc, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    QLabel *disciplina = textCondica(slot.disciplina.value_or(u"(disciplină necunoscută)"_s), card, u"disciplinaOra"_s);
    disciplina->setStyleSheet(u"font-weight:600;"_s);
    texte->addWidget(disciplina);
    texte->addWidget(textCondica(slot.oraStart + u" – "_s + slot.oraStop, card, u"intervalOra"_s));
    if (slot.numeProfesor && !slot.numeProfesor->isEmpty())
        texte->addWidget(textCondica(*slot.numeProfesor, card, u"profesorOra"_s));
    if (slot.grupa && !slot.grupa->isEmpty()) {
        QLabel *grupa = textCondica(u"Grupa: "_s + *slot.grupa, card, u"grupaOra"_s);
        grupa->setStyleSheet(u"font-style:italic;"_s);
        texte->addWidget(grupa);
    }
    if (!slot.participareObligatorie) {
        QLabel *optional = textCondica(u"participare opțională"_s, card, u"participareOptionala"_s);
        kit::insigna(optional, kit::Ton::avertisment);
        // Undoes the wrapping set by textCondica, and the left alignment below keeps the badge as
        // wide as its text instead of the whole column.
        optional->setWordWrap(false);
        texte->addWidget(optional, 0, Qt::AlignLeft);
    }
    l->addLayout(texte, 1);
    return card;
}

// Does nothing, and emits nothing, without a timetable or with a total of 0. Past that check
// exportTerminat follows success and reported failure alike, so a listener learns that the export
// ended, not that it worked.
void CondicaOrarScreen::exportaPdf()
{
    if (!m_stare.orar || m_stare.orar->total == 0)
        return;
    const CondicaOrar &orar = *m_stare.orar;
    try {
        const QByteArray pdf = CondicaOrarPdfService::genereaza(orar, ceas::azi());
        const QString cale = QDir(platform::downloadsOrDocumentsFolder()).filePath(condica::numeFisier(orar.numeClasa));
        QFile fisier(cale);
        // An earlier file of the same name is overwritten. A failed open or a short write is
        // thrown as AppError to reach the same message as a failure in generating the PDF.
        if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fisier.write(pdf) != pdf.size())
            throw AppError(u"fișierul nu a putut fi scris ("_s + QDir::toNativeSeparators(cale) + u")"_s);
        // Closing flushes the buffered bytes before another application is asked to read the file.
        // The path is remembered just after, so a failed write leaves the previous one in
        // m_ultimulFisier.
        fisier.close();
        m_ultimulFisier = cale;
        const QString nedeschis = u"Eroare la generarea PDF: nicio aplicație nu a putut deschide "_s
                                  + platform::nativeFilePath(cale);
        kit::deschideSiAnunta(this, cale, {.fond = kVerdeCondica, .nedeschis = nedeschis, .fondNedeschis = kRosuCondica});
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare la generarea PDF: "_s + mesajEroare(e), kRosuCondica);
    }
    Q_EMIT exportTerminat();
}
