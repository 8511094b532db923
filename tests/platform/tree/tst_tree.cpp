#include "platform/core/PlatformError.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/ui/Fonts.h"

#include "NodeClick.h"
#include "ToolTipAt.h"
#include "Wait.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

namespace {

// One node added per line, "key|text" for a root or "key|text|relative key" for a child.
struct NodeLine
{
    QString key;
    QString text;
    QString relative;
};

QList<NodeLine> nodeLines(const QStringList &lines)
{
    QList<NodeLine> out;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        out.append({ parts.value(0), parts.value(1), parts.value(2) });
    }
    return out;
}

// Adds the nodes in order, stopping at the first failure as a load does; returns the error number.
int load(plat::CheckTree &tree, const QList<NodeLine> &nodes)
{
    try {
        for (const NodeLine &n : nodes) {
            if (n.relative.isEmpty())
                tree.addRoot(n.key, n.text);
            else
                tree.addChild(n.relative, n.key, n.text);
        }
    } catch (const plat::PlatformError &e) {
        return e.number();
    }
    return 0;
}

QStringList keysInIndexOrder(const plat::CheckTree &tree)
{
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i)
        out.append(tree.node(i).key());
    return out;
}

QStringList tickedKeys(const plat::CheckTree &tree)
{
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i) {
        if (tree.node(i).checked())
            out.append(tree.node(i).key());
    }
    return out;
}

// Where the user clicks to tick a node: the centre of its check box.
QPoint checkBoxCentre(plat::CheckTree &tree, const plat::TreeNode &node)
{
    return hand::checkBoxCentre(tree, tree.findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0));
}

// Two offices of two levels each (01 with 0101 and 0102, 02 with 0201), expanded, in an active window.
[[nodiscard]] bool showTwoLevels(plat::CheckTree &tree, bool checkBoxes)
{
    tree.setCheckBoxes(checkBoxes);
    tree.resize(300, 200);
    const QList<NodeLine> nodes = nodeLines(
        { "$01|01 总部", "$0101|0101 一处|$01", "$0102|0102 二处|$01", "$02|02 分部", "$0201|0201 三处|$02" });
    if (load(tree, nodes) != 0)
        return false;
    tree.expandAll();
    tree.show();
    return waitfor::active(&tree);
}

} // namespace

class TreeTest : public QObject
{
    Q_OBJECT

private slots:
    void duplicateKeyStopsLoadKeepingEarlierNodes_data();
    void duplicateKeyStopsLoadKeepingEarlierNodes();
    void indexesFollowInsertionOrder();
    void relativesOfNodes();
    void codeTicksRaiseNothing();
    void userTicksRaiseOneEventWithNewState();
    void userClicksRaiseNodeClickButTicksDoNot();
    void userKeysRaiseNodeSelect_data();
    void userKeysRaiseNodeSelect();
    void selectionIsTheNodeTheWindowWasTold_data();
    void selectionIsTheNodeTheWindowWasTold();
    void userExpandsChildlessNodeWithForcedIndicator();
    void removeRenumbersAndClearRestarts();
    void coloursAndImagesReadBackAsWritten();
    void selectionAndMissingNodes();
    void cutNodesShowWholeAsTheirToolTips_data();
    void cutNodesShowWholeAsTheirToolTips();
};

void TreeTest::duplicateKeyStopsLoadKeepingEarlierNodes_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("kept");

    // A charge item code listed twice.
    QTest::addRow("duplicate item code") << QStringList { "S1|物业费", "X01|管理费|S1", "X02|清洁费|S1",
        "X01|管理费|S1", "X03|水费|S1" } << plat::err::DuplicateKey
                                         << QStringList { "S1", "X01", "X02" };
    // A department whose code is empty in two rows.
    QTest::addRow("two empty department codes") << QStringList { "$01|01 总部", "$|空", "$0101|0101 财务部|$01",
        "$|空" } << plat::err::DuplicateKey << QStringList { "$01", "$", "$0101" };
    // A pay class whose items are not consecutive: the class node comes again.
    QTest::addRow("class added twice") << QStringList { "F01|基本工资", "X001|001 岗位工资|F01", "F02|津贴",
        "X002|002 交通|F02", "F01|基本工资" }
                                       << plat::err::DuplicateKey << QStringList { "F01", "X001", "F02", "X002" };
    QTest::addRow("unknown parent") << QStringList { "Q01|01 一处", "L7|七号楼|Q02" } << plat::err::ElementNotFound
                                    << QStringList { "Q01" };
    QTest::addRow("keys differ in case only") << QStringList { "Xa|a", "XA|A" } << 0 << QStringList { "Xa", "XA" };
}

