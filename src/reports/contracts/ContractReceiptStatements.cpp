/*
 * Builds the statements one contract receipt recording runs, each returned as SQL text with its
 * values bound in the order of its placeholders. The form lookup and the form update both require
 * 开票日期 Is Null, so a form that has already been issued is neither found nor overwritten. The
 * balance update likewise matches only a plan row that still holds the balance the window showed.
 */
#include "reports/contracts/ContractReceiptStatements.h"

namespace contracts {

db::SqlText freeFormStatement(const QString &book, const QString &invoiceNumber)
{
    return db::SqlText(QStringLiteral("Select ID From 票据 Where 开票日期 Is Null And 入库单编号=? And 票据编号=?"),
        { book, invoiceNumber });
}

db::SqlText invoiceLineStatement(const QString &invoiceNumber, const QString &book, qint64 formId,
    const QString &accountName, const QString &summary, const QVariant &amount, const QString &accountCode)
{
    // NULLIF stores an empty account name as NULL; 单位, 数量 and 单价 are always written as NULL.
    return db::SqlText(QStringLiteral("Insert Into 票据开票数据 (票据编号, 入库单编号, 票据ID, 项目, 摘要, "
                                      "单位, 数量, 单价, 金额, 科目代号)"
                                      " Values (?, ?, ?, NULLIF(?, ''), ?, NULL, NULL, NULL, ?, ?)"),
        { invoiceNumber, book, formId, accountName, summary, amount, accountCode });
}

db::SqlText issueFormStatement(const QString &department, const QVariant &date, const QString &payer,
    const QString &handler, const QVariant &amount, const QString &paymentMethod, const QString &book,
    const QString &invoiceNumber)
{
    // The date is bound twice, to 开票日期 and 收款日期, and the handler twice, to 开票人 and 收款人, so the
    // bound list must keep this exact placeholder order.
    return db::SqlText(QStringLiteral("Update 票据 Set 开票部门编号=?,开票日期=?,付款人=?,开票人=?,金额=?,收款日期=?,"
                                      "预开=0,收款人=?,收款方式=?"
                                      " Where 入库单编号=? AND 票据编号=? AND 开票日期 Is Null"),
        { department, date, payer, handler, amount, date, handler, paymentMethod, book, invoiceNumber });
}

db::SqlText receiptRecordStatement(qint64 planId, const QVariant &date, const QVariant &share,
    const QString &invoiceNumber, const QString &book, const QString &accountCode)
{
    return db::SqlText(QStringLiteral("Insert Into 合同收款记录 (合同收款计划ID, 收款日期, 收款金额, "
                                      "票据编号, 入库单编号, 科目代号, 备注)"
                                      " Values (?, ?, ?, ?, ?, ?, NULL)"),
        { planId, date, share, invoiceNumber, book, accountCode });
}

db::SqlText planBalanceStatement(qint64 planId, const QVariant &newBalance, const QVariant &shownBalance)
{
    // A NULL 余额 counts as 0, and both sides are rounded to 4 places, so a stored 12.34999 matches
    // a shown 12.35. A row another user has changed meanwhile matches nothing and keeps its
    // balance.
    return db::SqlText(
        QStringLiteral("Update 合同收款计划表 Set 余额=? Where ID=? And ROUND(COALESCE(余额, 0), 4)=ROUND(?, 4)"),
        { newBalance, planId, shownBalance });
}

} // namespace contracts
