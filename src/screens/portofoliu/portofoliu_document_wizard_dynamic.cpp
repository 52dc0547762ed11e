/*
 * Builds and runs a step-by-step form whose pages come from a JSON schema, then sends the answers
 * for generation and swaps the form for a result page. Choices and flags live in m_stare, field
 * values in m_campuri, and widgets are throwaway: a change that affects the layout updates the
 * state and calls _deseneaza, which rebuilds the current page from it. _next validates a step
 * before moving on, and the last step calls _genereaza. Network and dialog work runs as coroutines
 * that can outlive the widget, so they carry a QPointer and check it after waiting. Curriculum
 * pickers are the exception to the rebuilding, kept in a cache and moved from page to page.
 */
#include "screens/portofoliu/portofoliu_document_wizard_dynamic.h"

#include "core/adrese_web.h"
#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"
#include "core/portofoliu/clase_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/server_config.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/portofoliu/portofoliu_wizard_ui.h"
#include "screens/portofoliu/programa_picker.h"
#include "widgets/alege_data.h"
#include "widgets/alege_fisier.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/cerc_rotitor.h"
#include "widgets/deschide_pagina.h"
#include "widgets/flow_layout.h"
#include "widgets/nota_info.h"
#include "widgets/pictograme.h"
#include "widgets/report_ai_action.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One accent colour for the title bar; the grey below is a style fragment ending in a semicolon,
// so callers can append more rules to it, as in kGriWizard + "font-size:11px;".
const QColor kIndigoWizard(0x3F, 0x51, 0xB5);
const QString kGriWizard = u"color:#616161;"_s;

// Wraps a text in a coloured frame for warnings, hints and success notes. The inner label drops
// its own border and background so that the frame's look is not repeated around the text.
QFrame *notaWizard(const QString &text, kit::Suprafata fel, const QString &nume, QWidget *parinte)
{
    auto *cutie = new QFrame(parinte);
    cutie->setObjectName(nume);
    kit::suprafata(cutie, fel);
    auto *l = new QVBoxLayout(cutie);
    l->setContentsMargins(10, 6, 10, 6);
    l->addWidget(kit::textSimplu(text, cutie, u"border:none;background:transparent;"_s, u"text"_s));
    return cutie;
}

QLabel *antetPasWizard(const QString &titlu, QWidget *parinte)
{
    auto *l = kit::textSimplu(titlu, parinte,
                                   u"color:#3F51B5;font-weight:bold;font-size:15px;border-left:4px solid #3F51B5;"
                                   u"padding-left:8px;"_s,
                                   u"antetPas"_s);
    return l;
}

} // namespace

// The order matters: the schema and its defaults are read first, then the widgets are created, and
// only then do the loads start, because their callbacks call _deseneaza, which uses the progress
// bar, buttons and scroll area without null checks. From the first line on, only m_intrari may be
// read, since the parameter has been moved from.
PortofoliuDocumentWizardDynamic::PortofoliuDocumentWizardDynamic(Intrari intrari, QWidget *parent)
    : QWidget(parent), m_intrari(std::move(intrari))
{
    const portofoliu::SchemaWizard citita = portofoliu::SchemaWizard::citeste(m_intrari.schema);
    m_campuri = portofoliu::CampuriWizard(citita, m_intrari.tipDocument);
    // The period starts at the schema's default, which is why _validateazaPasStandard has no check
    // for a missing period.
    m_stare.perioadaAleasa = citita.perioadaDefault;
    // The unique pointer owns the system dialogs, while m_dialoguri is the plain pointer that
    // _selecteazaFisier goes through. Anything else put into m_dialoguri has to outlive this
    // widget, because nothing here takes ownership of it.
    m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialoguri = m_dialoguriSistem.get();
    // A hidden parent for the curriculum pickers while their page is being replaced. Being a child
    // of this widget, it also makes sure that a picker not shown on the current page is destroyed
    // with the wizard.
    m_pastrare = new QWidget(this);
    m_pastrare->hide();

    kit::BaraEcran bara = kit::baraEcran(m_intrari.denumireOficiala, this, kIndigoWizard);
    bara.layout->addWidget(new ReportAiAction(u"Portofoliu cadru — generare AI"_s, bara.bara));
    m_radacina = kit::coloanaCuBara(this, bara.bara);

    m_wizard = new QWidget(this);
    auto *w = new QVBoxLayout(m_wizard);
    m_progres = new QProgressBar(m_wizard);
    m_progres->setObjectName(u"progres"_s);
    m_progres->setTextVisible(false);
    m_progres->setMaximumHeight(6);
    w->addWidget(m_progres);
    m_zona = new QScrollArea(m_wizard);
    m_zona->setWidgetResizable(true);
    m_zona->setFrameShape(QFrame::NoFrame);
    w->addWidget(m_zona, 1);
    auto *jos = new QHBoxLayout;
    m_inapoi = new QPushButton(u"Înapoi"_s, m_wizard);
    m_inapoi->setObjectName(u"inapoi"_s);
    connect(m_inapoi, &QPushButton::clicked, this, &PortofoliuDocumentWizardDynamic::_back);
    jos->addWidget(m_inapoi);
    jos->addStretch();
    m_pas = new QLabel(m_wizard);
    m_pas->setObjectName(u"pas"_s);
    m_pas->setStyleSheet(kGriWizard);
    jos->addWidget(m_pas);
    m_principal = new QPushButton(m_wizard);
    m_principal->setObjectName(u"principal"_s);
    kit::butonInCuloare(m_principal, QColor(0x3F51B5));
    // The button decides at click time, not when it is created, because the same button serves
    // every step. With four steps, the clicks on steps 0, 1 and 2 advance and the click on step 3
    // generates.
    connect(m_principal, &QPushButton::clicked, this, [this] {
        if (m_stare.pasCurent == schema()._totalPasi() - 1)
            kit::ruleazaFundal(_genereaza());
        else
            _next();
    });
    jos->addWidget(m_principal);
    w->addLayout(jos);
    m_radacina->addWidget(m_wizard, 1);

    // Classes are needed only by the standard step, so a schema without one makes no request here.
    // The flag is raised before the first drawing so that the page starts with the loading bar and
    // not with the message about having no classes.
    if (citita._hasPasStandard()) {
        m_stare.seIncarcaClase = true;
        kit::ruleazaFundal(_loadClase());
        if (citita.necesitaDisciplina)
            kit::ruleazaFundal(_loadDiscipline());
    }
    _deseneaza();
}

PortofoliuDocumentWizardDynamic::~PortofoliuDocumentWizardDynamic() = default;

// Shows the text to the user and also emits it as a signal, so a listener can follow the messages
// without looking at the snack bar. An invalid colour is passed when the message is not an error.
void PortofoliuDocumentWizardDynamic::_snack(const QString &text, bool rosu)
{
    kit::snack(this, text, rosu ? kit::kRosu : QColor());
    Q_EMIT mesaj(text);
}

// ---- loading

