#include "widgets/butoane_tabel.h"

#include "support/lista_fixture.h"
#include "widgets/pictograme.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Row 0 has two buttons, row 1 one and a mark, row 2 none.
QList<kit::ActiuneRand> butoaneTestTabel(int rand)
{
    const kit::ActiuneRand editeaza{u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0xFF1565C0)};
    const kit::ActiuneRand sterge{u"sterge"_s, u"delete"_s, u"Șterge definitiv"_s, QColor(0xFFD32F2F)};
    const kit::ActiuneRand semn{u"semn"_s, u"lock"_s, u"Blocat"_s, QColor(0xFF757575), true};
    switch (rand) {
    case 0:
        return {editeaza, sterge};
    case 1:
        return {semn, sterge};
    default:
        return {};
    }
}

struct FereastraButoaneTabel
{
    QWidget fereastra;
    QLineEdit *camp = new QLineEdit(&fereastra);
    QTableView *tabel = new QTableView(&fereastra);
    QLineEdit *dupa = new QLineEdit(&fereastra);
    QStandardItemModel model{3, 2};
    kit::ButoaneTabel *butoane;

    explicit FereastraButoaneTabel(bool cuText)
    {
        auto *l = new QVBoxLayout(&fereastra);
        l->addWidget(camp);
        l->addWidget(tabel);
        l->addWidget(dupa);
        for (int r = 0; r < 3; ++r)
            model.setItem(r, 1, new QStandardItem(u"Rândul %1"_s.arg(r)));
        tabel->setModel(&model);
        tabel->setSelectionMode(QAbstractItemView::NoSelection);
        tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabel->setColumnWidth(0, 340);
        tabel->verticalHeader()->setDefaultSectionSize(40);
        butoane = new kit::ButoaneTabel(tabel, 0, &butoaneTestTabel, cuText);
        fereastra.resize(700, 400);
        fereastra.show();
    }
};

using ApasariTabel = QList<std::pair<int, QString>>;

ApasariTabel apasariTabel(const QSignalSpy &spy)
{
    ApasariTabel out;
    for (const QList<QVariant> &a : spy)
        out.append({a.at(0).toInt(), a.at(1).toString()});
    return out;
}

} // namespace

