/*
 * Lets the user tick classes, write an announcement with an optional PDF and send it in one
 * request, then shows what the server reports back. It also lists earlier announcements and opens
 * their details and PDFs. The classes, ticks and PDF live in `m_stare`, and the handlers change
 * them and call `_deseneaza`, while the title and text live in their fields until a successful
 * send clears them. After a wait the code tests a `QPointer` before it uses the screen's members,
 * since the screen may have been closed meanwhile.
 */
#include "screens/cadre_la_clase/informare_elevi_screen.h"

#include "core/api_service.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "core/cadre_clase/corespondenta_logic.h"
#include "core/descarcare_pdf.h"
#include "core/grupare_date.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_simplu.h"
#include "widgets/ecran_widget.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using cadre_clase::ai;
using CuloareCoresp = corespondenta_ui::Culoare;
using corespondenta_ui::griCoresp;

// The order matters: `_porneste` passes on the panels and the draw callback, and drawing uses the
// widgets that `_construiestePanouri` creates.
InformareEleviScreen::InformareEleviScreen(QWidget *parent) : EcranTrimitere(parent)
{
    setObjectName(u"informareEleviScreen"_s);
    _construiestePanouri();
    _porneste();
}

InformareEleviScreen::~InformareEleviScreen() = default;

void InformareEleviScreen::_construiestePanouri()
{
    _panouri(420, u"Clase"_s);
    QPushButton *toate = corespondenta_ui::butonCoresp(u"Bifează toate"_s, u"selToate"_s, false, m_p.dreapta);
    connect(toate, &QPushButton::clicked, this, &InformareEleviScreen::_selToate);
    m_p.butoaneSelectie->addWidget(toate);
    QPushButton *niciuna = corespondenta_ui::butonCoresp(u"Niciuna"_s, u"selNiciuna"_s, false, m_p.dreapta);
    connect(niciuna, &QPushButton::clicked, this, &InformareEleviScreen::_selNiciuna);
    m_p.butoaneSelectie->addWidget(niciuna);
    m_p.butoaneSelectie->addStretch();
    // Left empty until `_deseneaza` writes it, because the unit's name comes with the load.
    m_apare = griCoresp(QString(), m_p.dreapta);
    m_apare->setObjectName(u"apare"_s);
    m_p.dreaptaLayout->addWidget(m_apare);
    m_titluInformare = corespondenta_ui::campLinie(u"Titlul informării"_s, u"titluInformare"_s, m_p);
    // The field itself enforces the limit, so a longer title is cut as it is typed or pasted and
    // the send never sees one.
    m_titluInformare->setMaxLength(kLungimeTitlu);
    m_text = corespondenta_ui::campText(u"Textul informării"_s, u"text"_s, m_p);
    m_fisier = corespondenta_ui::randFisier(m_p, u"picture_as_pdf"_s, u"ataseazaPdf"_s, u"Scoate PDF-ul"_s, this,
                                            [this] { _alegePdf(); }, [this] { _scoatePdf(); },
                                            [this] { return _trimiteInformarea(); });
    // An announcement typed and not sent is asked about before the screen is left; a sent one
    // is cleared.
    new kit::GardaModificari(this, [this] {
        // Spaces alone do not count as typed, and neither does a chosen PDF without a title or
        // text. No copy of the last message is needed here, because a successful send empties both
        // fields.
        return !m_titluInformare->text().trimmed().isEmpty() || !m_text->toPlainText().trimmed().isEmpty();
    });
}

