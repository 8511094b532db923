/*
 * Shows a grid of cells held by a GridStore in a scroll area, and turns mouse, keyboard and wheel
 * input into changes of the store's current cell and scroll position. Row and column sizes are
 * kept in twips by the store. ensureLayout turns them into cached pixel edges, and every geometry,
 * hit-test and painting method reads those edges. The scroll bars hold row and column indices, not
 * pixels. syncScrollBars and scrollContentsBy keep the bars and the store's top row and left
 * column in step, with m_syncing stopping each from re-entering the other. Painting splits the
 * viewport into up to four clipped bands (scrolling, frozen columns, frozen rows, corner) and
 * draws the cells of each in turn.
 */
#include "platform/grid/GridWidget.h"

#include "platform/core/NumericKey.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/VbColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

    constexpr int TextMargin = 2; // pixels between a cell's edge and its text

    // Maps an alignment code to Qt flags. General puts numbers on the right and other text on the
    // left, vertically centred. Any other code picks the horizontal side by thirds (below 3 left,
    // 3 to 5 centred, 6 and up right) and the vertical side by code % 3 (0 top, 1 centre, 2
    // bottom). For example, code 4 gives HCenter | VCenter.
    Qt::Alignment qtAlignment(int code, const QString &text)
    {
        if (code == align::General)
            return (isNumberText(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        Qt::Alignment h = Qt::AlignLeft;
        if (code >= 6)
            h = Qt::AlignRight;
        else if (code >= 3)
            h = Qt::AlignHCenter;
        Qt::Alignment v = Qt::AlignTop;
        if (code % 3 == 1)
            v = Qt::AlignVCenter;
        else if (code % 3 == 2)
            v = Qt::AlignBottom;
        return h | v;
    }

    // Sets the font's size in pixels from its point size at the twips dpi. For example, 9 pt at 96
    // dpi gives 9 * 96 / 72 + 0.5, which truncates to 12 px. A font with no point size keeps its
    // pixel size. The font stays bold if it already was.
    QFont pixelFont(const QFont &font, bool bold)
    {
        QFont f = font;
        // Same size as the twips measurement, whatever the paint device's dpi.
        if (f.pointSizeF() > 0)
            f.setPixelSize(qMax(1, int(f.pointSizeF() * Twips::dpi() / 72.0 + 0.5)));
        f.setBold(bold || font.bold());
        return f;
    }

    // A wrapped text as the box holds it: the text itself where it fits, else the lines that fit (one at
    // least), the last ending in "…": no line shows cut by the cell's edge.
    QString fittedLines(const QString &text, const QRect &box, const QFont &font)
    {
        const QFontMetrics metrics(font);
        if (metrics.boundingRect(box, Qt::TextWordWrap, text).height() <= box.height())
            return text;
        // Number of whole lines the box holds, at least one. For example, a 40 px box with 15 px
        // line spacing holds 2.
        const int room = std::max(1, box.height() / std::max(1, metrics.lineSpacing()));
        QString laid = text;
        // Turns hard breaks into line separators so the single-paragraph layout breaks lines there
        // as well as at the wrap width.
        laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laid, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            // On the last line that fits, takes all the remaining text so the elision shows that
            // more follows.
            QString piece = laid.mid(line.textStart(), lines.size() == room - 1 ? -1 : line.textLength());
            // Separators inside a piece become spaces so each piece stays one line of the result.
            piece.replace(QChar::LineSeparator, QLatin1Char(' '));
            if (lines.size() == room - 1) {
                lines << metrics.elidedText(piece.trimmed(), Qt::ElideRight, box.width());
                break;
            }
            lines << piece.trimmed();
        }
        layout.endLayout();
        return lines.join(QLatin1Char('\n'));
    }

} // namespace

