#include "widgets/stil_aplicatie.h"

#include <QCheckBox>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The default cells, counting those painted and those whose painter came with a clip.
class CeluleCuClip final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++pictate;
        cuClip += painter->hasClipping() ? 1 : 0;
        QStyledItemDelegate::paint(painter, option, index);
    }
    void uita() { pictate = cuClip = 0; }
    mutable int pictate = 0;
    mutable int cuClip = 0;
};

} // namespace

class TestStilAplicatie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_fusion.reset(QStyleFactory::create(u"Fusion"_s));
        m_stil.reset(kit::stilAplicatie());
    }

    // A form's check box and a list's checkable item draw the same box: filled in the primary
    // colour once ticked, a white box with a grey edge otherwise, disabled in grey.
    void oneCheckBox_data()
    {
        QTest::addColumn<bool>("inLista");
        QTest::addColumn<bool>("bifat");
        QTest::addColumn<bool>("activ");
        QTest::addColumn<bool>("albastru");
        QTest::newRow("form, ticked") << false << true << true << true;
        QTest::newRow("form, not ticked") << false << false << true << false;
        QTest::newRow("form, ticked, disabled") << false << true << false << false;
        QTest::newRow("list, ticked") << true << true << true << true;
        QTest::newRow("list, not ticked") << true << false << true << false;
    }

    void oneCheckBox()
    {
        QFETCH(bool, inLista);
        QFETCH(bool, bifat);
        QFETCH(bool, activ);
        QFETCH(bool, albastru);
        QWidget gazda;
        gazda.setStyle(m_stil.get());
        gazda.resize(200, 60);
        QWidget *w = nullptr;
        QStandardItemModel model;
        if (inLista) {
            auto *item = new QStandardItem(u"Rând"_s);
            item->setCheckable(true);
            item->setCheckState(bifat ? Qt::Checked : Qt::Unchecked);
            model.appendRow(item);
            auto *lista = new QListView(&gazda);
            lista->setStyle(m_stil.get());
            lista->setModel(&model);
            w = lista;
        } else {
            auto *bifa = new QCheckBox(u"Bifă"_s, &gazda);
            bifa->setStyle(m_stil.get());
            bifa->setChecked(bifat);
            w = bifa;
        }
        w->setEnabled(activ);
        w->setGeometry(0, 0, 200, 60);
        const QImage img = gazda.grab().toImage();
        int albastre = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < 40; ++x)
                albastre += img.pixel(x, y) == QColor(0x15, 0x65, 0xC0).rgb();
        QCOMPARE(albastre > 40, albastru);
        QVERIFY(albastru || albastre == 0);
    }

    // A bar in every state a list shows it in is Fusion's, pixel for pixel, into either kind
    // of backing store and under a repaint of part of it.
    void barsPaintAsFusion_data()
    {
        QTest::addColumn<Qt::Orientation>("orientare");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<int>("maxim");
        QTest::addColumn<int>("valoare");
        QTest::addColumn<bool>("activ");
        QTest::addColumn<int>("apasat");   // 0 nothing, 1 the handle, 2 the arrow at the end
        QTest::newRow("vertical, small handle at the top") << Qt::Vertical << QSize(14, 600) << 10000 << 0 << true << 0;
        QTest::newRow("vertical, handle in the middle") << Qt::Vertical << QSize(14, 625) << 10000 << 5000 << true << 0;
        QTest::newRow("vertical, long handle") << Qt::Vertical << QSize(14, 600) << 100 << 40 << true << 0;
        QTest::newRow("vertical, handle pressed") << Qt::Vertical << QSize(14, 600) << 300 << 150 << true << 1;
        QTest::newRow("table's horizontal bar") << Qt::Horizontal << QSize(986, 14) << 3000 << 1500 << true << 0;
        QTest::newRow("horizontal, at the end") << Qt::Horizontal << QSize(986, 14) << 3000 << 3000 << true << 0;
        QTest::newRow("horizontal, arrow pressed") << Qt::Horizontal << QSize(986, 14) << 3000 << 10 << true << 2;
        QTest::newRow("shorter than its arrows") << Qt::Vertical << QSize(14, 20) << 50 << 10 << true << 0;
        QTest::newRow("disabled") << Qt::Horizontal << QSize(700, 14) << 3000 << 700 << false << 0;
    }
    void barsPaintAsFusion()
    {
        QFETCH(Qt::Orientation, orientare);
        QFETCH(QSize, marime);
        QFETCH(int, maxim);
        QFETCH(int, valoare);
        QFETCH(bool, activ);
        QFETCH(int, apasat);
        QScrollBar bara(orientare);
        bara.resize(marime);
        bara.setRange(0, maxim);
        bara.setPageStep(500);
        bara.setValue(valoare);
        bara.setEnabled(activ);
        bara.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bara));
        if (apasat != 0) {
            const QPoint loc = apasat == 1 ? (orientare == Qt::Vertical ? QPoint(7, marime.height() / 2)
                                                                        : QPoint(marime.width() / 2, 7))
                                           : QPoint(marime.width() - 3, marime.height() - 3);
            QTest::mousePress(&bara, Qt::LeftButton, {}, loc);
        }
        const QRect r = bara.rect();
        // A repaint of two pieces of the bar: its ends, with the middle left out.
        const QRegion bucati = QRegion(r.adjusted(0, 0, -r.width() / 2, -r.height() / 2))
                               + QRegion(r.adjusted(r.width() / 3, r.height() / 3, 0, 0));
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            for (const QRegion &zona : {QRegion(r), bucati}) {
                const auto deseneaza = [&](QStyle *stil) {
                    bara.setStyle(stil);
                    // The bar's place in a window's backing store: a translated painter.
                    QImage imagine(marime + QSize(9, 5), format);
                    imagine.fill(QColor(0x12, 0x34, 0x56));
                    bara.render(&imagine, QPoint(9, 5), zona, QWidget::DrawChildren);
                    return imagine;
                };
                QCOMPARE(deseneaza(m_stil.get()), deseneaza(m_fusion.get()));
            }
        }
        if (apasat != 0)
            QTest::mouseRelease(&bara, Qt::LeftButton);
        bara.setStyle(nullptr);
    }

    // A table's grid is Fusion's, pixel for pixel: lines opaque, translucent and dotted, painted
    // whole and in pieces, past the last column and row, with text cells and a selection; and
    // the view's painter has the program's clip from the first cell on, so the grid after
    // them is drawn under it (Fusion alone leaves it without).
    void tableGridPaintsAsFusion_data()
    {
        QTest::addColumn<QString>("culoare");
        QTest::addColumn<Qt::PenStyle>("linie");
        QTest::newRow("opaque") << u"#E0E0E0"_s << Qt::SolidLine;
        QTest::newRow("translucent") << u"rgba(0, 0, 255, 90)"_s << Qt::SolidLine;
        QTest::newRow("dotted") << u"#9E9E9E"_s << Qt::DotLine;
    }
    void tableGridPaintsAsFusion()
    {
        QFETCH(QString, culoare);
        QFETCH(Qt::PenStyle, linie);
        QStandardItemModel model(40, 3);
        for (int r = 0; r < model.rowCount(); r += 3)
            model.setItem(r, 1, new QStandardItem(u"Popescu Maria"_s));
        QTableView tabel;
        tabel.setModel(&model);
        auto *celule = new CeluleCuClip(&tabel);
        tabel.setItemDelegate(celule);
        const QString foaie = u"QTableView { gridline-color: %1; }"_s.arg(culoare);
        tabel.setStyleSheet(foaie);
        tabel.setGridStyle(linie);
        tabel.setColumnWidth(1, 137);
        tabel.resize(500, 300);
        tabel.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select);
        tabel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabel));
        QWidget *vedere = tabel.viewport();
        const QRect tot = vedere->rect();
        const QRegion bucati = QRegion(tot.adjusted(0, 0, -tot.width() / 2, -tot.height() / 2))
                               + QRegion(tot.adjusted(tot.width() / 3, tot.height() / 3, 0, 0));
        const auto imagine = [&](QStyle *stil, const QRegion &zona) {
            tabel.setStyle(stil);
            tabel.setStyleSheet(foaie);
            QImage img(vedere->size(), QImage::Format_RGB32);
            img.fill(Qt::black);
            vedere->render(&img, {}, zona);
            return img;
        };
        for (const QRegion &zona : {QRegion(tot), bucati})
            QCOMPARE(imagine(m_stil.get(), zona), imagine(m_fusion.get(), zona));
        // The lines were drawn, not left out alike.
        celule->uita();
        const QImage img = imagine(m_stil.get(), tot);
        const int y = tabel.rowViewportPosition(0) + tabel.rowHeight(0) - 1;
        QVERIFY(img.pixelColor(5, y) != img.pixelColor(5, y - 3));
        QVERIFY(celule->pictate > 0);
        QCOMPARE(celule->cuClip, celule->pictate);
        celule->uita();
        imagine(m_fusion.get(), tot);
        QVERIFY(celule->pictate > 0);
        QCOMPARE(celule->cuClip, 0);
        tabel.setStyle(nullptr);
    }

    // Painting a long bar wakes none of Qt's pool threads, while Fusion alone waits on them: the
    // pool is held at one busy thread, so a painting that waited for it waits out that thread.
    void aLongBarStaysOnThePaintingThread_data()
    {
        QTest::addColumn<bool>("alKitului");
        QTest::addColumn<bool>("asteapta");
        QTest::newRow("the program's style") << true << false;
        QTest::newRow("Fusion alone") << false << true;
    }
    void aLongBarStaysOnThePaintingThread()
    {
        QFETCH(bool, alKitului);
        QFETCH(bool, asteapta);
        QScrollBar bara(Qt::Horizontal);
        bara.setStyle(alKitului ? m_stil.get() : m_fusion.get());
        bara.resize(986, 14);
        bara.setRange(0, 3000);
        bara.setPageStep(500);
        bara.setValue(1500);
        QImage imagine(bara.size(), QImage::Format_ARGB32_Premultiplied);

        QThreadPool *pool = QThreadPool::globalInstance();
        const int fire = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore pornit;
        QSemaphore elibereaza;
        std::atomic_bool terminat = false;
        pool->start([&] {
            pornit.release();
            elibereaza.tryAcquire(1, 5000);
            terminat = true;
        });
        pornit.acquire();
        bara.render(&imagine);
        const bool aAsteptat = terminat;
        elibereaza.release();
        pool->waitForDone();
        pool->setMaxThreadCount(fire);
        bara.setStyle(nullptr);
        QCOMPARE(aAsteptat, asteapta);
    }

private:
    std::unique_ptr<QStyle> m_fusion;
    std::unique_ptr<QStyle> m_stil;
};

QTEST_MAIN(TestStilAplicatie)
#include "tst_stil_aplicatie.moc"