// Fetches the classes of the selected year through `incarcaPentruAn`, which gets the loading flag,
// the redraw and the `incarcat` signal along with the request.
QCoro::Task<> InformareEleviScreen::_incarca()
{
    QPointer<InformareEleviScreen> self(this);
    auto sarcina = corespondenta_ui::incarcaPentruAn(
        this, &m_stare.loading, [this] { _deseneaza(); },
        [this, self]() -> QCoro::Task<> {
            const QJsonObject date = co_await ApiService::instance().informareClase(_idAn());
            // The reply may come after the screen is gone, and `m_stare` belongs to the screen.
            if (!self)
                co_return;
            m_stare.clase = date.value(u"clase"_s).toArray();
            const AuthState &auth = authProvider().state();
            m_stare.unitate = auth.session ? auth.session->unitateNume : QString();
            // Must follow the assignment of `clase`, from which it is computed. Each load replaces
            // the ticks with this default, so ticks made by hand do not survive a reload.
            m_stare.selectie = corespondenta::selToateClasele(m_stare.clase);
        },
        [this] { Q_EMIT incarcat(); });
    co_await std::move(sarcina);
}

// Uses the same rule as the load, so this button brings back the selection the screen started
// with.
void InformareEleviScreen::_selToate()
{
    m_stare.selectie = corespondenta::selToateClasele(m_stare.clase);
    _deseneaza();
}

void InformareEleviScreen::_selNiciuna()
{
    m_stare.selectie.clear();
    _deseneaza();
}

// The whole screen is redrawn, since the totals under the list and the text of the send button
// also follow the selection.
void InformareEleviScreen::_comuta(int idClasa, bool bifat)
{
    corespondenta_ui::comuta(m_stare.selectie, idClasa, bifat);
    _deseneaza();
}

// Computed from the classes and the ticks at each call, with no stored total to keep in step. The
// count bar, the send button and the confirmation all take their number from here.
int InformareEleviScreen::_nrEleviBifati() const
{
    return corespondenta::nrEleviBifati(m_stare.clase, m_stare.selectie);
}

int InformareEleviScreen::_nrCuAppBifati() const
{
    return corespondenta::nrCuAppBifati(m_stare.clase, m_stare.selectie);
}

// The check works on the file's metadata before it is accepted, and the empty last argument means
// no check of the content. A refused or cancelled choice leaves the earlier PDF in place.
void InformareEleviScreen::_alegePdf()
{
    _alegeFisier(m_stare.pdf, u"Alege PDF-ul (max 1,5 MB)"_s, {u"PDF (*.pdf)"_s}, corespondenta::refuzPdfDupaNume, {});
}

void InformareEleviScreen::_scoatePdf()
{
    m_stare.pdf.reset();
    _deseneaza();
}

