/*
 * Draws one school year of a pupil as three tabs that share the year's id but load and hold their
 * data separately. A tab's _load() fetches from the service into m_stare, _deseneaza() rebuilds
 * the page from that state, and incarcat() is emitted after the drawing. The record book tab goes
 * further: its button builds a PDF from the state already loaded and pushes a preview page on the
 * router. Card bodies are passed as callbacks that can run after the drawing method has returned,
 * so they hold copies of their data.
 */
#include "screens/elev/an_scolar_detail_screen.h"

#include "services/pdf_carnet_elev_service.h"
#include "foundation/api_errors.h"
#include "core/app_theme.h"
#include "core/elev/elev_api_provider.h"
#include "core/elev/elev_vedere.h"
#include "core/router.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_pliabil.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/progres_preview_screen.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace elev_ui;

namespace {

// A row of a card: the label in a column of its own, the value or "-".
void randDetaliu(QGridLayout *grid, const QString &label, const QString &valoare, int latime, QWidget *parent,
                 const QString &icon = {})
{
    // rowCount() is the index of the next new row. An empty QGridLayout already counts one row, so
    // the first detail lands in row 1 and row 0 stays empty.
    const int r = grid->rowCount();
    // With an icon the columns are icon, label, value; without one they are label, value. Rows of
    // both kinds in the same grid would not line up.
    int c = 0;
    if (!icon.isEmpty()) {
        auto *semn = new QLabel(parent);
        semn->setPixmap(kit::pixmapPictograma(icon, kGri, 20));
        grid->addWidget(semn, r, c++);
    }
    QLabel *l = textElev(label, parent, 0, false, icon.isEmpty() ? QString() : kGri.name());
    if (icon.isEmpty()) {
        QFont f = l->font();
        // The medium weight goes to the label when there is no icon and to the value when there is
        // one. It is set after textElev(), which calls setBold() and would otherwise overwrite it.
        f.setWeight(QFont::Medium);
        l->setFont(f);
    }
    // The same width for all labels of a card keeps the values in a straight column, also across
    // separate grids such as the ones in the record book's cards.
    l->setFixedWidth(latime);
    grid->addWidget(l, r, c++);
    QLabel *v = textElev(valoare.isEmpty() ? u"-"_s : valoare, parent);
    // The name follows the visible label, for example "valoare_CNP". The record book repeats
    // labels from card to card, so a lookup there has to start from the card.
    v->setObjectName(u"valoare_"_s + label);
    if (!icon.isEmpty()) {
        QFont f = v->font();
        f.setWeight(QFont::Medium);
        v->setFont(f);
    }
    grid->addWidget(v, r, c, 1, 1);
    grid->setColumnStretch(c, 1);
}

QString sexAfisat(const QString &sex)
{
    if (sex == u"M")
        return u"Masculin"_s;
    if (sex == u"F")
        return u"Feminin"_s;
    // Other values are shown as received; an empty one becomes "-" in randDetaliu().
    return sex;
}

} // namespace

// ---- the record book

CarnetTab::CarnetTab(int idAnScolar, QWidget *parent) : TabElev(parent), m_idAnScolar(idAnScolar)
{
    setObjectName(u"carnetTab"_s);
}

