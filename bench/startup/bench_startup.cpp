// Start-up benchmark: from process start to the first painted frame of the root view,
// and the resident memory then. Runs itself as a child process several times, offscreen,
// each of our runs beside one of a bare Qt Widgets window (the peer), and prints the ratios.
// Goals: first frame at most 2x the bare window's, resident memory at most 1.5x.
//
//     QT_QPA_PLATFORM=offscreen build/release/bench/startup/bench_startup [runs]

#include "app/main_window.h"
#include "app/startup.h"
#include "app/veridan3_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <algorithm>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's own start time.
double sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return (now - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const double pages = statm.readAll().split(' ').value(1).toDouble();
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, watched, [] {
                QTextStream(stdout) << sinceProcessStart() << ' ' << residentMegabytes() << Qt::endl;
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

int once(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startup::prepareProcess(app);
    auto *root = new Veridan3App;
    FirstPaint watcher;
    root->installEventFilter(&watcher);
    MainWindow window(root);
    window.show();
    return app.exec();
}

// The peer: a bare window of the same size, nothing of ours loaded.
int bare(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.resize(800, 600); // our main window's smallest size
    window.show();
    return app.exec();
}

struct Samples
{
    QList<double> times, memory;

    // Timed from here, from the start of the child to the line it prints at its first frame:
    // the kernel's own start time counts in 10 ms ticks, too coarse beside a bare window.
    void run(const QString &mode)
    {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {mode});
        const bool printed = child.waitForReadyRead(20000);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (!printed || !child.waitForFinished(20000)) {
            child.kill();
            child.waitForFinished();
            return;
        }
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 2) {
            times << elapsed;
            memory << parts[1].toDouble();
        }
    }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return once(argc, argv);

    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return bare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    Samples ours, peer;
    for (int i = 0; i < runs; ++i) {
        ours.run(QStringLiteral("--once"));
        peer.run(QStringLiteral("--bare"));
    }
    if (ours.times.isEmpty() || peer.times.isEmpty()) {
        QTextStream(stderr) << "no run finished\n";
        return 1;
    }
    const double ourTime = median(ours.times), peerTime = median(peer.times);
    const double ourMemory = median(ours.memory), peerMemory = median(peer.memory);
    QTextStream out(stdout);
    out << "runs: " << ours.times.size() << " ours, " << peer.times.size() << " bare window\n"
        << "first frame (ms): ours median " << ourTime << ", bare "
        << peerTime << ", ratio " << ourTime / peerTime << "x  (goal <= 2)\n"
        << "resident (MB): ours median " << ourMemory << ", bare " << peerMemory << ", ratio "
        << ourMemory / peerMemory << "x  (goal <= 1.5)\n";
    return 0;
}
