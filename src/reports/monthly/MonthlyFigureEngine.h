#pragma once

#include "reports/monthly/BillRecord.h"
#include "reports/monthly/MonthlyRunContext.h"
#include "reports/monthly/ReportMonth.h"

#include "platform/core/Money.h"
#include "platform/db/SqlText.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
}
namespace plat {
class GridStore;
}

namespace monthly {

class EngineFeedback;

/**
 * The figures of the comprehensive monthly report, computed into the report grid's store.
 *
 * One engine per run, made once the window has put the header (3 fixed rows, 29 columns, the row key in
 * column 28) and the row list (from row 3: number, name, key) into the store, and kept for drill-downs
 * until the next run. The passes write columns 2 to 27 of data rows and the rows they append (number,
 * name, figures, key); `率计算` writes columns 17 to 23 of the row it is given. They never touch the
 * header. The message loop runs only through EngineFeedback::breathe(), in `期初详细`.
 *
 * Everything reads the run context the engine was made with. Refused contexts (a month that is not six
 * digits with a month 01 to 12, no offices or items, no places for the building and room groupings)
 * raise plat::PlatformError before any statement; database failures raise db::DbError, a bill without
 * month or amount plat::PlatformError naming the bill's key and field. Rows already finished keep their
 * figures, the row being summed keeps the bills before the failure, unrated.
 */
class MonthlyFigureEngine
{
public:
    static constexpr int FirstDataRow = 3;
    static constexpr int ColumnCount = 29;
    static constexpr int KeyColumn = 28;

    MonthlyFigureEngine(
        plat::GridStore &report, MonthlyRunContext context, EngineFeedback &feedback, db::Connection &connection);
    MonthlyFigureEngine(const MonthlyFigureEngine &) = delete;
    MonthlyFigureEngine &operator=(const MonthlyFigureEngine &) = delete;

    const MonthlyRunContext &context() const { return m_context; }

    // Books the bills of a bill query (fields bz, ZJ_CNY, ZJ_Je, ZJ_Bdrq, ZJ_Jzrq, ZJ_Tzrq, ZJ_SKRQ, ZJ_TKRQ
    // and, when present, DZ, in any letter case) onto the report rows. May run twice into the same rows
    // (parking renters, then owners). A bill whose key has no row gets a row of its own after the rows.
    void 统计New(const db::SqlText &billQuery);
    // Books the opening balances of a daily-charge run onto the rows, appending a row for a group that
    // has none; once per run, after the statistics pass. Does nothing for parking.
    void 期初统计();
    // Rates and shortfalls (columns 17 to 23) of any row from its amount cells, the total row too.
    void 率计算(int row);
    // Appends to `detail` the opening balances behind column 5, 9, 15 or 24 of a data row of a
    // daily-charge run, adding their amounts to V1. Any other column, the total row or a row outside the
    // data: nothing, V1 kept. Stops at once when breathe() says the window is closing.
    void 期初详细(plat::Money &V1, int row, int col, plat::GridStore &detail);

    // Data rows are FirstDataRow .. dataRowEnd() - 1: the row list and the rows the passes appended.
    int dataRowEnd() const { return m_dataRowEnd; }

private:
    // Running sums of one row, in cents after every bill.
    using RowSums = std::array<plat::Money, KeyColumn>;

    const ReportMonth &checkedMonth() const;
    void checkLists(bool needPlaces) const;
    void buildRowIndex();
    int appendRow(const QString &key, const QString &name);
    void loadSums(int row);
    void writeSums(int row) const;
    void addBill(const BillRecord &bill);
    plat::Money cell(int row, int col) const;

    plat::GridStore &m_report;
    MonthlyRunContext m_context;
    std::optional<ReportMonth> m_month;
    EngineFeedback &m_feedback;
    db::Connection &m_connection;

    QHash<QString, int> m_rowOfKey; // first row holding each key
    int m_dataRowEnd = FirstDataRow;
    int m_current = -1; // row the statistics pass is on; -1 none
    bool m_sumsLoaded = false;
    RowSums m_sums {};
};

} // namespace monthly
