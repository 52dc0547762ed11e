/*
 * Shows the class's pupils beside the chosen pupil's record book and turns that book into a PDF.
 * _load fetches the pupils and _deseneaza builds both panes; opening a pupil's card runs
 * _loadCarnet, which marks the pupil, shows a progress page and then draws the reply. The right
 * pane is drawn from m_incarcaCarnet and m_carnet alone, so a change to either needs a call to
 * _deseneazaDreapta. The button made in _buildCarnet passes the shown name and disciplines to
 * _generateCarnetPdf, which opens the preview.
 */
#include "screens/diriginte/carnet_elev_tab.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/diriginte/carnet_elev_logic.h"
#include "core/diriginte/diriginte_reguli.h"
#include "foundation/json_util.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/pdf_preview_dialog.h"
#include "services/pdf_carnet_service.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruCarnet{0x19, 0x76, 0xD2};

// Shades of one colour as style strings: pal fills a figure box, and inchis colours both of its
// texts.
struct FamilieCarnet
{
    QString pal;
    QString chenar;
    QString inchis;
};

const FamilieCarnet kRosuCarnet{u"#FFEBEE"_s, u"#EF9A9A"_s, u"#C62828"_s};
const FamilieCarnet kAlbastruFam{u"#E3F2FD"_s, u"#90CAF9"_s, u"#1565C0"_s};
const FamilieCarnet kVerdeCarnet{u"#E8F5E9"_s, u"#A5D6A7"_s, u"#2E7D32"_s};

// Makes a wrapping label. The text is taken as plain, so a name holding markup characters is shown
// letter for letter, and an empty culoare leaves the theme's own colour in place.
QLabel *textCarnet(const QString &text, QWidget *parent, int puncte, bool bold = false, const QString &culoare = {})
{
    auto *l = new kit::TextInfasurat(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(puncte);
    f.setBold(bold);
    l->setFont(f);
    if (!culoare.isEmpty())
        kit::textInCuloare(l, QColor(culoare));
    return l;
}

// One figure box: the value over its label, in the family's shades.
QWidget *statBox(const QString &valoare, const QString &eticheta, const FamilieCarnet &f, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"statBox"_s);
    kit::suprafataInCuloare(box, QColor(f.pal));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(8, 10, 8, 10);
    auto *val = textCarnet(valoare, box, 22, true, f.inchis);
    val->setObjectName(u"valoare"_s);
    val->setAlignment(Qt::AlignCenter);
    auto *et = textCarnet(eticheta, box, 11, false, f.inchis);
    et->setAlignment(Qt::AlignCenter);
    v->addWidget(val);
    v->addWidget(et);
    return box;
}

const QColor kVerdeText{0x2E, 0x7D, 0x32};
const QColor kFondCipNota{0xE3, 0xF2, 0xFD};
const QColor kRosuText{0xC6, 0x28, 0x28};