GridWidget::GridWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_store(new GridStore(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport first, so Qt need not erase it beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll bar values are row and column indices, so one step is one row or column.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Every store change re-syncs the scroll bars and repaints, unless the widget is hidden or has
    // no size.
    connect(m_store, &GridStore::changed, this, &GridWidget::onStoreChanged);
    // The store asks the widget, through this callback, for the width in twips that columns can
    // take.
    m_store->setViewWidthSource([this] { return columnRoom(); });
}

GridWidget::~GridWidget() = default;

QSize GridWidget::sizeHint() const { return QSize(320, 200); }

// ---------------------------------------------------------------- layout

void GridWidget::ensureLayout() const
{
    // The cached edges stay valid while the store's layout generation and the twips-per-pixel
    // ratio are unchanged.
    if (m_layoutGeneration == m_store->layoutGeneration() && m_layoutPerPixel == Twips::perPixel())
        return;
    const double perPixel = Twips::perPixel();
    // Edges are converted from running twips sums so rounding never drifts along a long grid.
    const int rows = m_store->rows();
    // There are rows + 1 edges. m_rowPx[r] is the top of row r and m_rowPx[rows] is the total
    // height. For example, rows of 250 twips at 15 twips per pixel give edges 17, 33, 50. Rounding
    // each row on its own would give 17, 34, 51.
    m_rowPx.resize(size_t(rows) + 1);
    qint64 sum = 0;
    m_rowPx[0] = 0;
    for (int r = 0; r < rows; ++r) {
        sum += m_store->rowHeight(r);
        m_rowPx[size_t(r) + 1] = int(std::lround(double(sum) / perPixel));
    }
    const int cols = m_store->cols();
    m_colPx.resize(size_t(cols) + 1);
    sum = 0;
    m_colPx[0] = 0;
    for (int c = 0; c < cols; ++c) {
        sum += m_store->colWidth(c);
        m_colPx[size_t(c) + 1] = int(std::lround(double(sum) / perPixel));
    }
    m_layoutGeneration = m_store->layoutGeneration();
    m_layoutPerPixel = perPixel;
}

// Returns the largest top row that still fills the scrolling room. For example, with one fixed
// row, edges 0,20,40,60,80,100 and a 70 px viewport: room is 50, the target is 100 - 50 = 50, the
// first edge at or above 50 is 60 at index 3, so the max top row is 3.
int GridWidget::maxTopRow() const
{
    ensureLayout();
    const int rows = m_store->rows();
    const int fixed = m_store->fixedRows();
    if (rows <= fixed)
        return fixed;
    const int room = viewport()->height() - m_rowPx[size_t(fixed)];
    const int end = m_rowPx[size_t(rows)];
    // smallest t whose rows t..last fit
    const auto it = std::lower_bound(m_rowPx.begin() + fixed, m_rowPx.begin() + rows, end - room);
    // The clamp keeps rows - 1 when even the last row alone is taller than the room.
    return std::clamp(int(it - m_rowPx.begin()), fixed, rows - 1);
}

int GridWidget::maxLeftCol() const
{
    ensureLayout();
    const int cols = m_store->cols();
    const int fixed = m_store->fixedCols();
    if (cols <= fixed)
        return fixed;
    const int room = viewport()->width() - m_colPx[size_t(fixed)];
    const int end = m_colPx[size_t(cols)];
    const auto it = std::lower_bound(m_colPx.begin() + fixed, m_colPx.begin() + cols, end - room);
    return std::clamp(int(it - m_colPx.begin()), fixed, cols - 1);
}

// The store may hold a top row further down than can be scrolled to; it is capped here rather than
// changed.
int GridWidget::effectiveTop() const { return std::min(m_store->topRow(), maxTopRow()); }

int GridWidget::effectiveLeft() const { return std::min(m_store->leftCol(), maxLeftCol()); }

// Fixed rows sit at their absolute edge. Scrolling rows are shifted so the effective top row
// starts just below the fixed band, and rows above it get negative y.
int GridWidget::rowY(int r) const
{
    const int fixed = m_store->fixedRows();
    if (r < fixed)
        return m_rowPx[size_t(r)];
    return m_rowPx[size_t(fixed)] + m_rowPx[size_t(r)] - m_rowPx[size_t(effectiveTop())];
}

int GridWidget::colX(int c) const
{
    const int fixed = m_store->fixedCols();
    if (c < fixed)
        return m_colPx[size_t(c)];
    return m_colPx[size_t(fixed)] + m_colPx[size_t(c)] - m_colPx[size_t(effectiveLeft())];
}

// Setting ranges and values on the bars calls back into scrollContentsBy, and writing to the store
// fires changed. The m_syncing flag makes those nested calls return at once.
void GridWidget::syncScrollBars()
{
    if (m_syncing)
        return;
    m_syncing = true;
    ensureLayout();
    const int top = effectiveTop();
    const int left = effectiveLeft();
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    v->setRange(m_store->fixedRows(), maxTopRow());
    h->setRange(m_store->fixedCols(), maxLeftCol());
    // Counts the rows whose bottom edge lies within the scrolling room, which are the wholly shown
    // rows. For example, with edges 0,20,40,60,80,100, one fixed row, top 1 and height 70, the
    // bound is 70 and upper_bound lands at index 4, giving 4 - 1 - 1 = 2 rows. This count becomes
    // the page step.
    const int viewRows = m_store->rows() > top
        ? int(std::upper_bound(m_rowPx.begin(), m_rowPx.end(),
                  m_rowPx[size_t(top)] + viewport()->height() - m_rowPx[size_t(m_store->fixedRows())])
              - m_rowPx.begin())
            - 1 - top
        : 1;
    v->setPageStep(std::max(1, viewRows));
    // The horizontal page is a quarter of the scrollable column range, plus one.
    h->setPageStep(std::max(1, (maxLeftCol() - m_store->fixedCols()) / 4 + 1));
    v->setValue(top);
    h->setValue(left);
    // Keep the store's position to what is shown, once the grid has a size to show it in.
    if (isVisible() && viewport()->height() > 0) {
        if (m_store->rows() > m_store->fixedRows() && m_store->topRow() != top)
            m_store->setTopRow(top);
        if (m_store->cols() > m_store->fixedCols() && m_store->leftCol() != left)
            m_store->setLeftCol(left);
    }
    m_syncing = false;
    // scrolled is emitted only when the shown position changes. A negative m_shownTop means no
    // position has been shown yet, so the first sync stays silent.
    if (top != m_shownTop || left != m_shownLeft) {
        const bool first = m_shownTop < 0;
        m_shownTop = top;
        m_shownLeft = left;
        if (!first)
            emit scrolled();
    }
}

void GridWidget::onStoreChanged()
{
    // Hidden or collapsed to height 0 while a fill runs: nothing to lay out until it shows again.
    if (!isVisible() || viewport()->height() <= 0 || viewport()->width() <= 0)
        return;
    syncScrollBars();
    viewport()->update();
}

// The pixel deltas are ignored: the bar values are read as row and column indices. Values outside
// the scrolling range, and calls made during a sync, change nothing.
void GridWidget::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    const int v = verticalScrollBar()->value();
    const int h = horizontalScrollBar()->value();
    if (m_store->rows() > m_store->fixedRows() && v != m_store->topRow() && v >= m_store->fixedRows()
        && v < m_store->rows())
        m_store->setTopRow(v);
    if (m_store->cols() > m_store->fixedCols() && h != m_store->leftCol() && h >= m_store->fixedCols()
        && h < m_store->cols())
        m_store->setLeftCol(h);
    syncScrollBars();
    viewport()->update();
}

void GridWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Frozen columns widened for their names give way when the grid narrows, and take their names'
    // width again when it widens.
    m_store->fitFrozenColumns(columnRoom());
    syncScrollBars();
}

void GridWidget::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    syncScrollBars();
    viewport()->update();
}

// Width in twips that the columns can take. When visible, it is the viewport's width. When never
// resized, it is 0. When hidden but placed, it is the contents width less the vertical bar's
// hinted width if that bar would show.
int GridWidget::columnRoom() const
{
    if (isVisible())
        return int(Twips::fromPixels(viewport()->width()));
    // Hidden while it fills: its viewport is laid out only when it shows, so from its own placing.
    if (!testAttribute(Qt::WA_Resized))
        return 0;
    int px = contentsRect().width();
    if (verticalScrollBar()->isVisibleTo(this))
        px -= verticalScrollBar()->sizeHint().width();
    return int(Twips::fromPixels(px));
}

bool GridWidget::viewportEvent(QEvent *event)
{
    // A tool tip appears only when the cell shows a shortened text. The cell's text rect is passed
    // as the area within which the tip stays up.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        int r = -1;
        int c = -1;
        const QString tip = cellAt(help->pos(), &r, &c) ? cellToolTip(r, c) : QString();
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport(), cellTextRect(r, c));
            return true;
        }
        QToolTip::hideText();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------- position and geometry

int GridWidget::topRow() const { return effectiveTop(); }

