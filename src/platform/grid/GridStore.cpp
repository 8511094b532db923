/*
 * Holds the whole state of a grid control apart from its drawing. That state covers cell texts and
 * style ids (kept row-major in ChunkedVectors), a table of distinct cell formats that style ids
 * point into, per-row and per-column sizes, alignments and merge flags, the current cell and
 * selection, and the scroll position. Setters check their arguments and throw PlatformError for a
 * bad subscript or property value. They then bump generation counters and call notify. notify
 * folds every change of one event-loop pass, of a batch, or of a stretch with redraw off into a
 * single changed signal.
 */
#include "platform/grid/GridStore.h"

#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/Fonts.h"

#include <QMetaMethod>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace plat {

// Mixes the colours, their presence flags, boldness, both alignments and the picture id, so
// formats that agree in these fall into the same bucket of m_formatIds when styleId looks one up.
static size_t qHash(const GridCellFormat &f, size_t seed = 0)
{
    return qHashMulti(seed, f.backColor, f.foreColor, f.hasBackColor, f.hasForeColor, f.bold, f.alignment,
        f.pictureAlignment, f.picture);
}

namespace {

    [[noreturn]] void badIndex()
    {
        throw PlatformError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }

    [[noreturn]] void badValue()
    {
        throw PlatformError(err::InvalidProperty, QStringLiteral("Invalid property value"));
    }

    void checkAlignment(int code)
    {
        // Codes run from 0 up to align::General, the largest accepted; anything else is an invalid
        // property value.
        if (code < 0 || code > align::General)
            badValue();
    }

    // Cells are row-major, so a new column count changes every row's stride. Each row's first
    // min(old, new) cells move to a fresh vector, the rest are dropped, and new columns start as
    // default values. With 2 rows going from 3 to 2 columns, cell (1,1) moves from position 4 to
    // position 3. An unchanged count only adds or drops whole rows at the end.
    template <typename T> void resizeRowMajor(ChunkedVector<T> &cells, int rows, int oldCols, int newCols)
    {
        if (oldCols == newCols) {
            cells.resize(size_t(rows) * size_t(newCols));
            return;
        }
        ChunkedVector<T> out;
        out.resize(size_t(rows) * size_t(newCols));
        const int keep = std::min(oldCols, newCols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < keep; ++c)
                out[size_t(r) * newCols + c] = std::move(cells[size_t(r) * oldCols + c]);
        }
        cells.swap(out);
    }

} // namespace

GridStore::GridStore(QObject *parent)
    : QObject(parent)
    , m_backColor(vbcolor::SysWindowBackground)
    , m_foreColor(vbcolor::SysWindowText)
    , m_backColorFixed(vbcolor::SysButtonFace)
    , m_foreColorFixed(vbcolor::SysButtonText)
    , m_backColorBkg(vbcolor::SysApplicationWorkspace)
    , m_backColorSel(vbcolor::SysHighlight)
    , m_foreColorSel(vbcolor::SysHighlightText)
    , m_gridColor(0xC0C0C0)
    , m_gridColorFixed(vbcolor::Black)
    , m_font(Fonts::font(QStringLiteral("宋体"), 9))
{
    // Format 0 is the default that every new cell's style id 0 refers to. styleId compares against
    // it directly, because it is never entered in m_formatIds.
    m_formats.append(GridCellFormat());
    // Rows come first: with no columns yet this allocates no cells, and setCols then lays both
    // rows out. The fixed counts come after, because setFixedRows and setFixedCols refuse more
    // than exist.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
    // The current cell, the selection end and the scroll position start at the first scrolling
    // cell, below and to the right of the fixed band.
    m_row = m_rowSel = 1;
    m_col = m_colSel = 1;
    m_topRow = 1;
    m_leftCol = 1;
}

GridStore::~GridStore() = default;

// ---------------------------------------------------------------- dimensions

void GridStore::resizeRowVectors(int rows)
{
    // A new row starts with height -1 (the default height), row data 0 and merging off.
    m_rowHeights.resize(size_t(rows), -1);
    m_rowData.resize(size_t(rows), 0);
    m_mergeRow.resize(size_t(rows), 0);
}

void GridStore::setRows(int rows)
{
    if (rows < 0)
        badValue();
    if (rows == m_rows)
        return;
    // Whole rows are added or dropped at the end of the row-major cells, so existing cells keep
    // their positions.
    const size_t n = size_t(rows) * size_t(m_cols);
    m_texts.resize(n);
    m_styles.resize(n);
    resizeRowVectors(rows);
    m_rows = rows;
    // A fixed band larger than the grid shrinks with it; positions are then clamped into the new
    // size.
    m_fixedRows = std::min(m_fixedRows, rows);
    invalidateMergeFlags();
    clampPositions();
    ++m_dataGeneration;
    touchLayout();
}

