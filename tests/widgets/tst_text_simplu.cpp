#include "widgets/text_simplu.h"

#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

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

// A painting case: how both labels are set up, and what changes under them after a first paint.
struct CazPictura
{
    const char *nume;
    QString text;
    std::function<void(QLabel &)> pregatire;
    std::function<void(QLabel &)> schimbare;
};

QFont fontMarit(const QFont &f, qreal factor, bool gros)
{
    QFont mare = f;
    mare.setPointSizeF(f.pointSizeF() * factor);
    mare.setBold(gros);
    return mare;
}

const std::vector<CazPictura> &cazuriPictura()
{
    auto aliniat = [](Qt::Alignment a) { return [a](QLabel &l) { l.setAlignment(a); }; };
    static const std::vector<CazPictura> cazuri{
        {"short", u"Salut"_s, {}, {}},
        {"wrapped", kTextLung, {}, {}},
        {"word wider than the label", u"Cuvânt Supercalifragilisticexpialidociousşiîncăceva scurt"_s, {}, {}},
        {"leading and trailing spaces", u"   Început cu spaţii şi sfârşit cu spaţii   "_s, {}, {}},
        {"new lines", u"Primul rând\n\nal treilea   cu  spaţii  \r\nultimul "_s, {}, {}},
        {"left top", kTextLung, aliniat(Qt::AlignLeft | Qt::AlignTop), {}},
        {"centre", kTextLung, aliniat(Qt::AlignCenter), {}},
        {"right bottom", kTextLung, aliniat(Qt::AlignRight | Qt::AlignBottom), {}},
        {"right, no vertical", u"Două cuvinte"_s, aliniat(Qt::AlignRight), {}},
        {"top, no horizontal", kTextLung, aliniat(Qt::AlignTop), {}},
        {"margin and indent",
         kTextLung,
         [](QLabel &l) {
             l.setMargin(4);
             l.setIndent(9);
             l.setContentsMargins(3, 6, 2, 5);
             l.setAlignment(Qt::AlignRight | Qt::AlignTop);
         },
         {}},
        {"indent bottom", kTextLung, [](QLabel &l) {
             l.setIndent(7);
             l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
         }, {}},
        {"frame",
         kTextLung,
         [](QLabel &l) {
             l.setFrameStyle(QFrame::Box | QFrame::Plain);
             l.setLineWidth(2);
             l.setMargin(1);
         },
         {}},
        {"disabled", kTextLung, [](QLabel &l) { l.setEnabled(false); }, {}},
        {"palette colour",
         kTextLung,
         [](QLabel &l) {
             QPalette p = l.palette();
             p.setColor(QPalette::WindowText, QColor(0x1E, 0x88, 0xE5));
             l.setPalette(p);
         },
         {}},
        {"style sheet colour and padding", kTextLung,
         [](QLabel &l) { l.setStyleSheet(u"color:#757575; padding:6px; background:#FFF3E0;"_s); }, {}},
        {"emoji", u"🏖 În perioada aleasă sunt 12 zile lucrătoare de vacanță. 🔒 blocat"_s, {}, {}},
        {"underlined", kTextLung, [](QLabel &l) {
             QFont f = l.font();
             f.setUnderline(true);
             l.setFont(f);
         }, {}},
        {"bold", kTextLung, [](QLabel &l) { l.setFont(fontMarit(l.font(), 1, true)); }, {}},
        {"larger", kTextLung, [](QLabel &l) { l.setFont(fontMarit(l.font(), 1.7, false)); }, {}},
        {"after setText", u"Salut"_s, {}, [](QLabel &l) { l.setText(kTextLung + u" Încă o propoziţie."_s); }},
        {"after setFont", kTextLung, {}, [](QLabel &l) { l.setFont(fontMarit(l.font(), 1.4, true)); }},
    };
    return cazuri;
}

} // namespace