// A discipline as a folding group: its heading (counts, average), then the marks and the
// absences under their headings, shown only while unfolded.
kit::GrupCard grupDisciplina(const QJsonObject &d, int pozitie)
{
    kit::GrupCard g;
    kit::RandCard &cap = g.antet;
    // Row ids are built from positions so that they differ within the list. The discipline at
    // position 2 is "d2", its lines of marks "d2n0" and "d2n4", its absence heading "d2a" and its
    // first absence "d2a0".
    cap.id = u"d%1"_s.arg(pozitie);
    cap.icon = u"book"_s;
    cap.culoareIcon = kAlbastruCarnet;
    cap.titlu = json::text(d, u"disciplina");
    cap.titluBold = true;
    const QJsonArray note = d.value(u"note"_s).toArray();
    const QJsonArray absente = d.value(u"absente"_s).toArray();
    const carnet_elev::Numaratoare n = carnet_elev::numaraAbsente(absente);
    // One line under the name: the marks, then the excused count in green and the unexcused in
    // red, as texts without a fill.
    const QColor faraFond(0, 0, 0, 0);
    cap.insigne.append({QString::number(note.size()) + u" note"_s, faraFond, QColor(0x75, 0x75, 0x75)});
    // A zero count of absences gets no badge, while the number of marks above is shown even when
    // it is 0.
    if (n.motivate > 0)
        cap.insigne.append({QString::number(n.motivate) + u" mot."_s, faraFond, kVerdeText});
    if (n.nemotivate > 0)
        cap.insigne.append({QString::number(n.nemotivate) + u" nemot."_s, faraFond, kRosuText});
    cap.tooltip = carnet_elev::subtitluDisciplina(d);
    // A missing average and one sent as null both leave the heading without a chip.
    if (d.contains(u"medie"_s) && !d.value(u"medie"_s).isNull())
        cap.chip = u"Media: "_s + json::text(d, u"medie");
    // "Note:" and the marks as chips, four to a line; then "Absențe:" and a line per absence.
    constexpr qsizetype kCipuriPeLinie = 4;
    // Here i is the index of a line's first mark. Nine marks give lines starting at 0, 4 and 8,
    // with 4, 4 and 1 chips. With no marks the loop does not run, so the "Note:" title is left out
    // too.
    for (qsizetype i = 0; i < note.size(); i += kCipuriPeLinie) {
        kit::RandCard r;
        r.id = u"d%1n%2"_s.arg(pozitie).arg(i);
        if (i == 0) {
            r.titlu = u"Note:"_s;
            r.titluBold = true;
        }
        QStringList texte;
        // The smaller bound ends the last line at the last mark: with 9 marks and i at 8, j stops
        // before 9 and not before 12.
        for (qsizetype j = i; j < std::min(i + kCipuriPeLinie, note.size()); ++j) {
            const QJsonObject o = note.at(j).toObject();
            texte.append(json::text(o, u"nota") + u" ("_s + carnet_elev::dataRand(o) + u")"_s);
            r.insigne.append({texte.last(), kFondCipNota, kAlbastruCarnet});
        }
        // The title is at most "Note:", so the chips' texts are joined here to give the row a text
        // of its own, which the tooltip shares.
        r.cautare = texte.join(u' ');
        r.tooltip = r.cautare;
        g.randuri.append(std::move(r));
    }
    // The heading is a row by itself, added only when at least one absence follows it.
    if (!absente.isEmpty()) {
        kit::RandCard titlu;
        titlu.id = u"d%1a"_s.arg(pozitie);
        titlu.titlu = u"Absențe:"_s;
        titlu.titluBold = true;
        g.randuri.append(std::move(titlu));
    }
    for (qsizetype i = 0; i < absente.size(); ++i) {
        const QJsonObject o = absente.at(i).toObject();
        const bool motivata = carnet_elev::motivata(o.value(u"motivat"_s));
        kit::RandCard r;
        r.id = u"d%1a%2"_s.arg(pozitie).arg(i);
        r.icon = motivata ? u"check_circle"_s : u"cancel"_s;
        r.culoareIcon = motivata ? kVerdeText : kRosuText;
        r.titlu = carnet_elev::dataRand(o) + u" — "_s + (motivata ? u"Motivată"_s : u"Nemotivată"_s);
        r.culoareTitlu = r.culoareIcon;
        g.randuri.append(std::move(r));
    }
    return g;
}

} // namespace

CarnetElevTab::CarnetElevTab(QWidget *parent) : TabDiriginte(parent)
{
    setObjectName(u"carnetElevTab"_s);
    reincarca();
}

QCoro::Task<> CarnetElevTab::_load()
{
    // The number identifies this load to citesteCurent. An empty result ends the coroutine before
    // m_elevi is touched and without the incarcat signal.
    const quint64 cerere = incepeIncarcarea();
    std::optional<QList<QJsonObject>> elevi = co_await citesteCurent(cerere, cadreApiProvider()->getEleviClasa());
    if (!elevi)
        co_return;
    // Only the pupils are replaced. The chosen id and the loaded book are kept, so _deseneaza
    // marks the same pupil and shows the same book after a reload.
    m_elevi = std::move(*elevi);
    _deseneaza();
    Q_EMIT incarcat();
}

