#pragma once

#include <QString>
#include <QVariant>

namespace plat {

// The per-user application settings of the product family ("Tavenmark2011"), kept as an INI file
// under the user's configuration folder (XDG_CONFIG_HOME redirects it). Read by group and key
// with a default, as the forms read them.
class AppSettings
{
public:
    static QString text(const QString &group, const QString &key, const QString &defaultValue = QString());
    // False when the settings file could not be written.
    static bool setText(const QString &group, const QString &key, const QString &value);
    // Path of the settings file (for the run script and diagnostics).
    static QString fileName();
};

} // namespace plat