// The store gets the requested row first, then the row capped by maxTopRow, so it ends up holding
// a top row the viewport can show.
void GridWidget::setTopRow(int r)
{
    m_store->setTopRow(r);
    m_store->setTopRow(std::min(r, maxTopRow()));
    syncScrollBars();
    viewport()->update();
}

int GridWidget::leftCol() const { return effectiveLeft(); }

void GridWidget::setLeftCol(int c)
{
    m_store->setLeftCol(c);
    m_store->setLeftCol(std::min(c, maxLeftCol()));
    syncScrollBars();
    viewport()->update();
}

// Zero-height rows and scrolling rows above the top count as not visible. A row only partly shown
// at the bottom counts as visible.
bool GridWidget::rowIsVisible(int r) const
{
    if (r < 0 || r >= m_store->rows())
        return false;
    ensureLayout();
    if (rowPx(r) == 0)
        return false;
    if (r >= m_store->fixedRows() && r < effectiveTop())
        return false;
    return rowY(r) < viewport()->height();
}

bool GridWidget::colIsVisible(int c) const
{
    if (c < 0 || c >= m_store->cols())
        return false;
    ensureLayout();
    if (colPx(c) == 0)
        return false;
    if (c >= m_store->fixedCols() && c < effectiveLeft())
        return false;
    return colX(c) < viewport()->width();
}

// Throws for an index outside the grid. The viewport's offset inside the widget is added, so the
// rect is in the widget's coordinates, then converted to twips.
QRectF GridWidget::cellRectTwips(int r, int c) const
{
    if (r < 0 || r >= m_store->rows() || c < 0 || c >= m_store->cols())
        throw PlatformError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    ensureLayout();
    const QPoint origin = viewport()->geometry().topLeft();
    const QRect px(origin.x() + colX(c), origin.y() + rowY(r), colPx(c), rowPx(r));
    return Twips::fromPixels(QRectF(px));
}

double GridWidget::cellLeft() const { return cellRectTwips(m_store->row(), m_store->col()).left(); }

double GridWidget::cellTop() const { return cellRectTwips(m_store->row(), m_store->col()).top(); }

double GridWidget::cellWidth() const { return cellRectTwips(m_store->row(), m_store->col()).width(); }

double GridWidget::cellHeight() const { return cellRectTwips(m_store->row(), m_store->col()).height(); }

// Returns false when either axis misses a cell. The row and column found, or -1 for each, are
// still written through non-null pointers.
bool GridWidget::cellAt(const QPoint &pos, int *row, int *col) const
{
    ensureLayout();
    // Points in the fixed band are searched among the fixed indices at their absolute offset.
    // Points past it are moved onto the scrolling edges from the first shown index. For example,
    // with one fixed row, edges every 20 and top 3, y = 25 becomes 5 + 60 = 65, which is row 3.
    auto find = [](const std::vector<int> &edges, int fixed, int first, int count, int p, int fixedEnd) {
        // fixed band: absolute position; scrolling band: offset from the first shown one
        int abs = p;
        int lo = 0;
        int hi = fixed;
        if (p >= fixedEnd) {
            abs = p - fixedEnd + edges[size_t(first)];
            lo = first;
            hi = count;
        }
        if (p < 0 || lo >= hi)
            return -1;
        // last index i in [lo, hi) with edges[i] <= abs < edges[i + 1]
        const auto it = std::upper_bound(edges.begin() + lo, edges.begin() + hi + 1, abs);
        const int i = int(it - edges.begin()) - 1;
        if (i < lo || i >= hi)
            return -1;
        return i;
    };
    const int r = find(
        m_rowPx, m_store->fixedRows(), effectiveTop(), m_store->rows(), pos.y(), m_rowPx[size_t(m_store->fixedRows())]);
    const int c = find(m_colPx, m_store->fixedCols(), effectiveLeft(), m_store->cols(), pos.x(),
        m_colPx[size_t(m_store->fixedCols())]);
    if (row)
        *row = r;
    if (col)
        *col = c;
    return r >= 0 && c >= 0;
}

// ---------------------------------------------------------------- painting

void GridWidget::refresh()
{
    // repaint draws at once, unlike the deferred update used elsewhere.
    syncScrollBars();
    viewport()->repaint();
}

