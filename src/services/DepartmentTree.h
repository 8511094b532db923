#pragma once

#include "platform/db/SqlText.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace plat {
class CheckTree;
} // namespace plat

// One current department with the parent of its latest link ("" for none), as the query returns it,
// untrimmed.
struct DepartmentRow
{
    QString Code;
    QString Name;
    QString ParentCode;
    bool operator==(const DepartmentRow &) const = default;
};

// One node of the department tree in the order of adding: key "$" + code, the parent's key ("" for a
// root) and the text "code name".
struct PlacedDepartment
{
    QString key;
    QString parentKey;
    QString text;
    bool operator==(const PlacedDepartment &) const = default;
};

// The tree of the current departments under their current parents, as the contract, payroll and
// personnel windows show it. Siblings follow the query's sort column; a window keeps one of these
// for as long as it lives and builds its tree once.
class DepartmentTree
{
public:
    // Sort columns of the windows that build this tree.
    static const QString ByCode; // 职能部门new.职能部门编号
    static const QString ByDisplayPosition; // 职能部门new.显示协调位置

    explicit DepartmentTree(QString orderBy = ByCode);

    // Current departments left-joined to their parent link of greatest 起始日期, sorted by the given
    // column (a column the program names, never a user's text).
    static db::SqlText query(const QString &orderBy);
    // Reads the query; a failure throws db::DbError.
    static std::vector<DepartmentRow> readRows(const QString &orderBy);

    // The nodes the rows make, in the order they are added: each root (ParentCode ""), then depth
    // first its children, each level in row order. A department whose parent is not placed (dissolved
    // or unknown), a cycle and a self-parent are never placed; a code that comes twice is placed once,
    // with the link whose parent code sorts first; an empty code is skipped.
    static std::vector<PlacedDepartment> placement(const std::vector<DepartmentRow> &rows);

    // Runs the query and fills the (empty) tree with collapsed nodes showing picture 1. A database
    // failure throws db::DbError with the tree still empty.
    void BuildDepartmentTree(plat::CheckTree &tree);
    // The same from rows already read.
    void BuildDepartmentTree(plat::CheckTree &tree, std::vector<DepartmentRow> rows);

    const std::vector<DepartmentRow> &rows() const { return m_rows; }
    const QString &orderBy() const { return m_orderBy; }

private:
    // Adds, under "$" + parentCode, every department whose parent is parentCode, each followed by
    // its own children.
    void AddDepartmentChildren(plat::CheckTree &tree, const QString &parentCode);
    // Walks the children of parentCode ("" for the roots) depth first, each before its own children.
    void placeChildren(const QString &parentCode, const std::function<void(const DepartmentRow &)> &place) const;
    void index(std::vector<DepartmentRow> rows);
    static QString nodeText(const DepartmentRow &row);

    QString m_orderBy;
    std::vector<DepartmentRow> m_rows;
    // Positions in m_rows by parent code, in row order.
    QHash<QString, std::vector<int>> m_children;
};
