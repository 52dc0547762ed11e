/*
 * Lets the user settle which syllabus applies to a class: by searching, picking a prepared one,
 * having an official one prepared, or uploading a PDF. User actions start coroutines that write
 * progress, results and errors into m_stare, then call _deseneaza, which shows either the search
 * box or the chosen box depending on m_intrari.valoare. Picks, finished additions and finished
 * uploads meet in _alege, which stores the record and reports it through onChanged. The widget may
 * be destroyed while a coroutine waits, so each one holds a QPointer and tests it after a co_await
 * before touching members.
 */
#include "screens/portofoliu/programa_picker.h"

#include "core/adrese_web.h"
#include "foundation/api_errors.h"
#include "core/descarcare_pdf.h"
#include "foundation/json_util.h"
#include "core/portofoliu/programa_picker_logic.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/alege_fisier.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kPickerNecitit = u"Fișierul nu a putut fi citit. Alege din nou PDF-ul programei."_s;
const QString kPickerNedeschis = u"Fișierul nu a putut fi deschis. Alege din nou PDF-ul programei."_s;
const QString kPickerPdfNedeschis = u"PDF-ul nu a putut fi deschis acum. Reîncearcă peste câteva minute."_s;
const QString kPickerGri = u"color:#616161;font-size:11px;"_s;

// A full-width line of text; an error is red, any other notice amber. Running work gets a
// small turning ring in front.
QFrame *anuntPicker(const QString &text, bool eroare, bool inLucru, const QString &nume, QWidget *parent)
{
    auto *cutie = new QFrame(parent);
    cutie->setObjectName(nume);
    kit::suprafata(cutie, eroare ? kit::Suprafata::eroare : kit::Suprafata::avertisment);
    auto *rand = new QHBoxLayout(cutie);
    rand->setContentsMargins(10, 6, 10, 6);
    if (inLucru)
        rand->addWidget(new kit::InelProgres(16, QColor(0xF5, 0x7C, 0x00), cutie));
    // The label's object name must stay "text": _deseneazaCautare finds the label of the m_negasit
    // notice by that name to fill in its sentence.
    auto *eticheta = kit::textSimplu(text, cutie, u"font-size:12.5pt;border:none;background:transparent;"_s,
                                          u"text"_s);
    rand->addWidget(eticheta, 1);
    return cutie;
}

// With umplut set, culoare becomes the background and the icon turns white; otherwise culoare
// paints text, border and icon on an outlined button. Both styles have their own grey look for the
// disabled state.
QPushButton *butonPicker(const QString &text, const QString &icon, const QString &culoare, bool umplut,
                         const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    const QColor c(culoare);
    b->setIcon(kit::pictograma(icon, umplut ? QColor(Qt::white) : c, 16));
    // Adjacent literals are joined before arg runs, so one argument fills every %1 in the sheet,
    // including both places in the outlined variant.
    b->setStyleSheet(umplut ? u"QPushButton{background:%1;color:white;border-radius:4px;padding:4px 10px;}"
                              u"QPushButton:disabled{background:#BDBDBD;}"_s.arg(culoare)
                            : u"QPushButton{color:%1;border:1px solid %1;border-radius:4px;padding:4px 10px;}"
                              u"QPushButton:disabled{color:#9E9E9E;border-color:#BDBDBD;}"_s.arg(culoare));
    return b;
}

// A prepared syllabus as the refusals name it: its title, else its label.
QString titluProgramaPicker(const QJsonObject &programa)
{
    const QString titlu = programa.value(u"titlu"_s).toString();
    return titlu.isEmpty() ? programa.value(u"eticheta"_s).toString() : titlu;
}

} // namespace

