#pragma once

#include "platform/grid/ChunkedVector.h"
#include "platform/ui/VbColor.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>
#include <vector>

namespace plat {

class TextMeasurer;

// Alignment codes of ColAlignment, FixedAlignment and CellAlignment.
namespace align {
    constexpr int LeftTop = 0;
    constexpr int LeftCenter = 1;
    constexpr int LeftBottom = 2;
    constexpr int CenterTop = 3;
    constexpr int CenterCenter = 4;
    constexpr int CenterBottom = 5;
    constexpr int RightTop = 6;
    constexpr int RightCenter = 7;
    constexpr int RightBottom = 8;
    constexpr int General = 9; // numeric text right, other text left, centred vertically
} // namespace align

// MergeCells modes.
namespace merge {
    constexpr int Never = 0;
    constexpr int Free = 1;
    constexpr int RestrictRows = 2; // a cell joins its row neighbour only where the merging row above joins too
    constexpr int RestrictColumns
        = 3; // a cell joins the cell below only where the merging column to its left joins too
    constexpr int RestrictAll = 4;
} // namespace merge

// FillStyle: what current-cell formatting and Text touch.
namespace fillstyle {
    constexpr int Single = 0; // the current cell only
    constexpr int Repeat = 1; // every cell from (Row, Col) to (RowSel, ColSel)
} // namespace fillstyle

// Whether a text reads as a figure (an amount, a rate, a row number, a date): digits and number marks
// only. A grid never shortens a figure to fit: a cut figure would read as another value.
bool isFigureText(const QString &text);

// A block of cells, bounds inclusive.
struct GridArea
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    int rowCount() const { return bottom - top + 1; }
    int colCount() const { return right - left + 1; }
    bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
    bool operator==(const GridArea &o) const = default;
};

// The formatting a cell carries of its own; unset parts fall back to the grid's.
struct GridCellFormat
{
    VbColor backColor = 0;
    VbColor foreColor = 0;
    bool hasBackColor = false;
    bool hasForeColor = false;
    bool bold = false;
    qint8 alignment = -1; // -1: the column's alignment (FixedAlignment for fixed cells)
    qint8 pictureAlignment = 0; // alignment code of the picture inside the cell
    int picture = 0; // 0: no picture, else an id of picture()

    bool operator==(const GridCellFormat &o) const = default;
};

/**
 * The cell store of a flex grid: dimensions, texts, per-cell formatting, column widths and row heights
 * in twips, alignment codes, merging, the current cell and selection, and the top row. Row and column
 * indexes count the fixed rows and columns (row 0 is the first header row). Reports, the exporter and
 * the printer use it without a window; GridWidget paints it.
 *
 * Property values out of range raise PlatformError (InvalidProperty), indexes out of range raise
 * PlatformError (SubscriptOutOfRange).
 */
class GridStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultColWidth = 960;
    static constexpr int DefaultRowHeight = 270;
    // Added to a FormatString field's text width.
    static constexpr int FormatPadding = 90;

    explicit GridStore(QObject *parent = nullptr);
    ~GridStore() override;

    // --- dimensions (2 rows, 2 columns, 1 fixed row and column when new) ---
    int rows() const { return m_rows; }
    // Growing adds empty, unformatted rows; shrinking drops rows with their texts and formats. Fixed rows
    // shrink with it. Negative counts are refused.
    void setRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    // At most Rows, else refused.
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // --- texts ---
    QString textMatrix(int r, int c) const;
    // The stored text itself, for passes over many cells; it stays valid until the grid changes.
    const QString &textRef(int r, int c) const
    {
        if (r < 0 || r >= m_rows || c < 0 || c >= m_cols)
            outOfRange();
        return m_texts[size_t(index(r, c))];
    }
    void setTextMatrix(int r, int c, const QString &text);
    void setTextMatrix(int r, int c, QString &&text);
    // Row r's texts from column firstCol on, one for each column (none beyond the last): one call for a
    // row of a fill. The texts are moved in, so the list's entries are left unspecified; it keeps its
    // room, to be cleared and filled again.
    void setRowTexts(int r, int firstCol, QList<QString> &texts);
    // The current cell's text; writing follows FillStyle.
    QString text() const;
    void setText(const QString &text);
    // Empties every cell's text, fixed cells included; rows, columns and formatting stay.
    void clear();
    // A new row at index (at the bottom when index < 0) whose cells take the tab-separated fields.
    void addItem(const QString &item, int index = -1);
    void removeItem(int index);

    // --- current cell and selection ---
    int row() const { return m_row; }
    int col() const { return m_col; }
    // Setting Row or Col collapses the selection onto the current cell.
    void setRow(int r);
    void setCol(int c);
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    void setRowSel(int r);
    void setColSel(int c);
    // The selected block, corners ordered.
    GridArea selection() const;
    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);

    // --- formatting of the current cell (writes follow FillStyle) ---
    // Reads return the colour the cell is painted with: its own when set, else the grid's.
    VbColor cellBackColor() const;
    void setCellBackColor(VbColor color);
    VbColor cellForeColor() const;
    void setCellForeColor(VbColor color);
    bool cellFontBold() const;
    void setCellFontBold(bool bold);
    // The cell's own code, or the column's (fixed alignment for fixed cells) when it has none.
    int cellAlignment() const;
    void setCellAlignment(int code);
    // A null image clears the picture. Pictures compare by identity (QImage::cacheKey).
    QImage cellPicture() const;
    void setCellPicture(const QImage &picture);
    int cellPictureAlignment() const;
    void setCellPictureAlignment(int code);

    // --- formatting of any cell (painter, printer, exporter) ---
    const GridCellFormat &cellFormat(int r, int c) const;
    VbColor cellBackColorAt(int r, int c) const;
    VbColor cellForeColorAt(int r, int c) const;
    bool cellFontBoldAt(int r, int c) const;
    // The alignment the cell is drawn with (never -1; may be General).
    int cellAlignmentAt(int r, int c) const;
    QImage cellPictureAt(int r, int c) const;
    QImage picture(int id) const;
    bool isFixedCell(int r, int c) const { return r < m_fixedRows || c < m_fixedCols; }

    // --- columns ---
    // Twips; 0 hides the column; -1 restores the default width.
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    // What the texts of frozen column c need, in twips: `least` it always gets (its figures, and for a
    // column of names its header), `wanted` it gets where the frozen columns fit (its names). One that holds
    // names, or no text at all (`names`), may give way below the width it had before the first such call,
    // down to its least; one of figures or row numbers keeps that width. `codes`, for a column of names
    // the window names as holding codes that identify its rows (contract numbers), is the width that
    // shows every code whole (-1: no codes). Setting its width otherwise forgets it. fitFrozenColumns applies them.
    void widenFrozen(int c, int least, int wanted, bool names, int codes = -1);
    // Gives each frozen column widened by widenFrozen its width. Where the frozen columns together fit
    // within two thirds of `viewWidth` twips (always when it is 0), each has the width it had, or what
    // it wants where wider. Where they do not but every text of theirs fits, every column keeps its
    // least, and a column without names the width it had; the columns without names then take what they
    // want, left to right, and the columns of names share the rest in proportion to what their texts
    // want, none above its width where they fit. Where some text must be cut, the columns without names
    // and the codes take their whole width first, left to right, as far as there is room; the columns
    // of names then share what is left by equal shares: each the same width, or what its texts want
    // where that is less, never below its least (for a column of codes, what its codes took). Run again
    // whenever the width the grid shows changes, so that a grid made narrower still leaves room to
    // scroll and one made wider gives the names back their room; a name left longer than its column is
    // shortened when painted.
    void fitFrozenColumns(int viewWidth);
    // Alignment of the cells below the fixed rows; General when new.
    int colAlignment(int c) const;
    void setColAlignment(int c, int code);
    // Alignment of the fixed cells of the column; LeftTop (0) when new, never General unless set.
    int fixedAlignment(int c) const;
    void setFixedAlignment(int c, int code);
    bool mergeCol(int c) const;
    void setMergeCol(int c, bool on);

    // --- rows ---
    // Twips, never below RowHeightMin except 0 (hidden row); -1 restores the default height.
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);
    int rowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    // Height of a row that was not given one: from the font, at least RowHeightMin.
    int defaultRowHeight() const;
    qint32 rowData(int r) const;
    void setRowData(int r, qint32 value);
    bool mergeRow(int r) const;
    void setMergeRow(int r, bool on);

    // --- merging ---
    int mergeCells() const { return m_mergeCells; }
    void setMergeCells(int mode);
    // The block shown as one cell with (r, c); a single cell when it joins nothing. Only equal, non-empty
    // texts join, and never across the edge between fixed and scrolling rows or columns. When a cell
    // could join both across (its row marked) and down (its column marked), the row wins: a cell that
    // joins a row neighbour joins nothing above or below.
    GridArea mergedArea(int r, int c) const;
    // Header-only merging: when on, cells below the fixed rows never join, whatever their marks.
    bool mergeFixedRowsOnly() const { return m_mergeFixedRowsOnly; }
    void setMergeFixedRowsOnly(bool on);

    // --- FormatString ---
    // "|" separates columns and sets Cols; each field's text (blanks kept) goes into row 0; a leading "<",
    // "^" or ">" sets ColAlignment 1, 4 or 7 and is not part of the text, no mark gives General; the
    // width is the field's text width plus FormatPadding. A trailing "|" adds an empty last column.
    void setFormatString(const QString &format, const TextMeasurer &measurer);
    // Measures with the grid's font.
    void setFormatString(const QString &format);
    QString formatString() const { return m_formatString; }

    // --- scrolling position (the widget keeps it within what fits) ---
    // First scrolling row shown below the fixed rows; FixedRows..Rows-1, else refused.
    int topRow() const { return m_topRow; }
    void setTopRow(int r);
    int leftCol() const { return m_leftCol; }
    void setLeftCol(int c);
    // The width in twips in which the widget that shows the grid shows its columns, asked of it when
    // read (so also of a grid hidden while it fills); 0 for a grid no widget shows or one not yet
    // placed. Only what widens columns reads it.
    int viewWidth() const { return m_viewWidth ? std::max(0, m_viewWidth()) : 0; }
    void setViewWidthSource(std::function<int()> source) { m_viewWidth = std::move(source); }

    // --- grid-wide look ---
    VbColor backColor() const { return m_backColor; }
    void setBackColor(VbColor c);
    VbColor foreColor() const { return m_foreColor; }
    void setForeColor(VbColor c);
    VbColor backColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(VbColor c);
    VbColor foreColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(VbColor c);
    VbColor backColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(VbColor c);
    VbColor backColorSel() const { return m_backColorSel; }
    void setBackColorSel(VbColor c);
    VbColor foreColorSel() const { return m_foreColorSel; }
    void setForeColorSel(VbColor c);
    VbColor gridColor() const { return m_gridColor; }
    void setGridColor(VbColor c);
    VbColor gridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(VbColor c);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);

    // --- change notification ---
    // Redraw False holds back repaints until it is set True again.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);
    // Nestable; see FillGuard.
    void beginBatch();
    void endBatch();
    bool notificationsHeld() const { return !m_redraw || m_batchDepth > 0; }
    // Grow whenever sizes or dimensions (layoutGeneration) or anything shown (contentGeneration) change.
    quint64 layoutGeneration() const { return m_layoutGeneration; }
    quint64 contentGeneration() const { return m_contentGeneration; }
    // Grows whenever a text or the count of rows, columns, fixed rows or fixed columns changes: whatever
    // lists the grid anew. The current cell, the selection, scrolling, sizes and formatting leave it, so
    // a holder of the grid can tell a new listing from a click or a wheel notch.
    quint64 dataGeneration() const { return m_dataGeneration; }

