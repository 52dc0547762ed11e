/*
 * Builds the widgets shared by the cantina screens: search fields with their typing pause, panels
 * resting on the window's bottom edge, card lists, confirmations and form pages. A form is a stack
 * of three pages, added in a fixed order that the page switch relies on. Field checks put an error
 * line under the field, and a save is stopped by an exception carrying the first mistake.
 * Coroutines waiting for a dialog or a save keep a QPointer, since a widget can be destroyed
 * during the wait. Object names are more than labels: the error text and the focused field are
 * found again by them.
 */
#include "screens/cantina/cantina_ui.h"

#include "core/app_theme.h"
#include "core/cantina/cantina_comun.h"
#include "core/router.h"
#include "foundation/api_errors.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_data.h"
#include "widgets/campuri_formular.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cantina_ui {

void snack(QWidget *host, const QString &text, const QColor &fond)
{
    kit::snack(host, text, fond);
}

// The owner is both the parent, which ends the timer with the screen, and the watched object,
// whose hiding drops a search still waiting.
PauzaCautare::PauzaCautare(QWidget *owner, int ms, std::function<void()> cauta)
    : QObject(owner), m_timer(new QTimer(this)), m_cauta(std::move(cauta))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(ms);
    connect(m_timer, &QTimer::timeout, this, [this] { m_cauta(); });
    owner->installEventFilter(this);
}

// Starting a running timer begins its interval again, so a burst of keystrokes gives one search.
// With 350 ms, keys at 0 and 200 ms lead to a single call at about 550 ms.
void PauzaCautare::reporneste()
{
    m_timer->start();
}

void PauzaCautare::anuleaza()
{
    m_timer->stop();
}

bool PauzaCautare::inAsteptare() const
{
    return m_timer->isActive();
}

bool PauzaCautare::eventFilter(QObject *watched, QEvent *event)
{
    // A search dropped here is not resumed when the owner is shown again; it takes another
    // reporneste().
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
        m_timer->stop();
    // The base class answers false, so the owner still receives the event it was being watched
    // for.
    return QObject::eventFilter(watched, event);
}

PanouModal::PanouModal(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    kit::suprafata(this, kit::Suprafata::alb);
}

namespace {

// The grip along a panel's top edge: dragging it moves the panel's top.
class ManerPanouCantina final : public QWidget
{
public:
    explicit ManerPanouCantina(PanouModal *panou) : QWidget(panou), m_panou(panou)
    {
        setObjectName(u"manerPanou"_s);
        setCursor(Qt::SizeVerCursor);
        // The height is fixed because the panel's resizeEvent reads it back when it stretches the
        // grip to the full width.
        setFixedHeight(14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xBD, 0xBD, 0xBD));
        // A bar of 40 by 4 px centred on the width: in a panel 400 px wide it runs from x 180 to
        // 220.
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, 5, 40, 4), 2, 2);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            // The bottom edge stays put, so the wanted height is the distance from it up to the
            // pointer: a bottom at 899 and a pointer at 400 ask for 499. Global coordinates are
            // needed because the grip itself moves with the panel during the drag; setInaltime()
            // applies the limits.
            const int jos = m_panou->geometry().bottom();
            m_panou->setInaltime(jos - event->globalPosition().toPoint().y());
        }
    }

private:
    PanouModal *m_panou;
};

} // namespace

void PanouModal::setInaltimi(int procent, int procentMax)
{
    m_procent = procent;
    // The maximum is raised to at least the minimum, because std::clamp in setInaltime() needs
    // ordered bounds. Heights of (50, 90) make the panel draggable, while (60, 0) becomes 60 to
    // 60, which is a fixed height and creates no grip.
    m_procentMax = std::max(procent, procentMax);
    if (m_procentMax > m_procent && !m_maner) {
        m_maner = new ManerPanouCantina(this);
        m_maner->raise();
    }
}

int PanouModal::inaltimeMaxima() const
{
    QWidget *fereastra = parentWidget() ? parentWidget()->window() : nullptr;
    // A panel without a parent has no window to measure against, so its present height counts as
    // the maximum.
    return fereastra ? fereastra->geometry().height() * m_procentMax / 100 : height();
}

