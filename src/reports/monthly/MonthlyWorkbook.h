#pragma once

#include <QString>

#include <optional>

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

// A figure cell as the workbook stores it: the number and the one format that shows the grid's text.
struct WorkbookFigure
{
    double value = 0;
    QString format; // "0.00" for an amount, "0.00%" for a rate (the value then its fraction)
};

// The monthly report's collections sheet: the eight-row heading, grid rows 3 onwards (columns 0 to 27)
// from row 9, the legend row and the sign-off row. The figures of columns 2 to 27 are numbers, so that
// the spreadsheet sums them; every other text (row names, "—") stays a text. Column B is 16 characters
// wide and a figure column 7.5, or as wide as its widest caption, row name or figure from row 6 needs
// (cells merged across columns aside). The sheet is found by its exact name or added after the last
// one, its used block cleared; other sheets stay as they are. The workbook is saved once at the end, so
// any refusal (plat::PlatformError) leaves the file as it was.
class MonthlyWorkbook
{
public:
    static QString sheetName(const QString &reportMonth);
    static void write(const plat::GridStore &report, const MonthlyWorkbookRequest &request);

    // The number a figure text stands for when its format shows exactly that text again: an amount
    // "-1234.50" or a rate "92.59%", two decimals, no leading zero, no "-0.00"; none for anything else.
    static std::optional<WorkbookFigure> figure(const QString &text);
};

} // namespace monthly
