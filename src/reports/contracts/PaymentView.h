#pragma once

#include "platform/core/Money.h"
#include "platform/db/SqlText.h"

#include <QString>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace contracts {

// The payment view's plan grid: number, choice, date, amount, paid, balance, this payment, account
// and the hidden plan ID.
extern const QString PaymentPlanFormat;
// The history grid: number, date, amount, voucher and confirmation number.
extern const QString PaymentHistoryFormat;

// The plan rows of a contract, each with the sum of its valid payments, by date and ID.
db::SqlText paymentPlanStatement(const QString &contractNumber);
// Every payment against the contract's plan rows, voided ones included, by date and ID.
db::SqlText paymentHistoryStatement(const QString &contractNumber);

// Fills the plan grid from its header row on and returns the paid total. Columns 2 to 7 grow to
// their widest text + 90. A failure throws with the rows read so far in the grid.
plat::Money LoadPaymentPlan(plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber);

// The payable balance: the leading number of the amount box less that of the paid box, "0.00".
QString payableBalanceText(const QString &amountText, const QString &paidText);

struct PaymentTotals
{
    plat::Money paid; // 合计支付: valid payments
    plat::Money confirmed; // 确认支付: valid payments with a confirmation number
};

// Fills the history grid from its header row on; voided payments are listed greyed and count in
// neither total. Every column grows to its widest text + 90; columns 1, 3 and 4 are then aligned left
// and bottom. A failure throws with the rows read so far in the grid.
PaymentTotals LoadPaymentHistory(
    plat::GridStore &grid, const plat::TextMeasurer &measurer, const QString &contractNumber);

// The totals line under the history: "合计支付： 0.00  确认支付： 0.00".
QString paymentTotalsText(const PaymentTotals &totals);

} // namespace contracts