void PanouModal::setInaltime(int inaltime)
{
    QWidget *fereastra = parentWidget() ? parentWidget()->window() : nullptr;
    if (!fereastra)
        return;
    const QRect r = fereastra->geometry();
    // Both limits are percentages of the parent's window, in whole pixels. For a window 800 px
    // high and limits of 50 and 90, the height stays within 400 to 720, so a request for 300 gives
    // 400.
    const int h = std::clamp(inaltime, r.height() * m_procent / 100, r.height() * m_procentMax / 100);
    // The top is worked out from the window's bottom, so a change of height moves the upper edge
    // and leaves the panel resting at the bottom, at the window's full width.
    setGeometry(r.x(), r.y() + r.height() - h, r.width(), h);
}

void PanouModal::showEvent(QShowEvent *event)
{
    // Zero is below the lower limit and is clamped up to it, so each showing starts at the
    // smallest height, whatever the panel was dragged to before.
    setInaltime(0);
    QDialog::showEvent(event);
}

void PanouModal::resizeEvent(QResizeEvent *event)
{
    // The grip is in no layout, so it is placed by hand at each resize, and raised so that content
    // added after it does not cover it.
    if (m_maner) {
        m_maner->setGeometry(0, 0, width(), m_maner->height());
        m_maner->raise();
    }
    QDialog::resizeEvent(event);
}

QFrame *despartitor(QWidget *parent)
{
    auto *linie = kit::linieSeparare(parent);
    return linie;
}

QLabel *indiciuGol(const QString &text, QWidget *parent, const QString &nume)
{
    return kit::textSimplu(text, parent, u"color:#757575;"_s, nume);
}

void deschideForm(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> reincarca)
{
    kit::deschide(std::move(build), context, [reincarca = std::move(reincarca)](const std::optional<QVariant> &rezultat) {
        // The list reloads when the page closes with true. A page left without a result, or with
        // false, changes nothing here.
        if (rezultat && rezultat->toBool())
            reincarca();
    });
}

QWidget *paginaSeIncarca(QWidget *parent)
{
    auto *pagina = new QWidget(parent);
    auto *l = new QVBoxLayout(pagina);
    auto *roata = new QProgressBar(pagina);
    roata->setObjectName(u"seIncarca"_s);
    // An equal minimum and maximum turn the bar into a busy indicator, as the length of a load is
    // not known.
    roata->setRange(0, 0);
    roata->setTextVisible(false);
    roata->setMaximumWidth(200);
    l->addWidget(roata, 0, Qt::AlignCenter);
    return pagina;
}

QLineEdit *campCautare(QWidget *parent, const QString &nume, const QString &indiciu, const QColor &culoare)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(nume);
    camp->setPlaceholderText(indiciu);
    camp->addAction(kit::pictograma(u"search"_s, culoare, 18), QLineEdit::LeadingPosition);
    return camp;
}

QLineEdit *campEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                         const QString &text)
{
    into->addWidget(kit::textSimplu(eticheta, parent, u"color:#424242;"_s));
    auto *camp = new QLineEdit(text, parent);
    // The name also serves verifica(), which derives the error line's name from it: "pret" gives
    // "pret_eroare".
    camp->setObjectName(nume);
    into->addWidget(camp);
    return camp;
}

QLineEdit *campDataEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                             const QString &text)
{
    into->addWidget(kit::textSimplu(eticheta, parent, u"color:#424242;"_s));
    kit::SelectorData::Optiuni optiuni;
    optiuni.format = u"yyyy-MM-dd"_s;
    auto *data = new kit::SelectorData(cantina::limiteDate(), std::nullopt, optiuni, parent);
    // The screens read and check the text themselves; the field only offers the calendar.
    data->setAratEroare(false);
    data->camp()->setObjectName(nume);
    data->camp()->setText(text);
    into->addWidget(data);
    // The inner line edit is returned, not the date selector around it, so callers treat the field
    // as plain text in the yyyy-MM-dd form.
    return data->camp();
}

