/*
 * Builds the register's listing query from a filter and fills the grid from it. Each row's field
 * values pass through cellText, which formats amounts to two decimals and dates to the date text.
 * Each column up to LastMeasuredCol is widened to fit its texts. Grid column c shows
 * ContractFields[c − 1], and column 0 holds the row number.
 */
#include "reports/contracts/ContractListing.h"

#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cmath>

namespace contracts {

// There are 23 headings, the last five blank; those columns hold 提交日期, 流转结束日期, 流转通过, 对应科目 and id,
// and readHandOver reads the last two.
const QString ContractGridFormat
    = QStringLiteral("^序|<合同编号|<合同名称|<合同类别|<合同性质|>合同金额|<对方单位|<对方开户行|<对方帐号|<"
                     "合同签订日期|<合同生效日期|>"
                     "合同期限|<合同终止日期|<合同中止日期|<合同状态|<签约人|<对方签约人|<对应续约合同编号|||||");

// The order must match the grid's columns shifted by one: column 4, headed 合同性质, shows 合同类别.
const QStringList ContractFields = { QStringLiteral("合同编号"), QStringLiteral("合同名称"),
    QStringLiteral("合同类型名称"), QStringLiteral("合同类别"), QStringLiteral("合同金额"), QStringLiteral("对方单位"),
    QStringLiteral("对方开户行"), QStringLiteral("对方帐号"), QStringLiteral("合同签订日期"),
    QStringLiteral("合同生效日期"), QStringLiteral("合同期限"), QStringLiteral("合同终止日期"),
    QStringLiteral("合同中止日期"), QStringLiteral("合同状态"), QStringLiteral("签约人"), QStringLiteral("对方签约人"),
    QStringLiteral("对应续约合同编号"), QStringLiteral("提交日期"), QStringLiteral("流转结束日期"),
    QStringLiteral("流转通过"), QStringLiteral("对应科目"), QStringLiteral("id") };

namespace {

    // Caps the days parsed from the box, so multiplying by 10 never overflows and the date stays
    // near range before the clamp.
    constexpr int MaxDays = 1000000;
    constexpr int AmountCol = 5;
    // Grid columns that hold dates.
    bool isDateCol(int col) { return col == 9 || col == 10 || col == 12 || col == 13 || col == 18 || col == 19; }

    const QString Lease = QStringLiteral("租赁合同");
    const QString InForce = QStringLiteral("履行中");
    const QString Payable = QStringLiteral("付款合同");
    const QString Receivable = QStringLiteral("收款合同");

    // Starts with AND, so it always needs a WHERE already in the statement.
    db::SqlText inForce() { return db::SqlText(QStringLiteral(" AND (合同状态 = ?)"), { InForce }); }

    db::SqlText dueWithin(
        const QString &category, const QString &planTable, const QString &dueColumn, const QVariant &due)
    {
        // Picks contracts that have a plan row with a balance above 0 due on or before the date.
        return db::SqlText(QStringLiteral(" AND 合同类型.合同类别=? AND 合同编号 In (Select 合同编号 From ") + planTable
                + QStringLiteral(" Where (余额 > 0) AND ") + dueColumn + QStringLiteral("<=?)"),
            { category, due });
    }

    // Effective is also what any value outside the three cases gets.
    QString dateColumnName(DateColumn column)
    {
        switch (column) {
        case DateColumn::End:
            return QStringLiteral("合同终止日期");
        case DateColumn::Stopped:
            return QStringLiteral("合同中止日期");
        case DateColumn::Effective:
            break;
        }
        return QStringLiteral("合同生效日期");
    }

