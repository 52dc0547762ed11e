/*
 * Provides the shared pieces of the register screens: labelled fields, date and list pickers, a
 * message box, confirmation, focus restoring, and the saving and preview of PDFs. The two compact
 * fields share one frame and one keyboard rule; each opens its picker in a coroutine and reports
 * the choice through laSchimbare. They differ in who stores it: the list field updates itself,
 * while the date field waits for its owner to call setValoare(). PDF bytes reach either a routed
 * preview page or a time-stamped file in the documents folder, and the preview's button leads to
 * that same saving path.
 */
#include "screens/registru/registru_comun.h"

#include "core/app_theme.h"
#include "core/ceas.h"
#include "core/limite_data.h"
#include "core/registru/registru_formate.h"
#include "platform/system/document_names.h"
#include "core/router.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/pdf_page_view.h"
#include "widgets/alege_data.h"
#include "widgets/bara_ecran.h"
#include "widgets/confirma_actiune.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kRegRosu = AppTheme::error;
const QColor kRegVerde = AppTheme::success;

// The label above a compact field, and the field's frame.
QVBoxLayout *campCompactRegistru(QFrame *camp, const QString &eticheta, QLabel **text)
{
    // Styled by a property: callers give the field an object name of their own.
    camp->setProperty("campRegistru", true);
    camp->setCursor(Qt::PointingHandCursor);
    // A plain frame takes no focus by default; without this, Tab would skip the field and its key
    // handler would never run.
    camp->setFocusPolicy(Qt::StrongFocus);
    camp->setStyleSheet(u"QFrame[campRegistru=\"true\"]{border:1px solid #9E9E9E;border-radius:6px;background:white;}"_s);
    auto *l = new QVBoxLayout(camp);
    l->setContentsMargins(8, 4, 8, 4);
    l->setSpacing(0);
    auto *titlu = new QLabel(eticheta, camp);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    kit::ton(titlu, kit::Ton::secundar);
    titlu->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(titlu);
    *text = new QLabel(camp);
    (*text)->setObjectName(u"valoare"_s);
    (*text)->setTextFormat(Qt::PlainText);
    (*text)->setStyleSheet(u"border:none;"_s);
    // Only the title is in the layout so far. The caller must place the value label itself, in a
    // row beside its icons.
    return l;
}

// A missing value wins over the text passed in: the placeholder appears in the secondary tone, so
// it does not look like real data.
void arataValoareRegistru(QLabel *text, const QString &valoare, bool lipsa)
{
    text->setText(lipsa ? u"necompletat"_s : valoare);
    kit::ton(text, lipsa ? kit::Ton::secundar : kit::Ton::normal);
}

// Not owned here. While it is null, dialoguriRegistru() falls back to the system dialogs.
platform::FileDialogs *g_dialoguriRegistru = nullptr;

// A compact field opens its picker from the keyboard as a drop-down does.
bool deschideLaTastaRegistru(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        return true;
    // Down alone is left for ordinary handling; only Alt+Down opens the picker.
    case Qt::Key_Down:
        return event->modifiers().testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

} // namespace