kit::ButonData *butonData(const QString &nume, const QString &titlu, QWidget *parent)
{
    auto *b = new kit::ButonData(cantina::limiteDate(), std::nullopt,
                                 {.gol = u"Alege data"_s,
                                  .titlu = titlu,
                                  .forma = [](QDate zi) { return cantina::_fmtRo(QJsonValue(cantina::_iso(zi))); }},
                                 parent);
    b->setObjectName(nume);
    // The calendar has a day to open at, while the button itself still holds no date.
    b->setZiDeschidere(cantina::dataIso(cantina::_azi()));
    return b;
}

void arataData(kit::ButonData *buton, const QString &iso)
{
    const QDate zi = cantina::dataIso(iso);
    // An empty text, or one that is no valid day, clears the button instead of keeping the date
    // shown earlier.
    buton->setData(zi.isValid() ? std::optional(zi) : std::nullopt);
}

kit::ButonData *butonDataEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                                   const QString &titlu)
{
    into->addWidget(kit::textSimplu(eticheta, parent, u"color:#424242;"_s));
    kit::ButonData *b = butonData(nume, titlu, parent);
    into->addWidget(b);
    return b;
}

kit::DialogSalvare *dialogEditare(const QString &nume, const QString &titlu, QWidget *parent)
{
    auto *d = new kit::DialogSalvare(titlu, 420, parent);
    d->setObjectName(nume);
    return d;
}

// ---- What is typed, and leaving with it unsaved

namespace {

// The layout that holds `camp` itself, at any depth below `layout`.
QLayout *cutiaCampului(QLayout *layout, const QWidget *camp)
{
    // This also ends the recursion: an item that holds a widget or a spacer has no layout and
    // arrives here as null.
    if (!layout)
        return nullptr;
    // indexOf() sees direct items alone, hence the descent into nested layouts below. Layouts
    // belonging to child widgets are not entered.
    if (layout->indexOf(camp) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *gasita = cutiaCampului(layout->itemAt(i)->layout(), camp))
            return gasita;
    return nullptr;
}

} // namespace

kit::VerificareCamp *verifica(QLineEdit *camp, const QString &nume, std::function<QString(const QString &)> regula)
{
    // The field must already be in its parent's layout when this is called, or no place for the
    // message is found.
    QLayout *cutie = cutiaCampului(camp->parentWidget() ? camp->parentWidget()->layout() : nullptr, camp);
    QLabel *mesaj = nullptr;
    const auto linieMesaj = [camp] {
        QLabel *l = kit::eroareCamp(camp->objectName() + u"_eroare"_s, camp->parentWidget());
        l->setWordWrap(true);
        return l;
    };
    // A field in a box or form layout gets its own error line. In another kind of layout, or in
    // none, mesaj stays null and the check is created without a line.
    if (auto *box = qobject_cast<QBoxLayout *>(cutie)) {
        mesaj = linieMesaj();
        // The message goes directly after the field: a field at index 3 gets it at index 4, and
        // what followed moves down.
        box->insertWidget(box->indexOf(camp) + 1, mesaj);
    } else if (auto *formular = qobject_cast<QFormLayout *>(cutie)) {
        int rand = -1;
        QFormLayout::ItemRole rol{};
        formular->getWidgetPosition(camp, &rand, &rol);
        mesaj = linieMesaj();
        // A row inserted with one widget spans both columns, so a long message can wrap across the
        // label's width too.
        formular->insertRow(rand + 1, mesaj);
    }
    return new kit::VerificareCamp(camp, nume, std::move(regula), mesaj);
}

