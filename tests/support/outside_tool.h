#pragma once

// Outside programs that some tests read their results with (poppler's pdfinfo, pdftotext and
// pdffonts, openssl, osslsigncode). A missing program skips the test, except under CI=true,
// where scripts/setup installs them all and a missing one is a failure. A program that is
// there and fails (cannot start, times out, exits with an error) fails the test.
//
//     const outside_tool::Result r = outside_tool::run(u"pdftotext"_s, {u"-"_s, u"-"_s}, pdf);
//     VERIDAN_CHECK_TOOL(r);
//     QVERIFY(QString::fromUtf8(r.out).contains(...));

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace outside_tool {

struct Result
{
    QString tool;
    bool missing = false;
    QString error; // empty when the program ran and succeeded
    QByteArray out;
};

inline bool requiredByCi()
{
    return qEnvironmentVariable("CI").compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

inline Result run(const QString &tool, const QStringList &args, const QByteArray &input = {}, int timeoutMs = 60000)
{
    Result r;
    r.tool = tool;
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        r.missing = true;
        r.error = tool + QStringLiteral(" is not installed");
        return r;
    }
    QProcess p;
    p.start(tool, args);
    if (!p.waitForStarted(timeoutMs)) {
        r.error = tool + QStringLiteral(" did not start: ") + p.errorString();
        return r;
    }
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.error = tool + QStringLiteral(" did not finish in time");
        return r;
    }
    r.out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        r.error = tool + QStringLiteral(" failed (exit %1): ").arg(p.exitCode())
                  + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace outside_tool

// In a test function, before reading `result.out`: skips when the program is missing (a
// failure under CI=true), fails when it ran and failed.
#define VERIDAN_CHECK_TOOL(result)                                                                   \
    do {                                                                                             \
        const outside_tool::Result &veridanToolResult_ = (result);                                   \
        if (veridanToolResult_.missing) {                                                            \
            if (outside_tool::requiredByCi())                                                        \
                QFAIL(qPrintable(veridanToolResult_.error + QStringLiteral(" (CI=true needs it)"))); \
            QSKIP(qPrintable(veridanToolResult_.error));                                             \
        }                                                                                            \
        QVERIFY2(veridanToolResult_.error.isEmpty(), qPrintable(veridanToolResult_.error));          \
    } while (false)

// In a test function: runs the program (as `outside_tool::run`), checks it as above and
// declares `var` with its standard output as UTF-8 text.
#define VERIDAN_TOOL_TEXT(var, ...)                                            \
    const outside_tool::Result var##ToolRun_ = outside_tool::run(__VA_ARGS__); \
    VERIDAN_CHECK_TOOL(var##ToolRun_);                                         \
    const QString var = QString::fromUtf8(var##ToolRun_.out)
