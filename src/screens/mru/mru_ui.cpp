/*
 * Supplies the widgets and text helpers shared by the HR panels and dialogs. stivaPanou and
 * aratFata work as a pair around a fixed page order, one building the loading and error pages and
 * the other choosing the page to show. cardUnitateDetaliu prepares a unit's heading, UnitatiCuCorp
 * lists such units with a body under each, and tabelUnitate makes the table that goes in a body.
 * Callers keep control through the callbacks they pass in, which are tied to the widget that fires
 * them.
 */
#include "screens/mru/mru_ui.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "widgets/card_clic.h"
#include "widgets/card_pliabil.h"
#include "widgets/lista_carduri.h"
#include "widgets/lista_pliabila.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/delegat_celula.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mru_ui {

QIcon icon(const QString &nume, const QColor &culoare, int marime)
{
    return kit::pictograma(nume, culoare, marime);
}

QLabel *text(const QString &t, QWidget *parent, const QString &stil, const QString &nume)
{
    return kit::textSimplu(t, parent, stil, nume);
}

QWidget *cardInfo(const QString &t, const QColor &fond, QWidget *parent, const QString &nume)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume.isEmpty() ? u"cardInfo"_s : nume);
    kit::suprafataInCuloare(card, QColor(fond));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 10);
    col->addWidget(text(t, card));
    return card;
}

QString mesaj(const QString &eroare)
{
    QString t = eroare;
    // Only the first occurrence is removed, wherever it stands, and the text around it is kept.
    // The 11 is the length of the marker with its trailing space: "Exception: Rețea" becomes
    // "Rețea".
    const qsizetype p = t.indexOf(u"Exception: "_s);
    if (p >= 0)
        t.remove(p, 11);
    return t;
}

QString mesajExceptie(const std::exception_ptr &e)
{
    // The pointer must hold an exception, as rethrowing a null one is undefined. AppError is tried
    // first so that its own message() is used and not the general what().
    try {
        std::rethrow_exception(e);
    } catch (const AppError &err) {
        return mesaj(err.message());
    } catch (const std::exception &err) {
        return mesaj(QString::fromUtf8(err.what()));
    }
    return {};
}

StivaPanou stivaPanou(QWidget *panou, std::function<void()> reincearca)
{
    auto *outer = new QVBoxLayout(panou);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *stiva = new QStackedWidget(panou);
    outer->addWidget(stiva);
    // The page order is a contract with aratFata: loading is index 0, error is index 1, and the
    // caller must add its content next so that it lands on index 2.
    stiva->addWidget(kit::paginaIncarcare(stiva));
    const kit::PaginaEroare eroare = kit::paginaEroare(stiva, 48, std::move(reincearca));
    eroare.text->setObjectName(u"eroare"_s);
    kit::ton(eroare.text, kit::Ton::eroare);
    stiva->addWidget(eroare.pagina);
    return {stiva, eroare.text};
}

bool aratFata(QStackedWidget *stiva, QLabel *textEroare, bool incarcare, const std::optional<QString> &eroare)
{
    // True here means the loading or error page is showing; the function then returns false,
    // telling the caller that the content page is not in front.
    if (kit::incarcareSauEroare(stiva, incarcare, eroare, textEroare))
        return false;
    stiva->setCurrentIndex(2);
    return true;
}

BaraAn baraAn(const QString &nume, QWidget *parent)
{
    auto *bara = new QWidget(parent);
    bara->setObjectName(nume);
    bara->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(bara, kit::Suprafata::pagina);
    auto *rand = new QHBoxLayout(bara);
    auto *cal = new QLabel(bara);
    cal->setPixmap(icon(u"calendar_month"_s).pixmap(20, 20));
    rand->addWidget(cal);
    return {bara, rand};
}

