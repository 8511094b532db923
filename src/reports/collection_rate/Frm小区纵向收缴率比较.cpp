/*
 * Sets up the residential office trend window from its design constants. It adds a charge-item box
 * and a property-type box, with their captions, to Frame2. The base window calls back to load
 * these boxes, to get the extra controls and to get the data source for the chosen office.
 * readSource turns the chosen codes into a residential bill source for that one office.
 */
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"

#include "platform/ui/ComboBox.h"
#include "reports/collection_rate/ChartWindowParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using collection_rate::named;
using collection_rate::place;

collection_rate::TrendDesign Frm小区纵向收缴率比较::design()
{
    collection_rate::TrendDesign d;
    d.objectName = QStringLiteral("Frm小区纵向收缴率比较");
    d.caption = QStringLiteral("纵向收缴率比较");
    d.officeKind = OfficeKind::Residential;
    d.officeCaption = QStringLiteral("管理处");
    d.officeCaptionWidth = 690;
    d.officeBoxWidth = 3000;
    d.panelHeight = 11265;
    d.rangeBoxTop = 9660;
    d.rangeCaption = QStringLiteral("统计范围");
    return d;
}

Frm小区纵向收缴率比较::Frm小区纵向收缴率比较(QWidget *parent)
    : TrendWindow(design(), parent)
{
    auto *itemCaption = new QLabel(QStringLiteral("收费项目"), Frame2);
    // The captions become Label1 elements 1 and 2.
    Label1.setElement(1, itemCaption);
    place(itemCaption, 150, 1140, 720, 180);
    Combo2 = named(new plat::ComboBox(Frame2), QStringLiteral("Combo2"));
    place(Combo2, 150, 1440, 3000, 300);
    auto *typeCaption = new QLabel(QStringLiteral("房屋性质"), Frame2);
    Label1.setElement(2, typeCaption);
    place(typeCaption, 150, 2040, 720, 180);
    Combo3 = named(new plat::ComboBox(Frame2), QStringLiteral("Combo3"));
    place(Combo3, 150, 2430, 2985, 300);
    // Enter moves from the start box to the end box and on to "统计".
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Text1);
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Command2);
    setTabOrder(Command2, Command1);
}

Frm小区纵向收缴率比较::~Frm小区纵向收缴率比较() = default;

void Frm小区纵向收缴率比较::loadConditions() { collection_rate::loadConditionBoxes(Combo2, Combo3); }

// Both boxes must yield at least one code; an empty list warns and returns nullopt, so no source
// is built.
std::optional<collection_rate::BillSource> Frm小区纵向收缴率比较::readSource(const QString &officeCode)
{
    const QStringList items = collection_rate::chosenCodes(Combo2);
    if (items.isEmpty()) {
        collection_rate::warn(QStringLiteral("请选择收费项目！"));
        return std::nullopt;
    }
    const QStringList types = collection_rate::chosenCodes(Combo3);
    if (types.isEmpty()) {
        collection_rate::warn(QStringLiteral("请选择收费项目！"));
        return std::nullopt;
    }
    // The source covers only the office passed in, with every chosen type and item code.
    return collection_rate::BillSnapshot::residentialSource({ officeCode }, types, items);
}

// Only the two boxes this window adds; the base window's own controls are not listed.
QList<QWidget *> Frm小区纵向收缴率比较::conditionControls() const { return { Combo2, Combo3 }; }