void GridStore::setCols(int cols)
{
    if (cols < 0)
        badValue();
    if (cols == m_cols)
        return;
    resizeRowMajor(m_texts, m_rows, m_cols, cols);
    resizeRowMajor(m_styles, m_rows, m_cols, cols);
    m_colWidths.resize(size_t(cols), -1);
    // The frozen needs only shrink here; widenFrozen grows them to the column count when it first
    // needs a slot.
    if (m_frozenNeeds.size() > size_t(cols))
        m_frozenNeeds.resize(size_t(cols));
    m_colAlign.resize(size_t(cols), qint8(align::General));
    m_fixedAlign.resize(size_t(cols), qint8(align::LeftTop));
    m_mergeCol.resize(size_t(cols), 0);
    m_cols = cols;
    m_fixedCols = std::min(m_fixedCols, cols);
    invalidateMergeFlags();
    clampPositions();
    ++m_dataGeneration;
    touchLayout();
}

void GridStore::setFixedRows(int n)
{
    // n may equal the row count, which makes every row fixed.
    if (n < 0 || n > m_rows)
        badValue();
    if (n != m_fixedRows)
        ++m_dataGeneration;
    // An unscrolled grid stays unscrolled: its first scrolling row follows the fixed band.
    if (m_topRow == m_fixedRows)
        m_topRow = n;
    m_fixedRows = n;
    invalidateMergeFlags();
    clampPositions();
    touchLayout();
}

void GridStore::setFixedCols(int n)
{
    if (n < 0 || n > m_cols)
        badValue();
    if (n != m_fixedCols)
        ++m_dataGeneration;
    if (m_leftCol == m_fixedCols)
        m_leftCol = n;
    m_fixedCols = n;
    invalidateMergeFlags();
    clampPositions();
    touchLayout();
}

void GridStore::clampPositions()
{
    // An empty dimension clamps to 0. The first scrolling row stays at or past the fixed band.
    // With no scrolling rows it is the fixed count itself, e.g. 3 for a grid of 3 rows that are
    // all fixed, one past the last row.
    auto clampTo = [](int v, int count) { return count <= 0 ? 0 : std::clamp(v, 0, count - 1); };
    m_row = clampTo(m_row, m_rows);
    m_rowSel = clampTo(m_rowSel, m_rows);
    m_col = clampTo(m_col, m_cols);
    m_colSel = clampTo(m_colSel, m_cols);
    m_topRow = m_rows <= m_fixedRows ? m_fixedRows : std::clamp(m_topRow, m_fixedRows, m_rows - 1);
    m_leftCol = m_cols <= m_fixedCols ? m_fixedCols : std::clamp(m_leftCol, m_fixedCols, m_cols - 1);
}

void GridStore::checkRow(int r) const
{
    if (r < 0 || r >= m_rows)
        badIndex();
}

void GridStore::checkCol(int c) const
{
    if (c < 0 || c >= m_cols)
        badIndex();
}

void GridStore::checkCurrent() const
{
    // Positions clamp to 0 in an empty grid, which names no cell, so every current-cell property
    // refuses it.
    if (m_rows == 0 || m_cols == 0)
        badIndex();
}

// ---------------------------------------------------------------- texts

QString GridStore::textMatrix(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    return m_texts[size_t(index(r, c))];
}

void GridStore::outOfRange() { badIndex(); }

void GridStore::setRowTexts(int r, int firstCol, QList<QString> &texts)
{
    checkRow(r);
    // The texts must fit in the row from firstCol: with 5 columns and firstCol 3, at most 2 are
    // taken. The strings are moved out of the caller's list.
    if (firstCol < 0 || texts.size() > m_cols - qsizetype(firstCol))
        badIndex();
    size_t at = size_t(index(r, firstCol));
    for (QString &text : texts)
        m_texts[at++] = std::move(text);
    ++m_dataGeneration;
    touchContent();
}

void GridStore::setTextMatrix(int r, int c, const QString &text)
{
    checkRow(r);
    checkCol(c);
    m_texts[size_t(index(r, c))] = text;
    ++m_dataGeneration;
    touchContent();
}

void GridStore::setTextMatrix(int r, int c, QString &&text)
{
    checkRow(r);
    checkCol(c);
    m_texts[size_t(index(r, c))] = std::move(text);
    ++m_dataGeneration;
    touchContent();
}

// Unchecked and silent: callers check the indices, then bump the generation and notify once after
// writing.
void GridStore::setTextAt(int r, int c, const QString &text) { m_texts[size_t(index(r, c))] = text; }

QString GridStore::text() const
{
    checkCurrent();
    return m_texts[size_t(index(m_row, m_col))];
}

void GridStore::setText(const QString &text)
{
    checkCurrent();
    // With FillStyle Repeat the text goes into every cell of the selection; otherwise only into
    // the current cell.
    if (m_fillStyle == fillstyle::Repeat) {
        const GridArea a = selection();
        for (int r = a.top; r <= a.bottom; ++r) {
            for (int c = a.left; c <= a.right; ++c)
                setTextAt(r, c, text);
        }
    } else {
        setTextAt(m_row, m_col, text);
    }
    ++m_dataGeneration;
    touchContent();
}

void GridStore::clear()
{
    // Only the texts are emptied; formats, sizes, merge flags and the grid's shape stay.
    for (size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i] = QString();
    ++m_dataGeneration;
    touchContent();
}