// Meant to run before anything is sent: with no mistake in the zone it returns quietly, otherwise
// it leaves through ApiMesajError, which the caller has to handle. Before throwing, it moves the
// focus to the first field that has a reason for refusal.
void refuzaLaGreseala(QWidget *zona)
{
    const QString greseala = kit::primaGreseala(zona);
    if (greseala.isEmpty())
        return;
    for (kit::VerificareCamp *v : kit::verificari(zona)) {
        if (!v->motiv().isEmpty() && v->camp()) {
            v->camp()->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    throw ApiMesajError(greseala);
}

// Lets the guard save on leaving and learn whether the page may go. The save returns no result, so
// success is judged afterwards by whether the page has closed or has nothing left unsaved.
kit::GardaModificari *gardaPagina(QWidget *form, std::function<bool()> modificat, std::function<QCoro::Task<>()> salveaza)
{
    auto *garda = new kit::GardaModificari(form, modificat);
    garda->setSalvare([pagina = QPointer<QWidget>(form), modificat, salveaza]() -> QCoro::Task<bool> {
        // The key is read before the wait, while the page surely can still be asked for it.
        const quint64 cheie = kit::cheiePagina(pagina);
        co_await salveaza();
        // A page destroyed during the save has closed already, so there is nothing left to hold
        // back. It also must not reach modificat(), which may read the form.
        if (!pagina)
            co_return true;
        const QList<RouterPage> &stiva = routerProvider().stack();
        const bool peStiva = std::any_of(stiva.cbegin(), stiva.cend(), [cheie](const RouterPage &p) { return p.key == cheie; });
        // The widget can outlive its place on the router's stack, so the key is checked as well. A
        // save that failed leaves the page on the stack and still modified, which gives false and
        // keeps the user there.
        co_return !peStiva || !modificat();
    });
    return garda;
}

kit::GardaModificari *gardaDialog(QDialog *dialog, QAbstractButton *salveaza, std::function<bool()> modificat)
{
    // Without a comparison of its own, the dialog is guarded by the guard's variant that goes by
    // its fields.
    kit::GardaModificari *garda = modificat ? new kit::GardaModificari(dialog, std::move(modificat))
                                            : kit::GardaModificari::dupaCampuri(dialog);
    garda->setButonSalvare(salveaza);
    return garda;
}

// The place is kept as a card index and an object name, not as a pointer, so it can still be used
// after the cards have been rebuilt as new widgets.
LocFocus locFocus(QBoxLayout *linii)
{
    QWidget *pagina = linii->parentWidget();
    QWidget *camp = pagina ? pagina->window()->focusWidget() : nullptr;
    if (!camp)
        return {};
    for (int i = 0; i < linii->count(); ++i) {
        QWidget *card = linii->itemAt(i)->widget();
        // The focused widget must lie inside the card; focus elsewhere in the window gives the
        // empty place.
        if (card && card->isAncestorOf(camp))
            return {i, camp->objectName()};
    }
    return {};
}

void refaFocus(QBoxLayout *linii, const LocFocus &loc, const QString &primul, const QString &sterge)
{
    if (loc.card < 0 || linii->count() == 0)
        return;
    // The index is limited to the last card. After the third of three lines is deleted, index 2
    // becomes 1 and the focus lands on the line that is now last.
    QWidget *card = linii->itemAt(std::min(loc.card, linii->count() - 1))->widget();
    if (!card)
        return;
    // Focus that was on the delete button is not put back on one, since that would be the button
    // of a different line; the first field takes it instead.
    QWidget *tinta = loc.camp.isEmpty() || loc.camp == sterge ? nullptr : card->findChild<QWidget *>(loc.camp);
    // The same fallback serves a field that the rebuilt card lacks or has disabled, as a disabled
    // widget cannot take the focus.
    if (!tinta || !tinta->isEnabled())
        tinta = card->findChild<QWidget *>(primul);
    if (tinta)
        tinta->setFocus(Qt::OtherFocusReason);
}

// ---- List tabs and form pages

// The list row of a stock tab: an icon, a title and a subtitle, plain texts.
namespace {

// A tab's frame: the bar, then what the tab lists, then the extended button at the bottom right.
void cadruCantina(QWidget *tab, const QString &buton, const QString &numeButon, QProgressBar **progres,
                  std::function<void()> apasat, const std::function<void(QVBoxLayout *)> &continut)
{
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    tab->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(tab, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(tab);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    *progres = kit::baraSubtire(tab, u"progres"_s, true);
    root->addWidget(*progres);
    // The callback adds its widgets between the progress bar and the button, so the order of these
    // calls is the order on screen. It should give its content the stretch that pushes the button
    // to the bottom.
    continut(root);
    butonJos(tab, root, u"add"_s, buton, numeButon, std::move(apasat));
}

} // namespace

QPushButton *butonJos(QWidget *ecran, QVBoxLayout *root, const QString &icon, const QString &text, const QString &nume,
                      std::function<void()> apasat)
{
    auto *jos = new QHBoxLayout;
    jos->setContentsMargins(12, 8, 16, 16);
    jos->addStretch(1);
    auto *nou = new QPushButton(kit::pictograma(icon, Qt::white, 20), text, ecran);
    nou->setObjectName(nume);
    kit::varianta(nou, kit::Varianta::plin);
    nou->setStyleSheet(u"QPushButton{border-radius:18px;}"_s);
    // The screen is the connection's context, so the handler is dropped together with the screen
    // it works on.
    QObject::connect(nou, &QPushButton::clicked, ecran, std::move(apasat));
    jos->addWidget(nou);
    root->addLayout(jos);
    return nou;
}

kit::ListaCarduri *listaSubFiltre(QWidget *screen, QVBoxLayout *root, const QString &nume, const QString &accesibil,
                                  QProgressBar **progres)
{
    *progres = kit::baraSubtire(screen, u"progres"_s, true);
    root->addWidget(*progres);
    auto *lista = new kit::ListaCarduri(screen);
    lista->setObjectName(nume);
    lista->setAccessibleName(accesibil);
    auto *margini = new QVBoxLayout;
    margini->setContentsMargins(12, 0, 12, 0);
    margini->addWidget(lista);
    // The list takes all the height left over by the filters and the progress bar.
    root->addLayout(margini, 1);
    return lista;
}

QComboBox *filtruOptiuni(QWidget *parent, const QString &nume, const QList<QPair<QString, QString>> &optiuni,
                         std::function<void(const QString &valoare)> ales)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(nume);
    // "Toate" carries an empty value, which the callback receives as an empty text, meaning no
    // filter.
    combo->addItem(u"Toate"_s, QString());
    for (const auto &[text, valoare] : optiuni)
        combo->addItem(text, valoare);
    // activated is emitted for a choice by the user and not for an index set from code, so
    // preparing the filter does not start a load.
    QObject::connect(combo, &QComboBox::activated, parent,
                     [combo, ales = std::move(ales)](int i) { ales(combo->itemData(i).toString()); });
    return combo;
}

kit::ListaCarduri *cadruListaCarduri(QWidget *tab, const QString &nume, const QString &buton, const QString &numeButon,
                                     QProgressBar **progres, std::function<void()> apasat)
{
    auto *lista = new kit::ListaCarduri(tab);
    lista->setObjectName(nume);
    cadruCantina(tab, buton, numeButon, progres, std::move(apasat), [lista](QVBoxLayout *root) {
        auto *margini = new QVBoxLayout;
        // The page's 12 px margin above the first card too, as under every list's filters.
        margini->setContentsMargins(12, 12, 12, 0);
        margini->addWidget(lista);
        root->addLayout(margini, 1);
    });
    return lista;
}

kit::ListaCarduri *listaPicker(QWidget *picker, const QString &nume, const QString &accesibil,
                               std::function<void(int rand)> alege)
{
    auto *lista = new kit::ListaCarduri(picker);
    lista->setObjectName(nume);
    lista->setAccessibleName(accesibil);
    QObject::connect(lista, &kit::ListaCarduri::deschide, picker, std::move(alege));
    return lista;
}

kit::RandCard cardLista(const QString &icon, const QColor &culoare, QString titlu, QString subtitlu,
                        const QString &cheieStergere)
{
    kit::RandCard r;
    r.icon = icon;
    r.culoareIcon = culoare;
    r.titlu = std::move(titlu);
    r.titluBold = true;
    r.subtitlu = std::move(subtitlu);
    r.culoareSubtitlu = QColor(0xFF616161);
    if (!cheieStergere.isEmpty()) {
        // A list's rows share one button list rather than each allocating its own.
        static QList<kit::ActiuneRand> stergere;
        // The cached list is replaced when another key comes along. Rows built earlier keep their
        // own actions, because QList is shared by value and the assignment does not reach their
        // copies. An empty key skips this block and gives a row without a delete icon.
        if (stergere.isEmpty() || stergere.constFirst().cheie != cheieStergere)
            stergere = {{cheieStergere, u"delete_outline"_s, u"Șterge"_s, cantina_ui::kRosu}};
        r.actiuni = stergere;
    }
    return r;
}

// The texts are taken by value because the coroutine goes on after the caller's expression has
// ended, when references to temporaries would dangle.
QCoro::Task<bool> confirmaPericol(QWidget *ecran, QString nume, QString titlu, QString text, QString da, QString nu,
                                  QPixmap icon)
{
    auto *box = new QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, ecran);
    box->setObjectName(nume);
    // Names typed by users can appear in the text; as plain text, their angle brackets are shown
    // and not read as markup.
    box->setTextFormat(Qt::PlainText);
    if (!icon.isNull())
        box->setIconPixmap(icon);
    // As the one button with the reject role, this is also what Escape stands for, so dismissing
    // the box counts as a refusal.
    box->addButton(nu, QMessageBox::RejectRole)->setObjectName(u"anuleaza"_s);
    // Not an accepting button: neither the box nor the dialogs' rule makes it the default.
    QPushButton *ok = box->addButton(da, QMessageBox::DestructiveRole);
    ok->setObjectName(u"confirma"_s);
    ok->setAutoDefault(false);
    ok->setDefault(false);
    ok->setStyleSheet(u"color:%1;font-weight:bold;"_s.arg(kRosu.name()));
    // The box is a child of the screen and goes with it if the screen is destroyed during the
    // wait. The answer is then false, and the null pointer keeps ok from being compared or the box
    // deleted twice.
    QPointer<QMessageBox> p(box);
    co_await kit::raspunsDialog(box);
    const bool rezultat = p && p->clickedButton() == ok;
    if (p)
        p->deleteLater();
    co_return rezultat;
}

QCoro::Task<bool> confirmaStergerea(QWidget *ecran, QString titlu, QString text)
{
    // This is no coroutine itself: the strings are moved into the parameters of the returned task,
    // which keeps them alive.
    return confirmaPericol(ecran, u"confirmaStergere"_s, std::move(titlu), std::move(text), u"Șterge"_s, u"Anulează"_s);
}

kit::RandCard cardLista(const QString &icon, const QColor &culoare, const cantina::RandCuId &rand,
                        const QString &cheieStergere)
{
    kit::RandCard r = cardLista(icon, culoare, rand.titlu, rand.subtitlu, cheieStergere);
    r.id = rand.id;
    return r;
}

void randuriCarduri(kit::ListaCarduri *lista, const cantina::Inregistrari &inregistrari, const QString &gol,
                    const std::function<kit::RandCard(const QJsonObject &)> &rand)
{
    QList<kit::RandCard> randuri;
    randuri.reserve(inregistrari.size());
    // Each record gives one row, in order, so a row's index is also its record's index. A value
    // that is not an object reaches the builder as an empty object and is not skipped.
    for (const QJsonValue &v : inregistrari)
        randuri.append(rand(v.toObject()));
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri(gol);
}

void randuriCarduri(kit::ListaCarduri *lista, const cantina::Inregistrari &inregistrari, const QString &gol,
                    const QString &cheieId, const std::function<kit::RandCard(const QJsonObject &)> &rand)
{
    // Capturing by reference is enough, as the rows are all built before the inner call returns.
    randuriCarduri(lista, inregistrari, gol, [&cheieId, &rand](const QJsonObject &inregistrare) {
        kit::RandCard r = rand(inregistrare);
        // This replaces an id set by the row builder. A record without the key gets an invalid
        // QVariant.
        r.id = inregistrare.value(cheieId).toVariant();
        return r;
    });
}

QPushButton *butonSalvare(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), text, parent);
    b->setObjectName(u"salveaza"_s);
    kit::varianta(b, kit::Varianta::plin);
    return b;
}