void TreeTest::duplicateKeyStopsLoadKeepingEarlierNodes()
{
    QFETCH(QStringList, nodes);
    QFETCH(int, error);
    QFETCH(QStringList, kept);

    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    QCOMPARE(load(tree, nodeLines(nodes)), error);
    QCOMPARE(keysInIndexOrder(tree), kept);
    // The tree itself holds no stray item from the failed call.
    int items = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++items;
    QCOMPARE(items, kept.size());
}

void TreeTest::indexesFollowInsertionOrder()
{
    // A depth-first build with a later child under an earlier root: indexes follow the adding, the
    // display follows the parents.
    plat::CheckTree tree;
    QCOMPARE(load(tree,
                 nodeLines({ "$01|01 总部", "$0101|0101 财务部|$01", "$02|02 分部", "$0201|0201 工程部|$02",
                     "$0102|0102 人事部|$01" })),
        0);
    QCOMPARE(tree.count(), 5);
    QCOMPARE(keysInIndexOrder(tree), (QStringList { "$01", "$0101", "$02", "$0201", "$0102" }));
    QCOMPARE(tree.nodeByKey("$0102").index(), 5);
    QCOMPARE(tree.nodeByKey("$01").firstChild().next().key(), QStringLiteral("$0102"));
    QCOMPARE(tree.topLevelItem(0)->child(1)->text(0), QStringLiteral("0102 人事部"));
    QVERIFY(!tree.nodeByKey("$01").expanded());
}

void TreeTest::relativesOfNodes()
{
    plat::CheckTree tree;
    QCOMPARE(load(tree, nodeLines({ "A|A", "B|B|A", "B1|B1|B", "B2|B2|B", "C|C|A", "C1|C1|C", "D|D" })), 0);
    const plat::TreeNode a = tree.nodeByKey("A");
    QCOMPARE(a.childCount(), 2);
    QCOMPARE(a.firstChild().key(), QStringLiteral("B"));
    QCOMPARE(a.firstChild().lastSibling().key(), QStringLiteral("C"));
    QCOMPARE(a.firstChild().next().key(), QStringLiteral("C"));
    QVERIFY(a.firstChild().next().next().isNull());
    QCOMPARE(tree.nodeByKey("C1").parent().parent().key(), QStringLiteral("A"));
    QVERIFY(a.parent().isNull());
    QCOMPARE(a.lastSibling().key(), QStringLiteral("D"));
    QCOMPARE(a.next().key(), QStringLiteral("D"));
    QVERIFY(tree.nodeByKey("D").firstChild().isNull());
}

void TreeTest::codeTicksRaiseNothing()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    QCOMPARE(load(tree, nodeLines({ "S1|物业费", "X01|管理费|S1" })), 0);
    tree.show();
    int checks = 0, clicks = 0, expands = 0;
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&] { ++checks; });
    connect(&tree, &plat::CheckTree::nodeClick, &tree, [&] { ++clicks; });
    connect(&tree, &plat::CheckTree::nodeExpand, &tree, [&] { ++expands; });

    const plat::TreeNode s1 = tree.nodeByKey("S1");
    s1.setChecked(true);
    tree.nodeByKey("X01").setChecked(true);
    s1.setExpanded(true);
    tree.nodeByKey("X01").setSelected(true);
    s1.setText(QStringLiteral("物业费(改)"));
    s1.setBackColor(0xFEEAC0);
    tree.setCheckBoxes(false);
    tree.setCheckBoxes(true);
    QCOMPARE(checks, 0);
    QCOMPARE(clicks, 0);
    QCOMPARE(expands, 0);
    QCOMPARE(tickedKeys(tree), (QStringList { "S1", "X01" }));
    QCOMPARE(tree.topLevelItem(0)->checkState(0), Qt::Checked);
}

