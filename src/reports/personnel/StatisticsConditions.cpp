/*
 * Turns the statistics panel's switched-on conditions into SQL predicates with every value bound,
 * or into the message of the first condition that cannot be applied. A Builder holds the growing
 * SQL and turns numbers of years into days counted back from one given day. Age and seniority
 * therefore become date ranges on 出生日期 and 参加工作日期. Fixed brackets map to fixed year bounds, and
 * the last item of each list reads two whole-year boxes instead. The file also builds the queries
 * that fill the conditions' value lists.
 */
#include "reports/personnel/StatisticsConditions.h"

#include <optional>

namespace personnel {

// Item positions matter: buildConditionPredicates picks its branch by index, and the last item of
// each list selects the custom range.
const QStringList AgeBrackets = { QStringLiteral("20岁以下"), QStringLiteral("20-30岁"), QStringLiteral("30-40岁"),
    QStringLiteral("40-50岁"), QStringLiteral("50-60岁"), QStringLiteral("60岁以上"), QStringLiteral("自定义年龄段") };
const QStringList SeniorityBrackets = { QStringLiteral("1年以内"), QStringLiteral("1-2年"), QStringLiteral("2-5年"),
    QStringLiteral("5-10年"), QStringLiteral("10-20年"), QStringLiteral("20-30年"), QStringLiteral("30年以上"),
    QStringLiteral("自定义年龄段") };

namespace {

    // The largest number of years a custom range box takes: beyond it the day leaves every calendar
    // the databases keep.
    constexpr int MaxYears = 200;

    // A custom range box: a whole number of years, blanks around it allowed.
    std::optional<int> wholeYears(const QString &text)
    {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // Only ASCII digits pass, so signs, decimal points and inner blanks are refused before
        // conversion.
        for (const QChar c : t) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const int n = t.toInt(&ok);
        // ok is false when the digits overflow int, e.g. twenty nines in a row; 0 passes, so a
        // custom range may start at zero years.
        if (!ok || n > MaxYears)
            return std::nullopt;
        return n;
    }

    // Collects the predicates in sql. It refers to the caller's day and dialect rather than
    // copying them, so it must not outlive buildConditionPredicates' arguments.
    struct Builder
    {
        const QDate &today;
        const db::SqlDialect &dialect;
        db::SqlText sql;

        // More years give an earlier day: back(30) lies before back(20), so the older bound is
        // always the lower one in the comparisons below.
        QVariant back(int years) const { return dialect.dateParam(yearsBack(today, years)); }

        // One placeholder per value, with the values bound in list order. It is only reached with
        // a non-empty list, since listCondition refuses empty ones.
        void list(const QString &column, const QStringList &values)
        {
            db::SqlText part(QStringLiteral(" AND ") + column + QStringLiteral(" In(") + db::placeholders(values.size())
                + QLatin1Char(')'));
            for (const QString &v : values)
                part.params.append(v);
            sql += part;
        }
        // from ≤ column (inclusive) and column < / ≤ to.
        void between(const QString &column, int olderYears, int youngerYears, bool upperIncluded)
        {
            // Parameters follow the text: the older, earlier day binds first and the younger
            // second.
            sql += db::SqlText(QStringLiteral(" AND ") + column + QStringLiteral(">=? AND ") + column
                    + (upperIncluded ? QStringLiteral("<=?") : QStringLiteral("<?")),
                { back(olderYears), back(youngerYears) });
        }
        void atLeast(const QString &column, int years)
        {
            sql += db::SqlText(QStringLiteral(" AND ") + column + QStringLiteral(">=?"), { back(years) });
        }
        void before(const QString &column, int years)
        {
            sql += db::SqlText(QStringLiteral(" AND ") + column + QStringLiteral("<?"), { back(years) });
        }
    };

