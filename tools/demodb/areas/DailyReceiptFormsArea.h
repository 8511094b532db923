#pragma once

#include "DemoArea.h"

#include <vector>

namespace demodb {

// The receipt forms the commercial offices issued in the last days, in books of their own issued to
// the offices' departments (after the receipt-forms area's types and issue records), with the cases
// the daily receipts report tells apart: refunded and voided forms, an exchanged pair, a form that
// replaced another, two identical lines, a form taken late on the day.
class DailyReceiptFormsArea final : public DemoArea
{
public:
    // A book of forms, its type and the issue record that gave it to the office's department.
    struct Book
    {
        const char *number; // 入库单编号, no blanks
        const char *type; // 票据类型代号
        const char *issue; // 票据领用记录编号
        const char *department; // the office's 对应部门代号
    };
    static const std::vector<Book> &books();

    QString name() const override { return QStringLiteral("daily-receipt-forms"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