std::vector<GridWidget::Band> GridWidget::bands() const
{
    ensureLayout();
    std::vector<Band> out;
    const QRect all = viewport()->rect();
    const int rows = m_store->rows();
    const int cols = m_store->cols();
    if (rows == 0 || cols == 0)
        return out;
    const int fixedRows = m_store->fixedRows();
    const int fixedCols = m_store->fixedCols();
    const int fixedH = m_rowPx[size_t(fixedRows)];
    const int fixedW = m_colPx[size_t(fixedCols)];
    const int top = effectiveTop();
    const int left = effectiveLeft();

    // last row / column reaching into the window
    auto lastShown = [](const std::vector<int> &edges, int first, int count, int room) {
        const auto it = std::lower_bound(edges.begin() + first, edges.begin() + count, edges[size_t(first)] + room);
        return std::min(count - 1, int(it - edges.begin()));
    };
    const int bottomRow = rows > fixedRows ? lastShown(m_rowPx, top, rows, all.height() - fixedH) : -1;
    const int rightCol = cols > fixedCols ? lastShown(m_colPx, left, cols, all.width() - fixedW) : -1;

    const QRect fixedRowsClip(0, 0, all.width(), std::min(fixedH, all.height()));
    const QRect scrollRowsClip(0, fixedH, all.width(), std::max(0, all.height() - fixedH));
    // Each band gets its own clip, so a scrolling cell's text or fill cannot spill into a frozen
    // band.
    auto clipCols = [&](const QRect &rowsClip, bool fixedBand) {
        return fixedBand ? QRect(rowsClip.left(), rowsClip.top(), std::min(fixedW, all.width()), rowsClip.height())
                         : QRect(fixedW, rowsClip.top(), std::max(0, all.width() - fixedW), rowsClip.height());
    };
    // scrolling part first, then the frozen bands over it
    if (bottomRow >= 0 && rightCol >= 0)
        out.push_back({ top, bottomRow, left, rightCol, clipCols(scrollRowsClip, false) });
    // The frozen bands go later in the list so they paint over the scrolling part, with the corner
    // painted last.
    if (bottomRow >= 0 && fixedCols > 0)
        out.push_back({ top, bottomRow, 0, fixedCols - 1, clipCols(scrollRowsClip, true) });
    if (fixedRows > 0 && rightCol >= 0)
        out.push_back({ 0, fixedRows - 1, left, rightCol, clipCols(fixedRowsClip, false) });
    if (fixedRows > 0 && fixedCols > 0)
        out.push_back({ 0, fixedRows - 1, 0, fixedCols - 1, clipCols(fixedRowsClip, true) });
    return out;
}

GridArea GridWidget::paintedArea(int r, int c) const
{
    // With merging off, every cell paints alone; otherwise the store decides the merged block.
    if (m_store->mergeCells() == merge::Never)
        return { r, c, r, c };
    return m_store->mergedArea(r, c);
}

QRect GridWidget::areaRect(const GridArea &a) const
{
    const int x = colX(a.left);
    const int y = rowY(a.top);
    return QRect(x, y, colX(a.right) + colPx(a.right) - x, rowY(a.bottom) + rowPx(a.bottom) - y);
}

QRect GridWidget::contentRect(const GridArea &a, const Band &band) const
{
    // An ordinary cell aligns its text in the whole cell and the clip cuts what does not show, so a
    // number cut by the grid's edge shows its leading digits, never a shorter figure. A merged block
    // is laid out over its cells that show, each one whole, as the grid merges only what is on screen.
    const GridArea shown { std::max(a.top, band.r0), std::max(a.left, band.c0), std::min(a.bottom, band.r1),
        std::min(a.right, band.c1) };
    // A block sharing no cell with the band falls back to its full rect.
    if (shown.top > shown.bottom || shown.left > shown.right)
        return areaRect(a);
    return areaRect(shown);
}

// Throws for an index outside the grid. The margins are 2 px on the left, 3 px on the right, 1 px
// at the top and 2 px at the bottom, leaving room for the grid rules on the cell's last column and
// row of pixels. A cell in no band gets an empty rect.
QRect GridWidget::cellTextRect(int r, int c) const
{
    if (r < 0 || r >= m_store->rows() || c < 0 || c >= m_store->cols())
        throw PlatformError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const GridArea a = paintedArea(r, c);
    for (const Band &band : bands()) {
        if (r >= band.r0 && r <= band.r1 && c >= band.c0 && c <= band.c1)
            return contentRect(a, band).adjusted(TextMargin, 1, -TextMargin - 1, -2);
    }
    return QRect();
}