// Builds both boxes and the lasting widgets once; later changes only go through _deseneaza. The
// intrari parameter has been moved from by the time the body runs, so the body must read
// m_intrari.
ProgramaPicker::ProgramaPicker(Intrari intrari, QWidget *parent) : QWidget(parent), m_intrari(std::move(intrari))
{
    // m_dialoguriSistem owns the dialogs object, while the rest of the code reaches it through the
    // plain pointer m_dialoguri. The owner therefore has to live as long as that pointer is used.
    m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialoguri = m_dialoguriSistem.get();
    // The class arrives as free text and is reduced here to the form that niveluri() is searched
    // for. An empty result is treated everywhere below as no class chosen.
    m_stare.clasa = programa_picker::_clasaDinText(m_intrari.clasaText);

    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);

    m_cutieCautare = new QFrame(this);
    m_cutieCautare->setObjectName(u"cutieCautare"_s);
    kit::suprafata(m_cutieCautare, kit::Suprafata::avertisment);
    auto *cautare = new QVBoxLayout(m_cutieCautare);
    cautare->setContentsMargins(12, 10, 12, 10);
    auto *antet = new QHBoxLayout;
    auto *carte = new QLabel(m_cutieCautare);
    carte->setPixmap(kit::pixmapPictograma(u"menu_book"_s, QColor(0xEF, 0x6C, 0x00), 20));
    antet->addWidget(carte);
    antet->addWidget(kit::textSimplu(u"Programa disciplinei *"_s, m_cutieCautare, u"font-weight:bold;"_s), 1);
    cautare->addLayout(antet);
    cautare->addWidget(kit::textSimplu(
        u"Alege programa oficială a disciplinei pentru clasa ta. Competențele și conținuturile se iau din ea."_s,
        m_cutieCautare, kPickerGri));

    auto *rand = new QHBoxLayout;
    rand->addWidget(new QLabel(u"Clasa"_s, m_cutieCautare));
    m_clasa = new QComboBox(m_cutieCautare);
    m_clasa->setObjectName(u"clasa"_s);
    for (const QString &nivel : programa_picker::niveluri())
        m_clasa->addItem(programa_picker::afisareNivel(nivel), nivel);
    // A class missing from niveluri() gives index -1, which leaves the combo box with nothing
    // selected.
    m_clasa->setCurrentIndex(programa_picker::niveluri().indexOf(m_stare.clasa));
    // activated fires only when the user picks an entry, unlike currentIndexChanged. The
    // setCurrentIndex calls here and in _deseneazaCautare therefore never start a search by
    // themselves.
    connect(m_clasa, &QComboBox::activated, this, &ProgramaPicker::_alegeClasa);
    rand->addWidget(m_clasa);
    rand->addWidget(new QLabel(u"Disciplina"_s, m_cutieCautare));
    m_disciplina = new QLineEdit(m_intrari.disciplina, m_cutieCautare);
    m_disciplina->setObjectName(u"disciplina"_s);
    connect(m_disciplina, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_cautaPrograme()); });
    rand->addWidget(m_disciplina, 1);
    m_cauta = butonPicker(u"Caută"_s, u"search"_s, u"#EF6C00"_s, true, u"cauta"_s, m_cutieCautare);
    connect(m_cauta, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_cautaPrograme()); });
    rand->addWidget(m_cauta);
    cautare->addLayout(rand);

    // Holds only short-lived notices and is emptied at every redraw, so nothing that must keep its
    // state belongs in it. m_dinamicJos plays the same part below the upload button.
    m_dinamic = new QVBoxLayout;
    cautare->addLayout(m_dinamic);
    // The two lists stay across redraws (a job's every step redraws): the keyboard's row and
    // the scroll position stay with them.
    m_titluBiblioteca = kit::textSimplu(u"Programe gata de folosit"_s, m_cutieCautare, u"font-weight:bold;"_s,
                                        u"titluBiblioteca"_s);
    cautare->addWidget(m_titluBiblioteca);
    m_listaBiblioteca = new kit::ListaCarduri(m_cutieCautare);
    m_listaBiblioteca->setObjectName(u"listaBiblioteca"_s);
    m_listaBiblioteca->setAccessibleName(u"Programe gata de folosit"_s);
    // This list takes its height from its rows, whereas the official list gets a capped height
    // computed in _deseneazaCautare.
    m_listaBiblioteca->setInaltimeDupaRanduri(true);
    cautare->addWidget(m_listaBiblioteca);
    m_titluOficiale = kit::textSimplu(QString(), m_cutieCautare, u"font-weight:bold;"_s, u"titluOficiale"_s);
    cautare->addWidget(m_titluOficiale);
    m_listaOficiala = new kit::ListaCarduri(m_cutieCautare);
    m_listaOficiala->setObjectName(u"listaOficiala"_s);
    m_listaOficiala->setAccessibleName(u"Lista oficială a programelor"_s);
    cautare->addWidget(m_listaOficiala);
    m_hintOficiale = kit::textSimplu(
        u"„Vezi PDF-ul” deschide programa de pe site-ul oficial. „Adaugă” o pregătește o singură dată "
        u"(2–5 minute); apoi o alegi direct la orice planificare."_s,
        m_cutieCautare, kPickerGri);
    cautare->addWidget(m_hintOficiale);
    for (kit::ListaCarduri *lista : {m_listaBiblioteca, m_listaOficiala}) {
        // As tall as their rows, the box's spare height going below them rather than inside.
        lista->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        // Captured by value in the lambdas below, because the loop variable is gone by the time a
        // signal arrives.
        const bool oficial = lista == m_listaOficiala;
        // A click, Enter or a double click on a row presses its action; the menu key offers both.
        connect(lista, &kit::ListaCarduri::deschide, this,
                [this, oficial](int rand) { _actiuneRand(oficial, rand, QString()); });
        connect(lista, &kit::ListaCarduri::actiune, this,
                [this, oficial](int rand, const QString &cheie) { _actiuneRand(oficial, rand, cheie); });
    }
    // Created once with empty text and hidden; _deseneazaCautare writes the sentence when a search
    // has found nothing.
    m_negasit = anuntPicker(QString(), false, false, u"negasit"_s, m_cutieCautare);
    m_negasit->hide();
    cautare->addWidget(m_negasit);

    m_sectiuneRezerva = new QWidget(m_cutieCautare);
    auto *rezerva = new QVBoxLayout(m_sectiuneRezerva);
    rezerva->setContentsMargins(0, 0, 0, 0);
    auto *linie = new QFrame(m_sectiuneRezerva);
    linie->setFrameShape(QFrame::HLine);
    rezerva->addWidget(linie);
    // The caller's fallback widget is optional. Adding it to this layout makes it a child of
    // m_sectiuneRezerva, so it is destroyed together with the picker.
    if (m_intrari.incarcareRezerva)
        rezerva->addWidget(m_intrari.incarcareRezerva);
    cautare->addWidget(m_sectiuneRezerva);
    m_incarca = new QPushButton(u"Programa mea nu e în listă (opțional / CDȘ) — încarc PDF-ul"_s, m_cutieCautare);
    m_incarca->setObjectName(u"incarcaPdf"_s);
    m_incarca->setFlat(true);
    m_incarca->setIcon(kit::pictograma(u"upload_file"_s, QColor(0xEF, 0x6C, 0x00), 16));
    kit::ton(m_incarca, kit::Ton::avertisment);
    m_incarca->setStyleSheet(u"QPushButton{text-align:left;}"_s);
    connect(m_incarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarcaPdf()); });
    cautare->addWidget(m_incarca);
    m_hintIncarca = kit::textSimplu(
        u"PDF-ul se citește o singură dată și rămâne în bibliotecă: data viitoare îl alegi direct din listă."_s,
        m_cutieCautare, kPickerGri);
    cautare->addWidget(m_hintIncarca);
    m_dinamicJos = new QVBoxLayout;
    cautare->addLayout(m_dinamicJos);
    radacina->addWidget(m_cutieCautare);

    m_cutieAleasa = new QFrame(this);
    m_cutieAleasa->setObjectName(u"cutieAleasa"_s);
    kit::suprafata(m_cutieAleasa, kit::Suprafata::succes);
    m_aleasa = new QVBoxLayout(m_cutieAleasa);
    m_aleasa->setContentsMargins(12, 10, 12, 10);
    radacina->addWidget(m_cutieAleasa);

    // Has to come last, since drawing touches widgets from both boxes.
    _deseneaza();
}