    // A stored date "YYYY-MM-DD" (with a midnight time or none) is already in the default date text;
    // reading it without a date parser keeps a large listing fast.
    bool isPlainDate(const QString &text)
    {
        // Takes ten characters, or nineteen when the rest is exactly a midnight time; any other
        // length goes to the full parse.
        if (text.size() != 10 && !(text.size() == 19 && text.mid(10) == QLatin1String(" 00:00:00")))
            return false;
        int parts[3] = {};
        int part = 0;
        for (int i = 0; i < 10; ++i) {
            const QChar c = text.at(i);
            if (i == 4 || i == 7) {
                if (c != QLatin1Char('-'))
                    return false;
                ++part;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                // Digits build up the year, month and day in turn; a dash anywhere but positions 4
                // and 7 rejects the text.
                parts[part] = parts[part] * 10 + (c.unicode() - '0');
            } else {
                return false;
            }
        }
        // A month of 13 or a 31st in a 30-day month fails here and goes to the full parse.
        return QDate::isValid(parts[0], parts[1], parts[2]);
    }

    QString cellText(const QVariant &value, int col)
    {
        // A NULL field shows as an empty cell, even in the amount and date columns.
        if (value.isNull())
            return QString();
        if (col == AmountCol)
            return plat::vb::format(plat::Money::fromVariant(value), QStringLiteral("0.00"));
        if (isDateCol(col)) {
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (isPlainDate(text))
                    return text.left(10);
            }
            // A QDate becomes midnight of that day, and any other type is parsed from its text.
            const QDateTime when = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                : value.typeId() == QMetaType::QDate                      ? QDateTime(value.toDate(), QTime(0, 0))
                                                                          : plat::vb::parseDateTime(value.toString());
            // When no date can be read, the raw text is shown instead.
            if (when.isValid())
                return plat::vb::dateText(when);
        }
        return value.toString();
    }

} // namespace

int leadingWholeNumber(const QString &text)
{
    // Reads leading blanks, an optional sign, then digits up to the first non-digit. For example,
    // " 30 days" gives 30, "abc" gives 0, "-5" gives −5 and "99999999" gives 1000000.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // The cap is applied after every digit, so a long run of digits never overflows.
        n = qMin<qint64>(n * 10 + (text.at(i).unicode() - '0'), MaxDays);
        ++i;
    }
    return int(negative ? -n : n);
}