// Builds both panes anew and points m_lista and m_dreapta at the new widgets. Each must be set
// before its drawing method is called, because _marcheazaSelectia and _deseneazaDreapta return
// without a word when their target is null.
void CarnetElevTab::_deseneaza()
{
    arataContinut();
    QWidget *pagina = paginaContinut();
    auto *panouri = new QWidget(pagina);
    auto *h = new QHBoxLayout(panouri);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto *stanga = new QWidget(panouri);
    stanga->setObjectName(u"paneElevi"_s);
    stanga->setFixedWidth(280);
    auto *sv = new QVBoxLayout(stanga);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(0);
    auto *banda = new QFrame(stanga);
    banda->setObjectName(u"bandaElevi"_s);
    kit::suprafata(banda, kit::Suprafata::info);
    auto *bh = new QHBoxLayout(banda);
    bh->setContentsMargins(12, 8, 12, 8);
    auto *ic = new QLabel(banda);
    ic->setPixmap(kit::pixmapPictograma(u"people"_s, kAlbastruCarnet, 20));
    bh->addWidget(ic);
    auto *numar = textCarnet(u"Elevi ("_s + QString::number(m_elevi.size()) + u")"_s, banda, 10, true);
    numar->setObjectName(u"numarElevi"_s);
    // One short line in a fixed-width band: unwrapped, the layout does not measure it per width.
    numar->setWordWrap(false);
    bh->addWidget(numar, 1);
    sv->addWidget(banda);
    m_lista = new kit::ListaCarduri(stanga);
    m_lista->setObjectName(u"listaElevi"_s);
    m_lista->setAccessibleName(u"Elevi"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (rand < 0 || rand >= m_elevi.size())
            return;
        // The lambda captures nothing on purpose: its closure is a temporary that is gone once the
        // coroutine first suspends, while parameters are copied into the coroutine's own frame.
        // Nothing awaits the task, so an exception has nowhere to go and ends in the catch.
        [](QPointer<CarnetElevTab> self, QJsonObject e) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_loadCarnet(std::move(e));
            } catch (...) {
            }
        }(this, m_elevi.at(rand));
    });
    _marcheazaSelectia();
    m_lista->arataRanduri();
    sv->addWidget(m_lista, 1);
    h->addWidget(stanga);

    auto *linie = new QFrame(panouri);
    linie->setFrameShape(QFrame::VLine);
    kit::ton(linie, kit::Ton::linie);
    h->addWidget(linie);

    auto *dreapta = new QWidget(panouri);
    dreapta->setObjectName(u"paneCarnet"_s);
    m_dreapta = new QVBoxLayout(dreapta);
    m_dreapta->setContentsMargins(0, 0, 0, 0);
    h->addWidget(dreapta, 1);
    continut()->addWidget(panouri);
    _deseneazaDreapta();
}

// A pupil by its place in the class; the chosen one stays marked while its record book shows.
kit::RandCard CarnetElevTab::_randElev(const QJsonObject &elev, int pozitie) const
{
    // With nothing chosen yet m_idSelectat is empty, and the test stops before it is dereferenced.
    const bool ales = m_idSelectat && *m_idSelectat == carnet_elev::elevId(elev);
    kit::RandCard r;
    r.id = carnet_elev::elevId(elev);
    r.insigna = QString::number(pozitie);
    r.fondInsigna = ales ? QColor(0xFF1976D2) : QColor(0xFFE0E0E0);
    r.textInsigna = ales ? QColor(Qt::white) : QColor(Qt::black);
    r.fond = ales ? QColor(0xFFE3F2FD) : QColor(Qt::white);
    r.titlu = diriginte::numeLista(elev);
    r.subtitlu = diriginte::etichetaClasa(elev);
    r.culoareSubtitlu = QColor(0xFF3949AB);
    return r;
}

// The mark of the chosen pupil is part of the card's colours, so a new choice means making all the
// cards again from m_elevi.
void CarnetElevTab::_marcheazaSelectia()
{
    if (!m_lista)
        return;
    QList<kit::RandCard> randuri;
    randuri.reserve(m_elevi.size());
    // Badges count from 1: the pupil at index 0 is shown as number 1. A click gives back the row's
    // index, not this number.
    for (qsizetype i = 0; i < m_elevi.size(); ++i)
        randuri.append(_randElev(m_elevi.at(i), static_cast<int>(i + 1)));
    m_lista->setRanduri(std::move(randuri));
}

