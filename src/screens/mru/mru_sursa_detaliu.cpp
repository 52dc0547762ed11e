/*
 * Shows the origin of one figure as a list of units, each with a table of its rows underneath.
 * _continut lays out the title, the totals, the search box and the list from date(), and _listeaza
 * fills the list with the units that match m_text. Each listed unit carries a callback to _corp,
 * which builds its table from columns described in the data, not fixed in the code. _listeaza and
 * tsv() both go through _listate(), so the copied text follows the same search as the list.
 */
#include "screens/mru/mru_sursa_detaliu.h"

#include "foundation/json_util.h"
#include "core/mru/detalii_logic.h"
#include "core/mru/machete_logic.h"
#include "screens/mru/mru_ui.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MruSursaDetaliu::MruSursaDetaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza,
                                 DeschideUnitatea deschideUnitatea)
    : MruDialogUnitati(fereastra, 1200, std::move(incarca), true, std::move(copiaza), std::move(deschideUnitatea))
{
    setObjectName(u"mruSursaDetaliu"_s);
}

MruSursaDetaliu::~MruSursaDetaliu() = default;

void MruSursaDetaliu::_continut(QVBoxLayout *col)
{
    // The total and both counts cover the whole answer, so they stay the same while a search
    // narrows the list below them.
    const QList<QJsonObject> unitati = machete::mapuri(date().value(u"unitati"_s));
    col->addWidget(_bandaTitlu(json::text(date(), u"titlu")));
    auto *corp = new QWidget(panou());
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(16, 12, 16, 12);
    col->addWidget(corp, 1);
    auto *cifre = new QHBoxLayout;
    cifre->addWidget(mru_ui::text(u"Total: "_s + machete::nr(date().value(u"total"_s)), corp,
                                  u"font-weight: bold; font-size: 14pt;"_s, u"totalSursa"_s));
    cifre->addWidget(mru_ui::text(QString::number(unitati.size()) + u" unități · "_s
                                      + QString::number(detalii::randuriTotale(unitati))
                                      + u" rânduri (cadre / persoane)"_s,
                                  corp, u"color: #757575;"_s, u"numarSursa"_s));
    cifre->addStretch();
    c->addLayout(cifre);
    c->addWidget(mru_ui::text(json::text(date(), u"explicatie"), corp, u"color: #757575; font-size: 12pt;"_s));

    auto *control = new QHBoxLayout;
    _cautare(control, corp, u"cautaSursa"_s, u"Caută unitatea sau numele"_s, 320);
    // One value column is declared here, and _listeaza appends exactly one cell per unit to match
    // it; change the two together.
    _unitati(c, control, corp, u"Copiază lista (cu numele)"_s, {{u"Valoare"_s, 100, Qt::AlignRight | Qt::AlignVCenter}});
}

QList<QJsonObject> MruSursaDetaliu::_listate() const
{
    // Filters date() afresh on each call and keeps the server's order.
    QList<QJsonObject> listate;
    for (const QJsonObject &u : machete::mapuri(date().value(u"unitati"_s))) {
        if (detalii::potrivireSursa(u, m_text))
            listate.append(u);
    }
    return listate;
}

QString MruSursaDetaliu::tsv() const
{
    return detalii::tsvSursa(_listate(), machete::mapuri(date().value(u"coloane"_s)));
}

void MruSursaDetaliu::_listeaza()
{
    const QList<QJsonObject> listate = _listate();
    QList<mru_ui::UnitatiCuCorp::Unitate> linii;
    linii.reserve(listate.size());
    const QString cautare = m_text;
    for (const QJsonObject &u : listate) {
        mru_ui::UnitatiCuCorp::Unitate l;
        l.rand = mru_ui::cardUnitateDetaliu(
            u, QString::number(machete::mapuri(u.value(u"randuri"_s)).size()) + u" rânduri"_s);
        // Created without a parent; it is handed over with l.celule when the list is set.
        auto *valoare = new QLabel(machete::nr(u.value(u"valoare"_s)));
        valoare->setObjectName(u"valoareUnitate"_s);
        kit::fontLaMarime(valoare, 13, kit::Greutate::bold);
        l.celule.append(valoare);
        // A unit listed for a person's name (or the only one) shows its people at once.
        l.deschis = detalii::deschisLaStart(u, m_text, listate.size() == 1);
        // The callback can run after this loop has ended, so it holds its own copies of the unit
        // and the search text. With the copied text, the rows highlighted in the body belong to
        // the search that produced this list, even if m_text has changed since.
        l.corp = [this, u, cautare](QWidget *p) { return _corp(u, cautare, p); };
        linii.append(std::move(l));
    }
    m_unitati->seteaza(std::move(linii));
}

QWidget *MruSursaDetaliu::_corp(const QJsonObject &u, const QString &cautare, QWidget *p)
{
    const QList<QJsonObject> randuri = machete::mapuri(u.value(u"randuri"_s));
    auto *corp = new QWidget(p);
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(0, 0, 0, 0);
    const QList<QJsonObject> coloane = machete::mapuri(date().value(u"coloane"_s));
    // The model is a child of corp, because a table view does not own its model; both go away with
    // the body.
    auto *model = new QStandardItemModel(0, int(coloane.size()), corp);
    QStringList capete;
    for (const QJsonObject &col : coloane)
        capete.append(json::text(col, u"e"));
    model->setHorizontalHeaderLabels(capete);
    QList<int> latimi;
    for (int k = 0; k < coloane.size(); ++k) {
        // This is an upper limit, not a fixed width: tabelUnitate cuts a column measured at 400 to
        // 260 and leaves one measured at 120 as it is.
        latimi.append(260);
        if (coloane.at(k).value(u"n"_s).toBool())
            model->horizontalHeaderItem(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const QJsonObject &r : randuri) {
        QList<QStandardItem *> rand;
        // Tested once per row against the captured search, so a match colours the whole row and
        // not just the name cell.
        const bool tintat = detalii::numePotrivit(r, cautare);
        for (const QJsonObject &col : coloane) {
            auto *it = new QStandardItem(detalii::celulaSursa(r, col));
            it->setEditable(false);
            if (col.value(u"n"_s).toBool())
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const QString k = json::text(col, u"k");
            // The column key picks the font: "mod" is set at 11 and other columns at 12, with
            // "nume" in semi-bold.
            it->setFont(kit::fontLaMarime(font(), k == u"mod" ? 11 : 12,
                                          k == u"nume" ? kit::Greutate::semiBold : kit::Greutate::normal));
            if (tintat)
                it->setBackground(QColor(0xFF, 0xEC, 0xB3));
            rand.append(it);
        }
        model->appendRow(rand);
    }
    QTableView *tabel = mru_ui::tabelUnitate(model, u"randuriSursa"_s, latimi, corp);
    c->addWidget(tabel);
    return corp;
}
