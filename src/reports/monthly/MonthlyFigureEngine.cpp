/*
 * Fills the figure columns of the monthly report grid from bill queries. 统计New reads bills in
 * query order. When a row's key changes, it writes the old row's sums and rates it with 率计算, then
 * loads the new row's running sums. addBill adds each bill through the ColumnRules functions. Keys
 * not yet in the grid get a row from appendRow. 期初统计 adds the daily-charge opening balances onto
 * rows found the same way. 期初详细 lists the opening bills behind one cell in a detail grid. Each
 * pass first rebuilds the key index from the grid.
 */
#include "reports/monthly/MonthlyFigureEngine.h"

#include "reports/monthly/ColumnRules.h"
#include "reports/monthly/EngineFeedback.h"
#include "reports/monthly/OpeningBalanceStatements.h"

#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"

namespace monthly {

using plat::Money;

namespace {

    const QString gettingData = QStringLiteral("正在从数据库获得数据,稍等...");
    const QString summing = QStringLiteral("正在统计,稍等...");
    const QString listing = QStringLiteral("正在列表从数据库获得的数据,稍等...");
    const QString done = QStringLiteral("统计完成");
    const QString amountFormat = QStringLiteral("#0.00");
    const QString rateFormat = QStringLiteral("0.00%");
    const QString noRate = QString(QChar(0x2014));

    constexpr int errInvalidUseOfNull = 94;
    constexpr int errTypeMismatch = 13;

    // The amount a running sum shows: cents, halves away from zero, as the cell's "#0.00" text holds it.
    Money cents(Money m)
    {
        const qint64 raw = m.raw();
        const qint64 q = raw / 100;
        const qint64 rest = raw % 100;
        qint64 c = q;
        if (rest >= 50)
            ++c;
        else if (rest <= -50)
            --c;
        return Money::fromRaw(c * 100);
    }

    // A figure cell's number: its exact decimal text, or the leading number of anything else ("" and
    // "—" are 0).
    Money cellAmount(const QString &text)
    {
        // Exact decimal parsing comes first, so sums read back from cells take on no binary
        // rounding. Only text it rejects goes through val's leading-number reading, so "—" counts
        // as 0.
        if (text.isEmpty())
            return Money();
        if (const auto m = Money::parse(text))
            return *m;
        return Money::fromDouble(plat::vb::val(text));
    }

    // A key as the rows hold it: a number by its text form ("12"), a Null as "".
    QString keyText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

    // Columns a bill writes: the sums and the four derived from them.
    constexpr std::array<int, 19> billColumns { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 25, 26, 27 };

} // namespace

MonthlyFigureEngine::MonthlyFigureEngine(
    plat::GridStore &report, MonthlyRunContext context, EngineFeedback &feedback, db::Connection &connection)
    : m_report(report)
    , m_context(std::move(context))
    , m_month(ReportMonth::parse(m_context.reportMonth))
    , m_feedback(feedback)
    , m_connection(connection)
    , m_dataRowEnd(std::max(report.rows(), int(FirstDataRow)))
{
}

// Every path in this file that dereferences m_month calls this, directly or through checkLists,
// before doing so.
const ReportMonth &MonthlyFigureEngine::checkedMonth() const
{
    if (!m_month)
        throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("统计年月非法"));
    return *m_month;
}

void MonthlyFigureEngine::checkLists(bool needPlaces) const
{
    checkedMonth();
    if (m_context.offices.isEmpty())
        throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("请确定小区（项目）"));
    if (m_context.items.isEmpty())
        throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("请选择收费项目!"));
    // Places are required only when the caller asks, and only the building and room groupings can
    // fail; the others pass with an empty list.
    if (needPlaces && m_context.places.isEmpty()) {
        if (m_context.grouping == Grouping::Building)
            throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("请选择要统计的门牌号"));
        if (m_context.grouping == Grouping::Room)
            throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("请选择要统计的室号"));
    }
}