// Checks the input, asks for confirmation, sends, shows the server's figures and clears the form.
// `sending` stays true from the confirmation until the result dialog is closed, so a second call
// meanwhile returns at once. The returns for missing input and for a send in progress emit no
// `gata`.
QCoro::Task<> InformareEleviScreen::_trimiteInformarea()
{
    if (m_stare.sending)
        co_return;
    const QString titlu = m_titluInformare->text().trimmed();
    const QString text = m_text->toPlainText().trimmed();
    // This list is what the check counts, what the confirmation names and what the server
    // receives, so the user confirms the same classes that are sent.
    const QList<int> ids = corespondenta::idClaseBifate(m_stare.clase, m_stare.selectie);
    if (const std::optional<QString> lipsa = corespondenta::lipsaInformare(titlu, text, ids.size())) {
        _msg(*lipsa, CuloareCoresp::Portocaliu);
        co_return;
    }
    // The names are collected by walking the loaded classes, so the confirmation lists them in the
    // order in which the panel shows them.
    QStringList nume;
    for (const QJsonValue &v : m_stare.clase)
        if (ids.contains(ai(v.toObject().value(u"id_clasa"))))
            nume.append(json::text(v.toObject(), u"denumire_clasa"));
    QPointer<InformareEleviScreen> self(this);
    auto *d = new kit::DialogSimplu(u"dialogConfirmaInformare"_s, u"Confirmă trimiterea"_s, this, 520);
    QLabel *fraza = kit::textSimplu(u"Informarea apare în aplicația elevilor și părinților la „Anunțuri\", ca mesaj de la "
                             u"„Secretariat\", pentru "_s
                                 + QString::number(ids.size()) + u" clase ("_s + QString::number(_nrEleviBifati())
                                 + u" elevi, dintre care "_s + QString::number(_nrCuAppBifati())
                                 + u" au aplicația instalată)."_s,
                             d);
    fraza->setObjectName(u"frazaConfirmare"_s);
    d->continut()->addWidget(fraza);
    d->continut()->addWidget(kit::textSimplu(u"Titlu: "_s + titlu, d, u"font-weight:bold;"_s));
    if (m_stare.pdf)
        d->continut()->addWidget(
            kit::textSimplu(u"PDF: "_s + m_stare.pdf->nume + u" ("_s + formatMarime(m_stare.pdf->marime) + u")"_s, d));
    d->continut()->addWidget(griCoresp(u"Clase: "_s + nume.join(u", "_s), d));
    d->continut()->addWidget(griCoresp(u"Elevii cu aplicația primesc și o notificare push în cel mult câteva minute. Informarea "
                                 u"NU se poate șterge din aplicație după trimitere."_s,
                                 d));
    // On a refusal the base class has already ended the send and emitted `gata`, so there is
    // nothing left to do here.
    if (!co_await _confirmaTrimiterea(d, m_stare.sending))
        co_return;
    // An empty optional stands for no PDF. The copies belong to this coroutine and do not change
    // if the user picks another file while the request runs.
    const std::optional<QByteArray> bytes = m_stare.pdf ? std::optional<QByteArray>(m_stare.pdf->bytes) : std::nullopt;
    const std::optional<QString> numePdf = m_stare.pdf ? std::optional<QString>(m_stare.pdf->nume) : std::nullopt;
    // Set before the redraw, because `_deseneaza` passes the flag on to the send row.
    m_stare.sending = true;
    _deseneaza();
    // Declared outside the `try` so that the block covers the request alone. A problem while
    // showing the result is then not reported as a failed send.
    QJsonObject r;
    try {
        r = co_await ApiService::instance().informareTrimite(bytes, text, numePdf, _idAn(), ids, titlu);
    } catch (const std::exception &e) {
        // The title, the text and the PDF stay for another try.
        if (self) {
            // The message goes first: `_dupaTrimitere` emits `gata`, and whoever waits for that
            // signal finds the error already told.
            _msg(mesajEroare(e), CuloareCoresp::Rosu);
            _dupaTrimitere(m_stare.sending);
        }
        co_return;
    }
    if (!self)
        co_return;
    // The figures here come from the server's reply, not from the counts shown on the screen,
    // which date from the load.
    auto *rezultat = new kit::DialogSimplu(u"dialogInformareTrimisa"_s, u"Informare trimisă"_s, this, 480);
    rezultat->continut()->addWidget(kit::textSimplu(u"Clase: "_s + QString::number(ai(r.value(u"nr_clase")))
                                                 + u"   ·   Elevi: "_s + QString::number(ai(r.value(u"nr_elevi")))
                                                 + u"   ·   Cu aplicația: "_s
                                                 + QString::number(ai(r.value(u"nr_cu_app"))),
                                             rezultat, u"font-weight:bold;"_s));
    if (r.contains(u"pdf"_s))
        rezultat->continut()->addWidget(
            kit::textSimplu(u"PDF atașat: "_s + json::text(r.value(u"pdf"_s).toObject(), u"nume"), rezultat));
    // A line per class addressed, scrolling for a whole school.
    if (const QJsonArray clase = r.value(u"clase"_s).toArray(); !clase.isEmpty()) {
        QStringList linii;
        linii.reserve(clase.size());
        for (const QJsonValue &v : clase)
            linii.append(u"• "_s + json::text(v.toObject(), u"denumire_clasa") + u" — "_s
                         + QString::number(ai(v.toObject().value(u"nr_elevi"))) + u" elevi"_s);
        auto *derulare = new QScrollArea(rezultat);
        derulare->setObjectName(u"derulareClase"_s);
        derulare->setAccessibleName(u"Clase"_s);
        derulare->setWidgetResizable(true);
        derulare->setFrameShape(QFrame::NoFrame);
        // Inside this block `text` is the label and hides the announcement's text of the same
        // name.
        QLabel *text = kit::textSimplu(linii.join(u'\n'), derulare, QString(), u"claseInformate"_s);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        derulare->setWidget(text);
        derulare->setMaximumHeight(320);
        // The area is as tall as its text, up to 320. A hint of 100 gives min(320, 102) = 102, so
        // a short list leaves no empty space; a hint of 700 gives 320, and the rest is reached by
        // scrolling.
        derulare->setMinimumHeight(std::min(320, text->sizeHint().height() + 2));
        rezultat->continut()->addWidget(derulare);
    }
    rezultat->buton(u"Închide"_s, u"inchide"_s, QDialog::Accepted, true);
    co_await kit::raspunsDialog(rezultat);
    if (self) {
        // Cleared only after a successful send and once the result is closed. The PDF is dropped
        // before `_dupaTrimitere`, whose redraw then shows the row without a file.
        m_titluInformare->clear();
        m_text->clear();
        m_stare.pdf.reset();
        _dupaTrimitere(m_stare.sending);
    }
}