void TreeTest::userTicksRaiseOneEventWithNewState()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    tree.resize(300, 200);
    QCOMPARE(load(tree, nodeLines({ "*01|01 一处", "*02|02 二处" })), 0);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    QStringList seen;
    connect(&tree, &plat::CheckTree::nodeCheck, &tree,
        [&seen](const plat::TreeNode &node) { seen.append(node.key() + (node.checked() ? "+" : "-")); });

    const plat::TreeNode second = tree.nodeByKey("*02");
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxCentre(tree, second));
    QCOMPARE(seen, QStringList { "*02+" });
    QVERIFY(second.checked());

    // Space bar on the current node ticks it again the other way.
    tree.setCurrentItem(tree.topLevelItem(1));
    QTest::keyClick(&tree, Qt::Key_Space);
    QCOMPARE(seen, (QStringList { "*02+", "*02-" }));
    QVERIFY(!second.checked());

    // A handler that ticks other nodes in code does not run again for them.
    connect(&tree, &plat::CheckTree::nodeCheck, &tree,
        [&tree](const plat::TreeNode &node) { tree.nodeByKey("*01").setChecked(node.checked()); });
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxCentre(tree, second));
    QCOMPARE(seen, (QStringList { "*02+", "*02-", "*02+" }));
    QCOMPARE(tickedKeys(tree), (QStringList { "*01", "*02" }));
}

void TreeTest::userClicksRaiseNodeClickButTicksDoNot()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    tree.resize(300, 200);
    QCOMPARE(load(tree, nodeLines({ "$01|01 总部", "$02|02 分部" })), 0);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QStringList clicked;
    int checks = 0;
    connect(&tree, &plat::CheckTree::nodeClick, &tree,
        [&clicked](const plat::TreeNode &node) { clicked.append(node.key()); });
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&checks] { ++checks; });

    const QRect row = tree.visualItemRect(tree.topLevelItem(1));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
    QCOMPARE(clicked, QStringList { "$02" });
    QCOMPARE(tree.selectedNode().key(), QStringLiteral("$02"));
    QCOMPARE(checks, 0);

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxCentre(tree, tree.nodeByKey("$01")));
    QCOMPARE(checks, 1);
    QCOMPARE(clicked, QStringList { "$02" });

    // A double-click on the tree runs the listing.
    int doubleClicks = 0;
    connect(&tree, &plat::CheckTree::dblClick, &tree, [&doubleClicks] { ++doubleClicks; });
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
    QCOMPARE(doubleClicks, 1);
}

void TreeTest::userKeysRaiseNodeSelect_data()
{
    QTest::addColumn<bool>("checkBoxes");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("selected"); // what nodeSelect told, in order
    QTest::newRow("Up") << false << "$0102" << QList<int> { Qt::Key_Up } << QStringList { "$0101" };
    QTest::newRow("Down") << false << "$0102" << QList<int> { Qt::Key_Down } << QStringList { "$02" };
    QTest::newRow("Home") << false << "$0102" << QList<int> { Qt::Key_Home } << QStringList { "$01" };
    QTest::newRow("End") << false << "$0102" << QList<int> { Qt::Key_End } << QStringList { "$0201" };
    QTest::newRow("PgUp") << false << "$0201" << QList<int> { Qt::Key_PageUp } << QStringList { "$01" };
    QTest::newRow("Up, then Down") << false << "$0102" << QList<int> { Qt::Key_Up, Qt::Key_Down }
                                   << QStringList { "$0101", "$0102" };
    QTest::newRow("Up on the first node") << false << "$01" << QList<int> { Qt::Key_Up } << QStringList();
    QTest::newRow("Left, collapsing") << false << "$02" << QList<int> { Qt::Key_Left } << QStringList();
    // Each letter of the search moves on to the next node whose text begins with what was typed.
    for (const bool boxes : { false, true }) {
        QTest::addRow("typed 02%s", boxes ? ", check boxes" : "")
            << boxes << "$0101" << QList<int> { Qt::Key_0, Qt::Key_2 } << QStringList { "$0102", "$02" };
    }
}

void TreeTest::userKeysRaiseNodeSelect()
{
    QFETCH(bool, checkBoxes);
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, selected);
    plat::CheckTree tree;
    QVERIFY(showTwoLevels(tree, checkBoxes));
    QStringList clicked, keyed;
    int checks = 0;
    connect(&tree, &plat::CheckTree::nodeClick, &tree, [&clicked](const plat::TreeNode &n) { clicked << n.key(); });
    connect(&tree, &plat::CheckTree::nodeSelect, &tree, [&keyed](const plat::TreeNode &n) { keyed << n.key(); });
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&checks] { ++checks; });

    // The click that chose the first node told it once, as a click.
    QVERIFY(hand::clickNode(&tree, start));
    QCOMPARE(clicked, QStringList { start });
    QCOMPARE(keyed, QStringList());
    QCOMPARE(tree.selectedNode().key(), start);

    for (const int key : keys)
        QTest::keyClick(tree.windowHandle(), Qt::Key(key));
    QCOMPARE(keyed, selected);
    QCOMPARE(tree.selectedNode().key(), selected.isEmpty() ? start : selected.last());
    QCOMPARE(clicked, QStringList { start });
    // The search chooses a node; it ticks none.
    QCOMPARE(checks, 0);
    QCOMPARE(tickedKeys(tree), QStringList());

    // A selection made in code tells nothing.
    tree.nodeByKey("$0201").setSelected(true);
    tree.setCurrentItem(tree.topLevelItem(0));
    QCOMPARE(keyed, selected);
}

