/*
 * Reads what the contract receipt window needs: a contract's receipt plan and receipt history, an
 * account's details and budget-line flags, invoice books, free forms, handlers, payment methods
 * and accounts. Each reader binds its values into a statement and runs it through db::Query under
 * a label. It reads columns by position and turns the rows into plain structs or ListItems.
 * readReceiptPlan works out each instalment's due flag from its balance and date, and dateCellText
 * shapes the date cells. readBudgetLineFlags alone runs on a connection the caller passes in.
 */
#include "reports/contracts/ContractReceiptQueries.h"

#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/contracts/ReceiptAllocation.h"

#include <QDateTime>

namespace contracts {

const QString FormulaAccountText = QStringLiteral("科目是有公式项，不可使用，请更改。");
const QString ExtractedAccountText = QStringLiteral("科目是提取项目，不可使用，请更改。");

namespace {

    // Columns are read by position: some ODBC drivers do not give back non-ASCII column names.
    bool flagSet(const QVariant &v) { return !v.isNull() && v.toLongLong() != 0; }

    // Open, unreturned invoice books with 定额 = 0 lent to the department bound to the one
    // placeholder. It ends without an order clause because callers append further conditions and
    // then the order.
    const QString BooksStatement = QStringLiteral(
        "Select 票据领用清单.入库单编号, 票据领用记录.领用部门代号, 票据入库单.票据类型编号, 票据类型.票据类型"
        " From 票据领用记录 InNER JOIn 票据领用清单 ON 票据领用记录.票据领用记录编号 = 票据领用清单.领用记录编号"
        " InNER JOIn 票据入库单 ON 票据领用清单.入库单编号 = 票据入库单.入库单编号"
        " InNER JOIn 票据类型 ON 票据入库单.票据类型编号 = 票据类型.票据类型代号"
        " Where (票据领用清单.核销日期 Is Null) And (票据领用清单.归还日期 Is Null) And (票据类型.定额 = 0)"
        " AND 票据领用记录.领用部门代号 = ? AND 票据类型.类别='发票'");

