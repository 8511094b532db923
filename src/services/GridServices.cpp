#include "services/GridServices.h"

#include "platform/core/VbFormat.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"

#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The width of each distinct text a pass over a grid meets, measured once for the whole grid: by its
// digit shape (every digit 1 to 9 made a 0) where the window's digits all measure alike, so amounts of
// one shape share one measure. A cell whose text is stored as one met shortly before (a "-", a "√", an
// amount a row repeats) is known by its storage without reading it again; the grid's texts must not
// change while this lives.
class TextWidths
{
public:
    struct Entry
    {
        double width = 0;
        double code = -1; // for a column of codes: the width that shows the code whole; -1 until asked
        bool figure = false;
        bool empty = true;
    };

    explicit TextWidths(const plat::TextMeasurer &window)
        : m_window(window)
        , m_byShape(window.digitsAlike())
    {
    }

    // The measure of a cell's text of column `column` (with its code's width when `code`).
    Entry of(const QString &text, int column, bool code = false)
    {
        Seen &seen = m_seen[(quintptr(text.constData()) >> 3 ^ quintptr(text.size())) % SeenSlots];
        if (seen.data != text.constData() || seen.size != text.size())
            seen = { text.constData(), text.size(), indexOf(text, column) };
        Entry &e = m_entries[size_t(seen.index)];
        if (code && e.code < 0) {
            // A code ends at the first blank; what follows may be shortened to "…" after it.
            const QString &k = key(text);
            const qsizetype blank = k.indexOf(QLatin1Char(' '));
            e.code = blank > 0 ? std::min(e.width, m_window.textWidth(k.left(blank) + QStringLiteral(" …"))) : e.width;
        }
        return e;
    }

private:
    static constexpr quintptr SeenSlots = 64;
    struct Seen
    {
        const QChar *data = nullptr;
        qsizetype size = -1;
        int index = 0;
    };

    // A character of a digit shape: every digit 1 to 9 made a 0.
    static QChar shaped(QChar ch) { return ch >= QLatin1Char('1') && ch <= QLatin1Char('9') ? QLatin1Char('0') : ch; }

    // The text, or its digit shape in a reused buffer (a grid's many cells take no allocation each).
    const QString &key(const QString &text)
    {
        if (!m_byShape)
            return text;
        m_shape.resize(text.size());
        QChar *out = m_shape.data();
        for (const QChar ch : text)
            *out++ = shaped(ch);
        return m_shape;
    }

    // Whether a text has the key `key` (its shape, or itself), read in place.
    bool hasKey(const QString &text, const QString &key) const
    {
        if (!m_byShape)
            return text == key;
        if (text.size() != key.size())
            return false;
        const QChar *k = key.constData();
        for (const QChar ch : text) {
            if (shaped(ch) != *k++)
                return false;
        }
        return true;
    }

    // A column's texts mostly share a shape with the one before them (counters, amounts): that one is
    // compared in place before the text is looked up.
    int indexOf(const QString &text, int column)
    {
        if (column >= int(m_lastOfColumn.size()))
            m_lastOfColumn.resize(size_t(column) + 1, -1);
        int &last = m_lastOfColumn[size_t(column)];
        if (last < 0 || !hasKey(text, m_keys[size_t(last)]))
            last = indexOf(key(text));
        return last;
    }

    int indexOf(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd())
            return *it;
        Entry e;
        e.width = m_window.textWidth(key);
        // A digit shape is a figure exactly when its text is.
        e.figure = plat::isFigureText(key);
        e.empty = key.isEmpty();
        m_entries.push_back(e);
        const int index = int(m_entries.size()) - 1;
        // A shape is copied out of the reused buffer; a text is shared.
        const QString kept = m_byShape ? QString(key.constData(), key.size()) : key;
        m_keys.push_back(kept);
        m_index.insert(kept, index);
        return index;
    }

    const plat::TextMeasurer &m_window;
    const bool m_byShape;
    QString m_shape;
    std::vector<Entry> m_entries;
    std::vector<QString> m_keys; // by entry
    QHash<QString, int> m_index;
    std::vector<int> m_lastOfColumn; // entry of the column's last text looked up, -1 before one
    Seen m_seen[SeenSlots];
};

// The widest text of a column from a first row on, the widest of its figures (both 0 without rows), and
// whether a row below the header holds a name (a text that is not a figure) or any text at all; for a
// column of codes, the width that shows each code whole.
struct Widest
{
    double text = 0;
    double figure = 0;
    double code = 0;
    bool names = false;
    bool texts = false;
};

// The Widest of columns firstCol to lastCol from firstRow on, read row by row as the grid stores its
// texts; a column `skip` leaves out stays as it starts.
std::vector<Widest> widestTexts(const plat::GridStore &grid, int firstRow, int firstCol, int lastCol,
    TextWidths &widths, const std::function<bool(int)> &isCode, const std::function<bool(int)> &skip = {})
{
    std::vector<int> cols;
    std::vector<char> codes;
    for (int c = std::max(firstCol, 0); c <= lastCol && c < grid.cols(); ++c) {
        if (!skip || !skip(c)) {
            cols.push_back(c);
            codes.push_back(isCode && isCode(c) ? 1 : 0);
        }
    }
    std::vector<Widest> out(size_t(std::max(std::min(lastCol, grid.cols() - 1) - firstCol + 1, 0)));
    for (int r = std::max(firstRow, 0); r < grid.rows(); ++r) {
        const bool below = r >= grid.fixedRows();
        for (size_t i = 0; i < cols.size(); ++i) {
            const bool code = codes[i] != 0;
            const TextWidths::Entry e = widths.of(grid.textRef(r, cols[i]), cols[i], code);
            Widest &w = out[size_t(cols[i] - firstCol)];
            w.text = std::max(w.text, e.width);
            if (code)
                w.code = std::max(w.code, e.code);
            if (e.figure)
                w.figure = std::max(w.figure, e.width);
            // Also where a header measured the same text first.
            if (below && !e.empty) {
                w.texts = true;
                w.names = w.names || !e.figure;
            }
        }
    }
    return out;
}

