#include "reports/monthly/MonthlyReportHeader.h"

#include "reports/monthly/DrillDownStatements.h"

#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "services/GridServices.h"

#include <cmath>

namespace monthly {

namespace {

    struct HeaderMode
    {
        const char *mode;
        const char *caption;
        int blanks;
    };

    constexpr HeaderMode Modes[] = {
        { "按小区统计", "小区（项目）", 11 },
        { "按街坊统计", "街坊（业委会）", 8 },
        { "按门牌统计", "门牌号", 25 },
        { "按室号统计", "室号", 27 },
        { "按小区统计_车位", "小区（项目）", 11 },
        { "按车库_车位", "车库", 19 },
        { "按车主_车位", "车库/车位/车主（产权人）/牌照号", 0 },
    };

    const HeaderMode &modeOf(const QString &TjType)
    {
        for (const HeaderMode &m : Modes) {
            if (TjType == QString::fromUtf8(m.mode))
                return m;
        }
        return Modes[0];
    }

    // Row 1 captions of columns 2 to 27.
    const char *const Captions[] = { "当月应收", "当月调整", "当年累计应收", "旧欠应收", "合计应收", "收当月", "收当年",
        "收旧欠", "预收", "实收合计", "预收转入", "预收余额", "当年累计数", "旧欠累计数", "历年退款累计", "当月",
        "当年", "旧欠", "累计回收率", "当年", "旧欠", "欠收合计", "账面累计实收", "累计溢收", "收欠费", "当月欠收" };

    // Columns without a caption of their own: their group caption spans rows 0 and 1.
    constexpr int MergingColumns[] = { 0, 1, 12, 13, 20, 24, 25, 26, 27 };

} // namespace

QString headerCaption(const QString &TjType) { return QString::fromUtf8(modeOf(TjType).caption); }

QString headerFormat(const QString &TjType)
{
    const HeaderMode &m = modeOf(TjType);
    return QStringLiteral("序号|<") + QString::fromUtf8(m.caption) + QString(m.blanks, QLatin1Char(' '))
        + QStringLiteral("|本期|本期|本期|本期|本期|本期实收数|本期实收数|本期实收数|本期实收数|本期实收数|预收转入|"
                         "预收余额|累计实收数|累计实收数|累计实收数|本期回收率|本期回收率|本期回收率|累计回收率|"
                         "本期欠收数|本期欠收数|本期欠收数|账面累计实收|累计溢收|收欠费|当月欠收|");
}

void BT(plat::GridStore &g, const QString &TjType, const plat::TextMeasurer &measurer)
{
    g.setRows(4);
    g.setFixedRows(3);
    g.setFixedCols(0);
    g.setCols(1);
    g.clear();
    g.setMergeCells(plat::merge::Free);
    g.setMergeFixedRowsOnly(true);
    for (int r = 0; r < g.rows(); ++r)
        g.setMergeRow(r, false);

    g.setFormatString(headerFormat(TjType), measurer);
    const QString caption = headerCaption(TjType);
    // Only equal texts join: the bare caption over the padded one, so column 1 spans rows 0 and 1.
    g.setTextMatrix(0, 1, caption);
    g.setTextMatrix(1, 0, QStringLiteral("序号"));
    g.setTextMatrix(1, 1, caption);
    g.setFixedCols(2);
    for (int c = 2; c <= 27; ++c)
        g.setTextMatrix(1, c, QString::fromUtf8(Captions[c - 2]));
    for (int c = 0; c <= 27; ++c)
        g.setTextMatrix(2, c, QStringLiteral("[%1]").arg(c));

    g.setColWidth(28, 0);
    const int w = int(std::lround(measurer.textWidth(QStringLiteral("累计回收率率")) + 90));
    for (int c = 2; c <= g.cols() - 2; ++c)
        g.setColWidth(c, w);
    for (int c = 0; c < g.cols(); ++c) {
        g.setFixedAlignment(c, plat::align::CenterCenter);
        g.setMergeCol(c, false);
    }
    // Columns 0 and 1 are fixed columns, so their report rows take their fixed alignment: the row
    // numbers general, as every column below the header, the row names left, as they are read from
    // their start; their header cells keep the centre of the header.
    g.setFixedAlignment(0, plat::align::General);
    g.setFixedAlignment(1, plat::align::LeftCenter);
    const int fillStyle = g.fillStyle();
    const int row = g.row();
    const int col = g.col();
    g.setFillStyle(plat::fillstyle::Single);
    for (int c = 0; c <= 1; ++c) {
        g.setCol(c);
        for (int r = 0; r < g.fixedRows(); ++r) {
            g.setRow(r);
            g.setCellAlignment(plat::align::CenterCenter);
        }
    }
    g.setFillStyle(fillStyle);
    g.setRow(row);
    g.setCol(col);
    g.setMergeRow(0, true);
    for (int c : MergingColumns)
        g.setMergeCol(c, true);
}

void fitFigureColumns(plat::GridStore &g, const plat::TextMeasurer &measurer)
{
    // A pixel more than the header's padding: the grid rounds column edges to whole pixels.
    constexpr int EdgeRounding = 15;
    // The drill-down button stands on the left end of a clicked figure: its column keeps the button's
    // width beside the widest figure, which is right-aligned, so the button never hides a digit.
    WidenColumnsToTexts(g, measurer, g.fixedRows(), 0, 27,
        [](int c) { return EdgeRounding + (isDetailColumn(c) ? DrillButtonWidth : 0); });
}

} // namespace monthly
