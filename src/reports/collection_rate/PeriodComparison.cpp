/*
 * Holds the period windows' logic that needs no widgets: checking the range boxes, expanding them
 * into period keys, the future-range test, bar colours, the chart title, a run's stored results
 * and the rows a bar click shows. The window checks the boxes with CheckPeriodBoxes and takes
 * PeriodKeys as its periods. It resets PeriodState with those keys and stores each period's result
 * there. The layout and PeriodBarRows read the results back by period index, with slot 0 left
 * unused.
 */
#include "reports/collection_rate/PeriodComparison.h"

#include "platform/core/Clock.h"
#include "platform/core/VbFormat.h"
#include "reports/collection_rate/PeriodTexts.h"

namespace collection_rate {

namespace {

PeriodCheck refuse(const char *message, PeriodBox focus)
{
    return { QString::fromUtf8(message), focus };
}

// Only ASCII digits count; a sign, a blank or empty text is not a whole number.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Colours by entry 1..12 (BGR); entry 12 differs between the windows.
constexpr plat::VbColor Colours[12] = { 0x8080FF, 0xFF, 0xFF00, 0xFFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0FF,
    0x80FF, 0x400040, 0x400060, 0x400070 };

} // namespace

PeriodCheck CheckPeriodBoxes(const PeriodBoxes &b)
{
    if (b.startYear.isEmpty() || b.endYear.isEmpty())
        return refuse("统计年份不能为空!", PeriodBox::StartYear);
    if (!b.yearMode && (b.startMonth.isEmpty() || b.endMonth.isEmpty()))
        return refuse("统计月份不能为空!", PeriodBox::StartYear);
    if (!IsYearText(b.startYear) || !IsYearText(b.endYear))
        return refuse("请输入正确的统计年份!", PeriodBox::EndYear);
    // Years are compared as text, not as numbers.
    if (b.startYear > b.endYear)
        return refuse("起始年份不能大于结束年份!", PeriodBox::StartYear);
    // Year mode stops here, so the month boxes are never checked in it.
    if (b.yearMode)
        return {};
    if (!isWholeNumber(b.startMonth) || !isWholeNumber(b.endMonth))
        return refuse("请输入正确的统计月份!", PeriodBox::StartMonth);
    // A digit string too long for a number is refused with the month range below.
    if (b.startMonth.size() <= 9 && b.endMonth.size() <= 9 && b.startMonth.toInt() > b.endMonth.toInt())
        return refuse("起始月份不能大于结束月份!", PeriodBox::StartMonth);
    // Month mode compares the same months across years, so a single year is refused.
    if (b.startYear == b.endYear)
        return refuse("同期比较需要符合不同年的要求,请输入正确统计年月!", PeriodBox::EndYear);
    // Each month must have one or two characters and lie in 1..12: "013" fails on length, "00" on
    // zero and "13" on range.
    for (const QString &m : { b.startMonth, b.endMonth }) {
        if (m.size() > 2 || m.toInt() == 0 || m.toInt() > 12)
            return refuse("请输入正确的统计月份!", PeriodBox::StartMonth);
    }
    return {};
}

QStringList PeriodKeys(const PeriodBoxes &b)
{
    // The texts are taken as already checked. Month mode yields (end month − start month + 1) ×
    // (end year − start year + 1) keys; for example, months 3..4 over 2022..2024 give 6.
    const int y0 = b.startYear.toInt();
    const int y1 = b.endYear.toInt();
    QStringList keys;
    if (b.yearMode) {
        for (int y = y0; y <= y1; ++y)
            keys << QString::number(y);
        return keys;
    }
    for (int m = b.startMonth.toInt(); m <= b.endMonth.toInt(); ++m) {
        for (int y = y0; y <= y1; ++y)
            keys << QStringLiteral("%1%2").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    }
    return keys;
}

bool PeriodRangeIsFuture(PeriodRateKind kind, const PeriodBoxes &b)
{
    if (b.yearMode)
        return b.startYear > plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyy"));
    // With today in June 2024, "2025" exceeds "202406" at its fourth character, while "2024" is a
    // prefix of it and so compares smaller.
    const QString year = kind == PeriodRateKind::Arrears ? b.startYear : b.endYear;
    return year > plat::vb::formatDate(plat::Clock::today(), QStringLiteral("yyyymm"));
}

namespace {

