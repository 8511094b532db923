#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QRectF>

#include <vector>

namespace plat {

class GridStore;
struct GridArea;

/**
 * The flex grid on screen: paints a GridStore with its fixed rows and columns frozen, merged cells drawn
 * once, per-cell colours, bold text and pictures, the selection and the grid lines. Scrolling moves
 * whole rows and columns (TopRow, LeftCol). A click on a cell moves the current cell and emits clicked();
 * the keyboard moves the current cell without a click.
 *
 * Clicks: a click acts on the cell it was pressed on, never on another. The left button's press chooses
 * the cell under it: a cell of the scrolling part or of a frozen column becomes the current cell (a
 * frozen column picks its row); a fixed (header) row chooses nothing, unless the grid's headers pick
 * their column (HeaderClick::Column): then its column becomes the current column and the current row
 * stays, so the current row is never a header row by the mouse. The ground outside the cells chooses
 * nothing, and a press that chooses nothing moves nothing. The release completes the click the press
 * started wherever it lands (the cell pressed, another cell, the ground, a header, outside the grid), as
 * a hand slipping a few pixels means the cell it pressed: it makes the pressed cell current again (a key
 * may have moved it while the button was held) and emits clicked() for it, so the current cell and the
 * cell the window acts on never part. A press that chose no cell, and one held while the grid was listed
 * anew (its dimensions or texts written, as a run turning the event loop does), end in a click on no
 * cell: clickedNoCell(), never clicked(). A double click's second press chooses as a press does and
 * emits doubleClicked() for its cell; on no cell it does nothing.
 */
class GridWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class WheelMode
    {
        Native, // the scroll area's own wheel scrolling
        OneRowPerNotch, // every wheel message moves the top row by one (see wheelOneRow)
    };

    // What a click on a fixed (header) row chooses.
    enum class HeaderClick
    {
        NoCell, // nothing: the header is no row to act on
        Column, // its column, in the current row (a chooser's header marks its column)
    };

    explicit GridWidget(QWidget *parent = nullptr);
    ~GridWidget() override;

    GridStore &store() { return *m_store; }
    const GridStore &store() const { return *m_store; }

    // The top row shown below the fixed rows. Setting refuses rows outside FixedRows..Rows-1
    // (PlatformError) and stops at the row that shows the last row at the bottom.
    int topRow() const;
    void setTopRow(int r);
    int leftCol() const;
    void setLeftCol(int c);
    // Any part of the row is inside the window (fixed rows included); hidden rows are not visible.
    bool rowIsVisible(int r) const;
    bool colIsVisible(int c) const;

    // Geometry of a cell in twips relative to the grid's own top-left corner (frame included), as
    // overlays placed over a cell need it; cells scrolled out of view lie outside the grid's rectangle.
    QRectF cellRectTwips(int r, int c) const;
    // CellLeft, CellTop, CellWidth, CellHeight of the current cell.
    double cellLeft() const;
    double cellTop() const;
    double cellWidth() const;
    double cellHeight() const;
    // The viewport rectangle in which the cell's text is aligned before the grid's edges cut it: the
    // whole cell, or for a merged block its cells that show. Empty when the cell does not show.
    QRect cellTextRect(int r, int c) const;
    // The font the cell's text is painted in (the grid's font at the twips dpi, bold where the cell is).
    QFont cellFont(int r, int c) const;
    // The text the cell paints: a frozen column's text wider than its cell ends in "…" (never a figure;
    // a wrapped text where it needs more lines than the cell holds); empty when the cell does not show.
    // Decided at each paint, so at any width.
    QString cellShownText(int r, int c) const;
    // The whole text of a cell that paints it shortened, shown on hovering the cell; empty otherwise.
    QString cellToolTip(int r, int c) const;
    // The alignment the cell's text is painted with in cellTextRect (General resolved by the text).
    Qt::Alignment cellTextAlignment(int r, int c) const;
    // The cell under a point of the viewport, or false when the point is outside every cell.
    bool cellAt(const QPoint &viewportPos, int *row, int *col) const;

    WheelMode wheelMode() const { return m_wheelMode; }
    void setWheelMode(WheelMode mode) { m_wheelMode = mode; }
    // One wheel message: downwards, the top row moves on by one (by two when the first row not visible
    // is the last row); upwards it moves back by one. A top row the grid refuses is ignored.
    void wheelOneRow(bool down);

    HeaderClick headerClick() const { return m_headerClick; }
    void setHeaderClick(HeaderClick choice) { m_headerClick = choice; }

    // Repaints at once.
    void refresh();

    QSize sizeHint() const override;

signals:
    // A click or double click on a cell: the cell pressed, where the current cell moved first (for a
    // header under HeaderClick::Column, its column in the current row).
    void clicked(int mouseRow, int mouseCol);
    void doubleClicked(int mouseRow, int mouseCol);
    // A click that chose no cell (or held while the grid was listed anew); the current cell is as it was
    // before it, or where its press or a key put it.
    void clickedNoCell();
    // The top row or the left column changed (user or code).
    void scrolled();
    void focusLost();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void onStoreChanged();
    void ensureLayout() const;
    void syncScrollBars();
    int maxTopRow() const;
    int maxLeftCol() const;
    int effectiveTop() const;
    int effectiveLeft() const;
    int rowY(int r) const; // viewport pixels
    int colX(int c) const;
    int rowPx(int r) const { return m_rowPx[size_t(r) + 1] - m_rowPx[size_t(r)]; }
    int colPx(int c) const { return m_colPx[size_t(c) + 1] - m_colPx[size_t(c)]; }
    // A frozen or scrolling part of the window: the rows and columns reaching into it and its clip.
    struct Band
    {
        int r0, r1, c0, c1;
        QRect clip;
    };
    std::vector<Band> bands() const;
    GridArea paintedArea(int r, int c) const;
    QRect areaRect(const GridArea &a) const;
    QRect contentRect(const GridArea &a, const Band &band) const;
    void paintBand(QPainter &p, const Band &band);
    void paintArea(QPainter &p, const GridArea &a, const QRect &rect, const QRect &content);
    QString shownText(const GridArea &a, const QString &text, const QRect &inner, const QFont &font) const;
    int columnRoom() const;
    void moveCurrent(int row, int col);
    bool chosenCell(const QPoint &viewportPos, int *row, int *col) const;
    void makeCurrent(int row, int col);
    void ensureVisible(int row, int col);

    GridStore *m_store;
    WheelMode m_wheelMode = WheelMode::Native;
    HeaderClick m_headerClick = HeaderClick::NoCell;
    bool m_pressed = false;
    int m_pressRow = -1; // the cell the press chose, -1 for none
    int m_pressCol = -1;
    quint64 m_pressListing = 0; // the store's listing when the press chose its cell
    bool m_syncing = false;
    int m_shownTop = -1;
    int m_shownLeft = -1;

    QFont m_font; // the grid's font at the twips dpi, normal and bold, set for each paint
    QFont m_boldFont;
    // pixel edges of rows and columns (size n + 1), rebuilt when the store's layout changes
    mutable std::vector<int> m_rowPx;
    mutable std::vector<int> m_colPx;
    mutable quint64 m_layoutGeneration = 0;
    mutable double m_layoutPerPixel = 0;
};

} // namespace plat