void MonthlyFigureEngine::buildRowIndex()
{
    // Each key cell of the data rows maps to its row. Rebuilding at the start of a pass picks up
    // rows written to the grid since the last one.
    m_rowOfKey.clear();
    const int rows = m_report.rows();
    m_rowOfKey.reserve(std::max(0, rows - FirstDataRow));
    // From the bottom up, so the first row holding a key wins.
    for (int r = rows - 1; r >= FirstDataRow; --r)
        m_rowOfKey[m_report.textMatrix(r, KeyColumn)] = r;
}

int MonthlyFigureEngine::appendRow(const QString &key, const QString &name)
{
    const int row = m_report.rows();
    m_report.setRows(row + 1);
    // Column 0 shows the row index less 2, so row 5 shows "3". The new key enters the index at
    // once, so later bills with the same key find this row.
    m_report.setTextMatrix(row, 0, QString::number(row - 2));
    m_report.setTextMatrix(row, 1, name);
    m_report.setTextMatrix(row, KeyColumn, key);
    m_rowOfKey.insert(key, row);
    m_dataRowEnd = m_report.rows();
    return row;
}

Money MonthlyFigureEngine::cell(int row, int col) const { return cellAmount(m_report.textMatrix(row, col)); }

// Starting from the cells' present text means a row reached again, by a later key switch or a
// later pass, keeps adding onto its earlier figures. m_sumsLoaded tells leaveRow there is
// something to write back.
void MonthlyFigureEngine::loadSums(int row)
{
    for (int c : billColumns)
        m_sums[size_t(c)] = cell(row, c);
    m_sumsLoaded = true;
}

void MonthlyFigureEngine::writeSums(int row) const
{
    for (int c : billColumns)
        m_report.setTextMatrix(row, c, plat::vb::format(m_sums[size_t(c)], amountFormat));
}

void MonthlyFigureEngine::addBill(const BillRecord &b)
{
    const ReportMonth &m = *m_month;
    auto &s = m_sums;
    // Each added column is rounded to cents after every bill. Columns 6, 11, 26 and 27 are instead
    // recomputed from the already-rounded sums, after the columns they use have been updated.
    auto add = [&s](int col, Money amount) { s[size_t(col)] = cents(s[size_t(col)] + amount); };
    add(2, 当月应收(m, b));
    add(3, 当月调整(m, b));
    add(4, 当年累计应收(m, b));
    add(5, 前年前旧欠应收(m, b) + 前年旧欠应收(m, b) + 去年旧欠应收(m, b));
    s[6] = s[4] + s[5];
    add(7, 收当月(m, b));
    add(8, 收当年(m, b));
    add(9, 收前年前旧欠(m, b) + 收前年旧欠(m, b) + 收去年旧欠(m, b));
    add(10, 预收(m, b));
    s[11] = s[7] + s[8] + s[9] + s[10];
    add(12, 预收转入(m, b));
    add(13, 预收余额(m, b));
    add(14, 当年累计数(m, b));
    add(15, 前年前旧欠累计(m, b) + 前年旧欠累计(m, b) + 去年旧欠累计(m, b));
    add(16, 旧欠退款累计(m, b));
    add(24, 账面累计实收(m, b));
    add(25, 溢收累计(m, b));
    s[26] = s[8] + s[9];
    // Computed last because it needs column 12, which is added just above.
    s[27] = s[2] - s[7] - s[12];
}

