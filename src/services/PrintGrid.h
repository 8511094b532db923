#pragma once

#include <QString>

class QWidget;

namespace plat {
class GridStore;
class PrinterSurface;
} // namespace plat

// Prints the whole grid as paginated, boxed pages: the page header with the heading row (row 0), the
// table rows 1 .. Rows − 1 in the grid's column widths centred on the page, runs of equal texts of
// merging columns as one box, and the footer with the print date, the optional signature line and
// "第n页 共m页". The last skipCols columns are left out. scaleMode is the printer's unit for the job;
// callers pass their window's. Returns after the document has been ended, or at once when the user
// answers Yes to the paper-width question or the page is too short for the table.
void PrintGrid(plat::PrinterSurface &printer, const plat::GridStore &grid, int scaleMode, const QString &title,
    const QString &subtitle, bool withSignature, int skipCols);

// The same on the printer the user picks in the print dialog; nothing happens when it is cancelled.
void PrintGrid(QWidget *parent, const plat::GridStore &grid, int scaleMode, const QString &title,
    const QString &subtitle, bool withSignature, int skipCols);
