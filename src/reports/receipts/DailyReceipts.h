#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace plat {
class GridStore;
class TextMeasurer;
} // namespace plat

namespace receipts {

// The daily receipts report of one commercial office over a range of receipt days: the lines of the
// office's receipt forms and the contract and parking bills collected without a form, a subtotal, the
// contract and parking bills refunded, a subtotal and the balance.

extern const char *const DailyReceiptsFormat;
constexpr int ReceiptAmountCol = 6;
constexpr int RefundAmountCol = 9;
constexpr quint32 SummaryBackColor = 14737632; // RGB 224, 224, 224

struct DailyReceiptsConditions
{
    QString office; // GYD_DH
    QDate start;
    QDate end;
    QStringList methods; // 收款方式, each bound
    QStringList items; // SetupSFXM.DH, each bound
};

// Receipts: form lines of the office's forms received from the start day to the end of the end day,
// neither refunded nor voided, less exchanged forms; then the contract and parking bills collected in
// the range without a form, grouped by payer, item, day and collector. Every line counts, also two
// identical ones. Ordered by book, form and payer, so rows without a form come first.
db::SqlText receiptsQuery(const db::SqlDialect &dialect, const DailyReceiptsConditions &c);

// Refunds: contract and parking bills of the office refunded in the range, whatever their payment
// method, with the book and form number of the bill's form; in the server's order.
db::SqlText refundsQuery(const db::SqlDialect &dialect, const DailyReceiptsConditions &c);

// The payment methods the method box offers.
db::SqlText paymentMethodsQuery();

// One result row as the grid shows it (an empty text for NULL).
struct ReceiptRow
{
    QString book;
    QString form;
    QString payer;
    QString item;
    QString summary; // "[…]", empty when NULL
    QString amount; // "#0.00"
    QString day; // "YYYY-MM-DD"
    QString collector;
};

std::vector<ReceiptRow> readReceipts(const db::SqlText &query);
std::vector<ReceiptRow> readRefunds(const db::SqlText &query);

// Fills the grid as the report does: receipts run first (the grid is cut to its header only once their
// rows are read), then the refunds; each step writes what it has read before the next query runs, so
// a failing refunds query leaves the receipts and their subtotal. Errors reach the caller. `filling` is
// called once the receipts are read, just before the grid changes.
void runDailyReceipts(plat::GridStore &grid, const DailyReceiptsConditions &c, const plat::TextMeasurer &measurer,
    const std::function<void()> &filling = {});

// The steps of runDailyReceipts on rows already read.
// Cuts the grid to its header, writes the receipt rows and, when there are some, "收款小计：".
// Returns the index of the first refund row (0 without receipts).
int writeReceiptRows(plat::GridStore &grid, const std::vector<ReceiptRow> &rows, const plat::TextMeasurer &measurer);
// Writes the refund rows, "退款小计：" and "余额：" as they are due, then the merging of columns 0–2.
void writeRefundRows(
    plat::GridStore &grid, int firstRefundRow, const std::vector<ReceiptRow> &rows, const plat::TextMeasurer &measurer);

} // namespace receipts