QCoro::Task<> PortofoliuDocumentWizardDynamic::_loadClase()
{
    // Hands the shared loader a pointer to m_stare and two callbacks, so the results land directly
    // in the state and the page follows through _deseneaza. The guard pointer goes along because
    // the callbacks capture this and must not run after the widget is gone.
    return portofoliu_ui::incarcaClase(
        QPointer<QWidget>(this), &m_stare, m_intrari.claseAplicabile, m_intrari.restrictie,
        portofoliu::FiltruClase::Schema, [this] { _deseneaza(); }, [this](const QString &text) { _snack(text); });
}

QCoro::Task<> PortofoliuDocumentWizardDynamic::_loadDiscipline()
{
    return portofoliu_ui::incarcaDiscipline(QPointer<QWidget>(this), &m_stare, [this] { _deseneaza(); });
}

QCoro::Task<> PortofoliuDocumentWizardDynamic::_loadElevi()
{
    // The request counter is passed by address, and _alegeClasa hands the same counter to the
    // class choice, so both work on one count of pupil requests. Replacing it with a local value
    // would break that link.
    return portofoliu_ui::incarcaElevi(QPointer<QWidget>(this), &m_stare, &m_cerereElevi, true, [this] { _deseneaza(); },
                                       [this](const QString &text) { _snack(text); });
}

// Called with the row of the class box, which equals the index in m_stare.clase. A false result
// from the helper means there is nothing to follow up; after a true one, the chosen class is
// dereferenced without a further check, so the helper must have set it.
void PortofoliuDocumentWizardDynamic::_alegeClasa(int index)
{
    if (!portofoliu_ui::alegeClasa(m_stare, m_cerereElevi, index))
        return;
    // Offers the class's number and pupil count to the schema fields before the redraw, so that
    // any value filled in from them is already there when a page is built.
    m_campuri.precompleteazaNrElevi(m_stare.clasaAleasa->numar_clasa, m_stare.clasaAleasa->numar_elevi);
    if (schema().necesitaElev)
        kit::ruleazaFundal(_loadElevi());
    _deseneaza();
}

// There is no redraw here: the box already shows the chosen row and nothing else on the standard
// page depends on the pupil. An index outside the list leaves the earlier choice in place.
void PortofoliuDocumentWizardDynamic::_alegeElev(int index)
{
    if (index >= 0 && index < m_stare.elevi.size())
        m_stare.elevAles = m_stare.elevi[index];
}

void PortofoliuDocumentWizardDynamic::_alegeDisciplina(int index)
{
    if (index >= 0 && index < m_stare.discipline.size())
        m_stare.disciplinaAleasa = m_stare.discipline[index];
    _deseneaza();
}

// Returns the first message that applies, or nullopt when the step may be left. A pupil can only
// come from a class, so the class is asked for first; a discipline or a period also needs a class.
// A schema that requires none of the three passes even with no class chosen.
std::optional<QString> PortofoliuDocumentWizardDynamic::_validateazaPasStandard() const
{
    const portofoliu::SchemaWizard &s = schema();
    if (s.necesitaElev) {
        if (!m_stare.clasaAleasa)
            return u"Selectează clasa."_s;
        if (!m_stare.elevAles)
            return u"Selectează elevul."_s;
    } else if ((s.necesitaDisciplina || s.necesitaPerioada) && !m_stare.clasaAleasa) {
        return u"Selectează clasa."_s;
    }
    if (s.necesitaDisciplina && !m_stare.disciplinaAleasa)
        return u"Selectează disciplina."_s;
    return std::nullopt;
}

// Leaves the current step only if its own check passes. The final step has no branch here and
// returns at once, so the step number cannot run past the end through this method.
void PortofoliuDocumentWizardDynamic::_next()
{
    const QString tip = schema()._tipPas(m_stare.pasCurent);
    std::optional<QString> m;
    if (tip == u"standard"_s)
        m = _validateazaPasStandard();
    else if (tip.startsWith(u"aditional:"_s))
        m = m_campuri._validateazaPasAditional(tip.mid(10).toInt());
    else
        return;
    if (m) {
        _snack(*m);
        return;
    }
    // The weeks are sent while the step just validated is being left. The prefill comes last,
    // after the new page is drawn, because it waits for the server and redraws by itself if it has
    // something to show.
    _retineSaptamani();
    ++m_stare.pasCurent;
    _deseneaza();
    kit::ruleazaFundal(_precompleteazaSaptamani());
}

// Going back skips validation and keeps all values, since they are stored as they are typed or
// chosen and the earlier page is rebuilt from them. On step 0 it does nothing.
void PortofoliuDocumentWizardDynamic::_back()
{
    if (m_stare.pasCurent > 0) {
        --m_stare.pasCurent;
        _deseneaza();
    }
}

// ---- weeks

QCoro::Task<> PortofoliuDocumentWizardDynamic::_precompleteazaSaptamani()
{
    // Runs after every successful _next but asks the server at most once per wizard. A schema
    // without a text field for the first week key makes no request and leaves the flag down.
    if (m_stare.saptamaniCerute || !m_campuri.areCampText(portofoliu::CampuriWizard::cheiSaptamani().first()))
        co_return;
    // Raised before the wait, not after it, so that a quick second press of the button cannot
    // start another request while the first is still under way. It also stays up after a failure
    // or a later change of class.
    m_stare.saptamaniCerute = true;
    QPointer<PortofoliuDocumentWizardDynamic> viu(this);
    const int idUnit = m_stare.clasaAleasa ? m_stare.clasaAleasa->id_unit_sc.value_or(0) : 0;
    try {
        const QJsonObject r = co_await portofoliuApiProvider()->saptamaniGet(
            idUnit, portofoliu::_anulScolarCurent(ceas::azi()));
        // The user may close the wizard while the answer is on its way, and every line below
        // touches members, so the guard is tested first.
        if (!viu)
            co_return;
        const QString nota = m_campuri.aplicaSaptamani(r);
        // An empty note means there is nothing to announce, and the page is then left as it is
        // instead of being rebuilt under the user.
        if (!nota.isEmpty()) {
            m_stare.notaSaptamani = nota;
            _deseneaza();
        }
    } catch (...) {
        // Not asked again; the fields stay as they are.
    }
}

// The field store decides whether there are weeks to send; without them nothing is sent. The unit
// number falls back to 0 when no class is chosen or the class has no unit, the same rule as in the
// prefill, so both calls address the same unit for the same class.
void PortofoliuDocumentWizardDynamic::_retineSaptamani()
{
    const std::optional<QJsonObject> date = m_campuri.saptamaniDeTrimis();
    if (!date)
        return;
    const int idUnit = m_stare.clasaAleasa ? m_stare.clasaAleasa->id_unit_sc.value_or(0) : 0;
    // Not awaited; a failure changes nothing.
    kit::ruleazaFundal(portofoliuApiProvider()->saptamaniSet(idUnit, portofoliu::_anulScolarCurent(ceas::azi()),
                                                             *date));
}

// ---- generation

