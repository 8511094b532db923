#pragma once

#include "DemoArea.h"

namespace demodb {

// Receipt vouchers: voucher types, the books taken into stock and issued to departments (open,
// written off, returned), a book 0302 shares with 0104, and the numbered forms of the open books,
// some issued with their lines: among them the forms the contracts area's receipts were taken on.
class ReceiptFormsArea final : public DemoArea
{
public:
    QString name() const override { return QStringLiteral("receipt-forms"); }
    QStringList tables() const override;
    void fill(DemoContext &context, DemoWriter &writer) const override;
};

} // namespace demodb