void GridStore::addItem(const QString &item, int index)
{
    // A negative index appends, and so does an index equal to the row count; anything beyond that
    // is a subscript error.
    if (index < 0)
        index = m_rows;
    if (index > m_rows)
        badIndex();
    // Tab-separated fields fill the new row's cells from the left. Fields beyond the last column
    // are dropped, and missing ones leave cells empty. The new cells get style id 0.
    const QStringList fields = item.split(QLatin1Char('\t'));
    const auto at = size_t(index) * size_t(m_cols);
    m_texts.insert(at, size_t(m_cols));
    m_styles.insert(at, size_t(m_cols));
    for (int c = 0; c < m_cols && c < fields.size(); ++c)
        m_texts[at + size_t(c)] = fields.at(c);
    m_rowHeights.insert(m_rowHeights.begin() + index, -1);
    m_rowData.insert(m_rowData.begin() + index, 0);
    m_mergeRow.insert(m_mergeRow.begin() + index, 0);
    ++m_rows;
    invalidateMergeFlags();
    clampPositions();
    ++m_dataGeneration;
    touchLayout();
}

void GridStore::removeItem(int index)
{
    checkRow(index);
    // A row's cells are contiguous in the row-major vectors, so one erase of m_cols elements
    // removes them.
    const auto at = size_t(index) * size_t(m_cols);
    m_texts.erase(at, size_t(m_cols));
    m_styles.erase(at, size_t(m_cols));
    m_rowHeights.erase(m_rowHeights.begin() + index);
    m_rowData.erase(m_rowData.begin() + index);
    m_mergeRow.erase(m_mergeRow.begin() + index);
    --m_rows;
    // When every row was fixed, the fixed count drops with the row count.
    m_fixedRows = std::min(m_fixedRows, m_rows);
    invalidateMergeFlags();
    clampPositions();
    ++m_dataGeneration;
    touchLayout();
}

// ---------------------------------------------------------------- current cell and selection

void GridStore::setRow(int r)
{
    checkRow(r);
    // Moving the current row collapses the selection to the current cell.
    m_row = m_rowSel = r;
    m_colSel = m_col;
    touchContent();
}

void GridStore::setCol(int c)
{
    checkCol(c);
    m_col = m_colSel = c;
    m_rowSel = m_row;
    touchContent();
}

void GridStore::setRowSel(int r)
{
    checkRow(r);
    m_rowSel = r;
    touchContent();
}

void GridStore::setColSel(int c)
{
    checkCol(c);
    m_colSel = c;
    touchContent();
}

GridArea GridStore::selection() const
{
    // Normalised so that top <= bottom and left <= right, whichever way the selection was made.
    // Current cell (5,2) with selection end (1,4) gives rows 1 to 5 and columns 2 to 4.
    return GridArea { std::min(m_row, m_rowSel), std::min(m_col, m_colSel), std::max(m_row, m_rowSel),
        std::max(m_col, m_colSel) };
}

void GridStore::setFillStyle(int style)
{
    // Only Single and Repeat are accepted.
    if (style != fillstyle::Single && style != fillstyle::Repeat)
        badValue();
    m_fillStyle = style;
}

// ---------------------------------------------------------------- formatting

int GridStore::styleId(const GridCellFormat &f)
{
    // Format 0 is not in m_formatIds, so it is checked first. Any other format gets the next id
    // the first time it is seen and keeps it afterwards; styleId only appends, so the table only
    // grows.
    if (f == m_formats.first())
        return 0;
    const auto it = m_formatIds.constFind(f);
    if (it != m_formatIds.constEnd())
        return int(it.value());
    const auto id = quint32(m_formats.size());
    m_formats.append(f);
    m_formatIds.insert(f, id);
    return int(id);
}

template <typename Fn> void GridStore::formatTargets(Fn &&apply)
{
    checkCurrent();
    // The targets are the current cell, or with FillStyle Repeat the whole selection.
    GridArea a { m_row, m_col, m_row, m_col };
    if (m_fillStyle == fillstyle::Repeat)
        a = selection();
    quint32 lastFrom = 0;
    quint32 lastTo = 0;
    bool haveLast = false;
    for (int r = a.top; r <= a.bottom; ++r) {
        for (int c = a.left; c <= a.right; ++c) {
            quint32 &id = m_styles[size_t(index(r, c))];
            // A cell with the same old id as the previous one takes that cell's new id without
            // another copy, change and lookup, so a block of cells sharing one format costs a
            // single lookup.
            if (haveLast && id == lastFrom) {
                id = lastTo;
                continue;
            }
            // The change is made on a copy, because a table entry may be shared by other cells.
            GridCellFormat f = m_formats.at(qsizetype(id));
            apply(f);
            lastFrom = id;
            lastTo = quint32(styleId(f));
            haveLast = true;
            id = lastTo;
        }
    }
    // Formatting moves only the content generation; m_dataGeneration stays as it was.
    touchContent();
}

const GridCellFormat &GridStore::cellFormat(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    return m_formats.at(qsizetype(m_styles[size_t(index(r, c))]));
}

