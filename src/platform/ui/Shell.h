#pragma once

#include <QString>

#include <functional>

namespace plat {

// Starting other programs and reaching other programs' windows.
class Shell
{
public:
    using FileOpener = std::function<bool(const QString &path)>;

    // Opens a web address with the desktop's browser; false when nothing could open it.
    static bool openUrl(const QString &url);
    // Opens a file with the desktop's program for its type; false when nothing could open it.
    static bool openFile(const QString &path);
    // Opens a workbook the program has just written, as 启动Excel asks. When nothing opens it, a message
    // box in the asking window's style (its MsgBox style and title) says so and names the file, which
    // stays as written. False then.
    static bool openWrittenWorkbook(const QString &path, int style, const QString &title);
    // Replaces how openFile opens files (tests). An empty opener restores the desktop's.
    static void setFileOpener(FileOpener opener);
    // Starts a program given as a command line (program and arguments split like a shell does);
    // false when it cannot start.
    static bool startProgram(const QString &commandLine);
    // Activating another program's window by its title has no portable equivalent: always false.
    static bool activateWindowByTitle(const QString &title);
};

} // namespace plat
