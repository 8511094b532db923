#pragma once

#include "platform/db/SqlText.h"

#include <QString>
#include <QVariant>

namespace contracts {

// The statements of a contract receipt's recording, every value bound.

// A form of the book that has not been issued yet, by its number.
db::SqlText freeFormStatement(const QString &book, const QString &invoiceNumber);
// The invoice line of the receipt; an empty account name is stored as NULL.
db::SqlText invoiceLineStatement(const QString &invoiceNumber, const QString &book, qint64 formId,
    const QString &accountName, const QString &summary, const QVariant &amount, const QString &accountCode);
// Issues the form, only while it is still unissued.
db::SqlText issueFormStatement(const QString &department, const QVariant &date, const QString &payer,
    const QString &handler, const QVariant &amount, const QString &paymentMethod, const QString &book,
    const QString &invoiceNumber);
// One receipt record against a plan row.
db::SqlText receiptRecordStatement(qint64 planId, const QVariant &date, const QVariant &share,
    const QString &invoiceNumber, const QString &book, const QString &accountCode);
// The plan row's new balance, only while it still holds the balance the window showed.
db::SqlText planBalanceStatement(qint64 planId, const QVariant &newBalance, const QVariant &shownBalance);

} // namespace contracts
