/*
 * Runs the one-time application setup in a fixed order, and installs plat::PaintRunStarts as the
 * hook the database layer calls before each statement.
 */
#include "shell/ApplicationSetup.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Query.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/RunStart.h"
#include "shell/BannerPicture.h"

#include <QApplication>
#include <QScreen>

namespace shell {

void setUpApplication()
{
    QApplication::setApplicationName(plat::AppInfo::title());
    plat::useChineseQtTexts();
    plat::Fonts::useFormFontThroughout();
    useProductIcon();
    // Without a primary screen, the Twips DPI is not set here.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        plat::Twips::setDpi(screen->logicalDotsPerInch());
    plat::Clock::initFromEnvironment();
    showRunStartsBeforeStatements();
}

void showRunStartsBeforeStatements() { db::setBeforeStatement(&plat::PaintRunStarts); }

} // namespace shell
