#include "ReportWindows.h"

#include "platform/ui/AppInfo.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Twips.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/ProgramEnd.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(plat::AppInfo::title());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        plat::Twips::setDpi(screen->logicalDotsPerInch());
    plat::Clock::initFromEnvironment();

    shell::setProgramCommandLine(plat::AppInfo::commandLineText(QCoreApplication::arguments()));
    registerReportWindows();
    shell::Forms::start();
    const int code = shell::ProgramEnd::requested() ? 0 : QApplication::exec();
    shell::Forms::destroyAll();
    return code;
}
