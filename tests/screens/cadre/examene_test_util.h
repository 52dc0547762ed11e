#pragma once

#include "app/startup.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/examene_coloana_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>
#include <QStandardPaths>
#include <QTest>

// Small helpers of the exam-mark screens' tests: choosing in a drop-down as a user
// does, finding a pupil's row, a chip or the last message shown.
namespace examene_test {

// The day the exam screens' cases stand on, on the client's clock and the stand-in's alike:
// a run across midnight cannot fail.
inline const QDate kAzi(2026, 12, 15);

// The test mode, the theme and the demo teacher signed in.
inline bool pregateste()
{
    QStandardPaths::setTestModeEnabled(true);
    startup::applyTheme(*qApp);
    return await(authProvider().loginDirect(QStringLiteral("2810309044566"), QStringLiteral("demo1234"),
                                            QStringLiteral("dd"), UserType::cadre));
}

// A screen shown at a fixed size, once its start-up fetch has ended.
template<typename Screen>
std::unique_ptr<Screen> deschide()
{
    auto screen = std::make_unique<Screen>();
    screen->resize(720, 900);
    screen->show();
    const Screen *s = screen.get();
    [[maybe_unused]] const bool gata = QTest::qWaitFor([s] { return !s->stare().loading; }, 5000);
    QCoreApplication::processEvents();   // the layouts settle before anyone looks
    return screen;
}

inline QComboBox *combo(QWidget *s, const QString &name)
{
    return s->findChild<QComboBox *>(name);
}

// Picks the item with this text from the open list, by keys, as a user does.
inline bool alege(QComboBox *combo, const QString &text)
{
    return test_fixture::alegeInLista(combo, text);
}

inline kit::ListaCarduri *listaElevi(QWidget *root)
{
    return root->findChild<kit::ListaCarduri *>(QStringLiteral("listaEleviExamen"));
}

// The pupil's row on show, or -1.
inline int indexRand(QWidget *root, const QString &nume)
{
    kit::ListaCarduri *l = listaElevi(root);
    return l && l->isVisibleTo(root) && l->vedere()->isVisibleTo(root) ? lista_fixture::rand(l, nume) : -1;
}

inline bool areRand(QWidget *root, const QString &nume)
{
    return indexRand(root, nume) >= 0;
}

// A line of the pupil's row: "subtitlu" under the name, "rezultat" on the right.
inline QString campRand(QWidget *root, const QString &nume, const QString &camp)
{
    const int i = indexRand(root, nume);
    if (i < 0)
        return {};
    const kit::RandCard &r = listaElevi(root)->model()->rand(i);
    return camp == QStringLiteral("subtitlu") ? r.subtitlu : r.dreapta;
}

// The colour of the row's result: its disc's.
inline QColor culoareRand(QWidget *root, const QString &nume)
{
    const int i = indexRand(root, nume);
    if (i < 0)
        return {};
    const kit::RandCard &r = listaElevi(root)->model()->rand(i);
    return r.insigna.isEmpty() ? r.culoareIcon : r.fondInsigna;
}

// A click in the middle of the pupil's row; false when it is not on show.
inline bool clicRand(QWidget *root, const QString &nume)
{
    const int i = indexRand(root, nume);
    if (i < 0)
        return false;
    lista_fixture::clic(listaElevi(root), i);
    return true;
}

// Picks the class and then the column, and waits for the rows.
inline bool alegeColoana(ExamenColoanaScreen *s, const QString &clasa, const QString &disciplina)
{
    if (!alege(combo(s, QStringLiteral("clase")), clasa))
        return false;
    if (!QTest::qWaitFor([s] { return !s->stare().loadingDiscipline; }, 5000))
        return false;
    if (!alege(combo(s, QStringLiteral("discipline")), disciplina))
        return false;
    return QTest::qWaitFor([s] { return !s->stare().loadingElevi && s->stare().ordineSelectata; }, 5000);
}

// Clicks the pupil's row and gives the dialog or sheet of that name that it opened.
inline QDialog *deschideRand(QWidget *s, const QString &elev, const QString &dialog)
{
    if (!clicRand(s, elev))
        return nullptr;
    return s->findChild<QDialog *>(dialog);
}

inline QStringList itemi(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}


inline QStringList numeRanduri(QWidget *root)
{
    kit::ListaCarduri *l = listaElevi(root);
    return l && l->isVisibleTo(root) && l->vedere()->isVisibleTo(root) ? lista_fixture::titluri(l) : QStringList();
}

// The text of the first label of that name that is shown.
inline QString textCopil(QWidget *root, const QString &name)
{
    if (!root)
        return {};
    for (QLabel *label : root->findChildren<QLabel *>(name))
        if (label->isVisibleTo(root))
            return label->text();
    return {};
}

inline QPushButton *chip(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>(QStringLiteral("chip")))
        if (b->text() == text)
            return b;
    return nullptr;
}

inline QPushButton *vizibil(QWidget *root, const QString &name)
{
    for (QPushButton *b : root->findChildren<QPushButton *>(name))
        if (b->isVisibleTo(root))
            return b;
    return nullptr;
}

inline QString ultimulSnack(QWidget *root)
{
    const QList<QLabel *> snacks = root->findChildren<QLabel *>(QStringLiteral("snack"));
    return snacks.isEmpty() ? QString() : snacks.last()->text();
}

inline QString fondSnack(QWidget *root)
{
    const QList<QLabel *> snacks = root->findChildren<QLabel *>(QStringLiteral("snack"));
    return snacks.isEmpty() ? QString() : snacks.last()->styleSheet();
}

inline void stergeSnackuri(QWidget *root)
{
    for (QLabel *l : root->findChildren<QLabel *>(QStringLiteral("snack")))
        delete l;
}

// The teacher screens' own bar in the screen's colour, with its title and a back arrow
// (not the school-unit modules' bar).
inline void verificaBara(QWidget *s, const QString &titlu, const QColor &culoare)
{
    const QFrame *bara = s->findChild<QFrame *>(QStringLiteral("appBar"));
    QVERIFY(bara);
    QVERIFY2(bara->styleSheet().contains(culoare.name()), qPrintable(bara->styleSheet()));
    QCOMPARE(textCopil(const_cast<QFrame *>(bara), QStringLiteral("titlu")), titlu);
    QToolButton *inapoi = bara->findChild<QToolButton *>(QStringLiteral("inapoi"));
    QVERIFY(inapoi);
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("veridanAppBar")));

    // The arrow returns to the page below.
    Router &router = routerProvider();
    const auto pagina = [](QWidget *parent) { return new QWidget(parent); };
    router.pushPage(pagina);
    const qsizetype dedesubt = router.stack().size();
    router.pushPage(pagina);
    inapoi->click();
    QCOMPARE(router.stack().size(), dedesubt);
    router.pop();
}

inline QString q(const QUrlQuery &query, const char *key)
{
    return query.queryItemValue(QString::fromLatin1(key));
}

// What every exam-mark screen test starts from: the stand-in with the demo teacher signed
// in, and no fault or recorded request left over from the case before.
class ExameneTest : public QObject
{
    Q_OBJECT

protected:
    DemoFixture fixture;

    demo::DemoServer &server() { return fixture.server; }

private slots:
    void initTestCase()
    {
        ceas::setAcumPentruTeste(QDateTime(kAzi, QTime(10, 0)));
        fixture.server.store().setAzi(kAzi);
        QVERIFY(pregateste());
    }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
    }
};

} // namespace examene_test
