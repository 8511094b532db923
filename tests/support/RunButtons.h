#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The button that runs each report window's report, and whether its run lets the message loop turn, so
// the user can act on the windows while it goes on. The user presses the buttons named (one that shows
// the panel the run button is on, a 全选 that ticks a tree), ticks the "all" boxes, picks the first item
// of the lists and trees named (a tree's by a click) and fills the box as the window opens, so that the
// run gives a result. A run that gave one shows those widgets that were hidden and hides those that
// showed, and disables the others for good (综合月报表's swaps its condition panels).
struct RunButton
{
    QString window;
    QString button;
    bool turnsLoop = false;
    QStringList ticks {};
    QStringList picks {};
    // A box's value, as the user types it.
    QPair<QString, QString> typed {};
    QStringList toggles {};
    QStringList disables {};
    QStringList presses {};
};

inline const QList<RunButton> &runButtons()
{
    const auto names = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *n : list)
            out << QString::fromUtf8(n);
        return out;
    };
    static const QList<RunButton> list {
        { QStringLiteral("Frm小区收缴率"), QStringLiteral("Command2"), true, names({ "Check2", "Check3", "Check4" }) },
        { QStringLiteral("Frm小区收缴率比较"), QStringLiteral("Command2"), true, names({ "Check1" }) },
        { QStringLiteral("Frm商用物业收缴率横向比"), QStringLiteral("Command2"), true, names({ "Check1", "Check2" }) },
        { QStringLiteral("Frm小区收缴率同期比较"), QStringLiteral("Command2"), true, names({ "Check1" }) },
        { QStringLiteral("Frm小区旧欠收缴率比较"), QStringLiteral("Command2"), true, names({ "Check1" }) },
        { QStringLiteral("Frm小区纵向收缴率比较"), QStringLiteral("Command2"), false, {}, names({ "Combo1" }) },
        { QStringLiteral("Frm商用物业收缴率纵向比"), QStringLiteral("Command2"), false, names({ "Check2" }),
            names({ "Combo1" }) },
        { QStringLiteral("frm综合月报表B"), QStringLiteral("Command1"), true, names({ "Check3", "Check6" }), {}, {},
            names({ "Picture6", "Frame7" }), names({ "Option1(1)", "Option1(2)", "Option1(3)", "Check4", "Command5" }) },
        { QStringLiteral("frm租金收缴情况"), QStringLiteral("Command5"), true, names({ "Check2", "Check3" }) },
        { QStringLiteral("frm收款日报表"), QStringLiteral("Command1(0)"), false, names({ "Check2" }), names({ "Combo1" }) },
        { QStringLiteral("Frm客户信息一览表"), QStringLiteral("Command1"), false, names({ "Check2" }) },
        { QStringLiteral("frm合同收付款统计"), QStringLiteral("Command1"), false, {}, names({ "TreeView1" }) },
        // Any name: the search keeps its own wildcards.
        { QStringLiteral("frm员工档案"), QStringLiteral("Command3"), false, {}, names({ "Combo6" }),
            { QStringLiteral("Text1"), QStringLiteral("%") } },
        { QStringLiteral("frm工资汇总表"), QStringLiteral("Command1"), false, names({ "Check1", "Check2" }) },
        { QStringLiteral("frm工资明细统计"), QStringLiteral("Command1"), false, names({ "Check1", "Check2" }) },
        { QStringLiteral("frm工资项目按年月统计"), QStringLiteral("Command1"), false, names({ "Check1", "Check2" }) },
        // 统计信息 shows the buildings' statistics under the board, and pressed again hides them.
        { QStringLiteral("frm房源一览表"), QStringLiteral("Command9"), false, {}, names({ "Combo1" }), {},
            names({ "Picture5" }) },
        // 确定 of the filter panel 筛选 shows.
        { QStringLiteral("frm合同管理"), QStringLiteral("Command1"), false, {}, {}, {}, {}, {}, names({ "Command2" }) },
        // 统计 under the panel of conditions 统计条件 shows, every department ticked by 全选.
        { QStringLiteral("frm人事统计信息"), QStringLiteral("Command1"), false, {}, {}, {}, {}, {},
            names({ "Command6", "Command2" }) },
    };
    return list;
}

inline const RunButton *runButtonOf(const QString &window)
{
    for (const RunButton &r : runButtons()) {
        if (r.window == window)
            return &r;
    }
    return nullptr;
}
