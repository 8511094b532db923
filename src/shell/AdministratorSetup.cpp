/*
 * Asks on a terminal for an administrator name and password, derives a salted hash and stores the
 * name, salt, iteration count and hash in the shell settings group. run validates the input and
 * calls write, then checks the stored entry through BuiltInAdministrator::matches, so success
 * means the settings read back as a working login.
 */
#include "shell/AdministratorSetup.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Console.h"
#include "shell/BuiltInAdministrator.h"
#include "shell/ShellSettings.h"

#include <QRandomGenerator>

namespace shell {

bool AdministratorSetup::write(const QString &user, const QString &password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    // 16 bytes are filled as four 32-bit words from the system's random source, giving a new salt
    // on every write.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QString g = ShellSettings::group();
    // The 32-byte derived key is stored as 64 hex digits, the form fromSettings accepts.
    const QString hash = QString::fromLatin1(BuiltInAdministrator::derive(password, salt, iterations).toHex());
    // The && chain stops at the first failed write, and the result is then false.
    return plat::AppSettings::setText(g, QStringLiteral("AdminHash"), hash)
        && plat::AppSettings::setText(g, QStringLiteral("AdminSalt"), QString::fromLatin1(salt.toHex()))
        && plat::AppSettings::setText(g, QStringLiteral("AdminIterations"), QString::number(iterations))
        && plat::AppSettings::setText(g, QStringLiteral("AdminUser"), user);
}

int AdministratorSetup::run(plat::Console &console, int iterations)
{
    // A password read from a pipe would have been written down somewhere first.
    if (!console.isTerminal()) {
        console.say(QStringLiteral("set-admin: the password is asked on a terminal; run it in one"));
        // Exit code 2 means no terminal; 1 means refused input or a failed write.
        return 2;
    }
    console.say(
        QStringLiteral("Sets the built-in administrator in %1 (group [Shell]).").arg(plat::AppSettings::fileName()));
    const std::optional<QString> user = console.readLine(QStringLiteral("Administrator user name: "));
    // Compared exactly as typed at the login, so blanks would make a name nobody can type back.
    if (!user || user->isEmpty() || user->trimmed() != *user) {
        console.say(QStringLiteral("set-admin: no user name (or blanks around it); nothing was changed"));
        return 1;
    }
    const std::optional<QString> password = console.readSecret(QStringLiteral("Password: "));
    if (!password || password->isEmpty()) {
        console.say(QStringLiteral("set-admin: an empty password cannot log in; nothing was changed"));
        return 1;
    }
    const std::optional<QString> again = console.readSecret(QStringLiteral("Password again: "));
    if (!again || *again != *password) {
        console.say(QStringLiteral("set-admin: the two passwords differ; nothing was changed"));
        return 1;
    }
    // Reading the entry back through matches confirms that it was stored in a form the login
    // accepts.
    if (write(*user, *password, iterations) && BuiltInAdministrator::matches(*user, *password)) {
        console.say(QStringLiteral("set-admin: the administrator \"%1\" is set").arg(*user));
        return 0;
    }
    console.say(
        QStringLiteral("set-admin: the settings file %1 could not be written").arg(plat::AppSettings::fileName()));
    return 1;
}

} // namespace shell
