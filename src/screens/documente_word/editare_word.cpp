/*
 * Runs the round trip of a stored document through a word processor: download, write to a
 * temporary file, open, upload the edited copy, and decide whether that copy is deleted.
 * editeazaInWord drives the steps and hands the file to a SincronizareWord session, which a
 * DialogEditareWord then holds while the user edits. The session tells an edited copy by two
 * marks: the file's time stamp decides whether a save has anything to send, and a content hash
 * decides whether closing would lose work. The file's fate is settled in the session's destructor,
 * so whoever holds the shared pointer keeps the copy on disk.
 */
#include "screens/documente_word/editare_word.h"

#include "core/app_theme.h"
#include "core/contracte/raspuns_acceptat.h"
#include "platform/system/app_error.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/documente_word/word_editor.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

// Plain text is forced because QLabel would otherwise guess the format, and a title or file name
// containing tags could be rendered as markup.
QLabel *etichetaEditareWord(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QWidget *antetDialogEditareWord(const QString &icon, const QColor &culoare, const QString &titlu, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto *ic = new QLabel(w);
    ic->setPixmap(kit::pixmapPictograma(icon, culoare, 24));
    row->addWidget(ic);
    auto *t = etichetaEditareWord(titlu, w);
    t->setStyleSheet(u"font-size:15pt;font-weight:bold;"_s);
    row->addWidget(t, 1);
    return w;
}

// One button of a choice. The value is both the answer returned and the end of the button's object
// name: prefix "copieModificata" with value "renunta" gives "copieModificata_renunta". The main
// choice also gets an icon and a colour.
struct AlegereEditareWord
{
    QString eticheta;
    QString valoare;
    bool principala = false;
};

// A small choice of the round trip: the value of the button pressed, empty when dismissed.
QCoro::Task<QString> alegeEditareWord(QWidget *parinte, QString nume, QString prefix, QColor culoare, QString titlu,
                                      QString text, QList<AlegereEditareWord> alegeri)
{
    auto *d = new QDialog(parinte);
    d->setObjectName(nume);
    d->setWindowTitle(titlu);
    auto *col = new QVBoxLayout(d);
    col->addWidget(antetDialogEditareWord(u"warning"_s, culoare, titlu, d));
    col->addWidget(etichetaEditareWord(text, d));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Shared between the click handlers and this coroutine; it stays an empty string when the
    // dialog closes without one of these buttons.
    const auto ales = std::make_shared<QString>();
    for (const AlegereEditareWord &a : alegeri) {
        auto *b = new QPushButton(a.eticheta, d);
        b->setObjectName(prefix + u'_' + a.valoare);
        if (a.principala) {
            b->setIcon(kit::pictograma(a.valoare == u"install" ? u"store"_s : u"cloud_upload"_s, Qt::white, 18));
            kit::butonInCuloare(b, QColor(0x3F51B5));
        }
        // Copied for the handler, because the loop's reference is gone by the time the button is
        // clicked.
        const QString v = a.valoare;
        QObject::connect(b, &QPushButton::clicked, d, [d, ales, v] {
            *ales = v;
            d->accept();
        });
        row->addWidget(b);
    }
    col->addLayout(row);
    // The parent may destroy the dialog during the wait. The answer is then dropped and the result
    // is empty, the same as a dismissal.
    QPointer<QDialog> p(d);
    co_await kit::raspunsDialog(d);
    QString rezultat;
    if (p) {
        rezultat = *ales;
        p->deleteLater();
    }
    co_return rezultat;
}

// A 32-byte digest stands in for the document, so the session can compare contents without keeping
// the whole file in memory.
QByteArray amprentaEditareWord(const QByteArray &continut)
{
    return QCryptographicHash::hash(continut, QCryptographicHash::Sha256);
}

} // namespace

