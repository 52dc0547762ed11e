#pragma once

#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_store.h"
#include "screens/contabilitate/proiecte_dialoguri.h"
#include "support/demo_fixture.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"
#include "widgets/snack_bar.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// What the accounting screens' tests share: the accountant signed in against the stand-in,
// whose register each case starts from afresh, and the answers to the dialogs.
class ContabilitateFixture
{
public:
    DemoFixture demo;
    QJsonObject registruInitial;

    bool intra()
    {
        registruInitial = demo.server.store().document(QStringLiteral("contabilitate"));
        return await(authProvider().loginDirect(QStringLiteral("contabilitate"), QStringLiteral("demo1234"),
                                                QStringLiteral("dd"), UserType::veridan3, Veridan3Mod::contabilitate));
    }
    void reia()
    {
        demo.server.clearFaults();
        demo.server.clearRequests();
        demo.server.store().setDocument(QStringLiteral("contabilitate"), registruInitial);
    }
    int cereri(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &r : demo.server.requests())
            n += r.action == actiune;
        return n;
    }
};

// The shown widget of this name below `root`: a redrawn list leaves its old rows until the
// event loop deletes them.
inline void asteaptaRedesenareContabilitate()
{
    // New rows show once the loop runs; the old ones go with their deferred delete.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template<typename T = QWidget>
T *vizibil(QWidget *root, const QString &nume)
{
    asteaptaRedesenareContabilitate();
    for (T *w : root->findChildren<T *>(nume))
        if (w->isVisibleTo(root->window()))
            return w;
    return nullptr;
}

// The texts of the shown labels of this name below `root`.
inline QStringList texteVizibile(QWidget *root, const QString &nume)
{
    asteaptaRedesenareContabilitate();
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(nume))
        if (l->isVisibleTo(root->window()))
            out.append(l->text());
    return out;
}

// Answers the open question; gives its text.
inline QString raspundeContabilitate(QWidget *host, bool da)
{
    QDialog *d = test_fixture::dialogDeschis(host->window(), QStringLiteral("confirmaActiune"));
    if (!d)
        return {};
    const QString text = d->findChild<QLabel *>(QStringLiteral("text"))->text();
    d->findChild<QPushButton *>(da ? QStringLiteral("confirma") : QStringLiteral("renunta"))->click();
    return text;
}

// Types a day into the date field of this position inside a dialog.
inline bool alegeZiContabilitate(QWidget *dialog, int pozitie, QDate zi)
{
    const QList<_CampData *> campuri = dialog->findChildren<_CampData *>();
    if (pozitie >= campuri.size())
        return false;
    test_fixture::tasteaza(campuri.at(pozitie)->camp()->camp(), zi.toString(QStringLiteral("dd.MM.yyyy")));
    return campuri.at(pozitie)->text() == zi.toString(QStringLiteral("yyyy-MM-dd"));
}

inline QString snackContabilitate(QWidget *host)
{
    return test_fixture::ultimulSnack(host->window());
}
