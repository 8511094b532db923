/*
 * Converts between row and column numbers and A1 names in bijective base 26, where A is 1, Z is 26
 * and there is no zero digit.
 */
#include "platform/excel/CellRef.h"

namespace xlsx {

QString CellRef::toA1() const
{
    if (!isValid())
        return {};
    return columnName(col) + QString::number(row);
}

QString CellRef::columnName(int col)
{
    if (col < 1 || col > MaxCols)
        return {};
    QString letters;
    while (col > 0) {
        // Subtracting one before each step is what maps 26 to "Z" and 27 to "AA". For 27 the first
        // step gives rem 0 and col 1, and the second gives rem 0 and col 0.
        const int rem = (col - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return letters;
}

int CellRef::columnNumber(QStringView letters)
{
    // Three letters reach XFD (16384), and longer text is refused before the sum can grow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int col = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        col = col * 26 + (u - u'A' + 1);
    }
    return col <= MaxCols ? col : 0;
}

std::optional<CellRef> CellRef::fromA1(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    const qsizetype letterStart = i;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    const int col = columnNumber(text.mid(letterStart, i - letterStart));
    if (col == 0)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    const qsizetype digitStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    // The whole text must be used up, with at least one digit, no leading zero and at most seven
    // digits; isValid then checks the row against MaxRows.
    if (i != n || digitStart == n || text[digitStart] == u'0' || n - digitStart > 7)
        return std::nullopt;
    const int row = text.mid(digitStart).toInt();
    CellRef ref { row, col };
    if (!ref.isValid())
        return std::nullopt;
    return ref;
}

} // namespace xlsx
