/*
 * Checks logins against the built-in administrator: the entry is read from the shell settings and
 * validated, and a login matches when the user name is identical and the PBKDF2-HMAC-SHA256 key of
 * the password, made with the stored salt and iteration count, equals the stored hash.
 */
#include "shell/BuiltInAdministrator.h"

#include "shell/ShellSettings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace shell {

namespace {
    // The size in bytes of one SHA-256 output, and so of the derived key and of the stored hash.
    constexpr int HashLength = 32;

    bool sameBytes(const QByteArray &a, const QByteArray &b)
    {
        if (a.size() != b.size())
            return false;
        // Looks at every byte, so the time taken tells nothing about where they differ.
        unsigned char diff = 0;
        for (qsizetype i = 0; i < a.size(); ++i)
            diff |= static_cast<unsigned char>(a[i] ^ b[i]);
        return diff == 0;
    }

    bool isHex(const QString &text)
    {
        // An odd length is refused, since hex decodes in pairs.
        if (text.isEmpty() || text.size() % 2 != 0)
            return false;
        for (const QChar c : text) {
            if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                return false;
        }
        return true;
    }
} // namespace

QByteArray BuiltInAdministrator::derive(const QString &password, const QByteArray &salt, int iterations)
{
    // One block is enough: the derived key is as long as the hash.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    // Block index 1 as four big-endian bytes; only this one block is computed.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    // With iterations 1 the loop does not run and the key is the first HMAC result; fromSettings
    // never passes a count below 1.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < HashLength; ++j)
            t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    return t;
}

std::optional<BuiltInAdministrator::Entry> BuiltInAdministrator::fromSettings()
{
    Entry e;
    e.user = ShellSettings::adminUser();
    const QString salt = ShellSettings::adminSalt().trimmed();
    const QString hash = ShellSettings::adminHash().trimmed();
    bool ok = false;
    e.iterations = ShellSettings::adminIterations().trimmed().toInt(&ok);
    // An empty or non-numeric count, a count outside 1..MaxIterations, or a hash that is not 64
    // hex digits means there is no administrator.
    if (e.user.isEmpty() || !ok || e.iterations < 1 || e.iterations > MaxIterations || !isHex(salt) || !isHex(hash)
        || hash.size() != HashLength * 2)
        return std::nullopt;
    e.salt = QByteArray::fromHex(salt.toLatin1());
    e.hash = QByteArray::fromHex(hash.toLatin1());
    return e;
}

bool BuiltInAdministrator::matches(const QString &user, const QString &password)
{
    const std::optional<Entry> admin = fromSettings();
    // The user name is compared exactly, case and blanks included.
    if (!admin || user != admin->user)
        return false;
    return sameBytes(derive(password, admin->salt, admin->iterations), admin->hash);
}

} // namespace shell
