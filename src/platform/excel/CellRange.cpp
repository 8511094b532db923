/*
 * Builds and parses rectangles of cells, whole-row spans and whole-column spans, always putting
 * the corners in order so that first never exceeds last. The general constructor checks both
 * corners against the sheet limits and sets m_valid only when both pass. rows() and columns()
 * widen the range to the full sheet width or height and then record the kind, which toA1() uses to
 * choose its notation. parse() tries the cell form first, then column letters, then row numbers.
 */
#include "platform/excel/CellRange.h"

#include <utility>

namespace xlsx {

CellRange::CellRange(int firstRow, int firstCol, int lastRow, int lastCol)
{
    // Corners may come in any order: (5,3,2,1) becomes rows 2..5 and columns 1..3.
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstCol > lastCol)
        std::swap(firstCol, lastCol);
    // On failure every field keeps its default, so an invalid range compares equal to a
    // default-constructed one.
    if (!CellRef { firstRow, firstCol }.isValid() || !CellRef { lastRow, lastCol }.isValid())
        return;
    m_valid = true;
    m_firstRow = firstRow;
    m_firstCol = firstCol;
    m_lastRow = lastRow;
    m_lastCol = lastCol;
}

CellRange::CellRange(const CellRef &a, const CellRef &b)
    : CellRange(a.row, a.col, b.row, b.col)
{
}

CellRange CellRange::rows(int first, int last)
{
    CellRange r(first, 1, last, MaxCols);
    // The kind is set only on a valid range, so all invalid ranges stay equal to each other.
    if (r.m_valid)
        r.m_kind = Kind::Rows;
    return r;
}

CellRange CellRange::columns(int first, int last)
{
    CellRange r(1, first, MaxRows, last);
    if (r.m_valid)
        r.m_kind = Kind::Columns;
    return r;
}

namespace {

    QStringView stripDollar(QStringView s) { return s.startsWith(u'$') ? s.mid(1) : s; }

    int rowNumber(QStringView s)
    {
        s = stripDollar(s);
        // Empty text, a leading zero and more than seven digits are refused before toInt runs.
        // Seven digits already exceed MaxRows, so the conversion cannot overflow.
        if (s.isEmpty() || s.size() > 7 || s[0] == u'0')
            return 0;
        for (QChar ch : s) {
            if (ch < u'0' || ch > u'9')
                return 0;
        }
        const int row = s.toInt();
        return row <= MaxRows ? row : 0;
    }

} // namespace

CellRange CellRange::parse(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const QStringView a = colon < 0 ? text : text.left(colon);
    // Without a colon both corners come from the same text, so "B2" parses as the range B2:B2.
    const QStringView b = colon < 0 ? text : text.mid(colon + 1);
    if (auto ra = CellRef::fromA1(a)) {
        if (auto rb = CellRef::fromA1(b))
            return CellRange(*ra, *rb);
        return {};
    }
    // A failed cell form is retried as letters or digits only when there is a colon, so "A" alone
    // is invalid while "A:B" gives columns.
    if (colon < 0)
        return {};
    if (const int ca = CellRef::columnNumber(stripDollar(a))) {
        if (const int cb = CellRef::columnNumber(stripDollar(b)))
            return columns(ca, cb);
        return {};
    }
    const int ra = rowNumber(a);
    const int rb = rowNumber(b);
    if (ra && rb)
        return rows(ra, rb);
    return {};
}

bool CellRange::contains(int row, int col) const
{
    return m_valid && row >= m_firstRow && row <= m_lastRow && col >= m_firstCol && col <= m_lastCol;
}

bool CellRange::intersects(const CellRange &other) const
{
    return m_valid && other.m_valid && m_firstRow <= other.m_lastRow && other.m_firstRow <= m_lastRow
        && m_firstCol <= other.m_lastCol && other.m_firstCol <= m_lastCol;
}

QString CellRange::toA1() const
{
    if (!m_valid)
        return {};
    switch (m_kind) {
    case Kind::Rows:
        return QString::number(m_firstRow) + u':' + QString::number(m_lastRow);
    case Kind::Columns:
        return CellRef::columnName(m_firstCol) + u':' + CellRef::columnName(m_lastCol);
    case Kind::Cells:
        break;
    }
    const QString first = CellRef { m_firstRow, m_firstCol }.toA1();
    if (isSingleCell())
        return first;
    return first + u':' + CellRef { m_lastRow, m_lastCol }.toA1();
}

} // namespace xlsx