VbColor GridStore::cellBackColorAt(int r, int c) const
{
    const GridCellFormat &f = cellFormat(r, c);
    if (f.hasBackColor)
        return f.backColor;
    // A cell without a colour of its own takes the fixed band's colour or the grid's, depending on
    // whether it is a fixed cell.
    return isFixedCell(r, c) ? m_backColorFixed : m_backColor;
}

VbColor GridStore::cellForeColorAt(int r, int c) const
{
    const GridCellFormat &f = cellFormat(r, c);
    if (f.hasForeColor)
        return f.foreColor;
    return isFixedCell(r, c) ? m_foreColorFixed : m_foreColor;
}

bool GridStore::cellFontBoldAt(int r, int c) const { return cellFormat(r, c).bold; }

int GridStore::cellAlignmentAt(int r, int c) const
{
    const GridCellFormat &f = cellFormat(r, c);
    // A negative alignment means none is set on the cell, so the column's alignment for fixed or
    // for scrolling cells applies.
    if (f.alignment >= 0)
        return f.alignment;
    return isFixedCell(r, c) ? m_fixedAlign[size_t(c)] : m_colAlign[size_t(c)];
}

QImage GridStore::cellPictureAt(int r, int c) const { return picture(cellFormat(r, c).picture); }

QImage GridStore::picture(int id) const
{
    // Picture ids are 1-based positions in m_pictures; 0 means no picture, and an id out of range
    // gives a null image.
    if (id <= 0 || id > m_pictures.size())
        return QImage();
    return m_pictures.at(id - 1);
}

VbColor GridStore::cellBackColor() const
{
    checkCurrent();
    return cellBackColorAt(m_row, m_col);
}

void GridStore::setCellBackColor(VbColor color)
{
    formatTargets([color](GridCellFormat &f) {
        f.backColor = color;
        f.hasBackColor = true;
    });
}

VbColor GridStore::cellForeColor() const
{
    checkCurrent();
    return cellForeColorAt(m_row, m_col);
}

void GridStore::setCellForeColor(VbColor color)
{
    formatTargets([color](GridCellFormat &f) {
        f.foreColor = color;
        f.hasForeColor = true;
    });
}

bool GridStore::cellFontBold() const
{
    checkCurrent();
    return cellFontBoldAt(m_row, m_col);
}

void GridStore::setCellFontBold(bool bold)
{
    formatTargets([bold](GridCellFormat &f) { f.bold = bold; });
}

int GridStore::cellAlignment() const
{
    checkCurrent();
    return cellAlignmentAt(m_row, m_col);
}

void GridStore::setCellAlignment(int code)
{
    checkAlignment(code);
    formatTargets([code](GridCellFormat &f) { f.alignment = qint8(code); });
}

QImage GridStore::cellPicture() const
{
    checkCurrent();
    return cellPictureAt(m_row, m_col);
}

void GridStore::setCellPicture(const QImage &picture)
{
    int id = 0;
    if (!picture.isNull()) {
        // Images with the same cache key, i.e. the same QImage or one of its shallow copies, share
        // one id, and setCellPicture only appends to the list. A null image sets id 0, which
        // clears the picture.
        const auto it = std::find_if(m_pictures.cbegin(), m_pictures.cend(),
            [&](const QImage &p) { return p.cacheKey() == picture.cacheKey(); });
        if (it == m_pictures.cend()) {
            m_pictures.append(picture);
            id = int(m_pictures.size());
        } else {
            id = int(it - m_pictures.cbegin()) + 1;
        }
    }
    formatTargets([id](GridCellFormat &f) { f.picture = id; });
}

int GridStore::cellPictureAlignment() const
{
    checkCurrent();
    return cellFormat(m_row, m_col).pictureAlignment;
}

void GridStore::setCellPictureAlignment(int code)
{
    checkAlignment(code);
    formatTargets([code](GridCellFormat &f) { f.pictureAlignment = qint8(code); });
}

// ---------------------------------------------------------------- columns

int GridStore::colWidth(int c) const
{
    checkCol(c);
    const int w = m_colWidths[size_t(c)];
    // -1 marks a width that was never set.
    return w < 0 ? DefaultColWidth : w;
}

void GridStore::setColWidth(int c, int twips)
{
    checkCol(c);
    // -1 returns the column to the default width.
    if (twips < -1)
        badValue();
    m_colWidths[size_t(c)] = twips;
    // An explicit width ends the column's widening: its need goes back to a default record.
    if (size_t(c) < m_frozenNeeds.size())
        m_frozenNeeds[size_t(c)] = FrozenNeed();
    touchLayout();
}

void GridStore::widenFrozen(int c, int least, int wanted, bool names, int codes)
{
    checkCol(c);
    // Needs are kept only as far as columns have been widened; the list grows on first use.
    if (m_frozenNeeds.size() < size_t(m_cols))
        m_frozenNeeds.resize(size_t(m_cols));
    FrozenNeed &need = m_frozenNeeds[size_t(c)];
    // The first demand on a column starts its record from the column's current width. Later
    // demands only raise each bound, and names stays set once set, until setColWidth or
    // setFormatString clears the record.
    if (need.least < 0)
        need = FrozenNeed { 0, colWidth(c), 0, -1, false };
    need.least = std::max(need.least, least);
    need.wanted = std::max(need.wanted, wanted);
    need.codes = std::max(need.codes, codes);
    need.names = need.names || names;
}

