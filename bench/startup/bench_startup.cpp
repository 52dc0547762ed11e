// Start-up benchmark: from process start to the first painted frame of the root view,
// and the resident memory then. Runs itself as a child process several times, offscreen.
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

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return once(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QList<double> times, memory;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        if (!child.waitForFinished(20000)) {
            child.kill();
            continue;
        }
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 2) {
            times << parts[0].toDouble();
            memory << parts[1].toDouble();
        }
    }
    if (times.isEmpty()) {
        QTextStream(stderr) << "no run finished\n";
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::sort(memory.begin(), memory.end());
    QTextStream out(stdout);
    out << "runs: " << times.size() << "\n"
        << "first frame (ms): median " << times[times.size() / 2] << ", min " << times.first() << ", max "
        << times.last() << "  (goal < 300)\n"
        << "resident (MB): median " << memory[memory.size() / 2] << ", max " << memory.last() << "  (goal < 80)\n";
    return 0;
}
