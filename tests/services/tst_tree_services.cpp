/*
 * Tests tree and list helpers built on plat::CheckTree and plat::ListBox: ticking ranges of nodes,
 * select-all and clear, toggling a condition panel's caption and visibility, and a loading
 * placeholder child. build creates a tree from compact "key" or "key<parent" strings, with text
 * equal to key. ticked lists checked keys in node index order, which follows insertion order.
 * childTexts shows a node's children as key=text, so a test can check both what was added and what
 * was removed.
 */
#include "services/TreePlaceholders.h"
#include "services/ToggleConditionPanel.h"
#include "services/TreeSelection.h"

#include "platform/tree/CheckTree.h"
#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Adds "key" roots and "key<parent" children in order.
void build(plat::CheckTree &tree, const QStringList &nodes)
{
    // Nodes must come after their parent in the list, since a child is attached to a parent key
    // that must already exist.
    for (const QString &n : nodes) {
        const QStringList parts = n.split(QLatin1Char('<'));
        if (parts.size() == 1)
            tree.addRoot(parts[0], parts[0]);
        else
            tree.addChild(parts[1], parts[0], parts[0]);
    }
}

QStringList ticked(const plat::CheckTree &tree)
{
    QStringList out;
    // Node indices are 1-based and run up to count inclusive.
    for (int i = 1; i <= tree.count(); ++i) {
        if (tree.node(i).checked())
            out.append(tree.node(i).key());
    }
    return out;
}

QStringList childTexts(const plat::TreeNode &node)
{
    QStringList out;
    for (plat::TreeNode c = node.firstChild(); c; c = c.next())
        out.append(c.key() + "=" + c.text());
    return out;
}

} // namespace

class TreeServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void checkChildNodes_data();
    void checkChildNodes();
    void checkChildNodesOnUserTickDoesNotRecurse();
    void checkDescendantNodes_data();
    void checkDescendantNodes();
    void toggleConditionPanel();
    void selectAllNodes();
    void selectAllListItemsRunsListHandlerPerChange();
    void placeholderKeyAndSingleCopy();
    void findPlaceholderModes();
    void placeholderTagIsCaseSensitive();
};

// The expected ranges show that CheckChildNodes sets the node plus every node indexed from its
// first child to its last child, whatever their parent. For A, B, B1, B2, C, C1 that is indices 2
// to 5, so C1 is left out.
void TreeServicesTest::checkChildNodes_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("tickedNode");
    QTest::addColumn<QStringList>("expected");

    // Depth first: the last child's own subtree is not in the range.
    QTest::addRow("depth-first tree") << QStringList { "A", "B<A", "B1<B", "B2<B", "C<A", "C1<C" } << "A"
                                      << QStringList { "A", "B", "B1", "B2", "C" };
    // Q02 and L3 come after Q01's last child L2, so they stay unticked.
    QTest::addRow("two-level tree") << QStringList { "Q01", "L1<Q01", "L2<Q01", "Q02", "L3<Q02" } << "Q01"
                                    << QStringList { "Q01", "L1", "L2" };
    // Nodes of another parent added between the children are in the range too.
    QTest::addRow("interleaved parents") << QStringList { "S1", "S2", "X1<S1", "X2<S2", "X3<S1" } << "S1"
                                         << QStringList { "S1", "X1", "X2", "X3" };
    // A node with no children changes only itself.
    QTest::addRow("node without children") << QStringList { "S1", "X1<S1", "S2" } << "S2" << QStringList { "S2" };
}

void TreeServicesTest::checkChildNodes()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, tickedNode);
    QFETCH(QStringList, expected);

    // Check boxes are turned on before building, as in every test that reads checked states.
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    build(tree, nodes);
    const plat::TreeNode node = tree.nodeByKey(tickedNode);
    node.setChecked(true);
    CheckChildNodes(tree, node);
    QCOMPARE(ticked(tree), expected);

    // Unticking gives the same range the new state.
    node.setChecked(false);
    CheckChildNodes(tree, node);
    QCOMPARE(ticked(tree), QStringList());
}