// Sets the widths of the fixed columns that widenFrozen marked, so that the fixed band takes at
// most two thirds of viewWidth. There are four cases. Everything fits at full width; or even the
// least widths do not fit, so all get their least and the band runs over; or every text fits whole
// and the extra room is shared out; or some text must be cut.
void GridStore::fitFrozenColumns(int viewWidth)
{
    auto widened = [this](int c) { return size_t(c) < m_frozenNeeds.size() && m_frozenNeeds[size_t(c)].least >= 0; };
    // Per widened column: the width it cannot do without (lo), the width that shows all its texts
    // (whole), the width it has where the band fits (hi: the window's width, or its texts' where
    // wider), for a column of codes the width that shows them whole (codes; lo for a name), and its
    // weight where the band gives way with every text whole (what its texts need).
    struct Share
    {
        int c;
        qint64 lo, whole, hi, codes, weight;
        bool names;
        int width = 0;
        bool held = false;
    };
    std::vector<Share> shares;
    // Fixed columns that were not widened keep their widths, which are taken from the room first;
    // the room may go negative.
    qint64 room = qint64(viewWidth) * 2 / 3;
    for (int c = 0; c < std::min(m_fixedCols, m_cols); ++c) {
        if (!widened(c)) {
            room -= colWidth(c);
            continue;
        }
        const FrozenNeed &need = m_frozenNeeds[size_t(c)];
        // A names column may shrink below the width it had; other columns never go below it.
        const qint64 lo = need.names ? need.least : std::max(need.least, need.base);
        const qint64 hi = std::max({ lo, qint64(need.base), qint64(need.wanted) });
        const qint64 whole = need.names ? std::max(lo, qint64(need.wanted)) : hi;
        const qint64 codes = need.names ? std::clamp(qint64(need.codes), lo, whole) : hi;
        shares.push_back({ c, lo, whole, hi, codes, std::max({ qint64(need.wanted), lo, qint64(1) }), need.names });
    }
    qint64 lows = 0;
    qint64 wholes = 0;
    qint64 highs = 0;
    for (const Share &s : shares) {
        lows += s.lo;
        wholes += s.whole;
        highs += s.hi;
    }
    // Without a view width there is nothing to fit into, so every column gets its full width.
    if (viewWidth <= 0 || highs <= room) {
        for (Share &s : shares)
            s.width = int(s.hi);
    } else if (lows >= room) {
        for (Share &s : shares)
            s.width = int(s.lo);
    } else if (wholes <= room) {
        // The band gives way, every text whole. Figures and row numbers first take what room there is
        // beyond every column's least, left to right; the names share the rest in proportion to what
        // their texts need, each held between its bounds and the rest shared again (as flexible boxes
        // resolve their lengths).
        qint64 spare = room - lows;
        for (Share &s : shares) {
            if (s.names)
                continue;
            const qint64 grow = std::min(spare, s.hi - s.lo);
            s.width = int(s.lo + grow);
            spare -= grow;
            s.held = true;
        }
        // Worked case with two names columns and no others. A has lo 200, hi 900 and weight 600; B
        // has lo 300, hi 300 and weight 300; room is 1000. The first pass gives A 600*1000/900 =
        // 666 and B 333, which is over B's hi, so B is clamped to 300. The overflow outweighs, so
        // B is held at 300. The second pass gives A all 700 left, and the widths sum to 1000.
        for (;;) {
            qint64 left = room;
            qint64 weights = 0;
            for (const Share &s : shares) {
                if (s.held)
                    left -= s.width;
                else
                    weights += s.weight;
            }
            // Every column is held.
            if (weights == 0)
                break;
            qint64 tooWide = 0;
            qint64 tooNarrow = 0;
            for (Share &s : shares) {
                if (s.held)
                    continue;
                const qint64 share = s.weight * left / weights;
                s.width = int(std::clamp(share, s.lo, s.hi));
                if (share > s.hi)
                    tooWide += share - s.hi;
                else if (share < s.lo)
                    tooNarrow += s.lo - share;
            }
            // Equal overflow on both sides means the clamped widths sum as the shares did.
            // Otherwise the next pass holds at least one more column, so the loop ends.
            if (tooWide == tooNarrow)
                break;
            // Hold the columns on the side that outweighs: they keep that bound in the end.
            for (Share &s : shares) {
                if (s.held)
                    continue;
                const qint64 share = s.weight * left / weights;
                if ((tooNarrow > tooWide && share < s.lo) || (tooWide > tooNarrow && share > s.hi))
                    s.held = true;
            }
        }
    } else {
        // Some text must be cut. Figures, row numbers and the codes that identify the rows are read
        // first: left to right they take their whole width as far as the room beyond every column's
        // least allows. One long name must not starve the others either: the names then share what is
        // left by equal shares, each the same width or what its texts need where less, never below its
        // least (the largest such width that fits).
        qint64 spare = room - lows;
        for (Share &s : shares) {
            const qint64 grow = std::min(spare, s.codes - s.lo);
            s.width = int(s.lo + grow);
            spare -= grow;
        }
        // The cost of raising every names column to level, never beyond its whole width and never
        // below its present width. It never falls as level rises, which the search below relies
        // on.
        auto namesAt = [&shares](qint64 level) {
            qint64 sum = 0;
            for (const Share &s : shares)
                sum += s.names ? std::clamp(level, qint64(s.width), s.whole) - s.width : 0;
            return sum;
        };
        qint64 low = 0;
        qint64 high = 0;
        for (const Share &s : shares)
            high = std::max(high, s.whole);
        // Finds the largest level whose cost fits the spare room; rounding the midpoint up keeps
        // low moving. Example: spare 300, two names columns left at 100 by the loop above, with
        // whole widths 500 and 150. Level 350 costs 250 + 50 = 300 and level 351 costs 301, so the
        // columns end at 350 and 150.
        while (low < high) {
            const qint64 level = (low + high + 1) / 2;
            if (namesAt(level) <= spare)
                low = level;
            else
                high = level - 1;
        }
        for (Share &s : shares) {
            if (s.names)
                s.width = int(std::clamp(low, qint64(s.width), s.whole));
        }
    }
    bool changed = false;
    // Only changed widths are written, and the layout generation moves only when one did.
    for (const Share &s : shares) {
        if (s.width != m_colWidths[size_t(s.c)]) {
            m_colWidths[size_t(s.c)] = s.width;
            changed = true;
        }
    }
    if (changed)
        touchLayout();
}

