#pragma once

#include <QString>

namespace plat {
class GridStore;
class PrinterSurface;
} // namespace plat

// The fixed frame of every page the grid printer produces. Positions are in the printer's current unit.

// Estimated height of the page header without its heading row. Leaves the table font set with a
// subtitle, "宋体" 16 regular without.
double PrintHeaderHeight(plat::PrinterSurface &printer, bool hasSubtitle, const QString &fontName, double fontSize);

// Estimated height of the page footer: two lines of the table font, three with the signature line.
double PrintFooterHeight(plat::PrinterSurface &printer, bool withSignature, const QString &fontName, double fontSize);

// Company line, title, optional subtitle and the boxed heading row (row 0 of the printed columns
// 0 .. Cols − skipCols − 1, from x = left). Returns the y under the heading row.
double PrintPageHeader(plat::PrinterSurface &printer, const QString &title, const QString &subtitle,
    const QString &fontName, double fontSize, const plat::GridStore &grid, int skipCols, double left);

// The rule under the table's last row at y, the print date and the optional signature line one line
// below it, and the page text at the bottom of the page. Prints in the current font.
void PrintPageFooter(plat::PrinterSurface &printer, double tableWidth, double left, bool withSignature, int pageNo,
    int pageCount, double y);
