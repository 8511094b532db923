/*
 * Fills a SqlCatalogue with the statements of the receipts, units, contracts, payroll and
 * personnel reports, with one function per subsystem. Most statements come straight from their
 * builders through add. The contract receipt window's reads go through traced instead, which runs
 * each call on the catalogue's trace-only connection and keeps what it sends. Inputs vary over a
 * few fixed choices (list sizes, flags, enum values, sort options, statistics conditions), and
 * each combination becomes its own variant in the entry's label. Every date is derived from the
 * one fixed Today, so each run passes the builders the same dates.
 */
#include "SqlCatalogue.h"

#include "platform/db/Query.h"
#include "reports/contracts/ContractListing.h"
#include "reports/contracts/ContractReceiptQueries.h"
#include "reports/contracts/ContractReceiptRecording.h"
#include "reports/contracts/FulfilmentPlan.h"
#include "reports/contracts/PaymentView.h"
#include "reports/contracts/PlanStatistics.h"
#include "reports/payroll/PayItemTree.h"
#include "reports/payroll/PayrollRun.h"
#include "reports/personnel/PersonnelPermission.h"
#include "reports/personnel/RosterQueries.h"
#include "reports/personnel/StatisticsConditions.h"
#include "reports/personnel/StatisticsRuns.h"
#include "reports/receipts/DailyReceipts.h"
#include "reports/receipts/WriteOff.h"
#include "reports/units/BoardQuery.h"
#include "reports/units/CustomerListing.h"
#include "reports/units/UnitCard.h"

namespace {

// Every date below is derived from this fixed day, so reruns give the same dates: a week back is
// 2024-03-08, a month back 2024-02-15 and a year back 2023-03-15.
const QDate Today(2024, 3, 15);

// No element, one and several.
const QList<QStringList> Lists = { {}, { "01" }, { "01", "02", "07" } };
// Gives a list's size for a variant label, so { "01", "02", "07" } becomes "3". Every caller here
// iterates Lists.mid(1), which skips the empty list, so only "1" and "3" reach the labels.
QString sizeName(const QStringList &l) { return QString::number(l.size()); }

} // namespace

void catalogueReceipts(SqlCatalogue &c)
{
    using namespace receipts;
    const QString sub = QStringLiteral("receipts");
    const db::SqlDialect &d = c.dialect();
    // The window refuses a run without an item or a method.
    for (const QStringList &methods : Lists.mid(1))
        for (const QStringList &items : Lists.mid(1)) {
            // Each pair of list sizes gets department "21" and the week ending Today, so the two
            // loops give four variants, from "1 methods,1 items" to "3 methods,3 items".
            const DailyReceiptsConditions cond { QStringLiteral("21"), Today.addDays(-7), Today, methods, items };
            const QString variant = QStringLiteral("%1 methods,%2 items").arg(sizeName(methods), sizeName(items));
            // Receipts and refunds share the conditions and the variant, so their entries pair up
            // label for label, e.g. "receipts/refundsQuery[3 methods,1 items]".
            c.add(sub, QStringLiteral("receiptsQuery"), variant, receiptsQuery(d, cond));
            c.add(sub, QStringLiteral("refundsQuery"), variant, refundsQuery(d, cond));
        }
    // An empty variant leaves the label without brackets: "receipts/paymentMethodsQuery".
    c.add(sub, QStringLiteral("paymentMethodsQuery"), {}, paymentMethodsQuery());
    for (const QStringList &buildings : Lists.mid(1))
        c.add(sub, QStringLiteral("writeOffContractQuery"), sizeName(buildings) + QStringLiteral(" buildings"),
            writeOffContractQuery(buildings));
    // Periods 0 through 6, each with one and three items, give 14 writeOffBillQuery variants such
    // as "period 4,3 items". The year text and the { "7", "9" } list stay fixed.
    for (int period = 0; period <= 6; ++period)
        for (const QStringList &items : Lists.mid(1))
            c.add(sub, QStringLiteral("writeOffBillQuery"),
                QStringLiteral("period %1,%2 items").arg(period).arg(items.size()),
                writeOffBillQuery(d, WriteOffConditions { QStringLiteral("2024"), period, { "7", "9" }, items }));
}

