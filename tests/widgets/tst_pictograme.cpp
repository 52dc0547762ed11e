#include "widgets/pictograme.h"

#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// How many pixels of the picture carry ink, and whether all of them are of `culoare`.
struct CernealaPictograma
{
    int pixeli = 0;
    bool doarCuloarea = true;
};

CernealaPictograma cernealaPictograma(const QPixmap &pixmap, const QColor &culoare)
{
    CernealaPictograma c;
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.alpha() < 128)
                continue;
            ++c.pixeli;
            if (std::abs(p.red() - culoare.red()) > 8 || std::abs(p.green() - culoare.green()) > 8
                || std::abs(p.blue() - culoare.blue()) > 8)
                c.doarCuloarea = false;
        }
    }
    return c;
}

} // namespace

class TestPictograme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void drawsTheGlyphInItsColourAndSize_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<int>("marime");
        QTest::newRow("print, blue, 24") << u"print"_s << QColor(0x15, 0x65, 0xC0) << 24;
        QTest::newRow("logout, red, 18") << u"logout"_s << QColor(0xB7, 0x1C, 0x1C) << 18;
        QTest::newRow("school, green, 56") << u"school"_s << QColor(0x2E, 0x7D, 0x32) << 56;
        QTest::newRow("badge outlined, grey, 18") << u"badge_outlined"_s << QColor(0x61, 0x61, 0x61) << 18;
        QTest::newRow("mark_email_read outlined, grey, 24") << u"mark_email_read_outlined"_s << QColor(0x61, 0x61, 0x61) << 24;
        QTest::newRow("picture_as_pdf outlined, grey, 20") << u"picture_as_pdf_outlined"_s << QColor(0xBD, 0xBD, 0xBD) << 20;
        QTest::newRow("push_pin outlined, black, 18") << u"push_pin_outlined"_s << QColor(Qt::black) << 18;
    }
    void drawsTheGlyphInItsColourAndSize()
    {
        QFETCH(QString, nume);
        QFETCH(QColor, culoare);
        QFETCH(int, marime);
        QVERIFY(kit::arePictograma(nume));
        const QPixmap p = kit::pixmapPictograma(nume, culoare, marime);
        QCOMPARE(p.deviceIndependentSize().toSize(), QSize(marime, marime));
        const CernealaPictograma c = cernealaPictograma(p, culoare);
        // A glyph, not an empty square and not a filled one.
        QVERIFY2(c.pixeli > marime * marime / 20, qPrintable(QString::number(c.pixeli)));
        QVERIFY(c.pixeli < marime * marime * 9 / 10);
        QVERIFY(c.doarCuloarea);
        QVERIFY(!kit::pictograma(nume, culoare, marime).isNull());
    }

    // Two different names draw two different glyphs (the map is read, not one fallback glyph).
    void namesPickTheirOwnGlyph()
    {
        const QImage a = kit::pixmapPictograma(u"print"_s, Qt::black, 32).toImage();
        const QImage b = kit::pixmapPictograma(u"savings"_s, Qt::black, 32).toImage();
        QVERIFY(a != b);
        // An outlined glyph is its own drawing, not the filled one under another name.
        for (const QString &nume : {u"badge"_s, u"mark_email_read"_s, u"table_chart"_s, u"inventory"_s,
                                    u"picture_as_pdf"_s, u"filter_alt"_s, u"push_pin"_s})
            QVERIFY(kit::pixmapPictograma(nume + u"_outlined"_s, Qt::black, 32).toImage()
                    != kit::pixmapPictograma(nume, Qt::black, 32).toImage());
    }

    void unknownNamesGiveNothing_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::newRow("empty") << QString();
        QTest::newRow("typo") << u"acount_balance"_s;
        QTest::newRow("emoji") << u"🖨"_s;
        QTest::newRow("a line of the map") << u"print e8ad"_s;
        QTest::newRow("an outline the set lacks") << u"print_outlined"_s;
    }
    void unknownNamesGiveNothing()
    {
        QFETCH(QString, nume);
        QVERIFY(!kit::arePictograma(nume));
        QVERIFY(kit::pixmapPictograma(nume, Qt::black, 24).isNull());
        QVERIFY(kit::pictograma(nume, Qt::black, 24).isNull());
    }

    void nonPositiveSizeGivesNothing()
    {
        QVERIFY(kit::pixmapPictograma(u"print"_s, Qt::black, 0).isNull());
    }
    // A text led by an icon: the label keeps its name and text in a row after the icon, and
    // the row shows and hides as the screen shows and hides the label.
    void textulCuPictogramaOUrmeaza()
    {
        QWidget ecran;
        auto *l = new QVBoxLayout(&ecran);
        auto *text = new QLabel(u"Lucrare blocată — vizualizare doar citire"_s, &ecran);
        text->setObjectName(u"banner"_s);
        QWidget *rand = kit::cuPictograma(u"lock"_s, QColor(0xFF, 0x57, 0x22), 18, text);
        l->addWidget(rand);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(ecran.findChild<QLabel *>(u"banner"_s), text);
        QCOMPARE(text->parentWidget(), rand);
        auto *icon = rand->findChild<QLabel *>(u"pictograma"_s);
        QVERIFY(icon);
        QVERIFY(!icon->pixmap().isNull());
        QVERIFY(text->isVisible() && icon->isVisible());
        QVERIFY(icon->geometry().right() < text->geometry().left());
        text->hide();
        QVERIFY(!rand->isVisible());
        text->show();
        QVERIFY(rand->isVisible() && icon->isVisible());

        // A label hidden before it is led keeps its row hidden until it is shown.
        auto *ascuns = new QLabel(u"Doar vizualizare"_s, &ecran);
        ascuns->hide();
        QWidget *randAscuns = kit::cuPictograma(u"lock"_s, Qt::gray, 16, ascuns);
        l->addWidget(randAscuns);
        QVERIFY(!randAscuns->isVisible());
        ascuns->show();
        QVERIFY(randAscuns->isVisible() && ascuns->isVisible());
    }
};

QTEST_MAIN(TestPictograme)
#include "tst_pictograme.moc"