// Loads the list before any dialog is made, so a failure shows the red message alone. Unlike the
// load of classes, the request takes no year.
QCoro::Task<> InformareEleviScreen::_istoric()
{
    QPointer<InformareEleviScreen> self(this);
    QJsonArray informari;
    try {
        informari = co_await ApiService::instance().informareIstoric();
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), CuloareCoresp::Rosu);
        co_return;
    }
    if (!self)
        co_return;
    auto *d = new kit::DialogSimplu(u"dialogIstoricInformari"_s, u"Istoric informări către elevi & părinți"_s,
                                                 this, 760, 500);
    if (informari.isEmpty()) {
        QLabel *gol = griCoresp(u"Nu s-a trimis încă nicio informare din această unitate."_s, d);
        gol->setObjectName(u"istoricGol"_s);
        gol->setAlignment(Qt::AlignCenter);
        // The stretch of 1 gives the label the free height, which puts the centred text in the
        // middle of the dialog.
        d->continut()->addWidget(gol, 1);
    } else {
        // A row can open its details over this dialog. The guarded pointer turns null if the
        // dialog is gone by then, and `detaliu` falls back to the screen as parent.
        QPointer<QWidget> peste(d);
        d->continut()->addWidget(corespondenta_ui::listaIstoric(d, informari, u"listaInformari"_s, [this, peste](const QJsonObject &i, const QString &ora) {
            // The click comes after this function has returned, so the announcement `i` is
            // captured by value.
            return corespondenta_ui::RandIstoric{u"campaign"_s, QColor(0xD81B60), json::text(i, u"titlu"),
                                                 corespondenta::subtitluInformare(i, ora),
                                                 [this, peste, i] { kit::ruleazaFundal(detaliu(peste, i)); }};
        }), 1);
    }
    d->buton(u"Închide"_s, u"inchide"_s, QDialog::Accepted);
    co_await kit::raspunsDialog(d);
}