void catalogueUnits(SqlCatalogue &c)
{
    using namespace units;
    const QString sub = QStringLiteral("units");
    const db::SqlDialect &d = c.dialect();
    // Building lists of one and three, both for the month text "202403".
    for (const QStringList &buildings : Lists.mid(1))
        c.add(sub, QStringLiteral("customerListingQuery"), sizeName(buildings) + QStringLiteral(" buildings"),
            customerListingQuery(d, buildings, QStringLiteral("202403")));
    // The board is read at a set time, 10:30 on Today.
    c.add(sub, QStringLiteral("boardQuery"), {}, boardQuery(d, QStringLiteral("21"), QDateTime(Today, QTime(10, 30))));
    c.add(sub, QStringLiteral("cardContractQuery"), {}, cardContractQuery(d, 17, Today));
    c.add(sub, QStringLiteral("chargeStandardsQuery"), {}, chargeStandardsQuery(d, QStringLiteral("HT-001")));
    // The table name itself is the variant, so each table's legend is a separate entry.
    for (const QString &table : { QStringLiteral("业主属性"), QStringLiteral("客户属性") })
        c.add(sub, QStringLiteral("legendQuery"), table, legendQuery(table));
}

void catalogueContracts(SqlCatalogue &c)
{
    using namespace contracts;
    const QString sub = QStringLiteral("contracts");
    const db::SqlDialect &d = c.dialect();
    // Every integer from InForce to All is cast to a ListingChoice, so each enum value in that
    // range is catalogued. The date columns from Effective to Stopped are walked the same way.
    for (int choice = int(ListingChoice::InForce); choice <= int(ListingChoice::All); ++choice)
        for (const bool whole : { false, true })
            for (const QString &department : { QString(), QStringLiteral("03") })
                for (int column = int(DateColumn::Effective); column <= int(DateColumn::Stopped); ++column) {
                    // Date columns past Effective are combined only with Ended. Any other choice
                    // keeps just its Effective entries, four of them: two scopes by two
                    // departments.
                    if (column != int(DateColumn::Effective) && ListingChoice(choice) != ListingChoice::Ended)
                        continue;
                    // The filter spans the month ending Today and also uses Today as its last
                    // date. Only whole, department, choice and column change between entries.
                    const ListingFilter f { whole, department, ListingChoice(choice), QStringLiteral("30"),
                        DateColumn(column), Today.addMonths(-1), Today, Today };
                    // The two-argument arg fills %2 and %3 together, giving variants like "choice
                    // n,whole company,no department,date column m", with the enums shown as
                    // integers.
                    c.add(sub, QStringLiteral("contractListingStatement"),
                        QStringLiteral("choice %1,%2,%3,date column %4")
                            .arg(choice)
                            .arg(whole ? "whole company" : "department", department.isEmpty() ? "no department" : "03")
                            .arg(column),
                        contractListingStatement(f, d));
                }
    // Receipt and payment plans share department "03" and the month ending Today, and the variant
    // is the kind's name.
    for (const PlanKind kind : { PlanKind::Receipts, PlanKind::Payments })
        c.add(sub, QStringLiteral("planStatisticsStatement"), kind == PlanKind::Receipts ? "receipts" : "payments",
            planStatisticsStatement(kind, QStringLiteral("03"), Today.addMonths(-1), Today, d));
    c.add(sub, QStringLiteral("paymentPlanStatement"), {}, paymentPlanStatement(QStringLiteral("HT-001")));
    c.add(sub, QStringLiteral("paymentHistoryStatement"), {}, paymentHistoryStatement(QStringLiteral("HT-001")));
    c.add(sub, QStringLiteral("fulfilmentPlanStatement"), {}, fulfilmentPlanStatement(QStringLiteral("HT-001")));

    // The receipt recording's writes, and the bounded lock wait around them.
    ReceiptRequest request;
    // A sample request for the recording's builders. Its amount text "100.5" matches the single
    // instalment taken below.
    request.contractName = QStringLiteral("租赁");
    request.amountText = QStringLiteral("100.5");
    request.paymentMethod = QStringLiteral("现金");
    request.accountName = QStringLiteral("房租");
    request.accountCode = QStringLiteral("501");
    request.department = QStringLiteral("03");
    request.handler = QStringLiteral("1004 经办人");
    request.payer = QStringLiteral("付款人");
    request.bookItem = QStringLiteral("B01 收据");
    request.invoiceNumber = QStringLiteral("0001");
    request.receiptDate = Today;
    // One instalment for plan 9, whose stored balance and taken amount both equal the request's
    // amount. A copy also goes into request.taken, so builders given the request and those given
    // the instalment see the same values.
    TakenInstalment taken;
    taken.planId = 9;
    taken.storedBalance = QVariant(QStringLiteral("100.5"));
    taken.amountText = QStringLiteral("100.5");
    request.taken.push_back(taken);
    // Parsed once and passed to every builder that takes an amount. Should the text not parse,
    // value_or yields a default-constructed Money rather than failing.
    const plat::Money amount = plat::Money::parse(request.amountText).value_or(plat::Money());
    c.add(
        sub, QStringLiteral("freeFormStatement"), {}, freeFormStatement(QStringLiteral("B01"), QStringLiteral("0001")));
    c.add(sub, QStringLiteral("invoiceLineStatement"), {}, invoiceLineStatement(request, 5, amount));
    c.add(sub, QStringLiteral("issueFormStatement"), {}, issueFormStatement(request, amount, d));
    c.add(sub, QStringLiteral("receiptRecordStatement"), {}, receiptRecordStatement(request, taken, amount, d));
    // The balance builder is given a default-constructed Money, not the parsed amount.
    c.add(sub, QStringLiteral("balanceStatement"), {}, balanceStatement(taken, plat::Money()));

    // The receipt window's reads, as they send them.
    c.traced(sub, QStringLiteral("readReceiptPlan"), {}, [] { readReceiptPlan(QStringLiteral("HT-001"), Today); });
    c.traced(sub, QStringLiteral("readAccountDetails"), {}, [] { readAccountDetails(QStringLiteral("501")); });
    c.traced(sub, QStringLiteral("readBudgetLineFlags"), {},
        [] { readBudgetLineFlags(QStringLiteral("03"), 2024, QStringLiteral("501")); });
    // Called once with its two department codes equal and once with them different, listed as two
    // variants.
    c.traced(sub, QStringLiteral("readInvoiceBooks"), QStringLiteral("own department"),
        [] { readInvoiceBooks(QStringLiteral("03"), QStringLiteral("03")); });
    c.traced(sub, QStringLiteral("readInvoiceBooks"), QStringLiteral("other department"),
        [] { readInvoiceBooks(QStringLiteral("03"), QStringLiteral("05")); });
    c.traced(
        sub, QStringLiteral("readHandlers"), {}, [] { readHandlers(QStringLiteral("03"), QStringLiteral("1004")); });
    c.traced(sub, QStringLiteral("readPaymentMethods"), {}, [] { readPaymentMethods(); });
    c.traced(sub, QStringLiteral("readFreeForms"), {}, [] { readFreeForms(QStringLiteral("B01")); });
    c.traced(sub, QStringLiteral("readReceiptHistory"), {}, [] { readReceiptHistory(QStringLiteral("HT-001")); });
    // Empty and filled nature and category give four variants. The lambda captures both by
    // reference, which holds because traced runs it before returning.
    for (const QString &nature : { QString(), QStringLiteral("预算") })
        for (const QString &category : { QString(), QStringLiteral("管理费用") })
            c.traced(sub, QStringLiteral("readAccounts"),
                QStringLiteral("%1,%2").arg(
                    nature.isEmpty() ? "any nature" : "nature", category.isEmpty() ? "any category" : "category"),
                [&] { readAccounts(nature, category); });
}

