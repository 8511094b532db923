#pragma once

#include <QString>

#include <stdexcept>

namespace demodb {

// A failure while writing the demo database; the message says what and where.
class DemoError : public std::runtime_error
{
public:
    explicit DemoError(const QString &message);

    QString message() const;
};

} // namespace demodb
