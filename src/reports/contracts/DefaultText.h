#pragma once

#include <QString>
#include <QVariant>

namespace contracts {

// A database value in its default text form: empty for NULL, dates "yyyy-MM-dd" (with the time when
// one is present), amounts as plain decimal text, anything else as the driver gives it.
QString defaultText(const QVariant &value);
// The same for a value known to be an amount ("12345.6", "0").
QString amountText(const QVariant &value);

} // namespace contracts