int GridStore::colAlignment(int c) const
{
    checkCol(c);
    return m_colAlign[size_t(c)];
}

void GridStore::setColAlignment(int c, int code)
{
    checkCol(c);
    checkAlignment(code);
    m_colAlign[size_t(c)] = qint8(code);
    touchContent();
}

int GridStore::fixedAlignment(int c) const
{
    checkCol(c);
    return m_fixedAlign[size_t(c)];
}

void GridStore::setFixedAlignment(int c, int code)
{
    checkCol(c);
    checkAlignment(code);
    m_fixedAlign[size_t(c)] = qint8(code);
    touchContent();
}

bool GridStore::mergeCol(int c) const
{
    checkCol(c);
    return m_mergeCol[size_t(c)] != 0;
}

void GridStore::setMergeCol(int c, bool on)
{
    checkCol(c);
    m_mergeCol[size_t(c)] = on ? 1 : 0;
    // The merge flags decide which merging column is nearest on the left, so the cached table is
    // rebuilt on next use.
    m_mergeColLeftValid = false;
    touchContent();
}

// ---------------------------------------------------------------- rows

int GridStore::defaultRowHeight() const { return std::max(m_fontRowHeight, m_rowHeightMin); }

int GridStore::rowHeight(int r) const
{
    checkRow(r);
    const int h = m_rowHeights[size_t(r)];
    // -1 means the default height, 0 hides the row whatever the minimum, and any other height is
    // raised to the minimum: with a minimum of 300, a height of 200 gives 300.
    if (h < 0)
        return defaultRowHeight();
    if (h == 0)
        return 0;
    return std::max(h, m_rowHeightMin);
}

void GridStore::setRowHeight(int r, int twips)
{
    checkRow(r);
    // -1 returns the row to the default height; 0 hides it.
    if (twips < -1)
        badValue();
    m_rowHeights[size_t(r)] = twips;
    touchLayout();
}

void GridStore::setRowHeightMin(int twips)
{
    if (twips < 0)
        badValue();
    m_rowHeightMin = twips;
    touchLayout();
}

qint32 GridStore::rowData(int r) const
{
    checkRow(r);
    return m_rowData[size_t(r)];
}

void GridStore::setRowData(int r, qint32 value)
{
    checkRow(r);
    m_rowData[size_t(r)] = value;
}

bool GridStore::mergeRow(int r) const
{
    checkRow(r);
    return m_mergeRow[size_t(r)] != 0;
}

void GridStore::setMergeRow(int r, bool on)
{
    checkRow(r);
    m_mergeRow[size_t(r)] = on ? 1 : 0;
    m_mergeRowAboveValid = false;
    touchContent();
}

// ---------------------------------------------------------------- merging

void GridStore::setMergeCells(int mode)
{
    if (mode < merge::Never || mode > merge::RestrictAll)
        badValue();
    m_mergeCells = mode;
    touchContent();
}

void GridStore::setMergeFixedRowsOnly(bool on)
{
    m_mergeFixedRowsOnly = on;
    touchContent();
}

void GridStore::invalidateMergeFlags()
{
    m_mergeRowAboveValid = false;
    m_mergeColLeftValid = false;
}