QCoro::Task<> PortofoliuDocumentWizardDynamic::_genereaza()
{
    if (m_stare.seGenereaza)
        co_return;
    if (const auto m = schema()._validateazaPasFinal(m_stare.textContext)) {
        _snack(*m);
        co_return;
    }
    // The flag goes up before the redraw, which then disables the main button, changes its text
    // and starts the spinner. From here on the shared helper holds the pointer to the state and
    // the redraw callback, and the result page appears once m_stare.rezultat is set.
    m_stare.seGenereaza = true;
    _deseneaza();

    PortofoliuApiService::CerereDocument c;
    c.tipDocument = m_intrari.tipDocument;
    c.anulScolar = portofoliu::_anulScolarCurent(ceas::azi());
    // One call fills two parts of the request: the returned object holds the values and the out
    // parameter their order, which needs its own list because QJsonObject keeps its keys sorted
    // and not in schema order.
    c.campuriSpecifice = m_campuri.campuriSpecifice(&c.ordineCampuri);
    int idUnit = 0;
    // Pupil data goes into the request only if the schema asks for a pupil, so a pupil left in the
    // state does not reach a class-level document.
    if (schema().necesitaElev && m_stare.elevAles) {
        const Student &e = *m_stare.elevAles;
        c.numeElev = e.displayName();
        if (!e.cnp.isEmpty())
            c.cnpElev = e.cnp;
        c.idEleviSiiir = e.id_elevi_siiir;
        idUnit = e.id_unit_sc.value_or(0);
    }
    // The pupil's unit has priority and the class's unit fills in when it is missing or 0. With
    // pupil unit 300 and class unit 412 the request carries 300; with no pupil unit it carries
    // 412; with neither it carries 0.
    if (m_stare.clasaAleasa && idUnit == 0)
        idUnit = m_stare.clasaAleasa->id_unit_sc.value_or(0);
    c.idUnitScElev = idUnit;
    auto trimitere = portofoliu_ui::genereazaDocument(
        QPointer<QWidget>(this), &m_stare, std::move(c), u"Eroare generare: "_s, [this] { _deseneaza(); },
        [this](const QString &text) { _snack(text, true); });
    co_await std::move(trimitere);
}

// The server may give a relative path, so it is first joined to the base address. It is opened
// only if adresaWeb accepts the result; a refused address and a failed launch end in the same
// message, which shows the address as it was received.
void PortofoliuDocumentWizardDynamic::_deschideAdresa(const QString &adresa)
{
    const QString absolut = portofoliu::_construiesteUrlAbsolut(adresa, server_config::baseUrl());
    const std::optional<QUrl> url = adrese_web::adresaWeb(absolut);
    if (!url || !platform::openWithDefaultHandler(*url))
        _snack(u"Nu pot deschide: "_s + adresa, true);
}

// ---- files

QCoro::Task<> PortofoliuDocumentWizardDynamic::_selecteazaFisier(QString cheie)
{
    // Looks the field up again by its key across all extra steps, since the button passes only the
    // key. If two fields shared a key, the last one would decide the accepted types and the size
    // limit; with no match the object stays empty.
    QJsonObject camp;
    for (const portofoliu::PasAditional &p : schema().pasi)
        for (const QJsonObject &c : p.campuri)
            if (portofoliu::cheieCamp(c) == cheie)
                camp = c;
    const QStringList ext = portofoliu::extensiiAcceptate(camp);
    const int limita = portofoliu::maxMb(camp);
    // Builds a Qt file filter from the extensions: pdf and docx become "Fișiere (*.pdf *.docx)".
    QStringList modele;
    for (const QString &e : ext)
        modele.append(u"*."_s + e);
    QString refuz;
    bool preaMare = false;
    // The size from the file system first: nothing over the limit is read or encoded.
    const kit::RefuzMetadate dupaMarime = [&](const QString &, qint64 marime) -> std::optional<QString> {
        // The limit is inclusive: at 5 MB, a file of 5242880 bytes passes and one of 5242881 is
        // refused. The cast to qint64 comes before the multiplication because an int would already
        // overflow at a limit of 2048.
        if (marime > qint64(limita) * 1048576) {
            preaMare = true;
            return portofoliu::mesajFisierPreaMare(marime, limita);
        }
        return std::nullopt;
    };
    QPointer<PortofoliuDocumentWizardDynamic> self(this);
    const QStringList filtre{u"Fișiere ("_s + modele.join(u' ') + u")"_s};
    std::optional<kit::FisierAles> fisier;
    try {
        fisier = co_await kit::alegeFisierAsteptat(this, *m_dialoguri, u"Alege fișierul"_s, filtre, dupaMarime, {},
                                                   &refuz, u"Nu am putut citi fișierul"_s);
    } catch (...) {
        // The error is shown only if the widget still exists, as _snack uses it as a parent and
        // emits its signal.
        if (self)
            _snack(u"Eroare selectare fișier: "_s + mesajEroare(std::current_exception()), true);
        co_return;
    }
    if (!self)
        co_return;
    // Two cases end without a file: a refusal, which has a text and is shown in red, and an empty
    // text, which ends quietly because there is nothing to tell.
    if (!fisier) {
        if (!refuz.isEmpty())
            _snack(refuz, true);
        co_return;
    }
    // This is the shape other methods rely on: _buildFileUpload counts the field as filled when
    // "base64" is not empty and reads "nume" and "marime_bytes" for the caption. Encoding makes
    // the content about a third larger, so 3 MB of file takes 4 MB of text in the request.
    m_campuri.setValoare(cheie, QJsonObject{{u"nume"_s, fisier->nume},
                                            {u"mime"_s, portofoliu::mimeDupaNume(fisier->nume)},
                                            {u"marime_bytes"_s, fisier->marime},
                                            {u"base64"_s, QString::fromLatin1(fisier->bytes.toBase64())}});
    _deseneaza();
}

// ---- drawing

QWidget *PortofoliuDocumentWizardDynamic::_eticheta(const QString &text, QWidget *parinte, bool bold)
{
    return kit::textSimplu(text, parinte, bold ? u"font-weight:bold;"_s : QString());
}

// Everything visible is derived from m_stare and m_campuri here, so callers change the state first
// and then call this. It ends with redesenat on both paths, which tells listeners that the new
// widgets are in place.
void PortofoliuDocumentWizardDynamic::_deseneaza()
{
    // Once there is a result, the form is hidden and the result page is built a single time; later
    // calls only emit the signal. There is no branch that brings the form back.
    if (m_stare.rezultat) {
        if (!m_vedereRezultat) {
            m_wizard->hide();
            m_vedereRezultat = _buildRezultat();
            m_radacina->addWidget(m_vedereRezultat, 1);
        }
        Q_EMIT redesenat();
        return;
    }
    const int total = schema()._totalPasi();
    m_progres->setRange(0, total);
    // The bar counts the current step as reached, so the first of four steps shows 1 out of 4 and
    // the last one fills the bar.
    m_progres->setValue(m_stare.pasCurent + 1);
    m_inapoi->setVisible(m_stare.pasCurent > 0);
    m_pas->setText(u"Pas "_s + QString::number(m_stare.pasCurent + 1) + u'/' + QString::number(total));
    const bool ultimul = m_stare.pasCurent == total - 1;
    m_principal->setText(ultimul ? (m_stare.seGenereaza ? u"Generare..."_s : u"Generează document"_s) : u"Înainte"_s);
    m_principal->setEnabled(!m_stare.seGenereaza);
    kit::cercRotitor(m_principal, ultimul && m_stare.seGenereaza, Qt::white, 16);

    // The pickers wait aside while the step is rebuilt.
    for (const QPointer<ProgramaPicker> &p : std::as_const(m_pickere))
        if (p)
            p->setParent(m_pastrare);
    // The old page is taken out first because setWidget would delete it on the spot. The redraw is
    // often started by a button on that very page, such as a chip or the remove button, so the
    // deletion is postponed until its signal has finished.
    QWidget *vechi = m_zona->takeWidget();
    if (vechi)
        vechi->deleteLater();
    const QString tip = schema()._tipPas(m_stare.pasCurent);
    // Whatever is neither standard nor final is treated as an extra step, with its index read from
    // the text after the prefix.
    QWidget *pagina = tip == u"standard"_s ? _pasStandard()
                      : tip == u"final"_s ? _pasFinal()
                                          : _pasAditional(tip.mid(10).toInt());
    m_zona->setWidget(pagina);
    Q_EMIT redesenat();
}