// The painted buttons of a table's column, pressed with the mouse and the keys.
class TstButoaneTabel final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicksPressTheButtonUnderThePointer_data()
    {
        QTest::addColumn<bool>("cuText");
        QTest::newRow("with texts") << true;
        QTest::newRow("icons") << false;
    }
    // Each button at its own place; a mark, the cell's blank part and a row without buttons
    // press nothing.
    void clicksPressTheButtonUnderThePointer()
    {
        QFETCH(bool, cuText);
        FereastraButoaneTabel f(cuText);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy spy(f.butoane, &kit::ButoaneTabel::apasat);
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 0, u"sterge"_s));
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 0, u"editeaza"_s));
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 1, u"sterge"_s));
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 1, u"semn"_s));
        QCOMPARE(apasariTabel(spy), (ApasariTabel{{0, u"sterge"_s}, {0, u"editeaza"_s}, {1, u"sterge"_s}}));
        QVERIFY(!lista_fixture::apasaInTabel(f.tabel, 2, u"sterge"_s));
        const QRect celula = f.tabel->visualRect(f.model.index(0, 0));
        const QRect ultimul = f.butoane->zona(celula, 0, 1);
        QVERIFY(ultimul.right() + 10 < celula.right());
        QVERIFY(f.butoane->zona(celula, 0, 0).right() < ultimul.left());
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {}, QPoint(ultimul.right() + 8, ultimul.center().y()));
        QTest::mouseClick(f.tabel->viewport(), Qt::LeftButton, {},
                          f.tabel->visualRect(f.model.index(2, 0)).center());
        QCOMPARE(spy.size(), 3);
    }

    // Busy: nothing is pressed, by click, Enter or the menu, until the table is on again.
    void anInactiveTablePressesNothing()
    {
        FereastraButoaneTabel f(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy spy(f.butoane, &kit::ButoaneTabel::apasat);
        f.butoane->setActive(false);
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 0, u"editeaza"_s));
        f.tabel->setFocus();
        QTest::keyClick(f.tabel, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QMenu *m = lista_fixture::meniuLaTasta(f.tabel).first;
        QVERIFY(m);
        for (QAction *a : m->actions())
            QVERIFY(!a->isEnabled());
        m->close();
        QCOMPARE(spy.size(), 0);
        f.butoane->setActive(true);
        QVERIFY(lista_fixture::apasaInTabel(f.tabel, 0, u"editeaza"_s));
        QCOMPARE(apasariTabel(spy), (ApasariTabel{{0, u"editeaza"_s}}));
    }

    // Tab into the table, the arrows, Enter presses the row's first button (past a mark), the
    // menu key offers its buttons; a row without any offers nothing; Tab leaves the table.
    // A button with its text looks as its frame, icon and text drawn straight onto the cell.
    void aButtonLooksAsDrawnInItsCell()
    {
        FereastraButoaneTabel f(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QModelIndex celula = f.model.index(0, 0);
        const QRect rect = f.tabel->visualRect(celula);
        const QImage ecran = f.tabel->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal dpr = ecran.devicePixelRatio();
        for (int i = 0; i < 2; ++i) {
            const kit::ActiuneRand b = butoaneTestTabel(0).at(i);
            const QRect z = f.butoane->zona(rect, 0, i);
            QImage asteptat(z.size() * dpr, QImage::Format_ARGB32);
            asteptat.setDevicePixelRatio(dpr);
            asteptat.fill(ecran.pixel(QPoint(z.left() - 2, z.center().y()) * dpr));
            QPainter p(&asteptat);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(f.tabel->font());
            QPainterPath cale;
            cale.addRoundedRect(QRectF(0, 0, z.width(), z.height()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.fillPath(cale, Qt::white);
            p.setPen(b.culoare);
            p.drawPath(cale);
            p.drawPixmap(8, QRect(QPoint(0, 0), z.size()).center().y() - 8 + 1, kit::pixmapPictograma(b.icon, b.culoare, 16));
            p.drawText(QRect(8 + 16 + 6, 0, z.width() - 16 - 14, z.height()), Qt::AlignLeft | Qt::AlignVCenter, b.text);
            p.end();
            const QImage bucata = ecran.copy(QRect(z.topLeft() * dpr, z.size() * dpr));
            int diferenta = 0;
            for (int y = 0; y < bucata.height(); ++y)
                for (int x = 0; x < bucata.width(); ++x) {
                    const QRgb a = bucata.pixel(x, y);
                    const QRgb e = asteptat.pixel(x, y);
                    diferenta = std::max({diferenta, std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                          std::abs(qBlue(a) - qBlue(e))});
                }
            QVERIFY2(diferenta <= 3, qPrintable(u"button %1 differs by %2"_s.arg(i).arg(diferenta)));
        }
    }

    void keysAlone()
    {
        FereastraButoaneTabel f(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy spy(f.butoane, &kit::ButoaneTabel::apasat);
        QVERIFY(lista_fixture::tabPana(f.camp, f.tabel));
        QTest::keyClick(f.tabel, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(f.tabel->currentIndex().row(), 0);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QTest::keyClick(f.tabel, Qt::Key_Enter);
        QCOMPARE(apasariTabel(spy), (ApasariTabel{{0, u"editeaza"_s}, {1, u"sterge"_s}}));

        QTest::keyClick(f.tabel, Qt::Key_Up);
        auto [m, texte] = lista_fixture::meniuLaTasta(f.tabel);
        QVERIFY(m);
        QCOMPARE(texte, (QStringList{u"Editează"_s, u"Șterge definitiv"_s}));
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(apasariTabel(spy).last(), (std::pair<int, QString>{0, u"sterge"_s}));

        QTRY_VERIFY(f.tabel->hasFocus());
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QTest::keyClick(f.tabel, Qt::Key_Down);
        QCOMPARE(f.tabel->currentIndex().row(), 2);
        QTest::keyClick(f.tabel, Qt::Key_Return);
        QTest::keyClick(f.tabel, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(!qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QCOMPARE(spy.size(), 3);
        QTest::keyClick(f.tabel, Qt::Key_Tab);
        QVERIFY(f.dupa->hasFocus());
    }
};

QTEST_MAIN(TstButoaneTabel)
#include "tst_butoane_tabel.moc"