ProgramaPicker::~ProgramaPicker()
{
    // Closing stops the polling; the server's job goes on and shows in the library later.
    m_anulare.anuleaza();
}

QString ProgramaPicker::disciplinaText() const
{
    return m_disciplina->text().trimmed();
}

// Switches the search box between the fallback section and the upload button; the choice itself is
// made in _deseneazaCautare.
void ProgramaPicker::setAreFisierRezerva(bool are)
{
    m_intrari.areFisierRezerva = are;
    _deseneaza();
}

// Starts the first search when the picker appears, provided nothing is chosen yet and both class
// and subject are known. m_aratat limits this to the first showing, so hiding and showing the
// widget again does not repeat the request.
void ProgramaPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_aratat)
        return;
    m_aratat = true;
    if (!m_intrari.valoare && !disciplinaText().isEmpty() && !m_stare.clasa.isEmpty())
        kit::ruleazaFundal(_cautaPrograme());
}

void ProgramaPicker::_alegeClasa(int index)
{
    // value() returns an empty string for an index outside the list, which the test below takes as
    // no class and so skips the search.
    m_stare.clasa = programa_picker::niveluri().value(index);
    _deseneaza();
    if (!m_stare.clasa.isEmpty())
        kit::ruleazaFundal(_cautaPrograme());
}

// ---- operations

QCoro::Task<> ProgramaPicker::_cautaPrograme()
{
    // Searching is refused while ocupat() holds, but a search already running is no obstacle: a
    // second call simply supersedes it.
    if (m_stare.ocupat())
        co_return;
    if (m_stare.clasa.isEmpty()) {
        m_stare.mesaj = u"Alege clasa pentru care faci planificarea."_s;
        _deseneaza();
        co_return;
    }
    // The coroutine can outlive the widget. Once viu is null, no member may be read or written,
    // not even to clear the busy flags.
    QPointer<ProgramaPicker> viu(this);
    const QString clasa = m_stare.clasa;
    // Class and subject are copied before the wait, so the details text below describes the
    // request that was sent even if the fields change meanwhile.
    const QString disciplina = disciplinaText();
    // A new class while a search runs starts over: only the latest search's reply is shown.
    const int nr = m_cautari.urmatoarea();
    m_stare.cautare = true;
    m_stare.mesaj.reset();
    _deseneaza();
    try {
        const QJsonObject raspuns = co_await portofoliuApiProvider()->programeCauta(clasa, disciplina);
        if (!viu || !m_cautari.eUltima(nr))
            co_return;
        // A missing or non-array key yields an empty list. An element that is not an object still
        // becomes a row, holding an empty object.
        const auto lista = [&](const QString &cheie) {
            QList<QJsonObject> randuri;
            for (const QJsonValue &v : raspuns.value(cheie).toArray())
                randuri.append(v.toObject());
            return randuri;
        };
        m_stare.biblioteca = lista(u"biblioteca"_s);
        m_stare.oficiale = lista(u"oficiale"_s);
        m_stare.largit = raspuns.value(u"largit"_s).toBool();
    } catch (...) {
        // A late failure of a superseded search is dropped too. With search 1 running and a class
        // change starting search 2, an error from 1 leaves message, lists and ring alone; search 2
        // clears the ring when it ends.
        if (!viu || !m_cautari.eUltima(nr))
            co_return;
        const QString text = mesajEroare(std::current_exception());
        m_stare.mesaj = programa_picker::mesajCautareEsuata(text);
        // Records both the class text as received and the class derived from it, so a mismatch
        // between the two can be seen in the details dialog.
        m_stare.detalii = u"clasa="_s + m_intrari.clasaText + u" → "_s + clasa + u"; disciplina="_s + disciplina
                          + u"\n"_s + text;
    }
    // Set after a failure as well: it means a search has ended, not that it succeeded. The
    // "nothing found" notice therefore also checks that there is no message, and _schimba uses the
    // flag to decide whether to search.
    m_stare.cautat = true;
    m_stare.cautare = false;
    _deseneaza();
}

