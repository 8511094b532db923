#pragma once

#include "platform/excel/CellRange.h"
#include "platform/excel/CellRef.h"
#include "platform/excel/XmlPart.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xlsx {

class SharedStrings;
class StyleSheet;

enum class CellKind
{
    Empty,
    Number,
    Text,
    Boolean,
    Error
};

/// One worksheet of a workbook, edited in place: everything the sheet holds that is not touched here
/// (views, page setup, drawings, formulas elsewhere) is written back as it was.
///
/// Alignment codes are the spreadsheet's own: horizontal 1 general, 2 left, 3 centre, 4 right, 5 fill,
/// 6 justify, 7 centre across selection; vertical 1 top, 2 centre, 3 bottom, 4 justify, 5 distributed.
/// Every refused request (a range outside the sheet, an unknown code, a width out of range) is a
/// plat::PlatformError with a description the user can read.
class Worksheet
{
public:
    Worksheet(const QByteArray &data, const QString &partName, StyleSheet &styles, SharedStrings &strings);
    Worksheet(const Worksheet &) = delete;
    Worksheet &operator=(const Worksheet &) = delete;

    static QByteArray newPart(bool selected);
    /// The range an A1 text names ("A1:AA1", "A:AB", "9:9"); a PlatformError when it names none.
    static CellRange range(QStringView a1);

    bool isDirty() const { return m_part.isDirty(); }
    QByteArray save();
    /// True once a formula cell was cleared or overwritten, so the workbook's calculation chain is stale.
    bool removedFormulas() const { return m_removedFormulas; }
    /// Removes the results the file keeps beside its formulas, so that no reader shows a result computed
    /// from values that have changed since; the formulas stay. True when a result was removed.
    bool dropFormulaResults();
    void setTabSelected(bool selected);
    bool isTabSelected() const;

    /// The smallest block holding every cell that has a value or a format, merged areas included.
    std::optional<CellRange> usedRange() const;
    /// Removes values, formats and merges of the range.
    void clear(const CellRange &range);

    /// An empty text empties the cell and keeps its format.
    void setText(const CellRef &ref, const QString &text);
    void setNumber(const CellRef &ref, double value);
    CellKind kind(const CellRef &ref) const;
    /// The stored value as text (a number in its shortest form, TRUE/FALSE for a Boolean).
    QString text(const CellRef &ref) const;
    std::optional<double> number(const CellRef &ref) const;

    void setNumberFormat(const CellRange &range, const QString &code);
    /// The range becomes one cell showing the top-left value; the other values are emptied. A merged area
    /// that the range cuts into is taken into the new one.
    void merge(const CellRange &range);
    void setHAlign(const CellRange &range, int code);
    void setVAlign(const CellRange &range, int code);
    /// Thin continuous lines on every edge of every cell of the range.
    void setBorders(const CellRange &range);
    /// Rows of the range that the spreadsheet sizes itself are made high enough for the font.
    void setFontSize(const CellRange &range, double points);
    /// Width in the spreadsheet's character units (0 hides the column, at most 255).
    void setColumnWidth(int col, double chars);
    /// Widens the column so that the value of every cell of rows first to last shows whole in the cell's
    /// font and number format, with a little room beside it; a value too wide for its cell would show as
    /// "###". Cells merged across columns do not count. A column is never made narrower nor wider than 255.
    void widenToShownValues(int col, int firstRow, int lastRow);

    std::vector<CellRange> merges() const { return m_merges; }
    QString numberFormat(const CellRef &ref) const;
    /// The value as the spreadsheet shows it: a number in the cell's number format, a text as it is.
    QString shownText(const CellRef &ref) const;
    /// The width in character units the cell's shown value needs in the cell's font, room beside it included.
    double shownWidth(const CellRef &ref) const;
    int hAlign(const CellRef &ref) const;
    int vAlign(const CellRef &ref) const;
    bool hasBorders(const CellRef &ref) const;
    double fontSize(const CellRef &ref) const;
    double columnWidth(int col) const;
    /// Height of a row in points: its own, or the sheet's default.
    double rowHeight(int row) const;
    /// The height the spreadsheet gives a row for one line at a font size.
    static double rowHeightFor(double points);

private:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    struct Row
    {
        pugi::xml_node node;
        std::map<int, pugi::xml_node> cells;
    };

    pugi::xml_node ensureChild(const char *local);
    Row *row(int r, bool create);
    pugi::xml_node cell(int r, int c, bool create);
    pugi::xml_node findCell(int r, int c) const;
    int inheritedStyle(int r, int c) const;
    int effectiveStyle(int r, int c) const;
    void clearValue(pugi::xml_node c);
    template <typename Derive> void applyStyle(const CellRange &range, Derive derive);
    int columnStyle(int c) const;
    int maxDigitWidth() const;
    double fileWidth(double chars) const;
    double defaultRowHeight() const;
    void fitRowHeights(const CellRange &range, double points);
    void writeCols();
    void writeMerges();
    void checkRange(const CellRange &range) const;
    static void checkRef(const CellRef &ref);

    XmlPart m_part;
    StyleSheet &m_styles;
    SharedStrings &m_strings;
    pugi::xml_node m_sheetData;
    std::map<int, Row> m_rows;
    std::map<int, Attributes> m_cols; // one entry per column that has a <col> record
    std::vector<CellRange> m_merges;
    bool m_colsDirty = false;
    bool m_mergesDirty = false;
    bool m_removedFormulas = false;
};

} // namespace xlsx
