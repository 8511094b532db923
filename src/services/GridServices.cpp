#include "services/GridServices.h"

#include "platform/core/VbFormat.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"

#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Whether the digits measure alike, alone, in a run and beside the marks amounts and rates carry
// (tabular figures without kerning): then "1234.56" measures as "0000.00" does.
bool digitsInterchangeable(const plat::TextMeasurer &window)
{
    const QString marks[] = { QStringLiteral("%1"), QStringLiteral("%1%1"), QStringLiteral("%1."),
        QStringLiteral(".%1"), QStringLiteral("-%1"), QStringLiteral("%1%"), QStringLiteral("(%1"),
        QStringLiteral("%1)"), QStringLiteral("√(%1") };
    for (const QString &mark : marks) {
        const double zero = window.textWidth(mark.arg(QLatin1Char('0')));
        for (char d = '1'; d <= '9'; ++d) {
            if (window.textWidth(mark.arg(QLatin1Char(d))) != zero)
                return false;
        }
    }
    return window.textWidth(QStringLiteral("0123456789")) == window.textWidth(QStringLiteral("0000000000"));
}

// The text with every digit 1 to 9 made a 0, into `shape` (reused, so a column's many cells take no
// allocation each).
void digitShape(const QString &text, QString &shape)
{
    shape.resize(text.size());
    QChar *out = shape.data();
    for (const QChar ch : text)
        *out++ = ch >= QLatin1Char('1') && ch <= QLatin1Char('9') ? QLatin1Char('0') : ch;
}

// The widest text of column c from firstRow on, the widest of its figures (both 0 without rows), and
// whether a row below the header holds a name (a text that is not a figure) or any text at all; for a
// column of codes, the width that shows each code whole. A column repeats its texts ("-", "√", amounts
// of one shape): each distinct one is measured once.
struct Widest
{
    double text = 0;
    double figure = 0;
    double code = 0;
    bool names = false;
    bool texts = false;
};
Widest widestText(const plat::GridStore &grid, int c, int firstRow, const plat::TextMeasurer &window, bool byShape,
    bool codes = false)
{
    Widest w;
    QSet<QString> measured;
    QString shape;
    for (int r = std::max(firstRow, 0); r < grid.rows(); ++r) {
        const QString text = grid.textMatrix(r, c);
        if (byShape)
            digitShape(text, shape);
        const QString &key = byShape ? shape : text;
        // Also where a header measured the same text first.
        if (r >= grid.fixedRows() && !key.isEmpty()) {
            w.texts = true;
            w.names = w.names || !plat::isFigureText(key);
        }
        if (measured.contains(key))
            continue;
        measured.insert(QString(key.constData(), key.size()));
        const double width = window.textWidth(key);
        w.text = std::max(w.text, width);
        if (codes) {
            // A code ends at the first blank; what follows may be shortened to "…" after it.
            const qsizetype blank = key.indexOf(QLatin1Char(' '));
            const double code
                = blank > 0 ? std::min(width, window.textWidth(key.left(blank) + QStringLiteral(" …"))) : width;
            w.code = std::max(w.code, code);
        }
        // A digit shape is a figure exactly when its text is.
        if (plat::isFigureText(key))
            w.figure = std::max(w.figure, width);
    }
    return w;
}

// The widest header text of column c (its fixed rows), leaving out a header joined across columns.
double widestHeader(const plat::GridStore &grid, int c, const plat::TextMeasurer &window)
{
    double widest = 0;
    for (int r = 0; r < grid.fixedRows() && r < grid.rows(); ++r) {
        const QString text = grid.textMatrix(r, c);
        if (!text.isEmpty() && grid.mergedArea(r, c).colCount() == 1)
            widest = std::max(widest, window.textWidth(text));
    }
    return widest;
}

// The widest text of column c plus 90 twips; 0 for a General column or a grid without rows.
double fittedWidth(const plat::GridStore &grid, int c, const plat::TextMeasurer &window, bool byShape)
{
    if (grid.fixedAlignment(c) == plat::align::General || grid.rows() == 0)
        return 0;
    return widestText(grid, c, 0, window, byShape).text + 90;
}

void fit(plat::GridStore &grid, const plat::TextMeasurer &window, bool hiding)
{
    plat::FillGuard guard(grid);
    const bool byShape = grid.rows() > 0 && digitsInterchangeable(window);
    for (int c = 0; c < grid.cols(); ++c) {
        const double w = fittedWidth(grid, c, window, byShape);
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
    const bool byShape = digitsInterchangeable(window);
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
    for (int c = std::max(firstCol, 0); c <= lastCol && c < frozen; ++c) {
        const bool code = codes.contains(c);
        const Widest widest = widestText(grid, c, firstRow, window, byShape, code);
        const bool givesWay = widest.names || !widest.texts;
        const double least = !givesWay
            ? widest.figure
            : std::max({ widest.figure, widestHeader(grid, c, window), window.textWidth(QStringLiteral("…")) });
        grid.widenFrozen(c, needed(c, least), widest.text > 0 ? needed(c, widest.text) : 0, givesWay,
            code && widest.code > 0 ? needed(c, widest.code) : -1);
    }
    grid.fitFrozenColumns(grid.viewWidth());
    for (int c = std::max({ firstCol, frozen, 0 }); c <= lastCol && c < grid.cols(); ++c) {
        const double widest = widestText(grid, c, firstRow, window, byShape).text;
        if (widest > 0 && needed(c, widest) > grid.colWidth(c))
            grid.setColWidth(c, needed(c, widest));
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