kit::RandCard cardUnitateDetaliu(const QJsonObject &unitate, const QString &numarat)
{
    kit::RandCard r;
    // UnitatiCuCorp::seteaza reads this id back with toInt() to open the right unit, so it must
    // stay numeric.
    r.id = machete::numar(unitate.value(u"id_unit_sc"_s));
    r.titlu = json::text(unitate, u"unitate");
    // The separators are added in every case: "urban", "licee" and "12 catedre" give "urban ·
    // licee · 12 catedre", and an empty field still leaves its dot.
    r.subtitlu = json::text(unitate, u"mediu") + u" · "_s + json::text(unitate, u"grup") + u" · "_s + numarat;
    return r;
}

QLineEdit *cautareUnitati(QWidget *parent, std::function<void(const QString &)> laSchimbare)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(u"cauta"_s);
    c->setPlaceholderText(u"Caută unitatea sau codul SIIIR"_s);
    c->addAction(icon(u"search"_s), QLineEdit::LeadingPosition);
    c->setClearButtonEnabled(true);
    // Fires on each edit and also when the clear button empties the field, so the callback must
    // accept an empty text. With the field as context, the connection ends when the field is
    // deleted.
    QObject::connect(c, &QLineEdit::textChanged, c, std::move(laSchimbare));
    return c;
}

// Makes a table tall enough to show every row, leaving vertical scrolling to whatever surrounds
// it. The model must be filled before the call, because widths and heights are measured once and
// the height is then fixed. The view does not take ownership of the model, so the caller has to
// give it a parent.
QTableView *tabelUnitate(QAbstractItemModel *model, const QString &nume, const QList<int> &latimiMax, QWidget *parent)
{
    auto *tabel = new QTableView(parent);
    tabel->setObjectName(nume);
    tabel->setModel(model);
    tabel->setWordWrap(true);
    tabel->setTextElideMode(Qt::ElideRight);
    tabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabel->verticalHeader()->hide();
    // 8 on either side of a cell's text: 16 between two columns.
    kit::setSpatiuCelule(tabel, 5);
    QHeaderView *antet = tabel->horizontalHeader();
    antet->setStyleSheet(kit::foaieAntet(u"background: transparent; color: #212121; font-size: 11.5px; padding: 0 8px;"
                                         u"border: none; border-bottom: 1px solid #E0E0E0;"_s));
    antet->setFixedHeight(32);
    antet->setStretchLastSection(true);
    // Order matters from here: cell spacing and header style are set before the columns are
    // measured, and the columns are capped before the rows are measured, since wrapped text gets
    // taller as its column narrows.
    tabel->resizeColumnsToContents();
    // Both bounds are checked, so the list of limits may be shorter or longer than the columns;
    // columns without a limit keep their measured width.
    for (int k = 0; k < latimiMax.size() && k < model->columnCount(); ++k) {
        if (latimiMax.at(k) > 0 && tabel->columnWidth(k) > latimiMax.at(k))
            tabel->setColumnWidth(k, latimiMax.at(k));
    }
    QHeaderView *randuri = tabel->verticalHeader();
    // Rows stay between 28 and 48 high; longer wrapped text is cut there so that one long remark
    // cannot stretch the table.
    randuri->setMinimumSectionSize(28);
    randuri->setMaximumSectionSize(48);
    tabel->resizeRowsToContents();
    // Header, frame, rows and sideways bar add up to the height. With a frame of 1, three rows of
    // 28 and a bar of 14 that is 32 + 2 + 84 + 14 = 132; with no rows, 28 is added in their place,
    // giving 76.
    int inaltime = 32 + 2 * tabel->frameWidth();
    for (int r = 0; r < model->rowCount(); ++r)
        inaltime += tabel->rowHeight(r);
    if (model->rowCount() == 0)
        inaltime += 28;
    // The sideways bar, when the columns are wider than the dialog, under the last row.
    inaltime += tabel->horizontalScrollBar()->sizeHint().height();
    tabel->setFixedHeight(inaltime);
    return tabel;
}