// The text is shown as plain text, so markup inside a value appears literally. An empty style or
// name leaves the label's defaults alone.
QLabel *textRegistru(const QString &text, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

// Wraps a field with its title and, for a positive limit, a character counter. The counter only
// displays the length and does not stop typing, so the limit has to be enforced elsewhere.
QWidget *cuEtichetaRegistru(const QString &eticheta, QWidget *camp, int limita, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *titlu = new QLabel(eticheta, w);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    kit::ton(titlu, kit::Ton::secundar);
    titlu->setStyleSheet(u"font-size:9pt;"_s);
    l->addWidget(titlu);
    l->addWidget(camp);
    if (limita > 0) {
        auto *contor = new QLabel(w);
        // The counter's name is built from the field's, so the field must be given its object name
        // before this call.
        contor->setObjectName(camp->objectName() + u"Contor"_s);
        contor->setAlignment(Qt::AlignRight);
        kit::ton(contor, kit::Ton::secundar);
        contor->setStyleSheet(u"font-size:8pt;"_s);
        // The length counts UTF-16 units, so a character outside the basic plane, such as most
        // emoji, adds two. With a limit of 200, twelve ordinary letters show "12/200".
        auto arata = [contor, limita](qsizetype n) { contor->setText(u"%1/%2"_s.arg(n).arg(limita)); };
        if (auto *linie = qobject_cast<QLineEdit *>(camp)) {
            QObject::connect(linie, &QLineEdit::textChanged, contor, [arata](const QString &t) { arata(t.size()); });
            // The signal fires only on later edits, so the text already in the field is counted
            // once here.
            arata(linie->text().size());
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(camp)) {
            // This signal carries no text, unlike the line edit's, so the lambda reads the whole
            // document again at each change.
            QObject::connect(text, &QPlainTextEdit::textChanged, contor,
                             [arata, text] { arata(text->toPlainText().size()); });
            arata(text->toPlainText().size());
        }
        l->addWidget(contor);
    }
    return w;
}

QWidget *cercRegistru(QWidget *parent, int latime)
{
    return new kit::InelProgres(latime, AppTheme::primary, parent);
}

// Returns the scroll area and hands back its content widget and row layout through the two
// pointers, which must not be null. Rows are added to that layout, not to the scroll area.
QScrollArea *derulareRegistru(QWidget *parent, QWidget **continut, QVBoxLayout **randuri, int margine)
{
    auto *scroll = new QScrollArea(parent);
    // Without this the content would keep its own size instead of following the width of the
    // viewport.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    *continut = new QWidget(scroll);
    *randuri = new QVBoxLayout(*continut);
    (*randuri)->setContentsMargins(margine, margine, margine, margine);
    (*randuri)->setSpacing(margine == 0 ? 2 : 10);
    scroll->setWidget(*continut);
    return scroll;
}

platform::FileDialogs &dialoguriRegistru()
{
    // Created on the first call and kept for the rest of the run. The replacement is looked up at
    // each call, so it can be set or removed at any moment, though a reference obtained earlier
    // does not follow the change.
    static platform::SystemFileDialogs sistem;
    return g_dialoguriRegistru ? *g_dialoguriRegistru : sistem;
}

void setDialoguriRegistruPentruTeste(platform::FileDialogs *dialoguri)
{
    // The pointer is borrowed: pass null before the replacement is destroyed, or later calls would
    // use a dead object.
    g_dialoguriRegistru = dialoguri;
}

// The parameters are taken by value because the coroutine may still be suspended after the
// caller's variables are gone.
QCoro::Task<void> arataPdfRegistru(QByteArray octeti, QString titlu, QString numeFisier, bool cuButon)
{
    Router &router = routerProvider();
    // The page builder captures its own copies and makes the preview under the parent the router
    // gives it. The returned key identifies the page whose result is awaited below.
    const quint64 cheie = router.pushPage([octeti, titlu, numeFisier, cuButon](QWidget *parent) -> QWidget * {
        return new RegistruPdfPreview(octeti, titlu, numeFisier, cuButon, parent);
    });
    co_await router.resultOf(cheie);
}

QCoro::Task<bool> confirmaRegistru(QWidget *context, QString eticheta, QString mesaj, QString titlu, bool periculos)
{
    // A step that closes or deletes opens on "Renunță" and is no button Enter presses.
    co_return co_await kit::confirmaActiune(context, titlu, mesaj, eticheta, periculos);
}

// Saves the bytes under a new name, then opens the file. Returns its path, or nothing when the
// saving failed; a failed opening still returns the path.
std::optional<QString> deschideFisierRegistru(QWidget *context, const QByteArray &octeti, const QString &baza,
                                              const QString &extensie)
{
    const QPointer<QWidget> ecran(context);
    const QString folder = platform::personalDocumentFolder(platform::PersonalFolder::Documents, u"Registru"_s);
    // The time stamp, precise to the second, keeps repeated openings of one document from
    // overwriting each other unless they fall in the same second.
    const QString cale = QDir(folder).filePath(baza + u'_' + ceas::acum().toString(u"yyyyMMdd_HHmmss"_s) + u'.'
                                               + extensie);
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves no partial document under the final name.
    QSaveFile fisier(cale);
    // The order matters: the folder must exist before the file can be opened, and commit() is
    // reached only when every byte was accepted.
    const bool scris = QDir().mkpath(folder) && fisier.open(QIODevice::WriteOnly) && fisier.write(octeti) == octeti.size()
                       && fisier.commit();
    if (!scris) {
        if (ecran && ecran->isVisible())
            kit::snack(ecran, (extensie == u"pdf" ? u"PDF-ul"_s : u"Fișierul"_s)
                                  + u" nu a putut fi salvat în Documente. Verificați spațiul liber și încercați din nou."_s,
                       kRegRosu);
        return std::nullopt;
    }
    // The opening's outcome is not examined: the notice already names the file.
    kit::deschideSiAnunta(ecran, cale, {.fond = kRegVerde, .spuneNedeschis = false});
    return cale;
}

std::optional<QString> deschidePdfRegistru(QWidget *context, const QByteArray &octeti, const QString &baza)
{
    return deschideFisierRegistru(context, octeti, baza, u"pdf"_s);
}

// Remembers the focus by names rather than pointers, so it can be found again after the rows have
// been deleted and rebuilt. A focused widget without a name cannot be recorded.
std::optional<LocFocus> locFocus(const QWidget *zona)
{
    // The window's own record is used, so the place is known even when the window is not the
    // active one.
    const QWidget *f = zona->window()->focusWidget();
    if (!f || f == zona || !zona->isAncestorOf(f) || f->objectName().isEmpty())
        return std::nullopt;
    const QWidget *rand = f->parentWidget();
    // A control "sterge" inside a row "rand7" gives {"rand7", "sterge"}. Directly under the zone,
    // or in a parent without a name, the row part is empty.
    return LocFocus{rand && rand != zona ? rand->objectName() : QString(), f->objectName()};
}

// Tries the named control first, then any usable control in the same row, then the replacement. If
// none can take the focus, nothing changes.
void focusInapoi(QWidget *zona, LocFocus loc, QWidget *rezerva)
{
    const QPointer<QWidget> inlocuitor(rezerva);
    // Queued, so the search runs after the current event, when a rebuild in progress has finished.
    // With the zone as context, the call is dropped if the zone is destroyed first.
    QMetaObject::invokeMethod(zona, [zona, loc, inlocuitor] {
        auto poate = [zona](const QWidget *w) {
            // Visibility is judged relative to the zone, so hidden ancestors above it do not
            // matter. The Tab test leaves out labels and controls that only a click can focus.
            return w->isVisibleTo(zona) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
        };
        // No row name means a search of the whole zone. A named row that no longer exists gives
        // null and leads straight to the replacement.
        const QWidget *rand = loc.rand.isEmpty() ? zona : zona->findChild<QWidget *>(loc.rand);
        if (rand) {
            for (QWidget *w : rand->findChildren<QWidget *>(loc.control))
                if (poate(w)) {
                    w->setFocus(Qt::OtherFocusReason);
                    return;
                }
            // Any control of the same row is a near enough substitute; across the whole zone it
            // would be an arbitrary one, so that case is skipped.
            if (rand != zona)
                for (QWidget *w : rand->findChildren<QWidget *>())
                    if (poate(w)) {
                        w->setFocus(Qt::OtherFocusReason);
                        return;
                    }
        }
        if (inlocuitor && poate(inlocuitor))
            inlocuitor->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}

MesajRegistru::MesajRegistru(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"mesajRegistru"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(8);
    m_icoana = new QLabel(this);
    kit::suprafata(m_icoana, kit::Suprafata::transparent);
    l->addWidget(m_icoana, 0, Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName(u"textMesaj"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    l->addWidget(m_text, 1);
    hide();
}

// An absent or empty text clears and hides the box, so callers remove an earlier message by
// passing nothing.
void MesajRegistru::arata(const std::optional<QString> &text, bool reusita)
{
    if (!text || text->isEmpty()) {
        m_text->clear();
        hide();
        return;
    }
    const QColor c = reusita ? kRegVerde : kRegRosu;
    const QString rgb = u"%1,%2,%3"_s.arg(c.red()).arg(c.green()).arg(c.blue());
    setStyleSheet(u"QFrame#mesajRegistru{background:rgba(%1,0.08);border:1px solid rgba(%1,0.3);border-radius:6px;}"_s
                      .arg(rgb));
    m_icoana->setPixmap(kit::pixmapPictograma(reusita ? u"check_circle"_s : u"info"_s, c, 18));
    kit::textInCuloare(m_text, QColor(c));
    m_text->setStyleSheet(u"font-size:13px;"_s);
    m_text->setText(*text);
    show();
}

QString MesajRegistru::text() const
{
    // isHidden() reports only an explicit hide, so the text is also returned while the parent
    // window has not been shown yet. After arata() hides the box the result is empty.
    return isVisible() || !isHidden() ? m_text->text() : QString();
}

CampDataRegistru::CampDataRegistru(QString eticheta, std::optional<QDate> valoare, bool stergibil,
                                   std::optional<QDate> ultimaData, QWidget *parent)
    : QFrame(parent), m_eticheta(std::move(eticheta)), m_valoare(valoare), m_stergibil(stergibil),
      m_ultima(ultimaData)
{
    QVBoxLayout *l = campCompactRegistru(this, m_eticheta, &m_text);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    auto *icoana = new QLabel(this);
    icoana->setStyleSheet(u"border:none;"_s);
    icoana->setPixmap(kit::pixmapPictograma(u"calendar_today"_s, QColor(0x546E7A), 16));
    rand->addWidget(icoana);
    rand->addWidget(m_text, 1);
    m_sterge = new QToolButton(this);
    m_sterge->setObjectName(u"stergeData"_s);
    m_sterge->setToolTip(u"Șterge data"_s);
    m_sterge->setAccessibleName(u"Șterge data"_s);
    m_sterge->setAutoRaise(true);
    m_sterge->setIcon(kit::pictograma(u"close"_s, QColor(0x546E7A), 16));
    // Clearing only asks: the field keeps its value until the owner answers the signal with
    // setValoare().
    connect(m_sterge, &QToolButton::clicked, this, [this] { Q_EMIT laSchimbare(std::nullopt); });
    rand->addWidget(m_sterge);
    l->addLayout(rand);
    _redraw();
}

void CampDataRegistru::setValoare(std::optional<QDate> valoare)
{
    m_valoare = valoare;
    _redraw();
}

QDate CampDataRegistru::primaData() const
{
    return QDate(2000, 1, 1);
}

QDate CampDataRegistru::ultimaData() const
{
    // Without a given limit, the range ends on the last day of next year, worked out at each call
    // so it moves on with the clock.
    return m_ultima.value_or(QDate(ceas::azi().year() + 1, 12, 31));
}

QDate CampDataRegistru::inceputAlegere() const
{
    // The picker starts on the current value, or today when there is none, kept within the allowed
    // range.
    return LimiteData(primaData(), ultimaData()).limiteaza(m_valoare.value_or(ceas::azi()));
}

QString CampDataRegistru::textAfisat() const
{
    return m_text->text();
}

void CampDataRegistru::_redraw()
{
    arataValoareRegistru(m_text, m_valoare ? registru::dataRo(registru::isoSauGol(m_valoare)) : QString(),
                         !m_valoare);
    // The clear button needs both permission to clear and a date to remove.
    m_sterge->setVisible(m_stergibil && m_valoare);
}

void CampDataRegistru::alege()
{
    _alege();
}

QCoro::Task<void> CampDataRegistru::_alege()
{
    // Dropping the focus first lets an input still being edited handle its focus loss before the
    // picker opens.
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    const QPointer<CampDataRegistru> self(this);
    const LimiteData limite(primaData(), ultimaData());
    const QDate start = inceputAlegere();
    const std::optional<QDate> ales = co_await kit::alegeZi(this, m_eticheta, limite, start);
    // The field may have been destroyed while the picker was open, and a picker closed without a
    // choice sends no signal.
    if (self && ales)
        Q_EMIT self->laSchimbare(*ales);
}

void CampDataRegistru::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // The clear button handles its own clicks, so pressing it does not also open the picker.
    if (event->button() == Qt::LeftButton)
        alege();
}

void CampDataRegistru::keyPressEvent(QKeyEvent *event)
{
    if (deschideLaTastaRegistru(event))
        alege();
    else
        QFrame::keyPressEvent(event);
}

_AlegeDinLista::_AlegeDinLista(QString titlu, QList<ElementLista> elemente, int valoare, QWidget *parent)
    : QDialog(parent), m_elemente(std::move(elemente)), m_valoare(valoare)
{
    setObjectName(u"alegeDinLista"_s);
    setWindowTitle(titlu);
    auto *exterior = new QVBoxLayout(this);
    // The search and the list hold 460 × 460; the footer comes under them.
    auto *continut = new QWidget(this);
    continut->setObjectName(u"continutLista"_s);
    continut->setFixedSize(460, 460);
    exterior->addWidget(continut);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(0, 0, 0, 0);
    m_cauta = new QLineEdit(continut);
    m_cauta->setObjectName(u"cautaInLista"_s);
    m_cauta->setPlaceholderText(u"Caută în listă"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x546E7A), 16), QLineEdit::LeadingPosition);
    l->addWidget(m_cauta);
    l->addSpacing(8);
    m_lista = new QListWidget(continut);
    m_lista->setObjectName(u"randuriLista"_s);
    l->addWidget(m_lista, 1);
    m_gol = new QLabel(continut);
    m_gol->setObjectName(u"listaGoala"_s);
    m_gol->setTextFormat(Qt::PlainText);
    m_gol->setWordWrap(true);
    kit::ton(m_gol, kit::Ton::secundar);
    l->addWidget(m_gol);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    // Enter in the search must not close the picker.
    renunta->setAutoDefault(false);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    exterior->addWidget(butoane);
    connect(m_cauta, &QLineEdit::textChanged, this, [this] { _redraw(); });
    // A single click chooses through itemClicked; itemActivated adds the keyboard, with Enter on
    // the current row.
    connect(m_lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { alegeRand(m_lista->row(item)); });
    connect(m_lista, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { alegeRand(m_lista->row(item)); });
    m_cauta->setFocus();
    _redraw();
}

// Rebuilds the rows for the search text. m_iduri runs parallel to them, so position i in the list
// belongs to id i there; the two must be cleared and filled together.
void _AlegeDinLista::_redraw()
{
    const QString termen = m_cauta->text().trimmed().toLower();
    m_lista->clear();
    m_iduri.clear();
    auto rand = [this](const QString &text, int id, bool marcat) {
        auto *item = new QListWidgetItem(kit::pictograma(marcat ? u"radio_button_checked"_s : u"radio_button_unchecked"_s,
                                                         AppTheme::primary, 18),
                                         text, m_lista);
        item->setData(Qt::UserRole, id);
        m_iduri.append(id);
    };
    // The row for "no value" has id 1 and is present whatever the search says. Any value of 1 or
    // less marks it as the current one.
    rand(u"necompletat (rămâne gol)"_s, 1, m_valoare <= 1);
    for (const ElementLista &e : m_elemente)
        if (termen.isEmpty() || e.denumire.toLower().contains(termen))
            rand(e.denumire, e.id, e.id == m_valoare);
    QString gol;
    if (m_elemente.isEmpty())
        gol = u"Lista este goală. Secretarul-șef o completează din „Liste”."_s;
    else if (m_iduri.size() == 1)
        gol = u"Nicio denumire nu conține „"_s + m_cauta->text().trimmed() + u"”."_s;
    m_gol->setText(gol);
    m_gol->setVisible(!gol.isEmpty());
}

QStringList _AlegeDinLista::randuri() const
{
    QStringList out;
    for (int i = 0; i < m_lista->count(); ++i)
        out.append(m_lista->item(i)->text());
    return out;
}

QString _AlegeDinLista::mesajGol() const
{
    return m_gol->text();
}

void _AlegeDinLista::alegeRand(int rand)
{
    // Ignores a position outside the current rows, such as the -1 that row() gives for an item not
    // in the list.
    if (rand < 0 || rand >= m_iduri.size())
        return;
    // Stored before accept(), because the field that opened the picker reads it once the dialog
    // has closed.
    m_ales = m_iduri.at(rand);
    accept();
}

CampListaRegistru::CampListaRegistru(QString eticheta, QList<ElementLista> elemente, int valoare, QString icoana,
                                     QWidget *parent)
    : QFrame(parent), m_eticheta(std::move(eticheta)), m_elemente(std::move(elemente)), m_valoare(valoare)
{
    QVBoxLayout *l = campCompactRegistru(this, m_eticheta, &m_text);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    auto *semn = new QLabel(this);
    semn->setStyleSheet(u"border:none;"_s);
    semn->setPixmap(kit::pixmapPictograma(icoana, QColor(0x546E7A), 16));
    rand->addWidget(semn);
    rand->addWidget(m_text, 1);
    auto *sageata = new QLabel(this);
    sageata->setStyleSheet(u"border:none;"_s);
    sageata->setPixmap(kit::pixmapPictograma(u"arrow_drop_down"_s, QColor(0x546E7A), 18));
    rand->addWidget(sageata);
    l->addLayout(rand);
    // The field listens to its own signal and, being connected first, has the new value and text
    // in place before listeners added later are called.
    connect(this, &CampListaRegistru::laSchimbare, this, [this](int id) {
        m_valoare = id;
        _redraw();
    });
    _redraw();
}

void CampListaRegistru::setElemente(QList<ElementLista> elemente)
{
    // The selected id is kept, so a value whose name was unknown gets its text as soon as a list
    // containing it arrives.
    m_elemente = std::move(elemente);
    _redraw();
}

QString CampListaRegistru::textAfisat() const
{
    return m_text->text();
}

void CampListaRegistru::_redraw()
{
    for (const ElementLista &e : m_elemente) {
        if (e.id == m_valoare) {
            arataValoareRegistru(m_text, e.denumire, false);
            return;
        }
    }
    // An id that is not in the list shows as missing, while m_valoare itself stays unchanged.
    arataValoareRegistru(m_text, QString(), true);
}

void CampListaRegistru::alege()
{
    _alege();
}

QCoro::Task<void> CampListaRegistru::_alege()
{
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    const QPointer<CampListaRegistru> self(this);
    auto *dialog = new _AlegeDinLista(m_eticheta, m_elemente, m_valoare, this);
    // Closing must not delete the dialog, since its ales result is read after it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::optional<int> ales = co_await rezultatDialogRegistru(dialog, &_AlegeDinLista::ales);
    // Closing without a choice leaves the value alone, while choosing the empty row reports id 1.
    if (self && ales)
        Q_EMIT self->laSchimbare(*ales);
}

void CampListaRegistru::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        alege();
}

void CampListaRegistru::keyPressEvent(QKeyEvent *event)
{
    if (deschideLaTastaRegistru(event))
        alege();
    else
        QFrame::keyPressEvent(event);
}

RegistruPdfPreview::RegistruPdfPreview(QByteArray octeti, QString titlu, QString numeFisier, bool cuButon,
                                       QWidget *parent)
    : QWidget(parent), m_octeti(std::move(octeti)), m_numeFisier(std::move(numeFisier))
{
    setObjectName(u"registruPdfPreview"_s);
    kit::BaraEcran bara = kit::baraEcran(titlu, this, AppTheme::primary, 14, false);
    if (cuButon) {
        QToolButton *deschide = kit::butonBaraContur(u"Deschide PDF — salvare / tipărire"_s, u"open_in_new"_s,
                                                     u"deschidePdf"_s, bara.bara);
        connect(deschide, &QToolButton::clicked, this,
                [this] { deschidePdfRegistru(this, m_octeti, m_numeFisier); });
        bara.layout->addWidget(deschide);
        bara.layout->addSpacing(12);
    }
    QVBoxLayout *l = kit::coloanaCuBara(this, bara.bara);
    auto *vedere = new platform::PdfPageView(this);
    vedere->setObjectName(u"paginiPdf"_s);
    // The page count and the fit to width apply only to a document that loaded; otherwise the
    // empty view still takes its place in the layout.
    if (vedere->load(m_octeti)) {
        m_pagini = vedere->pageCount();
        vedere->fitToWidth();
    }
    l->addWidget(vedere, 1);
}

int RegistruPdfPreview::pagini() const
{
    return m_pagini;
}
