#include "screens/administrare/admin_tabel.h"

#include "support/font_test.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QIcon>
#include <QImage>
#include <QJsonObject>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>

using namespace Qt::StringLiterals;
using admin_tabel::Coloana;

namespace {

QVariant textTabel(const QJsonObject &r, const char16_t *cheie, int rol)
{
    return rol == Qt::DisplayRole ? QVariant(r.value(QStringView(cheie)).toString()) : QVariant();
}

// Plain text cells of every kind the tables show: short, wrapping over two lines, too long for
// the lines that fit, one word wider than its column, beside an icon, coloured and bold, empty.
QList<Coloana> coloaneTabel()
{
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {u"Nr."_s, {}, 44, 0, stanga,
         [](const QJsonObject &, int rand, int rol) {
             return rol == Qt::DisplayRole ? QVariant(QString::number(rand + 1) + u'.') : QVariant();
         }},
        {u"Elev"_s, {}, 0, 3, stanga, [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
        {u"Cod"_s, {}, 70, 0, stanga, [](const QJsonObject &r, int, int rol) { return textTabel(r, u"cod", rol); }},
        {u"Ultima"_s, {}, 150, 0, stanga,
         [](const QJsonObject &r, int, int rol) -> QVariant {
             if (rol == Qt::DecorationRole && r.value(u"web"_s).toBool())
                 return kit::pictograma(u"public"_s, QColor(0x75, 0x75, 0x75), 14);
             return textTabel(r, u"ultima", rol);
         }},
        {u"Trimise"_s, {}, 60, 0, Qt::AlignRight | Qt::AlignVCenter,
         [](const QJsonObject &r, int, int rol) -> QVariant {
             if (rol == Qt::ForegroundRole)
                 return QColor(0xB7, 0x1C, 0x1C);
             if (rol == Qt::FontRole) {
                 QFont f;
                 f.setWeight(QFont::Bold);
                 return f;
             }
             return textTabel(r, u"numar", rol);
         }},
        {u"Adresa"_s, {}, 0, 2, Qt::AlignCenter,
         [](const QJsonObject &r, int, int rol) { return textTabel(r, u"adresa", rol); }},
    };
}

// A name, then a state drawn as a pill of `culoare`; the state shares the width left when
// `latimeStare` is 0.
QList<Coloana> coloaneCuPastila(const QString &titluNume, const QString &titluStare, int latimeStare,
                                std::function<QColor(const QJsonObject &)> culoare)
{
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {titluNume, {}, 0, 1, stanga, [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
        {titluStare, {}, latimeStare, latimeStare > 0 ? 0 : 1, stanga,
         [culoare](const QJsonObject &r, int, int rol) -> QVariant {
             if (rol == admin_tabel::kRolPastila)
                 return culoare(r);
             return textTabel(r, u"stare", rol);
         }},
    };
}

QList<QJsonObject> randuriTabel()
{
    return {
        {{u"nume"_s, u"Ana Pop"_s}, {u"cod"_s, u"A1"_s}, {u"ultima"_s, u"azi"_s}, {u"numar"_s, u"3"_s},
         {u"adresa"_s, u"ana@scoala.ro"_s}},
        {{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta Ecaterina Smaranda"_s},
         {u"cod"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s},
         {u"ultima"_s, u"12.03.2026 · acum 7 zile"_s},
         {u"web"_s, true},
         {u"numar"_s, u"123456789012"_s},
         {u"adresa"_s, u"o adresa de corespondenta foarte lunga pentru un parinte@exemplu.ro"_s}},
        {{u"nume"_s, u"Ion Vasile Georgescu"_s}, {u"cod"_s, u"Cod lung cu spatii"_s},
         {u"ultima"_s, u"10.03.2026 · azi"_s}, {u"web"_s, true}, {u"numar"_s, QString()},
         {u"adresa"_s, QString()}},
        {{u"nume"_s, QString()}, {u"cod"_s, u"X"_s}, {u"ultima"_s, QString()}, {u"web"_s, true},
         {u"numar"_s, u"0"_s}, {u"adresa"_s, u"scurta"_s}},
    };
}

QImage imagineTabel(QTableView *t)
{
    return t->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A table of `coloane` over the first `cate` of `randuri`, `latime` wide with room for `loc`
// rows of `inaltime`, shown alone in `fereastra`; none when the window is never exposed.
QTableView *tabelAratat(QWidget &fereastra, const QList<Coloana> &coloane, const QList<QJsonObject> &randuri,
                        int cate, int inaltime, int latime, int loc, const QString &foaie = {})
{
    auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
    QTableView *t = admin_tabel::tabel(model, inaltime, 400, u"tabel"_s, &fereastra);
    t->setStyleSheet(t->styleSheet() + foaie);
    QList<int> pozitii(cate);
    std::iota(pozitii.begin(), pozitii.end(), 0);
    model->setRanduri(randuri, pozitii);
    t->resize(latime, 40 + loc * inaltime + 10);
    fereastra.resize(t->size());
    fereastra.show();
    return QTest::qWaitForWindowExposed(&fereastra) ? t : nullptr;
}

} // namespace

class TstAdminTabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A column measures its values in the font each is painted in (a bold cell's own font takes
    // the table's size, so its value is not cut): it is as wide as its widest value in that font,
    // or as its heading's widest word.
    void aColumnIsAsWideAsItsValuesPainted_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<int>("latime");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QList<bool>>("bold");
        QTest::newRow("a bold number") << u"Nr"_s << 30 << QStringList{u"888"_s} << QList<bool>{true};
        QTest::newRow("bold widest") << u"Netrimise acum"_s << 80 << QStringList{u"WAVE"_s, u"AVATAR"_s, u"Țăr"_s}
                                     << QList<bool>{false, true, false};
        QTest::newRow("plain widest") << u"Netrimise acum"_s << 80
                                      << QStringList{u"Ștefan AVRAM"_s, u"AV"_s, u"Ion"_s}
                                      << QList<bool>{false, true, true};
        QTest::newRow("emoji, heading widest") << u"Netrimise acum"_s << 80 << QStringList{u"😀"_s, u"a"_s}
                                               << QList<bool>{true, false};
    }
    void aColumnIsAsWideAsItsValuesPainted()
    {
        QFETCH(QString, titlu);
        QFETCH(int, latime);
        QFETCH(QStringList, texte);
        QFETCH(QList<bool>, bold);
        const QList<Coloana> coloane{
            {titlu, {}, latime, 0, Qt::AlignRight | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) -> QVariant {
                 if (rol == Qt::FontRole && r.value(u"bold"_s).toBool()) {
                     QFont f;
                     f.setWeight(QFont::Bold);
                     return f;
                 }
                 return textTabel(r, u"text", rol);
             }},
            {u"Elev"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter, {}},
        };
        QWidget fereastra;
        auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
        QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
        fereastra.resize(900, 200);
        t->resize(fereastra.size());
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QList<QJsonObject> randuri;
        QList<int> pozitii;
        for (int i = 0; i < texte.size(); ++i) {
            randuri.append({{u"text"_s, texte.at(i)}, {u"bold"_s, bold.at(i)}});
            pozitii.append(i);
        }
        model->setRanduri(randuri, pozitii);
        QFont antet = t->horizontalHeader()->font();
        antet = kit::fontLaMarime(antet, 11.5, kit::Greutate::bold);
        int nevoie = 0;
        for (const QString &cuvant : titlu.split(u' '))
            nevoie = std::max(nevoie, QFontMetrics(antet).horizontalAdvance(cuvant) + 18);
        for (int i = 0; i < texte.size(); ++i) {
            const QVariant font = model->index(i, 0).data(Qt::FontRole);
            const QFont pictat = font.isValid() ? font.value<QFont>().resolve(t->font()) : t->font();
            nevoie = std::max(nevoie, QFontMetrics(pictat).horizontalAdvance(texte.at(i)) + 26);
        }
        QTRY_COMPARE(t->horizontalHeader()->sectionSize(0), std::max(latime, std::min(nevoie, 2 * latime)));
    }

    // A column whose width its texts decide leaves a text beside an icon (the last activity's
    // web mark) its whole room: each cell shows what the same column wider shows, nothing cut.
    void aTextBesideAnIconIsNotCut()
    {
        const QIcon glob = kit::pictograma(u"public"_s, QColor(0x75, 0x75, 0x75), 14);
        const QList<Coloana> coloane{
            {u"Ultima"_s, {}, 150, 0, Qt::AlignLeft | Qt::AlignVCenter,
             [glob](const QJsonObject &r, int, int rol) -> QVariant {
                 if (rol == Qt::DecorationRole && r.value(u"web"_s).toBool())
                     return glob;
                 return textTabel(r, u"text", rol);
             }},
            {u"Elev"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter, {}},
        };
        const QList<QJsonObject> randuri{
            {{u"text"_s, u"20.03.2023 · acum 1371 zile"_s}, {u"web"_s, false}},
            {{u"text"_s, u"02.07.2026 · acum 171 zile"_s}, {u"web"_s, true}},
            {{u"text"_s, u"ieri"_s}, {u"web"_s, true}},
        };
        QWidget fereastra;
        auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
        QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
        model->setRanduri(randuri, {0, 1, 2});
        fereastra.resize(1100, 40 + 3 * 38 + 10);
        t->resize(fereastra.size());
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QImage masurat = imagineTabel(t);
        t->horizontalHeader()->resizeSection(0, t->horizontalHeader()->sectionSize(0) + 120);
        const QImage lat = imagineTabel(t);
        for (int r = 0; r < 3; ++r) {
            QRect celula = t->visualRect(model->index(r, 0));
            celula.setWidth(t->horizontalHeader()->sectionSize(0) - 120);
            celula.translate(t->viewport()->mapTo(t, QPoint(0, 0)));
            QVERIFY2(masurat.copy(celula) == lat.copy(celula), qPrintable(randuri[r].value(u"text"_s).toString()));
        }
    }

    // A column of pills keeps the width its widest pill takes (the half-bold text and the pill's
    // padding) when a narrow window has its fixed columns give width back to the names: measured
    // in the cells' plain font, the states were cut ("Neacti…", "Doar c…").
    void aPillColumnKeepsItsPillsWhole()
    {
        const QStringList stari{u"Activ"_s, u"Doar cont"_s, u"Neactivat"_s, u"Fără cont"_s};
        const QList<Coloana> coloane = coloaneCuPastila(u"Elevul"_s, u"Starea"_s, 180,
                                                        [](const QJsonObject &) { return QColor(0x2E, 0x7D, 0x32); });
        QList<QJsonObject> randuri;
        for (int i = 0; i < 8; ++i)
            randuri.append({{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta"_s},
                            {u"stare"_s, stari.at(i % stari.size())}});
        QWidget fereastra;
        QTableView *t = tabelAratat(fereastra, coloane, randuri, 8, 38, 360, 8);
        QVERIFY(t);
        const QFont pastila = kit::fontLaMarime(t->font(), 11, kit::Greutate::semiBold);
        QFont antet = t->horizontalHeader()->font();
        antet = kit::fontLaMarime(antet, 11.5, kit::Greutate::bold);
        int nevoie = QFontMetrics(antet).horizontalAdvance(u"Starea"_s) + 18;
        for (const QString &stare : stari)
            nevoie = std::max(nevoie, QFontMetrics(pastila).horizontalAdvance(stare) + 28);
        // The names want far more than the window has: the state column gives back all it can,
        // and no more than its pills need: each shows whole in the room the pill gives it.
        QTRY_VERIFY(t->horizontalHeader()->sectionSize(1) < 180);
        const int loc = t->horizontalHeader()->sectionSize(1) - 28;
        for (const QString &stare : stari)
            QCOMPARE(QFontMetrics(pastila).elidedText(stare, Qt::ElideRight, loc), stare);
        QVERIFY(t->horizontalHeader()->sectionSize(1) <= std::max(40, nevoie + 1));
    }

    // The widths come from the first rows' texts wherever they stand among them: a long name
    // below the first screenful makes the fixed columns give back room as it would in sight,
    // at the width the table opens at and after it widens from a width where it did not count.
    void aNameOutOfSightCountsAsInSight_data()
    {
        QTest::addColumn<int>("deschisLa");
        QTest::addColumn<int>("latime");
        QTest::newRow("opened at its width") << 500 << 500;
        QTest::newRow("widened from a starved width") << 200 << 500;
        QTest::newRow("narrowed") << 500 << 200;
    }
    void aNameOutOfSightCountsAsInSight()
    {
        QFETCH(int, deschisLa);
        QFETCH(int, latime);
        const QList<Coloana> coloane{
            {u"Elev"_s, {}, 0, 1, Qt::AlignLeft | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) { return textTabel(r, u"nume", rol); }},
            {u"Clasa"_s, {}, 200, 0, Qt::AlignLeft | Qt::AlignVCenter,
             [](const QJsonObject &r, int, int rol) { return textTabel(r, u"clasa", rol); }},
        };
        const QString lung = u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta"_s;
        const auto randuri = [&](int undeLung) {
            QList<QJsonObject> r;
            for (int i = 0; i < 40; ++i)
                r.append({{u"nume"_s, i == undeLung ? lung : i < 6 ? u"Ionescu Vasile Marin"_s : u"Ana Pop"_s},
                          {u"clasa"_s, u"a V-a B"_s}});
            return r;
        };
        const auto deschide = [&](QWidget &fereastra, int undeLung, int w) {
            auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
            QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
            QList<int> pozitii(40);
            std::iota(pozitii.begin(), pozitii.end(), 0);
            model->setRanduri(randuri(undeLung), pozitii);
            fereastra.resize(w, 40 + 4 * 38 + 10);
            t->resize(fereastra.size());
            fereastra.show();
            return QTest::qWaitForWindowExposed(&fereastra) ? t : nullptr;
        };
        QWidget departe;
        QTableView *t = deschide(departe, 30, deschisLa);
        QVERIFY(t);
        departe.resize(latime, departe.height());
        t->resize(departe.size());
        QWidget aproape;
        QTableView *reper = deschide(aproape, 0, latime);
        QVERIFY(reper);
        // The long name wants more than the 500 pixels leave it: the class gives part of its room.
        if (latime == 500)
            QTRY_VERIFY(reper->horizontalHeader()->sectionSize(1) < 200);
        for (int c = 0; c < 2; ++c)
            QTRY_COMPARE(t->horizontalHeader()->sectionSize(c), reper->horizontalHeader()->sectionSize(c));
    }

    // The table's white shows under its rows over a window of another ground: rows taken away
    // leave what a whole repaint of the window shows.
    void theGroundUnderTheRowsIsTheTables()
    {
        QWidget fereastra;
        QPalette paleta = fereastra.palette();
        paleta.setColor(QPalette::Window, QColor(0xF0, 0xF2, 0xF5));
        fereastra.setPalette(paleta);
        QTableView *t = tabelAratat(fereastra, coloaneTabel(), randuriTabel(), 4, 38, 900, 6);
        QVERIFY(t);
        auto *model = static_cast<admin_tabel::ModelRecorduri *>(t->model());
        const auto ecran = [&fereastra] {
            return fereastra.screen()->grabWindow(fereastra.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        QImage patru;
        QVERIFY(QTest::qWaitFor([&] {
            patru = ecran();
            return patru.pixelColor(450, 40 + 38 * 5 + 10) == QColor(Qt::white);
        }));
        model->setRanduri(randuriTabel(), {0});
        QImage unu;
        QVERIFY(QTest::qWaitFor([&] {
            unu = ecran();
            return unu != patru;
        }));
        QCOMPARE(unu.pixelColor(450, 40 + 38 * 2 + 10), QColor(Qt::white));
        t->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        fereastra.repaint();
        QCOMPARE(ecran(), unu);
    }

    // Headings, pills and text cells keep what they laid out per width: a table made narrower
    // draws what a table first shown at that width draws, not the cut it kept from the wider one.
    void cellsDrawnAfterAResizeLookAsAtThatWidth()
    {
        const QList<Coloana> coloane = coloaneCuPastila(u"Elevul și părintele din clasa aleasă"_s,
                                                        u"Starea contului în aplicația elevilor"_s, 0,
                                                        [](const QJsonObject &) { return QColor(0x2E, 0x7D, 0x32); });
        const QList<QJsonObject> randuri{
            {{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta"_s}, {u"stare"_s, u"Folosește aplicația zilnic"_s}},
            {{u"nume"_s, u"Ana Pop"_s}, {u"stare"_s, u"Folosește aplicația zilnic"_s}},
        };
        const auto deschide = [&](QWidget &fereastra, int latime) {
            auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
            QTableView *t = admin_tabel::tabel(model, 38, 400, u"tabel"_s, &fereastra);
            model->setRanduri(randuri, {0, 1});
            fereastra.resize(latime, 40 + 2 * 38 + 10);
            t->resize(fereastra.size());
            fereastra.show();
            return t;
        };
        QWidget lata;
        QTableView *t = deschide(lata, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&lata));
        const QImage inainte = imagineTabel(t);
        lata.resize(300, lata.height());
        t->resize(lata.size());
        QTRY_VERIFY(t->horizontalHeader()->sectionSize(1) < 200);
        const QImage dupa = imagineTabel(t);

        QWidget ingusta;
        QTableView *reper = deschide(ingusta, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&ingusta));
        QCOMPARE(reper->horizontalHeader()->sectionSize(1), t->horizontalHeader()->sectionSize(1));
        QVERIFY(dupa != inainte.copy(QRect(QPoint(), dupa.size())));
        QVERIFY2(dupa == imagineTabel(reper), "a heading or cell kept its cut from the wider table");
    }

    // A summary row's kept labels show each summary's texts in its order, whichever of the
    // labels made first it uses, and are made again for colours in another order.
    void summaryLabelsShowEachSummaryInItsOrder()
    {
        const QColor gri(0x60, 0x7D, 0x8B), rosu(0xB7, 0x1C, 0x1C), verde(0x2E, 0x7D, 0x32);
        QWidget rand;
        auto *flux = new QHBoxLayout(&rand);
        flux->addWidget(new QLabel(u"Perioada"_s, &rand));
        admin_tabel::EticheteRezumat etichete(&rand, {gri, verde, rosu, rosu, gri});
        rand.show();
        const auto vazute = [&] {
            QStringList out;
            for (int i = 1; i < flux->count(); ++i)
                if (QWidget *w = flux->itemAt(i)->widget(); w->isVisibleTo(&rand))
                    out.append(static_cast<QLabel *>(w)->text());
            return out;
        };
        struct Caz
        {
            QStringList texte;
            QList<QColor> culori;
        };
        const Caz cazuri[] = {
            {{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {gri, verde, rosu, rosu, gri}},
            {{u"a"_s, u"c"_s, u"e"_s}, {gri, rosu, gri}},
            {{u"c"_s}, {rosu}},
            {{}, {}},
            {{u"x"_s, u"y"_s}, {rosu, verde}},   // not in the first order: made again
            {{u"a"_s, u"b"_s, u"c"_s}, {gri, verde, rosu}},
        };
        for (const Caz &c : cazuri) {
            etichete.arata(c.texte, c.culori);
            QCOMPARE(vazute(), c.texte);
        }
        for (QLabel *l : etichete.etichete())
            QCOMPARE(l->objectName(), u"chipRezumat"_s);
    }
};

QTEST_MAIN(TstAdminTabel)
#include "tst_admin_tabel.moc"