QCoro::Task<> CarnetTab::_load()
{
    // The number taken here identifies this load, so that an answer arriving after a newer load
    // has begun can be recognised below.
    const quint64 cerere = incepeIncarcarea();
    m_stare.loading = true;
    m_stare.eroare.reset();
    QPointer<CarnetTab> self(this);
    // The local shared pointer keeps the service alive while the two requests are pending, even if
    // the provider switches to another instance.
    const std::shared_ptr<ElevApiService> api = elevApiProvider();
    QList<CarnetEntry> linii;
    std::optional<DetaliiElev> detalii;
    std::optional<QString> eroare;
    // Both requests leave before either is awaited, so they run side by side.
    QCoro::Task<QList<CarnetEntry>> carnet = api->getCarnetElev(m_idAnScolar);
    QCoro::Task<DetaliiElev> date = api->getDetaliiElev(m_idAnScolar);
    // Each request has its own try block, so the second is still awaited when the first fails.
    try {
        linii = co_await std::move(carnet);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    try {
        detalii = co_await std::move(date);
    } catch (const std::exception &e) {
        // When both requests fail, the record book's message is kept and this one is dropped.
        if (!eroare)
            eroare = mesajEroare(e);
    }
    // The tab may have been destroyed during the awaits, so self is tested before any member is
    // used. An outdated load leaves without touching m_stare, which by then belongs to the newer
    // one.
    if (!self || !esteCurenta(cerere))
        co_return;
    m_stare.loading = false;
    // One failure is enough to reject both results. The lines and details of an earlier successful
    // load stay in m_stare, because they are replaced only below, together.
    if (eroare) {
        m_stare.eroare = eroare;
        arataEroare(*eroare);
        co_return;
    }
    m_stare.linii = linii;
    m_stare.detalii = detalii;
    _deseneaza();
    Q_EMIT incarcat();
}

void CarnetTab::_deseneaza()
{
    // Cleared before the empty case returns, so that _butonPdf() finds no button when the page has
    // none.
    m_pdf = nullptr;
    if (m_stare.linii.isEmpty()) {
        paginaGoala(u"menu_book"_s, kGri, u"Nu există date în carnet"_s);
        return;
    }
    QVBoxLayout *l = paginaLista(true);
    QWidget *p = paginaContinut();
    m_pdf = new QPushButton(p);
    m_pdf->setObjectName(u"genereazaPdfCarnet"_s);
    m_pdf->setFixedHeight(48);
    kit::butonInCuloare(m_pdf, kPortocaliuInchis);
    connect(m_pdf, &QPushButton::clicked, this, &CarnetTab::_generatePdf);
    _butonPdf();
    l->addWidget(m_pdf);
    for (const CarnetEntry &intrare : m_stare.linii) {
        // The entry is copied into the callback, because the loop's reference may be gone by the
        // time the card body is built.
        auto umple = [intrare](QVBoxLayout *c, QWidget *corp) {
            // Without marks the card shows a "Note" row with "-"; with marks the heading stands
            // alone and the chips wrap beneath it.
            if (intrare.note.isEmpty()) {
                auto *grid = new QGridLayout;
                randDetaliu(grid, u"Note"_s, QString(), 140, corp);
                c->addLayout(grid);
            } else {
                QLabel *note = textElev(u"Note"_s, corp);
                QFont f = note->font();
                f.setWeight(QFont::Medium);
                note->setFont(f);
                c->addWidget(note);
                auto *chipuri = new QWidget(corp);
                chipuri->setObjectName(u"chipuriNote"_s);
                auto *flow = new kit::FlowLayout(chipuri, 8);
                // The marks come as one string and are split by the PDF service's own parser, so
                // the chips and the printed record book separate them by the same function.
                for (const QString &n : PdfCarnetElevService::parseNoteString(intrare.note))
                    flow->addWidget(chip(n, kit::Ton::primar, false, chipuri));
                c->addWidget(chipuri);
            }
            auto *rest = new QGridLayout;
            if (!intrare.media.isEmpty()) {
                c->addWidget(elev_ui::linie(corp));
                randDetaliu(rest, u"Media"_s, intrare.media, 140, corp);
                c->addLayout(rest);
                // The average takes the first grid, and a new one is needed for the absences so
                // that the dividing line can sit between them. With no average, the first grid is
                // still unused and serves the absences itself.
                rest = new QGridLayout;
            }
            c->addWidget(elev_ui::linie(corp));
            randDetaliu(rest, u"Total absențe"_s, QString::number(intrare.numarAbsente), 140, corp);
            randDetaliu(rest, u"Motivate"_s, QString::number(intrare.numarAbsenteMotivate), 140, corp);
            // The unexcused count is derived, not received: 5 absences of which 3 are excused show
            // 2 here.
            randDetaliu(rest, u"Nemotivate"_s, QString::number(intrare.numarAbsente - intrare.numarAbsenteMotivate), 140,
                        corp);
            c->addLayout(rest);
        };
        kit::CardPliabil *card = cardPliabil(insignaText(elev_vedere::initiala(intrare.disciplina), AppTheme::primary, p),
                                             intrare.disciplina, u"Profesor: "_s + intrare.profesor, umple, p);
        card->setObjectName(u"cardCarnet"_s);
        l->addWidget(card);
    }
    l->addStretch(1);
}

void CarnetTab::_butonPdf()
{
    // Both the drawing and the generation call this. Since it reads generating from m_stare, a
    // page redrawn during a generation gets a button in the busy state.
    if (!m_pdf)
        return;
    m_pdf->setEnabled(!m_stare.generating);
    m_pdf->setText(m_stare.generating ? u"Se generează..."_s : u"Generează PDF Carnet"_s);
    // The icon in the label's own colour, which the fill's contrast chose (black on this orange).
    const QColor cerneala = kit::textPeFond(kPortocaliuInchis);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, cerneala, 20));
    kit::inelInButon(m_pdf, m_stare.generating, 18, Qt::white);
}

