/*
 * Compares two figures per unit, the template's (macheta) and the recalculated allocation
 * (incadrare), and marks where they differ. _continut builds the sums and category chips from all
 * units, then the search box, the differences filter and the list. _listeaza and tsv() pass the
 * same two conditions, m_doarDiferente and m_text, to filtreazaT4, so what is copied matches what
 * is listed. Each listed unit carries a callback to _corp, which builds the table of its posts.
 * difT4 draws the difference in the totals, the chips and the unit rows alike.
 */
#include "screens/mru/mru_t4_detaliu.h"

#include "foundation/json_util.h"
#include "core/mru/detalii_logic.h"
#include "core/mru/machete_logic.h"
#include "screens/mru/mru_ui.h"
#include "widgets/flow_layout.h"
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

namespace {

// The difference's display: "+0,01" in bold red, or a green check within the tolerance.
QLabel *difT4(double m, double i, double fs, QWidget *parent)
{
    // An empty text is the signal for "within the tolerance"; the tolerance itself is decided in
    // textDiferenta, so it need not be repeated here.
    const QString t = detalii::textDiferenta(m, i);
    auto *l = new QLabel(parent);
    l->setObjectName(u"diferenta"_s);
    if (t.isEmpty()) {
        l->setText(u"✓"_s);
        kit::ton(l, kit::Ton::succes);
        kit::fontLaMarime(l, 16);
    } else {
        l->setText(t);
        kit::ton(l, kit::Ton::eroare);
        kit::fontLaMarime(l, fs, kit::Greutate::bold);
    }
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

MruT4Detaliu::MruT4Detaliu(QWidget *fereastra, Incarca incarca, Copiaza copiaza, DeschideUnitatea deschideUnitatea)
    : MruDialogUnitati(fereastra, 1100, std::move(incarca), false, std::move(copiaza), std::move(deschideUnitatea))
{
    setObjectName(u"mruT4Detaliu"_s);
}

MruT4Detaliu::~MruT4Detaliu() = default;

void MruT4Detaliu::_continut(QVBoxLayout *col)
{
    const QList<QJsonObject> unitati = machete::mapuri(date().value(u"unitati"_s));
    col->addWidget(_bandaTitlu(u"TOTAL 4 — rândul "_s + json::text(date(), u"rand") + u": "_s
                               + json::text(date(), u"eticheta")));
    auto *corp = new QWidget(panou());
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(16, 12, 16, 12);
    col->addWidget(corp, 1);

    // Summed over every unit in the answer, not over the filtered ones, so the header figures hold
    // still while the user searches or filters.
    const detalii::SumeT4 s = detalii::sumeT4(unitati);
    auto *cifre = new QHBoxLayout;
    cifre->setSpacing(16);
    cifre->addWidget(mru_ui::text(u"Machetă: "_s + machete::nr(machete::rotunjit2(s.macheta)), corp,
                                  u"font-weight: bold;"_s, u"sumaMacheta"_s));
    cifre->addWidget(mru_ui::text(u"Încadrarea de acum: "_s + machete::nr(machete::rotunjit2(s.incadrare)), corp,
                                  u"font-weight: bold;"_s, u"sumaIncadrare"_s));
    cifre->addWidget(new QLabel(u"Diferență: "_s, corp));
    // The labels show rounded sums, but the difference gets the raw ones. Rounding first could
    // create a difference: 2.006 against 2.004 is 0.002 apart, while 2.01 against 2.00 is 0.01
    // apart. The chips below follow the same rule.
    cifre->addWidget(difT4(s.macheta, s.incadrare, 13.5, corp));
    cifre->addWidget(mru_ui::text(QString::number(unitati.size()) + u" unități · "_s
                                      + QString::number(detalii::unitatiCuDiferente(unitati)) + u" cu diferențe"_s,
                                  corp, u"color: #757575;"_s, u"numarUnitati"_s));
    cifre->addStretch();
    c->addLayout(cifre);
    c->addWidget(mru_ui::text(
        u"Încadrarea e recalculată acum din catedrele unităților, cu gruparea pe discipline a raportului de încadrare "
        "(norma fiecărei discipline a catedrei rotunjită la 2 zecimale; catedrele cu „ore normă” = 0 nu intră în norma "
        "didactică). Diferențele de câteva sutimi vin din rotunjiri."_s,
        corp, u"color: #757575; font-size: 12pt;"_s));

    const QList<detalii::CategorieT4> categorii = detalii::categoriiT4(unitati);
    // Without categories the chip area is left out altogether, so no empty strip or extra spacing
    // appears in the column.
    if (!categorii.isEmpty()) {
        auto *chips = new QWidget(corp);
        chips->setObjectName(u"categoriiT4"_s);
        auto *flow = new kit::FlowLayout(chips, 8);
        for (const detalii::CategorieT4 &cat : categorii) {
            auto *chip = new QFrame(chips);
            chip->setObjectName(u"chipCategorie"_s);
            kit::suprafata(chip, kit::Suprafata::neutru);
            auto *r = new QHBoxLayout(chip);
            r->setContentsMargins(8, 4, 8, 4);
            r->addWidget(new QLabel(cat.eticheta + u": "_s, chip));
            r->addWidget(mru_ui::text(machete::nr(machete::rotunjit2(cat.sume.macheta)) + u" / "_s
                                          + machete::nr(machete::rotunjit2(cat.sume.incadrare)) + u"  "_s,
                                      chip, u"font-weight: bold;"_s));
            r->addWidget(difT4(cat.sume.macheta, cat.sume.incadrare, 12, chip));
            flow->addWidget(chip);
        }
        c->addWidget(chips);
    }

    auto *control = new QHBoxLayout;
    _cautare(control, corp, u"cautaUnitatea"_s, u"Caută unitatea"_s, 280);
    m_filtru = new QPushButton(u"Doar unitățile cu diferențe"_s, corp);
    m_filtru->setObjectName(u"doarDiferente"_s);
    m_filtru->setCheckable(true);
    // The flag has to be stored before the refill, since _listeaza reads m_doarDiferente and not
    // the button's state; tsv() reads the same flag later.
    connect(m_filtru, &QPushButton::toggled, this, [this](bool on) {
        m_doarDiferente = on;
        _listeaza();
    });
    control->addWidget(m_filtru);
    constexpr Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignVCenter;
    // The order of these columns is the order in which _listeaza appends its cells: template,
    // allocation, difference. A column added here needs a cell added there.
    _unitati(c, control, corp, u"Copiază lista"_s,
             {{u"Machetă"_s, 90, dreapta}, {u"Încadrare"_s, 90, dreapta}, {u"Diferență"_s, 80, dreapta}});
}

QString MruT4Detaliu::tsv() const
{
    // Keep these arguments identical to the ones in _listeaza, or the copied list will no longer
    // match the one on screen.
    return detalii::tsvT4(
        detalii::filtreazaT4(machete::mapuri(date().value(u"unitati"_s)), m_doarDiferente, m_text));
}

void MruT4Detaliu::_listeaza()
{
    const QList<QJsonObject> listate =
        detalii::filtreazaT4(machete::mapuri(date().value(u"unitati"_s)), m_doarDiferente, m_text);
    QList<mru_ui::UnitatiCuCorp::Unitate> linii;
    linii.reserve(listate.size());
    for (const QJsonObject &u : listate) {
        const qsizetype catedre = machete::mapuri(u.value(u"catedre"_s)).size();
        // The figures are read as numbers once, so the two labels and the difference beside them
        // come from the same values.
        const double m = machete::valoare(u.value(u"macheta"_s));
        const double i = machete::valoare(u.value(u"incadrare"_s));
        mru_ui::UnitatiCuCorp::Unitate l;
        l.rand = mru_ui::cardUnitateDetaliu(u, QString::number(catedre) + u" catedre"_s);
        for (const auto &[text, nume] : {std::pair{machete::nr(m), u"macheta"_s}, std::pair{machete::nr(i), u"incadrare"_s}}) {
            auto *cifra = new QLabel(text);
            cifra->setObjectName(nume);
            kit::fontLaMarime(cifra, 13);
            l.celule.append(cifra);
        }
        // No parent yet, as with the two labels above; the cells are handed over through l.celule.
        l.celule.append(difT4(m, i, 12.5, nullptr));
        // Captures a copy of the unit, because u refers to an element of a local list that is gone
        // once this method returns, while the callback may still be called.
        l.corp = [this, u](QWidget *p) { return _corp(u, p); };
        linii.append(std::move(l));
    }
    m_unitati->seteaza(std::move(linii));
}

QWidget *MruT4Detaliu::_corp(const QJsonObject &u, QWidget *p)
{
    const QList<QJsonObject> catedre = machete::mapuri(u.value(u"catedre"_s));
    auto *corp = new QWidget(p);
    auto *c = new QVBoxLayout(corp);
    c->setContentsMargins(0, 0, 0, 0);
    // Tells the reader that the unit's difference needs no correction in a post; units for which
    // doarRotunjiri is false get no such note.
    if (detalii::doarRotunjiri(u))
        c->addWidget(mru_ui::text(u"Diferența unității vine doar din rotunjiri (fracțiunile mici ale catedrelor)."_s,
                                  corp, u"font-style: italic; color: #757575;"_s, u"notaRotunjiri"_s));
    auto *cats = new QWidget(corp);
    auto *flow = new kit::FlowLayout(cats, 8);
    for (const QJsonObject &cat : machete::mapuri(u.value(u"categorii"_s))) {
        // One line each: a wrapping label in a flow is squeezed to its narrowest.
        auto *et = new QLabel(json::text(cat, u"eticheta") + u": "_s + machete::nr(cat.value(u"macheta"_s)) + u" / "_s
                                  + machete::nr(cat.value(u"incadrare"_s)),
                              cats);
        et->setObjectName(u"categorieUnitate"_s);
        // A QLabel guesses its format by default, so a category label that happened to contain
        // markup would be rendered as rich text; this keeps it literal and on one line.
        et->setTextFormat(Qt::PlainText);
        kit::fontLaMarime(et, 11.5);
        flow->addWidget(et);
    }
    c->addWidget(cats);
    // The column count, the header labels, the items of each row and the fixed indexes further
    // down all describe the same eight columns. Inserting a column means shifting the indexes 2, 3
    // to 6 and 7 as well as the width list.
    auto *model = new QStandardItemModel(0, 8, corp);
    model->setHorizontalHeaderLabels({u"Cadrul didactic"_s, u"Disciplina"_s, u"Categoria MEC / modul"_s, u"Ore"_s,
                                      u"Ore normă"_s, u"Machetă"_s, u"Încadrare"_s, u"Observații"_s});
    for (const QJsonObject &ca : catedre) {
        // Shows a dash where nr() gives an empty text. It is used for the two hour columns only;
        // an empty template or allocation figure stays blank. The key must be a null-terminated
        // literal, because fromUtf16 is called without a length.
        const auto fmtLipsa = [&ca](const char16_t *k) -> QString {
            const QString t = machete::nr(ca.value(QString::fromUtf16(k)));
            return t.isEmpty() ? u"—"_s : t;
        };
        QList<QStandardItem *> rand{
            new QStandardItem(json::text(ca, u"nume")),
            new QStandardItem(json::text(ca, u"discipline")),
            new QStandardItem(json::text(ca, u"categorie") + u"\n"_s + json::text(ca, u"mod")),
            new QStandardItem(fmtLipsa(u"ore")),
            new QStandardItem(fmtLipsa(u"ore_norma")),
            new QStandardItem(machete::nr(ca.value(u"macheta"_s))),
            new QStandardItem(machete::nr(ca.value(u"incadrare"_s))),
            new QStandardItem(json::text(ca, u"obs"))};
        // Columns 3 to 6 hold the numbers: hours, norm hours, template and allocation. Their
        // headers get the same alignment after the loop.
        for (int k = 3; k <= 6; ++k)
            rand.at(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rand.at(7)->setForeground(QColor(0xB7, 0x1C, 0x1C));
        // The two columns with longer text, category with module (2) and remarks (7), get 11 and
        // the rest 12.
        for (int k = 0; k < rand.size(); ++k)
            rand.at(k)->setFont(kit::fontLaMarime(font(), k == 2 || k == 7 ? 11 : 12));
        // diferaT4 judges the single post, so rows can be marked even in a unit whose posts cancel
        // each other out in the total.
        if (detalii::diferaT4(ca)) {
            for (QStandardItem *it : rand)
                it->setBackground(QColor(0xFF, 0xEB, 0xEE));
        }
        for (QStandardItem *it : rand)
            it->setEditable(false);
        model->appendRow(rand);
    }
    for (int k = 3; k <= 6; ++k)
        model->horizontalHeaderItem(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Zero means no limit. A subject column (1) measured at 350 is cut to 220, while the name
    // column (0) keeps whatever width its contents need.
    QTableView *tabel = mru_ui::tabelUnitate(model, u"catedre"_s, {0, 220, 240, 0, 0, 0, 0, 300}, corp);
    c->addWidget(tabel);
    return corp;
}