QFont GridWidget::cellFont(int r, int c) const { return pixelFont(m_store->font(), m_store->cellFormat(r, c).bold); }

QString GridWidget::shownText(const GridArea &a, const QString &text, const QRect &inner, const QFont &font) const
{
    // Frozen columns are kept narrow enough to leave the scrolling ones room: their long names end in
    // "…" and show whole as the cell's tool tip. A figure is never shortened.
    if (a.left >= m_store->fixedCols() || text.isEmpty() || isFigureText(text))
        return text;
    if (!m_store->wordWrap() && !text.contains(QLatin1Char('\n')))
        return QFontMetrics(font).elidedText(text, Qt::ElideRight, inner.width());
    return fittedLines(text, inner, font);
}

// An empty text rect (a cell not on screen) gives an empty string, and then cellToolTip gives no
// tip.
QString GridWidget::cellShownText(int r, int c) const
{
    const QRect inner = cellTextRect(r, c);
    if (inner.isEmpty())
        return QString();
    const GridArea a = paintedArea(r, c);
    return shownText(a, m_store->textMatrix(a.top, a.left), inner, cellFont(a.top, a.left));
}

QString GridWidget::cellToolTip(int r, int c) const
{
    const QString shown = cellShownText(r, c);
    const GridArea a = paintedArea(r, c);
    const QString text = m_store->textMatrix(a.top, a.left);
    // The full text becomes the tip only when something is shown and it differs from that text.
    return shown.isEmpty() || shown == text ? QString() : text;
}

Qt::Alignment GridWidget::cellTextAlignment(int r, int c) const
{
    return qtAlignment(m_store->cellAlignmentAt(r, c), m_store->textMatrix(r, c));
}

void GridWidget::paintEvent(QPaintEvent *)
{
    // Syncing first makes the painted position the same one the scroll bars report.
    syncScrollBars();
    // The fonts are rebuilt on each paint, since the twips dpi they depend on may have changed.
    m_font = pixelFont(m_store->font(), false);
    m_boldFont = pixelFont(m_store->font(), true);
    QPainter p(viewport());
    const QPalette &pal = palette();
    const QRect all = viewport()->rect();
    p.fillRect(all, vbcolor::toQColor(m_store->backColorBkg(), pal));

    for (const Band &band : bands())
        paintBand(p, band);

    if (hasFocus()) {
        const int r = m_store->row();
        const int c = m_store->col();
        if (rowIsVisible(r) && colIsVisible(c)) {
            p.setClipRect(all);
            // The dotted focus rect is shrunk so it sits inside the cell, clear of its right and
            // bottom rules.
            QRect focus(colX(c), rowY(r), colPx(c) - 1, rowPx(r) - 1);
            QPen pen(vbcolor::toQColor(m_store->foreColor(), pal));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(focus.adjusted(0, 0, -1, -1));
        }
    }
}

void GridWidget::paintBand(QPainter &p, const Band &band)
{
    if (band.clip.isEmpty())
        return;
    p.save();
    p.setClipRect(band.clip);
    // A merged block met again at another cell of the same band is skipped. Its key packs the top
    // row into the high 32 bits and the left column into the low ones. Single cells need no key.
    QSet<quint64> painted;
    for (int r = band.r0; r <= band.r1; ++r) {
        // Hidden rows and columns have zero size and are not painted.
        if (rowPx(r) == 0)
            continue;
        for (int c = band.c0; c <= band.c1; ++c) {
            if (colPx(c) == 0)
                continue;
            const GridArea a = paintedArea(r, c);
            if (a.top != a.bottom || a.left != a.right) {
                const quint64 key = (quint64(quint32(a.top)) << 32) | quint32(a.left);
                if (painted.contains(key))
                    continue;
                painted.insert(key);
            }
            paintArea(p, a, areaRect(a), contentRect(a, band));
        }
    }
    p.restore();
}