// A text button with a plus icon, for appending a line.
QPushButton *butonText(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"add"_s, AppTheme::primary, 18), text, parent);
    b->setObjectName(u"adaugaLinie"_s);
    kit::varianta(b, kit::Varianta::text);
    return b;
}

QLabel *titluSectiune(const QString &text, QWidget *parent)
{
    return kit::textSimplu(text, parent, u"font-weight:bold;margin-top:8px;"_s);
}

// The page of a form whose load failed: its text and "Reîncearcă".
QWidget *paginaEroareForm(QWidget *parent, std::function<void()> reincearca)
{
    kit::PaginaEroare e = kit::paginaEroare(parent, 48, std::move(reincearca));
    // esecIncarcare() looks the label up by this name; with another name the page would keep its
    // old text.
    e.text->setObjectName(u"textEroare"_s);
    e.reincearca->setObjectName(u"reincearca"_s);
    return e.pagina;
}

QCoro::Task<bool> dialogAcceptat(QWidget *ecran, QDialog *dialog)
{
    QPointer<QWidget> self(ecran);
    const int r = co_await kit::raspunsDialog(dialog);
    // When the screen is gone, the dialog may have gone with it, so it is not touched. The caller
    // gets false and does not go on with a dead screen.
    if (!self)
        co_return false;
    // Deletion waits for the event loop, so after a true answer the caller can still read the
    // dialog's fields, provided it does so before it waits again.
    dialog->deleteLater();
    co_return r == QDialog::Accepted;
}

