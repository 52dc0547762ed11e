/*
 * Gives the unit tabs their common behaviour: loading at first show, dropping outdated answers,
 * redrawing a form, guarding its edits, and a few layout helpers. TabUnitate starts incarca once;
 * a form tab then reads through _citeste, which runs the request in raspunsNou and redraws by
 * itself after a failure, leaving success to the caller. A derived form tab supplies _deseneaza,
 * _ocupat and salveaza, and must keep m_campuri in the order of m_chei.
 */
#include "screens/mru/mru_unitate_ui.h"

#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mru_unitate_ui {

// The three references must be to members of the tab, because they are used after the wait and the
// tab's QPointer is the sole sign that they still exist. The request is taken by value so that it
// lives in the coroutine's frame.
QCoro::Task<Raspuns> raspunsNou(QWidget *tab, const int &cerere, bool &incarcare, std::optional<QString> &eroare,
                                std::function<QCoro::Task<QJsonObject>()> cere)
{
    const QPointer<QWidget> viu(tab);
    // A copy of the number at the start: if this is 1 and a newer load raises the counter to 2,
    // the answer to 1 is dropped, whether data or error.
    const int aceasta = cerere;
    Raspuns r;
    std::exception_ptr esec;
    try {
        r.date = co_await cere();
    } catch (...) {
        esec = std::current_exception();
    }
    // The tab is tested first, since the reference cerere dangles once the tab is destroyed.
    if (!viu || aceasta != cerere)
        co_return Raspuns{};
    r.nou = true;
    incarcare = false;
    if (esec) {
        r.date.reset();
        // Written on failure alone; a success does not clear an old message, so the caller resets
        // it before asking, as TabStructuri::incarca does.
        eroare = mru_ui::mesajExceptie(esec);
    }
    co_return r;
}

TabUnitate::~TabUnitate() = default;

void TabUnitate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as coming back to the tab, keep what is already loaded.
    if (std::exchange(m_pornit, true))
        return;
    // The load starts from the event loop, after the show event is finished, and is dropped if the
    // tab is destroyed before then.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(incarca()); });
}

// The field is looked up when m_loc asks, because m_campuri is still empty here; value(0) gives
// nullptr when there are no fields.
TabFormular::TabFormular(const QStringList &chei, QWidget *parent)
    : TabUnitate(parent), m_chei(chei), m_loc(this, [this]() -> QWidget * { return m_campuri.value(0); })
{
}

void TabFormular::_redeseneaza()
{
    m_loc.inainte();
    _deseneaza();
    m_loc.dupa(_ocupat());
}

TabFormular::~TabFormular() = default;

void TabFormular::_pazeste()
{
    m_garda = kit::GardaModificari::dupaCampuri(this);
    QPointer<TabFormular> eu(this);
    m_garda->setSalvare([eu]() -> QCoro::Task<bool> {
        if (!eu)
            co_return false;
        // A refused check or save keeps the tab's edits, and so the guard's.
        co_await eu->salveaza();
        // Success means that no edits remain after the save. The tab is checked again because it
        // may have been destroyed during the wait.
        co_return eu && !eu->m_garda->modificat();
    });
}

mru_formular::Camp *TabFormular::camp(const QString &cheie) const
{
    // Position in m_chei is position in m_campuri; an unknown key gives nullptr.
    const qsizetype i = m_chei.indexOf(cheie);
    return i < 0 ? nullptr : m_campuri.at(i);
}

QStringList TabFormular::_texte() const
{
    QStringList t;
    for (const mru_formular::Camp *c : m_campuri)
        t.append(c->text());
    return t;
}

QCoro::Task<std::optional<QJsonObject>> TabFormular::_citeste(bool &incarcare, std::optional<QString> &eroare,
                                                              std::function<QCoro::Task<QJsonObject>()> cere)
{
    // Raised before raspunsNou copies it; raised afterwards, it would make this very request
    // outdated.
    ++m_cerere;
    QCoro::Task<Raspuns> raspuns = raspunsNou(this, m_cerere, incarcare, eroare, std::move(cere));
    const Raspuns r = co_await std::move(raspuns);
    // Empty data has two causes. A failure redraws to show the error, while an outdated answer or
    // a destroyed tab has nou unset and touches nothing.
    if (r.nou && !r.date)
        _redeseneaza();
    co_return r.date;
}

// Builds the loading page at 0 and the form page at 1. Only the fields scroll; the line and the
// lower area stay in view beneath them. The tab must not have a layout yet.
PaginaFormular paginaFormular(QWidget *tab, const QString &numeFormular)
{
    auto *l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    auto *stiva = new QStackedWidget(tab);
    l->addWidget(stiva);
    stiva->addWidget(kit::paginaIncarcare(stiva));
    auto *pagina = new QWidget(stiva);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *scroll = new QScrollArea(pagina);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *formular = new QWidget(scroll);
    formular->setObjectName(numeFormular);
    auto *campuri = new QVBoxLayout(formular);
    campuri->setContentsMargins(20, 16, 20, 8);
    campuri->setSpacing(0);
    scroll->setWidget(formular);
    col->addWidget(scroll, 1);
    auto *linie = kit::linieSeparare(pagina);
    col->addWidget(linie);
    auto *jos = new QVBoxLayout;
    jos->setContentsMargins(20, 10, 20, 12);
    col->addLayout(jos);
    stiva->addWidget(pagina);
    return {stiva, formular, campuri, jos};
}

// The number beside each widget is its share of the width: 3 and 1 give three quarters and one
// quarter, apart from spacing and minimum sizes. Top alignment keeps fields of different heights
// level at their upper edge.
QHBoxLayout *alaturi(std::initializer_list<std::pair<QWidget *, int>> campuri)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(10);
    for (const auto &[w, s] : campuri)
        r->addWidget(w, s, Qt::AlignTop);
    return r;
}

QFrame *cutie(const QString &nume, const QString &fond, QWidget *parent)
{
    auto *c = new QFrame(parent);
    c->setObjectName(nume);
    kit::suprafataInCuloare(c, QColor(fond));
    return c;
}

QFrame *cutieText(const QString &nume, const QString &fond, const QString &text, const QString &stilText,
                  QWidget *parent)
{
    QFrame *c = cutie(nume, fond, parent);
    auto *col = new QVBoxLayout(c);
    col->setContentsMargins(14, 12, 14, 12);
    // The background rule is appended directly, so a non-empty stilText must end with a semicolon,
    // as in "color:#757575;".
    col->addWidget(mru_ui::text(text, c, stilText + u"background:transparent;"_s, u"text"_s));
    return c;
}

} // namespace mru_unitate_ui
