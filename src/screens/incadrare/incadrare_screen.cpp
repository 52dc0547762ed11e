/*
 * Lets the user have one kind of document generated on the server as PDF or Excel, writes the
 * bytes to disk and opens the file; project types also get a list of archived copies to open or
 * delete. Button clicks start coroutines that show a busy layer, await a request, write the file
 * and report through a short message. They share m_stare, which holds the busy flag, the progress
 * text and the last PDF path, and _deseneaza puts that state on the widgets. For a project the
 * archive is checked before the PDF request, and the user's answer decides whether generation goes
 * on. The screen may be destroyed during an await, so the coroutines hold a QPointer to it and
 * test it before touching members again.
 */
#include "screens/incadrare/incadrare_screen.h"

#include "widgets/inel_progres.h"

#include "core/app_theme.h"
#include "widgets/iesire_pagina.h"

#include "core/api_service.h"
#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_error.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "widgets/card_clic.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Colours are written as alpha, red, green, blue, as QColor::fromRgba reads them: 0xFF2E7D32 is
// fully opaque with red 46, green 125 and blue 50.
constexpr quint32 kVerdeDocumente = 0xFF2E7D32;
constexpr quint32 kRosuDocumente = 0xFFB71C1C;
constexpr quint32 kPortocaliuDocumente = 0xFFE65100;
constexpr quint32 kVerdeExcelDocumente = 0xFF217346;

QLabel *textDocumente(const QString &text, const QString &stil, QWidget *parent, const QString &nume = {})
{
    return kit::textSimplu(text, parent, stil, nume);
}

QPushButton *butonDocumente(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    return b;
}

// The temporary folder, made when missing; the system's own when that fails.
QString folderTemporarDocumente()
{
    return platform::privateTemporaryFolder();
}

// A question dialog of this screen: a title beside an icon, texts, and buttons that close
// it with their codes.
constexpr int kNuDocumente = 0;
// Zero and one match QDialog::Rejected and QDialog::Accepted, so a question dismissed with Escape
// counts as declined. The archive code is 2 to stay apart from both.
constexpr int kDaDocumente = 1;
constexpr int kArhivaDocumente = 2;

// One answer of a question dialog. The value in cod is what the dialog finishes with when the
// button is clicked, and the caller compares it with the constants above.
struct ButonIntrebare
{
    QString text;
    QString nume;
    int cod;
    QDialogButtonBox::ButtonRole rol;
    // Defaults to false, so just the answers that destroy something need to name it in their
    // braces.
    bool distructiv = false;
};

// Builds the dialog but does not show it. The caller awaits kit::raspunsDialog and then releases
// the dialog with deleteLater; until then it belongs to parent. The widgets in continut are placed
// under the title in list order.
QDialog *intrebareDocumente(QWidget *parent, const QString &nume, const QString &icon, quint32 culoareIcon,
                            const QString &titlu, int latime, const QList<QWidget *> &continut,
                            const QList<ButonIntrebare> &butoane)
{
    auto *d = new QDialog(parent);
    d->setObjectName(nume);
    d->setWindowTitle(titlu);
    // The width is fixed so that the height worked out for the same width at the end stays right.
    d->setFixedWidth(latime);
    auto *col = new QVBoxLayout(d);
    auto *sus = new QHBoxLayout;
    // An empty icon name leaves the title alone on its row, and culoareIcon is then not used; the
    // question about rewriting the archive passes {} and 0 for this reason.
    if (!icon.isEmpty()) {
        auto *i = new QLabel(d);
        i->setPixmap(kit::pixmapPictograma(icon, QColor::fromRgba(culoareIcon), 26));
        sus->addWidget(i);
    }
    sus->addWidget(textDocumente(titlu, u"font-size: 13pt; font-weight: bold;"_s, d), 1);
    col->addLayout(sus);
    for (QWidget *w : continut) {
        // Callers build these widgets under the screen because the dialog does not exist yet.
        // Moving them here makes them close and die with the dialog.
        w->setParent(d);
        col->addWidget(w);
    }
    // The kit's footer: declining left, the proceeding answer last (red when it destroys).
    QDialogButtonBox *subsol = kit::subsolDialog(d, col);
    for (const ButonIntrebare &b : butoane) {
        QPushButton *p = kit::butonSubsol(subsol, b.text, b.rol, b.nume);
        if (b.distructiv)
            kit::varianta(p, kit::Varianta::pericol);
        // Copied out of the list element, because the click comes after this function has returned
        // and the list of answers is gone.
        const int cod = b.cod;
        QObject::connect(p, &QPushButton::clicked, d, [d, cod] { d->done(cod); });
    }
    // Tall enough for the wrapped texts at this width: a window's own size hint ignores how a
    // wrapped label grows as it narrows, and the warning box would be clipped.
    d->setMinimumHeight(col->totalHeightForWidth(latime));
    return d;
}


} // namespace

