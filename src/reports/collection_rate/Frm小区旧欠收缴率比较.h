#pragma once

#include "reports/collection_rate/PeriodComparisonWindow.h"

// 旧欠收缴率比较: the ticked residential offices' arrears collection rate of each year of a range, or
// of the same months in each year of it, one bar per period.
class Frm小区旧欠收缴率比较 : public collection_rate::PeriodComparisonWindow
{
public:
    explicit Frm小区旧欠收缴率比较(QWidget *parent = nullptr);

    static collection_rate::PeriodDesign design();
    // The design client area in twips.
    static QSizeF designSize() { return design().clientSize(); }
};
