#pragma once

#include "support/demo_fixture.h"

// `await` for tasks without a result.
inline QCoro::Task<bool> finishedTask(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

inline void awaitVoid(QCoro::Task<> &&task)
{
    await(finishedTask(std::move(task)));
}
