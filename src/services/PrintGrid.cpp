#include "PrintGrid.h"

#include "PrintPageFrame.h"
#include "PrintPagination.h"

#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/print/PrinterSurface.h"
#include "platform/print/QPrinterSurface.h"
#include "platform/ui/MsgBox.h"

#include <QList>

#include <cmath>

namespace {

double pointSize(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / plat::Twips::dpi() : 9.0;
}

// The y of the line a box prints its text on: centred over the box's page positions.
double textTop(const PrintCell &cell, double tableTop, double pitch, double th)
{
    return tableTop + (cell.firstPosition - 1) * pitch
        + ((cell.lastPosition - cell.firstPosition + 1) * pitch - th) / 2;
}

// The longest start of t that, ending in "…", is at most `room` wide; empty when not even "…" is.
QString shortened(const plat::PrinterSurface &printer, const QString &t, double room)
{
    const QString ellipsis = QStringLiteral("…");
    if (printer.textWidth(ellipsis) > room)
        return QString();
    qsizetype fits = 0;
    qsizetype tooLong = t.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (printer.textWidth(t.left(mid) + ellipsis) <= room)
            fits = mid;
        else
            tooLong = mid;
    }
    // Never half a character.
    if (fits > 0 && t.at(fits - 1).isHighSurrogate())
        --fits;
    return t.left(fits) + ellipsis;
}

// Where the boxes of one page print their texts: per printed column, the text lines of its boxes that
// print a text.
class PageTexts
{
public:
    PageTexts(
        const plat::GridStore &grid, const PrintPage &page, int printedCols, double tableTop, double pitch, double th)
        : m_lines(printedCols)
        , m_th(th)
    {
        for (const PrintCell &cell : page.cells) {
            if (!grid.textMatrix(cell.row, cell.col).isEmpty())
                m_lines[cell.col].append(textTop(cell, tableTop, pitch, th));
        }
    }

    // Whether a box of column c prints a text that overlaps the line at `top`.
    bool printsOn(int c, double top) const
    {
        for (double other : m_lines[c]) {
            if (std::abs(other - top) < m_th)
                return true;
        }
        return false;
    }

private:
    QList<QList<double>> m_lines;
    double m_th;
};

// Draws the box of one cell, or of a merged run over page positions firstPosition..lastPosition.
// No bottom edge: the next row's top edges or the footer's rule close it.
void drawCell(plat::PrinterSurface &printer, const plat::GridStore &grid, const PrintCell &cell, const PageTexts &texts,
    const QList<double> &lefts, const QList<double> &widths, double tableTop, double pitch, double th)
{
    const double x = lefts[cell.col];
    const double w = widths[cell.col];
    const double yTop = tableTop + (cell.firstPosition - 1) * pitch;
    const double yBottom = tableTop + cell.lastPosition * pitch;
    const double top = textTop(cell, tableTop, pitch, th);
    QString t = grid.textMatrix(cell.row, cell.col);
    printer.line(x, yTop, x + w, yTop);
    printer.line(x, yTop, x, yBottom);
    printer.setCurrentY(top);
    // Only right-centre is told apart; every other alignment prints from the left.
    if (grid.colAlignment(cell.col) == plat::align::RightCenter) {
        printer.setCurrentX(x + w - printer.textWidth(t) - 45);
    } else {
        // A text longer than its box runs on over empty boxes and past the table's right edge, where
        // it reads whole and paper has no tool tip for a cut one. Printed over another box's text
        // neither could be read, so it ends in "…" short of the first box on its line that prints,
        // keeping the room of the empty boxes before it.
        const double end = x + 45 + printer.textWidth(t);
        for (int c = cell.col + 1; c < lefts.size() && lefts[c] < end; ++c) {
            if (texts.printsOn(c, top)) {
                const double room = lefts[c] - 45 - (x + 45);
                if (printer.textWidth(t) > room)
                    t = shortened(printer, t, room);
                break;
            }
        }
        printer.setCurrentX(x + 45);
    }
    printer.print(t);
    if (cell.col == lefts.size() - 1)
        printer.line(x + w, yTop, x + w, yBottom);
}

} // namespace