// The wrapping label that remembers its heights answers as a QLabel does, also after its
// text, font or margins change under it.
class TestTextSimplu : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // A colour glyph preloaded in the colour its text is drawn in draws as one drawn fresh: the
    // emoji of a label preloaded in its own colour matches that of a label in a colour never
    // preloaded (a colour glyph ignores the pen; the letters beside it do not).
    void preloadInTheTextsColourDrawsTheSame()
    {
        const QString text = u"🏖 În perioada aleasă"_s;
        const auto emoji = [&text](const QColor &culoare, bool incarcat) {
            QLabel l(text);
            l.setStyleSheet(u"color:%1;"_s.arg(culoare.name()));
            l.ensurePolished();
            if (incarcat)
                kit::incarcaLitere(l.font(), text, culoare);
            l.resize(l.sizeHint());
            const int latime = QFontMetrics(l.font()).horizontalAdvance(u"🏖"_s);
            return l.grab().toImage().copy(0, 0, latime, l.height());
        };
        const QImage proaspat = emoji(QColor(0x1B, 0x5E, 0x20), false);
        QVERIFY(!proaspat.isNull());
        QCOMPARE(emoji(QColor(0x4A, 0x14, 0x8C), true), proaspat);
    }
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

    // The text is shaped once and broken into lines again for each width: every size must
    // still be QLabel's, whatever breaks the lines (spaces, hyphens, new lines, a word wider
    // than the line, an emoji's fallback face).
    void sizesAreQLabelsAtEveryWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stil");
        QTest::addColumn<int>("margine");
        QTest::addColumn<int>("indent");
        QTest::addColumn<bool>("cadru");
        QTest::addColumn<int>("latimeMinima");
        QTest::addColumn<int>("aliniere");
        const int stanga = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("long text") << kTextLung << QString() << 0 << -1 << false << 0 << stanga;
        QTest::newRow("bold, large") << kTextLung << u"font-size: 14pt; font-weight: bold;"_s << 0 << -1 << false << 0
                                     << stanga;
        QTest::newRow("hyphens and slashes")
            << u"Formaţiuni de studiu — pentru studierea planurilor-cadru şi filiera/profilul/specializarea"_s
            << u"font-size: 9pt;"_s << 0 << -1 << false << 0 << stanga;
        QTest::newRow("word wider than the line")
            << u"Cuvânt Supercalifragilisticexpialidociousşiîncăceva scurt"_s << QString() << 0 << -1 << false << 0
            << stanga;
        QTest::newRow("new lines and spaces") << u"Primul rând\n\nal treilea   cu  spaţii  \r\nultimul "_s
                                              << QString() << 0 << -1 << false << 0 << stanga;
        QTest::newRow("emoji, italic, padding")
            << u"🏖 În perioada aleasă sunt 12 zile lucrătoare de vacanță (în afara modulelor de curs). 🔒 blocat"_s
            << u"background:#E3F2FD;border-radius:8px;padding:8px;font-style:italic;"_s << 0 << -1 << false << 0
            << stanga;
        QTest::newRow("margin, frame, indent")
            << kTextLung << QString() << 3 << -1 << true << 0 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("indent, centred") << kTextLung << QString() << 0 << 12 << false << 0 << int(Qt::AlignCenter);
        QTest::newRow("minimum width") << kTextLung << QString() << 0 << -1 << false << 180 << stanga;
        QTest::newRow("one word") << u"Salut"_s << QString() << 0 << -1 << false << 0 << stanga;
    }

    void sizesAreQLabelsAtEveryWidth()
    {
        QFETCH(QString, text);
        QFETCH(QString, stil);
        QFETCH(int, margine);
        QFETCH(int, indent);
        QFETCH(bool, cadru);
        QFETCH(int, latimeMinima);
        QFETCH(int, aliniere);
        QWidget gazda;
        QLabel *l = kit::textSimplu(text, &gazda, stil);
        l->setMargin(margine);
        l->setIndent(indent);
        if (cadru)
            l->setFrameShape(QFrame::Box);
        if (latimeMinima > 0)
            l->setMinimumWidth(latimeMinima);
        l->setAlignment(Qt::Alignment(aliniere));
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        // QLabel's own answers on the same widget, style sheet and all.
        QCOMPARE(l->sizeHint(), l->QLabel::sizeHint());
        QCOMPARE(l->minimumSizeHint(), l->QLabel::minimumSizeHint());
        for (int w = 0; w <= 900; w += 7)
            QCOMPARE(l->heightForWidth(w), l->QLabel::heightForWidth(w));
        QCOMPARE(l->heightForWidth(QWIDGETSIZE_MAX), l->QLabel::heightForWidth(QWIDGETSIZE_MAX));
        // Asked again after a new text, in a new order of widths.
        l->setText(text + u" Încă o propoziţie la sfârşit."_s);
        for (int w = 900; w >= 0; w -= 11)
            QCOMPARE(l->heightForWidth(w), l->QLabel::heightForWidth(w));
        QCOMPARE(l->minimumSizeHint(), l->QLabel::minimumSizeHint());
        QCOMPARE(l->sizeHint(), l->QLabel::sizeHint());
    }

    // A text the label measures it paints from its kept layout: every pixel must be QLabel's,
    // in a rectangle taller than the text (where the alignment places it) and in a shorter one
    // (where the lines are cut), also after the text or the font changes under a painted label.
    void paintsAsQLabel_data()
    {
        QTest::addColumn<int>("caz");
        for (int i = 0; i < int(cazuriPictura().size()); ++i)
            QTest::newRow(cazuriPictura()[size_t(i)].nume) << i;
    }

    void paintsAsQLabel()
    {
        QFETCH(int, caz);
        const CazPictura &c = cazuriPictura()[size_t(caz)];
        QLabel *eticheta = kit::textSimplu(c.text, nullptr);
        std::unique_ptr<QLabel> al(eticheta);
        QLabel model;
        model.setText(c.text);
        model.setTextFormat(Qt::PlainText);
        model.setWordWrap(true);
        for (QLabel *l : {eticheta, &model})
            if (c.pregatire)
                c.pregatire(*l);
        auto compara = [&](const char *cand) {
            for (int latime : {90, 230, 520}) {
                const int inaltime = model.heightForWidth(latime);
                for (int h : {inaltime + 31, std::max(12, inaltime / 2)}) {
                    eticheta->setFixedSize(latime, h);
                    model.setFixedSize(latime, h);
                    const QImage a = eticheta->grab().toImage();
                    const QImage b = model.grab().toImage();
                    if (a != b)
                        QFAIL(qPrintable(u"%1: differs at %2x%3"_s.arg(QLatin1StringView(cand)).arg(latime).arg(h)));
                }
            }
        };
        compara("first paint");
        if (c.schimbare) {
            for (QLabel *l : {eticheta, &model})
                c.schimbare(*l);
            compara("after the change");
        }
    }

    // A label set not to wrap (a count, a one-line summary) is measured and painted from the
    // same kept layout: its hints and every pixel must be QLabel's, in a rectangle larger than
    // the text and in one that cuts it, also after the text changes under a painted label.
    void unwrappedLabelsAreQLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stil");
        QTest::addColumn<int>("aliniere");
        QTest::addColumn<int>("indent");
        const int stanga = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("count") << u"1234"_s << u"font-weight:bold;font-size:9.4pt;"_s << stanga << -1;
        QTest::newRow("leading spaces") << u"  (57)"_s << u"color:#757575;font-size:8.25pt;"_s << stanga << -1;
        QTest::newRow("trailing spaces") << u"Total   "_s << QString() << int(Qt::AlignCenter) << -1;
        QTest::newRow("long line") << kTextLung << u"font-weight:bold;"_s << stanga << -1;
        QTest::newRow("new line") << u"Primul rând\nal doilea, mai lung"_s << QString() << int(Qt::AlignTop) << -1;
        QTest::newRow("emoji, padding") << u"🔒 blocat ISJ"_s << u"padding:5px;"_s << stanga << -1;
        QTest::newRow("indent") << u"Salut"_s << QString() << int(Qt::AlignLeft | Qt::AlignTop) << 9;
        QTest::newRow("right, left to QLabel") << u"  (57)"_s << QString() << int(Qt::AlignRight) << -1;
        QTest::newRow("bottom, left to QLabel") << u"Salut"_s << QString() << int(Qt::AlignBottom) << -1;
    }

    void unwrappedLabelsAreQLabels()
    {
        QFETCH(QString, text);
        QFETCH(QString, stil);
        QFETCH(int, aliniere);
        QFETCH(int, indent);
        QLabel *eticheta = kit::textSimplu(text, nullptr, stil);
        std::unique_ptr<QLabel> al(eticheta);
        QLabel model(text);
        model.setTextFormat(Qt::PlainText);
        if (!stil.isEmpty())
            model.setStyleSheet(stil);
        eticheta->setWordWrap(false);
        for (QLabel *l : {eticheta, &model}) {
            l->setAlignment(Qt::Alignment(aliniere));
            l->setIndent(indent);
        }
        auto compara = [&](const char *cand) {
            QCOMPARE(eticheta->sizeHint(), model.sizeHint());
            QCOMPARE(eticheta->minimumSizeHint(), model.minimumSizeHint());
            const QSize sugestie = model.sizeHint();
            for (const QSize &m : {sugestie, sugestie + QSize(37, 23), QSize(sugestie.width() / 2, sugestie.height()),
                                   QSize(sugestie.width(), std::max(6, sugestie.height() / 2))}) {
                eticheta->setFixedSize(m);
                model.setFixedSize(m);
                if (eticheta->grab().toImage() != model.grab().toImage())
                    QFAIL(qPrintable(u"%1: differs at %2x%3"_s.arg(QLatin1StringView(cand)).arg(m.width()).arg(m.height())));
            }
        };
        compara("first paint");
        for (QLabel *l : {eticheta, &model}) {
            l->setText(text + u" 89"_s);
            l->setMinimumSize(0, 0);
            l->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        compara("after setText");
    }

    // Rich text, and a text the reader may select, are QLabel's to measure.
    void richAndSelectableTextsAreQLabels()
    {
        QWidget gazda;
        auto *bogat = new kit::TextInfasurat(u"<b>Atenţie:</b> "_s + kTextLung, &gazda);
        bogat->setWordWrap(true);
        auto *selectabil = kit::textSimplu(kTextLung, &gazda);
        selectabil->setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel *l : {static_cast<QLabel *>(bogat), selectabil}) {
            for (int w : {120, 300, 640})
                QCOMPARE(l->heightForWidth(w), l->QLabel::heightForWidth(w));
            QCOMPARE(l->minimumSizeHint(), l->QLabel::minimumSizeHint());
            QCOMPARE(l->sizeHint(), l->QLabel::sizeHint());
        }
    }

    // At most two lines at any width, the second cut with "…" and the whole text in the
    // tooltip; wide enough, the text as it is, with no tooltip.
    void cutToItsLines()
    {
        const QString text = u"Trage o oră pe rândul ei = o muți · pe alt rând = o muți la clasa aceea (cu confirmare)."_s;
        kit::TextPeRanduri l(text, 2);
        l.show();
        const int inaltime = l.sizeHint().height();
        // Widths the text needs three lines or more for.
        const int lung = l.fontMetrics().horizontalAdvance(text);
        for (const int latime : {lung / 6, lung / 4, lung / 3}) {
            l.resize(latime, inaltime);
            const QStringList randuri = l.text().split(u'\n');
            QVERIFY2(randuri.size() <= 2, qPrintable(l.text()));
            QVERIFY(randuri.last().endsWith(u'…'));
            QCOMPARE(l.toolTip(), text);
            for (const QString &r : randuri)
                QVERIFY(l.fontMetrics().horizontalAdvance(r) <= latime);
        }
        l.resize(l.fontMetrics().horizontalAdvance(text) + 20, inaltime);
        QCOMPARE(l.text(), text);
        QVERIFY(l.toolTip().isEmpty());
        QCOMPARE(l.textIntreg(), text);
        QCOMPARE(l.minimumSizeHint().height(), inaltime);
    }
};

QTEST_MAIN(TestTextSimplu)
#include "tst_text_simplu.moc"
