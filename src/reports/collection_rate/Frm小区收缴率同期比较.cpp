/*
 * Describes the 收缴率同期比较 window as a PeriodDesign for current charges, giving its object name,
 * caption, toggle and heading label names and twip measures, and builds it by handing that
 * description to PeriodComparisonWindow.
 */
#include "reports/collection_rate/Frm小区收缴率同期比较.h"

collection_rate::PeriodDesign Frm小区收缴率同期比较::design()
{
    collection_rate::PeriodDesign d;
    d.objectName = QStringLiteral("Frm小区收缴率同期比较");
    d.caption = QStringLiteral("收缴率同期比较");
    d.kind = collection_rate::PeriodRateKind::Current;
    d.toggleLabel = QStringLiteral("Label13");
    d.headingLabel = QStringLiteral("Label12");
    d.clientWidth = 14610;
    d.frame2Top = -60;
    d.picture4Height = 2895;
    d.picture5Top = 0;
    d.picture1Top = 390;
    d.treeShortening = 0;
    d.conditionGap = 20;
    return d;
}

Frm小区收缴率同期比较::Frm小区收缴率同期比较(QWidget *parent)
    : PeriodComparisonWindow(design(), parent)
{
}