void GridWidget::paintArea(QPainter &p, const GridArea &a, const QRect &rect, const QRect &content)
{
    const GridStore &s = *m_store;
    const QPalette &pal = palette();
    const int r = a.top;
    const int c = a.left;
    const bool fixed = s.isFixedCell(r, c);
    const GridArea sel = s.selection();
    // Selection colours apply only to non-fixed cells when the selection spans more than one cell.
    // A one-cell selection paints in the cell's own colours.
    const bool selected = !fixed && (sel.top != sel.bottom || sel.left != sel.right) && sel.contains(r, c);
    const GridCellFormat &f = s.cellFormat(r, c);

    const VbColor back = selected ? s.backColorSel() : s.cellBackColorAt(r, c);
    const VbColor fore = selected ? s.foreColorSel() : s.cellForeColorAt(r, c);
    p.fillRect(rect, vbcolor::toQColor(back, pal));

    const QRect inner = content.adjusted(TextMargin, 1, -TextMargin - 1, -2);
    // The picture keeps its natural size and is placed by its own alignment, with General taken as
    // left-centre. Any overhang is cut by the band's clip.
    if (f.picture > 0) {
        const QImage img = s.picture(f.picture);
        const Qt::Alignment al
            = qtAlignment(f.pictureAlignment == align::General ? align::LeftCenter : f.pictureAlignment, QString());
        QRect target(QPoint(0, 0), img.size());
        const QRect box = content.adjusted(0, 0, -1, -1);
        int x = box.left();
        if (al & Qt::AlignHCenter)
            x = box.left() + (box.width() - img.width()) / 2;
        else if (al & Qt::AlignRight)
            x = box.right() - img.width();
        int y = box.top();
        if (al & Qt::AlignVCenter)
            y = box.top() + (box.height() - img.height()) / 2;
        else if (al & Qt::AlignBottom)
            y = box.bottom() - img.height();
        target.moveTo(x, y);
        p.drawImage(target, img);
    }

    const QString text = s.textMatrix(r, c);
    if (!text.isEmpty()) {
        p.setFont(f.bold ? m_boldFont : m_font);
        p.setPen(vbcolor::toQColor(fore, pal));
        int flags = int(qtAlignment(s.cellAlignmentAt(r, c), text));
        // A hard line break forces wrapping even when the grid's word wrap is off.
        if (s.wordWrap() || text.contains(QLatin1Char('\n')))
            flags |= Qt::TextWordWrap;
        else
            flags |= Qt::TextSingleLine;
        p.drawText(inner, flags, shownText(a, text, inner, f.bold ? m_boldFont : m_font));
    }

    // right and bottom rules
    p.setPen(vbcolor::toQColor(fixed ? s.gridColorFixed() : s.gridColor(), pal));
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// ---------------------------------------------------------------- mouse, keyboard, wheel, focus

bool GridWidget::chosenCell(const QPoint &pos, int *row, int *col) const
{
    if (!cellAt(pos, row, col))
        return false;
    return *row >= m_store->fixedRows() || m_headerClick == HeaderClick::Column;
}

// A fixed row keeps the current row and sets only the column.
void GridWidget::makeCurrent(int row, int col)
{
    m_store->setRow(row < m_store->fixedRows() ? m_store->row() : row);
    m_store->setCol(col);
}

// The pressed cell and the store's data generation are recorded, so the release can tell whether
// the grid was relisted in between.
void GridWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    m_pressRow = -1;
    m_pressCol = -1;
    int r = -1;
    int c = -1;
    if (chosenCell(event->position().toPoint(), &r, &c)) {
        m_pressRow = r;
        m_pressCol = c;
        m_pressListing = m_store->dataGeneration();
        makeCurrent(r, c);
    }
    event->accept();
}

void GridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // Where the release lands does not matter: the click is the pressed cell's. A grid listed anew
    // meanwhile may hold another row there, or none.
    if (m_pressRow < 0 || m_pressListing != m_store->dataGeneration()) {
        emit clickedNoCell();
        return;
    }
    makeCurrent(m_pressRow, m_pressCol);
    emit clicked(m_pressRow, m_pressCol);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The release that ends a double click is no second click.
    m_pressed = false;
    event->accept();
    int r = -1;
    int c = -1;
    if (!chosenCell(event->position().toPoint(), &r, &c))
        return;
    makeCurrent(r, c);
    emit doubleClicked(r, c);
}