// Simulates a real user tick: the handler calls CheckChildNodes on nodeCheck. Only A may reach the
// handler, so the ticks CheckChildNodes sets must not raise nodeCheck again.
void TreeServicesTest::checkChildNodesOnUserTickDoesNotRecurse()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    build(tree, { "A", "B<A", "B1<B", "B2<B", "C<A", "C1<C" });
    QStringList handled;
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&tree, &handled](const plat::TreeNode &node) {
        handled.append(node.key());
        CheckChildNodes(tree, node);
    });
    tree.resize(300, 300);
    tree.show();
    // The tree must be shown and exposed so the Space key click acts on the current item as a user
    // tick.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.setCurrentItem(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Space);
    QCOMPARE(handled, QStringList { "A" });
    QCOMPARE(ticked(tree), (QStringList { "A", "B", "B1", "B2", "C" }));
}

// Unlike CheckChildNodes, the expected results here follow parent links to every depth and leave
// out nodes of other parents that lie between the children.
void TreeServicesTest::checkDescendantNodes_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("tickedNode");
    QTest::addColumn<QStringList>("expected");

    // Every depth, the last child's subtree included.
    QTest::addRow("three levels") << QStringList { "A", "B<A", "B1<B", "B11<B1", "C<A", "C1<C", "C11<C1", "D" }
                                  << "A" << QStringList { "A", "B", "B1", "B11", "C", "C1", "C11" };
    // Children added away from their parent, others' nodes between them: only the node's own.
    QTest::addRow("interleaved parents") << QStringList { "S1", "S2", "X1<S1", "X2<S2", "X3<S1" } << "S1"
                                         << QStringList { "S1", "X1", "X3" };
    QTest::addRow("node without children") << QStringList { "S1", "X1<S1", "S2" } << "S2" << QStringList { "S2" };
}

void TreeServicesTest::checkDescendantNodes()
{
    QFETCH(QStringList, nodes);
    QFETCH(QString, tickedNode);
    QFETCH(QStringList, expected);

    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    build(tree, nodes);
    // Counts nodeCheck signals, to show that programmatic ticks emit none.
    int events = 0;
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&events] { ++events; });
    const plat::TreeNode node = tree.nodeByKey(tickedNode);
    node.setChecked(true);
    CheckDescendantNodes(tree, node);
    QCOMPARE(ticked(tree), expected);
    node.setChecked(false);
    CheckDescendantNodes(tree, node);
    QCOMPARE(ticked(tree), QStringList());
    QCOMPARE(events, 0);
}

// ToggleConditionPanel returns the new shown state and passes the same value to the layout
// callback. The label starts with the caption that counts as shown, so the first call hides the
// panel.
void TreeServicesTest::toggleConditionPanel()
{
    QWidget window;
    QLabel label(QStringLiteral("隐藏条件"), &window);
    QWidget panel(&window);
    window.show();
    QList<bool> laidOut;
    auto layout = [&laidOut](bool shown) { laidOut.append(shown); };
    QCOMPARE(ToggleConditionPanel(label, panel, layout), false);
    QCOMPARE(label.text(), QStringLiteral("显示条件"));
    QVERIFY(panel.isHidden());
    QCOMPARE(ToggleConditionPanel(label, panel, layout), true);
    QCOMPARE(label.text(), QStringLiteral("隐藏条件"));
    QVERIFY(!panel.isHidden());
    // Any other caption counts as shown.
    label.setText(QStringLiteral("条件"));
    QCOMPARE(ToggleConditionPanel(label, panel, layout), false);
    // One layout call is expected per toggle, with the state after that toggle.
    QCOMPARE(laidOut, (QList<bool> { false, true, false }));
}

// Mode 1 ticks every node, X2 included since it was already ticked. Mode 0 clears every node. Mode
// 2, starting from an all-clear tree, leaves all four ticked. None of these raise nodeCheck.
void TreeServicesTest::selectAllNodes()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    build(tree, { "S1", "X1<S1", "X2<S1", "FGDS" });
    int events = 0;
    connect(&tree, &plat::CheckTree::nodeCheck, &tree, [&events] { ++events; });
    tree.nodeByKey("X2").setChecked(true);
    SelectAllNodes(tree, 1);
    QCOMPARE(ticked(tree), (QStringList { "S1", "X1", "X2", "FGDS" }));
    SelectAllNodes(tree, 0);
    QCOMPARE(ticked(tree), QStringList());
    SelectAllNodes(tree, 2);
    QCOMPARE(ticked(tree).size(), 4);
    QCOMPARE(events, 0);
}

