#include "widgets/linie_text.h"

#include "support/font_test.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Names, addresses and titles as cells cut them, pairs the fonts kern ("AV", "To", "-T"),
// ligatures, Romanian letters precomposed and combined, other scripts, soft hyphens, tabs, runs of
// spaces, and random texts of letters, hyphens, dots and spaces.
QStringList texteTaiate()
{
    QStringList texte{u"Popescu-Ionescu Maria-Alexandra Gabriela"_s,
                      u"ion.popescu@scoala-gimnaziala-nr-1.ro"_s,
                      u"AVATAR WAVE To Ty Va We LT Yoyo"_s,
                      u"Ana-Tatiana T-Yolanda V-Avram"_s,
                      u"office ffi fl ff affluent"_s,
                      u"Ștefănescu Țăranu Îngerașul Ăsta"_s,
                      u"s\u0326t\u0326 a\u0306 combinate"_s,
                      u"Ελλάδα Россия שלום"_s,
                      u"Ana\u00ADMaria Popa\tIon"_s,
                      u"Ion  Popa   Maria"_s,
                      u"Școala Gimnazială „Ion Creangă” – Bârlad"_s,
                      QString(60, u'W'),
                      u"x"_s};
    const QString semne = u"abcdefghijklmnoprstuvzAĂÎȘȚTVWY .-"_s;
    QRandomGenerator aleator(104);
    for (int i = 0; i < 40; ++i) {
        QString t;
        for (int n = 2 + aleator.bounded(40); n > 0; --n)
            t.append(semne.at(aleator.bounded(int(semne.size()))));
        texte.append(t.trimmed());
    }
    return texte;
}

// `text` wrapped at `latime` as a table cell wraps it, or on one line when `latime` is 0.
std::unique_ptr<QTextLayout> asezat(const QString &text, const QFont &font, int latime)
{
    auto asezare = std::make_unique<QTextLayout>(text, font);
    QTextOption o;
    o.setWrapMode(latime > 0 ? QTextOption::WordWrap : QTextOption::ManualWrap);
    asezare->setTextOption(o);
    asezare->beginLayout();
    for (qreal y = 0;; ) {
        QTextLine linie = asezare->createLine();
        if (!linie.isValid())
            break;
        linie.setLineWidth(latime > 0 ? latime : 0x01000000);
        linie.setPosition(QPointF(0, y));
        y += linie.height();
    }
    asezare->endLayout();
    return asezare;
}

} // namespace

class TstLinieText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A line cut off its own glyphs reads exactly as eliding its text cuts it, with and without
    // an ellipsis after it, on lines wrapped narrow and wide and on lines of their own, at every
    // room from none to more than the line; where it cannot tell, it says so. Plain names and
    // addresses are cut off their glyphs most of the time.
    void aLineIsCutAsElidingCutsIt_data() { test_fixture::randuriFonturi(); }
    void aLineIsCutAsElidingCutsIt()
    {
        QFETCH(QFont, font);
        const QFontMetrics fm(font);
        const kit::TaiereLaDreapta taiere(font);
        int cazuri = 0;
        int citite = 0;
        int simple = 0;
        int simpleCitite = 0;
        for (const QString &text : texteTaiate()) {
            const bool simplu = !text.contains(u'\t') && !text.contains(u"  "_s) && !text.contains(QChar(0xAD))
                                && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x370 && !c.isMark(); });
            for (const int rupt : {0, 60, 140, 260}) {
                const std::unique_ptr<QTextLayout> asezare = asezat(text, font, rupt);
                for (int i = 0; i < asezare->lineCount(); ++i) {
                    const QTextLine linie = asezare->lineAt(i);
                    const QString bucata = text.mid(linie.textStart(), linie.textLength());
                    for (const bool cuPuncte : {false, true}) {
                        const QString t = bucata + (cuPuncte ? QString(QChar(0x2026)) : QString());
                        const int lat = fm.horizontalAdvance(t);
                        // Every width near the line's own, where a kerning could tip it.
                        for (int latime = 0; latime <= lat + 6; latime += latime >= lat - 8 ? 1 : 1 + latime / 40) {
                            const std::optional<QString> taiat = taiere.taiat(*asezare, i, cuPuncte, latime);
                            ++cazuri;
                            simple += simplu;
                            if (!taiat)
                                continue;
                            ++citite;
                            simpleCitite += simplu;
                            const QString elidat = fm.elidedText(t, Qt::ElideRight, latime);
                            if (*taiat != elidat)
                                QFAIL(qPrintable(u"\"%1\" in %2 px: \"%3\", eliding \"%4\""_s.arg(
                                    t, QString::number(latime), *taiat, elidat)));
                        }
                    }
                }
            }
        }
        QVERIFY(citite > 0 && cazuri > citite);
        QVERIFY2(simpleCitite * 10 >= simple * 7, qPrintable(u"%1 of %2"_s.arg(simpleCitite).arg(simple)));
    }

    // A font spaced or in capitals, a line set right to left or justified, a line wider than
    // its room set right or centred, and a line that is not there are left to eliding.
    void whatItCannotReadItLeavesToEliding()
    {
        const QFont font = test_fixture::fontAplicatie(12, QFont::Normal);
        const std::unique_ptr<QTextLayout> asezare = asezat(u"Popescu Maria Alexandra"_s, font, 0);
        QFont spatiat = font;
        spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QVERIFY(!kit::TaiereLaDreapta(spatiat).taiat(*asezare, 0, false, 40));
        QFont majuscule = font;
        majuscule.setCapitalization(QFont::AllUppercase);
        QVERIFY(!kit::TaiereLaDreapta(majuscule).taiat(*asezare, 0, false, 40));
        const kit::TaiereLaDreapta taiere(font);
        QVERIFY(taiere.taiat(*asezare, 0, false, 40));
        QVERIFY(!taiere.taiat(*asezare, 1, false, 40));
        QVERIFY(!taiere.taiat(*asezare, -1, false, 40));
        const auto cu = [&](Qt::Alignment aliniere, Qt::LayoutDirection directie, int latime) {
            QTextOption o = asezare->textOption();
            o.setAlignment(aliniere);
            o.setTextDirection(directie);
            o.setWrapMode(QTextOption::WordWrap);
            asezare->setTextOption(o);
            asezare->beginLayout();
            asezare->createLine().setLineWidth(latime);
            asezare->endLayout();
            return taiere.taiat(*asezare, 0, false, 40);
        };
        QVERIFY(cu(Qt::AlignLeft, Qt::LeftToRight, 40));
        QVERIFY(!cu(Qt::AlignLeft, Qt::RightToLeft, 40));
        QVERIFY(!cu(Qt::AlignJustify, Qt::LeftToRight, 40));
        QVERIFY(!cu(Qt::AlignRight, Qt::LeftToRight, 40));
        QVERIFY(!cu(Qt::AlignHCenter, Qt::LeftToRight, 40));
        QCOMPARE(cu(Qt::AlignRight, Qt::LeftToRight, 400), QFontMetrics(font).elidedText(u"Popescu Maria Alexandra"_s, Qt::ElideRight, 40));
    }
};

QTEST_MAIN(TstLinieText)
#include "tst_linie_text.moc"