void cataloguePayroll(SqlCatalogue &c)
{
    using namespace payroll;
    const QString sub = QStringLiteral("payroll");
    const db::SqlDialect &d = c.dialect();
    c.add(sub, QStringLiteral("payItemQuery"), {}, payItemQuery(d));
    c.add(sub, QStringLiteral("ownDepartmentQuery"), {}, ownDepartmentQuery(QStringLiteral("03")));
    // One pay item and three. Each item's third field is its code and name joined by a space.
    const std::vector<PayItem> one { { "01", "基本工资", "01 基本工资" } };
    const std::vector<PayItem> several { { "01", "基本工资", "01 基本工资" }, { "02", "岗位工资", "02 岗位工资" },
        { "15", "扣款", "15 扣款" } };
    // Pointers let one loop walk both vectors without copying them, and the variant starts "1
    // items" or "3 items".
    for (const auto *items : { &one, &several }) {
        const QString n = QString::number(items->size()) + QStringLiteral(" items");
        c.add(sub, QStringLiteral("departmentSummaryQuery"), n,
            departmentSummaryQuery(d, *items, QStringLiteral("03"), "202401", "202403"));
        c.add(sub, QStringLiteral("employeeQuery"), n,
            employeeQuery(d, *items, QStringLiteral("03"), "202401", "202403"));
        // Each item set is crossed with one and three departments, e.g. "3 items,1 departments",
        // over "202401" to "202403".
        for (const QStringList &departments : Lists.mid(1))
            c.add(sub, QStringLiteral("monthItemQuery"), n + QStringLiteral(",%1 departments").arg(departments.size()),
                monthItemQuery(*items, departments, "202401", "202403"));
    }
    // The month totals take departments only, not pay items, so they sit outside the item loop.
    for (const QStringList &departments : Lists.mid(1))
        c.add(sub, QStringLiteral("monthTotalQuery"), QStringLiteral("%1 departments").arg(departments.size()),
            monthTotalQuery(departments, "202401", "202403"));
}

