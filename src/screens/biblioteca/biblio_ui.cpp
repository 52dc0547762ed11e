/*
 * Supplies the common pieces of the library screens: snack messages, a confirmed delete, small
 * widget builders, a centred page, and a search sheet that returns one chosen JSON object. In the
 * sheet, typing restarts a timer while Enter or the arrow skips it; both routes go through
 * _porneste to _cauta, which awaits the search function handed in by the caller and redraws
 * through _arata. The counter m_cerere ties this together: starting a search, blanking the field
 * or closing the sheet raises it, so an older reply is dropped. pickTitlu and pickClient differ
 * just in the API call, row label and wording they pass to _pickFromSearch.
 */
#include "screens/biblioteca/biblio_ui.h"

#include "core/api/api_biblioteca.h"
#include "foundation/api_errors.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/comutator.h"
#include "widgets/confirmare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace biblio_ui {

void _snack(QWidget *host, const QString &text, QRgb fond)
{
    // A null host drops the message silently. fond must carry its alpha byte, because fromRgba
    // keeps it: 0xFFD32F2F is opaque, while 0x00D32F2F would be fully transparent.
    if (host)
        kit::snack(host, faraExceptie(text), QColor::fromRgba(fond));
}

void snackEroare(QWidget *host, const std::exception_ptr &eroare, QRgb rosu)
{
    _snack(host, mesajEroare(eroare), rosu);
}

// Asks, deletes, then reloads, in that order. The question and both functions are taken by value
// so that they live in the coroutine frame across the awaits. If sterge throws, reincarca is
// skipped; an error from either one ends in the same snack.
QCoro::Task<> stergeConfirmat(QWidget *ecran, IntrebareStergere intrebare, std::function<QCoro::Task<>()> sterge,
                              std::function<QCoro::Task<>()> reincarca, QRgb rosu)
{
    // The screen can be destroyed during any await, so self is tested after the question, after
    // the delete and before the error snack; the raw ecran may be used only behind such a test.
    QPointer<QWidget> self(ecran);
    const QColor rosuButon(0xFFD32F2F);
    const bool da = co_await kit::confirma(ecran, intrebare.nume, intrebare.titlu, intrebare.text, intrebare.da,
                                           intrebare.nu, rosuButon);
    if (!self || !da)
        co_return;
    try {
        co_await sterge();
        if (!self)
            co_return;
        co_await reincarca();
    } catch (...) {
        if (self)
            snackEroare(ecran, std::current_exception(), rosu);
    }
}

void arataRanduri(QLayout *lista)
{
    // Qt keeps a child created under an already visible parent hidden until it is shown. Spacers
    // and nested layouts give a null widget() and are skipped, so widgets inside a nested row are
    // not reached.
    for (int i = 0; i < lista->count(); ++i)
        if (QWidget *w = lista->itemAt(i)->widget())
            w->show();
}

QCheckBox *comutatorCuText(const QString &text, const QString &nume, QBoxLayout *in, QWidget *parent)
{
    auto *comutator = new kit::Comutator(parent);
    comutator->setObjectName(nume);
    comutator->setToolTip(text);
    comutator->setAccessibleName(text);
    auto *eticheta = new QLabel(text, parent);
    // The buddy link lets a mnemonic in the label move the focus to the switch, so an "&" in text
    // is read as a mnemonic marker and not drawn as such.
    eticheta->setBuddy(comutator);
    auto *rand = new QHBoxLayout;
    rand->addWidget(comutator);
    rand->addWidget(eticheta, 1);
    in->addLayout(rand);
    return comutator;
}

QLabel *textGol(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"textGol"_s);
    // Plain text keeps markup-like characters in the message literal instead of letting QLabel
    // detect rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::secundar);
    return l;
}

QToolButton *butonIcon(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                       int marime, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setIcon(kit::pictograma(icon, culoare, marime));
    return b;
}