// The widest header text of column c (its fixed rows), leaving out a header joined across columns.
double widestHeader(const plat::GridStore &grid, int c, const plat::TextMeasurer &window)
{
    double widest = 0;
    for (int r = 0; r < grid.fixedRows() && r < grid.rows(); ++r) {
        const QString &text = grid.textRef(r, c);
        if (!text.isEmpty() && grid.mergedArea(r, c).colCount() == 1)
            widest = std::max(widest, window.textWidth(text));
    }
    return widest;
}

// Each column whose fixed alignment is not General gets its widest text plus 90 twips; General
// columns 0, as do all of a grid without rows, where hiding, else they keep their width.
void fit(plat::GridStore &grid, const plat::TextMeasurer &window, bool hiding)
{
    plat::FillGuard guard(grid);
    const auto general = [&grid](int c) { return grid.fixedAlignment(c) == plat::align::General; };
    std::vector<Widest> widest;
    if (grid.rows() > 0) {
        TextWidths widths(window);
        widest = widestTexts(grid, 0, 0, grid.cols() - 1, widths, {}, general);
    }
    for (int c = 0; c < grid.cols(); ++c) {
        const double w = general(c) || grid.rows() == 0 ? 0 : widest[size_t(c)].text + 90;
        if (w != 0 || hiding)
            grid.setColWidth(c, int(plat::vb::roundHalfEven(w)));
    }
}

int noExtra(int) { return 0; }

void widen(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol, int lastCol,
    const std::function<int(int)> &extraOf, const CodeColumns &codes)
{
    if (firstRow >= grid.rows())
        return;
    TextWidths widths(window);
    const int first = std::max(firstCol, 0);
    const std::vector<Widest> widest = widestTexts(
        grid, firstRow, first, lastCol, widths, [&codes](int c) { return codes.contains(c); });
    auto needed
        = [&](int c, double widest) { return int(std::ceil(widest)) + plat::GridStore::FormatPadding + extraOf(c); };
    // Frozen columns: figures always get their width; names only while the frozen part stays within two
    // thirds of what the grid shows; where it must, the names give way below the window's width, though
    // never below their header. The grid's widget fits them again whenever its width changes; a name
    // left longer than its column is shortened with "…" when painted, so it keeps room for that at
    // least. A column of figures alone keeps the window's width: its header is no text of its rows. A
    // column with no text below its header shows nothing its width would keep whole: it gives way like
    // one of names, down to its header.
    const int frozen = std::min(grid.fixedCols(), grid.cols());
    for (int c = first; c <= lastCol && c < frozen; ++c) {
        const bool code = codes.contains(c);
        const Widest &w = widest[size_t(c - first)];
        const bool givesWay = w.names || !w.texts;
        const double least = !givesWay
            ? w.figure
            : std::max({ w.figure, widestHeader(grid, c, window), window.textWidth(QStringLiteral("…")) });
        grid.widenFrozen(c, needed(c, least), w.text > 0 ? needed(c, w.text) : 0, givesWay,
            code && w.code > 0 ? needed(c, w.code) : -1);
    }
    grid.fitFrozenColumns(grid.viewWidth());
    for (int c = std::max(first, frozen); c <= lastCol && c < grid.cols(); ++c) {
        const double w = widest[size_t(c - first)].text;
        if (w > 0 && needed(c, w) > grid.colWidth(c))
            grid.setColWidth(c, needed(c, w));
    }
}

} // namespace

void WidenColumnsToTexts(
    plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol, int lastCol, int extra)
{
    widen(grid, window, firstRow, firstCol, lastCol, [extra](int) { return extra; }, {});
}

void WidenColumnsToTexts(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol,
    int lastCol, const std::function<int(int)> &extraOf)
{
    widen(grid, window, firstRow, firstCol, lastCol, extraOf, {});
}

void WidenColumnsToTexts(plat::GridStore &grid, const plat::TextMeasurer &window, int firstRow, int firstCol,
    int lastCol, const CodeColumns &codes)
{
    widen(grid, window, firstRow, firstCol, lastCol, noExtra, codes);
}

void AutoFitGridColumns(plat::GridStore &grid, const plat::TextMeasurer &window) { fit(grid, window, false); }

void AutoFitGridColumns(plat::GridStore &grid, const QWidget &window)
{
    AutoFitGridColumns(grid, plat::FontMeasurer(window.font()));
}

void AutoFitGridColumnsHiding(plat::GridStore &grid, const plat::TextMeasurer &window) { fit(grid, window, true); }

void AutoFitGridColumnsHiding(plat::GridStore &grid, const QWidget &window)
{
    AutoFitGridColumnsHiding(grid, plat::FontMeasurer(window.font()));
}