// The time stamp is read through the member, since the parameter has already been moved from.
// Members are initialised in declaration order, so the path must stay declared before the
// baseline.
SincronizareWord::SincronizareWord(QString cale, qint64 id, QString fisierNume, IncarcareWord incarca)
    : m_cale(std::move(cale)), m_id(id), m_fisierNume(std::move(fisierNume)), m_incarca(std::move(incarca)),
      m_baseline(WordEditor::lastModified(m_cale))
{
    // Read back rather than taken from the download, so that the baseline is what is on disk.
    if (const std::optional<QByteArray> bytes = WordEditor::readBytes(m_cale))
        m_amprentaServer = amprentaEditareWord(*bytes);
}

// Keeping wins over everything else. A renounced copy is deleted without being compared, and
// otherwise only a copy equal to what the server has is deleted.
SincronizareWord::~SincronizareWord()
{
    // Never a changed copy unasked: a screen closed under the dialog leaves it on disk.
    if (m_pastreaza || (!m_renuntat && diferaDeServer()))
        return;
    WordEditor::cleanup(m_cale);
}

// A missing file has nothing left to lose and counts as equal. One that exists but cannot be read
// counts as different, so that it is neither deleted nor passed over on closing.
bool SincronizareWord::diferaDeServer() const
{
    if (!QFile::exists(m_cale))
        return false;
    const std::optional<QByteArray> bytes = WordEditor::readBytes(m_cale);
    return !bytes || amprentaEditareWord(*bytes) != m_amprentaServer;
}

// The session comes in as a shared pointer by value: the coroutine holds it during the upload, so
// its destructor cannot remove the file even if the dialog goes away.
QCoro::Task<SincronizareWord::Raspuns> SincronizareWord::salveaza(std::shared_ptr<SincronizareWord> sesiune)
{
    const qint64 stampila = WordEditor::lastModified(sesiune->m_cale);
    // A stamp equal to the one taken when the session was built is read as "not saved in the
    // editor yet", and nothing is read or sent.
    if (stampila == sesiune->m_baseline)
        co_return Raspuns{Rezultat::Nemodificat, {}};
    const std::optional<QByteArray> bytes = WordEditor::readBytes(sesiune->m_cale);
    if (!bytes)
        co_return Raspuns{Rezultat::Necitibil, {}};
    // The same bytes are sent and later hashed. If version B is uploaded and the editor writes C
    // meanwhile, the hash becomes that of B, so C still counts as different when the dialog
    // closes.
    const QByteArray continut = *bytes;
    const QString nume = sesiune->m_fisierNume;
    const QJsonObject reply = co_await sesiune->m_incarca(continut, nume, sesiune->m_id);
    if (contracte::acceptat(reply)) {
        // What was sent, not what is on disk now: a save during the upload still differs.
        sesiune->m_amprentaServer = amprentaEditareWord(continut);
        co_return Raspuns{Rezultat::Salvat, {}};
    }
    co_return Raspuns{Rezultat::Refuzat, contracte::textRefuz(reply)};
}

