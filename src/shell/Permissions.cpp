/*
 * Reads a post's menu permission rows for one program and works out the commercial special right.
 * Failures arrive as plat::PlatformError with a number and a text, which ShowErrNoAndDescription
 * puts in a message box. MDIForm1::权限设置 takes all rows first and then applies them in query order,
 * so the order the query returns them in decides the result.
 */
#include "shell/Permissions.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/MsgBox.h"
#include "services/SpecialPermission.h"

namespace shell {

namespace {
    constexpr int InvalidUseOfNull = 94;
    constexpr int TypeMismatch = 13;

    // A column read as a truth value: zero or false is false, any other number true.
    bool truthOf(const QVariant &v)
    {
        // A null column throws InvalidUseOfNull before any conversion is tried.
        if (v.isNull())
            throw plat::PlatformError(InvalidUseOfNull, QStringLiteral("无效使用 Null"));
        // Text is read as "true" or "false" in any case, or else as a number: " 1 " gives true,
        // "0.0" false, and "yes" throws TypeMismatch.
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            const QString text = v.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double n = text.toDouble(&ok);
            if (!ok)
                throw plat::PlatformError(TypeMismatch, QStringLiteral("类型不匹配"));
            return n != 0;
        }
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            throw plat::PlatformError(TypeMismatch, QStringLiteral("类型不匹配"));
        return n != 0;
    }
} // namespace

db::SqlText permissionQuery(const QString &postCode, const QString &memo)
{
    // Sorting on Popedom puts false rows before true ones, so where an entry has both, the
    // allowing row is applied last and wins.
    return db::SqlText(
        QStringLiteral(
            "SELECT DISTINCT 岗位权限设置.ID , 岗位权限设置.组代号, 岗位权限设置.岗位代号, 岗位权限设置.授权, "
            "GroupPrivilege.FormName, GroupPrivilege.Popedom"
            " FROM  岗位权限设置 INNER JOIN GroupPrivilege ON 岗位权限设置.组代号 = GroupPrivilege.GroupID"
            " Where 授权 = 1 AND 岗位代号=?"
            " AND Memo=?"
            " ORDER BY GroupPrivilege.Popedom"),
        { postCode, memo });
}

std::vector<PermissionRow> readPermissionRows(const QString &postCode, const QString &memo)
{
    // If any row throws, the exception leaves this function and the partly filled vector is
    // dropped, so no permission is applied.
    std::vector<PermissionRow> rows;
    db::Query q(permissionQuery(postCode, memo), QStringLiteral("读取菜单权限"));
    while (q.next()) {
        const QVariant name = q.value(QStringLiteral("FormName"));
        if (name.isNull())
            throw plat::PlatformError(InvalidUseOfNull, QStringLiteral("无效使用 Null"));
        rows.push_back({ name.toString(), truthOf(q.value(QStringLiteral("Popedom"))) });
    }
    return rows;
}

void LoadCommercialSpecialRight()
{
    // Cleared first, so a check that throws leaves the right off instead of keeping the value from
    // the previous login.
    db::CommercialSpecialRight() = false;
    try {
        db::CommercialSpecialRight() = ::HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    } catch (const plat::PlatformError &e) {
        ShowErrNoAndDescription(e.number(), e.description());
    }
}

void ShowErrNoAndDescription(int number, const QString &description)
{
    plat::MsgBox::show(QStringLiteral("错误号：") + QString::number(number) + QLatin1Char('\n')
            + QStringLiteral("错误描述：") + description,
        plat::mb::Information, QStringLiteral("提示"));
}

} // namespace shell
