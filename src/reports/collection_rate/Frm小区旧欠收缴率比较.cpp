/*
 * Supplies the arrears period window's layout constants and builds the shared period window from
 * them.
 */
#include "reports/collection_rate/Frm小区旧欠收缴率比较.h"

collection_rate::PeriodDesign Frm小区旧欠收缴率比较::design()
{
    collection_rate::PeriodDesign d;
    d.objectName = QStringLiteral("Frm小区旧欠收缴率比较");
    d.caption = QStringLiteral("旧欠收缴率比较");
    // Arrears selects the arrears popup rows, entry 12's own colour and the start-year test for a
    // future month range.
    d.kind = collection_rate::PeriodRateKind::Arrears;
    d.toggleLabel = QStringLiteral("Label12");
    d.headingLabel = QStringLiteral("Label13");
    d.clientWidth = 14550;
    d.frame2Top = -90;
    d.picture4Height = 2775;
    d.picture5Top = 30;
    d.picture1Top = 570;
    d.treeShortening = 100;
    d.conditionGap = 40;
    return d;
}

Frm小区旧欠收缴率比较::Frm小区旧欠收缴率比较(QWidget *parent)
    : PeriodComparisonWindow(design(), parent)
{
}