// The texts are used only during construction. The screen is both the parent, which takes the
// dialog down with it, and the place where notes appear, so it is also kept in a member that is
// tested before use.
DialogEditareWord::DialogEditareWord(std::shared_ptr<SincronizareWord> sesiune, const TexteEditareWord &texte,
                                     std::function<void()> reincarca, QWidget *ecran)
    : QDialog(ecran), m_sesiune(std::move(sesiune)), m_reincarca(std::move(reincarca)), m_ecran(ecran)
{
    setObjectName(u"dialogEditareWord"_s);
    setWindowTitle(u"Editare în Word"_s);
    setMinimumWidth(500);
    auto *col = new QVBoxLayout(this);
    col->addWidget(antetDialogEditareWord(u"description"_s, contracte_ui::kIndigo, u"Editare în Word"_s, this));
    auto *antet = etichetaEditareWord(texte.antet, this);
    antet->setStyleSheet(u"font-weight:bold;"_s);
    col->addWidget(antet);

    auto *cutie = new QWidget(this);
    cutie->setObjectName(u"instructiuniWord"_s);
    cutie->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(cutie, kit::Suprafata::info);
    auto *cc = new QVBoxLayout(cutie);
    auto *titlu = etichetaEditareWord(u"Instrucțiuni:"_s, cutie);
    titlu->setStyleSheet(u"font-weight:bold;"_s);
    cc->addWidget(titlu);
    for (const QString &linie : texte.instructiuni)
        cc->addWidget(etichetaEditareWord(linie, cutie));
    col->addWidget(cutie);

    if (texte.arataCale) {
        auto *rand = new QHBoxLayout;
        auto *ic = new QLabel(this);
        ic->setPixmap(kit::pixmapPictograma(u"folder"_s, QColor(0x75, 0x75, 0x75), 16));
        rand->addWidget(ic);
        auto *cale = new QLabel(this);
        cale->setObjectName(u"caleTemporara"_s);
        cale->setTextFormat(Qt::PlainText);
        QFont mono(u"monospace"_s);
        mono.setStyleHint(QFont::Monospace);
        mono.setPointSize(11);
        cale->setFont(mono);
        const QString nativ = QDir::toNativeSeparators(m_sesiune->cale());
        // Cut in the middle to 440 pixels, so the start of the path and the file name stay
        // readable; the tooltip carries the full path.
        cale->setText(cale->fontMetrics().elidedText(nativ, Qt::ElideMiddle, 440));
        cale->setToolTip(kit::tooltipSimplu(nativ));
        rand->addWidget(cale, 1);
        col->addLayout(rand);
    }

    m_salvat = new QWidget(this);
    m_salvat->setObjectName(u"notaSalvatWord"_s);
    m_salvat->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_salvat, kit::Suprafata::succes);
    auto *sr = new QHBoxLayout(m_salvat);
    auto *bifa = new QLabel(m_salvat);
    bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, contracte_ui::kVerde, 20));
    sr->addWidget(bifa);
    auto *nota = etichetaEditareWord(texte.salvat, m_salvat);
    kit::ton(nota, kit::Ton::succes);
    sr->addWidget(nota, 1);
    // Hidden until _salveaza gets an accepted upload.
    m_salvat->hide();
    col->addWidget(m_salvat);

    QDialogButtonBox *butoane = kit::subsolDialog(this, col);
    QPushButton *redeschide = kit::butonSubsol(butoane, texte.redeschide, QDialogButtonBox::ActionRole, u"redeschideWord"_s);
    redeschide->setIcon(kit::pictograma(u"open_in_new"_s, AppTheme::primary, 18));
    QPushButton *inchide = kit::butonSubsol(butoane, u"Închide"_s, QDialogButtonBox::RejectRole, u"inchideEditare"_s);
    QPushButton *salveaza =
        kit::butonSubsol(butoane, u"Salvează în aplicație"_s, QDialogButtonBox::AcceptRole, u"salveazaInAplicatie"_s);
    salveaza->setIcon(kit::pictograma(u"cloud_upload"_s, Qt::white, 18));
    salveaza->setDefault(true);

    const std::shared_ptr<SincronizareWord> s = m_sesiune;
    connect(redeschide, &QPushButton::clicked, this, [this, s] {
        // Opening can throw, and an exception must not leave a slot and pass through Qt's event
        // loop.
        try {
            WordEditor::openInWord(s->cale());
        } catch (const AppError &e) {
            if (m_ecran)
                kit::snack(m_ecran, e.message(), contracte_ui::kRosu);
        }
    });
    connect(salveaza, &QPushButton::clicked, this, [this] {
        // The pointer is a parameter, not a capture: parameters are copied into the coroutine's
        // frame, while the captures of this temporary lambda would be gone after the first
        // suspension. The wrapper also drops the bool that _salveaza returns.
        kit::ruleazaFundal([](QPointer<DialogEditareWord> self) -> QCoro::Task<> {
            if (self)
                co_await self->_salveaza();
        }(this));
    });
    connect(inchide, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_inchide()); });
}