QPushButton *butonDeschideUnitatea(int idUnitSc, std::function<void(int)> deschide, QWidget *parent)
{
    auto *b = new QPushButton(icon(u"open_in_new"_s), u"Deschide încadrarea unității"_s, parent);
    b->setObjectName(u"deschideUnitatea"_s);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [idUnitSc, deschide = std::move(deschide)] {
        // An empty callback is allowed: the button still appears, but a click does nothing.
        if (deschide)
            deschide(idUnitSc);
    });
    return b;
}

UnitatiCuCorp::UnitatiCuCorp(const QList<kit::ColoanaBanda> &coloane, std::function<void(int)> deschide,
                             QWidget *parent)
    : QWidget(parent), m_deschideUnitatea(std::move(deschide))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The unit column is put in front here, so callers describe only the extra columns and supply
    // cells only for those.
    QList<kit::ColoanaBanda> toate{{u"Unitatea"_s, 0}};
    toate.append(coloane);
    m_lista = new kit::ListaPliabila(toate, 40, this);
    m_lista->setObjectName(u"listaUnitati"_s);
    m_lista->setAccessibleName(u"Unități"_s);
    l->addWidget(m_lista);
}

void UnitatiCuCorp::seteaza(QList<Unitate> unitati)
{
    QList<kit::ListaPliabila::Linie> linii;
    linii.reserve(unitati.size());
    // The list was taken by value, so cells and bodies can be moved out of its elements without
    // touching the caller's data.
    for (Unitate &u : unitati) {
        const int id = u.rand.id.toInt();
        kit::ListaPliabila::Linie l;
        l.titlu = u.rand.titlu;
        l.subtitlu = u.rand.subtitlu;
        l.celule = std::move(u.celule);
        l.deschis = u.deschis;
        // Wraps the caller's body with the open button below it. A unit without a body callback
        // still gets a page, holding just the button. The id is captured by value because the unit
        // itself does not outlive this call.
        l.corp = [this, id, corp = std::move(u.corp)](QWidget *p) {
            auto *pagina = new QWidget(p);
            auto *c = new QVBoxLayout(pagina);
            c->setContentsMargins(12, 0, 12, 8);
            if (corp)
                c->addWidget(corp(pagina));
            c->addWidget(butonDeschideUnitatea(id, m_deschideUnitatea, pagina), 0, Qt::AlignLeft);
            return pagina;
        };
        linii.append(std::move(l));
    }
    m_lista->setLinii(std::move(linii), u"Nicio unitate."_s);
}

QList<int> UnitatiCuCorp::deschise() const
{
    // Returns positions in the current list, not unit ids: with the first and third of three cards
    // open the result is 0 and 2. The positions lose their meaning after the next seteaza.
    QList<int> rez;
    const QList<kit::CardPliabil *> linii = m_lista->linii();
    for (qsizetype i = 0; i < linii.size(); ++i) {
        if (linii.at(i)->deschis())
            rez.append(int(i));
    }
    return rez;
}

QPushButton *butonCopiazaLista(const QString &text, std::function<void()> laClic, QWidget *parent)
{
    auto *copiaza = new QPushButton(icon(u"content_copy"_s), text, parent);
    copiaza->setObjectName(u"copiazaLista"_s);
    copiaza->setFlat(true);
    QObject::connect(copiaza, &QPushButton::clicked, copiaza, std::move(laClic));
    return copiaza;
}

// Gives back two things: the returned layout is where the caller adds its content, and *tab
// receives the scroll area to place in the tab widget. tab must therefore not be null.
QVBoxLayout *coloanaTab(QWidget *parent, QWidget **tab, const QString &nume)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(nume);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(10);
    // Keeps short content together at the top; otherwise the resizable page would spread its
    // widgets over the full height.
    col->setAlignment(Qt::AlignTop);
    scroll->setWidget(pagina);
    *tab = scroll;
    return col;
}

} // namespace mru_ui