void butonInchidePicker(QDialog *picker, QHBoxLayout *sus, const QColor &culoare)
{
    auto *inchide = new QToolButton(picker);
    inchide->setObjectName(u"inchidePicker"_s);
    inchide->setToolTip(u"Închide"_s);
    inchide->setAutoRaise(true);
    inchide->setIcon(kit::pictograma(u"close"_s, culoare, 22));
    // Closing this way ends the picker as rejected, the same as leaving it without a choice.
    QObject::connect(inchide, &QToolButton::clicked, picker, &QDialog::reject);
    sus->addWidget(inchide);
}

kit::BaraEcran baraForm(QWidget *form, const QString &titlu, QVBoxLayout **root)
{
    kit::BaraEcran bara = kit::baraEcran(titlu, form);
    bara.titlu->setObjectName(u"titluForm"_s);
    *root = kit::coloanaCuBara(form, bara.bara);
    return bara;
}

QScrollArea *derulareForm(QWidget *parent, QVBoxLayout **continut, int latime, int margineSus, int spatiu)
{
    auto *scroll = new QScrollArea(parent);
    // The page follows the width of the visible area until it reaches its maximum: with a limit of
    // 720, an area 500 px wide gives 500 and one of 1000 gives 720.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    pagina->setMaximumWidth(latime);
    *continut = new QVBoxLayout(pagina);
    (*continut)->setContentsMargins(16, margineSus, 16, 16);
    (*continut)->setSpacing(spatiu);
    // The layout has to be on the page before this call, or the scroll area does not take its size
    // into account.
    scroll->setWidget(pagina);
    return scroll;
}

