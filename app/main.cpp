/*
 * Starts the program in one of two ways. With a single argument equal to
 * AdministratorSetup::option(), it runs administrator setup on a console under a QCoreApplication.
 * Otherwise it checks for a display and builds the QApplication under a temporary message handler.
 * It then sets up the shell, registers the report windows and starts the forms, and runs the event
 * loop unless an end was already requested.
 */
#include "ReportWindows.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Console.h"
#include "shell/AdministratorSetup.h"
#include "shell/ApplicationSetup.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/ProgramEnd.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool g_startingGui = false;
QtMessageHandler g_qtHandler = nullptr;

// Qt ends the program when it cannot open the display; say first what to do about it.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_qtHandler)
        g_qtHandler(type, context, text);
    // The flag is true only during the QApplication constructor; it is cleared and Qt's previous
    // handler is restored right after.
    if (type == QtFatalMsg && g_startingGui) {
        std::fprintf(stderr, "\n%s\n", qPrintable(plat::noDisplayMessage()));
        // std::_Exit ends the process at once, without atexit handlers or static destructors.
        std::_Exit(1);
    }
}

int setAdministrator(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(plat::AppInfo::title());
    plat::Console console;
    return shell::AdministratorSetup::run(console);
}

} // namespace

int main(int argc, char *argv[])
{
    // Not a command line of the product shell: that one holds ten fields between commas.
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == shell::AdministratorSetup::option())
        return setAdministrator(argc, argv);

    if (!plat::hasDisplay(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "%s\n", qPrintable(plat::noDisplayMessage()));
        return 1;
    }
    g_qtHandler = qInstallMessageHandler(startupMessages);
    g_startingGui = true;
    QApplication app(argc, argv);
    g_startingGui = false;
    qInstallMessageHandler(g_qtHandler);

    shell::setUpApplication();

    shell::setProgramCommandLine(plat::AppInfo::commandLineText(QCoreApplication::arguments()));
    registerReportWindows();
    shell::Forms::start();
    // When start has already asked the program to end, the event loop is skipped and 0 is
    // returned.
    const int code = shell::ProgramEnd::requested() ? 0 : QApplication::exec();
    // Forms are destroyed before `app`, whose destructor runs at return.
    shell::Forms::destroyAll();
    return code;
}