// Loading and having no classes each end the page early, because the lists below make sense only
// with classes present. The page is created without a parent; the scroll area takes it over in
// _deseneaza.
QWidget *PortofoliuDocumentWizardDynamic::_pasStandard()
{
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(antetPasWizard(u"Date de intrare standard"_s, pagina));
    const portofoliu::SchemaWizard &s = schema();
    if (m_stare.seIncarcaClase) {
        auto *bara = new QProgressBar(pagina);
        bara->setRange(0, 0);
        bara->setObjectName(u"incarcareClase"_s);
        l->addWidget(bara);
        l->addStretch();
        return pagina;
    }
    if (m_stare.clase.isEmpty()) {
        QString text = u"Nu există clase aplicabile pentru acest tip de document"_s;
        text += m_intrari.restrictie.isEmpty() ? u"."_s : u" (restricționat la „"_s + m_intrari.restrictie + u"\")"_s;
        l->addWidget(notaWizard(text, kit::Suprafata::avertisment, u"faraClase"_s, pagina));
        l->addStretch();
        return pagina;
    }
    if (m_stare.toateClasele)
        l->addWidget(notaWizard(u"Document recomandat oficial pentru cls "_s + m_intrari.claseAplicabile
                                    + u". Niciuna din clasele tale nu se potrivește strict — afișăm toate clasele tale "
                                      u"pentru selectare manuală (responsabilitatea cadrului)."_s,
                                kit::Suprafata::avertisment, u"toateClasele"_s, pagina));
    // Creates a titled box and returns it so that the caller connects it. The callers listen to
    // activated, which Qt emits only for a choice made by the user, so setting the current row
    // never triggers a selection. A row of -1 shows the box with nothing chosen.
    const auto lista = [&](const QString &titlu, const QString &nume, const QStringList &texte, int curent) {
        l->addWidget(_eticheta(titlu, pagina, true));
        auto *c = new QComboBox(pagina);
        c->setObjectName(nume);
        c->addItems(texte);
        c->setCurrentIndex(curent);
        l->addWidget(c);
        return c;
    };
    QStringList numeClase;
    int clasa = -1;
    // Rows are added in the order of the list, without skipping any, because _alegeClasa uses the
    // row number as an index into m_stare.clase. Sorting or filtering only the names would select
    // the wrong class; the pupil and discipline boxes below follow the same rule.
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i) {
        numeClase.append(m_stare.clase[i].nume_clasa);
        if (m_stare.clasaAleasa && m_stare.clase[i] == *m_stare.clasaAleasa)
            clasa = int(i);
    }
    connect(lista(u"Clasa"_s, u"clasa"_s, numeClase, clasa), &QComboBox::activated, this,
            &PortofoliuDocumentWizardDynamic::_alegeClasa);
    // The pupil part appears only after a class is chosen and has three states: a loading bar, the
    // list, or a note that the class has no pupils.
    if (s.necesitaElev && m_stare.clasaAleasa) {
        if (m_stare.seIncarcaElevi) {
            auto *bara = new QProgressBar(pagina);
            bara->setRange(0, 0);
            l->addWidget(bara);
        } else if (!m_stare.elevi.isEmpty()) {
            QStringList nume;
            int ales = -1;
            for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
                nume.append(m_stare.elevi[i].displayName());
                if (m_stare.elevAles && m_stare.elevi[i] == *m_stare.elevAles)
                    ales = int(i);
            }
            connect(lista(u"Elev"_s, u"elev"_s, nume, ales), &QComboBox::activated, this,
                    &PortofoliuDocumentWizardDynamic::_alegeElev);
        } else {
            l->addWidget(kit::textSimplu(u"Nu sunt elevi în clasa selectată."_s, pagina, kGriWizard, u"faraElevi"_s));
        }
    }
    if (s.necesitaDisciplina) {
        QStringList nume;
        int ales = -1;
        for (qsizetype i = 0; i < m_stare.discipline.size(); ++i) {
            nume.append(m_stare.discipline[i].nume_disciplina);
            if (m_stare.disciplinaAleasa && m_stare.discipline[i] == *m_stare.disciplinaAleasa)
                ales = int(i);
        }
        connect(lista(u"Disciplina"_s, u"disciplina"_s, nume, ales), &QComboBox::activated, this,
                &PortofoliuDocumentWizardDynamic::_alegeDisciplina);
    }
    if (s.necesitaPerioada) {
        QStringList etichete;
        int ales = -1;
        for (const auto &[cod, eticheta] : portofoliu::perioadeSchema()) {
            // The size before the append is the row this label is about to get: if the third
            // period matches, two labels are already there and the row is 2. The state keeps the
            // code, while the user sees the label.
            if (cod == m_stare.perioadaAleasa)
                ales = int(etichete.size());
            etichete.append(eticheta);
        }
        connect(lista(u"Perioada"_s, u"perioada"_s, etichete, ales), &QComboBox::activated, this,
                [this](int i) { m_stare.perioadaAleasa = portofoliu::perioadeSchema().value(i).first; });
    }
    if (!s.necesitaElev && m_stare.clasaAleasa)
        l->addWidget(notaWizard(u"Acest document se generează la nivel de CLASĂ (nu pe elev individual)."_s,
                                kit::Suprafata::info, u"nivelClasa"_s, pagina));
    l->addStretch();
    return pagina;
}

