#pragma once

#include <QString>

#include <stdexcept>

namespace plat {

// A run-time error with a number and a description, raised where a caller's error trap is expected to
// report it ("number + blank + description").
class PlatformError : public std::runtime_error
{
public:
    PlatformError(int number, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
    {
    }

    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers the stand-ins raise.
namespace err {
constexpr int InvalidProperty = 380; // property value out of range
constexpr int SubscriptOutOfRange = 9;
constexpr int DuplicateKey = 35602; // key is not unique in collection
constexpr int ElementNotFound = 35601;
constexpr int FileError = 75;
constexpr int Spreadsheet = 1004;
constexpr int Database = -2147217900;
} // namespace err

} // namespace plat
