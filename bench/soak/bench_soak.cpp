// A day's use of the client: each demo account signs in, opens its module screens (the demo
// walk's steps, tests/support/walk_pasi.h) one after the other and goes back, then signs out;
// that is one round. The client's resident memory (VmRSS) is printed after each round, once
// what the round let go of is freed. The stand-in runs in a process of its own, so its records
// and request log count for none of it.
//
//     QT_QPA_PLATFORM=offscreen build/release/bench/soak/bench_soak [--runde 10] [--volum 1500]
//         [--stand-in PATH | --adresa http://127.0.0.1:PORT]
//         [--cont NAME] [--pas STEP] [--detalii] [--fara-curatare]
//
// Each round also prints the heap in use and what the allocator holds (mallinfo2), the widgets
// and QObjects alive and the pixmap cache. To find what grows: --cont runs one account (its
// row name in walk_pasi), --pas only the module steps that contain STEP, --detalii lists the
// classes whose live count grew since the second round, and --fara-curatare ends at once
// after the last round, so that a heap profiler lists what stayed alive as not freed:
//     heaptrack bench_soak --runde 3 --fara-curatare; heaptrack bench_soak --runde 9 ...;
//     heaptrack_print -f <9 rounds> -d <3 rounds> -l 1

#include "../bench_masuri.h"

#include "app/router_face.h"
#include "app/startup.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/net/http_client.h"
#include "platform/system/app_settings.h"
#include "platform/system/credential_store.h"
#include "support/demo_fixture.h"
#include "support/walk_pasi.h"
#include "widgets/garda_modificari.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
// Its size in use is declared only for Qt's own tests.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>
#include <QProcess>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <malloc.h>

#include <cstdlib>
#include <mutex>
#include <unordered_set>

// Qt's own hooks (qhooks_p.h): called as each QObject is made and destroyed.
Q_CORE_EXPORT extern quintptr qtHookData[];

using namespace Qt::StringLiterals;

