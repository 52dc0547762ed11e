#pragma once

#include <QString>

#include <chrono>

namespace platform {

// Removes the plain files directly in `folder` last changed longer ago than `age`; folders
// and links are left alone. Gives how many went.
int removeFilesOlderThan(const QString &folder, std::chrono::seconds age);

} // namespace platform
