/*
 * Checks that LoadChargeItemTree refills a check tree with one category node per category, each
 * followed by its item nodes. It also checks that tickedChargeItems returns the codes of ticked
 * item nodes only, in tree order. In the expected output, category keys start with "S" and carry
 * image 2, and item keys start with "X" and carry image 1. initTestCase loads the fixture into the
 * test database and opens it as the connection the services read. The last test renames the table
 * to make the query fail, then renames it back.
 */
#include "TestDatabase.h"
#include "services/ChargeItemTree.h"
#include "services/TreeSelection.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/tree/CheckTree.h"

#include <QTest>

namespace {
// Categories out of order, one with a quote, an empty and a NULL one; items out of code order, a code
// listed twice and an item without a name. The table is made again without its key and NOT NULL.
const char *const ChargeFixture = R"(
DROP TABLE SetupSFXM;
CREATE TABLE SetupSFXM (DH TEXT, XM TEXT, 收费类别 TEXT);
INSERT INTO SetupSFXM VALUES ('11', '租金', '租赁');
INSERT INTO SetupSFXM VALUES ('02', '公共能耗费', '物业服务');
INSERT INTO SetupSFXM VALUES ('01', '物业管理费', '物业服务');
INSERT INTO SetupSFXM VALUES ('01', '物业管理费(重)', '物业服务');
INSERT INTO SetupSFXM VALUES ('31', '押金', 'O''Neil');
INSERT INTO SetupSFXM VALUES ('41', NULL, '');
INSERT INTO SetupSFXM VALUES ('51', '杂项', NULL)
)";

// Renders nodes 1 to count() as "key=text(image)", indenting a node that has a parent by two
// blanks; item X01 under a category gives "  X01=物业管理费(1)".
QStringList nodes(const plat::CheckTree &tree)
{
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i) {
        const plat::TreeNode n = tree.node(i);
        out << QStringLiteral("%1%2=%3(%4)")
                   .arg(n.parent() ? QStringLiteral("  ") : QString(), n.key(), n.text())
                   .arg(n.image());
    }
    return out;
}
} // namespace

class ChargeItemTreeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsCategoriesThenTheirItems();
    void onlyTickedItemsChoose();
    void categoryTickCarriesItsItems();
    void failingQueryReachesTheCaller();

private:
    TestDatabase m_db;
};

void ChargeItemTreeTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // The fixture replaces SetupSFXM before any service reads it, so every test sees the rows
    // listed above.
    QVERIFY2(m_db.exec(QString::fromUtf8(ChargeFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void ChargeItemTreeTest::fillsCategoriesThenTheirItems()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    // This stale root is absent from the expected list, which shows that loading clears earlier
    // nodes.
    tree.addRoot(QStringLiteral("old"), QStringLiteral("stale"));
    LoadChargeItemTree(tree);
    // NULL sorts first and shares the empty-text node with ''; the quoted category loads.
    const QStringList expected { "S=(2)", "  X51=杂项(1)", "  X41=41(1)", "SO'Neil=O'Neil(2)", "  X31=押金(1)",
        "S物业服务=物业服务(2)", "  X01=物业管理费(1)", "  X02=公共能耗费(1)", "S租赁=租赁(2)", "  X11=租金(1)" };
    // The item with a NULL name shows its code as text. Code 01 gives one node with the first
    // row's name. Items follow code order within a category.
    QCOMPARE(nodes(tree), expected);
    // Loading leaves every node unticked, collapsed and unselected.
    for (int i = 1; i <= tree.count(); ++i) {
        QVERIFY(!tree.node(i).checked());
        QVERIFY(!tree.node(i).expanded());
        QVERIFY(!tree.node(i).selected());
    }
}

void ChargeItemTreeTest::onlyTickedItemsChoose()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    LoadChargeItemTree(tree);
    // A ticked category counts for nothing, because only item nodes yield codes.
    tree.nodeByKey(QStringLiteral("S租赁")).setChecked(true);
    QCOMPARE(tickedChargeItems(tree), QStringList());
    tree.nodeByKey(QStringLiteral("X02")).setChecked(true);
    tree.nodeByKey(QStringLiteral("X51")).setChecked(true);
    // The result follows tree order, not tick order: X51 sits under the empty category, which
    // comes first.
    QCOMPARE(tickedChargeItems(tree), (QStringList { "51", "02" }));
    SelectAllNodes(tree, 1);
    // With all nodes ticked, each item node gives its code once, so the doubled 01 appears once.
    QCOMPARE(tickedChargeItems(tree), (QStringList { "51", "41", "31", "01", "02", "11" }));
    SelectAllNodes(tree, 0);
    QCOMPARE(tickedChargeItems(tree), QStringList());
}

void ChargeItemTreeTest::categoryTickCarriesItsItems()
{
    plat::CheckTree tree;
    tree.setCheckBoxes(true);
    LoadChargeItemTree(tree);
    const plat::TreeNode category = tree.nodeByKey(QStringLiteral("S物业服务"));
    category.setChecked(true);
    // CheckChildNodes passes the category's tick on to its two items.
    CheckChildNodes(tree, category);
    QCOMPARE(tickedChargeItems(tree), (QStringList { "01", "02" }));
    // An item alone changes nothing else, and the category does not follow it.
    const plat::TreeNode item = tree.nodeByKey(QStringLiteral("X01"));
    item.setChecked(false);
    CheckChildNodes(tree, item);
    QCOMPARE(tickedChargeItems(tree), QStringList { "02" });
    QVERIFY(category.checked());
}

void ChargeItemTreeTest::failingQueryReachesTheCaller()
{
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupSFXM RENAME TO SetupGone")));
    plat::CheckTree tree;
    tree.addRoot(QStringLiteral("kept"), QStringLiteral("kept"));
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, LoadChargeItemTree(tree));
    // The kept root is still there, so the query fails before the tree is cleared.
    QCOMPARE(tree.count(), 1);
    QVERIFY(m_db.exec(QStringLiteral("ALTER TABLE SetupGone RENAME TO SetupSFXM")));
}

QTEST_MAIN(ChargeItemTreeTest)
#include "tst_charge_item_tree.moc"