namespace {

// Each condition alone, then all of them together, with one value and with several.
QList<std::pair<QString, personnel::StatisticsConditions>> statisticsConditions()
{
    using namespace personnel;
    QList<std::pair<QString, StatisticsConditions>> out;
    // The list opens with empty conditions, labelled "none".
    out.append({ QStringLiteral("none"), StatisticsConditions {} });
    // Fills every value condition without turning a switch on: male always, female only with
    // several values, each list condition the same one or three values, age 25 to 35, seniority 2
    // to 8 and the year ending Today.
    const auto fill = [](StatisticsConditions &s, bool several, int age, int seniority) {
        const QStringList values = several ? QStringList { "甲", "乙", "丙" } : QStringList { "甲" };
        s.male = true;
        s.female = several;
        s.education = s.title = s.skillGrade = s.trade = s.political = s.staffCategory = s.postCategory = values;
        s.agePosition = age;
        s.ageFrom = QStringLiteral("25");
        s.ageTo = QStringLiteral("35");
        s.seniorityPosition = seniority;
        s.seniorityFrom = QStringLiteral("2");
        s.seniorityTo = QStringLiteral("8");
        s.rangeFrom = Today.addYears(-1);
        s.rangeTo = Today;
    };
    // Each switch is on alone, with one value and with several. Only the age and seniority
    // switches also vary their position, so they get four entries per value count and every other
    // switch gets one.
    for (int sw = 0; sw < SwitchCount; ++sw)
        for (const bool several : { false, true }) {
            const QList<int> positions = sw == AgeSwitch ? QList<int> { 0, 2, 5, 6 }
                : sw == SenioritySwitch                  ? QList<int> { 0, 3, 6, 7 }
                                                         : QList<int> { 0 };
            for (const int position : positions) {
                StatisticsConditions s;
                // A position reaches only its own switch's field and the other stays 0. For
                // example, age with several values at position 5 sets agePosition 5 and
                // seniorityPosition 0, labelled "switch <AgeSwitch>,several,position 5".
                fill(s, several, sw == AgeSwitch ? position : 0, sw == SenioritySwitch ? position : 0);
                s.on[sw] = true;
                out.append(
                    { QStringLiteral("switch %1,%2,position %3").arg(sw).arg(several ? "several" : "one").arg(position),
                        s });
            }
        }
    // The filled conditions choose 男 whenever gender is on; 女 alone.
    StatisticsConditions female;
    female.on[GenderSwitch] = true;
    female.female = true;
    out.append({ QStringLiteral("switch %1,female").arg(GenderSwitch), female });
    StatisticsConditions all;
    // Uses the last position of each list, 6 for age and 7 for seniority, with several values, and
    // then turns every switch on.
    fill(all, true, 6, 7);
    all.on.fill(true);
    out.append({ QStringLiteral("all"), all });
    return out;
}

} // namespace

