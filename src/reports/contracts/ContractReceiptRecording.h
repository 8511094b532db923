#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <vector>

namespace db {
class Connection;
class SqlDialect;
struct SqlText;
} // namespace db

namespace contracts {

// An instalment taken into a receipt: the plan row, its balance as the window read it and the amount
// of this receipt allotted to it.
struct TakenInstalment
{
    int gridRow = 0; // for messages
    qint64 planId = 0;
    // 余额 exactly as the database gave it (NULL for none): only a row that still holds this value
    // may be recorded.
    QVariant storedBalance;
    QString amountText; // column 6 as the user left it

    plat::Money balance() const;
};

// Everything one recording writes, read from the receipt window once.
struct ReceiptRequest
{
    QString contractName;
    QString amountText; // 收款金额
    QString paymentMethod; // may be empty
    QString accountName;
    QString accountCode;
    QString department; // the handling department's code
    QString handler; // the chosen item "工号 姓名", empty when none is chosen
    QString payer;
    QString bookItem; // the chosen book item "book type"
    QString invoiceNumber;
    QDate receiptDate;
    int budgetYear = 0;
    std::vector<TakenInstalment> taken;
};

// Why a recording did not land, in the order the checks run.
enum class ReceiptFailure
{
    None,
    FormulaAccount,
    ExtractedAccount,
    NoHandler,
    NoPayer,
    NoInvoiceNumber,
    AmountNotNumber,
    AmountNotPositive,
    NegativeShare,
    ShareNotNumber,
    AmountUnequal,
    FormNotFree,
    PlanChanged,
    LockConflict,
    Database,
};

// The outcome: a failure carries the message box the window shows.
struct ReceiptOutcome
{
    ReceiptFailure failure = ReceiptFailure::None;
    QString text;
    int style = 0;
    QString title;
    bool ok() const { return failure == ReceiptFailure::None; }
};

// The recording of a contract receipt: the invoice line, the issued form, one receipt record per
// instalment taken and the new balances, all in one transaction. Every value is bound.
class ContractReceiptRecording
{
public:
    // The window is blocked while the recording, its checks included, waits for another user's lock
    // to end: a few seconds, not the connection's own wait.
    static constexpr std::chrono::milliseconds DefaultLockWait { 3000 };

    explicit ContractReceiptRecording(db::Connection &connection, std::chrono::milliseconds lockWait = DefaultLockWait);

    // The checks that need no writing, in the window's order: the account's budget line, the
    // handler, the payer, the invoice number, then the amounts. The budget line's read waits for
    // another user's lock no longer than the writing does.
    ReceiptOutcome check(const ReceiptRequest &request) const;

    // Writes the receipt after check() passed: all of it lands or nothing does. stage is called with
    // each status text as the writing reaches it.
    ReceiptOutcome record(const ReceiptRequest &request, const std::function<void(const QString &)> &stage = {});

    static const QString PlanChangedText;
    static const QString LockConflictText;

private:
    db::Connection &m_connection;
    std::chrono::milliseconds m_lockWait;
};

// The new balance of an instalment: a take of exactly the balance the grid shows settles it to 0;
// any other take leaves the exact rest.
plat::Money balanceAfter(plat::Money balance, plat::Money share);

// The statements of a recording, every value bound.
// The form the number names, when it is still free in the book.
db::SqlText freeFormStatement(const QString &book, const QString &invoiceNumber);
// The invoice line of the receipt.
db::SqlText invoiceLineStatement(const ReceiptRequest &request, qint64 formId, plat::Money amount);
// Issues the form, only while it is still free.
db::SqlText issueFormStatement(const ReceiptRequest &request, plat::Money amount, const db::SqlDialect &dialect);
// The receipt record of one instalment.
db::SqlText receiptRecordStatement(
    const ReceiptRequest &request, const TakenInstalment &taken, plat::Money share, const db::SqlDialect &dialect);
// Sets an instalment's balance, only while it still holds the balance the window read.
db::SqlText balanceStatement(const TakenInstalment &taken, plat::Money newBalance);

// The book number of a book item: the text before its first blank, blanks trimmed.
QString bookOf(const QString &bookItem);
// The handler's name of a handler item: the text after its first blank.
QString handlerNameOf(const QString &handlerItem);

} // namespace contracts
