/*
 * Builds a new C01 receipt request on each call, so a test may change fields without affecting
 * other tests; the amount text 130.00 is the sum of the two taken parts, 100.00 and 30.00.
 */
#pragma once

#include "reports/contracts/ContractReceiptRecording.h"

// The receipt of the three-instalment contract C01 of fixtures/receipts.sql: 100.00 of the first,
// 30.00 of the second.
inline contracts::ReceiptRequest c01Receipt()
{
    contracts::ReceiptRequest r;
    r.contractName = QStringLiteral("空调维保");
    r.amountText = QStringLiteral("130.00");
    r.paymentMethod = QStringLiteral("现金");
    r.accountName = QStringLiteral("服务收入");
    r.accountCode = QStringLiteral("5102");
    r.department = QStringLiteral("0104");
    r.handler = QStringLiteral("1004 刘洋");
    r.payer = QStringLiteral("蔚朔机电");
    r.bookItem = QStringLiteral("B01 服务业发票");
    r.invoiceNumber = QStringLiteral("0001");
    r.receiptDate = QDate(2024, 6, 15);
    r.budgetYear = 2024;
    r.taken = { { 1, 1, 100, QStringLiteral("100.00") }, { 2, 2, 50, QStringLiteral("30.00") } };
    return r;
}