// The index must be valid for the schema's list of extra steps, as it is used without a check. For
// a step with a curriculum field, a fixed explanation takes the place of the schema's own
// description.
QWidget *PortofoliuDocumentWizardDynamic::_pasAditional(int j)
{
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    const portofoliu::PasAditional &pas = schema().pasi[j];
    l->addWidget(antetPasWizard(pas.titlu, pagina));
    const QString nota = m_campuri.pasulArePrograma(j)
                             ? u"Competențele generale și specifice, valorile și conținuturile se iau din programa "
                               u"oficială a disciplinei."_s
                             : pas.descriere;
    if (!nota.isEmpty())
        l->addWidget(kit::textSimplu(nota, pagina, u"color:#616161;font-style:italic;"_s, u"notaPas"_s));
    // The note about the weeks is shown only on the step that holds the week field, although the
    // answer may arrive while the user is on another step.
    if (m_campuri.pasulAreCamp(j, portofoliu::CampuriWizard::cheiSaptamani().first()) && !m_stare.notaSaptamani.isEmpty())
        l->addWidget(notaWizard(m_stare.notaSaptamani, kit::Suprafata::succes, u"notaSaptamani"_s, pagina));
    for (const QJsonObject &camp : pas.campuri)
        l->addWidget(_buildCamp(camp));
    l->addStretch();
    return pagina;
}

// Turns one schema field into an editor, choosing by its type. Each editor starts from the value
// in m_campuri and writes back on every change, so a rebuild loses nothing and there is no
// separate save step. A type not matched by any branch gets the file box at the end.
QWidget *PortofoliuDocumentWizardDynamic::_buildCamp(const QJsonObject &camp)
{
    auto *cutie = new QWidget;
    const QString cheie = portofoliu::cheieCamp(camp);
    cutie->setObjectName(u"camp_"_s + cheie);
    auto *l = new QVBoxLayout(cutie);
    l->setContentsMargins(0, 6, 0, 6);
    const QString tip = portofoliu::tipCamp(camp);
    const QString eticheta = portofoliu::etichetaCamp(camp) + (portofoliu::obligatoriu(camp) ? u" *"_s : QString());
    const QString hint = json::text(camp, u"hint");
    const QString placeholder = json::text(camp, u"placeholder");
    // Used by the text, dropdown and checkbox branches, where the hint follows the editor. The
    // multiple choice places its hint above the options instead.
    const auto adaugaHint = [&] {
        if (!hint.isEmpty())
            l->addWidget(kit::textSimplu(hint, cutie, kGriWizard + u"font-size:11px;"_s));
    };

    // This test must stay ahead of the others, otherwise a curriculum field of type "file_upload"
    // would get the plain file box. The second argument is true for type "programa", which has no
    // fallback file, and false for "file_upload", which keeps one.
    if (portofoliu::_eCampPrograma(camp, m_intrari.tipDocument) && (tip == u"programa"_s || tip == u"file_upload"_s)) {
        l->addWidget(_buildProgramaPicker(camp, tip == u"programa"_s));
        return cutie;
    }
    if (portofoliu::esteTipText(tip)) {
        l->addWidget(_eticheta(eticheta, cutie));
        if (tip == u"date"_s) {
            const QString text = m_campuri.text(cheie);
            auto *b = new QPushButton(kit::pictograma(u"calendar_today"_s, QColor(0x61, 0x61, 0x61), 18),
                                      text.isEmpty() ? u"Selectează data (zz.ll.aaaa)"_s : text, cutie);
            b->setObjectName(u"data"_s);
            if (text.isEmpty()) {
                kit::ton(b, kit::Ton::secundar);
                b->setStyleSheet(u"QPushButton{text-align:left;}"_s);
            }
            connect(b, &QPushButton::clicked, this, [this, cheie] {
                // The guard and the key are parameters and not captures: the lambda object is gone
                // once the click handler ends, while a coroutine copies its parameters into its
                // own frame. Captures would be read after their owner was destroyed.
                kit::ruleazaFundal([](QPointer<PortofoliuDocumentWizardDynamic> w, QString k) -> QCoro::Task<> {
                    const QDate start = portofoliu::dataInitiala(w->m_campuri.text(k), ceas::azi());
                    // The calendar is limited to the days from 1 January 2020 to 1 January 2030. A
                    // cancelled dialog gives no day and leaves the field unchanged; a chosen one
                    // is stored as text, so 5 March 2025 becomes 05.03.2025.
                    const std::optional<QDate> zi = co_await kit::alegeZi(
                        w, u"Alege data"_s, LimiteData(QDate(2020, 1, 1), QDate(2030, 1, 1)), start);
                    if (!w || !zi)
                        co_return;
                    w->m_campuri.setText(k, zi->toString(u"dd.MM.yyyy"_s));
                    w->_deseneaza();
                }(this, cheie));
            });
            l->addWidget(b);
        } else if (tip == u"textarea"_s) {
            auto *e = new QPlainTextEdit(m_campuri.text(cheie), cutie);
            e->setObjectName(u"text"_s);
            e->setPlaceholderText(placeholder);
            e->setMaximumHeight(90);
            const int max = camp.value(u"max_lungime"_s).toInt(0);
            auto *contor = max > 0 ? new QLabel(cutie) : nullptr;
            if (contor)
                contor->setObjectName(u"contor"_s);
            // QPlainTextEdit has no length limit of its own, so the text is cut after the fact.
            // With a limit of 200, pasting 230 characters leaves the first 200. Setting the text
            // fires textChanged again, but the nested call finds exactly 200 and does not cut
            // further. The cursor moves to the end because setPlainText resets it.
            const auto actualizeaza = [this, e, cheie, max, contor] {
                QString t = e->toPlainText();
                if (max > 0 && t.size() > max) {
                    t.truncate(max);
                    e->setPlainText(t);
                    e->moveCursor(QTextCursor::End);
                }
                m_campuri.setText(cheie, t);
                if (contor)
                    contor->setText(QString::number(t.size()) + u'/' + QString::number(max));
            };
            connect(e, &QPlainTextEdit::textChanged, this, actualizeaza);
            l->addWidget(e);
            if (contor) {
                contor->setStyleSheet(kGriWizard);
                contor->setText(QString::number(m_campuri.text(cheie).size()) + u'/' + QString::number(max));
                l->addWidget(contor, 0, Qt::AlignRight);
            }
        } else {
            auto *e = new QLineEdit(m_campuri.text(cheie), cutie);
            e->setObjectName(u"text"_s);
            e->setPlaceholderText(placeholder);
            QLabel *contor = nullptr;
            if (tip == u"number"_s) {
                // The pattern admits digits only, so a minus sign or a decimal point cannot be
                // typed, yet an empty text is accepted. Whether the field may stay empty is left
                // to the step validation.
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
                e->setInputMethodHints(Qt::ImhDigitsOnly);
            } else if (const int max = camp.value(u"max_lungime"_s).toInt(0); max > 0) {
                e->setMaxLength(max);
                contor = new QLabel(QString::number(e->text().size()) + u'/' + QString::number(max), cutie);
                contor->setObjectName(u"contor"_s);
                contor->setStyleSheet(kGriWizard);
            }
            // The limit is read from the editor when the connection is made, after setMaxLength,
            // so the counter and the editor agree. Without a limit the counter is null and only
            // the value is stored.
            connect(e, &QLineEdit::textChanged, this, [this, cheie, contor, max = e->maxLength()](const QString &t) {
                m_campuri.setText(cheie, t);
                if (contor)
                    contor->setText(QString::number(t.size()) + u'/' + QString::number(max));
            });
            l->addWidget(e);
            if (contor)
                l->addWidget(contor, 0, Qt::AlignRight);
        }
        adaugaHint();
        return cutie;
    }
    if (tip == u"dropdown"_s) {
        l->addWidget(_eticheta(eticheta, cutie));
        auto *c = new QComboBox(cutie);
        c->setObjectName(u"dropdown"_s);
        const QList<portofoliu::OptiuneCamp> optiuni = portofoliu::optiuniDropdown(camp);
        const std::optional<QJsonValue> v = m_campuri.valoare(cheie);
        // Stays at -1 when nothing is stored or the stored value is no longer among the options,
        // so the box shows no choice instead of suggesting the first one. Values are compared as
        // text, which lets a stored number match an option written as a string.
        int curent = -1;
        for (qsizetype i = 0; i < optiuni.size(); ++i) {
            c->addItem(optiuni[i].eticheta);
            if (v && json::textForm(*v) == optiuni[i].valoare)
                curent = int(i);
        }
        c->setCurrentIndex(curent);
        connect(c, &QComboBox::activated, this, [this, cheie, optiuni](int i) {
            m_campuri.setValoare(cheie, optiuni.value(i).valoare);
        });
        l->addWidget(c);
        adaugaHint();
        return cutie;
    }
    if (tip == u"multi_select"_s) {
        l->addWidget(_eticheta(eticheta, cutie, true));
        if (const QString limite = portofoliu::limiteMultiSelect(camp); !limite.isEmpty())
            l->addWidget(kit::textSimplu(limite, cutie, kGriWizard));
        if (!hint.isEmpty())
            l->addWidget(kit::textSimplu(hint, cutie, kGriWizard + u"font-style:italic;"_s));
        auto *chipuri = new QWidget(cutie);
        auto *flux = new kit::FlowLayout(chipuri, 6);
        const QJsonArray alese = m_campuri.valoare(cheie).value_or(QJsonArray{}).toArray();
        for (const portofoliu::OptiuneCamp &o : portofoliu::optiuniMultiSelect(camp)) {
            auto *chip = new QPushButton(o.eticheta, chipuri);
            chip->setObjectName(u"chip_"_s + o.valoare);
            chip->setCheckable(true);
            chip->setChecked(alese.contains(QJsonValue(o.valoare)));
            kit::varianta(chip, kit::Varianta::cip);
            // A click has already flipped the button by the time this runs. If the store refuses
            // the change, for example because of a selection limit, the redraw sets the button
            // back from the stored list; after an accepted change it also updates the count below.
            connect(chip, &QPushButton::clicked, this, [this, camp, valoare = o.valoare] {
                if (const auto refuz = m_campuri.comutaOptiune(camp, valoare))
                    _snack(*refuz);
                _deseneaza();
            });
            flux->addWidget(chip);
        }
        l->addWidget(chipuri);
        const int n = int(alese.size());
        l->addWidget(kit::textSimplu(QString::number(n) + u" "_s
                                              + (n == 1 ? u"opțiune selectată"_s : u"opțiuni selectate"_s),
                                          cutie, kGriWizard + u"font-size:11px;"_s, u"numarAlese"_s));
        return cutie;
    }
    if (tip == u"slider"_s) {
        l->addWidget(_eticheta(eticheta, cutie, true));
        const portofoliu::LimiteSlider lim = portofoliu::limiteSlider(camp);
        auto *rand = new QHBoxLayout;
        auto *slider = new QSlider(Qt::Horizontal, cutie);
        slider->setObjectName(u"slider"_s);
        // A schema whose maximum is below its minimum is shown as a single point: limits 5 and 3
        // give the range 5 to 5. The same correction is applied to the label at the right end.
        slider->setRange(lim.min, std::max(lim.min, lim.max));
        // A missing or non-numeric value starts at the minimum, and the result is passed through
        // the limits. The slider is set before the connection below, so this starting value is
        // only displayed and is not written to the field store.
        const int valoare = lim.incadreaza(m_campuri.valoare(cheie).value_or(lim.min).toInt(lim.min));
        slider->setValue(valoare);
        slider->setEnabled(!lim.fix());
        auto *pastila = new QLabel(QString::number(valoare), cutie);
        pastila->setObjectName(u"valoareSlider"_s);
        kit::insigna(pastila, kit::Ton::primar);
        connect(slider, &QSlider::valueChanged, this, [this, cheie, pastila](int v) {
            m_campuri.setValoare(cheie, v);
            pastila->setText(QString::number(v));
        });
        rand->addWidget(kit::textSimplu(QString::number(lim.min), cutie, kGriWizard));
        rand->addWidget(slider, 1);
        rand->addWidget(kit::textSimplu(QString::number(std::max(lim.min, lim.max)), cutie, kGriWizard));
        rand->addWidget(pastila);
        l->addLayout(rand);
        return cutie;
    }
    if (tip == u"boolean"_s) {
        auto *b = new QCheckBox(eticheta, cutie);
        b->setObjectName(u"comutator"_s);
        b->setStyleSheet(u"font-weight:bold;"_s);
        b->setChecked(m_campuri.valoare(cheie).value_or(false).toBool());
        connect(b, &QCheckBox::toggled, this, [this, cheie](bool on) { m_campuri.setValoare(cheie, on); });
        l->addWidget(b);
        adaugaHint();
        return cutie;
    }
    // An information block stores no value. Its text comes from "text" and, if that is empty, from
    // "label".
    if (tip == u"info"_s) {
        QString text = json::text(camp, u"text");
        if (text.isEmpty())
            text = json::text(camp, u"label");
        l->addWidget(kit::notaInfo(text, cutie, kit::Suprafata::info, QColor(0x19, 0x76, 0xD2), u"info"_s));
        return cutie;
    }
    l->addWidget(_buildFileUpload(camp, cutie));
    return cutie;
}