int GridStore::mergeRowAbove(int r) const
{
    // Built lazily and cached: for each row, the nearest earlier row with merging on in the same
    // band, or -1 if there is none. The band restarts at the first scrolling row, so a fixed row
    // is never a scrolling row's neighbour. With one fixed row and merging on in rows 0 and 2,
    // rows 0 to 3 get -1, -1, -1, 2.
    if (!m_mergeRowAboveValid) {
        m_mergeRowAbove.assign(size_t(m_rows), -1);
        int last = -1;
        for (int i = 0; i < m_rows; ++i) {
            if (i == m_fixedRows)
                last = -1;
            m_mergeRowAbove[size_t(i)] = last;
            if (m_mergeRow[size_t(i)])
                last = i;
        }
        m_mergeRowAboveValid = true;
    }
    return m_mergeRowAbove[size_t(r)];
}

int GridStore::mergeColLeft(int c) const
{
    if (!m_mergeColLeftValid) {
        m_mergeColLeft.assign(size_t(m_cols), -1);
        int last = -1;
        for (int i = 0; i < m_cols; ++i) {
            if (i == m_fixedCols)
                last = -1;
            m_mergeColLeft[size_t(i)] = last;
            if (m_mergeCol[size_t(i)])
                last = i;
        }
        m_mergeColLeftValid = true;
    }
    return m_mergeColLeft[size_t(c)];
}

bool GridStore::hJoin(int r, int c) const
{
    // Whether cell (r, c) joins its right neighbour: the row must have merging on, and both cells
    // need the same non-empty text. An out-of-range c gives false, which ends the walks in
    // mergedArea.
    if (m_mergeCells == merge::Never || c < 0 || c + 1 >= m_cols || !m_mergeRow[size_t(r)])
        return false;
    if (c + 1 == m_fixedCols)
        return false; // never across the frozen edge
    if (m_mergeFixedRowsOnly && r >= m_fixedRows)
        return false;
    const QString &a = m_texts[size_t(index(r, c))];
    if (a.isEmpty() || a != m_texts[size_t(index(r, c + 1))])
        return false;
    // In the restricted modes a row joins only where the nearest merging row above also joins at
    // that column, so merges nest under those above; each recursive call moves to an earlier row.
    if (m_mergeCells == merge::RestrictRows || m_mergeCells == merge::RestrictAll) {
        const int above = mergeRowAbove(r);
        if (above >= 0 && !hJoin(above, c))
            return false;
    }
    return true;
}

bool GridStore::inHRun(int r, int c) const { return hJoin(r, c - 1) || hJoin(r, c); }

bool GridStore::vJoin(int r, int c) const
{
    if (m_mergeCells == merge::Never || r < 0 || r + 1 >= m_rows || !m_mergeCol[size_t(c)])
        return false;
    if (r + 1 == m_fixedRows || (m_mergeFixedRowsOnly && r >= m_fixedRows))
        return false;
    const QString &a = m_texts[size_t(index(r, c))];
    if (a.isEmpty() || a != m_texts[size_t(index(r + 1, c))])
        return false;
    // A cell already in a horizontal run never joins vertically: horizontal merging wins.
    if (inHRun(r, c) || inHRun(r + 1, c))
        return false;
    if (m_mergeCells == merge::RestrictColumns || m_mergeCells == merge::RestrictAll) {
        const int left = mergeColLeft(c);
        if (left >= 0 && !vJoin(r, left))
            return false;
    }
    return true;
}

// A merged area is one horizontal run or one vertical run, never a block; each edge is walked
// outward while the neighbouring pair joins.
GridArea GridStore::mergedArea(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    GridArea a { r, c, r, c };
    if (m_mergeCells == merge::Never)
        return a;
    if (inHRun(r, c)) {
        while (hJoin(r, a.left - 1))
            --a.left;
        while (hJoin(r, a.right))
            ++a.right;
        return a;
    }
    while (vJoin(a.top - 1, c))
        --a.top;
    while (vJoin(a.bottom, c))
        ++a.bottom;
    return a;
}

// ---------------------------------------------------------------- FormatString

void GridStore::setFormatString(const QString &format, const TextMeasurer &measurer)
{
    // Fields are separated by '|', and each becomes a column whose header text goes into row 0. A
    // leading '<', '^' or '>' sets the column to align::LeftCenter, CenterCenter or RightCenter
    // and is removed; any other text leaves General. "<Name|>Amount" gives two columns, Name with
    // LeftCenter and Amount with RightCenter.
    const QStringList fields = format.split(QLatin1Char('|'));
    // The batch turns the many changes below into one notification. The catch ends the batch when
    // something throws, so later changes are not held back for good.
    beginBatch();
    try {
        // The headers need a row to go into.
        if (m_rows == 0)
            setRows(1);
        setCols(int(fields.size()));
        for (int c = 0; c < fields.size(); ++c) {
            QString text = fields.at(c);
            int code = align::General;
            if (!text.isEmpty()) {
                switch (text.at(0).unicode()) {
                case '<':
                    code = align::LeftCenter;
                    break;
                case '^':
                    code = align::CenterCenter;
                    break;
                case '>':
                    code = align::RightCenter;
                    break;
                default:
                    break;
                }
                if (code != align::General)
                    text.remove(0, 1);
            }
            setTextAt(0, c, text);
            m_colAlign[size_t(c)] = qint8(code);
            // The blanks that size a column were counted in the grid control's font, where a blank is as
            // wide as a digit; the stand-in fonts draw it much narrower, which cut the last digit of a
            // date or amount. A blank is measured as a digit.
            QString sizing = text;
            sizing.replace(QLatin1Char(' '), QLatin1Char('0'));
            m_colWidths[size_t(c)] = int(vb::roundHalfEven(measurer.textWidth(sizing))) + FormatPadding;
        }
        m_formatString = format;
        // The widths were just measured afresh, so the recorded frozen needs no longer apply.
        m_frozenNeeds.clear();
        ++m_dataGeneration;
        touchLayout();
    } catch (...) {
        endBatch();
        throw;
    }
    endBatch();
}