void PrintGrid(plat::PrinterSurface &printer, const plat::GridStore &grid, int scaleMode, const QString &title,
    const QString &subtitle, bool withSignature, int skipCols)
{
    printer.setScaleMode(scaleMode);
    const double pageHeight = printer.scaleHeight();
    const double pageWidth = printer.scaleWidth();

    const int printedCols = grid.cols() - skipCols;
    QList<double> widths;
    QList<double> offsets;
    double tableWidth = 0;
    for (int c = 0; c < printedCols; ++c) {
        offsets.append(tableWidth);
        widths.append(grid.colWidth(c));
        tableWidth += widths.last();
    }

    const double left = (pageWidth - tableWidth) / 2;
    QList<double> lefts;
    for (double offset : offsets)
        lefts.append(left + offset);
    if (left < 0) {
        const plat::MsgResult answer = plat::MsgBox::show(
            QStringLiteral("纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\r\n是否要修改打印设置？"),
            plat::mb::YesNo);
        if (answer == plat::MsgResult::Yes)
            return;
    }

    const QString fontName = grid.font().family();
    const double fontSize = pointSize(grid.font());
    const double hh = PrintHeaderHeight(printer, !subtitle.isEmpty(), fontName, fontSize);
    const double fh = PrintFooterHeight(printer, withSignature, fontName, fontSize);
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);

    const double th = printer.textHeight(QStringLiteral("的"));
    const double pitch = grid.rowHeight(0);
    const int rowsPerPage = PrintPagination::rowsPerPage(pageHeight, hh, fh, th, pitch);
    // A page must hold the header, the footer and at least one table row; otherwise pages could
    // not be counted and no page would ever fill up.
    if (rowsPerPage < 2) {
        plat::MsgBox::show(QStringLiteral("纸张高度不够，请设置更高的纸张或把纸张改成纵向打印"));
        return;
    }

    const int tableRows = grid.rows() - 1;
    const int pageCount = PrintPagination::pageCount(tableRows, rowsPerPage);

    QList<QStringList> texts;
    texts.reserve(qMax(0, tableRows));
    for (int i = 1; i <= tableRows; ++i) {
        QStringList row;
        row.reserve(printedCols);
        for (int c = 0; c < printedCols; ++c)
            row.append(grid.textMatrix(i, c));
        texts.append(row);
    }
    QList<bool> mergeCols;
    for (int c = 0; c < printedCols; ++c)
        mergeCols.append(grid.mergeCol(c));

    QList<PrintPage> pages = PrintPagination::plan(texts, mergeCols, rowsPerPage);
    // A grid without table rows still prints its headings on one page.
    if (pages.isEmpty())
        pages.append(PrintPage { 1, 0, {} });

    for (const PrintPage &page : pages) {
        const double tableTop = PrintPageHeader(printer, title, subtitle, fontName, fontSize, grid, skipCols, left);
        const PageTexts texts(grid, page, printedCols, tableTop, pitch, th);
        for (const PrintCell &cell : page.cells)
            drawCell(printer, grid, cell, texts, lefts, widths, tableTop, pitch, th);
        PrintPageFooter(printer, tableWidth, left, withSignature, page.number, pageCount, tableTop + page.rows * pitch);
        if (page.number < pages.size())
            printer.newPage();
    }
    printer.endDoc();
}

void PrintGrid(QWidget *parent, const plat::GridStore &grid, int scaleMode, const QString &title,
    const QString &subtitle, bool withSignature, int skipCols)
{
    const auto printer = plat::QPrinterSurface::choose(parent);
    if (printer)
        PrintGrid(*printer, grid, scaleMode, title, subtitle, withSignature, skipCols);
}