// Builds the whole page once. The info card is filled from the session and year held at this
// moment, while the actions read both again when clicked. m_arhiva is created just for project
// types, so other code must test it before use.
IncadrareScreen::IncadrareScreen(QString tip, QWidget *parent)
    : QWidget(parent), m_tip(incadrare::tipDocument(tip))
{
    setObjectName(u"incadrareDocumente"_s);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new VeridanAppBar(m_tip.titlu, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *exterior = new QHBoxLayout(pagina);
    auto *coloana = new QWidget(pagina);
    // Caps the column so it stays readable in a wide window; the equal stretches added on both
    // sides of it below keep it centred.
    coloana->setMaximumWidth(520);
    auto *c = new QVBoxLayout(coloana);
    c->setSpacing(12);

    auto *icon = new QLabel(coloana);
    icon->setPixmap(kit::pixmapPictograma(u"print"_s, QColor(0x15, 0x65, 0xC0), 64));
    c->addWidget(icon, 0, Qt::AlignHCenter);
    auto *eticheta = textDocumente(m_tip.eticheta, {}, coloana, u"eticheta"_s);
    kit::fontLaMarime(eticheta, 20, kit::Greutate::bold);
    eticheta->setAlignment(Qt::AlignHCenter);
    c->addWidget(eticheta);

    auto *card = new QFrame(coloana);
    card->setObjectName(u"cardInfo"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cc = new QVBoxLayout(card);
    const std::optional<UserSession> &sesiune = authProvider().state().session;
    const AnScolarState &an = anScolarProvider().state();
    // Adds one line of icon, label and value to the card. The text is rich text, so label and
    // value are escaped first: a value such as "A<B" goes in as "A&lt;B" and is shown as typed
    // instead of being read as a tag.
    const auto randInfo = [&](const QString &iconNume, const QString &et, const QString &valoare, const QString &nume) {
        auto *r = new QHBoxLayout;
        auto *i = new QLabel(card);
        i->setPixmap(kit::pixmapPictograma(iconNume, QColor(0x75, 0x75, 0x75), 20));
        r->addWidget(i);
        auto *l = new QLabel(card);
        l->setObjectName(nume);
        l->setTextFormat(Qt::RichText);
        l->setText(u"<b style='color:#616161'>"_s + et.toHtmlEscaped() + u": </b>"_s + valoare.toHtmlEscaped());
        r->addWidget(l, 1);
        cc->addLayout(r);
    };
    // A missing session and an empty name both show a dash.
    const QString utilizator = sesiune && !sesiune->numePrenume.isEmpty() ? sesiune->numePrenume : u"—"_s;
    randInfo(u"person"_s, u"Utilizator"_s, utilizator, u"utilizator"_s);
    randInfo(u"calendar_today"_s, u"An școlar"_s, an.idSelectat > 0 ? an.labelSelectat() : u"— neselectat —"_s,
             u"anScolar"_s);
    // The county code is put in capitals: the name "Cluj" with the code "cj" gives "Cluj (CJ)".
    const QString judet = sesiune ? sesiune->judetDenumire + u" ("_s + sesiune->judetCod.toUpper() + u')' : u"—"_s;
    randInfo(u"location_on"_s, u"Județ"_s, judet, u"judet"_s);
    if (!m_tip.descriere.isEmpty())
        cc->addWidget(textDocumente(m_tip.descriere, u"color: #757575; font-size: 9pt;"_s, card, u"descriere"_s));
    c->addWidget(card);

    m_pdf = butonDocumente(u"Generare PDF"_s, u"generarePdf"_s, coloana);
    kit::varianta(m_pdf, kit::Varianta::succes);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 20));
    // A click handler cannot await, so the coroutine is handed to kit::ruleazaFundal and the
    // handler returns at once.
    connect(m_pdf, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaPdf()); });
    c->addWidget(m_pdf);
    m_excel = butonDocumente(u"Export Excel"_s, u"exportExcel"_s, coloana);
    m_excel->setIcon(kit::pictograma(u"table_view"_s, QColor::fromRgba(kVerdeExcelDocumente), 20));
    kit::conturInCuloare(m_excel, QColor::fromRgba(kVerdeExcelDocumente));
    connect(m_excel, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_exportExcel()); });
    c->addWidget(m_excel);
    c->addWidget(textDocumente(u"Aceleaşi date ca PDF-ul, ca tabele: orele şi normele sunt numere (se pot aduna, "
                               u"filtra şi sorta), antetul rămâne pe loc, totalurile sunt sub tabel. Fişierul se "
                               u"salvează în Descărcări."_s,
                               u"color: #757575; font-size: 9pt;"_s, coloana));
    m_deschide = butonDocumente(u"Deschide PDF-ul generat"_s, u"deschidePdf"_s, coloana);
    kit::varianta(m_deschide, kit::Varianta::plin);
    connect(m_deschide, &QPushButton::clicked, this, [this] { _deschidePdf(); });
    c->addWidget(m_deschide);
    // For other document types m_arhiva stays unset and the archive cannot be opened from this
    // page.
    if (m_tip.proiect) {
        m_arhiva = butonDocumente(u"Proiecte arhivate (anii anteriori)"_s, u"proiecteArhivate"_s, coloana);
        m_arhiva->setIcon(kit::pictograma(u"inventory_2"_s, QColor(0x15, 0x65, 0xC0), 20));
        kit::varianta(m_arhiva, kit::Varianta::contur);
        connect(m_arhiva, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschideArhiva()); });
        c->addWidget(m_arhiva);
    }
    // Red, as this page names it.
    auto *inapoi = butonDocumente(u"Înapoi"_s, u"inapoi"_s, coloana);
    kit::butonInCuloare(inapoi, AppTheme::error);
    kit::laIesire(inapoi);
    c->addWidget(inapoi);
    c->addStretch(1);
    exterior->addStretch(1);
    exterior->addWidget(coloana, 1);
    exterior->addStretch(1);
    scroll->setWidget(pagina);
    col->addWidget(scroll, 1);

    // The busy layer over the whole screen.
    m_strat = new QWidget(this);
    m_strat->setObjectName(u"strat"_s);
    m_strat->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_strat, kit::Suprafata::voal);
    auto *sc = new QVBoxLayout(m_strat);
    auto *cardStrat = new QFrame(m_strat);
    cardStrat->setObjectName(u"cardStrat"_s);
    kit::suprafata(cardStrat, kit::Suprafata::card);
    cardStrat->setFixedWidth(340);
    auto *cs = new QVBoxLayout(cardStrat);
    cs->addWidget(new kit::InelProgres(36, QColor(0x15, 0x65, 0xC0), cardStrat), 0, Qt::AlignHCenter);
    m_textStrat = textDocumente({}, u"font-weight: bold;"_s, cardStrat, u"textStrat"_s);
    m_textStrat->setAlignment(Qt::AlignHCenter);
    cs->addWidget(m_textStrat);
    auto *nota = textDocumente(u"Raportul se generează pe server.\nPoate dura câteva secunde."_s,
                               u"color: #757575;"_s, cardStrat);
    nota->setAlignment(Qt::AlignHCenter);
    cs->addWidget(nota);
    sc->addWidget(cardStrat, 0, Qt::AlignCenter);
    // The layer is a child of the screen but is in no layout, so it floats over the page and has
    // to be sized by hand in resizeEvent and _deseneaza.
    m_strat->hide();
    // Must come last: it writes to the buttons, the layer and its text, all of which have to exist
    // by now. With nothing generated yet it also hides the open button.
    _deseneaza();
}

