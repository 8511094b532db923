#include "ReportWindows.h"

#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/units/frm房源一览表.h"
#include "shell/ReportRegistry.h"

// One line per report window, in menu order, named like the window's class, e.g.
//   shell::registerReportWindow(QStringLiteral("Frm小区收缴率"),
//                               [] { return std::make_unique<Frm小区收缴率>(); }, QStringLiteral("小区收缴率统计"));
void registerReportWindows()
{
    shell::registerReportWindow(QStringLiteral("Frm小区收缴率"), [] { return std::make_unique<Frm小区收缴率>(); },
                                QStringLiteral("小区收缴率统计"));
    shell::registerReportWindow(QStringLiteral("frm房源一览表"), [] { return std::make_unique<frm房源一览表>(); },
                                QStringLiteral("房源一览表"));
}