// Makes the progress callback handed to the add and upload jobs. It carries a QPointer rather than
// a bare this, so a step reported after the widget is gone does nothing.
PortofoliuApiService::Pas ProgramaPicker::_pasJob()
{
    return [viu = QPointer<ProgramaPicker>(this)](const QString &pas) {
        if (!viu)
            return;
        viu->m_stare.pas = pas;
        viu->_deseneaza();
    };
}

// Handles every main action on an official row, including rows already marked as prepared. The row
// is taken by value so the coroutine's frame owns it across the wait, even if the lists are
// replaced.
QCoro::Task<> ProgramaPicker::_adauga(QJsonObject rand)
{
    if (m_stare.ocupat())
        co_return;
    QPointer<ProgramaPicker> viu(this);
    // Kept in the same text form that _card builds, because the two are compared to decide which
    // row shows the ring.
    const QString id = json::textForm(rand.value(u"id"_s));
    m_stare.idInLucru = id;
    // A row with a positive id_programa starts with an empty step, and the notice then falls back
    // to its general "being prepared" text. Other rows start with the step about fetching from the
    // official site.
    m_stare.pas = rand.value(u"id_programa"_s).toInt() > 0 ? QString() : u"Aduc programa de pe site-ul oficial…"_s;
    m_stare.mesaj.reset();
    // Renewed before each job, so that the destructor's cancel applies to the job started last.
    m_anulare = AnulareJob();
    _deseneaza();
    try {
        const QJsonObject job =
            co_await portofoliuApiProvider()->programeAdauga(id, m_stare.clasa, _pasJob(), m_anulare);
        if (!viu)
            co_return;
        const QJsonObject programa = job.value(u"programa"_s).toObject();
        // A reply without acopera_clasa counts as covering the class; only an explicit false leads
        // to the refusal.
        if (!job.value(u"acopera_clasa"_s).toBool(true)) {
            const QString titlu = titluProgramaPicker(programa);
            m_stare.mesaj =
                u"Programa de pe rândul ales („"_s + titlu + u"”) nu acoperă clasa ta. Alege alt rând din listă."_s;
        } else {
            _alege(programa);
        }
    } catch (const JobAnulat &) {
    } catch (...) {
        if (!viu)
            co_return;
        m_stare.mesaj = mesajEroare(std::current_exception());
    }
    // A cancelled job arrives here through the empty handler above, without a message. If the
    // cancel came from the destructor, viu is null and the cleanup below must not run.
    if (!viu)
        co_return;
    // _alege has already redrawn while the row still counted as in progress, so the marks are
    // cleared and everything is drawn once more.
    m_stare.idInLucru.reset();
    m_stare.pas.clear();
    _deseneaza();
}

