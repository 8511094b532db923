#pragma once

#include <QString>

namespace plat {
class GridStore;
}

namespace monthly {

// What the report's workbook heading reads: the run's month and items, the window's title and number.
struct MonthlyWorkbookRequest
{
    QString path;
    QString reportMonth; // "YYYYMM": the sheet is this followed by "实收"
    QString title; // A1
    QString itemNames; // A3, the ticked items joined by "、"
    QString tableNumber; // Z4, the collections table number
    QString groupingCaption; // B6; empty writes nothing there
};

// The monthly report's collections sheet: the eight-row heading, grid rows 3 onwards (columns 0 to 27,
// as texts) from row 9, the legend row and the sign-off row. The sheet is found by its exact name or
// added after the last one, its used block cleared; other sheets stay as they are. The workbook is
// saved once at the end, so any refusal (plat::PlatformError) leaves the file as it was.
class MonthlyWorkbook
{
public:
    static QString sheetName(const QString &reportMonth);
    static void write(const plat::GridStore &report, const MonthlyWorkbookRequest &request);
};

} // namespace monthly