IncadrareScreen::~IncadrareScreen() = default;

// Keeps the busy layer covering the whole screen when the window changes size during a request,
// since no layout does it.
void IncadrareScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_strat->setGeometry(rect());
}

// Shows a short message and emits the same text and colour through the mesaj signal. When fisier
// is given, the message also gets an action to show that file in its folder.
void IncadrareScreen::_snack(const QString &text, quint32 culoare, const QString &fisier)
{
    if (fisier.isEmpty())
        kit::snack(this, text, QColor::fromRgba(culoare));
    else
        kit::snack(this, text, kit::actiuneArataInFolder(this, fisier), QColor::fromRgba(culoare));
    Q_EMIT mesaj(text, culoare);
}

// The one place where the busy state changes, so flag, text and widgets stay in step. Each true
// call needs a matching false call on every path where the screen still lives, or the layer stays
// up and the buttons stay disabled.
void IncadrareScreen::_seteazaOcupat(bool ocupat, const QString &progres)
{
    m_stare.ocupat = ocupat;
    // The text is dropped when work ends, so an old step name cannot turn up in the next run; a
    // true call without text falls back to the general wording in _deseneaza.
    m_stare.progres = ocupat ? progres : QString();
    _deseneaza();
}

// Brings the widgets in line with m_stare. It can be called repeatedly, since it derives
// everything from the state and not from what was shown before.
void IncadrareScreen::_deseneaza()
{
    const bool o = m_stare.ocupat;
    m_pdf->setEnabled(!o);
    m_pdf->setText(o ? u"Se generează..."_s : u"Generare PDF"_s);
    kit::inelInButon(m_pdf, o, 18, QColor(0x9E, 0x9E, 0x9E));
    m_excel->setEnabled(!o);
    // Null for document types without an archive.
    if (m_arhiva)
        m_arhiva->setEnabled(!o);
    // Appears once a PDF has been written. A later failed request leaves the stored path alone, so
    // the button remains.
    m_deschide->setVisible(m_stare.ultimulPdf.has_value());
    m_textStrat->setText(m_stare.progres.isEmpty() ? u"Se generează..."_s : m_stare.progres);
    m_strat->setGeometry(rect());
    m_strat->setVisible(o);
    // Raised above its sibling widgets so that it covers the page and takes the clicks meant for
    // it.
    if (o)
        m_strat->raise();
}

