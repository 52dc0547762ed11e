// Opens the list screens with N records each (5,000 by default) from the stand-in
// and prints, per screen, the time from the reply's arrival to the first painted frame, alone
// and as a ratio to a bare QListView over the same records, the worst frame of twenty
// page-downs through the list, the memory the screen added (its heap and buffers; the resident
// total, code pages first run included, goes to the error stream), and what a search keystroke
// costs up to its painted frame. Every measure runs in a fresh process of its own, so one
// screen's freed memory does not hide the next one's.
//   bench_lists [--n N] [--repeat K] [--doar A,B]   the summary lines: all screens (or those
//                                          named), each side measured K times (11): times by
//                                          their fastest run, memory, keystroke and each run's
//                                          worst scroll frame by medians; each screen judged
//                                          against the budget (pesteBuget)
//   bench_lists --ecran NAME [--bare]      one measure: "ms <t> kb <m> key <k> rss <r> scroll <s>"
//   --un-procesor (with either)            each measure on one processor with its stand-in:
//                                          steadier, for comparing two builds of a screen
// Build in Release; the figures are wall time on the offscreen platform. To profile only the
// measured part: BENCH_PERF_CTL=ctl.fifo perf record -D -1 --control fifo:ctl.fifo ...
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QNetworkReply>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#endif

#include "ecran_bench.h"
#include "../bench_masuri.h"
#include "app/startup.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_server.h"
#include "demo_server/volum/volum.h"
#include "platform/system/app_settings.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"

using namespace Qt::StringLiterals;

namespace {

using bench::EcranBench;
using bench::ecrane;


// Keeps a measure and the stand-in it forks to the processor it runs on. On a virtual
// machine the stand-in's own work after its reply (freeing what it built) otherwise runs
// beside the client's timed work, on a processor that may share its core: in some runs and
// not in others, the same screen then took three quarters longer, the bare list half longer.
// The reply's bytes are then in the client's own caches, which a reply from afar is not: each
// side gains the same time, which raises a ratio a little. So this is asked for, not the default.
void unSinguProcesor()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Tells a waiting `perf record --control` to sample (or stop), when one is given.
void perf(const char *comanda)
{
    static QFile *fifo = [] {
        const QString cale = qEnvironmentVariable("BENCH_PERF_CTL");
        auto *f = cale.isEmpty() ? nullptr : new QFile(cale);
        if (f && !f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            delete f;
            f = nullptr;
        }
        return f;
    }();
    if (fifo)
        fifo->write(comanda);
}

// Under `valgrind --tool=callgrind --instr-atstart=no`, counts what the timed window holds:
// from the last reply event to the first frame (each reply event starts the count again, as it
// restarts the clock). Instruction counts stay comparable on a busy machine.
void callgrind([[maybe_unused]] bool pornit)
{
#ifdef BENCH_CALLGRIND
    static bool activ = false;
    static bool terminat = false;
    if (pornit && !terminat) {
        if (!activ)
            CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        activ = true;
    } else if (!pornit && activ) {
        CALLGRIND_DUMP_STATS_AT("first frame");
        CALLGRIND_STOP_INSTRUMENTATION;
        activ = false;
        terminat = true;
    }
#endif
}

// The same for the search keystroke, in a second dump ("keystroke"): from the key to its frame.
void callgrindTasta([[maybe_unused]] bool pornit)
{
#ifdef BENCH_CALLGRIND
    if (pornit) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    } else {
        CALLGRIND_DUMP_STATS_AT("keystroke");
        CALLGRIND_STOP_INSTRUMENTATION;
    }
#endif
}

// The widgets painted so far.
int &picturi()
{
    static int n = 0;
    return n;
}