// Shows one announcement from the object already loaded with the history, with no further request.
// The object is taken by value because a coroutine may go on after its caller's data is gone,
// while `peste` is a plain pointer and is used only before the wait at the end.
QCoro::Task<> InformareEleviScreen::detaliu(QWidget *peste, QJsonObject informare)
{
    auto *d = new kit::DialogSimplu(u"dialogDetaliuInformare"_s, json::text(informare, u"titlu"),
                                                 peste ? peste : this, 640);
    QVBoxLayout *c = d->continut();
    QLabel *antet = griCoresp(corespondenta::antetInformare(informare), d);
    antet->setObjectName(u"antetInformare"_s);
    c->addWidget(antet);
    c->addWidget(kit::textSimplu(json::text(informare, u"continut"), d, u"background:#F5F5F5;padding:8px;border-radius:4px;"_s));
    // The name decides whether there is a PDF button; without one the dialog goes straight on to
    // the classes.
    if (!json::text(informare, u"pdf_nume").isEmpty()) {
        const QString nume = json::text(informare, u"pdf_nume");
        const QString adresa = json::text(informare, u"pdf_url");
        auto *b = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, QColor(0xC62828), 18),
                                  nume + u"  ("_s + formatMarime(ai(informare.value(u"pdf_marime"))) + u")"_s, d);
        b->setObjectName(u"pdfInformare"_s);
        // Address and name are copied into the handler, which may run long after this line and
        // more than once.
        connect(b, &QPushButton::clicked, this, [this, adresa, nume] { kit::ruleazaFundal(deschidePdf(adresa, nume)); });
        c->addWidget(b, 0, Qt::AlignLeft);
    }
    auto *linie = kit::linieSeparare(d);
    c->addWidget(linie);
    QList<kit::RandCard> randuri;
    // An announcement without this array gives no rows. The rows get no id, since this list is
    // only read and its ticks are not listened to.
    for (const QJsonValue &v : informare.value(u"clase"_s).toArray()) {
        const QJsonObject clasa = v.toObject();
        kit::RandCard r;
        r.icon = u"groups"_s;
        // Six digits are enough: `QColor` ignores the alpha part of such a number and makes the
        // colour opaque.
        r.culoareIcon = QColor(0x757575);
        r.titlu = json::text(clasa, u"denumire_clasa");
        r.dreapta = QString::number(ai(clasa.value(u"nr_elevi"))) + u" elevi · "_s
                    + QString::number(ai(clasa.value(u"nr_raspunsuri"))) + u" răsp."_s;
        randuri.append(std::move(r));
    }
    auto *clase = new kit::ListaCarduri(d);
    clase->setObjectName(u"claseInformare"_s);
    clase->setAccessibleName(u"Clase"_s);
    clase->setRanduri(std::move(randuri));
    clase->arataRanduri();
    c->addWidget(clase, 1);
    d->buton(u"Închide"_s, u"inchide"_s, QDialog::Accepted);
    co_await kit::raspunsDialog(d);
}

// Downloads the file, then opens the local copy in a viewer. Both strings are taken by value, so
// they stay valid in the coroutine while the download runs, even if the dialog with the button is
// closed.
QCoro::Task<> InformareEleviScreen::deschidePdf(QString adresa, QString nume)
{
    QPointer<InformareEleviScreen> self(this);
    try {
        // The current time, the PDF's own name and a default name are passed together to form the
        // name of the local file.
        const QString numeFisier = corespondenta::numeFisierDescarcat(QDateTime::currentMSecsSinceEpoch(), nume,
                                                                      u"informare.pdf"_s);
        // The address is taken as the server wrote it: a relative one names no server to ask.
        const QString cale = co_await descarcare_pdf::descarcaPdf(adresa, numeFisier, QString());
        if (!self)
            co_return;
        QString motiv;
        kit::EcranWidget ecran(this);
        // A viewer that fails to open throws nothing but fills `motiv`. The path goes along with
        // the message, because the file has been downloaded by then.
        if (!ecran.deschide(cale, &motiv))
            _msg(motiv, CuloareCoresp::Rosu, cale);
    } catch (const std::exception &e) {
        if (self)
            _msg(mesajEroare(e), CuloareCoresp::Rosu);
    }
}

