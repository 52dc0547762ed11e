#pragma once

#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/widget_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// A dialog that saves with it open, driven as a person does: the stand-in holds the reply
// while Esc and the window's close are tried, then accepts, refuses or fails with HTTP 500.
namespace test_fixture {

enum class Raspuns { Acceptat, Refuzat, Http500 };

inline const QString &textRefuz()
{
    static const QString t = QStringLiteral("Serverul a refuzat: încercați din nou.");
    return t;
}

// The three rows of a dialog's table.
inline void randuriSalvare(const QString &dialog)
{
    QTest::newRow(qPrintable(dialog + QStringLiteral(" accepted"))) << dialog << int(Raspuns::Acceptat);
    QTest::newRow(qPrintable(dialog + QStringLiteral(" refused"))) << dialog << int(Raspuns::Refuzat);
    QTest::newRow(qPrintable(dialog + QStringLiteral(" HTTP 500"))) << dialog << int(Raspuns::Http500);
}

// What the dialog's fields hold, by object name (or position when unnamed).
inline QMap<QString, QString> texteDialog(QDialog *d)
{
    QMap<QString, QString> r;
    int i = 0;
    const auto cheie = [&i](QObject *o) { return o->objectName().isEmpty() ? QString::number(i++) : o->objectName(); };
    for (QLineEdit *e : d->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(e->parentWidget()))
            r.insert(QStringLiteral("le:") + cheie(e), e->text());
    for (QPlainTextEdit *e : d->findChildren<QPlainTextEdit *>())
        r.insert(QStringLiteral("pt:") + cheie(e), e->toPlainText());
    for (QComboBox *c : d->findChildren<QComboBox *>())
        r.insert(QStringLiteral("cb:") + cheie(c), c->currentText());
    return r;
}

// The red line a refusal shows in, when shown.
inline QString eroareDialog(QDialog *d)
{
    for (QLabel *l : d->findChildren<QLabel *>(QStringLiteral("eroareDialog")))
        if (l->isVisible())
            return l->text();
    return {};
}

// `apasa` starts the save of `d` with the stand-in holding `actiune` per `raspuns` (`acceptat`
// is the accepted reply; empty: the stand-in's own, held). While held, Esc in `camp` and the
// close button leave `d` open. An accepted save closes it. A refused or failed one keeps it
// open with every field as typed and the refusal's text in its red line; `apasa` again, now
// accepted, closes it. So every row ends saved once, with the dialog closed.
inline void salveazaTinut(demo::DemoServer &server, QDialog *dialog, QWidget *camp, const QString &actiune,
                          Raspuns raspuns, const std::function<void()> &apasa, const QByteArray &acceptat = {})
{
    const QPointer<QDialog> d(dialog);
    // A dialog that closes at once takes its field with it.
    const QPointer<QWidget> c(camp);
    const QString refuz = textRefuz();
    demo::Fault f;
    if (raspuns == Raspuns::Acceptat)
        f = acceptat.isEmpty() ? raspunsLent(400) : fault(200, acceptat, 400);
    else if (raspuns == Raspuns::Refuzat)
        f = fault(200, QStringLiteral("{\"success\":false,\"message\":\"%1\",\"error\":\"%1\"}").arg(refuz).toUtf8(), 400);
    else
        f = fault(500, QByteArrayLiteral("{\"success\":false,\"message\":\"Eroare internă\"}"), 400);
    server.injectFault(actiune, f);
    const QMap<QString, QString> inainte = texteDialog(d);
    const int cereri = server.count(actiune);
    apasa();
    QTRY_VERIFY(server.count(actiune) > cereri);
    verificaTinutInSalvare(d, c && c->isEnabled() ? c.data() : nullptr);
    if (QTest::currentTestFailed())
        return;
    VERIDAN_AWAIT_LATE_REPLIES(server);
    if (raspuns != Raspuns::Acceptat) {
        QTRY_VERIFY(d && !eroareDialog(d).isEmpty());
        QVERIFY(d->isVisible());
        if (raspuns == Raspuns::Refuzat)
            QVERIFY2(eroareDialog(d).contains(refuz), qPrintable(eroareDialog(d)));
        QCOMPARE(texteDialog(d), inainte);
        server.clearFaults();
        if (!acceptat.isEmpty())
            server.injectFault(actiune, fault(200, acceptat));
        const int inca = server.count(actiune);
        apasa();
        QTRY_VERIFY(server.count(actiune) > inca);
    }
    QTRY_VERIFY(!d || !d->isVisible());
}

// ---- A table of dialogs that closed before their save and now save while open.

// What a field holds as a person reads it: a line's or a text's text, a list's current row,
// a checked button's text.
inline QString textCamp(QWidget *camp)
{
    if (auto *l = qobject_cast<QLineEdit *>(camp))
        return l->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(camp))
        return p->toPlainText();
    if (auto *v = qobject_cast<QListWidget *>(camp))
        return v->currentItem() ? v->currentItem()->text() : QString();
    if (auto *b = qobject_cast<QPushButton *>(camp))
        return b->isChecked() ? b->text() : QString();
    return {};
}