// The moment the client last handled an event of a network reply: the reply's arrival.
class CeasRaspuns final : public QObject
{
public:
    explicit CeasRaspuns(const QString &scripturi) : m_scripturi(scripturi.split(u',', Qt::SkipEmptyParts))
    {
        m_ceas.start();
    }
    qint64 acum() const { return m_ceas.nsecsElapsed(); }
    qint64 ultimRaspuns() const { return m_ultim; }
    // The widgets painted up to the last reply's arrival.
    int picturiLaRaspuns() const { return m_picturiLaUltim; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++picturi();
        // The reply's own deleteLater comes after the screen has handled it: not its arrival. Nor
        // are the children a new reply gets while it is made: a request the screen sends after
        // drawing its list (a background load) would otherwise start the clock after that work.
        auto *raspuns = qobject_cast<QNetworkReply *>(o);
        const bool sosire = e->type() != QEvent::DeferredDelete && e->type() != QEvent::ChildAdded
            && e->type() != QEvent::ChildPolished && e->type() != QEvent::ChildRemoved;
        if (sosire && raspuns && listei(raspuns->url())) {
            m_ultim = m_ceas.nsecsElapsed();
            m_picturiLaUltim = picturi();
            perf("enable\n");   // the client's work from the reply on, not the stand-in's before it
            callgrind(true);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool listei(const QUrl &url) const
    {
        if (m_scripturi.isEmpty())
            return true;
        const QString actiune = QUrlQuery(url).queryItemValue(u"action"_s);
        return std::any_of(m_scripturi.cbegin(), m_scripturi.cend(), [&](const QString &script) {
            return url.path().endsWith(script) || actiune == script;
        });
    }

    QStringList m_scripturi;
    QElapsedTimer m_ceas;
    qint64 m_ultim = 0;
    int m_picturiLaUltim = 0;
};

template<typename T>
T asteapta(QCoro::Task<T> task)
{
    std::optional<T> rezultat;
    QEventLoop loop;
    auto ruleaza = [&]() -> QCoro::Task<> {
        rezultat.emplace(co_await std::move(task));
        loop.quit();
    };
    auto t = ruleaza();
    if (!rezultat)
        loop.exec();
    return std::move(*rezultat);
}

// The frame the event loop paints next: the pending layouts, then the paint of what they and
// the reply made dirty (the window's update request is a posted event too). A repaint of the
// whole window would also count the bars and buttons the reply never touched.
void deseneaza(QWidget *fereastra, bool totulDacaNimic = true)
{
    const int inainte = picturi();
    QCoreApplication::sendPostedEvents();
    // A layout run by the first pass may have asked for one more paint.
    QCoreApplication::sendPostedEvents();
    // Nothing was left to paint: the whole window then, so that no measure gets a free frame.
    if (picturi() == inainte && totulDacaNimic)
        fereastra->repaint();
}

// The worst frame of twenty page-downs through the screen's longest visible list: how
// smoothly it scrolls. -1 when the screen shows no list that scrolls.
double derulare(QWidget *fereastra)
{
    QAbstractItemView *lista = nullptr;
    for (QAbstractItemView *v : fereastra->findChildren<QAbstractItemView *>())
        if (v->isVisible() && v->model()
            && (!lista || v->model()->rowCount() > lista->model()->rowCount()))
            lista = v;
    if (!lista || lista->verticalScrollBar()->maximum() == 0)
        return -1;
    QElapsedTimer ceas;
    double cel = 0;
    for (int i = 0; i < 20; ++i) {
        ceas.start();
        QScrollBar *bara = lista->verticalScrollBar();
        bara->setValue(bara->value() + bara->pageStep());
        deseneaza(fereastra);
        cel = std::max(cel, ceas.nsecsElapsed() / 1e6);
    }
    return cel;
}

int masoara(const EcranBench &e, bool bare)
{
    CeasRaspuns ceas(e.raspunsListei);
    qApp->installEventFilter(&ceas);
    const long inainte = bench::anonRssKb();
    const long inainteRss = bench::currentRssKb();
    std::unique_ptr<QWidget> fereastra;
    double ms = 0;
    double tasta = -1;
    long kb = 0;
    long rss = 0;
    double scroll = -1;
    // What opening the list added, read once its first frame is painted.
    const auto memorie = [&] {
        kb = bench::anonRssKb() - inainte;
        rss = bench::currentRssKb() - inainteRss;
    };
    if (bare) {
        // Shown empty first, as a screen is while its request runs; then filled.
        auto *vedere = new QListView;
        fereastra.reset(vedere);
        auto *model = new QStringListModel(vedere);
        vedere->setUniformItemSizes(true);
        vedere->setModel(model);
        vedere->resize(1000, 700);
        vedere->show();
        deseneaza(vedere);
        const QStringList titluri = asteapta(e.titluri());
        const qint64 t0 = ceas.ultimRaspuns();
        model->setStringList(titluri);
        // A view lays its rows out from a timer after a reset, so the frame would paint an
        // empty viewport; the card lists lay theirs out at once, and so does this one.
        vedere->doItemsLayout();
        deseneaza(vedere);
        ms = (ceas.acum() - t0) / 1e6;
        callgrind(false);
        perf("disable\n");
        memorie();
    } else {
        fereastra.reset(e.deschide());
        fereastra->resize(1000, 700);
        fereastra->show();
        // The event loop may paint the list's first frame in the very pass that makes the screen
        // ready (the reply handled, then its update request): that frame is then the measure,
        // not a whole-window repaint after it.
        qint64 cadru = -1;
        while (!e.gata(fereastra.get())) {
            const int inainte = picturi();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            cadru = picturi() > inainte && picturi() > ceas.picturiLaRaspuns() ? ceas.acum() : -1;
        }
        // Read before the frame: a later reply handled inside it must not restart the clock.
        const qint64 t0 = ceas.ultimRaspuns();
        const int inainteCadru = picturi();
        deseneaza(fereastra.get(), cadru < 0);
        ms = ((picturi() == inainteCadru && cadru >= 0 ? cadru : ceas.acum()) - t0) / 1e6;
        callgrind(false);
        perf("disable\n");
        memorie();
        scroll = derulare(fereastra.get());
        if (!e.cautare.isEmpty()) {
            auto *camp = fereastra->findChild<QLineEdit *>(e.cautare);
            camp->setFocus();
            callgrindTasta(true);
            const qint64 t = ceas.acum();
            QTest::keyClick(camp, Qt::Key_A);
            deseneaza(fereastra.get());
            tasta = (ceas.acum() - t) / 1e6;
            callgrindTasta(false);
        }
    }
    std::printf("ms %.2f kb %ld key %.3f rss %ld scroll %.2f\n", ms, kb, tasta, rss, scroll);
    return 0;
}

// A running client has drawn cards and tables long before a 5,000-row list opens, so the
// glyphs of their faces are already rasterized: drawn here once, for the screen and the bare
// list alike, they stay out of both measures.
void incalzesteLiterele()
{
    const QString litere = u"AĂÂBCDEFGHIÎJKLMNOPQRSȘŞTȚŢUVWXYZ aăâbcdefghiîjklmnopqrsșştțţuvwxyz 0123456789 .,:;-/()%·—"_s;
    kit::RandCard rand;
    rand.titlu = litere;
    rand.titluBold = true;
    rand.subtitlu = litere;
    rand.dreapta = litere.left(12);
    rand.chip = litere.left(12);
    rand.insigna = u"AB"_s;
    rand.linii.append({litere});
    rand.linii.append({litere, QColor(0xFF757575), true});
    rand.insigne.append({litere.left(20)});
    kit::RandCard simplu = rand;
    simplu.titluBold = false;
    kit::RandCard sectiune;
    sectiune.titlu = litere;
    sectiune.titluSectiune = true;
    QList<kit::RandCard> randuri{rand, simplu, sectiune};
    // The chip, the right-hand figure and the badges hold short texts: each slice of the
    // alphabet goes through them, so their small letters and digits are drawn too.
    for (qsizetype i = 0; i < litere.size(); i += 12) {
        kit::RandCard felie = simplu;
        felie.dreapta = litere.mid(i, 12);
        felie.chip = felie.dreapta;
        felie.insigne.clear();
        felie.insigne.append({felie.dreapta});
        randuri.append(felie);
    }
    kit::ListaCarduri lista;
    lista.resize(2400, 3000);
    lista.setRanduri(randuri);
    QStringListModel model(QStringList{litere});
    QListView vedere;
    vedere.setModel(&model);
    vedere.resize(2400, 100);
    // A table's cells and its bold header, plain and bold, in the theme's table faces.
    QStandardItemModel celule(2, 1);
    celule.setHorizontalHeaderLabels({litere});
    celule.setItem(0, 0, new QStandardItem(litere));
    auto *bold = new QStandardItem(litere);
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    celule.setItem(1, 0, bold);
    QTableView tabel;
    tabel.setModel(&celule);
    tabel.resize(2400, 200);
    tabel.setColumnWidth(0, 2300);
    // A drop-down and a text field: the sign-in form has shown both before any list opens, so
    // the inputs' face and the theme's drop-down arrow (the first picture of its kind loads the
    // icon plugin) are ready too.
    QWidget campuri;
    auto *coloana = new QVBoxLayout(&campuri);
    auto *alegere = new QComboBox(&campuri);
    alegere->addItem(litere);
    coloana->addWidget(alegere);
    coloana->addWidget(new QLineEdit(litere, &campuri));
    // A window not yet exposed drops its paints: wait for each, or nothing is drawn.
    for (QWidget *w : std::initializer_list<QWidget *>{&lista, &vedere, &tabel, &campuri}) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            std::fprintf(stderr, "warm-up window not exposed\n");
    }
    QCoreApplication::sendPostedEvents();
    lista.repaint();
    vedere.repaint();
    tabel.repaint();
    campuri.repaint();
}

struct Masura
{
    double ms = -1;
    long kb = 0;
    double tasta = -1;
    long rss = 0;
    double scroll = -1;
};

std::optional<Masura> copil(const QString &ecran, bool bare, int n, bool unProcesor)
{
    QProcess p;
    QStringList args{u"--ecran"_s, ecran, u"--n"_s, QString::number(n)};
    if (bare)
        args << u"--bare"_s;
    if (unProcesor)
        args << u"--un-procesor"_s;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &linie : p.readAllStandardOutput().split('\n')) {
        Masura m;
        if (std::sscanf(linie.constData(), "ms %lf kb %ld key %lf rss %ld scroll %lf", &m.ms, &m.kb, &m.tasta, &m.rss,
                        &m.scroll)
            == 5)
            return m;
    }
    return std::nullopt;
}

