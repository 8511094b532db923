/*
 * Answers the program's fixed names and version numbers, and its folder, which defaults to the
 * running application's folder unless setProgramDir has stored one; programFile builds paths on
 * that folder.
 */
#include "platform/core/AppInfo.h"

#include <QCoreApplication>
#include <QStringList>

#ifndef ORV_VERSION_MAJOR
// Used only when the build defines no version, giving 1.0.0.
#define ORV_VERSION_MAJOR 1
#define ORV_VERSION_MINOR 0
#define ORV_VERSION_PATCH 0
#endif

namespace plat {

namespace {
QString g_programDir;
}

QString AppInfo::title()
{
    return QStringLiteral("Orvandel");
}

QString AppInfo::exeName()
{
    return QStringLiteral("Orvandel");
}

int AppInfo::versionMajor()
{
    return ORV_VERSION_MAJOR;
}

int AppInfo::versionMinor()
{
    return ORV_VERSION_MINOR;
}

int AppInfo::versionRevision()
{
    return ORV_VERSION_PATCH;
}

QString AppInfo::programDir()
{
    // An empty stored folder counts as none, so setProgramDir with an empty text brings back the
    // default.
    if (!g_programDir.isEmpty())
        return g_programDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void AppInfo::setProgramDir(const QString &dir)
{
    g_programDir = dir;
}

QString AppInfo::programFile(const QString &fileName)
{
    QString dir = programDir();
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir + fileName;
}

QString AppInfo::commandLineText(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

} // namespace plat
