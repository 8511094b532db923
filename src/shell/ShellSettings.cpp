/*
 * Each accessor reads its key from group "Shell" through plat::AppSettings at the moment of the
 * call and returns the raw text. Turning AdminIterations into a number, or the hex values into
 * bytes, is left to the caller.
 */
#include "shell/ShellSettings.h"

#include "platform/core/AppSettings.h"

namespace shell {

namespace {
    QString read(const char *key) { return plat::AppSettings::text(ShellSettings::group(), QString::fromLatin1(key)); }
} // namespace

QString ShellSettings::group() { return QStringLiteral("Shell"); }

QString ShellSettings::adminUser() { return read("AdminUser"); }

QString ShellSettings::adminSalt() { return read("AdminSalt"); }

QString ShellSettings::adminIterations() { return read("AdminIterations"); }

QString ShellSettings::adminHash() { return read("AdminHash"); }

QString ShellSettings::sysInfoCommand() { return read("SysInfoCommand"); }

QString ShellSettings::contactUrl() { return read("ContactUrl"); }

} // namespace shell
