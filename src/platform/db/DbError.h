#pragma once

#include "platform/ui/PlatformError.h"

namespace db {

// A database failure: the driver's native number and a description made of the context
// ("reading the offices") and the driver's text. Never carries a password.
class DbError : public plat::PlatformError
{
public:
    DbError(int number, const QString &context, const QString &driverText)
        : plat::PlatformError(number, driverText.isEmpty() ? context : context + QStringLiteral(": ") + driverText)
        , m_context(context)
        , m_driverText(driverText)
    {
    }
    const QString &context() const { return m_context; }
    const QString &driverText() const { return m_driverText; }

private:
    QString m_context;
    QString m_driverText;
};

} // namespace db
