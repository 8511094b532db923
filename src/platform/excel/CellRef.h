#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace xlsx {

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

/// One cell of a sheet, rows and columns counted from 1 (A1 is row 1, column 1).
struct CellRef
{
    int row = 0;
    int col = 0;

    bool isValid() const { return row >= 1 && row <= MaxRows && col >= 1 && col <= MaxCols; }
    QString toA1() const;

    /// "B7", "$B$7" → row 7, column 2; nothing for any other text.
    static std::optional<CellRef> fromA1(QStringView text);
    /// 1 → "A", 27 → "AA"; "" outside 1..MaxCols.
    static QString columnName(int col);
    /// "A" → 1, "AB" → 28 (case-insensitive); 0 when the text is no column name.
    static int columnNumber(QStringView letters);

    friend bool operator==(const CellRef &, const CellRef &) = default;
};

} // namespace xlsx
