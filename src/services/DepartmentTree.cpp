/*
 * Reads the current departments, each with its parent as of its latest start date, and lays them
 * out as a tree. The result goes either into a check-box tree or into a flat list of placed nodes.
 * index drops duplicate codes and groups row positions by parent code. Both outputs then walk
 * depth-first down from the empty parent code, so each parent comes before its children. Node keys
 * are the code with a "$" prefix.
 */
#include "services/DepartmentTree.h"

#include "platform/db/Query.h"
#include "platform/tree/CheckTree.h"

const QString DepartmentTree::ByCode = QStringLiteral("职能部门new.职能部门编号");
const QString DepartmentTree::ByDisplayPosition = QStringLiteral("职能部门new.显示协调位置");

namespace {
constexpr int NodeImage = 1;
QString keyOf(const QString &code) { return QLatin1Char('$') + code; }
} // namespace

DepartmentTree::DepartmentTree(QString orderBy)
    : m_orderBy(std::move(orderBy))
{
}

// table2 keeps, for each department, the link rows whose start date equals that department's
// latest one. The left join keeps departments with no link; their parent reads as empty, so they
// become roots. orderBy is spliced in as given, and ByCode and ByDisplayPosition are the two
// prepared choices.
db::SqlText DepartmentTree::query(const QString &orderBy)
{
    return db::SqlText(
        QStringLiteral(
            " Select 职能部门new.职能部门编号,职能部门new.职能部门名称,table2.上级部门编号 From 职能部门new left joIn")
        + QStringLiteral(" (Select 上级部门new.职能部门编号,上级部门new.上级部门编号 From 上级部门new,")
        + QStringLiteral(
            " (Select 职能部门编号,max(起始日期) as 设置日期 From 上级部门new group by 职能部门编号) as table1")
        + QStringLiteral(" Where 上级部门new.职能部门编号 = table1.职能部门编号 and 上级部门new.起始日期 = "
                         "table1.设置日期) as table2")
        + QStringLiteral(" on 职能部门new.职能部门编号 = table2.职能部门编号 Where 职能部门new.终止日期 is null")
        + QStringLiteral(" order by ") + orderBy);
}

std::vector<DepartmentRow> DepartmentTree::readRows(const QString &orderBy)
{
    std::vector<DepartmentRow> rows;
    db::Query q(query(orderBy), QStringLiteral("读取部门"));
    while (q.next()) {
        // A null code, name or parent reads as the empty text; an empty code is skipped when placing.
        rows.push_back({ q.text(0), q.text(1), q.text(2) });
    }
    return rows;
}

void DepartmentTree::index(std::vector<DepartmentRow> rows)
{
    // A department with two links of the same latest date comes twice: it keeps its first place and
    // the parent code that sorts first.
    QHash<QString, int> position;
    m_rows.clear();
    // position maps a code to its index in m_rows, so a repeated code is found in constant time.
    for (DepartmentRow &row : rows) {
        if (row.Code.isEmpty())
            continue;
        const auto found = position.constFind(row.Code);
        if (found != position.constEnd()) {
            DepartmentRow &kept = m_rows[size_t(*found)];
            if (row.ParentCode < kept.ParentCode)
                kept.ParentCode = row.ParentCode;
            continue;
        }
        position.insert(row.Code, int(m_rows.size()));
        m_rows.push_back(std::move(row));
    }
    m_children.clear();
    // Siblings keep the order in which they were first read, so the query's orderBy decides
    // sibling order.
    for (int i = 0; i < int(m_rows.size()); ++i)
        m_children[m_rows[size_t(i)].ParentCode].push_back(i);
}

QString DepartmentTree::nodeText(const DepartmentRow &row) { return row.Code + QLatin1Char(' ') + row.Name; }

void DepartmentTree::placeChildren(
    const QString &parentCode, const std::function<void(const DepartmentRow &)> &place) const
{
    const auto found = m_children.constFind(parentCode);
    if (found == m_children.constEnd())
        return;
    for (int i : *found) {
        const DepartmentRow &row = m_rows[size_t(i)];
        place(row);
        // Each code is placed once and has one parent, so a circle of parents is never entered: it
        // cannot be reached from a root.
        placeChildren(row.Code, place);
    }
}

// Example: the rows (A, parent "") and (B, parent A) give ("$A", "", "A name") and then ("$B",
// "$A", "B name").
std::vector<PlacedDepartment> DepartmentTree::placement(const std::vector<DepartmentRow> &rows)
{
    DepartmentTree tree;
    tree.index(rows);
    std::vector<PlacedDepartment> placed;
    tree.placeChildren(QString(), [&](const DepartmentRow &row) {
        placed.push_back(
            { keyOf(row.Code), row.ParentCode.isEmpty() ? QString() : keyOf(row.ParentCode), nodeText(row) });
    });
    return placed;
}

void DepartmentTree::BuildDepartmentTree(plat::CheckTree &tree) { BuildDepartmentTree(tree, readRows(m_orderBy)); }

void DepartmentTree::BuildDepartmentTree(plat::CheckTree &tree, std::vector<DepartmentRow> rows)
{
    index(std::move(rows));
    // Only rows whose parent code is empty start the walk. A row whose parent code names no kept
    // department is never placed.
    const auto roots = m_children.constFind(QString());
    if (roots == m_children.constEnd())
        return;
    for (int i : *roots) {
        const DepartmentRow &row = m_rows[size_t(i)];
        tree.addRoot(keyOf(row.Code), nodeText(row), NodeImage);
        AddDepartmentChildren(tree, row.Code);
    }
}

void DepartmentTree::AddDepartmentChildren(plat::CheckTree &tree, const QString &parentCode)
{
    const auto found = m_children.constFind(parentCode);
    if (found == m_children.constEnd())
        return;
    for (int i : *found) {
        const DepartmentRow &row = m_rows[size_t(i)];
        // The parent's node was added just before this call, either as a root or in the enclosing
        // recursion, so its key already exists in the tree.
        tree.addChild(keyOf(parentCode), keyOf(row.Code), nodeText(row), NodeImage);
        AddDepartmentChildren(tree, row.Code);
    }
}
