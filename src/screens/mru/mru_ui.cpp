#include "screens/mru/mru_ui.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "core/mru/machete_logic.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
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
    const qsizetype p = t.indexOf(u"Exception: "_s);
    if (p >= 0)
        t.remove(p, 11);
    return t;
}

QString mesajExceptie(const std::exception_ptr &e)
{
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
    stiva->addWidget(kit::paginaIncarcare(stiva));
    const kit::PaginaEroare eroare = kit::paginaEroare(stiva, 48, std::move(reincearca));
    eroare.text->setObjectName(u"eroare"_s);
    kit::ton(eroare.text, kit::Ton::eroare);
    stiva->addWidget(eroare.pagina);
    return {stiva, eroare.text};
}

bool aratFata(QStackedWidget *stiva, QLabel *textEroare, bool incarcare, const std::optional<QString> &eroare)
{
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
    r.id = machete::numar(unitate.value(u"id_unit_sc"_s));
    r.icon = u"school"_s;
    r.titlu = json::text(unitate, u"unitate");
    r.titluBold = true;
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
    QObject::connect(c, &QLineEdit::textChanged, c, std::move(laSchimbare));
    return c;
}

QTableView *tabelUnitate(QAbstractItemModel *model, const QString &nume, int inaltimeRand, qsizetype randuri,
                         QWidget *parent)
{
    auto *tabel = new QTableView(parent);
    tabel->setObjectName(nume);
    tabel->setModel(model);
    tabel->verticalHeader()->hide();
    tabel->horizontalHeader()->setStretchLastSection(true);
    tabel->resizeColumnsToContents();
    tabel->setFixedHeight(36 + inaltimeRand * static_cast<int>(std::max<qsizetype>(1, randuri)));
    return tabel;
}

QPushButton *butonDeschideUnitatea(int idUnitSc, std::function<void(int)> deschide, QWidget *parent)
{
    auto *b = new QPushButton(icon(u"open_in_new"_s), u"Deschide încadrarea unității"_s, parent);
    b->setObjectName(u"deschideUnitatea"_s);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [idUnitSc, deschide = std::move(deschide)] {
        if (deschide)
            deschide(idUnitSc);
    });
    return b;
}

UnitatiCuCorp::UnitatiCuCorp(std::function<void(int)> deschide, QWidget *parent)
    : QWidget(parent), m_deschideUnitatea(std::move(deschide))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *imparte = new QSplitter(Qt::Vertical, this);
    imparte->setChildrenCollapsible(false);
    m_lista = new kit::ListaCarduri(imparte);
    m_lista->setObjectName(u"listaUnitati"_s);
    m_lista->setAccessibleName(u"Unități"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, &UnitatiCuCorp::_arata);
    m_zona = new QScrollArea(imparte);
    m_zona->setObjectName(u"corpUnitate"_s);
    m_zona->setWidgetResizable(true);
    m_zona->setFrameShape(QFrame::NoFrame);
    m_corp = new QWidget(m_zona);
    auto *c = new QVBoxLayout(m_corp);
    c->setContentsMargins(8, 8, 8, 8);
    c->setAlignment(Qt::AlignTop);
    m_zona->setWidget(m_corp);
    m_zona->hide();
    imparte->addWidget(m_lista);
    imparte->addWidget(m_zona);
    imparte->setStretchFactor(0, 1);
    imparte->setStretchFactor(1, 2);
    l->addWidget(imparte);
}

void UnitatiCuCorp::seteaza(QList<kit::RandCard> randuri, Corp corp, int deschis)
{
    m_fabrica = std::move(corp);
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio unitate."_s);
    m_deschis = -2;
    _arata(deschis);
}

void UnitatiCuCorp::_arata(int rand)
{
    if (rand == m_deschis)
        return;
    m_deschis = rand;
    // One unit's body: a few fixed widgets, made again for the unit shown.
    kit::goleste(m_corp->layout());
    const bool are = rand >= 0 && rand < m_lista->model()->rowCount() && m_fabrica;
    m_zona->setVisible(are);
    if (!are)
        return;
    m_lista->setRandCurent(rand);
    const kit::RandCard &r = m_lista->model()->rand(rand);
    m_corp->layout()->addWidget(text(r.titlu, m_corp, u"font-weight: bold; font-size: 13pt;"_s, u"numeUnitate"_s));
    m_corp->layout()->addWidget(m_fabrica(rand, m_corp));
    auto *buton = butonDeschideUnitatea(r.id.toInt(), m_deschideUnitatea, m_corp);
    m_corp->layout()->addWidget(buton);
    static_cast<QVBoxLayout *>(m_corp->layout())->setAlignment(buton, Qt::AlignLeft);
}

QPushButton *butonCopiazaLista(const QString &text, std::function<void()> laClic, QWidget *parent)
{
    auto *copiaza = new QPushButton(icon(u"content_copy"_s), text, parent);
    copiaza->setObjectName(u"copiazaLista"_s);
    copiaza->setFlat(true);
    QObject::connect(copiaza, &QPushButton::clicked, copiaza, std::move(laClic));
    return copiaza;
}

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
    col->setAlignment(Qt::AlignTop);
    scroll->setWidget(pagina);
    *tab = scroll;
    return col;
}

} // namespace mru_ui
