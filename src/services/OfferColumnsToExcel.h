#pragma once

#include <QString>

namespace plat {
class GridStore;
}

// Hands a grid to the export window with a column chooser filled here: every column of the source with
// its row-0 header, header alignment and width, all marked; then the title, the sheet name and the
// subtitle (the window's Tag), and shows the window modal. Returns when the window is closed. The
// source's texts are read when OK is pressed.
void OfferColumnsToExcel(
    plat::GridStore &source, const QString &title, const QString &sheetName, const QString &subtitle);
