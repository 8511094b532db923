#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace plat {
class GridStore;
}

// What the export window hands to the sheet writer, read from its boxes when OK is pressed.
struct ExcelSheetRequest
{
    QString path;
    QString title; // A1
    QString subtitle; // A2, the export window's Tag
    QString sheetName;
    QDate today; // A3 "打印日期：yyyy年MM月dd日"
    std::vector<int> columns; // the source columns to write, in source order
};

// Writes the chosen columns of a grid into one sheet of a workbook under the three-line heading: the
// sheet is found by its exact name or added after the last, its former block is cleared, and the
// workbook is saved as a whole. A sheet column is as wide as its grid column (width / 100), wider where a
// value in its number format needs more. Any refusal is a plat::PlatformError and leaves the file as it was.
class ExcelSheetWriter
{
public:
    static void write(const plat::GridStore &grid, const ExcelSheetRequest &request);

    // The number a cell text stands for in a numeric column: a plain decimal number, optionally signed,
    // with an exponent, blanks around allowed; none for any other text and for more significant digits
    // than a spreadsheet number keeps (15), so long codes stay texts.
    static std::optional<double> numberOf(const QString &text);
};
