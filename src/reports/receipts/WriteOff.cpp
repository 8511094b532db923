#include "reports/receipts/WriteOff.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "services/GridServices.h"

#include <QStringBuilder>

#include <optional>

namespace receipts {

namespace {

    const QString Head = QStringLiteral("<序  |<合同编号             |<客户名称     ");
    const QString Tail = QStringLiteral("|>合计应收|>合计已收");

    QString monthKey(const QString &year, int month)
    {
        return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    }

    // "#0.00" of an amount, between a prefix and a suffix of at most two characters each: cents
    // rounded half away from zero, no minus sign on a zero. The same text as the general format,
    // without reading the pattern for each of a run's many cells.
    QString amount(plat::Money m, QStringView prefix = {}, QStringView suffix = {})
    {
        Q_ASSERT(prefix.size() <= 2 && suffix.size() <= 2);
        const qint64 units = m.raw();
        const quint64 size = units < 0 ? 0 - quint64(units) : quint64(units);
        const quint64 cents = size / 100 + (size % 100 >= 50 ? 1 : 0);
        // Written from the right into a buffer: a run writes a quarter of a million of them.
        char16_t text[32];
        int at = 32;
        for (qsizetype i = suffix.size(); i-- > 0;)
            text[--at] = suffix[i].unicode();
        text[--at] = char16_t(u'0' + cents % 10);
        text[--at] = char16_t(u'0' + cents / 10 % 10);
        text[--at] = u'.';
        quint64 whole = cents / 100;
        do {
            text[--at] = char16_t(u'0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (units < 0 && cents != 0)
            text[--at] = u'-';
        for (qsizetype i = prefix.size(); i-- > 0;)
            text[--at] = prefix[i].unicode();
        return QString(reinterpret_cast<const QChar *>(text + at), 32 - at);
    }

    QString rate(plat::Money part, plat::Money base)
    {
        if (base.isZero())
            return QStringLiteral("-");
        return plat::vb::format(part / base, QStringLiteral("#0.00%"));
    }

    int appendRow(plat::GridStore &grid)
    {
        grid.setRows(grid.rows() + 1);
        return grid.rows() - 1;
    }

} // namespace

WriteOffPeriod writeOffPeriod(int index)
{
    switch (index) {
    case 1:
        return { 7, 6 };
    case 2:
        return { 1, 12 };
    case 3:
        return { 1, 3 };
    case 4:
        return { 4, 3 };
    case 5:
        return { 7, 3 };
    case 6:
        return { 10, 3 };
    default:
        return { 1, 6 };
    }
}

QStringList writeOffPeriodNames()
{
    return { QStringLiteral("上半年"), QStringLiteral("下半年"), QStringLiteral("全年"), QStringLiteral("第一季度"),
        QStringLiteral("第二季度"), QStringLiteral("第三季度"), QStringLiteral("第四季度") };
}

QString writeOffFormat(int index)
{
    const WriteOffPeriod p = writeOffPeriod(index);
    QString format = Head;
    for (int m = p.first; m < p.first + p.months; ++m)
        format += QStringLiteral("|>%1月").arg(m).leftJustified(7, QLatin1Char(' ')) + QStringLiteral("|>收款 ");
    return format + Tail;
}

db::SqlText writeOffContractQuery(const QStringList &buildings)
{
    db::SqlText sql(QStringLiteral("Select distinct HT.合同编号,HT.对方单位,HT.座落,HT.合同中止日期"
                                   " From 合同信息 HT Left Join 合同单元信息 HD On HT.ID=HD.合同ID "
                                   " Inner Join 室表 S On HD.单元ID=S.S_ID Where  S.L_ID IN "));
    sql += db::inList(buildings);
    sql += QStringLiteral("  Order By  合同编号");
    return sql;
}

db::SqlText writeOffBillQuery(const db::SqlDialect &dialect, const WriteOffConditions &c)
{
    // Sums read as Money come back to four decimals whatever the engine's arithmetic.
    Q_UNUSED(dialect);
    const WriteOffPeriod p = writeOffPeriod(c.period);
    db::SqlText sql(QStringLiteral(
        "SELECT WYZJ.合同编号, WYZJ.ZJ_CNY, Sum(WYZJ.ZJ_JE) as Je,"
        " Sum(Case When WYZJ.ZJ_SKRQ Is Not Null Then WYZJ.ZJ_JE Else 0 End) as Sk, Count(WYZJ.ZJ_SKRQ) as SkCount"
        " From WYZJ"
        " Where WYZJ.合同编号 In (Select HT.合同编号 From 合同信息 HT Inner Join 合同单元信息 HD On HT.ID=HD.合同ID"
        " Inner Join 室表 S On HD.单元ID=S.S_ID Where S.L_ID IN "));
    sql += db::inList(c.buildings);
    sql += db::SqlText(QStringLiteral(") AND WYZJ.ZJ_CNY Between ? AND ?"),
        { monthKey(c.year, p.first), monthKey(c.year, p.first + p.months - 1) });
    // The item codes are SetupSFXM's keys: a join to it would only filter by them.
    sql += QStringLiteral(" AND WYZJ.ZJ_LX IN ");
    sql += db::inList(c.items);
    sql += QStringLiteral(" Group By WYZJ.合同编号, WYZJ.ZJ_CNY");
    return sql;
}

int writeOffMonthPosition(QStringView month, QStringView year, const WriteOffPeriod &period)
{
    // Read off the text rather than looked up: a year's run has a hundred thousand bill rows.
    if (month.size() != year.size() + 2 || !month.startsWith(year))
        return -1;
    const char16_t tens = month[year.size()].unicode();
    const char16_t units = month[year.size() + 1].unicode();
    if (tens < u'0' || tens > u'9' || units < u'0' || units > u'9')
        return -1;
    const int position = (tens - u'0') * 10 + (units - u'0') - period.first;
    return position >= 0 && position < period.months ? position : -1;
}

WriteOffContractFinder::WriteOffContractFinder(const std::vector<WriteOffContract> &contracts)
    : m_contracts(contracts)
{
}

int WriteOffContractFinder::find(const QString &number)
{
    // The bills mostly come in the list's own order: the rows just after the last one found are tried
    // first, past those without bills.
    constexpr size_t Ahead = 8;
    const size_t count = m_contracts.size();
    for (size_t i = m_next; i < count && i < m_next + Ahead; ++i) {
        if (m_contracts[i].number == number)
            return found(i);
    }
    if (m_index.isEmpty()) {
        for (size_t i = 0; i < count; ++i)
            m_index.insert(m_contracts[i].number, int(i));
    }
    const int i = m_index.value(number, -1);
    return i < 0 ? -1 : found(size_t(i));
}

int WriteOffContractFinder::found(size_t i)
{
    // A number listed twice takes its last row, as the index does.
    while (i + 1 < m_contracts.size() && m_contracts[i + 1].number == m_contracts[i].number)
        ++i;
    m_next = i + 1;
    return int(i);
}

QStringList writeOffMonthKeys(const QString &year, const WriteOffPeriod &period)
{
    QStringList keys;
    for (int p = 1; p <= period.months; ++p)
        keys << monthKey(year, period.first + p - 1);
    return keys;
}

namespace {

    // The cells of one contract row from column 3 on, appended to `cells`, adding to the tallies.
    void appendMonthCells(const std::optional<MonthFigures> *months, int count, std::vector<WriteOffTally> &tallies,
        QStringList &cells)
    {
        plat::Money contractDue;
        plat::Money contractReceived;
        const plat::Money one = plat::Money::fromInt(1);
        // A lease bills the same amount month after month: its text is made once and shared.
        std::optional<plat::Money> lastDue;
        QString lastDueText;
        for (int p = 1; p <= count; ++p) {
            const std::optional<MonthFigures> &month = months[p - 1];
            if (!month) {
                cells << QStringLiteral("-") << QString();
                continue;
            }
            const MonthFigures &f = *month;
            if (lastDue != f.due) {
                lastDue = f.due;
                lastDueText = amount(f.due);
            }
            cells << lastDueText;
            for (WriteOffTally *t : { &tallies[size_t(p)], &tallies[0] }) {
                t->due += f.due;
                t->dueHouseholds += one;
            }
            contractDue += f.due;
            if (!f.collected) {
                cells << QString();
                continue;
            }
            cells << (f.received == f.due ? QStringLiteral("√") : amount(f.due - f.received, u"√(", u")"));
            for (WriteOffTally *t : { &tallies[size_t(p)], &tallies[0] }) {
                t->received += f.received;
                t->paying += one;
            }
            contractReceived += f.received;
        }
        cells << contractDue.toString() << contractReceived.toString();
    }

} // namespace

QStringList writeOffMonthCells(const ContractMonths &months, std::vector<WriteOffTally> &tallies)
{
    return writeOffMonthCells(months.data(), int(months.size()), tallies);
}

QStringList writeOffMonthCells(
    const std::optional<MonthFigures> *months, int count, std::vector<WriteOffTally> &tallies)
{
    QStringList cells;
    cells.reserve(2 * count + 2);
    appendMonthCells(months, count, tallies, cells);
    return cells;
}

WriteOffOutcome runWriteOff(
    plat::GridStore &grid, const WriteOffConditions &c, const plat::TextMeasurer &measurer, const WriteOffHooks &hooks)
{
    const db::SqlDialect &dialect = db::DbConnection().dialect();
    std::vector<WriteOffContract> contracts;
    {
        // Read straight through, the fields found once: the list is thousands of contracts long.
        db::Query q(writeOffContractQuery(c.buildings), QStringLiteral("读取合同"));
        const int number = q.indexOf(QStringLiteral("合同编号"));
        const int place = q.indexOf(QStringLiteral("座落"));
        const int customer = q.indexOf(QStringLiteral("对方单位"));
        const int ended = q.indexOf(QStringLiteral("合同中止日期"));
        while (q.next()) {
            WriteOffContract k;
            k.number = q.text(number);
            // Each cell made in one piece: no text grown twice.
            k.location = k.number % QLatin1Char(' ') % q.text(place);
            const QVariant party = q.value(customer);
            if (!party.isNull()) {
                if (q.value(ended).isNull())
                    k.customer = party.toString() % QLatin1Char(' ');
                else
                    k.customer = party.toString() % QStringLiteral(" [已中止]");
            }
            contracts.push_back(std::move(k));
        }
    }
    const WriteOffPeriod period = writeOffPeriod(c.period);
    const int n = period.months;
    // Each bill row finds its contract by number and its month position from ZJ_CNY.
    WriteOffContractFinder contractOf(contracts);
    // Every contract's months side by side in one block: contract i's start at i × n.
    std::vector<std::optional<MonthFigures>> bills(contracts.size() * size_t(n));
    {
        db::Query q(writeOffBillQuery(dialect, c), QStringLiteral("读取应收"));
        // A contract's rows mostly follow each other: its place is looked up when the number changes.
        QString number;
        int contract = -1;
        bool first = true;
        while (q.next()) {
            const QString rowNumber = q.text(0);
            if (first || rowNumber != number) {
                first = false;
                number = rowNumber;
                contract = contractOf.find(number);
            }
            const int position = writeOffMonthPosition(q.text(1), c.year, period);
            if (contract < 0 || position < 0)
                continue;
            MonthFigures f;
            f.due = q.money(2);
            f.received = q.money(3);
            f.collected = q.value(4).toLongLong() > 0;
            bills[size_t(contract) * size_t(n) + size_t(position)] = f;
        }
    }
    if (hooks.listed)
        hooks.listed(int(contracts.size()));

    grid.setFormatString(writeOffFormat(c.period), measurer);
    grid.setRows(1);
    std::vector<WriteOffTally> tallies(size_t(n + 1));
    int counter = 0;
    // All contract rows at once; a stopped run leaves only those written. The grid repaints once
    // the pass is over, not at each turn of the message loop.
    std::optional<plat::FillGuard> held(std::in_place, grid);
    grid.setRows(1 + int(contracts.size()));
    // A row's cells go into the grid in one call, through one list that keeps its room.
    QStringList cells;
    cells.reserve(3 + 2 * n + 2);
    for (WriteOffContract &k : contracts) {
        ++counter;
        const int row = counter;
        cells.clear();
        cells << QString::number(counter) << std::move(k.location) << std::move(k.customer);
        appendMonthCells(bills.data() + size_t(counter - 1) * size_t(n), n, tallies, cells);
        grid.setRowTexts(row, 0, cells);
        if (hooks.contractDone && !hooks.contractDone()) {
            grid.setRows(1 + counter);
            return WriteOffOutcome::Stopped;
        }
    }
    held.reset();
    if (hooks.passEnded)
        hooks.passEnded();

    const QString captions[] = { QStringLiteral("按金额统计："), QStringLiteral("按金额统计收缴率："),
        QStringLiteral("按应缴户数统计："), QStringLiteral("按应缴户数统计收缴率：") };
    int rows[4];
    for (int i = 0; i < 4; ++i) {
        ++counter;
        rows[i] = appendRow(grid);
        grid.setTextMatrix(rows[i], 0, QString::number(counter));
        grid.setTextMatrix(rows[i], 1, captions[i]);
    }
    // Position p's pair of columns; the period's tallies go into the two total columns.
    for (int p = 0; p <= n; ++p) {
        const int dueCol = p == 0 ? 2 * n + 3 : 2 * p + 1;
        const int receivedCol = dueCol + 1;
        const WriteOffTally &t = tallies[size_t(p)];
        grid.setTextMatrix(rows[0], dueCol, amount(t.due));
        grid.setTextMatrix(rows[0], receivedCol, amount(t.received));
        grid.setTextMatrix(rows[1], receivedCol, rate(t.received, t.due));
        grid.setTextMatrix(rows[2], dueCol, t.dueHouseholds.toString());
        grid.setTextMatrix(rows[2], receivedCol, t.paying.toString());
        grid.setTextMatrix(rows[3], receivedCol, rate(t.paying, t.dueHouseholds));
    }
    AutoFitGridColumnsHiding(grid, measurer);
    grid.setFixedCols(3);
    // The fit gives the frozen numbers, locations and customers their whole width; where that would
    // leave the months no room, the names give way as in every other grid; the contract number before
    // each location stays whole longest.
    const int contractCol = 1;
    WidenColumnsToTexts(grid, measurer, grid.fixedRows(), 0, grid.fixedCols() - 1, CodeColumns { contractCol });
    return WriteOffOutcome::Completed;
}

} // namespace receipts
