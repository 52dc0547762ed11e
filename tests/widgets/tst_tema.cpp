#include "widgets/tema.h"

#include "app/startup.h"
#include "core/app_theme.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/segmente.h"
#include "widgets/selector_data.h"
#include "widgets/text_crescator.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The share of a picture's pixels close to `c`.
double parteDinCuloare(const QImage &img, const QColor &c)
{
    int aproape = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 24 && std::abs(p.green() - c.green()) < 24
                && std::abs(p.blue() - c.blue()) < 24)
                ++aproape;
        }
    return double(aproape) / (img.width() * img.height());
}

// The colour of the darkest ink a glyph icon draws at 24 px.
QColor cernealaIcon(const QIcon &icon)
{
    const QImage img = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > 200)
                return img.pixelColor(x, y).toRgb();
    return {};
}

// WCAG contrast of two opaque colours.
double contrast(const QColor &a, const QColor &b)
{
    const auto lum = [](const QColor &c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = lum(a);
    const double lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a widget shows at its middle-left (inside its border), over its window.
QColor fondVazut(QWidget *fereastra, QWidget *w)
{
    const QRect r(w->mapTo(fereastra, QPoint(0, 0)), w->size());
    const QImage img = fereastra->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    return img.pixelColor(6, img.height() / 2);
}

// The darkest pixel of a grabbed widget: its text.
QColor cerneala(const QImage &img)
{
    QColor cea = Qt::white;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < cea.lightness())
                cea = img.pixelColor(x, y);
    return cea;
}

} // namespace

