/*
 * Replays the monthly report outside its window. runMonthlyAlone lays out the grid, lists the
 * report rows, makes the engine and runs it. listDrillDownAlone then uses that engine, with its
 * context(), to fill a detail grid for one cell. The drill-down therefore needs the engine kept
 * from the run.
 */
#include "MonthlyRunAlone.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "reports/monthly/DrillDownList.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/MonthlyTotalRow.h"

namespace bench {

using namespace monthly;

MonthlyRun runMonthlyAlone(plat::GridStore &grid, const MonthlyRunContext &context, EngineFeedback &feedback)
{
    grid.setCols(MonthlyFigureEngine::ColumnCount);
    grid.setRows(3);
    grid.setFixedRows(3);
    for (const ReportRowEntry &e : readRowList(context, db::DbConnection())) {
        const int r = grid.rows();
        grid.setRows(r + 1);
        // Rows 0..2 are fixed header rows, so the first listed row (r = 3) is numbered 1.
        grid.setTextMatrix(r, 0, QString::number(r - 2));
        grid.setTextMatrix(r, 1, e.caption + QLatin1Char(' ') + e.counterparty);
        grid.setTextMatrix(r, MonthlyFigureEngine::KeyColumn, e.key);
    }
    MonthlyRun run;
    run.listed = grid.rows() - 3;
    run.engine = std::make_unique<MonthlyFigureEngine>(grid, context, feedback, db::DbConnection());
    // Every bill statement goes through 统计New before 期初统计. 率计算 comes last, with the total row just
    // appended.
    for (const db::SqlText &bills : runBillStatements(context, db::DbConnection().dialect()))
        run.engine->统计New(bills);
    run.engine->期初统计();
    run.engine->率计算(appendTotalRow(grid));
    return run;
}

int listDrillDownAlone(MonthlyFigureEngine &engine, const DrillDownTarget &target, int row, plat::GridStore &detail,
    const plat::TextMeasurer &measurer)
{
    db::Query q(drillDownStatement(engine.context(), target, db::DbConnection().dialect()),
        QStringLiteral("drill-down"), db::Query::Mode::Buffered);
    const bool daily = engine.context().kind == ReportKind::Daily;
    DrillDownList::Sums sums {};
    DrillDownList::reset(detail, measurer);
    while (q.next())
        DrillDownList::appendBill(detail, q, daily, sums, measurer);
    // The count is rows - 1, taken before 期初详细 and appendTotal add their rows, so those rows are
    // not counted.
    const int listed = detail.rows() - 1;
    engine.期初详细(sums[0], row, target.column, detail);
    DrillDownList::appendTotal(detail, sums, measurer);
    return listed;
}

} // namespace bench