void arataPagina(QStackedWidget *pagini, bool loading, bool esuat)
{
    // The numbers are the order in which paginiForm() adds the pages: waiting, error, fields.
    // Loading is tested first, so a retry shows the waiting page even while the earlier failure is
    // still marked.
    pagini->setCurrentIndex(loading ? 0 : esuat ? 1 : 2);
}

// A failed load: its text on the error page and in red.
void esecIncarcare(QWidget *form, QWidget *paginaEroare, const std::exception_ptr &eroare)
{
    const QString text = mesajEroare(eroare);
    // Only the texts are set here; the error page comes to the front through arataPagina() with
    // the failure marked.
    if (auto *l = paginaEroare->findChild<QLabel *>(u"textEroare"_s))
        l->setText(text);
    cantina_ui::snack(form, text, cantina_ui::kRosu);
}

PaginiForm paginiForm(QWidget *form, QVBoxLayout *root, std::function<void()> reincearca)
{
    PaginiForm p;
    p.pagini = new QStackedWidget(form);
    root->addWidget(p.pagini, 1);
    // These three additions must keep their order, because arataPagina() selects the pages by
    // index.
    p.pagini->addWidget(cantina_ui::paginaSeIncarca(p.pagini));
    p.eroare = paginaEroareForm(p.pagini, std::move(reincearca));
    p.pagini->addWidget(p.eroare);
    p.continut = derulareForm(p.pagini, &p.campuri);
    p.pagini->addWidget(p.continut);
    return p;
}

} // namespace cantina_ui