void MonthlyFigureEngine::统计New(const db::SqlText &billQuery)
{
    checkedMonth();
    m_feedback.status(gettingData);
    db::Query q(billQuery, QStringLiteral("统计New"), db::Query::Mode::ForwardOnly, m_connection);
    // An empty result returns here, leaving the grid, the index and the current row untouched.
    if (!q.next()) {
        m_feedback.status(done);
        return;
    }

    // Field positions once per pass; names in any letter case.
    const int fKey = q.indexOf(QStringLiteral("bz"));
    const int fMonth = q.indexOf(QStringLiteral("ZJ_CNY"));
    const int fAmount = q.indexOf(QStringLiteral("ZJ_Je"));
    const int fChange = q.indexOf(QStringLiteral("ZJ_Bdrq"));
    const int fEarlyEnd = q.indexOf(QStringLiteral("ZJ_Jzrq"));
    const int fEntered = q.indexOf(QStringLiteral("ZJ_Tzrq"));
    const int fCollected = q.indexOf(QStringLiteral("ZJ_SKRQ"));
    const int fRefunded = q.indexOf(QStringLiteral("ZJ_TKRQ"));
    int fName = -1;
    for (int i = 0; i < q.fieldCount(); ++i) {
        if (q.fieldName(i).compare(QStringLiteral("DZ"), Qt::CaseInsensitive) == 0) {
            fName = i;
            break;
        }
    }

    m_feedback.progress(0, 5000, 0);
    m_feedback.status(summing);
    buildRowIndex();
    // The current row carries over from the last pass when there was one, so it is written back
    // before the first new key.
    if (m_current < 0 && m_report.rows() > FirstDataRow)
        m_current = m_report.rows() - 1; // where the row list left the grid
    m_sumsLoaded = false;

    // Leaves the current row: its sums into the cells, then its rates.
    auto leaveRow = [this](bool rate) {
        if (m_current < 0)
            return;
        // Sums are written only when loadSums ran in this pass, so a current row left over from an
        // earlier pass is not overwritten with stale m_sums.
        if (m_sumsLoaded)
            writeSums(m_current);
        if (rate)
            率计算(m_current);
    };

    std::optional<QString> lastKey; // the first bill always changes the key
    int counter = 0;
    try {
        do {
            // A forward-only query gives no count, so the bar just cycles from 1 up to 5000 and
            // starts again at 0.
            if (++counter > 5000)
                counter = 0;
            m_feedback.progress(0, 5000, counter);

            const QVariant keyValue = q.value(fKey);
            QString key = keyText(keyValue);
            // Bills of one key that arrive together share one load and one write; a key seen again
            // later reloads its row from the cells.
            if (!lastKey || key != *lastKey) {
                leaveRow(true);
                int row = m_rowOfKey.value(key, -1);
                if (row < 0)
                    row = appendRow(key, fName >= 0 ? q.text(fName) : QString());
                m_current = row;
                loadSums(row);
                lastKey = std::move(key);
            }

            BillRecord bill;
            const QVariant cny = q.value(fMonth);
            const std::optional<int> billMonth = monthOfBillMonth(cny);
            // A Null ZJ_CNY throws errInvalidUseOfNull. Any other value monthOfBillMonth rejects
            // throws errTypeMismatch. Both messages name the row key.
            if (!billMonth) {
                if (cny.isNull())
                    throw plat::PlatformError(
                        errInvalidUseOfNull, QStringLiteral("统计New：关键字“%1”的账单 ZJ_CNY 为空").arg(*lastKey));
                throw plat::PlatformError(errTypeMismatch,
                    QStringLiteral("统计New：关键字“%1”的账单 ZJ_CNY“%2”不是年月").arg(*lastKey, cny.toString()));
            }
            bill.billMonth = *billMonth;
            const QVariant amount = q.value(fAmount);
            if (amount.isNull())
                throw plat::PlatformError(
                    errInvalidUseOfNull, QStringLiteral("统计New：关键字“%1”的账单 ZJ_JE 为空").arg(*lastKey));
            bill.amount = Money::fromVariant(amount);
            // Each date field goes through monthOfDate. A value it rejects throws errTypeMismatch,
            // naming the key, the field and the value's text.
            auto month = [&](int field, const char *name) {
                const QVariant v = q.value(field);
                if (const std::optional<int> m = monthOfDate(v))
                    return *m;
                throw plat::PlatformError(errTypeMismatch,
                    QStringLiteral("统计New：关键字“%1”的账单 %2“%3”不是日期")
                        .arg(*lastKey, QLatin1String(name), v.toString()));
            };
            bill.changeMonth = month(fChange, "ZJ_BDRQ");
            bill.earlyEndMonth = month(fEarlyEnd, "ZJ_JZRQ");
            bill.endEnteredMonth = month(fEntered, "ZJ_TZRQ");
            bill.collectedMonth = month(fCollected, "ZJ_SKRQ");
            bill.refundedMonth = month(fRefunded, "ZJ_TKRQ");

            addBill(bill);
        } while (q.next());
    } catch (...) {
        // The row being summed keeps the bills before the failing one, unrated.
        leaveRow(false);
        // m_dataRowEnd is still reset, so rows appended before the failure stay in reach of 期初详细.
        // The exception then passes on to the caller.
        m_sumsLoaded = false;
        m_dataRowEnd = std::max(m_report.rows(), int(FirstDataRow));
        throw;
    }
    // The last row is written and rated like the others. Clearing m_sumsLoaded makes the next pass
    // load afresh.
    leaveRow(true);
    m_sumsLoaded = false;
    m_dataRowEnd = std::max(m_report.rows(), int(FirstDataRow));
}

