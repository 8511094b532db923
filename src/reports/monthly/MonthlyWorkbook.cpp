#include "reports/monthly/MonthlyWorkbook.h"

#include "platform/excel/CellRange.h"
#include "platform/excel/CellRef.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/grid/GridStore.h"

#include <QRegularExpression>

namespace monthly {

namespace {

    const QString Legend = QStringLiteral(
        "说明：  "
        "[4]=[2]+[3]的累加数；[6]=[4]+[5]；[11]=[7]+[8]+[9]+[10]；[13]=上月[13]-[12]+[10]；[14]=上月[14]+[7]+[8]+"
        "[12]；[15]=上月[15]+[9]；[17]=([7]+[12])/[2]；[18]=[14]/[4]；[19]=[15]/[5]；[20]=([14]+[15])/"
        "[6]；[21]=[4]-[14]；"
        "[22]=[5]-[15]；[23]=[21]+[22]；[24]=上月[24]+[11]；[26]=[8]+[9]；[27]=[2]-[7]-[12]");

    constexpr int LastCol = 28; // AB: grid column 27
    constexpr int FirstFigureCol = 2; // grid columns 0 and 1 hold the number and the name of a row

    const QString AmountFormat = QStringLiteral("0.00");
    const QString RateFormat = QStringLiteral("0.00%");

    xlsx::CellRange range(const char *a1) { return xlsx::CellRange::parse(QString::fromLatin1(a1)); }

    void put(xlsx::Worksheet &ws, const char *cell, const QString &text)
    {
        ws.setText(xlsx::CellRange::parse(QString::fromLatin1(cell)).topLeft(), text);
    }

    void putMerged(xlsx::Worksheet &ws, const char *block, const QString &text)
    {
        const xlsx::CellRange r = range(block);
        ws.setText(r.topLeft(), text);
        ws.merge(r);
    }