void CarnetTab::_generatePdf()
{
    // A second click is ignored while a PDF is under way. The details must be present because
    // _genereaza() dereferences them without another test; _load() replaces them but does not
    // clear them.
    if (m_stare.generating || !m_stare.detalii)
        return;
    // Set before the timer is queued, so another click cannot queue a second generation.
    m_stare.generating = true;
    _butonPdf();
    // The busy button paints first; the record book is then built on the event loop.
    QTimer::singleShot(0, this, [this] {
        // The pointer is a parameter and not a capture: a coroutine copies its parameters into its
        // own frame, while captures live in the lambda object, which is destroyed at the end of
        // this statement.
        [](QPointer<CarnetTab> self) -> QCoro::Task<> {
            if (self)
                co_await self->_genereaza();
        }(this);
    });
}

QCoro::Task<> CarnetTab::_genereaza()
{
    QPointer<CarnetTab> self(this);
    // The name, the class and the lines are taken as copies, so the document and its title rest on
    // the state as it was at this moment.
    const QString nume = elev_vedere::numeCarnet(*m_stare.detalii);
    const QString clasa = m_stare.detalii->clasa;
    const QList<CarnetEntry> linii = m_stare.linii;
    QByteArray pdf;
    std::optional<QString> eroare;
    try {
        pdf = PdfCarnetElevService::genereazaCarnet(clasa, linii, nume);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return;
    // Reset before the outcome is examined, so the button becomes usable again after a failure as
    // well as after a success.
    m_stare.generating = false;
    _butonPdf();
    if (eroare) {
        kit::snack(this, u"Eroare la generarea PDF: "_s + *eroare, kRosu);
        Q_EMIT pdfEsuat(*eroare);
        co_return;
    }
    // The router calls this to create the page under its own parent. The bytes and the name are
    // captured by value, and the weak pointer lets the preview open even if the tab is gone; only
    // the signal is then skipped.
    routerProvider().pushPage([self, pdf, nume](QWidget *parent) {
        ProgresPreviewScreen *preview = carnetElevPdfPreview(pdf, nume, parent);
        if (self)
            Q_EMIT self->pdfDeschis(preview);
        return preview;
    });
}

// ---- the details

DetaliiElevTab::DetaliiElevTab(int idAnScolar, QWidget *parent) : TabElev(parent), m_idAnScolar(idAnScolar)
{
    setObjectName(u"detaliiElevTab"_s);
}

QCoro::Task<> DetaliiElevTab::_load()
{
    const std::shared_ptr<ElevApiService> api = elevApiProvider();
    // The details are requested here independently of CarnetTab, which makes the same call for its
    // PDF; neither tab relies on the other having loaded.
    QCoro::Task<DetaliiElev> apel = api->getDetaliiElev(m_idAnScolar);
    std::optional<DetaliiElev> citit = co_await citeste(m_stare, apel);
    // No value means there is nothing to draw, so the load ends without touching the details or
    // emitting incarcat().
    if (!citit)
        co_return;
    m_stare.detalii = std::move(*citit);
    _deseneaza();
    Q_EMIT incarcat();
}

void DetaliiElevTab::_deseneaza()
{
    QVBoxLayout *l = paginaLista(true);
    QWidget *p = paginaContinut();
    // Requires loaded details: _load() stores them just before it calls this method.
    const DetaliiElev &d = *m_stare.detalii;
    // Adds an empty framed card to the page and returns its column, which the caller fills.
    const auto card = [p, l](const QString &name) {
        auto *f = new QFrame(p);
        f->setObjectName(name);
        f->setFrameShape(QFrame::StyledPanel);
        auto *fl = new QVBoxLayout(f);
        l->addWidget(f);
        return fl;
    };
    QVBoxLayout *c1 = card(u"cardIdentitate"_s);
    auto *r1 = new QHBoxLayout;
    r1->addWidget(insignaText(elev_vedere::initiala(d.nume), AppTheme::primary, p, 64));
    auto *texte = new QVBoxLayout;
    QLabel *nume = textElev(d.numeComplet(), p, 18, true);
    nume->setObjectName(u"numeComplet"_s);
    texte->addWidget(nume);
    texte->addWidget(textElev(u"Clasa: "_s + d.clasa, p, 0, false, kGri.name()));
    r1->addLayout(texte, 1);
    c1->addLayout(r1);

    // Builds on the card helper: title, dividing line, then a grid for randDetaliu(). Capturing
    // card by reference is sound because this lambda is used only within this method.
    const auto sectiune = [p, &card](const QString &name, const QString &titlu) {
        QVBoxLayout *c = card(name);
        c->addWidget(textElev(titlu, p, 16, true));
        c->addWidget(elev_ui::linie(p));
        auto *grid = new QGridLayout;
        c->addLayout(grid);
        return grid;
    };
    QGridLayout *personale = sectiune(u"cardPersonale"_s, u"Informații personale"_s);
    randDetaliu(personale, u"CNP"_s, d.cnpElev, 100, p, u"badge"_s);
    randDetaliu(personale, u"Data nașterii"_s, d.dataNastere, 100, p, u"cake"_s);
    randDetaliu(personale, u"Sex"_s, sexAfisat(d.sex), 100, p, u"person"_s);
    randDetaliu(personale, u"Naționalitate"_s, d.nationalitate, 100, p, u"flag"_s);
    randDetaliu(personale, u"Cetățenie"_s, d.cetatenie, 100, p, u"public"_s);
    QGridLayout *scoala = sectiune(u"cardScoala"_s, u"Unitatea școlară"_s);
    randDetaliu(scoala, u"Clasa"_s, d.clasa, 100, p, u"school"_s);
    randDetaliu(scoala, u"Unitate"_s, d.unitate, 100, p, u"business"_s);
    l->addStretch(1);
}

// ---- the situation

SituatieTab::SituatieTab(int idAnScolar, QWidget *parent) : TabElev(parent), m_idAnScolar(idAnScolar)
{
    setObjectName(u"situatieTab"_s);
}

QCoro::Task<> SituatieTab::_load()
{
    const std::shared_ptr<ElevApiService> api = elevApiProvider();
    QCoro::Task<QList<NotaCatalog>> apel = api->getNoteAbsente(m_idAnScolar);
    std::optional<QList<NotaCatalog>> citit = co_await citeste(m_stare, apel);
    if (!citit)
        co_return;
    // The raw events are stored ungrouped; grouping by discipline is done anew at each drawing.
    m_stare.evenimente = std::move(*citit);
    _deseneaza();
    Q_EMIT incarcat();
}

namespace {

// A discipline's marks as chips, its absences' figures and their dates under a fold of their own.
void umpleSituatie(const elev_vedere::GrupSituatie &g, QVBoxLayout *c, QWidget *corp)
{
    if (!g.note.isEmpty()) {
        c->addWidget(textElev(u"Note:"_s, corp, 0, true));
        auto *chipuri = new QWidget(corp);
        chipuri->setObjectName(u"chipuriNote"_s);
        auto *flow = new kit::FlowLayout(chipuri, 8);
        for (const NotaCatalog &n : g.note) {
            // A thesis mark gets the warning tone in bold, an ordinary mark the primary tone. The
            // "teza" property records the same distinction on the widget, apart from its
            // appearance.
            QLabel *ch = n.esteTeza() ? chip(elev_vedere::textChipNota(n), kit::Ton::avertisment, true, chipuri)
                                      : chip(elev_vedere::textChipNota(n), kit::Ton::primar, false, chipuri);
            ch->setProperty("teza", n.esteTeza());
            flow->addWidget(ch);
        }
        c->addWidget(chipuri);
    }
    // A discipline without absences shows no row of zeros and no fold, only its marks.
    if (!g.absente.isEmpty()) {
        c->addWidget(elev_ui::linie(corp));
        auto *cifre = new QHBoxLayout;
        const auto cifra = [corp, cifre](const QString &name, int n, const QString &eticheta, const QColor &culoare) {
            auto *col = new QVBoxLayout;
            QLabel *v = textElev(QString::number(n), corp, 20, true, culoare.name());
            v->setObjectName(name);
            v->setAlignment(Qt::AlignCenter);
            col->addWidget(v);
            QLabel *e = textElev(eticheta, corp, 9, false, kGri.name());
            e->setAlignment(Qt::AlignCenter);
            col->addWidget(e);
            cifre->addLayout(col, 1);
        };
        // The total is the length of the absence list, while the other two figures come from the
        // group.
        cifra(u"cifraTotal"_s, int(g.absente.size()), u"Total"_s, kGri);
        cifra(u"cifraMotivate"_s, g.motivate, u"Motivate"_s, kVerde);
        cifra(u"cifraNemotivate"_s, g.nemotivate(), u"Nemotivate"_s, kRosu);
        c->addLayout(cifre);
        // A row per absence (a year can hold many), made when the fold first opens.
        auto randuri = [absente = g.absente](QVBoxLayout *dl, QWidget *dc) {
            auto *lista = new kit::ListaCarduri(dc);
            lista->setObjectName(u"listaAbsente"_s);
            lista->setInaltimeDupaRanduri(true);
            QList<kit::RandCard> rs;
            rs.reserve(absente.size());
            for (qsizetype i = 0; i < absente.size(); ++i) {
                const NotaCatalog &a = absente.at(i);
                // Only the value 1 counts as excused; any other value is shown as unexcused.
                const bool motivata = a.motivata == 1;
                kit::RandCard r;
                // The position is the id, so two absences on the same date remain separate rows.
                r.id = QVariant::fromValue(i);
                r.icon = motivata ? u"check_circle"_s : u"cancel"_s;
                r.culoareIcon = motivata ? kVerde : kRosu;
                r.titlu = elev_vedere::dataAfisata(a.data);
                r.dreapta = motivata ? u"Motivată"_s : u"Nemotivată"_s;
                r.culoareDreapta = r.culoareIcon;
                rs.append(std::move(r));
            }
            lista->setRanduri(std::move(rs));
            lista->arataRanduri();
            dl->addWidget(lista);
        };
        // The empty widget stands in the badge's place, as this inner fold has no initial to show.
        kit::CardPliabil *detalii = cardPliabil(new QWidget, u"Detalii absențe"_s, QString(), randuri, corp);
        detalii->setObjectName(u"detaliiAbsente"_s);
        detalii->setFrameShape(QFrame::NoFrame);
        c->addWidget(detalii);
    }
    if (g.note.isEmpty() && g.absente.isEmpty())
        c->addWidget(textElev(u"Nu există date"_s, corp, 0, false, kGri.name()));
}

} // namespace

void SituatieTab::_deseneaza()
{
    if (m_stare.evenimente.isEmpty()) {
        paginaGoala(u"assignment"_s, kGri, u"Nu există note sau absențe"_s);
        return;
    }
    QVBoxLayout *l = paginaLista(true);
    QWidget *p = paginaContinut();
    // Each card copies its group into the callback, because the grouped list lives only as long as
    // this loop.
    for (const elev_vedere::GrupSituatie &g : elev_vedere::grupeazaSituatie(m_stare.evenimente)) {
        kit::CardPliabil *card = cardPliabil(
            insignaText(elev_vedere::initiala(g.nume), AppTheme::primary, p), g.nume, g.subtitlu(),
            [g](QVBoxLayout *c, QWidget *corp) { umpleSituatie(g, c, corp); }, p);
        card->setObjectName(u"cardSituatie"_s);
        card->setProperty("disciplina", g.nume);
        l->addWidget(card);
    }
    l->addStretch(1);
}

// ---- the screen

AnScolarDetailScreen::AnScolarDetailScreen(AnScolar an, QWidget *parent) : QWidget(parent), m_an(an)
{
    setObjectName(u"anScolarDetailScreen"_s);
    const kit::BaraEcran sus = kit::baraEcran(u"Anul "_s + m_an.displayName(), this);
    sus.titlu->setObjectName(u"titluAn"_s);
    auto *root = kit::coloanaCuBara(this, sus.bara);
    m_taburi = taburiElev(this);
    m_taburi->setObjectName(u"taburiAn"_s);

    // The three tabs receive the same year id and must be added before reincarcareTaburi() runs,
    // because it connects to the tabs it finds at that moment.
    m_carnet = new CarnetTab(m_an.idAnScolar, m_taburi);
    m_detalii = new DetaliiElevTab(m_an.idAnScolar, m_taburi);
    m_situatie = new SituatieTab(m_an.idAnScolar, m_taburi);
    m_taburi->addTab(m_carnet, kit::pictograma(u"menu_book"_s, Qt::white, 18), u"Carnet"_s);
    m_taburi->addTab(m_detalii, kit::pictograma(u"person"_s, Qt::white, 18), u"Detalii"_s);
    m_taburi->addTab(m_situatie, kit::pictograma(u"assignment"_s, Qt::white, 18), u"Situație"_s);
    root->addWidget(m_taburi, 1);
    // Passing the layout's current count as the position places the reload button after everything
    // already on the bar.
    reincarcareTaburi(m_taburi, sus.bara, sus.layout, sus.layout->count());
}

AnScolarDetailScreen::~AnScolarDetailScreen() = default;

ProgresPreviewScreen *carnetElevPdfPreview(QByteArray pdf, const QString &nume, QWidget *parent)
{
    // For a name "X" the title is "Carnet — X" and the last argument is "carnet_X". The bytes are
    // moved, so pdf must not be read after this.
    auto *preview = new ProgresPreviewScreen(std::move(pdf), u"Carnet — "_s + nume, parent, QString(),
                                             u"carnet_"_s + nume);
    preview->setObjectName(u"carnetElevPdfPreviewScreen"_s);
    return preview;
}