db::SqlText contractListingStatement(const ListingFilter &f, const db::SqlDialect &dialect)
{
    db::SqlText sql(
        QStringLiteral("Select  合同信息.*,合同类型.对应科目,合同类型.合同类型 AS 合同类型名称,合同类型.合同类别")
        + QStringLiteral(" From 合同信息 Inner JoIn 合同类型 On 合同信息.合同类型=合同类型.合同类型编号"));
    const db::SqlText notLease(QStringLiteral(" Where 合同类型.合同类型<>?"), { Lease });
    // For one department the WHERE starts here, with leases left out and only that department's
    // contracts.
    if (!f.wholeCompany)
        sql += notLease + db::SqlText(QStringLiteral(" AND 对应部门=?"), { f.department });

    // A days box far out of range stays within the dates the company's server can hold.
    const QDate due = std::clamp(f.today.addDays(leadingWholeNumber(f.days)), QDate(1753, 1, 1), QDate(9999, 12, 31));
    // The whole company starts each choice's own WHERE, without leases but for the receivables; one
    // department goes on from its own.
    if (f.wholeCompany && f.choice != ListingChoice::ReceivablesDue)
        sql += notLease;
    switch (f.choice) {
    case ListingChoice::InForce:
        sql += inForce();
        break;
    case ListingChoice::PayablesDue:
        sql += inForce()
            + dueWithin(Payable, QStringLiteral("合同付款计划表"), QStringLiteral("付款日期"), dialect.dateParam(due));
        break;
    case ListingChoice::ReceivablesDue:
        // Over the whole company the receivables include the leases.
        sql += f.wholeCompany ? db::SqlText(QStringLiteral(" Where (合同状态 = ?)"), { InForce }) : inForce();
        sql += dueWithin(
            Receivable, QStringLiteral("合同收款计划表"), QStringLiteral("收款日期"), dialect.dateParam(due));
        break;
    case ListingChoice::Expiring:
        sql += inForce() + db::SqlText(QStringLiteral(" AND 合同终止日期<=?"), { dialect.dateParam(due) });
        break;
    case ListingChoice::Ended: {
        // Both texts for a contract ended early occur; each scope once knew only one of them.
        sql += db::SqlText(QStringLiteral(" AND (合同状态 = ? Or 合同状态 = ? Or 合同状态 = ?)"),
            { QStringLiteral("已中止"), QStringLiteral("中止"), QStringLiteral("履行完成") });
        const QString column = dateColumnName(f.dateColumn);
        // Both ends are inclusive, and the parameters go in the order of the placeholders: to,
        // then from.
        sql += db::SqlText(
            QStringLiteral(" AND ") + column + QStringLiteral("<=? AND ") + column + QStringLiteral(">=?"),
            { dialect.dateParam(f.to), dialect.dateParam(f.from) });
        break;
    }
    case ListingChoice::Overdue:
        // Overdue always compares with today and ignores the days box.
        sql += inForce() + db::SqlText(QStringLiteral(" AND 合同终止日期<=?"), { dialect.dateParam(f.today) });
        break;
    case ListingChoice::BeingSigned:
        sql += db::SqlText(QStringLiteral(" AND (合同状态 = ? OR 合同状态 = ? OR 合同状态 = ?)"),
            { QStringLiteral("签约中"), QStringLiteral("审批通过"), QStringLiteral("签约完成") });
        break;
    // No further condition: the whole company lists everything but leases, and a department lists
    // its own.
    case ListingChoice::All:
        break;
    }
    // Ordered by ID, so the numbering stays the same between listings.
    sql += QStringLiteral(" Order By 合同信息.ID");
    return sql;
}

QStringList contractRowCells(const ContractValues &values, int number)
{
    QStringList cells;
    cells.reserve(ContractGridCols);
    cells << QString::number(number);
    for (int col = 1; col < ContractGridCols; ++col)
        cells << cellText(values[size_t(col - 1)], col);
    return cells;
}

int ListContracts(plat::GridStore &grid, const plat::TextMeasurer &measurer, const db::SqlText &statement)
{
    db::Query q(statement, QStringLiteral("读取合同"));
    // Each field's index is looked up once by name, not on every row.
    std::array<int, ContractGridCols - 1> fields {};
    for (int i = 0; i < ContractGridCols - 1; ++i)
        fields[size_t(i)] = q.indexOf(ContractFields[i]);

    // Every data row is dropped and the fixed rows are kept; the column widths are left as they
    // were.
    grid.setRows(grid.fixedRows());
    int count = 0;
    ContractValues values;
    while (q.next()) {
        for (int i = 0; i < ContractGridCols - 1; ++i)
            values[size_t(i)] = q.value(fields[size_t(i)]);
        ++count;
        const QStringList cells = contractRowCells(values, count);
        // Each record is appended as a new last row, numbered from 1.
        const int row = grid.rows();
        grid.setRows(row + 1);
        grid.setRow(row);
        for (int col = 0; col < ContractGridCols; ++col)
            grid.setTextMatrix(row, col, cells[col]);
        // Widths are only ever increased here, so a column fits the widest text listed so far.
        for (int col = 0; col <= LastMeasuredCol; ++col) {
            const double wanted = measurer.textWidth(cells[col]) + plat::GridStore::FormatPadding;
            if (wanted > grid.colWidth(col))
                grid.setColWidth(col, int(std::lround(wanted)));
        }
    }
    // The count is what contractCountText turns into the 共有 … 份合同 text.
    return count;
}

QString contractCountText(int count)
{
    return QStringLiteral("共有 ") + QString::number(count) + QStringLiteral(" 份合同");
}

} // namespace contracts
