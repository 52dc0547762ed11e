#pragma once

#include "platform/system/desktop_opener.h"

#include <QList>
#include <QUrl>

// The system's opener replaced for as long as it lives: it records what was handed over (a
// file, or the folder that "Arată în folder" opens) and answers as `reuseste` says, so that a
// test sees a file that no program opens. Nothing is launched.
namespace test_fixture {

struct DeschizatorProba
{
    QList<QUrl> deschise;
    bool reuseste = true;

    DeschizatorProba()
    {
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            deschise.append(url);
            return reuseste;
        });
    }
    ~DeschizatorProba() { platform::setUrlOpenerForTests({}); }
    Q_DISABLE_COPY_MOVE(DeschizatorProba)
};

} // namespace test_fixture
