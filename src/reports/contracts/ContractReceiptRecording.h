#pragma once

#include "platform/ui/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
} // namespace db

namespace contracts {

// An instalment taken into a receipt: the plan row, the balance the window showed and the amount
// of this receipt allotted to it.
struct TakenInstalment
{
    int gridRow = 0; // for messages
    qint64 planId = 0;
    plat::Money balance;
    QString amountText; // column 6 as the user left it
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
    explicit ContractReceiptRecording(db::Connection &connection);

    // The checks that need no writing, in the window's order: the account's budget line, the
    // handler, the payer, the invoice number, then the amounts.
    ReceiptOutcome check(const ReceiptRequest &request) const;

    // Writes the receipt after check() passed: all of it lands or nothing does. stage is called with
    // each status text as the writing reaches it.
    ReceiptOutcome record(const ReceiptRequest &request, const std::function<void(const QString &)> &stage = {});

    static const QString PlanChangedText;

private:
    db::Connection &m_connection;
};

// The book number of a book item: the text before its first blank, blanks trimmed.
QString bookOf(const QString &bookItem);
// The handler's name of a handler item: the text after its first blank.
QString handlerNameOf(const QString &handlerItem);

} // namespace contracts