// The fastest run's time.
double rapid(const QList<Masura> &runde)
{
    return std::min_element(runde.cbegin(), runde.cend(), [](const Masura &a, const Masura &b) {
               return a.ms < b.ms;
           })->ms;
}

// The user's budget for a list of 5,000 records: its first frame within a frame budget of
// its own and within 3x the bare list of the same run, a filtering keystroke and the worst
// scroll frame within one frame at 60 Hz, at most 20 MB added.
constexpr double kPrimulCadruMs = 100;
constexpr double kRatieMaxima = 3;
constexpr double kCadruMs = 16;
constexpr double kMemorieMb = 20;

// What a screen's figures pass of the budget: empty, or the parts they miss.
QStringList pesteBuget(double primulCadru, double ratie, const Masura &m)
{
    QStringList peste;
    if (primulCadru > kPrimulCadruMs)
        peste << u"first frame"_s;
    if (ratie > kRatieMaxima)
        peste << u"ratio"_s;
    if (m.tasta > kCadruMs)
        peste << u"keystroke"_s;
    if (m.scroll > kCadruMs)
        peste << u"scroll"_s;
    if (m.kb / 1024.0 > kMemorieMb)
        peste << u"memory"_s;
    return peste;
}

// Each figure's median over the runs (the scroll frame: each run's worst, their median).
Masura mediana(QList<Masura> runde)
{
    const auto mijloc = [&](auto camp) {
        std::sort(runde.begin(), runde.end(), [&](const Masura &a, const Masura &b) { return a.*camp < b.*camp; });
        return runde[runde.size() / 2].*camp;
    };
    Masura m;
    m.ms = mijloc(&Masura::ms);
    m.kb = mijloc(&Masura::kb);
    m.tasta = mijloc(&Masura::tasta);
    m.rss = mijloc(&Masura::rss);
    m.scroll = mijloc(&Masura::scroll);
    return m;
}