// Always under the one name, replacing an earlier file: a file that cannot be written over is a
// failure the user sees, never a second copy beside it.
QString IncadrareScreen::_scrie(const QString &folder, const QString &nume, const QByteArray &octeti)
{
    // Does no harm when the folder is already there, and creates missing parent folders as well.
    QDir().mkpath(folder);
    const QString cale = QDir(folder).filePath(nume);
    platform::saveToFile(cale, octeti);
    return cale;
}

// The session and year come before any request; only their messages are shown.
bool IncadrareScreen::_poateCere(bool areSesiune, int idAn)
{
    // The session is tested first, so with both missing just the session message appears. A true
    // answer is what allows the callers to read through sesiune, which is an optional.
    if (!areSesiune) {
        _snack(u"Sesiune expirată. Reconectați-vă."_s, kRosuDocumente);
        return false;
    }
    // Year ids start above zero; zero or less means that no school year is selected.
    if (idAn <= 0) {
        _snack(u"Selectați anul școlar din meniu."_s, kPortocaliuDocumente);
        return false;
    }
    return true;
}

// Runs the PDF path: check session and year, ask about the archive for a project, request the
// bytes, write them to the temporary folder and open the file. The session and year are copied,
// not referenced, so the file name after the await still belongs to the year that was requested.
QCoro::Task<> IncadrareScreen::_genereazaPdf()
{
    QPointer<IncadrareScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    const AnScolarState an = anScolarProvider().state();
    if (!_poateCere(sesiune.has_value(), an.idSelectat))
        co_return;
    if (m_tip.proiect) {
        // This must finish before the request is sent, because generating a project rewrites the
        // archived one. A false answer ends the run without a message; the check has already
        // cleared the busy state it set itself.
        const bool mergi = co_await _verificaArhiva();
        if (!self || !mergi)
            co_return;
    }
    _seteazaOcupat(true, u"Se generează "_s + m_tip.eticheta + u"..."_s);
    try {
        const int idAn = an.idSelectat;
        const int unitate = sesiune->idUnitate;
        const QString tip = m_tip.tip;
        const QString format = u"pdf"_s;
        const QByteArray octeti = co_await ApiService::instance().getIncadrarePdfBytes(idAn, unitate, tip, format);
        if (!self)
            co_return;
        // An empty reply writes no file and leaves the last PDF path as it was. The run then goes
        // on to the common end, which clears the busy state.
        if (octeti.isEmpty()) {
            _snack(u"Serverul a returnat un PDF gol."_s, kRosuDocumente);
        } else {
            const QString cale = _scrie(folderTemporarDocumente(),
                                        incadrare::numePdfDocument(m_tip.tip, an.anSelectat, sesiune->judetCod), octeti);
            // Stored before the file is opened, so if no program can open it the user can still
            // try again from the button, which appears when the busy state is cleared below.
            m_stare.ultimulPdf = cale;
            // Failing to open is not treated as an error, since the file is on disk: the message
            // is orange, gives the size and path, and offers to show the file in its folder.
            if (!platform::openFileWithDefaultHandler(cale))
                _snack(u"PDF generat ("_s + QString::number(incadrare::kbRotunjit(octeti.size()))
                           + u" KB). Deschideți manual: "_s + platform::nativeFilePath(cale),
                       kPortocaliuDocumente, cale);
        }
    } catch (const std::exception &e) {
        // The exception can arrive after the screen has been closed, and then there is nobody to
        // tell and no member left to touch.
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuDocumente);
    }
    // Success, an empty reply and an error all meet here. The early returns after the busy state
    // was set happen just when the screen is gone.
    if (self)
        _seteazaOcupat(false);
}

