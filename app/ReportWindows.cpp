#include "ReportWindows.h"

#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/collection_rate/Frm小区收缴率比较.h"
#include "shell/ReportRegistry.h"

// One line per report window, in menu order, named like the window's class, e.g.
//   shell::registerReportWindow(QStringLiteral("Frm小区收缴率"),
//                               [] { return std::make_unique<Frm小区收缴率>(); }, QStringLiteral("小区收缴率统计"));
void registerReportWindows()
{
    shell::registerReportWindow(QStringLiteral("Frm小区收缴率"), [] { return std::make_unique<Frm小区收缴率>(); },
                                QStringLiteral("小区收缴率统计"));
    shell::registerReportWindow(QStringLiteral("Frm小区收缴率比较"), [] { return std::make_unique<Frm小区收缴率比较>(); },
                                QStringLiteral("小区收缴率比较"));
}