    // A period the table has no entry for takes the bright entries 1 to 9 in turn: entries 10 to 12
    // are three near-identical dark purples, so cycling through them would give neighbouring years
    // the same look. The entry before the cycle (12) and after it (10) are dark, so the cycle's ends
    // differ from them too.
    int cycledEntry(int n) { return (n - 13) % 9 + 1; }

} // namespace

int PeriodColourEntry(bool yearMode, int p, const QString &key)
{
    // Key "202403" gives 24, which cycles to (24 − 13) % 9 + 1 = 3; in year mode, period 13 gives
    // entry 1.
    const int n = yearMode ? p : key.mid(2, 2).toInt();
    if (!yearMode && n == 0)
        return 10;
    return n <= 12 ? n : cycledEntry(n);
}

plat::VbColor PeriodColour(PeriodRateKind kind, int entry)
{
    // Only the arrears window overrides entry 12; entries are 1-based, hence entry − 1 into the
    // table.
    if (entry == 12 && kind == PeriodRateKind::Arrears)
        return 0x400080;
    return Colours[(entry - 1) % 12];
}

QString PeriodChartTitle(const PeriodBoxes &b, const QString &average)
{
    const QString range = b.startYear + QLatin1Char('-') + b.endYear;
    // With no average, the title is just the range and " 收缴率统计".
    if (average.isEmpty())
        return range + QStringLiteral(" 收缴率统计");
    if (b.yearMode)
        return range + QStringLiteral(" 年度平均收缴率： ") + average + QLatin1Char('%');
    return range + QStringLiteral("( ") + b.startMonth + QStringLiteral("月") + QStringLiteral(" - ") + b.endMonth
        + QStringLiteral("月") + QStringLiteral(" )") + QStringLiteral(" 月度平均收缴率： ") + average + QLatin1Char('%');
}

void PeriodState::reset(const QStringList &periodKeys)
{
    keys = periodKeys;
    // n + 1 slots let period p index directly; figures grows only as store reaches a period.
    PeriodRate.assign(size_t(keys.size() + 1), 0.0f);
    figures.clear();
}

void PeriodState::store(int p, const PeriodResult &result)
{
    // A period outside 1..n is ignored.
    if (p < 1 || p >= int(PeriodRate.size()))
        return;
    PeriodRate[size_t(p)] = result.rate;
    if (int(figures.size()) <= p)
        figures.resize(size_t(p + 1));
    figures[size_t(p)] = result.stored;
}

float PeriodState::rate(int p) const
{
    // An out-of-range period reads as rate 0, and figuresOf gives empty sums, so an uncomputed
    // period's bar still fills a popup.
    return p >= 0 && p < int(PeriodRate.size()) ? PeriodRate[size_t(p)] : 0.0f;
}

PeriodSums PeriodState::figuresOf(int p) const
{
    return p >= 0 && p < int(figures.size()) ? figures[size_t(p)] : PeriodSums();
}

PeriodBarDetail PeriodBarRows(PeriodRateKind kind, const PeriodState &state, int index, bool yearModeAtClick)
{
    // index is the bar element, so the period is index + 1; keys.value gives an empty caption if
    // there is no such key.
    const int i = index + 1;
    const PeriodSums f = state.figuresOf(i);
    PeriodBarDetail d;
    d.barCaption = plat::vb::format(double(state.rate(i)), QStringLiteral("0.00"));
    d.rows << QStringList { QStringLiteral("     标 题"), QStringLiteral("     内 容") }
           << QStringList { QStringLiteral("收缴率 [") + state.keys.value(i - 1) + QLatin1Char(']'),
                  d.barCaption + QLatin1Char('%') };
    // Arrears adds a blank row after its two figures, so both kinds fill three rows below the rate
    // row.
    if (kind == PeriodRateKind::Arrears) {
        d.rows << QStringList { QStringLiteral("收旧欠 "), f.collected.toString() }
               << QStringList { QStringLiteral("旧欠应收 "), f.receivable.toString() }
               << QStringList { QString(), QString() };
    } else {
        d.rows << QStringList { QStringLiteral("预收转入 "), f.prepaid.toString() }
               << QStringList { yearModeAtClick ? QStringLiteral("收当年 ") : QStringLiteral("收当月 "),
                      f.collected.toString() }
               << QStringList { yearModeAtClick ? QStringLiteral("当年应收 ") : QStringLiteral("当月应收 "),
                      f.receivable.toString() };
    }
    return d;
}

} // namespace collection_rate