void TreeServicesTest::selectAllListItemsRunsListHandlerPerChange()
{
    plat::ListBox list;
    list.setMultiSelect(true);
    for (const char *item : { "01 一处", "02 二处", "03 三处" })
        list.addItem(QString::fromUtf8(item));
    // Clicks are counted from the connect on, so the hand selection of item 1 falls inside the
    // count.
    int clicks = 0;
    connect(&list, &plat::ListBox::vbClick, &list, [&clicks] { ++clicks; });
    list.setSelected(1, true);
    SelectAllListItems(list, 1);
    QCOMPARE(clicks, 3);
    QVERIFY(list.selected(0) && list.selected(1) && list.selected(2));
    // Clearing the box unchooses the items chosen by hand as well.
    SelectAllListItems(list, 0);
    QVERIFY(!list.selected(0) && !list.selected(1) && !list.selected(2));
    QCOMPARE(clicks, 6);
}

// The placeholder key is "null ", then the parent's key, then its index: K7 at index 3 gives "null
// K73". Adding the placeholder returns an empty string, tags the child "null" and collapses the
// parent even though it was expanded.
void TreeServicesTest::placeholderKeyAndSingleCopy()
{
    plat::CheckTree tree;
    build(tree, { "$01", "$02", "K7" });
    const plat::TreeNode parent = tree.nodeByKey("K7");
    QCOMPARE(parent.index(), 3);
    parent.setExpanded(true);
    QCOMPARE(AddLoadingPlaceholder(tree, parent), QString());
    QCOMPARE(childTexts(parent), QStringList { "null K73=正在读入..." });
    QCOMPARE(parent.firstChild().tag(), QStringLiteral("null"));
    QVERIFY(!parent.expanded());

    // A second call adds no duplicate, so the node count stays at four.
    AddLoadingPlaceholder(tree, parent);
    QCOMPARE(childTexts(parent), QStringList { "null K73=正在读入..." });
    QCOMPARE(tree.count(), 4);
}

// On a node with no placeholder, modes 1 and 2 return false and add nothing. With a placeholder
// present, mode 2 expands the parent and keeps the placeholder, and mode 3 also keeps it. Mode 1
// removes it, so a repeat of mode 1 finds nothing.
void TreeServicesTest::findPlaceholderModes()
{
    plat::CheckTree tree;
    build(tree, { "$01", "$0101<$01" });
    const plat::TreeNode parent = tree.nodeByKey("$01");
    const plat::TreeNode leaf = tree.nodeByKey("$0101");
    QVERIFY(!FindLoadingPlaceholder(tree, leaf, 1));
    QVERIFY(!FindLoadingPlaceholder(tree, leaf, 2));
    QCOMPARE(tree.count(), 2);

    AddLoadingPlaceholder(tree, parent);
    QVERIFY(FindLoadingPlaceholder(tree, parent, 2));
    QVERIFY(parent.expanded());
    // The placeholder is added beside the existing real child, so the parent has two children.
    QCOMPARE(parent.childCount(), 2);
    QVERIFY(FindLoadingPlaceholder(tree, parent, 3));
    QCOMPARE(parent.childCount(), 2);
    QVERIFY(FindLoadingPlaceholder(tree, parent, 1));
    QCOMPARE(childTexts(parent), QStringList { "$0101=$0101" });
    QVERIFY(!FindLoadingPlaceholder(tree, parent, 1));
}

// The placeholder is recognized by the exact tag "null". A real child tagged "NULL" is neither
// found nor removed.
void TreeServicesTest::placeholderTagIsCaseSensitive()
{
    plat::CheckTree tree;
    build(tree, { "$01", "$0101<$01" });
    tree.nodeByKey("$0101").setTag("NULL");
    QVERIFY(!FindLoadingPlaceholder(tree, tree.nodeByKey("$01"), 1));
    QCOMPARE(tree.count(), 2);
}

// The widget tests need an application object, so this uses the full test main.
QTEST_MAIN(TreeServicesTest)
#include "tst_tree_services.moc"