class TestTema : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_gazda;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }
    void init()
    {
        m_gazda = std::make_unique<QWidget>();
        m_gazda->resize(900, 400);
    }
    void cleanup() { m_gazda.reset(); }

    // A filter row: field, combo, date and button stand equally tall.
    void oRandDeControaleAreOInaltime()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *camp = new QLineEdit(m_gazda.get());
        auto *combo = new QComboBox(m_gazda.get());
        combo->addItems({u"Toate"_s, u"Active"_s});
        auto *data = new kit::SelectorData(LimiteData::implicite(), QDate(2026, 1, 5), m_gazda.get());
        auto *buton = new QPushButton(u"Încarcă"_s, m_gazda.get());
        auto *contur = new QPushButton(u"Export Excel"_s, m_gazda.get());
        kit::varianta(contur, kit::Varianta::contur);
        for (QWidget *w : std::initializer_list<QWidget *>{camp, combo, data, buton, contur})
            rand->addWidget(w);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const int h = camp->height();
        QVERIFY2(h >= 36 && h <= 44, qPrintable(QString::number(h)));
        for (QWidget *w : std::initializer_list<QWidget *>{combo, data, buton, contur})
            QVERIFY2(w->height() == h, qPrintable(u"%1: %2 vs %3"_s.arg(QString::fromLatin1(w->metaObject()->className())).arg(w->height()).arg(h)));
        // The focused field keeps its height: the thicker border takes the padding's place.
        m_gazda->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_gazda.get()));
        camp->setFocus();
        QTRY_VERIFY(camp->hasFocus());
        QCOMPARE(camp->sizeHint().height(), h);
    }

    // The drop-down is flat: no dark bevel between the arrow and the combo's edge.
    void comboFaraMuchie3D()
    {
        auto *combo = new QComboBox(m_gazda.get());
        combo->addItem(u"a V-a A"_s);
        combo->setFixedWidth(200);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const QImage img = combo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const int w = img.width();
        const int h = img.height();
        const auto clar = [&img](int x, int y) {
            return img.pixelColor(x, y).lightness() > 200;
        };
        // Left of the arrow, and along the top and bottom of the drop-down (inside the
        // rounded border), only the field's white.
        for (int y = 3; y < h - 3; ++y)
            for (int x = w - 31; x < w - 27; ++x)
                QVERIFY2(clar(x, y), qPrintable(u"%1,%2 %3"_s.arg(x).arg(y).arg(img.pixelColor(x, y).name())));
        for (int x = w - 31; x < w - 8; ++x)
            for (int y : {3, h - 4})
                QVERIFY2(clar(x, y), qPrintable(u"%1,%2 %3"_s.arg(x).arg(y).arg(img.pixelColor(x, y).name())));
        // The arrow itself is drawn.
        bool sageata = false;
        for (int x = w - 26; x < w - 4; ++x)
            sageata = sageata || img.pixelColor(x, h / 2).lightness() < 150;
        QVERIFY(sageata);
    }

    // Each variant draws its text on a background that shows it: no red or blue on the
    // theme's blue fill, and a chip is never white on white.
    void variantelePastreazaContrastul_data()
    {
        QTest::addColumn<int>("varianta");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("fondAlbastru");
        QTest::newRow("filled") << int(kit::Varianta::plin) << QColor(Qt::white) << true;
        QTest::newRow("outlined") << int(kit::Varianta::contur) << AppTheme::primary << false;
        QTest::newRow("text") << int(kit::Varianta::text) << AppTheme::primary << false;
        QTest::newRow("danger outlined") << int(kit::Varianta::pericolContur) << AppTheme::error << false;
        QTest::newRow("danger text") << int(kit::Varianta::pericolText) << AppTheme::error << false;
        QTest::newRow("chip") << int(kit::Varianta::cip) << QColor(0x42, 0x42, 0x42) << false;
        QTest::newRow("field") << int(kit::Varianta::camp) << QColor(0x21, 0x21, 0x21) << false;
        QTest::newRow("tonal") << int(kit::Varianta::tonal) << AppTheme::onPrimaryContainer << false;
    }
    void variantelePastreazaContrastul()
    {
        QFETCH(int, varianta);
        QFETCH(QColor, text);
        QFETCH(bool, fondAlbastru);
        // A clear variant shows what lies beneath: the earlier rows' buttons must be gone.
        qDeleteAll(m_gazda->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly));
        auto *b = new QPushButton(u"Șterge"_s, m_gazda.get());
        b->setIcon(kit::pictograma(u"delete"_s, QColor(0xF4, 0x43, 0x36), 18));
        kit::varianta(b, kit::Varianta(varianta));
        b->move(20, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), text.rgb());
        // The fill, read beside the left edge (inside the border, before the text), as the user
        // sees it: over the window. Grabbed alone, a clear button's translucent focus tint keeps
        // the blue's channels at a low alpha and would read as the full blue.
        const QImage img = m_gazda->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage margine = img.copy(4, img.height() / 4, 4, img.height() / 2);
        const double albastru = parteDinCuloare(margine, AppTheme::primary);
        QVERIFY2(fondAlbastru ? albastru > 0.9 : albastru < 0.1, qPrintable(QString::number(albastru)));
        // The icon follows the text, whatever colour the screen drew it in.
        QCOMPARE(cernealaIcon(b->icon()).rgb(), text.rgb());
    }

    // Every variant and every fill in a named colour writes its text at 4.5:1 or more, measured
    // on the button as drawn (a Part's orange with near-black text read about 3.5:1).
    void textulSeCitesteLaContrastulCerut_data()
    {
        QTest::addColumn<int>("varianta"); // -1: filled with `culoare`
        QTest::addColumn<QColor>("culoare");
        const std::pair<const char *, kit::Varianta> variante[] = {
            {"filled", kit::Varianta::plin},          {"outlined", kit::Varianta::contur},
            {"text", kit::Varianta::text},            {"danger", kit::Varianta::pericol},
            {"danger outlined", kit::Varianta::pericolContur}, {"danger text", kit::Varianta::pericolText},
            {"success", kit::Varianta::succes},       {"chip", kit::Varianta::cip},
            {"field", kit::Varianta::camp},           {"tonal", kit::Varianta::tonal}};
        for (const auto &[nume, v] : variante)
            QTest::newRow(nume) << int(v) << QColor();
        const std::pair<const char *, QColor> culori[] = {
            {"deep orange fill", QColor(0xE6, 0x51, 0x00)}, {"orange fill", QColor(0xEF, 0x6C, 0x00)},
            {"amber fill", QColor(0xFF, 0x8F, 0x00)},       {"green fill", QColor(0x43, 0xA0, 0x47)},
            {"teal fill", QColor(0x00, 0x89, 0x7B)},        {"purple fill", QColor(0x6A, 0x1B, 0x9A)},
            {"yellow fill", QColor(0xFF, 0xD5, 0x4F)},      {"red fill", QColor(0xE5, 0x39, 0x35)}};
        for (const auto &[nume, c] : culori)
            QTest::newRow(nume) << -1 << c;
    }
    void textulSeCitesteLaContrastulCerut()
    {
        QFETCH(int, varianta);
        QFETCH(QColor, culoare);
        qDeleteAll(m_gazda->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly));
        auto *b = new QPushButton(u"Generează PDF"_s, m_gazda.get());
        b->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::black, 18));
        if (varianta < 0)
            kit::butonInCuloare(b, culoare);
        else
            kit::varianta(b, kit::Varianta(varianta));
        b->move(20, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const QColor fond = fondVazut(m_gazda.get(), b);
        const QColor scris = b->palette().color(QPalette::ButtonText);
        QVERIFY2(contrast(scris, fond) >= 4.5,
                 qPrintable(scris.name() + u" on "_s + fond.name() + u": "_s + QString::number(contrast(scris, fond))));
        QCOMPARE(cernealaIcon(b->icon()).rgb(), scris.rgb());
    }

    // Filled, outlined, text and named-colour buttons of one row are one height, with an
    // icon or without.
    void oInaltimePentruToateVariantele()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        QList<QPushButton *> butoane;
        const auto buton = [&](bool cuIcon) {
            auto *b = new QPushButton(u"Export Excel"_s, m_gazda.get());
            if (cuIcon)
                b->setIcon(kit::pictograma(u"download"_s, Qt::black, 18));
            rand->addWidget(b);
            butoane.append(b);
            return b;
        };
        for (kit::Varianta v : {kit::Varianta::plin, kit::Varianta::contur, kit::Varianta::text,
                                kit::Varianta::pericol, kit::Varianta::pericolContur, kit::Varianta::pericolText,
                                kit::Varianta::succes, kit::Varianta::tonal})
            for (bool cuIcon : {false, true})
                kit::varianta(buton(cuIcon), v);
        kit::butonInCuloare(buton(true), QColor(0xE6, 0x51, 0x00));
        kit::conturInCuloare(buton(true), QColor(0x6A, 0x1B, 0x9A));
        kit::ton(buton(false), kit::Ton::avertisment);
        m_gazda->resize(2400, 200);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const int h = butoane.first()->height();
        QCOMPARE(h, 40);
        for (QPushButton *b : std::as_const(butoane))
            QVERIFY2(b->height() == h && b->sizeHint().height() == h,
                     qPrintable(u"%1: %2 (hint %3)"_s.arg(b->styleSheet()).arg(b->height()).arg(b->sizeHint().height())));
    }

    // A tonal button is filled in the primary colour's light tint, push and tool button alike,
    // with no edge of another colour; disabled it is grey like every filled one.
    void tonalulEsteNuantaPrimara()
    {
        auto *b = new QPushButton(u"Alegeți disciplinele"_s, m_gazda.get());
        auto *t = new QToolButton(m_gazda.get());
        t->setText(u"Adaugă"_s);
        auto *inactiv = new QPushButton(u"Alegeți disciplinele"_s, m_gazda.get());
        for (QAbstractButton *x : {static_cast<QAbstractButton *>(b), static_cast<QAbstractButton *>(t),
                                   static_cast<QAbstractButton *>(inactiv)})
            kit::varianta(x, kit::Varianta::tonal);
        inactiv->setEnabled(false);
        b->move(20, 20);
        t->move(20, 80);
        inactiv->move(20, 140);
        // The focus elsewhere: focused, the button wears its ring.
        auto *camp = new QLineEdit(m_gazda.get());
        camp->move(300, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        camp->setFocus();
        QTRY_VERIFY(camp->hasFocus());
        QCOMPARE(fondVazut(m_gazda.get(), b).rgb(), AppTheme::primaryContainer.rgb());
        QCOMPARE(fondVazut(m_gazda.get(), t).rgb(), AppTheme::primaryContainer.rgb());
        QCOMPARE(fondVazut(m_gazda.get(), inactiv).rgb(), QColor(0xE0, 0xE0, 0xE0).rgb());
        const QImage img = m_gazda->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.pixelColor(0, img.height() / 2).rgb(), AppTheme::primaryContainer.rgb());
    }

    // A segmented choice: joined, one chosen and tinted, a user's choice reported and a
    // program's not.
    void segmenteleSuntUnite()
    {
        QWidget gazda;
        gazda.resize(700, 100);
        auto *s = new kit::Segmente(&gazda);
        s->move(20, 20);
        QList<QPushButton *> b;
        for (const QString &t : {u"Unu"_s, u"Doi"_s, u"Trei"_s})
            b.append(s->adauga(t, t.toLower()));
        QCOMPARE(s->ales(), 0);
        QSignalSpy alegeri(s, &kit::Segmente::alegere);
        s->alege(2);
        QCOMPARE(s->ales(), 2);
        QCOMPARE(alegeri.count(), 0);
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        QTest::mouseClick(b.at(1), Qt::LeftButton);
        QCOMPARE(s->ales(), 1);
        QCOMPARE(alegeri.count(), 1);
        QCOMPARE(alegeri.at(0).at(0).toInt(), 1);
        QVERIFY(!b.at(0)->isChecked() && !b.at(2)->isChecked());
        // Joined: each starts where the one before ends, with one line between them.
        QCOMPARE(b.at(1)->x(), b.at(0)->geometry().right() + 1);
        QCOMPARE(b.at(2)->x(), b.at(1)->geometry().right() + 1);
        const QImage img = gazda.grab(s->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const int y = img.height() / 2;
        const auto fond = [&](QPushButton *x) { return img.pixelColor(x->x() + 6, y).rgb(); };
        QCOMPARE(fond(b.at(1)), AppTheme::primaryContainer.rgb());
        QCOMPARE(fond(b.at(2)), QColor(Qt::white).rgb());
        // The outer ends are rounded: the first one's top-left corner shows what lies beneath.
        QVERIFY(img.pixelColor(1, 1).rgb() != img.pixelColor(b.at(1)->x() + 1, 1).rgb());
    }

    // A danger outline draws its edge and its text in the danger colour, never the primary.
    void conturulDePericolEsteRosu()
    {
        auto *b = new QPushButton(u"Șterge"_s, m_gazda.get());
        kit::varianta(b, kit::Varianta::pericolContur);
        b->move(20, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), AppTheme::error.rgb());
        const QImage img = m_gazda->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const QColor margine = img.pixelColor(0, img.height() / 2);
        QVERIFY2(margine.red() > margine.blue() + 60, qPrintable(margine.name()));
    }

    // A field chosen on a click (not typed) stands level with the line fields beside it, in
    // plain text, and shows its hint in the hint's grey until something is chosen.
    void campulAlesStaCaUnCampDeText()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *linie = new QLineEdit(m_gazda.get());
        auto *ales = new QPushButton(u"Alege / adaugă furnizor…"_s, m_gazda.get());
        kit::varianta(ales, kit::Varianta::camp);
        rand->addWidget(linie);
        rand->addWidget(ales);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(ales->height(), linie->height());
        QVERIFY(!ales->font().bold());
        kit::indiciuCamp(ales, true);
        QCOMPARE(ales->palette().color(QPalette::ButtonText).rgb(), QColor(0x75, 0x75, 0x75).rgb());
        kit::indiciuCamp(ales, false);
        QCOMPARE(ales->palette().color(QPalette::ButtonText).rgb(), QColor(0x21, 0x21, 0x21).rgb());
    }

    // A growing text field holding one line stands as tall as a line field under the theme (its
    // border and padding counted once), and grows by one line for each further line.
    void textulCrescatorAreInaltimeaUnuiCamp()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *linie = new QLineEdit(u"MINISTERUL EDUCAȚIEI"_s, m_gazda.get());
        auto *text = new kit::TextCrescator(m_gazda.get());
        text->setText(u"MINISTERUL EDUCAȚIEI"_s);
        rand->addWidget(linie, 1);
        rand->addWidget(text, 1, Qt::AlignTop);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QTRY_VERIFY2(qAbs(text->height() - linie->height()) <= 6,
                     qPrintable(u"%1 against %2"_s.arg(text->height()).arg(linie->height())));
        const int oLinie = text->height();
        text->setText(u"MINISTERUL\nEDUCAȚIEI"_s);
        QTRY_COMPARE(text->height(), oLinie + text->fontMetrics().lineSpacing());
    }

    // A button a screen only made flat, with a text colour of its own or none, has no fill under
    // its text (the theme's blue fill under a blue or red text hid it), and its icon follows.
    void butonulPlatNuAreUmplere_data()
    {
        QTest::addColumn<QString>("foaie");
        QTest::addColumn<QColor>("text");
        QTest::newRow("no colour") << QString() << AppTheme::primary;
        QTest::newRow("own colour") << u"QPushButton { color: #B71C1C; border: none; padding: 8px 12px; }"_s
                                    << QColor(0xB7, 0x1C, 0x1C);
    }
    void butonulPlatNuAreUmplere()
    {
        QFETCH(QString, foaie);
        QFETCH(QColor, text);
        auto *b = new QPushButton(u"Renunță"_s, m_gazda.get());
        b->setFlat(true);
        b->setStyleSheet(foaie);
        b->setIcon(kit::pictograma(u"delete"_s, Qt::white, 18));
        b->move(20, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), text.rgb());
        const QImage img = m_gazda->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const double albastru = parteDinCuloare(img.copy(4, img.height() / 4, 4, img.height() / 2), AppTheme::primary);
        QVERIFY2(albastru < 0.1, qPrintable(QString::number(albastru)));
        QTRY_COMPARE(cernealaIcon(b->icon()).rgb(), text.rgb());
    }

    // In a dialog's box the plain buttons read as text, but a green or red one keeps its fill and
    // white text, with the focus on it too.
    void inCutiaDialoguluiPastreazaUmplerea_data()
    {
        QTest::addColumn<int>("varianta");
        QTest::newRow("success") << int(kit::Varianta::succes);
        QTest::newRow("danger") << int(kit::Varianta::pericol);
    }
    void inCutiaDialoguluiPastreazaUmplerea()
    {
        QFETCH(int, varianta);
        auto *cutie = new QDialogButtonBox(m_gazda.get());
        QPushButton *simplu = cutie->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
        QPushButton *b = cutie->addButton(u"Șterge"_s, QDialogButtonBox::AcceptRole);
        kit::varianta(b, kit::Varianta(varianta));
        cutie->setGeometry(20, 20, 500, 60);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(simplu->palette().color(QPalette::ButtonText).rgb(), AppTheme::primary.rgb());
        const auto umplere = [&] {
            const QImage img = m_gazda->grab(QRect(b->mapTo(m_gazda.get(), QPoint(0, 0)), b->size()))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            const QColor c = img.pixelColor(4, img.height() / 2);
            return contrast(c, Qt::white);
        };
        QVERIFY2(umplere() > 4.0, qPrintable(QString::number(umplere())));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QVERIFY2(umplere() > 4.0, qPrintable(QString::number(umplere())));
    }

    void unCipBifatSeVede()
    {
        auto *cip = new QPushButton(u"Cu răspunsuri"_s, m_gazda.get());
        cip->setCheckable(true);
        kit::varianta(cip, kit::Varianta::cip);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QTest::mouseClick(cip, Qt::LeftButton);
        QVERIFY(cip->isChecked());
        const QImage img = cip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(parteDinCuloare(img, AppTheme::primaryContainer) > 0.4);
        QVERIFY(parteDinCuloare(img, Qt::white) < 0.3);
    }

    // A tinted chip, once clicked, shows its colour's pale tint and a bold label dark enough
    // to read on it; unchecked it is white like any chip.
    void cipulTentatSeCitesteBifat_data()
    {
        QTest::addColumn<QColor>("culoare");
        QTest::newRow("portocaliu adânc") << QColor::fromRgba(0xFFE64A19);
        QTest::newRow("verde") << QColor::fromRgba(0xFF2E7D32);
        QTest::newRow("maro") << QColor::fromRgba(0xFF795548);
        QTest::newRow("deja palid") << QColor::fromRgba(0xFFFFE0B2);
    }
    void cipulTentatSeCitesteBifat()
    {
        QFETCH(QColor, culoare);
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *cip = new QPushButton(u"De rezolvat (1)"_s, m_gazda.get());
        cip->setCheckable(true);
        kit::cipTentatInCuloare(cip, culoare);
        rand->addWidget(cip);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        // The pixels of the label: those well apart from the chip's fill.
        const auto cerneala = [&](const QColor &fond) {
            const QImage img = cip->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            QColor cea = fond;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (const QColor p = img.pixelColor(x, y); contrast(p, fond) > 2.0) {
                        ++n;
                        if (contrast(p, fond) > contrast(cea, fond))
                            cea = p;
                    }
            return std::pair{n, cea};
        };
        QCOMPARE(fondVazut(m_gazda.get(), cip).rgb(), QColor(Qt::white).rgb());
        const int simplu = cerneala(Qt::white).first;
        QTest::mouseClick(cip, Qt::LeftButton);
        QVERIFY(cip->isChecked());
        const QColor fond = fondVazut(m_gazda.get(), cip);
        QVERIFY2(fond.lightness() > 200, qPrintable(fond.name()));
        const auto [bifat, text] = cerneala(fond);
        QVERIFY2(contrast(text, fond) >= 4.5, qPrintable(text.name() + u" pe "_s + fond.name()));
        QVERIFY2(bifat > simplu * 1.15, qPrintable(u"%1 / %2"_s.arg(bifat).arg(simplu)));   // bold once chosen
    }

    // A button that the screen leaves to the theme gets its icon in its white text, and a
    // tone gives a button the outlined look in that colour.
    void pictogramaUrmeazaTextul()
    {
        auto *plin = new QPushButton(u"Export Excel"_s, m_gazda.get());
        plin->setIcon(kit::pictograma(u"grid_on"_s, QColor(0x2E, 0x7D, 0x32), 18));
        auto *rosu = new QPushButton(u"Șterge (1)"_s, m_gazda.get());
        rosu->setIcon(kit::pictograma(u"delete"_s, Qt::black, 18));
        kit::ton(rosu, kit::Ton::eroare);
        auto *propriu = new QPushButton(u"Negative"_s, m_gazda.get());
        propriu->setStyleSheet(u"QPushButton{background:white;color:#212121;}"_s);
        propriu->setIcon(kit::pictograma(u"thumb_down"_s, QColor(0xD3, 0x2F, 0x2F), 18));
        auto *rand = new QHBoxLayout(m_gazda.get());
        rand->addWidget(plin);
        rand->addWidget(rosu);
        rand->addWidget(propriu);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(cernealaIcon(plin->icon()).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(cernealaIcon(rosu->icon()).rgb(), AppTheme::error.rgb());
        QVERIFY(parteDinCuloare(rosu->grab().toImage(), AppTheme::primary) < 0.05);
        // A button with a fill of its own keeps the icon's colour (a Part may name it).
        QCOMPARE(cernealaIcon(propriu->icon()).rgb(), QColor(0xD3, 0x2F, 0x2F).rgb());
        // A picture that is not one of the set stays as it was.
        QPixmap poza(16, 16);
        poza.fill(Qt::green);
        QCOMPARE(kit::pictogramaInCuloare(QIcon(poza), Qt::white).pixmap(16, 16).toImage().pixelColor(8, 8),
                 QColor(Qt::green));
    }

    // The common bar and a screen's own bar: one height, the back arrow first, text actions
    // never larger than the title, and dark text on a pale bar that a screen asks for.
    void bareleSuntLaFel()
    {
        auto *col = new QVBoxLayout(m_gazda.get());
        auto *comuna = new VeridanAppBar(u"Burse"_s, m_gazda.get());
        const kit::BaraEcran proprie = kit::baraEcran(u"Rezultate"_s, m_gazda.get());
        QToolButton *actiune = kit::butonBara(u"Deschide PDF"_s, u"Deschide PDF"_s, u"deschidePdf"_s, proprie.bara);
        proprie.layout->addWidget(actiune);
        const kit::BaraEcran pala = kit::baraEcran(u"Satisfacție"_s, m_gazda.get(), QColor(0xE0, 0xF2, 0xF1));
        col->addWidget(comuna);
        col->addWidget(proprie.bara);
        col->addWidget(pala.bara);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(comuna->height(), proprie.bara->height());
        QCOMPARE(pala.bara->height(), proprie.bara->height());
        auto *inapoiComun = comuna->findChild<QToolButton *>(u"appBarInapoi"_s);
        QVERIFY(inapoiComun && !inapoiComun->icon().isNull());
        QVERIFY(!proprie.inapoi->icon().isNull());
        QCOMPARE(inapoiComun->x(), proprie.inapoi->x());
        QVERIFY(proprie.inapoi->x() < proprie.titlu->x());
        QVERIFY(QFontInfo(actiune->font()).pixelSize() <= QFontInfo(proprie.titlu->font()).pixelSize());
        QCOMPARE(comuna->findChild<QLabel *>(u"titlu"_s)->font().pointSizeF(), proprie.titlu->font().pointSizeF());
        QCOMPARE(pala.titlu->palette().color(QPalette::WindowText).rgb(), AppTheme::onPrimaryContainer.rgb());
        QCOMPARE(proprie.titlu->palette().color(QPalette::WindowText).rgb(), QColor(Qt::white).rgb());
    }

    // A surface paints the widget itself and nothing inside it: a card's frames and labels stay
    // clear, a plain widget paints its page grey, a coloured box gives its labels its text colour.
    void suprafataNuSeRevarsaInCopii()
    {
        auto *col = new QVBoxLayout(m_gazda.get());
        auto *pagina = new QWidget(m_gazda.get());
        kit::suprafata(pagina, kit::Suprafata::pagina);
        auto *card = new QFrame(pagina);
        kit::suprafata(card, kit::Suprafata::card);
        auto *interior = new QFrame(card);
        auto *eticheta = new QLabel(u"Sumar"_s, interior);
        auto *li = new QVBoxLayout(interior);
        li->addWidget(eticheta);
        auto *lc = new QVBoxLayout(card);
        lc->setContentsMargins(20, 20, 20, 20);
        lc->addWidget(interior);
        auto *avertisment = new QFrame(pagina);
        kit::suprafata(avertisment, kit::Suprafata::avertisment);
        auto *textAvertisment = new QLabel(u"Clase fără orar încărcat"_s, avertisment);
        (new QVBoxLayout(avertisment))->addWidget(textAvertisment);
        auto *lp = new QVBoxLayout(pagina);
        lp->setContentsMargins(30, 30, 30, 30);
        lp->addWidget(card);
        lp->addWidget(avertisment);
        col->addWidget(pagina);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(fondVazut(m_gazda.get(), pagina).rgb(), AppTheme::background.rgb());
        QCOMPARE(fondVazut(m_gazda.get(), card).rgb(), QColor(Qt::white).rgb());
        // The inner frame draws no edge of its own: white all along its left side.
        const QImage img = m_gazda->grab(QRect(interior->mapTo(m_gazda.get(), QPoint(0, 0)), interior->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            QCOMPARE(img.pixelColor(0, y).rgb(), QColor(Qt::white).rgb());
        QVERIFY(contrast(textAvertisment->palette().color(QPalette::WindowText), fondVazut(m_gazda.get(), avertisment))
                >= 4.5);
    }

    // A box in a named colour draws its edge once: a label in a colour inside it (a tile's
    // caption, a chip's text) stays a plain text in the box's fill, with no edge of its own.
    void cutiaInCuloareNuIncadreazaEtichetele()
    {
        auto *col = new QVBoxLayout(m_gazda.get());
        auto *cutie = new QFrame(m_gazda.get());
        kit::suprafataInCuloare(cutie, QColor(0xC6, 0x28, 0x28));
        auto *eticheta = new QLabel(u"Nemotivate"_s, cutie);
        kit::textInCuloare(eticheta, QColor(0xC6, 0x28, 0x28));
        eticheta->setMinimumSize(200, 30);
        eticheta->setAlignment(Qt::AlignCenter);
        auto *lc = new QVBoxLayout(cutie);
        lc->setContentsMargins(16, 16, 16, 16);
        lc->addWidget(eticheta);
        col->addWidget(cutie);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const QColor fond = fondVazut(m_gazda.get(), cutie);
        QVERIFY(fond.rgb() != QColor(Qt::white).rgb());
        const QImage img = m_gazda->grab(QRect(eticheta->mapTo(m_gazda.get(), QPoint(0, 0)), eticheta->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        // The label's left edge and its top row show the box's fill, not a line.
        for (int y = 0; y < img.height(); ++y)
            QCOMPARE(img.pixelColor(0, y).rgb(), fond.rgb());
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixelColor(x, 0).rgb(), fond.rgb());
    }

    // Tags and named colours stay readable whatever colour they are given.
    void insignelePastreazaContrastul_data()
    {
        QTest::addColumn<int>("ton");
        QTest::addColumn<QColor>("culoare");
        for (auto [nume, t] : {std::pair{"error", kit::Ton::eroare}, std::pair{"success", kit::Ton::succes},
                               std::pair{"warning", kit::Ton::avertisment}, std::pair{"primary", kit::Ton::primar},
                               std::pair{"grey", kit::Ton::secundar}})
            QTest::newRow(nume) << int(t) << QColor();
        QTest::newRow("named yellow") << -1 << QColor(0xFF, 0xEB, 0x3B);
        QTest::newRow("named pale green") << -1 << QColor(0xE8, 0xF5, 0xE9);
        QTest::newRow("named deep orange") << -1 << QColor(0xE6, 0x4A, 0x19);
        QTest::newRow("named translucent blue") << -1 << QColor(0x15, 0x65, 0xC0, 30);
    }
    void insignelePastreazaContrastul()
    {
        QFETCH(int, ton);
        QFETCH(QColor, culoare);
        qDeleteAll(m_gazda->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
        auto *l = new QLabel(u"În lucru"_s, m_gazda.get());
        if (ton >= 0)
            kit::insigna(l, kit::Ton(ton));
        else
            kit::insignaInCuloare(l, culoare);
        l->move(20, 20);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        l->adjustSize();
        const QColor fond = fondVazut(m_gazda.get(), l);
        const QColor text = l->palette().color(QPalette::WindowText);
        QVERIFY2(contrast(text, fond) >= 4.5, qPrintable(text.name() + u" on "_s + fond.name()));
        // A tag is a pale tint, never a solid block.
        QVERIFY2(fond.lightness() > 200, qPrintable(fond.name()));
    }

    // A pale named colour is darkened to read as text; a button filled with a named colour
    // writes in white on a dark fill and in black on a light one, its icon in the same ink.
    void culoriDateDeOParte()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *text = new QLabel(u"Sesiune deschisă"_s, m_gazda.get());
        kit::textInCuloare(text, QColor(0xFF, 0xEB, 0x3B));
        auto *inchis = new QPushButton(u"Generează"_s, m_gazda.get());
        inchis->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::black, 18));
        kit::butonInCuloare(inchis, QColor(0x6A, 0x1B, 0x9A));
        auto *deschis = new QPushButton(u"Continuă"_s, m_gazda.get());
        kit::butonInCuloare(deschis, QColor(0xFF, 0xD5, 0x4F));
        for (QWidget *w : std::initializer_list<QWidget *>{text, inchis, deschis})
            rand->addWidget(w);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QVERIFY(contrast(text->palette().color(QPalette::WindowText), Qt::white) >= 3.0);
        for (QPushButton *b : {inchis, deschis}) {
            const QColor fond = fondVazut(m_gazda.get(), b);
            const QColor scris = b->palette().color(QPalette::ButtonText);
            QVERIFY2(contrast(scris, fond) >= 4.5, qPrintable(scris.name() + u" on "_s + fond.name()));
        }
        QCOMPARE(fondVazut(m_gazda.get(), inchis).rgb(), QColor(0x6A, 0x1B, 0x9A).rgb());
        QCOMPARE(cernealaIcon(inchis->icon()).rgb(), QColor(Qt::white).rgb());
        // Disabled, the named colour gives way to the theme's grey.
        inchis->setEnabled(false);
        QTRY_COMPARE(fondVazut(m_gazda.get(), inchis).rgb(), QColor(0xE0, 0xE0, 0xE0).rgb());
    }

    // A screen that sets a font, a padding or a radius after (or before) a named colour keeps
    // both; a sheet that names a colour, an empty sheet or another kit look takes over.
    void culoareaNumitaRamaneSubFoaiaEcranului()
    {
        const QColor rosu(0xB7, 0x1C, 0x1C);
        const QColor mov(0x6A, 0x1B, 0x9A);
        auto *rand = new QHBoxLayout(m_gazda.get());
        const auto eticheta = [this, rand](const QString &text) {
            auto *l = new QLabel(text, m_gazda.get());
            rand->addWidget(l);
            return l;
        };
        QLabel *dupa = eticheta(u"Titlu"_s);
        kit::textInCuloare(dupa, rosu);
        dupa->setStyleSheet(u"font-weight:bold;font-size:20px;"_s);
        QLabel *inainte = eticheta(u"Antet"_s);
        inainte->setStyleSheet(u"font-size:20px;"_s);
        kit::textInCuloare(inainte, rosu);
        QLabel *preluat = eticheta(u"Preluat"_s);
        kit::textInCuloare(preluat, rosu);
        preluat->setStyleSheet(u"color: #2E7D32; font-size:20px;"_s);
        QLabel *golit = eticheta(u"Golit"_s);
        kit::textInCuloare(golit, rosu);
        golit->setStyleSheet(QString());
        QLabel *ton = eticheta(u"Ton"_s);
        kit::textInCuloare(ton, rosu);
        kit::ton(ton, kit::Ton::succes);
        QLabel *simplu = eticheta(u"Simplu"_s);
        QLabel *succes = eticheta(u"Succes"_s);
        kit::ton(succes, kit::Ton::succes);
        auto *rotund = new QPushButton(u"Generează"_s, m_gazda.get());
        kit::butonInCuloare(rotund, mov);
        rotund->setStyleSheet(u"QPushButton{border-radius:18px;}"_s);
        rotund->setFixedSize(160, 40);
        rand->addWidget(rotund);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));

        const auto culoare = [](QLabel *l) { return l->palette().color(QPalette::WindowText).rgb(); };
        for (QLabel *l : {dupa, inainte}) {
            QCOMPARE(culoare(l), rosu.rgb());
            QCOMPARE(QFontInfo(l->font()).pixelSize(), 20);
        }
        QCOMPARE(culoare(preluat), QColor(0x2E, 0x7D, 0x32).rgb());
        QCOMPARE(culoare(golit), culoare(simplu));
        QCOMPARE(culoare(ton), culoare(succes));
        // The fill stays and the screen's radius wins over the kit's: the corner shows the window.
        QCOMPARE(fondVazut(m_gazda.get(), rotund).rgb(), mov.rgb());
        const QImage img = m_gazda->grab(rotund->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.pixelColor(2, 2).rgb(), m_gazda->palette().color(QPalette::Window).rgb());

        // A sheet set once the widget is shown keeps the colour the same way.
        dupa->setStyleSheet(u"font-size:24px;"_s);
        QTRY_COMPARE(QFontInfo(dupa->font()).pixelSize(), 24);
        QCOMPARE(culoare(dupa), rosu.rgb());
        dupa->setStyleSheet(u"color: #1565C0;"_s);
        QTRY_COMPARE(culoare(dupa), QColor(0x15, 0x65, 0xC0).rgb());
    }

    // A chip on an app bar, given a font of the screen's after its colour, keeps room for its
    // icon and text.
    void cipulPeBaraIsiPastreazaTextul()
    {
        auto bara = kit::baraEcran(u"Orar"_s, m_gazda.get(), AppTheme::primary);
        auto *rand = new QVBoxLayout(m_gazda.get());
        rand->addWidget(bara.bara);
        rand->addStretch(1);
        auto *cip = new QToolButton(bara.bara);
        cip->setText(u"Ansamblu"_s);
        cip->setIcon(kit::pictograma(u"dashboard"_s, QColor(0x0D, 0x47, 0xA1), 16));
        cip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        cip->setCheckable(true);
        kit::cipInCuloare(cip, QColor(0x42, 0xA5, 0xF5));
        cip->setStyleSheet(u"QToolButton{font-size:10pt;}"_s);
        bara.layout->addWidget(cip);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QTRY_VERIFY2(cip->width() > cip->fontMetrics().horizontalAdvance(cip->text()) + 16,
                     qPrintable(QString::number(cip->width())));
        QCOMPARE(fondVazut(m_gazda.get(), cip).rgb(), QColor(Qt::white).rgb());
    }

    // An outlined button in a named colour: its text and edge in it, no fill, grey when disabled.
    void conturInCuloare()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *b = new QPushButton(u"Activități în normă…"_s, m_gazda.get());
        b->setIcon(kit::pictograma(u"extension"_s, Qt::black, 18));
        kit::conturInCuloare(b, QColor(0x00, 0x79, 0x6B), QColor(0x4D, 0xB6, 0xAC));
        rand->addWidget(b);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(b->palette().color(QPalette::ButtonText).rgb(), QColor(0x00, 0x79, 0x6B).rgb());
        QCOMPARE(cernealaIcon(b->icon()).rgb(), QColor(0x00, 0x79, 0x6B).rgb());
        QCOMPARE(fondVazut(m_gazda.get(), b).rgb(), m_gazda->palette().color(QPalette::Window).rgb());
        const QImage img = m_gazda->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.pixelColor(img.width() / 2, 0).rgb(), QColor(0x4D, 0xB6, 0xAC).rgb());
        b->setEnabled(false);
        QTRY_COMPARE(b->palette().color(QPalette::ButtonText).rgb(), QColor(0x9E, 0x9E, 0x9E).rgb());
    }

    // Tool buttons take the variants too: a filled one is blue with white text, a checked chip
    // shows the pale blue.
    void butoaneleUneltaIauVariantele()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *plin = new QToolButton(m_gazda.get());
        plin->setText(u"Nou"_s);
        kit::varianta(plin, kit::Varianta::plin);
        auto *cip = new QToolButton(m_gazda.get());
        cip->setText(u"Toate"_s);
        cip->setCheckable(true);
        kit::varianta(cip, kit::Varianta::cip);
        rand->addWidget(plin);
        rand->addWidget(cip);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QCOMPARE(fondVazut(m_gazda.get(), plin).rgb(), AppTheme::primary.rgb());
        QVERIFY(contrast(plin->palette().color(QPalette::ButtonText), AppTheme::primary) >= 4.5);
        QCOMPARE(fondVazut(m_gazda.get(), cip).rgb(), QColor(Qt::white).rgb());
        QTest::mouseClick(cip, Qt::LeftButton);
        QVERIFY(cip->isChecked());
        QTRY_COMPARE(fondVazut(m_gazda.get(), cip).rgb(), AppTheme::primaryContainer.rgb());
    }

    // A round mark is round (its corner shows the window) and filled with its colour; the pale
    // one keeps its text readable.
    void cerculEsteRotund()
    {
        auto *rand = new QHBoxLayout(m_gazda.get());
        auto *plin = new QLabel(u"A"_s, m_gazda.get());
        plin->setFixedSize(40, 40);
        plin->setAlignment(Qt::AlignCenter);
        kit::cercInCuloare(plin, QColor(0x2E, 0x7D, 0x32), 40);
        auto *pal = new QLabel(u"7"_s, m_gazda.get());
        pal->setFixedSize(34, 34);
        pal->setAlignment(Qt::AlignCenter);
        kit::cerc(pal, kit::Ton::avertisment, 34, false);
        rand->addWidget(plin);
        rand->addWidget(pal);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        const QImage img = m_gazda->grab(plin->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.pixelColor(1, 1).rgb(), m_gazda->palette().color(QPalette::Window).rgb());
        QCOMPARE(img.pixelColor(20, 4).rgb(), QColor(0x2E, 0x7D, 0x32).rgb());
        const QImage imgPal = m_gazda->grab(pal->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(contrast(cerneala(imgPal), imgPal.pixelColor(17, 3)) >= 3.0);
    }

    // A size from a screen's wording is the theme's pixels, a whole one and a fractional one
    // alike, and semi-bold is the theme's semi-bold, not bold.
    void marimileSuntPixeliiTemei_data()
    {
        QTest::addColumn<qreal>("marime");
        QTest::addColumn<int>("greutate");
        QTest::addColumn<int>("asteptata");
        QTest::newRow("12, normal") << 12.0 << int(kit::Greutate::normal) << int(QFont::Normal);
        QTest::newRow("11, semi-bold") << 11.0 << int(kit::Greutate::semiBold) << int(QFont::DemiBold);
        QTest::newRow("13, bold") << 13.0 << int(kit::Greutate::bold) << int(QFont::Bold);
        QTest::newRow("8.5, normal") << 8.5 << int(kit::Greutate::normal) << int(QFont::Normal);
        QTest::newRow("10.5, semi-bold") << 10.5 << int(kit::Greutate::semiBold) << int(QFont::DemiBold);
    }
    void marimileSuntPixeliiTemei()
    {
        QFETCH(qreal, marime);
        QFETCH(int, greutate);
        QFETCH(int, asteptata);
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFont f = kit::fontLaMarime(bold, marime, kit::Greutate(greutate));
        QCOMPARE(int(f.weight()), asteptata);
        QCOMPARE(f.family(), QApplication::font().family());
        QVERIFY2(std::abs(QFontInfo(f).pixelSize() - marime) <= 0.5, qPrintable(QString::number(QFontInfo(f).pixelSize())));
        if (marime == std::round(marime)) {
            QFont px = QApplication::font();
            px.setPixelSize(int(marime));
            QCOMPARE(QFontMetrics(f).height(), QFontMetrics(px).height());
        }
        // Without a weight the face keeps its own; on a widget it takes the widget's face.
        QCOMPARE(kit::fontLaMarime(bold, marime).weight(), QFont::Bold);
        auto *eticheta = new QLabel(u"Notă"_s, m_gazda.get());
        kit::fontLaMarime(eticheta, marime, kit::Greutate(greutate));
        QCOMPARE(int(eticheta->font().weight()), asteptata);
        QVERIFY(std::abs(QFontInfo(eticheta->font()).pixelSize() - marime) <= 0.5);
    }

    void tabeleleUmplLatimea()
    {
        QStandardItemModel model(2, 3);
        auto *liber = new QTableView(m_gazda.get());
        liber->setModel(&model);
        auto *fixat = new QTableView(m_gazda.get());
        fixat->setModel(&model);
        fixat->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        auto *rand = new QHBoxLayout(m_gazda.get());
        rand->addWidget(liber);
        rand->addWidget(fixat);
        m_gazda->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_gazda.get()));
        QHeaderView *h = liber->horizontalHeader();
        QTRY_COMPARE(h->sectionViewportPosition(2) + h->sectionSize(2), liber->viewport()->width());
        // A table whose columns the screen sizes itself keeps them.
        QVERIFY(!fixat->horizontalHeader()->stretchLastSection());
    }
};

QTEST_MAIN(TestTema)
#include "tst_tema.moc"