// Picks a PDF, checks its size, sends it and then waits for the job like _adauga does. If the
// request or job throws, the file is kept in m_stare.fisierRezerva so it can still be offered for
// this one plan.
QCoro::Task<> ProgramaPicker::_incarcaPdf()
{
    if (m_stare.ocupat())
        co_return;
    QPointer<ProgramaPicker> viu(this);
    // Filled by the file picker through the pointer passed below. As a local of the coroutine it
    // stays valid for the whole wait.
    QString refuz;
    // The size from the file system first: nothing over the limit is read whole.
    const kit::RefuzMetadate dupaMarime = [](const QString &, qint64 marime) -> std::optional<QString> {
        if (marime <= 0)
            return kPickerNecitit;
        // The limit itself is still accepted; only a size above it is refused.
        if (marime > programa_picker::kMaxPdfProgramaOcteti)
            return programa_picker::mesajPdfPreaMare(marime);
        return std::nullopt;
    };
    const QStringList filtre{u"PDF (*.pdf)"_s};
    const auto fisier = co_await kit::alegeFisierAsteptat(this, *m_dialoguri, u"Alege PDF-ul programei"_s,
                                                          filtre, dupaMarime, {}, &refuz,
                                                          kPickerNedeschis);
    if (!viu)
        co_return;
    if (!fisier) {
        // No file together with an empty refuz means there is nothing to report, so the picker
        // stays as it was. Otherwise the reason is shown as a message.
        if (!refuz.isEmpty()) {
            m_stare.mesaj = refuz;
            _deseneaza();
        }
        co_return;
    }
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. The text is about a third
    // larger than the file: every 3 bytes become 4 characters.
    const QString base64 = QString::fromLatin1(fisier->bytes.toBase64());
    // Prepared before the request so that the error path can keep it. Its base64 is the same text
    // that is sent.
    const QJsonObject inregistrare{{u"nume"_s, fisier->nume},
                                   {u"mime"_s, u"application/pdf"_s},
                                   {u"marime_bytes"_s, fisier->marime},
                                   {u"base64"_s, base64}};
    m_stare.incarcare = true;
    m_stare.pas = u"Citesc programa încărcată (2–5 minute)…"_s;
    m_stare.mesaj.reset();
    m_stare.fisierRezerva.reset();
    m_anulare = AnulareJob();
    _deseneaza();
    try {
        const QJsonObject job = co_await portofoliuApiProvider()->programeIncarca(base64, m_stare.clasa, fisier->nume,
                                                                                  _pasJob(), m_anulare);
        if (!viu)
            co_return;
        const QJsonObject programa = job.value(u"programa"_s).toObject();
        // This refusal does not set fisierRezerva: the syllabus was read, only for other classes,
        // whose names are listed in the message.
        if (!job.value(u"acopera_clasa"_s).toBool(true)) {
            const QString titlu = titluProgramaPicker(programa);
            QStringList clase;
            for (const QJsonValue &c : programa.value(u"clase"_s).toArray())
                clase.append(json::textForm(c));
            m_stare.mesaj = u"Programa încărcată („"_s + titlu + u"”) e pentru clasele "_s + clase.join(u", "_s)
                            + u", nu pentru clasa "_s + m_stare.clasa
                            + u". A rămas în bibliotecă; pentru clasa ta alege programa potrivită."_s;
        } else {
            _alege(programa, u"Programa a fost citită și păstrată în bibliotecă. Data viitoare o găsești direct "
                             u"în listă, fără s-o mai încarci."_s);
        }
    } catch (const JobAnulat &) {
    } catch (...) {
        if (!viu)
            co_return;
        m_stare.mesaj = mesajEroare(std::current_exception());
        // Only this path makes the file available to the "use for this plan only" button in
        // _mesajSiDetalii.
        m_stare.fisierRezerva = inregistrare;
    }
    if (!viu)
        co_return;
    m_stare.incarcare = false;
    m_stare.pas.clear();
    _deseneaza();
}

// Opens a syllabus PDF by web address or, failing that, from content fetched by idPrograma. cheie
// marks the button that shows the ring: "ales" for the chosen one, otherwise "o" or "b" followed
// by the row's id. Parameters are by value because they are used after the wait.
QCoro::Task<> ProgramaPicker::_vezi(QString cheie, QString adresa, int idPrograma)
{
    // One PDF at a time across the whole picker. This guard is separate from ocupat(), so a PDF
    // can be opened while a syllabus is being prepared.
    if (m_stare.pdfInLucru)
        co_return;
    QPointer<ProgramaPicker> viu(this);
    m_stare.pdfInLucru = cheie;
    _deseneaza();
    try {
        bool deschis = false;
        bool gata = false;
        QString nedeschis = kPickerPdfNedeschis;
        // The server is asked only when there is no address and the id is at least 1. Official
        // rows pass 0, so they rely on their own address alone.
        if (adresa.isEmpty() && idPrograma >= 1) {
            const QJsonObject raspuns = co_await portofoliuApiProvider()->programePdf(idPrograma);
            if (!viu)
                co_return;
            adresa = json::textForm(raspuns.value(u"url"_s));
            const QString base64 = json::textForm(raspuns.value(u"base64"_s));
            // An address in the reply wins; the embedded content is used only when the address is
            // empty.
            if (adresa.isEmpty() && !base64.isEmpty()) {
                // Marks the reply as handled here whatever the bytes turn out to be, which skips
                // the web address step. Content without the PDF signature leaves deschis false and
                // ends in the general message.
                gata = true;
                const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
                // Only a PDF is handed to the default application.
                if (bytes.startsWith("%PDF-")) {
                    const QString cale = QDir(descarcare_pdf::folderTemporar())
                                             .filePath(programa_picker::numeFisierPdf(
                                                 json::textForm(raspuns.value(u"nume"_s))));
                    platform::saveToFile(cale, bytes);
                    deschis = platform::openFileWithDefaultHandler(cale);
                    // A written file that no program took is named where it lies.
                    nedeschis = platform::notOpenedMessage(cale);
                }
            }
        }
        if (!gata) {
            // An address that adresaWeb turns down gives no value, and the short-circuit then
            // keeps the opener from being called.
            const std::optional<QUrl> url = adrese_web::adresaWeb(adresa);
            deschis = url && platform::openWithDefaultHandler(*url);
        }
        if (!deschis)
            m_stare.mesaj = nedeschis;
    } catch (...) {
        if (!viu)
            co_return;
        const QString text = mesajEroare(std::current_exception());
        // An error text of up to 170 characters is shown as it is; from 171 on, the fixed short
        // sentence replaces it.
        m_stare.mesaj = text.size() < 171 ? text : kPickerPdfNedeschis;
    }
    m_stare.pdfInLucru.reset();
    _deseneaza();
}

