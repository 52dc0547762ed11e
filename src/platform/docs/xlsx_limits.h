#pragma once

namespace platform {

// The largest sheet a workbook can hold.
constexpr int kXlsxMaxRows = 1048576;
constexpr int kXlsxMaxColumns = 16384;

} // namespace platform