void TreeTest::selectionIsTheNodeTheWindowWasTold_data()
{
    QTest::addColumn<bool>("checkBoxes");
    // click, double-click, right-click, right-double-click, middle-click, ctrl-click, ctrl-space, drag
    QTest::addColumn<QString>("gesture");
    // The node pressed, "box" before it for its check box, "button" for its expand button, or none: the empty
    // ground below the nodes.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to"); // where a drag lets go, likewise
    QTest::addColumn<QString>("shown"); // the node chosen after, and the focus frame's
    QTest::addColumn<QStringList>("told"); // what the window was told after the first click, in order

    const QStringList none;
    auto row = [](const char *name, bool boxes, const char *gesture, const char *from, const char *to,
                   const char *shown, const QStringList &told) {
        QTest::newRow(name) << boxes << QString(gesture) << QString(from) << QString(to) << QString(shown) << told;
    };
    // $0102 chosen by a click.
    row("click on another node", false, "click", "$0201", "", "$0201", { "click $0201" });
    row("Ctrl+click on another node", false, "ctrl-click", "$0201", "", "$0201", { "click $0201" });
    row("double click on another node", false, "double-click", "$0201", "", "$0201", { "click $0201", "dblClick" });
    row("click on the empty ground", false, "click", "", "", "$0102", none);
    row("click on the empty ground, check boxes", true, "click", "", "", "$0102", none);
    row("double click on the empty ground", false, "double-click", "", "", "$0102", none);
    row("right click on another node", false, "right-click", "$0201", "", "$0102", none);
    row("right click on the empty ground", false, "right-click", "", "", "$0102", none);
    row("right double click on another node", false, "right-double-click", "$0201", "", "$0102", none);
    row("right click on the box of another node", true, "right-click", "box $0201", "", "$0102", none);
    row("middle click on another node", false, "middle-click", "$0201", "", "$0102", none);
    row("click on the box of a node not chosen", true, "click", "box $0201", "", "$0102", { "check $0201+" });
    row("click on the box of the chosen node", true, "click", "box $0102", "", "$0102", { "check $0102+" });
    row("drag from one node to another", false, "drag", "$0101", "$02", "$0101", { "select $0101" });
    row("drag from the chosen node to another", false, "drag", "$0102", "$0201", "$0102", none);
    row("drag from the empty ground onto a node", false, "drag", "", "$0101", "$0102", none);
    row("press, then release on the empty ground", false, "drag", "$0201", "", "$0201", { "select $0201" });
    row("drag between nodes with check boxes", true, "drag", "$02", "$0101", "$02", { "select $02" });
    row("Ctrl+click on the chosen node", false, "ctrl-click", "$0102", "", "$0102", { "click $0102" });
    row("Ctrl+Space on the chosen node", false, "ctrl-space", "$0102", "", "$0102", none);
    row("click on the expand button of another node", false, "click", "button $02", "", "$0102", none);
    row("double click on the expand button of another node", false, "double-click", "button $02", "", "$0102", none);
    row("double click on the expand button of another node, check boxes", true, "double-click", "button $02", "",
        "$0102", none);
}

