#include "support/test_registry.h"

#include <cstdio>
#include <map>
#include <string>

namespace veridan_test {
namespace {

std::map<std::string, Runner> &registry()
{
    static std::map<std::string, Runner> tests;
    return tests;
}

} // namespace

QString testName(const char *file)
{
    QString path = QString::fromLocal8Bit(file);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype inside = path.lastIndexOf(QLatin1String("/tests/"));
    if (inside >= 0)
        path = path.mid(inside + 7);
    else if (path.startsWith(QLatin1String("tests/")))
        path = path.mid(6);
    if (path.endsWith(QLatin1String(".cpp")))
        path.chop(4);
    path.replace(QLatin1Char('/'), QLatin1Char('_'));
    return path;
}

bool registerTest(const char *file, Runner run)
{
    const std::string name = testName(file).toStdString();
    if (!registry().emplace(name, run).second) {
        std::fprintf(stderr, "two test files are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

} // namespace veridan_test

int main(int argc, char *argv[])
{
    const auto &tests = veridan_test::registry();
    if (argc >= 2) {
        const auto found = tests.find(argv[1]);
        if (found != tests.end()) {
            // The test sees the program name followed by the remaining options.
            argv[1] = argv[0];
            return found->second(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test options]\ntests:\n", argv[0]);
    for (const auto &[name, run] : tests)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
