#include "screens/mru/mru_ui.h"

#include "core/api/api_errors.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    auto *l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    return l;
}

QWidget *cardInfo(const QString &t, const QColor &fond, QWidget *parent, const QString &nume)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume.isEmpty() ? u"cardInfo"_s : nume);
    card->setStyleSheet(u"QFrame#"_s + card->objectName() + u" { background: "_s + fond.name()
                        + u"; border-radius: 6px; }"_s);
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

} // namespace mru_ui