// Closes at once when the copy matches the server, otherwise asks first. "inapoi" and a dismissed
// question match no branch, so the dialog simply stays open.
QCoro::Task<> DialogEditareWord::_inchide()
{
    QPointer<DialogEditareWord> self(this);
    if (!m_sesiune->diferaDeServer()) {
        done(QDialog::Accepted);
        co_return;
    }
    QList<AlegereEditareWord> alegeri{{u"Înapoi"_s, u"inapoi"_s},
                                      {u"Renunță la modificări"_s, u"renunta"_s},
                                      {u"Păstrează copia"_s, u"pastreaza"_s},
                                      {u"Încarcă în aplicație"_s, u"incarca"_s, true}};
    const QString ales = co_await alegeEditareWord(
        this, u"dialogCopieModificata"_s, u"copieModificata"_s, contracte_ui::kPortocaliu, u"Modificări neîncărcate"_s,
        u"Copia deschisă în Word are modificări care nu sunt în aplicație. Ce faceți cu ele?"_s, std::move(alegeri));
    if (!self)
        co_return;
    if (ales == u"incarca") {
        // Closed only once the server has the copy; a refusal stays in the dialog.
        if (co_await _salveaza() && self)
            done(QDialog::Accepted);
    } else if (ales == u"pastreaza") {
        // Set before the dialog ends, because the session's destructor reads this decision.
        m_sesiune->pastreaza();
        if (m_ecran)
            kit::snackCuInchidere(m_ecran, u"Copia modificată a rămas în "_s + QDir::toNativeSeparators(m_sesiune->cale()),
                                  contracte_ui::kPortocaliu, 20000);
        done(QDialog::Accepted);
    } else if (ales == u"renunta") {
        // Without this mark the destructor would find the copy different and leave it on disk.
        m_sesiune->renunta();
        done(QDialog::Accepted);
    }
}

// Uploads through the session and shows the outcome. True means that the server accepted the copy,
// which is what _inchide needs to know before it closes; an unchanged file, an unreadable one and
// a refusal all give false.
QCoro::Task<bool> DialogEditareWord::_salveaza()
{
    QPointer<DialogEditareWord> self(this);
    const std::shared_ptr<SincronizareWord> sesiune = m_sesiune;
    // "Închide" waits for the answer, which the dialog then shows.
    const kit::GardaSalvare garda(this);
    const SincronizareWord::Raspuns r = co_await SincronizareWord::salveaza(sesiune);
    // With the dialog or the screen gone there is nowhere to show anything, but the outcome is
    // still reported to the caller. The dialog is tested first, since its member is read through
    // it.
    if (!self || !self->m_ecran)
        co_return r.rezultat == SincronizareWord::Rezultat::Salvat;
    QWidget *ecran = self->m_ecran;
    switch (r.rezultat) {
    case SincronizareWord::Rezultat::Nemodificat:
        kit::snack(ecran, u"Fișierul nu a fost modificat. Apasă Ctrl+S în Word mai întâi."_s,
                   contracte_ui::kPortocaliu);
        break;
    case SincronizareWord::Rezultat::Necitibil:
        // The text comes from a property that editeazaInWord sets on the dialog; when it is empty,
        // no note is shown.
        if (const QString t = self->property("eroareCitire").toString(); !t.isEmpty())
            kit::snack(ecran, t, contracte_ui::kRosu);
        break;
    case SincronizareWord::Rezultat::Salvat:
        self->m_salvat->show();
        // The screen refreshes while the dialog stays open, so the user can go on editing and save
        // again.
        if (self->m_reincarca)
            self->m_reincarca();
        break;
    case SincronizareWord::Rezultat::Refuzat:
        kit::snack(ecran, r.mesaj, contracte_ui::kRosu);
        break;
    }
    co_return r.rezultat == SincronizareWord::Rezultat::Salvat;
}