void CarnetElevTab::_deseneazaDreapta()
{
    if (!m_dreapta)
        return;
    kit::goleste(m_dreapta);
    QWidget *pane = m_dreapta->parentWidget();
    // Loading is tested before the book, so the progress page wins whatever m_carnet holds. After
    // it, a missing book means that no pupil was chosen yet or that the last load failed, and both
    // show the hint.
    if (m_incarcaCarnet) {
        QWidget *inel = kit::paginaIncarcare(pane);
        inel->setObjectName(u"incarcareCarnet"_s);
        m_dreapta->addWidget(inel);
        return;
    }
    if (!m_carnet) {
        auto *gol = new QWidget(pane);
        gol->setObjectName(u"indiciuCarnet"_s);
        auto *v = new QVBoxLayout(gol);
        v->addStretch();
        auto *ic = new QLabel(gol);
        ic->setPixmap(kit::pixmapPictograma(u"badge"_s, QColor(0xBD, 0xBD, 0xBD), 72));
        ic->setAlignment(Qt::AlignCenter);
        v->addWidget(ic);
        auto *t = textCarnet(u"Selectați un elev din lista din stânga"_s, gol, 11, false, u"#9E9E9E"_s);
        t->setAlignment(Qt::AlignCenter);
        v->addWidget(t);
        v->addStretch();
        m_dreapta->addWidget(gol);
        return;
    }
    m_dreapta->addWidget(_buildCarnet(pane));
}

QWidget *CarnetElevTab::_buildCarnet(QWidget *parent)
{
    // A reference into m_carnet, valid only while this method runs. The name and the disciplines
    // are copied out of it because the PDF button keeps them for later.
    const QJsonObject &c = *m_carnet;
    const QString nume = json::text(c, u"nume_elev");
    const QJsonArray discipline = c.value(u"discipline"_s).toArray();
    const carnet_elev::Numaratoare n = carnet_elev::numara(discipline);

    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"carnet"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continutCarnet = new QWidget(scroll);
    auto *v = new QVBoxLayout(continutCarnet);
    v->setContentsMargins(16, 12, 16, 16);
    v->setSpacing(10);

    auto *antet = new QFrame(continutCarnet);
    antet->setObjectName(u"antetCarnet"_s);
    kit::suprafata(antet, kit::Suprafata::card);
    auto *av = new QVBoxLayout(antet);
    auto *rand = new QHBoxLayout;
    // A book without a name shows "?" in the circle in place of the first letter.
    auto *initiala = new QLabel(nume.isEmpty() ? u"?"_s : nume.left(1), antet);
    initiala->setObjectName(u"initiala"_s);
    initiala->setAlignment(Qt::AlignCenter);
    initiala->setFixedSize(40, 40);
    kit::cerc(initiala, kit::Ton::primar, 40);
    rand->addWidget(initiala);
    auto *numeL = textCarnet(nume, antet, 16, true);
    numeL->setObjectName(u"numeCarnet"_s);
    rand->addWidget(numeL, 1);
    av->addLayout(rand);
    auto *cifre = new QHBoxLayout;
    cifre->addWidget(statBox(QString::number(n.nemotivate), u"Nemotivate"_s, kRosuCarnet, antet), 1);
    cifre->addWidget(statBox(QString::number(n.motivate), u"Motivate"_s, kAlbastruFam, antet), 1);
    cifre->addWidget(statBox(QString::number(n.total), u"Total"_s, kVerdeCarnet, antet), 1);
    av->addLayout(cifre);
    auto *pdf = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), u"Generează PDF Carnet"_s, antet);
    pdf->setObjectName(u"genereazaCarnet"_s);
    kit::varianta(pdf, kit::Varianta::plin);
    // The name and the disciplines are captured when the book is drawn, so the PDF holds what the
    // pane shows and m_carnet is not read again at the click.
    connect(pdf, &QPushButton::clicked, this, [this, nume, discipline] {
        [](QPointer<CarnetElevTab> self, QString n, QJsonArray d) -> QCoro::Task<> {
            try {
                if (self)
                    co_await self->_generateCarnetPdf(std::move(n), std::move(d));
            } catch (...) {
            }
        }(this, nume, discipline);
    });
    av->addWidget(pdf);
    v->addWidget(antet);
    // Folded at first; a click, Enter or the Right key unfolds a discipline.
    auto *lista = new kit::ListaCarduri(continutCarnet);
    lista->setObjectName(u"disciplineCarnet"_s);
    // The list takes the height of its rows, which leaves the scrolling to the area around the
    // whole book.
    lista->setInaltimeDupaRanduri(true);
    QList<kit::GrupCard> grupuri;
    grupuri.reserve(discipline.size());
    for (qsizetype i = 0; i < discipline.size(); ++i)
        grupuri.append(grupDisciplina(discipline.at(i).toObject(), static_cast<int>(i)));
    lista->setGrupuri(std::move(grupuri));
    lista->arataRanduri();
    lista->setHidden(discipline.isEmpty());
    v->addWidget(lista);
    v->addStretch();
    scroll->setWidget(continutCarnet);
    return scroll;
}

