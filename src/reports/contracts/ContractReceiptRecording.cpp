#include "reports/contracts/ContractReceiptRecording.h"

#include "platform/core/NumericKey.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LockWait.h"
#include "platform/db/Query.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/MsgBox.h"
#include "reports/contracts/ContractReceiptQueries.h"
#include "reports/contracts/ReceiptAllocation.h"

namespace contracts {

const QString ContractReceiptRecording::PlanChangedText = QStringLiteral("收款计划或发票已被修改，请重新打开窗口");
const QString ContractReceiptRecording::LockConflictText = QStringLiteral("其他用户正在登记收款，请稍后再试");

namespace {

    ReceiptOutcome refuse(
        ReceiptFailure failure, const QString &text, int style = plat::mb::OkOnly, const QString &title = QString())
    {
        return { failure, text, style, title };
    }

    const QString Prompt = QStringLiteral("提示");

    // The row changed in the meantime, or is gone: the whole recording goes back.
    struct Changed
    {
    };

    // An amount box's text: empty is 0, anything but one number is none.
    std::optional<plat::Money> amountText(const QString &text)
    {
        if (text.trimmed().isEmpty())
            return plat::Money();
        if (!plat::isNumberText(text))
            return std::nullopt;
        return plat::Money::parse(text);
    }

    void requireOne(int changed)
    {
        if (changed != 1)
            throw Changed {};
    }