// The look depends on whether the stored value is an object with non-empty "base64". An object
// that holds only a chosen curriculum therefore counts as having no file, and the box keeps its
// orange border and upload button.
QWidget *PortofoliuDocumentWizardDynamic::_buildFileUpload(const QJsonObject &camp, QWidget *parinte)
{
    const QString cheie = portofoliu::cheieCamp(camp);
    const std::optional<QJsonValue> v = m_campuri.valoare(cheie);
    const bool cuFisier = v && v->isObject() && !json::text(v->toObject(), u"base64").isEmpty();
    auto *cutie = new QFrame(parinte);
    cutie->setObjectName(u"cutieFisier"_s);
    // The selector names this frame by its object name so that the border does not spread to the
    // labels inside, which are also frames in Qt.
    cutie->setStyleSheet(cuFisier ? u"QFrame#cutieFisier{border:2px solid #43A047;border-radius:6px;}"_s
                                  : u"QFrame#cutieFisier{border:2px solid #FB8C00;border-radius:6px;}"_s);
    auto *l = new QVBoxLayout(cutie);
    // A check mark in green with a file, an upload mark in orange without one, then the caption.
    auto *antet = new QHBoxLayout;
    auto *semn = new QLabel(cutie);
    semn->setObjectName(u"semnFisier"_s);
    semn->setStyleSheet(u"border:none;"_s);
    semn->setPixmap(cuFisier ? kit::pixmapPictograma(u"check_circle"_s, QColor(0x43A047), 20)
                             : kit::pixmapPictograma(u"upload_file"_s, QColor(0xFB8C00), 20));
    antet->addWidget(semn);
    antet->addWidget(kit::textSimplu(portofoliu::etichetaCamp(camp) + (portofoliu::obligatoriu(camp) ? u" *"_s : QString()),
                                     cutie, u"font-weight:bold;border:none;"_s, u"etichetaFisier"_s),
                     1);
    l->addLayout(antet);
    if (const QString p = json::text(camp, u"placeholder"); !p.isEmpty())
        l->addWidget(kit::textSimplu(p, cutie, kGriWizard + u"font-size:11px;border:none;"_s));
    if (cuFisier) {
        const QJsonObject f = v->toObject();
        // The file on a white line led by a document mark.
        auto *linie = new QFrame(cutie);
        linie->setObjectName(u"linieFisier"_s);
        linie->setStyleSheet(u"QFrame#linieFisier{background:white;border:none;border-radius:4px;}"_s);
        auto *rand = new QHBoxLayout(linie);
        rand->setContentsMargins(6, 2, 2, 2);
        auto *doc = new QLabel(linie);
        doc->setPixmap(kit::pixmapPictograma(u"description"_s, QColor(0x61, 0x61, 0x61), 18));
        rand->addWidget(doc);
        QString nume = json::text(f, u"nume");
        rand->addWidget(kit::textSimplu(
                            (nume.isEmpty() ? u"?"_s : nume) + u"  "_s
                                + QString::number(std::llround(static_cast<double>(f.value(u"marime_bytes"_s).toInteger()) / 1024.0))
                                + u" KB"_s,
                            linie, u"border:none;"_s, u"numeFisier"_s),
                        1);
        auto *sterge = new QToolButton(linie);
        sterge->setObjectName(u"stergeFisier"_s);
        sterge->setIcon(kit::pictograma(u"close"_s, QColor(0xC6, 0x28, 0x28), 18));
        sterge->setAutoRaise(true);
        sterge->setToolTip(u"Înlătură fișier"_s);
        // Removes the whole stored value and redraws, which brings back the empty state. The key
        // is captured by value because the field object belongs to the caller.
        connect(sterge, &QToolButton::clicked, this, [this, cheie] {
            m_campuri.stergeValoare(cheie);
            _deseneaza();
        });
        rand->addWidget(sterge);
        l->addWidget(linie);
    }
    auto *alege = new QPushButton(cuFisier ? u"Schimbă fișier"_s : portofoliu::textButonFisier(camp), cutie);
    alege->setObjectName(u"alegeFisier"_s);
    if (!cuFisier) {
        alege->setIcon(kit::pictograma(u"upload_file"_s, Qt::white, 18));
        kit::butonInCuloare(alege, QColor(0xFB8C00));
    }
    connect(alege, &QPushButton::clicked, this, [this, cheie] { kit::ruleazaFundal(_selecteazaFisier(cheie)); });
    l->addWidget(alege, 0, Qt::AlignLeft);
    return cutie;
}