// Follows the same course as the PDF, but asks nothing about the archive and saves to the
// downloads folder, where the user keeps the file. It leaves ultimulPdf alone, so the open button
// still leads to the last PDF.
QCoro::Task<> IncadrareScreen::_exportExcel()
{
    QPointer<IncadrareScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    const AnScolarState an = anScolarProvider().state();
    if (!_poateCere(sesiune.has_value(), an.idSelectat))
        co_return;
    _seteazaOcupat(true, u"Se pregătește "_s + m_tip.eticheta + u" în Excel..."_s);
    try {
        const int idAn = an.idSelectat;
        const int unitate = sesiune->idUnitate;
        const QString tip = m_tip.tip;
        // The same request serves both formats; this value is what makes the server send a
        // workbook.
        const QString format = u"xlsx"_s;
        const QByteArray octeti = co_await ApiService::instance().getIncadrarePdfBytes(idAn, unitate, tip, format);
        if (!self)
            co_return;
        const QString folder = platform::downloadsOrTemporaryFolder();
        const QString cale = _scrie(folder, incadrare::numeExcelDocument(m_tip.tip, an.anSelectat, sesiune->judetCod),
                                    octeti);
        const QString folderScris = platform::nativeFolderPath(cale);
        // Saving is reported before the file is opened, so the user knows where it is even when
        // the second message says it could not be opened.
        _snack(u"Salvat în "_s + folderScris + u": "_s + QFileInfo(cale).fileName(), kVerdeDocumente, cale);
        if (!platform::openFileWithDefaultHandler(cale))
            _snack(u"Fişierul e salvat în "_s + folderScris
                       + u" — deschideţi-l din Descărcări."_s,
                   kPortocaliuDocumente, cale);

    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(mesajEroare(e), kRosuDocumente);
    }
    if (self)
        _seteazaOcupat(false);
}

// Opens the stored path again without asking the server. The file may have been moved or removed
// since, and a failed open is shown with its path.
void IncadrareScreen::_deschidePdf()
{
    if (!m_stare.ultimulPdf)
        return;
    if (!platform::openFileWithDefaultHandler(*m_stare.ultimulPdf))
        _snack(u"Nu s-a putut deschide: "_s + platform::nativeFilePath(*m_stare.ultimulPdf), kRosuDocumente,
               *m_stare.ultimulPdf);
}

// Decides whether a project may be generated over the archive. It returns true without asking when
// the verdict is a first generation, and otherwise just when the user picks the answer with
// kDaDocumente. A closed screen, a dismissed dialog and the choice to look at the archive all give
// false.
QCoro::Task<bool> IncadrareScreen::_verificaArhiva()
{
    QPointer<IncadrareScreen> self(this);
    _seteazaOcupat(true, u"Se verifică arhiva..."_s);
    QJsonObject v;
    // The error is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the question below has to be awaited.
    std::optional<QString> eroare;
    try {
        const int idAn = anScolarProvider().state().idSelectat;
        v = co_await ApiService::instance().incadrareArhivaVerifica(idAn);
        if (!self)
            co_return false;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        eroare = mesajEroare(e);
    }
    if (eroare) {
        // Without the check the user decides.
        _seteazaOcupat(false);
        QDialog *d = intrebareDocumente(
            this, u"arhivaNeverificata"_s, u"help_outline"_s, kPortocaliuDocumente, u"Arhiva nu a putut fi verificată"_s,
            520,
            {textDocumente(*eroare + u"\n\nNu se poate ști dacă în arhivă există deja un proiect care ar fi "
                                     u"suprascris. Continuați totuși?"_s,
                           {}, this)},
            {{u"Renunță"_s, u"renunta"_s, kNuDocumente, QDialogButtonBox::RejectRole}, {u"Continuă"_s, u"continua"_s, kDaDocumente, QDialogButtonBox::AcceptRole}});
        // The dialog is a child of the screen. If the screen is gone the dialog went with it, so
        // self is tested before d is used.
        const int r = co_await kit::raspunsDialog(d);
        if (!self)
            co_return false;
        d->deleteLater();
        co_return r == kDaDocumente;
    }
    // Cleared before any question, so that the layer does not cover the page behind the dialog;
    // _genereazaPdf sets it again if generation goes on.
    _seteazaOcupat(false);
    const incadrare::VerdictArhiva verdict = incadrare::verdictArhiva(v);
    if (verdict == incadrare::VerdictArhiva::primaGenerare)
        co_return true;
    const QString mesaj = json::text(v, u"mesaj");
    QDialog *d = nullptr;
    // This dialog has no answer with kDaDocumente: its buttons finish with 2 or 0, so the final
    // comparison is false and generation stops whatever the user picks.
    if (verdict == incadrare::VerdictArhiva::pareFisa) {
        d = intrebareDocumente(
            this, u"proiectNerescris"_s, u"shield"_s, 0xFF1565C0, u"Proiectul arhivat nu se rescrie"_s, 520,
            {textDocumente(mesaj, {}, this, u"mesaj"_s),
             textDocumente(u"Tipărirea proiectului a fost oprită. Dacă vreți documentul din februarie, deschideți-l din "
                           u"„Proiecte arhivate\". Pentru situația de acum folosiți „Fișă de încadrare\"."_s,
                           {}, this)},
            {{u"Vezi proiectele arhivate"_s, u"veziArhiva"_s, kArhivaDocumente, QDialogButtonBox::ActionRole},
             {u"Am înțeles"_s, u"amInteles"_s, kNuDocumente, QDialogButtonBox::AcceptRole}});
    } else {
        // Built under the screen like the other texts; intrebareDocumente moves it into the dialog
        // together with its icon and label.
        auto *avertisment = new QFrame(this);
        avertisment->setObjectName(u"avertisment"_s);
        kit::suprafata(avertisment, kit::Suprafata::eroare);
        auto *ra = new QHBoxLayout(avertisment);
        auto *i = new QLabel(avertisment);
        i->setPixmap(kit::pixmapPictograma(u"warning"_s, QColor::fromRgba(kRosuDocumente), 24));
        ra->addWidget(i, 0, Qt::AlignTop);
        ra->addWidget(textDocumente(
                          u"Dacă aţi început deja să modificaţi încadrarea pentru FIŞA de încadrare — adică aţi scos sau "
                          u"înlocuiţi posturile vacante şi rezervate — atunci această operaţie este DISTRUCTIVĂ: proiectul "
                          u"din februarie se pierde definitiv şi în locul lui rămâne starea de astăzi.\n\nÎn acest caz NU "
                          u"continuaţi. Pentru situaţia actuală folosiţi „Fişă de încadrare\"."_s,
                          u"color: #B71C1C;"_s, avertisment),
                      1);
        d = intrebareDocumente(
            this, u"rescriereArhiva"_s, {}, 0, u"Se rescrie proiectul din arhivă"_s, 560,
            {textDocumente(mesaj, {}, this, u"mesaj"_s),
             textDocumente(u"PDF-ul arhivat va fi înlocuit cu cel generat acum. Versiunea veche nu se mai poate "
                           u"recupera."_s,
                           {}, this),
             avertisment, textDocumente(incadrare::textComparatieArhiva(v), u"color: #757575;"_s, this, u"comparatie"_s)},
            {{u"Vezi ce e în arhivă"_s, u"veziArhiva"_s, kArhivaDocumente, QDialogButtonBox::ActionRole},
             {u"Renunţă"_s, u"renunta"_s, kNuDocumente, QDialogButtonBox::RejectRole},
             {u"Generează şi rescrie"_s, u"rescrie"_s, kDaDocumente, QDialogButtonBox::AcceptRole, true}});
    }
    const int r = co_await kit::raspunsDialog(d);
    if (!self)
        co_return false;
    d->deleteLater();
    // The archive list runs on its own while this function returns false. With the answer 2, the
    // user sees the list and the pending generation ends; it has to be started again from the
    // button.
    if (r == kArhivaDocumente)
        kit::ruleazaFundal(_deschideArhiva());
    co_return r == kDaDocumente;
}

