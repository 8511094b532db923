#pragma once

#include "platform/core/PlatformError.h"

#include <QList>

namespace db {

// A database failure: the driver's native number and a description made of the context
// ("reading the offices") and the driver's text. Never carries a password.
class DbError : public plat::PlatformError
{
public:
    DbError(int number, const QString &context, const QString &driverText, QList<int> nativeCodes = {})
        : plat::PlatformError(number, driverText.isEmpty() ? context : context + QStringLiteral(": ") + driverText)
        , m_context(context)
        , m_driverText(driverText)
        , m_nativeCodes(std::move(nativeCodes))
    {
    }
    const QString &context() const { return m_context; }
    const QString &driverText() const { return m_driverText; }
    // Every native number the driver reported (a driver may report several diagnostics at once).
    const QList<int> &nativeCodes() const { return m_nativeCodes; }

private:
    QString m_context;
    QString m_driverText;
    QList<int> m_nativeCodes;
};

} // namespace db
