#include "screens/administrare/admin_tabel.h"

#include "support/font_test.h"
#include "widgets/pictograme.h"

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
#include <QProxyStyle>
#include <QScrollBar>
#include <QScreen>
#include <QStyledItemDelegate>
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

// Texts that lay out otherwise than their characters' advances add up: kerning pairs, ligatures,
// Romanian letters (comma below, cedilla, combining marks), quotes and dashes, spaces at the ends,
// tabs, invisible and direction marks, other scripts, emoji, long texts, and texts of one width.
QStringList texteGrele()
{
    return {u"AVATAR WAVE"_s, u"LT Yoyo P.A."_s, u"To Ty Va We"_s, u"ffi fl ff"_s, u"Ștefănescu Țăranu"_s,
            u"ăîâșț ĂÎÂȘȚ"_s, u"şţ ŞŢ"_s, u"s\u0326t\u0326 a\u0306"_s, u"„Ion” – ‘x’ … —"_s, u"Ana "_s,
            u"  Ana"_s, u"a\tb"_s, u"a\u00A0b\u00ADc"_s, u"zero\u200Bwidth\u200E"_s, u"שלום"_s, u"Ελλάδα Россия"_s,
            u"学校"_s, u"Ana 😀"_s, u"👨‍👩‍👧"_s, u"1960101123456"_s, u"1111111111111"_s, u"0000000000000"_s,
            u"ion.popescu@scoala-gimnaziala.ro"_s, QString(150, u'W'), QString(150, u'i') + u"AV"_s,
            u"Popescu-Ionescu Maria-Alexandra Gabriela Elisabeta"_s, QString()};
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

// The first cell whose pixels differ between two images of `t`, named, or nothing.
QString celulaDiferita(QTableView *t, const QImage &a, const QImage &b)
{
    const QAbstractItemModel *model = t->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QRect celula = t->visualRect(model->index(r, c)).translated(t->viewport()->pos());
            if (a.copy(celula) != b.copy(celula))
                return u"row %1, column %2 (%3) differs"_s.arg(r).arg(c).arg(model->index(r, c).data().toString());
        }
    return {};
}

// A table's first paint, a repaint and a paint scrolled by `derulare`, with its kept pixels
// (pills or grounds, switched by `pastreaza`) on or off; they are left on after.
QList<QImage> imaginiPastrate(void (*pastreaza)(bool), bool pastrate, const QList<Coloana> &coloane,
                              const QList<QJsonObject> &randuri, int inaltimeRand, QSize marime, int derulare,
                              const QString &foaie = {})
{
    pastreaza(pastrate);
    QList<int> pozitii(randuri.size());
    std::iota(pozitii.begin(), pozitii.end(), 0);
    QWidget fereastra;
    auto *model = new admin_tabel::ModelRecorduri(coloane, nullptr);
    QTableView *t = admin_tabel::tabel(model, inaltimeRand, 400, u"tabel"_s, &fereastra);
    t->setStyleSheet(t->styleSheet() + foaie);
    model->setRanduri(randuri, pozitii);
    fereastra.resize(marime);
    t->resize(fereastra.size());
    fereastra.show();
    QImage intai;
    if (QTest::qWaitForWindowExposed(&fereastra))
        intai = imagineTabel(t);
    const QImage iar = imagineTabel(t);
    t->verticalScrollBar()->setValue(derulare);
    const QImage derulat = imagineTabel(t);
    pastreaza(true);
    return {intai, iar, derulat};
}

} // namespace

class TstAdminTabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The widest of a column's texts is exactly the widest laid out, whichever texts it lays out:
    // alone, all together in either order, and after some were measured already.
    void widestTextIsTheWidestLaidOut_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QStringList>("texte");
        const QStringList grele = texteGrele();
        QStringList cnp;
        for (int i = 0; i < 60; ++i)
            cnp.append(QString::number(5'000'101'000'000LL + i * 7'919LL));
        QStringList perechi;   // close widths, where kerning decides the widest
        for (const QString &p : {u"AV"_s, u"VA"_s, u"To"_s, u"oT"_s, u"LT"_s, u"TL"_s, u"Wa"_s, u"aW"_s})
            perechi.append(p.repeated(12));
        const std::pair<const char *, QFont> fonturi[] = {
            {"12 pt", test_fixture::fontAplicatie(12, QFont::Normal)},
            {"12 pt bold", test_fixture::fontAplicatie(12, QFont::Bold)},
            {"11.5 pt demibold", test_fixture::fontAplicatie(11.5, QFont::DemiBold)},
            {"heading, 11.5 pt bold", test_fixture::fontAplicatie(11.5, QFont::Bold)},
        };
        for (const auto &[nume, font] : fonturi) {
            QTest::addRow("%s, awkward texts", nume) << font << grele;
            QTest::addRow("%s, CNPs", nume) << font << cnp;
            QTest::addRow("%s, kerning pairs", nume) << font << perechi;
        }
        QFont spatiat = test_fixture::fontAplicatie(12, QFont::Normal);
        spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QTest::newRow("letter spacing") << spatiat << grele;
        QFont majuscule = test_fixture::fontAplicatie(12, QFont::Normal);
        majuscule.setCapitalization(QFont::AllUppercase);
        QTest::newRow("capitals") << majuscule << grele;
    }
    void widestTextIsTheWidestLaidOut()
    {
        QFETCH(QFont, font);
        QFETCH(QStringList, texte);
        const QFontMetrics fm(font);
        int asteptat = 0;
        for (const QString &t : texte) {
            QCOMPARE(admin_tabel::LatimiFont(font).maxim({t}), fm.horizontalAdvance(t));
            asteptat = std::max(asteptat, fm.horizontalAdvance(t));
        }
        QCOMPARE(admin_tabel::LatimiFont(font).maxim(texte), asteptat);
        QStringList invers = texte;
        std::reverse(invers.begin(), invers.end());
        admin_tabel::LatimiFont latimi(font);
        QCOMPARE(latimi.maxim(invers), asteptat);
        for (qsizetype i = 0; i < texte.size(); i += 3)
            QCOMPARE(latimi.avans(texte.at(i)), fm.horizontalAdvance(texte.at(i)));
        QCOMPARE(latimi.maxim(texte), asteptat);
        QCOMPARE(latimi.maxim({}), 0);
    }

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
        antet.setBold(true);
        antet.setPointSizeF(11.5);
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
        QFont pastila = t->font();
        pastila.setPointSizeF(11);
        pastila.setWeight(QFont::DemiBold);
        QFont antet = t->horizontalHeader()->font();
        antet.setBold(true);
        antet.setPointSizeF(11.5);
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
        const QString lung = u"Popescu-Ionescu Maria-Alexandra Gabriela"_s;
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

    // The tables draw their text cells themselves for speed: every cell, cut, wrapped or beside
    // an icon, shows exactly what the item view's style would draw. A lone row's texts are all
    // measured for the column widths, so its cells, left, right and centred, draw the lines
    // measured. Where a style places the text otherwise on the rows of one colour, or by the
    // cell's width, the cells still follow it.
    void textCellsLookAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<QString>("foaie");
        QTest::newRow("one line, wide") << 38 << 1300 << 4 << QString();
        QTest::newRow("one line, narrow") << 38 << 640 << 4 << QString();
        QTest::newRow("two lines, wide") << 44 << 1300 << 4 << QString();
        QTest::newRow("two lines, narrow") << 44 << 560 << 4 << QString();
        QTest::newRow("three lines") << 64 << 700 << 4 << QString();
        QTest::newRow("a lone row") << 38 << 1300 << 1 << QString();
        QTest::newRow("a lone row, tall") << 64 << 900 << 1 << QString();
        QTest::newRow("other rows padded otherwise") << 44 << 900 << 4 << u"QTableView::item:alternate{padding:0 2px 0 19px;}"_s;
    }
    void textCellsLookAsTheStyleDrawsThem()
    {
        QFETCH(int, inaltime);
        QFETCH(int, latime);
        QFETCH(int, randuri);
        QFETCH(QString, foaie);
        QWidget fereastra;
        QTableView *t = tabelAratat(fereastra, coloaneTabel(), randuriTabel(), randuri, inaltime, latime, 4, foaie);
        QVERIFY(t);
        const QImage desenat = imagineTabel(t);
        // Drawn again, every cell comes from what the first paint kept.
        QVERIFY2(imagineTabel(t) == desenat, "a cell drawn again from its kept layout differs");
        t->setItemDelegate(new QStyledItemDelegate(t));
        const QImage stil = imagineTabel(t);
        QCOMPARE(desenat.size(), stil.size());
        const QString diferita = celulaDiferita(t, desenat, stil);
        QVERIFY2(diferita.isEmpty(), qPrintable(diferita));
        QVERIFY(desenat == stil);
    }

    // A style that sets a cell's text in by a share of the cell's width: each column's cells
    // follow it, not the place of another width's text moved.
    void textCellsFollowAStyleThatPlacesTheTextByTheWidth()
    {
        class TextPeLatime final : public QProxyStyle
        {
        public:
            mutable int cereri = 0;
            QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
            {
                QRect r = QProxyStyle::subElementRect(element, option, widget);
                if (element == SE_ItemViewItemText) {
                    r.setLeft(r.left() + option->rect.width() / 9);
                    ++cereri;
                }
                return r;
            }
        };
        QWidget fereastra;
        auto *model = new admin_tabel::ModelRecorduri(coloaneTabel(), nullptr);
        QTableView *t = admin_tabel::tabel(model, 44, 400, u"tabel"_s, &fereastra);
        // Its own: under the table's style sheet the sheet places the text.
        t->setStyleSheet(QString());
        auto *stil = new TextPeLatime;
        stil->setParent(t);
        t->setStyle(stil);
        model->setRanduri(randuriTabel(), {0, 1, 2, 3});
        t->resize(1100, 40 + 4 * 44 + 10);
        fereastra.resize(t->size());
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QImage desenat = imagineTabel(t);
        QVERIFY(stil->cereri > 0);
        t->setItemDelegate(new QStyledItemDelegate(t));
        const QString diferita = celulaDiferita(t, desenat, imagineTabel(t));
        QVERIFY2(diferita.isEmpty(), qPrintable(diferita));
    }

    // Numbers, codes, dates with their distance in days and telephone numbers are drawn from
    // their signs' advances, without a layout: left, right and centred, plain and bold, fitting,
    // just fitting, cut and wrapped, they show what the style draws.
    void numbersLookAsTheStyleDrawsThem()
    {
        const auto coloana = [](const QString &titlu, int latime, Qt::Alignment aliniere, bool gros) {
            return Coloana{titlu, {}, latime, 0, aliniere | Qt::AlignVCenter,
                           [gros](const QJsonObject &r, int, int rol) -> QVariant {
                               if (rol == Qt::FontRole && gros) {
                                   QFont f;
                                   f.setWeight(QFont::Bold);
                                   return f;
                               }
                               return textTabel(r, u"t", rol);
                           }};
        };
        const QList<Coloana> coloane{coloana(u"S"_s, 150, Qt::AlignLeft, false),
                                     coloana(u"D"_s, 150, Qt::AlignRight, false),
                                     coloana(u"C"_s, 150, Qt::AlignHCenter, false),
                                     coloana(u"G"_s, 150, Qt::AlignRight, true),
                                     coloana(u"I"_s, 30, Qt::AlignLeft, false)};
        const QStringList texte{u"0"_s, u"7."_s, u"1960101123456"_s, u"0721000010"_s, u"0745 123 456"_s,
                                u"12.03.2026"_s, u"-3,5%"_s, u"(12) 1/2 +4"_s, u"10:45"_s, u"11111111"_s,
                                u"2026-03-10"_s, u"12.03.2026 · acum 171 zile"_s, u"ieri"_s, u"12 elevi"_s,
                                u"azi · nr. 7/2026"_s};
        QList<QJsonObject> randuri;
        for (const QString &t : texte)
            randuri.append(QJsonObject{{u"t"_s, t}});
        QWidget fereastra;
        const int n = int(randuri.size());
        QTableView *t = tabelAratat(fereastra, coloane, randuri, n, 38, 900, n);
        QVERIFY(t);
        const QImage desenat = imagineTabel(t);
        t->setItemDelegate(new QStyledItemDelegate(t));
        const QString diferita = celulaDiferita(t, desenat, imagineTabel(t));
        QVERIFY2(diferita.isEmpty(), qPrintable(diferita));
    }

    // The viewport paints the table's white under its rows itself, over a window of another
    // ground: rows taken away leave what a whole repaint of the window shows.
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
            {{u"nume"_s, u"Popescu-Ionescu Maria-Alexandra Gabriela"_s}, {u"stare"_s, u"Folosește aplicația zilnic"_s}},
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

    // State pills copied from the first pill painted over the same ground look exactly as pills
    // drawn each time: on both row colours, repeated down the table, scrolled part out of sight.
    void keptPillsLookAsPillsDrawnEachTime()
    {
        const QList<Coloana> coloane = coloaneCuPastila(u"Elev"_s, u"Starea"_s, 180, [](const QJsonObject &r) {
            return QColor::fromString(r.value(u"culoare"_s).toString());
        });
        const std::pair<QString, QString> stari[] = {
            {u"Activ"_s, u"#2E7D32"_s}, {u"Neactivat"_s, u"#B71C1C"_s}, {u"Cont fără telefon"_s, u"#FF8F00"_s}};
        QList<QJsonObject> randuri;
        for (int i = 0; i < 30; ++i) {
            const auto &[stare, culoare] = stari[(i * 7 / 3) % 3];
            randuri.append({{u"nume"_s, u"Elev %1"_s.arg(i)}, {u"stare"_s, stare}, {u"culoare"_s, culoare}});
        }
        const QSize marime(420, 40 + 10 * 38);
        const QList<QImage> pastrate = imaginiPastrate(admin_tabel::setPastilePastrate, true, coloane, randuri, 38, marime, 53);
        const QList<QImage> desenate = imaginiPastrate(admin_tabel::setPastilePastrate, false, coloane, randuri, 38, marime, 53);
        QVERIFY(!desenate[0].isNull());
        QVERIFY2(pastrate[0] == desenate[0], "a pill copied in the first paint differs");
        QVERIFY2(pastrate[1] == desenate[1], "a pill copied in a repaint differs");
        QVERIFY2(pastrate[2] == desenate[2], "a pill copied after scrolling differs");
        QVERIFY(desenate[2] != desenate[0]);
    }

    // Cells drawn over a ground copied from the first one of their size and state, or stretched
    // from one of another width, look exactly as over the ground the style draws each time: text,
    // empty, coloured and icon cells, pills, share bars and red second lines, on both row colours,
    // repainted and scrolled part out, on the table's ground and on grounds that are not alike
    // across.
    void cellsOverKeptGroundsLookAsOverGroundsDrawnEachTime_data()
    {
        QTest::addColumn<QString>("foaie");
        QTest::newRow("the table's ground") << QString();
        // Kept at one width, these are not stretched to another.
        QTest::newRow("a ground shaded across") << u"QTableView::item{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                                                   u"stop:0 #FFFFFF,stop:1 #C8E6C9);}"_s;
        QTest::newRow("a ground with a line at its side") << u"QTableView::item{border-left:3px solid #1565C0;}"_s;
        QTest::newRow("a ground shaded down") << u"QTableView::item{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                                 u"stop:0 #FFFFFF,stop:1 #BBDEFB);}"_s;
    }
    void cellsOverKeptGroundsLookAsOverGroundsDrawnEachTime()
    {
        QFETCH(QString, foaie);
        const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
        QList<Coloana> coloane = coloaneTabel();
        coloane.append({u"Starea"_s, {}, 120, 0, stanga, [](const QJsonObject &r, int, int rol) -> QVariant {
                            if (rol == admin_tabel::kRolPastila)
                                return QColor(0x2E, 0x7D, 0x32);
                            return textTabel(r, u"cod", rol);
                        }});
        coloane.append({u"Folosesc"_s, {}, 140, 0, stanga, [](const QJsonObject &r, int rand, int rol) -> QVariant {
                            if (rol == admin_tabel::kRolBara)
                                return r.value(u"nume"_s).toString().isEmpty() ? 0.0 : 0.25 * (rand % 5);
                            return rol == Qt::DisplayRole ? QVariant(QString::number(25 * (rand % 5)) + u'%')
                                                          : QVariant();
                        }});
        coloane.append({u"Email"_s, {}, 160, 0, stanga, [](const QJsonObject &r, int rand, int rol) -> QVariant {
                            if (rol == admin_tabel::kRolRetur && rand % 2 == 0)
                                return u"Returnat: cutie plină"_s;
                            return textTabel(r, u"adresa", rol);
                        }});
        QList<QJsonObject> randuri;
        for (int i = 0; i < 24; ++i)
            randuri.append(randuriTabel().at(i % 4));
        const QSize marime(1300, 40 + 8 * 44);
        const QList<QImage> pastrate =
            imaginiPastrate(admin_tabel::setFonduriPastrate, true, coloane, randuri, 44, marime, 61, foaie);
        const QList<QImage> desenate =
            imaginiPastrate(admin_tabel::setFonduriPastrate, false, coloane, randuri, 44, marime, 61, foaie);
        QVERIFY(!desenate[0].isNull());
        QVERIFY2(pastrate[0] == desenate[0], "a cell over a copied ground differs in the first paint");
        QVERIFY2(pastrate[1] == desenate[1], "a cell over a copied ground differs in a repaint");
        QVERIFY2(pastrate[2] == desenate[2], "a cell over a copied ground differs after scrolling");
        QVERIFY(desenate[2] != desenate[0]);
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