// Fetches the archived documents for the selected year id, shows them in a dialog and downloads
// the row the user picks. It tests the year itself because it is also started straight from its
// own button, without _poateCere.
QCoro::Task<> IncadrareScreen::_deschideArhiva()
{
    QPointer<IncadrareScreen> self(this);
    const int idAn = anScolarProvider().state().idSelectat;
    if (idAn <= 0) {
        _snack(u"Selectaţi anul şcolar din meniu."_s, kPortocaliuDocumente);
        co_return;
    }
    _seteazaOcupat(true, u"Se caută arhiva..."_s);
    QList<QJsonObject> randuri;
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareArhivaLista(idAn);
        if (!self)
            co_return;
        // A reply without the "arhiva" array gives no rows, and the dialog then shows its empty
        // text instead of an error.
        for (const QJsonValue &v : r.value(u"arhiva"_s).toArray())
            randuri.append(v.toObject());
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(u"Eroare la citirea arhivei: "_s + mesajEroare(e), kRosuDocumente);
        // This path returns before the common call below, so it has to clear the busy state
        // itself.
        _seteazaOcupat(false);
        co_return;
    }
    _seteazaOcupat(false);
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogArhiva"_s);
    d->setWindowTitle(u"Documente de încadrare arhivate"_s);
    d->resize(600, 400);
    auto *col = new QVBoxLayout(d);
    col->addWidget(textDocumente(u"Documente de încadrare arhivate"_s, u"font-size: 13pt; font-weight: bold;"_s, d));
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    auto *cl = new QVBoxLayout(lista);
    scroll->setWidget(lista);
    col->addWidget(scroll, 1);
    QPushButton *inchide =
        kit::butonSubsol(kit::subsolDialog(d, col), u"Închide"_s, QDialogButtonBox::RejectRole, u"inchide"_s);
    connect(inchide, &QPushButton::clicked, d, &QDialog::reject);
    _deseneazaArhiva(d, cl, randuri);
    // Kept so that _stergeDinArhiva can open its question over this dialog; it has to be set
    // before the dialog is shown and a delete button can be clicked.
    m_dialogArhiva = d;
    // A row's tap closes with its index + 1 (stored on the dialog).
    const int r = co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    // The tapped row is kept whole as a property of the dialog and has to be read before the
    // dialog is released. If no row was tapped the property is unset and converts to an empty
    // object.
    const QJsonObject ales = d->property("randAles").toJsonObject();
    d->deleteLater();
    if (r != QDialog::Accepted || ales.isEmpty())
        co_return;
    // A missing or unreadable year id becomes 0 and is sent on as such.
    const int anCerut = incadrare::intSauNul(ales.value(u"id_an_scolar"_s)).value_or(0);
    const QString eticheta = json::text(ales, u"an_scolar");
    const QString tip = incadrare::tipRandArhiva(ales);
    co_await _descarcaArhiva(anCerut, eticheta, tip);
}