// The single place where a choice is made. Old errors and any kept upload are dropped, since they
// no longer matter once a syllabus is chosen. The callback must leave the picker alive, because
// the redraw follows it.
void ProgramaPicker::_alege(const QJsonObject &programa, const std::optional<QString> &nota)
{
    const QJsonObject ales = programa_picker::inregistrareAleasa(programa, nota);
    // Stored before onChanged runs, so code called from there already finds the picker in its
    // chosen state.
    m_intrari.valoare = ales;
    m_stare.mesaj.reset();
    m_stare.fisierRezerva.reset();
    if (m_intrari.onChanged)
        m_intrari.onChanged(ales);
    _deseneaza();
}

// Withdraws the choice, tells the owner with an empty value and returns to the search box.
void ProgramaPicker::_schimba()
{
    m_intrari.valoare.reset();
    if (m_intrari.onChanged)
        m_intrari.onChanged(std::nullopt);
    _deseneaza();
    // A picker that opened with a syllabus already chosen skipped the search in showEvent, so its
    // first one starts here. After an ended search the lists already held are shown again.
    if (!m_stare.cautat)
        kit::ruleazaFundal(_cautaPrograme());
}

// ---- drawing

void ProgramaPicker::_deseneaza()
{
    // Exactly one of the two boxes is visible, and only that one is refreshed.
    const bool ales = m_intrari.valoare.has_value();
    m_cutieCautare->setVisible(!ales);
    m_cutieAleasa->setVisible(ales);
    if (ales)
        _deseneazaAleasa();
    else
        _deseneazaCautare();
    Q_EMIT redesenat();
}

// Brings the lasting widgets in line with m_stare and rebuilds the notices. It may run at every
// progress step, so it must not recreate the lists or the input fields.
void ProgramaPicker::_deseneazaCautare()
{
    const bool ocupat = m_stare.ocupat();
    // The fields depend on ocupat() alone and stay usable during a search, which is what lets a
    // new class replace the search in progress.
    m_clasa->setEnabled(!ocupat);
    m_disciplina->setEnabled(!ocupat);
    m_cauta->setEnabled(!ocupat && !m_stare.cautare);
    kit::inelInButon(m_cauta, m_stare.cautare, 14, Qt::white);
    if (m_clasa->currentIndex() != programa_picker::niveluri().indexOf(m_stare.clasa))
        m_clasa->setCurrentIndex(programa_picker::niveluri().indexOf(m_stare.clasa));

    kit::goleste(m_dinamic);
    if (m_stare.idInLucru) {
        m_dinamic->addWidget(anuntPicker(m_stare.pas.isEmpty() ? u"Se pregătește programa…"_s : m_stare.pas, false,
                                         true, u"anuntPas"_s, m_cutieCautare));
    }
    QList<kit::RandCard> biblioteca;
    for (const QJsonObject &rand : std::as_const(m_stare.biblioteca))
        biblioteca.append(_card(rand, false));
    // The emptiness checks come before std::move, after which the local list can no longer be
    // relied on. The official list below follows the same order.
    m_titluBiblioteca->setVisible(!biblioteca.isEmpty());
    m_listaBiblioteca->setVisible(!biblioteca.isEmpty());
    m_listaBiblioteca->setRanduri(std::move(biblioteca));
    QList<kit::RandCard> oficiale;
    for (const QJsonObject &rand : std::as_const(m_stare.oficiale))
        oficiale.append(_card(rand, true));
    m_titluOficiale->setText(m_stare.largit
                                 ? u"Nu am găsit exact disciplina scrisă — alege din lista oficială a clasei"_s
                                 : u"Lista oficială a programelor"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{m_titluOficiale, m_listaOficiala, m_hintOficiale})
        w->setVisible(!oficiale.isEmpty());
    m_listaOficiala->setRanduri(std::move(oficiale));
    // At most 340 high, scrolling past that; as tall as its rows when they are fewer.
    int inaltime = 0;
    // Adding stops once the cap is reached, so a long list is not measured to its end. With rows
    // 60 high, six are measured (360) and the rest are skipped.
    for (int r = 0; r < m_listaOficiala->model()->rowCount() && inaltime < 340; ++r)
        inaltime += m_listaOficiala->vedere()->sizeHintForRow(r);
    // The frame's two edges are added so that a short list fits without scrolling: three rows of
    // 60 and a frame 1 wide give 182. Six such rows give 362 and are cut to 340.
    m_listaOficiala->setFixedHeight(std::min(340, inaltime + 2 * m_listaOficiala->vedere()->frameWidth()));
    // Requires an ended search, two empty lists and no message, so a failed search shows its error
    // instead of claiming that nothing exists.
    const bool negasit =
        m_stare.cautat && m_stare.biblioteca.isEmpty() && m_stare.oficiale.isEmpty() && !m_stare.mesaj;
    if (negasit)
        m_negasit->findChild<QLabel *>(u"text"_s)->setText(
            u"Nu am găsit programe pentru „"_s + disciplinaText()
            + u"” la clasa aleasă. Verifică numele disciplinei și caută din nou — sau încarcă PDF-ul programei."_s);
    m_negasit->setVisible(negasit);

    // faraRezerva hides both the fallback section and the upload button. Without it, exactly one
    // of them shows: the section when a fallback file exists, the button with its hint otherwise.
    const bool cuRezerva = !m_intrari.faraRezerva && m_intrari.areFisierRezerva;
    m_sectiuneRezerva->setVisible(cuRezerva);
    m_incarca->setVisible(!m_intrari.faraRezerva && !cuRezerva);
    m_hintIncarca->setVisible(!m_intrari.faraRezerva && !cuRezerva);
    m_incarca->setEnabled(!ocupat);
    kit::inelInButon(m_incarca, m_stare.incarcare, 14, QColor(0xEF, 0x6C, 0x00));

    kit::goleste(m_dinamicJos);
    if (m_stare.incarcare) {
        m_dinamicJos->addWidget(anuntPicker(m_stare.pas.isEmpty() ? u"Citesc programa încărcată…"_s : m_stare.pas,
                                            false, true, u"anuntIncarcare"_s, m_cutieCautare));
    }
    _mesajSiDetalii(m_dinamicJos);
}