signals:
    // Something shown changed; emitted once per event-loop pass (or at the end of a batch).
    void changed();

private:
    [[noreturn]] static void outOfRange();
    void checkRow(int r) const;
    void checkCol(int c) const;
    void checkCurrent() const;
    qsizetype index(int r, int c) const { return qsizetype(r) * m_cols + c; }
    void touchContent();
    void touchLayout();
    void notify();
    void flushChanges();
    void invalidateMergeFlags();
    void clampPositions();
    int styleId(const GridCellFormat &f);
    template <typename Fn> void formatTargets(Fn &&apply);
    void setTextAt(int r, int c, const QString &text);
    bool hJoin(int r, int c) const; // cells (r, c) and (r, c + 1) join
    bool vJoin(int r, int c) const; // cells (r, c) and (r + 1, c) join
    bool inHRun(int r, int c) const;
    int mergeRowAbove(int r) const;
    int mergeColLeft(int c) const;
    void resizeRowVectors(int rows);

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    ChunkedVector<QString> m_texts; // row-major
    ChunkedVector<quint32> m_styles; // row-major ids into m_formats; 0 = unformatted
    QVector<GridCellFormat> m_formats;
    QVector<QImage> m_pictures; // id - 1
    // one entry per column
    std::vector<int> m_colWidths;
    struct FrozenNeed
    {
        int least = -1; // -1: not widened for its texts since its width was last set
        int base = -1; // the width it had before it was widened
        int wanted = -1; // what its texts want
        int codes = -1; // what its codes want whole; -1: it holds no codes
        bool names = false;
    };
    std::vector<FrozenNeed> m_frozenNeeds;
    std::vector<qint8> m_colAlign;
    std::vector<qint8> m_fixedAlign;
    std::vector<char> m_mergeCol;
    // one entry per row
    std::vector<int> m_rowHeights; // -1: default
    std::vector<qint32> m_rowData;
    std::vector<char> m_mergeRow;

    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_fillStyle = fillstyle::Single;
    int m_topRow = 0;
    int m_leftCol = 0;
    std::function<int()> m_viewWidth;
    int m_mergeCells = merge::Never;
    bool m_mergeFixedRowsOnly = false;
    int m_rowHeightMin = 0;
    int m_fontRowHeight = DefaultRowHeight;
    QString m_formatString;

    VbColor m_backColor;
    VbColor m_foreColor;
    VbColor m_backColorFixed;
    VbColor m_foreColorFixed;
    VbColor m_backColorBkg;
    VbColor m_backColorSel;
    VbColor m_foreColorSel;
    VbColor m_gridColor;
    VbColor m_gridColorFixed;
    bool m_wordWrap = false;
    QFont m_font;

    bool m_redraw = true;
    int m_batchDepth = 0;
    bool m_notifyPending = false;
    bool m_changedWhileHeld = false;
    quint64 m_layoutGeneration = 1;
    quint64 m_contentGeneration = 1;
    quint64 m_dataGeneration = 1;

    bool m_hasReceivers = false;
    QHash<GridCellFormat, quint32> m_formatIds;
    // nearest merging row above / column to the left within the same band, -1 for none; built on demand
    mutable std::vector<int> m_mergeRowAbove;
    mutable std::vector<int> m_mergeColLeft;
    mutable bool m_mergeRowAboveValid = false;
    mutable bool m_mergeColLeftValid = false;

protected:
    void connectNotify(const QMetaMethod &signal) override;
};

} // namespace plat