    // The custom range: the first box the fewer years, the second the more; both whole numbers.
    bool customRange(Builder &b, const QString &column, const QString &from, const QString &to)
    {
        const std::optional<int> a = wholeYears(from);
        const std::optional<int> c = wholeYears(to);
        // An invalid box or a reversed range refuses. Equal boxes pass and match just the one day
        // that many years back.
        if (!a || !c || *a > *c)
            return false;
        // The larger number of years gives the earlier day, so it goes first. Boxes 25 and 35 give
        // column ≥ today−35 years and column ≤ today−25 years, both ends included.
        b.between(column, *c, *a, true);
        return true;
    }

} // namespace

QDate yearsBack(const QDate &today, int years) { return today.addYears(-years); }

ConditionPredicates buildConditionPredicates(
    const StatisticsConditions &c, StatisticsScope scope, const QDate &today, const db::SqlDialect &dialect)
{
    // Every refusal below returns empty SQL, so predicates already added by earlier conditions are
    // dropped with it.
    Builder b { today, dialect, {} };
    auto refuse = [](const QString &message) { return ConditionPredicates { {}, message }; };
    // False when the condition is on with nothing chosen.
    auto listCondition = [&](ConditionSwitch s, const QString &column, const QStringList &values) {
        if (!c.on[s])
            return true;
        if (values.isEmpty())
            return false;
        b.list(column, values);
        return true;
    };

    // With both boxes ticked, male wins; with neither, the switched-on gender condition refuses.
    if (c.on[GenderSwitch]) {
        if (c.male)
            b.sql += QStringLiteral(" AND 性别='男'");
        else if (c.female)
            b.sql += QStringLiteral(" AND 性别='女'");
        else
            return refuse(QStringLiteral("请选择性别"));
    }
    struct ListCondition
    {
        ConditionSwitch sw;
        const char *column;
        const QStringList *values;
        const char *message;
    };
    // The table fixes the order in which refusals are checked: the first switched-on list left
    // empty stops the build.
    const ListCondition firstLists[] = {
        { EducationSwitch, "学历", &c.education, "请在学历列表中选择学历" },
        { TitleSwitch, "职称", &c.title, "请在职称列表中选择职称" },
        { SkillGradeSwitch, "技能等级", &c.skillGrade, "请在技能等级列表中选择技能等级" },
        { TradeSwitch, "工种", &c.trade, "请在工种列表中选择操作证" },
        { PoliticalSwitch, "政治面貌", &c.political, "请在政治面貌列表中选择政治面貌" },
    };
    for (const ListCondition &l : firstLists) {
        if (!listCondition(l.sw, QString::fromUtf8(l.column), *l.values))
            return refuse(QString::fromUtf8(l.message));
    }

    if (c.on[AgeSwitch]) {
        const QString born = QStringLiteral("出生日期");
        const int p = c.agePosition;
        if (p < 0 || p >= AgeBrackets.size())
            return refuse(QStringLiteral("年龄条件未确定"));
        // The last item is the custom range; positions 1 to 4 are the ten-year brackets.
        if (p == AgeBrackets.size() - 1) {
            if (!customRange(b, born, c.ageFrom, c.ageTo))
                return refuse(QStringLiteral("请输入正确的年龄范围"));
        } else if (p == 0) {
            // 20岁以下: born on or after today − 20 years.
            b.atLeast(born, 20);
        } else if (p == 5) {
            // 60岁以上: born strictly before today − 60 years.
            b.before(born, 60);
        } else {
            // 20-30岁 … 50-60岁: both end days included.
            b.between(born, 10 * (p + 2), 10 * (p + 1), true);
        }
    }

    if (!listCondition(StaffCategorySwitch, QStringLiteral("员工类别"), c.staffCategory))
        return refuse(QStringLiteral("请在员工类别列表中选择员工类别"));
    // Only the in-post roster query joins 岗位类别, so this switch is ignored for the other scopes.
    if (scope == StatisticsScope::InPost
        && !listCondition(PostCategorySwitch, QStringLiteral("岗位类别名称"), c.postCategory))
        return refuse(QStringLiteral("请在岗位类别列表中选择岗位类别别"));

    if (c.on[SenioritySwitch]) {
        const QString started = QStringLiteral("参加工作日期");
        const int p = c.seniorityPosition;
        // Year bounds of the fixed brackets: [0,1) [1,2) [2,5) [5,10) [10,20) [20,30) [30,…).
        static const int bounds[] = { 0, 1, 2, 5, 10, 20, 30 };
        if (p < 0 || p >= SeniorityBrackets.size())
            return refuse(QStringLiteral("工龄条件没有确定"));
        if (p == SeniorityBrackets.size() - 1) {
            if (!customRange(b, started, c.seniorityFrom, c.seniorityTo))
                return refuse(QStringLiteral("请输入正确的工龄范围"));
        } else if (p == 0) {
            // 1年以内: started on or after today − 1 year.
            b.atLeast(started, 1);
        } else if (p == 6) {
            // 30年以上: started strictly before today − 30 years.
            b.before(started, 30);
        } else {
            // The upper end is excluded. Position 2 (2-5年) gives started ≥ today − 5 years and
            // started < today − 2 years, so each boundary day falls in one bracket only.
            b.between(started, bounds[p + 1], bounds[p], false);
        }
    }

    if (c.on[DateRangeSwitch]) {
        const QString column
            = scope == StatisticsScope::Departed ? QStringLiteral("离职日期") : QStringLiteral("入职日期");
        QDate lower = c.rangeFrom;
        QDate upper = c.rangeTo;
        // Reversed picks are swapped. The lower day is included and the upper day excluded, so two
        // equal days match nothing.
        if (lower > upper)
            std::swap(lower, upper);
        b.sql += db::SqlText(
            QStringLiteral(" AND ") + column + QStringLiteral(">=? AND ") + column + QStringLiteral("<?"),
            { dialect.dateParam(lower), dialect.dateParam(upper) });
    }
    return ConditionPredicates { b.sql, {} };
}

db::SqlText conditionValuesQuery(const QString &listName)
{
    // DistInct collapses repeated items, and the list name is bound rather than spliced into the
    // text.
    return db::SqlText(
        QStringLiteral("Select DistInct NewAdd_Text From 编辑列表信息 Where Index_Text=? AND NewAdd_Text<>'无'"),
        { listName });
}

db::SqlText postCategoryNamesQuery() { return db::SqlText(QStringLiteral("Select 岗位类别名称 From 岗位类别 ")); }

db::SqlText staffCategoryNamesQuery() { return db::SqlText(QStringLiteral("Select 类别名称 From 员工类别 ")); }

} // namespace personnel
