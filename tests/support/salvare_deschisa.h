#pragma once

#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>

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
    verificaTinutInSalvare(d, camp && camp->isEnabled() ? camp : nullptr);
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

} // namespace test_fixture