namespace {

QString valoare(const QStringList &args, const QString &optiune, const QString &implicit)
{
    const qsizetype i = args.indexOf(optiune);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : implicit;
}

// The stand-in started with its volume of records; its address once it listens.
QString pornesteStandIn(QProcess &proces, const QString &cale, int volum, const QString &fisierPort)
{
    proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces.start(cale, {u"--port"_s, u"0"_s, u"--port-file"_s, fisierPort, u"--volum"_s, QString::number(volum)});
    // Seeding a school at volume takes a while before the stand-in listens.
    QByteArray iesire;
    while (!iesire.contains('\n') && proces.waitForReadyRead(120000))
        iesire += proces.readAllStandardOutput();
    const qsizetype p = iesire.indexOf("127.0.0.1:");
    if (p < 0)
        return {};
    return u"http://127.0.0.1:"_s + QString::fromLatin1(iesire.mid(p + 10).trimmed());
}

// The QObjects alive now, counted through Qt's hooks, to tell a screen kept alive from the
// allocator keeping freed pages.
namespace vii {
std::mutex mutex;
std::unordered_set<QObject *> obiecte;
using Cb = void (*)(QObject *);
Cb urmatorAdd = nullptr;
Cb urmatorRemove = nullptr;
void adauga(QObject *o)
{
    {
        const std::lock_guard lacat(mutex);
        obiecte.insert(o);
    }
    if (urmatorAdd)
        urmatorAdd(o);
}
void scoate(QObject *o)
{
    {
        const std::lock_guard lacat(mutex);
        obiecte.erase(o);
    }
    if (urmatorRemove)
        urmatorRemove(o);
}
void instaleaza()
{
    urmatorAdd = reinterpret_cast<Cb>(qtHookData[3]);
    urmatorRemove = reinterpret_cast<Cb>(qtHookData[4]);
    qtHookData[3] = reinterpret_cast<quintptr>(&adauga);
    qtHookData[4] = reinterpret_cast<quintptr>(&scoate);
}
// Class name -> how many are alive (GUI thread objects only: the others may be half made).
std::map<QString, int> peClase()
{
    std::map<QString, int> n;
    const std::lock_guard lacat(mutex);
    for (QObject *o : obiecte)
        if (o->thread() == qApp->thread())
            ++n[QString::fromLatin1(o->metaObject()->className())];
    return n;
}
std::size_t total()
{
    const std::lock_guard lacat(mutex);
    return obiecte.size();
}
} // namespace vii

struct Runda
{
    int ecrane = 0;
    QStringList neincarcate;   // did not open or did not finish loading
};

// Waits for the screen that replaced `inainte` to finish loading.
bool asteaptaEcran(QStackedWidget &fata, QWidget *inainte)
{
    return QTest::qWaitFor([&] { return fata.currentWidget() != inainte && !walk_pasi::seIncarca(fata.currentWidget()); },
                           30000);
}

void ruleazaCont(QStackedWidget &fata, const walk_pasi::Cont &cont, Runda &runda, const QString &doarPas)
{
    const walk_pasi::Sus sus = [&fata] { return fata.currentWidget(); };
    walk_pasi::intra(sus, cont);
    if (!QTest::qWaitFor([&] { return routerProvider().location() == cont.home && !walk_pasi::seIncarca(sus()); },
                         30000)) {
        runda.neincarcate << cont.nume + u": sign-in"_s;
        return;
    }
    QWidget *home = sus();
    for (const QString &pasi : cont.module) {
        if (!doarPas.isEmpty() && !pasi.contains(doarPas))
            continue;
        ++runda.ecrane;
        QWidget *inainte = sus();
        if (!walk_pasi::deschide(sus, pasi) || !asteaptaEcran(fata, inainte))
            runda.neincarcate << cont.nume + u": "_s + pasi;
        // Back to the home, as the back arrow takes a person.
        for (int i = 0; i < 4 && sus() != home && routerProvider().location() != cont.home; ++i) {
            routerProvider().pop();
            QTest::qWait(0);
        }
        if (sus() != home)
            routerProvider().go(cont.home);
        static_cast<void>(test_fixture::clientInactiv(10000));
    }
}

void iesire(QStackedWidget &fata)
{
    // What a screen left unsaved is given up, as a user would answer the question.
    for (kit::GardaModificari *garda : fata.findChildren<kit::GardaModificari *>())
        garda->elibereaza();
    awaitVoid(authProvider().logout());
    routerProvider().go(u"/login"_s);
    static_cast<void>(test_fixture::clientInactiv(10000));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vii::instaleaza();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const int runde = std::max(2, valoare(args, u"--runde"_s, u"10"_s).toInt());
    const int volum = valoare(args, u"--volum"_s, u"1500"_s).toInt();
    // To find what grows: one account (its row name), one module's steps, the classes that grew.
    const QString doarCont = valoare(args, u"--cont"_s, {});
    const QString doarPas = valoare(args, u"--pas"_s, {});
    const bool detalii = args.contains(u"--detalii"_s);

    QTemporaryDir dir;
    QProcess standIn;
    QString adresa = valoare(args, u"--adresa"_s, {});
    if (adresa.isEmpty()) {
        const QString implicit = QDir(QCoreApplication::applicationDirPath()).filePath(u"../../demo_server/veridan3_demo_server"_s);
        const QString cale = valoare(args, u"--stand-in"_s, implicit);
        adresa = pornesteStandIn(standIn, cale, volum, dir.filePath(u"port"_s));
        if (adresa.isEmpty()) {
            std::fprintf(stderr, "the stand-in (%s) did not start\n", qPrintable(cale));
            return 2;
        }
    }
    platform::setAppSettingsFile(dir.filePath(u"veridan3.ini"_s));
    platform::appSettings().setValue(u"server_base_url"_s, adresa);
    platform::setCredentialStoreForTests(std::make_unique<platform::MemoryCredentialStore>());
    startup::applyTheme(app);

    {
        std::unique_ptr<QStackedWidget> fata(qobject_cast<QStackedWidget *>(createRouterFace(nullptr)));
        fata->resize(1100, 760);
        fata->show();
        QTextStream out(stdout);
        QList<long> memorie;
        std::map<QString, int> claseRunda2;
        for (int r = 1; r <= runde; ++r) {
            Runda runda;
            for (const walk_pasi::Cont &cont : walk_pasi::conturi()) {
                if (!doarCont.isEmpty() && cont.nume != doarCont)
                    continue;
                ruleazaCont(*fata, cont, runda, doarPas);
                iesire(*fata);
            }
            // What the round let go of: deferred deletes run, the allocator's free pages returned.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            malloc_trim(0);
            memorie << bench::statusKb("VmRSS");
            const struct mallinfo2 heap = mallinfo2();
            out << "round " << r << ": VmRSS " << memorie.last() << " kB (anon " << bench::statusKb("RssAnon") << ", file "
                << bench::statusKb("RssFile") << "), heap in use " << heap.uordblks / 1024 << " kB of " << heap.arena / 1024 << " + mmap " << heap.hblkhd / 1024
                << " kB, " << QApplication::allWidgets().size() << " widgets, " << vii::total() << " objects, pixmap cache " << QPixmapCache::totalUsed() << " MB, "
                << runda.ecrane << " screens";
            if (detalii && r == 2)
                claseRunda2 = vii::peClase();
            if (detalii && r == runde && r > 2) {
                // The classes whose live count grew since the second round.
                for (const auto &[clasa, n] : vii::peClase()) {
                    const int inainte = claseRunda2.contains(clasa) ? claseRunda2.at(clasa) : 0;
                    if (n != inainte)
                        out << "\n  " << clasa << ": " << inainte << " -> " << n;
                }
            }
            if (!runda.neincarcate.isEmpty())
                out << ", not loaded: " << runda.neincarcate.join(u", "_s);
            out << Qt::endl;
        }
        const double fata2 = 100.0 * (double(memorie.last()) - double(memorie.at(1))) / double(memorie.at(1));
        out << "last round against the second: " << (fata2 >= 0 ? "+" : "") << QString::number(fata2, 'f', 1) << " %"
            << Qt::endl;
        // Under a heap profiler: what is alive after the last round shows as not freed.
        if (args.contains(u"--fara-curatare"_s)) {
            standIn.kill();
            standIn.waitForFinished();
            std::_Exit(0);
        }
    }
    platform::setCredentialStoreForTests(nullptr);
    platform::setAppSettingsFile({});
    if (standIn.state() != QProcess::NotRunning) {
        standIn.terminate();
        if (!standIn.waitForFinished(5000))
            standIn.kill();
        standIn.waitForFinished();
    }
    return 0;
}
