#pragma once

#include <QString>

namespace plat {

// What the program knows about itself: its folder, names and version.
class AppInfo
{
public:
    // Title of message boxes that name no title.
    static QString title();
    // The executable's file name without extension; some boxes are titled with it.
    static QString exeName();
    static int versionMajor();
    static int versionMinor();
    static int versionRevision();

    // Folder of the program (MDI.BMP, the signal file, the settings file of the monthly report).
    // Tests and the demo may redirect it.
    static QString programDir();
    static void setProgramDir(const QString &dir);
    // The folder joined with a file name, with a separator added unless the folder ends with one.
    static QString programFile(const QString &fileName);

    // The command line after the program path: the arguments joined by single blanks.
    static QString commandLineText(const QStringList &arguments);
};

} // namespace plat