void MonthlyFigureEngine::期初统计()
{
    // Only daily charges have opening balances; parking runs return without touching the grid.
    if (m_context.kind != ReportKind::Daily)
        return;
    checkLists(true);
    const db::SqlText statement = openingBalanceStatement(m_context, *m_month, m_connection.dialect());

    m_feedback.status(gettingData);
    db::Query q(statement, QStringLiteral("期初统计"), db::Query::Mode::ForwardOnly, m_connection);
    if (!q.next()) {
        m_feedback.status(done);
        return;
    }
    m_feedback.progress(0, 500, 0);
    m_feedback.status(summing);

    const int fKey = q.indexOf(QStringLiteral("BZ"));
    const int fName = q.indexOf(QStringLiteral("DZ"));
    const int fOpening = q.indexOf(QStringLiteral("QC_yszj"));
    const int fBefore = q.indexOf(QStringLiteral("QCSrje"));
    const int fInMonth = q.indexOf(QStringLiteral("DYSrje"));
    const int fToDate = q.indexOf(QStringLiteral("LJSrje"));

    buildRowIndex();
    int counter = 0;
    // Adds onto the cell's present text, rounded to cents, so opening figures land on top of what
    // 统计New wrote.
    auto addTo = [this](int row, int col, Money amount) {
        m_report.setTextMatrix(row, col, plat::vb::format(cents(cell(row, col) + amount), amountFormat));
    };
    do {
        if (++counter > 500)
            counter = 0;
        m_feedback.progress(0, 500, counter);

        const QString key = keyText(q.value(fKey));
        int row = m_rowOfKey.value(key, -1);
        const bool appended = row < 0;
        if (appended)
            row = appendRow(key, q.text(fName));

        // QC_yszj less QCSrje goes into columns 5 and 6. DYSrje goes into 9, 11 and 26. LJSrje
        // goes into 15 and, under the check below, into 24.
        const Money unpaid = q.money(fOpening) - q.money(fBefore);
        const Money inMonth = q.money(fInMonth);
        const QVariant toDateValue = q.value(fToDate);
        const Money toDate = Money::fromVariant(toDateValue);
        addTo(row, 5, unpaid);
        addTo(row, 6, unpaid);
        addTo(row, 9, inMonth);
        addTo(row, 11, inMonth);
        addTo(row, 26, inMonth);
        addTo(row, 15, toDate);
        // A row already present keeps its column 24 when LJSrje is Null, while column 15 still has
        // the converted value added.
        if (appended || !toDateValue.isNull())
            addTo(row, 24, toDate);
        // Rates are redone for every record, so a key that comes back in several records is rated
        // again each time.
        率计算(row);
    } while (q.next());
}

