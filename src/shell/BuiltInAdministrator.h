#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace shell {

// The built-in administrator, who logs in without an employee record. Only a user name and a
// salted, stretched hash of the password are kept (in the settings, see ShellSettings); without
// them there is no built-in administrator.
class BuiltInAdministrator
{
public:
    struct Entry
    {
        QString user;
        QByteArray salt;
        int iterations = 0;
        QByteArray hash;
    };

    // PBKDF2 with HMAC-SHA256 over the password's UTF-8 bytes and the salt: 32 bytes.
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);

    // The administrator named by the settings, or nothing when they are absent or malformed.
    static std::optional<Entry> fromSettings();

    // True when a built-in administrator exists and both texts match it exactly as typed
    // (letter case and blanks count).
    static bool matches(const QString &user, const QString &password);

    static constexpr int MaxIterations = 5000000;
};

} // namespace shell
