/*
 * Tests the monthly report's column rules on their own, with no application object, window or
 * database. ReportMonth::parse turns a six-digit month into its year windows. monthOfDate reduces
 * date values to yyyymm numbers. Each of the twenty-one rules is then applied to one hand-built
 * BillRecord. Every rule row sets a report month, a bill month, an amount and five dates, and
 * checks the rules that give a non-zero figure, listed in a fixed column order, against one
 * expected string.
 */
#include "reports/monthly/BillRecord.h"
#include "reports/monthly/ColumnRules.h"
#include "reports/monthly/ReportMonth.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>

using namespace monthly;
using plat::Money;

namespace {

// The rules that give something for the bill, "name=amount" in column order.
QString nonZeroRules(const ReportMonth &m, const BillRecord &b)
{
    using Rule = Money (*)(const ReportMonth &, const BillRecord &);
    // The order of this table fixes the order of names in every expected string in
    // rulesSortOneBill_data. Adding or moving a rule changes each row for which that rule gives a
    // non-zero figure.
    const std::pair<const char *, Rule> rules[] = {
        { "当月应收", &当月应收 },
        { "当月调整", &当月调整 },
        { "当年累计应收", &当年累计应收 },
        { "前年前旧欠应收", &前年前旧欠应收 },
        { "前年旧欠应收", &前年旧欠应收 },
        { "去年旧欠应收", &去年旧欠应收 },
        { "收当月", &收当月 },
        { "收当年", &收当年 },
        { "收前年前旧欠", &收前年前旧欠 },
        { "收前年旧欠", &收前年旧欠 },
        { "收去年旧欠", &收去年旧欠 },
        { "预收", &预收 },
        { "预收转入", &预收转入 },
        { "预收余额", &预收余额 },
        { "当年累计数", &当年累计数 },
        { "前年前旧欠累计", &前年前旧欠累计 },
        { "前年旧欠累计", &前年旧欠累计 },
        { "去年旧欠累计", &去年旧欠累计 },
        { "旧欠退款累计", &旧欠退款累计 },
        { "账面累计实收", &账面累计实收 },
        { "溢收累计", &溢收累计 },
    };
    // The names are collected as QStrings so that the UTF-8 literals above compare equal to the
    // expected strings in the data rows.
    QStringList out;
    for (const auto &[name, rule] : rules) {
        const Money v = rule(m, b);
        // Zero results are dropped, so a bill that no rule counts yields an empty string. The "end
        // entered alone" row expects exactly that.
        if (!v.isZero())
            out << QString::fromUtf8(name) + QLatin1Char('=') + v.toString();
    }
    return out.join(QLatin1Char(' '));
}

int monthOf(const QString &date)
{
    // An empty text goes in as a null variant, which monthOfDate reduces to 0 (the "null" row of
    // datesReduceToMonths). The data rows use "" for "no such date".
    const std::optional<int> m = monthOfDate(date.isEmpty() ? QVariant() : QVariant(date));
    // A date that does not parse becomes -1, so it stays distinct from the 0 of an empty one. For
    // example, "soon" gives -1, while "" gives 0.
    return m.value_or(-1);
}

} // namespace

// Each test slot reads its rows from the _data slot of the same name, which QtTest calls first to
// build the table.
class MonthlyRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void reportMonthWindows_data();
    void reportMonthWindows();
    void datesReduceToMonths_data();
    void datesReduceToMonths();
    void rulesSortOneBill_data();
    void rulesSortOneBill();
};

void MonthlyRulesTest::reportMonthWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("windows"); // YM Y01 Y01-1 Y01-2

    // The first field is the month itself; the others are January of its year and January of the
    // two years before. For June 2024 these are 202406, 202401, 202301 and 202201.
    QTest::addRow("June") << "202406" << true << "202406 202401 202301 202201";
    // In January the month and the year start coincide, which is the boundary case for rules that
    // compare a bill month with the year start.
    QTest::addRow("January") << "202401" << true << "202401 202401 202301 202201";
    QTest::addRow("December") << "199912" << true << "199912 199901 199801 199701";
    // Every rejected form has an empty window string. The test returns once it has seen that
    // parsing gave no value.
    QTest::addRow("empty") << "" << false << "";
    QTest::addRow("year only") << "2024" << false << "";
    // Months outside 01 to 12, texts whose length is not six, and texts with a letter or a blank
    // are all rejected.
    QTest::addRow("month 00") << "202400" << false << "";
    QTest::addRow("month 13") << "202413" << false << "";
    QTest::addRow("letter") << "2024a1" << false << "";
    QTest::addRow("seven digits") << "2024061" << false << "";
    QTest::addRow("blank inside") << "2024 6" << false << "";
}