// Fills the dialog's list from scratch, both when it opens and after a row is deleted. The rows
// come by value, so each drawing has its own list and the indexes held by its buttons belong to
// that list.
void IncadrareScreen::_deseneazaArhiva(QDialog *dialog, QVBoxLayout *col, QList<QJsonObject> randuri)
{
    // Removes the previous drawing first, or the rows would be added below the old ones.
    kit::goleste(col);
    if (randuri.isEmpty()) {
        auto *l = textDocumente(u"Nu există niciun document arhivat pentru această unitate.\n\nArhivarea se face automat "
                                u"la fiecare generare a proiectului de încadrare — deci va apărea aici imediat ce "
                                u"generaţi unul."_s,
                                {}, dialog, u"arhivaGoala"_s);
        l->setAlignment(Qt::AlignCenter);
        col->addStretch(1);
        col->addWidget(l);
        col->addStretch(1);
        return;
    }
    col->addWidget(textDocumente(u"Cele mai recente primele. Se păstrează UN singur document per an şcolar: regenerarea "
                                 u"nu adaugă un rând nou, ci îl rescrie pe cel existent."_s,
                                 u"color: #757575;"_s, dialog));
    QPointer<QDialog> d(dialog);
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        auto *linie = kit::linieSeparare(dialog);
        col->addWidget(linie);
        const QJsonObject rand = randuri[i];
        auto *card = new kit::CardClic(dialog);
        card->setObjectName(u"randArhiva"_s);
        card->setCursor(Qt::PointingHandCursor);
        auto *r = new QHBoxLayout(card);
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(u"picture_as_pdf"_s, QColor::fromRgba(kRosuDocumente), 28));
        r->addWidget(icon);
        auto *texte = new QVBoxLayout;
        texte->addWidget(textDocumente(u"Anul şcolar "_s + incadrare::anRandArhiva(rand), u"font-weight: bold;"_s, card,
                                       u"titlu"_s));
        texte->addWidget(textDocumente(incadrare::subtitluRandArhiva(rand), u"color: #757575; font-size: 9pt;"_s, card,
                                       u"subtitlu"_s));
        r->addLayout(texte, 1);
        auto *sterge = new QPushButton(kit::pictograma(u"delete"_s, QColor::fromRgba(kRosuDocumente), 20), {}, card);
        sterge->setObjectName(u"stergeArhiva"_s);
        sterge->setToolTip(u"Şterge din arhivă"_s);
        sterge->setAccessibleName(u"Şterge din arhivă"_s);
        kit::varianta(sterge, kit::Varianta::pericolText);
        r->addWidget(sterge);
        auto *deschide = new QLabel(card);
        deschide->setPixmap(kit::pixmapPictograma(u"open_in_new"_s, QColor(0x75, 0x75, 0x75), 20));
        r->addWidget(deschide);
        // Holds its own copy of the row and a guarded pointer to the dialog, as the tap comes long
        // after this function has returned.
        card->onClick = [d, rand] {
            if (!d)
                return;
            // Has to be set before accept, because the coroutine waiting on the dialog reads it
            // once the dialog has closed.
            d->setProperty("randAles", rand);
            d->accept();
        };
        QPointer<IncadrareScreen> self(this);
        connect(sterge, &QPushButton::clicked, dialog, [self, d, col, randuri, i] {
            if (!self)
                return;
            // The lambda captures nothing and takes everything as parameters, which are copied
            // into the coroutine and survive its awaits. Captures would live in the lambda object,
            // which is destroyed at the end of this statement while the coroutine is still waiting
            // for an answer.
            kit::ruleazaFundal([](QPointer<IncadrareScreen> s, QPointer<QDialog> dlg, QVBoxLayout *c,
                                  QList<QJsonObject> rs, qsizetype idx) -> QCoro::Task<> {
                const QJsonObject randSters = rs[idx];
                const bool sters = co_await s->_stergeDinArhiva(randSters);
                // The layout in c belongs to the dialog, so testing dlg also covers c. When the
                // user declines or the request fails, the list stays as drawn.
                if (!s || !dlg || !sters)
                    co_return;
                // The index fits because rs is the list this button was drawn from. With rows A,
                // B, C and index 1, B goes and A, C are drawn again, with C now at index 1.
                rs.removeAt(idx);
                s->_deseneazaArhiva(dlg, c, rs);
            }(self, d, col, randuri, i));
        });
        col->addWidget(card);
    }
    col->addStretch(1);
}