// Adds the current message, if there is one, to the given layout. In the search box it can be
// followed by the fallback and details buttons; in the chosen box the message stands alone.
void ProgramaPicker::_mesajSiDetalii(QVBoxLayout *layout)
{
    if (!m_stare.mesaj)
        return;
    QWidget *parinte = layout == m_aleasa ? m_cutieAleasa : m_cutieCautare;
    layout->addWidget(anuntPicker(*m_stare.mesaj, true, false, u"mesaj"_s, parinte));
    if (layout == m_aleasa)
        return;
    auto *rand = new QHBoxLayout;
    // Needs both a kept file and a receiver for it; without onFisierRezerva the button would have
    // nothing to call.
    if (m_stare.fisierRezerva && m_intrari.onFisierRezerva) {
        auto *b = butonPicker(u"Folosește „"_s + m_stare.fisierRezerva->value(u"nume"_s).toString()
                                  + u"” doar pentru această planificare"_s,
                              u"description"_s, u"#EF6C00"_s, false, u"folosesteRezerva"_s, parinte);
        connect(b, &QPushButton::clicked, this, [this] {
            // The file is copied out before the reset, which ends the stored object.
            const QJsonObject fisier = *m_stare.fisierRezerva;
            m_stare.fisierRezerva.reset();
            m_stare.mesaj.reset();
            // The callback is copied and called last, after the redraw, so nothing of the picker
            // is touched once the owner has received the file.
            const auto predat = m_intrari.onFisierRezerva;
            _deseneaza();
            predat(fisier);
        });
        rand->addWidget(b);
    }
    rand->addStretch();
    if (!m_stare.detalii.isEmpty()) {
        auto *detalii = new QPushButton(u"detalii"_s, parinte);
        detalii->setObjectName(u"detalii"_s);
        detalii->setFlat(true);
        kit::ton(detalii, kit::Ton::primar);
        detalii->setStyleSheet(u"QPushButton{font-size:11px;text-decoration:underline;}"_s);
        connect(detalii, &QPushButton::clicked, this, &ProgramaPicker::_arataDetalii);
        rand->addWidget(detalii);
    }
    layout->addLayout(rand);
}

// Shows the details of the last failed search. open() returns at once, so the dialog lives on the
// heap and deletes itself when closed.
void ProgramaPicker::_arataDetalii()
{
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogDetalii"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(u"Detalii"_s);
    auto *layout = new QVBoxLayout(d);
    auto *text = new QPlainTextEdit(m_stare.detalii, d);
    text->setReadOnly(true);
    layout->addWidget(text);
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(d, layout), u"Închide"_s, QDialogButtonBox::RejectRole);
    connect(inchide, &QPushButton::clicked, d, &QDialog::accept);
    d->resize(460, 220);
    d->open();
}

// Rebuilds the whole chosen box at each call. It dereferences m_intrari.valoare, so it may run
// only while a syllabus is chosen, which _deseneaza checks.
void ProgramaPicker::_deseneazaAleasa()
{
    kit::goleste(m_aleasa);
    const QJsonObject &ales = *m_intrari.valoare;
    auto *antet = new QHBoxLayout;
    auto *bifa = new QLabel(m_cutieAleasa);
    bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, QColor(0x2E, 0x7D, 0x32), 22));
    antet->addWidget(bifa, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    const QString eticheta = ales.value(u"eticheta"_s).toString();
    texte->addWidget(kit::textSimplu(eticheta.isEmpty() ? u"Programa aleasă"_s : eticheta, m_cutieAleasa,
                                          u"font-weight:bold;"_s, u"etichetaAleasa"_s));
    const QString act = ales.value(u"act"_s).toString();
    if (!act.isEmpty())
        texte->addWidget(kit::textSimplu(act, m_cutieAleasa, kPickerGri));
    antet->addLayout(texte, 1);
    // The address may be empty here; _vezi then fetches the PDF by programa_id.
    if (programa_picker::areePdf(ales))
        antet->addWidget(_butonVezi(u"ales"_s, ales.value(u"url"_s).toString(), ales.value(u"programa_id"_s).toInt()));
    auto *schimba = butonPicker(u"Schimbă"_s, u"swap_horiz"_s, u"#2E7D32"_s, false, u"schimba"_s, m_cutieAleasa);
    connect(schimba, &QPushButton::clicked, this, &ProgramaPicker::_schimba);
    antet->addWidget(schimba);
    m_aleasa->addLayout(antet);
    const QString mesaj = ales.value(u"mesaj"_s).toString();
    if (!mesaj.isEmpty())
        m_aleasa->addWidget(kit::textSimplu(mesaj, m_cutieAleasa, u"color:#1B5E20;"_s, u"mesajAles"_s));
    _mesajSiDetalii(m_aleasa);
}

