/*
 * Opens addresses, files and command lines through the desktop and process services. Files go
 * through a replaceable opener held in one function-local static, and openWrittenWorkbook opens
 * files the same way.
 */
#include "platform/ui/Shell.h"

#include "platform/ui/MsgBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace plat {

namespace {

    Shell::FileOpener &fileOpener()
    {
        // Empty until setFileOpener stores one, so openFile falls back to the desktop.
        static Shell::FileOpener opener;
        return opener;
    }

} // namespace

bool Shell::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool Shell::openFile(const QString &path)
{
    if (fileOpener())
        return fileOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Shell::openWrittenWorkbook(const QString &path, int style, const QString &title)
{
    if (openFile(path))
        return true;
    // Without a program for workbooks the desktop only tells the console; the user is told here.
    MsgBox::show(
        QStringLiteral("已输出到文件 %1，但无法启动Excel打开它").arg(QDir::toNativeSeparators(path)), style, title);
    return false;
}

void Shell::setFileOpener(FileOpener opener) { fileOpener() = std::move(opener); }

bool Shell::startProgram(const QString &commandLine)
{
    // Quoted parts stay whole; an empty or blank line yields no parts and so starts nothing.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    // Detached, so the started program is not tied to this process's lifetime.
    return QProcess::startDetached(program, parts);
}

bool Shell::activateWindowByTitle(const QString &)
{
    return false;
}

} // namespace plat
