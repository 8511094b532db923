#pragma once

#include "platform/excel/CellRef.h"

#include <QString>
#include <QStringView>

namespace xlsx {

/// A rectangle of cells, or whole rows, or whole columns. Rows and columns are counted from 1.
/// Formats set on whole rows or columns also become the defaults for cells written there later.
class CellRange
{
public:
    enum class Kind
    {
        Cells,
        Rows,
        Columns
    };

    CellRange() = default; // invalid
    /// The block between two corners, in either order; invalid when a corner lies outside the sheet.
    CellRange(int firstRow, int firstCol, int lastRow, int lastCol);
    CellRange(const CellRef &a, const CellRef &b);

    static CellRange cell(int row, int col) { return CellRange(row, col, row, col); }
    static CellRange rows(int first, int last);
    static CellRange columns(int first, int last);
    /// "A1", "A1:C3", "A:AB", "1:4" (with or without "$"); invalid for anything else.
    static CellRange parse(QStringView text);

    bool isValid() const { return m_valid; }
    Kind kind() const { return m_kind; }
    int firstRow() const { return m_firstRow; }
    int firstCol() const { return m_firstCol; }
    int lastRow() const { return m_lastRow; }
    int lastCol() const { return m_lastCol; }
    int rowCount() const { return m_valid ? m_lastRow - m_firstRow + 1 : 0; }
    int colCount() const { return m_valid ? m_lastCol - m_firstCol + 1 : 0; }
    CellRef topLeft() const { return { m_firstRow, m_firstCol }; }
    bool isSingleCell() const { return m_valid && m_firstRow == m_lastRow && m_firstCol == m_lastCol; }

    bool contains(int row, int col) const;
    bool intersects(const CellRange &other) const;
    /// "A1:C3", "B2" for one cell, "A:AB" or "1:4" for whole columns or rows.
    QString toA1() const;

    friend bool operator==(const CellRange &, const CellRange &) = default;

private:
    bool m_valid = false;
    Kind m_kind = Kind::Cells;
    int m_firstRow = 0;
    int m_firstCol = 0;
    int m_lastRow = 0;
    int m_lastCol = 0;
};

} // namespace xlsx