QWidget *ProgramaPicker::_butonVezi(const QString &cheie, const QString &adresa, int idPrograma)
{
    auto *b = butonPicker(u"Vezi PDF-ul"_s, u"visibility"_s, u"#1565C0"_s, false, u"vezi_"_s + cheie, this);
    // Every such button is disabled while any PDF is opening, matching the guard in _vezi.
    b->setEnabled(!m_stare.pdfInLucru);
    // An empty optional never equals a string, so no ring turns when nothing is being opened.
    kit::inelInButon(b, m_stare.pdfInLucru == cheie, 14, QColor(0x15, 0x65, 0xC0));
    connect(b, &QPushButton::clicked, this,
            [this, cheie, adresa, idPrograma] { kit::ruleazaFundal(_vezi(cheie, adresa, idPrograma)); });
    return b;
}

// Turns one search result into a list row. The two kinds of row differ in their fields: official
// ones take subtitle and note from the reply, library ones get a composed subtitle and no note.
kit::RandCard ProgramaPicker::_card(const QJsonObject &rand, bool oficial) const
{
    const QString id = json::textForm(rand.value(u"id"_s));
    kit::RandCard c;
    c.id = id;
    c.titlu = rand.value(u"eticheta"_s).toString();
    const QString complet = rand.value(u"complet"_s).toString();
    if (oficial && !complet.isEmpty())
        c.tooltip = complet;
    c.subtitlu = oficial ? rand.value(u"detaliu"_s).toString() : programa_picker::subtitluBiblioteca(rand);
    const QString nota = oficial ? rand.value(u"nota"_s).toString() : QString();
    if (!nota.isEmpty())
        c.linii.append({nota, QColor(0xFFE64A19)});
    // A button that cannot be used now is greyed; pressing it does nothing (`_actiuneRand`).
    const QColor gri(0xFFBDBDBD);
    // The prefix keeps a library row and an official row with the same id apart: id 7 gives "b7"
    // and "o7". _actiuneRand must build the key the same way, or the ring would not appear.
    const QString cheie = (oficial ? u"o"_s : u"b"_s) + id;
    if (oficial ? !rand.value(u"url"_s).toString().isEmpty() : programa_picker::areePdf(rand)) {
        kit::ActiuneRand vezi{u"vezi"_s, u"visibility"_s, u"Vezi PDF-ul"_s, QColor(0xFF1565C0)};
        vezi.inel = m_stare.pdfInLucru == cheie;
        if (m_stare.pdfInLucru && !vezi.inel)
            vezi.culoare = gri;
        c.actiuni.append(vezi);
    }
    // Library rows are always ready. An official row is ready only with a positive id_programa: 12
    // gives "Alege", while 0 or a missing value gives "Adaugă".
    const bool gata = !oficial || rand.value(u"id_programa"_s).toInt() > 0;
    kit::ActiuneRand actiune{gata ? u"alege"_s : u"adauga"_s, gata ? u"check"_s : u"add"_s,
                             gata ? u"Alege"_s : u"Adaugă"_s, gata ? QColor(0xFF2E7D32) : QColor(0xFFE65100)};
    // Limited to official rows because only _adauga sets idInLucru; a library row with an equal id
    // must not show the ring. While ocupat() holds, the other rows get a grey action.
    if (oficial && m_stare.idInLucru == id)
        actiune.inel = true;
    else if (m_stare.ocupat())
        actiune.culoare = gri;
    c.actiuni.append(actiune);
    return c;
}

// Carries out a row's action for both lists. An empty cheie comes from activating the row itself
// and, like any key other than "vezi", means the main action.
void ProgramaPicker::_actiuneRand(bool oficial, int r, const QString &cheie)
{
    const QList<QJsonObject> &randuri = oficial ? m_stare.oficiale : m_stare.biblioteca;
    // The lists in m_stare are the source of the rows, so the index is checked against them before
    // use.
    if (r < 0 || r >= randuri.size())
        return;
    const QJsonObject rand = randuri.at(r);
    if (cheie == u"vezi") {
        if (m_stare.pdfInLucru)
            return;
        const QString id = json::textForm(rand.value(u"id"_s));
        // A library row passes its own id so that _vezi can request the content when there is no
        // address; an official row passes 0 to rule that out.
        kit::ruleazaFundal(_vezi((oficial ? u"o"_s : u"b"_s) + id, rand.value(u"url"_s).toString(),
                                 oficial ? 0 : rand.value(u"id"_s).toInt()));
        return;
    }
    // Needed for library rows above all, since _alege does not test ocupat() itself. Choosing
    // during a job would let the job's result replace that choice later.
    if (m_stare.ocupat())
        return;
    if (oficial)
        kit::ruleazaFundal(_adauga(rand));
    else
        _alege(rand);
}