    // Each row becomes "book type" from columns 0 and 3. bookOf later takes the text before the
    // first blank to get the book back.
    void appendBooks(QStringList &books, const db::SqlText &statement)
    {
        db::Query q(statement, QStringLiteral("读取票据簿"));
        while (q.next())
            books << q.text(0) + QLatin1Char(' ') + q.text(3);
    }

} // namespace

QString dateCellText(const QVariant &value)
{
    // Null is tested first, so a null cell gives the empty text rather than whatever toString
    // would give.
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return plat::vb::dateText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Anything else, such as a date stored as text, is returned as it stands.
    return value.toString();
}

std::vector<ReceiptPlanRow> readReceiptPlan(const QString &contractNumber, const QDate &today)
{
    db::Query q(db::SqlText(QStringLiteral("Select ID, 合同编号,收款日期, 收款金额, 余额"
                                           " From 合同收款计划表"
                                           " Where     (合同编号 = ?) Order by 收款日期, ID"),
                    { contractNumber }),
        QStringLiteral("读取收款计划"));
    std::vector<ReceiptPlanRow> rows;
    while (q.next()) {
        ReceiptPlanRow row;
        row.id = q.value(0).toLongLong();
        const QVariant date = q.value(2);
        row.dateText = dateCellText(date);
        row.amount = q.money(3);
        row.storedBalance = q.value(4);
        row.balance = plat::Money::fromVariant(row.storedBalance);
        // The day comes from the typed value when the driver gives one. Otherwise it is parsed
        // back from the cell text, and text that does not parse gives an invalid date.
        const QDate day = date.typeId() == QMetaType::QDate ? date.toDate()
            : date.typeId() == QMetaType::QDateTime         ? date.toDateTime().date()
                                                            : plat::vb::parseDateTime(row.dateText).date();
        // Due needs an open balance and a valid day no later than today. A cleared instalment, or
        // one whose date cannot be read, is never due.
        row.due = isOpen(row.balance) && day.isValid() && day <= today;
        rows.push_back(row);
    }
    return rows;
}

AccountDetails readAccountDetails(const QString &accountCode)
{
    db::Query q(
        db::SqlText(QStringLiteral("Select 科目名称,预算, 非预算, 冲成本, 向公司借款, 其他, 支出项, 科目属性, 费用类别"
                                   " From 财务科目 Where (科目代号 = ?)"),
            { accountCode }),
        QStringLiteral("读取财务科目"));
    AccountDetails details;
    // With no matching account, found stays false and every text stays empty. With several rows,
    // only the first is read.
    if (!q.next())
        return details;
    details.found = true;
    details.name = q.text(0);
    // The five flag columns 1 to 5 follow this array's order, so index i reads column i + 1. The
    // first flag set wins: 预算=0, 非预算=1, 冲成本=1 gives 非预算.
    const char *const natures[] = { "预算", "非预算", "冲成本", "向公司借款", "其他" };
    for (int i = 0; i < 5; ++i) {
        if (flagSet(q.value(i + 1))) {
            details.nature = QString::fromUtf8(natures[i]);
            break;
        }
    }
    details.category = q.text(8);
    return details;
}

BudgetLineFlags readBudgetLineFlags(
    const QString &department, int year, const QString &accountCode, db::Connection &connection)
{
    // Only approved lines with a completion date count, and the year is bound as its decimal text.
    db::Query q(db::SqlText(QStringLiteral("Select 预算详细.公式 As 公式, 预算详细.数据代号 As 数据代号 From 预算计划 "
                                           "inner join 预算详细 on 预算计划.计划编号 = "
                                           "预算详细.计划编号"
                                           " Where 预算计划.部门代号=? And 预算计划.年度=?"
                                           " And 预算详细.科目代码=? And 审核通过=1 And 审核完成日期 is not null"),
                    { department, QString::number(year), accountCode }),
        QStringLiteral("读取预算计划"), db::Query::Mode::ForwardOnly, connection);
    BudgetLineFlags flags;
    // Only the first matching line decides both flags; when no line matches, both stay false.
    if (q.next()) {
        // Presence, not content, sets each flag: any non-null value counts.
        flags.formula = !q.value(0).isNull();
        flags.extracted = !q.value(1).isNull();
    }
    return flags;
}

QStringList readInvoiceBooks(const QString &handlingDepartment, const QString &loginDepartment)
{
    QStringList books;
    appendBooks(books,
        db::SqlText(BooksStatement + QStringLiteral(" Order by 票据领用清单.入库单编号"), { handlingDepartment }));
    // The block closes the sharing query before the book queries for the sharing departments run.
    QStringList sharing;
    {
        db::Query q(db::SqlText(QStringLiteral("Select 领用部门编号 From 票据共用设置 Where 共用部门编号=?"),
                        { loginDepartment }),
            QStringLiteral("读取票据共用设置"));
        while (q.next())
            sharing << q.text(0).trimmed();
    }
    // Books of sharing departments need all four columns set to 1 and come after the department's
    // own books, one department after another in the order read.
    for (const QString &department : sharing)
        appendBooks(books,
            db::SqlText(BooksStatement
                    + QStringLiteral(" AND 摘要=1 AND 项目=1 AND 单价=1 AND 数量=1 Order by 票据领用清单.入库单编号"),
                { department }));
    return books;
}

std::vector<ListItem> readHandlers(const QString &department, const QString &userId)
{
    db::Query q(db::SqlText(QStringLiteral("Select 员工档案.工号, 员工档案.姓名, 岗位信息new.职能部门代号"
                                           " From 岗位信息new InNER JOIn 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                                           " Where (岗位信息new.职能部门代号 = ?)"),
                    { department }),
        QStringLiteral("读取经办人"));
    std::vector<ListItem> items;
    while (q.next()) {
        const QString number = q.text(0);
        // Data is 1 where 工号 equals userId. A person holding several posts in the department gives
        // one item per post.
        items.push_back({ number + QLatin1Char(' ') + q.text(1), number == userId ? 1 : 0 });
    }
    return items;
}

std::vector<ListItem> readPaymentMethods()
{
    db::Query q(QStringLiteral("Select 收款方式, id From 收款方式列表"), QStringLiteral("读取收款方式"));
    std::vector<ListItem> items;
    while (q.next())
        items.push_back({ q.text(0), q.value(1).toLongLong() });
    return items;
}

std::vector<ListItem> readFreeForms(const QString &book)
{
    db::Query q(db::SqlText(QStringLiteral("Select 票据编号,ID From 票据"
                                           " Where 开票日期 Is Null And 入库单编号=? Order by 票据编号"),
                    { book.trimmed() }),
        QStringLiteral("读取空白票据"));
    std::vector<ListItem> items;
    while (q.next())
        items.push_back({ q.text(0), q.value(1).toLongLong() });
    return items;
}

std::vector<ReceiptHistoryRow> readReceiptHistory(const QString &contractNumber)
{
    db::Query q(
        db::SqlText(
            QStringLiteral(
                "Select 合同收款记录.收款日期, 合同收款记录.收款金额, 合同收款记录.入库单编号, 合同收款记录.票据编号"
                " From 合同收款记录 InNER JOIn  合同收款计划表 ON 合同收款记录.合同收款计划ID = "
                "合同收款计划表.ID"
                " Where     (合同收款计划表.合同编号 = ?)"
                " ORDER BY 合同收款记录.收款日期, 合同收款记录.ID"),
            { contractNumber }),
        QStringLiteral("读取收款记录"));
    std::vector<ReceiptHistoryRow> rows;
    // Receipts come in date order, then by record ID, across all plan instalments of the contract.
    while (q.next())
        rows.push_back({ dateCellText(q.value(0)), q.money(1), q.text(2), q.text(3) });
    return rows;
}

} // namespace contracts

namespace contracts {

std::vector<ListItem> readAccounts(const QString &nature, const QString &category)
{
    db::SqlText sql(QStringLiteral("Select 科目代号, 科目名称 From 财务科目 Where 1=1"));
    // The nature names a flag column: only the five known names reach the statement.
    static const QStringList natures = { QStringLiteral("预算"), QStringLiteral("非预算"), QStringLiteral("冲成本"),
        QStringLiteral("向公司借款"), QStringLiteral("其他") };
    // The nature is spliced in as a column name rather than bound, so only the five listed names
    // pass. Any other text, the empty text included, adds no nature condition.
    if (natures.contains(nature))
        sql += QStringLiteral(" And ") + nature + QStringLiteral("=1");
    // An empty category adds no condition, while any other is bound as a value.
    if (!category.isEmpty())
        sql += db::SqlText(QStringLiteral(" And 费用类别=?"), { category });
    sql += QStringLiteral(" Order by 科目代号");
    db::Query q(sql, QStringLiteral("读取财务科目"));
    std::vector<ListItem> items;
    while (q.next())
        items.push_back({ q.text(0) + QLatin1Char(' ') + q.text(1), 0 });
    return items;
}

} // namespace contracts
