/*
 * Reads and writes text settings as group/key entries of one INI file, opening a fresh QSettings
 * on each call so no handle is kept between calls.
 */
#include "platform/core/AppSettings.h"

#include <QSettings>

namespace plat {

namespace {
QSettings open()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavenmark2011"),
                     QStringLiteral("Tavenmark2011"));
}
} // namespace

QString AppSettings::text(const QString &group, const QString &key, const QString &defaultValue)
{
    QSettings s = open();
    return s.value(group + QLatin1Char('/') + key, defaultValue).toString();
}

bool AppSettings::setText(const QString &group, const QString &key, const QString &value)
{
    QSettings s = open();
    s.setValue(group + QLatin1Char('/') + key, value);
    // Written out at once so that status tells whether the write reached the file.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString AppSettings::fileName()
{
    return open().fileName();
}

} // namespace plat