// Gives "cancel", "default", "libre" or "install", or an empty string when dismissed. It only
// reports the choice; opening a program is left to the caller.
QCoro::Task<QString> intreabaWordLipsa(QWidget *ecran, QString titlu, QString text)
{
    QList<AlegereEditareWord> alegeri{{u"Anulează"_s, u"cancel"_s},
                                      {u"Default app"_s, u"default"_s},
                                      {u"LibreOffice"_s, u"libre"_s},
                                      {u"Instalează Word"_s, u"install"_s, true}};
    co_return co_await alegeEditareWord(ecran, u"dialogWordLipsa"_s, u"wordLipsa"_s, contracte_ui::kPortocaliu,
                                        std::move(titlu), std::move(text), std::move(alegeri));
}

// The request is taken by value so that its callbacks and texts outlive the waits, and the screen
// as a QPointer because it may close during any of them.
QCoro::Task<> editeazaInWord(QPointer<QWidget> ecran, CerereEditareWord cerere)
{
    if (!ecran)
        co_return;
    kit::snack(ecran, u"Se descarcă pentru editare..."_s, QColor(), 1000);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await cerere.descarca();
    } catch (const std::exception &) {
        co_return;   // a failed transport ends the action without a message
    }
    if (!ecran)
        co_return;
    // An empty document is treated like a failed download, so no blank file is written and opened.
    if (!bytes || bytes->isEmpty()) {
        kit::snack(ecran, cerere.texte.eroareDescarcare, contracte_ui::kRosu);
        co_return;
    }
    QString cale;
    try {
        cale = WordEditor::writeTempFile(cerere.id, cerere.fisierNume, *bytes);
    } catch (const AppError &e) {
        kit::snack(ecran, e.message(), contracte_ui::kRosu);
        co_return;
    }
    // Until the synchronisation dialog takes it over, any ending deletes the copy.
    auto sterge = qScopeGuard([cale] { WordEditor::cleanup(cale); });
    // One handler covers all three ways of opening: if a program cannot be started, its message is
    // shown and the guard above deletes the copy.
    try {
        if (WordEditor::wordInstalled()) {
            WordEditor::openInWord(cale);
        } else {
            if (!ecran)
                co_return;
            const QString raspuns = co_await intreabaWordLipsa(ecran, cerere.texte.titluWordLipsa,
                                                               cerere.texte.textWordLipsa);
            if (raspuns == u"libre")
                WordEditor::openInLibreOffice(cale);
            else if (raspuns == u"default")
                WordEditor::openWithDefault(cale);
            else
                co_return;   // dismissed, "cancel" or "install": nothing is opened
        }
    } catch (const AppError &e) {
        if (ecran)
            kit::snack(ecran, e.message(), contracte_ui::kRosu);
        co_return;
    }
    if (!ecran)
        co_return;
    // From here the session alone decides about the file. A guard still active would delete it at
    // the end, even when the user chose to keep the changed copy.
    sterge.dismiss();
    auto sesiune = std::make_shared<SincronizareWord>(cale, cerere.id, cerere.fisierNume, cerere.incarca);
    auto *dialog = new DialogEditareWord(sesiune, cerere.texte, cerere.reincarca, ecran);
    // Must be set before the wait below, since _salveaza reads it when the copy cannot be read.
    dialog->setProperty("eroareCitire", cerere.texte.eroareCitire);
    sesiune.reset();   // the dialog holds the only copy: its end deletes the file
    QPointer<DialogEditareWord> p(dialog);
    co_await kit::raspunsDialog(dialog);
    // Deleted right away, not through deleteLater, so the dialog's hold on the session ends here.
    // The pointer is already null if the screen was destroyed and took the dialog with it.
    if (p)
        delete p.data();
}

} // namespace contracte