// The choice of the tree changes only by a left press on a node (or a key) and is the node the window was
// last told of, by nodeClick or nodeSelect, once: a drag does not carry it, a press let go elsewhere tells
// the node it chose, the empty ground and the other buttons leave it and tell nothing, Ctrl keeps it.
void TreeTest::selectionIsTheNodeTheWindowWasTold()
{
    QFETCH(bool, checkBoxes);
    QFETCH(QString, gesture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, shown);
    QFETCH(QStringList, told);
    plat::CheckTree tree;
    QVERIFY(showTwoLevels(tree, checkBoxes));
    QStringList tells;
    connect(&tree, &plat::CheckTree::nodeClick, &tree, [&tells](const plat::TreeNode &n) { tells << "click " + n.key(); });
    connect(
        &tree, &plat::CheckTree::nodeSelect, &tree, [&tells](const plat::TreeNode &n) { tells << "select " + n.key(); });
    connect(&tree, &plat::CheckTree::nodeCheck, &tree,
        [&tells](const plat::TreeNode &n) { tells << "check " + n.key() + (n.checked() ? "+" : "-"); });
    connect(&tree, &plat::CheckTree::dblClick, &tree, [&tells] { tells << "dblClick"; });
    QVERIFY(hand::clickNode(&tree, "$0102"));
    QCOMPARE(tells, QStringList { "click $0102" });
    tells.clear();

    // The middle of a node's row, its check box, its expand button (in the step of indentation before the row), or
    // a place below the last node.
    auto at = [&tree](const QString &where) {
        if (where.isEmpty())
            return QPoint(tree.viewport()->width() / 2, tree.viewport()->height() - 8);
        const plat::TreeNode node = tree.nodeByKey(where.section(QLatin1Char(' '), -1));
        if (where.startsWith(QLatin1String("box ")))
            return checkBoxCentre(tree, node);
        const QRect row
            = tree.visualItemRect(tree.findItems(node.text(), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        if (where.startsWith(QLatin1String("button ")))
            return QPoint(row.left() - tree.indentation() / 2, row.center().y());
        return row.center();
    };
    QVERIFY(!tree.indexAt(at(QString())).isValid());
    const QPoint pressed = at(from);
    hand::Click(tree.viewport(), pressed).gesture(gesture, at(to) - pressed);

    const plat::TreeNode chosen = tree.selectedNode();
    QCOMPARE(chosen ? chosen.key() : QString(), shown);
    QCOMPARE(tells, told);
    // The focus frame stays on the node chosen, where the keys go on from.
    QVERIFY(tree.currentItem());
    QCOMPARE(tree.currentItem()->data(0, Qt::DisplayRole).toString(), chosen.text());
}

void TreeTest::userExpandsChildlessNodeWithForcedIndicator()
{
    // A building whose rooms are read when it is opened.
    plat::CheckTree tree;
    tree.resize(300, 200);
    QCOMPARE(load(tree, nodeLines({ "L7|七号楼" })), 0);
    const plat::TreeNode building = tree.nodeByKey("L7");
    tree.forceExpandIndicator(building);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    QStringList expanded;
    connect(&tree, &plat::CheckTree::nodeExpand, &tree, [&tree, &expanded](const plat::TreeNode &node) {
        expanded.append(node.key());
        if (node.childCount() == 0)
            tree.addChild(node, "S101", "101");
    });
    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Right);
    QCOMPARE(expanded, QStringList { "L7" });
    QCOMPARE(building.childCount(), 1);
    QVERIFY(building.expanded());
}

void TreeTest::removeRenumbersAndClearRestarts()
{
    plat::CheckTree tree;
    QCOMPARE(load(tree, nodeLines({ "A|A", "B|B|A", "B1|B1|B", "C|C|A", "D|D" })), 0);
    tree.remove("B");
    QCOMPARE(keysInIndexOrder(tree), (QStringList { "A", "C", "D" }));
    QCOMPARE(tree.nodeByKey("D").index(), 3);
    QVERIFY(tree.nodeByKey("B1").isNull());
    // The key of a removed node can be used again.
    tree.addChild("A", "B", "B again");
    QCOMPARE(tree.nodeByKey("B").index(), 4);

    // Items taken out through the widget's own calls leave the numbering too.
    delete tree.topLevelItem(1);
    QCOMPARE(keysInIndexOrder(tree), (QStringList { "A", "C", "B" }));

    tree.clear();
    QCOMPARE(tree.count(), 0);
    QVERIFY(tree.nodeByKey("A").isNull());
    tree.addRoot("A", "A");
    QCOMPARE(tree.nodeByKey("A").index(), 1);
    QTreeWidget &base = tree;
    base.clear();
    QCOMPARE(tree.count(), 0);
}

void TreeTest::coloursAndImagesReadBackAsWritten()
{
    plat::CheckTree tree;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    plat::ImageList images;
    images.add(QIcon(red));
    images.add(QIcon(blue));
    tree.setImageList(images);
    const plat::TreeNode s = tree.addRoot("S1", "物业费", 2);
    const plat::TreeNode x = tree.addChild("S1", "X01", "管理费", 1);
    const plat::TreeNode none = tree.addRoot("S2", "其他", 7);

    QCOMPARE(s.image(), 2);
    QVERIFY(!tree.topLevelItem(0)->icon(0).isNull());
    QCOMPARE(tree.topLevelItem(0)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    QVERIFY(tree.topLevelItem(1)->icon(0).isNull());
    QCOMPARE(none.image(), 7);
    QCOMPARE(images.icon(0).isNull(), true);

    QCOMPARE(x.backColor(), plat::vbcolor::SysWindowBackground);
    QCOMPARE(x.foreColor(), plat::vbcolor::SysWindowText);
    x.setBackColor(0xFEEAC0);
    x.setForeColor(plat::vbcolor::rgb(110, 110, 110));
    QCOMPARE(x.backColor(), plat::VbColor(0xFEEAC0));
    QCOMPARE(x.foreColor(), plat::VbColor(0x6E6E6E));
    QCOMPARE(tree.topLevelItem(0)->child(0)->background(0).color(), QColor(192, 234, 254));
    x.setBackColor(plat::vbcolor::SysWindowBackground);
    QCOMPARE(x.backColor(), plat::vbcolor::SysWindowBackground);
    x.setTag("null");
    QCOMPARE(x.tag(), QStringLiteral("null"));
}

void TreeTest::selectionAndMissingNodes()
{
    plat::CheckTree tree;
    QCOMPARE(load(tree, nodeLines({ "$01|01 总部", "$0101|0101 财务部|$01" })), 0);
    QVERIFY(tree.selectedNode().isNull());
    tree.nodeByKey("$0101").setSelected(true);
    QCOMPARE(tree.selectedNode().key(), QStringLiteral("$0101"));
    tree.nodeByKey("$0101").setSelected(false);
    QVERIFY(tree.selectedNode().isNull());

    // Reading the selected node when none is selected is the error a window's trap reports.
    int number = 0;
    try {
        tree.selectedNode().key();
    } catch (const plat::PlatformError &e) {
        number = e.number();
    }
    QCOMPARE(number, 91);
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, tree.node(0));
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, tree.node(3));
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, tree.remove("$02"));
}

