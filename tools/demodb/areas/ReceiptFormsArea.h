#pragma once

#include "DemoArea.h"

#include <vector>

namespace demodb {

// The receipt forms the commercial offices issued in the last days (票据类型, 票据入库单, 票据 and their
// lines 票据开票数据), with the cases the daily receipts report tells apart: refunded and voided forms,
// an exchanged pair, a form that replaced another, two identical lines, a form taken late on the day.
class ReceiptFormsArea final : public DemoArea
{
public:
    // A book of forms and the department that issues its forms (the office's 对应部门代号); book issues
    // (票据领用记录/清单, 票据共用设置) can refer to these.
    struct Book
    {
        const char *number; // 入库单编号, no blanks
        const char *type; // 票据类型代号
        const char *department;
    };
    static const std::vector<Book> &books();

    QString name() const override { return QStringLiteral("receipt-forms"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