// Returns a cached picker when field, class and discipline are the same as before, so its state
// survives the redraws. Any change in these three gives another key and a new picker, because a
// picker receives its class and discipline only when it is created.
QWidget *PortofoliuDocumentWizardDynamic::_buildProgramaPicker(const QJsonObject &camp, bool faraRezerva)
{
    const QString cheie = portofoliu::cheieCamp(camp);
    QString clasaText;
    if (m_stare.clasaAleasa) {
        const std::optional<int> n = m_stare.clasaAleasa->numar_clasa;
        // A class number of at least 1 is used as text, otherwise the class name stands in. Class
        // 7 with the discipline "Istorie" gives the identity "programa_7_Istorie"; without a
        // number the name takes the place of the 7.
        clasaText = n && *n >= 1 ? QString::number(*n) : m_stare.clasaAleasa->nume_clasa;
    }
    const QString disciplina = m_stare.disciplinaAleasa ? m_stare.disciplinaAleasa->nume_disciplina : QString();
    const QString identitate = u"programa_"_s + clasaText + u'_' + disciplina;
    const QString cheieCache = cheie + u'|' + identitate;
    const std::optional<QJsonValue> v = m_campuri.valoare(cheie);
    const bool areFisier = v && v->isObject() && !json::text(v->toObject(), u"base64").isEmpty();
    // The fallback file box shows the field's value as it is now.
    const auto rezerva = [&](QWidget *cutie) {
        if (!cutie)
            return;
        kit::goleste(cutie->layout());
        cutie->layout()->addWidget(_buildFileUpload(camp, cutie));
    };
    // The entry is a guarded pointer, so a picker destroyed elsewhere reads as null and falls
    // through to a new one. A reused picker keeps its own state, but its fallback box and its file
    // flag are brought up to date first.
    if (QPointer<ProgramaPicker> p = m_pickere.value(cheieCache)) {
        if (!faraRezerva) {
            rezerva(m_rezerve.value(cheie));
            p->setAreFisierRezerva(areFisier);
        }
        return p;
    }
    // Another class or discipline: a fresh picker.
    for (auto it = m_pickere.begin(); it != m_pickere.end();) {
        // The separator is part of the comparison, so removing the pickers of field "plan" leaves
        // those of "plan_anual" alone. The iterator returned by erase must be used, as the old one
        // is no longer valid.
        if (it.key().startsWith(cheie + u'|')) {
            if (it.value())
                it.value()->deleteLater();
            it = m_pickere.erase(it);
        } else {
            ++it;
        }
    }
    ProgramaPicker::Intrari in;
    in.disciplina = disciplina;
    in.clasaText = clasaText;
    // Only an object with a present "programa_id" is passed as the picker's starting choice. An
    // uploaded file shares the same key in m_campuri but has no such member, so it is reported
    // through the file flag instead.
    if (v && v->isObject() && v->toObject().contains(u"programa_id"_s) && !json::isAbsent(v->toObject().value(u"programa_id"_s)))
        in.valoare = v->toObject();
    // A choice replaces whatever the field held, including an uploaded file, because both live
    // under one key; clearing the choice removes the value. No redraw follows here, in contrast to
    // the fallback file below, whose box has to be rebuilt to show the new name.
    in.onChanged = [this, cheie](const std::optional<QJsonObject> &ales) {
        if (ales)
            m_campuri.setValoare(cheie, *ales);
        else
            m_campuri.stergeValoare(cheie);
    };
    in.faraRezerva = faraRezerva;
    if (!faraRezerva) {
        in.areFisierRezerva = areFisier;
        auto *cutie = new QWidget;
        auto *l = new QVBoxLayout(cutie);
        l->setContentsMargins(0, 0, 0, 0);
        // The box is remembered by field so that a later redraw can refresh it while the picker
        // that holds it is reused.
        m_rezerve.insert(cheie, cutie);
        rezerva(cutie);
        in.incarcareRezerva = cutie;
        in.onFisierRezerva = [this, cheie](const QJsonObject &fisier) {
            m_campuri.setValoare(cheie, fisier);
            _deseneaza();
        };
    }
    auto *picker = new ProgramaPicker(std::move(in));
    picker->setObjectName(u"picker_"_s + cheie);
    m_pickere.insert(cheieCache, picker);
    return picker;
}