void cataloguePersonnel(SqlCatalogue &c)
{
    using namespace personnel;
    const QString sub = QStringLiteral("personnel");
    const db::SqlDialect &d = c.dialect();
    c.add(sub, QStringLiteral("personnelPermissionQuery"), {}, personnelPermissionQuery(QStringLiteral("03")));
    // Sort options -1 through 4 are appended to the department listing and to both without-post
    // listings, giving variants "sort -1" to "sort 4".
    for (int option = -1; option <= 4; ++option) {
        const QString sort = QStringLiteral("sort %1").arg(option);
        c.add(sub, QStringLiteral("departmentListing"), sort,
            departmentListing(QStringLiteral("03"), d) + rosterSortClause(option, d));
        for (const bool departed : { false, true })
            c.add(sub, QStringLiteral("withoutPostListing"), sort + (departed ? ",departed" : ",still with"),
                withoutPostListing(departed, d) + rosterSortClause(option, d));
    }
    // The search text has spaces around it and holds the LIKE characters % and _. The entries
    // therefore show what each of the four kinds, in both scopes, writes for them.
    for (const bool whole : { false, true })
        for (int kind = 0; kind <= 3; ++kind)
            c.add(sub, QStringLiteral("rosterSearch"),
                QStringLiteral("%1,kind %2").arg(whole ? "company" : "department").arg(kind),
                rosterSearch(whole, SearchKind(kind), QStringLiteral(" 张%_ "), QStringLiteral("03")));
    // An empty optional is the company scope and "03" is one department. childDepartments labels
    // these same two cases "children" and "only one".
    for (const std::optional<QString> &scope :
        { std::optional<QString>(), std::optional<QString>(QStringLiteral("03")) }) {
        const QString variant = scope ? QStringLiteral("department") : QStringLiteral("company");
        c.add(sub, QStringLiteral("genderCounts"), variant, genderCounts(scope));
        c.add(sub, QStringLiteral("postCategoryCounts"), variant, postCategoryCounts(scope));
        c.add(sub, QStringLiteral("childDepartments"), scope ? QStringLiteral("only one") : QStringLiteral("children"),
            childDepartments(QStringLiteral("01"), scope));
    }
    c.add(sub, QStringLiteral("postDepartmentQuery"), {}, postDepartmentQuery(QStringLiteral("0301")));
    c.add(sub, QStringLiteral("departmentsOnDay"), {}, departmentsOnDay(Today, d));
    c.add(sub, QStringLiteral("topDepartments"), {}, topDepartments());

    c.add(sub, QStringLiteral("conditionValuesQuery"), {}, conditionValuesQuery(QStringLiteral("学历")));
    c.add(sub, QStringLiteral("postCategoryNamesQuery"), {}, postCategoryNamesQuery());
    c.add(sub, QStringLiteral("staffCategoryNamesQuery"), {}, staffCategoryNamesQuery());
    for (const QStringList &departments : Lists.mid(1))
        for (const bool mainOnly : { false, true })
            c.add(sub, QStringLiteral("inPostTotalsQuery"),
                QStringLiteral("%1 departments,%2").arg(departments.size()).arg(mainOnly ? "main posts" : "every post"),
                inPostTotalsQuery(departments, mainOnly));
    for (const bool departed : { false, true })
        c.add(
            sub, QStringLiteral("scopeTotalQuery"), departed ? "departed" : "without post", scopeTotalQuery(departed));
    // Every named condition set is tried against the three scopes. A set the predicate builder
    // refuses for a scope adds no entry for that scope.
    for (const auto &[name, conditions] : statisticsConditions()) {
        for (const StatisticsScope scope :
            { StatisticsScope::InPost, StatisticsScope::WithoutPost, StatisticsScope::Departed }) {
            const ConditionPredicates p = buildConditionPredicates(conditions, scope, Today, d);
            if (p.refused())
                continue;
            if (scope == StatisticsScope::InPost) {
                // In-post predicates go into the roster for one and three departments and for main
                // or every post, giving variants like "none,1 departments,main posts".
                for (const QStringList &departments : Lists.mid(1))
                    for (const bool mainOnly : { false, true })
                        c.add(sub, QStringLiteral("inPostRosterQuery"),
                            QStringLiteral("%1,%2 departments,%3")
                                .arg(name)
                                .arg(departments.size())
                                .arg(mainOnly ? "main posts" : "every post"),
                            inPostRosterQuery(departments, mainOnly, p.sql, d));
            } else {
                // The other two scopes share scopeRosterQuery and are told apart by the departed
                // flag.
                const bool departed = scope == StatisticsScope::Departed;
                c.add(sub, QStringLiteral("scopeRosterQuery"), name + (departed ? ",departed" : ",without post"),
                    scopeRosterQuery(departed, p.sql));
            }
        }
    }
}
