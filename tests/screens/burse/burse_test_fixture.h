#pragma once

// What the scholarships screen tests share: the stand-in, the session and the ways a person
// opens a tab, picks from its drop-downs and double clicks its tables.

#include "app/startup.h"
#include "core/api/api_burse.h"
#include "core/api_service.h"
#include "core/bursa_prefs.h"
#include "core/burse/burse_intro_model.h"
#include "core/burse/burse_logica.h"
#include "core/burse/burse_tabel_model.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "platform/ui/file_dialogs.h"
#include "screens/burse/burse_screen.h"
#include "screens/burse/elev_edit_dialog.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/cipuri_alegere.h"
#include "widgets/dialog_data.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/selector_data.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QJsonArray>
#include <qcoro/qcorotimer.h>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace burse_test {

using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::texte;



// The newest of the combos of this name (a rebuilt row's old one may not be deleted yet).
inline void alegeBurse(QWidget *ecran, const QString &nume, int index)
{
    const QList<QComboBox *> combos = ecran->findChildren<QComboBox *>(nume);
    QVERIFY2(!combos.isEmpty(), qPrintable(nume));
    QComboBox *combo = combos.constLast();
    // By the keyboard, as a person does; the box reports the choice itself.
    QVERIFY2(test_fixture::alegeInLista(combo, combo->itemText(index)), qPrintable(nume));
}

inline void alegeTextBurse(QWidget *ecran, const QString &nume, const QString &text)
{
    const QList<QComboBox *> combos = ecran->findChildren<QComboBox *>(nume);
    QVERIFY2(!combos.isEmpty(), qPrintable(nume));
    QComboBox *combo = combos.constLast();
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    alegeBurse(ecran, nume, index);
}

// Answers the open yes/no question with "Da"; gives its text.
inline QString confirmaBurse(QWidget *ecran)
{
    auto *intrebare = dialogDeschis<QMessageBox>(ecran, u"burseConfirm"_s);
    if (!intrebare)
        return {};
    const QString text = intrebare->text();
    intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
    return text;
}

// The shown button of this name (a rebuilt row shows its new buttons one pass later).
inline QAbstractButton *butonBurse(QWidget *ecran, const QString &nume)
{
    for (QAbstractButton *b : ecran->findChildren<QAbstractButton *>(nume))
        if (b->isVisible())
            return b;
    return nullptr;
}

inline void apasaBurse(QWidget *ecran, const QString &nume)
{
    QTRY_VERIFY2(butonBurse(ecran, nume), qPrintable(nume));
    butonBurse(ecran, nume)->click();
}

// The row of the data-entry table whose class label is this one.
inline int randClasa(const BurseIntroModel &model, const QString &eticheta)
{
    for (int r = 0; r < model.afisate().size(); ++r)
        if (burse::eticheta(model.afisate().at(r)) == eticheta)
            return r;
    return -1;
}

// Clicks a row of the shown table once it is laid out.
inline void bifeazaClic(BurseScreen *ecran, int rand)
{
    QTableView *tabel = nullptr;
    QTRY_VERIFY([&] {
        for (QTableView *t : ecran->findChildren<QTableView *>(u"tabelIntro"_s))
            if (t->isVisible() && !t->visualRect(t->model()->index(rand, 0)).isEmpty())
                tabel = t;
        return tabel != nullptr;
    }());
    const QRect celula = tabel->visualRect(tabel->model()->index(rand, BurseIntroModel::Nume));
    QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {}, celula.center());
}

inline QList<int> idsCerere(const demo::RecordedRequest &cerere)
{
    QList<int> ids;
    for (const QJsonValue &v : cerere.json.toObject().value(u"ids"_s).toArray())
        ids << v.toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}


class BurseFixture
{
public:
    DemoFixture m_demo;
    test_fixture::MartorDialoguri m_martorDialoguri;

    std::unique_ptr<BurseScreen> deschide()
    {
        auto ecran = std::make_unique<BurseScreen>();
        ecran->resize(1100, 700);
        ecran->show();
        [&] { QTRY_VERIFY(!ecran->stare().incarca); }();
        return ecran;
    }

    // The data-entry tab on a month of 2025, once its rows are in.
    std::unique_ptr<BurseScreen> deschideIntro(int luna, bool cuFacilitati = true)
    {
        auto ecran = deschide();
        if (cuFacilitati)
            [&] { QTRY_VERIFY(!ecran->stare().facilitati.isEmpty()); }();
        ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabIntro);
        [&] {
            QTRY_VERIFY(!ecran->stare().incarcaIntro);
            alegeBurse(ecran.get(), u"burseLunaIntro"_s, luna - 1);
            QTRY_VERIFY(!ecran->stare().incarcaIntro);
            QCOMPARE(ecran->stare().lunaIntro, luna);
        }();
        return ecran;
    }

    int cereri(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &r : m_demo.server.requests())
            n += r.action == actiune;
        return n;
    }

    // The shown tab once its rows are in.
    std::unique_ptr<BurseScreen> deschideTab(int tab)
    {
        auto ecran = deschide();
        [&] {
            QTRY_VERIFY(!ecran->stare().incarcaAcordate && !ecran->stare().facilitati.isEmpty());
            ecran->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(tab);
            QTRY_VERIFY(!ecran->stare().ocupat && !ecran->stare().incarcaAbsente && !ecran->stare().incarcaElevi
                        && !ecran->stare().incarcaStat && !ecran->stare().incarcaXml && !ecran->stare().incarcaVerif
                        && !ecran->stare().incarcaValori);
        }();
        return ecran;
    }

    // The tab opened while its first read is refused with this message; waits for the red text.
    std::unique_ptr<BurseScreen> deschideTabRefuzat(int tab, const QString &actiune, const QString &mesaj,
                                                    const QString &prefix)
    {
        m_demo.server.injectFault(actiune, fault(500, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(mesaj).toUtf8()));
        auto ecran = deschideTab(tab);
        [&] { QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(prefix + mesaj)); }();
        return ecran;
    }

    static QStringList alegeri(QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; combo && i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    static QString fisierDescarcat(const QString &nume)
    {
        return QDir(platform::downloadsOrTemporaryFolder()).filePath(nume);
    }

    static void dubluClic(BurseScreen *ecran, const QString &tabel, int rand)
    {
        // The newest shown table: a rebuilt tab's old one may not be deleted yet.
        QTableView *t = nullptr;
        QTRY_VERIFY([&] {
            t = nullptr;
            for (QTableView *v : ecran->findChildren<QTableView *>(tabel))
                if (v->isVisible() && !v->visualRect(v->model()->index(rand, 1)).isEmpty())
                    t = v;
            return t != nullptr;
        }());
        const QPoint punct = t->visualRect(t->model()->index(rand, 1)).center();
        // A real double click starts with a press; the view answers only a second click on the same row.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, punct);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, punct);
    }

    // Once per test executable: the theme, the clock of 3 December 2025 and the secretary signed in.
    bool pregatesteSuita()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 12, 3), QTime(10, 0)));
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        return await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3));
    }
    void curataSuita()
    {
        test_fixture::verificaDialoguriVazute(m_martorDialoguri);
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
    }
    // Every case starts from the unit's first state: 2025, January and February open.
    void pregatesteCaz()
    {
        m_demo.server.store().setDocument(u"burse_u101"_s, {});
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }
};

} // namespace burse_test
