#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace personnel {

// The three populations the personnel statistics count.
enum class StatisticsScope
{
    InPost,
    WithoutPost,
    Departed
};

// Switches of the statistics conditions, by their place on the panel.
enum ConditionSwitch
{
    GenderSwitch = 0,
    EducationSwitch,
    TitleSwitch,
    SkillGradeSwitch,
    TradeSwitch,
    PoliticalSwitch,
    AgeSwitch,
    StaffCategorySwitch,
    SenioritySwitch,
    PostCategorySwitch,
    DateRangeSwitch,
    SwitchCount
};

// Items of the age and seniority lists; the last item of each asks for the custom range.
extern const QStringList AgeBrackets;
extern const QStringList SeniorityBrackets;

// The panel's conditions as the user left them, read once per run.
struct StatisticsConditions
{
    std::array<bool, SwitchCount> on {};
    bool male = false;
    bool female = false;
    // The chosen items of the value lists, in list order, as they stand.
    QStringList education, title, skillGrade, trade, political, staffCategory, postCategory;
    int agePosition = -1; // -1: nothing chosen
    QString ageFrom, ageTo; // the custom range boxes, in years
    int seniorityPosition = -1;
    QString seniorityFrom, seniorityTo;
    QDate rangeFrom, rangeTo;
};

// The predicates of the switched-on conditions (each beginning " AND ", every value bound), or the
// message of the first condition that cannot be applied.
struct ConditionPredicates
{
    db::SqlText sql;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

// today − n calendar years.
QDate yearsBack(const QDate &today, int years);

// The conditions in their fixed order: gender, education, title, skill grade, trade, political
// status, age, staff category, post category (in post only), seniority, date range (on 入职日期;
// the departed on 离职日期).
ConditionPredicates buildConditionPredicates(
    const StatisticsConditions &conditions, StatisticsScope scope, const QDate &today, const db::SqlDialect &dialect);

// The value lists of the conditions: the items kept for a list of 编辑列表信息 (学历, 职称, 技术能级,
// 工种, 政治面貌) other than "无", and the post and staff category names.
db::SqlText conditionValuesQuery(const QString &listName);
db::SqlText postCategoryNamesQuery();
db::SqlText staffCategoryNamesQuery();

} // namespace personnel