// Writes the labels, the send row and the class list from `m_stare`. With no year selected
// `_paginaAn` returns false and the panels keep their old content behind the hint.
void InformareEleviScreen::_deseneaza()
{
    if (!_paginaAn(u"Informare elevi & părinți (aplicația smartphone)   ·   anul "_s, m_stare.loading))
        return;
    // These totals cover all loaded classes, ticked or not, while the count bar below covers the
    // ticked ones. Two classes with 28 and 25 pupils, of whom 20 and 0 have the application, give
    // 53 and 20 here; with the second one unticked the bar shows 28 and 20.
    int elevi = 0;
    int cuApp = 0;
    for (const QJsonValue &v : m_stare.clase) {
        elevi += ai(v.toObject().value(u"nr_elevi"));
        cuApp += ai(v.toObject().value(u"nr_cu_app"));
    }
    m_p.rezumat->setText(u"Clasele unității: "_s + QString::number(m_stare.clase.size()) + u"   ·   "_s
                         + QString::number(elevi) + u" elevi activi, "_s + QString::number(cuApp)
                         + u" cu aplicația instalată"_s);
    m_p.bifate->setText(u"Bifate: "_s + QString::number(m_stare.selectie.size()) + u" clase   ·   "_s
                        + QString::number(_nrEleviBifati()) + u" elevi   ·   "_s + QString::number(_nrCuAppBifati())
                        + u" cu aplicația"_s);
    // The separator belongs to the unit's name, so an empty name leaves no dangling dot at the
    // end.
    m_apare->setText(u"Apare în aplicația elevilor & părinților la „Toate\" și „Anunțuri\", ca mesaj de la „Secretariat\""_s
                     + (m_stare.unitate.isEmpty() ? QString() : u"   ·   "_s + m_stare.unitate));
    corespondenta_ui::arataFisier(
        m_fisier, m_stare.pdf, u"Atașează un PDF (max 1,5 MB)"_s, u"Schimbă PDF-ul"_s,
        u"Opțional. Același PDF pentru toate clasele; elevii îl deschid din detaliul anunțului."_s,
        u"Trimite la "_s + QString::number(m_stare.selectie.size()) + u" clase ("_s + QString::number(_nrEleviBifati())
            + u" elevi)"_s,
        m_stare.sending);

    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.clase.size());
    for (const QJsonValue &v : m_stare.clase) {
        const QJsonObject c = v.toObject();
        // The id stored in the row is what `_comuta` gets back when the box changes.
        const int id = ai(c.value(u"id_clasa"));
        const int nrElevi = ai(c.value(u"nr_elevi"));
        const int nrApp = ai(c.value(u"nr_cu_app"));
        kit::RandCard r;
        r.id = id;
        // A class without active pupils cannot be ticked: the box is greyed.
        r.bifa = nrElevi > 0 && m_stare.selectie.contains(id);
        r.bifaInactiva = nrElevi <= 0;
        r.titlu = json::text(c, u"denumire_clasa");
        if (nrElevi <= 0)
            r.culoareTitlu = QColor(0xFF9E9E9E);
        // A class with 0 pupils gets the text "fără elevi activi" in place of two zeros.
        r.subtitlu = nrElevi > 0 ? QString::number(nrElevi) + u" elevi, "_s + QString::number(nrApp) + u" cu aplicația"_s
                                 : u"fără elevi activi"_s;
        // Orange depends on the application count alone. A class of 28 with 0 installed can still
        // be ticked and keeps its normal title, but its subtitle is orange; a class without pupils
        // and with 0 installed gets the grey title and the orange subtitle together.
        r.culoareSubtitlu = nrApp < 1 ? QColor(0xFFE65100) : QColor(0xFF757575);
        randuri.append(std::move(r));
    }
    m_p.lista->setRanduri(std::move(randuri));
    // The text is passed along for the case of a year without classes, where there are no rows to
    // show.
    m_p.lista->arataRanduri(u"Nu există clase cu elevi în anul selectat."_s);
}