PaginaBiblio paginaCentrata(QWidget *ecran, const QString &nume, const QString &titlu, int latime, bool cuScroll)
{
    ecran->setObjectName(nume);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    ecran->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(ecran, kit::Suprafata::pagina);
    auto *root = kit::coloanaCuBara(ecran, kit::baraEcran(titlu, ecran).bara);
    auto *scroll = new QScrollArea(ecran);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    auto *centru = new QHBoxLayout(continut);
    centru->setContentsMargins(16, 16, 16, 16);
    auto *coloana = new QWidget(continut);
    coloana->setMaximumWidth(latime);
    auto *col = new QVBoxLayout(coloana);
    col->setSpacing(12);
    // Stretches of 1, 100 and 1 give the column nearly all the width until it reaches latime; the
    // surplus then goes equally to both sides. With latime 900 and 1100 pixels inside the margins,
    // about 100 are left on each side.
    centru->addStretch(1);
    centru->addWidget(coloana, 100);
    centru->addStretch(1);
    scroll->setWidget(continut);
    // With cuScroll false the scroll area is still built and returned as a child of ecran, but it
    // sits in no layout; placing it is left to the caller.
    if (cuScroll)
        root->addWidget(scroll, 1);
    return {root, scroll, coloana, col};
}

FoaieCautareBiblio::FoaieCautareBiblio(CautareFn cauta, EtichetaFn eticheta, const QString &hint,
                                       const QString &titlu, QWidget *parent)
    : QDialog(parent), m_cauta(std::move(cauta)), m_eticheta(std::move(eticheta))
{
    setObjectName(u"foaieCautare"_s);
    setWindowTitle(titlu);
    setFixedSize(460 + 24, 420 + 70);
    auto *root = new QVBoxLayout(this);
    auto *rand = new QHBoxLayout;
    m_camp = kit::campCuLupa(this, u"cautare"_s, hint);
    rand->addWidget(m_camp, 1);
    auto *sageata = new QToolButton(this);
    sageata->setObjectName(u"cautaAcum"_s);
    sageata->setIcon(kit::pictograma(u"arrow_forward"_s, QColor(0xFF1565C0), 20));
    rand->addWidget(sageata);
    root->addLayout(rand);
    m_progres = new QProgressBar(this);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the length of a
    // search is unknown.
    m_progres->setRange(0, 0);
    m_progres->setTextVisible(false);
    m_progres->setMaximumHeight(4);
    m_progres->hide();
    root->addWidget(m_progres);
    m_gol = textGol(u"Caută și alege din listă."_s, this);
    root->addWidget(m_gol, 1);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(u"rezultate"_s);
    m_lista->setWordWrap(true);
    m_lista->setTextElideMode(Qt::ElideRight);
    // A result's label on at most two lines at the list's width, the second cut with "…"; a few
    // pixels spare a rounding that would wrap a cut line once again.
    m_lista->setItemDelegate(new kit::DelegatRanduri([](const QModelIndex &) { return 2; }, 4, true, m_lista));
    m_lista->hide();
    root->addWidget(m_lista, 1);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    // Enter belongs to the field (search at once), never to the button.
    renunta->setAutoDefault(false);
    root->addWidget(butoane);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntarziere);
    connect(&m_timer, &QTimer::timeout, this, [this] { _porneste(m_camp->text().trimmed()); });
    connect(m_camp, &QLineEdit::textChanged, this, &FoaieCautareBiblio::_laText);
    connect(m_camp, &QLineEdit::returnPressed, this, &FoaieCautareBiblio::doSearch);
    connect(sageata, &QToolButton::clicked, this, &FoaieCautareBiblio::doSearch);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { alege(m_lista->row(item)); });
    // Enter on the row under the keyboard's cursor chooses it too.
    connect(m_lista, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { alege(m_lista->row(item)); });
    // Nothing runs after the sheet closes.
    connect(this, &QDialog::finished, this, [this] {
        // Stopping the timer cancels only a search not yet started. One already sent still
        // returns, and raising the counter makes _cauta discard its reply.
        m_timer.stop();
        ++m_cerere;
    });
    m_camp->setFocus();
}

void FoaieCautareBiblio::_laText(const QString &text)
{
    // Each edit cancels the pending search, so only a pause of kIntarziere lets one start. Text
    // made only of spaces counts as empty.
    m_timer.stop();
    if (text.trimmed().isEmpty()) {
        ++m_cerere;
        // The request just invalidated will return without clearing the busy flag, so it has to be
        // cleared here or the progress bar would keep running.
        m_ocupat = false;
        m_rezultate.clear();
        _arata();
        return;
    }
    m_timer.start();
}

void FoaieCautareBiblio::doSearch()
{
    // Without this stop, the pending timer would repeat the same search. A blank field is not
    // filtered out on this route: the search function receives an empty string.
    m_timer.stop();
    _porneste(m_camp->text().trimmed());
}