QCoro::Task<> CarnetElevTab::_loadCarnet(QJsonObject elev)
{
    const int id = carnet_elev::elevId(elev);
    // Each choice takes a new number. If pupil A gets 1 and pupil B then gets 2, A's late reply
    // finds 1 against 2 and is dropped, and the progress page stays until B's reply comes.
    const quint64 cerere = ++m_cerereCarnet;
    m_incarcaCarnet = true;
    m_idSelectat = id;
    // The old book is cleared before the redraw, so one pupil's marks do not stand beside another
    // pupil's highlighted card, and a failed load ends at the hint.
    m_carnet.reset();
    _marcheazaSelectia();
    _deseneazaDreapta();
    // The tab may be destroyed while the request is out. After the await self has to be tested
    // before any member is read, and that is why it comes first in both conditions.
    QPointer<CarnetElevTab> self(this);
    QJsonObject raspuns;
    try {
        raspuns = co_await cadreApiProvider()->getCarnetElev(id);
    } catch (const std::exception &e) {
        // The failure of a pupil no longer chosen is dropped with its reply.
        if (!self || cerere != m_cerereCarnet)
            co_return;
        m_incarcaCarnet = false;
        _deseneazaDreapta();
        arataMesaj({mesajEroare(e), diriginte::Ton::Rosu, 4000});
        // Sent on failure as well, so whoever waits for the end of a load is not left waiting. A
        // superseded request sends nothing.
        Q_EMIT carnetIncarcat();
        co_return;
    }
    if (!self || cerere != m_cerereCarnet)
        co_return;
    m_carnet = raspuns;
    m_incarcaCarnet = false;
    _deseneazaDreapta();
    Q_EMIT carnetIncarcat();
}

QCoro::Task<> CarnetElevTab::_generateCarnetPdf(QString nume, QJsonArray discipline)
{
    kit::snack(this, u"Se generează PDF..."_s, QColor(), 4000);
    QByteArray pdf;
    try {
        // Each entry is passed through toObject(), so the PDF service receives an array of objects
        // only; an entry of another type becomes an empty object.
        QJsonArray copie;
        for (const QJsonValue &d : discipline)
            copie.append(d.toObject());
        pdf = PdfCarnetService::genereazaCarnet(QString(), copie, nume);
        // This write is inside the same try as the generation: if either fails, the message is
        // shown and no preview opens.
        carnet_elev::scrieTemporar(nume, pdf, QDateTime::currentDateTime());
    } catch (const std::exception &e) {
        arataMesaj({u"Eroare PDF: "_s + mesajEroare(e), diriginte::Ton::Rosu, 4000});
        co_return;
    }
    const QString titlu = u"Carnet — "_s + nume;
    // The action runs from the preview, after this coroutine has ended, so it holds its own copies
    // of the bytes and the title. QByteArray shares its data, so the document is not duplicated in
    // memory.
    platform::PdfPreviewDialog::PageAction actiune{
        u"Salvează și deschide"_s, u"Salvează și deschide (pentru tipărire folosește print-ul aplicației sistem)"_s,
        [pdf, titlu](platform::PdfPreviewDialog *preview) {
            QString cale;
            // A failed save is reported over the preview and leaves it open, so the user can press
            // the button again.
            try {
                cale = carnet_elev::salveazaInRapoarte(titlu, pdf, QDateTime::currentDateTime());
            } catch (const std::exception &e) {
                kit::snack(preview, u"Eroare: "_s + mesajEroare(e), diriginte_ui::kRosu, 4000);
                return;
            }
            kit::deschideSiAnunta(preview, cale,
                                  {.fond = diriginte_ui::kVerde,
                                   .ms = 3000,
                                   .nedeschis = u"Eroare: fișierul nu a putut fi deschis cu aplicația implicită: "_s
                                                + platform::nativeFilePath(cale),
                                   .fondNedeschis = diriginte_ui::kRosu});
        }};
    auto *dialog = new platform::PdfPreviewDialog(pdf, titlu, std::move(actiune), this);
    dialog->setObjectName(u"previzualizareCarnet"_s);
    // The dialog deletes itself when closed. m_previzualizare is a QPointer and turns null then,
    // which is how previzualizare() tells that no preview is open. open() returns at once and does
    // not wait for the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_previzualizare = dialog;
    dialog->open();
    co_return;
}
