#include "widgets/text_simplu.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kTextLung = u"Preluaţi întâi sursa cea mai bogată: formaţiunile care există deja se sar, nu se "
                          u"suprascriu; denumirile din încadrare aduc doar numele, fără specializare."_s;

// A plain wrapping label of the same text and style.
void caQLabel(QLabel &l, const QLabel *ca)
{
    l.setText(ca->text());
    l.setTextFormat(ca->textFormat());
    l.setWordWrap(ca->wordWrap());
    l.setFont(ca->font());
    l.setContentsMargins(ca->contentsMargins());
    l.setIndent(ca->indent());
}

int inaltimeQLabel(const QLabel *ca, int latime)
{
    QLabel l;
    caQLabel(l, ca);
    return l.heightForWidth(latime);
}

QSize minimQLabel(const QLabel *ca)
{
    QLabel l;
    caQLabel(l, ca);
    return l.minimumSizeHint();
}

} // namespace

// The wrapping label that remembers its heights answers as a QLabel does, also after its
// text, font or margins change under it.
class TestTextSimplu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heightsFollowWhatChanges()
    {
        QWidget gazda;
        QLabel *l = kit::textSimplu(kTextLung, &gazda);
        QVERIFY(l->hasHeightForWidth());
        const int lat = l->heightForWidth(600);
        const int ingust = l->heightForWidth(150);
        QCOMPARE(lat, inaltimeQLabel(l, 600));
        QCOMPARE(ingust, inaltimeQLabel(l, 150));
        QVERIFY(ingust > lat);
        QCOMPARE(l->heightForWidth(600), lat);   // asked again

        const QSize minim = l->minimumSizeHint();
        QCOMPARE(minim, minimQLabel(l));
        l->setText(kTextLung + u' ' + kTextLung + u' ' + kTextLung);
        QCOMPARE(l->minimumSizeHint(), minimQLabel(l));
        QVERIFY(l->heightForWidth(600) > lat);
        QCOMPARE(l->heightForWidth(600), inaltimeQLabel(l, 600));

        QFont mare = l->font();
        mare.setPointSizeF(mare.pointSizeF() * 2);
        const int inainte = l->heightForWidth(150);
        l->setFont(mare);
        QVERIFY(l->heightForWidth(150) > inainte);
        QCOMPARE(l->heightForWidth(150), inaltimeQLabel(l, 150));

        QCOMPARE(l->minimumSizeHint(), minimQLabel(l));
        l->setContentsMargins(0, 20, 0, 20);
        QCOMPARE(l->heightForWidth(150), inaltimeQLabel(l, 150));
        QCOMPARE(l->minimumSizeHint(), minimQLabel(l));

        // More widths than it keeps: the oldest is measured again, rightly.
        for (int w = 100; w <= 600; w += 25)
            QCOMPARE(l->heightForWidth(w), inaltimeQLabel(l, w));
        QCOMPARE(l->heightForWidth(100), inaltimeQLabel(l, 100));
    }

    // A style sheet's font size and padding reach the height too.
    void styleSheetCounts()
    {
        QWidget gazda;
        QLabel *mic = kit::textSimplu(kTextLung, &gazda, u"font-size:9pt;"_s);
        QLabel *mare = kit::textSimplu(kTextLung, &gazda, u"font-size:18pt;padding:10px;"_s);
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        QVERIFY(mare->heightForWidth(300) > mic->heightForWidth(300));
        QCOMPARE(mare->heightForWidth(300), inaltimeQLabel(mare, 300));
    }
};

QTEST_MAIN(TestTextSimplu)
#include "tst_text_simplu.moc"
