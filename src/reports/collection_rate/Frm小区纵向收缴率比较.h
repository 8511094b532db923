#pragma once

#include "reports/collection_rate/TrendWindow.h"

// 纵向收缴率比较: one residential office's collection rate over consecutive years or months, for one
// charge item or all of them and one property type or all of them.
class Frm小区纵向收缴率比较 : public collection_rate::TrendWindow
{
public:
    explicit Frm小区纵向收缴率比较(QWidget *parent = nullptr);
    ~Frm小区纵向收缴率比较() override;

    static collection_rate::TrendDesign design();
    // The design client area in twips.
    static QSizeF designSize() { return design().clientSize(); }

protected:
    void loadConditions() override;
    std::optional<collection_rate::BillSource> readSource(const QString &officeCode) override;
    QList<QWidget *> conditionControls() const override;

private:
    plat::ComboBox *Combo2 = nullptr; // charge item
    plat::ComboBox *Combo3 = nullptr; // property type
};