// Does nothing when there is no scrolling row or column. Otherwise the target is clamped into the
// scrolling range and then scrolled into view.
void GridWidget::moveCurrent(int row, int col)
{
    const GridStore &s = *m_store;
    if (s.rows() <= s.fixedRows() || s.cols() <= s.fixedCols())
        return;
    row = std::clamp(row, s.fixedRows(), s.rows() - 1);
    col = std::clamp(col, s.fixedCols(), s.cols() - 1);
    m_store->setRow(row);
    m_store->setCol(col);
    ensureVisible(row, col);
}

// Scrolls up straight to the row. Going down, the top advances one row at a time until the
// target's bottom fits, or stops at the target itself if it is taller than the room. For example,
// with edges every 20, one fixed row, room 50, top 1 and row 4, the top becomes 3.
void GridWidget::ensureVisible(int row, int col)
{
    ensureLayout();
    const int fixedRows = m_store->fixedRows();
    const int fixedCols = m_store->fixedCols();
    if (row >= fixedRows) {
        int top = effectiveTop();
        const int room = viewport()->height() - m_rowPx[size_t(fixedRows)];
        if (row < top)
            top = row;
        else
            while (top < row && m_rowPx[size_t(row) + 1] - m_rowPx[size_t(top)] > room)
                ++top;
        if (top != m_store->topRow())
            setTopRow(top);
    }
    if (col >= fixedCols) {
        int left = effectiveLeft();
        const int room = viewport()->width() - m_colPx[size_t(fixedCols)];
        if (col < left)
            left = col;
        else
            while (left < col && m_colPx[size_t(col) + 1] - m_colPx[size_t(left)] > room)
                ++left;
        if (left != m_store->leftCol())
            setLeftCol(left);
    }
}

void GridWidget::keyPressEvent(QKeyEvent *event)
{
    const GridStore &s = *m_store;
    // A current cell in a fixed row or column is treated as the first scrolling one, so keys move
    // into the body.
    const int row = std::max(s.row(), s.fixedRows());
    const int col = std::max(s.col(), s.fixedCols());
    // The vertical page step is the count of wholly shown rows, set by syncScrollBars.
    const int page = std::max(1, verticalScrollBar()->pageStep());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(row - 1, col);
        break;
    case Qt::Key_Down:
        moveCurrent(row + 1, col);
        break;
    case Qt::Key_Left:
        moveCurrent(row, col - 1);
        break;
    case Qt::Key_Right:
        moveCurrent(row, col + 1);
        break;
    case Qt::Key_PageUp:
        moveCurrent(row - page, col);
        break;
    case Qt::Key_PageDown:
        moveCurrent(row + page, col);
        break;
    case Qt::Key_Home:
        // Home goes to the first scrolling column, and Ctrl also goes to the first scrolling row.
        // End does the same towards the last row and column.
        moveCurrent(ctrl ? s.fixedRows() : row, s.fixedCols());
        break;
    case Qt::Key_End:
        moveCurrent(ctrl ? s.rows() - 1 : row, s.cols() - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Going down, it looks for the first row from the top that is not visible and advances the top by
// one, or by two when that row is the last. When every row is visible, it still asks for the next
// top row, which setTopRow caps.
void GridWidget::wheelOneRow(bool down)
{
    try {
        if (down) {
            const int last = m_store->rows() - 1;
            for (int i = topRow(); i <= last; ++i) {
                if (!rowIsVisible(i)) {
                    setTopRow(topRow() + 1);
                    if (i == last)
                        setTopRow(topRow() + 1);
                    return;
                }
            }
            setTopRow(topRow() + 1);
        } else if (topRow() > 0) {
            setTopRow(topRow() - 1);
        }
    } catch (const PlatformError &) {
        // a top row the grid refuses leaves it where it is
    }
}

void GridWidget::wheelEvent(QWheelEvent *event)
{
    // In one-row mode each event moves exactly one row, whatever the size of the delta. Otherwise
    // the scroll bars take the wheel, stepping by whole rows because the single step is one.
    if (m_wheelMode == WheelMode::OneRowPerNotch && event->angleDelta().y() != 0) {
        wheelOneRow(event->angleDelta().y() < 0);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void GridWidget::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The rectangle is drawn on the viewport, which paints itself opaque: the frame's own repaint for
    // the focus leaves it as it was, and a focus given back by the window's activation (after a
    // minimised main window comes back) would show no rectangle until the next move.
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The repaint removes the focus rectangle from the opaque viewport.
    viewport()->update();
    emit focusLost();
}

} // namespace plat
