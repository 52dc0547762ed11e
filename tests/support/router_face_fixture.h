#pragma once

#include "support/demo_fixture.h"

#include <QStackedWidget>

#include <memory>

// The main window's router face over the stand-in, with an in-memory credential store.
// A member of the test class; `open` in initTestCase, `close` in cleanupTestCase, and
// `reset` in init signs out and returns to the sign-in screen.
struct RouterFaceFixture
{
    DemoFixture demo;   // before anything touches ApiService::instance()
    std::unique_ptr<QStackedWidget> face;

    bool open(QSize size);
    void close();
    void reset();
    QWidget *top() const { return face->currentWidget(); }
};
