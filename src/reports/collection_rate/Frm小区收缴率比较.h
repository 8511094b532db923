#pragma once

#include "reports/collection_rate/ComparisonWindow.h"

#include <QSizeF>
#include <QStringList>

class QLabel;

namespace plat {
class ComboBox;
}

// 收缴率比较: the ticked residential management offices side by side for one year or one report
// month, a current-rate and an arrears-rate bar each, over one charge item and one property type or
// all of them.
class Frm小区收缴率比较 : public collection_rate::ComparisonWindow
{
public:
    explicit Frm小区收缴率比较(QWidget *parent = nullptr);
    ~Frm小区收缴率比较() override;

    static collection_rate::ComparisonDesign design();
    // The design client area in twips.
    static QSizeF designSize();

protected:
    void Form_Load() override;

    bool readRunConditions() override;
    QList<QWidget *> runConditionControls() const override;
    void fillSnapshot(const QStringList &offices, bool yearMode) override;
    collection_rate::OfficeSums sumOffice(bool yearMode, const QString &period, const QString &office) override;

private:
    QLabel *Label10 = nullptr;
    QLabel *Label12 = nullptr;
    plat::ComboBox *Combo2 = nullptr; // charge item
    plat::ComboBox *Combo3 = nullptr; // property type

    // Read once at the start of a run.
    QStringList ChargeItemCodeList;
    QStringList PropertyTypeCodeList;
    QString m_itemFilter; // the chosen item's code, empty for "全部"
};
