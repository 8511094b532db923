#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Connection;
Connection &DbConnection();
} // namespace db

namespace contracts {

// One instalment of a contract's receipt plan (合同收款计划表).
struct ReceiptPlanRow
{
    qint64 id = 0;
    QString dateText; // 收款日期 as the database gives it
    plat::Money amount; // 收款金额
    plat::Money balance; // 余额; NULL reads as 0
    QVariant storedBalance; // 余额 exactly as the database gave it
    bool due = false; // open (shows a balance above 0) and dated today or earlier
};

// The plan of a contract by date and ID.
std::vector<ReceiptPlanRow> readReceiptPlan(const QString &contractNumber, const QDate &today);

// An account of 财务科目: its name, its nature (the first flag set of 预算, 非预算, 冲成本, 向公司借款,
// 其他; empty when none) and its cost category.
struct AccountDetails
{
    bool found = false;
    QString name;
    QString nature;
    QString category;
};
AccountDetails readAccountDetails(const QString &accountCode);

// What the approved budget line of an account says for a department and year: a formula (the
// account is computed) or a data code (the account is drawn from other data) makes it unusable.
struct BudgetLineFlags
{
    bool formula = false;
    bool extracted = false;
};
BudgetLineFlags readBudgetLineFlags(
    const QString &department, int year, const QString &accountCode, db::Connection &connection = db::DbConnection());

extern const QString FormulaAccountText; // "科目是有公式项，不可使用，请更改。"
extern const QString ExtractedAccountText; // "科目是提取项目，不可使用，请更改。"

// The invoice books a department may use, as list items "book type": its own open invoice books,
// then the books of the departments sharing theirs with loginDepartment (types whose 摘要, 项目,
// 单价 and 数量 are all 1).
QStringList readInvoiceBooks(const QString &handlingDepartment, const QString &loginDepartment);

// A list item with a whole number beside it.
struct ListItem
{
    QString text;
    qint64 data = 0;
    bool operator==(const ListItem &) const = default;
};

// Handlers of a department as "工号 姓名", one per post; data 1 marks the items of the given user.
std::vector<ListItem> readHandlers(const QString &department, const QString &userId);
std::vector<ListItem> readPaymentMethods();
// The free forms (not yet issued) of a book, by number, with their 票据.ID.
std::vector<ListItem> readFreeForms(const QString &book);

// One receipt of a contract's history.
struct ReceiptHistoryRow
{
    QString dateText;
    plat::Money amount;
    QString book;
    QString invoiceNumber;
};
std::vector<ReceiptHistoryRow> readReceiptHistory(const QString &contractNumber);

// A date cell as the database gives it: stored text as it stands, a date value as "yyyy-MM-dd".
QString dateCellText(const QVariant &value);

} // namespace contracts

namespace contracts {

// Accounts of 财务科目 by code, as "code name" items, narrowed to a nature (one of 预算, 非预算,
// 冲成本, 向公司借款, 其他) and a cost category when given.
std::vector<ListItem> readAccounts(const QString &nature, const QString &category);

} // namespace contracts