// Downloads one archived PDF, writes it to the temporary folder and opens it. The texts are taken
// by value, since a reference could outlive its source across the await.
QCoro::Task<> IncadrareScreen::_descarcaArhiva(int idAnScolar, QString anEticheta, QString tip)
{
    QPointer<IncadrareScreen> self(this);
    _seteazaOcupat(true, u"Se descarcă documentul arhivat..."_s);
    try {
        const int idAn = anScolarProvider().state().idSelectat;
        // Two years go into the request: the one selected in the application and the one of the
        // chosen row, which may be an earlier year.
        const QJsonObject r = co_await ApiService::instance().incadrareArhivaPdf(idAn, idAnScolar, tip);
        if (!self)
            co_return;
        const QString base64 = json::text(r, u"pdf_base64");
        // The PDF comes as base64 text inside JSON; missing or empty text writes no file and keeps
        // the last PDF path.
        if (base64.isEmpty()) {
            _snack(u"Documentul arhivat este gol."_s, kRosuDocumente);
            _seteazaOcupat(false);
            co_return;
        }
        const QByteArray octeti = incadrare::decodeazaPdfArhiva(base64);
        const QString cale = _scrie(folderTemporarDocumente(), incadrare::numePdfArhiva(tip, anEticheta), octeti);
        // Shares its place with generated PDFs, so after this the open button leads to the
        // archived document.
        m_stare.ultimulPdf = cale;
        if (!platform::openFileWithDefaultHandler(cale))
            _snack(u"Descărcat ("_s + QString::number(incadrare::kbRotunjit(octeti.size())) + u" KB): "_s
                       + platform::nativeFilePath(cale),
                   kPortocaliuDocumente, cale);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _snack(u"Eroare la descărcarea documentului: "_s + mesajEroare(e), kRosuDocumente);
    }
    if (self)
        _seteazaOcupat(false);
}

// Asks for confirmation, then deletes the row on the server. It returns true just when the request
// ended without an exception, and the caller relies on that to take the row out of the list.
QCoro::Task<bool> IncadrareScreen::_stergeDinArhiva(QJsonObject rand)
{
    QPointer<IncadrareScreen> self(this);
    // Over the archive dialog when it is open.
    QWidget *parinte = m_dialogArhiva ? static_cast<QWidget *>(m_dialogArhiva.data()) : this;
    QDialog *d = intrebareDocumente(
        parinte, u"confirmaStergereArhiva"_s, u"delete_forever"_s, kRosuDocumente, u"Ştergeţi documentul arhivat?"_s,
        520,
        {textDocumente(incadrare::intrebareStergereArhiva(rand), {}, this, u"intrebare"_s),
         textDocumente(u"Ştergerea este DEFINITIVĂ. PDF-ul din arhivă este singura copie a încadrării de la momentul "
                       u"generării: datele din baza judeţului s-au modificat de atunci şi nu se mai pot reconstitui."_s,
                       u"color: #B71C1C;"_s, this),
         textDocumente(u"Dacă vreţi doar să înlocuiţi documentul cu unul mai nou, nu e nevoie să-l ştergeţi: o nouă "
                       u"generare îl rescrie automat."_s,
                       u"color: #757575;"_s, this)},
        {{u"Renunţă"_s, u"renunta"_s, kNuDocumente, QDialogButtonBox::RejectRole},
         {u"Şterge definitiv"_s, u"stergeDefinitiv"_s, kDaDocumente, QDialogButtonBox::AcceptRole, true}});
    const int r = co_await kit::raspunsDialog(d);
    if (!self)
        co_return false;
    d->deleteLater();
    // Dismissing the question counts the same as declining; nothing is sent without the explicit
    // answer.
    if (r != kDaDocumente)
        co_return false;
    try {
        const int idAn = anScolarProvider().state().idSelectat;
        const int id = incadrare::intSauNul(rand.value(u"id"_s)).value_or(0);
        const QJsonObject raspuns = co_await ApiService::instance().incadrareArhivaSterge(idAn, id);
        // The content of the reply is not looked at: a refusal is expected to arrive as an
        // exception, which is caught below.
        Q_UNUSED(raspuns)
        if (!self)
            co_return false;
    } catch (const std::exception &e) {
        // The user sees the reason and the false result keeps the row in the list, so deleting can
        // be tried again.
        if (self)
            _snack(mesajEroare(e), kRosuDocumente);
        co_return false;
    }
    _snack(u"Document şters din arhivă."_s, kVerdeDocumente);
    co_return true;
}