void MonthlyRulesTest::reportMonthWindows()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, windows);
    const std::optional<ReportMonth> m = ReportMonth::parse(text);
    QCOMPARE(m.has_value(), valid);
    // A failed parse leaves nothing to compare, so the invalid rows end here after the has_value
    // check.
    if (!m)
        return;
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(m->month())
                 .arg(m->yearStart())
                 .arg(m->yearStartBack1())
                 .arg(m->yearStartBack2()),
        windows);
    // section picks the second space-separated field, so yearStartText must equal the year start's
    // number as text. For June 2024 that is "202401".
    QCOMPARE(m->yearStartText(), windows.section(QLatin1Char(' '), 1, 1));
}

void MonthlyRulesTest::datesReduceToMonths_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("month");

    // A null variant and an empty string both count as "no date" and give 0. Only an unreadable
    // value gives no result at all.
    QTest::addRow("null") << QVariant() << 0;
    QTest::addRow("empty text") << QVariant(QString()) << 0;
    QTest::addRow("iso date") << QVariant(QStringLiteral("2024-06-30")) << 202406;
    QTest::addRow("iso with time") << QVariant(QStringLiteral("2024-01-01 00:00:01")) << 202401;
    QTest::addRow("iso T") << QVariant(QStringLiteral("2023-12-31T23:59:59")) << 202312;
    QTest::addRow("slashes") << QVariant(QStringLiteral("2024/5/3")) << 202405;
    // Eight plain digits are read as yyyymmdd, so "20241105" gives 202411.
    QTest::addRow("digits") << QVariant(QStringLiteral("20241105")) << 202411;
    QTest::addRow("date value") << QVariant(QDate(2022, 2, 28)) << 202202;
    QTest::addRow("date and time value") << QVariant(QDateTime(QDate(2021, 7, 1), QTime(8, 0))) << 202107;
    QTest::addRow("not a date") << QVariant(QStringLiteral("soon")) << -1;
    // An impossible month is refused instead of rolling over into the next year.
    QTest::addRow("month 13") << QVariant(QStringLiteral("2024-13-01")) << -1;
}

void MonthlyRulesTest::datesReduceToMonths()
{
    QFETCH(QVariant, value);
    QFETCH(int, month);
    // value_or(-1) keeps an empty result apart from the valid 0 that the null rows expect.
    QCOMPARE(monthOfDate(value).value_or(-1), month);
}

