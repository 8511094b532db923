/*
 * Wraps a QString message in std::runtime_error, converting it through std::string.
 */
#include "DemoError.h"

namespace demodb {

DemoError::DemoError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString DemoError::message() const { return QString::fromStdString(what()); }

} // namespace demodb
