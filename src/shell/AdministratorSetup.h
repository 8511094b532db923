#pragma once

#include <QString>

namespace plat {
class Console;
}

namespace shell {

// Sets the built-in administrator in the settings (group "Shell"), so that nobody has to compute
// a hash by hand: "Orvandel --set-admin" asks on the terminal for the user name and for the
// password twice, never showing the password, and writes the name, a fresh random salt, the
// iteration count and the hash that BuiltInAdministrator checks.
class AdministratorSetup
{
public:
    static constexpr int Iterations = 100000;
    static QString option() { return QStringLiteral("--set-admin"); }

    // Writes the group; the password itself is never stored. False when the file could not be written.
    static bool write(const QString &user, const QString &password, int iterations = Iterations);
    // The terminal dialogue. Returns the program's exit code: 0 when the group was written.
    static int run(plat::Console &console, int iterations = Iterations);
};

} // namespace shell
