/*
 * Measures and draws the fixed frame around each page of the grid printer. The two height
 * functions change the printer's font while they measure. PrintPageHeader prints the company line,
 * the title, any subtitle and the boxed heading row, and returns the y where the table rows start.
 * PrintPageFooter closes the table at the given y and prints the date, the optional signature line
 * and the page count.
 */
#include "PrintPageFrame.h"

#include "platform/core/Clock.h"
#include "platform/core/VbFormat.h"
#include "platform/grid/GridStore.h"
#include "platform/print/PrinterSurface.h"

namespace {
const QString Song = QStringLiteral("宋体");
const QString Zhong = QStringLiteral("中");
const QString De = QStringLiteral("的");
} // namespace

double PrintHeaderHeight(plat::PrinterSurface &printer, bool hasSubtitle, const QString &fontName, double fontSize)
{
    printer.setFontName(Song);
    printer.setFontSize(16);
    printer.setFontBold(true);
    double h = printer.textHeight(Zhong) + printer.textHeight(Zhong) / 2;
    printer.setFontBold(false);
    h += printer.textHeight(Zhong);
    if (!hasSubtitle)
        return h;
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);
    h += printer.textHeight(Zhong) + printer.textHeight(Zhong);
    return h;
}

double PrintFooterHeight(plat::PrinterSurface &printer, bool withSignature, const QString &fontName, double fontSize)
{
    // The footer is measured in the table font, and that font stays set afterwards.
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);
    double h = printer.textHeight(Zhong);
    if (withSignature)
        h += printer.textHeight(Zhong);
    h += printer.textHeight(Zhong);
    return h;
}

double PrintPageHeader(plat::PrinterSurface &printer, const QString &title, const QString &subtitle,
    const QString &fontName, double fontSize, const plat::GridStore &grid, int skipCols, double left)
{
    static const QString company = QStringLiteral("Merrowind物业管理有限公司");

    printer.setFontSize(16);
    printer.setFontName(Song);
    printer.setFontBold(true);
    // The company line, the title and the subtitle are centred on the whole page width, not on the
    // table.
    printer.setCurrentX((printer.scaleWidth() - printer.textWidth(company)) / 2);
    printer.setCurrentY(0);
    printer.print(company);

    printer.setFontBold(false);
    printer.setCurrentX((printer.scaleWidth() - printer.textWidth(title)) / 2);
    // The title starts half a 16-point line below where printing the company line left the cursor.
    printer.setCurrentY(printer.currentY() + printer.textHeight(Zhong) / 2);
    printer.print(title);
    // The subtitle prints at the y where this empty print leaves the cursor.
    printer.print();

    const double yTitle = printer.currentY();
    printer.setFontSize(fontSize);
    printer.setFontName(fontName);
    // hText is the table font's text height. It centres each heading vertically within row 0's
    // height.
    const double hText = printer.textHeight(De);
    const double hRow = grid.rowHeight(0);

    if (!subtitle.isEmpty()) {
        printer.setCurrentX((printer.scaleWidth() - printer.textWidth(subtitle)) / 2);
        printer.setCurrentY(yTitle);
        printer.print(subtitle);
    }

    // Without a subtitle the heading row still starts one table-font line below the title.
    const double top = printer.currentY() + printer.textHeight(Zhong);
    // Skipped columns lie at the right and are never drawn.
    const int lastCol = grid.cols() - skipCols - 1;
    double x0 = 0;
    for (int c = 0; c <= lastCol; ++c) {
        const double w = grid.colWidth(c);
        const QString t = grid.textMatrix(0, c);
        printer.line(left + x0, top, left + x0 + w, top);
        // Only the last column gets a right edge, so neighbouring boxes share a single vertical
        // line. No bottom edge is drawn here; the first table row's top edges close the heading
        // row.
        if (c == lastCol)
            printer.line(left + x0 + w, top, left + x0 + w, top + hRow);
        printer.line(left + x0, top, left + x0, top + hRow);
        // Headings are centred both ways, whatever the column's alignment.
        printer.setCurrentX(left + x0 + (w - printer.textWidth(t)) / 2);
        printer.setCurrentY(top + (hRow - hText) / 2);
        printer.print(t);
        x0 += w;
    }
    // The first table row starts here. Example: a top of 900 and a row height of 300 give 1200.
    return top + hRow;
}

void PrintPageFooter(plat::PrinterSurface &printer, double tableWidth, double left, bool withSignature, int pageNo,
    int pageCount, double y)
{
    static const QString signature = QStringLiteral("审核                制单              ");

    // This rule closes the boxes of the page's last table row.
    printer.line(left, y, left + tableWidth, y);

    // The date is read at every footer: each page shows the day it was laid out.
    const QString date
        = QStringLiteral("打印日期 ") + plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy-mm-dd"));
    // The date ends flush with the table's right edge.
    printer.setCurrentX(left + tableWidth - printer.textWidth(date));
    printer.setCurrentY(y + printer.textHeight(De));
    printer.print(date);

    if (withSignature) {
        // Left of the page's centre, on the date's line.
        printer.setCurrentX((printer.scaleWidth() - printer.textWidth(signature)) / 2.5);
        printer.setCurrentY(y + printer.textHeight(De));
        printer.print(signature);
    }

    const QString page = QStringLiteral("第%1页 共%2页").arg(pageNo).arg(pageCount);
    printer.setCurrentX((printer.scaleWidth() - printer.textWidth(page)) / 2);
    // The page text sits on the page's last text line, however short the table is.
    printer.setCurrentY(printer.scaleHeight() - printer.textHeight(De));
    printer.print(page);
}
