#pragma once

#include <QString>

namespace platform {

// The downloads folder only when a probe file (".wt_" and the time in ms, holding "x") can be
// written and removed there, else the documents folder; `inDownloads` tells which one it is.
QString probedDownloadsOrDocumentsFolder(bool *inDownloads = nullptr);

} // namespace platform