// Types at the end of a field, as a person does.
inline void scrieLaSfarsit(QWidget *camp, const QString &text)
{
    camp->setFocus();
    QTest::keyClick(camp, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(camp, text);
}

// Picks an entry of a card's "⋮" menu, as its click would.
inline bool dinMeniuCard(QWidget *card, const QString &valoare)
{
    auto *b = card ? card->findChild<QToolButton *>(QStringLiteral("meniu")) : nullptr;
    if (!b || !b->menu())
        return false;
    for (QAction *a : b->menu()->actions())
        if (a->data().toString() == valoare) {
            a->trigger();
            return true;
        }
    return false;
}

// How a person opens and fills one dialog, and what the stand-in is asked.
struct DialogGardat
{
    QString actiune;        // the save's action
    QByteArray acceptat;    // its accepted reply
    QString reincarcare;    // what a success reads again
    QString nume;           // the dialog's object name
    QString salveaza = QStringLiteral("confirma");   // its proceeding button
    bool alegereaSalveaza = false;   // a pick is the save (Enter on the list in `scrie`), no button
    std::function<std::unique_ptr<QWidget>()> ecran;
    std::function<bool(QWidget *)> deschide;
    std::function<QWidget *(QDialog *)> scrie;   // types, and gives the field typed in
};

// The screen shown, once `gata` says it has loaded (null when it never does).
template <typename Ecran, typename... Args>
std::function<std::unique_ptr<QWidget>()> ecranGata(std::function<bool(Ecran *)> gata, Args... args)
{
    return [gata, args...] {
        auto e = std::make_unique<Ecran>(args..., nullptr);
        e->resize(1000, 800);
        e->show();
        Ecran *p = e.get();
        if (!QTest::qWaitFor([p, gata] { return gata(p); }, 8000))
            return std::unique_ptr<QWidget>();
        return std::unique_ptr<QWidget>(std::move(e));
    };
}

// One row: held while the stand-in holds the reply, closed and read again on a success, open
// with what was typed on a refusal or an HTTP error, then saved again (accepted) and closed.
inline void ruleazaGardat(demo::DemoServer &server, const DialogGardat &g, Raspuns raspuns)
{
    QVERIFY(g.ecran);
    std::unique_ptr<QWidget> ecran = g.ecran();
    QVERIFY(ecran);
    const QString refuz = textRefuz();
    const QByteArray raspunsuri[] = {g.acceptat, QStringLiteral("{\"success\":false,\"message\":\"%1\",\"error\":\"%1\"}").arg(refuz).toUtf8(),
                                     QByteArrayLiteral("{\"success\":false,\"message\":\"Eroare internă\"}")};
    server.injectFault(g.actiune, fault(raspuns == Raspuns::Http500 ? 500 : 200, raspunsuri[int(raspuns)], 400));
    QVERIFY(g.deschide(ecran.get()));
    QPointer<QDialog> d = dialogDeschis(ecran.get(), g.nume);
    QVERIFY(d);
    const int citiri = server.count(g.reincarcare);
    QWidget *camp = g.scrie(d);
    QVERIFY(camp);
    const QString scris = textCamp(camp);
    if (!g.alegereaSalveaza)
        QTest::mouseClick(d->findChild<QPushButton *>(g.salveaza), Qt::LeftButton);
    QTRY_COMPARE(server.count(g.actiune), 1);
    verificaTinutInSalvare(d, camp->isEnabled() ? camp : nullptr);
    if (QTest::currentTestFailed())
        return;
    VERIDAN_AWAIT_LATE_REPLIES(server);
    if (raspuns == Raspuns::Acceptat) {
        QTRY_VERIFY(!d || !d->isVisible());
        QTRY_VERIFY(server.count(g.reincarcare) > citiri);
        return;
    }
    QWidget *salveaza = g.alegereaSalveaza ? camp : d->findChild<QPushButton *>(g.salveaza);
    QTRY_VERIFY(salveaza->isEnabled());
    if (raspuns == Raspuns::Refuzat)
        QVERIFY(textAfisat(d, refuz));
    QVERIFY(d->isVisible());
    QCOMPARE(textCamp(camp), scris);
    QCOMPARE(server.count(g.reincarcare), citiri);
    // Saved again, now accepted: the dialog closes.
    server.clearFaults();
    server.injectFault(g.actiune, fault(200, g.acceptat));
    if (g.alegereaSalveaza)
        QTest::keyClick(camp, Qt::Key_Return);
    else
        QTest::mouseClick(d->findChild<QPushButton *>(g.salveaza), Qt::LeftButton);
    QTRY_VERIFY(!d || !d->isVisible());
    QTRY_VERIFY(server.count(g.reincarcare) > citiri);
}

} // namespace test_fixture
