#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace plat {

bool Shell::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool Shell::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Shell::startProgram(const QString &commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

bool Shell::activateWindowByTitle(const QString &)
{
    return false;
}

} // namespace plat
