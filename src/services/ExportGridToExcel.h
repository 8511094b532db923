#pragma once

#include <QString>

#include <optional>

namespace plat {
class GridStore;
}

// Hands a grid to the program's one export window: the subtitle (its Tag) only when given, before
// Config with the sheet name and title, then shows it modeless; the calling window stays usable.
void ExportGridToExcel(plat::GridStore &grid, const QString &sheetName, const QString &title,
    const std::optional<QString> &subtitle = std::nullopt);
