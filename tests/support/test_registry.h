#pragma once

// Several test files share one executable: QTEST_MAIN and QTEST_GUILESS_MAIN register the
// file's test class under its path instead of defining `main`, and the executable's main
// (test_main.cpp) runs the one named on its command line. This header comes in with the
// tests' precompiled header, after <QtTest>, so test files keep the ordinary macros.
#include <QTest>

namespace veridan_test {

using Runner = int (*)(int argc, char *argv[]);

// `file` is the test's __FILE__; its name is its path below tests/ with "_" for "/"
// and without ".cpp" (tests/core/tst_x.cpp is "core_tst_x"), as ctest calls it.
bool registerTest(const char *file, Runner run);
QString testName(const char *file);

} // namespace veridan_test

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN

#define VERIDAN_TEST_ENTRY(TestObject, ...) \
    namespace { \
    int veridanTestRun_##TestObject(int argc, char *argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    const bool veridanTestRegistered_##TestObject = veridan_test::registerTest(__FILE__, &veridanTestRun_##TestObject); \
    }

#define QTEST_MAIN(TestObject) VERIDAN_TEST_ENTRY(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject) VERIDAN_TEST_ENTRY(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