void GridStore::setFormatString(const QString &format) { setFormatString(format, FontMeasurer(m_font)); }

// ---------------------------------------------------------------- scrolling position

void GridStore::setTopRow(int r)
{
    // Only a scrolling row can be the top row.
    if (r < m_fixedRows || r >= m_rows)
        badValue();
    if (r == m_topRow)
        return;
    m_topRow = r;
    touchContent();
}

void GridStore::setLeftCol(int c)
{
    if (c < m_fixedCols || c >= m_cols)
        badValue();
    if (c == m_leftCol)
        return;
    m_leftCol = c;
    touchContent();
}

// True for text made of digits and the marks " .,-+%()/:" with at least one digit: "(1,234.50)"
// and "12:30" qualify, while "-", "" and "12a" do not.
bool isFigureText(const QString &text)
{
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringView(u" .,-+%()/:").contains(ch))
            return false;
    }
    return digit;
}

// ---------------------------------------------------------------- grid-wide look

#define ORV_GRID_COLOR_SETTER(name, member)                                                                            \
    void GridStore::name(VbColor c)                                                                                    \
    {                                                                                                                  \
        member = c;                                                                                                    \
        touchContent();                                                                                                \
    }

// The colour setters accept any value and only repaint.
ORV_GRID_COLOR_SETTER(setBackColor, m_backColor)
ORV_GRID_COLOR_SETTER(setForeColor, m_foreColor)
ORV_GRID_COLOR_SETTER(setBackColorFixed, m_backColorFixed)
ORV_GRID_COLOR_SETTER(setForeColorFixed, m_foreColorFixed)
ORV_GRID_COLOR_SETTER(setBackColorBkg, m_backColorBkg)
ORV_GRID_COLOR_SETTER(setBackColorSel, m_backColorSel)
ORV_GRID_COLOR_SETTER(setForeColorSel, m_foreColorSel)
ORV_GRID_COLOR_SETTER(setGridColor, m_gridColor)
ORV_GRID_COLOR_SETTER(setGridColorFixed, m_gridColorFixed)

#undef ORV_GRID_COLOR_SETTER

void GridStore::setWordWrap(bool on)
{
    m_wordWrap = on;
    touchContent();
}

void GridStore::setFont(const QFont &font)
{
    m_font = font;
    // Rows follow the font: 9 points give the 270 twips of a new grid.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    m_fontRowHeight = int(std::lround(points * DefaultRowHeight / 9.0));
    touchLayout();
}

// ---------------------------------------------------------------- change notification

void GridStore::setRedraw(bool on)
{
    // Turning redraw back on sends one changed signal for everything held, unless a batch is open,
    // in which case endBatch sends it.
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (on && m_batchDepth == 0 && m_changedWhileHeld) {
        m_changedWhileHeld = false;
        emit changed();
    }
}

void GridStore::beginBatch() { ++m_batchDepth; }

void GridStore::endBatch()
{
    // An unmatched end is ignored. Batches nest; only the outermost end emits, and only when
    // redraw is on and a change was held.
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0 && m_redraw && m_changedWhileHeld) {
        m_changedWhileHeld = false;
        emit changed();
    }
}

void GridStore::touchContent()
{
    // touchContent marks a change to what is drawn; touchLayout also marks changed sizes or
    // positions and moves both counters. Changes to texts and shape move m_dataGeneration on their
    // own.
    ++m_contentGeneration;
    notify();
}

void GridStore::touchLayout()
{
    ++m_layoutGeneration;
    ++m_contentGeneration;
    notify();
}

void GridStore::notify()
{
    // Nothing is queued while nobody is connected to changed, or while a flush is already queued.
    if (m_notifyPending || !m_hasReceivers)
        return;
    if (notificationsHeld()) {
        m_changedWhileHeld = true;
        return;
    }
    // One signal per event-loop pass however many cells a fill writes.
    m_notifyPending = true;
    QMetaObject::invokeMethod(this, &GridStore::flushChanges, Qt::QueuedConnection);
}

void GridStore::flushChanges()
{
    m_notifyPending = false;
    // Holds are checked again on delivery, because a batch or redraw-off may have begun after the
    // flush was queued; the change is then sent when the hold ends.
    if (notificationsHeld()) {
        m_changedWhileHeld = true;
        return;
    }
    emit changed();
}

void GridStore::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this for each new connection; from the first connection to changed onward, notify
    // starts queueing flushes.
    if (signal == QMetaMethod::fromSignal(&GridStore::changed))
        m_hasReceivers = true;
}

} // namespace plat
