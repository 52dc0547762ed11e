#pragma once

#include "support/intrebare_plecare_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "support/accesibilitate.h"
#include "support/dialog_fixture.h"
#include "support/router_face_fixture.h"
#include "support/walk_pasi.h"

using namespace Qt::StringLiterals;

// What a newcomer does in the demo, module by module: each file walks one area through the
// real screens over this base, which opens the router face once per file and resets it
// before each walk.
class DemoWalk : public QObject
{
    Q_OBJECT
protected:
    RouterFaceFixture m_app;
    // Every dialog a walk opens, checked after each walk: Enter presses no declining button,
    // and the dialog has a title.
    test_fixture::MartorDialoguri m_dialoguriVazute;
    // Every page a walk looks at, checked from the keyboard and as a screen reader reads it.
    test_fixture::MartorAccesibilitate m_accesibilitate;

    QWidget *top()
    {
        m_accesibilitate.vede(m_app.top());
        return m_app.top();
    }

    template<typename T>
    T *w(const QString &name)
    {
        T *found = top()->findChild<T *>(name);
        if (!found)
            qWarning() << "missing widget" << name;
        return found;
    }
    void click(const QString &name)
    {
        auto *b = w<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, qobject_cast<QRadioButton *>(b) ? QPoint(8, b->height() / 2) : QPoint());
    }
    // A shown PDF page view (Qt's or ours) has drawn its pages (some dark pixels): the view renders them
    // after the document is read, so a shot taken at once shows white pages.
    static bool pdfDesenat(QWidget *radacina)
    {
        for (QWidget *vedere : radacina->findChildren<QWidget *>()) {
            if (!(vedere->inherits("QPdfView") || vedere->inherits("platform::PdfPageView")) || !vedere->isVisible())
                continue;
            const QImage img = vedere->grab().toImage();
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 2) {
                    const QRgb p = img.pixel(x, y);
                    if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60)
                        return true;
                }
        }
        return false;
    }
    // Gives a PDF view time to draw its first page before a screenshot; a page without dark
    // pixels (a chart) still lets the walk go on.
    static void asteaptaPdfDesenat(QWidget *radacina)
    {
        static_cast<void>(QTest::qWaitFor([radacina] { return pdfDesenat(radacina); }, 20000));
    }
    // Keeps a PDF the walk wrote as <name>.pdf beside the shots ($VERIDAN_SCREENSHOTS), to look
    // at its pages; does nothing otherwise.
    static void pastreazaPdf(const QString &cale, const QString &nume)
    {
        if (const QByteArray dir = qgetenv("VERIDAN_SCREENSHOTS"); !dir.isEmpty()) {
            const QString tinta = QString::fromLocal8Bit(dir) + u'/' + nume + u".pdf"_s;
            QFile::remove(tinta);
            QFile::copy(cale, tinta);
        }
    }
    // A screen still loading shows a busy bar (an indeterminate progress bar).
    static bool seIncarca(QWidget *radacina) { return walk_pasi::seIncarca(radacina); }
    // The shown screen for the steps the walk shares with the soak run (support/walk_pasi.h).
    walk_pasi::Sus sus()
    {
        return [this] { return top(); };
    }
    // The question about unsaved changes, while it is open.
    static QWidget *intrebareNesalvate() { return test_fixture::intrebarePlecare(); }
    // Leaving with a change unsaved asks first: `pleaca` leaves (a back arrow clicked, Esc on a
    // dialog); the walk answers "Rămâi" and checks that `editor` is still there, as it was.
    static bool intreabaLaPlecare(QWidget *editor, const std::function<void()> &pleaca)
    {
        const QPointer<QWidget> pastrat(editor);
        pleaca();
        if (!QTest::qWaitFor([] { return intrebareNesalvate() != nullptr; }, 5000)) {
            qWarning() << "no question about unsaved changes on leaving" << editor;
            return false;
        }
        auto *ramai = intrebareNesalvate()->findChild<QAbstractButton *>(u"ramaiPePagina"_s);
        QTest::mouseClick(ramai, Qt::LeftButton);
        return QTest::qWaitFor([] { return intrebareNesalvate() == nullptr; }, 5000) && pastrat
            && pastrat->isVisible();
    }
    void type(const QString &name, const QString &text)
    {
        auto *edit = w<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    // $VERIDAN_WALK_SIZE=WxH (e.g. 1024x768) walks a smaller window, to look for what it clips.
    void initTestCase()
    {
        QSize size(1100, 760);
        if (const QStringList wh = qEnvironmentVariable("VERIDAN_WALK_SIZE").split(u'x'); wh.size() == 2) {
            const QSize cerut(wh[0].toInt(), wh[1].toInt());
            if (cerut.isValid() && !cerut.isEmpty())
                size = cerut;
        }
        QVERIFY(m_app.open(size));
    }
    void cleanupTestCase() { m_app.close(); }
    void init() { m_app.reset(); }
    void cleanup()
    {
        const QStringList declinante = m_dialoguriVazute.declinante();
        const QStringList faraTitlu = m_dialoguriVazute.faraTitlu();
        m_dialoguriVazute.uita();
        QCOMPARE(declinante, QStringList());
        QVERIFY2(faraTitlu.isEmpty(), qPrintable(QStringLiteral("dialogs without a title: ") + faraTitlu.join(u", ")));
        QCOMPARE(m_accesibilitate.greseliNoi(), QStringList());
    }
};
