/*
 * Adds a charge-item box and a property-type box to the residential 收缴率比较 window, which
 * ComparisonWindow builds from a ComparisonDesign that sets only a name and a caption. Form_Load
 * fills the office tree and both boxes. readRunConditions turns the chosen entries into code lists
 * and a single-item filter. fillSnapshot reads those lists to fill and index the bill snapshot,
 * and sumOffice sums one office's period from that snapshot with the filter, so these three must
 * run in that order.
 */
#include "reports/collection_rate/Frm小区收缴率比较.h"

#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/SnapshotIndexes.h"
#include "services/WindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace collection_rate;
using plat::TwipsPlacer;

collection_rate::ComparisonDesign Frm小区收缴率比较::design()
{
    ComparisonDesign d;
    d.objectName = QStringLiteral("Frm小区收缴率比较");
    d.caption = QStringLiteral("收缴率比较");
    return d;
}

// Width and height come from the design's defaults, since design() leaves both untouched.
QSizeF Frm小区收缴率比较::designSize()
{
    const ComparisonDesign d = design();
    return QSizeF(d.clientWidth, d.clientHeight);
}

Frm小区收缴率比较::Frm小区收缴率比较(QWidget *parent)
    : ComparisonWindow(design(), parent)
{
    // The charge item and the property type above the period row of the input panel.
    Label10 = new QLabel(QStringLiteral("收费项目"), Picture4);
    Label10->setObjectName(QStringLiteral("Label10"));
    TwipsPlacer::setGeometryTwips(Label10, 120, 105, 960, 270);
    Combo2 = new plat::ComboBox(Picture4);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    TwipsPlacer::setGeometryTwips(Combo2, 1080, 60, 1980, 315);
    Label12 = new QLabel(QStringLiteral("房屋性质"), Picture4);
    Label12->setObjectName(QStringLiteral("Label12"));
    TwipsPlacer::setGeometryTwips(Label12, 120, 480, 960, 270);
    Combo3 = new plat::ComboBox(Picture4);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    TwipsPlacer::setGeometryTwips(Combo3, 1080, 435, 1980, 315);
    // Focus moves from the office tree through both new boxes, then Text1, Text3, Command2 and
    // Command1.
    setTabOrder(TreeView1, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Text1);
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Command2);
    setTabOrder(Command2, Command1);
}

Frm小区收缴率比较::~Frm小区收缴率比较() = default;

void Frm小区收缴率比较::Form_Load()
{
    CenterInMdi(this);
    // A failing step is reported and skips the rest; the window stays open with what was filled.
    try {
        hideBarTemplates();
        loadOfficeTree(OfficeKind::Residential);
        loadConditionBoxes(Combo2, Combo3);
        setPeriodTexts();
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description());
    }
    // Runs even after a failed step, so the controls are placed in every case.
    Form_Resize();
}

bool Frm小区收缴率比较::readRunConditions()
{
    // Charge items are checked before property types, so when both are empty only the first
    // warning shows. Neither list is stored unless both have entries, which keeps the previous
    // run's lists.
    const QStringList items = chosenCodes(Combo2);
    if (items.isEmpty()) {
        warn(QStringLiteral("请选择收费项目！"));
        return false;
    }
    const QStringList types = chosenCodes(Combo3);
    if (types.isEmpty()) {
        warn(QStringLiteral("请选择房屋性质！"));
        return false;
    }
    ChargeItemCodeList = items;
    PropertyTypeCodeList = types;
    // A list index of 0 or below leaves the filter empty. Any later entry filters on the first
    // chosen item code.
    m_itemFilter = Combo2->listIndex() <= 0 ? QString() : items.first();
    return true;
}

QList<QWidget *> Frm小区收缴率比较::runConditionControls() const { return { Combo2, Combo3 }; }

void Frm小区收缴率比较::fillSnapshot(const QStringList &offices, bool yearMode)
{
    m_snapshot.drop();
    m_snapshot.fill(ResidentialComparisonSource(offices, PropertyTypeCodeList, ChargeItemCodeList));
    IndexBillSnapshot(m_snapshot, yearMode ? SnapshotUse::OfficeComparisonYear : SnapshotUse::OfficeComparisonMonth);
}

OfficeSums Frm小区收缴率比较::sumOffice(bool yearMode, const QString &period, const QString &office)
{
    // Reads the snapshot reference and m_itemFilter, so fillSnapshot and readRunConditions must
    // have run first.
    const OfficeComparisonStatements statements(
        db::DbConnection().dialect(), m_snapshot.ref(), SingleItemFilter(m_itemFilter));
    return SumOffice(statements.statements(yearMode, period, office));
}
