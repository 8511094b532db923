#include "platform/ui/AppInfo.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(plat::AppInfo::title());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        plat::Twips::setDpi(screen->logicalDotsPerInch());
    plat::Clock::initFromEnvironment();
    plat::MsgBox::show(QStringLiteral("Orvandel：登录窗口尚未提供。"));
    return 0;
}