    // A failed statement: another user's lock held past the wait is his recording, not a fault.
    ReceiptOutcome refuse(const db::DbError &e, const db::SqlDialect &dialect)
    {
        if (dialect.isLockConflict(e))
            return refuse(ReceiptFailure::LockConflict, ContractReceiptRecording::LockConflictText, plat::mb::OkOnly,
                Prompt);
        return refuse(ReceiptFailure::Database, e.description());
    }

} // namespace

QString bookOf(const QString &bookItem)
{
    const qsizetype blank = bookItem.indexOf(QLatin1Char(' '));
    return (blank < 0 ? bookItem : bookItem.left(blank)).trimmed();
}

QString handlerNameOf(const QString &handlerItem)
{
    const qsizetype blank = handlerItem.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : handlerItem.mid(blank + 1);
}

ContractReceiptRecording::ContractReceiptRecording(db::Connection &connection, std::chrono::milliseconds lockWait)
    : m_connection(connection)
    , m_lockWait(lockWait)
{
}

ReceiptOutcome ContractReceiptRecording::check(const ReceiptRequest &r) const
{
    if (!r.accountCode.isEmpty()) {
        BudgetLineFlags flags;
        try {
            // The read waits no longer for another user's lock than the writing does.
            const db::LockWait wait(m_connection, m_lockWait);
            flags = readBudgetLineFlags(r.department, r.budgetYear, r.accountCode, m_connection);
        } catch (const db::DbError &e) {
            return refuse(e, m_connection.dialect());
        }
        if (flags.formula)
            return refuse(
                ReceiptFailure::FormulaAccount, FormulaAccountText, plat::mb::OkOnly, QStringLiteral("提示!"));
        if (flags.extracted)
            return refuse(
                ReceiptFailure::ExtractedAccount, ExtractedAccountText, plat::mb::OkOnly, QStringLiteral("提示!"));
    }
    if (r.handler.isEmpty())
        return refuse(ReceiptFailure::NoHandler, QStringLiteral("请确定经办人"));
    if (r.payer.isEmpty())
        return refuse(ReceiptFailure::NoPayer, QStringLiteral("收款单位不能为空!"), plat::mb::Information);
    if (r.invoiceNumber.isEmpty())
        return refuse(ReceiptFailure::NoInvoiceNumber, QStringLiteral("你未输入发票编号，请核对"));

    const std::optional<plat::Money> amount = amountText(r.amountText);
    if (!amount)
        return refuse(ReceiptFailure::AmountNotNumber, QStringLiteral("请输入正确的数字"));
    if (*amount <= plat::Money())
        return refuse(ReceiptFailure::AmountNotPositive, QStringLiteral("收款金额必须大于0"), plat::mb::OkOnly, Prompt);
    // Added up past 64 bits, the shares would wrap round to another sum.
    __int128 sum = 0;
    for (const TakenInstalment &t : r.taken) {
        const std::optional<plat::Money> share = amountText(t.amountText);
        if (!share)
            return refuse(ReceiptFailure::ShareNotNumber,
                QStringLiteral("第%1行的本次收款金额不是数字，请核对").arg(t.gridRow), plat::mb::OkOnly, Prompt);
        if (*share < plat::Money())
            return refuse(ReceiptFailure::NegativeShare,
                QStringLiteral("第%1行的本次收款金额不能为负数，请核对").arg(t.gridRow), plat::mb::OkOnly, Prompt);
        sum += share->raw();
    }
    // The invoice carries the amount, the receipt records the shares: they must agree to the cent.
    const auto cents = [](__int128 units) { return (units + 50) / 100; };
    if (cents(amount->raw()) != cents(sum) || r.taken.empty())
        return refuse(ReceiptFailure::AmountUnequal, QStringLiteral("收款金额与本次收款金额合计不符，请核对"),
            plat::mb::OkOnly, Prompt);
    return {};
}

ReceiptOutcome ContractReceiptRecording::record(
    const ReceiptRequest &r, const std::function<void(const QString &)> &stage)
{
    const db::SqlDialect &dialect = m_connection.dialect();
    const QString book = bookOf(r.bookItem);
    const plat::Money amount = amountText(r.amountText).value_or(plat::Money());
    try {
        // Takes the write lock first: another user's recording either ends within the wait or this
        // one goes back before it has written anything.
        db::Transaction transaction(m_connection, m_lockWait);

        // The number typed or picked must still be a free form of the chosen book.
        qint64 formId = 0;
        {
            db::Query q(freeFormStatement(book, r.invoiceNumber), QStringLiteral("查找票据"),
                db::Query::Mode::ForwardOnly, m_connection);
            if (!q.next())
                return refuse(ReceiptFailure::FormNotFree,
                    QStringLiteral("发票编号") + r.invoiceNumber + QStringLiteral("不是所选票据簿中未开的票据，请核对"),
                    plat::mb::OkOnly, Prompt);
            formId = q.integer(QStringLiteral("ID"));
        }

        db::execute(invoiceLineStatement(r, formId, amount), QStringLiteral("保存票据开票数据"), m_connection);
        requireOne(
            db::executeChanging(issueFormStatement(r, amount, dialect), QStringLiteral("保存票据"), m_connection));

        if (stage)
            stage(QStringLiteral("正在处理收款记录........."));
        for (const TakenInstalment &t : r.taken) {
            const plat::Money share = amountText(t.amountText).value_or(plat::Money());
            db::execute(receiptRecordStatement(r, t, share, dialect), QStringLiteral("保存合同收款记录"), m_connection);
            // Only the balance the window read may be replaced: another recording in the meantime
            // leaves the row unchanged and sends everything back.
            requireOne(db::executeChanging(balanceStatement(t, balanceAfter(t.balance(), share)),
                QStringLiteral("保存收款计划余额"), m_connection));
        }
        transaction.commit();
    } catch (const Changed &) {
        return refuse(ReceiptFailure::PlanChanged, PlanChangedText, plat::mb::OkOnly, Prompt);
    } catch (const db::DbError &e) {
        return refuse(e, dialect);
    }
    return {};
}

plat::Money TakenInstalment::balance() const { return plat::Money::fromVariant(storedBalance); }

plat::Money balanceAfter(plat::Money balance, plat::Money share)
{
    // The grid shows the balance to the cent; taking what it shows clears what lies below the cent.
    if (share == shownBalance(balance))
        return plat::Money();
    return balance - share;
}

db::SqlText freeFormStatement(const QString &book, const QString &invoiceNumber)
{
    return db::SqlText(QStringLiteral("Select ID From 票据 Where 开票日期 Is Null And 入库单编号=? And 票据编号=?"),
        { book, invoiceNumber });
}

db::SqlText invoiceLineStatement(const ReceiptRequest &r, qint64 formId, plat::Money amount)
{
    return db::SqlText(QStringLiteral("Insert Into 票据开票数据 (票据编号, 入库单编号, 票据ID, 项目, 摘要, "
                                      "单位, 数量, 单价, 金额, 科目代号)"
                                      " Values (?, ?, ?, NULLIF(?, ''), ?, NULL, NULL, NULL, ?, ?)"),
        { r.invoiceNumber, bookOf(r.bookItem), formId, r.accountName, r.contractName + QStringLiteral("合同款"),
            db::bindMoney(amount), r.accountCode });
}

db::SqlText issueFormStatement(const ReceiptRequest &r, plat::Money amount, const db::SqlDialect &dialect)
{
    const QVariant date = dialect.dateParam(r.receiptDate);
    const QString handler = handlerNameOf(r.handler);
    return db::SqlText(QStringLiteral("Update 票据 Set 开票部门编号=?,开票日期=?,付款人=?,开票人=?,金额=?,收款日期=?,"
                                      "预开=0,收款人=?,收款方式=?"
                                      " Where 入库单编号=? AND 票据编号=? AND 开票日期 Is Null"),
        { r.department, date, r.payer, handler, db::bindMoney(amount), date, handler, r.paymentMethod,
            bookOf(r.bookItem), r.invoiceNumber });
}

db::SqlText receiptRecordStatement(
    const ReceiptRequest &r, const TakenInstalment &t, plat::Money share, const db::SqlDialect &dialect)
{
    return db::SqlText(QStringLiteral("Insert Into 合同收款记录 (合同收款计划ID, 收款日期, 收款金额, "
                                      "票据编号, 入库单编号, 科目代号, 备注)"
                                      " Values (?, ?, ?, ?, ?, ?, NULL)"),
        { t.planId, dialect.dateParam(r.receiptDate), db::bindMoney(share), r.invoiceNumber, bookOf(r.bookItem),
            r.accountCode });
}

db::SqlText balanceStatement(const TakenInstalment &t, plat::Money newBalance)
{
    // The balance is compared in the form the database gave it: rounded by the program it could miss
    // a value the database holds with more decimals, and an untouched row would never pass.
    const QVariant read = t.storedBalance.isNull() ? QVariant(0) : t.storedBalance;
    return db::SqlText(QStringLiteral("Update 合同收款计划表 Set 余额=? Where ID=? And COALESCE(余额, 0)=?"),
        { db::bindMoney(newBalance), t.planId, read });
}

} // namespace contracts