// Reads the cells back, so the rates follow the sums as written. A zero base shows "—" rather than
// dividing. For example, c7 100, c12 50 and c2 200 give the fraction 0.75 in column 17. Column 23
// reads 21 and 22 back, so those two must be written first.
void MonthlyFigureEngine::率计算(int row)
{
    const Money c2 = cell(row, 2);
    const Money c4 = cell(row, 4);
    const Money c5 = cell(row, 5);
    const Money c6 = cell(row, 6);
    const Money c7 = cell(row, 7);
    const Money c12 = cell(row, 12);
    const Money c14 = cell(row, 14);
    const Money c15 = cell(row, 15);
    auto rate
        = [](Money part, Money base) { return base.isZero() ? noRate : plat::vb::format(part / base, rateFormat); };
    m_report.setTextMatrix(row, 17, rate(c7 + c12, c2));
    m_report.setTextMatrix(row, 18, rate(c14, c4));
    m_report.setTextMatrix(row, 19, rate(c15, c5));
    m_report.setTextMatrix(row, 20, rate(c14 + c15, c6));
    m_report.setTextMatrix(row, 21, plat::vb::format(c4 - c14, QStringLiteral("0.00")));
    m_report.setTextMatrix(row, 22, plat::vb::format(c5 - c15, QStringLiteral("0.00")));
    m_report.setTextMatrix(row, 23, plat::vb::format(cell(row, 21) + cell(row, 22), QStringLiteral("0.00")));
}

void MonthlyFigureEngine::期初详细(Money &V1, int row, int col, plat::GridStore &detail)
{
    if (m_context.kind != ReportKind::Daily)
        return;
    // Opening bills are listed only for columns 5, 9, 15 and 24; other cells return without a
    // query.
    if (col != 5 && col != 9 && col != 15 && col != 24)
        return;
    // The row must lie both within the data rows recorded at the last pass's end and within the
    // grid as it now is.
    if (row < FirstDataRow || row >= m_dataRowEnd || row >= m_report.rows())
        return;
    checkLists(true);
    const QString key = m_report.textMatrix(row, KeyColumn);
    const std::optional<db::SqlText> statement
        = openingBalanceDetailStatement(m_context, *m_month, m_connection.dialect(), col, key);
    if (!statement)
        return;

    m_feedback.status(gettingData);
    // If the window starts closing while the status shows, listing stops before the query runs;
    // the second check does the same before any row is written.
    if (!m_feedback.breathe())
        return;
    db::Query q(*statement, QStringLiteral("期初详细"), db::Query::Mode::Buffered, m_connection);
    const int count = q.recordCount();
    // Buffered mode gives the record count up front, so this bar runs from 0 to the count instead
    // of cycling.
    if (count > 0)
        m_feedback.progress(0, count, 0);
    m_feedback.status(listing);
    if (!m_feedback.breathe())
        return;

    const int fName = q.indexOf(QStringLiteral("DZ"));
    const int fItem = q.indexOf(QStringLiteral("XM"));
    const int fAmount = q.indexOf(QStringLiteral("Je"));
    int value = 0;
    while (q.next()) {
        m_feedback.progress(0, count, ++value);
        const int r = detail.rows();
        detail.setRows(r + 1);
        const Money amount = q.money(fAmount);
        // Opening bills fill only number, place, 期初 in the month column, item and amount, and
        // leave the date columns empty. Each amount is added onto V1.
        detail.setTextMatrix(r, 0, QString::number(r));
        detail.setTextMatrix(r, 1, q.text(fName));
        detail.setTextMatrix(r, 3, QStringLiteral("期初"));
        detail.setTextMatrix(r, 4, q.text(fItem));
        detail.setTextMatrix(r, 5, plat::vb::format(amount, QStringLiteral("0.00")));
        V1 += amount;
    }
}

} // namespace monthly