// Reads the summary from the same state that _genereaza sends, so what is shown matches the
// current answers. The rows are rebuilt each time the step is drawn and cannot be edited here.
QWidget *PortofoliuDocumentWizardDynamic::_pasFinal()
{
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(antetPasWizard(u"Recapitulare și finalizare"_s, pagina));
    auto *grila = new QVBoxLayout;
    const auto rand = [&](const QString &eticheta, const QString &valoare) {
        auto *r = new QHBoxLayout;
        auto *e = kit::textSimplu(eticheta + u":"_s, pagina, kGriWizard);
        e->setFixedWidth(200);
        r->addWidget(e, 0, Qt::AlignTop);
        r->addWidget(kit::textSimplu(valoare, pagina, QString(), u"valoareSumar"_s), 1);
        grila->addLayout(r);
    };
    const portofoliu::SchemaWizard &s = schema();
    if (m_stare.clasaAleasa)
        rand(u"Clasa"_s, m_stare.clasaAleasa->nume_clasa);
    if (s.necesitaElev && m_stare.elevAles)
        rand(u"Elev"_s, m_stare.elevAles->displayName());
    if (m_stare.disciplinaAleasa)
        rand(u"Disciplina"_s, m_stare.disciplinaAleasa->nume_disciplina);
    if (s.necesitaPerioada)
        rand(u"Perioada"_s, portofoliu::etichetaPerioada(m_stare.perioadaAleasa));
    for (const portofoliu::PasAditional &p : s.pasi) {
        grila->addWidget(kit::textSimplu(p.titluDat, pagina, u"color:#3F51B5;font-weight:bold;"_s));
        for (const QJsonObject &c : p.campuri) {
            const QString text = m_campuri._formateazaValSumar(c);
            // Fields without a printable value are left out of the summary, while the step's title
            // stays even if all its fields are empty.
            if (!text.isEmpty())
                rand(portofoliu::etichetaCamp(c), text);
        }
    }
    l->addLayout(grila);
    auto *linie = new QFrame(pagina);
    linie->setFrameShape(QFrame::HLine);
    l->addWidget(linie);
    l->addWidget(_eticheta(s.contextLabel + (s.contextObligatoriu ? u" *"_s : QString()), pagina));
    // The text is copied to the state on every keystroke because starting the generation redraws
    // this page; without that, the text would be lost and _genereaza would validate an old one.
    auto *context = new QPlainTextEdit(m_stare.textContext, pagina);
    context->setObjectName(u"context"_s);
    context->setMaximumHeight(80);
    connect(context, &QPlainTextEdit::textChanged, this,
            [this, context] { m_stare.textContext = context->toPlainText(); });
    l->addWidget(context);
    l->addStretch();
    return pagina;
}

// Called by _deseneaza only when a result is present, as the optional is dereferenced without a
// check. The reference is used only while the page is built; the buttons capture their own copies
// of the addresses.
QWidget *PortofoliuDocumentWizardDynamic::_buildRezultat()
{
    const QJsonObject &r = *m_stare.rezultat;
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"rezultat"_s);
    auto *l = new QVBoxLayout(pagina);
    l->addStretch();
    // "cale_pdf" is preferred and "url" is used when it is missing or empty. Each value is tested
    // for absence before it is read as text.
    QString adresa = json::isAbsent(r.value(u"cale_pdf"_s)) ? QString() : json::text(r, u"cale_pdf");
    if (adresa.isEmpty() && !json::isAbsent(r.value(u"url"_s)))
        adresa = json::text(r, u"url");
    const QString html = json::isAbsent(r.value(u"cale_html"_s)) ? QString() : json::text(r, u"cale_html");
    // Success needs either a document id or an address. An answer with only "id_doc" shows the
    // green mark and the success title, but neither the note about the saved document nor the
    // button for the PDF, as both depend on the address.
    const bool succes = r.contains(u"id_doc"_s) || !adresa.isEmpty();
    auto *semn = new QLabel(pagina);
    semn->setPixmap(kit::pixmapPictograma(succes ? u"check_circle"_s : u"warning"_s,
                                          succes ? kit::kVerde : QColor(0xFB, 0x8C, 0x00), 64));
    l->addWidget(semn, 0, Qt::AlignHCenter);
    auto *titlu = kit::textSimplu(succes ? u"Document generat cu succes!"_s : u"Generare terminată"_s, pagina,
                                       u"font-size:18px;font-weight:bold;"_s, u"titluRezultat"_s);
    titlu->setAlignment(Qt::AlignHCenter);
    l->addWidget(titlu);
    if (r.contains(u"titlu"_s)) {
        auto *t = kit::textSimplu(json::text(r, u"titlu"), pagina, kGriWizard, u"titluDocument"_s);
        t->setAlignment(Qt::AlignHCenter);
        l->addWidget(t);
    }
    if (!adresa.isEmpty()) {
        l->addWidget(notaWizard(u"Documentul este salvat în portofoliul tău.\nÎl găsești în lista „Documentele mele\" "
                                u"din ecranul Portofoliu."_s,
                                kit::Suprafata::succes, u"notaSalvat"_s, pagina));
        if (!html.isEmpty())
            l->addWidget(notaWizard(u"Versiune editabilă disponibilă\nApasă „Editează în browser\" → poți clic-edita orice "
                                    u"text direct în pagină. La final apasă „Salvează ca PDF (Print)\" în browser → alegi "
                                    u"destinația „Save as PDF\" pentru fișier final personalizat."_s,
                                    kit::Suprafata::avertisment, u"notaEditabil"_s, pagina));
    }
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    auto *inapoi = new QPushButton(u"Înapoi la portofoliu"_s, pagina);
    inapoi->setObjectName(u"inapoiPortofoliu"_s);
    // Closes the page with true, which gives whoever opened the wizard a result to act on.
    connect(inapoi, &QPushButton::clicked, this, [this] { kit::inchidePagina(this, true); });
    butoane->addWidget(inapoi);
    if (!adresa.isEmpty()) {
        auto *pdf = new QPushButton(u"Deschide PDF"_s, pagina);
        pdf->setObjectName(u"deschidePdf"_s);
        connect(pdf, &QPushButton::clicked, this, [this, adresa] { _deschideAdresa(adresa); });
        butoane->addWidget(pdf);
    }
    // The edit button depends only on the HTML address, so it can appear without the PDF button,
    // whereas the explanatory note above needs both addresses.
    if (!html.isEmpty()) {
        auto *edit = new QPushButton(u"Editează în browser"_s, pagina);
        edit->setObjectName(u"editeaza"_s);
        kit::butonInCuloare(edit, QColor(0xFB8C00));
        connect(edit, &QPushButton::clicked, this, [this, html] { _deschideAdresa(html); });
        butoane->addWidget(edit);
    }
    butoane->addStretch();
    l->addLayout(butoane);
    l->addStretch();
    return pagina;
}
