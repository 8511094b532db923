#pragma once

#include <QString>

namespace plat {

// Starting other programs and reaching other programs' windows.
class Shell
{
public:
    // Opens a web address with the desktop's browser; false when nothing could open it.
    static bool openUrl(const QString &url);
    // Opens a file with the desktop's program for its type.
    static bool openFile(const QString &path);
    // Starts a program given as a command line (program and arguments split like a shell does);
    // false when it cannot start.
    static bool startProgram(const QString &commandLine);
    // Activating another program's window by its title has no portable equivalent: always false.
    static bool activateWindowByTitle(const QString &title);
};

} // namespace plat