void TreeTest::cutNodesShowWholeAsTheirToolTips_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("checkBoxes");
    for (const char *style : { "Fusion", "Windows" }) {
        QTest::addRow("%s, check boxes and icons", style) << style << true;
        QTest::addRow("%s, icons", style) << style << false;
    }
}

void TreeTest::cutNodesShowWholeAsTheirToolTips()
{
    // The tree a little wider than the long name's text alone: indented, behind its icon (and check
    // box) the name is shortened, and reads whole as its tool tip; the nodes shown whole have none.
    // Widened, the name shows whole and loses its tip; narrowed again, it has it back.
    QFETCH(QString, style);
    QFETCH(bool, checkBoxes);
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create(style));
    QWidget window;
    auto *tree = new plat::CheckTree(&window);
    tree->setStyle(desktop.get());
    tree->setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    tree->setCheckBoxes(checkBoxes);
    plat::ImageList images;
    images.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    tree->setImageList(images);
    const QString name = QStringLiteral("0403 设备设施维护保养及应急抢修服务中心");
    const QString shortName = QStringLiteral("0401 维修班");
    tree->addRoot(QStringLiteral("$04"), QStringLiteral("04 工程部"), 1);
    tree->addChild(QStringLiteral("$04"), QStringLiteral("$0403"), name, 1);
    tree->addChild(QStringLiteral("$04"), QStringLiteral("$0401"), shortName, 1);
    tree->nodeByKey(QStringLiteral("$04")).setExpanded(true);
    window.resize(800, 300);
    tree->setGeometry(0, 0, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int frame = tree->width() - tree->viewport()->width();
    const int text = tree->fontMetrics().horizontalAdvance(name);
    auto tip = [tree](const char *key) { return nodeToolTip(tree, QString::fromUtf8(key)); };

    for (int step = 0; step < 3; ++step) {
        const bool narrow = step != 1;
        tree->resize(frame + text + (narrow ? 10 : 200), 200);
        QVERIFY(waitfor::idle());
        QCOMPARE(tip("$0403"), narrow ? name : QString());
        QCOMPARE(tip("$0401"), QString());
        QCOMPARE(tip("$04"), QString());
    }
}

QTEST_MAIN(TreeTest)
#include "tst_tree.moc"