    void writeHeading(xlsx::Worksheet &ws, const MonthlyWorkbookRequest &request)
    {
        const QString &m = request.reportMonth;
        putMerged(ws, "A1:AA1", request.title);
        putMerged(ws, "A2:AA2", QStringLiteral("收费月报表"));
        putMerged(ws, "A3:AA3", QStringLiteral("(收费类别：") + request.itemNames + QStringLiteral(")"));
        putMerged(ws, "C4:V4", m.left(4) + QStringLiteral("年") + m.right(2) + QStringLiteral("月"));
        putMerged(ws, "Z4:AA4", request.tableNumber);
        putMerged(ws, "A5:B5", QStringLiteral("编制单位（盖章）："));
        putMerged(ws, "Z5:AA5", QStringLiteral("单位金额: 元"));

        putMerged(ws, "A6:A7", QStringLiteral("序号"));
        if (!request.groupingCaption.isEmpty())
            put(ws, "B6", request.groupingCaption);
        ws.merge(range("B6:B7"));
        putMerged(ws, "C6:G6", QStringLiteral("本期"));
        putMerged(ws, "H6:L6", QStringLiteral("本期实收数"));
        putMerged(ws, "M6:M7", QStringLiteral("预收转入"));
        putMerged(ws, "N6:N7", QStringLiteral("预收余额"));
        putMerged(ws, "O6:Q6", QStringLiteral("累计实收数"));
        putMerged(ws, "R6:T6", QStringLiteral("本期回收率"));
        putMerged(ws, "V6:X6", QStringLiteral("本期欠收数"));
        putMerged(ws, "Y6:Y7", QStringLiteral("账面累计实收"));
        putMerged(ws, "Z6:Z7", QStringLiteral("累计溢收"));
        putMerged(ws, "AA6:AA7", QStringLiteral("收欠费"));
        putMerged(ws, "AB6:AB7", QStringLiteral("当月欠收"));

        // Row 7 from column C (3) to X (24).
        const char *const row7[] = { "当月应收", "当月调整", "当年累计应收", "旧欠应收", "合计应收", "收当月", "收当年",
            "收旧欠", "预收", "实收合计", nullptr, nullptr, "当年累计数", "旧欠累计数", "历年退款累计", "当月", "当年",
            "旧欠", "累计", "当年", "旧欠", "欠收合计" };
        for (int i = 0; i < int(std::size(row7)); ++i) {
            if (row7[i])
                ws.setText({ 7, 3 + i }, QString::fromUtf8(row7[i]));
        }
        for (int col = 2; col <= LastCol; ++col)
            ws.setText({ 8, col }, QStringLiteral("[%1]").arg(col - 1));

        ws.setHAlign(range("A1:AB8"), 3);
        ws.setVAlign(range("A1:AB8"), 5);
        ws.setHAlign(range("V4:AB4"), 1);
        ws.setHAlign(range("V5:AB5"), 1);
        ws.setHAlign(range("A5:B5"), 1);
        ws.setBorders(range("A6:AB8"));
        ws.setColumnWidth(1, 4);
        ws.setColumnWidth(2, 16);
        for (int col = 3; col <= LastCol; ++col)
            ws.setColumnWidth(col, 7.5);
        ws.setFontSize(xlsx::CellRange::columns(1, LastCol), 9);
        ws.setFontSize(xlsx::CellRange::rows(1, 1), 18);
    }

} // namespace

QString MonthlyWorkbook::sheetName(const QString &reportMonth) { return reportMonth + QStringLiteral("实收"); }

std::optional<WorkbookFigure> MonthlyWorkbook::figure(const QString &text)
{
    // Digits, a point and two decimals: what "#0.00" and "0.00%" write. The number's own format then
    // shows the same text, so the cell reads as the grid does.
    static const QRegularExpression shape(QStringLiteral("^(-?)(0|[1-9][0-9]*)\\.([0-9]{2})(%?)$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool rate = !m.capturedView(4).isEmpty();
    const QString digits = m.captured(2) + m.captured(3);
    if (!m.capturedView(1).isEmpty() && digits.count(u'0') == digits.size())
        return std::nullopt; // "-0.00" would show as 0.00
    if (digits.size() - (m.captured(2) == u"0" ? 1 : 0) > 15)
        return std::nullopt; // more digits than a spreadsheet number keeps
    // A rate is stored as its fraction, read from the text so no rounding of a division comes in.
    const QString number
        = m.captured(1) + m.captured(2) + u'.' + m.captured(3) + (rate ? QStringLiteral("e-2") : QString());
    return WorkbookFigure { number.toDouble(), rate ? RateFormat : AmountFormat };
}

void MonthlyWorkbook::write(const plat::GridStore &report, const MonthlyWorkbookRequest &request)
{
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(request.path);
    const QString name = sheetName(request.reportMonth);
    int index = book.findSheetExact(name);
    if (index < 0)
        index = book.addSheetLast(name);
    xlsx::Worksheet &ws = book.sheet(index);
    if (const auto used = ws.usedRange())
        ws.clear(xlsx::CellRange(1, 1, used->lastRow(), used->lastCol()));

    writeHeading(ws, request);
    book.showFirstWindow();
    book.setActiveSheet(index);
    book.showSheet(index);

    int r = 8;
    for (int i = 3; i < report.rows(); ++i) {
        ++r;
        for (int j = 0; j <= 27 && j < report.cols(); ++j) {
            const QString text = report.textMatrix(i, j);
            const auto number = j >= FirstFigureCol ? figure(text) : std::nullopt;
            if (!number) {
                ws.setText({ r, j + 1 }, text);
                continue;
            }
            ws.setNumber({ r, j + 1 }, number->value);
            ws.setNumberFormat(xlsx::CellRange::cell(r, j + 1), number->format);
        }
    }
    // An empty report still frames A9:AB8, as the body range of no rows reaches back to the heading.
    const xlsx::CellRange body(9, 1, r, LastCol);
    ws.setBorders(body);
    ws.setFontSize(body, 9);
    // B to AB: a figure wider than the heading's 7.5 characters would show as "###"; a caption or row
    // name wider than its column is cut at the next cell, which is never empty from row 6 down.
    for (int col = 2; col <= LastCol; ++col)
        ws.widenToShownValues(col, 6, r);

    const xlsx::CellRange legend(r + 1, 1, r + 1, LastCol);
    ws.setText({ r + 1, 1 }, Legend);
    ws.merge(legend);
    ws.setBorders(legend);
    ws.setText({ r + 2, 2 }, QStringLiteral("经理："));
    ws.setText({ r + 2, 12 }, QStringLiteral("审核："));
    ws.setText({ r + 2, 19 }, QStringLiteral("制表："));
    ws.setFontSize(legend, 7.5);
    ws.setFontSize(xlsx::CellRange(r + 2, 1, r + 2, LastCol), 10.5);

    book.save();
}

} // namespace monthly