void FoaieCautareBiblio::_porneste(QString text)
{
    if (!isVisible())
        return;
    // The task is started and not awaited: it runs at once up to its first suspension and goes on
    // after the Task object is dropped. The captureless lambda takes its values as parameters,
    // which are copied into the coroutine frame, whereas captures would die with the lambda. The
    // catch is there because nobody awaits the task to receive an exception.
    [](QPointer<FoaieCautareBiblio> self, QString t) -> QCoro::Task<> {
        try {
            co_await self->_cauta(std::move(t));
        } catch (...) {
        }
    }(this, std::move(text));
}

QCoro::Task<> FoaieCautareBiblio::_cauta(QString text)
{
    QPointer<FoaieCautareBiblio> self(this);
    // Each search remembers its own number. If "an" gets 1 and "ana" gets 2, a late reply to "an"
    // finds 1 != 2 and leaves the results and the busy flag to the newer search.
    const int cerere = ++m_cerere;
    m_ocupat = true;
    _arata();
    QList<QJsonObject> gasite;
    try {
        gasite = co_await m_cauta(text);
    } catch (...) {
        // A failed search is shown like one with no matches: an empty list and the placeholder
        // text.
        gasite.clear();
    }
    // self is tested first, since reading m_cerere on a destroyed sheet would be invalid.
    if (!self || cerere != m_cerere)
        co_return;
    m_rezultate = gasite;
    m_ocupat = false;
    _arata();
}

void FoaieCautareBiblio::_arata()
{
    // While busy, the list and the placeholder are both hidden; afterwards exactly one of them
    // shows. Rows are added in the order of m_rezultate, and alege relies on this to use a row
    // number as an index.
    m_progres->setVisible(m_ocupat);
    m_lista->clear();
    for (const QJsonObject &r : std::as_const(m_rezultate))
        m_lista->addItem(m_eticheta(r));
    m_gol->setVisible(!m_ocupat && m_rezultate.isEmpty());
    m_lista->setVisible(!m_ocupat && !m_rezultate.isEmpty());
}

void FoaieCautareBiblio::alege(int rand)
{
    // A click may also count as an activation: the first one chooses.
    if (rand < 0 || rand >= m_rezultate.size() || m_ales)
        return;
    // The choice is stored before accept(), because closing the dialog can resume the code that
    // reads ales().
    m_ales = m_rezultate.at(rand);
    accept();
}

QCoro::Task<std::optional<QJsonObject>> _pickFromSearch(QWidget *parent, CautareFn cauta, EtichetaFn eticheta,
                                                        QString hint, QString titlu)
{
    auto *foaie = new FoaieCautareBiblio(std::move(cauta), std::move(eticheta), hint, titlu, parent);
    // The parent may be destroyed while the sheet is open and take it along; the result is then
    // empty, as it is after a cancel. Otherwise the sheet is released here, through deleteLater,
    // since this code may be resuming from one of its own signals.
    QPointer<FoaieCautareBiblio> p(foaie);
    co_await kit::raspunsDialog(foaie);
    std::optional<QJsonObject> ales;
    if (p) {
        ales = p->ales();
        p->deleteLater();
    }
    co_return ales;
}

QCoro::Task<std::optional<QJsonObject>> pickTitlu(QWidget *parent, ApiBiblioteca &api)
{
    // api is captured by reference and called on every search, so it must outlive the open sheet;
    // the same holds in pickClient.
    CautareFn cauta = [&api](QString q) { return api.biblioTitluri(std::move(q)); };
    EtichetaFn eticheta = [](const QJsonObject &t) { return biblioteca::etichetaTitlu(t); };
    const QString hint = u"Titlu, autor, ISBN…"_s;
    const QString titlu = u"Alege titlul"_s;
    co_return co_await _pickFromSearch(parent, std::move(cauta), std::move(eticheta), hint, titlu);
}

QCoro::Task<std::optional<QJsonObject>> pickClient(QWidget *parent, ApiBiblioteca &api)
{
    CautareFn cauta = [&api](QString q) { return api.biblioClienti(std::move(q)); };
    EtichetaFn eticheta = [](const QJsonObject &c) { return biblioteca::etichetaClient(c); };
    const QString hint = u"Nume sau CNP…"_s;
    const QString titlu = u"Alege cititorul"_s;
    co_return co_await _pickFromSearch(parent, std::move(cauta), std::move(eticheta), hint, titlu);
}

} // namespace biblio_ui