// The stand-in for one measure runs in a child process: its seeded records and the replies it
// builds would otherwise count as the screen's memory. Returns the stand-in's address.
std::optional<QString> porneste(const QString &ecran, int argc, char **argv)
{
    int n = 5000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--n") == 0)
            n = std::atoi(argv[i + 1]);
    int tub[2];
    if (pipe(tub) != 0)
        return std::nullopt;
    const pid_t parinte = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(tub[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parinte)
            _exit(0);
        QCoreApplication app(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        demo::DemoServer server;
        for (const EcranBench &e : ecrane())
            if (QString::fromUtf8(e.nume) == ecran) {
                if (e.seed)
                    e.seed(server.store(), n);
                else
                    demo::seedVolum(server.store(), n);
            }
        server.start(0);
        const QByteArray adresa = server.baseUrl().toUtf8() + '\n';
        if (write(tub[1], adresa.constData(), size_t(adresa.size())) != adresa.size())
            _exit(1);
        close(tub[1]);
        _exit(app.exec());
    }
    close(tub[1]);
    QByteArray adresa;
    char buf[256];
    ssize_t citit = 0;
    while (!adresa.contains('\n') && (citit = read(tub[0], buf, sizeof buf)) > 0)
        adresa.append(buf, citit);
    close(tub[0]);
    if (!adresa.contains('\n'))
        return std::nullopt;
    return QString::fromUtf8(adresa.trimmed());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One measure: the stand-in first, in a process of its own.
    QString adresa;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--ecran") == 0) {
            if (std::any_of(argv, argv + argc, [](const char *a) { return std::strcmp(a, "--un-procesor") == 0; }))
                unSinguProcesor();
            const std::optional<QString> a = porneste(QString::fromUtf8(argv[i + 1]), argc, argv);
            if (!a)
                return 4;
            adresa = *a;
        }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const qsizetype iN = args.indexOf(u"--n"_s);
    const int n = iN >= 0 && iN + 1 < args.size() ? args.at(iN + 1).toInt() : 5000;
    const qsizetype iEcran = args.indexOf(u"--ecran"_s);

    if (iEcran < 0 || iEcran + 1 >= args.size()) {
        // One run of a measure swings by a third on a virtual machine: each side is measured
        // `--repeat` times, interleaved. A run falls at the slow speed about every other time, so
        // all seven runs of one side did in about one screen of each full run of seven (a screen
        // at 1.27 measured 1.64); of eleven, far more rarely.
        const qsizetype iRepeta = args.indexOf(u"--repeat"_s);
        const int repeta = std::max(1, iRepeta >= 0 && iRepeta + 1 < args.size() ? args.at(iRepeta + 1).toInt() : 11);
        const qsizetype iDoar = args.indexOf(u"--doar"_s);
        const bool unProcesor = args.contains(u"--un-procesor"_s);
        const QStringList doar = iDoar >= 0 && iDoar + 1 < args.size() ? args.at(iDoar + 1).split(u',') : QStringList();
        double cel = 0;
        int numar = 0;
        QStringList depasite;
        for (const EcranBench &e : ecrane()) {
            const QString nume = QString::fromUtf8(e.nume);
            if (!doar.isEmpty() && !doar.contains(nume))
                continue;
            QList<Masura> runde;
            QList<Masura> rundeBare;
            for (int i = 0; i < repeta; ++i) {
                const std::optional<Masura> a = copil(nume, false, n, unProcesor);
                const std::optional<Masura> b = e.grila ? std::optional<Masura>(Masura{}) : copil(nume, true, n, unProcesor);
                if (!a || !b)
                    break;
                runde.append(*a);
                rundeBare.append(*b);
            }
            if (runde.size() < repeta) {
                std::printf("%s: failed\n", e.nume);
                continue;
            }
            const Masura ecran = mediana(runde);
            // A verdict per screen, its figures first: "within budget" or what it misses.
            const auto verdict = [&](double ratie) {
                const QStringList peste = pesteBuget(rapid(runde), ratie, ecran);
                if (!peste.isEmpty())
                    depasite << QString::fromUtf8(e.nume);
                return peste.isEmpty() ? u"within budget"_s : u"OVER BUDGET ("_s + peste.join(u", "_s) + u')';
            };
            const QString tasta = ecran.tasta < 0 ? u"-"_s : QString::number(ecran.tasta, 'f', 2);
            const QString scroll = ecran.scroll < 0 ? u"-"_s : QString::number(ecran.scroll, 'f', 1);
            if (e.grila) {
                std::printf("%s: first frame %.1f ms scroll %s ms memory %.1f MB keystroke %s ms (grid): %s\n", e.nume,
                            rapid(runde), qPrintable(scroll), ecran.kb / 1024.0, qPrintable(tasta),
                            qPrintable(verdict(0)));
                std::fflush(stdout);
                continue;
            }
            const Masura gol = mediana(rundeBare);
            // The machine runs a few milliseconds' work at one speed or at two thirds of it,
            // at random from run to run, whatever the work: a median of a handful of runs
            // then compares one side's fast runs with the other's slow ones (a bare list
            // against itself came out at up to 1.64). What slows a run only adds to its time,
            // so each side's fastest run is its own cost; the medians' ratio is printed too.
            const double ratio = rapid(runde) / std::max(rapid(rundeBare), 0.01);
            const double ratioMediane = ecran.ms / std::max(gol.ms, 0.01);
            double minim = 1e9;
            double maxim = 0;
            for (qsizetype i = 0; i < runde.size(); ++i) {
                const double r = runde[i].ms / std::max(rundeBare[i].ms, 0.01);
                minim = std::min(minim, r);
                maxim = std::max(maxim, r);
            }
            cel = std::max(cel, ratio);
            ++numar;
            std::fprintf(stderr,
                         "%s: %.1f ms (bare QListView %.1f ms), %ld kB (bare %ld kB), resident %ld kB (bare %ld kB), "
                         "worst scroll frame %.1f ms, ratio of single runs %.2f-%.2f, of the medians %.2f "
                         "(%d runs; fastest %.1f ms, bare %.1f ms)\n",
                         e.nume, ecran.ms, gol.ms, ecran.kb, gol.kb, ecran.rss, gol.rss, ecran.scroll, minim, maxim,
                         ratioMediane, repeta, rapid(runde), rapid(rundeBare));
            std::printf("%s: first frame %.1f ms ratio %.2f scroll %s ms memory %.1f MB keystroke %s ms: %s\n",
                        e.nume, rapid(runde), ratio, qPrintable(scroll), ecran.kb / 1024.0, qPrintable(tasta),
                        qPrintable(verdict(ratio)));
            std::fflush(stdout);
        }
        std::printf("lists: %d screens, worst ratio %.2f, %lld over budget%s%s\n", numar, cel,
                    static_cast<long long>(depasite.size()), depasite.isEmpty() ? "" : ": ",
                    qPrintable(depasite.join(u", "_s)));
        return 0;
    }

    const QString nume = args.at(iEcran + 1);
    for (const EcranBench &e : ecrane()) {
        if (QString::fromUtf8(e.nume) != nume)
            continue;
        startup::applyTheme(app);
        // The icon face is read at the client's first icon, long before any list opens: not
        // a list's cost. It is read once for each pixel size, and the bars, cards and buttons
        // of any screen shown before have drawn the kit's usual sizes.
        for (const int marime : {16, 18, 20, 22, 24})
            [[maybe_unused]] const QPixmap icon = kit::pixmapPictograma(u"check"_s, Qt::black, marime);
        incalzesteLiterele();
        QTemporaryDir dir;
        platform::setAppSettingsFile(dir.filePath(u"veridan3.ini"_s));
        platform::appSettings().setValue(u"server_base_url"_s, adresa);
        const bool intrat = e.intra ? asteapta(e.intra())
                                    : asteapta(authProvider().loginDirect(QString::fromUtf8(e.utilizator),
                                                                          u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                                          e.mod));
        if (!intrat)
            return 2;
        if (e.pregateste && !asteapta(e.pregateste()))
            return 3;
        return masoara(e, args.contains(u"--bare"_s));
    }
    return 1;
}