void MonthlyRulesTest::rulesSortOneBill_data()
{
    QTest::addColumn<QString>("reportMonth");
    QTest::addColumn<QString>("billMonth");
    QTest::addColumn<QString>("amount");
    // change, early end, end entered, collected, refunded
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("expected");

    // Every row up to "negative amount" reports on June 2024. That report month's windows are
    // 202401, 202301 and 202201.
    const QString J = QStringLiteral("202406");
    QTest::addRow("month's bill unpaid") << J << "202406"
                                         << "100" << QStringList { "", "", "", "", "" }
                                         << "当月应收=100 当年累计应收=100";
    QTest::addRow("collected and refunded in the month")
        << J << "202406"
        << "100" << QStringList { "", "", "", "2024-06-05", "2024-06-20" }
        << "当月应收=100 当年累计应收=100 收当月=100";
    // Collected in April and refunded in June, the bill shows only the transfer from prepayment.
    // If the same bill is instead refunded in August, it also counts in 当年累计数 and 账面累计实收.
    QTest::addRow("prepaid, refunded in the month") << J << "202406"
                                                    << "100" << QStringList { "", "", "", "2024-04-10", "2024-06-03" }
                                                    << "当月应收=100 当年累计应收=100 预收转入=100";
    QTest::addRow("prepaid, refunded later")
        << J << "202406"
        << "100" << QStringList { "", "", "", "2024-04-10", "2024-08-03" }
        << "当月应收=100 当年累计应收=100 预收转入=100 当年累计数=100 账面累计实收=100";
    QTest::addRow("early end date alone") << J << "202406"
                                          << "100" << QStringList { "", "2024-05-01", "", "2024-06-01", "" }
                                          << "收当月=100 当年累计数=100 账面累计实收=100";
    // An end entry without an early end date takes the month's bill out of every rule, including
    // 当月应收.
    QTest::addRow("end entered alone") << J << "202406"
                                       << "100" << QStringList { "", "", "2024-05-01", "", "" } << "";
    // The early end of 2024-03-15 is entered in June. An April bill, being after the end, is
    // reversed by 当月调整=-100. A February bill, being before the end, stays receivable.
    QTest::addRow("early end entered in the month, earlier bill")
        << J << "202404"
        << "100" << QStringList { "", "2024-03-15", "2024-06-10", "", "" } << "当月调整=-100";
    QTest::addRow("early end entered in the month, bill before the end date")
        << J << "202402"
        << "100" << QStringList { "", "2024-03-15", "2024-06-10", "", "" } << "当年累计应收=100";
    QTest::addRow("early end entered in the month, month's bill prepaid")
        << J << "202406"
        << "100" << QStringList { "", "2024-03-15", "2024-06-10", "2024-05-20", "" }
        << "当年累计数=100 账面累计实收=100 溢收累计=100";
    QTest::addRow("early end entered later")
        << J << "202406"
        << "100" << QStringList { "", "2024-03-15", "2024-07-01", "", "" } << "当月应收=100 当年累计应收=100";
    QTest::addRow("change date in the month")
        << J << "202403"
        << "100" << QStringList { "2024-06-02", "", "", "", "" } << "当月调整=100 当年累计应收=100";
    // Adding an early end date of 2024-05-01 to the change row removes 当年累计应收 but keeps 当月调整.
    QTest::addRow("change date in the month, lease filter failing")
        << J << "202403"
        << "100" << QStringList { "2024-06-02", "2024-05-01", "", "", "" } << "当月调整=100";
    QTest::addRow("change date after the month") << J << "202406"
                                                 << "100" << QStringList { "2024-07-02", "", "", "", "" } << "";
    // A change dated before the year leaves the month's bill in 当月应收 alone, without the 当年累计应收
    // that an unchanged bill gets.
    QTest::addRow("change date before the year")
        << J << "202406"
        << "100" << QStringList { "2023-11-05", "", "", "", "" } << "当月应收=100";
    QTest::addRow("earlier bill collected in the month")
        << J << "202402"
        << "100" << QStringList { "", "", "", "2024-06-01", "" }
        << "当年累计应收=100 收当年=100 当年累计数=100 账面累计实收=100";
    QTest::addRow("refund without collection")
        << J << "202404"
        << "100" << QStringList { "", "", "", "", "2024-06-05" } << "当年累计应收=100 收当年=-100";
    QTest::addRow("later bill prepaid in the month")
        << J << "202408"
        << "100" << QStringList { "", "", "", "2024-06-11", "" } << "预收=100 预收余额=100 账面累计实收=100";
    QTest::addRow("later bill prepaid and refunded in the month")
        << J << "202408"
        << "100" << QStringList { "", "", "", "2024-06-11", "2024-06-20" } << "";
    QTest::addRow("later bill refunded in the month, collected earlier")
        << J << "202408"
        << "100" << QStringList { "", "", "", "2024-05-11", "2024-06-20" } << "预收=-100";
    // These rows place bills by the windows of 202406. Bills from 202301 to 202312 count as 去年,
    // bills from 202201 on as 前年, and earlier bills as 前年前.
    QTest::addRow("last year's arrears collected and refunded in the month")
        << J << "202305"
        << "100" << QStringList { "", "", "", "2024-06-01", "2024-06-15" } << "去年旧欠应收=100";
    // The four decimals of 12.3456 survive into every figure, so Money keeps them and its toString
    // prints them unrounded.
    QTest::addRow("last year's arrears collected this year")
        << J << "202312"
        << "12.3456" << QStringList { "", "", "", "2024-03-01", "" }
        << "去年旧欠应收=12.3456 去年旧欠累计=12.3456 账面累计实收=12.3456";
    QTest::addRow("arrears two years back collected in the month")
        << J << "202211"
        << "100" << QStringList { "", "", "", "2024-06-30", "" }
        << "前年旧欠应收=100 收前年旧欠=100 前年旧欠累计=100 账面累计实收=100";
    QTest::addRow("older arrears unpaid") << J << "202112"
                                          << "100" << QStringList { "", "", "", "", "" } << "前年前旧欠应收=100";
    QTest::addRow("older arrears refunded in the month, collected before the year")
        << J << "202006"
        << "100" << QStringList { "", "", "", "2023-02-01", "2024-06-01" }
        << "收前年前旧欠=-100 旧欠退款累计=100 账面累计实收=-100";
    // A bill collected before the year and refunded within it appears only in the refund total and
    // as a negative 账面累计实收.
    QTest::addRow("arrears collected before the year, refunded this year")
        << J << "202211"
        << "100" << QStringList { "", "", "", "2023-02-01", "2024-03-01" } << "旧欠退款累计=100 账面累计实收=-100";
    QTest::addRow("arrears collected after the report month")
        << J << "202309"
        << "100" << QStringList { "", "", "", "2024-07-02", "" } << "去年旧欠应收=100";
    QTest::addRow("arrears collected before the year") << J << "202309"
                                                       << "100" << QStringList { "", "", "", "2023-12-02", "" } << "";
    QTest::addRow("arrears with early end before its month")
        << J << "202310"
        << "100" << QStringList { "", "2023-09-01", "2023-12-01", "", "" } << "";
    // A negative amount keeps its sign in every rule that counts it.
    QTest::addRow("negative amount") << J << "202406"
                                     << "-25.5" << QStringList { "", "", "", "2024-06-05", "" }
                                     << "当月应收=-25.5 当年累计应收=-25.5 收当月=-25.5 当年累计数=-25.5 "
                                        "账面累计实收=-25.5";
    // The January rows check the year boundary. With the windows 202401, 202301 and 202201,
    // December 2023 is last year's arrears and December 2021 is older than two years back.
    const QString Jan = QStringLiteral("202401");
    QTest::addRow("January, month's bill collected")
        << Jan << "202401"
        << "100" << QStringList { "", "", "", "2024-01-10", "" }
        << "当月应收=100 当年累计应收=100 收当月=100 当年累计数=100 账面累计实收=100";
    QTest::addRow("January, December's bill collected")
        << Jan << "202312"
        << "100" << QStringList { "", "", "", "2024-01-05", "" }
        << "去年旧欠应收=100 收去年旧欠=100 去年旧欠累计=100 账面累计实收=100";
    QTest::addRow("January, bill two years back") << Jan << "202201"
                                                  << "100" << QStringList { "", "", "", "", "" } << "前年旧欠应收=100";
    QTest::addRow("January, bill of December three years back")
        << Jan << "202112"
        << "100" << QStringList { "", "", "", "", "" } << "前年前旧欠应收=100";
    // A change date within January on a bill from last November gives no 当月调整, only the arrears
    // receivable.
    QTest::addRow("January, change date in it on last year's bill")
        << Jan << "202311"
        << "100" << QStringList { "2024-01-20", "", "", "", "" } << "去年旧欠应收=100";
}

void MonthlyRulesTest::rulesSortOneBill()
{
    QFETCH(QString, reportMonth);
    QFETCH(QString, billMonth);
    QFETCH(QString, amount);
    QFETCH(QStringList, dates);
    QFETCH(QString, expected);

    const std::optional<ReportMonth> m = ReportMonth::parse(reportMonth);
    // An unparseable report month stops the row here, before any rule runs.
    QVERIFY(m);
    BillRecord b;
    // Every data row must give a valid bill month and amount, because both optionals are
    // dereferenced here without a check.
    b.billMonth = *monthOfBillMonth(billMonth);
    b.amount = *Money::parse(amount);
    // The five dates are read in the order noted at the dates column: change, early end, end
    // entered, collected, refunded.
    b.changeMonth = monthOf(dates[0]);
    b.earlyEndMonth = monthOf(dates[1]);
    b.endEnteredMonth = monthOf(dates[2]);
    b.collectedMonth = monthOf(dates[3]);
    b.refundedMonth = monthOf(dates[4]);
    QCOMPARE(nonZeroRules(*m, b), expected);
}

// The APPLESS variant creates no QApplication, which the rules do not need.
QTEST_APPLESS_MAIN(MonthlyRulesTest)
#include "tst_monthly_rules.moc"
