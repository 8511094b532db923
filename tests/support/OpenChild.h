#pragma once

#include "platform/ui/ReportWindow.h"
#include "shell/MDIForm1.h"

#include <QLatin1String>
#include <QString>

// Opens a window of the menu by its name, or the About box for "about", as the user does. Null when
// it did not open.
inline plat::ReportWindow *openChild(shell::MDIForm1 &main, const QString &name)
{
    if (name == QLatin1String("about")) {
        main.关于软件_Click();
        return main.activeChild();
    }
    return main.openReport(name);
}
